// Voucher numbering: the proposal rule over a table of modes and existing numbers, and the
// numbering window's reading and writing of VoucherNumbering.
#include "data/VoucherNumber.h"
#include "masters/Numbering.h"
#include "masters/frmVoucherNumbering.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace hv;
using namespace hv::test;

namespace {

// Checks the rule that proposes the next voucher number and the window that edits the stored mode
// words. For the rule, sampleVouchers() fills the Voucher table and GetVchNo is called with the
// mode passed in, so VoucherNumbering plays no part there. The other tests change VoucherNumbering
// by SQL, by SetNumberingMode or through the window, and read it back. In the window, selecting a
// type shows its stored mode, cmdChange enables the box of modes, and cmdOK stores the chosen
// word. Several checks rely on the fixture's database starting with "Automatic".
class NumberingTest : public CompanyTest {
protected:
    // The number is a QVariant so that a voucher can also be stored without one, by passing an
    // empty QVariant.
    void voucher(qint64 id, const QString& kind, const QVariant& vchNo) {
        insertRow(db(), "Voucher", {{"VoucherID", id}, {"TransactionType", kind}, {"VchNo", vchNo}});
    }
    // For each kind the latest voucher (highest VoucherID) carries a lower number than the highest.
    void sampleVouchers() {
        // Payment has 9 as its highest number and 3 on its latest voucher, so the two rules give
        // different answers: 9 + 1 = 10 against 3 + 1 = 4.
        voucher(1, "Payment", 5);
        voucher(2, "Payment", 9);
        voucher(3, "Receipt", 40);
        voucher(4, "Payment", 3);
        // Here the highest is 20 and the latest 7, which gives 21 under "Automatic" and 8 under
        // the other words of quick entry.
        voucher(5, "Quick Payment", 12);
        voucher(6, "Quick Payment", 20);
        voucher(7, "Quick Payment", 7);
        voucher(8, "Quick Receipt", 2);
        voucher(9, "Quick Receipt", QVariant());  // latest voucher without a number
        voucher(10, "Loan Entry", 30);
        voucher(11, "Loan Entry", 4);
    }
};

// One call of GetVchNo and its answer. An expected value of nullopt means that no number is
// proposed, which is not the same as proposing 0 or 1.
struct VchNoCase {
    VchNoVariant variant;
    const char* mode;
    const char* kind;
    std::optional<double> expected;
};

TEST_F(NumberingTest, ProposalOverModesAndExistingNumbers) {
    sampleVouchers();
    using V = VchNoVariant;
    const VchNoCase cases[] = {
        // Journal window: "Manual" proposes nothing, every other word the highest number + 1.
        {V::JournalWindow, "Manual", "Payment", std::nullopt},
        {V::JournalWindow, "Manual", "Contra", std::nullopt},
        {V::JournalWindow, "Automatic", "Payment", 10},
        {V::JournalWindow, "Not Required", "Payment", 10},
        {V::JournalWindow, "Daily", "Payment", 10},
        {V::JournalWindow, "TypeWise", "Payment", 10},
        {V::JournalWindow, "Continuous", "Payment", 10},
        {V::JournalWindow, "Daily Continuous", "Payment", 10},
        {V::JournalWindow, "", "Receipt", 41},
        {V::JournalWindow, "manual", "Payment", 10},  // the word is compared exactly
        {V::JournalWindow, "Automatic", "Contra", 1},  // a kind without vouchers
        // Quick entry: "Automatic" the highest + 1, every other word the latest voucher's + 1.
        {V::QuickEntry, "Automatic", "Quick Payment", 21},
        {V::QuickEntry, "Manual", "Quick Payment", 8},
        {V::QuickEntry, "Not Required", "Quick Payment", 8},
        {V::QuickEntry, "Daily", "Quick Payment", 8},
        {V::QuickEntry, "TypeWise", "Quick Payment", 8},
        {V::QuickEntry, "Continuous", "Quick Payment", 8},
        {V::QuickEntry, "Daily Continuous", "Quick Payment", 8},
        {V::QuickEntry, "", "Quick Payment", 8},
        {V::QuickEntry, "Automatic", "Quick Receipt", 3},
        {V::QuickEntry, "Manual", "Quick Receipt", 1},  // the latest has no number: counts as 0
        {V::QuickEntry, "Automatic", "Simple Payment", 1},
        {V::QuickEntry, "Manual", "Simple Payment", 1},
        // Loan windows: no mode, always the highest + 1.
        {V::LoanWindow, "Manual", "Loan Entry", 31},
        {V::LoanWindow, "", "Loan Entry", 31},
        {V::LoanWindow, "Automatic", "Loan Receipt", 1},
    };
    for (const VchNoCase& c : cases) {
        std::optional<double> got = GetVchNo(db(), c.variant, QString::fromUtf8(c.kind), QString::fromUtf8(c.mode));
        // A mismatch does not end the loop, so the variant, mode and kind are printed to tell the
        // failing cases apart.
        EXPECT_EQ(got, c.expected) << int(c.variant) << " " << c.mode << " " << c.kind;
    }
}

TEST_F(NumberingTest, ModeColumnsOfTheReaders) {
    // Several kinds share one column: Contra in the journal window is governed by the Journal
    // setting, and the quick kinds by Payment and Receipt. Loan windows get an empty column name
    // because their proposal uses no mode.
    EXPECT_EQ(NumberingColumnFor(VchNoVariant::JournalWindow, "Contra"), "Journal");
    EXPECT_EQ(NumberingColumnFor(VchNoVariant::QuickEntry, "Quick Payment"), "Payment");
    EXPECT_EQ(NumberingColumnFor(VchNoVariant::QuickEntry, "Quick Receipt"), "Receipt");
    EXPECT_EQ(NumberingColumnFor(VchNoVariant::LoanWindow, "Loan Entry"), "");
    EXPECT_EQ(VoucherNumberingModes(),
              QStringList({"Automatic", "Manual", "Not Required", "Daily", "TypeWise", "Continuous", "Daily Continuous"}));
    // The template's mode, then a change by the window's writer, read back.
    EXPECT_EQ(ReadNumberingMode(db(), "Journal"), "Automatic");
    SetNumberingMode(db(), "Journal", "Manual");
    EXPECT_EQ(ReadNumberingMode(db(), "Journal"), "Manual");
    // A NULL mode reads as an empty word. In the proposal table above, an empty word gives the
    // highest number + 1 in the journal window and the latest + 1 in quick entry.
    exec(db(), "UPDATE VoucherNumbering SET Payment=NULL");
    EXPECT_EQ(ReadNumberingMode(db(), "Payment"), "");
}

TEST_F(NumberingTest, WindowListsTheTypesAndShowsTheStoredMode) {
    // Three different words, so that a type reading the wrong column would show the wrong one.
    // "POS" in row 19 has no column of its own name and takes its mode from CashPayment.
    exec(db(), "UPDATE VoucherNumbering SET CashPayment='Daily', Receipt='Manual', PurchaseReturn='TypeWise'");
    frmVoucherNumbering w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "VOUCHER NUMBERING");
    // Row numbers are used directly from here on, and item() returns null past the end, so a wrong
    // count stops the test.
    ASSERT_EQ(w.lstVoucherType->count(), 20);
    EXPECT_EQ(w.lstVoucherType->item(19)->text(), "POS");
    EXPECT_EQ(w.lstVoucherType->item(6)->text(), "Sale Return Challan");
    EXPECT_FALSE(w.cboVoucherNumbering->isEnabled());
    EXPECT_EQ(w.txtVoucherNumbering->text(), "");

    w.lstVoucherType->setCurrentRow(19);
    EXPECT_EQ(w.txtVoucherNumbering->text(), "Daily");
    w.lstVoucherType->setCurrentRow(13);
    EXPECT_EQ(w.txtVoucherNumbering->text(), "Manual");
    w.lstVoucherType->setCurrentRow(2);
    EXPECT_EQ(w.txtVoucherNumbering->text(), "TypeWise");
    EXPECT_EQ(w.txtVoucherNumbering->placeholderText(), "");
}

// A type without a setting of its own shows an empty box saying so, never the mode of the type
// chosen before it.
TEST_F(NumberingTest, TypeWithoutASettingShowsThatItHasNone) {
    exec(db(), "UPDATE VoucherNumbering SET Receipt='Manual', Journal='Daily'");
    frmVoucherNumbering w;
    w.show();
    // Types with and without a setting alternate, so a mode left over from the row before would be
    // caught. "Contra" follows "Manual", for example, and must show an empty text with the
    // placeholder.
    struct Case {
        int row;
        const char* shown;
        const char* placeholder;
    } cases[] = {
        {13, "Manual", ""},                                 // "Receipt"
        {15, "", "No setting for this Voucher Type"},       // "Contra"
        {14, "Daily", ""},                                  // "Journal"
        {8, "", "No setting for this Voucher Type"},        // "Stock Issue"
        {18, "", "No setting for this Voucher Type"},       // "Call Recorder"
        {0, "Automatic", ""},                               // "Purchase"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(w.lstVoucherType->item(c.row)->text().toStdString());
        w.lstVoucherType->setCurrentRow(c.row);
        EXPECT_EQ(w.txtVoucherNumbering->text(), c.shown);
        EXPECT_EQ(w.txtVoucherNumbering->placeholderText(), c.placeholder);
    }
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(NumberingTest, OkStoresTheChosenWord) {
    frmVoucherNumbering w;
    w.show();
    w.lstVoucherType->setCurrentRow(19);  // "POS"
    w.cmdChange->click();
    EXPECT_TRUE(w.cboVoucherNumbering->isEnabled());
    EXPECT_EQ(w.cboVoucherNumbering->currentText(), "Automatic");
    w.cboVoucherNumbering->setCurrentText("Manual");
    w.cmdOK->click();
    EXPECT_EQ(msg->texts(), QStringList({"Voucher Numbering Changes Sucessfully"}));
    EXPECT_EQ(scalar(db(), "SELECT CashPayment FROM VoucherNumbering").toString(), "Manual");
    // The neighbouring column keeps its word, so storing for "POS" touched CashPayment and not
    // Payment.
    EXPECT_EQ(scalar(db(), "SELECT Payment FROM VoucherNumbering").toString(), "Automatic");
    EXPECT_EQ(w.txtVoucherNumbering->text(), "Automatic");  // not refreshed by OK
    EXPECT_TRUE(w.cboVoucherNumbering->isEnabled());

    // Every row of the table takes the word.
    exec(db(), "INSERT INTO VoucherNumbering (Journal) VALUES ('Daily')");
    // cmdChange is not clicked again: the box stayed enabled after the first OK and serves the
    // newly selected type.
    w.lstVoucherType->setCurrentRow(14);
    w.cboVoucherNumbering->setCurrentText("Not Required");
    w.cmdOK->click();
    // Both rows count, the one that was there and the one just inserted with 'Daily', so the write
    // is not limited to a single row.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM VoucherNumbering WHERE Journal='Not Required'").toInt(), 2);
}

TEST_F(NumberingTest, OkSaysSoWhenItCannotStoreTheMode) {
    frmVoucherNumbering w;
    w.show();
    w.cmdChange->click();
    w.cboVoucherNumbering->setCurrentText("Manual");
    // Three reasons for a refusal: the type has no setting, its setting can be shown but not
    // changed here, or no type is selected. PurchaseReturn is of the second sort, as its stored
    // mode does appear when row 2 is selected.
    struct Case {
        int row;
        const char* text;
    } cases[] = {
        {15, "There is no Voucher Numbering setting for Contra, so nothing was stored."},
        {8, "There is no Voucher Numbering setting for Stock Issue, so nothing was stored."},
        {2, "The Voucher Numbering of PurchaseReturn can't be changed here, so nothing was stored."},
        {3, "The Voucher Numbering of SaleReturn can't be changed here, so nothing was stored."},
        {-1, "Choose a Voucher Type first."},
    };
    for (const Case& c : cases) {
        msg->clear();
        // Row -1 clears the selection, which is how the last case gets a list with nothing chosen.
        w.lstVoucherType->setCurrentRow(c.row);
        w.cmdOK->click();
        ASSERT_EQ(msg->records().size(), 1u) << c.row;
        EXPECT_EQ(msg->lastText(), c.text);
    }
    // The value stands on the left of IN and the columns on the right, so a row counts if any of
    // the nine columns holds 'Manual'. A result of 0 shows that no refused OK wrote the word under
    // another type.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM VoucherNumbering WHERE "
                           "'Manual' IN (Purchase, Sale, PurchaseReturn, SaleReturn, SaleChallan, Payment, Receipt, "
                           "Journal, CashPayment)")
                  .toInt(),
              0);
}

TEST_F(NumberingTest, OkBeforeChangeDoesNotBlankTheMode) {
    frmVoucherNumbering w;
    w.show();
    // cmdChange is deliberately not clicked, so OK runs without a mode having been picked.
    w.lstVoucherType->setCurrentRow(12);
    w.cmdOK->click();
    ASSERT_EQ(msg->records().size(), 1u);
    // Pins only that one message appears and that it does not report success; its wording is left
    // open.
    EXPECT_NE(msg->lastText(), "Voucher Numbering Changes Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT Payment FROM VoucherNumbering").toString(), "Automatic");
}

}  // namespace
