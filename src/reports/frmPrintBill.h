#pragma once
// The bill printing window ("Print Bill"): prints the bill whose rows its opener wrote into
// `Printing` in a format registered for the bill's kind, with the copy captions ticked, shows it
// in the report window, mails its PDF and sends a download link of it by SMS or WhatsApp.
// Open it with OpenPrintBill (after FillBillPrinting or the opener's own rows and billValues()).
#include "reports/BillShare.h"
#include "reports/PrintBill.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmPrintBill : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintBill(QWidget* parent = nullptr);

    // The opening state again (copy boxes, label, formats, company defaults), for a new bill.
    void reload();
    // The voucher's key into txtVoucherID, the window placed in the work area and the focus in
    // cboFormat (OpenPrintBill's last steps).
    void showForVoucher(const QString& voucherId);
    // Fills the format list from the kinds of billValues().BillTransactionType.
    void loadformat();
    // Locates the template of the format named in cboFormat (label and txtRPTName); nothing
    // changes when no format has that name.
    void formatlocation();
    // Ticks the default copies of the company, shows or hides lblJSON, sets SingleCopyPrint.
    void GetEwayBillStatus();
    // The template path: the label's caption without "Report File :".
    QString templatePath() const;

    void cmdPreview_Click();
    // Direct print: one printed copy per ticked copy box (the original alone when SingleCopyPrint
    // is "Y"), each with its caption in T33.
    void GetDirectPrint();
    // One copy of the located format, T33 as it is.
    void GetContinueBillDirectPrint();
    void cmdEdit_Click(int index);

    // Sharing.
    void cmdEmail_Click();
    void SendMailmod();
    void cmdPDFSMS_Click();
    void imgWhatsapp_Click();
    void PartnerInfo();
    void cmdFreePDF_Click();
    void cmdFreeBill_Click();
    void cmdZarnApp_Click();
    // The general SMS sender offered to the opener; returns the gateway's reply.
    QString SendMySMS(const QString& myMob, const QString& myMsg, bool IsTest, const QString& UserDeveloperAPI,
                      const QString& MobText, const QString& MsgText, bool AskToSend, bool ShowStatus,
                      const QString& FullAPI);

    QString SingleCopyPrint;

    QLabel* lblHeader = nullptr;
    QComboBox* cboFormat = nullptr;
    QCheckBox* chkPrintPhoto = nullptr;
    QLabel* lblReportFileName = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdEdit_0 = nullptr;
    QPushButton* cmdEdit_1 = nullptr;
    QCheckBox* chkOriginalCopy = nullptr;
    QCheckBox* chkTransporterCopy = nullptr;
    QCheckBox* chkDuplicatecopy = nullptr;
    QCheckBox* chkBlankCopy = nullptr;
    QLabel* lblJSON = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdFreePDF = nullptr;
    QPushButton* cmdFreeBill = nullptr;
    QPushButton* cmdZarnApp = nullptr;
    QFrame* fraPDFSMS = nullptr;
    QLineEdit* txtMobile = nullptr;
    QPushButton* cmdPDFSMS = nullptr;
    QPushButton* imgWhatsapp = nullptr;
    QLabel* lblPlainFtp = nullptr;  // the warning shown while plain FTP is allowed
    QFrame* fraEBill = nullptr;
    QLabel* lblEBillID = nullptr;
    QFrame* fraZarn = nullptr;
    QLineEdit* txtZarnMobile = nullptr;
    QLineEdit* txtZarnBalance = nullptr;
    // hidden storage
    QLineEdit* txtRPTName = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLabel* lblAttachment = nullptr;
    QLineEdit* txtBrandingMobile = nullptr;
    QLineEdit* txtBrandingWebsite = nullptr;
    QLineEdit* txtHostName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;

    // The template register window (its folder comes after this one): shown by cmdEdit index 0.
    static void setTemplateRegisterOpener(std::function<void()> opener);

Q_SIGNALS:
    // lblJSON was clicked: the e-way bill file of txtVoucherID is asked for.
    void jsonRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BillCopies copies() const;
    // Exports the bill to a new PDF of the folder PDFs; throws.
    QString exportBillPdf();
    // Exports, stores the PDF on the server (waiting for the end of the transfer) and returns the
    // short link of the stored copy; throws BillShareError and the report layer's errors.
    QString uploadAndShorten();
    void showPanel(QFrame* panel, QPushButton* button);
    void showTransferWarning(const BillShareSettings& s);
    QString m_gatewayPart1, m_gatewayPart2, m_gatewayPart3;
    QString m_smsText;
};


}  // namespace hv
