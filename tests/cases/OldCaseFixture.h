#pragma once
// Stored old cases for the old case book and the reopening tests: exactly the rows the old case
// save leaves behind (one "Old Case" voucher, one "New Ref" row per instalment, the two ledger
// rows of the balance still due and the audit row), written row by row.
#include "app/WindowHost.h"
#include "cases/CaseWindowTestUtil.h"
#include "cases/frmOldCase.h"
#include "casebooks/frmOldCaseRegister.h"

#include <QPointer>

namespace hv::test {

inline constexpr qint64 ocNoMobile = 4140, ocObrien = 4141, ocPosting = 4150, ocAgent2 = 4151;

// One instalment of a stored old case: the instalment, the part received before the books and
// the part still due.
struct OcInstalment {
    qint64 refId;
    int no;
    double emi;
    double adjusted;
    double balance;
    QString due;  // yyyy-MM-dd
    QString cheque;
};

class OcStoredCaseTest : public CaseWindowTest {
protected:
    void SetUp() override {
        CaseWindowTest::SetUp();
        account(ocNoMobile, "Naresh Patil", 99, "CUSTOMERS");  // no mobile at all
        account(ocObrien, "O'Brien 50% Traders", 99, "CUSTOMERS", {{"mobile", "7000011111"}, {"city", "Mumbai"}});
        account(ocPosting, "Old Loans", 6, "Loans & Advances");
        account(ocAgent2, "Suresh Agent", 50, "Broker");
        exec(companyDb(), "UPDATE LoanMaster SET AccountID = ?", {double(ocPosting)});
    }
    void TearDown() override {
        if (oldBook)
            delete oldBook.data();
        if (oldWin)
            delete oldWin.data();
        CaseWindowTest::TearDown();
    }

public:
    // A stored old case under key id, as the save writes it. head overrides the defaults (a null
    // QVariant stores nothing).
    static qint64 storeOldCase(qint64 id, const QVariantMap& head = {}, const QVector<OcInstalment>& refs = {}) {
        QVariantMap h{{"VoucherID", double(id)},
                      {"TransactionType", "Old Case"},
                      {"VchNo", double(id)},
                      {"PurchaseBillNo", QString::number(id)},
                      {"EntryDate", "2024-04-10"},
                      {"PartyID", double(cwRavi)},
                      {"PartyName", "Ravi Kumar"},
                      {"UserID", 1.0},
                      {"UserName", "ADMIN"},
                      {"LoanMasterID", 1.0},
                      {"LoanMasterName", "Daily Loan"},
                      {"FinanceAmt", 10000.0},
                      {"InterestAmt", 2000.0},
                      {"NoOfInstallments", 12.0},
                      {"FirstEMIAmt", 1000.0},
                      {"RestEMIAmt", 1000.0},
                      {"StartOn", "2024-04-15"},
                      {"Frequency", 1.0},
                      {"FrequencyType", "Month"},
                      {"GuarantorName", ""},
                      {"GuarantorAddress", ""},
                      {"GuarantorPhone", ""},
                      {"Documents", ""},
                      {"Status", "Months"},
                      {"ON1", 0.0},
                      {"ON2", 0.0},
                      {"ON3", 0.0},
                      {"ON4", 0.0},
                      {"Charges", 0.0},
                      {"InvoiceTypeName", "Paid"},
                      {"TagNo", ""},
                      {"CommittedAmt", 0.0},
                      {"NetCommittedAmt", 12000.0}};
        for (auto it = head.begin(); it != head.end(); ++it)
            h.insert(it.key(), it.value());
        if (!head.contains("TotalAmount"))
            h.insert("TotalAmount", h.value("FinanceAmt").toDouble() + h.value("InterestAmt").toDouble());
        const QString db = companyConnection();
        insertRow(db, "Voucher", h);
        const QVariant party = h.value("PartyID");
        for (const OcInstalment& r : refs) {
            insertRow(db, "Ref",
                      {{"RefID", double(r.refId)}, {"RefNo", double(r.no)}, {"VoucherID", double(id)},
                       {"VchNo", h.value("VchNo")}, {"TransactionType", "Old Case"}, {"AccountID", party},
                       {"AccountName", h.value("PartyName")}, {"Method", "New Ref"}, {"RefAmount", r.balance},
                       {"DC", "D"}, {"DueDate", r.due}, {"OT4", r.cheque}, {"OT1", h.value("PurchaseBillNo")},
                       {"EntryDate", h.value("EntryDate")}, {"ON1", r.emi}, {"ON2", r.adjusted}, {"ON3", r.balance},
                       {"AccountsGroupID", 99.0}, {"AccountsGroupName", "CUSTOMERS"}, {"UnderGroupID", 16.0},
                       {"UnderGroupName", "Sundry Debtors"}});
        }
        const double b = h.value("NetCommittedAmt").toDouble();
        const QString caseNo = QStringLiteral("Case No. ") + h.value("PurchaseBillNo").toString();
        insertRow(db, "Ledger",
                  {{"VoucherID", double(id)}, {"TranType", "Old Case"}, {"EntryDate", h.value("EntryDate")},
                   {"AccountID", party}, {"AccountName", h.value("PartyName")}, {"Amount", b}, {"DC", "D"},
                   {"Amount1", b}, {"OM6", caseNo}, {"OT5", "OLD CASE"}, {"AccountsGroupID", 99.0},
                   {"AccountsGroupName", "CUSTOMERS"}, {"UnderGroupID", 16.0}, {"UnderGroupName", "Sundry Debtors"}});
        insertRow(db, "Ledger",
                  {{"VoucherID", double(id)}, {"TranType", "Old Case"}, {"EntryDate", h.value("EntryDate")},
                   {"AccountID", double(ocPosting)}, {"AccountName", "Old Loans"}, {"Amount", b}, {"DC", "C"},
                   {"Amount1", -b}, {"OM6", caseNo + "; Name : " + h.value("PartyName").toString()},
                   {"OT5", h.value("PartyName")}, {"AccountsGroupID", 6.0}, {"AccountsGroupName", "Loans & Advances"},
                   {"UnderGroupID", 6.0}, {"UnderGroupName", "Current Assets"}});
        insertRow(db, "TimeLine",
                  {{"VoucherID", double(id)}, {"EntryDate", h.value("EntryDate")}, {"EntryTime", "10:00:00 AM"},
                   {"UserID", "1"}, {"UserName", "ADMIN"}, {"TransactionType", "Old Case"}, {"ActionTaken", "New"},
                   {"TotalAmount", h.value("FinanceAmt")}, {"OT2", QString::number(id)}});
        return id;
    }
    // A quick receipt's set-off against an instalment: an "Adjustment" row under the receipt's key,
    // caseId in ON6 (a null QVariant leaves ON6 empty).
    static void receiptAgainst(qint64 receiptId, qint64 refId, const QVariant& caseId) {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", 1.0}, {"VoucherID", double(receiptId)},
                   {"TransactionType", "Quick Receipt"}, {"Method", "Adjustment"}, {"RefAmount", 500.0}, {"DC", "C"},
                   {"AccountID", double(cwRavi)}, {"ON6", caseId}});
    }

protected:
    // The book as the menu opens it, over April 2024, listed again.
    frmOldCaseRegister* openOldBook(const QDate& from = QDate(2024, 4, 1), const QDate& to = QDate(2024, 4, 30)) {
        oldBook = ShowOldCaseRegister();
        EXPECT_TRUE(showActive(oldBook));
        oldBook->dtpFromDate->setDate(from);
        oldBook->dtpToDate->setDate(to);
        oldBook->Lv1Load();
        QApplication::processEvents();
        return oldBook.data();
    }
    static QStringList oldListed(frmOldCaseRegister* b) { return cells(b->Lv1, 0); }
    // The old case window open now, or nullptr.
    static frmOldCase* oldCaseWindow() { return openWindow<frmOldCase>(QStringLiteral("frmOldCase")); }

    QPointer<frmOldCaseRegister> oldBook;
    QPointer<frmOldCase> oldWin;
};

}  // namespace hv::test
