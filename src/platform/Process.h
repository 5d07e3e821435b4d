#pragma once
// Outside programs (SMS and WhatsApp senders, synchronisation and support tools): started
// detached and never waited for. The program remembers the processes it started itself, and
// only those can be ended by name.
#include <QString>
#include <QStringList>

namespace hv {

// The folder outside programs are looked up in (settings key "Paths/OutsidePrograms"); the
// program's home when not set.
QString outsideProgramsDir();
void setOutsideProgramsDir(const QString& dir);
// A program name relative to that folder ("wa/wa.exe"), or an absolute path as it is.
QString outsideProgramPath(const QString& program);

// Starts the program detached. When the file is missing or cannot be started, a message names it
// and false is returned; nothing else happens.
bool StartOutsideProgram(const QString& program, const QStringList& arguments = {},
                         const QString& workingDir = QString());

// Ends the still-running processes that this program started whose executable file name equals
// imageName (compared without regard to letter case). Processes started by anyone else are never
// touched. Returns how many were ended.
int KillProcessByName(const QString& imageName);

// How many started processes of that name are still running (0 for a name never started).
int runningStartedProcesses(const QString& imageName);

}  // namespace hv
