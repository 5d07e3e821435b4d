#include "app/WaitWindow.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace hv {

namespace {

class WaitDialog : public QDialog {
public:
    WaitDialog(QWidget* parent, const QString& text, std::atomic<bool>& cancel) : QDialog(parent), m_cancel(cancel) {
        setObjectName(QStringLiteral("frmWait"));
        setWindowTitle(QStringLiteral("Please wait"));
        setModal(true);
        m_label = new QLabel(text, this);
        m_label->setObjectName(QStringLiteral("lblWait"));
        m_label->setWordWrap(true);
        m_button = new QPushButton(QStringLiteral("Cancel"), this);
        m_button->setObjectName(QStringLiteral("cmdCancel"));
        m_button->setToolTip(QStringLiteral("Cancel (Esc)"));
        connect(m_button, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_button);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_label);
        layout->addLayout(buttons);
        setMinimumWidth(360);
    }

    // Esc, the Cancel button and closing the window ask the work to stop; the window closes
    // when the work has ended.
    void reject() override {
        if (m_done) {
            QDialog::reject();
            return;
        }
        m_cancel = true;
        m_label->setText(QStringLiteral("Cancelling…"));
        m_button->setEnabled(false);
    }

    void finish() {
        m_done = true;
        accept();
    }

private:
    std::atomic<bool>& m_cancel;
    QLabel* m_label = nullptr;
    QPushButton* m_button = nullptr;
    bool m_done = false;
};

}  // namespace

void RunWhileWaiting(QWidget* owner, const QString& text,
                     const std::function<void(const std::atomic<bool>& cancel)>& work) {
    std::atomic<bool> cancel{false};
    std::exception_ptr failure;
    QWidget* over = owner ? owner->window() : QApplication::activeWindow();
    WaitDialog dialog(over, text, cancel);
    std::thread worker([&] {
        try {
            work(cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&dialog, [&dialog] { dialog.finish(); }, Qt::QueuedConnection);
    });
    dialog.exec();
    // the window may also close without the work having ended (the program quitting): the work
    // is asked to stop and waited for, so that nothing it uses goes away under it
    cancel = true;
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

WaitProgress::WaitProgress(const QString& text, int steps) {
    m_dialog = new QDialog(QApplication::activeWindow());
    m_dialog->setObjectName(QStringLiteral("frmWait"));
    m_dialog->setWindowTitle(QStringLiteral("Please wait"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // Nothing to cancel: the window has no close button and Esc does nothing.
    m_dialog->setWindowFlags(m_dialog->windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* label = new QLabel(text, m_dialog);
    label->setObjectName(QStringLiteral("lblWait"));
    label->setWordWrap(true);
    m_bar = new QProgressBar(m_dialog);
    m_bar->setObjectName(QStringLiteral("pbWait"));
    m_bar->setRange(0, steps);
    m_bar->setValue(0);
    auto* layout = new QVBoxLayout(m_dialog);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    m_dialog->setMinimumWidth(400);
    m_dialog->show();
    m_dialog->raise();
    keepPainting();
}

WaitProgress::~WaitProgress() { delete m_dialog; }

void WaitProgress::setDone(int done) {
    m_bar->setValue(done);
    m_sincePaint.invalidate();
    keepPainting();
}

void WaitProgress::keepPainting() {
    // At most twenty times a second: each pass over the events costs the work its time.
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < 50)
        return;
    m_sincePaint.start();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace hv
