#include "app/frmDeleteCompany.h"

#include "app/CompanyService.h"
#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmLogin.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kDeleteTitle = QStringLiteral("Delete Company");
}

frmDeleteCompany::frmDeleteCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDeleteCompany"));
    setWindowTitle(kDeleteTitle);

    Lv1 = new QTreeWidget(this);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1->setRootIsDecorated(false);
    Lv1->setAllColumnsShowFocus(true);
    Lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetCompanyListColumns(Lv1);

    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Lv1, 1);
    lay->addLayout(buttons);
    resize(760, 380);

    LoadCompanies();
}

void frmDeleteCompany::LoadCompanies() {
    Lv1->clear();
    QVector<CompanyListEntry> found;
    try {
        found = ScanCompanies(dataPathText());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    for (const CompanyListEntry& c : found) {
        auto* item = new QTreeWidgetItem(Lv1);
        item->setText(ColName, c.CompanyName);
        item->setText(ColId, QString::number(c.CompanyID));
        item->setText(ColPath, c.path);
        item->setText(ColYear, c.fyText());
    }
}

bool frmDeleteCompany::cmdDelete_Click() {
    QTreeWidgetItem* item = Lv1->currentItem();
    if (!item) {
        Msg::info(QStringLiteral("Select the company to delete."), kDeleteTitle);
        return false;
    }
    return AskAndDeleteCompany(item->text(ColName), item->text(ColPath));
}

void frmDeleteCompany::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool AskAndDeleteCompany(const QString& name, const QString& folder) {
    QString refusal;
    try {
        refusal = companyDeleteRefusal(folder);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    if (!refusal.isEmpty()) {
        Msg::exclamation(refusal, kDeleteTitle);
        return false;
    }
    if (!Msg::yesNo(QStringLiteral("Are you sure you want to delete the company \"%1\"?\n"
                                   "Its folder %2 and everything in it will be removed.")
                        .arg(name, folder),
                    kDeleteTitle, MsgIcon::Exclamation))
        return false;
    bool deleted = true;
    try {
        DeleteCompany(folder);
    } catch (const std::exception& e) {
        Msg::error(e);
        // The row may be gone even when some files stayed behind: the lists show what is left.
        deleted = false;
    }
    // A login waiting for the deleted company has nothing left to log into.
    if (!Db::isOpen(QString::fromUtf8(CompanyDb)))
        if (auto* l = openWindow<frmLogin>(QStringLiteral("frmLogin")))
            l->close();
    if (auto* list = openWindow<frmCompanyList>(QStringLiteral("frmCompanyList")))
        list->GetLoadAllCompany();
    if (auto* del = openWindow<frmDeleteCompany>(QStringLiteral("frmDeleteCompany")))
        del->LoadCompanies();
    return deleted;
}

}  // namespace hv
