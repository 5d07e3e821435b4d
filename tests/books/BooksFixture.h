#pragma once
// Shared set-up of the book tests: a logged-in company with cash, bank, wallet, card and party
// accounts, a company header with distinct c7/c8 sources, vouchers written through the posting
// writer or as raw Ledger rows (for stored values no entry window writes), and the report seams.
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "reports/ReportTestSupport.h"
#include "reports/frmPrint1.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTreeView>

namespace hv::test {

inline constexpr qint64 kBkCash = 1, kBkBank = 8101, kBkPartyA = 8102, kBkPartyB = 8103, kBkRent = 8104,
                        kBkWallet = 8105, kBkCard = 8106, kBkSubBank = 8107, kBkONeil = 8108, kBkPenalty = 42;

class BooksTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        clearVoucherLoaders();
        // A group under the bank group (its accounts are offered by the cash or bank book).
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 60}, {"AccountsGroupName", "Current Banks"}, {"UnderGroupID", 12}});
        struct Acc {
            qint64 id;
            const char* name;
            int group;
        };
        for (const Acc& a : {Acc{kBkBank, "State Bank", 12}, Acc{kBkPartyA, "Party A", 16}, Acc{kBkPartyB, "Party B", 16},
                             Acc{kBkRent, "Rent", 25}, Acc{kBkWallet, "Paytm Wallet", 28}, Acc{kBkCard, "Visa Card", 20},
                             Acc{kBkSubBank, "Axis Current", 60}, Acc{kBkONeil, "O'Neil Traders", 16}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id}, {"AccountName", a.name}, {"AccountsGroupID", a.group},
                       {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        exec(db(), "UPDATE Company SET DutyType = '27GSTIN', TINNo = 'TIN-77', Email = 'books@test.in'");
    }
    void TearDown() override {
        clearVoucherLoaders();
        if (auto* w = openWindow<frmPrint1>("frmPrint1"))
            delete w;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportTest::TearDown();
    }

    static VoucherLine dr(qint64 id, const QString& name, double amount, const QString& narr = {}) {
        return VoucherLine{id, name, true, Amount::fromStored(amount), narr};
    }
    static VoucherLine cr(qint64 id, const QString& name, double amount, const QString& narr = {}) {
        return VoucherLine{id, name, false, Amount::fromStored(amount), narr};
    }
    static qint64 post(const QString& kind, const QDate& date, const QVector<VoucherLine>& lines) {
        VoucherHead h;
        h.transactionType = kind;
        h.vchNo = 1;
        h.entryDate = date;
        h.userId = 1;
        h.userName = "ADMIN";
        return VoucherPosting::save(h, lines);
    }
    // A raw Ledger row: values no entry window writes (empty amounts, odd sides, other kinds).
    static void ledger(qint64 voucherId, const QString& kind, const QDate& date, qint64 accountId,
                       const QString& accountName, const QVariant& amount, const QString& dc,
                       const QString& narration = {}, const QVariant& on5 = 0) {
        const double a = amount.isNull() ? 0 : amount.toDouble();
        insertRow(companyDb(), "Ledger",
                  {{"VoucherID", voucherId}, {"TranType", kind}, {"EntryDate", isoDate(date)}, {"AccountID", accountId},
                   {"AccountName", accountName}, {"Amount", amount}, {"DC", dc},
                   {"Amount1", amount.isNull() ? QVariant() : QVariant(dc == "D" ? a : -a)},
                   {"ShortNarration", narration}, {"OM6", narration}, {"ON5", on5}});
    }
    static void cashOpening(const QVariant& opBal, const QString& dc) {
        const double signedBal = opBal.isNull() ? 0 : (dc == "D" ? opBal.toDouble() : -opBal.toDouble());
        exec(companyDb(), "UPDATE Account SET OpBal = ?, DC = ?, OpBal1 = ? WHERE AccountID = 1",
             {opBal, dc, opBal.isNull() ? QVariant() : QVariant(signedBal)});
    }
    // A book list read through its model: the rows, one row's cell texts, a row's place on screen.
    static int rowCount(const QTreeView* list) { return list->model()->rowCount(); }
    static QStringList cells(const QTreeView* list, int row) {
        QStringList out;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            out << list->model()->index(row, c).data().toString();
        return out;
    }
    static QRect rowRect(const QTreeView* list, int row) { return list->visualRect(list->model()->index(row, 1)); }
    static QColor cellColour(const QTreeView* list, int row, int column) {
        return list->model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
    }
    // Shows a window and lets it lay itself out (clicks and item rectangles need its geometry).
    static void showNow(QWidget* w) {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    // Lines joined for readable comparisons.
    static std::string joined(const QStringList& lines) { return lines.join('\n').toStdString(); }
    static QVector<QVariantMap> printingRows() { return ReadPrintingRows(); }
    static frmPrint1* reportWindow() { return openWindow<frmPrint1>("frmPrint1"); }
};

}  // namespace hv::test
