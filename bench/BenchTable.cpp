/*
 * Supports a benchmark run in three ways: it answers message boxes without a person, times
 * ledger-cli as the yardstick, and judges the results. The box handler and the count it keeps work
 * inside the benchmark process. The two other parts meet through files: the peer timing writes a
 * small JSON result, and the table printer later reads it from the run's folder beside one JSON
 * file per benchmark. The printer walks a fixed list of targets, works out for each whether its
 * limits are met, and turns the number of misses into the exit code.
 */
#include "BenchTable.h"

#include "platform/Msg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts boxes for the whole process: both handler methods add to it and takeBenchMessages() sets
// it back to zero.
int g_messages = 0;

class BenchMessages : public hv::MsgHandler {
public:
    // Returns at once instead of waiting for a click, so a run with no one at the screen cannot
    // hang here. The answer must fit the buttons offered: a plain notice gets Ok, a question gets
    // No, and other button sets get Cancel, so the code that asked takes its declining path.
    hv::MsgResult box(const QString& text, hv::MsgButtons buttons, hv::MsgIcon, const QString& title) override {
        ++g_messages;
        std::fprintf(stderr, "message box \"%s\": %s\n", qPrintable(title), qPrintable(text));
        switch (buttons) {
        case hv::MsgButtons::Ok: return hv::MsgResult::Ok;
        case hv::MsgButtons::YesNo: return hv::MsgResult::No;
        default: return hv::MsgResult::Cancel;
        }
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override {
        ++g_messages;
        std::fprintf(stderr, "input box: %s\n", qPrintable(prompt));
        // No value at all, which a caller can tell apart from an empty text that was entered.
        return std::nullopt;
    }
};

// Takes the vector by value because it sorts it, so the caller's order is kept. An odd count gives
// the middle value; an even count gives the mean of the two middle ones, so {4, 1, 3, 2} gives (2
// + 3) / 2 = 2.5. An empty list gives 0 rather than reading past the end.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One line of the table with the rules it is judged by. The entries of kTargets fill it by
// position, so a new field belongs at the end with a default; putting one in the middle would
// shift the meaning of the existing numbers.
struct Target {
    const char* name;
    const char* what;
    double limitMs;      // 0: measured only
    // Takes effect only where `peer` is set, since the ratio is not worked out otherwise.
    double minPeerRatio; // 0: no bound on the ratio to the peer
    double limitMiB;     // 0: no memory bound
    bool peer = false;   // the ratio to ledger-cli is shown
    bool throughput = false;  // MB/s beside the zip command's, in place of the ratio
    bool agreement = false;   // met when no figure differs from ledger-cli's ("differ" is 0)
    const char* floor = nullptr;  // met when the median is at most floorRatio times this line's median
    double floorRatio = 0;
    bool seriesLog = false;   // met when the log and the day book after the series stay near one rename's
};

const Target kTargets[] = {
    {"AllBalances", "every account's balance as on the year end", 100, 200, 100, true},
    {"AllBalancesMidYear", "every account's balance as on a mid-year date", 50, 0, 0, true},
    {"LedgerCliFourDates", "every balance as on four days of the year equal to ledger-cli's", 0, 0, 0, false, false, true},
    {"TrialBalanceWindow", "trial balance as on the year end: first screen and totals", 50, 300, 0, true},
    {"TrialBalanceQuery", "trial balance as on the year end: every account, as a print", 100, 300, 0, true},
    {"TrialBalanceMidYear", "trial balance as on a day in the middle of a month", 100, 0, 0, true},
    {"ProfitLossQuery", "profit and loss account of the year with the company's stock method", 150, 0, 0},
    {"BalanceSheetQuery", "balance sheet as on the year end: balances counted, stock, net result, sections", 150, 0, 0},
    {"BalanceSheetMidYear", "balance sheet as on a mid-year date: the same", 150, 0, 0},
    {"LogBookQuery", "log book of one account: every row, as a print reads it", 120, 0, 60},
    {"LogBookWindow", "log book of one account: first screen and totals shown", 35, 0, 0},
    {"LogBookPreview", "print preview of the log book of one account over the year: first page shown", 1000, 0, 150},
    {"BankReconciliationWindow", "bank reconciliation of the busiest bank over the year: first screen and totals", 100, 0, 0},
    {"DayBookQuery", "day book of the busiest month: every line (as a print)", 250, 0, 0},
    {"DayBookWindow", "day book of the busiest month: first screen and totals", 35, 0, 0},
    {"OutstandingWindow", "outstanding analysis over every party as on the year end: first screen and totals", 300, 0, 0},
    {"GroupLedgerDebtors", "group ledger of the sundry debtors over the year: the window lists it", 300, 0, 0},
    {"DuesListQuery", "dues list of a month over every case: query", 300, 0, 0},
    {"DuesListWindow", "dues list of a month over every case: the window shows it", 300, 0, 0},
    {"DuesListWindowYear", "dues list of the whole year (every open instalment): the window shows it", 300, 0, 0},
    {"DuesListWindowOpen", "dues list of 50,000 open instalments: the window shows it", 300, 0, 0},
    {"CaseReport", "case report over every case of the year", 0, 0, 0},
    {"CaseReportWindow", "case report over every case of the year: the window shows it", 300, 0, 0},
    {"QuickReceipt", "one quick receipt with its spread, committed", 5, 0, 0},
    {"DrawMonthPost", "one month of draw dues over every active membership, committed", 300, 0, 0},
    {"DrawReceipt", "one member's draw receipt with its spread, committed", 5, 0, 0},
    {"LoanWalk", "one running-balance loan's interest walk over a year of daily rows", 20, 0, 0},
    {"OpenCompanyAndLogin", "opening the big company to the logged-in main window", 500, 0, 0},
    {"StartToCompanyList", "start to the company list of 50 companies", 500, 0, 0},
    {"YearChange", "new financial year: masters, every balance and open item carried", 5000, 0, 0},
    {"NewYearReconciliationMonth", "new year's reconciliation of its first month after the year change: first screen and totals", 100, 0, 0},
    {"NewYearClearingDate", "a clearing date typed on a carried line of the new year: stored and totals counted", 100, 0, 0},
    {"Backup", "backup archive of the company database (MB/s; zip command's)", 0, 0, 0, false, true},
    {"AccountSheetImport", "account sheet of 5,000 rows read and imported in one transaction", 2000, 0, 0},
    {"RenameFloor", "the same lines and vouchers by bare UPDATEs and one durable COMMIT", 0, 0, 0},
    {"RenameAccountWithWindows", "account of 100,000 lines renamed and moved, address book and payment register open", 0, 0, 0,
     false, false, false, "RenameFloor", 1.3},
    {"RenameGroupWithWindows", "group of 100,000 lines renamed, address book and payment register open", 0, 0, 0,
     false, false, false, "RenameFloor", 1.0},
    {"RenameSeriesLog", "ten account renames in a row: the log's largest against one rename's", 0, 0, 0,
     false, false, false, nullptr, 0, true},
    {"LineKeysFloor", "every line of the company given a key by one bare UPDATE and one durable COMMIT", 0, 0, 0},
    {"LineKeysFirstOpen", "every line of a file of the last version given its key at its first opening, its index made",
     0, 0, 0, false, false, false, "LineKeysFloor", 1.3},
    {"MultiPartWorkbookRefused", "workbook of six 100 MB parts (packed small) refused", 0, 0, 300},
};

QString figure(double ms) {
    return ms >= 100 ? QString::number(ms, 'f', 0) + QStringLiteral(" ms") : QString::number(ms, 'f', ms >= 10 ? 1 : 2) + QStringLiteral(" ms");
}

}  // namespace

void installBenchMessages() {
    // Static because the handler is passed by address and must outlive this call.
    static BenchMessages handler;
    hv::Msg::setHandler(&handler);
}

// Reads and clears in one step, so a box is reported to one caller only. YearChange relies on
// this: it calls here to drop its own expected confirmation before finish() would treat it as an
// error.
int takeBenchMessages() { return std::exchange(g_messages, 0); }

int timeLedgerPeer(const QString& journal, int runs, const QString& out) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        // The balances themselves are not needed; discarding them keeps this process from
        // buffering the output during the timing.
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        // Started before the process is, so the time covers ledger's start-up, its reading of the
        // journal and its exit.
        clock.start();
        p.start(QStringLiteral("ledger"), {QStringLiteral("-f"), journal, QStringLiteral("bal")});
        // Waits without a time limit. A program that could not start, a crash and a non-zero exit
        // code all end the whole timing here, and no result file is written.
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "ledger failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // Covers children that have ended and been waited for, which holds for every run by now. The
    // maximum is that of the largest single child, not a sum, and Linux gives it in KiB: 204800
    // becomes 200 MiB.
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    QJsonObject o{{"median_ms", median(times)}, {"peak_MiB", double(u.ru_maxrss) / 1024.0}, {"runs", runs}};
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QJsonDocument(o).toJson());
    return 0;
}

int printBenchTable(const QString& folder) {
    const QDir dir(folder);
    // A file that cannot be opened or parsed gives an empty object, which the callers below take
    // as "no result".
    auto readJson = [&dir](const QString& name) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return QJsonObject();
        // The spread of a counter that is 0 in every run is written as NaN, which is not JSON.
        QByteArray text = f.readAll();
        // A single such word would make the parser reject the whole file and the benchmark would
        // look failed. Matching the ": " before it limits the change to the value position, and
        // null then reads as 0.
        for (const char* word : {"-NaN", "NaN", "-Infinity", "Infinity"})
            text.replace(QByteArray(": ") + word, QByteArray(": null"));
        return QJsonDocument::fromJson(text).object();
    };
    const QJsonObject peer = readJson(QStringLiteral("peer.json"));
    // Stays 0 without a usable peer.json; the ratios are then shown as "-" and not judged, and the
    // closing ledger row is left out.
    const double peerMs = peer.value(QStringLiteral("median_ms")).toDouble();
    QSettings info(dir.filePath(QStringLiteral("info.ini")), QSettings::IniFormat);
    std::printf("\nThe company: %s accounts, %s cases, %s receipts, %s ledger lines; log book account %s lines; "
                "busiest month %s lines; %s companies.\n\n",
                qPrintable(info.value("accounts").toString()), qPrintable(info.value("cases").toString()),
                qPrintable(info.value("receipts").toString()), qPrintable(info.value("ledgerLines").toString()),
                qPrintable(info.value("bankLines").toString()), qPrintable(info.value("busyMonthLines").toString()),
                qPrintable(info.value("companies").toString()));
    std::printf("%-21s %-56s %10s %9s %10s %9s %9s  %s\n", "benchmark", "what", "median", "target", "vs ledger",
                "peak", "rows", "met");
    // The median run of a line, and its time in ms.
    const auto medianOf = [&readJson](const char* name) {
        const QJsonObject o = readJson(QString::fromUtf8(name) + QStringLiteral(".json"));
        QJsonObject med;
        // With repetitions the list holds the single runs and their aggregates: the first
        // iteration is taken as a stand-by, and the median replaces it when it comes. A benchmark
        // run once has no aggregates, so its one iteration stays.
        for (const QJsonValue& v : o.value(QStringLiteral("benchmarks")).toArray()) {
            const QJsonObject r = v.toObject();
            if (r.value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median") ||
                (med.isEmpty() && r.value(QStringLiteral("run_type")).toString() == QLatin1String("iteration")))
                med = r;
        }
        return med;
    };
    // Brings the time to milliseconds from the unit written beside it: 2500 us gives 2.5. A value
    // in ms, or without a unit, passes unchanged.
    const auto msOf = [](const QJsonObject& med) {
        double ms = med.value(QStringLiteral("real_time")).toDouble();
        const QString unit = med.value(QStringLiteral("time_unit")).toString();
        if (unit == QLatin1String("us"))
            ms /= 1000;
        else if (unit == QLatin1String("ns"))
            ms /= 1e6;
        else if (unit == QLatin1String("s"))
            ms *= 1000;
        return ms;
    };
    int unmet = 0;
    for (const Target& t : kTargets) {
        const QJsonObject med = medianOf(t.name);
        // The error key is there when a benchmark called SkipWithError, for instance because a box
        // was shown. Its time means nothing then, so the line counts as one miss and no limit is
        // looked at.
        if (med.isEmpty() || med.contains(QStringLiteral("error_occurred"))) {
            std::printf("%-21s %-56s %10s\n", t.name, t.what, "failed");
            ++unmet;
            continue;
        }
        const double ms = msOf(med);
        const double mib = med.value(QStringLiteral("peak_MiB")).toDouble();
        const double rowsShown = med.value(QStringLiteral("rows")).toDouble();
        // A line without a time limit starts as met. The comparison uses the exact median: with a
        // limit of 100, a median of 100.4 misses although it prints as "100 ms".
        bool met = t.limitMs <= 0 || ms <= t.limitMs;
        QString target = t.limitMs > 0 ? QStringLiteral("<= ") + figure(t.limitMs) : QStringLiteral("-");
        QString ratio = QStringLiteral("-");
        // Both times must be above zero before dividing. A peer at 12000 ms against 50 ms here
        // gives 240x, which meets a bound of 200; a bound of 0 is met by any ratio.
        if (t.peer && peerMs > 0 && ms > 0) {
            ratio = QString::number(peerMs / ms, 'f', 0) + QLatin1Char('x');
            met = met && peerMs / ms >= t.minPeerRatio;
        }
        // This case and the three after it set `met` afresh instead of narrowing it. Nothing is
        // lost, as the entries using them have no time limit.
        if (t.throughput) {
            const double ours = med.value(QStringLiteral("MB_s")).toDouble();
            const double zip = med.value(QStringLiteral("zip_MB_s")).toDouble();
            ratio = QString::number(ours, 'f', 1) + QStringLiteral(" MB/s (zip ") + QString::number(zip, 'f', 1) + QStringLiteral(")");
            // at least the zip command's speed in the same run
            met = ours >= zip;
        }
        if (t.agreement) {
            const double differ = med.value(QStringLiteral("differ")).toDouble();
            target = QStringLiteral("equal");
            ratio = QString::number(qint64(differ)) + QStringLiteral(" differ");
            // A missing counter would read as 0 and pass for full agreement, so its presence is
            // checked too, and at least one balance must have been compared.
            met = med.contains(QStringLiteral("differ")) && differ == 0 && rowsShown > 0;
        }
        if (t.floor) {
            const QJsonObject f = medianOf(t.floor);
            // The floor comes from its own result file, so its place in kTargets does not matter.
            // A floor that failed gives 0, and the line that depends on it is then not met: there
            // is nothing to judge it against.
            const double floorMs = f.isEmpty() || f.contains(QStringLiteral("error_occurred")) ? 0 : msOf(f);
            target = QStringLiteral("<= ") + QString::number(t.floorRatio, 'f', 1) + QStringLiteral("x");
            ratio = floorMs > 0 ? QString::number(ms / floorMs, 'f', 2) + QStringLiteral("x floor") : QStringLiteral("no floor");
            // With a ratio of 1.3 and a floor of 1000 ms, a median of 1250 ms shows "1.25x floor"
            // and is met; 1301 ms is not.
            met = floorMs > 0 && ms <= t.floorRatio * floorMs;
        }
        QString note;
        if (t.seriesLog) {
            const double one = med.value(QStringLiteral("one_log_MB")).toDouble();
            const double most = med.value(QStringLiteral("series_log_MB")).toDouble();
            const double before = med.value(QStringLiteral("daybook_before_ms")).toDouble();
            const double after = med.value(QStringLiteral("daybook_after_ms")).toDouble();
            target = QStringLiteral("<= 1.2x");
            ratio = one > 0 ? QString::number(most / one, 'f', 2) + QStringLiteral("x log") : QStringLiteral("no log");
            // Both conditions must hold. If one rename leaves a 100 MB log and the day book then
            // takes 200 ms, the series may reach 120 MB and 220 ms. The checks above zero keep
            // missing counters from passing.
            met = one > 0 && most <= 1.2 * one && before > 0 && after <= 1.1 * before;
            // Kept back until the line itself is printed, so that it appears beneath it; the empty
            // first column lines it up.
            note = QString::asprintf("%-21s log %.0f MB after one rename, %.0f MB at most over ten; day book %.0f ms after "
                                     "one rename, %.0f ms after the ten (%.2fx, target <= 1.1x); once idle %.0f and %.0f ms\n",
                                     "", one, most, before, after, before > 0 ? after / before : 0.0,
                                     med.value(QStringLiteral("daybook_idle_before_ms")).toDouble(),
                                     med.value(QStringLiteral("daybook_idle_ms")).toDouble());
        }
        // Comes after the special cases because they overwrite `met`; placed earlier, a memory
        // miss could be wiped out.
        if (t.limitMiB > 0)
            met = met && mib <= t.limitMiB;
        unmet += !met;
        std::printf("%-21s %-56s %10s %9s %10s %5.0f MiB %9s  %s\n", t.name, t.what, qPrintable(figure(ms)),
                    qPrintable(target), qPrintable(ratio), mib,
                    rowsShown > 0 ? qPrintable(QString::number(qint64(rowsShown))) : "-",
                    t.limitMs > 0 || t.throughput || t.agreement || t.floor || t.seriesLog ? (met ? "yes" : "NO") : "");
        std::printf("%s", qPrintable(note));
    }
    if (peerMs > 0)
        std::printf("%-21s %-56s %10s %9s %10s %5.0f MiB\n", "ledger bal", "ledger-cli's balances of the same postings",
                    qPrintable(figure(peerMs)), "-", "1x", peer.value(QStringLiteral("peak_MiB")).toDouble());
    std::printf("\nAllBalances must also be at least 200x faster than ledger bal and stay under 100 MiB, the trial balance\n"
                "as on the year end at least 300x. The peak is the benchmark's own, counted from its start (the login\n"
                "before it hashes the password in 64 MiB, by design). The renames are set against RenameFloor, the bare\n"
                "durable writes of the same lines and vouchers measured in the same run; each starts from an idle program\n"
                "(the log copied), as the floor from an empty log. RenameSeriesLog's ten renames come at once, the\n"
                "event loop turning once between two of them.\n");
    // main() hands this on as the exit code, so 3 for missed targets differs from its 1 for an
    // error and 2 for unknown arguments.
    return unmet == 0 ? 0 : 3;
}
