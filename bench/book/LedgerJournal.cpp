#include "book/LedgerJournal.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <stdexcept>

namespace hv::test {

namespace {

QString ljAmount(qint64 paise) {
    const qint64 a = paise < 0 ? -paise : paise;
    return QStringLiteral("%1%2.%3")
        .arg(paise < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

qint64 writeLedgerJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(("cannot write " + path).toStdString());
    QTextStream out(&file);
    const QSqlDatabase db = companyDb();
    qint64 postings = 0;

    // Openings, signed by their side, the day before the year starts.
    const QDate start = dateFromIso(scalar(db, QStringLiteral("SELECT MIN(StartDate) FROM FinancialYear")));
    out << start.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) << " * Opening\n";
    QSqlQuery o = exec(db, QStringLiteral("SELECT AccountID, OpBal, DC FROM Account WHERE COALESCE(OpBal, 0) <> 0 "
                                          "ORDER BY AccountID"));
    while (o.next()) {
        const qint64 paise = toPaise(o.value(1).toDouble()) * (o.value(2).toString() == QLatin1String("D") ? 1 : -1);
        out << "    A" << o.value(0).toLongLong() << "    " << ljAmount(paise) << '\n';
        ++postings;
    }
    out << "    Equity\n\n";

    // Each line signed by its own side and amount, not by the program's signed Amount1, so that a
    // line written with the wrong sign shows as a difference (or an unbalanced transaction).
    QSqlQuery q = exec(db, QStringLiteral("SELECT VoucherID, EntryDate, AccountID, Amount, DC FROM Ledger "
                                          "WHERE COALESCE(ON5, 0) = 0 ORDER BY VoucherID, rowid"));
    qint64 voucher = -1;
    while (q.next()) {
        const qint64 v = q.value(0).toLongLong();
        if (v != voucher) {
            if (voucher != -1)
                out << '\n';
            voucher = v;
            out << dateFromIso(q.value(1)).toString(QStringLiteral("yyyy-MM-dd")) << " * V" << v << '\n';
        }
        const qint64 amount = toPaise(q.value(3).toDouble());
        const qint64 paise = q.value(4).toString() == QLatin1String("D") ? amount : -amount;
        out << "    A" << q.value(2).toLongLong() << "    " << ljAmount(paise) << '\n';
        ++postings;
    }
    out << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        throw std::runtime_error(("cannot write " + path).toStdString());
    return postings;
}

QMap<qint64, qint64> ledgerCliBalances(const QString& journal) {
    QProcess p;
    p.start(QStringLiteral("ledger"),
            {QStringLiteral("-f"), journal, QStringLiteral("--flat"), QStringLiteral("--no-total"),
             QStringLiteral("--balance-format"), QStringLiteral("%(account)\t%(quantity(display_total))\n"),
             QStringLiteral("bal")});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("ledger failed: " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    QMap<qint64, qint64> out;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 2)
            throw std::runtime_error(("unexpected ledger line: " + line).toStdString());
        if (!parts.at(0).startsWith(QLatin1Char('A')))
            continue;
        const auto amount = toNumber(parts.at(1).trimmed());
        if (!amount)
            throw std::runtime_error(("unexpected ledger amount: " + line).toStdString());
        out.insert(parts.at(0).mid(1).toLongLong(), toPaise(*amount));
    }
    return out;
}

}  // namespace hv::test
