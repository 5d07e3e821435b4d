/*
 * Finds the items a quick receipt or payment can pay, spreads the amount over them and checks the
 * result. A case number or a party leads to LvLoadRef, which lists items with something still
 * pending; GetRectAmtCalculate or setAdjusted then fills each row's share, and continueRefusal and
 * caseNoRefusal test those shares. The methods are static and keep nothing between calls: the
 * caller holds the rows and passes the case, party and excluded voucher each time. Pending figures
 * come from the Ref table, and every reader must count set-offs as itemSettledSql does or the
 * figures would disagree.
 */
#include "entries/QuickEntry.h"

#include "entries/CaseByNumber.h"

#include "app/Helpers.h"
#include "data/AccountGroups.h"
#include "data/VoucherNumber.h"
#include "entries/VoucherPosting.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <algorithm>

namespace hv {

namespace {

QString quickContinueText(const QString& amount) {
    return QStringLiteral("Amount cab be adjusted upto %1 Only").arg(amount);
}

}  // namespace

// Builds the query as a chain: cut holds the rows that count, own sums ordinary set-offs by RefID,
// pool sums draw receipts by account and draw number, item gives what each item has open after its
// own set-offs, and draw adds the open dues that come before each due. Only draw receipts go into
// pool and only other adjustments into own, so no set-off is counted twice. The placeholders are
// positional, so params must be filled in the order the question marks stand in the finished text.
QString itemSettledSql(const QString& refTable, qint64 excludeVoucherId, QVariantList& params, qint64 accountId,
                       bool drawDuesOnly) {
    // One account's rows are read through the account and item indexes: its own rows, and the rows set
    // off against its items. An OR of the two would make SQLite read every row of the company.
    const QString cutRows = QStringLiteral("SELECT rowid AS rid, RefID, AccountID, DrawNo, Method, TransactionType, "
                                           "RefAmount, EntryDate FROM %1 WHERE (? = 0 OR VoucherID IS NULL OR "
                                           "VoucherID <> ?)");
    QString cut = cutRows;
    QString itemOfAccount;
    // Both values serve one test: 0 switches the exclusion off, otherwise the voucher's rows are
    // dropped. Rows with a NULL VoucherID are kept by name, because in SQL NULL <> 5 is not true
    // and they would silently disappear.
    params << excludeVoucherId << excludeVoucherId;
    // An account takes precedence: with accountId set, drawDuesOnly has no effect.
    if (accountId != 0) {
        // UNION, not UNION ALL: a row that belongs to the account and also settles one of its
        // items comes from both halves, and the rowid in the columns lets it merge into one while
        // two equal but separate rows stay apart.
        cut += QStringLiteral(" AND AccountID = ? UNION ") + cutRows +
               QStringLiteral(" AND RefID IN (SELECT RefID FROM %1 WHERE Method = 'New Ref' AND AccountID = ?)");
        itemOfAccount = QStringLiteral(" AND n.AccountID = ?");
        // In text order: the account of the first half, the exclusion pair of the second half, the
        // account of its inner SELECT, and last the account of the item filter, which stands much
        // later in the query.
        params << accountId << excludeVoucherId << excludeVoucherId << accountId << accountId;
    } else if (drawDuesOnly) {
        // The rows of the draws (read through the draw index), and every row of an item that
        // carries a draw number: its own set-offs.
        cut += QStringLiteral(" AND DrawNo IS NOT NULL AND IFNULL(DrawNo, 0) <> 0 UNION ") + cutRows +
               QStringLiteral(" AND RefID IN (SELECT RefID FROM %1 WHERE Method = 'New Ref' AND DrawNo IS NOT NULL "
                              "AND IFNULL(DrawNo, 0) <> 0)");
        itemOfAccount = QStringLiteral(" AND n.DrawNo IS NOT NULL AND IFNULL(n.DrawNo, 0) <> 0");
        // The draw filters hold no placeholders, so only the exclusion pair of the second half is
        // added.
        params << excludeVoucherId << excludeVoucherId;
    }
    // Window functions and a WITH inside a subquery: SQLite's forms.
    const QString sql = QStringLiteral("(WITH cut AS (") + cut + QStringLiteral("), "
               "own AS (SELECT RefID, SUM(RefAmount) AS s FROM cut WHERE Method = 'Adjustment' "
               "  AND IFNULL(TransactionType, '') <> 'Draw Receipt' AND RefID IS NOT NULL GROUP BY RefID), "
               "pool AS (SELECT AccountID, DrawNo, SUM(RefAmount) AS paid FROM cut WHERE Method = 'Adjustment' "
               "  AND TransactionType = 'Draw Receipt' AND IFNULL(DrawNo, 0) <> 0 GROUP BY AccountID, DrawNo), "
               "item AS (SELECT n.rowid AS rid, n.AccountID, n.DrawNo, n.EntryDate, n.RefID, "
               "  IFNULL(o.s, 0) AS own, IFNULL(n.RefAmount, 0) - IFNULL(o.s, 0) AS open "
               "  FROM %1 n LEFT JOIN own o ON o.RefID = n.RefID WHERE n.Method = 'New Ref'") + itemOfAccount +
                        QStringLiteral("), "
               "draw AS (SELECT rid, open, "
               "  IFNULL(SUM(MAX(open, 0)) OVER (PARTITION BY AccountID, DrawNo ORDER BY EntryDate, RefID, rid "
               "    ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before, "
               "  ROW_NUMBER() OVER (PARTITION BY AccountID, DrawNo ORDER BY EntryDate DESC, RefID DESC, rid DESC) AS fromLast, "
               "  AccountID, DrawNo FROM item WHERE IFNULL(DrawNo, 0) <> 0) "
               "SELECT rid, own + drawn AS settled, drawn FROM (SELECT i.rid AS rid, i.own AS own, "
               "  IFNULL(CASE WHEN p.paid IS NULL THEN 0 WHEN d.fromLast = 1 THEN MAX(p.paid - d.before, 0) "
               "  ELSE MIN(MAX(d.open, 0), MAX(p.paid - d.before, 0)) END, 0) AS drawn "
               "FROM item i LEFT JOIN draw d ON d.rid = i.rid "
               "LEFT JOIN pool p ON p.AccountID = d.AccountID AND p.DrawNo = d.DrawNo))");
    // Replaces every %1 at once, since a table name can't be a bound value. Example of the result:
    // three dues of 500 on one draw number with 1200 received have 0, 500 and 1000 before them, so
    // they take 500, 500 and 200. With 1700 received the last due isn't capped and takes 700,
    // which leaves it 200 below zero.
    return sql.arg(refTable);
}

// ---- PendingRef, RefTotals ----

QString PendingRef::refNoText() const {
    return refNo ? plainNumber(*refNo) : QString();
}
QString PendingRef::emiText() const {
    if (!drawNo)
        return refNoText();
    // The winner's row carries the winner entry's number, no month: the list names it by its kind.
    const QString of = entry == QLatin1String("Winner Entry") ? GetShortVoucherType(entry) : refNoText();
    // A draw number of 4 with month 1 gives "4/1"; a draw row without a RefNo, other than a
    // winner's, ends at the slash.
    return plainNumber(*drawNo) + QLatin1Char('/') + of;
}
QString PendingRef::dueDateText() const {
    return formatDate(dueDate);
}
QString PendingRef::pendingText() const {
    return pending.format00();
}
QString PendingRef::adjustedText() const {
    return adjusted.format00();
}
QString PendingRef::balanceText() const {
    return balance().format00();
}

QString RefTotals::billText() const {
    return bill.format00();
}
QString RefTotals::adjustedText() const {
    return adjusted.format00();
}
QString RefTotals::balanceText() const {
    return balance.format00();
}

// ---- kinds ----

bool QuickEntry::isPayment(const QString& kind) {
    return kind == QLatin1String(kQuickPayment) || kind == QLatin1String(kSimplePayment);
}

bool QuickEntry::opensPendingList(const QString& kind) {
    return kind == QLatin1String(kQuickReceipt) || kind == QLatin1String(kQuickPayment);
}

bool QuickEntry::isBankGroup(qint64 accountsGroupId) {
    return groupIsWithin(accountsGroupId, {AccountGroup::BankAccounts});
}

// ---- numbering ----

std::optional<QString> QuickEntry::numberingMode(const QString& kind) {
    const QString column = NumberingColumnFor(VchNoVariant::QuickEntry, kind);
    // An empty column name means the kind has no numbering setting of its own, which is not an
    // error: the caller keeps the mode it has.
    if (column.isEmpty())
        return std::nullopt;
    return ReadNumberingMode(companyDb(), column);
}

QString QuickEntry::proposeVchNo(const QString& kind, const QString& mode) {
    const std::optional<double> next = GetVchNo(companyDb(), VchNoVariant::QuickEntry, kind, mode);
    // No value means there is no earlier number to follow, so numbering starts at 1.
    return plainNumber(next.value_or(1));
}

std::optional<QString> QuickEntry::receiptNoRefusal(const QString& vchNoText) {
    return hv::receiptNoRefusal(QStringLiteral("Receipt No."), vchNoText);
}

bool QuickEntry::receiptNoTaken(const QString& kind, const QString& vchNoText) {
    const std::optional<double> number = toNumber(vchNoText.trimmed());
    // Text that isn't a number counts as not taken, so this check alone doesn't prove the number
    // usable; receiptNoRefusal judges its form.
    if (!number)
        return false;
    return scalar(companyDb(),
                  QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND VchNo = ? LIMIT 1"),
                  {kind, *number})
        .isValid();
}

bool QuickEntry::alreadyrecno(const QString& kind, const QString& vchNoText, bool newEntry) {
    // An entry being updated already owns its number, so looking it up would find the entry itself
    // and block the update.
    if (!newEntry)
        return true;
    return !receiptNoTaken(kind, vchNoText);
}

QString QuickEntry::receiptNoTakenText(const QString& kind, const QString& vchNoText) {
    const QString heading = QStringLiteral("Reciept No. Already Exits");
    const std::optional<double> number = toNumber(vchNoText.trimmed());
    const std::optional<UsedVoucherNumber> used =
        number ? voucherNumberUsed(companyDb(), kind, *number) : std::nullopt;
    // Falls back to the bare heading when the text is no number or no voucher with it is found.
    return used ? usedVoucherNumberText(heading, *used, QStringLiteral("\r\n")) : heading;
}

// ---- the loan case ----

std::optional<QuickCase> QuickEntry::GETCaseNoRecord(const QString& caseNo, QString* sharedText,
                                                     const QString& ofParty) {
    QVector<CaseByNumber> shared;
    std::optional<CaseByNumber> c = findCaseByNumber(caseNo, {}, &shared);
    // Written from the full list before ofParty narrows it, so the text doesn't show whether a
    // case was found; the return value does.
    if (sharedText)
        *sharedText = sharedCaseNumberText(
            caseNo, shared,
            QStringLiteral("Type the customer's name in Account Name instead: the pending list shows the "
                           "instalments of that customer's cases."));
    if (!ofParty.isEmpty()) {
        QVector<CaseByNumber> ofIt;
        for (const CaseByNumber& s : std::as_const(shared))
            if (s.partyName.compare(ofParty, Qt::CaseInsensitive) == 0)
                ofIt << s;
        // The party decides only when exactly one of the sharing cases is its own. With none or
        // several, the result of findCaseByNumber stands unchanged.
        if (ofIt.size() == 1)
            c = ofIt.first();
    }
    if (!c)
        return std::nullopt;
    QuickCase found;
    found.voucherId = c->voucherId;
    found.kind = c->kind;
    found.partyId = c->partyId;
    found.partyName = c->partyName;
    // LvLoadRef needs this number to pick out a carried case, whose items have no case voucher to
    // filter by.
    if (c->carried())
        found.carriedCaseNo = c->caseNo;
    return found;
}

QString QuickEntry::caseNotFoundText() {
    return QStringLiteral("No Found Case No. in Record\rPls Enter Valid Case No.");
}

// Judges in two stages. If any row sets an amount off, those items alone decide, and one item of
// another case or of no case refuses the entry. Only when nothing is set off is the number looked
// up among all cases, where it is refused if it belongs to other parties alone.
std::optional<QString> QuickEntry::caseNoRefusal(const QString& caseNo, qint64 partyId, const QString& partyName,
                                                 const QVector<PendingRef>& refs) {
    const QString number = caseNo.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    const QSqlDatabase db = companyDb();
    // Trimmed and without letter case, so "a12 " and "A12" are the same case.
    const auto sameNumber = [&](const QString& other) { return other.trimmed().compare(number, Qt::CaseInsensitive) == 0; };
    const QString again = QStringLiteral(" Nothing was saved: press Enter in Case No. to take that case's party and "
                                         "instalments, or empty Case No. to save the entry without a case number.");

    // The case each set-off row pays: the number of its item's case voucher, or of the carried case
    // the item is an instalment of; none for an item of no case. Rows are named case by case.
    struct Paid {
        QString label;
        QStringList emis;
    };
    QVector<Paid> paid;
    bool elsewhere = false;
    bool anySetOff = false;
    for (const PendingRef& r : refs) {
        // Rows that take no share say nothing about what the entry pays, even though they are in
        // the list.
        if (r.adjusted.sign() <= 0)
            continue;
        // The join skips VoucherID 0, so a carried item gets no voucher columns and must be read
        // from its own Ref row: its kind from TransactionType and its number from OT1. Other items
        // take both from their voucher.
        const QVariantMap item =
            firstRow(db,
                     QStringLiteral("SELECT r.VoucherID AS VoucherID, r.OT1 AS OT1, r.TransactionType AS Kind, "
                                    "v.PurchaseBillNo AS CaseNo, v.TransactionType AS CaseKind FROM Ref r LEFT JOIN "
                                    "Voucher v ON r.VoucherID <> 0 AND v.VoucherID = r.VoucherID WHERE r.RefID = ? AND "
                                    "r.Method = 'New Ref' ORDER BY r.rowid LIMIT 1"),
                     {r.refId});
        // An item no longer stored is refused by the posting itself, by what it was.
        if (item.isEmpty())
            continue;
        anySetOff = true;
        const bool carried = item.value(QStringLiteral("VoucherID")).toLongLong() == 0;
        const QString kind = item.value(carried ? QStringLiteral("Kind") : QStringLiteral("CaseKind")).toString();
        const bool ofCase = kind == QLatin1String("New Case") || kind == QLatin1String("Old Case");
        const QString itsNumber =
            ofCase ? item.value(carried ? QStringLiteral("OT1") : QStringLiteral("CaseNo")).toString() : QString();
        // Never reset: a single item that doesn't match is enough, however many others do.
        if (!ofCase || !sameNumber(itsNumber))
            elsewhere = true;
        const QString label = ofCase ? QStringLiteral("Case No. ") + itsNumber
                                     : (r.entry.isEmpty() ? QStringLiteral("items of no case")
                                                          : QStringLiteral("items of no case (") + r.entry + QLatin1Char(')'));
        // A linear search keeps the cases in the order of the list, so the message reads in the
        // same order as the rows on screen.
        auto at = std::find_if(paid.begin(), paid.end(), [&](const Paid& p) { return p.label == label; });
        if (at == paid.end()) {
            paid.append(Paid{label, {}});
            at = paid.end() - 1;
        }
        // A row with neither number would add an empty entry to the EMI list, so it is named by
        // its case alone.
        if (r.refNo || r.drawNo)
            at->emis << r.emiText();
    }
    if (elsewhere) {
        QStringList named;
        // All cases paid are named, the matching one too. Two instalments of case 12 and an
        // unnumbered item of no case with an empty entry give "Case No. 12 (EMI No. 3, 4) and
        // items of no case".
        for (const Paid& p : std::as_const(paid))
            named << (p.emis.isEmpty() ? p.label
                                       : p.label + QStringLiteral(" (EMI No. ") + p.emis.join(QStringLiteral(", ")) +
                                             QLatin1Char(')'));
        // The list can't be empty here: whatever row sets elsewhere also adds its label to paid.
        const QString last = named.takeLast();
        const QString list = named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        // Both texts go into one arg call, so a percent sign followed by a digit in a case number
        // isn't taken for a placeholder.
        return QStringLiteral("Case No. %1 is not the case this entry pays: its amount is set against %2.")
                   .arg(number, list) +
               again;
    }
    // Every set-off matched the number, so the wider lookup below isn't needed.
    if (anySetOff)
        return std::nullopt;

    // Nothing set off: the number stands unless it is only another party's case.
    QStringList others;
    // The first half finds case vouchers, the second carried cases, which have no voucher and keep
    // their number in OT1. Each half has its own placeholder, so the number is bound twice.
    for (const QVariantMap& c :
         rows(db,
              QStringLiteral("SELECT PartyID AS Party, PartyName AS Name FROM Voucher WHERE TransactionType IN "
                             "('New Case', 'Old Case') AND PurchaseBillNo = ? UNION ALL SELECT AccountID, "
                             "AccountName FROM Ref WHERE VoucherID = 0 AND Method = 'New Ref' AND TransactionType IN "
                             "('New Case', 'Old Case') AND OT1 = ?"),
              {number, number})) {
        // One case of this party is enough, even if other parties have cases of the same number.
        if (c.value(QStringLiteral("Party")).toLongLong() == partyId)
            return std::nullopt;
        const QString name = c.value(QStringLiteral("Name")).toString();
        // A carried case has a row for each instalment, so without this check its customer would
        // be named many times.
        if (!others.contains(name, Qt::CaseInsensitive))
            others << name;
    }
    // A number that belongs to no case at all is allowed to stand.
    if (others.isEmpty())
        return std::nullopt;
    return QStringLiteral("Case No. %1 is a case of %2, not of %3: the entry would carry the number of a case it does "
                          "not pay.")
               .arg(number, others.join(QStringLiteral(", ")), partyName) +
           again;
}

// ---- the pending list ----

bool QuickEntry::partyHasRefs(qint64 partyId) {
    return scalar(companyDb(), QStringLiteral("SELECT 1 FROM Ref WHERE AccountID = ? LIMIT 1"), {partyId}).isValid();
}

// Takes the cheapest way that gives the right figure: a plain sum by key where no item exists or a
// single item lies outside the draws, and the full itemSettledSql working otherwise. A draw
// receipt's share can settle a different due from the one whose RefID it carries, so the plain sum
// would be wrong for draw items.
Amount QuickEntry::GetRefPending(qint64 refId, Amount refAmount, qint64 excludeVoucherId) {
    // What the set-off rows under the key took, read by the key alone.
    const auto setOffSum = [&](bool withoutDrawReceipts) {
        return Amount::fromStored(scalar(companyDb(),
                                         QStringLiteral("SELECT SUM(RefAmount) FROM Ref WHERE RefID = ? AND Method = "
                                                        "'Adjustment' AND (? = 0 OR VoucherID IS NULL OR VoucherID <> ?)") +
                                             (withoutDrawReceipts
                                                  ? QStringLiteral(" AND IFNULL(TransactionType, '') <> 'Draw Receipt'")
                                                  : QString()),
                                         {refId, excludeVoucherId, excludeVoucherId}));
    };
    // An aggregate without GROUP BY returns a row even when nothing matches; draw is then NULL, so
    // the count has to be tested first.
    const QVariantMap kind = firstRow(companyDb(),
                                      QStringLiteral("SELECT COUNT(*) AS n, MAX(IFNULL(DrawNo, 0) <> 0) AS draw FROM Ref "
                                                     "WHERE Method = 'New Ref' AND RefID = ?"),
                                      {refId});
    const qint64 items = kind.value(QStringLiteral("n")).toLongLong();
    // No item of that key: what its own set-off rows took.
    if (items == 0)
        return refAmount - setOffSum(false);
    // An item outside the draws, stored once, is settled by its own set-off rows other than draw
    // receipts' shares: no need to work out every item of its party.
    if (items == 1 && kind.value(QStringLiteral("draw")).toInt() == 0)
        return refAmount - setOffSum(true);
    QVariantList params;
    const qint64 account = scalar(companyDb(), QStringLiteral("SELECT AccountID FROM Ref WHERE Method = 'New Ref' AND "
                                                              "RefID = ? LIMIT 1"), {refId}).toLongLong();
    // Limited to the item's account, because a draw receipt is laid over all of that member's dues
    // and the item's share depends on the dues before it.
    const QString settled = itemSettledSql(QStringLiteral("Ref"), excludeVoucherId, params, account);
    // Added last, since its placeholder stands after the whole settled subquery.
    params << refId;
    return refAmount - Amount::fromStored(scalar(companyDb(),
                                                 QStringLiteral("SELECT SUM(s.settled) FROM Ref r JOIN ") + settled +
                                                     QStringLiteral(" s ON s.rid = r.rowid WHERE r.Method = 'New Ref' "
                                                                    "AND r.RefID = ?"),
                                                 params));
}

namespace {

// One pending-list row read from a query whose columns are RefID, RefNo, DueDate, TransactionType,
// VoucherID, RefAmount, the amount set against the item, DrawNo and EntryDate; false for an item
// with nothing pending, settled or paid ahead: a receipt sets nothing against it.
bool qePendingRow(const QSqlQuery& q, PendingRef& row) {
    // Columns are read by position, so both queries of LvLoadRef must keep the first nine in the
    // same order. The pending amount is tested first and a rejected row is left otherwise
    // unfilled.
    row.pending = Amount::fromStored(q.value(5)) - Amount::fromStored(q.value(6));
    if (row.pending.sign() <= 0)
        return false;
    row.refId = q.value(0).toLongLong();
    if (!q.value(1).isNull())
        row.refNo = q.value(1).toDouble();
    // NULL and 0 both read as 0 here and mean no draw, matching the IFNULL tests in the SQL.
    if (const double drawNo = q.value(7).toDouble(); drawNo != 0)
        row.drawNo = drawNo;
    row.dueDate = dateFromIso(q.value(2));
    row.entry = q.value(3).toString();
    row.itemVoucherId = q.value(4).toLongLong();
    row.postedOn = dateFromIso(q.value(8));
    return true;
}

}  // namespace

// Tries a light query first and falls back to the full draw working as soon as it meets a draw
// item. Both queries share one filter and order, so they list the same items in the same sequence
// and only the settled amounts can differ.
QVector<PendingRef> QuickEntry::LvLoadRef(qint64 partyId, qint64 caseVoucherId, qint64 excludeVoucherId,
                                          const QString& carriedCaseNo) {
    QString filter = QStringLiteral(" WHERE r.AccountID = ? AND r.Method = 'New Ref'");
    QVariantList filterParams{partyId};
    if (caseVoucherId != 0) {
        filter += QStringLiteral(" AND r.VoucherID = ?");
        filterParams << caseVoucherId;
    } else if (!carriedCaseNo.isEmpty()) {
        // The call also appends the values of its own placeholders to filterParams, which is why
        // they are gathered here and not listed again for each query.
        filter += QStringLiteral(" AND ") + carriedCaseItems(QStringLiteral("r"), carriedCaseNo, partyId, filterParams);
    }
    // Case by case in the order the cases were made, then by instalment: the items carried from the
    // years before (all of VoucherID 0) first, in the order their years gave them (CarriedOrder).
    const QString order = QStringLiteral(" ORDER BY r.VoucherID, IFNULL(r.CarriedOrder, 0), r.RefNo, r.rowid");

    // An item outside the draws is settled by its own set-off rows (by its key) other than draw
    // receipts' shares, as itemSettledSql counts it: each listed item reads them through the item
    // index, without working out every item of the party. Only a list with an item of a draw
    // needs the whole working (the draw receipts' shares laid over the member's dues).
    QVariantList params{excludeVoucherId, excludeVoucherId};
    // The exclusion pair comes first because its subquery stands in the column list, ahead of the
    // WHERE clause.
    params << filterParams;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.TransactionType, r.VoucherID, r.RefAmount, "
                                      "(SELECT SUM(a.RefAmount) FROM Ref a WHERE a.RefID = r.RefID AND a.Method = "
                                      "'Adjustment' AND IFNULL(a.TransactionType, '') <> 'Draw Receipt' AND (? = 0 OR "
                                      "a.VoucherID IS NULL OR a.VoucherID <> ?)) AS Settled, r.DrawNo, r.EntryDate, "
                                      "IFNULL(r.DrawNo, 0) <> 0 AS DrawItem FROM Ref r") +
                           filter + order,
                       params);
    QVector<PendingRef> out;
    bool drawItem = false;
    // Stops at the first draw item, since its settled amount and the list as a whole must then
    // come from the second query.
    while (!drawItem && q.next()) {
        drawItem = q.value(9).toBool();
        PendingRef row;
        if (!drawItem && qePendingRow(q, row))
            out.append(row);
    }
    // The loop may have stopped early, so the open cursor is released before the next query runs
    // on the same connection.
    q.finish();
    if (!drawItem)
        return out;

    // One query: each item with the sum of its set-off rows beside it.
    params.clear();
    // Given the whole party even when the list is limited to one case: dues outside the filter
    // still take their part of the draw receipts, and leaving them out would move their shares
    // onto the listed dues.
    const QString settled = itemSettledSql(QStringLiteral("Ref"), excludeVoucherId, params, partyId);
    params << filterParams;
    // Rows gathered before the draw item was met would otherwise appear twice.
    out.clear();
    QSqlQuery all = exec(companyDb(),
                         QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.TransactionType, r.VoucherID, "
                                        "r.RefAmount, s.settled AS Settled, r.DrawNo, r.EntryDate FROM Ref r LEFT JOIN ") +
                             settled + QStringLiteral(" s ON s.rid = r.rowid") + filter + order,
                         params);
    while (all.next()) {
        PendingRef row;
        if (qePendingRow(all, row))
            out.append(row);
    }
    return out;
}

// With 500, 300 and 200 pending, an amount of 700 gives 500, 200 and 0. An amount of 1200 fills
// all three and leaves 200 over, which isn't returned; the caller sees it through continueRefusal,
// where the adjusted total falls short.
void QuickEntry::GetRectAmtCalculate(QVector<PendingRef>& rows, Amount amount) {
    Amount remainder = amount;
    for (int i = 0; i < rows.size(); ++i) {
        PendingRef& row = rows[i];
        // An item paid ahead (nothing pending) takes no share.
        const Amount taken = std::max(Amount(), remainder > row.pending ? row.pending : remainder);
        row.adjusted = taken;
        // On the last row an amount above what is pending stays unassigned.
        remainder -= taken;
    }
}

void QuickEntry::setAdjusted(QVector<PendingRef>& rows, int index, Amount adjusted) {
    // An index outside the list, such as -1 for no selection, changes nothing.
    if (index < 0 || index >= rows.size())
        return;
    // Stored as given, without a cap and without touching other rows, so the total may no longer
    // equal the amount until continueRefusal checks it.
    rows[index].adjusted = adjusted;
}

RefTotals QuickEntry::GridTotAmt(const QVector<PendingRef>& rows) {
    RefTotals totals;
    for (const PendingRef& row : rows) {
        totals.bill += row.pending;
        totals.adjusted += row.adjusted;
        // Can be negative for a row adjusted by hand above its pending amount, and then lowers the
        // balance total.
        totals.balance += row.balance();
    }
    return totals;
}

// Demands exact equality, so too much set off is refused as well as too little. With 800 pending
// and fully adjusted, an amount of 1000 reports 800 against 1000 and adds that the list has 800 in
// all; an amount of 700 reports only the two figures that differ.
std::optional<QString> QuickEntry::continueRefusal(const QVector<PendingRef>& rows, Amount amount) {
    const RefTotals totals = GridTotAmt(rows);
    if (totals.adjusted == amount)
        return std::nullopt;
    // The figures that differ, and what the list holds when the amount is more than all of it.
    QString reason = QStringLiteral("\n\nThe Adj. Amt. column adds up to %1, not the amount %2")
                         .arg(totals.adjusted.format00(), amount.format00());
    if (amount > totals.bill)
        reason += QStringLiteral("; the list has %1 pending in all").arg(totals.bill.format00());
    return quickContinueText(amount.plain()) + reason + QLatin1Char('.');
}

QString QuickEntry::continueTitle() {
    return QStringLiteral("Against This Bill");
}

// ---- amounts ----

QString QuickEntry::zeroAmountText() {
    return QStringLiteral("Amount can not be zero");
}

QString QuickEntry::negativeAmountText() {
    return QStringLiteral("Total Amount can not be negative: type the amount received or paid; money going the "
                          "other way is entered as the other kind.");
}

QString QuickEntry::negativePenaltyText() {
    return QStringLiteral("Plenty can not be negative: type the penalty collected, or leave it empty.");
}

// Checks the amount box completely before the penalty box, so when both are wrong the message is
// about the amount. A zero penalty passes, but a zero amount doesn't, even with a penalty beside
// it.
QuickAmounts QuickEntry::readAmounts(const QString& amountText, const QString& penaltyText) {
    const std::optional<Amount> amount = Amount::fromTyped(amountText);
    if (!amount)
        throw PostingRefused(amountRefusal(QStringLiteral("Total Amount"), amountText));
    if (amount->isZero())
        throw PostingRefused(zeroAmountText());
    if (amount->sign() < 0)
        throw PostingRefused(negativeAmountText());
    const std::optional<Amount> penalty = Amount::fromTyped(penaltyText);
    if (!penalty)
        throw PostingRefused(amountRefusal(QStringLiteral("Plenty"), penaltyText));
    if (penalty->sign() < 0)
        throw PostingRefused(negativePenaltyText());
    return QuickAmounts{*amount, *penalty};
}

// Never refuses, because it runs on half-typed text: "500" with "x" gives 500. A sum shown here
// therefore doesn't mean that readAmounts will accept the boxes.
QString QuickEntry::paymentAmountText(const QString& amountText, const QString& penaltyText) {
    return (Amount::fromTyped(amountText).value_or(Amount()) + Amount::fromTyped(penaltyText).value_or(Amount())).plain();
}

}  // namespace hv
