// The device servers' line as a module of its own: the programs load it, and Qt Network with it,
// only when a device server's port is first used.
#include "link/NetworkSerialLine.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT AbstractSerialLine *ostrelNetworkLine()
{
    return new NetworkSerialLine();
}
