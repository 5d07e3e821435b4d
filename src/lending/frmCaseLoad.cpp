// Reopening a saved case in the case window: the stored rows back into the controls, the window
// in "&Update", and the dispatcher's door for "New Case" vouchers.
#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "lending/CaseLists.h"
#include "lending/CaseReopen.h"
#include "lending/frmCase.h"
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
constexpr const char* kClRequired[] = {"VoucherID", "TransactionType", "VchNo",        "AccountID",     "AccountName",
                                       "PartyID",   "PartyName",       "LoanMasterID", "LoanMasterName"};

// A stored number as a box shows it: plain, "0" when empty.
QString clNumber(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : plainNumber(v.toDouble()); }

// A stored value as text: empty when empty; a number in plain form.
QString clText(const QVariant& v) {
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return plainNumber(v.toDouble());
    return v.toString();
}

bool clIsSet(const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); }

// Shows a text in a combo. An editable combo takes it as typed; a list takes the item of that
// text (letter case ignored), and, with addMissing, a name no longer in the list is added so that
// the case keeps it. False when the combo could not show it.
bool clSetCombo(QComboBox* combo, const QString& text, bool addMissing) {
    if (combo->isEditable()) {
        combo->setEditText(text);
        return true;
    }
    int i = combo->findText(text, Qt::MatchFixedString);
    if (i < 0 && addMissing && !text.isEmpty()) {
        combo->addItem(text);
        i = combo->count() - 1;
    }
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

// The case named by OpenRecordID, read and checked before the window is touched; nullopt after
// the message.
std::optional<StoredCase> clReadForReopen() {
    const std::optional<qint64> key = caseKeyFromText(login().OpenRecordID);
    if (!key) {
        Msg::error(13, QStringLiteral("Type mismatch"));
        return std::nullopt;
    }
    std::optional<StoredCase> c;
    try {
        c = readStoredCase(*key);
    } catch (const std::exception& e) {
        Msg::error(e);
        return std::nullopt;
    }
    if (!c) {
        Msg::exclamation(QStringLiteral("No case of this number to open."));
        return std::nullopt;
    }
    for (const char* column : kClRequired) {
        if (c->voucher.value(QString::fromLatin1(column)).isNull()) {
            Msg::error(94, QStringLiteral("Invalid use of Null"));
            return std::nullopt;
        }
    }
    // The case date must be one the window's date box takes: a date of the financial year.
    const QDate date = dateFromIso(c->voucher.value(QStringLiteral("EntryDate")));
    std::pair<QDate, QDate> year;
    try {
        year = CaseLists::financialYear();
    } catch (const std::exception&) {
    }
    if (!date.isValid() || (year.first.isValid() && year.second.isValid() && (date < year.first || date > year.second))) {
        Msg::error(380, QStringLiteral("Invalid property value"));
        return std::nullopt;
    }
    return c;
}

// Runs one step of the later part of the load: a step that fails is passed over.
template <class F>
void clSkip(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

bool frmCase::LoadNewCaseForUpdate() {
    const std::optional<StoredCase> stored = clReadForReopen();
    if (!stored)
        return false;
    const QVariantMap& v = stored->voucher;
    auto col = [&v](const char* name) { return v.value(QString::fromLatin1(name)); };

    // ---- the window back to its blank state: nothing of the case shown before stays ----
    CleanBox();
    for (QFrame* f : {fraAttachements, fraInterest, fraAccount, fraPayment})
        f->hide();
    for (QLineEdit* e : {txtVoucherID, txtAccountID1, txtLoanMasterID, txtRefID, txtGraceDays, txtTempAmt,
                         txtInterestRate, txtPeriod, txtTempIntAmt, txtCardTransactionNo1, txtCardTransactionNo2,
                         txteWalletTransactionNo, txtBankTransactionNo})
        e->clear();
    for (QComboBox* c : {cboAccountName1, cboLoanMaster, cboBrokerName, cboChargesType, cboFineType, cboYears,
                         cboCardAccountName1, cboCardAccountName2, cboeWalletAccountName, cboBankAccountName})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    cboFrequency->setCurrentIndex(1);
    for (DateBox* d : {dtpStartOn, dtpCaseEndDate, dtpChequeDate})
        d->setDate(QDate::currentDate());
    LoanFieldCount.clear();
    for (int n = 1; n <= 30; ++n) {
        lblField[size_t(n)]->setText(QStringLiteral("Field %1").arg(n));
        lblField[size_t(n)]->hide();
        txtOT[size_t(n)]->hide();
    }

    // ---- the case ----
    txtVoucherID->setText(QString::number(col("VoucherID").toLongLong()));
    txtTranType->setText(col("TransactionType").toString());
    txtvchno->setText(clNumber(col("VchNo")));
    txtPurchaseBillNo->setText(clText(col("PurchaseBillNo")));
    dtpDate->setDate(dateFromIso(col("EntryDate")));
    txtDate->setText(formatDate(dtpDate->date()));
    // The paying account's name first: choosing it clears the id box.
    clSetCombo(cboAccountName1, col("AccountName").toString(), true);
    txtAccountID1->setText(clNumber(col("AccountID")));
    // The customer's id belongs to the name shown.
    m_pickedAccount = col("PartyName").toString();
    txtAccount->setText(m_pickedAccount);
    txtAccountID->setText(clNumber(col("PartyID")));
    fraAccount->hide();
    txtLoanMasterID->setText(clNumber(col("LoanMasterID")));
    clSetCombo(cboLoanMaster, col("LoanMasterName").toString(), true);
    clSetCombo(cboRelation, clText(col("Transport")), false);
    txtGFatherName->setText(clText(col("Station")));
    txtFinanceAmt->setText(clNumber(col("FinanceAmt")));
    txtInterestAmt->setText(clNumber(col("InterestAmt")));
    txtNoOfInstallment->setText(clNumber(col("NoOfInstallments")));
    txtFirstEMI->setText(clNumber(col("FirstEMIAmt")));
    txtRestEMI->setText(clNumber(col("RestEMIAmt")));

    // From here a value the window cannot take is passed over and the control keeps its value.
    clSkip([&] {
        const QDate start = dateFromIso(col("StartOn"));
        if (start.isValid())
            dtpStartOn->setDate(start);
        txtStartOnDate->setText(formatDate(dtpStartOn->date()));
    });
    txtDays->setText(clNumber(col("Frequency")));
    clSetCombo(cboFrequency, col("FrequencyType").toString(), false);
    txtGName->setText(clText(col("GuarantorName")));
    txtGAddress->setText(clText(col("GuarantorAddress")));
    txtGPhone->setText(clText(col("GuarantorPhone")));
    txtDocument->setPlainText(clText(col("Documents")));
    txtGraceDays->setText(clText(col("Fuel")));
    clSetCombo(cboYears, col("Status").toString(), false);
    txtFileCharge->setText(clNumber(col("Charges")));
    auto account = [&](const char* column, QComboBox* combo) {
        const qint64 id = qint64(col(column).toDouble());
        if (id != 0 && stored->accountNames.contains(id))
            clSetCombo(combo, stored->accountNames.value(id), true);
    };
    account("BrokerID", cboBrokerName);
    if (clIsSet(col("InvoiceTypeName")))
        clSetCombo(cboChargesType, col("InvoiceTypeName").toString(), false);
    if (clIsSet(col("ToDate"))) {
        const QDate end = dateFromIso(col("ToDate"));
        if (end.isValid()) {
            dtpCaseEndDate->setDate(end);
            txtCaseEndDate->setText(formatDate(end));
        }
    }
    txtFine->setText(clNumber(col("Surcharge")));
    if (clIsSet(col("UnitName")))
        clSetCombo(cboFineType, clText(col("UnitName")), false);
    txtTempAmt->setText(clNumber(col("ON1")));
    txtInterestRate->setText(clNumber(col("ON2")));
    txtPeriod->setText(clNumber(col("ON3")));
    txtTempIntAmt->setText(clNumber(col("ON4")));
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->setText(clText(v.value(QStringLiteral("OT%1").arg(n))));
    account("ON18", cboCardAccountName1);
    account("ON9", cboCardAccountName2);
    account("ON10", cboeWalletAccountName);
    account("ON11", cboBankAccountName);
    txtCashAmt->setText(clNumber(col("ON14")));
    txtCardAmt->setText(clNumber(col("ON15")));
    txtChequeAmt->setText(clNumber(col("ON16")));
    txtCardAmt2->setText(clNumber(col("ON7")));
    txteWalletAmt->setText(clNumber(col("ON8")));
    txtChequeNo->setText(clText(col("ChequeNo")));
    if (clIsSet(col("ChequeDate"))) {
        const QDate cheque = dateFromIso(col("ChequeDate"));
        if (cheque.isValid())
            dtpChequeDate->setDate(cheque);
    }
    txtBankName->setText(clText(col("BankName")));
    QLineEdit* paths[] = {txtPhoto1, txtPhoto2, txtPhoto3, txtPhoto4};
    QLabel* pictures[] = {imgPhoto1, imgPhoto2, imgPhoto3, imgPhoto4};
    for (int i = 0; i < 4; ++i) {
        const QString path = clText(v.value(QStringLiteral("Attachment%1").arg(i + 1)));
        paths[i]->setText(path);
        if (path.isEmpty())
            continue;
        const QPixmap picture(path);
        if (!picture.isNull())
            pictures[i]->setPixmap(picture.scaled(pictures[i]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // ---- the schedule: each instalment keeps its RefID in the hidden column ----
    Grid->setUpdatesEnabled(false);
    Grid->setRowCount(0);
    for (const QVariantMap& ref : stored->schedule) {
        const int r = GridAddItem();
        setGridCellText(r, GridRefID, QString::number(qint64(ref.value(QStringLiteral("RefID")).toDouble())));
        setGridCellText(r, GridNo, clNumber(ref.value(QStringLiteral("RefNo"))));
        setGridCellText(r, GridAmount, format00(ref.value(QStringLiteral("RefAmount")).toDouble()));
        setGridCellText(r, GridDueDate, formatDate(dateFromIso(ref.value(QStringLiteral("DueDate")))));
        setGridCellText(r, GridChqNo, clText(ref.value(QStringLiteral("OT4"))));
    }
    Grid->setUpdatesEnabled(true);
    GridColForceFit();

    // ---- the attachments ----
    Grid2->setUpdatesEnabled(false);
    Grid2->setRowCount(0);
    if (!stored->attachments.isEmpty()) {
        for (const QVariantMap& a : stored->attachments) {
            const int r = Grid2->rowCount();
            cmdEdit_Click(5);
            Grid2->item(r, AttId)->setText(clNumber(a.value(QStringLiteral("ItemId"))));
            Grid2->item(r, AttTitle)->setText(clText(a.value(QStringLiteral("OT1"))));
            Grid2->item(r, AttPath)->setText(clText(a.value(QStringLiteral("OM1"))));
        }
        cmdAttach->setText(QStringLiteral("&Attach = ") + QString::number(qint64(stored->attachments.size())));
    }
    Grid2->setUpdatesEnabled(true);

    // ---- update mode ----
    fraParty->setEnabled(true);
    fraEMI->setEnabled(true);
    cmdNew->setText(kUpdateCaption);
    cmdDelete->setEnabled(true);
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

frmCase* frmCase::OpenNewCaseForUpdate() {
    // The window opens only for a case it can show.
    if (!clReadForReopen())
        return nullptr;
    auto* w = showWindow<frmCase>(QStringLiteral("frmCase"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w->LoadNewCaseForUpdate() ? w : nullptr;
}

void frmCase::RegisterCaseLoaders() {
    registerVoucherLoader(QStringLiteral("New Case"), std::nullopt, [](qint64) { OpenNewCaseForUpdate(); });
}

}  // namespace hv
