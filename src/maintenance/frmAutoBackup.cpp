/*
 * Backs up the open company on request and closes it. Both backup buttons go through MakeArchive,
 * which writes one archive of the company database into the AutoBKP folder; the backup button then
 * copies it to the chosen folder and records the time, while the email button attaches it to the
 * email window. An empty path from MakeArchive stops either of them. Closing by button or key
 * announces that the company is closed, whereas the X label closes this window alone.
 */
#include "maintenance/frmAutoBackup.h"
#include "platform/Clock.h"

#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/Schema.h"
#include "maintenance/Backup.h"
#include "maintenance/frmBackupEmail.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "platform/Msg.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace hv {

namespace {
QString autoBackupDefaultFolder() { return backupFolder() + QLatin1Char('/'); }

// The name of a closing backup of the open company made now.
QString autoBackupName() { return closingBackupName(login().CurrentCompanyName, login().CompanyFolder, clockNow()); }
}  // namespace

frmAutoBackup::frmAutoBackup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAutoBackup"));
    setWindowTitle(QStringLiteral("AUTO BACKUP"));
    Label2 = named(new QLabel(QStringLiteral("Auto Backup"), this), "Label2");
    QFont f = Label2->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Label2->setFont(f);
    lblClose = named(new QLabel(QStringLiteral("X"), this), "lblClose");
    lblClose->setToolTip(QStringLiteral("Close this window"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release instead.
    lblClose->installEventFilter(this);

    fraDetail = named(new QFrame(this), "fraDetail");
    txtPath = named(new QLineEdit(fraDetail), "txtPath");
    cmdPath = named(new QPushButton(fraDetail), "cmdPath");
    cmdPath->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdPath->setToolTip(QStringLiteral("Want to browse for Folder?"));
    auto* dl = new QHBoxLayout(fraDetail);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("Backup Path : "), fraDetail));
    dl->addWidget(txtPath, 1);
    dl->addWidget(cmdPath);

    cmdEmailBackup = named(new QPushButton(QStringLiteral("@ &Email Backup"), this), "cmdEmailBackup");
    cmdBackup = named(new QPushButton(QStringLiteral("&Backup"), this), "cmdBackup");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    Frame1 = named(new QFrame(this), "Frame1");
    txtDriveName = named(new QLineEdit(Frame1), "txtDriveName");
    Frame1->setVisible(false);

    auto* head = new QHBoxLayout;
    head->addWidget(Label2, 1);
    head->addWidget(lblClose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdEmailBackup);
    buttons->addWidget(cmdBackup);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(fraDetail);
    lay->addLayout(buttons);
    lay->addStretch(1);
    resize(560, 150);

    connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
    connect(cmdEmailBackup, &QPushButton::clicked, this, [this] { cmdEmailBackup_Click(); });
    // The button asks for the owner's summary on the way out; the close through WindowKeys below
    // does not.
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(true); });
    connect(cmdPath, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Want to browse for Folder?"), txtPath->text());
        // A cancelled dialog returns an empty text, and the path already entered then stays.
        if (!folder.isEmpty())
            txtPath->setText(folder);
    });
    WindowKeys::install(this, [this] { cmdClose_Click(false); });

    // Load
    txtPath->setText(autoBackupDefaultFolder());
    txtDriveName->setText(Home::dir().left(1));
    // Read once here and kept for the summary at closing, so options changed while the window is
    // open do not reach it.
    m_owner = GetOptions();
}

// Returns the archive's path, or an empty text when the user declines a replacement or anything
// fails. Errors are thrown and caught within the method and shown here, so callers test for the
// empty text and show nothing more.
QString frmAutoBackup::MakeArchive(const QString& name, const QStringList& copies) {
    try {
        const QString folder = login().CompanyFolder;
        if (folder.isEmpty())
            throw std::runtime_error("No company has been opened: there is nothing to back up.");
        const QString dir = Home::path(QStringLiteral("AutoBKP"));
        if (!QDir().mkpath(dir))
            throw std::runtime_error(QStringLiteral("The folder %1 cannot be made.").arg(dir).toStdString());
        const QString archive = dir + QLatin1Char('/') + name + QString::fromUtf8(kBackupArchiveExtension);
        // Asked once for the archive and its later copies together, before anything is written, so
        // a refusal leaves the existing files as they were.
        if (!mayReplaceBackups(QStringList{archive} + copies, QStringLiteral("A backup of this name is there already:")))
            return {};
        // The archive and the database inside it share the name: for a name N, the entry is N.db.
        WriteBackupArchive(folder + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile), archive,
                           name + QStringLiteral(".db"));
        return archive;
    } catch (const std::exception& e) {
        Msg::error(e);
        return {};
    }
}

// Returns true only once the copy is in the chosen folder and both records of the backup time are
// written.
bool frmAutoBackup::cmdBackup_Click() {
    QString folder = txtPath->text();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The program's own backup folder is made when missing; a folder the user chose must exist.
    if (QDir::cleanPath(folder) == QDir::cleanPath(autoBackupDefaultFolder()))
        QDir().mkpath(folder);
    // Checked before the archive is made, so a wrong path costs no work and the focus goes back to
    // the field to correct it. A path that names a file is refused as well.
    if (!QFileInfo(folder).isDir()) {
        Msg::error(std::runtime_error(QStringLiteral("The backup folder %1 does not exist.").arg(folder).toStdString()));
        txtPath->setFocus();
        return false;
    }
    // Taken once, since the name depends on the clock: a second call could give the copy a
    // different name from the archive.
    const QString name = autoBackupName();
    const QString copy = folder + name + QString::fromUtf8(kBackupArchiveExtension);
    const QString archive = MakeArchive(name, {copy});
    if (archive.isEmpty())
        return false;
    try {
        // If the copy fails, the archive stays in AutoBKP but no backup time is recorded.
        CopyFileInPlace(archive, copy);
        const QDateTime now = clockNow();
        exec(CompanyListDb, QStringLiteral("UPDATE Path SET OD1 = ?"), {isoDateTime(now)});
        recordCompanyBackup(login().CompanyFolder, now);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    Msg::box(QStringLiteral("Backup Saved Sucessfully. . ."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Backup Saved"));
    return true;
}

bool frmAutoBackup::cmdEmailBackup_Click() {
    // No copies are passed, so only the archive's own name in AutoBKP is checked for replacement.
    const QString archive = MakeArchive(autoBackupName());
    if (archive.isEmpty())
        return false;
    showWindow<frmBackupEmail>(QStringLiteral("frmBackupEmail"))->addAttachment(archive);
    return true;
}

void frmAutoBackup::cmdClose_Click(bool withSummary) {
    // Copied to a local first, because the window may be destroyed once it closes and the summary
    // below runs after that.
    const OwnerSummarySettings owner = m_owner;
    Q_EMIT AppEvents::instance().showCompanySelection();
    Q_EMIT AppEvents::instance().companyClosed();
    if (QWidget* home = findWindow(QStringLiteral("frmCalender")))
        home->close();
    close();
    if (withSummary)
        GetOwnerDailyDetail(owner);
}

bool frmAutoBackup::eventFilter(QObject* o, QEvent* e) {
    if (o == lblClose && e->type() == QEvent::MouseButtonRelease) {
        close();
        // Returning true ends the handling of the release here, so the label does not receive it
        // after the window has been closed.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace hv
