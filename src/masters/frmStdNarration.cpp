/*
 * Keeps the list of standard narrations, with one small form serving both for adding and for
 * changing. The window is either in New or in Update mode: a double-click on the list reads a
 * record into the form and switches to Update, and a successful save or delete switches back to
 * New and reloads the list. Mode, Save caption, Delete button and m_narrationId have to change
 * together, since the handlers rely on them to tell which record is meant. A caller may preset the
 * kind and leave a tag, which is looked at when the window closes.
 */
#include "masters/frmStdNarration.h"
#include "app/Helpers.h"
#include "app/Captions.h"

#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "masters/Narration.h"
#include "masters/HandBack.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace hv {

namespace {
}  // namespace

frmStdNarration::frmStdNarration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStdNarration"));
    setWindowTitle(QStringLiteral("Standard Narration"));

    lblHeader = new QLabel(QStringLiteral("STANDARD NARRATION"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);

    txtStdNarrationName = new QLineEdit(this);
    txtStdNarrationName->setObjectName(QStringLiteral("txtStdNarrationName"));
    cboEntry = new QComboBox(this);
    cboEntry->setObjectName(QStringLiteral("cboEntry"));
    cboEntry->addItems(StdNarrationKinds());
    cmdSave = new QPushButton(kSaveCaption, this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDelete = new QPushButton(QStringLiteral("De&lete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));

    Lv1 = new QTableView(this);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The key sits in column 0, which is hidden below, so a double-click can find its record
    // without the user seeing the number. The model belongs to the view and is freed with it.
    Lv1Rows = new TypedListModel(
        {{"ID", 0, left, CellKind::Integer}, {"Narration", 3000, left}, {"Entry", 2550, left}}, Lv1);
    Lv1->setModel(Lv1Rows);
    Lv1->setColumnHidden(0, true);
    Lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lv1->setAlternatingRowColors(true);
    Lv1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Lv1->setColumnWidth(2, 170);
    auto* hint = new QLabel(QStringLiteral("Double Click on any item salt to Update or delete"), this);

    txtStdNarrationID = new QLineEdit(this);
    txtStdNarrationID->setObjectName(QStringLiteral("txtStdNarrationID"));
    txtStdNarrationID->hide();
    txtEntryFocus = new QLineEdit(this);
    txtEntryFocus->setObjectName(QStringLiteral("txtEntryFocus"));
    txtEntryFocus->hide();

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Narration"), this), 0, 0);
    form->addWidget(txtStdNarrationName, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Entry"), this), 1, 0);
    form->addWidget(cboEntry, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(form);
    main->addLayout(buttons);
    main->addWidget(hint);
    main->addWidget(Lv1, 1);
    resize(520, 460);

    // Both fields are watched so that eventFilter can move the focus on when Enter is pressed.
    txtStdNarrationName->installEventFilter(this);
    cboEntry->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, &frmStdNarration::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmStdNarration::cmdDelete_Click);
    connect(Lv1, &QTableView::doubleClicked, this, [this] { Lv1_DblClick(); });
    WindowKeys::install(this);

    // Delete acts on the narration loaded and shown: a double-click on the list enables it, and a
    // save or a delete, which empty the name box, disable it again.
    cmdDelete->setEnabled(false);
    cboEntry->setCurrentIndex(0);
    // A failed read is reported here and goes no further, so the window still opens, with an empty
    // list.
    try {
        loader();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The match is on the whole text and respects case. Also used when a record is loaded, to show its
// kind.
void frmStdNarration::setEntryKind(const QString& kind) {
    int i = cboEntry->findText(kind, Qt::MatchExactly);
    if (i >= 0)
        cboEntry->setCurrentIndex(i);
}

// The tag is read only in closeEvent, so it can be set at any time before the window closes.
void frmStdNarration::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

// Empties the model before reading, so a failed query leaves an empty list rather than outdated
// rows. Exceptions pass to the caller, and each caller in this class catches them.
void frmStdNarration::loader() {
    Lv1Rows->clear();
    const QVector<StdNarrationRow> list = StdNarrationList(companyDb());
    QVector<TypedRow> listed;
    listed.reserve(list.size());
    // Cells follow the model's column order: key, narration, entry. Lv1_DblClick depends on the
    // key being first.
    for (const StdNarrationRow& r : list)
        listed << TypedRow{{qint64(r.StdNarrationID), r.StdNarrationName, r.Entry}};
    Lv1Rows->setRows(std::move(listed));
}

void frmStdNarration::setNarrationId(qint64 id) {
    m_narrationId = id;
    // The key 0 stands for no record and shows as an empty text, not as "0".
    txtStdNarrationID->setText(id == 0 ? QString() : QString::number(id));
}

void frmStdNarration::cmdSave_Click() {
    if (txtStdNarrationName->text().isEmpty()) {
        Msg::box(QStringLiteral("Fill Up Narration Name"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        txtStdNarrationName->setFocus();
        return;
    }
    try {
        // The mode decides, not the key alone, because m_narrationId keeps the last saved key.
        // After narration 7 is updated the mode is New, so the next save passes 0 and adds a
        // record instead of overwriting 7.
        qint64 id = m_mode == EntryMode::Update ? m_narrationId : 0;
        // A narration deleted elsewhere since it was loaded is added again, and told so.
        bool updated = false;
        // If this throws, key, mode and caption are still untouched and the typed text stays in
        // the box, so the user can try again.
        id = SaveStdNarration(companyDb(), id, txtStdNarrationName->text(), cboEntry->currentText(), &updated);
        setNarrationId(id);
        cmdSave->setText(kSaveCaption);
        m_mode = EntryMode::New;
        cmdDelete->setEnabled(false);
        Msg::info(updated ? QStringLiteral("Std. Narration has been Updated")
                          : QStringLiteral("Std. Narration has been Added"));
        loader();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // Reached only when the save and the reload both went through; the form is then ready for the
    // next narration.
    txtStdNarrationName->clear();
    txtStdNarrationName->setFocus();
}

void frmStdNarration::cmdDelete_Click() {
    // The key alone is not enough here, since it outlives a save; the enabled button is what shows
    // that a record is loaded.
    if (!cmdDelete->isEnabled() || m_narrationId == 0)
        return;
    // Asks with the name as it was loaded, so an edit in the name box that was not saved does not
    // change what the question refers to.
    if (!Msg::yesNo(namingRecord(QStringLiteral("Are You Sure To Delete Std Narration"), m_loadedName),
                    QStringLiteral(""))) {
        txtStdNarrationName->setFocus();
        return;
    }
    try {
        // The message appears only when the call reports a deletion; the form is reset and the
        // list reloaded in either case.
        if (DeleteStdNarration(companyDb(), m_narrationId))
            Msg::box(QStringLiteral("Std Narration Delete"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        cmdSave->setText(kSaveCaption);
        m_mode = EntryMode::New;
        txtStdNarrationName->clear();
        txtStdNarrationName->setFocus();
        cmdDelete->setEnabled(false);
        loader();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmStdNarration::Lv1_DblClick() {
    const QModelIndex current = Lv1->currentIndex();
    if (!current.isValid())
        return;
    try {
        // Reads the record again by its key instead of using the listed texts, so the form gets
        // what the table holds now.
        StdNarrationRow r = StdNarrationById(companyDb(), Lv1Rows->cellInteger(current.row(), 0));
        // A key of 0 means that no record came back; the form and the mode stay as they were.
        if (r.StdNarrationID == 0)
            return;
        setNarrationId(r.StdNarrationID);
        txtStdNarrationName->setText(r.StdNarrationName);
        setEntryKind(r.Entry);
        m_loadedName = r.StdNarrationName;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The switch to Update comes after the record has been read, so a failed read cannot leave
    // Update mode on with the wrong key.
    cmdDelete->setEnabled(true);
    cmdSave->setText(kUpdateCaption);
    m_mode = EntryMode::Update;
}

// Enter leads from the name to the entry box and from there to Save. Returning true swallows the
// key, so the field itself does not handle it as well; other events go to the base class.
bool frmStdNarration::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == txtStdNarrationName) {
                cboEntry->setFocus();
                return true;
            }
            if (watched == cboEntry) {
                cmdSave->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmStdNarration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred in the main window's work area, the first time it is shown there.
    if (!m_placed)
        m_placed = centreInWorkArea(this);
}

void frmStdNarration::closeEvent(QCloseEvent* event) {
    // Under the tag "BANKENTRY" the caller refreshes its list (its route in HandBack); no name is handed back.
    if (txtEntryFocus->text() == QLatin1String("BANKENTRY"))
        HandBack::deliver(QStringLiteral("frmStdNarration"), txtEntryFocus->text(), QString(), HandBackWrite::Never);
    event->accept();
}

}  // namespace hv
