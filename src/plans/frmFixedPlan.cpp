/*
 * Runs the fixed plan window: it takes a date, a plan, a party and two amounts, saves them through
 * savePlanVoucher and lists the day's plan vouchers for deletion. Leaving the plan box copies the
 * plan's frequency and profits into boxes, and Enter in the fixed amount proposes an instalment
 * from that frequency. Lv1Load fills m_rows and the list together, and deletion matches the two by
 * row number. A voucher opened by key is held with its edit stamp until Clean drops both. The
 * hidden date box, not the typed text, gives the date for saving and listing.
 */
#include "plans/frmFixedPlan.h"

#include "app/BoxWidths.h"
#include "app/AccountFollow.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "plans/PlanVoucher.h"
#include "masters/AccountStore.h"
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
#include <QLocale>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
// Captions and object names share one index: entry i belongs to txtMonth[i] and to profits[i] of
// the plan.
const char* const kFpMonthCaptions[12] = {"1st",  "2nd",  "3rd.", "4th.",  "5th.",  "6th.",
                                          "7th.", "8th.", "9th.", "10th.", "11th.", "12th."};
const char* const kFpMonthNames[12] = {"txt1st", "txt2nd", "txt3rd", "txt4th",  "txt5th",  "txt6th",
                                       "txt7th", "txt8th", "txt9th", "txt10th", "txt11th", "txt12th"};
}  // namespace

// The widgets come first, then the tab order and event filters, then the connections, and the
// loading last, since the loaders write into boxes that must already exist.
frmFixedPlan::frmFixedPlan(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("FIXED PLAN"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblHeader = named(new QLabel(QStringLiteral("FIXED PLAN"), this), "lblHeader");
    setHeaderFont(lblHeader);
    cmdClose = named(new QPushButton(QStringLiteral("X"), this), "cmdClose");
    // A click on the button leaves the focus in the field being edited, so it does not set off
    // that field's focus-out lookup.
    cmdClose->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lblHeader, 1);
    top->addWidget(cmdClose);
    root->addLayout(top);

    auto* grid = new QGridLayout;
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new DateBox(this), "dtpDate");
    // Never shown, but it holds the date that saving, listing and the delete question read;
    // txtDate is only its typed form.
    dtpDate->hide();
    lblDay = named(new QLabel(this), "lblDay");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboLoanMaster = named(new QComboBox(this), "cboLoanMaster");
    cboLoanMaster->setMinimumWidth(pxFromTwips(2600));
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtFixedAmt = named(new QLineEdit(this), "txtFixedAmt");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    setAmountBox(txtFixedAmt);
    setAmountBox(txtAmount);
    cmdProfit = named(new QPushButton(QStringLiteral("..."), this), "cmdProfit");
    cmdProfit->setToolTip(QStringLiteral("Monthly Profit Sharing"));
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    cboShortNarration->setEditable(true);
    // Typed remarks are used as they stand and not added to the drop-down list.
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setMinimumWidth(pxFromTwips(2600));
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    auto* dateCell = new QHBoxLayout;
    dateCell->addWidget(txtDate);
    dateCell->addWidget(lblDay);
    const QList<QPair<QString, QWidget*>> fields = {{"Vch No.", txtVchNo},     {"Plan Type", cboLoanMaster},
                                                    {"Account Name", cboAccountName}, {"Fixed Amt", txtFixedAmt},
                                                    {"Amount", txtAmount}};
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
    grid->addLayout(dateCell, 1, 0);
    // Column 0 belongs to the date, so the five fields take columns 1 to 5 and the profit button
    // lands in column 6.
    int col = 1;
    for (const auto& [caption, w] : fields) {
        grid->addWidget(new QLabel(caption, this), 0, col);
        grid->addWidget(w, 1, col);
        ++col;
    }
    grid->addWidget(cmdProfit, 1, col++);
    grid->addWidget(new QLabel(QStringLiteral("Remarks"), this), 2, 0);
    grid->addWidget(cboShortNarration, 3, 0, 1, 3);
    grid->addWidget(cmdSave, 3, 3);
    fitLargestAmount({txtFixedAmt, txtAmount});
    root->addLayout(grid);

    // The profit panel, over the entry area when shown.
    fraProfit = named(new QFrame(this), "fraProfit");
    fraProfit->setFrameShape(QFrame::Box);
    fraProfit->setAutoFillBackground(true);
    {
        auto* pv = new QVBoxLayout(fraProfit);
        auto* strip = new QHBoxLayout;
        strip->addWidget(new QLabel(QStringLiteral("Monthly Profit Sharing"), fraProfit), 1);
        strip->addWidget(new QLabel(QStringLiteral("X"), fraProfit));
        pv->addWidget(new QLabel(QStringLiteral("Fixed Profit to monthly"), fraProfit));
        pv->addLayout(strip);
        auto* pg = new QGridLayout;
        for (int i = 0; i < 12; ++i) {
            txtMonth[i] = new QLineEdit(fraProfit);
            txtMonth[i]->setObjectName(QString::fromLatin1(kFpMonthNames[i]));
            txtMonth[i]->setAlignment(Qt::AlignCenter);
            markBoxValue(txtMonth[i], BoxValue::Amount);  // the month's profit
            // The first six months go into the left pair of columns and the rest into the right
            // pair: i = 7, the 8th month, stands in row 1, columns 2 and 3.
            const int c = i < 6 ? 0 : 2;
            pg->addWidget(new QLabel(QString::fromLatin1(kFpMonthCaptions[i]), fraProfit), i % 6, c);
            pg->addWidget(txtMonth[i], i % 6, c + 1);
        }
        pv->addLayout(pg);
    }
    fraProfit->hide();
    root->addWidget(fraProfit);

    // Parts without an action: the print button, the navigation frame and the balance labels.
    auto* info = new QHBoxLayout;
    fraNavigation = named(new QFrame(this), "fraNavigation");
    {
        auto* nav = new QHBoxLayout(fraNavigation);
        nav->setContentsMargins(0, 0, 0, 0);
        nav->addWidget(new QLabel(QStringLiteral("Information Section"), fraNavigation));
        for (const auto& [name, text] : {std::pair{"cmdFirst", "|<"}, std::pair{"cmdPrev", "<<"},
                                         std::pair{"cmdNext", ">>"}, std::pair{"cmdLast", ">|"}}) {
            auto* b = named(new QPushButton(QString::fromLatin1(text), fraNavigation), name);
            b->setFocusPolicy(Qt::NoFocus);
            nav->addWidget(b);
        }
    }
    lblBalance = named(new QLabel(this), "lblBalance");
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    lblDetails = named(new QLabel(this), "lblDetails");
    info->addWidget(fraNavigation);
    info->addWidget(lblBalance);
    info->addWidget(lblBalance1);
    info->addWidget(lblDetails, 1);
    root->addLayout(info);

    Lv1 = named(new QTreeView(this), "Lv1");
    // Lv1Load fills the cells in this order, so a column moved here must move there as well. The
    // first column carries the voucher key.
    Lv1Rows = new TypedListModel({{"", 600, Qt::AlignLeft, CellKind::Integer, true},
                                  {"Vch. No", 1200, Qt::AlignLeft},
                                  {"Account Name", 4800, Qt::AlignLeft},
                                  {"Fixed Amt", 2000, Qt::AlignRight, CellKind::Amount00},
                                  {"Amount", 2000, Qt::AlignRight, CellKind::Amount00},
                                  {"Remarks", 3000, Qt::AlignLeft}},
                                 Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    root->addWidget(Lv1, 1);
    auto* bottom = new QHBoxLayout;
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    txtTotalAmount = named(new QLineEdit(this), "txtTotalAmount");
    // Written only by Lv1Load, from the rows on show.
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    fitLargestAmount({txtTotalAmount});
    bottom->addWidget(cmdDelete);
    bottom->addWidget(cmdPrint);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalAmount);
    root->addLayout(bottom);

    // These boxes are never seen; they carry keys and plan terms as text between the handlers.
    Frame2 = named(new QFrame(this), "Frame2");
    {
        auto* h = new QHBoxLayout(Frame2);
        const auto hidden = [&](const char* name, const QString& text = {}) {
            auto* e = named(new QLineEdit(text, Frame2), name);
            h->addWidget(e);
            return e;
        };
        // Kept as a member because the messages and the stamp of a held voucher are built from it.
        m_kind = QString::fromLatin1(kPlanKind);
        txtTranType = hidden("txtTranType", m_kind);
        // The frequency that the proposal divides by. Until a plan has been read it stands at 12,
        // so a fixed amount of 1200 would be proposed as 100.
        txtFrequency = hidden("txtFrequency", QStringLiteral("12"));
        txtLoanMasterID = hidden("txtLoanMasterID");
        txtLoanMasterAccountID = hidden("txtLoanMasterAccountID");
        txtLoanMasterAccountName = hidden("txtLoanMasterAccountName");
        txtAccountID = hidden("txtAccountID");
        txtVoucherID = hidden("txtVoucherID");
        txtReceiptNo = hidden("txtReceiptNo");
    }
    Frame2->hide();
    root->addWidget(Frame2);

    // One list serves both the tab order and the event filter: a widget left out of it gets no
    // Enter or focus handling from eventFilter.
    QList<QWidget*> order{txtDate, txtVchNo, cboLoanMaster, cboAccountName, txtFixedAmt, txtAmount, cmdProfit};
    for (QLineEdit* e : txtMonth)
        order << e;
    order << cboShortNarration << cmdSave << Lv1 << cmdDelete << cmdPrint;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(this);
    FocusColors::install({txtDate, cboLoanMaster, cboAccountName}, kWhite, kWhite, true);

    // Once the date is taken, the label shows its weekday, such as "(Mon)", and the list is read
    // for that day. The C locale keeps the day name in English whatever the desktop's language.
    CompleteTypedDate(txtDate, dtpDate, txtVchNo, YearRule::ShortText, [this] {
        lblDay->setText(QStringLiteral("(") + QLocale::c().toString(dtpDate->date(), QStringLiteral("ddd")) +
                        QStringLiteral(")"));
        runShowingErrors([this] { Lv1Load(); });
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdProfit, &QPushButton::clicked, this, [this] { cmdProfit_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);
    // Only the two amounts count as an entry in progress; a chosen plan or typed remarks alone do
    // not.
    EntryGuard::install(this, [this] {
        return !txtFixedAmt->text().trimmed().isEmpty() || !txtAmount->text().trimmed().isEmpty();
    });
    // Accounts saved elsewhere: the accounts read again, the one chosen kept by its key (under a
    // new name when renamed).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>& renames) {
        // Taken before the reload, because LoadAllAccount clears the box and selects the first
        // account. GetAccountID afterwards brings the hidden key into line with whatever is
        // selected then.
        const HeldAccount party = heldAccount(cboAccountName);
        runShowingErrors([this] { LoadAllAccount(); });
        keepHeldAccount(cboAccountName, party);
        GetAccountID();
        if (!renames.isEmpty())
            runShowingErrors([this] { Lv1Load(); });  // the day's plans as their vouchers now name them
    });

    // Opening.
    move(0, 0);
    PaintListViewStripes(Lv1);
    runShowingErrors([this] {
        LoadLoanMaster();
        LoadAllAccount();
    });
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {QString::fromLatin1(kPlanKind)}, OnEmpty::Keep);
    // Entry starts at the date, on which the day's list depends.
    txtDate->setFocus();
}

frmFixedPlan::~frmFixedPlan() = default;

// Carries the window's keyboard path: focus changes do the lookups, and Enter moves from field to
// field. True is returned only for an Enter handled here, so focus events still reach their
// widgets.
bool frmFixedPlan::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The number is read afresh each time the box takes the focus in New mode, which replaces
        // one typed earlier.
        if (watched == txtVchNo && m_mode == EntryMode::New)
            runShowingErrors([this] { GetVchNo(); });
        if (watched == txtDate)
            SelectAllText(txtDate);
    } else if (event->type() == QEvent::FocusOut) {
        // The plan is read as its box is left, so its frequency is in place before Enter in the
        // fixed amount needs it.
        if (watched == cboLoanMaster)
            runShowingErrors([this] { GETLoanMasterID(); });
        else if (watched == cboAccountName)
            GetAccountID();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad; other keys go on to the
        // widget.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QWidget::eventFilter(watched, event);
        if (watched == txtVchNo)
            cboLoanMaster->setFocus();
        else if (watched == cboLoanMaster)
            cboAccountName->setFocus();
        else if (watched == cboAccountName) {
            GetAccountID();
            txtFixedAmt->setFocus();
        } else if (watched == txtFixedAmt) {
            // The proposed instalment: the fixed amount over the instalments the plan makes, the
            // amount as typed (the quotient is rounded once, in proposedInstalment).
            const std::optional<double> fixed = readAmountBoxAsTyped(txtFixedAmt, QStringLiteral("Fixed Amt"));
            // Without a readable amount the key ends here: the focus stays in the box and the
            // proposal is left alone.
            if (!fixed)
                return true;
            // 10000 with a frequency of 12 puts 833.33 into the amount. A frequency below 1 gives
            // an empty text, which clears the box.
            txtAmount->setText(proposedInstalment(*fixed, Val(txtFrequency->text())));
            txtAmount->setFocus();
        } else if (watched == txtAmount)
            cmdProfit->setFocus();
        else if (watched == cboShortNarration)
            cmdSave->setFocus();
        else {
            // Reached by the month boxes and by the watched widgets not named above.
            for (int i = 0; i < 12; ++i) {
                if (watched != txtMonth[i])
                    continue;
                if (i < 11)
                    txtMonth[i + 1]->setFocus();
                else {
                    // The focus moves before the panel is hidden; hiding the panel around the
                    // focused box would let Qt choose the next widget itself.
                    cboShortNarration->setFocus();
                    fraProfit->hide();
                }
                return true;
            }
            // Enter in the date box, on a button or in the list is not handled here and goes on to
            // the widget.
            return QWidget::eventFilter(watched, event);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The plan's key travels as item data, so plans are found by key and not by their text. Selecting
// the first plan does not read its terms; GETLoanMasterID does that.
void frmFixedPlan::LoadLoanMaster() {
    cboLoanMaster->clear();
    for (const PlanMaster& p : planMasters())
        cboLoanMaster->addItem(p.name, p.id);
    if (cboLoanMaster->count() > 0)
        cboLoanMaster->setCurrentIndex(0);
}

// Clears the box and selects the first account, so a caller that wants to keep the choice must
// save it beforehand.
void frmFixedPlan::LoadAllAccount() {
    cboAccountName->clear();
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// Reads the plan again by key, so the boxes show it as stored now. With nothing selected, or a
// plan no longer stored, they keep their former contents. The month boxes are overwritten here;
// savePlanVoucher takes the profits from the stored plan itself.
void frmFixedPlan::GETLoanMasterID() {
    if (cboLoanMaster->currentIndex() < 0)
        return;
    const std::optional<PlanMaster> p = planMasterById(cboLoanMaster->currentData().toLongLong());
    if (!p)
        return;
    txtLoanMasterID->setText(QString::number(p->id));
    txtLoanMasterAccountID->setText(QString::number(p->posting.id));
    txtLoanMasterAccountName->setText(p->posting.name);
    txtFrequency->setText(plainNumber(p->frequency));
    for (int i = 0; i < 12; ++i)
        txtMonth[i]->setText(p->profits[size_t(i)].plain());
}

// With nothing selected the former key stays in the hidden box; cmdSave_Click therefore takes the
// party from the combo box and not from here.
void frmFixedPlan::GetAccountID() {
    if (cboAccountName->currentIndex() >= 0)
        txtAccountID->setText(QString::number(cboAccountName->currentData().toLongLong()));
}

void frmFixedPlan::GetVchNo() { txtVchNo->setText(plainNumber(nextPlanVchNo())); }

// Makes the window ready for the next plan. The date, the plan, the party and the frequency stay,
// so several entries for one day can follow each other.
void frmFixedPlan::Clean() {
    txtReceiptNo->clear();
    txtVchNo->clear();
    txtAmount->clear();
    txtFixedAmt->clear();
    cboShortNarration->setCurrentText(QString());
    txtVoucherID->clear();
    // Key and stamp are dropped together, so a later Delete cannot reach the voucher opened
    // before.
    m_heldVoucherId = 0;
    m_heldStamp = 0;
    for (QLineEdit* e : txtMonth)
        e->clear();
    cmdSave->setText(QStringLiteral("&Save"));
    m_mode = EntryMode::New;
    txtDate->setFocus();
}

void frmFixedPlan::cmdProfit_Click() {
    if (fraProfit->isVisible()) {
        fraProfit->hide();
        cboShortNarration->setFocus();
    } else {
        fraProfit->show();
        // Called after the panel is shown, because a layout leaves hidden widgets out of its size.
        growFrameToFit(this);
        txtMonth[0]->setFocus();
    }
}

// The amounts and the user's right are checked before the plan and party are read. Every way out
// before the success message leaves the boxes as typed, so the entry can be corrected and saved
// again.
void frmFixedPlan::cmdSave_Click() {
    const std::optional<Amount> amount = readAmountBox(txtAmount, QStringLiteral("Amount"));
    if (!amount)
        return;
    // Tested here so that the focus returns to the amount at once; savePlanVoucher makes the same
    // test for itself.
    if (!(amount->sign() > 0)) {
        Msg::info(QString::fromLatin1(kPlanAmountZero));
        txtAmount->setFocus();
        return;
    }
    const std::optional<Amount> fixed = readAmountBox(txtFixedAmt, QStringLiteral("Fixed Amt"));
    if (!fixed)
        return;
    if (!requireSaveRight(QString::fromLatin1(kPlanKind), 0))
        return;
    GetAccountID();
    try {
        // Inside the try because it reads the database: a failure is shown below and nothing is
        // posted.
        GETLoanMasterID();
        PlanVoucherInput in;
        in.date = dtpDate->date();
        in.vchNo = txtVchNo->text();
        in.planId = cboLoanMaster->currentIndex() >= 0 ? cboLoanMaster->currentData().toLongLong() : 0;
        // With no account selected the key is 0, which savePlanVoucher refuses with its own text.
        in.partyId = cboAccountName->currentIndex() >= 0 ? cboAccountName->currentData().toLongLong() : 0;
        in.fixedAmount = *fixed;
        in.instalment = *amount;
        in.remarks = cboShortNarration->currentText();
        savePlanVoucher(in);
    } catch (const PlanRefused& e) {
        // A refusal carries the text to show. Only the zero amount can be traced to a box here, so
        // only that one moves the focus.
        Msg::info(e.message());
        if (e.message() == QLatin1String(kPlanAmountZero))
            txtAmount->setFocus();
        return;
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(m_kind + QStringLiteral(" Saved Sucessfully"));
    // Cleared only after a successful save. The hidden date box keeps its date, so the reload
    // below lists the same day.
    Clean();
    // The day's list shows the plan just saved, and its total counts it.
    runShowingErrors([this] { Lv1Load(); });
}

// m_rows and the list are filled from one read in the same order, so row i of the one is row i of
// the other. Whoever changes the date box must call this before using either.
void frmFixedPlan::Lv1Load() {
    m_rows = planDayList(dtpDate->date());
    QVector<TypedRow> rows;
    rows.reserve(m_rows.size());
    for (const PlanDayRow& r : m_rows)
        rows << TypedRow{{r.loaded.voucherId, r.vchNo, r.partyName, r.fixedAmount, r.instalment, r.remarks}};
    Lv1Rows->setRows(std::move(rows));
    // Summed from the list's own amount column, so the total agrees with the rows on show; a day
    // without plans shows 0.
    txtTotalAmount->setText(m_rows.isEmpty() ? QStringLiteral("0") : Lv1Rows->columnTotal(FpAmount).plain());
}

void frmFixedPlan::cmdDelete_Click() {
    const int n = Lv1Rows->rowCount();
    // Row numbers of the list are used as indexes into m_rows, so unequal counts stop the
    // deletion. An empty day stops it too, even while a voucher is held.
    if (n == 0 || n != m_rows.size())
        return;
    const QString done = m_kind + QStringLiteral(" Delete Sucessfully");
    try {
        if (Lv1Rows->isTicked(n - 1)) {
            // The ticked rows go without a question.
            QVector<VoucherStamp> ticked;
            // The keys go to the check of rights, the stamps to the deletion, which compares them
            // with what is stored.
            QVector<qint64> keys;
            for (int i : Lv1Rows->tickedRows()) {
                ticked << m_rows[i].loaded;
                keys << m_rows[i].loaded.voucherId;
            }
            // The right is asked for all the ticked vouchers before the first is removed, so a
            // refusal leaves every one of them in place.
            if (!requireVoucherRight(keys, Right::Delete))
                return;
            deletePlanVouchers(ticked);
            Msg::info(done);
            cmdDelete->setEnabled(false);
            cmdSave->setText(QStringLiteral("&Save"));
            m_mode = EntryMode::New;
        } else {
            // The voucher the window holds; none is held unless one was opened from a book.
            const qint64 held = m_heldVoucherId;
            if (held > 0) {
                const QString question = QStringLiteral("Entries : ") + m_kind + QStringLiteral("\r") +
                                         QStringLiteral("Date ") + formatDate(dtpDate->date()) +
                                         QStringLiteral("\r\rAre you sure to Delete this entry?");
                // Anything but Yes leaves the voucher held, so Delete can be pressed again.
                if (Msg::box(question, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Delete")) ==
                    MsgResult::Yes) {
                    if (!requireVoucherRight({held}, Right::Delete))
                        return;
                    // The stamp is the one read when the voucher was opened, so a voucher changed
                    // since then is refused and not deleted.
                    deletePlanVouchers({VoucherStamp{held, m_kind, m_heldStamp}});
                    Msg::info(done);
                    // Also drops the held key, which no longer names a stored voucher.
                    Clean();
                    cmdSave->setText(QStringLiteral("&Save"));
                    m_mode = EntryMode::New;
                    cmdDelete->setEnabled(false);
                    txtDate->setFocus();
                }
            }
        }
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    // Runs after a success, a refusal and an error alike. After a refusal the rows then carry the
    // stamps stored now, so a second attempt works from what the list shows.
    runShowingErrors([this] { Lv1Load(); });
}

// The head is read and its kind checked before the window is shown, so a key of another kind does
// not bring up an empty plan window. The result is null for a missing voucher, another kind, or
// when showWindow gives no window.
frmFixedPlan* frmFixedPlan::OpenPlanVoucher(qint64 voucherId) {
    const std::optional<StoredVoucherHead> head = voucherHeadByKey(voucherId);
    if (!head || head->transactionType != QLatin1String(kPlanKind))
        return nullptr;
    auto* w = showWindow<frmFixedPlan>(QStringLiteral("frmFixedPlan"));
    if (!w)
        return nullptr;
    w->showPlanVoucher(voucherId, head->entryDate, head->editStamp);
    return w;
}

void frmFixedPlan::showPlanVoucher(qint64 voucherId, const QDate& entryDate, qint64 editStamp) {
    // The date is set first because everything after it depends on the day. A date the box does
    // not accept ends here with a message, and the list and any held voucher stay as they were.
    if (!setPickerDate(dtpDate, entryDate)) {
        Msg::info(entryDate.isValid() ? dateOutsideText(entryDate, dtpDate->minimumDate(), dtpDate->maximumDate())
                                      : QStringLiteral("Date not valid!!!"));
        return;
    }
    txtDate->setText(formatDate(entryDate));
    // Reads the day just set; the search below needs these rows.
    Lv1Load();
    txtVoucherID->setText(QString::number(voucherId));
    // Key and stamp belong together: cmdDelete_Click builds the voucher's stamp from them when it
    // deletes the held voucher.
    m_heldVoucherId = voucherId;
    m_heldStamp = editStamp;
    // Marks the opened voucher in the list. When the day's rows do not contain it nothing is
    // marked, but the voucher is still held.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].loaded.voucherId == voucherId)
            Lv1->setCurrentIndex(Lv1Rows->index(i, FpVoucherId));
}

// Ties the plan kind to OpenPlanVoucher. The loader passes on only the key and drops the returned
// window, which its caller does not receive.
void frmFixedPlan::RegisterPlanLoader() {
    registerVoucherLoader(QString::fromLatin1(kPlanKind), std::nullopt,
                          [](qint64 voucherId, const VoucherKind&) { OpenPlanVoucher(voucherId); });
}

}  // namespace hv
