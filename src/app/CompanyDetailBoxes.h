#pragma once
// The company detail boxes that company creation and the company details window both show: each
// box's name and length, and how the boxes read into CompanyDetails.
#include <QList>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace hv {

struct CompanyDetails;

// A one-line box with this object name holding at most maxLength characters.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 255);

// Tab goes through widgets in the order given (the order they stand on the screen).
void setTabOrderChain(const QList<QWidget*>& widgets);
// Enter (or Return) in a text or date box of form moves on to the next box as Tab does; true when
// the key was taken.
bool enterMovesOn(QWidget* form, QKeyEvent* e);

struct CompanyDetailBoxes {
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtStateName = nullptr;
    QLineEdit* txtStateCode = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebsite = nullptr;
    QLineEdit* txtGSTNo = nullptr;
    QLineEdit* txtPAN = nullptr;
    QLineEdit* txtCountryCode = nullptr;

protected:
    // The detail box of this name ("txtPincode") with its length. Each window makes its boxes in
    // its own tab order.
    static QLineEdit* detailBox(QWidget* parent, const char* name);
    // Copies the boxes into d: trimmed, GST No. and PAN in capitals.
    void readDetails(CompanyDetails& d) const;
};

}  // namespace hv
