#pragma once
// Registration of the windows behind the main window's menu items, side-bar labels and hooks.
// See WireMenus() in MDIForm1.h; the registrations themselves are in MenuWiring.cpp.
#include "shell/MDIForm1.h"
