#include "casebooks/DuesList.h"

#include "casebooks/Fines.h"

#include "cases/CaseLists.h"
#include "cases/CaseSearch.h"
#include "entries/CaseByNumber.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"
#include "platform/Xlsx.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <optional>

namespace hv {

namespace {

// How many keys one look-up of the print binds at most.
constexpr qsizetype kDlKeysPerQuery = 500;

}  // namespace

QStringList duesListSearchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Mobile"), QStringLiteral("Case No."),
            QStringLiteral("LoanType"),    QStringLiteral("Group"),  QStringLiteral("Area")};
}

const QVector<TypedColumn>& duesListColumns() {
    static const QVector<TypedColumn> columns = {
        {"", 250, Qt::AlignLeft, CellKind::Integer, true},
        {"Case Date", 1200, Qt::AlignLeft, CellKind::Date},
        {"Party Name", 3300, Qt::AlignLeft, CellKind::Text},
        {"Mobile", 1700, Qt::AlignLeft, CellKind::Text},
        {"Phone", 0, Qt::AlignLeft, CellKind::Text},
        {"Area", 0, Qt::AlignLeft, CellKind::Text},
        {"Inst. No.", 1200, Qt::AlignHCenter, CellKind::Text},
        {"Inst. Receivable", 1700, Qt::AlignRight, CellKind::Amount00},
        {"Inst. Received", 1700, Qt::AlignRight, CellKind::Amount00},
        {"Balance Amt", 1700, Qt::AlignRight, CellKind::Amount00},
        {"Days", 1000, Qt::AlignHCenter, CellKind::Integer},
        {"Fine", 1000, Qt::AlignRight, CellKind::Amount00},
        {"GurName", 0, Qt::AlignLeft, CellKind::Text},
        {"GurMobile", 0, Qt::AlignLeft, CellKind::Text},
    };
    return columns;
}

QString DuesListRow::cell(int column) const {
    switch (column) {
    case DlVoucherID:
        return showsVoucher() ? plainNumber(voucherNumber) : QString();
    case DlCaseDate:
        return formatDate(caseDate);
    case DlPartyName:
        return partyName;
    case DlMobile:
        return mobile;
    case DlPhone:
        return phone;
    case DlArea:
        return area;
    case DlInstNo:
        return plainNumber(instNo) + QStringLiteral(" (") + formatDate(dueDate).left(5) + QLatin1Char(')');
    case DlReceivable:
        return receivable.format00();
    case DlReceived:
        return received.format00();
    case DlBalance:
        return balance.format00();
    case DlDays:
        return QString::number(days);
    case DlFine:
        return fine.format00();
    case DlGurName:
        return gurName;
    case DlGurMobile:
        return gurMobile;
    default:
        return QString();
    }
}

TypedRow DuesListRow::typedRow() const {
    TypedRow r;
    r.cells = {showsVoucher() ? TypedCell(voucherId) : TypedCell(),
               caseDate.isValid() ? TypedCell(caseDate) : TypedCell(),
               partyName,
               mobile,
               phone,
               area,
               cell(DlInstNo),
               receivable,
               received,
               balance,
               days,
               fine,
               gurName,
               gurMobile};
    return r;
}

QStringList duesListHeadings() {
    return {QString(),
            QStringLiteral("Case Date"),
            QStringLiteral("Party Name"),
            QStringLiteral("Mobile"),
            QStringLiteral("Phone"),
            QStringLiteral("Area"),
            QStringLiteral("Inst. No."),
            QStringLiteral("Inst. Receivable"),
            QStringLiteral("Inst. Received"),
            QStringLiteral("Balance Amt"),
            QStringLiteral("Days"),
            QStringLiteral("Fine"),
            QStringLiteral("GurName"),
            QStringLiteral("GurMobile")};
}

namespace {

// The key of a stored number as an integer key of another table matches it: a whole number; nullopt
// for an empty value, a text or a fraction, which match no row.
std::optional<qint64> dlWholeKey(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() != QMetaType::Double)
        return std::nullopt;
    const double d = v.toDouble();
    if (!(d >= -9.0e18 && d <= 9.0e18) || d != double(qint64(d)))
        return std::nullopt;
    return qint64(d);
}

}  // namespace

namespace {

// The amounts received against the instalments, each item's "Adjustment" rows summed (whatever
// their side, kind or date), as the database sums and orders them by item. The sums stay doubles:
// stored amounts need not be whole paise, and a sum is taken to paise once, where it is used.
struct DlReceiptSums {
    QVector<double> ids;  // numeric items, ascending
    QVector<double> sums;
    QHash<QString, double> byText;  // an item stored as a text that is no number
    // The sum of the item of the instalment's RefID cell; nullopt when nothing is set against it.
    std::optional<double> of(const SqlRows& q, int column) const { return of(q.value(column)); }
    std::optional<double> of(const QVariant& v) const {
        if (v.isNull())
            return std::nullopt;
        if (v.typeId() == QMetaType::QString) {
            const auto it = byText.constFind(v.toString());
            return it == byText.cend() ? std::nullopt : std::optional<double>(*it);
        }
        const double id = v.toDouble();
        const auto at = std::lower_bound(ids.cbegin(), ids.cend(), id);
        if (at == ids.cend() || *at != id)
            return std::nullopt;
        return sums.at(at - ids.cbegin());
    }
};

// Every item's received sum in one pass over ixRefSetOffs, in item order. The rows come in the
// index's order (item, then amount) and are summed here in that order, as SUM grouped by the item
// would add them; an empty amount counts for nothing.
DlReceiptSums dlReceivedByItem(const QSqlDatabase& db, qint64 refRows) {
    DlReceiptSums out;
    // Room for an item every other reference row.
    out.ids.reserve(qsizetype(refRows / 2 + 1));
    out.sums.reserve(qsizetype(refRows / 2 + 1));
    SqlRows a(db, QStringLiteral("SELECT RefID, RefAmount FROM Ref INDEXED BY ixRefSetOffs "
                                 "WHERE Method = 'Adjustment' ORDER BY RefID, RefAmount"));
    while (a.next()) {
        // An empty amount adds 0 and leaves the sum as it is; an item of empty amounts alone comes
        // to 0, nothing received, as an empty sum would.
        const QVariant id = a.value(0);
        if (id.isNull())
            continue;
        const double amount = a.storedAmount(1);
        if (id.typeId() == QMetaType::QString) {
            out.byText[id.toString()] += amount;
            continue;
        }
        const double item = id.toDouble();
        if (!out.ids.isEmpty() && out.ids.constLast() == item)
            out.sums.last() += amount;
        else {
            out.ids << item;
            out.sums << amount;
        }
    }
    return out;
}

}  // namespace

QDate periodReachingBack(const QDate& from) {
    const QDate yearStart = CaseLists::financialYear().first;
    return yearStart.isValid() && from == yearStart ? QDate(1, 1, 1) : from;
}

DuesListing listDuesList(const QDate& periodFrom, const QDate& to, const DuesListSearch& search,
                         bool keepZeroBalance) {
    const QDate from = periodReachingBack(periodFrom);
    QStringList where{QStringLiteral("r.Method = 'New Ref'"), QStringLiteral("r.DueDate BETWEEN ? AND ?")};
    QVariantList params{isoDate(from), isoDate(to)};
    // The search's own terms, apart, for the rows read by their places.
    QStringList searchWhere;
    QVariantList searchParams;
    caseSearchCondition(search.pick, search.text,
                        CaseSearchColumns{QStringLiteral("r.AccountID"), QStringLiteral("r.AccountName"),
                                          QStringLiteral("r.VoucherID"), QString(), QStringLiteral("r.RefID")},
                        searchWhere, searchParams);
    where << searchWhere;
    params << searchParams;
    const QSqlDatabase db = companyDb();
    const QString condition = where.join(QStringLiteral(" AND "));
    // What each instalment has received: every "Adjustment" row of its RefID, from ixRefSetOffs.
    // A period holding a small share of the instalments looks each one up; one holding a large
    // share (a year of every running case) sums every item's receipts in one pass instead, which
    // costs about as much as a look-up for every sixth reference row there is. The instalments
    // are counted only as far as that share. A file the schema upkeep has not reached yet (one
    // opened to be read only) lacks the index: each instalment is looked up in ixRefItem.
    const auto hasIndex = [&db](const QString& name) { return indexIn(db, QStringLiteral("main"), name); };
    // When the settled lines are left out, the open instalments are read alone from the kept
    // received sums (RefDueSums and its index of the open ones), in ixRefDueList's order, with what
    // each has received: no receipt is summed and no settled instalment read. The search's terms
    // name the same columns there. A file the upkeep has not reached lacks the table.
    const bool fromKept = !keepZeroBalance && hasIndex(QStringLiteral("ixRefDueSumsOpenLines"));
    const bool hasReceiptIndex = !fromKept && hasIndex(QStringLiteral("ixRefSetOffs"));
    const qint64 refRows =
        fromKept ? 0 : scalar(db, QStringLiteral("SELECT max(rowid) FROM Ref")).toLongLong();
    const qint64 passShare = refRows / 6 + 1;
    QVariantList countParams = params;
    countParams << passShare;
    // Without a search the instalments are counted in ixRefDueItem, a fraction of ixRefDueList.
    const bool hasDueItemIndex = !fromKept && hasIndex(QStringLiteral("ixRefDueItem"));
    // From the kept sums, the open instalments alone are counted in their index instead, so that
    // the lines get their room at once.
    const qint64 counted =
        fromKept ? scalar(db,
                          QStringLiteral("SELECT count(*) FROM RefDueSums r INDEXED BY ixRefDueSumsOpenLines "
                                         "WHERE r.Paise <> r.ReceivedPaise AND r.DueDate BETWEEN ? AND ?%1")
                              .arg(searchWhere.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" AND ") + searchWhere.join(QStringLiteral(" AND "))),
                          QVariantList{isoDate(from), isoDate(to)} + searchParams)
                       .toLongLong()
                 : scalar(db,
                          QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Ref r %1WHERE %2 LIMIT ?)")
                              .arg(hasDueItemIndex && searchWhere.isEmpty()
                                       ? QStringLiteral("INDEXED BY ixRefDueItem ")
                                       : QString(),
                                   condition),
                          countParams)
                       .toLongLong();
    const bool onePass = hasReceiptIndex && counted >= passShare;
    std::optional<DlReceiptSums> receipts;
    if (onePass)
        receipts = dlReceivedByItem(db, refRows);
    // In one pass, and when the settled lines are left out, the open instalments are told apart
    // first from ixRefDueItem (each instalment's item and amount alone), and only their rows are
    // read, by their places, in ixRefDueList's order: most instalments of a year are settled.
    const bool openFirst = onePass && !keepZeroBalance && hasDueItemIndex;
    QHash<qint64, std::optional<double>> openReceived;  // an open instalment's place -> its received sum
    QString sql;
    QVariantList sqlParams;
    if (fromKept) {
        sql = QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.RefAmount, r.VoucherID, r.AccountID, "
                             "r.EntryDate, r.AccountName, r.ReceivedPaise FROM RefDueSums r "
                             "INDEXED BY ixRefDueSumsOpenLines WHERE r.Paise <> r.ReceivedPaise AND "
                             "r.DueDate BETWEEN ? AND ?%1 "
                             "ORDER BY r.DueDate, r.RefID, r.RefNo, r.RefAmount, r.VoucherID, r.AccountID, "
                             "r.EntryDate, r.AccountName, r.RefRow")
                  .arg(searchWhere.isEmpty() ? QString()
                                             : QStringLiteral(" AND ") + searchWhere.join(QStringLiteral(" AND ")));
        sqlParams << isoDate(from) << isoDate(to) << searchParams;
    } else if (openFirst) {
        QList<qint64> places;
        SqlRows n(db,
                  QStringLiteral("SELECT r.RefID, r.RefAmount, r.rowid FROM Ref r INDEXED BY ixRefDueItem "
                                 "WHERE r.Method = 'New Ref' AND r.DueDate BETWEEN ? AND ?"),
                  {isoDate(from), isoDate(to)});
        while (n.next()) {
            const std::optional<double> sum = receipts->of(n, 0);
            const Amount received = sum ? Amount::fromStored(*sum) : Amount();
            if ((n.amount(1) - received).isZero())
                continue;
            const qint64 place = n.integer(2);
            openReceived.insert(place, sum);
            places << place;
        }
        receipts.reset();
        sql = QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.RefAmount, r.VoucherID, r.AccountID, "
                             "r.EntryDate, r.AccountName, r.rowid FROM Ref r NOT INDEXED "
                             "WHERE r.rowid IN (SELECT value FROM json_each(?))%1 "
                             "ORDER BY r.DueDate, r.Method, r.RefID, r.RefNo, r.RefAmount, r.VoucherID, "
                             "r.AccountID, r.EntryDate, r.AccountName, r.rowid")
                  .arg(searchWhere.isEmpty() ? QString()
                                             : QStringLiteral(" AND ") + searchWhere.join(QStringLiteral(" AND ")));
        sqlParams << jsonKeyList(places) << searchParams;
    } else {
        // The instalments due in the period, read from ixRefDueList alone.
        sql = QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.RefAmount, r.VoucherID, r.AccountID, "
                             "r.EntryDate, r.AccountName%1 FROM Ref r WHERE %2")
                  .arg(onePass ? QString()
                               : QStringLiteral(", (SELECT SUM(%2) FROM Ref x %1"
                                                "WHERE x.RefID = r.RefID AND x.Method = 'Adjustment')")
                                     .arg(hasReceiptIndex ? QStringLiteral("INDEXED BY ixRefSetOffs ") : QString(),
                                          storedAmountSql(QStringLiteral("x.RefAmount"))),
                       condition);
        sqlParams = params;
    }
    // The open lines are kept and put in the list's order here, and the cases' details are read
    // afterwards, once per case.
    // What a line keeps beside its row until the details are read: its order and its keys.
    struct DlKeys {
        bool hasRefId = false, hasRefNo = false;
        double refId = 0, refNo = 0;
        std::optional<qint64> account, theCase;
    };
    DuesListing listing;
    QVector<DuesListRow>& out = listing.rows;
    QVector<DlKeys> keys;
    // Room for every instalment counted (the room no line takes is never touched).
    out.reserve(openFirst ? openReceived.size() : qsizetype(counted));
    keys.reserve(openFirst ? openReceived.size() : qsizetype(counted));
    QList<qint64> caseKeys;
    QSet<qint64> seenCases;
    // Each party's name is made once, however many lines name it: by the name's bytes as stored.
    QHash<QByteArray, QString> partyNames;
    {
        SqlRows q(db, sql, sqlParams);
        while (q.next()) {
            const Amount receivable = q.amount(3);
            Amount received;
            if (fromKept) {
                received = Amount::fromPaise(q.integer(8));
            } else if (openFirst) {
                if (const std::optional<double> sum = openReceived.value(q.integer(8)))
                    received = Amount::fromStored(*sum);
            } else if (receipts) {
                if (const std::optional<double> sum = receipts->of(q, 0))
                    received = Amount::fromStored(*sum);
            } else {
                received = Amount::fromStored(q.real(8));
            }
            const Amount balance = receivable - received;
            // An instalment received to the very amount it asks (or neither known) is settled.
            if (!keepZeroBalance && balance.isZero())
                continue;
            DlKeys k;
            k.hasRefId = !q.isNull(0);
            k.refId = q.real(0);
            k.hasRefNo = !q.isNull(1);
            k.refNo = q.real(1);
            const QVariant voucherId = q.value(4);
            const QVariant party = q.value(5);
            k.account = dlWholeKey(party);
            k.theCase = dlWholeKey(voucherId);
            if (k.theCase && !seenCases.contains(*k.theCase)) {
                seenCases.insert(*k.theCase);
                caseKeys << *k.theCase;
            }
            keys.push_back(std::move(k));

            DuesListRow& row = out.emplace_back();
            row.hasVoucher = !voucherId.isNull();
            row.voucherNumber = voucherId.toDouble();
            row.voucherId = row.hasVoucher ? qint64(row.voucherNumber) : 0;
            row.caseDate = q.date(6);
            // A party's name is held once for all its lines.
            const QByteArrayView nameBytes = q.utf8(7);
            auto known = partyNames.constFind(QByteArray::fromRawData(nameBytes.data(), nameBytes.size()));
            if (known == partyNames.cend()) {
                QByteArray key = nameBytes.toByteArray();  // before the text is made, which may move the bytes
                known = partyNames.insert(std::move(key), q.text(7));
            }
            row.partyName = *known;
            row.instNo = keys.last().refNo;
            row.dueDate = q.date(2);
            row.receivable = receivable;
            row.received = received;
            row.balance = balance;
            row.days = row.dueDate.isValid() ? row.dueDate.daysTo(to) : 0;
        }
    }
    receipts.reset();
    // By RefID and RefNo as the database orders numbers (an empty one first), the lines among
    // equals in the index's order.
    const auto before = [](const DlKeys& a, const DlKeys& b) {
        if (a.hasRefId != b.hasRefId)
            return b.hasRefId;
        if (a.refId != b.refId)
            return a.refId < b.refId;
        if (a.hasRefNo != b.hasRefNo)
            return b.hasRefNo;
        return a.refNo < b.refNo;
    };
    // The rows stay where they were read; the order lists them.
    if (!std::is_sorted(keys.cbegin(), keys.cend(), before)) {
        QVector<qsizetype>& order = listing.order;
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return before(keys.at(a), keys.at(b)); });
    }
    // The cases' fines a day, read in one statement for all of them: the keys go in as one bound
    // list, and the rows are visited in key order rather than one seek a line. They are read from
    // ixVoucherCaseTerms alone (the planner takes it for these two columns), a small share of the
    // vouchers' own rows. The guarantors, as the parties' own details, wait for the page that
    // shows them (duesListPage).
    struct DlCase {
        QString gurName, gurMobile;
        double surcharge = 0;  // the fine per day, as stored: fine x days is rounded once
    };
    QHash<qint64, DlCase> caseDetails;
    QHash<double, DlCase> carriedDetails;  // by the carried instalment's RefID
    {
        SqlRows v(db,
                  QStringLiteral("SELECT VoucherID, Surcharge FROM Voucher WHERE VoucherID IN "
                                 "(SELECT value FROM json_each(?))"),
                  {jsonKeyList(caseKeys)});
        while (v.next())
            caseDetails.insert(v.integer(0), DlCase{QString(), QString(), v.real(1)});
        // A carried instalment (no voucher here) keeps the details and the fine of its case as
        // its voucher held them in the year it was made, by the instalment's key.
        QList<double> carriedItems;
        for (const DlKeys& k : keys)
            if (k.theCase && *k.theCase == 0 && k.hasRefId)
                carriedItems << k.refId;
        if (!carriedItems.isEmpty()) {
            SqlRows c(db,
                      QStringLiteral("SELECT r.RefID, json_extract(c.Voucher, '$.GuarantorName'), "
                                     "json_extract(c.Voucher, '$.GuarantorPhone'), json_extract(c.Voucher, '$.Surcharge') "
                                     "FROM Ref r JOIN CarriedCase c ON ") +
                          carriedCaseOn(QStringLiteral("c"), QStringLiteral("r")) +
                          QStringLiteral(" WHERE r.VoucherID = 0 AND r.Method = 'New Ref' AND r.RefID IN "
                                         "(SELECT value FROM json_each(?))"),
                      {jsonKeyList(carriedItems)});
            while (c.next())
                carriedDetails.insert(c.real(0), DlCase{c.text(1), c.text(2), c.real(3)});
        }
    }
    // A line's case: its voucher's, or for a carried instalment its case as carried.
    const auto caseOf = [&](const DlKeys& k) -> const DlCase* {
        if (!k.theCase)
            return nullptr;
        if (*k.theCase == 0 && k.hasRefId) {
            const auto it = carriedDetails.constFind(k.refId);
            return it != carriedDetails.cend() ? &*it : nullptr;
        }
        const auto it = caseDetails.constFind(*k.theCase);
        return it != caseDetails.cend() ? &*it : nullptr;
    };
    // What the fines are worked out from (casebooks/Fines.h): for each line something was set
    // against, the day it was received in full and what the fines of the receipts that set it off
    // paid of it; for a carried line, what its fine had been paid in the years before. A line
    // nothing was set against owes what it has accrued. A line that accrues nothing by the list's
    // day (its case has no fine rate, or it falls due that day) owes nothing, whatever was paid,
    // and takes nothing of any receipt's fine: it is not asked (a receipt it shares with a line
    // asked brings it in all the same).
    QVector<FineAsked> fineItems;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const DlKeys& k = keys.at(i);
        const DuesListRow& row = out.at(i);
        const bool carried = k.theCase && *k.theCase == 0;
        if (!k.hasRefId || (row.received.isZero() && row.balance.sign() > 0 && !carried))
            continue;
        if (!row.dueDate.isValid() || row.dueDate.daysTo(to) <= 0)
            continue;
        FineAsked a;
        a.refId = k.refId;
        // A carried line is read with what earlier years paid of its fine, and its rate.
        if (!carried) {
            a.known = true;
            a.amount = row.receivable;
            a.item.due = row.dueDate;
            const DlCase* c = caseOf(k);
            a.item.rate = c ? c->surcharge : 0;
            a.item.voucherId = row.voucherNumber;
            a.item.refNo = k.refNo;
            if (a.item.rate == 0)
                continue;
        }
        fineItems << a;
    }
    const QHash<double, FineFacts> fines = readFineFacts(db, QStringLiteral("main"), fineItems);
    listing.parties.reserve(out.size());
    listing.cases.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const DlKeys& k = keys.at(i);
        DuesListRow& row = out[i];
        listing.parties << k.account;
        double surcharge = 0;
        const DlCase* c = caseOf(k);
        // A carried line's guarantor is its case's as carried; a voucher's is read with the page.
        const bool carriedCase = c && k.theCase && *k.theCase == 0 && k.hasRefId;
        listing.cases << (c && !carriedCase ? k.theCase : std::nullopt);
        if (c) {
            row.gurName = c->gurName;
            row.gurMobile = c->gurMobile;
            surcharge = c->surcharge;
        }
        FineItem item;
        Amount paid;
        if (const auto f = k.hasRefId ? fines.constFind(k.refId) : fines.cend(); f != fines.cend()) {
            item = f->item;
            paid = f->paid;
        }
        item.due = row.dueDate;
        item.rate = surcharge;
        row.fine = fineDue(item, paid, to);
    }
    listing.totals = duesListTotals(out);
    return listing;
}

QVector<DuesListRow> duesListPage(const DuesListing& listing, const QVector<qint64>& places) {
    QVector<DuesListRow> out;
    out.reserve(places.size());
    QList<qint64> accountKeys, caseKeys;
    QSet<qint64> seenAccounts, seenCases;
    // The place of a line in the list, and its row where it was read.
    const auto rowAt = [&listing](qint64 at) { return listing.order.isEmpty() ? at : listing.order.at(at); };
    for (qint64 at : places) {
        if (at < 0 || at >= listing.rows.size())
            continue;
        out << listing.rows.at(rowAt(at));
        const std::optional<qint64>& account = listing.parties.at(rowAt(at));
        if (account && !seenAccounts.contains(*account)) {
            seenAccounts.insert(*account);
            accountKeys << *account;
        }
        const std::optional<qint64>& theCase = listing.cases.at(rowAt(at));
        if (theCase && !seenCases.contains(*theCase)) {
            seenCases.insert(*theCase);
            caseKeys << *theCase;
        }
    }
    // The guarantors of the page's cases.
    if (!caseKeys.isEmpty()) {
        struct DlGuarantor {
            QString name, mobile;
        };
        QHash<qint64, DlGuarantor> guarantors;
        SqlRows g(companyDb(),
                  QStringLiteral("SELECT VoucherID, GuarantorName, GuarantorPhone FROM Voucher "
                                 "WHERE VoucherID IN (SELECT value FROM json_each(?))"),
                  {jsonKeyList(caseKeys)});
        while (g.next())
            guarantors.insert(g.integer(0), DlGuarantor{g.text(1), g.text(2)});
        qsizetype i = 0;
        for (qint64 at : places) {
            if (at < 0 || at >= listing.rows.size())
                continue;
            const std::optional<qint64>& theCase = listing.cases.at(rowAt(at));
            DuesListRow& row = out[i++];
            if (!theCase)
                continue;
            if (const auto it = guarantors.constFind(*theCase); it != guarantors.cend()) {
                row.gurName = it->name;
                row.gurMobile = it->mobile;
            }
        }
    }
    if (accountKeys.isEmpty())
        return out;
    struct DlParty {
        QString mobile, phone, area;
    };
    QHash<qint64, DlParty> partyDetails;
    SqlRows a(companyDb(),
              QStringLiteral("SELECT AccountID, mobile, phone, OT20, city FROM Account "
                             "WHERE AccountID IN (SELECT value FROM json_each(?))"),
              {jsonKeyList(accountKeys)});
    while (a.next())
        partyDetails.insert(a.integer(0), DlParty{a.text(1), a.text(2), a.text(3) + QLatin1Char(',') + a.text(4)});
    qsizetype i = 0;
    for (qint64 at : places) {
        if (at < 0 || at >= listing.rows.size())
            continue;
        const std::optional<qint64>& account = listing.parties.at(rowAt(at));
        DuesListRow& row = out[i++];
        if (!account)
            continue;
        const auto p = partyDetails.constFind(*account);
        if (p != partyDetails.cend()) {
            row.mobile = p->mobile;
            row.phone = p->phone;
            row.area = p->area;
        }
    }
    return out;
}

QVector<DuesListRow> loadDuesList(const QDate& from, const QDate& to, const DuesListSearch& search,
                                  bool keepZeroBalance) {
    const DuesListing listing = listDuesList(from, to, search, keepZeroBalance);
    QVector<qint64> places(listing.rows.size());
    std::iota(places.begin(), places.end(), qint64(0));
    return duesListPage(listing, places);
}

DuesListTotals duesListTotals(const QVector<DuesListRow>& rows) {
    DuesListTotals t;
    Amount sums[4];
    for (const DuesListRow& r : rows) {
        sums[0] += r.receivable;
        sums[1] += r.received;
        sums[2] += r.balance;
        sums[3] += r.fine;
    }
    t.receivable = sums[0].plain();
    t.received = sums[1].plain();
    t.balance = sums[2].plain();
    t.fine = sums[3].plain();
    return t;
}

QMap<qint64, Amount> duesBalanceByCase(const QDate& from, const QDate& to) {
    QMap<qint64, Amount> out;
    for (const DuesListRow& r : loadDuesList(from, to, {}, true))
        out[r.voucherId] += r.balance;
    return out;
}

// ---- outputs ----

namespace {

// The terms of a case the print repeats on its lines.
struct DlCaseTerms {
    qint64 partyId = 0;
    QVariant surcharge;
    QString frequencyType;
    QString unitName;
};

// The terms of the cases with these keys, a bounded number of keys per query.
QHash<qint64, DlCaseTerms> dlCaseTerms(const QList<qint64>& keys) {
    QHash<qint64, DlCaseTerms> out;
    for (qsizetype start = 0; start < keys.size(); start += kDlKeysPerQuery) {
        const QList<qint64> part = keys.mid(start, kDlKeysPerQuery);
        QStringList marks;
        QVariantList params;
        for (qint64 k : part) {
            marks << QStringLiteral("?");
            params << k;
        }
        QSqlQuery q = exec(companyDb(),
                           QStringLiteral("SELECT VoucherID, PartyID, Surcharge, FrequencyType, UnitName FROM Voucher "
                                          "WHERE VoucherID IN (%1)")
                               .arg(marks.join(QLatin1Char(','))),
                           params);
        while (q.next())
            out.insert(q.value(0).toLongLong(),
                       DlCaseTerms{q.value(1).toLongLong(),
                                   q.value(2).isNull() ? QVariant(0.0) : QVariant(q.value(2).toDouble()),
                                   q.value(3).toString(), q.value(4).toString()});
    }
    return out;
}

}  // namespace

void writeDuesListPrinting(const QVector<DuesListRow>& rows, const QDate& from, const QDate& to,
                           const DuesListTotals& totals) {
    QSet<qint64> seen;
    QList<qint64> keys;
    for (const DuesListRow& r : rows) {
        const qint64 k = r.voucherId;
        if (!seen.contains(k)) {
            seen.insert(k);
            keys << k;
        }
    }
    const QHash<qint64, DlCaseTerms> terms = dlCaseTerms(keys);
    QHash<qint64, QString> partyBalance;  // party id -> "0.00" text, one look-up per party
    const QString period = formatDate(from) + QStringLiteral(" To ") + formatDate(to) + QLatin1Char(')');

    PrintingWriter w(HeaderColumn::DutyType);
    for (const DuesListRow& r : rows) {
        QVariantMap row{{QStringLiteral("t1"), r.cell(DlCaseDate)},
                        {QStringLiteral("t2"), r.cell(DlPartyName)},
                        {QStringLiteral("t3"), r.cell(DlMobile)},
                        {QStringLiteral("t4"), r.cell(DlPhone)},
                        {QStringLiteral("T5"), r.cell(DlArea)},
                        {QStringLiteral("T6"), r.cell(DlInstNo)},
                        {QStringLiteral("T7"), r.cell(DlReceivable)},
                        {QStringLiteral("T8"), r.cell(DlReceived)},
                        {QStringLiteral("t9"), r.cell(DlBalance)},
                        {QStringLiteral("T10"), r.cell(DlDays)},
                        {QStringLiteral("T11"), r.cell(DlFine)},
                        {QStringLiteral("T12"), r.cell(DlGurName)},
                        {QStringLiteral("T13"), r.cell(DlGurMobile)},
                        {QStringLiteral("N6"), r.instNo},
                        {QStringLiteral("N7"), r.receivable.toDouble()},
                        {QStringLiteral("N8"), r.received.toDouble()},
                        {QStringLiteral("N9"), r.balance.toDouble()},
                        {QStringLiteral("N10"), double(r.days)},
                        {QStringLiteral("N11"), r.fine.toDouble()},
                        {QStringLiteral("T16"), QStringLiteral("DUE LIST (")},
                        {QStringLiteral("t17"), period},
                        {QStringLiteral("T20"), totals.receivable},
                        {QStringLiteral("T21"), totals.received},
                        {QStringLiteral("T22"), totals.balance},
                        {QStringLiteral("T23"), totals.fine}};
        QString balance = format00(0);
        const auto term = terms.constFind(r.voucherId);
        if (term != terms.constEnd()) {
            auto known = partyBalance.constFind(term->partyId);
            if (known == partyBalance.constEnd())
                known = partyBalance.insert(
                    term->partyId, GetBalanceAsOn(term->partyId, to).value_or(Amount()).format00());
            balance = *known;
            row.insert(QStringLiteral("N12"), term->surcharge);
            row.insert(QStringLiteral("T24"), term->frequencyType);
            row.insert(QStringLiteral("T25"), term->unitName);
        }
        row.insert(QStringLiteral("T32"), balance);
        w.addRow(row);
    }
    w.commit();
}

void writeDuesListWorkbook(const QString& path, const QVector<DuesListRow>& rows, const QString& companyName,
                           const QDate& from, const QDate& to, const QVector<SheetTotal>& totals) {
    // The key column is left out: the sheet begins with "Case Date".
    constexpr int kColumns = DlColumnCount - 1;
    const QStringList headings = duesListHeadings().mid(1);
    XlsxCellStyle title;
    title.bold = true;
    title.fontSize = 12;
    title.border = true;
    title.centred = true;
    XlsxCellStyle period;
    period.centred = true;
    XlsxCellStyle heading;
    heading.bold = true;
    heading.fontSize = 12;
    heading.fontColor = QColor(255, 255, 255);
    heading.fill = QColor(48, 141, 177);
    heading.border = true;
    XlsxCellStyle cell;
    cell.border = true;

    // Columns as wide as their longest text (the headings in their larger font count a little more).
    std::array<double, kColumns> widths{};
    for (int col = 0; col < kColumns; ++col)
        widths[size_t(col)] = headings.at(col).size() * 1.2;
    for (const DuesListRow& r : rows)
        for (int col = 0; col < kColumns; ++col)
            widths[size_t(col)] = std::max(widths[size_t(col)], double(r.cell(col + 1).size()));

    XlsxWriter book(path);
    book.addSheet();
    for (int col = 0; col < kColumns; ++col)
        book.setColumnWidth(col, std::min(widths[size_t(col)] + 2, 80.0));
    book.mergeCells(0, 0, 0, 8, companyName, title);
    book.mergeCells(1, 0, 1, 8,
                    QStringLiteral("DUES LIST FROM ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to),
                    period);
    for (int col = 0; col < kColumns; ++col)
        book.writeText(2, col, headings.at(col), heading);
    const QVector<TypedColumn>& kinds = duesListColumns();
    qint64 sheetRow = 3;
    for (const DuesListRow& r : rows) {
        const TypedRow typed = r.typedRow();
        for (int col = 0; col < kColumns; ++col)
            writeSheetCell(book, int(sheetRow), col, typed.cells.value(col + 1), kinds.at(col + 1).kind, cell);
        ++sheetRow;
    }
    XlsxCellStyle total = cell;
    total.bold = true;
    writeSheetTotals(book, int(std::min<qint64>(sheetRow + 1, 1048575)), 0, totals, total, total);
    book.close();
}

QVector<OutboxMessage> duesListMessages(const QVector<DuesListRow>& tickedRows, const QString& text) {
    QVector<OutboxMessage> out;
    for (const DuesListRow& r : tickedRows) {
        const QString mobile = r.mobile.trimmed();
        if (mobile.isEmpty())
            continue;
        out << OutboxMessage{QStringLiteral("91") + mobile, text, QString()};
    }
    return out;
}

}  // namespace hv
