#include "app/PickList.h"

#include <QString>
#include <QTreeWidget>

namespace hv {

QTreeWidgetItem* highlightedPick(const QString& typed, QTreeWidget* list, int nameColumn) {
    if (!list || typed.trimmed().isEmpty() || !list->isVisibleTo(list->window()) || list->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !row; ++i)
        if (list->topLevelItem(i)->text(nameColumn).compare(typed.trimmed(), Qt::CaseInsensitive) == 0)
            row = list->topLevelItem(i);
    if (!row)
        row = list->currentItem();
    if (row)
        list->setCurrentItem(row);
    return row;
}

}  // namespace hv
