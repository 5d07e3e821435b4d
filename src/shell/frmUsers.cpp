#include "shell/frmUsers.h"

frmUsers::frmUsers(QWidget* parent) : QWidget(parent) {}
