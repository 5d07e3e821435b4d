// The address book's SMS frame: one message to the mobile numbers of the ticked rows, typed or
// taken from an 'Account Master' template, sent in one gateway request.
#include "app/CompanyOptions.h"
#include "app/WindowKeys.h"
#include "app/Helpers.h"
#include "app/TypedListModel.h"
#include "app/SmsGateway.h"
#include "contacts/AddressBookSms.h"
#include "contacts/frmAddressBook.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Http.h"
#include "platform/Msg.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The underline and hand cursor only make the label look like a link; whenClicked is what runs
// onClick. The parent widget owns the label, so callers must not delete it.
QLabel* absLink(QWidget* parent, const QString& text, const char* name, std::function<void()> onClick) {
    auto* l = named(new QLabel(text, parent), name);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    whenClicked(l, std::move(onClick));
    return l;
}

// A function-local static is built on the first call, so the opener can be set before any address
// book exists, and all of them share it. It stays empty until setTemplateWindowOpener fills it.
std::function<void()>& absTemplateOpener() {
    static std::function<void()> opener;
    return opener;
}

// Handed to smsRecipients when the frame opens; toggleSms reports how many numbers were left out.
constexpr int kAbsRecipientLimit = 12500;

}  // namespace

// Reaches frames that are already built too, because the lblDefine link looks the opener up at
// each click and keeps no copy.
void frmAddressBook::setTemplateWindowOpener(std::function<void()> opener) {
    absTemplateOpener() = std::move(opener);
}

// Frame1 and cmdSMS must exist before this runs: the first becomes the frame's parent, the second
// is connected to toggleSms below. The widgets made here belong to fraSMS through Qt's parent
// chain.
void frmAddressBook::buildSmsFrame() {
    fraSMS = named(new QFrame(Frame1), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    // Without this a child widget lets its parent's background show through, and the palette
    // colour set below would not be painted.
    fraSMS->setAutoFillBackground(true);
    QPalette p = fraSMS->palette();
    p.setColor(QPalette::Window, oleColor(16643553));
    fraSMS->setPalette(p);
    // An explicit hide keeps the frame closed when its parent is shown; Qt would otherwise show it
    // along with the other children.
    fraSMS->hide();

    lblSmsTitle = named(new QLabel(QStringLiteral("SEND SMS TO SELECTED PARTIES"), fraSMS), "lblSmsTitle");
    QFont bold = lblSmsTitle->font();
    bold.setBold(true);
    lblSmsTitle->setFont(bold);
    txtMessage = named(new QPlainTextEdit(fraSMS), "txtMessage");
    // Tab moves on to the next field; otherwise it would put a tab character into the message.
    txtMessage->setTabChangesFocus(true);
    txtMessage->setMinimumSize(360, 140);
    GridSMS = named(new QListWidget(fraSMS), "GridSMS");
    GridSMS->setMinimumWidth(260);
    lblSelect = absLink(fraSMS, QStringLiteral("Select SMS Template to Send"), "lblSelect", [this] { Lv1Load(); });
    lblDefine = absLink(fraSMS, QStringLiteral("Define a New SMS Template"), "lblDefine", [] {
        // Calling an empty std::function throws std::bad_function_call, so the link does nothing
        // until an opener is set.
        if (absTemplateOpener())
            absTemplateOpener()();
    });
    lblLength = named(new QLabel(fraSMS), "lblLength");
    lblSMS = named(new QLabel(fraSMS), "lblSMS");
    lblStatus = named(new QLabel(QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options"),
                                 fraSMS),
                      "lblStatus");
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdSendSMS = named(new QPushButton(QStringLiteral("Send SMS"), fraSMS), "cmdSendSMS");

    auto* g = new QGridLayout(fraSMS);
    g->addWidget(lblSmsTitle, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Send this message to the selected parties"), fraSMS), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Select Templates"), fraSMS), 1, 2);
    g->addWidget(txtMessage, 2, 0, 1, 2);
    g->addWidget(GridSMS, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Total Characters"), fraSMS), 3, 0);
    g->addWidget(lblLength, 3, 1);
    g->addWidget(lblSelect, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("No. of SMS"), fraSMS), 4, 0);
    g->addWidget(lblSMS, 4, 1);
    g->addWidget(lblDefine, 4, 2);
    g->addWidget(lblStatus, 5, 0, 1, 2);
    g->addWidget(cmdSendSMS, 5, 2, Qt::AlignRight);

    connect(cmdSMS, &QPushButton::clicked, this, &frmAddressBook::toggleSms);
    // Runs for typing and for setPlainText alike, so a chosen template updates both counters. The
    // size counts UTF-16 units: "Hi " followed by one emoji outside the basic plane gives 3 + 2 =
    // 5. Both labels stay blank until the text first changes.
    connect(txtMessage, &QPlainTextEdit::textChanged, this, [this] {
        const int n = int(txtMessage->toPlainText().size());
        lblLength->setText(QString::number(n));
        lblSMS->setText(QString::number(smsCountOf(n)));
    });
    // A double click replaces the whole message, including anything already typed; it does not
    // insert at the cursor.
    connect(GridSMS, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            txtMessage->setPlainText(item->text());
    });
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmAddressBook::cmdSendSMS_Click);
}

// Recipients are gathered only on the way to opening. Rows ticked or unticked while the frame is
// open change nothing in txtMobileNumbers until it is closed and opened again, which also
// overwrites what that field held.
void frmAddressBook::toggleSms() {
    if (fraSMS->isVisible()) {
        fraSMS->hide();
        return;
    }
    QStringList mobiles;
    for (const int i : Lv1Rows->tickedRows())
        mobiles << Lv1Rows->cellText(i, ColMobile);
    const SmsRecipients r = smsRecipients(mobiles, kAbsRecipientLimit, false);
    txtMobileNumbers->setText(r.list);
    placeFrames();
    fraSMS->show();
    fraSMS->raise();
    txtMessage->setFocus();
    // Told only after the frame is up and the field is filled, so the shortened list is already in
    // place behind the message.
    if (r.leftOut > 0)
        Msg::info(QStringLiteral("%1 mobile numbers do not fit in one request and are left out.").arg(r.leftOut));
}

// The list is emptied before the read, so a failed read shows the error and leaves no templates
// from an earlier load.
void frmAddressBook::Lv1Load() {
    GridSMS->clear();
    try {
        GridSMS->addItems(accountMasterTemplates());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Sends the same numbers and text once through each gateway that was read: two gateways make two
// requests, and none makes no request. Recipients come from txtMobileNumbers as toggleSms filled
// it, not from the rows ticked now.
void frmAddressBook::cmdSendSMS_Click() {
    QVector<SmsGatewayParts> gateways;
    try {
        // Read completely before the loop, so a database error ends the click with nothing sent.
        gateways = readSmsGatewaysOfEveryRow(companyDb());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The gateway's secret put back in its place, asked for once where the keyring holds none.
    GatewaySecrets secrets;
    for (const SmsGatewayParts& g : gateways) {
        // The three parts come back in the order given here, which the indexes 0, 1 and 2 below
        // rely on. An empty result ends the whole run, but requests already made for earlier
        // gateways stand.
        const std::optional<QStringList> parts = secrets.fill({g.base, g.mobileKey, g.textKey});
        if (!parts) {
            Msg::box(gatewaySecretNotGivenText());
            return;
        }
        const QString request = multiSendRequest(txtMobileNumbers->text(), txtMessage->toPlainText(),
                                                 (*parts)[0].trimmed(), (*parts)[1].trimmed(), (*parts)[2].trimmed(),
                                                 QString());
        try {
            // Each reply overwrites the one before, so after several gateways the label shows the
            // last one that answered.
            lblStatus->setText(HttpGetText(request));
            // Reached only when HttpGetText did not throw, so a secret typed in for a request that
            // failed is not kept by this pass. The catch sits inside the loop, so the next gateway
            // is still tried.
            secrets.keepAsked();
        } catch (const std::exception& e) {
            Msg::box(QStringLiteral("Sorry there is some error while sending sms\r\n") + QString::fromUtf8(e.what()));
        }
    }
}

}  // namespace hv
