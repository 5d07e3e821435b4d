#pragma once
// Cells of a case window's schedule grid that take typed text: only what the column's pattern
// lets through (digits and the date and number marks).
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace hv {

class CaseCellDelegate : public QStyledItemDelegate {
public:
    CaseCellDelegate(const QString& pattern, QObject* parent) : QStyledItemDelegate(parent), m_pattern(pattern) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(m_pattern), e));
        return w;
    }

private:
    QString m_pattern;
};

}  // namespace hv
