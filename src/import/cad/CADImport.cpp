// Reading a CAD program's project XML into the CAD wizard's source, and the
// choices and room preview the wizard's first page shows.

#include "CADImport.h"
#include "platform/SafeFile.h"

#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "model/fabric/UValue.h"
#include "platform/XmlPullParser.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <QFile>
#include <QSet>

#include <optional>

namespace {

constexpr int MaxCADGroupName = 32;

void AppendOnce(QStringList &list, const QString &text)
{
    if (!text.isEmpty() && !list.contains(text))
        list.append(text);
}

bool AnyLongerThan(const QStringList &names, int length)
{
    for (const QString &name : names)
        if (name.size() > length)
            return true;
    return false;
}

// Where the scanner stands in the file: its element and content.
QString CADReadPlace(const QString &fileName, const XmlPullParser &parser)
{
    return fileName + QStringLiteral(": <") + parser.CurName() + QStringLiteral("> ") + parser.CurContent();
}

void ShowCADProblems(const CADImportServices &services, const QString &fileName, const QStringList &problems)
{
    ShowMessageBox(services.Owner, ImportProblemsText(fileName, problems), MB_ICONEXCLAMATION | MB_OK,
                   Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+9")));
}

void ShowCADFileError(const CADImportServices &services, const QString &fileName, const QString &error)
{
    ShowMessageBox(services.Owner,
                   SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADPROJECTREADERROR")), {fileName}) +
                       QStringLiteral("\r\n") + error,
                   MB_ICONEXCLAMATION | MB_OK);
}

// Stores an ARCHLine.XP file's structure in the project, asking before one
// of the same group and name is overwritten.
void StoreCADStructure(Panel &structure, const QString &path, const CADImportServices &services)
{
    TDataModuleForm *project = services.Context.Project;
    if (!project)
        return;
    const QString name = structure.GetName();
    const qint32 group = project->GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
    if (project->FindItem(ItemCode::Panel, group, name)) {
        if (!services.AskOverwrite || !services.AskOverwrite(path, name))
            return;
        structure.SetNameAndID(name, project->CurrentItemID());
    } else {
        structure.SetNameAndID(name, project->CreateItem(ItemCode::Panel, group, name));
    }
    structure.SetPath(path, group);
    structure.SaveToDB(*project);
}

// Reads a structure the file carries; false when it was left out.
bool ReadCADStructure(XmlPullParser &parser, TArchLineSource &source, const QString &fileName,
                      const CADImportServices &services)
{
    Panel structure(services.Context.ProjektOptions);
    QString path;
    const auto refuse = [&](const QString &why) {
        source.Problems << Languages().TextOrKey(QStringLiteral("IDS_IMPORTELEMENTREFUSED")) +
                               QStringLiteral(" Kalvend32Panel") + QString::fromUtf8(" “") + structure.GetName() +
                               QString::fromUtf8("”: ") + why + QStringLiteral(" (") + CADReadPlace(fileName, parser) +
                               QLatin1Char(')');
        return false;
    };
    const QString type = parser.Attribute(QStringLiteral("Type"));
    try {
        if (!structure.ParseXML(parser, path))
            return true; // cut off by the end of the file
    } catch (const Exception &e) {
        // A half-read structure would go into the project with values it
        // does not have: it is reported and left out.
        return refuse(e.Message());
    }
    // A structure is known by its name, does what its type says, and a
    // layered one is its layers.
    if (structure.Type.IsUnset())
        return refuse(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADSTRUCTUREBADTYPE")), {type.left(64)}));
    if (structure.GetName().trimmed().isEmpty())
        return refuse(Languages().TextOrKey(QStringLiteral("IDS_CADSTRUCTURENONAME")));
    if (structure.IsLayered() && structure.Layers.empty())
        return refuse(Languages().TextOrKey(QStringLiteral("IDS_CADSTRUCTURENOLAYERS")));
    try {
        CalculateU(structure, services.Context);
        // The U-value the structure brings (given, or that of its layers)
        // within the range of a U-value, and every value of its XML form
        // within its stored field's, as a stored structure's are checked.
        if (const QString problem = CheckStoredFieldValue(u"Import", u"k", double(structure.k)); !problem.isEmpty())
            throw Exception(problem);
        XmlDocument document;
        document.Create(QStringLiteral("Structure"));
        structure.WriteXML(document.DocumentElement(), path);
        if (const QString problem = CheckXmlFieldRanges(document.DocumentElement()); !problem.isEmpty())
            throw Exception(problem);
        switch (ImportSource()) {
        case ImportFromArchLine:
            StoreCADStructure(structure, path, services);
            break;
        case ImportFromARCAD:
            structure.SetPath(path, NoID);
            source.Structures.push_back(structure);
            break;
        default:
            break;
        }
    } catch (const Exception &e) {
        return refuse(e.Message());
    }
    return true;
}

} // namespace

QString ImportProblemsText(const QString &fileName, const QStringList &problems)
{
    constexpr qsizetype shown = 30;
    QString text = Languages().TextOrKey(QStringLiteral("IDS_IMPORTPROBLEMS")) + QLatin1Char(' ') + fileName;
    for (qsizetype i = 0; i < problems.size() && i < shown; ++i)
        text += QStringLiteral("\r\n") + problems[i];
    if (problems.size() > shown)
        text += QStringLiteral("\r\n... (+") + QString::number(problems.size() - shown) + QLatin1Char(')');
    return text;
}

ArchLineChoices CollectArchLineChoices(TArchLineSource &source)
{
    ArchLineChoices choices;
    source.BuildingNames.clear();
    source.LevelNames.clear();
    source.FlatNames.clear();
    source.FlatLevels.clear();
    for (const TArchLineRoom &room : source.Rooms) {
        if (room.RoomFunction.isEmpty())
            choices.FromFunctionAndID = false;
        if (room.RoomName.isEmpty())
            choices.FromRoomNumber = false;
        if (room.BuildingName.isEmpty())
            choices.BuildingFromArchLine = false;
        AppendOnce(source.BuildingNames, room.BuildingName);
        AppendOnce(source.LevelNames, room.LevelName);
        if (room.FlatName.isEmpty())
            continue;
        const qsizetype flat = source.FlatNames.indexOf(room.FlatName);
        if (flat < 0) {
            source.FlatNames.append(room.FlatName);
            source.FlatLevels.append(room.LevelName);
        } else if (source.FlatLevels[flat] != room.LevelName) {
            choices.FlatsSpanLevels = true;
        }
    }
    choices.LevelGroupOnly = !source.LevelNames.isEmpty() && !AnyLongerThan(source.LevelNames, MaxCADGroupName);
    choices.FlatGroupOnly = !source.FlatNames.isEmpty() && !AnyLongerThan(source.FlatNames, MaxCADGroupName);
    choices.LevelAndFlatGroup = !choices.FlatsSpanLevels && choices.LevelGroupOnly && choices.FlatGroupOnly;
    if (AnyLongerThan(source.BuildingNames, MaxCADGroupName))
        choices.BuildingFromArchLine = false;
    return choices;
}

std::vector<ArchLineTreeNode> BuildArchLineRoomTree(TArchLineSource &source, int grouping, int naming)
{
    for (TArchLineRoom &room : source.Rooms)
        room.SetItemName(naming);

    std::vector<ArchLineTreeNode> top;
    const auto roomNode = [&](size_t index) {
        ArchLineTreeNode node;
        node.Text = source.Rooms[index].ItemName;
        node.RoomIndex = int(index);
        return node;
    };
    const auto groupNodes = [&](const QStringList &names) {
        for (const QString &name : names)
            top.push_back({name, -1, -1, {}});
    };
    // The child of a node with that text and data, made on first need.
    const auto childOf = [](std::vector<ArchLineTreeNode> &nodes, const QString &text, int data) -> ArchLineTreeNode & {
        for (ArchLineTreeNode &node : nodes)
            if (node.Data == data && node.Text == text)
                return node;
        nodes.push_back({text, data, -1, {}});
        return nodes.back();
    };

    switch (grouping) {
    case GroupByLevel:
    case GroupByFlat: {
        const bool byLevel = grouping == GroupByLevel;
        groupNodes(byLevel ? source.LevelNames : source.FlatNames);
        const size_t groups = top.size();
        for (size_t i = 0; i < source.Rooms.size(); ++i) {
            const QString &key = byLevel ? source.Rooms[i].LevelName : source.Rooms[i].FlatName;
            ArchLineTreeNode *parent = nullptr;
            for (size_t g = 0; g < groups && !key.isEmpty(); ++g)
                if (top[g].Text == key) {
                    parent = &top[g];
                    break;
                }
            if (parent)
                parent->Children.push_back(roomNode(i));
            else
                top.push_back(roomNode(i));
        }
        break;
    }
    case GroupByLevelAndFlat: {
        groupNodes(source.LevelNames);
        const size_t levels = top.size();
        for (size_t i = 0; i < source.Rooms.size(); ++i) {
            const TArchLineRoom &room = source.Rooms[i];
            ArchLineTreeNode *level = nullptr;
            for (size_t g = 0; g < levels && !room.LevelName.isEmpty(); ++g)
                if (top[g].Text == room.LevelName) {
                    level = &top[g];
                    break;
                }
            if (level && room.FlatName.isEmpty())
                level->Children.push_back(roomNode(i));
            else if (level)
                childOf(level->Children, room.FlatName, -2).Children.push_back(roomNode(i));
            else if (!room.FlatName.isEmpty())
                childOf(top, room.FlatName, -2).Children.push_back(roomNode(i));
            else
                top.push_back(roomNode(i));
        }
        break;
    }
    default:
        for (size_t i = 0; i < source.Rooms.size(); ++i)
            top.push_back(roomNode(i));
        break;
    }
    return top;
}

bool ImportCADProject(TArchLineSource &source, const QString &fileName, const CADImportServices &services)
{
    SetStructurePathSeparator(QLatin1Char('/'));
    if (services.ResetOverwriteAnswers)
        services.ResetOverwriteAnswers();

    bool failed = false;
    QString guid;
    try {
        // Only a regular file, opened without blocking, and only up to the cap.
        QByteArray bytes;
        if (QString reason; !ReadRegularFile(fileName, bytes, &reason)) {
            ShowCADFileError(services, fileName, reason);
            return false;
        }
        // The whole document is checked first, so that a file that is not
        // well formed leaves no structure of its first part in the project.
        {
            XmlPullParser check;
            bool loaded = check.LoadFromBuffer(bytes);
            while (loaded && check.Scan()) {
            }
            if (!loaded || check.HasError()) {
                ShowCADFileError(services, fileName, check.Error());
                return false;
            }
        }

        XmlPullParser parser;
        parser.Normalize = true;
        if (!parser.LoadFromBuffer(bytes))
            return false;
        // The elements read and those left out: a file of which every one
        // was left out is refused whole.
        int read = 0;
        int refused = 0;
        QSet<QString> roomIDs;
        // Surfaces find their other side by the room's ID: each room has one
        // of its own.
        const auto takeRoom = [&](TArchLineRoom &room) {
            const QString id = room.ID.trimmed();
            if (room.Refusal.isEmpty() && id.isEmpty())
                room.Refusal =
                    ArchLineRoomRefusal(room.ID, Languages().TextOrKey(QStringLiteral("IDS_CADROOMWITHOUTID")));
            else if (room.Refusal.isEmpty() && roomIDs.contains(id))
                room.Refusal =
                    ArchLineRoomRefusal(room.ID, Languages().TextOrKey(QStringLiteral("IDS_CADROOMIDREPEATED")));
            if (!room.Refusal.isEmpty()) {
                source.Problems << room.Refusal;
                ++refused;
                return;
            }
            roomIDs.insert(id);
            if (ImportSource() == ImportFromARCAD)
                room.NumberBoundariesByName(source.StructureNames);
            source.Rooms.push_back(std::move(room));
            ++read;
        };
        // A room element and the rooms written inside it, in file order (a
        // room is placed when its tag is met, filled when its end is read);
        // none for a room the end of the file cut off. The nesting is as
        // deep as the scanner lets a document be.
        std::vector<std::optional<TArchLineRoom>> group;
        std::function<void()> readRoom;
        readRoom = [&] {
            const size_t at = group.size();
            group.emplace_back();
            TArchLineRoom room(services.Context.ProjektOptions);
            if (room.ReadXML(parser, ImportSource(), source.Problems, readRoom))
                group[at] = std::move(room);
        };
        while (parser.Scan()) {
            const XmlPullParser::PartType type = parser.CurPartType();
            if (type != XmlPullParser::ptStartTag && type != XmlPullParser::ptEmptyTag)
                continue;
            const QString &name = parser.CurName();
            try {
                if (name == QLatin1String("ARCHXPProjectForKalvend")) {
                    SetImportSource(ImportFromArchLine);
                } else if (name == QLatin1String("ARCADProjectForKalvend")) {
                    SetImportSource(ImportFromARCAD);
                } else if (name == QLatin1String("PelsiroProject")) {
                    SetImportSource(ImportFromPelsiro);
                    guid = parser.Attribute(QStringLiteral("guid"));
                    if (type == XmlPullParser::ptStartTag)
                        SetStructurePathSeparator(QLatin1Char('\\'));
                } else if (name == QLatin1String("Room")) {
                    group.clear();
                    readRoom();
                    for (std::optional<TArchLineRoom> &room : group)
                        if (room)
                            takeRoom(*room);
                } else if (type == XmlPullParser::ptStartTag && name == QLatin1String("Kalvend32Panel")) {
                    ++(ReadCADStructure(parser, source, fileName, services) ? read : refused);
                }
            } catch (const Exception &e) {
                // An element that could not be handled is left out; the
                // others are read.
                source.Problems << Languages().TextOrKey(QStringLiteral("IDS_IMPORTELEMENTREFUSED")) +
                                       QLatin1Char(' ') + e.Message() + QStringLiteral(" (") +
                                       CADReadPlace(fileName, parser) + QLatin1Char(')');
                ++refused;
            }
        }
        ReportUnknownOtherSides(source.Rooms, source.Problems);
        if (refused > 0 && read == 0) {
            // Nothing of the file stands: it is refused, not imported as
            // nothing.
            ShowCADFileError(services, fileName,
                             SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_IMPORTNOTHINGREAD")),
                                        {refused, source.Problems.value(0)}));
            source.Rooms.clear();
            return false;
        }
    } catch (...) {
        failed = true;
    }
    if (!source.Problems.isEmpty())
        ShowCADProblems(services, fileName, source.Problems);

    if (ImportSource() == ImportFromPelsiro && !guid.isEmpty()) {
        const TProjektOptions *options = services.Context.ProjektOptions;
        if (!options || guid != options->UUIDString) {
            ShowMessageBox(services.Owner, Languages().TextOrKey(QStringLiteral("IDS_GUIDWARNING")),
                           MB_ICONEXCLAMATION | MB_OK);
            failed = true;
        }
    }
    if (!failed) {
        CollectArchLineChoices(source);
        if (services.InitChoices)
            services.InitChoices(source);
    }
    return !failed && !source.Rooms.empty();
}
