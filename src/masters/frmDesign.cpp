/*
 * Registers report templates and lets the user search, change and delete them. Text typed in a
 * search box refills the list, a double-click reads that template from the database into the entry
 * boxes, and Save or Delete writes the change and refills the list. The mode decides whether Save
 * sends the held key or 0 for a new template. That key outlives a save, so the mode and the
 * enabled state of Delete, not the key alone, tell whether a template is loaded for change.
 */
#include "masters/frmDesign.h"
#include "app/Helpers.h"
#include "app/Captions.h"
#include "app/WindowKeys.h"

#include "masters/Design.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
// The templates are searched, read, saved and deleted in the company list database, through this
// one helper.
QSqlDatabase listDb() { return Db::get(QString::fromUtf8(CompanyListDb)); }

// This window's error box is the standard one without an icon.
}  // namespace

frmDesign::frmDesign(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDesign"));
    setWindowTitle(QStringLiteral("REPORT BULIDER TOOL"));

    lblHeader = new QLabel(QStringLiteral("Report Builder Tool"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);
    cmdClose = new QPushButton(QStringLiteral("X"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    // Entry frame.
    auto* fraEntry = new QGroupBox(QStringLiteral("Report Builder"), this);
    txtDesignID = new QLineEdit(fraEntry);
    txtDesignID->setObjectName(QStringLiteral("txtDesignID"));
    txtDesignID->hide();
    txtDesignName = new QLineEdit(fraEntry);
    txtDesignName->setObjectName(QStringLiteral("txtDesignName"));
    cboTransactionType = new QComboBox(fraEntry);
    cboTransactionType->setObjectName(QStringLiteral("cboTransactionType"));
    cboTransactionType->addItems(DesignKinds());
    txtPath = new QLineEdit(fraEntry);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdBrowse = new QPushButton(QStringLiteral("&Browse RPT"), fraEntry);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    chkSetDefault = new QCheckBox(QStringLiteral("Show this By Default"), fraEntry);
    chkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
    // The caption has to agree with m_mode, which starts as New; from here on the two are changed
    // together.
    cmdSave = new QPushButton(kSaveCaption, fraEntry);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    {
        auto* g = new QGridLayout(fraEntry);
        g->addWidget(new QLabel(QStringLiteral("Title of Report"), fraEntry), 0, 0);
        g->addWidget(txtDesignName, 0, 1, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Apply On"), fraEntry), 1, 0);
        g->addWidget(cboTransactionType, 1, 1, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("RPT File Path"), fraEntry), 2, 0);
        g->addWidget(txtPath, 2, 1);
        g->addWidget(cmdBrowse, 2, 2);
        g->addWidget(chkSetDefault, 3, 1);
        g->addWidget(cmdSave, 3, 2);
    }

    // Search frame.
    auto* fraSearch = new QGroupBox(QStringLiteral("Search"), this);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch1 = new QLineEdit(fraSearch);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));
    txtSearch2 = new QLineEdit(fraSearch);
    txtSearch2->setObjectName(QStringLiteral("txtSearch2"));
    cmdDelete = new QPushButton(QStringLiteral("De&lete"), fraSearch);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    {
        auto* h = new QHBoxLayout(fraSearch);
        h->addWidget(txtSearch, 3);
        h->addWidget(txtSearch1, 2);
        h->addWidget(txtSearch2, 1);
        h->addWidget(cmdDelete);
    }

    // List frame.
    auto* fraList = new QGroupBox(QStringLiteral("Display Section"), this);
    Lvw1 = new QTreeView(fraList);
    Lvw1->setObjectName(QStringLiteral("Lvw1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The first column has width 0 and carries the template's key, which Lvw1_DblClick reads back
    // as an integer. The column order must match the order of the cells built in Lvwload.
    Lvw1Rows = new TypedListModel({{"ReportID", 0, left, CellKind::Integer},
                                   {"Report", 4005, left},
                                   {"Apply On", 1995, left},
                                   {"Default", 1005, left},
                                   {"Location", 4000, left}},
                                  Lvw1);
    setUpTypedList(Lvw1, Lvw1Rows);
    Lvw1->header()->setStretchLastSection(true);
    // Stripes: 15987693 and white.
    Lvw1->setAlternatingRowColors(true);
    // The palette is a copy, so the colours take effect only once it is set on the view again.
    QPalette pal = Lvw1->palette();
    pal.setColor(QPalette::Base, QColor(0xED, 0xF2, 0xF3));
    pal.setColor(QPalette::AlternateBase, QColor(255, 255, 255));
    Lvw1->setPalette(pal);
    {
        auto* v = new QVBoxLayout(fraList);
        v->addWidget(new QLabel(QStringLiteral("List of All Templates"), fraList));
        v->addWidget(Lvw1);
    }

    auto* header = new QHBoxLayout;
    header->addWidget(lblHeader, 1);
    header->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(header);
    main->addWidget(fraEntry);
    main->addWidget(fraSearch);
    main->addWidget(fraList, 1);
    resize(900, 560);

    // The casts give the entries one common pointer type, which the braced list needs to be looped
    // over.
    for (QWidget* w : {static_cast<QWidget*>(txtDesignName), static_cast<QWidget*>(cboTransactionType),
                       static_cast<QWidget*>(chkSetDefault)})
        w->installEventFilter(this);
    // Each change of text runs a new search with all three boxes, so there is no search button.
    for (QLineEdit* s : {txtSearch, txtSearch1, txtSearch2})
        connect(s, &QLineEdit::textChanged, this, [this] { Lvwload(); });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmDesign::cmdBrowse_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDesign::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDesign::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Lvw1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Lvw1_DblClick(index.row());
    });
    WindowKeys::install(this);

    // Delete acts on the template loaded and shown: a double-click enables it; a save, which
    // empties the boxes, and a delete disable it.
    cmdDelete->setEnabled(false);
    cboTransactionType->setCurrentIndex(0);
    Lvwload();
}

// Reads the matching templates first and hands them to the model in one go.
void frmDesign::Lvwload() {
    // Emptied before the search, so that after a failed one the list does not show rows that no
    // longer match the search boxes.
    Lvw1Rows->clear();
    QVector<DesignRow> list;
    try {
        list = SearchDesigns(listDb(), txtSearch->text(), txtSearch1->text(), txtSearch2->text());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> listed;
    listed.reserve(list.size());
    // The cells follow the column order given in the constructor, with the key first and as a
    // 64-bit integer.
    for (const DesignRow& r : list)
        listed << TypedRow{{qint64(r.DesignID), r.DesignName, r.TransactionType, r.SetDefault, r.path}};
    Lvw1Rows->setRows(std::move(listed));
}

// The kind, the default tick and the held key stay as they are. After a save this does no harm to
// the next entry, because the mode is then New and the key is not sent.
void frmDesign::Clean() {
    txtDesignName->clear();
    txtPath->clear();
}

void frmDesign::setChosenFile(const QString& file) {
    // A cancelled file dialog returns an empty name; the path already in the box is then kept.
    if (file.isEmpty())
        return;
    // The kind is read at this moment. Choosing another kind afterwards does not work out the path
    // again.
    txtPath->setText(DesignPathFor(file, cboTransactionType->currentText()));
}

void frmDesign::cmdBrowse_Click() {
    // Only the chosen file's name is kept; the file is neither opened nor run here.
    QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Select File"), QString(),
                                                QStringLiteral("Apps (*.rpt);;All files (*)"));
    setChosenFile(file);
}

// Key and hidden box are set together here so that they can't differ; 0 shows as an empty box.
void frmDesign::setDesignId(qint64 id) {
    m_designId = id;
    txtDesignID->setText(id == 0 ? QString() : QString::number(id));
}

void frmDesign::cmdSave_Click() {
    if (txtDesignName->text().isEmpty()) {
        Msg::info(QStringLiteral("Fill Up Template Name"));
        Lvwload();
        return;
    }
    bool updated = false;
    try {
        DesignRow r;
        // The mode decides, not the key: after template 7 is saved, m_designId is still 7, but the
        // mode is New, so the next save sends 0 and does not overwrite it.
        r.DesignID = m_mode == EntryMode::Update ? m_designId : 0;
        r.DesignName = txtDesignName->text();
        r.TransactionType = cboTransactionType->currentText();
        r.SetDefault = chkSetDefault->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        r.path = txtPath->text();
        // Returns the template's key and reports through updated whether an existing row was
        // changed, which picks the message below.
        qint64 id = SaveDesign(listDb(), r, &updated);
        setDesignId(id);
        // Reached only when the save succeeded. After an exception the mode, the caption and the
        // typed text stay, so the user can try again.
        cmdSave->setText(kSaveCaption);
        m_mode = EntryMode::New;
        cmdDelete->setEnabled(false);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // A template deleted elsewhere since it was loaded is added again, and told so.
    Msg::info(updated ? QStringLiteral("Template has been Updated") : QStringLiteral("New Template has been Added"));
    Clean();
    txtDesignName->setFocus();
    Lvwload();
}

void frmDesign::cmdDelete_Click() {
    // Testing the key alone is not enough, since it stays set after a save while Delete is
    // disabled.
    if (!cmdDelete->isEnabled() || m_designId == 0)
        return;  // nothing loaded
    // The question uses the name as it was loaded, because the title box may have been edited
    // since and the delete goes by key.
    if (!Msg::yesNo(namingRecord(QStringLiteral("Are You Sure To Delete Format"), m_loadedName),
                    QStringLiteral("Bill Format")))
        return;
    try {
        // When no deletion is reported the message is left out, but the button is still disabled
        // and the list read again.
        if (DeleteDesign(listDb(), m_designId))
            Msg::box(QStringLiteral("Template Delete"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    cmdDelete->setEnabled(false);
    Lvwload();
}

void frmDesign::Lvw1_DblClick(int row) {
    if (row < 0 || row >= Lvw1Rows->rowCount())
        return;
    cmdSave->setText(kUpdateCaption);
    m_mode = EntryMode::Update;
    try {
        // The row is read afresh by its key instead of being taken from the list, which may be
        // older than the database. A key of 0 in the result means there is no such template.
        DesignRow r = DesignById(listDb(), Lvw1Rows->cellInteger(row, 0));
        if (r.DesignID != 0) {
            setDesignId(r.DesignID);
            txtDesignName->setText(r.DesignName);
            int i = cboTransactionType->findText(r.TransactionType, Qt::MatchExactly);
            // A kind the list does not hold gives -1, which would leave the list without a choice
            // if it were set.
            if (i >= 0)
                cboTransactionType->setCurrentIndex(i);
            // Only "Y" ticks the box; this is the counterpart of the "Y" or "N" written by
            // cmdSave_Click.
            chkSetDefault->setChecked(r.SetDefault == QLatin1String("Y"));
            // Shown as stored, without passing through DesignPathFor again.
            txtPath->setText(r.path);
            m_loadedName = r.DesignName;
            cmdDelete->setEnabled(true);
        }
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    txtDesignName->setFocus();
}

// Enter moves from title to kind to the default tick to Browse. Those keys are consumed; the focus
// event is passed on, so the kind list still handles it itself.
bool frmDesign::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboTransactionType && event->type() == QEvent::FocusIn) {
        // The kind list drops down when it gets the focus; not when the focus comes back from
        // the list itself, closed by a choice or by Esc.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        // The zero timer opens the list after the focus change has been fully handled. By then the
        // focus may have moved on or the window been hidden, hence the test. With the list as the
        // timer's context, the call is dropped if the list is destroyed first.
        QTimer::singleShot(0, cboTransactionType, [c = cboTransactionType] {
            if (c->hasFocus() && c->isVisible())
                c->showPopup();
        });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == txtDesignName) {
                cboTransactionType->setFocus();
                return true;
            }
            if (watched == cboTransactionType) {
                chkSetDefault->setFocus();
                return true;
            }
            if (watched == chkSetDefault) {
                cmdBrowse->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
