#pragma once

#include <QApplication>

// The application object: carries the title and the fonts of the user's language.
class OstrelApplication : public QApplication
{
    Q_OBJECT

public:
    OstrelApplication(int &argc, char **argv);

    static QString title();

    // Shows an error in a critical message box captioned with the title; the program goes on.
    static void showError(const QString &what);
    // Chinese text is drawn with a face that has its characters, in the script the language
    // reads (Traditional or Simplified); the Latin text keeps the design's faces.
    static void useFontsFor(const QString &language);
};

// Maps the form fonts to faces that exist on this system with the same metrics.
void installFontSubstitutes();
// The design's face when this system has it, else its first substitute that it has: asking for
// a face that is missing costs a search through the system's fonts at every start.
QString installedFamily(const QString &designFamily);
