#pragma once
// Clearing dates as the bank reconciliation gives them: each bank line of a voucher its own.
#include "bank/BankReco.h"
#include "bank/frmBankReconciliation.h"
#include "app/DataEvents.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "platform/Db.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace hv::test {

// A save as another copy of the program on the same file makes it: no notice of it reaches the
// lists open here, which keep what they read before it.
template <class Save>
void saveUntold(Save save) {
    const QSignalBlocker untold(&DataEvents::instance());
    save();
}

// The voucher's lines of a bank (an account of Bank Accounts or of a group below it), or of the one
// bank given, as the reconciliation lists them now.
inline QVector<BankRecoLine> bankLinesOf(qint64 voucherId, qint64 bankId = 0) {
    QVector<BankRecoLine> out;
    for (const QVariantMap& r :
         rows(companyDb(),
              "WITH RECURSIVE Banks(id) AS (VALUES (12) UNION SELECT g.AccountsGroupID FROM AccountsGroup g JOIN Banks b "
              "ON g.UnderGroupID = b.id) SELECT L.LineKey AS line FROM Ledger L "
              "WHERE L.VoucherID = ? AND (? = 0 OR L.AccountID = ?) AND L.AccountID IN (SELECT AccountID FROM Account "
              "WHERE AccountsGroupID IN (SELECT id FROM Banks)) ORDER BY L.rowid",
              {voucherId, bankId, bankId}))
        out << bankRecoLineAt(r.value("line").toLongLong());
    return out;
}

// Gives each of the voucher's bank lines (of the one bank given) the clearing date through the
// reconciliation's store, line by line as the user types it; loaded: the date the list showed.
inline void clearBankLines(qint64 voucherId, const QDate& cleared, const QDate& loaded = {}, qint64 bankId = 0) {
    for (const BankRecoLine& l : bankLinesOf(voucherId, bankId))
        storeClearingDate(l, loaded, cleared);
}

// The clearing dates the voucher's lines of a bank hold, as stored ("none" for a line without),
// joined by a blank; "no line" when it has none.
inline QString clearedOn(qint64 voucherId, qint64 bankId) {
    QStringList out;
    for (const QVariantMap& r : rows(companyDb(),
                                     "SELECT OD2 FROM Ledger WHERE VoucherID = ? AND AccountID = ? ORDER BY rowid",
                                     {voucherId, bankId}))
        out << (r.value("OD2").isNull() ? QStringLiteral("none") : r.value("OD2").toString());
    return out.isEmpty() ? QStringLiteral("no line") : out.join(' ');
}

// Lists the lines of a bank over a period in the reconciliation window, as choosing the bank and
// the dates and pressing OK does.
inline void listRecoBank(frmBankReconciliation* w, const QString& bank, const QDate& from, const QDate& to) {
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(bank));
    w->dtpFromDate->setDate(from);
    w->dtpToDate->setDate(to);
    w->cmdOK_Click();
}
// The reconciliation of a bank (by its name) from one day to another as the user asks it: the
// bank chosen, the days given, OK clicked; every row read.
inline frmBankReconciliation* showBankReco(const QString& bank, const QDate& from, const QDate& to) {
    frmBankReconciliation* w = ShowBankReconciliation();
    EXPECT_TRUE(showActive(w));
    listRecoBank(w, bank, from, to);
    w->GridRows->fetchAll();
    return w;
}
// The bank's reconciliation of the month from the day given.
inline frmBankReconciliation* showBankRecoMonth(const QString& bank, const QDate& from) {
    return showBankReco(bank, from, from.addMonths(1).addDays(-1));
}
inline void closeBankReco(frmBankReconciliation* w) {
    w->close();
    QApplication::processEvents();
}

// Types a clearing date into a line of the reconciliation's list and presses Enter, as the user
// does; a refusal is told after the cell's editor has closed.
inline void typeRecoClearDate(frmBankReconciliation* w, int row, const QString& text) {
    const QModelIndex cell = w->GridRows->index(row, BrcClearDt);
    w->Grid->setCurrentIndex(cell);
    if (!w->Grid->indexWidget(cell))  // the current clearing cell is open for typing already
        w->Grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(w->Grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

}  // namespace hv::test
