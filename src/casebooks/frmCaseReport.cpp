/*
 * Lists the cases of a period from a set of keys, reading the full rows by key in pages, and
 * prints, exports or reopens them. OK runs Lv1Load, which packs the boxes into a filter for fill;
 * fill gives the list its source, shows the totals and leaves a callback that repeats the same
 * filter. The list model owns the source, and m_pages points into it for the print. Print and
 * export both fetch the outstanding pages before they use the rows.
 */
#include "casebooks/frmCaseReport.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "cases/CaseReLoan.h"
#include "casebooks/CaseBooksReach.h"
#include "casebooks/CaseReport.h"
#include "platform/Format.h"
#include "reports/ReportFiles.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <memory>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace hv {

// buildUi has to come before wire, which connects to the buttons and to m_frame created there.
frmCaseReport::frmCaseReport(QWidget* parent) : CaseReportWindow(QStringLiteral("CASE REPORT"), parent) {
    buildUi();
    wire();
    openReport();
}

void frmCaseReport::buildUi() {
    PeriodListShape shape;
    shape.frameName = "Frame1";
    shape.header = QStringLiteral("CASE REPORT");
    shape.search = caseReportSearchChoices();
    shape.searchListTwips = 1800;
    shape.searchBoxTwips = 3500;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"&Excel", "cmdExport", false, &cmdExport}, {"C&lose", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.columns = caseReportColumns();
    shape.totalsName = "Frame2";
    shape.totals = {{"Total Case", "txtV4", &txtV4, CellKind::Integer}, {"Total Amount", "txtV1", &txtV1},
                    {"Receive Amount", "txtV2", &txtV2}, {"Balance Amount", "txtV3", &txtV3}};
    shape.totalMaxTwips = 2400;
    shape.totalMinTwips = 1800;
    shape.dates = caseDates();
    // The braces hold addresses of this window's members, through which the frame hands back the
    // widgets it builds. That is why Frame1 can serve as the parent of the check box right after
    // this call.
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame1, .header = &lblHeader, .fromCaption = &lblFrom,
                                                  .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                  .toCaption = &lblTo, .toBox = &txtToDate, .toPicker = &dtpToDate,
                                                  .searchList = &cboSearch, .searchBox = &txtSearch, .list = &lv1,
                                                  .model = &lv1Rows, .totalsFrame = &Frame2});

    // Its own: the zero-balance switch after the period.
    chkZeroBalance = named(new QCheckBox(QStringLiteral("Show Zero Balance"), Frame1), "chkZeroBalance");
    m_frame->insertIntoPeriodRow(chkZeroBalance);
    picGrdClr = named(new QWidget(this), "picGrdClr");
    picGrdClr->hide();
    m_frame->setTabOrder({chkZeroBalance});

    resize(pxFromTwips(17500), pxFromTwips(9000));
}

void frmCaseReport::wire() {
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { lv1_DblClick(); });
    // Esc closes the report at once.
    WindowKeys::install(this);
}

// The filter copies the boxes as they stand now. Later refills use that copy, so an edited box has
// no effect until OK is pressed again.
void frmCaseReport::Lv1Load() {
    runShowingErrors([this] {
        fill(CaseReportFilter{dtpFromDate->date(), dtpToDate->date(), cboSearch->currentText(), txtSearch->text(),
                              chkZeroBalance->isChecked()});
    });
}

// listCaseReport runs before anything shown is touched, so when it throws, the list, m_pages and
// the totals still belong together from the fill before.
void frmCaseReport::fill(const CaseReportFilter& filter) {
    // The cases and the totals in one narrow statement; the rows are read a page at a time.
    auto listing = std::make_shared<const CaseReportListing>(listCaseReport(filter));
    // The keys keep the order of listing->cases: cases with the voucherId 7, 3 and 9 give the keys
    // 7, 3, 9.
    QVector<qint64> keys;
    keys.reserve(listing->cases.size());
    for (const CaseReportRow& r : listing->cases)
        keys << r.voucherId;
    // The page reader outlives this call, as it is stored in the source. Its shared_ptr keeps the
    // listing alive for as long as pages may still be asked for; a reference to the local would
    // dangle.
    auto source = std::make_unique<KeyedRowSource<CaseReportRow>>(
        std::move(keys), [listing](const QVector<qint64>& page) { return readCaseReportPage(*listing, page); });
    // Taken before the move below empties source. m_pages has to be renewed with each new source,
    // or the print would read through a pointer to a replaced one.
    KeyedRowSource<CaseReportRow>* pages = source.get();
    lv1Rows->setSource(std::move(source));
    m_pages = pages;
    totals(caseReportTotals(*listing));
    // A case or a quick entry saved elsewhere lists the report again as it was asked.
    m_frame->listFilled(caseBooksReach(), CrpKey, [this, filter] { fill(filter); });
}

void frmCaseReport::totals(const CaseReportTotals& t) {
    txtV4->setText(t.cases);
    txtV1->setText(t.total);
    txtV2->setText(t.received);
    txtV3->setText(t.balance);
}

// fetchAll comes before records(), which holds just the rows read so far; without it a long report
// would end at the last page scrolled to. With nothing listed yet m_pages is null and an empty set
// of rows is written. An exception in either step skips the preview.
void frmCaseReport::cmdPrint_Click() {
    runShowingErrors([this] {
        lv1Rows->fetchAll();
        writeCaseReportPrinting(m_pages ? m_pages->records() : QVector<CaseReportRow>(), lblHeader->text(),
                                dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseReportTemplate)), 115);
    });
}

// path is assigned only when exportList returns, so an error while fetching or writing leaves it
// empty for the caller.
QString frmCaseReport::cmdExport_Click() {
    QString path;
    runShowingErrors([this, &path] {
        lv1Rows->fetchAll();
        path = m_frame->exportList(QStringLiteral("Case Report"));
    });
    return path;
}

frmCase* frmCaseReport::lv1_DblClick() {
    if (lv1Rows->rowCount() == 0)
        return nullptr;
    // The row with the list's focus; none when the list has not had the focus since its fill.
    const int row = currentTypedRow(lv1);
    if (row < 0)
        return nullptr;
    const qint64 key = lv1Rows->cellInteger(row, CrpKey);
    // The balance of the listed row decides: 0.00 gives true and the case becomes a re-loan, while
    // 250.00 or -50.00 gives false and it is simply reopened.
    const bool settled = lv1Rows->cellAmount(row, CrpBalance).isZero();
    // Stays nullptr when the reopening throws, so the caller can tell that no window came of it.
    frmCase* w = nullptr;
    // The list keeps its rows and is not filled again.
    runShowingErrors([&] { w = reopenCaseFromReport(key, settled); });
    return w;
}

frmCaseReport* ShowCaseReport() { return showFittedWindow<frmCaseReport>(QStringLiteral("frmCaseReport")); }

}  // namespace hv
