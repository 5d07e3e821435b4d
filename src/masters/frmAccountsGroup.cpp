/*
 * Keeps the chart of account groups: a form on which one group at a time is keyed, changed or
 * deleted, above a list of the stored groups. m_mode decides what cmdAdd does: from Idle it opens
 * the form, from New or Update it saves and goes back to Idle. loadRow reads a listed group again
 * by its key, puts it on the form and sets m_loadedId, which Update and Delete act on. After a
 * save or a delete the list is filled afresh. SavedGroupName outlives the save, because closeEvent
 * hands it to the account master when that window asked for a group.
 */
#include "masters/frmAccountsGroup.h"
#include "app/Captions.h"

#include "app/Helpers.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "masters/Groups.h"
#include "masters/HandBack.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kAdd = QStringLiteral("Add");


// The groups' list: its "Primary" tick shows the stored flag and is changed through the form only.
class AgGroupRows : public TypedListModel {
public:
    using TypedListModel::TypedListModel;
    // Without the user-checkable flag Qt still draws the tick, but a click no longer toggles it.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return TypedListModel::flags(index) & ~Qt::ItemIsUserCheckable;
    }
    // Refuses a tick set through the model as well, so the list cannot show a Primary flag that
    // differs from the one read by loaderGroup. Other roles go to the base class.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        return role == Qt::CheckStateRole ? false : TypedListModel::setData(index, value, role);
    }
};

}  // namespace

frmAccountsGroup::frmAccountsGroup(QWidget* parent) : QWidget(parent) {
    // Centred in the main window's work area, once the host has placed the window.
    centreWhenFirstShown(this);
    setWindowTitle(QStringLiteral("ACCOUNT GROUP"));

    lblHeader = named(new QLabel(QStringLiteral("ACCOUNT GROUP"), this), "lblHeader");
    setHeaderFont(lblHeader);

    fraInformation = named(new QFrame(this), "fraInformation");
    txtAccountsGroupName = named(new QLineEdit(fraInformation), "txtAccountsGroupName");
    setBackColor(txtAccountsGroupName, oleColor(kRestColor));
    chkPrimaryGroup = named(new QCheckBox(QStringLiteral("This is a Primary Group"), fraInformation), "chkPrimaryGroup");
    cboUnderGroup = named(new QComboBox(fraInformation), "cboUnderGroup");
    // Editable comes first: lineEdit() is null in a combo that is not editable, and primaryToggled
    // and the event filters need it. NoInsert keeps a typed name from becoming a list entry on
    // Enter.
    cboUnderGroup->setEditable(true);
    cboUnderGroup->setInsertPolicy(QComboBox::NoInsert);
    OpAnnexure = named(new QRadioButton(QStringLiteral("Annexure"), fraInformation), "OpAnnexure");
    OpDetailed = named(new QRadioButton(QStringLiteral("Detailed"), fraInformation), "OpDetailed");
    OpDetailed->setChecked(true);

    auto* form = new QVBoxLayout(fraInformation);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("Account Group"), fraInformation));
    row1->addWidget(txtAccountsGroupName, 1);
    form->addLayout(row1);
    form->addWidget(chkPrimaryGroup);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(QStringLiteral("Under Group"), fraInformation));
    row3->addWidget(cboUnderGroup, 1);
    form->addLayout(row3);
    auto* row4 = new QHBoxLayout;
    row4->addWidget(OpAnnexure);
    row4->addWidget(OpDetailed);
    row4->addStretch();
    form->addLayout(row4);
    // The form stays locked until Add starts a new group or loadRow puts a stored one on it.
    fraInformation->setEnabled(false);

    L1 = named(new QTableView(this), "L1");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Column 0 holds the group's key, hidden from the user but read back by loadRow, so
    // loaderGroup must fill the cells in this column order.
    L1Rows = new AgGroupRows({{"AccountsGroupID", 0, left, CellKind::Integer},
                              {"Group", 5000, left},
                              {"Primary", 1700, left, CellKind::Text, true},
                              {"Under Group", 4200, left}},
                             L1);
    L1->setModel(L1Rows);
    L1->setColumnHidden(0, true);
    for (int c = 1; c < L1Rows->columnCount(); ++c)
        L1->setColumnWidth(c, pxFromTwips(L1Rows->columns()[c].twips));
    L1->horizontalHeader()->setStretchLastSection(true);
    L1->verticalHeader()->setVisible(false);
    L1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    L1->setSelectionBehavior(QAbstractItemView::SelectRows);
    L1->setSelectionMode(QAbstractItemView::SingleSelection);
    PaintListViewStripes(L1);

    cmdAdd = named(new QPushButton(kAdd, this), "cmdAdd");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdDelete->setEnabled(false);
    cmdClose = named(new QPushButton(QStringLiteral("Cl&ose"), this), "cmdClose");

    txtAccountsGroupID = named(new QLineEdit(this), "txtAccountsGroupID");
    txtAccountsGroupID->hide();
    txtEntryFocus = named(new QLineEdit(this), "txtEntryFocus");
    txtEntryFocus->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addWidget(fraInformation);
    main->addWidget(L1, 1);
    main->addLayout(buttons);
    resize(pxFromTwips(11500), pxFromTwips(8000));

    connect(cmdAdd, &QPushButton::clicked, this, &frmAccountsGroup::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAccountsGroup::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);  // Esc closes, as every window
    connect(chkPrimaryGroup, &QCheckBox::toggled, this, &frmAccountsGroup::primaryToggled);
    connect(L1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            loadRow(index.row());
    });

    // Both the combo and its inner line edit are watched, since eventFilter takes either of them
    // as the Under Group box.
    for (QWidget* w : {static_cast<QWidget*>(txtAccountsGroupName), static_cast<QWidget*>(chkPrimaryGroup),
                       static_cast<QWidget*>(cboUnderGroup), static_cast<QWidget*>(cboUnderGroup->lineEdit()),
                       static_cast<QWidget*>(OpAnnexure), static_cast<QWidget*>(OpDetailed),
                       static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdDelete),
                       static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(L1)})
        w->installEventFilter(this);
    // The name box turns white on its first focus and stays white.
    txtAccountsGroupName->installEventFilter(this);

    UnderGroupLOad();
    loaderGroup();
}

void frmAccountsGroup::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

void frmAccountsGroup::showGroupId(qint64 id) { txtAccountsGroupID->setText(id == 0 ? QString() : QString::number(id)); }

// Shows the next free key while a new group is being saved. The key is for display: saveGroup is
// not given it, and the key it returns replaces this one in the box. An error here is reported and
// the save still goes on.
void frmAccountsGroup::ida() {
    try {
        showGroupId(
            nextKey(Db::get(QString::fromUtf8(CompanyDb)), QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID")));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Refills the parent choices with kNA first, so index 0 means "no parent". If the groups cannot be
// read, kNA is still there to be selected.
void frmAccountsGroup::UnderGroupLOad() {
    cboUnderGroup->clear();
    cboUnderGroup->addItem(kNA);
    try {
        for (const GroupRow& g : allGroups())
            cboUnderGroup->addItem(g.name);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    cboUnderGroup->setCurrentIndex(0);
}

// Gathers the rows before handing them over in one go. After a read error the list is still
// replaced, with whatever was gathered until then, which is nothing when allGroups itself fails.
void frmAccountsGroup::loaderGroup() {
    QVector<TypedRow> listed;
    try {
        for (const GroupRow& g : allGroups()) {
            // The Primary cell stays empty because the flag is shown by the row's tick, set on the
            // next line.
            TypedRow row{{qint64(g.id), g.name, {}, g.underGroup}};
            row.ticked = g.primary;
            listed << std::move(row);
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    L1Rows->setRows(std::move(listed));
}

// A primary group has no parent, so ticking leaves kNA as the single choice and stops typing;
// unticking allows typing again and brings the groups back. Qt sends toggled on a change of state
// alone, so loadRow cannot count on this running when two primary groups are loaded one after the
// other.
void frmAccountsGroup::primaryToggled(bool ticked) {
    if (ticked) {
        cboUnderGroup->clear();
        cboUnderGroup->addItem(kNA);
        cboUnderGroup->setCurrentIndex(0);
        cboUnderGroup->lineEdit()->setReadOnly(true);
    } else {
        cboUnderGroup->lineEdit()->setReadOnly(false);
        UnderGroupLOad();
    }
}

// Puts one listed group on the form and switches to Update. A row outside the list, such as the -1
// that Enter passes when no row is current, is ignored. When the group cannot be read, the form,
// the loaded key and the mode stay as they were.
void frmAccountsGroup::loadRow(int row) {
    if (row < 0 || row >= L1Rows->rowCount())
        return;
    try {
        // The group is read by key instead of copied from the list, which may be older than the
        // stored record; one deleted meanwhile ends in the refusal below.
        std::optional<GroupRow> g = groupById(L1Rows->cellInteger(row, 0));
        if (!g)
            throw MasterRefusal(QStringLiteral("This Group is not in the list any more"));
        txtAccountsGroupName->setText(g->name);
        // Must come before the parent is set: a change of the tick runs primaryToggled, which
        // refills the combo and would wipe a parent chosen earlier.
        chkPrimaryGroup->setChecked(g->primary);
        if (g->underGroup == kNA || g->underGroup.isEmpty()) {
            cboUnderGroup->clear();
            cboUnderGroup->addItem(kNA);
            cboUnderGroup->setCurrentIndex(0);
        } else {
            UnderGroupLOad();
            // On an editable combo this sets the text itself, so a parent's name is shown, and
            // saved again, even if the list has no such entry.
            cboUnderGroup->setCurrentText(g->underGroup);
        }
        const bool annexure = g->presentation == QLatin1String("Annexure");
        OpAnnexure->setChecked(annexure);
        if (!annexure) {
            // "Annexure" cleared: the group is saved as "Detailed".
            OpAnnexure->setAutoExclusive(false);
            // Qt ignores setChecked(false) on the checked button of an auto-exclusive set, so the
            // exclusivity is lifted for this one call. Left out, a group shown after an "Annexure"
            // one would be saved as "Annexure" too, since the save reads OpAnnexure.
            OpAnnexure->setChecked(false);
            OpAnnexure->setAutoExclusive(true);
        }
        // Enabled before the focus is set, because Qt gives no focus to a disabled widget.
        fraInformation->setEnabled(true);
        txtAccountsGroupName->setFocus();
        m_loadedId = g->id;
        showGroupId(m_loadedId);
        m_loadedName = g->name;
        cmdDelete->setEnabled(true);
        setMode(GroupMode::Update);
    } catch (const MasterRefusal& r) {
        Msg::error(0, r.text());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// One button, two steps: pressed in Idle it just opens the form, pressed in New or Update it
// checks the right and the name, then saves. Any refusal or error returns before the form is
// cleared, so the entry and the mode remain and the user can correct and press again.
void frmAccountsGroup::cmdAdd_Click() {
    if (m_mode == GroupMode::Idle) {
        // A new group starts unticked, whatever the last group on screen was.
        chkPrimaryGroup->setChecked(false);
        setMode(GroupMode::New);
        fraInformation->setEnabled(true);
        txtAccountsGroupName->setFocus();
        return;
    }
    const bool update = m_mode == GroupMode::Update;
    // A group is an Accounts Master record, whichever road opened the window: a user who may only
    // read the accounts makes, moves or renames none (what is typed stays on screen).
    if (!requireRight(RightsArea::Accounts, update ? Right::Modify : Right::Add))
        return;
    if (txtAccountsGroupName->text().isEmpty()) {
        Msg::info(QStringLiteral("Fill Up Group Name"));
        return;
    }
    GroupEntry entry;
    entry.name = txtAccountsGroupName->text();
    entry.primary = chkPrimaryGroup->isChecked();
    entry.underGroup = cboUnderGroup->currentText();
    entry.annexure = OpAnnexure->isChecked();
    try {
        if (!update)
            ida();
        // Stays empty for a new group; for a change it carries the key of the loaded group, so a
        // renamed group is still found by its key and not by its name.
        std::optional<qint64> updateId;
        if (update)
            updateId = m_loadedId;
        const qint64 id = saveGroup(entry, updateId);
        showGroupId(id);
        // Set after saveGroup has returned, so a refused or failed save never reaches the account
        // master through closeEvent.
        SavedGroupName = entry.name;
    } catch (const MasterRefusal& r) {
        Msg::info(r.text(), r.title());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // A stored group changed is no new group.
    Msg::info(update ? QStringLiteral("AccountsGroup has been Updated")
                     : QStringLiteral("New AccountsGroup has been Added"));
    txtAccountsGroupName->clear();
    // The loaded key is dropped together with the name, so Delete cannot act on a group that is no
    // longer on screen.
    forgetLoadedGroup();
    setMode(GroupMode::Idle);
    fraInformation->setEnabled(false);
    cmdAdd->setFocus();
    loaderGroup();
}

// A check that fails with an error counts as "may not be deleted", so the delete goes ahead only
// after the check has been completed.
bool frmAccountsGroup::recordentry() {
    try {
        if (std::optional<MasterRefusal> r = groupDeleteRefusal(m_loadedId)) {
            Msg::box(r->text(), MsgButtons::Ok, MsgIcon::Critical, r->title());
            txtAccountsGroupName->setFocus();
            return false;
        }
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    return true;
}

void frmAccountsGroup::setMode(GroupMode mode) {
    m_mode = mode;
    cmdAdd->setText(mode == GroupMode::Idle ? kAdd : mode == GroupMode::New ? kSaveCaption : kUpdateCaption);
}

void frmAccountsGroup::forgetLoadedGroup() {
    m_loadedId = 0;
    m_loadedName.clear();
    cmdDelete->setEnabled(false);
}

// The order is right, in-use check, question, delete: the user is asked to confirm only what could
// be deleted. If deleteGroup fails, the group stays loaded and on screen.
void frmAccountsGroup::cmdDelete_Click() {
    // Only the group loaded and on screen can be deleted.
    if (m_loadedId == 0 || m_mode != GroupMode::Update) {
        forgetLoadedGroup();
        return;
    }
    const qint64 id = m_loadedId;
    if (!requireRight(RightsArea::Accounts, Right::Delete))
        return;
    if (!recordentry())
        return;
    if (!Msg::yesNo(QStringLiteral("Are You Sure To Delete AccountGroup \"%1\"").arg(m_loadedName))) {
        // After a No the group remains loaded for Update, but Delete is off until a row is loaded
        // again.
        cmdDelete->setEnabled(false);
        return;
    }
    try {
        deleteGroup(id);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Group Deleted"));
    txtAccountsGroupName->clear();
    forgetLoadedGroup();
    setMode(GroupMode::Idle);
    cmdAdd->setFocus();
    loaderGroup();
}

// Makes Enter walk through the form: name, primary tick, Under Group, Detailed, then cmdAdd. On
// the list Enter loads the current row, as a double-click does; on the buttons it is left to Qt.
bool frmAccountsGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAccountsGroupName && event->type() == QEvent::FocusIn)
        setBackColor(txtAccountsGroupName, oleColor(kWhite));
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (watched == txtAccountsGroupName)
        chkPrimaryGroup->setFocus();
    else if (watched == chkPrimaryGroup)
        cboUnderGroup->setFocus();
    else if (watched == cboUnderGroup || watched == cboUnderGroup->lineEdit())
        OpDetailed->setFocus();
    else if (watched == OpAnnexure || watched == OpDetailed)
        cmdAdd->setFocus();
    else if (watched == L1)
        loadRow(L1->currentIndex().isValid() ? L1->currentIndex().row() : -1);
    else
        return QWidget::eventFilter(watched, event);
    // Reports the key as used, so the box that had the focus does not handle the same Enter again.
    return true;
}


// With another tag, or none as from the menu, nothing is delivered. SavedGroupName is empty when
// no save succeeded in this window; a name typed but not saved is not passed on.
void frmAccountsGroup::closeEvent(QCloseEvent* event) {
    // Hand the saved group back to the account master that asked for it.
    if (txtEntryFocus->text() == QLatin1String("ACCOUNT"))
        HandBack::deliver(QStringLiteral("frmAccountsGroup"), QStringLiteral("ACCOUNT"), SavedGroupName,
                          HandBackWrite::WhenSaved);
    QWidget::closeEvent(event);
}

}  // namespace hv
