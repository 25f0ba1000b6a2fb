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

// "19200 8N1, address 258, 415 MHz"; a channel outside the band is named as a channel.
QString describe(const DeviceModel::DeviceSettings &device, const DeviceModel::Band &band);

// Empty for a read that was stopped: it ends without a message.
QString forRead(const ReadResult &result);
QString forWrite(const WriteResult &result, const DeviceModel::Band &band);
// A write refused before the port was touched; each problem is one line.
QString forRefusedWrite(const QStringList &problems);

} // namespace ResultMessages
