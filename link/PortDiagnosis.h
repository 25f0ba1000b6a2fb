#pragma once

#include "link/PortFailure.h"

#include <QList>
#include <QString>

// What the system lets us see of why a port will not open: who holds it, who may open it.
namespace PortDiagnosis {

// A program's full name (not the kernel's 15-character short name) and number; the name is
// empty where the system does not show it.
PortHolder holderOf(qint64 pid);

// The other processes with the device open, under any name; error is set to the system's error
// when the list of processes could not be read (EMFILE...). It walks every process's open
// descriptors, or takes the walk a SharedWalk keeps.
QList<PortHolder> programsOpening(const QString &devicePath, int *error = nullptr);

// The programs that hold the device open or locked, from a walk of their own; only the processes
// the system shows this user are found.
QList<PortHolder> programsHolding(const QString &devicePath);

// While one exists, every look for the other processes that hold a device open (from any thread)
// takes one walk over all processes' descriptors instead of walking them again: a command that
// opens many ports at once pays for that walk once, however many files other programs hold.
// The walk begins as the first SharedWalk is made, on a thread of its own, so that it runs
// while the command gets its ports' threads going; a look that comes before it is done waits
// for it. Hold one only around the opens of one run; a walk kept long would miss a program
// that took a port since.
class SharedWalk
{
public:
    SharedWalk();
    // Waits for the walk to end if it is still going.
    ~SharedWalk();

    SharedWalk(const SharedWalk &) = delete;
    SharedWalk &operator=(const SharedWalk &) = delete;

private:
    // The walk this scope began; it is joined here.
    struct Walker;
    Walker *m_walker = nullptr;
};

// How many walks over every process's descriptors this process has made, for the tests.
int walkCount();

// Who may open the device, for a user who may not: the members of its group when the group may
// read and write it, otherwise its owner alone. Fills failure's access and accessName.
void describeAccess(const QString &devicePath, OpenFailure &failure);

} // namespace PortDiagnosis
