// Reopening a saved case in the case window: the stored rows back into the controls, the window
// in "&Update", and the dispatcher's door for "New Case" vouchers.
#include "app/Captions.h"
#include "platform/Clock.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "cases/CaseLists.h"
#include "cases/CaseReopen.h"
#include "cases/frmCase.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace hv {

namespace {

// The columns a reopened case must hold: the window cannot show the case without them.
const QStringList kClRequired = {"VoucherID", "TransactionType", "VchNo",        "AccountID",     "AccountName",
                                 "PartyID",   "PartyName",       "LoanMasterID", "LoanMasterName"};

// Runs one step of the later part of the load: a step that fails is passed over.
template <class F>
void clSkip(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

bool frmCase::LoadNewCaseForUpdate(const QString& key) {
    const std::optional<StoredCase> stored = readCaseToOpen(key, QStringLiteral("New Case"), kClRequired);
    if (!stored)
        return false;
    const QVariantMap& v = stored->voucher;
    auto col = [&v](const char* name) { return v.value(QString::fromLatin1(name)); };

    // ---- the window back to its blank state: nothing of the case shown before stays ----
    CleanBox();
    for (QFrame* f : {fraAttachements, fraInterest, fraAccount, fraPayment})
        f->hide();
    setPayingKey(0);
    setShownCaseKey(0);
    for (QLineEdit* e : {txtLoanMasterID, txtRefID, txtGraceDays, txtTempAmt,
                         txtInterestRate, txtPeriod, txtTempIntAmt, txtCardTransactionNo1, txtCardTransactionNo2,
                         txteWalletTransactionNo, txtBankTransactionNo})
        e->clear();
    for (QComboBox* c : {cboAccountName1, cboLoanMaster, cboBrokerName, cboChargesType, cboFineType, cboYears,
                         cboCardAccountName1, cboCardAccountName2, cboeWalletAccountName, cboBankAccountName})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    cboFrequency->setCurrentIndex(1);
    for (DateBox* d : {dtpStartOn, dtpCaseEndDate})
        d->setDate(clockToday());
    LoanFieldCount = 0;
    for (int n = 1; n <= 30; ++n) {
        lblField[size_t(n)]->setText(QStringLiteral("Field %1").arg(n));
        lblField[size_t(n)]->hide();
        txtOT[size_t(n)]->hide();
    }

    // ---- the case: what both case windows show, then this window's own boxes ----
    showStoredCase(*stored);
    // A case stored without a cheque date proposes its own date, as a new case does.
    m_proposedChequeDate = QDate();
    proposeChequeDate(dtpDate->date());
    // The paying account's name first: choosing it clears the id box.
    showInCombo(cboAccountName1, col("AccountName").toString(), true);
    setPayingKey(col("AccountID").toLongLong());
    showInCombo(cboRelation, storedText(col("Transport")), false);
    txtGFatherName->setText(storedText(col("Station")));

    // From here a value the window cannot take is passed over and the control keeps its value.
    clSkip([&] {
        const QDate start = dateFromIso(col("StartOn"));
        if (start.isValid())
            dtpStartOn->setDate(start);
        txtStartOnDate->setText(formatDate(dtpStartOn->date()));
    });
    txtDocument->setPlainText(storedText(col("Documents")));
    txtGraceDays->setText(storedText(col("Fuel")));
    auto account = [&](const char* column, QComboBox* combo) {
        const qint64 id = qint64(col(column).toDouble());
        if (id != 0 && stored->accountNames.contains(id))
            showInCombo(combo, stored->accountNames.value(id), true);
    };
    if (storedIsSet(col("ToDate"))) {
        const QDate end = dateFromIso(col("ToDate"));
        if (end.isValid()) {
            dtpCaseEndDate->setDate(end);
            txtCaseEndDate->setText(formatDate(end));
        }
    }
    txtFine->setText(storedNumberText(col("Surcharge")));
    if (storedIsSet(col("UnitName")))
        showInCombo(cboFineType, storedText(col("UnitName")), false);
    account("ON18", cboCardAccountName1);
    account("ON9", cboCardAccountName2);
    account("ON10", cboeWalletAccountName);
    account("ON11", cboBankAccountName);
    txtCashAmt->setText(storedNumberText(col("ON14")));
    txtCardAmt->setText(storedNumberText(col("ON15")));
    txtChequeAmt->setText(storedNumberText(col("ON16")));
    txtCardAmt2->setText(storedNumberText(col("ON7")));
    txteWalletAmt->setText(storedNumberText(col("ON8")));
    txtChequeNo->setText(storedText(col("ChequeNo")));
    if (storedIsSet(col("ChequeDate"))) {
        const QDate cheque = dateFromIso(col("ChequeDate"));
        if (cheque.isValid())
            dtpChequeDate->setDate(cheque);
    }
    txtBankName->setText(storedText(col("BankName")));
    QLineEdit* paths[] = {txtPhoto1, txtPhoto2, txtPhoto3, txtPhoto4};
    QLabel* pictures[] = {imgPhoto1, imgPhoto2, imgPhoto3, imgPhoto4};
    for (int i = 0; i < 4; ++i) {
        const QString path = storedText(v.value(QStringLiteral("Attachment%1").arg(i + 1)));
        paths[i]->setText(path);
        if (path.isEmpty())
            continue;
        const QPixmap picture(path);
        if (!picture.isNull())
            pictures[i]->setPixmap(picture.scaled(pictures[i]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // ---- the schedule: each instalment keeps its RefID in the hidden column ----
    showStoredSchedule(*stored, QStringLiteral("RefAmount"));
    GridColForceFit();

    // ---- the attachments ----
    Grid2->setUpdatesEnabled(false);
    Grid2->setRowCount(0);
    if (!stored->attachments.isEmpty()) {
        for (const QVariantMap& a : stored->attachments) {
            const int r = Grid2->rowCount();
            cmdEdit_Click(5);
            Grid2->item(r, AttId)->setText(storedNumberText(a.value(QStringLiteral("ItemId"))));
            Grid2->item(r, AttTitle)->setText(storedText(a.value(QStringLiteral("OT1"))));
            Grid2->item(r, AttPath)->setText(storedText(a.value(QStringLiteral("OM1"))));
        }
        cmdAttach->setText(QStringLiteral("Attach = ") + QString::number(qint64(stored->attachments.size())));
    }
    Grid2->setUpdatesEnabled(true);

    // ---- update mode ----
    enterUpdateMode();
    cmdPrint->setEnabled(true);

    // ---- the loan type's fields ----
    clSkip([this] { GETLoanMasterID(); });
    clSkip([this] { GETLoanMasterAddField(); });
    clSkip([this] { GetLoadTxtField(); });

    // A case with a receipt set off against it keeps its terms and schedule.
    setTermsLocked(stored->hasReceipts);
    txtDate->setFocus();
    return true;
}

frmCase* frmCase::OpenNewCaseForUpdate(const QString& key) {
    return openStoredCase<frmCase>(QStringLiteral("frmCase"), key, QStringLiteral("New Case"), kClRequired,
                                   &frmCase::LoadNewCaseForUpdate);
}

void frmCase::RegisterCaseLoaders() {
    registerVoucherLoader(QStringLiteral("New Case"), std::nullopt, [](qint64 voucherId, const VoucherKind&) {
        OpenNewCaseForUpdate(QString::number(voucherId));
    });
}

}  // namespace hv
