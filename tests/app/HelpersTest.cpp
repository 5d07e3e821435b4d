// The shared routines of app/Helpers.
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReadBack.h"
#include "support/Fixture.h"
#include "support/ScriptedMsg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace hv;
using hv::test::columnLetters;
using hv::test::readSheetCells;

namespace {

// The match is on the exact text. A kind that is not in the list comes back unchanged, so
// "payment" in small letters and "Journal " with a trailing space stay as they are, and an empty
// kind stays empty.
TEST(GetShortVoucherType, TableOfKinds) {
    const std::pair<const char*, const char*> cases[] = {
        {"Quick Payment", "Pmnt"}, {"Payment", "Pmnt"},          {"Quick Receipt", "Rect"},
        {"Draw Receipt", "Rect"},  {"Receipt", "Rect"},          {"Journal", "Jrnl"},
        {"Purchase", "Prch"},      {"Purchase Return", "PRet"},  {"Sale Return", "SRet"},
        {"Exp. Voucher", "E.Vch"}, {"Online Trf", "O Trf."},     {"Winner Entry", "Winner"},
        {"Sale", "Sale"},          {"J Form", "J Form"},         {"Chq Issd", "Chq Issd"},
        {"Bank Exp.", "Bank Exp."}, {"New Case", "New Case"},    {"", ""},
        {"payment", "payment"},    {"Journal ", "Journal "},
    };
    for (const auto& [kind, shortForm] : cases)
        EXPECT_EQ(GetShortVoucherType(QString::fromLatin1(kind)), QString::fromLatin1(shortForm)) << kind;
}

TEST(RemoveSpecialChars, RemovesTheListedCharactersInPlace) {
    // Spaces are kept, so the two on either side of the removed run both stay and "#1 `~!...\"
    // Traders" becomes "1  Traders" with a double space. Comma, full stop, @, +, =, ? and the
    // angle brackets are not in the list and survive.
    QString text = QStringLiteral("R&D's #1 `~!$%^*()_\\/;:[]|{}-\" Traders, Pune. a@b.in +91 =? <ok>");
    const QString result = RemoveSpecialChars(text);
    EXPECT_EQ(result, QStringLiteral("RDs 1  Traders, Pune. a@b.in +91 =? <ok>"));
    EXPECT_EQ(text, result);  // the caller's variable is cleaned too
    // A temporary is accepted as well as a variable, and a text with nothing to remove comes back
    // as it was.
    EXPECT_EQ(RemoveSpecialChars(QStringLiteral("Shree Ganesh")), QStringLiteral("Shree Ganesh"));
}

// An amount box gives the typed amount in paise; the as-typed reader the same rule's number
// unrounded; both refuse a text that is no amount alike, and give nothing back.
// A money box reads paise or the number as typed under one rule and one refusal; a part of a
// paisa is refused with its reason. A box of a number that is no money (readNumberBox) keeps its
// decimals.
TEST(AmountBoxes, PaiseOrAsTypedUnderOneRuleAndOneRefusal) {
    // One typed text with the outcome expected of the three readers. The two money readers accept
    // and refuse together, so a paise of nullopt stands for both, and asTyped is then not
    // compared.
    struct Case {
        const char* text;
        bool emptyIsZero;
        std::optional<qint64> paise;  // nullopt: refused
        double asTyped;
        std::optional<double> number;  // readNumberBox; nullopt: refused
    };
    // The paise are the typed number times 100: "1,50,000.50" gives 15000050. "1.250" passes
    // because its third decimal is zero and leaves 125 whole paise, while "1.004" would leave 0.4
    // of a paisa and is refused as money, though readNumberBox takes it. Commas pass only where
    // they group digits properly, so "1,5" is refused by all three, as is the eleven-digit number.
    // An empty box is zero or refused according to emptyIsZero.
    const Case cases[] = {
        {"1,50,000.50", true, 15000050, 150000.5, 150000.5},
        {" -2.675 ", true, std::nullopt, 0.0, -2.675},
        {"1.004", true, std::nullopt, 0.0, 1.004},
        {"1.250", true, 125, 1.25, 1.25},
        {"", true, 0, 0.0, 0.0},
        {"", false, std::nullopt, 0.0, std::nullopt},
        {"1,5", true, std::nullopt, 0.0, std::nullopt},
        {"12A", true, std::nullopt, 0.0, std::nullopt},
        {"10000000000", true, std::nullopt, 0.0, std::nullopt},
    };
    QWidget host;
    auto* box = new QLineEdit(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(QString::fromLatin1(c.text));
        hv::test::ScriptedMsg msg;
        // Both money readers run on the same box before any check, so a refused text leaves two
        // messages in the script, one from each.
        const std::optional<Amount> amount = readAmountBox(box, QStringLiteral("Amount"), c.emptyIsZero);
        const std::optional<double> typed = readAmountBoxAsTyped(box, QStringLiteral("Amount"), c.emptyIsZero);
        ASSERT_EQ(amount.has_value(), c.paise.has_value());
        ASSERT_EQ(typed.has_value(), c.paise.has_value());
        // The expected wording is built from the caption and the box's text, since the reason
        // given depends on what was typed.
        const QString refusal = amountRefusal(QStringLiteral("Amount"), box->text());
        if (c.paise) {
            EXPECT_EQ(amount->paise(), *c.paise);
            EXPECT_EQ(*typed, c.asTyped);
            EXPECT_TRUE(msg.records().empty());
        } else {
            EXPECT_EQ(msg.texts(), QStringList({refusal, refusal}));
            // A refused text is left in the box and selected, so that the next typing replaces it.
            EXPECT_EQ(box->selectedText(), box->text());
        }
        // The money readers' messages are dropped here, so that the last check sees only what
        // readNumberBox said.
        msg.clear();
        EXPECT_EQ(readNumberBox(box, QStringLiteral("Amount"), c.emptyIsZero), c.number);
        EXPECT_EQ(msg.texts(), c.number ? QStringList() : QStringList({refusal}));
    }
}

TEST(GetPCName, IsTheHostName) {
    // The name is cut to its first 31 characters; a shorter host name is given whole.
    EXPECT_EQ(GetPCName(), QSysInfo::machineHostName().left(31));
    EXPECT_LE(GetPCName().size(), 31);
}

TEST(SelectAllText, SelectsTheWholeText) {
    QLineEdit box(QStringLiteral("12500"));
    // The cursor starts inside the text, so a selection that ran only from the cursor to the end
    // would fail the check on selectionStart.
    box.setCursorPosition(2);
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("12500"));
    EXPECT_EQ(box.selectionStart(), 0);

    QComboBox combo;
    // Only an editable combo has a line edit; without this, lineEdit() would be null below.
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("Cash"));
    SelectAllText(&combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("Cash"));
}

TEST(SetTextBoxBackColor, WhiteOrPaleBlue) {
    QLineEdit box;
    SetTextBoxBackColor(&box, true);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 255));
    SetTextBoxBackColor(&box, false);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(243, 247, 254));
}

TEST(PaintListViewStripes, AlternatingRowColours) {
    QTableWidget list(3, 2);
    PaintListViewStripes(&list);
    EXPECT_TRUE(list.alternatingRowColors());
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(list.palette().color(QPalette::AlternateBase), QColor(237, 243, 243));
    QTreeWidget tree;
    // The colour number keeps red in its lowest byte: 16115898 is 245 * 65536 + 232 * 256 + 186,
    // which is red 186, green 232, blue 245. Reading it as RGB would swap red and blue.
    PaintListViewStripes(&tree, kWhite, 16115898);
    EXPECT_EQ(tree.palette().color(QPalette::AlternateBase), QColor(186, 232, 245));
}

TEST(FocusColors, WhiteWithTheFocusRestColourWithout) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* a = new QLineEdit(QStringLiteral("1500"), &window);
    auto* b = new QLineEdit(QStringLiteral("Cash"), &window);
    auto* c = new QLineEdit(&window);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(c);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Cash"), QStringLiteral("Bank")});
    layout->addWidget(combo);
    // The first three boxes take the default colours, while c gets its own pair, the rest colour
    // first and the focus colour second. The two calls show that each box keeps the colours it was
    // installed with.
    FocusColors::install({a, b, combo});
    FocusColors::install({c}, kWhite, 0x80FF80);
    window.show();
    QApplication::setActiveWindow(&window);
    // Widgets get keyboard focus only in the active window, so the focus changes below would have
    // no effect if this wait failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QColor white(255, 255, 255), rest(237, 243, 243);
    // The rest colour is painted by the install itself, before the box has ever had the focus.
    EXPECT_EQ(b->palette().color(QPalette::Base), rest);
    b->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(b->palette().color(QPalette::Base), white);
    // The text is selected on a mouse focus too, not only when the box is reached with Tab.
    EXPECT_EQ(b->selectedText(), QStringLiteral("Cash"));
    a->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(a->palette().color(QPalette::Base), white);
    EXPECT_EQ(a->selectedText(), QStringLiteral("1500"));
    EXPECT_EQ(b->palette().color(QPalette::Base), rest);
    EXPECT_EQ(c->palette().color(QPalette::Base), white);  // its own rest colour is white
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(c->palette().color(QPalette::Base), QColor(128, 255, 128));
    c->clearFocus();
    EXPECT_EQ(c->palette().color(QPalette::Base), white);

    // a combo drops down and stays white while its list is open
    combo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->palette().color(QPalette::Base), white);
    combo->hidePopup();
    QApplication::processEvents();
    // Closing the list does not take the focus from the combo, so it must not fall back to the
    // rest colour until the focus moves to another box.
    EXPECT_EQ(combo->palette().color(QPalette::Base), white);
    a->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(combo->palette().color(QPalette::Base), rest);
}

TEST(FocusColors, RestsAtTheGivenColours) {
    QLineEdit box;
    // The box is never shown or focused, so the colour checked here can only come from the
    // install.
    FocusColors::install({&box}, kPaleBlue);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(243, 247, 254));
}

// These tests need an open company: they change its Options table, read the login state and look
// at the fixture's scripted messages.
class HelpersCompanyTest : public hv::test::CompanyTest {};

TEST_F(HelpersCompanyTest, SmsGatewayOptionsAreReadIntoTheLoginState) {
    // The empty QVariant stores NULL in OT10, the case checked through SmsTextKey below.
    exec(db(), QStringLiteral("UPDATE Options SET OM1 = ?, OT9 = ?, OT10 = ?"),
         {QStringLiteral("http://sms.example/send?user=a"), QStringLiteral("&mobile="), QVariant()});
    // An old value is put in first, so that the NULL column is seen to clear it rather than leave
    // it standing.
    login().SmsTextKey = QStringLiteral("old");
    ASSERT_TRUE(GetSmsGatewayOptions());
    EXPECT_EQ(login().SmsGatewayBase, QStringLiteral("http://sms.example/send?user=a"));
    EXPECT_EQ(login().SmsMobileKey, QStringLiteral("&mobile="));
    EXPECT_EQ(login().SmsTextKey, QString());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(HelpersCompanyTest, SmsGatewayOptionsKeepTheirValuesOnAnError) {
    login().SmsGatewayBase = QStringLiteral("kept base");
    login().SmsMobileKey = QStringLiteral("kept mobile");
    login().SmsTextKey = QStringLiteral("kept text");
    // With the table renamed the query itself fails, which is a different case from a row holding
    // empty values.
    exec(db(), QStringLiteral("ALTER TABLE Options RENAME TO OptionsGone"));
    EXPECT_FALSE(GetSmsGatewayOptions());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith(QStringLiteral("Error ")));
    EXPECT_TRUE(msg->lastText().contains(QLatin1Char('\r')));
    EXPECT_EQ(msg->records().back().title, QString(""));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    // All three values stay as they were, so a failed read never leaves the state half replaced.
    EXPECT_EQ(login().SmsGatewayBase, QStringLiteral("kept base"));
    EXPECT_EQ(login().SmsMobileKey, QStringLiteral("kept mobile"));
    EXPECT_EQ(login().SmsTextKey, QStringLiteral("kept text"));
}

TEST_F(HelpersCompanyTest, ExportListLayoutHeadersEmptyRowThenData) {
    // 30 columns (past "Z"), a hidden column and an empty heading included
    QTableWidget list(2, 30);
    QStringList headings;
    // Column 5 gets the empty heading. The last column, number 29 counted from 0, is AD in the
    // sheet, as 25 is Z and 26 is AA.
    for (int c = 0; c < 30; ++c)
        headings << (c == 5 ? QString() : QStringLiteral("Col %1").arg(c));
    list.setHorizontalHeaderLabels(headings);
    list.setColumnHidden(3, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 30; ++c)
            list.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    // Leading zeros and grouping commas would be lost if the export turned these texts into
    // numbers.
    list.item(1, 0)->setText(QStringLiteral("00042"));
    list.item(1, 1)->setText(QStringLiteral("1,23,456.50"));

    const QString path = ExportListViewToExcel(&list, QStringLiteral("Case Book"));
    EXPECT_TRUE(path.startsWith(Home::path(QStringLiteral("Exports/Case Book "))));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
    const auto cells = readSheetCells(path);
    EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("Col 0"));
    EXPECT_EQ(cells.value(QStringLiteral("D1")), QStringLiteral("Col 3"));  // hidden column
    EXPECT_FALSE(cells.contains(QStringLiteral("F1")));                    // empty heading
    EXPECT_EQ(cells.value(QStringLiteral("AD1")), QStringLiteral("Col 29"));
    // Sheet row 2 stays blank under the headings, so list row r lands in sheet row r + 3: r0 in
    // row 3 and r1 in row 4.
    for (int c = 0; c < 30; ++c)
        EXPECT_FALSE(cells.contains(columnLetters(c) + QStringLiteral("2")));
    EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("r0c0"));
    EXPECT_EQ(cells.value(QStringLiteral("AD3")), QStringLiteral("r0c29"));
    EXPECT_EQ(cells.value(QStringLiteral("A4")), QStringLiteral("00042"));        // text, not a number
    EXPECT_EQ(cells.value(QStringLiteral("B4")), QStringLiteral("1,23,456.50"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A5")));

    // a second export in the same second gets a file of its own
    const QString again = ExportListViewToExcel(&list, QStringLiteral("Case Book"));
    // The first file must also still be there, so the second export may neither overwrite nor
    // replace it.
    EXPECT_NE(again, path);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(HelpersCompanyTest, ExportHasNoRowLimit) {
    // more rows than a signed 16-bit count holds
    const int rows = 32800;
    // A signed 16-bit count ends at 32767, so 32800 rows go past it.
    QStandardItemModel model(rows, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("Name")});
    for (int r = 0; r < rows; ++r)
        model.setItem(r, 0, new QStandardItem(QStringLiteral("Party %1").arg(r + 1)));
    const QString path = ExportListViewToExcel(&model);
    const auto cells = readSheetCells(path);
    EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("Party 1"));
    // The last party sits two rows lower than its number, after the headings and the blank row:
    // "Party 32800" is in A32802.
    EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(rows + 2)), QStringLiteral("Party %1").arg(rows));

    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Amount")});
    new QTreeWidgetItem(&tree, {QStringLiteral("07-04-2024"), QStringLiteral("1500.00")});
    // A tree is exported with the same layout as a table, so its first item is also in sheet row
    // 3.
    const auto treeCells = readSheetCells(ExportListViewToExcel(&tree));
    EXPECT_EQ(treeCells.value(QStringLiteral("B1")), QStringLiteral("Amount"));
    EXPECT_EQ(treeCells.value(QStringLiteral("A3")), QStringLiteral("07-04-2024"));

    // The cast picks the model overload, as a bare nullptr could mean several pointer types. A
    // null model throws instead of writing an empty file.
    EXPECT_THROW(ExportListViewToExcel(static_cast<QAbstractItemModel*>(nullptr)), XlsxError);
}

}  // namespace
