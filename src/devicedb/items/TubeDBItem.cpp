/*
 * Works out the flow hydraulics of pipe sizes and loads, stores and searches the size list of a
 * pipe product line. The friction helpers at the top feed the pressure gradient of a size, and the
 * item's methods by size name look the size up and hand the flow on as a velocity. Choosing a size
 * walks the list upwards and stops at the first one within the limits, so the list must be in
 * ascending order. The text, XML and binary readers each take a new serial number before they
 * touch the sizes, which makes remembered size indices stale. The text and binary formats carry no
 * field names, so their readers and writers must keep the same field order.
 */
#include "TubeDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <numbers>

using namespace CatalogueXml;

// --- Hydraulics -------------------------------------------------------------------

namespace {

// The laws of the friction factor, by the Reynolds number.
enum class FrictionLaw { None, Still, Laminar, Blend, Rough, Colebrook };

// The law below the turbulent ones; Colebrook for all of those.
FrictionLaw LowFrictionLaw(double re)
{
    // Below 0.01 the water counts as standing, which keeps 64 / re away from a division by zero. A
    // negative Reynolds number, from a negative velocity, lands there too.
    if (re < 2300)
        return re < 0.01 ? FrictionLaw::Still : FrictionLaw::Laminar;
    return FrictionLaw::Colebrook;
}

// For a smooth pipe r and limit are both 0, so without the test of r each turbulent flow would
// count as rough. The rough law is asked before the blend: at r = 0.5 the limit is about 697, and
// such a pipe is rough from Re 2300 on.
FrictionLaw TurbulentFrictionLaw(double re, const PipeRoughness &terms)
{
    if (terms.r > 0 && re > terms.limit)
        return FrictionLaw::Rough;
    return re < 2400 ? FrictionLaw::Blend : FrictionLaw::Colebrook;
}

// The diameter comes in mm, hence the division by 1000: 1 m/s in 20 mm at nu = 0.000001 gives
// 20000.
double ReynoldsOf(double v, double nu, double d)
{
    return v * d / nu / 1000.0;
}

// The friction factor, taking the roughness terms only where the flow is
// not laminar.
template <class Roughness>
double FrictionFactor(double v, double nu, double d, Roughness roughness)
{
    if (d <= 0 || nu <= 0)
        return 0;
    const double re = ReynoldsOf(v, nu, d);
    switch (LowFrictionLaw(re)) {
    case FrictionLaw::Still:
        return 0;
    case FrictionLaw::Laminar:
        return 64.0 / re;
    default:
        break;
    }
    // Only here are the roughness terms asked for, so laminar or standing flow does not pay for
    // their logarithm.
    const PipeRoughness &terms = roughness();
    const double r = terms.r;
    // Example: d = 20 and e = 0.2 give r = 0.01, a = 5.14 and a limit of 102800; above it the
    // factor is 1 / 5.14², about 0.0378, whatever the velocity.
    if (TurbulentFrictionLaw(re, terms) == FrictionLaw::Rough)
        return 1.0 / (terms.a * terms.a);
    // Within the blend the turbulent share is taken at Re 2400, the upper end of the range, so the
    // blend meets the Colebrook value there without a jump.
    const double rePrime = re < 2400 ? 2400 : re;
    // x stands for 1 / sqrt(lambda); the start of 6.5 corresponds to a factor of about 0.024.
    double x = 6.5;
    double next = x;
    // Each step puts the last x into the right side of the formula. With r = 0.01 and Re 20000 the
    // values run 6.5, 4.89, 4.941, 4.940 and settle on the fourth step, which gives a factor of
    // about 0.041.
    for (int i = 0; i < ColebrookIterationLimit; ++i) {
        next = -2 * std::log10(r / 3.61 + 2.51 * x / rePrime);
        const double diff = std::fabs(x - next);
        // Written as a negation so that a NaN ends the loop at once instead of running through all
        // the steps.
        if (!(diff >= 0.001))
            break;
        x = next;
    }
    const float turbulent = float(1.0 / (next * next));
    if (re < 2400) {
        // k is the laminar factor at Re 2300, so the blend also joins the laminar law without a
        // jump. At Re 2350 both shares weigh one half.
        const float k = 64.0f / 2300.0f;
        return ((2400 - re) * k + (re - 2300) * turbulent) / 100;
    }
    return turbulent;
}

// Names the law FrictionFactor would use for the same input. The two must choose alike, or
// GradientExceeds would trust a gradient worked out under another law.
FrictionLaw FrictionLawOf(double v, double nu, double d, const PipeRoughness &terms)
{
    if (d <= 0 || nu <= 0)
        return FrictionLaw::None;
    const double re = ReynoldsOf(v, nu, d);
    const FrictionLaw low = LowFrictionLaw(re);
    return low == FrictionLaw::Colebrook ? TurbulentFrictionLaw(re, terms) : low;
}

// Whether the gradient at the velocity v exceeds the limit, told from the
// gradient g already worked out at the velocity w where that can answer
// it: w is v but for its rounding to a float, so under one law of friction
// the two gradients differ in the seventh digit at most, or, where the
// Colebrook iteration takes a step more at one of them, by that step's
// change, below a thousandth. A gradient within a hundredth of the limit,
// or another law at v, is worked out at v.
bool GradientExceeds(const TubeSubType &s, double v, double w, double g, double rho, double nu, float limit)
{
    const double d = s.d;
    const PipeRoughness &terms = s.Roughness();
    // With a limit of 100 a gradient of 98.5 answers the test directly, while 99.5 lies within the
    // hundredth and is worked out again at v. An infinite or NaN g is not relied on either.
    if (std::isfinite(g) && std::fabs(g - double(limit)) > 0.01 * double(limit) &&
        FrictionLawOf(v, nu, d, terms) == FrictionLawOf(w, nu, d, terms))
        return g > double(limit);
    return s.GetPressureGradient(v, rho, nu) > double(limit);
}

} // namespace

// For an r of 0, below 0 or NaN, a and limit stay 0, which TurbulentFrictionLaw reads as a pipe
// without a rough law. A zero diameter is not caught here; the friction functions return 0 for it
// before they read the terms.
PipeRoughness PipeRoughnessOf(double d, double e)
{
    PipeRoughness terms;
    terms.r = e / d;
    if (terms.r > 0) {
        terms.a = 1.14 - 2 * std::log10(terms.r);
        terms.limit = terms.a * 200 / terms.r;
    }
    return terms;
}

double PipeFrictionFactor(double v, double nu, double d, double e)
{
    // Declared outside the lambda because the lambda returns a reference to it, which has to
    // outlive the call.
    PipeRoughness terms;
    return FrictionFactor(v, nu, d, [&]() -> const PipeRoughness & {
        terms = PipeRoughnessOf(d, e);
        return terms;
    });
}

double PipeFrictionFactor(double v, double nu, double d, const PipeRoughness &roughness)
{
    return FrictionFactor(v, nu, d, [&]() -> const PipeRoughness & { return roughness; });
}

// d and e are public fields that anyone may set, so the memo is checked on each call rather than
// cleared by a setter. Comparing the bits instead of the values lets even a NaN match itself,
// which would otherwise be worked out anew each time.
const PipeRoughness &TubeSubType::Roughness() const
{
    const quint32 dBits = std::bit_cast<quint32>(d);
    const quint32 eBits = std::bit_cast<quint32>(e);
    if (!m_roughness.Valid || m_roughness.d != dBits || m_roughness.e != eBits) {
        m_roughness.Terms = PipeRoughnessOf(d, e);
        m_roughness.d = dBits;
        m_roughness.e = eBits;
        m_roughness.Valid = true;
    }
    return m_roughness.Terms;
}

double TubeSubType::GetFlow(double velocity) const
{
    // The 4000000 is the 4 of d²·pi/4 times the 1000000 mm² in a m²: 20 mm at 1 m/s carry about
    // 0.000314 m³/s.
    return double(d) * d * std::numbers::pi / 4000000.0 * velocity;
}

double TubeSubType::GetReynolds(double velocity, double nu) const
{
    return nu > 0 ? velocity * d / nu / 1000.0 : 0;
}

double TubeSubType::GetLimitReynolds() const
{
    // A smooth pipe has no fully rough range, so its limit is infinite here, whereas PipeRoughness
    // keeps 0 for it. Code that compares the two has to allow for that.
    if (d <= 0 || e <= 0)
        return HUGE_VAL;
    const double r = double(e) / d;
    return (1.14 - 2 * std::log10(r)) * 200 / r;
}

double TubeSubType::GetFrictionFactor(double velocity, double nu) const
{
    return PipeFrictionFactor(velocity, nu, d, Roughness());
}

double TubeSubType::GetPressureGradient(double velocity, double rho, double nu) const
{
    if (d <= 0)
        return 0;
    const double lambda = PipeFrictionFactor(velocity, nu, d, Roughness());
    // The Darcy-Weisbach formula, with 1000 turning the loss per mm of diameter into Pa/m. A
    // factor of 0.041, rho = 1000 and 1 m/s in 20 mm give 1025 Pa/m.
    return lambda * rho * velocity * velocity / 2 / d * 1000.0;
}

// --- Item ---------------------------------------------------------------------------

TubeDBItem::InstanceSerial::InstanceSerial()
{
    // The count is raised before use, so the first number handed out is 1 and the 0 of an empty
    // FirstIndicesMemo matches no item. The atomic keeps numbers distinct when items are made on
    // several threads.
    static std::atomic<quint64> last{0};
    Value = ++last;
}

TubeDBItem::TubeDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

void TubeDBItem::ReadText(TParserStream &parser, qint16 version)
{
    // Taken before anything is read, so indices remembered for the old sizes no longer match even
    // if reading stops halfway.
    m_serial = InstanceSerial();
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    parser >> ThermalCond;
    // Version 0 has one more short after the conductivity. It is read and thrown away, or all the
    // following fields would shift by one.
    if (version == 0) {
        qint16 dropped = 0;
        parser >> dropped;
    }
    ReadParserList(parser, Sizes, [&](TubeSubType &s) {
        ReadParserText(parser, s.SizeName);
        parser >> s.DN >> s.d >> s.dk >> s.dsz >> s.v >> s.e >> s.EstimateCode;
    });
}

bool TubeDBItem::ReadXML(XmlPullParser &parser)
{
    m_serial = InstanceSerial();
    parser.Normalize = true;
    Version = CurrentVersion;
    // The sizes are added one at a time below, so those of an earlier read must go first.
    Sizes.clear();
    return ReadNameBaseItemXML(*this, parser, NameBase, true, [&] {
        if (IsStart(parser, "TubeSubType")) {
            TubeSubType s;
            // Some element names differ from the fields: ValveDN is dsz, d1 the inner and d2 the
            // outer diameter, SpeedLimit is v and Roughness is e. WriteXML uses the same pairs, so
            // a change has to be made in both.
            ReadXMLSizeParts(parser, QStringLiteral("TubeSubType"), s, [&] {
                if (IsContent(parser, "DN"))
                    s.DN = Short(parser);
                else if (IsContent(parser, "ValveDN"))
                    s.dsz = Short(parser);
                else if (IsContent(parser, "d1"))
                    s.d = Number(parser);
                else if (IsContent(parser, "d2"))
                    s.dk = Number(parser);
                else if (IsContent(parser, "SpeedLimit"))
                    s.v = Number(parser);
                else if (IsContent(parser, "Roughness"))
                    s.e = Number(parser);
                else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            AddNamedXMLSize(Sizes, s);
        } else if (IsContent(parser, "ThermalCond")) {
            ThermalCond = Number(parser);
        }
    });
}

void TubeDBItem::WriteText(TPrintfStringStream &stream)
{
    // The header carries CurrentVersion and not the version the item was read with, because the
    // rows below are laid out in the current form, without the short of version 0.
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; cső adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCatalogueFloat(stream, ThermalCond);
    WriteCatalogueText(stream, QStringLiteral(" ; hővezetési tényező\r\n"));
    WriteCatalogueSizeCount(stream, Sizes.size());
    WriteCatalogueText(stream, QStringLiteral("; Méret\tdn\td\tdk\tdsz\tv\te\tköltségvetés azonosító\r\n"
                                              ";\t[mm]\t[mm]\t[mm]\t[mm]\t[m/s]\t[mm]\r\n"));
    for (const TubeSubType &s : Sizes) {
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueShort(stream, s.DN);
        WriteCatalogueFloat(stream, s.d);
        WriteCatalogueFloat(stream, s.dk);
        WriteCatalogueShort(stream, s.dsz);
        WriteCatalogueFloat(stream, s.v);
        WriteCatalogueFloat(stream, s.e);
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void TubeDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    Element(writer, 2, QStringLiteral("NameBase"), NameBase.GetText(), true);
    Element(writer, 2, QStringLiteral("ThermalCond"), Float(ThermalCond, 5));
    for (const TubeSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("TubeSubType"), QString(), QString(), false);
        Element(writer, 4, QStringLiteral("SizeName"), s.SizeName.GetText());
        Element(writer, 4, QStringLiteral("DN"), QString::number(s.DN));
        Element(writer, 4, QStringLiteral("d1"), Float(s.d, 4));
        Element(writer, 4, QStringLiteral("d2"), Float(s.dk, 4));
        Element(writer, 4, QStringLiteral("ValveDN"), QString::number(s.dsz));
        Element(writer, 4, QStringLiteral("SpeedLimit"), Float(s.v, 4));
        Element(writer, 4, QStringLiteral("Roughness"), Float(s.e, 5));
        Element(writer, 4, QStringLiteral("EstimateCode"), s.EstimateCode);
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("TubeSubType"));
    }
    CloseItemXML(writer, element);
}

int TubeDBItem::WriteStream(MyMemoryStream &stream)
{
    // The fields go out in the current layout, so the item takes on that version as well; an item
    // read from an older one changes its Version here.
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteFloat(stream, ThermalCond);
    WriteStreamList(stream, Sizes, [&](const TubeSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteShort(stream, s.DN);
        StreamWriteFloat(stream, s.d);
        StreamWriteFloat(stream, s.dk);
        StreamWriteShort(stream, s.dsz);
        StreamWriteFloat(stream, s.v);
        StreamWriteFloat(stream, s.e);
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

int TubeDBItem::ReadStream(MyMemoryStream &stream)
{
    m_serial = InstanceSerial();
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, 2, NameBase);
    StreamReadFloat(stream, ThermalCond);
    // The same extra short as in the text form of version 0, skipped to keep the position in the
    // stream.
    if (Version == 0) {
        qint16 dropped = 0;
        StreamReadShort(stream, dropped);
    }
    ReadStreamList(stream, Sizes, [&](TubeSubType &s) {
        ReadStreamText(stream, s.SizeName);
        StreamReadShort(stream, s.DN);
        StreamReadFloat(stream, s.d);
        StreamReadFloat(stream, s.dk);
        StreamReadShort(stream, s.dsz);
        StreamReadFloat(stream, s.v);
        StreamReadFloat(stream, s.e);
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void TubeDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void TubeDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

void TubeDBItem::AddToDictionary() const
{
    // The empty function means that a pipe size has no texts of its own beyond those the helper
    // handles; valves pass their position texts at this place.
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const TubeSubType &) {});
}

void TubeDBItem::CheckValues() const
{
    for (const TubeSubType &s : Sizes) {
        // The negated comparisons also refuse NaN. A roughness of exactly 0 is accepted and means
        // a smooth pipe.
        if (!(s.d > 0))
            RefuseValue(s.GetSizeName() + QStringLiteral(": d = ") + QString::number(s.d));
        if (!(s.e >= 0))
            RefuseValue(s.GetSizeName() + QStringLiteral(": e = ") + QString::number(s.e));
    }
}

int TubeDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

// The pointer leads into Sizes and is valid only until that vector changes; an unknown name gives
// null.
const TubeSubType *TubeDBItem::GetSubType(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? nullptr : &Sizes[size_t(at)];
}

qint16 TubeDBItem::GetSizeDN(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->DN : 0;
}

QList<qint16> TubeDBItem::DNs() const
{
    QList<qint16> dns;
    for (const TubeSubType &s : Sizes)
        if (!dns.contains(s.DN))
            dns << s.DN;
    return dns;
}

qint16 TubeDBItem::GetDszByName(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->dsz : 0;
}

int TubeDBItem::GetOuterDiameterMM(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    // The cast drops the fraction: 26.9 mm becomes 26.
    return s ? int(s->dk) : 0;
}

float TubeDBItem::GetSpeedLimit(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->v : 0;
}

double TubeDBItem::GetVolumePerMetre(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    // mm² times a metre of length is a thousandth of a litre, hence 4000: a 20 mm pipe holds about
    // 0.314 l per metre.
    return s ? double(s->d) * s->d * std::numbers::pi / 4000.0 : 0;
}

QString TubeDBItem::GetLargerSizeName(const QString &name) const
{
    const int at = FindSubType(name);
    // An unknown name has the index -1, so without the test at >= 0 it would be answered with the
    // first size.
    return at >= 0 && at + 1 < int(Sizes.size()) ? Sizes[size_t(at + 1)].GetSizeName() : QString();
}

QString TubeDBItem::GetSmallerSizeName(const QString &name) const
{
    const int at = FindSubType(name);
    return at > 0 ? Sizes[size_t(at - 1)].GetSizeName() : QString();
}

QString TubeDBItem::GetLargerOfSizes(const QString &first, const QString &second) const
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    // Position in the list decides, not the diameter. An unknown name counts as -1 and loses to a
    // known one.
    return FindSubType(first) > FindSubType(second) ? first : second;
}

QString TubeDBItem::GetFullName(const QString &size) const
{
    return DeviceDBItem::GetFullName(NameBase, size, true);
}

QString TubeDBItem::GetEstimateCode(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->EstimateCode : QString();
}

int TubeDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    return FillSizeComboEntries(entries, Sizes, withAuto, selected);
}

double TubeDBItem::GetVelocity(const QString &name, double Q) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->GetVelocity(Q) : 0;
}

double TubeDBItem::GetReynolds(const QString &name, double Q, double nu) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->GetReynolds(s->GetVelocity(Q), nu) : 0;
}

double TubeDBItem::GetFrictionFactor(const QString &name, double Q, double nu) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->GetFrictionFactor(s->GetVelocity(Q), nu) : 0;
}

double TubeDBItem::GetLimitReynolds(const QString &name) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->GetLimitReynolds() : 0;
}

double TubeDBItem::GetPressureGradient(const QString &name, double Q, double rho, double nu) const
{
    const TubeSubType *s = GetSubType(name);
    return s ? s->GetPressureGradient(s->GetVelocity(Q), rho, nu) : 0;
}

QString TubeDBItem::SelectSizeForFlow(double Q, double rho, double nu, float velocityLimit, float gradientLimit,
                                      qint16 smallestDN, qint16 dnFrom, qint16 dnTo) const
{
    const int at = SelectSizeIndexForFlow(Q, rho, nu, velocityLimit, gradientLimit, smallestDN, dnFrom, dnTo);
    return at < 0 ? QString() : Sizes[size_t(at)].GetSizeName();
}

int TubeDBItem::SelectSizeIndexForFlow(double Q, double rho, double nu, float velocityLimit, float gradientLimit,
                                       qint16 smallestDN, qint16 dnFrom, qint16 dnTo, SizeGradient *chosen) const
{
    // Reset first, so on a return of -1 or without a gradient limit the caller finds Index -1 and
    // not the result of an earlier call.
    if (chosen)
        *chosen = SizeGradient();
    const int n = int(Sizes.size());
    if (n == 0)
        return -1;
    int begin = 0;
    int end = n;
    // Two zeros mean no DN range, and a range whose start lies above its end is ignored. With DNs
    // 15, 20, 25 and 32 the range 20 to 25 gives begin = 1 and end = 3.
    if ((dnFrom != 0 || dnTo != 0) && dnFrom <= dnTo) {
        int b = 0;
        while (b < n && Sizes[size_t(b)].DN < dnFrom)
            ++b;
        int e = b;
        while (e < n && Sizes[size_t(e)].DN <= dnTo)
            ++e;
        // A range that holds no size falls back to the whole list instead of choosing nothing.
        if (e > b) {
            begin = b;
            end = e;
        }
    }
    for (int i = begin; i < end; ++i) {
        const TubeSubType &s = Sizes[size_t(i)];
        if (s.DN < smallestDN)
            continue;
        const double velocity = s.GetVelocity(Q);
        // The limits are floats, so the velocity is rounded alike before the comparison. As a
        // double 0.7 is above 0.7f, and a size exactly at the limit would be refused.
        const float v = float(velocity);
        if (velocityLimit > 0 && v > velocityLimit)
            continue;
        if (gradientLimit > 0) {
            // The limit is tested at the velocity as a float; the gradient
            // at the velocity itself, which the pipe values take, mostly
            // answers the test as well.
            const double gradient = s.GetPressureGradient(velocity, rho, nu);
            if (GradientExceeds(s, v, velocity, gradient, rho, nu, gradientLimit))
                continue;
            if (chosen)
                *chosen = SizeGradient{i, gradient};
        }
        // The size's own velocity limit counts only when the caller gives neither a velocity nor a
        // gradient limit.
        if (!(velocityLimit > 0) && !(gradientLimit > 0) && s.v < v)
            continue;
        return i;
    }
    // No size meets the limits: the largest would be a size the project's
    // limits refuse, so none is chosen and the caller says so.
    return -1;
}

std::vector<int> TubeDBItem::FirstSizeIndices() const
{
    std::vector<int> first(Sizes.size());
    // Sizes named A, B, A give 0, 1, 0.
    for (size_t i = 0; i < Sizes.size(); ++i)
        first[i] = FindSubType(Sizes[i].GetSizeName());
    return first;
}

void TubeDBItem::IndexFirstSizes() const
{
    // The serial is kept beside the indices for FirstIndexOfSize to compare. A copied item takes
    // the memo along but has a new serial, so it works out its own.
    m_firstIndices.Indices = FirstSizeIndices();
    m_firstIndices.Serial = Serial();
}
