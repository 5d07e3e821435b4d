// The books on a big company: every account's balance, one busy account's log book, the day book
// of the busiest month, the dues list and the case report over every case, one quick receipt
// posted and committed, opening the company and logging in, and the company list at start-up.
//
//   bench_books --generate --home DIR [--small]   make the home (or keep the one made before)
//   bench_books --journal FILE --home DIR          write the big company as a ledger-cli journal
//   bench_books --check-kept --home DIR            check the kept sums against the lines
//   bench_books --peer FILE --runs N --out JSON    time "ledger bal" on a journal
//   bench_books --home DIR [benchmark flags]       run the benchmarks on the home
//   bench_books --table DIR                        print the table of a run's results
//   bench_books --small-check DIR                  make a small home in DIR, check every
//                                                  balance against ledger-cli, the statements
//                                                  and the year change by group chain, run each
//                                                  benchmark once (the test run; nothing timed)
#include "BenchTable.h"
#include "ChainCheck.h"
#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/Startup.h"
#include "app/TypedDate.h"
#include "app/frmCompanyList.h"
#include "book/BigCompany.h"
#include "book/GeneratedBook.h"
#include "book/LedgerJournal.h"
#include "books/BookList.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "books/LogBookPrint.h"
#include "books/frmDayBook.h"
#include "books/frmLogBook.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "bank/frmBankReconciliation.h"
#include "entries/VoucherPosting.h"
#include "casebooks/CaseReport.h"
#include "casebooks/DuesList.h"
#include "loans/LoanWalk.h"
#include "casebooks/frmCaseReport.h"
#include "casebooks/frmDueList.h"
#include "maintenance/Backup.h"
#include "maintenance/YearChange.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "masters/Balances.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/LogCopy.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Msg.h"
#include "app/WindowHost.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"
#include "shell/MDIForm1.h"
#include "books/frmGroupLedger.h"
#include "data/AccountGroups.h"
#include "books/frmOutstanding.h"
#include "contacts/AccountSheet.h"
#include "contacts/frmAddressBook.h"
#include "entries/frmPaymentRegister.h"
#include "masters/AccountService.h"
#include "masters/Groups.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReader.h"
#include "app/TypedListModel.h"
#include "statements/FinalAccounts.h"
#include "statements/TrialBalance.h"
#include "statements/frmTrial.h"

#include <benchmark/benchmark.h>

#include <archive.h>
#include <archive_entry.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QSqlQuery>
#include <QTreeView>
#include <QThread>
#include <QTreeWidget>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace hv;
using namespace hv::test;

namespace {

QString g_home;
BigCompanyInfo g_info;
bool g_small = false;
std::unique_ptr<MDIForm1> g_main;

// The process's peak resident memory (VmHWM), in MiB.
double peakMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Starts the peak over from what is resident now, so that a benchmark's peak is its own and not
// the login's: the password hash alone takes 64 MiB for a moment, by design.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Every benchmark reports the process's peak memory so far; bench/run runs each in a process of
// its own.
void finish(benchmark::State& state, qint64 items = 0) {
    if (takeBenchMessages() > 0)
        state.SkipWithError("a message box was shown");
    state.counters["peak_MiB"] = peakMiB();
    if (items > 0)
        state.counters["rows"] = double(items);
}

// Turns the event loop until the copy of the company file's log is over, as when the program
// stands idle between two saves.
void settleLogCopy() {
    while (!Db::logCopySettled(QString::fromUtf8(CompanyDb))) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// Paints a widget as the screen would.
void paint(QWidget* w) {
    QCoreApplication::processEvents();
    (void)w->grab();
}

QDate duesMonth() { return g_info.yearStart.addMonths(9); }  // every case has an instalment due

void openBigCompany() {
    OpenCompany(g_info.folder);
    if (!Login(QString::fromUtf8(kBigCompanyUser), QString::fromUtf8(kBigCompanyPassword)))
        throw std::runtime_error("cannot log into the big company");
}

// ---- the benchmarks ----

void AllBalances(benchmark::State& state) {
    for (auto _ : state)
        if (!MasterBalancesAsOn(g_info.yearEnd))
            state.SkipWithError("the balances were not counted");
    finish(state, g_info.accounts);
}

void AllBalancesMidYear(benchmark::State& state) {
    // A date inside the year: the lines after it are taken off the kept totals.
    const QDate asOn = g_info.yearStart.addMonths(6).addDays(-1);
    for (auto _ : state)
        if (!MasterBalancesAsOn(asOn))
            state.SkipWithError("the balances were not counted");
    finish(state, g_info.accounts);
}

// The ledger-cli journal of the home's postings (bench/run writes it before the benchmarks run).
QString g_journal;

// Every account's balance as on four days of the year (the first day, a day in the middle of a
// month, a month end and the last day), as the balance sheet counts them, against ledger-cli's
// balances of the same postings as on those days: "differ" counts the accounts whose balances are
// not equal. ledger-cli runs once a day per process, outside the timing; the time is the
// program's four counts with every balance read.
void LedgerCliFourDates(benchmark::State& state) {
    const QDate days[] = {g_info.yearStart, g_info.yearStart.addMonths(3).addDays(14),
                          g_info.yearStart.addMonths(8).addDays(-1), g_info.yearEnd};
    static QMap<QDate, QMap<qint64, qint64>> peer;
    if (!QFileInfo::exists(g_journal))
        writeLedgerJournal(g_journal);
    for (const QDate& day : days)
        if (!peer.contains(day))
            peer.insert(day, ledgerCliBalances(g_journal, day));
    qint64 checked = 0, differ = 0;
    for (auto _ : state) {
        checked = differ = 0;
        for (const QDate& day : days) {
            const std::optional<QHash<qint64, double>> balances = MasterBalancesAsOn(day);
            if (!balances) {
                state.SkipWithError("the balances were not counted");
                break;
            }
            const QMap<qint64, qint64>& theirs = peer[day];
            qint64 listed = 0;
            for (auto it = balances->constBegin(); it != balances->constEnd(); ++it) {
                const qint64 id = it.key();
                const qint64 ours = qRound64(it.value() * 100.0);
                const qint64 other = theirs.value(id, 0);
                listed += theirs.contains(id);
                ++checked;
                if (ours != other && ++differ <= 10)
                    std::fprintf(stderr, "%s, account %lld: balance %lld paise, ledger-cli %lld paise\n",
                                 qPrintable(day.toString(Qt::ISODate)), static_cast<long long>(id),
                                 static_cast<long long>(ours), static_cast<long long>(other));
            }
            // ledger-cli lists no account the company does not hold.
            differ += theirs.size() - listed;
        }
    }
    state.counters["differ"] = double(differ);
    state.counters["checked"] = double(checked);
    finish(state, checked);
}

// The trial balance as on the year end, every account by name: the rows and both totals.
void TrialBalanceQuery(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) {
        const TrialView v = LoadClosingTrialAlphabetic(g_info.yearEnd, {}, true);
        rows = v.rows.size();
        if (v.totalDr() != v.totalCr())
            state.SkipWithError("the trial balance's sides differ");
    }
    finish(state, rows);
}

// The trial balance window: OK on the closing view as on the year end, its list and totals shown.
void TrialBalanceWindow(benchmark::State& state) {
    auto* w = new frmTrial();
    w->show();
    w->chkGroups->setChecked(false);
    w->dtpToDate->setDate(g_info.yearEnd);
    for (auto _ : state) {
        w->GetButtonValue();
        paint(w);
    }
    // The grid holds its first screen; the rest of the rows are read as it scrolls.
    const auto* model = qobject_cast<const TypedListModel*>(w->GridClosingAlphabetical->model());
    const qint64 rows = model ? model->totalRows() : 0;
    if (rows == 0 || w->txtTotalDr1->text() != w->txtTotalCr1->text())
        state.SkipWithError("the window shows no trial balance, or its sides differ");
    delete w;
    finish(state, rows);
}

// The trial balance as on a day that cuts a month: whole months from the kept sums, the lines of
// the month up to the day read.
void TrialBalanceMidYear(benchmark::State& state) {
    const QDate asOn = g_info.yearStart.addMonths(6).addDays(14);
    qint64 rows = 0;
    for (auto _ : state)
        rows = LoadClosingTrialAlphabetic(asOn, {}, true).rows.size();
    finish(state, rows);
}

// The balance sheet as on the last day of the year's sixth month: the balances as on the day from
// the kept month sums, the stock, the net result of the half year and the sections.
void BalanceSheetMidYear(benchmark::State& state) {
    const StockOptions options = StockOptions::ofCompany();
    const QDate asOn = g_info.yearStart.addMonths(6).addDays(-1);
    qint64 rows = 0;
    for (auto _ : state) {
        const std::optional<BalanceSheet> s = LoadBalanceSheet(g_info.yearStart, asOn, false, options);
        if (!s) {
            state.SkipWithError("the balances could not be counted");
            break;
        }
        rows = s->liabilities.size() + s->assets.size();
        if (s->liabilitiesTotal != s->assetsTotal)
            state.SkipWithError("the balance sheet's sides differ");
    }
    finish(state, rows);
}

// The profit and loss account of the year with the company's stock method: its rows and both totals.
void ProfitLossQuery(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) {
        const ProfitLossAccount p = LoadProfitLoss(g_info.yearStart, g_info.yearEnd, StockOptions::ofCompany());
        rows = p.left.size() + p.right.size();
        if (p.leftTotal != p.rightTotal)
            state.SkipWithError("the profit and loss account's sides differ");
    }
    finish(state, rows);
}

// The balance sheet as on the year end: every balance counted, the stock valued, the net result
// worked out and the sections built. Its sides meet and it carries the profit and loss account's
// net result to the paisa.
void BalanceSheetQuery(benchmark::State& state) {
    const StockOptions options = StockOptions::ofCompany();
    qint64 rows = 0;
    Amount net;
    for (auto _ : state) {
        const std::optional<BalanceSheet> s = LoadBalanceSheet(g_info.yearStart, g_info.yearEnd, false, options);
        if (!s) {
            state.SkipWithError("the balances could not be counted");
            break;
        }
        rows = s->liabilities.size() + s->assets.size();
        net = s->netResult;
        if (s->liabilitiesTotal != s->assetsTotal)
            state.SkipWithError("the balance sheet's sides differ");
    }
    if (chooseStockMethod(options, StockHost::BalanceSheet) == chooseStockMethod(options, StockHost::ProfitLoss) &&
        LoadProfitLoss(g_info.yearStart, g_info.yearEnd, options).net != net)
        state.SkipWithError("the balance sheet's net result is not the profit and loss account's");
    finish(state, rows);
}

const TypedColumn kLedgerColumns[LedgerColumnCount] = {
    {"Date", 1100, Qt::AlignLeft},  {"Type", 800, Qt::AlignLeft},   {"Voucher ID", 0, Qt::AlignLeft},
    {"Name", 2500, Qt::AlignLeft},  {"Remarks", 2500, Qt::AlignLeft}, {"Debit", 1200, Qt::AlignRight},
    {"Credit", 1200, Qt::AlignRight}, {"Winner", 0, Qt::AlignRight}, {"Balance", 1500, Qt::AlignRight},
    {"Adjustments", 0, Qt::AlignLeft}, {"Receipts", 0, Qt::AlignLeft}};

// The whole ledger of the big account as a print reads it: the totals, then every row into the
// list's model.
void LogBookQuery(benchmark::State& state) {
    TypedListModel model(QVector<TypedColumn>(std::begin(kLedgerColumns), std::end(kLedgerColumns)));
    qint64 rows = 0;
    for (auto _ : state) {
        model.clear();
        model.setTextSource(std::make_shared<LedgerReader>(g_info.bankId, Book::Main, g_info.yearStart, g_info.yearEnd));
        model.fetchAll();
        rows = model.rowCount();
    }
    if (rows < g_info.bankLines)
        state.SkipWithError("the log book lists fewer lines than the account has");
    finish(state, rows);
}

void LogBookWindow(benchmark::State& state) {
    auto* w = new frmLogBook();
    w->show();
    w->cboAccountName->setCurrentText(QStringLiteral("Bank 1"));
    w->dtpFromDate->setDate(g_info.yearStart);
    w->dtpToDate->setDate(g_info.yearEnd);
    // The first screen with the totals and the closing of the whole year; the rest is read as
    // the list scrolls.
    for (auto _ : state) {
        w->GetLedgerLoad();
        paint(w);
    }
    const qint64 rows = w->lv1->model()->rowCount();
    if (rows == 0 || w->txtBalance->text().isEmpty())
        state.SkipWithError("the window shows no ledger");
    delete w;
    finish(state, rows);
}

// Resident memory now, in MiB.
double residentMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The print preview of the whole year's log book of the big account: from the filled print
// table to the first page painted; the memory resident with the preview open and after it closed.
// The pages after the first are laid out as they come into view; "pages" is the count the view
// knows after its first paint (an estimate until every page is counted).
void LogBookPreview(benchmark::State& state) {
    {
        auto reader = std::make_shared<LedgerReader>(g_info.bankId, Book::Main, g_info.yearStart, g_info.yearEnd);
        TypedListModel model(QVector<TypedColumn>(std::begin(kLedgerColumns), std::end(kLedgerColumns)));
        model.setTextSource(reader);
        model.fetchAll();
        WriteLedgerPrinting(reader->rows(), LedgerPrintBoxes{reader->totals(), reader->closingBalance(), reader->openingBalance()},
                            LogBookPrintHeader{QStringLiteral("Bank 1"), g_info.yearStart, g_info.yearEnd});
    }
    QCoreApplication::processEvents();
    const double before = residentMiB();
    double open = 0, closed = 0, countMs = -1;
    int pages = 0, counted = 0;
    for (auto _ : state) {
        frmPrint1* w = ShowReportPreview(ReportTemplatePath(QString::fromUtf8(LedgerTemplate)), 115);
        paint(w);
        state.PauseTiming();
        open = residentMiB();
        pages = w->CRViewer1->pageCount();
        if (countMs < 0) {
            // once: the rest of the pages counted while the view is idle, in the memory measured
            QElapsedTimer t;
            t.start();
            while (!w->CRViewer1->pageCountKnown())
                QCoreApplication::processEvents();
            countMs = double(t.elapsed());
            counted = w->CRViewer1->pageCount();
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        closed = residentMiB();
        if (openWindow<frmPrint1>(QStringLiteral("frmPrint1")))
            state.SkipWithError("the closed preview is still there");
        state.ResumeTiming();
    }
    state.counters["before_MiB"] = before;
    state.counters["open_MiB"] = open;
    state.counters["closed_MiB"] = closed;
    state.counters["pages"] = pages;
    state.counters["counted"] = counted;
    state.counters["count_ms"] = countMs;
    finish(state);
}

// The reconciliation of the busiest bank over the year: its first screen and the statement totals.
void BankReconciliationWindow(benchmark::State& state) {
    auto* w = new frmBankReconciliation();
    w->show();
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(g_info.bankId));
    w->dtpFromDate->setDate(g_info.yearStart);
    w->dtpToDate->setDate(g_info.yearEnd);
    for (auto _ : state) {
        w->cmdOK_Click();
        paint(w);
    }
    // The list reads its rows in pages as it scrolls: every line of the bank is in it to be read.
    const qint64 rows = w->GridRows->totalRows();
    if (w->cboAccountName->currentIndex() < 0 || rows < g_info.bankLines || w->txtX1->text().isEmpty())
        state.SkipWithError("the reconciliation does not list every line of the bank");
    delete w;
    finish(state, rows);
}

// Every line of the month, as a print reads it.
void DayBookQuery(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state)
        rows = LoadDayBook(g_info.busyMonth, g_info.busyMonth.addMonths(1).addDays(-1), {}).size();
    if (rows != g_info.busyMonthLines)
        state.SkipWithError("the day book does not list every line of the month");
    finish(state, rows);
}

void DayBookWindow(benchmark::State& state) {
    auto* w = new frmDayBook();
    w->show();
    w->dtpFromDate->setDate(g_info.busyMonth);
    w->dtpToDate->setDate(g_info.busyMonth.addMonths(1).addDays(-1));
    // The first screen with the month's totals; the rest is read as the list scrolls.
    for (auto _ : state) {
        w->GetSimpleSearch();
        paint(w);
    }
    const qint64 rows = w->Lvw1->model()->rowCount();
    if (rows == 0 || w->txtV1->text() == QLatin1String("0"))
        state.SkipWithError("the window shows no day book");
    delete w;
    finish(state, rows);
}

// The outstanding analysis over every party (both families, no agent rule) as on the year end:
// the receivable list and its total shown.
void OutstandingWindow(benchmark::State& state) {
    auto* w = new frmOutstanding();
    w->show();
    w->chkCustomer->setChecked(true);
    w->chkSupplier->setChecked(true);
    setPickerDate(w->dtpDate, g_info.yearEnd);
    for (auto _ : state) {
        w->cmdOK_Click();
        paint(w);
    }
    const qint64 rows = w->receivableRows->rowCount();
    if (rows == 0 || w->txtBalance->text() == QLatin1String("0.00"))
        state.SkipWithError("the window shows no receivable party");
    delete w;
    finish(state, rows);
}

// The group ledger of the sundry debtors over the year: every debtor's ledger listed.
void GroupLedgerDebtors(benchmark::State& state) {
    auto* w = new frmGroupLedger();
    w->show();
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(groupId(AccountGroup::SundryDebtors)));
    setPickerDate(w->dtpToDate, g_info.yearEnd);
    for (auto _ : state) {
        w->Lv1Load();
        paint(w);
    }
    const qint64 rows = w->lv1Rows->rowCount();
    if (rows <= 1)
        state.SkipWithError("the window lists no debtor");
    delete w;
    finish(state, rows);
}

void DuesListQuery(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state)
        rows = loadDuesList(duesMonth(), duesMonth().addMonths(1).addDays(-1), {}, false).size();
    if (rows == 0)
        state.SkipWithError("the dues list is empty");
    finish(state, rows);
}

// A period list window on from..to: its load and the paint of its first screen timed, the rows its
// list shows counted. `widen` lets the pickers take dates outside the financial year.
template <class Window>
void timePeriodWindow(benchmark::State& state, const QDate& from, const QDate& to, bool widen = false) {
    auto* w = new Window();
    w->show();
    if (widen)
        for (QDateEdit* p : {static_cast<QDateEdit*>(w->dtpFromDate), static_cast<QDateEdit*>(w->dtpToDate)})
            p->setDateRange(from.addYears(-2), to.addYears(2));
    w->dtpFromDate->setDate(from);
    w->dtpToDate->setDate(to);
    for (auto _ : state) {
        w->Lv1Load();
        paint(w);
    }
    const qint64 rows = w->lv1->model()->rowCount();
    delete w;
    if (rows == 0)
        state.SkipWithError("the window lists nothing");
    finish(state, rows);
}

void DuesListWindow(benchmark::State& state) {
    timePeriodWindow<frmDueList>(state, duesMonth(), duesMonth().addMonths(1).addDays(-1));
}

// The dues list over the whole year: every instalment due in the year that is still open (the
// most open lines the year holds).
void DuesListWindowYear(benchmark::State& state) {
    timePeriodWindow<frmDueList>(state, g_info.yearStart, g_info.yearEnd);
}

// The dues list of four months after the year end, where most instalments are still open (about
// 50,000 of 60,000 in the generated company). The pickers keep to the financial year, so the
// benchmark widens them: the list is read as for any other period.
void DuesListWindowOpen(benchmark::State& state) {
    const QDate from = g_info.yearEnd.addDays(1).addMonths(4);
    timePeriodWindow<frmDueList>(state, from, from.addMonths(4).addDays(-1), true);
}

// The case report window over every case of the year: the query, the list and its totals shown.
void CaseReportWindow(benchmark::State& state) {
    timePeriodWindow<frmCaseReport>(state, g_info.yearStart, g_info.yearEnd);
}

void CaseReport(benchmark::State& state) {
    CaseReportFilter filter;
    filter.from = g_info.yearStart;
    filter.to = g_info.yearEnd;
    filter.pick = caseReportSearchChoices().value(0);
    qint64 rows = 0;
    for (auto _ : state)
        rows = loadCaseReport(filter).size();
    if (rows == 0)
        state.SkipWithError("the case report is empty");
    finish(state, rows);
}

// One quick receipt of half an instalment on a case with something pending: its pending list
// loaded, the amount spread, the voucher written and committed. The receipts are taken out again
// afterwards, so the home stays as it was made.
void QuickReceipt(benchmark::State& state) {
    const QString conn = QString::fromUtf8(CompanyDb);
    const QVector<QVariantMap> found =
        rows(conn, QStringLiteral("SELECT VoucherID, PartyID, PartyName, PurchaseBillNo, TotalAmount, "
                                  "NoOfInstallments FROM Voucher WHERE TransactionType = 'New Case' "
                                  "ORDER BY VoucherID DESC LIMIT 2000"));
    QVector<GeneratedCase> cases;
    for (const QVariantMap& r : found)
        cases.append({r.value(QStringLiteral("VoucherID")).toLongLong(), r.value(QStringLiteral("PartyID")).toLongLong(),
                      r.value(QStringLiteral("PartyName")).toString(), r.value(QStringLiteral("PurchaseBillNo")).toString(),
                      r.value(QStringLiteral("TotalAmount")).toDouble() /
                          std::max(1.0, r.value(QStringLiteral("NoOfInstallments")).toDouble())});
    QVector<qint64> posted;
    int next = 0;
    for (auto _ : state) {
        qint64 id = 0;
        for (int tries = 0; tries < cases.size() && id == 0; ++tries) {
            const GeneratedCase& c = cases.at(next++ % cases.size());
            postCaseReceipt(c, roundToPaise(c.total / 2), g_info.yearEnd, ReceiptAccount(), 0,
                            QStringLiteral("B%1").arg(posted.size() + 1), &id);
        }
        if (id == 0) {
            state.SkipWithError("no case has anything pending");
            break;
        }
        posted.append(id);
    }
    for (qint64 id : posted)
        VoucherPosting::remove(VoucherPosting::stampOf(id), true);
    finish(state);
}

// One month of draw dues posted over every active membership: the due rows, a debit line per
// member and the credit to the draw account, committed. Each month is posted from an idle program,
// as a clerk posts it once a month: the copy of the log the saves before it left (the last
// repetition's postings taken out again) is over before it. The postings are taken out again.
void BenchDrawMonthPost(benchmark::State& state) {
    QVector<VoucherStamp> posted;
    double month = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        settleLogCopy();
        state.ResumeTiming();
        const qint64 id = postDrawMonth(DrawMonthPost{++month, g_info.yearEnd, {}});
        state.PauseTiming();
        posted.append(VoucherPosting::stampOf(id));
        state.ResumeTiming();
    }
    const qint64 dues = scalar(QString::fromUtf8(CompanyDb),
                               QStringLiteral("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?"),
                               {posted.isEmpty() ? 0 : posted.last().voucherId})
                            .toLongLong();
    for (const VoucherStamp& p : posted)
        deleteDrawMonth(p);
    if (dues == 0)
        state.SkipWithError("no active draw membership");
    finish(state, dues);
}

// One member's draw receipt saved as the window saves it: the member's active numbers read, the
// amount spread over them, the voucher with its set-off rows written and committed.
void BenchDrawReceipt(benchmark::State& state) {
    const QVector<QVariantMap> members =
        rows(QString::fromUtf8(CompanyDb),
             QStringLiteral("SELECT DISTINCT r.AccountID, a.AccountName FROM Ref1 r JOIN Account a ON a.AccountID = "
                            "r.AccountID WHERE r.SubType = 'Active' ORDER BY r.AccountID LIMIT 500"));
    if (members.isEmpty()) {
        state.SkipWithError("no active draw membership");
        return;
    }
    QVector<qint64> posted;
    int next = 0;
    for (auto _ : state) {
        const QVariantMap& m = members.at(next++ % members.size());
        DrawReceiptInput in;
        in.date = g_info.yearEnd;
        in.vchNoText = QStringLiteral("B%1").arg(posted.size() + 1);
        in.memberName = m.value(QStringLiteral("AccountName")).toString();
        in.cashName = QStringLiteral("Cash");
        in.amount = Amount::fromStored(1500.0);
        in.spreadMemberId = m.value(QStringLiteral("AccountID")).toLongLong();
        in.shares = activeDrawsOf(in.spreadMemberId);
        spreadEqually(in.shares, in.amount);
        in.spreadFor = in.amount;
        posted.append(saveDrawReceipt(in));
    }
    for (qint64 id : posted)
        VoucherPosting::remove(VoucherPosting::stampOf(id), true);
    finish(state);
}

void OpenCompanyAndLogin(benchmark::State& state) {
    for (auto _ : state) {
        LeaveLoggedInCompany();
        // The windows that close with the company are gone before the next login, as the event
        // loop removes them while the login window waits: the home panel is made anew each time,
        // with its figures read from the company, as a person opening the company sees it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openBigCompany();
        Q_EMIT AppEvents::instance().companyOpened();
        Q_EMIT AppEvents::instance().loggedIn();
        paint(g_main.get());
    }
    finish(state);
}

void StartToCompanyList(benchmark::State& state) {
    // From the shared databases to the company list on the screen, as the program starts (the
    // splash's own pause aside).
    for (auto _ : state) {
        state.PauseTiming();
        g_main.reset();
        CloseAllDatabases();
        state.ResumeTiming();
        OpenSharedDatabases();
        g_main = std::make_unique<MDIForm1>();
        g_main->show();
        ShowCompanySelection();
        auto* list = g_main->findChild<frmCompanyList*>(QStringLiteral("frmCompanyList"));
        if (!list || list->Lv1Rows->rowCount() < g_info.companies) {
            state.SkipWithError("the company list does not list every company");
            break;
        }
        paint(g_main.get());
    }
    // The big company is opened again for whatever runs next.
    openBigCompany();
    finish(state, g_info.companies);
}

// One running-balance loan's ledger over the year: the party's rows read and walked, the interest
// charged between its daily movements.
void LoanWalk(benchmark::State& state) {
    qint64 lines = 0;
    for (auto _ : state) {
        const LoanWalkResult r =
            walkLoanLedger(loanLedgerRows(g_info.dailyLoanPartyId), g_info.yearStart, g_info.yearEnd,
                           loanRateOf(g_info.dailyLoanPartyId).value_or(0));
        lines = r.lines.size();
        benchmark::DoNotOptimize(r.interest);
    }
    if (lines < g_info.yearStart.daysTo(g_info.yearEnd))
        state.SkipWithError("the loan ledger walks fewer rows than the days of the year");
    finish(state, lines);
}

// The year change of the big company through its window: the masters copied, every balance and
// open item carried into a new company database, its progress bar shown. The new year is removed
// again after each run.
void YearChange(benchmark::State& state) {
    qint64 carried = 0;
    for (auto _ : state) {
        frmChangeFinancialYear w;
        w.show();
        if (!w.LoadCompany(QStringLiteral("Big"), g_info.folder)) {
            state.SkipWithError("the closing year cannot be read");
            break;
        }
        int barShown = 0;
        QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged, [&] { barShown += w.ProgressBar1->isVisible(); });
        if (!w.cmdCreateCompany_Click() || barShown == 0) {
            state.SkipWithError("the year change failed or showed no progress");
            break;
        }
        takeBenchMessages();  // its confirmation
        state.PauseTiming();
        const QString folder = resolveDataPath(w.txtPath->text()) + QStringLiteral("/Data ") + w.txtCompanyID->text();
        const QString file = folder + QStringLiteral("/Brevant12.db");
        {
            const QString conn = Db::uniqueName(QStringLiteral("BenchYear"));
            QSqlDatabase n = Db::open(conn, file, true);
            carried = scalar(n, QStringLiteral("SELECT count(*) FROM Account")).toLongLong() +
                      scalar(n, QStringLiteral("SELECT count(*) FROM Ref")).toLongLong();
            n = QSqlDatabase();
            Db::close(conn);
        }
        exec(CompanyListDb, QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {w.txtCompanyID->text().toLongLong()});
        QDir(folder).removeRecursively();
        // The change leaves the closing year closed and nobody logged in: the big company is
        // opened again for the next run and the benchmarks after this one.
        openBigCompany();
        Q_EMIT AppEvents::instance().companyOpened();
        Q_EMIT AppEvents::instance().loggedIn();
        state.ResumeTiming();
    }
    finish(state, carried);
}

// The new year made from the big company for the lines below: made once in a process, opened and
// logged into; the caller opens the big company again. runBenchmarks removes it once they have
// run, so that the home holds no next year of the big company for a later year change to meet
// (which would then ask whether to make one more).
std::optional<YearChangeResult> g_newYear;

void newYearOfBigCompany() {
    if (!g_newYear)
        g_newYear = ChangeFinancialYear(
            {g_info.folder, dataPath(), g_info.yearEnd.addDays(1), g_info.yearEnd.addYears(1)});
    OpenCompany(g_newYear->folder);
    if (!Login(QString::fromUtf8(kBigCompanyUser), QString::fromUtf8(kBigCompanyPassword)))
        throw std::runtime_error("cannot log into the new year of the big company");
}

// Removes the new year made above, its folder and its company-list row.
void dropNewYearOfBigCompany() {
    if (!g_newYear)
        return;
    exec(CompanyListDb, QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {g_newYear->companyId});
    QDir(g_newYear->folder).removeRecursively();
    g_newYear.reset();
}

// The new year's reconciliation of its first month for the busiest bank, the closing year's
// waiting lines carried before the month's own: first screen and totals.
void NewYearReconciliationMonth(benchmark::State& state) {
    newYearOfBigCompany();
    auto* w = new frmBankReconciliation();
    w->show();
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(g_info.bankId));
    w->dtpFromDate->setDate(g_info.yearEnd.addDays(1));
    w->dtpToDate->setDate(g_info.yearEnd.addMonths(1));
    for (auto _ : state) {
        w->cmdOK_Click();
        paint(w);
    }
    const qint64 rows = w->GridRows->totalRows();
    if (rows == 0 || w->txtX3->text().isEmpty())
        state.SkipWithError("the new year's reconciliation lists no carried line");
    delete w;
    openBigCompany();
    finish(state, rows);
}

// A clearing date typed on a carried line of the new year's first month: stored, and the
// statement's totals counted again.
void NewYearClearingDate(benchmark::State& state) {
    newYearOfBigCompany();
    auto* w = new frmBankReconciliation();
    w->show();
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(g_info.bankId));
    const QDate start = g_info.yearEnd.addDays(1);
    w->dtpFromDate->setDate(start);
    w->dtpToDate->setDate(g_info.yearEnd.addMonths(1));
    w->cmdOK_Click();
    int n = 0;
    for (auto _ : state) {
        const QString refused = w->storeClearDate(0, (n++ % 2) ? QDate() : start.addDays(3));
        if (!refused.isEmpty()) {
            state.SkipWithError("the clearing date was refused");
            break;
        }
    }
    w->storeClearDate(0, QDate());
    delete w;
    openBigCompany();
    finish(state, 1);
}

// A backup archive of the big company's database (a consistent copy, zipped, read back), beside
// the same copy zipped by the zip command: both as MB/s of the database's size.
void Backup(benchmark::State& state) {
    const QString dir = g_home + QStringLiteral("/bench-backup");
    QDir().mkpath(dir);
    const QString dbFile = g_info.folder + QStringLiteral("/Brevant12.db");
    const double mb = double(QFileInfo(dbFile).size()) / 1e6;
    double seconds = 0, zipSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        WriteBackupArchive(dbFile, dir + QStringLiteral("/big.zip"), QStringLiteral("big.db"));
        seconds += double(t.nsecsElapsed()) / 1e9;
        ++runs;
        state.PauseTiming();
        // The same file, as the archive holds it, zipped by the zip command.
        SnapshotDatabase(dbFile, dir + QStringLiteral("/big.db"));
        QFile::remove(dir + QStringLiteral("/peer.zip"));
        QProcess zip;
        zip.setStandardOutputFile(QProcess::nullDevice());
        t.restart();
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-j"), dir + QStringLiteral("/peer.zip"), dir + QStringLiteral("/big.db")});
        if (!zip.waitForFinished(-1) || zip.exitCode() != 0) {
            state.SkipWithError("the zip command failed (scripts/setup installs it)");
            break;
        }
        zipSeconds += double(t.nsecsElapsed()) / 1e9;
        state.ResumeTiming();
    }
    if (runs > 0 && seconds > 0 && zipSeconds > 0) {
        state.counters["MB_s"] = mb * runs / seconds;
        state.counters["zip_MB_s"] = mb * runs / zipSeconds;
        state.counters["MB"] = mb;
    }
    QDir(dir).removeRecursively();
    finish(state);
}

// The account sheet of 5,000 new accounts read and imported into the big company (one
// transaction), the sheet written beforehand; the accounts are removed again between runs.
void AccountSheetImport(benchmark::State& state) {
    const QString dir = g_home + QStringLiteral("/bench-sheet");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/accounts.xlsx");
    const int count = g_small ? 200 : 5000;
    int round = 0;
    qint64 imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            XlsxWriter book(path, true);
            book.addSheet();
            const QStringList& headers = accountSheetHeaders();
            for (int c = 0; c < headers.size(); ++c)
                book.writeText(0, c, headers.at(c));
            for (int r = 1; r <= count; ++r) {
                book.writeText(r, 0, QStringLiteral("Sheet Party %1-%2").arg(round).arg(r));
                book.writeText(r, 1, QStringLiteral("Sundry Debtors"));
                book.writeNumber(r, 2, 100.0 + r);
                book.writeText(r, 3, QStringLiteral("D"));
                book.writeText(r, 6, QStringLiteral("Pune"));
                book.writeText(r, 9, QStringLiteral("98%1").arg(r, 8, 10, QLatin1Char('0')));
            }
            book.close();
        }
        state.ResumeTiming();
        const AccountImportResult res = importAccountSheet(readFirstSheet(path), 0, false);
        imported = res.created;
        state.PauseTiming();
        exec(companyDb(), QStringLiteral("DELETE FROM Account WHERE AccountName LIKE ?"),
             {QStringLiteral("Sheet Party %1-%").arg(round)});
        ++round;
        state.ResumeTiming();
    }
    QDir(dir).removeRecursively();
    if (imported != count)
        state.SkipWithError("not every row was imported");
    finish(state, imported);
}

// A workbook of a few hundred kilobytes whose parts unpack to six times 100 MB (the sheet and
// its strings among them) refused: the peak memory is the point.
void MultiPartWorkbookRefused(benchmark::State& state) {
    const QString dir = g_home + QStringLiteral("/bench-zip");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/parts.xlsx");
    const qint64 partBytes = (g_small ? 2 : 100) * qint64(1024 * 1024);
    {
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        archive_write_open_filename(a, QFile::encodeName(path).constData());
        const QByteArray chunk(1024 * 1024, 'a');
        const auto part = [&](const char* name, const QByteArray& head, qint64 fill, const QByteArray& tail) {
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, name);
            archive_entry_set_size(e, head.size() + fill + tail.size());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0600);
            archive_write_header(a, e);
            archive_entry_free(e);
            archive_write_data(a, head.constData(), size_t(head.size()));
            for (qint64 left = fill; left > 0; left -= chunk.size())
                archive_write_data(a, chunk.constData(), size_t(std::min<qint64>(left, chunk.size())));
            archive_write_data(a, tail.constData(), size_t(tail.size()));
        };
        part("xl/workbook.xml",
             "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>", 0, {});
        part("xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>", 0, {});
        part("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
             "</sheetData><!--", partBytes, "--></worksheet>");
        part("xl/sharedStrings.xml", "<sst><si><t>x</t></si><!--", partBytes, "--></sst>");
        for (const char* unused : {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml", "customXml/item1.xml",
                                   "xl/drawings/drawing1.xml"})
            part(unused, "<x><!--", partBytes, "--></x>");
        archive_write_close(a);
        archive_write_free(a);
    }
    bool refused = true;
    for (auto _ : state) {
        try {
            (void)readFirstSheet(path);
            refused = g_small;  // the small parts fit within the bound
        } catch (const XlsxError&) {
        }
    }
    QDir(dir).removeRecursively();
    if (!refused)
        state.SkipWithError("the workbook was read");
    finish(state);
}

// The address book on the big bank and the payment register of the whole year, both loaded, as
// the windows a rename finds open; closed again when this goes.
struct RenameWitnesses {
    std::unique_ptr<frmAddressBook> book = std::make_unique<frmAddressBook>();
    std::unique_ptr<frmPaymentRegister> payments = std::make_unique<frmPaymentRegister>();
    RenameWitnesses() {
        book->show();
        for (int r = 0; r < book->Lv1Rows->rowCount(); ++r)
            if (book->Lv1Rows->cellInteger(r, frmAddressBook::ColID) == g_info.bankId)
                book->Lv1->setCurrentIndex(book->Lv1Rows->index(r, frmAddressBook::ColName));
        payments->setHeader(QStringLiteral("PAYMENT REGISTER"));
        payments->show();
        payments->dtpFromDate->setDate(g_info.yearStart);
        payments->dtpToDate->setDate(g_info.yearEnd);
        payments->cmdok_Click();
        QCoreApplication::processEvents();
    }
    bool loaded() const { return book->lblAccountName->text() == bankRecord().name && payments->lvw1Rows->rowCount() > 0; }

    // The big bank's record as its window would save it again.
    static AccountRecord bankRecord() {
        const QVariantMap a = firstRow(companyDb(), QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {g_info.bankId});
        AccountRecord r;
        r.id = g_info.bankId;
        r.name = a.value(QStringLiteral("AccountName")).toString();
        r.groupName = a.value(QStringLiteral("AccountsGroupName")).toString();
        r.opBal = Amount::fromStored(a.value(QStringLiteral("OpBal")));
        r.debit = a.value(QStringLiteral("DC")).toString() != QLatin1String("C");
        return r;
    }
};

// The size of the company file's write-ahead log, in MB.
double companyLogMB() {
    return double(QFileInfo(companyDb().databaseName() + QStringLiteral("-wal")).size()) / 1e6;
}

// The big bank saved under another name and group, and its notices taken by the open windows.
void saveBankAs(const QString& name, const QString& group) {
    AccountRecord r = RenameWitnesses::bankRecord();
    r.name = name;
    r.groupName = group;
    saveAccount(r, {}, {});
    QCoreApplication::processEvents();
}

// The big bank (about 100,000 lines) renamed and moved to another group with the address book and
// the payment register open, each round back and forth: every line, reference and voucher copy
// of its name and groups rewritten in one transaction, and both windows read again.
void RenameAccountWithWindows(benchmark::State& state) {
    const AccountRecord bank = RenameWitnesses::bankRecord();
    const qint64 group = saveGroup({QStringLiteral("Bench Moved Banks"), false, bank.groupName, false});
    RenameWitnesses open;
    if (!open.loaded())
        state.SkipWithError("the windows did not load");
    int round = 0;
    for (auto _ : state) {
        // Each rename from an idle program, as the floor's from an empty log (a series of renames
        // at once is RenameSeriesLog's).
        state.PauseTiming();
        settleLogCopy();
        state.ResumeTiming();
        if (++round % 2)
            saveBankAs(bank.name + QStringLiteral(" Moved"), QStringLiteral("Bench Moved Banks"));
        else
            saveBankAs(bank.name, bank.groupName);
    }
    if (round % 2)
        saveBankAs(bank.name, bank.groupName);
    if (open.book->lblAccountName->text() != bank.name)
        state.SkipWithError("the address book did not follow the rename");
    deleteGroup(group);
    finish(state, g_info.bankLines);
}

// The lines of the big company as a file of the last version holds them, for a round of the first
// opening's keys: no line holds a key, no key is marked and the key's index is gone; committed and
// the log copied, outside the timing.
void unkeyLines(sqlite3* raw) {
    sqlite3_exec(raw,
                 "DROP INDEX IF EXISTS ixLedgerLineKey; BEGIN IMMEDIATE; UPDATE Ledger SET LineKey = NULL; "
                 "DELETE FROM KeyMark WHERE Name = 'Ledger.LineKey'; COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(raw, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}
sqlite3* openRawCompany(benchmark::State& state) {
    sqlite3* raw = nullptr;
    const QByteArray file = companyDb().databaseName().toUtf8();
    if (sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("the company file did not open");
        sqlite3_close(raw);
        return nullptr;
    }
    sqlite3_exec(raw, "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 0; PRAGMA busy_timeout = 10000", nullptr,
                 nullptr, nullptr);
    return raw;
}

// The first opening of a file of the last version gives every line of the big company (1.36M) its
// key, as the upkeep does in its transaction: each line its key, the mark, the key's index made
// over them, one durable commit. Each round from lines without keys and an empty log.
void LineKeysFirstOpen(benchmark::State& state) {
    settleLogCopy();
    sqlite3* raw = openRawCompany(state);
    if (!raw)
        return;
    QStringList index;
    for (const QString& st : schema::companyTableStatements(QStringLiteral("Ledger")))
        if (st.contains(QLatin1String("ixLedgerLineKey")))
            index << st;
    for (auto _ : state) {
        state.PauseTiming();
        unkeyLines(raw);
        state.ResumeTiming();
        Transaction tx(companyDb());
        schema::giveLineKeys(companyDb(), true);
        for (const QString& st : index)
            exec(companyDb(), st);
        tx.commit();
        state.PauseTiming();
        settleLogCopy();
        state.ResumeTiming();
    }
    if (scalar(companyDb(), QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE LineKey IS NULL")).toLongLong() != 0)
        state.SkipWithError("a line was left without a key");
    sqlite3_close(raw);
    finish(state, g_info.ledgerLines);
}

// The floor under the first opening's keys: the same lines given a key each by one bare UPDATE and
// one durable COMMIT on a raw connection, each round from lines without keys and an empty log; the
// lines are keyed again as the program keys them after the last round.
void LineKeysFloor(benchmark::State& state) {
    settleLogCopy();
    sqlite3* raw = openRawCompany(state);
    if (!raw)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        unkeyLines(raw);
        state.ResumeTiming();
        if (sqlite3_exec(raw, "BEGIN IMMEDIATE; UPDATE Ledger SET LineKey = rowid; COMMIT", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(raw));
    }
    unkeyLines(raw);
    sqlite3_close(raw);
    {
        Transaction tx(companyDb());
        schema::giveLineKeys(companyDb());
        for (const QString& st : schema::companyTableStatements(QStringLiteral("Ledger")))
            if (st.contains(QLatin1String("ixLedgerLineKey")))
                exec(companyDb(), st);
        tx.commit();
    }
    finish(state, g_info.ledgerLines);
}

// The floor under the account's rename: the same lines, references and vouchers of the big bank
// written by bare UPDATEs and one durable COMMIT, as the sqlite3 shell writes them on the same
// file (synchronous FULL, the log never copied inside the commit; it is copied between rounds,
// outside the timing). The rounds go back and forth between the bank's own name and group and
// another, and end on its own.
void RenameFloor(benchmark::State& state) {
    const AccountRecord bank = RenameWitnesses::bankRecord();
    const qint64 moved = saveGroup({QStringLiteral("Bench Floor Banks"), false, bank.groupName, false});
    settleLogCopy();
    const QVariantMap own = firstRow(companyDb(),
                                     QStringLiteral("SELECT AccountsGroupID, UnderGroupID, UnderGroupName FROM Ledger "
                                                    "WHERE AccountID = ? LIMIT 1"),
                                     {g_info.bankId});
    const QVariantMap other = firstRow(companyDb(),
                                       QStringLiteral("SELECT g.AccountsGroupID, g.UnderGroupID, u.AccountsGroupName AS UnderGroupName "
                                                      "FROM AccountsGroup g LEFT JOIN AccountsGroup u ON "
                                                      "u.AccountsGroupID = g.UnderGroupID WHERE g.AccountsGroupID = ?"),
                                       {moved});
    sqlite3* raw = nullptr;
    const QByteArray file = companyDb().databaseName().toUtf8();
    if (sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("the company file did not open");
        sqlite3_close(raw);
        return;
    }
    sqlite3_exec(raw, "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = 0; PRAGMA busy_timeout = 10000", nullptr,
                 nullptr, nullptr);
    const char* statements[] = {
        "UPDATE Ledger SET AccountName=?1, UnderGroupID=?2, UnderGroupName=?3, AccountsGroupID=?4, AccountsGroupName=?5 "
        "WHERE AccountID=?6",
        "UPDATE Ref SET AccountName=?1, UnderGroupID=?2, UnderGroupName=?3, AccountsGroupID=?4, AccountsGroupName=?5 "
        "WHERE AccountID=?6",
        "UPDATE Voucher SET AccountName=?1 WHERE AccountID=?6",
        "UPDATE Voucher SET PartyName=?1 WHERE PartyID=?6",
    };
    // One round: every statement with the values of the name and group given, committed.
    const auto write = [&](const QString& name, const QVariantMap& g, const QString& groupName) {
        bool ok = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const QByteArray n = name.toUtf8(), under = g.value(QStringLiteral("UnderGroupName")).toString().toUtf8(),
                         gn = groupName.toUtf8();
        for (const char* sql : statements) {
            sqlite3_stmt* st = nullptr;
            ok = ok && sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) == SQLITE_OK;
            if (ok) {
                sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, 2, g.value(QStringLiteral("UnderGroupID")).toLongLong());
                sqlite3_bind_text(st, 3, under.constData(), int(under.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, 4, g.value(QStringLiteral("AccountsGroupID")).toLongLong());
                sqlite3_bind_text(st, 5, gn.constData(), int(gn.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(st, 6, g_info.bankId);
                ok = sqlite3_step(st) == SQLITE_DONE;
            }
            sqlite3_finalize(st);
        }
        ok = ok && sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            state.SkipWithError(sqlite3_errmsg(raw));
        }
        return ok;
    };
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_wal_checkpoint_v2(raw, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        state.ResumeTiming();
        const bool ok = ++round % 2 ? write(bank.name + QStringLiteral(" Moved"), other, QStringLiteral("Bench Floor Banks"))
                                    : write(bank.name, own, bank.groupName);
        if (!ok)
            break;
    }
    if (round % 2)
        write(bank.name, own, bank.groupName);
    sqlite3_wal_checkpoint_v2(raw, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(raw);
    deleteGroup(moved);
    finish(state, g_info.bankLines);
}

// Ten renames of the big bank in a row, the event loop turning once between two of them (each
// copy of the log starts, and the next save comes at once). Its figures: the largest the log
// grew to against the log one rename leaves, and the day book of the busiest month read right
// after the series against the same read right after that one rename.
void RenameSeriesLog(benchmark::State& state) {
    const AccountRecord bank = RenameWitnesses::bankRecord();
    const qint64 group = saveGroup({QStringLiteral("Bench Series Banks"), false, bank.groupName, false});
    const auto dayBookMs = [] {
        std::vector<double> ms;
        qint64 rows = 0;
        // One read to warm the caches, then the median of five.
        for (int i = 0; i < 6; ++i) {
            QElapsedTimer t;
            t.start();
            rows = LoadDayBook(g_info.busyMonth, g_info.busyMonth.addMonths(1).addDays(-1), {}).size();
            if (i > 0)
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        return rows == g_info.busyMonthLines ? ms[2] : -1.0;
    };
    double oneLog = 0, largest = 0, before = 0, after = 0, settled = 0, idleBefore = 0;
    int round = 0;
    const auto rename = [&] {
        if (++round % 2)
            saveBankAs(bank.name + QStringLiteral(" Moved"), QStringLiteral("Bench Series Banks"));
        else
            saveBankAs(bank.name, bank.groupName);
    };
    for (auto _ : state) {
        state.PauseTiming();
        settleLogCopy();
        rename();
        oneLog = companyLogMB();
        before = dayBookMs();
        settleLogCopy();
        idleBefore = dayBookMs();
        state.ResumeTiming();
        largest = 0;
        for (int i = 0; i < 10; ++i) {
            rename();  // its notices taken: the event loop turns once
            largest = std::max(largest, companyLogMB());
        }
        state.PauseTiming();
        after = dayBookMs();
        settleLogCopy();
        settled = dayBookMs();
        state.ResumeTiming();
    }
    if (round % 2)
        saveBankAs(bank.name, bank.groupName);
    settleLogCopy();
    deleteGroup(group);
    if (before < 0 || after < 0 || settled < 0)
        state.SkipWithError("the day book does not list every line of the month");
    state.counters["one_log_MB"] = oneLog;
    state.counters["series_log_MB"] = largest;
    state.counters["daybook_before_ms"] = before;
    state.counters["daybook_after_ms"] = after;
    state.counters["daybook_idle_ms"] = settled;
    state.counters["daybook_idle_before_ms"] = idleBefore;
    finish(state, g_info.bankLines);
}

// A group holding the big bank (about 100,000 lines) renamed with the address book and the
// payment register open: the group columns of its accounts' lines rewritten, both windows read
// again. The bank is moved into the group beforehand and back afterwards, outside the timing.
void RenameGroupWithWindows(benchmark::State& state) {
    const AccountRecord bank = RenameWitnesses::bankRecord();
    const GroupEntry entry{QStringLiteral("Bench Renamed Banks"), false, bank.groupName, false};
    const qint64 group = saveGroup(entry);
    saveBankAs(bank.name, entry.name);
    RenameWitnesses open;
    if (!open.loaded())
        state.SkipWithError("the windows did not load");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settleLogCopy();
        state.ResumeTiming();
        GroupEntry renamed = entry;
        renamed.name = QStringLiteral("%1 %2").arg(entry.name).arg(++round);
        saveGroup(renamed, group);
        QCoreApplication::processEvents();
    }
    const bool followed = open.book->lblGroupName->text() == QStringLiteral("%1 %2").arg(entry.name).arg(round);
    saveBankAs(bank.name, bank.groupName);
    deleteGroup(group);
    if (!followed)
        state.SkipWithError("the address book did not follow the rename");
    finish(state, g_info.bankLines);
}

struct BenchEntry {
    const char* name;
    void (*fn)(benchmark::State&);
};

const BenchEntry kBenchmarks[] = {
    {"AllBalances", AllBalances},
    {"AllBalancesMidYear", AllBalancesMidYear},
    {"LedgerCliFourDates", LedgerCliFourDates},
    {"TrialBalanceWindow", TrialBalanceWindow},
    {"TrialBalanceQuery", TrialBalanceQuery},
    {"TrialBalanceMidYear", TrialBalanceMidYear},
    {"ProfitLossQuery", ProfitLossQuery},
    {"BalanceSheetQuery", BalanceSheetQuery},
    {"BalanceSheetMidYear", BalanceSheetMidYear},
    {"LogBookQuery", LogBookQuery},
    {"LogBookWindow", LogBookWindow},
    {"LogBookPreview", LogBookPreview},
    {"BankReconciliationWindow", BankReconciliationWindow},
    {"DayBookQuery", DayBookQuery},
    {"DayBookWindow", DayBookWindow},
    {"OutstandingWindow", OutstandingWindow},
    {"GroupLedgerDebtors", GroupLedgerDebtors},
    {"DuesListQuery", DuesListQuery},
    {"DuesListWindow", DuesListWindow},
    {"DuesListWindowYear", DuesListWindowYear},
    {"DuesListWindowOpen", DuesListWindowOpen},
    {"CaseReport", CaseReport},
    {"CaseReportWindow", CaseReportWindow},
    {"QuickReceipt", QuickReceipt},
    {"DrawMonthPost", BenchDrawMonthPost},
    {"DrawReceipt", BenchDrawReceipt},
    {"LoanWalk", LoanWalk},
    {"OpenCompanyAndLogin", OpenCompanyAndLogin},
    {"StartToCompanyList", StartToCompanyList},
    {"YearChange", YearChange},
    {"NewYearReconciliationMonth", NewYearReconciliationMonth},
    {"NewYearClearingDate", NewYearClearingDate},
    {"Backup", Backup},
    {"AccountSheetImport", AccountSheetImport},
    {"RenameAccountWithWindows", RenameAccountWithWindows},
    {"RenameGroupWithWindows", RenameGroupWithWindows},
    {"RenameFloor", RenameFloor},
    {"LineKeysFirstOpen", LineKeysFirstOpen},
    {"LineKeysFloor", LineKeysFloor},
    {"RenameSeriesLog", RenameSeriesLog},
    {"MultiPartWorkbookRefused", MultiPartWorkbookRefused},
};

void registerBenchmarks() {
    for (const BenchEntry& b : kBenchmarks) {
        auto* r = benchmark::RegisterBenchmark(b.name, [fn = b.fn](benchmark::State& state) {
                      resetPeak();
                      fn(state);
                  })->Unit(benchmark::kMillisecond)->UseRealTime();
        if (g_small)
            r->Iterations(1);
    }
}

// Opens the home's big company, logged in, under a shown main window.
void openHome() {
    g_info = readBigCompanyInfo(g_home);
    if (g_info.folder.isEmpty())
        throw std::runtime_error("no generated company in " + g_home.toStdString() + "; run --generate first");
    Home::setDir(g_home);
    OpenSharedDatabases();
    g_main = std::make_unique<MDIForm1>();
    g_main->show();
    openBigCompany();
    Q_EMIT AppEvents::instance().companyOpened();
    Q_EMIT AppEvents::instance().loggedIn();
}

// Every account's balance as the program computes it equals ledger-cli's on the same postings.
int checkAgainstLedger(const QString& journal) {
    writeLedgerJournal(journal);
    const QMap<qint64, qint64> peer = ledgerCliBalances(journal);
    const std::optional<QHash<qint64, double>> accounts = MasterBalancesAsOn(g_info.yearEnd);
    if (!accounts)
        return 1;
    int wrong = 0;
    qint64 nonZero = 0;
    for (auto a = accounts->constBegin(); a != accounts->constEnd(); ++a) {
        const qint64 id = a.key();
        const qint64 ours = qRound64(a.value() * 100.0);
        const qint64 theirs = peer.value(id, 0);
        nonZero += ours != 0;
        if (ours != theirs && ++wrong <= 10)
            std::fprintf(stderr, "account %lld: balance %lld paise, ledger-cli %lld paise\n", static_cast<long long>(id),
                         static_cast<long long>(ours), static_cast<long long>(theirs));
    }
    if (accounts->size() != g_info.accounts || nonZero < g_info.accounts / 2)
        ++wrong;
    // The trial balance's figure of every account it lists, and the accounts it leaves out for a
    // zero balance, agree with ledger-cli too (the generated books hold no line the trial balance
    // leaves out, and no line of the second book).
    const TrialView trial = LoadClosingTrialAlphabetic(g_info.yearEnd, {}, false);
    qint64 listed = 0;
    for (const TrialRow& r : trial.rows) {
        if (!r.key)
            continue;
        ++listed;
        const qint64 ours = r.debit ? r.debit->paise() : -r.credit.value_or(Amount()).paise();
        const qint64 theirs = peer.value(*r.key, 0);
        if (ours != theirs && ++wrong <= 10)
            std::fprintf(stderr, "trial balance of %s: %lld paise, ledger-cli %lld paise\n", qPrintable(r.head),
                         static_cast<long long>(ours), static_cast<long long>(theirs));
    }
    if (trial.totalDr() != trial.totalCr() || listed == 0)
        ++wrong;
    std::fprintf(stderr, "%lld trial balance figures checked against ledger-cli\n", static_cast<long long>(listed));
    std::fprintf(stderr, "%lld accounts checked against ledger-cli, %d differ\n",
                 static_cast<long long>(accounts->size()), wrong);
    return wrong == 0 ? 0 : 1;
}

QString takeOption(QStringList& args, const QString& name) {
    const int i = args.indexOf(name);
    if (i < 0)
        return QString();
    const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
    args.remove(i, std::min<qsizetype>(2, args.size() - i));
    return value.isEmpty() ? QStringLiteral("-") : value;
}

bool takeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

int runBenchmarks(const QStringList& rest, const char* argv0) {
    std::vector<std::string> keep{argv0};
    for (const QString& a : rest)
        keep.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& s : keep)
        argv.push_back(s.data());
    int argc = int(argv.size());
    benchmark::Initialize(&argc, argv.data());
    if (benchmark::ReportUnrecognizedArguments(argc, argv.data()))
        return 2;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The big company is open again: the new year is no longer open.
    dropNewYearOfBigCompany();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    QStringList args = QCoreApplication::arguments().mid(1);
    installBenchMessages();
    // The main window goes before the application object does.
    struct MainWindowGone {
        ~MainWindowGone() {
            g_main.reset();
            CloseAllDatabases();
        }
    } mainWindowGone;
    try {
        const QString table = takeOption(args, QStringLiteral("--table"));
        if (!table.isEmpty())
            return printBenchTable(table);
        const QString peer = takeOption(args, QStringLiteral("--peer"));
        if (!peer.isEmpty()) {
            const int runs = std::max(1, takeOption(args, QStringLiteral("--runs")).toInt());
            return timeLedgerPeer(peer, runs, takeOption(args, QStringLiteral("--out")));
        }
        const QString smallCheck = takeOption(args, QStringLiteral("--small-check"));
        if (!smallCheck.isEmpty()) {
            g_small = true;
            g_home = QDir(smallCheck).absoluteFilePath(QStringLiteral("home"));
            g_journal = QDir(smallCheck).absoluteFilePath(QStringLiteral("book.ledger"));
            generateBigCompany(g_home, BigCompanySize::small());
            openHome();
            if (checkAgainstLedger(g_journal) != 0)
                return 1;
            // The year end, and a day inside the year (the balances as on it from the kept month sums).
            for (const QDate& asOn : {g_info.yearEnd, g_info.yearStart.addMonths(6).addDays(-1)})
                if (checkStatementsByChain(smallCheck, g_info.yearStart, asOn) != 0)
                    return 1;
            if (checkYearChangeByChain(smallCheck, g_info.folder, g_info.yearEnd) != 0)
                return 1;
            return runBenchmarks(args, argv[0]);
        }
        g_home = takeOption(args, QStringLiteral("--home"));
        if (g_home.isEmpty())
            throw std::runtime_error("--home DIR is needed");
        g_home = QDir(g_home).absolutePath();
        g_journal = g_home + QStringLiteral("/book.ledger");
        g_small = takeFlag(args, QStringLiteral("--small"));
        if (takeFlag(args, QStringLiteral("--generate"))) {
            const BigCompanySize size = g_small ? BigCompanySize::small() : BigCompanySize();
            const BigCompanyInfo made = readBigCompanyInfo(g_home);
            if (!made.folder.isEmpty() && QSettings(g_home + QStringLiteral("/bench-book.ini"), QSettings::IniFormat)
                                                  .value(QStringLiteral("key"))
                                                  .toString() == size.key()) {
                std::fprintf(stderr, "reusing the company made before in %s\n", qPrintable(g_home));
                return 0;
            }
            QDir(g_home).removeRecursively();
            generateBigCompany(g_home, size);
            return 0;
        }
        const QString journal = takeOption(args, QStringLiteral("--journal"));
        const bool checkKept = takeFlag(args, QStringLiteral("--check-kept"));
        openHome();
        if (checkKept) {
            checkKeptSums(QString::fromUtf8(CompanyDb));
            std::fprintf(stderr, "the kept sums agree with the lines\n");
            return 0;
        }
        if (!journal.isEmpty()) {
            writeLedgerJournal(journal);
            return 0;
        }
        return runBenchmarks(args, argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_books: %s\n", e.what());
        return 1;
    }
}
