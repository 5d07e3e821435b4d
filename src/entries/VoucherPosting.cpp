#include "entries/VoucherPosting.h"

#include "app/DataEvents.h"
#include "data/Schema.h"
#include "masters/AccountStore.h"
#include "masters/Balances.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QHash>
#include <QVariantMap>

#include <algorithm>
#include <functional>

namespace hv {

QString VoucherPosting::unbalancedText() {
    return QStringLiteral("Debit & Credit Total Should be Equal");
}
QString VoucherPosting::accountChangedText(const QString& name) {
    return QStringLiteral("The account \"%1\" is not the account it was picked as: it was renamed, or another "
                          "company is open. Choose the account again.")
        .arg(name);
}
QString VoucherPosting::emptyText() {
    return QStringLiteral("No Entry To Save");
}
QString VoucherPosting::noAmountText() {
    return QStringLiteral("The entry has no amount: a voucher needs a debit and a credit of more than 0.00. "
                          "Nothing was saved.");
}
QString VoucherPosting::notSavedTitle() {
    return QStringLiteral("Entry Not Saved");
}
QString VoucherPosting::staleText() {
    return QStringLiteral("This entry is no longer stored as it was opened: it was changed or deleted in another "
                          "window, or another company is open. Nothing was saved. Open it again.");
}

QString VoucherPosting::setOffsText() {
    return QStringLiteral("Receipts are set off against the dues of this entry. Delete those receipts first; "
                          "nothing was changed.");
}

namespace {
// A bank line as a clearing question names it: "HDFC Bank, cheque 200003, 3000.00 withdrawn"; a
// line without a cheque number by its own narration: "HDFC Bank, "Chq 200003", 3000.00 withdrawn".
QString vpLineText(const ClearedLine& l) {
    QString out = l.bank;
    const QString cheque = lineChequeOf(l.cheque, l.remarks.trimmed(), QString()).named();
    if (!cheque.isEmpty())
        out += QStringLiteral(", ") + cheque;
    return out + QStringLiteral(", ") + l.amount.format00() +
           (l.withdrawal ? QStringLiteral(" withdrawn") : QStringLiteral(" deposited"));
}
QString vpClearedText(const ClearedLineChange& c) {
    return QStringLiteral("The bank cleared this line on %1 (Bank Reconciliation):\r%2\rThis save makes it:\r%3, dated %4")
        .arg(formatDate(c.cleared), vpLineText(c.was), vpLineText(c.now), formatDate(c.newDate));
}
}  // namespace

QString VoucherPosting::clearingChangedText(const ClearedLineChange& c) {
    if (c.otherCheque)
        return vpClearedText(c) +
               QStringLiteral("\r\rThat is another cheque than the one the bank cleared. Keep the clearing date %1 on "
                              "it only if the bank cleared this one.\rNo: it waits for clearance. The other lines of "
                              "the entry keep their own dates.")
                   .arg(formatDate(c.cleared));
    return vpClearedText(c) + QStringLiteral("\r\rKeep the clearing date %1 on this line?\rNo: this line waits for "
                                             "clearance again. The other lines of the entry keep their own dates.")
                                  .arg(formatDate(c.cleared));
}
QString VoucherPosting::clearingDatedLaterText(const ClearedLineChange& c) {
    return vpClearedText(c) +
           QStringLiteral("\r\rThe line is now dated after its clearing date %1, which can not stay: save it waiting "
                          "for clearance again?\rYes: saved without the date; give its date again in Bank "
                          "Reconciliation.\rNo: nothing is saved.")
               .arg(formatDate(c.cleared));
}
QString VoucherPosting::clearingRemovedText(const ClearedLineChange& c) {
    return QStringLiteral("The bank cleared this line on %1 (Bank Reconciliation):\r%2\rThis save takes it out of the "
                          "entry, and its clearing date with it. The other lines of the entry keep their own dates.")
        .arg(formatDate(c.cleared), vpLineText(c.was));
}
QString VoucherPosting::clearingNotSavedText() {
    return QStringLiteral("Nothing was saved: the entry is as it was before, and the bank's clearing dates with it.");
}
QString VoucherPosting::clearingTitle() {
    return QStringLiteral("Clearing Date");
}

ClearingQuestion::ClearingQuestion(QVector<ClearedLineChange> changes)
    : PostingRefused(QStringLiteral("This save changes lines the bank has cleared, and their clearing dates could not "
                                    "be asked about here. Nothing was saved.")),
      m_changes(std::move(changes)) {}

namespace {
// The answers of the run of answeringClearing under way on this thread.
thread_local QHash<QString, bool>* vpGivenAnswers = nullptr;

QString vpChangeKey(const ClearedLineChange& c) {
    QStringList key{QString::number(c.voucherId), isoDate(c.cleared), isoDate(c.newDate), QString::number(c.otherCheque)};
    for (const ClearedLine& l : {c.was, c.now})
        key << l.bank << l.cheque << l.remarks << QString::number(l.withdrawal) << QString::number(l.amount.paise());
    return key.join(QChar(0x1f));
}
}  // namespace

VoucherPosting::ClearingAnswers::ClearingAnswers() {
    if (!vpGivenAnswers) {
        vpGivenAnswers = &m_given;
        m_owned = true;
    }
}
VoucherPosting::ClearingAnswers::~ClearingAnswers() {
    if (m_owned)
        vpGivenAnswers = nullptr;
}
bool VoucherPosting::ClearingAnswers::insideTransaction() { return Transaction::openSerial(companyDb()) != 0; }

void VoucherPosting::ClearingAnswers::ask(const QVector<ClearedLineChange>& changes) {
    for (const ClearedLineChange& c : changes) {
        const QString key = vpChangeKey(c);
        if (m_given.contains(key))
            continue;
        if (c.datedLater) {
            if (Msg::box(clearingDatedLaterText(c), MsgButtons::YesNoDefaultNo, MsgIcon::Question, clearingTitle()) !=
                MsgResult::Yes)
                throw PostingRefused(clearingNotSavedText());
            m_given.insert(key, true);
        } else {
            const MsgResult keep =
                Msg::box(clearingChangedText(c), c.otherCheque ? MsgButtons::YesNoDefaultNo : MsgButtons::YesNo,
                         MsgIcon::Question, clearingTitle());
            m_given.insert(key, keep == MsgResult::Yes);
        }
    }
}

std::optional<bool> VoucherPosting::ClearingAnswers::answerTo(const ClearedLineChange& c) {
    if (!vpGivenAnswers)
        return std::nullopt;
    const auto it = vpGivenAnswers->constFind(vpChangeKey(c));
    return it == vpGivenAnswers->constEnd() ? std::nullopt : std::optional<bool>(*it);
}

namespace {
const char* const kEditStampMark = "Voucher.EditStamp";
// The rows of one table of a voucher (its Ledger lines, its Ref rows): many of one shape (a
// month's draw dues, a line per member) are gathered and written in one statement, the table
// keeping its sums by its triggers. Written a row at a time, each statement would keep its own
// undo copy of every page it touches, a few thousand times over.
void vpInsertRows(const QSqlDatabase& db, const QString& table, const QVector<QVariantMap>& rows) {
    constexpr int kVpGatheredRows = 64;
    bool oneShape = rows.size() >= kVpGatheredRows;
    // The same columns in every row (compared in place, without a list of them for each row).
    for (int i = 1; oneShape && i < rows.size(); ++i) {
        oneShape = rows[i].size() == rows[0].size();
        for (auto a = rows[i].keyBegin(), b = rows[0].keyBegin(); oneShape && a != rows[i].keyEnd(); ++a, ++b)
            oneShape = *a == *b;
    }
    if (!oneShape) {
        for (const QVariantMap& row : rows)
            insertRow(db, table, row);
        return;
    }
    GatheredRows gathered(db, table, rows[0].keys());
    for (const QVariantMap& row : rows)
        gathered.add(row.values());
    gathered.writeInto();
}

}  // namespace

void VoucherPosting::checkBalanced(const QVector<VoucherLine>& lines) {
    if (lines.isEmpty())
        throw PostingRefused(emptyText());
    Amount debit;
    Amount credit;
    for (const VoucherLine& line : lines) {
        if (!line.amount.isWithinBound())
            throw PostingRefused(amountBoundText());
        (line.debit ? debit : credit) += line.amount;
    }
    if (debit != credit)
        throw PostingRefused(unbalancedText());
}

qint64 VoucherPosting::nextVoucherId() {
    return peekIssuedKey(companyDb(), QString::fromLatin1(kVoucherKeyMark), QStringLiteral("Voucher"),
                         QStringLiteral("VoucherID"));
}

VoucherStamp VoucherPosting::stampOf(qint64 voucherId) {
    const std::optional<StoredVoucherHead> head = voucherHeadByKey(voucherId);
    return head ? head->stamp() : VoucherStamp{};
}

void VoucherPosting::checkLoaded(const VoucherStamp& loaded) {
    const VoucherStamp stored = loaded.voucherId > 0 ? stampOf(loaded.voucherId) : VoucherStamp{};
    if (stored.voucherId == 0 || stored.stamp != loaded.stamp ||
        stored.kind.compare(loaded.kind, Qt::CaseInsensitive) != 0)
        throw PostingRefused(staleText());
}

QSet<qint64> VoucherPosting::accountsOf(qint64 voucherId) {
    QSet<qint64> ids;
    QSqlQuery q =
        exec(companyDb(), QStringLiteral("SELECT DISTINCT AccountID FROM Ledger WHERE VoucherID = ?"), {voucherId});
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

void VoucherPosting::deleteRows(qint64 voucherId, bool refs) {
    QSqlDatabase db = companyDb();
    exec(db, QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {voucherId});
    exec(db, QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (refs)
        exec(db, QStringLiteral("DELETE FROM Ref WHERE VoucherID = ?"), {voucherId});
}

QSet<qint64> VoucherPosting::duesOf(qint64 voucherId) {
    QSet<qint64> out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = 'New Ref'"),
                       {voucherId});
    while (q.next())
        out.insert(q.value(0).toLongLong());
    return out;
}

void VoucherPosting::checkSetOffsKept(qint64 voucherId, const QSet<qint64>& dues) {
    // A draw receipt's shares are set off by draw number and carry it; every other set-off names
    // its due by the due's key.
    for (qint64 refId : dues) {
        const QVariant orphan = scalar(
            companyDb(),
            QStringLiteral("SELECT 1 FROM Ref a WHERE a.RefID = ? AND a.Method = 'Adjustment' AND a.VoucherID <> ? "
                           "AND a.DrawNo IS NULL AND NOT EXISTS (SELECT 1 FROM Ref n WHERE n.RefID = a.RefID "
                           "AND n.Method = 'New Ref') LIMIT 1"),
            {refId, voucherId});
        if (!orphan.isNull())
            throw PostingRefused(setOffsText());
    }
}

// A stored line of the voucher a replace acts on: its row and key, its role, what a clearing
// question names of it, whether it is a bank's line (of Bank Accounts or a group below it), its
// clearing date, and the columns the writer writes as they are stored.
struct VoucherPosting::StoredLine {
    qint64 row = 0;
    qint64 key = 0;
    QString role;
    qint64 account = 0;
    QString accountName;
    bool withdrawal = false;
    qint64 paise = 0;
    LineCheque cheque;
    QDate date;
    QDate cleared;
    bool bank = false;
    QVariantMap written;
};

namespace {
// The columns of a Ledger line the writer writes (but VoucherID): a line continued is written in
// place, each of these set to what the save gives (NULL where it gives nothing).
const QStringList& vpWrittenColumns() {
    static const QStringList columns{
        QStringLiteral("TranType"),        QStringLiteral("EntryDate"),         QStringLiteral("AccountID"),
        QStringLiteral("AccountName"),     QStringLiteral("Amount"),            QStringLiteral("DC"),
        QStringLiteral("Amount1"),         QStringLiteral("ShortNarration"),    QStringLiteral("OM6"),
        QStringLiteral("OT5"),             QStringLiteral("OM2"),               QStringLiteral("OT1"),
        QStringLiteral("OT2"),             QStringLiteral("OT3"),               QStringLiteral("OT4"),
        QStringLiteral("ON5"),             QStringLiteral("ON2"),               QStringLiteral("SubType"),
        QStringLiteral("OD1"),             QStringLiteral("UserID"),            QStringLiteral("UserName"),
        QStringLiteral("AccountsGroupID"), QStringLiteral("AccountsGroupName"), QStringLiteral("UnderGroupID"),
        QStringLiteral("UnderGroupName"),  QStringLiteral("LineRole")};
    return columns;
}

bool vpIsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
// Whether a stored value is the one a save writes: both missing, numbers of one value, or the same
// text (letter case counting).
bool vpSameValue(const QVariant& stored, const QVariant& given) {
    const bool noStored = !stored.isValid() || stored.isNull(), noGiven = !given.isValid() || given.isNull();
    if (noStored || noGiven)
        return noStored == noGiven;
    if (vpIsNumber(stored) && vpIsNumber(given))
        return stored.toDouble() == given.toDouble();
    return stored.toString() == given.toString();
}

// The cheque a line of the save names: of its own cheque box, else of its own narration read apart
// from the voucher's long narration.
LineCheque vpChequeOf(const VoucherLine& l, const QString& longNarration) {
    return lineChequeOf(l.chequeNo.value_or(QString()), l.narration.value_or(QString()), longNarration);
}

// What a line deleted and typed again is known by within its save: its account, side, amount and
// cheque number (LineCheque::key, empty for none).
QString vpAlike(qint64 account, bool withdrawal, qint64 paise, const QString& cheque) {
    return QStringList{QString::number(account), withdrawal ? QStringLiteral("C") : QStringLiteral("D"),
                       QString::number(paise), cheque}
        .join(QChar(0x1f));
}

// A clearing question's line of a stored line or of a line of the save.
ClearedLine vpNamed(const QString& bank, const LineCheque& cheque, bool withdrawal, qint64 paise) {
    return ClearedLine{bank, cheque.number, cheque.own, withdrawal, Amount::fromPaise(paise)};
}
}  // namespace

QVector<VoucherPosting::StoredLine> VoucherPosting::storedLines(qint64 voucherId) {
    QVector<StoredLine> out;
    QVariantList params;
    const QString banks = groupsBelowSql({AccountGroup::BankAccounts}, params);
    params << voucherId;
    QStringList columns;
    for (const QString& c : vpWrittenColumns())
        columns << QStringLiteral("L.") + ident(c);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT L.rowid, L.LineKey, L.OD2, V.LongNarration, L.AccountID IN (SELECT AccountID "
                                      "FROM Account WHERE AccountsGroupID IN (%1)), %2 FROM Ledger L LEFT JOIN Voucher V ON "
                                      "V.VoucherID = L.VoucherID WHERE L.VoucherID = ? ORDER BY L.rowid")
                           .arg(banks, columns.join(QStringLiteral(", "))),
                       params);
    constexpr int kFirst = 5;
    while (q.next()) {
        StoredLine l;
        l.row = q.value(0).toLongLong();
        l.key = q.value(1).toLongLong();
        l.cleared = dateFromIso(q.value(2));
        l.bank = q.value(4).toBool();
        for (int i = 0; i < vpWrittenColumns().size(); ++i)
            l.written.insert(vpWrittenColumns().at(i), q.value(kFirst + i));
        const auto w = [&l](const char* c) { return l.written.value(QString::fromLatin1(c)); };
        l.role = w("LineRole").toString();
        l.account = w("AccountID").toLongLong();
        l.accountName = w("AccountName").toString();
        l.withdrawal = w("DC").toString() == QLatin1String("C");
        l.paise = Amount::fromStored(w("Amount")).paise();
        l.cheque = lineChequeOf(w("OT1").toString(), w("OM6").toString(), q.value(3).toString());
        l.date = dateFromIso(w("EntryDate"));
        out << l;
    }
    return out;
}

QVector<int> VoucherPosting::continuedLines(const QVector<StoredLine>& stored, const QVector<VoucherLine>& lines,
                                            const QString& longNarration) {
    QVector<int> out(lines.size(), -1);
    QVector<bool> taken(stored.size(), false);
    const auto take = [&](int i, int s) {
        out[i] = s;
        taken[s] = true;
    };
    // Its own key: a voucher window hands back each row's.
    QHash<qint64, int> byKey;
    for (int s = 0; s < stored.size(); ++s)
        if (stored.at(s).key != 0)
            byKey.insert(stored.at(s).key, s);
    for (int i = 0; i < lines.size(); ++i)
        if (const qint64 key = lines.at(i).lineKey; key != 0)
            if (const auto it = byKey.constFind(key); it != byKey.constEnd() && !taken.at(*it))
                take(i, *it);
    // Its role, in the order the lines come.
    for (int i = 0; i < lines.size(); ++i) {
        if (out.at(i) >= 0 || lines.at(i).role.isEmpty())
            continue;
        for (int s = 0; s < stored.size(); ++s)
            if (!taken.at(s) && stored.at(s).role == lines.at(i).role) {
                take(i, s);
                break;
            }
    }
    // A line of a role, written before the lines kept their roles: the stored line without one of
    // its account and side, of its amount first.
    for (const bool sameAmount : {true, false})
        for (int i = 0; i < lines.size(); ++i) {
            const VoucherLine& l = lines.at(i);
            if (out.at(i) >= 0 || l.role.isEmpty())
                continue;
            for (int s = 0; s < stored.size(); ++s) {
                const StoredLine& o = stored.at(s);
                if (!taken.at(s) && o.role.isEmpty() && o.account == l.accountId && o.withdrawal == !l.debit &&
                    (!sameAmount || o.paise == l.amount.paise())) {
                    take(i, s);
                    break;
                }
            }
        }
    // A line that names no stored line (no key, no role: a row deleted in the window and typed
    // again) is the stored line the save takes out of the same account, side, amount and cheque
    // number (none on both is the same), where no other line the save takes out and no other new
    // line of the save shares those four; where more do, none of them is taken for another.
    QHash<QString, QVector<int>> removedAlike, newAlike;  // the stored lines taken out, the new lines
    for (int s = 0; s < stored.size(); ++s)
        if (!taken.at(s)) {
            const StoredLine& o = stored.at(s);
            removedAlike[vpAlike(o.account, o.withdrawal, o.paise, o.cheque.key)] << s;
        }
    for (int i = 0; i < lines.size(); ++i)
        if (const VoucherLine& l = lines.at(i); out.at(i) < 0)
            newAlike[vpAlike(l.accountId, !l.debit, l.amount.paise(), vpChequeOf(l, longNarration).key)] << i;
    for (auto it = newAlike.cbegin(); it != newAlike.cend(); ++it) {
        const QVector<int> removed = removedAlike.value(it.key());
        const VoucherLine& l = lines.at(it->first());
        if (it->size() == 1 && removed.size() == 1 && l.lineKey == 0 && l.role.isEmpty())
            take(it->first(), removed.first());
    }
    return out;
}

QVector<bool> VoucherPosting::clearingDropped(qint64 voucherId, const PostingRows& rows, const QVector<StoredLine>& stored,
                                              const QVector<int>& continued, QVector<ClearedLineChange>* removed) {
    QVector<bool> out(rows.lines.size(), false);
    QVector<int> lineOf(stored.size(), -1);
    for (int i = 0; i < continued.size(); ++i)
        if (continued.at(i) >= 0)
            lineOf[continued.at(i)] = i;
    // The accounts of the save that are banks, read only when a cleared line is continued.
    std::optional<QSet<qint64>> banks;
    const auto isBank = [&](qint64 accountId) {
        if (!banks) {
            banks.emplace();
            QVariantList params;
            QStringList marks;
            for (const VoucherLine& l : rows.lines) {
                params << l.accountId;
                marks << QStringLiteral("?");
            }
            const QString groups = groupsBelowSql({AccountGroup::BankAccounts}, params);
            QSqlQuery q = exec(companyDb(),
                               QStringLiteral("SELECT AccountID FROM Account WHERE AccountID IN (%1) AND AccountsGroupID IN (%2)")
                                   .arg(marks.join(QLatin1Char(',')), groups),
                               params);
            while (q.next())
                banks->insert(q.value(0).toLongLong());
        }
        return banks->contains(accountId);
    };
    const QString longNarration = rows.head.longNarration.value_or(QString());
    QVector<ClearedLineChange> unanswered;
    for (int s = 0; s < stored.size(); ++s) {
        const StoredLine& o = stored.at(s);
        if (!o.bank || !o.cleared.isValid())
            continue;
        const ClearedLine was = vpNamed(o.accountName, o.cheque, o.withdrawal, o.paise);
        const int i = lineOf.at(s);
        // A cleared line the save takes out, or makes a line of no bank, takes its date along.
        if (i < 0 || !isBank(rows.lines.at(i).accountId)) {
            if (removed)
                *removed << ClearedLineChange{voucherId, was, was, o.cleared, o.date, false, false};
            if (i >= 0)
                out[i] = true;
            continue;
        }
        const VoucherLine& l = rows.lines.at(i);
        const LineCheque cheque = vpChequeOf(l, longNarration);
        const QDate date = l.lineDate.value_or(rows.head.entryDate);
        const bool otherBank = l.accountId != o.account;
        // A number given where none was, or taken away, is no other cheque.
        const bool otherCheque = !o.cheque.key.isEmpty() && !cheque.key.isEmpty() && o.cheque.key != cheque.key;
        const bool changed = otherBank || otherCheque || o.withdrawal == l.debit || o.paise != l.amount.paise();
        const bool datedLater = date > o.cleared;
        if (!changed && !datedLater)
            continue;
        const ClearedLineChange c{voucherId, was, vpNamed(l.accountName, cheque, !l.debit, l.amount.paise()), o.cleared,
                                  date, datedLater, otherBank || otherCheque};
        bool keep = false;
        switch (rows.clearingChange) {
        case ClearingChange::Keep:
            keep = !datedLater;
            break;
        case ClearingChange::Drop:
            break;
        case ClearingChange::Ask:
            if (const std::optional<bool> answer = ClearingAnswers::answerTo(c))
                keep = *answer && !datedLater;
            else
                unanswered << c;
            break;
        }
        out[i] = !keep;
    }
    if (!unanswered.isEmpty())
        throw ClearingQuestion(unanswered);
    return out;
}

void VoucherPosting::refreshBalances(const QSet<qint64>& accounts) {
    QList<qint64> ids(accounts.begin(), accounts.end());
    std::sort(ids.begin(), ids.end());
    RefreshMasterBalances(ids);
}

qint64 VoucherPosting::save(const VoucherHead& given, const QVector<VoucherLine>& lines) {
    // A voucher the user enters moves an amount from one side to the other: lines of 0.00 alone
    // would store a voucher of nothing under a number of its own.
    if (!lines.isEmpty()) {
        checkBalanced(lines);  // an unbalanced voucher is refused as such first
        Amount debit;
        Amount credit;
        for (const VoucherLine& line : lines)
            (line.debit ? debit : credit) += line.amount;
        if (debit.sign() <= 0 || credit.sign() <= 0)
            throw PostingRefused(noAmountText());
    }
    PostingRows rows;
    rows.head = given;
    // empty text when none was typed, never a missing value
    const QString narration = given.longNarration.value_or(QString());
    rows.head.longNarration = narration.isNull() ? QStringLiteral("") : narration;
    if (!rows.head.userId)
        rows.head.userId = 0;
    rows.lines = journalLines(rows.head, lines);
    return post(rows);
}

namespace {

// A column set only when its value is: an amount bound as its rupee value.
template <typename T>
void vpPut(QVariantMap& m, const char* column, const std::optional<T>& value) {
    if (value)
        m.insert(QString::fromLatin1(column), QVariant::fromValue(*value));
}
void vpPut(QVariantMap& m, const char* column, const std::optional<Amount>& value) {
    if (value)
        m.insert(QString::fromLatin1(column), value->toDouble());
}

// The columns of the head as stored; the optional ones only when set.
QVariantMap vpHeadColumns(const VoucherHead& h) {
    QVariantMap m{{QStringLiteral("TransactionType"), h.transactionType},
                  {QStringLiteral("VchNo"), h.vchNo},
                  {QStringLiteral("EntryDate"), isoDate(h.entryDate)}};
    const auto putAccount = [&m](const char* id, const char* name, const std::optional<VoucherAccount>& a) {
        if (!a)
            return;
        m.insert(QString::fromLatin1(id), a->id);
        m.insert(QString::fromLatin1(name), a->name);
    };
    if (!h.subType.isEmpty())
        m.insert(QStringLiteral("SubType"), h.subType);
    vpPut(m, "LongNarration", h.longNarration);
    if (h.userId) {
        m.insert(QStringLiteral("UserID"), *h.userId);
        m.insert(QStringLiteral("UserName"), h.userName);
    }
    putAccount("AccountID", "AccountName", h.account);
    putAccount("PartyID", "PartyName", h.party);
    putAccount("BrokerID", "BrokerName", h.broker);
    vpPut(m, "PurchaseBillNo", h.billNo);
    vpPut(m, "TotalAmount", h.totalAmount);
    vpPut(m, "BasicAmount", h.basicAmount);
    vpPut(m, "BillSundryAmount", h.penalty);
    vpPut(m, "ChequeNo", h.chequeNo);
    vpPut(m, "ChequeDate", h.chequeDate);
    if (h.chequeDateValue)
        m.insert(QStringLiteral("OD1"), isoDate(*h.chequeDateValue));
    vpPut(m, "BankName", h.bankName);
    vpPut(m, "TagNo", h.tagNo);
    vpPut(m, "TagID", h.tagId);
    vpPut(m, "CommittedAmt", h.received);
    vpPut(m, "NetCommittedAmt", h.balanceDue);
    vpPut(m, "ON1", h.drawNo);
    vpPut(m, "ON2", h.membershipId);
    vpPut(m, "ON5", h.drawAmount);
    vpPut(m, "OT1", h.drawName);
    if (const std::optional<VoucherCaseTerms>& t = h.caseTerms) {
        m.insert(QStringLiteral("LoanMasterID"), t->loanType.id);
        m.insert(QStringLiteral("LoanMasterName"), t->loanType.name);
        m.insert(QStringLiteral("FinanceAmt"), t->finance.toDouble());
        m.insert(QStringLiteral("InterestAmt"), t->interest.toDouble());
        m.insert(QStringLiteral("NoOfInstallments"), t->installments);
        m.insert(QStringLiteral("FirstEMIAmt"), t->firstEmi.toDouble());
        m.insert(QStringLiteral("RestEMIAmt"), t->restEmi.toDouble());
        m.insert(QStringLiteral("StartOn"), isoDate(t->startOn));
        m.insert(QStringLiteral("Frequency"), t->frequency);
        m.insert(QStringLiteral("FrequencyType"), t->frequencyType);
        m.insert(QStringLiteral("GuarantorName"), t->guarantorName);
        m.insert(QStringLiteral("GuarantorAddress"), t->guarantorAddress);
        m.insert(QStringLiteral("GuarantorPhone"), t->guarantorPhone);
        m.insert(QStringLiteral("Documents"), t->documents);
        m.insert(QStringLiteral("Status"), t->periodUnit);
        m.insert(QStringLiteral("Charges"), t->charges.toDouble());
        m.insert(QStringLiteral("InvoiceTypeName"), t->chargesType);
        m.insert(QStringLiteral("ON1"), t->worksheetAmount);
        m.insert(QStringLiteral("ON2"), t->worksheetRate);
        m.insert(QStringLiteral("ON3"), t->worksheetPeriod);
        m.insert(QStringLiteral("ON4"), t->worksheetInterest);
        for (size_t i = 0; i < t->schemeFields.size(); ++i)
            m.insert(QStringLiteral("OT%1").arg(i + 1), t->schemeFields[i]);
        vpPut(m, "Transport", t->relation);
        vpPut(m, "Station", t->guarantorFather);
        if (t->fromDate)
            m.insert(QStringLiteral("FromDate"), isoDate(*t->fromDate));
        if (t->toDate)
            m.insert(QStringLiteral("ToDate"), isoDate(*t->toDate));
        vpPut(m, "Fuel", t->graceDays);
        vpPut(m, "Surcharge", t->fine);
        vpPut(m, "UnitName", t->fineType);
        if (t->photos)
            for (size_t i = 0; i < t->photos->size(); ++i)
                m.insert(QStringLiteral("Attachment%1").arg(i + 1), (*t->photos)[i]);
    }
    if (const std::optional<VoucherPlanTerms>& t = h.plan) {
        m.insert(QStringLiteral("LoanMasterID"), t->plan.id);
        m.insert(QStringLiteral("LoanMasterName"), t->plan.name);
        m.insert(QStringLiteral("Subtotal"), t->fixedAmount.toDouble());
        m.insert(QStringLiteral("Frequency"), t->frequency);
        for (size_t i = 0; i < t->profits.size(); ++i)
            m.insert(QStringLiteral("ON%1").arg(i + 1), t->profits[i].toDouble());
    }
    vpPut(m, "DiscountRate", h.discountRate);
    vpPut(m, "UserID1", h.loginNo);
    if (const std::optional<VoucherPayouts>& p = h.payouts) {
        m.insert(QStringLiteral("ON14"), p->cash.toDouble());
        m.insert(QStringLiteral("ON15"), p->card1.toDouble());
        m.insert(QStringLiteral("ON16"), p->cheque.toDouble());
        m.insert(QStringLiteral("ON7"), p->card2.toDouble());
        m.insert(QStringLiteral("ON8"), p->eWallet.toDouble());
        vpPut(m, "ON18", p->card1AccountId);
        vpPut(m, "ON9", p->card2AccountId);
        vpPut(m, "ON10", p->eWalletAccountId);
        vpPut(m, "ON11", p->bankAccountId);
    }
    return m;
}

// The columns of a Ledger line as stored, but for VoucherID and the group columns.
QVariantMap vpLineColumns(const VoucherHead& h, const VoucherLine& l) {
    QVariantMap m{{QStringLiteral("TranType"), h.transactionType},
                  {QStringLiteral("EntryDate"), isoDate(h.entryDate)},
                  {QStringLiteral("AccountID"), l.accountId},
                  {QStringLiteral("AccountName"), l.accountName},
                  {QStringLiteral("Amount"), l.amount.toDouble()},
                  {QStringLiteral("DC"), l.debit ? QStringLiteral("D") : QStringLiteral("C")},
                  // the sign rule: + for a debit, - for a credit (a zero line stays 0, never -0)
                  {QStringLiteral("Amount1"), (l.debit ? l.amount : -l.amount).toDouble()}};
    vpPut(m, "ShortNarration", l.shortNarration);
    vpPut(m, "OM6", l.narration);
    vpPut(m, "OT5", l.otherSide);
    vpPut(m, "OM2", l.remark);
    vpPut(m, "OT1", l.chequeNo);
    vpPut(m, "OT2", l.chequeDate);
    vpPut(m, "OT3", l.bankName);
    vpPut(m, "OT4", l.receiptNo);
    vpPut(m, "ON5", l.balanceMark);
    vpPut(m, "ON2", l.monthNo);
    if (!l.subType.isEmpty())
        m.insert(QStringLiteral("SubType"), l.subType);
    if (l.lineDate)
        m.insert(QStringLiteral("EntryDate"), isoDate(*l.lineDate));
    if (l.voucherDate)
        m.insert(QStringLiteral("OD1"), isoDate(*l.voucherDate));
    if (l.userId) {
        m.insert(QStringLiteral("UserID"), *l.userId);
        m.insert(QStringLiteral("UserName"), l.userName);
    }
    return m;
}

// The columns of a Ref row as stored, but for VoucherID and the group columns.
QVariantMap vpRefColumns(const VoucherHead& h, const VoucherRef& r) {
    QVariantMap m{{QStringLiteral("RefID"), r.refId},
                  {QStringLiteral("RefNo"), r.refNo},
                  {QStringLiteral("VchNo"), h.vchNo},
                  {QStringLiteral("TransactionType"), h.transactionType},
                  {QStringLiteral("AccountID"), r.accountId},
                  {QStringLiteral("AccountName"), r.accountName},
                  {QStringLiteral("Method"), r.method},
                  {QStringLiteral("RefAmount"), r.amount.toDouble()},
                  {QStringLiteral("DC"), r.debit ? QStringLiteral("D") : QStringLiteral("C")},
                  {QStringLiteral("DueDate"), r.dueDate.isValid() ? QVariant(isoDate(r.dueDate)) : QVariant()},
                  {QStringLiteral("EntryDate"), isoDate(h.entryDate)}};
    vpPut(m, "OT1", r.caseNo);
    vpPut(m, "OT4", r.chequeNo);
    vpPut(m, "ON1", r.whole);
    vpPut(m, "ON2", r.before);
    vpPut(m, "ON3", r.oldCaseBalance);
    vpPut(m, "ON4", r.after);
    vpPut(m, "ON6", r.itemVoucherId);
    vpPut(m, "DrawNo", r.drawNo);
    vpPut(m, "DrawName", r.drawName);
    vpPut(m, "OT2", r.entryMark);
    if (!r.subType.isEmpty())
        m.insert(QStringLiteral("SubType"), r.subType);
    return m;
}

// The Account rows (name and group columns) of every account the lines and refs of a voucher of
// many accounts name, by key, read together; an account not stored has none. A voucher of a few
// accounts reads each as its line comes (none here).
QHash<qint64, QVariantMap> vpAccountRows(const QSqlDatabase& db, const PostingRows& rows) {
    QList<qint64> keys;
    QSet<qint64> seen;
    const auto add = [&](qint64 id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            keys << id;
        }
    };
    for (const VoucherLine& l : rows.lines)
        add(l.accountId);
    for (const VoucherRef& r : rows.refs)
        add(r.accountId);
    if (keys.size() <= 8)
        return {};
    static const QStringList names{QStringLiteral("AccountName"), QStringLiteral("AccountsGroupID"),
                                   QStringLiteral("AccountsGroupName"), QStringLiteral("UnderGroupID"),
                                   QStringLiteral("UnderGroupName")};
    QHash<qint64, QVariantMap> out;
    const QHash<qint64, QVariantList> read = accountColumnsByKey(db, keys, names.join(QStringLiteral(", ")));
    out.reserve(read.size());
    for (auto it = read.begin(); it != read.end(); ++it) {
        QVariantMap a;
        for (qsizetype i = 0; i < names.size() && i < it.value().size(); ++i)
            a.insert(names.at(i), it.value().at(i));
        out.insert(it.key(), a);
    }
    return out;
}

const QStringList& vpGroupColumns() {
    static const QStringList columns{QStringLiteral("AccountsGroupID"), QStringLiteral("AccountsGroupName"),
                                     QStringLiteral("UnderGroupID"), QStringLiteral("UnderGroupName")};
    return columns;
}

}  // namespace

qint64 VoucherPosting::post(const PostingRows& given) {
    checkBalanced(given.lines);
    return answeringClearing([&given] { return postOnce(given); });
}

qint64 VoucherPosting::postOnce(const PostingRows& given) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    qint64 voucherId = given.head.voucherId;
    QSet<qint64> touched;
    QSet<qint64> dues;  // a replace of the Ref rows: the dues it replaces
    // A replace: the stored lines, the one each line of the save continues (-1: a new line), and
    // whether that line's clearing date goes.
    QVector<StoredLine> stored;
    QVector<int> continued(given.lines.size(), -1);
    QVector<bool> dropped(given.lines.size(), false);
    QVector<ClearedLineChange> removed;
    if (voucherId != 0) {
        if (given.head.loaded.voucherId != voucherId)
            throw PostingRefused(staleText());
        checkLoaded(given.head.loaded);
        stored = storedLines(voucherId);
        continued = continuedLines(stored, given.lines, given.head.longNarration.value_or(QString()));
        dropped = clearingDropped(voucherId, given, stored, continued, &removed);
        for (const StoredLine& o : std::as_const(stored))
            touched.insert(o.account);
        if (given.replaceRefs)
            dues = duesOf(voucherId);
        exec(db, QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
        if (given.replaceRefs)
            exec(db, QStringLiteral("DELETE FROM Ref WHERE VoucherID = ?"), {voucherId});
        // The stored lines no line of the save continues go; the others are written in place.
        QVector<bool> kept(stored.size(), false);
        for (int s : std::as_const(continued))
            if (s >= 0)
                kept[s] = true;
        for (int s = 0; s < stored.size(); ++s)
            if (!kept.at(s))
                exec(db, QStringLiteral("DELETE FROM Ledger WHERE rowid = ?"), {stored.at(s).row});
    } else {
        voucherId = issueKey(db, QString::fromLatin1(kVoucherKeyMark), QStringLiteral("Voucher"),
                             QStringLiteral("VoucherID"));
    }

    QVariantMap head = vpHeadColumns(given.head);
    head.insert(QStringLiteral("VoucherID"), voucherId);
    head.insert(QStringLiteral("EditStamp"), issueKey(db, QString::fromLatin1(kEditStampMark)));
    insertRow(db, QStringLiteral("Voucher"), head);

    // The Account rows the lines and refs name, each read once (many of them in one statement).
    QHash<qint64, QVariantMap> accounts = vpAccountRows(db, given);
    const auto accountRow = [&](qint64 accountId, const QString& name) -> const QVariantMap& {
        auto it = accounts.find(accountId);
        if (it == accounts.end()) {
            const QVariantMap account = firstRow(db,
                                                 QStringLiteral("SELECT AccountName, AccountsGroupID, AccountsGroupName, "
                                                                "UnderGroupID, UnderGroupName "
                                                                "FROM Account WHERE AccountID = ?"),
                                                 {accountId});
            if (account.isEmpty())
                throw DbError(QStringLiteral("The account %1 (%2) does not exist").arg(name).arg(accountId), QString());
            it = accounts.insert(accountId, account);
        }
        return it.value();
    };

    // Keys for the new lines: above every key given before.
    const QString keyMark = QString::fromLatin1(schema::kLineKeyMark);
    qint64 nextKey = 0;
    const auto newKey = [&] {
        if (nextKey == 0)
            nextKey = std::max(issuedKeyMark(db, keyMark),
                               scalar(db, QStringLiteral("SELECT IFNULL(MAX(LineKey), 0) FROM Ledger")).toLongLong()) +
                      1;
        return nextKey++;
    };
    QVector<qint64> keys(given.lines.size(), 0);
    QVector<QVariantMap> newRows;
    for (int i = 0; i < given.lines.size(); ++i) {
        const VoucherLine& line = given.lines.at(i);
        const QVariantMap& account = accountRow(line.accountId, line.accountName);
        // A line carries the account as it was picked: its key and its name. When the key now
        // names another account (renamed meanwhile, or another company opened while the entry
        // stood on screen) nothing is written.
        const QString picked = line.accountName.trimmed();
        if (!picked.isEmpty() &&
            picked.compare(account.value(QStringLiteral("AccountName")).toString().trimmed(), Qt::CaseInsensitive) != 0)
            throw PostingRefused(accountChangedText(line.accountName));
        QVariantMap row = vpLineColumns(given.head, line);
        for (const QString& c : vpGroupColumns())
            row.insert(c, account.value(c));
        row.insert(QStringLiteral("LineRole"), line.role.isEmpty() ? QVariant() : QVariant(line.role));
        touched.insert(line.accountId);
        if (const int s = continued.at(i); s >= 0) {
            // Written in place: only what the save changes, so that the sums' triggers follow only
            // the columns they count; its clearing date stays unless it goes.
            const StoredLine& o = stored.at(s);
            QStringList set;
            QVariantList values;
            for (const QString& c : vpWrittenColumns()) {
                const QVariant v = row.value(c);
                if (!vpSameValue(o.written.value(c), v)) {
                    set << ident(c) + QStringLiteral(" = ?");
                    values << (v.isValid() ? v : QVariant());
                }
            }
            keys[i] = o.key != 0 ? o.key : newKey();
            if (o.key == 0) {
                set << QStringLiteral("LineKey = ?");
                values << keys[i];
            }
            if (dropped.at(i))
                set << QStringLiteral("OD2 = NULL");
            if (!set.isEmpty()) {
                values << o.row;
                exec(db, QStringLiteral("UPDATE Ledger SET %1 WHERE rowid = ?").arg(set.join(QStringLiteral(", "))), values);
            }
        } else {
            keys[i] = newKey();
            row.insert(QStringLiteral("VoucherID"), voucherId);
            row.insert(QStringLiteral("LineKey"), keys[i]);
            newRows << row;
        }
    }
    vpInsertRows(db, QStringLiteral("Ledger"), newRows);
    if (nextKey != 0)
        markIssuedKey(db, keyMark, nextKey - 1);
    // The lines stand in the order of the save (the books list a voucher's lines by their rows):
    // when the lines continued come in another order, or a new one before them, every line of the
    // voucher takes a row after all others, in that order; its key stays.
    bool inOrder = true;
    bool newSeen = false;
    qint64 last = -1;
    for (int s : std::as_const(continued)) {
        if (s < 0) {
            newSeen = true;
        } else {
            inOrder = inOrder && !newSeen && stored.at(s).row > last;
            last = stored.at(s).row;
        }
    }
    if (!inOrder) {
        const qint64 top = scalar(db, QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM Ledger")).toLongLong();
        for (int i = 0; i < keys.size(); ++i)
            exec(db, QStringLiteral("UPDATE Ledger SET rowid = ? WHERE LineKey = ?"), {top + 1 + i, keys.at(i)});
    }

    QVector<QVariantMap> refRows;
    refRows.reserve(given.refs.size());
    for (const VoucherRef& ref : given.refs) {
        const QVariantMap& account = accountRow(ref.accountId, ref.accountName);
        QVariantMap row = vpRefColumns(given.head, ref);
        row.insert(QStringLiteral("VoucherID"), voucherId);
        for (int i = 0; i < vpGroupColumns().size(); ++i) {
            const QString& c = vpGroupColumns()[i];
            row.insert(c, ref.groupColumns ? (*ref.groupColumns)[size_t(i)] : account.value(c));
        }
        refRows << row;
    }
    vpInsertRows(db, QStringLiteral("Ref"), refRows);

    checkSetOffsKept(voucherId, dues);
    refreshBalances(touched);
    DataEvents::voucherChangedAfterCommit(db, voucherId, given.head.transactionType,
                                          given.head.voucherId != 0 ? DataEvents::Change::Replaced
                                                                    : DataEvents::Change::Saved,
                                          touched);
    // A cleared line the save took out is told once the save is stored.
    for (const ClearedLineChange& c : std::as_const(removed))
        Transaction::afterCommit(db, [text = clearingRemovedText(c)] {
            Msg::box(text, MsgButtons::Ok, MsgIcon::Information, clearingTitle());
        });
    tx.commit();
    return voucherId;
}

std::optional<bool> VoucherPosting::moveAccountLinesToOtherBook(qint64 voucherId, qint64 accountId) {
    if (voucherId == 0)
        return std::nullopt;
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    const QVariant first = scalar(db,
                                  QStringLiteral("SELECT IFNULL(ON5, 0) FROM Ledger WHERE VoucherID = ? AND AccountID = ? "
                                                 "ORDER BY rowid LIMIT 1"),
                                  {voucherId, accountId});
    if (!first.isValid())
        return std::nullopt;
    const bool toSecond = first.toDouble() != 1;
    exec(db, QStringLiteral("UPDATE Ledger SET ON5 = ? WHERE VoucherID = ? AND AccountID = ?"),
         {toSecond ? 1 : 0, voucherId, accountId});
    // The cached balance counts the main book only.
    refreshBalances({accountId});
    DataEvents::voucherChangedAfterCommit(db, voucherId, stampOf(voucherId).kind, DataEvents::Change::Replaced,
                                          {accountId});
    tx.commit();
    return toSecond;
}

void VoucherPosting::remove(const VoucherStamp& loaded, bool refs) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    checkLoaded(loaded);
    const QSet<qint64> touched = accountsOf(loaded.voucherId);
    const QSet<qint64> dues = refs ? duesOf(loaded.voucherId) : QSet<qint64>();
    deleteRows(loaded.voucherId, refs);
    checkSetOffsKept(loaded.voucherId, dues);
    refreshBalances(touched);
    DataEvents::voucherChangedAfterCommit(db, loaded.voucherId, loaded.kind, DataEvents::Change::Removed, touched);
    tx.commit();
}

}  // namespace hv
