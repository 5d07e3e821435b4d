#pragma once
// "AUTO BACKUP": offered whenever a company is left. Backs the company database up into an
// archive copied to the backup folder, or hands such an archive to the e-mail window; Close
// returns to company selection and sends the owner's daily summary when it is switched on.
#include "maintenance/OwnerSummary.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmAutoBackup : public QWidget {
    Q_OBJECT
public:
    explicit frmAutoBackup(QWidget* parent = nullptr);

    // The archive of the company database under the backup name `name` in the program's AutoBKP
    // folder; its path, or an empty text when it could not be made (with the error box) or was
    // not to be made. An archive of that name already there, or a file at one of the paths of
    // `copies` (where the caller copies it next), is replaced only when the user says so; asked
    // once for all of them, a No makes nothing.
    QString MakeArchive(const QString& name, const QStringList& copies = {});
    // Backup: the archive, copied into the backup folder; then the time of the last backup and
    // the confirmation. True when all of it was done.
    bool cmdBackup_Click();
    // E-mail Backup: the archive, handed to the e-mail window.
    bool cmdEmailBackup_Click();
    // Close (withSummary) and Esc (without).
    void cmdClose_Click(bool withSummary = true);

    QLabel* Label2 = nullptr;
    QLabel* lblClose = nullptr;
    QFrame* fraDetail = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QPushButton* cmdEmailBackup = nullptr;
    QPushButton* cmdBackup = nullptr;
    QPushButton* cmdClose = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* txtDriveName = nullptr;

    // What Load read for the owner's summary.
    OwnerSummarySettings ownerSummary() const { return m_owner; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    OwnerSummarySettings m_owner;
};

}  // namespace hv
