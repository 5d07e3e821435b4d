// A rename that rewrites the lines of many vouchers tells the open windows once: the address
// book and a payment register open over those vouchers read their data again once for the whole
// save, however many vouchers it rewrote.
#include "app/DataEvents.h"
#include "contacts/frmAddressBook.h"
#include "entries/PaymentRegister.h"
#include "entries/frmPaymentRegister.h"
#include "entries/frmQuickPayment.h"
#include "entries/QuickPrint.h"
#include "masters/frmAccounts.h"
#include "masters/AccountService.h"
#include "masters/AccountTestUtil.h"
#include "masters/Groups.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "platform/Db.h"
#include "support/StatementCount.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

constexpr int kVouchers = 300;

class RenameNoticeTest : public AccountsTest {
public:
    void SetUp() override {
        AccountsTest::SetUp();
        m_group = saveGroup({"Field Parties", false, "Sundry Debtors", false});
        m_party = newAccount("Big Party", "Field Parties");
        // Payments to the party from cash, each its own voucher.
        Transaction tx(db());
        for (int i = 1; i <= kVouchers; ++i) {
            const qint64 id = 5000 + i;
            exec(db(),
                 "INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, VchNo, AccountID, AccountName) "
                 "VALUES (?, 'Payment', '2024-05-01', ?, ?, 'Big Party')",
                 {id, i, m_party});
            for (const auto& [account, amount] : {std::pair{m_party, 100.0}, std::pair{qint64(1), -100.0}})
                exec(db(),
                     "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, Amount, DC, Amount1, "
                     "AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName, ON5) "
                     "SELECT ?, 'Payment', '2024-05-01', AccountID, AccountName, ?, ?, ?, AccountsGroupID, "
                     "AccountsGroupName, UnderGroupID, UnderGroupName, 0 FROM Account WHERE AccountID = ?",
                     {id, qAbs(amount), amount > 0 ? "D" : "C", amount, account});
        }
        tx.commit();
    }

    void renameParty(const QString& name) {
        AccountRecord r = record(name, "Field Parties");
        r.id = m_party;
        saveAccount(r, {}, {});
    }
    void renameGroup(const QString& name) { saveGroup({name, false, "Sundry Debtors", false}, m_group); }

    // The statements a save runs, with what the windows open read on its notices.
    qint64 statementsOf(const std::function<void()>& save) {
        StatementCount counted(db());
        EXPECT_TRUE(counted.watching());
        save();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return counted.count();
    }

    // The address book on the party and the payment register of the year, both loaded.
    void openWindows() {
        book = std::make_unique<frmAddressBook>();
        book->show();
        for (int r = 0; r < book->Lv1Rows->rowCount(); ++r)
            if (book->Lv1Rows->cellInteger(r, frmAddressBook::ColID) == m_party)
                book->Lv1->setCurrentIndex(book->Lv1Rows->index(r, frmAddressBook::ColName));
        ASSERT_EQ(book->lblAccountName->text(), partyName());
        payments = std::make_unique<frmPaymentRegister>();
        payments->setHeader("PAYMENT REGISTER");
        payments->show();
        ASSERT_TRUE(payments->dtpFromDate->setDate(QDate(2024, 4, 1)));
        ASSERT_TRUE(payments->dtpToDate->setDate(QDate(2025, 3, 31)));
        payments->cmdok_Click();
        ASSERT_GT(payments->lvw1Rows->rowCount(), 0);
    }
    QString partyName() const {
        return scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {m_party}).toString();
    }
    // The account names the register lists.
    QSet<QString> registerNames() const {
        QSet<QString> out;
        payments->lvw1Rows->fetchAll();
        for (int r = 0; r < payments->lvw1Rows->rowCount(); ++r)
            out.insert(payments->lvw1Rows->cellText(r, RgAccount));
        return out;
    }

    void TearDown() override {
        book.reset();
        payments.reset();
        AccountsTest::TearDown();
    }

    qint64 m_group = 0, m_party = 0;
    std::unique_ptr<frmAddressBook> book;
    std::unique_ptr<frmPaymentRegister> payments;
};

TEST_F(RenameNoticeTest, ARenameOfManyVouchersIsOneNotice) {
    QVector<int> notices;
    QSet<int> told;
    QObject listener;
    QObject::connect(&DataEvents::instance(), &DataEvents::vouchersChanged, &listener,
                     [&](const QVector<DataEvents::ChangedVoucher>& changed) {
                         notices << int(changed.size());
                         for (const auto& v : changed)
                             told.insert(int(v.change));
                     });
    renameParty("Big Party Renamed");
    EXPECT_EQ(notices, QVector<int>{kVouchers});
    EXPECT_EQ(told, QSet<int>{int(DataEvents::Change::Replaced)});
    // A group renamed changes no name the lines show: its vouchers are told as regrouped.
    notices.clear();
    told.clear();
    renameGroup("Field Parties North");
    EXPECT_EQ(notices, QVector<int>{kVouchers});
    EXPECT_EQ(told, QSet<int>{int(DataEvents::Change::Regrouped)});
    // A save that rewrites nothing tells of no voucher; one rolled back tells nothing.
    notices.clear();
    renameGroup("Field Parties North");
    EXPECT_THROW(saveGroup({"Field Parties South", false, "No Such Group", false}, m_group), MasterRefusal);
    EXPECT_EQ(notices, QVector<int>{});
}

// The windows' share of a rename's statements does not grow with the vouchers it rewrites; the
// register reads its lines again only where a name it shows changed.
TEST_F(RenameNoticeTest, OpenWindowsReadAgainOncePerRename) {
    struct Case {
        const char* what;
        std::function<void(RenameNoticeTest*, int)> save;  // the round's rename
        int registerReads;
    };
    const Case cases[] = {
        {"account renamed and moved",
         [](RenameNoticeTest* t, int round) {
             AccountRecord r = record(QString("Big Party %1").arg(round), round % 2 ? "Sundry Debtors" : "Field Parties");
             r.id = t->m_party;
             saveAccount(r, {}, {});
         },
         1},
        {"account moved under its name",
         [](RenameNoticeTest* t, int round) {
             AccountRecord r = record(t->partyName(), round % 2 ? "Sundry Debtors" : "Field Parties");
             r.id = t->m_party;
             saveAccount(r, {}, {});
         },
         0},
        {"group renamed", [](RenameNoticeTest* t, int round) { t->renameGroup(QString("Field Parties %1").arg(round)); },
         0},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        book.reset();
        payments.reset();
        const qint64 alone = statementsOf([&] { c.save(this, ++round); });
        ASSERT_NO_FATAL_FAILURE(openWindows());
        QSignalSpy registerReads(payments->lvw1Rows, &QAbstractItemModel::modelReset);
        const qint64 withWindows = statementsOf([&] { c.save(this, ++round); });
        EXPECT_EQ(registerReads.count(), c.registerReads);
        // A reload of each window is a few statements; one per voucher would be hundreds.
        EXPECT_LT(withWindows - alone, 40) << alone << " alone, " << withWindows << " with the windows";
        // Both read the rename.
        const QString party = partyName();
        EXPECT_EQ(book->lblAccountName->text(), party);
        EXPECT_EQ(book->lblGroupName->text(),
                  scalar(db(), "SELECT AccountsGroupName FROM Account WHERE AccountID = ?", {m_party}).toString());
        EXPECT_TRUE(registerNames().contains(party));
    }
}

// A name changed in letter case only is a rename like any other: saved through the account window
// with the address book, the payment register and the day list of the quick payments open over the
// party, and the party typed into a quick payment not yet saved, each of them shows the new spelling
// at once.
TEST_F(RenameNoticeTest, ARenameInLetterCaseOnlyReachesEveryOpenList) {
    // Two quick payments to the party from cash on one day, with their lines.
    for (int i = 1; i <= 2; ++i) {
        const qint64 id = 9000 + i;
        insertRow(db(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", "Quick Payment"}, {"EntryDate", "2024-06-10"},
                   {"AccountID", 1}, {"AccountName", "Cash"}, {"VchNo", i}, {"PurchaseBillNo", QString::number(i)},
                   {"PartyName", "Big Party"}, {"PartyID", m_party}, {"TotalAmount", 50}, {"BillSundryAmount", 0},
                   {"BasicAmount", 50}});
        for (const auto& [account, amount] : {std::pair{m_party, 50.0}, std::pair{qint64(1), -50.0}})
            exec(db(),
                 "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, Amount, DC, Amount1, "
                 "AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName, ON5) "
                 "SELECT ?, 'Quick Payment', '2024-06-10', AccountID, AccountName, ?, ?, ?, AccountsGroupID, "
                 "AccountsGroupName, UnderGroupID, UnderGroupName, 0 FROM Account WHERE AccountID = ?",
                 {id, qAbs(amount), amount > 0 ? "D" : "C", amount, account});
    }
    ASSERT_NO_FATAL_FAILURE(openWindows());
    frmQuickPayment* quick = ShowQuickEntry("Quick Payment");
    ASSERT_NE(quick, nullptr);
    quick->dtpDate->setDate(QDate(2024, 6, 10));
    quick->cboAccountName1->setCurrentText("Cash");
    quick->Lvwload();
    ASSERT_EQ(quick->Lv1Rows->rowCount(), 2);
    ASSERT_EQ(quick->Lv1Rows->cellText(0, QuickDayAccount), "Big Party");
    // A third payment begun: the party typed, the amount not yet.
    quick->txtAccountName->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(quick->txtAccountName, "Big Party");
    QTest::keyClick(quick->txtAccountName, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(quick->txtAccountName->text(), "Big Party");

    {
        frmAccounts w;
        w.show();
        w.fillStored(*storedAccountById(m_party), QString());
        w.txtAccountName->setText("BIG PARTY");
        w.cmdAdd->click();
        ASSERT_EQ(msg->lastText(), "Account has been Updated.");
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(partyName(), "BIG PARTY");
    EXPECT_EQ(book->lblAccountName->text(), "BIG PARTY");
    const QSet<QString> listed = registerNames();
    EXPECT_TRUE(listed.contains("BIG PARTY"));
    EXPECT_FALSE(listed.contains("Big Party"));
    for (int r = 0; r < quick->Lv1Rows->rowCount(); ++r)
        EXPECT_EQ(quick->Lv1Rows->cellText(r, QuickDayAccount), "BIG PARTY") << r;
    EXPECT_EQ(quick->txtAccountName->text(), "BIG PARTY");
    delete quick;
}

}  // namespace
