#pragma once
// The window "REPORT BULIDER TOOL": registers report and bill templates by title, kind, default
// flag and file name.
#include "app/EntryMode.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;

class frmDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);

    // Refills the list from the three search boxes.
    void Lvwload();
    // Empties the title and the file name.
    void Clean();
    // Puts the chosen template file into txtPath (the Browse step after the file dialog).
    void setChosenFile(const QString& file);

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDesignName = nullptr;
    QComboBox* cboTransactionType = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkSetDefault = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lvw1 = nullptr;
    TypedListModel* Lvw1Rows = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QLineEdit* txtDesignID = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    void cmdBrowse_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void Lvw1_DblClick(int row);
    QString m_loadedName;  // the template loaded for update or delete
    qint64 m_designId = 0;  // the template loaded or last saved, 0 for none
    // Holds the template's key and mirrors it in txtDesignID.
    void setDesignId(qint64 id);
};

}  // namespace hv
