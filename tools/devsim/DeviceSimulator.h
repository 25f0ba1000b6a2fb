#pragma once

#include "tools/devsim/DeviceCore.h"

#include <QString>

#include <mutex>
#include <thread>

// A configuration device on the slave side of a pseudo-terminal. It judges every frame by the
// line settings the program really put on the line, as a device on a wire would.
namespace Devsim {

class DeviceSimulator : public DeviceCore
{
public:
    explicit DeviceSimulator(const DeviceSettings &settings = defaultSettings(),
                             const Mode &mode = {});
    ~DeviceSimulator() override;

    // Opens the pseudo-terminal and starts answering; on failure errorText says why.
    bool start(QString *errorText = nullptr);
    void stop();

    // The slave side, the path the program opens.
    QString portPath() const { return m_portPath; }

    // Bytes that reached the port but are still waiting for the program to read them. Opens the
    // terminal side for a moment to ask, so it is for tests, not for the device's own work.
    int queuedTowardProgram() const;

private:
    void run();
    void hangUp();
    void wake();
    void readFromProgram(char *buffer, size_t size);
    void noticeOpenings();
    ObservedLine currentLine() const;

    QString m_portPath;
    // The device's side of the line. The terminal side is never held open here: a program that
    // finds the port open elsewhere refuses it. The line's settings are read through this side.
    int m_masterFd = -1;
    // Tells when the program opens or closes the terminal side; while no program has it open,
    // this side reports a hang-up at once, so it is not waited on then.
    int m_openingsFd = -1;
    bool m_programAway = false;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_thread;
    bool m_stopping = false;

    // Guards the descriptors against a test asking from its own thread.
    mutable std::mutex m_mutex;
};

} // namespace Devsim
