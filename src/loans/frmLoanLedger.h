#pragma once
// The loan ledger "LOAN LEDGER" of one party's running-balance loans over a period: the
// principal movements with the running principal on the left half of the list, the interest
// charged between principal movements and the interest received with the running interest on
// the right half, the totals and balances of both halves under them, and the print. It only
// reads; the walk lives in lending/LoanWalk.
#include "loans/LoanLedgerBase.h"

class QFrame;
class QLabel;
class QTreeView;

namespace hv {

class ListFollow;

class frmLoanLedger : public LoanLedgerBase {
    Q_OBJECT
public:
    explicit frmLoanLedger(QWidget* parent = nullptr);

    // The rate of the chosen party's first loan into txtInerestRate and lblInterestRate.
    void GetInterestRate();
    // The From date becomes the chosen party's first loan date.
    void GetStartDate();
    // The walk of the chosen party over the pickers' period into the list, the balances and the
    // totals; a voucher of the party saved elsewhere walks it again as asked (app/ListFollow).
    void Lv2Load();
    void cmdPrint_Click() override;

    // The party box, the period, OK, Print, the totals and the rate box are LoanLedgerBase's.
    QLabel* lblInterestRate = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QFrame* fraHidden = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 partyId() const;
    // The walk of that party over the period at that rate. Throws DbError.
    void fill(qint64 id, double rate, const QDate& from, const QDate& to);
    ListFollow* m_follow = nullptr;
};

}  // namespace hv
