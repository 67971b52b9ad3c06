// A material's list row, its clipboard copy (plain text, RTF, XML,
// spreadsheet cells and the native form) and its text-catalogue body.

#include "Material.h"
#include "reports/columns/ColumnRows.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "core/ProgramState.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"

namespace {

// The data rows: plain text from 544, RTF from 576, row k at base + k.
enum : int { PlainRows = 544, RtfRows = 576 };
// The chart's size in the clipboard's pictures: the proportions of the
// "MaterialDiagram" frame (9000 x 5000 twips).
constexpr int ChartWidth = 900;
constexpr int ChartHeight = 500;
// The RTF tables of the sorption points and of the air-layer resistances.
enum : int { SorptionTable = 588, ResistanceTable = 591 };
// The material report's point lines.
enum : int { ReportTables = 608 };

// Holds the installed painter in the program state, where the slot is looked up by this type.
// RegisterMaterialChartPainter fills it and DiagramPicture reads it; until then the function is
// empty.
struct MaterialChartPainterSlot {
    MaterialChartPainter Painter;
};

// Has to run before any of these numbers is written, so each public writer below calls it first.
// In the RTF range the two point tables occupy 588 to 593, which is k = 12 to 17; a new row with
// such a k would collide with them, and a k of 32 or more would run from the plain range into the
// RTF one.
void RegisterMaterialRows()
{
    RegisterStringResourcesOnce([] {
        // The first stop right-aligns the number at 3600 twips and the second starts the unit 72
        // twips further on, so the numbers of successive rows line up whatever their length.
        const QString value = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 ");
        const QString par = QStringLiteral("\\par \r\n");
        struct Row {
            int K;
            const char *Plain;
            const char *RtfValue; // the marker's row: number format and unit
        };
        // clang-format off
        const Row rows[] = {
            {1, "#ID_MATERIAL1#: %.2f cm", "#ID_MATERIAL1#:\\tab %.2f\\tab cm"},
            {2, "#ID_MATERIAL2#: %.0f kg/m^3", "#ID_MATERIAL2#:\\tab %.0f\\tab kg/m\\u179?"},
            {3, "#ID_MATERIAL3#: %.2f kJ/kgK", "#ID_MATERIAL3#:\\tab %.2f\\tab kJ/kgK"},
            {4, "#ID_MATERIAL4#: %.2f W/mK", "#ID_MATERIAL4#:\\tab %.2f\\tab W/mK"},
            {5, "#ID_MATERIAL5#: %.2f m^2K/W", "#ID_MATERIAL5#:\\tab %.2f\\tab m\\u178?K/W"},
            {6, "#ID_MATERIAL6#: %.3f g/msMPa", "#ID_MATERIAL6#:\\tab %.3f\\tab g/msMPa"},
            {7, "#ID_MATERIAL7#: %.1f m^2sMPa/g", "#ID_MATERIAL7#:\\tab %.1f\\tab m\\u178?sMPa/g"},
            {8, "#ID_MATERIAL8#: %.2f", "#ID_MATERIAL8#:\\tab %.2f"},
            {9, "#ID_MATERIAL9#: %.1f m%%", "#ID_MATERIAL9#:\\tab %.1f m%%"},
            {10, "#ID_MATERIAL10#: %.1f m%%", "#ID_MATERIAL10#:\\tab %.1f\\tab m%%"},
            {18, "#ID_MATERIAL15#: %.3f W/m²K", "#ID_MATERIAL15#:\\tab %.3f\\tab W/m\\u178?K"},
            {19, "#ID_MATERIAL16#: %.3f", "#ID_MATERIAL16#:\\tab %.3f"},
            {20, "#ID_MATERIAL17#: %.3f W/m²K", "#ID_MATERIAL17#:\\tab %.3f\\tab W/m\\u178?K"},
            {21, "#ID_MATERIAL18#: %.0f mm", "#ID_MATERIAL18#:\\tab %.3f\\tab mm"},
            {22, "#ID_MATERIAL19#: %.3f W/mK", "#ID_MATERIAL19#:\\tab %.3f\\tab W/mK"},
            {23, "#ID_MATERIAL20#: %.2f m", "#ID_MATERIAL20#:\\tab %.2f\\tab m"},
        };
        // clang-format on
        for (const Row &row : rows) {
            RegisterStringResource(PlainRows + row.K, QString::fromUtf8(row.Plain) + QStringLiteral("\r\n"));
            RegisterStringResource(RtfRows + row.K, value + QString::fromUtf8(row.RtfValue) + par);
        }
        // Row 0 is the material's name; it takes a string instead of a number and so stays out of
        // the loop.
        RegisterStringResource(PlainRows, QStringLiteral("%s\r\n"));
        RegisterStringResource(RtfRows, QStringLiteral("\\pard\\plain \\s31\\keepn\\sb180\\f4\\fs20\\lang1038\\b %s") + par);
        RegisterStringResource(PlainRows + 11, QStringLiteral("#ID_MATERIAL11#\r\n"));
        RegisterStringResource(RtfRows + 11,
                               QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\lang1038 #ID_MATERIAL11#") + par);
        // Texts 12 and 14 are the headings of the plain point lists; 13 and 15 are the lines
        // repeated for each point, with two numbers each.
        RegisterStringResource(PlainRows + 12,
                               QStringLiteral("#ID_MATERIAL12a#:\r\n  #ID_MATERIAL12b#\t#ID_MATERIAL12c#\r\n"));
        RegisterStringResource(PlainRows + 13, QStringLiteral("\t%.0f %%\t\t\t%.2f m%%\r\n"));
        RegisterStringResource(PlainRows + 14,
                               QStringLiteral("#ID_MATERIAL14a#\r\n  #ID_MATERIAL14b# [cm]\t#ID_MATERIAL14c# [m^2K/W]\r\n"));
        RegisterStringResource(PlainRows + 15, QStringLiteral("\t%.1f\t\t\t%.3f\r\n"));
        // The tables' title and first cell boundary, then the head cell of
        // each of their two rows; the writer adds the value cells.
        RegisterStringResource(SorptionTable, QStringLiteral("\\pard\\plain \\s33\\keepn\\sb90\\f4\\fs20\\lang1038 "
                                                             "#ID_MATERIAL12a#:\\par \\trowd \\cellx3240 "));
        RegisterStringResource(SorptionTable + 1, QStringLiteral("\\pard\\plain \\intbl \\s34\\keepn\\f4\\fs20\\lang1038 "
                                                                 "#ID_MATERIAL12b# [%]\\cell\\qc\r\n"));
        // The label cell returns to left alignment because the centring set for the value cells of
        // the first row would otherwise carry over.
        RegisterStringResource(SorptionTable + 2, QStringLiteral("\\ql #ID_MATERIAL12c# [m%]\\cell\\qc\r\n"));
        RegisterStringResource(ResistanceTable, QStringLiteral("\\pard\\plain \\s35\\keepn\\sb90\\f4\\fs20\\lang1038 "
                                                               "#ID_MATERIAL14a#:\\par \\trowd \\cellx3240 "));
        RegisterStringResource(ResistanceTable + 1,
                               QStringLiteral("\\pard\\plain \\intbl \\s36\\keepn\\f4\\fs20\\lang1038 "
                                              "#ID_MATERIAL14b# [cm]\\cell\\qc\r\n"));
        RegisterStringResource(ResistanceTable + 2,
                               QStringLiteral("\\ql #ID_MATERIAL14c# [m\\u178?K/W]\\cell\\qc\r\n"));
        // The material report's point lines: a title, then a line of the
        // points' first values and one of their second, right aligned at the
        // same stops. The first stop clears the longer of the two labels
        // (the resistance's runs to about 2200 twips at 8 pt), so that each
        // value stands under its header value and every value has a stop.
        const QString small = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs16\\lang1038 ");
        // Gives right-aligned stops from 3000 twips on: ten at a step of 400 end at 6600, eight at
        // a step of 450 end at 6150. The closing space ends the last control word, so the label
        // that follows is not read as part of it.
        const auto stops = [](int count, int step) {
            QString text;
            for (int i = 0, x = 3000; i < count; ++i, x += step)
                text += QStringLiteral("\\tqr\\tx") + QString::number(x);
            return text + QLatin1Char(' ');
        };
        const QString sorptionStops = stops(10, 400);
        const QString resistanceStops = stops(int(std::tuple_size_v<DiagramPointArray>), 450);
        const QString line = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs16\\lang1038");
        RegisterStringResource(ReportTables, small + QStringLiteral("#ID_MATERIALPRINT0#\\par \r\n"));
        // The value lines carry no \\par, since WriteReportRTF appends the values first and then
        // ends the paragraph itself.
        RegisterStringResource(ReportTables + 1, line + sorptionStops + QStringLiteral("#ID_MATERIALPRINT1# [%]:"));
        RegisterStringResource(ReportTables + 2, line + sorptionStops + QStringLiteral("#ID_MATERIALPRINT2# [m %]:"));
        RegisterStringResource(ReportTables + 3, small + QStringLiteral("#ID_MATERIALPRINT3#\\par \r\n"));
        RegisterStringResource(ReportTables + 4, line + resistanceStops + QStringLiteral("#ID_MATERIALPRINT4# [cm]:"));
        RegisterStringResource(ReportTables + 5,
                               line + resistanceStops + QStringLiteral("#ID_MATERIALPRINT5# [m\\u178?K/W]:"));
    });
}

// Shared by the RTF table and the report lines, so a point reads the same in both.
QString CellNumber(float value)
{
    return UserFloatToStrF(double(value), ffGeneral, 4, 0);
}

bool HasSorptionTable(const Material &m)
{
    // The 100 % point stands for the whole isotherm, as in GetSorptionMoisture: a material with
    // points at 50 % and 80 % only gets no table and no chart.
    return m.Type == mtNormal && m.SorptionPoints[9] > 0;
}

bool HasResistanceTable(const Material &m)
{
    // Testing the first point relies on the used points standing in front, the order CheckData
    // leaves them in.
    return m.Type == mtAir && m.DiagramPoints[0].x > 0;
}

// The catalogue tokenizer as the material's body reader sees it.
class ParserSource : public MaterialTextSource {
public:
    // Keeps a reference, so the parser must outlive this object; ImportText creates it for a
    // single call.
    explicit ParserSource(TParserStream &parser) : m_parser(parser) {}
    qint16 ReadShort() override
    {
        // Starts at 0, so a read that stores nothing yields 0; the other readers likewise start
        // from 0 or an empty text.
        qint16 v = 0;
        m_parser >> v;
        return v;
    }
    float ReadFloat() override
    {
        float v = 0;
        m_parser >> v;
        return v;
    }
    QString ReadText() override
    {
        QString v;
        m_parser >> v;
        return v;
    }

private:
    TParserStream &m_parser;
};

// Two rows of one RTF table: the head, one cell boundary per value, the
// first row's head cell and values, then the second's.
void WriteRtfTable(TClipboardStream &clip, int resource, const QList<std::pair<float, float>> &values)
{
    // Expects three consecutive texts: the title with the first cell boundary at resource, then
    // the two row heads at + 1 and + 2.
    TPrintfStringStream &rtf = clip.RtfPart;
    rtf.WriteResource(resource);
    // Continues from the boundary at 3240 in the registered text: 3240 + 576 = 3816. With ten
    // values the last boundary is at 9000. The boundaries are written once and serve both rows.
    for (int j = 0; j < values.size(); ++j)
        clip.WriteCellBorder(3816 + 576 * j);
    rtf.WriteText(QStringLiteral("\r\n"));
    rtf.WriteResource(resource + 1);
    for (const auto &v : values)
        clip.WriteCell(CellNumber(v.first));
    clip.EndRow();
    rtf.WriteResource(resource + 2);
    for (const auto &v : values)
        clip.WriteCell(CellNumber(v.second));
    clip.EndRow();
    // Ends the table's paragraph settings, so text that follows does not stay inside the table.
    rtf.WriteText(QStringLiteral("\\pard\r\n"));
}

QList<std::pair<float, float>> SorptionValues(const Material &m)
{
    QList<std::pair<float, float>> values;
    // Points that are not given are left out, so the list may be shorter than ten; each value
    // keeps its own humidity, index 2 giving 30 %.
    for (int i = 0; i < 10; ++i)
        if (m.SorptionPoints[size_t(i)] > 0)
            values.append({float(10 * (i + 1)), m.SorptionPoints[size_t(i)]});
    return values;
}

QList<std::pair<float, float>> ResistanceValues(const Material &m)
{
    QList<std::pair<float, float>> values;
    // Selects by thickness alone, so a used point whose resistance is 0 stays in the list.
    for (const TDiagramPoint &p : m.DiagramPoints)
        if (p.x > 0)
            values.append({p.x, p.R});
    return values;
}

} // namespace

void Material::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    FillColumnRow(row, format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}

QString Material::GetColumnText(const TListHeaderFormatCol &column) const
{
    // Answered before the type is looked at, so a multi-layer material still shows its name while
    // its other columns stay empty.
    if (column.ID == 0)
        return GetName();
    if (Type == mtMultiLayers)
        return QString();
    const auto value = [&](float v) { return FormatColumnValue(column, double(v)); };
    switch (column.ID) {
    case 1:
        return value(Thickness);
    case 2:
        return value(ThermalCond);
    case 3:
        return value(ThermalRes);
    case 4:
        return value(SteamDiffCond);
    case 5:
        return value(SteamDiffRes);
    case 6:
        return value(HeatCapacity);
    case 7:
        // A hidden density shows a dash here, whereas WriteDataRows drops its row altogether.
        return (Flags & HideDensity) ? QStringLiteral("-") : value(Density);
    case 8:
        return value(InitialHumidity);
    case 9:
        return value(PermitHumidity);
    case 10:
        return value(SteamDiffResNum);
    case 11:
        // PartValue serves three types with different meanings: glass and frame show it in this
        // column, mtDevider in column 13.
        return Type == mtGlass || Type == mtFrame ? value(PartValue) : QString();
    case 12:
        return Type == mtGlass ? value(g) : QString();
    case 13:
        return Type == mtDevider ? value(PartValue) : QString();
    case 14:
        return Type == mtFrame ? value(FrameWidth) : QString();
    case 27:
        return value(SteamSDValue);
    case 28:
        // A correction table shows only its first row in the list. The emptiness test is needed
        // because front() on an empty vector is undefined; an empty table gives an empty cell.
        if (Type == mtLambdaTempCorrection && !TempCorrections.empty())
            return value(TempCorrections.front().Value);
        if (Type == mtLambdaHumidityCorrection && !HumidityCorrections.empty())
            return value(HumidityCorrections.front().Value);
        if (Type == mtLambdaAgeCorrection && !AgeCorrections.empty())
            return value(AgeCorrections.front().Value);
        return QString();
    default:
        return QString();
    }
}

void Material::WriteDataRows(TPrintfStringStream &stream, bool rtf) const
{
    RegisterMaterialRows();
    // Both forms use the same k, so one sequence of calls below produces either the plain or the
    // RTF rows.
    const int base = rtf ? RtfRows : PlainRows;
    stream.WriteResourceText(base, GetName());
    // The second argument is the condition for the row: a value of 0 counts as not given. The
    // window parts use the variant below instead, because 0 is passed on there as a value.
    const auto row = [&](int k, float v) { stream.WriteResourceFloat(base + k, v > 0, v); };
    const auto always = [&](int k, float v) { stream.WriteResourceFloat(base + k, true, v); };
    switch (Type) {
    case mtNormal:
    case mtThick:
        row(1, Thickness);
        if (!(Flags & HideDensity))
            row(2, Density);
        row(3, HeatCapacity);
        row(4, ThermalCond);
        row(5, ThermalRes);
        row(6, SteamDiffCond);
        row(7, SteamDiffRes);
        row(8, SteamDiffResNum);
        // k identifies a text, not a position; this row is written here to stand beside the other
        // vapour values.
        row(23, SteamSDValue);
        if (Type == mtNormal) {
            row(9, InitialHumidity);
            row(10, PermitHumidity);
        }
        break;
    case mtAir:
        row(1, Thickness);
        row(5, ThermalRes);
        stream.WriteResourceIf(base + 11, Ventilled);
        break;
    case mtMultiLayers:
        row(1, Thickness);
        break;
    case mtGlass:
        always(18, PartValue);
        always(19, g);
        break;
    case mtFrame:
        always(20, PartValue);
        always(21, FrameWidth);
        break;
    case mtDevider:
        always(22, PartValue);
        break;
    // Correction tables and undefined materials get nothing beyond the name written above.
    default:
        break;
    }
}

bool Material::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    RegisterMaterialRows();
    // Without an owner only the native form at the end is written; with one, every other form is
    // written first.
    if (owner) {
        // Plain text.
        WriteDataRows(clip.TextPart, false);
        if (HasSorptionTable(*this)) {
            clip.TextPart.WriteResource(PlainRows + 12);
            for (const auto &v : SorptionValues(*this))
                clip.TextPart.WriteResourceFloat2(PlainRows + 13, true, v.first, v.second);
        }
        if (HasResistanceTable(*this)) {
            clip.TextPart.WriteResource(PlainRows + 14);
            for (const auto &v : ResistanceValues(*this))
                clip.TextPart.WriteResourceFloat2(PlainRows + 15, true, v.first, v.second);
        }
        // XML.
        WriteXML(clip.XmlParent, clip.GroupPath);
        // RTF: the chart, the rows and the table of points.
        if (clip.RtfHeaderPending)
            clip.WriteRtfTemplate(QStringLiteral("MaterialRTFHeader"), QString());
        if (clip.WithDiagrams) {
            // The picture comes back empty when the material has no chart or no painter is
            // installed, and the RTF then goes on without it.
            const QByteArray chart = DiagramPicture(ChartWidth, ChartHeight, true);
            if (!chart.isEmpty())
                WriteRtfPicture(chart, QStringLiteral("MaterialDiagram"), clip, QString());
        }
        WriteDataRows(clip.RtfPart, true);
        // The two tests require different types, so at most one table is written.
        if (HasResistanceTable(*this))
            WriteRtfTable(clip, ResistanceTable, ResistanceValues(*this));
        else if (HasSorptionTable(*this))
            WriteRtfTable(clip, SorptionTable, SorptionValues(*this));
        // Spreadsheet cells, under their titles once per copy.
        const auto title = [](int n) {
            return Languages().GetLanguageText(QStringLiteral("IDS_MATERBIFFTITLE+") + QString::number(n));
        };
        if (clip.Row == 0) {
            clip.ClearExcelCells();
            // Sixteen titles fill columns 0 to 15, which is why the point columns start at 16
            // throughout.
            for (int n = 0; n < 16; ++n)
                clip.AddExcelText(title(n));
            // A single air layer gets a thickness and a resistance column there. In a list export
            // it keeps the ten humidity headings, and its points are not written.
            if (!clip.ListExport && Type == mtAir) {
                clip.AddExcelText(title(19));
                clip.NextExcelRow();
                clip.SetExcelColumn(16);
                clip.AddExcelText(title(20));
                clip.AddExcelText(title(21));
            } else {
                clip.AddExcelText(title(16));
                clip.NextExcelRow();
                clip.SetExcelColumn(16);
                for (int n = 1; n <= 10; ++n)
                    clip.AddExcelText(QString::number(10 * n) + QStringLiteral(" %"));
            }
            clip.NextExcelRow();
        }
        clip.AddExcelText(GetName());
        if (Type == mtNormal || Type == mtThick) {
            clip.AddExcelNumber(Thickness);
            // The values below count on fixed columns: density is 2 and ThermalRes 5, the column
            // the air-layer branch sets explicitly.
            clip.AddExcelNumberOrSkip(!(Flags & HideDensity), Density);
            for (float v : {HeatCapacity, ThermalCond, ThermalRes, SteamDiffCond, SteamDiffRes, SteamDiffResNum,
                            SteamSDValue})
                clip.AddExcelNumber(v);
            if (Type == mtNormal) {
                clip.AddExcelNumber(InitialHumidity);
                clip.AddExcelNumber(PermitHumidity);
                clip.SetExcelColumn(16);
                // Point i belongs in column 16 + i, under the heading 10 (i + 1) %, so points that
                // are not given are passed too instead of being filtered out.
                for (float p : SorptionPoints)
                    clip.AddExcelNumberOrSkip(p > 0, p);
            }
        } else if (Type == mtAir) {
            clip.AddExcelNumber(Thickness);
            clip.SetExcelColumn(5);
            clip.AddExcelNumber(ThermalRes);
            if (!clip.ListExport) {
                clip.SetExcelColumn(16);
                // The origin, from which CalcAirLayerResistance interpolates, goes on the
                // material's own row. Each used point then takes a row of its own, so two points
                // occupy three rows.
                clip.AddExcelNumber(0);
                clip.AddExcelNumber(0);
                for (const TDiagramPoint &p : DiagramPoints) {
                    if (p.x <= 0)
                        continue;
                    clip.NextExcelRow();
                    clip.SetExcelColumn(16);
                    clip.AddExcelNumber(p.x);
                    clip.AddExcelNumber(p.R);
                }
            }
        }
        clip.NextExcelRow();
        // The chart alone, for programs that take a picture.
        if (!clip.ListExport) {
            QByteArray svg;
            // One call yields both drawings, and each is checked by itself: the flags are set only
            // for a form that has data.
            const QByteArray chart = DiagramPicture(ChartWidth, ChartHeight, true, &svg);
            if (!chart.isEmpty()) {
                clip.Bitmap = chart;
                clip.HasBitmap = true;
            }
            if (!svg.isEmpty()) {
                clip.Metafile = svg;
                clip.HasMetafile = true;
            }
        }
    }
    WriteNativeForm(clip.Native);
    return true;
}

void Material::ImportText(TParserStream &parser, qint16 version)
{
    ParserSource source(parser);
    ImportTextTokens(source, version);
}

void RegisterMaterialChartPainter(MaterialChartPainter painter)
{
    // A later call replaces the earlier painter, and an empty function leaves the materials
    // without charts.
    Program().Slot<MaterialChartPainterSlot>().Painter = std::move(painter);
}

bool Material::HasDiagram() const
{
    return HasSorptionTable(*this) || HasResistanceTable(*this);
}

QByteArray Material::DiagramPicture(int width, int height, bool colour, QByteArray *svg) const
{
    // Cleared before the checks, so a caller that reuses its buffer does not find an old drawing
    // there when no chart is made.
    if (svg)
        svg->clear();
    const MaterialChartPainter &painter = Program().Slot<MaterialChartPainterSlot>().Painter;
    // An empty std::function throws when called, so a missing painter is tested together with the
    // missing data and the size.
    if (!HasDiagram() || !painter || width <= 0 || height <= 0)
        return {};
    return painter(*this, width, height, colour, svg);
}

void Material::WriteReportRTF(TPrintfStringStream &stream) const
{
    RegisterMaterialRows();
    WriteDataRows(stream, true);
    // One line of first values and one of second values, each point at the
    // next tab stop.
    const auto lines = [&](int first, const QList<std::pair<float, float>> &values) {
        stream.WriteResource(first);
        stream.WriteResource(first + 1);
        // Each tab moves to the next registered stop. There are as many stops as the point arrays
        // have places, ten and eight, so even a full set has one for every value, and both lines
        // put a point at the same stop.
        for (const auto &v : values)
            stream.WriteText(QStringLiteral("\\tab ") + CellNumber(v.first));
        stream.WriteText(QStringLiteral("\\par \r\n"));
        stream.WriteResource(first + 2);
        for (const auto &v : values)
            stream.WriteText(QStringLiteral("\\tab ") + CellNumber(v.second));
        stream.WriteText(QStringLiteral("\\par \r\n"));
    };
    if (HasResistanceTable(*this))
        lines(ReportTables + 3, ResistanceValues(*this));
    else if (HasSorptionTable(*this))
        lines(ReportTables, SorptionValues(*this));
}
