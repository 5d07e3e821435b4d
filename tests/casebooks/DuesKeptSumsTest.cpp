// The kept received sums of the instalments (RefDueSums): kept equal to the reference rows by every
// writer, filled for a file made before them, carried by a backup copy, and the dues list read from
// them the same as summed from the rows.
#include "data/Schema.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/DuesList.h"

#include <QTemporaryDir>

#include <random>

namespace hv::test {

namespace {

// Every instalment as the kept table holds it, from the reference rows themselves: its columns,
// its amount in paise and the paise of every receipt row of its item, each rounded as it is kept.
const char* const kDkDirect =
    "SELECT r.rowid AS c01, r.RefID AS c02, typeof(r.RefID) AS c03, r.RefNo AS c04, r.DueDate AS c05, "
    "r.RefAmount AS c06, r.VoucherID AS c07, r.AccountID AS c08, r.EntryDate AS c09, r.AccountName AS c10, "
    "CAST(round(COALESCE(r.RefAmount,0)*100) AS INTEGER) AS c11, "
    "COALESCE((SELECT SUM(CAST(round(COALESCE(x.RefAmount,0)*100) AS INTEGER)) FROM Ref x "
    "WHERE x.Method = 'Adjustment' AND x.RefID = r.RefID), 0) AS c12 FROM Ref r WHERE r.Method = 'New Ref' "
    "ORDER BY r.rowid";
const char* const kDkKept =
    "SELECT RefRow AS c01, RefID AS c02, typeof(RefID) AS c03, RefNo AS c04, DueDate AS c05, RefAmount AS c06, "
    "VoucherID AS c07, AccountID AS c08, EntryDate AS c09, AccountName AS c10, Paise AS c11, "
    "ReceivedPaise AS c12 FROM RefDueSums ORDER BY RefRow";

QStringList dkRows(const QSqlDatabase& db, const char* sql) {
    QStringList out;
    for (const QVariantMap& r : rows(db, QString::fromUtf8(sql))) {
        QStringList cells;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            cells << (it.value().isNull() ? QStringLiteral("<null>") : it.value().toString());
        out << cells.join('|');
    }
    return out;
}

}  // namespace

class DuesKeptSumsTest : public CaseSaveTest {
protected:
    // A quick receipt of the party spread over its oldest instalments; 0 when nothing is pending.
    static qint64 receipt(qint64 party, const QString& name, const QDate& date, double amount, const QString& no) {
        if (QuickEntry::LvLoadRef(party).isEmpty())
            return 0;
        return quickReceiptOf(party, name, date, amount, no);
    }
    static void row(const QVariant& refId, const char* method, const QVariant& amount, const QString& due = {},
                    double voucherId = 9100) {
        QVariantMap r{{"RefID", refId},   {"RefNo", 1.0},        {"VoucherID", voucherId}, {"Method", method},
                      {"RefAmount", amount}, {"AccountID", double(cwSita)}, {"AccountName", "Sita Devi"},
                      {"DC", "D"},          {"EntryDate", "2024-04-02"}};
        if (!due.isEmpty())
            r.insert("DueDate", due);
        insertRow(companyConnection(), "Ref", r);
    }
    // The kept table equals the sums over the rows.
    void expectKept(const std::string& where) const {
        EXPECT_EQ(dkRows(db(), kDkKept).join('\n').toStdString(), dkRows(db(), kDkDirect).join('\n').toStdString())
            << where;
    }
    // The dues list's lines (every cell) over the period, with the search.
    static QStringList lines(const QDate& from, const QDate& to, const DuesListSearch& search, bool zero) {
        QStringList out;
        for (const DuesListRow& r : loadDuesList(from, to, search, zero)) {
            QStringList cells;
            for (int c = 0; c < DlColumnCount; ++c)
                cells << r.cell(c);
            out << cells.join('|');
        }
        return out;
    }
    // A run of postings, replaces and deletes through the writers, and rows of the odd shapes
    // older files and imports hold, chosen by the seed; the kept table checked after each step.
    void postRandomly(unsigned seed, int steps) {
        std::mt19937 rnd(seed);
        const auto pick = [&rnd](int n) { return int(rnd() % unsigned(n)); };
        QVector<CaseSaved> cases;
        QVector<qint64> receipts;
        for (int step = 0; step < steps; ++step) {
            const int op = pick(9);
            try {
                if (op == 0 || cases.isEmpty()) {
                    CaseValues v = goodCase();
                    if (pick(2)) {
                        v.customer = {0, "Sita Devi"};
                        v.startOn = QDate(2024, 4 + pick(6), 1 + pick(28));
                        for (int i = 0; i < v.instalments.size(); ++i)
                            v.instalments[i].due = v.startOn.addMonths(i);
                    }
                    cases << CaseSave::save(v);
                } else if (op <= 2) {
                    const bool sita = pick(2);
                    const qint64 id = receipt(sita ? cwSita : cwRavi, sita ? "Sita Devi" : "Ravi Kumar",
                                              QDate(2024, 6, 1).addDays(pick(200)), 100 + pick(9000) + pick(100) / 100.0,
                                              QString::number(step + 1));
                    if (id)
                        receipts << id;
                } else if (op == 3 && !receipts.isEmpty()) {
                    VoucherPosting::remove(VoucherPosting::stampOf(receipts.takeAt(pick(int(receipts.size())))), true);
                } else if (op == 4) {
                    // A case saved again with its schedule moved (refused while receipts are set against it).
                    const int at = pick(int(cases.size()));
                    CaseValues v = reopened(goodCase(), cases.at(at));
                    v.instalments[0].amount = rupees(4000 + pick(1000));
                    fitSchedule(v);
                    cases[at] = CaseSave::save(v);
                } else if (op == 5) {
                    const int at = pick(int(cases.size()));
                    CaseDeleteValues d;
                    d.voucherId = cases.at(at).voucherId;
                    d.loaded = VoucherPosting::stampOf(d.voucherId);
                    d.gridRefIds = cases.at(at).refIds;
                    d.customerName = "Ravi Kumar";
                    CaseSave::remove(d);
                    cases.removeAt(at);
                } else if (op == 6) {
                    // Odd rows: a text item, an item two instalments share, empty amounts and items.
                    const double shared = 700 + pick(3);
                    const QVariant items[] = {QString("B-%1").arg(pick(3)), shared, QVariant()};
                    const QVariant item = items[pick(3)];
                    const QVariant amounts[] = {QVariant(), 250.5, 99.99, -40.0};
                    row(item, pick(2) ? "New Ref" : "Adjustment", amounts[pick(4)],
                        QStringLiteral("2024-%1-15").arg(5 + pick(5), 2, 10, QChar('0')));
                } else if (op == 7) {
                    // A row changed in place: its item, kind, amount, date or party's name.
                    const qint64 place =
                        scalar(db(), "SELECT rowid FROM Ref WHERE Method IN ('New Ref','Adjustment') "
                                     "ORDER BY rowid LIMIT 1 OFFSET ?",
                               {pick(std::max(1, count("Ref")))})
                            .toLongLong();
                    const char* changes[] = {
                        "UPDATE Ref SET RefAmount = RefAmount + 1.25 WHERE rowid = ?",
                        "UPDATE Ref SET Method = CASE Method WHEN 'New Ref' THEN 'Adjustment' ELSE 'New Ref' END "
                        "WHERE rowid = ?",
                        "UPDATE Ref SET RefID = 701 WHERE rowid = ?",
                        "UPDATE Ref SET DueDate = '2024-07-07', RefAmount = NULL WHERE rowid = ?",
                        "UPDATE Ref SET AccountName = 'Sita D.' WHERE rowid = ?",
                        "UPDATE Ref SET ON6 = 5 WHERE rowid = ?",
                    };
                    exec(db(), QString::fromUtf8(changes[pick(6)]), {place});
                } else {
                    exec(db(), "DELETE FROM Ref WHERE rowid = (SELECT rowid FROM Ref WHERE VoucherID = 9100 "
                               "ORDER BY rowid LIMIT 1)");
                }
            } catch (const std::exception&) {
                // A refusal (a case with receipts, nothing pending) writes nothing.
            }
            expectKept("seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                       std::to_string(op));
        }
    }
};

namespace {

TEST_F(DuesKeptSumsTest, KeptSumsEqualTheRowsAfterEveryWriter) {
    for (unsigned seed : {1u, 7u, 42u}) {
        postRandomly(seed, 40);
        ASSERT_GT(scalar(db(), "SELECT count(*) FROM RefDueSums WHERE ReceivedPaise <> 0").toInt(), 0) << seed;
        ASSERT_GT(scalar(db(), "SELECT count(*) FROM RefDueSums WHERE Paise <> ReceivedPaise").toInt(), 0) << seed;
    }
}

TEST_F(DuesKeptSumsTest, TheListFromTheKeptSumsEqualsTheListSummedFromTheRows) {
    postRandomly(3, 60);
    const struct {
        QDate from, to;
        DuesListSearch search;
    } periods[] = {
        {QDate(2024, 4, 1), QDate(2025, 3, 31), {}},
        {QDate(2024, 6, 1), QDate(2024, 6, 30), {}},
        {QDate(2024, 4, 1), QDate(2025, 3, 31), {"AccountName", "sita"}},
        {QDate(2024, 4, 1), QDate(2025, 3, 31), {"Case No.", "23"}},
        {QDate(2026, 1, 1), QDate(2026, 12, 31), {}},
    };
    QList<QStringList> kept;
    for (const auto& p : periods)
        kept << lines(p.from, p.to, p.search, false);
    ASSERT_GT(kept[0].size(), 5);
    EXPECT_TRUE(kept[4].isEmpty());
    // The same lines summed in one pass, and looked up one instalment at a time (a reference row far
    // on makes every period a small share of the rows), where the file has no kept sums.
    exec(db(), "DROP INDEX ixRefDueSumsOpenLines");
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < int(std::size(periods)); ++i)
            EXPECT_EQ(lines(periods[i].from, periods[i].to, periods[i].search, false).join('\n').toStdString(),
                      kept[i].join('\n').toStdString())
                << "pass " << pass << " period " << i;
        if (pass == 0)
            exec(db(), "INSERT INTO Ref (rowid, Method, RefAmount) VALUES (?, 'Opening', 0)", {5000000});
    }
}

// A file made before the kept table gets it filled from its rows by the upkeep; its triggers keep
// it from then on.
TEST_F(DuesKeptSumsTest, TheUpkeepFillsTheTableOfAnOlderFile) {
    postRandomly(11, 30);
    const QStringList before = dkRows(db(), kDkDirect);
    for (const char* t : {"trRefDueInsert", "trRefDueDelete", "trRefDueUpdate"})
        exec(db(), QStringLiteral("DROP TRIGGER %1").arg(QString::fromUtf8(t)));
    exec(db(), "DROP TABLE RefDueSums");
    // Written while the file had no kept sums.
    row(QString("B-9"), "New Ref", 300.0, "2024-09-01");
    row(QString("B-9"), "Adjustment", 120.0);
    exec(db(), "PRAGMA user_version = 0");
    schema::UpdateDatabaseSchema(db());
    EXPECT_GT(count("RefDueSums"), before.size());
    expectKept("filled");
    row(QString("B-9"), "Adjustment", 80.0);
    expectKept("after the fill");
    EXPECT_EQ(scalar(db(), "SELECT ReceivedPaise FROM RefDueSums WHERE RefID = 'B-9'").toLongLong(), 20000);
    // A second upkeep leaves the kept rows alone.
    exec(db(), "PRAGMA user_version = 0");
    schema::UpdateDatabaseSchema(db());
    expectKept("upkeep again");
}

// A backup copy keeps the rows' places, which the kept rows name.
TEST_F(DuesKeptSumsTest, ABackupCopyKeepsTheKeptRowsRight) {
    postRandomly(5, 30);
    exec(db(), "DELETE FROM Ref WHERE rowid IN (SELECT rowid FROM Ref ORDER BY rowid LIMIT 3)");
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.db");
    exec(db(), "VACUUM INTO ?", {copy});
    {
        QSqlDatabase c = Db::open(QStringLiteral("dues_kept_copy"), copy);
        EXPECT_EQ(dkRows(c, kDkKept), dkRows(c, kDkDirect));
        EXPECT_EQ(dkRows(c, kDkKept), dkRows(db(), kDkKept));
    }
    Db::close(QStringLiteral("dues_kept_copy"));
}

}  // namespace
}  // namespace hv::test
