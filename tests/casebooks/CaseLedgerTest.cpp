// The case ledger: the lookup by case number (the open case of a number, bound, unknown
// numbers), the pairing of instalments and receipts row by row with their totals, the search
// panel (bound prefixes, empty texts narrowing nothing, the customer's mobile), the keys, the
// errors in the standard box and the print rows.
#include "casebooks/CaseBookFixture.h"
#include "casebooks/CaseLedger.h"
#include "casebooks/frmCaseLedger.h"
#include "reports/PrintingTable.h"
#include "reports/frmPrint1.h"

namespace hv::test {
namespace {

// One receipt: its number, date, narration and the parts set against instalments (by their
// number in the case's schedule).
struct CldReceipt {
    // The receipt number goes into both the voucher head and its set-off rows. It decides the
    // order of receipts that share a date.
    double vchNo;
    const char* date;
    const char* narration;
    // Each pair is the instalment number and the amount set against it. {{1, 1500}, {2, 200}}
    // posts one receipt of 1700 that leaves two Ref rows, and so takes two rows in the ledger.
    QVector<QPair<int, double>> setOffs;
};

// Stores cases and receipts straight into the company book and then drives either CaseLedger or
// its window over them. The helpers share the RefID scheme id * 100 + k: cldCase gives it to the
// instalments and cldReceipt rebuilds it to point at them, so a case must be stored under the same
// id its receipts name.
class CaseLedgerTest : public CaseBookTest {
protected:
    // The windows go before the base class tears down what it set up. The ledger may already be
    // gone when a test closed it with Esc, which the QPointer shows as null; deleting a null
    // preview pointer does nothing.
    void TearDown() override {
        if (ledger)
            delete ledger.data();
        delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
        CaseBookTest::TearDown();
    }

    // A case under key id with the case number caseNo and one instalment per amount, due a month
    // apart from 10-05-2024; instalment k has the reference id id * 100 + k.
    static qint64 cldCase(qint64 id, const QString& caseNo, const QVector<double>& amounts, QVariantMap head = {}) {
        QVector<QVariantMap> refs;
        // k counts from 1 because it is both the instalment number and the tail of the RefID: case
        // 501 gets 50101, 50102 and so on. More than 100 instalments would run into the ids of
        // case 502.
        for (int k = 1; k <= amounts.size(); ++k)
            refs << instalment(id * 100 + k, k, amounts.at(k - 1),
                               QDate(2024, 5, 10).addMonths(k - 1).toString(Qt::ISODate));
        // Set last, so caseNo wins over any PurchaseBillNo in head. A test that needs a case
        // without a number has to call storeCase itself. head is a copy, so the caller's map is
        // unchanged.
        head.insert("PurchaseBillNo", caseNo);
        return storeCase(id, head, refs);
    }

    // A quick receipt of the customer with one set-off row per part, as the quick entry writes it,
    // under a key of its own far above the cases' keys.
    qint64 cldReceipt(qint64 caseId, const CldReceipt& r) {
        double total = 0;
        QVector<QVariantMap> refs;

        // One Ref row per part, tied to its instalment by RefID and to the case by ON6. For case
        // 601 and part {1, 100} that is RefID 60101, ON6 601 and RefAmount 100. The parts add up
        // to the amount of the whole receipt.
        for (const auto& [no, amount] : r.setOffs) {
            total += amount;
            refs << QVariantMap{{"RefID", double(caseId * 100 + no)},
                                     {"RefNo", double(no)},
                                     {"VchNo", r.vchNo},
                                     {"TransactionType", "Quick Receipt"},
                                     {"Method", "Adjustment"},
                                     {"AccountID", cwRavi},
                                     {"AccountName", "Ravi Kumar"},
                                     {"RefAmount", amount},
                                     {"DC", "C"},
                                     {"EntryDate", r.date},
                                     {"ON6", double(caseId)}};
        }
        // The receipt is booked to the account cwRavi even when the case belongs to another
        // customer. The case is found through the set-off rows, not through the party.
        const QVariantMap head = {{"TransactionType", "Quick Receipt"}, {"VchNo", r.vchNo},        {"EntryDate", r.date},
                     {"PartyID", cwRavi},                 {"PartyName", "Ravi Kumar"}, {"AccountID", 1},
                     {"AccountName", "Cash"},             {"TotalAmount", total},
                     {"LongNarration", QString::fromUtf8(r.narration)}};
        // Both voucher lines carry the same total, cash as debit and the customer as credit, so
        // the posted voucher balances. The lambda reads total after the loop has summed it.
        const auto line = [&](qint64 account, const char* dc) {
            return QVariantMap{{"TranType", "Quick Receipt"}, {"EntryDate", r.date}, {"AccountID", account},
                               {"AccountName", QString()},     {"DC", dc},           {"Amount", total}};
        };
        // The counter is raised before use, so the first receipt of a test lands on 50001.
        // GoogleTest builds a new fixture for each test, so the numbering starts again each time.
        return moveVoucherKey(postColumns(head, {line(1, "D"), line(cwRavi, "C")}, refs), ++receiptKey);
    }

    // Has to run before lookUp, which works on the stored ledger pointer. The window must be
    // active as well, since the tests check the focus widget and Qt reports one only for an active
    // window.
    frmCaseLedger* open() {
        ledger = ShowCaseLedger();
        EXPECT_TRUE(showActive(ledger));
        return ledger.data();
    }
    // Sends real key events instead of calling setText, so the box reacts to each character as it
    // would to a user. The old text is cleared first; otherwise the new one would be appended to
    // it.
    void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // A case number typed and Enter pressed.
    void lookUp(const QString& caseNo) {
        typeInto(ledger->txtCaseNo, caseNo);
        QTest::keyClick(ledger->txtCaseNo, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Reads the list's model, so the hidden ID column is included as the first cell.
    static QStringList ledgerRow(const frmCaseLedger* w, int row) {
        QStringList out;
        for (int c = 0; c < CldColumnCount; ++c)
            out << w->lv1Rows->cellText(row, c);
        return out;
    }
    static QStringList totalsShown(const frmCaseLedger* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtV3->text()};
    }

    // Guarded pointer: it turns null when the window deletes itself, which keeps TearDown from
    // deleting it twice.
    QPointer<frmCaseLedger> ledger;
    qint64 receiptKey = 50000;
};

// Joins the cells from and to inclusive with semicolons, so one comparison covers half a row. A
// half has four cells, which makes an empty one read ";;;".
QString cldHalf(const CaseLedgerRow& r, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c)
        out << r.cells[size_t(c)];
    return out.join(';');
}

// ---- the ledger rows ----

// Row k holds the k-th instalment beside the k-th receipt (by date, then receipt number),
// whatever instalment that receipt settled; the longer side sets the number of rows, and every
// row carries the separator.
TEST_F(CaseLedgerTest, PairsTheKthInstalmentWithTheKthReceipt) {
    struct Case {
        const char* what;
        QVector<double> instalments;
        QVector<CldReceipt> receipts;
        QStringList receiptHalves;  // date;rect no.;remarks;amount, row by row
        QStringList totals;
    };
    const QVector<double> twelve(12, 1000.0);
    // In the first case the receipts are given out of date order, and the 400 settles instalment
    // 12 but still stands in row 2: 12 x 1000 less 1000 + 1000 + 400 leaves 9600. In the second,
    // 1000 + 1700 + 300 + 3000 is 6000 against 5000 due, so the balance goes to -1000 and is not
    // held at zero.
    const Case cases[] = {
        {"12 instalments, 3 receipts",
         twelve,
         {{7, "2024-06-10", "June", {{2, 1000}}}, {3, "2024-05-10", "May", {{1, 1000}}},
          {5, "2024-05-20", "", {{12, 400}}}},
         {"10-05-2024;3;May;1000.00", "20-05-2024;5;;400.00", "10-06-2024;7;June;1000.00"},
         {"12,000.00", "2,400.00", "9,600.00"}},
        {"2 instalments, 5 receipts (part payments, more than due)",
         {2500, 2500},
         {{11, "2024-05-01", "first", {{1, 1000}}},
          {13, "2024-05-15", "both", {{1, 1500}, {2, 200}}},  // one receipt, two instalments
          {12, "2024-05-15", "same day", {{2, 300}}},         // same date: by receipt number
          {14, "2024-06-01", "rest", {{2, 3000}}}},
         {"01-05-2024;11;first;1000.00", "15-05-2024;12;same day;300.00", "15-05-2024;13;both;1500.00",
          "15-05-2024;13;both;200.00", "01-06-2024;14;rest;3000.00"},
         {"5,000.00", "6,000.00", "-1,000.00"}},
        {"instalments with more than two decimals", {1000.004, 2000.006}, {}, {}, {"3,000.01", "0.00", "3,000.01"}},
        {"no instalment, no receipt", {}, {}, {}, {"0.00", "0.00", "0.00"}},
    };
    // All the cases stay in the same book side by side, so each needs its own id; loading one must
    // not pick up the rows of those stored before it.
    qint64 id = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        cldCase(id, QString::number(id), c.instalments);
        for (const CldReceipt& r : c.receipts)
            cldReceipt(id, r);
        const QVector<CaseLedgerRow> rows = CaseLedger::Lv1Load(id);
        // Counts receipt halves, not receipts, since a receipt takes one row per set-off. In the
        // second case 4 receipts give 5 halves, so 5 rows stand against 2 instalments.
        const qsizetype n = std::max(c.instalments.size(), c.receiptHalves.size());
        ASSERT_EQ(rows.size(), n);
        for (qsizetype k = 0; k < n; ++k) {
            const CaseLedgerRow& r = rows.at(k);
            EXPECT_EQ(r.cells[CldSeparator], "  |   ") << k;
            if (k < c.instalments.size()) {
                // The expected half is built by the same rule cldCase stores by: instalment 3 is
                // due 10-07-2024. Amounts are shown with two decimals, so 2000.006 reads 2000.01.
                const int no = int(k) + 1;
                EXPECT_EQ(r.cells[CldRefID], QString::number(id * 100 + no));
                EXPECT_EQ(cldHalf(r, CldInstDate, CldInstAmount),
                          QDate(2024, 5, 10).addMonths(no - 1).toString("dd-MM-yyyy") + ";" + QString::number(no) +
                              ";" + format00(c.instalments.at(k)));
            } else {
                // Rows past the last instalment keep an empty left half, the RefID included, while
                // the separator is still filled in.
                EXPECT_EQ(cldHalf(r, CldRefID, CldInstAmount), ";;;") << k;
            }
            EXPECT_EQ(cldHalf(r, CldDate, CldAmount), k < c.receiptHalves.size() ? c.receiptHalves.at(k) : ";;;")
                << k;
        }
        // The totals are worked out from the loaded rows alone, without another query, so they
        // agree with the list they stand under.
        const CaseLedgerTotals t = CaseLedger::totals(rows);
        EXPECT_EQ(QStringList({t.total, t.received, t.balance}), c.totals);
    }
}

// A set-off belongs to a case through the RefID of the instalment. The payment row inserted by
// hand has no ON6 and still counts, because 60102 is instalment 2 of case 601; the 700 received on
// case 602 must stay out.
TEST_F(CaseLedgerTest, TakesEverySetOffAgainstTheCaseAndNoOther) {
    cldCase(601, "601", {1000, 1000});
    cldCase(602, "602", {700});
    cldReceipt(602, {21, "2024-05-02", "other case", {{1, 700}}});
    // A payment's set-off counts as well, and one whose voucher is gone shows no remarks.
    insertRow(companyConnection(), "Ref",
              {{"RefID", 60102.0}, {"RefNo", 2.0}, {"VoucherID", 9999.0}, {"VchNo", 4.0}, {"Method", "Adjustment"},
               {"TransactionType", "Quick Payment"}, {"RefAmount", 250.0}, {"DC", "D"}, {"EntryDate", "2024-05-03"}});
    cldReceipt(601, {22, "2024-05-04", "May", {{1, 100}}});
    // Two set-offs beside two instalments give two rows. The payment of 03-05 comes before the
    // receipt of 04-05 although it settles instalment 2 and the receipt settles instalment 1.
    const QVector<CaseLedgerRow> rows = CaseLedger::Lv1Load(601);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(cldHalf(rows.at(0), CldDate, CldAmount), "03-05-2024;4;;250.00");
    EXPECT_EQ(cldHalf(rows.at(1), CldDate, CldAmount), "04-05-2024;22;May;100.00");
    // No case loaded: nothing.
    EXPECT_TRUE(CaseLedger::Lv1Load(0).isEmpty());
}

// ---- the lookup ----

TEST_F(CaseLedgerTest, LookUpTakesTheOpenCaseOfTheNumberAndBindsIt) {
    // A NULL mobile is not the same as a missing account: here the label keeps its caption with
    // nothing after it, while case 706, whose party has no account, gives an empty label.
    exec(companyDb(), "UPDATE Account SET mobile = NULL WHERE AccountID = ?", {cwSita});
    // Three cases share one number, and the open one is neither the first stored nor the last
    // stored, nor the one with the highest id.
    cldCase(701, "A-7", {1000}, {{"EntryDate", "2024-04-02"}});
    cldCase(703, "A-7", {2000}, {{"EntryDate", "2024-04-20"}, {"GuarantorName", "Mohan"}, {"FirstEMIAmt", 1250.5}});
    cldCase(702, "A-7", {3000}, {{"EntryDate", "2024-04-15"}});
    // The cases 701 and 702 of the number are paid up: 703 is the one open.
    cldReceipt(701, CldReceipt{1, "2024-05-10", "", {{1, 1000}}});
    // Set against the whole instalment of 3000, so nothing is left to pay. A smaller amount would
    // leave 702 open, and the number would then have two open cases.
    cldReceipt(702, CldReceipt{2, "2024-05-10", "", {{1, 3000}}});
    cldCase(704, "O'Brien-1", {1000}, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    cldCase(705, "88", {1000}, {{"TransactionType", "Old Case"}});
    // The amounts are NULL here so that the header has to turn them into "0"; this is checked at
    // the end of the test.
    cldCase(706, "G-1", {1000}, {{"PartyID", 987654}, {"PartyName", "Gone"}, {"FinanceAmt", QVariant()},
                                 {"InterestAmt", QVariant()}, {"FirstEMIAmt", QVariant()}});
    struct Case {
        QString caseNo;
        qint64 voucherId;  // 0: no case
        QString mobileLabel;
    };
    const Case cases[] = {
        {"A-7", 703, "Mobile : 9876500001"},  // the one open case of the number
        {"a-7", 703, "Mobile : 9876500001"},  // letter case ignored
        {"A-", 0, ""},                         // the whole number, not a prefix
        {"A-7 ", 0, ""},
        {"O'Brien-1", 704, "Mobile : "},      // an apostrophe is a plain character
        {"O'Brien%", 0, ""},
        {"88", 0, ""},                         // old cases are not looked up
        {"", 0, ""},
        {"999", 0, ""},
        {"G-1", 706, ""},                      // the customer account is gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caseNo.toStdString());
        const std::optional<CaseLedgerHeader> h = CaseLedger::GetCaseDetail(c.caseNo);
        // Stops the test on a mismatch, so the fields are read only when a case was both expected
        // and found.
        ASSERT_EQ(h.has_value(), c.voucherId != 0);
        if (h) {
            EXPECT_EQ(h->voucherId, c.voucherId);
            EXPECT_EQ(h->mobileLabel, c.mobileLabel);
        }
    }
    // The amount 11000 comes from the defaults of storeCase, not from the single instalment of
    // 2000. The EMI is the 1250.5 given for this case, shown without padding to two decimals.
    const CaseLedgerHeader h = *CaseLedger::GetCaseDetail("A-7");
    EXPECT_EQ(h.name, "Ravi Kumar");
    EXPECT_EQ(h.date, "20-04-2024");
    EXPECT_EQ(h.amount, "11000");
    EXPECT_EQ(h.emiAmount, "1250.5");
    EXPECT_EQ(h.guarantor, "Mohan");
    const CaseLedgerHeader gone = *CaseLedger::GetCaseDetail("G-1");
    EXPECT_EQ(gone.amount, "0");
    EXPECT_EQ(gone.emiAmount, "0");
}

// Two open cases of one number in the year (a re-loan of a case not yet paid up): the ledger
// picks neither, whichever was made last, names both by customer and day and lists them in its
// search to choose from, as it does for a number a carried case shares.
TEST_F(CaseLedgerTest, ANumberTwoOpenCasesOfTheYearShareFindsNeither) {
    // Neither case has a receipt, so both are open. They differ in customer and day, which are the
    // two things the message uses to tell them apart.
    cldCase(711, "B-2", {500}, {{"EntryDate", "2024-04-02"}});
    cldCase(712, "B-2", {800}, {{"EntryDate", "2024-04-20"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    open();
    msg->clear();
    // Typed in lower case: the match ignores case, but the message repeats the number as typed and
    // not as stored.
    lookUp("b-2");
    EXPECT_EQ(msg->texts(), QStringList{"Case No. b-2 is the number of more than one open case: Ravi Kumar's New Case "
                                        "of 02-04-2024 and Sita Devi's New Case of 20-04-2024. Choose the case in the "
                                        "search list."});
    EXPECT_EQ(ledger->txtName->text(), "");
    // Nothing is loaded, so the user has to choose. The panel opens by itself, already listing
    // both cases in date order.
    EXPECT_EQ(ledger->lv1Rows->rowCount(), 0);
    ASSERT_TRUE(ledger->fraSearch->isVisible());
    EXPECT_EQ(cells(ledger->LvSearch, CldSName), (QStringList{"Ravi Kumar", "Sita Devi"}));
}

// ---- the search ----

TEST_F(CaseLedgerTest, SearchFiltersAreBoundPrefixesAndEmptyOnesNarrowNothing) {
    account(cbObrien + 10, "No Mobile Man", 99, "CUSTOMERS");
    // Cases 801 and 803 share the date 12-04-2024. 803 has voucher number 1 and therefore comes
    // first, although its id is higher.
    cldCase(801, "10", {1000}, {{"EntryDate", "2024-04-12"}});
    cldCase(802, "11", {1000}, {{"EntryDate", "2024-04-05"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"},
                                {"LoanMasterName", "Gold Loan"}});
    cldCase(803, "B-100", {1000}, {{"EntryDate", "2024-04-12"}, {"VchNo", 1.0}, {"PartyID", cbObrien},
                                   {"PartyName", "O'Brien 50% Traders"}});
    cldCase(804, "12", {1000}, {{"EntryDate", "2024-04-20"}, {"PartyName", QVariant()}});
    // Stored without cldCase, which would put in a case number. With the number NULL, this case
    // must still be listed when the filters are empty, and must drop out once a number is typed.
    storeCase(805, {{"EntryDate", "2024-04-21"}, {"PurchaseBillNo", QVariant()}, {"PartyID", cbObrien + 10},
                    {"PartyName", "No Mobile Man"}});
    cldCase(806, "13", {1000}, {{"TransactionType", "Old Case"}});
    struct Case {
        QString name, caseNo, mobile;
        QStringList expected;
    };
    // Wildcard characters count as plain text: "O'Brien 50%" finds 803, but "O'Brien 5_" finds
    // nothing, where a LIKE wildcard would have matched "50". Filters combine, so "ravi" with "1"
    // leaves only 801. The old case 806 is in no result.
    const Case cases[] = {
        {"", "", "", {"802", "803", "801", "804", "805"}},  // by date, then voucher number
        {"sita", "", "", {"802"}},
        {"O'Brien 50%", "", "", {"803"}},
        {"O'Brien 5_", "", "", {}},
        {"", "1", "", {"802", "801", "804"}},
        {"", "b-1", "", {"803"}},
        {"ravi", "1", "", {"801"}},  // a case without a name never matches a name
        {"", "", "98", {"802", "801", "804"}},
        {"", "", "7000", {"803"}},
        {"", "", "9822200002", {"802"}},
        {"", "", "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "|" + c.caseNo + "|" + c.mobile).toStdString());
        QStringList got;
        // The ids are collected in the order returned, so the comparison checks the sorting as
        // well as the filtering.
        for (const CaseLedgerSearchRow& r : CaseLedger::search(c.name, c.caseNo, c.mobile))
            got << r.cells[CldSVoucherID];
        EXPECT_EQ(got, c.expected);
    }
    const QVector<CaseLedgerSearchRow> all = CaseLedger::search("sita", "", "");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(QStringList(all.at(0).cells.begin(), all.at(0).cells.end()),
              QStringList({"802", "05-04-2024", "11", "Sita Devi", "Gold Loan", "9822200002"}));
}

// ---- the window ----

TEST_F(CaseLedgerTest, OpensEmptyWithItsColumnsAndTheCaseBoxFocused) {
    frmCaseLedger* w = open();
    EXPECT_EQ(w->windowTitle(), "CASE LEDGER");
    EXPECT_EQ(w->lblHeader->text(), "CASE LEDGER");
    QStringList headers;
    // The class name is needed because the local variable headers hides the inherited function of
    // the same name.
    headers = CaseWindowTest::headers(w->lv1);
    EXPECT_EQ(headers, QStringList({"ID", "Installment Date", "Installment No", "Inst. Amount", "", "Date",
                                    "Rect No.", "Remarks", "Amount"}));
    EXPECT_TRUE(w->lv1->isColumnHidden(CldRefID));
    headers = CaseWindowTest::headers(w->LvSearch);
    EXPECT_EQ(headers, QStringList({"ID", "Date", "Case No.", "Name", "Loan Type", "Mobile"}));
    EXPECT_TRUE(w->LvSearch->isColumnHidden(CldSVoucherID));
    EXPECT_FALSE(w->fraSearch->isVisible());
    EXPECT_FALSE(w->txtVoucherID->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->txtCaseNo);
    for (QLineEdit* box : {w->txtName, w->txtDate, w->txtAmount, w->txtEMIAmount, w->txtGName, w->txtV1})
        EXPECT_TRUE(box->text().isEmpty() && box->isReadOnly());
    EXPECT_EQ(w->lv1Rows->rowCount(), 0);
    EXPECT_TRUE(msg->records().empty());
}

// Loading takes two steps. Enter fills the header and the hidden voucher id and moves the focus to
// OK; OK then loads the rows and totals for that id. Between the two, the header may show one case
// and the list another.
TEST_F(CaseLedgerTest, EnterLoadsTheHeaderAndOkTheLedger) {
    cldCase(901, "901", {1000, 1000, 1500.5}, {{"EntryDate", "2024-04-09"}, {"GuarantorName", "Mohan"}});
    cldReceipt(901, {31, "2024-05-10", "May EMI", {{1, 1000}}});
    cldCase(902, "902", {400}, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    frmCaseLedger* w = open();

    // OK before any lookup: an empty ledger and zero totals.
    w->cmdOK->click();
    EXPECT_EQ(w->lv1Rows->rowCount(), 0);
    EXPECT_EQ(totalsShown(w), QStringList({"0.00", "0.00", "0.00"}));

    lookUp("901");
    EXPECT_EQ(w->txtName->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtDate->text(), "09-04-2024");
    EXPECT_EQ(w->txtAmount->text(), "11000");
    // This case sets no FirstEMIAmt, so 1100 is the default from storeCase and has nothing to do
    // with the instalments of 1000.
    EXPECT_EQ(w->txtEMIAmount->text(), "1100");
    EXPECT_EQ(w->txtGName->text(), "Mohan");
    EXPECT_EQ(w->lblMobile->text(), "Mobile : 9876500001");
    EXPECT_EQ(w->txtVoucherID->text(), "901");
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    EXPECT_EQ(w->lv1Rows->rowCount(), 0);  // the list waits for OK

    QTest::keyClick(w->cmdOK, Qt::Key_Return);  // OK has the focus
    QApplication::processEvents();
    ASSERT_EQ(w->lv1Rows->rowCount(), 3);
    EXPECT_EQ(ledgerRow(w, 0), QStringList({"90101", "10-05-2024", "1", "1000.00", "  |   ", "10-05-2024", "31",
                                            "May EMI", "1000.00"}));
    // Only one receipt exists, so the third row has an empty right half. The totals are 1000 +
    // 1000 + 1500.5 = 3500.50, less 1000 received, which leaves 2500.50.
    EXPECT_EQ(ledgerRow(w, 2), QStringList({"90103", "10-07-2024", "3", "1500.50", "  |   ", "", "", "", ""}));
    EXPECT_EQ(totalsShown(w), QStringList({"3,500.50", "1,000.00", "2,500.50"}));

    // Another case looked up without OK: the header changes, the ledger and totals stay.
    lookUp("902");
    EXPECT_EQ(w->txtName->text(), "Sita Devi");
    EXPECT_EQ(w->lv1Rows->rowCount(), 3);
    EXPECT_EQ(w->txtV1->text(), "3,500.50");
    w->cmdOK->click();
    EXPECT_EQ(w->lv1Rows->rowCount(), 1);
    EXPECT_EQ(totalsShown(w), QStringList({"400.00", "0.00", "400.00"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// A number no case carries, an apostrophe in it included, says so and empties the header and the
// ledger; the totals and the mobile keep what they showed.
TEST_F(CaseLedgerTest, AnUnknownNumberEmptiesTheHeaderAndSaysSo) {
    cldCase(911, "911", {1000});
    frmCaseLedger* w = open();
    // Each pass loads case 911 again first, so there is a header and a row for the failed lookup
    // to empty. The last number is an empty box, which gets the same message as an unknown one.
    for (const QString& number : {QStringLiteral("912"), QStringLiteral("9'11"), QString()}) {
        SCOPED_TRACE(number.toStdString());
        lookUp("911");
        w->cmdOK->click();
        ASSERT_EQ(w->lv1Rows->rowCount(), 1);
        msg->clear();
        lookUp(number);
        ASSERT_EQ(msg->texts(), QStringList({"Enter Valid Case No."}));
        EXPECT_EQ(msg->records().front().icon, MsgIcon::Information);
        for (QLineEdit* box : {w->txtVoucherID, w->txtName, w->txtDate, w->txtAmount, w->txtEMIAmount, w->txtGName})
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        EXPECT_EQ(w->lv1Rows->rowCount(), 0);
        // The totals change only when OK runs, so they still show case 911 here. The OK further
        // down finds no voucher id and sets them to zero.
        EXPECT_EQ(w->txtV1->text(), "1,000.00");
        EXPECT_EQ(w->lblMobile->text(), "Mobile : 9876500001");
        EXPECT_EQ(QApplication::focusWidget(), w->txtCaseNo);
        // OK after a failed lookup: nothing loaded.
        w->cmdOK->click();
        EXPECT_EQ(w->lv1Rows->rowCount(), 0);
        EXPECT_EQ(w->txtV1->text(), "0.00");
    }
}

TEST_F(CaseLedgerTest, TheSearchPanelFindsACaseAndOpensTheChosenRowsOwnCase) {
    cldCase(921, "77", {1000}, {{"EntryDate", "2024-04-02"}});
    // Shares the number 77 with case 921 but has another customer and two instalments, so the
    // name, the voucher id and the row count each show which of the two was opened.
    cldCase(923, "77", {500, 500}, {{"EntryDate", "2024-04-03"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    cldCase(922, "78", {1000}, {{"EntryDate", "2024-04-04"}});
    frmCaseLedger* w = open();
    QTest::keyClick(w->txtCaseNo, Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(w->fraSearch->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->txtSearch);
    EXPECT_TRUE(w->fraSearch->geometry().contains(w->lv1->geometry().center()));

    // Down with an empty list keeps the focus in the name box.
    typeInto(w->txtSearch, "nobody");
    EXPECT_EQ(w->LvSearchRows->rowCount(), 0);
    QTest::keyClick(w->txtSearch, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->txtSearch);

    typeInto(w->txtSearch, "ravi");
    EXPECT_EQ(cells(w->LvSearch, CldSVoucherID), QStringList({"921", "922"}));
    // The number narrows the name filter already typed: "ravi" gives 921 and 922, and "77" leaves
    // 921.
    typeInto(w->txtSearch1, "77");
    EXPECT_EQ(cells(w->LvSearch, CldSVoucherID), QStringList({"921"}));
    // Typing the name again puts the focus back in the name box, the one whose Down key moves into
    // the list.
    typeInto(w->txtSearch, "ravi");
    QTest::keyClick(w->txtSearch, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->LvSearch);
    QTest::keyClick(w->LvSearch, Qt::Key_Return);
    QApplication::processEvents();
    // The chosen row's own case opens, not the newest case of its number "77" (Sita's).
    EXPECT_FALSE(w->fraSearch->isVisible());
    EXPECT_EQ(w->txtCaseNo->text(), "77");
    EXPECT_EQ(w->txtVoucherID->text(), "921");
    EXPECT_EQ(w->txtName->text(), "Ravi Kumar");
    // One row proves the ledger follows the chosen voucher id: case 923 has two instalments and
    // would give two.
    w->cmdOK->click();
    EXPECT_EQ(w->lv1Rows->rowCount(), 1);

    // The panel keeps its texts and list; the title strip hides it.
    QTest::keyClick(w->txtCaseNo, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(w->txtSearch1->text(), "77");
    EXPECT_EQ(w->LvSearchRows->rowCount(), 1);
    // The click lands 5 pixels in from the right end of the strip.
    QTest::mouseClick(w->lblClose, Qt::LeftButton, {}, QPoint(w->lblClose->width() - 5, 5));
    EXPECT_FALSE(w->fraSearch->isVisible());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseLedgerTest, EscClosesTheWindowAtOnceAlsoFromTheSearchList) {
    cldCase(931, "931", {1000});
    frmCaseLedger* w = open();
    QTest::keyClick(w->txtCaseNo, Qt::Key_F4);
    typeInto(w->txtSearch1, "93");
    QTest::keyClick(w->txtSearch, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), w->LvSearch);
    QTest::keyClick(w->LvSearch, Qt::Key_Escape);
    QApplication::processEvents();
    // Deferred deletes are not certain to run in processEvents, so they are sent here. The check
    // accepts a window that was deleted and one that is only hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ledger.isNull() || !ledger->isVisible());
}

// A failing query ends in the standard error box; the window keeps what it showed.
TEST_F(CaseLedgerTest, FailuresGoToTheErrorBoxAndLeaveTheWindowAsItWas) {
    cldCase(941, "941", {1000, 2000});
    frmCaseLedger* w = open();
    lookUp("941");
    w->cmdOK->click();
    ASSERT_EQ(w->lv1Rows->rowCount(), 2);
    // Renaming the table makes the ledger query fail inside the database. It gets its name back
    // before the next step, so that Voucher is then the only table missing.
    exec(companyDb(), "ALTER TABLE Ref RENAME TO RefAway");
    w->cmdOK->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(w->lv1Rows->rowCount(), 2);
    EXPECT_EQ(w->txtV1->text(), "3,000.00");
    exec(companyDb(), "ALTER TABLE RefAway RENAME TO Ref");

    exec(companyDb(), "ALTER TABLE Voucher RENAME TO VoucherAway");
    msg->clear();
    lookUp("941");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    // A failed query is not an unknown number: the header keeps case 941, where an unknown number
    // would have emptied it.
    EXPECT_EQ(w->txtVoucherID->text(), "941");
    msg->clear();
    QTest::keyClick(w->txtCaseNo, Qt::Key_F4);
    typeInto(w->txtSearch, "r");
    EXPECT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    exec(companyDb(), "ALTER TABLE VoucherAway RENAME TO Voucher");
}

// ---- the print ----

TEST_F(CaseLedgerTest, PrintWritesTheLedgerRowsWithTheHeaderAndTotalsAsShown) {
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC'");
    // Two instalments and three set-offs make a print with more receipts than instalments. 600 +
    // 400 + 100 is 1100 received of 2000, which leaves 900.
    cldCase(951, "951", {1000, 1000}, {{"GuarantorName", "Mohan"}, {"EntryDate", "2024-04-09"}});
    cldReceipt(951, {41, "2024-05-10", "cash", {{1, 600}}});
    cldReceipt(951, {42, "2024-05-11", "", {{1, 400}}});
    cldReceipt(951, {43, "2024-05-12", "", {{2, 100}}});
    frmCaseLedger* w = open();
    lookUp("951");
    w->cmdOK->click();
    ASSERT_EQ(w->lv1Rows->rowCount(), 3);
    w->txtCaseNo->setText("951 edited");  // printed as the box stands
    w->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 3);
    // The left half goes to t1 to t4 with the separator as t4, the right half to t5 to t8. The
    // third row has no instalment but is printed with its separator.
    const char* left[][4] = {{"10-05-2024", "1", "1000.00", "  |   "},
                             {"10-06-2024", "2", "1000.00", "  |   "},
                             {"", "", "", "  |   "}};
    const char* right[][4] = {{"10-05-2024", "41", "cash", "600.00"},
                              {"11-05-2024", "42", "", "400.00"},
                              {"12-05-2024", "43", "", "100.00"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = rows.at(i);
        EXPECT_EQ(QStringList({r.value("t1").toString(), r.value("t2").toString(), r.value("t3").toString(),
                               r.value("t4").toString()}),
                  QStringList({left[i][0], left[i][1], left[i][2], left[i][3]}));
        EXPECT_EQ(QStringList({r.value("t5").toString(), r.value("t6").toString(), r.value("t7").toString(),
                               r.value("t8").toString()}),
                  QStringList({right[i][0], right[i][1], right[i][2], right[i][3]}));
        // The header, the totals and the company fields are repeated in each printed row, so they
        // are checked inside the loop.
        EXPECT_EQ(r.value("t9").toString(), "951 edited");
        EXPECT_EQ(r.value("t10").toString(), "Ravi Kumar");
        EXPECT_EQ(r.value("t11").toString(), "09-04-2024");
        EXPECT_EQ(r.value("t12").toString(), "1100");
        EXPECT_EQ(r.value("t13").toString(), "Mohan");
        EXPECT_EQ(r.value("t16").toString(), "CASE LEDGER");
        EXPECT_EQ(r.value("t20").toString(), "2,000.00");
        EXPECT_EQ(r.value("t21").toString(), "1,100.00");
        EXPECT_EQ(r.value("t22").toString(), "900.00");
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
        EXPECT_EQ(r.value("c7").toString(), "27ABC");
        // no serial, no period, no c8, not the case amount
        EXPECT_TRUE(r.value("n1").isNull());
        EXPECT_TRUE(r.value("t17").toString().isEmpty());
        EXPECT_TRUE(r.value("c8").toString().isEmpty());
        // Looks through all columns of the row: the window shows the case amount 11000, but the
        // print must not carry it anywhere.
        for (auto it = r.begin(); it != r.end(); ++it)
            EXPECT_NE(it.value().toString(), "11000") << it.key().toStdString();
    }
    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/CaseLedger.rpt"));
    EXPECT_EQ(report->zoom(), 115);
}

TEST_F(CaseLedgerTest, PrintOfAnEmptyLedgerEmptiesPrintingAndStillPreviews) {
    cldCase(961, "961", {1000});
    frmCaseLedger* w = open();
    lookUp("961");
    w->cmdOK->click();
    w->cmdPrint->click();
    // One row has to be there first; only then does the empty result below show that the second
    // print cleared the earlier rows.
    ASSERT_EQ(ReadPrintingRows().size(), 1);
    // The first preview is removed so that the one found at the end must come from the second
    // print.
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    lookUp("nothing");
    w->cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_NE(openWindow<frmPrint1>(QStringLiteral("frmPrint1")), nullptr);
    // The only message is the one from the failed lookup; printing an empty ledger adds none.
    EXPECT_EQ(msg->texts(), QStringList({"Enter Valid Case No."}));
}

}  // namespace
}  // namespace hv::test
