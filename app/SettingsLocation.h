#pragma once

#include <QString>

// Where the window keeps its settings file: beside the program, named after it, whenever that
// folder can be written (a portable folder) or already holds that file; otherwise, and always
// for a program installed in the system's folders (/usr/bin), ostrel-programmer.ini in the
// user's configuration folder.
QString settingsFilePath(const QString &programPath);
