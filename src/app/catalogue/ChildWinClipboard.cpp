// The list window's commands that move items between its container and the
// outside: copy, cut and paste of one item, export and import of a chosen set
// through the clipboard, export to a file (the project's XML form, the
// Europlan heat-load text of rooms), import of materials and structures from
// XML and text-catalogue files and from the archives of the maker's download
// server.

#include "ChildWinForm.h"
#include "app/StatusText.h"
#include "platform/FileFilter.h"

#include "CatalogueDownload.h"
#include "CatalogueServices.h"
#include "ChildWinHelpers.h"
#include "NamePrompt.h"
#include "SelectionTree.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "widgets/FormPlacement.h"
#include "app/catalogue/SelectZipForm.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "platform/Xml.h"
#include "storage/ContainerHooks.h"
#include "storage/GroupPathDictionary.h"
#include "storage/ProjectContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTreeWidget>

using namespace catalogue_detail;

namespace {

// The start of a path that no real path equals, so that the first room
// always opens a level and a zone.
const QString NoPath = QStringLiteral("1_2_3_1_2_3");

// Takes the format name from the string resources and falls back to the built-in name when the
// resource is empty. Writer and reader must arrive at the same name, because a registered format
// is found again by its name.
QString FormatName(int id, const char *fallback)
{
    const QString name = StringResource(id);
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

// Counts the buildings of the open project, 0 without a project. The paste and import commands
// compare two such counts to learn whether new buildings came in.
int BuildingCount()
{
    QList<Reference> buildings;
    if (TDataModuleForm *project = Program().Project)
        project->ListItems(ItemCode::Building, buildings);
    return int(buildings.size());
}

// Adds both the container's own file and its working copy, since an export must hit neither of
// them. A null container adds nothing, which lets callers pass a project that may not be open.
void AddContainerFiles(QStringList &files, const TDataModuleForm *container)
{
    if (!container)
        return;
    files << container->GetFileName(false) << container->WorkingCopyName();
}

// An export never writes over an open project or database, under whatever
// name it is chosen; nor over a name with the project extension.
bool CheckExportTarget(QWidget *owner, const TDataModuleForm *container, const QString &fileName)
{
    if (!CheckNotProjectFileName(fileName))
        return false;
    // The list gathers the project, this window's container and the containers of the other
    // catalogue windows. The same file may appear several times, which only costs a repeated
    // comparison.
    QStringList open;
    AddContainerFiles(open, Program().Project);
    AddContainerFiles(open, container);
    if (CatalogueFrame *frame = CurrentCatalogueFrame())
        for (QWidget *w : frame->ChildWindows())
            if (TChildWinForm *window = CatalogueWindowOf(w))
                AddContainerFiles(open, window->Container);
    for (const QString &file : open)
        if (IsSameFile(file, fileName)) {
            Warn(owner, "IDS_EXPORTTARGETOPEN");
            return false;
        }
    return true;
}

// The hourglass while a long step runs, however it ends.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why the
    // class cannot be copied: a copy would restore a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Writes the bytes through QSaveFile, which replaces the target only at commit(). A failed open, a
// short write or a failed commit throws and leaves a file that was there before as it was.
void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(Text("IDS_FILECREATEERROR") + fileName + QStringLiteral(": ") + file.errorString());
}

// The path of the group as a copied item carries it: the group names joined
// by '\', with none at the end.
QString CopiedGroupPath(const TDataModuleForm &container, qint16 groupType, qint32 group)
{
    QString path = container.GetGroupPath(groupType, group, QStringLiteral("\\"), true);
    // Chops one character when the path ends with the separator and none otherwise, so
    // "Walls\Outer\" becomes "Walls\Outer" and an empty path stays empty.
    path.chop(path.endsWith(QLatin1Char('\\')) ? 1 : 0);
    return path;
}

// The one overwrite question for the XML, text and archive imports. They share the
// OverwriteItemQuestion key, under which an answer for all items is kept until
// ResetOverwriteAnswers.
bool AskItemOverwrite(QWidget *owner, const QString &path, const QString &name)
{
    return AskOverwrite(owner, path, name, Text("IDS_OVERWRITEITEM"), OverwriteItemQuestion);
}

} // namespace

// ---------------------------------------------------------------------------
// The clipboard writer

std::unique_ptr<TClipboardStream> TChildWinForm::MakeClipboardStream(bool listExport) const
{
    // Export and import of a set pass true for listExport, copy and paste of one item pass false.
    // Reader and writer must use the same value, because it also selects the formats that
    // SetupClipboardStream registers.
    auto stream =
        std::make_unique<TClipboardStream>(listExport, Kind == FactoryType::Room || Kind == FactoryType::Building);
    SetupClipboardStream(*stream, listExport);
    return stream;
}

void TChildWinForm::SetupClipboardStream(TClipboardStream &stream, bool listExport) const
{
    if (Kind == FactoryType::Room)
        stream.XmlFormatName = QStringLiteral("XML_ROOMS");
    else if (Kind == FactoryType::Panel)
        stream.XmlFormatName = QStringLiteral("XML_STRUCTURES");
    // A structure also carries the material that stands for it, so that it
    // can be pasted into a materials window.
    if (Kind == FactoryType::Panel)
        stream.Native2Format = RegisterClipboardFormat(listExport ? FormatName(483, "Material Export 3.0")
                                                                  : FormatName(482, "Material 3.0"));
}

// Loads a stored item by group and name; null when the kind has no item class or the entry no
// longer exists. FindItem must come first: it makes the entry the container's current one, from
// which CurrentItemID and LoadFromRecord then read.
std::unique_ptr<DBItem> TChildWinForm::LoadGroupItem(qint32 groupID, const QString &name,
                                                     const TGroupPathDictionary &dictionary)
{
    std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
    if (!item || !Container->FindItem(ItemType, groupID, name))
        return nullptr;
    item->SetNameAndID(name, Container->CurrentItemID());
    item->SetPath(QString(), groupID);
    item->LoadFromRecord(*Container);
    // The dictionary turns the group ID into the group's name and full path. A group it does not
    // hold leaves the item with its ID alone and empty network names.
    if (const TPathDictionaryItem *entry = dictionary.FindByObject(groupID)) {
        item->SetPath(entry->Ref.Name, groupID);
        item->SetNetworkNames(entry->GetFullPath(), entry->Path);
    } else {
        item->SetNetworkNames(QString(), QString());
    }
    return item;
}

// ---------------------------------------------------------------------------
// Copy, cut and paste

void TChildWinForm::EditCopyExecute()
{
    QTreeWidgetItem *row = SelectedRow();
    std::unique_ptr<DBItem> item = LoadRowItem(row);
    if (!item)
        return;
    std::unique_ptr<TClipboardStream> stream = MakeClipboardStream(false);
    // The path has to be on the stream before CopyToClipboard runs, since the item is written
    // together with the group it came from.
    stream->GroupPath = CopiedGroupPath(*Container, GroupType, RowGroup(row));
    // Flush runs only after the item reported success, so a copy that fails or is given up does
    // not reach the clipboard from here and shows no status text.
    if (item->CopyToClipboard(*stream, this)) {
        stream->Flush(NativeFormat);
        ShowStatusText(this, SafeFormat(Text("IDS_STATUSCOPIED"), {item->GetName()}));
    }
}

void TChildWinForm::EditCutExecute()
{
    QTreeWidgetItem *row = SelectedRow();
    std::unique_ptr<DBItem> item = LoadRowItem(row);
    if (!item)
        return;
    std::unique_ptr<TClipboardStream> stream = MakeClipboardStream(false);
    stream->GroupPath = CopiedGroupPath(*Container, GroupType, RowGroup(row));
    // Only what is safely on the clipboard leaves the list.
    if (!item->CopyToClipboard(*stream, this))
        return;
    stream->Flush(NativeFormat);
    // The name is saved here because the item is released before the row is deleted, while the
    // status text at the end still needs it.
    const QString cutName = item->GetName();
    item.reset();
    stream.reset();
    // A refused deletion leaves the item in the list although the clipboard already holds it. The
    // cut has then worked as a copy, and the message tells the user why the item stayed.
    if (!DeleteRowInOneStep(row)) {
        Warn(MessageOwner(this), "IDS_BUILDINGHASROOMREF");
        return;
    }
    ShowStatusText(this, SafeFormat(Text("IDS_STATUSCUT"), {cutName}));
}

void TChildWinForm::EditPasteExecute()
{
    // -1 stands for no current group; a pasted item would have nowhere to go.
    if (CurrentGroupID == -1)
        return;
    std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
    if (!item) {
        ShowNotAvailable(MessageOwner(this));
        return;
    }
    std::unique_ptr<TClipboardStream> stream = MakeClipboardStream(false);
    // The count is taken before anything is pasted. Every way out from here on goes through
    // AfterClipboardImport, which compares it with the new count and sets it back to -1.
    m_buildingsBefore = BuildingCount();
    if (!stream->ReadFromClipboard(NativeFormat)) {
        ShowMessageBox(MessageOwner(this), Text("IDS_CLIPBOARDNOPASTE"), MB_ICONINFORMATION | MB_OK);
        item.reset();
        AfterClipboardImport();
        return;
    }
    // The paste and what it changes in other items (the buildings a room
    // brings or counts in) are one undo step, named by the pasted item.
    SessionScope session(*Container, Tr(QStringLiteral("IDS_SSPASTE")));
    try {
        if (item->PasteFromClipboard(*stream)) {
            QString name = ContainerItemName(item->GetName());
            // Stays empty when no entry was made: the user declined a new name or cancelled the
            // prompt. The block that stores the item is then passed over, and the pasted data is
            // dropped.
            std::optional<qint32> id;
            if (ReadOnlyNames) {
                // Two-part names are made of the points they join: a taken
                // one is given anew through its own prompt.
                if (name.isEmpty() || Container->FindItem(ItemType, CurrentGroupID, name)) {
                    if (ShowMessageBox(MessageOwner(this), Text("IDS_PASTEITEMNAMEEXIST"), MB_YESNO | MB_ICONQUESTION) ==
                        IDYES) {
                        NamePromptRequest request;
                        request.Owner = this;
                        request.InitialName = name;
                        request.GroupID = CurrentGroupID;
                        request.Type = ItemType;
                        request.Container = Container;
                        request.SectionName = true;
                        // The prompt creates the entry itself and returns its ID, so CreateItem
                        // must not follow here; it would make a second entry.
                        if (const std::optional<NamePromptResult> chosen = AskNewName(request)) {
                            name = chosen->Name;
                            id = chosen->ID;
                        }
                    }
                } else {
                    id = Container->CreateItem(ItemType, CurrentGroupID, name);
                }
            } else {
                // The pasted item has a name of its own: the copied one while
                // no item of the kind carries it (a cut item pasted back),
                // else the first free "name (n)".
                name = UniqueItemName(*Container, ItemType, name.isEmpty() ? CategoryName(Kind) : name);
                id = Container->CreateItem(ItemType, CurrentGroupID, name);
            }
            if (id) {
                Container->NameOpenSession(Tr(QStringLiteral("IDS_SSPASTEITEM")) + name);
                item->SetNameAndID(name, *id);
                item->SetPath(CurrentGroupName, CurrentGroupID);
                // The entry is looked up again so that it is the container's current one when
                // SaveToDB writes the item. The row is added to the list only after the save
                // succeeded, so the list shows no item without a stored record.
                if (Container->FindItem(ItemType, CurrentGroupID, name) && item->SaveToDB(*Container)) {
                    auto *row = new QTreeWidgetItem(ItemsView);
                    ShowRow(row, *item);
                    ItemsView->setCurrentItem(row);
                    ShowStatusText(this, SafeFormat(Text("IDS_STATUSPASTED"), {name}));
                }
            }
        }
    } catch (...) {
        // The windows are brought up to date on failure too, since entries or buildings may
        // already have been created before the exception. It is then passed on to the caller.
        item.reset();
        AfterClipboardImport();
        throw;
    }
    item.reset();
    AfterClipboardImport();
}

// Closing step of paste and clipboard import, on success, cancel and error alike. It refreshes the
// windows of this kind, and for rooms also the buildings window, and drops the checker's messages
// for the kind.
void TChildWinForm::AfterClipboardImport()
{
    if (Kind == FactoryType::Room) {
        // Pasted rooms may have brought the buildings they name.
        if (m_buildingsBefore >= 0 && BuildingCount() > m_buildingsBefore)
            ResetCatalogueWindow(FactoryType::Building);
        AfterRoomChange();
    }
    m_buildingsBefore = -1;
    GlobalMessages().InvalidateType(qint16(Kind));
    RefreshCatalogueWindows(Kind);
}

// ---------------------------------------------------------------------------
// Export and import of a set through the clipboard

std::unique_ptr<TExportForm> TChildWinForm::MakeExportChooser(bool tickSelectedGroup)
{
    // Builds the chooser that all four export commands use. With tickSelectedGroup the group of
    // the selected tree node starts out ticked; without a selected node nothing is ticked
    // beforehand.
    std::unique_ptr<TExportForm> chooser(
        TExportForm::CreateForExport(this, TExportForm::ExportMode, CategoryName(Kind), ItemType, GroupType, Container));
    if (QTreeWidgetItem *node = tickSelectedGroup ? SelectedNode() : nullptr)
        chooser->CheckGroup(NodeGroup(node));
    return chooser;
}

void TChildWinForm::ExportExecute()
{
    // The chooser is a temporary that lives to the end of this statement, so the reference stays
    // valid for the whole export. The other export commands rely on the same.
    ExportToClipboard(*MakeExportChooser(false));
}

void TChildWinForm::GroupExportExecute()
{
    ExportToClipboard(*MakeExportChooser(true));
}

void TChildWinForm::ExportToClipboard(TExportForm &chooser)
{
    const int result = RunModalPlaced(chooser);
    if (result != IDOK)
        return;
    // Built once after OK and used for every item of the set, so that the group paths are not
    // worked out anew for each one.
    const TGroupPathDictionary dictionary(Container, GroupType);
    std::unique_ptr<TClipboardStream> stream = MakeClipboardStream(true);
    stream->WithDiagrams = chooser.EnabledGraphics->isChecked();
    stream->Detailed = chooser.EnabledDetailed->isChecked();
    QString path;
    qint32 group = 0;
    QString name;
    qint64 written = 0;
    // Each item is written as path, name and then its own block. The import's chooser later gives
    // a position within this data, so a change of the order here must be matched by the reading
    // side.
    while (chooser.NextCheckedItem(path, group, name)) {
        std::unique_ptr<DBItem> item = LoadGroupItem(group, name, dictionary);
        // An item that cannot be loaded is left out before its path and name are written;
        // otherwise the list would hold a heading without a block. It does not count in the status
        // text either.
        if (!item)
            continue;
        ++written;
        stream->Native.WriteString(path);
        stream->Native.WriteString(item->GetName());
        stream->BeginBlock(false);
        stream->GroupPath = path;
        item->CopyToClipboard(*stream, this);
        stream->EndBlock(false);
    }
    // The terminator ends the list for the reader and must follow the last block. With nothing
    // ticked it is all that the list holds, and the status text reports 0 items.
    stream->WriteBlockTerminator(false);
    // A structure is also written in a second native format, see SetupClipboardStream, and that
    // list needs a terminator of its own.
    if (Kind == FactoryType::Panel)
        stream->WriteBlockTerminator(true);
    if (Kind == FactoryType::Room)
        stream->MergePending();
    stream->Flush(ExportFormat);
    ShowStatusText(this, SafeFormat(Text("IDS_STATUSEXPORTEDCLIPBOARD"), {written, CategoryName(Kind)}));
}

void TChildWinForm::ImportExecute()
{
    // The stream must be made for a list, as in ExportToClipboard, so that it looks for the export
    // format and not for that of a single item.
    std::unique_ptr<TClipboardStream> stream = MakeClipboardStream(true);
    m_buildingsBefore = BuildingCount();
    try {
        if (!stream->ReadFromClipboard(ExportFormat)) {
            // Nothing of this list's export on the clipboard: said, not
            // passed over.
            ShowMessageBox(MessageOwner(this), Text("IDS_CLIPBOARDNOIMPORT"), MB_ICONINFORMATION | MB_OK);
        } else {
            std::unique_ptr<TExportForm> chooser(
                TExportForm::CreateForImport(this, *stream, CategoryName(Kind), ItemType, GroupType, Container));
            // Diagrams and details are choices for writing an export; an import reads neither box,
            // so both panels are hidden.
            chooser->GraphicsPanel->hide();
            chooser->DetailedPanel->hide();
            const int result = RunModalPlaced(*chooser);
            if (result == IDOK) {
                int skipped = 0;
                {
                    // All imported items form one undo step. The inner braces end the session
                    // before the tree is refilled and the message about skipped items waits for
                    // the user.
                    SessionScope session(*Container, Tr(QStringLiteral("IDS_SSIMPORT")));
                    QString path;
                    QString name;
                    qint32 position = 0;
                    while (chooser->NextCheckedItemPosition(path, name, position)) {
                        std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
                        if (!item) {
                            ++skipped;
                            continue;
                        }
                        // The chooser's position leads to the block of this entry. Seeking each
                        // time makes the reading independent of entries that were not ticked or
                        // that failed part way.
                        stream->SeekNative(position);
                        if (!item->PasteFromClipboard(*stream)) {
                            ++skipped;
                            continue;
                        }
                        // Group path and name are first brought into the form the container
                        // accepts, and only then compared and stored. Two entries that become
                        // equal by this meet in the check below, and the second is skipped.
                        const QString groupPath = ContainerGroupPath(path, QLatin1Char('\n'));
                        const qint32 group = Container->GetOrCreateGroupPath(GroupType, groupPath, QLatin1Char('\n'));
                        name = ContainerItemName(name);
                        // The chooser keeps names that are taken from being
                        // ticked; an import never replaces a stored item.
                        if (name.isEmpty() || Container->FindItem(ItemType, group, name)) {
                            ++skipped;
                            continue;
                        }
                        const qint32 id = Container->CreateItem(ItemType, group, name);
                        item->SetNameAndID(name, id);
                        // The item keeps only the name of its innermost group: from "Walls\nOuter"
                        // it takes "Outer". The group ID tells which group of that name is meant.
                        item->SetPath(groupPath.section(QLatin1Char('\n'), -1), group);
                        if (!Container->FindItem(ItemType, group, name) || !item->SaveToDB(*Container))
                            ++skipped;
                    }
                }
                RefillTree();
                RefreshCatalogueWindows(Kind);
                ReportSkipped(skipped);
            }
        }
    } catch (...) {
        AfterClipboardImport();
        throw;
    }
    // Also reached when the clipboard held nothing suitable or the chooser was cancelled, so that
    // the building count does not linger until the next command.
    AfterClipboardImport();
}

// ---------------------------------------------------------------------------
// Export to a file

void TChildWinForm::ExportToFileExecute()
{
    ExportToFile(*MakeExportChooser(false));
}

void TChildWinForm::GroupExportToFileExecute()
{
    ExportToFile(*MakeExportChooser(true));
}

// Writes the ticked items to a file the user chooses. Rooms take the Europlan branch, which builds
// the whole text in memory and returns; the other kinds go on to the XML branch below. The target
// is checked before any item is loaded.
void TChildWinForm::ExportToFile(TExportForm &chooser)
{
    QWidget *owner = MessageOwner(this);
    const CatalogueServices &services = CurrentCatalogueServices();
    // The file export reads neither the details nor the diagrams box, so the chooser does not
    // offer them.
    chooser.DetailedPanel->hide();
    chooser.GraphicsPanel->hide();
    const int result = RunModalPlaced(chooser);
    if (result != IDOK)
        return;
    const TGroupPathDictionary dictionary(Container, GroupType);
    QString path;
    qint32 group = 0;
    QString name;

    if (Kind == FactoryType::Room) {
        // Without the rooms' own blocks the file would hold only its frame.
        if (!services.WriteEuroplanBlock) {
            ShowNotAvailable(owner);
            return;
        }
        const std::optional<QString> file = ChooseFile(true, "IDS_EUROPLANFORMAT", QStringLiteral("h55"));
        if (!file || !CheckExportTarget(owner, Container, *file))
            return;
        TPrintfStringStream text;
        text.PlainText = true;
        const QString crlf = QStringLiteral("\r\n");
        const auto line = [&](const QString &s) { text.WriteText(s + crlf); };
        const auto quoted = [](const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
        // A level or zone block: its tag, its code of so many digits, its title.
        const auto block = [&](const QString &tag, int code, int digits, const QString &title) {
            line(tag);
            // The code is padded with zeros to the given width: level 0 with two digits gives
            // CODE="00", zone 0 with three digits gives CODE="000".
            line(QStringLiteral("CODE=") + quoted(QStringLiteral("%1").arg(code, digits, 10, QLatin1Char('0'))));
            line(QStringLiteral("TEXT=") + quoted(EuroplanText(title)));
            line(QString());
        };
        line(QStringLiteral("[DATEI]"));
        line(QStringLiteral("CONTROL=\"DYGRBSC1\""));
        line(QStringLiteral("VERSION=\"01\""));
        line(QString());
        line(QStringLiteral("[PROJEKT]"));
        line(QString());
        QString previousPath = NoPath;
        QString previousLevel = NoPath;
        QString previousZone = NoPath;
        // Levels and zones are numbered from 0, rooms from 1. Zone and room numbers start again
        // with each level, and room numbers run on through the zones of a level.
        int levelCounter = 0;
        int zoneCounter = 0;
        int roomCounter = 1;
        int notCalculated = 0;
        while (chooser.NextCheckedItem(path, group, name)) {
            // Only neighbouring items are compared. The blocks therefore follow the chooser's
            // order, and a level that came back after another one would open a new block with the
            // next number.
            if (path != previousPath) {
                previousPath = path;
                QString level;
                QString zone;
                // The first group name is the level and the rest is the zone:
                // "Ground\nWest\nOffice" gives level "Ground" and zone "West/Office". The search
                // starts at index 1, so a line break at the very beginning does not produce an
                // empty level.
                const qsizetype lf = path.indexOf(QLatin1Char('\n'), 1);
                if (lf < 0) {
                    level = path;
                } else {
                    level = path.left(lf);
                    zone = path.mid(lf + 1);
                    zone.replace(QLatin1Char('\n'), QLatin1Char('/'));
                }
                if (level != previousLevel) {
                    block(QStringLiteral("[EBENE]"), levelCounter, 2, level);
                    ++levelCounter;
                    previousLevel = level;
                    // A new level must open a zone block even when the zone's title equals the
                    // last one or is empty. Setting the previous zone to NoPath makes the
                    // comparison below fail and so forces it.
                    previousZone = NoPath;
                    zoneCounter = 0;
                    roomCounter = 1;
                }
                if (zone != previousZone) {
                    block(QStringLiteral("[ZONE]"), zoneCounter, 3, zone);
                    ++zoneCounter;
                    previousZone = zone;
                }
            }
            if (std::unique_ptr<DBItem> room = LoadGroupItem(group, name, dictionary)) {
                const QString code = QStringLiteral("%1").arg(roomCounter, 3, 10, QLatin1Char('0'));
                // A room that could not be calculated still has its block in the text, so its
                // number is used up as well. A room that could not be loaded writes nothing and
                // takes no number.
                if (!services.WriteEuroplanBlock(*room, text, code))
                    ++notCalculated;
                ++roomCounter;
            }
        }
        line(QStringLiteral("[BTTAB]"));
        // The file is touched only now, when the text is complete; an exception from a room's
        // block leaves an existing file unchanged.
        WriteFile(*file, text.Data());
        ShowStatusText(this, SafeFormat(Text("IDS_STATUSWROTEFILE"), {*file}));
        // The file is written; rooms that could not be calculated are named
        // by the checker, and the user hears how many there were.
        if (notCalculated > 0)
            ShowMessageBox(owner, SafeFormat(Text("IDS_EUROPLANCALCFAILED"), {notCalculated}),
                           MB_ICONEXCLAMATION | MB_OK);
        return;
    }

    const std::optional<QString> file = ChooseFile(true, "IDS_XML", QStringLiteral("xml"));
    if (!file || !CheckExportTarget(owner, Container, *file))
        return;
    XmlDocument document;
    // The items are written as children of this root element. ImportXmlFile goes through the
    // children and does not look at the root's name or its Type.
    document.Create(QStringLiteral("Kalvend32Project"));
    XmlNode root = document.DocumentElement();
    root.SetAttribute(QStringLiteral("Type"), QStringLiteral("NativeExport"));
    while (chooser.NextCheckedItem(path, group, name))
        if (std::unique_ptr<DBItem> item = LoadGroupItem(group, name, dictionary))
            item->WriteXML(root, path);
    QString error;
    if (!document.SaveFile(*file, "UTF-8", true, &error))
        throw Exception(Text("IDS_FILECREATEERROR") + *file + QStringLiteral(": ") + error);
    ShowStatusText(this, SafeFormat(Text("IDS_STATUSWROTEFILE"), {*file}));
}

// ---------------------------------------------------------------------------
// Import from a file

std::optional<QString> TChildWinForm::ChooseFile(bool save, const char *filterKey, const QString &defaultExt)
{
    FileRequest request;
    request.Owner = this;
    request.Save = save;
    request.Filter = Text(filterKey);
    request.DefaultExt = defaultExt;
    std::optional<QString> chosen;
    if (const FileChooser &chooser = CurrentCatalogueServices().ChooseFile) {
        chosen = chooser(request);
    } else {
        QFileDialog dialog(this);
        dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = NameFiltersFromToolkit(request.Filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(defaultExt);
        if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // The extension is added only to a name that has none: "rooms" becomes "rooms.h55", while
    // "rooms.txt" stays as typed. CheckExportTarget must therefore see the name returned here, not
    // the one typed.
    if (save && !defaultExt.isEmpty() && QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QLatin1Char('.') + defaultExt;
    return chosen;
}

void TChildWinForm::ImportFromFileExecute()
{
    // Only materials and structures can be read from files; for the other kinds the command ends
    // without a dialog.
    if (Kind != FactoryType::Material && Kind != FactoryType::Panel)
        return;
    if (const std::optional<QString> file = ChooseFile(false, "IDS_TXTANDXML", QStringLiteral("xml")))
        ImportFile(*file);
}

void TChildWinForm::ImportFile(const QString &fileName)
{
    int skipped = 0;
    try {
        // The session lives inside the try block, so it has ended before ResetWindow rebuilds the
        // window, both after success and in the handler.
        SessionScope session(*Container, Tr(QStringLiteral("IDS_SSIMPORTFROMFILE")));
        // An answer given for all items in an earlier import must not decide the questions of this
        // one.
        ResetOverwriteAnswers();
        // Only the last three letters decide, in any letter case.
        if (fileName.size() >= 5 && fileName.right(3).toUpper().contains(QLatin1String("XML")))
            ImportXmlFile(fileName, skipped);
        else
            ImportTextFile(fileName, skipped);
    } catch (...) {
        ResetWindow();
        throw;
    }
    ResetWindow();
    ReportSkipped(skipped);
}

// Reads the children of the root element one by one. A file that cannot be loaded throws and ends
// the import, whereas a bad element is counted in skipped and the loop goes on.
void TChildWinForm::ImportXmlFile(const QString &fileName, int &skipped)
{
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error))
        throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + error);
    // The window takes its own kind only: materials in a structures window
    // would be stored where no list shows them, and the other way round.
    const QString own =
        Kind == FactoryType::Material ? QStringLiteral("Kalvend32Material") : QStringLiteral("Kalvend32Panel");
    for (XmlNode child = document.DocumentElement().FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() != own) {
            ++skipped;
            continue;
        }
        try {
            std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
            QString path;
            if (!item || !item->ReadXML(child, path)) {
                ++skipped;
                continue;
            }
            // A structure's U-value is calculated before it is stored, within the current project
            // context. For a material the cast gives null and nothing is calculated.
            if (auto *panel = dynamic_cast<Panel *>(item.get()))
                CalculateU(*panel, CurrentProjectContext());
            path = ContainerGroupPath(path, QLatin1Char('\\'));
            const QString name = ContainerItemName(item->GetName());
            if (name.isEmpty()) {
                ++skipped;
                continue;
            }
            const qint32 group = Container->GetOrCreateGroupPath(GroupType, path, QLatin1Char('\\'));
            // Stays true for a new entry and takes the user's answer for an existing one. An item
            // the user declines is neither stored nor counted as skipped, because leaving it out
            // was a choice.
            bool store = true;
            if (Container->FindItem(ItemType, group, name))
                store = AskItemOverwrite(this, path, name);
            else
                Container->CreateItem(ItemType, group, name);
            if (store && !StoreImportedItem(*item, group, path, name))
                ++skipped;
        } catch (const Exception &) {
            // Exceptions of this type cost only the element at hand. Others leave the loop and
            // reach ImportFile, which resets the window and passes them on.
            ++skipped;
        }
    }
}

// Reads a text catalogue through the parser, which calls the lambda for each item heading. Unlike
// in the XML import, an error ends the reading of the file: it is shown here and does not reach
// ImportFile, so the window is still reset and the skipped items reported.
void TChildWinForm::ImportTextFile(const QString &fileName, int &skipped)
{
    try {
        TParserStream parser(fileName);
        // When the parser signals this, the overwrite question counts as answered with yes for all
        // items that follow. ImportFile clears the answer again at the start of the next import.
        parser.OnAutoYes = [] { SetOverwriteAnswerForAll(OverwriteItemQuestion, true); };
        parser.ReadItems([&](TParserStream::TextItemHeader &header) {
            QString &path = header.Path;
            QString &name = header.Name;
            // Materials have a text form; structures have none, so that no
            // keyword names an item a structures window could read.
            if (Kind != FactoryType::Material || header.Keyword != QLatin1String("KALVEND32MATERIAL"))
                throw Exception(parser.FormatError(4));
            std::unique_ptr<DBItem> item(CreateDBItem(qint16(Kind)));
            if (!item)
                throw Exception(parser.FormatError(4));
            // The item's text is read before its name is checked, so a nameless item is dropped
            // only after its text has been taken from the parser.
            item->ImportText(parser, header.Version);
            path = ContainerGroupPath(path, QLatin1Char('\\'));
            name = ContainerItemName(name);
            if (name.isEmpty()) {
                ++skipped;
                return;
            }
            const qint32 group = Container->GetOrCreateGroupPath(GroupType, path, QLatin1Char('\\'));
            bool store = false;
            if (Container->FindItem(ItemType, group, name)) {
                // The stored item is loaded into an object of its own, since its flags decide
                // about the question, and the imported data in item must stay untouched.
                std::unique_ptr<DBItem> existing(CreateDBItem(qint16(Kind)));
                existing->SetNameAndID(Container->CurrentItemName(), Container->CurrentItemID());
                // Flags other than 0 let the item be replaced at once; with 0 the user is asked. A
                // stored record that cannot be read is left as it is, and the imported item counts
                // as skipped.
                if (existing->LoadFromRecord(*Container))
                    // A supplied item nobody has edited is replaced without a question.
                    store = existing->GetFlags() != 0 || AskItemOverwrite(this, path, name);
                else
                    ++skipped;
            } else {
                Container->CreateItem(ItemType, group, name);
                store = true;
            }
            if (store && !StoreImportedItem(*item, group, path, name))
                ++skipped;
        });
    } catch (const Exception &e) {
        // The items stored before the error stay.
        ShowMessageBox(MessageOwner(this), e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
}

// Writes an imported item into an entry that must already exist, be it just created or about to be
// overwritten. The lookup is repeated here because the ID is taken from the container's current
// entry. False when the entry is not found or the save fails; callers count that as skipped.
bool TChildWinForm::StoreImportedItem(DBItem &item, qint32 group, const QString &path, const QString &name)
{
    if (!Container->FindItem(ItemType, group, name))
        return false;
    item.SetNameAndID(name, Container->CurrentItemID());
    // The last part of the path is the item's own group: "Walls\Outer" gives "Outer".
    item.SetPath(path.section(QLatin1Char('\\'), -1), group);
    return item.SaveToDB(*Container);
}

// Says how many items were left out and stays silent at 0. Callers run it after the window has
// been refreshed, so the list behind the message already shows the result.
void TChildWinForm::ReportSkipped(int skipped)
{
    if (skipped > 0)
        ShowMessageBox(MessageOwner(this), SafeFormat(Text("IDS_IMPORTSKIPPED"), {skipped}),
                       MB_ICONEXCLAMATION | MB_OK);
}

// ---------------------------------------------------------------------------
// Import from the maker's download server

void TChildWinForm::ImportFromWebExecute()
{
    if (Kind != FactoryType::Material && Kind != FactoryType::Panel)
        return;
    // The same path names the archive on the server and is handed on to ImportArchive as the
    // archive's name.
    const QString path =
        Kind == FactoryType::Material ? QStringLiteral("database/Kalvend_epitoanyagok.zip")
                                      : QStringLiteral("database/Kalvend_szerkezetek.zip");
    try {
        const CatalogueServices &services = CurrentCatalogueServices();
        // An installed DownloadArchive takes precedence over the window's own download. Both
        // report failure by an exception, so what comes back is passed on without a further check.
        const QByteArray archive = services.DownloadArchive ? services.DownloadArchive(path) : DownloadFromServer(path);
        ImportArchive(archive, path);
    } catch (const Exception &e) {
        ShowMessageBox(MessageOwner(this), Text("IDS_DOWNLOADERROR") + QStringLiteral("\n") + e.Message(),
                       MB_ICONEXCLAMATION | MB_OK);
    }
}

// Opens the archive in a chooser and stores what the user ticks. Once the archive is open, each
// way out closes it and saves the form's placement, the exception path included.
void TChildWinForm::ImportArchive(const QByteArray &archive, const QString &archiveName)
{
    TSelectZipForm chooser(this);
    ReadFormPlacement(&chooser);
    if (!chooser.OpenArchive(archive, archiveName)) {
        // An answer that is no archive opens nothing; one that would unpack
        // to more than a catalogue may is said.
        if (chooser.ArchiveTooLarge())
            ShowMessageBox(MessageOwner(this), chooser.OpenError, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // Limits the chooser to this window's kind, so that the archive brings in nothing that the
    // list would not show.
    chooser.SetContainer(Container, {qint16(Kind)});
    chooser.AskOverwrite = AskItemOverwrite;
    chooser.ResetOverwriteAnswers = [] { ResetOverwriteAnswers(); };
    try {
        if (RunModal(chooser) == IDOK) {
            {
                SessionScope session(*Container, Tr(QStringLiteral("IDS_SSIMPORTFROMFILE")));
                // Declared after the session, so the normal cursor returns first and then the
                // session ends. Both happen before ResetWindow and before the message about
                // skipped items.
                WaitCursor wait;
                chooser.LoadSelected();
            }
            ResetWindow();
            ReportSkipped(chooser.Skipped);
        }
    } catch (...) {
        // The handler repeats the two closing steps of the normal path, because rethrowing passes
        // over the lines below.
        chooser.CloseArchive();
        WriteFormPlacement(&chooser);
        throw;
    }
    chooser.CloseArchive();
    WriteFormPlacement(&chooser);
}
