/*
 * Prepares a stored voucher for printing as a bill and supplies the choices that go with it.
 * FillBillPrinting reads the voucher, writes its lines through PrintingWriter and then leaves the
 * bill's kind, number, date, total and e-mail in the shared billValues(). That kind can feed
 * LoadBillFormats; a chosen name goes through LocateBillFormat and then BillTemplateFile to reach
 * the template. Captions are stamped on rows already in the table, so WriteCopyCaption has to
 * follow the fill, which replaces the rows and blanks T33.
 */
#include "reports/PrintBill.h"

#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "reports/PrintingTable.h"

namespace hv {

namespace {

QString billPrintText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// One instance lives as long as the program and is handed out by reference, so the next bill
// overwrites the values a caller still holds a reference to.
BillValues& billValues() {
    static BillValues values;
    return values;
}

QStringList LoadBillFormats(const QString& transactionTypes) {
    // the kinds are bound one by one: a "','" inside the value separates two kinds
    const QStringList kinds = transactionTypes.split(QStringLiteral("','"));
    // Marks and values grow together, so the counts match: two kinds give "IN (?,?)" with two
    // bound values. An empty argument still splits into one empty kind, which keeps the SQL valid.
    QStringList marks;
    QVariantList values;
    for (const QString& k : kinds) {
        marks << QStringLiteral("?");
        values << k;
    }
    QStringList names;
    QSqlQuery q = exec(QString::fromUtf8(CompanyListDb),
                       QStringLiteral("SELECT DesignName FROM Design WHERE TransactionType IN (%1) "
                                      "ORDER BY DesignName ASC")
                           .arg(marks.join(QLatin1Char(','))),
                       values);
    while (q.next())
        names << billPrintText(q.value(0));
    return names;
}

// When several names differ only in letter case, the lowest DesignID wins.
std::optional<QString> LocateBillFormat(const QString& formatName) {
    // the name as listed, letter case aside; the pattern characters of LIKE are plain letters
    const QVariantMap row =
        firstRow(QString::fromUtf8(CompanyListDb),
                 QStringLiteral("SELECT path FROM Design WHERE DesignName LIKE ? ESCAPE '\\' ORDER BY DesignID"),
                 {likeEscape(formatName)});
    // No row means the name is unknown; a row whose path is NULL is still a hit and returns an
    // empty text, so callers must tell the two apart.
    if (row.isEmpty())
        return std::nullopt;
    return billPrintText(row.value(QStringLiteral("path")));
}

// A registered "Bills\A.x" becomes the program folder followed by "/Bills/A.x". The path is only
// composed here; whether the file exists is not checked.
QString BillTemplateFile(const QString& registeredPath) {
    QString rel = registeredPath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Home::dir() + QLatin1Char('/') + rel;
}

// One preview carries one caption, so the order of the tests is the priority: with transporter and
// duplicate both ticked the transporter caption is returned. The blank copy yields an optional
// that holds an empty string, which is different from nullopt.
std::optional<QString> PreviewCaption(const BillCopies& copies) {
    if (copies.original)
        return QString::fromUtf8(kOriginalCaption);
    if (copies.transporter)
        return QString::fromUtf8(kTransporterCaption);
    if (copies.duplicate)
        return QString::fromUtf8(kDuplicateCaption);
    if (copies.blank)
        return QString();
    return std::nullopt;
}

// "Y" is matched exactly and overrides the boxes, even when original is not ticked. Otherwise
// original plus duplicate gives two captions, in that order, and no ticked box gives an empty
// list.
QStringList DirectPrintCaptions(const BillCopies& copies, const QString& singleCopy) {
    if (singleCopy == QLatin1String("Y"))
        return {QString::fromUtf8(kOriginalCaption)};
    QStringList captions;
    if (copies.original)
        captions << QString::fromUtf8(kOriginalCaption);
    if (copies.transporter)
        captions << QString::fromUtf8(kTransporterCaption);
    if (copies.duplicate)
        captions << QString::fromUtf8(kDuplicateCaption);
    return captions;
}

void WriteCopyCaption(const QString& caption) {
    Transaction t{QString::fromUtf8(CompanyListDb)};
    // Without a WHERE the caption reaches every row, as each printed line carries its own T33. A
    // null QString, such as the blank copy's from PreviewCaption, is replaced by "" because Qt SQL
    // would bind it as NULL.
    exec(QString::fromUtf8(CompanyListDb), QStringLiteral("UPDATE Printing SET T33=?"),
         {caption.isNull() ? QStringLiteral("") : caption});
    t.commit();
}

QString FillBillPrinting(qint64 voucherId) {
    const QVariantMap head =
        firstRow(companyDb(), QStringLiteral("SELECT VoucherID, TransactionType, VchNo, EntryDate, LongNarration "
                                             "FROM Voucher WHERE VoucherID=?"),
                 {voucherId});
    // The refusal comes before the writer is created, so an unknown voucher leaves the rows in
    // Printing and the bill values untouched.
    if (head.isEmpty())
        throw DbError(QStringLiteral("There is no voucher with the number %1.").arg(voucherId), QString());
    // The LEFT JOIN keeps a line whose account is missing; it only lacks an e-mail. The rowid
    // order fixes both the printed order and which line counts as the first for the customer's
    // e-mail.
    const QVector<QVariantMap> lines =
        rows(companyDb(),
             QStringLiteral("SELECT Ledger.AccountName, Ledger.Amount, Ledger.DC, Ledger.ShortNarration, Account.Email "
                            "FROM Ledger LEFT JOIN Account ON Account.AccountID=Ledger.AccountID "
                            "WHERE Ledger.VoucherID=? ORDER BY Ledger.rowid"),
             {voucherId});
    // Only debits are summed, since adding both sides would count the bill twice: debits of 100
    // and 20 against a credit of 120 give 120. The sum must be complete before the rows are
    // written, because each of them repeats it in figures and in words.
    Amount total;
    for (const QVariantMap& l : lines)
        if (isDebit(l.value(QStringLiteral("DC")).toString()))
            total += Amount::fromStored(l.value(QStringLiteral("Amount")));

    const QString kind = billPrintText(head.value(QStringLiteral("TransactionType")));
    const QString number = plainNumber(head.value(QStringLiteral("VchNo")).toDouble());
    const QString date = formatDate(dateFromIso(head.value(QStringLiteral("EntryDate"))));
    const QString narration = billPrintText(head.value(QStringLiteral("LongNarration")));
    const QString words = total.inWords();

    PrintingWriter w;
    for (const QVariantMap& l : lines) {
        const bool debit = isDebit(l.value(QStringLiteral("DC")).toString());
        // The line's amount goes to the print as stored (a third decimal of an older file kept).
        const double amount = l.value(QStringLiteral("Amount")).toDouble();
        // The side that does not apply gets an empty text rather than 0, so a debit of 250 has 250
        // in t4 and nothing in T5. Voucher-wide values repeat on each row. The mixed spelling of
        // the cell names is harmless, as addRow matches them without regard to case.
        w.addRow({{QStringLiteral("t1"), billPrintText(l.value(QStringLiteral("AccountName")))},
                  {QStringLiteral("t2"), billPrintText(l.value(QStringLiteral("ShortNarration")))},
                  {QStringLiteral("t4"), debit ? QVariant(amount) : QVariant(QStringLiteral(""))},
                  {QStringLiteral("T5"), debit ? QVariant(QStringLiteral("")) : QVariant(amount)},
                  {QStringLiteral("T10"), number},
                  {QStringLiteral("t9"), date},
                  {QStringLiteral("T16"), kind.toUpper()},
                  {QStringLiteral("T11"), total.toDouble()},
                  {QStringLiteral("M1"), narration},
                  {QStringLiteral("M4"), words},
                  {QStringLiteral("T33"), QStringLiteral("")}});
    }
    // A voucher without ledger lines adds no rows, yet this still commits the emptied table.
    w.commit();

    // Set after the commit, so a write that throws leaves the previous bill's values in place.
    BillValues& b = billValues();
    b.BillTransactionType = kind;
    b.BillNumber = number;
    b.BillDate = date;
    b.BillAmount = total;
    b.BillCustomerEmail = lines.isEmpty() ? QString() : billPrintText(lines.first().value(QStringLiteral("Email")));
    return QString::number(voucherId);
}

}  // namespace hv
