/*
 * Models valve product lines: which modes of use a valve type allows, what pressure a size loses
 * at a flow, and which preset position suits a required pressure or flow. An item holds sizes, and
 * each size holds a list of positions whose figures mean different things depending on the item's
 * flags, its resistance mode and the size's PositionMasterString. Losses from all paths end in
 * ValveLossFromResistance, while GetPressureLoss and GetPresetting choose which figure goes in.
 * The readers must know type and flags before they reach the sizes, because these decide which
 * fields are present. CheckValues refuses figures the calculations would divide by, and positions
 * whose volumes do not ascend.
 */
#include "ValveDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

using namespace CatalogueXml;

namespace {

// One row for each valve type. In Modes bit i allows mode i, the form in which AllowedModes hands
// it out.
struct ValveTypeRow {
    const char *Code;
    const char *XmlName;
    quint16 Modes;
};

// The row number is the stored Type_, so rows must keep their places. 0x151 has bits 0, 4, 6 and 8
// set and allows those modes; 0x12 allows 1 and 4.
constexpr ValveTypeRow kValveTypes[ValveTypeCount] = {
    {"N", "Normal", 0x151},
    {"T", "Thermostatic", 0x12},
    {"TE", "ThermostaticWithPresetting", 0xB4},
    {"TV", "ThermostaticWithAlteringDT", 0x1A},
    {"Z", "TurnOffOnly", 0x10},
    {"V", "VolumeControl", 0x100},
};

// Entry i names ResistMode i: ReadXML stores the index it finds and WriteXML indexes with the
// stored value, so the order is fixed.
const char *const kResistNames[] = {"kv", "zeta", "dp"};

double RoundPa(double loss)
{
    // Halves go upwards: 2.5 becomes 3 and -2.5 becomes -2.
    return std::floor(loss + 0.5);
}

QString ModeText(int mode)
{
    return Languages().TextOrKey(QStringLiteral("IDS_VALVEUSINGMODES+") + QString::number(mode));
}

// A printf format with one floating-point conversion and, besides it, "%%"
// only: anything else could read an argument that is not there.
bool IsSingleNumberFormat(const QString &format)
{
    // Takes flags, a width and a precision in digits only. A "*" is left out because it would read
    // its width from a further argument.
    static const QRegularExpression conversion(QStringLiteral("%[-+ 0#]*[0-9]*(\\.[0-9]+)?[fFeEgG]"));
    int conversions = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        // Anchored at i, so the conversion must begin at this very percent sign and not somewhere
        // later in the text.
        const QRegularExpressionMatch m = conversion.match(format, i, QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return false;
        ++conversions;
        // One less than the match, since the loop itself steps on by one.
        i += m.capturedLength() - 1;
    }
    // "%.1f l/h" and "%.0f%%" pass; a text without a conversion or with two of them does not.
    return conversions == 1;
}

} // namespace

// These five modes and the four of ValveUsingModeIsPreset share the numbers 0 to 8 between them
// without overlap, so a new mode needs a place in one of the two.
bool ValveUsingModeInSet(int mode)
{
    return mode == 1 || mode == 4 || mode == 5 || mode == 6 || mode == 7;
}

bool ValveUsingModeIsPreset(int mode)
{
    return mode == 0 || mode == 2 || mode == 3 || mode == 8;
}

bool ValveUsingModeWithPosition(int mode)
{
    return mode == 6 || mode == 7;
}

// Two valves clash only when both are to be preset, as with modes 0 and 8; 0 and 6 go together.
bool ValveUsingModesCompatible(int a, int b)
{
    return !(ValveUsingModeIsPreset(a) && ValveUsingModeIsPreset(b));
}

// A preset mode shows its position in any case. Modes 6 and 7 show theirs only when nothing has
// been shown before, and the remaining modes show none.
bool ValvePositionIsShown(const QString &valveTypeName, int mode, bool nothingShownYet)
{
    if (valveTypeName.isEmpty())
        return false;
    if (ValveUsingModeIsPreset(mode))
        return true;
    if (ValveUsingModeWithPosition(mode))
        return nothingShownYet;
    return false;
}

int GetValveUsingModeIndex(const QString &comboText, bool hasSelection)
{
    if (!hasSelection)
        return ValveNoValve;
    // The mode is found again by its text in the current language, so the combo must have been
    // filled in that language. If two modes had the same text, the lower number would win.
    for (int i = 0; i <= 8; ++i)
        if (ModeText(i) == comboText)
            return i;
    return ValveNoValve;
}

QString ValveTypeCode(int type)
{
    return type >= 0 && type < ValveTypeCount ? QString::fromLatin1(kValveTypes[type].Code) : QString();
}

// The comparison is exact, upper and lower case included; -1 tells the caller that the code is
// unknown.
int ValveTypeOfCode(const QString &code)
{
    for (int i = 0; i < ValveTypeCount; ++i)
        if (code == QLatin1String(kValveTypes[i].Code))
            return i;
    return -1;
}

double ValveLossFromResistance(double r, int resistMode, double V, double rho, qint16 DN)
{
    double loss = 0;
    switch (resistMode) {
    case ResistKv: {
        // A kv of 0 means that no figure is known, and the result is no loss rather than a
        // division by zero.
        if (r == 0)
            return 0;
        // The flow comes in m³/s and kv counts in m³/h at 1 bar. A flow of 0.0001 m³/s is 0.36
        // m³/h; through kv 1.2 at rho 1000 that gives 0.3² bar, or 9000 Pa.
        const double q = V * 3600 / r;
        loss = q * q * 100000 * rho / 1000;
        break;
    }
    case ResistZeta: {
        // DN in mm gives the area in m². DN 20 at 0.000314 m³/s flows at about 1 m/s, so zeta 2 at
        // rho 1000 loses about 1000 Pa.
        const double area = double(DN) * DN * std::numbers::pi / 4000000.0;
        if (area <= 0)
            return 0;
        const double w = V / area;
        loss = r * w * w * rho / 2;
        break;
    }
    default:
        // In dp mode the figure is the loss itself, independent of flow and density.
        loss = r;
        break;
    }
    return RoundPa(loss);
}

// --- Positions and sizes ------------------------------------------------------------

double ValvePosition::GetPressureLoss(double V, double rho, int resistMode, qint16 DN, const QString &master,
                                      float opened, quint16 flags) const
{
    // Which figure is the resistance depends on the valve. Normally it is Value; with the master
    // "-" Value holds a volume figure, so the opened value stands in. A volume controller with
    // three parameters keeps the resistance in Value2, and this choice comes last because it
    // overrides both others.
    double r = Value;
    if (master == QLatin1String("-"))
        r = opened;
    if ((flags & ValveFlagVolumeControl) && (flags & ValveFlagThreeParams))
        r = Value2;
    return ValveLossFromResistance(r, resistMode, V, rho, DN);
}

// Turns a position into the flow it stands for, the reverse of the product V * VolumeConstant in
// FormatPositionText. With a constant of 3600000 a figure of 360 is 0.0001 m³/s. A constant of 0
// gives 0 instead of a division.
double ValvePosition::GetVolume(float volumeConstant, const QString &master) const
{
    if (volumeConstant == 0)
        return 0;
    if (master == QLatin1String("-"))
        return Value / volumeConstant;
    // Without the master "-" the figure is the number the position's text begins with: "12 l/h"
    // counts as 12, and a text that does not begin with a number gives 0.
    static const QRegularExpression leading(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(PositionString.GetText().trimmed());
    return m.hasMatch() ? m.captured(0).toDouble() / volumeConstant : 0;
}

double ValveSubType::GetPositionValue(const QString &position) const
{
    for (const ValvePosition &p : Positions)
        if (p.PositionString.GetText() == position)
            return p.Value;
    // GetPressureLoss takes this 0 for an unknown position as no resistance and leaves the loss at
    // 0.
    return 0;
}

double ValveSubType::GetLastPositionValue() const
{
    return Positions.empty() ? 0 : Positions.back().Value;
}

QString ValveSubType::FormatPositionText(double V) const
{
    const double figure = V * VolumeConstant;
    // The master string comes from the catalogue and serves as a printf format, so it is tested
    // first. The master "-" and other texts without a single number conversion fall through to the
    // plain number.
    if (!PositionMasterString.isEmpty() && IsSingleNumberFormat(PositionMasterString))
        return DisplayFormat(PositionMasterString, {FormatArg(figure)});
    return UserFloatToStrF(figure, ffFixed, 5, 1);
}

// Chooses the position whose loss at this flow is nearest to the required one. The caller must
// pass status as PresetFound, since the noise test at the end runs only while it still has that
// value. Without positions the text is empty, and loss and status are left as they were.
QString ValveSubType::FindPresettingForPressure(double required, int resistMode, double V, double rho, double &loss,
                                                int &status, quint16 flags)
{
    if (Positions.empty())
        return {};
    size_t best = 0;
    double bestDistance = 0;
    double bestLoss = 0;
    for (size_t i = 0; i < Positions.size(); ++i) {
        const double l =
            Positions[i].GetPressureLoss(V, rho, resistMode, DN, PositionMasterString, OpenedValue, flags);
        const double distance = std::fabs(required - l);
        // The first position sets the mark, and later ones must be strictly nearer, so of two
        // equally near positions the earlier is taken.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            bestLoss = l;
        }
    }
    // The valve's positions are steps: the loss is the chosen position's own
    // at this flow; what it leaves of the required loss stays unbalanced, for
    // the caller to tell.
    loss = bestLoss;
    const size_t last = Positions.size() - 1;
    // Positions are taken to run from the most throttled to the most open, so at the first one
    // nothing more can be throttled. With a loss of 5000 Pa a requirement of 5400 still passes,
    // while 5600 is above 5500 and is reported.
    if (best == 0 && required > 1.1 * loss)
        status = PresetCannotThrottle;
    // At the last position no smaller loss is to be had. Up to 1 Pa too much is tolerated, as
    // losses are rounded to whole pascals.
    if (best == last && loss - required > 1.0)
        status = PresetLosesTooMuch;
    if (status == PresetFound) {
        // A limit that is not positive is replaced by 20000, and the value is stored in the size
        // itself, which is why this method is not const.
        if (NoiceLimit <= 0)
            NoiceLimit = 20000;
        if (required > NoiceLimit)
            status = PresetAboveNoiseLimit;
    }
    return Positions[best].PositionString.GetText();
}

// Finds the setting for a flow, not for a pressure. The nearest position supplies the loss, while
// the text is either that position's own or the flow written as a figure. A pressure of 0 means
// that none is required and only the valve's own loss is wanted, which is how GetPressureLoss
// calls it.
QString ValveSubType::FindPresettingForVolume(double pressure, int resistMode, double V, double rho, double &loss,
                                              int &status, quint16 flags) const
{
    if (Positions.empty())
        return {};
    size_t best = 0;
    double bestDistance = 0;
    for (size_t i = 0; i < Positions.size(); ++i) {
        const double distance = std::fabs(V - Positions[i].GetVolume(VolumeConstant, PositionMasterString));
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const double first = Positions.front().GetVolume(VolumeConstant, PositionMasterString);
    const double last = Positions.back().GetVolume(VolumeConstant, PositionMasterString);
    QString text;
    // Comparing with the first and last position alone is enough only because the volumes ascend,
    // which CheckValues demands of volume controllers.
    if (first <= V && V <= last) {
        // With the master "-" only the listed positions can be set, so the nearest one is named.
        // Otherwise the scale is continuous and the flow itself is the setting, even between two
        // positions.
        text = PositionMasterString == QLatin1String("-") ? Positions[best].PositionString.GetText()
                                                          : FormatPositionText(V);
    } else {
        // Outside the range there is no setting to name, but the loss is still worked out from the
        // nearest position.
        text = QStringLiteral("-");
        status = PresetFlowOutOfRange;
    }
    loss = Positions[best].GetPressureLoss(V, rho, resistMode, DN, PositionMasterString, OpenedValue, flags);
    // A valve losing 8000 Pa of a required 12000 is taken to use up the whole 12000. Only a loss
    // more than 1 Pa above the requirement stays as it is and is reported, which replaces an
    // earlier PresetFlowOutOfRange.
    if (pressure != 0) {
        if (loss - pressure > 1.0)
            status = PresetLosesTooMuch;
        else
            loss = pressure;
    }
    return text;
}

int ValveSubType::FillPositionCombo(QStringList &entries, const QString &selected) const
{
    entries.clear();
    for (const ValvePosition &p : Positions)
        entries << p.PositionString.GetText();
    // A text not in the list selects the first entry, and an empty list gives -1.
    const int at = int(entries.indexOf(selected));
    return at >= 0 ? at : (entries.isEmpty() ? -1 : 0);
}

// --- Item ----------------------------------------------------------------------------

ValveDBItem::ValveDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

void ValveDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    QString code;
    parser >> code;
    const int type = ValveTypeOfCode(code);
    if (type < 0)
        TextVersionError(parser);
    Type_ = qint16(type);
    // Cleared first because the bits are only ever added below.
    UsageBits = 0;
    // The six columns fill bits 0 to 5 in order. The seventh number is not a yes or no but the
    // whole of Flags.
    for (int bit = 0; bit < 6; ++bit) {
        qint16 on = 0;
        parser >> on;
        if (on != 0)
            UsageBits |= quint16(1u << bit);
    }
    qint16 flags = 0;
    parser >> flags;
    Flags = quint16(flags);
    QString mode;
    parser >> mode;
    // Only the first letter counts, in either case, so "kvs" as written by WriteText and "kv" mean
    // the same.
    const QChar first = mode.isEmpty() ? QChar() : mode[0].toUpper();
    if (first == QLatin1Char('K'))
        ResistMode = ResistKv;
    else if (first == QLatin1Char('Z'))
        ResistMode = ResistZeta;
    else if (first == QLatin1Char('D'))
        ResistMode = ResistDp;
    else
        TextVersionError(parser);
    ReadParserList(parser, Sizes, [&](ValveSubType &s) {
        qint16 positions = 0;
        ReadParserText(parser, s.SizeName);
        parser >> s.DN >> s.NoiceLimit >> positions >> s.OpenedValue;
        // The text has no field names, so each optional field is read under the condition
        // WriteText writes it under, and type and flags must be known by now. The version tests
        // come on top: version 0 has no volume fields, and MinimalPressureRequest begins with
        // version 2.
        if (IsThermostaticType())
            parser >> s.ThermostaticValue;
        if ((Flags & ValveFlagVolumeControl) && version >= 1)
            parser >> s.VolumeConstant >> s.PositionMasterString;
        if (version >= 2)
            parser >> s.MinimalPressureRequest;
        for (int k = 0; k < positions; ++k) {
            ValvePosition p;
            ReadParserText(parser, p.PositionString);
            parser >> p.Value;
            if (Flags & ValveFlagThreeParams)
                parser >> p.Value2;
            s.Positions.push_back(p);
        }
        // In the text the estimate code follows the positions; in the binary form it stands before
        // their count.
        parser >> s.EstimateCode;
    });
}

bool ValveDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    // The attributes belong to the item's start element and are fetched before the reading of the
    // children moves the parser on.
    const QString type = parser.Attribute(QStringLiteral("Type"));
    int typeIndex = -1;
    for (int i = 0; i < ValveTypeCount; ++i)
        if (type == QLatin1String(kValveTypes[i].XmlName))
            typeIndex = i;
    if (typeIndex < 0)
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+17"), {type});
    Type_ = qint16(typeIndex);
    const QString resist = parser.Attribute(QStringLiteral("ResistMode"));
    int resistIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (resist == QLatin1String(kResistNames[i]))
            resistIndex = i;
    if (resistIndex < 0)
        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+17"), {resist});
    ResistMode = qint16(resistIndex);
    // The bits of UsingFlags are added to this, so those of an earlier read must not remain.
    UsageBits = 0;
    // Must be known before the first position, because it decides which field ResistValue goes
    // into. The volume control flag arrives later with UsingFlags, and the reading of sizes does
    // not depend on it.
    Flags = parser.Attribute(QStringLiteral("ThreePositionParam")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
                ? ValveFlagThreeParams
                : 0;
    Version = CurrentVersion;
    Sizes.clear();
    return ReadNameBaseItemXML(*this, parser, NameBase, true, [&] {
        if (IsStart(parser, "ValveSubType")) {
            ValveSubType s;
            ReadXMLSizeParts(parser, QStringLiteral("ValveSubType"), s, [&] {
                if (IsContent(parser, "DN"))
                    s.DN = Short(parser);
                else if (IsContent(parser, "NoiceLimit"))
                    s.NoiceLimit = Number(parser);
                else if (IsContent(parser, "OpenedValue"))
                    s.OpenedValue = Number(parser);
                else if (IsContent(parser, "ThermostaticValue"))
                    s.ThermostaticValue = Number(parser);
                else if (IsContent(parser, "VolumeConstant"))
                    s.VolumeConstant = Number(parser);
                else if (IsContent(parser, "MinimalPressureRequest"))
                    s.MinimalPressureRequest = Number(parser);
                else if (IsContent(parser, "PositionMasterString"))
                    s.PositionMasterString = Text(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
                else if (IsStart(parser, "Position")) {
                    // A new position for each element, so a value missing from one is not
                    // inherited from the one before.
                    ValvePosition p;
                    ReadChildren(parser, QStringLiteral("Position"), [&] {
                        if (IsStart(parser, "PositionString"))
                            ReadCatalogueXmlText(parser, p.PositionString);
                        else if (IsContent(parser, "ResistValue")) {
                            // With three parameters Value is kept free for Volume and the
                            // resistance goes to Value2; with two, the resistance is Value itself.
                            if (Flags & ValveFlagThreeParams)
                                p.Value2 = Number(parser);
                            else
                                p.Value = Number(parser);
                        } else if (IsContent(parser, "Volume"))
                            p.Value = Number(parser);
                    });
                    s.Positions.push_back(p);
                }
            });
            AddNamedXMLSize(Sizes, s);
        } else if (IsContent(parser, "UsingFlags")) {
            const QString flags = Text(parser).trimmed();
            // Six usage digits and one for volume control: "1000101" sets usage bits 0 and 4 and
            // ValveFlagVolumeControl. The length is checked before the digits are indexed.
            if (flags.size() != 7)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+5"), {Name()});
            for (int bit = 0; bit < 6; ++bit)
                if (flags[bit] == QLatin1Char('1'))
                    UsageBits |= quint16(1u << bit);
            if (flags[6] == QLatin1Char('1'))
                Flags |= ValveFlagVolumeControl;
        }
    });
}

void ValveDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; normál szelep adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCatalogueQuoted(stream, ValveTypeCode(Type_));
    WriteCatalogueText(stream, QStringLiteral(" ; Szelep típus (N=normál; T=term.; TE=term. előbeállítással; TV=term., "
                                              "változó arányossági sávval is; Z=csak elzárásra, V=csak térfogatáram "
                                              "szabályzásra)\r\n"));
    WriteCatalogueText(stream, QStringLiteral(";Rad\tEgycs.\tPadló\tHőcs.\tNormál\tBővítés\ttérf. szab.\r\n "));
    // These six columns and the Flags number after them form one row that ReadText takes as seven
    // numbers, so none may be left out.
    for (int bit = 0; bit < 6; ++bit)
        WriteCatalogueShort(stream, (UsageBits >> bit) & 1 ? 1 : 0);
    WriteCatalogueText(stream, QString::number(Flags));
    WriteCatalogueText(stream, QStringLiteral(" ; felhasználhatóság\r\n"));
    WriteCatalogueQuoted(stream, ResistMode == ResistKv     ? QStringLiteral("kvs")
                                 : ResistMode == ResistZeta ? QStringLiteral("zeta")
                                                            : QStringLiteral("dp"));
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
    WriteCatalogueSizeCount(stream, Sizes.size());
    for (const ValveSubType &s : Sizes) {
        WriteCatalogueText(stream, IsThermostaticType() ? QStringLiteral("; Méret\tdn\tpZaj\tN\tkvs\tkv2K\r\n")
                                                        : QStringLiteral("; Méret\tdn\tpZaj\tN\tkvs\r\n"));
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueShort(stream, s.DN);
        WriteCatalogueFloat(stream, s.NoiceLimit);
        WriteCatalogueShort(stream, qint16(s.Positions.size()));
        WriteCatalogueFloat(stream, s.OpenedValue);
        // The optional columns follow Type_ and Flags just as in ReadText; a condition changed in
        // one place only would shift the rest of the catalogue.
        if (IsThermostaticType())
            WriteCatalogueFloat(stream, s.ThermostaticValue);
        if (Flags & ValveFlagVolumeControl) {
            WriteCatalogueFloat(stream, s.VolumeConstant);
            WriteCatalogueQuoted(stream, s.PositionMasterString);
        }
        // Written without a condition, because the header announces CurrentVersion and ReadText
        // expects the field from version 2 on.
        WriteCatalogueFloat(stream, s.MinimalPressureRequest);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
        for (const ValvePosition &p : s.Positions) {
            WriteTabTextField(stream, p.PositionString);
            WriteCatalogueFloat(stream, p.Value);
            if (Flags & ValveFlagThreeParams)
                WriteCatalogueFloat(stream, p.Value2);
            WriteCatalogueText(stream, QStringLiteral("\r\n"));
        }
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\t; Költségvetés azonosító\r\n\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
}

void ValveDBItem::WriteXML(TXMLWriter &writer)
{
    // Type_ and ResistMode index the name tables directly, so both must be in range by now; the
    // readers refuse other values.
    QString attributes = XmlAttributeText(QStringLiteral("Type"), QString::fromLatin1(kValveTypes[Type_].XmlName)) +
                         XmlAttributeText(QStringLiteral("ResistMode"), QString::fromLatin1(kResistNames[ResistMode]));
    if (Flags & ValveFlagThreeParams)
        attributes += XmlAttributeText(QStringLiteral("ThreePositionParam"), QStringLiteral("yes"));
    const QString element = OpenItemXML(writer, *this, attributes.trimmed());
    Element(writer, 2, QStringLiteral("NameBase"), NameBase.GetText(), true);
    QString flags;
    // The digits run from bit 0 on the left to bit 5, with volume control as the seventh, in the
    // order ReadXML indexes them.
    for (int bit = 0; bit < 6; ++bit)
        flags += (UsageBits >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    flags += (Flags & ValveFlagVolumeControl) ? QLatin1Char('1') : QLatin1Char('0');
    Element(writer, 2, QStringLiteral("UsingFlags"), flags);
    for (const ValveSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("ValveSubType"), QString(), QString(), false);
        Element(writer, 4, QStringLiteral("SizeName"), s.SizeName.GetText());
        Element(writer, 4, QStringLiteral("DN"), QString::number(s.DN));
        Element(writer, 4, QStringLiteral("NoiceLimit"), Float(s.NoiceLimit, 6));
        Element(writer, 4, QStringLiteral("OpenedValue"), Float(s.OpenedValue, 5));
        if (IsThermostaticType())
            Element(writer, 4, QStringLiteral("ThermostaticValue"), Float(s.ThermostaticValue, 5));
        if (Flags & ValveFlagVolumeControl) {
            Element(writer, 4, QStringLiteral("VolumeConstant"), Float(s.VolumeConstant, 5));
            Element(writer, 4, QStringLiteral("PositionMasterString"), s.PositionMasterString);
        }
        Element(writer, 4, QStringLiteral("MinimalPressureRequest"), Float(s.MinimalPressureRequest, 5));
        Element(writer, 4, QStringLiteral("EstimateCode"), s.EstimateCode);
        for (const ValvePosition &p : s.Positions) {
            writer.NewLine(4);
            writer.WriteElement(QStringLiteral("Position"), QString(), QString(), false);
            writer.WriteElement(QStringLiteral("PositionString"), QString(), p.PositionString.GetText(), true);
            const bool three = Flags & ValveFlagThreeParams;
            // The elements mirror the fields ReadXML puts them back into. With the master "-"
            // Value is a volume and goes out as Volume, with Value2 as ResistValue only for three
            // parameters. Otherwise ResistValue stands alone and comes from Value2 or Value.
            if (s.PositionMasterString == QLatin1String("-")) {
                writer.WriteElement(QStringLiteral("Volume"), QString(), Float(p.Value, 6), true);
                if (three)
                    writer.WriteElement(QStringLiteral("ResistValue"), QString(), Float(p.Value2, 6), true);
            } else {
                writer.WriteElement(QStringLiteral("ResistValue"), QString(), Float(three ? p.Value2 : p.Value, 6),
                                    true);
            }
            writer.WriteEndTag(QStringLiteral("Position"));
        }
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("ValveSubType"));
    }
    CloseItemXML(writer, element);
}

int ValveDBItem::WriteStream(MyMemoryStream &stream)
{
    // The layout below is the current one, so the item's version is raised to match before the
    // head is written.
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteShort(stream, Type_);
    StreamWriteShort(stream, qint16(UsageBits));
    StreamWriteShort(stream, qint16(Flags));
    StreamWriteShort(stream, ResistMode);
    WriteStreamList(stream, Sizes, [&](const ValveSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteShort(stream, s.DN);
        StreamWriteFloat(stream, s.NoiceLimit);
        stream.WriteString(s.EstimateCode);
        StreamWriteShort(stream, qint16(s.Positions.size()));
        StreamWriteFloat(stream, s.OpenedValue);
        // Written for every valve type here, whereas the text and XML forms have it for
        // thermostatic types only; ReadStream likewise reads it without a condition.
        StreamWriteFloat(stream, s.ThermostaticValue);
        if (Flags & ValveFlagVolumeControl) {
            StreamWriteFloat(stream, s.VolumeConstant);
            stream.WriteString(s.PositionMasterString);
        }
        StreamWriteFloat(stream, s.MinimalPressureRequest);
        for (const ValvePosition &p : s.Positions) {
            stream.WriteMultiLanguageText(p.PositionString);
            StreamWriteFloat(stream, p.Value);
            if (Flags & ValveFlagThreeParams)
                StreamWriteFloat(stream, p.Value2);
        }
    });
    return 1;
}

int ValveDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, CurrentVersion, NameBase);
    qint16 value = 0;
    StreamReadShort(stream, Type_);
    // Checked at once, since Type_ serves as an index into kValveTypes later on.
    if (Type_ < 0 || Type_ >= ValveTypeCount)
        RefuseValue(QStringLiteral("Type = ") + QString::number(Type_));
    // The bit sets are stored as signed shorts and converted back, which keeps all sixteen bits.
    StreamReadShort(stream, value);
    UsageBits = quint16(value);
    StreamReadShort(stream, value);
    Flags = quint16(value);
    StreamReadShort(stream, ResistMode);
    if (ResistMode < 0 || ResistMode > ResistDp)
        RefuseValue(QStringLiteral("ResistMode = ") + QString::number(ResistMode));
    ReadStreamList(stream, Sizes, [&](ValveSubType &s) {
        qint16 positions = 0;
        ReadStreamText(stream, s.SizeName);
        StreamReadShort(stream, s.DN);
        StreamReadFloat(stream, s.NoiceLimit);
        stream.ReadString(s.EstimateCode);
        StreamReadShort(stream, positions);
        StreamReadFloat(stream, s.OpenedValue);
        StreamReadFloat(stream, s.ThermostaticValue);
        // The flag alone is not enough: version 0 lacks these two fields even for volume
        // controllers, and the defaults of a new size then stay.
        if ((Flags & ValveFlagVolumeControl) && Version >= 1) {
            StreamReadFloat(stream, s.VolumeConstant);
            stream.ReadString(s.PositionMasterString);
        }
        if (Version >= 2)
            StreamReadFloat(stream, s.MinimalPressureRequest);
        for (int k = 0; k < positions; ++k) {
            ValvePosition p;
            ReadStreamText(stream, p.PositionString);
            StreamReadFloat(stream, p.Value);
            if (Flags & ValveFlagThreeParams)
                StreamReadFloat(stream, p.Value2);
            s.Positions.push_back(p);
        }
    });
    return 1;
}

void ValveDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void ValveDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetSizeFullName(size); });
}

void ValveDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const ValveSubType &s) {
        // The texts of the positions are translatable as well, so they are added besides the size
        // names. The leading :: is needed because the member of the same name would hide the free
        // function.
        for (const ValvePosition &p : s.Positions)
            ::AddToDictionary(p.PositionString);
    });
}

// Refuses figures that would spoil the calculations above. All number tests are negated, so a NaN
// is refused too.
void ValveDBItem::CheckValues() const
{
    const auto size = [](const ValveSubType &s) { return s.GetSizeName() + QStringLiteral(": "); };
    for (const ValveSubType &s : Sizes) {
        const bool volume = Flags & ValveFlagVolumeControl;
        // GetVolume divides by this constant.
        if (volume && !(s.VolumeConstant > 0))
            RefuseValue(size(s) + QStringLiteral("VolumeConstant = ") + QString::number(s.VolumeConstant));
        // The zeta formula takes the velocity from the area of DN, so a size without DN would show
        // no loss at all.
        if (ResistMode == ResistZeta && !(s.DN > 0))
            RefuseValue(size(s) + QStringLiteral("DN = ") + QString::number(s.DN));
        if (ResistMode == ResistKv) {
            // In kv mode these figures are divisors. Zeta and dp multiply with theirs or take them
            // directly, so a 0 is allowed there.
            if (!(s.OpenedValue > 0))
                RefuseValue(size(s) + QStringLiteral("kvs = ") + QString::number(s.OpenedValue));
            if (IsThermostaticType() && !(s.ThermostaticValue > 0))
                RefuseValue(size(s) + QStringLiteral("kv2K = ") + QString::number(s.ThermostaticValue));
            const bool firstIsVolume = s.PositionMasterString == QLatin1String("-");
            for (const ValvePosition &p : s.Positions) {
                // Value is tested only where it serves as the kv: with the master "-" it is a
                // volume, and for a volume controller with three parameters the kv is Value2,
                // which the next test covers.
                if (!firstIsVolume && !(volume && (Flags & ValveFlagThreeParams)) && !(p.Value > 0))
                    RefuseValue(size(s) + p.PositionString.GetText() + QStringLiteral(": kv = ") +
                                QString::number(p.Value));
                if ((Flags & ValveFlagThreeParams) && volume && !(p.Value2 > 0))
                    RefuseValue(size(s) + p.PositionString.GetText() + QStringLiteral(": kv = ") +
                                QString::number(p.Value2));
            }
        }
        // FindPresettingForVolume takes the first and last position as the ends of the range, so
        // the volumes must strictly ascend. Positions 100, 200, 150 are refused at the third, and
        // two equal ones at the second.
        if (volume)
            for (size_t i = 1; i < s.Positions.size(); ++i)
                if (!(s.Positions[i].GetVolume(s.VolumeConstant, s.PositionMasterString) >
                      s.Positions[i - 1].GetVolume(s.VolumeConstant, s.PositionMasterString)))
                    RefuseValue(size(s) + s.Positions[i].PositionString.GetText());
    }
}

int ValveDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

ValveSubType *ValveDBItem::GetSubType(int index)
{
    // The pointer leads into Sizes and lasts until that vector changes; an index outside the list,
    // such as the -1 of a failed search, gives null.
    return index >= 0 && index < int(Sizes.size()) ? &Sizes[size_t(index)] : nullptr;
}

qint16 ValveDBItem::GetSizeDN(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? 0 : Sizes[size_t(at)].DN;
}

QString ValveDBItem::GetEstimateCode(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}

QString ValveDBItem::GetNearestSizeName(qint16 DN) const
{
    int best = -1;
    int bestDiff = 0;
    for (size_t i = 0; i < Sizes.size(); ++i) {
        const int diff = std::abs(Sizes[i].DN - DN);
        // Only a strictly smaller difference replaces the best, so for DN 25 between 20 and 30 the
        // one listed first is taken.
        if (best < 0 || diff < bestDiff) {
            best = int(i);
            bestDiff = diff;
        }
    }
    return best < 0 ? QString() : Sizes[size_t(best)].GetSizeName();
}

QString ValveDBItem::GetSizeFullName(const QString &size) const
{
    return GetFullName(NameBase, size, true);
}

int ValveDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    return FillSizeComboEntries(entries, Sizes, withAuto, selected);
}

QString ValveDBItem::GetUsageText() const
{
    // One letter for each usage bit from bit 0 on, so the text begins "R=1 E=0" when bit 0 is set
    // and bit 1 is not. The closing e is the volume control flag, not a usage bit.
    static const char kLetters[] = "REPHNB";
    QString text;
    for (int bit = 0; bit < 6; ++bit)
        text += QLatin1Char(kLetters[bit]) + QStringLiteral("=") + QString::number((UsageBits >> bit) & 1) +
                QLatin1Char(' ');
    return text + QStringLiteral("e=") + QString::number(Flags & ValveFlagVolumeControl ? 1 : 0);
}

quint16 ValveDBItem::AllowedModes() const
{
    return Type_ >= 0 && Type_ < ValveTypeCount ? kValveTypes[Type_].Modes : 0;
}

int ValveDBItem::FillUsingModeCombo(QStringList &entries, QList<int> &modes, int select) const
{
    entries.clear();
    modes.clear();
    int selected = -1;
    for (int i = 0; i <= 8; ++i) {
        if (!(AllowedModes() & (1u << i)))
            continue;
        // Mode 8 is offered only when the first size has a minimal pressure; that one size speaks
        // for the whole list.
        if (i == 8 && (Sizes.empty() || !(Sizes.front().MinimalPressureRequest > 0)))
            continue;
        // The result is a place in the list and not a mode number, since modes that are not
        // allowed are skipped. For type T the list holds modes 1 and 4, so select = 4 gives index
        // 1, and modes turns the index back into the mode.
        if (i == select)
            selected = int(entries.size());
        entries << ModeText(i);
        modes << i;
    }
    return selected >= 0 ? selected : 0;
}

// Keeps an allowed mode and otherwise falls back to the lowest one the type allows: type N with
// mode 1 becomes 0. Only the type's bits count here, not the minimal pressure that
// FillUsingModeCombo also looks at.
int ValveDBItem::CheckUsingMode(int mode) const
{
    if (mode >= 0 && mode <= 8 && (AllowedModes() & (1u << mode)))
        return mode;
    for (int i = 0; i <= 8; ++i)
        if (AllowedModes() & (1u << i))
            return i;
    return ValveNoValve;
}

double ValveDBItem::GetPressureLoss(int mode, const QString &size, double V, double rho,
                                    const QString &position) const
{
    const int at = FindSubType(size);
    if (at < 0)
        return 0;
    const ValveSubType &s = Sizes[size_t(at)];
    double loss = 0;
    // For a volume controller the flow alone determines the position, so mode and position text
    // are not used. The required pressure of 0 asks for the valve's own loss, and the status has
    // no receiver here.
    if (Flags & ValveFlagVolumeControl) {
        int status = 0;
        s.FindPresettingForVolume(0, ResistMode, V, rho, loss, status, Flags);
    } else {
        double r = 0;
        // Picks the resistance for the mode: the last position for the preset modes and mode 5,
        // the thermostatic figure for 1, the opened value for 4, and the named position for 6 and
        // 7.
        switch (mode) {
        case 0:
        case 2:
        case 3:
        case 5:
        case 8:
            r = s.GetLastPositionValue();
            break;
        case 1:
            r = s.ThermostaticValue;
            break;
        case 4:
            r = s.OpenedValue;
            break;
        case 6:
        case 7:
            r = s.GetPositionValue(position);
            break;
        default:
            break;
        }
        // A figure of 0 stands for none given, so the loss stays 0.
        if (r != 0)
            loss = ValveLossFromResistance(r, ResistMode, V, rho, s.DN);
    }
    // In mode 8 the valve needs at least this pressure to work with: a loss of 3000 Pa with a
    // request of 10000 counts as 10000.
    if (mode == 8 && s.MinimalPressureRequest > 0 && s.MinimalPressureRequest > loss)
        loss = s.MinimalPressureRequest;
    return loss;
}

QString ValveDBItem::GetPresetting(double required, int mode, const QString &size, double V, double rho,
                                   double &loss, int &status)
{
    // Set before the search, because the find methods only change it on trouble and the noise test
    // relies on this start value. For an unknown size the text is then empty, the status still
    // PresetFound and loss untouched.
    status = PresetFound;
    const int at = FindSubType(size);
    if (at < 0)
        return {};
    ValveSubType &s = Sizes[size_t(at)];
    QString text;
    // Volume control goes before the mode: such a valve is set by its flow in any mode. Other
    // valves get a setting only in a preset mode; in the rest the text is empty and loss keeps the
    // caller's value.
    if (Flags & ValveFlagVolumeControl)
        text = s.FindPresettingForVolume(required, ResistMode, V, rho, loss, status, Flags);
    else if (ValveUsingModeIsPreset(mode))
        text = s.FindPresettingForPressure(required, ResistMode, V, rho, loss, status, Flags);
    // The same floor as in GetPressureLoss, so that both report the same minimum for mode 8.
    if (mode == 8 && s.MinimalPressureRequest > 0 && s.MinimalPressureRequest > loss)
        loss = s.MinimalPressureRequest;
    return text;
}
