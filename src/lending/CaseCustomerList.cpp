/*
 * Replaces the rows of the customer list with the search's result. The search runs before the list
 * is touched, and the items are built apart and added in one call.
 */
#include "lending/CaseCustomerList.h"

#include "lending/CaseLists.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QTreeWidget>

namespace hv {

void LoadCaseCustomerList(QTreeWidget* list, const QString& typed) {
    QVector<CaseCustomerRow> found;
    try {
        found = CaseLists::searchCustomers(typed);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(found.size());
    for (const CaseCustomerRow& r : found) {
        // The amount appears twice: as balance text in column 5, and as a plain number in column
        // 12.
        auto* it = new QTreeWidgetItem(QStringList{QString::number(r.accountId), r.accountName, r.groupName, r.city,
                                                   r.area, balanceText(r.amount1), r.address, r.address2, r.phone,
                                                   r.mobile, r.panNo, r.adharCard, plainNumber(r.amount1)});
        it->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    list->addTopLevelItems(items);
    // An empty result has no first item to make current.
    if (!items.isEmpty())
        list->setCurrentItem(items.first());
}

}  // namespace hv
