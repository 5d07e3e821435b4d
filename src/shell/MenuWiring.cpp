// What each menu item, side-bar label and hook of the main window opens. A window that exists
// is registered here by the name of its item (the item's objectName), e.g.
//     MDIForm1::wire("mnuAccountGroup", [] { showWindow<frmAccountsGroup>("frmAccountsGroup"); });
// An item without a registration stays disabled. A side-bar label runs "lblShortcut_<n>" when
// registered, else the item it stands for. Hook names: "frmCalender" (home panel after login
// and on a refused close), "frmAutoBackup" (closing backup after Close Company and on a refused
// close; returns control to company selection itself), "frmUsers" (ShowUsersWindow).
#include "shell/MenuWiring.h"

#include "app/AppEvents.h"
#include "app/Startup.h"
#include "app/WindowHost.h"
#include "app/frmCompany.h"
#include "app/frmCompanyList.h"
#include "app/frmCreateCompany.h"
#include "app/frmDeleteCompany.h"
#include "app/frmLogin.h"
#include "books/frmCashBook.h"
#include "books/frmCashBookSummary.h"
#include "books/frmDayBook.h"
#include "books/frmDayBookDetailed.h"
#include "books/frmGroupLedger.h"
#include "books/frmOutstanding.h"
#include "books/frmOverAllBalanceReport.h"
#include "books/frmLogBook.h"
#include "contacts/frmAddressBook.h"
#include "diary/frmAppts.h"
#include "diary/frmCalList.h"
#include "diary/frmCalMnth.h"
#include "diary/frmCalender.h"
#include "diary/frmTimeline.h"
#include "draws/frmBlankDrawNo.h"
#include "draws/frmDrawList.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmSubLedger.h"
#include "draws/frmTransferMonthlyDraw.h"
#include "draws/frmWinnerEntry.h"
#include "bank/frmBankEntry.h"
#include "bank/frmBankEntryRegister.h"
#include "entries/frmAutoExpVoucher.h"
#include "bank/frmBankReconciliation.h"
#include "entries/frmQuickPaymentRegister.h"
#include "entries/frmTraceAmountInLedger.h"
#include "entries/frmPayment.h"
#include "entries/frmPaymentRegister.h"
#include "entries/frmQuickPayment.h"
#include "cases/frmCase.h"
#include "casebooks/frmCaseLedger.h"
#include "casebooks/frmCaseRegister.h"
#include "casebooks/frmCaseReport.h"
#include "casebooks/frmCaseWiseEMISummary.h"
#include "casebooks/frmCollectionRegister.h"
#include "casebooks/frmCollectionRegisterAuto.h"
#include "casebooks/frmDueList.h"
#include "loans/frmLoanEntry.h"
#include "loans/frmLoanReceipt.h"
#include "loans/frmLoanLedger.h"
#include "plans/frmFixedPlan.h"
#include "cases/frmOldCase.h"
#include "casebooks/frmOldCaseRegister.h"
#include "plans/frmPlanMaster.h"
#include "casebooks/frmRefNoRegister.h"
#include "casebooks/frmRefPartySummary.h"
#include "interest/frmSimpleInterest.h"
#include "maintenance/frmAutoBackup.h"
#include "maintenance/frmBackup.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "maintenance/frmRemoveNull.h"
#include "maintenance/frmResetFinancialYear.h"
#include "masters/frmAccountsGroup.h"
#include "masters/frmAdditional.h"
#include "masters/frmDesign.h"
#include "masters/frmLoanMaster.h"
#include "masters/frmOpeningBalances.h"
#include "masters/frmOptions.h"
#include "masters/frmStdNarration.h"
#include "masters/frmVoucherNumbering.h"
#include "messaging/WebContent.h"
#include "messaging/fraRefer.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmImportReceipts.h"
#include "messaging/frmMobileApp.h"
#include "messaging/frmSMSTemplate.h"
#include "platform/Process.h"
#include "messaging/frmVideos.h"
#include "messaging/frmYoutubeVideo.h"
#include "shell/frmCalculator.h"
#include "shell/frmColorPicker.h"
#include "shell/frmPosition.h"
#include "shell/frmUsers.h"
#include "statements/frmBalanceSheet.h"
#include "statements/frmProfitLoss.h"
#include "statements/frmTradingAccount.h"
#include "statements/frmTrial.h"
#include "statements/frmDepriciation.h"
#include "messaging/frmWhatsapp.h"

#include <QVBoxLayout>

namespace hv {

void WireMenus() {
    using W = MDIForm1;
    RegisterPaymentLoaders();
    RegisterQuickEntryLoaders();
    RegisterBankEntryLoaders();
    frmCase::RegisterCaseLoaders();
    frmOldCase::RegisterOldCaseLoaders();
    frmTransferMonthlyDraw::RegisterDrawTransferLoader();
    frmLoanEntry::RegisterLoanEntryLoader();
    frmLoanReceipt::RegisterLoanReceiptLoader();
    frmDrawReceipt::RegisterDrawReceiptLoader();
    frmFixedPlan::RegisterPlanLoader();

    // Company
    W::wire(QStringLiteral("mnuSelectCompany"), [] { ShowCompanySelection(); });
    W::wire(QStringLiteral("mnuCreateCompany"), [] { showWindow<frmCreateCompany>(QStringLiteral("frmCreateCompany")); });
    W::wire(QStringLiteral("mnuDeleteCompany"), [] { showWindow<frmDeleteCompany>(QStringLiteral("frmDeleteCompany")); });

    // Masters
    W::wire(QStringLiteral("mnuCompanyInfo"), [] { showWindow<frmCompany>(QStringLiteral("frmCompany")); });
    W::wire(QStringLiteral("mnuAccount"), [] { showWindow<frmAddressBook>(QStringLiteral("frmAddressBook")); });
    frmAddressBook::setTemplateWindowOpener([] { showWindow<frmSMSTemplate>(QStringLiteral("frmSMSTemplate")); });
    frmAddressBook::setMobileAppOpener([] { showWindow<frmMobileApp>(QStringLiteral("frmMobileApp")); });
    W::wire(QStringLiteral("mnuImportReceipts"),
            [] { showWindow<frmImportReceipts>(QStringLiteral("frmImportReceipts")); });
    W::wire(QStringLiteral("mnuWhatsNew"), [] { showWindow<frmVideos>(QStringLiteral("frmVideos")); });
    W::wire(QStringLiteral("lblShortcut_19"), [] { showWindow<frmYoutubeVideo>(QStringLiteral("frmYoutubeVideo")); });
    W::wire(QStringLiteral("lblShortcut_22"),
            [] { showWindow<frmFeedbackRating>(QStringLiteral("frmFeedbackRating")); });
    frmCalender::setFeedbackOpener([] { showWindow<frmFeedbackRating>(QStringLiteral("frmFeedbackRating")); });
    // After each login the newest help video and the partner's contact are fetched (nothing is
    // asked while the web service's address is not set).
    frmLogin::setPanelMaker(
        [](frmLogin* w, QVBoxLayout* layout, QLineEdit* userNameBox) {
            layout->addWidget(new fraReferPanel(w, userNameBox));
        });
    static bool videosHooked = false;
    if (!videosHooked)
        videosHooked = QObject::connect(&AppEvents::instance(), &AppEvents::loggedIn, [] {
        try {
            const QVariantMap d = firstRow(QString::fromUtf8(PackageDb),
                                           QStringLiteral("SELECT ON10, ON19 FROM Develop ORDER BY rowid LIMIT 1"));
            HelpVideos::GetDownloadVideoLinks(d.value(QStringLiteral("ON10")).toDouble(),
                                              d.value(QStringLiteral("ON19")).toDouble(), false);
        } catch (const std::exception&) {
        }
    });
    W::wire(QStringLiteral("mnuAccountGroup"), [] { showWindow<frmAccountsGroup>(QStringLiteral("frmAccountsGroup")); });
    W::wire(QStringLiteral("mnuOpeningBalances"),
            [] { showWindow<frmOpeningBalances>(QStringLiteral("frmOpeningBalances")); });
    W::wire(QStringLiteral("mnuUserProfile"), [] { showWindow<frmPosition>(QStringLiteral("frmPosition")); });
    W::wire(QStringLiteral("frmUsers"), [] { showWindow<frmUsers>(QStringLiteral("frmUsers")); });

    // Utilities; side bar
    W::wire(QStringLiteral("mnuCalculator"), [] { showWindow<frmCalculator>(QStringLiteral("frmCalculator")); });
    W::wire(QStringLiteral("lblShortcut_0"), [] { showWindow<frmColorPicker>(QStringLiteral("frmColorPicker")); });

    // Loan types, narrations and settings
    W::wire(QStringLiteral("mnuLoanMaster"), [] { showWindow<frmLoanMaster>(QStringLiteral("frmLoanMaster")); });
    W::wire(QStringLiteral("mnuNarration"), [] { showWindow<frmStdNarration>(QStringLiteral("frmStdNarration")); });
    W::wire(QStringLiteral("mnuReportBuilderTool"), [] { showWindow<frmDesign>(QStringLiteral("frmDesign")); });
    W::wire(QStringLiteral("mnuOptions"), [] { showWindow<frmOptions>(QStringLiteral("frmOptions")); });
    W::wire(QStringLiteral("mnuAdditionalFields"), [] { showWindow<frmAdditional>(QStringLiteral("frmAdditional")); });
    W::wire(QStringLiteral("mnuVoucherNumbering"),
            [] { showWindow<frmVoucherNumbering>(QStringLiteral("frmVoucherNumbering")); });

    // Entries: the voucher window of payments, receipts, contras and journals
    W::wire(QStringLiteral("mnuPayment"), [] { ShowPaymentWindow(QStringLiteral("Payment")); });
    W::wire(QStringLiteral("mnuReceipt"), [] { ShowPaymentWindow(QStringLiteral("Receipt")); });
    W::wire(QStringLiteral("mnuContra"), [] { ShowPaymentWindow(QStringLiteral("Contra")); });
    W::wire(QStringLiteral("mnuJournal"), [] { ShowPaymentWindow(QStringLiteral("Journal")); });

    // Account books: the payment, receipt, contra and journal registers
    W::wire(QStringLiteral("mnuPaymentRegister"), [] { ShowPaymentRegister(QStringLiteral("PAYMENT REGISTER")); });
    W::wire(QStringLiteral("mnuReceiptRegister"), [] { ShowPaymentRegister(QStringLiteral("RECEIPT REGISTER")); });
    W::wire(QStringLiteral("mnuJournalRegister"), [] { ShowPaymentRegister(QStringLiteral("JOURNAL REGISTER")); });
    W::wire(QStringLiteral("mnuContraRegister"), [] { ShowPaymentRegister(QStringLiteral("CONTRA REGISTER")); });

    // Entries: quick payment and quick receipt
    W::wire(QStringLiteral("mnuQuickPayment"), [] { ShowQuickEntry(QStringLiteral("Quick Payment")); });
    W::wire(QStringLiteral("mnuQuickReceipt"), [] { ShowQuickEntry(QStringLiteral("Quick Receipt")); });
    // Draw scheme
    W::wire(QStringLiteral("mnuDrawReceipt"), [] { showWindow<frmDrawReceipt>(QStringLiteral("frmDrawReceipt")); });
    W::wire(QStringLiteral("mnuPostMonthlyDraw"),
            [] { showWindow<frmTransferMonthlyDraw>(QStringLiteral("frmTransferMonthlyDraw")); });
    W::wire(QStringLiteral("mnuWinnerEntry"), [] { showWindow<frmWinnerEntry>(QStringLiteral("frmWinnerEntry")); });
    W::wire(QStringLiteral("mnuBlankDrawNo"), [] { showWindow<frmBlankDrawNo>(QStringLiteral("frmBlankDrawNo")); });
    W::wire(QStringLiteral("mnuDrawList"), [] { showWindow<frmDrawList>(QStringLiteral("frmDrawList")); });
    W::wire(QStringLiteral("mnuSubLedger"), [] { showWindow<frmSubLedger>(QStringLiteral("frmSubLedger")); });

    // Entries: bank entries (Ctrl+N; the side-bar label "Ctrl + N - Bank Entry"); Display: their
    // register (Ctrl+H)
    W::wire(QStringLiteral("mnuBankEntry"), [] { ShowBankEntry(); });
    W::wire(QStringLiteral("mnuBankEntryRegsiter"), [] { ShowBankEntryRegister(); });
    // Display: the quick payment, quick receipt and draw receipt registers (Ctrl+T, Ctrl+U, Ctrl+V;
    // the side-bar labels of the payment and receipt books)
    W::wire(QStringLiteral("mnuQuickPaymentRegister"), [] { ShowQuickPaymentRegister(0); });
    W::wire(QStringLiteral("mnuQuickReciptRegsiter"), [] { ShowQuickPaymentRegister(1); });
    W::wire(QStringLiteral("mnuDrawReceiptRegister"), [] { ShowQuickPaymentRegister(2); });
    // Utilities: the bank reconciliation, the amount trace and the automatic expense vouchers
    W::wire(QStringLiteral("mnuBankReconciliation"), [] { ShowBankReconciliation(); });
    W::wire(QStringLiteral("mnuTraceAmountInLedger"), [] { ShowTraceAmountInLedger(); });
    W::wire(QStringLiteral("mnuAutoExpVoucher"), [] { ShowAutoExpVoucher(); });

    // Entries: new loan cases open the case book, whose New starts a case (the side-bar labels
    // "New Case" and "Case Register" run this item)
    W::wire(QStringLiteral("mnuNewCase"), [] { ShowCaseRegister(); });

    // Entries: running-balance loans given and repaid
    W::wire(QStringLiteral("mnuLoanEntry"), [] { showWindow<frmLoanEntry>(QStringLiteral("frmLoanEntry")); });
    W::wire(QStringLiteral("mnuLoanReceipt"), [] { showWindow<frmLoanReceipt>(QStringLiteral("frmLoanReceipt")); });
    // Display: a party's running-balance loans with their interest
    W::wire(QStringLiteral("mnuLoanLedger"), [] { showWindow<frmLoanLedger>(QStringLiteral("frmLoanLedger")); });

    // Help: the message templates and the SMS gateway settings
    W::wire(QStringLiteral("mnusmstemplate"), [] { showWindow<frmSMSTemplate>(QStringLiteral("frmSMSTemplate")); });

    // Display: the day book, the cash book summary, the day book cum cash book and the cash or
    // bank book (the side-bar labels "Ctrl + D - Day Book" and "Ctrl + K - Cash Book" follow them)
    W::wire(QStringLiteral("mnuDayBook"), [] { showWindow<frmDayBook>(QStringLiteral("frmDayBook")); });
    W::wire(QStringLiteral("mnuCashBookSummary"),
            [] { showWindow<frmCashBookSummary>(QStringLiteral("frmCashBookSummary")); });
    W::wire(QStringLiteral("mnuDayBookDetailed"),
            [] { showWindow<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed")); });
    W::wire(QStringLiteral("mnuCashBook"), [] { showWindow<frmCashBook>(QStringLiteral("frmCashBook")); });

    // Display: the log book (Ctrl+L); the group details window's accounts open it too
    W::wire(QStringLiteral("mnuLogBook"), [] { showWindow<frmLogBook>(QStringLiteral("frmLogBook")); });
    frmLogBook::RegisterDrillDowns();

    // Fixed plans (Masters, Entries) and the simple interest calculator (Display, Ctrl+I; its side-bar label follows)
    W::wire(QStringLiteral("mnuPlanMaster"), [] { showWindow<frmPlanMaster>(QStringLiteral("frmPlanMaster")); });
    W::wire(QStringLiteral("mnuFixedPlan"), [] { showWindow<frmFixedPlan>(QStringLiteral("frmFixedPlan")); });
    W::wire(QStringLiteral("mnuSimpleInterest"), [] { showWindow<frmSimpleInterest>(QStringLiteral("frmSimpleInterest")); });

    // Entries: old cases open the old case book (Ctrl+O), whose New starts an old case
    W::wire(QStringLiteral("mnuOldCase"), [] { ShowOldCaseRegister(); });

    // Display: the dues list
    W::wire(QStringLiteral("mnuDuesList"), [] { ShowDueList(); });
    // Display: the EMI receipt register
    W::wire(QStringLiteral("mnuEMIReceiptRegister"), [] { ShowRefNoRegister(); });
    // Display: the EMI collection book (Ctrl+B; the side-bar label "Ctrl + B - EMI Col. Book")
    W::wire(QStringLiteral("mnuCollectionRegister"), [] { ShowCollectionRegister(); });
    // Display: the bill-by-bill collection report
    W::wire(QStringLiteral("mnuAutoCollectionReport"), [] { ShowCollectionRegisterAuto(); });
    // Display: the EMI customer summary
    W::wire(QStringLiteral("mnuEMICustomerWise"), [] { ShowRefPartySummary(); });
    // Display: the case report
    W::wire(QStringLiteral("mnuCaseReport"), [] { ShowCaseReport(); });
    // Display: the case ledger
    W::wire(QStringLiteral("mnuCaseLedger"), [] { ShowCaseLedger(); });
    // Display: the case summary
    W::wire(QStringLiteral("mnuCaseWiseEMISummary"), [] { ShowCaseWiseEMISummary(); });
    // Display: the trial balance (Ctrl+E; the side-bar label "Ctrl + E - Trail Balance")
    W::wire(QStringLiteral("mnuTrail"), [] { showWindow<frmTrial>(QStringLiteral("frmTrial")); });
    // Display: the balance sheet, the profit and loss account and the trading account
    W::wire(QStringLiteral("mnuFinal_0"), [] { showWindow<frmBalanceSheet>(QStringLiteral("frmBalanceSheet")); });
    W::wire(QStringLiteral("mnuFinal_1"), [] { showWindow<frmProfitLoss>(QStringLiteral("frmProfitLoss")); });
    W::wire(QStringLiteral("mnuFinal_2"), [] { showWindow<frmTradingAccount>(QStringLiteral("frmTradingAccount")); });

    // Utilities: the reminders and the month scheduler; Help: the activity timeline
    W::wire(QStringLiteral("mnuReminders"), [] { showWindow<frmAppts>(QStringLiteral("frmAppts")); });
    W::wire(QStringLiteral("mnuSchedular"), [] { showWindow<frmCalMnth>(QStringLiteral("frmCalMnth")); });
    W::wire(QStringLiteral("mnuTimeLine"), [] { showWindow<frmTimeline>(QStringLiteral("frmTimeline")); });
    frmAppts::setListOpener([] { showWindow<frmCalList>(QStringLiteral("frmCalList")); });
    frmAppts::setSchedulerOpener([] { showWindow<frmCalMnth>(QStringLiteral("frmCalMnth")); });
    // The home panel stands in the work area behind the windows; its F1 closes the company
    // without recording the log-out time.
    W::wire(QStringLiteral("frmCalender"), [] {
        if (W* main = W::instance())
            frmCalender::showIn(main->mdiArea->viewport());
    });
    frmCalender::setCloseCompany([] {
        W* main = W::instance();
        if (!main)
            return;
        KillProcessByName(QStringLiteral("DLL Performance.exe"));
        const bool backupShown = W::runOpener(QStringLiteral("frmAutoBackup"));
        main->Disale();
        main->File->menuAction()->setVisible(true);
        if (!backupShown) {
            // Without the closing backup window, company selection follows at once.
            if (frmCalender* panel = frmCalender::instance())
                panel->close();
            emit AppEvents::instance().showCompanySelection();
        }
    });
    // Company: the manual backup (works while no company is open); company selection's F8: the
    // new financial year; the closing backup after Close Company and on a refused close
    W::wire(QStringLiteral("backup"), [] { showWindow<frmBackup>(QStringLiteral("frmBackup")); });
    frmCompanyList::setChangeYearOpener(ShowChangeFinancialYear);
    W::wire(QStringLiteral("frmAutoBackup"), [] { showWindow<frmAutoBackup>(QStringLiteral("frmAutoBackup")); });
    // Utilities: the financial year reset; Help: the repair tools
    W::wire(QStringLiteral("mnuResetFinancialYear"),
            [] { showWindow<frmResetFinancialYear>(QStringLiteral("frmResetFinancialYear")); });
    W::wire(QStringLiteral("mnuremive"), [] { showWindow<frmRemoveNull>(QStringLiteral("frmRemoveNull")); });
    // Display: the depreciation chart, the group ledger, the over-all balance report and the
    // outstanding analysis (Ctrl+Y; the side-bar label "Ctrl + Y  -  Outstanding" follows it),
    // whose W.App cells open the WhatsApp window. "Continuous Ledger" opens nothing.
    W::wire(QStringLiteral("mnuDepriciation"), [] { showWindow<frmDepriciation>(QStringLiteral("frmDepriciation")); });
    W::wire(QStringLiteral("mnuGroupLedger"), [] { showWindow<frmGroupLedger>(QStringLiteral("frmGroupLedger")); });
    W::wire(QStringLiteral("mnuOverAllBalanceReport"),
            [] { showWindow<frmOverAllBalanceReport>(QStringLiteral("frmOverAllBalanceReport")); });
    W::wire(QStringLiteral("mnuOutstanding"), [] { showWindow<frmOutstanding>(QStringLiteral("frmOutstanding")); });
    setOutstandingWhatsAppOpener([](const QString& mobile, const QString& name, Amount balance) {
        showWindow<frmWhatsapp>(QStringLiteral("frmWhatsapp"))->fillReminder(mobile, name, balance);
    });
}

}  // namespace hv
