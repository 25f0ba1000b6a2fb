#pragma once

#include <QString>

// Progress lines on standard error, written whole from any port's thread. A script reading the
// output sees none: they are written only to a terminal and not with --quiet.
class ProgressWriter
{
public:
    explicit ProgressWriter(bool enabled);

    // Progress is shown when standard error is a terminal and quiet is not asked for.
    static bool isWanted(bool quiet);

    bool isEnabled() const { return m_enabled; }
    // "PORT: text".
    void write(const QString &port, const QString &text);

private:
    const bool m_enabled;
};
