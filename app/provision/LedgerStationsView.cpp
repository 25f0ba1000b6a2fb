/*
 * Shows a list of stations as a read-only table whose height follows the number of rows. The
 * constructor sets up the columns and caps the height, and each setStations() call replaces the
 * whole content, so no row carries over from the list before.
 */
#include "app/provision/LedgerStationsView.h"

#include "fleet/FleetMessages.h"

#include <QHeaderView>

#include <algorithm>

namespace {

enum Column { Host, Ports, Working, Done, State, Columns };
// Enough for a line's stations without taking the plan's room.
constexpr int VisibleRows = 4;

} // namespace

LedgerStationsView::LedgerStationsView(QWidget *parent)
    : QTableWidget(0, Columns, parent)
{
    setObjectName(QStringLiteral("tvLedgerStations"));
    setAccessibleName(tr("Stations working the plan"));
    setToolTip(tr("Every station working this plan in the ledger, as the server tells: its "
                  "host and ports, the unit it works on now and how many it finished."));
    setHorizontalHeaderLabels({tr("Host"), tr("Ports"), tr("Working on"), tr("Done"), tr("State")});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setMaximumHeight(heightFor(VisibleRows));
}

int LedgerStationsView::heightFor(int rows) const
{
    // The header's height, the rows at the default row height, and the frame's line above and
    // below. With a header of 24, rows of 30 and a frame of 1, four rows take 24 + 120 + 2 = 146
    // pixels.
    return horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
        + 2 * frameWidth();
}

void LedgerStationsView::setStations(const QList<LedgerStation> &stations)
{
    setRowCount(int(stations.size()));
    for (int row = 0; row < int(stations.size()); ++row) {
        const LedgerStation &station = stations.at(row);
        const QString seen = FleetMessages::time(station.seenAt);
        // A live station is shown as working even if it is also flagged as ended. The other two
        // states carry the time it was last seen.
        const QString state = station.alive ? tr("working")
            : station.ended                 ? tr("ended %1").arg(seen)
                                            : tr("silent since %1").arg(seen);
        // The order must be that of the Column enum, since the loop below takes each cell by its
        // column number.
        const QStringList cells{station.host, station.ports,
                                station.working.join(QStringLiteral(", ")),
                                QString::number(station.done), state};
        for (int column = 0; column < Columns; ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            item->setToolTip(station.id);
            if (!station.alive)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // leaks nothing.
            setItem(row, column, item);
        }
    }
    resizeColumnsToContents();
    // Each station in sight, up to a line's few, before the plan's table takes the room.
    setMinimumHeight(heightFor(std::min(rowCount(), VisibleRows)));
}
