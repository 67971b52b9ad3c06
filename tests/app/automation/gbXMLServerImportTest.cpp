// The gbXML import without a user, over a real socket on 127.0.0.1:
// "ReadDefaults" then "ReadgbXML" of the shipped exports create buildings,
// rooms, boundaries and structures that match the figures computed
// independently of the program (tests/data/gbxml/expected), the rooms lose
// heat, and the reply names what could not be mapped.

#include "AutomationTestSupport.h"
#include "support/TestSupport.h"

#include "app/automation/TcpCommandServer.h"
#include "app/automation/gbXMLServerImport.h"
#include "core/SafeFormat.h"
#include "import/gbxml/gbXMLDefaults.h"
#include "import/gbxml/gbXMLMain.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <cmath>
#include <map>
#include <memory>

// Named, so that its helpers stay apart from the other tests of the unity
// build.
namespace gbXMLServerImportTests {

// What seb.xml names of itself: its overhangs name their spaces, and its
// ceiling plenum declares an area and a volume of 0.
constexpr int SebsOwnProblems = 3;

QString DataFile(const QString &name)
{
    return QStringLiteral(KV_TEST_DATA "/gbxml/") + name;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject Expected(const QString &fixture)
{
    return QJsonDocument::fromJson(FileBytes(DataFile(QStringLiteral("expected/") + fixture + ".json"))).object();
}

bool Pump(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

class ImportTcpHost : public ForwardingTcpServerHost {
public:
    explicit ImportTcpHost(TestHost &host) : ForwardingTcpServerHost(host) {}
    QWidget *Window() override { return nullptr; }
    void SaveProject() override {}
};

struct Answer {
    QString Status;
    QStringList Errors;
};

// A room of the project with its group path.
struct StoredRoom {
    std::unique_ptr<Room> Item;
    QString GroupPath;
};

class gbXMLServerImportTest : public AutomationTest {
protected:
    gbXMLServerImportTest()
    {
        RegisterRoomItems();
        RegisterBuildingItems();
    }
    void SetUp() override
    {
        InstallProjektOptionsWriters();
        InstallgbXMLServerServices();
        ProgramgbXMLDefaults() = gbXMLDefaults();
        QObject::connect(&m_server, &TcpCommandServer::RequestDone, [this](qint64 bytes) { m_done << bytes; });
        ASSERT_TRUE(m_server.Listen(QString(), 0));
        ASSERT_EQ(m_server.ListenAddress(), QHostAddress(QHostAddress::LocalHost));
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_server.ListenPort());
        ASSERT_TRUE(Pump([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }));
        m_host.Create(QStringLiteral("import.kxp"));
    }
    void TearDown() override
    {
        SetTcpServerServices({});
        SetProjectRecordWriters({});
        ProgramgbXMLDefaults() = gbXMLDefaults();
    }

    // Sends the commands as one request and reads the answers in order.
    QList<Answer> Run(const QString &commands)
    {
        const qsizetype before = m_done.size();
        m_received.clear();
        m_socket.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><KXServerCommands>") + commands +
                        QStringLiteral("</KXServerCommands>"))
                           .toUtf8());
        EXPECT_TRUE(Pump([&] { return m_done.size() > before && m_received.size() >= m_done.last(); }));
        XmlDocument reply;
        QString error;
        EXPECT_TRUE(reply.Parse(m_received, &error)) << error.toStdString() << m_received.toStdString();
        QList<Answer> answers;
        for (const XmlNode &command : reply.DocumentElement().ChildElements()) {
            Answer a;
            a.Status = command.Attribute(QStringLiteral("Status"));
            for (const XmlNode &child : command.ChildElements())
                if (child.Name() == QLatin1String("ErrorItem"))
                    a.Errors << child.Attribute(QStringLiteral("Text"));
            answers << a;
        }
        return answers;
    }

    Answer Import(const QString &file, bool defaults = true)
    {
        QString commands;
        if (defaults)
            commands += QStringLiteral("<Command ID=\"ReadDefaults\" Data=\"%1\"/>").arg(DataFile("server-defaults.xml"));
        commands += QStringLiteral("<Command ID=\"ReadgbXML\" Data=\"%1\"/>").arg(file);
        const QList<Answer> answers = Run(commands);
        EXPECT_EQ(answers.size(), defaults ? 2 : 1);
        if (answers.isEmpty())
            return {};
        if (defaults) {
            EXPECT_EQ(answers.first().Status, "OK") << answers.first().Errors.join('\n').toStdString();
        }
        return answers.last();
    }

    TDataModuleForm &Project() { return *m_host.Project(); }

    // The bytes as a file of the test's folder; its path.
    QString Written(const QString &name, const QByteArray &bytes)
    {
        const QString file = Path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) << file.toStdString();
        return file;
    }

    QList<Reference> Items(qint16 type)
    {
        QList<Reference> list;
        Project().ListItems(type, list);
        return list;
    }

    std::vector<StoredRoom> Rooms()
    {
        std::vector<StoredRoom> rooms;
        for (const Reference &r : Items(ItemCode::Room)) {
            StoredRoom room{std::make_unique<Room>(m_host.ProjektOptions()),
                            Project().GetGroupPath(ItemCode::RoomGroup, r.GroupID, QStringLiteral("\\"), false)};
            EXPECT_TRUE(Project().FindItem(ItemCode::Room, r.GroupID, r.Name));
            room.Item->SetNameAndID(r.Name, r.ID);
            EXPECT_TRUE(room.Item->LoadFromRecord(Project()));
            // The boundaries' own losses are results of the calculation.
            EXPECT_TRUE(room.Item->Calculate(m_host.ProjektOptions()));
            rooms.push_back(std::move(room));
        }
        return rooms;
    }

    Room *RoomOfSpace(std::vector<StoredRoom> &rooms, const QString &spaceId)
    {
        for (StoredRoom &r : rooms)
            if (r.Item->ArchLineID == spaceId)
                return r.Item.get();
        return nullptr;
    }

    ImportTcpHost m_tcpHost{m_host};
    TcpCommandServer m_server{m_tcpHost};
    QTcpSocket m_socket;
    QByteArray m_received;
    QList<qint64> m_done;
};

// The boundary of the room made from the gbXML element of that id.
const Boundary *BoundaryOf(const Room &room, const QString &id)
{
    for (const Boundary &b : room.Boundaries)
        if (b.ZEZI == id)
            return &b;
    return nullptr;
}

float NetArea(const Boundary &b)
{
    return b.Type.IsLengthBased() ? b.A : b.NumOf * b.x * b.y - b.MinA;
}

// Every fixture with independently computed figures: one building, a room
// per space of the declared floor area, one boundary per surface of the room
// of the computed net area, exterior walls losing U x A x (ti - te) over the
// computed areas, and the room set's 22 degrees.
TEST_F(gbXMLServerImportTest, EachMeasuredExportBecomesItsBuildingRoomsAndBoundaries)
{
    // The Revit exports give each space its shell, the room's inside faces:
    // their boundaries take the inside sizes (never more than the centreline
    // polygons the figures measure, and the room's declared interior area);
    // the others are exact.
    // A00 and TestCube state U-values their layers contradict: each is
    // named, and the structures take their layers'.
    const struct {
        const char *File;
        bool InsideSizes;
        int StatedU; // constructions whose stated U the layers contradict
    } cases[] = {
        {"3997_WindowScaling_bug.xml", false, 0}, // feet
        {"A00.xml", true, 2},
        {"OneRoom.xml", true, 0}, // UTF-16
        {"TestCube.xml", true, 5},
        {"simpleBox_vasari.xml", false, 0}, // feet
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        m_host.Create(QStringLiteral("import-%1.kxp").arg(QString::fromLatin1(c.File).section('.', 0, 0)));
        const QJsonObject expected = Expected(QString::fromLatin1(c.File));
        const QJsonArray spaces = expected.value("spaces").toArray();
        ASSERT_FALSE(spaces.isEmpty());
        const Answer answer = Import(DataFile(QString::fromLatin1(c.File)));
        EXPECT_EQ(answer.Status, "OK");
        EXPECT_EQ(answer.Errors.size(), c.StatedU) << answer.Errors.join('\n').toStdString();
        EXPECT_EQ(answer.Errors.filter("IDS_GBXMLCONSTRUCTIONUDIFFERS").size(), c.StatedU)
            << answer.Errors.join('\n').toStdString();

        EXPECT_EQ(Items(ItemCode::Building).size(), 1);
        std::vector<StoredRoom> rooms = Rooms();
        ASSERT_EQ(rooms.size(), size_t(spaces.size()));
        // Structures built from the constructions or taken from the defaults.
        EXPECT_FALSE(Items(ItemCode::Panel).isEmpty());

        std::map<QString, QJsonObject> surfaces;
        for (const QJsonValue &s : expected.value("surfaces").toArray())
            surfaces[s.toObject().value("id").toString()] = s.toObject();

        for (const QJsonValue &value : spaces) {
            const QJsonObject space = value.toObject();
            const QString id = space.value("id").toString();
            SCOPED_TRACE(id.toStdString());
            Room *room = RoomOfSpace(rooms, id);
            ASSERT_NE(room, nullptr);
            EXPECT_NEAR(room->Area, space.value("declared_area_m2").toDouble(),
                        0.001 * space.value("declared_area_m2").toDouble());
            EXPECT_FLOAT_EQ(room->Heating.Temp, 22.0f);
            const QJsonArray own = space.value("surfaces").toArray();
            const double dt = room->Heating.Temp - room->GetOutsideDesignTemp(m_host.ProjektOptions());
            ASSERT_GT(dt, 0);
            int expectedBoundaries = 0;
            double wallLoss = 0;
            double expectedWallLoss = 0;
            for (const QJsonValue &sid : own) {
                const QJsonObject surface = surfaces[sid.toString()];
                const QString type = surface.value("surfaceType").toString();
                ++expectedBoundaries;
                expectedBoundaries += surface.value("openings").toArray().size();
                const Boundary *b = BoundaryOf(*room, sid.toString());
                // Floors on the ground of one structure merge into the first.
                if (!b && (type == "SlabOnGrade" || type == "UndergroundSlab"))
                    continue;
                ASSERT_NE(b, nullptr) << sid.toString().toStdString();
                const double net = surface.value("net_area_m2").toDouble();
                if (!b->Type.IsLengthBased() && !b->Type.IsInternal()) {
                    if (c.InsideSizes) {
                        EXPECT_LE(NetArea(*b), net * 1.001 + 0.001) << sid.toString().toStdString();
                        EXPECT_GE(NetArea(*b), net * 0.5) << sid.toString().toStdString();
                    } else {
                        EXPECT_NEAR(NetArea(*b), net, 0.001 * std::max(1.0, net)) << sid.toString().toStdString();
                    }
                }
                if (type == "ExteriorWall") {
                    EXPECT_EQ(b->Type.GetType(), 0);
                    EXPECT_GT(b->U, 0);
                    wallLoss += b->HeatingPower;
                    expectedWallLoss += (b->U + b->dUtb) * (c.InsideSizes ? NetArea(*b) : net) * dt;
                }
            }
            EXPECT_LE(int(room->Boundaries.size()), expectedBoundaries);
            EXPECT_GT(room->Heating.TransPower, 0.0f);
            // U x A x (ti - te) over the measured areas of the outside walls.
            // Each boundary's loss is rounded to the watt.
            EXPECT_NEAR(wallLoss, expectedWallLoss, 0.001 * expectedWallLoss + 0.5 * int(own.size()));
        }
    }
}

// The exports without measured figures: each imports without a crash into
// as many rooms as it has spaces; what cannot be mapped is listed.
TEST_F(gbXMLServerImportTest, EveryOtherShippedExportImportsItsSpaces)
{
    const struct {
        const char *File;
        int Spaces;
    } cases[] = {
        {"3951_Geometry_bug.xml", 1},
        {"box-shape-8000area-3flr-0deg.xml", 15},
        {"bristol-clifton-downs-fixed.xml", 87},
        {"gbXMLStandard_Single_Family_Residential_2016.xml", 12},
        {"seb.xml", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        m_host.Create(QStringLiteral("other-%1.kxp").arg(QString::fromLatin1(c.File).section('.', 0, 0)));
        const Answer answer = Import(DataFile(QString::fromLatin1(c.File)));
        // Made, whatever it named.
        EXPECT_EQ(answer.Status, "OK") << answer.Errors.join('\n').toStdString();
        EXPECT_EQ(Items(ItemCode::Building).size(), 1);
        std::vector<StoredRoom> rooms = Rooms();
        EXPECT_EQ(int(rooms.size()), c.Spaces);
        int losing = 0;
        for (const StoredRoom &r : rooms)
            losing += r.Item->Heating.TransPower > 0 ? 1 : 0;
        EXPECT_GT(losing, 0);
    }
}

// The broken export lacks required attributes of its root, and a file cut
// short is no XML: a clear error, and the project gets nothing of either.
TEST_F(gbXMLServerImportTest, AFileThatDoesNotReadCreatesNothing)
{
    const QString broken = Path("not-well-formed.xml");
    QByteArray text = FileBytes(DataFile("A00.xml"));
    text.chop(text.size() - text.lastIndexOf("</Campus>"));
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    for (const QString &file : {DataFile("bristol-clifton-downs-broken.xml"), broken}) {
        SCOPED_TRACE(file.toStdString());
        const Answer answer = Import(file);
        EXPECT_EQ(answer.Status, "Error");
        ASSERT_EQ(answer.Errors.size(), 1);
        EXPECT_FALSE(answer.Errors[0].isEmpty());
        EXPECT_TRUE(Items(ItemCode::Building).isEmpty());
        EXPECT_TRUE(Items(ItemCode::Room).isEmpty());
        EXPECT_TRUE(Items(ItemCode::Panel).isEmpty());
        EXPECT_FALSE(Project().SessionOpen());
    }
    const QString why = Import(DataFile("bristol-clifton-downs-broken.xml")).Errors.value(0);
    // The first of the root's required attributes it lacks.
    EXPECT_TRUE(why.contains("useSIUnitsForResults")) << why.toStdString();
}

// A real export whose zone writes its air change as a length: the value is
// named in an ErrorItem and skipped, and all five rooms come in.
TEST_F(gbXMLServerImportTest, AnOptionalValueThatDoesNotReadLeavesTheRooms)
{
    QByteArray text = FileBytes(DataFile("seb.xml"));
    const QByteArray zone = "<Zone id=\"Single_zone\">";
    ASSERT_TRUE(text.contains(zone));
    text.replace(zone, zone + "<AirChangesPerHour>2 23/32\"</AirChangesPerHour>");
    const QString file = Written("seb-air-change.xml", text);
    const Answer answer = Import(file);
    EXPECT_EQ(answer.Status, "OK");
    ASSERT_EQ(answer.Errors.size(), 1 + SebsOwnProblems) << answer.Errors.join('\n').toStdString();
    EXPECT_TRUE(answer.Errors[0].contains("Single_zone") && answer.Errors[0].contains("AirChangesPerHour") &&
                answer.Errors[0].contains("2 23/32\""))
        << answer.Errors[0].toStdString();
    EXPECT_EQ(Rooms().size(), 5u);
}

// A real export whose every coordinate lies beyond the limit and whose
// spaces lack their ids: every surface and every space is refused, and the
// file is refused whole with a clear error after the refusals, not answered
// as a partial import of nothing.
TEST_F(gbXMLServerImportTest, AFileWhoseEveryElementFailsIsRefusedWhole)
{
    QString text = QString::fromUtf8(FileBytes(DataFile("seb.xml")));
    const qsizetype coordinates = text.count(QStringLiteral("<Coordinate>"));
    ASSERT_GT(coordinates, 0);
    text.replace(QRegularExpression(QStringLiteral("<Coordinate>[^<]*</Coordinate>")),
                 QStringLiteral("<Coordinate>1e30</Coordinate>"));
    ASSERT_GT(text.count(QStringLiteral("<Space id=")), 0);
    text.replace(QStringLiteral("<Space id="), QStringLiteral("<Space name="));
    const QString file = Written("seb-nowhere.xml", text.toUtf8());
    const Answer answer = Import(file);
    EXPECT_EQ(answer.Status, "Error");
    ASSERT_GE(answer.Errors.size(), 2) << answer.Errors.join('\n').toStdString();
    EXPECT_TRUE(answer.Errors.join('\n').contains("1e+30")) << answer.Errors.join('\n').toStdString();
    EXPECT_TRUE(answer.Errors.last().startsWith("IDS_IMPORTNOTHINGREAD")) << answer.Errors.join('\n').toStdString();
    EXPECT_TRUE(Items(ItemCode::Building).isEmpty());
    EXPECT_TRUE(Items(ItemCode::Room).isEmpty());
    EXPECT_TRUE(Items(ItemCode::Panel).isEmpty());
    EXPECT_FALSE(Project().SessionOpen());
}

// One coordinate of an exterior wall of 1e20 m once kept the server busy
// for good (the walk of the line lengths' wall index), and one of 1e30 m
// gave boundaries of -1.6E16 m2: the wall is refused with its id and the
// value, quickly; the five rooms and every other surface come in with sizes
// of this world.
TEST_F(gbXMLServerImportTest, ACoordinateBeyondTheLimitRefusesItsSurfaceQuickly)
{
    const QByteArray source = FileBytes(DataFile("seb.xml"));
    const qsizetype wall = source.indexOf("<Surface id=\"Openarea_1_Wall_4\"");
    ASSERT_GT(wall, 0);
    const qsizetype start = source.indexOf("<Coordinate>", source.indexOf("<PlanarGeometry>", wall));
    const qsizetype end = source.indexOf("</Coordinate>", start);
    ASSERT_GT(start, wall);
    const struct {
        const char *Text, *Shown;
    } cases[] = {{"99999999999999999999", "1e+20"}, {"1e30", "1e+30"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        m_host.Create(QStringLiteral("far-%1.kxp").arg(QString::fromLatin1(c.Shown)));
        QByteArray text = source;
        text.replace(start, end - start, QByteArray("<Coordinate>") + c.Text);
        const QString file = Path(QStringLiteral("seb-far-%1.xml").arg(QString::fromLatin1(c.Shown)));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        QElapsedTimer timer;
        timer.start();
        const Answer answer = Import(file);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(answer.Status, "OK");
        ASSERT_EQ(answer.Errors.size(), 1 + SebsOwnProblems) << answer.Errors.join('\n').toStdString();
        EXPECT_TRUE(answer.Errors[0].contains("Openarea_1_Wall_4") && answer.Errors[0].contains("Coordinate") &&
                    answer.Errors[0].contains(c.Shown))
            << answer.Errors[0].toStdString();
        std::vector<StoredRoom> rooms = Rooms();
        EXPECT_EQ(rooms.size(), 5u);
        for (const StoredRoom &r : rooms)
            for (const Boundary &b : r.Item->Boundaries) {
                EXPECT_NE(b.ZEZI, "Openarea_1_Wall_4");
                EXPECT_TRUE(std::isfinite(NetArea(b)) && NetArea(b) >= 0 && NetArea(b) < 1e4) << b.ZEZI.toStdString();
            }
    }
}

// The hand-made traps: the interior wall listed twice is one boundary on
// each side, the roof that names its space twice is one boundary (both
// said in the reply), the
// opening of air is no boundary, surfaces and the window without a
// construction take the default structures, and the floor above open air is
// the outside floor (type 6).
TEST_F(gbXMLServerImportTest, TheTrapsOfRealFilesAreTakenOnce)
{
    const Answer answer = Import(DataFile("two-rooms-traps.xml"));
    EXPECT_EQ(answer.Status, "OK");
    EXPECT_EQ(answer.Errors, QStringList({SafeFormat("IDS_GBXMLSPACENAMEDAGAIN", {"B-R"}),
                                          SafeFormat("IDS_GBXMLSURFACECOPY", {"BA", "AB"})}));
    std::vector<StoredRoom> rooms = Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    Room *a = RoomOfSpace(rooms, "A");
    Room *b = RoomOfSpace(rooms, "B");
    ASSERT_TRUE(a && b);
    // Every space has a Name: rooms by their labels, in the building's group.
    EXPECT_EQ(a->GetName(), "Room A [A]");
    EXPECT_EQ(rooms[0].GroupPath, "Traps [bldg]\\");

    ASSERT_EQ(a->Boundaries.size(), 4u);
    const Boundary *wall = BoundaryOf(*a, "A-S");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Type.GetType(), 0);
    EXPECT_FLOAT_EQ(wall->U, 0.5f);
    // 4 x 3 less the window of 1.5 x 1.2 and the hole of 1 x 1.
    EXPECT_NEAR(NetArea(*wall), 12 - 1.8 - 1.0, 1e-3);
    const Boundary *window = BoundaryOf(*a, "A-S-win");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Type.GetType(), 10);
    EXPECT_FLOAT_EQ(window->U, 1.2f);
    EXPECT_NEAR(NetArea(*window), 1.8, 1e-3);
    EXPECT_EQ(BoundaryOf(*a, "A-S-air"), nullptr);
    const Boundary *floor = BoundaryOf(*a, "A-F");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Type.GetType(), 6);
    EXPECT_FLOAT_EQ(floor->U, 0.3f);
    ASSERT_NE(BoundaryOf(*a, "AB"), nullptr);
    EXPECT_EQ(BoundaryOf(*a, "AB")->Type.GetType(), 1);
    EXPECT_EQ(BoundaryOf(*a, "BA"), nullptr);

    ASSERT_EQ(b->Boundaries.size(), 3u);
    ASSERT_NE(BoundaryOf(*b, "AB"), nullptr);
    ASSERT_NE(BoundaryOf(*b, "B-R"), nullptr);
    EXPECT_EQ(BoundaryOf(*b, "B-R")->Type.GetType(), 3);
    EXPECT_FLOAT_EQ(BoundaryOf(*b, "B-R")->U, 0.25f);
    ASSERT_NE(BoundaryOf(*b, "B-N"), nullptr);
    EXPECT_FLOAT_EQ(BoundaryOf(*b, "B-N")->U, 0.5f);

    // Heat goes out through the outside wall: (U + dUtb) x A x (ti - te).
    const double dt = a->Heating.Temp - a->GetOutsideDesignTemp(m_host.ProjektOptions());
    EXPECT_NEAR(wall->HeatingPower, std::floor((0.5 + wall->dUtb) * 9.2 * dt + 0.5), 1.0);
    EXPECT_GT(a->Heating.TransPower, wall->HeatingPower);
}

// Without defaults, what the file does not describe is listed, each with its
// room; the rooms are there, so the command is "OK" with what it named.
TEST_F(gbXMLServerImportTest, WithoutDefaultsTheReplyListsWhatCouldNotBeMapped)
{
    const Answer answer = Import(DataFile("two-rooms-traps.xml"), false);
    EXPECT_EQ(answer.Status, "OK");
    const QStringList expected = {
        SafeFormat("IDS_GBXMLSPACENAMEDAGAIN", {"B-R"}),
        SafeFormat("IDS_GBXMLSURFACECOPY", {"BA", "AB"}),
        SafeFormat("IDS_GBXMLNOOPENINGSTRUCTURE", {"Room A [A]", "A-S-win", "FixedWindow"}),
        SafeFormat("IDS_GBXMLNOSURFACESTRUCTURE", {"Room A [A]", "A-F", "ExposedFloor"}),
        SafeFormat("IDS_GBXMLNOSURFACESTRUCTURE", {"Room B [B]", "B-N", "ExteriorWall"}),
    };
    EXPECT_EQ(answer.Errors, expected);
    std::vector<StoredRoom> rooms = Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    Room *a = RoomOfSpace(rooms, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Boundaries.size(), 2u); // the wall and the interior wall
    // No room set: the space's own 20 degrees.
    EXPECT_FLOAT_EQ(a->Heating.Temp, 20.0f);
}

// A damaged export whose surfaces share one id: one problem with the count
// of the repeats, whatever their number, in the program's own words.
TEST_F(gbXMLServerImportTest, SurfacesSharingAnIdAreOneProblemWithTheirCount)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    QByteArray text = FileBytes(DataFile("two-rooms-traps.xml"));
    const qsizetype from = text.indexOf("<Surface id=\"B-N\"");
    const qsizetype to = text.indexOf("</Surface>", from) + qsizetype(sizeof("</Surface>") - 1);
    ASSERT_GT(from, 0);
    const QByteArray wall = text.mid(from, to - from);
    QByteArray repeats;
    for (int i = 0; i < 2000; ++i)
        repeats += wall;
    text.insert(to, repeats);
    const QString file = Written("same-ids.xml", text);

    const Answer answer = Import(file);
    EXPECT_EQ(answer.Status, "OK");
    EXPECT_EQ(answer.Errors,
              QStringList({"The surface B-R names the same space more than once; it is taken once",
                           "The surface BA lies where the surface AB does, between the same spaces; it is taken once",
                           "The surface B-N repeats an earlier one and is taken once "
                           "… and 1999 more surfaces with the same id"}));
    std::vector<StoredRoom> rooms = Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(RoomOfSpace(rooms, "B")->Boundaries.size(), 3u);
}

// A space of 1 km2 in a room of 36 m3 (an area within its range, the
// volume of a small room) once gave the building a cooling need of
// 1.6E26 kWh/a: the equivalent cooling days' fit, beyond a year's days,
// grows with the fifth power of the summer temperature difference. The
// days stop at a year's, and the cooling need at a year of the building's
// gains. The area is within its range and taken as declared; the reply
// names it, as its floor is of 12 m2.
TEST_F(gbXMLServerImportTest, ASpaceOfASquareKilometreGivesABuildingOfThisWorld)
{
    QByteArray text = FileBytes(DataFile("two-rooms-traps.xml"));
    const QByteArray area = "<Space id=\"A\" buildingStoreyIdRef=\"level0\"><Name>Room A</Name><Area>12</Area>";
    ASSERT_TRUE(text.contains(area));
    text.replace(area, QByteArray(area).replace("<Area>12</Area>", "<Area>1e6</Area>"));
    const QString file = Written("square-kilometre.xml", text);
    // The declared square kilometre against the 12 m² of its floor is named.
    const Answer answer = Import(file);
    EXPECT_EQ(answer.Errors.filter(QStringLiteral("IDS_GBXMLSPACEAREADIFFERS")).size(), 1)
        << answer.Errors.join('\n').toStdString();
    const QList<Reference> buildings = Items(ItemCode::Building);
    ASSERT_EQ(buildings.size(), 1);
    Building building(m_host.ProjektOptions());
    ASSERT_TRUE(Project().FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name));
    building.SetNameAndID(buildings[0].Name, buildings[0].ID);
    ASSERT_TRUE(building.LoadFromRecord(Project()));
    EXPECT_GT(building.Qb, 1e6f) << "the gains of the square kilometre";
    EXPECT_GT(building.CoolingNettoEnergy, 0);
    // A whole year of the gains, in kWh, is the most the building can need.
    EXPECT_LE(double(building.CoolingNettoEnergy), 0.024 * 365 * (building.ISRGSummer / 24 + building.Qb) * 1.0001);
}

// A surface of no gbXML type, one naming a construction the file lacks, one
// of two points and a window 50 m above its wall were once taken without a
// word (an inside wall, the default wall, a wall of no area, a window): the
// reply names each as an ErrorItem, and the other rooms and surfaces come
// in.
TEST_F(gbXMLServerImportTest, ElementsThatDoNotHoldTogetherAreErrorItems)
{
    TestLanguages langs;
    langs.Add("Test", true, true,
              {{"IDS_GBXMLREFERENCENOTHING", "IDS_GBXMLREFERENCENOTHING %s “%s” %s"},
               {"IDS_GBXMLOPENINGLEFTOUT", "IDS_GBXMLOPENINGLEFTOUT %s %s: %s"}});
    langs.Install();
    QByteArray text = FileBytes(DataFile("seb.xml"));
    const auto replace = [&text](const QByteArray &from, const QByteArray &to) {
        ASSERT_EQ(text.count(from), 1) << from.toStdString();
        text.replace(from, to);
    };
    replace("<Surface id=\"Openarea_1_Wall_4\" surfaceType=\"ExteriorWall\"",
            "<Surface id=\"Openarea_1_Wall_4\" surfaceType=\"ExteriorWallX\"");
    replace("<Surface id=\"Openarea_1_Wall_3\" surfaceType=\"ExteriorWall\" constructionIdRef=\"EXTERIOR-WALL\"",
            "<Surface id=\"Openarea_1_Wall_3\" surfaceType=\"ExteriorWall\" constructionIdRef=\"NO-SUCH-WALL\"");
    // The first two points of a wall's loop are all it keeps.
    const qsizetype wall = text.indexOf("<Surface id=\"Entryway__Wall_5\"");
    const qsizetype third = text.indexOf("<CartesianPoint>", text.indexOf("<CartesianPoint>", text.indexOf("<PolyLoop>", wall)) + 1) ;
    const qsizetype end = text.indexOf("</PolyLoop>", wall);
    ASSERT_TRUE(wall > 0 && third > wall && end > third);
    text.remove(third, end - third);
    // A window raised 50 m: each of its heights written 50 m higher.
    const qsizetype window = text.indexOf("<Opening id=\"Sub_Surface_4\"");
    const qsizetype windowEnd = text.indexOf("</Opening>", window);
    QByteArray opening = text.mid(window, windowEnd - window);
    const QRegularExpression point(QStringLiteral("(<CartesianPoint>\\s*<Coordinate>[^<]*</Coordinate>\\s*<Coordinate>[^<]*</Coordinate>\\s*<Coordinate>)([^<]*)"));
    QString raised = QString::fromUtf8(opening);
    QString out;
    qsizetype at = 0;
    for (auto it = point.globalMatch(raised); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += raised.mid(at, m.capturedStart(2) - at) + QString::number(m.captured(2).toDouble() + 50, 'g', 10);
        at = m.capturedEnd(2);
    }
    out += raised.mid(at);
    ASSERT_NE(out, raised);
    text.replace(window, windowEnd - window, out.toUtf8());
    const QString file = Written("seb-broken.xml", text);
    const Answer answer = Import(file);
    const QString all = answer.Errors.join('\n');
    EXPECT_EQ(answer.Status, "OK");
    for (const char *named : {"Openarea_1_Wall_4", "NO-SUCH-WALL", "Entryway__Wall_5", "Sub_Surface_4"})
        EXPECT_EQ(answer.Errors.filter(QLatin1String(named)).size(), 1) << named << "\n" << all.toStdString();
    EXPECT_EQ(Rooms().size(), 5u);
}

// Spaces that no surface names, and a surface whose space is not in the
// file, once came in without a word (2,000 such spaces gave rooms without
// boundaries, the surface was dropped): the reply names them, the spaces in
// one entry with their count.
TEST_F(gbXMLServerImportTest, SpacesWithoutSurfacesAndSurfacesOfNoSpaceAreNamed)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    QByteArray text = FileBytes(DataFile("two-rooms-traps.xml"));
    QByteArray spaces;
    for (int i = 0; i < 2000; ++i)
        spaces += "<Space id=\"E" + QByteArray::number(i) + "\"><Name>E" + QByteArray::number(i) +
                  "</Name><Area>12</Area></Space>";
    ASSERT_TRUE(text.contains("</Building>"));
    text.replace("</Building>", spaces + "</Building>");
    const qsizetype from = text.indexOf("<Surface id=\"B-N\"");
    const qsizetype to = text.indexOf("</Surface>", from) + qsizetype(sizeof("</Surface>") - 1);
    ASSERT_GT(from, 0);
    QByteArray stray = text.mid(from, to - from);
    stray.replace("id=\"B-N\"", "id=\"X-N\"").replace("spaceIdRef=\"B\"", "spaceIdRef=\"X\"");
    text.insert(to, stray);
    const QString file = Written("spaces-without-surfaces.xml", text);
    const Answer answer = Import(file);
    EXPECT_EQ(answer.Status, "OK");
    const QString all = answer.Errors.join('\n');
    EXPECT_TRUE(answer.Errors.contains("The surface X-N names the space X, which the file does not hold; that side of "
                                       "it is not taken"))
        << all.toStdString();
    EXPECT_TRUE(answer.Errors.contains(
        "The space E0 has no surfaces; its room is made without boundaries … and 1999 more rooms"))
        << all.toStdString();
    EXPECT_EQ(Rooms().size(), 2002u);
}

// A second import of the same file reuses the building and the rooms and
// replaces their boundaries; the structures are found again, not doubled.
TEST_F(gbXMLServerImportTest, ASecondImportReplacesTheBoundaries)
{
    Import(DataFile("two-rooms-traps.xml"));
    const int structures = Items(ItemCode::Panel).size();
    const Answer again = Import(DataFile("two-rooms-traps.xml"));
    EXPECT_EQ(again.Status, "OK");
    EXPECT_EQ(again.Errors, QStringList({SafeFormat("IDS_GBXMLSPACENAMEDAGAIN", {"B-R"}),
                                         SafeFormat("IDS_GBXMLSURFACECOPY", {"BA", "AB"})}));
    EXPECT_EQ(Items(ItemCode::Building).size(), 1);
    std::vector<StoredRoom> rooms = Rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(RoomOfSpace(rooms, "A")->Boundaries.size(), 4u);
    EXPECT_EQ(Items(ItemCode::Panel).size(), structures);
    // Each import is one step of the project's history.
    EXPECT_FALSE(Project().SessionOpen());
}

// A different structure under the name an imported one would take stays as
// it is: the imported one takes a free name and the reply says so.
TEST_F(gbXMLServerImportTest, AStructureOfTheSameNameIsRenamedNotOverwritten)
{
    Panel mine(m_host.ProjektOptions());
    mine.SetType(0);
    mine.simple = 1;
    mine.k = 0.9f;
    mine.SetName(gbXMLStructureName("Construction CW", "CW"));
    const QString group = "IDS_PANELTYPES+0";
    Store(Project(), ItemCode::PanelGroup, ItemCode::Panel, group, mine);

    const Answer answer = Import(DataFile("two-rooms-traps.xml"));
    EXPECT_EQ(answer.Status, "OK");
    EXPECT_TRUE(answer.Errors.contains(SafeFormat("IDS_GBXMLSTRUCTURERENAMED",
                                                  {group + mine.GetName(), mine.GetName() + " (2)"})))
        << answer.Errors.join('\n').toStdString();
    const qint32 groupID = Project().GetOrCreateGroupPath(ItemCode::PanelGroup, group, QLatin1Char('\\'));
    ASSERT_TRUE(Project().FindItem(ItemCode::Panel, groupID, mine.GetName()));
    Panel stored(m_host.ProjektOptions());
    stored.SetNameAndID(mine.GetName(), Project().CurrentItemID());
    ASSERT_TRUE(stored.LoadFromRecord(Project()));
    EXPECT_FLOAT_EQ(stored.k, 0.9f);
    std::vector<StoredRoom> rooms = Rooms();
    EXPECT_EQ(BoundaryOf(*RoomOfSpace(rooms, "A"), "A-S")->Name, mine.GetName() + " (2)");
}

// The named file is only read: a read-only file imports and stays as it was.
TEST_F(gbXMLServerImportTest, TheNamedFileIsOnlyRead)
{
    const QString file = Path("readonly.xml");
    ASSERT_TRUE(QFile::copy(DataFile("two-rooms-traps.xml"), file));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = FileBytes(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    const Answer answer = Import(file);
    EXPECT_EQ(Rooms().size(), 2u);
    EXPECT_EQ(answer.Errors.size(), 2); // the roof naming its space twice, the wall listed twice
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);
}

// A room that cannot be created (its item holds a record that does not load)
// stops the import with false and an error item, never a box; "Error" means
// that the project is as it was: the building made before the room goes
// again.
TEST_F(gbXMLServerImportTest, ARoomThatIsNotCreatedIsReportedAndStopsTheImport)
{
    const qint32 group = Project().GetOrCreateGroupPath(ItemCode::RoomGroup, "Traps [bldg]", QLatin1Char('\\'));
    Project().CreateItem(ItemCode::Room, group, "Room A [A]");
    ASSERT_TRUE(Project().FindItem(ItemCode::Room, group, "Room A [A]"));
    MyMemoryStream junk;
    StreamWriteShort(junk, 9999);
    junk.Seek(0);
    Project().WriteCurrentItem(junk);

    const Answer answer = Import(DataFile("two-rooms-traps.xml"));
    EXPECT_EQ(answer.Status, "Error");
    // The reading's own reports (the roof naming its space twice, the
    // interior wall written from both sides), the import's error; then what
    // the record's reader would have shown in a box, which the server hands
    // to the client instead.
    ASSERT_GE(answer.Errors.size(), 3);
    EXPECT_EQ(answer.Errors[0], SafeFormat("IDS_GBXMLSPACENAMEDAGAIN", {"B-R"}));
    EXPECT_EQ(answer.Errors[1], SafeFormat("IDS_GBXMLSURFACECOPY", {"BA", "AB"}));
    EXPECT_EQ(answer.Errors[2], SafeFormat("IDS_ROOMCREATIONERROR", {"Room A"}))
        << answer.Errors.join('\n').toStdString();
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // Room B is never reached, and what came before room A goes again: the
    // project holds the damaged item alone, as it did.
    EXPECT_TRUE(Items(ItemCode::Building).isEmpty());
    EXPECT_TRUE(Items(ItemCode::Panel).isEmpty());
    ASSERT_EQ(Items(ItemCode::Room).size(), 1);
    EXPECT_EQ(Items(ItemCode::Room)[0].Name, "Room A [A]");
    EXPECT_FALSE(Project().SessionOpen());
}

} // namespace gbXMLServerImportTests
