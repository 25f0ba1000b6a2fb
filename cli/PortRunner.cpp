#include "cli/PortRunner.h"

#include "cli/ExitStatus.h"
#include "cli/PortJob.h"
#include "cli/ProgressWriter.h"
#include "cli/ReportFormatter.h"
#include "cli/StopSignals.h"
#include "link/JobThreads.h"
#include "link/PortDiagnosis.h"

#include <QEventLoop>

#include <memory>
#include <vector>

PortRunner::PortRunner(const CliRequest &request, QObject *parent)
    : QObject(parent)
    , m_request(request)
{ }

int PortRunner::run()
{
    ProgressWriter progress(ProgressWriter::isWanted(m_request.quiet));
    const ReportFormatter formatter(m_request.json, m_request.band);
    StopSignals stopSignals;
    // The ports open together: one walk over the other programs' open files serves them all.
    const PortDiagnosis::SharedWalk sharedWalk;

    std::vector<std::unique_ptr<PortJob>> jobs;
    for (int i = 0; i < m_request.ports.size(); ++i)
        jobs.push_back(std::make_unique<PortJob>(m_request, i, progress));

    connect(&stopSignals, &StopSignals::received, this, [&] {
        for (const auto &job : jobs)
            job->requestStop();
    });

    QEventLoop loop;
    int code = ExitStatus::Success;
    std::size_t running = jobs.size();
    // Declared after what the work uses, so that it is joined before any of it goes.
    JobThreads threads;
    for (const auto &job : jobs) {
        PortJob *portJob = job.get();
        threads.start([&, portJob] {
            portJob->run();
            // Queued to this thread: the report is complete once the port's job has returned.
            QMetaObject::invokeMethod(
                this,
                [&, portJob] {
                    const PortReport &report = portJob->report();
                    // A script reading a pipe sees each port's line as soon as that port is done.
                    formatter.write(report);
                    code = ExitStatus::combined(code, report.error);
                    if (--running == 0)
                        loop.quit();
                },
                Qt::QueuedConnection);
        });
    }
    loop.exec();
    // A port stopped in its work reports Interrupted, whose code outweighs the others; a port
    // that was done before the signal keeps its outcome.
    return code;
}
