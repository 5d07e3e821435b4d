/*
 * Turns one typed bank entry into a voucher head with two or three ledger lines, and reads stored
 * entries back for editing, for the day list and for the duplicate cheque test. A fixed table of
 * kinds steers it: the display text finds the kind, and the kind's stored name selects the
 * narration and the posting sides and is also the TransactionType the queries look for. Saving
 * runs in a set order: refusal() checks the input, the accounts are resolved inside a transaction,
 * rows() builds the head and lines from them, and the posting writer stores the result. rows()
 * checks nothing itself, so it relies on the steps before it.
 */
#include "bank/BankEntry.h"

#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv {

// The three flags are cheque, expenses and cashParty, in that order. The stored names are compared
// letter for letter in lineNarration(), rows(), bankDayListWidths() and the cheque query, and
// stored vouchers carry them, so a changed spelling ("Withdrawl" included) would cut existing
// entries off from their kind. The lookups below return pointers into this static table, which
// stay valid until the program ends.
const QVector<BankKind>& bankKinds() {
    static const QVector<BankKind> kinds = {
        {"Cheque Issued", "Chq Issd", true, false, false},
        {"Draft Issued", "DD Issd", true, true, false},
        {"Cheque / Draft / RTGS Received", "Chq Recd", true, false, false},
        {"Deposit Cash Into Bank", "Deposit", false, false, true},
        {"Withdraw Cash From Bank", "Withdrawl", true, false, true},
        {"Bank Expenses", "Bank Exp.", false, false, false},
        {"Online Transfer", "Online Trf", false, true, false},
    };
    return kinds;
}

const BankKind* bankKindByText(const QString& text) {
    for (const BankKind& k : bankKinds())
        if (text == QLatin1String(k.text))
            return &k;
    return nullptr;
}

const BankKind* bankKindByStored(const QString& stored) {
    for (const BankKind& k : bankKinds())
        if (stored == QLatin1String(k.stored))
            return &k;
    return nullptr;
}

QStringList bankStoredKinds() {
    QStringList out;
    for (const BankKind& k : bankKinds())
        out << k.storedQ();
    return out;
}

// The name is taken out by value, so it has to match the table's spelling; otherwise nothing is
// removed and all seven come back.
QStringList bankDefaultDateKinds() {
    QStringList out = bankStoredKinds();
    out.removeAll(QStringLiteral("DD Issd"));
    return out;
}

// ---- posting ----

QString BankPosting::enterAmountText() { return QStringLiteral("Enter Amount First"); }
QString BankPosting::partyNameText() { return QStringLiteral("Fill Up Party Name"); }
QString BankPosting::bankNameText() { return QStringLiteral("Select Bank Name"); }
QString BankPosting::unknownKindText() { return QStringLiteral("Select the kind of entry from the Entry list."); }
QString BankPosting::negativeAmountText() {
    return QStringLiteral("The amount can not be negative: enter it without a minus sign.");
}
QString BankPosting::negativeExpensesText() {
    return QStringLiteral("The expenses can not be negative: enter them without a minus sign.");
}
QString BankPosting::noChargesAccountText() {
    return QStringLiteral("The bank charges account (%1) does not exist: the expenses cannot be posted.")
        .arg(kBankChargesAccountId);
}
QString BankPosting::savedText(const QString& stored) { return stored + QStringLiteral(" Entry Saved"); }

// The order decides which message a form with several gaps gets: a wholly empty one is told about
// the amount first. The kind has to be found before the expenses can be judged, because
// expensesOf() drops what was typed for kinds without them: expenses of -5 under "Cheque Issued"
// count as 0 and pass, under "Online Transfer" they are refused.
std::optional<QString> BankPosting::refusal(const BankEntryInput& e) {
    if (e.amount.isZero())
        return enterAmountText();
    if (e.party.name.isEmpty())
        return partyNameText();
    if (e.bank.name.isEmpty())
        return bankNameText();
    const BankKind* kind = bankKindByText(e.kindText);
    if (!kind)
        return unknownKindText();
    if (e.amount.sign() < 0)
        return negativeAmountText();
    if (!e.amount.isWithinBound())
        return amountBoundText();
    const Amount expenses = expensesOf(*kind, e.expenses);
    if (expenses.sign() < 0)
        return negativeExpensesText();
    // The sum is tested as well as its parts, because the head stores it as the total and two
    // amounts that each fit can exceed the bound together.
    if (!expenses.isWithinBound() || !(e.amount + expenses).isWithinBound())
        return amountBoundText();
    return std::nullopt;
}

// For the two cheque kinds, number 123 with narration "rent" gives "Chq No. 123,rent"; without a
// narration the comma goes too, and without a number the narration stands alone. A deposit leaves
// the number out of this text, though rows() still stores it in its own field.
QString BankPosting::lineNarration(const QString& stored, const QString& chequeNo, const QString& narration) {
    if (stored == QLatin1String("Chq Issd") || stored == QLatin1String("Chq Recd")) {
        if (chequeNo.isEmpty())
            return narration;
        QString text = QStringLiteral("Chq No. ") + chequeNo;
        if (!narration.isEmpty())
            text += QLatin1Char(',') + narration;
        return text;
    }
    if (stored == QLatin1String("Deposit"))
        return narration;
    if (stored == QLatin1String("Withdrawl"))
        return chequeNo + QLatin1Char(' ') + narration;
    return chequeNo + narration;
}

Amount BankPosting::expensesOf(const BankKind& kind, Amount typed) { return kind.expenses ? typed : Amount(); }

// Debits must equal credits. A transfer of 1000 with expenses of 50 debits the party 1000 and the
// charges account 50, and credits the bank 1050. The kinds of the other branch have no expenses
// flag in the table, so their total equals the amount and two lines suffice. A kind newly given
// that flag must also join the first branch, or the head's total would exceed its lines.
PostingRows BankPosting::rows(const BankEntryInput& e, const BankKind& kind, const PostingAccount& bank,
                              const PostingAccount& party, const std::optional<PostingAccount>& charges) {
    const QString stored = kind.storedQ();
    const Amount expenses = expensesOf(kind, e.expenses);
    const Amount total = e.amount + expenses;
    const QString om6 = lineNarration(stored, e.chequeNo, e.narration);

    PostingRows rows;
    VoucherHead& h = rows.head;
    h.voucherId = e.voucherId;
    h.loaded = e.loaded;
    h.transactionType = stored;
    h.vchNo = 0;
    h.entryDate = e.entryDate;
    h.longNarration = e.narration;
    h.totalAmount = total;
    h.chequeNo = e.chequeNo;
    h.chequeDate = e.chequeDateText;
    // The text in the box decides whether there is a cheque date: with an empty box the date value
    // stays unset even if chequeDate holds one. A text that gives no valid date is still kept as
    // text.
    if (!e.chequeDateText.isEmpty() && e.chequeDate.isValid())
        h.chequeDateValue = e.chequeDate;
    h.account = VoucherAccount{bank.id, bank.name};
    h.party = VoucherAccount{party.id, party.name};
    h.basicAmount = e.amount;
    h.penalty = expenses;
    h.userId = e.userId;
    h.userName = e.userName;

    // Each line continues the stored line of its role: the bank's, the party's, the charges'.
    const auto line = [&](const char* role, const PostingAccount& account, bool debit, Amount amount,
                          const QString& otherSide) {
        VoucherLine l;
        l.role = QString::fromLatin1(role);
        l.accountId = account.id;
        l.accountName = account.name;
        l.debit = debit;
        l.amount = amount;
        l.shortNarration = e.narration;
        l.chequeNo = e.chequeNo;
        l.chequeDate = e.chequeDateText;
        l.otherSide = otherSide;
        l.narration = om6;
        rows.lines.append(l);
    };
    if (stored == QLatin1String("Online Trf") || stored == QLatin1String("DD Issd")) {
        // The bank pays the amount and its charges together.
        line("party", party, true, e.amount, bank.name);
        line("bank", bank, false, total, party.name);
        // Without the charges account this line would be left out and the bank's credit would
        // exceed the debits by the expenses. The caller must therefore pass the account whenever
        // expenses are above zero, as save() does.
        if (expenses.sign() > 0 && charges)
            line("charges", *charges, true, expenses, party.name);
    } else {
        // The bank is debited for money coming in, credited for money going out.
        const bool bankDebit = stored == QLatin1String("Chq Recd") || stored == QLatin1String("Deposit");
        // A received cheque of 500 debits the bank 500 and credits the party 500. An issued
        // cheque, a withdrawal and bank expenses do the reverse.
        line("bank", bank, bankDebit, e.amount, party.name);
        line("party", party, !bankDebit, e.amount, bank.name);
    }
    return rows;
}

qint64 BankPosting::save(const BankEntryInput& e) {
    if (const std::optional<QString> refused = refusal(e))
        throw PostingRefused(*refused);
    // The lookup cannot give a null pointer here, because refusal() has already turned away a text
    // outside the table.
    const BankKind& kind = *bankKindByText(e.kindText);
    return VoucherPosting::answeringClearing([&] {
        QSqlDatabase db = companyDb();
        // The accounts are resolved inside the same transaction that writes the rows. A refusal
        // thrown on the way leaves before the commit, so no part of the entry is kept.
        Transaction tx(db);
        const PostingAccount bank = resolvePostingAccount(e.bank, QStringLiteral("Select Bank"));
        const PostingAccount party = resolvePostingAccount(e.party, QStringLiteral("Party Name"));
        std::optional<PostingAccount> charges;
        // The charges account is looked up only when there is something to post to it, so a
        // company without that account can still save entries that carry no expenses.
        if (expensesOf(kind, e.expenses).sign() > 0) {
            charges = postingAccountById(kBankChargesAccountId);
            if (!charges)
                throw PostingRefused(noChargesAccountText());
        }
        const qint64 id = VoucherPosting::post(rows(e, kind, bank, party, charges));
        tx.commit();
        return id;
    });
}

void BankPosting::remove(const VoucherStamp& loaded) { VoucherPosting::remove(loaded); }

// ---- reading back ----

std::optional<BankStored> loadBankEntry(qint64 voucherId) {
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT VoucherID, EntryDate, TransactionType, EditStamp, AccountID, "
                                                  "AccountName, PartyID, PartyName, TotalAmount, BillSundryAmount, "
                                                  "BasicAmount, ChequeNo, ChequeDate, OD1, LongNarration "
                                                  "FROM Voucher WHERE VoucherID = ?"),
                                   {voucherId});
    if (r.isEmpty())
        return std::nullopt;
    const QString stored = r.value(QStringLiteral("TransactionType")).toString();
    // The query selects by key alone and may find a voucher of another type; the kind test keeps
    // such a voucher out of the bank entry window.
    if (!bankKindByStored(stored))
        return std::nullopt;
    BankStored b;
    // The stamp records the type and edit stamp as read. A later replace or delete hands it back,
    // so that an entry changed in between is refused.
    b.stamp = VoucherStamp{voucherId, stored, r.value(QStringLiteral("EditStamp")).toLongLong()};
    b.entryDate = dateFromIso(r.value(QStringLiteral("EntryDate")));
    b.stored = stored;
    b.bankId = r.value(QStringLiteral("AccountID")).toLongLong();
    b.bankName = r.value(QStringLiteral("AccountName")).toString();
    b.partyId = r.value(QStringLiteral("PartyID")).toLongLong();
    b.partyName = r.value(QStringLiteral("PartyName")).toString();
    b.total = Amount::fromStored(r.value(QStringLiteral("TotalAmount")));
    b.expenses = Amount::fromStored(r.value(QStringLiteral("BillSundryAmount")));
    b.amount = Amount::fromStored(r.value(QStringLiteral("BasicAmount")));
    b.chequeNo = r.value(QStringLiteral("ChequeNo")).toString();
    b.chequeDateText = r.value(QStringLiteral("ChequeDate")).toString();
    b.chequeDate = dateFromIso(r.value(QStringLiteral("OD1")));
    // The stored date value has precedence; the text is parsed only when that value is missing or
    // unreadable. The result can still be invalid, so callers have to test it.
    if (!b.chequeDate.isValid() && !b.chequeDateText.isEmpty())
        b.chequeDate = parseDate(b.chequeDateText);
    b.narration = r.value(QStringLiteral("LongNarration")).toString();
    return b;
}

QVector<BankDayRow> bankDayList(qint64 bankId, const QString& stored, const QDate& date) {
    QVector<BankDayRow> out;
    // Voucher (TransactionType, EntryDate) index.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, TransactionType, EditStamp, PartyName, ChequeNo, ChequeDate, "
                                      "BasicAmount, BillSundryAmount, TotalAmount, LongNarration FROM Voucher "
                                      "WHERE TransactionType = ? AND EntryDate = ? AND AccountID = ? "
                                      "ORDER BY EntryDate, VchNo, VoucherID"),
                       {stored, isoDate(date), bankId});
    while (q.next()) {
        BankDayRow r;
        // Values are read by position, so a change to the SELECT list must be carried through to
        // these indexes.
        r.stamp = VoucherStamp{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()};
        r.partyName = q.value(3).toString();
        r.chequeNo = q.value(4).toString();
        r.chequeDate = q.value(5).toString();
        r.amount = Amount::fromStored(q.value(6));
        r.expenses = Amount::fromStored(q.value(7));
        r.total = Amount::fromStored(q.value(8));
        r.remarks = q.value(9).toString();
        out << r;
    }
    return out;
}

// Both expense columns, the sixth and seventh, get a width for online transfers only. The two
// cheque kinds, drafts and withdrawals share the last set, which gives room to the cheque number
// and date.
QVector<int> bankDayListWidths(const QString& kindText) {
    const BankKind* kind = bankKindByText(kindText);
    if (!kind)
        return {};
    const QString stored = kind->storedQ();
    if (stored == QLatin1String("Deposit") || stored == QLatin1String("Bank Exp."))
        return {280, 8000, 0, 0, 2000, 0, 0, 4150};
    if (stored == QLatin1String("Online Trf"))
        return {280, 5000, 0, 0, 2000, 2000, 2000, 3200};
    return {280, 4950, 2500, 2000, 2000, 0, 0, 2800};
}

// Only issued cheques count, so a received cheque with the same number does not match. With
// several matches the lowest key is reported. The search does not leave out an entry being edited,
// so the number of a stored entry finds that entry itself.
std::optional<QString> issuedChequeText(qint64 bankId, const QString& chequeNo) {
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT PartyName, EntryDate FROM Voucher WHERE AccountID = ? "
                                                  "AND ChequeNo = ? COLLATE NOCASE AND TransactionType = 'Chq Issd' "
                                                  "ORDER BY VoucherID LIMIT 1"),
                                   {bankId, chequeNo});
    if (r.isEmpty())
        return std::nullopt;
    return QStringLiteral("Cheque No. ") + chequeNo + QStringLiteral(" has been already punched") + QChar(13) +
           QStringLiteral("Party : ") + r.value(QStringLiteral("PartyName")).toString() + QChar(13) +
           QStringLiteral("Date : ") + formatDate(dateFromIso(r.value(QStringLiteral("EntryDate"))));
}

// The amount goes out as the text the list showed, while the figure and the words both come from
// the total, so these two agree with each other. The commit comes after the last row, which keeps
// a failure midway from leaving part of the print behind.
void writeBankEntryPrinting(const QVector<BankPrintLine>& lines, const QDate& windowDate) {
    PrintingWriter w;
    for (const BankPrintLine& l : lines)
        w.addRow({{QStringLiteral("T15"), l.chequeNo},
                  {QStringLiteral("T16"), l.partyName},
                  {QStringLiteral("t17"), l.amount},
                  {QStringLiteral("T20"), l.remarks},
                  {QStringLiteral("T21"), formatDate(windowDate)},
                  {QStringLiteral("T22"), l.chequeDate},
                  {QStringLiteral("N1"), l.position},
                  {QStringLiteral("N5"), l.total.toDouble()},
                  {QStringLiteral("M1"), l.total.inWords()}});
    w.commit();
}

}  // namespace hv
