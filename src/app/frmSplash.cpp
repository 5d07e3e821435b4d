/*
 * Shows the start-up picture and version, and moves on once by timer, button or Esc. Meanwhile
 * GetReleaseDetails may fetch release notes on a worker thread; if they arrive in time they are
 * shown and hold the window until the user continues. All ways out meet in MoveOn, where m_done
 * makes sure finished is sent a single time. The destructor waits for the worker, which writes
 * into this object.
 */
#include "app/frmSplash.h"

#include "platform/Db.h"
#include "platform/Http.h"
#include "platform/Json.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

QString versionText() { return QStringLiteral("Version ") + QStringLiteral(HALVANE_VERSION); }

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Halvane"));

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    lblTitle->hide();
    txtWhatsNew = new QTextBrowser(this);
    txtWhatsNew->setObjectName(QStringLiteral("txtWhatsNew"));
    txtWhatsNew->hide();
    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    cmdContinue->setDefault(true);
    connect(cmdContinue, &QPushButton::clicked, this, &frmSplash::MoveOn);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(imgSplash, 1);
    lay->addWidget(lblVersion);
    lay->addWidget(lblTitle);
    lay->addWidget(txtWhatsNew);
    lay->addWidget(cmdContinue, 0, Qt::AlignRight);

    // The package database's picture; without one the program's name stands in its place.
    QPixmap pic;
    if (Db::isOpen(QString::fromUtf8(PackageDb))) {
        try {
            QByteArray bytes = scalar(PackageDb, QStringLiteral("SELECT SplashPicture FROM Develop LIMIT 1")).toByteArray();
            if (!bytes.isEmpty())
                pic.loadFromData(bytes);
        } catch (const DbError&) {
        }
    }
    // A null picture covers every case without one: database closed, query failed, column empty or
    // bytes that are no image.
    if (!pic.isNull()) {
        imgSplash->setPixmap(pic);
    } else {
        QFont f = imgSplash->font();
        f.setPointSize(28);
        f.setBold(true);
        imgSplash->setFont(f);
        imgSplash->setText(QStringLiteral("Halvane"));
        imgSplash->setMinimumSize(420, 200);
    }

    // The 3.5 seconds count from construction, not from the moment the window is shown.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer1->start();
}

// The worker uses m_answer and m_cancel of this object, so it must have ended before they go.
// Setting m_cancel first keeps the wait short.
frmSplash::~frmSplash() {
    if (m_fetch) {
        m_cancel = true;  // the request ends within a second or so
        m_fetch->wait();
        delete m_fetch;
    }
}

// Does nothing without a web service base or when a fetch was already started, so a window fetches
// at most once. In those cases releaseDetailsDone is not sent by this call.
void frmSplash::GetReleaseDetails() {
    const QString base = webServiceBase();
    if (base.isEmpty() || m_fetch)
        return;
    // The base may be given with or without its final slash; the path is joined with exactly one.
    const QString root = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    const QString url = buildQueryUrl(root + QStringLiteral("test/json.php"),
                                      {{QStringLiteral("type"), QStringLiteral("releasedetails24")},
                                       {QStringLiteral("software"), QStringLiteral("vorla")}});
    // Runs on the worker thread and touches no widget. Exceptions have to be caught inside, as one
    // leaving the thread function would end the program.
    m_fetch = QThread::create([this, url] {
        try {
            m_answer = HttpGetText(url, kHttpTextLimit, &m_cancel);
        } catch (const std::exception&) {
            m_answer.clear();  // every failure ends the step silently
        }
    });
    // With this as the context the lambda runs in the window's own thread, where widgets may be
    // changed, and m_answer is read only after the worker has finished writing. An answer that
    // comes after MoveOn is not shown, but releaseDetailsDone is still sent.
    connect(m_fetch, &QThread::finished, this, [this] {
        if (!m_done)
            showReleaseDetails(m_answer);
        Q_EMIT releaseDetailsDone();
    });
    m_fetch->start();
}

bool frmSplash::releaseDetailsPending() const { return m_fetch && !m_fetch->isFinished(); }

// Leaves the window as it is when the answer is "null", is no object, or has neither title nor
// news; a version alone is not enough.
void frmSplash::showReleaseDetails(const QString& text) {
    QString answer = text;
    if (answer.trimmed() == QLatin1String("null"))
        return;
    // The object may come wrapped in an array: [{"title":"A"}] becomes {"title":"A"}, which passes
    // the object test below.
    answer.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    QJsonValue v = ParseJson(answer);
    if (!v.isObject())
        return;
    QJsonObject o = v.toObject();
    // Going through QVariant also accepts a number, so 24 becomes "24", where QJsonValue's own
    // toString would give an empty text. A missing key gives an empty text.
    const QString title = o.value(QStringLiteral("title")).toVariant().toString().trimmed();
    const QString whatsNew = o.value(QStringLiteral("whatsnew")).toVariant().toString().trimmed();
    const QString version = o.value(QStringLiteral("version")).toVariant().toString().trimmed();
    if (title.isEmpty() && whatsNew.isEmpty())
        return;
    // Title "News" with version "2.1" is shown as "News (2.1)".
    lblTitle->setText(version.isEmpty() ? title : title + QStringLiteral(" (") + version + QLatin1Char(')'));
    lblTitle->show();
    txtWhatsNew->setPlainText(whatsNew);
    txtWhatsNew->show();
}

// isHidden tells whether the box itself was hidden, so the answer is right even while the splash
// window is not on screen; isVisible would then be false.
bool frmSplash::releaseNotesShowing() const { return !txtWhatsNew->isHidden(); }

// The timer fires once. With notes showing it does nothing, and the window stays until Continue or
// Esc.
void frmSplash::Timer1_Timer() {
    if (!releaseNotesShowing())
        MoveOn();
}

void frmSplash::MoveOn() {
    if (m_done)
        return;
    // Set before the signal, so a handler that leads back here returns at once.
    m_done = true;
    Timer1->stop();
    Q_EMIT finished();
    close();
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        MoveOn();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace hv
