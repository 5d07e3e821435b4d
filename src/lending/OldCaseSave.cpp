/*
 * Stores an old case, new or changed, and passes a delete on to the shared case code. A save first
 * turns every text into a number or date, then works out the balance, and only after that opens
 * the transaction in which names are settled, rows are built and everything is written. The
 * balance drives the result: the same figure goes into the Voucher head and both Ledger rows, and
 * with a schedule it is the sum of what the instalments still hold. A refusal is thrown as an
 * exception, so the commit at the end is reached only when every step has succeeded.
 */
#include "lending/OldCaseSave.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "lending/CaseLists.h"
#include "lending/OldCaseSchedule.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSet>
#include <QTime>
#include <cmath>

namespace hv {

namespace {

// The old case book selects on this same text in its query, so changing it here alone would hide
// newly saved cases from that list.
const QString kOsKind = QStringLiteral("Old Case");
// Used both to find the stored instalments on an update and to write the new ones; the two must
// match or no RefID would be recognised.
const QString kOsNewRef = QStringLiteral("New Ref");
const QString kOsNoAgent = QStringLiteral("--Select Agent--");

// A box read as an amount (an empty box is 0); a text that is none is refused naming the box.
double osAmount(const QString& text, const QString& caption) {
    const std::optional<double> v = readAmount(text);
    if (!v)
        throw PostingRefused(amountRefusal(caption, text));
    return *v;
}

// The key of a stored case: the whole number the text holds; 0 when it holds none above 0.
qint64 osKey(const QString& text) {
    const std::optional<double> v = toNumber(text.trimmed());
    // Up to 9e15 a double still holds every whole number exactly, so the cast below loses nothing.
    // A value of 12.7 gives 12, while 0.5 gives 0.
    if (!v || *v < 1 || *v > 9e15)
        return 0;
    return qint64(std::trunc(*v));
}


}  // namespace

QString OldCaseSave::kindText() { return kOsKind; }
QString OldCaseSave::noCustomerText() { return QStringLiteral("Select CustomerName From List"); }
QString OldCaseSave::savedText() { return QStringLiteral("OLD Case has been Saved"); }
QString OldCaseSave::deletedText() { return QStringLiteral("Entry Delete"); }

QString OldCaseSave::deleteQuestion(const QString& caseNo, const QDate& date, const QString& customer) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Are You Sure To Delete Voucher") + crlf + QStringLiteral("Case No. = ") + caseNo +
           QStringLiteral(" Dated: ") + formatDate(date) + crlf + QStringLiteral(" Party Name : ") + customer + crlf +
           QStringLiteral("Deleting this voucher will erase all information about this voucher");
}

double OldCaseSave::total(double finance, double interest, double charges, const QString& chargesType) {
    return caseTotal(finance, interest, charges, chargesType);
}

OldCaseSaved OldCaseSave::save(const OldCaseValues& v) {
    // Only the name is tested here; whether it stands for an account is settled later by
    // resolveAccount().
    if (v.customer.name.isEmpty())
        throw PostingRefused(noCustomerText());

    // ---- every number read before anything is written ----
    const double finance = osAmount(v.finance, QStringLiteral("Finance Amount"));
    const double interest = osAmount(v.interest, QStringLiteral("Interrest Amt"));
    const double count = osAmount(v.installments, QStringLiteral("No. of Inst."));
    const double charges = osAmount(v.fileCharge, QStringLiteral("File Charges"));
    const double emi = osAmount(v.firstEmi, QStringLiteral("Installment Amt"));
    const double days = osAmount(v.days, QStringLiteral("Frequency"));
    const double received = osAmount(v.receipt, QStringLiteral("Receipt Amt"));
    const double tempAmt = osAmount(v.tempAmt, QStringLiteral("Finance Amt"));
    const double rate = osAmount(v.interestRate, QStringLiteral("Interest @"));
    const double period = osAmount(v.period, QStringLiteral("Period"));
    const double tempInt = osAmount(v.tempIntAmt, QStringLiteral("Interest Amt"));
    // amounts and dues run parallel to v.instalments: index i means the same grid row in all
    // three, and the loop that builds the Ref rows relies on it.
    QVector<double> amounts;
    QVector<QDate> dues;
    for (const OldCaseInstalment& row : v.instalments) {
        // Rounded before the spread, so that the instalment stored and the amount spread over are
        // the same figure: 333.3333 counts as 333.33.
        amounts.append(roundToPaise(osAmount(row.amount, QStringLiteral("EMI Amount"))));
        const QDate due = parseDate(row.due);
        if (!due.isValid())
            throw PostingRefused(QStringLiteral("Due Dt.: \"%1\" is not a date.").arg(row.due));
        dues.append(due);
    }

    // The spread of the amount received and the balance are worked out together: the balance
    // posted is what the instalments still hold (T - R without a schedule).
    const QVector<OldCaseSpread> spread = oldCaseSpread(amounts, received);
    double balance = 0;
    if (spread.isEmpty()) {
        // With finance 10000, interest 2000, file charges 500 of type "Adjustment" and 3000
        // received, the balance is 12500 - 3000 = 9500.
        balance = roundToPaise(total(finance, interest, charges, v.chargesType) - received);
    } else {
        // With a schedule the finance, interest and charges boxes do not enter the balance.
        // Remainders of 0, 500 and 1000 give 1500.
        for (const OldCaseSpread& s : spread)
            balance += s.balance;
        // Adding doubles can leave a tiny residue, as 0.1 + 0.2 does; rounding the sum removes it
        // before it is posted.
        balance = roundToPaise(balance);
    }

    QSqlDatabase db = companyDb();
    // Opened only after all texts are read, so a mistyped box is refused before any transaction
    // exists. The checks further down throw inside it, before commit() is reached.
    Transaction tx(db);

    // A new case has key 0 whatever voucherIdText holds.
    const qint64 key = v.update ? osKey(v.voucherIdText) : 0;
    QSet<qint64> storedRefIds;
    if (v.update) {
        // The stored case is checked before anything of it is used. Its RefIDs are collected now,
        // while the old rows are still there, to decide later which grid rows may keep theirs.
        CaseSave::checkLoaded(key, kOsKind, v.loaded);
        QSqlQuery q = exec(db, QStringLiteral("SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = ?"), {key, kOsNewRef});
        while (q.next())
            storedRefIds.insert(q.value(0).toLongLong());
    }

    // ---- every name settled before anything is written ----
    const CaseAccount customer = CaseSave::resolveAccount(v.customer, QStringLiteral("Customer Name"));
    const std::optional<CaseLoanType> loanType = CaseLists::findLoanType(v.loanType);
    if (!loanType)
        throw PostingRefused(QStringLiteral("Loan Type: \"%1\" is not a loan type.").arg(v.loanType));
    // The credit side is posted to the account named by the loan type, so a loan type without an
    // existing account cannot be saved.
    const std::optional<CaseAccount> posting = CaseSave::accountById(qint64(Val(loanType->accountId)));
    if (!posting)
        throw PostingRefused(QStringLiteral("Loan Type: \"%1\" has no posting account; set its account in the "
                                            "loan type first.")
                                 .arg(loanType->name));
    std::optional<CaseAccount> agent;
    // The 0 stands for no picked key: the agent is looked up by name alone. A blank text or the
    // "--Select Agent--" entry leaves agent empty, and the broker columns are then not put into
    // the head.
    if (!v.agent.trimmed().isEmpty() && v.agent != kOsNoAgent)
        agent = CaseSave::resolveAccount(AccountPick{0, v.agent}, QStringLiteral("Agent Name"));

    const QString entryDate = isoDate(v.entryDate);
    const LoginState& ls = login();

    // ---- the Voucher row ----
    PostingRows rows;
    // 0 for a new case; the key it receives is known only from what post() returns.
    rows.voucherId = key;
    rows.loaded = v.loaded;
    rows.replaceRefs = true;
    QVariantMap& h = rows.head;
    h.insert(QStringLiteral("TransactionType"), kOsKind);
    h.insert(QStringLiteral("VchNo"), Val(v.vchNo));
    h.insert(QStringLiteral("PurchaseBillNo"), v.caseNo);
    h.insert(QStringLiteral("EntryDate"), entryDate);
    // The file charges are left out here and stored in their own column: 10000 finance, 2000
    // interest and 500 charges give 12000.
    h.insert(QStringLiteral("TotalAmount"), money(finance + interest));
    h.insert(QStringLiteral("PartyID"), customer.id);
    h.insert(QStringLiteral("PartyName"), customer.name);
    h.insert(QStringLiteral("UserID"), ls.CurrentUserID);
    h.insert(QStringLiteral("UserName"), ls.CurrentUserName);
    h.insert(QStringLiteral("LoanMasterID"), Val(loanType->id));
    h.insert(QStringLiteral("LoanMasterName"), loanType->name);
    h.insert(QStringLiteral("FinanceAmt"), money(finance));
    h.insert(QStringLiteral("InterestAmt"), money(interest));
    h.insert(QStringLiteral("NoOfInstallments"), count);
    // The single instalment box fills both the first and the remaining EMI amount; differing
    // instalments are kept only in the Ref rows.
    h.insert(QStringLiteral("FirstEMIAmt"), money(emi));
    h.insert(QStringLiteral("RestEMIAmt"), money(emi));
    h.insert(QStringLiteral("StartOn"), isoDate(v.startOn));
    h.insert(QStringLiteral("Frequency"), days);
    h.insert(QStringLiteral("FrequencyType"), v.frequencyType);
    h.insert(QStringLiteral("GuarantorName"), v.gName);
    h.insert(QStringLiteral("GuarantorAddress"), v.gAddress);
    h.insert(QStringLiteral("GuarantorPhone"), v.gPhone);
    h.insert(QStringLiteral("Documents"), v.documents);
    h.insert(QStringLiteral("Status"), v.yearsUnit);
    h.insert(QStringLiteral("ON1"), tempAmt);
    h.insert(QStringLiteral("ON2"), rate);
    h.insert(QStringLiteral("ON3"), period);
    h.insert(QStringLiteral("ON4"), tempInt);
    h.insert(QStringLiteral("Charges"), money(charges));
    if (agent) {
        h.insert(QStringLiteral("BrokerID"), agent->id);
        h.insert(QStringLiteral("BrokerName"), agent->name);
    }
    h.insert(QStringLiteral("InvoiceTypeName"), v.chargesType);
    h.insert(QStringLiteral("TagNo"), v.folio);
    h.insert(QStringLiteral("CommittedAmt"), money(received));
    // Already rounded above, and the very figure the Ledger rows carry.
    h.insert(QStringLiteral("NetCommittedAmt"), balance);
    // fields[0] to fields[29] go to OT1 to OT30; the bound must stay equal to the size of the
    // array in OldCaseValues.
    for (int i = 0; i < 30; ++i)
        h.insert(QStringLiteral("OT%1").arg(i + 1), v.fields[size_t(i)]);

    // ---- the two Ledger rows of the balance due ----
    const QString caseText = QStringLiteral("Case No. ") + v.caseNo;
    // The customer is debited and the loan type's account credited with the same balance, so the
    // pair cancels out: 9500 D against 9500 C. Changing the amount in one row only would unbalance
    // the books.
    rows.ledger.append(QVariantMap{{QStringLiteral("EntryDate"), entryDate},
                                   {QStringLiteral("TranType"), kOsKind},
                                   {QStringLiteral("AccountID"), customer.id},
                                   {QStringLiteral("AccountName"), customer.name},
                                   {QStringLiteral("Amount"), balance},
                                   {QStringLiteral("DC"), QStringLiteral("D")},
                                   {QStringLiteral("OM6"), caseText},
                                   {QStringLiteral("OT5"), QStringLiteral("OLD CASE")}});
    rows.ledger.append(QVariantMap{{QStringLiteral("EntryDate"), entryDate},
                                   {QStringLiteral("TranType"), kOsKind},
                                   {QStringLiteral("AccountID"), posting->id},
                                   {QStringLiteral("AccountName"), posting->name},
                                   {QStringLiteral("Amount"), balance},
                                   {QStringLiteral("DC"), QStringLiteral("C")},
                                   {QStringLiteral("OM6"), caseText + QStringLiteral("; Name : ") + customer.name},
                                   {QStringLiteral("OT5"), customer.name}});

    // ---- one "New Ref" row per instalment ----
    // A row keeps its RefID only on an update and only when it is one of this case's stored
    // instalments (once): the receipts set off against it find it again. Every other row takes
    // the next new RefID, so a new case never reuses another case's instalment keys.
    OldCaseSaved saved;
    saved.balance = balance;
    // Asked for once and then counted up locally, since the rows that use the new numbers are not
    // written until post().
    qint64 nextRefId = CaseLists::nextRefId();
    QSet<qint64> kept;
    for (qsizetype i = 0; i < v.instalments.size(); ++i) {
        const OldCaseInstalment& row = v.instalments.at(i);
        qint64 refId = osKey(row.refId);
        // With stored RefIDs 41 and 42, a next new one of 90 and grid rows holding 41, 41 and
        // nothing, the result is 41, 90 and 91: the repeated 41 is already kept and the empty text
        // reads as 0.
        if (!v.update || refId == 0 || !storedRefIds.contains(refId) || kept.contains(refId))
            refId = nextRefId++;
        kept.insert(refId);
        saved.refIds.append(refId);
        // ON1 holds the full instalment, ON2 the part covered by the amount received, and
        // RefAmount and ON3 what is still due. An instalment of 1000 with 400 received stores
        // 1000, 400 and 600. The spread must have an entry for each grid row, in the same order.
        QVariantMap r{{QStringLiteral("RefID"), refId},
                      {QStringLiteral("RefNo"), Val(row.no)},
                      {QStringLiteral("VchNo"), Val(v.vchNo)},
                      {QStringLiteral("TransactionType"), kOsKind},
                      {QStringLiteral("AccountID"), customer.id},
                      {QStringLiteral("AccountName"), customer.name},
                      {QStringLiteral("Method"), kOsNewRef},
                      {QStringLiteral("RefAmount"), spread.at(i).balance},
                      {QStringLiteral("DC"), QStringLiteral("D")},
                      {QStringLiteral("DueDate"), isoDate(dues.at(i))},
                      {QStringLiteral("OT4"), row.chqNo},
                      {QStringLiteral("OT1"), v.caseNo},
                      {QStringLiteral("EntryDate"), entryDate},
                      {QStringLiteral("ON1"), amounts.at(i)},
                      {QStringLiteral("ON2"), money(spread.at(i).adjusted)},
                      {QStringLiteral("ON3"), spread.at(i).balance}};
        // Inserted last, so a group column with the name of a column set above would replace its
        // value.
        for (auto it = customer.groupColumns.cbegin(); it != customer.groupColumns.cend(); ++it)
            r.insert(it.key(), it.value());
        rows.refs.append(r);
    }

    // The highest number handed out is reported: 91 in the case of 90 and 91 above. If every row
    // kept its RefID, this is one below the number first obtained.
    CaseLists::keepRefIdsIssued(nextRefId - 1);
    // Only an update has earlier rows to clear. Rows of this voucher with another ON5, or with
    // NULL there, stay.
    if (v.update)
        exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 0"), {key});
    // Writes the head, Ledger and Ref rows gathered above; the audit row needs the key it returns.
    saved.voucherId = VoucherPosting::post(rows);

    // ---- the audit row ----
    const QString description = customer.name + QStringLiteral(",") + QStringLiteral(" Finance Amt = ") +
                                plainNumber(finance) + QStringLiteral(", Interest =") + plainNumber(interest) +
                                QStringLiteral(" No. Of Installment=") + plainNumber(count) +
                                QStringLiteral(", First EMI=") + plainNumber(emi);
    // Written in the same transaction as the case, so a failure here also undoes the case and no
    // change stays without its audit row.
    insertRow(db, QStringLiteral("TimeLine"),
              {{QStringLiteral("VoucherID"), saved.voucherId},
               {QStringLiteral("EntryDate"), entryDate},
               {QStringLiteral("EntryTime"), formatTime12(QTime::currentTime())},
               {QStringLiteral("UserID"), QString::number(ls.CurrentUserID)},
               {QStringLiteral("UserName"), ls.CurrentUserName},
               {QStringLiteral("LoginNo"), ls.CurrentLoginNo},
               {QStringLiteral("TransactionType"), kOsKind},
               {QStringLiteral("ActionTaken"), v.update ? QStringLiteral("Modify") : QStringLiteral("New")},
               {QStringLiteral("Description"), description},
               {QStringLiteral("TotalAmount"), format00(finance)},
               {QStringLiteral("OT1"), GetPCName()},
               {QStringLiteral("OT2"), v.vchNo}});
    // Nothing above is final before this point, and the keys in saved are handed back only after
    // it.
    tx.commit();
    return saved;
}

void OldCaseSave::remove(const CaseDeleteValues& v) {
    // The copy lets the type be set here whatever the caller filled in, so the shared delete is
    // always asked for an old case.
    CaseDeleteValues d = v;
    d.tranType = kOsKind;
    CaseSave::remove(d);
}

}  // namespace hv
