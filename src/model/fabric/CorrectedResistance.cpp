/*
 * Computes the U correction of an inhomogeneous structure: single corrections are summed, and
 * items that name another layer sequence share one joint correction from an upper and a lower
 * resistance limit. The structure's layers become slices, which each item's layers split and trim
 * so that every remaining slice holds one resistance per section. Fractions and slice resistances
 * are matched by index, own section first and then the items in list order, so both must be built
 * in the same order. The panel overload supplies the sections and needs U-values and layer
 * resistances that are already calculated.
 */
#include "CorrectedResistance.h"

#include "Panel.h"
#include "UValue.h"

#include "core/DebugFlags.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"


#include <algorithm>

namespace {

QString Number4(double value)
{
    return FloatToStrF(value, ffGeneral, 4, 0);
}

// The limits text is shown to the user: their own decimal separator.
QString UserNumber4(double value)
{
    return UserFloatToStrF(value, ffGeneral, 4, 0);
}

// Only shows the text; each caller must end the calculation itself by returning the single
// corrections.
void Warn(const char *key)
{
    ShowMessageBox(nullptr, Languages().TextOrKey(QString::fromLatin1(key)), MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

void TSubLayer::SetRange(float newX0, float newX1)
{
    const double oldWidth = double(x1) - double(x0);
    // Slices never shrink to nothing, but a factor over no width has no value.
    if (oldWidth > 0) {
        // Resistance is taken as uniform across a slice: cutting 0..10 with R 2 down to 0..4 gives
        // factor 0.4 and R 0.8.
        const double f = (double(newX1) - double(newX0)) / oldWidth;
        for (float &r : R)
            r = float(double(r) * f);
    }
    x0 = newX0;
    x1 = newX1;
}

float TSubLayer::CalcR(const std::vector<float> &fractions) const
{
    double sum = 0;
    for (size_t i = 0; i < fractions.size(); ++i) {
        // A missing or zero entry makes the whole slice count as 0, which also keeps the division
        // below valid.
        if (i >= R.size() || !(R[i] > 0.0f))
            return 0;
        // Conductances add up by area: fractions 0.8 and 0.2 over R 2 and 0.5 give 0.4 + 0.4, so R
        // is 1.25.
        sum += double(fractions[i]) / double(R[i]);
    }
    return sum > 0 ? float(1.0 / sum) : 0.0f;
}

void TSubLayer::WriteLog(const std::vector<float> &fractions) const
{
    QString line = QStringLiteral("x0: ") + Number4(x0) + QStringLiteral(" x1: ") + Number4(x1) + QStringLiteral(" R[]:");
    for (float r : R)
        line += QLatin1Char(' ') + Number4(r);
    line += QStringLiteral(" R: ") + Number4(CalcR(fractions));
    WriteDebugLog(line, QStringLiteral("ThermalBridge"));
}

namespace {

// Adds one layer of another section (from t over its thickness) to the slices
// it covers, splitting slices at its faces; returns the new position.
float AddSectionLayer(std::vector<TSubLayer> &slices, float t, const SectionLayer &layer)
{
    const float d = layer.Thickness;
    float e = float(double(t) + double(d));
    // A layer wholly outside the slices adds nothing, but its far face is still returned so that
    // the next layer starts at the right position.
    if (slices.empty() || slices.front().x0 >= e || slices.back().x1 <= t)
        return e;
    if (slices.front().x0 > t)
        t = slices.front().x0;
    else if (slices.back().x1 < e)
        e = slices.back().x1;
    // Resistance per cm of the full layer, so a clipped layer contributes only its covered part.
    // The caller must skip layers without thickness, or this divides by zero.
    const double share = double(layer.R) / double(d);
    for (size_t k = 0; k < slices.size(); ++k) {
        if (slices[k].x1 <= t || slices[k].x0 >= e)
            continue;
        // The part before the layer is split off without a new entry. For a slice 0..10 with R 2
        // and a layer 4..7 with R 1.5, this leaves 0..4 with 0.8 and 4..10 with 1.2.
        if (slices[k].x0 < t) {
            TSubLayer front = slices[k];
            front.SetRange(front.x0, t);
            slices.insert(slices.begin() + ptrdiff_t(k), front);
            ++k;
            slices[k].SetRange(t, slices[k].x1);
        }
        // The slice now starts at or after t: its part up to e takes the
        // layer's resistance in proportion to its thickness.
        if (slices[k].x1 > e) {
            // Continuing that example, 4..7 gets 0.6 plus the new entry 1.5, and 7..10 keeps 0.6
            // alone. The copy is cut before AddR because SetRange would scale the new entry too.
            // The remainder gets its entry from the next layer, and the step of k keeps this pass
            // from visiting it again.
            TSubLayer front = slices[k];
            front.SetRange(front.x0, e);
            front.AddR(float(share * (double(e) - double(front.x0))));
            slices.insert(slices.begin() + ptrdiff_t(k), front);
            ++k;
            slices[k].SetRange(e, slices[k].x1);
        } else {
            slices[k].AddR(float(share * (double(slices[k].x1) - double(slices[k].x0))));
        }
    }
    return e;
}

} // namespace

float CalcDesignValueCorrection(const CorrectionSection &self, std::vector<ThermalBridgeModifier> &items,
                                const OtherSectionLoader &loadOther)
{
    double h = 0;
    double s = 0;
    std::vector<float> fractions;
    for (ThermalBridgeModifier &item : items) {
        if (item.Type == ThermalBridgeModifier::OtherLayers) {
            s += item.Size;
            fractions.push_back(item.Size);
        } else {
            h += item.CalcCorrection(self.U0);
        }
    }
    // Without area in other sequences there is no joint correction, and no other structure is
    // loaded.
    if (float(s) == 0.0f)
        return float(h);
    const float f0 = float(1.0 - s);
    if (f0 <= 0.0f) {
        Warn("IDS_THERMALBRIDGESIZESUMERROR");
        return float(h);
    }
    // The structure's own share goes first, matching the R that each slice is constructed with:
    // sizes 0.2 and 0.1 give 0.7, 0.2, 0.1.
    fractions.insert(fractions.begin(), f0);

    std::vector<TSubLayer> slices;
    float x = 0;
    for (const SectionLayer &layer : self.Layers) {
        if (!(layer.Thickness > 0.0f))
            continue;
        const float next = float(double(x) + double(layer.Thickness));
        slices.emplace_back(x, next, layer.R);
        x = next;
    }
    if (x <= 0.0f) {
        Warn("IDS_THERMALBRIDGENOLAYERSERROR");
        return float(h);
    }

    // The upper limit weights the U-value of each whole section by its area.
    double w = double(f0) * double(self.U0);
    for (const ThermalBridgeModifier &item : items) {
        if (item.Type != ThermalBridgeModifier::OtherLayers)
            continue;
        float t = item.Offset;
        const std::optional<CorrectionSection> other = loadOther ? loadOther(item) : std::nullopt;
        if (!other || other->Layers.empty()) {
            Warn("IDS_THERMALBRIDGENOOTHERLAYERSERROR");
            return float(h);
        }
        w += double(item.Size) * double(other->U0);

        // Positions before the item's offset have no counterpart in the other sequence, so they
        // are dropped before its layers are added.
        while (!slices.empty() && slices.front().x1 <= t)
            slices.erase(slices.begin());
        if (!slices.empty() && slices.front().x0 < t)
            slices.front().SetRange(t, slices.front().x1);

        for (const SectionLayer &layer : other->Layers) {
            if (!(layer.Thickness > 0.0f))
                continue;
            t = AddSectionLayer(slices, t, layer);
        }

        // The same at the far end: slices beyond the other sequence would lack this item's entry,
        // which would shift the index of later items.
        while (!slices.empty()) {
            TSubLayer &last = slices.back();
            if (last.x0 >= t) {
                slices.pop_back();
                continue;
            }
            if (last.x1 > t)
                last.SetRange(last.x0, t);
            break;
        }
    }

    const float rtUpper = w > 0 ? float(1.0 / w) : float(w);
    double lower = 0;
    if (self.Rsi > 0.0f)
        lower += self.Rsi;
    if (self.Rse > 0.0f)
        lower += self.Rse;
    for (const TSubLayer &slice : slices) {
        lower += slice.CalcR(fractions);
        slice.WriteLog(fractions);
    }
    const float rtLower = float(lower);
    // U is the reciprocal of the mean of both limits: 2.1 and 1.9 give 2 / 4 = 0.5, so with U0
    // 0.45 the correction is 0.05 and e is 5 %.
    const double sum = double(rtUpper) + double(rtLower);
    // Both limits of a structure without resistance: no joint correction.
    const float du3 = sum > 0 ? float(2.0 / sum - double(self.U0)) : 0.0f;
    const float e = sum > 0 ? float((double(rtUpper) - double(rtLower)) / sum * 100.0) : 0.0f;
    h += du3;

    const QString text = QStringLiteral("RT'=") + UserNumber4(rtUpper) + QStringLiteral(" RT\"=") + UserNumber4(rtLower)
                         + QStringLiteral(" e=") + UserNumber4(e) + QStringLiteral("%");
    bool first = true;
    // Walking backwards, the last joint item carries the whole correction and the others get 0, so
    // adding up the items counts it once.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->Type != ThermalBridgeModifier::OtherLayers)
            continue;
        if (first) {
            it->dU = du3;
            it->Comment = text;
            first = false;
        } else {
            it->dU = 0;
            it->Comment.clear();
        }
    }
    return float(h);
}

CorrectionSection PanelSection(const Panel &panel)
{
    CorrectionSection s;
    s.U0 = panel.kFromLayersOriginal;
    s.Rsi = panel.Rsi;
    s.Rse = panel.Rse;
    for (const Layer &l : panel.Layers)
        s.Layers.push_back({l.Thickness, l.R});
    if (panel.Ordering != 0)
        std::reverse(s.Layers.begin(), s.Layers.end());
    return s;
}

std::unique_ptr<Panel> LoadOtherPanel(const ThermalBridgeModifier &item, const ProjectContext &context)
{
    TDataModuleForm *project = context.Project;
    // The lookup comes before the name, ID and record are read, since those are taken from the
    // project's current item.
    if (!project || !project->FindItem(ItemCode::Panel, item.OtherPanel, item.Name))
        return nullptr;
    auto other = std::make_unique<Panel>(context.ProjektOptions);
    other->SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    if (!other->LoadFromRecord(*project))
        return nullptr;
    return other;
}

float CalcDesignValueCorrection(Panel &panel, const ProjectContext &context)
{
    const CorrectionSection self = PanelSection(panel);
    const OtherSectionLoader loader = [&context](const ThermalBridgeModifier &item) -> std::optional<CorrectionSection> {
        std::unique_ptr<Panel> other = LoadOtherPanel(item, context);
        if (!other)
            return std::nullopt;
        // Only a section of this structure: its own corrections are dropped,
        // so structures that name each other never recurse.
        other->ThermalBridgeModifiers.clear();
        // Must run before PanelSection, which reads the uncorrected U and the layer resistances
        // from the result.
        CalculateU(*other, context);
        return PanelSection(*other);
    };
    return CalcDesignValueCorrection(self, panel.ThermalBridgeModifiers, loader);
}
