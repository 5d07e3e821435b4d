// The print of the case window (the `Printing` rows of "Case.rpt", the preview, the PDF) and the
// case SMS (the "New Case" template, its placeholders, the request and the `Printing1` log row).
#include "platform/Clock.h"
#include "app/LoginState.h"
#include "app/SmsGateway.h"
#include "app/WindowHost.h"
#include "cases/CasePrint.h"
#include "cases/CaseSms.h"
#include "platform/Home.h"
#include "platform/Http.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"
#include "support/LoopbackHttpServer.h"
#include "cases/CaseWindowTestUtil.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <mutex>

using namespace hv;
using namespace hv::test;

namespace {

// The twelve monthly dues of the case, as the grid shows them.
const char* const kCptDue[12] = {"05-05-2024", "05-06-2024", "05-07-2024", "05-08-2024", "05-09-2024", "05-10-2024",
                                 "05-11-2024", "05-12-2024", "05-01-2025", "05-02-2025", "05-03-2025", "05-04-2025"};

// Fixture for the print and the SMS of the case window. fillCase and printCase hold the same loan,
// once as widget texts and once as plain values, so a test can go through the window or call the
// row builder directly. The loopback server stands in for the gateway and counts what reaches it.
class CasePrintTest : public CaseWindowTest {
protected:
    // The base set-up has to come first, because the updates below change rows that are expected
    // to exist in the test database by then.
    void SetUp() override {
        CaseWindowTest::SetUp();
        // These company columns are the ones the print test expects back in c3, c5, c7 and m15.
        // Without values here those checks could not tell a copied column from an empty one.
        exec(db(), "UPDATE Company SET address2 = 'Camp', phone = '020-2345', Email = 'office@test.in', "
                   "Stockist = 'Licensed money lender No. 42'");
        // Fills three parts of the address block (t52, t55 and t56). The block's other columns are
        // left alone, so the test also sees how an unfilled one comes out: as an empty text, not
        // as null.
        exec(db(), "UPDATE Account SET address = '5 Lake View', State = 'Maharashtra', OT20 = 'Shivaji Nagar' "
                   "WHERE AccountID = ?",
             {cwRavi});
        // The limits are set through a free function and so outlast this fixture. They are kept
        // here for TearDown to put back; otherwise a later test would run with the roomy ones.
        m_saved = httpTimeouts();
        // Roomy limits: an answer that comes is never cut short by a loaded machine; a test whose
        // point is the time-out sets its own short limit.
        setHttpTimeouts({30, 60, 60});
        // Forces the answer "online", so that sending to the loopback server does not depend on
        // whether the machine has a network.
        setConnectivityOverride(true);
    }
    // Undoes SetUp in reverse: first a report window left open by the test, then the limits and
    // the connectivity override, and the base class last.
    void TearDown() override {
        if (QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1")) {
            report->close();
            // No event loop runs between tests, so a deletion queued by the close would stay
            // pending. Sending the DeferredDelete events carries it out now, before the base class
            // takes down what the window may still refer to.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        setHttpTimeouts(m_saved);
        // An empty optional removes the override altogether, which is different from setting it to
        // false: false would make later tests run as if offline.
        setConnectivityOverride(std::nullopt);
        CaseWindowTest::TearDown();
    }

    // A twelve-instalment case of Ravi Kumar written into the window as a loaded case shows it
    // (its frames enabled, as the loader leaves them).
    void fillCase(frmCase* w) {
        w->fraParty->setEnabled(true);
        w->fraEMI->setEnabled(true);
        w->txtvchno->setText("17");
        w->txtPurchaseBillNo->setText("C-17");
        w->dtpDate->setDate(QDate(2024, 4, 5));
        w->txtDate->setText("05-04-2024");
        w->cboAccountName1->setCurrentIndex(0);
        w->txtAccount->setText("Ravi Kumar");
        // The key and the name are separate inputs. The key finds the stored customer for the
        // address block (t51 to t59), while the name in txtAccount goes to t6, so a test that sets
        // one of them has to set the other to match.
        w->setCustomerKey(cwRavi);
        w->cboLoanMaster->setCurrentText("Monthly Loan");
        // The comma is deliberate. The print must turn this text into 12000, the SMS must carry it
        // as typed, and the box itself must still read "12,000" after printing.
        w->txtFinanceAmt->setText("12,000");
        // Differs by half a unit from the 1200.00 put into txtTempIntAmt below, so that t11
        // (1200.5) and t34 (1200) cannot be swapped without a test noticing.
        w->txtInterestAmt->setText("1200.50");
        w->txtNoOfInstallment->setText("12");
        w->txtFileCharge->setText("500");
        w->cboChargesType->setCurrentText("Paid");
        w->txtFirstEMI->setText("1100.05");
        w->txtRestEMI->setText("1100.04");
        w->dtpStartOn->setDate(QDate(2024, 5, 5));
        w->txtStartOnDate->setText("05-05-2024");
        w->txtDays->setText("1");
        w->cboFrequency->setCurrentText("Month");
        w->dtpCaseEndDate->setDate(QDate(2025, 4, 5));
        w->txtCaseEndDate->setText("05-04-2025");
        w->txtFine->setText("2");
        w->cboFineType->setCurrentText("Day");
        w->txtGraceDays->setText("3");
        w->cboBrokerName->setCurrentText("Mohan Agent");
        w->cboRelation->setCurrentText("Brother");
        w->txtGName->setText("Suresh Kumar");
        w->txtGAddress->setText("8 Hill Road, Pune");
        w->txtGPhone->setText("9811100000");
        w->txtDocument->setPlainText("Aadhaar, PAN");
        w->txtTempAmt->setText("12000");
        w->txtInterestRate->setText("1");
        w->txtPeriod->setText("10");
        w->cboYears->setCurrentText("Months");
        w->txtTempIntAmt->setText("1200.00");
        // The extra fields are counted from 1, and every text carries its own number. That lets
        // the print test prove which fields arrive (F1 to F16) and that F17 to F30 turn up in no
        // column.
        for (int n = 1; n <= 30; ++n)
            w->txtOT[size_t(n)]->setText(QString("F%1").arg(n));
        // Drops whatever rows the grid holds, so that GridAddItem below yields exactly the twelve
        // instalments the tests count.
        w->Grid->setRowCount(0);
        for (int i = 0; i < 12; ++i) {
            const int row = w->GridAddItem();
            w->setGridCellText(row, frmCase::GridRefID, QString::number(501 + i));
            w->setGridCellText(row, frmCase::GridNo, QString::number(i + 1));
            // Two instalments of 1100.05 and ten of 1100.04 make 2200.10 + 11000.40 = 13200.50,
            // the same as 12000 + 1200.50. The last one therefore has to differ from the "rest"
            // amount. The first is typed with a comma to show that grid cells are cleaned like the
            // boxes.
            w->setGridCellText(row, frmCase::GridAmount, i == 0 ? "1,100.05" : i == 11 ? "1100.05" : "1100.04");
            w->setGridCellText(row, frmCase::GridDueDate, kCptDue[i]);
            // Three rows have a cheque number and nine have none, so both the filled and the empty
            // form of m6 and of the printed line are covered.
            w->setGridCellText(row, frmCase::GridChqNo, i < 3 ? QString("70000%1").arg(i + 1) : QString());
        }
    }

    // The case as the print reads it from the window's texts.
    static CasePrintCase printCase() {
        // The numbers stay texts here because reading them is part of what rowsOf does. A test can
        // put any typed text into a field and look at the resulting column without opening a
        // window.
        CasePrintCase c;
        c.vchNo = "17";
        c.caseNo = "C-17";
        c.caseDate = QDate(2024, 4, 5);
        c.customer = "Ravi Kumar";
        c.customerId = cwRavi;
        c.finance = "12000";
        c.interest = "1200.50";
        c.count = "12";
        c.first = "1100.05";
        c.rest = "1100.04";
        c.startOn = QDate(2024, 5, 5);
        c.endDate = QDate(2025, 4, 5);
        c.step = "1";
        return c;
    }
    // One instalment yields one row, so a changed case has a single row to look at. The fields are
    // the saved id, number, amount, due date and cheque number, in that order.
    static QVector<CasePrintInstalment> oneInstalment() { return {{501, "1", "1100.05", "05-05-2024", ""}}; }

    static QVector<QVariantMap> printed() { return ReadPrintingRows(); }

    void gatewayTo(const QString& base) {
        // The request address is the base, the mobile key with the number, then the text key with
        // the message. The base already carries a query, which is why both keys begin with "&".
        login().SmsGatewayBase = base;
        login().SmsMobileKey = "&mobile=";
        login().SmsTextKey = "&message=";
    }
    // The key value is a marker: the tests look for it in the request, where it must be, and in
    // the log and the messages, where it must not be.
    QString localBase() const { return server.url("/sms/send.php?user=U&key=SECRET"); }
    // The switch is a QVariant rather than a number so that a test can also store a null in ON2.
    // Several calls add several rows under the same name, in rising key order.
    void smsTemplate(const QString& text, const QVariant& on) {
        insertRow(db(), "Material",
                  {{"MaterialID", nextKey(db(), "Material", "MaterialID")}, {"MaterialName", "New Case"},
                   {"OM1", text}, {"ON2", on}});
    }
    // The log table lives in the SMS database, apart from the one db() gives, so a test can close
    // or alter it without touching the case data.
    static QVector<QVariantMap> smsLog() { return rows(QString::fromUtf8(SmsDb), "SELECT * FROM Printing1"); }
    // The server's handler writes the counter and the path while the test reads them, so both
    // sides take the same lock.
    int requests() {
        std::lock_guard<std::mutex> lock(m_req);
        return m_count;
    }
    QUrl lastRequest() {
        std::lock_guard<std::mutex> lock(m_req);
        // The server hands over just the path and the query. A made-up scheme and host in front
        // turn that into a full address QUrl can take apart.
        return QUrl(QStringLiteral("http://x") + QString::fromStdString(m_path));
    }

    static QString pdfText(const QString& file) {
        QProcess p;
        // "-layout" keeps the columns of a printed line together on one text line, which the check
        // of single instalments relies on. The final "-" sends the text to standard output instead
        // of a file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        // waitForFinished also returns false when the program could not be started. ADD_FAILURE is
        // used because the fatal gtest macros need a void function; the caller then gets an empty
        // text and its own checks fail too.
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "pdftotext did not run (scripts/setup installs it, poppler-utils): "
                          << p.errorString().toStdString();
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Notes the request under the lock, releases it and then answers. The answer text is what the
    // tests expect back in CaseSmsReply and in column M2 of the log.
    LoopbackHttpServer server{[this](const std::string& path) -> std::optional<std::string> {
        {
            std::lock_guard<std::mutex> lock(m_req);
            ++m_count;
            m_path = path;
        }
        return LoopbackHttpServer::answer("200 OK", "text/plain", "Message Submitted: 1");
    }};
    std::mutex m_req;
    int m_count = 0;
    std::string m_path;
    HttpTimeouts m_saved;
};

// ---- the Printing rows ----

TEST_F(CasePrintTest, TwelveInstalmentsGiveTwelveRowsThatDifferOnlyInTheirOwnCells) {
    frmCase* w = load();
    fillCase(w);
    // Called directly rather than through the Print button, so this test covers the written rows
    // alone, without a preview window.
    w->GetPrintRecord();
    const QVector<QVariantMap> rs = printed();
    ASSERT_EQ(rs.size(), 12);

    // The case, the same on every row.
    QVariantMap expected{
        {"t1", "17"}, {"t2", "C-17"}, {"t3", "05-Apr-24"}, {"t4", "13200.5"},
        {"t5", w->cboAccountName1->currentText()}, {"t6", "Ravi Kumar"}, {"t8", login().CurrentUserName},
        {"t9", "Monthly Loan"}, {"t10", "12000"}, {"t11", "1200.5"}, {"t12", "12"}, {"t13", "1100.05"},
        {"t14", "1100.04"}, {"t15", "05-May-24"}, {"t16", "05-May-24"}, {"t17", "05-Apr-25"}, {"t18", "1"},
        {"t19", "3"}, {"t20", "Month"}, {"t21", "Suresh Kumar"}, {"t22", "8 Hill Road, Pune"},
        {"t23", "9811100000"}, {"t24", "Aadhaar, PAN"}, {"t25", "Months"}, {"t26", "500"}, {"t27", "Mohan Agent"},
        {"t28", "Paid"}, {"t29", "2"}, {"t30", "Day"}, {"t31", "12000"}, {"t32", "1"}, {"t33", "10"},
        {"t34", "1200"},
        // the customer's address block: an empty column is an empty text
        {"t51", "Ravi Kumar"}, {"t52", "5 Lake View"}, {"t53", ""}, {"t54", "Pune"}, {"t55", "Shivaji Nagar"},
        {"t56", "Maharashtra"}, {"t57", "9876500001"}, {"t58", ""}, {"t59", ""},
        // the company
        {"c1", "Test Finance"}, {"c2", "12 Main Road"}, {"c3", "Camp"}, {"c4", "Pune"}, {"c5", "020-2345"},
        {"c6", "9800000000"}, {"c7", "office@test.in"}, {"m15", "Licensed money lender No. 42"}};
    // The first sixteen extra fields follow straight after t34: n = 1 gives t35 with "F1", and n =
    // 16 gives t50 with "F16".
    for (int n = 1; n <= 16; ++n)
        expected.insert(QString("t%1").arg(34 + n), QString("F%1").arg(n));
    // The expected t5 is taken from this same box, so an empty box would let the comparison pass
    // while proving nothing.
    ASSERT_FALSE(w->cboAccountName1->currentText().isEmpty());

    // Walks all columns of the table, not just the expected ones, so a value written into a column
    // that should stay unused is found as well.
    const QStringList columns = PrintingColumns();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // A fresh copy for each row: the shared case values plus the five cells m2 to m6 that
        // belong to the instalment.
        QVariantMap own = expected;
        own.insert("m2", QString::number(501 + i));
        own.insert("m3", QString::number(i + 1));
        own.insert("m4", i == 0 || i == 11 ? "1100.05" : "1100.04");
        own.insert("m5", kCptDue[i]);
        own.insert("m6", i < 3 ? QString("70000%1").arg(i + 1) : QString(""));
        for (const QString& column : columns) {
            SCOPED_TRACE(column.toStdString());
            const QVariant got = rs[i].value(column);
            if (!own.contains(column)) {
                // T7, N1 (no serial), c8, M1, M7-M14, fields 17 to 30: never written
                EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
                continue;
            }
            // Null and empty text are kept apart. A column with "" expected, such as t53 or m6
            // from the fourth row on, must have been written, whereas a column missing from the
            // map must be null.
            ASSERT_FALSE(got.isNull());
            EXPECT_EQ(got.toString(), own.value(column).toString());
        }
    }
    // Fields 17 to 30 reach no column.
    for (const QVariantMap& r : rs)
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            EXPECT_FALSE(QRegularExpression("^F(1[7-9]|2[0-9]|30)$").match(it.value().toString()).hasMatch())
                << it.key().toStdString();
}

// No agent chosen: the list's "--Select Agent--" is no name, and nothing follows "Agent :".
TEST_F(CasePrintTest, NoAgentChosenPrintsNoAgentName) {
    frmCase* w = load();
    fillCase(w);
    w->cboBrokerName->setCurrentText("--Select Agent--");
    w->GetPrintRecord();
    const QVector<QVariantMap> rs = printed();
    ASSERT_EQ(rs.size(), 12);
    for (const QVariantMap& r : rs)
        EXPECT_EQ(r.value("t27").toString(), "");
}

TEST_F(CasePrintTest, NumbersAreReadFromTheTextsAsTyped) {
    // One change to the plain case per line, and what the row then holds.
    struct Case {
        const char* what;
        std::function<void(CasePrintCase&, QVector<CasePrintInstalment>&)> change;
        const char* column;
        const char* expected;  // nullptr: no value
    };
    // The totals show that t4 adds the cleaned numbers: "1,000" with 1200.50 gives 2200.5, and a
    // blank interest counts as 0, which leaves 12000. An empty expected text means a written empty
    // value; nullptr means the column holds no value.
    const Case cases[] = {
        {"a voucher number with letters after it", [](auto& c, auto&) { c.vchNo = " 17abc"; }, "t1", "17"},
        {"a voucher number that begins with no number", [](auto& c, auto&) { c.vchNo = "abc17"; }, "t1", "0"},
        {"an empty voucher number", [](auto& c, auto&) { c.vchNo = ""; }, "t1", "0"},
        {"a row not yet saved", [](auto&, auto& g) { g[0].refId = 0; }, "m2", "0"},
        {"an instalment number with a point", [](auto&, auto& g) { g[0].number = "3.5x"; }, "m3", "3.5"},
        {"a finance amount typed with its commas", [](auto& c, auto&) { c.finance = "1,000"; }, "t10", "1000"},
        {"the total takes the amount as typed", [](auto& c, auto&) { c.finance = "1,000"; }, "t4", "2200.5"},
        {"an Indian grouping", [](auto& c, auto&) { c.finance = "1,50,000"; }, "t10", "150000"},
        {"an empty interest", [](auto& c, auto&) { c.interest = ""; }, "t11", "0"},
        {"an empty interest leaves the finance as total", [](auto& c, auto&) { c.interest = " "; }, "t4", "12000"},
        {"an instalment amount with commas", [](auto&, auto& g) { g[0].amount = "1,100.05"; }, "m4", "1100.05"},
        {"a due date typed short", [](auto&, auto& g) { g[0].due = "5-5-2024"; }, "m5", "05-05-2024"},
        {"a due date with slashes", [](auto&, auto& g) { g[0].due = "05/05/2024"; }, "m5", "05-05-2024"},
        {"a due cell that is no date stays", [](auto&, auto& g) { g[0].due = "later"; }, "m5", "later"},
        {"no customer picked", [](auto& c, auto&) { c.customerId = 0; }, "t51", nullptr},
        {"a customer not stored", [](auto& c, auto&) { c.customerId = 999; }, "t57", nullptr},
        {"no end date", [](auto& c, auto&) { c.endDate = QDate(); }, "t17", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Built anew on every pass, so a change made by one line of the table does not carry over
        // into the next.
        CasePrintCase c = printCase();
        QVector<CasePrintInstalment> grid = oneInstalment();
        k.change(c, grid);
        const QVector<QVariantMap> rs = CasePrint::rowsOf(c, grid);
        ASSERT_EQ(rs.size(), 1);
        QVariant got;
        // Column names are compared without regard to letter case, because the keys of the built
        // rows need not be spelled like the names in the table above. A column that is absent
        // leaves got null, just like one holding no value.
        for (auto it = rs[0].cbegin(); it != rs[0].cend(); ++it)
            if (it.key().compare(QLatin1String(k.column), Qt::CaseInsensitive) == 0)
                got = it.value();
        if (!k.expected) {
            EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
            continue;
        }
        // numbers go in as numbers; the table writes them in their plain form
        const QString text = got.typeId() == QMetaType::Double ? plainNumber(got.toDouble()) : got.toString();
        EXPECT_EQ(text, QString::fromUtf8(k.expected));
    }
}

// A fine a day, a rate and a period of three decimals, which the save takes, are printed too, as
// typed: the print reads them as the save does.
TEST_F(CasePrintTest, RatesFinesAndPeriodsPrintWithTheDecimalsTheSaveTakes) {
    frmCase* w = load();
    fillCase(w);
    w->txtFine->setText("0.125");
    w->txtGraceDays->setText("2.5");
    w->txtInterestRate->setText("1.125");
    w->txtPeriod->setText(" 10.125 ");
    CaseValues v;
    // The returned optional carries a refusal, so an empty one means that the save accepts these
    // texts. The later checks then compare the print with values known to be acceptable.
    ASSERT_FALSE(w->GetCaseValues(v).has_value());
    EXPECT_DOUBLE_EQ(v.fine, 0.125);
    EXPECT_DOUBLE_EQ(v.interestRate, 1.125);

    // click() on a disabled button does nothing in Qt, so the button has to be enabled first or
    // the checks below would test no print at all.
    w->cmdPrint->setEnabled(true);
    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_TRUE(openWindow<frmPrint1>("frmPrint1"));
    const QVector<QVariantMap> rs = printed();
    ASSERT_EQ(rs.size(), 12);
    EXPECT_EQ(rs[0].value("t29").toString(), "0.125");
    EXPECT_EQ(rs[0].value("t19").toString(), "2.5");
    EXPECT_EQ(rs[0].value("t32").toString(), "1.125");
    EXPECT_EQ(rs[0].value("t33").toString(), "10.125");

    // What the save refuses the print refuses, with the save's reason.
    w->txtInterestRate->setText("101");
    // Clears the earlier records so that lastText can come only from the refused print.
    msg->clear();
    w->cmdPrint->click();
    EXPECT_EQ(msg->lastText(), rateRefusal("Interest @", "101"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtInterestRate);
}

TEST_F(CasePrintTest, AFigureThatIsNoAmountIsNamedAndNothingIsPrinted) {
    frmCase* w = load();
    fillCase(w);
    w->cmdPrint->setEnabled(true);
    struct Case {
        QLineEdit* box;
        const char* text;
        const char* field;
    };
    // Each line spoils one box with a text that is no amount, such as "1,5", where the comma
    // groups nothing. The field names are spelled exactly as the message must show them.
    const Case cases[] = {
        {w->txtFinanceAmt, "abc", "Finance Amount"},
        {w->txtInterestAmt, "12A", "Interrest Amount"},
        {w->txtFirstEMI, "1,5", "1st Installment Amt"},
        {w->txtTempIntAmt, "1.2.3", "Interest Amt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The report before stays in Printing.
        {
            // Puts one foreign row into Printing. commit replaces what the table held, so there is
            // exactly one row on every pass; if it is still there after the click, the refusal
            // came before anything was written.
            PrintingWriter other;
            other.addRow({{"t1", "Somebody Else"}});
            other.commit();
        }
        const QString before = c.box->text();
        c.box->setText(c.text);
        msg->clear();
        w->cmdPrint->click();
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->records().front().icon, MsgIcon::Exclamation);
        EXPECT_EQ(msg->lastText(), amountRefusal(c.field, c.text));
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_FALSE(openWindow<frmPrint1>("frmPrint1"));
        const QVector<QVariantMap> rs = printed();
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs[0].value("t1").toString(), "Somebody Else");
        // The good text goes back so that the next pass has a single wrong box; otherwise the
        // print could stop at this one again and name the wrong field.
        c.box->setText(before);
        // One of the boxes is the temporary interest amount, and reaching it may leave this frame
        // open. Hiding it returns the window to its plain state for the next step.
        if (w->fraInterest->isVisible())
            w->fraInterest->hide();
    }
    // A schedule cell is named too.
    w->setGridCellText(4, frmCase::GridAmount, "11OO");
    msg->clear();
    w->cmdPrint->click();
    EXPECT_EQ(msg->lastText(), amountRefusal("Installment Amount", "11OO"));
    // The grid counts from 0, so row 4 is the fifth instalment. The refusal must also select it,
    // as it moves the focus to a wrong box.
    EXPECT_EQ(w->Grid->currentRow(), 4);
    EXPECT_EQ(printed()[0].value("t1").toString(), "Somebody Else");
}

// ---- the preview ----

TEST_F(CasePrintTest, PrintShowsTheCaseInTheReportWindow) {
    frmCase* w = load();
    fillCase(w);
    w->cmdPrint->setEnabled(true);
    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_EQ(printed().size(), 12);
    QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->lblRPTFileName->text(), "RPT File :" + ProgramTemplatePath("Case.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    EXPECT_TRUE(QFileInfo::exists(ProgramTemplatePath("Case.rpt")));
    // What was printed is what the window shows: the window itself is unchanged.
    EXPECT_EQ(w->Grid->rowCount(), 12);
    // Reading "12,000" as 12000 for the print must not write the cleaned number back into the box.
    EXPECT_EQ(w->txtFinanceAmt->text(), "12,000");
}

TEST_F(CasePrintTest, AnEmptyScheduleGivesAnEmptyReport) {
    frmCase* w = load();
    fillCase(w);
    // With no instalments there are no rows to write, but the print still has to commit. The
    // foreign row added below must vanish, or the preview would show somebody else's case.
    w->Grid->setRowCount(0);
    {
        PrintingWriter other;
        other.addRow({{"t1", "Somebody Else"}});
        other.commit();
    }
    w->cmdPrint->setEnabled(true);
    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_TRUE(printed().isEmpty());
    QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1");
    ASSERT_TRUE(report);
    // The window opens all the same, with a layout that has no detail rows; an empty schedule is
    // not treated as an error.
    EXPECT_TRUE(report->reportLayout().detailRows().isEmpty());
}

TEST_F(CasePrintTest, FailuresShowTheErrorBoxAndNoPreview) {
    frmCase* w = load();
    fillCase(w);
    w->cmdPrint->setEnabled(true);

    // No company row.
    exec(db(), "CREATE TABLE CompanyKept AS SELECT * FROM Company");
    // The rows need the company's columns, so with no company row the print must stop with error
    // 3021 before any preview. The copy in CompanyKept allows the row to be put back for the
    // second half.
    exec(db(), "DELETE FROM Company");
    w->cmdPrint->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Error 3021\r No current record.");
    EXPECT_EQ(msg->records().front().icon, MsgIcon::Information);
    EXPECT_EQ(msg->records().front().title, "");
    EXPECT_FALSE(openWindow<frmPrint1>("frmPrint1"));
    // With the company restored, the next failure can come only from the template.
    exec(db(), "INSERT INTO Company SELECT * FROM CompanyKept");

    // A template that cannot be read: the rows are written, no preview.
    QFile broken(ProgramTemplatePath("Case.rpt"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The template names a column that Printing does not have. Because the rows are written before
    // the template is opened, all twelve are expected in the table although no window appears.
    broken.write("[page]\nsize = A4\n[detail]\nheight = 5\ntext x=0 value=\"{nosuchcolumn}\"\n");
    broken.close();
    msg->clear();
    w->cmdPrint->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(msg->records().front().icon, MsgIcon::Information);
    EXPECT_EQ(printed().size(), 12);
    EXPECT_FALSE(openWindow<frmPrint1>("frmPrint1"));
}

TEST_F(CasePrintTest, CasePdfShowsCustomerAmountsAndTheTwelveInstalments) {
    // A missing tool counts as a failure rather than a skip, so the check of the PDF cannot drop
    // out of a run unnoticed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_FAIL() << "pdftotext is not installed: scripts/setup installs it (poppler-utils)";
    frmCase* w = load();
    fillCase(w);
    w->GetPrintRecord();
    const QString file = Home::path("case.pdf");
    // Goes from the Printing rows to the PDF without the preview window, so GetPrintRecord has to
    // have filled the table first.
    ExportReportPdf(CasePrint::templatePath(), file);
    const QString text = pdfText(file);
    // Runs of spaces and line breaks become one space, so a phrase is found whatever the column
    // gaps are. The unflattened text is kept for the instalment lines, where the line ends matter.
    const QString flat = text.simplified();
    for (const char* s : {"Test Finance", "LOAN CASE", "Licensed money lender No. 42", "Case No. : C-17",
                          "Date : 05-Apr-24", "Loan Type : Monthly Loan", "Agent : Mohan Agent", "Ravi Kumar",
                          "5 Lake View, Pune, Shivaji Nagar, Maharashtra", "Mobile : 9876500001", "Suresh Kumar",
                          "Finance Amount 12000.00", "Interest Amount 1200.50", "Total Amount 13200.50",
                          "File Charges 500.00 (Paid)", "Fine 2 per Day", "05-May-24 / 05-Apr-25",
                          "Documents : Aadhaar, PAN",
                          "Total of 12 Installments 13200.50", "Entered by : ADMIN"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Each instalment on its line: number, due date, amount (and the cheque number where there is one).
    for (int i = 0; i < 12; ++i) {
        const QString amount = i == 0 || i == 11 ? "1100.05" : "1100.04";
        const QString cheque = i < 3 ? QString("\\s+70000%1").arg(i + 1) : QString();
        // The pattern is tied to both line ends. For the first instalment it wants 1, 05-05-2024,
        // 1100.05 and 700001 and then the end of the line; for the fourth the line must end right
        // after 1100.04, so a stray cheque number would fail.
        const QRegularExpression line(QString("(^|\\n)\\s*%1\\s+%2\\s+%3%4\\s*(\\n|$)")
                                          .arg(QString::number(i + 1), QRegularExpression::escape(kCptDue[i]),
                                               QRegularExpression::escape(amount), cheque));
        EXPECT_TRUE(line.match(text).hasMatch()) << "instalment " << i + 1 << "\n" << text.toStdString();
    }
}

// ---- the SMS template ----

TEST_F(CasePrintTest, TheNewCaseTemplateIsReadOnceAtLoad) {
    struct Case {
        const char* what;
        QVector<QPair<QString, QVariant>> rows;  // text, ON2
        std::optional<double> enabled;
        const char* text;
    };
    // The rows are read in order. Each row replaces the switch, but the text is taken over only
    // from a row that is on: "First" on and "Second" off leaves the switch at 0 with the text
    // "First". With no row at all the switch has no value, which differs from 0.
    const Case cases[] = {
        {"no template", {}, std::nullopt, ""},
        {"switched on", {{"Hello {Party Name}", 1}}, 1.0, "Hello {Party Name}"},
        {"switched off", {{"Hello", 0}}, 0.0, ""},
        {"an empty switch", {{"Hello", QVariant()}}, 0.0, ""},
        {"the second row switched off decides", {{"First", 1}, {"Second", 0}}, 0.0, "First"},
        {"the last row switched on gives the text", {{"First", 1}, {"Second", 1}}, 1.0, "Second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty table, since rows left from the previous case would be read along
        // with the new ones and change which is last.
        exec(db(), "DELETE FROM Material");
        for (const auto& r : c.rows)
            smsTemplate(r.first, r.second);
        // another event's template is not read
        insertRow(db(), "Material", {{"MaterialID", 900}, {"MaterialName", "Cash Receipt"}, {"OM1", "X"}, {"ON2", 1}});
        frmCase* w = load();
        EXPECT_EQ(w->CaseSmsEnabled, c.enabled);
        EXPECT_EQ(w->CaseSmsTemplate, QString::fromUtf8(c.text));
        // A template changed while the window is open takes effect the next time it opens.
        exec(db(), "UPDATE Material SET ON2 = 1, OM1 = 'Changed' WHERE MaterialName = 'New Case'");
        EXPECT_EQ(w->CaseSmsEnabled, c.enabled);
        // The template is read when the window loads, so the old window must go before the next
        // case can see its own rows.
        delete win.data();
    }
}

// ---- the SMS text ----

TEST_F(CasePrintTest, PlaceholdersAreFilledInTheirOrder) {
    CaseSmsValues v;
    v.caseDate = QDate(2024, 4, 1);
    v.vchNo = "17";
    v.finance = "500.00";
    v.partyName = "Party A";
    v.relation = "Father";
    v.loanType = "Daily Loan";
    v.interest = "60";
    v.count = "12";
    v.first = "47";
    v.rest = "46.09";
    v.startOn = QDate(2024, 4, 2);
    v.frequency = "Day";
    v.graceDays = "3";
    v.guarantor = "G Name";
    v.guarantorAddress = "G Addr";
    v.guarantorPhone = "G Ph";
    v.documents = "Docs";
    v.fileCharges = "25";
    v.salesman = "Mohan Agent";
    v.fine = "2";
    v.rate = "1.5";
    v.companyName = "Test Finance";
    v.userName = "ADMIN";
    v.today = QDate(2024, 4, 3);

    struct Case {
        const char* templ;
        const char* expected;
    };
    const Case cases[] = {
        {"Dear {Party Name}, case {Case No.} of {Finance Amt} dated {Case Date}",
         "Dear Party A, case 17 of 500.00 dated 01-04-2024"},
        {"{Case Date}|{Case No.}|{Finance Amt}|{Party Name}|{Relation}|{LoanType}|{Interest Amt}|"
         "{No Of Installments}|{FirstEMI Amt}|{RestEMI Amt}|{StartOn}|{Frequency}|{GraceDays}|{GuarantorName}|"
         "{GuarantorAddress}|{GuarantorPhone}|{Documents}|{File Charges}|{Salesman}|{Fine}|{Interest @}|"
         "{Name of Company}|{User Name}|{Current Date}",
         "01-04-2024|17|500.00|Party A|Father|Daily Loan|60|12|47|46.09|02-04-2024|Day|3|G Name|G Addr|G Ph|Docs|"
         "25|Mohan Agent|2|1.5|Test Finance|ADMIN|03-04-2024"},
        {"{Party Name} and {Party Name}", "Party A and Party A"},
        // letter case counts; names not in the list stay
        {"{party name} {PARTY NAME} {Current Time} {FromDate}", "{party name} {PARTY NAME} {Current Time} {FromDate}"},
        {"no placeholder at all", "no placeholder at all"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaseSms::message(QString::fromUtf8(c.templ), v), QString::fromUtf8(c.expected)) << c.templ;

    // One step after another: a value that holds a later placeholder is filled by that step, one
    // that holds an earlier placeholder keeps it.
    CaseSmsValues odd = v;
    // {Case Date} is filled before {Party Name}, and {Fine} after it. The inserted "{Fine}"
    // therefore still becomes 2, while the inserted "{Case Date}" comes too late for its step and
    // stays as it is.
    odd.partyName = "{Fine} {Case Date}";
    EXPECT_EQ(CaseSms::message("{Party Name}", odd), "2 {Case Date}");
}

// ---- sending ----

TEST_F(CasePrintTest, NothingIsSentWithoutSwitchTemplateNumberOrConnection) {
    // The gateway is set up and reachable, so a count of 0 requests must come from the condition
    // under test and not from a missing address.
    gatewayTo(localBase());
    struct Case {
        const char* what;
        bool row;    // a "New Case" row exists
        QVariant on;  // its ON2
        const char* mobile;
        bool online;
    };
    // Each line breaks one condition and keeps the others good. The switch must be exactly 1: 0,
    // null and 2 all count as off.
    const Case cases[] = {
        {"no template", false, 1, "9876500001", true},
        {"switched off", true, 0, "9876500001", true},
        {"switch empty", true, QVariant(), "9876500001", true},
        {"switch 2", true, 2, "9876500001", true},
        {"no mobile number", true, 1, "", true},
        {"offline", true, 1, "9876500001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(db(), "DELETE FROM Material");
        if (c.row)
            smsTemplate("Hello {Party Name}", c.on);
        frmCase* w = load();
        fillCase(w);
        setConnectivityOverride(c.online);
        // A leftover reply must be cleared even when nothing is sent, or the caller could take the
        // answer to an earlier message for the answer to this one.
        w->CaseSmsReply = "stale";
        msg->clear();
        w->GetSendPartySMS(QString::fromUtf8(c.mobile));
        EXPECT_EQ(w->CaseSmsReply, "");
        EXPECT_EQ(requests(), 0);
        EXPECT_TRUE(smsLog().isEmpty());
        EXPECT_TRUE(msg->records().empty());
        delete win.data();
    }
}

TEST_F(CasePrintTest, ASentMessageIsLoggedWithTheGatewayValuesMasked) {
    // The template holds a "&" and a "%0a" on purpose: the first must be encoded so it does not
    // split the query, the second must reach the gateway as a line break.
    gatewayTo(localBase());
    smsTemplate("Dear {Party Name}, case {Case No.} of {Finance Amt} & EMI {FirstEMI Amt} from {StartOn}%0aThanks",
                1);
    frmCase* w = load();
    fillCase(w);
    // The time is taken on both sides of the call, because the date may change in between; the
    // logged day must match one of the two.
    const QDateTime before = clockNow();
    w->GetSendPartySMS("9876500001");
    const QDateTime after = clockNow();

    EXPECT_EQ(w->CaseSmsReply, "Message Submitted: 1");
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    ASSERT_EQ(requests(), 1);
    // The parts as set, the number and the text encoded: "&" stays inside the message.
    const QUrl got = lastRequest();
    EXPECT_EQ(got.path(), "/sms/send.php");
    // The query is split while still encoded. Decoded first, the "&" in the message would look
    // like a separator and cut the text in two.
    const QUrlQuery q(got.query(QUrl::FullyEncoded));
    EXPECT_EQ(q.queryItemValue("user"), "U");
    EXPECT_EQ(q.queryItemValue("key"), "SECRET");
    EXPECT_EQ(q.queryItemValue("mobile"), "9876500001");
    // {Case No.} gives the voucher number 17, not the "C-17" of the bill number box, and the
    // finance amount keeps its typed comma. The log stores this text with "%0a" as written, while
    // the gateway decodes it to a line break.
    const QString text = "Dear Ravi Kumar, case 17 of 12,000 & EMI 1100.05 from 05-05-2024%0aThanks";
    EXPECT_EQ(q.queryItemValue("message", QUrl::FullyDecoded),
              "Dear Ravi Kumar, case 17 of 12,000 & EMI 1100.05 from 05-05-2024\nThanks");
    // The four are user, key, mobile and message; an unencoded "&" in the text would have added a
    // fifth.
    EXPECT_EQ(q.queryItems().size(), 4);

    const QVector<QVariantMap> log = smsLog();
    ASSERT_EQ(log.size(), 1);
    const QVariantMap& row = log[0];
    const QDate day = dateFromIso(row.value("FromDate"));
    EXPECT_TRUE(day == before.date() || day == after.date()) << row.value("FromDate").toString().toStdString();
    EXPECT_TRUE(QRegularExpression("^([01][0-9]|2[0-3]):[0-5][0-9]$").match(row.value("ToDate").toString()).hasMatch())
        << row.value("ToDate").toString().toStdString();
    // The log keeps the base address with its parameter names but with the values masked. The
    // number and the text have their own columns, M3 and M4.
    EXPECT_EQ(row.value("M1").toString(), server.url("/sms/send.php?user=***&key=***"));
    EXPECT_EQ(row.value("M2").toString(), "Message Submitted: 1");
    EXPECT_EQ(row.value("M3").toString(), "9876500001");
    EXPECT_EQ(row.value("M4").toString(), text);
    for (const char* column : {"M1", "M2", "M4"})
        EXPECT_FALSE(row.value(column).toString().contains("SECRET")) << column;

    // Every call replaces the reply and adds its row.
    w->GetSendPartySMS("9822200002");
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(smsLog().size(), 2);
    EXPECT_EQ(w->CaseSmsReply, "Message Submitted: 1");
}

TEST_F(CasePrintTest, AFailingGatewayIsReportedAloneAndStillLogged) {
    // A gateway that refuses the connection; its key must not show anywhere.
    gatewayTo("http://127.0.0.1:1/sms/send.php?user=U&key=SECRET");
    smsTemplate("Case {Case No.} for {Party Name}", 1);
    frmCase* w = load();
    fillCase(w);
    // The reply is cleared on failure too, so an old success text cannot remain beside the error
    // message.
    w->CaseSmsReply = "from before";
    EXPECT_NO_THROW(w->GetSendPartySMS("9876500001"));
    EXPECT_EQ(w->CaseSmsReply, "");
    ASSERT_EQ(msg->records().size(), 1u);
    const MsgRecord& failure = msg->records().front();
    EXPECT_EQ(failure.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(failure.text.startsWith("The case is saved, but the SMS to the customer could not be sent.\r"))
        << failure.text.toStdString();
    // Unlike the logged base, the address in the error text is the full request, so the number and
    // the message are masked here as well.
    EXPECT_TRUE(failure.text.contains("user=***&key=***&mobile=***&message=***")) << failure.text.toStdString();
    EXPECT_FALSE(failure.text.contains("SECRET"));
    EXPECT_FALSE(failure.text.contains("9876500001"));

    const QVector<QVariantMap> log = smsLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("M1").toString(), "http://127.0.0.1:1/sms/send.php?user=***&key=***");
    EXPECT_EQ(log[0].value("M2").toString(), "");
    EXPECT_EQ(log[0].value("M3").toString(), "9876500001");
    EXPECT_EQ(log[0].value("M4").toString(), "Case 17 for Ravi Kumar");

    // A log that cannot take the row changes nothing for the caller.
    exec(QString::fromUtf8(SmsDb), "ALTER TABLE Printing1 RENAME TO Printing1Gone");
    msg->clear();
    EXPECT_NO_THROW(w->GetSendPartySMS("9876500001"));
    // The one message is the failed sending again. The failed log write adds no second box and
    // throws nothing to the caller.
    EXPECT_EQ(msg->records().size(), 1u);
    exec(QString::fromUtf8(SmsDb), "ALTER TABLE Printing1Gone RENAME TO Printing1");
}

TEST_F(CasePrintTest, WithoutTheSmsDatabaseNoRowIsWritten) {
    gatewayTo(localBase());
    smsTemplate("Case {Case No.}", 1);
    frmCase* w = load();
    fillCase(w);
    // With the connection closed the log row is left out silently, while the message still goes
    // out and its reply is kept. Logging is no condition for sending.
    Db::close(QString::fromUtf8(SmsDb));
    w->GetSendPartySMS("9876500001");
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(w->CaseSmsReply, "Message Submitted: 1");
    EXPECT_TRUE(msg->records().empty());
}

}  // namespace
