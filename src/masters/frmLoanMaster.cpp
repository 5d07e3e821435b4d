#include "masters/frmLoanMaster.h"
#include "app/BoxWidths.h"
#include "app/Captions.h"
#include "app/Helpers.h"

#include "app/LoginState.h"
#include "app/AccountFollow.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "masters/LoanMaster.h"
#include "masters/HandBack.h"
#include "masters/PostingNote.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace hv {

namespace {

const QStringList kKindsInOrder = {QStringLiteral("Text"), QStringLiteral("Numeric"), QStringLiteral("Date")};
const QStringList kKindsSorted = {QStringLiteral("Date"), QStringLiteral("Numeric"), QStringLiteral("Text")};


bool isEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

QLineEdit* makeBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(50);
    return e;
}

}  // namespace

frmLoanMaster::frmLoanMaster(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLoanMaster"));
    setWindowTitle(QStringLiteral("LOAN MASTER"));

    lblHeader = new QLabel(QStringLiteral("LOAN MASTER"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);

    // Name, account, count and the six defaults.
    fraSaleTypeInformation = new QGroupBox(this);
    fraSaleTypeInformation->setObjectName(QStringLiteral("fraSaleTypeInformation"));
    txtLoanMasterName = makeBox(fraSaleTypeInformation, "txtLoanMasterName");
    cboAccountName = new QComboBox(fraSaleTypeInformation);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboNoofField = new QComboBox(fraSaleTypeInformation);
    cboNoofField->setObjectName(QStringLiteral("cboNoofField"));
    for (int i = 0; i <= kLoanMasterFields; ++i)
        cboNoofField->addItem(QString::number(i));
    txtFinanceAmt = makeBox(fraSaleTypeInformation, "txtFinanceAmt");
    txtInterestAmt = makeBox(fraSaleTypeInformation, "txtInterestAmt");
    txtNoOfInstallment = makeBox(fraSaleTypeInformation, "txtNoOfInstallment");
    txtFileCharges = makeBox(fraSaleTypeInformation, "txtFileCharges");
    txtPerDayAmt = makeBox(fraSaleTypeInformation, "txtPerDayAmt");
    txtFine = makeBox(fraSaleTypeInformation, "txtFine");
    // The money boxes whose names do not tell it (their text is selected as they are entered).
    for (QLineEdit* e : {txtFileCharges, txtFine})
        markBoxValue(e, BoxValue::Amount);
    {
        auto* g = new QGridLayout(fraSaleTypeInformation);
        auto add = [&](int row, int column, const char* caption, QWidget* w) {
            g->addWidget(new QLabel(QString::fromUtf8(caption), fraSaleTypeInformation), row, column * 2);
            g->addWidget(w, row, column * 2 + 1);
        };
        add(0, 0, "Sale Type Name", txtLoanMasterName);
        add(1, 0, "Account Head to Post", cboAccountName);
        add(2, 0, "No. of Fields", cboNoofField);
        add(0, 1, "Finance Amt", txtFinanceAmt);
        add(1, 1, "Interest Amt", txtInterestAmt);
        add(2, 1, "No. of Installment's", txtNoOfInstallment);
        add(0, 2, "File Charges", txtFileCharges);
        add(1, 2, "Per Day Amount", txtPerDayAmt);
        add(2, 2, "Fine", txtFine);
        // What the chosen posting account receives, under the details.
        lblPostingHint = new PostingNoteLabel(fraSaleTypeInformation);
        lblPostingHint->setObjectName(QStringLiteral("lblPostingHint"));
        g->addWidget(lblPostingHint, 3, 0, 1, 6);
    }

    // The 30 field rows: 1 to 15 on the left, 16 to 30 on the right.
    fraCreateAccount = new QGroupBox(QStringLiteral("Create Account"), this);
    fraCreateAccount->setObjectName(QStringLiteral("fraCreateAccount"));
    {
        auto* g = new QGridLayout(fraCreateAccount);
        // (fifteen rows close together, so that the whole form stands in a 1366x768 screen)
        g->setVerticalSpacing(2);
        for (int n = 1; n <= kLoanMasterFields; ++n) {
            lblField[n] = new QLabel(QStringLiteral("Field %1").arg(n), fraCreateAccount);
            lblField[n]->setObjectName(QStringLiteral("lblField%1").arg(n));
            txtOT[n] = new QLineEdit(fraCreateAccount);
            txtOT[n]->setObjectName(QStringLiteral("txtOT%1").arg(n));
            txtOT[n]->setMaxLength(50);
            cboTP[n] = new QComboBox(fraCreateAccount);
            cboTP[n]->setObjectName(QStringLiteral("cboTP%1").arg(n));
            cboTP[n]->addItems(n >= 16 && n <= 20 ? kKindsSorted : kKindsInOrder);
            // A hidden row keeps its place, so the frame always has room for a full column of
            // rows and the rows shown later are never squeezed.
            for (QWidget* w : {static_cast<QWidget*>(lblField[n]), static_cast<QWidget*>(txtOT[n]),
                               static_cast<QWidget*>(cboTP[n])}) {
                QSizePolicy p = w->sizePolicy();
                p.setRetainSizeWhenHidden(true);
                w->setSizePolicy(p);
            }
            int row = (n - 1) % 15;
            int column = n <= 15 ? 0 : 3;
            g->addWidget(lblField[n], row, column);
            g->addWidget(txtOT[n], row, column + 1);
            g->addWidget(cboTP[n], row, column + 2);
        }
        g->setRowStretch(15, 1);
        // Rows a little closer together, so that the whole window, the posting account's note
        // above them included, fits a 1366 x 768 screen without scrolling.
        g->setVerticalSpacing(3);
    }

    // The list of loan types, hidden until "&List".
    fraList = new QGroupBox(QStringLiteral("Display Section"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    lblList = new QLabel(fraList);
    lblList->setObjectName(QStringLiteral("lblList"));
    lblList->setText(QStringLiteral("List of Loan Masters"));
    auto* lblListX = new QLabel(QStringLiteral("X"), fraList);
    Lv1 = new QTreeView(fraList);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The columns fit the list's half of the window on a 1366 x 768 screen; the last one takes
    // what room is left.
    Lv1Rows = new TypedListModel({{"ID", 0, left, CellKind::Integer},
                                  {"Loan Master", 1800, left},
                                  {"Account", 1600, left},
                                  {"Fields", 700, left, CellKind::Integer}},
                                 Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    Lv1->header()->setStretchLastSection(true);
    // The list is read while its pane is hidden and narrow: as the pane is shown and grows, the
    // names widen again to what the list has room for.
    runOnResize(Lv1->viewport(), [this] {
        fitTypedTextColumns(Lv1, Lv1Rows, 0, Lv1Rows->rowCount() - 1);
        keepWidenedColumnsInView(Lv1, Lv1Rows);
    });
    {
        auto* v = new QVBoxLayout(fraList);
        auto* title = new QHBoxLayout;
        title->addWidget(lblList, 1);
        title->addWidget(lblListX);
        v->addLayout(title);
        v->addWidget(Lv1);
    }
    lblList->installEventFilter(this);
    lblListX->installEventFilter(this);
    lblListX->setObjectName(QStringLiteral("lblListX"));
    fraList->hide();

    cmdNew = new QPushButton(kNewCaption, this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);  // "L" is the list's, "E" Update's
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdList = new QPushButton(QStringLiteral("&List"), this);
    cmdList->setObjectName(QStringLiteral("cmdList"));
    cmdClose = new QPushButton(QStringLiteral("Cl&ose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    // Hidden boxes: the key in hand and the caller's tag.
    txtLoanMasterID = new QLineEdit(this);
    txtLoanMasterID->setObjectName(QStringLiteral("txtLoanMasterID"));
    txtLoanMasterID->hide();
    txtEntryFocus = new QLineEdit(this);
    txtEntryFocus->setObjectName(QStringLiteral("txtEntryFocus"));
    txtEntryFocus->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(fraSaleTypeInformation, 1);
    top->addWidget(fraList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdNew, cmdDelete, cmdList, cmdClose})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(top);
    main->addWidget(fraCreateAccount, 1);
    main->addLayout(buttons);

    // Tab order: buttons, name, account, count, the rows (caption, kind), the list, the defaults.
    QList<QWidget*> order = {cmdNew, cmdDelete, cmdList, cmdClose, txtLoanMasterName, cboAccountName, cboNoofField};
    for (int n = 1; n <= kLoanMasterFields; ++n)
        order << txtOT[n] << cboTP[n];
    order << Lv1 << txtFinanceAmt << txtInterestAmt << txtNoOfInstallment << txtFileCharges << txtPerDayAmt << txtFine;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    for (QWidget* w : {static_cast<QWidget*>(txtLoanMasterName), static_cast<QWidget*>(cboAccountName),
                       static_cast<QWidget*>(cboNoofField), static_cast<QWidget*>(txtFinanceAmt),
                       static_cast<QWidget*>(txtInterestAmt), static_cast<QWidget*>(txtNoOfInstallment),
                       static_cast<QWidget*>(txtFileCharges), static_cast<QWidget*>(txtPerDayAmt),
                       static_cast<QWidget*>(txtFine)})
        w->installEventFilter(this);
    for (int n = 1; n <= kLoanMasterFields; ++n) {
        txtOT[n]->installEventFilter(this);
        cboTP[n]->installEventFilter(this);
    }

    connect(cmdNew, &QPushButton::clicked, this, &frmLoanMaster::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLoanMaster::cmdDelete_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmLoanMaster::cmdList_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Lv1_DblClick(index.row());
    });
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { showPostingHint(); });
    // A count chosen in the list, with the mouse as with the keys, lays the rows out at once.
    connect(cboNoofField, &QComboBox::activated, this, [this] { GetLoadTxtField(); });
    WindowKeys::install(this);

    // Opening.
    fraSaleTypeInformation->setEnabled(false);
    fraCreateAccount->setEnabled(false);
    cmdDelete->setEnabled(false);
    cboNoofField->setCurrentIndex(0);
    GetLoadTxtField();
    GetLoadcboIndex();
    try {
        LoadAllAccount();
        Lv1Load();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    // Accounts saved elsewhere (one made under Capital Account for old loans, say): the posting
    // accounts read again, the one chosen kept by its key (under a new name when renamed).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>&) {
        const HeldAccount posting = heldAccount(cboAccountName);
        runShowingErrors([this] { LoadAllAccount(); });
        keepHeldAccount(cboAccountName, posting);
        showPostingHint();
    });
}

frmLoanMaster::~frmLoanMaster() = default;

void frmLoanMaster::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

void frmLoanMaster::LoadAllAccount() {
    cboAccountName->clear();
    m_postingAccounts = LoanPostingAccounts(companyDb());
    // the list is a sorted one
    std::stable_sort(m_postingAccounts.begin(), m_postingAccounts.end(),
                     [](const LoanPostingAccount& a, const LoanPostingAccount& b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    for (const LoanPostingAccount& a : m_postingAccounts)
        cboAccountName->addItem(a.name, a.id);
    // No account is proposed: where an old case's balance goes is the clerk's choice.
    cboAccountName->setCurrentIndex(-1);
    showPostingHint();
}

void frmLoanMaster::showPostingHint() {
    const int i = cboAccountName->currentIndex();
    const LoanPostingAccount* chosen = i >= 0 && i < m_postingAccounts.size() ? &m_postingAccounts[i] : nullptr;
    lblPostingHint->setText(loanPostingHint(chosen));
}

void frmLoanMaster::Lv1Load() {
    Lv1Rows->clear();
    QVector<TypedRow> listed;
    for (const LoanMasterListRow& r : LoanMasterList(companyDb()))
        listed << TypedRow{{qint64(r.LoanMasterID), r.LoanMasterName, r.AccountName, qint64(r.NoOfFields)}};
    Lv1Rows->setRows(std::move(listed));
}

void frmLoanMaster::GetLoadTxtField() {
    double v = Val(cboNoofField->currentText());
    if (v != std::floor(v) || v < 0 || v > kLoanMasterFields)
        return;
    int n = static_cast<int>(v);
    for (int i = 1; i <= kLoanMasterFields; ++i) {
        bool show = i <= n;
        lblField[i]->setVisible(show);
        txtOT[i]->setVisible(show);
        cboTP[i]->setVisible(show);
    }
}

void frmLoanMaster::GetLoadcboIndex() {
    for (int n = 1; n <= kLoanMasterFields; ++n)
        cboTP[n]->setCurrentIndex(0);
}

void frmLoanMaster::Clean() {
    for (QLineEdit* e : {txtLoanMasterName, txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFileCharges,
                         txtPerDayAmt, txtFine})
        e->clear();
    setMode(LoanMasterMode::Idle);
    // The window no longer shows a loan type: Delete waits for the next load.
    cmdDelete->setEnabled(false);
    fraSaleTypeInformation->setEnabled(false);
    fraCreateAccount->setEnabled(false);
    cboNoofField->setCurrentIndex(0);
    GetLoadTxtField();
    // The next loan type's posting account is chosen anew, not taken over from this one.
    cboAccountName->setCurrentIndex(-1);
    showPostingHint();
    cmdNew->setFocus();
}

void frmLoanMaster::setMode(LoanMasterMode mode) {
    m_mode = mode;
    cmdNew->setText(mode == LoanMasterMode::Idle  ? kNewCaption
                    : mode == LoanMasterMode::New ? kSaveCaption
                                                  : kUpdateCaption);
}

void frmLoanMaster::setLoanMasterId(qint64 id) {
    m_loanMasterId = id;
    txtLoanMasterID->setText(id == 0 ? QString() : QString::number(id));
}

bool frmLoanMaster::already() {
    qint64 except = m_mode == LoanMasterMode::Update ? m_loanMasterId : 0;
    if (!LoanMasterNameTaken(companyDb(), txtLoanMasterName->text(), except))
        return true;
    Msg::critical(QStringLiteral("Loan Master Already Exits"), QStringLiteral("Can NOT Create Loan Master"));
    txtLoanMasterName->setFocus();
    return false;
}

bool frmLoanMaster::recordentry() {
    if (!LoanMasterInUse(companyDb(), m_loanMasterId))
        return true;
    Msg::critical(QStringLiteral("This LoanMaster has been use in Transaction Can't be Deleted"),
                  QStringLiteral("Can't be Delete"));
    txtLoanMasterName->setFocus();
    return false;
}

void frmLoanMaster::cmdNew_Click() {
    if (m_mode == LoanMasterMode::Idle) {
        fraCreateAccount->setEnabled(true);
        fraSaleTypeInformation->setEnabled(true);
        setMode(LoanMasterMode::New);
        txtLoanMasterName->setFocus();
        return;
    }
    try {
        save();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

bool frmLoanMaster::save() {
    if (!requireRight(RightsArea::LoanMaster, m_mode == LoanMasterMode::Update ? Right::Modify : Right::Add))
        return false;
    if (txtLoanMasterName->text().isEmpty()) {
        Msg::info(QStringLiteral("Enter Loan Master Name"));
        return false;
    }
    LoanType t;
    const struct {
        QLineEdit* box;
        const char* caption;
    } defaults[] = {{txtFinanceAmt, "Finance Amt"},   {txtInterestAmt, "Interest Amt"},
                    {txtNoOfInstallment, "No. of Installment's"}, {txtFileCharges, "File Charges"},
                    {txtPerDayAmt, "Per Day Amount"}, {txtFine, "Fine"}};
    // The typed defaults are read as amounts ("1,50,000" is 150000; an empty box reads 0); the
    // interest cannot be negative and the instalments are a whole number of 0 or more. The fine is
    // a rate a day, read as the case window reads its fine: the same written form of any decimals
    // (0.125).
    // The count of instalments as typed: a fraction is refused, even one below a paisa.
    const auto wholeCount = [](const QString& text) {
        const double n = readAmount(text).value_or(0.0);
        return n >= 0 && n == std::floor(n);
    };
    for (int i = 0; i < 6; ++i) {
        QLineEdit* box = defaults[i].box;
        const QString caption = QString::fromUtf8(defaults[i].caption);
        if (box == txtFine) {
            const std::optional<double> fine = readNumberBox(box, caption);
            if (!fine)
                return false;
            t.ON[i] = *fine;
            continue;
        }
        const std::optional<Amount> v = readAmountBox(box, caption);
        if (!v)
            return false;
        const Amount amount = *v;
        QString refusal;
        if (box == txtInterestAmt && amount.sign() < 0)
            refusal = QStringLiteral("%1 can not be negative.").arg(caption);
        else if (box == txtNoOfInstallment && !wholeCount(box->text()))
            refusal = QStringLiteral("%1 must be a whole number of 0 or more: \"%2\" is not one.")
                          .arg(caption, box->text().trimmed());
        if (!refusal.isEmpty()) {
            Msg::exclamation(refusal);
            box->setFocus();
            box->selectAll();
            return false;
        }
        t.ON[i] = amount.toDouble();
    }
    if (cboAccountName->currentIndex() < 0) {
        Msg::exclamation(loanNoPostingAccountText());
        cboAccountName->setFocus();
        return false;
    }
    if (!already())
        return false;

    QSqlDatabase db = companyDb();
    bool isUpdate = m_mode == LoanMasterMode::Update;
    if (isUpdate)
        t.LoanMasterID = m_loanMasterId;
    t.LoanMasterName = txtLoanMasterName->text();
    t.AccountID = cboAccountName->currentData().toLongLong();
    t.AccountName = cboAccountName->currentText();
    t.NoOfFields = cboNoofField->currentText().toInt();
    for (int n = 1; n <= kLoanMasterFields; ++n) {
        t.OT[n - 1] = txtOT[n]->text();
        t.TP[n - 1] = cboTP[n]->currentText();
    }
    // A loan type deleted elsewhere since it was loaded is added again, and told so.
    bool updated = false;
    SaveLoanMaster(db, t, isUpdate, &updated);
    setLoanMasterId(t.LoanMasterID);
    Msg::info(updated ? QStringLiteral("Loan Master has been updated")
                      : QStringLiteral("New Loan Master has been added"));
    Clean();
    return true;
}

void frmLoanMaster::cmdDelete_Click() {
    try {
        if (!cmdDelete->isEnabled() || m_loanMasterId == 0)
            return;
        if (!requireRight(RightsArea::LoanMaster, Right::Delete))
            return;
        if (!recordentry())
            return;
        if (!Msg::yesNo(namingRecord(QStringLiteral("Are You Sure To Delete Loan Master"), m_loadedName),
                        QStringLiteral("")))
            return;
        if (!DeleteLoanMaster(companyDb(), m_loanMasterId))
            return;
        Msg::box(QStringLiteral("Loan Master Delete Sucessfully"), MsgButtons::Ok, MsgIcon::Information,
                 QStringLiteral(""));
        cmdDelete->setEnabled(false);
        Clean();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLoanMaster::cmdList_Click() {
    if (!fraList->isHidden())
        return;
    try {
        Lv1Load();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    fraList->show();
}

void frmLoanMaster::Lv1_DblClick(int row) {
    if (row < 0 || row >= Lv1Rows->rowCount())
        return;
    LoadLoanMasterForUpdate(QString(), Lv1Rows->cellInteger(row, 0), QString());
    fraList->hide();
}

void frmLoanMaster::LoadForUpdate(const LoanType* row) {
    if (row) {
        setLoanMasterId(row->LoanMasterID);
        txtLoanMasterName->setText(row->LoanMasterName);
        // A name the list does not hold (the account was renamed or moved) leaves no account chosen.
        cboAccountName->setCurrentIndex(cboAccountName->findText(row->AccountName, Qt::MatchExactly));
        int count = cboNoofField->findText(QString::number(row->NoOfFields));
        if (count >= 0)
            cboNoofField->setCurrentIndex(count);
        for (int n = 1; n <= kLoanMasterFields; ++n) {
            txtOT[n]->setText(row->OT[n - 1]);
            // An empty or unknown kind (plan rows have none) leaves the row's list without a choice.
            cboTP[n]->setCurrentIndex(cboTP[n]->findText(row->TP[n - 1], Qt::MatchExactly));
        }
        QLineEdit* boxes[] = {txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFileCharges, txtPerDayAmt, txtFine};
        for (int i = 0; i < 6; ++i)
            boxes[i]->setText(plainNumber(row->ON[i]));
        m_loadedName = row->LoanMasterName;
    }
    GetLoadTxtField();
    setMode(LoanMasterMode::Update);
    // A load that found no row leaves Delete as it was: on for a loan type still shown, off when
    // the window shows none.
    if (row)
        cmdDelete->setEnabled(true);
    fraCreateAccount->setEnabled(true);
    fraSaleTypeInformation->setEnabled(true);
    txtLoanMasterName->setFocus();
}

bool frmLoanMaster::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == lblList || watched->objectName() == QLatin1String("lblListX")) &&
        event->type() == QEvent::MouseButtonRelease) {
        fraList->hide();
        return true;
    }
    if (watched == cboNoofField && event->type() == QEvent::KeyRelease) {
        int k = static_cast<QKeyEvent*>(event)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            GetLoadTxtField();
        return false;
    }
    if (!isEnter(event))
        return QWidget::eventFilter(watched, event);

    auto moveTo = [](QWidget* w) {
        w->setFocus();
        return true;
    };
    if (watched == txtLoanMasterName)
        return moveTo(cboAccountName);
    if (watched == cboAccountName)
        return moveTo(cboNoofField);
    if (watched == cboNoofField)
        return moveTo(txtFinanceAmt);
    if (watched == txtFinanceAmt)
        return moveTo(txtInterestAmt);
    if (watched == txtInterestAmt)
        return moveTo(txtNoOfInstallment);
    if (watched == txtNoOfInstallment)
        return moveTo(txtFileCharges);
    if (watched == txtFileCharges)
        return moveTo(txtPerDayAmt);
    if (watched == txtPerDayAmt)
        return moveTo(txtFine);
    if (watched == txtFine) {
        if (Val(cboNoofField->currentText()) != 0) {
            GetLoadTxtField();
            return moveTo(txtOT[1]);
        }
        return moveTo(cmdNew);
    }
    for (int n = 1; n <= kLoanMasterFields; ++n) {
        if (watched == txtOT[n] || watched == cboTP[n]) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLoanMaster::closeEvent(QCloseEvent* event) {
    // Under the tag "NEWCASE" the caller refreshes its list (its route in HandBack); no name is handed back.
    if (txtEntryFocus->text() == QLatin1String("NEWCASE"))
        HandBack::deliver(QStringLiteral("frmLoanMaster"), txtEntryFocus->text(), QString(), HandBackWrite::Never);
    event->accept();
}

frmLoanMaster* LoadLoanMasterForUpdate(const QString& mode, const QString& key, const QString& name) {
    return LoadLoanMasterForUpdate(mode, static_cast<qint64>(Val(key)), name);
}

frmLoanMaster* LoadLoanMasterForUpdate(const QString& mode, qint64 key, const QString& name) {
    frmLoanMaster* w = showWindow<frmLoanMaster>(QStringLiteral("frmLoanMaster"));
    if (!w)
        return nullptr;
    try {
        std::optional<LoanType> row = FindLoanMaster(companyDb(), mode, name, key);
        w->LoadForUpdate(row ? &*row : nullptr);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return w;
}

}  // namespace hv
