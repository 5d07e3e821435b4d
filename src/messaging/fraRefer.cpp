#include "messaging/fraRefer.h"

#include "app/Helpers.h"
#include "messaging/WebContent.h"
#include "messaging/WebService.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

fraReferPanel::fraReferPanel(QWidget* parent, QLineEdit* userNameBox) : QWidget(parent), m_userName(userNameBox) {
    setObjectName(QStringLiteral("fraReferPanel"));
    cmdRefer = named(new QPushButton(QStringLiteral("Refer a Friend (Win Extended AMC Validity)"), this), "cmdRefer");
    fraRefer = named(new QFrame(this), "fraRefer");
    fraRefer->setFrameShape(QFrame::StyledPanel);
    txtReferMobile = named(new QLineEdit(fraRefer), "txtReferMobile");
    txtReferCity = named(new QLineEdit(fraRefer), "txtReferCity");
    txtReferName = named(new QLineEdit(fraRefer), "txtReferName");
    txtReferBusiness = named(new QLineEdit(fraRefer), "txtReferBusiness");
    txtByNumber = named(new QLineEdit(fraRefer), "txtByNumber");
    cmdSubmit = named(new QPushButton(QStringLiteral("Submit"), fraRefer), "cmdSubmit");

    auto* v = new QVBoxLayout(fraRefer);
    auto* title = new QLabel(QStringLiteral("Refer a Friend (Win Extended AMC Validity)"), fraRefer);
    setHeaderFont(title);
    title->setWordWrap(true);
    v->addWidget(title);
    auto* lead = new QLabel(QStringLiteral("Send us References of people might be interested in getting a software"),
                            fraRefer);
    lead->setWordWrap(true);
    v->addWidget(lead);
    v->addWidget(new QLabel(QStringLiteral("Enter Refer Details"), fraRefer));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Refer Mobile No. of Interested Lead"), txtReferMobile);
    form->addRow(QStringLiteral("Enter Refer City"), txtReferCity);
    form->addRow(QStringLiteral("Enter Refer Name"), txtReferName);
    form->addRow(QStringLiteral("Enter Business Type"), txtReferBusiness);
    form->addRow(QStringLiteral("Enter Your Mobile No."), txtByNumber);
    v->addLayout(form);
    v->addWidget(cmdSubmit, 0, Qt::AlignRight);
    fraRefer->hide();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cmdRefer);
    lay->addWidget(fraRefer);

    for (QLineEdit* e : {txtReferMobile, txtReferCity, txtReferName, txtReferBusiness, txtByNumber}) {
        e->installEventFilter(this);
        setBackColor(e, Qt::white);
    }
    connect(cmdRefer, &QPushButton::clicked, this, &fraReferPanel::cmdRefer_Click);
    connect(cmdSubmit, &QPushButton::clicked, this, &fraReferPanel::cmdSubmit_Click);
}

void fraReferPanel::fitWindow() {
    // The login window holding the panel grows to show the frame (never the main window).
    if (QWidget* w = parentWidget()) {
        if (w->isWindow())
            w->adjustSize();
        else
            growFrameToFit(w);
    }
}

void fraReferPanel::cmdRefer_Click() {
    fraRefer->show();
    fitWindow();
    txtReferMobile->setFocus();
}

void fraReferPanel::cmdSubmit_Click() {
    ReferralForm f{txtReferMobile->text(), txtReferCity->text(), txtReferName->text(), txtReferBusiness->text(),
                   txtByNumber->text()};
    if (const std::optional<FormRefusal> r = Referral::refusal(f)) {
        Msg::info(r->text);
        if (auto* box = fraRefer->findChild<QLineEdit*>(r->focus))
            box->setFocus();
        return;
    }
    if (!WebService::configured()) {
        Msg::info(WebService::notConfiguredText());
        return;
    }
    try {
        Referral::send(f);
    } catch (const HttpError& e) {
        Msg::box(QStringLiteral("Error %1\r %2").arg(e.number()).arg(e.message()));
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    for (QLineEdit* e : {txtReferMobile, txtReferCity, txtReferName, txtReferBusiness, txtByNumber})
        e->clear();
    Msg::info(Referral::thanksText());
    if (m_userName)
        m_userName->setFocus();
    fraRefer->hide();
    fitWindow();
}

bool fraReferPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn)
        setBackColor(box, oleColor(0x80FF80));
    else if (box && event->type() == QEvent::FocusOut)
        setBackColor(box, Qt::white);
    else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QList<QWidget*> order{txtReferMobile, txtReferCity, txtReferName, txtReferBusiness, txtByNumber,
                                        cmdSubmit};
            const int i = order.indexOf(box);
            if (i >= 0 && i + 1 < order.size()) {
                order[i + 1]->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
