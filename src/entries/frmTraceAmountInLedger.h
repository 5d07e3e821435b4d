#pragma once
// The amount trace "TRACE LEDGER": every ledger line whose amount lies between two typed amounts,
// with its date, kind, account and narration under Debit or Credit, and the two totals. It only
// reads the books, every account's as the day book does, and opens only with the right to the
// reports (the rights editor's Reports box, app/Rights.h).
#include "platform/Amount.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class ListFollow;
class TypedListModel;

class frmTraceAmountInLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmTraceAmountInLedger(QWidget* parent = nullptr);

    // Checks the two amounts and lists the lines between them, then the totals. A refused search
    // leaves the list and the totals as they were. A voucher saved elsewhere lists the lines again
    // between those amounts (app/ListFollow).
    void cmdOK_Click();
    // The debit and credit totals from the list.
    void TotAmt();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromBill = nullptr;
    QLineEdit* txtToBill = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines between the two amounts and the totals; false (the error shown) when unread.
    bool fill(const Amount& from, const Amount& to);
    ListFollow* m_follow = nullptr;
};

// Opens the trace (bringing an open one forward unchanged).
frmTraceAmountInLedger* ShowTraceAmountInLedger();

}  // namespace hv
