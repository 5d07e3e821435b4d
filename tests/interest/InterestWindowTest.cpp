// The interest windows driven as a user drives them: the calculation, ticks and totals, the
// journal hand-over, the print, the classic window's book toggle, the running balance and the
// cumulative form.
#include "app/DataEvents.h"
#include "app/TypedDate.h"
#include "entries/frmPayment.h"
#include "app/TypedListModel.h"
#include "plans/PlanInterestFixture.h"
#include "interest/frmIntrestCalculation.h"
#include "interest/frmIntrestCalculationOnBalance.h"
#include "interest/frmSimpleInterest.h"
#include "interest/frmSimpleInterestClassic.h"
#include "loans/frmLoanEntry.h"
#include "books/frmLogBook.h"
#include "app/WindowHost.h"
#include "app/EntryGuard.h"
#include "platform/Format.h"
#include "support/KeyPress.h"

#include <QHeaderView>
#include <QStyle>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

namespace hv::test {
namespace {

class InterestWindowTest : public PlanInterestTest {
protected:
    void SetUp() override {
        PlanInterestTest::SetUp();
        // D'Souza: 1000 Dr. brought in; a debit of 3000 on 01-05, a credit of 600 on 05-06.
        opening(kPiQuote, 1000, "D");
        voucher(1, "Journal", QDate(2024, 5, 1));
        voucher(2, "Receipt", QDate(2024, 6, 5));
        ledger(1, "Journal", QDate(2024, 5, 1), kPiQuote, "D'Souza", 3000, "D", "Cash");
        ledger(1, "Journal", QDate(2024, 5, 1), 1, "Cash", 3000, "C", "D'Souza");
        ledger(2, "Receipt", QDate(2024, 6, 5), kPiQuote, "D'Souza", 600, "C", "Cash");
        ledger(2, "Receipt", QDate(2024, 6, 5), 1, "Cash", 600, "D", "D'Souza");
    }
    void TearDown() override {
        if (auto* p = openWindow<frmPayment>("frmPayment"))
            delete p;
        PlanInterestTest::TearDown();
    }
    // The account, rates 2 % Dr. and 1 % Cr. and the period 01-05-2024 .. 15-06-2024.
    static void fill(SimpleInterestWindow& w) {
        w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("D'Souza"));
        w.txtInterestRate->setText("2");
        w.txtInterestRate1->setText("1");
        setPickerDate(w.dtpFromDate, QDate(2024, 5, 1));
        setPickerDate(w.dtpToDate, QDate(2024, 6, 15));
    }
    static QStringList viewRow(const QTreeView* list, int r) {
        QStringList out;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            out << list->model()->index(r, c).data().toString();
        return out;
    }
    static QStringList boxes(const SimpleInterestWindow& w) {
        return {w.txtTotalDr->text(), w.txtTotalCr->text(),     w.txtIntDr->text(),  w.txtIntCr->text(),
                w.txtNetInterest->text(), w.txtLedgerBal->text(), w.txtNetBal->text()};
    }
};

TEST_F(InterestWindowTest, OpensOnTheYearAndTheLatestVoucher) {
    frmSimpleInterest w;
    EXPECT_EQ(w.txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(w.txtToDate->text(), "05-06-2024");
    EXPECT_EQ(w.cboYearDays->currentText(), "365");
    EXPECT_TRUE(w.chkLastDate->isChecked());
    EXPECT_TRUE(w.chkSelectAll->isChecked());
    frmSimpleInterestClassic c;
    EXPECT_EQ(c.txtFromDate->text(), "05-06-2024");
    EXPECT_EQ(c.txtToDate->text(), "05-06-2024");
    EXPECT_EQ(c.Lv1->model()->headerData(1, Qt::Horizontal).toString(), "Int. Date");
}

TEST_F(InterestWindowTest, CalculatesTicksAndTotals) {
    frmSimpleInterest w;
    fill(w);
    w.cmdOK->click();
    ASSERT_EQ(w.Lv1->model()->rowCount(), 3);
    EXPECT_EQ(viewRow(w.Lv1, 0), QStringList({"01-05-2024", "", "", "Opening Balance", "1000.00", "", "45", "30.00", "", "", ""}));
    EXPECT_EQ(viewRow(w.Lv1, 1),
              QStringList({"01-05-2024", "Jrnl", "1", "Cash", "3000.00", "", "45", "90.00", "", "4000.00 Dr.", "4090.00 Dr."}));
    EXPECT_EQ(viewRow(w.Lv1, 2),
              QStringList({"05-06-2024", "Rect", "2", "Cash", "", "600.00", "10", "", "2.00", "3400.00 Dr.", "3402.00 Dr."}));
    EXPECT_EQ(boxes(w), QStringList({"4000.00", "600.00", "120.00", "2.00", "118.00 Dr.", "3400.00 Dr.", "3518.00 Dr."}));
    // The first column shows its tick box and the whole date.
    const int tickBox = w.Lv1->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    EXPECT_GE(w.Lv1->columnWidth(0), w.Lv1->fontMetrics().horizontalAdvance("01-05-2024") + tickBox + 8);

    // Clearing a tick takes the row out of every box.
    w.Lv1->model()->setData(w.Lv1->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(boxes(w), QStringList({"3000.00", "600.00", "90.00", "2.00", "88.00 Dr.", "2400.00 Dr.", "2488.00 Dr."}));
    // Select All cleared: no row counts, and the totals follow.
    w.chkSelectAll->click();
    EXPECT_EQ(boxes(w), QStringList({"0", "0", "0", "0", "0.00 Cr.", "0.00 Cr.", "0.00 Cr."}));
    w.chkSelectAll->click();
    EXPECT_EQ(w.txtNetInterest->text(), "118.00 Dr.");

    // A rate that is no number is refused and the list stays.
    w.txtInterestRate->setText("1,5");
    w.cmdOK->click();
    EXPECT_EQ(msg->lastText(), rateRefusal("Dr. Interest %", "1,5"));
    EXPECT_EQ(w.Lv1->model()->rowCount(), 3);
}

TEST_F(InterestWindowTest, JournalLinkHandsTheTickedInterestToTheJournalWindow) {
    frmSimpleInterest w;
    fill(w);
    w.lblPost_Click();  // nothing calculated yet
    EXPECT_EQ(openWindow<frmPayment>("frmPayment"), nullptr);
    w.cmdOK->click();
    w.Lv1->model()->setData(w.Lv1->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    w.lblPost_Click();
    frmPayment* p = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(p->Lvw1Rows->cellText(0, 0), QString::number(kPiQuote));
    EXPECT_EQ(p->Lvw1Rows->cellText(0, 1), "D");
    EXPECT_EQ(p->Lvw1Rows->cellText(0, 3), "28.00");
    EXPECT_EQ(p->Lvw1Rows->cellText(1, 0), "990");
    EXPECT_EQ(p->Lvw1Rows->cellText(1, 1), "C");
    EXPECT_EQ(p->Lvw1Rows->cellText(1, 4), "28.00");
    EXPECT_EQ(p->txtDate->text(), "15-06-2024");
    EXPECT_EQ(p->txtTranType->text(), "Journal");
    EXPECT_EQ(p->txtTotalDrAmount->text(), p->txtTotalCrAmount->text());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 2);  // nothing saved

    // A missing fixed account: neither line goes over.
    p->Lvw1Rows->clear();
    exec(db(), "DELETE FROM Account WHERE AccountID = 990");
    w.lblPost_Click();
    EXPECT_EQ(p->Lvw1Rows->rowCount(), 0);
}

TEST_F(InterestWindowTest, PrintFillsThePrintingTableAndShowsTheReport) {
    frmSimpleInterest w;
    fill(w);
    w.cmdOK->click();
    w.cmdPrint->click();
    const QVector<QVariantMap> p = ReadPrintingRows();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[2]["t9"].toString(), "3400.00 Dr.");
    EXPECT_EQ(p[2]["t16"].toString(), "D'Souza");
    EXPECT_EQ(p[0]["t11"].toString(), "4000");
    EXPECT_NE(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

TEST_F(InterestWindowTest, ClassicWindowTogglesTheBookAndLeavesSelectAllAlone) {
    frmSimpleInterestClassic w;
    ASSERT_TRUE(showActive(&w));
    fill(w);
    w.cmdOK->click();
    ASSERT_EQ(w.Lv1->model()->rowCount(), 3);
    EXPECT_EQ(w.Lv1->model()->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(w.Lv1->model()->index(2, 1).data().toString(), "01-06-2024");
    EXPECT_EQ(w.Lv1->model()->index(2, 7).data().toString(), "14");
    w.chkSelectAll->click();
    EXPECT_EQ(w.Lv1->model()->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);

    w.Lv1->setFocus();
    w.Lv1->setCurrentIndex(w.Lv1->model()->index(2, 0));
    QTest::keyClick(w.Lv1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(msg->lastText(), kInterestEntryRemoved);
    EXPECT_EQ(scalar(db(), "SELECT ON5 FROM Ledger WHERE VoucherID = 2 AND AccountID = ?", {kPiQuote}).toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT IFNULL(ON5, 0) FROM Ledger WHERE VoucherID = 2 AND AccountID = 1").toInt(), 0);
    w.cmdOK->click();
    EXPECT_EQ(w.Lv1->model()->index(2, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(w.Lv1->model()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    w.Lv1->setCurrentIndex(w.Lv1->model()->index(2, 0));
    QTest::keyClick(w.Lv1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(msg->lastText(), kInterestEntryRestored);
    msg->clear();
    w.Lv1->setCurrentIndex(w.Lv1->model()->index(0, 0));
    QTest::keyClick(w.Lv1, Qt::Key_R, Qt::ControlModifier);  // the opening row has no voucher
    EXPECT_TRUE(msg->records().empty());
}

// The move of a line to the other book goes through the posting writer: its change notice is
// raised, and the window's own list (as every open window that follows the notices) reads the
// lines again at once, the ticks kept, the moved line in red and out of the ledger balance.
TEST_F(InterestWindowTest, TheMovedLineShowsInTheListWithoutAnotherOk) {
    frmSimpleInterestClassic w;
    ASSERT_TRUE(showActive(&w));
    fill(w);
    w.cmdOK->click();
    ASSERT_EQ(w.Lv1->model()->rowCount(), 3);
    w.Lv1->model()->setData(w.Lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    QVector<std::pair<qint64, QString>> notices;
    const QMetaObject::Connection c = QObject::connect(
        &DataEvents::instance(), &DataEvents::vouchersChanged, [&notices](const QVector<DataEvents::ChangedVoucher>& changed) {
            for (const DataEvents::ChangedVoucher& v : changed)
                notices.append({v.voucherId, v.kind});
        });
    w.Lv1->setFocus();
    w.Lv1->setCurrentIndex(w.Lv1->model()->index(2, 0));
    QTest::keyClick(w.Lv1, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QObject::disconnect(c);
    EXPECT_EQ(msg->lastText(), kInterestEntryRemoved);
    EXPECT_EQ(notices, (QVector<std::pair<qint64, QString>>{{2, "Receipt"}}));
    EXPECT_EQ(w.Lv1->model()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(w.Lv1->model()->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // The cached balance counts the main book only: 1000 + 3000, the receipt of 600 moved out.
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kPiQuote}).toDouble(), 4000.0);
}

TEST_F(InterestWindowTest, RunningBalanceWindowListsAndTotals) {
    frmIntrestCalculationOnBalance w;
    EXPECT_EQ(w.txtFromDate->text(), "05-06-2024");
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("D'Souza"));
    w.txtInterestRateDR->setText("3");
    setPickerDate(w.dtpFromDate, QDate(2024, 4, 1));
    setPickerDate(w.dtpToDate, QDate(2024, 6, 30));
    w.cmdOK->click();
    ASSERT_EQ(w.lv1->model()->rowCount(), 3);
    EXPECT_EQ(viewRow(w.lv1, 0), QStringList({"01-04-2024", "1000.00 Dr.", "30", "30.00", ""}));
    EXPECT_EQ(viewRow(w.lv1, 1), QStringList({"01-05-2024", "4000.00 Dr.", "35", "140.00", ""}));
    EXPECT_EQ(viewRow(w.lv1, 2), QStringList({"05-06-2024", "3400.00 Dr.", "25", "85.00", ""}));
    EXPECT_EQ(w.txtIntrestReceivable->text(), "255.00");
    EXPECT_EQ(w.txtIntrestPayble->text(), "0.00");
}

// Enter walks from the account through the window's boxes to the From box; the cumulative form
// only leaves the account.
TEST_F(InterestWindowTest, EnterWalksFromTheAccountThroughTheBoxes) {
    const auto walk = [](QWidget& w, int presses) {
        EXPECT_TRUE(showActive(&w));
        w.findChild<QWidget*>("cboAccountName")->setFocus();
        QStringList names;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    };
    frmSimpleInterest simple;
    EXPECT_EQ(walk(simple, 6), QStringList({"txtInterestRate", "txtInterestRate1", "cboYearDays", "txtGraceDays",
                                            "txtGraceDays1", "txtFromDate"}));
    frmIntrestCalculationOnBalance balance;
    EXPECT_EQ(walk(balance, 3), QStringList({"txtInterestRateDR", "txtInterestRateCR", "txtFromDate"}));
    frmIntrestCalculation cumulative;
    EXPECT_EQ(walk(cumulative, 2), QStringList({"txtInterestRate", "txtInterestRate"}));
}

// Each interest list shows all its columns whole: no horizontal scroll bar at the window's size.
TEST_F(InterestWindowTest, ListsShowEveryColumnWhole) {
    const auto fits = [](QWidget& w) {
        EXPECT_TRUE(showActive(&w));
        QApplication::processEvents();
        auto* list = w.findChildren<QTreeView*>().value(0);
        return list && list->header()->length() <= list->viewport()->width();
    };
    frmSimpleInterest simple;
    EXPECT_TRUE(fits(simple));
    frmIntrestCalculationOnBalance balance;
    EXPECT_TRUE(fits(balance));
    frmIntrestCalculation cumulative;
    EXPECT_TRUE(fits(cumulative));
}

TEST_F(InterestWindowTest, CumulativeFormOnlyCompletesItsDates) {
    frmIntrestCalculation w;
    ASSERT_TRUE(showActive(&w));
    EXPECT_EQ(w.cboPeriod->currentText(), "Monthly");
    w.cmdOK->click();
    w.cmdPrint->click();
    EXPECT_EQ(w.lv1->model()->rowCount(), 0);
    EXPECT_TRUE(w.txtIntrestReceivable->text().isEmpty());
    w.txtToDate->setFocus();
    w.txtToDate->selectAll();
    QTest::keyClicks(w.txtToDate, "5.6x");
    QTest::keyClick(w.txtToDate, Qt::Key_Return);
    EXPECT_EQ(w.txtToDate->text(), "05-06-2024");
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(QApplication::focusWidget(), w.cmdOK);
    // A date with a year outside the financial year is no date: the picker keeps its date.
    w.txtToDate->setFocus();
    w.txtToDate->selectAll();
    QTest::keyClicks(w.txtToDate, "31-02");
    QTest::keyClick(w.txtToDate, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 6, 5));
}

// Grace days are whole days, never negative: a bad grace in either box of either simple interest
// window is refused with the box's own message, the focus goes back into it and nothing is listed;
// a whole grace takes its days off the side's rows.
TEST_F(InterestWindowTest, GraceDaysAreWholeAndNotNegative) {
    struct GraceBox {
        const char* caption;
        bool classic;
        bool debit;
    };
    const GraceBox graceBoxes[] = {{"Grace Days (Dr.)", false, true}, {"Grace Days(Cr.)", false, false},
                                   {"Grace Days (Dr.)", true, true},  {"Grace Days(Cr.)", true, false}};
    const char* badGraces[] = {"-5", "-0.5", "2.5", "five", "1e15", "10000", "nan"};
    for (const GraceBox& g : graceBoxes)
        for (const char* grace : badGraces) {
            SCOPED_TRACE(std::string(g.caption) + (g.classic ? " classic " : " simple ") + grace);
            std::unique_ptr<SimpleInterestWindow> w;
            if (g.classic)
                w = std::make_unique<frmSimpleInterestClassic>();
            else
                w = std::make_unique<frmSimpleInterest>();
            ASSERT_TRUE(showActive(w.get()));
            fill(*w);
            QLineEdit* box = g.debit ? w->txtGraceDays : w->txtGraceDays1;
            box->setText(QString::fromLatin1(grace));
            msg->clear();
            w->cmdOK->click();
            QApplication::processEvents();
            EXPECT_EQ(msg->lastText(), graceDaysRefusal(QString::fromLatin1(g.caption), QString::fromLatin1(grace)));
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
        }
    // Five whole days of debit grace: the debit entry's 45 days become 40 (the opening row shows its
    // period and counts its interest on 40 too), the credit row keeps its 10.
    frmSimpleInterest w;
    fill(w);
    w.txtGraceDays->setText("5");
    w.cmdOK->click();
    ASSERT_EQ(w.Lv1->model()->rowCount(), 3);
    EXPECT_EQ(viewRow(w.Lv1, 1).value(6), "40");
    EXPECT_EQ(viewRow(w.Lv1, 2).value(6), "10");
    EXPECT_EQ(w.txtIntDr->text(), "106.67");
}

// Every rate box reads one rule: a number from 0 to 100. Each bad rate is refused by the box's own
// message, the focus goes back into it, and nothing is listed or written.
TEST_F(InterestWindowTest, EveryRateBoxRefusesWhatIsNoRateFromZeroToAHundred) {
    struct RateBox {
        const char* name;
        const char* caption;
        // Opens the window, types the rate and runs its action; returns the box.
        std::function<QLineEdit*(const QString&)> run;
    };
    std::unique_ptr<frmSimpleInterest> simple;
    std::unique_ptr<frmIntrestCalculationOnBalance> onBalance;
    std::unique_ptr<frmLogBook> logBook;
    const auto simpleBox = [&](bool debit) {
        return [&, debit](const QString& rate) {
            simple = std::make_unique<frmSimpleInterest>();
            fill(*simple);
            QLineEdit* box = debit ? simple->txtInterestRate : simple->txtInterestRate1;
            box->setText(rate);
            simple->cmdOK->click();
            EXPECT_EQ(simple->Lv1->model()->rowCount(), 0);
            return box;
        };
    };
    const auto balanceBox = [&](bool debit) {
        return [&, debit](const QString& rate) {
            onBalance = std::make_unique<frmIntrestCalculationOnBalance>();
            onBalance->cboAccountName->setCurrentIndex(onBalance->cboAccountName->findText("D'Souza"));
            QLineEdit* box = debit ? onBalance->txtInterestRateDR : onBalance->txtInterestRateCR;
            box->setText(rate);
            onBalance->cmdOK->click();
            EXPECT_EQ(onBalance->lv1->model()->rowCount(), 0);
            return box;
        };
    };
    const auto logBookBox = [&](bool debit) {
        return [&, debit](const QString& rate) {
            logBook = std::make_unique<frmLogBook>();
            logBook->cboAccountName->setEditText("D'Souza");
            QLineEdit* box = debit ? logBook->txtInterestRate : logBook->txtInterestRate1;
            box->setText(rate);
            logBook->GetIntersetLoad();
            return box;
        };
    };
    const auto loanEntryBox = [&](const QString& rate) {
        auto* w = showWindow<frmLoanEntry>(QStringLiteral("frmLoanEntry"));
        w->txtAmount->setText("1000");
        w->txtInerestRate->setText(rate);
        w->cmdSave->click();
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Loan Entry'").toInt(), 0);
        return w->txtInerestRate;
    };
    const RateBox boxes[] = {
        {"simple interest Dr.", "Dr. Interest %", simpleBox(true)},
        {"simple interest Cr.", "Cr. Interest %", simpleBox(false)},
        {"running balance Dr.", "Dr. Side Interest %", balanceBox(true)},
        {"running balance Cr.", "Cr. Side Interest %", balanceBox(false)},
        {"log book Dr.", "Dr. Interest %", logBookBox(true)},
        {"log book Cr.", "Cr. Interest %", logBookBox(false)},
        {"loan entry", "Interest {%}", loanEntryBox},
    };
    const char* badRates[] = {"1e15", "-50", "100.01", "1e5", "two", "2,5", "nan", "inf"};
    for (const RateBox& b : boxes)
        for (const char* rate : badRates) {
            msg->clear();
            QLineEdit* box = b.run(QString::fromLatin1(rate));
            EXPECT_NE(box, nullptr);
            ASSERT_FALSE(msg->records().empty()) << b.name << " " << rate;
            EXPECT_EQ(msg->lastText(), rateRefusal(QString::fromLatin1(b.caption), QString::fromLatin1(rate)))
                << b.name << " " << rate;
        }
    if (auto* w = openWindow<frmLoanEntry>("frmLoanEntry")) {
        if (EntryGuard* g = EntryGuard::of(w))
            g->allowNextClose();
        delete w;
    }
    // The rule itself: 0 to 100, empty reads 0, a per cent sign after the number is allowed.
    EXPECT_EQ(readRate(""), 0.0);
    EXPECT_EQ(readRate("100"), 100.0);
    EXPECT_EQ(readRate(" 1.5% "), 1.5);
    EXPECT_EQ(readRate("0"), 0.0);
    EXPECT_FALSE(readRate("%").has_value());
}

}  // namespace
}  // namespace hv::test
