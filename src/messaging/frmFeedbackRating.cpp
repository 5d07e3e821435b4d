#include "messaging/frmFeedbackRating.h"

#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "messaging/WebContent.h"
#include "messaging/WebService.h"
#include "platform/Msg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {
const QString kFbLit = QStringLiteral("\u2605");
const QString kFbUnlit = QStringLiteral("\u2606");
}  // namespace

frmFeedbackRating::frmFeedbackRating(QWidget* parent) : QWidget(parent) {
    // Centred in the main window's work area, once the host has placed the window.
    centreWhenFirstShown(this);
    setWindowTitle(QStringLiteral("FEEDBACK"));
    lblClose1 = named(new QLabel(QStringLiteral("Feedback Form"), this), "lblClose1");
    setHeaderFont(lblClose1);
    auto* closeX = named(new QLabel(QStringLiteral("X"), this), "lblCloseX");
    lblClose1->installEventFilter(this);
    closeX->installEventFilter(this);
    txtName = named(new QLineEdit(this), "txtName");
    txtMobile = named(new QLineEdit(this), "txtMobile");
    txtCity = named(new QLineEdit(this), "txtCity");
    txtComments = named(new QPlainTextEdit(this), "txtComments");
    txtComments->setTabChangesFocus(true);
    txtRatingCount = named(new QLineEdit(this), "txtRatingCount");
    txtRatingCount->hide();
    cmdSubmit = named(new QPushButton(QStringLiteral("Send Feedback"), this), "cmdSubmit");

    auto* stars = new QHBoxLayout;
    for (int k = 0; k < 6; ++k) {
        ImgRate[k] = new QLabel(kFbUnlit, this);
        ImgRate[k]->setObjectName(QStringLiteral("ImgRate%1").arg(k));
        QFont f = ImgRate[k]->font();
        f.setPointSize(f.pointSize() + 8);
        ImgRate[k]->setFont(f);
        ImgRate[k]->setCursor(Qt::PointingHandCursor);
        ImgRate[k]->setFocusPolicy(Qt::StrongFocus);  // rated from the keyboard with the space bar
        ImgRate[k]->setToolTip(QStringLiteral("%1").arg(k));
        ImgRate[k]->installEventFilter(this);
        stars->addWidget(ImgRate[k]);
    }
    stars->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(lblClose1, 1);
    top->addWidget(closeX);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Service Provider Name"), this), 0, 0);
    g->addWidget(txtName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Contact No."), this), 1, 0);
    g->addWidget(txtMobile, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("City & State"), this), 2, 0);
    g->addWidget(txtCity, 2, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(g);
    auto* commentsLabel =
        new QLabel(QStringLiteral("Any issues / Feedback / suggestions regarding working on this software"), this);
    commentsLabel->setWordWrap(true);
    v->addWidget(commentsLabel);
    v->addWidget(txtComments, 1);
    v->addWidget(new QLabel(QStringLiteral("Please rating us."), this));
    v->addLayout(stars);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdSubmit);
    v->addLayout(b);
    auto* note = new QLabel(QStringLiteral("*Your Feedback and experience is much valuable to help us improve the "
                                           "quality of product that in turn help masses to grow their business. So "
                                           "feel free to open up and send your valuable feedback."),
                            this);
    note->setWordWrap(true);
    v->addWidget(note);
    resize(520, 480);

    for (QLineEdit* e : {txtName, txtMobile, txtCity})
        e->installEventFilter(this);
    connect(cmdSubmit, &QPushButton::clicked, this, &frmFeedbackRating::cmdSubmit_Click);
    WindowKeys::install(this, [this] { close(); });
    CompnyInfo();
    PartnerInfo();
}

void frmFeedbackRating::CompnyInfo() {
    try {
        m_company = MobileLink::companyContact();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmFeedbackRating::PartnerInfo() {
    try {
        m_partner = MobileLink::partnerContact();
    } catch (const std::exception&) {
        // without the package row the partner's details go out empty
    }
}

void frmFeedbackRating::ImgRate_Click(int k) {
    m_rating = k;
    txtRatingCount->setText(QString::number(k));
    if (k == 0) {
        for (bool& lit : m_lit)
            lit = false;
    } else {
        for (int i = 1; i <= 5; ++i)
            m_lit[i] = i <= k;
    }
    for (int i = 0; i < 6; ++i)
        ImgRate[i]->setText(m_lit[i] ? kFbLit : kFbUnlit);
}

bool frmFeedbackRating::starLit(int k) const {
    return k >= 0 && k < 6 && m_lit[k];
}

void frmFeedbackRating::cmdSubmit_Click() {
    FeedbackForm f;
    f.name = txtName->text();
    f.mobile = txtMobile->text();
    f.city = txtCity->text();
    f.comments = txtComments->toPlainText();
    f.rating = m_rating;
    if (const std::optional<FormRefusal> r = Feedback::refusal(f)) {
        Msg::info(r->text, QCoreApplication::applicationName());
        if (QWidget* box = r->focus.isEmpty() ? nullptr : findChild<QWidget*>(r->focus))
            box->setFocus();
        return;
    }
    if (!WebService::configured()) {
        Msg::info(WebService::notConfiguredText());
        return;
    }
    try {
        const QString answer = [&] {
            const QString url = Feedback::address(f, m_company, m_partner);
            const WebAnswer a = WebService::get(url);
            if (a.status != 200)
                throw WebStatusError(a.status);
            return a.body;
        }();
        Msg::info(Feedback::thanksText(answer), Feedback::thanksTitle());
        txtName->clear();
        txtCity->clear();
        txtComments->clear();
        txtMobile->clear();
        txtName->setFocus();
    } catch (const HttpError& e) {
        Msg::error(e.number(), e.message());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

bool frmFeedbackRating::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (int k = 0; k < 6; ++k)
            if (watched == ImgRate[k])
                ImgRate[k]->setFrameShape(event->type() == QEvent::FocusIn ? QFrame::Box : QFrame::NoFrame);
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < 6; ++k)
            if (watched == ImgRate[k]) {
                ImgRate_Click(k);
                return true;
            }
        if (qobject_cast<QLabel*>(watched)) {
            close();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int k = 0; k < 6; ++k)
            if (watched == ImgRate[k] && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
                ImgRate_Click(k);
                return true;
            }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = watched == txtName     ? static_cast<QWidget*>(txtMobile)
                            : watched == txtMobile ? static_cast<QWidget*>(txtCity)
                            : watched == txtCity   ? static_cast<QWidget*>(txtComments)
                                                   : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
