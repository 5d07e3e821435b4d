/*
 * Builds the panel where the user enters the pieces of an SMS provider's request, and the help
 * frame that explains how to split it. The constructor creates the widgets, has buildHelp make the
 * frame, connects the buttons and loads the stored settings through GetSMSSetting. cmdOK1_Click
 * collects the boxes and hands them to storeGatewaySettings. Loading and saving both end in
 * showParts, so the three request boxes show a mark in place of the secret. Panel and help start
 * hidden; toggle opens and closes the panel, links do the same for the help.
 */
#include "messaging/SmsGatewayPanel.h"

#include "app/SmsGateway.h"
#include "platform/Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {

// A link: a flat button drawn as a link, reached with Tab and run with Enter, Space or a click.
QPushButton* smsApiLink(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // "border: none" also removes the usual sign of focus, so the second rule draws a dotted frame
    // for users who move with Tab. The palette colours follow the desktop theme.
    b->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; border: none; "
                                    "padding: 1px 2px; text-align: left; }"
                                    "QPushButton:focus { border: 1px dotted palette(text); }"));
    return b;
}

QLabel* smsApiText(const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    // Plain text keeps QLabel from guessing at rich text, so characters such as "<" appear as
    // typed.
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A box of sample text that can be read and copied but not changed.
QLabel* smsApiSample(const QString& text, QWidget* parent) {
    // Word wrap stays off, unlike in smsApiText, so a sample breaks only at its own "\n".
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMargin(4);
    QFont f = l->font();
    f.setFamily(QStringLiteral("Monospace"));
    // The hint lets Qt choose another typewriter font where no family called "Monospace" is
    // installed.
    f.setStyleHint(QFont::TypeWriter);
    l->setFont(f);
    return l;
}

// A name under the domain reserved for examples, so the sample points to no real provider.
const char* const kSmsApiSampleHost = "bulksms.example.com";

}  // namespace

// Takes two parents because the help frame is placed in helpParent and not inside this panel.
SmsGatewayPanel::SmsGatewayPanel(QWidget* parent, QWidget* helpParent) : QFrame(parent) {
    setObjectName(QStringLiteral("fraSMSAPI"));
    setFrameShape(QFrame::StyledPanel);

    auto* title = smsApiText(QStringLiteral("Integrate Your SMS API in This Software"), this, true);
    lblClose1 = smsApiLink(QStringLiteral("lblClose1"), QStringLiteral("X"), this);
    txtSMSAPI = new QLineEdit(this);
    txtSMSAPI->setObjectName(QStringLiteral("txtSMSAPI"));
    txtSMSAPI->setMinimumWidth(460);
    txtPart2 = new QLineEdit(this);
    txtPart2->setObjectName(QStringLiteral("txtPart2"));
    txtPart3 = new QLineEdit(this);
    txtPart3->setObjectName(QStringLiteral("txtPart3"));
    txtOwnerMobile = new QLineEdit(this);
    txtOwnerMobile->setObjectName(QStringLiteral("txtOwnerMobile"));
    chkSendOwner = new QCheckBox(QStringLiteral("Send User activity at Logoff"), this);
    chkSendOwner->setObjectName(QStringLiteral("chkSendOwner"));
    txtSchedulePart = new QLineEdit(this);
    txtSchedulePart->setObjectName(QStringLiteral("txtSchedulePart"));
    cmdOK1 = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK1->setObjectName(QStringLiteral("cmdOK1"));
    lblhelp = smsApiLink(QStringLiteral("lblhelp"), QStringLiteral("How to Configure SMS API"), this);

    auto* head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(lblClose1);
    auto* g = new QGridLayout;
    // The heading spans both columns; below it column 0 holds the captions and column 1 the boxes.
    g->addWidget(smsApiText(QStringLiteral("SMS API"), this, true), 0, 0, 1, 2);
    g->addWidget(smsApiText(QStringLiteral("Part 1"), this), 1, 0);
    g->addWidget(txtSMSAPI, 1, 1);
    g->addWidget(smsApiText(QStringLiteral("Part 2"), this), 2, 0);
    g->addWidget(txtPart2, 2, 1);
    g->addWidget(smsApiText(QStringLiteral("Part 3"), this), 3, 0);
    g->addWidget(txtPart3, 3, 1);
    g->addWidget(smsApiText(QStringLiteral("Send Auto SMS on this Mobile No."), this), 4, 0);
    g->addWidget(txtOwnerMobile, 4, 1);
    g->addWidget(chkSendOwner, 5, 1);
    g->addWidget(smsApiText(QStringLiteral("Schedule  Part"), this), 6, 0);
    g->addWidget(txtSchedulePart, 6, 1);
    // Where the password goes (the keyring), and how it is changed.
    lblSecretNote = smsApiText(QStringLiteral("The password or key of the request (pwd=, key=, token= ...) is kept in "
                                              "the desktop keyring and shows as %1: leave it so to keep it, or type "
                                              "the new one in its place.")
                                   .arg(QString::fromLatin1(kGatewaySecretMark)),
                               this);
    lblSecretNote->setObjectName(QStringLiteral("lblSecretNote"));
    g->addWidget(lblSecretNote, 7, 1);
    // Extra width goes to the boxes, while the captions keep their size.
    g->setColumnStretch(1, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(lblhelp);
    foot->addStretch(1);
    foot->addWidget(cmdOK1);
    // Passing this installs the layout on the panel; the head, grid and foot added to it then
    // belong to it.
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addLayout(g);
    v->addLayout(foot);

    // Has to run before the connections below, since it creates fraHelp and lblClose2, which they
    // use.
    buildHelp(helpParent);

    connect(cmdOK1, &QPushButton::clicked, this, &SmsGatewayPanel::cmdOK1_Click);
    // Closing only hides the panel: text typed but not confirmed with OK stays in the boxes and is
    // there when it opens again.
    connect(lblClose1, &QPushButton::clicked, this, [this] { hide(); });
    connect(lblhelp, &QPushButton::clicked, this, [this] { fraHelp->show(); });
    connect(lblClose2, &QPushButton::clicked, this, [this] { fraHelp->hide(); });

    // An explicit hide keeps the panel closed when its window is shown, and sets the state that
    // toggle tests with isHidden().
    hide();
    // A failed load shows a message from within the constructor; the panel is still built, with
    // its boxes empty.
    GetSMSSetting();
}

// The frame is owned by helpParent, so hiding the panel leaves an open help frame on the screen.
void SmsGatewayPanel::buildHelp(QWidget* helpParent) {
    fraHelp = new QFrame(helpParent);
    fraHelp->setObjectName(QStringLiteral("fraHelp"));
    fraHelp->setFrameShape(QFrame::StyledPanel);
    const QString host = QString::fromLatin1(kSmsApiSampleHost);

    auto* title = smsApiText(QStringLiteral("Help :  How to Configure SMS API"), fraHelp, true);
    lblClose2 = smsApiLink(QStringLiteral("lblClose2"), QStringLiteral("X"), fraHelp);
    auto* head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(lblClose2);

    auto* v = new QVBoxLayout(fraHelp);
    v->addLayout(head);
    v->addWidget(smsApiText(
        QStringLiteral("SMS API is the Http Command that you will get from your Bulk SMS Service Provider. Using SMS API "
                       "you can send SMS to your Visitors. You need SMS Pack and Working Internet Connection in order to "
                       "Send SMS Successfully."),
        fraHelp));
    v->addWidget(smsApiText(QStringLiteral("How to Decide Part 1, Part 2  & Part 3"), fraHelp, true));
    v->addWidget(smsApiText(QStringLiteral("Suppose you are got the following API From your Bulk SMS Provider"), fraHelp));
    // The line breaks only fit the sample into the frame and are not part of the request; one even
    // falls inside the word "This".
    v->addWidget(smsApiSample(QStringLiteral("http://") + host + QStringLiteral("/api/pushsms.php?\n") +
                                  QStringLiteral("usr=USERNAME&pwd=kite5790 \n") +
                                  QStringLiteral("&sndr=MYHOTEL&Mobile=98765xxxx,89745xxxx&message=T\n") +
                                  QStringLiteral("his is sample text sms to show you how api works&type=4"),
                              fraHelp));
    v->addWidget(smsApiText(QStringLiteral("Example of Part 1"), fraHelp, true));
    // Compared with the sample above, sndr and type have moved in front of the mobile number. type
    // stood after the message there, but only Part 1 can hold fixed parameters, as nothing follows
    // the text.
    v->addWidget(smsApiSample(QStringLiteral("http://") + host + QStringLiteral("/api/pushsms.php?\n") +
                                  QStringLiteral("usr=USERNAME&pwd=kite5790 &sndr=MYHOTEL&type=4"),
                              fraHelp));
    auto* parts = new QHBoxLayout;
    parts->addWidget(smsApiText(QStringLiteral("Part 2"), fraHelp));
    // With these two pieces a request is put together as Part 1, "&mobile=", the number,
    // "&message=" and the text.
    parts->addWidget(smsApiSample(QStringLiteral("&mobile="), fraHelp));
    parts->addSpacing(20);
    parts->addWidget(smsApiText(QStringLiteral("Part 3"), fraHelp));
    parts->addWidget(smsApiSample(QStringLiteral("&message="), fraHelp));
    parts->addStretch(1);
    v->addLayout(parts);
    v->addWidget(smsApiText(
        QStringLiteral("Part 1 is the request up to the mobile number: the address, the path and every fixed parameter "
                       "(user, password, sender, type)."),
        fraHelp));
    v->addWidget(smsApiText(QStringLiteral("Part 2 is the name of the mobile parameter with \"=\", such as &mobile="),
                            fraHelp));
    v->addWidget(smsApiText(QStringLiteral("Part 3 is the name of the message parameter with \"=\", such as &message=. "
                                           "The SMS goes out as Part 1, Part 2, the mobile number, Part 3 and the text."),
                            fraHelp));
    fraHelp->hide();
}

// Used after loading and after saving, so both show the same form. The three texts are marked in
// one call, and the list is read in the order they were passed: 0 is Part 1, 1 is Part 2 and 2 is
// Part 3.
void SmsGatewayPanel::showParts(const GatewaySettings& s) {
    // The secret shows as its mark, also where an older row still holds it in clear.
    const QStringList parts = markedGatewayTexts({s.part1, s.part2, s.part3});
    txtSMSAPI->setText(parts[0]);
    txtPart2->setText(parts[1]);
    txtPart3->setText(parts[2]);
}

void SmsGatewayPanel::GetSMSSetting() {
    try {
        // Loading comes before the first box is touched, so when it throws, the boxes keep what
        // they held.
        const GatewaySettings s = loadGatewaySettings();
        showParts(s);
        txtOwnerMobile->setText(s.ownerMobile);
        chkSendOwner->setChecked(s.sendOwner);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The boxes are read as they stand, so a secret the user left alone reaches storeGatewaySettings
// as its mark and a new one as typed.
void SmsGatewayPanel::cmdOK1_Click() {
    GatewaySettings s;
    s.part1 = txtSMSAPI->text();
    s.part2 = txtPart2->text();
    s.part3 = txtPart3->text();
    s.ownerMobile = txtOwnerMobile->text();
    s.sendOwner = chkSendOwner->isChecked();
    GatewaySecretKeeping keeping = GatewaySecretKeeping::NoSecret;
    try {
        keeping = storeGatewaySettings(s);
    } catch (const std::exception& e) {
        Msg::error(e);
        // Leaves the typed text in the boxes for another try and skips the success message.
        return;
    }
    // A secret just typed in clear is replaced by its mark on the screen once it has been stored.
    showParts(s);  // as the row holds them now
    Msg::info(QStringLiteral("SMS API Sucessfully Integrated"), QStringLiteral(""));
    // NotKept is not a failed save: the settings were stored and the first message stands, while
    // this second one tells the user that the secret was not kept.
    if (keeping == GatewaySecretKeeping::NotKept)
        Msg::info(gatewaySecretNotKeptText());
}

void SmsGatewayPanel::toggle() {
    // isHidden() looks at the panel's own state, whereas isVisible() is also false while the
    // parent window is not shown. The test therefore works before the window appears.
    setVisible(isHidden());
    // The state is read again after the switch, so the focus moves to Part 1 only on opening.
    if (!isHidden())
        txtSMSAPI->setFocus();
}

}  // namespace hv
