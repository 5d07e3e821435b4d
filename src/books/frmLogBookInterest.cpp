// The log book's interest view (the list, its totals, the deletion of listed vouchers, the
// interest journal and print), the monthly summary with its print, the daily balances and the
// draw member list.
#include "books/frmLogBook.h"

#include "app/WindowKeys.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "books/BookList.h"
#include "books/LogBook.h"
#include "books/LogBookInterest.h"
#include "books/LogBookPrint.h"
#include "books/LogBookSummary.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "entries/JournalHandOver.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPalette>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

namespace hv {

namespace {

// Takes the account views from lookup to lists, boxes, journal and preview. A load starts with
// accountForLoad, which leaves the key in m_accountId, and stops when that fails. The interest
// list keeps its rows, ticks and shown totals in lvInterestRows, and the totals, deletion, journal
// and print read them from there, so a load has to come first. The monthly and daily loads freeze
// their request with asked() and pass it to a fill method, which registers itself with follow() to
// run again after saves.
const TypedColumn kLbiDailyColumns[] = {
    {"Date", 1800, Qt::AlignLeft}, {"Balance", 2400, Qt::AlignRight}, {"", 0, Qt::AlignLeft}};
const TypedColumn kLbiMonthlyColumns[] = {{"Month", 3000, Qt::AlignLeft},
                                         {"Debit", 2400, Qt::AlignRight},
                                         {"Credit", 2400, Qt::AlignRight},
                                         {"Balance", 2800, Qt::AlignRight}};

// The count is passed separately because the column array decays to a pointer on the way in.
TypedListModel* lbiModel(QTreeView* view, const TypedColumn* columns, int count) {
    auto* m = new TypedListModel(QVector<TypedColumn>(columns, columns + count), view);
    setupBookList(view, m);
    return m;
}

}  // namespace

// Has to run before the monthly and daily loads, as it makes the models they write to. It makes
// none for the interest and draw member lists.
void frmLogBook::setupInterestViews() {
    lv5Rows = lbiModel(lv5, kLbiDailyColumns, int(std::size(kLbiDailyColumns)));
    lv6Rows = lbiModel(lv6, kLbiMonthlyColumns, int(std::size(kLbiMonthlyColumns)));
    lblPostInterest->setText(QStringLiteral("Post Interest Journal Entry"));
    lblPostInterest->setCursor(Qt::PointingHandCursor);
    whenClicked(lblPostInterest, [this] { lblPostInterest_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    {
        QFont f = lblPostInterest->font();
        f.setUnderline(true);
        lblPostInterest->setFont(f);
        QPalette p = lblPostInterest->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        lblPostInterest->setPalette(p);
    }
    // Tab from the pressed view button reaches the boxes and lists of these views.
    const QList<QWidget*> order = {cmdNutshell,   txtInterestRate, txtInterestRate1, cboYearDays, txtGraceDays,
                                   txtGraceDays1, lvInterest,      cmdDelete,        lv5,         lv6};
    // Each call links one neighbouring pair, so the ten widgets take nine calls, from cmdNutshell
    // to lv6. The bound i + 1 keeps order[i + 1] inside the list.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    setTabOrder(cmdPrint, cmdSearch);  // the draw member list's button, after Print
}

// ---- interest ----

void frmLogBook::GetIntersetLoad() {
    if (!accountForLoad(lvInterestRows))
        return;
    // Both rates are read before any data: a box that readRateBox refuses ends the load here, with
    // the listed rows and totals left as they were.
    const std::optional<double> drRate = readRateBox(txtInterestRate, QStringLiteral("Dr. Interest %"));
    if (!drRate)
        return;
    const std::optional<double> crRate = readRateBox(txtInterestRate1, QStringLiteral("Cr. Interest %"));
    if (!crRate)
        return;
    try {
        // The day switch is held as text and counts as on only when it is exactly "1"; the default
        // "0" leaves it off.
        const InterestTerms terms{*drRate, *crRate,
                                  Val(txtGraceDays->text()), Val(txtGraceDays1->text()),
                                  InclusiveDayFlag == QLatin1String("1")};
        const QDate from = dtpFromDate->date();
        const QDate to = dtpToDate->date();
        const InterestSource source = readInterestSource(m_accountId, from, to);
        InterestWalk w = interestWalk(source.openingBalance, from, to, source.entries, terms);
        RunningBalance = w.closingBalance;
        lvInterestRows->setTickedRows(std::move(w.rows));
        // Reads rows and ticks back from the model, so it has to follow setTickedRows; called
        // earlier it would total the previous list.
        TotInterestAmt();
        PaintListViewStripes(lvInterest, kWhite, kRestColor);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLogBook::TotInterestAmt() {
    // Counts the ticks as they stand now, so it has to run again after a tick changes. The model
    // keeps the same totals for GetPrintSimpleInterest, so paper and boxes agree.
    const InterestTotals t = interestTotals(lvInterestRows->interestRows(), lvInterestRows->ticks());
    lvInterestRows->setShownTotals(t);
    txtTotalDrInt->setText(t.totalDebit);
    txtTotalCrInt->setText(t.totalCredit);
    txtIntDr->setText(t.intDebit);
    txtIntCr->setText(t.intCredit);
    txtNetInterest->setText(t.net);
}

void frmLogBook::cmdDelete_Click() {
    // Copied once, so that the rights check, the count in the question and the deletion all work
    // on the same rows.
    const QVector<InterestRow> ticked = lvInterestRows->tickedRows();
    const qsizetype n = ticked.size();
    // Each voucher goes only with the Delete right of the row governing its kind.
    QVector<qint64> keys;
    // A row without a voucher contributes the key 0, so keys has one entry for each ticked row.
    for (const InterestRow& r : ticked)
        keys << r.voucherId.value_or(0);
    if (!requireVoucherRight(keys, Right::Delete))
        return;
    const QString question = QStringLiteral("You have selected to delete ") + QString::number(n) +
                             QStringLiteral(" entries of \r\rAre you sure to Delete these entries?");
    if (!Msg::yesNo(question, QStringLiteral("Confirm Delete")))
        return;
    try {
        // Handlers are tried in order, so the specific refusals stand ahead of std::exception,
        // which would take any refusal derived from it. Each failure returns before the success
        // message and the reload.
        deleteInterestVouchers(ticked);
    } catch (const InterestDeleteRefused& e) {
        Msg::box(QString::fromUtf8(e.what()), MsgButtons::Ok, MsgIcon::Critical);
        return;
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(QString::number(n) + QStringLiteral(" Delete Sucessfully"), MsgButtons::Ok, MsgIcon::Information);
    // GetIntersetLoad registers no follow, so the list is read again here. The reload ticks every
    // row, including those the user had left unticked.
    GetIntersetLoad();
}

void frmLogBook::lblPostInterest_Click() {
    if (txtNetInterest->text().isEmpty())
        return;  // nothing loaded yet
    // There is no list to empty here. The call refreshes m_accountId, so that the journal names
    // the account now in the box.
    if (!accountForLoad(nullptr))
        return;
    try {
        // The sums of the ticked rows, as the Int. Dr. and Int. Cr. boxes show them.
        const InterestTotals t = interestTotals(lvInterestRows->interestRows(), lvInterestRows->ticks());
        // Takes the sums themselves and not the texts intDebit and intCredit, so no amount is
        // parsed back from a box.
        const QVector<VoucherLine> lines = interestJournalLines(t.interestDebit, t.interestCredit,
                                                                m_accountId,
                                                                cboAccountName->currentText());
        // always a new entry there; refused when the user keeps the entry of another kind, or a
        // reopened voucher he changed
        handJournalOver({lines, dtpToDate->date()});
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLogBook::GetPrintSimpleInterest() {
    // The totals as the boxes under the list show them, the rates as they stand in their boxes.
    WriteInterestPrinting(lvInterestRows->interestRows(),
                          InterestPrintBoxes{lvInterestRows->shownTotals(), Val(txtInterestRate->text()),
                                             Val(txtInterestRate1->text())},
                          LogBookPrintHeader{cboAccountName->currentText(), dtpFromDate->date(), dtpToDate->date()});
    ShowReportPreview(ReportTemplatePath(QString::fromUtf8(InterestTemplate)), 115);
}

// ---- monthly summary ----

void frmLogBook::GetMonthlySummaryLoad() {
    if (!accountForLoad(lv6Rows))
        return;
    try {
        fillMonthlySummary(asked());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLogBook::fillMonthlySummary(const Asked& a) {
    // The captions' years are the financial year's own, not the pickers' of the moment.
    const std::optional<DateRange> year = companyFinancialYear();
    // With a financial year from 1 April 2023 to 31 March 2024 the summary gets 2023 and 2024. The
    // pickers' limits stand in only when no year is found.
    const int startYear = year ? year->start.year() : dtpFromDate->minimumDate().year();
    const int endYear = year ? year->end.year() : dtpToDate->maximumDate().year();
    MonthlySummary s = monthlySummary(a.accountId, startYear, endYear);
    lv6Rows->setTextRows(std::move(s.rows));
    if (s.opening)
        txtOpBal6->setText(*s.opening);
    txtTotalDr6->setText(s.totalDebit);
    txtTotalCr6->setText(s.totalCredit);
    txtBalance6->setText(s.closing);
    // The lambda copies a, because the caller's asked() result is a temporary that is gone when
    // the follow runs. The copy also repeats the account as asked, whatever the box names by then.
    // Registering comes last, so a load that throws does not register itself.
    follow(lv6Rows, fraMonthlySummary, a, [this, a] { fillMonthlySummary(a); }, {{lv6}});
}

void frmLogBook::GetPrintMontly() {
    WriteMonthlySummaryPrinting(lv6Rows->textRows(), cboAccountName->currentText());
    ShowReportPreview(ReportTemplatePath(QString::fromUtf8(MonthlySummaryTemplate)), 115);
}

// ---- daily balances and draw members ----

void frmLogBook::GetDailyBalance() {
    if (!accountForLoad(lv5Rows))
        return;
    try {
        fillDailyBalance(asked());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLogBook::fillDailyBalance(const Asked& a) {
    // The dates come from a and not from the pickers, so a repeat after a save keeps the period of
    // the load.
    lv5Rows->setTextRows(dailyBalances(a.accountId, a.from, a.to));
    follow(lv5Rows, fraDailyBalance, a, [this, a] { fillDailyBalance(a); }, {{lv5}});
}

void frmLogBook::LvLoadDrawList() {
    if (!accountForLoad(LvDrawRows))
        return;
    try {
        // Uses m_accountId directly, since the lookup above has just set it; no request is kept
        // because this list registers no follow.
        LvDrawRows->setTextRows(drawMembers(m_accountId));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
