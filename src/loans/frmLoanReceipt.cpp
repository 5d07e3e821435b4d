#include "loans/frmLoanReceipt.h"

#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "loans/LoanPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

const QString kLoanReceiptWindow = QStringLiteral("frmLoanReceipt");

enum LrColumn { lrId = 0, lrNo = 1, lrParty = 2, lrRef = 3, lrLoan = 4, lrInterest = 5, lrRemarks = 6 };

// Selects the listed account of that id, adding it when the list does not hold it (an account
// renamed or moved since the list was filled).
void lrSelectAccount(QComboBox* box, qint64 id, const QString& name) {
    int i = box->findData(id);
    if (i < 0) {
        box->addItem(name, id);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

}  // namespace

frmLoanReceipt::frmLoanReceipt(QWidget* parent) : LoanWindowBase(parent) {
    setObjectName(kLoanReceiptWindow);
    setWindowTitle(QStringLiteral("LOAN RECEIPT"));
    buildUi();
    WindowKeys::install(this, [this] { close(); });
    installEntryGuard();

    LoadAllAccount1();
    LoadAllAccount();
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {kLoanReceiptKind});
    txtTotalAmount->setText(QStringLiteral("0"));
    markEntryClean();
    txtDate->setFocus();
}

void frmLoanReceipt::buildUi() {
    resize(pxFromTwips(14500), pxFromTwips(8200));
    buildHead(QStringLiteral("LOAN RECEIPT"));
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboAccountName1 = named(new QComboBox(this), "cboAccountName1");
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    optLoanAmt = named(new QRadioButton(QStringLiteral("Loan"), this), "optLoanAmt");
    optIntAmt = named(new QRadioButton(QStringLiteral("Interest"), this), "optIntAmt");
    optLoanAmt->setChecked(true);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);

    Lv1 = named(new QTreeView(this), "Lv1");
    Lv1Rows = new TypedListModel({{"", 250, Qt::AlignLeft, CellKind::Integer, true},
                                  {"Rec. No", 1200, Qt::AlignLeft},
                                  {"Account Name", 4800, Qt::AlignLeft},
                                  {"Ref No.", 0, Qt::AlignRight},
                                  {"Loan Amt", 1800, Qt::AlignRight, CellKind::Amount00},
                                  {"Int Amt.", 1800, Qt::AlignRight, CellKind::Amount00},
                                  {"Remarks", 3000, Qt::AlignLeft}},
                                 Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    fitLargestAmount(Lv1, {lrLoan, lrInterest});
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    buildTotalBox();

    cmdSave = named(new QPushButton(kSaveCaption, this), "cmdSave");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");

    fraHidden = named(new QFrame(this), "fraHidden");
    txtVoucherID = named(new QLineEdit(fraHidden), "txtVoucherID");
    txtAccountID = named(new QLineEdit(fraHidden), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(fraHidden), "txtAccountID1");
    txtTranType = named(new QLineEdit(kLoanReceiptKind, fraHidden), "txtTranType");
    auto* hidden = new QHBoxLayout(fraHidden);
    for (QLineEdit* e : {txtVoucherID, txtAccountID, txtAccountID1, txtTranType})
        hidden->addWidget(e);
    fraHidden->hide();

    auto* g = new QGridLayout;
    int r = 0;
    addDateRow(g, r);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Payment Mode"), this), r, 0);
    g->addWidget(cboAccountName1, r, 1);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Account Name"), this), r, 0);
    g->addWidget(cboAccountName, r, 1);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Amount"), this), r, 0);
    g->addWidget(txtAmount, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Adjustment"), this), r, 2);
    auto* opts = new QHBoxLayout;
    opts->addWidget(optLoanAmt);
    opts->addWidget(optIntAmt);
    g->addLayout(opts, r, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Remarks"), this), r, 0);
    g->addWidget(cboShortNarration, r, 1, 1, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);

    QHBoxLayout* totals = totalsRow();

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(g);
    main->addLayout(buttons);
    main->addWidget(Lv1, 1);
    main->addLayout(totals);
    main->addWidget(fraHidden);

    setTabOrder(txtDate, txtVchNo);
    setTabOrder(txtVchNo, cboAccountName1);
    setTabOrder(cboAccountName1, cboAccountName);
    setTabOrder(cboAccountName, txtAmount);
    setTabOrder(txtAmount, optLoanAmt);
    setTabOrder(optLoanAmt, optIntAmt);
    setTabOrder(optIntAmt, cboShortNarration);
    setTabOrder(cboShortNarration, cmdSave);

    FocusColors::install({txtDate}, kRestColor, kWhite, false);
    CompleteTypedDate(txtDate, dtpDate, txtVchNo, YearRule::ShortText, [this] { dateAccepted(); });
    for (QObject* o : std::initializer_list<QObject*>{txtVchNo, cboAccountName1, cboAccountName, txtAmount,
                                                      optLoanAmt, optIntAmt, cboShortNarration})
        o->installEventFilter(this);

    connect(cmdSave, &QPushButton::clicked, this, &frmLoanReceipt::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLoanReceipt::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLoanReceipt::close);
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LoadVoucherForUpdate(dayStamp(Lv1Rows, index.row()).voucherId);
    });
    connect(cboAccountName1, &QComboBox::currentIndexChanged, this, [this] { GETAccount1ID(); });
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { GetAccountID(); });
}

// ---- lists and lookups ----

void frmLoanReceipt::LoadAllAccount1() {
    try {
        fillAccountBox(cboAccountName1, loanReceiptCashAccounts());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLoanReceipt::LoadAllAccount() {
    try {
        fillAccountBox(cboAccountName, loanParties());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The ids come with the listed items the user chose.
void frmLoanReceipt::GetAccountID() {
    m_partyId = cboAccountName->currentIndex() < 0 ? 0 : cboAccountName->currentData().toLongLong();
    txtAccountID->setText(m_partyId ? QString::number(m_partyId) : QString());
}

void frmLoanReceipt::GETAccount1ID() {
    m_cashId = cboAccountName1->currentIndex() < 0 ? 0 : cboAccountName1->currentData().toLongLong();
    txtAccountID1->setText(m_cashId ? QString::number(m_cashId) : QString());
}

void frmLoanReceipt::Lv1Load() {
    try {
        const QVector<LoanDayRow> day = loanReceiptDay(dtpDate->date());
        QVector<TypedRow> rows;
        rows.reserve(day.size());
        Amount total;
        for (const LoanDayRow& d : day) {
            const bool loan = d.subType == kLoanSubType;
            TypedRow r{{d.stamp.voucherId, d.billNo, d.partyName, d.refNo, loan ? TypedCell(d.amount) : TypedCell(),
                        loan ? TypedCell() : TypedCell(d.amount), d.remarks}};
            keepDayStamp(r, d.stamp);
            rows << r;
            total += d.amount;
        }
        Lv1Rows->setRows(std::move(rows));
        txtTotalAmount->setText(total.plain());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- save, delete, clean ----

void frmLoanReceipt::cmdSave_Click() {
    const std::optional<Amount> amount = readSaveAmount(QStringLiteral("Amount"));
    if (!amount)
        return;
    GETAccount1ID();
    GetAccountID();
    LoanReceiptForm f;
    f.loaded = updateMode() ? m_loaded : VoucherStamp{};
    f.vchNoText = txtVchNo->text();
    f.date = dtpDate->date();
    f.cash = AccountPick{m_cashId, cboAccountName1->currentText()};
    f.party = AccountPick{m_partyId, cboAccountName->currentText()};
    f.interest = optIntAmt->isChecked();
    f.amount = *amount;
    f.remarks = cboShortNarration->currentText();
    f.userId = login().CurrentUserID;
    f.userName = login().CurrentUserName;
    f.loginNo = login().CurrentLoginNo;
    if (!runPosting([&] { saveLoanReceipt(f); }))
        return;
    Msg::box(txtTranType->text() + QStringLiteral(" Saved Sucessfully"), MsgButtons::Ok, MsgIcon::Information,
             QStringLiteral(""));
    Clean();
    Lv1Load();
}

void frmLoanReceipt::Clean() {
    txtVchNo->clear();
    txtAmount->clear();
    cboShortNarration->setEditText(QString());
    txtVoucherID->clear();
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    m_loaded = {};
    markEntryClean();
    txtDate->setFocus();
}

void frmLoanReceipt::cmdDelete_Click() { deleteTickedOrLoaded(true); }

// ---- reopening ----

bool frmLoanReceipt::loadReceipt(qint64 voucherId) {
    const std::optional<StoredLoanVoucher> v =
        readForUpdate(voucherId, kLoanReceiptKind, QStringLiteral("loan receipt"));
    if (!v)
        return false;
    showLoadedHead(*v);
    lblHeader->setText(v->stamp.kind.toUpper());
    lrSelectAccount(cboAccountName1, v->cashId, v->cashName);
    lrSelectAccount(cboAccountName, v->partyId, v->partyName);
    cboShortNarration->setEditText(v->remarks);
    (v->subType == kLoanSubType ? optLoanAmt : optIntAmt)->setChecked(true);
    GETAccount1ID();
    GetAccountID();
    markEntryClean();
    txtDate->setFocus();
    return true;
}

void frmLoanReceipt::LoadLoanReceiptForUpdate(qint64 voucherId) {
    reopenIn<frmLoanReceipt>(kLoanReceiptWindow, voucherId, &frmLoanReceipt::loadReceipt);
}

void frmLoanReceipt::RegisterLoanReceiptLoader() {
    registerVoucherLoader(kLoanReceiptKind, std::nullopt,
                          [](qint64 voucherId, const VoucherKind&) { LoadLoanReceiptForUpdate(voucherId); });
}

// ---- keys ----

QString frmLoanReceipt::entrySnapshot() const {
    return QStringList{txtAmount->text(), cboShortNarration->currentText()}.join(QChar(0x1f));
}

bool frmLoanReceipt::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (watched == txtVchNo) {
            cboAccountName1->setFocus();
            return true;
        }
        if (watched == cboAccountName1) {
            cboAccountName->setFocus();
            return true;
        }
        if (watched == cboAccountName) {
            GetAccountID();
            txtAmount->setFocus();
            return true;
        }
        if (watched == txtAmount) {
            optLoanAmt->setFocus();
            return true;
        }
        if (watched == optLoanAmt || watched == optIntAmt) {
            cboShortNarration->setFocus();
            return true;
        }
        if (watched == cboShortNarration) {
            cmdSave->setFocus();
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtVchNo && !updateMode() && reason != Qt::PopupFocusReason) {
            GetVchNo();
            txtVchNo->selectAll();
        } else if ((watched == cboAccountName1 || watched == cboAccountName) && reason != Qt::PopupFocusReason) {
            static_cast<QComboBox*>(watched)->showPopup();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
