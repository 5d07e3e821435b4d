#include "platform/LogCopy.h"

#include "platform/Db.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QSqlDriver>
#include <sqlite3.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace hv::Db {

namespace {

// SQLite's own bound: the log is copied once it holds this many pages.
constexpr int kLogCopyPages = 1000;
// Commits over the bound in a row with no answer from the event loop before one copies by itself.
constexpr int kLogAsksInVain = 8;

void (*logCopyHook)() = nullptr;

const QEvent::Type kLogCopyAsk = QEvent::Type(QEvent::registerEventType());

class LogCopier;

// Takes the ask posted behind everything posted before it.
class LogCopyAnswer : public QObject {
public:
    explicit LogCopyAnswer(LogCopier* copier) : m_copier(copier) {}
    bool event(QEvent* e) override;

private:
    LogCopier* m_copier;
};

class LogCopier {
public:
    LogCopier(sqlite3* handle, QByteArray file) : m_handle(handle), m_file(std::move(file)), m_answer(this) {
        // Replaces SQLite's own copy in the commit.
        sqlite3_wal_hook(m_handle, &LogCopier::onCommit, this);
    }
    ~LogCopier() { stopThread(); }
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;

    // The thread ends and the connection's commits no longer ask; the connection is still open.
    void end() {
        stopThread();
        sqlite3_wal_hook(m_handle, nullptr, nullptr);
    }

    void makeWay() {
        const std::lock_guard lock(m_mutex);
        ++m_stops;
        if (m_copying && m_own)
            sqlite3_interrupt(m_own);
    }

    bool settled() {
        const std::lock_guard lock(m_mutex);
        return !m_posted && !m_wanted && !m_copying;
    }

    // The event loop has come to the ask: the copy runs now, on the thread.
    void answered() {
        m_asksInVain = 0;
        {
            const std::lock_guard lock(m_mutex);
            m_posted = false;
            m_wanted = true;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_cv.notify_all();
    }

private:
    static int onCommit(void* context, sqlite3* handle, const char* name, int pages) {
        auto* c = static_cast<LogCopier*>(context);
        if (pages < kLogCopyPages)
            return SQLITE_OK;
        if (std::strcmp(name, "main") != 0 || !QCoreApplication::instance() || ++c->m_asksInVain > kLogAsksInVain) {
            c->m_asksInVain = 0;
            sqlite3_wal_checkpoint(handle, name);
            return SQLITE_OK;
        }
        if (!c->m_posted) {
            {
                const std::lock_guard lock(c->m_mutex);
                c->m_posted = true;
            }
            QCoreApplication::postEvent(&c->m_answer, new QEvent(kLogCopyAsk), Qt::LowEventPriority);
        }
        return SQLITE_OK;
    }

    void stopThread() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            if (m_copying && m_own)
                sqlite3_interrupt(m_own);
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void run() {
        sqlite3* own = nullptr;
        if (sqlite3_open_v2(m_file.constData(), &own, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            // A read opens the file's log for this connection, as a copy needs it open.
            sqlite3_exec(own, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        std::unique_lock lock(m_mutex);
        m_own = own;
        for (;;) {
            m_cv.wait(lock, [this] { return m_wanted || m_stopping; });
            if (m_stopping)
                break;
            m_wanted = false;
            m_copying = true;
            const quint64 stops = m_stops;
            lock.unlock();
            if (logCopyHook)
                logCopyHook();
            const int rc = own ? sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr)
                               : SQLITE_CANTOPEN;
            lock.lock();
            m_copying = false;
            // A stop meant for the copy before, come as it ended, is no reason to leave this one.
            if (rc == SQLITE_INTERRUPT && stops == m_stops)
                m_wanted = true;
        }
        m_own = nullptr;
        lock.unlock();
        sqlite3_close(own);
    }

    sqlite3* const m_handle;
    const QByteArray m_file;
    LogCopyAnswer m_answer;
    // The connection's thread only.
    bool m_posted = false;
    int m_asksInVain = 0;
    // Shared with the copying thread, under m_mutex (m_posted is written under it too).
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_wanted = false, m_copying = false, m_stopping = false;
    quint64 m_stops = 0;
    sqlite3* m_own = nullptr;
    std::thread m_thread;
};

bool LogCopyAnswer::event(QEvent* e) {
    if (e->type() != kLogCopyAsk)
        return QObject::event(e);
    m_copier->answered();
    return true;
}

// A connection belongs to the thread that opened it, and so does its copier.
QHash<QString, std::shared_ptr<LogCopier>>& logCopiers() {
    thread_local QHash<QString, std::shared_ptr<LogCopier>> copiers;
    return copiers;
}

}  // namespace

void copyLogWhenIdle(const QString& connection) {
    logCopyEnd(connection);
    const QSqlDatabase db = get(connection);
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The database is not open."), connection);
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    const char* file = sqlite3_db_filename(handle, "main");
    if (!file || !*file)
        return;  // a database in memory has no log
    logCopiers().insert(connection, std::make_shared<LogCopier>(handle, QByteArray(file)));
}

bool logCopySettled(const QString& connection) {
    const auto it = logCopiers().constFind(connection);
    return it == logCopiers().constEnd() || (*it)->settled();
}

void logCopyMakeWay(const QString& connection) {
    const auto it = logCopiers().constFind(connection);
    if (it != logCopiers().constEnd())
        (*it)->makeWay();
}

void logCopyEnd(const QString& connection) {
    const std::shared_ptr<LogCopier> copier = logCopiers().take(connection);
    if (copier)
        copier->end();
}

void setLogCopyHook(void (*hook)()) { logCopyHook = hook; }

}  // namespace hv::Db
