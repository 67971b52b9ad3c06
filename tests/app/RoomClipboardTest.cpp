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
    // Declared before project because members are built in order and destroyed in reverse: the
    // folder exists when the project file is created in it and is removed after the project is
    // gone.
    QTemporaryDir dir;
    TDataModuleForm project{dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project};

    // Stores the item at the top level, without a group. The caller's object keeps the name and
    // the new id, and a later copy of a room takes its name from there.
    qint32 Store(qint16 type, const QString &name, DBItem &item)
    {
        SessionScope session(project, QStringLiteral("add"));
        // The record comes first because its id has to be in the item before the item is saved.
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

// Tests steer copy and paste through Program().Project: it has to point at a's project before Copy
// and at b's before Paste. Both projects share the one options object.
class RoomClipboardTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    RoomClipboardTest()
    {
        // Only the texts that the tests compare are given. An id without a text comes out as its
        // own key, for example "IDS_ROOMBIFFTITLE+4", and the table of titles further down counts
        // on that, so adding one of those texts here would break it.
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_RTFEND", "\\par }"},
                       {"ID_ROOM0", "Helyiség"},
                       {"ID_ROOM2", "Épület"},
                       {"ID_ROOM3", "Alapterület"},
                       {"ID_ROOM21", "Hőveszteség"},
                       {"IDS_ROOMBIFFTITLE+0", "Helyiség"},
                       {"IDS_ROOMBIFFTITLE+11", "Név"}});
        languages.Install();
        // The clipboard belongs to the whole process, so what an earlier test left there is
        // removed before each test.
        QGuiApplication::clipboard()->clear();
        RegisterRoomItems();
        RegisterBuildingItems();
        Program().ProjektOptions = &options;
        // Flush in Copy and ReadFromClipboard in Paste have to use this same number.
        format = RegisterClipboardFormat(QStringLiteral("Room 6.0"));
        // A small chart in place of the report's.
        RoomClipboardHooks().CoolingChartPng = [](const Room &) {
            // The 4 by 3 size is the mark by which the first test recognises this picture on the
            // clipboard.
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return png;
        };
    }

    // Pass NoID for a room without a building. The copied texts show the area, temperature and
    // zone, so the expected strings change with them.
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
        // Bits 16 to 23 are set. The test of the parts relies on this when it expects a load above
        // zero in Hourly[16].
        people.Working = 0x00FF0000;
        room.Occupants.push_back(people);
        return room;
    }

    // The room copied in project A, as the list window's copy does it.
    void Copy(Room &room)
    {
        TClipboardStream clip(false, true);
        clip.GroupPath = QStringLiteral("Földszint");
        // A failed ASSERT leaves only this helper, not the calling test; plain and cells then stay
        // empty and the clipboard is not written.
        ASSERT_TRUE(room.CopyToClipboard(clip, nullptr));
        // Both are kept here because the stream ends with this function. The clipboard's own plain
        // text is the tab-separated sheet, so the description can only be checked from TextPart.
        plain = clip.TextPart.Text();
        cells = clip.Cells;
        clip.Flush(format);
    }

    // The clipboard pasted into project B.
    std::unique_ptr<Room> Paste()
    {
        TClipboardStream in(false);
        // EXPECT instead of ASSERT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(in.ReadFromClipboard(format));
        auto room = std::make_unique<Room>(&options);
        EXPECT_TRUE(room->PasteFromClipboard(in));
        return room;
    }

    TestLanguages languages;
    QtClipboardSink sink;
    // Takes the address of sink, so it stays below it: it is destroyed first and the sink outlives
    // its installation.
    ScopedClipboardSink install{&sink};
    TProjektOptions options;
    qint16 format = 0;
    QString plain;
    std::vector<TClipboardExcelCell> cells;
    ClipboardProject a, b;
};

// Gives the room's stored bytes without the version number, so that two rooms can be compared in
// all stored values at once instead of field by field.
QByteArray Body(Room &room)
{
    MyMemoryStream s;
    room.Save(s, false);
    return s.Data();
}

} // namespace

TEST_F(RoomClipboardTest, ARoomGoesThroughTheClipboardIntoAnotherProject)
{
    // The house has the same compass and pollution values as SourceRoom.
    Building house(&options, nullptr);
    house.Compass = 45;
    house.Pollution = 1;
    const qint32 houseID = a.Store(ItemCode::Building, QStringLiteral("Ház"), house);
    Room source = SourceRoom(houseID);
    // The name holds a brace pair and a backslash, which are control characters in RTF but plain
    // characters in the other formats.
    a.Store(ItemCode::Room, QStringLiteral("Nappali {\\b}"), source);
    Program().Project = &a.project;
    Copy(source);

    // Plain text: the description with its building and zone.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Helyiség: Nappali {\\b}\r\n"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Épület: Ház [Lakás]\r\n")));
    // The description writes the area with one decimal and a unit, while the sheet's cell for the
    // same value holds just "20".
    EXPECT_TRUE(plain.contains(QStringLiteral("Alapterület: 20.0 m^2\r\n")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Hőveszteség: ")));

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // RTF: the room's head, its description with the user's text escaped,
    // the boundaries' and the gains' tables.
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Each of the three special characters gets a backslash: {\b} in the name becomes \{\\b\} in
    // the RTF. Left as it was, it would be read as a group that switches to bold.
    EXPECT_TRUE(rtf.contains("{\\b Nappali \\{\\\\b\\}")) << rtf.left(4000).toStdString();
    EXPECT_FALSE(rtf.contains("Nappali {\\b}"));
    // This ending is the IDS_RTFEND text given in the fixture's constructor.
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
        // The paste may create a building in project B, so it runs inside a session on that
        // project, which ends before the buildings are counted.
        SessionScope session(b.project, QStringLiteral("paste"));
        pasted = Paste();
    }
    EXPECT_EQ(pasted->GetName(), QStringLiteral("Nappali {\\b}"));
    const QList<Reference> created = b.Buildings();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].Name, QStringLiteral("Ház"));
    // The reference has to be the id given by project B; the id from project A means nothing
    // there.
    EXPECT_EQ(pasted->BuildingRefID, created[0].ID);
    EXPECT_EQ(pasted->BuildingName, QStringLiteral("Ház"));
    // Every other stored value came over as it was; the room took the new
    // building's site data.
    Room expected = source;
    expected.BuildingRefID = created[0].ID;
    Building made(&options, nullptr);
    // FindItem selects the record that LoadFromRecord then reads, so the two stay in this order.
    ASSERT_TRUE(b.project.FindItem(ItemCode::Building, NoID, QStringLiteral("Ház")));
    ASSERT_TRUE(made.LoadFromRecord(b.project));
    // Gives the expected room the same site data that the paste takes from the building, so the
    // comparison below covers the rest of the stored body unchanged.
    TakeBuildingData(expected, made);
    EXPECT_EQ(Body(*pasted), Body(expected));

    // A second paste links to the building just made.
    std::unique_ptr<Room> again;
    {
        SessionScope session(b.project, QStringLiteral("paste"));
        again = Paste();
    }
    // The building is matched by its name, so the count stays at one.
    EXPECT_EQ(b.Buildings().size(), 1);
    EXPECT_EQ(again->BuildingRefID, created[0].ID);
}

TEST_F(RoomClipboardTest, ARoomWithoutBuildingPastesWithoutOne)
{
    Room source = SourceRoom(NoID);
    // Without boundaries the only part left is the occupants, which fill exactly one row: Kamra on
    // row 2, its occupants on row 3, Spájz on row 4.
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
    // Cells are listed as "row:text". Row 3 is absent because the occupants' row has nothing in
    // column 0, and rows 0 and 1 come once although two rooms were copied.
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Column == 0)
            firstColumn << QStringLiteral("%1:%2").arg(c.Row).arg(c.Text);
    // Kamra's occupants take the row under it.
    EXPECT_EQ(firstColumn, (QStringList{"0:Helyiség", "1:Név", "2:Kamra", "4:Spájz"}));

    // The stream above was never flushed. This copy starts a new one, so only Kamra reaches the
    // clipboard.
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

// The cells of a copy by row and column.
QString CellAt(const std::vector<TClipboardExcelCell> &cells, qint16 row, qint16 column)
{
    for (const TClipboardExcelCell &c : cells)
        if (c.Row == row && c.Column == column)
            return c.Text;
    return QStringLiteral("<none>");
}

// The expected rows are 2 for the room, 3 and 4 for the boundaries, 5 and 6 for the occupants, 7
// for the machine, 8 for the radiator and 9 for the field.
TEST_F(RoomClipboardTest, ACopiedRoomsPartsFollowItsRowEachOnARowOfItsOwn)
{
    Room room = SourceRoom(NoID);
    room.SetName(QStringLiteral("Iroda"));
    Boundary window;
    window.Type.Set(10);
    window.Name = QStringLiteral("Ablak");
    window.NumOf = 2;
    window.x = 1.5f;
    window.y = 1.2f;
    window.U = 1.1f;
    window.Compass = 180;
    room.Boundaries.push_back(window);
    // The copy keeps the working mask of the first group, so this one also has a load in
    // Hourly[16].
    ManPower more = room.Occupants[0];
    more.NumOfMans = 3;
    room.Occupants.push_back(more);
    OtherCoolingPower machine;
    machine.Name = QStringLiteral("Gép");
    machine.Power = 300;
    machine.Working = 0x0000FF00;
    room.Other.push_back(machine);
    FloorHeatingField field;
    field.Type = QStringLiteral("Padló");
    field.A = 12;
    room.Fields.push_back(field);
    Radiator radiator;
    radiator.Name = QStringLiteral("R1");
    room.Radiators.push_back(radiator);
    // The radiators' writers stand with the emitters; a stand-in marks where
    // the row goes.
    RoomClipboardHooks().RadiatorSheetRow = [](const Radiator &r, TClipboardStream &clip, qint16 column,
                                               const QString &) {
        clip.SetExcelColumn(column);
        clip.AddExcelText(r.Name);
        // The writer ends its own row, which puts the field after it on row 9.
        clip.NextExcelRow();
    };
    Program().Project = &a.project;

    TClipboardStream clip(false, true);
    ASSERT_TRUE(room.CopyToClipboard(clip, nullptr));
    const auto at = [&](qint16 row, qint16 column) { return CellAt(clip.Cells, row, column); };
    // The section titles and the column titles of the parts.
    const struct {
        qint16 Row, Column;
        int Title;
    } titles[] = {{0, 44, 4}, {0, 72, 5}, {0, 96, 6}, {0, 98, 7}, {0, 101, 8}, {0, 103, 9}, {0, 105, 10},
                  {0, 107, 69}, {0, 116, 79}, {1, 44, 31}, {1, 71, 58}, {1, 96, 59}, {1, 105, 68},
                  {1, 106, 97}, {1, 107, 70}, {1, 115, 78}, {1, 116, 80}, {1, 132, 96}};
    for (const auto &t : titles)
        EXPECT_EQ(at(t.Row, t.Column), QStringLiteral("IDS_ROOMBIFFTITLE+%1").arg(t.Title)) << t.Row << "," << t.Column;
    // Columns 72 to 95 stand for the hours 0 to 23, so an hour's column is 72 plus the hour; hour
    // 16 is in column 88.
    EXPECT_EQ(at(1, 72), QStringLiteral("0"));
    EXPECT_EQ(at(1, 95), QStringLiteral("23"));
    EXPECT_EQ(at(2, 0), QStringLiteral("Iroda"));
    // Rows 3 and 4: the boundaries, each with the room's name.
    EXPECT_EQ(at(3, 44), QStringLiteral("Iroda"));
    EXPECT_EQ(at(3, 47), QStringLiteral("1"));
    EXPECT_EQ(at(4, 45), QStringLiteral("Ablak"));
    EXPECT_EQ(at(4, 47), QStringLiteral("2"));
    EXPECT_EQ(at(4, 52), QStringLiteral("1.1"));
    EXPECT_EQ(at(4, 53), QStringLiteral("180"));
    EXPECT_EQ(at(4, 72), ExcelNumberText(room.Boundaries[1].CoolingPower[0]));
    EXPECT_NE(at(4, 95), QStringLiteral("<none>"));
    // Rows 5 to 7: the gains, one each; the occupants' hourly loads.
    EXPECT_EQ(at(5, 96), QStringLiteral("2"));
    EXPECT_EQ(at(6, 96), QStringLiteral("3"));
    EXPECT_EQ(at(6, 88), ExcelNumberText(room.Occupants[1].Hourly[16]));
    // Makes sure that the comparison above was not between two zeros.
    EXPECT_GT(room.Occupants[1].Hourly[16], 0);
    EXPECT_EQ(at(7, 105), QStringLiteral("Gép"));
    EXPECT_EQ(at(7, 106), ExcelNumberText(300));
    EXPECT_EQ(at(7, 96), QStringLiteral("<none>"));
    // Then the radiator and the field.
    EXPECT_EQ(at(8, 107), QStringLiteral("R1"));
    EXPECT_EQ(at(9, 116), QStringLiteral("Padló"));
    EXPECT_EQ(at(9, 119), QStringLiteral("12"));

    // An export without detail holds the rooms' own rows only.
    TClipboardStream list(true, true);
    ASSERT_TRUE(room.CopyToClipboard(list, nullptr));
    qint16 last = 0;
    for (const TClipboardExcelCell &c : list.Cells) {
        last = std::max(last, c.Row);
        // Columns from 44 on belong to the parts, which this kind of export leaves out of its own
        // sheet.
        EXPECT_LT(c.Column, 44) << c.Row << "," << c.Column;
    }
    EXPECT_EQ(last, 2);
    // The hook and the pending writers outlive the test, so they are emptied for the tests that
    // follow.
    RoomClipboardHooks().RadiatorSheetRow = {};
    RoomExportPendingWriters() = {};
}

TEST_F(RoomClipboardTest, AnExportGathersTheFieldsOfItsRoomsUnderOneTitle)
{
    Program().Project = &a.project;
    // Both rooms go into this one stream, so that their fields collect in one pending writer.
    TClipboardStream list(true, true);
    for (const char *name : {"Iroda", "Tárgyaló"}) {
        Room room = SourceRoom(NoID);
        room.SetName(QString::fromUtf8(name));
        FloorHeatingField field;
        field.Type = QStringLiteral("Padló");
        field.A = 10;
        room.Fields.push_back(field);
        ASSERT_TRUE(room.CopyToClipboard(list, nullptr));
    }
    ASSERT_NE(RoomExportPendingWriters()[1], nullptr);
    EXPECT_EQ(RoomExportPendingWriters()[0], nullptr) << "no radiators";
    // A reference into the pending writer, not to be used after MergePending empties that slot.
    const std::vector<TClipboardExcelCell> &cells = RoomExportPendingWriters()[1]->Cells;
    EXPECT_EQ(CellAt(cells, 0, 0), QStringLiteral("IDS_ROOMBIFFTITLE+79"));
    EXPECT_EQ(CellAt(cells, 1, 0), QStringLiteral("Név"));
    // The pending sheet starts at column 0, so the field columns move left by 115: title 80 from
    // column 116 to 1, title 96 from 132 to 17.
    EXPECT_EQ(CellAt(cells, 1, 1), QStringLiteral("IDS_ROOMBIFFTITLE+80"));
    EXPECT_EQ(CellAt(cells, 1, 17), QStringLiteral("IDS_ROOMBIFFTITLE+96"));
    EXPECT_EQ(CellAt(cells, 2, 0), QStringLiteral("Iroda"));
    EXPECT_EQ(CellAt(cells, 2, 1), QStringLiteral("Padló"));
    EXPECT_EQ(CellAt(cells, 3, 0), QStringLiteral("Tárgyaló"));
    EXPECT_EQ(CellAt(cells, 4, 0), QStringLiteral("<none>"));
    const QString rtf = RoomExportPendingWriters()[1]->RtfPart.Text();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Iroda")));
    // Only the unaccented middle of "Tárgyaló" is searched, so the check does not depend on how
    // the RTF writes accented letters.
    EXPECT_TRUE(rtf.contains(QStringLiteral("rgyal"))) << rtf.toStdString();
    // The export takes them in once, at its end.
    list.MergePending();
    EXPECT_EQ(RoomExportPendingWriters()[1], nullptr);
}
