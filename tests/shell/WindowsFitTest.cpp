// Every window opened from the menus fits the work area of a 1366×768 screen beside the side bar:
// its frame, title bar included, lies within the main window's work area. The sweep at the end
// opens every window at the main window's restored size as well, and reads each box, list and
// window for what it cannot show.
#include "app/BoxWidths.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "contacts/frmAddressBook.h"
#include "diary/frmCalList.h"
#include "diary/frmCalMnth.h"
#include "draws/frmDrawReceipt.h"
#include "bank/frmBankEntry.h"
#include "books/DayBook.h"
#include "books/frmDayBook.h"
#include "books/frmLogBook.h"
#include "app/TypedDate.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "books/frmOutstanding.h"
#include "data/AccountGroups.h"
#include "entries/QuickPrint.h"
#include "entries/frmQuickPayment.h"
#include "cases/frmCase.h"
#include "casebooks/frmCaseLedger.h"
#include "casebooks/frmCaseRegister.h"
#include "masters/frmAccountsGroupDetails.h"
#include "reports/frmPrintBill.h"
#include "loans/frmLoanEntry.h"
#include "loans/frmLoanLedger.h"
#include "loans/frmLoanLedger11.h"
#include "plans/frmFixedPlan.h"
#include "interest/frmIntrestCalculation.h"
#include "interest/frmIntrestCalculationOnBalance.h"
#include "cases/frmOldCase.h"
#include "interest/frmSimpleInterestClassic.h"
#include "masters/frmAccounts.h"
#include "maintenance/frmAutoBackup.h"
#include "maintenance/frmBackupEmail.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmMobileApp.h"
#include "messaging/frmSMSLog.h"
#include "messaging/frmWhatsapp.h"
#include "messaging/frmYoutubeVideo.h"
#include "platform/Db.h"
#include "app/TypedListModel.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"
#include "MainWindowSession.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QGroupBox>
#include <QLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QApplication>
#include <QFrame>
#include <QMdiArea>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The header over a list's columns: a tree's or a table's; nullptr for another view.
QHeaderView* wftColumnsHeader(QAbstractItemView* list) {
    if (auto* tree = qobject_cast<QTreeView*>(list))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(list))
        return table->horizontalHeader();
    return nullptr;
}

class WindowsFitTest : public MainWindowSession {
protected:
    void SetUp() override {
        MainWindowSession::SetUp();
        ASSERT_TRUE(w->PicSideBar->isVisible());
    }
    // The frames of the open windows that reach past the work area, with their sizes.
    QStringList framesPastTheWorkArea() const {
        QApplication::processEvents();
        const QRect area = workArea();
        QStringList out;
        for (QMdiSubWindow* sw : w->mdiArea->subWindowList())
            if (sw->widget() && sw->isVisible() && !area.contains(sw->geometry()))
                out << QStringLiteral("%1 %2x%3 in %4x%5")
                           .arg(sw->widget()->objectName())
                           .arg(sw->width())
                           .arg(sw->height())
                           .arg(area.width())
                           .arg(area.height());
        return out;
    }
    // The work area: the main window's area for child windows, above the home panel's status
    // line along its foot.
    QRect workArea() const {
        QRect area(QPoint(0, 0), w->mdiArea->viewport()->size());
        if (const auto* bar = w->mdiArea->viewport()->findChild<QWidget*>("PicBar"); bar && bar->isVisible())
            area.setBottom(bar->mapTo(w->mdiArea->viewport(), QPoint(0, 0)).y() - 1);
        return area;
    }
    void expectAllFit() const {
        const QStringList past = framesPastTheWorkArea();
        EXPECT_TRUE(past.isEmpty()) << past.join("; ").toStdString();
    }
    // The lists of the open windows whose shown columns are wider than the list shows them as a
    // long list does, beside its scroll bar: each would scroll sideways (or cut its last columns).
    QStringList listsScrollingSideways() const {
        QApplication::processEvents();
        QStringList out;
        for (QWidget* win : openWindows())
            for (QAbstractItemView* list : win->findChildren<QAbstractItemView*>()) {
                QHeaderView* header = wftColumnsHeader(list);
                if (!header || !list->isVisibleTo(win) || header->count() == 0)
                    continue;
                const Qt::ScrollBarPolicy was = list->verticalScrollBarPolicy();
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                QApplication::processEvents();
                const int columns = header->length(), shown = list->viewport()->width();
                list->setVerticalScrollBarPolicy(was);
                QApplication::processEvents();
                if (columns > shown)
                    out << QStringLiteral("%1/%2: %3 px of columns in %4")
                               .arg(win->objectName(), list->objectName())
                               .arg(columns)
                               .arg(shown);
            }
        return out;
    }
    // The loan master opened by its key (Ctrl+P) with its list of loan types shown by a click on
    // List; nullptr when either does not come.
    QWidget* openLoanMasterList() {
        if (!showActive(w.get()))
            return nullptr;
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        auto* master = openWindow<QWidget>("frmLoanMaster");
        auto* list = master ? master->findChild<QPushButton*>("cmdList") : nullptr;
        if (!list)
            return nullptr;
        QTest::mouseClick(list, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::processEvents();
        auto* pane = master->findChild<QWidget*>("fraList");
        return pane && pane->isVisible() ? master : nullptr;
    }
    void expectNoListScrollsSideways() const {
        const QStringList sideways = listsScrollingSideways();
        EXPECT_TRUE(sideways.isEmpty()) << sideways.join("; ").toStdString();
    }
};

TEST_F(WindowsFitTest, WorkAreaIsBesideTheSideBar) {
    // The home panel's status line shows along the foot of the work area.
    const auto* bar = w->mdiArea->viewport()->findChild<QWidget*>("PicBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const QSize area = workArea().size();
    EXPECT_LT(area.height(), w->mdiArea->viewport()->height());
    EXPECT_LE(area.width(), kScreenWidth - w->PicSideBar->width());
    EXPECT_GT(area.width(), 1000);
    EXPECT_GT(area.height(), 550);
}

// Each item of the menus that opens a window, one at a time: the window opens, and it fits.
TEST_F(WindowsFitTest, EveryMenuWindowFitsTheWorkArea) {
    QStringList failures, notOpened;
    int opened = 0;
    forEachMenuWindow([&](const QString& name) {
        const qsizetype n = openWindows().size();
        opened += int(n);
        if (n == 0)
            notOpened << name;
        for (const QString& f : framesPastTheWorkArea())
            failures << name + ": " + f;
    });
    EXPECT_GT(opened, 20);
    EXPECT_TRUE(notOpened.isEmpty()) << "no window opened: " << notOpened.join(", ").toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The account window fits the work area of a 1366×768 screen without scroll bars, every panel
// whole in what it shows (the additional information with all ten fields inside its frame), and
// opens with the focus in its first box, the account's name, not on a button.
TEST_F(WindowsFitTest, AccountWindowShowsWholeWithoutScrollBarsAndOpensAtTheName) {
    exec(db(), "INSERT INTO Additional (MasterType, NoOfFields) VALUES ('Accounts', 10)");
    ASSERT_TRUE(showActive(w.get()));
    auto* win = showWindow<frmAccounts>(QStringLiteral("frmAccounts"));
    QApplication::processEvents();
    expectAllFit();
    EXPECT_EQ(QApplication::focusWidget(), win->txtAccountName);
    auto* scroller = win->findChild<QScrollArea*>("WindowScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    const QRect shown = scroller->viewport()->rect();
    const auto whole = [](QWidget* c, QWidget* in, const QRect& room) {
        const QRect r(c->mapTo(in, QPoint(0, 0)), c->size());
        return room.contains(r);
    };
    for (QWidget* c : QList<QWidget*>{win->cmdAdd, win->cmdclose, win->imgPhoto, win->txtAuditDt, win->txtMobile,
                                      win->txtChequePrintingName, win->fraOtherInformation, win->fraCreateAccount})
        EXPECT_TRUE(whole(c, scroller->viewport(), shown)) << c->objectName().toStdString();
    win->cmdRef_Click();
    QApplication::processEvents();
    EXPECT_TRUE(whole(win->fraRef, scroller->viewport(), shown));
    EXPECT_TRUE(whole(win->cmdContinue, scroller->viewport(), shown));
    win->fraRef->hide();
    win->cmdAttach->click();
    QApplication::processEvents();
    EXPECT_TRUE(whole(win->fraAttachements, scroller->viewport(), shown));
    win->cmdEdit[6]->click();
    win->fraVoucherAdditional->show();
    QApplication::processEvents();
    EXPECT_TRUE(whole(win->fraVoucherAdditional, win->fraCreateAccount, win->fraCreateAccount->rect()));
    EXPECT_TRUE(whole(win->cboVA[9], scroller->viewport(), shown));
}

// The entry windows that open from other windows: the account, the case and the old case.
TEST_F(WindowsFitTest, EntryWindowsOpenedFromOtherWindowsFit) {
    showWindow<frmAccounts>(QStringLiteral("frmAccounts"));
    expectAllFit();
    closeAll();
    showWindow<frmCase>(QStringLiteral("frmCase"));
    expectAllFit();
    closeAll();
    showWindow<frmOldCase>(QStringLiteral("frmOldCase"));
    expectAllFit();
}

// The day book at 1366x768, from Ctrl+D: a long account name and a long narration leave the Debit
// and Credit columns in view with no scrolling sideways, and a line's own narration stands apart
// from the voucher's long narration.
TEST_F(WindowsFitTest, DayBookKeepsItsAmountsInViewAndTheNarrationsApart) {
    const QString longAccount = QString("Ganesh Traders and Hardware Suppliers of the Old Market Road, Shivaji Nagar");
    exec(db(),
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, UnderGroupID, OpBal, DC, OpBal1) "
         "VALUES (7100, ?, 25, 6, 0, 'D', 0)",
         {longAccount});
    VoucherHead h;
    h.transactionType = "Journal";
    h.vchNo = 1;
    h.entryDate = QDate(2024, 4, 10);
    h.longNarration = QString("Ganesh Traders for the repair of the office roof and the window panes in the back room");
    const qint64 cash = scalar(db(), "SELECT AccountID FROM Account WHERE AccountName = 'Cash'").toLongLong();
    VoucherPosting::save(h, {VoucherLine{7100, longAccount, true, Amount::fromStored(3000), QString("paid")},
                             VoucherLine{cash, "Cash", false, Amount::fromStored(3000), {}}});
    ASSERT_TRUE(showActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    auto* book = openWindow<frmDayBook>("frmDayBook");
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(setPickerDate(book->dtpFromDate, QDate(2024, 4, 10)));
    ASSERT_TRUE(setPickerDate(book->dtpToDate, QDate(2024, 4, 10)));
    book->cmdOK->click();
    QApplication::processEvents();
    ASSERT_EQ(book->Lvw1Rows->rowCount(), 2);
    expectAllFit();
    QHeaderView* header = book->Lvw1->header();
    const int viewport = book->Lvw1->viewport()->width();
    for (int c : {int(DbDebit), int(DbCredit)})
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), viewport) << c;
    EXPECT_EQ(book->Lvw1->horizontalScrollBar()->maximum(), 0);
    QStringList remarks;
    for (int r = 0; r < book->Lvw1Rows->rowCount(); ++r)
        remarks << book->Lvw1Rows->cellText(r, DbRemarks);
    EXPECT_TRUE(remarks.contains("paid, " + *h.longNarration)) << remarks.join(" | ").toStdString();
}

// The message windows, and the address book with each of its pop-up frames inside its list.
TEST_F(WindowsFitTest, MessageWindowsAndAddressBookFramesFit) {
    showWindow<frmSMSLog>(QStringLiteral("frmSMSLog"));
    expectAllFit();
    closeAll();
    showWindow<frmWhatsapp>(QStringLiteral("frmWhatsapp"));
    expectAllFit();
    closeAll();
    showWindow<frmMobileApp>(QStringLiteral("frmMobileApp"));
    expectAllFit();
    closeAll();
    showWindow<frmFeedbackRating>(QStringLiteral("frmFeedbackRating"));
    expectAllFit();
    closeAll();
    showWindow<frmYoutubeVideo>(QStringLiteral("frmYoutubeVideo"));
    expectAllFit();
    closeAll();
    auto* book = showWindow<frmAddressBook>(QStringLiteral("frmAddressBook"));
    expectAllFit();
    for (QPushButton* b : {book->cmdExport, book->cmdImport, book->cmdSMS}) {
        b->click();
        QApplication::processEvents();
        for (QFrame* f : {book->fraExport, book->fraImport, book->fraSMS}) {
            if (!f->isVisible())
                continue;
            const QRect r(f->mapTo(book, QPoint(0, 0)), f->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), book->size()).contains(r))
                << f->objectName().toStdString() << " " << r.width() << "x" << r.height() << " in "
                << book->width() << "x" << book->height();
        }
        b->click();
    }
}


// The reminder list (opened from the reminder window), and the scheduler's grid and date line
// inside the scheduler as it fills the work area.
TEST_F(WindowsFitTest, DiaryWindowsFit) {
    showWindow<frmCalList>(QStringLiteral("frmCalList"));
    expectAllFit();
    closeAll();
    MDIForm1::runOpener(QStringLiteral("mnuSchedular"));
    QApplication::processEvents();
    expectAllFit();
    auto* cal = qobject_cast<frmCalMnth*>(findWindow(QStringLiteral("frmCalMnth")));
    ASSERT_NE(cal, nullptr);
    const QRect inside(QPoint(0, 0), cal->size());
    for (QWidget* part : {static_cast<QWidget*>(cal->picDay[6][5]), static_cast<QWidget*>(cal->lblDate),
                          static_cast<QWidget*>(cal->cboYear), static_cast<QWidget*>(cal->tbsMain)})
        EXPECT_TRUE(inside.contains(QRect(part->mapTo(cal, QPoint(0, 0)), part->size())))
            << part->objectName().toStdString();
}

}  // namespace

namespace {

// The rectangle of child within window.
QRect wftRectIn(const QWidget* child, const QWidget* window) {
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

// The window's controls that lie, in part, outside its content's body, told as a fault; empty
// when none does.
QString wftContentCut(const QString& name, const QWidget* body) {
    QRect used;
    for (const QWidget* c : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(body) && !c->isWindow())
            used |= c->geometry();
    if (body->rect().contains(used))
        return {};
    return QStringLiteral("%1: content %2x%3 cut at %4x%5")
        .arg(name)
        .arg(used.right() + 1)
        .arg(used.bottom() + 1)
        .arg(body->width())
        .arg(body->height());
}

}  // namespace

// The quick entry in the work area with its instalment frame open: the totals line lies below
// the instalment rows, and the frame, the day list and the totals inside the window.
TEST_F(WindowsFitTest, QuickEntrySpreadFrameTotalsStayBelowItsRows) {
    frmQuickPayment* q = ShowQuickEntry(QStringLiteral("Quick Receipt"));
    ASSERT_NE(q, nullptr);
    q->fraRef->show();
    growFrameToFit(q);  // as the window does when it opens the frame
    QVector<TypedRow> eight;
    for (int i = 0; i < 8; ++i)
        eight << TypedRow{{qint64(1), 77.0, double(i + 1)}};
    q->LvRefRows->setRows(std::move(eight));
    QApplication::processEvents();
    expectAllFit();
    const QRect rows = wftRectIn(q->LvRef, q);
    for (QWidget* part : {static_cast<QWidget*>(q->lblRefBillAmt), static_cast<QWidget*>(q->lblRefRectAmt),
                          static_cast<QWidget*>(q->lblRefBalAmt), static_cast<QWidget*>(q->cmdContinue)}) {
        const QRect r = wftRectIn(part, q);
        EXPECT_GE(r.top(), rows.bottom()) << part->objectName().toStdString();
        EXPECT_TRUE(q->rect().contains(r)) << part->objectName().toStdString();
    }
    for (QWidget* part : {static_cast<QWidget*>(q->Lv1), static_cast<QWidget*>(q->txtTotalAmount),
                          static_cast<QWidget*>(q->cmdSave)}) {
        const QRect r = wftRectIn(part, q);
        EXPECT_TRUE(q->rect().contains(r)) << part->objectName().toStdString();
        EXPECT_FALSE(r.intersects(wftRectIn(q->fraRef, q))) << part->objectName().toStdString();
    }
}

// The quick entry's party list opens inside the window: the frame grows, so the day list, the
// totals and the buttons below the list stay within what the frame shows.
TEST_F(WindowsFitTest, QuickEntryFrameGrowsWithThePartyList) {
    frmQuickPayment* q = ShowQuickEntry(QStringLiteral("Quick Receipt"));
    ASSERT_NE(q, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(q->parentWidget());
    ASSERT_NE(frame, nullptr);
    q->txtAccountName->setFocus();
    QTest::keyClicks(q->txtAccountName, QStringLiteral("Interest"));
    QApplication::processEvents();
    ASSERT_TRUE(q->fraAccount->isVisible());
    expectAllFit();
    for (QWidget* part : {static_cast<QWidget*>(q->Lv1), static_cast<QWidget*>(q->txtTotalPaymentAmt),
                          static_cast<QWidget*>(q->cmdDelete)}) {
        const QRect r(part->mapTo(frame, QPoint(0, 0)), part->size());
        EXPECT_TRUE(frame->rect().contains(r)) << part->objectName().toStdString();
    }
}

namespace {

// The draw receipt with its agent, cheque details, member search and spread all shown.
TEST_F(WindowsFitTest, DrawReceiptWithEveryFrameShownFits) {
    auto* d = showWindow<frmDrawReceipt>(QStringLiteral("frmDrawReceipt"));
    for (QWidget* f : {static_cast<QWidget*>(d->fraBroker), static_cast<QWidget*>(d->fraCheque),
                       static_cast<QWidget*>(d->fraAccount), static_cast<QWidget*>(d->fraRef),
                       static_cast<QWidget*>(d->fraPrint)})
        f->show();
    growFrameToFit(d);
    expectAllFit();
    const QRect inside(QPoint(0, 0), d->size());
    for (QWidget* c : {static_cast<QWidget*>(d->cmdSave), static_cast<QWidget*>(d->cmdContinue),
                       static_cast<QWidget*>(d->txtTotalAmount), static_cast<QWidget*>(d->cboBankName),
                       static_cast<QWidget*>(d->cmdDelete), static_cast<QWidget*>(d->cmdPrint),
                       static_cast<QWidget*>(d->cmdLast), static_cast<QWidget*>(d->cmdPreview),
                       static_cast<QWidget*>(d->cmdPrint1), static_cast<QWidget*>(d->cmdEdit[1])})
        EXPECT_TRUE(inside.contains(wftRectIn(c, d))) << c->objectName().toStdString();
}

}  // namespace

// The bank entry with every field of a draft and the print panel shown: the window stays in the
// work area and its list, buttons and panel inside what its frame shows.
TEST_F(WindowsFitTest, BankEntryWithAllFieldsAndThePrintPanelFits) {
    frmBankEntry* b = ShowBankEntry();
    ASSERT_NE(b, nullptr);
    b->cboEntryType->setCurrentIndex(b->cboEntryType->findText(QStringLiteral("Draft Issued")));
    ASSERT_TRUE(b->fraCheque->isVisibleTo(b));
    ASSERT_TRUE(b->fraExpenses->isVisibleTo(b));
    b->cmdPrint_Click();
    ASSERT_TRUE(b->fraPrint->isVisibleTo(b));
    QApplication::processEvents();
    expectAllFit();
    auto* frame = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    ASSERT_NE(frame, nullptr);
    for (QWidget* part : {static_cast<QWidget*>(b->Lv1), static_cast<QWidget*>(b->cmdSave),
                          static_cast<QWidget*>(b->cmdClose), static_cast<QWidget*>(b->cmdPreview),
                          static_cast<QWidget*>(b->cboShortNarration), static_cast<QWidget*>(b->txtChequeDt)}) {
        const QRect r(part->mapTo(frame, QPoint(0, 0)), part->size());
        EXPECT_TRUE(frame->rect().contains(r)) << part->objectName().toStdString();
    }
}

// The loan entry with its party list and its print panel open: the day list, the totals and the
// buttons stay within what the frame shows.
TEST_F(WindowsFitTest, LoanEntryFitsWithItsPartyListAndPrintPanel) {
    MDIForm1::runOpener(QStringLiteral("mnuLoanEntry"));
    auto* e = openWindow<frmLoanEntry>(QStringLiteral("frmLoanEntry"));
    ASSERT_NE(e, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(e->parentWidget());
    ASSERT_NE(frame, nullptr);
    e->txtAccountName->setFocus();
    e->cmdPrint->click();
    QApplication::processEvents();
    ASSERT_TRUE(e->fraAccount->isVisible());
    ASSERT_TRUE(e->fraPrint->isVisible());
    expectAllFit();
    for (QWidget* part : {static_cast<QWidget*>(e->Lv1), static_cast<QWidget*>(e->txtTotalAmount),
                          static_cast<QWidget*>(e->cmdSave), static_cast<QWidget*>(e->LvAccount),
                          static_cast<QWidget*>(e->cmdPreview)}) {
        const QRect r(part->mapTo(frame, QPoint(0, 0)), part->size());
        EXPECT_TRUE(frame->rect().contains(r)) << part->objectName().toStdString();
    }
}

namespace {

// The interest windows no menu opens, and the fixed plan window with its profit panel shown.
TEST_F(WindowsFitTest, InterestAndPlanWindowsFit) {
    showWindow<frmSimpleInterestClassic>(QStringLiteral("frmSimpleInterestClassic"));
    expectAllFit();
    closeAll();
    showWindow<frmIntrestCalculationOnBalance>(QStringLiteral("frmIntrestCalculationOnBalance"));
    expectAllFit();
    closeAll();
    showWindow<frmIntrestCalculation>(QStringLiteral("frmIntrestCalculation"));
    expectAllFit();
    closeAll();
    auto* p = showWindow<frmFixedPlan>(QStringLiteral("frmFixedPlan"));
    p->cmdProfit_Click();
    QApplication::processEvents();
    expectAllFit();
    const QRect inside(QPoint(0, 0), p->size());
    for (QWidget* c : {static_cast<QWidget*>(p->txtMonth[11]), static_cast<QWidget*>(p->cmdSave),
                       static_cast<QWidget*>(p->txtTotalAmount), static_cast<QWidget*>(p->cmdDelete)})
        EXPECT_TRUE(inside.contains(wftRectIn(c, p))) << c->objectName().toStdString();
}

// The loan ledger (from its menu item) and the per-loan ledger (which nothing opens): both halves
// of the list and the six total boxes are seen whole.
TEST_F(WindowsFitTest, LoanLedgersShowBothHalvesWhole) {
    MDIForm1::runOpener(QStringLiteral("mnuLoanLedger"));
    auto* party = openWindow<frmLoanLedger>(QStringLiteral("frmLoanLedger"));
    ASSERT_NE(party, nullptr);
    auto* one = showWindow<frmLoanLedger11>(QStringLiteral("frmLoanLedger11"));
    QApplication::processEvents();
    expectAllFit();
    for (QWidget* window : {static_cast<QWidget*>(party), static_cast<QWidget*>(one)}) {
        auto* list = window->findChild<QTreeView*>(window == party ? "Lv1" : "lv1");
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << window->objectName().toStdString();
        const QRect inside(QPoint(0, 0), window->size());
        for (const char* name : {"txtTotalDr1", "txtTotalCr1", "txtBalance1", "txtTotalDr", "txtTotalCr", "txtBalance",
                                 "cboAccountName", "cmdOK", "cmdPrint"}) {
            auto* c = window->findChild<QWidget*>(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_TRUE(inside.contains(wftRectIn(c, window))) << window->objectName().toStdString() << " " << name;
        }
    }
}

}  // namespace

namespace {

// The maintenance windows that no "mnu" item opens: the closing backup, the backup e-mail, the
// manual backup and the year change.
// The outstanding analysis (Ctrl+Y) shows all it holds without scroll bars, its total whole; SMS
// opens its pop-up without moving the window's content, so that a tick placed where a list's box
// is shown lands on that box.
TEST_F(WindowsFitTest, OutstandingAnalysisFitsAndStaysStillUnderItsSmsPopUp) {
    for (int i = 0; i < 3; ++i) {
        const qint64 id = 9101 + i;
        const QString name = QStringLiteral("Debtor %1").arg(i + 1);
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", 16},
                                    {"AccountsGroupName", "Sundry Debtors"}, {"Mobile", "980000000" + QString::number(i)},
                                    {"City", "Pune"}, {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}});
        insertRow(db(), "Voucher", {{"VoucherID", 9201 + i}, {"TransactionType", "New Case"}, {"PartyID", id},
                                    {"EntryDate", "2024-05-01"}});
        insertRow(db(), "Ledger", {{"VoucherID", 9201 + i}, {"TranType", "New Case"}, {"EntryDate", "2024-05-01"},
                                   {"AccountID", id}, {"AccountName", name}, {"Amount", 1000 + i}, {"DC", "D"},
                                   {"Amount1", 1000 + i}, {"ON5", 0}});
    }
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    auto* win = openWindow<frmOutstanding>("frmOutstanding");
    ASSERT_NE(win, nullptr);
    expectAllFit();
    auto* scroller = win->findChild<QScrollArea*>("WindowScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    // The total box lies whole in what the window shows.
    const QRect shown = scroller->viewport()->rect();
    const QRect total(win->txtBalance->mapTo(scroller->viewport(), QPoint(0, 0)), win->txtBalance->size());
    EXPECT_TRUE(shown.contains(total)) << total.y() << "+" << total.height() << " in " << shown.height();

    QTest::mouseClick(win->cmdOK, Qt::LeftButton);
    QApplication::processEvents();
    QTreeView* list = win->GridReceivableAlphabetical;
    ASSERT_EQ(list->model()->rowCount(), 3);
    // Where the first row's tick box is on the screen, before SMS.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QPoint tick = list->viewport()->mapToGlobal(QPoint(first.left() + 8, first.center().y()));
    const QPoint listAt = list->mapToGlobal(QPoint(0, 0));
    QTest::mouseClick(win->cmdSMS, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(win->fraSMS->isVisible());
    for (QScrollBar* bar : {scroller->horizontalScrollBar(), scroller->verticalScrollBar()}) {
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_EQ(list->mapToGlobal(QPoint(0, 0)), listAt);
    // The tick clicked where it was shown lands on its row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->viewport()->mapFromGlobal(tick));
    QApplication::processEvents();
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

TEST_F(WindowsFitTest, BackupAndYearChangeWindowsFit) {
    showWindow<frmAutoBackup>(QStringLiteral("frmAutoBackup"));
    expectAllFit();
    closeAll();
    showWindow<frmBackupEmail>(QStringLiteral("frmBackupEmail"));
    expectAllFit();
    closeAll();
    MDIForm1::runOpener(QStringLiteral("backup"));
    expectAllFit();
    closeAll();
    ShowChangeFinancialYear(QStringLiteral("Test Finance"), login().CompanyFolder);
    expectAllFit();
    closeAll();
}

}  // namespace

// Every list of the quick entry at 1366x768 shows its columns whole, a long list's scroll bar
// beside them: the day list under a cash mode and under a bank mode (chosen by Enter or picked
// with the mouse), holding long names, banks and remarks, the party list and the instalments; and
// the loan master's list of loan types.
TEST_F(WindowsFitTest, QuickEntryAndLoanMasterListsShowTheirColumnsWhole) {
    insertRow(db(), "Account", {{"AccountID", 9301}, {"AccountName", "State Bank"}, {"AccountsGroupID", 12},
                                {"AccountsGroupName", "Bank Accounts"}, {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}});
    frmQuickPayment* q = ShowQuickEntry(QStringLiteral("Quick Receipt"));
    ASSERT_NE(q, nullptr);
    expectNoListScrollsSideways();
    const QString longText = QStringLiteral("Ganesh Traders and Hardware Suppliers of the Old Market Road");
    for (const char* mode : {"State Bank", "Cash"})
        for (int i = 0; i < 3; ++i)
            insertRow(db(), "Voucher",
                      {{"TransactionType", "Quick Receipt"}, {"EntryDate", isoDate(q->dtpDate->date())},
                       {"AccountName", mode}, {"VchNo", i + 1}, {"PurchaseBillNo", QString::number(i + 1)},
                       {"TagNo", "A-1024"}, {"PartyName", longText}, {"ChequeNo", "00451278"},
                       {"ChequeDate", "20-12-2024"}, {"BankName", longText}, {"LongNarration", longText},
                       {"TotalAmount", 9999999.99}, {"BillSundryAmount", 99999.0}, {"BasicAmount", 10099998.99}});
    for (const char* mode : {"State Bank", "Cash"}) {
        SCOPED_TRACE(mode);
        q->cboAccountName1->setFocus();
        q->cboAccountName1->setCurrentIndex(q->cboAccountName1->findText(QString::fromLatin1(mode)));
        QApplication::processEvents();
        EXPECT_EQ(q->Lv1->isColumnHidden(QuickDayChequeNo), QString(mode) == "Cash");
        EXPECT_EQ(q->Lv1Rows->rowCount(), 3);
        expectNoListScrollsSideways();
        QTest::keyClick(q->cboAccountName1, Qt::Key_Return);
        expectNoListScrollsSideways();
    }
    q->txtAccountName->setFocus();
    QTest::keyClicks(q->txtAccountName, QStringLiteral("Interest"));
    QApplication::processEvents();
    ASSERT_TRUE(q->fraAccount->isVisible());
    expectNoListScrollsSideways();
    q->fraAccount->hide();
    q->fraRef->show();
    growFrameToFit(q);
    expectNoListScrollsSideways();
    closeAll();

    insertRow(db(), "LoanMaster", {{"LoanMasterID", 77}, {"LoanMasterName", "Monthly Gold Loan Scheme"},
                                   {"AccountName", "Bank Charges"}, {"NoOfFields", 0}});
    QWidget* master = openLoanMasterList();
    ASSERT_NE(master, nullptr);
    expectNoListScrollsSideways();
    // A long name takes the room the list has beside the other columns (the name column wider
    // than its set width), though the list was read while its pane was hidden and narrow.
    auto* types = master->findChild<QTreeView*>("Lv1");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->model()->index(0, 1).data().toString(), "Monthly Gold Loan Scheme");
    EXPECT_GT(types->columnWidth(1), pxFromTwips(1800));
}

// The bank entry's day list, laid out for each kind of entry, shows its columns whole beside the
// scroll bar of a long day.
TEST_F(WindowsFitTest, BankEntryDayListShowsItsColumnsWholeForEveryKind) {
    frmBankEntry* b = ShowBankEntry();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < b->cboEntryType->count(); ++i) {
        SCOPED_TRACE(b->cboEntryType->itemText(i).toStdString());
        b->cboEntryType->setCurrentIndex(i);
        expectNoListScrollsSideways();
    }
}

// ---- the sweep: every window at the restored and at the maximized size ----

namespace {

// The main window as it opens where nothing maximizes it, and maximized on a 1366×768 screen.
struct SweepScreen {
    const char* name;
    int width, height;
};
constexpr SweepScreen kRestored{"restored", 1024, 700};
constexpr SweepScreen kMaximized{"maximized", 1366, 768 - 30};
void PrintTo(const SweepScreen& screen, std::ostream* os) { *os << screen.name; }
// The windows are opened in this many groups, so that ctest's shards share them.
constexpr int kSweepGroups = 4;

// The width of the part of w that its parents up to `top` leave uncut.
int sweepUncutWidth(const QWidget* w, const QWidget* top) {
    QRect r = w->rect();
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && child != top; child = p, p = p->parentWidget()) {
        r = r.translated(child->pos()).intersected(p->rect());
        if (p == top)
            break;
    }
    return std::max(0, r.width());
}

// The width in which a box shows its text, as its style draws it.
int sweepTextRoom(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->rect();
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        r = r.marginsRemoved(edit->textMargins());
        return r.width() - 2 * 2;  // a line edit keeps two pixels on either side of its text
    }
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // an editable combo's field keeps two pixels on either side of its text, a label one
        return r.width() - (combo->isEditable() ? 2 * 2 : 2 * 1);
    }
    if (auto* picker = qobject_cast<QDateTimeEdit*>(box)) {
        const auto* field = picker->findChild<QLineEdit*>();
        return field ? field->width() - 2 * 2 : 0;
    }
    return 0;
}

bool sweepIsPartOfAnotherControl(const QWidget* box) {
    for (const QWidget* p = box->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if ((p == box->parentWidget() && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

class WindowsSweepTest : public WindowsFitTest, public ::testing::WithParamInterface<std::tuple<SweepScreen, int>> {
protected:
    void SetUp() override {
        WindowsFitTest::SetUp();
        const SweepScreen screen = std::get<0>(GetParam());
        w->setGeometry(0, kTitleBar, screen.width, screen.height);
        QApplication::processEvents();
    }
    using Opener = std::pair<QString, std::function<void()>>;
    // Everything that opens a window: the menus' items, the side bar's own links, F3 in a party
    // box, and the windows other windows open with a button.
    QVector<Opener> openers() {
        QVector<Opener> out;
        for (QAction* a : w->findChildren<QAction*>()) {
            const QString name = a->objectName();
            if (name.isEmpty() || !MDIForm1::isWired(name) || name == "mnuSelectCompany" ||
                name == "mnuCreateCompany" || name == "mnuDeleteCompany" || name == "mnuCloseCompany")
                continue;
            out.append({name, [name] { MDIForm1::runOpener(name); }});
        }
        for (int i = 0; i < 24; ++i) {
            const QString link = QStringLiteral("lblShortcut_%1").arg(i);
            if (MDIForm1::isWired(link))
                out.append({link, [link] { MDIForm1::runOpener(link); }});
        }
        out.append({"F3 in the bank entry's party box", [] {
                        frmBankEntry* b = ShowBankEntry();
                        b->cboAccountName->setFocus();
                        QTest::keyClick(b->cboAccountName, Qt::Key_F3);
                    }});
        out.append({"New in the case book", [] {
                        MDIForm1::runOpener(QStringLiteral("mnuNewCase"));
                        if (auto* book = openWindow<frmCaseRegister>(QStringLiteral("frmCaseRegister")))
                            book->cmdNew->click();
                    }});
        const auto window = [&out](const char* name, std::function<void()> open) { out.append({name, std::move(open)}); };
        window("frmAccounts", [] { showWindow<frmAccounts>(QStringLiteral("frmAccounts")); });
        window("frmOldCase", [] { showWindow<frmOldCase>(QStringLiteral("frmOldCase")); });
        window("frmLoanLedger11", [] { showWindow<frmLoanLedger11>(QStringLiteral("frmLoanLedger11")); });
        window("frmSimpleInterestClassic", [] { showWindow<frmSimpleInterestClassic>(QStringLiteral("frmSimpleInterestClassic")); });
        window("frmIntrestCalculationOnBalance",
               [] { showWindow<frmIntrestCalculationOnBalance>(QStringLiteral("frmIntrestCalculationOnBalance")); });
        window("frmIntrestCalculation", [] { showWindow<frmIntrestCalculation>(QStringLiteral("frmIntrestCalculation")); });
        window("frmCalList", [] { showWindow<frmCalList>(QStringLiteral("frmCalList")); });
        window("frmAutoBackup", [] { showWindow<frmAutoBackup>(QStringLiteral("frmAutoBackup")); });
        window("frmBackupEmail", [] { showWindow<frmBackupEmail>(QStringLiteral("frmBackupEmail")); });
        window("frmSMSLog", [] { showWindow<frmSMSLog>(QStringLiteral("frmSMSLog")); });
        window("frmWhatsapp", [] { showWindow<frmWhatsapp>(QStringLiteral("frmWhatsapp")); });
        window("frmMobileApp", [] { showWindow<frmMobileApp>(QStringLiteral("frmMobileApp")); });
        window("frmFeedbackRating", [] { showWindow<frmFeedbackRating>(QStringLiteral("frmFeedbackRating")); });
        window("frmYoutubeVideo", [] { showWindow<frmYoutubeVideo>(QStringLiteral("frmYoutubeVideo")); });
        window("frmAccountsGroupDetails", [] { showWindow<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails")); });
        window("frmCaseLedger", [] { ShowCaseLedger(); });
        window("frmPrintBill", [] { showWindow<frmPrintBill>(QStringLiteral("frmPrintBill")); });
        window("frmChangeFinancialYear",
               [this] { ShowChangeFinancialYear(QStringLiteral("Test Finance"), login().CompanyFolder); });
        return out;
    }

    // What is wrong with the open windows: frames past the work area, content cut, boxes too
    // narrow for their longest values, lists whose last column cannot be reached; on the 1366x768
    // screen, lists that scroll sideways at all.
    QStringList faults() {
        QStringList out = framesPastTheWorkArea();
        if (std::get<0>(GetParam()).width == kScreenWidth)
            out << listsScrollingSideways();
        for (QWidget* win : openWindows()) {
            const QString name = win->objectName();
            QWidget* body = windowBody(win);
            if (QWidget* frame = win->parentWidget(); frame && !frame->rect().contains(win->geometry()))
                out << QStringLiteral("%1: %2x%3 in a frame that shows %4x%5")
                           .arg(name)
                           .arg(win->width())
                           .arg(win->height())
                           .arg(frame->width())
                           .arg(frame->height());
            if (QLayout* l = body->layout()) {
                l->activate();
                const QSize least = body->minimumSizeHint().expandedTo(body->minimumSize());
                if (body->width() < least.width() || body->height() < least.height())
                    out << QStringLiteral("%1: content squeezed to %2x%3, needs %4x%5")
                               .arg(name)
                               .arg(body->width())
                               .arg(body->height())
                               .arg(least.width())
                               .arg(least.height());
            } else if (const QString cut = wftContentCut(name, body); !cut.isEmpty()) {
                out << cut;
            }
            for (QWidget* box : win->findChildren<QWidget*>()) {
                if (!(qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) || qobject_cast<QDateTimeEdit*>(box)) ||
                    !box->isVisibleTo(win) || sweepIsPartOfAnotherControl(box))
                    continue;
                QString text = longestBoxValue(box);
                if (auto* edit = qobject_cast<QLineEdit*>(box)) {
                    const QSignalBlocker quiet(edit);
                    edit->setText(text);
                    text = edit->text();
                } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
                    const QSignalBlocker quiet(combo);
                    if (combo->isEditable())
                        combo->setEditText(text);
                    else
                        combo->setCurrentIndex(combo->findText(text));
                }
                const int need = box->fontMetrics().horizontalAdvance(text);
                const int room = sweepTextRoom(box) - (box->width() - sweepUncutWidth(box, body));
                if (need > room)
                    out << QStringLiteral("%1/%2: \"%3\" needs %4 px, shows %5").arg(name, box->objectName(), text).arg(need).arg(room);
            }
            for (QAbstractItemView* list : win->findChildren<QAbstractItemView*>()) {
                QHeaderView* header = wftColumnsHeader(list);
                if (!header || !list->isVisibleTo(win) || header->count() == 0)
                    continue;
                // what lies past the part of the list its window shows
                const int shown = list->viewport()->width() - (list->width() - sweepUncutWidth(list, body));
                const int past = header->length() - shown;
                const int reach = list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                                      ? 0
                                      : list->horizontalScrollBar()->maximum();
                if (past > reach)
                    out << QStringLiteral("%1/%2: last column %3 px past the view, reached %4")
                               .arg(name, list->objectName())
                               .arg(past)
                               .arg(reach);
            }
        }
        return out;
    }
};

// Each window opened at the main window's restored and maximized sizes: it fits the work area or
// scrolls, its content whole; every box shows its longest value; every list's columns can be reached.
TEST_P(WindowsSweepTest, EveryWindowShowsWhatItHolds) {
    const int group = std::get<1>(GetParam());
    QStringList failures, notOpened;
    const QVector<Opener> all = openers();
    for (int i = group; i < all.size(); i += kSweepGroups) {
        all[i].second();
        QApplication::processEvents();
        if (openWindows().isEmpty())
            notOpened << all[i].first;
        for (const QString& f : faults())
            failures << all[i].first + " - " + f;
        closeAll();
    }
    EXPECT_TRUE(notOpened.isEmpty()) << "no window opened: " << notOpened.join(", ").toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsSweepTest,
                         ::testing::Combine(::testing::Values(kRestored, kMaximized), ::testing::Range(0, kSweepGroups)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace

namespace {

// Accounts of 120-character names in every kind of group a window lists accounts of.
class WindowsLongNamesTest : public WindowsSweepTest {
protected:
    void SetUp() override {
        WindowsSweepTest::SetUp();
        qint64 id = 7000;
        for (AccountGroup g : {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::SundryDebtors,
                               AccountGroup::SundryCreditors, AccountGroup::IndirectExpenses,
                               AccountGroup::IndirectIncomes, AccountGroup::SalesAccounts, AccountGroup::DirectExpenses,
                               AccountGroup::CardAccounts, AccountGroup::EWallets, AccountGroup::Broker,
                               AccountGroup::Customers}) {
            exec(db(),
                 "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, UnderGroupID, OpBal, DC, OpBal1) "
                 "VALUES (?, ?, ?, 6, 0, 'D', 0)",
                 {id++, longName(g), groupId(g)});
        }
    }
    // The account of the group: its number, then wide letters up to 120 characters.
    static QString longName(AccountGroup g) {
        const QString number = QString::number(groupId(g)) + QLatin1Char(' ');
        return number + QString(120 - number.size(), QLatin1Char('W'));
    }
    // The windows open whose content is wider than the window shows: they would scroll sideways.
    QStringList windowsWiderThanShown() {
        QApplication::processEvents();
        QStringList out;
        for (QWidget* win : openWindows()) {
            auto* scroller = win->findChild<QScrollArea*>("WindowScroller");
            QWidget* body = windowBody(win);
            if (!scroller || !body->layout())
                continue;
            const int least = body->minimumSizeHint().expandedTo(body->minimumSize()).width();
            if (least > scroller->viewport()->width())
                out << QStringLiteral("%1 needs %2 px, shows %3").arg(win->objectName()).arg(least).arg(scroller->viewport()->width());
        }
        return out;
    }
};

// Every window, at the main window maximised on a 1366x768 screen, holds accounts of 120-character
// names: a box sized to its longest name stops at what the window can hold and shows the rest on
// hover and in its list, so that nothing of the window lies past its right edge.
TEST_P(WindowsLongNamesTest, EveryWindowHoldsLongAccountNamesWithinItsWidth) {
    QStringList failures;
    for (const auto& [what, open] : openers()) {
        open();
        for (const QString& f : windowsWiderThanShown() + framesPastTheWorkArea())
            failures << what + " - " + f;
        closeAll();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The log book of an account of a 120-character name: its dates, OK, Print and totals within what
// the window shows, as opened and with the window maximised; the box shows the whole name on hover
// and its list wider than the box.
TEST_P(WindowsLongNamesTest, LogBookOfALongNameKeepsItsDatesButtonsAndTotalsInView) {
    MDIForm1::runOpener("mnuLogBook");
    auto* book = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(book, nullptr);
    const QString name = longName(AccountGroup::Customers);
    book->cboAccountName->setCurrentIndex(book->cboAccountName->findText(name));
    ASSERT_EQ(book->cboAccountName->currentText(), name);
    book->cmdOK->click();
    auto* scroller = book->findChild<QScrollArea*>("WindowScroller");
    ASSERT_NE(scroller, nullptr);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "as opened");
        if (maximised)
            book->parentWidget()->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(windowsWiderThanShown().isEmpty()) << windowsWiderThanShown().join(", ").toStdString();
        const QRect shown = scroller->viewport()->rect();
        for (QWidget* c : QList<QWidget*>{book->txtFromDate, book->txtToDate, book->cmdOK, book->cmdPrint,
                                          book->txtOpBal, book->txtTotalDr, book->txtTotalCr, book->txtBalance}) {
            const QRect at(c->mapTo(scroller->viewport(), QPoint(0, 0)), c->size());
            EXPECT_TRUE(at.left() >= 0 && at.right() <= shown.right()) << c->objectName().toStdString();
        }
    }
    EXPECT_TRUE(isCappedBox(book->cboAccountName));
    // the list as wide as the name, within the window's room (this name is wider than the screen)
    EXPECT_GT(book->cboAccountName->view()->minimumWidth(), book->cboAccountName->width());
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), book->cboAccountName->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(book->cboAccountName, &hover);
    EXPECT_EQ(QToolTip::text(), name);
}

// A list filled after its window opened (the journal's accounts, filled when the side is
// confirmed) opens as wide as its longest name within the window, and the name chosen shows whole
// on hover.
TEST_P(WindowsLongNamesTest, AListFilledLaterOpensAsWideAsItsLongestName) {
    ASSERT_TRUE(showActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F7);
    auto* journal = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(journal, nullptr);
    QApplication::processEvents();
    journal->cboDC->setFocus();
    QTest::keyClick(journal->cboDC, Qt::Key_Return);
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    const QString name = longName(AccountGroup::Customers);
    ASSERT_GE(journal->cboAccountName->findText(name), 0);
    const int room = journal->width();
    EXPECT_GT(journal->cboAccountName->view()->minimumWidth(), journal->cboAccountName->width());
    EXPECT_LE(journal->cboAccountName->view()->minimumWidth(), room);
    journal->cboAccountName->setEditText(name);
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), journal->cboAccountName->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(journal->cboAccountName, &hover);
    EXPECT_EQ(QToolTip::text(), name);
}

INSTANTIATE_TEST_SUITE_P(Maximized, WindowsLongNamesTest, ::testing::Values(std::make_tuple(kMaximized, 0)),
                         [](const auto&) { return std::string("maximized"); });

}  // namespace

namespace {

// Every window at a 1366x768 screen, as it opens: its whole form stands in the work area with
// nothing outside it and no scrolling needed (no scroll bar for the form), and a window showing a
// list opens as tall as the work area, the list taking the room the form leaves (the cash book
// shows as many rows as the screen holds, not a dozen).
class WindowsWholeFormTest : public WindowsSweepTest {
protected:
    QStringList formFaults() {
        QApplication::processEvents();
        QStringList out = framesPastTheWorkArea();
        const QRect area = workArea();
        for (QWidget* win : openWindows()) {
            const QString name = win->objectName();
            QWidget* frame = win->parentWidget();
            auto* scroller = win->findChild<QScrollArea*>("WindowScroller");
            if (!scroller) {
                out << name + ": not hosted";
                continue;
            }
            QWidget* body = windowBody(win);
            const QSize least = (body->layout() ? body->minimumSizeHint() : QSize()).expandedTo(body->minimumSize());
            const QSize shown = scroller->viewport()->size();
            if (least.width() > shown.width() || least.height() > shown.height() ||
                scroller->horizontalScrollBar()->maximum() > 0 || scroller->verticalScrollBar()->maximum() > 0)
                out << QStringLiteral("%1: the form needs %2x%3, the window shows %4x%5")
                           .arg(name)
                           .arg(least.width())
                           .arg(least.height())
                           .arg(shown.width())
                           .arg(shown.height());
            if (const QString cut = wftContentCut(name, body); !cut.isEmpty())
                out << cut;
            bool showsList = false;
            for (QAbstractItemView* list : win->findChildren<QAbstractItemView*>())
                showsList = showsList || list->isVisibleTo(win);
            if (showsList && frame && frame->geometry().bottom() < area.bottom())
                out << QStringLiteral("%1: shows a list but stops %2 px above the foot of the work area")
                           .arg(name)
                           .arg(area.bottom() - frame->geometry().bottom());
        }
        return out;
    }
};

TEST_P(WindowsWholeFormTest, EveryWindowShowsItsWholeFormWithItsListsTakingTheRoomLeft) {
    const int group = std::get<1>(GetParam());
    QStringList failures;
    const QVector<Opener> all = openers();
    for (int i = group; i < all.size(); i += kSweepGroups) {
        all[i].second();
        for (const QString& f : formFaults())
            failures << all[i].first + " - " + f;
        closeAll();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screen1366x768, WindowsWholeFormTest,
                         ::testing::Combine(::testing::Values(kMaximized), ::testing::Range(0, kSweepGroups)),
                         [](const auto& info) { return "group_" + std::to_string(std::get<1>(info.param)); });

}  // namespace

// The loan master's list of loan types, shown by List beside the type's details: the window grows
// to hold it, the list and its pane whole in what the window shows, nothing to scroll.
TEST_F(WindowsFitTest, LoanMasterGrowsToShowItsListPane) {
    QWidget* master = openLoanMasterList();
    ASSERT_NE(master, nullptr);
    expectAllFit();
    auto* scroller = master->findChild<QScrollArea*>("WindowScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
    const QRect shown = scroller->viewport()->rect();
    for (const char* name : {"fraList", "Lv1", "cmdClose", "fraSaleTypeInformation"}) {
        auto* part = master->findChild<QWidget*>(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_TRUE(shown.contains(QRect(part->mapTo(scroller->viewport(), QPoint(0, 0)), part->size()))) << name;
    }
}
