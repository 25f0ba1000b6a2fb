/*
 * Gives the storage object the form as its parent, so the form deletes it.
 */
#include "TIniPropStorage.h"

#include <QWidget>

TIniPropStorage::TIniPropStorage(QWidget *form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("IniPropStorage1"));
}

void TIniPropStorage::Restore() {}

bool TIniPropStorage::Save()
{
    return true;
}
