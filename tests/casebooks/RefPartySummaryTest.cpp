// The EMI customer summary: which customers and instalments it lists for a date and mode, the
// search, the totals, the window's opening and default date, the row looks, folding, the error
// box, and the comma-separated export read back from the home's Exports folder.
#include "app/TypedDate.h"
#include "entries/QuickStore.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/RefPartySummary.h"
#include "casebooks/frmRefPartySummary.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>

namespace hv::test {
namespace {

inline constexpr qint64 rpsSuresh = 5001, rpsRamesh = 5002, rpsPaid = 5003, rpsOver = 5004, rpsLater = 5005,
                        rpsObrien = 5006;

// A row as a short text, its cells as the grid shows them: "H:" header particulars, "I:"
// date|no|amount|received|balance, "T:" total.
QStringList rpsShort(const QVector<RefPartySummaryRow>& rows) {
    QStringList out;
    for (const RefPartySummaryRow& r : rows) {
        const TypedRow row = r.typedRow();
        const auto c = [&](int column) { return formatCell(row.cells[column], refPartySummaryColumns()[column].kind); };
        if (r.kind == RefPartySummaryRow::Header)
            out << "H:" + c(RpParticulars);
        else if (r.kind == RefPartySummaryRow::Total)
            out << "T:" + c(RpRectAmt) + c(RpBalance);
        else
            out << "I:" + QStringList{c(RpDate), c(RpEmiNo), c(RpEmiAmt), c(RpRectAmt), c(RpBalance)}.join('|');
    }
    return out;
}

class RefPartySummaryTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // The user's home and desktop of these tests are a folder of their own (HOME and the
        // user-dirs file the desktop location is read from both point into it): no export may
        // land there.
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("HOME", userHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (userHome.path() + "/.config").toUtf8());
        frmRefPartySummary::setFileOpener([this](const QString& path) {
            opened << path;
            return openResult;
        });
    }
    void TearDown() override {
        if (win)
            delete win.data();
        frmRefPartySummary::setFileOpener({});
        qputenv("HOME", savedHome);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        CompanyTest::TearDown();
    }

    static void customer(qint64 id, const QString& name, const QVariant& mobile, const QString& group = "CUSTOMERS",
                         const QVariant& area = QVariant()) {
        insertRow(QString::fromUtf8(CompanyDb), "Account",
                  {{"AccountID", id}, {"AccountName", name}, {"PrintName", name}, {"AccountsGroupID", 99},
                   {"AccountsGroupName", group}, {"UnderGroupID", 16}, {"UnderGroupName", "Sundry Debtors"},
                   {"mobile", mobile}, {"OT20", area}, {"OpBal", 0.0}, {"DC", "D"}, {"Amount1", 0.0}});
    }
    // An instalment ("New Ref") as the case save writes it.
    static void due(qint64 refId, qint64 account, int no, const QString& dueDate, double amount) {
        insertRow(QString::fromUtf8(CompanyDb), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", double(no)}, {"VoucherID", 900.0}, {"VchNo", 1.0},
                   {"TransactionType", "New Case"}, {"AccountID", double(account)}, {"Method", "New Ref"},
                   {"RefAmount", amount}, {"DC", "D"}, {"DueDate", dueDate}, {"EntryDate", "2024-04-01"}});
    }
    // A set-off ("Adjustment") as the quick receipt writes it: the instalment's due date, the
    // receipt's own date as EntryDate.
    static void setOff(qint64 refId, qint64 account, const QString& dueDate, double amount,
                       const QString& receiptDate) {
        insertRow(QString::fromUtf8(CompanyDb), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", 1.0}, {"VoucherID", 950.0}, {"VchNo", 1.0},
                   {"TransactionType", "Quick Receipt"}, {"AccountID", double(account)}, {"Method", "Adjustment"},
                   {"RefAmount", amount}, {"DC", "C"}, {"DueDate", dueDate}, {"EntryDate", receiptDate},
                   {"ON6", 900.0}});
    }

    // The book of the tests: dates in May 2024.
    void book() {
        customer(rpsSuresh, "SURESH", "9123456780", "CUSTOMERS", "Kothrud");
        customer(rpsRamesh, "RAMESH", QVariant(), "Village Debtors", "Hadapsar");
        customer(rpsPaid, "PAID PATIL", "9000000003");
        customer(rpsOver, "OVER OWNER", "8000000004", "CUSTOMERS", QVariant());
        customer(rpsLater, "LATER LAL", "9000000005");
        // SURESH: the first instalment paid in full, the second partly by a receipt of June.
        due(1, rpsSuresh, 1, "2024-05-10", 1000);
        due(2, rpsSuresh, 2, "2024-05-20", 1000);
        due(3, rpsSuresh, 3, "2024-06-10", 1000);
        setOff(1, rpsSuresh, "2024-05-10", 1000, "2024-05-12");
        setOff(2, rpsSuresh, "2024-05-20", 400, "2024-06-05");
        // RAMESH (no mobile) owes one instalment.
        due(4, rpsRamesh, 1, "2024-05-15", 500);
        // PAID PATIL owes nothing up to the end of May.
        due(5, rpsPaid, 1, "2024-05-05", 700);
        setOff(5, rpsPaid, "2024-05-05", 700, "2024-05-05");
        // OVER OWNER paid more than was due.
        due(6, rpsOver, 1, "2024-05-01", 300);
        setOff(6, rpsOver, "2024-05-01", 350, "2024-05-02");
        // LATER LAL owes nothing before July.
        due(7, rpsLater, 1, "2024-07-01", 900);
    }

    frmRefPartySummary* open() {
        win = new frmRefPartySummary();
        win->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(showActive(win));
        return win.data();
    }
    // The date typed and entered, as the user does, then OK.
    void build(const QString& date) {
        win->txtDate->setFocus();
        win->txtDate->selectAll();
        QTest::keyClicks(win->txtDate, date);
        QTest::keyClick(win->txtDate, Qt::Key_Return);
        QTest::mouseClick(win->cmdOK, Qt::LeftButton);
        QApplication::processEvents();
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < win->GridRows->rowCount(); ++r)
            out << win->GridRows->cellText(r, c);
        return out;
    }
    QStringList visibleParticulars() const {
        QStringList out;
        for (int r = 0; r < win->GridRows->rowCount(); ++r)
            if (win->isRowShown(r))
                out << win->GridRows->cellText(r, RpParticulars) + "/" + win->GridRows->cellText(r, RpBalance);
        return out;
    }
    // The grid's data of a cell by role.
    QVariant at(int row, int column, int role) const { return win->GridRows->index(row, column).data(role); }
    void clickRow(int row) {
        const QRect cell = win->Grid->visualRect(win->GridRows->index(row, RpParticulars));
        QTest::mouseClick(win->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    static QString readText(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir userHome;
    QByteArray savedHome, savedConfig;
    bool hadConfig = false;
    QStringList opened;
    bool openResult = true;
    QPointer<frmRefPartySummary> win;
};

// ---- which customers and rows ----

TEST_F(RefPartySummaryTest, ListsWhatIsOwedByDateModeAndZeroBalance) {
    book();
    struct Case {
        const char* what;
        QDate date;
        RefPartyMode mode;
        bool zero;
        QStringList rows;
    };
    const Case cases[] = {
        {"no instalment due yet", QDate(2024, 4, 30), RefPartyMode::AsOn, false, {}},
        // the fully paid customer is left out; the June receipt still counts against May's
        // instalment; the over-paid customer shows its negative balance
        {"as on the end of May", QDate(2024, 5, 31), RefPartyMode::AsOn, false,
         {"H:OVER OWNER(8000000004)", "I:01-05-2024|1|300.00|350.00|-50.00", "T:Total : -50.00",
          "H:RAMESH()", "I:15-05-2024|1|500.00|0.00|500.00", "T:Total : 500.00",
          "H:SURESH(9123456780)", "I:20-05-2024|2|1000.00|400.00|600.00", "T:Total : 600.00"}},
        {"zero balance rows kept", QDate(2024, 5, 31), RefPartyMode::AsOn, true,
         {"H:OVER OWNER(8000000004)", "I:01-05-2024|1|300.00|350.00|-50.00", "T:Total : -50.00",
          "H:RAMESH()", "I:15-05-2024|1|500.00|0.00|500.00", "T:Total : 500.00",
          "H:SURESH(9123456780)", "I:10-05-2024|1|1000.00|1000.00|0.00", "I:20-05-2024|2|1000.00|400.00|600.00",
          "T:Total : 600.00"}},
        {"only the selected date", QDate(2024, 5, 15), RefPartyMode::SelectedDate, false,
         {"H:RAMESH()", "I:15-05-2024|1|500.00|0.00|500.00", "T:Total : 500.00"}},
        // a day with nothing due lists no one, whatever is owed before it
        {"selected date without dues", QDate(2024, 5, 16), RefPartyMode::SelectedDate, false, {}},
    };
    for (const Case& c : cases) {
        RefPartySummaryFilter f;
        f.date = c.date;
        f.mode = c.mode;
        f.zeroBalance = c.zero;
        EXPECT_EQ(rpsShort(loadRefPartySummary(f)), c.rows) << c.what;
    }
}

TEST_F(RefPartySummaryTest, SelectedDatePaidInFullShowsHeaderAndZeroTotal) {
    // Earlier dues unpaid, the day's instalment paid in full: the customer still owes, so its
    // header and a total of 0.00 show, with no instalment row between them unless asked for.
    customer(rpsSuresh, "SURESH", "9123456780");
    due(1, rpsSuresh, 1, "2024-05-10", 1000);
    due(2, rpsSuresh, 2, "2024-05-20", 1000);
    setOff(2, rpsSuresh, "2024-05-20", 1000, "2024-05-20");
    RefPartySummaryFilter f;
    f.date = QDate(2024, 5, 20);
    f.mode = RefPartyMode::SelectedDate;
    EXPECT_EQ(rpsShort(loadRefPartySummary(f)), QStringList({"H:SURESH(9123456780)", "T:Total : 0.00"}));
    f.zeroBalance = true;
    EXPECT_EQ(rpsShort(loadRefPartySummary(f)),
              QStringList({"H:SURESH(9123456780)", "I:20-05-2024|2|1000.00|1000.00|0.00", "T:Total : 0.00"}));
    // As on the date the unpaid first instalment is listed.
    f.mode = RefPartyMode::AsOn;
    f.zeroBalance = false;
    EXPECT_EQ(rpsShort(loadRefPartySummary(f)),
              QStringList({"H:SURESH(9123456780)", "I:10-05-2024|1|1000.00|0.00|1000.00", "T:Total : 1000.00"}));
}

TEST_F(RefPartySummaryTest, BalancesToThePaisaLeaveTheCustomerOut) {
    // Three receipts of 0.1, 0.2 and 0.3 against 0.6: the sums differ only in the last bits of
    // the binary fractions, so the customer owes nothing.
    customer(rpsSuresh, "SURESH", "9123456780");
    due(1, rpsSuresh, 1, "2024-05-10", 0.6);
    setOff(1, rpsSuresh, "2024-05-10", 0.1, "2024-05-10");
    setOff(1, rpsSuresh, "2024-05-10", 0.2, "2024-05-11");
    setOff(1, rpsSuresh, "2024-05-10", 0.3, "2024-05-12");
    RefPartySummaryFilter f;
    f.date = QDate(2024, 5, 31);
    f.zeroBalance = true;
    EXPECT_TRUE(loadRefPartySummary(f).isEmpty());
}

TEST_F(RefPartySummaryTest, SearchIsABoundPrefixOverTheChosenField) {
    book();
    customer(rpsObrien, "O'Brien 50% Traders", "7000011111", "Cust_A", "Aundh");
    due(8, rpsObrien, 1, "2024-05-03", 250);
    struct Case {
        const char* pick;
        const char* text;
        QStringList headers;
    };
    const Case cases[] = {
        // an empty text narrows nothing: customers without a mobile, group or area stay
        {"Mobile", "", {"O'Brien 50% Traders(7000011111)", "OVER OWNER(8000000004)", "RAMESH()", "SURESH(9123456780)"}},
        {"Area", "", {"O'Brien 50% Traders(7000011111)", "OVER OWNER(8000000004)", "RAMESH()", "SURESH(9123456780)"}},
        {"AccountName", "su", {"SURESH(9123456780)"}},
        {"AccountName", "o'b", {"O'Brien 50% Traders(7000011111)"}},
        {"AccountName", "O'Brien 50%", {"O'Brien 50% Traders(7000011111)"}},
        {"AccountName", "%", {}},
        {"Mobile", "91", {"SURESH(9123456780)"}},
        {"Mobile", "SURESH", {}},  // the mobile number, not the name
        {"Group", "village", {"RAMESH()"}},
        {"Group", "Cust_", {"O'Brien 50% Traders(7000011111)"}},
        {"Group", "Cust", {"O'Brien 50% Traders(7000011111)", "OVER OWNER(8000000004)", "SURESH(9123456780)"}},
        {"Area", "HAD", {"RAMESH()"}},
        {"Area", "K", {"SURESH(9123456780)"}},
    };
    for (const Case& c : cases) {
        RefPartySummaryFilter f;
        f.date = QDate(2024, 5, 31);
        f.pick = c.pick;
        f.text = c.text;
        QStringList headers;
        for (const RefPartySummaryRow& r : loadRefPartySummary(f))
            if (r.kind == RefPartySummaryRow::Header)
                headers << r.particulars;
        EXPECT_EQ(headers, c.headers) << c.pick << " " << c.text;
    }
}

TEST(RefPartySummaryTotals, PlainNumbersOfTheInstalmentAmounts) {
    struct Case {
        QVector<std::array<double, 3>> amounts;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {"0", "0", "0"}},
        {{{1000, 400, 600}, {500, 0, 500}, {300, 350, -50}}, {"1800", "750", "1050"}},
        {{{1041.67, 0, 1041.67}, {1041.67, 0, 1041.67}, {1041.66, 100.50, 941.16}}, {"3125", "100.5", "3024.5"}},
        // sums exact on paise: 0.1 + 0.2 is 0.3
        {{{0.1, 0.2, -0.1}, {0.2, 0.1, 0.1}}, {"0.3", "0.3", "0"}},
    };
    for (const Case& c : cases) {
        QVector<std::array<Amount, 3>> amounts;
        for (const auto& a : c.amounts)
            amounts.push_back({Amount::fromStored(a[0]), Amount::fromStored(a[1]), Amount::fromStored(a[2])});
        const RefPartySummaryTotals t = refPartySummaryTotals(amounts);
        EXPECT_EQ(QStringList({t.debit, t.credit, t.balance}), c.expected);
    }
}

TEST(RefPartySummaryCsv, HeadingsRowsCommasAndLineEnds) {
    const QString text = refPartySummaryCsv({"A", "B"}, {{"x,y", ""}, {"", "1.00"}});
    EXPECT_EQ(text, "A,B,\r\nx y,,\r\n,1.00,\r\n");
}

// ---- the window ----

TEST_F(RefPartySummaryTest, OpensEmptyWithItsControlsAndColumns) {
    frmRefPartySummary* w = open();
    EXPECT_EQ(w->windowTitle(), "EMI PARTY WISE");
    EXPECT_EQ(w->lblHeader->text(), "EMI Customer Vs. Summary");
    QStringList headings;
    for (int c = 0; c < w->GridRows->columnCount(); ++c)
        headings << w->GridRows->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, QStringList({"Particulars", "Date", "EMI No.", "EMI Amt.", "Rect Amt.", "Balance"}));
    QStringList choices;
    for (int i = 0; i < w->cboSearch->count(); ++i)
        choices << w->cboSearch->itemText(i);
    EXPECT_EQ(choices, QStringList({"AccountName", "Mobile", "Group", "Area"}));
    EXPECT_EQ(w->cboSearch->currentText(), "AccountName");
    EXPECT_TRUE(w->optAsOn->isChecked());
    EXPECT_FALSE(w->chkZeroBalance->isChecked());
    EXPECT_EQ(w->cmdPrint->text(), "&Print");
    EXPECT_EQ(w->GridRows->rowCount(), 0);
    for (QLineEdit* t : {w->txtV1, w->txtV2, w->txtV3})
        EXPECT_EQ(t->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
    EXPECT_EQ(w->Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(w->Grid->tabKeyNavigation());  // Tab moves on to the search
    EXPECT_FALSE(w->Grid->header()->sectionsMovable());
    EXPECT_EQ(w->Grid->header()->sectionResizeMode(0), QHeaderView::Fixed);
    // The columns keep their proportions across the grid's width.
    EXPECT_NEAR(double(w->Grid->columnWidth(RpParticulars)) / w->Grid->columnWidth(RpBalance), 7400.0 / 2500, 0.1);
}

TEST_F(RefPartySummaryTest, DefaultDateIsTheLatestEntryDateWithinTheYear) {
    struct Case {
        const char* what;
        QVector<QString> entryDates;
        QString shown;
    };
    const Case cases[] = {
        {"no Ref row", {}, "01-04-2024"},
        {"the latest of several", {"2024-05-02", "2024-08-19", "2024-06-30"}, "19-08-2024"},
        {"outside the financial year", {"2025-06-01"}, "01-04-2024"},
    };
    for (const Case& c : cases) {
        exec(QString::fromUtf8(CompanyDb), "DELETE FROM Ref");
        for (const QString& d : c.entryDates)
            setOff(1, rpsSuresh, "2024-05-01", 1, d);
        frmRefPartySummary* w = open();
        EXPECT_EQ(w->txtDate->text(), c.shown) << c.what;
        EXPECT_EQ(formatDate(w->dtpDate->date()), c.shown) << c.what;
        delete w;
    }
}

TEST_F(RefPartySummaryTest, RowsLookFoldAndTotal) {
    book();
    frmRefPartySummary* w = open();
    build("31-05-2024");
    EXPECT_EQ(column(RpParticulars), QStringList({"OVER OWNER(8000000004)", "", "", "RAMESH()", "", "",
                                                  "SURESH(9123456780)", "", ""}));
    EXPECT_EQ(column(RpRectAmt), QStringList({"", "350.00", "Total : ", "", "0.00", "Total : ", "", "400.00",
                                              "Total : "}));
    EXPECT_EQ(w->txtV1->text(), "1800");
    EXPECT_EQ(w->txtV2->text(), "750");
    EXPECT_EQ(w->txtV3->text(), "1050");

    // SURESH's header: bold on light blue with the minus image and its key; its instalment
    // regular on white; its total white on red without a key.
    const int header = 6;
    EXPECT_TRUE(at(header, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(at(header, RpBalance, Qt::BackgroundRole).value<QColor>(), QColor(182, 226, 243));
    EXPECT_EQ(at(header, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(at(header, 0, frmRefPartySummary::ImageRole).toInt(), 2);
    EXPECT_FALSE(at(header, 0, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(at(header, 0, frmRefPartySummary::KeyRole).toLongLong(), rpsSuresh);
    EXPECT_FALSE(at(header + 1, RpBalance, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(at(header + 1, RpBalance, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(at(header + 1, 0, frmRefPartySummary::KeyRole).toLongLong(), rpsSuresh);
    EXPECT_EQ(at(header + 2, RpBalance, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(at(header + 2, RpBalance, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(at(header + 2, 0, frmRefPartySummary::KeyRole).isValid());
    // The amounts are numbers of the rows.
    EXPECT_EQ(w->GridRows->cellAmount(header + 1, RpBalance), Amount::fromPaise(60000));
    EXPECT_EQ(w->GridRows->cellDate(header + 1, RpDate), QDate(2024, 5, 20));

    // A click on the header folds SURESH's instalments away (the total stays); a second click
    // opens them again. Clicks on other rows do nothing.
    clickRow(header);
    EXPECT_FALSE(w->isRowShown(header + 1));
    EXPECT_TRUE(w->isRowShown(header + 2));
    EXPECT_EQ(at(header, 0, frmRefPartySummary::ImageRole).toInt(), 1);
    EXPECT_TRUE(w->isRowShown(1));  // another customer's rows stay
    clickRow(header + 2);
    clickRow(1);
    EXPECT_FALSE(w->isRowShown(header + 1));
    clickRow(header);
    EXPECT_TRUE(w->isRowShown(header + 1));
    EXPECT_EQ(at(header, 0, frmRefPartySummary::ImageRole).toInt(), 2);

    // Folding changes no total; a new OK shows every customer open.
    clickRow(header);
    w->TotQtyAmt();
    EXPECT_EQ(w->txtV3->text(), "1050");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(w->isRowShown(header + 1));
    EXPECT_EQ(at(header, 0, frmRefPartySummary::ImageRole).toInt(), 2);
}

// The rows as painted, not only as the model gives them: the header on light blue, the instalment
// on white, the total on red with its white text readable; the grid lines between the cells.
TEST_F(RefPartySummaryTest, RowsArePaintedInTheirOwnColours) {
    book();
    frmRefPartySummary* w = open();
    build("31-05-2024");
    w->Grid->clearSelection();
    w->Grid->setCurrentIndex(QModelIndex());
    QApplication::processEvents();
    const QImage shot = w->Grid->viewport()->grab().toImage();
    // The colour in the middle of an empty cell, and of the line under it.
    const auto middle = [&](int row, int column) {
        const QRect cell = w->Grid->visualRect(w->GridRows->index(row, column));
        return QColor(shot.pixel(cell.center() * shot.devicePixelRatio())).name().toStdString();
    };
    const auto lineUnder = [&](int row, int column) {
        const QRect cell = w->Grid->visualRect(w->GridRows->index(row, column));
        return QColor(shot.pixel(QPoint(cell.center().x(), cell.bottom()) * shot.devicePixelRatio())).name().toStdString();
    };
    const int header = 6;  // SURESH
    EXPECT_EQ(middle(header, RpDate), "#b6e2f3");
    EXPECT_EQ(middle(header, RpBalance), "#b6e2f3");
    EXPECT_EQ(middle(header + 1, RpParticulars), "#ffffff");
    EXPECT_EQ(middle(header + 2, RpParticulars), "#ff0000");
    EXPECT_EQ(middle(header + 2, RpDate), "#ff0000");
    EXPECT_EQ(lineUnder(header + 1, RpParticulars), "#b6e2f3");
    // The total's text is white on the red: its cell holds white pixels where "600.00" stands.
    const QRect total = w->Grid->visualRect(w->GridRows->index(header + 2, RpBalance));
    int white = 0, red = 0;
    for (int x = total.left() + 1; x < total.right(); ++x)
        for (int y = total.top() + 1; y < total.bottom(); ++y) {
            const QColor c(shot.pixel(QPoint(x, y) * shot.devicePixelRatio()));
            white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
            red += c == QColor(255, 0, 0);
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(red, white);
}

TEST_F(RefPartySummaryTest, OptionsZeroBalanceAndSearchTakeEffectOnOK) {
    book();
    frmRefPartySummary* w = open();
    build("31-05-2024");
    ASSERT_EQ(w->GridRows->rowCount(), 9);
    w->chkZeroBalance->setChecked(true);
    w->optSelectedDate->setChecked(true);
    EXPECT_EQ(w->GridRows->rowCount(), 9);  // nothing changes until OK
    build("20-05-2024");
    EXPECT_EQ(visibleParticulars(), QStringList({"SURESH(9123456780)/", "/600.00", "/600.00"}));
    EXPECT_EQ(w->txtV1->text(), "1000");
    EXPECT_EQ(w->txtV2->text(), "400");
    EXPECT_EQ(w->txtV3->text(), "600");
    // As on the end of May with "Zero Balance": SURESH's paid instalment stays and counts.
    w->optAsOn->setChecked(true);
    build("31-05-2024");
    EXPECT_EQ(w->GridRows->rowCount(), 10);
    EXPECT_EQ(w->txtV1->text(), "2800");
    EXPECT_EQ(w->txtV3->text(), "1050");

    w->optAsOn->setChecked(true);
    w->chkZeroBalance->setChecked(false);
    w->cboSearch->setCurrentText("Mobile");
    w->txtSearch->setText("8");
    build("31-05-2024");
    EXPECT_EQ(visibleParticulars(), QStringList({"OVER OWNER(8000000004)/", "/-50.00", "/-50.00"}));

    // An apostrophe is only a character of the search.
    w->cboSearch->setCurrentText("AccountName");
    w->txtSearch->setText("'");
    build("31-05-2024");
    EXPECT_EQ(w->GridRows->rowCount(), 0);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w->txtV1->text(), "0");
}

TEST_F(RefPartySummaryTest, TypedDateCountsOnceTheBoxIsLeft) {
    book();
    frmRefPartySummary* w = open();
    build("31-05-2024");
    ASSERT_EQ(w->GridRows->rowCount(), 9);
    // Typed and left by a click on OK: the date is taken before OK builds with it.
    w->txtDate->setFocus();
    w->txtDate->selectAll();
    QTest::keyClicks(w->txtDate, "30-04-2024");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 4, 30));
    EXPECT_EQ(w->GridRows->rowCount(), 0);
    // Enter moves the focus to "As On Date"; Enter there to OK.
    w->txtDate->setFocus();
    w->txtDate->selectAll();
    QTest::keyClicks(w->txtDate, "31-05-2024");
    QTest::keyClick(w->txtDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->optAsOn);
    QTest::keyClick(w->optAsOn, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->GridRows->rowCount(), 9);
    // A date that is no date is refused in the box, by Enter or by the click on OK, which then
    // builds nothing.
    msg->clear();
    w->txtDate->setFocus();
    w->txtDate->selectAll();
    QTest::keyClicks(w->txtDate, "31-02-2024");
    QTest::keyClick(w->txtDate, Qt::Key_Return);
    EXPECT_EQ(msg->texts(), QStringList{"Date not valid!!!"});
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList({"Date not valid!!!", "Date not valid!!!"}));
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
    EXPECT_EQ(w->txtDate->text(), "31-02-2024");
    EXPECT_EQ(w->GridRows->rowCount(), 9);
}

TEST_F(RefPartySummaryTest, AFailedBuildShowsTheErrorAndKeepsGridAndTotals) {
    book();
    frmRefPartySummary* w = open();
    build("31-05-2024");
    ASSERT_EQ(w->GridRows->rowCount(), 9);
    exec(QString::fromUtf8(CompanyDb), "ALTER TABLE Ref RENAME TO RefGone");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(w->GridRows->rowCount(), 9);
    EXPECT_EQ(w->txtV3->text(), "1050");
    exec(QString::fromUtf8(CompanyDb), "ALTER TABLE RefGone RENAME TO Ref");
}

TEST_F(RefPartySummaryTest, EscClosesTheWindow) {
    frmRefPartySummary* w = open();
    w->txtSearch->setFocus();
    QTest::keyClick(w->txtSearch, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(win.isNull() || !win->isVisible());
}

// ---- the export ----

TEST_F(RefPartySummaryTest, EmptyGridExportsNothing) {
    frmRefPartySummary* w = open();
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList({"No grid rows to export."}));
    EXPECT_FALSE(QFile::exists(home->path() + "/Exports/PartySummry.csv"));
}

TEST_F(RefPartySummaryTest, ExportWritesEveryRowIntoTheExportsFolderAndOffersToOpenIt) {
    book();
    customer(rpsObrien, "Shah, Sons", "7000011111");
    due(8, rpsObrien, 1, "2024-05-03", 250);
    const QString path = home->path() + "/Exports/PartySummry.csv";
    ASSERT_TRUE(QDir().mkpath(home->path() + "/Exports"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older export that is much longer than nothing at all\r\n");
    }
    frmRefPartySummary* w = open();
    build("31-05-2024");
    clickRow(3);  // RAMESH's header is folded; its rows are exported all the same
    ASSERT_FALSE(w->isRowShown(4));
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);

    EXPECT_EQ(readText(path),
              "Particulars,Date,EMI No.,EMI Amt.,Rect Amt.,Balance,\r\n"
              "OVER OWNER(8000000004),,,,,,\r\n"
              ",01-05-2024,1,300.00,350.00,-50.00,\r\n"
              ",,,,Total : ,-50.00,\r\n"
              "RAMESH(),,,,,,\r\n"
              ",15-05-2024,1,500.00,0.00,500.00,\r\n"
              ",,,,Total : ,500.00,\r\n"
              "Shah  Sons(7000011111),,,,,,\r\n"
              ",03-05-2024,1,250.00,0.00,250.00,\r\n"
              ",,,,Total : ,250.00,\r\n"
              "SURESH(9123456780),,,,,,\r\n"
              ",20-05-2024,2,1000.00,400.00,600.00,\r\n"
              ",,,,Total : ,600.00,\r\n");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().front().text,
              "File " + QDir::toNativeSeparators(path) + " was saved.\nDo you want to open it?");
    EXPECT_EQ(msg->records().front().buttons, MsgButtons::YesNo);
    EXPECT_EQ(opened, QStringList({path}));

    // No: the file is written again and not opened; an opening that fails says so.
    msg->clear();
    msg->answer(MsgResult::No);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    openResult = false;
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Unable to open target file.");
}

// The file went into the folder the program was started from (the user's home folder when
// started there): it goes into the home's Exports folder whatever the working folder and
// whether or not there is a desktop folder. A file that cannot be written gives the export's
// error box.
TEST_F(RefPartySummaryTest, ExportIgnoresTheWorkingFolderAndTheDesktopAndReportsAFailedWrite) {
    book();
    const QString started = QDir::currentPath();
    struct Back {
        QString folder;
        ~Back() { QDir::setCurrent(folder); }
    } back{started};
    ASSERT_TRUE(QDir::setCurrent(userHome.path()));
    frmRefPartySummary* w = open();
    build("31-05-2024");
    const QString exported = home->path() + "/Exports/PartySummry.csv";
    for (bool desktop : {false, true}) {
        if (desktop) {
            ASSERT_TRUE(QDir(userHome.path()).mkpath("Desktop"));
        }
        QFile::remove(exported);
        msg->clear();
        msg->answer(MsgResult::No);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(readText(exported).startsWith("Particulars,Date,")) << desktop;
        EXPECT_FALSE(QFile::exists(userHome.path() + "/PartySummry.csv")) << desktop;
        EXPECT_FALSE(QFile::exists(userHome.path() + "/Desktop/PartySummry.csv")) << desktop;
        EXPECT_TRUE(msg->lastText().contains(QDir::toNativeSeparators(exported))) << desktop;
    }

    // A folder in the file's place cannot be replaced: the export's error box, nothing opened.
    QFile::remove(exported);
    QDir().mkpath(exported + "/inner");
    msg->clear();
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().front().title, "LynxGrid.Export");
    EXPECT_TRUE(msg->lastText().startsWith("Error# ")) << msg->lastText().toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

// ---- over the rows the case window and the quick receipt write ----

class RefPartySummarySavedTest : public CaseSaveTest {};

TEST_F(RefPartySummarySavedTest, ACaseAndAQuickReceiptAsTheSavesWriteThem) {
    // Ravi Kumar's case: 12 monthly instalments of 4666.67 from 01-05-2024. A receipt of 15-06-2024
    // sets 6000 against the first two.
    const CaseSaved saved = CaseSave::save(goodCase());
    ASSERT_EQ(saved.refIds.size(), 12);
    QuickVoucher r;
    r.vchNo = "1";
    r.entryDate = QDate(2024, 6, 15);
    r.paymentMode = {0, "Cash"};
    r.party = {cwRavi, "Ravi Kumar"};
    r.amount = Amount::fromStored(6000);
    r.caseNo = "23";
    for (int i = 0; i < 2; ++i) {
        PendingRef ref;
        ref.refId = saved.refIds.at(i);
        ref.refNo = i + 1;
        ref.dueDate = QDate(2024, 5 + i, 1);
        ref.entry = "New Case";
        ref.itemVoucherId = saved.voucherId;
        ref.pending = Amount::fromStored(4666.67);
        ref.adjusted = Amount::fromStored(i == 0 ? 4666.67 : 1333.33);
        r.refs << ref;
    }
    QuickActivity a;
    a.entryDate = r.entryDate;
    a.kind = r.kind;
    a.saveAction = "New";
    a.partyName = "Ravi Kumar";
    a.amount = Amount::fromStored(6000);
    QuickStore::saveWithActivity(r, a);

    struct Case {
        QDate date;
        RefPartyMode mode;
        QStringList rows;
    };
    const Case cases[] = {
        // the receipt of June counts against May's instalment as on the end of May
        {QDate(2024, 5, 31), RefPartyMode::AsOn, {}},
        {QDate(2024, 6, 30), RefPartyMode::AsOn,
         {"H:Ravi Kumar(9876500001)", "I:01-06-2024|2|4666.67|1333.33|3333.34", "T:Total : 3333.34"}},
        {QDate(2024, 7, 1), RefPartyMode::SelectedDate,
         {"H:Ravi Kumar(9876500001)", "I:01-07-2024|3|4666.67|0.00|4666.67", "T:Total : 4666.67"}},
    };
    for (const Case& c : cases) {
        RefPartySummaryFilter f;
        f.date = c.date;
        f.mode = c.mode;
        EXPECT_EQ(rpsShort(loadRefPartySummary(f)), c.rows) << c.date.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
}  // namespace hv::test
