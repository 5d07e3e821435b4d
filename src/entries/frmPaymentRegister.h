#pragma once
// The register window of the journal kinds: the lines of the payments, receipts, contras or
// journals of a period, with filters on the account, narration and amount of a line, the debit
// and credit totals, and a double-click that reopens a voucher in the voucher window. The kind is
// the one the header the menu gives names ("PAYMENT REGISTER", "RECEIPT REGISTER", "JOURNAL
// REGISTER", "CONTRA REGISTER"); the window keeps it from then on. Once loaded, the list follows the data: a voucher of its kind saved or
// removed anywhere reloads it in place, and a header of another kind reloads it at once.
#include "entries/PaymentRegister.h"

#include <QVector>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmPaymentRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmPaymentRegister(QWidget* parent = nullptr);

    // Takes the kind the header names (none for any other header) and shows the header in
    // lblHeader and the caption; a list already loaded is loaded again for a kind other than the
    // one it holds at once (before the first OK the list stays empty).
    void setHeader(const QString& header);
    // Loads the lines of the window's kind over the pickers' period with the three filters, then
    // the totals. A failing query shows the error box and leaves the list as it was.
    void cmdok_Click();
    // Recomputes txtV1 and txtV2 from the Debit and Credit cells of the list.
    void totdr();
    // Limits both pickers to the financial year.
    void datepickaa();
    // Both pickers and boxes take the latest voucher date of the company (today without one).
    void maxdaterecord();
    // Reopens the voucher of the line at row in the voucher window; nothing without a line there.
    void lvw1_DblClick(int row);
    // F12 in the list opens the bill printing window with the current line's voucher.

    // What reopens the voucher of a line's key, as the line's cell holds it (LoadPaymentForUpdate
    // unless set; tests put a stand-in here). An empty function restores LoadPaymentForUpdate.
    using Reopener = std::function<void(const QString& key)>;
    static void setReopener(Reopener reopener);

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QTreeView* lvw1 = nullptr;
    TypedListModel* lvw1Rows = nullptr;  // the listed lines (RegisterColumn order)
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdclose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    // Lists the lines of `kind` over the period with the filters, then the totals; a save
    // elsewhere lists them again so (PeriodListFrame::listFilled).
    void fill(const QString& kind, const QDate& from, const QDate& to, const RegisterFilter& filter);
    PeriodListFrame* m_frame = nullptr;
    // The kind listed ("Payment", ...; empty: none), set by setHeader only; lblHeader shows its
    // header.
    QString m_kind;
    QVector<RegisterLine> m_listed;  // the listed lines, in list order
    bool m_loaded = false;  // OK has listed the lines at least once
};

// Shows the register window (creating it when it is not open) and gives it the header.
frmPaymentRegister* ShowPaymentRegister(const QString& header);

}  // namespace hv
