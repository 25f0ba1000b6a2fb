#include "cli/PlanRecordOptions.h"

void PlanRecordOptions::addTo(CommandLine &commandLine) const
{
    commandLine.addOptions({m_record});
    commandLine.addOption(m_ledger, tr("a ledger's URL or connection text such as "
                                       "postgresql://ledger.example/fleet or service=fleet"));
    commandLine.addOptions({m_redo, m_planChangedOk, m_damageOk});
}

bool PlanRecordOptions::read(CommandLine &commandLine, ProvisionRequest *request) const
{
    const QCommandLineParser &parser = commandLine.parser();
    if (!commandLine.single(m_record, &request->recordPath))
        return false;
    if (parser.isSet(m_record) && request->recordPath.isEmpty())
        return commandLine.fail(tr("--record takes the name of the record file"));
    if (!commandLine.single(m_ledger, &request->ledger))
        return false;
    if (parser.isSet(m_ledger) && request->ledger.trimmed().isEmpty())
        return commandLine.fail(tr("--ledger takes the ledger's URL or connection text, such as "
                                   "postgresql://ledger.example/fleet or service=fleet"));
    if (parser.isSet(m_ledger) && parser.isSet(m_record))
        return commandLine.fail(tr("--record and --ledger both say where the plan's record is; "
                                   "give one of them"));
    request->redo = parser.values(m_redo);
    request->planChangedOk = parser.isSet(m_planChangedOk);
    request->damageOk = parser.isSet(m_damageOk);
    return true;
}

QStringList PlanRecordOptions::given(const CommandLine &commandLine) const
{
    return commandLine.given({&m_record, &m_ledger, &m_redo, &m_planChangedOk, &m_damageOk});
}
