#pragma once
// A journal another window pre-fills for the voucher window (the interest of an account worked
// out up to a day), and the one call that hands it over.
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QVector>

namespace hv {

// The journal's lines and the day it is dated.
struct JournalHandOver {
    QVector<VoucherLine> lines;
    QDate dated;
};

// Shows the voucher window switched to "Journal" (ShowPaymentWindow) and hands it the journal
// (frmPayment::takeJournal). False, with nothing handed, when the user keeps an unsaved entry of
// another kind there.
bool handJournalOver(const JournalHandOver& journal);

}  // namespace hv
