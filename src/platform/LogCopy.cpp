#include "platform/LogCopy.h"

#include "platform/Db.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QSqlDriver>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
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
// A log holding more pages than this still to copy (about 40 MB, a big save's) is copied whole
// before the next save begins, so that the log starts over: stopped by each next save, the copy of
// a series of big saves would never finish and the log would grow by every save of the series,
// and every read with it.
constexpr int kLogWaitPages = 10000;
std::atomic<int> logWaitPages{kLogWaitPages};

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
        std::unique_lock lock(m_mutex);
        if ((m_posted || m_wanted || m_copying) && m_uncopied > logWaitPages && !m_stopping) {
            // The save waits for the copy of the big save before it (only of those pages: the log
            // never holds more), which runs now if the event loop has not come to it yet.
            m_wanted = m_wanted || !m_copying;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            m_cv.notify_all();
            m_cv.wait(lock, [this] { return (!m_wanted && !m_copying) || m_stopping; });
            return;
        }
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
        if (std::strcmp(name, "main") == 0) {
            const std::lock_guard lock(c->m_mutex);
            ++c->m_commits;
            c->m_uncopied = pages;
        }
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
        if (sqlite3_open_v2(m_file.constData(), &own, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // The copy syncs the file as the program's own connection syncs its saves: pages the
            // user was told are saved are never only in the file's cache once the log starts over.
            sqlite3_exec(own, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
            // A read opens the file's log for this connection, as a copy needs it open.
            sqlite3_exec(own, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        }
        std::unique_lock lock(m_mutex);
        m_own = own;
        for (;;) {
            m_cv.wait(lock, [this] { return m_wanted || m_stopping; });
            if (m_stopping)
                break;
            m_wanted = false;
            m_copying = true;
            const quint64 stops = m_stops, commits = m_commits;
            lock.unlock();
            if (logCopyHook)
                logCopyHook();
            int logPages = 0, copiedPages = 0;
            const int rc = own ? sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages)
                               : SQLITE_CANTOPEN;
            lock.lock();
            m_copying = false;
            // A stop meant for the copy before, come as it ended, is no reason to leave this one.
            if (rc == SQLITE_INTERRUPT && stops == m_stops)
                m_wanted = true;
            if (rc == SQLITE_OK && commits == m_commits)
                m_uncopied = std::max(0, logPages - copiedPages);
            m_cv.notify_all();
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
    // The pages of the log not known to be copied, as the last commit or whole copy left them.
    int m_uncopied = 0;
    quint64 m_commits = 0;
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

void setLogCopyWaitPages(int pages) { logWaitPages = pages > 0 ? pages : kLogWaitPages; }

}  // namespace hv::Db
