#include "CheckViewCharts.h"

#include "TubeDBItem.h"
#include "ValveDBItem.h"

#include "core/Exception.h"

#include <cmath>
#include <numbers>

quint32 CheckChartColor(int index)
{
    static constexpr quint32 colors[5] = {0x008000, 0xFF0000, 0x0000FF, 0xFFFF00, 0x800080};
    return colors[((index % 5) + 5) % 5];
}

int CheckChartWindowStart(int selected, int count)
{
    int start = selected - 2;
    if (count < start + 5)
        start = count - 5;
    return start < 0 ? 0 : start;
}

std::vector<CheckChartSeries> TubeCheckSeries(const TubeDBItem &item, int selected, double rho, double nu)
{
    std::vector<CheckChartSeries> result;
    const int count = int(item.Sizes.size());
    if (selected < 0 || selected >= count)
        return result;
    const int start = CheckChartWindowStart(selected, count);
    try {
        for (int j = 0; j < 5 && start + j < count; ++j) {
            const int k = start + j;
            const TubeSubType &size = item.Sizes[size_t(k)];
            result.push_back({size.GetSizeName(), CheckChartColor(k), {}});
            CheckChartSeries &series = result.back();
            // Repeated addition, as the catalogue's own check does: 0.05 has
            // no exact binary value, so the last step lies just above 1.5 v.
            for (double v = 0.05; v <= 1.5 * size.v; v += 0.05)
                series.Points.append(QPointF(size.GetFlow(v) * 3600, size.GetPressureGradient(v, rho, nu)));
        }
    } catch (const Exception &) {
    }
    return result;
}

std::vector<CheckChartSeries> ValveCheckSeries(const ValveDBItem &item, int size, int selectedPosition, double rho)
{
    std::vector<CheckChartSeries> result;
    if (size < 0 || size >= int(item.Sizes.size()))
        return result;
    const ValveSubType &sub = item.Sizes[size_t(size)];
    const int count = int(sub.Positions.size());
    if (selectedPosition < 0 || selectedPosition >= count)
        return result;
    const int first = CheckChartWindowStart(selectedPosition, count);
    try {
        for (int s = 0; s < 5 && first + s < count; ++s) {
            const ValvePosition &position = sub.Positions[size_t(first + s)];
            result.push_back({position.PositionString.GetText(), CheckChartColor(s + first), {}});
            CheckChartSeries &series = result.back();
            for (int step = 1; step <= 150; ++step) {
                const double w = step / 100.0;
                const double V = double(sub.DN) * sub.DN * w * std::numbers::pi / 4000000.0;
                series.Points.append(QPointF(V * 3600, position.GetPressureLoss(V, rho, item.ResistMode, sub.DN,
                                                                               sub.PositionMasterString,
                                                                               sub.OpenedValue, item.Flags)));
            }
        }
    } catch (const Exception &) {
    }
    return result;
}
