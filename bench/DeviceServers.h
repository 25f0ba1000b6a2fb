#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Device servers of ostrel-devsim for the benchmarks, each a process of its own on a free
// loopback port, one device at 19200 8N1 (more arguments, such as devices swapped in turn, go
// after); their ports as rfc2217://HOST:PORT once every one is listening.
class DeviceServers
{
public:
    DeviceServers(const QString &devsim, int count, const QStringList &more = {})
    {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setStandardErrorFile(QProcess::nullDevice());
            process->start(devsim,
                           QStringList{"--rfc2217", "127.0.0.1:0", "--baud", "19200", "--format",
                                       "8N1", "--log", "/dev/null"}
                               + more);
            m_processes.push_back(std::move(process));
        }
        for (const auto &process : m_processes) {
            process->waitForReadyRead(10000);
            const QString line = QString::fromLocal8Bit(process->readLine()).trimmed();
            m_ports << QStringLiteral("rfc2217://") + line.section(u' ', -1);
        }
    }
    ~DeviceServers()
    {
        for (const auto &process : m_processes)
            process->terminate();
        for (const auto &process : m_processes)
            process->waitForFinished(5000);
    }
    DeviceServers(const DeviceServers &) = delete;
    DeviceServers &operator=(const DeviceServers &) = delete;

    const QStringList &ports() const { return m_ports; }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QStringList m_ports;
};
