/*
 * Drives the report preview window as a user would and checks what reaches the screen, the
 * printer, the desktop and the message boxes. A test writes rows through PrintingWriter, opens the
 * window with ShowReportPreview, then presses buttons or keys. The outcome is read from the
 * fixture's lists (printed, opened, dialogShown), filled by the replaced report hooks, and from
 * the boxes recorded in msg. The window stays open between calls, so a further ShowReportPreview
 * reuses it. A second fixture repeats the set-up inside a real main window, to check the window's
 * size and the places of its buttons.
 */
#include "reports/ReportTestSupport.h"

#include "app/WindowHost.h"
#include "platform/Settings.h"
#include "reports/ReportError.h"
#include "reports/frmPrint1.h"
#include "shell/MDIForm1.h"
#include "support/SecretService.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

class frmPrint1Test : public ReportTest {
protected:
    void TearDown() override {
        // A test may leave the preview open. It is deleted directly, not closed, so that nothing
        // waits for an event loop, and before the base TearDown puts the saved report hooks back
        // and ends the company set-up.
        if (auto* w = openWindow<frmPrint1>("frmPrint1"))
            delete w;
        ReportTest::TearDown();
    }
    QString tbPath() const { return ReportTemplatePath(QStringLiteral("Trial Balance.rpt")); }
    frmPrint1* showTrialBalance(int zoom = 115) {
        fillTrialBalance();
        return ShowReportPreview(tbPath(), zoom);
    }
    void click(frmPrint1* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        // ASSERT_TRUE leaves only this helper, not the calling test. With a missing button the
        // test goes on, already marked as failed, and its later checks may fail as well.
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void doubleClickLabel(frmPrint1* w) {
        auto* l = w->findChild<QLabel*>("lblRPTFileName");
        QTest::mouseDClick(l, Qt::LeftButton);
    }
    // Lets the deferred deletion of a closed window happen.
    static void settle() {
        // processEvents alone does not carry out deferred deletions posted at this loop level, so
        // they are sent by name first. Without this a closed window would still exist when a test
        // looks for it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(frmPrint1Test, ShowsTheReportWithItsControlsAndZoom) {
    frmPrint1* w = showTrialBalance();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "frmPrint1");
    EXPECT_EQ(w->windowTitle(), "PRINT PREVIEW");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>("lblRPTFileName")->text(), "RPT File :" + tbPath());
    EXPECT_EQ(w->templatePath(), tbPath());

    struct Button {
        const char* name;
        const char* caption;
        bool enabled;
    } buttons[] = {
        {"cmdPrint", "&Print", true},       {"cmdPrinterSetup", "Printer Setup", true},
        {"cmdWhatsapp", "&Whatsapp", true}, {"cmdPDF", "PDF &File", true},
        {"cmdEmail", "&Email", true},       {"cmdClose", "C&lose", true},
    };
    for (const Button& b : buttons) {
        auto* btn = w->findChild<QPushButton*>(b.name);
        ASSERT_TRUE(btn) << b.name;
        EXPECT_EQ(btn->text(), b.caption);
        EXPECT_EQ(btn->isEnabled(), b.enabled) << b.name;
    }
    // These fields stay hidden and only carry values for the window's commands, so a fresh window
    // must start with all of them empty.
    for (const char* name : {"txtToEmail", "txtMobile", "txtDetails", "txtBrandingWebsite"}) {
        auto* e = w->findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name;
        EXPECT_FALSE(e->isVisible());
        EXPECT_TRUE(e->text().isEmpty());
    }

    auto* viewer = w->findChild<ReportPageView*>("CRViewer1");
    ASSERT_TRUE(viewer);
    // The zoom is passed in percent and kept as a factor: 115 becomes 1.15, and the 100 used
    // further down becomes 1.0.
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), 1.15);
    EXPECT_EQ(viewer->pageCount(), 1);
    // One entry for each row written by fillTrialBalance, counted from 0. The single row of the
    // second report leaves just 0.
    EXPECT_EQ(w->reportLayout().detailRows(), (QVector<int>{0, 1, 2}));

    // a second report replaces the first in the same window, at its own zoom
    PrintingWriter fill;
    fill.addRow({{"t1", "Only One"}, {"N2", 5.0}, {"t17", "CASH AS ON Date : 01-04-2024"}});
    fill.commit();
    // The same window pointer must come back. The viewer found above is read again afterwards, so
    // the second report has to load into the existing viewer and not into a new one.
    EXPECT_EQ(ShowReportPreview(tbPath(), 100), w);
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), 1.0);
    EXPECT_EQ(w->reportLayout().detailRows(), (QVector<int>{0}));
}

TEST_F(frmPrint1Test, AMissingTemplateShowsNoWindowAndThrowsForTheCallersErrorBox) {
    fillTrialBalance();
    try {
        ShowReportPreview(ReportTemplatePath(QStringLiteral("NoSuch.rpt")));
        // Reached only if no exception came. A missing template must end in the catch below, with
        // number 53 for the caller to show, and must leave no half-made window behind.
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

TEST_F(frmPrint1Test, ButtonsShowTheErrorBoxWhenTheTemplateIsGone) {
    frmPrint1* w = showTrialBalance();
    // The preview is already laid out, so removing the file does not disturb the open window. Only
    // a command that loads the template again notices.
    ASSERT_TRUE(QFile::remove(tbPath()));
    // the built-in copy must not come back for a name it does not know
    w->lblRPTFileName->setText("RPT File :" + ReportTemplatePath(QStringLiteral("Gone.rpt")));
    for (const char* button : {"cmdPrint", "cmdPrinterSetup", "cmdPDF"}) {
        // Cleared for each button, so that the count of one below proves that this button alone
        // raised exactly one box.
        msg->clear();
        click(w, button);
        ASSERT_EQ(msg->records().size(), 1u) << button;
        const MsgRecord& r = msg->records().front();
        // The box names Gone.rpt although the window was opened on another template: the commands
        // take the path from the label's text after its "RPT File :" prefix, so that prefix and
        // the label must stay in step.
        EXPECT_EQ(r.text, "Error 53\r File not found: " + ReportTemplatePath(QStringLiteral("Gone.rpt"))) << button;
        EXPECT_EQ(r.icon, MsgIcon::Critical);
        EXPECT_EQ(r.title, "");
    }
    EXPECT_TRUE(printed.size() <= 1);  // the set-up may have made a printer, but nothing was printed
    for (const QString& f : printed)
        EXPECT_FALSE(QFileInfo::exists(f));
    // The template is found missing before the printer dialog is offered, so the user is never
    // asked to choose a printer for a report that cannot be printed.
    EXPECT_EQ(dialogShown, 0);
    // entryList is empty for a missing folder too, so this holds whether or not the PDFs folder
    // was made before the failure.
    EXPECT_TRUE(QDir(Home::path("PDFs")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(frmPrint1Test, PrintPrintsTheRowsNowInPrintingWithoutAPrompt) {
    frmPrint1* w = showTrialBalance();
    // a later report procedure replaced the rows; the button reads the table when pressed
    PrintingWriter fill;
    fill.addRow({{"t1", "Replaced Row"}, {"N2", 5.0}});
    // The commit replaces the rows of the first report and does not add to them, which is why Zeta
    // Traders must be absent from the print. The open preview is not refreshed in between.
    fill.commit();
    click(w, "cmdPrint");
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(dialogShown, 0);
    ASSERT_EQ(printed.size(), 1);
    const QString text = pdfText(printed.first());
    EXPECT_TRUE(text.contains("Replaced Row"));
    EXPECT_FALSE(text.contains("Zeta Traders"));
}

TEST_F(frmPrint1Test, PrinterSetupPrintsOnlyWhenAccepted) {
    frmPrint1* w = showTrialBalance();
    acceptDialog = false;
    click(w, "cmdPrinterSetup");
    EXPECT_EQ(dialogShown, 1);
    // The printer may be prepared, and its file name recorded, before the dialog is answered. A
    // cancelled set-up is therefore judged by the absence of the file, not by an empty list.
    for (const QString& f : printed)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();

    acceptDialog = true;
    click(w, "cmdPrinterSetup");
    EXPECT_EQ(dialogShown, 2);
    ASSERT_FALSE(printed.isEmpty());
    // The last name is taken, not the first, because the cancelled attempt may have left its own
    // entry in the list.
    EXPECT_TRUE(QFileInfo::exists(printed.last()));
    EXPECT_TRUE(pdfText(printed.last()).contains("Alpha Stores"));
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(frmPrint1Test, PdfFileWritesIntoPdfsAndOpensIt) {
    frmPrint1* w = showTrialBalance();
    EXPECT_FALSE(QFileInfo::exists(Home::path("PDFs")));
    click(w, "cmdPDF");
    // Pressed twice in a row, so that the second file has to find a name of its own and not
    // overwrite the first.
    click(w, "cmdPDF");
    EXPECT_TRUE(msg->records().empty());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    // Ten digits, then optionally an underscore and a number: 1234567890.pdf and 1234567890_2.pdf
    // both match, 123.pdf does not.
    const QRegularExpression form(QStringLiteral("^\\d{10}(_\\d+)?\\.pdf$"));
    for (const QString& f : opened) {
        EXPECT_EQ(QFileInfo(f).absolutePath(), Home::path("PDFs"));
        EXPECT_TRUE(form.match(QFileInfo(f).fileName()).hasMatch()) << f.toStdString();
        EXPECT_TRUE(pdfText(f).contains("Mehta & Sons"));
    }
}

TEST_F(frmPrint1Test, PdfFileNobodyCanOpenIsNamedInAMessage) {
    frmPrint1* w = showTrialBalance();
    openSucceeds = false;  // no program for PDF files on this desktop
    click(w, "cmdPDF");
    // The hook records the path before it answers, so a refused file is still listed once and its
    // name can be compared with the one in the message.
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened[0];
    EXPECT_TRUE(pdfText(file).contains("Mehta & Sons"));  // written all the same
    ASSERT_EQ(msg->records().size(), 1u);
    const MsgRecord& r = msg->records()[0];
    EXPECT_EQ(r.kind, MsgRecord::Box);
    EXPECT_EQ(r.buttons, MsgButtons::Ok);
    EXPECT_TRUE(r.text.contains(QDir::toNativeSeparators(file))) << r.text.toStdString();
    EXPECT_TRUE(r.text.startsWith("No program to open PDF files was found.")) << r.text.toStdString();
}

TEST_F(frmPrint1Test, LabelDoubleClickOpensTheTemplateOnlyForTheChosenPassword) {
    frmPrint1* w = showTrialBalance();
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    // A password kept by an earlier run would turn the first double-click into a password check,
    // so the test starts with none stored.
    removeSecret(QStringLiteral("tool-report-designer"));
    // The first use chooses the password (typed twice); a cancelled or differing choice keeps none.
    msg->answerInput(std::nullopt);
    doubleClickLabel(w);
    EXPECT_TRUE(opened.isEmpty());
    msg->answerInput(QString("Open Sesame"));
    // Differs from the first entry in case only, so the two entries must be compared with regard
    // to case.
    msg->answerInput(QString("open sesame"));
    doubleClickLabel(w);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(msg->lastText(), "The two passwords differ; none was kept.");
    msg->clear();
    msg->answerInput(QString("Open Sesame"));
    msg->answerInput(QString("Open Sesame"));
    doubleClickLabel(w);
    EXPECT_EQ(opened, QStringList{tbPath()});
    // Kept hashed: the keyring holds no clear text of it.
    bool found = false;
    const QString kept = secretToolLookup(QStringLiteral("tool-report-designer"), &found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(kept.contains("Sesame"));
    EXPECT_FALSE(kept.isEmpty());

    struct Case {
        std::optional<QString> answer;
        bool opens;
    } cases[] = {{std::nullopt, false}, {QString(""), false}, {QString("OPEN SESAME"), false},
                 {QString("Open Sesame "), false}, {QString("Open Sesame"), true}};
    // Each attempt must give exactly one record, the password prompt itself: a wrong, empty or
    // cancelled answer is met with silence and no box. The near misses show that neither case nor
    // a trailing space is forgiven.
    for (const Case& c : cases) {
        msg->clear();
        opened.clear();
        msg->answerInput(c.answer);
        doubleClickLabel(w);
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->records()[0].kind, MsgRecord::Input);
        EXPECT_EQ(msg->records()[0].text, "Enter Password");
        EXPECT_EQ(msg->records()[0].title, "");
        EXPECT_EQ(opened, c.opens ? QStringList{tbPath()} : QStringList{}) << c.answer.value_or("<cancel>").toStdString();
    }
}

TEST_F(frmPrint1Test, WithoutAKeyringTheTemplateStaysClosed) {
    frmPrint1* w = showTrialBalance();
    const bool was = keyringEnabled();
    setKeyringEnabled(false);
    doubleClickLabel(w);
    // Put back before the checks, because a failing ASSERT leaves the test at once and would keep
    // the keyring switched off for the tests that follow.
    setKeyringEnabled(was);
    EXPECT_TRUE(opened.isEmpty());
    // The single record is the notice, so no password was asked for when there is nowhere to keep
    // one.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("No desktop keyring is available")) << msg->lastText().toStdString();
}

TEST_F(frmPrint1Test, EscAndCloseUnloadTheWindowAndItsHiddenValues) {
    frmPrint1* w = showTrialBalance();
    w->txtMobile->setText("9800000000");
    w->cmdPrint->setVisible(false);  // as the picture preview of a bill leaves it
    // Showing a report again in the open window must not reset it: the hidden button and the
    // mobile number both survive. Only unloading the window, as below, brings back the defaults.
    ShowReportPreview(tbPath());
    EXPECT_FALSE(w->cmdPrint->isVisible());
    EXPECT_EQ(w->txtMobile->text(), "9800000000");

    // The key goes to the viewer, a child of the window, since that is where the focus may be.
    // Escape has to close the window from there too.
    QTest::keyClick(w->CRViewer1, Qt::Key_Escape);
    // From here on w points to a deleted window and must not be used; the next preview is a new
    // object.
    settle();
    EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);

    frmPrint1* again = ShowReportPreview(tbPath());
    EXPECT_TRUE(again->txtMobile->text().isEmpty());
    EXPECT_TRUE(again->cmdPrint->isVisible());
    click(again, "cmdClose");
    settle();
    EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

// Not a check: with HALVANE_SCREENSHOT set to a file name, saves a picture of the report window
// showing a trial balance (run under a real display, e.g. xvfb-run).
TEST_F(frmPrint1Test, ScreenshotForReview) {
    const QString target = qEnvironmentVariable("HALVANE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "HALVANE_SCREENSHOT not set";
    exec(db(), QStringLiteral("UPDATE Company SET address2='Near Bus Stand', phone='020-2456789', TINNo='27AAAPT1234F1Z5'"));
    PrintingWriter w;
    const QString title = QStringLiteral("SUNDRY DEBTORS AS ON Date : 31-03-2025");
    const struct {
        const char* name;
        double dr, cr;
    } accounts[] = {{"Zeta Traders", 1500.5, 0},     {"Alpha Stores", 0, 250},  {"Mehta & Sons", 99.99, 0},
                    {"Kulkarni Motors", 48250, 0},   {"Shree Ganesh Agencies", 0, 12000},
                    {"Patil Brothers Transport Company, Hadapsar Industrial Estate", 7345.25, 0},
                    {"Deshmukh Hardware", 0, 899.5}, {"Joshi Cloth Centre", 15000, 0}};
    for (const auto& a : accounts)
        w.addRow({{"t1", a.name}, {"N2", a.dr}, {"N3", a.cr}, {"t17", title}});
    w.commit();
    frmPrint1* win = ShowReportPreview(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")), 115);
    win->resize(1366, 820);
    // The picture is taken only once the window is on screen and its pending layout and paint
    // events have run; otherwise it could show a half-drawn report.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    QApplication::processEvents();
    EXPECT_TRUE(win->grab().save(target));
}

TEST_F(frmPrint1Test, PrintWithoutAPrinterSaysSo) {
    frmPrint1* w = showTrialBalance();
    // Replaces the fixture's hook for this test only, as TearDown restores the saved hooks. The
    // empty file name leaves the printer without a target, and printed stays empty because this
    // version records nothing.
    reportHooks().preparePrinter = [](QPrinter& p) {  // what QPrinter gives when no printer is installed
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString());
    };
    click(w, "cmdPrint");
    EXPECT_EQ(msg->texts(), QStringList{"Error 482\r No printer is installed"});
}

namespace {

// The report window inside a main window, as the program shows it.
class PreviewInMainWindowTest : public frmPrint1Test {
protected:
    void SetUp() override {
        frmPrint1Test::SetUp();
        main = std::make_unique<MDIForm1>();
    }
    void TearDown() override {
        // The preview is a child of the main window and goes with it. The deferred deletions are
        // then run, so that the base TearDown, which deletes any preview still open, finds none
        // left.
        main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmPrint1Test::TearDown();
    }
    std::unique_ptr<MDIForm1> main;
};

}  // namespace

TEST_F(PreviewInMainWindowTest, ThePreviewFitsTheWorkAreaWithCloseInside) {
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    frmPrint1* w = showTrialBalance();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    const QRect available = main->screen()->availableGeometry();
    // The work area in screen coordinates, so that it can be compared with the frame and the
    // button, which the lambda below converts the same way.
    const QRect workArea(main->mdiArea->viewport()->mapToGlobal(QPoint(0, 0)), main->clientSize());
    auto global = [](QWidget* x) { return QRect(x->mapToGlobal(QPoint(0, 0)), x->size()); };

    // A subwindow's geometry is relative to the MDI area's viewport, so filling the work area
    // means starting at 0,0 with the full client size.
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), main->clientSize()));
    EXPECT_TRUE(available.contains(global(frame))) << "frame outside the screen";
    EXPECT_TRUE(workArea.contains(global(frame)));
    EXPECT_TRUE(global(frame).contains(global(w->cmdClose)));
    EXPECT_TRUE(available.contains(global(w->cmdClose)));
    EXPECT_TRUE(w->cmdClose->isVisible());
    // isVisible stays true for a button clipped away by its parent; a non-empty visible region
    // shows that some of it can really be seen.
    EXPECT_FALSE(w->cmdClose->visibleRegion().isEmpty());
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    settle();
    EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

// Whatever the width of the main window, the row of buttons stays inside the report window, in
// its order and without overlap; with room enough the buttons keep their design places.
TEST_F(PreviewInMainWindowTest, ButtonsStayInsideTheWindowAtEveryWidth) {
    const int widths[] = {1600, 1250, 900, 700, 480};
    main->show();
    for (int width : widths) {
        SCOPED_TRACE(::testing::Message() << "main window " << width);
        main->resize(width, 560);
        QApplication::processEvents();
        // The preview of the previous width is still open and is shown again here, so each pass
        // also checks that a reused window is fitted to the new size.
        frmPrint1* w = showTrialBalance();
        QApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), main->clientSize()));
        QPushButton* row[] = {w->cmdPrint, w->cmdPrinterSetup, w->cmdWhatsapp, w->cmdPDF, w->cmdEmail, w->cmdClose};
        int right = 0;
        for (QPushButton* b : row) {
            const QRect g = b->geometry();
            EXPECT_GE(g.left(), right) << b->objectName().toStdString();
            EXPECT_GT(g.width(), 0) << b->objectName().toStdString();
            // QRect::right() is the last pixel inside the button, so one is added to get the first
            // free one. A button at 0 with width 85 has right() 84, and the next may start at 85.
            right = g.right() + 1;
        }
        // Maps the point just past the button's right edge into the window's coordinates, so an
        // edge exactly on the window's border still passes.
        EXPECT_LE(w->cmdClose->mapTo(w, QPoint(w->cmdClose->width(), 0)).x(), w->width());
        const QLabel* label = w->lblRPTFileName;
        EXPECT_LE(label->mapTo(w, QPoint(label->width(), 0)).x(), w->cmdPrint->x());
        // At 15 twips to the pixel, (14400 + 1275) / 15 is 1045, and 10 more pixels make 1055.
        // From that width on the buttons must stand at their design places, 7320 / 15 = 488 and
        // 14400 / 15 = 960; below it only order, overlap and bounds are checked.
        if (w->width() >= (14400 + 1275) / 15 + 10) {
            EXPECT_EQ(w->cmdPrint->x(), 488);  // 7320 twips
            EXPECT_EQ(w->cmdClose->x(), 960);  // 14400 twips
        }
    }
}
