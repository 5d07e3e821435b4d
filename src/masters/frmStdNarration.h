#pragma once
// The window "Standard Narration": lists, adds, changes and deletes the standard narrations.
#include "app/EntryMode.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace hv {

class TypedListModel;

class frmStdNarration : public QWidget {
    Q_OBJECT
public:
    explicit frmStdNarration(QWidget* parent = nullptr);

    // Presets the kind (a caller opening the window); a text that is no kind keeps the current one.
    void setEntryKind(const QString& kind);
    // The caller's context tag (txtEntryFocus).
    void setEntryFocus(const QString& tag);
    // Refills the grid from the table.
    void loader();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtStdNarrationName = nullptr;
    QComboBox* cboEntry = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QTableView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtStdNarrationID = nullptr;
    // The caller's tag; closing under "BANKENTRY" runs the HandBack route ("frmStdNarration", "BANKENTRY").
    QLineEdit* txtEntryFocus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    void cmdSave_Click();
    void cmdDelete_Click();
    void Lv1_DblClick();
    bool m_placed = false;
    QString m_loadedName;  // the narration loaded for update or delete
    qint64 m_narrationId = 0;  // the narration loaded or last saved, 0 for none
    // Holds the narration's key and mirrors it in txtStdNarrationID.
    void setNarrationId(qint64 id);
};

}  // namespace hv
