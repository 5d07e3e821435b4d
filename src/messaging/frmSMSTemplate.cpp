/*
 * Shows the SMS template of each event in a list, edits one of them beside it and gives access to
 * the gateway settings and the log. Lvwload fills the list from the company database; opening a
 * row copies it into the editor and sets m_messageId and m_mode, which decide how cmdOK_Click
 * saves. Saving, deleting and ticking write to the database and then load the list again, so the
 * list follows what is stored. The gateway panel takes the place of list and editor while it is
 * open, and syncGatewayColumn does the exchange.
 */
#include "messaging/frmSMSTemplate.h"

#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "messaging/SmsGatewayPanel.h"
#include "messaging/frmSMSLog.h"
#include "messaging/SmsTemplates.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

QLabel* smsTplLabel(const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    if (bold) {
        // Starts from the label's own font, so that family and size stay and just the weight
        // changes.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The list of events: the text cell's tool tip is the whole text of the template.
class SmsTplListModel : public TypedListModel {
public:
    using TypedListModel::TypedListModel;
    // The cell shows the template with its line breaks replaced by blanks, so the tool tip takes
    // the untouched text that Lvwload stored under kTemplateTextRole. Other roles and columns go
    // to the base class.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole && index.isValid() && index.column() == frmSMSTemplate::ColText) {
            const QString text = row(index.row()).roles.value(frmSMSTemplate::kTemplateTextRole).toString();
            // An invalid QVariant means no tool tip; an event without a text gets none.
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        return TypedListModel::data(index, role);
    }
};

// Accepts both the main Return key and Enter on the keypad. The event type has to be tested first,
// because the cast to QKeyEvent is valid just for key events.
bool smsTplIsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

}  // namespace

// The order of the blocks counts. The list and the editor are built first, then the event filter
// goes onto the children that exist, then the bar buttons and the gateway panel are added, and the
// list is loaded at the end, when its signals are connected.
frmSMSTemplate::frmSMSTemplate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSMSTemplate"));
    setWindowTitle(QStringLiteral("SMS Templates"));

    // Bar "Setting Info"
    FraBillSundryInformation = new QFrame(this);
    FraBillSundryInformation->setObjectName(QStringLiteral("FraBillSundryInformation"));
    FraBillSundryInformation->setToolTip(QStringLiteral("Setting Info"));
    FraBillSundryInformation->setFrameShape(QFrame::StyledPanel);
    lblHeader = smsTplLabel(QStringLiteral("SMS Template"), FraBillSundryInformation, true);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    {
        QFont f = lblHeader->font();
        f.setPointSize(f.pointSize() + 4);
        lblHeader->setFont(f);
    }
    auto* bar = new QHBoxLayout(FraBillSundryInformation);
    bar->addWidget(lblHeader);
    bar->addStretch(1);
    // Stays empty for now; its three buttons are made further down, after the event filter has
    // been installed.
    barButtons = new QHBoxLayout;
    bar->addLayout(barButtons);

    // The list of events
    fraDefaultSetting = new QGroupBox(QStringLiteral("Default Settings"), this);
    fraDefaultSetting->setObjectName(QStringLiteral("fraDefaultSetting"));
    Lv1 = new QTableView(fraDefaultSetting);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    // The rest of the code addresses these columns as ColEvent, ColText, ColId and ColTemplateId,
    // so their order has to agree with those constants. ID has width 0 and is hidden, yet its cell
    // is what links a row to its stored template.
    Lv1Rows = new SmsTplListModel({{"Send SMS On", 2850, Qt::AlignLeft, CellKind::Text, true},
                                   {"SMS Template", 6000, Qt::AlignLeft},
                                   {"ID", 0, Qt::AlignLeft, CellKind::Integer},
                                   {"TemplateID", 1650, Qt::AlignLeft}},
                                  Lv1);
    Lv1->setModel(Lv1Rows);
    Lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lv1->setAlternatingRowColors(true);  // the list's white and grey stripes
    Lv1->verticalHeader()->hide();
    Lv1->setWordWrap(false);
    for (int c = 0; c < Lv1Rows->columnCount(); ++c) {
        const int twips = Lv1Rows->columns().at(c).twips;
        Lv1->setColumnWidth(c, pxFromTwips(twips));
        // A column of width 0 is really hidden and not just narrow, so the user cannot drag it
        // open.
        Lv1->setColumnHidden(c, twips == 0);
    }
    // The text column takes whatever width the others leave, so its own 6000 above does not decide
    // its final size.
    Lv1->horizontalHeader()->setSectionResizeMode(ColText, QHeaderView::Stretch);
    auto* hint = new QLabel(QStringLiteral("Double Click to Edit Any SMS Template"), fraDefaultSetting);
    auto* listBox = new QVBoxLayout(fraDefaultSetting);
    listBox->addWidget(Lv1, 1);
    listBox->addWidget(hint);

    // The editor
    fraMessage = new QGroupBox(this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    lblMessageType = smsTplLabel(QStringLiteral("Set SMS Template"), fraMessage, true);
    lblMessageType->setObjectName(QStringLiteral("lblMessageType"));
    lblClose = smsTplLabel(QStringLiteral("X"), fraMessage, true);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    txtMessage = new QPlainTextEdit(fraMessage);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // Tab leaves the editor as it does in the other boxes, and no tab character gets into a
    // message.
    txtMessage->setTabChangesFocus(true);
    LV2 = new QListView(fraMessage);
    LV2->setObjectName(QStringLiteral("LV2"));
    LV2Rows = new TypedListModel({{"Dynamic Field", 0, Qt::AlignLeft}}, LV2);
    LV2->setModel(LV2Rows);
    LV2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV2->setAlternatingRowColors(true);
    {
        // Wide enough for the longest name of every list, beside its scroll bar.
        int widest = 0;
        for (PlaceholderList l : {PlaceholderList::Account, PlaceholderList::Receipt, PlaceholderList::Case,
                                  PlaceholderList::Outstanding, PlaceholderList::Dues})
            for (const QString& name : placeholderNames(l))
                widest = qMax(widest, LV2->fontMetrics().horizontalAdvance(name));
        // The longest name, the scroll bar, the frame and a small margin are added up. With a name
        // of 150 pixels, a scroll bar of 16 and a frame of 1, the width is 150 + 16 + 4 + 16 =
        // 186.
        LV2->setMinimumWidth(widest + LV2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * LV2->frameWidth() + 16);
        LV2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    txtTemplateID = new QLineEdit(fraMessage);
    txtTemplateID->setObjectName(QStringLiteral("txtTemplateID"));
    lblLength = smsTplLabel(QStringLiteral("0"), fraMessage, true);
    lblLength->setObjectName(QStringLiteral("lblLength"));
    lblSMS = smsTplLabel(QStringLiteral("1"), fraMessage, true);
    lblSMS->setObjectName(QStringLiteral("lblSMS"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), fraMessage);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdDelete = new QPushButton(QStringLiteral("De&lete"), fraMessage);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdSaveNew = new QPushButton(QStringLiteral("&Make a Copy"), fraMessage);
    cmdSaveNew->setObjectName(QStringLiteral("cmdSaveNew"));
    chkSetDefault = new QCheckBox(QStringLiteral("Send This Meaage By Default"), fraMessage);
    chkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds, so Timer1_Timer runs about ten times a second.
    Timer1->setInterval(100);

    auto* head = new QHBoxLayout;
    head->addWidget(lblMessageType, 1);
    head->addWidget(lblClose);
    auto* edit = new QGridLayout;
    edit->addWidget(smsTplLabel(QStringLiteral("Edit SMS"), fraMessage), 0, 0);
    edit->addWidget(smsTplLabel(QStringLiteral("Choose Dynamic Field"), fraMessage), 0, 1);
    edit->addWidget(txtMessage, 1, 0);
    edit->addWidget(LV2, 1, 1);
    edit->setColumnStretch(0, 3);
    edit->setColumnStretch(1, 2);
    auto* tid = new QHBoxLayout;
    tid->addWidget(smsTplLabel(QStringLiteral("Template ID : "), fraMessage));
    tid->addWidget(txtTemplateID, 1);
    auto* counters = new QHBoxLayout;
    counters->addWidget(smsTplLabel(QStringLiteral("Appx. Characters"), fraMessage));
    counters->addWidget(lblLength);
    counters->addSpacing(24);
    counters->addWidget(smsTplLabel(QStringLiteral("Appx No. of SMS"), fraMessage));
    counters->addWidget(lblSMS);
    counters->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSetDefault);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdSaveNew);
    auto* editor = new QVBoxLayout(fraMessage);
    editor->addLayout(head);
    editor->addLayout(edit, 1);
    editor->addLayout(tid);
    editor->addLayout(counters);
    editor->addLayout(buttons);
    // The editor stays away until Lv1_DblClick opens a row.
    fraMessage->hide();

    // Working boxes
    txtMaterialName = new QLineEdit(this);
    txtMaterialName->setObjectName(QStringLiteral("txtMaterialName"));
    txtMaterialName->hide();
    txtMessageID = new QLineEdit(this);
    txtMessageID->setObjectName(QStringLiteral("txtMessageID"));
    txtMessageID->hide();
    txtMessageType = new QLineEdit(this);
    txtMessageType->setObjectName(QStringLiteral("txtMessageType"));
    txtMessageType->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(fraDefaultSetting, 1);
    body->addWidget(fraMessage, 1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(FraBillSundryInformation);
    main->addLayout(body, 1);
    resize(1000, 560);

    // The index sent with the signal is dropped. Lv1_DblClick reads the current row instead, which
    // lets the Enter key in eventFilter call the same method.
    connect(Lv1, &QAbstractItemView::doubleClicked, this, [this] { Lv1_DblClick(); });
    // The model reports many kinds of change; just a changed check state in the event column is a
    // tick by the user. Changes made while Lvwload runs are sorted out by m_loading in
    // Lv1_ItemCheck.
    connect(Lv1Rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(Qt::CheckStateRole) && first.column() == ColEvent)
                    Lv1_ItemCheck(first.row());
            });
    connect(LV2, &QAbstractItemView::doubleClicked, this, [this] { LV2_DblClick(); });
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &frmSMSTemplate::txtMessage_Change);
    connect(Timer1, &QTimer::timeout, this, &frmSMSTemplate::Timer1_Timer);
    connect(cmdOK, &QPushButton::clicked, this, &frmSMSTemplate::cmdOK_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSMSTemplate::cmdDelete_Click);
    lblClose->installEventFilter(this);
    // findChildren goes through all levels but sees just the widgets made so far. It meets
    // lblClose a second time, which does no harm: Qt moves a filter that is already installed and
    // does not call it twice.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The bar's buttons and the gateway settings, made after the editor's key filter is in place:
    // the panel's "OK" keeps its own access key.
    cmdSMSAPI = new QPushButton(QStringLiteral("Configure SMS API"), FraBillSundryInformation);
    cmdSMSAPI->setObjectName(QStringLiteral("cmdSMSAPI"));
    cmdSMSLog = new QPushButton(QStringLiteral("View Sent SMS Log"), FraBillSundryInformation);
    cmdSMSLog->setObjectName(QStringLiteral("cmdSMSLog"));
    cmdClose = new QPushButton(QStringLiteral("Close"), FraBillSundryInformation);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    barButtons->addWidget(cmdSMSAPI);
    barButtons->addWidget(cmdSMSLog);
    barButtons->addWidget(cmdClose);
    // Created without a parent because setWidget further down hands it to the scroll area, which
    // then owns it.
    auto* gateway = new QWidget;
    fraSMSAPI = new SmsGatewayPanel(gateway, gateway);
    auto* gv = new QVBoxLayout(gateway);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->addWidget(fraSMSAPI);
    gv->addWidget(fraSMSAPI->fraHelp);
    gv->addStretch(1);
    m_gatewayColumn = new QScrollArea(this);
    m_gatewayColumn->setObjectName(QStringLiteral("scrSMSAPI"));
    m_gatewayColumn->setFrameShape(QFrame::NoFrame);
    m_gatewayColumn->setWidgetResizable(true);
    m_gatewayColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gatewayColumn->setFocusPolicy(Qt::NoFocus);
    m_gatewayColumn->setWidget(gateway);
    // Wide enough for the panel and its help without a horizontal scroll.
    fraSMSAPI->show();
    fraSMSAPI->fraHelp->show();
    // A layout leaves hidden widgets out of its size hint, so panel and help are both set to shown
    // for the measuring and hidden again afterwards. The window itself is not on screen yet, so
    // nothing flickers.
    m_gatewayColumn->setMinimumWidth(gateway->sizeHint().width() +
                                     m_gatewayColumn->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    fraSMSAPI->hide();
    fraSMSAPI->fraHelp->hide();
    m_gatewayColumn->hide();
    body->addWidget(m_gatewayColumn, 1);  // in the place of the list and the editor while it shows
    // This connection has to come before the one to syncGatewayColumn below. Qt calls slots in the
    // order they were connected, and the column must look at the panel after toggle has changed
    // it.
    connect(cmdSMSAPI, &QPushButton::clicked, fraSMSAPI, &SmsGatewayPanel::toggle);
    connect(cmdSMSLog, &QPushButton::clicked, this, [] { showWindow<frmSMSLog>(QStringLiteral("frmSMSLog")); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // These buttons can change whether the panel or its help shows, so each is followed by a fresh
    // look at the column.
    for (QPushButton* b : {cmdSMSAPI, fraSMSAPI->lblhelp, fraSMSAPI->lblClose1, fraSMSAPI->lblClose2})
        connect(b, &QPushButton::clicked, this, &frmSMSTemplate::syncGatewayColumn);
    // The help opens below the panel: bring as much of it as fits into view once it is laid out.
    connect(fraSMSAPI->lblhelp, &QPushButton::clicked, this, [this] {
        QTimer::singleShot(0, m_gatewayColumn,
                           [this] { m_gatewayColumn->ensureWidgetVisible(fraSMSAPI->fraHelp, 0, 0); });
    });
    WindowKeys::install(this, [this] { escape(); });

    // A failed load is reported and the window still opens, with an empty list; the row count is
    // tested below for that case.
    try {
        Lvwload();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    // The first event is selected, so that Enter opens it.
    if (Lv1Rows->rowCount() > 0)
        Lv1->setCurrentIndex(Lv1Rows->index(0, ColEvent));
    Lv1->setFocus();
    Timer1->start();
}

// Loads the templates and replaces all rows. m_loading is set meanwhile, so that check states
// changed by the loading are not taken for ticks and written back to the database. Exceptions pass
// to the caller, and the callers in this class show them.
void frmSMSTemplate::Lvwload() {
    m_loading = true;
    const QVector<SmsTemplateRow> list = LoadSmsTemplates(companyDb());
    QVector<TypedRow> rows;
    rows.reserve(list.size());
    for (const SmsTemplateRow& r : list) {
        // One line of the text in the list; the editor shows it whole.
        QString shown = r.text;
        // For display alone: "Dear Sir", a line break and "Thanks" show as "Dear Sir Thanks". The
        // editor must not read this cell, or saving would lose the line breaks.
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A MaterialID of 0 or less leaves the ID cell empty, which marks an event that has no
        // stored template yet.
        TypedRow row{{r.MaterialName, shown, r.MaterialID > 0 ? TypedCell(r.MaterialID) : TypedCell(), r.templateId},
                     r.ticked};
        // The full text travels with the row, so neither the tool tip nor the editor has to go
        // back to the database.
        row.roles = {{kTemplateTextRole, r.text}};
        rows << row;
    }
    Lv1Rows->setRows(std::move(rows));
    m_loading = false;
}

// The one place that sets the number and its box together, so the two cannot differ. An id of 0
// means that there is no stored template, and the box is then empty.
void frmSMSTemplate::setMessageId(qint64 id) {
    m_messageId = id;
    txtMessageID->setText(id == 0 ? QString() : QString::number(id));
}

void frmSMSTemplate::Getida() { setMessageId(NextMaterialId(companyDb())); }

void frmSMSTemplate::fillLV2(const QStringList& names) {
    QVector<TypedRow> rows;
    rows.reserve(names.size());
    for (const QString& name : names)
        rows << TypedRow{{name}};
    LV2Rows->setRows(std::move(rows));
}

// The following methods differ just in the list of names they load. Cash and bank receipts share
// the Receipt list, so a name added to it appears for both.
void frmSMSTemplate::AddListAccountMaster() { fillLV2(placeholderNames(PlaceholderList::Account)); }
void frmSMSTemplate::AddListCashRect() { fillLV2(placeholderNames(PlaceholderList::Receipt)); }
void frmSMSTemplate::AddListBankRect() { fillLV2(placeholderNames(PlaceholderList::Receipt)); }
void frmSMSTemplate::AddNewCaseList() { fillLV2(placeholderNames(PlaceholderList::Case)); }
void frmSMSTemplate::AddListOutstanding() { fillLV2(placeholderNames(PlaceholderList::Outstanding)); }
void frmSMSTemplate::AddListDuesList() { fillLV2(placeholderNames(PlaceholderList::Dues)); }

// Opens the current row in the editor, for a double-click as well as for Enter. Text, id, template
// id and event name are copied out of the row, then the event decides which placeholders are
// offered and the id decides between updating and adding.
void frmSMSTemplate::Lv1_DblClick() {
    const int row = Lv1->currentIndex().row();
    // A view can have a current row without a selection, so both are tested; otherwise the editor
    // could open on a row that is not highlighted.
    if (row < 0 || row >= Lv1Rows->rowCount() || !Lv1->selectionModel()->hasSelection())
        return;
    fraMessage->show();
    const QString event = Lv1Rows->cellText(row, ColEvent);
    // Takes the text from the role and not from the cell, which keeps the line breaks. Setting it
    // also fires txtMessage_Change, so the counters are right when the editor appears.
    txtMessage->setPlainText(Lv1Rows->row(row).roles.value(kTemplateTextRole).toString());
    setMessageId(Lv1Rows->cellInteger(row, ColId));
    txtTemplateID->setText(Lv1Rows->cellText(row, ColTemplateId));
    txtMaterialName->setText(event);
    lblMessageType->setText(QStringLiteral("Set SMS Template For ") + event);
    switch (PlaceholderListFor(event)) {
    case PlaceholderList::Account: AddListAccountMaster(); break;
    case PlaceholderList::Case: AddNewCaseList(); break;
    case PlaceholderList::Outstanding: AddListOutstanding(); break;
    case PlaceholderList::Dues: AddListDuesList(); break;
    case PlaceholderList::Receipt:
        if (event.compare(QLatin1String("Cash Receipt"), Qt::CaseInsensitive) == 0)
            AddListCashRect();
        else
            AddListBankRect();
        break;
    }
    // Relies on setMessageId having run above. A row with id 12 opens as Update and shows
    // cmdSaveNew; a row with id 0 opens as New and hides it. cmdOK_Click later reads m_mode to
    // choose the id it saves under.
    m_mode = m_messageId != 0 ? EntryMode::Update : EntryMode::New;
    txtMessageType->setText(m_mode == EntryMode::Update ? QStringLiteral("Update") : QStringLiteral("New"));
    cmdSaveNew->setVisible(m_mode == EntryMode::Update);
    txtMessage->setFocus();
    txtMessage->moveCursor(QTextCursor::End);
}

// Runs after the model has taken the new tick, stores that state for the template and then loads
// the list again. Calls made during a load, or for a row that is out of range, do nothing.
void frmSMSTemplate::Lv1_ItemCheck(int row) {
    if (m_loading || row < 0 || row >= Lv1Rows->rowCount())
        return;
    const bool on = Lv1Rows->isTicked(row);
    // Makes the ticked row current, so that the selection and the later reload stay on the row the
    // user worked on.
    Lv1->setCurrentIndex(Lv1Rows->index(row, ColEvent));
    const qint64 id = Lv1Rows->cellInteger(row, ColId);
    try {
        SetSmsTemplateSwitch(companyDb(), id, on);
    } catch (const std::exception& e) {
        // The reload below happens after a failure too, so the tick goes back to what the database
        // holds.
        Msg::error(e);
    }
    // The list is rebuilt once the check box has finished with its item.
    QTimer::singleShot(0, this, [this, row] {
        try {
            Lvwload();
        } catch (const std::exception& e) {
            Msg::error(e);
        }
        // The row is found again by its number, and the list may have become shorter in the
        // meantime.
        if (row < Lv1Rows->rowCount())
            Lv1->setCurrentIndex(Lv1Rows->index(row, ColEvent));
    });
}

// Appends the chosen field in its placeholder form to the message. Without a selected name nothing
// is added.
void frmSMSTemplate::LV2_DblClick() {
    const QModelIndex current = LV2->currentIndex();
    if (!current.isValid() || !LV2->selectionModel()->hasSelection())
        return;
    // The placeholder goes at the end of the text, wherever the caret stands.
    txtMessage->setPlainText(txtMessage->toPlainText() + placeholder(LV2Rows->cellText(current.row(), 0)));
    // setPlainText replaces the whole document and puts the caret at the start, so it is moved
    // back to the end for further typing.
    txtMessage->moveCursor(QTextCursor::End);
}

void frmSMSTemplate::txtMessage_Change() {
    // The length is counted in UTF-16 units, as QString stores them. A letter such as A counts 1
    // and an emoji outside the basic plane counts 2.
    const qsizetype n = txtMessage->toPlainText().size();
    lblLength->setText(QString::number(n));
    lblSMS->setText(QString::number(SmsPartCount(n)));
}

// Works out the number of messages again from the present text, just as txtMessage_Change does, so
// running it repeatedly changes nothing. It leaves lblLength alone.
void frmSMSTemplate::Timer1_Timer() {
    lblSMS->setText(QString::number(SmsPartCount(txtMessage->toPlainText().size())));
}

// Saves the edited text for the event in txtMaterialName. When saving fails, the error is shown
// and the editor stays open with the text, so nothing typed is lost. After success the editor is
// emptied and hidden and the list is loaded again.
void frmSMSTemplate::cmdOK_Click() {
    const QString text = txtMessage->toPlainText();
    if (text.isEmpty()) {
        Msg::box(QStringLiteral("Enter Mesaage Templates"), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    try {
        // An update passes the id of the opened template. For a new one the local id stays 0:
        // Getida just fills m_messageId, and SaveSmsTemplate returns the id that counts.
        qint64 id = 0;
        if (m_mode == EntryMode::Update)
            id = m_messageId;
        else
            Getida();
        id = SaveSmsTemplate(companyDb(), id, txtMaterialName->text(), text, txtTemplateID->text());
        // Replaces the number from Getida, or the old id, with the one the save returned.
        setMessageId(id);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(QStringLiteral("SMS Template Saved Sucessfully"), MsgButtons::Ok, MsgIcon::Information,
             QStringLiteral(""));
    txtMessage->clear();
    fraMessage->hide();
    reloadKeepingRow();
}

// Deletes the template that was opened in the editor, identified by m_messageId, even if another
// row of the list has been selected since. On failure the editor stays open and the list is not
// reloaded.
void frmSMSTemplate::cmdDelete_Click() {
    try {
        DeleteSmsTemplate(companyDb(), m_messageId);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(QStringLiteral("SMS Template Deleted"), MsgButtons::Ok, MsgIcon::Information);
    fraMessage->hide();
    reloadKeepingRow();
}

void frmSMSTemplate::reloadKeepingRow() {
    // The list comes back on the event just edited, so that the keys go on from there.
    const int row = Lv1->currentIndex().row();
    // The row number had to be read before this call, because replacing the rows can drop the
    // current index. If the load fails, the error is shown and the focus still returns to the
    // list.
    try {
        Lvwload();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    if (row >= 0 && row < Lv1Rows->rowCount())
        Lv1->setCurrentIndex(Lv1Rows->index(row, ColEvent));
    Lv1->setFocus();
}

void frmSMSTemplate::lblClose_Click() {
    // Changes are dropped without a question. The text stays in the hidden box until the next row
    // is opened and overwrites it.
    fraMessage->hide();
    Lv1->setFocus();
}

// Brings the column in line with the panel and its help: it shows while at least one of them does,
// and list and editor give way to it. It has to run after any change to either of the two.
void frmSMSTemplate::syncGatewayColumn() {
    // isHidden tells a widget's own state, whatever its parents do. isVisible would be false for
    // both as long as the column around them is hidden, and the column could then not open.
    const bool shown = !fraSMSAPI->isHidden() || !fraSMSAPI->fraHelp->isHidden();
    // Without a change there is nothing to do, and going on would do harm. If the help opened
    // while the panel was showing, m_editorWasOpen would be taken again from an editor that is
    // already hidden, and closing would not bring the editor back.
    if (shown == !m_gatewayColumn->isHidden())
        return;
    if (shown)
        m_editorWasOpen = !fraMessage->isHidden();
    m_gatewayColumn->setVisible(shown);
    fraDefaultSetting->setVisible(!shown);
    // The editor comes back just if it was open when the column took its place; the list comes
    // back in any case.
    fraMessage->setVisible(!shown && m_editorWasOpen);
    if (shown && !fraSMSAPI->isHidden())
        fraSMSAPI->txtSMSAPI->setFocus();
    else if (!shown)
        Lv1->setFocus();
    if (!fraSMSAPI->isHidden())
        fraSMSAPI->txtSMSAPI->setFocus();
}

// Escape works in two stages: an open gateway panel is put away first, and with the panel hidden
// the window closes. Hiding the panel here clicks no button, so syncGatewayColumn has to be called
// directly.
void frmSMSTemplate::escape() {
    if (!fraSMSAPI->isHidden()) {
        fraSMSAPI->hide();
        syncGatewayColumn();
    } else {
        close();
    }
}

bool frmSMSTemplate::eventFilter(QObject* watched, QEvent* event) {
    // Just the left button closes the editor; other mouse buttons go on to the default handling.
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblClose_Click();
        return true;
    }
    // Enter on a list does what a double-click does.
    if (watched == Lv1 && smsTplIsEnter(event)) {
        Lv1_DblClick();
        return true;
    }
    if (watched == LV2 && smsTplIsEnter(event)) {
        LV2_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Places the window on its first showing as an MDI subwindow. m_placed then keeps later showings
// from moving a window that the user has put elsewhere.
void frmSMSTemplate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // At the top-left corner of the main window's work area.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Without an MDI frame the flag stays unset, so a later showing inside a frame can still place
    // the window.
    if (!m_placed && frame) {
        m_placed = true;
        frame->move(0, 0);
    }
}

}  // namespace hv
