#include "shell/frmColorPicker.h"

frmColorPicker::frmColorPicker(QWidget* parent) : QWidget(parent) {}
