/*
 * Edits how many additional fields a master type has and their captions, and writes them back on
 * Apply. The constructor builds ten caption rows, then loads the stored settings. Changing the
 * count only shows or hides rows, while a key released in the master type list reads the settings
 * again. Formula texts and numeric flags have no box here: they are held from the load and handed
 * back with the captions. Database errors are shown in a message box, and the window stays open.
 */
#include "masters/frmAdditional.h"

#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "masters/Additional.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace hv {

namespace {

// This window's error box is the standard one without an icon.
}  // namespace

frmAdditional::frmAdditional(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAdditional"));
    setWindowTitle(QStringLiteral("ADDITIONAL FIELDS"));

    lblHeader = new QLabel(QStringLiteral("ADDITIONAL FIELDS"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);

    cboMasterType = new QComboBox(this);
    cboMasterType->setObjectName(QStringLiteral("cboMasterType"));
    cboNoOfFields = new QComboBox(this);
    cboNoOfFields->setObjectName(QStringLiteral("cboNoOfFields"));
    // The entries run from 0 upwards without a gap, so an entry's index equals the count it shows;
    // setCount relies on this.
    for (int i = 0; i <= kAdditionalFields; ++i)
        cboNoOfFields->addItem(QString::number(i));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Master Type"), this), 0, 0);
    g->addWidget(cboMasterType, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("No. of Fields"), this), 1, 0);
    g->addWidget(cboNoOfFields, 1, 1);
    for (int i = 0; i < kAdditionalFields; ++i) {
        lblF[i] = new QLabel(QStringLiteral("Field %1").arg(i + 1), this);
        lblF[i]->setObjectName(QStringLiteral("lblF%1").arg(i + 1));
        txtOT[i] = new QLineEdit(this);
        txtOT[i]->setObjectName(QStringLiteral("txtOT%1").arg(i + 1));
        txtOT[i]->setMaxLength(50);
        txtOT[i]->installEventFilter(this);
        g->addWidget(lblF[i], i + 2, 0);
        g->addWidget(txtOT[i], i + 2, 1);
    }
    // The row below the last caption box takes the spare height, so the rows shown stay together
    // at the top when others are hidden.
    g->setRowStretch(kAdditionalFields + 2, 1);

    cmdUpdate = new QPushButton(QStringLiteral("Appl&y"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdclose = new QPushButton(this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    cmdclose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdclose->setToolTip(QStringLiteral("Close"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdclose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(g, 1);
    main->addLayout(buttons);

    cboMasterType->installEventFilter(this);
    cboNoOfFields->installEventFilter(this);
    // Covers a count chosen with the mouse and one set by setCount; the key route is in
    // eventFilter.
    connect(cboNoOfFields, &QComboBox::currentIndexChanged, this, [this] { LoadOption(); });
    connect(cmdUpdate, &QPushButton::clicked, this, &frmAdditional::cmdUpdate_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    // Opening.
    cboMasterType->addItem(QStringLiteral("Accounts"));
    cboMasterType->setCurrentIndex(0);
    cboNoOfFields->setCurrentIndex(0);
    // Needed although the index was just set: the list already stood at 0, so no change signal
    // came, and the caption rows would stay visible when nothing is stored.
    LoadOption();
    LoadAllTxt();
}

// A changed index also runs LoadOption through the signal. For example, a stored 14 selects 10 and
// a stored -3 selects 0.
void frmAdditional::setCount(int n) {
    // A stored count outside 0 to 10 is shown as the nearest count the list holds.
    cboNoOfFields->setCurrentIndex(qBound(0, n, kAdditionalFields));
}

// With a count of 3, rows 0 to 2 are shown and rows 3 to 9 hidden. Hidden boxes keep their text,
// so raising the count again brings the captions back.
void frmAdditional::LoadOption() {
    int n = cboNoOfFields->currentText().toInt();
    for (int i = 0; i < kAdditionalFields; ++i) {
        lblF[i]->setVisible(i < n);
        txtOT[i]->setVisible(i < n);
    }
}

void frmAdditional::LoadAllTxt() {
    try {
        std::optional<AdditionalFields> f = ReadAdditionalFields(companyDb(), cboMasterType->currentText());
        // Nothing stored leaves the window as the constructor set it up: count 0 and empty boxes.
        if (!f)
            return;
        setCount(f->NoOfFields);
        for (int i = 0; i < kAdditionalFields; ++i)
            txtOT[i]->setText(f->captions[i]);
        // Kept only to be passed on by cmdUpdate_Click; without them Apply would hand over empty
        // formulas and cleared flags.
        m_formulas = f->formulas;
        m_numeric = f->numeric;
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmAdditional::CheckAlready() {
    try {
        std::optional<AdditionalFields> f = ReadAdditionalFields(companyDb(), cboMasterType->currentText());
        // Unlike LoadAllTxt, this must empty the window, because captions read or typed earlier
        // may still be in the boxes.
        if (!f) {
            cboNoOfFields->setCurrentIndex(0);
            for (QLineEdit* e : txtOT)
                e->clear();
        } else {
            setCount(f->NoOfFields);
            for (int i = 0; i < kAdditionalFields; ++i)
                txtOT[i]->setText(f->captions[i]);
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmAdditional::cmdUpdate_Click() {
    AdditionalFields f;
    f.NoOfFields = cboNoOfFields->currentText().toInt();
    // Captions of hidden rows are passed on too: lowering the count from 5 to 3 still hands over
    // the fourth and fifth.
    for (int i = 0; i < kAdditionalFields; ++i)
        f.captions[i] = txtOT[i]->text();
    f.formulas = m_formulas;
    f.numeric = m_numeric;
    try {
        ApplyAdditionalFields(companyDb(), cboMasterType->currentText(), f);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Additional Fields Updated"));
}

bool frmAdditional::eventFilter(QObject* watched, QEvent* event) {
    // Handled on release because the list has by then acted on the key press, so its current text
    // is the new choice. Enter and Escape change nothing here.
    if (event->type() == QEvent::KeyRelease && (watched == cboMasterType || watched == cboNoOfFields)) {
        int k = static_cast<QKeyEvent*>(event)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape) {
            if (watched == cboMasterType)
                CheckAlready();
            LoadOption();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    int k = static_cast<QKeyEvent*>(event)->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (watched == cboMasterType) {
        cboNoOfFields->setFocus();
        return true;
    }
    // With a count of 0 there is no visible caption box, so the focus stays in the list, but the
    // key is still consumed.
    if (watched == cboNoOfFields) {
        if (cboNoOfFields->currentText().toInt() > 0)
            txtOT[0]->setFocus();
        return true;
    }
    for (int i = 0; i < kAdditionalFields; ++i) {
        if (watched != txtOT[i])
            continue;
        // The index test comes first so that the last box does not read past the array. With a
        // count of 3, Enter in the third box finds the fourth hidden and goes to Apply.
        if (i + 1 < kAdditionalFields && !txtOT[i + 1]->isHidden())
            txtOT[i + 1]->setFocus();
        else
            cmdUpdate->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
