#include "shell/frmCalculator.h"

frmCalculator::frmCalculator(QWidget* parent) : QWidget(parent) {}
