#pragma once

// The room dialog (TRoomModifyForm) is one frame with two linked page
// controls. The frame owns the general and winter pages, the reading of
// their controls and the recalculation cycle; every other page is a section
// that a module registers here and that the frame builds into its tabs.
//
// Writing a page section:
//
//   class RoomSummerSection : public RoomDialogSection {
//   public:
//       explicit RoomSummerSection(RoomDialogHost &host) : m_host(host)
//       {
//           m_page = new TRoomSummerPage;              // a widget with its own .ui
//           host.PlacePage(QStringLiteral("CoolingPage"), m_page);
//           // Leaving an edit of the page: the frame reads every page,
//           // recalculates the room and refreshes all pages.
//           connect(m_page->CoolingInSideTemp, &QLineEdit::editingFinished,
//                   [&host] { host.ValueChanged(); });
//       }
//       void Fill() override { ... show the room: host.EditedRoom() ... }
//       void ReadControls() override { ... ReadEditValue(...) into the room;
//                                        an Exception stops the reading ... }
//       void Refresh(bool rebuild) override { ... the page's results ... }
//       void SaveState() override { ... what is kept for the next opening ... }
//   private:
//       RoomDialogHost &m_host;
//       TRoomSummerPage *m_page;
//   };
//
//   // once at start-up (and in a test before the dialog is made):
//   RegisterRoomDialogSection(QStringLiteral("Summer"),
//       [](RoomDialogHost &host) { return std::make_unique<RoomSummerSection>(host); });
//
// Page names for PlacePage: upper control "MainPage", "HeatingPage",
// "CoolingPage", "RadiatorsPage", "FloorHeatingsPage"; lower control
// "BoundarisPage", "RadiatorChoosePage", "FloorHeatingsChoosePage". A page
// that no section fills shows a placeholder label "<page>Placeholder". The
// placed widget keeps its object name; tests find its controls with
// findChild on the dialog.
//
// Order of the calls on every section, in registration order:
// - the maker at construction, after the frame's own controls are set up and
//   before the room is shown (Ready() is false);
// - Fill once, after the general and winter pages show the room;
// - ReadControls inside every reading of the controls, after the frame's
//   own fields (ValueChanged, OK);
// - Refresh(rebuild) inside every RefreshResults, after the frame's labels;
//   rebuild: the counts of boundaries, radiators or fields may have changed;
// - EndRenaming(take) on OK (take true) and Cancel (false) while a list of
//   the section renames a row: the section ends it and answers true, and the
//   dialog stays open;
// - SaveState when the dialog closes, whatever the result.
// The section and the widgets it placed live as long as the dialog.

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Room;
class BuildingsTable;
struct ProjectContext;

// What the frame offers its page sections.
class RoomDialogHost {
public:
    virtual ~RoomDialogHost() = default;

    // The room under edit: a working copy that its caller takes over only
    // on OK.
    virtual Room &EditedRoom() = 0;
    // The project, project options and program options the dialog works on.
    virtual const ProjectContext &Context() const = 0;
    // The project's buildings as loaded at construction.
    virtual const BuildingsTable &Buildings() const = 0;
    // The dialog, owner of the sub-dialogs a page opens.
    virtual QWidget *DialogWidget() = 0;
    // False while the dialog is being built.
    virtual bool Ready() const = 0;

    // Reads every control into the room; when that succeeded, recalculates
    // the room and refreshes every page (lists rewritten in place). Does
    // nothing while not Ready().
    virtual void ValueChanged() = 0;
    // Recalculates the room as it stands (no reading) and refreshes every
    // page; rebuild after a page added or removed rows. A calculation
    // failure is shown as the program shows errors.
    virtual void Recalculate(bool rebuild) = 0;
    virtual void RefreshResults(bool rebuild) = 0;

    // The red status line along the bottom of the dialog.
    virtual void SetStatus(const QString &text) = 0;
    // Puts a widget into a page (replacing its placeholder) and answers the
    // page; null for a name that is no page.
    virtual QWidget *PlacePage(const QString &pageName, QWidget *content) = 0;
    // Brings a page to the front (the other page control follows).
    virtual void ShowPage(const QString &pageName) = 0;

    // The hour of the summer chart that the lists show, kept between
    // openings (0 to 23).
    virtual int &SelectedHour() = 0;
};

// One page (or a pair of linked pages) of the room dialog.
class RoomDialogSection {
public:
    virtual ~RoomDialogSection() = default;
    virtual void Fill() {}
    // Raises Exception (ReadEditValue does) for a value that does not parse;
    // the frame shows its message in the status line.
    virtual void ReadControls() {}
    virtual void Refresh(bool rebuild) { (void)rebuild; }
    virtual bool EndRenaming(bool take)
    {
        (void)take;
        return false;
    }
    virtual void SaveState() {}
};

using RoomDialogSectionMaker = std::function<std::unique_ptr<RoomDialogSection>(RoomDialogHost &host)>;

// Registers a section under a name of its own (a second registration of the
// same name replaces the first). Sections are made in registration order.
void RegisterRoomDialogSection(const QString &name, RoomDialogSectionMaker maker);
