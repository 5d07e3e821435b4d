/*
 * Shows the open company's financial year in two date boxes and writes the changed dates back
 * after a check and a confirmation. The constructor ends with datepickaa, which remembers the
 * company's file and loads its dates; cmdCreateCompany_Click later hands that remembered file to
 * ResetFinancialYear. An event filter on the date boxes lets Enter walk from one box to the next
 * and on to the button.
 */
#include "maintenance/frmResetFinancialYear.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "maintenance/YearReset.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kResetYearTitle = QStringLiteral("Reset Financial Year");
}

frmResetFinancialYear::frmResetFinancialYear(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmResetFinancialYear"));
    setWindowTitle(kResetYearTitle);
    Label4 = named(new QLabel(QStringLiteral("Reset Financial Year of Current Company"), this), "Label4");
    QFont f = Label4->font();
    f.setBold(true);
    Label4->setFont(f);
    dtpStartDate = named(new DateBox(this), "dtpStartDate");
    dtpEndDate = named(new DateBox(this), "dtpEndDate");
    cmdCreateCompany = named(new QPushButton(QStringLiteral("Cha&nge"), this), "cmdCreateCompany");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    // Without these two calls eventFilter would not see the keys pressed in the date boxes.
    dtpStartDate->installEventFilter(this);
    dtpEndDate->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    grid->addWidget(dtpStartDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    grid->addWidget(dtpEndDate, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCreateCompany);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label4);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    lay->addStretch(1);
    resize(380, 170);

    connect(cmdCreateCompany, &QPushButton::clicked, this, [this] { cmdCreateCompany_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);
    // Must follow the creation of both date boxes, since it writes into them.
    datepickaa();
}

void frmResetFinancialYear::datepickaa() {
    // The file is remembered here and used again for the write, so the dates go to the company
    // they were read from. With no company open it is empty and the boxes keep their initial
    // dates.
    m_companyFile = Db::isOpen(QString::fromUtf8(CompanyDb)) ? Db::fileOf(QString::fromUtf8(CompanyDb)) : QString();
    if (m_companyFile.isEmpty())
        return;
    try {
        const QVariantMap fy = firstRow(CompanyDb, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
        const QDate s = dateFromIso(fy.value(QStringLiteral("StartDate")));
        const QDate e = dateFromIso(fy.value(QStringLiteral("EndDate")));
        // Each date is tested by itself: if only EndDate is readable, the To box is set and the
        // From box stays as it was.
        if (s.isValid())
            dtpStartDate->setDate(s);
        if (e.isValid())
            dtpEndDate->setDate(e);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

bool frmResetFinancialYear::cmdCreateCompany_Click() {
    // The check comes before the question, so the user is not asked to confirm dates that would be
    // refused. An empty text means the dates are accepted.
    const QString refusal = yearResetRefusal(dtpStartDate->date(), dtpEndDate->date());
    if (!refusal.isEmpty()) {
        Msg::exclamation(refusal, kResetYearTitle);
        dtpStartDate->setFocus();
        return false;
    }
    if (!Msg::yesNo(QStringLiteral("Do you sure to reset financial year of current company?"), QStringLiteral("")))
        return false;
    try {
        ResetFinancialYear(m_companyFile, dtpStartDate->date(), dtpEndDate->date());
    } catch (const DbError& e) {
        // Database errors get the standard error box; other exceptions show their text under this
        // window's title. The DbError handler stays first so that the general one does not take
        // its cases.
        Msg::error(e);
        return false;
    } catch (const std::exception& e) {
        Msg::exclamation(QString::fromUtf8(e.what()), kResetYearTitle);
        return false;
    }
    Msg::info(QStringLiteral("Financial Year has been reset successfully"), QStringLiteral(""));
    return true;
}

bool frmResetFinancialYear::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == dtpStartDate) {
                dtpEndDate->setFocus();
                // Returning true ends the handling of the key here, so the date box does not also
                // act on Enter.
                return true;
            }
            if (o == dtpEndDate) {
                cmdCreateCompany->setFocus();
                return true;
            }
        }
    }
    // Other keys and events go on to the base class and keep their normal effect.
    return QWidget::eventFilter(o, e);
}

}  // namespace hv
