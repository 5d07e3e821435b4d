/*
 * Lists the companies under the data path and deletes the chosen one. The window only gathers the
 * row, user name and password; AskAndDeleteCompany does the checks, the question and the deletion,
 * and needs no window of this class to be open. Afterwards it reloads whichever company lists are
 * open, including the one that called it, so a row number taken before the call no longer holds
 * after it.
 */
#include "app/frmDeleteCompany.h"

#include "app/CompanyService.h"
#include "app/Helpers.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmLogin.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kDeleteTitle = QStringLiteral("Delete Company");
}

frmDeleteCompany::frmDeleteCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDeleteCompany"));
    setWindowTitle(kDeleteTitle);

    Lv1 = new QTreeView(this);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1Rows = SetCompanyListColumns(Lv1);

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Return walks through the form: from the name to the password, and from there straight to the
    // deletion, which still asks before it acts.
    connect(txtUserName, &QLineEdit::returnPressed, this, [this] { txtPassword->setFocus(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdDelete_Click(); });

    cmdDelete = new QPushButton(QStringLiteral("De&lete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = new QPushButton(QStringLiteral("Cl&ose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* who = new QGridLayout;
    who->addWidget(new QLabel(QStringLiteral("A SUPER USER of the company to delete:"), this), 0, 0, 1, 2);
    who->addWidget(new QLabel(QStringLiteral("User Name"), this), 1, 0);
    who->addWidget(txtUserName, 1, 1);
    who->addWidget(new QLabel(QStringLiteral("Password"), this), 2, 0);
    who->addWidget(txtPassword, 2, 1);
    who->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Lv1, 1);
    lay->addLayout(who);
    lay->addLayout(buttons);
    // The rows must be in the list before the width is measured below.
    LoadCompanies();
    // Wide enough for the folders listed; the list keeps the year in view in less room.
    const QMargins m = lay->contentsMargins();
    resize(std::max(760, CompanyListWindowWidth(Lv1, m.left() + m.right())), 380);
}

// Clears first, so a scan that throws leaves an empty list and not old rows. When the scan was cut
// short, what was found is still listed and the warning follows.
void frmDeleteCompany::LoadCompanies() {
    Lv1Rows->clear();
    QVector<CompanyListEntry> found;
    bool cutShort = false;
    try {
        found = ScanCompanies(dataPathText(), nullptr, &cutShort);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    FillCompanyList(Lv1Rows, found);
    if (cutShort)
        Msg::exclamation(scanCutShortText(dataPathText()), kDeleteTitle);
}

// Takes everything it needs from the row and the boxes before the call, since the list is filled
// again during it.
bool frmDeleteCompany::cmdDelete_Click() {
    const int row = currentTypedRow(Lv1);
    if (row < 0) {
        Msg::info(QStringLiteral("Select the company to delete."), kDeleteTitle);
        return false;
    }
    const QString user = txtUserName->text();
    const QString password = txtPassword->text();
    // Cleared before the outcome is known, so every attempt, even one answered with No, needs the
    // password typed again.
    txtPassword->clear();
    return AskAndDeleteCompany(Lv1Rows->cellText(row, ColName), Lv1Rows->cellText(row, ColPath), user,
                               password);
}

// A folder not in the list gets one reload, in case the company appeared after the list was
// filled. If it is still missing no row is selected here, but the focus goes to the user name all
// the same.
void frmDeleteCompany::SelectCompany(const QString& folder) {
    int row = CompanyListRowOf(Lv1Rows, folder);
    if (row < 0) {
        LoadCompanies();
        row = CompanyListRowOf(Lv1Rows, folder);
    }
    if (row >= 0)
        Lv1->setCurrentIndex(Lv1Rows->index(row, 0));
    txtUserName->setFocus();
}

void frmDeleteCompany::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// An empty refusal text means the step is allowed. Nothing is removed before the question is
// answered with Yes.
bool AskAndDeleteCompany(const QString& name, const QString& folder, const QString& userName,
                         const QString& password) {
    QString refusal;
    try {
        refusal = companyDeleteRefusal(folder);
        // The user is checked only when the folder itself may be deleted, so a refusal about the
        // folder comes first and the password is not looked at.
        if (refusal.isEmpty())
            refusal = superUserRefusal(folder, userName, password);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    if (!refusal.isEmpty()) {
        Msg::exclamation(refusal, kDeleteTitle);
        return false;
    }
    // The two-argument arg() fills both places in one pass, so a company name that itself contains
    // "%2" is shown as it is.
    QString question = QStringLiteral("Are you sure you want to delete the company \"%1\"?\n"
                                      "Its folder %2 and everything in it will be removed.")
                           .arg(name, folder);
    // The years made from this one hold what they carried in their own files.
    QStringList later;
    try {
        // Finds the years made directly from this one. If B was made from A and C from B, deleting
        // A names B only. The second test keeps a company that names its own folder as its
        // previous year out of the list.
        for (const CompanyListEntry& e : ScanCompanies(dataPath()))
            if (sameFolder(e.previousYearFolder, folder) && !sameFolder(e.path, folder))
                later << e.fyText();
    } catch (const std::exception&) {
        // These years are only extra information in the question. If the scan fails, a half-built
        // list is dropped and the question is asked without that line.
        later.clear();
    }
    if (!later.isEmpty())
        question += QStringLiteral("\nThe financial years made from it (%1) keep their own figures.").arg(later.join(QStringLiteral(", ")));
    if (!Msg::yesNo(question, kDeleteTitle, MsgIcon::Exclamation))
        return false;
    // Stays true unless DeleteCompany throws. The windows below are refreshed in both cases.
    bool deleted = true;
    try {
        DeleteCompany(folder, userName, password);
    } catch (const std::exception& e) {
        Msg::error(e);
        // The row may be gone even when some files stayed behind: the lists show what is left.
        deleted = false;
    }
    // A login waiting for the deleted company has nothing left to log into.
    if (!Db::isOpen(QString::fromUtf8(CompanyDb)))
        if (auto* l = openWindow<frmLogin>(QStringLiteral("frmLogin")))
            l->close();
    // openWindow gives null when the window is not open, and that list is then passed over.
    if (auto* list = openWindow<frmCompanyList>(QStringLiteral("frmCompanyList")))
        list->GetLoadAllCompany();
    if (auto* del = openWindow<frmDeleteCompany>(QStringLiteral("frmDeleteCompany")))
        del->LoadCompanies();
    return deleted;
}

}  // namespace hv
