/*
 * Shows a list of parties with their debits, credits and balances as on a day, with totals and a
 * workbook. The constructor describes the window in a PeriodListShape, and PeriodListFrame builds
 * the controls and hands them back through the member pointers. OK goes through Lv1Load to fill,
 * which reads the parties, keeps them in m_rows, puts them in the list model and adds up the
 * totals. cmdPrint_Click writes the workbook from m_rows, so it carries the rows of the last read
 * that succeeded.
 */
#include "books/frmOverAllBalanceReport.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

// The shape holds the addresses of members such as cmdOK, txtDebit and lv1, which stay null until
// PeriodListFrame is constructed from it. Code that uses one of these widgets must therefore come
// after m_frame is created.
frmOverAllBalanceReport::frmOverAllBalanceReport(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DUES LIST"));
    PeriodListShape shape;
    shape.header = QStringLiteral("Over-All Balance Report");
    shape.hasFrom = false;
    shape.toBoxName = "txtDate";
    shape.toPickerName = "dtpDate";
    shape.calendarPopup = true;
    shape.pickerToBox = PeriodListShape::PickerToBox::OnCalendarPick;
    // The text chosen from these is what Lv1Load later passes to fill as pick.
    for (const char* kind : OverAllSearchKinds)
        shape.search << QString::fromUtf8(kind);
    shape.searchBoxTwips = 2500;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"&SMS", "cmdSMS", false, &cmdSMS}, {"C&lose", "cmdClose", true, &cmdClose}};
    // The order of the columns is the order of the cells that fill puts in each TypedRow; a column
    // added or moved here needs the same change there.
    shape.columns = {
        {"", 250, Qt::AlignLeft, CellKind::Integer},
        {"Account Name", 4000, Qt::AlignLeft},
        {"Draw No.", 3000, Qt::AlignLeft},
        {"Count (#)", 1200, Qt::AlignCenter, CellKind::Integer},
        {"Debit", 2000, Qt::AlignRight, CellKind::Amount00},
        {"Credit", 2000, Qt::AlignRight, CellKind::Amount00},
        {"Balance Amt", 2000, Qt::AlignRight, CellKind::Amount00},
    };
    shape.totals = {{"Debit Amt", "txtDebit", &txtDebit}, {"Credit Amt", "txtCredit", &txtCredit},
                    {"Balance Amt", "txtBalance", &txtBalance}};
    shape.dates.fromAtYearStart = true;
    shape.dates.onEmpty = OnEmpty::Keep;
    m_frame = new PeriodListFrame(this, shape,
                                  {.header = &lblHeader, .toBox = &txtDate, .toPicker = &dtpDate, .searchList = &cboSearch,
                                   .searchBox = &txtSearch, .list = &lv1, .model = &lv1Rows});
    lv1->setMinimumSize(pxFromTwips(15300), pxFromTwips(5000));
    chkZeroBalance = named(new QCheckBox(QStringLiteral("Zero Balance"), m_frame->frame), "chkZeroBalance");
    chkZeroBalance->setChecked(true);
    m_frame->insertIntoPeriodRow(chkZeroBalance);
    for (QLineEdit* t : {txtDebit, txtCredit, txtBalance})
        t->setReadOnly(true);

    // The SMS panel: shown and hidden by "&SMS"; nothing in it sends.
    fraSMS = named(new QFrame(this), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    // The panel lies over the list outside any layout, so it must paint its own background or the
    // list would show through.
    fraSMS->setAutoFillBackground(true);
    auto* sms = new QVBoxLayout(fraSMS);
    auto* heading = new QLabel(QStringLiteral("SEND SMS TO SELECTED PARTIES"), fraSMS);
    setHeaderFont(heading);
    sms->addWidget(heading);
    sms->addWidget(new QLabel(QStringLiteral("Send this message to the selected parties"), fraSMS));
    auto* message = named(new QPlainTextEdit(fraSMS), "txtMessage");
    message->setEnabled(false);
    sms->addWidget(message);
    auto* send = named(new QPushButton(QStringLiteral("Send SMS"), fraSMS), "cmdSendSMS");
    send->setEnabled(false);
    sms->addWidget(send);
    auto* notice = new QLabel(QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options"), fraSMS);
    notice->setWordWrap(true);
    sms->addWidget(notice);
    fraSMS->resize(pxFromTwips(6500), pxFromTwips(4000));
    fraSMS->setVisible(false);

    m_frame->setTabOrder({}, {chkZeroBalance});
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSMS, &QPushButton::clicked, this, [this] { cmdSMS_Click(); });
    WindowKeys::install(this);

    m_frame->datepickaa();
    m_frame->maxdaterecord();
    txtDate->setFocus();
}

// The controls are read here and nowhere in fill, so a repeated read can run with the earlier
// values.
void frmOverAllBalanceReport::Lv1Load() {
    fill(dtpDate->date(), cboSearch->currentText(), txtSearch->text(), chkZeroBalance->isChecked());
}

void frmOverAllBalanceReport::fill(const QDate& asOn, const QString& pick, const QString& text, bool zeroBalance) {
    try {
        // When the read throws, m_rows has not been assigned and the model is untouched, so the
        // screen and the next workbook still hold the same rows.
        m_rows = LoadOverAllBalance(asOn, pick, text, zeroBalance);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> rows;
    Amount dr, cr, bal;
    // The totals cover just the rows read: a party that the filter leaves out adds nothing to
    // them.
    for (const OverAllBalanceRow& r : m_rows) {
        rows.append(TypedRow{{r.accountId, r.name, r.drawNumbers, r.drawCount, r.debit, r.credit, r.balance}});
        dr += r.debit;
        cr += r.credit;
        bal += r.balance;
    }
    lv1Rows->setRows(rows);
    txtDebit->setText(dr.plain());
    txtCredit->setText(cr.plain());
    txtBalance->setText(bal.plain());
    // Each party's lines up to the day: any voucher may move them.
    m_frame->listFilled(DataEvents::Reach{.everyKind = true}, 0,
                        [this, asOn, pick, text, zeroBalance] { fill(asOn, pick, text, zeroBalance); });
}

// An exception at any step, showExportedFile included, ends in the error message and an empty
// path.
QString frmOverAllBalanceReport::cmdPrint_Click() {
    try {
        const QString path = newExportPath(QStringLiteral("Over-All Balance Report"));
        WriteOverAllBalanceWorkbook(path, m_rows, login().CurrentCompanyName, lblHeader->text(), dtpDate->date(),
                                    m_frame->sheetTotals());
        showExportedFile(path);
        return path;
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return QString();
}

// isVisible is also false while the window itself is hidden, so the toggle depends on the window
// being on screen.
void frmOverAllBalanceReport::cmdSMS_Click() {
    fraSMS->setVisible(!fraSMS->isVisible());
    if (fraSMS->isVisible()) {
        // No layout places the panel, so it is centred each time it is shown: in a window 1000
        // wide, a panel 400 wide starts at 300.
        fraSMS->move((width() - fraSMS->width()) / 2, (height() - fraSMS->height()) / 2);
        fraSMS->raise();
    }
}

}  // namespace hv
