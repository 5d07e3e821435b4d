#pragma once
// The quick entry window over a company with a few parties, a bank, an e-wallet and an agent,
// loan cases written as the case windows write them (one "New Case" Voucher row per case, one
// "New Ref" Ref row per instalment), and the keys a user presses.
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "entries/QuickEntry.h"
#include "entries/frmQuickPayment.h"
#include "support/Fixture.h"
#include "platform/Format.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace hv::test {

inline constexpr qint64 qwRavi = 3001, qwSita = 3002, qwBank = 3010, qwWallet = 3011, qwAgent = 3020;

class QuickWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            const char* groupName;
            const char* mobile;
        };
        for (const Acc& a : {Acc{qwRavi, "Ravi Kumar", 99, "CUSTOMERS", "9876500001"},
                             Acc{qwSita, "Sita Devi", 99, "CUSTOMERS", "9822200002"},
                             Acc{qwBank, "State Bank", 12, "Bank Accounts", ""},
                             Acc{qwWallet, "PayWallet", 28, "E-Wallets", ""},
                             Acc{qwAgent, "Mohan Agent", 50, "Broker", ""}})
            account(a.id, a.name, a.group, a.groupName, {{"mobile", a.mobile}});
    }
    void TearDown() override {
        if (win)
            delete win.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    static QVariant value(const QString& sql, const QVariantList& params = {}) {
        return scalar(QString::fromUtf8(CompanyDb), sql, params);
    }
    static qint64 count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toLongLong(); }

    // A ledger row of another voucher (signed amount: + debit, - credit).
    static void ledgerLine(qint64 voucherId, qint64 accountId, const QString& name, const QString& isoDay,
                           double signedAmount) {
        insertRow(QString::fromUtf8(CompanyDb), "Ledger",
                  {{"VoucherID", voucherId}, {"TranType", "Journal"}, {"EntryDate", isoDay}, {"AccountID", accountId},
                   {"AccountName", name}, {"Amount", qAbs(signedAmount)},
                   {"DC", signedAmount >= 0 ? "D" : "C"}, {"Amount1", signedAmount}});
    }

    static void account(qint64 id, const QString& name, int group, const QString& groupName, QVariantMap more = {}) {
        more.insert("AccountID", id);
        more.insert("AccountName", name);
        more.insert("PrintName", name);
        more.insert("AccountsGroupID", group);
        more.insert("AccountsGroupName", groupName);
        more.insert("UnderGroupID", group == 99 ? 16 : 6);
        more.insert("UnderGroupName", group == 99 ? "Sundry Debtors" : "Current Assets");
        if (!more.contains("OpBal"))
            more.insert("OpBal", 0.0);
        if (!more.contains("DC"))
            more.insert("DC", "D");
        // The signed opening, as every writer of an account keeps it beside OpBal and DC.
        const double opBal = more.value("OpBal").toDouble();
        more.insert("OpBal1", more.value("DC").toString() == "D" ? opBal : -opBal);
        more.insert("Amount1", 0.0);
        insertRow(QString::fromUtf8(CompanyDb), "Account", more);
    }

    static void option(const QString& column, const QVariant& value) {
        exec(QString::fromUtf8(CompanyDb), QString("UPDATE Options SET %1 = ?").arg(column), {value});
        refreshCompanyOptions();
    }

    // A loan case as the case window writes it; instalments due monthly from 05-05-2024.
    static qint64 loanCase(const QString& caseNo, qint64 customer, const QVector<double>& instalments,
                           const QString& kind = "New Case") {
        const QString db = QString::fromUtf8(CompanyDb);
        const qint64 voucherId = nextKey(Db::get(db), "Voucher", "VoucherID");
        const QString name = value("SELECT AccountName FROM Account WHERE AccountID = ?", {customer}).toString();
        insertRow(db, "Voucher",
                  {{"VoucherID", voucherId}, {"TransactionType", kind}, {"VchNo", Val(caseNo)},
                   {"EntryDate", "2024-04-05"}, {"PurchaseBillNo", caseNo}, {"PartyID", customer},
                   {"PartyName", name}});
        for (int i = 0; i < instalments.size(); ++i)
            insertRow(db, "Ref",
                      {{"RefID", nextKey(Db::get(db), "Ref", "RefID")}, {"RefNo", i + 1}, {"VoucherID", voucherId},
                       {"VchNo", Val(caseNo)}, {"TransactionType", kind}, {"AccountID", customer},
                       {"AccountName", name}, {"Method", "New Ref"}, {"RefAmount", instalments.at(i)}, {"DC", "D"},
                       {"DueDate", isoDate(QDate(2024, 5, 5).addMonths(i))}, {"EntryDate", "2024-04-05"},
                       {"OT1", caseNo}, {"OT4", ""}});
        return voucherId;
    }

    // The window opened from the menu as the kind, shown and active.
    frmQuickPayment* open(const QString& kind = "Quick Receipt") {
        win = ShowQuickEntry(kind);
        EXPECT_TRUE(showActive(win));
        return win.data();
    }

    template <class T>
    T* child(const char* name) const {
        T* w = win->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void press(QWidget* w, Qt::Key key) {
        if (!w->hasFocus())
            w->setFocus();
        QTest::keyClick(w, key);
        QApplication::processEvents();
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // Types into a box and presses Enter there.
    void enter(QLineEdit* box, const QString& text) {
        type(box, text);
        press(box, Qt::Key_Return);
    }
    // A combo's list drops open when the combo gets the focus: Esc closes it without choosing.
    void closeDropDown(QWidget* combo) { hv::test::closeDropDown(win, combo); }
    // Double-clicks a row of the day list: a press and a release, then the second press that is
    // the double-click.
    void doubleClickRow(int row) {
        ASSERT_LT(row, win->Lv1Rows->rowCount());
        const QModelIndex index = win->Lv1Rows->index(row, 1);
        win->Lv1->setCurrentIndex(index);
        const QRect r = win->Lv1->visualRect(index);
        QTest::mouseClick(win->Lv1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(win->Lv1->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }

    // What each instalment of the case has received, in instalment order.
    static QStringList paidOf(qint64 caseId) {
        QStringList out;
        for (const QVariantMap& r :
             rows(QString::fromUtf8(CompanyDb),
                  "SELECT (SELECT TOTAL(a.RefAmount) FROM Ref a WHERE a.Method = 'Adjustment' AND a.RefID = i.RefID) "
                  "AS Paid FROM Ref i WHERE i.VoucherID = ? AND i.Method = 'New Ref' ORDER BY i.RefNo",
                  {caseId}))
            out << format00(r.value("Paid").toDouble());
        return out;
    }
    // What is open on the case, as the pending list adds it up.
    static QString openOn(qint64 party, qint64 caseId) {
        Amount open;
        for (const PendingRef& r : QuickEntry::LvLoadRef(party, caseId))
            open += r.pending;
        return open.format00();
    }
    // The quick receipts saved.
    static qint64 receipts() { return count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'"); }

    // A typed list's cells of one column, as the list shows them.
    static QStringList cells(const TypedListModel* rows, int column) {
        QStringList out;
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->cellText(i, column);
        return out;
    }
    static QStringList items(QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    QPointer<frmQuickPayment> win;
};

}  // namespace hv::test
