#pragma once
// The copy of a company file's write-ahead log into the file (SQLite's checkpoint), kept out of the
// saves the user waits for.
//
// SQLite copies the log into the file inside the commit that leaves the log over 1000 pages, and
// syncs the file: an account's rename, which writes a hundred thousand pages, waited seconds for
// that copy, where a save is on the disk once the log is synced (synchronous = FULL, at every
// commit). On a connection given to copyLogWhenIdle such a commit asks for the copy instead. It runs
// on a thread of its own, through a connection of that thread, once the event loop of the
// connection's thread has handled what was posted before the ask (the save's notices and the open
// windows reading again): the program is idle. A write transaction begun on the connection stops a
// copy under way, so that a save right after does not share the disk with it (what it copied
// stays as good as the log; readers take those pages from the log until a copy is whole); the
// commit that ends it asks again, and the next copy takes each page once, however many saves wrote
// it. A write transaction begun while a log of a big save's pages (over about 40 MB) is still to
// copy waits instead for that copy, so that the log starts over and holds at most about one big
// save's pages over a series of them, and reads stay as fast as before the series; the file's
// connection then cuts the log's file back at its next commit (Db::open's size limit). Where no event loop answers (a tool writing at a stretch, no event loop turning), a commit
// copies as SQLite would once a few commits in a row have asked in vain, so that the log does not
// grow without end. Db::close and Db::open of the connection stop the thread and wait for it
// before the connection closes; the close of the file's last connection then copies what is left,
// as it always does.
#include <QString>

namespace hv::Db {

// Asks for the copy as above on the open connection (of the thread calling). Throws DbError when
// the connection is not an open SQLite one.
void copyLogWhenIdle(const QString& connection);

// True when no copy is asked for or under way on the connection.
bool logCopySettled(const QString& connection);

// Called by Db: a write transaction begins on the connection (a copy under way stops), and the
// connection is about to close (the copying thread ends first). Nothing when it copies as SQLite does.
void logCopyMakeWay(const QString& connection);
void logCopyEnd(const QString& connection);

// Runs on the copying thread just before each copy starts (tests: a transaction begun right then).
void setLogCopyHook(void (*hook)());

// The pages still to copy over which a write transaction begun waits for the copy (tests: a
// smaller bound, for saves of a few MB); 0 puts the program's own bound back.
void setLogCopyWaitPages(int pages);

}  // namespace hv::Db
