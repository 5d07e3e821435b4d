#include "books/frmCashBookSummary.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/CashBookSummary.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QFrame>
#include <climits>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hv {

QColor frmCashBookSummary::negativeRowColor() { return QColor(255, 192, 192); }

frmCashBookSummary::frmCashBookSummary(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CASH BOOK SUMMARY"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    Frame7 = new QFrame(this);
    name(Frame7, "Frame7");
    Frame7->setFrameShape(QFrame::StyledPanel);
    lblHeader = bookCaption(QStringLiteral("CASH BOOK SUMMARY"), Frame7);
    name(lblHeader, "lblHeader");
    txtFromDate = new QLineEdit(Frame7);
    name(txtFromDate, "txtFromDate");
    dtpFromDate = new DateBox(Frame7);
    name(dtpFromDate, "dtpFromDate");
    txtToDate = new QLineEdit(Frame7);
    name(txtToDate, "txtToDate");
    dtpToDate = new DateBox(Frame7);
    name(dtpToDate, "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setFixedWidth(pxFromTwips(1500));
    cmdOK = new QPushButton(QStringLiteral("&OK"), Frame7);
    name(cmdOK, "cmdOK");
    cmdPrint = new QPushButton(QStringLiteral("&Print"), Frame7);
    name(cmdPrint, "cmdPrint");
    cmdClose = new QPushButton(QStringLiteral("&Close"), Frame7);
    name(cmdClose, "cmdClose");
    auto* top = new QGridLayout(Frame7);
    top->addWidget(lblHeader, 0, 0, 2, 1);
    top->setColumnStretch(0, 1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), Frame7), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("To Date"), Frame7), 0, 3);
    top->addWidget(txtFromDate, 1, 1);
    top->addWidget(dtpFromDate, 1, 2);
    top->addWidget(txtToDate, 1, 3);
    top->addWidget(dtpToDate, 1, 4);
    top->addWidget(cmdOK, 1, 5);
    top->addWidget(cmdPrint, 1, 6);
    top->addWidget(cmdClose, 1, 7);

    Grid = new QTableWidget(0, 5, this);
    name(Grid, "Grid");
    Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Opening"), QStringLiteral("Receipt"), QStringLiteral("Payment"),
         QStringLiteral("Closing")});
    const int widths[] = {2500, 2800, 2800, 2800, 2800};
    for (int c = 0; c < 5; ++c)
        Grid->setColumnWidth(c, pxFromTwips(widths[c]));
    for (int c = 1; c < 5; ++c)
        Grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);  // fitted to the width
    Grid->verticalHeader()->setVisible(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setMinimumSize(pxFromTwips(13700), pxFromTwips(4500));

    Frame1 = new QFrame(this);
    name(Frame1, "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    ProgressBar1 = new QProgressBar(Frame1);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);
    t1 = new QLineEdit(Frame1);
    name(t1, "t1");
    t2 = new QLineEdit(Frame1);
    name(t2, "t2");
    t3 = new QLineEdit(Frame1);
    name(t3, "t3");
    t4 = new QLineEdit(Frame1);
    name(t4, "t4");
    auto* bottom = new QGridLayout(Frame1);
    bottom->addWidget(ProgressBar1, 1, 0);
    bottom->setColumnStretch(0, 1);
    const char* captions[] = {"Opening Balance", "Total Receipts", "Total Payments", "Closing Balance"};
    QLineEdit* boxes[] = {t1, t2, t3, t4};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setReadOnly(true);
        boxes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        boxes[i]->setFixedWidth(pxFromTwips(2000));
        bottom->addWidget(new QLabel(QString::fromUtf8(captions[i]), Frame1), 0, i + 1);
        bottom->addWidget(boxes[i], 1, i + 1);
    }

    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame7);
    main->addWidget(Grid, 1);
    main->addWidget(Frame1);

    setTabOrder(txtFromDate, txtToDate);
    setTabOrder(txtToDate, cmdOK);
    setTabOrder(cmdOK, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    for (QWidget* w : {static_cast<QWidget*>(txtFromDate), static_cast<QWidget*>(txtToDate),
                       static_cast<QWidget*>(dtpFromDate), static_cast<QWidget*>(dtpToDate)})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    // The pickers take the financial year; From opens on its first day, To on the latest voucher.
    hv::datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    hv::maxdaterecord(DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}}, OnEmpty::Keep,
                      OnEmpty::Today);
    txtFromDate->setFocus();
}

void frmCashBookSummary::cmdOK_Click() {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    t1->setText(QStringLiteral("0"));
    CashSummary s;
    try {
        s = LoadCashBookSummary(dtpFromDate->date(), dtpToDate->date());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    m_summary = s;
    t1->setText(s.opening.format00());
    Grid->setUpdatesEnabled(false);
    Grid->setRowCount(0);
    if (!s.rows.isEmpty())
        ProgressBar1->setMaximum(int(qMin<qsizetype>(s.rows.size(), INT_MAX)));
    Grid->setRowCount(int(s.rows.size()));
    for (int i = 0; i < int(s.rows.size()); ++i) {
        const CashSummaryRow& r = s.rows[i];
        const QString cells[] = {formatDate(r.date), r.opening.format00(), r.receipt.format00(), r.payment.format00(),
                                 r.closing.format00()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r.negative())
                item->setBackground(negativeRowColor());
            Grid->setItem(i, c, item);
        }
        ProgressBar1->setValue(i + 1);
    }
    ProgressBar1->setVisible(false);
    t2->setText(s.receipts().format00());
    t3->setText(s.payments().format00());
    t4->setText(s.closing().format00());
    Grid->setUpdatesEnabled(true);
}

void frmCashBookSummary::cmdPrint_Click() {
    runBookHandler([this] {
        WriteCashBookSummaryPrinting(m_summary, dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(CashBookSummaryTemplate)), 115);
    });
}

bool frmCashBookSummary::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtFromDate || watched == txtToDate) && event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == dtpFromDate) {
                dtpToDate->setFocus();
                return true;
            }
            if (watched == dtpToDate) {
                cmdOK->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
