// The window's Read through a device server (rfc2217://), the simulated device serving itself
// on loopback, where the line settings travel with every attempt, parity included.

#include "tests/common/WindowHarness.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DevsimTestSupport.h"
#include "tools/devsim/Rfc2217DeviceServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DevsimTest;
using DeviceModel::Format;

namespace {

TEST(WindowThroughDeviceServer, ReadFindsTheDeviceAtItsOwnParity)
{
    const struct
    {
        const char *mode;
        QString message;
        QStringList lines; // the line of each frame that reached the device
        QString baud, data, address;
    } rows[] = {
        {"ok", "Read Parameter OK !", {"9600 8E1", "9600 8N1", "19200 8E1"}, "19200", "8E1", "258"},
        // Nothing goes out at settings the server did not take.
        {"server-keeps-line", "Read Parameter Error !\n", {}, "", "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.mode);
        QTemporaryDir dir;
        Devsim::Rfc2217DeviceServer server(deviceAt(19200, Format::Even8E1, 258, 5),
                                           *Devsim::Mode::parse(QString::fromLatin1(row.mode)));
        QString error;
        ASSERT_TRUE(server.start({QStringLiteral("127.0.0.1"), 0}, &error)) << error.toStdString();
        const QString url = QStringLiteral("rfc2217://%1").arg(server.boundAddress().text());

        WindowHarness window(std::make_unique<MainWindow>(dir.filePath("session.ini")));
        window.setText("cbPort", url);
        const QString message = window.press("btRead");
        EXPECT_TRUE(message.startsWith(row.message)) << message.toStdString();
        if (row.mode != QLatin1String("ok")) {
            EXPECT_TRUE(message.contains(url)) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String("9600 8N1"))) << message.toStdString();
        } else {
            EXPECT_EQ(window.text("cbBaud"), row.baud);
            EXPECT_EQ(window.text("cbData"), row.data);
            EXPECT_EQ(window.text("edAddr"), row.address);
            EXPECT_EQ(window.text("cbFreq"), "415");
        }
        QStringList lines;
        for (const Devsim::FrameRecord &frame : server.frames())
            lines << frame.line.text();
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(window.text("cbPort"), url);
    }
}

} // namespace
