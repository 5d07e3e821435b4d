/*
 * Shows the year being closed, proposes the dates of the next one and runs the change that makes
 * the new year's company. ShowChangeFinancialYear opens the window and LoadCompany fills it,
 * including m_closingEnd, against which the new dates are tested. cmdCreateCompany_Click puts all
 * refusals and questions before ChangeFinancialYear; carrying the secrets, logging out and
 * releasing the database come only after it succeeded. m_running holds off a second start and the
 * window's own ways of closing while progress reports let events through.
 */
#include "maintenance/frmChangeFinancialYear.h"

#include "app/AppEvents.h"
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/EntryGuard.h"
#include "app/LoginState.h"
#include "app/Helpers.h"
#include "app/MailPassword.h"
#include "app/SmsGateway.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "maintenance/YearCarry.h"
#include "maintenance/YearChange.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kChangeYearTitle = QStringLiteral("Change Financial Year");

// The year change's error box: the error, then the request to contact the vendor.
void changeYearErrorBox(const std::exception& e) {
    // Errors that do not come from the database have no number and show as "Error 0"; a DbError
    // brings its own number and message.
    int number = 0;
    QString text = QString::fromUtf8(e.what());
    if (const auto* d = dynamic_cast<const DbError*>(&e)) {
        number = d->number();
        text = d->message();
    }
    Msg::info(QStringLiteral("Error %1\r %2 \r\n\rPlease Contact Your Programvendor").arg(number).arg(text), QStringLiteral(""));
}
// The company's mail password and SMS gateway secret go with it into the new year: the keyring
// keeps them under the company-list id, which the new year has its own of. Where no keyring runs
// there is none to move.
void carryKeyringSecrets(const QString& oldFolder, int newId) {
    try {
        for (const QVariantMap& r : rows(CompanyListDb, QStringLiteral("SELECT CompanyID, path FROM Company"))) {
            // Both paths are cleaned before they are compared, so "/data/C3/" and "/data/C3" count
            // as the same folder.
            if (QDir::cleanPath(r.value(QStringLiteral("path")).toString()) != QDir::cleanPath(oldFolder))
                continue;
            const int oldId = r.value(QStringLiteral("CompanyID")).toInt();
            const KeyringAnswer a = readMailPassword(oldId);
            // With any other status nothing is stored, so the new id does not receive an empty
            // password.
            if (a.status == KeyringStatus::Ok)
                storeMailPassword(newId, a.value);
            // Done whatever the mail password's status was, as the two kinds of secret do not
            // depend on each other.
            carryGatewaySecrets(oldId, newId);
            // The first row with the old folder settles it; later rows are not looked at.
            return;
        }
    } catch (const std::exception&) {
        // The new year asks for the password when it first sends mail or an SMS.
    }
}
}  // namespace

frmChangeFinancialYear::frmChangeFinancialYear(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmChangeFinancialYear"));
    setWindowTitle(kChangeYearTitle);

    lblHeader = named(new QLabel(kChangeYearTitle, this), "lblHeader");
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    lblHeader->setFont(hf);

    auto readOnlyBox = [this](const char* name) {
        auto* b = named(new QLineEdit(this), name);
        b->setReadOnly(true);
        return b;
    };
    txtCompanyName = readOnlyBox("txtCompanyName");
    txtCompany = readOnlyBox("txtCompany");
    txtFY = readOnlyBox("txtFY");
    dtpStartDate = named(new DateBox(this), "dtpStartDate");
    dtpEndDate = named(new DateBox(this), "dtpEndDate");
    cmdCreateCompany = named(new QPushButton(QStringLiteral("Cha&nge Financial Year"), this), "cmdCreateCompany");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    lblMessage = named(new QLabel(this), "lblMessage");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // Hidden until the change reports a maximum above zero.
    ProgressBar1->setVisible(false);

    fra = named(new QFrame(this), "fra");
    txtPath = named(new QLineEdit(fra), "txtPath");
    txtCompanyID = named(new QLineEdit(fra), "txtCompanyID");
    txtRefID = named(new QLineEdit(fra), "txtRefID");
    fra->setVisible(false);  // working fields only

    auto* current = new QGroupBox(QStringLiteral("Current Company Details"), this);
    auto* cg = new QGridLayout(current);
    cg->addWidget(new QLabel(QStringLiteral("Company Name"), current), 0, 0);
    cg->addWidget(txtCompanyName, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Database Located at"), current), 1, 0);
    cg->addWidget(txtCompany, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("Financial Year Info:"), current), 2, 0);
    cg->addWidget(txtFY, 2, 1);
    cg->setColumnStretch(1, 1);

    auto* range = new QGroupBox(QStringLiteral("New Financial Year Date Range"), this);
    auto* rg = new QHBoxLayout(range);
    rg->addWidget(new QLabel(QStringLiteral("Start From"), range));
    rg->addWidget(dtpStartDate);
    rg->addSpacing(16);
    rg->addWidget(new QLabel(QStringLiteral("End On"), range));
    rg->addWidget(dtpEndDate);
    rg->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblMessage, 1);
    buttons->addWidget(cmdCreateCompany);
    buttons->addWidget(cmdClose);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblHeader);
    lay->addWidget(current);
    lay->addWidget(range);
    lay->addWidget(ProgressBar1);
    lay->addLayout(buttons);
    lay->addStretch(1);
    resize(640, 330);

    connect(cmdCreateCompany, &QPushButton::clicked, this, [this] { cmdCreateCompany_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // The window must outlive the change: the observer's callbacks hold this and write to its
        // label and bar. The key handler below makes the same test.
        if (!m_running)
            close();
    });
    WindowKeys::install(this, [this] {
        if (!m_running)
            close();
    });
    // The data path has to be in txtPath before LoadCompany runs, because ida reads it from there.
    GetPathLoad();
}

// Keeps the path as the text dataPathText gives; it goes through resolveDataPath where ida and the
// change use it.
void frmChangeFinancialYear::GetPathLoad() { txtPath->setText(dataPathText()); }

// Works out the id the next company would get, for the hidden field only. It is not passed to
// ChangeFinancialYear, whose result overwrites it, so a failure just clears the field.
void frmChangeFinancialYear::ida() {
    try {
        txtCompanyID->setText(QString::number(nextYearCompanyId(resolveDataPath(txtPath->text()))));
    } catch (const std::exception&) {
        txtCompanyID->clear();
    }
}

bool frmChangeFinancialYear::LoadCompany(const QString& companyName, const QString& folder) {
    try {
        // Read before any field is set, so a folder that cannot be read leaves the window's fields
        // unchanged.
        const ClosingYear y = readClosingYear(folder);
        // The caller's name wins; the name stored in the company is used only when none was given.
        txtCompanyName->setText(companyName.isEmpty() ? y.companyName : companyName);
        txtCompany->setText(folder);
        txtFY->setText(QStringLiteral("From : ") + formatDate(y.start) + QStringLiteral(" To ") + formatDate(y.end));
        dtpStartDate->setDate(proposedNewYearDate(y.start));
        dtpEndDate->setDate(proposedNewYearDate(y.end));
        // Kept apart from the text in txtFY because the date test on the button needs it as a
        // date.
        m_closingEnd = y.end;
        ida();
        dtpStartDate->setFocus();
        return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

bool frmChangeFinancialYear::cmdCreateCompany_Click() {
    if (m_running)
        return false;
    ClosingYear closing;
    // Only the end of the closing year is filled in for the date test; the other fields keep their
    // defaults.
    closing.end = m_closingEnd;
    const QString refusal = newYearDatesRefusal(closing, dtpStartDate->date(), dtpEndDate->date());
    // An empty text means the dates are accepted; otherwise the text is the reason shown to the
    // user.
    if (!refusal.isEmpty()) {
        Msg::exclamation(refusal, kChangeYearTitle);
        dtpStartDate->setFocus();
        return false;
    }
    // A next year made already from this closing year: one more copy only when the user says so
    // (No is the default answer).
    try {
        const QVector<CompanyListEntry> existing = existingNextYears(txtCompany->text(), txtPath->text());
        if (!existing.isEmpty() &&
            Msg::box(nextYearExistsQuestion(existing), MsgButtons::YesNoDefaultNo, MsgIcon::Question, kChangeYearTitle) !=
                MsgResult::Yes)
            return false;
    } catch (const std::exception& e) {
        // Without knowing whether a next year exists the change does not start; nothing has been
        // altered at this point.
        changeYearErrorBox(e);
        return false;
    }
    // The change ends with no company open: the windows of a company still logged into close
    // first, one holding an unsaved entry asking, and a kept entry keeps the change from starting.
    if (login().loggedIn)
        if (WindowHost* host = WindowHost::instance();
            host && !host->closeSessionWindows({objectName(), QStringLiteral("frmCompanyList")}))
            return false;
    // An entry window of its own (one no host holds) is asked here too, and closed, so that no
    // question comes while the change runs or after it, over a company that is gone.
    QList<QWidget*> entryWindows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window() && w->isVisible() && EntryGuard::of(w))
            entryWindows.prepend(w);
    // All are asked before the first is closed, so one refusal leaves every one of them open.
    if (!EntryGuard::mayCloseAll(entryWindows))
        return false;
    for (QWidget* w : entryWindows)
        w->close();
    // Set only after the last question, so none of the returns above can leave the window locked.
    m_running = true;
    cmdCreateCompany->setEnabled(false);
    cmdClose->setEnabled(false);
    // No percentage is -1, so the first report always draws the bar.
    int lastPercent = -1;
    YearChangeObserver obs;
    obs.status = [this](const QString& s) { lblMessage->setText(s); };
    obs.progress = [this, &lastPercent](int value, int maximum) {
        // A maximum of zero or less means there is nothing to count, and the bar is hidden.
        if (maximum <= 0) {
            ProgressBar1->setVisible(false);
            return;
        }
        // The product is formed in 64 bits: 30,000,000 * 100 would overflow an int. A value of 30
        // out of 200 gives 15.
        const int percent = int(qint64(value) * 100 / maximum);
        // With a maximum of 1000, values 10 to 19 all give 1 and redraw the bar once. A hidden bar
        // is drawn even at the same percentage, as after a report without a maximum.
        if (percent == lastPercent && ProgressBar1->isVisible())
            return;
        lastPercent = percent;
        ProgressBar1->setVisible(true);
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(value);
        // The change runs inside this click handler, so the window repaints only when events are
        // let through; key presses and mouse clicks are held back meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    YearChangeResult result;
    bool ok = false;
    try {
        result = ChangeFinancialYear({txtCompany->text(), resolveDataPath(txtPath->text()), dtpStartDate->date(), dtpEndDate->date()}, obs);
        // The id actually given replaces the one ida had worked out beforehand.
        txtCompanyID->setText(QString::number(result.companyId));
        ok = true;
    } catch (const std::exception& e) {
        changeYearErrorBox(e);
    }
    // Reached after success and after a caught error alike, so a failed change can be tried again
    // from the same window.
    m_running = false;
    cmdCreateCompany->setEnabled(true);
    cmdClose->setEnabled(true);
    if (!ok)
        return false;
    // Needs the new id, so it can only follow a successful change. Its standard exceptions are
    // caught inside, so a keyring problem does not stop the steps below.
    carryKeyringSecrets(txtCompany->text(), result.companyId);
    // Nothing of the company worked in stays open: its login ends (which tells the program) and
    // its database is released.
    bool told = false;
    if (login().loggedIn)
        try {
            LeaveLoggedInCompany();
            // Reached only when leaving raised no error; otherwise the program still has to be
            // told below.
            told = true;
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    // Asked before the release, after which it could no longer be known whether a database had
    // been open.
    const bool wasOpen = Db::isOpen(QString::fromUtf8(CompanyDb));
    ReleaseCurrentCompany();
    // Covers a database open without a login and a logout that failed; when the logout already
    // told the program, a second signal would repeat it.
    if (wasOpen && !told)
        Q_EMIT AppEvents::instance().companyClosed();
    // The new year exists even when something was not carried over, so these are warnings shown
    // ahead of the success message, not failures.
    if (!result.carryMissing.isEmpty())
        Msg::exclamation(carryNotAllInText(result.carryMissing, CarryNotAllIn::NewYear));
    if (!result.resultNotCarried.isEmpty())
        Msg::exclamation(result.resultNotCarried);
    Msg::info(QStringLiteral("Financial Year Changed Sucessfully"), QStringLiteral(""));
    close();
    // The new year has its own entry in the company list, so a list that is open is read again to
    // show it.
    ReloadOpenCompanyList();
    return true;
}

// The window is shown first and filled after. When the company cannot be read, LoadCompany has
// already shown the error, and the window closes instead of staying open without a year to change.
void ShowChangeFinancialYear(const QString& companyName, const QString& folder) {
    auto* w = showWindow<frmChangeFinancialYear>(QStringLiteral("frmChangeFinancialYear"));
    if (!w->LoadCompany(companyName, folder))
        w->close();
}

}  // namespace hv
