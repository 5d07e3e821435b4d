/*
 * Writes list cells and totals into a workbook, choosing number or text by the cell's held type
 * and its column's kind. writeSheetCell does the work; shownTotal turns a displayed figure back
 * into a typed one, which writeSheetTotals then sends through writeSheetCell like any list cell.
 */
#include "app/SheetCells.h"

#include "platform/Format.h"

namespace hv {

// With "0.00#" 12.5 shows as 12.50 and 12.345 in full; "0.00##" leaves room for a fourth decimal.
QString sheetAmountFormat(CellKind kind) {
    switch (kind) {
    case CellKind::AmountBalance:
        return QString::fromLatin1(XlsxBalanceFormat);
    case CellKind::AmountThird:
        return QStringLiteral("0.00#");
    case CellKind::AmountStored:
        return QStringLiteral("0.00##");
    default:
        return QString::fromLatin1(XlsxAmountFormat);
    }
}

void writeSheetCell(XlsxWriter& book, int row, int col, const TypedCell& cell, CellKind kind,
                    const XlsxCellStyle& style) {
    XlsxCellStyle look = style;
    // The caller's number format is dropped so that it cannot reach texts and plain numbers; the
    // money branches set their own. A style left with nothing in it takes the calls without a
    // style.
    look.numberFormat.clear();
    const auto text = [&](const QString& t) {
        if (look == XlsxCellStyle{})
            book.writeText(row, col, t);
        else
            book.writeText(row, col, t, look);
    };
    const auto money = [&](Amount a) {
        // Where the list leaves a zero blank, the sheet does too.
        if (kind == CellKind::Amount00OrBlank && a.isZero()) {
            // An empty text, not a skipped cell, so the caller's style still applies.
            text(QString());
            return;
        }
        XlsxCellStyle m = look;
        m.numberFormat = sheetAmountFormat(isMoneyKind(kind) ? kind : CellKind::Amount00);
        book.writeAmount(row, col, a, m);
    };
    const auto number = [&](double v) {
        if (look == XlsxCellStyle{})
            book.writeNumber(row, col, v);
        else
            book.writeNumber(row, col, v, look);
    };
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                text(QString());
            } else if constexpr (std::is_same_v<T, QString>) {
                // Text is tried as an amount in money columns only, so "1200" in a text column
                // stays text. Trimming serves the reading alone: a text that is no amount is
                // written with its blanks.
                const std::optional<Amount> a = isMoneyKind(kind) ? Amount::fromTyped(v.trimmed(), false) : std::nullopt;
                if (a)
                    money(*a);
                else
                    text(v);
            } else if constexpr (std::is_same_v<T, Amount>) {
                money(v);
            } else if constexpr (std::is_same_v<T, QDate>) {
                text(formatCell(cell, kind));
            } else if constexpr (std::is_same_v<T, qint64>) {
                // A whole number in a money column counts whole units of 100 paise: 250 becomes
                // 25000 paise, shown as 250.00.
                if (isMoneyKind(kind))
                    money(Amount::timesCount(Amount::fromPaise(100), v));
                else
                    number(double(v));
            } else if (kind == CellKind::AmountThird || kind == CellKind::AmountStored) {
                // A stored number shown as stored: every decimal it holds, two at least.
                XlsxCellStyle m = look;
                // Tested ahead of the general money case, so the number is written directly and
                // does not pass through Amount::fromStored.
                m.numberFormat = sheetAmountFormat(kind);
                book.writeNumber(row, col, v, m);
            } else if (isMoneyKind(kind)) {
                money(Amount::fromStored(v));
            } else {
                number(v);
            }
        },
        cell);
}

SheetTotal shownTotal(const QString& caption, const QString& shown, CellKind kind) {
    const QString text = shown.trimmed();
    // Starts as text and is replaced only when a reading succeeds. As a count, "12" becomes the
    // number 12, while "1,234" stays text because toLongLong takes no group separators.
    TypedCell figure = text;
    if (kind == CellKind::Integer) {
        bool whole = false;
        const qint64 n = text.toLongLong(&whole);
        if (whole)
            figure = n;
    } else if (const std::optional<Amount> a = Amount::fromTyped(text, false)) {
        figure = *a;
    }
    return SheetTotal{caption, figure, kind};
}

int writeSheetTotals(XlsxWriter& book, int row, int col, const QVector<SheetTotal>& totals,
                     const XlsxCellStyle& captionStyle, const XlsxCellStyle& figureStyle) {
    // With no totals the given row comes back unchanged; three totals from row 10 fill 10 to 12
    // and return 13.
    for (const SheetTotal& t : totals) {
        writeSheetCell(book, row, col, t.caption, CellKind::Text, captionStyle);
        writeSheetCell(book, row, col + 1, t.value, t.kind, figureStyle);
        ++row;
    }
    return row;
}

}  // namespace hv
