// The provisioning window on a ledger that several stations share, on a real PostgreSQL server
// of the test program's own: the window and an ostrel-cli station work one plan together, the
// window shows every station working it and each unit as recorded whichever station did it,
// and the ledger is kept with the plan.
#include "app/provision/PlanTableModel.h"
#include "app/provision/ProvisionWindow.h"
#include "fleet/Report.h"
#include "tests/common/PostgresServerEnd.h"
#include "tests/common/qt_printers.h"
#include "tests/devsim/DevsimTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using DeviceModel::Format;

constexpr int RunPatienceMs = 120000;
const Devsim::DeviceSettings Fresh{{19200, Format::None8N1}, 0, 0};

std::unique_ptr<Devsim::DeviceSimulator> bench(int devices)
{
    auto device = std::make_unique<Devsim::DeviceSimulator>(Fresh);
    EXPECT_TRUE(DevsimTest::started(*device));
    DevsimTest::lineUp(*device, devices);
    return device;
}

} // namespace

TEST(LedgerWindow, TheWindowAndAnotherStationWorkOnePlanAndTheWindowShowsThemBoth)
{
    ASSERT_TRUE(DevsimTest::parityPreloadActive());
    PostgresServer *server = PostgresServer::shared();
    ASSERT_NE(server, nullptr) << qPrintable(PostgresServer::sharedProblem());
    const QString database = server->createDatabase();
    ASSERT_FALSE(database.isEmpty()) << qPrintable(server->problem());
    const QString ledger = server->adminConnection(database);
    QTemporaryDir dir;
    QByteArray plan = "unit,address,channel,line\r\n";
    for (int i = 1; i <= 6; ++i)
        plan += QStringLiteral("W-%1,%2,5,19200-8N1\r\n").arg(i).arg(5000 + i).toUtf8();
    const QString planPath = dir.filePath(QStringLiteral("shared.csv"));
    QFile file(planPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plan);
    file.close();
    const QString settingsFile = dir.filePath(QStringLiteral("ostrel-programmer.ini"));
    auto atWindow = bench(6);
    auto atTerminal = bench(6);

    {
        ProvisionWindow window(settingsFile);
        window.show();
        ASSERT_TRUE(window.openPlan(planPath));
        window.setLedger(ledger);
        window.setStationPorts({atWindow->portPath()});
        window.setReadAt(DeviceModel::LineSettings{19200, Format::None8N1});
        window.findChild<QCheckBox *>(QStringLiteral("chAutoNext"))->setChecked(true);
        QSignalSpy finished(&window, &ProvisionWindow::runFinished);
        window.startRun();
        ASSERT_TRUE(window.isRunning());
        QProcess station;
        station.start(QStringLiteral(OSTREL_CLI_PROGRAM),
                      {"provision", planPath, "--ledger", ledger, "--port", atTerminal->portPath(),
                       "--auto-next", "--line", "19200-8N1"});
        ASSERT_TRUE(station.waitForStarted());
        // Both stations are in the window's view of the ledger while they work.
        auto *stations = window.findChild<QTableWidget *>(QStringLiteral("tvLedgerStations"));
        ASSERT_NE(stations, nullptr);
        EXPECT_TRUE(DevsimTest::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return stations->isVisible() && stations->rowCount() == 2;
            },
            RunPatienceMs));
        EXPECT_TRUE(finished.count() > 0 || finished.wait(RunPatienceMs));
        ASSERT_TRUE(station.state() == QProcess::NotRunning
                    || station.waitForFinished(RunPatienceMs));
        EXPECT_EQ(station.exitCode(), 0) << station.readAll().toStdString();

        // Every unit once, whichever station did it, and the window shows each as done.
        EXPECT_EQ(DevsimTest::appliedWrites(*atWindow) + DevsimTest::appliedWrites(*atTerminal), 6);
        EXPECT_GT(DevsimTest::appliedWrites(*atWindow), 0);
        EXPECT_GT(DevsimTest::appliedWrites(*atTerminal), 0);
        QList<int> addresses;
        for (const auto *bench : {atWindow.get(), atTerminal.get()})
            for (const Devsim::DeviceSettings &device : bench->lineupDevices())
                if (device.address != Fresh.address)
                    addresses << device.address;
        std::sort(addresses.begin(), addresses.end());
        EXPECT_EQ(addresses, QList<int>({5001, 5002, 5003, 5004, 5005, 5006}));
        const Report report = Report::build(window.model().record(), &window.model().table());
        EXPECT_EQ(report.summary.verified, 6);
        // The board counts what both stations did.
        QStringList counts;
        for (const QLabel *label : window.findChild<QWidget *>(QStringLiteral("wdStationBoard"))
                                       ->findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral("units done")))
                counts << label->text();
        EXPECT_EQ(counts, QStringList{QStringLiteral("6 of 6 units done, 0 left.")});
        window.close();
    }

    // The plan opened again comes with its ledger.
    ProvisionWindow again(settingsFile);
    ASSERT_TRUE(again.openPlan(planPath));
    EXPECT_EQ(again.ledger(), ledger);
    EXPECT_EQ(again.findChild<QComboBox *>(QStringLiteral("cbRecord"))->currentIndex(), 1);
}
