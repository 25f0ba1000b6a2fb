#pragma once

#include "fleet/LedgerServer.h"

#include <QTableWidget>

// The stations working a plan in a ledger on a server, one row each, as the ledger's watch
// reads them: its host, its ports, the units it works on now, how many it finished, and whether
// it is working, gone quiet or done.
class LedgerStationsView : public QTableWidget
{
    Q_OBJECT

public:
    explicit LedgerStationsView(QWidget *parent = nullptr);

    void setStations(const QList<LedgerStation> &stations);

private:
    // The view's height for so many rows in sight.
    int heightFor(int rows) const;
};
