#include "cli/PlanRecordOptions.h"

void PlanRecordOptions::addTo(CommandLine &commandLine) const
{
    commandLine.addOptions({m_record, m_redo, m_planChangedOk, m_damageOk});
}

bool PlanRecordOptions::read(CommandLine &commandLine, ProvisionRequest *request) const
{
    const QCommandLineParser &parser = commandLine.parser();
    if (!commandLine.single(m_record, &request->recordPath))
        return false;
    if (parser.isSet(m_record) && request->recordPath.isEmpty())
        return commandLine.fail(tr("--record takes the name of the record file"));
    request->redo = parser.values(m_redo);
    request->planChangedOk = parser.isSet(m_planChangedOk);
    request->damageOk = parser.isSet(m_damageOk);
    return true;
}

QStringList PlanRecordOptions::given(const CommandLine &commandLine) const
{
    return commandLine.given({&m_record, &m_redo, &m_planChangedOk, &m_damageOk});
}
