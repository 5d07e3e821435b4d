// The address book's export and import frames: the account sheet written from the accounts, and
// accounts, groups and opening bill-by-bill references read from a workbook.
#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "app/TypedListModel.h"
#include "contacts/AccountSheet.h"
#include "contacts/AddressLabels.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "contacts/frmAddressBook.h"
#include "masters/Groups.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "platform/XlsxReader.h"

#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace hv {

namespace {

// The title strip of a pop-up frame. The closing "X" is only the last character of the label's
// text, so onClick is attached to the whole strip and a click anywhere on the caption closes the
// frame too.
QLabel* abxStrip(QWidget* parent, const QString& text, const char* name, std::function<void()> onClick) {
    auto* l = named(new QLabel(text, parent), name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // Without the auto fill a child label does not paint its own Window colour, and the frame
    // behind would show through the strip.
    l->setAutoFillBackground(true);
    // palette() gives a read-only reference, so the colours are changed in a copy that takes
    // effect only when set back on the label.
    QPalette p = l->palette();
    p.setColor(QPalette::Window, oleColor(16744576));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setContentsMargins(4, 2, 4, 2);
    whenClicked(l, std::move(onClick));
    return l;
}

// The common shell of the export and import frames. They lie over the other contents of their
// parent, so the background is filled to keep what is beneath from showing through.
QFrame* abxFrame(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, oleColor(16643553));
    f->setPalette(p);
    // An explicit hide is needed: a child that was never hidden or shown by call appears together
    // with its parent when the window opens.
    f->hide();
    return f;
}

// Holds the one chooser shared by all address book windows. It is returned by reference so that
// setExcelFileChooser can replace it in place; until then the standard file dialog is used, which
// returns a null string when it is cancelled.
frmAddressBook::ExcelFileChooser& abxChooser() {
    static frmAddressBook::ExcelFileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

}  // namespace

// Applies to windows already open as well, because the chooser is looked up at each click. The
// argument must hold a callable: an empty std::function throws std::bad_function_call when it is
// called.
void frmAddressBook::setExcelFileChooser(ExcelFileChooser chooser) {
    abxChooser() = std::move(chooser);
}

// Builds both frames as children of Frame1 and connects their buttons. Frame1, cmdExport,
// cmdImport and cmdLabel must exist before this runs, since they are used here as parent and as
// signal senders. The widgets are owned through their Qt parents, so nothing here is deleted by
// hand.
void frmAddressBook::buildExchangeFrames() {
    // ---- export ----
    fraExport = abxFrame(Frame1, "fraExport");
    lblClose1 = abxStrip(fraExport,
                         QString(17, QLatin1Char(' ')) + QStringLiteral("Export Accounts to Excel") +
                             QString(33, QLatin1Char(' ')) + QStringLiteral("X"),
                         "lblClose1", [this] { fraExport->hide(); });
    Label26 = named(new QLabel(QStringLiteral("Export what...?"), fraExport), "Label26");
    // Radio buttons exclude each other within one parent. Frame4 and Frame6 therefore keep the
    // choice of accounts and the choice of balance independent; with fraExport as the common
    // parent, ticking one would clear the other.
    Frame4 = named(new QFrame(fraExport), "Frame4");
    optSelected = named(new QRadioButton(QStringLiteral("Selected Accounts Only"), Frame4), "optSelected");
    optAll = named(new QRadioButton(QStringLiteral("All Accounts"), Frame4), "optAll");
    optAll->setChecked(true);
    auto* f4 = new QVBoxLayout(Frame4);
    f4->setContentsMargins(12, 0, 0, 0);
    f4->addWidget(optSelected);
    f4->addWidget(optAll);
    Label27 = named(new QLabel(QStringLiteral("Opening Balance"), fraExport), "Label27");
    Frame6 = named(new QFrame(fraExport), "Frame6");
    optOpening = named(new QRadioButton(QStringLiteral("Pick Opening Balances"), Frame6), "optOpening");
    optClosing = named(new QRadioButton(QStringLiteral("Pick Closing Balances"), Frame6), "optClosing");
    optNoStock = named(new QRadioButton(QStringLiteral("No Balance (0 Op. Bal.)"), Frame6), "optNoStock");
    optOpening->setChecked(true);
    auto* f6 = new QVBoxLayout(Frame6);
    f6->setContentsMargins(12, 0, 0, 0);
    for (QRadioButton* o : {optOpening, optClosing, optNoStock})
        f6->addWidget(o);
    cmdExportData = named(new QPushButton(QStringLiteral("E&xport Data"), fraExport), "cmdExportData");
    auto* ex = new QVBoxLayout(fraExport);
    ex->setContentsMargins(0, 0, 0, 8);
    ex->addWidget(lblClose1);
    // Each part gets a row of its own to have 8 pixels of margin left and right, while the strip
    // above runs the full width because the outer layout has no side margins.
    for (QWidget* w : std::initializer_list<QWidget*>{Label26, Frame4, Label27, Frame6}) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(8, 0, 8, 0);
        row->addWidget(w);
        ex->addLayout(row);
    }
    auto* exButton = new QHBoxLayout;
    exButton->addStretch();
    exButton->addWidget(cmdExportData);
    exButton->setContentsMargins(8, 0, 8, 0);
    ex->addLayout(exButton);

    // ---- import ----
    fraImport = abxFrame(Frame1, "fraImport");
    lblClose2 = abxStrip(fraImport,
                         QString(49, QLatin1Char(' ')) + QStringLiteral("Import Account List From Excel Sheet") +
                             QString(41, QLatin1Char(' ')) + QStringLiteral("X"),
                         "lblClose2", [this] { fraImport->hide(); });
    auto label = [this](const QString& text) { return new QLabel(text, fraImport); };
    txtPath = named(new QLineEdit(fraImport), "txtPath");
    txtPath->setMinimumWidth(360);
    cmdSelectExcelFile = named(new QPushButton(QStringLiteral("&Select"), fraImport), "cmdSelectExcelFile");
    txtNoofRecords = named(new QLineEdit(fraImport), "txtNoofRecords");
    txtNoofRecords->setMaximumWidth(120);
    // These two sit directly on fraImport and form one exclusive pair; the import method below has
    // its own pair inside Frame7.
    optNew = named(new QRadioButton(QStringLiteral("Import as All Accounts are new From Excel Sheet"), fraImport), "optNew");
    optOverwrite = named(new QRadioButton(QStringLiteral("Overwrite existing accounts with new account details"),
                                          fraImport),
                         "optOverwrite");
    // The import reads only optOverwrite, so this default means that existing accounts are not
    // overwritten unless the user asks for it.
    optNew->setChecked(true);
    Frame7 = named(new QFrame(fraImport), "Frame7");
    OptOnlyAccount = named(new QRadioButton(QStringLiteral("Import Only Account are New From Excel"), Frame7),
                           "OptOnlyAccount");
    OptBillByBill = named(new QRadioButton(QStringLiteral("Import Maintain Bill By Bill Record "), Frame7), "OptBillByBill");
    OptOnlyAccount->setChecked(true);
    auto* f7 = new QGridLayout(Frame7);
    f7->setContentsMargins(0, 0, 0, 0);
    f7->addWidget(new QLabel(QStringLiteral("Step 4."), Frame7), 0, 0);
    f7->addWidget(new QLabel(QStringLiteral("Select Import Account Method"), Frame7), 0, 1);
    f7->addWidget(OptOnlyAccount, 1, 1);
    f7->addWidget(OptBillByBill, 2, 1);
    cmdImportData = named(new QPushButton(QStringLiteral("&Import Data"), fraImport), "cmdImportData");
    ProgressBar1 = named(new QProgressBar(fraImport), "ProgressBar1");
    ProgressBar1->hide();
    auto* hint = label(QStringLiteral("Sample Excel file format is given in \"Accounts Data Import.xls\" in your application folder"));
    hint->setWordWrap(true);

    auto* g = new QGridLayout;
    g->setContentsMargins(8, 4, 8, 8);
    // r is the current grid row, and the r++ stands in the last widget of each row. The path row
    // is 1, the record count row 3, Frame7 row 7 and the hint row 10; a new row put in between
    // shifts the later ones by itself.
    int r = 0;
    g->addWidget(label(QStringLiteral("Step 1.")), r, 0);
    g->addWidget(label(QStringLiteral("Select Excel File that contains Ledger Accounts Information")), r++, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Excel File Path")), r, 0);
    g->addWidget(txtPath, r, 1);
    g->addWidget(cmdSelectExcelFile, r++, 2);
    g->addWidget(label(QStringLiteral("Step 2.")), r, 0);
    g->addWidget(label(QStringLiteral("Enter No. of Records to Import")), r++, 1, 1, 2);
    g->addWidget(label(QStringLiteral("No. of Records")), r, 0);
    g->addWidget(txtNoofRecords, r++, 1);
    g->addWidget(label(QStringLiteral("Step 4.")), r, 0);
    g->addWidget(label(QStringLiteral("Input Method")), r++, 1);
    g->addWidget(optNew, r++, 1, 1, 2);
    g->addWidget(optOverwrite, r++, 1, 1, 2);
    g->addWidget(Frame7, r++, 0, 1, 3);
    g->addWidget(label(QStringLiteral("Step 5.")), r, 0);
    g->addWidget(label(QStringLiteral("Confirm and import")), r, 1);
    g->addWidget(cmdImportData, r++, 2);
    g->addWidget(ProgressBar1, r++, 0, 1, 3);
    g->addWidget(hint, r++, 0, 1, 3);
    auto* im = new QVBoxLayout(fraImport);
    im->setContentsMargins(0, 0, 0, 0);
    im->addWidget(lblClose2);
    im->addLayout(g);

    // Toggles the frame, then tests the visibility again so that placing and raising happen only
    // on opening. The raise matters because the import frame may be open at the same time: the one
    // opened last lies on top.
    connect(cmdExport, &QPushButton::clicked, this, [this] {
        fraExport->setVisible(!fraExport->isVisible());
        if (fraExport->isVisible()) {
            placeFrames();
            fraExport->raise();
        }
    });
    connect(cmdImport, &QPushButton::clicked, this, [this] {
        fraImport->setVisible(!fraImport->isVisible());
        if (fraImport->isVisible()) {
            placeFrames();
            fraImport->raise();
        }
    });
    connect(cmdLabel, &QPushButton::clicked, this, &frmAddressBook::cmdLabel_Click);
    connect(cmdExportData, &QPushButton::clicked, this, [this] {
        if (optAll->isChecked())
            GetExportToAllAccount();
        else
            GetExportToSelectAccount();
    });
    connect(cmdSelectExcelFile, &QPushButton::clicked, this, &frmAddressBook::cmdSelectExcelFile_Click);
    // Frame7 picks the routine. The choice between new and overwrite counts only for
    // ImportNewRecord; the bill-by-bill import does not look at it.
    connect(cmdImportData, &QPushButton::clicked, this, [this] {
        if (OptOnlyAccount->isChecked())
            ImportNewRecord();
        else if (OptBillByBill->isChecked())
            ImportDataBillByBill();
    });
}

// ---- export ----

void frmAddressBook::GetExportToAllAccount() { exportAccounts(false); }
void frmAddressBook::GetExportToSelectAccount() { exportAccounts(true); }

// Shared by both export commands. The balance option is read at the moment of the export, and any
// failure ends in a message box instead of leaving the slot as an exception.
void frmAddressBook::exportAccounts(bool selected) {
    const SheetBalance balance = optOpening->isChecked()   ? SheetBalance::Opening
                                 : optClosing->isChecked() ? SheetBalance::Closing
                                                           : SheetBalance::None;
    // No value means all accounts, while a list means just these ids. The two must stay distinct:
    // with "Selected" and no ticks the result is an empty list, not a missing one.
    std::optional<QVector<qint64>> ids;
    if (selected) {
        // The list has to be created before the loop, both because ids-> needs a value and so that
        // zero ticked rows still count as a selection.
        ids.emplace();
        for (const int i : Lv1Rows->tickedRows())
            ids->append(Lv1Rows->cellInteger(i, ColID));
    }
    try {
        const QString path = newExportPath(QStringLiteral("Accounts"));
        exportAccountSheet(path, ids, balance);
        // Set only after the sheet has been written, so a failed export keeps the previous path,
        // and before the file is shown, so a failure there does not lose the new one.
        m_lastExport = path;
        showExportedFile(path);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- labels ----

void frmAddressBook::cmdLabel_Click() {
    // Labels go by the ticks, not by the current row; id and name are both taken from the list as
    // it stands, without reading the account again.
    QVector<LabelAccount> accounts;
    for (const int i : Lv1Rows->tickedRows())
        accounts.append({Lv1Rows->cellInteger(i, ColID), Lv1Rows->cellText(i, ColName)});
    try {
        // The label data must be filled before the preview opens on the report; if the filling
        // throws, no preview appears.
        fillAddressLabels(accounts);
        ShowReportPreview(ReportTemplatePath(QStringLiteral("Labels.rpt")), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- import ----

void frmAddressBook::cmdSelectExcelFile_Click() {
    // An empty path means the dialog was cancelled, and the path and count already entered stay as
    // they are.
    const QString path = abxChooser()(this, QStringLiteral("Select Only Excel File"),
                                      QStringLiteral("Excel workbooks (*.xlsx);;All files (*)"));
    if (path.isEmpty())
        return;
    txtPath->setText(path);
    try {
        // Proposes the number of records found in the first sheet. The user may overtype it, for
        // instance with 10 to import only the first 10 rows of data.
        txtNoofRecords->setText(QString::number(accountSheetRecords(readFirstSheet(path))));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Checks the count, reads the workbook named in txtPath (typed or chosen), imports its accounts
// and reports the result. The frame closes only after an import that ran to its end; on a bad
// count or an error it stays open with the entries kept.
void frmAddressBook::ImportNewRecord() {
    const QString countText = txtNoofRecords->text().trimmed();
    if (countText.isEmpty()) {
        Msg::info(QStringLiteral("Enter No. of record"));
        txtNoofRecords->setFocus();
        return;
    }
    const auto count = toNumber(countText, true);
    // The missing value is tested first because the later tests dereference count. A count of 12.5
    // fails as its floor is 12, and 0 fails as below 1. The upper limit, the number of rows an
    // xlsx sheet can have, also keeps the later conversion to int in range.
    if (!count || *count < 1 || *count != std::floor(*count) || *count > 1048576) {
        Msg::info(QStringLiteral("The No. of Records must be a whole number from 1 to 1048576."));
        txtNoofRecords->setFocus();
        txtNoofRecords->selectAll();
        return;
    }
    try {
        const XlsxSheet sheet = readFirstSheet(txtPath->text().trimmed());
        // A range of 0 to 0 turns the bar into a busy indicator without a percentage. It is shown
        // only once the sheet has been read, and every way out below hides it again.
        ProgressBar1->setRange(0, 0);
        ProgressBar1->show();
        // The count limits the rows of data read; a group the books do not have is asked about,
        // and made only under a group the user picks.
        const auto askGroup = [](int row, const QString& group) -> std::optional<QString> {
            // The row number is filled in first and the group name last, so a percent sign with a
            // digit inside a group's name is not taken for a placeholder. Answering No returns no
            // parent group.
            if (!Msg::yesNo(QStringLiteral("Row %1 names the group \"%2\", which is not in the books.\n"
                                           "Create it as a new group?")
                                .arg(row)
                                .arg(group)))
                return std::nullopt;
            // The groups are read again for each question instead of once for the whole import, so
            // the choice reflects the books at that moment.
            QStringList names;
            for (const GroupRow& g : allGroups())
                names << g.name;
            return Msg::choose(QStringLiteral("Row %1: choose the group under which the new group \"%2\" is made.")
                                   .arg(row)
                                   .arg(group),
                               names, QStringLiteral("Under Group"));
        };
        const AccountImportResult res = importAccountSheet(sheet, int(*count), optOverwrite->isChecked(), askGroup);
        ProgressBar1->hide();
        QString text = QString::number(res.imported()) + QStringLiteral(" records sucessfully fetched");
        // Skipped entries are listed one to a line below the count; with none skipped the message
        // is the count alone.
        if (!res.skipped.isEmpty())
            text += QStringLiteral("\n\nNot imported:\n") + res.skipped.join(QLatin1Char('\n'));
        Msg::box(text);
        fraImport->hide();
    } catch (const SheetRowError& e) {
        // An error tied to a row of the sheet shows its own message as an exclamation; other
        // exceptions go to the general error box. Handlers are tried in order, so this specific
        // one stands first.
        ProgressBar1->hide();
        Msg::exclamation(e.message());
    } catch (const std::exception& e) {
        ProgressBar1->hide();
        Msg::error(e);
    }
}

void frmAddressBook::ImportDataBillByBill() {
    const double count = Val(txtNoofRecords->text());
    // A count that reads as zero ends the command before the workbook is opened.
    if (count == 0) {
        Msg::info(QStringLiteral("Enter No. of  Row No. of Entries"));
        return;
    }
    try {
        // Takes the first sheet of the workbook in txtPath, as ImportNewRecord does. If the
        // reading or the import throws, the closing message is passed over and one of the handlers
        // below reports the error.
        importOpeningRefSheet(readFirstSheet(txtPath->text().trimmed()));
        Msg::box(QString::number(qint64(std::llround(count))) + QStringLiteral(" records sucessfully fetched"));
    } catch (const SheetRowError& e) {
        Msg::exclamation(e.message());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
