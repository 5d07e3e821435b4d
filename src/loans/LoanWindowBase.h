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
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRecords.h"
#include "loans/LoanPosting.h"
#include "platform/Amount.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <initializer_list>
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
class QVBoxLayout;

namespace hv {

class DateBox;
class TypedListModel;
struct TypedRow;

class LoanWindowBase : public QWidget {
    Q_OBJECT
public:
    // The window of that object name and title.
    LoanWindowBase(QWidget* parent, const QString& windowName, const QString& title);

    // The next number of the window's kind (m_kind) into txtVchNo.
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
    // The window's size (in twips), the header label with that caption, then the date box, its
    // picker and the day label.
    void buildHead(const QString& caption, int widthTwips, int heightTwips);
    // The picker held to the financial year and its first date, from the vouchers of that kind.
    void setUpDates(const QString& kind);
    // The read-only total box under the day list, both amount boxes fitted to the largest amount.
    void buildTotalBox();
    // The date (with its picker and day) and "Receipt No." row of the entry grid at row r; the
    // number box takes digits only.
    void addDateRow(QGridLayout* g, int r);
    // The "Total Amount" caption and box, right-aligned.
    QHBoxLayout* totalsRow();
    // Installs the guard that asks before typed text is lost.
    void installEntryGuard();
    // The hidden holder boxes (key, party, cash account and kind) in frame; the window's kind is
    // kind.
    void buildHolderBoxes(QFrame* frame, const QString& kind);
    // The kind of voucher the window holds, into m_kind and the kind box that shows it.
    void setKind(const QString& kind);
    // The "Remarks" row of the entry grid at row r, then the grid's column stretches.
    void addRemarksRow(QGridLayout* g, int r);
    // The buttons row: the lead widget (if any) stretched, then Save, Delete, the extra button (if
    // any) and Close at the right.
    QHBoxLayout* buttonsRow(QWidget* lead = nullptr, QPushButton* beforeClose = nullptr);
    // Below the top of main: the entry grid, the buttons, the day list, the totals and the hidden
    // holder frame.
    void layOutBody(QVBoxLayout* main, QGridLayout* g, QHBoxLayout* buttons, QWidget* hidden);
    // Delete deletes the ticked or reopened vouchers (refs: with their references); Close closes.
    void connectDeleteAndClose(bool refs);
    // Sets the tab order along the widgets given.
    static void chainTabs(std::initializer_list<QWidget*> widgets);

    // ---- lists ----
    // Fills the box with the accounts, the first one chosen.
    static void fillAccountBox(QComboBox* box, const QVector<LoanAccountRow>& accounts);
    // Fills the box with the accounts read (after the message, nothing when they cannot be read).
    static void loadAccountBox(QComboBox* box, QVector<LoanAccountRow> (*read)());
    // The day list keeps each row's voucher as loaded beside the values it shows.
    static void keepDayStamp(TypedRow& row, const VoucherStamp& stamp);
    static VoucherStamp dayStamp(const TypedListModel* rows, int row);
    static bool isEnter(const QKeyEvent* k);
    // The key of the cash or bank account chosen in cboAccountName1 (it comes with the listed item;
    // 0: none).
    qint64 cashId() const;
    // The chosen cash or bank account's key into txtAccountID1 (empty for none); returns it.
    qint64 mirrorCashId();

    // ---- save, delete, reopen ----
    bool updateMode() const;
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    // The amount typed, after the save right of the window's kind and the amount box's own checks
    // (the box named by field); none (after the message) when it is refused, zero or negative.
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
    // Reads the stored voucher of that key and kind (what names it in the messages) and fills the
    // window with it in update mode: the shared fields, then the window's own (showLoadedRest);
    // false (after the message) when it cannot be read.
    bool reopenVoucher(qint64 voucherId, const QString& kind, const QString& what);
    // The window's own fields of the voucher reopened.
    virtual void showLoadedRest(const StoredLoanVoucher& v) = 0;
    // Back to "&Save" mode with nothing loaded and the next number proposed, the entry as it
    // stands counted as untyped.
    void backToSaveMode();
    // A new entry whose number box was emptied takes the next number (run before a save reads it).
    void numberEmptiedBox();
    // Opens (or raises) the window of that name and reopens the voucher in it, unless the typed
    // text there is kept.
    template <class W>
    static void reopenIn(const QString& windowName, qint64 voucherId, bool (W::*load)(qint64)) {
        W* w = showWindow<W>(windowName);
        if (!w)
            return;
        if (EntryGuard* guard = EntryGuard::of(w); guard && !guard->mayDiscard())
            return;
        (w->*load)(voucherId);
    }
    // Registers the reopening of the stored vouchers of that kind in the window of that name (opened
    // when it is not open) through load.
    template <class W>
    static void registerLoader(const QString& kind, const QString& windowName, bool (W::*load)(qint64)) {
        registerVoucherLoader(kind, std::nullopt, [windowName, load](qint64 voucherId, const VoucherKind&) {
            reopenIn<W>(windowName, voucherId, load);
        });
    }

    // ---- keys ----
    // The day of the accepted date into lblDay and its vouchers into the list.
    void dateAccepted();
    // On the number box's focus in "&Save" mode (not back from a list's popup), the next number,
    // selected.
    void offerNextNumber(QObject* watched, Qt::FocusReason reason);
    // The entry fields as one text, to tell whether anything was typed since the last clean state.
    virtual QString entrySnapshot() const = 0;
    void markEntryClean();
    // The entry as it stands counted as untyped, the focus in the date box.
    void readyForEntry();

    QString m_kind;         // the kind of voucher the window holds ("Loan Entry", ...); txtTranType shows it
    VoucherStamp m_loaded;  // the voucher loaded for update; voucherId 0 in "&Save" mode
    QString m_cleanEntry;
};

}  // namespace hv
