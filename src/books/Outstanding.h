#pragma once
// The data work behind the outstanding analysis: the parties of the sundry debtors and creditors
// (and of the groups anywhere below them) with their balance as on a date, as the receivable list
// (filtered), the receivable list under its groups and the payable list; the pick-lists; the rows
// the three reports print; the SMS queue of the ticked receivable parties; and the over-all
// balance report of the same parties.
#include "app/SheetCells.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>

namespace hv {

inline constexpr const char* OutstandingTemplate = "Outstanding.rpt";
inline constexpr const char* OutstandingGroupedTemplate = "Outstanding Grouped.rpt";
inline constexpr const char* OutstandingSlipsTemplate = "Slips.rpt";
inline constexpr const char* OutstandingSmsEvent = "Outstanding Receivable";

// One party of a list.
struct OutstandingParty {
    qint64 accountId = 0;
    QString name;
    QString city;
    QString mobile;
    QString groupName;
    qint64 groupId = 0;
    Amount balance;  // debit positive
};

// The pick-list last opened and what is ticked in it.
enum class OutstandingPick { None, Group, City, Area };

// The filters of the receivable list.
struct OutstandingFilter {
    bool customers = false;   // "Customers"
    bool suppliers = false;   // "Suppliers"
    QString account;          // "Search Account": AccountName begins with
    QString group;            // "Group": AccountsGroupName begins with
    QString city;             // "City": City begins with
    QString agent;            // "Agent Name": a New Case voucher's BrokerName begins with (or has none)
    std::optional<Amount> limit;  // "Show Amount Less than": balances up to it
    OutstandingPick pick = OutstandingPick::None;
    QList<qint64> pickedGroups;   // Group pick: the ticked groups
    QStringList picked;           // City or Area pick: the ticked texts
};

// The receivable parties as on asOn by name: debit balances above zero (and within the limit).
// Unless both Customers and Suppliers are chosen, only parties of a New Case voucher of the agent
// (or of a new case carried into this year, its agent the one its voucher named) are listed and stock and simple entries (and lines of no kind) stay out of the balance. Every
// text is bound, the begins-with tests take the text literally. Throws DbError.
QVector<OutstandingParty> LoadOutstandingReceivable(const QDate& asOn, const OutstandingFilter& f);

// One row of the grouped receivable list: a group heading, or a party of the group above.
struct OutstandingGroupRow {
    bool heading = false;
    qint64 id = 0;        // the group's or the account's key
    QString name;
    QString mobile;
    QString groupName;    // the party's group (empty on a heading)
    Amount balance;
};
// Every group of the two families by key with its own parties of a debit balance (every line
// counts). Throws DbError.
QVector<OutstandingGroupRow> LoadOutstandingReceivableGroups(const QDate& asOn);

// The payable parties by name: credit balances (shown positive in balance... kept signed here).
QVector<OutstandingParty> LoadOutstandingPayable(const QDate& asOn, bool customers, bool suppliers);

// The sum of the balances as the total box shows it (Indian grouping; "0.00" for none).
QString OutstandingTotalText(const QVector<Amount>& balances);

// The pick-lists: groups (name and key) by name; the distinct cities and areas of the parties.
QVector<QPair<QString, qint64>> OutstandingGroupChoices();
QStringList OutstandingCityChoices();
QStringList OutstandingAreaChoices();

// ---- prints ----
enum class OutstandingReport { Receivable, ReceivableGrouped, Payable };
// One printed row: name, mobile, city, group name and balance.
struct OutstandingPrintParty {
    QString name, mobile, city, groupName;
    Amount balance;
};
void WriteOutstandingPrinting(OutstandingReport report, const QVector<OutstandingPrintParty>& parties, const QDate& asOn);

// ---- SMS ----
// The template of the outstanding SMS: its text when it is switched on, else empty.
QString OutstandingSmsTemplate();
// The message for one party: the template's placeholders filled from the party's Account row
// (missing values read as empty text).
QString OutstandingSmsText(const QString& templateText, const QString& partyName, Amount balance, const QDate& asOn,
                           const QVariantMap& account, const QString& companyName, const QDate& today);
struct OutstandingSmsParty {
    qint64 accountId = 0;
    QString name;
    QString mobile;
    Amount balance;
};
struct OutstandingSmsResult {
    int queued = 0;
    int withoutMobile = 0;
};
// Empties the SMS queue and writes one gateway request per party with a mobile (M1 the request,
// M2 the text, M3 the mobile, M4 the balance), in one transaction. The request holds the
// gateway's secret as its mark (SendQueuedSms puts it back as it sends), or, for an outside
// sender (forOutsideSender), in full, the secret put back from the keyring or asked for. An older
// row of Options holding the secret in clear has it moved into the keyring first. Refuses
// (std::runtime_error with the text to show) when the gateway is not set, the template is empty,
// the SMS database is not open or the secret asked for is not given; then nothing is queued.
OutstandingSmsResult QueueOutstandingSms(const QVector<OutstandingSmsParty>& parties, const QString& templateText,
                                         const QDate& asOn, const QString& companyName, const QDate& today,
                                         bool forOutsideSender = false);
QString OutstandingSmsNoGatewayText();
QString OutstandingSmsNoTemplateText();

// Opens the WhatsApp window for a party (the messaging layer sets it when the program starts).
using OutstandingWhatsAppOpener = std::function<void(const QString& mobile, const QString& name, Amount balance)>;
void setOutstandingWhatsAppOpener(OutstandingWhatsAppOpener opener);
const OutstandingWhatsAppOpener& outstandingWhatsAppOpener();

// ---- the over-all balance report ----
inline constexpr const char* OverAllSearchKinds[] = {"AccountName", "Mobile", "Draw No.", "Draw Name", "Group", "Area"};
struct OverAllBalanceRow {
    qint64 accountId = 0;
    QString name;
    QString drawNumbers;  // OM5
    qint64 drawCount = 0; // Ref1 rows with a draw number
    Amount debit, credit, balance;
};
// The parties whose chosen column begins with text (the Draw kinds: a membership's number or
// name), with the debits and credits up to asOn, the opening balance on its side and every ledger
// line (winner entries too), so that the balance is the account's balance as on asOn; without
// zeroBalance the parties whose balance is zero stay out. Throws DbError.
QVector<OverAllBalanceRow> LoadOverAllBalance(const QDate& asOn, const QString& searchKind, const QString& text,
                                              bool zeroBalance);
// Writes the report to an .xlsx workbook at path: the company name and the heading "AS ON" the
// date as two merged title rows, the six headings in row 3, one row per party from row 4 (the
// count and the three amounts as numbers, money in two decimals); after an empty row, the totals
// the window shows (caption in column A, figure in B).
void WriteOverAllBalanceWorkbook(const QString& path, const QVector<OverAllBalanceRow>& rows, const QString& companyName,
                                 const QString& heading, const QDate& asOn, const QVector<SheetTotal>& totals = {});

}  // namespace hv
