#pragma once
// The case window over a company with a few customers, a bank, an e-wallet, two agents and
// three loan types, and the keys a user presses.
#include "app/Captions.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "cases/frmCase.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace hv::test {

// Types text over a cell of a schedule grid as the user does (the cell opened, its text selected
// and typed over) and presses Enter.
inline void typeGridCell(QTableWidget* grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid->model()->index(row, column);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

inline constexpr qint64 cwRavi = 4001, cwSita = 4002, cwBank = 4010, cwWallet = 4011, cwAgent = 4020,
                        cwSupplier = 4030;

class CaseWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        account(cwRavi, "Ravi Kumar", 99, "CUSTOMERS", {{"mobile", "9876500001"}, {"city", "Pune"}});
        account(cwSita, "Sita Devi", 99, "CUSTOMERS", {{"mobile", "9822200002"}});
        account(cwBank, "State Bank", 12, "Bank Accounts");
        account(cwWallet, "PayWallet", 28, "E-Wallets");
        account(cwAgent, "Mohan Agent", 50, "Broker");
        account(cwSupplier, "Gopal Traders", 17, "Sundry Creditors", {{"mobile", "9876599999"}});
        loanType(1, "Daily Loan", 3, {10000, 1000, 100, 200, 110, 5}, {"Vehicle No.", "Engine No.", "Colour"});
        loanType(2, "Monthly Loan", 5, {50000, 12000, 12, 500, 5166.67, 2},
                 {"Shop", "Address", "Item", "Model", "Serial"});
        loanType(3, "Gold Loan", 0, {25000, 0, 1, 0, 0, 0}, {});
    }
    void TearDown() override {
        frmCase::setFileChooser({});
        frmCase::setFileOpener({});
        if (win)
            delete win.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    static QString companyConnection() { return QString::fromUtf8(CompanyDb); }

    static void account(qint64 id, const QString& name, int group, const QString& groupName, QVariantMap more = {}) {
        more.insert("AccountID", id);
        more.insert("AccountName", name);
        more.insert("PrintName", name);
        more.insert("AccountsGroupID", group);
        more.insert("AccountsGroupName", groupName);
        more.insert("UnderGroupID", group == 99 ? 16 : 6);
        more.insert("UnderGroupName", group == 99 ? "Sundry Debtors" : "Current Assets");
        more.insert("OpBal", 0.0);
        more.insert("DC", "D");
        if (!more.contains("Amount1"))
            more.insert("Amount1", 0.0);
        insertRow(companyConnection(), "Account", more);
    }

    // A loan type with its number of fields (a null QVariant stores no value), the six defaults
    // and the captions of its first fields.
    static void loanType(qint64 id, const QString& name, const QVariant& fields, const QVector<QVariant>& defaults,
                         const QStringList& captions) {
        QVariantMap row{{"LoanMasterID", id}, {"LoanMasterName", name}, {"NoOfFields", fields}};
        for (int i = 0; i < defaults.size(); ++i)
            row.insert(QString("ON%1").arg(i + 1), defaults.at(i));
        for (int i = 0; i < captions.size(); ++i)
            row.insert(QString("OT%1").arg(i + 1), captions.at(i));
        insertRow(companyConnection(), "LoanMaster", row);
    }

    // The window as the New Case menu item opens it, shown and active, in "&Save".
    frmCase* open() {
        win = ShowNewCase();
        EXPECT_TRUE(showActive(win));
        win->txtDate->setFocus();
        QApplication::processEvents();
        return win.data();
    }
    // The window created and shown in "&New", as it loads.
    frmCase* load() {
        win = new frmCase();
        win->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(showActive(win));
        return win.data();
    }

    void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (!w->hasFocus())
            w->setFocus();
        QTest::keyClick(w, key, mods);
        QApplication::processEvents();
    }
    void type(QLineEdit* box, const QString& text) {
        if (!box->hasFocus())
            box->setFocus();
        QApplication::processEvents();
        box->clear();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    void enter(QLineEdit* box, const QString& text) {
        type(box, text);
        press(box, Qt::Key_Return);
    }
    // Esc as the user presses it, into whatever has the focus.
    void escape() {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : win.data();
        QTest::keyClick(keyTarget(target), Qt::Key_Escape);
        QApplication::processEvents();
    }
    // A combo's list drops open when the combo gets the focus: Esc closes it without choosing.
    void closeDropDown(QWidget* combo) { hv::test::closeDropDown(win, combo); }

    static QStringList items(QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    static QStringList cells(QTreeWidget* list, int column) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out;
    }
    // A column of a list over a model, as the list shows it.
    static QStringList cells(const QTreeView* list, int column) {
        QStringList out;
        const QAbstractItemModel* m = list->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, column).data().toString();
        return out;
    }
    static QStringList headers(const QTreeView* list) {
        QStringList out;
        const QAbstractItemModel* m = list->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    static QStringList gridColumn(QTableWidget* grid, int column) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
        return out;
    }
    static int shownFields(const frmCase* w) {
        int n = 0;
        for (int i = 1; i <= 30; ++i)
            if (!w->txtOT[size_t(i)]->isHidden())
                ++n;
        return n;
    }
    static QColor back(QWidget* w) { return w->palette().color(QPalette::Base); }

    QPointer<frmCase> win;
};

}  // namespace hv::test
