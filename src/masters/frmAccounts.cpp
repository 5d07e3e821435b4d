/*
 * Runs the entry window in which an account is created, changed or deleted. The constructor builds
 * the controls by hand, wires one event filter over them and loads the lists and options; from
 * then on Enter carries the user from box to box through onEnter. cmdAdd_Click checks the boxes
 * and copies them into a record for saveAccount, while fillStored goes the other way and puts a
 * stored account into the same boxes. m_mode decides what the save button means and whether an id
 * counts as edited, and m_cleanEntry holds the snapshot against which unsaved edits are
 * recognised. A caller sets its tag with setEntryFocus before the save; the save then closes the
 * window and closeEvent hands the name back. Any code that fills boxes on its own has to end with
 * markEntryClean, or its values count as the user's edits.
 */
#include "masters/frmAccounts.h"
#include "app/Captions.h"
#include "app/CompanyOptions.h"
#include "app/EntryGuard.h"

#include "app/Helpers.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "masters/AccountService.h"
#include "masters/AccountStore.h"
#include "masters/Groups.h"
#include "masters/GroupTree.h"
#include "masters/frmAccountsGroup.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

const QString kAttach = QStringLiteral("Attach");
const QString kAgentPlaceholder = QStringLiteral("--Select Agent--");
const QString kNoTitle = QStringLiteral("");
// The name under which closeEvent delivers the saved account, so a caller's route must be
// registered under this same text.
const QString kMaster = QStringLiteral("frmAccounts");

// Returns a reference to a function-local static, so that setFileChooser can assign a replacement
// through it and both the attachment grid and the photo pick it up at the next click. The dialog
// is the starting value, set on the first call.
frmAccounts::FileChooser& fileChooser() {
    static frmAccounts::FileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

frmAccounts::FileOpener& fileOpener() {
    static frmAccounts::FileOpener opener = [](const QString& path) { return openWithDesktop(path); };
    return opener;
}

const QString kFileFilter = QStringLiteral("Apps (*.jpg);;All files (*)");


template <class T>
T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Positions are given in twips and converted one by one. The default height of 360 is that of a
// normal entry box, so most calls leave it out.
void place(QWidget* w, int left, int top, int width, int height = 360) {
    w->setGeometry(pxFromTwips(left), pxFromTwips(top), pxFromTwips(width), pxFromTwips(height));
}

// The caption sits 45 twips lower than the top it is given and is 300 high, so it can take the
// same top as the box beside it: for a box at 285, which reaches to 645, the caption covers 330 to
// 630.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width = 1400) {
    auto* l = new QLabel(text, parent);
    place(l, left, top + 45, width, 300);
    return l;
}

// Puts a text into an editable combo, selecting the list entry of that text when there is one, so
// that the list opens on it.
void setComboText(QComboBox* c, const QString& text) {
    const int i = c->findText(text, Qt::MatchExactly);
    if (i >= 0) {
        c->setCurrentIndex(i);
    } else {
        // The index goes to -1 before the text is written, because clearing the index of an
        // editable combo also empties its edit line. In the other order the text would be lost.
        c->setCurrentIndex(-1);
        c->setEditText(text);
    }
}

// NoInsert keeps text the user types out of the list: Enter in the box would otherwise add it as a
// new entry.
QComboBox* freeCombo(QWidget* parent, const QString& name) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Proper case: the first letter of every word capital, every other letter small.
QString properCase(const QString& text) {
    // Everything is made small first and only a letter that follows white space, or begins the
    // text, is raised. "RAM kumar-das" becomes "Ram Kumar-das", since a hyphen starts no new word;
    // in "2nd floor" the digit uses up the start, which gives "2nd Floor".
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else {
            if (start)
                c = c.toUpper();
            start = false;
        }
    }
    return out;
}

// Turns a database value into box text. Numeric types go through plainNumber so that they read the
// same here as in numberText; a null gives the caller's replacement, which is an empty text unless
// another is passed.
QString textOf(const QVariant& v, const QString& nullText = QString()) {
    if (v.isNull())
        return nullText;
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Int ||
        v.metaType().id() == QMetaType::LongLong)
        return plainNumber(v.toDouble());
    return v.toString();
}

// The draw list's columns: the stored key (hidden), the number, the name, the monthly amount and
// the status.
enum FaDrawColumn { FaDrawRef, FaDrawNo, FaDrawName, FaDrawAmount, FaDrawStatus };

// The order of these entries must stay that of FaDrawColumn, because cells are read and written by
// those enum values and a new row lists its values in the same order.
QVector<TypedColumn> faDrawColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"RefID", 0, left, CellKind::Integer},
            {"Draw No.", 1500, left, CellKind::Number},
            {"Name", 4500, left},
            {"Amount", 1500, right, CellKind::AmountPlain},
            {"Status", 1500, left}};
}

// The number cell is a variant that may hold a double or another kind of value. A double is taken
// as it is, anything else through the integer reader, so the duplicate check always compares
// doubles.
double faDrawNumber(const TypedListModel* rows, int row) {
    const TypedCell& cell = rows->cell(row, FaDrawNo);
    return std::holds_alternative<double>(cell) ? std::get<double>(cell) : double(rows->cellInteger(row, FaDrawNo));
}

// Collects one list row into the record form that the save takes. The stored key travels along, so
// a row that was loaded keeps its identity while a newly added one carries 0.
DrawLine faDrawLine(const TypedListModel* rows, int row) {
    return DrawLine{rows->cellInteger(row, FaDrawRef), faDrawNumber(rows, row), rows->cellText(row, FaDrawName),
                    rows->cellAmount(row, FaDrawAmount), rows->cellText(row, FaDrawStatus)};
}

// Unlike textOf, this treats an empty text like a null and passes everything else through a
// number, so a value stored as the text "250.00" is shown in the form plainNumber gives to 250. A
// text that is no number would come out as 0.
QString numberText(const QVariant& v, const QString& nullText) {
    if (v.isNull() || v.toString().isEmpty())
        return nullText;
    return plainNumber(v.toDouble());
}

// The tags of the callers and how each takes the saved name back.
struct TagRow {
    // The tag a caller puts into the window with setEntryFocus.
    const char* tag;
    // Passed on to HandBack::deliver at closing, where it governs whether the name is written
    // back.
    HandBackWrite write;
};
// Tags are compared exactly, capitals included, so "LoanEntry" and "DrawReceipt" must be spelt by
// their callers as they stand here. A new caller needs a row of its own, or closing the window
// delivers nothing to it.
const TagRow kTags[] = {
    {"SPAYMENT", HandBackWrite::WhenSaved},        {"BANKENTRYBANK", HandBackWrite::Always},
    {"BANKENTRYACCOUNT", HandBackWrite::Always},   {"QUICKENTRYBROKER", HandBackWrite::WhenSaved},
    {"QUICKENTRYACCOUNT", HandBackWrite::WhenSaved}, {"QUICKENTRYCASH", HandBackWrite::WhenSaved},
    {"CASEACCOUNT1", HandBackWrite::WhenSaved},    {"NEWCASE", HandBackWrite::WhenSaved},
    {"CASEBROKER", HandBackWrite::WhenSaved},      {"POSCARD1", HandBackWrite::Never},
    {"POSCARD2", HandBackWrite::Never},            {"POSEWALLET", HandBackWrite::Never},
    {"POSBANKACCOUNT", HandBackWrite::Never},      {"OLDCASEACCOUNT", HandBackWrite::WhenSaved},
    {"OLDCASEBROKER", HandBackWrite::WhenSaved},   {"AUTOEXP", HandBackWrite::Never},
    {"LOANMASTER", HandBackWrite::WhenSaved},      {"LoanEntry", HandBackWrite::WhenSaved},
    {"DrawReceipt", HandBackWrite::WhenSaved},
};

// Heights of the additional-information section by the number of fields.
const int kAdditionalHeights[] = {1150, 1575, 1955, 2435, 2920, 3395, 3895, 4355, 4815, 5675};

}  // namespace

// Replaces the file dialog used by the attachment grid and the photo. An empty function puts the
// ordinary dialog back, so the stored chooser can be called without a test. The replacement holds
// for the whole program, not for one window.
void frmAccounts::setFileChooser(FileChooser chooser) {
    fileChooser() = chooser ? std::move(chooser) : [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
}

// Works like setFileChooser for the "See" column of the attachment grid; an empty function
// restores opening through the desktop.
void frmAccounts::setFileOpener(FileOpener opener) {
    fileOpener() = opener ? std::move(opener) : [](const QString& path) { return openWithDesktop(path); };
}

// Looks the tag up from the top of the table. No match, which includes the empty tag of a window
// opened on its own, gives nullopt, and closeEvent takes that as nobody waiting.
std::optional<HandBackWrite> frmAccounts::handBackWriteOf(const QString& tag) {
    for (const TagRow& r : kTags)
        if (tag == QLatin1String(r.tag))
            return r.write;
    return std::nullopt;
}

// The order matters: the controls must exist before their extent is measured and before wireKeys
// looks for them, and the lists and options must be loaded before the first snapshot is taken at
// the end.
frmAccounts::frmAccounts(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CREATE ACCOUNT"));
    buildUi();
    // The controls are placed by hand: the window is never smaller than what they cover, so that
    // in a smaller work area it scrolls rather than cutting its right column or its foot.
    const QRect used = childrenRect();
    // QRect::right() is the last pixel inside the rectangle, one less than left plus width, so 1
    // is added to get a size. Children hidden explicitly, such as the attachment panel, are not
    // part of childrenRect.
    setMinimumSize(used.right() + 1, used.bottom() + 1);
    wireKeys();
    WindowKeys::install(this, [this] { escape(); });
    // The guard is asked at run time and compares a fresh snapshot with the stored one, so typing
    // something and then undoing it counts as no edit.
    EntryGuard::install(this, [this] { return entrySnapshot() != m_cleanEntry; });

    // Window load, in order.
    cboDC->setCurrentIndex(0);
    cboStatus1->setCurrentIndex(0);
    LoadAccountsGroup();
    // The blank attachment lines are added before markEntryClean because the number of grid rows
    // is part of the snapshot.
    Grid2Load();
    PaintListViewStripes(lv1, kWhite, kRestColor);
    LoadNoOfAdditionalField();
    LblColour();
    LoadAllBroker();
    cboBrokerName->setCurrentIndex(0);
    GetFeatureOptions();
    cmdDelete->setEnabled(false);  // nothing loaded yet
    txtAccountName->setFocus();

    // A group created from here comes back into the group box.
    HandBack::setRoute(QStringLiteral("frmAccountsGroup"), QStringLiteral("ACCOUNT"), this,
                       [this] { LoadAccountsGroup(); },
                       [this](const QString& name) { setComboText(cboAccountsGroupName, name); });
    // Taken last, so that the default group, side and blank attachment lines set above do not look
    // like the user's work.
    markEntryClean();
}

// Builds one text out of the entry, so that a single string comparison tells whether something
// changed. The order of the parts has no meaning, but it must be the same at each call.
QString frmAccounts::entrySnapshot() const {
    // The boxes the user fills, the group and the opening's side among them (a stored account moved
    // to another group, or its side turned, is an edit like any other); the status list, the hidden
    // keys and the caller's tag are set by the window and its callers.
    QStringList parts;
    parts << cboAccountsGroupName->currentText() << QString::number(cboDC->currentIndex());
    for (const QLineEdit* e :
         {txtAccountName, txtPrintName, txtDrawNo, txtInstallmentAmt, txtOPBal, txtGSTNo, txtAdharCardNo, txtAddress,
          txtAddress2, txtPincode, txtStateCode, txtPhone, txtMobile, txtContactPerson, txtEmail, txtBirthday,
          txtAnniversary, txtBankAccountNo, txtIFSCCode, txtBranch, txtChequePrintingName, txtITPAN, txtCreditLimit,
          txtAuditDt, txtAnnualDR, txtHalfYearlyDR, txtPhoto})
        parts << e->text();
    for (const QComboBox* c : {txtcity, cboArea, cboState, cboBankName})
        parts << c->currentText();
    for (const QComboBox* c : cboVA)
        parts << c->currentText();
    for (int i = 0; i < lv1Rows->rowCount(); ++i)
        parts << lv1Rows->cellText(i, FaDrawNo) << lv1Rows->cellText(i, FaDrawAmount);
    parts << QString::number(Grid2->rowCount());
    // The unit separator 0x1f keeps neighbouring parts apart: without it "12" followed by "3"
    // would equal "1" followed by "23", and an edit that moves a digit between boxes would go
    // unnoticed. A comma or a space could be typed by the user.
    return parts.join(QChar(0x1f));
}

// Makes the present contents the state that counts as unedited. It has to come after the last box
// a method fills; the save calls it before closing so that the guard finds nothing unsaved.
void frmAccounts::markEntryClean() { m_cleanEntry = entrySnapshot(); }

// Creates each control with its object name and its place in twips. Panels that open over the
// entry, such as the draw numbers and the agent, are created hidden and are shown and raised by
// the key and click handlers.
void frmAccounts::buildUi() {
    // The Delete button sits in the header strip beside the other buttons, so that the window
    // ends below its entry frame and fits a 1366×768 screen.
    resize(pxFromTwips(15600), pxFromTwips(9300));
    lblHeader = named(new QLabel(QStringLiteral("CREATE ACCOUNT"), this), QStringLiteral("lblHeader"));
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 6);
    lblHeader->setFont(hf);
    place(lblHeader, 240, 150, 5800, 600);
    cmdAdd = named(new QPushButton(kSaveCaption, this), QStringLiteral("cmdAdd"));
    place(cmdAdd, 7560, 200, 1300, 500);
    cmdAttach = named(new QPushButton(kAttach, this), QStringLiteral("cmdAttach"));
    place(cmdAttach, 9000, 200, 1700, 500);
    cmdlist = named(new QPushButton(QStringLiteral("L&ist of Accounts"), this), QStringLiteral("cmdlist"));
    place(cmdlist, 10800, 200, 2300, 500);
    cmdclose = named(new QPushButton(QStringLiteral("Cl&ose"), this), QStringLiteral("cmdclose"));
    place(cmdclose, 13200, 200, 1300, 500);

    fraCreateAccount = named(new QFrame(this), QStringLiteral("fraCreateAccount"));
    fraCreateAccount->setFrameShape(QFrame::StyledPanel);
    place(fraCreateAccount, 120, 840, 15345, 8400);
    QWidget* m = fraCreateAccount;

    label(m, QStringLiteral("Account Name"), 240, 285);
    txtAccountName = named(new QLineEdit(m), QStringLiteral("txtAccountName"));
    place(txtAccountName, 1710, 285, 11010);
    lblPrintName = named(label(m, QStringLiteral("Father Name"), 240, 840), QStringLiteral("lblPrintName"));
    txtPrintName = named(new QLineEdit(m), QStringLiteral("txtPrintName"));
    place(txtPrintName, 1710, 840, 11010);
    // The draw number row lies at the same height as the father name row, 840, and its box starts
    // at the same left edge, 1710. GetFeatureOptions shows one set and hides the other, so both
    // must keep to this strip.
    lblDawNo = named(label(m, QStringLiteral("Daw No."), 240, 840, 690), QStringLiteral("lblDawNo"));
    txtDrawNo = named(new QLineEdit(m), QStringLiteral("txtDrawNo"));
    place(txtDrawNo, 1710, 840, 5730);
    // The draw numbers are the draw panel's (Continue fills them): the box takes no typing, and
    // Enter or a click in it opens the panel.
    txtDrawNo->setReadOnly(true);
    cmdRef = named(new QPushButton(QStringLiteral("..."), m), QStringLiteral("cmdRef"));
    place(cmdRef, 7500, 840, 450);
    lblInstallAmt = named(label(m, QStringLiteral("Install. Amt"), 8070, 840, 1100), QStringLiteral("lblInstallAmt"));
    txtInstallmentAmt = named(new QLineEdit(m), QStringLiteral("txtInstallmentAmt"));
    place(txtInstallmentAmt, 9270, 840, 3570);

    label(m, QStringLiteral("Group"), 240, 1455);
    cboAccountsGroupName = freeCombo(m, QStringLiteral("cboAccountsGroupName"));
    place(cboAccountsGroupName, 1710, 1455, 6765);
    // The index is the button's meaning in cmdEdit_Click. Only 0 and 1 here and 5 and 6 in the
    // attachment panel are created, so a loop over this array must name those four.
    for (int i : {0, 1}) {
        cmdEdit[size_t(i)] = named(new QPushButton(i == 0 ? QStringLiteral("+") : QStringLiteral("..."), m),
                                   QStringLiteral("cmdEdit_%1").arg(i));
        place(cmdEdit[size_t(i)], i == 0 ? 8520 : 8880, 1455, 330);
    }

    label(m, QStringLiteral("Op. Bal."), 240, 1950);
    txtOPBal = named(new QLineEdit(m), QStringLiteral("txtOPBal"));
    setAmountBox(txtOPBal);
    place(txtOPBal, 1710, 1950, 2400);
    label(m, QStringLiteral("Dr./Cr."), 4250, 1950, 800);
    cboDC = named(new QComboBox(m), QStringLiteral("cboDC"));
    // Index 0 is debit and 1 is credit: GETGroupTag and fillStored set the side by index, while
    // the save reads the text "Dr.". Order and wording must therefore stay as they are.
    cboDC->addItems({QStringLiteral("Dr."), QStringLiteral("Cr.")});
    place(cboDC, 5050, 1950, 1000);
    label(m, QStringLiteral("Dr. = Receivable"), 6200, 1850, 1700);
    label(m, QStringLiteral("Cr. = Payable"), 6200, 2150, 1700);
    label(m, QStringLiteral("Dr. = Receivable        Cr. = Payable"), 1710, 2450, 4500);
    lblBroker = named(new QLabel(m), QStringLiteral("lblBroker"));
    place(lblBroker, 6300, 2500, 3000, 300);

    imgPhoto = named(new QLabel(m), QStringLiteral("imgPhoto"));
    imgPhoto->setToolTip(QStringLiteral("Double Click to Choose Photo"));
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setScaledContents(true);
    place(imgPhoto, 12900, 120, 1500, 1450);
    imgRemovePicture = named(new QLabel(QStringLiteral("x"), m), QStringLiteral("imgRemovePicture"));
    imgRemovePicture->setToolTip(QStringLiteral("Remove Photo"));
    place(imgRemovePicture, 14450, 120, 300, 300);
    // A hidden label that keeps the blank picture; showPlaceholder copies it back whenever there
    // is no photo to show.
    ImgSample = named(new QLabel(m), QStringLiteral("ImgSample"));
    ImgSample->hide();
    m_placeholder = QPixmap(pxFromTwips(1500), pxFromTwips(1450));
    m_placeholder.fill(oleColor(kRestColor));
    {
        // The painter lives in its own block so that it is destroyed, and drawing on the pixmap
        // ended, before the pixmap is given to the labels.
        QPainter p(&m_placeholder);
        p.drawText(m_placeholder.rect(), Qt::AlignCenter, QStringLiteral("Photo"));
    }
    ImgSample->setPixmap(m_placeholder);
    imgPhoto->setPixmap(m_placeholder);

    // GST section
    auto* gst = named(new QFrame(m), QStringLiteral("fraGST"));
    place(gst, 9480, 1680, 5415, 1335);
    label(gst, QStringLiteral("GST No."), 60, 60, 1500);
    txtGSTNo = named(new QLineEdit(gst), QStringLiteral("txtGSTNo"));
    place(txtGSTNo, 1600, 60, 1750);
    Frame4 = named(new QFrame(gst), QStringLiteral("Frame4"));
    place(Frame4, 3400, 60, 2000, 360);
    label(Frame4, QStringLiteral("No. of Characters = "), 0, 0, 1650);
    labgstno = named(new QLabel(QStringLiteral("0"), Frame4), QStringLiteral("labgstno"));
    place(labgstno, 1650, 45, 350, 300);
    label(gst, QStringLiteral("Adhar Card No."), 60, 480, 1500);
    txtAdharCardNo = named(new QLineEdit(gst), QStringLiteral("txtAdharCardNo"));
    place(txtAdharCardNo, 1600, 480, 1750);
    frmadhar = named(new QFrame(gst), QStringLiteral("frmadhar"));
    place(frmadhar, 3400, 480, 2000, 360);
    label(frmadhar, QStringLiteral("No. of Characters = "), 0, 0, 1650);
    labadharcount = named(new QLabel(QStringLiteral("0"), frmadhar), QStringLiteral("labadharcount"));
    place(labadharcount, 1650, 45, 350, 300);
    frmadhar->hide();
    label(gst, QStringLiteral("Verify"), 60, 900, 800);
    auto* help = new QLabel(QStringLiteral("?"), gst);
    place(help, 900, 900, 300, 300);

    // Other information
    fraOtherInformation = named(new QFrame(m), QStringLiteral("fraOtherInformation"));
    fraOtherInformation->setFrameShape(QFrame::StyledPanel);
    // Below the band the rate sections take (under the opening balance), so that none covers a box.
    place(fraOtherInformation, 120, 3660, 14775, 4620);
    QWidget* o = fraOtherInformation;
    // Rows lie 450 twips apart from a first row at 120, so row 2 starts at 120 + 2 * 450 = 1020.
    // With boxes 360 high this leaves 90 between two boxes.
    auto row = [](int r) { return 120 + r * 450; };
    const int aL = 120, aF = 1400, bL = 4550, bF = 6650, cL = 9750, cF = 11250;
    // Places a caption and its box in one go. The caption's width is what lies between the two
    // left edges less a gap of 60: in the first column 1400 - 120 - 60 = 1220.
    auto line = [&](const QString& name, const QString& caption, int l, int f, int r, int w = 2950) {
        label(o, caption, l, row(r), f - l - 60);
        auto* e = named(new QLineEdit(o), name);
        place(e, f, row(r), w);
        return e;
    };
    auto combo = [&](const QString& name, const QString& caption, int l, int f, int r, int w = 2950) {
        label(o, caption, l, row(r), f - l - 60);
        auto* c = freeCombo(o, name);
        place(c, f, row(r), w);
        return c;
    };
    txtAddress = line(QStringLiteral("txtAddress"), QStringLiteral("Address"), aL, aF, 0);
    txtAddress2 = line(QStringLiteral("txtAddress2"), QStringLiteral("Address2"), aL, aF, 1);
    txtcity = combo(QStringLiteral("txtcity"), QStringLiteral("City"), aL, aF, 2);
    cboArea = combo(QStringLiteral("cboArea"), QStringLiteral("Area "), aL, aF, 3);
    txtPincode = line(QStringLiteral("txtPincode"), QStringLiteral("Pincode"), aL, aF, 4);
    // Six characters at most; which characters may be typed is decided in eventFilter.
    txtPincode->setMaxLength(6);
    cboState = combo(QStringLiteral("cboState"), QStringLiteral("State"), aL, aF, 5);
    txtStateCode = line(QStringLiteral("txtStateCode"), QStringLiteral("State Code"), aL, aF, 6);
    txtPhone = line(QStringLiteral("txtPhone"), QStringLiteral("Phone"), aL, aF, 7);
    txtMobile = line(QStringLiteral("txtMobile"), QStringLiteral("Mobile"), aL, aF, 8);
    // This counter uses row 9, just below the mobile box in row 8, and is shown only while that
    // box has the focus.
    frmmobile = named(new QFrame(o), QStringLiteral("frmmobile"));
    place(frmmobile, aF, row(9), 2200, 360);
    label(frmmobile, QStringLiteral("No. of Characters = "), 0, 0, 1650);
    labmobcount = named(new QLabel(QStringLiteral("0"), frmmobile), QStringLiteral("labmobcount"));
    place(labmobcount, 1650, 45, 500, 300);
    frmmobile->hide();

    txtContactPerson = line(QStringLiteral("txtContactPerson"), QStringLiteral("Contact Person"), bL, bF, 0);
    txtEmail = line(QStringLiteral("txtEmail"), QStringLiteral("Email"), bL, bF, 1);
    txtBirthday = line(QStringLiteral("txtBirthday"), QStringLiteral("Birthday On"), bL, bF, 2);
    txtAnniversary = line(QStringLiteral("txtAnniversary"), QStringLiteral("Anniversary"), bL, bF, 3);
    txtBankAccountNo = line(QStringLiteral("txtBankAccountNo"), QStringLiteral("Bank Account No."), bL, bF, 4);
    cboBankName = combo(QStringLiteral("cboBankName"), QStringLiteral("Bank Name"), bL, bF, 5);
    cboBankName->addItems({QStringLiteral("N.A."), QStringLiteral("Non-Taxable Person"), QStringLiteral("Taxable Person")});
    // Adding entries to an empty combo selects the first one, so the selection is taken back here;
    // otherwise each new account would start with "N.A." as its bank.
    cboBankName->setCurrentIndex(-1);
    cboBankName->setEditText(QString());
    txtIFSCCode = line(QStringLiteral("txtIFSCCode"), QStringLiteral("IFSC Code"), bL, bF, 6);
    txtBranch = line(QStringLiteral("txtBranch"), QStringLiteral("Branch"), bL, bF, 7);
    txtChequePrintingName =
        line(QStringLiteral("txtChequePrintingName"), QStringLiteral("Cheque Printing Name"), bL, bF, 8);

    txtITPAN = line(QStringLiteral("txtITPAN"), QStringLiteral("PAN Card"), cL, cF, 0);
    txtUCardNo = line(QStringLiteral("txtUCardNo"), QStringLiteral("U.Card No."), cL, cF, 1);
    chkBillByBill = named(new QCheckBox(QStringLiteral("Maintain Bill-By-Bill Balance"), o), QStringLiteral("chkBillByBill"));
    place(chkBillByBill, cL, row(2), 4500);
    txtCreditLimit = line(QStringLiteral("txtCreditLimit"), QStringLiteral("Credit Limit"), cL, cF, 3);
    txtAuditDt = line(QStringLiteral("txtAuditDt"), QStringLiteral("Audit Upto"), cL, cF, 4);
    lblTotalDrawNo = named(new QLabel(o), QStringLiteral("lblTotalDrawNo"));
    place(lblTotalDrawNo, cL, row(5), 4000, 300);
    cmdBill = named(new QPushButton(QStringLiteral("Bill"), o), QStringLiteral("cmdBill"));
    place(cmdBill, cL, row(6), 1200);

    // Rate sections (same place: the band between the opening balance's hints and the other
    // information, left of the GST section), agent section
    auto rateFrame = [&](const QString& name, const QString& caption, const QString& name2) {
        auto* f = named(new QFrame(m), name);
        f->setFrameShape(QFrame::Box);
        // The frame ends at 2880 + 720 = 3600, 60 short of the other information at 3660, and on
        // the right at 5400 + 4000 = 9400, 80 short of the GST section at 9480. Enlarging it would
        // cover boxes there.
        place(f, 5400, 2880, 4000, 720);
        label(f, QStringLiteral("Enter Depriciation Rate"), 60, 30, 2500);
        label(f, caption, 60, 330, 1800);
        auto* e = named(new QLineEdit(f), name2);
        place(e, 1900, 300, 1950, 340);
        f->hide();
        return std::make_pair(f, e);
    };
    std::tie(fraDepriciation, txtAnnualDR) =
        rateFrame(QStringLiteral("fraDepriciation"), QStringLiteral("Depriciation %"), QStringLiteral("txtAnnualDR"));
    std::tie(fraCapital, txtHalfYearlyDR) =
        rateFrame(QStringLiteral("fraCapital"), QStringLiteral("Profit Sharing (%)"), QStringLiteral("txtHalfYearlyDR"));

    fraBroker = named(new QFrame(m), QStringLiteral("fraBroker"));
    fraBroker->setFrameShape(QFrame::Box);
    // The panel lies over other boxes, so it has to paint its own background; without this they
    // would show through. The other panels that open over the entry do the same.
    fraBroker->setAutoFillBackground(true);
    place(fraBroker, 10080, 4320, 4815, 750);
    label(fraBroker, QStringLiteral("Agent Name"), 60, 180, 1300);
    cboBrokerName = named(new QComboBox(fraBroker), QStringLiteral("cboBrokerName"));
    place(cboBrokerName, 1400, 180, 3300);
    fraBroker->hide();

    // Additional information
    fraVoucherAdditional = named(new QFrame(m), QStringLiteral("fraVoucherAdditional"));
    fraVoucherAdditional->setFrameShape(QFrame::Box);
    fraVoucherAdditional->setAutoFillBackground(true);
    place(fraVoucherAdditional, 1200, 3660, 5895, 5675);
    label(fraVoucherAdditional, QStringLiteral("ADDITIONAL INFORMATION"), 120, 0, 4000);
    // All ten pairs are created whatever the company uses; LoadNoOfAdditionalField later sets the
    // captions and hides the boxes beyond the count. Object names count from 0, the default
    // captions from 1.
    for (int i = 0; i < 10; ++i) {
        lblVA[size_t(i)] = named(new QLabel(QStringLiteral("Additional %1").arg(i + 1), fraVoucherAdditional),
                                 QStringLiteral("lblVA_%1").arg(i));
        place(lblVA[size_t(i)], 120, 460 + i * 430, 1800, 300);
        cboVA[size_t(i)] = freeCombo(fraVoucherAdditional, QStringLiteral("cboVA_%1").arg(i));
        place(cboVA[size_t(i)], 2000, 420 + i * 430, 3700);
    }
    fraVoucherAdditional->hide();

    // Draw-number panel
    fraRef = named(new QFrame(m), QStringLiteral("fraRef"));
    fraRef->setFrameShape(QFrame::Box);
    fraRef->setAutoFillBackground(true);
    fraRef->setToolTip(QStringLiteral("Bill No."));
    place(fraRef, 5280, 2280, 9615, 4215);
    // The whole strip is one label, with blanks pushing the X to the right. A click anywhere on it
    // closes the panel, not just one on the X.
    lblClose = named(new QLabel(QStringLiteral("Enter Draw No.'s") + QString(120, QLatin1Char(' ')) + QStringLiteral("X"),
                                fraRef),
                     QStringLiteral("lblClose"));
    place(lblClose, 0, 0, 9615, 300);
    label(fraRef, QStringLiteral("Draw No."), 120, 350);
    txtDrawNo1 = named(new QLineEdit(fraRef), QStringLiteral("txtDrawNo1"));
    place(txtDrawNo1, 120, 650, 1500);
    label(fraRef, QStringLiteral("Name"), 1700, 350);
    txtDrawName1 = named(new QLineEdit(fraRef), QStringLiteral("txtDrawName1"));
    place(txtDrawName1, 1700, 650, 4000);
    label(fraRef, QStringLiteral("Amount"), 5800, 350);
    txtDrawAmt1 = named(new QLineEdit(fraRef), QStringLiteral("txtDrawAmt1"));
    place(txtDrawAmt1, 5800, 650, 1500);
    label(fraRef, QStringLiteral("Status"), 7400, 350);
    cboStatus1 = named(new QComboBox(fraRef), QStringLiteral("cboStatus1"));
    cboStatus1->addItems({QStringLiteral("Active"), QStringLiteral("Close")});
    place(cboStatus1, 7400, 650, 1500);
    lv1 = named(new QTreeView(fraRef), QStringLiteral("lv1"));
    // The model is given the view as its parent, so it is destroyed with it and needs no clean-up
    // here.
    lv1Rows = new TypedListModel(faDrawColumns(), lv1);
    setUpTypedList(lv1, lv1Rows);
    place(lv1, 120, 1100, 9375, 2400);
    label(fraRef, QStringLiteral("No. of Draws"), 120, 3600, 1200);
    // Index 1 is the number of draws and index 0 the total amount; TotAmt writes both by these
    // indexes.
    lblRefTotal[1] = named(new QLabel(QStringLiteral("0"), fraRef), QStringLiteral("lblRefTotal_1"));
    place(lblRefTotal[1], 1400, 3645, 1000, 300);
    label(fraRef, QStringLiteral("Total Amt."), 3000, 3600, 1200);
    lblRefTotal[0] = named(new QLabel(QStringLiteral("0"), fraRef), QStringLiteral("lblRefTotal_0"));
    place(lblRefTotal[0], 4300, 3645, 1500, 300);
    cmdContinue = named(new QPushButton(QStringLiteral("Continue"), fraRef), QStringLiteral("cmdContinue"));
    place(cmdContinue, 7800, 3600, 1500, 450);
    fraRef->hide();

    // Attachment panel
    fraAttachements = named(new QFrame(this), QStringLiteral("fraAttachements"));
    fraAttachements->setFrameShape(QFrame::Box);
    fraAttachements->setAutoFillBackground(true);
    place(fraAttachements, 120, 4440, 6135, 4575);
    label(fraAttachements, QStringLiteral("Attachments with this Voucher"), 120, 0, 4500);
    for (int i : {5, 6}) {
        cmdEdit[size_t(i)] = named(new QPushButton(i == 5 ? QStringLiteral("+") : QStringLiteral("x"), fraAttachements),
                                   QStringLiteral("cmdEdit_%1").arg(i));
        place(cmdEdit[size_t(i)], i == 5 ? 5200 : 5620, 30, 380, 330);
    }
    // Columns are addressed by number elsewhere: 0 the stored id, 1 the title, 2 "Add", 3 the
    // path, 4 "See", 5 "Go" and 6 "Del". Moving one means changing Grid2CellButtonClick, the save
    // and fillStored as well.
    Grid2 = named(new QTableWidget(0, 7, fraAttachements), QStringLiteral("Grid2"));
    Grid2->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("Title"), QStringLiteral("Add"),
                                      QStringLiteral("File Name & Path"), QStringLiteral("See"), QStringLiteral("Go"),
                                      QStringLiteral("Del")});
    Grid2->setColumnHidden(0, true);
    const int widths[] = {0, 1300, 600, 2500, 600, 600, 600};
    for (int c = 1; c < 7; ++c)
        Grid2->setColumnWidth(c, pxFromTwips(widths[c]));
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The action columns keep their widths and the path takes the rest: every column shows whole.
    Grid2->horizontalHeader()->setStretchLastSection(false);
    Grid2->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    place(Grid2, 60, 420, 6000, 4080);
    fraAttachements->hide();

    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), QStringLiteral("cmdDelete"));
    place(cmdDelete, 6140, 200, 1300, 500);

    // Hidden work boxes
    auto* hidden = named(new QFrame(this), QStringLiteral("fraHidden"));
    hidden->hide();
    auto hiddenBox = [hidden](const QString& name) { return named(new QLineEdit(hidden), name); };
    txtAccountID = hiddenBox(QStringLiteral("txtAccountID"));
    txtAccountsGroupID = hiddenBox(QStringLiteral("txtAccountsGroupID"));
    txtUnderGroupID = hiddenBox(QStringLiteral("txtUnderGroupID"));
    txtUnderGroupName = hiddenBox(QStringLiteral("txtUnderGroupName"));
    txtAmount1 = hiddenBox(QStringLiteral("txtAmount1"));
    txtTag = hiddenBox(QStringLiteral("txtTag"));
    txtPhoto = hiddenBox(QStringLiteral("txtPhoto"));
    txtRefID = hiddenBox(QStringLiteral("txtRefID"));
    txtAddItem = hiddenBox(QStringLiteral("txtAddItem"));
    txtEntryFocus = hiddenBox(QStringLiteral("txtEntryFocus"));

    // Tab order follows the Enter path.
    const QList<QWidget*> order = {txtAccountName, txtPrintName, txtDrawNo, cmdRef, txtInstallmentAmt,
                                   cboAccountsGroupName, txtOPBal, cboDC, txtAddress, txtAddress2, txtcity, cboArea,
                                   txtPincode, cboState, txtStateCode, txtPhone, txtMobile, txtContactPerson, txtEmail,
                                   txtBirthday, txtAnniversary, txtBankAccountNo, cboBankName, txtIFSCCode, txtBranch,
                                   txtChequePrintingName, txtGSTNo, txtAdharCardNo, txtITPAN, txtUCardNo,
                                   chkBillByBill, txtCreditLimit, txtAuditDt, cmdAdd};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Has to run after buildUi, since it installs the filter on the children that exist at this
// moment. A control created later would get no Enter, focus or click handling.
void frmAccounts::wireKeys() {
    QList<QWidget*> watched = findChildren<QWidget*>();
    for (QWidget* w : watched) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QPushButton*>(w) || w == lv1 || w == imgPhoto || w == imgRemovePicture || w == lblClose)
            w->installEventFilter(this);
        // An open list receives the keys itself, not the combo, so its view is watched too. The
        // line edit inside an editable combo is found by the search above like any other line
        // edit.
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->view()->installEventFilter(this);
    }
    lv1->installEventFilter(this);

    // A side chosen in the box (by the list or the keys) is the user's, kept when the group changes.
    connect(cboDC, &QComboBox::activated, this, [this] { m_sidePicked = true; });
    connect(cmdAdd, &QPushButton::clicked, this, &frmAccounts::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAccounts::cmdDelete_Click);
    connect(cmdAttach, &QPushButton::clicked, this, &frmAccounts::cmdAttach_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdRef, &QPushButton::clicked, this, &frmAccounts::cmdRef_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &frmAccounts::cmdContinue_Click);
    for (int i : {0, 1, 5, 6})
        connect(cmdEdit[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    // Clicks on the title and path columns are left alone; the other four visible columns act like
    // buttons.
    connect(Grid2, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == 2 || c == 4 || c == 5 || c == 6)
            Grid2CellButtonClick(r, c);
    });
    connect(lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            lv1DoubleClick(index.row());
    });

    // Character counters
    connect(txtAdharCardNo, &QLineEdit::textChanged, this,
            [this](const QString& t) { labadharcount->setText(QString::number(t.size())); });
    // The counters follow each change of the text, including the ones made by fillStored and
    // Clean, so they are right before the user touches the box.
    connect(txtGSTNo, &QLineEdit::textChanged, this,
            [this](const QString& t) { labgstno->setText(QString::number(t.size())); });
    connect(txtMobile, &QLineEdit::textChanged, this,
            [this](const QString& t) { labmobcount->setText(QString::number(t.size())); });
}

// ---- procedures ----

void frmAccounts::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

// A group a caller presets is no edit of the user's: a window untouched so far stays so.
void frmAccounts::chooseGroup(const QString& name) {
    // The state must be read before the group changes, as the change itself alters the snapshot.
    // If the user had already typed something, the old clean snapshot stays and that edit is still
    // noticed.
    const bool clean = entrySnapshot() == m_cleanEntry;
    // A name that is not in the list gives index -1, which empties the box. typeGroup is the
    // variant that keeps such a name.
    cboAccountsGroupName->setCurrentIndex(cboAccountsGroupName->findText(name));
    if (clean)
        markEntryClean();
}

// Works like chooseGroup, but writes the text into the edit line, so a name the list does not hold
// stays visible.
void frmAccounts::typeGroup(const QString& name) {
    const bool clean = entrySnapshot() == m_cleanEntry;
    cboAccountsGroupName->setCurrentText(name);
    if (clean)
        markEntryClean();
}

// Keeps mode and button caption together, which is why the mode is set through here. Idle shows
// the caption for a new entry, New the one for saving, and Update the one for updating.
void frmAccounts::setMode(AccountMode mode) {
    m_mode = mode;
    cmdAdd->setText(mode == AccountMode::Idle ? kNewCaption : mode == AccountMode::New ? kSaveCaption : kUpdateCaption);
}

// The id to leave out when looking for duplicates and the id to save under. Outside Update it is 0
// even when m_accountId still holds the account saved last, so a new entry can never overwrite
// that account.
qint64 frmAccounts::editedId() const { return m_mode == AccountMode::Update ? m_accountId : 0; }

// Sets the member and its hidden box together; 0 means no account and leaves the box empty.
void frmAccounts::setAccountId(qint64 id) {
    m_accountId = id;
    txtAccountID->setText(id == 0 ? QString() : QString::number(id));
}

// Asks about the control relative to its parent, not the screen, so the answer is right before the
// window itself is shown. It does not tell whether the parent is hidden.
bool frmAccounts::shown(const QWidget* w) const { return w && w->isVisibleTo(w->parentWidget()); }

// The reason given is one the focus handling in eventFilter does not skip, so the box gets its
// colours, counters and list just as if the user had gone there.
void frmAccounts::focusBox(QWidget* w) {
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

std::optional<Amount> frmAccounts::readOpeningBalance() {
    // Unsigned: its side is the Dr./Cr. box's.
    return readNonNegativeAmountBox(txtOPBal, QStringLiteral("Op. Bal."));
}

// An empty box means 0. Otherwise the whole text must be a finite number, so "12a" is refused with
// a message, the box is focused with its text selected, and nullopt tells the save to stop.
std::optional<double> frmAccounts::readUCardNo() {
    const QString text = txtUCardNo->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    // the whole text a number, as the account sheet's import reads the column
    if (const std::optional<double> v = toNumber(text, true); v && std::isfinite(*v))
        return v;
    Msg::exclamation(
        QStringLiteral("U.Card No.: \"%1\" is not a number. Type the card number in digits, for example 1024.").arg(text));
    focusBox(txtUCardNo);
    txtUCardNo->selectAll();
    return std::nullopt;
}

void frmAccounts::LoadAccountsGroup() {
    cboAccountsGroupName->clear();
    try {
        for (const GroupRow& g : allGroups())
            cboAccountsGroupName->addItem(g.name);
        // The default group is found by its fixed key and then selected by its present name, so
        // renaming that group does not break the default. Because the list is cleared first, a
        // reload also replaces whatever the box showed.
        if (std::optional<GroupRow> g99 = groupById(groupId(AccountGroup::Customers)))
            setComboText(cboAccountsGroupName, g99->name);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The placeholder goes in before the query and is selected at the end, so the list has a valid
// first entry even when reading the agents fails.
void frmAccounts::LoadAllBroker() {
    cboBrokerName->clear();
    cboBrokerName->addItem(kAgentPlaceholder);
    try {
        cboBrokerName->addItems(pickerAccountNames(Db::get(QString::fromUtf8(CompanyDb)),
                                                   {AccountGroup::Broker}, PickScope::OwnGroups,
                                                   PickMatch::InGroups, PickOrder::NameOnly));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    cboBrokerName->setCurrentIndex(0);
}

void frmAccounts::GetFeatureOptions() {
    const CompanyOptions& options = companyOptions();
    m_agentSwitch = options.accountAgentSwitch;
    const QString caption = options.printNameCaption;
    // An empty option keeps the caption built into the window.
    if (!caption.isEmpty())
        lblPrintName->setText(caption);
    // The option is a text; only a value equal to 1 turns the draw layout on, and an empty or
    // unreadable one counts as 0. The seven calls below swap the father name for the draw controls
    // that share its place.
    const bool draws = options.drawScheme.toDouble() == 1.0;
    lblPrintName->setVisible(!draws);
    txtPrintName->setVisible(!draws);
    lblDawNo->setVisible(draws);
    txtDrawNo->setVisible(draws);
    lblInstallAmt->setVisible(draws);
    txtInstallmentAmt->setVisible(draws);
    cmdRef->setVisible(draws);
}

// Reads the company's own extra fields: how many there are and what they are called. The panel
// itself opens later, from the cheque printing name box.
void frmAccounts::LoadNoOfAdditionalField() {
    QVariantMap row;
    try {
        row = firstRow(QString::fromUtf8(CompanyDb),
                       QStringLiteral("SELECT * FROM Additional WHERE MasterType IN ('Accounts') ORDER BY rowid"));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    if (row.isEmpty()) {
        // Reached when no row exists and also after a failed read. With 0 fields
        // enterChequePrintingName passes the panel by and goes on to the GST number.
        m_additionalFields = 0;
        return;
    }
    m_additionalFields = row.value(QStringLiteral("NoOfFields")).toDouble();
    for (int i = 0; i < 10; ++i)
        lblVA[size_t(i)]->setText(row.value(QStringLiteral("OT%1").arg(i + 1)).toString());
    // Picks the panel height for a whole count from 1 to 10. Any other value matches no pass,
    // which leaves the panel as it was built.
    for (int n = 1; n <= 10; ++n) {
        if (m_additionalFields != n)
            continue;
        // The panel starts at 3660 in a frame 8400 high, so 4740 twips are left. Three fields take
        // 1955 and fit; nine would want 4815 and ten 5675, so both are cut to the frame. The tenth
        // box ends at 420 + 9 * 430 + 360 = 4650 and still shows.
        QRect g = fraVoucherAdditional->geometry();
        // never past the foot of the entry frame it lies in, so that its border shows
        g.setHeight(std::min(pxFromTwips(kAdditionalHeights[n - 1]), fraCreateAccount->height() - g.top() - 1));
        fraVoucherAdditional->setGeometry(g);
        for (int i = 0; i < 10; ++i)
            cboVA[size_t(i)]->setVisible(i < n);
    }
}

void frmAccounts::LblColour() {
    for (QFrame* f : {fraDepriciation, fraCapital}) {
        // A palette colour for the window role is painted by a child frame only with this switch
        // on.
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, oleColor(kWhite));
        f->setPalette(p);
    }
}

// Rebuilds the grid with eleven blank lines, made by the same code as the panel's "+" button.
// Painting is held back until the last one is in, so the grid does not flicker.
void frmAccounts::Grid2Load() {
    Grid2->setUpdatesEnabled(false);
    Grid2->setRowCount(0);
    for (int i = 0; i < 11; ++i)
        cmdEdit_Click(5);
    Grid2->setUpdatesEnabled(true);
}

// Shows the rate box that fits the group and sets the bill-by-bill tick. The rate sections go by
// the name in the box, but the tick goes by m_groupId and m_underGroupId, so these must be set
// first, by GETGroupID or by fillStored.
void frmAccounts::GetGroupSection() {
    const QString group = cboAccountsGroupName->currentText();
    // The depreciation rate belongs to every fixed asset, whatever the depth of its group.
    bool fixedAsset = false;
    try {
        const std::optional<GroupRow> g = groupByName(group);
        fixedAsset = g && groupIsWithin(g->id, {AccountGroup::FixedAssets});
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    fraDepriciation->setVisible(fixedAsset);
    // Only the group of exactly this name counts, whereas the fixed assets test above follows the
    // whole chain of parent groups.
    fraCapital->setVisible(group == QLatin1String("Capital Account"));
    // Visibility is asked relative to the entry frame because fillStored may run before the window
    // is on the screen, when isVisible() would still be false.
    if (fraDepriciation->isVisibleTo(fraCreateAccount))
        fraDepriciation->raise();
    if (fraCapital->isVisibleTo(fraCreateAccount))
        fraCapital->raise();
    chkBillByBill->setChecked(debtorsOrCreditorsGroup());
}

// Answers from the ids held in the window, not from the box text. If the chain cannot be read, or
// no group id is set, the direct parent is still compared with the two groups, so a failed read
// does not by itself mean no.
bool frmAccounts::debtorsOrCreditorsGroup() const {
    // A party's group lies anywhere under Sundry Debtors or Sundry Creditors: the whole chain counts.
    const QList<AccountGroup> parties{AccountGroup::SundryDebtors, AccountGroup::SundryCreditors};
    try {
        if (m_groupId != 0 && groupIsWithin(m_groupId, parties))
            return true;
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    for (AccountGroup g : parties)
        if (isGroup(m_underGroupId, g))
            return true;
    return false;
}

// Brings the ids, the parent and the tag in line with the group named in the box. A name that
// matches no group leaves the earlier values standing; the save is not misled by that, as it
// passes the name and takes the ids from its result.
void frmAccounts::GETGroupID() {
    try {
        std::optional<GroupRow> g = groupByName(cboAccountsGroupName->currentText());
        if (!g)
            return;
        m_groupId = g->id;
        txtAccountsGroupID->setText(QString::number(g->id));
        const GroupParent p = accountParentOf(*g);
        m_underGroupId = p.id;
        // A parent with neither id nor name means that there is none, and the box stays empty
        // instead of showing 0.
        txtUnderGroupID->setText(p.id == 0 && p.name.isEmpty() ? QString() : QString::number(p.id));
        txtUnderGroupName->setText(p.name);
        txtTag->setText(g->tag);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Proposes the side the group normally has: "D" selects Dr., anything else Cr. Setting the index
// from code emits no activated signal, so m_sidePicked is untouched and the proposal does not
// count as the user's choice.
void frmAccounts::GETGroupTag() {
    try {
        if (std::optional<GroupRow> g = groupByName(cboAccountsGroupName->currentText()))
            cboDC->setCurrentIndex(g->dc == QLatin1String("D") ? 0 : 1);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Beware of the sense: true means the name is free and the entry may go on. False means it is
// taken, or that the check itself failed, so a database error also stops the save. editedId() lets
// a stored account keep its own name.
bool frmAccounts::already() {
    try {
        if (!accountNameExists(txtAccountName->text(), editedId()))
            return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    Msg::box(QStringLiteral("Master Already Exits"), MsgButtons::Ok, MsgIcon::Critical, kNoTitle);
    focusBox(txtAccountName);
    return false;
}

// Changes the picture alone. The path in txtPhoto is separate, and a caller that drops the photo
// has to clear it too.
void frmAccounts::showPlaceholder() { imgPhoto->setPixmap(ImgSample->pixmap()); }

// Ends the change of a draw row, so that the next number entered is added as a new row. -1 means
// no row is being changed.
void frmAccounts::clearPendingChange() {
    txtAddItem->clear();
    m_changingRow = -1;
}

// Prepares the window for the next account once the last has been saved or deleted. The
// loaded-account flags are reset with the boxes, otherwise groupFocusOut would judge the next
// account by the previous one.
void frmAccounts::Clean() {
    for (QLineEdit* e : {txtAccountName, txtUCardNo, txtIFSCCode, txtBranch, txtPrintName, txtOPBal, txtHalfYearlyDR,
                         txtAnnualDR, txtAddress, txtAddress2, txtPhoto, txtPhone, txtMobile, txtPincode, txtBirthday,
                         txtAnniversary, txtDrawNo, txtInstallmentAmt, txtContactPerson, txtBankAccountNo, txtGSTNo,
                         txtITPAN, txtStateCode, txtAuditDt, txtEmail, txtAdharCardNo, txtCreditLimit})
        e->clear();
    for (QComboBox* c : {txtcity, cboState, cboBankName}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    lblBroker->clear();
    lv1Rows->clear();
    TotAmt();  // the draw panel's count and total follow its emptied list
    // Has to follow TotAmt, which has just written "Total Draw No. 0" into this label.
    lblTotalDrawNo->clear();
    showPlaceholder();
    // The grid is left without rows; cmdAttach_Click puts the blank lines back when the panel is
    // opened for a new account.
    Grid2->setRowCount(0);
    cmdAttach->setText(kAttach);
    clearPendingChange();
    m_loadedHasOpening = false;
    m_sidePicked = false;
    m_loadedSidePicked = false;
    markEntryClean();
}

// ---- draw numbers ----

bool frmAccounts::AlreadyDrawNo(double drawNo) {
    // As with already(), true means the number may be used. The account being edited is left out
    // of the search, so its own draws do not block it, and a failed read returns false so that an
    // unchecked number is not accepted.
    std::optional<QVariantMap> holder;
    try {
        holder = activeDrawHolder(drawNo, editedId());
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    if (!holder)
        return true;
    Msg::box(QStringLiteral("Draw No. Already Issue\rName : %1\rC/o %2\rSame Draw No. can't be Issue enter another draw No.")
                 .arg(holder->value(QStringLiteral("DrawName")).toString(),
                      holder->value(QStringLiteral("AccountName")).toString()),
             MsgButtons::Ok, MsgIcon::Information, kNoTitle);
    focusBox(txtDrawNo1);
    return false;
}

// The model takes its rows as a whole, so they are copied, extended and set again. A refId of 0
// marks a row that has no stored key yet.
void frmAccounts::addDrawRow(qint64 refId, double drawNo, const QString& name, Amount amount, const QString& status) {
    QVector<TypedRow> rows = lv1Rows->rows();
    rows << TypedRow{{refId, drawNo, name, amount, status}};
    lv1Rows->setRows(std::move(rows));
}

// Takes the draw panel's boxes into the list, either as a new row or over the one chosen by double
// click. The cheap checks for empty boxes come first, then the amount, then the database and last
// the list; each refusal leaves the list unchanged.
void frmAccounts::GetAddItems() {
    if (txtDrawNo1->text().isEmpty()) {
        Msg::box(QStringLiteral("Enter Draw No."), MsgButtons::Ok, MsgIcon::Information, kNoTitle);
        focusBox(txtDrawNo1);
        return;
    }
    if (txtDrawName1->text().isEmpty()) {
        Msg::box(QStringLiteral("Enter Name"), MsgButtons::Ok, MsgIcon::Information, kNoTitle);
        focusBox(txtDrawName1);
        return;
    }
    if (txtDrawAmt1->text().isEmpty()) {
        Msg::box(QStringLiteral("Enter Amount"), MsgButtons::Ok, MsgIcon::Information, kNoTitle);
        focusBox(txtDrawAmt1);
        return;
    }
    const std::optional<Amount> drawAmount = readNonNegativeAmountBox(txtDrawAmt1, QStringLiteral("Amount"));
    if (!drawAmount)
        return;
    const Amount amount = *drawAmount;
    const double drawNo = Val(txtDrawNo1->text());
    if (!AlreadyDrawNo(drawNo))
        return;
    // The row noted at the double click may be gone by now, after the list was emptied or
    // refilled. Such an index is dropped and the entry is added instead.
    int changing = m_changingRow;
    if (changing >= lv1Rows->rowCount())
        changing = -1;
    // One number once in an account's list.
    for (int i = 0; i < lv1Rows->rowCount(); ++i) {
        // The row being changed is skipped, so it may keep its number. In a list of 5, 7 and 9,
        // changing the 7 and leaving the number passes, while turning it into 9 meets the third
        // row and is refused.
        if (i != changing && faDrawNumber(lv1Rows, i) == drawNo) {
            Msg::box(QStringLiteral("Draw No. %1 is already in this list").arg(plainNumber(drawNo)), MsgButtons::Ok,
                     MsgIcon::Information, kNoTitle);
            focusBox(txtDrawNo1);
            return;
        }
    }
    if (changing >= 0)  // keeps its key
        lv1Rows->setRow(changing, TypedRow{{lv1Rows->cellInteger(changing, FaDrawRef), drawNo, txtDrawName1->text(),
                                            amount, cboStatus1->currentText()}});
    else
        addDrawRow(0, drawNo, txtDrawName1->text(), amount, cboStatus1->currentText());
    // The pending change ends here, otherwise the next number would overwrite the row just
    // written.
    clearPendingChange();
    // Just the number is cleared; name and amount stay, so several draws for one person need only
    // a new number each.
    txtDrawNo1->clear();
    focusBox(txtDrawNo1);
    TotAmt();
}

// The sum of the amount column, used both for the panel's foot and as the instalment that Continue
// writes.
Amount frmAccounts::drawTotal() const {
    return lv1Rows->columnTotal(FaDrawAmount);
}

// Recomputes the count and the total from the list. Nothing calls it by itself, so each method
// that adds, removes or replaces rows has to do so.
void frmAccounts::TotAmt() {
    const int n = lv1Rows->rowCount();
    lblRefTotal[0]->setText(n == 0 ? QStringLiteral("0") : drawTotal().format00());
    lblRefTotal[1]->setText(QString::number(n));
    lblTotalDrawNo->setText(QStringLiteral("Total Draw No. ") + QString::number(n));
}

// Copies a row into the entry boxes and remembers its index. It is m_changingRow that makes
// GetAddItems replace the row; the row stays in the list until then, so leaving the panel loses
// nothing.
void frmAccounts::lv1DoubleClick(int row) {
    if (row < 0 || row >= lv1Rows->rowCount())
        return;
    const DrawLine line = faDrawLine(lv1Rows, row);
    txtRefID->setText(QString::number(line.refId));
    txtDrawNo1->setText(lv1Rows->cellText(row, FaDrawNo));
    txtDrawName1->setText(line.name);
    txtDrawAmt1->setText(lv1Rows->cellAmount(row, FaDrawAmount).plain());
    cboStatus1->setCurrentText(line.status);
    txtAddItem->setText(QStringLiteral("Update"));
    m_changingRow = row;
    lv1->setCurrentIndex(lv1Rows->index(row, FaDrawNo));
    focusBox(txtDrawNo1);
}

void frmAccounts::cmdRef_Click() {
    fraRef->show();
    fraRef->raise();
    // The account's own name is proposed for a new account; with a stored one the box is left as
    // it is, since its draws may be in other names.
    if (m_mode == AccountMode::New)
        txtDrawName1->setText(txtAccountName->text());
    focusBox(txtDrawNo1);
}

// Carries the panel's result over to the entry: the sum of the amounts becomes the instalment, and
// the numbers are strung together for the read-only box.
void frmAccounts::cmdContinue_Click() {
    txtInstallmentAmt->setText(drawTotal().plain());
    fraRef->hide();
    clearPendingChange();
    QString numbers;
    // A comma follows each number, the last one included, so draws 5 and 7 give "5,7,". An empty
    // list gives an empty text.
    for (int i = 0; i < lv1Rows->rowCount(); ++i)
        numbers += lv1Rows->cellText(i, FaDrawNo) + QLatin1Char(',');
    txtDrawNo->setText(numbers);
    focusBox(txtInstallmentAmt);
}

// ---- attachments and photo ----

void frmAccounts::cmdAttach_Click() {
    // A new account's grid starts with empty lines; files already chosen stay until the save or Clean.
    if (m_mode == AccountMode::New && Grid2->rowCount() == 0)
        Grid2Load();
    fraAttachements->show();
    fraAttachements->raise();
}

// Serves the buttons and also code: Grid2Load and fillStored add rows through 5, and escape closes
// the panel through 6. An index without a case does nothing.
void frmAccounts::cmdEdit_Click(int index) {
    switch (index) {
    case 0:
        openGroupMaster();
        break;
    case 5: {
        const int r = Grid2->rowCount();
        Grid2->insertRow(r);
        const QString captions[7] = {QString(), QString(), QStringLiteral("Add"), QString(),
                                     QStringLiteral("See"), QStringLiteral("Go"), QStringLiteral("Del")};
        // Every cell gets an item, even a blank one, because the file choice and fillStored write
        // to cells through item() without testing for null.
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(captions[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (!captions[c].isEmpty())
                item->setTextAlignment(Qt::AlignCenter);
            Grid2->setItem(r, c, item);
        }
        break;
    }
    case 6: {
        fraAttachements->hide();
        // Counts the lines that hold a path, not the rows: a grid of eleven with two files chosen
        // gives "Attach = 2".
        int n = 0;
        for (int r = 0; r < Grid2->rowCount(); ++r)
            if (Grid2->item(r, 3) && !Grid2->item(r, 3)->text().isEmpty())
                ++n;
        if (n > 0)
            cmdAttach->setText(QStringLiteral("Attach = ") + QString::number(n));
        break;
    }
    default:
        break;
    }
}

void frmAccounts::Grid2CellButtonClick(int row, int column) {
    if (row < 0 || row >= Grid2->rowCount())
        return;
    try {
        switch (column) {
        case 2: {
            const QString file = fileChooser()(this, QStringLiteral("Select File"), kFileFilter);
            // A cancelled dialog returns an empty text, and the line keeps the file it had.
            if (file.isEmpty())
                return;
            // The file's name without its folder serves as the title; the full path goes to column
            // 3, where the "See" button and the save read it.
            Grid2->item(row, 1)->setText(QFileInfo(file).fileName());
            Grid2->item(row, 3)->setText(file);
            break;
        }
        case 4: {
            const QString path = Grid2->item(row, 3) ? Grid2->item(row, 3)->text() : QString();
            if (!path.isEmpty())
                fileOpener()(path);
            break;
        }
        case 6:
            Grid2->removeRow(row);
            break;
        default:  // "Go" has no target
            break;
        }
    } catch (...) {
    }
}

void frmAccounts::imgPhoto_Click() {
    const QString file = fileChooser()(this, QStringLiteral("Select File"), kFileFilter);
    if (file.isEmpty())
        return;
    // The picture is loaded before anything is changed, so a file that is no picture cannot
    // replace a good photo or its path.
    QPixmap picture(file);
    if (picture.isNull())
        return;  // not a picture: the photo and its path stay as they were
    imgPhoto->setPixmap(picture);
    txtPhoto->setText(file);
}

// Clears the path along with the picture; the path is what gets saved.
void frmAccounts::imgRemovePicture_Click() {
    showPlaceholder();
    txtPhoto->clear();
}

void frmAccounts::openGroupMaster() {
    auto* groups = showWindow<frmAccountsGroup>(QStringLiteral("frmAccountsGroup"));
    // The tag tells the group window where a new group goes; it must match the route set in the
    // constructor.
    groups->setEntryFocus(QStringLiteral("ACCOUNT"));
}

// ---- save and delete ----

void frmAccounts::cmdAdd_Click() {
    // After a save the button reads as "new": this first click just starts an entry, and saving
    // takes a second one.
    if (m_mode == AccountMode::Idle) {
        setMode(AccountMode::New);
        focusBox(txtAccountName);
        return;
    }
    // Changing a stored account and adding one are separate rights, so the mode has to be known
    // before the user is asked for either.
    if (!requireRight(RightsArea::Accounts, m_mode == AccountMode::Update ? Right::Modify : Right::Add))
        return;
    if (txtAccountName->text().isEmpty()) {
        Msg::box(QStringLiteral("Fill Up Account Name"), MsgButtons::Ok, MsgIcon::Information, kNoTitle);
        focusBox(txtAccountName);
        return;
    }
    // Checked here again although Enter in the name box checks it too, because the user can leave
    // that box with Tab or the mouse.
    if (!already()) {
        focusBox(txtAccountName);
        return;
    }

    // The typed amounts and rates: a text that is no number is refused at its box, nothing is saved.
    const std::optional<Amount> opBal = readOpeningBalance();
    if (!opBal)
        return;
    const std::optional<double> creditLimit =
        readNonNegativeAmountBoxAsTyped(txtCreditLimit, QStringLiteral("Credit Limit"));
    if (!creditLimit)
        return;
    const std::optional<double> halfYearlyDR = readNumberBox(txtHalfYearlyDR, QStringLiteral("Profit Sharing (%)"));
    if (!halfYearlyDR)
        return;
    const std::optional<double> annualDR = readRateBox(txtAnnualDR, QStringLiteral("Depriciation %"));
    if (!annualDR)
        return;
    // (without the draw layout the box is hidden and holds what is stored: read, not refused there)
    const std::optional<double> installmentAmt =
        shown(txtInstallmentAmt) ? readNonNegativeAmountBoxAsTyped(txtInstallmentAmt, QStringLiteral("Install. Amt"))
                                 : readAmountBoxAsTyped(txtInstallmentAmt, QStringLiteral("Install. Amt"));
    if (!installmentAmt)
        return;
    const std::optional<double> uCardNo = readUCardNo();
    if (!uCardNo)
        return;

    AccountRecord rec;
    // 0 for a new account, the stored id in Update mode.
    rec.id = editedId();
    rec.name = txtAccountName->text().trimmed();  // the name as it is stored
    rec.printName = txtPrintName->text();
    rec.address = txtAddress->text();
    rec.address2 = txtAddress2->text();
    rec.city = txtcity->currentText();
    rec.state = cboState->currentText();
    rec.phone = txtPhone->text();
    rec.itpan = txtITPAN->text();
    rec.mobile = txtMobile->text();
    rec.groupName = cboAccountsGroupName->currentText();
    rec.opBal = *opBal;
    rec.debit = cboDC->currentText() == QLatin1String("Dr.");
    rec.creditLimit = *creditLimit;
    rec.billByBill = chkBillByBill->isChecked();
    rec.email = txtEmail->text();
    rec.bankName = cboBankName->currentText();
    rec.bankAccountNo = txtBankAccountNo->text();
    rec.chequePrintingName = txtChequePrintingName->text();
    rec.halfYearlyDR = *halfYearlyDR;
    for (int i = 0; i < 10; ++i)
        rec.additional[size_t(i)] = cboVA[size_t(i)]->currentText();
    rec.gstNo = txtGSTNo->text();
    rec.aadhaar = txtAdharCardNo->text();
    rec.stateCode = txtStateCode->text();
    rec.pincode = txtPincode->text();
    rec.ifsc = txtIFSCCode->text();
    rec.branch = txtBranch->text();
    rec.area = cboArea->currentText();
    rec.auditUpto = txtAuditDt->text();
    rec.contactPerson = txtContactPerson->text();
    rec.photo = txtPhoto->text();
    rec.annualDR = *annualDR;
    rec.uCardNo = *uCardNo;
    rec.drawNos = txtDrawNo->text();
    rec.installmentAmt = *installmentAmt;
    rec.birthday = txtBirthday->text();
    rec.anniversary = txtAnniversary->text();

    // One entry per grid row, blank lines included, which arrive as two empty texts.
    QVector<AttachmentLine> attachments;
    for (int r = 0; r < Grid2->rowCount(); ++r)
        attachments.push_back({Grid2->item(r, 1) ? Grid2->item(r, 1)->text() : QString(),
                               Grid2->item(r, 3) ? Grid2->item(r, 3)->text() : QString()});
    // The list in the panel is saved as it stands, each row with its key, 0 for a row added in
    // this session.
    QVector<DrawLine> draws;
    for (int i = 0; i < lv1Rows->rowCount(); ++i)
        draws.push_back(faDrawLine(lv1Rows, i));

    AccountSaveResult saved;
    try {
        saved = saveAccount(rec, draws, attachments);
    } catch (const MasterRefusal& r) {
        // The duplicate is recognised by its message, so this text must match the one the save
        // throws letter for letter, spelling included. It decides on the icon and on the box that
        // gets the focus: the name for a duplicate, the group for any other refusal.
        const bool duplicate = r.text() == QLatin1String("Master Already Exits");
        Msg::box(r.text(), MsgButtons::Ok, duplicate ? MsgIcon::Critical : MsgIcon::Information, kNoTitle);
        focusBox(duplicate ? static_cast<QWidget*>(txtAccountName) : static_cast<QWidget*>(cboAccountsGroupName));
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // Read before setMode(Idle) below, after which the mode no longer tells whether an account was
    // changed or added.
    const bool updated = m_mode == AccountMode::Update;
    setAccountId(saved.id);
    // The ids come from the save's own result, so they belong to the group the account was really
    // stored under, even if the box text had not been looked up.
    m_groupId = saved.groupId;
    m_underGroupId = saved.parent.id;
    txtAccountsGroupID->setText(QString::number(saved.groupId));
    txtUnderGroupID->setText(QString::number(saved.parent.id));
    txtUnderGroupName->setText(saved.parent.name);
    setMode(AccountMode::Idle);
    // The window is emptied or closed next: Delete waits for the next account loaded.
    cmdDelete->setEnabled(false);
    // Must be set before close() below, as closeEvent hands this name to the caller.
    SavedAccountName = rec.name;
    m_loadedGroup = rec.groupName;
    markEntryClean();

    // With a caller waiting, the window closes without a message. The entry has been marked clean
    // just above, so the guard sees nothing unsaved.
    if (!txtEntryFocus->text().isEmpty()) {
        close();
        return;
    }
    // A stored account changed is no new account.
    Msg::box(updated ? QStringLiteral("Account has been Updated.") : QStringLiteral("New Account has been Added."),
             MsgButtons::Ok, MsgIcon::Information, kNoTitle);
    Clean();
    // The button now offers a new entry, so Enter starts the next account straight away.
    focusBox(cmdAdd);
}

// Deletes the account that was loaded, whatever the boxes now say. Without a loaded account, or
// with the button disabled, it does nothing.
void frmAccounts::cmdDelete_Click() {
    const qint64 id = m_accountId;
    if (id == 0 || !cmdDelete->isEnabled())
        return;
    if (!requireRight(RightsArea::Accounts, Right::Delete))
        return;
    try {
        // Asked before the question, so that the user is not made to confirm a deletion that will
        // be refused. deleteAccount can still refuse, and that is caught below.
        if (std::optional<MasterRefusal> r = accountDeleteRefusal(id)) {
            Msg::box(r->text(), MsgButtons::Ok, MsgIcon::Critical, r->title());
            focusBox(txtAccountName);
            return;
        }
        // The question names the account as it was loaded, because the name box may have been
        // edited since.
        if (Msg::box(namingRecord(QStringLiteral("Are You Sure To Delete Account"), m_loadedName), MsgButtons::YesNo,
                     MsgIcon::Question, kNoTitle) != MsgResult::Yes)
            return;
        deleteAccount(id);
    } catch (const MasterRefusal& r) {
        Msg::box(r.text(), MsgButtons::Ok, MsgIcon::Critical, r.title());
        focusBox(txtAccountName);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(QStringLiteral("Account Delete"), MsgButtons::Ok, MsgIcon::Information, kNoTitle);
    Clean();
    setAccountId(0);
    cmdDelete->setEnabled(false);
    setMode(AccountMode::New);
    // fillStored hides this button for an account stored without a name, so it has to be brought
    // back for the next entry.
    cmdAdd->show();
    focusBox(txtAccountName);
}

// ---- reopening a stored account ----

void frmAccounts::fillStored(const StoredAccount& account, const QString& tagDefault) {
    // Fills the window from a stored account. The columns carry general names, so this mapping has
    // to agree with the one used when saving. A column missing from the row reads as a null and
    // gives an empty box or the default named in the call.
    const QVariantMap& r = account.row;
    auto v = [&r](const char* column) { return r.value(QString::fromLatin1(column)); };
    // The caller's default goes in first and the account's own tag replaces it further down, if
    // one is stored.
    txtTag->setText(tagDefault);
    setAccountId(v("AccountID").toLongLong());
    txtAccountName->setText(textOf(v("AccountName")));
    txtPrintName->setText(textOf(v("PrintName")));
    txtAddress->setText(textOf(v("address")));
    txtAddress2->setText(textOf(v("address2")));
    txtcity->setEditText(textOf(v("city")));
    cboState->setEditText(textOf(v("State")));
    txtPhone->setText(textOf(v("phone")));
    txtITPAN->setText(textOf(v("ITPAN")));
    txtMobile->setText(textOf(v("mobile")));
    cboArea->setEditText(textOf(v("OT20")));
    m_groupId = qint64(v("AccountsGroupID").toDouble());
    txtAccountsGroupID->setText(numberText(v("AccountsGroupID"), QString()));
    // The group's name as it stands now, found by its key: a copy of an older name is no refusal.
    QString groupName = textOf(v("AccountsGroupName"));
    // The side its group proposes; a stored side other than it was the user's pick.
    std::optional<bool> groupDebit;
    if (m_groupId != 0) {
        try {
            if (const std::optional<GroupRow> g = groupById(m_groupId)) {
                groupName = g->name;
                groupDebit = g->dc == QLatin1String("D");
            }
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    }
    setComboText(cboAccountsGroupName, groupName);
    txtOPBal->setText(numberText(v("OpBal"), QString()));
    // Remembered so that groupFocusOut leaves the side alone: turning the side of a stored amount
    // would change a debit into a credit.
    m_loadedHasOpening = !Amount::fromStored(v("OpBal")).isZero();
    m_sidePicked = false;
    // True when the stored side differs from the group's: a "D" group with an account stored as
    // credit gives true, so a later change of group keeps the credit. If the group could not be
    // found there is nothing to compare, and the flag stays false.
    m_loadedSidePicked = groupDebit && *groupDebit != (v("DC").toString() == QLatin1String("D"));
    txtAmount1->setText(numberText(v("Amount1"), QStringLiteral("0")));
    cboDC->setCurrentIndex(v("DC").toString() == QLatin1String("D") ? 0 : 1);
    if (!v("Tag").isNull())
        txtTag->setText(v("Tag").toString());
    txtCreditLimit->setText(numberText(v("CreditLimit"), QString()));
    txtEmail->setText(textOf(v("Email")));
    cboBankName->setEditText(textOf(v("OT1")));
    txtBankAccountNo->setText(textOf(v("OT2")));
    txtChequePrintingName->setText(textOf(v("OT3")));
    txtStateCode->setText(textOf(v("OT23")));
    txtPincode->setText(textOf(v("OT24")));
    txtGSTNo->setText(textOf(v("OT21")));
    txtAdharCardNo->setText(textOf(v("OT22")));
    txtIFSCCode->setText(textOf(v("OT25")));
    txtBranch->setText(textOf(v("OT26")));
    txtHalfYearlyDR->setText(numberText(v("HalfYearlyDR"), QStringLiteral("0")));
    txtAuditDt->setText(textOf(v("OM2")));
    txtContactPerson->setText(textOf(v("ContactPerson")));
    txtBirthday->setText(textOf(v("Birthday")));
    txtAnniversary->setText(textOf(v("Anniversary")));
    txtPhoto->setText(textOf(v("OM1")));
    txtAnnualDR->setText(numberText(v("AnnualDR"), QString()));
    m_underGroupId = qint64(v("UnderGroupID").toDouble());
    txtUnderGroupID->setText(numberText(v("UnderGroupID"), QStringLiteral("0")));
    txtUnderGroupName->setText(textOf(v("UnderGroupName")));
    txtUCardNo->setText(numberText(v("ON3"), QStringLiteral("0")));
    // The first eight additional fields are OT12 to OT19. OT20 to OT26 are taken by the area, GST
    // number, Aadhaar number, state code, pincode, IFSC code and branch, so the last two continue
    // at OT27 and OT28.
    for (int i = 0; i < 8; ++i)
        cboVA[size_t(i)]->setEditText(textOf(r.value(QStringLiteral("OT%1").arg(12 + i))));
    cboVA[8]->setEditText(textOf(v("OT27")));
    cboVA[9]->setEditText(textOf(v("OT28")));
    txtDrawNo->setText(textOf(v("OM5")));
    txtInstallmentAmt->setText(numberText(v("ON10"), QStringLiteral("0")));

    // The photo: the stored file when it can be shown, else the blank picture.
    showPlaceholder();
    // A file that has been moved or cannot be read leaves the blank picture, while its path stays
    // in txtPhoto and is kept by the next save.
    if (!txtPhoto->text().isEmpty()) {
        QPixmap picture(txtPhoto->text());
        if (!picture.isNull())
            imgPhoto->setPixmap(picture);
    }

    Grid2->setUpdatesEnabled(false);
    Grid2->setRowCount(0);
    for (const QVariantMap& a : account.attachments) {
        // Adds a row with its button captions; the new row is the last one, which is what the
        // index below picks.
        cmdEdit_Click(5);
        const int row = Grid2->rowCount() - 1;
        Grid2->item(row, 0)->setText(numberText(a.value(QStringLiteral("ItemId")), QString()));
        Grid2->item(row, 1)->setText(textOf(a.value(QStringLiteral("OT1"))));
        Grid2->item(row, 3)->setText(textOf(a.value(QStringLiteral("OM1"))));
    }
    if (!account.attachments.isEmpty())
        cmdAttach->setText(QStringLiteral("Attach = ") + QString::number(account.attachments.size()));
    Grid2->setUpdatesEnabled(true);

    clearPendingChange();
    QVector<TypedRow> draws;
    // The values follow the order of FaDrawColumn. The stored RefID is kept in the hidden column,
    // so that the save can tell these draws from new ones.
    for (const QVariantMap& d : account.draws)
        draws << TypedRow{{qint64(d.value(QStringLiteral("RefID")).toLongLong()), d.value(QStringLiteral("DrawNo")).toDouble(),
                           textOf(d.value(QStringLiteral("DrawName"))),
                           Amount::fromStored(d.value(QStringLiteral("RefAmount"))),
                           textOf(d.value(QStringLiteral("SubType")))}};
    lv1Rows->setRows(std::move(draws));
    TotAmt();

    // From here on editedId() returns this account, so its own name and draw numbers no longer
    // count as duplicates.
    setMode(AccountMode::Update);
    cmdAdd->setVisible(!txtAccountName->text().isEmpty());
    cmdDelete->setEnabled(true);
    m_loadedName = textOf(v("AccountName"));
    // Taken from the box after it was filled, as groupFocusOut compares against that same text to
    // see whether the group was changed.
    m_loadedGroup = cboAccountsGroupName->currentText();
    // Runs after the ids of the group and its parent are set, because the bill-by-bill tick
    // depends on them, and before the snapshot is taken.
    GetGroupSection();
    markEntryClean();
}

// ---- keys ----

void frmAccounts::enterName() {
    // A name typed entirely in capitals is left so; any other is put into proper case. "ram kumar"
    // and "RAM kumar" both become "Ram Kumar", "RAM KUMAR" stays.
    const QString name = txtAccountName->text();
    if (name != name.toUpper())
        txtAccountName->setText(properCase(name));
    if (!already())
        return;
    // Whichever of the two layouts is in use decides the next box.
    focusBox(shown(txtPrintName) ? static_cast<QWidget*>(txtPrintName) : static_cast<QWidget*>(txtDrawNo));
}

void frmAccounts::enterGroup() {
    cboAccountsGroupName->hidePopup();
    if (m_agentSwitch != QLatin1String("Y")) {
        focusBox(txtOPBal);
        return;
    }
    // The ids must be refreshed first: the box still has the focus, so groupFocusOut has not yet
    // run for the group just chosen.
    GETGroupID();
    if (debtorsOrCreditorsGroup()) {
        fraBroker->show();
        fraBroker->raise();
        focusBox(cboBrokerName);
    } else {
        focusBox(txtOPBal);
    }
}

// Closes the agent panel and shows the choice in the entry. The placeholder counts as no agent and
// leaves the label empty.
void frmAccounts::enterBroker() {
    cboBrokerName->hidePopup();
    fraBroker->hide();
    focusBox(txtOPBal);
    const QString agent = cboBrokerName->currentText();
    lblBroker->setText(agent == kAgentPlaceholder ? QString() : QStringLiteral("Agent : ") + agent);
}

void frmAccounts::enterChequePrintingName() {
    if (m_additionalFields > 0) {
        fraVoucherAdditional->show();
        fraVoucherAdditional->raise();
        focusBox(cboVA[0]);
    } else {
        fraVoucherAdditional->hide();
        focusBox(txtGSTNo);
    }
}

void frmAccounts::enterAdditional(int index) {
    cboVA[size_t(index)]->hidePopup();
    // Ends at the last box in use: with three fields, index 0 goes to 1 and 1 to 2, and since box
    // 3 is hidden, Enter in box 2 closes the panel. The test against 9 keeps index + 1 inside the
    // array.
    if (index < 9 && shown(cboVA[size_t(index + 1)])) {
        focusBox(cboVA[size_t(index + 1)]);
        return;
    }
    fraVoucherAdditional->hide();
    focusBox(txtGSTNo);
}

void frmAccounts::groupFocusOut() {
    // Comes first, because GetGroupSection further down reads the ids set here.
    GETGroupID();
    // The group's nature only proposes the side of the opening balance: for a new account, or a
    // stored one without an opening whose group is changed and whose side is its group's own. The
    // side of an opening already stored, and a side the user picked (in this window, or before:
    // stored against its group's nature), stay whatever group the account moves to.
    const bool update = m_mode == AccountMode::Update;
    const bool storedOpening = update && m_loadedHasOpening;
    const bool storedPick = update && m_loadedSidePicked;
    const bool groupChanged = !update || cboAccountsGroupName->currentText() != m_loadedGroup;
    // Each condition can veto the proposal. A stored account with no opening, a side equal to its
    // group's and a new group takes the new group's side; the same account with an opening of 500
    // keeps its own.
    if (!m_sidePicked && !storedOpening && !storedPick && groupChanged)
        GETGroupTag();
    setBackColor(cboAccountsGroupName, oleColor(kRestColor));
    GetGroupSection();
}

void frmAccounts::onEnter(QObject* watched) {
    // the combo behind its line edit or its list
    for (QComboBox* c : findChildren<QComboBox*>())
        if (watched == c->lineEdit() || watched == c->view()) {
            // The event comes from the line edit or the list, but the table below knows just the
            // combos, so the source is replaced by the combo it belongs to.
            watched = c;
            break;
        }
    struct Step {
        QObject* from;
        QWidget* to;
    };
    // The moves that need no decision. A box whose next step depends on a check or on what is
    // shown is handled after the table instead, because the first match here ends the method.
    const Step steps[] = {
        {txtInstallmentAmt, cboAccountsGroupName},
        {txtAnnualDR, txtAddress},
        {txtHalfYearlyDR, txtAddress},
        {txtAddress, txtAddress2},
        {txtAddress2, txtcity},
        {txtcity, cboArea},
        {cboArea, txtPincode},
        {txtPincode, cboState},
        {cboState, txtStateCode},
        {txtStateCode, txtPhone},
        {txtPhone, txtMobile},
        {txtMobile, txtContactPerson},
        {txtContactPerson, txtEmail},
        {txtEmail, txtBirthday},
        {txtBirthday, txtAnniversary},
        {txtAnniversary, txtBankAccountNo},
        {txtBankAccountNo, cboBankName},
        {cboBankName, txtIFSCCode},
        {txtIFSCCode, txtBranch},
        {txtBranch, txtChequePrintingName},
        {txtGSTNo, txtAdharCardNo},
        {txtAdharCardNo, txtITPAN},
        {txtITPAN, txtUCardNo},
        {txtUCardNo, chkBillByBill},
        {chkBillByBill, txtCreditLimit},
        {txtCreditLimit, txtAuditDt},
        {txtAuditDt, cmdAdd},
        {txtDrawName1, txtDrawAmt1},
        {txtDrawAmt1, cboStatus1},
    };
    // An open list would stay on the screen after the focus has moved on.
    if (auto* c = qobject_cast<QComboBox*>(watched))
        c->hidePopup();
    for (const Step& s : steps)
        if (s.from == watched) {
            focusBox(s.to);
            return;
        }
    if (watched == txtOPBal) {
        // The focus moves on only when the amount can be read; a refused one keeps the user at the
        // box.
        if (readOpeningBalance())
            focusBox(cboDC);
    } else if (watched == txtAccountName)
        enterName();
    else if (watched == txtPrintName)
        focusBox(shown(txtDrawNo) ? static_cast<QWidget*>(txtDrawNo) : static_cast<QWidget*>(cboAccountsGroupName));
    else if (watched == txtDrawNo)
        cmdRef_Click();
    else if (watched == cboAccountsGroupName)
        enterGroup();
    else if (watched == cboBrokerName)
        enterBroker();
    else if (watched == cboDC)
        focusBox(shown(fraDepriciation) ? static_cast<QWidget*>(txtAnnualDR)
                 : shown(fraCapital)    ? static_cast<QWidget*>(txtHalfYearlyDR)
                                        : static_cast<QWidget*>(txtAddress));
    else if (watched == txtChequePrintingName)
        enterChequePrintingName();
    else if (watched == txtDrawNo1) {
        // The number is checked as soon as it is entered, and again in GetAddItems, which can be
        // reached without passing through here.
        if (AlreadyDrawNo(Val(txtDrawNo1->text())))
            focusBox(txtDrawName1);
    } else if (watched == cboStatus1)
        GetAddItems();
    else
        for (int i = 0; i < 10; ++i)
            if (watched == cboVA[size_t(i)])
                enterAdditional(i);
}

// One filter handles the keys, colours, counters and clicks of all watched controls. Returning
// true swallows the event, so the control itself never sees it; the cases that break out let it
// pass on.
bool frmAccounts::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc and Enter on a button are the program's shared keys (app/WindowKeys).
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in an open list is swallowed below, so the combo would not take the
            // highlighted entry by itself. It is set here, before onEnter reads the combo's text.
            for (QComboBox* c : findChildren<QComboBox*>())
                if (watched == c->view() && c->view()->currentIndex().isValid())
                    c->setCurrentIndex(c->view()->currentIndex().row());
            onEnter(watched);
            return true;
        }
        if (key->key() == Qt::Key_F3 && (watched == cboAccountsGroupName || watched == cboAccountsGroupName->lineEdit())) {
            openGroupMaster();
            return true;
        }
        if (watched == lv1 && key->key() == Qt::Key_Delete) {
            const int row = currentTypedRow(lv1);
            if (row >= 0) {
                // Removing a row shifts the ones below it. With row 3 being changed, deleting row
                // 1 moves that row to index 2, and deleting row 3 itself ends the change.
                if (row == m_changingRow)
                    clearPendingChange();
                else if (row < m_changingRow)
                    --m_changingRow;
                QVector<TypedRow> rows = lv1Rows->rows();
                rows.removeAt(row);
                lv1Rows->setRows(std::move(rows));
                // Keeps a row selected so that Delete can be pressed repeatedly. After removing
                // the last of four rows, index 3, the smaller of 3 and 2 selects the new last row.
                if (lv1Rows->rowCount() > 0)
                    lv1->setCurrentIndex(lv1Rows->index(std::min(row, lv1Rows->rowCount() - 1), FaDrawNo));
                TotAmt();
            }
            return true;
        }
        const QString text = key->text();
        // Characters below 32 are control keys such as Backspace and must pass, otherwise the box
        // could not be corrected.
        if (watched == txtPincode && !text.isEmpty() && text.at(0).unicode() >= 32) {
            // The first test lets a text that ends in a point through, as it may still become a
            // number; the second then adds a 0 to it. "1." passes as "1.0", while "1.." is stopped
            // because "1..0" is no number.
            if (!isNumber(txtPincode->text() + text) && !(txtPincode->text() + text).endsWith(QLatin1Char('.')))
                return true;
            if (!isNumber(txtPincode->text() + text + QLatin1Char('0')))
                return true;
        }
        // Draw numbers take digits only; control characters pass for the same reason as above.
        if (watched == txtDrawNo1 && !text.isEmpty() && text.at(0).unicode() >= 32 && !text.at(0).isDigit())
            return true;
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup moves the focus away and back for a moment. That is no real arrival or
        // departure, so it is skipped here and in FocusOut; otherwise opening the group's list
        // would run groupFocusOut.
        if (reason == Qt::PopupFocusReason)
            break;
        // The boxes are matched by object name, so these texts must agree with the names given in
        // buildUi.
        static const char* const whiteOnFocus[] = {
            "txtAccountName", "txtAddress", "txtAddress2", "txtAnniversary", "txtBankAccountNo",
            "txtChequePrintingName", "txtEmail", "txtITPAN", "txtOPBal", "txtPhone", "txtPincode", "txtUCardNo",
            "txtAdharCardNo", "txtMobile", "txtContactPerson", "txtCreditLimit", "txtGSTNo", "txtStateCode"};
        for (const char* n : whiteOnFocus)
            if (w && w->objectName() == QLatin1String(n))
                SetTextBoxBackColor(w, true);
        if (watched == txtAdharCardNo)
            frmadhar->show();
        if (watched == txtMobile)
            frmmobile->show();
        if (watched == txtDrawNo1 || watched == txtDrawName1 || watched == txtDrawAmt1) {
            // Selecting is put off until the current event is done, since the mouse press that
            // brought the focus would undo the selection. The guarded pointer covers a box
            // destroyed in the meantime.
            QPointer<QLineEdit> box(static_cast<QLineEdit*>(w));
            QTimer::singleShot(0, this, [box] {
                if (box)
                    SelectAllText(box);
            });
        }
        if (watched == cboAccountsGroupName || watched == cboArea) {
            auto* c = static_cast<QComboBox*>(w);
            if (watched == cboAccountsGroupName)
                m_groupAtFocusIn = c->currentText();
            QPointer<QComboBox> box(c);
            // Opening the list is put off for the same reason, and the state is tested again when
            // the timer fires: the focus may have moved on, and a list without entries is not
            // opened.
            QTimer::singleShot(0, this, [box] {
                if (!box || !box->hasFocus() || box->count() == 0)
                    return;
                // the list opens on the entry the box shows; a typed text that is no entry keeps it closed
                const int i = box->findText(box->currentText(), Qt::MatchExactly);
                if (i < 0)
                    return;
                // The box can show a text without its entry being the current one, so the entry is
                // selected first and the list opens on it.
                box->setCurrentIndex(i);
                box->showPopup();
                setBackColor(box, oleColor(kWhite));
            });
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            break;
        static const char* const paleOnBlur[] = {
            "txtAccountName", "txtAddress", "txtAddress2", "txtAnniversary", "txtBankAccountNo",
            "txtChequePrintingName", "txtEmail", "txtITPAN", "txtOPBal", "txtPhone", "txtPincode", "txtUCardNo",
            "txtAdharCardNo", "txtMobile", "txtBirthday"};
        for (const char* n : paleOnBlur)
            if (w && w->objectName() == QLatin1String(n))
                SetTextBoxBackColor(w, false);
        if (watched == txtAdharCardNo)
            frmadhar->hide();
        if (watched == txtMobile)
            frmmobile->hide();
        // Leaving the box by any route, be it Enter, Tab or the mouse, brings the ids, the
        // proposed side and the rate section up to date.
        if (watched == cboAccountsGroupName)
            groupFocusOut();
        break;
    }
    // Labels have no clicked signal, and the read-only draw box is not a button either, so their
    // clicks are caught here at the release of the mouse.
    case QEvent::MouseButtonRelease:
        if (watched == txtDrawNo && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            cmdRef_Click();
            return true;
        }
        if (watched == imgPhoto) {
            imgPhoto_Click();
            return true;
        }
        if (watched == imgRemovePicture) {
            imgRemovePicture_Click();
            return true;
        }
        if (watched == lblClose) {
            // Closes the panel without running Continue, so the draw number box and the instalment
            // are not rewritten; a started change of a row is dropped.
            fraRef->hide();
            clearPendingChange();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Closes one thing at each press. The panels are tested in a fixed order and just the first open
// one is closed; the window itself goes when none is open.
void frmAccounts::escape() {
    // An open list or popup has been closed first by the shared keys. An open panel closes before
    // the window, as its own close button closes it, and the entry goes on at the box after it.
    if (fraVoucherAdditional->isVisibleTo(fraCreateAccount)) {
        fraVoucherAdditional->hide();
    } else if (fraRef->isVisibleTo(fraCreateAccount)) {
        fraRef->hide();
        clearPendingChange();
        focusBox(txtInstallmentAmt);
    } else if (fraAttachements->isVisibleTo(this)) {
        // Goes through the panel's own close button, so the count on the Attach button is brought
        // up to date as well.
        cmdEdit_Click(6);
        focusBox(cmdAttach);
    } else if (fraBroker->isVisibleTo(fraCreateAccount)) {
        cboBrokerName->hidePopup();
        fraBroker->hide();
        focusBox(txtOPBal);
    } else {
        close();
    }
}

// Runs for every way of closing, after a save or not. The name delivered is that of the last
// successful save, and the write mode from the table goes with it so that an abandoned entry can
// be told from a saved one.
void frmAccounts::closeEvent(QCloseEvent* event) {
    // Hand the saved account back to the window that asked for it.
    const QString tag = txtEntryFocus->text();
    if (std::optional<HandBackWrite> write = handBackWriteOf(tag))
        HandBack::deliver(kMaster, tag, SavedAccountName, *write);
    QWidget::closeEvent(event);
}

}  // namespace hv
