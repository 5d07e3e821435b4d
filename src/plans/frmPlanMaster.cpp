/*
 * Builds the entry form for a fixed plan, checks what is typed and passes it to savePlanMaster as
 * one PlanMasterInput. The constructor lays out the boxes, wires the signals and only then loads
 * the posting accounts, so the hint under the account box is already following the selection. The
 * account box and m_postingAccounts are filled together and share one order, which lets the hint
 * find its account by the box's index. Saving runs from the checks through the store to a message
 * and an emptied form; a refused or failed save leaves the entries as typed.
 */
#include "plans/frmPlanMaster.h"

#include "app/AccountFollow.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "plans/PlanVoucher.h"
#include "masters/PostingNote.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
// Indexed like txtON: the same text labels a month's box and is handed to readAmountBox on saving,
// so the order must stay that of the boxes.
const char* const kPmMonthCaptions[12] = {"1st",  "2nd",  "3rd.", "4th.",  "5th.",  "6th.",
                                          "7th.", "8th.", "9th.", "10th.", "11th.", "12th."};
}  // namespace

frmPlanMaster::frmPlanMaster(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Plan Master"));
    auto* root = new QVBoxLayout(this);
    lblHeader = named(new QLabel(QStringLiteral("PLAN MASTER"), this), "lblHeader");
    setHeaderFont(lblHeader);
    root->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    txtPlanName = named(new QLineEdit(this), "txtPlanName");
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtFrequency = named(new QLineEdit(this), "txtFrequency");
    txtFrequency->setMaximumWidth(pxFromTwips(1000));
    grid->addWidget(new QLabel(QStringLiteral("Plan Name"), this), 0, 0);
    grid->addWidget(txtPlanName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Posting"), this), 1, 0);
    grid->addWidget(cboAccountName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fre."), this), 1, 2);
    grid->addWidget(txtFrequency, 1, 3);
    lblPostingHint = named(new PostingNoteLabel(this, 3), "lblPostingHint");
    grid->addWidget(lblPostingHint, 2, 0, 1, 4);
    root->addLayout(grid);

    fraProfit = named(new QFrame(this), "fraProfit");
    fraProfit->setFrameShape(QFrame::StyledPanel);
    auto* pv = new QVBoxLayout(fraProfit);
    auto* title = new QLabel(QStringLiteral("Set Profit Sharing"), fraProfit);
    title->setAlignment(Qt::AlignCenter);
    pv->addWidget(new QLabel(QStringLiteral("Fixed Profit to monthly"), fraProfit));
    pv->addWidget(title);
    auto* pg = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        txtON[i] = new QLineEdit(fraProfit);
        txtON[i]->setObjectName(QStringLiteral("txtON%1").arg(i + 1));
        txtON[i]->setAlignment(Qt::AlignCenter);
        setBackColor(txtON[i], oleColor(kWhite));
        // Two blocks of six, each a caption column and a box column: i = 7 gives row 1, caption in
        // column 2 and box in column 3.
        const int col = i < 6 ? 0 : 2;
        pg->addWidget(new QLabel(QString::fromLatin1(kPmMonthCaptions[i]), fraProfit), i % 6, col);
        pg->addWidget(txtON[i], i % 6, col + 1);
    }
    fitLargestAmount(QList<QLineEdit*>(std::begin(txtON), std::end(txtON)));
    pv->addLayout(pg);
    root->addWidget(fraProfit);

    auto* buttons = new QHBoxLayout;
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdList = named(new QPushButton(QStringLiteral("&List"), this), "cmdList");
    cmdDelete = named(new QPushButton(QStringLiteral("Delete"), this), "cmdDelete");  // "L" is the list's, "E" Update's
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdList);
    buttons->addWidget(cmdDelete);
    root->addLayout(buttons);
    txtLoanMasterID = named(new QLineEdit(this), "txtLoanMasterID");
    txtLoanMasterID->hide();
    setBackColor(txtPlanName, oleColor(kRestColor));
    setBackColor(txtFrequency, oleColor(kRestColor));

    // One list serves both the tab order and the event filter, so a control added here gets its
    // place in the tab chain and the Enter handling together.
    QList<QWidget*> order{txtPlanName, cboAccountName, txtFrequency};
    for (QLineEdit* e : txtON)
        order << e;
    order << cmdSave << cmdList << cmdDelete;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { showPostingHint(); });
    WindowKeys::install(this);
    // Reports whether anything is typed. A chosen posting account alone does not count as an
    // entry.
    EntryGuard::install(this, [this] {
        if (!txtPlanName->text().isEmpty() || !txtFrequency->text().isEmpty())
            return true;
        for (QLineEdit* e : txtON)
            if (!e->text().isEmpty())
                return true;
        return false;
    });
    runShowingErrors([this] { LoadAllAccount(); });
    // Accounts saved elsewhere: the posting accounts read again, the one chosen kept by its key
    // (under a new name when renamed).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>&) {
        // Taken before the reload, because LoadAllAccount clears the box and leaves nothing
        // chosen.
        const HeldAccount posting = heldAccount(cboAccountName);
        runShowingErrors([this] { LoadAllAccount(); });
        keepHeldAccount(cboAccountName, posting);
        showPostingHint();
    });
}

void frmPlanMaster::showEvent(QShowEvent* event) {
    // The "placed" property takes centreInWorkArea's result, so a false result means the next
    // showing tries again, while a true one leaves the window wherever it has since been moved.
    QWidget::showEvent(event);
    // Centred in the main window's work area, the first time it is shown there.
    if (!property("placed").toBool())
        setProperty("placed", centreInWorkArea(this));
}

// Enter moves to the next control and is consumed here. Buttons are left out, so the key still
// reaches them in the normal way.
bool frmPlanMaster::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPlanMaster::LoadAllAccount() {
    cboAccountName->clear();
    // Must be assigned before the box is filled: the first addItem into an empty combo box makes
    // row 0 current, and that signal runs showPostingHint, which looks row 0 up in this list.
    m_postingAccounts = postingAccountsUnder(companyDb(), {AccountGroup::IndirectExpenses, AccountGroup::SalesAccounts});
    for (const LoanPostingAccount& a : m_postingAccounts)
        cboAccountName->addItem(a.name, a.id);
    // No account is proposed: the first by name may be an expense, which would take every
    // instalment's credit. The clerk chooses.
    cboAccountName->setCurrentIndex(-1);
    // Called outright because setCurrentIndex(-1) sends no signal when the index is already -1, as
    // with an empty account list.
    showPostingHint();
}

// Turns the box's index into an account. An index of -1, or one beyond the list, passes a null
// pointer, which stands for no account chosen.
void frmPlanMaster::showPostingHint() {
    const int i = cboAccountName->currentIndex();
    lblPostingHint->setText(
        planPostingHint(i >= 0 && i < m_postingAccounts.size() ? &m_postingAccounts[i] : nullptr));
    lblPostingHint->setToolTip(lblPostingHint->text());  // whole, whatever the account's name
}

// txtLoanMasterID is not emptied, so after a save it keeps the new plan's id.
void frmPlanMaster::Clean() {
    for (QLineEdit* e : txtON)
        e->clear();
    txtPlanName->clear();
    txtFrequency->clear();
    // The next plan's posting account is chosen anew, not taken over from this one.
    cboAccountName->setCurrentIndex(-1);
    showPostingHint();
}

// The name and the right to add are checked first, then the twelve profits are read, and only a
// complete input reaches savePlanMaster. Each early return comes before anything is stored.
void frmPlanMaster::cmdSave_Click() {
    if (txtPlanName->text().isEmpty()) {
        Msg::info(QString::fromLatin1(kPlanNameMissing));
        txtPlanName->setFocus();
        return;
    }
    if (!requireRight(RightsArea::LoanMaster, Right::Add))
        return;
    PlanMasterInput in;
    in.name = txtPlanName->text();
    // 0 stands for no account chosen.
    in.postingAccountId = cboAccountName->currentIndex() >= 0 ? cboAccountName->currentData().toLongLong() : 0;
    // Passed on as Val reads it, without rounding; a refusal for a number that is not whole comes
    // back from savePlanMaster.
    in.frequency = Val(txtFrequency->text());
    for (int i = 0; i < 12; ++i) {
        // An empty optional means the box could not be read as an amount; the save ends there,
        // with the months already read discarded along with the local input.
        const std::optional<Amount> profit = readAmountBox(txtON[i], QString::fromLatin1(kPmMonthCaptions[i]));
        if (!profit)
            return;
        in.profits[size_t(i)] = *profit;
    }
    try {
        txtLoanMasterID->setText(QString::number(savePlanMaster(in)));
    } catch (const PlanRefused& e) {
        // A refusal without a title is an entry to correct, and its text decides which box gets
        // the focus. The comparison is exact, so the frequency text is rebuilt from the same
        // in.frequency that was sent; a message matching none of these falls back to the plan
        // name.
        if (e.title().isEmpty()) {
            Msg::info(e.message());
            QWidget* focus = txtPlanName;
            if (e.message() == QLatin1String(kPlanPostingMissing))
                focus = cboAccountName;
            else if (e.message() == QLatin1String(kPlanFrequencyMissing) ||
                     e.message() == planFrequencyNotWholeText(in.frequency))
                focus = txtFrequency;
            focus->setFocus();
        } else {
            Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Critical, e.title());
            txtPlanName->setFocus();
        }
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QString::fromLatin1(kPlanMasterAdded));
    Clean();
}

}  // namespace hv
