#pragma once
// The voucher window of payments, receipts, contras and journals: a voucher is a list of
// account lines, each a side ("D" or "C"), an account, an amount and a short narration, under
// one date, one number and one long narration. The window keeps the debit and credit totals,
// proposes the amount that balances them, shows the balance of the chosen account and posts the
// voucher through VoucherPosting.
#include "app/EntryMode.h"
#include "entries/JournalHandOver.h"
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class BalanceLabel;
class TypedListModel;

class DateBox;

class frmPayment : public QWidget {
    Q_OBJECT
public:
    explicit frmPayment(QWidget* parent = nullptr);

    // Takes the kind ("Payment", "Receipt", "Contra", "Journal"), shows it in txtTranType and its
    // upper case in the caption and lblHeader, refills the standard narrations of the kind and lets
    // the window save again after a failed load. Lines already entered stay.
    void setKind(const QString& kind);
    // The menu's choice of kind: the same kind keeps what is entered; another kind starts a clean
    // entry (lines, line boxes, long narration, number, save mode), asking first when an unsaved
    // entry would be lost. False when the user keeps the entry (the kind then stays).
    bool switchKind(const QString& kind);
    // Fills the window with the stored voucher of that key and puts it in update mode. A voucher
    // that cannot be read shows the error box and leaves the window cleared with Save disabled.
    // True when the voucher was loaded.
    bool loadVoucher(qint64 voucherId);
    // A load that could not start: the window is cleared, Save disabled, and the message shown.
    void loadFailed(const QString& message);

    // Procedures of the window (also used by callers that pre-fill a journal).
    void DebotTotal();
    // The account list of the kind and side in view (Enter on DC, a click into the box, an account
    // saved elsewhere), the box keeping what it holds: a side changed never puts another account
    // in place of the one chosen, and an empty box stays empty until the user chooses one.
    void cboLoadAccount();
    void GetVchNo();
    void GetVchNumber();
    void Getida();
    bool chkAlreadyParty();
    // Adds the line being entered; false when no line was added.
    bool Add();
    // Adds a line handed over by another window that pre-fills a journal (the log book's
    // interest): its account, side and amount, the amount shown as its plain number.
    void addLine(const VoucherLine& line);
    // Takes a handed-over journal: adds its lines, dates the entry on its day, totals and numbers
    // it, and leaves the date box in focus. It goes after the lines of a new entry, never into a
    // voucher reopened here: that one is put away for a new entry first (it stands saved as
    // shown), after "Do You Want to Cancel Entry?" when the user changed it. False, with nothing
    // taken and the reopened voucher kept as it stands, when the answer is No.
    bool takeJournal(const JournalHandOver& journal);
    // Resolves the name in cboAccountName into txtAccountID (emptied when the name matches no
    // single account); true when it was resolved.
    bool GetAccountID();
    // lblBalance: the balance of the account the box names, as on the entry's date; empty when the
    // name is no account's. It follows the box, the date and every save by itself.
    void GetPartyBalance();
    bool loadnarration();
    void Clear();

    // Chooses the file of the Excel frame (tests replace the dialog). Returns the path or "".
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    static void setFileChooser(FileChooser chooser);

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QComboBox* cboDC = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtAmount = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QTreeView* Lvw1 = nullptr;
    TypedListModel* Lvw1Rows = nullptr;
    QLineEdit* txtTotalDrAmount = nullptr;
    QLineEdit* txtTotalCrAmount = nullptr;
    QLineEdit* txtLongNarration = nullptr;
    QLabel* lblBalance = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmDelete = nullptr;
    QPushButton* cmdclose = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtTranType = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLabel* lblImport = nullptr;
    QGroupBox* fraImport = nullptr;
    QPushButton* cmdSelectExcelFile = nullptr;
    QLineEdit* txtPath = nullptr;
    QLineEdit* txtFromRow = nullptr;
    QLineEdit* txtToRow = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCloseImport = nullptr;

    // Click handlers, public for callers and tests.
    void cmdSave_Click();
    void cmDelete_Click();
    void cmdSelectExcelFile_Click();
    void Lvw1_DblClick(int row);
    void escape();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    BalanceLabel* m_balance = nullptr;  // lblBalance: the account the box names, as on the entry's date
    // The kind the entry is of: set by setKind or a reopened voucher (as stored), read by every
    // step; txtTranType and lblHeader only show it. None until the first kind is taken.
    std::optional<QString> m_kind;
    void buildUi();
    void cboAccountName_Enter();
    void cboShortNarration_Enter();
    void deleteSelectedLine();
    // The kind's header: its upper case, or the window's own "PAYMENT" before a kind is taken.
    QString header() const;
    // The kind of the entry as it is saved, rights-checked and named in the messages; empty before
    // a kind is taken.
    QString entryKind() const { return m_kind.value_or(QString()); }
    void showKind(const QString& kind);
    void failedLoad();
    void startCleanEntry();
    // The entry as typed, to tell an unsaved entry from the one last saved, loaded or cleared.
    QString entrySnapshot() const;
    void markEntryClean();
    QString m_cleanEntry;
    QString m_numberingMode;         // VoucherNumbering.Journal, read when the window opens
    bool m_narrationFailed = false;  // the last narration refill showed its error box
    bool m_lineRefused = false;      // Add refused the line being entered with a message
    qint64 m_editedKey = 0;          // the key of the stored line taken out to edit (Lvw1_DblClick)
    VoucherStamp m_loaded;           // the reopened voucher an Update or Delete acts on
};

// Shows the voucher window (creating it when it is not open) and switches it to the kind
// (switchKind); nullptr when the user keeps an unsaved entry of another kind, or may not view
// entries of the kind (the refusal has been shown, nothing opened).
frmPayment* ShowPaymentWindow(const QString& kind);

// Reopens the voucher of that key in the voucher window, in update mode. The key is given as a
// list cell holds it (the whole part of the number is taken); one that holds no number leaves
// the window showing the type-mismatch error. Without the View right of the voucher's kind the
// refusal is shown and nothing opens.
void LoadPaymentForUpdate(const QString& key);
void LoadPaymentForUpdate(qint64 voucherId);

// Registers LoadPaymentForUpdate with the reopening dispatcher for "Payment", "Receipt",
// "Contra" and the "Journal" vouchers of an empty SubType.
void RegisterPaymentLoaders();

}  // namespace hv
