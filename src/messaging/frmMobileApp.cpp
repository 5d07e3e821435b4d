/*
 * Links the company to the mobile service, chooses what the app shows and when it synchronises,
 * and starts a synchronisation. The work itself is done by MobileLink; the window passes it the
 * typed values and shows its answers or refusals. GetOptions turns the stored link state into the
 * state of the controls, and it runs when the window opens and again after a link is made.
 * GetDataSynch hands over the ticked choices first and then starts the outside program.
 */
#include "messaging/frmMobileApp.h"
#include "platform/Clock.h"

#include "app/CompanyOpeners.h"
#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "messaging/MobileLink.h"
#include "messaging/WebService.h"
#include "platform/Msg.h"
#include "platform/Process.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

// Creates the controls with their names, lays them out in four numbered boxes, connects them and
// calls GetOptions last, since that call writes into nearly all of them. The object names matter
// beyond styling: cmdSendRequest_Click finds a box by its name.
frmMobileApp::frmMobileApp(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("MOBILE APP"));
    lblClose1 = named(new QLabel(QStringLiteral("Steps to Get your Data on Mobile App & Cloud"), this), "lblClose1");
    setHeaderFont(lblClose1);
    auto* closeX = named(new QLabel(QStringLiteral("X"), this), "lblCloseX");
    txtOrganizationID = named(new QLineEdit(this), "txtOrganizationID");
    // The organization ID is masked like the password; the label beside it switches the mask
    // through toggleMask.
    txtOrganizationID->setEchoMode(QLineEdit::Password);
    lblSee1 = named(new QLabel(QStringLiteral("Show"), this), "lblSee1");
    txtPassword = named(new QLineEdit(this), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    lblSee = named(new QLabel(QStringLiteral("Show"), this), "lblSee");
    cmdSendRequest = named(new QPushButton(QStringLiteral("Send Activation Request"), this), "cmdSendRequest");
    lblRecheckStatus = named(new QLabel(QStringLiteral("Deactivate"), this), "lblRecheckStatus");
    chkLedger = named(new QCheckBox(QStringLiteral("Ledgers"), this), "chkLedger");
    chkStock = named(new QCheckBox(QStringLiteral("Stock"), this), "chkStock");
    chkReminder = named(new QCheckBox(QStringLiteral("Reminders"), this), "chkReminder");
    chkUserActivity = named(new QCheckBox(QStringLiteral("User Activity"), this), "chkUserActivity");
    chkCompanyOpen = named(new QCheckBox(QStringLiteral("Company Open"), this), "chkCompanyOpen");
    chkCompanyClose = named(new QCheckBox(QStringLiteral("Company Close"), this), "chkCompanyClose");
    // Starting values for the time before the stored choices are known. GetOptions replaces these
    // four, so they remain when it fails.
    for (QCheckBox* c : {chkLedger, chkStock, chkReminder, chkUserActivity})
        c->setChecked(true);
    lblStatus = named(new QLabel(MobileLink::statusText({}), this), "lblStatus");
    cmdSynchronize = named(new QPushButton(QStringLiteral("Synchronize Data on Mobile App"), this), "cmdSynchronize");
    // These labels act as buttons. QLabel has no clicked signal, so eventFilter catches the mouse
    // release, and the hand cursor shows that they can be clicked.
    for (QLabel* l : {lblClose1, closeX, lblSee1, lblSee}) {
        l->installEventFilter(this);
        l->setCursor(Qt::PointingHandCursor);
    }

    auto* step1 = new QGroupBox(QStringLiteral("1"), this);
    auto* g1 = new QGridLayout(step1);
    g1->addWidget(new QLabel(QStringLiteral("Organization ID"), step1), 0, 0);
    g1->addWidget(txtOrganizationID, 0, 1);
    g1->addWidget(lblSee1, 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("Enter App Login Password"), step1), 1, 0);
    g1->addWidget(txtPassword, 1, 1);
    g1->addWidget(lblSee, 1, 2);
    g1->addWidget(cmdSendRequest, 2, 1);
    g1->addWidget(lblRecheckStatus, 2, 2);
    g1->addWidget(new QLabel(QStringLiteral("Send App Link to mobile"), step1), 3, 0, 1, 3);

    auto* step2 = new QGroupBox(QStringLiteral("2  Choose Whats You want to see on App"), this);
    auto* g2 = new QGridLayout(step2);
    g2->addWidget(chkLedger, 0, 0);
    g2->addWidget(chkStock, 0, 1);
    g2->addWidget(chkReminder, 1, 0);
    g2->addWidget(chkUserActivity, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("Mobile App See (Ledger,Stock,Outstanding)"), step2), 2, 0, 1, 2);

    auto* step3 = new QGroupBox(QStringLiteral("3  Synchronize Automatically on"), this);
    auto* g3 = new QHBoxLayout(step3);
    g3->addWidget(chkCompanyOpen);
    g3->addWidget(chkCompanyClose);
    g3->addStretch();

    auto* step4 = new QGroupBox(QStringLiteral("4"), this);
    auto* g4 = new QVBoxLayout(step4);
    g4->addWidget(lblStatus);
    g4->addWidget(cmdSynchronize);

    auto* top = new QHBoxLayout;
    top->addWidget(lblClose1, 1);
    top->addWidget(closeX);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(step1);
    v->addWidget(step2);
    v->addWidget(step3);
    v->addWidget(step4);
    lblPlainHttp = named(new QLabel(WebService::plainHttpWarning(), this), "lblPlainHttp");
    lblPlainHttp->setWordWrap(true);
    lblPlainHttp->setStyleSheet(QStringLiteral("color: rgb(192,0,0); font-weight: bold;"));
    // The label is created in either case, so lblPlainHttp is a valid pointer even while plain
    // HTTP is not allowed and the warning is hidden.
    lblPlainHttp->setVisible(WebService::plainHttpAllowed());
    v->addWidget(lblPlainHttp);
    v->addStretch();
    resize(520, 520);

    connect(cmdSendRequest, &QPushButton::clicked, this, &frmMobileApp::cmdSendRequest_Click);
    connect(cmdSynchronize, &QPushButton::clicked, this, &frmMobileApp::GetDataSynch);
    WindowKeys::install(this, [this] { close(); });
    GetOptions();
}

// Reads the state once and sets the controls from it. If a call throws, the error is shown and the
// controls not yet reached keep what they had.
void frmMobileApp::GetOptions() {
    try {
        const MobileLinkState s = MobileLink::GetOptions();
        txtOrganizationID->setText(s.orgId);
        if (s.linked()) {
            const QString kept = MobileLink::keptPassword();
            // An empty kept password must not wipe what the user has typed, so the box is changed
            // just when there is something to put in.
            if (!kept.isEmpty())
                txtPassword->setText(kept);
        }
        lblStatus->setText(MobileLink::statusText(s.lastSync));
        // One flag drives three controls. While the company is linked, the id is locked,
        // lblRecheckStatus shows and the request button is off; while it is not, all three are the
        // other way round.
        txtOrganizationID->setReadOnly(s.linked());
        lblRecheckStatus->setVisible(s.linked());
        cmdSendRequest->setEnabled(!s.linked());
        chkLedger->setChecked(s.ledger);
        chkStock->setChecked(s.stock);
        chkReminder->setChecked(s.reminder);
        chkUserActivity->setChecked(s.userActivity);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Sends the typed id and password to MobileLink::link. A refusal names the place to correct, while
// other errors are shown and followed by a look at whether the link was stored after all.
void frmMobileApp::cmdSendRequest_Click() {
    try {
        const QString done = MobileLink::link(txtOrganizationID->text(), txtPassword->text());
        Msg::info(done);
        // Reads the stored state again, so that the id is locked and the request button goes off
        // right after the link is made.
        GetOptions();
    } catch (const LinkRefused& e) {
        Msg::info(e.text());
        // The refusal's focus is either the word "company", which opens the company details, or
        // the object name of a line edit in this window. Renaming txtOrganizationID or txtPassword
        // would therefore break the jump without a compile error. The test for an empty name is
        // needed because findChild with a null name matches any line edit, and the caret would
        // land in an arbitrary box.
        if (e.focus() == QLatin1String("company"))
            ShowCompanyDetails();
        else if (auto* box = findChild<QLineEdit*>(e.focus()); box && !e.focus().isEmpty())
            box->setFocus();
    } catch (const std::exception& e) {
        Msg::error(e);
        // A link stored before a later failure (the settings upload) shows at once; otherwise the
        // typed boxes stay as they are.
        try {
            // A second failure here is swallowed, since the first one has already been shown to
            // the user.
            if (MobileLink::GetOptions().linked())
                GetOptions();
        } catch (const std::exception&) {
        }
    }
}

// Collects the six tick boxes and passes them on with the id and today's date. The outside program
// is started after MobileLink has accepted the request; a refusal or an error jumps past both the
// message and the start.
void frmMobileApp::GetDataSynch() {
    try {
        SyncChoices c;
        c.ledger = chkLedger->isChecked();
        c.stock = chkStock->isChecked();
        c.reminder = chkReminder->isChecked();
        c.userActivity = chkUserActivity->isChecked();
        c.companyOpen = chkCompanyOpen->isChecked();
        c.companyClose = chkCompanyClose->isChecked();
        MobileLink::GetDataSynch(txtOrganizationID->text(), c, clockToday());
        Msg::info(MobileLink::syncStartedText());
        // Comes after the message, so an exception from the start is reported when the user has
        // already been told that the synchronisation has begun.
        StartOutsideProgram(QString::fromUtf8(MobileLink::syncTool()));
    } catch (const LinkRefused& e) {
        Msg::info(e.text());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The echo mode of the box is itself the state, so no separate flag can drift from it. The label
// names what the next click will do.
void frmMobileApp::toggleMask(QLineEdit* box, QLabel* label) {
    if (box->echoMode() == QLineEdit::Password) {
        box->setEchoMode(QLineEdit::Normal);
        label->setText(QStringLiteral("Hide"));
    } else {
        box->setEchoMode(QLineEdit::Password);
        label->setText(QStringLiteral("See"));
    }
}

bool frmMobileApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // The two mask labels are tested before the general QLabel branch below. They are labels
        // too, and in the other order a click on them would close the window.
        if (watched == lblSee1) {
            toggleMask(txtOrganizationID, lblSee1);
            return true;
        }
        if (watched == lblSee) {
            toggleMask(txtPassword, lblSee);
            return true;
        }
        // Of the labels the constructor watches, the heading and the X are left here, and both
        // close the window.
        if (qobject_cast<QLabel*>(watched)) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
