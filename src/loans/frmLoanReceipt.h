#pragma once
// The loan receipt window: money a party pays back on its running-balance loans, as principal
// ("Loan") or as interest ("Interest"), into a cash or bank account. Beside the entry fields it
// lists the receipts of the working date with their total; a listed receipt reopens for change
// or delete. The posting and the reads live in lending/LoanPosting.
#include "loans/LoanWindowBase.h"

#include <QString>

class QComboBox;
class QFrame;
class QRadioButton;

namespace hv {

class frmLoanReceipt : public LoanWindowBase {
    Q_OBJECT
public:
    explicit frmLoanReceipt(QWidget* parent = nullptr);

    void LoadAllAccount1();
    void LoadAllAccount();
    void GetAccountID();
    void GETAccount1ID();
    void Lv1Load() override;
    void Clean() override;
    // Registers the reopening of stored loan receipts in the window, opening it when it is not open.
    static void RegisterLoanReceiptLoader();

    // The shared controls (date, number, amount, remarks, the day list, the buttons and the
    // holder boxes) are LoanWindowBase's.
    QComboBox* cboAccountName = nullptr;
    QRadioButton* optLoanAmt = nullptr;
    QRadioButton* optIntAmt = nullptr;
    QFrame* fraHidden = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the window with the stored receipt of that key in update mode; false (after the
    // message) when it cannot be read.
    bool loadReceipt(qint64 voucherId);
    void buildUi();
    void cmdSave_Click();
    QString entrySnapshot() const override;
    void showLoadedRest(const StoredLoanVoucher& v) override;

    // The keys of the accounts chosen in the two boxes (0: none), mirrored in txtAccountID1 and
    // txtAccountID.
    qint64 m_cashId = 0;
    qint64 m_partyId = 0;
};

}  // namespace hv
