/*
 * Reads the ledger lines of one account over a period and gives each line the balance standing
 * after it. LoadAccountBook does this in one pass, while AccountBookReader takes the totals first
 * and then the lines in pages. Both start from cashOpeningBefore, order by date, voucher and
 * rowid, and step through moveBalance, so that order decides every balance shown. The paged path
 * runs from the reader through accountBookRows, which hands it to the typed list, and
 * accountBookRow turns each line into cells.
 */
#include "books/AccountCashBook.h"

#include "books/BookList.h"
#include "books/CashBookSummary.h"
#include "books/KeptAccountSums.h"
#include "books/RunningBalance.h"
#include "masters/AccountStore.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"


namespace hv {

QVector<BookAccount> cashAndBankAccounts() {
    QVector<BookAccount> out;
    for (const PickerAccount& a :
         pickerAccounts(companyDb(), {AccountGroup::CashInHand, AccountGroup::BankAccounts}, PickScope::WithSubGroups))
        out.push_back({a.id, a.name});
    return out;
}

// The given name is trimmed but the stored one is not, so spaces typed around it do not matter.
// When several accounts share the name, the lowest AccountID is taken.
std::optional<BookAccount> findAccountByName(const QString& name) {
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountName = ?"
                                      " ORDER BY AccountID LIMIT 1"),
                       {name.trimmed()});
    if (!q.next())
        return std::nullopt;
    // The id goes through a double, so a key stored as the text "12.0" still reads as 12; whole
    // numbers stay exact up to 2^53.
    return BookAccount{qint64(q.value(0).toDouble()), q.value(1).toString()};
}

AccountBook LoadAccountBook(qint64 accountId, const QDate& from, const QDate& to) {
    AccountBook b;
    b.opening = cashOpeningBefore(accountId, from);
    Amount running = b.opening;
    static const QString sql = QStringLiteral(
        "SELECT VoucherID, EntryDate, TranType, OT5, Amount, DC, OM6 FROM Ledger"
        " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID, rowid");
    // The end bound is the day after To, compared with "<", so a stored date with a time of day on
    // the To date still counts.
    QSqlQuery q = exec(companyDb(), sql, {accountId, isoDate(from), isoDate(to.addDays(1))});
    while (q.next()) {
        AccountBookRow r;
        r.voucherId = qint64(q.value(0).toDouble());
        r.date = dateFromIso(q.value(1));
        r.type = q.value(2).toString();
        r.name = q.value(3).toString();
        r.amount = Amount::fromStored(q.value(4));  // empty counts 0
        r.receipt = isDebit(q.value(5).toString());
        // moveBalance changes running itself and returns the new value. From an opening of 100.00,
        // a receipt of 50.00 gives 150.00 and a payment of 30.00 then gives 120.00.
        r.balance = moveBalance(running, r.receipt, r.amount);
        r.narration = q.value(6).toString();
        b.rows.push_back(r);
    }
    // After the last line running is the closing balance; with no lines it is still the opening.
    b.closing = running;
    return b;
}

namespace {

// The book's lines in its order (that of LoadAccountBook), from the day of the page key on and
// after the key (%1, BookPageKey::after over kAcbOrder), a page's length at a time. The account's
// index (ixLedgerAccountOrder) gives the lines by date; each page sorts only the dates it reaches.
const char* const kAcbPageSql =
    "SELECT VoucherID, EntryDate, TranType, OT5, Amount, DC, OM6, rowid FROM Ledger"
    " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ? AND %1"
    " ORDER BY EntryDate, VoucherID, rowid LIMIT ?";
// The key's cells are those of the page's columns 1, 0 and 7.
const QStringList kAcbOrder{QStringLiteral("EntryDate"), QStringLiteral("VoucherID"), QStringLiteral("rowid")};

}  // namespace

// The totals are ready before any row is read, so the closing can be shown while the list is still
// empty. Rows come only from readMore.
AccountBookReader::AccountBookReader(qint64 accountId, const QDate& from, const QDate& to)
    : m_accountId(accountId), m_to(to) {
    m_opening = cashOpeningBefore(accountId, from);
    // Only readMore moves this balance, one line at a time, so the pages have to be read in order
    // and no line twice.
    m_balance = m_opening;
    m_from = isoDate(from);
    // The column totals from the account's kept day sums (LedgerAccountDays), which take each line
    // to paise as the rows take it (Amount::fromStored). A period holding a line of part of a paisa
    // (which the kept sums leave out) is summed from its lines in one statement instead, over the
    // account's covering index.
    const QVariantList period{accountId, m_from, isoDate(to.addDays(1))};
    if (const std::optional<AccountPeriodSums> kept = keptAccountSums(accountId, m_from, isoDate(to.addDays(1)), false)) {
        m_lineCount = kept->lines;
        m_receipts = kept->debit;
        m_payments = kept->credit;
    } else {
        // The CASE splits the lines as the rows do: exactly "D" is a receipt, and every other
        // side, a null one included, falls to the payments. INDEXED BY makes the statement fail if
        // the index is missing instead of scanning another way.
        SqlRows q(companyDb(),
                  QStringLiteral("SELECT COUNT(*),"
                                 " SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN %1 ELSE 0 END),"
                                 " SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN 0 ELSE %1 END)"
                                 " FROM Ledger INDEXED BY ixLedgerAccountOrder"
                                 " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ?")
                      .arg(storedPaiseCall(QStringLiteral("Amount"))),
                  period);
        q.next();
        m_lineCount = q.integer(0);
        m_receipts = Amount::fromPaise(q.integer(1));
        m_payments = Amount::fromPaise(q.integer(2));
    }
    // A period without lines is at its end at once, and readMore then runs no query.
    m_atEnd = m_lineCount == 0;
}

// Continues after the last row read, from the key and balance kept in the reader, and appends to
// m_rows.
qsizetype AccountBookReader::readMore(qsizetype rows) {
    if (m_atEnd)
        return 0;
    const qsizetype before = m_rows.size();
    // Later pages start on the day of the last row read, not the day after, because that day may
    // have more lines. If the last row was voucher 12, rowid 90, the key condition lets rowid 91
    // of the same voucher through but not 90.
    QVariantList params{m_accountId, m_key.isSet() ? m_key.cell(0).toString() : m_from, isoDate(m_to.addDays(1))};
    const QString after = m_key.after(kAcbOrder, params);
    // The values must follow the order of the question marks: account, dates, the key's values
    // added by after(), then the limit. SQLite takes a limit of -1 as no limit.
    params << (rows < 0 ? qint64(-1) : qint64(rows));
    SqlRows q(companyDb(), QString::fromLatin1(kAcbPageSql).arg(after), params);
    while (q.next()) {
        AccountBookRow r;
        r.voucherId = qint64(q.real(0));
        r.date = dateFromIso(q.text(1));
        r.type = q.text(2);
        r.name = q.text(3);
        r.amount = q.amount(4);  // empty, a text or no amount counts 0
        r.receipt = isDebit(q.text(5));
        r.balance = moveBalance(m_balance, r.receipt, r.amount);
        r.narration = q.text(6);
        m_rows.push_back(r);
        // The key is taken from each row as it is read, so it always matches the last row in
        // m_rows and the balance in m_balance.
        m_key.take(q, {1, 0, 7});
    }
    const qsizetype added = m_rows.size() - before;
    // A short page means the end. With 200 lines in pages of 100, the second page is full, so a
    // third call reading 0 rows is what sets the flag.
    if (rows < 0 || added < rows)
        m_atEnd = true;
    return added;
}

TypedRow accountBookRow(const AccountBookRow& r) {
    TypedRow row;
    // The row gets all 13 cells, though only the first eight can be filled; the hidden ones stay
    // empty.
    row.cells.resize(AccountBookColumnCount);
    row.cells[AbVoucherId] = r.voucherId;
    row.cells[AbDate] = r.date;
    row.cells[AbType] = r.type;
    row.cells[AbName] = r.name;
    // The amount goes to one side only and the other cell stays empty.
    row.cells[r.receipt ? AbReceipt : AbPayment] = r.amount;
    row.cells[AbBalance] = r.balance;
    row.cells[AbNarration] = r.narration;
    return row;
}

std::unique_ptr<TypedRowSource> accountBookRows(std::unique_ptr<AccountBookReader> reader) {
    // The count is read before the reader's ownership passes on, since the pointer must not be
    // used afterwards.
    const qint64 total = reader->lineCount();
    return std::make_unique<BookReaderRows<AccountBookReader, AccountBookRow>>(
        std::move(reader), total, &AccountBookReader::rows, &accountBookRow);
}

QString AccountBookRow::text(int column) const {
    switch (column) {
    case 0:
        return QString::number(voucherId);
    case 1:
        return formatDate(date);
    case 2:
        return type;
    case 3:
        return name;
    case 4:
        return receipt ? amount.format00() : QString();
    case 5:
        return receipt ? QString() : amount.format00();
    case 6:
        return balance.balanceText();
    case 7:
        return narration;
    default:
        return QString();
    }
}

// Sums the rows held, so it agrees with the closing only while rows holds the whole period.
Amount AccountBook::receipts() const {
    Amount sum;
    for (const AccountBookRow& r : rows)
        if (r.receipt)
            sum += r.amount;
    return sum;
}

Amount AccountBook::payments() const {
    Amount sum;
    for (const AccountBookRow& r : rows)
        if (!r.receipt)
            sum += r.amount;
    return sum;
}

// The sign is dropped here and told by accountBookSide instead: -250.00 shows as 250.00 with
// "Cr.".
QString accountBookOpeningText(Amount balance) { return balance.abs().format00(); }

QString accountBookSide(Amount balance) { return balance.sign() > 0 ? QStringLiteral("Dr.") : QStringLiteral("Cr."); }

}  // namespace hv
