/*
 * Turns typed text into the rows of the customer search list. The load passes the text to the
 * search in CaseLists, turns each account found into one row and hands the model the whole set at
 * once. Cells are matched to columns by place alone, so the column table, the enum in the header
 * and the row built here must keep one order.
 */
#include "cases/CaseCustomerList.h"

#include "cases/CaseLists.h"
#include "platform/Msg.h"

#include <QTreeView>

namespace hv {

QVector<TypedColumn> caseCustomerColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"AccountID", 0, left, CellKind::Integer},
            {"AccountName", 4500, left},
            {"Group Name", 2100, left},
            {"City", 2100, left},
            {"Area", 0, left},
            {"Closing Bal.", 0, right, CellKind::AmountBalance},
            {"Address", 0, left},
            {"Address2", 0, left},
            {"Phone", 0, left},
            {"Mobile", 2000, left},
            {"PANNo", 0, left},
            {"AdharCard", 0, left},
            {"Amount1", 0, left, CellKind::AmountPlain}};
}

void LoadCaseCustomerList(QTreeView* list, TypedListModel* rows, const QString& typed) {
    QVector<CaseCustomerRow> found;
    try {
        // The search fills a local vector before the model is touched, so a throw leaves the old
        // rows and the current one in place.
        found = CaseLists::searchCustomers(typed);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> listed;
    listed.reserve(found.size());
    for (const CaseCustomerRow& r : found) {
        // The balance goes in twice, at CcClosingBal and at CcAmount1, where the two columns show
        // it by different cell kinds.
        listed << TypedRow{{r.accountId, r.accountName, r.groupName, r.city, r.area, r.amount1, r.address,
                            r.address2, r.phone, r.mobile, r.panNo, r.adharCard, r.amount1}};
    }
    rows->setRows(std::move(listed));
    // With no rows there is no index to make current, hence the check.
    if (rows->rowCount() > 0)
        list->setCurrentIndex(rows->index(0, CcAccountName));
}

}  // namespace hv
