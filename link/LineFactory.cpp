#include "LineFactory.h"

#include "NetworkSerialLine.h"
#include "PortAddress.h"
#include "SerialLine.h"

namespace LineFactory {

std::unique_ptr<AbstractSerialLine> create(const QString &portText)
{
    if (PortAddress::parse(portText).isNetwork())
        return std::make_unique<NetworkSerialLine>();
    return std::make_unique<SerialLine>();
}

QString portPathFor(const QString &portText)
{
    const PortAddress address = PortAddress::parse(portText);
    return address.isNetwork() ? address.text : SerialLine::devicePathFor(portText);
}

} // namespace LineFactory
