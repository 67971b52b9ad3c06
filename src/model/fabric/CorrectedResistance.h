#pragma once

#include "ThermalBridgeModifier.h"

class Panel;
struct ProjectContext;

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A slice of a structure between two positions (cm from its first layer),
// with its thermal resistance in each section of an inhomogeneous structure:
// the structure itself first, then one entry per item of another layer
// sequence.
class TSubLayer {
public:
    TSubLayer(float x0, float x1, float r) : x0(x0), x1(x1) { R.push_back(r); }

    float x0;
    float x1;
    std::vector<float> R;

    // Moves the ends and scales every resistance by the change of width.
    void SetRange(float newX0, float newX1);
    void AddR(float r) { R.push_back(r); }
    // The parallel combination of the sections with their area fractions;
    // 0 when a section has no resistance here.
    float CalcR(const std::vector<float> &fractions) const;
    // One line into the debug log under "ThermalBridge".
    void WriteLog(const std::vector<float> &fractions) const;
};

// One layer of a section: thickness (cm) and thermal resistance (m2K/W).
struct SectionLayer {
    float Thickness = 0;
    float R = 0;
};

// What the joint correction needs of a structure: its uncorrected U, its
// surface resistances and its layers from the first to the last (already in
// the order its reverse flag gives).
struct CorrectionSection {
    float U0 = 0;
    float Rsi = 0;
    float Rse = 0;
    std::vector<SectionLayer> Layers;
};

// Gives the section of the other structure an item of another layer sequence
// names, with that structure's own corrections left out; none when it cannot
// be found.
using OtherSectionLoader = std::function<std::optional<CorrectionSection>(const ThermalBridgeModifier &item)>;

// The U correction (W/m2K) of a structure's correction items: the plain sum
// of the single corrections, plus the joint correction of the items of other
// layer sequences from the upper and lower limits of the total resistance
// (EN ISO 6946). Writes every item's dU and Comment. The three warnings go
// through the message box; after each the single corrections alone are
// returned and the joint items keep their values.
float CalcDesignValueCorrection(const CorrectionSection &self, std::vector<ThermalBridgeModifier> &items,
                                const OtherSectionLoader &loadOther);

// The section of a structure as the correction sees it: its uncorrected U,
// surface resistances and layers (R as the U-value calculation left them).
CorrectionSection PanelSection(const Panel &panel);
// The structure of the open project that an item of another layer sequence
// names (group OtherPanel, name Name), loaded; null when there is none.
std::unique_ptr<Panel> LoadOtherPanel(const ThermalBridgeModifier &item, const ProjectContext &context);
// The correction of the structure's items against its kFromLayersOriginal;
// the other structures come from the open project and are computed without
// their own corrections.
float CalcDesignValueCorrection(Panel &panel, const ProjectContext &context);
