#pragma once
// A lending book made through the program's own saves: customers, loan cases with monthly
// instalments written by the case save, quick receipts spread over the instalments by the
// quick entry's own spread and posting, and bank entries of every kind through their posting. Deterministic for a seed. The company must be open and
// logged in; the fixed accounts of a case (cash 1, file charges 63, interest 990) and the penalty
// account 42 come from the company template.
#include "cases/CaseSave.h"
#include "entries/QuickPosting.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace hv::test {

struct BookSize {
    int customers = 50;
    int cases = 100;
    int instalments = 12;
    int receipts = 300;
    int bankEntries = 21;  // bank entries after the receipts, the seven kinds in turn
    quint32 seed = 7;
    QDate yearStart = QDate(2024, 4, 1);  // the company's financial year start
    int savesPerTransaction = 250;        // saves committed together
};

struct GeneratedCase {
    qint64 voucherId = 0;
    qint64 customerId = 0;
    QString customerName;
    QString caseNo;
    double total = 0;  // finance plus interest
};

struct GeneratedBook {
    QVector<GeneratedCase> cases;
    qint64 receipts = 0;   // receipts posted
    qint64 bankEntries = 0;  // bank entries posted
    double received = 0;   // their amounts set against instalments, penalties left out
};

GeneratedBook generateLendingBook(const BookSize& size);

// The case window's values of a generated case: `finance` lent on `date` at 12% flat, paid in
// cash, repaid in `instalments` monthly instalments from a month later.
CaseValues generatedCaseValues(int index, qint64 customerId, const QString& customerName, double finance,
                               const QDate& date, int instalments);

// A cash or bank account receipts are taken into.
struct ReceiptAccount {
    qint64 id = 1;
    QString name = QStringLiteral("Cash");
};

// The quick receipt of a case as the quick entry makes it from the case's pending list `refs`:
// `amount` spread over them in their order (all that is pending when `amount` is 0 or more; the
// amount taken is left in `amount`); nullopt when nothing is pending.
std::optional<QuickVoucher> caseReceiptVoucher(const GeneratedCase& c, QVector<PendingRef> refs, double& amount,
                                               const QDate& date, const ReceiptAccount& into, double penalty,
                                               const QString& vchNo);

// Posts one quick receipt of a case the way the quick entry does: its pending instalments
// loaded, `amount` spread over them in their order (all that is pending when `amount` is 0 or
// more), then saved with an optional penalty. Returns the amount set against instalments, 0
// when nothing was pending (and nothing was posted); the voucher key in *voucherId.
double postCaseReceipt(const GeneratedCase& c, double amount, const QDate& date, const ReceiptAccount& into,
                       double penalty, const QString& vchNo, qint64* voucherId = nullptr);

}  // namespace hv::test
