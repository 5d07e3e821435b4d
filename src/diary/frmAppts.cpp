/*
 * The window in which a reminder is entered, changed or deleted. It moves between three modes:
 * Idle with the fields disabled, New after the Add button, and Update after loadReminder has
 * filled the fields. The one button cmdAdd either starts an entry or saves it, depending on the
 * mode, and its caption follows. m_loaded keeps the record as last read or saved; update and
 * delete hand it to ReminderStore, which refuses when the stored row differs. A successful save or
 * delete returns the window to Idle through CleanBox, while a failure leaves mode and fields as
 * they are.
 */
#include "diary/frmAppts.h"

#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

const QString kApptsAdd = QStringLiteral("Add");

// Being local to a function, the opener exists from its first use, whatever the order in which the
// program's globals are set up. It is empty until set, so callers test it first.
std::function<void()>& apptsListOpener() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& apptsSchedulerOpener() {
    static std::function<void()> f;
    return f;
}

}  // namespace

// The openers are shared by all windows of this class, and a later call replaces the earlier one.
// They let this window open the list and the scheduler without including their headers.
void frmAppts::setListOpener(std::function<void()> opener) { apptsListOpener() = std::move(opener); }
void frmAppts::setSchedulerOpener(std::function<void()> opener) { apptsSchedulerOpener() = std::move(opener); }

frmAppts::frmAppts(QWidget* parent) : QWidget(parent) {
    // Centred in the main window's work area, once the host has placed the window.
    centreWhenFirstShown(this);
    setObjectName(QStringLiteral("frmAppts"));
    setWindowTitle(QStringLiteral("Set Reminder"));

    lblHeader = new QLabel(QStringLiteral("SET REMINDER"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtReminderID = new QLineEdit(Frame1);
    txtReminderID->setObjectName(QStringLiteral("txtReminderID"));
    // The frame stays hidden, so the id box is never seen. Saving and deleting take the key from
    // m_loaded, not from this box.
    Frame1->hide();

    fraCreateAccount = new QGroupBox(this);
    fraCreateAccount->setObjectName(QStringLiteral("fraCreateAccount"));
    txtSubject = new QLineEdit(fraCreateAccount);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    // The same limit at which the store cuts the subject, so what the user sees is what is saved.
    txtSubject->setMaxLength(kReminderSubjectLength);
    cboAccountName = new QComboBox(fraCreateAccount);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    // Any contact may be typed, not just a listed one, and NoInsert keeps typed text out of the
    // list. The store looks the name up among all accounts, so one outside the listed groups is
    // found too.
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    txtNotes = new QPlainTextEdit(fraCreateAccount);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the notes instead of putting a tab character into them.
    txtNotes->setTabChangesFocus(true);
    dtpReminderDate = new DateBox(fraCreateAccount);
    dtpReminderDate->setObjectName(QStringLiteral("dtpReminderDate"));
    // Any stored date can be shown and saved again.
    dtpReminderDate->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    dtpReminderDate->setDate(clockToday());
    chkCompleted = new QCheckBox(QStringLiteral("Completed"), fraCreateAccount);
    chkCompleted->setObjectName(QStringLiteral("chkCompleted"));

    auto* form = new QGridLayout(fraCreateAccount);
    form->addWidget(new QLabel(QStringLiteral("Subject"), fraCreateAccount), 0, 0);
    form->addWidget(txtSubject, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Contact"), fraCreateAccount), 1, 0);
    form->addWidget(cboAccountName, 1, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Notes"), fraCreateAccount), 2, 0, Qt::AlignTop);
    form->addWidget(txtNotes, 2, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Remind me on"), fraCreateAccount), 3, 0);
    form->addWidget(dtpReminderDate, 3, 1);
    form->addWidget(chkCompleted, 3, 2);
    form->setColumnStretch(3, 1);

    cmdAdd = new QPushButton(kApptsAdd, this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);  // "L" is the list's, "E" Update's
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdList = new QPushButton(QStringLiteral("&List"), this);
    cmdList->setObjectName(QStringLiteral("cmdList"));
    cmdScheduler = new QPushButton(QStringLiteral("Schedule&r"), this);  // "C" is the close button's
    cmdScheduler->setObjectName(QStringLiteral("cmdScheduler"));
    cmdClose = new QPushButton(QStringLiteral("Cl&ose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdList, cmdScheduler, cmdClose})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addWidget(Frame1);
    main->addWidget(fraCreateAccount, 1);
    main->addLayout(buttons);
    resize(560, 330);

    // Sends the key presses of the five entry fields through eventFilter, where Enter moves to the
    // next field. A new field needs an entry here and a step there.
    for (QWidget* w : {static_cast<QWidget*>(txtSubject), static_cast<QWidget*>(cboAccountName),
                       static_cast<QWidget*>(txtNotes), static_cast<QWidget*>(dtpReminderDate),
                       static_cast<QWidget*>(chkCompleted)})
        w->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAppts::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAppts::cmdDelete_Click);
    // The list takes this window's place, so it closes afterwards, even when no opener is set. The
    // scheduler button leaves it open.
    connect(cmdList, &QPushButton::clicked, this, [this] {
        if (apptsListOpener())
            apptsListOpener()();
        close();
    });
    connect(cmdScheduler, &QPushButton::clicked, this, [] {
        if (apptsSchedulerOpener())
            apptsSchedulerOpener()();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);
    // holdsEntry is asked anew at each call, so the guard sees the fields as they are at that
    // moment.
    EntryGuard::install(this, [this] { return holdsEntry(); });

    fraCreateAccount->setEnabled(false);
    cmdDelete->setEnabled(false);
    // A failed read is reported and caught here, so the window still opens, with an empty contact
    // list.
    try {
        LoadAllParty();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmAppts::LoadAllParty() {
    cboAccountName->clear();
    cboAccountName->addItems(reminderParties(companyDb()));
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// Leaves the contact, the date and m_loaded alone: the next entry starts with the contact and date
// last used, and a reminder just updated can still be deleted.
void frmAppts::CleanBox() {
    txtSubject->clear();
    txtNotes->clear();
    chkCompleted->setChecked(false);
    setMode(ApptMode::Idle);
    fraCreateAccount->setEnabled(false);
    cmdAdd->setFocus();
}

ReminderInput frmAppts::input() const {
    // The order must follow the fields of ReminderInput. Contact, subject and notes are all
    // strings, so swapping two of them would still compile.
    return {cboAccountName->currentText(), txtSubject->text(), dtpReminderDate->date(), txtNotes->toPlainText(),
            chkCompleted->isChecked()};
}

void frmAppts::setMode(ApptMode mode) {
    m_mode = mode;
    cmdAdd->setText(mode == ApptMode::Idle ? kApptsAdd : mode == ApptMode::New ? kSaveCaption : kUpdateCaption);
}

bool frmAppts::holdsEntry() const {
    // Contact and date do not count for a new entry, because both can be filled before the user
    // has typed anything.
    if (m_mode == ApptMode::New)
        return !txtSubject->text().isEmpty() || !txtNotes->toPlainText().isEmpty();
    if (m_mode == ApptMode::Update && m_loaded) {
        const ReminderInput in = input();
        // The contact is compared without letter case, as the store's lookup does: "ACME" typed
        // over "Acme" names the same account and is no change.
        return in.subject != m_loaded->subject || in.notes != m_loaded->notes || in.date != m_loaded->date ||
               in.completed != m_loaded->completed ||
               in.contact.compare(m_loaded->accountName, Qt::CaseInsensitive) != 0;
    }
    return false;
}

void frmAppts::cmdAdd_Click() {
    // The first press only opens the fields; nothing is saved until the second. The group has to
    // be enabled before setFocus, since a disabled widget cannot take the focus.
    if (m_mode == ApptMode::Idle) {
        setMode(ApptMode::New);
        fraCreateAccount->setEnabled(true);
        txtSubject->setFocus();
        return;
    }
    try {
        Reminder saved;
        const bool updated = m_mode != ApptMode::New;
        if (!updated) {
            saved = ReminderStore::add(companyDb(), input());
        } else {
            // Dereferencing an empty optional is undefined, so without a loaded record nothing is
            // saved.
            if (!m_loaded)
                return;
            saved = ReminderStore::update(companyDb(), *m_loaded, input());
        }
        txtReminderID->setText(QString::number(saved.id));
        // From now on the saved record is the one to compare with. Keeping the old one would make
        // the next update or delete be refused because of the user's own change.
        m_loaded = saved;
        Msg::box(updated ? QStringLiteral("Reminder has been Updated") : QStringLiteral("New Reminder has been Added"),
                 MsgButtons::Ok, MsgIcon::Information);
        // Reached only after a successful save. When the store throws, the typed text stays in
        // place to be corrected and saved again.
        CleanBox();
    } catch (const ReminderRefused& e) {
        Msg::exclamation(e.text());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Deletes the record in m_loaded, whatever the fields show now; unsaved edits play no part.
// Answering No leaves everything unchanged.
void frmAppts::cmdDelete_Click() {
    if (!m_loaded)
        return;
    if (!Msg::yesNo(QStringLiteral("Are You Sure To Delete Reminder"), QStringLiteral("")))
        return;
    try {
        ReminderStore::remove(companyDb(), *m_loaded);
        m_loaded.reset();
        Msg::info(QStringLiteral("Reminder Delete"), QStringLiteral(""));
        // Nothing stored is left in hand to delete again.
        cmdDelete->setEnabled(false);
        CleanBox();
    } catch (const ReminderRefused& e) {
        Msg::exclamation(e.text());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmAppts::loadReminder(qint64 reminderId) {
    try {
        if (std::optional<Reminder> r = readReminder(companyDb(), reminderId)) {
            txtReminderID->setText(QString::number(r->id));
            // The box is editable, so a name missing from the list is shown as well, and a
            // reminder without a party empties the text.
            cboAccountName->setCurrentText(r->accountName);
            txtSubject->setText(r->subject);
            // A reminder stored without a valid date leaves the box on the date it already showed.
            // holdsEntry then reports a difference, since the box and the record do not agree.
            if (r->date.isValid())
                dtpReminderDate->setDate(r->date);
            txtNotes->setPlainText(r->notes);
            chkCompleted->setChecked(r->completed);
            m_loaded = r;
        } else {
            Msg::info(QStringLiteral("The reminder is no longer stored."));
            // Leaves before the mode changes, so a reminder that is gone does not put the window
            // into Update with nothing loaded.
            return;
        }
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    setMode(ApptMode::Update);
    cmdDelete->setEnabled(true);
    fraCreateAccount->setEnabled(true);
    txtSubject->setFocus();
}

frmAppts* frmAppts::LoadReminderForUpdate(qint64 reminderId) {
    // The window is shown first and filled afterwards. The caller gets it back even when loading
    // failed, the message having been shown by then.
    frmAppts* w = showWindow<frmAppts>(QStringLiteral("frmAppts"));
    w->loadReminder(reminderId);
    return w;
}

// Enter walks through subject, contact, notes, date, the Completed box and then the Add button,
// where the walk ends because that button is not filtered. The main and the keypad Enter key count
// alike.
bool frmAppts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // A line break in the notes: Shift+Enter or Ctrl+Enter; Enter moves on.
        if (enter && !(watched == txtNotes && (ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))) {
            QWidget* next = nullptr;
            if (watched == txtSubject)
                next = cboAccountName;
            else if (watched == cboAccountName)
                next = txtNotes;
            else if (watched == txtNotes)
                next = dtpReminderDate;
            else if (watched == dtpReminderDate)
                next = chkCompleted;
            else if (watched == chkCompleted)
                next = cmdAdd;
            if (next) {
                next->setFocus();
                // Returning true ends the event here, so the field does not act on Enter as well;
                // the notes, for one, would add a line break.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
