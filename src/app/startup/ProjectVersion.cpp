/*
 * Decides whether a project may be opened and brings one with another version text up to date. The
 * stored text selects a set of flags, and the flags choose whether to ask and which steps run. The
 * steps come from other modules through SetProjectConversionSteps and must be installed before the
 * check, since an empty one is skipped. All changes fall inside one session, which ends by giving
 * the data item the current version text.
 */
#include "ProjectVersion.h"

#include "ProjectObjects.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "model/fabric/Panel.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

namespace {

// Bits that are added together in the Conversions table: 14 is 2 + 4 + 8, so it renames network
// elements, asks first and treats the glass factors, while 12 leaves out the renaming.
enum : int {
    RecalculateAll = 1,
    RenameNetworkElements = 2,
    AskFirst = 4,
    GlassFactors = 8,
};

struct ConversionRow {
    const char *Version;
    int Flags;
};

constexpr ConversionRow Conversions[] = {
    {"Kalvend 3.0", 14}, {"Kalvend 4.5", 12}, {"Kalvend 5.0", 12}, {"Kalvend 6.0", 12}, {"Kalvend 7.2", 0},
};
// 1 + 2 + 4: a version missing from the table gets the question, the full recalculation and the
// renaming, but no glass factor question.
constexpr int UnknownVersionFlags = 7;

ProjectConversionSteps &Steps()
{
    return Program().Slot<ProjectConversionSteps>();
}

// Calling an empty std::function would throw, so a step that was not installed is passed over.
void Run(const std::function<void()> &step)
{
    if (step)
        step();
}

void Run(const std::function<void(bool)> &step, bool found)
{
    if (step)
        step(found);
}

} // namespace

// Hands back the steps it replaces, so that a caller can put them in again later.
ProjectConversionSteps SetProjectConversionSteps(ProjectConversionSteps steps)
{
    ProjectConversionSteps previous = std::move(Steps());
    Steps() = std::move(steps);
    return previous;
}

bool CheckProjectVersion(TDataModuleForm &container)
{
    if (!container.FindFirstInGroup(ItemCode::ProjektData, NoID))
        return false;
    const QString stored = container.CurrentItemName();
    const QString current = CurrentVersionText();
    if (stored == current)
        return true;

    int flags = UnknownVersionFlags;
    bool found = false;
    // The text must match exactly. A row with 0 still counts as found: no question and no steps,
    // only the new version text.
    for (const ConversionRow &row : Conversions)
        if (stored == QLatin1String(row.Version)) {
            flags = row.Flags;
            found = true;
            break;
        }
    if (!found)
        ShowMessageBox(nullptr, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_UNKNOWEDPROJEKT")), {stored}),
                       MB_ICONSTOP | MB_OK);

    if (flags & AskFirst) {
        const QString question = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_PROJEKTCONVERSION")), {current});
        if (ShowMessageBox(nullptr, question, MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
            return false;
    }

    const ProjectConversionSteps &steps = Steps();
    container.BeginSession(Tr(QStringLiteral("IDS_SSVERSIONCONVERSION")));
    bool result = false;
    try {
        // Must come first: it makes Program().ProjektOptions point to this project's options,
        // which the resave of the panels below uses.
        ReloadCurrentProjektOptions(container);

        if (flags & RecalculateAll) {
            Run(steps.RecalculateAllBuildings, found);
            Run(steps.UpdateAllRooms, found);
        } else if (flags & GlassFactors) {
            const int answer = ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_GLASSFACTORCONVERSION")),
                                              MB_ICONEXCLAMATION | MB_YESNO);
            // The answer holds while the structures and the rooms that use
            // them are stored again.
            SetGlassFactorConversion(answer == IDYES);
            // The structures go first, then the rooms that use them, and the buildings last, after
            // the conversion setting has been switched off again.
            ResaveProjectPanels(container, Program().ProjektOptions);
            Run(steps.UpdateAllRooms, found);
            SetGlassFactorConversion(false);
            Run(steps.RecalculateAllBuildings, found);
        }
        if (flags & RenameNetworkElements) {
            Run(steps.RenameAllSections);
            Run(steps.RenameAllPressureDifferences);
            Run(steps.RenameAllPressureLimiters);
            Run(steps.RenameAllNormalPoints);
        }

        // The data item's new name marks the project modified, so that
        // closing it saves the converted project.
        if (container.FindFirstInGroup(ItemCode::ProjektData, NoID)) {
            const QString name = container.CurrentItemName();
            // An item that already carries the current text counts as success without a rename. If
            // the item is gone or the rename fails, the result is false.
            result = name == current || container.RenameItem(ItemCode::ProjektData, NoID, name, current);
        }
    } catch (...) {
        // The setting outlives this function, so it is reset before the exception travels on, and
        // the session is closed on this path too.
        SetGlassFactorConversion(false);
        container.EndSession();
        throw;
    }
    container.EndSession();
    return result;
}
