// The draw scheme goes on across the year change: the months and winners of the earlier years
// are listed in the new year, a month posted there is not posted again, and the month and winner
// numbers go on from the highest of any year.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "draws/DrawBooks.h"
#include "draws/DrawsFixture.h"
#include "draws/frmTransferMonthlyDraw.h"
#include "draws/frmWinnerEntry.h"
#include "maintenance/YearChange.h"
#include "masters/AccountService.h"
#include "masters/frmAccounts.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

#include <functional>

namespace hv::test {
namespace {

class DrawYearChangeTest : public DrawsFixture {
protected:
    void TearDown() override {
        for (QPointer<QWidget> w : {QPointer<QWidget>(findWindow("frmTransferMonthlyDraw")),
                                    QPointer<QWidget>(findWindow("frmWinnerEntry"))})
            delete w.data();
        DrawsFixture::TearDown();
    }
    static QString cell(QTreeView* v, int row, int column) { return v->model()->index(row, column).data().toString(); }
    static void enterOn(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The account's one draw line changed in the account window by edit, then saved there.
    void saveInAccountWindow(qint64 account, const std::function<void(frmAccounts&)>& edit) {
        frmAccounts w;
        w.show();
        w.fillStored(*storedAccountById(account), QString());
        ASSERT_EQ(w.lv1Rows->rowCount(), 1);
        edit(w);
        msg->clear();
        w.cmdAdd->click();
        ASSERT_EQ(msg->lastText(), "Account has been Updated.") << msg->texts().join("\n").toStdString();
    }
    // The line taken off the account's list with Delete.
    static void takeOffDrawLine(frmAccounts& w) {
        w.lv1->setCurrentIndex(w.lv1->model()->index(0, 0));
        w.lv1->setFocus();
        QTest::keyClick(w.lv1, Qt::Key_Delete);
        ASSERT_EQ(w.lv1Rows->rowCount(), 0);
    }
};

TEST_F(DrawYearChangeTest, MonthsAndWinnersGoOnFromTheEarlierYears) {
    const qint64 ravi = addMembership(kDrRavi, 1, 1000);
    addMembership(kDrSita, 2, 500);
    const qint64 mohan = addMembership(kDrMohan, 3, 2000);
    // The closing year: months 1 to 3 posted, Ravi won in month 2 as winner no. 1.
    for (int m = 1; m <= 3; ++m)
        postDrawMonth(DrawMonthPost{double(m), QDate(2024, 4 + m, 1), {}});
    saveWinnerEntry(WinnerEntryInput{QDate(2024, 6, 5), "1", "Ravi Kumar", ravi, Amount::fromPaise(2500000),
                                     Amount::fromPaise(2400000)});
    const QString closingFolder = login().CompanyFolder;
    const YearChangeResult r = ChangeFinancialYear({closingFolder, dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)});
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    OpenCompany(r.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    const QString lastYear = "01-04-2024 To 31-03-2025";
    const int carriedDues = count("SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref' AND IFNULL(DrawNo, 0) <> 0");

    auto* w = showWindow<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
    ASSERT_TRUE(showActive(w));
    ASSERT_EQ(w->LV1->model()->rowCount(), 3);
    EXPECT_EQ(w->lblCount->text(), "Count : 3");
    EXPECT_EQ(cell(w->LV1, 0, 1), "01-05-2024");
    EXPECT_EQ(cell(w->LV1, 2, 2), "3");
    setPickerDate(w->dtpDate, QDate(2025, 4, 1));
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), "4");  // the next month of any year

    // Month 3 again: refused, nothing posted, its carried dues not doubled.
    w->txtVchNo->setText("3");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Draw No. 3 is already posted in the financial year " + lastYear +
                                   "; its dues came into this year with the year change. Nothing was posted.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref' AND IFNULL(DrawNo, 0) <> 0"), carriedDues);
    // A month of the closing year stays there.
    w->LV1->setCurrentIndex(w->LV1->model()->index(1, 0));
    enterOn(w->LV1);
    EXPECT_EQ(msg->lastText(), "Draw No. 2 was posted in the financial year " + lastYear +
                                   ". Open that year to change or delete it.");
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_FALSE(w->cmdDelete->isEnabled());

    w->txtVchNo->setText("4");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), drawMonthPostedText(4));
    ASSERT_EQ(w->LV1->model()->rowCount(), 4);
    EXPECT_EQ(cell(w->LV1, 3, 1), "01-04-2025");
    EXPECT_EQ(cell(w->LV1, 3, 2), "4");
    // This year's posting opens as any other.
    w->LV1->setCurrentIndex(w->LV1->model()->index(3, 0));
    enterOn(w->LV1);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");

    auto* winner = showWindow<frmWinnerEntry>("frmWinnerEntry");
    ASSERT_TRUE(showActive(winner));
    ASSERT_EQ(winner->LV1->model()->rowCount(), 1);
    EXPECT_EQ(cell(winner->LV1, 0, 2), "1");
    EXPECT_EQ(cell(winner->LV1, 0, 3), "Ravi Kumar");
    winner->txtVchNo->setFocus();
    EXPECT_EQ(winner->txtVchNo->text(), "2");  // on from the closing year's winners
    // A winner of the closing year is not deleted from here.
    winner->LV1->setCurrentIndex(winner->LV1->model()->index(0, 0));
    winner->LV1->setFocus();
    QTest::keyClick(winner->LV1, Qt::Key_Delete);
    EXPECT_EQ(msg->lastText(), "Winner No. 1 was entered in the financial year " + lastYear +
                                   ". Open that year to change or delete it.");
    EXPECT_FALSE(msg->saw(winnerDeleteQuestion()));
    EXPECT_EQ(statusOf(ravi), "Close");

    winner->cboAccountName->setCurrentText("Mohan Lal");
    enterOn(winner->cboAccountName);
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_EQ(winner->cboDrawNo->count(), 1);
    winner->txtVchNo->setText("2");
    winner->txtAmount->setText("20000");
    winner->txtWinnerAmt->setText("19000");
    winner->cmdSave->click();
    EXPECT_EQ(msg->lastText(), winnerSavedText());
    EXPECT_EQ(statusOf(mohan), "Close");
    ASSERT_EQ(winner->LV1->model()->rowCount(), 2);
    EXPECT_EQ(cell(winner->LV1, 1, 2), "2");
    winner->txtVchNo->setFocus();
    EXPECT_EQ(winner->txtVchNo->text(), "3");

    // A previous-year link that comes back on itself is walked once.
    {
        const QString conn = Db::uniqueName("ClosingYearLink");
        {
            QSqlDatabase old = Db::open(conn, closingFolder + "/Brevant12.db");
            exec(old, "UPDATE Company SET OM1 = ?", {r.folder});
        }
        Db::close(conn);
    }
    w->Lv1Load();
    EXPECT_EQ(w->LV1->model()->rowCount(), 4);
    EXPECT_DOUBLE_EQ(proposeDrawMonthNo(), 5);
}

// Three years of a draw: the earlier years' months are listed oldest year first, each year's by
// date, and the winners and next numbers go on in order.
TEST_F(DrawYearChangeTest, MonthsOfSeveralEarlierYearsInOrder) {
    const qint64 ravi = addMembership(kDrRavi, 1, 1000);
    const qint64 sita = addMembership(kDrSita, 2, 500);
    addMembership(kDrMohan, 3, 2000);
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    postDrawMonth(DrawMonthPost{2, QDate(2024, 6, 1), {}});
    saveWinnerEntry(WinnerEntryInput{QDate(2024, 6, 5), "1", "Ravi Kumar", ravi, Amount::fromPaise(100000),
                                     Amount::fromPaise(90000)});
    const auto next = [](const QDate& start) { changeYearAndLogIn(start, start.addYears(1).addDays(-1)); };
    next(QDate(2025, 4, 1));
    postDrawMonth(DrawMonthPost{3, QDate(2025, 5, 1), {}});
    saveWinnerEntry(WinnerEntryInput{QDate(2025, 5, 5), "2", "Sita Devi", sita, Amount::fromPaise(50000),
                                     Amount::fromPaise(45000)});
    next(QDate(2026, 4, 1));
    postDrawMonth(DrawMonthPost{4, QDate(2026, 5, 1), {}});
    QStringList months;
    for (const DrawMonthRow& m : drawMonthList())
        months << QString::number(m.monthNo) + " " + (m.earlierYear.isEmpty() ? QString("this") : m.earlierYear.left(10));
    EXPECT_EQ(months, (QStringList{"1 01-04-2024", "2 01-04-2024", "3 01-04-2025", "4 this"}));
    // Each earlier winner with its own total and draw amounts, each in its own column.
    QStringList winners;
    for (const WinnerRow& w : winnerList())
        winners << QString::number(w.vchNo) + " " + w.partyName + " " + w.earlierYear.left(10) + " " +
                       w.amount.format00() + "/" + w.drawAmount.format00();
    EXPECT_EQ(winners, (QStringList{"1 Ravi Kumar 01-04-2024 1000.00/900.00", "2 Sita Devi 01-04-2025 500.00/450.00"}));
    EXPECT_DOUBLE_EQ(proposeDrawMonthNo(), 5);
    EXPECT_DOUBLE_EQ(proposeWinnerNo(), 3);
}

// Memberships given, changed and closed in the closed year after the change reach the new year with
// the update, as the dues of its months do, each under the key it has here: Sita is given draw no. 1
// there (under the key this year has given Mohan's new draw no. 5), Ravi's monthly amount is raised
// there while his draw name is changed here, and Mohan wins draw no. 4 there. The next month posts
// every active membership, and Sita's draw receipt sets off her dues.
TEST_F(DrawYearChangeTest, TheUpdateBringsMembershipsGivenChangedAndClosedLate) {
    const qint64 ravi = addMembership(kDrRavi, 3, 1000);
    const qint64 mohan = addMembership(kDrMohan, 4, 2000);
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    exec(db(), "UPDATE Ref1 SET DrawName = 'Silver' WHERE RefID = ?", {ravi});
    const qint64 mohanHere = addMembership(kDrMohan, 5, 300);
    const auto rowOf = [this](qint64 key) { return scalar(db(), "SELECT rowid FROM Ref1 WHERE RefID = ?", {key}).toLongLong(); };
    const qint64 raviRow = rowOf(ravi), mohanRow = rowOf(mohan);

    openYearAndLogIn(first);
    const qint64 sita = addMembership(kDrSita, 1, 500);
    ASSERT_EQ(sita, mohanHere);
    exec(db(), "UPDATE Ref1 SET RefAmount = 1200 WHERE RefID = ?", {ravi});
    saveWinnerEntry(WinnerEntryInput{QDate(2025, 3, 5), "1", "Mohan Lal", mohan, Amount::fromPaise(2500000),
                                     Amount::fromPaise(2400000)});
    postDrawMonth(DrawMonthPost{1, QDate(2025, 3, 1), {}});

    openYearAndLogIn(second);
    QString said = updateAndSave(*msg);
    EXPECT_TRUE(said.contains("Draw memberships: 1 given, 1 changed, 1 closed in the previous year brought."))
        << said.toStdString();
    const auto memberships = [this] {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT RefID, AccountName, DrawNo, DrawName, RefAmount, SubType FROM "
                                               "Ref1 ORDER BY DrawNo"))
            out << QStringList{r.value("RefID").toString(), r.value("AccountName").toString(),
                               plainNumber(r.value("DrawNo").toDouble()), r.value("DrawName").toString(),
                               format00(r.value("RefAmount").toDouble()), r.value("SubType").toString()}
                       .join(" ");
        return out;
    };
    const QString sitaHere = QString::number(mohanHere - 1);
    EXPECT_EQ(memberships(), (QStringList{sitaHere + " Sita Devi 1 Gold 500.00 Active",
                                          QString::number(ravi) + " Ravi Kumar 3 Silver 1200.00 Active",
                                          QString::number(mohan) + " Mohan Lal 4 Gold 2000.00 Close",
                                          QString::number(mohanHere) + " Mohan Lal 5 Gold 300.00 Active"}));
    EXPECT_EQ(rowOf(ravi), raviRow);
    EXPECT_EQ(rowOf(mohan), mohanRow);
    EXPECT_EQ(scalar(db(), "SELECT OM5 || ' ' || ON10 FROM Account WHERE AccountID = ?", {kDrSita}).toString(), "1, 500.0");

    // The next month: every active membership's due, Sita's too.
    const qint64 month = postDrawMonth(DrawMonthPost{2, QDate(2025, 4, 1), {}});
    EXPECT_EQ(sum("SELECT TOTAL(RefAmount) FROM Ref WHERE VoucherID = ? AND Method = 'New Ref'", {month}), 2000.0);
    payDraws("Sita Devi", kDrSita, 500, QDate(2025, 4, 10), "1");
    const double due = sum("SELECT TOTAL(CASE WHEN Method = 'New Ref' THEN RefAmount ELSE -RefAmount END) FROM Ref "
                           "WHERE AccountID = ? AND IFNULL(DrawNo, 0) <> 0",
                           {kDrSita});
    EXPECT_EQ(format00(due), "500.00");

    // Run again, nothing is brought twice and this year's changes stay.
    said = updateAndSave(*msg);
    EXPECT_TRUE(said.contains("Draw memberships: 0 given, 0 changed, 0 closed in the previous year brought."))
        << said.toStdString();
    EXPECT_EQ(memberships().size(), 4);
}

// What the closed year changes of its memberships in the account window after the change comes in
// place with the update: Ravi's draw no. 5 moved to no. 6 there (the line's update keeps its key) is
// his no. 6 here, not a second membership, and Sita's no. 7 taken off her list there is closed here.
// The update counts and names them, and the next month posts Ravi 1,000 once.
TEST_F(DrawYearChangeTest, ANumberChangedAndALineTakenOffInTheClosedYearComeInPlace) {
    const qint64 ravi = addMembership(kDrRavi, 5, 1000);
    const qint64 sita = addMembership(kDrSita, 7, 500);
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    openYearAndLogIn(first);
    saveInAccountWindow(kDrRavi, [](frmAccounts& w) {
        w.lv1DoubleClick(0);
        w.txtDrawNo1->setText("6");
        w.GetAddItems();
    });
    saveInAccountWindow(kDrSita, takeOffDrawLine);

    openYearAndLogIn(second);
    const QString said = updateAndSave(*msg);
    EXPECT_TRUE(said.contains("Draw memberships: 0 given, 1 changed, 0 closed in the previous year brought.")) << said.toStdString();
    EXPECT_TRUE(said.contains("Draw memberships the previous year has deleted since, closed here: Draw No. 7 of Sita Devi."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("more than one member")) << said.toStdString();
    QStringList memberships;
    for (const QVariantMap& r : rows(db(), "SELECT RefID, AccountName, DrawNo, SubType FROM Ref1 ORDER BY DrawNo"))
        memberships << QStringList{r.value("RefID").toString(), r.value("AccountName").toString(),
                                   plainNumber(r.value("DrawNo").toDouble()), r.value("SubType").toString()}
                           .join(" ");
    EXPECT_EQ(memberships, (QStringList{QString::number(ravi) + " Ravi Kumar 6 Active",
                                        QString::number(sita) + " Sita Devi 7 Close"}));
    const qint64 month = postDrawMonth(DrawMonthPost{1, QDate(2025, 4, 1), {}});
    EXPECT_EQ(sum("SELECT TOTAL(RefAmount) FROM Ref WHERE VoucherID = ? AND Method = 'New Ref'", {month}), 1000.0);
    // Run again, nothing more changes.
    EXPECT_TRUE(updateAndSave(*msg).contains("Draw memberships: 0 given, 0 changed, 0 closed in the previous year brought."));
}

// A membership that this year and the closed year have both changed after the change keeps this
// year's change over the update, and the update names both values: Ravi's monthly amount is 1,500
// here and 1,200 there, Sita's draw name Silver here and Platinum there.
TEST_F(DrawYearChangeTest, AMembershipChangedInBothYearsKeepsThisYearsChange) {
    const qint64 ravi = addMembership(kDrRavi, 3, 1000);
    const qint64 sita = addMembership(kDrSita, 4, 500);
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    struct Change {
        qint64 key;
        const char* column;
        QVariant here, there;
        const char* kept;  // the membership's value after the update
        const char* named;
    } const changes[] = {
        {ravi, "RefAmount", 1500.0, 1200.0, "1500", "Draw No. 3 of Ravi Kumar: monthly amount 1500.00 here (the previous "
                                                      "year's 1200.00)"},
        {sita, "DrawName", "Silver", "Platinum", "Silver", "Draw No. 4 of Sita Devi: draw name Silver here (the previous "
                                                           "year's Platinum)"},
    };
    for (const Change& c : changes)
        exec(db(), QStringLiteral("UPDATE Ref1 SET %1 = ? WHERE RefID = ?").arg(QLatin1String(c.column)), {c.here, c.key});
    openYearAndLogIn(first);
    for (const Change& c : changes)
        exec(db(), QStringLiteral("UPDATE Ref1 SET %1 = ? WHERE RefID = ?").arg(QLatin1String(c.column)), {c.there, c.key});
    openYearAndLogIn(second);
    const QString said = updateAndSave(*msg);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT %1 FROM Ref1 WHERE RefID = ?").arg(QLatin1String(c.column)), {c.key})
                      .toString(),
                  QLatin1String(c.kept));
        EXPECT_TRUE(said.contains(QLatin1String(c.named))) << said.toStdString();
    }
    EXPECT_TRUE(said.contains("Draw memberships that this year and the previous year have both changed keep this year's "
                              "change:"))
        << said.toStdString();
}

// A membership closed at the change and opened again here stays open when the closed year later
// deletes its own: this year's change of its status stays, and the update names it. One the closed
// year deletes that this year left alone is closed here.
TEST_F(DrawYearChangeTest, AMembershipOpenedAgainHereStaysOpenWhenTheClosedYearDeletesIt) {
    const qint64 ravi = addMembership(kDrRavi, 5, 1000, "Close");
    const qint64 sita = addMembership(kDrSita, 7, 500);
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    saveInAccountWindow(kDrRavi, [](frmAccounts& w) {
        w.lv1DoubleClick(0);
        w.cboStatus1->setCurrentText("Active");
        w.GetAddItems();
    });
    openYearAndLogIn(first);
    saveInAccountWindow(kDrRavi, takeOffDrawLine);
    saveInAccountWindow(kDrSita, takeOffDrawLine);

    openYearAndLogIn(second);
    for (int run = 0; run < 2; ++run) {
        const QString said = updateAndSave(*msg);
        if (run == 0) {
            EXPECT_TRUE(said.contains("Draw memberships that this year and the previous year have both changed keep this "
                                      "year's change: Draw No. 5 of Ravi Kumar: status Active here (the previous year has "
                                      "deleted it)."))
                << said.toStdString();
        }
        EXPECT_EQ(scalar(db(), "SELECT SubType FROM Ref1 WHERE RefID = ?", {ravi}).toString(), "Active");
        EXPECT_EQ(scalar(db(), "SELECT SubType FROM Ref1 WHERE RefID = ?", {sita}).toString(), "Close");
    }
}

// The winner entries of the years before are listed under the name this year gives the winner: a
// rename made in the closed year after the change does not reach them, one made here does, and the
// next year change carries them under the name they have here, also from a file that did not yet
// carry the winner's account.
TEST_F(DrawYearChangeTest, EarlierWinnersAreListedUnderThisYearsNames) {
    const qint64 ravi = addMembership(kDrRavi, 1, 1000);
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    saveWinnerEntry(WinnerEntryInput{QDate(2024, 6, 5), "1", "Ravi Kumar", ravi, Amount::fromPaise(100000),
                                     Amount::fromPaise(90000)});
    const auto winners = [] {
        QStringList out;
        for (const WinnerRow& w : winnerList())
            out << w.partyName;
        return out;
    };
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    openYearAndLogIn(first);
    renameAccount(kDrRavi, "Ravi Kumar Patil");
    openYearAndLogIn(second);
    updateAndSave(*msg);
    EXPECT_EQ(winners(), QStringList{"Ravi Kumar"});
    renameAccount(kDrRavi, "Ravi K.");
    EXPECT_EQ(winners(), QStringList{"Ravi K."});
    // A file written before the winner's account was carried holds none: its winners go on under
    // the names they were carried with.
    exec(db(), "ALTER TABLE CarriedWinner DROP COLUMN AccountID");
    changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    EXPECT_EQ(winners(), QStringList{"Ravi K."});
}

}  // namespace
}  // namespace hv::test
