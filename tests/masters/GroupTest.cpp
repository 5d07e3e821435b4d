/*
 * Checks how account groups are added, changed and deleted, both through the store functions and
 * through the group window, with SQL on the company database as the judge of what was written. The
 * store functions take an entry with an optional key: without a key a group is added, with one
 * that group is rewritten, and a bad entry throws a refusal. The window tests drive the same work
 * by button clicks and read the answers from a message recorder, which also supplies the reply to
 * a question. A second fixture logs in a clerk with few rights and repeats the writes to show that
 * they are refused.
 */
#include "AccountTestUtil.h"
#include "app/CompanyService.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "masters/Groups.h"
#include "masters/frmAccounts.h"
#include "masters/frmAccountsGroup.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The helpers read the table and the list directly, so a check does not lean on the save code it
// is meant to judge.
class GroupTest : public AccountsTest {
protected:
    static QVariantMap group(qint64 id) {
        // An empty map means there is no such row; the delete tests rely on this to tell that a
        // group is gone.
        return firstRow(CompanyDb, "SELECT * FROM AccountsGroup WHERE AccountsGroupID=?", {id});
    }
    // Every column of every group, to show that a refused save or update changed nothing.
    static QString groupTable() {
        QStringList out;
        // The fixed row order, with the map's own sorting of the column names, makes two snapshots
        // of an unchanged table equal as text.
        for (const QVariantMap& r : rows(CompanyDb, "SELECT * FROM AccountsGroup ORDER BY AccountsGroupID")) {
            QStringList cells;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                cells << it.key() + "=" + it.value().toString();
            out << cells.join(',');
        }
        return out.join('\n');
    }
    static int rowOf(const QTableView* list, const QString& name) {
        // Column 1 holds the group name and the comparison respects letter case. The result is a
        // row position, not a key, so it is looked up afresh after a save or delete has changed
        // the list.
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 1).data().toString() == name)
                return r;
        return -1;
    }
};

TEST_F(GroupTest, SavingNewGroups) {
    // The entry holds the name, the primary tick, the parent's name and the annexure choice. The
    // tick wins over the parent: "Sundry Debtors" is passed here, yet key 0 and "N.A." are stored.
    const qint64 a = saveGroup({"Staff Loans", true, "Sundry Debtors", true});  // ticked: no parent
    EXPECT_EQ(a, 100);  // the template's largest group key is 99
    QVariantMap g = group(a);
    EXPECT_EQ(g["PrimaryGroup"].toString(), "Y");
    EXPECT_EQ(g["UnderGroupID"].toInt(), 0);
    EXPECT_EQ(g["UnderGroup"].toString(), "N.A.");
    EXPECT_EQ(g["DC"].toString(), "D");
    EXPECT_EQ(g["Tag"].toString(), "Y");
    EXPECT_EQ(g["OT1"].toString(), "Annexure");

    // The parent is found without regard to letter case, and its stored spelling is what gets
    // written: "sundry creditors" resolves to key 17 and is saved as "Sundry Creditors".
    const qint64 b = saveGroup({"Suppliers Local", false, "sundry creditors", false});
    g = group(b);
    EXPECT_EQ(b, 101);
    EXPECT_EQ(g["PrimaryGroup"].toString(), "N");
    EXPECT_EQ(g["UnderGroupID"].toInt(), 17);
    EXPECT_EQ(g["UnderGroup"].toString(), "Sundry Creditors");
    EXPECT_EQ(g["DC"].toString(), "C");  // the parent's nature
    EXPECT_EQ(g["OT1"].toString(), "Detailed");

    // Having no parent does not make a group primary: with the tick off and "N.A." as parent the
    // flag stays "N".
    const qint64 c = saveGroup({"Loose", false, "N.A.", false});
    EXPECT_EQ(group(c)["PrimaryGroup"].toString(), "N");
    EXPECT_EQ(group(c)["UnderGroup"].toString(), "N.A.");
    // a blank name is a name
    EXPECT_NO_THROW(saveGroup({"  ", false, "N.A.", false}));
}

// Names must be unique whatever their letter case, and the chain of parents must never lead back
// to the group being saved. Both rules hold for new groups and for updates.
TEST_F(GroupTest, DuplicateNamesAndCyclesAreRefused) {
    // Zone A is primary; Zone B lies under A, Zone D under B.
    const qint64 a = saveGroup({"Zone A", true, "N.A.", false});
    const qint64 b = saveGroup({"Zone B", false, "Zone A", false});
    const qint64 d = saveGroup({"Zone D", false, "Zone B", false});
    const char* dup = "A Group named \"%1\" already exists";
    const char* cycle = "A Group can't be placed under itself or under its own sub-group";
    struct Case {
        const char* what;
        GroupEntry entry;
        // No value means the entry is saved as a new group; a key means that group is updated.
        std::optional<qint64> id;
        // The refusal quotes the name as stored, not as typed: entering "zone b" must report "Zone
        // B".
        QString text;
    } cases[] = {
        {"new, same letters", {"Zone B", false, "N.A.", false}, std::nullopt, QString(dup).arg("Zone B")},
        {"new, other case", {"zone b", false, "N.A.", false}, std::nullopt, QString(dup).arg("Zone B")},
        {"new, template group", {"SUNDRY debtors", true, "N.A.", false}, std::nullopt, QString(dup).arg("Sundry Debtors")},
        {"update, another's name", {"ZONE A", false, "Zone A", false}, b, QString(dup).arg("Zone A")},
        {"update, template group", {"sundry creditors", true, "N.A.", false}, d, QString(dup).arg("Sundry Creditors")},
        {"under itself", {"Zone A", false, "Zone A", false}, a, cycle},
        {"under itself, other case", {"Zone B", false, "zone b", false}, b, cycle},
        {"under its child", {"Zone A", false, "Zone B", false}, a, cycle},
        {"A under D under B under A", {"Zone A", false, "Zone D", false}, a, cycle},
        {"B under its child D", {"Zone B", false, "Zone D", false}, b, cycle},
    };
    // Taken after the three zones are saved, so what follows is compared with a table that already
    // contains them.
    const QString before = groupTable();
    // The cases share the same three zones, so each one counts on those before it having written
    // nothing. For "A under D", the check has to climb from D to B and from B to A before it meets
    // the group being saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            saveGroup(c.entry, c.id);
            // Reached only when no refusal was thrown, which would otherwise let a wrongly
            // accepted entry pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const MasterRefusal& e) {
            EXPECT_EQ(e.text().toStdString(), c.text.toStdString());
        }
    }
    // One comparison after the loop covers all the cases, including changes to columns the cases
    // do not mention.
    EXPECT_EQ(groupTable().toStdString(), before.toStdString());

    // A group may keep its own name, in any letter case, and move to a group beside it.
    EXPECT_NO_THROW(saveGroup({"ZONE D", false, "Zone A", false}, d));
    EXPECT_EQ(group(d)["AccountsGroupName"].toString(), "ZONE D");
    EXPECT_EQ(group(d)["UnderGroupID"].toLongLong(), a);
    // Now D lies beside B: B may go under D.
    EXPECT_NO_THROW(saveGroup({"Zone B", false, "Zone D", false}, b));
    // The same entry was refused in the table above while D lay under B. The chain is now B, D, A,
    // so the check must follow the parents as stored at the moment of saving.
    EXPECT_EQ(group(b)["UnderGroupID"].toLongLong(), d);
}

// Covers an empty name, an unknown parent and cycles among the groups that come with the template.
// An empty name is refused although one made of blanks is accepted.
TEST_F(GroupTest, RefusedEntriesWriteNothing) {
    const int before = count("SELECT count(*) FROM AccountsGroup");
    struct Case {
        GroupEntry entry;
        std::optional<qint64> id;
        const char* text;
    } cases[] = {
        {{"", false, "N.A.", false}, std::nullopt, "Fill Up Group Name"},
        {{"Orphans", false, "No Such Group", false}, std::nullopt, "Under Group \"No Such Group\" not found"},
        {{"Sundry Debtors", false, "Sundry Debtors", false}, 16, "A Group can't be placed under itself or under its own sub-group"},
        {{"Sundry Debtors", false, "CUSTOMERS", false}, 16, "A Group can't be placed under itself or under its own sub-group"},
    };
    // In the last case CUSTOMERS already lies under Sundry Debtors, which is group 16, so placing
    // 16 under CUSTOMERS would close a loop of two.
    for (const Case& c : cases) {
        try {
            saveGroup(c.entry, c.id);
            ADD_FAILURE() << c.text;
        } catch (const MasterRefusal& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM AccountsGroup"), before);
    // The row count alone would miss an update that slipped through, so the parent of group 16 is
    // checked as well.
    EXPECT_EQ(group(16)["UnderGroupID"].toInt(), 6);
}

// Accounts keep copies of their group's name and of its parent's key and name, so a change to the
// group has to be carried into them.
TEST_F(GroupTest, UpdateRewritesTheParentOfTheGroupsAccounts) {
    const qint64 head = saveGroup({"Agents Head", true, "N.A.", false});
    // The group is primary and has no parent, so its account carries the group itself as parent.
    // That is why the rename below must change both names in the account.
    const qint64 a = newAccount("Inside", "Agents Head");
    // Set by SQL before the update, so that a save which rebuilt the whole row would lose the 42.
    exec(CompanyDb, "UPDATE AccountsGroup SET ON1=42 WHERE AccountsGroupID=?", {head});

    // renaming a primary group: its accounts' parent name and their own group name follow
    saveGroup({"Agents Main", true, "N.A.", true}, head);
    EXPECT_EQ(group(head)["AccountsGroupName"].toString(), "Agents Main");
    EXPECT_EQ(group(head)["ON1"].toInt(), 42);  // a column the window does not edit
    EXPECT_EQ(group(head)["OT1"].toString(), "Annexure");
    EXPECT_EQ(value("SELECT UnderGroupName FROM Account WHERE AccountID=?", {a}).toString(), "Agents Main");
    EXPECT_EQ(value("SELECT AccountsGroupName FROM Account WHERE AccountID=?", {a}).toString(), "Agents Main");

    // moving a sub-group from one parent to another
    const qint64 sub = saveGroup({"Field Staff", false, "Sundry Debtors", false});
    const qint64 b = newAccount("Worker", "Field Staff");
    // The starting point for the move: the account takes the parent of its group, here Sundry
    // Debtors with key 16.
    EXPECT_EQ(value("SELECT UnderGroupID FROM Account WHERE AccountID=?", {b}).toInt(), 16);
    saveGroup({"Field Staff", false, "Agents Main", false}, sub);
    EXPECT_EQ(value("SELECT UnderGroupID FROM Account WHERE AccountID=?", {b}).toLongLong(), head);
    EXPECT_EQ(value("SELECT UnderGroupName FROM Account WHERE AccountID=?", {b}).toString(), "Agents Main");
    EXPECT_EQ(group(sub)["DC"].toString(), "D");

    // groups 16 and 17 keep themselves as their accounts' parent
    const qint64 debtor = newAccount("Debtor", "Sundry Debtors");
    // The group itself goes under another parent, but its account must still show 16. An ordinary
    // sub-group's account would have taken the new parent's key, as the one above did.
    saveGroup({"Sundry Debtors", false, "Current Assets", false}, 16);
    EXPECT_EQ(value("SELECT UnderGroupID FROM Account WHERE AccountID=?", {debtor}).toInt(), 16);
}

// The lines and items of the group's own accounts take its name and parent; those of the accounts
// of a group under it take the new parent name; the rest stay as they were.
TEST_F(GroupTest, UpdateRewritesTheCopiesInTheLinesAndItems) {
    // Three accounts cover the three cases: one directly in the renamed group, one in a group
    // under it, and one elsewhere that must not change.
    const qint64 head = saveGroup({"Agents Head", true, "N.A.", false});
    const qint64 sub = saveGroup({"Field Staff", false, "Agents Head", false});
    const qint64 own = newAccount("Inside", "Agents Head");
    const qint64 below = newAccount("Worker", "Field Staff");
    const qint64 other = newAccount("Debtor", "Sundry Debtors");
    // The lines are copied from the account row itself, so the tables start out in agreement and a
    // later difference comes from the update. The voucher number is built from the account key,
    // which gives each account its own.
    for (const char* table : {"Ledger", "Ref"})
        for (const qint64 account : {own, below, other})
            exec(CompanyDb,
                 QString("INSERT INTO %1 (VoucherID, EntryDate, AccountID, AccountName, AccountsGroupID, "
                         "AccountsGroupName, UnderGroupID, UnderGroupName) SELECT ?, '2024-05-01', AccountID, AccountName, "
                         "AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName FROM Account WHERE AccountID = ?")
                     .arg(table),
                 {7000 + account, account});
    // Yields one text per table in the form group key/group name/parent key/parent name. The casts
    // print the keys as whole numbers, so they match the numbers put into the expected text.
    const auto copies = [](qint64 account) {
        QStringList out;
        for (const char* table : {"Account", "Ledger", "Ref"})
            out << value(QString("SELECT CAST(AccountsGroupID AS INTEGER) || '/' || AccountsGroupName || '/' || "
                                 "CAST(UnderGroupID AS INTEGER) || '/' || "
                                 "UnderGroupName FROM %1 WHERE AccountID = ?")
                             .arg(table),
                         {account})
                       .toString();
        return out;
    };
    // Taken before the first update and compared after both, to catch a rewrite that reaches
    // accounts outside the group.
    const QStringList debtor = copies(other);
    // The account and its two kinds of lines must agree, so the expected text is the same three
    // times.
    const auto thrice = [](const QString& text) { return QStringList{text, text, text}; };

    saveGroup({"Agents Main", true, "N.A.", false}, head);
    // A primary group stands as its own parent in the copies. With head 100 the text is
    // "100/Agents Main/100/Agents Main".
    EXPECT_EQ(copies(own), thrice(QString("%1/Agents Main/%1/Agents Main").arg(head)));
    // Here the group's own key and name stay and just the parent's name changes: with sub 101 and
    // head 100 it reads "101/Field Staff/100/Agents Main".
    EXPECT_EQ(copies(below), thrice(QString("%1/Field Staff/%2/Agents Main").arg(sub).arg(head)));
    EXPECT_EQ(copies(other), debtor);

    // placed under another group: its own accounts take that group as their parent
    saveGroup({"Agents Main", false, "Sundry Debtors", false}, head);
    EXPECT_EQ(copies(own), thrice(QString("%1/Agents Main/16/Sundry Debtors").arg(head)));
    // The copies hold the direct parent, not the top of the chain. Moving Agents Main under Sundry
    // Debtors therefore leaves the accounts of Field Staff as they were.
    EXPECT_EQ(copies(below), thrice(QString("%1/Field Staff/%2/Agents Main").arg(sub).arg(head)));
    EXPECT_EQ(copies(other), debtor);
}

// The new name is acceptable and just the parent is unknown, so this shows that the name is not
// written ahead of a parent that then fails.
TEST_F(GroupTest, FailedUpdateKeepsTheGroup) {
    const qint64 g = saveGroup({"Keep Me", false, "Sundry Debtors", false});
    EXPECT_THROW(saveGroup({"Renamed", false, "Nowhere", false}, g), MasterRefusal);
    EXPECT_EQ(group(g)["AccountsGroupName"].toString(), "Keep Me");
    EXPECT_EQ(group(g)["UnderGroupID"].toInt(), 16);
}

// A group can't go while accounts use it, while other groups lie under it, or when the program
// needs it. The question is asked by one function and the deletion done by another, so the loop
// itself removes nothing.
TEST_F(GroupTest, DeleteRefusals) {
    const qint64 used = saveGroup({"Used", false, "Sundry Debtors", false});
    newAccount("Member", "Used");
    const qint64 parent = saveGroup({"Parent", true, "N.A.", false});
    saveGroup({"Child", false, "Parent", false});
    const qint64 free = saveGroup({"Free", false, "N.A.", false});
    struct Case {
        qint64 id;
        // A null text marks the group for which no refusal is expected.
        const char* text;
    } cases[] = {
        {used, "This Group has been use in Account Can't be Deleted"},
        {parent, "This Group has Groups under it Can't be Deleted"},
        {50, "This Group is used by the program itself Can't be Deleted"},
        {free, nullptr},
    };
    for (const Case& c : cases) {
        std::optional<MasterRefusal> r = groupDeleteRefusal(c.id);
        // Must stop the test on a mismatch: going on with an unexpected refusal would compare its
        // text with a null pointer.
        ASSERT_EQ(r.has_value(), c.text != nullptr) << c.id;
        if (r) {
            EXPECT_EQ(r->text(), c.text);
            EXPECT_EQ(r->title(), "Can't be Delete");
        }
    }
    deleteGroup(free);
    EXPECT_TRUE(group(free).isEmpty());
}

// One button carries the window's mode in its caption. "Add" opens the form, "&Save" stores a new
// group, "Updat&e" rewrites the loaded one, and a successful save or update returns it to "Add".
TEST_F(GroupTest, WindowAddsAndUpdatesByItsModes) {
    frmAccountsGroup w;
    auto* add = w.findChild<QPushButton*>("cmdAdd");
    auto* name = w.findChild<QLineEdit*>("txtAccountsGroupName");
    auto* under = w.findChild<QComboBox*>("cboUnderGroup");
    auto* list = w.findChild<QTableView*>("L1");
    auto* primary = w.findChild<QCheckBox*>("chkPrimaryGroup");
    auto* del = w.findChild<QPushButton*>("cmdDelete");
    // The controls are found by their object names, and a missing one gives a null pointer, so the
    // test stops here before using it.
    ASSERT_TRUE(add && name && under && list && primary && del);
    EXPECT_EQ(add->text(), "Add");
    EXPECT_FALSE(w.fraInformation->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(under->itemText(0), "N.A.");
    EXPECT_TRUE(w.OpDetailed->isChecked());

    add->click();
    EXPECT_EQ(add->text(), "&Save");
    EXPECT_TRUE(w.fraInformation->isEnabled());
    // The refused save leaves the window in its save mode, which is why the entry can be completed
    // and the same button pressed again below.
    add->click();  // empty name
    EXPECT_EQ(msg->lastText(), "Fill Up Group Name");
    name->setText("Village Loans");
    under->setCurrentText("Sundry Debtors");
    add->click();
    EXPECT_EQ(msg->lastText(), "New AccountsGroup has been Added");
    EXPECT_EQ(add->text(), "Add");
    EXPECT_TRUE(name->text().isEmpty());
    // The name outlives the clearing of the form. The account window's tests rely on it to tell
    // whether there is a group to hand back.
    EXPECT_EQ(w.SavedGroupName, "Village Loans");
    const int row = rowOf(list, "Village Loans");
    ASSERT_GE(row, 0);
    // In the list, column 3 shows the parent's name and column 2 the primary flag as a check
    // state.
    EXPECT_EQ(list->model()->index(row, 3).data().toString(), "Sundry Debtors");
    EXPECT_EQ(list->model()->index(row, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // a double-click loads the row; a save replaces it under the same key
    w.loadRow(row);
    EXPECT_EQ(add->text(), "Updat&e");
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(name->text(), "Village Loans");
    EXPECT_EQ(under->currentText(), "Sundry Debtors");
    EXPECT_FALSE(w.OpAnnexure->isChecked());
    // Read before the update, because the save clears the form and the key is needed to find the
    // row afterwards.
    const qint64 id = w.txtAccountsGroupID->text().toLongLong();
    name->setText("Village Loans 2");
    w.OpAnnexure->setChecked(true);
    add->click();
    EXPECT_EQ(msg->lastText(), "AccountsGroup has been Updated");
    EXPECT_EQ(group(id)["AccountsGroupName"].toString(), "Village Loans 2");
    EXPECT_EQ(group(id)["OT1"].toString(), "Annexure");
    // Both names begin with "Village", so a save that added a second row in place of rewriting the
    // first would count 2.
    EXPECT_EQ(count("SELECT count(*) FROM AccountsGroup WHERE AccountsGroupName LIKE 'Village%'"), 1);

    // ticking the primary box locks the parent to "N.A."
    w.loadRow(rowOf(list, "Village Loans 2"));
    EXPECT_TRUE(w.OpAnnexure->isChecked());
    primary->setChecked(true);
    EXPECT_EQ(under->currentText(), "N.A.");
    // The list is cut down to its one entry and the edit line is locked, so no other parent can be
    // picked or typed while the tick is on.
    EXPECT_EQ(under->count(), 1);
    EXPECT_TRUE(under->lineEdit()->isReadOnly());
    primary->setChecked(false);
    // Taking the tick off fills the parent list again.
    EXPECT_GT(under->count(), 1);
}

TEST_F(GroupTest, WindowDeleteMessages) {
    const qint64 used = saveGroup({"Used Group", false, "Sundry Debtors", false});
    newAccount("Member", "Used Group");
    saveGroup({"Unused Group", false, "Sundry Debtors", false});
    frmAccountsGroup w;
    w.loadRow(rowOf(w.L1, "Used Group"));
    w.cmdDelete->click();
    // A single message shows that the refusal came straight away, without first asking for
    // confirmation.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "This Group has been use in Account Can't be Deleted");
    EXPECT_EQ(msg->records().back().title, "Can't be Delete");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_FALSE(group(used).isEmpty());

    msg->clear();
    w.loadRow(rowOf(w.L1, "Unused Group"));
    // Applies to the next question only; the second delete below is answered with Yes without
    // being told to.
    msg->answer(MsgResult::No);
    w.cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Are You Sure To Delete AccountGroup \"Unused Group\"");
    // Answering No also lets go of the loaded group, so it has to be loaded again before another
    // delete.
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM AccountsGroup WHERE AccountsGroupName='Unused Group'"), 1);

    w.loadRow(rowOf(w.L1, "Unused Group"));
    w.cmdDelete->click();  // Yes
    EXPECT_EQ(msg->lastText(), "Group Deleted");
    EXPECT_EQ(count("SELECT count(*) FROM AccountsGroup WHERE AccountsGroupName='Unused Group'"), 0);
    EXPECT_EQ(w.cmdAdd->text(), "Add");
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(rowOf(w.L1, "Unused Group"), -1);  // the list no longer offers it
    EXPECT_GE(rowOf(w.L1, "Used Group"), 0);
}

// A group key a delete freed is never given again, also one of a group an earlier version made
// before keys were marked: its group 100 deleted in the window, the next two groups saved there
// take 101 and 102.
TEST_F(GroupTest, AKeyFreedByADeleteIsNeverGivenAgain) {
    // Together with the direct insert below, this gives a group that no key mark knows of. With
    // group 100 gone the largest key left is 99, so the delete itself has to record 100, or the
    // next save would hand it out again.
    exec(CompanyDb, "DELETE FROM KeyMark WHERE Name = 'AccountsGroup'");
    insertRow(CompanyDb, "AccountsGroup",
              {{"AccountsGroupID", 100}, {"AccountsGroupName", "Old Branch"}, {"PrimaryGroup", "N"},
               {"UnderGroupID", 16}, {"UnderGroup", "Sundry Debtors"}, {"DC", "D"}, {"Tag", "Y"}, {"OT1", "Detailed"}});
    frmAccountsGroup w;
    w.loadRow(rowOf(w.L1, "Old Branch"));
    w.cmdDelete->click();  // Yes
    ASSERT_EQ(msg->lastText(), "Group Deleted");
    ASSERT_TRUE(group(100).isEmpty());
    // The second round shows that the count goes on from 101 and is not worked out once from the
    // deleted key.
    for (const char* name : {"New Branch", "Second Branch"}) {
        w.cmdAdd->click();
        w.txtAccountsGroupName->setText(name);
        w.cboUnderGroup->setCurrentText("Sundry Debtors");
        w.cmdAdd->click();
        EXPECT_EQ(msg->lastText(), "New AccountsGroup has been Added");
    }
    // The inner query sorts the rows first, so that the joined text comes out in key order.
    EXPECT_EQ(scalar(CompanyDb, "SELECT group_concat(CAST(AccountsGroupID AS INTEGER) || ' ' || AccountsGroupName, ', ') "
                                "FROM (SELECT * FROM AccountsGroup WHERE AccountsGroupID >= 100 ORDER BY AccountsGroupID)")
                  .toString(),
              "101 New Branch, 102 Second Branch");
}

// The window must forget its group whenever the form is cleared. Otherwise Delete could remove a
// group the user no longer sees.
TEST_F(GroupTest, DeleteActsOnlyOnTheGroupOnScreen) {
    const qint64 one = saveGroup({"Spare One", false, "Sundry Debtors", false});
    const qint64 two = saveGroup({"Spare Two", false, "Sundry Debtors", false});
    frmAccountsGroup w;
    auto* del = w.findChild<QPushButton*>("cmdDelete");
    ASSERT_TRUE(del);
    auto groupsLeft = [&] { return count("SELECT count(*) FROM AccountsGroup WHERE AccountsGroupName LIKE 'Spare%'"); };
    // Delete is off, and the delete routine asks nothing.
    auto expectDeleteInert = [&] {
        EXPECT_FALSE(del->isEnabled());
        msg->clear();
        // Called directly because a click on a disabled button does nothing; this way the
        // routine's own check is tested and not just the button's state.
        w.cmdDelete_Click();
        EXPECT_TRUE(msg->records().empty());
    };

    // Nothing loaded yet.
    expectDeleteInert();

    // An update clears the window: Delete has nothing to act on any more.
    w.loadRow(rowOf(w.L1, "Spare One"));
    EXPECT_TRUE(del->isEnabled());
    // Saves the loaded group unchanged, which is allowed since a group may keep its own name.
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "AccountsGroup has been Updated");
    expectDeleteInert();

    // So does the save of a new group.
    w.cmdAdd->click();
    w.txtAccountsGroupName->setText("Spare Three");
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "New AccountsGroup has been Added");
    expectDeleteInert();
    // One, Two and Three: the calls of the delete routine above removed nothing.
    EXPECT_EQ(groupsLeft(), 3);
    EXPECT_FALSE(group(one).isEmpty());

    // Loaded and on screen: the prompt names the group, and that group goes.
    w.loadRow(rowOf(w.L1, "Spare Two"));
    // The edit is not saved. The question must quote the stored name "Spare Two", not the text now
    // in the box.
    w.txtAccountsGroupName->setText("Spare Two (being edited)");
    del->click();
    // The question and the confirmation; the recorder was last emptied by the check above.
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->texts().first(), "Are You Sure To Delete AccountGroup \"Spare Two\"");
    EXPECT_EQ(msg->lastText(), "Group Deleted");
    EXPECT_TRUE(group(two).isEmpty());
    EXPECT_EQ(groupsLeft(), 2);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(rowOf(w.L1, "Spare Two"), -1);
}

TEST_F(GroupTest, PrimaryTickInTheListOnlyShowsTheStoredFlag) {
    const qint64 head = saveGroup({"Head Office", true, "N.A.", false});
    const qint64 branch = saveGroup({"Branch", false, "Sundry Debtors", false});
    frmAccountsGroup w;
    // Keyboard focus and key events need an active window.
    ASSERT_TRUE(activateWindow(&w));
    // One group with the flag set and one without, so a change in either direction would show.
    for (const char* name : {"Head Office", "Branch"}) {
        SCOPED_TRACE(name);
        const int row = rowOf(w.L1, name);
        ASSERT_GE(row, 0);
        // The index is taken from the list's own rows, and the same index is read again after each
        // input.
        const QModelIndex tick = w.L1Rows->index(row, 2);
        const int shown = tick.data(Qt::CheckStateRole).toInt();
        EXPECT_FALSE(tick.flags() & Qt::ItemIsUserCheckable);
        // Space on the cell, then a click on the tick itself.
        w.L1->setFocus();
        w.L1->setCurrentIndex(tick);
        QTest::keyClick(w.L1, Qt::Key_Space);
        EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), shown);
        QStyleOptionViewItem opt;
        opt.initFrom(w.L1->viewport());
        opt.rect = w.L1->visualRect(tick);
        // The style needs to know that the cell has a tick, or it would not work out a place for
        // one.
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = w.L1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w.L1);
        // The rectangle is in the viewport's coordinates, so the click has to go to the viewport
        // and not to the table around it.
        QTest::mouseClick(w.L1->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), shown);
    }
    // The display could stay the same while the table changed, so the stored flags are checked
    // too.
    EXPECT_EQ(group(head)["PrimaryGroup"].toString(), "Y");
    EXPECT_EQ(group(branch)["PrimaryGroup"].toString(), "N");

    // The flag is changed through the form, and the list shows the stored change.
    w.loadRow(rowOf(w.L1, "Branch"));
    w.chkPrimaryGroup->setChecked(true);
    w.cmdAdd->click();
    EXPECT_EQ(group(branch)["PrimaryGroup"].toString(), "Y");
    EXPECT_EQ(w.L1Rows->index(rowOf(w.L1, "Branch"), 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// Ticking the primary box also locks the parent list, so a tick left behind would store the next
// group as primary and keep its parent from being chosen.
TEST_F(GroupTest, NewGroupStartsWithoutThePreviousPrimaryTick) {
    frmAccountsGroup w;
    auto* primary = w.findChild<QCheckBox*>("chkPrimaryGroup");
    ASSERT_TRUE(primary);
    w.cmdAdd->click();
    w.txtAccountsGroupName->setText("First Head");
    primary->setChecked(true);
    w.cmdAdd->click();
    ASSERT_EQ(value("SELECT PrimaryGroup FROM AccountsGroup WHERE AccountsGroupName='First Head'").toString(), "Y");

    // Starting a new group must undo three things: the tick, the read-only edit line and the
    // shortened list.
    w.cmdAdd->click();  // a new group
    EXPECT_FALSE(primary->isChecked());
    EXPECT_FALSE(w.cboUnderGroup->lineEdit()->isReadOnly());
    EXPECT_GT(w.cboUnderGroup->count(), 1);
    w.txtAccountsGroupName->setText("Second");
    w.cboUnderGroup->setCurrentText("Sundry Debtors");
    w.cmdAdd->click();
    EXPECT_EQ(value("SELECT PrimaryGroup FROM AccountsGroup WHERE AccountsGroupName='Second'").toString(), "N");
    EXPECT_EQ(value("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupName='Second'").toInt(), 16);

    // Likewise after updating a primary group.
    w.loadRow(rowOf(w.L1, "First Head"));
    ASSERT_TRUE(primary->isChecked());
    w.cmdAdd->click();
    // The click before this one stores the update and clears the form; this one starts a new
    // group.
    w.cmdAdd->click();
    EXPECT_EQ(w.cmdAdd->text(), "&Save");
    EXPECT_FALSE(primary->isChecked());
}

// Return walks from the name to the primary box, the parent, the detail choice and the button, and
// on the button it saves. Each step sends its key to the control that should hold the focus, so
// the order of the fields is part of what is tested.
TEST_F(GroupTest, EnterPathOfTheWindow) {
    frmAccountsGroup w;
    ASSERT_TRUE(activateWindow(&w));
    w.cmdAdd->click();
    ASSERT_TRUE(w.txtAccountsGroupName->hasFocus());
    QTest::keyClicks(w.txtAccountsGroupName, "Keyboard Group");
    QTest::keyClick(w.txtAccountsGroupName, Qt::Key_Return);
    EXPECT_TRUE(w.chkPrimaryGroup->hasFocus());
    QTest::keyClick(w.chkPrimaryGroup, Qt::Key_Return);
    EXPECT_TRUE(w.cboUnderGroup->hasFocus());
    QTest::keyClick(w.cboUnderGroup, Qt::Key_Return);
    EXPECT_TRUE(w.OpDetailed->hasFocus());
    QTest::keyClick(w.OpDetailed, Qt::Key_Return);
    EXPECT_TRUE(w.cmdAdd->hasFocus());
    QTest::keyClick(w.cmdAdd, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(), "New AccountsGroup has been Added");
    EXPECT_EQ(count("SELECT count(*) FROM AccountsGroup WHERE AccountsGroupName='Keyboard Group'"), 1);
    // Escape closes the window, here from the button that still has the focus after the save.
    QTest::keyClick(w.cmdAdd, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(GroupTest, HandsTheSavedGroupBackToTheAccountMaster) {
    auto* accounts = showWindow<frmAccounts>("frmAccounts");
    // Opens the group window from the account window. The tag "ACCOUNT" checked below marks it as
    // opened from there, which decides whether a group goes back on closing.
    accounts->cmdEdit[0]->click();
    // The pointer turns null when the window is destroyed, which lets the test see that closing
    // also frees it.
    QPointer<frmAccountsGroup> groups = openWindow<frmAccountsGroup>("frmAccountsGroup");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->txtEntryFocus->text(), "ACCOUNT");
    groups->cmdAdd->click();
    groups->txtAccountsGroupName->setText("Gold Customers");
    groups->cboUnderGroup->setCurrentText("Sundry Debtors");
    groups->cmdAdd->click();
    groups->close();
    // Carries out the deletion that closing the window has put off; without it the pointer could
    // still be set.
    flushDeletes();
    EXPECT_TRUE(groups.isNull());
    EXPECT_EQ(accounts->cboAccountsGroupName->currentText(), "Gold Customers");
    EXPECT_GE(accounts->cboAccountsGroupName->findText("Gold Customers"), 0);

    // closed without a save: the refilled list proposes group 99 again
    accounts->cboAccountsGroupName->setCurrentText("Sundry Creditors");
    QTest::keyClick(accounts->cboAccountsGroupName, Qt::Key_F3);
    groups = openWindow<frmAccountsGroup>("frmAccountsGroup");
    ASSERT_TRUE(groups);
    groups->close();
    flushDeletes();
    EXPECT_EQ(accounts->cboAccountsGroupName->currentText(), "CUSTOMERS");

    // opened from the menu (no tag): nothing goes back
    accounts->cboAccountsGroupName->setCurrentText("Sundry Creditors");
    groups = showWindow<frmAccountsGroup>("frmAccountsGroup");
    // With no tag the account window is left alone: its choice is neither replaced nor reset to
    // CUSTOMERS as in the case above.
    groups->close();
    flushDeletes();
    EXPECT_EQ(accounts->cboAccountsGroupName->currentText(), "Sundry Creditors");
}

}  // namespace

namespace {

// A clerk with Accounts Master View alone and the Masters menu: the group window opens to read,
// and every road of it that writes (a new group, a move, a delete) is refused with the one
// message naming the right, nothing changed and what was typed left on screen.
class GroupRightsTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        // The account and the group must be made before the clerk logs in, since the store would
        // refuse him. The snapshot comes last so that it includes them.
        ravi = newAccount("Ravi Kumar");
        spare = saveGroup({"Spare Group", false, "Sundry Debtors", false});
        LoginWithOnly({{RightsArea::Accounts, Right::View}}, {"Masters Menu"});
        before = groupTable();
    }
    static QString parentOf(const QString& group) {
        return scalar(CompanyDb, "SELECT UnderGroup FROM AccountsGroup WHERE AccountsGroupName = ?", {group}).toString();
    }
    // CUSTOMERS moved under Indirect Expenses in the window; the messages it showed.
    QStringList moveCustomers(frmAccountsGroup* w) {
        // CUSTOMERS is group 99. The account made in the set-up lies in it, so a move that went
        // through would also show in that account's parent name.
        w->loadRow(rowOf(w->L1, "CUSTOMERS"));
        EXPECT_EQ(w->cmdAdd->text(), "Updat&e");
        w->cboUnderGroup->setCurrentText("Indirect Expenses");
        // Emptied after loading and just before the save, so the returned texts are those of the
        // save alone.
        msg->clear();
        w->cmdAdd->click();
        return msg->texts();
    }
    qint64 ravi = 0, spare = 0;
    QString before;
};

TEST_F(GroupRightsTest, AClerkWhoMayOnlyReadAccountsMovesAddsAndDeletesNoGroup) {
    ASSERT_EQ(parentOf("CUSTOMERS"), "Sundry Debtors");
    auto* w = showWindow<frmAccountsGroup>("frmAccountsGroup");  // the Masters menu's road
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(moveCustomers(w), QStringList{noRightText(RightsArea::Accounts, Right::Modify)});
    EXPECT_EQ(parentOf("CUSTOMERS"), "Sundry Debtors");
    EXPECT_EQ(w->cboUnderGroup->currentText(), "Indirect Expenses");  // left on screen
    // The parent name copied into the account is checked too, since a move rewrites the accounts
    // as well as the group.
    EXPECT_EQ(scalar(db(), "SELECT UnderGroupName FROM Account WHERE AccountID = ?", {ravi}).toString(), "Sundry Debtors");

    msg->clear();
    w->loadRow(rowOf(w->L1, "Spare Group"));
    w->cmdDelete->click();
    // The refusal takes the place of the question; the clerk is not asked to confirm something he
    // may not do.
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Delete)});
    EXPECT_FALSE(group(spare).isEmpty());

    // A separate window, so that the new entry does not start from the group loaded above. The
    // attribute lets closing it free it.
    auto* fresh = new frmAccountsGroup;
    fresh->setAttribute(Qt::WA_DeleteOnClose);
    fresh->cmdAdd->click();
    fresh->txtAccountsGroupName->setText("Clerk Group");
    fresh->cboUnderGroup->setCurrentText("Sundry Debtors");
    msg->clear();
    fresh->cmdAdd->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Add)});
    EXPECT_EQ(fresh->txtAccountsGroupName->text(), "Clerk Group");
    fresh->close();
    EXPECT_EQ(groupTable(), before);

    // The group master's own store refuses him as well, whatever window asks it.
    EXPECT_THROW(saveGroup({"Clerk Group", false, "Sundry Debtors", false}), MasterRefusal);
    EXPECT_THROW(saveGroup({"CUSTOMERS", false, "Indirect Expenses", false}, qint64(99)), MasterRefusal);
    EXPECT_THROW(deleteGroup(spare), MasterRefusal);
    EXPECT_EQ(groupTable(), before);
}

// The account master's "+" (and F3 on its group box) opens the same window for the same clerk:
// the move is refused there too, and nothing is handed back to the account.
TEST_F(GroupRightsTest, TheAccountWindowsRoadToTheGroupsIsRefusedAlike) {
    auto* accounts = showWindow<frmAccounts>("frmAccounts");
    ASSERT_NE(accounts, nullptr);
    accounts->cmdEdit[0]->click();
    QPointer<frmAccountsGroup> groups = openWindow<frmAccountsGroup>("frmAccountsGroup");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->txtEntryFocus->text(), "ACCOUNT");
    EXPECT_EQ(moveCustomers(groups), QStringList{noRightText(RightsArea::Accounts, Right::Modify)});
    // An empty name means no save took place, so the account window gets nothing when this one
    // closes.
    EXPECT_TRUE(groups->SavedGroupName.isEmpty());
    groups->close();
    flushDeletes();
    EXPECT_EQ(parentOf("CUSTOMERS"), "Sundry Debtors");
    EXPECT_EQ(groupTable(), before);
}

// The right to delete a group is Accounts Master's Delete, not one beside it: a clerk of View, Add
// and Modify is refused by the window (the one refusal, no question) and by the group store, and
// the group stays; a clerk of View and Delete deletes it.
TEST_F(GroupRightsTest, AGroupIsDeletedOnlyWithTheRightToDelete) {
    // The order matters: both cases use the same spare group, and the second one deletes it.
    const struct {
        const char* clerk;
        QVector<std::pair<RightsArea, Right>> rights;
        bool deletes;
    } cases[] = {
        {"View, Add, Modify",
         {{RightsArea::Accounts, Right::View}, {RightsArea::Accounts, Right::Add}, {RightsArea::Accounts, Right::Modify}},
         false},
        {"View, Delete", {{RightsArea::Accounts, Right::View}, {RightsArea::Accounts, Right::Delete}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clerk);
        // Each case replaces the login of the one before, and of the set-up, with its own rights.
        LoginWithOnly(c.rights, {"Masters Menu"});
        auto* w = showWindow<frmAccountsGroup>("frmAccountsGroup");
        ASSERT_NE(w, nullptr);
        w->loadRow(rowOf(w->L1, "Spare Group"));
        // The button is on even for the clerk without the right, as it follows the loaded group;
        // the refusal comes on the click.
        ASSERT_TRUE(w->cmdDelete->isEnabled());
        msg->clear();
        w->cmdDelete->click();  // Yes to the question, when it comes
        if (c.deletes) {
            // The order of the two texts counts: the question first, then the report.
            EXPECT_EQ(msg->texts(), (QStringList{"Are You Sure To Delete AccountGroup \"Spare Group\"", "Group Deleted"}));
            EXPECT_TRUE(group(spare).isEmpty());
        } else {
            EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Delete)});
            EXPECT_THROW(deleteGroup(spare), MasterRefusal);
            EXPECT_EQ(groupTable(), before);
        }
        // Closed and freed here, so that the window does not stay open into the next case and its
        // login.
        w->close();
        flushDeletes();
    }
}

// The guard: the administrator moves the group, and Ravi's account follows it.
TEST_F(GroupRightsTest, TheAdministratorMovesTheGroup) {
    // Replaces the clerk's login from the set-up. The same steps then succeed, which shows that
    // the refusals above come from the rights and not from the steps.
    ASSERT_TRUE(Login(kUser, kPassword));
    auto* w = showWindow<frmAccountsGroup>("frmAccountsGroup");
    EXPECT_EQ(moveCustomers(w), QStringList{"AccountsGroup has been Updated"});
    EXPECT_EQ(parentOf("CUSTOMERS"), "Indirect Expenses");
    EXPECT_EQ(scalar(db(), "SELECT UnderGroupName FROM Account WHERE AccountID = ?", {ravi}).toString(),
              "Indirect Expenses");
}

}  // namespace
