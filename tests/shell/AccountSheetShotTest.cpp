// Pictures of the address book's account import in the main window, for a look by eye: a sheet
// whose sides read "Dr.", "Cr." and "Debit" and that names a group the books lack, then a sheet
// with a side no one writes. Runs only when HALVANE_SHEET_SHOTS names a folder for the pictures
// (under xvfb-run with QT_QPA_PLATFORM=xcb); the real message boxes are shown and answered.
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "contacts/frmAddressBook.h"
#include "platform/Xlsx.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <deque>
#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

// One data row of a test sheet, its fields in the order of the columns. The strings go through
// fromLatin1, so they must stay within Latin-1. An empty side is allowed and leaves a blank text
// in the last column.
struct SheetLine {
    const char* name;
    const char* group;
    double amount;
    const char* side;
};

// Row 0 takes the four headers and the data starts at row 1, so a list of four lines fills rows 1
// to 4. The balance is written as a number and the other three columns as text.
void writeSheet(const QString& path, std::initializer_list<SheetLine> lines) {
    XlsxWriter book(path);
    book.addSheet();
    const char* headers[] = {"Account Name", "Group Name", "Op Bal", "D/C (Dr./Cr.)"};
    for (int c = 0; c < 4; ++c)
        book.writeText(0, c, QString::fromLatin1(headers[c]));
    int row = 1;
    for (const SheetLine& l : lines) {
        book.writeText(row, 0, QString::fromLatin1(l.name));
        book.writeText(row, 1, QString::fromLatin1(l.group));
        book.writeNumber(row, 2, l.amount);
        book.writeText(row, 3, QString::fromLatin1(l.side));
        ++row;
    }
    book.close();
}

// SetUp builds the main window on top of the company fixture. The test then brings back the real
// message boxes, queues its answers with answerBoxes and clicks the import, and the queued steps
// take pictures with shot and close the boxes with press.
class AccountSheetShotTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        folder = qEnvironmentVariable("HALVANE_SHEET_SHOTS");
        w = std::make_unique<MDIForm1>();
    }
    // The order matters: Msg lets go of the main window before that window is destroyed, and the
    // other windows close while it still exists. Deletions that closing only posted are then
    // delivered by hand, as no event loop is left to do it, so the windows are gone before the
    // company fixture is taken down.
    void TearDown() override {
        Msg::setHandler(previous);
        Msg::setParentWindow(nullptr);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t != w.get())
                t->close();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    // The whole screen, main window and any box over it.
    void shot(const QString& name) {
        // Pending events and a short wait let the window paint before the screen is grabbed.
        QApplication::processEvents();
        QTest::qWait(150);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(path)) << path.toStdString();
    }

    // Answers the coming modal boxes in order, each once it is shown.
    void answerBoxes(std::deque<std::function<void(QWidget*)>> steps) {
        // Call this before the click that opens the boxes, because that click does not return
        // until they are answered. Give at least one step, and one for each box expected: a box
        // beyond the last step gets no answer.
        auto* timer = new QTimer(w.get());
        auto pending = std::make_shared<std::deque<std::function<void(QWidget*)>>>(std::move(steps));
        // Remembers the box answered last, so that a box still up at a later tick does not use up
        // a second step. As a QPointer it turns null when the box is destroyed, so a new box at
        // the same address is not taken for the old one.
        auto last = std::make_shared<QPointer<QWidget>>();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, pending, last] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last->data() || !modal->isVisible())
                return;
            *last = modal;
            auto step = pending->front();
            pending->pop_front();
            // Stopping with the last step taken keeps a later tick from calling front() on an
            // empty queue.
            if (pending->empty())
                timer->stop();
            step(modal);
        });
        timer->start(200);
    }
    // Presses the box's button of that role.
    static void press(QWidget* box, QDialogButtonBox::StandardButton button) {
        // The two StandardButton enums share their values, so the cast through int keeps the
        // meaning. Other dialogs, such as an input dialog, are reached through the button box
        // inside them. The box must have the button asked for.
        if (auto* mb = qobject_cast<QMessageBox*>(box)) {
            mb->button(QMessageBox::StandardButton(int(button)))->click();
            return;
        }
        if (auto* bb = box->findChild<QDialogButtonBox*>())
            bb->button(button)->click();
    }

    QString folder;
    MsgHandler* previous = nullptr;
    std::unique_ptr<MDIForm1> w;
};

TEST_F(AccountSheetShotTest, ImportOfADrSheetWithAnUnknownGroup) {
    if (folder.isEmpty())
        GTEST_SKIP() << "HALVANE_SHEET_SHOTS not set";
    QTemporaryDir dir;
    const QString good = dir.filePath("accounts.xlsx");
    // "sundry debtors" differs from the first row only in case, and "Field Staff" stands in two
    // rows, yet the steps below expect a single question and a single choice of parent. The last
    // row has no side at all.
    writeSheet(good, {{"Ravi Traders", "Sundry Debtors", 1200, "Dr."},
                      {"Mohan Stores", "sundry debtors", 850.5, "Cr."},
                      {"Kiran (field advance)", "Field Staff", 500, "Debit"},
                      {"Asha Rao", "Field Staff", 250, ""}});
    const QString bad = dir.filePath("bad.xlsx");
    // The first line is good by itself; it is there to show that the bad "Dx" below it keeps both
    // out.
    writeSheet(bad, {{"Lata Stores", "Sundry Debtors", 300, "Dr."}, {"Vinod & Sons", "Sundry Debtors", 900, "Dx"}});

    ASSERT_TRUE(Login(kUser, kPassword));
    w->LoggedIn();
    w->setGeometry(0, 0, 1366, 768);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Kept so that TearDown can put the fixture's handler back.
    previous = Msg::handler();
    Msg::setHandler(nullptr);  // the real boxes
    Msg::setParentWindow(w.get());

    w->item("mnuAccount")->trigger();
    auto* book = openWindow<frmAddressBook>("frmAddressBook");
    ASSERT_NE(book, nullptr);
    QTest::mouseClick(book->findChild<QPushButton*>("cmdImport"), Qt::LeftButton);
    book->findChild<QLineEdit*>("txtPath")->setText(good);
    // The count covers the data rows without the header: 4 here, 2 for the bad sheet.
    book->findChild<QLineEdit*>("txtNoofRecords")->setText("4");
    shot("sheet-1-import-frame.png");

    answerBoxes({
        [&](QWidget* box) {
            shot("sheet-2-new-group-question.png");
            press(box, QDialogButtonBox::Yes);
        },
        [&](QWidget* box) {
            if (auto* combo = box->findChild<QComboBox*>())
                combo->setCurrentText("Current Assets");
            shot("sheet-3-pick-parent-group.png");
            press(box, QDialogButtonBox::Ok);
        },
        [&](QWidget* box) {
            shot("sheet-4-imported.png");
            press(box, QDialogButtonBox::Ok);
        },
    });
    QTest::mouseClick(book->findChild<QPushButton*>("cmdImportData"), Qt::LeftButton);
    // 6 is the ID of Current Assets, the parent chosen in the second step.
    EXPECT_EQ(scalar(db(), "SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupName='Field Staff'").toInt(), 6);
    EXPECT_EQ(scalar(db(), "SELECT DC FROM Account WHERE AccountName='Ravi Traders'").toString(), "D");

    // The list with the imported debtor chosen: its balance on its own side.
    const auto* rowsModel = book->Lv1Rows;
    for (int i = 0; i < rowsModel->rowCount(); ++i)
        if (rowsModel->cellText(i, frmAddressBook::ColName) == "Ravi Traders") {
            // visualRect is in viewport coordinates, so the click goes to the viewport and not to
            // the view.
            const QRect r = book->Lv1->visualRect(rowsModel->index(i, frmAddressBook::ColName));
            QTest::mouseClick(book->Lv1->viewport(), Qt::LeftButton, {}, QPoint(r.center().x() + 40, r.center().y()));
        }
    shot("sheet-5-list-after-import.png");

    // A side no one writes refuses the whole sheet.
    QTest::mouseClick(book->findChild<QPushButton*>("cmdImport"), Qt::LeftButton);
    book->findChild<QLineEdit*>("txtPath")->setText(bad);
    book->findChild<QLineEdit*>("txtNoofRecords")->setText("2");
    answerBoxes({[&](QWidget* box) {
        shot("sheet-6-unknown-side-refused.png");
        press(box, QDialogButtonBox::Ok);
    }});
    QTest::mouseClick(book->findChild<QPushButton*>("cmdImportData"), Qt::LeftButton);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account WHERE AccountName IN ('Lata Stores', 'Vinod & Sons')").toInt(),
              0);
}

}  // namespace
