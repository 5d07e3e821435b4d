// The dues list: its lines (received, balance, days and fine), the zero-balance switch, the
// search pair, the totals, the keys and the message panel, reopening, and its three outputs:
// the print rows, the workbook and the WhatsApp outbox.
#include "app/WhatsAppOutbox.h"
#include "app/WindowHost.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherDispatch.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/DuesList.h"
#include "casebooks/Fines.h"
#include "casebooks/frmDueList.h"
#include "platform/Home.h"
#include "platform/Process.h"
#include "platform/XlsxReadBack.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "reports/frmPrint1.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>

namespace hv::test {

inline constexpr qint64 dlNoAccount = 4999, dlMeena = 4050, dlSantosh = 4051;

class DuesListTest : public CaseSaveTest {
protected:
    void SetUp() override {
        CaseSaveTest::SetUp();
        account(dlMeena, "Meena Shah", 99, "CUSTOMERS", {{"mobile", "9811100003"}, {"OT20", "Kothrud"}, {"city", "Pune"}});
        exec(db(), "UPDATE Account SET OT20 = 'Shivaji Nagar', AccountsGroupName = 'CUSTOMERS A' WHERE AccountID = ?",
             {cwRavi});
        exec(db(), "UPDATE Company SET DutyType = '27AAAPL1234C1Z5', TINNo = 'TIN-1'");
        frmCase::RegisterCaseLoaders();
    }
    void TearDown() override {
        if (list)
            delete list.data();
        clearVoucherLoaders();
        CaseSaveTest::TearDown();
    }

    // Case 23 of Ravi Kumar (12 monthly instalments of 4666.67 from 01-05-2024, the last 4666.63,
    // fine rate 2 a day), saved as the case window saves it.
    qint64 saveCase23() {
        CaseValues v = goodCase();
        v.gName = "Hari";
        v.gPhone = "9000000009";
        return CaseSave::save(v).voucherId;
    }
    // A quick receipt of the party spread over its oldest instalments, with a penalty.
    static qint64 receipt(qint64 party, const QString& name, const QDate& date, double amount, double penalty,
                          const QString& no) {
        return quickReceiptOf(party, name, date, amount, no, 0, penalty);
    }

    // The window as the menu opens it, over the period, loaded.
    frmDueList* openList(const QDate& from, const QDate& to, bool zero = false) {
        list = ShowDueList();
        EXPECT_TRUE(showActive(list));
        list->dtpFromDate->setDate(from);
        list->dtpToDate->setDate(to);
        list->chkZeroBalance->setChecked(zero);
        list->cmdOK->click();
        QApplication::processEvents();
        return list.data();
    }
    static QStringList line(frmDueList* w, int row) {
        QStringList out;
        for (int c = 0; c < DlColumnCount; ++c)
            out << w->lv1->model()->index(row, c).data().toString();
        return out;
    }
    static QStringList totals(frmDueList* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtV3->text(), w->txtV4->text()};
    }
    // An instalment row written directly (old cases, imported bills and the odd rows).
    static void instalment(qint64 refId, qint64 voucherId, qint64 party, const QString& name, double no,
                           double amount, const QString& due, const QString& kind = "Old Case") {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", no}, {"VoucherID", double(voucherId)}, {"Method", "New Ref"},
                   {"TransactionType", kind}, {"AccountID", double(party)}, {"AccountName", name},
                   {"RefAmount", amount}, {"DC", "D"}, {"DueDate", due}, {"EntryDate", "2024-04-02"}});
    }
    static void setOff(qint64 refId, double amount, const QString& dc = "C") {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"VoucherID", 9000.0}, {"Method", "Adjustment"}, {"RefAmount", amount},
                   {"DC", dc}, {"TransactionType", "Quick Receipt"}, {"EntryDate", "2024-08-01"}});
    }
    static void voucher(qint64 id, const QString& kind, qint64 party, const QVariantMap& more = {}) {
        QVariantMap row{{"VoucherID", double(id)}, {"TransactionType", kind}, {"PartyID", double(party)},
                        {"EntryDate", "2024-04-02"}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        insertRow(companyConnection(), "Voucher", row);
    }

    QPointer<frmDueList> list;
};

namespace {

// ---- the fine ----

// What each instalment owes of fines on a day: its rate a day from its due date until it is
// received in full (or to the day), less what the fines paid for it paid of it, a receipt's fine
// paying the fines due that day on the instalments it sets off, the oldest first, and nothing
// that falls due later or is another receipt's.
TEST(DuesListFine, AccruedUntilReceivedLessWhatTheFinesPaidForItPaidOfIt) {
    const auto d = [](int m, int day) { return QDate(2024, m, day); };
    struct Item {
        QDate due;
        double rate;
        QDate settled;  // invalid: open
        double paidBefore = 0;
    };
    struct Paid {
        QDate date;
        double amount;
        QVector<qsizetype> items;  // what the receipt sets off
    };
    const struct {
        const char* name;
        QVector<Item> items;
        QVector<Paid> paid;
        QDate asOn;
        QVector<double> fines;
    } cases[] = {
        {"open, 3 days late at 50", {{d(6, 27), 50, {}}}, {}, d(6, 30), {150}},
        {"a fine paid in May for an earlier instalment leaves the new one's whole",
         {{d(4, 27), 50, d(5, 4)}, {d(6, 27), 50, {}}}, {{d(5, 4), 350, {0}}}, d(6, 30), {0, 150}},
        {"a fine of one instalment paid late with it", {{d(6, 5), 50, d(6, 15)}}, {{d(6, 15), 500, {0}}}, d(6, 30),
         {0}},
        {"a fine paid in part", {{d(6, 5), 50, {}}}, {{d(6, 10), 200, {0}}}, d(6, 15), {300}},
        {"paid beyond what was due that day: the rest pays nothing later", {{d(6, 1), 50, {}}},
         {{d(6, 3), 500, {0}}}, d(6, 10), {350}},
        {"the oldest fine of the receipt's first", {{d(6, 5), 50, {}}, {d(6, 1), 50, {}}}, {{d(6, 7), 300, {0, 1}}},
         d(6, 10), {250, 150}},
        {"a receipt's fine pays none of another instalment", {{d(6, 1), 50, {}}, {d(6, 5), 50, {}}},
         {{d(6, 7), 300, {1}}}, d(6, 10), {450, 150}},
        {"two receipts by their dates", {{d(6, 1), 10, {}}, {d(6, 11), 10, {}}},
         {{d(6, 21), 150, {0, 1}}, {d(6, 6), 30, {0}}}, d(6, 30), {110, 190}},
        {"received in full: no fine after that day", {{d(6, 1), 50, d(6, 4)}}, {}, d(6, 30), {150}},
        {"received after the day asked about: still late on it", {{d(6, 1), 50, d(7, 4)}}, {}, d(6, 30), {1450}},
        {"what earlier years paid of it", {{d(3, 25), 20, {}, 100}}, {}, d(4, 10), {220}},
        {"no rate, no fine", {{d(6, 1), 0, {}}}, {{d(6, 10), 50, {0}}}, d(6, 30), {0}},
        {"due on the day", {{d(6, 30), 50, {}}}, {}, d(6, 30), {0}},
        {"a rate of any decimals, rounded once", {{d(6, 1), 1.5, {}}}, {}, d(6, 4), {4.5}},
    };
    for (const auto& c : cases) {
        QVector<FineItem> items;
        for (const Item& i : c.items) {
            FineItem f;
            f.due = i.due;
            f.rate = i.rate;
            if (i.settled.isValid())
                f.settled = i.settled;
            f.paidBefore = Amount::fromStored(i.paidBefore);
            items << f;
        }
        QVector<FinePayment> payments;
        qint64 key = 0;
        for (const Paid& p : c.paid)
            payments << FinePayment{p.date, ++key, Amount::fromStored(p.amount), p.items};
        const QVector<Amount> paid = finesPaidOf(items, payments);
        ASSERT_EQ(paid.size(), items.size()) << c.name;
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(fineDue(items.at(i), paid.at(i), c.asOn), Amount::fromStored(c.fines.at(i))) << c.name << " " << i;
    }
}

// ---- the lines ----

TEST_F(DuesListTest, LinesOfASavedCaseWithAQuickReceipt) {
    const qint64 caseId = saveCase23();
    receipt(cwRavi, "Ravi Kumar", QDate(2024, 6, 5), 10000, 10, "1");  // 4666.67 + 4666.67 + 666.66
    const QString key = QString::number(caseId);

    // Fully received instalments are hidden while "Zero Balance" is unticked.
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 7, 20));
    ASSERT_EQ(w->lv1->model()->rowCount(), 1);
    EXPECT_EQ(line(w, 0), QStringList({key, "10-04-2024", "Ravi Kumar", "9876500001", "", "Shivaji Nagar,Pune",
                                       "3 (01-07)", "4666.67", "666.66", "4000.01", "19", "38.00", "Hari",
                                       "9000000009"}));
    EXPECT_EQ(totals(w), QStringList({"4666.67", "666.66", "4000.01", "38"}));

    // Ticked, they stay with their days and fines: 2 a day until each was received in full on 05-06
    // (35 and 4 days), the penalty of 10 paid that day taken off the oldest; the third is open (19).
    w->chkZeroBalance->setChecked(true);
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->model()->rowCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r)
        shown << line(w, r).mid(DlInstNo, 6).join('/');
    EXPECT_EQ(shown, QStringList({"1 (01-05)/4666.67/4666.67/0.00/80/60.00",
                                  "2 (01-06)/4666.67/4666.67/0.00/49/8.00",
                                  "3 (01-07)/4666.67/666.66/4000.01/19/38.00"}));
    EXPECT_EQ(totals(w), QStringList({"14000.01", "10000", "4000.01", "106"}));
    EXPECT_EQ(w->lv1->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// A fine paid pays the fines that were due, not one that falls due later. Santosh Wagh's case
// 31: twelve weekly instalments of 500 from 25-04, a fine of 50 a day. Instalment 2 (due 02-05)
// was paid on 09-05 with its fine of 7 days (350); the others up to 9 on their days. On 30-06
// instalment 10 (due 27-06) is 3 days late: 150.00, not 150 less the 350 paid in May. Meena
// Shah's one late instalment, paid in part with its fine of 5 days, owes the fine of the days since
// (as before).
TEST_F(DuesListTest, AFinePaidBeforeTakesNothingOffALaterInstalmentsFine) {
    account(dlSantosh, "Santosh Wagh", 99, "CUSTOMERS", {{"mobile", "9811100004"}});
    CaseValues v = goodCase();
    v.vchNo = 31;
    v.caseNo = "31";
    v.customer = {0, "Santosh Wagh"};
    v.entryDate = QDate(2024, 4, 20);
    v.finance = rupees(5000);
    v.interest = rupees(1000);
    v.fileCharge = rupees(0);
    v.cash = rupees(5000);
    v.installments = 12;
    v.firstEmi = v.restEmi = rupees(500);
    v.startOn = QDate(2024, 4, 25);
    v.frequencyType = "Day";
    v.days = 7;
    v.fine = 50;
    v.instalments.clear();
    for (int i = 0; i < 12; ++i)
        v.instalments.append(CaseInstalment{0, double(i + 1), rupees(500), v.startOn.addDays(7 * i), ""});
    v.caseEnd = v.instalments.last().due;
    const qint64 santosh = CaseSave::save(v).voucherId;
    for (int i = 0; i < 9; ++i) {
        const bool late = i == 1;
        receipt(dlSantosh, "Santosh Wagh", v.startOn.addDays(7 * i + (late ? 7 : 0)), 500, late ? 350 : 0,
                QString::number(i + 1));
    }
    // Meena's case 32: one instalment of 1,000 due 05-06, 400 of it and 5 days' fine paid on 10-06.
    CaseValues m = v;
    m.vchNo = 32;
    m.caseNo = "32";
    m.customer = {0, "Meena Shah"};
    m.finance = rupees(800);
    m.interest = rupees(200);
    m.cash = rupees(800);
    m.installments = 1;
    m.firstEmi = m.restEmi = rupees(1000);
    m.startOn = m.caseEnd = QDate(2024, 6, 5);
    m.instalments = {CaseInstalment{0, 1, rupees(1000), QDate(2024, 6, 5), ""}};
    const qint64 meena = CaseSave::save(m).voucherId;
    receipt(dlMeena, "Meena Shah", QDate(2024, 6, 10), 400, 250, "10");

    frmDueList* w = openList(QDate(2024, 6, 1), QDate(2024, 6, 30));
    QStringList shown;
    for (int r = 0; r < w->lv1->model()->rowCount(); ++r) {
        const QStringList l = line(w, r);
        shown << QStringList{l[DlVoucherID], l[DlPartyName], l[DlInstNo], l[DlBalance], l[DlDays], l[DlFine]}.join('|');
    }
    // Meena: 25 days at 50 (1,250) less the 250 paid.
    EXPECT_EQ(shown, QStringList({QString::number(santosh) + "|Santosh Wagh|10 (27-06)|500.00|3|150.00",
                                  QString::number(meena) + "|Meena Shah|1 (05-06)|600.00|25|1000.00"}));
    EXPECT_EQ(w->txtV4->text(), "1150");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// Rows of every writer are lines: old cases, imported bills, rows without an account or a case (its
// key cell empty: no voucher holds it).
TEST_F(DuesListTest, EveryNewRefRowDueInThePeriodIsALine) {
    voucher(501, "Old Case", dlMeena);                    // an old case: no fine rate, no guarantor
    voucher(502, "New Case", cwSita, {{"Surcharge", 3.0}, {"GuarantorName", "Gopal"}});
    voucher(503, "Quick Receipt", dlMeena, {{"BillSundryAmount", 30.0}});  // fines Meena paid before
    voucher(504, "Quick Receipt", dlMeena, {{"BillSundryAmount", 20.0}});
    voucher(505, "Quick Receipt", cwSita, {{"BillSundryAmount", 10.0}});  // paid before any fine was due
    instalment(71, 501, dlMeena, "Meena Shah", 1, 800, "2024-06-05");   // 300 + 500 received
    setOff(71, 300);
    setOff(71, 500, "D");                                               // any side counts
    instalment(72, 501, dlMeena, "Meena Shah", 2, 800, "2024-06-20");   // due on the To date
    instalment(73, 502, cwSita, "Sita Devi", 4, 1000, "2024-06-10");
    instalment(74, 502, cwSita, "Sita Devi", 5, 500, "2024-06-12");     // more received than due,
    setOff(74, 600);                                                    // on 01-08: late all June
    instalment(75, 0, dlNoAccount, "Imported Party", 0, 250.5, "2024-06-01", "Opening");  // no account, no case
    instalment(76, 502, cwSita, "Sita Devi", 6, 700, "2024-06-21");     // after the period
    instalment(77, 502, cwSita, "Sita Devi", 3, 700, "2024-05-31");     // before it

    struct Case {
        bool zero;
        QStringList lines;  // key | party | mobile | area | inst. no. | receivable | received | balance | days | fine | guarantor
    };
    const Case cases[] = {
        {false,
         {"501|Meena Shah|9811100003|Kothrud,Pune|2 (20-06)|800.00|0.00|800.00|0|0.00|",
          "502|Sita Devi|9822200002|,|4 (10-06)|1000.00|0.00|1000.00|10|30.00|Gopal",
          "502|Sita Devi|9822200002|,|5 (12-06)|500.00|600.00|-100.00|8|24.00|Gopal",
          "|Imported Party|||0 (01-06)|250.50|0.00|250.50|19|0.00|"}},
        {true,
         {"501|Meena Shah|9811100003|Kothrud,Pune|1 (05-06)|800.00|800.00|0.00|15|0.00|",
          "501|Meena Shah|9811100003|Kothrud,Pune|2 (20-06)|800.00|0.00|800.00|0|0.00|",
          "502|Sita Devi|9822200002|,|4 (10-06)|1000.00|0.00|1000.00|10|30.00|Gopal",
          "502|Sita Devi|9822200002|,|5 (12-06)|500.00|600.00|-100.00|8|24.00|Gopal",
          "|Imported Party|||0 (01-06)|250.50|0.00|250.50|19|0.00|"}},
    };
    for (const Case& c : cases) {
        frmDueList* w = openList(QDate(2024, 6, 1), QDate(2024, 6, 20), c.zero);
        QStringList got;
        for (int r = 0; r < w->lv1->model()->rowCount(); ++r) {
            const QStringList l = line(w, r);
            got << QStringList{l[DlVoucherID], l[DlPartyName], l[DlMobile], l[DlArea], l[DlInstNo], l[DlReceivable],
                               l[DlReceived], l[DlBalance], l[DlDays], l[DlFine], l[DlGurName]}
                       .join('|');
        }
        EXPECT_EQ(got.join('\n').toStdString(), c.lines.join('\n').toStdString()) << "zero balance " << c.zero;
    }
    // The totals of the lines shown (ticked): Sita's 10 paid on 02-04 paid no fine of June.
    EXPECT_EQ(totals(list), QStringList({"3350.5", "1400", "1950.5", "54"}));
}

TEST_F(DuesListTest, SearchPairIsABoundPrefixAndAnEmptyTextNarrowsNothing) {
    const qint64 caseId = saveCase23();  // Ravi, loan type "Monthly Loan", case no. 23
    voucher(601, "Old Case", dlMeena);
    instalment(81, 601, dlMeena, "Meena Shah", 1, 500, "2024-05-15");
    instalment(82, 0, dlNoAccount, "O'Neil 50% Stores", 1, 300, "2024-05-16", "Opening");
    exec(db(), "UPDATE Account SET AccountsGroupName = 'CUSTOMERS B' WHERE AccountID = ?", {dlMeena});
    const QString ravi = QString::number(caseId);
    const struct {
        const char* pick;
        QString text;
        QStringList keys;
    } cases[] = {
        {"AccountName", "", {ravi, "601", ""}},       // no condition: rows without a case stay too
        {"Case No.", "", {ravi, "601", ""}},
        {"Area", "", {ravi, "601", ""}},
        {"AccountName", "meena", {"601"}},            // letter case ignored
        {"AccountName", "O'Neil 50%", {""}},          // quotes and % are plain characters
        {"AccountName", "%", {}},
        {"Mobile", "Ravi", {ravi}},                   // "Mobile" compares the account's name
        {"Mobile", "98765", {}},
        {"Case No.", "2", {ravi}},
        {"Case No.", "3", {}},
        {"LoanType", "month", {ravi}},
        {"Group", "CUSTOMERS B", {"601"}},
        {"Group", "CUSTOMERS", {ravi, "601"}},
        {"Area", "Shivaji", {ravi}},
        {"Area", "Koth", {"601"}},
    };
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(CaseWindowTest::items(w->cboSearch),
              QStringList({"AccountName", "Mobile", "Case No.", "LoanType", "Group", "Area"}));
    for (const auto& c : cases) {
        w->cboSearch->setCurrentText(QString::fromLatin1(c.pick));
        w->txtSearch->setText(c.text);
        w->cmdOK->click();
        EXPECT_EQ(cells(w->lv1, DlVoucherID), c.keys) << c.pick << " " << c.text.toStdString();
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(DuesListTest, AQueryThatCannotRunKeepsTheListAndTheTotals) {
    saveCase23();
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 6, 30));
    ASSERT_EQ(w->lv1->model()->rowCount(), 2);
    const QStringList before = totals(w);
    exec(db(), "ALTER TABLE Account RENAME TO DlAccountGone");
    w->cmdOK->click();
    exec(db(), "ALTER TABLE DlAccountGone RENAME TO Account");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(w->lv1->model()->rowCount(), 2);
    EXPECT_EQ(totals(w), before);
}

TEST(DuesListTotals, PlainNumbersOfTheLinesShown) {
    const auto rowOf = [](const char* receivable, const char* received, const char* balance, const char* fine) {
        DuesListRow r;
        r.receivable = *Amount::fromTyped(QString::fromLatin1(receivable));
        r.received = *Amount::fromTyped(QString::fromLatin1(received));
        r.balance = *Amount::fromTyped(QString::fromLatin1(balance));
        r.fine = *Amount::fromTyped(QString::fromLatin1(fine));
        return r;
    };
    const struct {
        QVector<DuesListRow> rows;
        QStringList expected;
    } cases[] = {
        {{}, {"0", "0", "0", "0"}},
        {{rowOf("1500.00", "0.00", "1500.00", "30.00"), rowOf("250.50", "250.50", "0.00", "0.00")},
         {"1750.5", "250.5", "1500", "30"}},
        {{rowOf("0.10", "0.00", "0.10", "0.10"), rowOf("0.20", "0.00", "0.20", "0.20")}, {"0.3", "0", "0.3", "0.3"}},
        {{rowOf("100.00", "150.00", "-50.00", "0.00")}, {"100", "150", "-50", "0"}},
    };
    for (const auto& c : cases) {
        const DuesListTotals t = duesListTotals(c.rows);
        EXPECT_EQ(QStringList({t.receivable, t.received, t.balance, t.fine}), c.expected);
    }
}

TEST_F(DuesListTest, BalanceByCaseSumsTheLinesOfEachCase) {
    const qint64 caseId = saveCase23();
    receipt(cwRavi, "Ravi Kumar", QDate(2024, 6, 5), 10000, 0, "1");
    voucher(701, "Old Case", dlMeena);
    instalment(91, 701, dlMeena, "Meena Shah", 1, 500, "2024-05-15");
    setOff(91, 500);
    const QMap<qint64, Amount> all = duesBalanceByCase(QDate(2024, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(all.keys(), (QList<qint64>{caseId, 701}));
    EXPECT_EQ(all.value(caseId), Amount::fromPaise(4600000));  // 56000 due, 10000 received
    EXPECT_EQ(all.value(701), Amount());
    EXPECT_EQ(duesBalanceByCase(QDate(2024, 5, 1), QDate(2024, 7, 1)).value(caseId), Amount::fromPaise(400001));
}

// ---- the window ----

TEST_F(DuesListTest, OpensOnTheLatestVoucherDateWithItsColumnsAndAnEmptyList) {
    saveCase23();
    receipt(cwRavi, "Ravi Kumar", QDate(2024, 6, 5), 1000, 0, "1");
    list = ShowDueList();
    ASSERT_TRUE(showActive(list));
    EXPECT_EQ(list->windowTitle(), "DUES LIST");
    EXPECT_EQ(list->lblHeader->text(), "DUES LIST");
    EXPECT_EQ(list->dtpFromDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(list->dtpToDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(list->txtFromDate->text(), "05-06-2024");
    EXPECT_EQ(list->txtToDate->text(), "05-06-2024");
    EXPECT_EQ(list->cboSearch->currentText(), "AccountName");
    EXPECT_EQ(list->lv1->model()->rowCount(), 0);
    EXPECT_EQ(headers(list->lv1), duesListHeadings());
    for (int c : {DlPhone, DlArea, DlGurName, DlGurMobile})
        EXPECT_TRUE(list->lv1->isColumnHidden(c)) << c;
    EXPECT_FALSE(list->fraSMS->isVisible());
    // Nothing is due on 05-06-2024: OK lists nothing and the totals read 0.
    list->cmdOK->click();
    EXPECT_EQ(list->lv1->model()->rowCount(), 0);
    EXPECT_EQ(totals(list), QStringList({"0", "0", "0", "0"}));
}

TEST_F(DuesListTest, EnterInTheToBoxMovesToOkWithoutLoading) {
    saveCase23();
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 1);
    enter(w->txtToDate, "30-06-2024");
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 6, 30));
    EXPECT_EQ(w->lv1->model()->rowCount(), 1);  // not reloaded
    // A date typed without Enter leaves the period as it was.
    type(w->txtFromDate, "01-04-2024");
    w->cmdOK->click();
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2024, 5, 1));
    EXPECT_EQ(cells(w->lv1, DlInstNo), QStringList({"1 (01-05)", "2 (01-06)"}));
    // An impossible date is refused where it was typed.
    enter(w->txtFromDate, "31-02-2024");
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");
    EXPECT_EQ(QApplication::focusWidget(), w->txtFromDate);
}

TEST_F(DuesListTest, EscIsIgnoredWhileTheMessagePanelIsShown) {
    list = ShowDueList();
    ASSERT_TRUE(showActive(list));
    list->cmdSMS->click();
    ASSERT_TRUE(list->fraSMS->isVisible());
    EXPECT_EQ(list->cmdWhatsapp->text(), "Send Whatsapp");
    EXPECT_EQ(list->GridSMS->rowCount(), 0);
    QTest::keyClick(keyTarget(QApplication::focusWidget()), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->fraSMS->isVisible());
    // "X" hides the panel; the next Esc closes the window.
    QTest::mouseClick(list->lblClose, Qt::LeftButton);
    EXPECT_FALSE(list->fraSMS->isVisible());
    list->cmdSMS->click();
    list->cmdSMS->click();  // SMS shows and hides it
    EXPECT_FALSE(list->fraSMS->isVisible());
    list->lv1->setFocus();
    QTest::keyClick(keyTarget(QApplication::focusWidget()), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!list || !list->isVisible());
}

TEST_F(DuesListTest, DoubleClickOrEnterReopensTheCaseAndKeepsTheList) {
    const qint64 caseId = saveCase23();
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 6, 30));
    ASSERT_EQ(w->lv1->model()->rowCount(), 2);
    w->lv1->setCurrentIndex(w->lv1->model()->index(1, 0));
    w->lv1->setFocus();
    QTest::keyClick(w->lv1, Qt::Key_Return);
    QApplication::processEvents();
    QPointer<frmCase> c = openWindow<frmCase>(QStringLiteral("frmCase"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cmdNew->text(), kUpdateCaption);
    EXPECT_EQ(c->txtPurchaseBillNo->text(), "23");
    EXPECT_EQ(c->txtVoucherID->text(), QString::number(caseId));
    EXPECT_EQ(w->lv1->model()->rowCount(), 2);
    delete c.data();

    // A double-click does the same; with no selected line nothing opens.
    w->lv1->clearSelection();
    w->lv1_DblClick();
    EXPECT_EQ(openWindow<frmCase>(QStringLiteral("frmCase")), nullptr);
    w->lv1->setCurrentIndex(w->lv1->model()->index(0, 0));
    emit w->lv1->doubleClicked(w->lv1->model()->index(0, 2));
    QApplication::processEvents();
    c = openWindow<frmCase>(QStringLiteral("frmCase"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cmdNew->text(), kUpdateCaption);
    delete c.data();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// ---- the print ----

TEST_F(DuesListTest, PrintWritesOneRowPerLineWithTheCaseTermsAndThePartyBalance) {
    saveCase23();
    receipt(cwRavi, "Ravi Kumar", QDate(2024, 6, 5), 10000, 10, "1");
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 7, 20), true);
    ASSERT_EQ(w->lv1->model()->rowCount(), 3);
    // Printed after moving the To date without OK: the old lines under the new period, and the
    // party balance as on the new date.
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    w->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    ASSERT_NE(openWindow<frmPrint1>(QStringLiteral("frmPrint1")), nullptr);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));

    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 3);
    const double balance =
        scalar(db(), "SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND EntryDate <= '2024-05-31'", {cwRavi})
            .toDouble();
    for (int i = 0; i < 3; ++i) {
        const QVariantMap& r = printed.at(i);
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(r.value("n6").toInt(), i + 1);
        EXPECT_EQ(r.value("t16").toString(), "DUE LIST (");
        EXPECT_EQ(r.value("t17").toString(), "01-05-2024 To 31-05-2024)");
        EXPECT_EQ(r.value("t20").toString(), "14000.01");
        EXPECT_EQ(r.value("t21").toString(), "10000");
        EXPECT_EQ(r.value("t22").toString(), "4000.01");
        EXPECT_EQ(r.value("t23").toString(), "106");
        EXPECT_EQ(r.value("c1").toString(), ReadCompanyHeader().value("c1").toString());
        EXPECT_EQ(r.value("c7").toString(), "27AAAPL1234C1Z5");
        EXPECT_TRUE(r.value("c8").toString().isEmpty());
        EXPECT_EQ(r.value("n12").toDouble(), 2.0);
        EXPECT_EQ(r.value("t24").toString(), "Month");
        EXPECT_EQ(r.value("t25").toString(), "Day");
        EXPECT_EQ(r.value("t32").toString(), format00(balance));
        EXPECT_EQ(r.value("t2").toString(), "Ravi Kumar");
        EXPECT_EQ(r.value("t13").toString(), "9000000009");
    }
    EXPECT_EQ(printed.at(2).value("t6").toString(), "3 (01-07)");
    EXPECT_EQ(printed.at(2).value("t9").toString(), "4000.01");
    EXPECT_EQ(printed.at(2).value("n9").toDouble(), 4000.01);
    EXPECT_EQ(printed.at(2).value("n10").toDouble(), 19.0);
    EXPECT_EQ(printed.at(2).value("n11").toDouble(), 38.0);
    EXPECT_EQ(printed.at(0).value("n8").toDouble(), 4666.67);
}

TEST_F(DuesListTest, PrintOfLinesWithoutACaseOrAccount) {
    instalment(75, 0, dlNoAccount, "Imported Party", 7, 250.5, "2024-10-05", "Opening");
    frmDueList* w = openList(QDate(2024, 10, 1), QDate(2024, 10, 31));
    w->cmdPrint->click();
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.at(0).value("t6").toString(), "7 (05-10)");
    EXPECT_EQ(printed.at(0).value("n6").toDouble(), 7.0);
    EXPECT_EQ(printed.at(0).value("t32").toString(), "0.00");
    EXPECT_TRUE(printed.at(0).value("n12").isNull());
    EXPECT_TRUE(printed.at(0).value("t24").toString().isEmpty());
    // An empty list prints the template with no line.
    w->dtpFromDate->setDate(QDate(2025, 1, 1));
    w->dtpToDate->setDate(QDate(2025, 1, 2));
    w->cmdOK->click();
    w->cmdPrint->click();
    EXPECT_NE(openWindow<frmPrint1>(QStringLiteral("frmPrint1")), nullptr);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// ---- the workbook ----

TEST_F(DuesListTest, WorkbookHasTheTitlesTheHeadingsAndTheLinesFromRowFour) {
    saveCase23();
    login().CurrentCompanyName = "Test Finance";
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 6, 30));
    ASSERT_EQ(w->lv1->model()->rowCount(), 2);
    const QString path = w->cmdExcel_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->texts().join('|').toStdString();
    const QMap<QString, QString> cells = readSheetCells(path);
    EXPECT_EQ(cells.value("A1"), "Test Finance");
    EXPECT_EQ(cells.value("A2"), "DUES LIST FROM 01-05-2024 To 30-06-2024");
    QStringList headings, second;
    for (int c = 0; c < 13; ++c) {
        headings << cells.value(columnLetters(c) + "3");
        second << cells.value(columnLetters(c) + "5");
    }
    EXPECT_EQ(headings, duesListHeadings().mid(1));
    EXPECT_EQ(cells.value("N3"), "");
    EXPECT_EQ(cells.value("A4"), "10-04-2024");
    // The amounts and the days are numbers (their values read back here).
    EXPECT_EQ(second, QStringList({"10-04-2024", "Ravi Kumar", "9876500001", "", "Shivaji Nagar,Pune", "2 (01-06)",
                                   "4666.67", "0", "4666.67", "29", "58", "Hari", "9000000009"}));
    EXPECT_FALSE(cells.contains("A6"));
    // Under an empty row, the four totals the list shows, each caption beside its figure.
    const QStringList captions = {"Installment Receivable", "Installment Received", "Balance Amt", "Fine Amt"};
    const QStringList figures = {w->txtV1->text(), w->txtV2->text(), w->txtV3->text(), w->txtV4->text()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(7 + i)), captions.at(i));
        EXPECT_EQ(cells.value(QStringLiteral("B%1").arg(7 + i)).toDouble(), figures.at(i).toDouble()) << i;
    }
    const QByteArray sheet = readZip(path).value("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:I1\"/>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A2:I2\"/>"));
    const QByteArray styles = readZip(path).value("xl/styles.xml");
    EXPECT_TRUE(styles.contains("FF308DB1")) << "the heading fill RGB 48,141,177";
}

// ---- WhatsApp ----

TEST_F(DuesListTest, WhatsAppQueuesOneRowPerTickedLineWithAMobileAndKeepsOthersRows) {
    saveCase23();
    voucher(801, "Old Case", dlNoAccount);
    instalment(95, 801, dlNoAccount, "Lost Party", 1, 100, "2024-05-20");  // no mobile
    exec(QString::fromUtf8(WaDb),
         "INSERT INTO wa (t1, wanumber, Msg, M1, Batch, Sent) VALUES ('N/A','919800000001','From the report','', 'r', 0)");
    frmDueList* w = openList(QDate(2024, 5, 1), QDate(2024, 6, 30));
    ASSERT_EQ(cells(w->lv1, DlPartyName), QStringList({"Ravi Kumar", "Ravi Kumar", "Lost Party"}));
    for (int r = 0; r < 3; ++r)
        w->lv1->model()->setData(w->lv1->model()->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    w->cmdSMS->click();
    w->txtMessage->setPlainText("Your EMI is due");
    w->cmdWhatsapp->click();
    // The sender is started (it is missing here, and said so).
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("wa1.exe")) << msg->lastText().toStdString();
    const auto outbox = [] {
        QStringList out;
        for (const QVariantMap& r :
             rows(QString::fromUtf8(WaDb), "SELECT t1, wanumber, Msg, M1 FROM wa ORDER BY rowid"))
            out << QStringList{r.value("t1").toString(), r.value("wanumber").toString(), r.value("Msg").toString(),
                               r.value("M1").toString()}
                       .join('|');
        return out;
    };
    EXPECT_EQ(outbox(), QStringList({"N/A|919800000001|From the report|", "N/A|919876500001|Your EMI is due|",
                                     "N/A|919876500001|Your EMI is due|"}));

    // Nothing ticked: no row is added and the sender is still started.
    for (int r = 0; r < 3; ++r)
        w->lv1->model()->setData(w->lv1->model()->index(r, 0), Qt::Unchecked, Qt::CheckStateRole);
    msg->clear();
    w->cmdWhatsapp->click();
    EXPECT_EQ(outbox().size(), 3);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("wa1.exe"));
}

// ---- long lists ----

// A list longer than a page: the first page is shown with the totals of every line, the rest is
// read as the list asks for it, the parties' details on every page, and a tick stays on its line.
TEST_F(DuesListTest, ALongListShowsItsFirstPageWithEveryLinesTotalsAndKeepsItsTicks) {
    constexpr int kLines = 4 * TypedListModel::kPageRows + 44;
    voucher(601, "Old Case", dlMeena, {{"Surcharge", 1.0}});
    for (int i = 0; i < kLines; ++i) {
        instalment(1000 + i, 601, dlMeena, "Meena Shah", i + 1, 100, "2024-06-10");
        if (i % 2)
            setOff(1000 + i, 40);
    }
    frmDueList* w = openList(QDate(2024, 6, 1), QDate(2024, 6, 20));
    EXPECT_EQ(w->lv1Rows->totalRows(), kLines);
    EXPECT_LT(w->lv1Rows->rowCount(), kLines);
    // 1068 lines of 100, 534 of them with 40 received; a fine of 10 a line.
    EXPECT_EQ(totals(w), QStringList({"106800", "21360", "85440", "10680"}));
    w->lv1->model()->setData(w->lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);

    // Read on to the end: the tick stays, and the last page carries the party's details too.
    w->lv1Rows->fetchAll();
    ASSERT_EQ(w->lv1Rows->rowCount(), kLines);
    w->lv1->model()->setData(w->lv1->model()->index(kLines - 1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(w->lv1Rows->tickedRows(), QVector<int>({1, kLines - 1}));
    EXPECT_EQ(line(w, kLines - 1),
              QStringList({"601", "02-04-2024", "Meena Shah", "9811100003", "", "Kothrud,Pune",
                           QString::number(kLines) + " (10-06)", "100.00", "40.00", "60.00", "10", "10.00", "", ""}));
    const QVector<DuesListRow> ticked = w->listedRows(true);
    ASSERT_EQ(ticked.size(), 2);
    EXPECT_EQ(ticked[0].instNo, 2);
    EXPECT_EQ(ticked[1].instNo, kLines);
    EXPECT_EQ(ticked[1].mobile, "9811100003");

    // The print reads every line, as the list shows it.
    w->cmdPrint->click();
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), kLines);
    EXPECT_EQ(printed.last().value("t3").toString(), "9811100003");
    EXPECT_EQ(printed.last().value("t23").toString(), "10680");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// What each instalment has received is looked up one by one in a period holding few of the
// reference rows, and summed in one pass over every item in a period holding many: both give
// the same lines.
TEST_F(DuesListTest, ReceivedAmountsAreTheSameLookedUpOrSummedInOnePass) {
    const qint64 caseId = saveCase23();
    receipt(cwRavi, "Ravi Kumar", QDate(2024, 6, 5), 10000, 10, "1");
    voucher(501, "Old Case", dlMeena);
    instalment(71, 501, dlMeena, "Meena Shah", 1, 800, "2024-06-05");
    setOff(71, 300);
    setOff(71, 500, "D");
    instalment(74, 501, dlMeena, "Meena Shah", 2, 500, "2024-06-12");
    setOff(74, 600);
    setOff(74, 0.25);
    const auto lines = [](bool zero) {
        QStringList out;
        for (const DuesListRow& r : loadDuesList(QDate(2024, 4, 1), QDate(2025, 3, 31), {}, zero)) {
            QStringList cells;
            for (int c = 0; c < DlColumnCount; ++c)
                cells << r.cell(c);
            out << cells.join('|');
        }
        return out;
    };
    const QStringList summed[] = {lines(false), lines(true)};
    ASSERT_EQ(summed[1].size(), 13);  // the case's last instalment falls after the year
    EXPECT_TRUE(summed[1].join('\n').contains("|800.00|800.00|0.00|")) << caseId;
    EXPECT_TRUE(summed[0].join('\n').contains("|500.00|600.25|-100.25|"));
    // A reference row far on makes the period's share of the rows small.
    exec(db(), "INSERT INTO Ref (rowid, Method, RefAmount) VALUES (?, 'Opening', 0)", {5000000});
    EXPECT_EQ(lines(false), summed[0]);
    EXPECT_EQ(lines(true), summed[1]);
    // A file without the receipts index yet looks each one up in the other.
    exec(db(), "DROP INDEX ixRefSetOffs");
    EXPECT_EQ(lines(false), summed[0]);
    EXPECT_EQ(lines(true), summed[1]);
}

// A period holding most of the instalments tells the open ones first and reads their rows by
// their places: the lines, their order (two instalments of one item and number keep their due
// dates' order) and a search come out as when every instalment is read from the due-date index.
TEST_F(DuesListTest, OpenLinesReadByTheirPlacesMatchTheWholeRead) {
    saveCase23();
    receipt(cwRavi, "Ravi Kumar", QDate(2024, 6, 5), 10000, 10, "1");
    voucher(501, "Old Case", dlMeena);
    instalment(71, 501, dlMeena, "Meena Shah", 1, 800, "2024-06-05");
    setOff(71, 800);  // settled
    instalment(80, 501, dlMeena, "Meena Shah", 3, 250, "2024-07-01");
    instalment(80, 501, dlMeena, "Meena Shah", 3, 200, "2024-06-20");
    setOff(80, 120);
    instalment(81, 501, dlMeena, "Meena Shah", 4, 300, "2024-06-25");
    setOff(81, 100.004);
    setOff(81, 199.996);  // settled to the paisa by two receipts
    const auto lines = [](const DuesListSearch& search) {
        QStringList out;
        for (const DuesListRow& r : loadDuesList(QDate(2024, 4, 1), QDate(2025, 3, 31), search, false)) {
            QStringList cells;
            for (int c = 0; c < DlColumnCount; ++c)
                cells << r.cell(c);
            out << cells.join('|');
        }
        return out;
    };
    const DuesListSearch searches[] = {{}, {"AccountName", "meena"}};
    QList<QStringList> byPlace;
    for (const DuesListSearch& s : searches)
        byPlace << lines(s);
    ASSERT_EQ(byPlace[1].size(), 2);
    EXPECT_TRUE(byPlace[1][0].contains("|3 (20-06)|200.00|120.00|80.00|")) << byPlace[1].join('\n').toStdString();
    EXPECT_TRUE(byPlace[1][1].contains("|3 (01-07)|250.00|120.00|130.00|"));
    EXPECT_GT(byPlace[0].size(), byPlace[1].size());
    // Without the index of the instalments' items every instalment's row is read.
    exec(db(), "DROP INDEX ixRefDueItem");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lines(searches[i]).join('\n').toStdString(), byPlace[i].join('\n').toStdString()) << i;
    // And looked up one by one where the period holds a small share of the rows.
    exec(db(), "INSERT INTO Ref (rowid, Method, RefAmount) VALUES (?, 'Opening', 0)", {5000000});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lines(searches[i]).join('\n').toStdString(), byPlace[i].join('\n').toStdString()) << i;
}

}  // namespace
}  // namespace hv::test
