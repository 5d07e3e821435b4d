#pragma once
// "IMPORT RECEIPTS": the receipts entered in the mobile app for a period, fetched from the
// companion service, listed with tick boxes and totals, and the ticked ones posted as quick
// receipts.
#include "messaging/MobileReceipts.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class TypedListModel;

class frmImportReceipts : public QWidget {
    Q_OBJECT
public:
    // The columns of Lv1.
    enum IrColumn { IrId = 0, IrDate, IrVchNo, IrPartyId, IrPartyName, IrAmount, IrDisAmt, IrNetAmt, IrRemarks };

    explicit frmImportReceipts(QWidget* parent = nullptr);

    void GetOptions();
    void LoadMobileReceipts();
    void cmdImport_Click();
    // Shows these receipts in the list (unticked) and their totals.
    void fillList(const QVector<MobileReceipt>& receipts);

    QLabel* lblClose1 = nullptr;
    QLabel* lblOrganizationID = nullptr;
    QLineEdit* txtOrganizationID = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdSynchronize = nullptr;
    QPushButton* cmdImport = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the receipts (IrColumn order), each with its tick
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QLineEdit* txtV3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVector<MobileReceipt> m_receipts;  // the rows of Lv1, in order
};

}  // namespace hv
