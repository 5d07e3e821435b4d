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

qint64 writeLedgerJournal(const QString& path, bool everyBook) { return writeLedgerJournal(path, everyBook, {}); }

qint64 writeLedgerJournal(const QString& path, bool everyBook, const QHash<qint64, QString>& names) {
    const auto name = [&names](qint64 id) { return names.value(id, QStringLiteral("A%1").arg(id)); };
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
        out << "    " << name(o.value(0).toLongLong()) << "    " << ljAmount(paise) << '\n';
        ++postings;
    }
    out << "    Equity\n\n";

    // Each line signed by its own side and amount, not by the program's signed Amount1, so that a
    // line written with the wrong sign shows as a difference (or an unbalanced transaction).
    QSqlQuery q = exec(db, QStringLiteral("SELECT VoucherID, EntryDate, AccountID, Amount, DC FROM Ledger %1"
                                          "ORDER BY VoucherID, rowid")
                               .arg(everyBook ? QString() : QStringLiteral("WHERE COALESCE(ON5, 0) = 0 ")));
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
        out << "    " << name(q.value(2).toLongLong()) << "    " << ljAmount(paise) << '\n';
        ++postings;
    }
    out << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        throw std::runtime_error(("cannot write " + path).toStdString());
    return postings;
}

namespace {

// ledger's standard output for the arguments after "-f journal"; throws when it fails.
QStringList ledgerLines(const QString& journal, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("ledger"), QStringList{QStringLiteral("-f"), journal} + args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("ledger failed: " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

qint64 ledgerPaise(const QString& text, const QString& line) {
    const auto amount = toNumber(text.trimmed());
    if (!amount)
        throw std::runtime_error(("unexpected ledger amount: " + line).toStdString());
    return toPaise(*amount);
}

}  // namespace

QMap<qint64, qint64> ledgerCliBalances(const QString& journal, const QDate& asOn) {
    QStringList args{QStringLiteral("--flat"), QStringLiteral("--no-total"), QStringLiteral("--balance-format"),
                     QStringLiteral("%(account)\t%(quantity(display_total))\n")};
    // --end leaves its own day out: the day after, to count the day itself.
    if (asOn.isValid())
        args << QStringLiteral("--end") << asOn.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    args << QStringLiteral("bal");
    const QStringList lines = ledgerLines(journal, args);
    QMap<qint64, qint64> out;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 2)
            throw std::runtime_error(("unexpected ledger line: " + line).toStdString());
        if (!parts.at(0).startsWith(QLatin1Char('A')))
            continue;
        out.insert(parts.at(0).mid(1).toLongLong(), ledgerPaise(parts.at(1), line));
    }
    return out;
}

QMap<QString, qint64> ledgerCliTotals(const QString& journal, int depth, const QDate& asOn) {
    // Flat lists every account with its own balance; cut at a depth, flat would leave out the
    // names cut, while the tree lists each name at that depth in full with the total below it (a
    // name above it with a single child may be left out: it stands at its own depth).
    QStringList args{QStringLiteral("--no-total"), QStringLiteral("--balance-format"),
                     QStringLiteral("%(account)\t%(quantity(display_total))\n")};
    if (depth > 0)
        args << QStringLiteral("--depth") << QString::number(depth);
    else
        args << QStringLiteral("--flat");
    if (asOn.isValid())
        args << QStringLiteral("--end") << asOn.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    args << QStringLiteral("bal");
    QMap<QString, qint64> out;
    for (const QString& line : ledgerLines(journal, args)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 2)
            throw std::runtime_error(("unexpected ledger line: " + line).toStdString());
        if (parts.at(0) != QLatin1String("Equity"))
            out.insert(parts.at(0), ledgerPaise(parts.at(1), line));
    }
    return out;
}

QMap<QDate, qint64> ledgerCliDayBalances(const QString& journal, qint64 accountId) {
    const QStringList lines = ledgerLines(
        journal, {QStringLiteral("--date-format"), QStringLiteral("%Y-%m-%d"), QStringLiteral("--register-format"),
                  QStringLiteral("%(date)\t%(quantity(display_total))\n"), QStringLiteral("--sort"),
                  QStringLiteral("date"), QStringLiteral("reg"),
                  QStringLiteral("^A%1$").arg(accountId)});
    QMap<QDate, qint64> out;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        const QDate day = parts.size() == 2 ? QDate::fromString(parts.at(0), Qt::ISODate) : QDate();
        if (!day.isValid())
            throw std::runtime_error(("unexpected ledger line: " + line).toStdString());
        out.insert(day, ledgerPaise(parts.at(1), line));  // the day's last line carries its close
    }
    return out;
}

qint64 balanceOnDay(const QMap<QDate, qint64>& dayBalances, const QDate& day) {
    auto it = dayBalances.upperBound(day);
    return it == dayBalances.begin() ? 0 : std::prev(it).value();
}

}  // namespace hv::test
