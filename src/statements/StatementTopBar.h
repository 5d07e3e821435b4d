#pragma once
// The top bar the trial balance and the final accounts share, on the period-and-list frame: the
// header with "&OK", "&Print" and the Close button beside it, the period under them, the pickers
// dropping down a calendar whose day shows in its box. The frame makes no list: the window lays
// out its own body under the bar (frame->root).
#include "reports/PeriodListFrame.h"

namespace hv {

// The shape of the bar; the buttons go into the members given.
inline PeriodListShape statementTopBar(const QString& header, const char* closeCaption, YearRule rule,
                                       QPushButton** ok, QPushButton** print, QPushButton** close) {
    PeriodListShape shape;
    shape.frameName = "Frame2";
    shape.header = header;
    shape.calendarPopup = true;
    shape.yearRule = rule;
    shape.buttons = {{"&OK", "cmdOK", false, ok},
                     {"&Print", "cmdPrint", false, print},
                     {closeCaption, "cmdClose", true, close}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.hasList = false;
    // From on the year's first day, To on the latest voucher (kept on the first day when there is
    // none; today when the look-up fails).
    shape.dates.fromAtYearStart = true;
    shape.dates.toOnly = true;
    shape.dates.onEmpty = OnEmpty::Keep;
    shape.dates.onError = OnEmpty::Today;
    return shape;
}

// The opening dates: the pickers within the financial year and From on its first day; To starts
// there too, before the latest voucher's date is looked up; both boxes then show their dates.
inline void setStatementDates(PeriodListFrame& frame) {
    if (frame.datepickaa())
        setPickerDate(frame.toPicker, frame.fromPicker->date());
    frame.maxdaterecord();
    frame.showPickerDates();
}

}  // namespace hv
