#include "books/frmDayBook.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/DayBook.h"
#include "entries/VoucherDispatch.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QFrame>
#include <climits>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

const BookColumn kDayBookColumns[] = {
    {"ID", 0, Qt::AlignLeft},         {"Date", 1500, Qt::AlignLeft},   {"Type", 1200, Qt::AlignLeft},
    {"VoucherID", 0, Qt::AlignLeft},  {"Account", 4000, Qt::AlignLeft}, {"Remarks", 3500, Qt::AlignLeft},
    {"Debit", 2000, Qt::AlignRight},  {"Credit", 2000, Qt::AlignRight},
};
constexpr int kDayBookColumnCount = int(std::size(kDayBookColumns));
static_assert(kDayBookColumnCount == DayBookColumnCount);

}  // namespace

frmDayBook::frmDayBook(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DAY BOOK"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    Frame1 = new QFrame(this);
    name(Frame1, "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblHeader = bookCaption(QStringLiteral("DAY BOOK"), Frame1);
    name(lblHeader, "lblHeader");
    txtFromDate = new QLineEdit(Frame1);
    name(txtFromDate, "txtFromDate");
    dtpFromDate = new DateBox(Frame1);
    name(dtpFromDate, "dtpFromDate");
    txtToDate = new QLineEdit(Frame1);
    name(txtToDate, "txtToDate");
    dtpToDate = new DateBox(Frame1);
    name(dtpToDate, "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtToDate}) {
        box->setFixedWidth(pxFromTwips(1500));
        box->setReadOnly(true);  // unlocked below, once the window is set up
    }
    cmdOK = new QPushButton(QStringLiteral("&OK"), Frame1);
    name(cmdOK, "cmdOK");
    cmdPrint = new QPushButton(QStringLiteral("&Print"), Frame1);
    name(cmdPrint, "cmdPrint");
    cmdClose = new QPushButton(Frame1);
    name(cmdClose, "cmdClose");
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));

    auto* top = new QGridLayout(Frame1);
    top->addWidget(lblHeader, 0, 0, 2, 1);
    top->setColumnStretch(0, 1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), Frame1), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("To Date"), Frame1), 0, 3);
    top->addWidget(txtFromDate, 1, 1);
    top->addWidget(dtpFromDate, 1, 2);
    top->addWidget(txtToDate, 1, 3);
    top->addWidget(dtpToDate, 1, 4);
    top->addWidget(cmdOK, 1, 5);
    top->addWidget(cmdPrint, 1, 6);
    top->addWidget(cmdClose, 1, 7);

    Lvw1 = new QTreeView(this);
    name(Lvw1, "Lvw1");
    Lvw1Rows = new BookListModel(kDayBookColumns, kDayBookColumnCount, Lvw1);
    setupBookList(Lvw1, Lvw1Rows, kDayBookColumns, kDayBookColumnCount);
    Lvw1->setMinimumSize(pxFromTwips(13000), pxFromTwips(4500));
    ProgressBar1 = new QProgressBar(this);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);

    Frame2 = new QFrame(this);
    name(Frame2, "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    txtSearch = new QLineEdit(Frame2);
    name(txtSearch, "txtSearch");
    txtSearch1 = new QLineEdit(Frame2);
    name(txtSearch1, "txtSearch1");
    txtSearch2 = new QLineEdit(Frame2);
    name(txtSearch2, "txtSearch2");
    txtSearch3 = new QLineEdit(Frame2);
    name(txtSearch3, "txtSearch3");
    txtV1 = new QLineEdit(Frame2);
    name(txtV1, "txtV1");
    txtV2 = new QLineEdit(Frame2);
    name(txtV2, "txtV2");
    for (QLineEdit* t : {txtV1, txtV2}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFixedWidth(pxFromTwips(2000));
    }
    auto* bottom = new QGridLayout(Frame2);
    const char* captions[] = {"Account Name", "TransactionType", "Narration", "Amount"};
    QLineEdit* searches[] = {txtSearch, txtSearch1, txtSearch2, txtSearch3};
    for (int i = 0; i < 4; ++i) {
        bottom->addWidget(new QLabel(QString::fromUtf8(captions[i]), Frame2), 0, i);
        bottom->addWidget(searches[i], 1, i);
    }
    auto* examples = new QVBoxLayout;
    examples->setSpacing(0);
    for (const char* t : {"Search Example", ">1000 , <=500 <>500", "1000-5000    60,70,80,85"})
        examples->addWidget(new QLabel(QString::fromUtf8(t), Frame2));
    bottom->addLayout(examples, 0, 4, 2, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Dr."), Frame2), 0, 5);
    bottom->addWidget(txtV1, 1, 5);
    bottom->addWidget(new QLabel(QStringLiteral("Total Cr."), Frame2), 0, 6);
    bottom->addWidget(txtV2, 1, 6);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addWidget(Lvw1, 1);
    main->addWidget(ProgressBar1);
    main->addWidget(Frame2);

    setTabOrder(txtFromDate, txtToDate);
    setTabOrder(txtToDate, cmdOK);
    setTabOrder(cmdOK, cmdPrint);
    setTabOrder(cmdPrint, txtSearch);
    setTabOrder(txtSearch, txtSearch1);
    setTabOrder(txtSearch1, txtSearch2);
    setTabOrder(txtSearch2, txtSearch3);
    setTabOrder(txtSearch3, Lvw1);

    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    for (QWidget* w : {static_cast<QWidget*>(txtFromDate), static_cast<QWidget*>(txtToDate),
                       static_cast<QWidget*>(dtpFromDate), static_cast<QWidget*>(dtpToDate),
                       static_cast<QWidget*>(Lvw1)})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { GetSimpleSearch(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Lvw1, &QTreeView::doubleClicked, this, [this] { Lvw1_DblClick(); });
    WindowKeys::install(this);

    // Opening: stripes, typed boxes unlocked, the pickers' limits, the last day with a voucher.
    PaintListViewStripes(Lvw1, kWhite, kRestColor);
    txtFromDate->setReadOnly(false);
    txtToDate->setReadOnly(false);
    hv::datepickaa({dtpFromDate, dtpToDate});
    hv::maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}},
                      OnEmpty::Keep, OnEmpty::Today);
    txtFromDate->setFocus();
}

void frmDayBook::GetSimpleSearch() {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    txtV1->setText(QStringLiteral("0"));
    txtV2->setText(QStringLiteral("0"));
    // The totals of the period come at once and the first lines with them; the list reads on as
    // it scrolls (a print reads the rest).
    std::shared_ptr<DayBookReader> reader;
    try {
        reader = std::make_shared<DayBookReader>(dtpFromDate->date(), dtpToDate->date(),
                                                 DayBookFilter{txtSearch->text(), txtSearch1->text(), txtSearch3->text()});
        reader->readMore(BookListModel::kPageRows);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;  // the previous list stays, the bar stays shown
    }
    Lvw1Rows->setSource(reader);
    ProgressBar1->setValue(ProgressBar1->maximum());
    TotAmt();
    ProgressBar1->setVisible(false);
}

void frmDayBook::TotAmt() {
    const auto reader = std::dynamic_pointer_cast<DayBookReader>(Lvw1Rows->source());
    const DayBookTotals t = reader ? reader->totals() : DayBookTotals{};
    txtV1->setText(t.debitText());
    txtV2->setText(t.creditText());
}

void frmDayBook::cmdPrint_Click() {
    runBookHandler([this] {
        // The print takes every line of the list: the lines not read yet are read now.
        Lvw1Rows->readAll();
        const auto reader = std::dynamic_pointer_cast<DayBookReader>(Lvw1Rows->source());
        const QVector<DayBookPrintRow> rows = reader ? dayBookPrintRows(reader->lines()) : QVector<DayBookPrintRow>();
        WriteDayBookPrinting(rows, dtpFromDate->date(), dtpToDate->date(), reader ? reader->totals() : DayBookTotals{});
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(DayBookTemplate)), 115);
    });
}

void frmDayBook::Lvw1_DblClick() {
    runBookHandler([this] {
        const int row = currentBookRow(Lvw1);
        if (row < 0)
            throw std::runtime_error("No entry is selected in the list.");
        LoadVoucherForUpdate(Lvw1Rows->cell(row, 0));
    });
}

void frmDayBook::cycleBook() {
    const QString t = lblHeader->text();
    if (t == QLatin1String("DAY BOOK"))
        lblHeader->setText(QStringLiteral("MY DAY BOOK"));
    else if (t == QLatin1String("MY DAY BOOK"))
        lblHeader->setText(QStringLiteral("FULL DAY BOOK"));
    else
        lblHeader->setText(QStringLiteral("DAY BOOK"));
}

void frmDayBook::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9) {
        cycleBook();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmDayBook::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtFromDate || watched == txtToDate) && event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (ke->key() == Qt::Key_F9) {
            cycleBook();
            return true;
        }
        if (enter && watched == dtpFromDate) {
            dtpToDate->setFocus();
            return true;
        }
        if (enter && watched == dtpToDate) {
            cmdOK->setFocus();
            return true;
        }
        if (enter && watched == Lvw1) {
            Lvw1_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
