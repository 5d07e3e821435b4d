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
// (frmPayment::takeJournal), always as a new entry: a voucher reopened there is put away first,
// never given the journal's lines and date. False, with nothing handed, when the user keeps an
// unsaved entry of another kind there, or a reopened voucher he changed.
bool handJournalOver(const JournalHandOver& journal);

}  // namespace hv
