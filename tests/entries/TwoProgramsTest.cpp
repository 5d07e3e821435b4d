// Two programs on one company file: while the other holds its write, a save waits, then fails
// with the database's message and keeps everything typed; once the other is done the same
// entry saves as it stands.
#include "QuickWindowTestUtil.h"

#include "app/LoginState.h"
#include "platform/Db.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The other program: its own connection to the file, holding the write lock while it lives.
class tpOtherWriter {
public:
    explicit tpOtherWriter(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE; UPDATE Options SET OT15 = OT15", nullptr, nullptr, nullptr);
    }
    ~tpOtherWriter() { done(); }
    bool holds() const { return m_rc == SQLITE_OK; }
    void done() {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

class TwoProgramsTest : public QuickWindowTest {};

TEST_F(TwoProgramsTest, ASaveWhileAnotherProgramWritesFailsAndKeepsTheEntry) {
    open("Quick Receipt");
    win->txtVchNo->setText("1");
    win->txtAccountName->setText("Sita Devi");
    win->txtAmount->setText("1,250.50");
    {
        tpOtherWriter other(Db::fileOf(CompanyDb));
        ASSERT_TRUE(other.holds());
        win->cmdSave->click();
        QApplication::processEvents();
        ASSERT_FALSE(msg->texts().isEmpty());
        EXPECT_TRUE(msg->lastText().contains("locked")) << msg->lastText().toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
        EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
        EXPECT_EQ(win->txtAmount->text(), "1,250.50");
        EXPECT_EQ(win->cmdSave->text(), "&Save");
    }
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_DOUBLE_EQ(value("SELECT TotalAmount FROM Voucher").toDouble(), 1250.50);
}

}  // namespace
