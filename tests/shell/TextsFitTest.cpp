// Texts of the small shell windows show whole with the fonts at hand (a substitute font is often
// wider than the designed one): nothing cut at the right or below.
#include "shell/frmCalculator.h"
#include "shell/frmColorPicker.h"
#include "shell/frmUsers.h"
#include "shell/UsersService.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The width a widget's text needs in its own font.
int textWidth(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(text); }

TEST(TextsFitTest, CalculatorLabels) {
    frmCalculator w;
    for (QLabel* label : {w.Label3, w.Label2, w.Label1}) {
        const std::string name = label->objectName().toStdString();
        EXPECT_LE(textWidth(label, label->text()), label->width()) << name;
        EXPECT_LE(QFontMetrics(label->font()).height(), label->height()) << name;
        EXPECT_TRUE(w.rect().contains(label->geometry())) << name;  // inside the client area
    }
    EXPECT_EQ(w.Label3->text(), "Expression    :   @");
    EXPECT_EQ(w.Label1->text(), "Date");
    // the labels stop before the boxes they stand beside
    EXPECT_LT(w.Label3->geometry().right(), w.txttype->x());
    EXPECT_LT(w.Label2->geometry().right(), w.txtresult->x());
}

class TextsFitCompanyTest : public CompanyTest {};

TEST_F(TextsFitCompanyTest, ColourPickerValuesAndSystemColours) {
    frmColorPicker w;
    const int panelRight = w.picColorData->contentsRect().right();
    const QLineEdit* percent[] = {w.txtRp, w.txtGp, w.txtBp};
    int row = 0;
    for (QLabel* label : {w.lblR, w.lblG, w.lblB}) {
        const std::string name = label->objectName().toStdString();
        EXPECT_LE(label->x() + textWidth(label, label->text()), panelRight) << name << ": \")%\" cut off";
        // the percentage box leaves the closing ")%" visible
        const QString beforeClose = label->text().left(label->text().lastIndexOf(QLatin1Char(')')));
        EXPECT_LE(percent[row]->geometry().right(), label->x() + textWidth(label, beforeClose) + 2) << name;
        ++row;
    }
    for (QWidget* part : {static_cast<QWidget*>(w.Frame1), static_cast<QWidget*>(w.chkWebSafe)})
        EXPECT_TRUE(w.rect().contains(part->geometry())) << part->objectName().toStdString();
    EXPECT_LE(textWidth(w.Frame1, w.Frame1->title()), w.Frame1->width());
    EXPECT_LE(w.chkWebSafe->sizeHint().width(), w.chkWebSafe->width());
    EXPECT_FALSE(w.chkWebSafe->geometry().intersects(w.Frame1->geometry()));
    for (QWidget* box : w.picSysColor)
        EXPECT_TRUE(w.Frame1->rect().contains(box->geometry())) << box->objectName().toStdString();
}

TEST_F(TextsFitCompanyTest, UsersListShowsThePositionColumnWhole) {
    users::Save(0, "Ravindranath", "SUPER USER", "pw");
    frmUsers w;
    w.show();
    QApplication::processEvents();
    QHeaderView* header = w.LV1->header();
    const int positionRight = header->sectionViewportPosition(3) + header->sectionSize(3);
    EXPECT_LE(positionRight, w.LV1->viewport()->width());
    EXPECT_GE(header->sectionSize(3), 1500 / 15);
    EXPECT_LE(textWidth(header, QStringLiteral("Position")) + 8, header->sectionSize(3));
}

}  // namespace
