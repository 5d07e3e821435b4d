/*
 * Lists debtor and creditor accounts with their balances on a date and passes such lists on to the
 * print table, an SMS queue or a workbook. Balances are summed inside SQL in paise with debit
 * positive, so the receivable lists keep those above zero and the payable list those below. The
 * helper functions return pieces of SQL and add their values to a parameter list, which means they
 * must be called in the order in which their placeholders stand in the finished statement. The
 * over-all balance has its own query, with separate debit and credit sums and a different opening
 * column.
 */
#include "books/Outstanding.h"

#include "app/Placeholders.h"
#include "app/SmsGateway.h"
#include "app/SmsTemplateStore.h"
#include "data/AccountGroups.h"
#include "entries/CaseByNumber.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Xlsx.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>
#include <stdexcept>

namespace hv {

namespace {

// Also the fixed scope of the group list, the pick lists and the over-all balance, which offer no
// choice of family.
const QList<AccountGroup> kOsBothFamilies = {AccountGroup::SundryDebtors, AccountGroup::SundryCreditors};

// The kinds that stay out of a receivable balance unless both families are chosen.
const char* const kOsLeftOutKinds[] = {"Stock Issue", "Stock Receive", "Simple Payment", "Simple Receipt",
                                       "Stock Issue Return", "Stock Receive Return"};

// One flag alone narrows the list to its family. Both set or both clear give the two families
// together, so leaving the two boxes empty does not produce an empty list.
QList<AccountGroup> osFamilies(bool customers, bool suppliers) {
    if (customers && !suppliers)
        return {AccountGroup::SundryDebtors};
    if (suppliers && !customers)
        return {AccountGroup::SundryCreditors};
    return kOsBothFamilies;
}

// "a is an account of the families' groups or of a group anywhere below one".
QString osFamilyCondition(const QList<AccountGroup>& families, QVariantList& params) {
    // The values for the group condition are added to the end of params, so call this at the point
    // where the condition stands in the statement.
    return QStringLiteral("a.AccountsGroupID IN (%1)").arg(groupsBelowSql(families, params));
}

// The balance of Account a as on a date, in paise: the opening by its side and the lines' debits
// less credits up to the day (the kinds left out when asked).
QString osBalanceExpression(bool leaveOutKinds, const QDate& asOn, QVariantList& params) {
    // Stays empty when every kind counts, which leaves the ledger condition with the account and
    // the date.
    QString kinds;
    if (leaveOutKinds) {
        QString marks;
        // Adds one placeholder and one bound name per kind, keeping marks and values equal in
        // number.
        for (const char* k : kOsLeftOutKinds) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            params << QString::fromUtf8(k);
        }
        // A line of no kind fails NOT IN as well: it counts only when every line counts.
        kinds = QStringLiteral(" AND l.TranType NOT IN (") + marks + QLatin1Char(')');
    }
    // The date's placeholder stands before those of the kinds, but the kinds are already in the
    // list, so the date goes to the front. That is the front of the whole list: params must be
    // empty on entry and this expression must come first in the statement. The result is the date
    // followed by the six kinds, or the date alone.
    params.prepend(isoDate(asOn));
    // The opening is positive for side D and negative for anything else; a ledger line that is
    // neither D nor C counts as 0. COALESCE turns the NULL sum of an account without lines into 0,
    // which keeps its opening from being lost. An opening of 1,000.00 credit and debits of
    // 1,500.00 up to the day give -100000 + 150000 = 50000 paise, a receivable of 500.00. Lines
    // dated on the day itself are included.
    return QStringLiteral("(CASE WHEN a.DC = 'D' THEN 1 ELSE -1 END * %1 "
                          "+ COALESCE((SELECT SUM(CASE l.DC WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END * "
                          "%2) FROM Ledger l "
                          "WHERE l.AccountID = a.AccountID AND l.EntryDate <= ?")
               .arg(storedPaiseCall(QStringLiteral("a.OpBal")), storedPaiseCall(QStringLiteral("l.Amount"))) +
           kinds + QStringLiteral("), 0))");
}

// Three values give "?,?,?". Zero would give an empty list, so the caller uses it after checking
// that something was picked.
QString osMarks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// Reads by position: the six columns of kOsPartyColumns and then the balance in paise as the
// seventh. A change in either place needs the same change in the other.
OutstandingParty osParty(const QSqlQuery& q) {
    OutstandingParty p;
    p.accountId = q.value(0).toLongLong();
    p.name = q.value(1).toString();
    p.city = q.value(2).toString();
    p.mobile = q.value(3).toString();
    p.groupName = q.value(4).toString();
    p.groupId = q.value(5).toLongLong();
    p.balance = Amount::fromPaise(q.value(6).toLongLong());
    return p;
}

// Ends with a comma because the balance expression is joined on directly behind it.
const QString kOsPartyColumns = QStringLiteral("a.AccountID, a.AccountName, a.City, a.Mobile, a.AccountsGroupName, a.AccountsGroupID, ");

}  // namespace

// Narrows the accounts by family, by picks or typed texts and by agent in SQL, then tests the sign
// and the limit on the finished balances.
QVector<OutstandingParty> LoadOutstandingReceivable(const QDate& asOn, const OutstandingFilter& f) {
    // True when the two boxes are both ticked. It then lets every kind of line count and drops the
    // agent condition. Leaving both boxes empty selects the same families but is not this case:
    // the kinds stay out and the agent condition applies.
    const bool both = f.customers && f.suppliers;
    QVariantList balanceParams;
    const QString balance = osBalanceExpression(!both, asOn, balanceParams);
    // The balance stands in the select list, ahead of WHERE, so its values open the parameter list
    // and the conditions add theirs behind them.
    QVariantList params = balanceParams;
    QStringList where{osFamilyCondition(osFamilies(f.customers, f.suppliers), params)};
    // Ticked entries take the place of the typed group, account and city texts. A pick mode with
    // nothing ticked is no selection, and the typed texts apply again.
    const bool selection = (f.pick == OutstandingPick::Group && !f.pickedGroups.isEmpty()) ||
                           ((f.pick == OutstandingPick::City || f.pick == OutstandingPick::Area) && !f.picked.isEmpty());
    if (!selection) {
        where << likePrefixFilter(QStringLiteral("a.AccountsGroupName"), f.group, params)
              << likePrefixFilter(QStringLiteral("a.AccountName"), f.account, params)
              << likePrefixFilter(QStringLiteral("a.City"), f.city, params);
    } else if (f.pick == OutstandingPick::Group) {
        // A ticked group stands for itself and every group below it.
        where << QStringLiteral("a.AccountsGroupID IN (%1)").arg(groupsBelowIdsSql(f.pickedGroups, params));
    } else {
        where << (f.pick == OutstandingPick::City ? QStringLiteral("a.City IN (") : QStringLiteral("a.OT20 IN (")) +
                     osMarks(f.picked.size()) + QLatin1Char(')');
        // One value per placeholder made by osMarks, added right after the condition so that the
        // order holds.
        for (const QString& t : f.picked)
            params << t;
    }
    // With neither family ticked the typed group text narrows the list even when entries are
    // picked.
    if (!f.customers && !f.suppliers)
        where << likePrefixFilter(QStringLiteral("a.AccountsGroupName"), f.group, params);
    if (!both) {
        // The agent's values are kept in lists of their own because the two pieces of SQL are
        // built before the condition around them; they join the main list once that condition is
        // in place.
        QVariantList agentParams;
        const QString agent = likePrefixFilter(QStringLiteral("v.BrokerName"), f.agent, agentParams);
        // A case carried into this year counts as a case of this year: its agent is the one its
        // voucher named in the year it was made (none known for a case carried without it).
        QVariantList carriedAgentParams;
        // The carried voucher is stored as JSON, so the agent's name is taken out of it with
        // json_extract. The join is a LEFT JOIN, so a case without a carried record gives NULL
        // here and passes the test for an unknown agent.
        const QString carriedAgent =
            likePrefixFilter(QStringLiteral("json_extract(c.Voucher, '$.BrokerName')"), f.agent, carriedAgentParams);
        where << QStringLiteral("(EXISTS (SELECT 1 FROM Voucher v WHERE v.TransactionType = 'New Case' AND "
                                "v.PartyID = a.AccountID AND (v.BrokerName IS NULL OR ") + agent +
                     QStringLiteral(")) OR EXISTS (SELECT 1 FROM Ref r LEFT JOIN CarriedCase c ON ") +
                     carriedCaseOn(QStringLiteral("c"), QStringLiteral("r")) +
                     QStringLiteral(" WHERE r.VoucherID = 0 AND r.Method = 'New Ref' AND r.TransactionType = 'New Case' "
                                    "AND r.AccountID = a.AccountID AND (json_extract(c.Voucher, '$.BrokerName') IS NULL OR ") +
                     carriedAgent + QStringLiteral(")))");
        // The condition asks for at least one new case, made this year or carried in, so an
        // account without cases drops out here. A case that names no agent passes whatever agent
        // was typed. The values follow in the order of the two EXISTS parts, this year's vouchers
        // first.
        params << agentParams << carriedAgentParams;
    }
    // The id as second sort key gives accounts of the same name a fixed order.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT ") + kOsPartyColumns + balance + QStringLiteral(" FROM Account a WHERE ") +
                           where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY a.AccountName, a.AccountID"),
                       params);
    QVector<OutstandingParty> out;
    while (q.next()) {
        OutstandingParty p = osParty(q);
        // Settled accounts and those in credit are left out. The limit is an upper bound that
        // still belongs to the list: with a limit of 5,000.00 a balance of 5,000.00 stays and
        // 5,000.01 is skipped.
        if (p.balance.sign() <= 0 || (f.limit && p.balance > *f.limit))
            continue;
        out.append(p);
    }
    return out;
}

// Runs two queries, one for the groups and one for the accounts, and joins them in memory into
// headings followed by their parties.
QVector<OutstandingGroupRow> LoadOutstandingReceivableGroups(const QDate& asOn) {
    const QSqlDatabase db = companyDb();
    // The group query has its own parameter list, as it is executed apart from the account query.
    QVariantList gp;
    const QVector<QVariantMap> groups =
        rows(db,
             QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID IN (%1) "
                            "ORDER BY AccountsGroupID, AccountsGroupName")
                 .arg(groupsBelowSql(kOsBothFamilies, gp)),
             gp);
    QVariantList params;
    // Every kind of line counts here, as the list covers both families. This call must stay before
    // the family condition, since it puts the date at the front of params.
    const QString balance = osBalanceExpression(false, asOn, params);
    const QString family = osFamilyCondition(kOsBothFamilies, params);
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT ") + kOsPartyColumns + balance + QStringLiteral(" FROM Account a WHERE ") +
                           family + QStringLiteral(" ORDER BY a.AccountsGroupID, a.AccountName, a.AccountID"),
                       params);
    // The hash has no order of its own. The parties of a group keep the name order of the query,
    // and the order of the groups comes from the first query.
    QHash<qint64, QVector<OutstandingParty>> byGroup;
    while (q.next()) {
        OutstandingParty p = osParty(q);
        if (p.balance.sign() > 0)
            byGroup[p.groupId].append(p);
    }
    QVector<OutstandingGroupRow> out;
    for (const QVariantMap& g : groups) {
        const qint64 id = g.value(QStringLiteral("AccountsGroupID")).toLongLong();
        const QString name = g.value(QStringLiteral("AccountsGroupName")).toString();
        // The heading is added before its parties are looked up, so a group without any receivable
        // still appears, with a zero amount. The id in a heading is the group's, in the rows below
        // it the account's.
        out.append(OutstandingGroupRow{true, id, name, QString(), QString(), Amount()});
        // A group missing from the hash yields an empty list here, so no party rows follow its
        // heading.
        for (const OutstandingParty& p : byGroup.value(id))
            out.append(OutstandingGroupRow{false, p.accountId, p.name, p.mobile, name, p.balance});
    }
    return out;
}

// Has neither typed filters nor left-out kinds: a balance here covers all ledger lines up to the
// date.
QVector<OutstandingParty> LoadOutstandingPayable(const QDate& asOn, bool customers, bool suppliers) {
    QVariantList params;
    const QString balance = osBalanceExpression(false, asOn, params);
    const QString family = osFamilyCondition(osFamilies(customers, suppliers), params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT ") + kOsPartyColumns + balance + QStringLiteral(" FROM Account a WHERE ") +
                           family + QStringLiteral(" ORDER BY a.AccountName, a.AccountID"),
                       params);
    QVector<OutstandingParty> out;
    while (q.next()) {
        OutstandingParty p = osParty(q);
        // The balance is passed on with its minus sign; a payable of 300.00 is returned as
        // -300.00.
        if (p.balance.sign() < 0)
            out.append(p);
    }
    return out;
}

QString OutstandingTotalText(const QVector<Amount>& balances) { return sumOf(balances).indian(); }

// Pairs the name to show with the id to filter by. The ids fit pickedGroups, where a ticked group
// also brings in the groups below it.
QVector<QPair<QString, qint64>> OutstandingGroupChoices() {
    QVariantList p;
    QVector<QPair<QString, qint64>> out;
    for (const QVariantMap& m : rows(companyDb(),
                                     QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM AccountsGroup WHERE "
                                                    "AccountsGroupID IN (%1) ORDER BY AccountsGroupName")
                                         .arg(groupsBelowSql(kOsBothFamilies, p)),
                                     p))
        out.append({m.value(QStringLiteral("AccountsGroupName")).toString(),
                    m.value(QStringLiteral("AccountsGroupID")).toLongLong()});
    return out;
}

namespace {
// The column name becomes part of the SQL text and cannot be bound, so pass a fixed name as the
// two callers below do. Accounts with NULL in the column give one empty entry in the choices.
QStringList osDistinct(const QString& column) {
    QVariantList p;
    const QString family = osFamilyCondition(kOsBothFamilies, p);
    QStringList out;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DISTINCT a.") + column + QStringLiteral(" FROM Account a WHERE ") + family +
                           QStringLiteral(" ORDER BY 1"),
                       p);
    while (q.next())
        out << q.value(0).toString();
    return out;
}
}  // namespace

QStringList OutstandingCityChoices() { return osDistinct(QStringLiteral("City")); }
// Areas are read from OT20, the same column that an area pick is compared with in the receivable
// list.
QStringList OutstandingAreaChoices() { return osDistinct(QStringLiteral("OT20")); }

void WriteOutstandingPrinting(OutstandingReport report, const QVector<OutstandingPrintParty>& parties, const QDate& asOn) {
    PrintingWriter w(HeaderColumn::Email, HeaderColumn::DutyType);
    // Anything other than the payable report is titled as receivable, so the grouped report shares
    // that title.
    const QString title = (report == OutstandingReport::Payable ? QStringLiteral("OUTSTANDING PAYABLE REPORT AS ON : ")
                                                                : QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON : ")) +
                          formatDate(asOn);
    // The city is filled for the plain receivable report alone, and the group name for all but the
    // payable one. The balance goes in as a number with its sign.
    for (const OutstandingPrintParty& p : parties)
        w.addRow({{QStringLiteral("t1"), p.name},
                  {QStringLiteral("T19"), p.mobile},
                  {QStringLiteral("T20"), report == OutstandingReport::Receivable ? p.city : QString()},
                  {QStringLiteral("T31"), report == OutstandingReport::Payable ? QString() : p.groupName},
                  {QStringLiteral("N1"), p.balance.toDouble()},
                  {QStringLiteral("t17"), title}});
    w.commit();
}

// Takes the first stored template whose switch equals 1. A NULL or unreadable switch converts to 0
// and counts as off. An empty return means that there is nothing to send, and QueueOutstandingSms
// refuses such a text.
QString OutstandingSmsTemplate() {
    for (const StoredSmsTemplate& t : readSmsTemplates(companyDb(), {QString::fromUtf8(OutstandingSmsEvent)}))
        if (t.sendSwitch.toDouble() == 1.0)
            return t.text.toString();
    return QString();
}

QString OutstandingSmsText(const QString& templateText, const QString& partyName, Amount balance, const QDate& asOn,
                           const QVariantMap& account, const QString& companyName, const QDate& today) {
    // A column missing from the map gives an empty text. Keys are case sensitive, so "city" and
    // "State" must be spelled as they are in the account row.
    const auto col = [&](const char* c) { return account.value(QString::fromUtf8(c)).toString(); };
    // The keys are the placeholder names a template may use. "Date" is the day of the balance and
    // "Current Date" the day passed as today, so a message written on the 5th about the balance of
    // the 1st can name both.
    const QMap<QString, QString> values{
        {QStringLiteral("Party Name"), partyName},
        {QStringLiteral("Balance as on Date"), balance.format00()},
        {QStringLiteral("Date"), formatDate(asOn)},
        {QStringLiteral("Address Line 1"), col("address")},
        {QStringLiteral("Address Line 2"), col("address2")},
        {QStringLiteral("City"), col("city")},
        {QStringLiteral("State"), col("State")},
        {QStringLiteral("Phone"), col("phone")},
        {QStringLiteral("Mobile"), col("mobile")},
        {QStringLiteral("Email"), col("Email")},
        {QStringLiteral("Contact Person"), col("ContactPerson")},
        {QStringLiteral("Bank Account No."), col("OT2")},
        {QStringLiteral("Bank Name"), col("OT1")},
        {QStringLiteral("Cheque Printing Name"), col("OT3")},
        {QStringLiteral("Name of Company"), companyName},
        {QStringLiteral("Current Date"), formatDate(today)},
    };
    return fillPlaceholders(templateText, values);
}

QString OutstandingSmsNoGatewayText() {
    return QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options");
}
QString OutstandingSmsNoTemplateText() {
    return QStringLiteral("The SMS template \"Outstanding Receivable\" is empty or switched off.\r"
                          "Set it in the SMS templates before sending.");
}

// Checks the settings, the template and the database before touching the queue, then replaces the
// queue's content with one request per party that has a mobile number. Failures leave as
// exceptions whose texts are worded for the user.
OutstandingSmsResult QueueOutstandingSms(const QVector<OutstandingSmsParty>& parties, const QString& templateText,
                                         const QDate& asOn, const QString& companyName, const QDate& today,
                                         bool forOutsideSender) {
    // The three parts are changed below for this run in the local copy.
    GatewaySettings g = loadGatewaySettings();
    if (g.part1.trimmed().isEmpty())
        throw std::runtime_error(OutstandingSmsNoGatewayText().toStdString());
    if (templateText.trimmed().isEmpty())
        throw std::runtime_error(OutstandingSmsNoTemplateText().toStdString());
    if (forOutsideSender) {
        // The outside sender takes whole requests: the secret is put back (from the keyring, or
        // asked for; an older row's serves as it stands and moves into the keyring).
        GatewaySecrets secrets;
        // The texts come back in the order given, and that order is kept when they are put back.
        // Without a result the function stops here, before the old queue is deleted.
        const std::optional<QStringList> parts = secrets.fill({g.part1, g.part2, g.part3});
        if (!parts)
            throw std::runtime_error(gatewaySecretNotGivenText().toStdString());
        g.part1 = (*parts)[0];
        g.part2 = (*parts)[1];
        g.part3 = (*parts)[2];
    } else {
        // The queue the program sends itself holds no secret: an older row's goes into the keyring
        // first, and the requests carry its mark.
        moveGatewaySecretsOutOfOptions();
        // The order of the three parts is kept here too, because the request is later put together
        // from them by position.
        const QStringList marked = markedGatewayTexts({g.part1, g.part2, g.part3});
        g.part1 = marked[0];
        g.part2 = marked[1];
        g.part3 = marked[2];
    }
    const QString connection = QString::fromUtf8(SmsDb);
    // Tested before the connection is fetched, so that the user gets a clear message about the SMS
    // database.
    if (!Db::isOpen(connection))
        throw std::runtime_error("The SMS database (SMS.db) is not open: no SMS can be queued.");
    OutstandingSmsResult result;
    const QSqlDatabase sms = Db::get(connection);
    // Deletion and inserts share one transaction on the SMS database. The commit is reached after
    // the last party, so an exception on the way does not leave a half-filled queue committed.
    Transaction tx(sms);
    // The table holds one run at a time: rows left from an earlier call are removed, not added to.
    exec(sms, QStringLiteral("DELETE FROM Printing"));
    for (const OutstandingSmsParty& p : parties) {
        // A party without a number is counted and passed over, which lets the caller report it
        // while the others are still queued.
        if (p.mobile.trimmed().isEmpty()) {
            ++result.withoutMobile;
            continue;
        }
        // The account is read again for its address and bank texts, from the company database and
        // not the SMS one.
        const QVariantMap account = firstRow(companyDb(), QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"),
                                             {p.accountId});
        // One missing account stops the whole run, as it shows that the list is older than the
        // books.
        if (account.isEmpty())
            throw std::runtime_error((QStringLiteral("The account ") + p.name +
                                      QStringLiteral(" is no longer in the books. Load the list again."))
                                         .toStdString());
        // Name and balance come from the list the user saw; the other texts come from the account
        // row just read.
        const QString text = OutstandingSmsText(templateText, p.name, p.balance, asOn, account, companyName, today);
        insertRow(sms, QStringLiteral("Printing"),
                  {{QStringLiteral("M1"), gatewayRequestUrl(g.part1, g.part2, p.mobile, g.part3, text)},
                   {QStringLiteral("M2"), text},
                   {QStringLiteral("M3"), p.mobile},
                   {QStringLiteral("M4"), p.balance.format00()}});
        // After the loop, queued and withoutMobile together equal the number of parties passed in.
        ++result.queued;
    }
    tx.commit();
    return result;
}

namespace {
// A static inside the function is created at first use, so the order in which source files are
// initialised does not matter. The setter and the getter below reach the same object.
OutstandingWhatsAppOpener& osOpener() {
    static OutstandingWhatsAppOpener opener;
    return opener;
}
}  // namespace
void setOutstandingWhatsAppOpener(OutstandingWhatsAppOpener opener) { osOpener() = std::move(opener); }
// Returns a reference to the shared object, so a later call of the setter shows through a
// reference taken earlier.
const OutstandingWhatsAppOpener& outstandingWhatsAppOpener() { return osOpener(); }

// ---------------------------------------------------------------- over-all balance

QVector<OverAllBalanceRow> LoadOverAllBalance(const QDate& asOn, const QString& searchKind, const QString& text,
                                              bool zeroBalance) {
    // The two dates belong to the debit and credit sums in the select list, which stand before
    // WHERE; the values of the conditions follow them.
    QVariantList params{isoDate(asOn), isoDate(asOn)};
    QString where = osFamilyCondition(kOsBothFamilies, params);
    // An unknown or empty search kind ends in the last branch and searches the account name. The
    // two draw searches use EXISTS and not a join, so an account with several matching draws is
    // listed once.
    if (searchKind == QLatin1String("Mobile"))
        where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("a.Mobile"), text, params);
    else if (searchKind == QLatin1String("Draw No."))
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM Ref1 r WHERE r.AccountID = a.AccountID AND ") +
                 likePrefixFilter(QStringLiteral("CAST(r.DrawNo AS TEXT)"), text, params) + QLatin1Char(')');
    else if (searchKind == QLatin1String("Draw Name"))
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM Ref1 r WHERE r.AccountID = a.AccountID AND ") +
                 likePrefixFilter(QStringLiteral("r.DrawName"), text, params) + QLatin1Char(')');
    else if (searchKind == QLatin1String("Group"))
        where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("a.AccountsGroupName"), text, params);
    else if (searchKind == QLatin1String("Area"))
        where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("a.OT20"), text, params);
    else
        where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("a.AccountName"), text, params);
    // A pattern for one side: %1 takes the side letter and %2 the amount in paise. It is filled
    // twice below, for D and for C, and each copy brings one date placeholder.
    const QString sum = QStringLiteral(
        "COALESCE((SELECT SUM(%2) FROM Ledger l WHERE l.AccountID = "
        "a.AccountID AND l.DC = '%1' AND l.EntryDate <= ?), 0)");
    // The loop below reads these columns by position, so keep the order. The draw count covers
    // numbered draws alone, whereas OM5 supplies the text shown as draw numbers.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.AccountName, a.OM5, (SELECT COUNT(*) FROM Ref1 r WHERE "
                                      "r.AccountID = a.AccountID AND r.DrawNo IS NOT NULL), ") +
                           sum.arg(QLatin1Char('D')).arg(storedPaiseCall(QStringLiteral("l.Amount"))) + QStringLiteral(", ") +
                           sum.arg(QLatin1Char('C')).arg(storedPaiseCall(QStringLiteral("l.Amount"))) +
                           QStringLiteral(", a.OpBal1") +
                           QStringLiteral(" FROM Account a WHERE ") + where +
                           QStringLiteral(" ORDER BY a.AccountName, a.AccountID"),
                       params);
    QVector<OverAllBalanceRow> out;
    while (q.next()) {
        OverAllBalanceRow r;
        r.accountId = q.value(0).toLongLong();
        r.name = q.value(1).toString();
        r.drawNumbers = q.value(2).toString();
        r.drawCount = q.value(3).toLongLong();
        // The opening balance stands on its side, so that the balance is the account's balance as
        // on the date, as every other screen shows it, and debit less credit is that balance.
        const Amount opening = Amount::fromStored(q.value(6));
        // OpBal1 carries its side in its sign, unlike OpBal with its separate DC. With an opening
        // of -200, debits of 500 and credits of 100, the debit shows 500, the credit 100 + 200 =
        // 300 and the balance 200.
        r.debit = Amount::fromPaise(q.value(4).toLongLong()) + (opening.sign() > 0 ? opening : Amount());
        r.credit = Amount::fromPaise(q.value(5).toLongLong()) + (opening.sign() < 0 ? -opening : Amount());
        r.balance = r.debit - r.credit;
        // Accounts whose two sides cancel out are hidden unless the caller asks for them,
        // including those that had entries.
        if (!zeroBalance && r.balance.isZero())
            continue;
        out.append(r);
    }
    return out;
}

// Lays the sheet out from top to bottom: company name in row 0, heading and date in row 1, column
// heads in row 2, data from row 3 and the totals at the end. Rows and columns are counted from 0.
void WriteOverAllBalanceWorkbook(const QString& path, const QVector<OverAllBalanceRow>& rowsIn, const QString& companyName,
                                 const QString& heading, const QDate& asOn, const QVector<SheetTotal>& totals) {
    XlsxWriter book(path);
    book.addSheet();
    XlsxCellStyle title;
    title.bold = true;
    title.fontSize = 12;
    title.border = true;
    title.centred = true;
    book.mergeCells(0, 0, 0, 8, companyName, title);
    XlsxCellStyle sub;
    sub.centred = true;
    book.mergeCells(1, 0, 1, 8, heading + QStringLiteral(" AS ON ") + formatDate(asOn), sub);
    XlsxCellStyle head;
    head.bold = true;
    head.fontSize = 12;
    head.fontColor = Qt::white;
    head.fill = QColor(48, 141, 177);
    head.border = true;
    const char* heads[] = {"Account Name", "Draw No.", "Count (#)", "Debit", "Credit", "Balance Amt"};
    XlsxCellStyle cell;
    cell.border = true;
    // Starting widths are the lengths of the six headings, such as 12 for "Account Name", so a
    // column never gets narrower than its heading.
    int width[6] = {12, 8, 9, 5, 6, 11};
    for (int c = 0; c < 6; ++c)
        book.writeText(2, c, QString::fromUtf8(heads[c]), head);
    int r = 3;
    // Kinds, headings, widths and the cells built per row share one column order; a new column has
    // to be added to all four.
    const CellKind kinds[6] = {CellKind::Text, CellKind::Text, CellKind::Integer,
                               CellKind::Amount00, CellKind::Amount00, CellKind::Amount00};
    for (const OverAllBalanceRow& row : rowsIn) {
        const TypedCell cells[6] = {row.name, row.drawNumbers, row.drawCount, row.debit, row.credit, row.balance};
        for (int c = 0; c < 6; ++c) {
            writeSheetCell(book, r, c, cells[c], kinds[c], cell);
            // The length is taken from the formatted text, as that is what has to fit, and not
            // from the raw value.
            width[c] = std::max<int>(width[c], int(formatCell(cells[c], kinds[c]).size()));
        }
        ++r;
    }
    XlsxCellStyle total = cell;
    total.bold = true;
    // r already points past the last data row, so r + 1 leaves one row empty: ten accounts fill
    // rows 3 to 12 and the totals start in row 14.
    writeSheetTotals(book, r + 1, 0, totals, total, total);
    // Widths are set after the data, when the longest text is known, with two characters to spare:
    // a longest name of 30 gives a column of 32.
    for (int c = 0; c < 6; ++c)
        book.setColumnWidth(c, width[c] + 2);
    book.close();
}

}  // namespace hv
