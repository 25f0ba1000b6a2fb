#pragma once

#include <QString>

// Where the window keeps its settings file: beside the program, named after it, whenever that
// folder can be written (a portable folder); otherwise, as for a program installed under
// /usr/bin, ostrel-programmer.ini in the user's configuration folder.
QString settingsFilePath(const QString &programPath);
