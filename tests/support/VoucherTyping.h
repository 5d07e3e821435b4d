#pragma once
// A line typed into the voucher window (payments, receipts, contras, journals) as a clerk types it:
// its side, account, amount and narration, then Enter in the narration box, which adds the line.
#include "entries/VoucherRecords.h"
#include "entries/frmPayment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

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

// A line as the clerk types it into the voucher window.
struct TypedVoucherLine {
    QString dc, account, amount, narration;
};

// The lines of a voucher reopened in the window mended as a clerk mends them, each in the order
// given: a stored line is taken out with a double-click (the one of the same side, account and
// narration, else of the same cheque, else of the same side and account), its boxes set as typed, and put back with Enter,
// at the end of the list; a typed line that takes none is typed as a new line, and a stored line no
// typed line takes is deleted.
inline void mendVoucherLines(frmPayment* w, const QVector<TypedVoucherLine>& lines) {
    int stored = w->Lvw1Rows->rowCount();  // the stored lines not taken out yet are the first rows
    for (const TypedVoucherLine& l : lines) {
        int pick = -1;
        const QString cheque = lineChequeOf({}, l.narration, {}).key;
        for (int pass = 0; pass < 3 && pick < 0; ++pass)
            for (int r = 0; r < stored && pick < 0; ++r) {
                const QString narration = w->Lvw1Rows->cellText(r, 5);
                if (w->Lvw1Rows->cellText(r, 1) == l.dc && w->Lvw1Rows->cellText(r, 2) == l.account &&
                    (pass == 2 || (pass == 0 && narration == l.narration) ||
                     (pass == 1 && !cheque.isEmpty() && lineChequeOf({}, narration, {}).key == cheque)))
                    pick = r;
            }
        if (pick >= 0) {
            w->Lvw1_DblClick(pick);
            --stored;
        }
        typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
    }
    while (stored > 0) {
        w->Lvw1->setCurrentIndex(w->Lvw1Rows->index(0, 2));
        QTest::keyClick(w->Lvw1, Qt::Key_Delete);
        --stored;
    }
}

}  // namespace hv::test
