#pragma once
// The case ledger "CASE LEDGER": one loan case, found by its case number (Enter) or through the
// search panel (F4), with its instalments on the left of the list and the receipts set against
// them on the right, row beside row, the three totals and the print. It changes nothing stored.
#include "casebooks/CaseLedger.h"

#include <QVector>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class ListFollow;
class TypedListModel;

class frmCaseLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmCaseLedger(QWidget* parent = nullptr);

    // Looks the case of the number in txtCaseNo up and shows its header; the ledger list is left
    // as it is. A number no case carries empties the header and the list and says so.
    void GetCaseDetail();
    // Fills the ledger of the loaded case and its totals; a voucher of the case's customer saved
    // elsewhere fills them again for that case (app/ListFollow).
    void Lv1Load();
    // Refills the search list from the three search boxes.
    void LvLoadSerch();
    // Chooses the selected case of the search list: its number is looked up, the panel hides.
    void LvSearch_Choose();
    // The ledger into Printing and the report window.
    void cmdPrint_Click();

    // ---- header frame ----
    QFrame* fraHeader = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* lblHint = nullptr;  // "{F4 - Search}"
    QLineEdit* txtCaseNo = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtEMIAmount = nullptr;
    QLineEdit* txtGName = nullptr;
    QLabel* lblMobile = nullptr;
    QFrame* fraHidden = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* Picture1 = nullptr;  // hidden; the list draws its own stripes

    // ---- the ledger ----
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;

    // ---- totals bar ----
    QFrame* fraTotals = nullptr;
    QLineEdit* txtV1 = nullptr;  // "Total Amount"
    QLineEdit* txtV2 = nullptr;  // "Receive Amount"
    QLineEdit* txtV3 = nullptr;  // "Balance Amount"

    // ---- search panel ----
    QFrame* fraSearch = nullptr;
    QLabel* lblClose = nullptr;
    QLineEdit* txtSearch = nullptr;   // "Search Name"
    QLineEdit* txtSearch1 = nullptr;  // "Case No."
    QLineEdit* txtSearch2 = nullptr;  // "Mobile"
    QTreeView* LvSearch = nullptr;
    TypedListModel* LvSearchRows = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void wire();
    void placeSearch();
    // Shows the case's header (none: the boxes and the ledger emptied).
    void showHeader(const std::optional<CaseLedgerHeader>& header);
    // The ledger of that case and its totals. Throws DbError.
    void fill(qint64 caseKey, const QString& carriedCaseNo, qint64 partyId);
    ListFollow* m_follow = nullptr;
    QVector<CaseLedgerRow> m_ledger;  // the rows the ledger shows, as read (the print takes them)
    qint64 m_caseKey = 0;  // the key of the case the header shows (txtVoucherID); 0: none
    QString m_carriedCaseNo;  // a case carried from the year before the header shows: its number
    qint64 m_casePartyId = 0;  // the customer of the case the header shows
};

// Opens the case ledger (creating it when needed), as the menu does.
frmCaseLedger* ShowCaseLedger();

}  // namespace hv
