// Receipts, payment vouchers and cheques of the quick entry window: the `Printing` rows of the
// ticked day-list entries, the print panel, the preview and the direct print, the PDF read back.
#include "QuickWindowTestUtil.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "entries/QuickPrint.h"
#include "platform/Home.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Fixed voucher ids. The rows SetUp stores and the list lines the tests build both use them, so
// QuickPrint::fill can find the voucher, ledger and reference rows behind a line.
constexpr qint64 qptReceipt = 501, qptSitaReceipt = 502;

// Two parties with their address block and opening balances, a loan case of Ravi's with four
// instalments, a bank receipt from Ravi of 1500 + 50 penalty that settled instalments 3 and 4,
// a receipt from Sita of 200.50, and other ledger rows of both parties around the date.
class QuickPrintTest : public QuickWindowTest {
protected:
    void SetUp() override {
        QuickWindowTest::SetUp();
        // The report hooks are shared by the whole process, so they are copied before the change
        // below and put back in TearDown.
        saved = reportHooks();
        printed.clear();
        QDir().mkpath(Home::path("Printed"));
        // Sends each direct print to a PDF instead of a printer. The file number is the count so
        // far plus one, so the first print goes to Printed/1.pdf and printed[0] names it. The
        // lambda captures this fixture, so it must not stay installed after the test.
        reportHooks().preparePrinter = [this](QPrinter& p) {
            const QString file = Home::path(QString("Printed/%1.pdf").arg(printed.size() + 1));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            printed << file;
        };

        exec(db(), "UPDATE Company SET address2 = 'Camp', phone = '020-2345', TINNo = '27ABCDE1234F1Z5'");
        exec(db(),
             "UPDATE Account SET address = '5 Lake View', address2 = 'Near Temple', city = 'Nashik', "
             "PrintName = 'S/o Mohan', OT20 = 'Panchavati', State = 'Maharashtra', phone = '0253-222222', "
             "ContactPerson = 'Mohan Rao', OpBal = 1000, DC = 'D' WHERE AccountID = ?",
             {qwRavi});
        exec(db(), "UPDATE Account SET OpBal = 1000, DC = 'C' WHERE AccountID = ?", {qwSita});

        // The instalments add up to 1750, which is the on11 cell expected of Ravi. Receipt 501
        // settles 500 + 250 and voucher 400 settles another 500, giving 1250 in on12. Instalment 2
        // stays open, giving 500 in on13.
        const qint64 loan = loanCase("C-7", qwRavi, {500, 500, 500, 250});
        const QVector<qint64> items = refIds(loan);

        voucher(qptReceipt, "Quick Receipt", "State Bank", "12", "C-7", qwRavi, "Ravi Kumar", 1500, 50, "June dues",
                "HDFC Bank", "08-06-2024");
        // A negative ledger amount lowers a debit balance. The party row carries 1500 without the
        // penalty, while the bank row carries the full 1550.
        ledgerLine(qptReceipt, qwRavi, "Ravi Kumar", "2024-06-10", -1500);
        ledgerLine(qptReceipt, qwBank, "State Bank", "2024-06-10", 1550);
        adjustment(items[2], qptReceipt, qwRavi, 3, 500, "2024-06-10");
        adjustment(items[3], qptReceipt, qwRavi, 4, 250, "2024-06-10");
        // Ravi's other rows: -300 and -100 up to the date (one of them on the date), one after it.
        ledgerLine(400, qwRavi, "Ravi Kumar", "2024-05-01", -300);
        // This settles instalment 1 through another voucher, so it counts towards on12 but must
        // not show up among the bills that m5 lists for receipt 501.
        adjustment(items[0], 400, qwRavi, 1, 500, "2024-05-01");
        // Has the same date as the receipt, so it checks that the m15 balance takes in other
        // entries up to and including that day. The next row, one day later, checks the upper
        // limit.
        ledgerLine(401, qwRavi, "Ravi Kumar", "2024-06-10", -100);
        ledgerLine(402, qwRavi, "Ravi Kumar", "2024-06-11", -999);

        voucher(qptSitaReceipt, "Quick Receipt", "State Bank", "13", "", qwSita, "Sita Devi", 200.5, 0, "", "", "");
        ledgerLine(qptSitaReceipt, qwSita, "Sita Devi", "2024-06-10", -200.5);
        ledgerLine(403, qwSita, "Sita Devi", "2024-06-01", 400);
    }
    void TearDown() override {
        // Must come before the fixture goes away, because the installed hook still points at this
        // object and its list of files.
        reportHooks() = saved;
        QuickWindowTest::TearDown();
    }

    // Stores a quick entry dated 10-06-2024. The receipt number goes in twice, as a number in
    // VchNo and as text in PurchaseBillNo. TotalAmount leaves the penalty out and BasicAmount
    // includes it: 1500 and 1550 for Ravi.
    static void voucher(qint64 id, const QString& kind, const QString& mode, const QString& recNo, const QString& caseNo,
                        qint64 party, const QString& partyName, double amount, double penalty, const QString& narration,
                        const QString& bank, const QString& chequeDate) {
        insertRow(QString::fromUtf8(CompanyDb), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", kind}, {"EntryDate", "2024-06-10"}, {"AccountName", mode},
                   {"VchNo", Val(recNo)}, {"PurchaseBillNo", recNo}, {"TagNo", caseNo}, {"PartyID", party},
                   {"PartyName", partyName}, {"TotalAmount", amount}, {"BillSundryAmount", penalty},
                   {"BasicAmount", amount + penalty}, {"LongNarration", narration}, {"BankName", bank},
                   {"ChequeDate", chequeDate}});
    }
    // Books a settlement under the RefID of the instalment it pays, with the paying voucher's id.
    // The shared RefID ties payment and instalment together, and the VoucherID tells which entry
    // paid.
    static void adjustment(qint64 refId, qint64 voucherId, qint64 party, int refNo, double amount, const QString& isoDay) {
        insertRow(QString::fromUtf8(CompanyDb), "Ref",
                  {{"RefID", refId}, {"RefNo", refNo}, {"VoucherID", voucherId}, {"TransactionType", "Quick Receipt"},
                   {"AccountID", party}, {"Method", "Adjustment"}, {"RefAmount", amount}, {"DC", "C"},
                   {"EntryDate", isoDay}});
    }
    // Reads back the ids of a loan's instalments. The order by RefNo makes index 0 instalment 1,
    // which the adjustments in SetUp depend on.
    static QVector<qint64> refIds(qint64 caseVoucher) {
        QVector<qint64> ids;
        for (const QVariantMap& r : rows(QString::fromUtf8(CompanyDb),
                                         "SELECT RefID FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {caseVoucher}))
            ids << r.value("RefID").toLongLong();
        return ids;
    }

    // A day-list line as the list holds a stored entry.
    static QuickPrintLine line(qint64 voucherId, const QString& recNo, const QString& caseNo, const QString& account,
                               const QString& chequeDate, const QString& bank, double amount, double penalty,
                               double cash, qint64 partyId, bool ticked = true) {
        // The values are matched to the members of QuickPrintLine by position. Three amounts stand
        // side by side with the same type, so a swap among them would compile without notice and
        // only show up as wrong cells.
        return {ticked,
                voucherId,
                recNo,
                caseNo,
                account,
                chequeDate,
                bank,
                Amount::fromStored(amount),
                Amount::fromStored(penalty),
                Amount::fromStored(cash),
                partyId};
    }
    static QuickPrintLine raviLine(bool ticked = true) {
        return line(qptReceipt, "12", "C-7", "Ravi Kumar", "08-06-2024", "HDFC Bank", 1500, 50, 1550, qwRavi, ticked);
    }
    // The bank text here differs from the empty BankName of the stored voucher, so the expected 75
    // can only come from the list line. Ravi's "HDFC Bank" has no leading number and gives 0.00.
    static QuickPrintLine sitaLine(bool ticked = true) {
        return line(qptSitaReceipt, "13", "", "Sita Devi", "", "75 Branch", 200.5, 0, 200.5, qwSita, ticked);
    }
    static QuickPrintContext receiptContext() {
        return {"Quick Receipt", QDate(2024, 6, 10), "State Bank", login().CurrentUserName};
    }

    // Every column of a Printing row against the expected cells; a column not expected has no value.
    static void expectRow(const QVariantMap& actual, const QVariantMap& expected) {
        // Walks over the table's columns, not the expected cells, so a value written to an
        // unexpected column fails too. An expected key that is not a Printing column would never
        // be looked at.
        for (const QString& column : PrintingColumns()) {
            SCOPED_TRACE(column.toStdString());
            const QVariant a = actual.value(column);
            // A missing key and an empty string mean different things: t27 expected as "" must be
            // stored as empty text, while a column left out must be null.
            if (!expected.contains(column)) {
                EXPECT_TRUE(a.isNull()) << a.toString().toStdString();
                continue;
            }
            const QVariant e = expected.value(column);
            // A fatal assertion leaves only this helper. The remaining columns of the row go
            // unchecked, but the calling test carries on.
            ASSERT_FALSE(a.isNull());
            // Text cells must match exactly, including double and trailing spaces such as those in
            // m4. Other cells are compared as doubles, so it does not matter whether the database
            // hands back an integer or a real.
            if (e.typeId() == QMetaType::QString)
                EXPECT_EQ(a.toString(), e.toString());
            else
                EXPECT_DOUBLE_EQ(a.toDouble(), e.toDouble());
        }
    }

    static QVariantMap companyCells() {
        return {{"c1", "Test Finance"}, {"c2", "12 Main Road"}, {"c3", "Camp"}, {"c4", "Pune"}, {"c5", "020-2345"},
                {"c6", "9800000000"}, {"c7", "27ABCDE1234F1Z5"}, {"c12", "27"}};
    }

    static QString pdfText(const QString& file) {
        QProcess p;
        // The final "-" makes pdftotext write to standard output, which is read below without a
        // temporary file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        // This is also false when the program could not be started. The empty string returned then
        // makes an EXPECT_FALSE on its content pass, so the failure added here is what keeps the
        // test from succeeding.
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "pdftotext did not run (scripts/setup installs it, poppler-utils): "
                          << p.errorString().toStdString();
            return QString();
        }
        // Runs of spaces and line breaks become single spaces, so the expected strings are written
        // with single spaces even where the cell holds two, as in "Hundred  Only".
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // Another report written into Printing in the meantime.
    static void otherReport() {
        // Puts a recognisable row into Printing. Tests call it before an action to see whether
        // that action replaces the rows or leaves them alone.
        PrintingWriter w;
        w.addRow({{"t1", "Somebody Else"}, {"t17", "ANOTHER REPORT"}});
        w.commit();
    }

    // The window as a receipt of 10-06-2024 with the State Bank entries listed and the ticks given.
    void openDayList(const QString& kind, const QString& mode, const QVector<int>& ticked) {
        open(kind);
        win->dtpDate->setDate(QDate(2024, 6, 10));
        win->cboAccountName1->setCurrentText(mode);
        // The ticks below address rows by index, so the list has to be loaded for the chosen kind,
        // date and mode first.
        win->Lvwload();
        for (int i : ticked)
            win->Lv1Rows->setTicked(i, true);
    }

    static void closeReportWindow() {
        if (QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1")) {
            report->close();
            // A deletion that close() defers waits for an event loop, which the test does not run.
            // Delivering these events by hand gets rid of the window before the fixture is torn
            // down.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    ReportHooks saved;
    // The PDF files in the order they were printed. An empty list means no print job reached the
    // printer setup.
    QStringList printed;
};

// ---- the Printing rows ----

TEST_F(QuickPrintTest, TwoTickedEntriesGiveEveryCell) {
    // The unticked lines put the ticked ones at zero-based positions 1 and 3, which are the n1
    // values expected below. They also show that the return value counts written rows, not list
    // lines.
    const QVector<QuickPrintLine> lines{sitaLine(false), raviLine(), sitaLine(false), sitaLine()};
    ASSERT_EQ(QuickPrint::fill(lines, receiptContext()), 2);
    const QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);

    const QString user = login().CurrentUserName;
    // With an empty user name the t69 comparison would prove nothing.
    ASSERT_FALSE(user.isEmpty());
    QVariantMap ravi = companyCells();
    // The words in m4 and the amount cells such as t13 use 1500 without the penalty, and only m2
    // holds the total of 1550. The m17 value is the sum of the ledger rows up to the day, -300 -
    // 100 - 1500 = -1900.
    const QVariantMap raviCells{
        {"t1", "Ravi Kumar"}, {"t27", "5 Lake View"}, {"t52", "5 Lake View"}, {"t28", "Near Temple"},
        {"t53", "Near Temple"}, {"t29", "Nashik"}, {"t54", "Nashik"}, {"t30", "9876500001"}, {"t57", "9876500001"},
        {"t51", "S/o Mohan"}, {"t55", "Panchavati"}, {"t56", "Maharashtra"}, {"t58", "0253-222222"},
        {"t59", "Mohan Rao"}, {"t9", "10-06-2024"}, {"t21", "10-06-2024"}, {"t10", "12"},
        {"t11", "Received With Thanks from : "}, {"t17", "Receipt No."}, {"t18", "Cheques Subject to realisation"},
        {"t13", "1500.00"}, {"t16", "1500.00"}, {"t25", "1500.00"}, {"t20", "1500.00"}, {"t15", "C-7"},
        {"t35", "C-7"}, {"t22", "Ravi Kumar"}, {"t23", "08-06-2024"}, {"t24", "0.00"}, {"t26", "50.00"},
        {"t31", " Receipt"}, {"t32", "RECEIPT"}, {"t34", "State Bank"}, {"t69", user}, {"m2", "1550.00"},
        {"m3", "June dues"}, {"m4", "One Thousand Five Hundred  Only "},
        {"m5", "Against Bills :  (Amt = 500 #3 Dt. 10-06-2024) (Amt = 250 #4 Dt. 10-06-2024)"},
        // opening 1000 Dr. with -300 and -100 (same day) of other entries; -999 comes later
        {"m15", "Balance : 600.00 Dr."}, {"m16", "600"},
        // the balance as on the day counts the entry itself and no opening (OpBal1 is 0)
        {"m17", "-1900"}, {"n1", 1.0}, {"n2", 0.0}, {"n5", 0.0}, {"n3", 1500.0}, {"n6", 1500.0}, {"n4", 50.0},
        {"n7", 50.0}, {"on11", 1750.0}, {"on12", 1250.0}, {"on13", 500.0}};
    for (auto it = raviCells.cbegin(); it != raviCells.cend(); ++it)
        ravi.insert(it.key(), it.value());

    // Sita has no address and no references; her "Bank" cell begins with a number, which the
    // bank cells take as it is.
    QVariantMap sita = companyCells();
    // The leading 75 of the bank text gives t24, n2 and n5. The balance is -1000 + 400 = -600,
    // shown as 600.00 Cr., and m16 is that less the 75, so -675. The m17 value leaves the opening
    // out and counts the entry itself: 400 - 200.5 = 199.5. Without references, on11 to on13 are
    // 0, not null.
    const QVariantMap sitaCells{
        {"t1", "Sita Devi"}, {"t27", ""}, {"t52", ""}, {"t28", ""}, {"t53", ""}, {"t29", ""}, {"t54", ""},
        {"t30", "9822200002"}, {"t57", "9822200002"}, {"t51", "Sita Devi"}, {"t55", ""}, {"t56", ""}, {"t58", ""}, {"t59", ""},
        {"t9", "10-06-2024"}, {"t21", "10-06-2024"}, {"t10", "13"}, {"t11", "Received With Thanks from : "},
        {"t17", "Receipt No."}, {"t18", "Cheques Subject to realisation"}, {"t13", "200.50"}, {"t16", "200.50"},
        {"t25", "200.50"}, {"t20", "200.50"}, {"t15", ""}, {"t35", ""}, {"t22", "Sita Devi"}, {"t23", ""},
        {"t24", "75.00"}, {"t26", "0.00"}, {"t31", " Receipt"}, {"t32", "RECEIPT"}, {"t34", "State Bank"},
        {"t69", user}, {"m2", "200.50"}, {"m3", ""}, {"m4", "Two Hundred  & Fifty  Paise Only "},
        // credit opening 1000 with +400 of another entry
        {"m15", "Balance : 600.00 Cr."}, {"m16", "-675"}, {"m17", "199.5"}, {"n1", 3.0}, {"n2", 75.0}, {"n5", 75.0},
        {"n3", 200.5}, {"n6", 200.5}, {"n4", 0.0}, {"n7", 0.0}, {"on11", 0.0}, {"on12", 0.0}, {"on13", 0.0}};
    for (auto it = sitaCells.cbegin(); it != sitaCells.cend(); ++it)
        sita.insert(it.key(), it.value());

    {
        SCOPED_TRACE("Ravi");
        expectRow(got[0], ravi);
    }
    {
        SCOPED_TRACE("Sita");
        expectRow(got[1], sita);
    }
}

TEST_F(QuickPrintTest, RowsFollowTheListAndCountUntickedPositions) {
    // ticked at list positions 2, 3 and 5: N1 1, 2 and 4; a tick in the first position gives 0
    const QVector<QuickPrintLine> lines{raviLine(false), raviLine(), sitaLine(), sitaLine(false), raviLine()};
    ASSERT_EQ(QuickPrint::fill(lines, receiptContext()), 3);
    QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0]["n1"].toInt(), 1);
    EXPECT_EQ(got[1]["n1"].toInt(), 2);
    EXPECT_EQ(got[2]["n1"].toInt(), 4);
    EXPECT_EQ(got[1]["t1"].toString(), "Sita Devi");

    ASSERT_EQ(QuickPrint::fill({raviLine(), sitaLine(false)}, receiptContext()), 1);
    got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0]["n1"].toInt(), 0);
    // toInt() turns a null into 0 as well, so this tells a written 0 from a cell that was never
    // filled.
    EXPECT_FALSE(got[0]["n1"].isNull());

    // nothing ticked: Printing is emptied
    otherReport();
    EXPECT_EQ(QuickPrint::fill({raviLine(false)}, receiptContext()), 0);
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
}

TEST_F(QuickPrintTest, PaymentKindsAndAnEntryWhosePartyIsGone) {
    // An entry whose party account no longer exists: no party cells, no narration when the
    // voucher is gone too, and the balance kept from the row before.
    QuickPrintLine gone = line(999, "14", "", "Old Party", "", "", 10, 0, 10, 4242);
    // Ravi's line has to come first, because the second row is expected to repeat the balance text
    // worked out for him. Neither voucher 999 nor account 4242 is set up by the fixture.
    ASSERT_EQ(QuickPrint::fill({raviLine(), gone}, {"Quick Payment", QDate(2024, 6, 10), "State Bank", "ADMIN"}), 2);
    const QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0]["t32"].toString(), "PAYMENT");
    EXPECT_EQ(got[0]["t31"].toString(), " Payment");
    // The same entry filled as a receipt has 600 here; for a payment the cell stays null.
    EXPECT_TRUE(got[0]["m16"].isNull());
    for (const char* cell : {"t1", "t27", "t51", "t59", "m3", "m5", "m16", "m17"})
        EXPECT_TRUE(got[1][cell].isNull()) << cell;
    // The name comes from the list line, so it is printed even though the account cannot be read.
    EXPECT_EQ(got[1]["t22"].toString(), "Old Party");
    EXPECT_EQ(got[1]["m15"].toString(), "Balance : 600.00 Dr.");
    EXPECT_EQ(got[1]["m4"].toString(), "Ten Only ");

    struct KindCase {
        const char* kind;
        const char* t31;
        const char* t32;
    };
    // For the "Quick" kinds only that word is dropped, so the space before "Receipt" stays. The
    // "Simple" kinds are printed whole, and the title is the last word in capitals either way.
    for (const KindCase c : {KindCase{"Quick Receipt", " Receipt", "RECEIPT"}, KindCase{"Quick Payment", " Payment", "PAYMENT"},
                             KindCase{"Simple Receipt", "Simple Receipt", "RECEIPT"},
                             KindCase{"Simple Payment", "Simple Payment", "PAYMENT"}}) {
        EXPECT_EQ(QuickPrint::printedKind(c.kind), c.t31) << c.kind;
        EXPECT_EQ(QuickPrint::printedTitle(c.kind), c.t32) << c.kind;
    }
}

TEST_F(QuickPrintTest, AFailureKeepsTheRowsWrittenBeforeIt) {
    // the second entry's row cannot be written: the first row stays, the second is not written
    exec(QString::fromUtf8(CompanyListDb),
         "CREATE TRIGGER qpt_refuse_sita BEFORE INSERT ON Printing WHEN NEW.t1 = 'Sita Devi' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger lets this row in, since its t1 is another name. That only Ravi's row is found
    // afterwards shows that the old rows were removed before the failure.
    otherReport();
    EXPECT_THROW(QuickPrint::fill({raviLine(), sitaLine()}, receiptContext()), DbError);
    exec(QString::fromUtf8(CompanyListDb), "DROP TRIGGER qpt_refuse_sita");
    QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0]["t1"].toString(), "Ravi Kumar");

    // without a company row the fill stops at the first ticked entry, Printing emptied
    exec(db(), "DELETE FROM Company");
    // A plain try block is used because the error number is checked as well as the type.
    try {
        QuickPrint::fill({raviLine()}, receiptContext());
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
    // Ravi's row from the first half was still in the table, so an empty result shows that
    // clearing comes before the company row is read.
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
}

// ---- the print panel ----

TEST_F(QuickPrintTest, ChequeIsOfferedOnlyForABankPayment) {
    struct PanelCase {
        const char* kind;
        const char* mode;
        bool cheque;
    };
    for (const PanelCase c : {PanelCase{"Quick Payment", "State Bank", true}, PanelCase{"Quick Payment", "Cash", false},
                              PanelCase{"Quick Payment", "PayWallet", false},
                              PanelCase{"Quick Receipt", "State Bank", false}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.mode);
        // No entry is ticked, so the choice offered depends only on the kind and the payment mode.
        openDayList(c.kind, c.mode, {});
        win->cmdPrint->click();
        ASSERT_TRUE(win->fraPrint->isVisible());
        EXPECT_EQ(child<QRadioButton>("optCheque")->isVisible(), c.cheque);
        EXPECT_EQ(win->optCheque->isChecked(), c.cheque);
        EXPECT_EQ(win->optVoucher->isChecked(), !c.cheque);
        EXPECT_EQ(QApplication::focusWidget(), c.cheque ? win->optCheque : win->optVoucher);
        EXPECT_EQ(child<QLabel>("Label23")->text(), "PRINT");
        // The same button opens and closes the panel.
        win->cmdPrint->click();
        EXPECT_FALSE(win->fraPrint->isVisible());
        // Each round opens its own window, so the option chosen in one case cannot carry over into
        // the next.
        delete win.data();
    }
}

TEST_F(QuickPrintTest, OpeningThePanelFillsPrintingAndClosingItLeavesIt) {
    openDayList("Quick Receipt", "State Bank", {1});
    // Pins the order of the list, Ravi at row 0 and Sita at row 1, which the row numbers passed to
    // openDayList rely on.
    ASSERT_EQ(cells(win->Lv1Rows, 0), QStringList({QString::number(qptReceipt), QString::number(qptSitaReceipt)}));
    otherReport();
    // Taken before the panel opens, to compare with the geometry afterwards.
    const QRect entry = win->fraDr->geometry(), list = win->Lv1->geometry();
    win->cmdPrint->click();
    // the panel lies over the day list and takes no room from the window's frames
    EXPECT_EQ(win->fraDr->geometry(), entry);
    EXPECT_EQ(win->Lv1->geometry(), list);
    EXPECT_EQ(win->fraPrint->geometry().bottom(), list.bottom());
    EXPECT_GE(win->fraPrint->geometry().left(), list.left());
    QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0]["t1"].toString(), "Sita Devi");
    EXPECT_EQ(got[0]["n1"].toInt(), 1);
    EXPECT_EQ(got[0]["t34"].toString(), "State Bank");

    // Put in while the panel is open. If closing filled Printing again, Sita's row would replace
    // this one.
    otherReport();
    win->cmdPrint->click();  // closes the panel only
    EXPECT_FALSE(win->fraPrint->isVisible());
    got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0]["t1"].toString(), "Somebody Else");
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(QuickPrintTest, PreviewFillsPrintingAnewFromTheTicks) {
    openDayList("Quick Receipt", "State Bank", {0});
    win->cmdPrint->click();
    // another report in between, and a second tick after the panel opened
    otherReport();
    // This tick was not there when the panel filled Printing, so two rows after the preview show
    // that it reads the ticks again.
    win->Lv1Rows->setTicked(1, true);
    win->cmdPreview->click();
    const QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0]["t1"].toString(), "Ravi Kumar");
    EXPECT_EQ(got[1]["t1"].toString(), "Sita Devi");
    // A guarded pointer, which becomes null if the window is deleted.
    QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->lblRPTFileName->text(), "RPT File :" + ProgramTemplatePath("Tran.rpt"));
    EXPECT_EQ(report->zoom(), 110);
    EXPECT_TRUE(win->fraPrint->isVisible());
    EXPECT_TRUE(msg->records().empty());
    closeReportWindow();
}

TEST_F(QuickPrintTest, PreviewOfABrokenTemplateShowsTheInfoBox) {
    openDayList("Quick Receipt", "State Bank", {0});
    win->cmdPrint->click();
    // The template is replaced only after the panel has opened, so the fill has already succeeded
    // and the error comes from loading the report. The "sparkle" line is the part the report
    // reader refuses.
    QFile f(ProgramTemplatePath("Tran.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[page]\nsize = A4\n[detail]\nheight = 10\nsparkle x=1\n");
    // Closing writes out the buffered text, which the preview then reads from disk.
    f.close();
    win->cmdPreview->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Info No.: 5\n")) << msg->lastText().toStdString();
    // The info box separates its lines with "\n" alone, unlike the standard error box, whose text
    // has "\r" after the number.
    EXPECT_FALSE(msg->lastText().contains("\r"));
    EXPECT_FALSE(openWindow<frmPrint1>("frmPrint1"));
}

TEST_F(QuickPrintTest, AFailedFillShowsTheStandardBoxAndNothingIsShown) {
    openDayList("Quick Receipt", "State Bank", {0});
    // Deleted after the day list is loaded, so the list is intact and only the fill fails.
    exec(db(), "DELETE FROM Company");
    win->cmdPrint->click();
    // A failed fill does not stop the panel from opening.
    EXPECT_TRUE(win->fraPrint->isVisible());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Error 3021\r No current record.");
    win->cmdPreview->click();
    win->cmdPrint1->click();
    // Opening the panel, previewing and printing each fill Printing for themselves, so each shows
    // its own box: three in all.
    EXPECT_EQ(msg->records().size(), 3u);
    EXPECT_FALSE(openWindow<frmPrint1>("frmPrint1"));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(QuickPrintTest, DirectPrintPrintsTheChosenTemplate) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_FAIL() << "pdftotext is not installed: scripts/setup installs it (poppler-utils)";
    // Ravi's entry listed as a bank payment
    exec(db(), "UPDATE Voucher SET TransactionType = 'Quick Payment' WHERE VoucherID = ?", {qptReceipt});
    // Only Ravi's voucher was changed to a payment, so it is row 0 of this list. Payment kind and
    // bank mode together make the cheque the preselected option checked below.
    openDayList("Quick Payment", "State Bank", {0});
    win->cmdPrint->click();
    ASSERT_TRUE(win->optCheque->isChecked());
    win->cmdPrint1->click();
    ASSERT_EQ(printed.size(), 1);
    const QString cheque = pdfText(printed[0]);
    EXPECT_TRUE(cheque.contains("Pay Ravi Kumar")) << cheque.toStdString();
    EXPECT_TRUE(cheque.contains("One Thousand Five Hundred Only")) << cheque.toStdString();
    // The cheque is made out for the amount without the 50 penalty.
    EXPECT_TRUE(cheque.contains("**1500.00/-")) << cheque.toStdString();
    EXPECT_FALSE(cheque.contains("Received With Thanks")) << cheque.toStdString();

    // The choice is read at each print, so the same open panel gives the voucher form on the
    // second click, as file 2.pdf.
    win->optVoucher->click();
    win->cmdPrint1->click();
    ASSERT_EQ(printed.size(), 2);
    const QString voucher = pdfText(printed[1]);
    EXPECT_TRUE(voucher.contains("PAYMENT")) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains("Received With Thanks from : Ravi Kumar")) << voucher.toStdString();
    EXPECT_TRUE(win->fraPrint->isVisible());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(QuickPrintTest, ReceiptPdfShowsPartyAmountWordsAndBalance) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_FAIL() << "pdftotext is not installed: scripts/setup installs it (poppler-utils)";
    openDayList("Quick Receipt", "State Bank", {0});
    win->cmdPrint->click();
    const QString file = Home::path("receipt.pdf");
    // Exports straight to a file from the rows that opening the panel has just written, without
    // going through the print button or the printer hook. The argument false selects the receipt
    // form, not the cheque.
    ExportReportPdf(QuickPrint::templatePath(false), file);
    const QString text = pdfText(file);
    for (const char* s : {"Test Finance", "RECEIPT", "Receipt No. 12", "Date : 10-06-2024", "Ravi Kumar",
                          "5 Lake View, Near Temple, Nashik", "1500.00", "50.00", "1550.00",
                          "Rupees : One Thousand Five Hundred Only", "Balance : 600.00 Dr.",
                          "Against Bills : (Amt = 500 #3 Dt. 10-06-2024) (Amt = 250 #4 Dt. 10-06-2024)",
                          "Narration : June dues", "Cheques Subject to realisation"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Sita's entry is in the list but not ticked, so nothing of it may reach the page.
    EXPECT_FALSE(text.contains("Sita Devi"));
}

}  // namespace
