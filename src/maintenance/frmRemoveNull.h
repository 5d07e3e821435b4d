/*
 * Declares a window whose constructor builds and places the buttons. Its click handlers take no
 * arguments and return nothing: they report their outcome in message boxes.
 */
#pragma once
// "Remove Null": one-shot repair tools for the open company database, one button each.
#include <QWidget>

class QPushButton;

namespace hv {

class frmRemoveNull : public QWidget {
    Q_OBJECT
public:
    explicit frmRemoveNull(QWidget* parent = nullptr);

    void cmdEntryUpdate_Click();
    void cmdRef_Click();
    void Command1_Click();
    void Command2_Click();
    void Command23_Click();
    void Command25_Click();
    void Command27_Click();

    // Set by the constructor and owned by the window through Qt parenting, so they must not be
    // deleted separately.
    QPushButton* cmdRemoveNull = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command23 = nullptr;
    QPushButton* Command24 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command27 = nullptr;
    QPushButton* Command29 = nullptr;
    QPushButton* cmdEntryUpdate = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdRef = nullptr;
};

}  // namespace hv
