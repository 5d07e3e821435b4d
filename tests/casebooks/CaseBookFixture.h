#pragma once
// Stored cases for the case book and the reopening tests: the rows the case window's save
// leaves behind (the "New Case" voucher with its payout lines, its "New Ref" instalments and its
// own attachment rows), written through the posting writer.
#include "app/WindowHost.h"
#include "entries/VoucherPosting.h"
#include "support/PostedColumns.h"
#include "casebooks/CaseBook.h"
#include "cases/CaseWindowTestUtil.h"
#include "casebooks/frmCaseRegister.h"

namespace hv::test {

inline constexpr qint64 cbNoMobile = 4040, cbObrien = 4041, cbPuneBank = 4042;

class CaseBookTest : public CaseWindowTest {
protected:
    void SetUp() override {
        CaseWindowTest::SetUp();
        account(cbNoMobile, "Naresh Patil", 99, "CUSTOMERS");  // no mobile at all
        account(cbObrien, "O'Brien 50% Traders", 99, "CUSTOMERS", {{"mobile", "7000011111"}});
        account(cbPuneBank, "Pune Co-op Bank", 12, "Bank Accounts", {{"city", "Pune"}});
    }
    void TearDown() override {
        if (book)
            delete book.data();
        CaseWindowTest::TearDown();
    }

    // A stored case under key id. head overrides the defaults (a null QVariant stores nothing);
    // each ref is an instalment ("New Ref") and each attachment a row of owner kind 0.
    static qint64 storeCase(qint64 id, const QVariantMap& head = {}, const QVector<QVariantMap>& refs = {},
                            const QVector<QVariantMap>& attachments = {}) {
        QVariantMap h{{"TransactionType", "New Case"},
                      {"VchNo", double(id)},
                      {"PurchaseBillNo", QString::number(id)},
                      {"EntryDate", "2024-04-10"},
                      {"AccountID", 1},
                      {"AccountName", "Cash"},
                      {"PartyID", cwRavi},
                      {"PartyName", "Ravi Kumar"},
                      {"UserName", "ADMIN"},
                      {"LoanMasterID", 1},
                      {"LoanMasterName", "Daily Loan"},
                      {"FinanceAmt", 10000.0},
                      {"InterestAmt", 1000.0},
                      {"NoOfInstallments", 10.0},
                      {"FirstEMIAmt", 1100.0},
                      {"RestEMIAmt", 1100.0},
                      {"StartOn", "2024-04-11"},
                      {"Frequency", 1.0},
                      {"FrequencyType", "Day"},
                      {"Status", "Months"},
                      {"InvoiceTypeName", "Paid"},
                      {"UnitName", "Day"}};
        for (auto it = head.begin(); it != head.end(); ++it)
            h.insert(it.key(), it.value());
        const double f = h.value("FinanceAmt").toDouble();
        const double i = h.value("InterestAmt").toDouble();
        h.insert("TotalAmount", f + i);
        const QString kind = h.value("TransactionType").toString();
        const qint64 party = h.value("PartyID").toLongLong();
        auto line = [&](qint64 account, const char* dc, double amount) {
            return QVariantMap{{"TranType", kind}, {"EntryDate", h.value("EntryDate")}, {"AccountID", account},
                               {"AccountName", QString()}, {"DC", dc}, {"Amount", amount}};
        };
        // A case whose customer account is gone keeps its lines on another customer.
        const bool known = scalar(companyConnection(), "SELECT 1 FROM Account WHERE AccountID = ?", {party}).isValid();
        const QVector<QVariantMap> ledger{line(known ? party : cwRavi, "D", f + i + 1), line(990, "C", i),
                                          line(1, "C", f + 1)};
        QVector<QVariantMap> refRows;
        for (const QVariantMap& r : refs) {
            QVariantMap ref{{"VchNo", h.value("VchNo")},   {"TransactionType", kind},
                            {"AccountID", party},         {"AccountName", h.value("PartyName")},
                            {"Method", "New Ref"},        {"DC", "D"},
                            {"EntryDate", h.value("EntryDate")}, {"OT1", h.value("PurchaseBillNo")}};
            for (auto it = r.begin(); it != r.end(); ++it)
                ref.insert(it.key(), it.value());
            refRows << ref;
        }
        const qint64 key = moveVoucherKey(postColumns(h, ledger, refRows), id);
        int n = 0;
        for (const QVariantMap& a : attachments) {
            QVariantMap row{{"ItemId", key}, {"ON5", 0}, {"ON1", n++}};
            for (auto it = a.begin(); it != a.end(); ++it)
                row.insert(it.key(), it.value());
            insertRow(companyConnection(), "Barcode", row);
        }
        return key;
    }
    // An instalment row.
    static QVariantMap instalment(qint64 refId, int no, double amount, const QString& due, const QString& chq = {}) {
        return {{"RefID", double(refId)}, {"RefNo", double(no)}, {"RefAmount", amount}, {"DueDate", due}, {"OT4", chq}};
    }
    // A receipt's set-off against an instalment: an "Adjustment" row under the receipt's key.
    static void receiptAgainst(qint64 receiptId, qint64 refId, qint64 caseId) {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", 1.0}, {"VoucherID", double(receiptId)}, {"Method", "Adjustment"},
                   {"RefAmount", 500.0}, {"DC", "C"}, {"AccountID", cwRavi}, {"ON6", double(caseId)}});
    }

    // The book as the menu opens it, over April 2024, listed again.
    frmCaseRegister* openBook(const QDate& from = QDate(2024, 4, 1), const QDate& to = QDate(2024, 4, 30)) {
        book = ShowCaseRegister();
        EXPECT_TRUE(showActive(book));
        book->dtpFromDate->setDate(from);
        book->dtpToDate->setDate(to);
        book->Lv1Load();
        QApplication::processEvents();
        return book.data();
    }
    static QStringList listed(frmCaseRegister* b) { return cells(b->Lv1, CbVoucherID); }
    void search(const QString& range) {
        book->txtSearch3->setText(range);
        book->cmdSearch1->click();
        QApplication::processEvents();
    }
    // The case window open now, or nullptr.
    static frmCase* caseWindow() { return openWindow<frmCase>(QStringLiteral("frmCase")); }

    QPointer<frmCaseRegister> book;
};

}  // namespace hv::test
