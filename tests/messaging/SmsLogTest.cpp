// The SMS log window: the days listed, the cells shown and the CSV file of "Excel".
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "messaging/frmSMSLog.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Checks which logged messages are listed for a range of days and what the export writes. SetUp
// empties Printing1 and logs three messages over two days, which the tests read through readSmsLog
// or the window. The export writes the rows in the grid, so OK has to be clicked first; with an
// empty grid it shows a message and creates no file.
class SmsLogTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        const QString sms = QString::fromUtf8(SmsDb);
        exec(sms, "DELETE FROM Printing1");
        log("2025-02-10", "10:00", "911", "first, with a comma", "OK 1");
        // The quotes here and the comma above need quoting in CSV, and the null reply tests an
        // empty last cell. This row is logged before the 08:15 one, so logging order differs from
        // time order.
        log("2025-02-11", "09:30", "922", "second \"quoted\"", QVariant());
        log("2025-02-11", "08:15", "933", "third", "OK 3");
    }
    // The time goes into the ToDate column, beside the day in FromDate.
    static void log(const char* date, const char* time, const char* mobile, const char* text, const QVariant& reply) {
        insertRow(QString::fromUtf8(SmsDb), "Printing1",
                  {{"FromDate", date}, {"ToDate", time}, {"M1", "http://gw/send"}, {"M2", reply}, {"M3", mobile},
                   {"M4", text}});
    }
    QVector<QStringList> shown(frmSMSLog& w) {
        // The cast is unchecked: it holds as long as the grid's model is a TypedListModel itself
        // and not a proxy over one.
        return static_cast<TypedListModel*>(w.Grid->model())->displayRows();
    }
};

TEST_F(SmsLogTest, ListsTheDaysAskedFor) {
    struct Case { QDate from, to; QStringList mobiles; };
    const Case cases[] = {
        {QDate(2025, 2, 11), QDate(2025, 2, 11), {"922", "933"}},  // one day, in logging order
        {QDate(2025, 2, 1), QDate(2025, 2, 28), {"911", "922", "933"}},
        {QDate(2025, 2, 12), QDate(2025, 2, 10), {}},  // From after To
    };
    // Both ends of the range are included, and a From after To gives an empty list, not an error.
    for (const Case& c : cases) {
        QStringList mobiles;
        for (const SmsLogRow& r : readSmsLog(c.from, c.to))
            mobiles << r.mobile;
        EXPECT_EQ(mobiles, c.mobiles) << c.from.toString().toStdString();
    }
}

TEST_F(SmsLogTest, OkFillsTheGridAndExcelWritesTheCsv) {
    frmSMSLog w;
    w.show();
    EXPECT_EQ(w.Grid->model()->rowCount(), 0) << "empty until OK";
    w.dtpFromDate->setDate(QDate(2025, 2, 11));
    w.dtpToDate->setDate(QDate(2025, 2, 11));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    const auto rows = shown(w);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"11-02-2025", "09:30", "922", "second \"quoted\"", ""}));
    EXPECT_EQ(rows[1][4], "OK 3");

    w.dtpFromDate->setDate(QDate(2025, 2, 10));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The answer is set before the click because the question is asked while the click is handled.
    // No keeps the test from opening the file.
    msg->answer(MsgResult::No);
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    // into the home's Exports folder, and the question says where
    const QString path = home->path() + "/Exports/SMSLOG.csv";
    EXPECT_EQ(msg->texts(), QStringList{"File " + QDir::toNativeSeparators(path) + " was saved.\nDo you want to open it?"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A cell with a comma or a quote is wrapped in quotes and its inner quotes are doubled; the
    // null reply leaves the line ending in a comma.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "Date,Time,Send To,SMS Content,Result\r\n"
              "10-02-2025,10:00,911,\"first, with a comma\",OK 1\r\n"
              "11-02-2025,09:30,922,\"second \"\"quoted\"\"\",\r\n"
              "11-02-2025,08:15,933,third,OK 3\r\n");
}

TEST_F(SmsLogTest, EmptyListIsNotExported) {
    frmSMSLog w;
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "There is nothing in the list to export.");
    EXPECT_FALSE(QFile::exists(home->path() + "/Exports/SMSLOG.csv"));
}

}  // namespace
}  // namespace hv::test
