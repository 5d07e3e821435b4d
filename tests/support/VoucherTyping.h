#pragma once
// A line typed into the voucher window (payments, receipts, contras, journals) as a clerk types it:
// its side, account, amount and narration, then Enter in the narration box, which adds the line.
#include "entries/frmPayment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace hv::test {

inline void typeVoucherLine(frmPayment* w, const QString& dc, const QString& account, const QString& amount,
                            const QString& narration = {}) {
    w->cboDC->setCurrentIndex(w->cboDC->findText(dc));
    w->cboAccountName->setEditText(account);
    w->txtAmount->setText(amount);
    w->cboShortNarration->setEditText(narration);
    QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace hv::test
