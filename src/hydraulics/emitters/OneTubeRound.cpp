/*
 * Calculates a one-pipe heating loop and carries it through storage, XML, lists, the clipboard and
 * project-wide changes. Calculate wraps RunCalculation, which walks the radiators in flow order
 * until the loop's outlet temperature agrees with the heat balance, then leaves power, flow,
 * temperatures and kv in Hydraulic.Modes[0]. Reports, columns and the network consumer interface
 * read their values from that shared record, so they show the state of the last calculation.
 * Binary and XML forms store the flags, the radiators and the hydraulic data, while Passes and
 * CalcWarnings are rebuilt by each run. RegisterEmitters has to run before the summary texts and
 * the round's factory can be used.
 */
#include "OneTubeRound.h"

#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicChanges.h"
#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/HydraulicReport.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/NetworkElement.h"
#include "hydraulics/network/NetworkMedium.h"
#include "hydraulics/network/ProgramHydraulicContext.h"

#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "reports/columns/ColumnRows.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <exception>
#include <optional>

namespace {

// These values are written into stored records as chunk tags, so an existing number must keep its
// meaning.
enum OneTubeRoundTag : qint16 { RoundFlags = 1, RoundRadiator = 2, RoundHydraulic = 3, RoundZEZI = 4 };

struct OneTubeRoomTemperatureSlot {
    OneTubeRoomTemperatures Lookup;
};

// Maps the round's record version to that of the hydraulic data inside it: 50 gives 256, 52 and 53
// both give 258, 55 gives 260. The index is not checked here, so the version must lie between 50
// and 55, and raising CurrentVersion needs another entry.
qint16 OneTubeRoundHydraulicVersion(qint16 version)
{
    static const qint16 versions[] = {256, 257, 258, 258, 259, 260};
    return versions[version - 50];
}

// kv values in series: the combined kv of the connections with a kv.
float OneTubeCombineKv(float a, float b)
{
    // In series the values 1/kv² add up: 3 and 4 combine to 1/sqrt(1/9 + 1/16) = 2.4. If one value
    // is zero the sum returns the other unchanged, so a connection without a kv adds no resistance
    // and a fold can start at 0.
    if (a > 0 && b > 0)
        return float(std::sqrt(1.0 / (1.0 / (double(a) * a) + 1.0 / (double(b) * b))));
    return a + b;
}

QString OneTubeNotConvergedText(const QString &key, const QString &name)
{
    return Languages().TextOrKey(key) + QStringLiteral(" [") + name + QLatin1Char(']');
}

} // namespace

void SetOneTubeRoomTemperatures(OneTubeRoomTemperatures lookup)
{
    Program().Slot<OneTubeRoomTemperatureSlot>().Lookup = std::move(lookup);
}

OneTubeRound::OneTubeRound(const TProjektOptions *options)
{
    // The program's defaults read the settings file: only without options.
    std::optional<TProjektOptions> defaults;
    // emplace builds the default options and returns a reference to them. The optional is declared
    // outside the expression so that they live until SetKind returns.
    Hydraulic.SetKind(KindOneTubeRound, options ? *options : defaults.emplace());
}

// Copies the results of the last calculation along with the data, so the copy can be shown without
// being calculated again.
OneTubeRound &OneTubeRound::Assign(const OneTubeRound &other)
{
    if (&other == this)
        return *this;
    DBItem::Assign(other);
    Flags = other.Flags;
    Radiators = other.Radiators;
    Hydraulic.Assign(other.Hydraulic);
    Passes = other.Passes;
    CalcWarnings = other.CalcWarnings;
    return *this;
}

// --- calculation -------------------------------------------------------------

bool OneTubeRound::Calculate()
{
    // Without project options the choice falls back to nearest = true.
    const TProjektOptions *options = CurrentProjectContext().ProjektOptions;
    const bool nearest = options ? options->OneTubeRound.Nearest != 0 : true;
    return Calculate(ProgramHydraulicContext(), Program().Slot<OneTubeRoomTemperatureSlot>().Lookup, nearest);
}

// Turns each outcome of RunCalculation into a text for the list of failed calculations. Exceptions
// of the two caught kinds end here, and the caller sees only false.
bool OneTubeRound::Calculate(HydraulicCalcContext &context, const OneTubeRoomTemperatures &rooms, bool nearest)
{
    QString failure;
    bool ok = false;
    try {
        ok = RunCalculation(context, rooms, nearest);
        // A plain false carries no reason, so a general text stands in for it. Exceptions bring
        // their own message.
        if (!ok)
            failure = Languages().TextOrKey(QStringLiteral("IDS_ONETUBECALCFAILED"));
    } catch (const Exception &e) {
        failure = e.Message();
        ShowMessageBox(nullptr, e.Message(), 48, QString());
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // Warnings do not make the calculation fail: their texts are joined and noted, yet the result
    // stays true.
    if (ok && !CalcWarnings.isEmpty())
        failure = CalcWarnings.join(QStringLiteral("; "));
    // A round without an identifier is not noted. After a run without failure or warnings the note
    // is still made, with an empty text.
    if (GetID() != NoID)
        CalcFailures().Note({ItemCode::OneTubeRound, GetID(), GetGroup(), GetName(), GetPath(), failure});
    return ok;
}

// Sums the requested powers, settles flow or return temperature from them, then repeats the walk
// along the loop, since the radiators' outputs and the water temperatures depend on each other.
// Returns false when power, flow or temperature spread is unusable, and throws when the medium is.
bool OneTubeRound::RunCalculation(HydraulicCalcContext &context, const OneTubeRoomTemperatures &rooms, bool nearest)
{
    Passes = 0;
    CalcWarnings.clear();
    const int n = int(Radiators.size());
    ModeData &d = Hydraulic.Modes[0];
    TMedium &m = d.Medium;
    // The medium at its mean temperature before anything else, whether the
    // loop carries a load yet or not: the round shows from the start the
    // values its flow is calculated with. Step 5 refuses a medium that
    // cannot be calculated with.
    CalculatedMediumFault(m);
    // Steps 1 and 2.
    for (OneTubeRadiator &r : Radiators) {
        // Without a lookup the radiators keep their stored room temperatures.
        if (rooms)
            r.RoomTemperature = rooms(r.RoomID);
        // All radiators are reset before the first power sum, so that sum starts from their reset
        // state and not from the previous run.
        r.ResetForCalculation();
    }
    // Reads the radiators' present powers at each call, so the sum moves as the walk below
    // recalculates them.
    const auto sumPower = [&] {
        double sum = 0;
        for (const OneTubeRadiator &r : Radiators)
            sum += r.GetTotalPower();
        return float(sum);
    };
    d.Power = sumPower();
    bool anyCooling = false;
    for (const OneTubeRadiator &r : Radiators)
        anyCooling = anyCooling || r.HasTubeCooling();
    if (d.Power <= 0)
        return false;
    const bool volumeGiven = (Flags & VolumeGiven) != 0;
    if (volumeGiven) {
        if (d.Volume <= 0)
            return false;
        // The return temperature is a result in this mode. Until the first balance it starts at
        // the flow temperature, so the medium is first evaluated there.
        m.BackwardTemperature = m.ForwardTemperature;
    } else {
        // Temperatures entered the wrong way round are exchanged, and the exchanged values stay in
        // the round.
        if (m.ForwardTemperature < m.BackwardTemperature)
            std::swap(m.ForwardTemperature, m.BackwardTemperature);
        // The limit is 0.05 K less 0.0001, so that a spread of exactly 0.05 K is not refused
        // through float rounding. The spread is a divisor in the balance below.
        if (m.ForwardTemperature - m.BackwardTemperature < 0.05f - 1e-4f)
            return false;
    }
    // Step 5: the medium, which must give a usable specific heat.
    const auto evaluate = [&] {
        // The fault text travels as an exception to Calculate, which shows and notes it.
        const QString fault = CalculatedMediumFault(m);
        if (!fault.isEmpty())
            throw Exception(fault);
    };
    evaluate();
    // Heat balance with power in W, flow in kg/h and 3600 seconds to the hour. With a specific
    // heat of 4200, 10000 W between 80 and 60 degrees need 10000 / 4200 * 3600 / 20 = 428.6 kg/h;
    // given that flow instead, the return comes out at 60.
    const auto balance = [&] {
        if (volumeGiven)
            m.BackwardTemperature = float(m.ForwardTemperature - double(d.Power) / d.Volume * 3600 / m.SpecificHeat);
        else
            d.Volume = float(double(d.Power) / m.SpecificHeat * 3600 / (double(m.ForwardTemperature) - m.BackwardTemperature));
    };
    balance();
    // Only a given flow has just moved the return temperature, and with it the mean temperature
    // the medium is taken at.
    if (volumeGiven)
        evaluate();
    // GraphConsumerCount offers the round to the network only while this is set.
    d.Active = 1;

    // Step 7: the passes over the loop.
    qint16 dn = 0;
    float outlet = m.ForwardTemperature;
    for (;;) {
        // For each position t the walk starts again at the inlet and ends at t, because a changed
        // radiator alters the total power and so the water temperature or flow of those before it.
        // Three radiators take 1 + 2 + 3 = 6 calculations a pass. Only the last one of a walk is
        // called with w == t true.
        for (int t = 0; t < n; ++t) {
            float temperature = m.ForwardTemperature;
            for (int w = 0; w <= t; ++w) {
                // w counts along the water and k is the place in the list: in a reversed loop of
                // three, w = 0 is radiator 2.
                const int k = (Flags & Reverse) ? n - 1 - w : w;
                d.Power = sumPower();
                // With the return temperature given, zero power would give zero flow, which the
                // temperature step below divides by.
                if (d.Power <= 0)
                    return false;
                balance();
                // The pipe size follows the flow just balanced. Without pipe cooling it is not
                // looked up and dn stays 0.
                if (anyCooling)
                    dn = RecommendTubeSize(Hydraulic, context);
                OneTubeRadiator &r = Radiators[size_t(k)];
                r.Calculate(w == t, temperature, d.Volume, m.SpecificHeat, anyCooling, dn, nearest, context);
                // The water leaves cooler by the heat given off: 1000 W at 428.6 kg/h and 4200
                // take off 2 K. The next radiator in the walk starts from this temperature.
                temperature = float(temperature - double(r.GetTotalPower()) / d.Volume / m.SpecificHeat * 3600);
            }
            // Each walk overwrites the outlet. After the last t, which covers the whole loop, it
            // is the temperature at the loop's end.
            outlet = temperature;
        }
        // Takes the medium's values at the temperatures this pass ended with, for use in the next
        // pass and in the pressure loss.
        evaluate();
        ++Passes;
        // Compares the return temperature of the balance with the one reached by walking: 60.000
        // against 60.008 is settled, against 60.020 another pass follows.
        if (std::fabs(m.BackwardTemperature - outlet) <= PassTolerance)
            break;
        if (Passes >= MaxPasses) {
            // The loop's outlet still differs from the return temperature
            // of the balance: the values of the last pass stand, with a
            // warning.
            CalcWarnings << OneTubeNotConvergedText(QStringLiteral("IDS_ONETUBENOTCONVERGED"), GetName());
            break;
        }
    }
    // Without the loop pipe's nominal size in the catalogue the pipe heats
    // come from the table's first row; the user is told which pipe it was.
    if (anyCooling && dn <= 0) {
        // A round with no pipe chosen says so rather than naming an empty pipe.
        QString pipe = (Hydraulic.Tube.Type + QLatin1Char(' ') + Hydraulic.Tube.SizeInUse()).trimmed();
        if (pipe.isEmpty())
            pipe = Languages().TextOrKey(QStringLiteral("IDS_TUBECOOLINGNOTUBE"));
        CalcWarnings << OneTubeNotConvergedText(QStringLiteral("IDS_TUBECOOLINGNODN"), pipe);
    }
    // Connection splits that stopped unsettled are reported by room name, one warning for each
    // radiator.
    for (const OneTubeRadiator &r : Radiators)
        if (r.Connection.SplitNotConverged)
            CalcWarnings << OneTubeNotConvergedText(QStringLiteral("IDS_ONETUBESPLITNOTCONVERGED"), r.RoomName);

    // Step 9.
    float kv = 0;
    for (const OneTubeRadiator &r : Radiators)
        kv = OneTubeCombineKv(kv, r.Connection.kv);
    // The combined kv is stored before the pressure loss is calculated on the same hydraulic
    // record, which by now also holds the final flow.
    d.Radiatorkv = kv;
    CalculatePressureLoss(Hydraulic, StepAll, context);
    return true;
}

float OneTubeRound::GetWaterVolume() const
{
    double sum = 0;
    for (const OneTubeRadiator &r : Radiators)
        sum += r.GetWaterVolume();
    return float(sum);
}

// Adds to the caller's totals without clearing them, so several rounds can be summed. The caller
// sets the starting values.
void OneTubeRound::SumSurfaceAndVolume(float &surface, float &volume) const
{
    for (const OneTubeRadiator &r : Radiators)
        r.AddSurfaceAndVolume(surface, volume);
}

// Indexes outside the list are ignored. The order decides which radiator gets the warmer water, so
// results stay those of the old order until Calculate runs again.
void OneTubeRound::SwapRadiators(int i, int j)
{
    if (i < 0 || j < 0 || i >= int(Radiators.size()) || j >= int(Radiators.size()))
        return;
    std::swap(Radiators[size_t(i)], Radiators[size_t(j)]);
}

void OneTubeRound::DeleteRadiator(int i)
{
    if (i < 0 || i >= int(Radiators.size()))
        return;
    Radiators.erase(Radiators.begin() + i);
}

// --- binary form -------------------------------------------------------------

bool OneTubeRound::Load(MyMemoryStream &stream, qint16 version)
{
    if (!BeginElementRecord(stream, version, FirstVersion, CurrentVersion, QStringLiteral("OneTubeRound")))
        return false;
    // The stored radiators replace the present ones. A false return after this point leaves the
    // round partly read.
    Radiators.clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case RoundFlags:
            StreamReadShort(stream, Flags);
            break;
        case RoundRadiator: {
            OneTubeRadiator r;
            if (!r.ReadFromStream(stream, version))
                return false;
            Radiators.push_back(std::move(r));
            break;
        }
        case RoundHydraulic:
            // The hydraulic data lies behind its chunk, not inside it, so the reader is told
            // afterwards that a body followed the empty chunk.
            if (!Hydraulic.ReadFromStream(stream, OneTubeRoundHydraulicVersion(version)))
                return false;
            chunks.BodyFollows();
            break;
        case RoundZEZI: {
            // The round's outside-model identifier is the header's spare
            // text.
            QString zezi;
            stream.ReadString(zezi);
            SetSpareText(zezi);
            break;
        }
        default:
            chunks.Unknown();
            break;
        }
    }
    return true;
}

// Writes the chunks that Load reads, with the radiators in list order, which is all that records
// their place in the loop.
bool OneTubeRound::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, CurrentVersion);
    qint64 at = StreamBeginChunk(stream, RoundFlags);
    StreamWriteShort(stream, Flags);
    StreamEndChunk(stream, at);
    for (const OneTubeRadiator &r : Radiators) {
        at = StreamBeginChunk(stream, RoundRadiator);
        r.WriteToStream(stream);
        StreamEndChunk(stream, at);
    }
    // An empty chunk announces the hydraulic data and its body follows directly. Load depends on
    // exactly this order.
    WriteEmptyChunk(stream, RoundHydraulic);
    Hydraulic.WriteToStream(stream);
    if (!GetSpareText().isEmpty()) {
        at = StreamBeginChunk(stream, RoundZEZI);
        stream.WriteString(GetSpareText());
        StreamEndChunk(stream, at);
    }
    StreamEndRecord(stream);
    return true;
}

// --- XML ---------------------------------------------------------------------

void OneTubeRound::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32OneTubeRound"));
    DBItem::WriteXML(node, path);
    // The identifier goes into the first child element, so DBItem::WriteXML must have run before.
    // ReadXML looks for it under ItemHeader.
    if (!GetSpareText().isEmpty())
        AddXmlTextChild(node.FirstChildElement(), QStringLiteral("ZEZI"), GetSpareText(), true);
    AddXmlTextChild(node, QStringLiteral("Flags"), QString::number(Flags), true);
    for (const OneTubeRadiator &r : Radiators)
        r.WriteXML(node);
    Hydraulic.WriteXML(node);
}

// Accepts the children in whatever order they come, apart from the radiators, whose order is the
// loop order. Radiators are appended to those already there, unknown elements are skipped, and
// missing ones leave the round's values as they were.
bool OneTubeRound::ReadXML(OneTubeRound &round, const XmlNode &element, QString &path)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Flags")) {
            ReadXmlNodeShort(child, round.Flags);
        } else if (name == QLatin1String("OneTubeRadiator")) {
            OneTubeRadiator r;
            r.ReadXML(child);
            round.Radiators.push_back(std::move(r));
        } else if (name == QLatin1String("Hydraulic")) {
            round.Hydraulic.ReadXML(child);
        } else if (name == QLatin1String("ItemHeader")) {
            DBItem::ReadXMLHeader(round, child, path);
            for (XmlNode h = child.FirstChildElement(); h; h = h.NextSiblingElement())
                if (h.Name() == QLatin1String("ZEZI"))
                    if (const std::optional<QString> v = h.Value())
                        round.SetSpareText(*v);
        }
    }
    return true;
}

bool OneTubeRound::ReadXML(XmlNode node, QString &path)
{
    return ReadXML(*this, node, path);
}

// --- list, clipboard and the rest ----------------------------------------------

bool OneTubeRound::Modify(QObject *owner)
{
    return ModifyCopy(*this, ItemCode::OneTubeRound, owner);
}

void OneTubeRound::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    HydraulicCalcContext &context = ProgramHydraulicContext();
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) {
        // Only the name belongs to the round itself. The other columns come from the free function
        // for hydraulic data.
        if (column.ID == 0)
            return TranslateFreeText(GetName());
        QString text;
        ::GetColumnText(Hydraulic, column, text, context);
        return text;
    });
}

void OneTubeRound::WriteSummary(TPrintfStringStream &stream, bool rtf, const QString &name)
{
    // Both forms keep name, power and flow at offsets 0, 1 and 2 from their base, so one sequence
    // of calls serves both: the flow is entry 3202 or 3212.
    const int b = rtf ? OneTubeRoundReportRtf : OneTubeRoundReportPlain;
    const ModeData &d = Hydraulic.Modes[0];
    stream.WriteResourceText(b, name);
    stream.WriteResourceFloat(b + 1, true, d.Power);
    stream.WriteResourceFloat(b + 2, true, d.Volume);
    WriteMediumRTFReport(d.Medium, stream, rtf);
}

void OneTubeRound::WriteRTF(TPrintfStringStream &stream)
{
    SetName(TranslateText(GetName()));
    WriteSummary(stream, true, GetName());
}

bool OneTubeRound::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    HydraulicCalcContext &context = ProgramHydraulicContext();
    // Calculated first so that all forms written below show the same current values. The result is
    // not tested, so a round that cannot be calculated is copied too.
    Calculate();
    const QString name = TranslateFreeText(GetName());
    WriteSummary(clip.TextPart, false, name);
    WriteHydraulicRTFReport(Hydraulic, clip.TextPart, false, true, context);
    WriteXML(clip.XmlParent, clip.GroupPath);
    if (clip.RtfHeaderPending)
        clip.WriteRtfTemplate(QStringLiteral("OneTubeRoundRTFHeader"), QString());
    WriteSummary(clip.RtfPart, true, name);
    // The table follows the water: last radiator first in a reversed loop.
    const int n = int(Radiators.size());
    // The table position w is passed, not the list index: WriteRTFRow writes the table's head at
    // position 0, which in a reversed loop belongs to the last radiator.
    for (int w = 0; w < n; ++w)
        Radiators[size_t((Flags & Reverse) ? n - 1 - w : w)].WriteRTFRow(clip, w);
    WriteHydraulicRTFReport(Hydraulic, clip.RtfPart, true, true, context);
    WriteResistRTFRows(Hydraulic, clip);

    // Spreadsheet: one row per round in the compact (list) form, else the
    // radiators beside it from column 9, one a row, and the hydraulic cells
    // after them.
    const bool compact = clip.ListExport;
    // The 16 cells of a radiator row fill columns 9 to 24, so the hydraulic cells start at 25. The
    // compact form leaves the radiators out and moves them to 9.
    const qint16 hydraulicColumn = compact ? 9 : 25;
    const auto title = [](int k) { return Tr(QStringLiteral("IDS_ONETUBEROUNDBIFFTITLE+") + QString::number(k)); };
    // Titles are written only at the top of the sheet, so rounds copied after the first continue
    // under the same two title rows.
    if (clip.Row == 0) {
        clip.ClearExcelCells();
        clip.SetExcelColumn(0);
        clip.AddExcelText(title(0));
        if (!compact) {
            clip.SetExcelColumn(9);
            clip.AddExcelText(title(1));
        }
        clip.NextExcelRow();
        for (int k = 2; k <= 4; ++k)
            clip.AddExcelText(title(k));
        // The medium's own titles stand over its cells (columns 3 to 8), so
        // that the radiators' titles meet their cells from column 9.
        WriteMediumBiffHeader(clip, 3);
        if (!compact) {
            clip.SetExcelColumn(9);
            // Titles 5 to 20 are the 16 heads of WriteBiffRow's cells and must change together
            // with them.
            for (int k = 5; k <= 20; ++k)
                clip.AddExcelText(title(k));
        }
        WriteHydraulicBiffHeader(clip, hydraulicColumn);
        clip.NextExcelRow();
    }
    const ModeData &d = Hydraulic.Modes[0];
    const qint16 first = clip.Row;
    clip.SetExcelColumn(0);
    clip.AddExcelText(name);
    clip.AddExcelNumber(d.Power);
    clip.AddExcelNumber(d.Volume);
    WriteMediumBiffRow(d.Medium, clip, 3);
    if (!compact)
        for (int i = 0; i < n; ++i) {
            // The row is set explicitly from the round's first row. The sheet keeps the list order
            // even for a reversed loop, unlike the RTF table.
            clip.SetExcelRow(qint16(first + i));
            Radiators[size_t(i)].WriteBiffRow(clip, 9);
        }
    // The radiator rows have moved the position down, so it returns to the round's first row to
    // put the hydraulic cells beside them.
    clip.SetExcelRow(first);
    const int rows = WriteHydraulicBiffRow(Hydraulic, clip, hydraulicColumn);
    if (compact)
        clip.SetExcelRow(qint16(first + 1));
    else
        clip.SetExcelRow(qint16(first + std::max(rows, n)));
    clip.SetExcelColumn(0);
    WriteNativeForm(clip.Native);
    return true;
}

bool OneTubeRound::PasteFromClipboard(TClipboardStream &clip)
{
    return PasteWholeElement(*this, clip);
}

void OneTubeRound::SetNetworkNames(const QString &fullPath, const QString &path)
{
    Hydraulic.SetNetworkNames(fullPath, path, GetName());
}

void OneTubeRound::CollectUsedMaterials(TUsedMaterial &used)
{
    for (const OneTubeRadiator &r : Radiators)
        r.CollectUsedMaterials(used);
    Hydraulic.AddUsedMaterials(used);
}

// Offers the rules to each radiator and then to the pipe data, without stopping at the first
// change. The round is recalculated once at the end, and the result tells whether something
// changed, not whether that calculation succeeded.
bool OneTubeRound::ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace)
{
    bool changed = false;
    for (OneTubeRadiator &r : Radiators)
        if (r.ChangeHydraulics(rules, flags, replace != 0))
            changed = true;
    if (Hydraulic.ApplyChangeRules(rules, flags, replace))
        changed = true;
    if (changed)
        Calculate();
    return changed;
}

// Code 12 sets the flow temperature and code 13 the return temperature; other codes are passed
// over. Where the mass flow is given, the recalculation replaces a return temperature set here.
// The result is true only if a value was set and the round could be calculated.
bool OneTubeRound::GeneralChange(const QList<GeneralChangeItem> &changes)
{
    bool applied = false;
    for (const GeneralChangeItem &change : changes) {
        if (change.Code == 12) {
            Hydraulic.Modes[0].Medium.ForwardTemperature = change.Value;
            applied = true;
        } else if (change.Code == 13) {
            Hydraulic.Modes[0].Medium.BackwardTemperature = change.Value;
            applied = true;
        }
    }
    return applied && Calculate();
}

bool OneTubeRound::RemapIDs(const std::map<qint32, qint32> &ids)
{
    // The radiators take the identifiers as a QHash, so the map is converted once for all of them.
    QHash<qint32, qint32> map;
    for (const auto &[from, to] : ids)
        map.insert(from, to);
    for (OneTubeRadiator &r : Radiators)
        r.RemapRoomID(map);
    return true;
}

// Hands over the room temperatures and powers as they stand, without calculating, so they are
// those of the last run.
void OneTubeRound::RegisterRadiators(CheckerRegistry &checker, const QString &path)
{
    for (const OneTubeRadiator &r : Radiators)
        checker.AddOneTubeRadiator(GetID(), GetGroup(), r.RoomID, GetName(), path, r.RoomTemperature,
                                   r.GetTotalPower());
}

// --- registration ------------------------------------------------------------

namespace {

void RegisterOneTubeRoundReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString plain[3] = {
        QStringLiteral("%s") + crlf,
        QStringLiteral("#ID_ONETUBEROUND1#: %.0f W") + crlf,
        QStringLiteral("#ID_ONETUBEROUND2#: %.1f kg/h") + crlf,
    };
    // The first text ends inside an open paragraph whose tab stops also serve the lines after it.
    // Placeholders must agree with WriteSummary: a text in the first entry, one number in each of
    // the others.
    const QString rtf[3] = {
        QStringLiteral("\\pard\\plain \\s31\\sb180\\f4\\fs20\\lang1038{\\b %s}\\par ") + crlf +
            QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 "),
        QStringLiteral("{\\b #ID_ONETUBEROUND1#:\\tab %.0f\\tab W}\\par ") + crlf,
        QStringLiteral("#ID_ONETUBEROUND2#:\\tab %.1f\\tab kg/h\\par "),
    };
    for (int k = 0; k < 3; ++k) {
        RegisterStringResource(OneTubeRoundReportPlain + k, plain[k]);
        RegisterStringResource(OneTubeRoundReportRtf + k, rtf[k]);
    }
}

} // namespace

// Connects the emitters to the parts of the program that reach them through hooks: room
// calculation, room clipboard rows and the creation of elements by kind.
void RegisterEmitters()
{
    InstallRadiatorHydraulics();
    RegisterOneTubeRoundReportTexts();
    RoomCalculationHooks().Radiators = [](Room &room) {
        return CalculateRoomRadiators(room.Radiators, room.Heating.Temp, ProgramHydraulicContext());
    };
    RoomClipboardServices &rows = RoomClipboardHooks();
    rows.RadiatorRTFRow = [](const Radiator &r, TClipboardStream &clip, int index) { r.WriteRTFRow(clip, index); };
    rows.RadiatorRTFRow2 = [](const Radiator &r, TClipboardStream &clip, const QString &prefix) {
        r.WriteRTFRow2(clip, prefix);
    };
    rows.RadiatorSheetRow = [](const Radiator &r, TClipboardStream &clip, qint16 column, const QString &room) {
        r.WriteBiffRow(clip, column, room);
    };
    // The options are fetched when a round is created, not at registration, so each new round
    // starts from the project current at that moment.
    RegisterDBItemKind(FactoryType::OneTubeRound,
                       [] { return new OneTubeRound(CurrentProjectContext().ProjektOptions); });
}
