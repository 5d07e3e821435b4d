/*
 * Gives the account tests a company fixture that can show windows with a real keyboard focus,
 * write rows straight into the company database and read single values back. Accounts go through
 * saveAccount(), while ledger lines and vouchers are inserted as plain rows with just the columns
 * the helpers name. After each test the open windows are closed and their pending deletes run
 * before the company is torn down.
 */
#pragma once
// Shared helpers of the account, group and balance tests.
#include "masters/AccountService.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <ostream>

namespace hv::test {

// A company fixture that closes every window a test left open before the company goes away.
class AccountsTest : public CompanyTest {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // A closed window may only have asked for its deletion. Such a request waits for an event
        // loop to return to it, and processEvents() alone does not deliver it, so it is sent here
        // while the company is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    // Shows a window and makes it the active one, so that the focus moves as a user sees it
    // (also under a bare X server without a window manager).
    static bool activateWindow(QWidget* w) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        w->activateWindow();
        QApplication::setActiveWindow(w);
        const bool active = QTest::qWaitForWindowActive(w);
        QApplication::processEvents();
        return active;
    }

    // For a test that must see a closed window deleted before it goes on, without waiting for
    // TearDown.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static AccountRecord record(const QString& name, const QString& group = QStringLiteral("CUSTOMERS")) {
        AccountRecord r;
        r.name = name;
        r.groupName = group;
        return r;
    }

    static qint64 newAccount(const QString& name, const QString& group = QStringLiteral("CUSTOMERS"),
                             const QVector<DrawLine>& draws = {}, const QVector<AttachmentLine>& files = {}) {
        return saveAccount(record(name, group), draws, files).id;
    }

    // Splits the signed amount as the Ledger table keeps it: -500 gives Amount 500, DC "C" and
    // Amount1 -500; 0 counts as a debit. The group columns are left unset, so a test that needs
    // them fills them itself.
    static void ledgerLine(qint64 voucherId, qint64 accountId, const QString& name, const QString& date, double signedAmount,
                           const QVariant& on5 = 0) {
        insertRow(QString::fromUtf8(CompanyDb), QStringLiteral("Ledger"),
                  {{QStringLiteral("VoucherID"), voucherId},
                   {QStringLiteral("TranType"), QStringLiteral("Journal")},
                   {QStringLiteral("EntryDate"), date},
                   {QStringLiteral("AccountID"), accountId},
                   {QStringLiteral("AccountName"), name},
                   {QStringLiteral("Amount"), qAbs(signedAmount)},
                   {QStringLiteral("DC"), signedAmount >= 0 ? QStringLiteral("D") : QStringLiteral("C")},
                   {QStringLiteral("Amount1"), signedAmount},
                   {QStringLiteral("ON5"), on5}});
    }

    // The three ids are variants so that a caller can leave one NULL, as in a receipt without a
    // party.
    static void voucher(qint64 id, const QVariant& accountId, const QString& accountName, const QVariant& partyId,
                        const QString& partyName, const QVariant& brokerId, const QString& brokerName) {
        insertRow(QString::fromUtf8(CompanyDb), QStringLiteral("Voucher"),
                  {{QStringLiteral("VoucherID"), id},
                   {QStringLiteral("TransactionType"), QStringLiteral("Receipt")},
                   {QStringLiteral("EntryDate"), QStringLiteral("2024-05-01")},
                   {QStringLiteral("AccountID"), accountId},
                   {QStringLiteral("AccountName"), accountName},
                   {QStringLiteral("PartyID"), partyId},
                   {QStringLiteral("PartyName"), partyName},
                   {QStringLiteral("BrokerID"), brokerId},
                   {QStringLiteral("BrokerName"), brokerName}});
    }

    static QVariant value(const QString& sql, const QVariantList& params = {}) {
        return scalar(QString::fromUtf8(CompanyDb), sql, params);
    }
    static int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
};

}  // namespace hv::test
