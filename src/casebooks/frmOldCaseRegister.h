#pragma once
// The old case book "OLD CASE BOOK": the old cases of a period, narrowed by two search pairs,
// with their totals, print and export; New opens a blank old case and a double-click or Enter on
// a case reopens it in the old case window.
#include "casebooks/CaseBookWindow.h"
#include "casebooks/OldCaseBook.h"

class QPlainTextEdit;
class QTableWidget;
class QTimer;

namespace hv {

class frmOldCaseRegister : public CaseBookWindow {
    Q_OBJECT
public:
    explicit frmOldCaseRegister(QWidget* parent = nullptr);

    // The three totals of the listed cases.
    void TotAmt() override;
    // Both pickers take the latest date of any voucher (today when there is none); the typed
    // boxes show the pickers' dates.
    void maxdaterecord() override;

    QPushButton* cmdSMS = nullptr;

    // ---- totals bar Frame3 ----
    QLineEdit* txtV8 = nullptr;   // "No. of Cases"
    QLineEdit* txtV9 = nullptr;   // "Finance Amt"
    QLineEdit* txtV10 = nullptr;  // "Interest Amt"

    // ---- SMS frame fraSMS (it only opens and closes) ----
    QFrame* fraSMS = nullptr;
    QLabel* lblSmsTitle = nullptr;
    QLabel* lblClose = nullptr;
    QTableWidget* GridSMS = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblSMS = nullptr;
    QLabel* lblDefine = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    std::function<void()> pagesAsked() override;
    void openBlankCase() override;
    void reopenCase(const QString& key) override;
    int keyColumn() const override;
    const char* writePrinting() override;
    QString exportTitle() const override;
    QString listedKind() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildSmsFrame();
    // The listed cases read so far, in list order (the print reads them all); owned by the list.
    QueryRowSource<OldCaseBookRow>* m_pages = nullptr;
};

// Opens the old case book (creating it when needed), as the menu does.
frmOldCaseRegister* ShowOldCaseRegister();

}  // namespace hv
