// The bank entry window holding a reopened entry that another window then deletes or saves again:
// its Update and its Delete are refused with the stale-voucher text, nothing is written, and what
// was typed stays in the boxes.
#include "app/EntryGuard.h"
#include "bank/BankFixture.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "bank/frmBankEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The window under test is held in win so that TearDown can still find it when a failed ASSERT
// leaves the test body early.
class StaleBankWindowTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        exec(db(), "UPDATE Options SET OT15 = 'Show Current Date'");
        RegisterBankEntryLoaders();
    }
    // After a round that ran to its end win is already null, so the window branch serves only a
    // test that stopped halfway. The window goes first, while the loaders and the fixture's
    // database still stand.
    void TearDown() override {
        if (win) {
            if (EntryGuard* g = EntryGuard::of(win))
                g->allowNextClose();
            delete win.data();
        }
        // Objects released with deleteLater wait for an event loop, and none runs here, so their
        // deletion events are sent by hand before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearVoucherLoaders();
        BankFixture::TearDown();
    }
    // Turns each row of Voucher and Ledger into one "column=value" text. QVariantMap iterates in
    // key order and the rows come by rowid, so unchanged tables give equal lists, and an added,
    // removed or altered row shows as a difference.
    QStringList books() {
        QStringList out;
        for (const char* table : {"Voucher", "Ledger"})
            for (const QVariantMap& r : rows(db(), QString("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
                QStringList cells;
                for (auto it = r.begin(); it != r.end(); ++it)
                    cells << it.key() + "=" + it.value().toString();
                out << cells.join('|');
            }
        return out;
    }
    QPointer<frmBankEntry> win;
};

TEST_F(StaleBankWindowTest, UpdateOrDeleteAfterAnotherWindowsDeleteOrSaveIsRefusedAndKeepsWhatWasTyped) {
    const struct {
        const char* what;
        bool otherDeletes;
        bool mineDeletes;
    } cases[] = {
        {"deleted elsewhere, then updated here", true, false},
        {"deleted elsewhere, then deleted here", true, true},
        {"saved again elsewhere, then updated here", false, false},
        {"saved again elsewhere, then deleted here", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BankEntryInput e = entry("Cheque Issued", 400);
        e.chequeNo = "5511";
        const qint64 id = BankPosting::save(e);
        win = ShowBankEntry();
        ASSERT_TRUE(win->loadForUpdate(id));
        ASSERT_EQ(win->cmdSave->text(), "Updat&e");
        win->txtAmount->setText("450");
        // Another window acts on the same entry.
        const VoucherStamp theirs = VoucherPosting::stampOf(id);
        if (c.otherDeletes) {
            BankPosting::remove(theirs);
        } else {
            BankEntryInput again = e;
            again.voucherId = id;
            again.loaded = theirs;
            again.amount = Amount::fromStored(999);
            BankPosting::save(again);
        }
        // Taken after the other window's act, so only the click below can make a difference.
        const QStringList before = books();
        msg->clear();
        msg->answer(MsgResult::Yes);  // a delete is confirmed
        if (c.mineDeletes)
            win->cmdDelete->click();
        else
            win->cmdSave->click();
        EXPECT_TRUE(msg->texts().contains(VoucherPosting::staleText())) << msg->texts().join('|').toStdString();
        EXPECT_EQ(books(), before);
        // The stored amount was 400 and the other save made it 999, so 450 can only be what was
        // typed here: the refusal neither reloaded nor emptied the box.
        EXPECT_EQ(win->txtAmount->text(), "450");
        EXPECT_EQ(win->cboAccountName->currentText(), "Ravi Kumar");
        if (EntryGuard* g = EntryGuard::of(win))
            g->allowNextClose();
        delete win.data();
        // An entry saved again is still stored, and it is removed under a freshly read stamp so
        // that the next round doesn't start with it in the books.
        if (!c.otherDeletes)
            BankPosting::remove(VoucherPosting::stampOf(id));
    }
}

}  // namespace
