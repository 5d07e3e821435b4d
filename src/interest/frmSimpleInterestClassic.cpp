/*
 * Adds the classic variant's caption and check box to the window that SimpleInterestWindow builds.
 */
#include "interest/frmSimpleInterestClassic.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace hv {

frmSimpleInterestClassic::frmSimpleInterestClassic(QWidget* parent)
    : SimpleInterestWindow(InterestVariant::Classic, parent) {
    // The base constructor must already have given extraArea a QHBoxLayout, since the static_cast
    // checks nothing.
    auto* extra = static_cast<QHBoxLayout*>(extraArea->layout());
    chkLastYear = named(new QCheckBox(QStringLiteral("Pick Entries from Last year also"), extraArea), "chkLastYear");
    extra->insertWidget(0, new QLabel(QStringLiteral("INTEREST SETTINGS"), extraArea));
    extra->insertWidget(1, chkLastYear);
}

}  // namespace hv
