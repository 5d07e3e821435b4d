/*
 * Collects the address, subject, text and files of an e-mail and sends it from the company's mail
 * account. cmdSend_Click refuses empty fields, then SendMailmod checks the address, obtains the
 * password, builds the message and sends it behind a waiting window that can cancel. The file list
 * lives in lvAttachRows, which addAttachment and the Delete key change by replacing all its rows.
 * Only its last row is mailed, so the order of the rows decides what goes out. No outcome closes
 * the window, so the entries remain for another try.
 */
#include "maintenance/frmBackupEmail.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "app/WaitWindow.h"
#include "platform/Msg.h"
#include "platform/Smtp.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmBackupEmail::frmBackupEmail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBackupEmail"));
    setWindowTitle(QStringLiteral("E-Mail Details"));
    lblClose = named(new QLabel(QStringLiteral("E-mail Details"), this), "lblClose");
    lblClose->setToolTip(QStringLiteral("Close"));
    // A QLabel has no clicked signal, so this label and the X mark close the window through
    // eventFilter.
    lblClose->installEventFilter(this);
    auto* closeMark = new QLabel(QStringLiteral("X"), this);
    closeMark->setObjectName(QStringLiteral("lblCloseX"));
    closeMark->installEventFilter(this);
    txtToEmail = named(new QLineEdit(this), "txtToEmail");
    txtCcEmail = named(new QLineEdit(this), "txtCcEmail");
    txtSubject = named(new QLineEdit(this), "txtSubject");
    txtBody = named(new QPlainTextEdit(this), "txtBody");
    txtBody->setFont(QFont(QStringLiteral("Verdana")));

    fraFont = named(new QFrame(this), "fraFont");
    cboFont = named(new QComboBox(fraFont), "cboFont");
    cboFont->setEditable(true);
    cboFont->addItems(QFontDatabase::families());
    // The box is editable, so this text is shown even when the font is not installed. The signals
    // are connected further down, so filling the two boxes does not touch txtBody.
    cboFont->setCurrentText(QStringLiteral("Verdana"));
    cboSize = named(new QComboBox(fraFont), "cboSize");
    cboSize->setEditable(true);
    for (int s = 8; s <= 40; ++s)
        cboSize->addItem(QString::number(s));
    cboSize->setCurrentIndex(0);
    cmdFontBold = named(new QPushButton(QStringLiteral("B"), fraFont), "cmdFontBold");
    cmdFontItalic = named(new QPushButton(QStringLiteral("I"), fraFont), "cmdFontItalic");
    cmdFontColour = named(new QPushButton(QStringLiteral("A"), fraFont), "cmdFontColour");
    for (QPushButton* b : {cmdFontBold, cmdFontItalic, cmdFontColour})
        b->setFixedWidth(28);
    auto* fl = new QHBoxLayout(fraFont);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(cboFont, 1);
    fl->addWidget(cboSize);
    fl->addWidget(cmdFontBold);
    fl->addWidget(cmdFontItalic);
    fl->addWidget(cmdFontColour);
    // The font changes the display only; it is not sent.
    connect(cboFont, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        QFont f = txtBody->font();
        f.setFamily(family);
        txtBody->setFont(f);
    });
    connect(cboSize, &QComboBox::currentTextChanged, this, [this](const QString& size) {
        bool ok = false;
        // The box is editable, so this runs on each keystroke: typing 12 applies size 1, then 12.
        const int s = size.toInt(&ok);
        // An empty or non-numeric text fails toInt, and a point size has to be above zero; the
        // upper limit stops a slip such as 1200 from being applied.
        if (!ok || s < 1 || s > 400)
            return;  // not a size: the display stays
        QFont f = txtBody->font();
        f.setPointSize(s);
        txtBody->setFont(f);
    });

    lvAttach = named(new QTreeView(this), "lvAttach");
    // The tree is the model's parent, so the model is deleted along with it.
    lvAttachRows = new TypedListModel({{"Path", 4000, Qt::AlignLeft}}, lvAttach);
    setUpTypedList(lvAttach, lvAttachRows);
    lvAttach->header()->setStretchLastSection(true);  // the one column takes the list's width
    // The filter sees the tree's key presses before the tree does, which is how Delete removes a
    // file.
    lvAttach->installEventFilter(this);
    cmdAdd = named(new QPushButton(QStringLiteral("Add"), this), "cmdAdd");
    cmdRemove = named(new QPushButton(QStringLiteral("&Remove"), this), "cmdRemove");
    cmdSend = named(new QPushButton(QStringLiteral("&Send"), this), "cmdSend");
    ProgressBar2 = named(new QProgressBar(this), "ProgressBar2");
    // The values set during a send are fixed marks for the steps reached, not a measure of the
    // bytes sent.
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setVisible(false);

    auto* head = new QHBoxLayout;
    head->addWidget(lblClose, 1);
    head->addWidget(closeMark);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("To "), this), 0, 0);
    grid->addWidget(txtToEmail, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cc"), this), 1, 0);
    grid->addWidget(txtCcEmail, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Subject"), this), 2, 0);
    grid->addWidget(txtSubject, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Email Body"), this), 3, 0, Qt::AlignTop);
    auto* bodyCol = new QVBoxLayout;
    bodyCol->addWidget(fraFont);
    bodyCol->addWidget(txtBody, 1);
    grid->addLayout(bodyCol, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Attachment"), this), 4, 0, Qt::AlignTop);
    grid->addWidget(lvAttach, 4, 1);
    grid->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar2, 1);
    buttons->addStretch(0);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addWidget(cmdSend);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addLayout(grid, 1);
    lay->addLayout(buttons);
    resize(620, 470);

    connect(txtToEmail, &QLineEdit::returnPressed, this, [this] { txtCcEmail->setFocus(); });
    connect(txtCcEmail, &QLineEdit::returnPressed, this, [this] { txtSubject->setFocus(); });
    connect(txtSubject, &QLineEdit::returnPressed, this, [this] { txtBody->setFocus(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("All files (*)"));
        // The dialog gives an empty path when it is cancelled, and the list then stays as it was.
        if (!file.isEmpty())
            addAttachment(file);
    });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });

    // The mail is addressed to the company's own sender address until the user types another.
    txtToEmail->setText(login().MailSenderAddress);
}

// Takes the present rows, appends one and sets the whole list again. The new row becomes the file
// that is sent, in place of the one before it, which stays in the list. A path already listed is
// added a second time.
void frmBackupEmail::addAttachment(const QString& path) {
    QVector<TypedRow> rows = lvAttachRows->rows();
    rows << TypedRow{{path}};
    lvAttachRows->setRows(std::move(rows));
}

// Only empty texts are refused here, each with the cursor put into the field concerned; the form
// of the address is left to SendMailmod.
bool frmBackupEmail::cmdSend_Click() {
    if (txtToEmail->text().isEmpty()) {
        Msg::info(QStringLiteral("Enter Email ID"));
        txtToEmail->setFocus();
        return false;
    }
    if (txtSubject->text().isEmpty()) {
        Msg::info(QStringLiteral("Enter Subject"));
        txtSubject->setFocus();
        return false;
    }
    return SendMailmod();
}

bool frmBackupEmail::SendMailmod() {
    ProgressBar2->setVisible(true);
    // A successful send leaves the bar at 100, so the next one starts again from 0.
    if (ProgressBar2->value() == 100)
        ProgressBar2->setValue(0);
    const QString to = txtToEmail->text();
    // This asks only for an "@" somewhere in the text, so "a@b" passes; an address the mail server
    // refuses shows up as a failed send.
    if (!to.contains(QLatin1Char('@'))) {
        Msg::critical(QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like "
                                     "yourname@gmail.com."));
        return false;
    }
    ProgressBar2->setValue(20);
    const QString sender = login().MailSenderAddress;
    const auto password = mailPasswordForSending(login().CompanyID, sender);
    // Without a password the send ends here, with no box from this method and before any message
    // is built.
    if (!password)
        return false;
    SmtpServer server = mailServerSettings();
    // The login name and the From address are the same sender, read once above so that they cannot
    // differ within one send.
    server.user = sender;
    server.password = *password;
    ProgressBar2->setValue(50);
    MailMessage mail;
    mail.toName = QStringLiteral("BACKUP");
    mail.toAddress = to;
    mail.fromName = QStringLiteral("Halvane");
    mail.fromAddress = sender;
    mail.subject = txtSubject->text();
    mail.body = txtBody->toPlainText();
    ProgressBar2->setValue(60);
    if (lvAttachRows->rowCount() > 0) {
        ProgressBar2->setValue(75);
        // With two rows the index is 1, the file added last. The test for rows above keeps the
        // index from becoming -1 on an empty list.
        mail.attachments << lvAttachRows->cellText(lvAttachRows->rowCount() - 1, 0);
    } else {
        ProgressBar2->setValue(80);
    }
    try {
        // The lambda uses server and mail by reference and hands the cancel flag on to SendMail. A
        // cancel comes back as an SmtpError with cancelled() set, which is told apart below.
        RunWhileWaiting(this, QStringLiteral("Sending the e-mail to %1 …").arg(to),
                        [&](const std::atomic<bool>& cancel) { SendMail(server, mail, &cancel); });
    } catch (const std::exception& e) {
        // The user's own cancel gets an information box; every other standard exception gets the
        // general error text, without its details.
        if (auto* s = dynamic_cast<const SmtpError*>(&e); s && s->cancelled()) {
            Msg::box(MailCancelledText(), MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
        Msg::box(QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                                "And please also check for right gmail address & password."),
                 MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        return false;
    }
    ProgressBar2->setValue(90);
    ProgressBar2->setValue(100);
    Msg::box(QStringLiteral("Email(s) sent sucessfully."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Sucess"));
    // The bar is hidden only after the box is answered, so it shows 100 while the message is up.
    ProgressBar2->setVisible(false);
    return true;
}

bool frmBackupEmail::eventFilter(QObject* o, QEvent* e) {
    // The filter is installed on just two labels, both meant for closing, so the type test is
    // enough to recognise them.
    if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(o)) {
        close();
        return true;
    }
    if (o == lvAttach && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // The current row goes; nothing when there is none.
        const int row = currentTypedRow(lvAttach);
        if (row >= 0) {
            QVector<TypedRow> rows = lvAttachRows->rows();
            // Removing the last row changes what is sent: with a, b and c listed, deleting c makes
            // b the attachment.
            rows.removeAt(row);
            lvAttachRows->setRows(std::move(rows));
        }
        // Delete is consumed even when no row is current, so the tree does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace hv
