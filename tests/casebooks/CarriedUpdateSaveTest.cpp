// The opening balance editor's update from the previous year writes nothing by itself: the
// openings it puts in the grid, the items it carries and the record of the previous year it read
// reach this year together at Save, in one transaction, or not at all. Closed without Save, the
// year keeps saying that its previous year changed; a previous year changed or gone between the
// update and Save refuses the Save.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "casebooks/CaseBookFixture.h"
#include "casebooks/DuesList.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Clock.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QFile>
#include <QTableWidget>

namespace hv::test {
namespace {

// What year 3 holds of the late case: Sita's open instalments in the dues list, the openings of
// Sita and Cash, and whether the year still says its previous year changed.
struct UsYearThree {
    QString sitaDue;
    QString sitaOpening, cashOpening;
    bool toldChanged = false;
    bool operator==(const UsYearThree&) const = default;
};
void PrintTo(const UsYearThree& y, std::ostream* os) {
    *os << (y.sitaDue + " | " + y.sitaOpening + " | " + y.cashOpening + " | " + (y.toldChanged ? "told" : "quiet"))
               .toStdString();
}

class CarriedUpdateSaveTest : public CaseBookTest {
protected:
    // Three years; then the second year, not knowing of the third, lends Sita 2,000 at 400 in two
    // instalments of 1,200 (case 7: Sita 2,401 Dr, Cash 2,001 Cr as the fixture posts it).
    void threeYears() {
        years << login().CompanyFolder;
        years << changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        years << changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
        openYearAndLogIn(years[1]);
        QVector<QVariantMap> refs;
        for (int n = 1; n <= 2; ++n) {
            QVariantMap r = instalment(700 + n, n, 1200, QDate(2026, 4, 10).addMonths(n - 1).toString(Qt::ISODate));
            r.insert("AccountsGroupID", 99);
            r.insert("UnderGroupID", 16);
            refs << r;
        }
        storeCase(7,
                  {{"EntryDate", "2026-03-10"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 2000.0},
                   {"InterestAmt", 400.0}, {"NoOfInstallments", 2.0}},
                  refs);
        openYearAndLogIn(years[2]);
        setClockToday(QDate(2026, 4, 20));
    }
    UsYearThree yearThree() {
        msg->clear();
        openYearAndLogIn(years[2]);
        UsYearThree y;
        y.toldChanged = msg->texts().join('\n').contains("was changed after its figures were carried into this year");
        Amount due;
        for (const DuesListRow& r : loadDuesList(QDate(2026, 4, 1), QDate(2027, 3, 31), {}, false))
            if (r.partyName == "Sita Devi")
                due += r.balance;
        y.sitaDue = due.format00();
        const auto opening = [](qint64 id) {
            return scalar(companyConnection(), "SELECT DC || ' ' || printf('%.2f', OpBal) FROM Account WHERE AccountID = ?", {id})
                .toString();
        };
        y.sitaOpening = opening(cwSita);
        y.cashOpening = opening(1);
        return y;
    }
    // The grid's cells of an account: "Dr/Cr".
    static QString cells(const frmOpeningBalances& w, qint64 id) {
        for (int r = 0; r < w.Grid->rowCount(); ++r)
            if (w.Grid->item(r, frmOpeningBalances::ColAccountID)->text() == QString::number(id))
                return w.Grid->item(r, frmOpeningBalances::ColDr)->text() + "/" +
                       w.Grid->item(r, frmOpeningBalances::ColCr)->text();
        return QString();
    }
    QString previousFile() const { return years[1] + "/Brevant12.db"; }

    QStringList years;
};

const UsYearThree kUsBehind{"0.00", "C 0.00", "C 0.00", true};
const UsYearThree kUsUpdated{"2400.00", "D 2401.00", "C 2001.00", false};

// The update shows the late case's figures in the grid; closed without Save, nothing of it is in
// the year, which still says its previous year changed. Updated and saved, all of it is, and the
// year no longer says so.
TEST_F(CarriedUpdateSaveTest, AnUpdateClosedWithoutSaveLeavesTheYearAsItWas) {
    threeYears();
    ASSERT_EQ(yearThree(), kUsBehind);
    {
        frmOpeningBalances w;
        msg->clear();
        w.lblAutoUpdate_Click();
        EXPECT_TRUE(msg->lastText().contains("Nothing is written until Save")) << msg->lastText().toStdString();
        EXPECT_EQ(cells(w, cwSita), "2401.00/0.00");
        EXPECT_EQ(cells(w, 1), "0.00/2001.00");
        // The window closed without Save: nothing is asked.
    }
    EXPECT_EQ(yearThree(), kUsBehind);

    const EditorUpdateTold told = updateInEditor(*msg);
    EXPECT_TRUE(told.update.contains("Open instalments, draw dues and bills: 2 carried afresh")) << told.update.toStdString();
    EXPECT_EQ(told.save, "Opening Balance Updated Sucessfully");
    EXPECT_EQ(yearThree(), kUsUpdated);
}

// The previous year changed by another session, or its file taken away, between the update and
// Save: Save is refused with the reason and writes nothing, the openings shown included; the update
// run again and saved brings it all.
TEST_F(CarriedUpdateSaveTest, APreviousYearChangedOrGoneAfterTheUpdateRefusesTheSave) {
    struct Case {
        const char* name;
        std::function<void(const QString& file)> change;
        std::function<void(const QString& file)> undo;
        const char* refusal;
    };
    const Case cases[] = {
        {"changed by another session",
         [](const QString& file) {
             const QString conn = Db::uniqueName("OtherSession");
             exec(Db::open(conn, file), "UPDATE Account SET OpBal = 5, OpBal1 = 5, DC = 'D' WHERE AccountID = ?", {cwAgent});
             Db::close(conn);
         },
         [](const QString&) {},
         "The previous financial year was changed after the update read it. Nothing has been saved: update from the "
         "previous year again, then Save."},
        {"taken away",
         [](const QString& file) { ASSERT_TRUE(QFile::rename(file, file + ".away")); },
         [](const QString& file) { ASSERT_TRUE(QFile::rename(file + ".away", file)); },
         "is not in"},
    };
    threeYears();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            frmOpeningBalances w;
            w.lblAutoUpdate_Click();
            ASSERT_EQ(cells(w, cwSita), "2401.00/0.00");
            c.change(previousFile());
            msg->clear();
            w.cmdSave_Click();
            EXPECT_TRUE(msg->lastText().contains(c.refusal)) << msg->lastText().toStdString();
            EXPECT_TRUE(msg->lastText().contains("Nothing has been saved")) << msg->lastText().toStdString();
            EXPECT_EQ(cells(w, cwSita), "2401.00/0.00");  // the grid keeps what it showed
        }
        c.undo(previousFile());
        EXPECT_EQ(yearThree(), kUsBehind);
    }
    updateAndSave(*msg);
    EXPECT_EQ(yearThree(), kUsUpdated);
}

// A reload of the grid (a filter typed) drops the update with the openings it showed: Save then
// writes the grid as loaded and nothing of the update.
TEST_F(CarriedUpdateSaveTest, AReloadDropsTheUpdate) {
    threeYears();
    frmOpeningBalances w;
    w.lblAutoUpdate_Click();
    ASSERT_EQ(cells(w, cwSita), "2401.00/0.00");
    w.txtSearch->setText("S");
    w.txtSearch->setText("");
    EXPECT_EQ(cells(w, cwSita), "0.00/0.00");
    msg->clear();
    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    EXPECT_EQ(yearThree(), kUsBehind);
}

}  // namespace
}  // namespace hv::test
