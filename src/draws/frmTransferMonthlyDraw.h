#pragma once
// The monthly posting window "Transfer Monthly Draw": posts the month's dues of every active draw
// membership, lists the posted months, reposts a reopened month and deletes it. The window holds
// its mode; cmdNew's caption shows it: "&Save" a new posting, "&Update" the posting in txtVoucherID.
// The list shows the months posted in the earlier financial years too; those stay in their year.
#include "app/EntryMode.h"
#include "draws/DrawBooks.h"
#include "entries/VoucherRecords.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class TypedListModel;

class frmTransferMonthlyDraw : public QWidget {
    Q_OBJECT
public:
    explicit frmTransferMonthlyDraw(QWidget* parent = nullptr);

    void Lv1Load();
    void CleanBox();
    void GetVchNo();
    // Puts the posting of that key into the window for a repost; false when it is no draw posting.
    bool LoadDrawTransferForUpdate(qint64 voucherId);
    void cmdNew_Click();
    void cmdDelete_Click();
    // Registers the reopening of "Journal" vouchers of SubType "Draw" with the dispatcher.
    static void RegisterDrawTransferLoader();

    QLabel* lblHeader = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* fraDefaultSetting = nullptr;
    DateBox* dtpDate = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QTreeView* LV1 = nullptr;
    TypedListModel* LV1Rows = nullptr;  // the posted months
    QLabel* lblCount = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtRefID = nullptr;
    QWidget* picGrdClr = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openSelected();
    // Sets the mode together with cmdNew's caption.
    void setMode(EntryMode mode);
    EntryMode m_mode = EntryMode::New;  // cmdNew's caption shows it
    VoucherStamp m_loaded;              // the posting reopened ("&Update")
    QVector<DrawMonthRow> m_months;     // the listed postings, earlier years' among them
};

}  // namespace hv
