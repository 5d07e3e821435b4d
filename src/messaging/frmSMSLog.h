#pragma once
// "SMS LOG": the text messages logged in the SMS database between two dates, with their time,
// number, text and the gateway's reply; "Excel" writes the list as SMSLOG.csv into the home's Exports folder.
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;

// One logged message.
struct SmsLogRow {
    QDate date;
    QString time, mobile, text, reply;
};

// The log rows of the days from..to (both included), by day, a day's rows in logging order.
// Throws DbError (also when the SMS database is not open).
QVector<SmsLogRow> readSmsLog(const QDate& from, const QDate& to);

// The list as CSV text: a heading line, then one line a row, the cells quoted where they hold a
// comma, a quote or a line break (RFC 4180).
QString smsLogCsv(const QStringList& headings, const QVector<QStringList>& rows);

class frmSMSLog : public QWidget {
    Q_OBJECT
public:
    explicit frmSMSLog(QWidget* parent = nullptr);

    void cmdOK_Click();
    // "Excel": the list as SMSLOG.csv in the home's Exports folder (exportGridFile).
    void cmdPrint_Click();

    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Grid = nullptr;

private:
    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
