#pragma once
// A company whose accounts are only the ones a test adds, and the address book over them.
#include "contacts/frmAddressBook.h"
#include "masters/AccountTestUtil.h"
#include "app/TypedListModel.h"

#include <QTreeView>
#include <QVariantMap>
#include <memory>

namespace hv::test {

class AddressBookTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        exec(db(), "DELETE FROM Account");
    }
    void TearDown() override {
        book.reset();
        AccountsTest::TearDown();
    }

    // An account with the given columns; AccountsGroupName "Sundry Debtors" unless given.
    qint64 add(const QString& name, QVariantMap columns = {}) {
        const qint64 id = nextKey(db(), "Account", "AccountID");
        columns.insert("AccountID", id);
        columns.insert("AccountName", name);
        if (!columns.contains("AccountsGroupName"))
            columns.insert("AccountsGroupName", "Sundry Debtors");
        insertRow(db(), "Account", columns);
        return id;
    }

    frmAddressBook* open() {
        book = std::make_unique<frmAddressBook>();
        book->show();
        return book.get();
    }

    // The names in the list, in order.
    QStringList names() const {
        QStringList out;
        for (int i = 0; i < book->Lv1Rows->rowCount(); ++i)
            out << book->Lv1Rows->cellText(i, frmAddressBook::ColName);
        return out;
    }
    // The row of the name in the list; -1 when it is not listed.
    int row(const QString& name) const {
        for (int i = 0; i < book->Lv1Rows->rowCount(); ++i)
            if (book->Lv1Rows->cellText(i, frmAddressBook::ColName) == name)
                return i;
        return -1;
    }
    QModelIndex indexOf(const QString& name) const { return book->Lv1Rows->index(row(name), frmAddressBook::ColName); }
    // The tick on the name, as the list shows it, and a tick set as the check box sets it.
    Qt::CheckState tickOf(const QString& name) const {
        return Qt::CheckState(indexOf(name).data(Qt::CheckStateRole).toInt());
    }
    void setTick(const QString& name, Qt::CheckState state) {
        book->Lv1Rows->setData(indexOf(name), int(state), Qt::CheckStateRole);
    }
    // A click on the row as the user makes it.
    void clickRow(const QString& name) {
        ASSERT_GE(row(name), 0) << name.toStdString();
        const QRect r = book->Lv1->visualRect(indexOf(name));
        QTest::mouseClick(book->Lv1->viewport(), Qt::LeftButton, {}, QPoint(r.center().x() + 40, r.center().y()));
    }

    std::unique_ptr<frmAddressBook> book;
};

}  // namespace hv::test
