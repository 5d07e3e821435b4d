#pragma once
// Cells of a case window's schedule grid that take typed text: only what the column's pattern
// lets through (digits and the date and number marks). A due-date cell writes a date typed into
// it as every date cell reads one (typedCellDate, as a date box: "05-06-2026", "5/6/26", "050626",
// "05062026", "5.6") in the grid's form "dd-MM-yyyy"; a text that gives no date ("310226") stays
// as typed, for the save to refuse.
#include "app/TypedDate.h"
#include "platform/Format.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace hv {

class CaseCellDelegate : public QStyledItemDelegate {
public:
    enum class Cell { Text, DueDate };
    CaseCellDelegate(const QString& pattern, QObject* parent, Cell cell = Cell::Text)
        : QStyledItemDelegate(parent), m_pattern(pattern), m_cell(cell) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(m_pattern), e));
        return w;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (m_cell == Cell::DueDate && e)
            if (const QDate typed = typedCellDate(e->text()); typed.isValid()) {
                model->setData(index, formatDate(typed), Qt::EditRole);
                return;
            }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QString m_pattern;
    Cell m_cell;
};

}  // namespace hv
