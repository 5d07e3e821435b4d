/*
 * Lists the register lines between two dates, totals their amounts, prints them and opens the
 * voucher behind a line. The date pickers, not the typed boxes, supply the limits of the query
 * that OK runs. Once loaded, the lines are held only by the list widget: the total, the printing
 * and the opening of a voucher read the cells back from it. The ID column has no width but must
 * stay filled, because it is the link from a line to its voucher.
 */
#include "lending/frmRefNoRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "lending/CaseBookList.h"
#include "lending/RefNoRegister.h"
#include "platform/Format.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// The register's columns, in the order of RefNoRegisterColumn.
const QVector<ListColumn> kRnColumns = {
    {"ID", 0, Qt::AlignLeft},           {"Date", 1600, Qt::AlignLeft},   {"Rect No.", 1600, Qt::AlignHCenter},
    {"EMI No.", 1600, Qt::AlignHCenter}, {"Party Name", 7000, Qt::AlignLeft}, {"Amount", 2500, Qt::AlignRight},
};

}  // namespace

// The order matters: wire connects controls that buildUi has created, and the date steps fill
// pickers that must exist by then.
frmRefNoRegister::frmRefNoRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString());
    buildUi();
    wire();

    // Load steps: top-left corner, stripes, the year's limits, the latest voucher date; the list
    // stays empty until OK.
    move(0, 0);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
    txtFromDate->setFocus();
}

// Each control is created with the window or one of its frames as parent, so Qt deletes them
// together with the window and the class needs no clean-up of its own.
void frmRefNoRegister::buildUi() {
    // ---- the dates, buttons and header ----
    fraVoucher = named(new QFrame(this), "fraVoucher");
    fraVoucher->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QString::fromLatin1(kRefNoRegisterHeader), fraVoucher), "lblHeader");
    setHeaderFont(lblHeader);
    Label1 = named(new QLabel(QStringLiteral("From Date"), fraVoucher), "Label1");
    txtFromDate = named(new QLineEdit(fraVoucher), "txtFromDate");
    dtpFromDate = named(new DateBox(fraVoucher), "dtpFromDate");
    Label2 = named(new QLabel(QStringLiteral("To Date"), fraVoucher), "Label2");
    txtToDate = named(new QLineEdit(fraVoucher), "txtToDate");
    dtpToDate = named(new DateBox(fraVoucher), "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setMaximumWidth(pxFromTwips(1500));
    Label1->setBuddy(txtFromDate);
    Label2->setBuddy(txtToDate);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), fraVoucher), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), fraVoucher), "cmdPrint");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), fraVoucher), "cmdClose");
    Picture1 = named(new QLabel(QStringLiteral("Select Account Name"), fraVoucher), "Picture1");
    Picture1->hide();

    auto* bar = new QVBoxLayout(fraVoucher);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(lblHeader);
    auto* top = new QHBoxLayout;
    bar->addLayout(top);
    top->addWidget(Label1);
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addSpacing(12);
    top->addWidget(Label2);
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        top->addWidget(b);
    }

    // ---- the register ----
    Lv1 = named(new QTreeWidget(this), "Lv1");
    setUpListColumns(Lv1, kRnColumns);

    // ---- the search and the total ----
    fraDr = named(new QGroupBox(QStringLiteral("Total Amount"), this), "fraDr");
    Label3 = named(new QLabel(QStringLiteral("Account Name"), fraDr), "Label3");
    txtSearch5 = named(new QLineEdit(fraDr), "txtSearch5");
    txtSearch5->setMinimumWidth(pxFromTwips(3500));
    Label4 = named(new QLabel(QStringLiteral("Total Amount"), fraDr), "Label4");
    txtTotalAmount = named(new QLineEdit(fraDr), "txtTotalAmount");
    setUpTotalBox(txtTotalAmount, 0, 2500);
    Label3->setBuddy(txtSearch5);
    Label4->setBuddy(txtTotalAmount);
    auto* dr = new QHBoxLayout(fraDr);
    dr->addWidget(Label3);
    dr->addWidget(txtSearch5);
    dr->addStretch();
    dr->addWidget(Label4);
    dr->addWidget(txtTotalAmount);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(fraVoucher);
    // The stretch factor gives the list all the spare height; the frames above and below keep
    // their own.
    root->addWidget(Lv1, 1);
    root->addWidget(fraDr);

    const QList<QWidget*> order = {txtFromDate, txtToDate, cmdOK, cmdPrint, cmdClose, Lv1, txtSearch5};
    // Each call places one control directly after another, so the chain has to be built from front
    // to back: seven controls take six calls.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Every column of the list fits, with the frame of the window around it.
    int listWidth = 0;
    // The widths add up to 14300 twips (0 + 1600 + 1600 + 1600 + 7000 + 2500), converted column by
    // column. The 40 pixels added below leave room for the margins and the frame, and the layout's
    // own hint wins if it is wider.
    for (const ListColumn& c : kRnColumns)
        listWidth += pxFromTwips(c.twips);
    resize(std::max(listWidth + 40, sizeHint().width()), pxFromTwips(8000));
}

void frmRefNoRegister::wire() {
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    // The element type is written out because a line edit and a tree have different pointer types,
    // from which a plain braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFromDate, txtToDate, Lv1})
        w->installEventFilter(this);
    // Leaving a picker writes its date into its box.
    connect(dtpFromDate, &QDateEdit::editingFinished, this,
            [this] { txtFromDate->setText(formatDate(dtpFromDate->date())); });
    connect(dtpToDate, &QDateEdit::editingFinished, this, [this] { txtToDate->setText(formatDate(dtpToDate->date())); });

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, [this] { Lv1_DblClick(); });
    // The cursor keys select the line they move to only from a shown column: the current cell
    // never stays in the hidden "ID" column.
    connect(Lv1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Setting the current index raises currentChanged again from inside this handler. The
        // second time the column is RnDate, so the condition fails and the recursion ends after
        // one extra pass.
        if (current.isValid() && current.column() == RnId)
            Lv1->selectionModel()->setCurrentIndex(current.siblingAtColumn(RnDate),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    // Esc closes the register at once.
    WindowKeys::install(this);
}

// The hv:: prefix is needed: inside the class the plain name finds this member, which takes no
// arguments, and hides the free function.
void frmRefNoRegister::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}); }

void frmRefNoRegister::maxdaterecord() {
    hv::maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}},
                      OnEmpty::Today, OnEmpty::Keep);
}

// Replaces the list with the lines for the chosen dates and search text. A query that throws
// leaves through runShowingErrors before Lv1 is cleared, so the earlier lines and their total stay
// together.
void frmRefNoRegister::cmdOK_Click() {
    runShowingErrors([this] {
        // The list is emptied only once the query has run.
        const QVector<RefNoRegisterLine> lines =
            loadRefNoRegister(dtpFromDate->date(), dtpToDate->date(), txtSearch5->text());
        Lv1->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(lines.size());
        for (const RefNoRegisterLine& line : lines) {
            // The cells become the item's columns in array order, so that order must be the one of
            // RefNoRegisterColumn. The loop below also indexes kRnColumns up to RnColumnCount: a
            // new column needs an entry there too, or the read runs past the end.
            auto* it = new QTreeWidgetItem(QStringList(line.cells.begin(), line.cells.end()));
            for (int i = 0; i < RnColumnCount; ++i)
                it->setTextAlignment(i, kRnColumns[i].align | Qt::AlignVCenter);
            items << it;
        }
        // The items are added in one batch, which spares the view an insertion for every line.
        // From here on the tree owns them.
        Lv1->addTopLevelItems(items);
        // An empty result has no first item to take. The current cell goes to the date because the
        // ID column is not shown.
        if (!items.isEmpty())
            Lv1->setCurrentItem(items.first(), RnDate);
        // This also runs for an empty result, so the total of an earlier list does not remain in
        // the box.
        TotAmt();
    });
}

// Collects the amounts as the text shown in the list and leaves both the adding and the formatting
// to refNoRegisterTotal. The box therefore agrees with the visible lines and not with dates typed
// since the last OK.
void frmRefNoRegister::TotAmt() {
    QStringList amounts;
    const qsizetype n = Lv1->topLevelItemCount();
    amounts.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        amounts << Lv1->topLevelItem(int(i))->text(RnAmount);
    txtTotalAmount->setText(refNoRegisterTotal(amounts));
}

// Rebuilds the register lines from the list's text, cell by cell, the reverse of what cmdOK_Click
// does. Dates or a search text changed since the last OK have no effect on the print.
void frmRefNoRegister::cmdPrint_Click() {
    runShowingErrors([this] {
        // The lines as shown, without querying again.
        QVector<RefNoRegisterLine> lines;
        const qsizetype n = Lv1->topLevelItemCount();
        lines.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const QTreeWidgetItem* it = Lv1->topLevelItem(int(i));
            RefNoRegisterLine line;
            for (int c = 0; c < RnColumnCount; ++c)
                line.cells[size_t(c)] = it->text(c);
            lines << line;
        }
        // The lines must be written first: the preview is given only the path of the template and
        // receives no lines itself.
        writeRefNoRegisterPrinting(lines);
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kRefNoRegisterTemplate)), 115);
    });
}

// Serves both the double click and the Enter key, which is why it looks at the current item
// instead of a clicked one.
void frmRefNoRegister::Lv1_DblClick() {
    if (Lv1->topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem* it = Lv1->currentItem();
    // An item can be current without being selected, so both are required before a voucher is
    // opened.
    if (!it || !it->isSelected())
        return;
    // The register keeps its lines; it is not refreshed after the receipt is changed.
    LoadVoucherForUpdate(it->text(RnId));
}

// Handles two cases ahead of the controls: a date box that gains the focus gets its text selected,
// so typing replaces it, and Enter in the list opens the line. Everything else goes on to QWidget.
bool frmRefNoRegister::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txtFromDate || watched == txtToDate)
            SelectAllText(static_cast<QWidget*>(watched));
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
        // Returning true keeps the key from the tree, which would otherwise handle it as well.
        if (watched == Lv1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Lv1_DblClick();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmRefNoRegister* ShowRefNoRegister() {
    auto* w = showWindow<frmRefNoRegister>(QStringLiteral("frmRefNoRegister"));
    // Without a window host there is no work area to fit, and the window keeps the size set in
    // buildUi.
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
