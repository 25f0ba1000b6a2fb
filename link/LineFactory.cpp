#include "link/LineFactory.h"

#include "link/PortAddress.h"
#include "link/SerialLine.h"
#include "utils/ProgramModule.h"

#include <atomic>

namespace LineFactory {

namespace {

const QString ModuleName = QStringLiteral("ostrel-network-line");

std::atomic<NetworkLineMaker> g_maker{nullptr};

struct LoadedModule
{
    NetworkLineMaker maker = nullptr;
    QString problem;
};

// Loaded once, on the first device server's port, and kept for the program's life: the lines
// it makes run its code until their end.
const LoadedModule &loadedModule()
{
    static const LoadedModule module = [] {
        LoadedModule loaded;
        loaded.maker = reinterpret_cast<NetworkLineMaker>(
            ProgramModule::resolve(ModuleName, "ostrelNetworkLine", &loaded.problem));
        return loaded;
    }();
    return module;
}

// Stands for a device server's line when its module cannot be loaded: the port does not open,
// and the reason says what is missing.
class UnavailableLine : public AbstractSerialLine
{
public:
    explicit UnavailableLine(QString problem)
        : m_problem(std::move(problem))
    { }

    bool open(const PortAddress &) override { return false; }
    bool isOpen() const override { return false; }
    OpenFailure openFailure() const override
    {
        OpenFailure failure;
        failure.kind = OpenFailure::Kind::NetworkPartMissing;
        failure.systemText = m_problem;
        return failure;
    }
    void configure(const DeviceModel::LineSettings &) override { }
    void setStopLatch(const StopLatch *) override { }
    qint64 send(const QByteArray &) override { return 0; }
    bool waitForInput(int) override { return false; }
    QByteArray receive(int, int) override { return {}; }
    bool isLost() const override { return false; }

private:
    QString m_problem;
};

} // namespace

void setNetworkLineMaker(NetworkLineMaker maker)
{
    g_maker = maker;
}

std::unique_ptr<AbstractSerialLine> create(const PortAddress &port)
{
    if (!port.isNetwork())
        return std::make_unique<SerialLine>();
    if (const NetworkLineMaker maker = g_maker.load())
        return std::unique_ptr<AbstractSerialLine>(maker());
    const LoadedModule &module = loadedModule();
    if (module.maker)
        return std::unique_ptr<AbstractSerialLine>(module.maker());
    return std::make_unique<UnavailableLine>(module.problem);
}

} // namespace LineFactory
