#include "draws/frmDrawReceipt.h"

#include "app/CompanyOptions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountLoader.h"
#include "masters/Balances.h"
#include "masters/frmAccounts.h"
#include "masters/frmStdNarration.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kDrSave = QStringLiteral("&Save");
const QString kDrUpdate = QStringLiteral("&Update");

QLabel* drCaption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A frame laid over the day list: it paints its own background.
QFrame* drOverlay(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    return f;
}

QString drWeekday(const QDate& d) { return QStringLiteral("(") + QLocale::c().toString(d, QStringLiteral("ddd")) + QStringLiteral(")"); }
}  // namespace

frmDrawReceipt::frmDrawReceipt(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DRAW RECEIIPT"));
    buildUi();
    wire();

    // Opening.
    move(0, 0);
    fraCheque->hide();
    for (QLabel* l : {lblBalance, lblBalance1, lblDrawNos})
        setBackColor(l, oleColor(kWhite));
    runShowingErrors([this] { LoadCashBankAccount(); });
    runShowingErrors([this] { LvLoadAccount(); });
    runShowingErrors([this] { LoadAllBroker(); });
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {drawReceiptKind()}, OnEmpty::Keep);
    runShowingErrors([this] { GetEntrySetting(); });
    PaintListViewStripes(Lv1);
    PaintListViewStripes(LvAccount);
    PaintListViewStripes(LvRef, kWhite, 16115898);
    txtDate->setFocus();
}

frmDrawReceipt::~frmDrawReceipt() = default;

void frmDrawReceipt::buildUi() {
    auto* root = new QVBoxLayout(this);

    // ---- fraVoucher: the top strip ----
    fraVoucher = named(new QFrame(this), "fraVoucher");
    auto* top = new QHBoxLayout(fraVoucher);
    top->setContentsMargins(4, 2, 4, 2);
    lblHeader = named(new QLabel(QStringLiteral("DRAW RECEIPT"), fraVoucher), "lblHeader");
    setHeaderFont(lblHeader);
    txtDate = named(new QLineEdit(fraVoucher), "txtDate");
    txtDate->setFixedWidth(pxFromTwips(1500));
    dtpDate = named(new DateBox(fraVoucher), "dtpDate");
    dtpDate->setFocusPolicy(Qt::ClickFocus);
    lblDay = named(new QLabel(fraVoucher), "lblDay");
    lblDay->setMinimumWidth(pxFromTwips(700));
    lblMode = named(new QLabel(QStringLiteral("Payment Mode"), fraVoucher), "lblMode");
    cboAccountName1 = named(new QComboBox(fraVoucher), "cboAccountName1");
    cboAccountName1->setMinimumWidth(pxFromTwips(3000));
    lblBalance1 = named(new QLabel(fraVoucher), "lblBalance1");
    cmdclose = named(new QPushButton(QStringLiteral("X"), fraVoucher), "cmdclose");
    cmdclose->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lblHeader);
    top->addSpacing(12);
    top->addWidget(drCaption(QStringLiteral("Date"), fraVoucher));
    top->addWidget(txtDate);
    top->addWidget(dtpDate);
    top->addWidget(lblDay);
    top->addWidget(lblMode);
    top->addWidget(cboAccountName1);
    top->addWidget(lblBalance1);
    top->addStretch(1);
    top->addWidget(cmdclose);
    root->addWidget(fraVoucher);

    // ---- fraDr: the body ----
    fraDr = named(new QFrame(this), "fraDr");
    auto* body = new QVBoxLayout(fraDr);
    body->setContentsMargins(4, 2, 4, 2);
    auto* fields = new QGridLayout;
    txtVchNo = named(new QLineEdit(fraDr), "txtVchNo");
    txtVchNo->setFixedWidth(pxFromTwips(1200));
    txtAccountName = named(new QLineEdit(fraDr), "txtAccountName");
    txtAccountName->setMinimumWidth(pxFromTwips(3600));
    txtAmount = named(new QLineEdit(fraDr), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    cboShortNarration = named(new QComboBox(fraDr), "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setMinimumWidth(pxFromTwips(3000));
    cmdSave = named(new QPushButton(kDrSave, fraDr), "cmdSave");
    fields->addWidget(drCaption(QStringLiteral("Receipt No."), fraDr), 0, 0);
    fields->addWidget(drCaption(QStringLiteral("Account Name"), fraDr), 0, 1);
    fields->addWidget(drCaption(QStringLiteral("Total Amount"), fraDr), 0, 2);
    fields->addWidget(drCaption(QStringLiteral("Remarks"), fraDr), 0, 3);
    fields->addWidget(txtVchNo, 1, 0);
    fields->addWidget(txtAccountName, 1, 1);
    fields->addWidget(txtAmount, 1, 2);
    fields->addWidget(cboShortNarration, 1, 3);
    fields->addWidget(cmdSave, 1, 4);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);
    fitLargestAmount({txtAmount});
    body->addLayout(fields);

    auto* infoRow = new QHBoxLayout;
    lblBalance = named(new QLabel(fraDr), "lblBalance");
    lblDrawNos = named(new QLabel(QStringLiteral("Draw No's : "), fraDr), "lblDrawNos");
    lblBalance->setAutoFillBackground(true);
    lblDrawNos->setAutoFillBackground(true);
    infoRow->addWidget(lblBalance);
    infoRow->addWidget(lblDrawNos, 1);
    body->addLayout(infoRow);

    auto* extras = new QHBoxLayout;
    fraBroker = named(new QFrame(fraDr), "fraBroker");
    auto* bl = new QHBoxLayout(fraBroker);
    bl->setContentsMargins(0, 0, 0, 0);
    cboBrokerName = named(new QComboBox(fraBroker), "cboBrokerName");
    cboBrokerName->setMinimumWidth(pxFromTwips(3000));
    bl->addWidget(drCaption(QStringLiteral("Agent"), fraBroker));
    bl->addWidget(cboBrokerName);
    fraBroker->hide();
    fraCheque = named(new QFrame(fraDr), "fraCheque");
    auto* cl = new QHBoxLayout(fraCheque);
    cl->setContentsMargins(0, 0, 0, 0);
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    cboBankName = named(new QComboBox(fraCheque), "cboBankName");
    cboBankName->setEditable(true);
    cboBankName->setInsertPolicy(QComboBox::NoInsert);
    cl->addWidget(drCaption(QStringLiteral("Cheque No."), fraCheque));
    cl->addWidget(txtChequeNo);
    cl->addWidget(drCaption(QStringLiteral("Cheque Date"), fraCheque));
    cl->addWidget(txtChequeDt);
    cl->addWidget(drCaption(QStringLiteral("Bank Name"), fraCheque));
    cl->addWidget(cboBankName, 1);
    extras->addWidget(fraBroker);
    extras->addWidget(fraCheque, 1);
    extras->addStretch(0);
    body->addLayout(extras);

    // The day list, with the search frame and the spread laid over it.
    auto* listArea = new QGridLayout;
    Lv1 = named(new QTreeWidget(fraDr), "Lv1");
    Lv1->setMinimumHeight(pxFromTwips(3600));
    fraAccount = drOverlay(fraDr, "fraAccount");
    auto* al = new QVBoxLayout(fraAccount);
    LvAccount = named(new QTreeWidget(fraAccount), "LvAccount");
    setUpListColumns(LvAccount, {{"AccountID", 0, Qt::AlignLeft},
                                 {"AccountName", 4500, Qt::AlignLeft},
                                 {"Draw No.", 2300, Qt::AlignLeft},
                                 {"Group Name", 0, Qt::AlignLeft},
                                 {"Address", 2000, Qt::AlignLeft},
                                 {"City", 2000, Qt::AlignLeft}});
    al->addWidget(LvAccount, 1);
    al->addWidget(new QLabel(QStringLiteral("(Press Alt + L : View Ledger) (F3:Add New) "), fraAccount));
    fraAccount->hide();

    fraRef = named(new QGroupBox(QStringLiteral("Adjust This Draw Against"), fraDr), "fraRef");
    fraRef->setAutoFillBackground(true);
    auto* rl = new QVBoxLayout(fraRef);
    LvRef = named(new QTreeWidget(fraRef), "LvRef");
    setUpListColumns(LvRef, {{"AccountID", 0, Qt::AlignLeft},
                             {"Draw No.", 1200, Qt::AlignCenter},
                             {"Name", 2500, Qt::AlignLeft},
                             {"Amount", 1500, Qt::AlignRight},
                             {"Adj. Amt.", 1500, Qt::AlignRight},
                             {"Bal. Amt.", 1500, Qt::AlignRight}});
    fitLargestAmount(LvRef, {3, 4, 5});
    txtAdjAmt = named(new QLineEdit(LvRef->viewport()), "txtAdjAmt");
    txtAdjAmt->setAlignment(Qt::AlignRight);
    txtAdjAmt->hide();
    rl->addWidget(LvRef, 1);
    auto* totals = new QHBoxLayout;
    lblRefBillAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefBillAmt");
    lblRefRectAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefRectAmt");
    lblRefBalAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefBalAmt");
    cmdContinue = named(new QPushButton(QStringLiteral("Continue"), fraRef), "cmdContinue");
    cmdCloseRef = named(new QPushButton(QStringLiteral("X"), fraRef), "cmdCloseRef");
    totals->addWidget(new QLabel(QStringLiteral("Total Amt."), fraRef));
    totals->addWidget(lblRefBillAmt);
    totals->addWidget(new QLabel(QStringLiteral("Adjusted Amt."), fraRef));
    totals->addWidget(lblRefRectAmt);
    totals->addWidget(new QLabel(QStringLiteral("Balance Amt."), fraRef));
    totals->addWidget(lblRefBalAmt);
    totals->addStretch(1);
    totals->addWidget(cmdContinue);
    totals->addWidget(cmdCloseRef);
    rl->addLayout(totals);
    fraRef->hide();

    fraPrint = drOverlay(fraDr, "fraPrint");
    fraPrint->hide();

    listArea->addWidget(Lv1, 0, 0);
    listArea->addWidget(fraAccount, 0, 0);
    listArea->addWidget(fraRef, 0, 0);
    listArea->addWidget(fraPrint, 0, 0);
    body->addLayout(listArea, 1);
    setDayListLayout(true);

    auto* totalRow = new QHBoxLayout;
    txtTotalAmount = named(new QLineEdit(fraDr), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    fitLargestAmount({txtTotalAmount});
    totalRow->addStretch(1);
    totalRow->addWidget(drCaption(QStringLiteral("Total Amount"), fraDr));
    totalRow->addWidget(txtTotalAmount);
    body->addLayout(totalRow);
    root->addWidget(fraDr, 1);

    FraShortcut = named(new QFrame(this), "FraShortcut");
    auto* sl = new QHBoxLayout(FraShortcut);
    sl->setContentsMargins(4, 0, 4, 0);
    auto* shortcutText = new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add "
                                                   "Account]  [F1 - Edit Account]  [Up - Next Date]  [Down - Prev. "
                                                   "Date]  [Esc - Close]"),
                                    FraShortcut);
    shortcutText->setWordWrap(true);
    sl->addWidget(shortcutText, 1);
    root->addWidget(FraShortcut);

    // Frame2: the hidden fields.
    Frame2 = named(new QFrame(this), "Frame2");
    auto* hl = new QHBoxLayout(Frame2);
    txtTranType = named(new QLineEdit(drawReceiptKind(), Frame2), "txtTranType");
    txtVoucherID = named(new QLineEdit(Frame2), "txtVoucherID");
    txtAccountID = named(new QLineEdit(Frame2), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(Frame2), "txtAccountID1");
    txtUnderGroupID1 = named(new QLineEdit(Frame2), "txtUnderGroupID1");
    txtRefID = named(new QLineEdit(Frame2), "txtRefID");
    txtIndex = named(new QLineEdit(Frame2), "txtIndex");
    for (QLineEdit* e : {txtTranType, txtVoucherID, txtAccountID, txtAccountID1, txtUnderGroupID1, txtRefID, txtIndex})
        hl->addWidget(e);
    Frame2->hide();

    QWidget* order[] = {txtDate, cboAccountName1, txtVchNo, txtAccountName, txtChequeNo, txtChequeDt, cboBankName,
                        txtAmount, cboBrokerName, cboShortNarration, cmdSave, Lv1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    resize(pxFromTwips(16200), pxFromTwips(8400));
}

void frmDrawReceipt::setDayListLayout(bool cash) {
    const int account = cash ? 6200 : 3000;
    setUpListColumns(Lv1, {{"VoucherID", 250, Qt::AlignLeft},
                           {"Rec. No.", 1000, Qt::AlignLeft},
                           {"Account", account, Qt::AlignLeft},
                           {"Ch No.", cash ? 0 : 1400, Qt::AlignLeft},
                           {"Ch Dt.", cash ? 0 : 1400, Qt::AlignLeft},
                           {"Bank", cash ? 0 : 1600, Qt::AlignLeft},
                           {"Amount", cash ? 2400 : 1200, Qt::AlignRight},
                           {"Remarks", cash ? 4200 : 2300, Qt::AlignLeft},
                           {"ID", 0, Qt::AlignLeft}});
}

void frmDrawReceipt::wire() {
    CompleteTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] {
        lblDay->setText(drWeekday(dtpDate->date()));
        runShowingErrors([this] { Lv1Load(); });
    });
    FocusColors::install({txtDate, cboAccountName1, cboBrokerName, cboShortNarration, txtAmount});
    for (QObject* o : {static_cast<QObject*>(txtDate), static_cast<QObject*>(dtpDate),
                       static_cast<QObject*>(cboAccountName1), static_cast<QObject*>(txtVchNo),
                       static_cast<QObject*>(txtAccountName), static_cast<QObject*>(LvAccount),
                       static_cast<QObject*>(txtChequeNo), static_cast<QObject*>(txtChequeDt),
                       static_cast<QObject*>(cboBankName), static_cast<QObject*>(cboBankName->lineEdit()),
                       static_cast<QObject*>(cboBrokerName), static_cast<QObject*>(cboShortNarration),
                       static_cast<QObject*>(cboShortNarration->lineEdit()), static_cast<QObject*>(txtAmount),
                       static_cast<QObject*>(LvRef), static_cast<QObject*>(txtAdjAmt)})
        o->installEventFilter(this);
    connect(txtAccountName, &QLineEdit::textChanged, this, [this] { runShowingErrors([this] { LvLoadAccount(); }); });
    // A member typed anew is no longer the member chosen before.
    connect(txtAccountName, &QLineEdit::textEdited, this, [this] {
        txtAccountID->clear();
        lblDrawNos->setText(QStringLiteral("Draw No's : "));
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdContinue, &QPushButton::clicked, this, [this] {
        cboShortNarration->setFocus();
        fraRef->hide();
    });
    connect(cmdCloseRef, &QPushButton::clicked, this, [this] { fraRef->hide(); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(LvAccount, &QTreeWidget::itemDoubleClicked, this, [this] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        keyFor(LvAccount, &enter);
    });
    WindowKeys::install(this, [this] {
        if (fraPrint->isVisible())
            fraPrint->hide();
        else
            close();
    });
    EntryGuard::install(this, [this] {
        return !txtAccountName->text().trimmed().isEmpty() || !txtAmount->text().trimmed().isEmpty();
    });
}

void frmDrawReceipt::showOverList(QWidget* frame) {
    frame->show();
    frame->raise();
}

bool frmDrawReceipt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtVchNo) {
            if (cmdSave->text() == kDrSave)
                runShowingErrors([this] { GetVchNo(); });
            SelectAllText(txtVchNo);
        } else if (watched == txtAccountName) {
            showOverList(fraAccount);
            fraRef->hide();
            SelectAllText(txtAccountName);
            setBackColor(txtAccountName, oleColor(kWhite));
        } else if (watched == cboShortNarration || watched == cboShortNarration->lineEdit()) {
            if (cboShortNarration->currentText().isEmpty())
                runShowingErrors([this] { LoadAllRemarks(); });
        }
    } else if (event->type() == QEvent::FocusOut && watched == dtpDate) {
        txtDate->setText(formatDate(dtpDate->date()));
    } else if (event->type() == QEvent::KeyPress) {
        if (keyFor(watched, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmDrawReceipt::keyFor(QObject* watched, QKeyEvent* e) {
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtDate && key == Qt::Key_Up) {
        txtDate->setText(formatDate(dtpDate->date()));
        lblDay->setText(drWeekday(dtpDate->date()));
        return true;
    }
    if (watched == txtAccountName) {
        if (key == Qt::Key_Down) {
            LvAccount->setFocus();
            if (!LvAccount->currentItem() && LvAccount->topLevelItemCount() > 0)
                LvAccount->setCurrentItem(LvAccount->topLevelItem(0));
            return true;
        }
        if (enter) {
            if (!txtAccountName->text().trimmed().isEmpty())
                runShowingErrors([this] { GetPickAccName(); });
            if (m_agentSwitch == QLatin1String("Y"))
                fraBroker->show();
            return true;
        }
        if (key == Qt::Key_F1) {
            if (!txtAccountName->text().trimmed().isEmpty())
                runShowingErrors([this] { LoadAccountForUpdate(QStringLiteral("Ledger"), QString(), txtAccountName->text()); });
            return true;
        }
    }
    if (key == Qt::Key_F3 && (watched == txtAccountName || watched == cboAccountName1 || watched == cboBrokerName)) {
        runShowingErrors([this, watched] {
            if (frmAccounts* a = ShowAccountForNew()) {
                if (watched == cboAccountName1) {
                    a->cboAccountsGroupName->setCurrentText(QStringLiteral("Cash-in-hand"));
                    a->txtEntryFocus->setText(QStringLiteral("QUICKENTRYCASH"));
                } else {
                    a->txtEntryFocus->setText(watched == cboBrokerName ? QStringLiteral("QUICKENTRYBROKER")
                                                                        : QStringLiteral("DrawReceipt"));
                }
            }
        });
        return true;
    }
    if (key == Qt::Key_F3 && (watched == cboShortNarration || watched == cboShortNarration->lineEdit())) {
        auto* n = showWindow<frmStdNarration>(QStringLiteral("frmStdNarration"));
        n->txtEntryFocus->setText(QStringLiteral("PAYMENT"));
        return true;
    }
    if (!enter)
        return false;
    if (watched == cboAccountName1) {
        runShowingErrors([this] { confirmCashAccount(); });
    } else if (watched == txtVchNo) {
        bool ok = false;
        runShowingErrors([this, &ok] { ok = alreadyrecno(); });
        if (ok)
            txtAccountName->setFocus();
    } else if (watched == LvAccount) {
        QTreeWidgetItem* it = LvAccount->currentItem();
        if (LvAccount->topLevelItemCount() == 0 || !it)
            return true;
        txtAccountID->setText(it->text(0));
        txtAccountName->setText(it->text(1));
        fraAccount->hide();
        runShowingErrors([this] { GetPickAccName(); });
    } else if (watched == txtChequeNo) {
        txtChequeDt->setFocus();
    } else if (watched == txtChequeDt) {
        cboBankName->setFocus();
    } else if (watched == cboBankName || watched == cboBankName->lineEdit()) {
        fraCheque->hide();
        txtAmount->setFocus();
    } else if (watched == cboBrokerName) {
        fraBroker->hide();
        cboShortNarration->setFocus();
    } else if (watched == cboShortNarration || watched == cboShortNarration->lineEdit()) {
        cmdSave->setFocus();
    } else if (watched == txtAmount) {
        runShowingErrors([this] { confirmAmount(); });
    } else if (watched == LvRef) {
        editShare();
    } else if (watched == txtAdjAmt) {
        commitShare();
    } else {
        return false;
    }
    return true;
}

// ---- opening, dates and number ----

void frmDrawReceipt::GetEntrySetting() {
    const CompanyOptions& o = companyOptions();
    m_agentSwitch = o.agentInQuickEntry.trimmed();
    m_saveFocus = o.quickSaveFocus.trimmed();
}

void frmDrawReceipt::GetVchNo() {
    if (const std::optional<double> next = proposeDrawReceiptNo())
        txtVchNo->setText(plainNumber(*next));
}

bool frmDrawReceipt::alreadyrecno() {
    if (cmdSave->text() != kDrSave)
        return true;
    const std::optional<QString> taken = drawReceiptNoTaken(Val(txtVchNo->text()));
    if (!taken)
        return true;
    Msg::box(*taken, MsgButtons::Ok, MsgIcon::Critical);
    txtVchNo->setFocus();
    return false;
}

bool frmDrawReceipt::confirmTypedDate() {
    return runTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] {
        lblDay->setText(drWeekday(dtpDate->date()));
        runShowingErrors([this] { Lv1Load(); });
    });
}

// ---- member, cash or bank account, agent, remarks ----

void frmDrawReceipt::LvLoadAccount() {
    const QVector<DrawMemberHit> hits = searchDrawMembers(txtAccountName->text());
    LvAccount->clear();
    QList<QTreeWidgetItem*> items;
    for (const DrawMemberHit& h : hits)
        items << new QTreeWidgetItem(
            {QString::number(h.accountId), h.accountName, h.drawNos, h.groupName, h.address, h.city});
    LvAccount->addTopLevelItems(items);
    if (!items.isEmpty())
        LvAccount->setCurrentItem(items.first());
}

void frmDrawReceipt::GetPickAccName() {
    const std::optional<DrawAccountInfo> a = drawAccountByName(txtAccountName->text());
    if (!a) {
        txtAccountName->setFocus();
    } else {
        if (txtAccountName->text() != a->name)
            txtAccountName->setText(a->name);
        txtAccountID->setText(QString::number(a->id));
        lblDrawNos->setText(QStringLiteral("Draw No's : ") + a->drawNos);
        txtAmount->setFocus();
        fraAccount->hide();
    }
    GetPartyBalance();
}

void frmDrawReceipt::GetPartyBalance() {
    const std::optional<double> b = txtAccountID->text().isEmpty()
                                        ? std::optional<double>(0.0)
                                        : GetBalanceAsOn(txtAccountID->text(), QString(), dtpDate->date());
    lblBalance->setText(drawBalanceLabel(b.value_or(0.0)));
}

void frmDrawReceipt::GetAccountID() {
    const std::optional<DrawAccountInfo> a = drawAccountByName(txtAccountName->text());
    if (!a)
        return;
    txtAccountID->setText(QString::number(a->id));
    if (txtAccountName->text() != a->name)
        txtAccountName->setText(a->name);
    if (isGroup(txtUnderGroupID1->text().toLongLong(), AccountGroup::BankAccounts)) {
        fraCheque->show();
        txtChequeNo->setFocus();
    } else {
        txtAmount->setFocus();
    }
}

void frmDrawReceipt::GETAccount1ID() {
    const std::optional<DrawAccountInfo> a = drawAccountByName(cboAccountName1->currentText());
    if (!a)
        return;
    txtAccountID1->setText(QString::number(a->id));
    txtUnderGroupID1->setText(QString::number(a->groupId));
}

void frmDrawReceipt::confirmCashAccount() {
    GETAccount1ID();
    Lv1Load();
    setDayListLayout(isGroup(txtUnderGroupID1->text().toLongLong(), AccountGroup::CashInHand));
    txtVchNo->setFocus();
}

void frmDrawReceipt::LoadCashBankAccount() {
    const QStringList names = drawCashBankNames();
    cboAccountName1->clear();
    cboAccountName1->addItems(names);
    if (!names.isEmpty())
        cboAccountName1->setCurrentIndex(0);
}

void frmDrawReceipt::LoadAllBroker() {
    cboBrokerName->clear();
    cboBrokerName->addItems(drawAgentNames());
    cboBrokerName->setCurrentIndex(0);
}

void frmDrawReceipt::LoadAllRemarks() {
    const QString typed = cboShortNarration->currentText();
    cboShortNarration->clear();
    cboShortNarration->addItems(drawRemarks());
    cboShortNarration->setEditText(typed);
}

void frmDrawReceipt::confirmAmount() {
    const std::optional<double> amount = readAmountBox(txtAmount, QStringLiteral("Total Amount"));
    if (!amount)
        return;
    GetAccountID();
    showOverList(fraRef);
    LvLoadRef();
    growFrameToFit(this);
}

// ---- the spread and the save ----

void frmDrawReceipt::showShareRow(int row) {
    QTreeWidgetItem* it = LvRef->topLevelItem(row);
    const DrawShare& s = m_shares[row];
    it->setText(0, QString::number(s.accountId));
    it->setText(1, plainNumber(s.drawNo));
    it->setText(2, s.drawName);
    it->setText(3, plainNumber(s.monthly.toDouble()));
    it->setText(4, format00(s.share.toDouble()));
    it->setText(5, format00(s.balance().toDouble()));
    it->setTextAlignment(1, Qt::AlignCenter);
    for (int c : {3, 4, 5})
        it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void frmDrawReceipt::LvLoadRef() {
    const qint64 member = txtAccountID->text().toLongLong();
    const Amount amount = Amount::fromTyped(txtAmount->text()).value_or(Amount());
    QVector<DrawShare> rows = member != 0 ? activeDrawsOf(member) : QVector<DrawShare>{};
    LvRef->clear();
    m_shares = rows;
    m_spreadMember = member;
    m_spreadFor = amount;
    if (m_shares.isEmpty()) {
        fraRef->hide();
        cboShortNarration->setFocus();
    } else {
        spreadEqually(m_shares, amount);
        for (int i = 0; i < m_shares.size(); ++i) {
            LvRef->addTopLevelItem(new QTreeWidgetItem);
            showShareRow(i);
        }
        LvRef->setCurrentItem(LvRef->topLevelItem(0));
        cmdContinue->setFocus();
    }
    GridTotAmt();
}

void frmDrawReceipt::GridTotAmt() {
    const DrawShareTotals t = drawShareTotals(m_shares);
    lblRefBillAmt->setText(m_shares.isEmpty() ? QStringLiteral("0") : format00(t.monthly.toDouble()));
    lblRefRectAmt->setText(m_shares.isEmpty() ? QStringLiteral("0") : format00(t.shares.toDouble()));
    lblRefBalAmt->setText(m_shares.isEmpty() ? QStringLiteral("0") : format00(t.balances.toDouble()));
}

void frmDrawReceipt::editShare() {
    QTreeWidgetItem* it = LvRef->currentItem();
    if (LvRef->topLevelItemCount() == 0 || !it)
        return;
    const int row = LvRef->indexOfTopLevelItem(it);
    txtIndex->setText(QString::number(row + 1));
    const QRect r = LvRef->visualItemRect(it);
    txtAdjAmt->setGeometry(LvRef->header()->sectionViewportPosition(4), r.top(), LvRef->columnWidth(4), r.height());
    txtAdjAmt->setText(it->text(4));
    txtAdjAmt->show();
    txtAdjAmt->setFocus();
    txtAdjAmt->selectAll();
}

void frmDrawReceipt::commitShare() {
    const int row = txtIndex->text().toInt() - 1;
    if (row < 0 || row >= m_shares.size())
        return;
    const std::optional<Amount> share = Amount::fromTyped(txtAdjAmt->text());
    if (!share || !share->isWithinBound()) {
        Msg::exclamation(share ? amountBoundText() : amountRefusal(QStringLiteral("Adj. Amt."), txtAdjAmt->text()));
        txtAdjAmt->setFocus();
        txtAdjAmt->selectAll();
        return;
    }
    m_shares[row].share = *share;
    showShareRow(row);
    txtAdjAmt->hide();
    if (row + 1 < m_shares.size()) {
        LvRef->setCurrentItem(LvRef->topLevelItem(row + 1));
        txtIndex->setText(QString::number(row + 2));
        LvRef->setFocus();
    } else {
        cmdContinue->setFocus();
    }
    GridTotAmt();
}

void frmDrawReceipt::cmdSave_Click() {
    const std::optional<double> amount = readAmountBox(txtAmount, QStringLiteral("Total Amount"));
    if (!amount)
        return;
    if (Amount::fromStored(*amount).isZero()) {
        Msg::box(drawAmountZeroText(), MsgButtons::Ok, MsgIcon::Information);
        txtAmount->setFocus();
        return;
    }
    DrawReceiptInput in;
    in.loaded = cmdSave->text() == kDrUpdate ? m_loaded : VoucherStamp{};
    in.date = dtpDate->date();
    in.vchNoText = txtVchNo->text();
    in.memberName = txtAccountName->text();
    in.cashName = cboAccountName1->currentText();
    in.agentName = cboBrokerName->currentText();
    in.agentsInUse = m_agentSwitch == QLatin1String("Y");
    in.remarks = cboShortNarration->currentText();
    in.chequeNo = txtChequeNo->text();
    in.chequeDate = txtChequeDt->text();
    in.bankName = cboBankName->currentText();
    in.amount = Amount::fromStored(*amount);
    in.shares = m_shares;
    in.spreadMemberId = m_spreadMember;
    in.spreadFor = m_spreadFor;
    try {
        const qint64 key = saveDrawReceipt(in);
        txtVoucherID->setText(QString::number(key));
    } catch (const PostingRefused& e) {
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(drawReceiptSavedText(), MsgButtons::Ok, MsgIcon::Information);
    Clean();
    if (m_saveFocus == QLatin1String("Y"))
        txtDate->setFocus();
    else
        txtVchNo->setFocus();
    runShowingErrors([this] { Lv1Load(); });
}

void frmDrawReceipt::Clean() {
    for (QLineEdit* e : {txtAccountName, txtVchNo, txtAmount, txtChequeDt, txtChequeNo})
        e->clear();
    cboBankName->setEditText(QString());
    LvRef->clear();
    txtAdjAmt->hide();
    m_shares.clear();
    m_spreadMember = 0;
    m_spreadFor = Amount();
    m_loaded = {};
    cmdSave->setText(kDrSave);
}

// ---- the day list ----

void frmDrawReceipt::Lv1Load() {
    const QVector<DrawDayRow> rows = drawReceiptDay(dtpDate->date(), cboAccountName1->currentText());
    Lv1->clear();
    QList<QTreeWidgetItem*> items;
    for (const DrawDayRow& r : rows) {
        auto* it = new QTreeWidgetItem({QString::number(r.voucherId), plainNumber(r.vchNo), r.partyName, r.chequeNo,
                                        r.chequeDate, r.bankName, format00(r.amount), r.remarks,
                                        QString::number(r.partyId)});
        it->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    Lv1->addTopLevelItems(items);
    txtTotalAmount->setText(drawDayTotalText(rows));
}

}  // namespace hv
