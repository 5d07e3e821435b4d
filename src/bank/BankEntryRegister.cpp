/*
 * Lists stored bank vouchers of a period as typed rows and passes the same rows on to the print
 * table. The texts chosen in the kind and bank boxes become query conditions: a kind choice turns
 * into one or more stored names, and a bank choice into a name test. Column order is the shared
 * contract, since the column table, the cells filled by the loader and the cells picked for
 * printing all follow the BankRegisterColumn positions.
 */
#include "bank/BankEntryRegister.h"

#include "data/AccountGroups.h"
#include "bank/BankEntry.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv {

// The entries must stay in the order of BankRegisterColumn and of the cells built in
// loadBankRegister(). The key column has width 0 but still holds its place, so the date is cell 1.
const QVector<TypedColumn>& bankRegisterColumns() {
    static const QVector<TypedColumn> columns = {
        {"ID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1349, Qt::AlignLeft, CellKind::Date},
        {"Bank", 1300, Qt::AlignLeft},
        {"Entry", 1300, Qt::AlignLeft},
        {"Account Name", 2000, Qt::AlignLeft},
        {"Chq No", 1400, Qt::AlignLeft},
        {"Chq Dt.", 1400, Qt::AlignLeft},
        {"Remarks", 1500, Qt::AlignLeft},
        {"Amount", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Exp.", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Net Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
    };
    return columns;
}

QStringList bankRegisterKindChoices() {
    QStringList out{QString::fromLatin1(kAllEntries)};
    for (const BankKind& k : bankKinds())
        if (QLatin1String(k.stored) != QLatin1String("DD Issd"))
            out << k.textQ();
    return out;
}

// The test against the offered choices is needed because bankKindByText() also knows "Draft
// Issued", which the box does not offer: that text yields an empty list here, while drafts are
// still included under all entries.
QStringList bankRegisterKinds(const QString& choice) {
    if (choice == QLatin1String(kAllEntries))
        return bankStoredKinds();
    if (!bankRegisterKindChoices().contains(choice))
        return {};
    const BankKind* kind = bankKindByText(choice);
    return kind ? QStringList{kind->storedQ()} : QStringList();
}

QStringList bankRegisterBanks() {
    QStringList out{QString::fromLatin1(kAllBanks)};
    out << pickerAccountNames(companyDb(), {AccountGroup::BankAccounts}, PickScope::WithSubGroups);
    return out;
}

QVector<TypedRow> loadBankRegister(const QDate& from, const QDate& to, const QString& bank,
                                   const QString& kindChoice) {
    const QStringList kinds = bankRegisterKinds(kindChoice);
    // A text that is no choice ends here, before any query is built.
    if (kinds.isEmpty())
        return {};
    QVariantList params;
    QString marks;
    for (const QString& k : kinds) {
        // One placeholder is made per kind, so three kinds would give "?,?,?". Only these marks
        // enter the SQL text; the names are bound. Binding order must follow the statement: kinds,
        // the two dates, then the bank if one is named. All entries for one bank thus bind 7 + 2 +
        // 1 = 10 values.
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        params << k;
    }
    // Voucher (TransactionType, EntryDate) index.
    QString sql = QStringLiteral("SELECT VoucherID, EntryDate, AccountName, TransactionType, PartyName, ChequeNo, "
                                 "ChequeDate, LongNarration, TotalAmount, BillSundryAmount, BasicAmount FROM Voucher "
                                 "WHERE TransactionType IN (%1) AND EntryDate BETWEEN ? AND ? ")
                      .arg(marks);
    params << isoDate(from) << isoDate(to);
    // The bank is matched by the name stored in the voucher, not by its id. An entry with no bank
    // name appears under neither choice.
    if (bank == QLatin1String(kAllBanks)) {
        sql += QStringLiteral("AND AccountName IS NOT NULL ");
    } else {
        sql += QStringLiteral("AND AccountName = ? COLLATE NOCASE ");
        params << bank;
    }
    sql += QStringLiteral("ORDER BY EntryDate, VoucherID");
    QVector<TypedRow> out;
    QSqlQuery q = exec(companyDb(), sql, params);
    while (q.next()) {
        TypedRow r;
        // The first amount is the total including expenses and the last is the basic amount: a
        // transfer of 1000 with expenses of 50 shows 1050.00, 50.00 and 1000.00.
        r.cells = {q.value(0).toLongLong(),
                   dateFromIso(q.value(1)),
                   q.value(2).toString(),
                   q.value(3).toString(),
                   q.value(4).toString(),
                   q.value(5).toString(),
                   q.value(6).toString(),
                   q.value(7).toString(),
                   Amount::fromStored(q.value(8)),
                   Amount::fromStored(q.value(9)),
                   Amount::fromStored(q.value(10))};
        out << r;
    }
    return out;
}

QString bankRegisterTotal(const QVector<Amount>& amounts) { return sumOf(amounts).format00(); }

// The dates only word the period line. The rows are not filtered again, so the caller must pass
// the dates the rows were loaded with.
void writeBankRegisterPrinting(const QVector<TypedRow>& rows, const QDate& from, const QDate& to) {
    const QString period =
        QStringLiteral(" FROM DATE : ") + formatDate(from) + QStringLiteral(" TO : ") + formatDate(to);
    static const QVector<PrintingCell> kCells = {
        {"t1", BrDate, CellKind::Date},
        {"t2", BrBank},
        {"t3", BrEntry},
        {"t4", BrParty},
        {"T5", BrChqNo},
        {"T6", BrChqDt},
        {"T7", BrRemarks},
        PrintingCell::amount("N2", BrAmount),
        PrintingCell::amount("N3", BrExp),
        PrintingCell::amount("N4", BrNet),
    };
    // These values are repeated on every printed row; the null for N1 leaves the serial empty.
    const QVariantMap same{{QStringLiteral("T16"), QString::fromLatin1(kBankRegisterHeader)},
                           {QStringLiteral("t17"), period},
                           {QStringLiteral("N1"), QVariant()}};
    writePrintingRows(rows, kCells, same);
}

}  // namespace hv
