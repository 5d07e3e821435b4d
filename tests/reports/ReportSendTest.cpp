/*
 * Clicks the report preview's e-mail and WhatsApp buttons and checks what comes of it: the boxes
 * shown, the PDFs left in the folder, and the mail at a loopback server or the row in the outbox
 * table. Answers to prompts are queued before the click, because the click runs the whole send
 * before it returns; msg->records() is read afterwards. Login values, mail server settings,
 * keyring switch and outbox delay are shared by the process, so the e-mail fixture sets them up
 * and the WhatsApp fixture builds on it. Where a test loops over cases, it clears the records
 * before each click, so that they speak for one click alone.
 */
#include "reports/ReportTestSupport.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "app/WhatsAppOutbox.h"
#include "app/WindowHost.h"
#include "platform/Process.h"
#include "platform/Smtp.h"
#include "reports/frmPrint1.h"
#include "support/LoopbackSmtp.h"
#include "support/SecretService.h"
#include "support/WaitWindowDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

const QString kSendSender = QStringLiteral("firm@gmail.com");
// The space and the '#' are there to show that the password reaches the server unchanged, since
// the tests compare it exactly.
const QString kSendPassword = QStringLiteral("app pass#1");
// The box texts are compared whole, so a changed word, space or "\r" in the program fails the
// tests that use them.
const QString kSendSenderBox =
    QStringLiteral("Email address is not a valid gmail address. Please enter correct gmail address like yourname@gmail.com.");
const QString kSendRecipientBox = QStringLiteral(
    "Receiver's email address is not a valid email address. Please enter correct address like yourname@gmail.com.");
const QString kSendNoAddressBox =
    QStringLiteral("No Email ID given for \rWould you like to define Email ID in Account master....?");
const QString kSendFailedBox = QStringLiteral(
    "An error occoured when sending email. Please try again.\r\nAnd please also check for right gmail address & password.");

// Runs each test with the keyring off, a known sender and no outbox delay; a test that needs
// something else sets it after SetUp.
class ReportSendTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Read before the switch is turned off, so that TearDown can put back the state it found.
        keyringWas = keyringEnabled();
        setKeyringEnabled(false);  // the password is asked for, as where no keyring runs
        setOutboxStartDelay(0);
        login().MailSenderAddress = kSendSender;
        // An empty country code is the starting point; the WhatsApp number test sets its own for
        // each case.
        login().WhatsAppCountryCode.clear();
    }
    void TearDown() override {
        // The window goes before the base class tears down; a test that opened none gets null here
        // and skips the delete.
        if (auto* w = openWindow<frmPrint1>("frmPrint1"))
            delete w;
        // A fixed value, not a saved one: whatever the delay was before SetUp, it is 1000
        // afterwards.
        setOutboxStartDelay(1000);
        setKeyringEnabled(keyringWas);
        ReportTest::TearDown();
    }
    // Fills the rows first, then opens the preview on them. The window stays the same when the
    // preview is shown again, so a pointer from an earlier call can still be clicked.
    frmPrint1* sendShowReport() {
        fillTrialBalance();
        return ShowReportPreview(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")), 115);
    }
    // The name must be that of a child button, as findChild gives null otherwise. A click on a
    // disabled button does nothing, which is why some tests assert isEnabled() first.
    static void sendClick(frmPrint1* w, const char* name) {
        QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    // A missing folder gives an empty list just as an empty folder does, so isEmpty() here means
    // only that no PDF is present.
    static QStringList sendPdfs() {
        return QDir(Home::path(QStringLiteral("PDFs"))).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    // The boxes and prompts shown, as "text|title".
    QStringList sendShown() const {
        // A box without a title ends in a bare "|", as the expected "Error 53" text of the export
        // failure test does.
        QStringList out;
        for (const MsgRecord& r : msg->records())
            out << r.text + QLatin1Char('|') + r.title;
        return out;
    }
    // Ordered by rowid, so the newest row comes last and the tests can take it with last().
    static QVector<QVariantMap> outbox() {
        return rows(QString::fromUtf8(WaDb), QStringLiteral("SELECT t1, wanumber, Msg, M1, Batch, Sent FROM wa ORDER BY rowid"));
    }
    // The text of PDF bytes.
    QString sendPdfBytesText(const QByteArray& bytes) const {
        // Written beside the PDFs folder and not into it, so that sendPdfs() doesn't count it.
        const QString file = Home::path(QStringLiteral("received.pdf"));
        QFile f(file);
        // The same file serves each mail; Truncate keeps the tail of a longer earlier PDF from
        // staying behind the new one.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        // Closed before pdfText opens the file by name, so that buffered bytes are on disk.
        f.close();
        return pdfText(file);
    }

    bool keyringWas = true;
};

}  // namespace

// The first click needs an address and a password. The second needs only the password: the address
// stays in txtToEmail, while the password isn't kept when the keyring is off.
TEST_F(ReportSendTest, EmailSendsTheReportPdfAndAsksForTheAddressOnce) {
    LoopbackSmtp smtp(kSendSender, kSendPassword);
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    frmPrint1* w = sendShowReport();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->cmdEmail->isEnabled());

    // Answers are used up in the order of the prompts, address first and password second; swapped,
    // the password would be taken as the address.
    msg->answerInput(QStringLiteral("rcpt@x.in"));
    msg->answerInput(kSendPassword);
    sendClick(w, "cmdEmail");
    EXPECT_EQ(sendShown(), (QStringList{"Enter Email ID|Email ID", "Enter the e-mail password of firm@gmail.com|Email Password",
                                        "Email(s) sent sucessfully.|Sucess"}));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    EXPECT_EQ(w->txtToEmail->text(), "rcpt@x.in");

    // This is a copy of the list at this moment, so it has to be fetched again after the second
    // send.
    auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    // Refers into mails, so it must not be used once mails is assigned again further down.
    const ReceivedMail& m = mails[0];
    EXPECT_EQ(m.authUser, kSendSender);
    EXPECT_EQ(m.authPassword, kSendPassword);
    EXPECT_EQ(smtp.logins().size(), 1u);
    EXPECT_EQ(m.mailFrom, kSendSender);
    EXPECT_EQ(m.rcptTo, QStringList{"rcpt@x.in"});
    EXPECT_EQ(m.header("To"), "Hello<rcpt@x.in>");
    EXPECT_EQ(m.header("From"), "Test Finance<firm@gmail.com>");
    // The blank before the line end belongs to the expected subject.
    EXPECT_TRUE(m.data.contains("\r\nSubject: Kindly Find Attached herewith \r\n"));
    QList<MailPart> parts = m.parts();
    // Stops the test here if a part is missing, because the lines below index parts[0], the text,
    // and parts[1], the PDF.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].body, "Kindly Find Attached here with\r\n\r\n......");
    EXPECT_TRUE(parts[1].body.startsWith("%PDF"));
    EXPECT_TRUE(parts[1].header("Content-Disposition").contains(QFileInfo(w->lastMailPdf).fileName().toUtf8()));
    // Reads the bytes the server received, not the local file, so damage to the attachment on its
    // way would show.
    const QString text = sendPdfBytesText(parts[1].body);
    EXPECT_TRUE(text.contains("Zeta Traders")) << text.toStdString();
    EXPECT_TRUE(text.contains("Mehta & Sons"));
    const QString firstPdf = w->lastMailPdf;

    // The second click (a later report) goes to the same address without asking for it, with a new PDF.
    PrintingWriter fill;
    // A row text the first report doesn't have, so that the second mail can be told from a repeat
    // of the first.
    fill.addRow({{"t1", "Later Report Row"}, {"N2", 5.0}});
    fill.commit();
    ShowReportPreview(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")), 115);
    // Without this the first click's three entries would still be in the list compared below.
    msg->clear();
    msg->answerInput(kSendPassword);
    sendClick(w, "cmdEmail");
    EXPECT_EQ(sendShown(), (QStringList{"Enter the e-mail password of firm@gmail.com|Email Password",
                                        "Email(s) sent sucessfully.|Sucess"}));
    mails = smtp.mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1].rcptTo, QStringList{"rcpt@x.in"});
    EXPECT_NE(w->lastMailPdf, firstPdf);
    // Two files, because the second send leaves the first PDF in place.
    EXPECT_EQ(sendPdfs().size(), 2);
    parts = mails[1].parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(sendPdfBytesText(parts[1].body).contains("Later Report Row"));
}

TEST_F(ReportSendTest, EmailSendsWithThePasswordKeptInTheKeyringWithoutAskingForIt) {
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    // The password is stored under the company's ID before the click. Only the address is queued
    // as an answer, so a password prompt would show as an extra entry in sendShown().
    ASSERT_EQ(storeMailPassword(login().CompanyID, kSendPassword).status, KeyringStatus::Ok);
    LoopbackSmtp smtp(kSendSender, kSendPassword);
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    frmPrint1* w = sendShowReport();
    ASSERT_TRUE(w);
    msg->answerInput(QStringLiteral("rcpt@x.in"));
    sendClick(w, "cmdEmail");
    EXPECT_EQ(sendShown(), (QStringList{"Enter Email ID|Email ID", "Email(s) sent sucessfully.|Sucess"}));
    const auto logins = smtp.logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].user, kSendSender);
    EXPECT_EQ(logins[0].password, kSendPassword);
    EXPECT_EQ(smtp.mails().size(), 1u);
    // Takes the entry out again, so that it doesn't outlast the test.
    EXPECT_EQ(removeMailPassword(login().CompanyID).status, KeyringStatus::Ok);
}

// The addresses are checked after the export, so even a refused mail leaves its PDF. A bad sender
// gives one box; a cancelled or blank address gives two, first that no address is defined and then
// that the address is not valid.
TEST_F(ReportSendTest, EmailRefusesABadSenderOrRecipientAfterMakingThePdf) {
    LoopbackSmtp smtp(kSendSender, kSendPassword);
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    const struct {
        const char* name;
        QString sender;
        // No value stands for a cancelled prompt, which is different from an empty or blank
        // answer.
        std::optional<QString> recipient;
        QStringList boxes;
    } cases[] = {
        {"sender suffix in other letter case", "firm@GMAIL.com", "rcpt@x.in", {kSendSenderBox}},
        {"no sender", "", "rcpt@x.in", {kSendSenderBox}},
        {"sender of another service", "firm@example.in", "rcpt@x.in", {kSendSenderBox}},
        {"recipient without an at sign", kSendSender, "rcpt.x.in", {kSendRecipientBox}},
        {"address prompt cancelled", kSendSender, std::nullopt, {kSendNoAddressBox, kSendRecipientBox}},
        {"empty address", kSendSender, "  ", {kSendNoAddressBox, kSendRecipientBox}},
    };
    int pdfs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPrint1* w = sendShowReport();
        // An address left in the field would be used without a prompt, and the queued answer would
        // then not be the one tested.
        w->txtToEmail->clear();
        login().MailSenderAddress = c.sender;
        msg->clear();
        msg->answerInput(c.recipient);
        sendClick(w, "cmdEmail");
        QStringList boxes;
        for (const MsgRecord& r : msg->records()) {
            // The records mix boxes with input prompts; only boxes are compared with the case's
            // list.
            if (r.kind == MsgRecord::Box) {
                boxes << r.text;
                EXPECT_EQ(r.title, "Halvane");
            } else {
                EXPECT_EQ(r.text, "Enter Email ID");  // no password is asked for
            }
        }
        EXPECT_EQ(boxes, c.boxes);
        // The folder isn't emptied between cases, so the count grows by one each time: 1 after the
        // first case, 6 after the last.
        EXPECT_EQ(sendPdfs().size(), ++pdfs);  // the PDF was made all the same
    }
    EXPECT_TRUE(smtp.mails().empty());
}

TEST_F(ReportSendTest, EmailReportsAFailedSendAndKeepsTheAddress) {
    // The server expects another password than the one the test types, so a login that reaches it
    // is refused.
    LoopbackSmtp smtp(kSendSender, QStringLiteral("the right one"));
    const struct {
        const char* name;
        int port;
        // No value cancels the password prompt. That ends the send without a box, as the user
        // already knows it was stopped.
        std::optional<QString> password;
        QStringList boxes;
    } cases[] = {
        {"login refused", smtp.port(), kSendPassword, {kSendFailedBox}},
        {"nothing listens on the port", LoopbackSmtp::closedPort(), kSendPassword, {kSendFailedBox}},
        {"password prompt cancelled", smtp.port(), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setMailServerSettings(QStringLiteral("127.0.0.1"), c.port, SmtpSecurity::None);
        frmPrint1* w = sendShowReport();
        // With the address filled in beforehand only the password is asked for, so one queued
        // answer is enough.
        w->txtToEmail->setText(QStringLiteral("rcpt@x.in"));
        msg->clear();
        msg->answerInput(c.password);
        sendClick(w, "cmdEmail");
        QStringList boxes;
        for (const MsgRecord& r : msg->records())
            if (r.kind == MsgRecord::Box) {
                boxes << r.text;
                EXPECT_EQ(r.title, "Error");
                EXPECT_EQ(r.icon, MsgIcon::Critical);
            }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(w->txtToEmail->text(), "rcpt@x.in");
    }
    EXPECT_TRUE(smtp.mails().empty());
    // One refusal for three cases: the second goes to a port where nobody listens, and the third
    // stops at the password prompt before any login.
    EXPECT_EQ(smtp.refusedLogins(), 1);
    const auto logins = smtp.logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].user, kSendSender);
    EXPECT_EQ(logins[0].password, kSendPassword);
}

TEST_F(ReportSendTest, EmailIsSentOffTheWindowThreadAndCanBeCancelled) {
    // The server holds the mail unanswered: the window thread keeps handling events meanwhile
    // (the driver's timer runs and acts on the waiting window), and either lets the server
    // answer or cancels.
    const struct {
        const char* name;
        bool cancel;
        QString box;
        // The number of mails the server has at the end: one when it answered, none when the send
        // was cancelled.
        size_t kept;
    } cases[] = {
        {"the server answers", false, QStringLiteral("Email(s) sent sucessfully."), 1},
        {"cancelled", true, MailCancelledText(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that its mail count starts at zero.
        LoopbackSmtp smtp(kSendSender, kSendPassword);
        // Has to come before the click, or the mail could be answered before the waiting window is
        // acted on.
        smtp.holdMails();
        setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
        frmPrint1* w = sendShowReport();
        w->txtToEmail->setText(QStringLiteral("rcpt@x.in"));
        msg->clear();
        msg->answerInput(kSendPassword);
        bool painted = false;
        // The first function says when to act, once the server holds the mail; the second gets the
        // waiting window. The driver must exist before the click, because sendClick doesn't return
        // until the send is over and nothing after it could release the server.
        WaitWindowDriver driver([&smtp] { return smtp.holding(); }, [&](QDialog* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lblWait")->text(), "Sending the report by e-mail to rcpt@x.in …");
            // repaint() paints at once, where update() would only queue it, so the painting
            // happens while the mail is held.
            w->repaint();  // the report window paints while the mail is out
            painted = true;
            if (c.cancel)
                QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            else
                smtp.release();
        });
        sendClick(w, "cmdEmail");
        EXPECT_TRUE(driver.acted());
        EXPECT_TRUE(painted);
        ASSERT_FALSE(msg->records().empty());
        EXPECT_EQ(msg->records().back().text, c.box);
        EXPECT_EQ(msg->records().back().kind, MsgRecord::Box);
        EXPECT_EQ(smtp.mails().size(), c.kept);
        // The waiting window must be gone in both cases, or it would go on blocking the report
        // window.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(ReportSendTest, EmailExportFailureShowsTheErrorBoxAndSendsNothing) {
    LoopbackSmtp smtp(kSendSender, kSendPassword);
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    frmPrint1* w = sendShowReport();
    // The export takes the template's path from this label, so changing its text is enough to make
    // it fail.
    w->lblRPTFileName->setText("RPT File :" + ReportTemplatePath(QStringLiteral("Gone.rpt")));
    sendClick(w, "cmdEmail");
    // This is the only entry: the export comes before the address prompt, so a failed one asks for
    // nothing.
    EXPECT_EQ(sendShown(), QStringList{"Error 53\r File not found: " + ReportTemplatePath(QStringLiteral("Gone.rpt")) + "|"});
    EXPECT_TRUE(sendPdfs().isEmpty());
    EXPECT_TRUE(w->lastMailPdf.isEmpty());
    EXPECT_TRUE(smtp.mails().empty());
}

namespace {
// The WhatsApp text of the test company with the given details and branding lines.
QString sendWaText(const QString& company, const QString& details, const QString& website) {
    // The program named in the text is the running one, here the test binary, so its name is
    // worked out and not written down.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // "\\n" is a backslash followed by the letter n, two characters in the stored text, and not a
    // line break.
    return "File has been Generated To\\n\\nFrom :-\\n" + company + "\\n" + details + "\\n\\nWhatsapp Send Through : " +
           program + "\\n" + website;
}

// Adds to the e-mail fixture what the WhatsApp text and export need: the PDFs folder and exactly
// one branding row.
class ReportWhatsAppTest : public ReportSendTest {
protected:
    void SetUp() override {
        ReportSendTest::SetUp();
        // The WhatsApp export doesn't make this folder; without it a send ends in "Error 76".
        QDir().mkpath(Home::path(QStringLiteral("PDFs")));
        // Old rows go first, so that the row added next is the only one the text can be built
        // from.
        exec(QString::fromUtf8(PackageDb), QStringLiteral("DELETE FROM Develop"));
        // Website becomes the last line of the message and OM3 its details line.
        exec(QString::fromUtf8(PackageDb), QStringLiteral("INSERT INTO Develop (Website, OM3) VALUES (?, ?)"),
             {QStringLiteral("www.partner.in"), QStringLiteral("Partner & Co, Pune")});
    }
    // Sends the report on show to the typed number; the sender program is not there.
    void sendWhatsApp(frmPrint1* w, const std::optional<QString>& typed) {
        msg->clear();
        msg->answerInput(typed);
        sendClick(w, "cmdWhatsapp");
    }
    // Leaves out the box about the sender program, which comes up after a good send here too, so
    // an empty list means that the send met no error.
    QStringList waBoxes() const {
        QStringList out;
        for (const MsgRecord& r : msg->records())
            if (r.kind == MsgRecord::Box && !r.text.startsWith("The program \""))
                out << r.text;
        return out;
    }
};
}  // namespace

TEST_F(ReportWhatsAppTest, PutsOneRowWithTheReportPdfIntoTheOutbox) {
    frmPrint1* w = sendShowReport();
    ASSERT_TRUE(w->cmdWhatsapp->isEnabled());
    // Blanks are dropped and the country code is put in front: "44" and " 98000 00001 " give
    // 449800000001. An empty code counts as 91, so 9800000001 becomes 919800000001.
    const struct {
        const char* code;
        const char* typed;
        const char* wanumber;
        const char* digits;
    } cases[] = {
        {"", "9800000001", "919800000001", "9800000001"},
        {"44", " 98000 00001 ", "449800000001", "9800000001"},
        {"1", "5550100", "15550100", "5550100"},
    };
    // Two separators stand before "Contact" because the second address line is empty but keeps its
    // place.
    const QString company = "*Test Finance*\\n12 Main Road\\n\\nContact : *9800000000*";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        login().WhatsAppCountryCode = QString::fromLatin1(c.code);
        sendWhatsApp(w, QString::fromLatin1(c.typed));
        ASSERT_EQ(msg->records().size(), 2u);  // the prompt and the sender program's absence
        EXPECT_EQ(msg->records()[0].text, "Enter Whatsapp Without CountryCode");
        EXPECT_EQ(msg->records()[0].title, "Whatsapp No.");
        EXPECT_TRUE(waBoxes().isEmpty()) << waBoxes().join('\n').toStdString();
        // The window keeps the digits without blanks and without the country code.
        EXPECT_EQ(w->txtMobile->text(), c.digits);
        const QVariantMap row = outbox().last();
        EXPECT_EQ(row.value("t1").toString(), "N/A");
        EXPECT_EQ(row.value("wanumber").toString(), c.wanumber);
        EXPECT_EQ(row.value("Sent").toInt(), 0);
        EXPECT_EQ(row.value("Msg").toString(), sendWaText(company, "Partner & Co, Pune", "www.partner.in"));
        const QString file = row.value("M1").toString();
        EXPECT_EQ(QFileInfo(file).absolutePath(), Home::path("PDFs"));
        // Ten digits, the typed number, then an optional counter, as in 1234567890_5550100.pdf or
        // 1234567890_5550100_2.pdf. The first two cases share the same digits, so their files may
        // differ only in the counter.
        const QRegularExpression form("^\\d{10}_" + QString::fromLatin1(c.digits) + "(_\\d+)?\\.pdf$");
        EXPECT_TRUE(form.match(QFileInfo(file).fileName()).hasMatch()) << file.toStdString();
        EXPECT_TRUE(pdfText(file).contains("Alpha Stores"));
    }
    // every send is a batch of its own; the earlier, unsent ones stay
    const auto all = outbox();
    ASSERT_EQ(all.size(), 3);
    EXPECT_NE(all[0].value("Batch"), all[1].value("Batch"));
}

TEST_F(ReportWhatsAppTest, TheTextLeavesOutWhatTheCompanyAndBrandingLack) {
    frmPrint1* w = sendShowReport();
    // The cases build on each other, so their order matters: the third relies on address2 being
    // NULL from the second, and the branding row deleted in the third is still gone in the fourth.
    // An empty mobile and a NULL one give the same text.
    const struct {
        const char* name;
        const char* companySql;  // run on the company database first
        // False deletes the branding row; the details line is then empty and the last line falls
        // back to "Halvane".
        bool branding;
        QString company;
        QString details;
        QString website;
    } cases[] = {
        {"mobile and GST number", "UPDATE Company SET DutyType='27ABCDE1234F1Z5', address2='Camp'", true,
         "*Test Finance*\\n12 Main Road\\nCamp\\nContact : *9800000000*\\nGSTIN : *27ABCDE1234F1Z5*",
         "Partner & Co, Pune", "www.partner.in"},
        {"neither", "UPDATE Company SET DutyType=NULL, mobile='', address2=NULL", true,
         "*Test Finance*\\n12 Main Road\\n", "Partner & Co, Pune", "www.partner.in"},
        {"no branding row", "UPDATE Company SET DutyType=NULL, mobile=NULL", false, "*Test Finance*\\n12 Main Road\\n", "",
         "Halvane"},
        {"no company row", "DELETE FROM Company", false, "", "", "Halvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), QString::fromLatin1(c.companySql));
        if (!c.branding)
            exec(QString::fromUtf8(PackageDb), QStringLiteral("DELETE FROM Develop"));
        sendWhatsApp(w, QStringLiteral("9800000001"));
        EXPECT_TRUE(waBoxes().isEmpty()) << waBoxes().join('\n').toStdString();
        EXPECT_EQ(outbox().last().value("Msg").toString(), sendWaText(c.company, c.details, c.website));
    }
    // with no company row the text reads "From :-", two separators, then the details line
    EXPECT_TRUE(outbox().last().value("Msg").toString().startsWith("File has been Generated To\\n\\nFrom :-\\n\\n\\n\\n"));
}

TEST_F(ReportWhatsAppTest, ANumberWithOtherThanDigitsIsRefused) {
    frmPrint1* w = sendShowReport();
    // The last entry is made of Devanagari digits, which QChar::isDigit() would accept, so only 0
    // to 9 may pass. The number also becomes part of the PDF's file name, where a "/" has no
    // place.
    for (const QString& typed : {QStringLiteral("98a0000001"), QStringLiteral("+919800000001"), QStringLiteral("98/../x"),
                                QStringLiteral("98-00-00"), QStringLiteral("९८००००००")}) {
        SCOPED_TRACE(typed.toStdString());
        sendWhatsApp(w, typed);
        EXPECT_EQ(waBoxes(), QStringList{"The Whatsapp number may hold digits only."});
    }
    // a cancelled or empty prompt does nothing at all
    for (const std::optional<QString>& typed : {std::optional<QString>(), std::optional<QString>(""),
                                               std::optional<QString>("  ")}) {
        sendWhatsApp(w, typed);
        // The one record is the prompt itself: no refusal, and no box about the sender program.
        // Blanks alone count as empty.
        EXPECT_EQ(msg->records().size(), 1u);
    }
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_TRUE(sendPdfs().isEmpty());
    EXPECT_TRUE(w->txtMobile->text().isEmpty());
}

TEST_F(ReportWhatsAppTest, UnsentRowsOfEarlierBatchesStay) {
    const QString wa = QString::fromUtf8(WaDb);
    exec(wa, "INSERT INTO wa (t1, wanumber, Msg, M1, Batch, Sent) VALUES ('N/A','919800000002','Reminder','', 'dues-1', 0)");
    // Names neither Batch nor Sent, so both take the table's defaults; such a row must still count
    // as unsent and stay.
    exec(wa, "INSERT INTO wa (t1, wanumber, Msg, M1) VALUES ('N/A','919800000003','Older sender row','')");
    exec(wa, "INSERT INTO wa (t1, wanumber, Msg, M1, Batch, Sent) VALUES ('N/A','919800000004','Gone out','', 'dues-0', 1)");
    frmPrint1* w = sendShowReport();
    sendWhatsApp(w, QStringLiteral("9800000001"));
    QStringList numbers;
    for (const QVariantMap& r : outbox())
        numbers << r.value("wanumber").toString();
    // The row already sent, 919800000004, is cleared away by the new send; the two unsent ones
    // stay ahead of the new row.
    EXPECT_EQ(numbers, (QStringList{"919800000002", "919800000003", "919800000001"}));

    // a batch written again replaces its own rows only
    QueueWhatsAppMessage("dues-1", {{"919800000005", "Reminder again", ""}}, "wa/wa1.exe");
    numbers.clear();
    for (const QVariantMap& r : outbox())
        numbers << r.value("wanumber").toString() + "/" + r.value("Msg").toString().left(8);
    // The old "dues-1" row, 919800000002, is gone and its replacement stands last. Texts are cut
    // to eight characters, so "Reminder again" shows as "Reminder".
    EXPECT_EQ(numbers, (QStringList{"919800000003/Older se", "919800000001/File has", "919800000005/Reminder"}));
}

TEST_F(ReportWhatsAppTest, AFailureBeforeTheRowLeavesTheOutboxAsItWas) {
    exec(QString::fromUtf8(WaDb), "INSERT INTO wa (t1, wanumber, Msg, M1, Batch, Sent) VALUES ('N/A','91980','Queued','', 'b', 0)");
    frmPrint1* w = sendShowReport();
    const QString pdfs = Home::path("PDFs");
    const QString gone = ReportTemplatePath(QStringLiteral("Gone.rpt"));
    // The label still names the missing template when the second case runs, so "Error 76" there
    // also shows that the folder is checked before the template.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString box;
    } cases[] = {
        {"template missing", [&] { w->lblRPTFileName->setText("RPT File :" + gone); },
         "Error 53\r File not found: " + gone},
        {"folder PDFs missing", [&] { QDir(pdfs).removeRecursively(); },
         "Error 76\r Path not found: " + QDir::toNativeSeparators(pdfs)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        sendWhatsApp(w, QStringLiteral("9800000001"));
        ASSERT_EQ(waBoxes(), QStringList{c.box});
        EXPECT_EQ(msg->records().back().title, "Halvane");
        // The row queued at the start is still the only one, so a failed export neither adds a row
        // nor clears any.
        EXPECT_EQ(outbox().size(), 1);
        EXPECT_TRUE(sendPdfs().isEmpty());
    }
}

TEST_F(ReportWhatsAppTest, AMissingMessagingFileStopsBeforeThePrompt) {
    frmPrint1* w = sendShowReport();
    ASSERT_TRUE(QFile::remove(whatsAppOutboxFile()));
    sendWhatsApp(w, QStringLiteral("9800000001"));
    // One record although an answer was queued: the box came up and the number was never asked
    // for.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text,
              "Wa Folder doesn't exist in your application Folder\r\rConsult your software vendor for more details");
    EXPECT_EQ(msg->records()[0].title, "");
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(sendPdfs().isEmpty());
}
