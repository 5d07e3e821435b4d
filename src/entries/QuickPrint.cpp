/*
 * Turns the ticked rows of the day list into rows of `Printing` for the voucher and cheque
 * templates. The list model is first copied into plain lines; fill then empties the table, reads
 * the company row once and lets a single QprRows build one map of cells per ticked line, which the
 * writer takes straight away. A row joins the values of its list line with queries on the stored
 * voucher, its references and the party's account. The builder carries a balance from row to row,
 * so the order of the lines matters. Small helpers choose the template and the printed words from
 * the window's kind.
 */
#include "entries/QuickPrint.h"

#include "data/AccountGroups.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherRecords.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"
#include "app/TypedListModel.h"


namespace hv {

namespace {

double qprNumber(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The row builder of one fill: the company row read once, and the balance that a row whose
// party is not found keeps from the row printed before it.
class QprRows {
public:
    QprRows(const QuickPrintContext& context, const QVariantMap& company) : m_context(context), m_company(company) {}

    // Collects the cells in one map, where a later insert replaces an earlier one of the same
    // name: the entry's own cells therefore win over the party's address cells. An exception from
    // a query or the company check leaves before the map is returned, so the caller has no
    // half-built row to store.
    QVariantMap build(const QuickPrintLine& line, int position) {
        const QSqlDatabase db = companyDb();
        const qint64 voucherId = line.voucherId;
        const qint64 partyId = line.partyId;
        const Amount amount = line.amount;
        // The bank name read as a number, as the vouchers print it (a name gives 0); any number a
        // name begins with, so it stays a double and is taken from the balance as it is.
        const double bank = Val(line.bank);
        const Amount penalty = line.penalty;
        const QString day = formatDate(m_context.date);
        QVariantMap r;

        // The party of the stored entry, with its address block.
        const QVariantMap party = firstRow(db,
                                           QStringLiteral("SELECT * FROM Account WHERE AccountID IN "
                                                          "(SELECT PartyID FROM Voucher WHERE VoucherID = ?)"),
                                           {voucherId});
        // The address block follows the party stored on the voucher, while the balance and dues
        // below follow the party id of the list line. When no account is found, the address cells
        // stay unset and the cells taken from the line are still filled.
        if (!party.isEmpty()) {
            addReceiptPartyCells(r, party);
        }

        // The entry.
        r.insert(QStringLiteral("t9"), day);
        r.insert(QStringLiteral("T21"), day);
        r.insert(QStringLiteral("T10"), line.recNo);
        r.insert(QStringLiteral("T11"), QStringLiteral("Received With Thanks from : "));
        r.insert(QStringLiteral("t17"), QStringLiteral("Receipt No."));
        r.insert(QStringLiteral("T18"), QStringLiteral("Cheques Subject to realisation"));
        for (const char* cell : {"T13", "T16", "T25"})
            r.insert(QString::fromLatin1(cell), amount.format00());
        r.insert(QStringLiteral("T20"), amount.format00());
        r.insert(QStringLiteral("T15"), line.caseNo);
        r.insert(QStringLiteral("T35"), line.caseNo);
        r.insert(QStringLiteral("T22"), line.account);
        r.insert(QStringLiteral("T23"), line.chequeDate);
        r.insert(QStringLiteral("T24"), format00(bank));
        r.insert(QStringLiteral("T26"), penalty.format00());
        r.insert(QStringLiteral("T31"), QuickPrint::printedKind(m_context.kind));
        r.insert(QStringLiteral("T32"), QuickPrint::printedTitle(m_context.kind));
        r.insert(QStringLiteral("T34"), m_context.paymentMode);
        r.insert(QStringLiteral("T69"), m_context.userName);
        r.insert(QStringLiteral("M2"), line.cashAmount.format00());
        if (const std::optional<StoredVoucherHead> voucher = voucherHeadByKey(voucherId))
            r.insert(QStringLiteral("M3"), voucher->longNarration);
        r.insert(QStringLiteral("M4"), amount.inWords());
        // The same figures again as values instead of text, each in two cells. The clean-up of
        // text cells at the end tests for strings and so passes these by.
        r.insert(QStringLiteral("N2"), bank);
        r.insert(QStringLiteral("N5"), bank);
        r.insert(QStringLiteral("N3"), amount.toVariant());
        r.insert(QStringLiteral("N6"), amount.toVariant());
        r.insert(QStringLiteral("N4"), penalty.toVariant());
        r.insert(QStringLiteral("N7"), penalty.toVariant());
        r.insert(QStringLiteral("N1"), position);

        // The instalments the entry settled.
        QString bills;
        for (const QVariantMap& ref :
             rows(db, QStringLiteral("SELECT RefAmount, RefNo, EntryDate FROM Ref WHERE VoucherID = ? ORDER BY rowid"),
                  {voucherId}))
            bills += QStringLiteral(" (Amt = ") + Amount::fromStored(ref.value(QStringLiteral("RefAmount"))).plain() +
                     QStringLiteral(" #") + plainNumber(qprNumber(ref.value(QStringLiteral("RefNo")))) +
                     QStringLiteral(" Dt. ") + formatDate(dateFromIso(ref.value(QStringLiteral("EntryDate")))) +
                     QLatin1Char(')');
        // Each reference adds one bracketed piece with a leading space, so several simply follow
        // one another. With no reference M5 is not set at all, which keeps the caption from
        // standing alone.
        if (!bills.isEmpty())
            r.insert(QStringLiteral("M5"), QStringLiteral("Against Bills : ") + bills);

        // The party's balance before the entry: every other ledger row up to the date.
        const QVariantMap before =
            firstRow(db,
                     QStringLiteral("SELECT AccountID, OpBal, DC, (SELECT SUM(Amount1) FROM Ledger "
                                    "WHERE Ledger.AccountID = Account.AccountID AND VoucherID <> ? AND EntryDate <= ?) "
                                    "AS AccBal FROM Account WHERE AccountID = ?"),
                     {voucherId, isoDate(m_context.date), partyId});
        // The sum leaves out this voucher's own ledger rows but takes in other entries of the same
        // day. The opening balance gets its sign from DC: with a movement of -300, an opening of
        // 1000 gives 700 on the debit side and -1300 otherwise.
        if (!before.isEmpty()) {
            const Amount opening = Amount::fromStored(before.value(QStringLiteral("OpBal")));
            const Amount movement = Amount::fromStored(before.value(QStringLiteral("AccBal")));
            m_balance = isDebit(cellText(before, "DC")) ? movement + opening : movement - opening;
        }
        r.insert(QStringLiteral("M15"), QStringLiteral("Balance : ") + m_balance.balanceText());
        // For a quick receipt the number read from the bank text is taken off the balance: 500
        // with a text beginning with 20 gives 480, and a plain name takes off nothing. Other kinds
        // get no M16.
        if (m_context.kind == QLatin1String(kQuickReceipt))
            r.insert(QStringLiteral("M16"), m_balance.toDouble() - bank);
        // M17 is set only when a balance comes back; unlike M15 it never falls back on the
        // previous row's figure.
        if (const std::optional<Amount> asOn = GetBalanceAsOn(partyId, m_context.date))
            r.insert(QStringLiteral("M17"), asOn->toDouble());

        // The party's dues and set-offs, whatever their side.
        const auto total = [&](const char* method) {
            return Amount::fromStored(
                scalar(db, QStringLiteral("SELECT SUM(RefAmount) AS a FROM Ref WHERE Method = ? AND AccountID = ?"),
                       {QString::fromLatin1(method), partyId}));
        };
        // Both sums run over all the party's references, with no date limit and with this
        // voucher's own included, unlike the balance above. Dues of 900 and set-offs of 400 put
        // 500 into ON13.
        const Amount dues = total("New Ref");
        const Amount setOff = total("Adjustment");
        r.insert(QStringLiteral("ON11"), dues.toVariant());
        r.insert(QStringLiteral("ON12"), setOff.toVariant());
        r.insert(QStringLiteral("ON13"), (dues - setOff).toVariant());

        // The company header.
        if (m_company.isEmpty())
            throw DbError(QStringLiteral("No current record."), QStringLiteral("SELECT * FROM Company"), 3021);
        // The company is checked here and not when it is read, so a fill with nothing ticked
        // succeeds even without a company row.
        addReceiptCompanyCells(r, m_company);
        // Text cells hold text, an empty one too; only c8 stays without a value.
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.value().typeId() == QMetaType::QString && it.value().toString().isNull())
                it.value() = QStringLiteral("");
        return r;
    }

private:
    // Held by reference, like the company row below: both must outlive the builder, as they do
    // inside fill.
    const QuickPrintContext& m_context;
    const QVariantMap& m_company;
    // Overwritten only when the party's account is found. Each fill creates a new builder, so
    // nothing carries over from one print to the next.
    Amount m_balance;
};

}  // namespace

// Unticked rows are copied too, so that an index in the result equals the row in the list, which
// fill prints as the position. The cheque number and remarks columns are not copied. The list must
// not be null.
QVector<QuickPrintLine> QuickPrint::linesOf(const TypedListModel* dayList) {
    QVector<QuickPrintLine> out;
    for (int i = 0; i < dayList->rowCount(); ++i) {
        QuickPrintLine l;
        l.ticked = dayList->isTicked(i);
        l.voucherId = dayList->cellInteger(i, QuickDayVoucherId);
        l.recNo = dayList->cellText(i, QuickDayRecNo);
        l.caseNo = dayList->cellText(i, QuickDayCaseNo);
        l.account = dayList->cellText(i, QuickDayAccount);
        l.chequeDate = dayList->cellText(i, QuickDayChequeDate);
        l.bank = dayList->cellText(i, QuickDayBank);
        l.amount = dayList->cellAmount(i, QuickDayAmount);
        l.penalty = dayList->cellAmount(i, QuickDayPenalty);
        l.cashAmount = dayList->cellAmount(i, QuickDayCashAmount);
        l.partyId = dayList->cellInteger(i, QuickDayPartyId);
        out.push_back(l);
    }
    return out;
}

// Constructing the writer empties the table before anything is read, so even a failing company
// query leaves the old rows gone. With the first and third of three lines ticked, the rows carry
// N1 0 and 2 and the result is 2.
int QuickPrint::fill(const QVector<QuickPrintLine>& lines, const QuickPrintContext& context) {
    PrintingWriter writer;  // empties Printing
    int stored = 0;
    try {
        const QVariantMap company =
            firstRow(companyDb(), QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
        QprRows builder(context, company);
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).ticked)
                continue;
            // The row is built completely before the writer sees it, and lines are taken in list
            // order because the builder's balance depends on it.
            writer.addRow(builder.build(lines.at(i), i));
            ++stored;
        }
    } catch (...) {
        // What was written before the failure stays, as the emptying does.
        try {
            // A second failure, in this commit, is swallowed so that the caller gets the error
            // that stopped the fill.
            writer.commit();
        } catch (...) {
        }
        throw;
    }
    writer.commit();
    return stored;
}

// The group is looked up only when the kind matches, as the left side is tested first.
bool QuickPrint::offersCheque(const QString& kind, qint64 paymentModeGroupId) {
    return kind == QLatin1String(kQuickPayment) && QuickEntry::isBankGroup(paymentModeGroupId);
}

QString QuickPrint::templateName(bool cheque) {
    return cheque ? QStringLiteral("Cheque.rpt") : QStringLiteral("Tran.rpt");
}

QString QuickPrint::templatePath(bool cheque) { return ProgramTemplatePath(templateName(cheque)); }

// Removing works in place, hence the copy. The search is case-sensitive and leaves the space that
// followed the word.
QString QuickPrint::printedKind(const QString& kind) {
    QString k = kind;
    return k.remove(QStringLiteral("Quick"));
}

// Anything but the two payment kinds, an unknown kind included, prints as a receipt.
QString QuickPrint::printedTitle(const QString& kind) {
    return kind == QLatin1String(kQuickPayment) || kind == QLatin1String(kSimplePayment) ? QStringLiteral("PAYMENT")
                                                                                          : QStringLiteral("RECEIPT");
}

}  // namespace hv
