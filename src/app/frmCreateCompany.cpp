/*
 * Builds the form for a new company and turns its boxes into a company database with a first user.
 * The constructor lays out the detail boxes inherited from CompanyDetailBoxes, the financial year
 * and the user, and presets the year around today. cmdNew_Click checks the input one box at a
 * time, leaves the company logged into, creates the new one and hands over to the login. The order
 * matters: nothing is left or created until the checks have passed and the host has agreed to
 * close the session's windows.
 */
#include "app/frmCreateCompany.h"
#include "platform/Clock.h"

#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "platform/Msg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include "app/TypedDate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kCreateTitle = QStringLiteral("Create Company");

QDateEdit* dateBox(QWidget* parent, const char* name, const QDate& d) {
    auto* e = new DateBox(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setDate(d);
    return e;
}
}  // namespace

// January to March belong to the year that began the April before. 31 March 2025 has month 3, so
// the start is 1 April 2024; a day later month 4 gives 1 April 2025.
QDate currentFyStart(const QDate& today) { return QDate(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1); }

frmCreateCompany::frmCreateCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCreateCompany"));
    setWindowTitle(kCreateTitle);

    txtCompanyName = detailBox(this, "txtCompanyName");
    txtAddress = detailBox(this, "txtAddress");
    txtAddress2 = detailBox(this, "txtAddress2");
    txtCity = detailBox(this, "txtCity");
    txtPhone = detailBox(this, "txtPhone");
    txtMobile = detailBox(this, "txtMobile");
    txtEmail = detailBox(this, "txtEmail");
    txtWebsite = detailBox(this, "txtWebsite");
    txtGSTNo = detailBox(this, "txtGSTNo");
    txtPAN = detailBox(this, "txtPAN");
    txtStateName = detailBox(this, "txtStateName");
    txtStateCode = detailBox(this, "txtStateCode");
    txtPincode = detailBox(this, "txtPincode");
    txtCountryCode = detailBox(this, "txtCountryCode");
    const QDate start = currentFyStart(clockToday());
    dtpFrom = dateBox(this, "dtpFrom", start);
    // The last day is one year on, less a day: a start of 1 April 2024 goes to 1 April 2025 and
    // back to 31 March 2025. Stepping back from the next start keeps the length right in leap
    // years too.
    dtpTo = dateBox(this, "dtpTo", start.addYears(1).addDays(-1));
    txtUserName = textBox(this, "txtUserName", 50);
    // The password boxes cut nothing: a password longer than the limit is refused with a word.
    txtPassword = textBox(this, "txtPassword", 32767);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtConfirmPassword = textBox(this, "txtConfirmPassword", 32767);
    txtConfirmPassword->setEchoMode(QLineEdit::Password);
    cmdNew = new QPushButton(QStringLiteral("C&reate"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* details = new QGroupBox(QStringLiteral("Company"), this);
    auto* g = new QGridLayout(details);
    int row = 0;
    // Puts a label in column col and its box in the column after it. row is captured by reference,
    // so two calls before ++row share a line: the second passes col 2 and lands in columns 2 and
    // 3. A span of 3 stretches a box over columns 1 to 3, level with the right edge of the pairs.
    // The layout moves each box from the form into the group box.
    auto add = [&](const char* label, QWidget* w, int col = 0, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(label), details), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    add("Company Name", txtCompanyName, 0, 3); ++row;
    add("Address", txtAddress, 0, 3); ++row;
    add("Address 2", txtAddress2, 0, 3); ++row;
    add("City", txtCity); add("Pincode", txtPincode, 2); ++row;
    add("State", txtStateName); add("State Code", txtStateCode, 2); ++row;
    add("Phone", txtPhone); add("Mobile", txtMobile, 2); ++row;
    add("E-mail", txtEmail); add("Website", txtWebsite, 2); ++row;
    add("GST No.", txtGSTNo); add("PAN", txtPAN, 2); ++row;
    add("WhatsApp Country Code", txtCountryCode); ++row;

    auto* year = new QGroupBox(QStringLiteral("Financial Year"), this);
    auto* y = new QHBoxLayout(year);
    y->addWidget(new QLabel(QStringLiteral("From"), year));
    y->addWidget(dtpFrom);
    y->addWidget(new QLabel(QStringLiteral("To"), year));
    y->addWidget(dtpTo);
    y->addStretch(1);

    auto* user = new QGroupBox(QStringLiteral("User"), this);
    auto* u = new QGridLayout(user);
    u->addWidget(new QLabel(QStringLiteral("User Name"), user), 0, 0);
    u->addWidget(txtUserName, 0, 1);
    u->addWidget(new QLabel(QStringLiteral("Password"), user), 1, 0);
    u->addWidget(txtPassword, 1, 1);
    u->addWidget(new QLabel(QStringLiteral("Confirm Password"), user), 2, 0);
    u->addWidget(txtConfirmPassword, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(details);
    lay->addWidget(year);
    lay->addWidget(user);
    lay->addLayout(buttons);

    // The boxes were not created in the order they are seen, for example txtPincode comes after
    // txtWebsite, so the tab order is set by hand to follow the grid. A box added to the form
    // needs its place here as well.
    setTabOrderChain({txtCompanyName, txtAddress, txtAddress2, txtCity, txtPincode, txtStateName, txtStateCode,
                      txtPhone, txtMobile, txtEmail, txtWebsite, txtGSTNo, txtPAN, txtCountryCode, dtpFrom, dtpTo,
                      txtUserName, txtPassword, txtConfirmPassword, cmdNew, cmdClose});
    txtCompanyName->setFocus();
}

// Stops at the first check that fails, so one message is shown at a time and the focus lands in
// the box to correct. The boxes keep their text on every refusal.
bool frmCreateCompany::cmdNew_Click() {
    // Always returns false, which lets each check below report and leave in a single return.
    auto refuse = [](const QString& text, QWidget* focus) {
        Msg::info(text, kCreateTitle);
        focus->setFocus();
        return false;
    };
    if (txtCompanyName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Enter Company Name"), txtCompanyName);
    if (dtpTo->date() < dtpFrom->date())
        return refuse(QStringLiteral("The financial year must end after it starts."), dtpTo);
    if (txtUserName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Enter User Name"), txtUserName);
    // Unlike the company and user names, the password is not trimmed: spaces count as part of it.
    if (txtPassword->text().isEmpty())
        return refuse(QStringLiteral("Enter Password"), txtPassword);
    // Length is checked before the comparison, so an overlong password is reported as such even
    // when the two boxes also differ.
    if (txtPassword->text().size() > kPasswordMaxLength)
        return refuse(passwordTooLongText(), txtPassword);
    if (txtPassword->text() != txtConfirmPassword->text())
        return refuse(QStringLiteral("Password and Confirm Password do not match."), txtConfirmPassword);

    CompanyDetails d;
    readDetails(d);
    d.StartDate = dtpFrom->date();
    d.EndDate = dtpTo->date();
    // The trimmed name is kept in a local because it is needed twice: for the first user and,
    // after the window has closed, for the login.
    const QString user = txtUserName->text().trimmed();
    // Only a logged-in session has windows to close first. A false answer from the host ends the
    // attempt while the old company is still logged into; without a host the step is skipped.
    if (login().loggedIn)
        if (WindowHost* host = WindowHost::instance(); host && !host->closeSessionWindows({objectName(), QStringLiteral("frmCompanyList")}))
            return false;
    // The old company is left before the new one is created. If either step throws, the message is
    // shown, and the form stays open with its text for another try.
    try {
        LeaveLoggedInCompany();
        CreateCompany(d, user, txtPassword->text());
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    // The passwords are wiped on success only, before the window closes.
    txtPassword->clear();
    txtConfirmPassword->clear();
    close();
    ShowLoginForOpenedCompany(user);
    return true;
}

void frmCreateCompany::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // enterMovesOn sees the key before the base class; when it returns true the event is finished
    // with here.
    if (enterMovesOn(this, e))
        return;
    QWidget::keyPressEvent(e);
}

}  // namespace hv
