/*
 * Holds the editing side of a panel: its list cells, checks, layer list, surface resistances,
 * glass values and size list, and the rewriting of a project's stored panels. Layer numbers mirror
 * the list order, so inserting, deleting and swapping all end in RenumberLayers. GlassMode records
 * which of the two glass values was entered, and the getters derive the other from it. Where
 * simple is not 0 the panel is described by its own values instead of its layers, and several
 * methods branch on that.
 */
#include "Panel.h"
#include "reports/columns/ColumnRows.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/TextHelpers.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <algorithm>
#include <utility>

namespace {

struct SurfaceResistanceRow {
    int Kind;
    float Rse;
    float Rsi;
};

// Searched by Kind from the top, so the row order does not matter as long as each kind appears
// once. A kind without a row, such as 10, has no defaults.
const SurfaceResistanceRow SurfaceResistances[] = {
    {0, 0.04f, 0.13f},  {32, 0.04f, 0.13f}, {1, 0.13f, 0.13f},  {18, 0.13f, 0.13f},
    {19, 0.13f, 0.13f}, {2, 0.0f, 0.17f},   {3, 0.04f, 0.10f},  {4, 0.10f, 0.10f},
    {5, 0.17f, 0.17f},  {6, 0.04f, 0.17f},  {7, 0.10f, 0.10f},  {8, 0.17f, 0.17f},
    {9, 0.0f, 0.13f},   {25, 0.04f, 0.13f}, {33, 0.04f, 0.0f},  {26, 0.04f, 0.17f},
};

// The requirement colour of a U-value cell; no mark without a requirement.
QString RequirementMark(float value, float required)
{
    // The negated test also catches a NaN requirement. A value equal to the requirement still
    // passes: 0.2 against 0.2 is green.
    if (!(required > 0))
        return {};
    return value > required ? QStringLiteral("\\red ") : QStringLiteral("\\green ");
}

} // namespace

bool Panel::Modify(QObject *owner)
{
    return RunItemDialog(ItemCode::Panel, *this, owner);
}

void Panel::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    const TProjektOptions *options = CurrentProjectContext().ProjektOptions;
    FillColumnRow(row, format, [this, options](const TListHeaderFormatCol &column) { return GetColumnText(column, options); });
}

QString Panel::GetColumnText(const TListHeaderFormatCol &column, const TProjektOptions *options) const
{
    const auto value = [&](double v) { return FormatColumnValue(column, v); };
    // The second value is shown only above 0.01, so 45 and 0 give "45" while 45 and 30 give "45 /
    // 30".
    const auto pair = [&](float first, float second) {
        QString text = value(first);
        if (second > 0.01f)
            text += QStringLiteral(" / ") + value(second);
        return text;
    };
    switch (column.ID) {
    case 0:
        return TranslateFreeText(GetName());
    case 1:
        return Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(Type.GetType()));
    case 2:
        return value(x);
    case 3:
        return value(y);
    case 4: {
        if (Type.IsLengthBased())
            return QStringLiteral("-");
        QString text = value(k);
        if (simple == 1) {
            // The size picks the requirement: 0.6 x 0.7 = 0.42 is below 0.5 and asks for the small
            // one. An area of zero means no size is given and takes the normal requirement.
            const float area = x * y;
            const bool small = area > 0 && area < 0.5f;
            text.prepend(RequirementMark(k, GetRequiredU(small ? 1 : 0, options)));
        }
        return text;
    }
    case 5:
        return value(Mass);
    case 6:
        return value(DampFactor);
    case 7:
        return pair(HeatMass, HeatMass2);
    case 8:
        return value(FloorHeatAbsorb);
    case 9:
        return value(Delay);
    case 25:
        return value(InfiltrationFactor);
    case 26:
        return value(InfiltrationLength);
    case 33:
        // The counterpart of column 4: a length-based type shows "-" there and its k here, except
        // type 26, which gets "-" here.
        if (Type.IsLengthBased() && Type.GetType() != 26)
            return value(k);
        return QStringLiteral("-");
    case 34: {
        if (simple == 1)
            return QStringLiteral("-");
        float u = kFromLayers;
        // Types 25 and 26 are judged and shown by AverageU once it is positive; until then the
        // value from the layers stands.
        if ((Type.GetType() == 25 || Type.GetType() == 26) && AverageU > 0)
            u = AverageU;
        return RequirementMark(u, GetRequiredU(0, options)) + value(u);
    }
    case 35:
        return pair(HeatCapacity, HeatCapacity2);
    default:
        return {};
    }
}

// Returns the code of the first check that fails, or 0 when all pass, so only one problem is
// reported at a time. The empty list needs its own check, because LayerWithoutThickness finds
// nothing wrong in it and returns -1.
int Panel::Validate() const
{
    if (OutSideRelHum >= 100)
        return 1;
    if (InSideRelHum >= 100)
        return 2;
    if (Layers.empty())
        return 3;
    if (LayerWithoutThickness() >= 0)
        return 4;
    if (Rse > 1)
        return 5;
    if (Rsi > 1)
        return 6;
    return 0;
}

int Panel::LayerWithoutThickness() const
{
    for (size_t i = 0; i < Layers.size(); ++i)
        if (Layers[i].Thickness <= 0)
            return int(i);
    return -1;
}

void Panel::RenumberLayers()
{
    for (size_t i = 0; i < Layers.size(); ++i)
        Layers[i].Number = qint16(i + 1);
}

bool Panel::InsertLayer(int index, const Layer &layer)
{
    // An index outside the list, such as -1 or the current size, appends the layer instead of
    // failing.
    if (index >= 0 && index < int(Layers.size()))
        Layers.insert(Layers.begin() + index, layer);
    else
        Layers.push_back(layer);
    RenumberLayers();
    return true;
}

bool Panel::DeleteLayer(int index)
{
    if (index < 0 || index >= int(Layers.size()))
        return false;
    QString text = Languages().TextOrKey(QStringLiteral("IDS_WANTLAYERDELETE"));
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    // The name is put in by hand at the first placeholder, so a translation without one still
    // works and a percent sign in the name has no effect.
    if (at >= 0)
        text.replace(at, 2, Layers[size_t(index)].GetName());
    if (ShowMessageBox(nullptr, text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    Layers.erase(Layers.begin() + index);
    RenumberLayers();
    return true;
}

void Panel::SwapLayers(int a, int b)
{
    // A bad index leaves the list and the numbers untouched; two equal indices only renumber.
    if (a < 0 || b < 0 || a >= int(Layers.size()) || b >= int(Layers.size()))
        return;
    if (a != b)
        std::swap(Layers[size_t(a)], Layers[size_t(b)]);
    RenumberLayers();
}

void Panel::SetType(qint16 kind)
{
    Type.Set(kind);
    // The type has to be set first, since the lookup reads it. A kind without a table row keeps
    // the resistances the panel had before.
    SetDefaultSurfaceResistances(Rse, Rsi);
}

// Writes rse and rsi only when a row matches; on false both keep the caller's values.
bool Panel::SetDefaultSurfaceResistances(float &rse, float &rsi) const
{
    for (const SurfaceResistanceRow &row : SurfaceResistances) {
        if (row.Kind == Type.GetType()) {
            rse = row.Rse;
            rsi = row.Rsi;
            return true;
        }
    }
    return false;
}

QString Panel::GetFloorWarmthText() const
{
    const double absorb = FloorHeatAbsorb;
    if (absorb < 0.7)
        return Languages().GetLanguageText(QStringLiteral("IDS_WARMFLOOR"));
    // The limit 0.84 itself still belongs to the middle class, so 0.75 gives the half-warm text
    // and 0.9 the cold one.
    if (absorb <= 0.84)
        return Languages().GetLanguageText(QStringLiteral("IDS_HALFWARMFLOOR"));
    return Languages().GetLanguageText(QStringLiteral("IDS_COLDFLOOR"));
}

float Panel::GetGlassFactor() const
{
    if (GlassMode == 0)
        return GlassFactor;
    // Derived from the g-value and capped at 1: 0.6 gives about 0.69, while 0.9 would give 1.03
    // and is cut to 1.
    return std::min(float(GlassgValue / 0.87f), 1.0f);
}

float Panel::GetGlassgValue() const
{
    if (GlassMode == 1)
        return GlassgValue;
    // The reverse of the conversion in GetGlassFactor: a factor of 0.8 gives 0.696.
    return GlassFactor * 0.87f;
}

void Panel::SetGlassFactor(float value)
{
    // Setting a value also makes it the leading one. The other field keeps its old number, but its
    // getter no longer returns it.
    GlassMode = 0;
    GlassFactor = value;
}

void Panel::SetGlassgValue(float value)
{
    GlassMode = 1;
    GlassgValue = value;
}

float Panel::GetTotalThickness() const
{
    if (simple != 0)
        return 0;
    float sum = 0;
    for (const Layer &layer : Layers)
        sum += layer.Thickness;
    return sum;
}

void Panel::CalculateWindow()
{
    if (Type.IsGlazed())
        WindowCalc.Calculate(x, y);
}

void Panel::TakeWindowCalculation()
{
    if (!Type.IsGlazed() || WindowCalc.CalculatedWindow == WindowCalcClass::NoCalculation)
        return;
    // Runs the calculation again with the present x and y, so a size changed since the last run is
    // taken into account. A window that was never calculated does not get this far.
    CalculateWindow();
    // A zero, negative or NaN result leaves k and GlassRatio as they were.
    if (!(WindowCalc.Uw > 0))
        return;
    k = WindowCalc.Uw;
    GlassRatio = WindowCalc.GlassRatio;
}

QStringList Panel::GetSizes() const
{
    QStringList sizes;
    // Entries are cut from a copy, so SizesList itself stays whole.
    QString rest = SizesList;
    while (!rest.isEmpty())
        sizes.append(CutToken(rest, QStringLiteral(";"), true).trimmed());
    return sizes;
}

bool Panel::AddSize(const QString &text)
{
    // The entries as the lists show them: a blank after a ";" of a list
    // typed elsewhere does not make an entry another one.
    if (GetSizes().contains(text))
        return false;
    // The separator goes only between entries: "60 * 120" followed by "90 * 210" is stored as "60
    // * 120;90 * 210".
    if (!SizesList.isEmpty())
        SizesList += QLatin1Char(';');
    SizesList += text;
    return true;
}

bool Panel::HasData() const
{
    return !Type.IsUnset() && (simple != 0 || !Layers.empty());
}

bool Panel::HasUCorrection() const
{
    return simple != 0 || kModifier > 0 || !Type.IsShellType();
}

bool Panel::HasLambdaModifier() const
{
    return std::any_of(Layers.begin(), Layers.end(), [](const Layer &l) { return l.HasLambdaModifier(); });
}

bool Panel::HasVariableThicknessLayer() const
{
    return simple == 0
        && std::any_of(Layers.begin(), Layers.end(), [](const Layer &l) { return l.HasVariableThickness(); });
}

QString FormatSizeText(const QString &width, const QString &height)
{
    QString w = TrimText(width);
    QString h = TrimText(height);
    try {
        // Both numbers are read before either text is replaced, so one failure cannot leave a
        // half-converted pair: "1.20" and "abc" stay "1.20 * abc".
        const float wv = ParseValue(w, PV_ANY, false);
        const float hv = ParseValue(h, PV_ANY, false);
        w = FloatToStrF(wv, ffGeneral, 6, 1);
        h = FloatToStrF(hv, ffGeneral, 6, 1);
    } catch (const Exception &) {
        // Either does not read: both stay as typed.
    }
    return w + QStringLiteral(" * ") + h;
}

int ResaveProjectPanels(TDataModuleForm &project, const TProjektOptions *options)
{
    QList<Reference> panels;
    project.ListItems(ItemCode::Panel, panels);
    int written = 0;
    for (const Reference &ref : panels) {
        // LoadFromRecord gets only the project and no key, so the record has to be found first. An
        // item that is no longer found is passed over.
        if (!project.FindItem(ItemCode::Panel, ref.GroupID, ref.Name))
            continue;
        // A new panel for each record, so that no value carries over from the one before.
        Panel panel(options);
        panel.SetNameAndID(ref.Name, ref.ID);
        if (!panel.LoadFromRecord(project))
            continue;
        panel.SaveToDB(project);
        ++written;
    }
    return written;
}
