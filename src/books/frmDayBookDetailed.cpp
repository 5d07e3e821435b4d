#include "books/frmDayBookDetailed.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/DayBookDetailed.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QCheckBox>
#include <QFrame>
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
#include <climits>

namespace hv {

namespace {

const BookColumn kDetailedColumns[kDetailedColumnCount] = {
    {"VoucherID", 0, Qt::AlignLeft},     {"Particulars", 2500, Qt::AlignLeft}, {"Type", 1500, Qt::AlignLeft},
    {"Cash", 1500, Qt::AlignRight},      {"Amount", 1400, Qt::AlignRight},     {"", 500, Qt::AlignLeft},
    {"Particulars", 2500, Qt::AlignLeft}, {"Type", 1500, Qt::AlignLeft},       {"Cash", 1500, Qt::AlignRight},
    {"Amount", 1400, Qt::AlignRight},    {"LeftItemName", 0, Qt::AlignLeft},   {"LeftQty", 0, Qt::AlignLeft},
    {"RightItemName", 0, Qt::AlignLeft}, {"RightQty", 0, Qt::AlignLeft},       {"LeftNarration", 0, Qt::AlignLeft},
    {"RightNarration", 0, Qt::AlignLeft}, {"VoucherId", 0, Qt::AlignLeft},
};

}  // namespace

frmDayBookDetailed::frmDayBookDetailed(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DAY BOOK DETAILED"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    fraDetails = new QFrame(this);
    name(fraDetails, "fraDetails");
    fraDetails->setFrameShape(QFrame::StyledPanel);
    lblHeader1 = bookCaption(QStringLiteral("DAY BOOK CUM CASH BOOK"), fraDetails);
    name(lblHeader1, "lblHeader1");
    auto* Label13 = new QLabel(QStringLiteral("Select Date Range"), fraDetails);
    name(Label13, "Label13");
    auto* Label14 = new QLabel(QStringLiteral("From Date"), fraDetails);
    name(Label14, "Label14");
    auto* Label15 = new QLabel(QStringLiteral("To Date"), fraDetails);
    name(Label15, "Label15");
    txtFromDate = new QLineEdit(fraDetails);
    name(txtFromDate, "txtFromDate");
    dtpFromDate = new DateBox(fraDetails);
    name(dtpFromDate, "dtpFromDate");
    txtToDate = new QLineEdit(fraDetails);
    name(txtToDate, "txtToDate");
    dtpToDate = new DateBox(fraDetails);
    name(dtpToDate, "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setFixedWidth(pxFromTwips(1500));
    auto check = [&](const char* objectName, const char* caption, bool ticked) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), fraDetails);
        name(c, objectName);
        c->setChecked(ticked);
        return c;
    };
    chkPrintItemDetails = check("chkPrintItemDetails", "Print Item Details", true);
    chkPrintBillNo = check("chkPrintBillNo", "Show Bill No. && Narration Each Entry", false);
    chkCompanyName = check("chkCompanyName", "Print Company Name on every Page", true);
    chkPrintDailySalePurchase = check("chkPrintDailySalePurchase", "Print Daily Sale and Purchase Summary", true);
    chkShowCashEntries = check("chkShowCashEntries", "Show Cash Entries", true);
    chkShowCreditEntries = check("chkShowCreditEntries", "Show Credit Entries", true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), fraDetails);
    name(cmdOK, "cmdOK");
    cmdClose = new QPushButton(fraDetails);
    name(cmdClose, "cmdClose");
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));

    auto* fg = new QGridLayout(fraDetails);
    fg->addWidget(lblHeader1, 0, 0, 1, 4);
    fg->addWidget(Label13, 1, 0, 1, 4);
    fg->addWidget(Label14, 2, 0);
    fg->addWidget(Label15, 2, 2);
    fg->addWidget(txtFromDate, 3, 0);
    fg->addWidget(dtpFromDate, 3, 1);
    fg->addWidget(txtToDate, 3, 2);
    fg->addWidget(dtpToDate, 3, 3);
    int row = 4;
    for (QCheckBox* c : {chkPrintItemDetails, chkPrintBillNo, chkCompanyName, chkPrintDailySalePurchase,
                         chkShowCashEntries, chkShowCreditEntries})
        fg->addWidget(c, row++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    fg->addLayout(buttons, row, 0, 1, 4);

    ProgressBar1 = new QProgressBar(this);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);
    Lv1 = new QTreeView(this);
    name(Lv1, "Lv1");
    Lv1Rows = new BookListModel(kDetailedColumns, kDetailedColumnCount, Lv1);
    setupBookList(Lv1, Lv1Rows, kDetailedColumns, kDetailedColumnCount);
    Lv1->setMinimumSize(pxFromTwips(14700), pxFromTwips(4500));  // every shown column fits

    Frame5 = new QFrame(this);
    name(Frame5, "Frame5");
    Frame5->setFrameShape(QFrame::StyledPanel);
    lblHeader = bookCaption(QStringLiteral("DAY BOOK CUM CASH BOOK"), Frame5);
    name(lblHeader, "lblHeader");
    lblDate = new QLabel(Frame5);
    name(lblDate, "lblDate");
    cmdPrint = new QPushButton(QStringLiteral("&Print"), Frame5);
    name(cmdPrint, "cmdPrint");
    cmdClose1 = new QPushButton(Frame5);
    name(cmdClose1, "cmdClose1");
    cmdClose1->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cmdClose1->setToolTip(QStringLiteral("Options"));
    auto* bar = new QHBoxLayout(Frame5);
    bar->addWidget(lblHeader);
    bar->addSpacing(20);
    bar->addWidget(lblDate, 1);
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdClose1);

    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(fraDetails);
    centre->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(centre);
    main->addWidget(ProgressBar1);
    main->addWidget(Lv1, 1);
    main->addWidget(Frame5);
    main->addStretch();  // takes the room of the list while the options are shown

    setTabOrder(txtFromDate, txtToDate);
    setTabOrder(txtToDate, chkPrintItemDetails);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, chkPrintItemDetails);
    for (QWidget* w : {static_cast<QWidget*>(txtFromDate), static_cast<QWidget*>(txtToDate),
                       static_cast<QWidget*>(chkPrintItemDetails), static_cast<QWidget*>(chkPrintBillNo),
                       static_cast<QWidget*>(chkCompanyName), static_cast<QWidget*>(chkPrintDailySalePurchase),
                       static_cast<QWidget*>(chkShowCashEntries), static_cast<QWidget*>(chkShowCreditEntries)})
        w->installEventFilter(this);
    // Closing a picker's calendar writes its date into its box.
    connect(dtpFromDate, &QDateEdit::editingFinished, this,
            [this] { txtFromDate->setText(formatDate(dtpFromDate->date())); });
    connect(dtpToDate, &QDateEdit::editingFinished, this,
            [this] { txtToDate->setText(formatDate(dtpToDate->date())); });

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdClose1, &QPushButton::clicked, this, [this] { showOptions(); });
    // Esc: with the options face shown it closes the window, otherwise it brings the options back.
    WindowKeys::install(this, [this] {
        if (optionsShown())
            close();
        else
            showOptions();
    });

    // The rules of the blocks are clipped at their column's edge rather than elided.
    Lv1->setTextElideMode(Qt::ElideNone);
    // The window opens as large as the list face needs, so that the list fits after OK.
    resize(sizeHint());
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    hv::datepickaa({dtpFromDate, dtpToDate});
    hv::maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}},
                      OnEmpty::Today, OnEmpty::Keep);
    showOptions();
}

bool frmDayBookDetailed::optionsShown() const { return !fraDetails->isHidden(); }

void frmDayBookDetailed::showOptions() {
    Lv1->setVisible(false);
    Frame5->setVisible(false);
    fraDetails->setVisible(true);
    txtFromDate->setFocus();
}

void frmDayBookDetailed::cmdOK_Click() {
    fraDetails->setVisible(false);
    Lv1->setVisible(true);
    Frame5->setVisible(true);
    lblDate->setText(detailedPeriodLabel(dtpFromDate->date(), dtpToDate->date()));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    DetailedBook book;
    try {
        book = LoadDayBookDetailed(dtpFromDate->date(), dtpToDate->date(), chkPrintBillNo->isChecked());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    if (!book.days.isEmpty())
        ProgressBar1->setMaximum(int(qMin<qsizetype>(book.days.size(), INT_MAX)));
    const QColor grey(64, 64, 64);  // narrations
    QVector<QStringList> rows;
    QHash<QPair<int, int>, QColor> colours;
    rows.reserve(book.rows.size());
    for (const DetailedRow& r : book.rows) {
        const int row = int(rows.size());
        rows.push_back(QStringList(r.cells.begin(), r.cells.end()));
        if (r.greyLeft)
            colours.insert({row, 1}, grey);
        if (r.greyRight)
            colours.insert({row, 6}, grey);
    }
    Lv1Rows->setRows(std::move(rows), std::move(colours));
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->setVisible(false);
    Lv1->setFocus();
}

void frmDayBookDetailed::cmdPrint_Click() {
    runBookHandler([this] {
        WriteDayBookDetailedPrinting(Lv1Rows->rows(), dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(DayBookDetailedTemplate)), 115);
    });
}

bool frmDayBookDetailed::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtFromDate || watched == txtToDate) && event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = nullptr;
            if (watched == chkPrintItemDetails)
                next = chkPrintBillNo;
            else if (watched == chkPrintBillNo)
                next = chkCompanyName;
            else if (watched == chkCompanyName)
                next = chkPrintDailySalePurchase;
            else if (watched == chkPrintDailySalePurchase)
                next = chkShowCashEntries;
            else if (watched == chkShowCashEntries)
                next = chkShowCreditEntries;
            else if (watched == chkShowCreditEntries)
                next = cmdOK;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
