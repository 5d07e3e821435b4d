/*
 * Makes the company detail boxes, moves the focus through them and reads them back. detailBox
 * chooses a length by object name and leaves the making to textBox. readDetails later gathers the
 * text of the boxes into a CompanyDetails, several of whose fields are named unlike the box they
 * take.
 */
#include "app/CompanyDetailBoxes.h"

#include "app/CompanyService.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstring>

namespace hv {

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength);
    return e;
}

void setTabOrderChain(const QList<QWidget*>& widgets) {
    // Starts at 1 to pair each widget with the one before it; a list of none or one sets nothing.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

bool enterMovesOn(QWidget* form, QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    QWidget* f = form->focusWidget();
    if (!qobject_cast<QLineEdit*>(f) && !qobject_cast<QAbstractSpinBox*>(f))
        return false;
    // A Tab given to the form, not to the box: a date box would only step to its next section.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(form, &tab);
    return true;
}

QLineEdit* CompanyDetailBoxes::detailBox(QWidget* parent, const char* name) {
    static const struct {
        const char* name;
        int maxLength;
    } limits[] = {{"txtPincode", 6}, {"txtStateCode", 2}, {"txtGSTNo", 15}, {"txtPAN", 10}, {"txtCountryCode", 4}};
    // The comparison heeds letter case: "txtGSTNo" gets 15, while "txtCity" matches nothing and
    // takes textBox's default of 255.
    for (const auto& l : limits)
        if (std::strcmp(l.name, name) == 0)
            return textBox(parent, name, l.maxLength);
    return textBox(parent, name);
}

// Each box must have been made first, since every pointer is followed here.
void CompanyDetailBoxes::readDetails(CompanyDetails& d) const {
    d.CompanyName = txtCompanyName->text().trimmed();
    d.address = txtAddress->text().trimmed();
    d.address2 = txtAddress2->text().trimmed();
    d.city = txtCity->text().trimmed();
    // The pincode, state name and state code go into ExciseType, EnableSED and SubName, the
    // columns companyColumns stores them under.
    d.ExciseType = txtPincode->text().trimmed();
    d.EnableSED = txtStateName->text().trimmed();
    d.SubName = txtStateCode->text().trimmed();
    d.phone = txtPhone->text().trimmed();
    d.mobile = txtMobile->text().trimmed();
    d.Email = txtEmail->text().trimmed();
    d.Website = txtWebsite->text().trimmed();
    d.DutyType = txtGSTNo->text().trimmed().toUpper();
    d.ITPAN = txtPAN->text().trimmed().toUpper();
    d.ADD2 = txtCountryCode->text().trimmed();
}

}  // namespace hv
