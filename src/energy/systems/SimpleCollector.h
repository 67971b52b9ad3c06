#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

// The simplified yield tables of solar-thermal collectors and photovoltaic
// panels: looked up, never simulated. Read once from the built-in
// COLLECTORTYPES resource and read-only afterwards.

struct TSimpleSolarPanelValue {
    qint16 Gradient = 0;       // tilt from the horizontal, degrees
    std::vector<float> Values; // kWh per kWp and year, one per direction
};

// The yearly yield of 1 kWp of panels by tilt and deviation from south.
class TSimpleSolarPanel {
public:
    std::vector<qint16> Directions; // deviation from south, degrees
    std::vector<TSimpleSolarPanelValue> Values;

    bool IsEmpty() const { return Directions.empty() || Values.empty(); }
    // The yield of 1 kWp (kWh/a) at the nearest direction and tilt of the
    // table (the earlier entry on equal distances); 0 without a table.
    float GetPanelYield(qint16 azimuth, qint16 tilt) const;

    // The orientation choices as azimuths (south-west and west mirrored after
    // south), the azimuth of a choice (180 for none, k < 0), and the choice of
    // an azimuth (0 when it is none of them).
    std::vector<qint16> PanelCompassChoices() const;
    qint16 GetPanelCompassFromChoice(int k) const;
    int PanelCompassChoice(qint16 azimuth) const;
    // The tilt choices (the table's rows), the tilt of a choice (0 for none)
    // and the choice of a tilt (0 when none).
    std::vector<qint16> PanelGradientChoices() const;
    qint16 GetPanelGradientFromChoice(int k) const;
    int PanelGradientChoice(qint16 tilt) const;

    static QString GetPanelCompassText(qint16 azimuth);
    static QString GetPanelGradientText(qint16 tilt);
};

struct TSimpleCollectorTypeValue {
    float ColSurface = 0;      // collector surface, m2
    std::vector<float> Values; // kWh/a, one per served floor area
};

class TSimpleCollectorType {
public:
    QString Type; // the identifier a hot-water system stores
    std::vector<float> Areas; // served floor area, m2, ascending
    std::vector<TSimpleCollectorTypeValue> Values; // ascending by ColSurface

    // The table value at a surface and area: bilinear, clamped to the edges.
    float GetTableValue(float surface, float area) const;
    // Empty inside the closed range; else the range as "[first;last]" (the
    // numbers with the decimal point given) and the value moved to the
    // nearer end.
    QString CheckSurfaceRange(float &surface, QChar decimalPoint) const;
    QString CheckAreaRange(float &area, QChar decimalPoint) const;
    QString CheckSurfaceRange(float &surface) const;
    QString CheckAreaRange(float &area) const;
};

// The nine orientation factors F[i][j] of the collectors.
struct TCollectorEfficiency {
    std::array<std::array<float, 3>, 3> F{};
    // The factor at an azimuth (north through east) and a tilt, by Horner's
    // scheme in single precision.
    float GetFactor(float azimuth, float tilt) const;
};

class TSimpleCollector {
public:
    TSimpleSolarPanel Panel;
    std::vector<TSimpleCollectorType> CollectorTypes;
    TCollectorEfficiency Efficiency;

    // Reads a COLLECTORTYPES document. A number that does not read ends its
    // text (what came before stays); a row whose count differs from its
    // table's areas or directions, and a type without areas or rows, are left
    // out (logged), so every lookup finds a complete table.
    static TSimpleCollector FromXml(const QByteArray &bytes);

    int GetCollectorTypeCount() const { return int(CollectorTypes.size()); }
    const TSimpleCollectorType *GetCollectorType(int index) const;
    int FindCollectorType(const QString &type) const;
    // The display text IDS_COLLECTORTYPE+n of a type; empty when unknown.
    QString GetCollectorTypeText(const QString &type) const;
    // The display texts of all types, in order (for a choice box).
    QStringList CollectorTypeTexts() const;
    // The choice of a stored type among those texts (0 when none matches),
    // and the type of a choice (empty for none).
    int CollectorTypeChoice(const QString &type) const;
    QString GetCollectorTypeFromChoice(int k) const;
    // The yearly heat yield (kWh/a); 0 for an index outside the types.
    float GetCollectorYield(int typeIndex, float surface, float area, float azimuth, float tilt) const;
};

// The tables the program reads, loaded from the built-in resource on first
// use; null when the resource is missing.
const TSimpleCollector *SimpleCollectorTables();
// Puts other tables in their place (tests, or none with nullptr).
void SetSimpleCollectorTables(const TSimpleCollector *tables);

// Registers the built-in hot-water resources (COLLECTORTYPES, HMVTYPES).
void InitWaterHeatingResources();
