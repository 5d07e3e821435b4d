#pragma once
// A company whose accounts are only the ones a test adds, and the address book over them.
#include "contacts/frmAddressBook.h"
#include "masters/AccountTestUtil.h"

#include <QTreeWidget>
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
        for (int i = 0; i < book->Lv1->topLevelItemCount(); ++i)
            out << book->Lv1->topLevelItem(i)->text(frmAddressBook::ColName);
        return out;
    }
    QTreeWidgetItem* row(const QString& name) const {
        for (int i = 0; i < book->Lv1->topLevelItemCount(); ++i)
            if (book->Lv1->topLevelItem(i)->text(frmAddressBook::ColName) == name)
                return book->Lv1->topLevelItem(i);
        return nullptr;
    }
    // A click on the row as the user makes it.
    void clickRow(const QString& name) {
        QTreeWidgetItem* item = row(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QRect r = book->Lv1->visualItemRect(item);
        QTest::mouseClick(book->Lv1->viewport(), Qt::LeftButton, {}, QPoint(r.center().x() + 40, r.center().y()));
    }

    std::unique_ptr<frmAddressBook> book;
};

}  // namespace hv::test
