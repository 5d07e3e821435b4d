/*
 * Turns the ticked receipt lines into rows of the Printing table, from which the receipt is
 * printed. For each line a map of named cells is built from the line itself, the member's account,
 * the ledger and the references, with the company header added last. The figures are read from the
 * stored books by voucher and member key, so a receipt has to be posted before its shares and its
 * effect on the balance can appear.
 */
#include "draws/DrawPrint.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"

#include <QVariantMap>

namespace hv {

namespace {

// Builds the cells of one receipt. Inserting under a key already present replaces its value, so
// the order of the steps decides which value stays: the receipt's own cells win over the party
// cells, and the company cells are added after both.
QVariantMap dpRow(const DrawPrintLine& line, int position, const DrawPrintContext& c, const QVariantMap& company) {
    const QSqlDatabase db = companyDb();
    const QString day = formatDate(c.date);
    const QString amount = line.amount.format00();
    QVariantMap r;

    // The member, when the account is still there.
    const QVariantMap member =
        firstRow(db, QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {line.memberId});
    // When the account is gone the receipt is still built, without the party cells.
    if (!member.isEmpty()) {
        addReceiptPartyCells(r, member);
    }

    // The receipt.
    r.insert(QStringLiteral("t9"), day);
    r.insert(QStringLiteral("T21"), day);
    r.insert(QStringLiteral("T10"), line.recNo);
    r.insert(QStringLiteral("T11"), QStringLiteral("Received With Thanks from : "));
    // These cells take the amount as formatted text, while the N cells below take it as a value.
    for (const char* cell : {"T13", "T16", "T24", "T25", "T20"})
        r.insert(QString::fromLatin1(cell), amount);
    r.insert(QStringLiteral("t17"), QStringLiteral("Receipt No."));
    r.insert(QStringLiteral("T18"), QStringLiteral("Cheques Subject to realisation"));
    r.insert(QStringLiteral("T31"), c.kind);
    r.insert(QStringLiteral("T32"), QStringLiteral("RECEIPT"));
    r.insert(QStringLiteral("T34"), c.cashName);
    r.insert(QStringLiteral("T35"), line.account);
    r.insert(QStringLiteral("T15"), line.account);
    r.insert(QStringLiteral("T22"), line.chequeNo);
    r.insert(QStringLiteral("T23"), line.bank);
    r.insert(QStringLiteral("T69"), c.userName);
    r.insert(QStringLiteral("N1"), position);
    for (const char* cell : {"N2", "N3", "N5", "N6"})
        r.insert(QString::fromLatin1(cell), line.amount.toVariant());
    r.insert(QStringLiteral("M4"), line.amount.inWords());
    // A receipt without references gets no M5 cell at all, rather than an empty one.
    const QString shares = drawSharesText(line.voucherId);
    if (!shares.isEmpty())
        r.insert(QStringLiteral("M5"), shares);

    // The member's balance before the receipt: its other ledger rows up to the date.
    Amount before;
    // The receipt is left out by its voucher key, not by its date, so other vouchers of the same
    // day still count towards the balance before it.
    const QVariantMap b =
        firstRow(db,
                 QStringLiteral("SELECT OpBal, DC, (SELECT SUM(Amount1) FROM Ledger WHERE Ledger.AccountID = "
                                "Account.AccountID AND VoucherID <> ? AND EntryDate <= ?) AS AccBal FROM Account "
                                "WHERE AccountID = ?"),
                 {line.voucherId, isoDate(c.date), line.memberId});
    if (!b.isEmpty()) {
        const Amount opening = Amount::fromStored(b.value(QStringLiteral("OpBal")));
        const Amount movement = Amount::fromStored(b.value(QStringLiteral("AccBal")));
        // OpBal is stored without its side, while the ledger sum is signed with debits positive. A
        // credit opening of 1000 and a movement of 1500 give 500.
        before = isDebit(cellText(b, "DC")) ? movement + opening : movement - opening;
    }
    r.insert(QStringLiteral("M15"), QStringLiteral("Balance : ") + before.balanceText());
    // And after it, this receipt included.
    r.insert(QStringLiteral("M17"),
             GetBalanceAsOn(line.memberId, c.date).value_or(Amount()).toDouble());

    // The member's dues and set-offs over every reference.
    const auto total = [&](const char* method) {
        return Amount::fromStored(
            scalar(db, QStringLiteral("SELECT SUM(RefAmount) AS a FROM Ref WHERE Method = ? AND AccountID = ?"),
                   {QString::fromLatin1(method), line.memberId}));
    };
    const Amount dues = total("New Ref");
    const Amount setOff = total("Adjustment");
    r.insert(QStringLiteral("ON11"), dues.toVariant());
    r.insert(QStringLiteral("ON12"), setOff.toVariant());
    r.insert(QStringLiteral("ON13"), (dues - setOff).toVariant());

    // The company header.
    addReceiptCompanyCells(r, company);
    return r;
}

}  // namespace

// Lists the references stored under the voucher in the order they were written, each as its
// amount, number and date in brackets. A missing number prints as #0, and a voucher without
// references gives an empty text without the heading.
QString drawSharesText(qint64 voucherId) {
    QString bills;
    for (const QVariantMap& ref :
         rows(companyDb(), QStringLiteral("SELECT RefAmount, RefNo, EntryDate FROM Ref WHERE VoucherID = ? ORDER BY rowid"),
              {voucherId})) {
        const QVariant no = ref.value(QStringLiteral("RefNo"));
        bills += QStringLiteral(" (Amt = ") + Amount::fromStored(ref.value(QStringLiteral("RefAmount"))).plain() +
                 QStringLiteral(" #") + plainNumber(no.isNull() ? 0.0 : no.toDouble()) + QStringLiteral(" Dt. ") +
                 formatDate(dateFromIso(ref.value(QStringLiteral("EntryDate")))) + QLatin1Char(')');
    }
    return bills.isEmpty() ? QString() : QStringLiteral("Against Bills : ") + bills;
}

int fillDrawReceiptPrint(const QVector<DrawPrintLine>& lines, const DrawPrintContext& context) {
    // The table is emptied even when no line is ticked; the result is then an empty table and a
    // count of 0.
    PrintingWriter writer;  // empties Printing
    int stored = 0;
    try {
        // Read once, since the header is the same for each receipt of the run.
        const QVariantMap company = firstRow(companyDb(), QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).ticked)
                continue;
            // The position is the index in the whole list, unticked lines included: with the first
            // and third of three lines ticked, N1 is 0 and 2.
            writer.addRow(dpRow(lines.at(i), i, context, company));
            ++stored;
        }
    } catch (...) {
        // The rows written before the failure stay, as the emptying does.
        try {
            // A failure of this commit is swallowed so that the caller gets the error that stopped
            // the run.
            writer.commit();
        } catch (...) {
        }
        throw;
    }
    writer.commit();
    return stored;
}

QString drawReceiptTemplatePath() { return ProgramTemplatePath(QStringLiteral("Tran.rpt")); }

}  // namespace hv
