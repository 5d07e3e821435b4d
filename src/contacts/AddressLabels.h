#pragma once
// Address labels of the address book: one row of the report table `Printing` per ticked account,
// in list order, then the template "Labels.rpt".
#include <QString>
#include <QVector>

namespace hv {

struct LabelAccount {
    qint64 id = 0;
    QString listedName;  // the name as the list shows it
};

// Fills `Printing` (all rows or none): t2 the listed name, t3 address, t4 address2, T5 city,
// T6 phone, T7 mobile, T8 GST number, t9 group, T10 state, T11 pincode; c1-c7 the company's
// name, address, address2, city, phone, mobile and TIN number; N1 left empty. Throws DbError, and
// a DbError naming the account when a ticked account no longer exists (nothing written then).
void fillAddressLabels(const QVector<LabelAccount>& accounts);

}  // namespace hv
