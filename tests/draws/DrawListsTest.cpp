// The draw member list and the instalment ledger of a draw number: the rows, the searches, the
// totals, and the two windows used by keys and clicks.
#include "app/WindowHost.h"
#include "draws/DrawBooks.h"
#include "draws/DrawLists.h"
#include "draws/DrawReceipt.h"
#include "draws/DrawsFixture.h"
#include "draws/frmDrawList.h"
#include "draws/frmSubLedger.h"
#include "masters/frmAccounts.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeView>

namespace hv::test {
namespace {

// Ravi holds 1 (Gold), 10 (Ramesh, closed) and 12 (Rani); Sita 2 (Silver) and 100 (Gold);
// Mohan 15 (Shanti), whose status is neither Active nor Close, and one without a draw name.
class DrawListsTest : public DrawsFixture {
protected:
    // The base SetUp goes first because the updates need its accounts. "Shanti" stands both in
    // Ravi's address and as the draw name of Mohan's number 15, so a search of the wrong column
    // gives other rows.
    void SetUp() override {
        DrawsFixture::SetUp();
        exec(db(), "UPDATE Account SET address = 'Shanti Nagar', city = 'Pune', mobile = '98220' WHERE AccountID = ?",
             {kDrRavi});
        exec(db(), "UPDATE Account SET address = 'MG Road', city = 'Nashik', mobile = '77000' WHERE AccountID = ?",
             {kDrSita});
        addMembership(kDrRavi, 1, 500, "Active", "Gold");
        addMembership(kDrRavi, 10, 1000, "Close", "Ramesh");
        addMembership(kDrRavi, 12, 2500.5, "Active", "Rani");
        addMembership(kDrSita, 2, 500, "Active", "Silver");
        addMembership(kDrSita, 100, 8000, "Active", "Gold");
        addMembership(kDrMohan, 15, 700, "Hold", "Shanti");
        addMembership(kDrMohan, 16, 700, "Active", "");
        // The name is set to NULL after the insert, because a condition on a NULL name is not true
        // in SQL and would drop the row even for an empty search.
        exec(db(), "UPDATE Ref1 SET DrawName = NULL WHERE DrawNo = 16");
    }
    // Keeps the order of the list, so the expected strings below check the sorting by draw number
    // along with the selection. No rows give an empty string.
    static QString drawNos(const QVector<DrawMemberRow>& rows) {
        QStringList out;
        for (const DrawMemberRow& r : rows)
            out << QString::number(qint64(r.drawNo));
        return out.join(',');
    }
};

TEST_F(DrawListsTest, SearchesAndStatusNarrowTheMemberships) {
    struct Case {
        const char* field1;
        const char* text1;
        const char* field2;
        const char* text2;
        const char* status;
        const char* drawNos;
    };
    // Both searches and the status must hold together: "1" finds 1, 10, 12, 16 and 100, and adding
    // "ra" on the name leaves Ramesh and Rani, 10 and 12. "-Both-" means Active and Close only, so
    // number 15 on "Hold" appears in no case. As a pattern, "_old" would have found Gold and "%"
    // every name.
    for (const Case& c : {
             // An empty search applies no condition: 16, without a draw name, is listed.
             Case{"Draw No.", "", "Name", "", "-Both-", "1,2,10,12,16,100"},
             Case{"Draw No.", "", "Name", "", "Close", "10"},
             Case{"Draw No.", "", "Name", "", "Active", "1,2,12,16,100"},
             Case{"Draw No.", "1", "Name", "", "-Both-", "1,10,12,16,100"},
             Case{"Draw No.", "1", "Name", "ra", "-Both-", "10,12"},
             Case{"Party Name", "si", "Name", "", "-Both-", "2,100"},
             Case{"Address", "shanti", "Name", "", "Active", "1,12"},
             Case{"Mobile", "770", "Draw No.", "10", "-Both-", "100"},
             Case{"Draw No.", "", "Name", "k", "-Both-", ""},
             // Typed apostrophes and pattern characters are only text.
             Case{"Name", "Ra'", "Name", "", "-Both-", ""},
             Case{"Name", "%", "Name", "", "-Both-", ""},
             Case{"Name", "_old", "Name", "", "-Both-", ""},
         }) {
        SCOPED_TRACE(QString("%1=%2 %3=%4 %5").arg(c.field1, c.text1, c.field2, c.text2, c.status).toStdString());
        EXPECT_EQ(drawNos(drawMemberList({c.field1, c.text1, c.field2, c.text2, c.status})), c.drawNos);
    }
}

TEST_F(DrawListsTest, RowsCarryTheHolderAndTheLabelsCountAndSum) {
    const QVector<DrawMemberRow> rows = drawMemberList({"Draw No.", "", "Party Name", "ravi", "-Both-"});
    // The rows are read by position below, so a wrong count has to end the test here. They are
    // numbers 1, 10 and 12, which makes rows[2] Rani's.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].drawName, "Rani");
    EXPECT_EQ(rows[2].partyName, "Ravi Kumar");
    EXPECT_EQ(rows[2].address, "Shanti Nagar");
    EXPECT_EQ(rows[2].city, "Pune");
    EXPECT_EQ(rows[2].mobile, "98220");
    EXPECT_EQ(rows[2].accountId, kDrRavi);
    EXPECT_EQ(drawMemberCountText(int(rows.size())), "Member Count : 3");
    // 500 + 1000 + 2500.5, the closed number 10 included, written without trailing zeros.
    EXPECT_EQ(drawMemberAmountText(rows), "Amount : 4000.5");
    EXPECT_EQ(drawMemberAmountText({}), "Amount : 0");

    // A holder whose account is gone keeps its row with empty holder cells.
    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kDrSita});
    // A draw number is matched from its start, so "2" finds 2 and not 12.
    const QVector<DrawMemberRow> gone = drawMemberList({"Draw No.", "2", "Name", "", "-Both-"});
    ASSERT_EQ(gone.size(), 1);
    EXPECT_TRUE(gone[0].partyName.isEmpty());
    EXPECT_EQ(gone[0].drawName, "Silver");
}

TEST_F(DrawListsTest, InstalmentLedgerOfADrawNumber) {
    // Three months' dues of 500 on number 1 and a receipt of 1000.
    for (int month : {1, 2, 3})
        postDrawMonth(DrawMonthPost{double(month), QDate(2024, 3 + month, 1), {}});
    DrawReceiptInput in;
    in.date = QDate(2024, 6, 10);
    in.vchNoText = "1";
    in.memberName = "Ravi Kumar";
    in.cashName = "Cash";
    in.amount = Amount::fromStored(1000);
    in.shares = activeDrawsOf(kDrRavi);
    // Of Ravi's active numbers, 1 takes the whole receipt and 12 gets nothing, so the ledger of
    // number 1 shows the full 1000.
    for (DrawShare& s : in.shares)
        s.share = s.drawNo == 1 ? Amount::fromStored(1000) : Amount();
    in.spreadMemberId = kDrRavi;
    in.spreadFor = in.amount;
    saveDrawReceipt(in);

    SubLedger l = subLedgerOf(1);
    // Three dues dated the first of April, May and June, then the receipt of 10 June, which
    // therefore stands last.
    ASSERT_EQ(l.rows.size(), 4);
    EXPECT_EQ(l.totalDr.plain(), "1500");
    EXPECT_EQ(l.totalCr.plain(), "1000");
    EXPECT_EQ(l.balance().balanceText(), "500.00 Dr.");
    EXPECT_EQ(l.rows[0].method, "New Ref");
    EXPECT_TRUE(l.rows[0].debit);
    EXPECT_EQ(l.rows[3].method, "Adjustment");
    EXPECT_EQ(l.rows[3].type, "Draw Receipt");
    // The running balance climbs to 1500 with the third due and falls to 500 with the receipt,
    // equal to the balance of the whole ledger.
    EXPECT_EQ(l.rows[3].running.balanceText(), "500.00 Dr.");

    in.vchNoText = "2";
    in.amount = Amount::fromStored(500);
    in.spreadFor = in.amount;
    for (DrawShare& s : in.shares)
        s.share = s.drawNo == 1 ? Amount::fromStored(500) : Amount();
    saveDrawReceipt(in);
    // The second receipt pays the remaining 500. A balance of exactly zero is written on the
    // credit side.
    EXPECT_EQ(subLedgerOf(1).balance().balanceText(), "0.00 Cr.");
    in.vchNoText = "3";
    // The same 500 is saved once more under a new number, so the member has now paid 2000 against
    // 1500 and the balance turns to credit.
    saveDrawReceipt(in);
    EXPECT_EQ(subLedgerOf(1).balance().balanceText(), "500.00 Cr.");
    // A number without any rows gives an empty ledger, not an error.
    EXPECT_TRUE(subLedgerOf(77).rows.isEmpty());
}

TEST_F(DrawListsTest, LedgerListsEveryHolderOfTheNumberAndTheAccountListsClosedMembers) {
    // Number 10 issued again to Sita after Ravi's membership closed.
    addMembership(kDrSita, 10, 1000, "Active", "Sita Ten");
    // Charges number 10 to Sita only, because Ravi's membership of it is closed. His earlier due
    // is therefore put in by hand below.
    postDrawMonth(DrawMonthPost{1, QDate(2024, 4, 1), {}});
    insertRow(db(), "Ref", {{"RefID", 700}, {"AccountID", kDrRavi}, {"AccountName", "Ravi Kumar"},
                            {"Method", "New Ref"}, {"RefAmount", 1000}, {"DC", "D"}, {"DrawNo", 10},
                            {"EntryDate", "2024-01-01"}, {"TransactionType", "Journal"}, {"VchNo", 0},
                            {"VoucherID", 0}, {"RefNo", 0}});
    const SubLedger l = subLedgerOf(10);
    QStringList accounts;
    for (const SubLedgerRow& r : l.rows)
        accounts << r.account;
    // Both holders appear in one ledger by date, Ravi's row of January before Sita's of April, and
    // the total is 1000 + 1000.
    EXPECT_EQ(accounts, (QStringList{"Ravi Kumar", "Sita Devi"}));
    EXPECT_EQ(l.totalDr.plain(), "2000");

    EXPECT_EQ(subLedgerAccounts(), (QStringList{"Mohan Lal", "Ravi Kumar", "Sita Devi"}));
    QStringList items;
    for (const SubLedgerDrawNo& n : subLedgerDrawNos("ravi kumar"))
        items << n.text;
    // The closed number 10 is offered too, so that its old instalments can still be looked up.
    EXPECT_EQ(items, (QStringList{"1 - Gold", "10 - Ramesh", "12 - Rani"}));
    // The name is compared as a whole: a percent sign is an ordinary character here, and an
    // apostrophe does not break the query.
    EXPECT_TRUE(subLedgerDrawNos("Ravi%").isEmpty());
    EXPECT_TRUE(subLedgerDrawNos("O'Brien").isEmpty());
}

// Works on the same memberships through the real windows, which have to be gone before the data
// under them is taken down.
class DrawListWindowsTest : public DrawListsTest {
protected:
    void TearDown() override {
        // A window that is not open gives a null pointer, and a QPointer turns null if its widget
        // is destroyed along with another, so no window is deleted twice.
        QList<QPointer<QWidget>> windows;
        for (const char* name : {"frmDrawList", "frmSubLedger", "frmAccounts"})
            windows << QPointer<QWidget>(findWindow(QString::fromLatin1(name)));
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        DrawListsTest::TearDown();
    }
};

TEST_F(DrawListWindowsTest, MemberListReloadsOnTypingAndOpensTheHolder) {
    auto* w = showWindow<frmDrawList>("frmDrawList");
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->cboSearch->currentText(), "Draw No.");
    EXPECT_EQ(w->cboSearch1->currentText(), "Name");
    EXPECT_EQ(w->cboSearch3->currentText(), "-Both-");
    // Seven memberships less number 15, whose status is neither of the two that "-Both-" covers.
    EXPECT_EQ(w->model->rowCount(), 6);
    EXPECT_TRUE(w->model->isTicked(0));
    EXPECT_EQ(w->model->cellText(1, 7), "500.00");
    EXPECT_EQ(w->lblCount->text(), "Member Count : 6");
    // 500 + 500 + 1000 + 2500.5 + 700 + 8000, for numbers 1, 2, 10, 12, 16 and 100.
    EXPECT_EQ(w->lblAmt->text(), "Amount : 13200.5");

    QTest::keyClicks(w->txtSearch, "1");
    // Only number 2 drops out.
    EXPECT_EQ(w->model->rowCount(), 5);
    // Letters typed in the list go to the second search; digits do nothing; Backspace empties it.
    w->Lv1->setFocus();
    QTest::keyClicks(w->Lv1, "r7a");
    // The 7 is skipped and the letters are joined; with "1" still in the first search, 10 and 12
    // remain.
    EXPECT_EQ(w->txtSearch1->text(), "ra");
    EXPECT_EQ(w->model->rowCount(), 2);
    // One Backspace clears both letters, not just the last.
    QTest::keyClick(w->Lv1, Qt::Key_Backspace);
    EXPECT_TRUE(w->txtSearch1->text().isEmpty());

    // Choosing a status reloads nothing until a key in the status box.
    w->cboSearch3->setCurrentText("Close");
    EXPECT_EQ(w->model->rowCount(), 5);
    // Shift changes nothing in the box, so the reload comes from the key press itself. With "1"
    // still typed, only the closed number 10 fits.
    QTest::keyClick(w->cboSearch3, Qt::Key_Shift);
    EXPECT_EQ(w->model->rowCount(), 1);

    w->txtSearch->setText("999");
    EXPECT_EQ(w->lblCount->text(), "Member Count : 0");
    EXPECT_EQ(w->lblAmt->text(), "Amount : 0");
    // Return with no row in the list must not open an account window.
    QTest::keyClick(w->Lv1, Qt::Key_Return);
    EXPECT_EQ(findWindow("frmAccounts"), nullptr);

    w->txtSearch->clear();
    w->cboSearch3->setCurrentText("-Both-");
    // The status again needs a key before it counts; without it the row picked below would come
    // from the list of closed numbers.
    QTest::keyClick(w->cboSearch3, Qt::Key_Shift);
    w->Lv1->setCurrentIndex(w->model->index(1, 0));  // number 2, Sita's
    QTest::keyClick(w->Lv1, Qt::Key_Return);
    auto* a = qobject_cast<frmAccounts*>(findWindow("frmAccounts"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->findChild<QLineEdit*>("txtAccountName")->text(), "Sita Devi");
}

TEST_F(DrawListWindowsTest, SubLedgerByKeys) {
    postDrawMonth(DrawMonthPost{1, QDate(2024, 4, 1), {}});
    postDrawMonth(DrawMonthPost{2, QDate(2024, 5, 1), {}});
    auto* w = showWindow<frmSubLedger>("frmSubLedger");
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->cboAccountName->currentText(), "Mohan Lal");
    // The draw numbers of the member the box opens on are listed at once.
    ASSERT_EQ(w->cboRefNo->count(), 2);
    EXPECT_EQ(w->cboRefNo->currentText(), "15 - Shanti");
    w->cmdOK->click();  // a number held on "Hold": no dues, nothing listed
    EXPECT_EQ(w->model->rowCount(), 0);
    EXPECT_EQ(w->txtBalance->text(), "0");

    w->cboAccountName->setCurrentText("Ravi Kumar");
    w->cboAccountName->setFocus();
    // Setting the text alone is not relied on; Return in the member box is what brings in Ravi's
    // three numbers.
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    closeDropDown(w, w->cboRefNo);
    ASSERT_EQ(w->cboRefNo->count(), 3);
    EXPECT_EQ(w->cboRefNo->itemText(2), "12 - Rani");
    w->cboRefNo->setCurrentIndex(2);
    QTest::keyClick(w->cboRefNo, Qt::Key_Return);
    // Return in the number box only moves on to the button, and the rows are listed by the click
    // that follows.
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    w->cmdOK->click();
    ASSERT_EQ(w->model->rowCount(), 2);
    EXPECT_EQ(w->model->cellText(0, 1), "01-04-2024");
    EXPECT_EQ(w->model->cellText(0, 2), "Journal");
    EXPECT_EQ(w->model->cellText(0, 8), "2500.50");
    EXPECT_TRUE(w->model->cellText(0, 9).isEmpty());
    // Two dues of 2500.50 on number 12 run up to 5001.00.
    EXPECT_EQ(w->model->cellText(1, 10), "5001.00 Dr.");
    EXPECT_EQ(w->txtTotalDr->text(), "5001");
    EXPECT_EQ(w->txtTotalCr->text(), "0");
    EXPECT_EQ(w->txtBalance->text(), "5001.00 Dr.");

    // Number 10 (closed) has no rows.
    w->cboRefNo->setCurrentIndex(1);
    w->cmdOK->click();
    EXPECT_EQ(w->model->rowCount(), 0);
    // The totals of number 12 must not stay behind when the next number has no rows. The balance
    // then reads a bare "0", unlike a settled ledger, which shows "0.00 Cr.".
    EXPECT_EQ(w->txtTotalDr->text(), "0");
    EXPECT_EQ(w->txtBalance->text(), "0");
}

}  // namespace
}  // namespace hv::test

namespace hv::test {
namespace {

TEST_F(DrawListsTest, LedgerOfADrawNumberReadsItsRowsByIndex) {
    // The statement is written out here, so the plan checked is that of this text, not of a call
    // to subLedgerOf. A change to the ledger's query has to be carried over by hand.
    QSqlQuery q = exec(db(), "EXPLAIN QUERY PLAN SELECT RefID, EntryDate, TransactionType, VchNo, VoucherID, "
                             "AccountName, Method, RefNo, DC, RefAmount FROM Ref WHERE DrawNo = ? ORDER BY EntryDate, "
                             "rowid",
                       {12});
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + '\n';
    EXPECT_TRUE(plan.contains("ixRefDrawNo")) << plan.toStdString();
}

}  // namespace
}  // namespace hv::test
