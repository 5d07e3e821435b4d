#pragma once
// "Send Whatsapp": one WhatsApp message opened in the browser through WhatsApp's public
// click-to-chat link, the number and the text filled in; the user sends it in WhatsApp. The
// program's own line follows the user's text. The outstanding analysis fills the window with a
// balance reminder for one party.
#include "platform/Amount.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace hv {

// The line sent after the user's text (it starts and ends with a blank).
extern const char* const kWhatsAppTrailer;

// The click-to-chat link: path "/send", "phone" the number, "text" the text followed by the
// trailer; both values percent-encoded, so that "&", "#", "+" and line breaks reach WhatsApp.
QUrl whatsAppLink(const QString& mobile, const QString& text);

// The reminder of the outstanding analysis: "Dear " name " Your Balance is " balance "0.00"
// ". Kindly Pay on time. Ignore this message if already paid.  From: " company. The balance cell
// is read by its leading number (a cell that starts with none gives 0.00).
QString whatsAppReminder(const QString& partyName, Amount balance, const QString& companyName);

// The box shown when Send finds no program to open the WhatsApp link.
extern const char* const kWhatsAppNoBrowserText;

class frmWhatsapp : public QWidget {
    Q_OBJECT
public:
    explicit frmWhatsapp(QWidget* parent = nullptr);

    // Fills the boxes for one party of the receivables list: the company's WhatsApp country code
    // before the mobile, and the reminder text.
    void fillReminder(const QString& mobile, const QString& partyName, Amount balance);
    void cmdSend_Click();

    // Opens a link with the desktop's browser (tests record it instead); false when no program
    // could open it. nullptr restores the desktop's.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void setUrlOpener(UrlOpener opener);

    QLabel* lblTitle = nullptr;
    QLabel* lblClose = nullptr;
    QLineEdit* txtMobile = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QPushButton* cmdSend = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
