/*
 * Exercises the bill printing window from end to end: which formats it offers, how a chosen format
 * becomes a template file, and what its preview and direct print produce. A test registers formats
 * in the company list database, writes the bill's rows through PrintingWriter, then builds a
 * frmPrintBill and calls its handlers directly. Results are read back from the printing rows, from
 * the frmPrint1 window, from the printed PDFs or from the recorded messages. The kind of bill
 * travels in the global billValues(), so it has to be set before the window is built.
 */
#include "reports/ReportTestSupport.h"

#include "platform/Format.h"
#include "platform/Home.h"
#include "reports/PrintBill.h"
#include "reports/frmPrint1.h"
#include "reports/frmPrintBill.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

// The form in which a format's path is stored, with a backslash. The window keeps this text in
// txtRPTName but resolves it to a file under Home::dir() with forward slashes.
const char* const kPbBillPath = "Report\\Bill.rpt";

// Resets billValues() on both sides of each test, because that state is global and a kind left
// over from one test would change the formats the next one sees.
class PrintBillTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        billValues() = BillValues{};
        billValues().BillTransactionType = QStringLiteral("Sale");
    }
    void TearDown() override {
        // The windows are gathered first and held by QPointer, because deleting one may also
        // delete another that it owns. The pointer to that one then turns null, and deleting null
        // does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPrintBill*>(w) || qobject_cast<frmPrint1*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        billValues() = BillValues{};
        ReportTest::TearDown();
    }

    // Formats belong to the company list database, not to the company's own, so they are
    // registered there. The id is the caller's to keep unique.
    static void addFormat(qint64 id, const QString& name, const QString& kind, const QString& path) {
        insertRow(QString::fromUtf8(CompanyListDb), QStringLiteral("Design"),
                  {{"DesignID", id}, {"DesignName", name}, {"TransactionType", kind}, {"SetDefault", "N"}, {"path", path}});
    }
    // Two lines of a bill with a caption that is not one of the window's.
    static void fillBill() {
        PrintingWriter w;
        w.addRow({{"t1", "Mehta & Sons"}, {"t4", 1250}, {"T10", "12"}, {"t9", "05-11-2024"}, {"T16", "SALE"},
                  {"T11", 1250}, {"T33", "before"}});
        w.addRow({{"t1", "Sales"}, {"T5", 1250}, {"T10", "12"}, {"t9", "05-11-2024"}, {"T16", "SALE"},
                  {"T11", 1250}, {"T33", "before"}});
        w.commit();
    }
    // One entry for each printing row, so the two-line bill gives two equal entries when a caption
    // was written to the whole bill.
    static QStringList captions() {
        QStringList out;
        for (const QVariantMap& r : ReadPrintingRows())
            out << r.value("t33").toString();
        return out;
    }
    // Stores the two options and then refreshes the options held in memory. A window built without
    // that refresh could still go by the earlier values.
    static void setOptions(const QVariant& on13, const QVariant& yn1) {
        exec(companyDb(), QStringLiteral("UPDATE Options SET ON13=?, YN1=?"), {on13, yn1});
        refreshCompanyOptions();
    }
    // Puts known values into the Path row so that a test can tell afterwards whether printing
    // wrote to it.
    static void setPathColumns(const QString& ot7, const QString& sort) {
        exec(QString::fromUtf8(CompanyListDb), QStringLiteral("UPDATE Path SET OT7=?, CompanyListSort=?, OT11=NULL, "
                                                              "OT12=NULL, OT13=NULL"),
             {ot7, sort});
    }
    // The window with the bill and its formats: GST Invoice and Retail of "Sale".
    frmPrintBill* openBill() {
        // Formats and rows go in before the window is built, since its list is filled by the time
        // the constructor returns. Retail gets the lower id on purpose: GST Invoice coming first
        // then proves order by name, not by id. A test that calls this in a loop has to empty
        // Design between passes, or ids 1 and 2 would be inserted twice.
        addFormat(1, "Retail", "Sale", "Report\\Retail.rpt");
        addFormat(2, "GST Invoice", "Sale", kPbBillPath);
        fillBill();
        auto* w = new frmPrintBill;
        w->txtVoucherID->setText("7");
        return w;
    }
    // Sets all four boxes, so whatever the company defaults ticked at opening no longer counts.
    static void tick(frmPrintBill* w, bool o, bool t, bool d, bool b) {
        w->chkOriginalCopy->setChecked(o);
        w->chkTransporterCopy->setChecked(t);
        w->chkDuplicatecopy->setChecked(d);
        w->chkBlankCopy->setChecked(b);
    }
};

// The argument is a list of kinds joined by ',' with the quotes included. "Sale','Purchase"
// therefore means two kinds, and their formats come back merged in one name order: GST Invoice,
// Purchase Slip, Retail. A kind without formats gives an empty list.
TEST_F(PrintBillTest, FormatsOfTheBillsKindsInNameOrder) {
    addFormat(1, "Retail", "Sale", "Report\\Retail.rpt");
    addFormat(2, "GST Invoice", "Sale", kPbBillPath);
    addFormat(3, "Purchase Slip", "Purchase", "Report\\P.rpt");
    addFormat(4, "Quote's Copy", "Sale' OR 'x'='x", "Report\\Q.rpt");
    const struct {
        const char* kinds;
        QStringList names;
    } cases[] = {
        {"Sale", {"GST Invoice", "Retail"}},
        {"Sale','Purchase", {"GST Invoice", "Purchase Slip", "Retail"}},
        {"Journal", {}},
        // a kind is a value, never a piece of the statement
        {"Sale' OR 'x'='x", {"Quote's Copy"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadBillFormats(c.kinds), c.names) << c.kinds;
}

TEST_F(PrintBillTest, TheListSelectsTheFirstFormatAndLocatesItOnlyOnItsEvents) {
    frmPrintBill* w = openBill();
    EXPECT_EQ(w->windowTitle(), "Print Bill");
    EXPECT_EQ(w->lblHeader->text(), "PRINT BILL");
    ASSERT_EQ(w->cboFormat->count(), 2);
    EXPECT_EQ(w->cboFormat->currentText(), "GST Invoice");
    // loading the list locates nothing
    EXPECT_EQ(w->lblReportFileName->text(), "Report File: ");
    EXPECT_EQ(w->txtRPTName->text(), "");
    w->formatlocation();
    // The label and templatePath() carry the full path with forward slashes, while txtRPTName
    // keeps the path as it was registered.
    EXPECT_EQ(w->lblReportFileName->text(), "Report File :" + Home::dir() + "/Report/Bill.rpt");
    EXPECT_EQ(w->txtRPTName->text(), kPbBillPath);
    EXPECT_EQ(w->templatePath(), Home::dir() + "/Report/Bill.rpt");

    // a format removed from the register keeps the template located before
    exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design WHERE DesignName='Retail'");
    // The list was filled before the DELETE, so Retail is still there to select at index 1
    // although its row is gone.
    w->cboFormat->setCurrentIndex(1);
    EXPECT_EQ(w->txtRPTName->text(), kPbBillPath);
}

// Names match whole and without regard to case, and an apostrophe needs no special treatment by
// the caller. An unknown name gives nullopt, which keeps it distinct from a format whose path is
// empty.
TEST_F(PrintBillTest, FormatNamesAreLocatedAsTyped) {
    addFormat(1, "Mehta's Bill", "Sale", "Report\\M.rpt");
    addFormat(2, "GST_Invoice", "Sale", "Report\\G.rpt");
    EXPECT_EQ(LocateBillFormat("Mehta's Bill"), std::optional<QString>("Report\\M.rpt"));
    EXPECT_EQ(LocateBillFormat("mehta's bill"), std::optional<QString>("Report\\M.rpt"));
    EXPECT_EQ(LocateBillFormat("GST_Invoice"), std::optional<QString>("Report\\G.rpt"));
    // LIKE's pattern letters are letters
    EXPECT_EQ(LocateBillFormat("GST%"), std::nullopt);
    EXPECT_EQ(LocateBillFormat("GST Invoice"), std::nullopt);
}

// The boxes rank original, transporter, duplicate, blank, and the highest ticked one decides. With
// transporter and duplicate both ticked, the rows get the transporter caption.
TEST_F(PrintBillTest, PreviewWritesTheCaptionOfTheFirstTickedCopy) {
    const struct {
        bool o, t, d, b;
        const char* caption;  // nullptr: the rows keep theirs
    } cases[] = {
        {true, true, true, true, "Original For Buyer"},
        {false, true, true, false, "Transpoter Copy"},
        {false, false, true, true, "Duplicate Copy"},
        {false, false, false, true, ""},
        {false, false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        frmPrintBill* w = openBill();
        w->formatlocation();
        tick(w, c.o, c.t, c.d, c.b);
        w->cmdPreview_Click();
        // An empty caption and no caption differ: the blank copy overwrites "before" with an empty
        // text, while no tick at all leaves "before" in both rows.
        const QString expected = c.caption ? QString::fromUtf8(c.caption) : QStringLiteral("before");
        EXPECT_EQ(captions(), QStringList({expected, expected})) << c.o << c.t << c.d << c.b;
        auto* report = openWindow<frmPrint1>("frmPrint1");
        ASSERT_TRUE(report);
        EXPECT_EQ(report->lblRPTFileName->text(), "RPT File :" + Home::dir() + "/Report/Bill.rpt");
        EXPECT_EQ(report->zoom(), 110);
        EXPECT_TRUE(report->cmdPrint->isVisibleTo(report));
        // one copy is shown, with its caption
        if (c.caption && *c.caption) {
            EXPECT_TRUE(report->reportLayout().texts().contains(QString::fromUtf8(c.caption)));
        }
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        // The report goes first so that the next pass cannot find it again under the same name.
        // The window and the formats follow, which lets openBill() start afresh.
        delete report;
        delete w;
        exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design");
    }
}

// The original copy is ticked from the opening, so rows still reading "before" show that the
// picture choice outranks the ticked copies. This preview also opens at zoom 100 instead of 110.
TEST_F(PrintBillTest, PicturePreviewWritesNoCaptionAndHidesThePrintButton) {
    frmPrintBill* w = openBill();
    w->formatlocation();
    w->chkPrintPhoto->setChecked(true);
    w->cmdPreview_Click();
    EXPECT_EQ(captions(), QStringList({"before", "before"}));
    auto* report = openWindow<frmPrint1>("frmPrint1");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->zoom(), 100);
    EXPECT_FALSE(report->cmdPrint->isVisibleTo(report));
}

TEST_F(PrintBillTest, PreviewWithoutALocatedFormatShowsTheInfoBox) {
    // No format is registered for this kind, so the list stays empty and there is nothing to
    // locate.
    billValues().BillTransactionType = QStringLiteral("Journal");
    frmPrintBill* w = openBill();
    EXPECT_EQ(w->cboFormat->count(), 0);
    w->cmdPreview_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Info No.: 53")) << msg->lastText().toStdString();
    EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

// With "Y" the original alone is printed, whatever is ticked, even when its own box is not. With
// "N" or an empty flag each ticked original, transporter and duplicate copy is printed in that
// order. A ticked blank copy adds nothing: original, duplicate and blank give two prints.
TEST_F(PrintBillTest, DirectPrintPrintsEachTickedCopyAndLeavesPathAlone) {
    const struct {
        const char* single;
        bool o, t, d, b;
        QStringList printed;
    } cases[] = {
        {"Y", false, true, true, true, {"Original For Buyer"}},
        {"N", true, false, true, true, {"Original For Buyer", "Duplicate Copy"}},
        {"", true, true, true, false, {"Original For Buyer", "Transpoter Copy", "Duplicate Copy"}},
        {"N", false, true, false, false, {"Transpoter Copy"}},
    };
    for (const auto& c : cases) {
        setPathColumns("Name Asc", "Name Asc");
        printed.clear();
        frmPrintBill* w = openBill();
        // Set after the window is built, because opening it fills this flag from the company
        // options. formatlocation() is not called here, so the direct print has to find the
        // template by itself.
        w->SingleCopyPrint = QString::fromUtf8(c.single);
        tick(w, c.o, c.t, c.d, c.b);
        w->GetDirectPrint();
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(printed.size(), c.printed.size()) << c.single;
        for (int i = 0; i < printed.size(); ++i) {
            const QString text = pdfText(printed.at(i));
            EXPECT_TRUE(text.contains(c.printed.at(i))) << text.toStdString();
            EXPECT_TRUE(text.contains("Mehta & Sons"));
        }
        const QVariantMap path = firstRow(QString::fromUtf8(CompanyListDb), "SELECT * FROM Path");
        EXPECT_EQ(path.value("OT7").toString(), "Name Asc");
        EXPECT_EQ(path.value("CompanyListSort").toString(), "Name Asc");
        EXPECT_TRUE(path.value("OT11").isNull());
        delete w;
        exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design");
    }
}

TEST_F(PrintBillTest, DirectPrintWithoutAFormatShowsTheInfoBoxAndPrintsNothing) {
    billValues().BillTransactionType = QStringLiteral("Journal");
    frmPrintBill* w = openBill();
    w->GetDirectPrint();
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Info No.: ")) << msg->lastText().toStdString();
}

// ON13 chooses the copies: 0 and 1 the original, 2 adds the transporter copy, 4 adds the
// duplicate, 3 and 5 tick all three. 0, an unlisted number such as 9 and a missing value also set
// the single copy flag to "Y"; 1 to 5 set "N". YN1 shows the JSON label for "True" and "1" and
// hides it for "0", "False" or no value.
TEST_F(PrintBillTest, CompanyDefaultsTickCopiesAndSetTheSingleCopyFlag) {
    const struct {
        QVariant on13, yn1;
        bool o, t, d;
        const char* single;
        bool json;
    } cases[] = {
        {0, "True", true, false, false, "Y", true},
        {1, QVariant(), true, false, false, "N", false},
        {2, "1", true, true, false, "N", true},
        {3, "0", true, true, true, "N", false},
        {4, "False", true, false, true, "N", false},
        // the original is ticked from the opening, so all three are
        {5, QVariant(), true, true, true, "N", false},
        {9, QVariant(), true, false, false, "Y", false},
        {QVariant(), QVariant(), true, false, false, "Y", false},
    };
    for (const auto& c : cases) {
        setOptions(c.on13, c.yn1);
        frmPrintBill w;
        EXPECT_EQ(w.chkOriginalCopy->isChecked(), c.o) << c.on13.toString().toStdString();
        EXPECT_EQ(w.chkTransporterCopy->isChecked(), c.t) << c.on13.toString().toStdString();
        EXPECT_EQ(w.chkDuplicatecopy->isChecked(), c.d) << c.on13.toString().toStdString();
        EXPECT_FALSE(w.chkBlankCopy->isChecked());
        EXPECT_FALSE(w.chkPrintPhoto->isChecked());
        EXPECT_EQ(w.SingleCopyPrint, c.single) << c.on13.toString().toStdString();
        // isVisibleTo() tells whether the label would show if the window did. The window is never
        // shown here, so isVisible() would be false in each case.
        EXPECT_EQ(w.lblJSON->isVisibleTo(&w), c.json) << c.yn1.toString().toStdString();
    }
    // no Options row: nothing is set
    exec(companyDb(), "DELETE FROM Options");
    refreshCompanyOptions();
    frmPrintBill w;
    // The flag stays empty instead of becoming "N", and direct print treats the two alike.
    EXPECT_EQ(w.SingleCopyPrint, "");
    EXPECT_TRUE(w.chkOriginalCopy->isChecked());
}

// Controls are found by object name, so renaming one breaks this test even if the window looks the
// same. The & in a caption marks its access key and is part of the compared text.
TEST_F(PrintBillTest, ControlsAndCaptions) {
    frmPrintBill* w = openBill();
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdPreview", "Pre&view"}, {"cmdPrint", "&Print"}, {"cmdEmail", "&Email"},
                   {"cmdFreePDF", "PDF SMS"}, {"cmdFreeBill", "E-Bill"}, {"cmdPDFSMS", "Send PDF SMS"}};
    for (const auto& b : buttons) {
        auto* p = w->findChild<QPushButton*>(b.name);
        ASSERT_TRUE(p) << b.name;
        EXPECT_EQ(p->text(), b.caption);
    }
    const struct {
        const char* name;
        const char* caption;
    } boxes[] = {{"chkPrintPhoto", "Show With Picture"}, {"chkOriginalCopy", "&Original Copy"},
                 {"chkTransporterCopy", "T&ransporter Copy"}, {"chkDuplicatecopy", "Dup&licate Copy"},
                 {"chkBlankCopy", "&Blank Copy"}};
    for (const auto& b : boxes) {
        auto* c = w->findChild<QCheckBox*>(b.name);
        ASSERT_TRUE(c) << b.name;
        EXPECT_EQ(c->text(), b.caption);
    }
    for (const char* n : {"cmdEdit_0", "cmdEdit_1", "cmdClose", "cmdZarnApp", "imgWhatsapp"})
        EXPECT_TRUE(w->findChild<QPushButton*>(n)) << n;
    for (const char* n : {"txtRPTName", "txtVoucherID", "txtBrandingMobile", "txtBrandingWebsite", "txtHostName",
                          "txtUserName", "txtPassword"}) {
        auto* e = w->findChild<QLineEdit*>(n);
        ASSERT_TRUE(e) << n;
        // These boxes have to exist because code reads and writes them, as with txtRPTName and
        // txtVoucherID, but the user must not see them.
        EXPECT_FALSE(e->isVisibleTo(w)) << n;
    }
    EXPECT_EQ(w->findChild<QLabel*>("lblJSON")->text(), "Create E-Way Bill JSON File");
    EXPECT_TRUE(w->findChild<QLabel*>("lblAttachment"));
}

TEST_F(PrintBillTest, PanelSwitchesShowOnePanelAndKeepTheirHighlight) {
    frmPrintBill* w = openBill();
    w->cmdFreePDF_Click();
    w->cmdFreeBill_Click();
    EXPECT_FALSE(w->fraPDFSMS->isVisibleTo(w));
    EXPECT_TRUE(w->fraEBill->isVisibleTo(w));
    EXPECT_FALSE(w->fraZarn->isVisibleTo(w));
    // Switching panels hides the earlier panel but does not clear the colour of its button, so
    // after two clicks both buttons are highlighted.
    EXPECT_TRUE(w->cmdFreePDF->styleSheet().contains("rgb(39,135,182)"));
    EXPECT_TRUE(w->cmdFreeBill->styleSheet().contains("rgb(39,135,182)"));
    EXPECT_FALSE(w->cmdZarnApp->styleSheet().contains("rgb(39,135,182)"));
    w->cmdZarnApp_Click();
    EXPECT_TRUE(w->fraZarn->isVisibleTo(w));
    EXPECT_FALSE(w->fraEBill->isVisibleTo(w));
}

TEST_F(PrintBillTest, KeysEnterInTheListGoesToPrintAndEscCloses) {
    frmPrintBill* w = openBill();
    ASSERT_TRUE(showActive(w));
    w->cboFormat->setFocus(Qt::TabFocusReason);
    // An open list would take the Return key itself, so it is closed before the key is sent to the
    // combo box.
    closeDropDown(w, w->cboFormat);
    // the focus located the format
    EXPECT_EQ(w->txtRPTName->text(), kPbBillPath);
    pressKey(w->cboFormat, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdPrint);
    QPointer<frmPrintBill> alive(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    pressKey(w->chkBlankCopy, Qt::Key_Escape);
    // Closing with WA_DeleteOnClose only schedules the deletion. This delivers it now, after which
    // w may dangle and only the QPointer can be asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(PrintBillTest, AVoucherBecomesTheBillsRowsAndValues) {
    exec(companyDb(), "INSERT INTO Account (AccountID, AccountName, Email) VALUES (501, 'Mehta & Sons', 'm@x.in')");
    exec(companyDb(), "INSERT INTO Account (AccountID, AccountName) VALUES (502, 'Sales')");
    exec(companyDb(), "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, LongNarration) "
                      "VALUES (41, 'Journal', 12, '2024-11-05', 'Goods sold')");
    exec(companyDb(), "INSERT INTO Ledger (VoucherID, AccountID, AccountName, Amount, DC, ShortNarration) "
                      "VALUES (41, 501, 'Mehta & Sons', 1250, 'D', 'bill 12')");
    exec(companyDb(), "INSERT INTO Ledger (VoucherID, AccountID, AccountName, Amount, DC, ShortNarration) "
                      "VALUES (41, 502, 'Sales', 1250, 'C', '')");
    // Each ledger line becomes one printing row: the debit of 1250 lands in t4 of the first, the
    // credit in t5 of the second. Number, date, total, narration and company are repeated on both
    // rows. The date turns from 2024-11-05 into 05-11-2024.
    EXPECT_EQ(FillBillPrinting(41), "41");
    const QVector<QVariantMap> r = ReadPrintingRows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value("t1").toString(), "Mehta & Sons");
    EXPECT_EQ(r[0].value("t4").toString(), "1250");
    EXPECT_EQ(r[0].value("t5").toString(), "");
    EXPECT_EQ(r[1].value("t5").toString(), "1250");
    for (const QVariantMap& row : r) {
        EXPECT_EQ(row.value("t10").toString(), "12");
        EXPECT_EQ(row.value("t9").toString(), "05-11-2024");
        EXPECT_EQ(row.value("t11").toString(), "1250");
        EXPECT_EQ(row.value("m1").toString(), "Goods sold");
        EXPECT_EQ(row.value("c1").toString(), "Test Finance");
    }
    EXPECT_EQ(billValues().BillTransactionType, "Journal");
    EXPECT_EQ(billValues().BillNumber, "12");
    EXPECT_EQ(billValues().BillDate, "05-11-2024");
    // The amount is kept in paise, so 1250 becomes 125000.
    EXPECT_EQ(billValues().BillAmount, Amount::fromPaise(125000));
    EXPECT_EQ(billValues().BillCustomerEmail, "m@x.in");
    // A voucher that does not exist raises an error instead of giving an empty bill.
    EXPECT_THROW(FillBillPrinting(99), DbError);
}

}  // namespace

namespace {

// There is one window for all bills: a second OpenPrintBill() returns the same object, reloads its
// formats for the current kind and puts the boxes back to their opening state.
TEST_F(PrintBillTest, OpeningAgainLoadsTheNewBill) {
    addFormat(1, "Retail", "Sale", "Report\\Retail.rpt");
    addFormat(2, "Slip", "Payment", kPbBillPath);
    fillBill();
    frmPrintBill* w = OpenPrintBill("7");
    EXPECT_EQ(w->txtVoucherID->text(), "7");
    EXPECT_EQ(w->cboFormat->currentText(), "Retail");
    w->formatlocation();
    // Moves the boxes away from their defaults, so that the checks after the second opening can
    // see them being reset.
    tick(w, false, true, true, true);
    w->chkPrintPhoto->setChecked(true);

    billValues().BillTransactionType = QStringLiteral("Payment");
    EXPECT_EQ(OpenPrintBill("9"), w);
    EXPECT_EQ(w->txtVoucherID->text(), "9");
    ASSERT_EQ(w->cboFormat->count(), 1);
    EXPECT_EQ(w->cboFormat->currentText(), "Slip");
    EXPECT_TRUE(w->chkOriginalCopy->isChecked());
    EXPECT_FALSE(w->chkTransporterCopy->isChecked() || w->chkDuplicatecopy->isChecked() ||
                 w->chkBlankCopy->isChecked() || w->chkPrintPhoto->isChecked());
    // the focus locates the new bill's format
    QApplication::processEvents();
    // Called directly as well, so the check below does not depend on the list having received the
    // focus.
    w->formatlocation();
    EXPECT_EQ(w->txtRPTName->text(), kPbBillPath);
}

}  // namespace
