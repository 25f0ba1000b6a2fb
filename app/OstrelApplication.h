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
    // In Chinese the window is drawn with the face this system has for the language, named
    // directly (its Latin letters too): a face found at once costs no search through the
    // system's fonts for the characters another face lacks. In any other language the design's
    // faces stay.
    static void useFontsFor(const QString &language);
    // The face to draw a face of the design with ("Arial Narrow", "微軟正黑體"): the language's
    // face in Chinese, else the design's face or the substitute this system has for it.
    static QString faceFor(const QString &designFamily);
    // The first of the faces that read the language's characters in its own shapes that is
    // among families (Microsoft JhengHei UI, Noto Sans CJK TC... for zh_TW; Microsoft YaHei UI,
    // Noto Sans CJK SC... for zh_CN); empty when none is, or for a language not Chinese.
    static QString chineseFace(const QString &language, const QStringList &families);

private:
    static QString s_languageFace;
};

// Maps the form fonts to faces that exist on this system with the same metrics.
void installFontSubstitutes();
// The design's face when this system has it, else its first substitute that it has: asking for
// a face that is missing costs a search through the system's fonts at every start.
QString installedFamily(const QString &designFamily);
