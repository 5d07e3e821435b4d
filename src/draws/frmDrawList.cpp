/*
 * Shows draw memberships in a list that two text searches and a status choice narrow, with a count
 * and an amount total below. Each change of a search text runs LoadAllAccount, which reads the
 * rows anew, puts them in the model and has TotQtyAmt work out the two labels from that model. The
 * event filter lets the user search without leaving the list: letters pressed there go into the
 * second search box, whose change signal does the reload. Opening a row passes the account key
 * from its ID column to the account master.
 */
#include "draws/frmDrawList.h"

#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "draws/DrawLists.h"
#include "masters/AccountLoader.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
// These positions must match the order of kDlColumns and of the cells that LoadAllAccount builds.
// A column put in the middle has to be added in all three places.
enum DlColumn { DlDrawNo, DlId, DlAccount, DlAddress, DlCity, DlMobile, DlParty, DlAmount };
// The ID column has width 0: it is there to carry the key that openSelected reads, not to be
// looked at.
const QVector<TypedColumn> kDlColumns = {
    {"Draw No.", 1200, Qt::AlignLeft, CellKind::Integer, true},
    {"ID", 0, Qt::AlignLeft, CellKind::Integer},
    {"Account", 2500, Qt::AlignLeft},
    {"Address", 2600, Qt::AlignLeft},
    {"City", 2000, Qt::AlignLeft},
    {"Mobile", 1800, Qt::AlignLeft},
    {"Party Name", 3200, Qt::AlignLeft},
    {"Amount", 1500, Qt::AlignRight, CellKind::Amount00},
};
}  // namespace

frmDrawList::frmDrawList(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("MEMBER LIST"));
    auto* root = new QVBoxLayout(this);
    lblHeader = named(new QLabel(QStringLiteral("DRAW MEMBER LIST"), this), "lblHeader");
    setHeaderFont(lblHeader);
    root->addWidget(lblHeader);

    auto* search = new QGroupBox(QStringLiteral("Search"), this);
    auto* sl = new QHBoxLayout(search);
    cboSearch = named(new QComboBox(search), "cboSearch");
    txtSearch = named(new QLineEdit(search), "txtSearch");
    cboSearch1 = named(new QComboBox(search), "cboSearch1");
    txtSearch1 = named(new QLineEdit(search), "txtSearch1");
    cboSearch3 = named(new QComboBox(search), "cboSearch3");
    cboSearch->addItems(drawSearchFields());
    cboSearch1->addItems(drawSearchFields());
    cboSearch3->addItems(drawStatusChoices());
    // The two searches start on different fields. The second starts on the name because letters
    // typed in the list go into its text box.
    cboSearch1->setCurrentIndex(1);  // "Name"
    for (QWidget* w : {static_cast<QWidget*>(cboSearch), static_cast<QWidget*>(txtSearch),
                       static_cast<QWidget*>(cboSearch1), static_cast<QWidget*>(txtSearch1),
                       static_cast<QWidget*>(cboSearch3)})
        sl->addWidget(w, w == txtSearch || w == txtSearch1 ? 1 : 0);
    root->addWidget(search);

    Lv1 = named(new QTreeView(this), "Lv1");
    model = new TypedListModel(kDlColumns, this);
    setUpTypedList(Lv1, model);
    PaintListViewStripes(Lv1);
    root->addWidget(Lv1, 1);

    auto* bottom = new QHBoxLayout;
    lblCount = named(new QLabel(drawMemberCountText(0), this), "lblCount");
    lblAmt = named(new QLabel(QStringLiteral("Amount : 0"), this), "lblAmt");
    cmdNew = named(new QPushButton(QStringLiteral("&New"), this), "cmdNew");
    cmdExport = named(new QPushButton(QStringLiteral("&Export"), this), "cmdExport");
    cmdSMS = named(new QPushButton(QStringLiteral("S&MS"), this), "cmdSMS");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    // Export and SMS have nothing to do yet.
    cmdExport->setEnabled(false);
    cmdSMS->setEnabled(false);
    bottom->addWidget(lblCount);
    bottom->addSpacing(24);
    bottom->addWidget(lblAmt);
    bottom->addStretch(1);
    for (QPushButton* b : {cmdNew, cmdExport, cmdSMS, cmdClose})
        bottom->addWidget(b);
    root->addLayout(bottom);

    // The signal comes for changes made by code as well as by typing. The filter relies on this:
    // it only alters txtSearch1 and the reload follows.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { LoadAllAccount(); });
    connect(txtSearch1, &QLineEdit::textChanged, this, [this] { LoadAllAccount(); });
    connect(Lv1, &QTreeView::doubleClicked, this, [this] { openSelected(); });
    connect(cmdNew, &QPushButton::clicked, this, [] { runShowingErrors([] { ShowAccountForNew(); }); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    for (QObject* o : {static_cast<QObject*>(cboSearch), static_cast<QObject*>(cboSearch1),
                       static_cast<QObject*>(cboSearch3), static_cast<QObject*>(Lv1)})
        o->installEventFilter(this);
    WindowKeys::install(this, [this] { close(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // This keeps F3 to the times when the focus is in this window or one of its children, so that
    // other windows can have an F3 of their own.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [] { runShowingErrors([] { ShowAccountForNew(); }); });

    move(0, 0);
    resize(pxFromTwips(15600), pxFromTwips(7200));
    // The first load comes last because it reads the search boxes and fills the model, the list
    // and both labels.
    LoadAllAccount();
}

// Reads the two searches and the status as the boxes show them and replaces the whole list. When
// the read fails it returns before the model is touched, so the earlier rows and totals stay
// together.
void frmDrawList::LoadAllAccount() {
    DrawMemberSearch s{cboSearch->currentText(), txtSearch->text(), cboSearch1->currentText(), txtSearch1->text(),
                       cboSearch3->currentText()};
    QVector<DrawMemberRow> found;
    try {
        found = drawMemberList(s);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> rows;
    rows.reserve(found.size());
    for (const DrawMemberRow& r : found)
        rows.append(TypedRow{{qint64(r.drawNo), r.accountId, r.drawName, r.address, r.city, r.mobile, r.partyName,
                              r.amount},
                             true});
    model->setRows(rows);
    // The first row becomes the current one, so Enter in the list has a row to open at once. An
    // empty result has no row 0 to select.
    if (model->rowCount() > 0)
        Lv1->setCurrentIndex(model->index(0, 0));
    // Must follow setRows, as the totals are taken from the rows in the model.
    TotQtyAmt();
}

// Builds rows that carry nothing but the amount, read back from the model, so count and total
// describe exactly what is listed. Three rows of 500, 500 and 250 give a count of 3 and a total of
// 1250.
void frmDrawList::TotQtyAmt() {
    QVector<DrawMemberRow> rows;
    for (int i = 0; i < model->rowCount(); ++i) {
        DrawMemberRow r;
        r.amount = model->cellAmount(i, DlAmount);
        rows << r;
    }
    lblCount->setText(drawMemberCountText(int(rows.size())));
    lblAmt->setText(drawMemberAmountText(rows));
}

void frmDrawList::openSelected() {
    const int row = currentTypedRow(Lv1);
    // A row below 0 means that nothing is selected; then there is no key to open.
    if (model->rowCount() == 0 || row < 0)
        return;
    const qint64 id = model->cellInteger(row, DlId);
    runShowingErrors([id] { LoadAccountForUpdate(QStringLiteral("AddressBook"), id, QString()); });
}

bool frmDrawList::eventFilter(QObject* watched, QEvent* event) {
    // The key release is used because by then the box has already taken the new choice; at the key
    // press currentText would still give the old status.
    if (event->type() == QEvent::KeyRelease && watched == cboSearch3) {
        LoadAllAccount();
    } else if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && watched == cboSearch) {
            txtSearch->setFocus();
            return true;
        }
        if (enter && watched == cboSearch1) {
            txtSearch1->setFocus();
            return true;
        }
        // Returning true in this block keeps the key from the list, whose own type-ahead would
        // otherwise move the selection too.
        if (watched == Lv1) {
            if (enter) {
                openSelected();
                return true;
            }
            // Backspace empties the whole search text, not just its last letter, and the change
            // reloads the list.
            if (e->key() == Qt::Key_Backspace) {
                txtSearch1->clear();
                return true;
            }
            const QString t = e->text();
            // Each unaccented Latin letter is added to the search text: "r" and then "a" searches
            // for "ra". The focus stays in the list, so typing can go on.
            if (t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isLetter()) {
                txtSearch1->setText(txtSearch1->text() + t);
                return true;
            }
            // Other characters do nothing in the list (navigation keys still move).
            if (!t.isEmpty() && t.at(0).isPrint())
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
