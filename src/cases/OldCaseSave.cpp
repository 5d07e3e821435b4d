#include "cases/OldCaseSave.h"
#include "platform/Clock.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "cases/CaseLists.h"
#include "cases/OldCaseSchedule.h"
#include "entries/CaseByNumber.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSet>
#include <QTime>
#include <cmath>

namespace hv {

namespace {

const QString kOsKind = QStringLiteral("Old Case");
const QString kOsNewRef = QStringLiteral("New Ref");
const QString kOsNoAgent = QStringLiteral("--Select Agent--");

// A schedule adds up to the case total, to the paisa; a case without a schedule posts T - R and
// has nothing to disagree with. An update whose total and instalments are as stored is let
// through (throws PostingRefused).
void osCheckScheduleTotal(const QSqlDatabase& db, qint64 key, const OldCaseValues& v, const QVector<Amount>& amounts) {
    if (amounts.isEmpty())
        return;
    const std::optional<QString> text =
        scheduleTotalRefusal(amounts, v.finance, v.interest, v.fileCharge, v.chargesType);
    if (!text)
        return;
    if (v.update && CaseSave::storedScheduleUnchanged(db, key, OldCaseSave::total(v.finance, v.interest, v.fileCharge,
                                                                                   v.chargesType),
                                                      amounts, true))
        return;
    throw PostingRefused(*text);
}

}  // namespace

QString OldCaseSave::kindText() { return kOsKind; }
QString OldCaseSave::noCustomerText() { return QStringLiteral("Select CustomerName From List"); }
QString OldCaseSave::savedText() { return QStringLiteral("OLD Case has been Saved"); }
QString OldCaseSave::deletedText() { return QStringLiteral("Entry Delete"); }

QString OldCaseSave::deleteQuestion(const QString& caseNo, const QDate& date, const QString& customer) {
    return CaseSave::deleteQuestion(caseNo, date, customer);
}

Amount OldCaseSave::total(Amount finance, Amount interest, Amount charges, const QString& chargesType) {
    return caseTotal(finance, interest, charges, chargesType);
}

OldCaseSaved OldCaseSave::save(const OldCaseValues& v) {
    if (v.caseNo.trimmed().isEmpty())
        throw PostingRefused(CaseSave::noCaseNoText());
    if (v.customer.name.isEmpty())
        throw PostingRefused(noCustomerText());

    if (v.finance.sign() < 0)
        throw PostingRefused(negativeFinanceText(v.finance.plain()));
    // What was received before the books began is 0 or more: a minus would raise the dues.
    if (v.receipt.sign() < 0)
        throw PostingRefused(negativeAmountRefusal(QStringLiteral("Receipt Amt"), v.receipt.plain()));
    QVector<Amount> amounts;
    for (const OldCaseInstalment& row : v.instalments) {
        if (!row.due.isValid())
            throw PostingRefused(QStringLiteral("Due Dt. of EMI No. %1 is not a date.").arg(plainNumber(row.no)));
        amounts.append(row.amount);
    }

    // The spread of the amount received and the balance are worked out together: the balance
    // posted is what the instalments still hold (T - R without a schedule).
    const QVector<OldCaseSpread> spread = oldCaseSpread(amounts, v.receipt);
    const Amount due = spread.isEmpty() ? total(v.finance, v.interest, v.fileCharge, v.chargesType) - v.receipt
                                        : sumOf(spread, &OldCaseSpread::balance);

    QSqlDatabase db = companyDb();
    Transaction tx(db);

    const qint64 key = v.update ? v.voucherId : 0;
    // Nor does an old case take the number of a carried case still open.
    if (const QString held = carriedCaseNumberRefusal(v.caseNo, key); !held.isEmpty())
        throw PostingRefused(held);
    const QSet<qint64> storedRefIds = CaseVoucher::storedRefIds(db, v.update, key, kOsKind, v.loaded);
    osCheckScheduleTotal(db, key, v, amounts);

    // ---- every name settled before anything is written ----
    const CaseAccount customer = CaseSave::resolveCustomer(v.customer);
    const std::optional<CaseLoanType> loanType = CaseLists::findLoanType(v.loanType);
    if (!loanType)
        throw PostingRefused(QStringLiteral("Loan Type: \"%1\" is not a loan type.").arg(v.loanType));
    const std::optional<CaseAccount> posting = CaseSave::accountById(loanType->accountId);
    if (!posting)
        throw PostingRefused(QStringLiteral("Loan Type: \"%1\" has no posting account; set its account in the "
                                            "loan type first.")
                                 .arg(loanType->name));
    std::optional<CaseAccount> agent;
    if (!v.agent.trimmed().isEmpty() && v.agent != kOsNoAgent)
        agent = CaseSave::resolveAccount(AccountPick{0, v.agent}, QStringLiteral("Agent Name"));

    const LoginState& ls = login();

    // ---- the head and one "New Ref" row per instalment, with the part received and the balance ----
    CaseVoucherInput in =
        sharedCaseInput(v, kOsKind, key, customer, agent, VoucherAccount{loanType->id, loanType->name});
    VoucherCaseTerms& t = in.terms;
    t.restEmi = t.firstEmi;
    t.schemeFields = v.fields;
    for (qsizetype i = 0; i < v.instalments.size(); ++i) {
        const OldCaseInstalment& row = v.instalments.at(i);
        in.instalments.append(CaseVoucherInstalment{row.refId, row.no, spread.at(i).balance, row.due, row.chqNo,
                                                    row.amount, spread.at(i).adjusted});
    }
    CaseVoucherRows built = CaseVoucher::build(in, storedRefIds);
    PostingRows& rows = built.rows;
    rows.head.tagNo = v.folio;
    rows.head.received = v.receipt;
    rows.head.balanceDue = due;

    // ---- the two Ledger rows of the balance due ----
    const QString caseText = QStringLiteral("Case No. ") + v.caseNo;
    rows.lines.append(CaseVoucher::line(customer, due, true, caseText, QStringLiteral("OLD CASE"), "customer"));
    rows.lines.append(CaseVoucher::line(*posting, due, false, caseText + QStringLiteral("; Name : ") + customer.name,
                                        customer.name, "loan type"));

    // An update keeps what the receipts set off against its instalments stand on.
    if (v.update)
        CaseSave::checkSetOffInstalments(db, key, customer, built.written);

    OldCaseSaved saved;
    saved.balance = due;
    saved.refIds = built.refIds;
    saved.voucherId = CaseVoucher::write(db, rows);
    const QString entryDate = isoDate(v.entryDate);

    // ---- the audit row ----
    const QString description = customer.name + QStringLiteral(",") + QStringLiteral(" Finance Amt = ") +
                                v.finance.plain() + QStringLiteral(", Interest =") + v.interest.plain() +
                                QStringLiteral(" No. Of Installment=") + plainNumber(v.installments) +
                                QStringLiteral(", First EMI=") + v.firstEmi.plain();
    insertRow(db, QStringLiteral("TimeLine"),
              {{QStringLiteral("VoucherID"), saved.voucherId},
               {QStringLiteral("EntryDate"), entryDate},
               {QStringLiteral("EntryTime"), formatTime12(clockTime())},
               {QStringLiteral("UserID"), QString::number(ls.CurrentUserID)},
               {QStringLiteral("UserName"), ls.CurrentUserName},
               {QStringLiteral("LoginNo"), ls.CurrentLoginNo},
               {QStringLiteral("TransactionType"), kOsKind},
               {QStringLiteral("ActionTaken"), v.update ? QStringLiteral("Modify") : QStringLiteral("New")},
               {QStringLiteral("Description"), description},
               {QStringLiteral("TotalAmount"), v.finance.format00()},
               {QStringLiteral("OT1"), GetPCName()},
               {QStringLiteral("OT2"), plainNumber(v.vchNo)}});
    tx.commit();
    return saved;
}

void OldCaseSave::remove(const CaseDeleteValues& v) {
    CaseDeleteValues d = v;
    d.tranType = kOsKind;
    CaseSave::remove(d);
}

}  // namespace hv
