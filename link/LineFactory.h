#pragma once

#include "AbstractSerialLine.h"

#include <memory>

// The line object a port text calls for: a device server's line for "rfc2217://HOST:PORT" and
// "tcp://HOST:PORT", a local serial port for anything else.
namespace LineFactory {

std::unique_ptr<AbstractSerialLine> create(const QString &portText);
// What the line for portText will name itself: the device path of a local port, the text as
// typed of a device server's port.
QString portPathFor(const QString &portText);

} // namespace LineFactory
