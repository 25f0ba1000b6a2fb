/*
 * Turns the options about a plan's record and its port bindings into fields of a ProvisionRequest.
 * read() stops at the first option it cannot take and leaves the reason with the command line, so
 * the request is complete only when it returns true. It checks form alone; whether a bound unit is
 * in the plan comes back later as a BindingProblem, which problem() puts into words.
 */
#include "cli/PlanRecordOptions.h"

void PlanRecordOptions::addTo(CommandLine &commandLine) const
{
    commandLine.addOptions({m_record});
    commandLine.addOption(m_ledger, tr("a ledger's URL or connection text such as "
                                       "postgresql://ledger.example/fleet or service=fleet"));
    commandLine.addOptions({m_redo, m_bind, m_planChangedOk, m_damageOk});
}

bool PlanRecordOptions::read(CommandLine &commandLine, ProvisionRequest *request) const
{
    const QCommandLineParser &parser = commandLine.parser();
    if (!commandLine.single(m_record, &request->recordPath))
        return false;
    // An empty path is refused only when the option was given. Without the option the path stays
    // empty and the default record applies.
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
    for (const QString &text : parser.values(m_bind)) {
        // The first equals sign splits the text: R-017=ttyUSB3 gives R-017 and ttyUSB3. Without
        // one, indexOf() returns -1, left(-1) is the whole text and port is set empty, so the test
        // below refuses it.
        const qsizetype equals = text.indexOf(u'=');
        const QString unit = PlanText::stripBlanks(text.left(equals));
        const QString port = equals < 0 ? QString() : text.mid(equals + 1).trimmed();
        if (unit.isEmpty() || port.isEmpty())
            return commandLine.fail(
                tr("--bind takes a unit and its port, UNIT=PORT such as R-017=ttyUSB3, not '%1'")
                    .arg(text));
        request->bindings << PortBinding{unit, port};
    }
    return true;
}

QString PlanRecordOptions::problem(const BindingProblem &problem)
{
    switch (problem.kind) {
    case BindingProblem::Kind::NotInPlan:
        return tr("--bind %1=%2: no unit of the plan is labelled \"%1\"")
            .arg(problem.unit, problem.port);
    case BindingProblem::Kind::OtherPort:
        return tr("--bind %1=%2: the plan gives %1 the port %3 (row %4); empty its port cell to "
                  "bind it here")
            .arg(problem.unit, problem.port, problem.otherPort)
            .arg(problem.row);
    case BindingProblem::Kind::Twice:
        return tr("--bind %1=%2: %1 is bound to %3 already; a unit takes one port")
            .arg(problem.unit, problem.port, problem.otherPort);
    }
    return {};
}

QStringList PlanRecordOptions::given(const CommandLine &commandLine) const
{
    // The same options as in addTo(). One added there but not here would be silently accepted by a
    // command that takes none of them.
    return commandLine.given(
        {&m_record, &m_ledger, &m_redo, &m_bind, &m_planChangedOk, &m_damageOk});
}
