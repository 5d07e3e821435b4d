/*
 * Builds the new case window on the shared CaseBookWindow base and supplies the parts that differ
 * for this book. A listing is asked for in two steps: pagesAsked reads and checks the boxes and
 * returns a job, and that job gives the list a paged source and keeps the totals, which TotAmt
 * shows. The list model owns the source; m_pages is a bare pointer into it, so the two have to
 * change together. Printing takes its rows through that pointer.
 */
#include "casebooks/frmCaseRegister.h"
#include "platform/Clock.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "casebooks/CaseBook.h"
#include "casebooks/CaseBookList.h"
#include "cases/CaseOpeners.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

namespace hv {

// The buttons and boxes exist only once buildUi has run, so it has to come before any step that
// touches them.
frmCaseRegister::frmCaseRegister(QWidget* parent) : CaseBookWindow(parent) {
    setWindowTitle(QStringLiteral("NEW CASE BOOK"));
    buildUi();
    wireBook();
    openBook();
    // The book opens in its first period box: a date typed and Enter at once go to the period,
    // never to New.
    txtFromDate->setFocus();
}

void frmCaseRegister::buildUi() {
    PeriodListShape shape = bookShape(QStringLiteral("NEW CASE BOOK"));
    // Each entry carries the address of a member pointer that receives the button, so cmdOK and
    // the others can be used only after buildBook below.
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&New", "cmdNew", false, &cmdNew},
                     {"&Print", "cmdPrint", false, &cmdPrint}, {"E&xport", "cmdSendtoExcel", false, &cmdSendtoExcel},
                     {"&Search", "cmdSearch", false, &cmdSearch}, {"C&lose", "cmdClose", true, &cmdClose}};
    shape.columns = caseBookColumns();
    shape.totals = {{"No. of Cases", "txtV7", &txtV7, CellKind::Integer}, {"Finance Amt", "txtV8", &txtV8},
                    {"Interest Amt", "txtV9", &txtV9}, {"Fin + Int. Amt", "txtV10", &txtV10}};
    // The returned grid is the layout of the search frame; the amount range goes into its row 3.
    QGridLayout* sg = buildBook(shape, caseBookSearchChoices(), 4);

    // Its own: the finance-amount range in the search frame.
    Label5 = named(new QLabel(QStringLiteral("Case Amount Range"), fraSearch), "Label5");
    txtSearch3 = named(new QLineEdit(fraSearch), "txtSearch3");
    txtSearch3->setMinimumWidth(pxFromTwips(3000));
    sg->addWidget(Label5, 3, 0);
    sg->addWidget(txtSearch3, 3, 1);

    // Tab order: New, OK, Print, Export, Search, Close, the From box, the To box; then the list
    // and the search frame.
    const QList<QWidget*> order = {cmdNew,  cmdOK, cmdPrint, cmdSendtoExcel, cmdSearch, cmdClose, txtFromDate,
                                   txtToDate, chkSelect, Lv1, cboSearch, txtSearch, cboSearch1, txtSearch1,
                                   txtSearch3, cmdSearch1};
    // setTabOrder links two widgets at a time, so the chain starts at 1: the first call links
    // cmdNew to cmdOK, the last txtSearch3 to cmdSearch1.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCaseRegister::maxdaterecord() {
    // The book always opens on today (a date outside the pickers' limits is refused and the
    // picker keeps its own).
    for (DateBox* picker : {dtpFromDate, dtpToDate})
        picker->setDate(clockToday());
    // The text comes from the picker and not from the clock, so box and picker agree even when the
    // picker refused today.
    txtFromDate->setText(formatDate(dtpFromDate->date()));
    txtToDate->setText(formatDate(dtpToDate->date()));
}

// Checks the input now and leaves the reading to the returned function. An empty function means
// the amount range could not be read; it has to be tested before the call, as calling an empty
// std::function throws.
std::function<void()> frmCaseRegister::pagesAsked() {
    const std::optional<AmountRange> range = parseAmountRange(txtSearch3->text());
    if (!range) {
        ProgressBar1->hide();  // nothing is read: no bar at 0 % under the box
        Msg::box(QString::fromLatin1(kCaseBookRangeMessage), MsgButtons::Ok, MsgIcon::Information,
                 QString::fromLatin1(kCaseBookRangeTitle));
        txtSearch3->setFocus();
        return {};
    }
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    const CaseBookFilter filter{{cboSearch->currentText(), txtSearch->text()},
                                {cboSearch1->currentText(), txtSearch1->text()},
                                *range};
    // The period and the filter are captured by value, so a box edited before the job runs does
    // not change what is listed. pageCaseBook comes first: if it throws, the list, m_pages and
    // m_totals keep the previous listing.
    return [this, from, to, filter] {
        CaseBookPages pages = pageCaseBook(from, to, filter);
        // The address is taken before the move, because pages.source is null afterwards.
        m_pages = pages.source.get();
        Lv1Rows->setSource(std::move(pages.source));
        m_totals = pages.totals;
    };
}

void frmCaseRegister::TotAmt() {
    const CaseBookTotals& t = m_totals;
    txtV7->setText(t.cases);
    txtV8->setText(t.finance);
    txtV9->setText(t.interest);
    txtV10->setText(t.financePlusInterest);
}

void frmCaseRegister::openBlankCase() { ShowNewCase(); }

void frmCaseRegister::reopenCase(const QString& key) { ReopenCaseForUpdate(key); }

int frmCaseRegister::keyColumn() const { return CbVoucherID; }

// Before the first listing m_pages is null and the report gets no rows. records() holds just the
// rows read so far and nothing is fetched here, so the remaining pages must be read before this is
// called.
const char* frmCaseRegister::writePrinting() {
    writeCaseBookPrinting(m_pages ? m_pages->records() : QVector<CaseBookRow>(), dtpFromDate->date(),
                          dtpToDate->date());
    return kCaseBookTemplate;
}

QString frmCaseRegister::exportTitle() const { return QStringLiteral("Case Book"); }

QString frmCaseRegister::listedKind() const { return QStringLiteral("New Case"); }

frmCaseRegister* ShowCaseRegister() { return showFittedWindow<frmCaseRegister>(QStringLiteral("frmCaseRegister")); }

}  // namespace hv
