#pragma once
// The window "SMS Templates": the message text of each business event, the placeholders that
// can go into it, and the switch that turns the sending of each event on or off.
#include "app/EntryMode.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;
class QVBoxLayout;

namespace hv {

class SmsGatewayPanel;
class TypedListModel;

class frmSMSTemplate : public QWidget {
    Q_OBJECT
public:
    explicit frmSMSTemplate(QWidget* parent = nullptr);

    // Rebuilds Lv1 from the stored templates.
    void Lvwload();
    // Takes the next key as the template's (mirrored in txtMessageID).
    void Getida();
    // Each empties LV2 and fills it with its placeholder list.
    void AddListAccountMaster();
    void AddListCashRect();
    void AddListBankRect();
    void AddNewCaseList();
    void AddListOutstanding();
    void AddListDuesList();

    // Columns of Lv1.
    enum { ColEvent = 0, ColText = 1, ColId = 2, ColTemplateId = 3 };

    // The bar at the top and the panel that holds the list; the gateway settings share the window.
    QFrame* FraBillSundryInformation = nullptr;
    QHBoxLayout* barButtons = nullptr;  // the bar's buttons, after its heading
    QPushButton* cmdSMSAPI = nullptr;   // "Configure SMS API"
    QPushButton* cmdSMSLog = nullptr;   // "View Sent SMS Log"
    QPushButton* cmdClose = nullptr;
    // The gateway settings and their help take the place of the list and the editor while either
    // of them is shown; the editor comes back as it was when both are hidden.
    SmsGatewayPanel* fraSMSAPI = nullptr;
    QLabel* lblHeader = nullptr;
    QGroupBox* fraDefaultSetting = nullptr;
    QTableView* Lv1 = nullptr;
    // The events (Col order): the event with its switch as the tick, the text on one line (the
    // whole text in the row's kTemplateTextRole and its tool tip), the key and the template id.
    TypedListModel* Lv1Rows = nullptr;
    static constexpr int kTemplateTextRole = Qt::UserRole + 1;

    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessageType = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QListView* LV2 = nullptr;
    TypedListModel* LV2Rows = nullptr;  // the placeholder names of the event opened
    QLineEdit* txtTemplateID = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblSMS = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSaveNew = nullptr;
    QCheckBox* chkSetDefault = nullptr;
    QLabel* lblClose = nullptr;
    QTimer* Timer1 = nullptr;

    QLineEdit* txtMaterialName = nullptr;
    QLineEdit* txtMessageID = nullptr;
    QLineEdit* txtMessageType = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Lv1_DblClick();
    // A row's switch was ticked or cleared.
    void Lv1_ItemCheck(int row);
    void LV2_DblClick();
    void txtMessage_Change();
    void Timer1_Timer();
    void cmdOK_Click();
    void cmdDelete_Click();
    void lblClose_Click();
    void reloadKeepingRow();
    // Esc: hides the gateway panel when it is shown, otherwise closes the window.
    void escape();
    // Shows the gateway settings in the place of the list and the editor while the panel or its
    // help is shown.
    void syncGatewayColumn();
    QScrollArea* m_gatewayColumn = nullptr;
    bool m_editorWasOpen = false;
    void fillLV2(const QStringList& names);

    bool m_loading = false;
    bool m_placed = false;
    qint64 m_messageId = 0;  // the template in the editor, 0 for none
    // Whether OK replaces the stored template or adds one; the hidden txtMessageType mirrors it.
    EntryMode m_mode = EntryMode::New;
    // Holds the template's key and mirrors it in txtMessageID.
    void setMessageId(qint64 id);
};

}  // namespace hv
