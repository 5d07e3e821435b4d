#pragma once
#include <QWidget>

class frmColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit frmColorPicker(QWidget* parent = nullptr);
};
