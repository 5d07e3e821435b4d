#pragma once
// The one report window ("PRINT PREVIEW"): shows the report last written into `Printing` with
// the template its label names, prints it, prints it after a printer set-up, exports it to a PDF
// file, mails the PDF and puts it into the WhatsApp outbox. Reports reach it through
// ShowReportPreview (reports/ReportOutput.h).
#include "reports/ReportLayout.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace hv {

// The pages of a report, one under the other on a grey background and centred. Only the pages in
// view are laid out and painted, when they come into view; a report of thousands of pages costs no
// more to show than one of a few. While the view is idle it counts the rest of the pages a little
// at a time; until the count is known the scroll range is an estimate, and a page's {pages} text
// is painted again with the count once it is known.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    // The report to show (not owned; nullptr shows none). Starts at the top of the first page.
    void setReport(ReportPager* pages);
    // A report laid out whole (copied).
    void setReport(const ReportLayout* layout);
    // Zoom in percent: 100 shows a page at its size on paper.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    double zoomFactor() const { return m_zoom / 100.0; }

    // The pages known so far, or every page once counted (see pageCountKnown).
    int pageCount() const;
    bool pageCountKnown() const;
    // The page (1 = the first) at the top of the view, 0 without pages.
    int currentPage() const;
    // Scrolls to the top of the page (1 = the first).
    void setCurrentPage(int page);
    // A page's place in the scrolled area, in pixels (page from 0).
    QRect pageRect(int page) const;
    // The pages (from 0) the view shows now.
    QVector<int> visiblePages() const;
    // The report on show (nullptr: none).
    ReportPager* pages() const { return m_pages; }
    // How many page pictures were made since the report was set.
    int pagesRendered() const { return m_rendered; }
    // A page as the view paints it at its zoom (page from 0).
    QImage renderPage(int page) const;

Q_SIGNALS:
    // The count of pages has become known.
    void pagesCounted(int pages);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pageSizePx() const;
    QSize contentSize() const;
    void updateBars();
    // Counts on through the report in a short slice while the view is idle.
    void countSlice();
    // The pages the scroll range is made for.
    int shownPages() const;

    ReportPager* m_pages = nullptr;
    std::unique_ptr<ReportPager> m_ownPages;  // a report laid out whole
    QTimer* m_count = nullptr;
    int m_zoom = 100;
    QMap<int, QImage> m_cache;  // the pictures of the pages last shown
    int m_rendered = 0;
};

class frmPrint1 : public QWidget {
    Q_OBJECT
public:
    explicit frmPrint1(QWidget* parent = nullptr);
    ~frmPrint1() override;

    // Shows a report and names its template in the label.
    void showReport(const QString& templatePath, std::unique_ptr<ReportPager> pages, int zoom);
    void showReport(const QString& templatePath, const ReportLayout& layout, int zoom);
    // The window whose report is on show: it comes back to the front when this window closes.
    void setOpener(QWidget* opener) { m_opener = opener; }
    // Hides Print (a preview that is not to be printed from here).
    void hidePrintButton();
    // The template the label names (the caption without "RPT File :").
    QString templatePath() const;
    // The report on show, every page laid out (made when first asked for: a long report's whole
    // layout is large).
    const ReportLayout& reportLayout() const;
    int zoom() const { return m_zoom; }

    // Controls.
    ReportPageView* CRViewer1 = nullptr;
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
    // Places the label and the buttons in the strip for the window's width.
    void placeStrip();

    std::unique_ptr<ReportPager> m_pages;
    mutable std::optional<ReportLayout> m_whole;
    int m_zoom = 100;
    QPointer<QWidget> m_opener;
};

}  // namespace hv
