#include "casebooks/frmRefNoRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "casebooks/CaseBookList.h"
#include "reports/PeriodListFrame.h"
#include "casebooks/RefNoRegister.h"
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
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmRefNoRegister::frmRefNoRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString());
    buildUi();
    wire();

    // Load steps: top-left corner, the year's limits, the latest voucher date; the list stays
    // empty until OK.
    move(0, 0);
    datepickaa();
    maxdaterecord();
    txtFromDate->setFocus();
}

void frmRefNoRegister::buildUi() {
    PeriodListShape shape;
    shape.frameName = "fraVoucher";
    shape.header = QString::fromLatin1(kRefNoRegisterHeader);
    shape.fromCaption = QStringLiteral("From Date");
    shape.fromCaptionName = "Label1";
    shape.toCaption = QStringLiteral("To Date");
    shape.toCaptionName = "Label2";
    shape.dateBoxTwips = 1500;
    shape.pickerToBox = PeriodListShape::PickerToBox::OnLeaving;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    // The header alone; the dates with the buttons at the right below it.
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.listName = "Lv1";
    shape.columns = refNoRegisterColumns();
    // Both pickers at the latest voucher date of any kind.
    m_frame = new PeriodListFrame(this, shape, {.frame = &fraVoucher, .header = &lblHeader, .fromCaption = &Label1,
                                                  .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                  .toCaption = &Label2, .toBox = &txtToDate, .toPicker = &dtpToDate,
                                                  .list = &Lv1, .model = &Lv1Rows});

    Label1->setBuddy(txtFromDate);
    Label2->setBuddy(txtToDate);
    Picture1 = named(new QLabel(QStringLiteral("Select Account Name"), fraVoucher), "Picture1");
    Picture1->hide();

    // ---- its own: the search and the total under the register ----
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
    m_frame->root->addWidget(fraDr);

    m_frame->setTabOrder();
    setTabOrder(Lv1, txtSearch5);

    // Every column of the list fits, with the frame of the window around it.
    int listWidth = 0;
    for (const TypedColumn& c : refNoRegisterColumns())
        listWidth += pxFromTwips(c.twips);
    resize(std::max(listWidth + 40, sizeHint().width()), pxFromTwips(8000));
}

void frmRefNoRegister::wire() {
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lv1_DblClick(); });
    // The cursor keys select the line they move to only from a shown column: the current cell
    // never stays in the hidden "ID" column.
    connect(Lv1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.column() == RnId)
            Lv1->selectionModel()->setCurrentIndex(current.siblingAtColumn(RnDate),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    // Esc closes the register at once.
    WindowKeys::install(this);
}

void frmRefNoRegister::datepickaa() { m_frame->datepickaa(); }

void frmRefNoRegister::maxdaterecord() { m_frame->maxdaterecord(); }

void frmRefNoRegister::cmdOK_Click() { fill(dtpFromDate->date(), dtpToDate->date(), txtSearch5->text()); }

void frmRefNoRegister::fill(const QDate& from, const QDate& to, const QString& accountPrefix) {
    runShowingErrors([&] {
        // The list is emptied only once the query has run.
        QVector<RefNoRegisterLine> lines = loadRefNoRegister(from, to, accountPrefix);
        QVector<TypedRow> listed;
        listed.reserve(lines.size());
        for (const RefNoRegisterLine& line : lines)
            listed << line.typedRow();
        Lv1Rows->setRows(std::move(listed));
        m_listed = std::move(lines);
        if (Lv1Rows->rowCount() > 0)
            Lv1->setCurrentIndex(Lv1Rows->index(0, RnDate));
        TotAmt();
        m_frame->listFilled({QString::fromLatin1(kRefNoRegisterKind)}, RnId,
                            [this, from, to, accountPrefix] { fill(from, to, accountPrefix); });
    });
}

void frmRefNoRegister::TotAmt() {
    QVector<Amount> amounts;
    const int n = Lv1Rows->rowCount();
    amounts.reserve(n);
    for (int i = 0; i < n; ++i)
        amounts << Lv1Rows->cellAmount(i, RnAmount);
    txtTotalAmount->setText(refNoRegisterTotal(amounts));
}

void frmRefNoRegister::cmdPrint_Click() {
    runShowingErrors([this] {
        // The lines as shown, without querying again.
        writeRefNoRegisterPrinting(m_listed.mid(0, Lv1Rows->rowCount()));
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kRefNoRegisterTemplate)), 115);
    });
}

void frmRefNoRegister::Lv1_DblClick() {
    if (Lv1Rows->rowCount() == 0)
        return;
    const QModelIndex current = Lv1->currentIndex();
    if (!current.isValid() || !Lv1->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    const QString key = Lv1Rows->cellText(current.row(), RnId);
    // The register keeps its lines; a save of the receipt lists them again.
    LoadVoucherForUpdate(key);
}

frmRefNoRegister* ShowRefNoRegister() { return showFittedWindow<frmRefNoRegister>(QStringLiteral("frmRefNoRegister")); }

}  // namespace hv
