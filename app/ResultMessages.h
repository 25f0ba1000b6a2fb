#pragma once

#include "DeviceModel.h"
#include "OperationResults.h"

#include <QString>
#include <QStringList>

// The window's messages: a fixed first line the operator knows, and where it helps a second
// line saying what happened, in the window's terms.
namespace ResultMessages {

inline const QString ReadOk = QStringLiteral("Read Parameter OK !");
inline const QString ReadError = QStringLiteral("Read Parameter Error !");
inline const QString WriteCompleted = QStringLiteral("Write Parameter Completed !");
inline const QString WriteError = QStringLiteral("Write Parameter Error !");

// Empty for a read that was stopped: it ends without a message. The frequency read is one of
// band.
QString forRead(const ReadResult &result, const DeviceModel::Band &band);
// Empty for a write stopped by the operator, before sending or during the check.
QString forWrite(const WriteResult &result, const DeviceModel::Band &band);
// A write refused before the port was touched; each problem is one line.
QString forRefusedWrite(const QStringList &problems);

} // namespace ResultMessages
