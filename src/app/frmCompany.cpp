/*
 * Shows the open company's details in an edit window and writes them back. The constructor builds
 * the boxes and ends by filling them through LoadCompany, which turns Save off when no company is
 * open or the read fails. Save checks the name, gathers the boxes into a CompanyDetails, writes
 * it, and only then hands the e-mail password to the keyring. The password box starts empty and is
 * emptied again after a save, so a stored password is not shown.
 */
#include "app/frmCompany.h"

#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kCompanyTitle = QStringLiteral("Company");
}  // namespace

frmCompany::frmCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("Company Info."));

    txtCompanyName = detailBox(this, "txtCompanyName");
    txtAddress = detailBox(this, "txtAddress");
    txtAddress2 = detailBox(this, "txtAddress2");
    txtCity = detailBox(this, "txtCity");
    txtPincode = detailBox(this, "txtPincode");
    txtStateName = detailBox(this, "txtStateName");
    txtStateCode = detailBox(this, "txtStateCode");
    txtPhone = detailBox(this, "txtPhone");
    txtMobile = detailBox(this, "txtMobile");
    txtEmail = detailBox(this, "txtEmail");
    // The boxes made with textBox are this class's own members, so cmdSave_Click reads them itself
    // beside its readDetails call.
    txtEmailPassword = textBox(this, "txtEmailPassword");
    txtEmailPassword->setEchoMode(QLineEdit::Password);
    txtEmailPassword->setPlaceholderText(QStringLiteral("unchanged"));
    txtWebsite = detailBox(this, "txtWebsite");
    txtGSTNo = detailBox(this, "txtGSTNo");
    txtPAN = detailBox(this, "txtPAN");
    txtTINNo = textBox(this, "txtTINNo");
    txtCountryCode = detailBox(this, "txtCountryCode");
    txtStockist = textBox(this, "txtStockist");
    lblFinancialYear = new QLabel(this);
    lblFinancialYear->setObjectName(QStringLiteral("lblFinancialYear"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts the label in col and the box in the column after it. With col 2 the label lands in
    // column 2 and the box in column 3; with span 3 a box from column 1 reaches column 3, level
    // with the paired rows. row is captured by reference, so each ++row moves the next call down.
    auto add = [&](const char* label, QWidget* w, int col = 0, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    add("Company Name", txtCompanyName, 0, 3); ++row;
    add("Address", txtAddress, 0, 3); ++row;
    add("Address 2", txtAddress2, 0, 3); ++row;
    add("City", txtCity); add("Pincode", txtPincode, 2); ++row;
    add("State", txtStateName); add("State Code", txtStateCode, 2); ++row;
    add("Phone", txtPhone); add("Mobile", txtMobile, 2); ++row;
    add("E-mail", txtEmail); add("E-mail Password", txtEmailPassword, 2); ++row;
    add("Website", txtWebsite); add("TIN No.", txtTINNo, 2); ++row;
    add("GST No.", txtGSTNo); add("PAN", txtPAN, 2); ++row;
    add("WhatsApp Country Code", txtCountryCode); add("Stockist", txtStockist, 2); ++row;
    add("Financial Year", lblFinancialYear, 0, 3); ++row;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(buttons);

    // The boxes are created in another order than they are shown (TIN No. after PAN), so the chain
    // is set by hand to follow the grid, left to right and row by row.
    setTabOrderChain({txtCompanyName, txtAddress, txtAddress2, txtCity, txtPincode, txtStateName, txtStateCode,
                      txtPhone, txtMobile, txtEmail, txtEmailPassword, txtWebsite, txtTINNo, txtGSTNo, txtPAN,
                      txtCountryCode, txtStockist, cmdSave, cmdClose});
    LoadCompany();
}

void frmCompany::LoadCompany() {
    if (!Db::isOpen(QString::fromUtf8(CompanyDb))) {
        cmdSave->setEnabled(false);
        return;
    }
    CompanyDetails d;
    // The details are read whole before a box is touched. A failed read leaves the boxes as they
    // were, and Save goes off so that they cannot overwrite the company's row.
    try {
        d = ReadCompanyDetails();
    } catch (const std::exception& e) {
        Msg::error(e);
        cmdSave->setEnabled(false);
        return;
    }
    txtCompanyName->setText(d.CompanyName);
    txtAddress->setText(d.address);
    txtAddress2->setText(d.address2);
    txtCity->setText(d.city);
    // Several fields hold something other than their names say: ExciseType the pincode, EnableSED
    // the state name, SubName the state code, DutyType the GST number and ADD2 the WhatsApp
    // country code.
    txtPincode->setText(d.ExciseType);
    txtStateName->setText(d.EnableSED);
    txtStateCode->setText(d.SubName);
    txtPhone->setText(d.phone);
    txtMobile->setText(d.mobile);
    txtEmail->setText(d.Email);
    txtEmailPassword->clear();
    txtWebsite->setText(d.Website);
    txtGSTNo->setText(d.DutyType);
    txtPAN->setText(d.ITPAN);
    txtTINNo->setText(d.TINNo);
    txtCountryCode->setText(d.ADD2);
    txtStockist->setText(d.Stockist);
    lblFinancialYear->setText(formatDate(d.StartDate) + QStringLiteral(" To ") + formatDate(d.EndDate));
    // An earlier call may have turned Save off, so a good load turns it on again.
    cmdSave->setEnabled(true);
}

bool frmCompany::cmdSave_Click() {
    if (!Db::isOpen(QString::fromUtf8(CompanyDb))) {
        Msg::info(QStringLiteral("Open a company first."), kCompanyTitle);
        return false;
    }
    // A name of spaces alone counts as empty.
    if (txtCompanyName->text().trimmed().isEmpty()) {
        Msg::info(QStringLiteral("Enter Company Name"), kCompanyTitle);
        txtCompanyName->setFocus();
        return false;
    }
    CompanyDetails d;
    readDetails(d);
    d.TINNo = txtTINNo->text().trimmed();
    d.Stockist = txtStockist->text().trimmed();
    // Not trimmed, unlike the other texts here, since spaces can be part of a password.
    QString mailPassword = txtEmailPassword->text();
    try {
        // A password an older database still holds in clear moves to the keyring with this save.
        if (mailPassword.isEmpty())
            mailPassword = scalar(CompanyDb, QStringLiteral("SELECT OT3 FROM Company LIMIT 1")).toString();
        SaveCompanyDetails(d);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    txtEmailPassword->clear();
    const QString saved = QStringLiteral("Company details saved.");
    // With nothing typed and no old password found, the keyring is not called. A keyring failure
    // still returns true, because the details are already saved by then; the message only adds the
    // keyring text.
    if (!mailPassword.isEmpty() && storeMailPassword(login().CompanyID, mailPassword).status != KeyringStatus::Ok) {
        Msg::info(saved + QStringLiteral("\n\n") + noKeyringText(), kCompanyTitle);
        return true;
    }
    Msg::info(saved, kCompanyTitle);
    return true;
}

void frmCompany::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace hv
