#pragma once

#include "fleet/Report.h"
#include "link/DeviceModel.h"

#include <QObject>
#include <QStringList>

#include <optional>

// How the stations were set up for each plan, kept in the window's settings file (section
// Provisioning) for the plans used last, so that a plan opened again comes with its station
// ports, Automatic next, Read at and where its record is. Nothing is kept without a settings
// file.
class StationSetups : public QObject
{
    Q_OBJECT

public:
    // The plans remembered, the last used first; older ones are forgotten.
    static constexpr int RememberedPlans = 10;

    struct Setup
    {
        QStringList stations;
        bool autoNext = false;
        // The line Read at was set to by hand, or the whole scan (nothing); not chosen: the
        // window chooses.
        bool readAtChosen = false;
        std::optional<DeviceModel::LineSettings> readAt;
        // The ledger on a server the plan's record is in (its connection text, which holds no
        // password); empty for the record file beside the plan.
        QString ledger;

        bool operator==(const Setup &) const = default;
    };

    explicit StationSetups(const QString &settingsFile, QObject *parent = nullptr);

    // The set-up last used with the plan at path (absolute), if any.
    std::optional<Setup> of(const QString &planPath);
    // Keeps setup for the plan at path, as the last used; false when it could not be saved (the
    // user was told).
    bool remember(const QString &planPath, const Setup &setup);

    // The technician named last in the window, for every plan.
    QString technician() const;
    bool rememberTechnician(const QString &name);

    // The line settings most units were found at when last worked on, as the report of their
    // record has them; nothing when no unit was found yet.
    static std::optional<DeviceModel::LineSettings> usualLine(const RecordContent &record,
                                                              const PlanTable &plan);

private:
    struct Entry
    {
        QString plan;
        Setup setup;
    };

    void load();

    QString m_settingsFile;
    QList<Entry> m_entries;
};
