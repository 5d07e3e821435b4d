#pragma once
// Pieces the source files of the quick entry window share: the party list's columns, the day
// list's totals and the reading of its amount boxes.
#include "app/Helpers.h"
#include "app/TypedListModel.h"
#include "entries/QuickPrint.h"
#include "platform/Amount.h"

#include <QLineEdit>
#include <QString>

#include <optional>

namespace hv {

// The party pick list: the key hidden first, the name in the column type-to-find searches.
enum QpPartyColumn { QpPartyId = 0, QpPartyName = 1 };

// The day list's totals of amount, penalty and amount with penalty, added from the rows' amounts.
struct QpDayTotals {
    Amount amount, penalty, total;
};
inline QpDayTotals qpDayTotals(const TypedListModel* list) {
    QpDayTotals t;
    for (int i = 0; i < list->rowCount(); ++i) {
        t.amount += list->cellAmount(i, QuickDayAmount);
        t.penalty += list->cellAmount(i, QuickDayPenalty);
        t.total += list->cellAmount(i, QuickDayCashAmount);
    }
    return t;
}

// An amount box read by the amount rule; a text that is no amount is refused at the box.
inline std::optional<Amount> qpAmountBox(QLineEdit* box, const QString& field) { return readAmountBox(box, field); }

}  // namespace hv
