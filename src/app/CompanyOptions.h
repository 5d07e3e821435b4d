#pragma once
// The company options the program reads, by readable names: one record read from the company's
// one-row table Options when the company opens and read again whenever a window saves options.
// Nothing else reads or writes the Options columns by name: they appear only in this module.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace hv {

struct CompanyOptions {
    bool stored = false;  // the company has its Options row (the last row counts when there are more)

    // SMS gateway (the settings panel of the SMS window)
    QString smsGatewayBase;  // Part 1: address, path and fixed parameters of the provider
    QString smsMobileKey;    // Part 2: between Part 1 and the mobile number
    QString smsTextKey;      // Part 3: between the mobile number and the text
    QString smsOwnerMobile;  // the owner's mobile for the daily summary
    QVariant smsToOwner;     // the owner's daily-summary switch, as stored ("1", "Y" …)

    // how entry windows open
    QString firstDateChoice;      // "Show Max Date", "Show Last Voucher Date", "Show Current Date" or other
    QString agentInQuickEntry;    // agent box in quick entry and draw receipt: "Y" on
    QString quickSaveFocus;       // where the quick entry's focus goes after a save ("Y" / "N")
    QString accountAgentSwitch;   // agent switch of the account master
    QString printNameCaption;     // caption of the account master's print-name box; empty keeps its own
    QVariant drawScheme;          // monthly draw system: 1 on, 0 or empty off, other values kept
    QString sideBarSwitch;        // the main window's side bar shows for "N"

    // books and bills
    QVariant inclusiveDays;  // the log book's interest counts both end days when not 0
    QVariant jsonLabel;      // the bill printing window's e-way bill label, as stored ("1", "Y" …)
    QVariant billCopies;     // copies a bill prints (1-5; 0 or empty: one single copy)

    // stock of the final accounts (compared exactly, letter case included)
    QString openingStockSource;     // "Items Opening Value" or "Manual"; any other value: no opening stock
    QString itemValuationMethod;    // the automatic closing-stock method ("Average Purchase Price" ...)
    QString closingStockMethod;     // "Automatic", "Manual" or "GP Ratio Wise"
};

// The saves: each writes its fields into the open company's Options in one transaction, every
// value bound, and then reads the record again. Throws DbError.
// The options window: printNameCaption, drawScheme and agentInQuickEntry, in every row.
void storeOptionsWindowFields(const CompanyOptions& o);
// The SMS window's gateway settings: the three parts, smsOwnerMobile and smsToOwner, written as
// given; a company without its Options row gets one.
void storeSmsGatewayFields(const CompanyOptions& o);

// The loader: the options row of the database (the last row wins; empty when there is none).
// Throws DbError.
CompanyOptions readCompanyOptions(const QSqlDatabase& db);

// The SMS gateway parts of every options row, in stored order (the address book's bulk send
// sends once through each), read from the database now. Throws DbError.
struct SmsGatewayParts {
    QString base, mobileKey, textKey;
};
QVector<SmsGatewayParts> readSmsGatewaysOfEveryRow(const QSqlDatabase& db);
// Writes the gateway parts of every options row of the open company as change gives them from
// that row's own, in one transaction, and reads the record again. Throws DbError.
void rewriteSmsGatewayParts(const std::function<SmsGatewayParts(const SmsGatewayParts&)>& change);

// The open company's options (empty while none is open).
const CompanyOptions& companyOptions();

// Reads the open company's options again (after a save, or to take up a change made elsewhere).
// On an error the record keeps what it held and DbError is thrown.
void refreshCompanyOptions();

// Sets the record from the newly opened company; a row that cannot be read leaves it empty.
void loadOpenedCompanyOptions();

}  // namespace hv
