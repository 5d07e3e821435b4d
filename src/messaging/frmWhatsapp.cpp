/*
 * Prepares a WhatsApp message and hands it to an outside program as a web link; nothing is sent
 * from here directly. fillReminder can put a number and a balance reminder in the two boxes, and
 * cmdSend_Click reads whatever the boxes hold by then, so the user's edits count. whatsAppLink
 * encodes both into an address, which goes to the opener kept in waOpener. That opener is shared
 * by all windows of this class and can be replaced through setUrlOpener.
 */
#include "messaging/frmWhatsapp.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/WindowKeys.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace hv {

// Starts with a space because it is joined directly to the end of the user's text.
const char* const kWhatsAppTrailer =
    " Whatsapp message sent from Our ERP Software ERP Software With Billing, Financial Accounting, Stock "
    "Management, Point of Sale(POS), Barcode Printing, Free Mail, Free SMS, Free Whatsapp | Free Demo Version "
    "Available ";

// Refers to the number and message "shown here", so the window has to stay open when this is
// displayed.
const char* const kWhatsAppNoBrowserText =
    "WhatsApp could not be opened: this computer has no program set to open web links. Set a "
    "default web browser for the desktop and press Send again, or send the number and the "
    "message shown here from WhatsApp on your phone.";

namespace {

// Returns a reference to the one stored opener, so setUrlOpener can assign through it. It is
// created on first use and starts as the desktop's opener.
frmWhatsapp::UrlOpener& waOpener() {
    static frmWhatsapp::UrlOpener opener = openAddressWithDesktop;
    return opener;
}

}  // namespace

// The trailer is added here and not in the message box, so the user does not see it before
// sending.
QUrl whatsAppLink(const QString& mobile, const QString& text) {
    // Encodes each value separately, leaving the "&" and "=" between the fields as separators. A
    // text of "A&B 5%" becomes "A%26B%205%25"; unencoded, its "&" would end the text field early.
    // A "+" in the number becomes "%2B".
    auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QUrl url(QStringLiteral("https://api.whatsapp.com/send"));
    // StrictMode takes the query as already encoded and does not try to repair percent signs.
    url.setQuery(QStringLiteral("phone=") + enc(mobile) + QStringLiteral("&text=") +
                     enc(text + QString::fromUtf8(kWhatsAppTrailer)),
                 QUrl::StrictMode);
    return url;
}

// Works only from its arguments; the company name comes from the caller, so the wording does not
// depend on a login or a window.
QString whatsAppReminder(const QString& partyName, Amount balance, const QString& companyName) {
    return QStringLiteral("Dear ") + partyName + QStringLiteral(" Your Balance is ") + balance.format00() +
           QStringLiteral(". Kindly Pay on time. Ignore this message if already paid.  From: ") + companyName;
}

frmWhatsapp::frmWhatsapp(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Send Whatsapp "));
    lblTitle = named(new QLabel(QStringLiteral("Send Whatsapp "), this), "lblTitle");
    lblClose = named(new QLabel(QStringLiteral("X"), this), "lblClose");
    lblClose->installEventFilter(this);
    txtMobile = named(new QLineEdit(this), "txtMobile");
    txtMessage = named(new QPlainTextEdit(this), "txtMessage");
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character in the message.
    txtMessage->setTabChangesFocus(true);
    cmdSend = named(new QPushButton(QStringLiteral("&Send"), this), "cmdSend");

    auto* top = new QHBoxLayout;
    top->addWidget(lblTitle, 1);
    top->addWidget(lblClose);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(new QLabel(QStringLiteral("Send Whatsapp To"), this));
    v->addWidget(txtMobile);
    v->addWidget(new QLabel(QStringLiteral("Message"), this));
    v->addWidget(txtMessage, 1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdSend);
    v->addLayout(b);
    resize(420, 320);

    connect(cmdSend, &QPushButton::clicked, this, &frmWhatsapp::cmdSend_Click);
    WindowKeys::install(this, [this] { close(); });
}

// Overwrites both boxes. The country code is put straight before the number with no separator, so
// the number should come without its own code.
void frmWhatsapp::fillReminder(const QString& mobile, const QString& partyName, Amount balance) {
    const LoginState& s = login();
    txtMobile->setText(s.WhatsAppCountryCode + mobile);
    txtMessage->setPlainText(whatsAppReminder(partyName, balance, s.CurrentCompanyName));
}

// Failure comes in two forms: an exception shows its own error and returns, so the no-browser text
// does not follow it, while a false result shows that text. The window stays open in each case,
// also after success.
void frmWhatsapp::cmdSend_Click() {
    bool opened = false;
    try {
        opened = waOpener()(whatsAppLink(txtMobile->text(), txtMessage->toPlainText()));
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    if (!opened)
        Msg::exclamation(QString::fromLatin1(kWhatsAppNoBrowserText));
}

// Affects every window of this class from the next Send on. An empty opener brings back the
// desktop's one, so cmdSend_Click always has something to call.
void frmWhatsapp::setUrlOpener(UrlOpener opener) {
    waOpener() = opener ? std::move(opener) : UrlOpener(openAddressWithDesktop);
}

// Lets the "X" label act as a close button, since a QLabel has no clicked signal. The release is
// consumed here; other events go on to the base class.
bool frmWhatsapp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
