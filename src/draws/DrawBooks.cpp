#include "draws/DrawBooks.h"

#include "app/LoginState.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseLists.h"
#include "masters/AccountNameResolver.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariantMap>

#include <cmath>

namespace hv {

namespace {

const QString kDbJournal = QStringLiteral("Journal");
const QString kDbDraw = QStringLiteral("Draw");
const QString kDbWinner = QStringLiteral("Winner Entry");
const QString kDbDrawAc = QStringLiteral("Draw A/c");

QString dbNumber(double n) { return plainNumber(n); }

QDate dbDate(const QVariant& v) { return dateFromIso(v); }

// The fixed draw account's name as stored; refused when the company has lost the account.
QString dbDrawAccountName() {
    const QVariantMap r =
        firstRow(companyDb(), QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {kDrawAccountId});
    if (r.isEmpty())
        throw PostingRefused(drawAccountMissingText());
    return r.value(QStringLiteral("AccountName")).toString();
}

// The month postings of one year's file, by date, the higher number first within a date.
QVector<DrawMonthRow> dbMonthRows(const QSqlDatabase& db, const QString& earlierYear) {
    QVector<DrawMonthRow> out;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT VoucherID, EntryDate, VchNo FROM Voucher WHERE TransactionType = ? AND "
                                      "SubType = ? ORDER BY EntryDate, VchNo DESC"),
                       {kDbJournal, kDbDraw});
    while (q.next())
        out.append(DrawMonthRow{qint64(q.value(0).toDouble()), dbDate(q.value(1)), q.value(2).toDouble(), earlierYear});
    return out;
}

// The month postings of every earlier year, the oldest year first, as this year's own file holds
// them (CarriedDrawMonth, written by the year change).
QVector<DrawMonthRow> dbEarlierMonthRows() {
    QVector<DrawMonthRow> out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT VoucherID, EntryDate, VchNo, YearText FROM CarriedDrawMonth "
                                                   "ORDER BY RowNo"));
    while (q.next())
        out.append(DrawMonthRow{q.value(0).toLongLong(), dbDate(q.value(1)), q.value(2).toDouble(), q.value(3).toString()});
    return out;
}

// A winner entry as a row of a winner select gives it: voucher key, date, number, member, draw
// number, draw name, total and draw amount, in that order.
WinnerRow dbWinnerRow(const QSqlQuery& q) {
    WinnerRow w;
    w.voucherId = qint64(q.value(0).toDouble());
    w.date = dbDate(q.value(1));
    w.vchNo = q.value(2).toDouble();
    w.partyName = q.value(3).toString();
    w.drawNo = q.value(4).toDouble();
    w.drawName = q.value(5).toString();
    w.amount = Amount::fromStored(q.value(6));
    w.drawAmount = Amount::fromStored(q.value(7));
    return w;
}

// The winner entries of one year's file, by date and number.
QVector<WinnerRow> dbWinnerRows(const QSqlDatabase& db, const QString& earlierYear) {
    QVector<WinnerRow> out;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT VoucherID, EntryDate, VchNo, AccountName, ON1, OT1, TotalAmount, ON5, "
                                      "EditStamp FROM Voucher WHERE TransactionType = ? ORDER BY EntryDate, VchNo"),
                       {kDbWinner});
    while (q.next()) {
        WinnerRow w = dbWinnerRow(q);
        w.editStamp = q.value(8).toLongLong();
        w.earlierYear = earlierYear;
        out.append(w);
    }
    return out;
}

// The highest number of a kind of voucher (of that SubType, when one is given) in this year and
// every earlier one (carriedTable: the earlier years' numbers this year's file holds); null when
// none holds one.
QVariant dbHighestNumberOfAllYears(const QString& kind, const QString& subType, const QString& carriedTable) {
    const QString sql = subType.isEmpty()
                            ? QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE TransactionType = ?")
                            : QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE TransactionType = ? AND SubType = ?");
    const QVariantList params = subType.isEmpty() ? QVariantList{kind} : QVariantList{kind, subType};
    QVariant highest = scalar(companyDb(), sql, params);
    const QVariant carried = scalar(companyDb(), QStringLiteral("SELECT MAX(VchNo) FROM %1").arg(ident(carriedTable)));
    if (!carried.isNull() && (highest.isNull() || carried.toDouble() > highest.toDouble()))
        highest = carried;
    return highest;
}

}  // namespace

// ---- the month's dues ----

QString enterDrawNoText() { return QStringLiteral("Enter Draw No."); }

QString drawMonthPostedText(double monthNo) {
    return QStringLiteral("Draw No. ") + dbNumber(monthNo) + QStringLiteral(" Post All Ledger");
}

QString drawMonthTakenText(double monthNo) {
    return QStringLiteral("Draw No. ") + dbNumber(monthNo) +
           QStringLiteral(" is already posted. Open it from the list to post it again; nothing was posted.");
}

QString drawMonthTakenEarlierText(double monthNo, const QString& yearText) {
    return QStringLiteral("Draw No. ") + dbNumber(monthNo) + QStringLiteral(" is already posted in the financial year ") +
           yearText + QStringLiteral("; its dues came into this year with the year change. Nothing was posted.");
}

QString drawMonthOfEarlierYearText(double monthNo, const QString& yearText) {
    return QStringLiteral("Draw No. ") + dbNumber(monthNo) + QStringLiteral(" was posted in the financial year ") +
           yearText + QStringLiteral(". Open that year to change or delete it.");
}

QString drawMemberMissingText(const QString& name, qint64 id) {
    return QStringLiteral("The draw member \"%1\" (account %2) no longer exists. Nothing was posted.").arg(name).arg(id);
}

QString drawAccountMissingText() {
    return QStringLiteral("The draw account (account 4) is missing from this company's accounts. Nothing was saved.");
}

QString drawNoActiveMembershipText(double monthNo) {
    return QStringLiteral("No draw number is active, so Draw No. ") + dbNumber(monthNo) +
           QStringLiteral(" has no dues to post. Give the members their draw numbers in the account master first; "
                          "nothing was posted.");
}

double drawMonthNumber(const QString& typed) { return Val(typed); }

double proposeDrawMonthNo() {
    const QVariant max = dbHighestNumberOfAllYears(kDbJournal, kDbDraw, QStringLiteral("CarriedDrawMonth"));
    return max.isNull() ? 1 : max.toDouble() + 1;
}

qint64 postDrawMonth(const DrawMonthPost& post) {
    if (post.monthNo == 0 || !std::isfinite(post.monthNo))
        throw PostingRefused(enterDrawNoText());
    QSqlDatabase db = companyDb();
    // A month's dues write a line and a due for every member into indexes ordered by account, a
    // page of each apart from the next: the pages are kept in memory for the posting instead of
    // being read again and spilled to the log as the small page cache turns over, and the cache
    // goes back to its size after it.
    struct LargerPageCache {
        QSqlDatabase db;
        QVariant before;
        explicit LargerPageCache(const QSqlDatabase& d) : db(d), before(scalar(d, QStringLiteral("PRAGMA cache_size"))) {
            exec(db, QStringLiteral("PRAGMA cache_size = -65536"));
        }
        ~LargerPageCache() {
            try {
                exec(db, QStringLiteral("PRAGMA cache_size = %1").arg(before.toLongLong()));
            } catch (...) {
            }
        }
    } cache(db);
    // The statements that write the dues and the lines keep, each in its statement journal, every
    // page of the file they change as it stood before them (to undo themselves alone), a few
    // thousand pages of those indexes: SQLite keeps that journal in memory only up to 64 KiB and
    // writes the rest to a temporary file page by page, which took a sixth of the posting. Kept in
    // memory for the posting, with the posting's temporary tables; the setting goes back after it.
    // (Changing it drops every temporary table: none outlives a statement of this program. SQLite
    // refuses the change inside a caller's transaction once temporary tables were used: the posting
    // then goes on as it stands.)
    struct TemporariesInMemory {
        QSqlDatabase db;
        QVariant before;
        bool changed = false;
        explicit TemporariesInMemory(const QSqlDatabase& d) : db(d), before(scalar(d, QStringLiteral("PRAGMA temp_store"))) {
            try {
                exec(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
                changed = true;
            } catch (const DbError&) {
            }
        }
        ~TemporariesInMemory() {
            if (!changed)
                return;
            try {
                exec(db, QStringLiteral("PRAGMA temp_store = %1").arg(before.toLongLong()));
            } catch (...) {
            }
        }
    } temporaries(db);
    Transaction tx(db);
    // One month is posted once: a second posting of a number would double every member's dues.
    const QVariant other = scalar(db,
                                  QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? AND SubType = ? "
                                                 "AND VchNo = ? AND VoucherID <> ? LIMIT 1"),
                                  {kDbJournal, kDbDraw, post.monthNo, post.loaded.voucherId});
    if (!other.isNull())
        throw PostingRefused(drawMonthTakenText(post.monthNo));
    // Nor again in a later year: the dues of a month posted before the year change were carried.
    for (const DrawMonthRow& earlier : dbEarlierMonthRows())
        if (earlier.monthNo == post.monthNo)
            throw PostingRefused(drawMonthTakenEarlierText(post.monthNo, earlier.earlierYear));

    PostingRows rows;
    VoucherHead& h = rows.head;
    h.voucherId = post.loaded.voucherId;
    h.loaded = post.loaded;
    h.transactionType = kDbJournal;
    h.subType = kDbDraw;
    h.vchNo = post.monthNo;
    h.entryDate = post.date;
    rows.replaceRefs = true;

    // The active memberships by member; the member's current name and group columns for its line.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT r.AccountID, r.AccountName, r.RefAmount, r.DrawNo, r.DrawName, "
                                      "r.AccountsGroupID, r.AccountsGroupName, r.UnderGroupID, r.UnderGroupName, "
                                      "a.AccountID AS Known, a.AccountName AS CurrentName "
                                      "FROM Ref1 r LEFT JOIN Account a ON a.AccountID = r.AccountID "
                                      "WHERE r.SubType = 'Active' ORDER BY r.AccountID, r.rowid"));
    qint64 nextRef = CaseLists::nextRefId();
    Amount total;
    Amount memberSum;
    qint64 member = 0;
    QString memberName;
    bool open = false;
    const auto closeMember = [&] {
        if (!open)
            return;
        VoucherLine l;
        l.accountId = member;
        l.accountName = memberName;
        l.debit = true;
        l.amount = memberSum;
        l.monthNo = post.monthNo;
        l.otherSide = kDbDrawAc;
        l.narration = QStringLiteral("Draw No. ") + dbNumber(post.monthNo);
        l.role = QStringLiteral("member ") + QString::number(member);  // a month posted again continues it
        rows.lines.append(l);
        open = false;
    };
    while (q.next()) {
        const qint64 accountId = qint64(q.value(0).toDouble());
        const QString savedName = q.value(1).toString();
        if (q.value(9).isNull())
            throw PostingRefused(drawMemberMissingText(savedName, accountId));
        if (!open || accountId != member) {
            closeMember();
            member = accountId;
            memberName = q.value(10).toString();
            memberSum = Amount();
            open = true;
        }
        const Amount due = Amount::fromStored(q.value(2));
        VoucherRef r;
        r.refId = nextRef++;
        r.refNo = post.monthNo;
        r.accountId = accountId;
        r.accountName = savedName.isNull() ? QStringLiteral("") : savedName;
        r.method = QStringLiteral("New Ref");
        r.amount = due;
        r.debit = true;
        r.drawNo = q.value(3).toDouble();
        r.drawName = q.value(4).toString().isNull() ? QStringLiteral("") : q.value(4).toString();
        r.entryMark = QStringLiteral("Entry");
        r.subType = kDbDraw;
        r.groupColumns = std::array<QVariant, 4>{q.value(5), q.value(6), q.value(7), q.value(8)};
        rows.refs.append(r);
        memberSum += due;
        total += due;
    }
    closeMember();
    // No member owes anything this month: a voucher of one empty line to the draw account is no
    // posting of dues.
    if (rows.refs.isEmpty())
        throw PostingRefused(drawNoActiveMembershipText(post.monthNo));

    VoucherLine credit;
    credit.accountId = kDrawAccountId;
    credit.accountName = dbDrawAccountName();
    credit.debit = false;
    credit.amount = total;
    credit.monthNo = post.monthNo;
    credit.otherSide = kDbDrawAc;
    credit.narration = QStringLiteral("Draw No. ") + dbNumber(post.monthNo);
    credit.role = QStringLiteral("draw");
    rows.lines.append(credit);

    const qint64 key = VoucherPosting::post(rows);
    if (nextRef > 1)
        CaseLists::keepRefIdsIssued(nextRef - 1);
    tx.commit();
    return key;
}

void deleteDrawMonth(const VoucherStamp& loaded) { VoucherPosting::remove(loaded, true); }

QVector<DrawMonthRow> drawMonthList() {
    // The years follow one another: the earlier years' rows come before this year's.
    QVector<DrawMonthRow> out = dbEarlierMonthRows();
    out += dbMonthRows(companyDb(), QString());
    return out;
}

std::optional<StoredDrawMonth> drawMonthByKey(qint64 voucherId) {
    const std::optional<StoredVoucherHead> h = voucherHeadByKey(voucherId);
    if (!h || h->transactionType != kDbJournal || h->subType.compare(kDbDraw, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return StoredDrawMonth{h->stamp(), h->vchNo, h->entryDate};
}

// ---- the winner entry ----

QString winnerSavedText() { return QStringLiteral("Winner Entry Saved"); }
QString selectWinnerDrawText() { return QStringLiteral("Select Winner Draw No."); }
QString winnerPostZeroText() {
    return QStringLiteral("Post Amt can not be zero: enter the amount posted to the winner; nothing was saved.");
}
QString winnerDeleteQuestion() { return QStringLiteral("Are you sure to delete the selected entry"); }
QString winnerDeletedText() { return QStringLiteral("Entry Deleted Sucessfully"); }
QString winnerMemberUnknownText(const QString& name) {
    return QStringLiteral("No account is named \"%1\". Choose the member from the list; nothing was saved.").arg(name);
}
QString winnerMemberSeveralText(const QString& name) {
    return QStringLiteral("More than one account is named \"%1\". Rename one of them in the account master; "
                          "nothing was saved.")
        .arg(name);
}
QString winnerDrawNotHeldText(const QString& drawText, const QString& name) {
    return QStringLiteral("Draw No. %1 is not held by %2. Press Enter in the account name to list that member's "
                          "draw numbers; nothing was saved.")
        .arg(drawText, name);
}

QString DrawMembership::itemText() const { return dbNumber(drawNo) + QStringLiteral(" - ") + drawName; }

namespace {
DrawMembership dbMembership(const QVariantMap& r) {
    DrawMembership m;
    m.refId = qint64(r.value(QStringLiteral("RefID")).toDouble());
    m.accountId = qint64(r.value(QStringLiteral("AccountID")).toDouble());
    m.accountName = r.value(QStringLiteral("AccountName")).toString();
    m.drawNo = r.value(QStringLiteral("DrawNo")).toDouble();
    m.drawName = r.value(QStringLiteral("DrawName")).toString();
    m.monthly = Amount::fromStored(r.value(QStringLiteral("RefAmount")));
    m.status = r.value(QStringLiteral("SubType")).toString();
    return m;
}
const QString kDbMembershipColumns = QStringLiteral("RefID, AccountID, AccountName, DrawNo, DrawName, RefAmount, SubType");
}  // namespace

QStringList drawMemberNames() {
    QStringList out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT AccountName FROM Account WHERE AccountID IN "
                                                   "(SELECT AccountID FROM Ref1) ORDER BY AccountName, AccountID"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVector<DrawMembership> membershipsOfName(const QString& accountName) {
    QVector<DrawMembership> out;
    for (const QVariantMap& r : rows(companyDb(),
                                     QStringLiteral("SELECT ") + kDbMembershipColumns +
                                         QStringLiteral(" FROM Ref1 WHERE AccountName = ? COLLATE NOCASE "
                                                        "ORDER BY DrawNo, rowid"),
                                     {accountName.trimmed()}))
        out.append(dbMembership(r));
    return out;
}

std::optional<DrawMembership> membershipByKey(qint64 refId) {
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT ") + kDbMembershipColumns +
                                       QStringLiteral(" FROM Ref1 WHERE RefID = ?"),
                                   {refId});
    if (r.isEmpty())
        return std::nullopt;
    return dbMembership(r);
}

double proposeWinnerNo() {
    const QVariant max = dbHighestNumberOfAllYears(kDbWinner, QString(), QStringLiteral("CarriedWinner"));
    return max.isNull() ? 1 : max.toDouble() + 1;
}

QString winnerOfEarlierYearText(double vchNo, const QString& yearText) {
    return QStringLiteral("Winner No. ") + dbNumber(vchNo) + QStringLiteral(" was entered in the financial year ") +
           yearText + QStringLiteral(". Open that year to change or delete it.");
}

qint64 saveWinnerEntry(const WinnerEntryInput& in) {
    if (in.membershipId == 0)
        throw PostingRefused(selectWinnerDrawText());
    AccountNameFilter filter;
    const AccountNameResult member = resolveAccountName(in.memberName, filter);
    if (member.match == AccountNameMatch::Several)
        throw PostingRefused(winnerMemberSeveralText(in.memberName.trimmed()));
    if (!member.isOne())
        throw PostingRefused(winnerMemberUnknownText(in.memberName.trimmed()));

    QSqlDatabase db = companyDb();
    Transaction tx(db);
    const std::optional<DrawMembership> ms = membershipByKey(in.membershipId);
    if (!ms)
        throw PostingRefused(selectWinnerDrawText());
    if (ms->accountId != member.account.id)
        throw PostingRefused(winnerDrawNotHeldText(ms->itemText(), member.account.name));
    // Nothing to post is the last winner's alone: while another membership still draws, the winner
    // owes the months still to come, and an entry at 0 would close his membership posting nothing.
    if (in.postAmount.isZero() &&
        !scalar(db,
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM Ref1 WHERE RefID = ? AND SubType = 'Active') AND NOT "
                               "EXISTS (SELECT 1 FROM Ref1 WHERE SubType = 'Active' AND RefID <> ?)"),
                {ms->refId, ms->refId})
             .toBool())
        throw PostingRefused(winnerPostZeroText());

    const double vchNo = Val(in.vchNoText);
    const QString narration = QStringLiteral("Draw Winner No.") + dbNumber(vchNo);
    PostingRows rows;
    VoucherHead& h = rows.head;
    h.transactionType = kDbWinner;
    h.vchNo = vchNo;
    h.entryDate = in.date;
    h.account = VoucherAccount{member.account.id, member.account.name};
    h.totalAmount = in.postAmount;
    h.drawAmount = in.drawAmount;
    h.drawName = ms->drawName;
    h.drawNo = ms->drawNo;
    h.membershipId = ms->refId;

    const auto line = [&](qint64 id, const QString& name, bool debit) {
        VoucherLine l;
        l.accountId = id;
        l.accountName = name;
        l.debit = debit;
        l.amount = in.postAmount;
        l.narration = narration;
        l.shortNarration = narration;
        l.receiptNo = in.vchNoText;
        l.otherSide = kDbDrawAc;
        return l;
    };
    rows.lines << line(member.account.id, member.account.name, true) << line(kDrawAccountId, dbDrawAccountName(), false);

    VoucherRef r;
    r.refId = CaseLists::nextRefId();
    r.refNo = vchNo;
    r.accountId = member.account.id;
    r.accountName = member.account.name;
    r.method = QStringLiteral("New Ref");
    r.amount = in.postAmount;
    r.debit = true;
    r.drawName = ms->drawName;
    r.drawNo = ms->drawNo;
    rows.refs << r;

    const qint64 key = VoucherPosting::post(rows);
    CaseLists::keepRefIdsIssued(r.refId);
    exec(db, QStringLiteral("UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?"), {ms->refId});
    tx.commit();
    return key;
}

QVector<WinnerRow> winnerList() {
    // The earlier years' entries as this year's own file holds them (CarriedWinner), oldest first.
    QVector<WinnerRow> out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT VoucherID, EntryDate, VchNo, AccountName, DrawNo, DrawName, "
                                                   "TotalAmount, DrawAmount, YearText FROM CarriedWinner ORDER BY RowNo"));
    while (q.next()) {
        WinnerRow w = dbWinnerRow(q);
        w.earlierYear = q.value(8).toString();
        out.append(w);
    }
    out += dbWinnerRows(companyDb(), QString());
    return out;
}

void deleteWinnerEntry(const VoucherStamp& loaded) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    VoucherPosting::checkLoaded(loaded);
    const QVariantMap v = firstRow(db, QStringLiteral("SELECT AccountID, ON1, ON2 FROM Voucher WHERE VoucherID = ?"),
                                   {loaded.voucherId});
    const qint64 membership = qint64(v.value(QStringLiteral("ON2")).toDouble());
    // The membership this entry closed; an entry stored without it reopens the member's
    // memberships of its draw number.
    if (membership != 0)
        exec(db, QStringLiteral("UPDATE Ref1 SET SubType = 'Active' WHERE RefID = ?"), {membership});
    else
        exec(db, QStringLiteral("UPDATE Ref1 SET SubType = 'Active' WHERE DrawNo = ? AND AccountID = ?"),
             {v.value(QStringLiteral("ON1")).toDouble(), v.value(QStringLiteral("AccountID")).toDouble()});
    VoucherPosting::remove(loaded, true);
    tx.commit();
}

// ---- blank draw numbers ----

QString blankFromMissingText() { return QStringLiteral("Fill Up From Draw No."); }
QString blankFromMissingTitle() { return QStringLiteral("Don't Blank From Bill No."); }
QString blankToMissingText() { return QStringLiteral("Fill Up Draw No."); }
QString blankToMissingTitle() { return QStringLiteral("Don't Blank From To No."); }
QString blankOrderText() { return QStringLiteral("Please Enter Min. Value In From Draw No."); }
QString blankOrderTitle() { return QStringLiteral("Enter Min. From Draw No"); }
QString blankFoundText(qint64 count) {
    return QStringLiteral("Find ") + QString::number(count) + QStringLiteral(" Missing Draw No. ");
}
QString blankRangeTooLongText() {
    return QStringLiteral("The range is too long: look up at most 10,00,000 draw numbers at a time.");
}

QVector<qint64> blankDrawNumbers(double from, double to) {
    const qint64 lo = qint64(roundHalfEven(from));
    const qint64 hi = qint64(roundHalfEven(to));
    QVector<qint64> out;
    if (hi < lo)
        return out;
    // The numbers held in the range, whatever the membership's status, read in one pass.
    QSet<qint64> held;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT DrawNo FROM Ref1 WHERE DrawNo BETWEEN ? AND ?"),
                       {double(lo), double(hi)});
    while (q.next()) {
        const double d = q.value(0).toDouble();
        if (d == std::floor(d))
            held.insert(qint64(d));
    }
    for (qint64 n = lo; n <= hi; ++n)
        if (!held.contains(n))
            out.append(n);
    return out;
}

}  // namespace hv
