#pragma once
#include <QWidget>

class frmCalculator : public QWidget {
    Q_OBJECT
public:
    explicit frmCalculator(QWidget* parent = nullptr);
};
