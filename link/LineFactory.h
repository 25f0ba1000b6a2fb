#pragma once

#include "link/AbstractSerialLine.h"

#include <memory>

// The line object a port text calls for: a device server's line for "rfc2217://HOST:PORT" and
// "tcp://HOST:PORT", a local serial port for anything else.
namespace LineFactory {

// Makes a device server's line; the module that carries such lines exports one.
using NetworkLineMaker = AbstractSerialLine *(*)();

// The device server's line comes from the module beside the programs (or in
// ../lib/ostrel-programmer), loaded on first use; where it cannot be loaded, the port does not
// open and the reason says why.
std::unique_ptr<AbstractSerialLine> create(const PortAddress &port);
// For programs that carry the device server's line themselves instead of loading the module.
void setNetworkLineMaker(NetworkLineMaker maker);

} // namespace LineFactory
