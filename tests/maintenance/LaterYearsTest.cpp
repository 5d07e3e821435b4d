// A change in a year that has later years reaches them only through their update from the previous
// year: the user is told which later years to update, when an entry is saved in such a year (once
// a session), when the update runs in one, and when a year opens whose previous year changed after
// its carry. A company of one year, or years left alone, hear nothing.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "bank/BankReco.h"
#include "entries/VoucherPosting.h"
#include "loans/LoanFixture.h"
#include "maintenance/YearChange.h"
#include "masters/AccountService.h"
#include "masters/OpeningBalances.h"
#include "masters/frmOpeningBalances.h"
#include "app/ToolCode.h"
#include "maintenance/LaterYears.h"
#include "maintenance/Repair.h"
#include "maintenance/frmRemoveNull.h"
#include "masters/frmAccounts.h"
#include "support/Clearing.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"
#include "support/SecretService.h"

#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace hv::test {
namespace {

class LaterYearsTest : public LoanFixture {
protected:
    void TearDown() override {
        closeOpenWindows();
        LoanFixture::TearDown();
    }
    void open(const QString& folder) { openYearAndLogIn(folder); }
    QString nextYear() {
        const QDate start = login().FyEnd.addDays(1);
        return changeYearAndLogIn(start, start.addYears(1).addDays(-1));
    }
    // The opening balance editor's update from the previous year, then Save; the update's message.
    QString updateAndSave() { return hv::test::updateAndSave(*msg); }
    // Opening the year says its previous year changed (or says nothing at all).
    bool toldPreviousChanged(const QString& year) {
        msg->clear();
        open(year);
        for (const auto& r : msg->records())
            if (r.title == "Previous Year Changed")
                return true;
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
        return false;
    }
    double openingOf(qint64 account) {
        return scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountID = ?", {account}).toDouble();
    }
    static QString laterYearsLine(const QString& told) {
        for (const QString& line : told.split('\r'))
            if (line.startsWith("The later financial years"))
                return line;
        return QString();
    }
};

// The years of a lender, four of them; late entries in the second year after the fourth was made.
TEST_F(LaterYearsTest, LateEntriesInASecondYearAreToldDownToTheFourth) {
    saveLoanEntry(entryForm("1", 10000));
    QStringList years{login().CompanyFolder};
    for (int i = 0; i < 3; ++i)
        years << nextYear();
    const QString third = "Test Finance, 01-04-2026 To 31-03-2027, in " + years[2];
    const QString fourth = "Test Finance, 01-04-2027 To 31-03-2028, in " + years[3];

    // Nothing changed yet: no year says anything at its opening.
    for (const QString& year : years) {
        msg->clear();
        open(year);
        EXPECT_TRUE(msg->records().empty()) << year.toStdString() << ": " << msg->texts().join("\n").toStdString();
    }

    // Late entries in the second year: the first names the third and fourth years, once.
    open(years[1]);
    msg->clear();
    cheque(1000, QDate(2026, 3, 20), "201");
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(msg->records().front().title, "Later Financial Years");
    const QString entryTold = msg->lastText();
    EXPECT_TRUE(entryTold.startsWith("This financial year has later years:\r" + third + "\r" + fourth + "\r\r"))
        << entryTold.toStdString();
    EXPECT_TRUE(entryTold.contains("\"Click here to Automatically Update From Previous Year Closing Balances\""))
        << entryTold.toStdString();
    LoanReceiptForm paid = receiptForm("1", 1000, false);
    paid.date = QDate(2026, 3, 25);
    saveLoanReceipt(paid);
    EXPECT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();

    // The third year opens saying its previous year changed after its carry.
    msg->clear();
    open(years[2]);
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
    EXPECT_TRUE(msg->lastText().startsWith("The previous financial year, 01-04-2025 To 31-03-2026 (in " + years[1] +
                                           "), was changed after its figures were carried into this year."))
        << msg->lastText().toStdString();
    EXPECT_TRUE(msg->lastText().contains("Opening Balance Editor")) << msg->lastText().toStdString();

    // Its update names the fourth year to update next; opened again, it says nothing more.
    EXPECT_EQ(laterYearsLine(updateAndSave()),
              "The later financial years still hold what this year carried before: " + fourth +
                  ". Update each of them from its previous year in turn, the earliest first (Opening Balance Editor, "
                  "\"Click here to Automatically Update From Previous Year Closing Balances\", then Save).");
    msg->clear();
    open(years[2]);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    // The fourth year opens saying the third changed; its update names no later year.
    open(years[3]);
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
    EXPECT_TRUE(msg->lastText().startsWith("The previous financial year, 01-04-2026 To 31-03-2027 (in " + years[2] + ")"))
        << msg->lastText().toStdString();
    const QString lastTold = updateAndSave();
    EXPECT_EQ(laterYearsLine(lastTold), QString()) << lastTold.toStdString();
    msg->clear();
    open(years[3]);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    // A new session of the second year tells of its later years again, at its first entry.
    open(years[1]);
    msg->clear();
    cheque(500, QDate(2026, 3, 21), "202");
    EXPECT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
}

// A clearing date typed in the reconciliation of a year that has a later year is the session's
// first save there: it names the later year, as an entry saved does, and the later year's opening
// says its previous year changed. A date typed on a line of a year without a later year names none.
TEST_F(LaterYearsTest, AClearingDateGivenNamesTheLaterYears) {
    const qint64 issued = cheque(2000, QDate(2025, 3, 10), "301");
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    const qint64 late = cheque(500, QDate(2025, 4, 10), "401");
    const auto typeClearing = [](const QDate& from, const QDate& to, const char* date) {
        frmBankReconciliation* w = ShowBankReconciliation();
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
        w->dtpFromDate->setDate(from);
        w->dtpToDate->setDate(to);
        w->cmdOK_Click();
        w->GridRows->fetchAll();
        int row = -1;
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (!isCarriedBankRecoRow(w->GridRows->row(r)))
                row = r;
        ASSERT_GE(row, 0);
        typeRecoClearDate(w, row, date);
        w->close();
        QApplication::processEvents();
    };
    msg->clear();
    typeClearing(QDate(2025, 4, 1), QDate(2025, 4, 30), "12-04-2025");
    EXPECT_EQ(clearedOn(late, kLoanBank), "2025-04-12");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    open(first);
    msg->clear();
    typeClearing(QDate(2025, 3, 1), QDate(2025, 3, 31), "28-03-2025");
    EXPECT_EQ(clearedOn(issued, kLoanBank), "2025-03-28");
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(msg->records().front().title, "Later Financial Years");
    EXPECT_TRUE(msg->lastText().startsWith("This financial year has later years:\rTest Finance, 01-04-2025 To "
                                           "31-03-2026, in " + second + "\r\r"))
        << msg->lastText().toStdString();
    EXPECT_TRUE(toldPreviousChanged(second));
}

// Each kind of change of the first year is told when the second opens, and no longer once the
// second year has been updated from it.
TEST_F(LaterYearsTest, EachChangeOfTheClosingYearIsToldAtTheNextOpening) {
    const qint64 issued = cheque(2000, QDate(2025, 3, 10), "301");
    const qint64 removed = cheque(700, QDate(2025, 3, 11), "302");
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    int renames = 0;
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a cheque saved", [&] { cheque(300, QDate(2025, 3, 30), "303"); }},
        {"a clearing date given", [&] { clearBankLines(issued, QDate(2025, 3, 28)); }},
        {"a voucher deleted", [&] { VoucherPosting::remove(VoucherPosting::stampOf(removed), true); }},
        {"an opening balance saved", [&] { SaveOpeningBalances({{QString::number(kLoanRavi), "500.00", "", "Ravi Kumar"}}); }},
        {"an account renamed", [&] { renameAccount(kLoanRavi, "Ravi Kumar " + QString::number(++renames)); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        open(first);
        c.make();
        msg->clear();
        open(second);
        ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
        EXPECT_EQ(msg->records().front().title, "Previous Year Changed");
        updateAndSave();
        msg->clear();
        open(second);
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
    }
}

// Nothing is said where nothing is to be done: a company of one year saving entries, a year made
// by the change and its entries, the first year only opened and looked at, and a previous year
// whose file is gone. A year carried before the stamp was kept is told once its previous year
// keeps one.
TEST_F(LaterYearsTest, NothingIsToldWhereNoLaterYearIsBehind) {
    const QString first = login().CompanyFolder;
    msg->clear();
    cheque(1000, QDate(2025, 3, 1), "401");
    cheque(1000, QDate(2025, 3, 2), "402");
    open(first);
    cheque(1000, QDate(2025, 3, 3), "403");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    const QString second = nextYear();
    cheque(1000, QDate(2025, 4, 3), "404");
    open(first);
    {
        frmOpeningBalances w;
        w.Lvwload();
    }
    open(second);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    // Carried by a program that kept no stamp: a stamp the first year keeps counts as a change,
    // told until the second year is updated from it.
    exec(db(), "UPDATE YearCarry SET FromStamp = NULL");
    open(first);
    msg->clear();
    cheque(1000, QDate(2025, 3, 4), "405");
    EXPECT_EQ(msg->records().size(), 1u);  // the first year has a later year
    msg->clear();
    open(second);
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(msg->records().front().title, "Previous Year Changed");
    updateAndSave();
    msg->clear();
    open(second);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    // The previous year's file gone: the opening says nothing of it.
    open(first);
    cheque(1000, QDate(2025, 3, 5), "406");
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    for (const char* end : {"", "-wal", "-shm"})
        QFile::remove(first + "/Brevant12.db" + end);
    msg->clear();
    open(second);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
}

// Ledger lines left without their voucher count in the closing balances a later year carries:
// the repair's delete of them is told to the next year at its opening, and its update then opens
// the account at what is left.
TEST_F(LaterYearsTest, OrphanLinesTheRepairDeletesAreToldToTheNextYear) {
    const QString first = login().CompanyFolder;
    // Key 900: a credit of 500.00 to Ravi against cash, its voucher row gone.
    for (const auto& [account, side] : {std::pair{kLoanRavi, "C"}, std::pair{kLoanCash, "D"}})
        exec(db(), "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, Amount, DC, Amount1, ON5) "
                   "VALUES (900, 'Journal', '2025-02-10', ?, 500, ?, ?, 0)",
             {account, side, QString(side) == "D" ? 500.0 : -500.0});
    const QString second = nextYear();
    EXPECT_EQ(openingOf(kLoanRavi), -500);
    EXPECT_FALSE(toldPreviousChanged(second));

    open(first);
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    forgetToolCode(kVoucherDeleteTool);
    frmRemoveNull w;
    w.show();
    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));  // the first use chooses the password
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("900"));
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    ASSERT_EQ(msg->lastText(), "Delete Entries");
    w.close();

    EXPECT_TRUE(toldPreviousChanged(second));
    updateAndSave();
    EXPECT_EQ(openingOf(kLoanRavi), 0);
    EXPECT_FALSE(toldPreviousChanged(second));

    // The repair's re-dating of lines whose days their voucher does not hold is heard too; run
    // again with nothing left to re-date, it tells nothing.
    open(first);
    const qint64 issued = cheque(1200, QDate(2025, 3, 10), "501");
    exec(db(), "UPDATE Ledger SET EntryDate = '2025-03-09' WHERE VoucherID = ?", {issued});
    EXPECT_TRUE(toldPreviousChanged(second));  // the cheque
    updateAndSave();
    open(first);
    UpdateEntryDates(db());
    EXPECT_TRUE(toldPreviousChanged(second));
    updateAndSave();
    open(first);
    UpdateEntryDates(db());
    EXPECT_FALSE(toldPreviousChanged(second));
}

// A year carried from a previous year's file that kept no stamp yet (written by an older program)
// is told of what that year changes afterwards; nothing is said while neither keeps a stamp.
TEST_F(LaterYearsTest, AYearCarriedFromAFileWithoutAStampHearsOfItsLaterChanges) {
    const QString first = login().CompanyFolder;
    cheque(1000, QDate(2025, 3, 1), "601");
    const QString second = nextYear();
    // The second year made before its carried tables; the first year's file as an older program
    // left it, without the stamp.
    exec(db(), "DELETE FROM YearCarry");
    open(first);
    for (const QVariantMap& t : rows(db(), "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'trBooksChange%'"))
        exec(db(), QStringLiteral("DROP TRIGGER %1").arg(t.value("name").toString()));
    exec(db(), "DROP TABLE BooksChange");

    // Filled at its opening from that file: no stamp to record, nothing to tell.
    EXPECT_FALSE(toldPreviousChanged(second));
    ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM YearCarry").toInt(), 1);
    EXPECT_TRUE(scalar(db(), "SELECT FromStamp FROM YearCarry").isNull());
    EXPECT_FALSE(toldPreviousChanged(second));

    // The first year written by this program: the second hears of it, and no more once updated.
    open(first);
    cheque(700, QDate(2025, 3, 2), "602");
    EXPECT_TRUE(toldPreviousChanged(second));
    updateAndSave();
    EXPECT_FALSE(scalar(db(), "SELECT FromStamp FROM YearCarry").isNull());
    EXPECT_FALSE(toldPreviousChanged(second));
}

// Only what a later year carries from an account is told: a save through the account window that
// changes its mobile number, or nothing, keeps every later year quiet, memberships and all, and
// names no later year in the closed year itself (also where it rewrites the group copies of the
// account's lines); a name changed in letter case, a membership closed and an opening are told.
TEST_F(LaterYearsTest, AnAccountSavedWithNothingCarriedChangedTellsNoLaterYear) {
    const QString first = login().CompanyFolder;
    saveLoanEntry(entryForm("1", 10000));
    // The loan's lines hold an older copy of the account's group, which its next save rewrites.
    exec(db(), "UPDATE Ledger SET AccountsGroupName = 'Debtors Of Old' WHERE AccountID = ?", {kLoanRavi});
    {
        AccountRecord r;
        r.id = kLoanRavi;
        r.name = "Ravi Kumar";
        r.groupName = "Sundry Debtors";
        r.debit = true;
        r.mobile = "9800000001";
        saveAccount(r, {{0, 5, "Ravi Kumar", Amount::fromPaise(50000), "Active"}}, {});
    }
    const QString second = nextYear();
    struct Save {
        const char* what;
        std::function<void(frmAccounts&)> edit;
        bool told;
    } const saves[] = {
        {"nothing changed", [](frmAccounts&) {}, false},
        {"only the mobile number", [](frmAccounts& w) { w.txtMobile->setText("9811111111"); }, false},
        {"the address and the e-mail", [](frmAccounts& w) {
             w.txtAddress->setText("12, \"Station\" Road");
             w.txtEmail->setText("ravi@example.in");
         }, false},
        {"the name in letter case only", [](frmAccounts& w) { w.txtAccountName->setText("RAVI KUMAR"); }, true},
        {"the membership closed", [](frmAccounts& w) {
             ASSERT_EQ(w.lv1Rows->rowCount(), 1);
             w.lv1DoubleClick(0);
             w.cboStatus1->setCurrentText("Close");
             w.GetAddItems();
         }, true},
        {"an opening balance", [](frmAccounts& w) { w.txtOPBal->setText("250"); }, true},
    };
    for (const Save& c : saves) {
        SCOPED_TRACE(c.what);
        open(first);
        {
            frmAccounts w;
            w.show();
            w.fillStored(*storedAccountById(kLoanRavi), QString());
            c.edit(w);
            msg->clear();
            w.cmdAdd->click();
            ASSERT_EQ(msg->lastText(), "Account has been Updated.") << msg->texts().join("\n").toStdString();
            int laterYearsNamed = 0;
            for (const auto& r : msg->records())
                laterYearsNamed += r.title == "Later Financial Years";
            EXPECT_EQ(laterYearsNamed, c.told ? 1 : 0) << msg->texts().join("\n").toStdString();
        }
        EXPECT_EQ(toldPreviousChanged(second), c.told);
        if (c.told)
            updateAndSave();
    }
    EXPECT_EQ(openingOf(kLoanRavi), 10250);  // the loan and the opening
}

// The update's Save in a middle year tells the year after it only when what that year carries
// changed: a late cheque of the first year does, brought into the second; a change of the first
// year that the second carries nothing of (a voucher's narration), or a second Save bringing
// nothing new, does not.
TEST_F(LaterYearsTest, AnUpdateSavedWithNothingNewTellsNoLaterYear) {
    const QString first = login().CompanyFolder;
    const qint64 issued = cheque(1000, QDate(2025, 3, 1), "801");
    const QString second = nextYear();
    const QString third = nextYear();

    struct Step {
        const char* what;
        std::function<void()> inFirst;
        bool thirdTold;
    } const steps[] = {
        {"a late cheque", [&] { cheque(2500, QDate(2025, 3, 15), "802"); }, true},
        {"a narration changed",
         [&] { exec(db(), "UPDATE Voucher SET LongNarration = 'rent, March' WHERE VoucherID = ?", {issued}); }, false},
        {"nothing", [] {}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        open(first);
        s.inFirst();
        open(second);
        updateAndSave();
        EXPECT_EQ(toldPreviousChanged(third), s.thirdTold);
        if (s.thirdTold) {
            updateAndSave();
            EXPECT_FALSE(toldPreviousChanged(third));
        }
    }
    // The bank's opening in the third year: the two cheques, 3,500.00 credit.
    open(third);
    EXPECT_EQ(openingOf(kLoanBank), -3500);
}

// A Save or an update that changes nothing a later year carries moves no stamp and names no later
// year: a waiting cheque of the first year saved again as it was (its lines written anew under
// other rows, another cheque posted and deleted meanwhile), then the second year's update Saved; the first year's opening
// balance editor Saved with nothing typed (openings of nothing stored on the debit side); an update
// of the second year that brings nothing. The third year and the second are told of none of them.
TEST_F(LaterYearsTest, ASaveThatChangesNothingCarriedTellsNoLaterYear) {
    const QString first = login().CompanyFolder;
    const qint64 waiting = cheque(1000, QDate(2025, 3, 1), "111");
    const QString second = nextYear();
    const QString third = nextYear();

    open(first);
    const qint64 other = cheque(50, QDate(2025, 3, 2), "112");
    cheque(1000, QDate(2025, 3, 1), "111", kLoanBank, kLoanSita, waiting);
    VoucherPosting::remove(VoucherPosting::stampOf(other), true);
    EXPECT_TRUE(toldPreviousChanged(second));
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Bank lines waiting for clearance: 0 brought or changed, 0 no longer carried."))
        << said.toStdString();
    EXPECT_EQ(laterYearsLine(said), QString());
    EXPECT_FALSE(toldPreviousChanged(third));

    open(first);
    ASSERT_EQ(scalar(db(), "SELECT DC || OpBal FROM Account WHERE AccountID = ?", {kLoanRavi}).toString(), "D0.0");
    msg->clear();
    {
        frmOpeningBalances w;
        w.cmdSave_Click();
    }
    EXPECT_EQ(msg->texts(), QStringList{"Opening Balance Updated Sucessfully"});
    EXPECT_FALSE(toldPreviousChanged(second));

    open(second);
    EXPECT_EQ(laterYearsLine(updateAndSave()), QString());
    EXPECT_FALSE(toldPreviousChanged(third));
}

// An opening saved in the opening balance editor of a year that has later years names them, as the
// account window's save does: once a session. The update's Save in a middle year names them once,
// in the update's message.
TEST_F(LaterYearsTest, AnOpeningSavedInTheEditorNamesTheLaterYears) {
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    const QString third = nextYear();
    const auto laterYearsToldBySave = [this](const QString& typed) {
        frmOpeningBalances w;
        w.txtSearch->setText("Ravi");
        w.Grid->item(0, frmOpeningBalances::ColDr)->setText(typed);
        msg->clear();
        w.cmdSave_Click();
        int told = 0;
        for (const auto& r : msg->records())
            told += r.title == "Later Financial Years";
        return told;
    };
    open(first);
    EXPECT_EQ(laterYearsToldBySave("500"), 1);
    EXPECT_EQ(laterYearsToldBySave("600"), 0);  // once a session
    EXPECT_EQ(openingOf(kLoanRavi), 600);

    // The middle year's update brings the first year's openings: its message names the third year,
    // its Save does not again.
    open(second);
    const EditorUpdateTold told = updateInEditor(*msg);
    EXPECT_NE(laterYearsLine(told.update), QString()) << told.update.toStdString();
    for (const auto& r : msg->records())
        EXPECT_NE(r.title, "Later Financial Years");
    EXPECT_EQ(openingOf(kLoanRavi), 600);
    EXPECT_TRUE(toldPreviousChanged(third));
}

// The digest of what a later year carries of the update's rows changes with every carried figure of
// them and with nothing else: not with the order or keys the rows were written under, nor with the
// copies of names a later year takes from its own accounts.
TEST_F(LaterYearsTest, TheCarriedRowsDigestFollowsCarriedFiguresOnly) {
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, Method, AccountID, AccountName, RefAmount, DC, OT1) VALUES "
               "(-1, 0, 'New Ref', ?, 'Ravi Kumar', 1000, 'D', '7'), (-2, 0, 'New Ref', ?, 'Ravi Kumar', 1000, 'D', '7'), "
               "(50, 12, 'Adjustment', ?, 'Ravi Kumar', 300, 'C', '7')",
         {kLoanRavi, kLoanRavi, kLoanRavi});
    exec(db(), "INSERT INTO CarriedBankLine (LineID, AccountID, VoucherID, Amount, DC, ChequeNo) VALUES "
               "(1, ?, 40, 1000, 'C', '111'), (2, ?, 41, 2500, 'C', '222')",
         {kLoanBank, kLoanBank});
    exec(db(), "INSERT INTO CarriedLoan (PartyID, Rate, Principal, Interest) VALUES (?, 2, 10000, 0)", {kLoanRavi});
    exec(db(), "INSERT INTO Ref1 (RefID, DrawNo, AccountID, AccountName, RefAmount, SubType) VALUES "
               "(-1, 5, ?, 'Ravi Kumar', 500, 'Active')",
         {kLoanRavi});
    const QByteArray before = carriedOutDigest(db());
    struct Write {
        const char* what;
        const char* sql;
        const char* undo;
        bool counts;
    } const writes[] = {
        {"an item's amount", "UPDATE Ref SET RefAmount = 900 WHERE RefID = -1",
         "UPDATE Ref SET RefAmount = 1000 WHERE RefID = -1", true},
        {"an item's key", "UPDATE Ref SET RefID = -3 WHERE RefID = -2", "UPDATE Ref SET RefID = -2 WHERE RefID = -3", true},
        {"an item's name copy", "UPDATE Ref SET AccountName = 'RAVI' WHERE VoucherID = 0",
         "UPDATE Ref SET AccountName = 'Ravi Kumar' WHERE VoucherID = 0", false},
        {"a receipt's set-off (heard through its voucher)", "UPDATE Ref SET RefAmount = 200 WHERE RefID = 50",
         "UPDATE Ref SET RefAmount = 300 WHERE RefID = 50", false},
        {"the items written again in another order",
         "CREATE TEMP TABLE x AS SELECT * FROM Ref WHERE VoucherID = 0 ORDER BY RefID; DELETE FROM Ref WHERE VoucherID = 0; "
         "INSERT INTO Ref SELECT * FROM x ORDER BY RefID; DROP TABLE x",
         "", false},
        {"a bank line's clearing date", "UPDATE CarriedBankLine SET OD2 = '2025-05-02' WHERE LineID = 2",
         "UPDATE CarriedBankLine SET OD2 = NULL WHERE LineID = 2", true},
        {"a bank line's key", "UPDATE CarriedBankLine SET LineID = 9 WHERE LineID = 2",
         "UPDATE CarriedBankLine SET LineID = 2 WHERE LineID = 9", false},
        {"a loan's principal", "UPDATE CarriedLoan SET Principal = 9000", "UPDATE CarriedLoan SET Principal = 10000", true},
        {"a membership closed", "UPDATE Ref1 SET SubType = 'Close'", "UPDATE Ref1 SET SubType = 'Active'", true},
        {"a membership's name copy", "UPDATE Ref1 SET AccountName = 'RAVI'", "UPDATE Ref1 SET AccountName = 'Ravi Kumar'",
         false},
        {"a case number", "INSERT INTO CarriedCaseNumber VALUES ('New Case', 12)", "DELETE FROM CarriedCaseNumber", true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        for (const QString& st : QString::fromUtf8(w.sql).split("; "))
            exec(db(), st);
        EXPECT_EQ(carriedOutDigest(db()) != before, w.counts);
        if (*w.undo)
            exec(db(), QString::fromUtf8(w.undo));
        EXPECT_EQ(carriedOutDigest(db()), before);
    }
}

}  // namespace
}  // namespace hv::test
