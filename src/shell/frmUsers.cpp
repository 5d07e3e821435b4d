/*
 * Runs the window in which the users of the open company are listed, added, changed and deleted.
 * The constructor builds the controls, fills the position box and the list, then applies the add
 * rights. A double click on a row reads that user through the users service into the entry boxes,
 * and the one button cmdAdd opens the boxes, adds or updates according to m_mode. m_userId ties
 * the boxes to the loaded user and is 0 when none is loaded. A finished save or delete empties the
 * boxes and returns the mode to Idle.
 */
#include "shell/frmUsers.h"
#include "app/Captions.h"
#include "app/CompanyService.h"

#include "app/LoginState.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "shell/UsersService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

using namespace hv;

namespace {
// Twips to pixels at 96 dpi, where 1440 twips to the inch make 15 to the pixel. The division drops
// the remainder: 500 gives 33, 3000 gives 200 and 1500 gives 100.
constexpr int twips(int t) { return t / 15; }
}  // namespace

frmUsers::frmUsers(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("User's Information"));

    lblHeader = new QLabel(QStringLiteral("User's Information"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    lblHeader->setFont(hf);

    // ---- list ----
    fraUserList = new QGroupBox(QStringLiteral("User's List"), this);
    fraUserList->setObjectName(QStringLiteral("fraUserList"));
    auto* ll = new QVBoxLayout(fraUserList);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("User Name : "), fraUserList));
    txtSearch = new QLineEdit(fraUserList);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // The same limit as the name box below, so a name of full length can still be searched for.
    txtSearch->setMaxLength(15);
    searchRow->addWidget(txtSearch, 1);
    ll->addLayout(searchRow);
    LV1 = new QTreeView(fraUserList);
    LV1->setObjectName(QStringLiteral("LV1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Column 0 carries the UserID at width 0. LV1_DblClick reads the key from there, so the column
    // has to stay first even though it takes no room.
    LV1Rows = new TypedListModel({{"ID", 0, left, CellKind::Integer},
                                  {"S.N", 500, left, CellKind::Integer},
                                  {"User Name", 3000, left},
                                  {"Position", 1500, left}},
                                 LV1);
    setUpTypedList(LV1, LV1Rows);
    LV1->header()->setStretchLastSection(true);
    // The list is at least as wide as its columns, so that the last one ("Position") shows whole.
    LV1->setMinimumWidth(twips(500) + twips(3000) + twips(1500) + 2 * LV1->frameWidth() +
                         LV1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    // Rows striped white and 15987693 (an OLE colour: blue 243, green 243, red 237).
    LV1->setAlternatingRowColors(true);
    QPalette pal = LV1->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 255));
    pal.setColor(QPalette::AlternateBase, QColor(237, 243, 243));
    LV1->setPalette(pal);
    ll->addWidget(LV1, 1);
    lblCount = new QLabel(fraUserList);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    ll->addWidget(lblCount);

    // ---- entry ----
    fraUser = new QGroupBox(this);
    fraUser->setObjectName(QStringLiteral("fraUser"));
    auto* el = new QGridLayout(fraUser);
    txtUserName = new QLineEdit(fraUser);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(15);
    cboPosition = new QComboBox(fraUser);
    cboPosition->setObjectName(QStringLiteral("cboPosition"));
    txtPassword = new QLineEdit(fraUser);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Nothing is cut while typing: a password over the limit is refused with a word at the save.
    lblShow = new QLabel(QStringLiteral("Set New Password"), fraUser);
    lblShow->setObjectName(QStringLiteral("lblShow"));
    lblShow->setCursor(Qt::PointingHandCursor);
    QPalette lp = lblShow->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblShow->setPalette(lp);
    el->addWidget(new QLabel(QStringLiteral("User Name:"), fraUser), 0, 0);
    el->addWidget(txtUserName, 0, 1);
    el->addWidget(new QLabel(QStringLiteral("Position:"), fraUser), 1, 0);
    el->addWidget(cboPosition, 1, 1);
    el->addWidget(new QLabel(QStringLiteral("Password:"), fraUser), 2, 0);
    el->addWidget(txtPassword, 2, 1);
    el->addWidget(lblShow, 3, 1);
    txtUserID = new QLineEdit(fraUser);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    // Never shown: it only mirrors m_userId, which setUserId keeps in step.
    txtUserID->hide();
    // The entry boxes stay locked until New is pressed or a user is loaded by a double click.
    fraUser->setEnabled(false);

    cmdAdd = new QPushButton(kNewCaption, this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(QStringLiteral("De&lete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setEnabled(false);  // only while a user is loaded
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);

    auto* right = new QVBoxLayout;
    right->addWidget(fraUser);
    right->addStretch();
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(fraUserList, 1);
    body->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(body, 1);

    connect(cmdAdd, &QPushButton::clicked, this, &frmUsers::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmUsers::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The list is read again at each change of the search text, so it narrows while the user
    // types.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { Lv1Load(); });
    connect(LV1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LV1_DblClick(index.row());
    });
    // The three entry boxes are watched for Enter, which moves the focus on. The label is watched
    // for the mouse, because a QLabel has no clicked signal.
    for (QWidget* w : {static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(cboPosition),
                       static_cast<QWidget*>(txtPassword), static_cast<QWidget*>(lblShow)})
        w->installEventFilter(this);

    // Load
    LoadAllPosition();
    // Needs txtSearch, LV1Rows and lblCount, so it can run only after the controls are built. A
    // failed read is reported inside and the window still opens, with an empty list.
    Lv1Load();
    GetUserPositionAdd();
}

// Shows the next number as the key. A save in New mode doesn't use it: cmdAdd_Click passes 0 for a
// new user.
void frmUsers::ida() { setUserId(users::NextUserID()); }

// The one place that changes m_userId, so that the hidden box can't drift from it. Key 0 means no
// user and shows as an empty box, not as "0".
void frmUsers::setUserId(qint64 id) {
    m_userId = id;
    txtUserID->setText(id == 0 ? QString() : QString::number(id));
}

// Rebuilds the box from nothing, which also drops a position that setPosition added for a single
// user.
void frmUsers::LoadAllPosition() {
    cboPosition->clear();
    try {
        // "SUPER USER" is offered to a SUPER USER only, whatever Position1 holds.
        for (const QString& p : users::Positions())
            if (!isSuperUserPosition(p))
                cboPosition->addItem(p);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    // The choice is made before "SUPER USER" is added, so that entry isn't preselected as long as
    // another position exists.
    cboPosition->setCurrentIndex(cboPosition->count() > 0 ? 0 : -1);
    if (login().isSuperUser())
        cboPosition->addItem(kSuperUser);
}

// Collects the rows first and hands them over in one go. When the read fails, the collection is
// still empty, so the list is cleared and the count shows 0 instead of keeping old rows.
void frmUsers::Lv1Load() {
    QVector<TypedRow> listed;
    try {
        // A running number for the rows on show, not part of the user: it starts at 1 again for
        // each search, so the same user can have a different S.N each time.
        qint64 sn = 0;
        for (const UserListRow& u : users::List(txtSearch->text()))
            listed << TypedRow{{qint64(u.UserID), ++sn, u.UserName, u.UserPosition}};
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    LV1Rows->setRows(std::move(listed));
    lblCount->setText(QStringLiteral("#Count : ") + QString::number(LV1Rows->rowCount()));
}

namespace {
// The "User" row of the position as the login read it (app/Rights.h), as every right of the session.
std::optional<hv::RightsRow> loginUsersRow() {
    // Comes back empty when the position has no stored "User" row, and the callers then leave the
    // buttons as they are.
    return hv::login().Rights.storedRow(hv::rightsEntry(hv::RightsArea::User));
}
}  // namespace

// Shows the New button only for an exact "Y" in Add1. The label for a new password doesn't follow
// the row: it depends on the login being a super user.
void frmUsers::GetUserPositionAdd() {
    if (const std::optional<RightsRow> right = loginUsersRow())
        cmdAdd->setVisible(right->Add1 == QLatin1String("Y"));
    lblShow->setVisible(login().isSuperUser());
}

// Runs after a user was loaded and applies the row to the change and delete buttons. With Modify1
// "Y" and Delete1 "N", for example, the mode becomes Update and Delete disappears. Without Modify1
// the button is hidden, because it would otherwise write the loaded user.
void frmUsers::GetUserPositionModify() {
    const std::optional<RightsRow> right = loginUsersRow();
    if (!right)
        return;
    if (right->Modify1 == QLatin1String("Y"))
        setMode(UserMode::Update);
    else
        cmdAdd->hide();
    cmdDelete->setVisible(right->Delete1 == QLatin1String("Y"));
}

// Selects the position by its exact text. An empty position matches nothing and leaves the box
// without a choice, so cmdAdd_Click will ask for one before it saves.
void frmUsers::setPosition(const QString& position) {
    int i = cboPosition->findText(position);
    if (i < 0 && !position.isEmpty()) {
        // A position no longer listed (or "SUPER USER" for another user) is shown as it is stored.
        cboPosition->addItem(position);
        i = cboPosition->count() - 1;
    }
    cboPosition->setCurrentIndex(i);
}

// Mode and caption change together here, so the button's text tells what the next press does.
// Setting m_mode directly would break that.
void frmUsers::setMode(UserMode mode) {
    m_mode = mode;
    cmdAdd->setText(mode == UserMode::Idle ? kNewCaption : mode == UserMode::New ? kSaveCaption : kUpdateCaption);
}

// In Idle the press only opens the boxes and switches to New; the next press does the saving. The
// checks stop at the first failure and put the focus on the box concerned, with the mode and the
// typed text left as they are.
void frmUsers::cmdAdd_Click() {
    if (m_mode == UserMode::Idle) {
        fraUser->setEnabled(true);
        txtPassword->setReadOnly(false);
        txtUserName->setFocus();
        setMode(UserMode::New);
        return;
    }
    const bool isNew = m_mode == UserMode::New;
    const QString name = txtUserName->text().trimmed();
    // Taken as typed, unlike the name: spaces at either end belong to the password.
    const QString password = txtPassword->text();
    if (name.isEmpty()) {
        Msg::info(QStringLiteral("Enter User Name"));
        txtUserName->setFocus();
        return;
    }
    if (cboPosition->currentText().isEmpty()) {
        Msg::info(QStringLiteral("Select Position"));
        cboPosition->setFocus();
        return;
    }
    // A password is demanded for a new user only. For a loaded user the box starts out empty, so
    // an empty text has to pass or a change of name or position alone would be impossible.
    if (isNew && password.isEmpty()) {
        Msg::info(QStringLiteral("Enter Password"));
        txtPassword->setFocus();
        return;
    }
    if (password.size() > kPasswordMaxLength) {
        Msg::info(passwordTooLongText());
        txtPassword->setFocus();
        return;
    }
    // A user deleted elsewhere since he was loaded is added again, and told so.
    bool changed = false;
    // Key 0 asks for a new user, any other key for a change of the loaded one. When the action
    // fails, the method ends before the boxes are emptied, so the entry can be corrected and saved
    // again.
    if (!RunUsersAction(
            [&] { users::Save(isNew ? 0 : m_userId, name, cboPosition->currentText(), password, &changed); }))
        return;
    Msg::info(changed ? QStringLiteral("User has been Updated") : QStringLiteral("New User has been Added"),
              QStringLiteral(""));
    txtUserName->clear();
    txtPassword->clear();
    txtPassword->setReadOnly(false);
    // Forgetting the key goes with leaving Update mode: no later delete can reach the user just
    // saved.
    setUserId(0);
    cmdDelete->setEnabled(false);
    setMode(UserMode::Idle);
    cmdAdd->setFocus();
}

// Reads the user again by key instead of copying the row, since the list may be older than the
// stored data. If the read throws, the boxes and the mode keep their former state.
void frmUsers::LV1_DblClick(int row) {
    if (row < 0 || row >= LV1Rows->rowCount())
        return;
    try {
        StoredUser u = users::Find(LV1Rows->cellInteger(row, 0));
        if (!u.exists) {
            Msg::info(QStringLiteral("This User no longer exists."));
            Lv1Load();
            return;
        }
        setUserId(u.UserID);
        txtUserName->setText(u.UserName);
        // Kept apart from txtUserName, which can be edited after loading: the delete question must
        // name the stored user, not the text typed since.
        m_loadedName = u.UserName;
        setPosition(u.UserPosition);
        // The stored password is never shown; "Set New Password" lets a new one be typed.
        txtPassword->clear();
        // Locked so that nobody types a password by accident while changing the name or position.
        // lblShow_Click opens the box.
        txtPassword->setReadOnly(true);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    fraUser->setEnabled(true);
    txtUserName->setFocus();
    if (login().isSuperUser()) {
        setMode(UserMode::Update);
        lblShow->show();
        cmdDelete->setEnabled(true);
    } else {
        lblShow->hide();
        cmdAdd->hide();
        cmdDelete->hide();
    }
    // Called last, so the stored rights row has the final say and can hide buttons that the super
    // user branch has just enabled.
    GetUserPositionModify();
}

// Opens the password box that LV1_DblClick locked. The new text is stored only by the next save.
void frmUsers::lblShow_Click() {
    txtPassword->clear();
    txtPassword->setReadOnly(false);
    txtPassword->setFocus();
}

void frmUsers::cmdDelete_Click() {
    // Without a loaded user there is no key to delete by, so the press is ignored.
    if (!cmdDelete->isEnabled() || m_userId == 0)
        return;
    if (!Msg::yesNo(namingRecord(QStringLiteral("Are You Sure To Delete User"), m_loadedName), QStringLiteral(""),
                    MsgIcon::Question))
        return;
    // After a failed delete the user stays loaded and the boxes keep their content, so the delete
    // can be tried again.
    if (!RunUsersAction([&] { users::Delete(m_userId); }))
        return;
    setMode(UserMode::Idle);
    fraUser->setEnabled(true);
    Msg::info(QStringLiteral("User Delete"), QStringLiteral(""));
    txtUserName->clear();
    txtPassword->clear();
    txtPassword->setReadOnly(false);
    setUserId(0);
    cmdDelete->setEnabled(false);
    Lv1Load();
}

void frmUsers::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returning true ends the event here, so the watched control doesn't handle it as well; whatever
// isn't matched goes on to QWidget.
bool frmUsers::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lblShow && e->type() == QEvent::MouseButtonRelease) {
        lblShow_Click();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Key_Return is the main key and Key_Enter the one on the number pad; both lead from name
        // to position to password to the button.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (watched == txtUserName) {
                cboPosition->setFocus();
                return true;
            }
            if (watched == cboPosition) {
                txtPassword->setFocus();
                return true;
            }
            if (watched == txtPassword) {
                // The rights may have hidden the button. Enter is then swallowed and the focus
                // stays in the password box.
                if (!cmdAdd->isHidden())
                    cmdAdd->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}
