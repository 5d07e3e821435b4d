#pragma once
// Shared set-up of the trial balance tests: a logged-in company (financial year 01-04-2024 to
// 31-03-2025) whose groups, accounts and ledger lines are only those a test writes.
#include "platform/Db.h"
#include "reports/ReportTestSupport.h"
#include "statements/TrialBalance.h"

#include <QApplication>
#include <QWidget>

namespace hv::test {

class TrialTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (const char* t : {"Ledger", "Voucher", "Account", "AccountsGroup"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportTest::TearDown();
    }

    void group(qint64 id, const QString& name, qint64 under = 0) {
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", id}, {"AccountsGroupName", name}, {"UnderGroupID", under}});
        m_groups.insert(id, name);
    }
    // An account with its opening balance (unsigned OpBal by DC; OpBal1 signed as the account
    // window writes it for "D" and "C").
    void account(qint64 id, const QString& name, qint64 groupId, const QVariant& opBal = 0.0,
                 const QVariant& dc = QStringLiteral("D"), const QVariant& city = QStringLiteral("Pune")) {
        const double o = opBal.isNull() ? 0.0 : opBal.toDouble();
        insertRow(db(), "Account",
                  {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", groupId},
                   {"AccountsGroupName", m_groups.value(groupId)}, {"OpBal", opBal}, {"DC", dc},
                   {"OpBal1", dc.toString() == QLatin1String("D") ? o : -o}, {"city", city}});
        m_accountGroup.insert(id, groupId);
    }
    // A ledger line: signed amount (debit positive), its kind, its book; the group copied from
    // the account unless given.
    void line(qint64 voucherId, const QDate& date, qint64 accountId, double amount1,
              const QVariant& kind = QStringLiteral("Journal"), int on5 = 0, qint64 groupId = -1) {
        const qint64 g = groupId >= 0 ? groupId : m_accountGroup.value(accountId);
        insertRow(db(), "Ledger",
                  {{"VoucherID", voucherId}, {"TranType", kind}, {"EntryDate", isoDate(date)}, {"AccountID", accountId},
                   {"Amount", qAbs(amount1)}, {"DC", amount1 >= 0 ? "D" : "C"}, {"Amount1", amount1},
                   {"AccountsGroupID", g}, {"AccountsGroupName", m_groups.value(g)}, {"ON5", on5}});
    }
    // A voucher head (the latest voucher date is the window's default To date).
    void voucher(qint64 id, const QDate& date, const QString& kind = QStringLiteral("Journal")) {
        insertRow(db(), "Voucher", {{"VoucherID", id}, {"TransactionType", kind}, {"EntryDate", isoDate(date)}});
    }

    // A row's amount cell as the grid shows it ("" for an empty cell).
    static QString dr(const TrialRow& r) { return r.debit ? r.debit->format00() : QString(); }
    static QString cr(const TrialRow& r) { return r.credit ? r.credit->format00() : QString(); }
    // The row of that caption; nullptr when there is none.
    static const TrialRow* rowNamed(const TrialView& v, const QString& head) {
        for (const TrialRow& r : v.rows)
            if (r.head == head)
                return &r;
        return nullptr;
    }
    static QStringList heads(const TrialView& v) {
        QStringList out;
        for (const TrialRow& r : v.rows)
            out << r.head;
        return out;
    }

    // The captions of the rows that carry a key (accounts, headings and totals).
    static QStringList accountHeads(const TrialView& v) {
        QStringList out;
        for (const TrialRow& r : v.rows)
            if (r.key)
                out << r.head;
        return out;
    }

    QHash<qint64, QString> m_groups;
    QHash<qint64, qint64> m_accountGroup;
};

}  // namespace hv::test
