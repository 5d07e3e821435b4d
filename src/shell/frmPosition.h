#pragma once
#include <QWidget>

class frmPosition : public QWidget {
    Q_OBJECT
public:
    explicit frmPosition(QWidget* parent = nullptr);
};
