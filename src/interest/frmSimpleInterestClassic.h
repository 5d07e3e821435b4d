#pragma once
// The classic simple interest window: each entry's interest runs from a half-month date (the 1st
// or the 15th of its month), entries held out of the main books are listed unticked and in red,
// and Ctrl+R in the list takes the selected entry out of the main books or puts it back. Its
// "Select All" box only shows.
#include "interest/frmSimpleInterest.h"

class QCheckBox;

namespace hv {

class frmSimpleInterestClassic : public SimpleInterestWindow {
    Q_OBJECT
public:
    explicit frmSimpleInterestClassic(QWidget* parent = nullptr);

    QCheckBox* chkLastYear = nullptr;
};

}  // namespace hv
