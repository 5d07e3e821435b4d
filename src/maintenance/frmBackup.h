#pragma once
// "BACKUP": a copy of the company database (the one opened last) into a folder the user picks,
// named after that company, its folder and the day the window loaded (manualBackupFileName:
// "Sai_Finance_Data_3_05_03_2025.bkp"); a file of that name is replaced only when the user says so.
#include <QDate>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class frmBackup : public QWidget {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);

    // The folder the backup goes to (the one opened in Dir1).
    QString currentFolder() const;
    // Opens folder in Dir1 (tests, and the drive list).
    void setCurrentFolder(const QString& folder);
    // Save: the copy (after a question, No by default, when a file of its name is there), then the
    // two settings and the confirmation. True when the copy was made.
    bool Command1_Click();

    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* lvButtons_H2 = nullptr;

private:
    void driveChanged(int index);
    // The name of a backup made now, without ".bkp" (the day's alone while no company was opened).
    QString backupName() const;
    QFileSystemModel* m_model = nullptr;
    QString m_folder;
    QDate m_day;  // the day the window loaded
};

}  // namespace hv
