#pragma once

#include <QFunctionPointer>
#include <QString>

// A part of the programs built apart and loaded only when it is asked for (the device servers'
// line, the ledger on a server), so that the programs start without the libraries it needs.
namespace ProgramModule {

// Where such modules sit, from the program's folder: beside the programs in the build tree,
// lib/ostrel-programmer next to their bin folder when installed or unpacked.
const QString InstalledFolder = QStringLiteral("../lib/ostrel-programmer");

// The entry point of the module named name (its file name without prefix or suffix), the module
// loaded and kept for the program's life; nothing with why in problem when it cannot be had.
QFunctionPointer resolve(const QString &name, const char *entry, QString *problem);

} // namespace ProgramModule
