#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Saves and restores named properties of a form and its components in one section of an
// INI file.
class TIniPropStorage : public QObject
{
    Q_OBJECT

public:
    explicit TIniPropStorage(QWidget *form);

    QString IniFileName;
    QString IniSection;
    // "Left;Top;cbPort.Text;...": an entry without a component part belongs to the form.
    QString SessionProperties;

    void Restore();
    // Writes the entries; returns false (after telling the user) when the file could not be written.
    bool Save();

private:
    QWidget *m_form;
};
