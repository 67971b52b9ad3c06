/*
 * Keeps a line of differential-pressure controllers with its sizes, moves it between text, XML and
 * binary stream, and works out the pressure a size holds at a given opening. Each size carries a
 * polynomial in bar; the item turns a set pressure into an offset against PressureMin, and the
 * size's methods add that offset to the curve in Pa. The pressure queries look the size up by name
 * first and then evaluate or search its curve. The size list is shared by all of this, and its
 * ascending order matters to the size choice and to the next and previous steps.
 */
#include "DiffPressControllerDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CalcCollector.h"
#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <cmath>

using namespace CatalogueXml;

// --- Characteristic --------------------------------------------------------------

float DiffPressControllerSubType::GetCharacteristic(double kv, double offset) const
{
    // Horner's rule in single precision, as the catalogues' polynomials were
    // fitted.
    float sum = 0;
    const float x = float(kv);
    for (int i = 5; i >= 0; --i)
        sum = sum * x + PolinomValue[size_t(i)];
    // The factor turns bar into Pa, and the rounding comes before the offset is added, so a
    // fractional offset stays in the result. A sum of 0.2 with an offset of -5000 gives 20000 -
    // 5000 = 15000; an offset of -25000 would give -5000, which the next line lifts to 0.
    const float r = float(std::floor(double(sum) * 100000.0 + 0.5) + offset);
    return r < 0 ? 0.0f : r;
}

// The square of v / kv is added directly to a pressure in Pa, so v must be scaled to suit: v = 300
// at kv = 3 adds 100² = 10000 Pa. The negated test also sends a NaN kv down the branch without a
// division.
float DiffPressControllerSubType::TotalPressure(double kv, double v, double offset) const
{
    const float characteristic = GetCharacteristic(kv, offset);
    if (!(kv > 0))
        return characteristic;
    const float own = float(v / kv);
    return characteristic + own * own;
}

// Bisection over kv, which relies on the total pressure falling as the valve opens. The flag is
// cleared on failure but not set on success, so the caller must set it to true beforehand.
float DiffPressControllerSubType::FindOpening(double target, double v, double offset, bool &reachable) const
{
    double kv0 = kvLimitMin;
    double kv1 = kvLimitMax;
    float f0 = TotalPressure(kv0, v, offset);
    float f1 = TotalPressure(kv1, v, offset);
    // The target must lie between the totals at the two ends, the ends included. Being negated,
    // the test also rejects a NaN at either end, and a curve that rises over the range fails it
    // too.
    if (!(f0 >= target && target >= f1)) {
        reachable = false;
        return 0;
    }
    double m = (kv0 + kv1) / 2;
    // Stops once the bracket is narrower than 1 Pa or the openings are within 0.000001 of each
    // other; the second limit ends the search where the curve is too steep for float pressures to
    // come closer. If the ends already differ by less than 1 Pa, the loop is skipped and the
    // midpoint set above is the answer.
    while (f0 - f1 >= 1.0f && std::fabs(kv0 - kv1) > 0.000001) {
        m = (kv0 + kv1) / 2;
        const float fm = TotalPressure(m, v, offset);
        // Keeps f0 >= target >= f1 at each step. With limits 1 and 5 the first midpoint is 3: a
        // total there at or above the target moves the lower end to 3, otherwise the upper end.
        if (fm >= target) {
            kv0 = m;
            f0 = fm;
        } else {
            kv1 = m;
            f1 = fm;
        }
    }
    // Gives the controlled pressure at the last midpoint tried, without the controller's own loss,
    // although the search compared totals.
    return GetCharacteristic(m, offset);
}

// --- Item --------------------------------------------------------------------------

DiffPressControllerDBItem::DiffPressControllerDBItem(const QString &name, const QString &path)
    : DeviceDBItem(ItemType, name, path)
{
}

void DiffPressControllerDBItem::ReadText(TParserStream &parser, qint16 version)
{
    // Checked before any field is read, because the fields are told apart by position alone.
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    ReadParserText(parser, HomePage);
    ReadParserText(parser, NameBase);
    parser >> PressureMin >> PressureMax;
    ReadParserList(parser, Sizes, [&](DiffPressControllerSubType &s) {
        ReadParserText(parser, s.SizeName);
        // The order must match the one WriteText puts out; the six coefficients follow with c0
        // first.
        parser >> s.DN >> s.kvMin >> s.kvMax >> s.kvLimitMin >> s.kvLimitMax >> s.kvOptimal;
        for (float &c : s.PolinomValue)
            parser >> c;
        parser >> s.EstimateCode;
    });
}

bool DiffPressControllerDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    Version = CurrentVersion;
    // Leaves before the old sizes are cleared, so an item filtered out keeps the sizes it had.
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    // Sizes are appended as they are met, so a second read into the same item would otherwise add
    // to the first.
    Sizes.clear();
    return ReadNameBaseItemXML(*this, parser, NameBase, false, [&] {
        if (IsStart(parser, "DiffPressControllerSubType")) {
            DiffPressControllerSubType s;
            // Counts within one size; the position of a PolinomValue element among its siblings is
            // what makes it c0, c1 and so on.
            int coefficients = 0;
            ReadXMLSizeParts(parser, QStringLiteral("DiffPressControllerSubType"), s, [&] {
                if (IsContent(parser, "DN"))
                    s.DN = Short(parser);
                else if (IsContent(parser, "kvMin"))
                    s.kvMin = Number(parser);
                else if (IsContent(parser, "kvMax"))
                    s.kvMax = Number(parser);
                else if (IsContent(parser, "kvLimitMin"))
                    s.kvLimitMin = Number(parser);
                else if (IsContent(parser, "kvLimitMax"))
                    s.kvLimitMax = Number(parser);
                else if (IsContent(parser, "kvOptimal"))
                    s.kvOptimal = Number(parser);
                else if (IsContent(parser, "PolinomValue")) {
                    // Tested before the counter is used as an index, since a seventh value would
                    // fall outside the array of six.
                    if (coefficients >= 6)
                        RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+6"), {s.GetSizeName()});
                    s.PolinomValue[size_t(coefficients++)] = Number(parser);
                } else if (IsContent(parser, "EstimateCode"))
                    s.EstimateCode = Text(parser);
            });
            // Too few values can be known only once the whole size element has been read. A
            // missing coefficient is an error rather than a silent 0, which would bend the curve.
            if (coefficients < 6)
                RaiseCatalogueError(QStringLiteral("IDS_XMLPARSERERROR+6"), {s.GetSizeName()});
            AddNamedXMLSize(Sizes, s);
        } else {
            ReadXMLPressureRange(parser, PressureMin, PressureMax);
        }
    });
}

void DiffPressControllerDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; nyomáskülönbség-szabályzó adatok")));
    WriteCatalogueNameBaseHead(stream, *this, NameBase);
    WriteCataloguePressureRange(stream, PressureMin, PressureMax);
    WriteCatalogueSizeCount(stream, Sizes.size());
    for (const DiffPressControllerSubType &s : Sizes) {
        // The field order from here to the estimate code is the one ReadText expects, so a field
        // added here needs its counterpart there.
        WriteTabTextField(stream, s.SizeName);
        WriteCatalogueShort(stream, s.DN);
        WriteCatalogueText(stream, QStringLiteral("\t; méret\r\n"));
        WriteCatalogueFloat(stream, s.kvMin);
        WriteCatalogueFloat(stream, s.kvMax);
        WriteCatalogueText(stream, QStringLiteral("\t; Javasolt kv tartomány\r\n"));
        WriteCatalogueFloat(stream, s.kvLimitMin);
        WriteCatalogueFloat(stream, s.kvLimitMax);
        WriteCatalogueText(stream, QStringLiteral("\t; Megengedett kv tartomány\r\n"));
        WriteCatalogueFloat(stream, s.kvOptimal);
        WriteCatalogueText(stream, QStringLiteral("\t; Optimalis kv ertek\r\n"));
        for (float c : s.PolinomValue)
            WriteCatalogueFloat(stream, c);
        WriteCatalogueText(stream, QStringLiteral("\t; Polinom együtthatók\r\n"));
        WriteCatalogueQuoted(stream, s.EstimateCode);
        WriteCatalogueText(stream, QStringLiteral("\t; Költségvetés azonosító\r\n\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n"));
}

void DiffPressControllerDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    Element(writer, 2, QStringLiteral("NameBase"), NameBase.GetText(), true);
    Element(writer, 2, QStringLiteral("PressureMin"), Float(PressureMin, 6));
    Element(writer, 2, QStringLiteral("PressureMax"), Float(PressureMax, 6));
    for (const DiffPressControllerSubType &s : Sizes) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("DiffPressControllerSubType"), QString(), QString(), false);
        Element(writer, 4, QStringLiteral("SizeName"), s.SizeName.GetText());
        Element(writer, 4, QStringLiteral("DN"), QString::number(s.DN));
        Element(writer, 4, QStringLiteral("kvMin"), Float(s.kvMin, 5));
        Element(writer, 4, QStringLiteral("kvMax"), Float(s.kvMax, 5));
        Element(writer, 4, QStringLiteral("kvLimitMin"), Float(s.kvLimitMin, 5));
        Element(writer, 4, QStringLiteral("kvLimitMax"), Float(s.kvLimitMax, 5));
        Element(writer, 4, QStringLiteral("kvOptimal"), Float(s.kvOptimal, 5));
        writer.NewLine(4);
        // Written as six equal elements without an index, so their order must stay c0 to c5 for
        // ReadXML to count them back into place.
        for (float c : s.PolinomValue)
            writer.WriteElement(QStringLiteral("PolinomValue"), QString(), Float(c, 6), true);
        Element(writer, 4, QStringLiteral("EstimateCode"), s.EstimateCode);
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("DiffPressControllerSubType"));
    }
    CloseItemXML(writer, element);
}

int DiffPressControllerDBItem::WriteStream(MyMemoryStream &stream)
{
    // The layout written is the current one, whatever version the item was read from, so the
    // number is raised before the head is written.
    Version = CurrentVersion;
    WriteStreamNameBaseHead(stream, Version, *this, NameBase);
    StreamWriteFloat(stream, PressureMin);
    StreamWriteFloat(stream, PressureMax);
    WriteStreamList(stream, Sizes, [&](const DiffPressControllerSubType &s) {
        stream.WriteMultiLanguageText(s.SizeName);
        StreamWriteShort(stream, s.DN);
        StreamWriteFloat(stream, s.kvMin);
        StreamWriteFloat(stream, s.kvMax);
        StreamWriteFloat(stream, s.kvLimitMin);
        StreamWriteFloat(stream, s.kvLimitMax);
        StreamWriteFloat(stream, s.kvOptimal);
        for (float c : s.PolinomValue)
            StreamWriteFloat(stream, c);
        stream.WriteString(s.EstimateCode);
    });
    return 1;
}

int DiffPressControllerDBItem::ReadStream(MyMemoryStream &stream)
{
    // The head yields the stored version and the names; the fields after it carry no tags and must
    // be read in exactly the order and widths WriteStream uses.
    ReadStreamNameBaseHead(*this, stream, Version, CurrentVersion, 1, NameBase);
    StreamReadFloat(stream, PressureMin);
    StreamReadFloat(stream, PressureMax);
    ReadStreamList(stream, Sizes, [&](DiffPressControllerSubType &s) {
        ReadStreamText(stream, s.SizeName);
        StreamReadShort(stream, s.DN);
        StreamReadFloat(stream, s.kvMin);
        StreamReadFloat(stream, s.kvMax);
        StreamReadFloat(stream, s.kvLimitMin);
        StreamReadFloat(stream, s.kvLimitMax);
        StreamReadFloat(stream, s.kvOptimal);
        for (float &c : s.PolinomValue)
            StreamReadFloat(stream, c);
        stream.ReadString(s.EstimateCode);
    });
    return 1;
}

void DiffPressControllerDBItem::FillTree(TreeView &tree) const
{
    FillSizeTree(tree, Name(), Sizes);
}

void DiffPressControllerDBItem::CollectEstimateCodes(TCalcCollector &collector) const
{
    // The callback turns a bare size name into the full product name, built from NameBase.
    CollectSizeEstimateCodes(collector, Sizes, [this](const QString &size) { return GetFullName(size); });
}

void DiffPressControllerDBItem::AddToDictionary() const
{
    AddSizesToDictionary(ItemName, NameBase, Sizes, [](const DiffPressControllerSubType &) {});
}

void DiffPressControllerDBItem::CheckValues() const
{
    // The controller's own loss divides by the opening's kv; the searched
    // openings start at the lower end of the allowed range.
    for (const DiffPressControllerSubType &s : Sizes) {
        const QString size = s.GetSizeName() + QStringLiteral(": ");
        // Written as a negation so that NaN is refused along with 0 and negative values.
        if (!(s.kvLimitMin > 0))
            RefuseValue(size + QStringLiteral("kvLimitMin = ") + QString::number(s.kvLimitMin));
        // One infinite or NaN coefficient spoils the whole sum, and the clamp at 0 in
        // GetCharacteristic lets a NaN through.
        for (float c : s.PolinomValue)
            if (!std::isfinite(c))
                RefuseValue(size + QStringLiteral("PolinomValue = ") + QString::number(c));
    }
}

int DiffPressControllerDBItem::FindSubType(const QString &name) const
{
    return FindSizeIndex(Sizes, name);
}

qint16 DiffPressControllerDBItem::GetSizeDN(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? 0 : Sizes[size_t(at)].DN;
}

QString DiffPressControllerDBItem::GetFullName(const QString &size) const
{
    // Calls the base class's function by its qualified name, because this one-argument overload
    // hides it.
    return DeviceDBItem::GetFullName(NameBase, size, true);
}

QString DiffPressControllerDBItem::GetEstimateCode(const QString &name) const
{
    const int at = FindSubType(name);
    return at < 0 ? QString() : Sizes[size_t(at)].EstimateCode;
}

QString DiffPressControllerDBItem::GetNextSize(const QString &name) const
{
    const int at = FindSubType(name);
    // Both an unknown name and the last size give an empty string.
    return at < 0 || at + 1 >= int(Sizes.size()) ? QString() : Sizes[size_t(at + 1)].GetSizeName();
}

QString DiffPressControllerDBItem::GetPreviousSize(const QString &name) const
{
    const int at = FindSubType(name);
    // Index 0 has no predecessor and a negative index means an unknown name, so one test covers
    // both.
    return at <= 0 ? QString() : Sizes[size_t(at - 1)].GetSizeName();
}

QString DiffPressControllerDBItem::FindSizeForKv(double kv) const
{
    // The first match is the smallest fitting size only while the sizes ascend in kvMax. With
    // kvMax of 2.5, 6.3 and 16, a kv of 4 gives the second size.
    for (const DiffPressControllerSubType &s : Sizes)
        if (s.kvMax >= kv)
            return s.GetSizeName();
    // A kv above the largest kvMax still gives the last size, so a returned name does not prove
    // that the size covers the kv.
    return Sizes.empty() ? QString() : Sizes.back().GetSizeName();
}

int DiffPressControllerDBItem::FillSizeCombo(QStringList &entries, bool withAuto, const QString &selected) const
{
    return FillSizeComboEntries(entries, Sizes, withAuto, selected);
}

double DiffPressControllerDBItem::GetPressureAtKv(const QString &size, double kv, double pressure) const
{
    const int at = FindSubType(size);
    if (at < 0)
        return pressure;
    // The stored curve belongs to the setting PressureMin, and a higher setting shifts it up by
    // the difference. With PressureMin 5000, a setting of 20000 and a curve value of 4800 Pa, the
    // result is 4800 + 15000 = 19800.
    return std::floor(Sizes[size_t(at)].GetCharacteristic(kv, pressure - PressureMin) + 0.5);
}

double DiffPressControllerDBItem::GetPressureForTarget(const QString &size, double target, double v, double pressure,
                                                       bool &reachable) const
{
    const int at = FindSubType(size);
    if (at < 0)
        return pressure;
    // An unreachable target gives 0 with the flag cleared; an unknown size returned above with the
    // flag untouched.
    return std::floor(Sizes[size_t(at)].FindOpening(target, v, pressure - PressureMin, reachable) + 0.5);
}

double DiffPressControllerDBItem::GetBasePressure(const QString &size, double a, double b) const
{
    const int at = FindSubType(size);
    if (at < 0)
        return 0;
    // At kv = 0 the polynomial is just c0. With c0 = 0.05, a = 20000, PressureMin = 5000 and b =
    // 3000 the result is 5000 + 20000 - 5000 - 3000 = 17000. Unlike the characteristic, it is not
    // held at 0 and can be negative.
    return std::floor(double(Sizes[size_t(at)].PolinomValue[0]) * 100000.0 + a - PressureMin - b + 0.5);
}
