#pragma once
// What the loan entry and loan receipt windows share: the controls both carry under the same names
// (date, number, cash or bank account, amount, remarks, the day list with its total, the buttons
// and the hidden holder boxes), the day list's keeping of each voucher as loaded, the delete of the
// ticked or reopened vouchers, the reading of a stored voucher for change, the amount check before
// a save, the next number and the guard against losing typed text.
//
// Each window builds its own layout; it calls the shared builders for the parts that are the same
// and keeps its own captions, keys and messages.
#include "app/EntryGuard.h"
#include "app/EntryMode.h"
#include "app/WindowHost.h"
#include "entries/VoucherRecords.h"
#include "loans/LoanPosting.h"
#include "platform/Amount.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class TypedListModel;
struct TypedRow;

class LoanWindowBase : public QWidget {
    Q_OBJECT
public:
    explicit LoanWindowBase(QWidget* parent = nullptr);

    // The next number of the window's kind into txtVchNo.
    void GetVchNo();
    // Refills the day list (and its total) for the date picked.
    virtual void Lv1Load() = 0;
    // Empties the entry fields and returns to "&Save" mode.
    virtual void Clean() = 0;

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QLineEdit* txtAmount = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the day's vouchers; a tick marks one to delete
    QLineEdit* txtTotalAmount = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtTranType = nullptr;

protected:
    // ---- building ----
    // The header label with that caption, then the date box, its picker and the day label.
    void buildHead(const QString& caption);
    // The read-only total box under the day list, both amount boxes fitted to the largest amount.
    void buildTotalBox();
    // The date (with its picker and day) and "Receipt No." row of the entry grid at row r.
    void addDateRow(QGridLayout* g, int r);
    // The "Total Amount" caption and box, right-aligned.
    QHBoxLayout* totalsRow();
    // Installs the guard that asks before typed text is lost.
    void installEntryGuard();

    // ---- lists ----
    // Fills the box with the accounts, the first one chosen.
    static void fillAccountBox(QComboBox* box, const QVector<LoanAccountRow>& accounts);
    // The day list keeps each row's voucher as loaded beside the values it shows.
    static void keepDayStamp(TypedRow& row, const VoucherStamp& stamp);
    static VoucherStamp dayStamp(const TypedListModel* rows, int row);
    static bool isEnter(const QKeyEvent* k);

    // ---- save, delete, reopen ----
    bool updateMode() const;
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    // The amount typed, after the save right of the window's kind and the amount box's own checks
    // (the box named by field); none (after the message) when it is refused or zero.
    std::optional<Amount> readSaveAmount(const QString& field);
    // Runs a posting; false (after the message) when it is refused or fails.
    static bool runPosting(const std::function<void()>& post);
    // Deletes the ticked vouchers of the day list, or else the voucher reopened for change, after
    // the question and the delete right; refs says whether their references go with them.
    void deleteTickedOrLoaded(bool refs);
    // The stored voucher of that key and kind (what names it in the messages), its date picked;
    // none (after the message) when it cannot be read, is of another kind or is dated outside the
    // financial year.
    std::optional<StoredLoanVoucher> readForUpdate(qint64 voucherId, const QString& kind, const QString& what);
    // Puts the window in update mode for the voucher and shows its key, kind, number, date and
    // amount.
    void showLoadedHead(const StoredLoanVoucher& v);
    // Opens (or raises) the window of that name and reopens the voucher in it, unless the typed
    // text there is kept.
    template <class W>
    static void reopenIn(const QString& windowName, qint64 voucherId, bool (W::*load)(qint64)) {
        W* w = showWindow<W>(windowName);
        if (EntryGuard* guard = EntryGuard::of(w); guard && !guard->mayDiscard())
            return;
        (w->*load)(voucherId);
    }

    // ---- keys ----
    // The day of the accepted date into lblDay and its vouchers into the list.
    void dateAccepted();
    // The entry fields as one text, to tell whether anything was typed since the last clean state.
    virtual QString entrySnapshot() const = 0;
    void markEntryClean();

    VoucherStamp m_loaded;  // the voucher loaded for update; voucherId 0 in "&Save" mode
    QString m_cleanEntry;
};

}  // namespace hv
