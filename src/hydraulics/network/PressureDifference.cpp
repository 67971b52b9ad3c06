/*
 * Models a differential pressure regulator: a controller valve that holds a reference pressure,
 * together with the pressures before and after it. CalculateKv is the core: from flow, density and
 * the minimal loss it proposes a size, then finds the pressures at the design point and at the
 * operating point, as its step bits ask. Its results stay in the item's own pressures and in the
 * active mode of Hydraulic, from where reports, clipboard and storage take them. The clipboard
 * copy runs all steps first, while WriteDescription prints what is there.
 */
#include "PressureDifference.h"

#include "CatalogueItems.h"
#include "HydraulicReport.h"

#include "core/ClipboardStream.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"

#include <cmath>

namespace {

// Translates the version of the regulator's record into the one its reference point is read with:
// 53 and above give 52, 52 gives 51, and anything older gives 50.
qint16 RegulatorPointCode(qint16 version)
{
    return version >= 53 ? 52 : version == 52 ? 51 : 50;
}

} // namespace

// The project's hydraulic defaults are for pipes and valves: a regulator
// takes none.
TPressureDifference::TPressureDifference() : THydraulicElement(KindPressureDifference)
{
    ReferencePoint.Clear();
}

// The pressures are compared exactly, calculated ones included, so a recalculation alone can make
// two regulators differ.
bool operator==(const TPressureDifference &a, const TPressureDifference &b)
{
    return SameItemHeader(a, b) && a.ReferencePoint == b.ReferencePoint && a.ReferencePressure == b.ReferencePressure &&
           a.OutPressure == b.OutPressure && a.ProportionBand == b.ProportionBand && a.InPressure == b.InPressure &&
           a.MinimalPressureLoss == b.MinimalPressureLoss && a.Hydraulic == b.Hydraulic;
}

qint16 TPressureDifference::HydraulicVersion(qint16 version) const
{
    return RegulatingHydraulicVersion(version);
}

// The reference point comes first and needs its own version code, not that of the record. The five
// floats follow without names, so this list and the one in WriteFields must keep the same order.
void TPressureDifference::ReadFields(MyMemoryStream &stream, qint16 version)
{
    ReferencePoint.ReadFromStream(stream, RegulatorPointCode(version));
    for (float *v : {&ReferencePressure, &OutPressure, &ProportionBand, &InPressure, &MinimalPressureLoss})
        StreamReadFloat(stream, *v);
}

void TPressureDifference::WriteFields(MyMemoryStream &stream) const
{
    ReferencePoint.WriteToStream(stream);
    for (float v : {ReferencePressure, OutPressure, ProportionBand, InPressure, MinimalPressureLoss})
        StreamWriteFloat(stream, v);
}

bool TPressureDifference::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::PressureDifference, owner);
}

// Each step bit switches one stage on, and the stages build on each other in the order written.
// False means that a target pressure could not be reached or that an exception was caught; the
// members keep whatever had been assigned by then.
bool TPressureDifference::CalculateKv(int steps)
{
    // The first mode is calculated when it is active, otherwise the second.
    const int m = Hydraulic.Modes[0].Active != 0 ? 0 : 1;
    ModeData &d = Hydraulic.Modes[size_t(m)];
    ValveSelection &valve = Hydraulic.Valve[0];
    const float V = d.Volume;
    const float ro = d.Medium.Ro;
    const float L = d.PressureLossFromPoint;
    const float pRef = ReferencePressure;
    const float pMin = MinimalPressureLoss;
    const DiffPressControllerDBItem *controller = CachedItem(DiffPressControllerCache(), valve.Type);
    // Density and minimal loss must be positive because both stand under the root in the divisor
    // below. Without a usable controller the stages still run, but with simple substitutes for its
    // characteristic.
    const bool usable = controller && ro > 0 && pMin > 0;
    // kvMin: the opening at which the valve loses exactly pMin; (F / kv)² is
    // its loss in Pa at an opening kv.
    const float kvMin = usable ? 10.0f * V / std::sqrt(ro * pMin) : 0.0f;
    // The flow part of the loss formula, free of the opening. With V = 1000, ro = 1000 and pMin =
    // 10000, F is about 316.2 and kvMin about 3.162; (316.2 / 3.162)² gives the 10000 Pa back.
    const float F = ro > 0 ? 10.0f * V / std::sqrt(ro) : 0.0f;
    bool result = true;
    try {
        if (steps & KvClearErrors)
            Hydraulic.CalcErrors = 0;
        if (steps & KvRecommendSize) {
            // Cleared before the test, so that a proposal from an earlier controller does not
            // survive when none can be made now.
            valve.RecommendedSize.clear();
            if (usable)
                valve.RecommendedSize = controller->FindSizeForKv(kvMin);
        }
        // The size in use after the recommendation, so that an automatic
        // controller is calculated with the size just chosen.
        const QString S = valve.SizeInUse();
        // Design point: the valve loses exactly pMin, and the inlet pressure follows from that.
        // Without a usable controller the outlet is taken as pRef and the inlet as pRef + pMin.
        if (steps & KvDesignPoint) {
            d.TotalPressureLoss = pMin;
            OutPressure = pRef;
            if (usable) {
                OutPressure = float(controller->GetPressureAtKv(S, kvMin, pRef));
                bool reachable = true;
                // The outlet pressure found for kvMin only serves to form the target, outlet plus
                // pMin; this call then replaces it with the outlet pressure that belongs to that
                // target.
                OutPressure =
                    float(controller->GetPressureForTarget(S, OutPressure + d.TotalPressureLoss, F, pRef, reachable));
                if (!reachable)
                    result = false;
                // L is added only after the solution, as the target above concerns the valve
                // alone. With an outlet of 10500, pMin = 10000 and L = 2000, the total loss
                // becomes 12000 and InPressure 22500.
                d.TotalPressureLoss += L;
            }
            InPressure = OutPressure + d.TotalPressureLoss;
        }
        // Operating point: InPressure is now the given value and the outlet is sought. After the
        // design stage it is the pressure just found; when this stage runs alone, it is the one
        // already in the item.
        if (steps & KvOperatingPoint) {
            if (usable) {
                bool ok = true;
                OutPressure = float(controller->GetPressureAtKv(S, kvMin, pRef));
                // The pressure found here is overwritten by the next solution; what remains of
                // this call is ok, which can still turn the result to false.
                OutPressure = float(controller->GetPressureForTarget(S, OutPressure + d.TotalPressureLoss, F, pRef, ok));
                bool reachable = true;
                // L is lost outside the valve, so the valve sees only InPressure - L. With 22500
                // and 2000 the target is 20500.
                OutPressure = float(controller->GetPressureForTarget(S, InPressure - L, F, pRef, reachable));
                if (!reachable)
                    result = false;
                // Needs the final outlet pressure, so it has to follow the solution above.
                ProportionBand = float(controller->GetBasePressure(S, pRef, OutPressure));
                if (!ok)
                    result = false;
            } else {
                OutPressure = pRef;
                ProportionBand = 0;
            }
            // The total again contains L: 22500 - 10500 = 12000, of which the valve takes 10000.
            // The reports subtract L to show the valve's share.
            d.TotalPressureLoss = InPressure - OutPressure;
        }
    } catch (...) {
        return false;
    }
    return result;
}

QString TPressureDifference::GetReferencePointCreatedName() const
{
    TConnectionPoint point = ReferencePoint;
    return ExpandNameMacros(point.GetName(), Hydraulic.PathName, Hydraulic.PartPathName, QString(), false);
}

// The catalogue supplies the name for the size in use; if it lacks the type, the name is put
// together from type and size.
QString TPressureDifference::GetControllerName() const
{
    const ValveSelection &valve = Hydraulic.Valve[0];
    if (const DiffPressControllerDBItem *controller = CachedItem(DiffPressControllerCache(), valve.Type))
        return controller->GetFullName(SizeInUse());
    return DeviceDBItem::GetFullNameFromBase(valve.Type, SizeInUse());
}

void TPressureDifference::WriteDescription(TPrintfStringStream &stream, bool rtf)
{
    const int base = rtf ? PressureDifferenceReportRtf : PressureDifferenceReportPlain;
    const ModeData &d = Hydraulic.Modes[0];
    WriteElementTitle(stream, base, GetName());
    WriteConnectionRows(Hydraulic, stream, rtf);
    stream.WriteResourceText(base + 1, GetReferencePointCreatedName());
    stream.WriteResourceText(base + 2, GetControllerName());
    const float values[] = {ReferencePressure,    OutPressure,
                            InPressure,           d.Volume,
                            MinimalPressureLoss,  d.TotalPressureLoss - d.PressureLossFromPoint,
                            ProportionBand,       d.PressureLossFromPoint};
    for (int k = 0; k < 8; ++k)
        stream.WriteResourceFloat(base + 3 + k, true, values[k]);
}

bool TPressureDifference::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    CalculateKv(KvAll);
    ElementCopy copy;
    copy.RtfTemplate = QStringLiteral("PressureDifferenceRTFHeader");
    copy.TitleKey = QStringLiteral("IDS_PRESSUREDIFFERENCEBIFFTITLE+");
    // Name, reference point, type, size and eight numbers take 12 of the 16 cells, which leaves
    // four for the connections from column 1 on.
    copy.HeaderCells = 16;
    copy.Describe = [this](TPrintfStringStream &stream, bool rtf) { WriteDescription(stream, rtf); };
    copy.Row = [&] {
        const ModeData &d = Hydraulic.Modes[0];
        clip.AddExcelText(TranslateFreeText(GetName()));
        WriteBiffConnections(Hydraulic, clip, 1);
        clip.AddExcelText(GetReferencePointCreatedName());
        clip.AddExcelText(TranslateText(Hydraulic.Valve[0].Type));
        clip.AddExcelText(TranslateText(SizeInUse()));
        for (float v : {ReferencePressure, OutPressure, InPressure, d.Volume, MinimalPressureLoss,
                        d.TotalPressureLoss - d.PressureLossFromPoint, ProportionBand, d.PressureLossFromPoint})
            clip.AddExcelNumber(v);
        return true;
    };
    WriteElementCopy(*this, clip, copy);
    WriteNativeForm(clip.Native);
    return true;
}

void TPressureDifference::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32PressureDifference"));
    DBItem::WriteXML(node, path);
    ReferencePoint.WriteXML(node, 0);
    const std::pair<const char *, float> values[] = {{"ReferencePressure", ReferencePressure},
                                                     {"OutPressure", OutPressure},
                                                     {"ProportionBand", ProportionBand},
                                                     {"InPressure", InPressure},
                                                     {"MinimalPressureLoss", MinimalPressureLoss}};
    for (const auto &[name, value] : values)
        AddXmlFloatChild(node, QString::fromLatin1(name), value);
    Hydraulic.WriteXML(node);
}

// A ConnectionPoint element directly under the node is the reference point, whatever its index;
// the regulator has no other of its own. The names in this table must match those in WriteXML, or
// a value would be skipped silently.
bool TPressureDifference::ReadXML(XmlNode node, QString &path)
{
    const std::pair<const char *, float *> values[] = {{"ReferencePressure", &ReferencePressure},
                                                       {"OutPressure", &OutPressure},
                                                       {"ProportionBand", &ProportionBand},
                                                       {"InPressure", &InPressure},
                                                       {"MinimalPressureLoss", &MinimalPressureLoss}};
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
        else if (name == QLatin1String("ConnectionPoint"))
            ReferencePoint.ReadXML(child);
        else if (name == QLatin1String("Hydraulic"))
            Hydraulic.ReadXML(child);
        else
            for (const auto &[field, target] : values)
                if (name == QLatin1String(field)) {
                    ReadXmlNodeFloat(child, *target);
                    break;
                }
    }
    return true;
}

// Besides naming the regulator after its two ends, this folds the prefix of the reference point,
// which is not part of the joined name.
void TPressureDifference::ConvertOldProjectItems(TDataModuleForm &container)
{
    RenameStoredItems(container, ItemCode::PressureDifference, [] { return new TPressureDifference; },
                      [](DBItem &item) {
                          auto &regulator = static_cast<TPressureDifference &>(item);
                          regulator.ReferencePoint.FoldPrefix();
                          regulator.SetName(JoinConnectionNames(regulator.Hydraulic.ConnectionPoint[0].GetName(),
                                                                regulator.Hydraulic.ConnectionPoint[1].GetName()));
                      });
}

// The numbers are offsets from the plain and RTF bases and have to agree with the order in which
// WriteDescription writes its values.
void RegisterPressureDifferenceReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString rtf1 =
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    const auto key = [](int n) { return QStringLiteral("#ID_PRESSUREDIFFERENCE%1#").arg(n); };
    RegisterStringResource(PressureDifferenceReportPlain, QStringLiteral("%s") + crlf);
    RegisterStringResource(PressureDifferenceReportRtf,
                           QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf);
    RegisterStringResource(PressureDifferenceReportPlain + 1, key(1) + QStringLiteral(": %s") + crlf);
    RegisterStringResource(PressureDifferenceReportRtf + 1,
                           QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312 ") + key(1) +
                               QStringLiteral(":\\tab %s\\par "));
    RegisterStringResource(PressureDifferenceReportPlain + 2, key(2) + QStringLiteral(": %s") + crlf);
    RegisterStringResource(PressureDifferenceReportRtf + 2,
                           QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038 ") + key(2) + QStringLiteral(": %s\\par "));
    // Lines 3 to 10: a number each, two on one RTF line.
    for (int n = 3; n <= 10; ++n) {
        const QString format = n == 6 ? QStringLiteral("%.1f") : QStringLiteral("%.0f");
        const QString unit = n == 6 ? QStringLiteral("kg/h") : QStringLiteral("Pa");
        RegisterStringResource(PressureDifferenceReportPlain + n,
                               key(n) + QStringLiteral(": ") + format + QLatin1Char(' ') + unit + crlf);
        // Odd lines set the tab stops and end in a tab, even ones end the paragraph, so 3 and 4
        // share an RTF line, as do 9 and 10. Adding a single line in between would shift this
        // pairing.
        const bool first = n % 2 == 1;
        RegisterStringResource(PressureDifferenceReportRtf + n,
                               (first ? rtf1 : QString()) + key(n) + QStringLiteral(":\\tab ") + format +
                                   QStringLiteral("\\tab ") + unit + (first ? QStringLiteral("\\tab ") : QStringLiteral("\\par ") + crlf));
    }
}
