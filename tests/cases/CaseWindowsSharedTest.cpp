// What the new and old case windows share, checked in both: the customer list opens under the
// customer box and picks on a double click, a locked customer keeps its list shut and its name,
// the pop-ups open whole inside the window; and in the old case window the account buttons and
// keys with their hand-backs, and its attachments panel that only shows and hides.
#include "cases/CaseLists.h"
#include "cases/OldCaseTestUtil.h"

#include "app/WindowHost.h"
#include "masters/HandBack.h"
#include "masters/frmAccounts.h"
#include "masters/frmLoanMaster.h"

#include <algorithm>

namespace hv::test {
namespace {

class CaseWindowsSharedTest : public OldCaseTest {
protected:
    // One of the two windows, open for a new entry, with its lock and its customer hand-back tag.
    struct Opened {
        const char* name;
        CaseWindowBase* w;
        std::function<void(bool)> lock;
        const char* customerTag;
    };
    Opened openNew() {
        frmCase* w = open();
        return {"new case", w, [w](bool on) { w->setTermsLocked(on); }, "NEWCASE"};
    }
    Opened openOldOne() {
        frmOldCase* w = openOld();
        return {"old case", w, [w](bool on) { w->setOldCaseTermsLocked(on); }, "OLDCASEACCOUNT"};
    }
    // Both windows in turn; each is closed after its check.
    void inBoth(const std::function<void(const Opened&)>& check) {
        for (auto opener : {&CaseWindowsSharedTest::openNew, &CaseWindowsSharedTest::openOldOne}) {
            const Opened o = (this->*opener)();
            check(o);
            // A window holding an entry asks before it closes (the empty script lets it go).
            o.w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            msg->clear();
        }
    }
    // Where a pop-up must stand: at `at`, moved just enough to lie whole inside the window.
    static QPoint inside(const CaseWindowBase* w, const QFrame* f, QPoint at) {
        at.setX(std::clamp(at.x(), 0, std::max(0, w->width() - f->width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, w->height() - f->height())));
        return at;
    }
    static bool inLoanType(const CaseWindowBase* w) {
        return QApplication::focusWidget() == w->cboLoanMaster ||
               (w->cboLoanMaster->view() && w->cboLoanMaster->view()->isVisible());
    }
    frmAccounts* accounts() const { return openWindow<frmAccounts>("frmAccounts"); }
};

TEST_F(CaseWindowsSharedTest, CustomerListOpensUnderTheBoxAndADoubleClickPicks) {
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        w->resize(1200, 800);
        QApplication::processEvents();
        type(w->txtAccount, "sita");
        ASSERT_TRUE(w->fraAccount->isVisible()) << o.name;
        EXPECT_EQ(w->fraAccount->pos(), inside(w, w->fraAccount, w->txtAccount->mapTo(w, QPoint(0, w->txtAccount->height()))))
            << o.name;
        EXPECT_TRUE(w->rect().contains(w->fraAccount->geometry())) << o.name;
        ASSERT_EQ(cells(w->LvAccount, 1), QStringList({"Sita Devi"})) << o.name;

        const QModelIndex row = w->LvAccountRows->index(0, 1);
        w->LvAccount->setCurrentIndex(row);
        // A press and a release, then the second press that is the double click.
        const QPoint at = w->LvAccount->visualRect(row).center();
        QTest::mouseClick(w->LvAccount->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->LvAccount->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(w->txtAccount->text(), "Sita Devi") << o.name;
        EXPECT_EQ(w->txtAccountID->text(), QString::number(cwSita)) << o.name;
        EXPECT_FALSE(w->fraAccount->isVisible()) << o.name;
        EXPECT_TRUE(inLoanType(w)) << o.name;
        EXPECT_TRUE(msg->records().empty()) << o.name << ": " << msg->texts().join('|').toStdString();
        hv::test::closeDropDown(w, w->cboLoanMaster);
    });
}

// A cash, bank or e-wallet account pays and receives a case's money; it is never offered as the
// customer, by name or by mobile, however deep its group lies, and a name typed whole with Enter
// is refused with the reason. Other accounts are still found by their mobile.
TEST_F(CaseWindowsSharedTest, NoCashOrBankAccountIsOfferedAsTheCustomer) {
    const auto group = [this](qint64 id, const char* name, qint64 under) {
        insertRow(db(), "AccountsGroup",
                  {{"AccountsGroupID", id}, {"AccountsGroupName", name}, {"PrimaryGroup", "N"}, {"UnderGroupID", under}});
    };
    group(401, "BRANCH CASH", 11);     // one level under cash in hand
    group(402, "CITY BANKS", 12);      // one, two and three levels under bank accounts
    group(403, "NORTH BRANCHES", 402);
    group(404, "NORTH SUB BRANCHES", 403);
    group(405, "PHONE WALLETS", 28);   // one level under e-wallets
    account(7101, "Counter Cash", 401, "BRANCH CASH", {{"mobile", "9810000001"}});
    account(7102, "City Bank", 402, "CITY BANKS", {{"mobile", "9810000002"}});
    account(7103, "North Bank", 403, "NORTH BRANCHES", {{"mobile", "9810000003"}});
    account(7104, "Deep Bank", 404, "NORTH SUB BRANCHES", {{"mobile", "9810000004"}});
    account(7105, "Phone Wallet", 405, "PHONE WALLETS", {{"mobile", "9810000005"}});
    account(7106, "Citylight Stores", 99, "CUSTOMERS", {{"mobile", "9810000006"}});
    exec(db(), "UPDATE Account SET mobile = '9810000007' WHERE AccountID IN (1, ?, ?)", {cwBank, cwWallet});
    const QString cash = scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = 1").toString();
    struct Case {
        const char* typed;
        QStringList names;
    };
    const Case cases[] = {
        {"981", {"Citylight Stores"}},                 // by mobile: no account of a money group, at any depth
        {"9810000004", {}},
        {"9810000007", {}},                            // the fixed cash, the bank and the wallet of the top groups
        {"98765", {"Gopal Traders", "Ravi Kumar"}},    // any other group's account by its mobile
        {"City", {"Citylight Stores"}},                // by name
        {"North", {}},
        {"Phone", {}},
        {"", {"Citylight Stores", "Gopal Traders", "Ravi Kumar", "Sita Devi"}},
    };
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        for (const Case& c : cases) {
            type(w->txtAccount, c.typed);
            EXPECT_EQ(cells(w->LvAccount, 1), c.names) << o.name << ": " << c.typed;
        }
        // A money account's whole name with Enter: refused with the reason, the box keeps the focus.
        for (const QString& name : {QString("Deep Bank"), cash}) {
            msg->clear();
            enter(w->txtAccount, name);
            EXPECT_EQ(msg->lastText(), CaseLists::cashOrBankCustomerText("Customer Name", name)) << o.name;
            EXPECT_EQ(w->txtAccountID->text(), "") << o.name;
            EXPECT_TRUE(w->txtAccount->hasFocus()) << o.name;
        }
        msg->clear();
        type(w->txtAccount, "");
    });
}

// The customer list highlights a row as it fills (the first, or the one the typed name equals).
// Enter takes the highlighted row, from the box or from the list; Down moves the highlight one row
// on from the one highlighted, the first Down from the box as each one after it, Up one row back.
TEST_F(CaseWindowsSharedTest, DownMovesOnFromTheHighlightedCustomerAndEnterTakesTheHighlightedOne) {
    account(4005, "Ramesh", 99, "CUSTOMERS");
    account(4006, "Ramlal", 99, "CUSTOMERS");
    struct Case {
        const char* typed;
        QVector<Qt::Key> keys;
        const char* taken;
    };
    const Case cases[] = {
        {"Ra", {}, "Ramesh"},
        {"Ra", {Qt::Key_Down}, "Ramlal"},
        {"Ra", {Qt::Key_Down, Qt::Key_Down}, "Ravi Kumar"},
        {"Ra", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "Ravi Kumar"},
        {"Ra", {Qt::Key_Down, Qt::Key_Up}, "Ramesh"},
        {"Ram", {Qt::Key_Down, Qt::Key_Down}, "Ramlal"},
    };
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(o.name) + " " + c.typed + " " + std::to_string(c.keys.size()));
            type(w->txtAccount, c.typed);
            ASSERT_TRUE(w->fraAccount->isVisible());
            for (Qt::Key k : c.keys)
                press(QApplication::focusWidget(), k);
            press(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(w->txtAccount->text(), c.taken);
            EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
            hv::test::closeDropDown(w, w->cboLoanMaster);
        }
    });
}

// The customer list stands over the boxes under the customer box: a click into another box while
// it is open closes it, from the box or from the list, and the box clicked into has the focus in
// view; a click into the list itself keeps it open.
TEST_F(CaseWindowsSharedTest, AClickIntoAnotherBoxClosesTheCustomerList) {
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        w->resize(1200, 800);
        QApplication::processEvents();
        for (bool fromList : {false, true}) {
            SCOPED_TRACE(std::string(o.name) + (fromList ? " from the list" : " from the box"));
            type(w->txtAccount, "Ra");
            ASSERT_TRUE(w->fraAccount->isVisible());
            ASSERT_TRUE(w->fraAccount->geometry().intersects(
                QRect(w->txtFinanceAmt->mapTo(w, QPoint(0, 0)), w->txtFinanceAmt->size())));
            if (fromList) {
                const QModelIndex row = w->LvAccountRows->index(0, 1);
                QTest::mouseClick(w->LvAccount->viewport(), Qt::LeftButton, {}, w->LvAccount->visualRect(row).center());
                QApplication::processEvents();
                EXPECT_TRUE(w->fraAccount->isVisible());
            }
            QTest::mouseClick(w->txtFinanceAmt, Qt::LeftButton, {}, QPoint(5, w->txtFinanceAmt->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), w->txtFinanceAmt);
            EXPECT_FALSE(w->fraAccount->isVisible());
            // Back in the customer box the list opens again.
            w->txtAccount->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(w->fraAccount->isVisible());
        }
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    });
}

TEST_F(CaseWindowsSharedTest, ALockedCustomerKeepsItsListShutAndItsName) {
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        type(w->txtAccount, "Ravi Kumar");
        w->setCustomerKey(cwRavi);
        w->cboLoanMaster->setFocus();
        hv::test::closeDropDown(w, w->cboLoanMaster);
        o.lock(true);
        EXPECT_TRUE(w->termsLocked()) << o.name;
        w->txtAccount->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(w->fraAccount->isVisible()) << o.name;
        EXPECT_TRUE(w->txtAccount->isReadOnly()) << o.name;
        EXPECT_FALSE(w->cmdEdit[0]->isEnabled()) << o.name;

        // Neither the list nor a new account handed back replaces the customer.
        w->LvLoadAccount();
        ASSERT_GT(w->LvAccountRows->rowCount(), 0) << o.name;
        w->LvAccount->setCurrentIndex(w->LvAccountRows->index(0, 1));
        press(w->LvAccount, Qt::Key_Return);
        account(7001, "Meena Joshi", 99, "CUSTOMERS");
        HandBack::deliver("frmAccounts", o.customerTag, "Meena Joshi", HandBackWrite::WhenSaved);
        EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar") << o.name;
        EXPECT_EQ(w->txtAccountID->text(), QString::number(cwRavi)) << o.name;

        // Freed, the hand-back takes the box again.
        o.lock(false);
        HandBack::deliver("frmAccounts", o.customerTag, "Meena Joshi", HandBackWrite::WhenSaved);
        EXPECT_EQ(w->txtAccount->text(), "Meena Joshi") << o.name;
        EXPECT_FALSE(w->txtAccount->isReadOnly()) << o.name;
        EXPECT_TRUE(w->cmdEdit[0]->isEnabled()) << o.name;
        exec(db(), "DELETE FROM Account WHERE AccountID = 7001");
    });
}

TEST_F(CaseWindowsSharedTest, TheAttachmentsPanelOpensCentredAndEscHidesItFirst) {
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        w->resize(1200, 800);
        QApplication::processEvents();
        w->cmdAttach->click();
        QApplication::processEvents();
        QFrame* f = w->fraAttachements;
        ASSERT_TRUE(f->isVisible()) << o.name;
        EXPECT_EQ(f->pos(), inside(w, f, QPoint((w->width() - f->width()) / 2, (w->height() - f->height()) / 3)))
            << o.name;
        EXPECT_TRUE(w->rect().contains(f->geometry())) << o.name;
        escape();
        EXPECT_FALSE(f->isVisible()) << o.name;
        EXPECT_TRUE(msg->records().empty()) << o.name;
        msg->answer(MsgResult::No);
        escape();
        EXPECT_EQ(msg->lastText(), "Do You Want to Cancel Entry?") << o.name;
        EXPECT_EQ(w->cmdNew->text(), "&Save") << o.name;
    });
}

TEST_F(CaseWindowsSharedTest, OldCaseAttachmentsPanelHoldsNoRowsAndTheSaveStoresNone) {
    frmOldCase* w = openOld();
    w->cmdAttach->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->fraAttachements->isVisible());
    EXPECT_EQ(w->Grid2->columnCount(), 0);
    EXPECT_EQ(w->Grid2->rowCount(), 0);
    // Its two buttons do nothing: no row, the panel stays, the caption stays.
    w->cmdEdit[5]->click();
    w->cmdEdit[6]->click();
    QApplication::processEvents();
    EXPECT_EQ(w->Grid2->rowCount(), 0);
    EXPECT_TRUE(w->fraAttachements->isVisible());
    EXPECT_EQ(w->cmdAttach->text(), "Attach");
    escape();
    EXPECT_FALSE(w->fraAttachements->isVisible());

    fillOld(w);
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "OLD Case has been Saved") << msg->texts().join('|').toStdString();
    onlyOldCase();
    EXPECT_EQ(count("Barcode"), 0);
}

TEST_F(CaseWindowsSharedTest, OldCaseAccountButtonsAndKeysOpenTheWindowsWithTheirTags) {
    frmOldCase* w = openOld();
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* tag;
        const char* group;
    };
    const Case cases[] = {
        {"cmdEdit 0", [w] { w->cmdEdit[0]->click(); }, "OLDCASEACCOUNT", "CUSTOMERS"},
        {"F3 customer", [&] { press(w->txtAccount, Qt::Key_F3); }, "OLDCASEACCOUNT", "CUSTOMERS"},
        {"F3 agent", [&] { press(w->cboBrokerName, Qt::Key_F3); }, "OLDCASEBROKER", "Broker"},
    };
    for (const Case& c : cases) {
        c.act();
        QApplication::processEvents();
        frmAccounts* a = accounts();
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_EQ(a->txtEntryFocus->text(), c.tag) << c.what;
        EXPECT_EQ(a->cboAccountsGroupName->currentText(), c.group) << c.what;
        a->txtEntryFocus->clear();  // closes without a hand-back
        a->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The loan type's new button and F3 open the loan-type window, handing back as the case
    // window's.
    for (const char* what : {"cmdEdit 4", "F3 loan type"}) {
        if (QString(what) == "cmdEdit 4")
            w->cmdEdit[4]->click();
        else
            press(w->cboLoanMaster, Qt::Key_F3);
        QApplication::processEvents();
        auto* l = openWindow<frmLoanMaster>("frmLoanMaster");
        ASSERT_NE(l, nullptr) << what;
        EXPECT_EQ(l->txtEntryFocus->text(), "NEWCASE") << what;
        l->txtEntryFocus->clear();
        l->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hv::test::closeDropDown(w, w->cboLoanMaster);
    }
}

// A loan type saved in the loan-type window opened from the menu, while a case window is open,
// is offered in that window at once; the type the case shows stays chosen.
TEST_F(CaseWindowsSharedTest, ALoanTypeSavedElsewhereIsOfferedInTheOpenCaseWindow) {
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
        auto* l = showWindow<frmLoanMaster>("frmLoanMaster");
        l->cmdNew->click();
        l->txtLoanMasterName->setText(QString("Vehicle Loan %1").arg(o.name));
        l->cboAccountName->setCurrentIndex(0);
        l->cmdNew->click();
        ASSERT_TRUE(msg->saw("New Loan Master has been added")) << msg->texts().join('|').toStdString();
        msg->clear();
        l->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(items(w->cboLoanMaster).contains(QString("Vehicle Loan %1").arg(o.name)))
            << items(w->cboLoanMaster).join('|').toStdString();
        EXPECT_EQ(w->cboLoanMaster->currentText(), "Monthly Loan");
    });
}

TEST_F(CaseWindowsSharedTest, OldCaseSavedAccountsComeBackIntoTheirFields) {
    frmOldCase* w = openOld();
    account(7001, "Meena Joshi", 99, "CUSTOMERS");
    account(7002, "Hari Agent", 50, "Broker");
    HandBack::deliver("frmAccounts", "OLDCASEACCOUNT", "Meena Joshi", HandBackWrite::WhenSaved);
    EXPECT_EQ(w->txtAccount->text(), "Meena Joshi");
    EXPECT_EQ(cells(w->LvAccount, 1), QStringList({"Meena Joshi"}));
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());  // taken by name when picked or saved
    HandBack::deliver("frmAccounts", "OLDCASEBROKER", "Hari Agent", HandBackWrite::WhenSaved);
    EXPECT_TRUE(items(w->cboBrokerName).contains("Hari Agent"));
    EXPECT_EQ(w->cboBrokerName->currentText(), "Hari Agent");
}

TEST_F(CaseWindowsSharedTest, TheCaseKeyIsTheWindowsOwnAndTheHiddenBoxOnlyShowsIt) {
    inBoth([&](const Opened& o) {
        CaseWindowBase* w = o.w;
        w->setShownCaseKey(41);
        EXPECT_EQ(w->txtVoucherID->text(), "41") << o.name;
        // Text in the hidden box names no case: the key stays the one set.
        w->txtVoucherID->setText("99");
        EXPECT_EQ(w->shownCaseKey(), 41) << o.name;
        // New starts an entry without a key.
        w->setCaseMode(CaseWindowBase::CaseMode::Idle);
        w->cmdNew->click();
        EXPECT_EQ(w->shownCaseKey(), 0) << o.name;
        EXPECT_EQ(w->txtVoucherID->text(), "") << o.name;
    });
}

}  // namespace
}  // namespace hv::test
