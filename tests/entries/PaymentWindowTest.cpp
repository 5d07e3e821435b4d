#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "entries/PaymentEntry.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "app/TypedListModel.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "support/BalanceLines.h"
#include "support/KeyPress.h"
#include "support/VoucherTyping.h"
#include "masters/HandBack.h"
#include "masters/frmAccounts.h"
#include "shell/MenuWiring.h"

#include "platform/Xlsx.h"
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QPointer>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Accounts of the fixture beside the company's own (Cash is account 1, group 11).
constexpr qint64 kRent = 5101, kPower = 5102, kParty = 5103, kBank = 5104, kPetty = 5105, kCard = 5106,
                 kWallet = 5107, kOwner = 5108;

class PaymentWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // A group directly under cash-in-hand, so that its accounts count as cash.
        insertRow(db(), "AccountsGroup",
                  {{"AccountsGroupID", 150}, {"AccountsGroupName", "Petty Cash Boxes"}, {"UnderGroupID", 11}});
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            double opBal;
            const char* dc;
        };
        for (const Acc& a : {Acc{kRent, "Rent", 25, 0, "D"}, Acc{kPower, "Power", 25, 0, "D"},
                             Acc{kParty, "Party", 99, 0, "D"}, Acc{kBank, "State Bank", 12, 0, "D"},
                             Acc{kPetty, "Petty Box", 150, 0, "D"}, Acc{kCard, "Visa Card", 20, 0, "D"},
                             Acc{kWallet, "Paytm", 28, 0, "D"}, Acc{kOwner, "Owner's Loan", 2, 1000, "D"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id},
                       {"AccountName", a.name},
                       {"AccountsGroupID", a.group},
                       {"AccountsGroupName", QString("Group %1").arg(a.group)},
                       {"UnderGroupID", 6},
                       {"UnderGroupName", "Current Assets"},
                       {"OpBal", a.opBal},
                       {"DC", a.dc},
                       {"OpBal1", a.opBal}});
    }
    void TearDown() override {
        setClockToday(testToday());
        clearVoucherLoaders();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    static frmPayment* open(const QString& kind) { return ShowPaymentWindow(kind); }

    // Enters one line as the boxes hold it and presses Enter in the narration box.
    static void addLine(frmPayment* w, const QString& dc, const QString& account, const QString& amount,
                        const QString& narration = {}) {
        typeVoucherLine(w, dc, account, amount, narration);
    }

    QVector<QVariantMap> ledger(qint64 id) {
        return rows(db(), "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {id});
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return scalar(db(), sql, params).toLongLong();
    }
    static QStringList lineTexts(const frmPayment* w) {
        QStringList out;
        for (int i = 0; i < w->Lvw1Rows->rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << w->Lvw1Rows->cellText(i, c);
            out << cells.join('|');
        }
        return out;
    }
    static VoucherLine line(qint64 account, const QString& name, bool debit, double amount, const QString& narr = {}) {
        return VoucherLine{account, name, debit, Amount::fromStored(amount), narr};
    }
    static qint64 post(const QString& kind, const QVector<VoucherLine>& lines, const QString& longNarration = {},
                       double vchNo = 1, const QDate& date = QDate(2024, 4, 5)) {
        VoucherHead h;
        h.transactionType = kind;
        h.vchNo = vchNo;
        h.entryDate = date;
        h.longNarration = longNarration;
        h.userId = login().CurrentUserID;
        h.userName = login().CurrentUserName;
        return VoucherPosting::save(h, lines);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
};

// The journal example: three lines, the other-side account, the joined narrations and the signs.
TEST_F(PaymentWindowTest, JournalIsStoredWithOtherSideNarrationsAndSigns) {
    frmPayment* w = open("Journal");
    EXPECT_EQ(w->windowTitle(), "JOURNAL");
    EXPECT_EQ(w->lblHeader->text(), "JOURNAL");
    EXPECT_EQ(w->txtTranType->text(), "Journal");
    addLine(w, "D", "Rent", "1000", "Paid");
    addLine(w, "D", "Power", "500");
    addLine(w, "C", "Cash", "1500");
    w->txtVchNo->setText("4");
    w->txtLongNarration->setText("Rent April");
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 3);
    const qint64 timeLines = count("SELECT COUNT(*) FROM TimeLine");
    msg->clear();
    w->cmdSave_Click();

    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "Journal Entry Saved");
    EXPECT_EQ(msg->records()[0].title, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    const qint64 id = w->txtVoucherID->text().toLongLong();
    const QVariantMap head = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(head.value("TransactionType").toString(), "Journal");
    EXPECT_EQ(head.value("VchNo").toDouble(), 4);
    EXPECT_EQ(head.value("EntryDate").toString(), isoDate(w->dtpDate->date()));
    EXPECT_EQ(head.value("LongNarration").toString(), "Rent April");
    EXPECT_EQ(head.value("UserName").toString(), login().CurrentUserName);
    const QVector<QVariantMap> rowsOf = ledger(id);
    ASSERT_EQ(rowsOf.size(), 3);
    const QStringList ot5{"Power", "Rent", "Rent"};
    const QStringList narr{"Paid, Rent April", "Rent April", "Rent April"};
    const QList<double> amount1{1000, 500, -1500};
    const QList<qint64> accounts{kRent, kPower, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowsOf[i].value("OT5").toString(), ot5[i]);
        EXPECT_EQ(rowsOf[i].value("ShortNarration").toString(), narr[i]);
        EXPECT_EQ(rowsOf[i].value("OM6").toString(), narr[i]);
        EXPECT_EQ(rowsOf[i].value("Amount1").toDouble(), amount1[i]);
        EXPECT_EQ(rowsOf[i].value("AccountID").toLongLong(), accounts[i]);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), timeLines);
    // The save empties the lines and totals and returns to "&Save".
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtTotalDrAmount->text(), "");
    EXPECT_EQ(w->txtTotalCrAmount->text(), "");
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    EXPECT_EQ(w->txtVchNo->text(), "4");
    // the long narration went with its voucher
    EXPECT_EQ(w->txtLongNarration->text(), "");
}

// F4 from any box goes to the long narration; a saved voucher, and a deleted one, take their
// long narration with them, so the next voucher starts without it.
TEST_F(PaymentWindowTest, F4OpensTheLongNarrationAndTheNextVoucherStartsWithoutIt) {
    frmPayment* w = open("Journal");
    ASSERT_TRUE(showActive(w));
    for (QWidget* from : std::initializer_list<QWidget*>{w->txtDate, w->txtVchNo, w->txtAmount}) {
        from->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->txtLongNarration) << from->objectName().toStdString();
    }
    addLine(w, "D", "Rent", "100");
    addLine(w, "C", "Cash", "100");
    w->txtLongNarration->setText("Rent May");
    w->cmdSave_Click();
    EXPECT_EQ(w->txtLongNarration->text(), "");
    addLine(w, "D", "Rent", "50");
    addLine(w, "C", "Cash", "50");
    w->cmdSave_Click();
    const qint64 id = w->txtVoucherID->text().toLongLong();
    EXPECT_EQ(scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString(), "");

    // Reopened with its narration, then deleted: the window is clear for the next one.
    ASSERT_TRUE(w->loadVoucher(id));
    w->txtLongNarration->setText("to go");
    msg->answer(MsgResult::Yes);
    w->cmDelete_Click();
    EXPECT_EQ(w->txtLongNarration->text(), "");
}

// The save's two refusals, in their order, with their titles; nothing is written.
TEST_F(PaymentWindowTest, SaveRefusesAnEmptyOrUnbalancedVoucher) {
    frmPayment* w = open("Payment");
    msg->clear();
    w->cmdSave_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "No Entry To Save");
    EXPECT_EQ(msg->records()[0].title, "Entry Not Saved");

    addLine(w, "D", "Rent", "100");
    msg->clear();
    w->cmdSave_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "Debit & Credit Total Should be Equal");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
}

// Enter pressed again and again through a fresh voucher of each kind: the first account of the
// list and the proposed amount of 0 make no line, so nothing is saved and no key or number used.
TEST_F(PaymentWindowTest, EnterThroughAFreshVoucherStoresNothingWithoutAnAmount) {
    for (const char* kind : {"Journal", "Payment", "Receipt", "Contra"}) {
        SCOPED_TRACE(kind);
        frmPayment* w = open(kind);
        ASSERT_TRUE(showActive(w));
        const qint64 nextKey = VoucherPosting::nextVoucherId();
        w->txtDate->setFocus();
        QApplication::processEvents();
        const QString number = w->txtVchNo->text();
        msg->clear();
        for (int i = 0; i < 7; ++i) {
            pressKey(focused() ? focused() : w, Qt::Key_Return);
            if (!QApplication::activePopupWidget() && QApplication::activeWindow() != w) {
                QApplication::setActiveWindow(w);
                QApplication::processEvents();
            }
        }
        EXPECT_TRUE(msg->saw("The amount of a line cannot be 0.00: type the amount.")) << msg->texts().join(" / ").toStdString();
        EXPECT_FALSE(msg->saw(QString(kind) + " Entry Saved"));
        EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
        EXPECT_EQ(VoucherPosting::nextVoucherId(), nextKey);
        if (!number.isEmpty()) {
            EXPECT_EQ(w->txtVchNo->text(), number);
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A voucher whose lines carry no amount (a handed-over journal of 0.00 lines, or lines given to
// the writer) is refused by the save and stores nothing; a line of 0.00 beside real amounts is
// still a voucher with a debit and a credit.
TEST_F(PaymentWindowTest, AVoucherWithoutADebitAndACreditIsRefused) {
    frmPayment* w = open("Journal");
    w->takeJournal(JournalHandOver{{line(kRent, "Rent", true, 0), line(1, "Cash", false, 0)}, QDate(2024, 4, 5)});
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 2);
    msg->clear();
    w->cmdSave_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, VoucherPosting::noAmountText());
    EXPECT_EQ(msg->records()[0].title, "Entry Not Saved");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);

    EXPECT_THROW(post("Payment", {line(kRent, "Rent", true, 0), line(1, "Cash", false, 0)}), PostingRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    const qint64 id = post("Journal", {line(kRent, "Rent", true, 100), line(kPower, "Power", true, 0),
                                       line(1, "Cash", false, 100)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {id}), 3);
}

// The side rule compares names exactly: the same name on the other side is refused, another
// spelling is not.
TEST_F(PaymentWindowTest, SameAccountOnBothSidesIsRefused) {
    frmPayment* w = open("Journal");
    addLine(w, "D", "Cash", "100");
    addLine(w, "D", "Cash", "50");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);
    msg->clear();
    addLine(w, "C", "Cash", "150");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(msg->lastText(), "Same account cannot be debited and credited in a single voucher");
    msg->clear();
    addLine(w, "C", "CASH", "150");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 3);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w->Lvw1Rows->cellText(2, 0), "1");
    EXPECT_EQ(w->Lvw1Rows->cellText(2, 2), "CASH");
}

// A typed name is resolved to its own account or refused: never the id of the line before.
TEST_F(PaymentWindowTest, NameMatchingNoAccountIsRefused) {
    frmPayment* w = open("Journal");
    addLine(w, "D", "rent", "100");
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 1);
    EXPECT_EQ(w->Lvw1Rows->cellText(0, 0), QString::number(kRent));
    EXPECT_EQ(w->txtAccountID->text(), QString::number(kRent));
    msg->clear();
    addLine(w, "C", "Nobody", "100");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 1);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("Nobody"));
    EXPECT_EQ(w->txtAccountID->text(), "");
    // the typed line stays in the boxes to be corrected
    EXPECT_EQ(w->cboAccountName->currentText(), "Nobody");
    EXPECT_EQ(w->txtAmount->text(), "100");
    // An apostrophe is only a letter of the name.
    addLine(w, "C", "Owner's Loan", "100");
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(w->Lvw1Rows->cellText(1, 0), QString::number(kOwner));
}

struct AmountCase {
    const char* typed;
    bool added;
    const char* shown;    // the Debit cell of the line added
    const char* message;  // the refusal, empty for none
};

// The amount box by the typed-amount rule.
TEST_F(PaymentWindowTest, TypedAmountsAreReadByTheAmountRule) {
    const AmountCase cases[] = {
        {"1,500", true, "1500.00", ""},
        {"100", true, "100.00", ""},
        {"0.5", true, "0.50", ""},
        {"12A", false, "", "*"},
        {"-5", false, "", "The amount of a line cannot be negative."},
        {"", false, "", ""},
        {"99,99,99,999.99", true, "999999999.99", ""},
        {"1,00,00,00,000", false, "", "*"},
        {"-1,00,00,00,000", false, "", "*"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.typed);
        frmPayment* w = open("Journal");
        w->Clear();
        msg->clear();
        addLine(w, "D", "Rent", c.typed);
        EXPECT_EQ(w->Lvw1Rows->rowCount(), c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(w->Lvw1Rows->cellText(0, 3), c.shown);
        }
        const QString expected = QString(c.message) == "*" ? amountRefusal("Amount", c.typed) : QString(c.message);
        EXPECT_EQ(msg->lastText(), expected);
    }
}

// Amounts beyond the one bound never reach the voucher: two of them used to look equal in paise
// and an unbalanced voucher was stored.
TEST_F(PaymentWindowTest, AmountsBeyondTheBoundAreRefusedAndNothingIsStored) {
    frmPayment* w = open("Journal");
    ASSERT_TRUE(showActive(w));
    for (const QString& typed :
         {QStringLiteral("10,00,00,00,00,00,00,00,000"), QStringLiteral("200000000000000000000")}) {
        msg->clear();
        addLine(w, "D", "Rent", typed);
        EXPECT_EQ(w->Lvw1Rows->rowCount(), 0) << typed.toStdString();
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->lastText(),
                  QString("Amount: \"%1\" is too large.\nThe largest amount allowed is 99,99,99,999.99.").arg(typed));
        EXPECT_EQ(focused(), w->txtAmount);
        EXPECT_EQ(w->txtAmount->text(), typed);  // kept to be corrected
    }
    addLine(w, "C", "Party", "1,00,00,00,00,00,00,00,000");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
    msg->clear();
    w->cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "No Entry To Save");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);

    // the bound itself is an amount like any other
    addLine(w, "D", "Rent", "99,99,99,999.99");
    addLine(w, "C", "Party", "99,99,99,999.99");
    msg->clear();
    w->cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Journal Entry Saved");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE Amount = ?", {999999999.99}), 2);
}

// The proposal of the amount box, the totals' form and the side that follows each line.
TEST_F(PaymentWindowTest, TotalsProposalAndSideFlip) {
    frmPayment* w = open("Journal");
    ASSERT_TRUE(showActive(w));
    addLine(w, "D", "Rent", "1000");
    EXPECT_EQ(w->cboDC->currentText(), "C");
    EXPECT_EQ(focused(), w->cboDC);
    addLine(w, "C", "Cash", "400");
    EXPECT_EQ(w->cboDC->currentText(), "D");
    EXPECT_EQ(w->txtTotalDrAmount->text(), "1000.00");
    EXPECT_EQ(w->txtTotalCrAmount->text(), "400.00");
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->txtAmount->text(), "600");
    EXPECT_EQ(focused(), w->txtAmount);

    addLine(w, "C", "State Bank", "600");
    EXPECT_EQ(w->txtTotalCrAmount->text(), "1000.00");
    EXPECT_EQ(focused(), w->cmdSave);
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->txtAmount->text(), "0");

    w->Clear();
    addLine(w, "C", "Cash", "250");
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->txtAmount->text(), "250");
    EXPECT_EQ(w->txtTotalDrAmount->text(), ".00");

    w->Clear();
    addLine(w, "D", "Rent", ".5");
    EXPECT_EQ(w->txtTotalDrAmount->text(), ".50");
}

// A double-click puts a line back into the entry boxes; Delete removes the selected line.
TEST_F(PaymentWindowTest, DoubleClickEditsAndDeleteRemovesALine) {
    frmPayment* w = open("Payment");
    addLine(w, "D", "Rent", "500", "April");
    addLine(w, "C", "Cash", "500");
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 2);
    w->Lvw1_DblClick(0);
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 1);
    EXPECT_EQ(w->Lvw1Rows->cellText(0, 2), "Cash");
    EXPECT_EQ(w->txtTotalDrAmount->text(), ".00");
    EXPECT_EQ(w->txtTotalCrAmount->text(), "500.00");
    EXPECT_EQ(w->cboDC->currentText(), "D");
    EXPECT_EQ(w->cboAccountName->currentText(), "Rent");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(kRent));
    EXPECT_EQ(w->txtAmount->text(), "500.00");
    EXPECT_EQ(w->cboShortNarration->currentText(), "April");
    // Enter in the narration box adds it again, at the end.
    QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(w->Lvw1Rows->cellText(1, 2), "Rent");

    w->Lvw1->setCurrentIndex(w->Lvw1Rows->index(0, 2));
    QTest::keyClick(w->Lvw1, Qt::Key_Delete);
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 1);
    EXPECT_EQ(w->Lvw1Rows->cellText(0, 2), "Rent");
    EXPECT_EQ(w->txtTotalDrAmount->text(), "500.00");
    EXPECT_EQ(w->txtTotalCrAmount->text(), ".00");
    // nothing selected: nothing removed
    w->Lvw1->clearSelection();
    QTest::keyClick(w->Lvw1, Qt::Key_Delete);
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 1);
}

// A line taken back for editing by a double-click brings its own account's balance, as on the
// entry's date, at once; the balance follows the date as well.
TEST_F(PaymentWindowTest, ALineTakenBackShowsItsAccountsBalanceAtOnce) {
    constexpr qint64 kSales = 5120;
    insertRow(db(), "Account", {{"AccountID", kSales}, {"AccountName", "Sales A/c"}, {"AccountsGroupID", 21},
                                {"AccountsGroupName", "Sales Accounts"}, {"OpBal", 0.0}, {"DC", "C"}, {"OpBal1", 0.0}});
    const auto ledgerRow = [this](qint64 voucherId, qint64 account, const QString& name, const QString& date,
                                  const QString& dc, double amount) {
        insertRow(db(), "Ledger", {{"VoucherID", voucherId}, {"AccountID", account}, {"AccountName", name},
                                   {"EntryDate", date}, {"DC", dc}, {"Amount", amount},
                                   {"Amount1", dc == "D" ? amount : -amount}});
    };
    ledgerRow(93, kRent, "Rent", "2024-04-02", "D", 2500.50);
    ledgerRow(94, kSales, "Sales A/c", "2024-04-05", "C", 1000);
    ledgerRow(95, kSales, "Sales A/c", "2024-06-01", "C", 125501.29);
    const QDate day(2024, 4, 10);
    frmPayment* w = open("Journal");
    ASSERT_TRUE(showActive(w));
    ASSERT_TRUE(setPickerDate(w->dtpDate, day));
    w->txtDate->setText(formatDate(day));
    addLine(w, "C", "Sales A/c", "100");
    addLine(w, "D", "Rent", "100");
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 2);
    w->cboAccountName->setEditText("Rent");
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    ASSERT_EQ(w->lblBalance->text(), "(Bal = 2500.50 Dr.)");

    // The user double-clicks the Sales A/c line: a click, then the second press.
    w->Lvw1->scrollTo(w->Lvw1Rows->index(0, 2));
    const QPoint at = w->Lvw1->visualRect(w->Lvw1Rows->index(0, 2)).center();
    QTest::mouseClick(w->Lvw1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->Lvw1->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(w->cboAccountName->currentText(), "Sales A/c");
    EXPECT_EQ(w->lblBalance->text(), ledgerBalanceLine(db(), kSales, day));
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 1000.00 Cr.)");
    // Another date: the balance as on that day.
    const QDate later(2024, 6, 15);
    ASSERT_TRUE(setPickerDate(w->dtpDate, later));
    EXPECT_EQ(w->lblBalance->text(), ledgerBalanceLine(db(), kSales, later));
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 126501.29 Cr.)");
    // A name typed that is no account's shows none; the account's name typed shows its balance.
    w->cboAccountName->setEditText("Sales");
    EXPECT_EQ(w->lblBalance->text(), "");
    w->cboAccountName->setEditText("rent");
    EXPECT_EQ(w->lblBalance->text(), ledgerBalanceLine(db(), kRent, later));
}

// The balance caption: opening balance by its side plus the ledger rows of the account dated on
// or before the entry's date, of both books.
TEST_F(PaymentWindowTest, BalanceCaptionOfTheChosenAccount) {
    insertRow(db(), "Ledger", {{"VoucherID", 90}, {"AccountID", kOwner}, {"AccountName", "Owner's Loan"},
                               {"Amount", 300}, {"DC", "D"}, {"Amount1", 300}, {"EntryDate", "2024-05-01"}});
    insertRow(db(), "Ledger", {{"VoucherID", 91}, {"AccountID", kOwner}, {"AccountName", "Owner's Loan"},
                               {"Amount", 1500}, {"DC", "C"}, {"Amount1", -1500}, {"EntryDate", "2025-01-01"},
                               {"ON5", 1}});
    frmPayment* w = open("Journal");
    w->cboAccountName->setEditText("owner's loan");
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 200.00 Cr.)");
    w->cboAccountName->setEditText("Rent");
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 0.00 Cr.)");
    insertRow(db(), "Ledger", {{"VoucherID", 92}, {"AccountID", kRent}, {"AccountName", "Rent"},
                               {"Amount", 75.5}, {"DC", "D"}, {"Amount1", 75.5}, {"EntryDate", "2024-05-01"}});
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 75.50 Dr.)");
    // A name that is no account's shows no balance at all.
    w->cboAccountName->setEditText("Nobody Known");
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), "");
    // Before the second book's credit of 2025: only the opening and the debit count.
    w->cboAccountName->setEditText("Owner's Loan");
    ASSERT_TRUE(setPickerDate(w->dtpDate, QDate(2024, 6, 1)));
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 1300.00 Dr.)");
}

struct ListCase {
    const char* header;
    const char* side;
    QStringList offered;
    QStringList notOffered;
};

// The accounts offered follow the kind and the side.
TEST_F(PaymentWindowTest, AccountsOfferedPerKindAndSide) {
    const QStringList cashBank{"Cash", "Petty Box", "State Bank"};
    const QStringList others{"Visa Card", "Paytm"};
    const QStringList parties{"Rent", "Party", "Owner's Loan", "Visa Card", "Paytm"};
    const ListCase cases[] = {
        // a group under cash is cash: never a party, on the cash side and in the contra list
        {"PAYMENT", "D", parties, cashBank},
        {"PAYMENT", "C", cashBank, parties},
        {"RECEIPT", "D", cashBank, parties},
        {"RECEIPT", "C", parties, cashBank},
        {"CONTRA", "D", {"Cash", "Petty Box", "State Bank", "Visa Card", "Paytm"}, {"Rent"}},
        {"CONTRA", "C", {"Cash", "Petty Box", "State Bank", "Visa Card", "Paytm"}, {"Party"}},
        {"JOURNAL", "D", cashBank + parties, {}},
        {"JOURNAL", "C", cashBank + parties, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.header, c.side).toStdString());
        const QStringList names = paymentAccountNames(c.header, c.side);
        for (const QString& n : c.offered)
            EXPECT_TRUE(names.contains(n)) << n.toStdString();
        for (const QString& n : c.notOffered)
            EXPECT_FALSE(names.contains(n)) << n.toStdString();
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(names, sorted);
    }
    // The window: Enter in the side box fills the list for its side, no account chosen for the
    // user.
    frmPayment* w = open("Receipt");
    w->cboDC->setCurrentIndex(w->cboDC->findText("D"));
    QTest::keyClick(w->cboDC, Qt::Key_Return);
    QStringList inBox;
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        inBox << w->cboAccountName->itemText(i);
    EXPECT_EQ(inBox, paymentAccountNames("RECEIPT", "D"));
    EXPECT_EQ(w->cboAccountName->currentText(), "");
}

// A clerk who goes by the mouse never presses Enter in the side box: a click into the account box
// of a fresh window, and again after the side is changed by the mouse, finds the list of the kind
// and side in view, with no account chosen for the clerk; what the box holds stays.
TEST_F(PaymentWindowTest, AClickIntoTheAccountBoxFindsTheListOfTheSideInView) {
    const auto inBox = [](frmPayment* w) {
        QStringList out;
        for (int i = 0; i < w->cboAccountName->count(); ++i)
            out << w->cboAccountName->itemText(i);
        return out;
    };
    for (const char* kind : {"Contra", "Payment", "Receipt", "Journal"}) {
        SCOPED_TRACE(kind);
        const QString header = QString(kind).toUpper();
        frmPayment* w = open(kind);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->cboAccountName->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(inBox(w), paymentAccountNames(header, "D"));
        EXPECT_EQ(w->cboAccountName->currentText(), "");
        // a name typed, the side changed by the mouse, a click back: the other side's list, the name kept
        QTest::keyClicks(w->cboAccountName->lineEdit(), "Ren");
        const QString held = w->cboAccountName->currentText();
        QTest::mouseClick(w->cboDC, Qt::LeftButton);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : w->cboDC, Qt::Key_Escape);
        w->cboDC->setCurrentIndex(w->cboDC->findText("C"));
        QTest::mouseClick(w->cboAccountName->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(inBox(w), paymentAccountNames(header, "C"));
        EXPECT_EQ(w->cboAccountName->currentText(), held);
        EXPECT_TRUE(held.startsWith("Ren")) << held.toStdString();
        w->cboAccountName->setEditText(QString());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// The bank chosen, then the side turned from D to C with the mouse: Enter in the side box brings
// the list of the new side and keeps the bank in the box (never the side's first account), and
// the line goes in as C State Bank.
TEST_F(PaymentWindowTest, ASideChangedAfterTheAccountIsChosenKeepsTheAccount) {
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    addLine(w, "D", "Rent", "3,000");
    w->cboDC->setCurrentIndex(w->cboDC->findText("D"));
    w->cboAccountName->setEditText("State Bank");
    // the side changed by a click on its list, as a mouse does
    QTest::mouseClick(w->cboDC, Qt::LeftButton);
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : w->cboDC, Qt::Key_Escape);
    w->cboDC->setCurrentIndex(w->cboDC->findText("C"));
    backToWindow(w, w->cboDC);
    pressKey(w->cboDC, Qt::Key_Return);
    if (QApplication::activePopupWidget())
        pressKey(w->cboAccountName, Qt::Key_Escape);
    backToWindow(w, w->cboAccountName);
    EXPECT_EQ(w->cboAccountName->currentText(), "State Bank");
    EXPECT_EQ(w->cboAccountName->count(), paymentAccountNames("PAYMENT", "C").size());
    pressKey(w->cboAccountName, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtAmount);
    EXPECT_EQ(w->txtAmount->text(), "3000");
    pressKey(w->txtAmount, Qt::Key_Return);
    if (QApplication::activePopupWidget())
        pressKey(w->cboShortNarration, Qt::Key_Escape);
    backToWindow(w, w->cboShortNarration);
    pressKey(w->cboShortNarration, Qt::Key_Return);
    EXPECT_EQ(lineTexts(w), (QStringList{QString("%1|D|Rent|3000.00||").arg(kRent),
                                         QString("%1|C|State Bank||3000.00|").arg(kBank)}));
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// A group made under the group under cash: its account is a cash account on the cash side of a
// payment and of a receipt, in the window's list, and a payment from it is saved.
TEST_F(PaymentWindowTest, CashOfAGroupTwoLevelsUnderCashIsOffered) {
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 151}, {"AccountsGroupName", "Branch Cash Boxes"}, {"UnderGroupID", 150}});
    insertRow(db(), "Account",
              {{"AccountID", 5120}, {"AccountName", "Branch Box"}, {"AccountsGroupID", 151},
               {"AccountsGroupName", "Branch Cash Boxes"}, {"UnderGroupID", 150},
               {"UnderGroupName", "Petty Cash Boxes"}, {"OpBal", 500}, {"DC", "D"}, {"OpBal1", 500}});
    EXPECT_TRUE(paymentAccountNames("PAYMENT", "C").contains("Branch Box"));
    EXPECT_TRUE(paymentAccountNames("RECEIPT", "D").contains("Branch Box"));

    frmPayment* w = open("Payment");
    w->cboDC->setCurrentIndex(w->cboDC->findText("C"));
    QTest::keyClick(w->cboDC, Qt::Key_Return);
    EXPECT_GE(w->cboAccountName->findText("Branch Box"), 0);
    addLine(w, "D", "Rent", "120");
    addLine(w, "C", "Branch Box", "120");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE AccountID = 5120 AND DC = 'C' AND Amount = 120"), 1)
        << msg->lastText().toStdString();
}

// The standard narrations of the kind the window holds, in the order they were entered.
TEST_F(PaymentWindowTest, NarrationsFollowTheKind) {
    for (const auto& [name, entry] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Rent paid", "Payment"}, {"Fees received", "Receipt"}, {"Advance paid", "Payment"},
             {"Cash deposited", "Contra"}}) {
        insertRow(db(), "StdNarration", {{"StdNarrationName", name}, {"Entry", entry}});
    }
    frmPayment* w = open("Payment");
    auto items = [w] {
        QStringList out;
        for (int i = 0; i < w->cboShortNarration->count(); ++i)
            out << w->cboShortNarration->itemText(i);
        return out;
    };
    EXPECT_EQ(items(), (QStringList{"Rent paid", "Advance paid"}));
    w->cboShortNarration->setEditText("typed");
    ShowPaymentWindow("Receipt");
    EXPECT_EQ(items(), QStringList{"Fees received"});
    // Another kind starts a clean entry: the typed narration went with the one of the Payment.
    EXPECT_EQ(w->cboShortNarration->currentText(), "");
    ShowPaymentWindow("Journal");
    EXPECT_TRUE(items().isEmpty());
}

// A window first brought up by a reopen that failed holds no kind yet: it keeps the header it
// opens with and the payment narrations under it; the menu's kind is then taken without a
// question, since nothing was typed.
TEST_F(PaymentWindowTest, WindowUpFromAFailedReopenHoldsNoKindUntilTheMenuGivesOne) {
    insertRow(db(), "StdNarration", {{"StdNarrationName", "Rent paid"}, {"Entry", "Payment"}});
    insertRow(db(), "StdNarration", {{"StdNarrationName", "Fees received"}, {"Entry", "Receipt"}});
    LoadPaymentForUpdate(QString("abc"));
    frmPayment* w = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(w, nullptr);
    auto items = [w] {
        QStringList out;
        for (int i = 0; i < w->cboShortNarration->count(); ++i)
            out << w->cboShortNarration->itemText(i);
        return out;
    };
    EXPECT_EQ(w->lblHeader->text(), "PAYMENT");
    EXPECT_EQ(w->windowTitle(), "PAYMENT");
    EXPECT_EQ(w->txtTranType->text(), "");
    EXPECT_EQ(items(), QStringList{"Rent paid"});
    EXPECT_FALSE(w->cmdSave->isEnabled());

    msg->clear();
    EXPECT_EQ(ShowPaymentWindow("Receipt"), w);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w->lblHeader->text(), "RECEIPT");
    EXPECT_EQ(w->windowTitle(), "RECEIPT");
    EXPECT_EQ(w->txtTranType->text(), "Receipt");
    EXPECT_EQ(items(), QStringList{"Fees received"});
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

struct NumberCase {
    const char* mode;
    const char* kind;
    const char* before;
    const char* proposed;
};

// The number proposed when the number box gets the focus in "&Save" mode.
TEST_F(PaymentWindowTest, NumberingFollowsTheJournalMode) {
    for (int n = 1; n <= 11; ++n)
        post("Payment", {line(kRent, "Rent", true, 10), line(1, "Cash", false, 10)}, {}, n);
    const NumberCase cases[] = {
        {"Automatic", "Payment", "", "12"},
        {"Automatic", "Contra", "", "1"},
        {"Daily", "Payment", "3", "12"},
        {"Manual", "Payment", "", ""},
        {"Manual", "Payment", "7", "7"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode, c.kind).toStdString());
        exec(db(), "UPDATE VoucherNumbering SET Journal = ?", {c.mode});
        auto* w = new frmPayment;  // the mode is read when the window opens
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setKind(c.kind);
        w->txtVchNo->setText(c.before);
        ASSERT_TRUE(showActive(w));
        w->txtVchNo->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w->txtVchNo->text(), c.proposed);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Under "Manual" an empty number is stored as 0.
    exec(db(), "UPDATE VoucherNumbering SET Journal = 'Manual'");
    frmPayment* w = open("Payment");
    addLine(w, "D", "Rent", "10");
    addLine(w, "C", "Cash", "10");
    w->txtVchNo->clear();
    w->cmdSave_Click();
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID = ?", {w->txtVoucherID->text().toLongLong()})
                  .toDouble(),
              0);
}

// Replacing a reopened voucher keeps its key; the number box keeps its number in update mode.
TEST_F(PaymentWindowTest, ReplaceKeepsTheKeyAndWritesOnlyTheNewLines) {
    const qint64 first = post("Journal", {line(kRent, "Rent", true, 100), line(kPower, "Power", true, 100),
                                          line(1, "Cash", false, 150), line(kBank, "State Bank", false, 50)});
    const qint64 other = post("Payment", {line(kRent, "Rent", true, 10), line(1, "Cash", false, 10)});
    frmPayment* w = open("Journal");
    ASSERT_TRUE(w->loadVoucher(first));
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 4);
    ASSERT_TRUE(showActive(w));
    w->txtVchNo->setText("33");
    w->txtVchNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtVchNo->text(), "33");
    w->Clear();
    addLine(w, "D", "Party", "700");
    addLine(w, "C", "Cash", "700");
    msg->clear();
    w->cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Journal Entry Saved");
    EXPECT_EQ(w->txtVoucherID->text(), QString::number(first));
    const QVector<QVariantMap> now = ledger(first);
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].value("AccountName").toString(), "Party");
    EXPECT_EQ(now[1].value("AccountName").toString(), "Cash");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {first}), 1);
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID = ?", {first}).toDouble(), 33);
    EXPECT_EQ(ledger(other).size(), 2);
    // Back in "&Save" mode: the next voucher takes a new key.
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    addLine(w, "D", "Rent", "5");
    addLine(w, "C", "Cash", "5");
    w->cmdSave_Click();
    EXPECT_EQ(w->txtVoucherID->text(), QString::number(other + 1));
}

// Delete asks first; No keeps everything, Yes removes every row of the voucher.
TEST_F(PaymentWindowTest, DeleteAsksAndRemovesTheVoucher) {
    const qint64 keep = post("Payment", {line(kRent, "Rent", true, 10), line(1, "Cash", false, 10)});
    const qint64 id = post("Payment", {line(kRent, "Rent", true, 20), line(1, "Cash", false, 20)});
    frmPayment* w = open("Payment");
    EXPECT_FALSE(w->cmDelete->isVisibleTo(w));
    ASSERT_TRUE(w->loadVoucher(id));
    EXPECT_TRUE(w->cmDelete->isVisibleTo(w));

    msg->clear();
    msg->answer(MsgResult::No);
    w->cmDelete_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "Are You To Delete Entry");
    EXPECT_EQ(msg->records()[0].title, "Sale");
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Question);
    EXPECT_EQ(ledger(id).size(), 2);
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");

    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmDelete_Click();
    EXPECT_EQ(msg->lastText(), "Payment Delete Sucessfully");
    EXPECT_EQ(ledger(id).size(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {id}), 0);
    EXPECT_EQ(ledger(keep).size(), 2);
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    // The deleted key is not given again.
    EXPECT_EQ(VoucherPosting::nextVoucherId(), id + 1);
    // The key box still names the deleted voucher; a second click acts on nothing and says why.
    msg->clear();
    w->cmDelete_Click();
    EXPECT_EQ(msg->texts(), QStringList{"Open a saved voucher from the register to delete it."});
    EXPECT_EQ(ledger(keep).size(), 2);
}

// A failing statement reaches the save's error box; the lines stay and nothing is written.
TEST_F(PaymentWindowTest, FailedSaveKeepsTheLinesAndWritesNothing) {
    frmPayment* w = open("Payment");
    addLine(w, "D", "Rent", "100");
    addLine(w, "C", "Cash", "100");
    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kRent});
    msg->clear();
    w->cmdSave_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->records()[0].text.endsWith(" \n"));
    EXPECT_TRUE(msg->records()[0].text.contains("Rent"));
    EXPECT_EQ(msg->records()[0].title, "");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
}

struct DateCase {
    const char* typed;
    QDate pickerBefore;
    const char* shown;  // empty: refused
    const char* says = "Date not valid!!!";  // the refusal
};

// Enter in the date box completes the date by the window's year rule.
TEST_F(PaymentWindowTest, TypedDatesInTheDateBox) {
    const DateCase cases[] = {
        {"20-11", QDate(2024, 6, 1), "20-11-2024"},
        {"20-1", QDate(2024, 6, 1), "20-01-2025"},
        {"20.1", QDate(2024, 6, 1), "20-01-2025"},
        {"15-06-2024", QDate(2024, 6, 1), "15-06-2024"},
        // a full date outside the year: refused with the reason, not moved
        {"20-11-2022", QDate(2024, 8, 12), "", "Date not valid!!!\n\n20-11-2022 lies outside the financial year 01-04-2024 To 31-03-2025."},
        {"20-11-24", QDate(2024, 8, 12), "20-11-2024"},
        {"30-02-2025", QDate(2024, 6, 1), ""},
        {"32-13", QDate(2024, 6, 1), ""},
    };
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(w->dtpDate->setDate(c.pickerBefore));
        w->txtDate->setFocus();
        QApplication::processEvents();
        w->txtDate->clear();
        QTest::keyClicks(w->txtDate, c.typed);
        msg->clear();
        QTest::keyClick(w->txtDate, Qt::Key_Return);
        QApplication::processEvents();
        if (QString(c.shown).isEmpty()) {
            EXPECT_EQ(msg->lastText(), c.says);
            EXPECT_EQ(focused(), w->txtDate);
            EXPECT_EQ(w->dtpDate->date(), c.pickerBefore);
        } else {
            EXPECT_TRUE(msg->records().empty());
            EXPECT_EQ(w->txtDate->text(), c.shown);
            EXPECT_EQ(formatDate(w->dtpDate->date()), c.shown);
            EXPECT_EQ(focused(), w->txtVchNo);
        }
    }
    // Letters do not reach the box.
    w->txtDate->clear();
    w->txtDate->setFocus();
    QTest::keyClicks(w->txtDate, "1a-B4");
    EXPECT_EQ(w->txtDate->text(), "1-4");
}

// The first date by Options.OT15, with today inside the company's year and outside it.
TEST_F(PaymentWindowTest, DefaultDateByTheCompanyOption) {
    post("Receipt", {line(1, "Cash", true, 10), line(kParty, "Party", false, 10)}, {}, 1, QDate(2024, 8, 12));
    post("Payment", {line(kRent, "Rent", true, 10), line(1, "Cash", false, 10)}, {}, 1, QDate(2024, 6, 3));
    struct Today {
        QDate date;
        bool inYear;
    };
    const Today todays[] = {{QDate(2024, 10, 15), true}, {QDate(2026, 5, 20), false}, {QDate(2023, 12, 1), false}};
    for (const Today& t : todays) {
        setClockToday(t.date);
        for (const char* option : {"Show Max Date", "Show Last Voucher Date", "Show Current Date"}) {
            SCOPED_TRACE(testing::Message() << option << ", today " << formatDate(t.date).toStdString());
            exec(db(), "UPDATE Options SET OT15 = ?", {option});
            refreshCompanyOptions();
            frmPayment w;
            EXPECT_EQ(w.txtDate->text(), formatDate(w.dtpDate->date()));
            if (QString(option) == "Show Max Date") {
                EXPECT_EQ(w.txtDate->text(), "12-08-2024");
            } else {
                // The kind is not written yet when the window opens: today's date (refused by a
                // picker whose year it lies outside), never the last payment's.
                EXPECT_NE(w.txtDate->text(), "03-06-2024");
                if (t.inYear) {
                    EXPECT_EQ(w.dtpDate->date(), t.date);
                } else {
                    EXPECT_NE(w.dtpDate->date(), t.date);
                    EXPECT_GE(w.dtpDate->date(), QDate(2024, 4, 1));
                    EXPECT_LE(w.dtpDate->date(), QDate(2025, 3, 31));
                }
            }
        }
    }
}

// The receipt reopened through the dispatcher.
TEST_F(PaymentWindowTest, ReopenedReceiptFillsTheWindow) {
    RegisterPaymentLoaders();
    const qint64 id = post("Receipt", {line(1, "Cash", true, 500), line(kParty, "Party", false, 500)}, {}, 9);
    frmPayment* w = open("Payment");
    w->cboAccountName->setEditText("half typed");
    LoadVoucherForUpdate(QString("%1.9").arg(id));
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(lineTexts(w), (QStringList{"1|D|Cash|500.00||", QString("%1|C|Party||500.00|").arg(kParty)}));
    EXPECT_EQ(w->txtTotalDrAmount->text(), "500.00");
    EXPECT_EQ(w->txtTotalCrAmount->text(), "500.00");
    EXPECT_EQ(w->windowTitle(), "RECEIPT");
    EXPECT_EQ(w->lblHeader->text(), "RECEIPT");
    EXPECT_EQ(w->txtTranType->text(), "Receipt");
    EXPECT_EQ(w->txtVchNo->text(), "9");
    EXPECT_EQ(w->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");
    EXPECT_TRUE(w->cmDelete->isVisibleTo(w));
    EXPECT_EQ(w->txtDate->text(), "05-04-2024");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 4, 5));
    EXPECT_EQ(w->txtLongNarration->text(), "");
    EXPECT_EQ(w->cboAccountName->currentText(), "half typed");
    // Every kind of the window, and only the journals of an empty SubType, come back here.
    for (const char* kind : {"Payment", "Contra", "Journal"}) {
        const qint64 k = post(kind, {line(kRent, "Rent", true, 1), line(kBank, "State Bank", false, 1)});
        LoadVoucherForUpdate(QString::number(k));
        EXPECT_EQ(w->txtTranType->text(), kind);
        EXPECT_EQ(w->txtVoucherID->text(), QString::number(k));
    }
    insertRow(db(), "Voucher", {{"VoucherID", 40000}, {"TransactionType", "Journal"}, {"SubType", "Draw"}});
    LoadVoucherForUpdate("40000");
    EXPECT_NE(w->txtVoucherID->text(), "40000");
}

// A voucher reopened, changed and saved again: the same key, exactly the new lines, in their
// order, and the long narration once.
TEST_F(PaymentWindowTest, ReopenedVoucherSavedAgainDoesNotRepeatTheLongNarration) {
    const qint64 id = post("Journal", {line(1, "Cash", false, 1500), line(kRent, "Rent", true, 1000, "Paid"),
                                       line(kPower, "Power", true, 500)},
                           "Rent April");
    frmPayment* w = open("Journal");
    LoadPaymentForUpdate(QString::number(id));
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 3);
    EXPECT_EQ(w->Lvw1Rows->cellText(0, 2), "Cash");  // the order written
    EXPECT_EQ(w->Lvw1Rows->cellText(1, 5), "Paid");
    EXPECT_EQ(w->Lvw1Rows->cellText(2, 5), "");
    EXPECT_EQ(w->txtLongNarration->text(), "Rent April");

    // Power's line goes, Rent's line takes it over.
    w->Lvw1_DblClick(2);
    w->Lvw1_DblClick(1);
    EXPECT_EQ(w->cboShortNarration->currentText(), "Paid");
    addLine(w, "D", "Rent", "1500", "Paid");
    w->cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Journal Entry Saved");
    const QVector<QVariantMap> now = ledger(id);
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].value("AccountName").toString(), "Cash");
    EXPECT_EQ(now[0].value("ShortNarration").toString(), "Rent April");
    EXPECT_EQ(now[1].value("AccountName").toString(), "Rent");
    EXPECT_EQ(now[1].value("ShortNarration").toString(), "Paid, Rent April");
    EXPECT_EQ(now[1].value("OM6").toString(), "Paid, Rent April");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(scalar(db(), "SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {id}).toDouble(), 0);

    // Saved a second time without a change: the rows stay the same.
    LoadPaymentForUpdate(QString::number(id));
    w->cmdSave_Click();
    EXPECT_EQ(ledger(id)[1].value("ShortNarration").toString(), "Paid, Rent April");
}

struct NarrationCase {
    const char* stored;
    const char* longNarration;
    const char* line;
};

TEST(PaymentLineNarration, LongNarrationIsTakenOffTheEnd) {
    const NarrationCase cases[] = {
        {"Paid, Rent April", "Rent April", "Paid"},
        {"PaidRent April", "Rent April", "Paid"},  // as an older version stored it
        {"Paid, , Rent April", "Rent April", "Paid, "},
        {"Rent April", "Rent April", ""},
        {"Paid", "", "Paid"},
        {"Paid in cash", "Rent April", "Paid in cash"},
        {"Rent April paid", "Rent April", "Rent April paid"},
    };
    for (const NarrationCase& c : cases)
        EXPECT_EQ(lineNarrationOf(c.stored, c.longNarration), QString(c.line)) << c.stored;
}

// The cheque a bank line names is a cheque number: the one of its own cheque box, else a number
// typed after a cheque word in its own narration (read apart from the long narration however it
// was joined), or typed as the whole of it; blanks, letter case and leading zeros aside. Words,
// receipt, case and bill numbers, names and amounts name none, whoever wrote them.
TEST(BankLineCheque, IsTheChequeNumberTheLineCarriesOrTheClerkTyped) {
    struct Case {
        const char* chequeNo;
        const char* stored;
        const char* longNarration;
        const char* key;  // empty: names no cheque
    };
    const Case cases[] = {
        {"", "Chq 100503 rent", "", "100503"},
        {"", "Chq 100503 rnet", "", "100503"},
        {"", "CHQ  100503", "", "100503"},
        {"", "Cheque No. 000451", "", "451"},
        {"", "Ch. #451", "", "451"},
        {"", "chq no:451, Sharma Bros", "", "451"},
        {"", "100503", "", "100503"},
        {"", " 00100503 ", "", "100503"},
        {"", "Chq 2, Loan paid", "Loan paid", "2"},
        {"", "Chq 2Loan paid", "Loan paid", "2"},  // as the last version stored it
        {"", "Chq 2, Loan paid", "Loan repaid", "2"},  // its long narration mended since
        {"", "Loan paid, Chq 9 by cash", "Loan paid, Chq 9 by cash", ""},  // the long narration's
        {"", "Transfer", "", ""},
        {"", "Transfer to HDFC", "", ""},
        {"", "Rent", "Office rent for March", ""},
        {"", "Rect No. 5;June", "June", ""},
        {"", "To Rect No. 6;", "", ""},
        {"", "; Case No :23", "", ""},
        {"", "Transfer; Case No :23", "Transfer", ""},
        {"", "23; Case No :23", "23", ""},  // a quick receipt narrated "23" against case 23
        {"", "EMI for case 23; Case No :23", "EMI for case 23", ""},
        {"", "EMI for case 23", "", ""},
        {"", "Case No. 23; Name : Ravi Kumar", "", ""},
        {"", " State Bank 12/04/24 Bill No. = 23 Value: 50000, Ravi Kumar", "", ""},
        {"", "Paid 3000 to Sharma Bros", "", ""},
        {"", "Cheque from Ravi Kumar", "", ""},
        {"", "Chq Dt. 12-04-2024", "", ""},
        {" 456789 ", "Chq No. 456789,Rent", "Rent", "456789"},
        {"000451", "Transfer", "", "451"},
        {"RTGS 1a", "", "", "rtgs1a"},
        {"123456", "Chq 100503", "", "123456"},  // the box, never the narration
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineChequeOf(c.chequeNo, c.stored, c.longNarration).key, QString(c.key))
            << c.chequeNo << " | " << c.stored << " | " << c.longNarration;
    EXPECT_EQ(lineChequeOf("", "Chq 2, Loan paid", "Loan paid").named(), "\"Chq 2\"");
    EXPECT_EQ(lineChequeOf("456789", "Chq No. 456789,Rent", "Rent").named(), "cheque 456789");
    EXPECT_EQ(lineChequeOf("", "Transfer to HDFC", "").named(), "");
    EXPECT_EQ(lineChequeOf("", "23; Case No :23", "23").own, "");
}

// A voucher that cannot be loaded leaves the window empty with Save disabled until a new
// voucher is started.
TEST_F(PaymentWindowTest, FailedLoadLeavesTheWindowEmptyWithSaveDisabled) {
    const qint64 id = post("Payment", {line(kRent, "Rent", true, 20), line(1, "Cash", false, 20)}, "x", 3);
    frmPayment* w = open("Payment");
    ASSERT_TRUE(w->loadVoucher(id));
    // a voucher dated outside the financial year would be saved again under the picker's date
    insertRow(db(), "Voucher", {{"VoucherID", 60}, {"TransactionType", "Payment"}, {"EntryDate", "2023-05-01"}});
    insertRow(db(), "Ledger", {{"VoucherID", 60}, {"AccountID", kRent}, {"AccountName", "Rent"}, {"DC", "D"},
                               {"Amount", 5}, {"Amount1", 5}, {"EntryDate", "2023-05-01"}});
    for (const char* openRecord : {"999", "abc", "60"}) {
        SCOPED_TRACE(openRecord);
        ASSERT_TRUE(w->loadVoucher(id));
        msg->clear();
        LoadPaymentForUpdate(QString(openRecord));
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_TRUE(msg->lastText().startsWith("Error "));
        EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
        EXPECT_EQ(w->txtVoucherID->text(), "");
        EXPECT_EQ(w->cmdSave->text(), "&Save");
        EXPECT_FALSE(w->cmdSave->isEnabled());
        EXPECT_FALSE(w->cmDelete->isVisibleTo(w));
        w->cmdSave_Click();
        EXPECT_EQ(ledger(id).size(), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);
        EXPECT_EQ(scalar(db(), "SELECT EntryDate FROM Voucher WHERE VoucherID = 60").toString(), "2023-05-01");
    }
    ShowPaymentWindow("Payment");
    EXPECT_TRUE(w->cmdSave->isEnabled());

    // A head without lines reopens under its own key and date, not those of the voucher before.
    insertRow(db(), "Voucher", {{"VoucherID", 77}, {"TransactionType", "Payment"}, {"EntryDate", "2024-09-09"},
                                {"VchNo", 5}});
    ASSERT_TRUE(w->loadVoucher(id));
    ASSERT_TRUE(w->loadVoucher(77));
    EXPECT_EQ(w->txtVoucherID->text(), "77");
    EXPECT_EQ(w->txtDate->text(), "09-09-2024");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
}

// The Excel frame: shown by its label, its file put into the path box, hidden by Esc before
// Esc closes the window.
TEST_F(PaymentWindowTest, ExcelFrameAndEsc) {
    frmPayment::setFileChooser([](QWidget*, const QString& title, const QString& filter) {
        EXPECT_EQ(title, "Select Only Excel File");
        EXPECT_TRUE(filter.startsWith("Apps (*.xls)"));
        return QString("/tmp/none/book.xls");
    });
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    EXPECT_FALSE(w->fraImport->isVisible());
    EXPECT_EQ(w->fraImport->title(), "EXCEL DATA IMPORT UTILITY");
    QTest::mouseClick(w->lblImport, Qt::LeftButton);
    EXPECT_TRUE(w->fraImport->isVisible());
    EXPECT_EQ(focused(), w->cmdSelectExcelFile);
    msg->clear();
    QTest::mouseClick(w->cmdSelectExcelFile, Qt::LeftButton);
    EXPECT_EQ(w->txtPath->text(), "/tmp/none/book.xls");
    EXPECT_EQ(w->txtToRow->text(), "");
    EXPECT_TRUE(msg->records().empty());
    frmPayment::setFileChooser({});

    QPointer<frmPayment> guard(w);
    QTest::keyClick(w->txtAmount, Qt::Key_Escape);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(w->fraImport->isVisible());
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->txtAmount, Qt::Key_Escape);
    EXPECT_FALSE(guard && guard->isVisible());
}

// A workbook that can be read: its rows in use go into the row boxes, from row 2.
TEST_F(PaymentWindowTest, ExcelFrameCountsTheWorkbookRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    {
        XlsxWriter book(path);
        book.addSheet();
        for (int r = 0; r < 7; ++r)
            book.writeText(r, 0, QString("row %1").arg(r + 1));
        book.close();
    }
    frmPayment::setFileChooser([&](QWidget*, const QString&, const QString&) { return path; });
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    QTest::mouseClick(w->lblImport, Qt::LeftButton);
    msg->clear();
    QTest::mouseClick(w->cmdSelectExcelFile, Qt::LeftButton);
    frmPayment::setFileChooser({});
    EXPECT_EQ(w->txtPath->text(), path);
    EXPECT_EQ(w->txtFromRow->text(), "2");
    EXPECT_EQ(w->txtToRow->text(), "7");
    EXPECT_TRUE(msg->records().empty());
}

// A payment entered by keyboard alone along the Enter path, then saved.
TEST_F(PaymentWindowTest, PaymentByKeyboardAlongTheEnterPath) {
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    w->txtDate->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(w->txtDate, "5-4");
    pressKey(w->txtDate, Qt::Key_Return);
    EXPECT_EQ(w->txtDate->text(), "05-04-2024");
    ASSERT_EQ(focused(), w->txtVchNo);
    EXPECT_EQ(w->txtVchNo->text(), "1");
    pressKey(focused(), Qt::Key_Return);
    ASSERT_EQ(focused(), w->cboDC);
    EXPECT_EQ(w->cboDC->currentText(), "D");

    // One line: the side confirmed, an account typed, the amount, the narration.
    const auto enterLine = [w](const QString& account, const QString& amount, const QString& narration) {
        pressKey(w->cboDC, Qt::Key_Return);  // fills the account list; the list drops down
        if (QApplication::activePopupWidget())
            pressKey(w->cboAccountName, Qt::Key_Escape);
        backToWindow(w, w->cboAccountName);
        ASSERT_EQ(focused(), w->cboAccountName);
        w->cboAccountName->lineEdit()->selectAll();
        QTest::keyClicks(w->cboAccountName, account);
        pressKey(w->cboAccountName, Qt::Key_Return);
        ASSERT_EQ(focused(), w->txtAmount);
        if (!amount.isEmpty())
            QTest::keyClicks(w->txtAmount, amount);
        pressKey(w->txtAmount, Qt::Key_Return);
        if (QApplication::activePopupWidget())
            pressKey(w->cboShortNarration, Qt::Key_Escape);
        backToWindow(w, w->cboShortNarration);
        ASSERT_EQ(focused(), w->cboShortNarration);
        QTest::keyClicks(w->cboShortNarration, narration);
        pressKey(w->cboShortNarration, Qt::Key_Return);
    };
    enterLine("Rent", "1,200", "April");
    EXPECT_EQ(focused(), w->cboDC);
    EXPECT_EQ(w->cboDC->currentText(), "C");
    EXPECT_EQ(w->lblBalance->text(), "(Bal = 0.00 Cr.)");
    enterLine("Cash", "", "");  // the amount proposed, 1200, taken as it is
    EXPECT_EQ(lineTexts(w), (QStringList{QString("%1|D|Rent|1200.00||April").arg(kRent), "1|C|Cash||1200.00|"}));
    ASSERT_EQ(focused(), w->cmdSave);
    msg->clear();
    pressKey(w->cmdSave, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(), "Payment Entry Saved");
    EXPECT_EQ(focused(), w->txtDate);
    const QVariantMap head = firstRow(db(), "SELECT * FROM Voucher");
    EXPECT_EQ(head.value("TransactionType").toString(), "Payment");
    EXPECT_EQ(head.value("EntryDate").toString(), "2024-04-05");
    EXPECT_EQ(head.value("VchNo").toDouble(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {head.value("VoucherID")}), 2);
}

// The four menu items open the one window as their kind; another kind starts a clean entry (the
// question first, as lines were entered), and the running program's dispatcher knows the window.
TEST_F(PaymentWindowTest, MenuItemsOpenTheWindowAsTheirKind) {
    WireMenus();
    const struct {
        const char* item;
        const char* kind;
    } items[] = {{"mnuPayment", "Payment"}, {"mnuReceipt", "Receipt"}, {"mnuContra", "Contra"}, {"mnuJournal", "Journal"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        msg->clear();
        ASSERT_TRUE(MDIForm1::runOpener(it.item));
        frmPayment* w = openWindow<frmPayment>("frmPayment");
        ASSERT_TRUE(w);
        EXPECT_EQ(w->txtTranType->text(), it.kind);
        EXPECT_EQ(w->lblHeader->text(), QString(it.kind).toUpper());
        EXPECT_EQ(w->windowTitle(), QString(it.kind).toUpper());
        EXPECT_EQ(msg->texts(), QString(it.item) == "mnuReceipt" ? QStringList{"Do You Want to Cancel Entry?"}
                                                                 : QStringList{});
        if (QString(it.item) == "mnuPayment")
            addLine(w, "D", "Rent", "10");
        EXPECT_EQ(w->Lvw1Rows->rowCount(), QString(it.item) == "mnuPayment" ? 1 : 0);
    }
    const qint64 id = post("Contra", {line(1, "Cash", true, 5), line(kBank, "State Bank", false, 5)});
    LoadVoucherForUpdate(QString::number(id));
    EXPECT_EQ(openWindow<frmPayment>("frmPayment")->txtVoucherID->text(), QString::number(id));
}

// F3 in the account box opens the account window under the tag "SPAYMENT"; the account saved
// there comes back into the refreshed account box.
TEST_F(PaymentWindowTest, F3CreatesAnAccountForTheAccountBox) {
    frmPayment* w = open("Journal");
    ASSERT_TRUE(showActive(w));
    QTest::keyClick(w->cboAccountName, Qt::Key_F3);
    QPointer<frmAccounts> accounts = openWindow<frmAccounts>("frmAccounts");
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->txtEntryFocus->text(), "SPAYMENT");
    insertRow(db(), "Account", {{"AccountID", 5200}, {"AccountName", "Telephone"}, {"AccountsGroupID", 25}});
    EXPECT_TRUE(HandBack::deliver("frmAccounts", "SPAYMENT", "Telephone", HandBackWrite::WhenSaved));
    EXPECT_EQ(w->cboAccountName->currentText(), "Telephone");
    EXPECT_GE(w->cboAccountName->findText("Telephone"), 0);
    accounts->close();
}

// A failing query in a handler shows the standard error box and the window goes on.
TEST_F(PaymentWindowTest, DatabaseErrorsOfHandlersReachTheErrorBox) {
    frmPayment* w = open("Payment");
    addLine(w, "D", "Rent", "10");
    exec(db(), "ALTER TABLE StdNarration RENAME TO StdNarrationGone");
    exec(db(), "ALTER TABLE Account RENAME TO AccountGone");
    const std::function<void()> steps[] = {
        [w] { w->setKind("Receipt"); },                                 // narrations
        [w] { QTest::keyClick(w->cboDC, Qt::Key_Return); },              // account list
        [w] { QTest::keyClick(w->cboAccountName, Qt::Key_Return); },     // balance
        [w] { addLine(w, "C", "Cash", "10"); },                         // account of the line
    };
    int i = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(i++);
        msg->clear();
        step();
        // (leaving the account box resolves its name: a box of its own)
        ASSERT_GE(msg->records().size(), 1u);
        for (const MsgRecord& r : msg->records()) {
            EXPECT_TRUE(r.text.startsWith("Error ")) << r.text.toStdString();
            EXPECT_EQ(r.title, "");
        }
    }
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 1);
}

// The picker's date goes into the date box when the picker is left.
TEST_F(PaymentWindowTest, PickedDateIsShownInTheDateBox) {
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    w->dtpDate->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->dtpDate->setDate(QDate(2024, 12, 25)));
    w->txtVchNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDate->text(), "25-12-2024");
}

}  // namespace

// Two windows on one voucher: after the other window saved or deleted it, this window's Update and
// Delete are refused with one message and nothing of the other's work is touched.
TEST_F(PaymentWindowTest, UpdateOrDeleteAfterAnotherWindowChangedTheVoucherIsRefused) {
    struct Meanwhile {
        const char* what;
        bool remove;  // the other window deleted it; else it saved it again
    };
    for (const Meanwhile& m : {Meanwhile{"saved again elsewhere", false}, Meanwhile{"deleted elsewhere", true}}) {
        SCOPED_TRACE(m.what);
        const qint64 id = post("Payment", {line(kRent, "Rent", true, 20), line(1, "Cash", false, 20)});
        frmPayment* w = open("Payment");
        ASSERT_TRUE(w->loadVoucher(id));
        // The other window.
        if (m.remove) {
            VoucherPosting::remove(VoucherPosting::stampOf(id));
        } else {
            VoucherHead h;
            h.voucherId = id;
            h.loaded = VoucherPosting::stampOf(id);
            h.transactionType = "Payment";
            h.entryDate = QDate(2024, 4, 5);
            VoucherPosting::save(h, {line(kRent, "Rent", true, 35), line(1, "Cash", false, 35)});
        }
        // A case saved meanwhile takes a key of its own, never the deleted one.
        const qint64 later = post("Receipt", {line(1, "Cash", true, 60), line(kRent, "Rent", false, 60)});
        EXPECT_GT(later, id);
        const QVector<QVariantMap> before = rows(db(), "SELECT * FROM Ledger ORDER BY rowid");

        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), VoucherPosting::staleText());
        EXPECT_EQ(w->cmdSave->text(), "Updat&e");  // the entry stays on screen
        msg->clear();
        msg->answer(MsgResult::Yes);
        w->cmDelete_Click();
        EXPECT_EQ(msg->lastText(), VoucherPosting::staleText());
        EXPECT_EQ(rows(db(), "SELECT * FROM Ledger ORDER BY rowid"), before);
        w->close();
    }
}

// Nothing typed is lost: Esc and the Close button ask before a voucher being entered goes; an
// empty window, a just-saved one and an unchanged reopened one close at once. The long narration
// stays after a save, as the save leaves it, and does not count as an entry then.
TEST_F(PaymentWindowTest, ClosingWithAnUnsavedEntryAsksFirst) {
    const qint64 id = post("Payment", {line(kRent, "Rent", true, 20), line(1, "Cash", false, 20)});
    frmPayment* w = open("Journal");
    ASSERT_TRUE(showActive(w));
    QPointer<frmPayment> alive(w);
    addLine(w, "D", "Rent", "100");
    msg->clear();
    msg->answer(MsgResult::No);
    w->txtDate->setFocus();
    QTest::keyClick(w->txtDate, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    ASSERT_TRUE(alive && alive->isVisible());
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 1);
    msg->clear();
    msg->answer(MsgResult::No);
    w->cmdclose->click();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    ASSERT_TRUE(alive && alive->isVisible());

    // Balanced and saved (the long narration goes with the voucher): the window closes at once.
    addLine(w, "C", "Cash", "100");
    w->txtLongNarration->setText("April");
    w->cmdSave_Click();
    EXPECT_EQ(w->txtLongNarration->text(), "");
    msg->clear();
    // A typed amount alone is an entry too.
    w->txtAmount->setText("5");
    msg->answer(MsgResult::No);
    w->cmdclose->click();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    w->txtAmount->clear();
    msg->clear();
    ASSERT_TRUE(w->loadVoucher(id));
    w->cmdclose->click();
    EXPECT_TRUE(msg->records().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!alive || !alive->isVisible());
}

// Another kind starts a clean entry: lines, line boxes, long narration and the reopened key go
// and the window is in "&Save" mode; the question comes first when something was typed, and No
// keeps the entry under its kind. The same kind again keeps what was entered.
TEST_F(PaymentWindowTest, AnotherKindStartsACleanEntry) {
    const qint64 id = post("Payment", {line(kRent, "Rent", true, 20), line(1, "Cash", false, 20)}, "Old text");
    frmPayment* w = open("Payment");
    ASSERT_TRUE(w->loadVoucher(id));
    w->txtAmount->setText("7");
    msg->clear();
    msg->answer(MsgResult::No);
    EXPECT_EQ(ShowPaymentWindow("Receipt"), nullptr);
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_EQ(w->txtTranType->text(), "Payment");
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);

    msg->clear();
    EXPECT_EQ(ShowPaymentWindow("Payment"), w);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);

    msg->answer(MsgResult::Yes);
    EXPECT_EQ(ShowPaymentWindow("Receipt"), w);
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_EQ(w->txtTranType->text(), "Receipt");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtAmount->text(), "");
    EXPECT_EQ(w->txtLongNarration->text(), "");
    EXPECT_EQ(w->txtVoucherID->text(), "");
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    EXPECT_FALSE(w->cmDelete->isVisibleTo(w));
    // The reopened voucher is untouched.
    EXPECT_EQ(ledger(id).size(), 2);
}

// Alt+L is the window's Delete while the button shows (its caption "De&lete" gives the key); after
// the update the button stays and, pressed, says why it cannot act instead of doing nothing.
TEST_F(PaymentWindowTest, AltLAfterAnUpdateSaysWhyNothingIsDeleted) {
    const qint64 id = post("Payment", {line(kRent, "Rent", true, 20), line(1, "Cash", false, 20)});
    frmPayment* w = open("Payment");
    ASSERT_TRUE(showActive(w));
    ASSERT_TRUE(w->loadVoucher(id));
    w->cmdSave_Click();
    ASSERT_EQ(w->cmdSave->text(), "&Save");
    ASSERT_TRUE(w->cmDelete->isVisible());
    msg->clear();
    w->txtDate->setFocus();
    QTest::keyClick(w->txtDate, Qt::Key_L, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{"Open a saved voucher from the register to delete it."});
    EXPECT_EQ(ledger(id).size(), 2);
}
