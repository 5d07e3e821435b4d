/*
 * Maintains user profiles: a name, a password and a grid of rights, entered anew or loaded from a
 * pop-up list of users. A double click in the list fills the boxes and switches the window to
 * Update mode; saving or deleting brings it back to New mode. The mode, the loaded id and the
 * loaded name are the state that the save, delete and load handlers share. rightsRows ties each
 * stored entry to its check boxes and serves both directions, so loading and saving can't differ
 * in their mapping. Storage itself is left to the functions in users.
 */
#include "shell/frmPosition.h"
#include "app/Captions.h"
#include "app/Rights.h"

#include "app/WindowHost.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "shell/UsersService.h"
#include "shell/frmUsers.h"

#include <QCheckBox>
#include <QFrame>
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

using namespace hv;

namespace {


// Gives three results: "Y" or "N" for a box, and a null string where the row has no such box, so a
// right that isn't offered differs from one that is refused.
QString yn(const QCheckBox* box) {
    if (!box)
        return QString();
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

}  // namespace

// Builds the window in code and loads the list at the end, when lv1Rows exists. The rights grid
// comes from a table of rows, and the frame for the hidden boxes has to be created before the loop
// over that table, which puts one box into it.
frmPosition::frmPosition(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("POSITION"));

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("fraTop"));
    auto* topLayout = new QHBoxLayout(top);
    lblHeader = new QLabel(QStringLiteral("USER PROFILE"), top);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    lblHeader->setFont(hf);
    cmdUsers = new QPushButton(QStringLiteral("User's Information"), top);
    cmdUsers->setObjectName(QStringLiteral("cmdUsers"));
    cmdList = new QPushButton(QStringLiteral("List of Users"), top);
    cmdList->setObjectName(QStringLiteral("cmdList"));
    cmdClose = new QPushButton(QStringLiteral("Cl&ose"), top);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    topLayout->addWidget(lblHeader);
    topLayout->addStretch();
    topLayout->addWidget(cmdUsers);
    topLayout->addWidget(cmdList);
    topLayout->addWidget(cmdClose);

    // ---- Position Information ----
    fraPositionInformation = new QGroupBox(QStringLiteral("Position Information"), this);
    fraPositionInformation->setObjectName(QStringLiteral("fraPositionInformation"));
    auto* pi = new QGridLayout(fraPositionInformation);
    txtUserName = new QLineEdit(fraPositionInformation);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(fraPositionInformation);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdSave = new QPushButton(kSaveCaption, fraPositionInformation);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    pi->addWidget(new QLabel(QStringLiteral("User Name"), fraPositionInformation), 0, 0);
    pi->addWidget(txtUserName, 0, 1);
    pi->addWidget(new QLabel(QStringLiteral("Password"), fraPositionInformation), 1, 0);
    pi->addWidget(txtPassword, 1, 1);
    pi->addWidget(cmdSave, 2, 1, Qt::AlignRight);

    // ---- User Rights ----
    fraRights = new QGroupBox(QStringLiteral("User Rights"), this);
    fraRights->setObjectName(QStringLiteral("fraRights"));
    auto* rl = new QHBoxLayout(fraRights);
    auto* grid = new QGridLayout;
    rl->addLayout(grid, 1);
    auto* heading = new QLabel(QStringLiteral("Specify User Permissions"), fraRights);
    QFont bf = heading->font();
    bf.setBold(true);
    heading->setFont(bf);
    grid->addWidget(heading, 0, 0, 1, 6);
    const char* columns[] = {"Add", "Modify", "Delete", "View", "Print"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(columns[c]), fraRights), 1, c + 1, Qt::AlignHCenter);

    // Takes the member pointer by reference, so the new box is stored in the member and also
    // returned for adding to a layout.
    auto makeBox = [this](QCheckBox*& box, const QString& name, const QString& text, QWidget* parentWidget) {
        box = new QCheckBox(text, parentWidget);
        box->setObjectName(name);
        box->setChecked(false);
        return box;
    };

    // One row of the grid. The boxes are given as addresses of the member pointers, because the
    // check boxes themselves don't exist yet when the table is written; nullptr marks a right the
    // row doesn't offer. The five places follow the order of columns.
    struct RowDef {
        RightsArea row;
        const char* prefix;
        QCheckBox** boxes[5];
    };
    const RowDef defs[] = {
        {RightsArea::LoanMaster, "Loan", {&chkLoanAdd, &chkLoanModify, &chkLoanDelete, &chkLoanView, &chkLoanPrint}},
        {RightsArea::CaseEntry,
         "Admission",
         {&chkAdmissionAdd, &chkAdmissionModify, &chkAdmissionDelete, &chkAdmissionView, &chkAdmissionPrint}},
        {RightsArea::User, "User", {&chkUserAdd, &chkUserModify, &chkUserDelete, &chkUserView, &chkUserPrint}},
        {RightsArea::Receipt,
         "Receipt",
         {&chkReceiptAdd, &chkReceiptModify, &chkReceiptDelete, &chkReceiptView, &chkReceiptPrint}},
        {RightsArea::Payment,
         "Payment",
         {&chkPaymentAdd, &chkPaymentModify, &chkPaymentDelete, &chkPaymentView, &chkPaymentPrint}},
        {RightsArea::Journal,
         "Journal",
         {&chkJournalAdd, &chkJournalModify, &chkJournalDelete, &chkJournalView, &chkJournalPrint}},
        {RightsArea::Bank, "Bank", {&chkBankAdd, &chkBankModify, &chkBankDelete, &chkBankView, &chkBankPrint}},
        {RightsArea::Gen, "Gen", {&chkGenAdd, &chkGenModify, &chkGenDelete, &chkGenView, &chkGenPrint}},
        {RightsArea::Accounts,
         "Accounts",
         {&chkAccountsAdd, &chkAccountsModify, &chkAccountsDelete, &chkAccountsView, nullptr}},
    };

    // The hidden frame: the id box and the "Print" box of the "User" row.
    fraHidden = new QFrame(this);
    fraHidden->setObjectName(QStringLiteral("fraHidden"));
    auto* hl = new QHBoxLayout(fraHidden);
    txtUserID = new QLineEdit(fraHidden);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    hl->addWidget(txtUserID);

    // Grid rows 0 and 1 hold the heading and the column titles.
    int row = 2;
    for (const RowDef& d : defs) {
        grid->addWidget(new QLabel(rightsLabel(d.row), fraRights), row, 0);
        for (int c = 0; c < 5; ++c) {
            // Leaves the cell empty, as for Print in the Accounts row; the member keeps its
            // initial value.
            if (!d.boxes[c])
                continue;
            // Builds names such as "chk" + "Loan" + "Add" = "chkLoanAdd", equal to the member's
            // own name, so a prefix in the table has to match the members beside it.
            const QString name = QStringLiteral("chk") + QString::fromUtf8(d.prefix) + QString::fromUtf8(columns[c]);
            // Recognised by the address of its member. The box is out of sight but still takes
            // part in rightsRows, so a stored Print right of the User row is loaded into it and
            // written back on a save.
            const bool hidden = d.boxes[c] == &chkUserPrint;
            QCheckBox* box = makeBox(*d.boxes[c], name, QString(), hidden ? static_cast<QWidget*>(fraHidden) : fraRights);
            if (hidden)
                hl->addWidget(box);
            else
                grid->addWidget(box, row, c + 1, Qt::AlignHCenter);
        }
        ++row;
    }
    fraHidden->hide();

    auto* menus = new QVBoxLayout;
    rl->addLayout(menus);
    auto* activate = new QLabel(QStringLiteral("Activate these menus"), fraRights);
    activate->setFont(bf);
    menus->addWidget(activate);
    menus->addWidget(makeBox(chkMasterMenu, QStringLiteral("chkMasterMenu"), QStringLiteral("Master Menu"), fraRights));
    menus->addWidget(makeBox(chkEntriesMenu, QStringLiteral("chkEntriesMenu"), QStringLiteral("Entries Menu"), fraRights));
    menus->addWidget(makeBox(chkReportsMenu, QStringLiteral("chkReportsMenu"), QStringLiteral("Reports Menu"), fraRights));
    menus->addWidget(
        makeBox(chkFinancialReports, QStringLiteral("chkFinancialReports"), QStringLiteral("Financial Reports"), fraRights));
    menus->addWidget(
        makeBox(chkUtilitiesMenu, QStringLiteral("chkUtilitiesMenu"), QStringLiteral("Utilities Menu"), fraRights));
    menus->addStretch();
    cmdDelete = new QPushButton(QStringLiteral("De&lete"), fraRights);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    menus->addWidget(cmdDelete);

    // ---- the pop-up list ----
    fraList = new QGroupBox(QStringLiteral("Display Section"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    fraList->setAutoFillBackground(true);  // it lies over the frames below it
    auto* ll = new QVBoxLayout(fraList);
    auto* listTitle = new QLabel(QStringLiteral("List of Users"), fraList);
    listTitle->setFont(bf);
    ll->addWidget(listTitle);
    lv1 = new QTreeView(fraList);
    lv1->setObjectName(QStringLiteral("lv1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Column 0 carries the user id, which lv1_DblClick reads back as an integer to find the user.
    // Lvwload fills the cells in this same order.
    lv1Rows = new TypedListModel({{"PositionID", 0, left, CellKind::Integer}, {"Position Name", 3000, left}}, lv1);
    setUpTypedList(lv1, lv1Rows);
    lv1->header()->setStretchLastSection(true);
    ll->addWidget(lv1);
    fraList->hide();

    // fraList isn't put into this layout: it floats over the other frames, and placeList sets its
    // geometry by hand.
    auto* main = new QVBoxLayout(this);
    main->addWidget(top);
    main->addWidget(fraPositionInformation);
    main->addWidget(fraRights, 1);
    main->addWidget(fraHidden);

    connect(cmdSave, &QPushButton::clicked, this, &frmPosition::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPosition::cmdDelete_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmPosition::cmdList_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdUsers, &QPushButton::clicked, this, [] { showWindow<frmUsers>(QStringLiteral("frmUsers")); });
    connect(lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            lv1_DblClick(index.row());
    });
    // Enter in these two boxes is handled in eventFilter, before the box itself sees the key.
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);

    // Load. Delete acts on the user loaded from the list and shown: a load enables it; a save,
    // which empties the boxes, and a delete disable it.
    cmdDelete->setEnabled(false);
    Lvwload();
}

// The one table that links stored entries to check boxes. In each row the places mean Add, Modify,
// Delete, View and Print, an order cmdSave_Click and lv1_DblClick both count on. A menu has one
// box, in the View place, and nullptr elsewhere. The entry text is the key compared with the
// stored rows, so it isn't free to change with the caption: the box labelled "Master Menu" has the
// entry "Masters Menu".
QVector<frmPosition::RightsBoxes> frmPosition::rightsRows() const {
    return {
        {rightsEntry(RightsArea::LoanMaster), {chkLoanAdd, chkLoanModify, chkLoanDelete, chkLoanView, chkLoanPrint}},
        {rightsEntry(RightsArea::CaseEntry),
         {chkAdmissionAdd, chkAdmissionModify, chkAdmissionDelete, chkAdmissionView, chkAdmissionPrint}},
        {rightsEntry(RightsArea::User), {chkUserAdd, chkUserModify, chkUserDelete, chkUserView, chkUserPrint}},
        {rightsEntry(RightsArea::Receipt),
         {chkReceiptAdd, chkReceiptModify, chkReceiptDelete, chkReceiptView, chkReceiptPrint}},
        {rightsEntry(RightsArea::Payment),
         {chkPaymentAdd, chkPaymentModify, chkPaymentDelete, chkPaymentView, chkPaymentPrint}},
        {rightsEntry(RightsArea::Journal),
         {chkJournalAdd, chkJournalModify, chkJournalDelete, chkJournalView, chkJournalPrint}},
        {rightsEntry(RightsArea::Bank), {chkBankAdd, chkBankModify, chkBankDelete, chkBankView, chkBankPrint}},
        {rightsEntry(RightsArea::Gen), {chkGenAdd, chkGenModify, chkGenDelete, chkGenView, chkGenPrint}},
        {QStringLiteral("Masters Menu"), {nullptr, nullptr, nullptr, chkMasterMenu, nullptr}},
        {QStringLiteral("Entries Menu"), {nullptr, nullptr, nullptr, chkEntriesMenu, nullptr}},
        {QStringLiteral("Reports Menu"), {nullptr, nullptr, nullptr, chkReportsMenu, nullptr}},
        {QStringLiteral("Financial Reports"), {nullptr, nullptr, nullptr, chkFinancialReports, nullptr}},
        {rightsEntry(RightsArea::Accounts),
         {chkAccountsAdd, chkAccountsModify, chkAccountsDelete, chkAccountsView, nullptr}},
        {QStringLiteral("Utilities Menu"), {nullptr, nullptr, nullptr, chkUtilitiesMenu, nullptr}},
    };
}

// Shows the next id without changing the mode. In New mode cmdSave_Click passes 0 to the save,
// whatever id is set here.
void frmPosition::Getida() { setUserId(users::NextUserID()); }

// Keeps m_userId and the hidden text box in step, so the id should be changed through here. 0
// means that no user is loaded and shows as an empty box; 7 shows as "7".
void frmPosition::setUserId(qint64 id) {
    m_userId = id;
    txtUserID->setText(id == 0 ? QString() : QString::number(id));
}

// Reads the users afresh into the list. After an error the message is shown and setRows still
// runs, with the rows gathered up to then, so the list doesn't go on showing the previous reading
// as if it were current.
void frmPosition::Lvwload() {
    QVector<TypedRow> listed;
    try {
        for (const UserListRow& u : users::List())
            listed << TypedRow{{qint64(u.UserID), u.UserName}};
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    lv1Rows->setRows(std::move(listed));
}

// Empties the name and password boxes and nothing else; the rights, the id and the mode are left
// to the caller.
void frmPosition::CleanBox() {
    txtUserName->clear();
    txtPassword->clear();
}

// Checks the input, saves the profile with its rights and prepares the window for the next user.
// Each early return comes before the reset, so after a refusal or a failed save the entries, the
// mode and the loaded id are still there for another try.
void frmPosition::cmdSave_Click() {
    // Blanks around the name are dropped, so a name of blanks alone counts as empty. The password
    // is taken exactly as typed, blanks included.
    const QString name = txtUserName->text().trimmed();
    const QString password = txtPassword->text();
    const bool isNew = m_mode == EntryMode::New;
    if (name.isEmpty()) {
        Msg::info(QStringLiteral("Enter User Name"));
        return;
    }
    // An empty password is refused for a new user only; in Update mode it is passed on to the save
    // as it is.
    if (password.isEmpty() && isNew) {
        Msg::info(QStringLiteral("Enter Password"));
        return;
    }
    // A row is sent for each entry, ticked or not. With the Reports box ticked its row reads
    // "Reports Menu" with "Y" under View and null strings in the other four places.
    QVector<RightsRow> rows;
    for (const RightsBoxes& r : rightsRows())
        rows.push_back({r.entry, yn(r.boxes[0]), yn(r.boxes[1]), yn(r.boxes[2]), yn(r.boxes[3]), yn(r.boxes[4])});
    // A user deleted elsewhere since he was loaded is added again, and told so.
    bool changed = false;
    // Id 0 asks for a new user. The mode alone isn't enough to choose the message below, because
    // an update can end in an addition; SaveProfile reports through changed which of the two took
    // place.
    if (!RunUsersAction([&] { users::SaveProfile(isNew ? 0 : m_userId, name, password, rows, &changed); }))
        return;
    // The window is ready for the next user: both frames stay usable, the rights keep their ticks,
    // and nothing is loaded any more (Delete has no user to act on until one is loaded).
    setUserId(0);
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    txtPassword->setPlaceholderText(QString());
    fraPositionInformation->setEnabled(true);
    fraRights->setEnabled(true);
    cmdDelete->setEnabled(false);
    Msg::info(changed ? QStringLiteral("User has been Updated") : QStringLiteral("New User has been Added"),
              QStringLiteral(""));
    CleanBox();
    Lvwload();  // the list of users shows the user just saved
    txtUserName->setFocus();
}

// Loads the user of the given row into the boxes and switches the window to Update mode. The row
// is checked first, as the list may hold fewer rows than the caller assumes.
void frmPosition::lv1_DblClick(int row) {
    if (row < 0 || row >= lv1Rows->rowCount())
        return;
    const qint64 id = lv1Rows->cellInteger(row, 0);
    try {
        StoredUser u = users::Find(id);
        // The list shows the state of its last loading, so the user may have been deleted since.
        // It is then read again, and the boxes keep what they held.
        if (!u.exists) {
            Msg::info(QStringLiteral("This User no longer exists."));
            Lvwload();
            return;
        }
        // The second and last read is done before the first box is changed: if either read throws,
        // the window still shows the earlier user together with his id and mode.
        QVector<RightsRow> stored = users::LoadProfile(id);
        setUserId(u.UserID);
        txtUserName->setText(u.UserName);
        // The stored password is never shown: a password typed here replaces it, an empty box keeps it.
        txtPassword->clear();
        txtPassword->setPlaceholderText(QStringLiteral("(unchanged)"));
        cmdSave->setText(kUpdateCaption);
        m_mode = EntryMode::Update;
        // Kept apart from txtUserName, which can be edited after loading; the question in
        // cmdDelete_Click has to name the user as he was loaded.
        m_loadedName = u.UserName;
        cmdDelete->setEnabled(true);
        fraList->hide();
        fraPositionInformation->setEnabled(true);
        fraRights->setEnabled(true);
        const QVector<RightsBoxes> boxes = rightsRows();
        // A user saved before the Utilities box was offered has no row of it and keeps the
        // Utilities: the box shows so, and a save leaves them to him unless it is cleared.
        chkUtilitiesMenu->setChecked(true);
        // Runs after the Utilities box has been ticked, so a stored row for it has the last word.
        // Rows are matched by entry text, whatever their order, and a stored entry without a
        // counterpart in the window is passed over.
        for (const RightsRow& r : stored) {
            for (const RightsBoxes& b : boxes) {
                if (b.entry != r.Entry)
                    continue;
                const QString values[5] = {r.Add1, r.Modify1, r.Delete1, r.View1, r.Print1};
                // Exactly "Y" ticks a box, and any other value, an empty one included, clears it.
                // Places without a box are skipped, so a stored Reports row affects chkReportsMenu
                // through its View value alone.
                for (int c = 0; c < 5; ++c)
                    if (b.boxes[c])
                        b.boxes[c]->setChecked(values[c] == QLatin1String("Y"));
            }
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Asks first, then deletes the loaded user by id and returns the window to New mode. The name
// appears only in the question; m_userId decides who is deleted.
void frmPosition::cmdDelete_Click() {
    if (!cmdDelete->isEnabled())
        return;
    const MsgResult answer = Msg::box(
        QStringLiteral("Position Name : %1\r\nAre you sure you want to Delete this Position?").arg(m_loadedName),
        MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral(""));
    cmdDelete->setEnabled(false);
    if (answer != MsgResult::Yes)
        return;
    const qint64 id = m_userId;
    const bool deleted = RunUsersAction([&] {
        // Thrown inside the action, so that a missing selection takes the same way through
        // RunUsersAction as an error from DeleteProfile, and deleted becomes false for both.
        if (id == 0)
            throw UserRefused(QStringLiteral("Select a User from the List of Users first."));
        users::DeleteProfile(id);
    });
    if (!deleted)
        return;
    Msg::info(QStringLiteral("User Delete"), QStringLiteral(""));
    txtUserName->clear();
    Lvwload();
    // Caption, mode and placeholder change together: in New mode the next save adds a user and
    // demands a password, so "(unchanged)" would no longer be true.
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    txtPassword->setPlaceholderText(QString());
}

// Opens or closes the pop-up list. The geometry is worked out at each opening, because resizeEvent
// doesn't follow the window while the list is hidden.
void frmPosition::cmdList_Click() {
    if (fraList->isVisible()) {
        fraList->hide();
    } else {
        placeList();
        fraList->show();
        // Brings the list above its sibling frames, which cover the same area.
        fraList->raise();
    }
}

// Centres the list over the two frames at half their joint width: with a joint rectangle at x 10
// and 800 wide, the list starts at 10 + 200 = 210 and is 400 wide. The height is reduced by the
// same amount as the top is lowered, so the lower edges still meet.
void frmPosition::placeList() {
    QRect r = fraPositionInformation->geometry().united(fraRights->geometry());
    // Below the title of the frame it covers, so that title stays readable.
    const int title = fraPositionInformation->fontMetrics().height() + 2;
    fraList->setGeometry(r.x() + r.width() / 4, r.y() + title, r.width() / 2, r.height() - title);
}

void frmPosition::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // isHidden asks whether the list itself was hidden, whereas isVisible would also be false
    // while the whole window isn't shown; an opened list is therefore moved along in that case
    // too.
    if (!fraList->isHidden())
        placeList();
}

// Esc works in two stages: with the list open it closes the list, and the next press closes the
// window.
void frmPosition::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (fraList->isVisible())
            fraList->hide();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Makes Enter step from the name to the password and from there to the Save button, so that Enter
// in a box doesn't save by itself. Returning true ends the handling, and neither the box nor
// keyPressEvent gets that key; everything else goes on as usual.
bool frmPosition::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (watched == txtUserName) {
                txtPassword->setFocus();
                return true;
            }
            if (watched == txtPassword) {
                cmdSave->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}
