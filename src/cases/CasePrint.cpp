#include "cases/CasePrint.h"

#include "app/TypedDate.h"
#include "entries/QuickPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"

namespace hv {

namespace {

// An amount or count of the case as typed; a text that is no amount stops the print. The print
// rows take the figures as typed, so this stays a double.
double cprAmount(const QString& text, const char* field, const char* objectName, int row = -1) {
    const std::optional<double> v = readAmount(text);
    if (!v)
        throw CasePrintRefused(amountRefusal(QString::fromUtf8(field), text), QString::fromLatin1(objectName), row);
    return *v;
}

// A number that is no money (a fine a day, days of grace, a period), read as the save reads it:
// the written form of an amount with any decimals.
double cprNumber(const QString& text, const char* field, const char* objectName) {
    const std::optional<double> v = readTypedNumber(text);
    if (!v)
        throw CasePrintRefused(amountRefusal(QString::fromUtf8(field), text), QString::fromLatin1(objectName));
    return *v;
}

// The interest rate, taken as the save takes it: by the rate rule.
void cprCheckRate(const QString& text, const char* field, const char* objectName) {
    if (!readRate(text))
        throw CasePrintRefused(rateRefusal(QString::fromUtf8(field), text), QString::fromLatin1(objectName));
}

// A due date as the grid shows it, written "dd-MM-yyyy"; a cell that is no date stays as it is.
QString cprDue(const QString& cell) {
    const QDate d = typedCellDate(cell.trimmed());
    return d.isValid() ? formatDate(d) : cell;
}

// The columns of one case, the same on every row.
QVariantMap cprCaseColumns(const CasePrintCase& c) {
    const double finance = cprAmount(c.finance, "Finance Amount", "txtFinanceAmt");
    const double interest = cprAmount(c.interest, "Interrest Amount", "txtInterestAmt");
    QVariantMap r;
    r.insert(QStringLiteral("t1"), Val(c.vchNo));
    r.insert(QStringLiteral("t2"), c.caseNo);
    r.insert(QStringLiteral("t3"), formatDateShort(c.caseDate));
    r.insert(QStringLiteral("t4"), finance + interest);
    r.insert(QStringLiteral("T5"), c.payingAccount);
    r.insert(QStringLiteral("T6"), c.customer);
    r.insert(QStringLiteral("T8"), c.userName);
    r.insert(QStringLiteral("t9"), c.loanType);
    r.insert(QStringLiteral("T10"), finance);
    r.insert(QStringLiteral("T11"), interest);
    r.insert(QStringLiteral("T12"), cprAmount(c.count, "No. of Installments", "txtNoOfInstallment"));
    r.insert(QStringLiteral("T13"), cprAmount(c.first, "1st Installment Amt", "txtFirstEMI"));
    r.insert(QStringLiteral("T14"), cprAmount(c.rest, "Rest Installment Amt", "txtRestEMI"));
    r.insert(QStringLiteral("T15"), formatDateShort(c.startOn));
    r.insert(QStringLiteral("T16"), formatDateShort(c.startOn));
    r.insert(QStringLiteral("t17"), formatDateShort(c.endDate));
    r.insert(QStringLiteral("T18"), cprAmount(c.step, "Frequency", "txtDays"));
    r.insert(QStringLiteral("T19"), cprNumber(c.graceDays, "Spcefic Installment Date / Reminder", "txtGraceDays"));
    r.insert(QStringLiteral("T20"), c.frequency);
    r.insert(QStringLiteral("T21"), c.guarantor);
    r.insert(QStringLiteral("T22"), c.guarantorAddress);
    r.insert(QStringLiteral("T23"), c.guarantorPhone);
    r.insert(QStringLiteral("T24"), c.documents);
    r.insert(QStringLiteral("T25"), c.periodUnit);
    r.insert(QStringLiteral("T26"), cprAmount(c.fileCharge, "File Charges", "txtFileCharge"));
    // No agent chosen: the list's placeholder is no name, and the print shows none after "Agent :".
    r.insert(QStringLiteral("T27"), c.agent == QuickPosting::noAgentText() ? QString() : c.agent);
    r.insert(QStringLiteral("T28"), c.chargesType);
    // The fine, the rate and the period, read as the save reads them, are printed as typed.
    cprNumber(c.fine, "Fine @", "txtFine");
    r.insert(QStringLiteral("T29"), c.fine.trimmed());
    r.insert(QStringLiteral("T30"), c.fineType);
    r.insert(QStringLiteral("T31"), cprAmount(c.calcAmount, "Finance Amt", "txtTempAmt"));
    cprCheckRate(c.calcRate, "Interest @", "txtInterestRate");
    r.insert(QStringLiteral("T32"), c.calcRate.trimmed());
    cprNumber(c.calcPeriod, "Period", "txtPeriod");
    r.insert(QStringLiteral("T33"), c.calcPeriod.trimmed());
    r.insert(QStringLiteral("T34"), cprAmount(c.calcInterest, "Interest Amt", "txtTempIntAmt"));
    for (int i = 0; i < 16; ++i)
        r.insert(QStringLiteral("T%1").arg(35 + i), i < c.fields.size() ? c.fields.at(i) : QStringLiteral(""));
    return r;
}

}  // namespace

CasePrintRefused::CasePrintRefused(const QString& message, const QString& objectName, int row)
    : std::runtime_error(message.toStdString()), m_message(message), m_objectName(objectName), m_row(row) {}

QVector<QVariantMap> CasePrint::rowsOf(const CasePrintCase& c, const QVector<CasePrintInstalment>& instalments) {
    QVector<QVariantMap> out;
    // Every figure is read before anything is looked up, so that a refused one costs nothing.
    const QVariantMap caseColumns = cprCaseColumns(c);
    QVector<double> amounts;
    amounts.reserve(instalments.size());
    for (int i = 0; i < instalments.size(); ++i)
        amounts << cprAmount(instalments.at(i).amount, "Installment Amount", "Grid", i);
    if (instalments.isEmpty())
        return out;

    const QSqlDatabase db = companyDb();
    const QVariantMap company = firstRow(db, QStringLiteral("SELECT * FROM Company ORDER BY rowid LIMIT 1"));
    if (company.isEmpty())
        throw DbError(QStringLiteral("No current record."), QStringLiteral("SELECT * FROM Company"), 3021);
    const QVariantMap customer = firstRow(db, QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"),
                                          {c.customerId});

    QVariantMap common = caseColumns;
    if (!customer.isEmpty()) {
        struct Cell {
            const char* cell;
            const char* column;
        };
        for (const Cell& x : {Cell{"T51", "PrintName"}, Cell{"T52", "address"}, Cell{"T53", "address2"},
                              Cell{"T54", "city"}, Cell{"T55", "OT20"}, Cell{"T56", "State"}, Cell{"T57", "mobile"},
                              Cell{"T58", "phone"}, Cell{"T59", "ContactPerson"}})
            common.insert(QString::fromLatin1(x.cell), cellText(customer, x.column));
    }
    struct Head {
        const char* cell;
        const char* column;
    };
    for (const Head& h : {Head{"c1", "CompanyName"}, Head{"c2", "address"}, Head{"c3", "address2"},
                          Head{"c4", "city"}, Head{"c5", "phone"}, Head{"c6", "mobile"}, Head{"c7", "Email"},
                          Head{"M15", "Stockist"}})
        common.insert(QString::fromLatin1(h.cell), company.value(QString::fromLatin1(h.column)));
    // The report's own header cell c8 and the serial N1 stay empty.
    common.insert(QStringLiteral("c8"), QVariant());
    common.insert(QStringLiteral("N1"), QVariant());

    out.reserve(instalments.size());
    for (int i = 0; i < instalments.size(); ++i) {
        const CasePrintInstalment& in = instalments.at(i);
        QVariantMap r = common;
        r.insert(QStringLiteral("M2"), double(in.refId));
        r.insert(QStringLiteral("M3"), Val(in.number));
        r.insert(QStringLiteral("M4"), amounts.at(i));
        r.insert(QStringLiteral("M5"), cprDue(in.due));
        r.insert(QStringLiteral("M6"), in.chequeNo);
        // A text cell holds text, an empty one too.
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.value().typeId() == QMetaType::QString && it.value().toString().isNull())
                it.value() = QStringLiteral("");
        out << r;
    }
    return out;
}

int CasePrint::fill(const CasePrintCase& c, const QVector<CasePrintInstalment>& instalments) {
    // Read and checked first: a refused figure leaves the previous report in `Printing`.
    const QVector<QVariantMap> built = rowsOf(c, instalments);
    PrintingWriter writer(HeaderColumn::Email);  // empties Printing
    int stored = 0;
    try {
        for (const QVariantMap& r : built) {
            writer.addRow(r);
            ++stored;
        }
    } catch (...) {
        // The rows written before the failure stay, as the emptying does.
        try {
            writer.commit();
        } catch (...) {
        }
        throw;
    }
    writer.commit();
    return stored;
}

QString CasePrint::templateName() { return QStringLiteral("Case.rpt"); }

QString CasePrint::templatePath() { return ProgramTemplatePath(templateName()); }

}  // namespace hv
