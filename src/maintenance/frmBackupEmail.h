#pragma once
// "E-Mail Details": mails a backup archive (or another file picked) from the company's own mail
// account. The attachment is the last file of the list.
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;

class frmBackupEmail : public QWidget {
    Q_OBJECT
public:
    explicit frmBackupEmail(QWidget* parent = nullptr);

    // Adds a file as the new last row of lvAttach.
    void addAttachment(const QString& path);
    // Send: the two entry tests, then SendMailmod. True when the mail went out.
    bool cmdSend_Click();
    bool SendMailmod();

    QLabel* lblClose = nullptr;
    QLineEdit* txtToEmail = nullptr;
    QLineEdit* txtCcEmail = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QFrame* fraFont = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboSize = nullptr;
    QPushButton* cmdFontBold = nullptr;
    QPushButton* cmdFontItalic = nullptr;
    QPushButton* cmdFontColour = nullptr;
    QTreeView* lvAttach = nullptr;
    TypedListModel* lvAttachRows = nullptr;  // the files, one "Path" cell each; the last one is sent
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdSend = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace hv
