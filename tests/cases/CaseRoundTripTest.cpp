// A case typed into the window and saved with nothing standing in for its later steps: the print
// rows are written by the save itself, the case book lists the stored case, the reopening shows it
// again with its instalments' keys, and a save without edits keeps every key and every line.
#include "app/SmsGateway.h"
#include "casebooks/CaseBook.h"
#include "cases/CaseSaveTestUtil.h"
#include "reports/PrintingTable.h"

namespace hv::test {
namespace {

class CaseRoundTripTest : public CaseSaveTest {
protected:
    void TearDown() override {
        setConnectivityOverride(std::nullopt);
        CaseSaveTest::TearDown();
    }

    QVector<QVariantMap> crtStored(qint64 id) const {
        return rows(db(), "SELECT AccountID, Amount, DC, OM6 FROM Ledger WHERE VoucherID = ? ORDER BY AccountID, DC, Amount",
                    {id});
    }
};

TEST_F(CaseRoundTripTest, SavedPrintedListedReopenedAndSavedAgainUnchanged) {
    setConnectivityOverride(false);
    frmCase* w = open();
    fillCase(w);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_EQ(msg->texts().value(0), "New Case has been Saved") << msg->texts().join('|').toStdString();
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'New Case'").toLongLong();
    ASSERT_GT(id, 0);

    // The save wrote the case's print rows: one per instalment, each with its own due date.
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 12);
    EXPECT_EQ(printed.first().value("t6").toString(), "Ravi Kumar");

    // The case book lists it.
    const QVector<CaseBookRow> book = loadCaseBook(QDate(2024, 4, 1), QDate(2025, 3, 31), CaseBookFilter{});
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book.first().cells[CbVoucherID], QString::number(id));
    EXPECT_EQ(book.first().cells[CbName], "Ravi Kumar");

    // Reopened: the instalments come back with their stored keys.
    const QVector<QVariantMap> refsBefore = rows(db(), "SELECT RefID, RefNo, RefAmount FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id});
    const QVector<QVariantMap> linesBefore = crtStored(id);
    ASSERT_TRUE(w->LoadNewCaseForUpdate(QString::number(id))) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->cmdNew->text(), kUpdateCaption);
    ASSERT_EQ(w->Grid->rowCount(), 12);
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(w->GridCellText(r, frmCase::GridRefID), plainNumber(refsBefore.at(r).value("RefID").toDouble()));

    // Saved again without an edit: the same key, the same instalment keys, the same lines.
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_EQ(msg->texts().value(0), "New Case has been Saved") << msg->texts().join('|').toStdString();
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(rows(db(), "SELECT RefID, RefNo, RefAmount FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id}), refsBefore);
    EXPECT_EQ(crtStored(id), linesBefore);
    EXPECT_TRUE(trialHolds());
}

}  // namespace
}  // namespace hv::test
