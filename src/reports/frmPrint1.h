#pragma once
// The one report window ("PRINT PREVIEW"): shows the report last written into `Printing` with
// the template its label names, prints it, prints it after a printer set-up, exports it to a PDF
// file, mails the PDF and puts it into the WhatsApp outbox. Reports reach it through
// ShowReportPreview (reports/ReportOutput.h).
#include "reports/ReportLayout.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace hv {

class frmPrint1 : public QWidget {
    Q_OBJECT
public:
    explicit frmPrint1(QWidget* parent = nullptr);
    ~frmPrint1() override;

    // Shows a laid-out report and names its template in the label.
    void showReport(const QString& templatePath, const ReportLayout& layout, int zoom);
    // The template the label names (the caption without "RPT File :").
    QString templatePath() const;
    // The report on show.
    const ReportLayout& reportLayout() const { return m_layout; }
    int zoom() const { return m_zoom; }

    // Controls.
    QPrintPreviewWidget* CRViewer1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblRPTFileName = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrinterSetup = nullptr;
    QPushButton* cmdWhatsapp = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdClose = nullptr;
    // Hidden values kept while the window stays open (mail recipient, WhatsApp number, branding).
    QFrame* Frame2 = nullptr;
    QLineEdit* txtToEmail = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtDetails = nullptr;
    QLineEdit* txtBrandingWebsite = nullptr;
    // The last PDF made for mail.
    QString lastMailPdf;

    void cmdPrint_Click();
    void cmdPrinterSetup_Click();
    void cmdPDF_Click();
    void lblRPTFileName_DblClick();

    // Email: exports the report to a new PDF, asks for the recipient once while the window stays
    // open, and sends the PDF from the company's mail account (SendMailmod).
    void GetSendToEmail();
    // Checks the sender and the recipient, then sends the mail with the last PDF made for mail.
    void SendMailmod();
    // Whatsapp: asks for the number, exports the report to a new PDF named after it and puts the
    // PDF with a covering text into the WhatsApp outbox.
    void GetSendDirectWhatsapp();
    // Reads the branding lines of the covering text into txtBrandingWebsite and txtDetails.
    void PartnerInfo();
    // The covering text of a report sent by WhatsApp (line breaks written as "\n").
    QString whatsAppText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintPreview(QPrinter* printer);
    // Places the label and the buttons in the strip for the window's width.
    void placeStrip();

    QPrinter* m_previewPrinter = nullptr;
    ReportLayout m_layout;
    int m_zoom = 100;
};

}  // namespace hv
