#pragma once
// "Set Reminder": adds, changes, marks done and deletes the reminders about parties. The window
// holds its mode, shown by cmdAdd's caption: "&Add" (nothing in hand), "&Save" (a new reminder
// being typed), "&Update" (a stored reminder reopened by LoadReminderForUpdate).
#include "diary/Reminders.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace hv {

class DateBox;

class frmAppts : public QWidget {
    Q_OBJECT
public:
    explicit frmAppts(QWidget* parent = nullptr);

    // Opens the entry window (when it is not open) with the stored reminder of that key in
    // "&Update" mode. A key with no row leaves the fields as they were.
    static frmAppts* LoadReminderForUpdate(qint64 reminderId);
    // Where "&List" and "S&cheduler" go (the main window's wiring sets them).
    static void setListOpener(std::function<void()> opener);
    static void setSchedulerOpener(std::function<void()> opener);

    void LoadAllParty();
    void CleanBox();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void loadReminder(qint64 reminderId);

    QLabel* lblHeader = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* txtReminderID = nullptr;
    QGroupBox* fraCreateAccount = nullptr;
    QLineEdit* txtSubject = nullptr;
    QComboBox* cboAccountName = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    DateBox* dtpReminderDate = nullptr;
    QCheckBox* chkCompleted = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdScheduler = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReminderInput input() const;
    bool holdsEntry() const;
    enum class ApptMode { Idle, New, Update };
    // Sets the mode together with cmdAdd's caption.
    void setMode(ApptMode mode);
    ApptMode m_mode = ApptMode::Idle;  // cmdAdd's caption shows it
    std::optional<Reminder> m_loaded;  // the stored reminder the window acts on
};

}  // namespace hv
