/*
 * Lists the messages logged between two dates and exports the list as CSV. PeriodListFrame builds
 * the date boxes, buttons and list from a shape, and the window keeps pointers to its parts. OK
 * reads the SMS database through readSmsLog and replaces the rows of the model; the export takes
 * its rows from that model and not from the database. The list is therefore empty until OK is
 * pressed.
 */
#include "messaging/frmSMSLog.h"


#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "app/TypedListModel.h"

#include <QPushButton>
#include <QTreeView>

namespace hv {

namespace {

// cmdOK_Click fills its cells in this order, and the headings also become the first line of the
// CSV file.
const QVector<TypedColumn> kSmsLogColumns = {
    {"Date", 1300, Qt::AlignLeft, CellKind::Date, true},
    {"Time", 1200, Qt::AlignLeft, CellKind::Text},
    {"Send To", 1500, Qt::AlignLeft, CellKind::Text},
    {"SMS Content", 5000, Qt::AlignLeft, CellKind::Text},
    {"Result", 3000, Qt::AlignLeft, CellKind::Text},
};

}  // namespace

QVector<SmsLogRow> readSmsLog(const QDate& from, const QDate& to) {
    const QString connection = QString::fromUtf8(SmsDb);
    // Tested up front, so that the user reads the plain cause instead of the error of a failed
    // query.
    if (!Db::isOpen(connection))
        throw DbError(QStringLiteral("The SMS log cannot be read: the SMS database is not open."), QString());
    QVector<SmsLogRow> out;
    // The column names do not tell what they hold: FromDate is the day, ToDate the time, M2 the
    // reply, M3 the number and M4 the text. The rowid keeps messages of one day in the order they
    // were logged. A from date after the to date matches nothing and gives an empty list.
    QSqlQuery q = exec(connection,
                       QStringLiteral("SELECT FromDate, ToDate, M2, M3, M4 FROM Printing1 "
                                      "WHERE FromDate BETWEEN ? AND ? ORDER BY FromDate, rowid"),
                       {isoDate(from), isoDate(to)});
    while (q.next()) {
        SmsLogRow r;
        r.date = dateFromIso(q.value(0));
        r.time = q.value(1).toString();
        r.reply = q.value(2).toString();
        r.mobile = q.value(3).toString();
        r.text = q.value(4).toString();
        out << r;
    }
    return out;
}

QString smsLogCsv(const QStringList& headings, const QVector<QStringList>& rows) {
    const auto line = [](const QStringList& cells) {
        QStringList out;
        for (QString c : cells) {
            // Inner quotes are doubled before the outer ones are added. The cell Say "hi", Tom
            // becomes "Say ""hi"", Tom", while a cell holding Tom stays as it is. The loop works
            // on a copy, so the caller's rows do not change.
            if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')) ||
                c.contains(QLatin1Char('\r')))
                c = QLatin1Char('"') + c.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            out << c;
        }
        return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QString text = line(headings);
    for (const QStringList& r : rows)
        text += line(r);
    return text;
}

frmSMSLog::frmSMSLog(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("SMS LOG"));
    PeriodListShape shape;
    shape.header = QStringLiteral("SMS LOG");
    shape.buttons = {{"&OK", "cmdOK"}, {"Excel", "cmdPrint"}, {"C&lose", "cmdClose", true}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Grid";
    shape.columns = kSmsLogColumns;
    // The lookups below use the names given in shape.buttons and have to match them letter for
    // letter.
    m_frame = new PeriodListFrame(this, shape);
    txtFromDate = m_frame->fromBox;
    dtpFromDate = m_frame->fromPicker;
    txtToDate = m_frame->toBox;
    dtpToDate = m_frame->toPicker;
    cmdOK = m_frame->button("cmdOK");
    cmdPrint = m_frame->button("cmdPrint");
    cmdClose = m_frame->button("cmdClose");
    Grid = m_frame->list;
    m_frame->setTabOrder();
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    m_frame->showPickerDates();

    connect(cmdOK, &QPushButton::clicked, this, &frmSMSLog::cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSMSLog::cmdPrint_Click);
    WindowKeys::install(this, [this] { close(); });
    resize(900, 520);
}

// Builds all rows before touching the model, so a failed read leaves the previous list in place.
// The number and the text come before the reply here, unlike in the query.
void frmSMSLog::cmdOK_Click() {
    try {
        QVector<TypedRow> rows;
        for (const SmsLogRow& r : readSmsLog(dtpFromDate->date(), dtpToDate->date()))
            rows << TypedRow{{r.date, r.time, r.mobile, r.text, r.reply}, true};
        m_frame->model->setRows(std::move(rows));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Exports what the list holds now. Dates changed since the last OK have no effect on the file
// until OK is pressed again.
void frmSMSLog::cmdPrint_Click() {
    TypedListModel* model = m_frame->model;
    if (model->rowCount() == 0) {
        Msg::info(QStringLiteral("There is nothing in the list to export."));
        return;
    }
    QStringList headings;
    for (const TypedColumn& c : model->columns())
        headings << QString::fromUtf8(c.header);
    exportGridFile(QStringLiteral("SMSLOG.csv"), smsLogCsv(headings, model->displayRows()));
}

}  // namespace hv
