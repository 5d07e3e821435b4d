// The case book and the EMI receipt register follow the saves made elsewhere: a case saved or
// changed through the case save, and a quick receipt set against a case, show in an open, listed
// book at once, read again as OK asked it.
#include "app/WindowHost.h"
#include "casebooks/CaseBook.h"
#include "casebooks/RefNoRegister.h"
#include "casebooks/frmCaseRegister.h"
#include "casebooks/frmRefNoRegister.h"
#include "cases/CaseSaveTestUtil.h"
#include "entries/VoucherPosting.h"
#include "support/TreeColumn.h"

#include <QComboBox>

namespace hv::test {
namespace {

class BooksFollowSavesTest : public CaseSaveTest {
protected:
    void TearDown() override {
        for (const char* name : {"frmCaseRegister", "frmRefNoRegister"})
            delete findWindow(QString::fromLatin1(name));
        CaseSaveTest::TearDown();
    }
    static QStringList column(QTreeView* list, int col) { return treeColumn(list, col); }
};

// Hand-counted: case 23 of 50,000 and case 24 of 30,000, then case 23 put right to 45,000, so the
// book's finance total goes 50,000.00 -> 80,000.00 -> 75,000.00.
TEST_F(BooksFollowSavesTest, TheCaseBookShowsACaseSavedOrChangedElsewhere) {
    const qint64 ravi = CaseSave::save(goodCase()).voucherId;
    frmCaseRegister* b = ShowCaseRegister();
    ASSERT_TRUE(showActive(b));
    b->dtpFromDate->setDate(QDate(2024, 4, 1));
    b->dtpToDate->setDate(QDate(2024, 4, 30));
    b->cmdOK->click();
    ASSERT_EQ(column(b->Lv1, CbCaseNo), QStringList{"23"});
    EXPECT_EQ(b->txtV8->text(), "50000.00");

    // A case saved in the period joins the book; the search typed since OK narrows nothing.
    b->cboSearch->setCurrentText("AccountName");
    b->txtSearch->setText("Nobody");
    CaseValues sita = goodCase();
    sita.vchNo = 24;
    sita.caseNo = "24";
    sita.customer = {0, "Sita Devi"};
    sita.finance = rupees(30000);
    sita.cash = rupees(30000);
    sita.firstEmi = sita.restEmi = rupees(3000);
    for (CaseInstalment& i : sita.instalments)
        i.amount = rupees(3000);
    CaseSave::save(sita);
    EXPECT_EQ(column(b->Lv1, CbCaseNo), (QStringList{"23", "24"}));
    EXPECT_EQ(b->txtV7->text(), "2");
    EXPECT_EQ(b->txtV8->text(), "80000.00");

    // Case 23 put right shows its new finance amount.
    CaseValues changed = goodCase();
    changed.update = true;
    changed.voucherId = ravi;
    changed.loaded = VoucherPosting::stampOf(ravi);
    changed.finance = rupees(45000);
    changed.cash = rupees(45000);
    changed.firstEmi = changed.restEmi = rupees(4250);
    const QVector<QVariantMap> stored =
        rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' ORDER BY RefNo", {ravi});
    ASSERT_EQ(stored.size(), changed.instalments.size());
    for (int i = 0; i < stored.size(); ++i) {
        changed.instalments[i].refId = stored.at(i).value("RefID").toLongLong();
        changed.instalments[i].amount = rupees(4250);
    }
    CaseSave::save(changed);
    EXPECT_EQ(column(b->Lv1, CbFinance), (QStringList{"45000", "30000"}));
    EXPECT_EQ(b->txtV8->text(), "75000.00");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// A receipt of 4,666.67 set against case 23's first instalment joins the open register at once.
TEST_F(BooksFollowSavesTest, TheReceiptRegisterShowsAReceiptSavedElsewhere) {
    const qint64 ravi = CaseSave::save(goodCase()).voucherId;
    frmRefNoRegister* r = ShowRefNoRegister();
    ASSERT_TRUE(showActive(r));
    r->dtpFromDate->setDate(QDate(2024, 5, 1));
    r->dtpToDate->setDate(QDate(2024, 5, 31));
    r->cmdOK->click();
    ASSERT_EQ(r->Lv1->model()->rowCount(), 0);
    quickReceiptOf(cwRavi, "Ravi Kumar", QDate(2024, 5, 2), 4666.67, "1", ravi);
    EXPECT_EQ(column(r->Lv1, RnAmount), QStringList{"4666.67"});
    EXPECT_EQ(r->txtTotalAmount->text(), "4666.67");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

}  // namespace
}  // namespace hv::test
