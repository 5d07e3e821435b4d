#pragma once
// The outstanding analysis ("OUTSTANDING ANALYSIS"): as on a date, the parties that owe the
// company (receivable, alphabetical with filters and pick-lists, or under their groups) and the
// parties the company owes (payable); their prints and slips; the SMS queue of the ticked
// receivable parties; a WhatsApp reminder per party; a double-click opens a party's ledger.
#include "app/ListFollow.h"
#include "books/Outstanding.h"

#include <QDate>
#include <QHash>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace hv {
class DateBox;
class TypedListModel;

class frmOutstanding : public QWidget {
    Q_OBJECT
public:
    explicit frmOutstanding(QWidget* parent = nullptr);

    void ButtonValue();            // the list panel of the view
    void cmdOK_Click();            // loads the list of the view; each list loaded reads again as
                                   // asked when a voucher is saved elsewhere (app/ListFollow)
    void LoadReceivable();
    void LoadReceivableGroup();
    void LoadPayableAlphatbetic();
    void openPickList(OutstandingPick kind);  // cmdEdit(1..3)
    void cmdContine_Click();
    void cmdPrint_Click();
    void cmdSlips_Click();
    void cmdSMS_Click();
    void cmdSendSMS_Click();
    void whatsAppClicked(int row);       // a W.App cell of the receivable list
    void drillDown(QTreeView* grid);     // a double-click on an alphabetical list
    OutstandingPick PickListKind = OutstandingPick::None;

    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSlips = nullptr;
    QPushButton* cmdSMS = nullptr;
    QPushButton* cmdclose = nullptr;
    QFrame* Frame3 = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QLineEdit* txtSearch3 = nullptr;
    QLineEdit* txtSearch4 = nullptr;
    QPushButton* cmdEdit1 = nullptr;  // Group
    QPushButton* cmdEdit2 = nullptr;  // City
    QPushButton* cmdEdit3 = nullptr;  // Area
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtAgentName = nullptr;
    QCheckBox* chkCustomer = nullptr;
    QCheckBox* chkSupplier = nullptr;
    QCheckBox* chkGroups = nullptr;
    QPushButton* cmdReceivable = nullptr;
    QPushButton* cmdPayable = nullptr;
    QPushButton* cmdStandard = nullptr;
    QPushButton* cmdClassical = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtBalance = nullptr;
    QStackedWidget* panels = nullptr;
    QFrame* fraReceivableAlphabetical = nullptr;
    QFrame* fraReceivableGrouped = nullptr;
    QFrame* fraPaybleAlphabetical = nullptr;
    QFrame* fraPaybleGrouped = nullptr;
    QTreeView* GridReceivableAlphabetical = nullptr;
    QTreeView* GridRecivableGroup = nullptr;
    QTreeView* GridPaybleAlphabetical = nullptr;
    TypedListModel* receivableRows = nullptr;
    TypedListModel* groupRows = nullptr;
    TypedListModel* payableRows = nullptr;
    QFrame* fraSearch = nullptr;
    QLabel* lblClose1 = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QPushButton* cmdContine = nullptr;
    QFrame* fraSMS = nullptr;
    QLabel* lblClose = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QPushButton* cmdSendSMS = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void escape();
    void clearSelection();
    QVector<OutstandingPrintParty> receivableTicked() const;
    // The total of the list a panel holds, shown while that panel is: txtBalance, written by the
    // panel's loader and put back as a view is chosen (empty for a list never loaded).
    void showTotal(QWidget* panel, const QString& total);
    // The panels' lists as asked (throw DbError); each tells its panel's follow of itself.
    void fillReceivable(const QDate& asOn, const OutstandingFilter& f);
    void fillReceivableGroup(const QDate& asOn);
    void fillPayable(const QDate& asOn, bool customers, bool suppliers);
    void followPanel(QFrame* panel, bool groups, std::function<void()> again, ListFollow::Place place);
    QString m_smsTemplate;  // read when the window opens
    QHash<const QWidget*, QString> m_totals;
};

}  // namespace hv
