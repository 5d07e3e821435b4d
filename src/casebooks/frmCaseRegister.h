#pragma once
// The new case book "NEW CASE BOOK": the loan cases of a period, narrowed by two search pairs and
// a finance-amount range, with their totals, print and export; New opens a blank case and a
// double-click or Enter on a case reopens it in the case window.
#include "casebooks/CaseBookWindow.h"

namespace hv {

class frmCaseRegister : public CaseBookWindow {
    Q_OBJECT
public:
    explicit frmCaseRegister(QWidget* parent = nullptr);

    // The four totals of the listed cases.
    void TotAmt() override;
    // Both pickers take today's date; the typed boxes show the pickers' dates.
    void maxdaterecord() override;

    // ---- totals bar Frame3 ----
    QLineEdit* txtV7 = nullptr;   // "No. of Cases"
    QLineEdit* txtV8 = nullptr;   // "Finance Amt"
    QLineEdit* txtV9 = nullptr;   // "Interest Amt"
    QLineEdit* txtV10 = nullptr;  // "Fin + Int. Amt"

    // ---- search frame fraSearch: the amount range ----
    QLabel* Label5 = nullptr;
    QLineEdit* txtSearch3 = nullptr;

protected:
    std::function<void()> pagesAsked() override;
    void openBlankCase() override;
    void reopenCase(const QString& key) override;
    int keyColumn() const override;
    const char* writePrinting() override;
    QString exportTitle() const override;
    QString listedKind() const override;

private:
    void buildUi();
    // The listed cases read so far, in list order (the print reads them all); owned by the list.
    QueryRowSource<CaseBookRow>* m_pages = nullptr;
};

// Opens the case book (creating it when needed), as the menu and the side bar do.
frmCaseRegister* ShowCaseRegister();

}  // namespace hv
