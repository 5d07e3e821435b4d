#pragma once
// The calculator: an expression typed into txttype is evaluated on Enter and its value shown in
// txtresult. Esc closes the window.
#include <QWidget>

class QLabel;
class QLineEdit;

class frmCalculator : public QWidget {
    Q_OBJECT
public:
    explicit frmCalculator(QWidget* parent = nullptr);

    // Evaluates the text of txttype into txtresult (Enter in txttype).
    void Evaluate();

    // ---- controls ----
    QLineEdit* txtresult = nullptr;
    QLineEdit* txttype = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
