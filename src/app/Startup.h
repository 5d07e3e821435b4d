#pragma once
// Start-up: the shared databases once, the splash, then company selection.
namespace hv {

// Opens the shared databases (unless they are open already) and shows the splash; when the splash moves on,
// AppEvents::showCompanySelection is emitted. False when the shared databases cannot be opened
// (the error has been shown; the program should end).
bool RunStartUp();

// Shows company selection (one instance; in the main window when it exists).
void ShowCompanySelection();

}  // namespace hv
