// The case window's attachment list and photos.
#include "cases/CaseWindowTestUtil.h"

#include <QImage>
#include <QTemporaryDir>

namespace hv::test {
namespace {

// Drives the case window's attachment grid and photo boxes with simulated clicks and checks the
// widgets afterwards. Lambdas given to setFileChooser and setFileOpener stand in for the dialog
// and the opener: one hands out prepared paths, the other records the paths it receives. Each test
// calls open() first and installs its lambda before the click that needs it. The attachment tests
// use paths as plain text, while the photo test needs real files, which it writes to the temporary
// directory.
class CaseAttachmentTest : public CaseWindowTest {
protected:
    // The dialog answers with these files in turn (an empty text: cancelled).
    void chooseFiles(QStringList files) {
        // The lambda outlives this call and is not mutable, so the list sits behind a shared
        // pointer; copies of the lambda then take from one queue.
        auto queue = std::make_shared<QStringList>(std::move(files));
        frmCase::setFileChooser([queue, this](QWidget*, const QString& title, const QString& filter) {
            titles << title;
            filters << filter;
            // A used-up queue also answers as cancelled, so a test may click more often than it
            // lists files.
            return queue->isEmpty() ? QString() : queue->takeFirst();
        });
    }
    void clickCell(int row, int column) {
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the grid itself.
        const QRect r = win->Grid2->visualItemRect(win->Grid2->item(row, column));
        QTest::mouseClick(win->Grid2->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    QString picture(const QString& name) {
        const QString path = dir.filePath(name);
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The explicit format overrides the suffix, so "face.jpg" holds PNG data. EXPECT is used
        // because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }

    QTemporaryDir dir;
    QStringList titles, filters;
};

TEST_F(CaseAttachmentTest, ClosingTheListCountsTheChosenFiles) {
    frmCase* w = open();
    chooseFiles({"/docs/agreement.pdf", "/docs/proof id.jpg"});
    w->cmdAttach->click();
    ASSERT_TRUE(w->fraAttachements->isVisible());
    EXPECT_EQ(w->Grid2->rowCount(), 11);
    clickCell(0, frmCase::AttAdd);
    // Row 1 is skipped on purpose: the later "Attach = 2" shows that filled rows are counted, not
    // the last used position, which would give 3.
    clickCell(2, frmCase::AttAdd);
    EXPECT_EQ(w->Grid2->item(0, frmCase::AttTitle)->text(), "agreement.pdf");
    EXPECT_EQ(w->Grid2->item(0, frmCase::AttPath)->text(), "/docs/agreement.pdf");
    EXPECT_EQ(w->Grid2->item(2, frmCase::AttTitle)->text(), "proof id.jpg");
    EXPECT_EQ(filters.value(0), "Apps (*.jpg);;All files (*)");
    // A cancelled dialog leaves the row.
    clickCell(3, frmCase::AttAdd);
    EXPECT_TRUE(w->Grid2->item(3, frmCase::AttPath)->text().isEmpty());

    w->cmdEdit[6]->click();
    EXPECT_FALSE(w->fraAttachements->isVisible());
    EXPECT_EQ(w->cmdAttach->text(), "Attach = 2");

    // Opening the list again in a new case keeps the files chosen for it.
    w->cmdAttach->click();
    EXPECT_EQ(w->Grid2->item(2, frmCase::AttPath)->text(), "/docs/proof id.jpg");
    EXPECT_EQ(w->cmdAttach->text(), "Attach = 2");
}

TEST_F(CaseAttachmentTest, ClosingAnEmptyListKeepsTheCaption) {
    frmCase* w = open();
    w->cmdAttach->click();
    // A title without a path does not count as an attachment.
    w->Grid2->item(4, frmCase::AttTitle)->setText("typed title");
    w->cmdEdit[6]->click();
    EXPECT_EQ(w->cmdAttach->text(), "Attach");
}

TEST_F(CaseAttachmentTest, RowsAreAddedOpenedAndRemoved) {
    frmCase* w = open();
    QStringList opened;
    frmCase::setFileOpener([&opened](const QString& path) {
        opened << path;
        return true;
    });
    w->cmdAttach->click();
    w->cmdEdit[5]->click();
    EXPECT_EQ(w->Grid2->rowCount(), 12);
    w->Grid2->item(1, frmCase::AttTitle)->setText("scan.pdf");
    w->Grid2->item(1, frmCase::AttPath)->setText("/docs/scan.pdf");
    clickCell(1, frmCase::AttSee);
    clickCell(1, frmCase::AttGo);
    clickCell(0, frmCase::AttSee);  // an empty row opens nothing
    // AttSee passes the file itself, AttGo its folder.
    EXPECT_EQ(opened, QStringList({"/docs/scan.pdf", "/docs"}));
    clickCell(0, frmCase::AttDel);
    EXPECT_EQ(w->Grid2->rowCount(), 11);
    // Deleting row 0 moves the scan from row 1 up to row 0.
    EXPECT_EQ(w->Grid2->item(0, frmCase::AttTitle)->text(), "scan.pdf");
    // The keyboard presses a button cell too.
    w->Grid2->setFocus();
    w->Grid2->setCurrentCell(0, frmCase::AttSee);
    press(w->Grid2, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(CaseAttachmentTest, PhotosShowTheChosenPictureAndKeepItsPath) {
    frmCase* w = open();
    const QString good = picture("face.jpg");
    QFile bad(dir.filePath("notes.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    // Closing flushes the text to disk before the window reads it.
    bad.close();
    w->CleanBox();
    w->cmdNew->click();
    w->lblGurantor->click();

    // The answers follow the click order: button 15 gets the picture, 16 the cancel, 18 the text
    // file.
    chooseFiles({good, QString(), bad.fileName()});
    w->cmdEdit[15]->click();
    EXPECT_EQ(w->txtPhoto1->text(), good);
    EXPECT_FALSE(w->imgPhoto1->pixmap().isNull());
    EXPECT_EQ(titles.value(0), "Select File");
    // Cancelled: the second box stays empty.
    w->cmdEdit[16]->click();
    EXPECT_TRUE(w->txtPhoto2->text().isEmpty());
    EXPECT_TRUE(w->imgPhoto2->pixmap().isNull());
    // Not a picture: no change, no message.
    w->cmdEdit[18]->click();
    EXPECT_TRUE(w->txtPhoto4->text().isEmpty());
    EXPECT_TRUE(w->imgPhoto4->pixmap().isNull());
    EXPECT_TRUE(msg->records().empty());

    w->CleanBox();
    EXPECT_TRUE(w->txtPhoto1->text().isEmpty());
    EXPECT_TRUE(w->imgPhoto1->pixmap().isNull());
}

}  // namespace
}  // namespace hv::test
