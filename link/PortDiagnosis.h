#pragma once

#include <QString>
#include <QStringList>

// What the system lets us see of why a port will not open: who holds it, who may open it.
namespace PortDiagnosis {

// A program's full name (not the kernel's 15-character short name) and number, as
// "ModemManager (process 812)"; "process 812" where the system does not show its name.
QString processText(qint64 pid);

// The other processes with the device open, under any name, as processText() gives them;
// error is set to the system's error when the list of processes could not be read (EMFILE...).
QStringList programsOpening(const QString &devicePath, int *error = nullptr);

// The programs that hold the device open or locked, as "ModemManager (process 812)"; only the
// processes the system shows this user are found.
QStringList programsHolding(const QString &devicePath);

// The sentence that follows "You are not allowed to use the serial port X.": the group to join
// when the device's group may open it, otherwise who may and what to do.
QString permissionAdvice(const QString &devicePath);

} // namespace PortDiagnosis
