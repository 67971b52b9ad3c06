/*
 * Sizes a network's expansion vessel and moves its data between the binary record, XML, the
 * printed report, spreadsheet cells and the material list. Calculation first refreshes the
 * expansion coefficient from the owner's medium, if that is wanted and possible, and then passes
 * everything to the inherited sizing, whose results and error bits stay in the object for the
 * output methods. Stream and XML code each walk one shared field list for reading and writing, so
 * both directions stay in step. Report, material list and home page look up the tank type in the
 * device database and cope with not finding it. The report also needs its templates registered
 * beforehand.
 */
#include "ExpansionTank.h"

#include "NetworkElement.h"

#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "devicedb/items/TankDBItem.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "storage/DeviceDBStore.h"
#include "storage/HydraulicOptions.h"

namespace {

// The tank line of that name from the program's device database; null
// without one, or when its record cannot be read.
std::unique_ptr<TankDBItem> FindTankLine(const QString &type)
{
    // An empty type or an absent database ends the search before any look-up. Callers have to test
    // the pointer, since a database exception is turned into null as well.
    if (type.isEmpty() || !Program().DeviceDatabase)
        return nullptr;
    try {
        return TankDBItem::Find(*Program().DeviceDatabase, type);
    } catch (const Exception &) {
        return nullptr;
    }
}

// The stored floats after the coefficient switch, in their stored order.
template <class Tank, class F>
void ForEachTankFloat(Tank &tank, const F &f)
{
    // This order is the record layout, used by both ReadFromStream and WriteToStream. Tank is
    // deduced as const when writing, so one list serves both the float & and the float lambda.
    // Reordering or inserting an entry would make records already stored load into the wrong
    // fields.
    for (auto *v : {&tank.TemperatureMax, &tank.TemperatureMin, &tank.SafetyFactor, &tank.ExpansionCoefficient,
                    &tank.ExpansionVolume, &tank.NetworkHeightMax, &tank.InitialPressure, &tank.InitialFilling,
                    &tank.PressureMax, &tank.CalculatedInitialPressure, &tank.CalculatedVolume})
        f(*v);
}

// The XML names of the float children, in their written order.
struct TankXmlFloat {
    // Null marks the place of the one child that is not a float; code using the table must test
    // for it before making a string of the name.
    const char *Name;
    float TExpansionTank::*Field;
};
// WriteXML and ReadXML share these names, so a changed spelling would no longer match files
// already written. The fields inherited from the sizing base convert implicitly to members of
// TExpansionTank.
constexpr TankXmlFloat TankXmlFloats[] = {
    {"NetworkVolume", &TExpansionTank::NetworkVolume},
    {"PlusVolume", &TExpansionTank::PlusVolume},
    {"SumVolume", &TExpansionTank::SumVolume},
    {nullptr, nullptr}, // CalculateExpansionCoeffitient stands here
    {"TemperatureMax", &TExpansionTank::TemperatureMax},
    {"TemperatureMin", &TExpansionTank::TemperatureMin},
    {"SafetyFactor", &TExpansionTank::SafetyFactor},
    {"ExpansionCoeffitient", &TExpansionTank::ExpansionCoefficient},
    {"ExpansionVolume", &TExpansionTank::ExpansionVolume},
    {"NetworkHeightMax", &TExpansionTank::NetworkHeightMax},
    {"InitialPressure", &TExpansionTank::InitialPressure},
    {"InitialFilling", &TExpansionTank::InitialFilling},
    {"PressureMax", &TExpansionTank::PressureMax},
    {"CalculatedInitialPressure", &TExpansionTank::CalculatedInitialPressure},
    {"CalculatedVolume", &TExpansionTank::CalculatedVolume},
};

} // namespace

// Replaces the whole object, so the user's chosen size is cleared together with the inputs and
// results.
void TExpansionTank::SetDefaults()
{
    *this = TExpansionTank();
}

TExpansionTank &TExpansionTank::Assign(const TExpansionTank &other)
{
    if (&other != this)
        *this = other;
    return *this;
}

// The coefficient is settled first because the sizing works with it. With the switch off, or a
// medium without a catalogue type, the stored coefficient is used and does not count as an error.
bool TExpansionTank::Calculate(TMedium &medium)
{
    bool unknown = false;
    if (CalculateExpansionCoefficient && !medium.MediumType.isEmpty()) {
        try {
            // Brings the owner's own medium up to date, as its density is passed to the sizing
            // below. The result is not tested here: the two probes decide whether the coefficient
            // can be had.
            medium.Calculate();
            // Both densities come from the catalogue or the coefficient is
            // not calculated: a medium it lacks would give the stored density
            // twice, and so no expansion.
            TMedium probe = medium;
            // The probe is a copy, so the owner's medium keeps its temperatures. Setting forward
            // and backward alike fixes the mean as well: 90 and 90 can only mean 90.
            probe.ForwardTemperature = probe.BackwardTemperature = TemperatureMax;
            const bool atMax = probe.Calculate();
            // Saved now because the second calculation overwrites probe.Ro, which then holds the
            // density at TemperatureMin.
            const double rhoMax = probe.Ro;
            probe.ForwardTemperature = probe.BackwardTemperature = TemperatureMin;
            const bool atMin = probe.Calculate();
            if (atMax && atMin)
                ExpansionCoefficient = float(ExpansionCoefficientPercent(rhoMax, probe.Ro, SafetyFactor));
            else
                unknown = true;
        } catch (const Exception &) {
            // A catalogue medium without a density there.
            unknown = true;
        }
    }
    // Runs even when the coefficient could not be renewed, so the vessel still gets a size from
    // the one it keeps. The database pointer may be null here.
    const bool sized = SizeVessel(medium.Ro, Program().DeviceDatabase.get(), Size);
    // Added after the sizing, alongside whatever bits that has set. The return value is false if
    // either the sizing or the coefficient failed.
    if (unknown)
        ErrorBits |= CoefficientMediumUnknown;
    return sized && !unknown;
}

QString TExpansionTank::CoefficientNote(const QString &owner, const QString &medium) const
{
    if (!(ErrorBits & CoefficientMediumUnknown))
        return {};
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TANKCOEFFICIENTKEPT")), {owner, medium});
}

// The record carries no version or length of its own. The reads must mirror WriteToStream exactly,
// or the rest of the owner's record would be read from the wrong position.
void TExpansionTank::ReadFromStream(MyMemoryStream &stream)
{
    BuildType = ReadShortValue(stream);
    stream.ReadString(Type);
    stream.ReadString(Size);
    stream.ReadString(RecommendedSize);
    NetworkVolume = ReadFloatValue(stream);
    PlusVolume = ReadFloatValue(stream);
    SumVolume = ReadFloatValue(stream);
    // Any nonzero number switches the calculation on; writing stores just 1 or 0.
    CalculateExpansionCoefficient = ReadShortValue(stream) != 0;
    ForEachTankFloat(*this, [&](float &v) { v = ReadFloatValue(stream); });
    ErrorBits = ReadShortValue(stream);
}

void TExpansionTank::WriteToStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, BuildType);
    stream.WriteString(Type);
    stream.WriteString(Size);
    stream.WriteString(RecommendedSize);
    StreamWriteFloat(stream, NetworkVolume);
    StreamWriteFloat(stream, PlusVolume);
    StreamWriteFloat(stream, SumVolume);
    StreamWriteShort(stream, CalculateExpansionCoefficient ? 1 : 0);
    ForEachTankFloat(*this, [&](float v) { StreamWriteFloat(stream, v); });
    // The error bits are part of the record, so a vessel loaded from it can still give its
    // coefficient note without a new calculation.
    StreamWriteShort(stream, ErrorBits);
}

void TExpansionTank::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(QStringLiteral("ExpansionTank"));
    AddXmlTextChild(node, QStringLiteral("BuildType"), QString::number(BuildType), true);
    AddXmlTextChild(node, QStringLiteral("Type"), Type, true);
    AddXmlTextChild(node, QStringLiteral("Size"), Size, true);
    AddXmlTextChild(node, QStringLiteral("RecommendedSize"), RecommendedSize, true);
    // The nameless table entry puts the switch between SumVolume and TemperatureMax. Reading goes
    // by name, so this order matters only for the written file.
    for (const TankXmlFloat &f : TankXmlFloats) {
        if (!f.Name) {
            AddXmlTextChild(node, QStringLiteral("CalculateExpansionCoeffitient"),
                            CalculateExpansionCoefficient ? QStringLiteral("1") : QStringLiteral("0"), true);
            continue;
        }
        AddXmlFloatChild(node, QString::fromLatin1(f.Name), this->*f.Field);
    }
}

// Children may come in any order. Those with an unknown name are passed over, and a field whose
// child is absent keeps its present value.
int TExpansionTank::ReadXML(const XmlNode &element)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("BuildType")) {
            ReadXmlNodeShort(child, BuildType);
        } else if (name == QLatin1String("CalculateExpansionCoeffitient")) {
            // Starts from the current switch, so a read that leaves the number alone leaves the
            // switch alone too.
            qint16 flag = CalculateExpansionCoefficient ? 1 : 0;
            ReadXmlNodeShort(child, flag);
            CalculateExpansionCoefficient = flag != 0;
        } else if (name == QLatin1String("Type")) {
            ReadXmlNodeText(child, Type);
        } else if (name == QLatin1String("Size")) {
            ReadXmlNodeText(child, Size);
        } else if (name == QLatin1String("RecommendedSize")) {
            ReadXmlNodeText(child, RecommendedSize);
        } else {
            for (const TankXmlFloat &f : TankXmlFloats)
                if (f.Name && name == QLatin1String(f.Name)) {
                    ReadXmlNodeFloat(child, this->*f.Field);
                    break;
                }
        }
    }
    return 1;
}

void TExpansionTank::WriteReport(TPrintfStringStream &stream, bool rtf) const
{
    const int b = rtf ? TankReportRtf : TankReportPlain;
    const bool closed = BuildType == TankClosed;
    stream.WriteResource(b);
    // The network and extra volumes depend on one condition, because they are only of interest as
    // parts of a sum. With no extra volume the total below says it all.
    stream.WriteResourceFloat(b + 1, PlusVolume != 0, NetworkVolume);
    stream.WriteResourceFloat(b + 2, PlusVolume != 0, PlusVolume);
    stream.WriteResourceFloat(b + 3, true, SumVolume);
    stream.WriteResourceFloat(b + 4, CalculateExpansionCoefficient, TemperatureMax);
    stream.WriteResourceFloat(b + 5, CalculateExpansionCoefficient, TemperatureMin);
    stream.WriteResourceFloat(b + 6, CalculateExpansionCoefficient, SafetyFactor);
    stream.WriteResourceFloat(b + 7, true, ExpansionCoefficient);
    stream.WriteResourceFloat(b + 8, true, ExpansionVolume);
    stream.WriteResourceFloat(b + 9, closed, NetworkHeightMax);
    stream.WriteResourceFloat(b + 10, closed, InitialPressure);
    stream.WriteResourceFloat(b + 11, true, InitialFilling);
    stream.WriteResourceFloat(b + 12, closed, CalculatedInitialPressure);
    stream.WriteResourceFloat(b + 13, closed, PressureMax);
    stream.WriteResourceFloat(b + 14, closed, CalculatedVolume);
    // An open vessel, or one without a chosen type, ends with its calculated volume instead of a
    // tank name.
    if (BuildType == TankOpened || Type.isEmpty()) {
        stream.WriteResourceFloat(b + 16, true, CalculatedVolume);
        return;
    }
    const std::unique_ptr<TankDBItem> tank = FindTankLine(Type);
    const QString size = SizeInUse();
    // A type that the catalogue lacks is still printed, with its full name put together from the
    // stored type and size.
    stream.WriteResourceText(b + 15, tank ? tank->GetFullName(size) : DeviceDBItem::GetFullNameFromBase(Type, size));
}

void TExpansionTank::WriteBiffHeader(TClipboardStream &clipboard, qint16 column) const
{
    const auto title = [](int n) { return Tr(QStringLiteral("IDS_TANKBIFFTITLE+") + QString::number(n)); };
    clipboard.SetExcelRow(0);
    clipboard.SetExcelColumn(column);
    clipboard.AddExcelText(title(0));
    // The second row starts again at the given column, since adding the title has moved the
    // position on.
    clipboard.SetExcelRow(1);
    clipboard.SetExcelColumn(column);
    for (int n = 1; n <= 13; ++n)
        clipboard.AddExcelText(title(n));
}

// The caller selects the row; only the column is set here. The cells must keep the order of the
// titles from WriteBiffHeader: five volumes and coefficients, two closed-only values, the filling,
// two more closed-only values, the volume, then type and size, 13 in all.
void TExpansionTank::WriteBiffRow(TClipboardStream &clipboard, qint16 column) const
{
    clipboard.SetExcelColumn(column);
    for (float v : {NetworkVolume, PlusVolume, SumVolume, ExpansionCoefficient, ExpansionVolume})
        clipboard.AddExcelNumber(v);
    const bool closed = BuildType == TankClosed;
    // Values that do not apply are skipped rather than left out, so that the later cells stay
    // under their own titles.
    clipboard.AddExcelNumberOrSkip(closed, NetworkHeightMax);
    clipboard.AddExcelNumberOrSkip(closed, InitialPressure);
    clipboard.AddExcelNumber(InitialFilling);
    clipboard.AddExcelNumberOrSkip(closed, CalculatedInitialPressure);
    clipboard.AddExcelNumberOrSkip(closed, PressureMax);
    clipboard.AddExcelNumber(CalculatedVolume);
    clipboard.AddExcelTextOrSkip(BuildType != TankOpened, TranslateText(Type));
    clipboard.AddExcelTextOrSkip(BuildType != TankOpened, TranslateText(SizeInUse()));
}

void TExpansionTank::AddUsedMaterials(TUsedMaterial &used) const
{
    const std::unique_ptr<TankDBItem> tank = FindTankLine(Type);
    if (!tank)
        return;
    const QString size = SizeInUse();
    // The estimate code is set on the last item of the list, so it may only follow an AddItem that
    // really appended one; otherwise it would land on a different material.
    if (used.AddItem(TUsedMaterialItem(DeviceDBType::Tank, tank->GetFullName(size), Type, 1.0f,
                                       Tr(QStringLiteral("IDS_NUMBEROFPIECES")))))
        used.SetLastItemEstimateCode(tank->GetEstimateCode(size));
}

QString TExpansionTank::HomePage() const
{
    const std::unique_ptr<TankDBItem> tank = FindTankLine(Type);
    // The stored type may belong to a tank of the other build type, for instance after the build
    // type was changed. Its page is then not offered.
    if (!tank || tank->GetBuildType() != BuildType)
        return {};
    return tank->GetWebHomePage();
}

void RegisterExpansionTankReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    // Each \\tqr makes the tab stop after it right-aligned, so the numbers line up at 3312 and
    // 7776 with their units just behind. One such row holds two values side by side.
    const QString row3 =
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    // clang-format off
    const QString plain[17] = {
        crlf + QStringLiteral("#ID_TANK0#:") + crlf,
        QStringLiteral("#ID_TANK1#: %.1f l") + crlf,
        QStringLiteral("#ID_TANK2#: %.1f l") + crlf,
        QStringLiteral("#ID_TANK3#: %.1f l") + crlf,
        QStringLiteral("#ID_TANK4#: %.0f/"),
        QStringLiteral("%.0f °C") + crlf,
        QStringLiteral("#ID_TANK6#: %.2f") + crlf,
        QStringLiteral("#ID_TANK7#: %.2f %%") + crlf,
        QStringLiteral("#ID_TANK8#: %.1f l") + crlf,
        QStringLiteral("#ID_TANK9#: %.1f m") + crlf,
        QStringLiteral("#ID_TANK10a#: %.1f #ID_TANK10b#") + crlf,
        QStringLiteral("#ID_TANK11#: %.0f %%") + crlf,
        QStringLiteral("#ID_TANK12#: %.1f #ID_TANK10b#") + crlf,
        QStringLiteral("#ID_TANK13#: %.1f #ID_TANK10b#") + crlf,
        QStringLiteral("#ID_TANK14#: %.1f l") + crlf,
        QStringLiteral("#ID_TANK15#: %s") + crlf,
        QStringLiteral("#ID_TANK14#: %.1f l") + crlf,
    };
    const QString rtf[17] = {
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 {\\b #ID_TANK0#:}\\par ") + crlf,
        row3 + QStringLiteral("#ID_TANK1#:\\tab %.1f\\tab l\\tab "),
        QStringLiteral("#ID_TANK2#:\\tab %.1f\\tab l\\par ") + crlf,
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384 #ID_TANK3#:\\tab %.1f\\tab l\\par "),
        row3 + QStringLiteral("#ID_TANK4#:\\tab %.0f/"),
        QStringLiteral("%.0f\\tab °C\\tab "),
        QStringLiteral("#ID_TANK6#:\\tab %.2f\\par ") + crlf,
        row3 + QStringLiteral("#ID_TANK7#:\\tab %.2f\\tab %%\\tab "),
        QStringLiteral("#ID_TANK8#:\\tab %.1f\\tab l\\par ") + crlf,
        row3 + QStringLiteral("#ID_TANK9#:\\tab %.1f\\tab m\\tab "),
        QStringLiteral("#ID_TANK10a#:\\tab %.1f\\tab #ID_TANK10b#\\par ") + crlf,
        row3 + QStringLiteral("#ID_TANK11#:\\tab %.0f\\tab %%\\tab "),
        QStringLiteral("#ID_TANK12#:\\tab %.1f\\tab #ID_TANK10b#\\par ") + crlf,
        row3 + QStringLiteral("#ID_TANK13#:\\tab %.1f\\tab #ID_TANK10b#\\tab "),
        QStringLiteral("#ID_TANK14#:\\tab %.1f\\tab l\\par ") + crlf,
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 {\\b #ID_TANK15#: %s}\\par "),
        QStringLiteral("{\\b #ID_TANK14#:\\tab %.1f\\tab l}\\par ") + crlf,
    };
    // clang-format on
    for (int k = 0; k < 17; ++k) {
        // The 17 entries take 3350 to 3366 and 3370 to 3386. The bases are 20 apart, so a plain
        // set of more than 20 lines would run into the RTF numbers.
        RegisterStringResource(TankReportPlain + k, plain[k]);
        RegisterStringResource(TankReportRtf + k, rtf[k]);
    }
}
