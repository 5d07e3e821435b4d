/*
 * Builds the state a test runs in: a temporary home with its shared databases, a fixed clock,
 * scripted messages and, for company tests, a newly created company logged into as kUser. Set-up
 * works from the home outwards to the company, and each step needs the one before it. The helpers
 * then change that state in the middle of a test, by logging in a clerk with chosen rights, moving
 * to another company year, renaming an account or rekeying a voucher.
 */
#include "support/Fixture.h"

#include "app/CompanyOpeners.h"
#include "app/EntryGuard.h"
#include "maintenance/YearChange.h"
#include "masters/AccountService.h"
#include "platform/Clock.h"
#include "platform/Home.h"
#include "shell/UsersService.h"

#include <QApplication>
#include <QWidget>

namespace hv::test {

void closeOpenWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            // The guard is told before close(), since closing is what would bring up its question.
            // A window without a guard is simply closed.
            if (EntryGuard* g = EntryGuard::of(w))
                g->allowNextClose();
            w->close();
        }
    // A window that deletes itself on close only posts its deletion; delivering those events here
    // destroys it now, not in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TempHome::TempHome() {
    // The home is set first, so that the shared databases opened below are those of the temporary
    // directory.
    Home::setDir(m_dir.path());
    SetFastPasswordHashing(true);
    OpenSharedDatabases();
}

TempHome::~TempHome() {
    // Runs before m_dir is destroyed and removes its directory, as files still held open can block
    // the removal.
    CloseAllDatabases();
    Home::setDir(QString());
}

CompanyDetails sampleCompany() {
    CompanyDetails d;
    d.CompanyName = QStringLiteral("Test Finance");
    d.address = QStringLiteral("12 Main Road");
    d.city = QStringLiteral("Pune");
    d.mobile = QStringLiteral("9800000000");
    d.SubName = QStringLiteral("27");
    d.EnableSED = QStringLiteral("Maharashtra");
    d.StartDate = QDate(2024, 4, 1);
    d.EndDate = QDate(2025, 3, 31);
    return d;
}

void HomeTest::SetUp() {
    setClockToday(testToday());  // whatever day an earlier test fixed
    setClockTime(QTime());       // and whatever time
    home = std::make_unique<TempHome>();
    msg = std::make_unique<ScriptedMsg>();
}

void HomeTest::TearDown() {
    // The rights of a user logged in by the test do not reach the next test.
    login().Rights = UserRights();
    msg.reset();
    home.reset();
}

void CompanyTest::SetUp() {
    HomeTest::SetUp();
    // The base set-up has already made the home in which this company is created.
    companyId = CreateCompany(sampleCompany(), QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    // Messages shown during creation and login are dropped, so a test sees only those it causes
    // itself.
    msg->clear();
}

QDate testToday() {
    // An unset variable or a malformed one such as 2027-13-01 gives an invalid date, and the fixed
    // day is used.
    const QDate fixed = QDate::fromString(qEnvironmentVariable("HALVANE_TEST_TODAY"), Qt::ISODate);
    return fixed.isValid() ? fixed : QDate(2027, 1, 15);
}

QString sourcePath(const QString& relative) {
    const QString root = qEnvironmentVariable("HALVANE_SOURCE_DIR");
    return root + QLatin1Char('/') + relative;
}

qint64 moveVoucherKey(qint64 from, qint64 to) {
    // A target of 0 means the voucher keeps its key.
    if (from == to || to == 0)
        return from;
    const QSqlDatabase db = Db::get(QString::fromUtf8(CompanyDb));
    Transaction tx(db);
    if (scalar(db, QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ?"), {to}).isValid())
        throw DbError(QStringLiteral("voucher key %1 is taken").arg(to), QString());
    for (const char* table : {"Voucher", "Ledger", "Ref"})
        exec(db, QStringLiteral("UPDATE %1 SET VoucherID = ? WHERE VoucherID = ?").arg(QString::fromLatin1(table)),
             {to, from});
    markIssuedKey(db, QStringLiteral("Voucher.VoucherID"), to);
    tx.commit();
    return to;
}

void LoginWithout(std::initializer_list<std::pair<RightsArea, Right>> refused) {
    // The explicit QVector picks the other overload; passing the list on as it is would call this
    // one again.
    LoginWithout(QVector<std::pair<RightsArea, Right>>(refused));
}

namespace {
// Saves kClerk with every column of every rights row as `ticked` gives it (true "Y", false "N")
// and logs him in.
void loginClerk(const std::function<bool(const QString& entry, Right right)>& ticked) {
    QVector<RightsRow> rows;
    for (const QString& entry : RightsEntries()) {
        RightsRow r{entry, {}, {}, {}, {}, {}};
        // The order must follow the values of Right, because the loop below turns the index into
        // one.
        QString* columns[kRightCount] = {&r.Add1, &r.Modify1, &r.Delete1, &r.View1, &r.Print1};
        for (int c = 0; c < kRightCount; ++c)
            *columns[c] = ticked(entry, Right(c)) ? QStringLiteral("Y") : QStringLiteral("N");
        rows << r;
    }
    // A clerk saved before in the test is saved again under his key with the rights now given.
    const qint64 stored =
        scalar(companyDb(), QStringLiteral("SELECT UserID FROM Users WHERE UserName = ?"), {QString::fromUtf8(kClerk)})
            .toLongLong();
    // With no such user the query yields 0, and the clerk is saved as a new one.
    users::SaveProfile(stored, QString::fromUtf8(kClerk), QStringLiteral("clerk1"), rows);
    ASSERT_TRUE(Login(QString::fromUtf8(kClerk), QStringLiteral("clerk1")));
}

bool fxNames(const QVector<std::pair<RightsArea, Right>>& rights, const QString& entry, Right right) {
    for (const auto& [area, r] : rights)
        if (rightsEntry(area) == entry && r == right)
            return true;
    return false;
}
}  // namespace

void LoginWithout(const QVector<std::pair<RightsArea, Right>>& refused) {
    loginClerk([&](const QString& entry, Right right) { return !fxNames(refused, entry, right); });
}

void LoginWithOnly(const QVector<std::pair<RightsArea, Right>>& granted, const QStringList& menus) {
    loginClerk([&](const QString& entry, Right right) {
        // A menu box named in menus gets View alone; every other entry goes by the granted pairs.
        return menus.contains(entry) ? right == Right::View : fxNames(granted, entry, right);
    });
}

QString changeYearAndLogIn(const QDate& start, const QDate& end) {
    const YearChangeResult r = ChangeFinancialYear({login().CompanyFolder, dataPath(), start, end});
    openYearAndLogIn(r.folder);
    return r.folder;
}

void renameAccount(qint64 id, const QString& name) {
    const QVariantMap a = storedAccountById(id).value().row;
    AccountRecord r;
    r.id = id;
    r.name = name;
    r.groupName = a.value(QStringLiteral("AccountsGroupName")).toString();
    r.opBal = Amount::fromStored(a.value(QStringLiteral("OpBal")));
    // Any side but "C" counts as debit, a missing one too.
    r.debit = a.value(QStringLiteral("DC")).toString() != QLatin1String("C");
    saveAccount(r, {}, {});
}

void openYearAndLogIn(const QString& folder) {
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    OpenCompany(folder);
    EXPECT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
}

}  // namespace hv::test
