/*
 * Collects warnings about a building's data in two forms: plain text before a registry export and
 * an RTF page for the user. Both take their wording from the language files, which hold RTF
 * fragments, and share the helpers for the norm, the limit and the wall mass. These helpers return
 * an empty string when there is nothing to say, and both entry points do the same when no check
 * has found anything. The registry check joins the fragments and strips the RTF at the end, while
 * the warnings page writes them into a stream behind a header and compares sizes to see whether
 * anything was added.
 */
#include "BuildingChecks.h"

#include "UnitSystems.h"

#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "energy/systems/EnergyItem.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingCategory.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Room.h"
#include "model/tables/EnvelopeRows.h"
#include "storage/DataModuleForm.h"
#include "storage/EPBDNorms.h"
#include "storage/GroupPathDictionary.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString BuildingChecksText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

// A line of the warnings page: the item after one tab.
QString BuildingChecksLine(const QString &text)
{
    return QStringLiteral("\\pard\\tx300\\tab ") + text + QStringLiteral("\\par ");
}

QString BuildingChecksNorm(const TProjektOptions &options, QDate day)
{
    // Compares the project's chosen norm with the one that applies on the given day, so the same
    // project can start to warn as time passes.
    if (CurrentEPBDLimitIndex(day) == options.Energetic.EPBDCalculationNorm)
        return QString();
    return DisplayFormat(BuildingChecksText(QStringLiteral("IDS_ETNORMWARNING")),
                      {BuildingChecksText(ListEntryKey(QStringLiteral("IDS_EPBDCALCNORMS+"),
                                                       options.Energetic.EPBDCalculationNorm))});
}

QString BuildingChecksLimit(const TProjektOptions &options, QDate day)
{
    if (options.IsCurrentEPBDLimit(day))
        return QString();
    return DisplayFormat(BuildingChecksText(QStringLiteral("IDS_ETNORMLIMITWARNING")),
                      {BuildingChecksText(ListEntryKey(QStringLiteral("IDS_EPBDCALCLIMITS+"),
                                                       options.Energetic.EPBDCalculationLimit))});
}

// The two lists draw the line of a heavy building differently: the registry
// check counts 400 kg/m2 as light, the warnings page as heavy.
QString BuildingChecksWallMass(const Building &building, bool registry)
{
    const float mass = building.SpecificHeatingMass;
    const bool heavy = building.WallMassMode == 1;
    // At exactly 400 with WallMassMode 1 the registry form warns, as it counts 400 as light, while
    // the warnings page does not.
    const bool contradicts = registry ? (mass > 400 && !heavy) || (mass <= 400 && heavy)
                                      : (mass >= 400 && !heavy) || (mass < 400 && heavy);
    if (!contradicts)
        return QString();
    // Names the class chosen in the building, not the one its mass would give, so the message sets
    // the mass beside the choice it contradicts.
    const QString classText = registry ? (heavy ? QStringLiteral(">400") : QStringLiteral("<=400"))
                                       : (heavy ? QStringLiteral(">=400") : QStringLiteral("<400"));
    return DisplayFormat(BuildingChecksText(QStringLiteral("IDS_WALLMASSWARNING")), {double(mass), classText});
}

// The group path of a structure: each group's name from the root down
// followed by "/".
QString BuildingChecksPath(const TGroupPathDictionary &paths, qint32 group)
{
    const QString path = paths.PathOf(group, QLatin1Char('/'));
    // An empty path stays empty, so a structure without a group path gets no lone slash before its
    // name.
    return path.isEmpty() ? QString() : path + QLatin1Char('/');
}

// The text of the RTF fragments of the language files: paragraphs become
// line breaks, \\uN? characters, other control words and groups go.
QString BuildingChecksPlain(const QString &rtf)
{
    QString out;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        // Only the braces themselves are dropped; text inside a group is kept. Raw line ends mean
        // nothing in RTF, where paragraphs come from the control word par.
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash before a non-letter is a control symbol: an escaped brace or backslash
        // stands for itself. A backslash at the very end of the text fails this test and adds
        // nothing.
        if (i + 1 < rtf.size() && !rtf[i + 1].isLetter()) {
            const QChar next = rtf[++i];
            if (next == QLatin1Char('\'') && i + 2 < rtf.size()) {
                // Two hex digits follow the apostrophe, so \'e9 gives character 0xE9. The index
                // then rests on the second digit and the loop steps past it.
                out += QChar(rtf.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                out += next;
            }
            continue;
        }
        qsizetype j = i + 1;
        while (j < rtf.size() && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == QLatin1Char('-'))
            ++k;
        while (k < rtf.size() && rtf[k].isDigit())
            ++k;
        const QString number = rtf.mid(j, k - j);
        // One space after a control word ends it and is not text. "\par Text" gives a line break
        // and "Text" without a leading space.
        if (k < rtf.size() && rtf[k] == QLatin1Char(' '))
            ++k;
        if (word == QLatin1String("par"))
            out += QLatin1Char('\n');
        else if (word == QLatin1String("tab"))
            out += QLatin1Char('\t');
        else if (word == QLatin1String("u")) {
            // RTF writes codes above 32767 as negative numbers, and the cast to 16 bits restores
            // them: -3913 becomes 61623. The question mark behind the number is the substitute for
            // older readers and is skipped.
            out += QChar(ushort(number.toInt()));
            if (k < rtf.size() && rtf[k] == QLatin1Char('?'))
                ++k;
        }
        // One less than the next unread position, because the loop adds 1.
        i = k - 1;
    }
    return out;
}

} // namespace

QString CheckBeforeRegistryExport(Building &building, const ProjectContext &context, QDate day)
{
    // Stands in when the context has no project options, so the checks can run without a test for
    // null at each use.
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    QString rtf;
    rtf += BuildingChecksNorm(options, day);
    rtf += BuildingChecksLimit(options, day);
    rtf += BuildingChecksWallMass(building, true);
    const auto add = [&](bool condition, const char *key) {
        if (condition)
            rtf += BuildingChecksText(QString::fromLatin1(key));
    };
    add(building.EQAdmin.PurposeOfMaking.isEmpty(), "IDS_PURPOSEOFMAKINGEMPTYWARNING");
    add(building.PictureFileName.isEmpty(), "IDS_NOPICTUREWARNING");
    add(building.PhotoAlbum.isEmpty(), "IDS_NOOTHERPICTUREWARNING");
    add(building.Documentation.ShortSuggestions.isEmpty(), "IDS_VATISUGGESTIONSWARNING");
    add(building.EQAdmin.YearOfBuilding.isEmpty(), "IDS_YEAROFBUILDINGWARNING");
    // A value less than half a per cent above its class's lower limit.
    float ratio = 0;
    // The call also fills ratio, which is used only when a category was found; a negative result
    // skips the border check.
    if (building.GetEnergyCategory(options, context.Project, ratio) >= 0) {
        const float value = GetCategoryLimit(building.GetCategoryInput(options, context.Project), ratio);
        add(!IsOutsideCategoryBorderZone(options.Energetic.EPBDCalculationNorm, value), "IDS_ETCATEGORYZONEWARNING");
    }
    float surface = 0, volume = 0;
    // Needs the project to work out the geometry. A surface or volume of 8 gives the warning, but
    // 0 does not, as it counts as not given.
    if (context.Project && building.GetSurfaceAndVolume(*context.Project, surface, volume))
        add((surface > 0 && surface < 10) || (volume > 0 && volume < 10), "IDS_AORVWARNING");
    add(building.GetPrimaryEnergyByKind(BuildingSystemKind::Production, context) > 0, "IDS_SOLARPLUSNOTENABLEDWARNING");
    if (rtf.isEmpty())
        return QString();
    // The fragments are turned into plain text in one pass at the end. Trimming removes the line
    // break that a closing par leaves behind.
    return BuildingChecksPlain(rtf).trimmed();
}

QString WriteBuildingWarnings(Building &building, const QList<Reference> &selectedStructures,
                              const ProjectContext &context, QDate day)
{
    // Structures, rooms and building parts are all looked up in the project, so without one there
    // is no page.
    if (!context.Project)
        return QString();
    TDataModuleForm &project = *context.Project;
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    TPrintfStringStream rtf;
    WriteRtfTemplate(rtf, QStringLiteral("GeneralRTFHeader"), QString());
    // The size with nothing but the header written. The end of the function compares against it,
    // which also catches text that the rooms write straight into the stream.
    const qint64 head = rtf.Size();
    // Dropping empty texts here lets the results of the check helpers be passed in without a test.
    const auto write = [&](const QString &text) {
        if (!text.isEmpty())
            rtf.WriteRtfTextAlways(text);
    };

    // Comes before the table is filled and before the rooms are walked by index further down.
    building.CollectRooms(project);
    std::vector<EnergeticTableItem> table;
    building.FillEnergeticTable(project, table, false, false, &options);
    // A single linear bridge row is enough to select the second wording of the U correction
    // warning.
    const bool linear = std::any_of(table.begin(), table.end(),
                                    [](const EnergeticTableItem &row) { return row.Type.IsLinearBridge(); });

    // The chosen structures the project still holds.
    const TGroupPathDictionary paths(&project, ItemCode::PanelGroup);
    // Loaded once and used by both loops below, the one for missing U corrections and the one for
    // differing U values.
    std::vector<std::unique_ptr<Panel>> chosen;
    for (const Reference &ref : selectedStructures) {
        // FindItem makes the structure the project's current item, and the name, the ID and
        // LoadFromRecord below all refer to that. Another lookup in between would load a different
        // record. A reference that is no longer found is passed over.
        if (!project.FindItem(ItemCode::Panel, ref.GroupID, ref.Name))
            continue;
        auto panel = std::make_unique<Panel>(&options);
        panel->SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
        panel->SetPath(BuildingChecksPath(paths, ref.GroupID), ref.GroupID);
        if (panel->LoadFromRecord(project))
            chosen.push_back(std::move(panel));
    }
    // The heading is written with the first structure that needs it, so it never stands without a
    // line below it.
    bool headed = false;
    for (const auto &panel : chosen) {
        if (panel->HasUCorrection())
            continue;
        if (!headed)
            write(BuildingChecksText(linear ? QStringLiteral("IDS_PANELNEEDDUCORRECTIONWARNING2")
                                            : QStringLiteral("IDS_PANELNEEDDUCORRECTIONWARNING")));
        headed = true;
        write(BuildingChecksLine(RtfUserText(panel->GetPath() + panel->GetName())));
    }
    headed = false;
    for (const auto &panel : chosen) {
        // Needed beside lastU, whose starting 0 could otherwise pass for a U already reported.
        // Stale rows with 0.30, 0.30 and 0.45 give two lines.
        bool first = true;
        float lastU = 0;
        for (const EnergeticTableItem &row : table) {
            // A table row belongs to the panel when name and type agree; DiffersFrom then tells
            // whether the row's values no longer match the loaded panel.
            if (row.Name != panel->GetName() || row.Type.GetType() != panel->Type.GetType() || !row.DiffersFrom(*panel))
                continue;
            // The same stale U in several rows is one line.
            if (!first && std::fabs(row.U - lastU) < 0.001f)
                continue;
            if (!headed)
                write(BuildingChecksText(QStringLiteral("IDS_PANELUDIFFERSWARNING")));
            headed = true;
            write(BuildingChecksLine(DisplayFormat(BuildingChecksText(QStringLiteral("IDS_PANELUDIFFERSITEMWARNING")),
                                                {RtfUserText(panel->GetPath() + panel->GetName()), double(panel->k),
                                                 double(row.U)})));
            first = false;
            lastU = row.U;
        }
    }

    for (int mode = 0; mode <= 1; ++mode) {
        // Each mode starts with its own heading state. A room is told whether the heading is
        // already there and returns the new state for the next room.
        bool roomsHeaded = false;
        for (qint16 i = 0; i < building.GetRoomCount(); ++i)
            if (std::unique_ptr<Room> room = building.GetRoom(project, i))
                roomsHeaded = room->WriteSummaryRTF(rtf, mode, roomsHeaded, context.ProgramOptions);
    }

    write(BuildingChecksWallMass(building, false));
    write(BuildingChecksNorm(options, day));
    write(BuildingChecksLimit(options, day));
    // All three conditions must hold, and a heated area of exactly 80 does not warn.
    if (building.BuildingType == 0 && !(building.ReducedHMVArea > 0) && building.GetHeatedArea() > 80)
        write(BuildingChecksText(QStringLiteral("IDS_HMVREDUCEDAREAWARNING")));

    const BuildingEnergyView view(building, &options, &project);
    // The names are gathered first because the heading must come before them and is wanted only if
    // there is at least one.
    QString fuels;
    for (int k = 0; k < building.GetSystemCount(0); ++k)
        if (TEnergyItem *system = UnitSystemAt(building, k, 0))
            if (system->HasDisallowedFuel(view, rtf))
                fuels += BuildingChecksLine(RtfUserText(system->Name));
    if (!fuels.isEmpty()) {
        write(BuildingChecksText(QStringLiteral("IDS_STOKERFUELWARNING")));
        write(fuels);
    }

    // Relies on the kinds from Heating to Lighting being consecutive numbers. The number is also
    // the end of the language key, so a kind added in this range needs a text of its own.
    for (qint16 kind = BuildingSystemKind::Heating; kind <= BuildingSystemKind::Lighting; ++kind) {
        bool covered = true;
        QString explanation;
        float coveredArea = 0;
        // Called for what it reports through the pointers; the energy it returns is not used here.
        building.GetPrimaryEnergyByKind(kind, context, &covered, &explanation, &coveredArea);
        if (covered)
            continue;
        const float required = building.GetRequiredSystemArea(kind, &project);
        write(DisplayFormat(BuildingChecksText(QStringLiteral("IDS_SYSTEMSUMWARNING+%1").arg(kind)),
                         {double(coveredArea), double(required)}));
        // The explanation holds one item per line, and each becomes a line of its own under the
        // warning.
        for (const QString &line : explanation.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            write(BuildingChecksLine(RtfUserText(line)));
    }

    for (qsizetype p = 0; p < building.PartRefs.size(); ++p) {
        Building part;
        if (!building.LoadPart(part, &project, nullptr, p))
            continue;
        // A part that names another building as its parent triggers the warning. One message is
        // enough, so the search stops at the first such part.
        if (part.ParentBuildingID != building.GetID()) {
            write(BuildingChecksText(QStringLiteral("IDS_TOOMUCHBUILDINGLEVELWARNING")));
            break;
        }
    }

    // Only the header was written, so there are no warnings and the caller gets an empty string
    // instead of a blank page.
    if (rtf.Size() == head)
        return QString();
    // Closes the RTF group opened by the header; without it the document would be incomplete.
    rtf.WriteText(QStringLiteral("}"));
    return rtf.Text();
}
