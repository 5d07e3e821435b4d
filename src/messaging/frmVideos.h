#pragma once
// "   See Whats New Updates": the release notes of the program's versions, kept from the last
// download and shown by period.
#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace hv {

class DateBox;

class frmVideos : public QWidget {
    Q_OBJECT
public:
    explicit frmVideos(QWidget* parent = nullptr);

    void B2bload();
    void cmdRefresh_Click();

    QComboBox* cboDays = nullptr;
    DateBox* dtpDate = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QTableWidget* Grid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};

}  // namespace hv
