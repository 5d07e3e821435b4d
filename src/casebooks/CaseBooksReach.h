#pragma once
// The vouchers whose saves change what the books of the cases show (app/ListFollow): the cases
// themselves, and the quick entries, whose set-offs pay their instalments and fines.
#include "app/DataEvents.h"
#include "entries/QuickEntry.h"

namespace hv {

inline DataEvents::Reach caseBooksReach() {
    return {.kinds = {QStringLiteral("New Case"), QStringLiteral("Old Case"), QString::fromUtf8(kQuickReceipt),
                      QString::fromUtf8(kQuickPayment)}};
}

}  // namespace hv
