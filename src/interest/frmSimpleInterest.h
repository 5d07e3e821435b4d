#pragma once
// The simple interest windows "SIMPLE INTEREST": the interest of one account's opening balance and
// of each of its entries up to the To date at a debit and a credit rate less grace days, listed
// with a tick on every row; the totals of the ticked rows; the interest journal handed to the
// journal window unsaved; the print. SimpleInterestWindow holds what both windows share;
// frmSimpleInterest is the window of the menu, frmSimpleInterestClassic (its own file) the classic
// variant.
#include "interest/InterestCalc.h"
#include "interest/InterestWindowFrame.h"

#include <QVector>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;

class SimpleInterestWindow : public InterestWindow {
    Q_OBJECT
public:
    void GetOptions();
    void cmdOK_Click();
    // The seven boxes under the list from the ticked rows.
    void TotAmt();
    void chkSelectAll_Click();
    // Hands the net interest of the ticked rows to the journal window as two unsaved lines.
    void lblPost_Click();
    void cmdPrint_Click();
    // The rows as listed, with the ticks the user left.
    QVector<SimpleInterestRow> listedRows() const;

    // The account, period, buttons and post label are InterestWindow's.
    QLabel* lblGroup = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtInterestRate1 = nullptr;
    QComboBox* cboYearDays = nullptr;
    QLineEdit* txtGraceDays = nullptr;
    QLineEdit* txtGraceDays1 = nullptr;
    QCheckBox* chkLastDate = nullptr;
    QCheckBox* chkSalePurchase = nullptr;
    QCheckBox* chkPaymentReceipt = nullptr;
    QCheckBox* chkCommission = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtIntDr = nullptr;
    QLineEdit* txtIntCr = nullptr;
    QLineEdit* txtNetInterest = nullptr;
    QLineEdit* txtLedgerBal = nullptr;
    QLineEdit* txtNetBal = nullptr;

protected:
    SimpleInterestWindow(InterestVariant variant, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The layout row under the options for a variant's own controls.
    QWidget* extraArea = nullptr;
    const InterestVariant m_variant;
    bool m_inclusiveDay = false;

private:
    void fillList(const QVector<SimpleInterestRow>& rows);
    // Reads the listed account's lines again for the period and terms the list was made with
    // (a line moved to the other book here, or any save elsewhere), keeping the ticks of the rows
    // still listed.
    void reloadList();
    qint64 accountId() const;
    // What the list shown was made from, once OK has made one.
    struct ListedFrom {
        qint64 accountId = 0;
        QDate from, to;
        SimpleInterestTerms terms;
    };
    std::optional<ListedFrom> m_listedFrom;
    QVector<SimpleInterestRow> m_rows;
    SimpleInterestTotals m_totals;  // as the boxes under the list show them
    bool m_filling = false;
};

class frmSimpleInterest : public SimpleInterestWindow {
    Q_OBJECT
public:
    explicit frmSimpleInterest(QWidget* parent = nullptr);
};

// Grace days are whole days from 0 to kMaxGraceDays: a grace never adds days to an entry's interest.
inline constexpr int kMaxGraceDays = 9999;
// "Grace Days (Dr.): "-5" is not a number of days. Type a whole number of days from 0 to 9999, ..."
QString graceDaysRefusal(const QString& field, const QString& text);
// Reads a grace-day box: a whole number of days from 0 to kMaxGraceDays (an empty box is 0);
// otherwise the box's refusal is shown, the focus goes back into it and nullopt comes back.
std::optional<double> readGraceDaysBox(QLineEdit* box, const QString& field);

}  // namespace hv
