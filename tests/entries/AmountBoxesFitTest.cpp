// The amount boxes, totals and amount columns of the entry windows show the largest amount the
// program takes whole, in their own fonts, as the windows open.
#include "app/Helpers.h"
#include "entries/frmPayment.h"
#include "entries/frmQuickPayment.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class AmountBoxesFitTest : public CompanyTest {};

// The pixels a line edit shows text in: its width without frame and its two inner margins.
int abfTextRoom(const QLineEdit* box) {
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    return box->width() - 2 * frame - 4 - box->textMargins().left() - box->textMargins().right();
}

void abfExpectShowsWhole(const QList<QLineEdit*>& boxes) {
    for (QLineEdit* box : boxes) {
        const QString text = largestAmountText();
        EXPECT_LE(box->fontMetrics().horizontalAdvance(text), abfTextRoom(box)) << box->objectName().toStdString();
    }
}

TEST_F(AmountBoxesFitTest, LargestAmountIsTheBoundOfTheAmountRule) {
    EXPECT_EQ(largestAmountText(), "-99,99,99,999.99");
}

TEST_F(AmountBoxesFitTest, VoucherWindow) {
    frmPayment w;
    w.show();
    QApplication::processEvents();
    abfExpectShowsWhole({w.txtAmount, w.txtTotalDrAmount, w.txtTotalCrAmount});
    for (int c : {3, 4})
        EXPECT_LE(w.Lvw1->fontMetrics().horizontalAdvance(largestAmountText()) + 8, w.Lvw1->columnWidth(c)) << c;
}

TEST_F(AmountBoxesFitTest, QuickEntryWindow) {
    frmQuickPayment w;
    w.show();
    QApplication::processEvents();
    abfExpectShowsWhole({w.txtAmount, w.txtDiscountAmount, w.txtTotalAmount, w.txtTotalDiscountAmt, w.txtTotalPaymentAmt});
}

}  // namespace
