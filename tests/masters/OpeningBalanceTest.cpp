#include "app/Rights.h"
#include "app/WindowHost.h"
#include "masters/OpeningBalances.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Format.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace hv;
using namespace hv::test;

namespace {

struct Opening {
    QVariant OpBal;
    QString DC;
    QVariant OpBal1;
};

void addAccount(qint64 id, const QString& name, qint64 group, const QString& groupName, const Opening& o,
                const QString& city = QString(), const QString& address = QString()) {
    QVariantMap row{{"AccountID", id},        {"AccountName", name}, {"AccountsGroupID", group},
                    {"AccountsGroupName", groupName.isNull() ? QVariant() : QVariant(groupName)},
                    {"OpBal", o.OpBal},       {"DC", o.DC.isNull() ? QVariant() : QVariant(o.DC)},
                    {"OpBal1", o.OpBal1},     {"Amount1", 77.0},
                    {"MyOpBal", 11.0},        {"DC1", "D"},
                    {"MyOpBal1", 11.0}};
    if (!city.isNull())
        row.insert("city", city);
    if (!address.isNull())
        row.insert("address", address);
    insertRow(CompanyDb, "Account", row);
}

QVariantMap account(qint64 id) {
    return firstRow(CompanyDb, "SELECT OpBal, DC, OpBal1, Amount1, MyOpBal1 FROM Account WHERE AccountID=?", {id});
}

// Types text into a grid cell the way a user does and commits it with Enter (replacing the cell).
void typeInto(QTableWidget* g, int row, int col, const QString& text) {
    g->setFocus();
    g->setCurrentCell(row, col);
    QTest::keyClick(g, text.at(0).toLatin1());  // the first key opens the cell editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor->objectName() == "txtGridEditor");
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the editor's text from its event queue
}

int rowOf(const QTableWidget* g, qint64 id) {
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, frmOpeningBalances::ColAccountID)->text() == QString::number(id))
            return r;
    return -1;
}

QStringList names(const QTableWidget* g) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, frmOpeningBalances::ColName)->text();
    return out;
}

}  // namespace

class OpeningBalanceTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        exec(CompanyDb, "DELETE FROM Account");
    }
};

// The save rule of one row over a table of grid rows: debit, credit, zero, blank and unchanged.
TEST_F(OpeningBalanceTest, SaveRulesOverGridRows) {
    struct Case {
        const char* dr;
        const char* cr;
        Opening expected;
    };
    const Case cases[] = {
        {"1500", "", Opening{1500.0, "D", 1500.0}},         // debit
        {"0.00", "1250.5", Opening{1250.5, "C", -1250.5}},  // credit
        {"0.00", "0.00", Opening{0.0, "C", 0.0}},           // zero
        {"", "", Opening{0.0, "C", 0.0}},                   // blank cells
        {"1,500.25", "", Opening{1500.25, "D", 1500.25}},   // digit-group commas
        {"99.990", "", Opening{99.99, "D", 99.99}},         // zeros past the paisa change nothing
        {"-0.000", "40", Opening{40.0, "C", -40.0}},        // a negative zero is zero
        {"1,50,000", "", Opening{150000.0, "D", 150000.0}}, // Indian grouping reads as shown
    };
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i)
        addAccount(100 + i, QStringLiteral("Party %1").arg(QChar('A' + i)), 16, "Sundry Debtors",
                   Opening{999.0, "D", 999.0});

    frmOpeningBalances w;
    ASSERT_EQ(w.Grid->rowCount(), n);
    for (int i = 0; i < n; ++i) {
        int r = rowOf(w.Grid, 100 + i);
        ASSERT_GE(r, 0);
        w.Grid->item(r, frmOpeningBalances::ColDr)->setText(cases[i].dr);
        w.Grid->item(r, frmOpeningBalances::ColCr)->setText(cases[i].cr);
    }
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);

    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::Ok);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(QStringLiteral("row %1: '%2' '%3'").arg(i).arg(cases[i].dr, cases[i].cr).toStdString());
        QVariantMap a = account(100 + i);
        const Opening& e = cases[i].expected;
        EXPECT_DOUBLE_EQ(a["OpBal"].toDouble(), e.OpBal.toDouble());
        EXPECT_EQ(a["DC"].toString(), e.DC);
        EXPECT_DOUBLE_EQ(a["OpBal1"].toDouble(), e.OpBal1.toDouble());
        EXPECT_DOUBLE_EQ(a["Amount1"].toDouble(), e.OpBal1.toDouble());  // the cached balance holds it at once
        EXPECT_DOUBLE_EQ(a["MyOpBal1"].toDouble(), 11.0);  // nor the second book
        // The grid shows what was stored.
        const int r = rowOf(w.Grid, 100 + i);
        const bool debit = e.DC == "D";
        EXPECT_EQ(w.Grid->item(r, frmOpeningBalances::ColDr)->text(), format00(debit ? e.OpBal.toDouble() : 0));
        EXPECT_EQ(w.Grid->item(r, frmOpeningBalances::ColCr)->text(), format00(debit ? 0 : e.OpBal.toDouble()));
    }
    EXPECT_EQ(w.Grid->rowCount(), n);
    EXPECT_EQ(w.txtDr->text(), "153100.24");
    EXPECT_EQ(w.txtCr->text(), "1290.50");
}

// A row that cannot be saved is refused by the account's name, and no row is saved.
TEST_F(OpeningBalanceTest, RowsThatCannotBeSavedAreRefusedByName) {
    struct Case {
        const char* dr;
        const char* cr;
        const char* text;
    };
    const Case cases[] = {
        {"-500", "0", "Opening Balance of Kamala Traders can't be negative (Dr. Balance -500.00)."},
        {"0", "-20", "Opening Balance of Kamala Traders can't be negative (Cr. Balance -20.00)."},
        {"-5", "40", "Opening Balance of Kamala Traders can't be negative (Dr. Balance -5.00)."},
        {"200", "300", "Opening Balance of Kamala Traders has both a Dr. Balance and a Cr. Balance: keep only one."},
        {"1.2.3", "", "Opening Balance of Kamala Traders: \"1.2.3\" in Dr. Balance is not an amount."},
        {"", "1.2.3", "Opening Balance of Kamala Traders: \"1.2.3\" in Cr. Balance is not an amount."},
        {"12-5", "", "Opening Balance of Kamala Traders: \"12-5\" in Dr. Balance is not an amount."},
        {"1,00,00,00,000", "",
         "Opening Balance of Kamala Traders: \"1,00,00,00,000\" in Dr. Balance is too large. The largest amount "
         "allowed is 99,99,99,999.99."},
        {"", "-100000000000000000000",
         "Opening Balance of Kamala Traders: \"-100000000000000000000\" in Cr. Balance is too large. The largest "
         "amount allowed is 99,99,99,999.99."},
    };
    addAccount(1, "Alpha", 16, "Sundry Debtors", Opening{10.0, "D", 10.0});
    addAccount(2, "Kamala Traders", 16, "Sundry Debtors", Opening{20.0, "D", 20.0});
    addAccount(3, "Zeta", 17, "Sundry Creditors", Opening{30.0, "C", -30.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dr) + " | " + c.cr);
        msg->clear();
        frmOpeningBalances w;
        ASSERT_EQ(w.Grid->rowCount(), 3);
        w.Grid->item(0, frmOpeningBalances::ColDr)->setText("111");  // good rows on both sides
        w.Grid->item(2, frmOpeningBalances::ColCr)->setText("333");
        w.Grid->item(1, frmOpeningBalances::ColDr)->setText(c.dr);
        w.Grid->item(1, frmOpeningBalances::ColCr)->setText(c.cr);
        const QString typedDr = w.Grid->item(1, frmOpeningBalances::ColDr)->text();
        msg->clear();  // a text that is no amount was already refused where it was typed
        w.cmdSave_Click();

        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->lastText().toStdString(), std::string(c.text) + " Nothing has been saved.");
        EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
        EXPECT_DOUBLE_EQ(account(1)["OpBal1"].toDouble(), 10.0);
        EXPECT_DOUBLE_EQ(account(2)["OpBal1"].toDouble(), 20.0);
        EXPECT_EQ(account(2)["DC"].toString(), "D");
        EXPECT_DOUBLE_EQ(account(3)["OpBal1"].toDouble(), -30.0);
        // What was typed stays in the grid to be put right.
        EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColDr)->text(), "111.00");
        EXPECT_EQ(w.Grid->item(1, frmOpeningBalances::ColDr)->text(), typedDr);
    }
}

TEST_F(OpeningBalanceTest, SaveIsOneTransaction) {
    addAccount(1, "Alpha", 16, "Sundry Debtors", Opening{10.0, "D", 10.0});
    addAccount(2, "Beta", 16, "Sundry Debtors", Opening{20.0, "D", 20.0});
    addAccount(3, "Gamma", 16, "Sundry Debtors", Opening{30.0, "D", 30.0});
    exec(CompanyDb, "CREATE TRIGGER refuse BEFORE UPDATE ON Account WHEN NEW.AccountID=3 "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmOpeningBalances w;
    for (int r = 0; r < 3; ++r)
        w.Grid->item(r, frmOpeningBalances::ColDr)->setText("555");
    w.cmdSave_Click();

    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_TRUE(msg->lastText().contains("refused"));
    EXPECT_FALSE(msg->saw("Opening Balance Updated Sucessfully"));
    EXPECT_DOUBLE_EQ(account(1)["OpBal"].toDouble(), 10.0);  // nothing written
    EXPECT_DOUBLE_EQ(account(2)["OpBal"].toDouble(), 20.0);
    // What was typed is still in the grid.
    EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColDr)->text(), "555.00");
}

TEST_F(OpeningBalanceTest, EmptyGridStillReportsTheSave) {
    frmOpeningBalances w;
    EXPECT_EQ(w.Grid->rowCount(), 0);
    EXPECT_EQ(w.txtDr->text(), "0");
    EXPECT_EQ(w.txtCr->text(), "0");
    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
}

TEST_F(OpeningBalanceTest, LoadShowsTheStoredSides) {
    addAccount(1, "Debit Party", 16, "Sundry Debtors", Opening{1200.0, "D", 1200.0}, "Pune");
    addAccount(2, "Credit Party", 17, "Sundry Creditors", Opening{1250.5, "C", -1250.5});
    addAccount(3, "No Amount", 16, "Sundry Debtors", Opening{QVariant(), "D", QVariant()});
    addAccount(4, "No Side Zero", 16, "Sundry Debtors", Opening{QVariant(), QString(), QVariant()});
    addAccount(5, "No Side Amount", 16, "Sundry Debtors", Opening{300.0, QString(), QVariant()});
    addAccount(6, "No Group", 16, QString(), Opening{5.0, "D", 5.0});

    frmOpeningBalances w;
    EXPECT_EQ(w.windowTitle(), "OPENING BALANCE EDITOR");
    EXPECT_EQ(w.lblHeader->text(), "OPENING BALANCE EDITOR");
    EXPECT_EQ(w.cboSearch->currentText(), "AccountName");
    EXPECT_EQ(w.cboSearch1->currentText(), "Group");
    EXPECT_EQ(w.cboSearch2->currentText(), "Address");
    EXPECT_TRUE(w.Grid->isColumnHidden(frmOpeningBalances::ColAccountID));
    // Name order; an empty filter keeps every account, one without a stored group name too.
    EXPECT_EQ(names(w.Grid),
              QStringList({"Credit Party", "Debit Party", "No Amount", "No Group", "No Side Amount", "No Side Zero"}));
    auto cells = [&](qint64 id) {
        int r = rowOf(w.Grid, id);
        return std::pair{w.Grid->item(r, frmOpeningBalances::ColDr)->text(),
                         w.Grid->item(r, frmOpeningBalances::ColCr)->text()};
    };
    EXPECT_EQ(cells(1), std::pair(QString("1200.00"), QString("0.00")));
    EXPECT_EQ(cells(2), std::pair(QString("0.00"), QString("1250.50")));
    EXPECT_EQ(cells(3), std::pair(QString("0.00"), QString("0.00")));
    EXPECT_EQ(cells(4), std::pair(QString(""), QString("")));
    // A stored amount without a side shows as the credit the balances take it for.
    EXPECT_EQ(cells(5), std::pair(QString("0.00"), QString("300.00")));
    EXPECT_EQ(w.Grid->item(rowOf(w.Grid, 1), frmOpeningBalances::ColCity)->text(), "Pune");
    EXPECT_EQ(w.txtDr->text(), "1205.00");
    EXPECT_EQ(w.txtCr->text(), "1550.50");
    EXPECT_EQ(w.Grid->currentRow(), 0);
    EXPECT_EQ(w.Grid->currentColumn(), int(frmOpeningBalances::ColDr));
    // No previous year: the carry-forward caption is not offered.
    EXPECT_FALSE(w.lblAutoUpdate->isVisibleTo(&w));

    // Saving untouched rows writes back what was shown.
    w.cmdSave_Click();
    EXPECT_DOUBLE_EQ(account(5)["OpBal1"].toDouble(), -300.0);
    EXPECT_EQ(account(5)["DC"].toString(), "C");
    EXPECT_DOUBLE_EQ(account(1)["OpBal1"].toDouble(), 1200.0);
}

TEST_F(OpeningBalanceTest, FiltersArePrefixesWithTypedTextTakenLiterally) {
    addAccount(1, "Ramesh", 16, "Sundry Debtors", Opening{1.0, "D", 1.0}, "Pune", "MG Road");
    addAccount(2, "Rajesh", 17, "Sundry Creditors", Opening{2.0, "C", -2.0}, "Nashik");
    addAccount(3, "Suresh", 16, "Sundry Debtors", Opening{3.0, "D", 3.0}, QString(), "Camp");
    addAccount(4, "O'Brien", 16, "Sundry Debtors", Opening{4.0, "D", 4.0});
    addAccount(5, "50% Share", 16, "Sundry Debtors", Opening{5.0, "D", 5.0});

    frmOpeningBalances w;
    struct Case {
        int box;  // 0, 1, 2
        const char* item;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {0, "AccountName", "ra", {"Rajesh", "Ramesh"}},  // letter case ignored
        {0, "AccountName", "O'", {"O'Brien"}},           // an apostrophe is plain text
        {0, "AccountName", "%", {}},                     // so are pattern characters
        {0, "AccountName", "50%", {"50% Share"}},
        {1, "Group", "Sundry C", {"Rajesh"}},
        {0, "City", "Pu", {"Ramesh"}},
        {0, "City", "0", {"50% Share", "O'Brien", "Suresh"}},  // no city reads as "0"
        {0, "Address", "", {"50% Share", "O'Brien", "Rajesh", "Ramesh", "Suresh"}},  // an empty filter keeps all
        {2, "Address", "0", {"50% Share", "O'Brien", "Rajesh"}},  // the third box reads it as "0"
        {0, "OpBal", "3", {"Suresh"}},
    };
    QComboBox* cbos[] = {w.cboSearch, w.cboSearch1, w.cboSearch2};
    QLineEdit* txts[] = {w.txtSearch, w.txtSearch1, w.txtSearch2};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " '" + c.text + "'");
        for (QLineEdit* t : txts)
            t->clear();
        cbos[c.box]->setCurrentText(c.item);
        txts[c.box]->setText(c.text);  // every change of the text reloads
        w.Lvwload();                   // (a new item alone does not)
        EXPECT_EQ(names(w.Grid).join('|').toStdString(), c.expected.join('|').toStdString());
        EXPECT_TRUE(msg->records().empty());
        cbos[0]->setCurrentIndex(0);
        cbos[1]->setCurrentIndex(1);
        cbos[2]->setCurrentIndex(2);
    }
}

TEST_F(OpeningBalanceTest, TotalsFollowCommittedEdits) {
    addAccount(1, "Alpha", 16, "Sundry Debtors", Opening{100.0, "D", 100.0});
    addAccount(2, "Beta", 16, "Sundry Debtors", Opening{50.0, "C", -50.0});
    addAccount(3, "Gamma", 16, "Sundry Debtors", Opening{0.0, "D", 0.0});

    frmOpeningBalances w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.txtDr->text(), "100.00");
    EXPECT_EQ(w.txtCr->text(), "50.00");

    // Type into Gamma's debit cell and commit with Enter.
    typeInto(w.Grid, 2, frmOpeningBalances::ColDr, "-500");
    EXPECT_EQ(w.Grid->item(2, frmOpeningBalances::ColDr)->text(), "-500.00");
    EXPECT_EQ(w.txtDr->text(), "-400.00");  // the totals count the negative amount

    // Letters are refused by the cell editor.
    typeInto(w.Grid, 0, frmOpeningBalances::ColCr, "12x5");
    EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColCr)->text(), "125.00");
    EXPECT_EQ(w.txtCr->text(), "175.00");
    QApplication::processEvents();
    EXPECT_EQ(w.Grid->currentRow(), 1);  // moved down after the committed edit

    // Alpha now has a debit and a credit, Gamma a negative debit: the first is named, nothing saved.
    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance of Alpha has both a Dr. Balance and a Cr. Balance: keep only one. "
                               "Nothing has been saved.");
    EXPECT_EQ(account(3)["DC"].toString(), "D");
    EXPECT_DOUBLE_EQ(account(3)["OpBal"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(account(1)["OpBal1"].toDouble(), 100.0);
    EXPECT_EQ(account(1)["DC"].toString(), "D");
}

TEST_F(OpeningBalanceTest, TypedTextThatIsNotAnAmountStaysAsTypedAndIsRefused) {
    addAccount(1, "Alpha", 16, "Sundry Debtors", Opening{100.0, "D", 100.0});
    addAccount(2, "Beta", 16, "Sundry Debtors", Opening{50.0, "C", -50.0});

    frmOpeningBalances w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    typeInto(w.Grid, 1, frmOpeningBalances::ColCr, "1.2.3");
    EXPECT_EQ(w.Grid->item(1, frmOpeningBalances::ColCr)->text(), "1.2.3");  // not shown as 1.20
    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance of Beta: \"1.2.3\" in Cr. Balance is not an amount. "
                               "Nothing has been saved.");
    EXPECT_DOUBLE_EQ(account(2)["OpBal1"].toDouble(), -50.0);

    // Put right, the same grid saves and shows the stored amounts.
    typeInto(w.Grid, 1, frmOpeningBalances::ColCr, "1.23");
    typeInto(w.Grid, 0, frmOpeningBalances::ColDr, "0");
    w.Grid->setCurrentCell(1, frmOpeningBalances::ColCr);
    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    EXPECT_DOUBLE_EQ(account(2)["OpBal1"].toDouble(), -1.23);
    EXPECT_EQ(account(1)["DC"].toString(), "C");  // zero is saved as a zero credit
    EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColDr)->text(), "0.00");
    EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColCr)->text(), "0.00");
    EXPECT_EQ(w.Grid->item(1, frmOpeningBalances::ColCr)->text(), "1.23");
    EXPECT_EQ(w.Grid->currentRow(), 1);  // the current cell stays
    EXPECT_EQ(w.Grid->currentColumn(), int(frmOpeningBalances::ColCr));
}

// A cell that is no amount is refused where it is typed, by the name of its column and account;
// the save refuses it too and writes nothing.
TEST_F(OpeningBalanceTest, CellThatIsNoAmountIsRefused) {
    addAccount(1, "Alpha", 16, "Sundry Debtors", Opening{100.0, "D", 100.0});
    addAccount(2, "Beta", 16, "Sundry Debtors", Opening{50.0, "C", -50.0});

    frmOpeningBalances w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const char* bad : {"1,5", "1.2.3", "12,3456"}) {
        msg->clear();
        typeInto(w.Grid, 0, frmOpeningBalances::ColDr, QString::fromLatin1(bad));
        ASSERT_EQ(msg->records().size(), 1u) << bad;
        EXPECT_TRUE(msg->lastText().startsWith(QStringLiteral("Dr. Balance of Alpha: \"%1\" is not an amount.")
                                                   .arg(QString::fromLatin1(bad))))
            << msg->lastText().toStdString();
        EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColDr)->text(), QString::fromLatin1(bad));  // kept as typed
        EXPECT_EQ(w.txtDr->text(), "0.00");  // adds nothing to the total
    }
    // A part of a paisa: refused with that reason, kept as typed.
    msg->clear();
    typeInto(w.Grid, 0, frmOpeningBalances::ColDr, "99.999");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), amountRefusal("Dr. Balance of Alpha", "99.999"));
    EXPECT_TRUE(msg->lastText().contains("has more than two decimals")) << msg->lastText().toStdString();
    EXPECT_EQ(w.Grid->item(0, frmOpeningBalances::ColDr)->text(), "99.999");
    EXPECT_EQ(w.txtDr->text(), "0.00");
    typeInto(w.Grid, 0, frmOpeningBalances::ColDr, "12,3456");
    typeInto(w.Grid, 1, frmOpeningBalances::ColCr, "1,50,000");
    EXPECT_EQ(w.Grid->item(1, frmOpeningBalances::ColCr)->text(), "150000.00");

    msg->clear();
    w.cmdSave_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_FALSE(msg->saw("Opening Balance Updated Sucessfully"));
    EXPECT_TRUE(msg->lastText().contains("is not an amount")) << msg->lastText().toStdString();
    EXPECT_DOUBLE_EQ(account(1)["OpBal"].toDouble(), 100.0);  // nothing written
    EXPECT_DOUBLE_EQ(account(2)["OpBal"].toDouble(), 50.0);

    // an amount beyond the bound is refused for its size, naming the largest allowed
    msg->clear();
    typeInto(w.Grid, 0, frmOpeningBalances::ColDr, "10,00,00,00,00,00,00,00,000");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Dr. Balance of Alpha: \"10,00,00,00,00,00,00,00,000\" is too large.\nThe largest "
                               "amount allowed is 99,99,99,999.99.");
    EXPECT_EQ(w.txtDr->text(), "0.00");
    w.cmdSave_Click();
    EXPECT_TRUE(msg->lastText().contains("is too large")) << msg->lastText().toStdString();
    EXPECT_DOUBLE_EQ(account(1)["OpBal"].toDouble(), 100.0);
}

TEST_F(OpeningBalanceTest, TotalsPassThroughTwoDecimals) {
    // A cell with a part of a paisa is no amount: it adds nothing, never a rounded figure.
    const OpeningTotals t = TotalOpeningCells({{"0.125", ""}, {"0.13", "1,000"}, {"0.130", "-0.001"}});
    EXPECT_EQ(t.Dr, "0.26");
    EXPECT_EQ(t.Cr, "1000.00");
}

TEST_F(OpeningBalanceTest, EscapeClosesWithoutSaving) {
    addAccount(1, "Alpha", 16, "Sundry Debtors", Opening{100.0, "D", 100.0});
    auto* w = new frmOpeningBalances;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmOpeningBalances> guard(w);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Grid->item(0, frmOpeningBalances::ColDr)->setText("5");
    w->activateWindow();
    w->txtSearch->setFocus();
    QTest::keyClick(w->txtSearch, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 120000));
    EXPECT_DOUBLE_EQ(account(1)["OpBal"].toDouble(), 100.0);
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(OpeningBalanceTest, MastersMenuItemOpensTheEditor) {
    WireMenus();
    ASSERT_TRUE(MDIForm1::runOpener("mnuOpeningBalances"));
    QPointer<frmOpeningBalances> w = openWindow<frmOpeningBalances>("frmOpeningBalances");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "OPENING BALANCE EDITOR");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A clerk of Accounts Master View alone opens the editor to read: Save and the update from the
// previous year are refused naming the right (the update before its question) and no opening
// changes. Without View no opening is shown: the menu item opens nothing.
TEST_F(OpeningBalanceTest, AClerkOfViewAloneChangesNoOpening) {
    addAccount(1, "Anil", 16, "Sundry Debtors", Opening{5000.0, "D", 5000.0});
    WireMenus();
    LoginWithOnly({{RightsArea::Accounts, Right::View}}, {"Masters Menu"});
    ASSERT_TRUE(MDIForm1::runOpener("mnuOpeningBalances"));
    QPointer<frmOpeningBalances> w = openWindow<frmOpeningBalances>("frmOpeningBalances");
    ASSERT_TRUE(w);
    EXPECT_TRUE(msg->records().empty());
    w->Grid->item(0, frmOpeningBalances::ColDr)->setText("9999");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Modify)});
    msg->clear();
    w->lblAutoUpdate_Click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Modify)});
    EXPECT_DOUBLE_EQ(account(1)["OpBal1"].toDouble(), 5000.0);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    LoginWithOnly({}, {"Masters Menu"});
    msg->clear();
    MDIForm1::runOpener("mnuOpeningBalances");
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::View)});
    EXPECT_EQ(openWindow<frmOpeningBalances>("frmOpeningBalances"), nullptr);
}
