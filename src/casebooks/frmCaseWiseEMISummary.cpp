#include "casebooks/frmCaseWiseEMISummary.h"

#include "cases/CaseReLoan.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "casebooks/CaseBooksReach.h"
#include "casebooks/CaseSummary.h"
#include "platform/Format.h"
#include "reports/ReportFiles.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace hv {

frmCaseWiseEMISummary::frmCaseWiseEMISummary(QWidget* parent)
    : CaseReportWindow(QStringLiteral("CASE SUMMARY"), parent) {
    buildUi();
    wire();
    openReport();
}

void frmCaseWiseEMISummary::buildUi() {
    PeriodListShape shape;
    shape.frameName = "Frame1";
    shape.header = QStringLiteral("CASE SUMMARY");
    shape.fromCaptionName = nullptr;
    shape.toCaptionName = nullptr;
    shape.pickerToBox = PeriodListShape::PickerToBox::OnCalendarPick;
    shape.dateBoxTwips = 1500;
    shape.search = caseSummarySearchChoices();
    shape.searchBoxTwips = 2400;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"&Excel", "cmdExport", false, &cmdExport}, {"C&lose", "cmdClose", true, &cmdClose}};
    // The title with the buttons beside it; the period, the date option and the search below.
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.columns = caseSummaryColumns();
    shape.totalsName = "Frame2";
    shape.totals = {{"Total Case", "txtV4", &txtV4, CellKind::Integer},
                    {"Total EMI", "txtV1", &txtV1, CellKind::Integer},
                    {"Receive EMI", "txtV2", &txtV2, CellKind::Integer},
                    {"Balance EMI", "txtV3", &txtV3, CellKind::Integer}};
    shape.totalMaxTwips = 2000;
    shape.dates = caseDates();
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame1, .header = &lblHeader, .fromBox = &txtFromDate,
                                                  .fromPicker = &dtpFromDate, .toBox = &txtToDate,
                                                  .toPicker = &dtpToDate, .searchList = &cboSearch,
                                                  .searchBox = &txtSearch, .list = &lv1, .model = &lv1Rows,
                                                  .totalsFrame = &Frame2});

    cboSearch->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Its own: which date of the case the period applies to.
    optCaseDate = named(new QRadioButton(QStringLiteral("Case Date"), Frame1), "optCaseDate");
    optCaseEndDate = named(new QRadioButton(QStringLiteral("Case End Date"), Frame1), "optCaseEndDate");
    optCaseDate->setChecked(true);
    m_frame->insertIntoPeriodRow(optCaseDate, 12);
    m_frame->insertIntoPeriodRow(optCaseEndDate, 0);
    picGrdClr = named(new QWidget(Frame1), "picGrdClr");
    picGrdClr->hide();
    m_frame->setTabOrder({optCaseDate, optCaseEndDate});

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCaseWiseEMISummary::wire() {
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv1Load(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdPrint_Click(); }); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { runShowingErrors([this] { lv1_DblClick(); }); });
    // Esc closes the window at once.
    WindowKeys::install(this, [this] { close(); });
}

void frmCaseWiseEMISummary::Lv1Load() {
    const CaseSummaryFilter filter{dtpFromDate->date(), dtpToDate->date(),
                                   optCaseEndDate->isChecked() ? CaseSummaryDate::CaseEndDate
                                                               : CaseSummaryDate::CaseDate,
                                   cboSearch->currentText(), txtSearch->text()};
    fill(filter);
    m_frame->selectFirstRow();
}

void frmCaseWiseEMISummary::fill(const CaseSummaryFilter& filter) {
    // Read first: a failing query leaves the list and the totals as they were.
    QVector<CaseSummaryRow> rows = loadCaseSummary(filter);
    QVector<TypedRow> listed;
    listed.reserve(rows.size());
    for (const CaseSummaryRow& r : rows)
        listed << r.typedRow();
    lv1Rows->setRows(std::move(listed));
    const CaseSummaryTotals t = caseSummaryTotals(rows);
    txtV4->setText(t.cases);
    txtV1->setText(t.totalEmi);
    txtV2->setText(t.paidEmi);
    txtV3->setText(t.pendingEmi);
    m_listed = std::move(rows);
    // A case or a quick entry saved elsewhere lists the summary again as it was asked.
    m_frame->listFilled(caseBooksReach(), CsmVoucherID, [this, filter] { fill(filter); });
}

void frmCaseWiseEMISummary::lv1_DblClick() {
    if (lv1Rows->rowCount() == 0)
        return;
    const int row = std::max(0, currentTypedRow(lv1));
    const QString key = lv1Rows->cellText(row, CsmVoucherID);
    // A case carried from the year before (a key below zero) is not opened in this year.
    if (const qint64 k = key.toLongLong(); k < 0) {
        reopenCaseFromReport(k, false);
        return;
    }
    // The summary stays open behind the case and is not reloaded.
    LoadVoucherForUpdate(key);
}

void frmCaseWiseEMISummary::cmdPrint_Click() {
    // The rows as listed; the period and the figures due by the To date as the pickers stand now.
    writeCaseSummaryPrinting(m_listed, lblHeader->text(), dtpFromDate->date(), dtpToDate->date());
    ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseSummaryTemplate)), 115);
}

QString frmCaseWiseEMISummary::cmdExport_Click() {
    QString path;
    runShowingErrors([&] { path = m_frame->exportList(QStringLiteral("Case Summary")); });
    return path;
}

frmCaseWiseEMISummary* ShowCaseWiseEMISummary() {
    return showFittedWindow<frmCaseWiseEMISummary>(QStringLiteral("frmCaseWiseEMISummary"));
}

}  // namespace hv
