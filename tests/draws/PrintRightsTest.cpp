// The Print right over every window that prints, previews or exports stored entries: a clerk
// without the Print right of the row governing the kind is refused with the one refusal, and
// nothing is written to `Printing`, shown, printed or exported; a clerk holding it prints.
#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "bank/frmBankEntry.h"
#include "bank/frmBankEntryRegister.h"
#include "casebooks/frmCaseRegister.h"
#include "casebooks/frmOldCaseRegister.h"
#include "draws/DrawReceipt.h"
#include "draws/DrawsFixture.h"
#include "draws/frmDrawReceipt.h"
#include "entries/QuickRegister.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPaymentRegister.h"
#include "entries/frmQuickPayment.h"
#include "entries/frmQuickPaymentRegister.h"
#include "loans/frmLoanEntry.h"
#include "app/TypedListModel.h"
#include "platform/Home.h"
#include "reports/PrintingTable.h"
#include "reports/ReportOutput.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace hv::test {
namespace {

class PrintRightsTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        savedHooks = reportHooks();
        QDir().mkpath(Home::path("Printed"));
        reportHooks().preparePrinter = [this](QPrinter& p) {
            const QString file = Home::path(QString("Printed/%1.pdf").arg(pages.size() + 1));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            pages << file;
        };
        reportHooks().openFile = [](const QString&) { return true; };
        // A draw receipt of Ravi's on 05-06-2024, a payment and a quick receipt of the same day.
        addMembership(kDrRavi, 1, 50);
        DrawReceiptInput in;
        in.date = QDate(2024, 6, 5);
        in.vchNoText = "1";
        in.memberName = "Ravi Kumar";
        in.cashName = "Cash";
        in.amount = Amount::fromPaise(15000);
        in.shares = activeDrawsOf(kDrRavi);
        spreadEqually(in.shares, in.amount);
        in.spreadMemberId = kDrRavi;
        in.spreadFor = in.amount;
        saveDrawReceipt(in);
        for (const char* kind : {"Payment", "Quick Receipt", "Chq Recd"}) {
            VoucherHead h;
            h.transactionType = kind;
            h.vchNo = 7;
            h.entryDate = QDate(2024, 6, 5);
            VoucherPosting::save(h, {VoucherLine{kDrRavi, "Ravi Kumar", true, Amount::fromPaise(20000), {}},
                                     VoucherLine{kDrCash, "Cash", false, Amount::fromPaise(20000), {}}});
        }
    }
    void TearDown() override {
        closeAll();
        reportHooks() = savedHooks;
        DrawsFixture::TearDown();
    }
    static void closeAll() {
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            open << w;
        for (const QPointer<QWidget>& w : open)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    static T* shown(T* w) {
        EXPECT_TRUE(showActive(w));
        return w;
    }
    // Everything a print leaves behind: rows in `Printing`, a report or bill window, a page, a file.
    QStringList leftBehind() const {
        QStringList out;
        if (!ReadPrintingRows().isEmpty())
            out << "Printing rows";
        for (const char* name : {"frmPrint1", "frmPrintBill"})
            if (findWindow(QString::fromLatin1(name)))
                out << name;
        if (!pages.isEmpty())
            out << "a page";
        if (!QDir(Home::path("Exports")).entryList(QDir::Files).isEmpty())
            out << "a file";
        return out;
    }
    void reset() {
        closeAll();
        ClearPrinting();
        pages.clear();
        QDir(Home::path("Exports")).removeRecursively();
        msg->clear();
    }

    ReportHooks savedHooks;
    QStringList pages;
};

// The draw receipt window on 05-06-2024 with the cash account confirmed and the day's receipt ticked.
frmDrawReceipt* prDrawDay() {
    auto* w = showWindow<frmDrawReceipt>(QStringLiteral("frmDrawReceipt"));
    EXPECT_TRUE(showActive(w));
    w->txtDate->setText("5.6");
    EXPECT_TRUE(w->confirmTypedDate());
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    EXPECT_EQ(w->Lv1Rows->rowCount(), 1);
    w->Lv1Rows->setData(w->Lv1Rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    return w;
}

// A loan entry typed in the window (the print takes the entry the window shows).
frmLoanEntry* prLoanEntry() {
    auto* w = showWindow<frmLoanEntry>(QStringLiteral("frmLoanEntry"));
    EXPECT_TRUE(showActive(w));
    w->txtAccountName->setText("Ravi Kumar");
    w->txtAmount->setText("5000");
    return w;
}

template <class T>
bool prVisible(T* w) {
    return w && w->fraPrint->isVisible();
}

TEST_F(PrintRightsTest, EveryPrintOfStoredEntriesNeedsThePrintRightOfItsKind) {
    struct Case {
        const char* name;
        RightsArea row;
        // Opens the window and presses the print; true when the print shows what it printed in the
        // window itself (its print panel open).
        std::function<bool()> press;
    };
    const Case cases[] = {
        {"draw receipt: Print", RightsArea::Receipt,
         [] {
             auto* w = prDrawDay();
             w->cmdPrint->click();
             return prVisible(w);
         }},
        {"draw receipt: Preview", RightsArea::Receipt,
         [] {
             prDrawDay()->cmdPreview->click();
             return false;
         }},
        {"draw receipt: Print of the panel", RightsArea::Receipt,
         [] {
             prDrawDay()->cmdPrint1->click();
             return false;
         }},
        {"loan entry: Print", RightsArea::Payment,
         [] {
             auto* w = prLoanEntry();
             w->cmdPrint->click();
             return prVisible(w);
         }},
        {"loan entry: Preview", RightsArea::Payment,
         [] {
             prLoanEntry()->cmdPreview->click();
             return false;
         }},
        {"loan entry: Print of the panel", RightsArea::Payment,
         [] {
             prLoanEntry()->cmdPrint1->click();
             return false;
         }},
        {"quick receipt: Preview", RightsArea::Receipt,
         [] {
             auto* w = shown(ShowQuickEntry("Quick Receipt"));
             setPickerDate(w->dtpDate, QDate(2024, 6, 5));
             w->cmdPreview->click();
             return false;
         }},
        {"quick receipt register: Print", RightsArea::Receipt,
         [] {
             int kind = 0;
             while (QLatin1String(quickRegisterKinds().at(kind).transactionType) != QLatin1String("Quick Receipt"))
                 ++kind;
             auto* w = shown(ShowQuickPaymentRegister(kind));
             w->cmdPrint->click();
             return false;
         }},
        {"payment register: F12 on a payment", RightsArea::Payment,
         [] {
             auto* w = shown(new frmPaymentRegister);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->setHeader("PAYMENT REGISTER");
             EXPECT_TRUE(w->dtpFromDate->setDate(QDate(2024, 6, 5)));
             EXPECT_TRUE(w->dtpToDate->setDate(QDate(2024, 6, 5)));
             w->cmdok_Click();
             EXPECT_EQ(w->lvw1Rows->rowCount(), 2);
             w->lvw1->setCurrentIndex(w->lvw1Rows->index(0, 1));
             QTest::keyClick(w->lvw1, Qt::Key_F12);
             return false;
         }},
        {"bank entry: Print", RightsArea::Bank,
         [] {
             auto* w = shown(ShowBankEntry());
             w->cmdPrint->click();
             return prVisible(w);
         }},
        {"bank entry: Preview", RightsArea::Bank,
         [] {
             shown(ShowBankEntry())->cmdPreview->click();
             return false;
         }},
        {"bank entry register: Print", RightsArea::Bank,
         [] {
             shown(ShowBankEntryRegister())->cmdPrint->click();
             return false;
         }},
        {"case register: Print", RightsArea::CaseEntry,
         [] {
             shown(ShowCaseRegister())->cmdPrint->click();
             return false;
         }},
        {"case register: Export", RightsArea::CaseEntry,
         [] {
             shown(ShowCaseRegister())->cmdSendtoExcel->click();
             return false;
         }},
        {"old case register: Print", RightsArea::CaseEntry,
         [] {
             shown(ShowOldCaseRegister())->cmdPrint->click();
             return false;
         }},
        {"old case register: Export", RightsArea::CaseEntry,
         [] {
             shown(ShowOldCaseRegister())->cmdSendtoExcel->click();
             return false;
         }},
    };
    // The clerk, with the rights of each case set as the login reads them from his profile.
    LoginWithout({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the Print right of the row: the one refusal, and nothing printed.
        login().Rights = UserRights();
        login().Rights.refuse(c.row, Right::Print);
        reset();
        EXPECT_FALSE(c.press());
        QApplication::processEvents();
        EXPECT_EQ(msg->texts(), QStringList{noRightText(c.row, Right::Print)});
        EXPECT_EQ(leftBehind(), QStringList());
        // Every other row's Print refused: the kind's own row decides.
        login().Rights = UserRights();
        for (const RightsAreaDef& d : RightsAreas())
            if (d.row != c.row)
                login().Rights.refuse(d.row, Right::Print);
        reset();
        const bool panel = c.press();
        QApplication::processEvents();
        for (const QString& text : msg->texts())  // the export says where it wrote its file
            EXPECT_FALSE(text.contains("the right to") || text.startsWith("No rights row")) << text.toStdString();
        EXPECT_TRUE(panel || !leftBehind().isEmpty());
    }
}

}  // namespace
}  // namespace hv::test
