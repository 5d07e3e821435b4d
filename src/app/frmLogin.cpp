/*
 * Asks for a user name and password for the company database already open, and announces the
 * result through AppEvents. Success sends loggedIn and Cancel or Esc sends showCompanySelection,
 * so this window does not need to know who reacts. Another part of the program can add a panel
 * below the buttons through a maker function shared by all login windows.
 */
#include "app/frmLogin.h"

#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
// The maker lives in a function-local static, created at the first call, so it can be set at any
// time without depending on the start-up order of globals. It is empty until setPanelMaker is
// called.
frmLogin::PanelMaker& loginPanelMaker() {
    static frmLogin::PanelMaker maker;
    return maker;
}
}  // namespace

frmLogin::frmLogin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));

    lblCompanyName = new QLabel(this);
    lblCompanyName->setObjectName(QStringLiteral("lblCompanyName"));
    QFont f = lblCompanyName->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lblCompanyName->setFont(f);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdLogin = new QPushButton(QStringLiteral("&Login"), this);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    cmdLogin->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    connect(txtUserName, &QLineEdit::returnPressed, txtPassword, [this] { txtPassword->setFocus(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdLogin_Click(); });
    connect(cmdLogin, &QPushButton::clicked, this, [this] { cmdLogin_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cancel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User Name"), txtUserName);
    form->addRow(QStringLiteral("Password"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdLogin);
    buttons->addWidget(cmdCancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblCompanyName);
    lay->addLayout(form);
    lay->addLayout(buttons);
    // Read once, while the window is built: a maker set later does not change a login window that
    // already exists. An empty one must be skipped, as calling it would throw.
    if (loginPanelMaker())
        loginPanelMaker()(this, lay, txtUserName);
    resize(380, 170);

    Refresh();
    txtUserName->setFocus();
}

void frmLogin::setPanelMaker(PanelMaker maker) {
    loginPanelMaker() = std::move(maker);
}

// The name starts empty, so with no company open or a failed query the label is cleared and does
// not keep the name of an earlier company.
void frmLogin::Refresh() {
    QString name;
    if (Db::isOpen(QString::fromUtf8(CompanyDb))) {
        try {
            name = scalar(CompanyDb, QStringLiteral("SELECT CompanyName FROM Company LIMIT 1")).toString();
        } catch (const DbError&) {
        }
    }
    lblCompanyName->setText(name);
}

// The constructor leaves the focus in the user name; with the name known, only the password
// remains to be typed.
void frmLogin::presetUser(const QString& userName) {
    txtUserName->setText(userName);
    txtPassword->setFocus();
}

// A wrong login clears the password and keeps the user name for another try. An exception leaves
// both boxes as they were.
bool frmLogin::cmdLogin_Click() {
    if (!Db::isOpen(QString::fromUtf8(CompanyDb))) {
        Msg::info(QStringLiteral("Open a company first."), QStringLiteral("Login Info"));
        return false;
    }
    bool ok = false;
    try {
        ok = Login(txtUserName->text(), txtPassword->text());
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    if (!ok) {
        txtPassword->clear();
        txtPassword->setFocus();
        return false;
    }
    // Wiped before the signal goes out, so the password is no longer in the box while the rest of
    // the program reacts.
    txtPassword->clear();
    // HOOK help videos: refresh the help-video list here once the web-service videos exist.
    // The main window sets its caption and menus and applies the menu rights on loggedIn.
    Q_EMIT AppEvents::instance().loggedIn();
    // HOOK home panel: show the home panel here once it exists (after the menu rights).
    close();
    return true;
}

// Shared by the Cancel button and Esc. Closing the window in another way does not bring back the
// company selection.
void frmLogin::cancel() {
    close();
    Q_EMIT AppEvents::instance().showCompanySelection();
}

void frmLogin::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace hv
