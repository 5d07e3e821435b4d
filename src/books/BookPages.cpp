#include "books/BookPages.h"

namespace hv {

QString BookPageKey::after(const QStringList& terms, QVariantList& params) const {
    if (!isSet())
        return QStringLiteral("1");
    // From the last term outwards: a later cell of this term, or the same cell and a later one of
    // the terms after it. A NULL cell comes before every other cell and equals only NULL.
    QString sql;
    for (qsizetype i = std::min(terms.size(), m_cells.size()) - 1; i >= 0; --i) {
        const QString term = QLatin1Char('+') + terms.at(i);
        const bool null = m_cells.at(i).isNull();
        const QString later = null ? term + QStringLiteral(" IS NOT NULL") : term + QStringLiteral(" > ?");
        if (sql.isEmpty()) {
            sql = later;
            continue;
        }
        const QString same = null ? term + QStringLiteral(" IS NULL") : term + QStringLiteral(" = ?");
        sql = QStringLiteral("(%1 OR (%2 AND %3))").arg(later, same, sql);
    }
    // The cells in the order their marks stand: each term's "later" and then its "same".
    QVariantList cells;
    const qsizetype last = std::min(terms.size(), m_cells.size()) - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        if (m_cells.at(i).isNull())
            continue;
        cells << m_cells.at(i);
        if (i < last)
            cells << m_cells.at(i);
    }
    params << cells;
    return QLatin1Char('(') + sql + QLatin1Char(')');
}

}  // namespace hv
