/*
 * Checks that a voucher key, given as list text or as a number, is turned into the voucher's
 * stored TransactionType and SubType and reaches the loader registered for that kind. The fixture
 * registers loaders that only write down their call in a shared list; a test then stores a Voucher
 * row, asks for the load and compares the list and the message boxes shown. The registered loaders
 * are held outside the fixture object, so they are cleared before and after a test.
 */
#include "entries/VoucherDispatch.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class VoucherDispatchTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        clearVoucherLoaders();
        // Builds a loader that notes its own name beside what it was handed, so a call to the
        // wrong loader shows: key 12 of a Draw journal gives "draw 12 Journal/Draw".
        const auto record = [this](const QString& name) {
            return [this, name](qint64 id, const VoucherKind& kind) {
                calls.append(QString("%1 %2 %3/%4").arg(name).arg(id).arg(kind.transactionType, kind.subType));
            };
        };
        // An empty SubType here matches a voucher whose SubType is empty or missing, but no other;
        // std::nullopt below takes the kind with whatever SubType it has.
        registerVoucherLoader("Journal", QString(""), record("journal"));
        registerVoucherLoader("Journal", QString("Draw"), record("draw"));
        registerVoucherLoader("Payment", std::nullopt, record("payment"));
        registerVoucherLoader("Simple Receipt", std::nullopt, record("quick"));
        registerVoucherLoader("Draw Receipt", std::nullopt, record("drawreceipt"));
    }
    void TearDown() override {
        // The recording loaders capture this fixture, so they must be gone before it is destroyed.
        clearVoucherLoaders();
        CompanyTest::TearDown();
    }
    void voucher(qint64 id, const QVariant& type, const QVariant& subType) {
        insertRow(db(), "Voucher", {{"VoucherID", id}, {"TransactionType", type}, {"SubType", subType}});
    }

    QStringList calls;
};

struct DispatchCase {
    const char* what;
    QVariant type;
    QVariant subType;
    const char* key;   // as a list cell holds it
    const char* call;  // the loader called with its key and kind, or "" for none
};

TEST_F(VoucherDispatchTest, EachKindReachesItsLoaderOrNothing) {
    const DispatchCase cases[] = {
        {"journal, empty SubType", "Journal", "", "12", "journal 12 Journal/"},
        {"journal, missing SubType; fraction dropped", "Journal", QVariant(), "12.9", "journal 12 Journal/"},
        {"draw posting", "Journal", "Draw", " 12 ", "draw 12 Journal/Draw"},
        {"journal of another SubType", "Journal", "Interest", "12", ""},
        {"payment, whatever its SubType", "Payment", "X", "12", "payment 12 Payment/X"},
        {"kind in other letter case", "payment", "", "12.5", ""},
        {"simple receipt", "Simple Receipt", "", "12", "quick 12 Simple Receipt/"},
        {"kind without a loader", "Winner Entry", "", "12", ""},
        {"empty kind", "", "", "12", ""},
        {"missing kind", QVariant(), QVariant(), "12", ""},
        {"draw receipt", "Draw Receipt", "", "12.0", "drawreceipt 12 Draw Receipt/"},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        exec(db(), "DELETE FROM Voucher");
        voucher(12, c.type, c.subType);
        calls.clear();
        LoadVoucherForUpdate(QString(c.key));
        // An expected "" becomes an empty list, not a list holding one empty text.
        EXPECT_EQ(calls, QString(c.call).isEmpty() ? QStringList() : QStringList{c.call});
        EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join('|').toStdString();
    }
}

TEST_F(VoucherDispatchTest, AKeyAlreadyReadAsANumberReachesTheSameLoader) {
    voucher(9000000000, "Payment", "");
    LoadVoucherForUpdate(qint64(9000000000));  // beyond 32 bits
    LoadVoucherForUpdate(qint64(9000000001));  // no such voucher
    // Cut to 32 bits, 9000000000 would become 410065408 and find no voucher.
    EXPECT_EQ(calls, QStringList{"payment 9000000000 Payment/"});
    EXPECT_TRUE(msg->texts().isEmpty());
}

TEST_F(VoucherDispatchTest, MissingVoucherOrEmptyIdDoesNothing) {
    voucher(3, "Payment", "");
    for (const char* id : {"4", "", "   "}) {
        SCOPED_TRACE(id);
        LoadVoucherForUpdate(QString(id));
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(msg->texts().isEmpty());
    }
}

// Voucher 3 exists on purpose: a parse that stopped at the first letter would load it instead of
// failing.
TEST_F(VoucherDispatchTest, IdThatIsNoNumberShowsTheErrorBox) {
    voucher(3, "Payment", "");
    LoadVoucherForUpdate(QString("3abc"));
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(msg->texts().size(), 1);
    EXPECT_TRUE(msg->texts().first().startsWith("Error 13\r ")) << msg->texts().first().toStdString();
}

TEST_F(VoucherDispatchTest, KindOfAVoucherIsReadByItsKey) {
    voucher(40000, "Journal", "Draw");
    const std::optional<VoucherKind> kind = voucherKind(40000);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->transactionType, "Journal");
    EXPECT_EQ(kind->subType, "Draw");
    EXPECT_FALSE(voucherKind(40001));
}

// The list must hold the second call alone, so the first loader is replaced and not run as well.
TEST_F(VoucherDispatchTest, LaterRegistrationReplacesTheEarlierOne) {
    voucher(5, "Payment", "");
    registerVoucherLoader("Payment", std::nullopt,
                          [this](qint64 id, const VoucherKind&) { calls.append(QString("second %1").arg(id)); });
    LoadVoucherForUpdate("5");
    EXPECT_EQ(calls, QStringList{"second 5"});
}

}  // namespace
