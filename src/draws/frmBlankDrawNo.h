#pragma once
// The blank draw numbers window "BLANK DRAW No.'s": the draw numbers of a range that no draw
// membership holds, whatever its status, listed and counted. It only reads.
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace hv {

class frmBlankDrawNo : public QWidget {
    Q_OBJECT
public:
    explicit frmBlankDrawNo(QWidget* parent = nullptr);

    void cmdOK_Click();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromBill = nullptr;
    QLineEdit* txtToBill = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdprint = nullptr;
    QListWidget* Lv1 = nullptr;
    QLineEdit* t1 = nullptr;
    QFrame* frmpb = nullptr;
    QProgressBar* progress = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
