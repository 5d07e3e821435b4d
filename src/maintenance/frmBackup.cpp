/*
 * Lets the user pick a folder and writes a copy of the company database into it. The tree and the
 * drive list both lead to m_folder, the one target that Save reads. The constructor fixes the day
 * used in the file name and opens the usual backup folder. Command1_Click then makes the name
 * afresh, asks before replacing a file, takes the snapshot and only after that records where and
 * when it was made.
 */
#include "maintenance/frmBackup.h"

#include "app/CompanyService.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/WindowKeys.h"
#include "data/Schema.h"
#include "maintenance/Backup.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmBackup::frmBackup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("BACKUP"));
    auto* heading = new QLabel(QStringLiteral("Back up Database ..."), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    Drive1 = named(new QComboBox(this), "Drive1");
    // /proc and /sys are views of the running system rather than storage, so mounts under them are
    // kept out of the drive list.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && !v.rootPath().startsWith(QLatin1String("/proc")) && !v.rootPath().startsWith(QLatin1String("/sys")))
            Drive1->addItem(v.rootPath());
    m_model = new QFileSystemModel(this);
    // Folders only, since a folder is what is picked here; without NoDotAndDotDot each level would
    // also list "." and "..".
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    Dir1 = named(new QTreeView(this), "Dir1");
    Dir1->setModel(m_model);
    // Column 0 is the name; size, type and date are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setHeaderHidden(true);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setVisible(false);
    Command1 = named(new QPushButton(QStringLiteral("&Save"), this), "Command1");
    lvButtons_H2 = named(new QPushButton(QStringLiteral("C&lose"), this), "lvButtons_H2");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Select Drive :-"), this), 0, 0);
    grid->addWidget(Drive1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Select Path :-"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(Dir1, 1, 1);
    grid->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(lvButtons_H2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(heading);
    lay->addLayout(grid, 1);
    lay->addLayout(buttons);
    resize(580, 345);

    // Must come after setModel, which gives the tree a new selection model. It runs for moves made
    // by code as well as by the user, so m_folder follows the tree's current row in both cases.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { m_folder = m_model->filePath(index); });
    // The folders are read in the background: the folder opened is shown once its parent is read.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        const QModelIndex index = m_model->index(m_folder);
        // This runs for each folder read, so a row that is already current is left alone;
        // otherwise the tree would scroll back to it whenever another branch is opened.
        if (index.isValid() && Dir1->currentIndex() != index) {
            Dir1->setCurrentIndex(index);
            Dir1->scrollTo(index);
        }
    });
    // activated comes only from the user's choice, so setCurrentFolder can set Drive1 without
    // calling driveChanged again.
    connect(Drive1, &QComboBox::activated, this, &frmBackup::driveChanged);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(lvButtons_H2, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    // Load: the day of the name, and the home's backup folder (made when missing), where the
    // closing backup goes too; the user may choose any other.
    m_day = clockToday();
    // backupName reads m_day, so the day has to be set first.
    Text1->setText(backupName());
    QDir().mkpath(backupFolder());
    setCurrentFolder(backupFolder());
}

QString frmBackup::currentFolder() const { return m_folder; }

void frmBackup::setCurrentFolder(const QString& folder) {
    // m_folder is set even when the model has no index for the folder yet; the directoryLoaded
    // handler then selects the row once it can be found.
    m_folder = QDir::cleanPath(folder);
    const QModelIndex index = m_model->index(m_folder);
    if (index.isValid()) {
        Dir1->setCurrentIndex(index);
        Dir1->scrollTo(index);
    }
    // Searched from the end because "/" is a prefix of every absolute path. With "/" listed before
    // "/home", the folder "/home/x" finds "/home" first.
    for (int i = Drive1->count() - 1; i >= 0; --i)
        if (m_folder.startsWith(Drive1->itemText(i))) {
            Drive1->setCurrentIndex(i);
            break;
        }
}

void frmBackup::driveChanged(int index) {
    const QString root = Drive1->itemText(index);
    const QStorageInfo info(root);
    // A drive unmounted since the list was filled is refused here, and m_folder keeps its former
    // value.
    if (!info.isValid() || !info.isReady() || !QFileInfo(root).isDir()) {
        Msg::critical(QStringLiteral("Device not Available. . ."));
        return;
    }
    setCurrentFolder(root);
}

QString frmBackup::backupName() const {
    const QString company = login().CompanyFolder;
    QString name;
    if (!company.isEmpty()) {
        try {
            name = companyNameInFolder(company);
        } catch (const std::exception&) {
            // no company database there: the save refuses it
        }
    }
    // The last four characters are ".bkp": "Sai_Finance_Data_3_05_03_2025.bkp" becomes
    // "Sai_Finance_Data_3_05_03_2025".
    return manualBackupFileName(name, company, m_day).chopped(4);
}

bool frmBackup::Command1_Click() {
    const QString folder = m_folder;
    const QString company = login().CompanyFolder;
    QString target;
    try {
        // The exception's text is not shown; it only leads to the same "Invalid Path Setting" box
        // as a failed copy.
        if (company.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir())
            throw std::runtime_error("no folder or no company");
        // The name is of the company copied now, which may be another than at the window's load.
        const QString name = manualBackupFileName(companyNameInFolder(company), company, m_day);
        Text1->setText(name.chopped(4));
        target = QDir::cleanPath(folder) + QLatin1Char('/') + name;
        if (!mayReplaceBackups({target}, QStringLiteral("Today Backup Already Exit. . .")))
            return false;
        // The snapshot comes before the settings, so a copy that fails leaves the date and folder
        // of the previous backup in place.
        SnapshotDatabase(company + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile), target);
        auto settings = openSettings();
        // This is the day of saving, while the file name carries m_day; the two differ when the
        // window stays open past midnight.
        settings->setValue(QStringLiteral("DateBackUp/Database/Location"), formatDateShort(clockToday()));
        settings->setValue(QStringLiteral("BackUpLocation/Database/Location"), folder);
        settings->sync();
    } catch (const std::exception&) {
        Msg::critical(QStringLiteral("Invalid Path Setting, Please Try Again"), QStringLiteral("Invalid Path Setting!"));
        return false;
    }
    // The copy is made: the time of the company's last backup follows it.
    try {
        // It has its own try because the copy already exists: a failure here is shown, but the
        // save is still confirmed and returns true.
        recordCompanyBackup(company, clockNow());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    Msg::info(manualBackupSavedText(target));
    return true;
}

}  // namespace hv
