#include "shell/frmPosition.h"

frmPosition::frmPosition(QWidget* parent) : QWidget(parent) {}
