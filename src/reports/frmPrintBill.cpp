/*
 * Lets the user choose a bill's format and copies and then previews, prints, mails or shares the
 * bill as a PDF by SMS or WhatsApp. The chosen format is turned into a template path that is kept
 * in a label, and each output reads it back from there, so the label has to be up to date before
 * anything is produced. The bill's own data comes from the shared billValues() and login() states;
 * hidden fields hold the voucher, the attachment and the branding. Sharing runs in a fixed order:
 * settings, password, PDF, upload, short link, message. OpenPrintBill reuses a window that is
 * already open and reloads it for the new bill.
 */
#include "reports/frmPrintBill.h"

#include "app/Helpers.h"
#include "reports/EwayBill.h"

#include "app/LoginState.h"
#include "app/WaitWindow.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "platform/Db.h"
#include "platform/Http.h"
#include "platform/Msg.h"
#include "platform/Smtp.h"
#include "reports/BillShare.h"
#include "reports/ReportError.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace hv {

namespace {

// formatlocation writes this text in front of the template file and templatePath removes it, so
// both have to use this one constant.
const QString kPrintBillLabelPrefix = QStringLiteral("Report File :");
const QString kPrintBillLabelStart = QStringLiteral("Report File: ");
const QString kPrintBillHighlight = QStringLiteral("background-color: rgb(39,135,182); color: rgb(255,255,255);");

// Twips of the window's design to pixels (15 twips to a pixel at 96 dots per inch).
constexpr int printBillPx(int twips) { return (twips + 7) / 15; }

std::function<void()>& printBillRegisterOpener() {
    // One opener for all windows of the program. As a static inside the function it is made at the
    // first call, so it can be set from any start-up code without regard to the order in which
    // files are initialised.
    static std::function<void()> opener;
    return opener;
}

// Without a registered opener the main window's menu item of the template register is used.
void printBillOpenRegister() {
    // A registered opener wins. Otherwise the first top-level window that has the menu item is
    // used and the search ends, so the register opens once. If no window has the item, nothing
    // happens.
    if (printBillRegisterOpener()) {
        printBillRegisterOpener()();
        return;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* item = top->findChild<QAction*>(QStringLiteral("mnuReportBuilderTool"))) {
            item->trigger();
            return;
        }
}

// The standard error box of a share step.
void printBillShareFailed(const std::exception& e) {
    // The types that carry a number and a message of their own are tried first; everything else
    // goes to the general error box.
    if (auto* s = dynamic_cast<const BillShareError*>(&e))
        Msg::error(s->number(), s->message());
    else if (auto* h = dynamic_cast<const HttpError*>(&e))
        Msg::error(h->number(), h->message());
    else
        Msg::error(e);
}

// The box of a bill mail that was not sent: cancelled by the user, or failed.
void printBillMailFailed(bool cancelled) {
    if (cancelled)
        Msg::info(MailCancelledText());
    else
        Msg::critical(QStringLiteral("An error occoured when sending email. Please try again.\r\nAnd please also check "
                                     "for right gmail address & password."),
                      QStringLiteral("Error"));
}

int printBillErrorNumber(const std::exception& e) {
    // Only a DbError has a number to show. For any other exception the number is 0, and
    // printBillErrorText gives its what() text.
    if (auto* d = dynamic_cast<const DbError*>(&e))
        return d->number();
    return 0;
}
QString printBillErrorText(const std::exception& e) {
    if (auto* d = dynamic_cast<const DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

void frmPrintBill::setTemplateRegisterOpener(std::function<void()> opener) {
    // Applies to all windows, also those already open. An empty function brings back the way
    // through the menu item.
    printBillRegisterOpener() = std::move(opener);
}

frmPrintBill::frmPrintBill(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrintBill"));
    setWindowTitle(QStringLiteral("Print Bill"));
    // Sets the object name by which a control can be found with findChild. The button and check
    // helpers below pass their controls through it, so each control is named as it is made.
    auto name = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromUtf8(n));
        return w;
    };
    auto button = [&](const char* n, const QString& caption, QWidget* parentWidget) {
        auto* b = new QPushButton(caption, parentWidget);
        name(b, n);
        return b;
    };
    auto check = [&](const char* n, const QString& caption, bool ticked) {
        auto* c = new QCheckBox(caption, this);
        name(c, n);
        c->setChecked(ticked);
        return c;
    };

    lblHeader = new QLabel(QStringLiteral("PRINT BILL"), this);
    name(lblHeader, "lblHeader");
    setHeaderFont(lblHeader);

    auto* lblFormat = new QLabel(QStringLiteral("Format"), this);
    name(lblFormat, "lblFormat");
    cboFormat = new QComboBox(this);
    name(cboFormat, "cboFormat");
    cboFormat->setEditable(false);
    cboFormat->setMinimumWidth(260);
    lblFormat->setBuddy(cboFormat);
    chkPrintPhoto = check("chkPrintPhoto", QStringLiteral("Show With Picture"), false);
    lblReportFileName = new QLabel(kPrintBillLabelStart, this);
    name(lblReportFileName, "lblReportFileName");
    lblReportFileName->setWordWrap(true);
    lblReportFileName->setMinimumWidth(360);

    chkOriginalCopy = check("chkOriginalCopy", QStringLiteral("&Original Copy"), true);
    chkTransporterCopy = check("chkTransporterCopy", QStringLiteral("T&ransporter Copy"), false);
    chkDuplicatecopy = check("chkDuplicatecopy", QStringLiteral("Dup&licate Copy"), false);
    chkBlankCopy = check("chkBlankCopy", QStringLiteral("&Blank Copy"), false);

    cmdPreview = button("cmdPreview", QStringLiteral("Pre&view"), this);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"), this);
    cmdEmail = button("cmdEmail", QStringLiteral("&Email"), this);
    auto* lblEdit = new QLabel(QStringLiteral("Edit"), this);
    name(lblEdit, "lblEdit");
    cmdEdit_0 = button("cmdEdit_0", QStringLiteral("Formats"), this);
    cmdEdit_0->setToolTip(QStringLiteral("The register of bill formats"));
    cmdEdit_1 = button("cmdEdit_1", QStringLiteral("Template"), this);
    cmdEdit_1->setToolTip(QStringLiteral("Open the template file of the format"));

    lblJSON = new QLabel(QStringLiteral("Create E-Way Bill JSON File"), this);
    name(lblJSON, "lblJSON");
    QFont jf = lblJSON->font();
    jf.setUnderline(true);
    lblJSON->setFont(jf);
    lblJSON->setStyleSheet(QStringLiteral("color: rgb(0,0,192);"));
    lblJSON->setCursor(Qt::PointingHandCursor);
    lblJSON->setFocusPolicy(Qt::StrongFocus);
    // A click (or Enter) on the label writes the e-way bill file of the bill shown.
    connect(this, &frmPrintBill::jsonRequested, this, [this] {
        // The signal comes from eventFilter, for a click as well as for a key. The voucher is read
        // when the signal arrives, not now: the field is made further down and filled by
        // showForVoucher. The exception is caught here because it must not leave a slot and pass
        // through Qt's event loop.
        try {
            WriteEwayBillFile(txtVoucherID->text());
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    });

    cmdClose = button("cmdClose", QStringLiteral("Close"), this);
    cmdClose->setToolTip(QStringLiteral("Close (Esc)"));

    // The side panels and their switches.
    cmdFreePDF = button("cmdFreePDF", QStringLiteral("PDF SMS"), this);
    cmdFreeBill = button("cmdFreeBill", QStringLiteral("E-Bill"), this);
    cmdZarnApp = button("cmdZarnApp", QStringLiteral("Halvane Mobile Bill"), this);

    auto caption = [&](const QString& text, QWidget* parentWidget) {
        auto* l = new QLabel(text, parentWidget);
        l->setWordWrap(true);
        return l;
    };
    fraPDFSMS = new QFrame(this);
    name(fraPDFSMS, "fraPDFSMS");
    fraPDFSMS->setFrameShape(QFrame::StyledPanel);
    {
        auto* g = new QGridLayout(fraPDFSMS);
        g->addWidget(caption(QStringLiteral("Mobile No. of Customer"), fraPDFSMS), 0, 0, 1, 2);
        txtMobile = new QLineEdit(fraPDFSMS);
        name(txtMobile, "txtMobile");
        g->addWidget(txtMobile, 1, 0, 1, 2);
        g->addWidget(caption(QStringLiteral("Whatsapp Or SMS"), fraPDFSMS), 2, 0, 1, 2);
        cmdPDFSMS = button("cmdPDFSMS", QStringLiteral("Send PDF SMS"), fraPDFSMS);
        imgWhatsapp = button("imgWhatsapp", QStringLiteral("Whatsapp"), fraPDFSMS);
        imgWhatsapp->setStyleSheet(QStringLiteral("color: rgb(255,255,255); background-color: rgb(37,211,102);"));
        g->addWidget(cmdPDFSMS, 3, 0);
        g->addWidget(imgWhatsapp, 3, 1);
        g->addWidget(caption(QStringLiteral("PDF SMS Service Available only for GST  Regsiterd  Customers (B2B Invoices)"),
                             fraPDFSMS),
                     4, 0, 1, 2);
        // shown while the settings allow the transfer without encryption
        lblPlainFtp = caption(PlainFtpWarning(), fraPDFSMS);
        name(lblPlainFtp, "lblPlainFtp");
        lblPlainFtp->setStyleSheet(QStringLiteral("color: rgb(192,0,0); font-weight: bold;"));
        g->addWidget(lblPlainFtp, 5, 0, 1, 2);
        g->setRowStretch(6, 1);
    }
    fraEBill = new QFrame(this);
    name(fraEBill, "fraEBill");
    fraEBill->setFrameShape(QFrame::StyledPanel);
    {
        auto* v = new QVBoxLayout(fraEBill);
        v->addWidget(caption(QStringLiteral("Send E-Bill to parties using same software"), fraEBill));
        v->addWidget(caption(QStringLiteral("Tell E-Bill ID to your customers and  help them input this bill easily as "
                                            "purchase entry  and save their valuable time"),
                             fraEBill));
        v->addWidget(caption(QStringLiteral("For your Customers:  In Purchase Entry Press Alt + x to input this E-Bill  "
                                            "ID and directly input all the items without any data punching"),
                             fraEBill));
        lblEBillID = new QLabel(fraEBill);
        name(lblEBillID, "lblEBillID");
        v->addWidget(lblEBillID);
        v->addStretch(1);
    }
    fraZarn = new QFrame(this);
    name(fraZarn, "fraZarn");
    fraZarn->setFrameShape(QFrame::StyledPanel);
    {
        auto* g = new QGridLayout(fraZarn);
        g->addWidget(caption(QStringLiteral("Halvane Mobile Bill: your bills on your customers' mobiles"), fraZarn), 0, 0,
                     1, 2);
        g->addWidget(caption(QStringLiteral("Customer Mobile"), fraZarn), 1, 0);
        txtZarnMobile = new QLineEdit(fraZarn);
        name(txtZarnMobile, "txtZarnMobile");
        g->addWidget(txtZarnMobile, 1, 1);
        g->addWidget(caption(QStringLiteral("Balance"), fraZarn), 2, 0);
        txtZarnBalance = new QLineEdit(fraZarn);
        name(txtZarnBalance, "txtZarnBalance");
        txtZarnBalance->setReadOnly(true);
        g->addWidget(txtZarnBalance, 2, 1);
        g->setRowStretch(3, 1);
    }

    // Hidden storage.
    auto* store = new QFrame(this);
    name(store, "fraHidden");
    store->setVisible(false);
    auto hidden = [&](const char* n) {
        auto* e = new QLineEdit(store);
        name(e, n);
        return e;
    };
    txtRPTName = hidden("txtRPTName");
    txtVoucherID = hidden("txtVoucherID");
    lblAttachment = new QLabel(store);
    name(lblAttachment, "lblAttachment");
    txtBrandingMobile = hidden("txtBrandingMobile");
    txtBrandingWebsite = hidden("txtBrandingWebsite");
    txtHostName = hidden("txtHostName");
    txtUserName = hidden("txtUserName");
    txtPassword = hidden("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);

    // Layout: the bill's format and copies on the left, the sending panels on the right.
    auto* left = new QGridLayout;
    left->addWidget(lblFormat, 0, 0);
    left->addWidget(cboFormat, 0, 1, 1, 3);
    left->addWidget(chkPrintPhoto, 1, 1, 1, 3);
    left->addWidget(lblReportFileName, 2, 0, 1, 4);
    auto* copiesBox = new QFrame(this);
    copiesBox->setFrameShape(QFrame::StyledPanel);
    auto* copiesLayout = new QGridLayout(copiesBox);
    copiesLayout->addWidget(chkOriginalCopy, 0, 0);
    copiesLayout->addWidget(chkTransporterCopy, 0, 1);
    copiesLayout->addWidget(chkDuplicatecopy, 1, 0);
    copiesLayout->addWidget(chkBlankCopy, 1, 1);
    left->addWidget(copiesBox, 3, 0, 1, 4);
    auto* actions = new QHBoxLayout;
    actions->addWidget(cmdPreview);
    actions->addWidget(cmdPrint);
    actions->addWidget(cmdEmail);
    actions->addSpacing(12);
    actions->addWidget(lblEdit);
    actions->addWidget(cmdEdit_0);
    actions->addWidget(cmdEdit_1);
    left->addLayout(actions, 4, 0, 1, 4);
    left->addWidget(lblJSON, 5, 0, 1, 4);
    left->setRowStretch(6, 1);

    auto* right = new QVBoxLayout;
    auto* switches = new QHBoxLayout;
    switches->addWidget(cmdFreePDF);
    switches->addWidget(cmdFreeBill);
    switches->addWidget(cmdZarnApp);
    right->addLayout(switches);
    auto* panels = new QStackedLayout;
    // In this mode the layout shows all its widgets on top of each other and hides none. Which
    // panel is seen is therefore decided by setVisible, below for the start and in showPanel after
    // that.
    panels->setStackingMode(QStackedLayout::StackAll);
    panels->addWidget(fraZarn);
    panels->addWidget(fraEBill);
    panels->addWidget(fraPDFSMS);
    right->addLayout(panels, 1);
    fraEBill->setVisible(false);
    fraZarn->setVisible(false);
    fraPDFSMS->setVisible(true);

    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(cmdClose);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addSpacing(10);
    body->addLayout(right, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(body, 1);
    outer->addWidget(store);

    setTabOrder(cboFormat, chkPrintPhoto);
    setTabOrder(chkPrintPhoto, chkOriginalCopy);
    setTabOrder(chkOriginalCopy, chkTransporterCopy);
    setTabOrder(chkTransporterCopy, chkDuplicatecopy);
    setTabOrder(chkDuplicatecopy, chkBlankCopy);
    setTabOrder(chkBlankCopy, cmdPreview);
    setTabOrder(cmdPreview, cmdPrint);
    setTabOrder(cmdPrint, cmdEmail);
    setTabOrder(cmdEmail, cmdEdit_0);
    setTabOrder(cmdEdit_0, cmdEdit_1);
    setTabOrder(cmdEdit_1, lblJSON);
    setTabOrder(lblJSON, cmdFreePDF);
    setTabOrder(cmdFreePDF, cmdFreeBill);
    setTabOrder(cmdFreeBill, cmdZarnApp);
    setTabOrder(cmdZarnApp, txtMobile);
    setTabOrder(txtMobile, cmdPDFSMS);
    setTabOrder(cmdPDFSMS, imgWhatsapp);
    setTabOrder(imgWhatsapp, cmdClose);

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPrintBill::cmdPreview_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintBill::GetDirectPrint);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPrintBill::cmdEmail_Click);
    connect(cmdEdit_0, &QPushButton::clicked, this, [this] { cmdEdit_Click(0); });
    connect(cmdEdit_1, &QPushButton::clicked, this, [this] { cmdEdit_Click(1); });
    connect(cmdPDFSMS, &QPushButton::clicked, this, &frmPrintBill::cmdPDFSMS_Click);
    connect(imgWhatsapp, &QPushButton::clicked, this, &frmPrintBill::imgWhatsapp_Click);
    connect(cmdFreePDF, &QPushButton::clicked, this, &frmPrintBill::cmdFreePDF_Click);
    connect(cmdFreeBill, &QPushButton::clicked, this, &frmPrintBill::cmdFreeBill_Click);
    connect(cmdZarnApp, &QPushButton::clicked, this, &frmPrintBill::cmdZarnApp_Click);
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] {
        if (!cboFormat->signalsBlocked())
            formatlocation();
    });
    // The filter sees the focus and keys of the closed box; the list that drops down is a widget
    // of its own and needs a filter too, so that eventFilter learns when it is shown.
    cboFormat->installEventFilter(this);
    cboFormat->view()->installEventFilter(this);
    lblJSON->installEventFilter(this);
    WindowKeys::install(this);

    // Load: the formats, then the company's default copies.
    loadformat();
    GetEwayBillStatus();
    showTransferWarning(loadBillShareSettings());
    setFocusProxy(cboFormat);
    // 11800 twips are (11800 + 7) / 15 = 787 pixels; the height follows from the controls.
    resize(printBillPx(11800), sizeHint().height());
}

// Brings an open window back to the state the constructor leaves it in, for use with another bill.
// The ticks have to match the constructor's defaults. They are set before GetEwayBillStatus, which
// is handed the window, so that nothing it sets there is overwritten. The voucher is cleared too,
// so showForVoucher has to come afterwards.
void frmPrintBill::reload() {
    chkPrintPhoto->setChecked(false);
    chkOriginalCopy->setChecked(true);
    chkTransporterCopy->setChecked(false);
    chkDuplicatecopy->setChecked(false);
    chkBlankCopy->setChecked(false);
    lblReportFileName->setText(kPrintBillLabelStart);
    txtRPTName->clear();
    txtVoucherID->clear();
    lblAttachment->clear();
    SingleCopyPrint.clear();
    loadformat();
    GetEwayBillStatus();
    showTransferWarning(loadBillShareSettings());
}

void frmPrintBill::showTransferWarning(const BillShareSettings& s) {
    // Called when the window loads and again before each upload, so a setting changed while the
    // window is open still brings up the warning.
    lblPlainFtp->setVisible(s.allowPlainFtp);
}

// A snapshot of the ticks. Preview and print hand it on and leave it to PreviewCaption and
// DirectPrintCaptions to turn it into captions.
BillCopies frmPrintBill::copies() const {
    BillCopies c;
    c.original = chkOriginalCopy->isChecked();
    c.transporter = chkTransporterCopy->isChecked();
    c.duplicate = chkDuplicatecopy->isChecked();
    c.blank = chkBlankCopy->isChecked();
    return c;
}

void frmPrintBill::loadformat() {
    // Clearing and filling would change the current index several times, and each change would run
    // formatlocation. With the signals blocked the label stays as it is until the user or the
    // focus triggers the search.
    const QSignalBlocker block(cboFormat);
    cboFormat->clear();
    try {
        for (const QString& n : LoadBillFormats(billValues().BillTransactionType)) {
            cboFormat->addItem(n);
            // Selects the first format again after each addition, so the box never ends on a later
            // one. With no formats, or when loading fails, the box stays empty.
            cboFormat->setCurrentIndex(0);
        }
    } catch (const std::exception& e) {
        Msg::box(QStringLiteral("Error %1\r %2").arg(printBillErrorNumber(e)).arg(printBillErrorText(e)));
    }
}

void frmPrintBill::formatlocation() {
    try {
        const std::optional<QString> path = LocateBillFormat(cboFormat->currentText());
        // No template for the chosen name leaves label and txtRPTName as they were, both still
        // belonging to the format located last.
        if (!path)
            return;
        // The two fields hold different things: the label gets the file that BillTemplateFile
        // makes of the path, txtRPTName the path as it was found. Previewing, printing and
        // exporting take the label's.
        lblReportFileName->setText(kPrintBillLabelPrefix + BillTemplateFile(*path));
        txtRPTName->setText(*path);
    } catch (...) {
        // the label keeps the template located before
    }
}

void frmPrintBill::GetEwayBillStatus() {
    // The hv:: prefix is needed: without it the name would mean this method, which takes no
    // argument. The result is kept for GetDirectPrint, which passes it on when the captions are
    // chosen.
    SingleCopyPrint = hv::GetEwayBillStatus(this);
}

QString frmPrintBill::templatePath() const {
    QString path = lblReportFileName->text();
    path.remove(kPrintBillLabelPrefix);
    return path;
}

void frmPrintBill::cmdPreview_Click() {
    try {
        const bool picture = chkPrintPhoto->isChecked();
        // A preview with picture writes no copy caption, opens at 100 instead of 110 percent and
        // loses its Print button. Otherwise the caption for the ticked copies is written first,
        // since it has to be in place when the report is loaded for the preview. No caption from
        // PreviewCaption leaves the present one untouched.
        if (!picture)
            if (const std::optional<QString> caption = PreviewCaption(copies()))
                WriteCopyCaption(*caption);
        frmPrint1* w = ShowReportPreview(templatePath(), picture ? 100 : 110);
        if (picture)
            w->hidePrintButton();
    } catch (const std::exception& e) {
        Msg::infoNo(printBillErrorNumber(e), printBillErrorText(e));
    }
}

void frmPrintBill::GetDirectPrint() {
    // Looks up the template once more, so that the format now chosen is the one printed, however
    // the choice was made.
    formatlocation();
    try {
        const QStringList captions = DirectPrintCaptions(copies(), SingleCopyPrint);
        if (captions.isEmpty()) {
            Msg::info(QStringLiteral("Tick the copies to print."));
            return;
        }
        const QString path = templatePath();
        for (const QString& caption : captions) {
            // There is one place for the caption, and every pass overwrites it, so each copy has
            // to be printed before the next caption is written. Two captions give two print calls
            // with the same template. A failure ends the loop: the copies before it are already
            // printed, the ones after it are not.
            WriteCopyCaption(caption);
            PrintReportDirect(path);
        }
    } catch (const std::exception& e) {
        Msg::infoNo(printBillErrorNumber(e), printBillErrorText(e));
    }
}

// Differs from GetDirectPrint in that it prints once, looks at no ticks and writes no caption; the
// caption written last stays in force.
void frmPrintBill::GetContinueBillDirectPrint() {
    formatlocation();
    try {
        PrintReportDirect(templatePath());
    } catch (const std::exception& e) {
        Msg::infoNo(printBillErrorNumber(e), printBillErrorText(e));
    }
}

void frmPrintBill::cmdEdit_Click(int index) {
    try {
        if (index == 0)
            printBillOpenRegister();
        else
            reportHooks().openFile(templatePath());
    } catch (...) {
        // nothing is shown
    }
}

// Returns the name of a finished PDF or throws. On failure the empty file that held the name is
// removed and the exception goes on to the caller, as the mail and the upload treat it
// differently.
QString frmPrintBill::exportBillPdf() {
    QString file = NewPdfFileName();
    try {
        ExportReportPdf(templatePath(), file);
    } catch (...) {
        if (QFileInfo(file).size() == 0)
            QFile::remove(file);
        throw;
    }
    return file;
}

void frmPrintBill::cmdEmail_Click() {
    lblAttachment->clear();
    QString file;
    try {
        file = exportBillPdf();
    } catch (...) {
        // the mail reports what is missing
    }
    // Set even when the export failed and the name is empty, so the PDF of an earlier bill is not
    // attached to this mail.
    lblAttachment->setText(file);
    SendMailmod();
}

void frmPrintBill::SendMailmod() {
    const BillValues& b = billValues();
    if (b.BillCustomerEmail.isEmpty())
        Msg::box(QStringLiteral("No Email ID given for ") + b.BillCustomerEmail +
                 QStringLiteral("\rWould you like to define Email ID in Account master....?"));
    // An empty string means that the mail may go out; anything else is the text to show. The box
    // above only informs about a missing address, and whether that stops the mail is decided here.
    const QString refusal = BillMailRefusal(login().MailSenderAddress, b.BillCustomerEmail);
    if (!refusal.isEmpty()) {
        Msg::critical(refusal);
        return;
    }
    try {
        // The PDF may have been moved or deleted since it was made. The exception is thrown inside
        // the try block on purpose: catch (...) below turns it into the general failure box. An
        // empty label is not an error here.
        if (!lblAttachment->text().isEmpty() && !QFileInfo::exists(lblAttachment->text()))
            throw BillShareError(53, QStringLiteral("The attachment %1 does not exist.").arg(lblAttachment->text()));
        const BillMail mail = ComposeBillMail(login().CurrentCompanyName, login().MailSenderAddress, b.BillCustomerEmail,
                                              b.BillNumber, lblAttachment->text());
        billShareHooks().sendMail(mail);
    } catch (const SmtpError& e) {
        printBillMailFailed(e.cancelled());
        return;
    } catch (...) {
        printBillMailFailed(false);
        return;
    }
    Msg::info(QStringLiteral("Email(s) sent sucessfully."), QStringLiteral("Sucess"));
}

QString frmPrintBill::uploadAndShorten() {
    // The settings are read anew for every upload, so a change made while the window is open takes
    // effect. This one copy then serves the upload and the link, which keeps both on the same
    // server settings.
    const BillShareSettings s = loadBillShareSettings();
    showTransferWarning(s);
    txtHostName->setText(s.ftpHost);
    txtUserName->setText(s.ftpUser);
    // everything the link needs is asked for before the PDF is made
    if (s.ftpHost.isEmpty())
        throw BillShareError(0, QStringLiteral("No file-transfer server is set for sending bills "
                                               "(setting BillShare/FtpHost)."));
    if (s.publicHost.isEmpty())
        throw BillShareError(0, QStringLiteral("No web address is set for the bills stored on the file-transfer server "
                                               "(setting BillShare/PublicHost)."));
    if (s.shortenerHost.isEmpty())
        throw BillShareError(0, QStringLiteral("No URL-shortening service is set for sending bills "
                                               "(setting BillShare/ShortenerHost)."));
    // Comes after the tests of the settings, so the user is not asked for a password when the
    // upload could not run anyway. No answer is treated as an error, and the caller shows it in
    // its box.
    const std::optional<FileTransferPassword> password = FileTransferPasswordForSending(s);
    if (!password)
        throw BillShareError(0, QStringLiteral("No password was given for the file-transfer account; the PDF was not "
                                               "sent."));
    const QString pdf = exportBillPdf();
    // The same name goes to the upload and to PublicPdfAddress. Made twice, the two could differ
    // and the link would lead to no file.
    const QString remote = UploadNameFor(pdf);
    // the transfer runs on a worker while the waiting window shows (and can cancel it); every
    // window stays painted meanwhile
    try {
        // The worker holds references to s, password, pdf and remote, all of them local to this
        // method. RunWhileWaiting therefore must not return before the worker has ended.
        RunWhileWaiting(this, QStringLiteral("Sending the bill's PDF to the file-transfer server …"),
                        [&](const std::atomic<bool>& cancel) { UploadBillPdf(s, password->value, pdf, remote, &cancel); });
    } catch (const BillShareError& e) {
        // Reports the outcome together with the password that was used. The last argument tells a
        // refused login from other failures, so that a wrong password can be treated differently
        // from a broken connection. The exception then goes on, and no link is made.
        AfterFileTransfer(s, *password, false, IsLoginRefused(e));
        throw;
    }
    AfterFileTransfer(s, *password, true, false);
    return ShortenAddress(s, PublicPdfAddress(s, remote));
}

void frmPrintBill::PartnerInfo() {
    // The website and mobile go into hidden fields, the three gateway parts into members.
    // cmdPDFSMS_Click uses both and imgWhatsapp_Click only the fields, so each calls this before
    // it builds its text.
    const BillPartner p = ReadBillPartner();
    txtBrandingMobile->setText(p.brandingMobile);
    txtBrandingWebsite->setText(p.brandingWebsite);
    m_gatewayPart1 = p.gatewayPart1;
    m_gatewayPart2 = p.gatewayPart2;
    m_gatewayPart3 = p.gatewayPart3;
}

void frmPrintBill::cmdPDFSMS_Click() {
    try {
        // Everything that can fail or be cancelled in the upload happens first; an exception here
        // means that no message is sent. The same order holds for WhatsApp.
        const QString link = uploadAndShorten();
        PartnerInfo();
        const BillValues& b = billValues();
        m_smsText = BillSmsText({b.BillNumber, b.BillDate, b.BillAmount, login().CurrentCompanyName}, link,
                                txtBrandingWebsite->text());
        const QString reply =
            HttpGetText(BillSmsRequest({QString(), QString(), m_gatewayPart1, m_gatewayPart2, m_gatewayPart3},
                                       txtMobile->text(), m_smsText));
        // Shows the gateway's answer as it came. Whether the message was accepted can be read from
        // that text only; an exception stands for a request that failed.
        Msg::box(reply);
    } catch (const std::exception& e) {
        printBillShareFailed(e);
    }
}

void frmPrintBill::imgWhatsapp_Click() {
    try {
        const QString link = uploadAndShorten();
        PartnerInfo();
        const BillValues& b = billValues();
        const QString text = BillWhatsAppText({b.BillNumber, b.BillDate, b.BillAmount, login().CurrentCompanyName}, link,
                                              txtBrandingWebsite->text(), txtBrandingMobile->text());
        // The customer's number is taken from the same field as for the SMS; the country code
        // comes from the login state and is passed separately, so BillWhatsAppAddress has to join
        // the two.
        const QString address =
            BillWhatsAppAddress(loadBillShareSettings(), login().WhatsAppCountryCode, txtMobile->text(), text);
        // A false result becomes an exception, so a missing browser ends in the same error box as
        // a failed upload. The PDF is already on the server by then and stays there.
        if (!billShareHooks().openAddress(address))
            throw BillShareError(0, QStringLiteral("No web browser could be started for WhatsApp."));
    } catch (const std::exception& e) {
        printBillShareFailed(e);
    }
}

void frmPrintBill::showPanel(QFrame* panel, QPushButton* pressed) {
    // Exactly one of the three panels remains visible. A new panel has to be added to this list,
    // or it would stay on the screen beside the chosen one.
    for (QFrame* f : {fraPDFSMS, fraEBill, fraZarn})
        f->setVisible(f == panel);
    panel->raise();
    pressed->setStyleSheet(kPrintBillHighlight);
}

void frmPrintBill::cmdFreePDF_Click() { showPanel(fraPDFSMS, cmdFreePDF); }
void frmPrintBill::cmdFreeBill_Click() { showPanel(fraEBill, cmdFreeBill); }
void frmPrintBill::cmdZarnApp_Click() { showPanel(fraZarn, cmdZarnApp); }

QString frmPrintBill::SendMySMS(const QString& myMob, const QString& myMsg, bool, const QString& UserDeveloperAPI,
                                const QString& MobText, const QString& MsgText, bool, bool ShowStatus,
                                const QString& FullAPI) {
    // Unlike the button handlers, this method catches nothing: an exception from the request goes
    // to the caller. The answer is returned whether or not ShowStatus puts it on the screen.
    const QString reply = HttpGetText(SendMySmsAddress(myMob, myMsg, UserDeveloperAPI, MobText, MsgText, FullAPI));
    if (ShowStatus)
        Msg::box(QStringLiteral("SMS Status = ") + reply);
    unsetCursor();
    return reply;
}

// Keeps the template label in step with the format box and makes a label behave like a button. The
// events that locate the template are passed on, since the box still needs them; those answered
// completely here return true and end.
bool frmPrintBill::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboFormat) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            formatlocation();
            // the list drops open when the box gets the focus (not when a popup of its own hands it back)
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Closing the list returns the focus to the box with PopupFocusReason; opening it
            // again then would make it impossible to close. Coming back from another window is
            // left out as well. The call is queued so that the change of focus is finished first,
            // and the QPointer covers a box that is destroyed in the meantime.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
                QMetaObject::invokeMethod(cboFormat, [box = QPointer<QComboBox>(cboFormat)] {
                    if (box && box->hasFocus() && box->count() > 0)
                        box->showPopup();
                }, Qt::QueuedConnection);
            break;
        }
        case QEvent::FocusOut:
            // While the list drops down the box loses the focus to it, but the choice is not made
            // yet, so the search waits for the real departure.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                formatlocation();
            break;
        case QEvent::KeyRelease:
            // On release the box has already handled the key press, so currentText is the new
            // choice. At the press it would still be the old one.
            formatlocation();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter confirms the format and goes straight to Print, past the ticks and Preview
                // that come next in the Tab order.
                cmdPrint->setFocus(Qt::TabFocusReason);
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (watched == cboFormat->view() && event->type() == QEvent::Show) {
        formatlocation();
    } else if (watched == lblJSON) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // Only the signal is sent from here; the constructor connects it to the writing of the
            // e-way bill file, which has its own error handling.
            Q_EMIT jsonRequested();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                Q_EMIT jsonRequested();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmPrintBill* OpenPrintBill(const QString& voucherId) {
    // Asked before showWindow, because afterwards a window exists in either case. A new one has
    // just loaded in its constructor and needs no reload.
    auto* open = openWindow<frmPrintBill>(QStringLiteral("frmPrintBill"));
    auto* w = showWindow<frmPrintBill>(QStringLiteral("frmPrintBill"));
    // an open window loads again for the new bill, as a window that opens does
    if (open)
        w->reload();
    // Has to follow reload, which clears the voucher.
    w->showForVoucher(voucherId);
    return w;
}

void frmPrintBill::showForVoucher(const QString& voucherId) {
    txtVoucherID->setText(voucherId);
    // 1100 twips from the left, 3300 from the top of the work area
    if (QWidget* frame = parentWidget(); frame && WindowHost::instance())
        frame->move(printBillPx(1100), printBillPx(3300));
    else
        move(printBillPx(1100), printBillPx(3300));
    // More than a convenience: the focus event makes eventFilter locate the template of the first
    // format and, with this reason, drop the list open. If the box already has the focus, no such
    // event comes.
    cboFormat->setFocus(Qt::OtherFocusReason);
}

}  // namespace hv
