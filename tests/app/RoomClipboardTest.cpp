// A room through the Qt clipboard in all its parts, offscreen, from one
// project into another.

#include "app/ClipboardSink.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One project file in a folder of its own.
struct ClipboardProject {
    QTemporaryDir dir;
    TDataModuleForm project{dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project};

    qint32 Store(qint16 type, const QString &name, DBItem &item)
    {
        SessionScope session(project, QStringLiteral("add"));
        const qint32 id = project.CreateItem(type, NoID, name);
        item.SetNameAndID(name, id);
        item.SaveToDB(project);
        return id;
    }
    QList<Reference> Buildings() const
    {
        QList<Reference> list;
        project.ListItems(ItemCode::Building, list);
        return list;
    }
};

class RoomClipboardTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    RoomClipboardTest()
    {
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_RTFEND", "\\par }"},
                       {"ID_ROOM0", "Helyiség"},
                       {"ID_ROOM2", "Épület"},
                       {"ID_ROOM3", "Alapterület"},
                       {"ID_ROOM21", "Hőveszteség"},
                       {"IDS_ROOMBIFFTITLE+0", "Helyiség"},
                       {"IDS_ROOMBIFFTITLE+11", "Név"}});
        languages.Install();
        QGuiApplication::clipboard()->clear();
        RegisterRoomItems();
        RegisterBuildingItems();
        Program().ProjektOptions = &options;
        format = RegisterClipboardFormat(QStringLiteral("Room 6.0"));
        // A small chart in place of the report's.
        RoomClipboardHooks().CoolingChartPng = [](const Room &) {
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return png;
        };
    }

    Room SourceRoom(qint32 buildingID)
    {
        Room room(&options);
        room.Area = 20;
        room.Height = 2.7f;
        room.Heating.Temp = 21;
        room.Heating.Filtration.AirChangeFact = 0.5f;
        room.Zone = QStringLiteral("Lakás");
        room.Pollution = 1;
        room.Compass = 45;
        room.BuildingRefID = buildingID;
        Boundary wall;
        wall.Type.Set(0);
        wall.NumOf = 1;
        wall.x = 5;
        wall.y = 2.7f;
        wall.U = 0.3f;
        wall.Gradient = 90;
        room.Boundaries.push_back(wall);
        ManPower people;
        people.NumOfMans = 2;
        people.Working = 0x00FF0000;
        room.Occupants.push_back(people);
        return room;
    }

    // The room copied in project A, as the list window's copy does it.
    void Copy(Room &room)
    {
        TClipboardStream clip(false, true);
        clip.GroupPath = QStringLiteral("Földszint");
        ASSERT_TRUE(room.CopyToClipboard(clip, nullptr));
        plain = clip.TextPart.Text();
        cells = clip.Cells;
        clip.Flush(format);
    }

    // The clipboard pasted into project B.
    std::unique_ptr<Room> Paste()
    {
        TClipboardStream in(false);
        EXPECT_TRUE(in.ReadFromClipboard(format));
        auto room = std::make_unique<Room>(&options);
        EXPECT_TRUE(room->PasteFromClipboard(in));
        return room;
    }

    TestLanguages languages;
    QtClipboardSink sink;
    ScopedClipboardSink install{&sink};
    TProjektOptions options;
    qint16 format = 0;
    QString plain;
    std::vector<TClipboardExcelCell> cells;
    ClipboardProject a, b;
};

QByteArray Body(Room &room)
{
    MyMemoryStream s;
    room.Save(s, false);
    return s.Data();
}

} // namespace

TEST_F(RoomClipboardTest, ARoomGoesThroughTheClipboardIntoAnotherProject)
{
    Building house(&options, nullptr);
    house.Compass = 45;
    house.Pollution = 1;
    const qint32 houseID = a.Store(ItemCode::Building, QStringLiteral("Ház"), house);
    Room source = SourceRoom(houseID);
    a.Store(ItemCode::Room, QStringLiteral("Nappali {\\b}"), source);
    Program().Project = &a.project;
    Copy(source);

    // Plain text: the description with its building and zone.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Helyiség: Nappali {\\b}\r\n"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Épület: Ház [Lakás]\r\n")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Alapterület: 20.0 m^2\r\n")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Hőveszteség: ")));

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // RTF: the room's head, its description with the user's text escaped,
    // the boundaries' and the gains' tables.
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("{\\b Nappali \\{\\\\b\\}")) << rtf.left(4000).toStdString();
    EXPECT_FALSE(rtf.contains("Nappali {\\b}"));
    EXPECT_TRUE(rtf.endsWith("\\par }"));
    // The cooling chart, in the RTF and as a picture of its own.
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    ASSERT_TRUE(mime->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(4, 3));
    // XML: the room's element under the group path.
    const QByteArray xml = mime->data(QtClipboardSink::MimeType(QStringLiteral("XML")));
    EXPECT_TRUE(xml.contains("<Kalvend32Room")) << xml.left(300).toStdString();
    EXPECT_TRUE(xml.contains("Földszint"));
    // Spreadsheet: the two title rows, then the room's row.
    const QByteArray sheet = mime->data(QtClipboardSink::MimeType(QStringLiteral("XML Spreadsheet")));
    EXPECT_TRUE(sheet.contains("<Data ss:Type=\"String\">Lakás</Data>"));
    EXPECT_TRUE(mime->text().startsWith(QStringLiteral("Helyiség\t")));
    const auto cellAt = [&](qint16 row, qint16 column) -> QString {
        for (const TClipboardExcelCell &c : cells)
            if (c.Row == row && c.Column == column)
                return c.Text;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(cellAt(1, 0), QStringLiteral("Név"));
    EXPECT_EQ(cellAt(2, 0), QStringLiteral("Nappali {\\b}"));
    EXPECT_EQ(cellAt(2, 2), QStringLiteral("Ház"));
    EXPECT_EQ(cellAt(2, 4), QStringLiteral("20"));
    EXPECT_EQ(cellAt(2, 9), QStringLiteral("21"));
    EXPECT_EQ(cellAt(2, 14), QStringLiteral("<none>")); // no sunshine gain
    EXPECT_EQ(cellAt(2, 43), ExcelNumberText(source.SumValues[23][Room::TotalColumn]));

    // Project B has no building "Ház": the paste creates it from the room.
    Program().Project = &b.project;
    std::unique_ptr<Room> pasted;
    {
        SessionScope session(b.project, QStringLiteral("paste"));
        pasted = Paste();
    }
    EXPECT_EQ(pasted->GetName(), QStringLiteral("Nappali {\\b}"));
    const QList<Reference> created = b.Buildings();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].Name, QStringLiteral("Ház"));
    EXPECT_EQ(pasted->BuildingRefID, created[0].ID);
    EXPECT_EQ(pasted->BuildingName, QStringLiteral("Ház"));
    // Every other stored value came over as it was; the room took the new
    // building's site data.
    Room expected = source;
    expected.BuildingRefID = created[0].ID;
    Building made(&options, nullptr);
    ASSERT_TRUE(b.project.FindItem(ItemCode::Building, NoID, QStringLiteral("Ház")));
    ASSERT_TRUE(made.LoadFromRecord(b.project));
    TakeBuildingData(expected, made);
    EXPECT_EQ(Body(*pasted), Body(expected));

    // A second paste links to the building just made.
    std::unique_ptr<Room> again;
    {
        SessionScope session(b.project, QStringLiteral("paste"));
        again = Paste();
    }
    EXPECT_EQ(b.Buildings().size(), 1);
    EXPECT_EQ(again->BuildingRefID, created[0].ID);
}

TEST_F(RoomClipboardTest, ARoomWithoutBuildingPastesWithoutOne)
{
    Room source = SourceRoom(NoID);
    source.Boundaries.clear();
    source.SetName(QStringLiteral("Kamra"));
    Program().Project = &a.project;
    // Two rooms without boundaries, radiators or fields in one stream: each
    // ends its own row.
    TClipboardStream clip(false, true);
    Room second = SourceRoom(NoID);
    second.Boundaries.clear();
    second.SetName(QStringLiteral("Spájz"));
    ASSERT_TRUE(source.CopyToClipboard(clip, nullptr));
    ASSERT_TRUE(second.CopyToClipboard(clip, nullptr));
    QStringList firstColumn;
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Column == 0)
            firstColumn << QStringLiteral("%1:%2").arg(c.Row).arg(c.Text);
    EXPECT_EQ(firstColumn, (QStringList{"0:Helyiség", "1:Név", "2:Kamra", "3:Spájz"}));

    Copy(source);
    Program().Project = &b.project;
    std::unique_ptr<Room> pasted;
    {
        SessionScope session(b.project, QStringLiteral("paste"));
        pasted = Paste();
    }
    EXPECT_EQ(pasted->BuildingRefID, NoID);
    EXPECT_TRUE(b.Buildings().isEmpty()); // no building without a name
}
