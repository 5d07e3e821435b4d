// Two programs on one company set receipts off against the same pending instalments: this one
// lists the pending items and, before it saves, another program (a child process, this test
// program started with HALVANE_PENDING_CHILD naming the company folder) saves a receipt against
// some of them. This one's save is then refused when it sets off against an item the other
// changed, and goes through when it touches none of them; no instalment is ever paid beyond its
// amount and a refused save writes nothing.
#include "entries/QuickEntry.h"
#include "entries/QuickFixture.h"
#include "entries/QuickPosting.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Sets off amounts given as "index=rupees,..." (indices into the party's pending list) and
// saves the receipt of their sum.
QuickVoucher tpReceipt(const QString& spread, const QString& vchNo) {
    QuickVoucher e;
    e.kind = "Quick Receipt";
    e.vchNo = vchNo;
    e.entryDate = QDate(2024, 6, 10);
    e.paymentMode = AccountPick{kCashAc, "Cash"};
    e.party = AccountPick{kRavi, "Ravi Kumar"};
    e.refs = QuickEntry::LvLoadRef(kRavi);
    Amount sum;
    for (const QString& part : spread.split(',', Qt::SkipEmptyParts)) {
        const int at = part.section('=', 0, 0).toInt();
        const Amount a = Amount::fromStored(part.section('=', 1, 1).toDouble());
        if (at < e.refs.size())
            e.refs[at].adjusted = a;
        sum += a;
    }
    e.amount = sum;
    return e;
}

class TwoProgramsPendingChild : public ::testing::Test {
public:
    void TestBody() override {
        ScriptedMsg script;
        SetFastPasswordHashing(true);
        OpenSharedDatabases();
        OpenCompany(qEnvironmentVariable("HALVANE_PENDING_CHILD"));
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
        QuickPosting::GetSaveRecord(tpReceipt(qEnvironmentVariable("HALVANE_PENDING_SPREAD"), "77"));
    }
};

[[maybe_unused]] const bool tpChildRegistered =
    qEnvironmentVariableIsSet("HALVANE_PENDING_CHILD") &&
    (::testing::RegisterTest("TwoProgramsPendingChild", "SavesOneReceipt", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new TwoProgramsPendingChild; }),
     true);

class TwoProgramsPendingTest : public QuickFixture {
protected:
    // The other program's save, run to its end while this one holds its listed items.
    void otherProgramSaves(const QString& spread) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALVANE_HOME", home->path());
        env.insert("HALVANE_PENDING_CHILD", login().CompanyFolder);
        env.insert("HALVANE_PENDING_SPREAD", spread);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TwoProgramsPendingChild.SavesOneReceipt"});
        ASSERT_TRUE(child.waitForFinished(120000));
        ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    }
    QStringList books() {
        QStringList out;
        for (const char* table : {"Voucher", "Ledger", "Ref"})
            for (const QVariantMap& r : rows(db(), QString("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
                QStringList cells;
                for (auto it = r.begin(); it != r.end(); ++it)
                    cells << it.key() + "=" + it.value().toString();
                out << cells.join('|');
            }
        return out;
    }
};

TEST_F(TwoProgramsPendingTest, ASaveAgainstItemsAnotherProgramSetOffIsRefusedAndNothingIsOverpaid) {
    const struct {
        const char* what;
        const char* theirs;  // the other program's spread over the pending list
        const char* mine;    // this program's, listed before the other saved
        bool mineSaved;
    } cases[] = {
        {"both pay the first instalment whole", "0=1000", "0=1000", false},
        {"they pay part of the second, this one pays it whole", "1=400", "0=1000,1=1000", false},
        {"they pay the third, this one the first two", "2=1000", "0=1000,1=1000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(db(), "DELETE FROM Ref");
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        writeCase("New Case", "7", kRavi, {1000, 1000, 1000});
        const QuickVoucher mine = tpReceipt(QString::fromLatin1(c.mine), "12");
        otherProgramSaves(QString::fromLatin1(c.theirs));
        ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'").toInt(), 1);
        const QStringList before = books();
        bool saved = true;
        try {
            QuickPosting::GetSaveRecord(mine);
        } catch (const PendingListChanged&) {
            saved = false;
        }
        EXPECT_EQ(saved, c.mineSaved);
        if (!saved) {
            EXPECT_EQ(books(), before);
        }
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref n WHERE n.Method = 'New Ref' AND n.RefAmount < "
                               "(SELECT TOTAL(a.RefAmount) FROM Ref a WHERE a.RefID = n.RefID AND a.Method = 'Adjustment')")
                      .toInt(),
                  0)
            << "an instalment paid beyond its amount";
    }
}

}  // namespace
}  // namespace hv::test
