#include "lending/frmCaseRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBook.h"
#include "lending/CaseBookList.h"
#include "lending/frmCase.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>

namespace hv {

namespace {

// The list's columns: header, width in twips, alignment.
const QVector<CaseBookListColumn> kCrColumns = {
    {"", 300, Qt::AlignLeft},           {"Date", 1200, Qt::AlignLeft},       {"Case No.", 900, Qt::AlignHCenter},
    {"Name", 2500, Qt::AlignLeft},      {"Mobile", 1700, Qt::AlignLeft},     {"Loan", 1500, Qt::AlignLeft},
    {"Finance Amt", 1500, Qt::AlignRight}, {"Interest", 1200, Qt::AlignRight}, {"EMI's", 800, Qt::AlignHCenter},
    {"Emi Amt", 1500, Qt::AlignRight},  {"Start On", 0, Qt::AlignLeft},      {"Gurrantor", 1800, Qt::AlignLeft},
    {"G.Mobile", 1500, Qt::AlignLeft},
};

}  // namespace

frmCaseRegister::frmCaseRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("NEW CASE BOOK"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    cboSearch1->setCurrentIndex(1);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
    Lv1Load();
    cmdNew->setFocus();
}

void frmCaseRegister::buildUi() {
    // ---- top bar ----
    Frame5 = named(new QFrame(this), "Frame5");
    Frame5->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("NEW CASE BOOK"), Frame5), "lblHeader");
    setHeaderFont(lblHeader);
    std::tie(Label16, txtFromDate, dtpFromDate, Label17, txtToDate, dtpToDate) =
        makePeriodBoxes(Frame5, QStringLiteral("From Date"), "Label16", QStringLiteral("To Date"), "Label17");
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setMaximumWidth(pxFromTwips(1500));
    chkSelect = named(new QCheckBox(QStringLiteral("Select"), Frame5), "chkSelect");
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame5), "cmdOK");
    cmdNew = named(new QPushButton(QStringLiteral("&New"), Frame5), "cmdNew");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame5), "cmdPrint");
    cmdSendtoExcel = named(new QPushButton(QStringLiteral("E&xport"), Frame5), "cmdSendtoExcel");
    cmdSearch = named(new QPushButton(QStringLiteral("&Search"), Frame5), "cmdSearch");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame5), "cmdClose");
    Picture1 = named(new QWidget(Frame5), "Picture1");
    Picture1->hide();

    auto* bar = new QVBoxLayout(Frame5);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(lblHeader);
    auto* top = new QHBoxLayout;
    bar->addLayout(top);
    top->addWidget(Label16);
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(Label17);
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addWidget(chkSelect);
    top->addStretch();
    for (QPushButton* b : {cmdOK, cmdNew, cmdPrint, cmdSendtoExcel, cmdSearch, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        top->addWidget(b);
    }

    // ---- the list ----
    Lv1 = named(new QTreeWidget(this), "Lv1");
    setUpCaseBookList(Lv1, kCrColumns);

    // ---- totals bar ----
    Frame3 = named(new QFrame(this), "Frame3");
    Frame3->setFrameShape(QFrame::StyledPanel);
    txtV7 = named(new QLineEdit(Frame3), "txtV7");
    txtV8 = named(new QLineEdit(Frame3), "txtV8");
    txtV9 = named(new QLineEdit(Frame3), "txtV9");
    txtV10 = named(new QLineEdit(Frame3), "txtV10");
    ProgressBar1 = named(new QProgressBar(Frame3), "ProgressBar1");
    ProgressBar1->hide();
    auto* totals = new QGridLayout(Frame3);
    const int col = layTotalBoxes(totals, Frame3,
        {{"No. of Cases", txtV7}, {"Finance Amt", txtV8}, {"Interest Amt", txtV9}, {"Fin + Int. Amt", txtV10}},
        2000);
    totals->addWidget(ProgressBar1, 1, col);
    totals->setColumnStretch(col, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame5);
    root->addWidget(Lv1, 1);
    root->addWidget(Frame3);

    // ---- search frame (over the list) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    lblClose1 = named(new QLabel(caseBookSearchCaption(), fraSearch), "lblClose1");
    lblClose1->setAutoFillBackground(true);
    QPalette cp = lblClose1->palette();
    cp.setColor(QPalette::Window, QColor(39, 135, 182));
    cp.setColor(QPalette::WindowText, Qt::white);
    lblClose1->setPalette(cp);
    QFont cf = lblClose1->font();
    cf.setBold(true);
    lblClose1->setFont(cf);
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) {
        c->addItems(caseBookSearchChoices());
        c->setMinimumWidth(pxFromTwips(1800));
    }
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    Label5 = named(new QLabel(QStringLiteral("Case Amount Range"), fraSearch), "Label5");
    txtSearch3 = named(new QLineEdit(fraSearch), "txtSearch3");
    for (QLineEdit* e : {txtSearch, txtSearch1, txtSearch3})
        e->setMinimumWidth(pxFromTwips(3000));
    cmdSearch1 = named(new QPushButton(QStringLiteral("&Search"), fraSearch), "cmdSearch1");
    auto* sg = new QGridLayout(fraSearch);
    sg->addWidget(lblClose1, 0, 0, 1, 2);
    sg->addWidget(cboSearch, 1, 0);
    sg->addWidget(txtSearch, 1, 1);
    sg->addWidget(cboSearch1, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(Label5, 3, 0);
    sg->addWidget(txtSearch3, 3, 1);
    sg->addWidget(cmdSearch1, 4, 1, Qt::AlignRight);
    fraSearch->hide();

    // Tab order: New, OK, Print, Export, Search, Close, the From box, the To box; then the list
    // and the search frame.
    const QList<QWidget*> order = {cmdNew,  cmdOK, cmdPrint, cmdSendtoExcel, cmdSearch, cmdClose, txtFromDate,
                                   txtToDate, chkSelect, Lv1, cboSearch, txtSearch, cboSearch1, txtSearch1,
                                   txtSearch3, cmdSearch1};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCaseRegister::wire() {
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    for (QWidget* w : std::initializer_list<QWidget*>{txtFromDate, txtToDate, Lv1, lblClose1, fraSearch})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch1, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        fraSearch->show();
        txtSearch->setFocus();
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSendtoExcel, &QPushButton::clicked, this, [this] { cmdSendtoExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(chkSelect, &QCheckBox::clicked, this, [this] { chkSelect_Click(); });
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, [this] { Lv1_DblClick(); });
    // Esc closes the book at once, the search frame included.
    WindowKeys::install(this);
}

void frmCaseRegister::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}); }

void frmCaseRegister::maxdaterecord() {
    // The book always opens on today (a date outside the pickers' limits is refused and the
    // picker keeps its own).
    for (DateBox* picker : {dtpFromDate, dtpToDate})
        picker->setDate(QDate::currentDate());
    txtFromDate->setText(formatDate(dtpFromDate->date()));
    txtToDate->setText(formatDate(dtpToDate->date()));
}

void frmCaseRegister::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const std::optional<AmountRange> range = parseAmountRange(txtSearch3->text());
    if (!range) {
        Msg::box(QString::fromLatin1(kCaseBookRangeMessage), MsgButtons::Ok, MsgIcon::Information,
                 QString::fromLatin1(kCaseBookRangeTitle));
        txtSearch3->setFocus();
        return;
    }
    QVector<CaseBookRow> rows;
    try {
        rows = loadCaseBook(dtpFromDate->date(), dtpToDate->date(),
                            CaseBookFilter{{cboSearch->currentText(), txtSearch->text()},
                                           {cboSearch1->currentText(), txtSearch1->text()},
                                           *range});
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const CaseBookRow& r : rows)
        cells << QStringList(r.cells.begin(), r.cells.end());
    fillCaseBookList(Lv1, kCrColumns, cells, ProgressBar1);
    TotAmt();
}

void frmCaseRegister::TotAmt() {
    QVector<QPair<QString, QString>> cells;
    const int n = Lv1->topLevelItemCount();
    cells.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = Lv1->topLevelItem(i);
        cells.push_back({it->text(CbFinance), it->text(CbInterest)});
    }
    const CaseBookTotals t = caseBookTotals(cells);
    txtV7->setText(t.cases);
    txtV8->setText(t.finance);
    txtV9->setText(t.interest);
    txtV10->setText(t.financePlusInterest);
}

void frmCaseRegister::chkSelect_Click() { tickCaseBookList(Lv1, chkSelect->isChecked()); }

void frmCaseRegister::cmdNew_Click() {
    try {
        ShowNewCase();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    close();
}

void frmCaseRegister::Lv1_DblClick() {
    if (Lv1->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* it = Lv1->currentItem() ? Lv1->currentItem() : Lv1->topLevelItem(0);
    // The book stays open behind the case and is not reloaded.
    frmCase::OpenNewCaseForUpdate(it->text(CbVoucherID));
}

void frmCaseRegister::cmdPrint_Click() {
    try {
        QVector<CaseBookRow> rows;
        rows.reserve(Lv1->topLevelItemCount());
        for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = Lv1->topLevelItem(i);
            CaseBookRow r;
            for (int c = 0; c < CbColumnCount; ++c)
                r.cells[size_t(c)] = it->text(c);
            rows << r;
        }
        writeCaseBookPrinting(rows, dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseBookTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

QString frmCaseRegister::cmdSendtoExcel_Click() {
    try {
        return ExportListViewToExcel(Lv1, QStringLiteral("Case Book"));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return QString();
}

bool frmCaseRegister::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txtFromDate || watched == txtToDate)
            SelectAllText(static_cast<QWidget*>(watched));
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Lv1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Lv1_DblClick();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == lblClose1) {
            fraSearch->hide();
            return true;
        }
        break;
    case QEvent::Show:
        if (watched == fraSearch) {
            // The frame opens over the list, below the buttons, whole.
            placeSearchPanel(this, fraSearch, Frame5);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmCaseRegister* ShowCaseRegister() {
    auto* w = showWindow<frmCaseRegister>(QStringLiteral("frmCaseRegister"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
