/*
 * Lays out the cumulative interest window. The constructor makes the rate boxes and the period
 * picker first, because the shape passes them on as fields; buildFrame then creates the header,
 * list, dates, buttons and totals and fills in the member pointers. Opening the frame comes last.
 */
#include "interest/frmIntrestCalculation.h"

#include "app/Helpers.h"
#include "interest/InterestWindowFrame.h"

#include <QComboBox>
#include <QLineEdit>

namespace hv {

frmIntrestCalculation::frmIntrestCalculation(QWidget* parent)
    : InterestWindow(QStringLiteral("INTEREST CALCULATION"), parent) {
    txtInterestRate = named(new QLineEdit(this), "txtInterestRate");
    txtInterestRate1 = named(new QLineEdit(this), "txtInterestRate1");
    cboPeriod = named(new QComboBox(this), "cboPeriod");
    cboPeriod->addItems({QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Half Yearly"),
                         QStringLiteral("Yearly")});
    cboPeriod->setCurrentIndex(0);
    InterestFrameShape shape;
    shape.header = QStringLiteral("CUMMULATIVE INTEREST");
    shape.closeCaption = "X";
    shape.columns = {{"Balance", 2000, Qt::AlignLeft},    {"From", 1300, Qt::AlignHCenter},
                     {"To", 1300, Qt::AlignHCenter},      {"Days", 900, Qt::AlignHCenter},
                     {"Interest", 1600, Qt::AlignRight},  {"Net Amount", 2000, Qt::AlignRight}};
    shape.totals = {{"Interest Receivable", "txtIntrestReceivable", &txtIntrestReceivable},
                    {"Interest Payble", "txtIntrestPayble", &txtIntrestPayble}};
    shape.fields = {{"Dr. Interest % (per 30 days)", txtInterestRate},
                    {"Cr. Interest % (per 30 days)", txtInterestRate1},
                    {"Interest Period", cboPeriod}};
    // With one step only the account has the Enter filter, so Enter goes from there to
    // txtInterestRate and no further.
    shape.enterSteps = 1;  // Enter leaves the account only
    shape.parts.header = &lblHeader;
    shape.parts.list = &lv1;
    buildFrame(shape);
    // These pointers are set by buildFrame through shape.totals, so the loop must stay below it.
    // Disabled boxes show their text but take no typing.
    for (QLineEdit* e : {txtIntrestReceivable, txtIntrestPayble})
        e->setEnabled(false);
    m_frame->open();
}

}  // namespace hv
