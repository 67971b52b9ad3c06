// The list window's clipboard, export and import commands driven offscreen:
// copy, cut and paste of one item, export of a set and import of a chosen
// part of it, export to XML and Europlan files, import from XML and text
// catalogues, and the web import from a server the test runs on 127.0.0.1.

#include "ListWindowTestSupport.h"

#include "app/ClipboardSink.h"
#include "app/catalogue/CatalogueDownload.h"
#include "app/catalogue/CatalogueServices.h"
#include "core/Stream.h"
#include "support/ContainerEntries.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/BuiltinLanguage.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "app/catalogue/SelectZipForm.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "support/SharedStreamZip.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A stored kind of the tests for the rooms and buildings windows, whose own
// modules are not in this program: a name and a note.
class TestItem : public DBItem {
public:
    QString Note;
    bool Load(MyMemoryStream &stream, qint16) override
    {
        stream.ReadString(Note);
        return true;
    }
    bool Save(MyMemoryStream &stream, bool) override
    {
        stream.WriteString(Note);
        return true;
    }
    bool CopyToClipboard(TClipboardStream &clip, QObject *) override
    {
        clip.TextPart.WriteText(GetName() + QStringLiteral("\r\n"));
        return WriteNativeForm(clip.Native);
    }
};

// A room whose paste, as a room's does through the buildings table, adds the
// building it names to the project when it is missing.
class TestRoom : public TestItem {
public:
    bool PasteFromClipboard(TClipboardStream &clip) override
    {
        if (!TestItem::PasteFromClipboard(clip))
            return false;
        if (TDataModuleForm *project = Program().Project; project && !project->FindItem(ItemCode::Building, 0, Note))
            project->CreateItem(ItemCode::Building, 0, Note);
        return true;
    }
};

class ChildWinClipboardTest : public ListWindowTest {
protected:
    ChildWinClipboardTest()
    {
        SetModalRunner([this](QDialog &dialog) -> int {
            if (auto *chooser = qobject_cast<TExportForm *>(&dialog)) {
                ++Choosers;
                return OnChooser ? OnChooser(*chooser) : IDCANCEL;
            }
            if (auto *zip = qobject_cast<TSelectZipForm *>(&dialog))
                return OnZip ? OnZip(*zip) : IDCANCEL;
            if (auto *overwrite = qobject_cast<TOverWriteForm *>(&dialog)) {
                Overwrites << overwrite->Label->text();
                const bool yes = !OverwriteAnswers.isEmpty() && OverwriteAnswers.takeFirst();
                (yes ? overwrite->Yes : overwrite->No)->click();
                return overwrite->result();
            }
            auto *prompt = qobject_cast<TNewGroupForm *>(&dialog);
            if (!prompt || Names.isEmpty() || Names.first().isEmpty()) {
                if (!Names.isEmpty())
                    Names.removeFirst();
                return IDCANCEL;
            }
            Prompted << prompt->Name->text();
            prompt->Name->setText(Names.takeFirst());
            prompt->OK->click();
            return prompt->result();
        });
        CatalogueServices services;
        services.ChooseFile = [this](const FileRequest &request) -> std::optional<QString> {
            Filters << request.Filter;
            if (ChosenFiles.isEmpty())
                return std::nullopt;
            return ChosenFiles.takeFirst();
        };
        SetCatalogueServices(services);
    }
    ~ChildWinClipboardTest() override
    {
        CloseWindows();
        UnregisterDBItemKind(FactoryType::Room);
        UnregisterDBItemKind(FactoryType::Building);
        ResetOverwriteAnswers();
    }

    std::unique_ptr<TDataModuleForm> NewContainer(const QString &name, qint16 kind)
    {
        return std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), name, true, kind);
    }
    static void AddMaterial(TDataModuleForm &c, qint32 group, const QString &name, float density)
    {
        Material m;
        m.Type = mtThick;
        m.Thickness = 10;
        m.Density = density;
        m.ThermalCond = 0.5f;
        m.SetNameAndID(name, c.CreateItem(ItemCode::Material, group, name));
        ASSERT_TRUE(c.FindItem(ItemCode::Material, group, name));
        ASSERT_TRUE(m.SaveToDB(c));
    }
    static void AddWall(TDataModuleForm &c, qint32 group, const QString &name, bool layered)
    {
        Panel p;
        p.SetType(0);
        p.Rse = 0.04f;
        p.Rsi = 0.13f;
        if (layered) {
            Layer brick;
            brick.Type = mtThick;
            brick.SetName(QStringLiteral("Tégla"));
            brick.Thickness = 38;
            brick.ThermalCond = 0.5f;
            p.Layers = {brick};
            p.RenumberLayers();
        } else {
            p.simple = 1;
            p.k = 0.3f;
        }
        p.SetNameAndID(name, c.CreateItem(ItemCode::Panel, group, name));
        ASSERT_TRUE(c.FindItem(ItemCode::Panel, group, name));
        ASSERT_TRUE(p.SaveToDB(c));
    }
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The chooser takes every item.
    static int TakeAll(TExportForm &chooser)
    {
        chooser.AllButton->setChecked(true);
        chooser.OKClick();
        return chooser.result();
    }

    QStringList Names;
    QStringList Prompted;
    QStringList ChosenFiles;
    QStringList Filters;
    QStringList Overwrites;
    QList<bool> OverwriteAnswers;
    int Choosers = 0;
    std::function<int(TExportForm &)> OnChooser;
    std::function<int(TSelectZipForm &)> OnZip;
    MemoryClipboard m_clipboard;
    ScopedClipboardSink m_sink{&m_clipboard};
};

// ---------------------------------------------------------------------------
// Copy, cut and paste

TEST_F(ChildWinClipboardTest, CopyingALayeredStructurePutsItsPartsInOrder)
{
    TDataModuleForm &p = Project();
    AddWall(p, 0, QStringLiteral("Fal"), true);
    AddWall(p, 0, QStringLiteral("Ismert"), false);
    TChildWinForm &w = Open(2, p);
    w.SelectNode(Root(w));
    SelectRow(w, QStringLiteral("Fal"));
    w.Action(QStringLiteral("EditCopy"))->trigger();
    const QStringList formats = m_clipboard.Content.Formats();
    ASSERT_GE(formats.size(), 5) << formats.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(formats.mid(0, 5), (QStringList{QStringLiteral("Panel 3.0"), QStringLiteral("Material 3.0"),
                                              ClipboardFormatName(CF_TEXT), QStringLiteral("Rich Text Format"),
                                              QStringLiteral("XML_STRUCTURES")}));
    EXPECT_TRUE(formats.mid(5).contains(QStringLiteral("XML Spreadsheet")));

    // A known structure has no material that stands for it.
    SelectRow(w, QStringLiteral("Ismert"));
    w.EditCopyExecute();
    EXPECT_EQ(m_clipboard.Content.Formats().mid(0, 4),
              (QStringList{QStringLiteral("Panel 3.0"), ClipboardFormatName(CF_TEXT), QStringLiteral("Rich Text Format"),
                           QStringLiteral("XML_STRUCTURES")}));
}

TEST_F(ChildWinClipboardTest, TheQtClipboardCarriesTheStructureToAMaterialsWindow)
{
    TDataModuleForm &p = Project();
    AddWall(p, 0, QStringLiteral("Fal"), true);
    TChildWinForm &panels = Open(2, p);
    panels.SelectNode(Root(panels));
    SelectRow(panels, QStringLiteral("Fal"));
    QtClipboardSink qt;
    ScopedClipboardSink sink(&qt);
    panels.EditCopyExecute();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    QStringList ours;
    for (const QString &f : mime->formats())
        if (f.startsWith(QStringLiteral("application/x-qt-windows-mime")))
            ours << f;
    ASSERT_GE(ours.size(), 3);
    EXPECT_EQ(ours[0], QtClipboardSink::MimeType(QStringLiteral("Panel 3.0")));
    EXPECT_EQ(ours[1], QtClipboardSink::MimeType(QStringLiteral("Material 3.0")));
    // The text other programs take is the sheet's, which holds the name.
    EXPECT_TRUE(mime->text().contains(QStringLiteral("\nFal\t"))) << mime->text().toStdString();
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("text/rtf")));

    // Pasted in a materials window it becomes a multi-layer material.
    TChildWinForm &materials = Open(1, *m_materials);
    materials.SelectNode(Root(materials));
    materials.PrepareMenu();
    EXPECT_TRUE(materials.Action(QStringLiteral("EditPaste"))->isEnabled());
    materials.EditPasteExecute();
    const std::unique_ptr<Material> m = LoadMaterial(*m_materials, 0, QStringLiteral("Fal"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Type, mtMultiLayers);
    ASSERT_EQ(m->Layers.size(), 1u);
    EXPECT_EQ(m->Layers[0].Name, QStringLiteral("Tégla"));
    EXPECT_EQ(Rows(materials), QStringList{QStringLiteral("Fal")});
}

// A pasted item gets a name no item of the kind carries, in whatever group
// it is pasted: the copied name with " (2)", " (3)" on; each paste is one
// undo step named by what it pasted. A free name stays as it is.
TEST_F(ChildWinClipboardTest, APastedItemGetsANameOfItsOwnInOneUndoStep)
{
    const qint32 group = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Betonok"));
    AddMaterial(*m_materials, group, QStringLiteral("Beton"), 2400);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(NodeNamed(w.TreeView, QStringLiteral("Betonok")));
    SelectRow(w, QStringLiteral("Beton"));
    w.EditCopyExecute();

    struct Case {
        bool Root;          // pasted at the top level, not in the copied item's group
        const char *Pasted; // the name it gets
    };
    for (const Case c : {Case{false, "Beton (2)"}, Case{true, "Beton (3)"}, Case{false, "Beton (4)"}}) {
        SCOPED_TRACE(c.Pasted);
        w.SelectNode(c.Root ? Root(w) : NodeNamed(w.TreeView, QStringLiteral("Betonok")));
        const qsizetype steps = m_materials->UndoList().size();
        w.EditPasteExecute();
        EXPECT_TRUE(MessageTexts().isEmpty()) << "no question: the name is made free";
        EXPECT_TRUE(Prompted.isEmpty());
        const std::unique_ptr<Material> copy =
            LoadMaterial(*m_materials, c.Root ? 0 : group, QString::fromUtf8(c.Pasted));
        ASSERT_TRUE(copy);
        EXPECT_FLOAT_EQ(copy->Density, 2400);
        ASSERT_EQ(m_materials->UndoList().size(), steps + 1) << "one undo step per paste";
        EXPECT_EQ(m_materials->UndoList().first().Name,
                  Tr(QStringLiteral("IDS_SSPASTEITEM")) + QString::fromUtf8(c.Pasted));
    }
    // One undo takes the last paste back, and only it.
    m_materials->Undo();
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, group, QStringLiteral("Beton (4)")));
    EXPECT_TRUE(m_materials->FindItem(ItemCode::Material, 0, QStringLiteral("Beton (3)")));

    // A name at the container's limit is cut to make room for its number.
    const QString longName = QStringLiteral("Könnyűbeton blokk, 30 cm, hőszig");
    ASSERT_EQ(longName.size(), 32);
    AddMaterial(*m_materials, 0, longName, 600);
    w.SelectNode(Root(w));
    SelectRow(w, longName);
    w.EditCopyExecute();
    w.EditPasteExecute();
    EXPECT_TRUE(LoadMaterial(*m_materials, 0, QStringLiteral("Könnyűbeton blokk, 30 cm, hő (2)")));
}

TEST_F(ChildWinClipboardTest, CutTakesTheItemOutOnlyAfterItIsOnTheClipboard)
{
    AddMaterial(*m_materials, 0, QStringLiteral("Acél"), 7800);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    SelectRow(w, QStringLiteral("Acél"));
    w.Action(QStringLiteral("EditCut"))->trigger();
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << "no question before a cut";
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, 0, QStringLiteral("Acél")));
    EXPECT_TRUE(Rows(w).isEmpty());
    EXPECT_TRUE(m_clipboard.Content.Has(QStringLiteral("Material 3.0")));
    w.EditPasteExecute();
    const std::unique_ptr<Material> back = LoadMaterial(*m_materials, 0, QStringLiteral("Acél"));
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->Density, 7800);

    // A building that still holds rooms stays in the list and on the clipboard.
    RegisterDBItemKind(FactoryType::Building, [] { return new TestItem; });
    TDataModuleForm &p = Project();
    p.CreateItem(ItemCode::Building, 0, QStringLiteral("Lakott ház"));
    SetBuildingContentsCheck([](TDataModuleForm &, const QString &, qint32) { return true; });
    TChildWinForm &buildings = Open(4, p);
    buildings.SelectNode(Root(buildings));
    SelectRow(buildings, QStringLiteral("Lakott ház"));
    buildings.EditCutExecute();
    EXPECT_EQ(MessageTexts(), QStringList{Tr(QStringLiteral("IDS_BUILDINGHASROOMREF"))});
    EXPECT_TRUE(p.FindItem(ItemCode::Building, 0, QStringLiteral("Lakott ház")));
    EXPECT_EQ(Rows(buildings), QStringList{QStringLiteral("Lakott ház")});
    EXPECT_TRUE(m_clipboard.Content.Has(QStringLiteral("Building 6.0")));
}

TEST_F(ChildWinClipboardTest, PastedRoomsThatBringABuildingRefreshTheBuildingsWindow)
{
    RegisterDBItemKind(FactoryType::Room, [] { return new TestRoom; });
    RegisterDBItemKind(FactoryType::Building, [] { return new TestItem; });
    int recalculated = 0;
    CatalogueServices services = CurrentCatalogueServices();
    services.RecalculateBuildings = [&](const QList<Reference> *list) {
        EXPECT_TRUE(!list || list->isEmpty()) << "all buildings";
        ++recalculated;
    };
    SetCatalogueServices(services);
    TDataModuleForm &p = Project();
    const qint32 houses = p.CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("Házak"));
    TChildWinForm &buildings = Open(4, p);
    buildings.SelectNode(NodeNamed(buildings.TreeView, QStringLiteral("Házak")));
    ASSERT_EQ(buildings.CurrentGroupID, houses);
    TChildWinForm &rooms = Open(3, p);
    rooms.SelectNode(Root(rooms));

    // A room copied elsewhere, naming a building this project lacks.
    TClipboardStream clip;
    TestRoom room;
    room.SetName(QStringLiteral("Konyha"));
    room.Note = QStringLiteral("Új ház");
    ASSERT_TRUE(room.CopyToClipboard(clip, nullptr));
    clip.Flush(rooms.NativeFormat);
    rooms.EditPasteExecute();
    EXPECT_TRUE(p.FindItem(ItemCode::Room, 0, QStringLiteral("Konyha")));
    EXPECT_TRUE(p.FindItem(ItemCode::Building, 0, QStringLiteral("Új ház")));
    EXPECT_EQ(buildings.CurrentGroupID, 0) << "the buildings window starts again on its root";
    EXPECT_EQ(recalculated, 1);

    // The same room again, under a name of its own: no building is added,
    // the buildings window keeps its group.
    buildings.SelectNode(NodeNamed(buildings.TreeView, QStringLiteral("Házak")));
    rooms.EditPasteExecute();
    EXPECT_TRUE(p.FindItem(ItemCode::Room, 0, QStringLiteral("Konyha (2)")));
    EXPECT_EQ(buildings.CurrentGroupID, houses);
    EXPECT_EQ(recalculated, 2);
}

TEST_F(ChildWinClipboardTest, ACutRoomIsOneUndoStepWithItsBuildingsRecalculation)
{
    RegisterDBItemKind(FactoryType::Room, [] { return new TestRoom; });
    RegisterDBItemKind(FactoryType::Building, [] { return new TestItem; });
    TDataModuleForm &p = Project();
    int written = 0;
    CatalogueServices services = CurrentCatalogueServices();
    services.RecalculateBuildings = [&](const QList<Reference> *) {
        // The building's record is written again.
        ASSERT_TRUE(p.FindItem(ItemCode::Building, 0, QStringLiteral("Új ház")));
        TMemoryStream record(QByteArray("helyiségek ") + QByteArray::number(++written));
        p.WriteCurrentItem(record);
    };
    SetCatalogueServices(services);
    TChildWinForm &rooms = Open(3, p);
    rooms.SelectNode(Root(rooms));
    TClipboardStream clip;
    TestRoom room;
    room.SetName(QStringLiteral("Konyha"));
    room.Note = QStringLiteral("Új ház");
    ASSERT_TRUE(room.CopyToClipboard(clip, nullptr));
    clip.Flush(rooms.NativeFormat);
    rooms.EditPasteExecute();
    ASSERT_TRUE(p.FindItem(ItemCode::Room, 0, QStringLiteral("Konyha")));
    const QStringList entries = ContainerEntries(p);
    const qsizetype steps = p.UndoList().size();
    const int before = written;

    SelectRow(rooms, QStringLiteral("Konyha"));
    rooms.EditCutExecute();
    EXPECT_FALSE(p.FindItem(ItemCode::Room, 0, QStringLiteral("Konyha")));
    EXPECT_EQ(written, before + 1) << "the building was brought up to date";
    ASSERT_EQ(p.UndoList().size(), steps + 1);
    EXPECT_EQ(p.UndoList().first().Name, Tr(QStringLiteral("IDS_SSDELETEITEM")) + QStringLiteral("Konyha"));
    p.Undo();
    EXPECT_EQ(ContainerEntries(p), entries);
}

// Pasting a room brings its building up to date in the same step: the first
// undo takes the whole paste back, and the step is named by the room.
TEST_F(ChildWinClipboardTest, APastedRoomIsOneUndoStepWithItsBuildingsRecalculation)
{
    RegisterDBItemKind(FactoryType::Room, [] { return new TestRoom; });
    RegisterDBItemKind(FactoryType::Building, [] { return new TestItem; });
    TDataModuleForm &p = Project();
    const qint32 floor = p.CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Földszint"));
    p.CreateItem(ItemCode::Building, 0, QStringLiteral("Családi ház"));
    int written = 0;
    CatalogueServices services = CurrentCatalogueServices();
    services.RecalculateBuildings = [&](const QList<Reference> *) {
        ASSERT_TRUE(p.FindItem(ItemCode::Building, 0, QStringLiteral("Családi ház")));
        TMemoryStream record(QByteArray("helyiségek ") + QByteArray::number(++written));
        p.WriteCurrentItem(record);
    };
    SetCatalogueServices(services);
    {
        SessionScope session(p, QStringLiteral("a nappali"));
        TestRoom room;
        room.Note = QStringLiteral("Családi ház");
        room.SetNameAndID(QStringLiteral("Nappali"), p.CreateItem(ItemCode::Room, floor, QStringLiteral("Nappali")));
        ASSERT_TRUE(room.SaveToDB(p));
    }
    // The list opens on its root, with the rooms of every group.
    TChildWinForm &rooms = Open(3, p);
    rooms.SelectNode(Root(rooms));
    rooms.SetShowSubgroupItems(true);
    SelectRow(rooms, QStringLiteral("Nappali"));
    rooms.EditCopyExecute();
    const QStringList entries = ContainerEntries(p);
    const qsizetype steps = p.UndoList().size();

    rooms.EditPasteExecute();
    EXPECT_TRUE(p.FindItem(ItemCode::Room, 0, QStringLiteral("Nappali (2)")))
        << "not the name of the room it was copied from";
    EXPECT_EQ(written, 1) << "the building was brought up to date";
    ASSERT_EQ(p.UndoList().size(), steps + 1);
    EXPECT_EQ(p.UndoList().first().Name, Tr(QStringLiteral("IDS_SSPASTEITEM")) + QStringLiteral("Nappali (2)"));
    p.Undo();
    EXPECT_EQ(ContainerEntries(p), entries) << "the first undo takes the paste back";
}

// ---------------------------------------------------------------------------
// Export and import of a set

TEST_F(ChildWinClipboardTest, AnExportedSetIsImportedInTheChosenPart)
{
    const qint32 walls = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazók"));
    const qint32 ceramics = m_materials->CreateItem(ItemCode::MaterialGroup, walls, QStringLiteral("Kerámia"));
    AddMaterial(*m_materials, ceramics, QStringLiteral("Tégla"), 1500);
    AddMaterial(*m_materials, walls, QStringLiteral("Kő"), 2600);
    AddMaterial(*m_materials, 0, QStringLiteral("Acél"), 7800);
    TChildWinForm &source = Open(1, *m_materials);
    OnChooser = TakeAll;
    source.Action(QStringLiteral("Export"))->trigger();
    ASSERT_EQ(Choosers, 1);
    ASSERT_TRUE(m_clipboard.Content.Has(QStringLiteral("Material Export 3.0")));

    // The records name each item's group path with line feeds.
    TClipboardStream records(true);
    ASSERT_TRUE(records.ReadFromClipboard(RegisterClipboardFormat(QStringLiteral("Material Export 3.0"))));
    QStringList seen;
    QString path, name;
    qint32 position = 0;
    for (qint32 next; (next = records.ReadItemHeader(path, name, position)) >= 0;) {
        seen << path + QLatin1Char('|') + name;
        records.SeekNative(next);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("|Acél"), QStringLiteral("Falazók\nKerámia|Tégla"),
                                 QStringLiteral("Falazók|Kő")}));

    // Into another database: the brick under a new name, the stone left out.
    auto other = NewContainer(QStringLiteral("o.kxm"), ContainerKind::MaterialDB);
    AddMaterial(*other, 0, QStringLiteral("Acél"), 1);
    TChildWinForm &target = Open(1, *other);
    target.PrepareMenu();
    EXPECT_TRUE(target.Action(QStringLiteral("Import"))->isEnabled());
    OnChooser = [](TExportForm &chooser) {
        EXPECT_TRUE(chooser.GraphicsPanel->isHidden());
        QTreeWidgetItem *brick = NodeNamed(chooser.ItemView, QStringLiteral("Tégla"));
        chooser.ItemViewEdited(brick, QStringLiteral("Tégla B30"));
        chooser.Hierarchy->ToggleNode(brick);
        // Taken names cannot be ticked.
        chooser.Hierarchy->ToggleNode(NodeNamed(chooser.ItemView, QStringLiteral("Acél")));
        chooser.OKClick();
        return chooser.result();
    };
    const int steps = int(other->UndoList().size());
    target.ImportExecute();
    const qint32 newWalls = other->GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Falazók"), QLatin1Char('\\'));
    const qint32 newCeramics =
        other->GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Falazók\\Kerámia"), QLatin1Char('\\'));
    const std::unique_ptr<Material> brick = LoadMaterial(*other, newCeramics, QStringLiteral("Tégla B30"));
    ASSERT_TRUE(brick);
    EXPECT_FLOAT_EQ(brick->Density, 1500);
    EXPECT_FALSE(other->FindItem(ItemCode::Material, newWalls, QStringLiteral("Kő")));
    EXPECT_FLOAT_EQ(LoadMaterial(*other, 0, QStringLiteral("Acél"))->Density, 1);
    ASSERT_EQ(int(other->UndoList().size()), steps + 1);
    EXPECT_EQ(other->UndoList().first().Name, Tr(QStringLiteral("IDS_SSIMPORT")));
    EXPECT_TRUE(NodeNamed(target.TreeView, QStringLiteral("Kerámia"))) << "the tree shows the new groups";
}

TEST_F(ChildWinClipboardTest, AGroupExportOfNothingStillPutsTheEndRecord)
{
    const qint32 empty = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Üres"));
    AddMaterial(*m_materials, 0, QStringLiteral("Acél"), 7800);
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(NodeNamed(w.TreeView, QStringLiteral("Üres")));
    OnChooser = [&](TExportForm &chooser) {
        EXPECT_TRUE(chooser.SelectedButton->isChecked()) << "the group export ticks the group";
        chooser.OKClick();
        return chooser.result();
    };
    w.GroupExportExecute();
    ASSERT_TRUE(m_clipboard.Content.Has(QStringLiteral("Material Export 3.0")));
    MyMemoryStream end;
    end.WriteString(QString()).WriteString(QString());
    StreamWriteInt(end, -1);
    EXPECT_EQ(*m_clipboard.Content.Get(QStringLiteral("Material Export 3.0")), end.Data() + QByteArray(1, '\0'));
    Q_UNUSED(empty);
}

// ---------------------------------------------------------------------------
// Files

TEST_F(ChildWinClipboardTest, AnXmlExportImportsBackIntoAnotherDatabase)
{
    const qint32 group = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Fák"));
    AddMaterial(*m_materials, group, QStringLiteral("Tölgy"), 700);
    AddMaterial(*m_materials, 0, QStringLiteral("Acél"), 7800);
    TChildWinForm &w = Open(1, *m_materials);
    OnChooser = [](TExportForm &chooser) {
        EXPECT_TRUE(chooser.GraphicsPanel->isHidden() && chooser.DetailedPanel->isHidden());
        return TakeAll(chooser);
    };
    const QString file = m_dir.filePath(QStringLiteral("export"));
    ChosenFiles << file;
    w.Action(QStringLiteral("ExportToFile"))->trigger();
    EXPECT_EQ(Filters, QStringList{Tr(QStringLiteral("IDS_XML"))});
    const QString xml = QString::fromUtf8(ReadFile(file + QStringLiteral(".xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Kalvend32Project Type=\"NativeExport\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ItemPath>Fák</ItemPath>")));

    auto other = NewContainer(QStringLiteral("o.kxm"), ContainerKind::MaterialDB);
    TChildWinForm &target = Open(1, *other);
    target.SelectNode(Root(target));
    ChosenFiles << file + QStringLiteral(".xml");
    target.Action(QStringLiteral("ImportFromFile"))->trigger();
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << MessageTexts().join(QLatin1Char('\n')).toStdString();
    const qint32 trees = other->GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Fák"), QLatin1Char('\\'));
    ASSERT_TRUE(LoadMaterial(*other, trees, QStringLiteral("Tölgy")));
    EXPECT_FLOAT_EQ(LoadMaterial(*other, trees, QStringLiteral("Tölgy"))->Density, 700);
    EXPECT_FLOAT_EQ(LoadMaterial(*other, 0, QStringLiteral("Acél"))->Density, 7800);
    EXPECT_EQ(target.CurrentGroupID, 0) << "the window starts again on its root";
    EXPECT_EQ(other->UndoList().first().Name, Tr(QStringLiteral("IDS_SSIMPORTFROMFILE")));

    // Again: the existing names are asked about, in file order; the steel is
    // kept and the oak replaced.
    ASSERT_TRUE(m_materials->FindItem(ItemCode::Material, group, QStringLiteral("Tölgy")));
    {
        Material changed;
        changed.Type = mtThick;
        changed.Density = 750;
        changed.SetNameAndID(QStringLiteral("Tölgy"), m_materials->CurrentItemID());
        ASSERT_TRUE(changed.SaveToDB(*m_materials));
    }
    ChosenFiles << file;
    w.ExportToFileExecute();
    OverwriteAnswers << false << true;
    ChosenFiles << file + QStringLiteral(".xml");
    target.ImportFromFileExecute();
    ASSERT_EQ(Overwrites.size(), 2);
    EXPECT_TRUE(Overwrites[0].contains(QStringLiteral("„Acél”"))) << Overwrites[0].toStdString();
    EXPECT_TRUE(Overwrites[1].contains(QStringLiteral("„Fák”"))) << Overwrites[1].toStdString();
    EXPECT_FLOAT_EQ(LoadMaterial(*other, 0, QStringLiteral("Acél"))->Density, 7800);
    EXPECT_FLOAT_EQ(LoadMaterial(*other, trees, QStringLiteral("Tölgy"))->Density, 750);
}

TEST_F(ChildWinClipboardTest, AnXmlImportTakesOnlyTheWindowsKindAndSaysWhatItSkipped)
{
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kalvend32Project Type=\"NativeExport\">"
        "<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>Fenyő</ItemName><ItemPath>Fák</ItemPath>"
        "</ItemHeader><Density>500</Density></Kalvend32Material>"
        "<Kalvend32Panel Type=\"OutsideWall\"><ItemHeader><ItemName>Fal</ItemName></ItemHeader></Kalvend32Panel>"
        "<Kalvend32Room><ItemHeader><ItemName>Szoba</ItemName></ItemHeader></Kalvend32Room>"
        "<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>Rossz</ItemName></ItemHeader>"
        "<Density>1+</Density></Kalvend32Material>"
        "</Kalvend32Project>";
    const QString file = WriteFile(QStringLiteral("vegyes.xml"), document);
    TChildWinForm &w = Open(1, *m_materials);
    ChosenFiles << file;
    w.ImportFromFileExecute();
    const qint32 trees = m_materials->GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Fák"), QLatin1Char('\\'));
    ASSERT_TRUE(LoadMaterial(*m_materials, trees, QStringLiteral("Fenyő")));
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Material, 0, QStringLiteral("Rossz")));
    EXPECT_EQ(MessageTexts(), QStringList{SafeFormat(Tr(QStringLiteral("IDS_IMPORTSKIPPED")), {3})});

    // The same file in a structures window brings the structure only.
    TDataModuleForm &p = Project();
    TChildWinForm &panels = Open(2, p);
    m_prompts.Messages.clear();
    ChosenFiles << file;
    panels.ImportFromFileExecute();
    EXPECT_TRUE(p.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
    EXPECT_FALSE(p.FindItem(ItemCode::Material, trees, QStringLiteral("Fenyő")));
    EXPECT_EQ(MessageTexts(), QStringList{SafeFormat(Tr(QStringLiteral("IDS_IMPORTSKIPPED")), {3})});
}

TEST_F(ChildWinClipboardTest, TextCataloguesImportUpToTheirFirstError)
{
    // Written with the catalogue writers, read back by the import.
    TPrintfStringStream text;
    text.PlainText = true;
    const auto material = [&](const QString &path, const QString &name, float density) {
        WriteCatalogueHeader(text, QStringLiteral("\"KALVEND32MATERIAL\" 1\t; anyag"), QDate(2024, 1, 2), path, name);
        WriteCatalogueShort(text, qint16(mtThick));
        WriteCatalogueShort(text, 0);
        for (float v : {8.0f, density, 0.6f, 0.0f, 0.9f, 0.0f, 0.0f, 10.0f, 0.0f})
            WriteCatalogueFloat(text, v);
        WriteCatalogueText(text, QStringLiteral("\r\n\r\n"));
    };
    material(QStringLiteral("Falazók\\Kerámia"), QStringLiteral("Tégla"), 1500);
    material(QString(), QStringLiteral("Vakolat"), 1600);
    WriteCatalogueText(text, QStringLiteral("\"END\"\r\n"));
    const QString good = WriteFile(QStringLiteral("jo.txt"), text.Data());
    TChildWinForm &w = Open(1, *m_materials);
    ChosenFiles << good;
    w.ImportFromFileExecute();
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << MessageTexts().join(QLatin1Char('\n')).toStdString();
    const qint32 ceramics =
        m_materials->GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Falazók\\Kerámia"), QLatin1Char('\\'));
    ASSERT_TRUE(LoadMaterial(*m_materials, ceramics, QStringLiteral("Tégla")));
    EXPECT_FLOAT_EQ(LoadMaterial(*m_materials, ceramics, QStringLiteral("Tégla"))->Density, 1500);
    EXPECT_FLOAT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("Vakolat"))->Density, 1600);

    // A first header of another kind imports nothing and names error 4.
    auto other = NewContainer(QStringLiteral("o.kxm"), ContainerKind::MaterialDB);
    TChildWinForm &target = Open(1, *other);
    const QString foreign = WriteFile(QStringLiteral("szerkezet.txt"),
                                      "\"KALVEND32PANEL\" 1 2024 1 2 \"\" \"Fal\"\r\n1 2 3\r\n\"END\"\r\n");
    ChosenFiles << foreign;
    target.ImportFromFileExecute();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text,
              SafeFormat(Tr(QStringLiteral("IDS_TEXTCONVERTERROR+4")), {foreign, 0}));
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    QList<Reference> none;
    other->ListItems(ItemCode::Material, none);
    EXPECT_TRUE(none.isEmpty());

    // An error in the second item keeps the first.
    m_prompts.Messages.clear();
    const QString broken = WriteFile(
        QStringLiteral("hibas.txt"),
        CodePage::Encode(CodePage::Ansi,
                         QStringLiteral("\"KALVEND32MATERIAL\" 1 2024 1 2 \"\" \"Első\"\r\n1 0 8 500 0.1 0 1 0 0 5 0\r\n"
                                        "\"KALVEND32MATERIAL\" 1 2024 1 2 \"\" \"Második\"\r\n1 0 8 x\r\n\"END\"\r\n")));
    ChosenFiles << broken;
    target.ImportFromFileExecute();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, SafeFormat(Tr(QStringLiteral("IDS_TEXTCONVERTERROR+1")), {broken, 3}));
    EXPECT_TRUE(LoadMaterial(*other, 0, QStringLiteral("Első")));
    EXPECT_FALSE(other->FindItem(ItemCode::Material, 0, QStringLiteral("Második")));

    // Structures have no text form: a structures window refuses every item.
    TChildWinForm &panels = Open(2, Project());
    m_prompts.Messages.clear();
    ChosenFiles << foreign;
    panels.ImportFromFileExecute();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, SafeFormat(Tr(QStringLiteral("IDS_TEXTCONVERTERROR+4")), {foreign, 0}));
    EXPECT_FALSE(Project().FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
}

TEST_F(ChildWinClipboardTest, AutoYesAnswersTheOverwriteQuestionsThatFollowIt)
{
    AddMaterial(*m_materials, 0, QStringLiteral("A"), 1);
    AddMaterial(*m_materials, 0, QStringLiteral("B"), 1);
    const QString file = WriteFile(QStringLiteral("auto.txt"),
                                   "\"KALVEND32MATERIAL\" 1 2024 1 2 \"\" \"A\"\r\n1 0 8 500 0 0 0 0 0 0 0\r\n"
                                   "\"AUTOYES\"\r\n"
                                   "\"KALVEND32MATERIAL\" 1 2024 1 2 \"\" \"B\"\r\n1 0 8 600 0 0 0 0 0 0 0\r\n"
                                   "\"END\"\r\n");
    TChildWinForm &w = Open(1, *m_materials);
    OverwriteAnswers << false;
    ChosenFiles << file;
    w.ImportFromFileExecute();
    ASSERT_EQ(Overwrites.size(), 1) << "only the item before AUTOYES is asked about";
    EXPECT_TRUE(Overwrites[0].contains(QStringLiteral("A")));
    EXPECT_FLOAT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("A"))->Density, 1);
    EXPECT_FLOAT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("B"))->Density, 600);

    // The next import starts with its questions open again.
    OverwriteAnswers << true;
    ChosenFiles << file;
    w.ImportFromFileExecute();
    EXPECT_EQ(Overwrites.size(), 2);
    EXPECT_FLOAT_EQ(LoadMaterial(*m_materials, 0, QStringLiteral("A"))->Density, 500);
}

TEST_F(ChildWinClipboardTest, OnlyTheLastThreeLettersTellXmlFromText)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><Kalvend32Project><Kalvend32Material Type=\"Thick\"><ItemHeader>"
                           "<ItemName>X</ItemName></ItemHeader></Kalvend32Material></Kalvend32Project>";
    struct Case {
        const char *Name;
        bool Xml;
    };
    const Case cases[] = {{"a.xml", true}, {"b.XML", true}, {"c.XmL", true}, {"d.xmlx", false},
                          {"e.txt", false}, {"fxml", false}};
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    for (const Case &c : cases) {
        auto db = NewContainer(QStringLiteral("case.kxm"), ContainerKind::MaterialDB);
        TChildWinForm &w = Open(1, *db);
        WriteFile(QString::fromLatin1(c.Name), xml);
        m_prompts.Messages.clear();
        // A relative name as it stands: the rule counts its characters.
        ChosenFiles << QString::fromLatin1(c.Name);
        w.ImportFromFileExecute();
        EXPECT_EQ(db->FindItem(ItemCode::Material, 0, QStringLiteral("X")), c.Xml) << c.Name;
        // Read as a text catalogue the document is no quoted keyword.
        EXPECT_EQ(m_prompts.Messages.size(), c.Xml ? 0 : 1) << c.Name;
        delete &w;
        db.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("case.kxm")));
    }
    QDir::setCurrent(previous);
}

TEST_F(ChildWinClipboardTest, AnExportNeverWritesOverAnOpenDatabase)
{
    AddMaterial(*m_materials, 0, QStringLiteral("Acél"), 7800);
    TChildWinForm &w = Open(1, *m_materials);
    OnChooser = TakeAll;
    const QByteArray before = ReadFile(m_materials->GetFileName(false));
    QDir(m_dir.path()).mkdir(QStringLiteral("al"));
    // The database under another spelling of its name, and a project name.
    ChosenFiles << m_dir.filePath(QStringLiteral("al/../m.kxm")) << m_dir.filePath(QStringLiteral("x.KXP"));
    w.ExportToFileExecute();
    w.ExportToFileExecute();
    EXPECT_EQ(MessageTexts(), (QStringList{Tr(QStringLiteral("IDS_EXPORTTARGETOPEN")),
                                           Tr(QStringLiteral("IDS_FILENAMEEXTERROR"))}));
    EXPECT_EQ(ReadFile(m_materials->GetFileName(false)), before);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("x.KXP"))));
}

// ---------------------------------------------------------------------------
// Europlan

TEST_F(ChildWinClipboardTest, TheEuroplanFileOpensLevelsAndZonesAsThePathsChange)
{
    RegisterDBItemKind(FactoryType::Room, [] { return new TestItem; });
    CatalogueServices services = CurrentCatalogueServices();
    services.WriteEuroplanBlock = [](DBItem &room, TPrintfStringStream &stream, const QString &code) {
        stream.WriteText(QStringLiteral("[RAUM]\r\nCODE=\"%1\"\r\nTEXT=\"%2\"\r\n\r\n").arg(code, room.GetName()));
        return true;
    };
    SetCatalogueServices(services);
    TDataModuleForm &p = Project();
    const qint32 floor = p.CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Földszint"));
    const qint32 wing = p.CreateItem(ItemCode::RoomGroup, floor, QStringLiteral("M szárny"));
    for (const auto &[group, name] : {std::pair{floor, "A1"}, {floor, "A2"}, {wing, "B"}, {floor, "Z3"}})
        p.CreateItem(ItemCode::Room, group, QString::fromUtf8(name));
    TChildWinForm &w = Open(3, p);
    OnChooser = TakeAll;
    const QString file = m_dir.filePath(QStringLiteral("hoszukseglet"));
    ChosenFiles << file;
    w.ExportToFileExecute();
    EXPECT_EQ(Filters, QStringList{Tr(QStringLiteral("IDS_EUROPLANFORMAT"))});
    const QString expected = QStringLiteral(
        "[DATEI]\r\nCONTROL=\"DYGRBSC1\"\r\nVERSION=\"01\"\r\n\r\n[PROJEKT]\r\n\r\n"
        "[EBENE]\r\nCODE=\"00\"\r\nTEXT=\"Földszint\"\r\n\r\n"
        "[ZONE]\r\nCODE=\"000\"\r\nTEXT=\"\"\r\n\r\n"
        "[RAUM]\r\nCODE=\"001\"\r\nTEXT=\"A1\"\r\n\r\n"
        "[RAUM]\r\nCODE=\"002\"\r\nTEXT=\"A2\"\r\n\r\n"
        "[ZONE]\r\nCODE=\"001\"\r\nTEXT=\"M szárny\"\r\n\r\n"
        "[RAUM]\r\nCODE=\"003\"\r\nTEXT=\"B\"\r\n\r\n"
        "[ZONE]\r\nCODE=\"002\"\r\nTEXT=\"\"\r\n\r\n"
        "[RAUM]\r\nCODE=\"004\"\r\nTEXT=\"Z3\"\r\n\r\n"
        "[BTTAB]\r\n");
    EXPECT_EQ(ReadFile(file + QStringLiteral(".h55")), CodePage::Encode(CodePage::Ansi, expected));

    // No rooms: the frame alone.
    OnChooser = [](TExportForm &chooser) {
        chooser.SelectedButton->setChecked(true);
        chooser.OKClick();
        return chooser.result();
    };
    ChosenFiles << file + QStringLiteral("2.h55");
    w.ExportToFileExecute();
    EXPECT_EQ(ReadFile(file + QStringLiteral("2.h55")),
              QByteArray("[DATEI]\r\nCONTROL=\"DYGRBSC1\"\r\nVERSION=\"01\"\r\n\r\n[PROJEKT]\r\n\r\n[BTTAB]\r\n"));
}

TEST_F(ChildWinClipboardTest, WithoutTheRoomsBlockWriterTheEuroplanExportSaysSo)
{
    RegisterDBItemKind(FactoryType::Room, [] { return new TestItem; });
    TChildWinForm &w = Open(3, Project());
    OnChooser = TakeAll;
    ChosenFiles << m_dir.filePath(QStringLiteral("x.h55"));
    w.ExportToFileExecute();
    EXPECT_EQ(MessageTexts(), QStringList{Tr(QStringLiteral("IDS_NOTAVAILABLE"))});
    EXPECT_EQ(ChosenFiles.size(), 1) << "no file is asked for";
}

// ---------------------------------------------------------------------------
// The web import

// An archive of one catalogue document, written by minizip.
QByteArray Archive(const QTemporaryDir &dir, const QByteArray &document)
{
    const QString path = dir.filePath(QStringLiteral("web.zip"));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(now.date().year());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    zipOpenNewFileInZip(zip, "anyagok.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zip, document.constData(), unsigned(document.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A one-shot HTTP server on 127.0.0.1: it answers every request with the
// status and body it was given and keeps the request lines.
class LocalServer {
public:
    LocalServer(int status, QByteArray body) : m_status(status), m_body(std::move(body))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    Requests << QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Host() const { return QStringLiteral("127.0.0.1:") + QString::number(m_server.serverPort()); }

    QStringList Requests;

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
};

TEST_F(ChildWinClipboardTest, TheWebImportLoadsTheServersArchive)
{
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kalvend32Project>"
        "<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>Letöltött</ItemName><ItemPath>Web</ItemPath>"
        "</ItemHeader><Density>900</Density></Kalvend32Material>"
        "<Kalvend32Panel Type=\"OutsideWall\"><ItemHeader><ItemName>Fal</ItemName></ItemHeader></Kalvend32Panel>"
        "</Kalvend32Project>";
    LocalServer server(200, Archive(m_dir, document));
    TProgramOptions options{TProgramOptions::NoLoad{}};
    options.DatabaseDownloadAddress = QStringLiteral("http://") + server.Host();
    Program().ProgramOptions = &options;
    TChildWinForm &w = Open(1, *m_materials);
    int shown = 0;
    OnZip = [&](TSelectZipForm &zip) {
        ++shown;
        EXPECT_EQ(zip.FilesTreeView->topLevelItemCount(), 1);
        zip.AllButton->setChecked(true);
        zip.OkButtonClick();
        return zip.result();
    };
    w.Action(QStringLiteral("ImportFromWeb"))->trigger();
    EXPECT_EQ(server.Requests, QStringList{QStringLiteral("GET /database/Kalvend_epitoanyagok.zip HTTP/1.1")});
    EXPECT_EQ(shown, 1);
    const qint32 web = m_materials->GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Web"), QLatin1Char('\\'));
    const std::unique_ptr<Material> m = LoadMaterial(*m_materials, web, QStringLiteral("Letöltött"));
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->Density, 900);
    EXPECT_FALSE(m_materials->FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
    EXPECT_EQ(MessageTexts(), QStringList{SafeFormat(Tr(QStringLiteral("IDS_IMPORTSKIPPED")), {1})});
    EXPECT_EQ(m_materials->UndoList().first().Name, Tr(QStringLiteral("IDS_SSIMPORTFROMFILE")));
}

TEST_F(ChildWinClipboardTest, AFailedDownloadIsReportedAndAForeignAnswerOpensNothing)
{
    LocalServer missing(404, "nincs");
    TProgramOptions options{TProgramOptions::NoLoad{}};
    options.DatabaseDownloadAddress = QStringLiteral("http://") + missing.Host() + QLatin1Char('/');
    Program().ProgramOptions = &options;
    TChildWinForm &w = Open(2, Project());
    int shown = 0;
    OnZip = [&](TSelectZipForm &) {
        ++shown;
        return IDCANCEL;
    };
    w.ImportFromWebExecute();
    EXPECT_EQ(missing.Requests, QStringList{QStringLiteral("GET /database/Kalvend_szerkezetek.zip HTTP/1.1")});
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(Tr(QStringLiteral("IDS_DOWNLOADERROR"))));
    EXPECT_EQ(shown, 0);

    // An address with a query is not followed.
    options.DatabaseDownloadAddress = QStringLiteral("http://") + missing.Host() + QStringLiteral("/?mas=ut");
    m_prompts.Messages.clear();
    w.ImportFromWebExecute();
    EXPECT_EQ(missing.Requests.size(), 1);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(Tr(QStringLiteral("IDS_DOWNLOADHOSTERROR"))));

    // An answer that is no archive: nothing happens.
    LocalServer page(200, "<html>nem archívum</html>");
    options.DatabaseDownloadAddress = QStringLiteral("http://") + page.Host();
    m_prompts.Messages.clear();
    w.ImportFromWebExecute();
    EXPECT_EQ(page.Requests.size(), 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_EQ(shown, 0);
}

// The server's answer is an archive of a few kilobytes that would unpack to
// 480 MB (60 entries over one stream of 8 MB): it is refused with the
// archive and the limit named, and no chooser opens.
TEST_F(ChildWinClipboardTest, AWebArchiveThatWouldUnpackPastTheLimitIsRefusedNamingIt)
{
    LocalServer server(200, SharedStreamZip(60, qint64(8) << 20));
    TProgramOptions options{TProgramOptions::NoLoad{}};
    options.DatabaseDownloadAddress = QStringLiteral("http://") + server.Host();
    Program().ProgramOptions = &options;
    TChildWinForm &w = Open(1, *m_materials);
    int shown = 0;
    OnZip = [&](TSelectZipForm &zip) {
        ++shown;
        zip.AllButton->setChecked(true);
        zip.OkButtonClick();
        return zip.result();
    };
    w.ImportFromWebExecute();
    EXPECT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(MessageTexts(), QStringList{TSelectZipForm::TooLargeText(QStringLiteral("database/Kalvend_epitoanyagok.zip"))});
    EXPECT_TRUE(MessageTexts().value(0).contains(QStringLiteral("256"))) << MessageTexts().value(0).toStdString();
}

TEST_F(ChildWinClipboardTest, WithoutADownloadAddressTheImportSaysWhereToSetItAndAsksNothing)
{
    LocalServer server(200, "x");
    TProgramOptions options{TProgramOptions::NoLoad{}};
    EXPECT_TRUE(options.DatabaseDownloadAddress.isEmpty());
    Program().ProgramOptions = &options;
    TChildWinForm &w = Open(1, *m_materials);
    int shown = 0;
    OnZip = [&](TSelectZipForm &) {
        ++shown;
        return IDCANCEL;
    };
    for (const char *address : {"", "   ", "http://example.org", "ftp://127.0.0.1/", "https://anna:titok@example.org/",
                                "https://example.org/#x", "www.example.org"}) {
        options.DatabaseDownloadAddress = QString::fromLatin1(address);
        m_prompts.Messages.clear();
        w.ImportFromWebExecute();
        ASSERT_EQ(m_prompts.Messages.size(), 1) << address;
        const QString expected = Tr(QString::fromLatin1(QString::fromLatin1(address).trimmed().isEmpty()
                                                            ? "IDS_DOWNLOADNOADDRESS"
                                                            : "IDS_DOWNLOADHOSTERROR"));
        EXPECT_TRUE(m_prompts.Messages[0].Text.contains(expected)) << address;
    }
    EXPECT_FALSE(Tr(QStringLiteral("IDS_DOWNLOADNOADDRESS")).contains(QStringLiteral("DatabaseDownloadAddress")));
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(shown, 0);
}

// The groups of the tree and the items of the list stand in the language's
// order of their names, not in the order of the stored names' code points.
TEST_F(ChildWinClipboardTest, TheListAndItsTreeSortAsTheLanguageDoes)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("hu_HU")));
    for (const char *group : {"Vakolatok", "Üvegek", "Acélok", "Csempék", "Cementek"})
        m_materials->CreateItem(ItemCode::MaterialGroup, 0, QString::fromUtf8(group));
    for (const char *name : {"Vakolat", "Üveg", "Ágy", "Ablak"}) {
        Material m;
        const QString text = QString::fromUtf8(name);
        m.SetNameAndID(text, m_materials->CreateItem(ItemCode::Material, 0, text));
        ASSERT_TRUE(m_materials->FindItem(ItemCode::Material, 0, text));
        ASSERT_TRUE(m.SaveToDB(*m_materials));
    }
    TChildWinForm &w = Open(1, *m_materials);
    w.SelectNode(Root(w));
    EXPECT_EQ(Rows(w), (QStringList{QStringLiteral("Ablak"), QStringLiteral("Ágy"), QStringLiteral("Üveg"),
                                    QStringLiteral("Vakolat")}));
    QStringList groups;
    for (int i = 0; i < Root(w)->childCount(); ++i)
        groups << Root(w)->child(i)->text(0);
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Acélok"), QStringLiteral("Cementek"), QStringLiteral("Csempék"),
                                   QStringLiteral("Üvegek"), QStringLiteral("Vakolatok")}));
    QLocale::setDefault(previous);
}

TEST(DatabaseDownload, TheAddressIsHttpsOrThisMachinesAndThePathFollowsIt)
{
    struct Case {
        const char *address;
        const char *url; // empty: refused
    };
    for (const Case &c : {Case{"https://db.example.org", "https://db.example.org/database/a.zip"},
                          Case{"https://db.example.org/mirror/", "https://db.example.org/mirror/database/a.zip"},
                          Case{" https://db.example.org:8443 ", "https://db.example.org:8443/database/a.zip"},
                          Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/database/a.zip"},
                          Case{"http://localhost/", "http://localhost/database/a.zip"},
                          Case{"http://db.example.org", ""}, Case{"file:///tmp", ""}, Case{"", ""},
                          Case{"https://db.example.org/?q=1", ""}, Case{"https://u:p@db.example.org", ""}}) {
        QUrl url;
        try {
            url = DatabaseDownloadUrl(QString::fromLatin1(c.address), QStringLiteral("database/a.zip"));
        } catch (const Exception &) {
            url = QUrl();
        }
        EXPECT_EQ(url.toString(), QString::fromLatin1(c.url)) << c.address;
    }
}

} // namespace
