// Times the provisioning window's column fitting on the largest plan (65,536 units, offscreen):
// a whole fit, a cell committed, and outcomes shown one unit after another (every 16th unit, the
// columns grown for each batch). The plan's own reading and check are timed apart, so that the
// fitting's share is seen.
#include "app/provision/PlanCellDelegate.h"
#include "app/provision/PlanTableModel.h"
#include "app/provision/PlanTableView.h"
#include "fleet/PlanReader.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Units = PlanReader::MaxUnits;
constexpr int Runs = 5;
// Outcomes shown between two idle moments of the window, as a busy run delivers them.
constexpr int OutcomesPerBatch = 64;
constexpr int OutcomeEvery = 16;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<QStringList> rows;
    rows.reserve(Units);
    for (int i = 0; i < Units; ++i)
        rows << QStringList{QStringLiteral("R-%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                            QString::number(i), QStringLiteral("5"), QStringLiteral("19200-8N1"),
                            QString(), QString()};

    QElapsedTimer timer;
    timer.start();
    PlanTableModel model;
    model.setPlan({"unit", "address", "channel", "line", "model", "port"}, rows);
    const double planMs = double(timer.nsecsElapsed()) / 1e6;

    PlanTableView view;
    view.setItemDelegate(new PlanCellDelegate(&view));
    view.setModel(&model);
    view.resize(1400, 700);
    view.show();

    std::vector<double> fits;
    for (int run = 0; run < Runs; ++run) {
        timer.restart();
        view.fitColumns();
        fits.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // A cell committed: the whole table is marked again, the columns measured on the sample
    // and the cell's row.
    std::vector<double> edits;
    for (int run = 0; run < Runs; ++run) {
        model.setData(model.index(Units / 2, 5), QStringLiteral("ttyUSB%1").arg(run),
                      Qt::EditRole);
        timer.restart();
        QCoreApplication::processEvents();
        edits.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // Outcomes, in batches as the window hears them.
    PlanTableModel::UnitView shown;
    shown.status = QStringLiteral("verified");
    shown.before = QStringLiteral("19200 8N1, address 0, channel 0 (410 MHz)");
    shown.after = QStringLiteral("19200 8N1, address 65535, channel 5 (415 MHz)");
    shown.outcome = Outcome::Verified;
    double outcomesMs = 0;
    double fitsMs = 0;
    int outcomes = 0;
    for (int i = 0; i < Units; i += OutcomeEvery) {
        timer.restart();
        model.setUnitView(rows[i][0], shown);
        outcomesMs += double(timer.nsecsElapsed()) / 1e6;
        if (++outcomes % OutcomesPerBatch == 0) {
            timer.restart();
            QCoreApplication::processEvents();
            fitsMs += double(timer.nsecsElapsed()) / 1e6;
        }
    }

    std::printf("plan of %d units read and checked into the table: %.1f ms\n", Units, planMs);
    std::printf("whole fit (median of %d): %.1f ms\n", Runs, median(fits));
    std::printf("a cell committed, its fit (median of %d): %.1f ms\n", Runs, median(edits));
    std::printf("%d outcomes shown: %.3f ms per unit in the table, %.3f ms per batch of %d for "
                "the columns\n",
                outcomes, outcomesMs / outcomes, fitsMs / (outcomes / OutcomesPerBatch),
                OutcomesPerBatch);
    return 0;
}
