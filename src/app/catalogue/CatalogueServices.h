#pragma once

#include "core/DBItem.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TChildWinForm;
class TDataModuleForm;
class TPrintfStringStream;

// What the list windows need of the main window, which implements it.
class CatalogueFrame {
public:
    virtual ~CatalogueFrame() = default;
    // The open child windows in the frame's order (the first one counts when
    // a kind has two windows).
    virtual QList<QWidget *> ChildWindows() const = 0;
    // Shows a new child window in the frame.
    virtual void AddChildWindow(QWidget *window) = 0;
    // The picture of the frame's image list at that index; empty when none.
    virtual QIcon ImageListIcon(int index) const = 0;
    virtual bool IsProjectOpen() const = 0;
    // The owner of the windows' dialogs and messages.
    virtual QWidget *FrameWidget() = 0;
    // The active child window: the topmost one.
    virtual QWidget *ActiveChildWindow() const { return ChildWindows().value(0); }
};
void SetCatalogueFrame(CatalogueFrame *frame);
CatalogueFrame *CurrentCatalogueFrame();

// A name prompt: a new group or item in a container (the item type and the
// group it goes into), pre-filled with a name. On OK the prompt has created
// the entry and gives its name and ID.
struct NamePromptRequest {
    QWidget *Owner = nullptr;
    QString InitialName;
    bool Group = false;
    qint32 GroupID = NoID;
    qint16 Type = 0;
    TDataModuleForm *Container = nullptr;
    // The two-part names of sections, pressure limiters and pressure
    // differences.
    bool SectionName = false;
    // A new name for the existing entry InitialName: the prompt creates
    // nothing, and the result's ID is not used.
    bool Rename = false;
};
struct NamePromptResult {
    QString Name;
    qint32 ID = NoID;
};
using NamePrompt = std::function<std::optional<NamePromptResult>(const NamePromptRequest &request)>;

// A file dialog of the list windows. The filter is in the language files'
// form: descriptions and patterns separated by "|".
struct FileRequest {
    QWidget *Owner = nullptr;
    bool Save = false;
    QString Filter;
    QString DefaultExt;
};
using FileChooser = std::function<std::optional<QString>(const FileRequest &request)>;

// What the list windows call in other subsystems. Each is installed by its
// subsystem; one that is not installed does nothing (the name prompt falls
// back to the new-group prompt).
struct CatalogueServices {
    // Recalculates the buildings of the list, or all when null or empty.
    std::function<void(const QList<Reference> *buildings)> RecalculateBuildings;
    // Adds to the list the building that holds a room (kind 3), or the
    // building itself (kind 4).
    std::function<void(DBItem &item, int kind, QList<Reference> &buildings)> AddBuildingReference;
    NamePrompt NewName;
    // The kinds' own parts of a copy: a copied material loses its lock and
    // density marks; a structure copied as known gets its U-value given
    // rather than computed from its layers.
    std::function<void(DBItem &copy, int kind)> ClearCopyMarks;
    std::function<void(DBItem &copy)> MakeKnownStructure;
    // The file dialogs of the export and import commands: the chosen file,
    // none when cancelled. Without one Qt's file dialog asks.
    FileChooser ChooseFile;
    // Fetches an archive of the maker's download server (its path there)
    // and raises when it cannot. Without one the window's own HTTP GET of
    // the service that the "DatabaseDownloadAddress" option names runs.
    std::function<QByteArray(const QString &path)> DownloadArchive;
    // A room's own block of the Europlan heat-load file, with its code of
    // three digits; false when the room could not be calculated (its block
    // then holds the results it had).
    std::function<bool(DBItem &room, TPrintfStringStream &stream, const QString &code)> WriteEuroplanBlock;
    // Drags a narrow text out of the window to other programs; without one
    // the program's plain-text drag runs.
    std::function<void(QWidget *source, const QByteArray &text)> TextDrag;
    // After OK on an item's dialog, once its record is stored and its
    // session ended: what the change leaves behind in other items (a
    // structure whose boundaries carry its earlier values). True when that
    // step changed the project; it refreshes the windows itself.
    std::function<bool(QWidget *owner, DBItem &item, int kind, TDataModuleForm &container)> AfterModify;
};
CatalogueServices SetCatalogueServices(CatalogueServices services);
const CatalogueServices &CurrentCatalogueServices();

// The commands of the list windows that other subsystems carry out (the
// column layout of the list views): registered by action name. An action
// without a command says that it is not available yet.
using CatalogueCommand = std::function<void(TChildWinForm &window)>;
void RegisterCatalogueCommand(const QString &actionName, CatalogueCommand command);
const CatalogueCommand *FindCatalogueCommand(const QString &actionName);
