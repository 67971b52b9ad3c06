/*
 * Gives the checker's tests small storable items and fills a project with them from an XML
 * fixture. BuildCheckerProject turns fixture elements into items and saves them to the container;
 * the factory entries made by TestKindsRegistration create empty items of the same kinds, whose
 * Load reads back what Save wrote. Save and Load of a kind must therefore agree field by field.
 * Rooms and rounds then pass their values to a CheckerRegistry through the Register methods, while
 * Calculate on a one-pipe round reads room data back from GlobalMessages. TestItemLoads is the
 * shared counter that shows how often rooms and rounds were read.
 */
#include "CheckerTestKinds.h"

#include "app/checker/GlobalMessages.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"

// Raised at the start of Load by rooms and both kinds of round, but not by sections. Nothing here
// sets it back to zero, so a test compares against a value it noted or reset itself.
int TestItemLoads = 0;

namespace {

// A missing or malformed attribute gives 0, and that replaces the member's default: a Room element
// without "temperature" gets 0 degrees, not the 20 a fresh TestRoom starts with. The number needs
// a decimal point, since toFloat uses the C locale: "21.5" is read, "21,5" becomes 0.
float Float(const XmlNode &node, const char *name)
{
    bool ok = false;
    const float value = node.Attribute(QString::fromLatin1(name)).toFloat(&ok);
    return ok ? value : 0.0f;
}

// Writes the values in the order of the braces and without a count, so the matching Load must read
// the same number of floats in the same order.
void WriteFloats(MyMemoryStream &s, std::initializer_list<float> values)
{
    for (float v : values)
        StreamWriteFloat(s, v);
}

} // namespace

void TestField::FillListItem(TListItem &row, const TListHeaderFormat *)
{
    // Field numbers count from zero, the list from one: Number 0 shows as "Field 1".
    row.Caption = QStringLiteral("Field %1").arg(Number + 1);
    row.SubItems = {CheckerNumberText(Area), CheckerNumberText(UsedArea)};
}

// Reads no version itself: it comes as an argument, so the stream must already stand behind the
// number that Save writes first when asked to.
bool TestRoom::Load(MyMemoryStream &s, qint16)
{
    ++TestItemLoads;
    qint32 n = 0;
    StreamReadFloat(s, Temperature);
    StreamReadFloat(s, HeatLoad);
    s.ReadString(Ventilation);
    StreamReadInt(s, n);
    // Clearing first keeps a second Load into the same object from appending to the old entries.
    // The count comes before the entries, so two radiators of 500 and 300 are read as 2, 500, 300;
    // a count of 0 leaves the list empty.
    Radiators.clear();
    for (qint32 i = 0; i < n; ++i) {
        float p = 0;
        StreamReadFloat(s, p);
        Radiators << p;
    }
    StreamReadInt(s, n);
    Fields.clear();
    for (qint32 i = 0; i < n; ++i) {
        // UsedArea is not part of the stream, so a loaded field starts with 0 there until
        // SetUsedArea is called.
        TestField f;
        bool electric = false;
        StreamReadShort(s, f.Number);
        StreamReadFloat(s, f.Area);
        StreamReadFloat(s, f.Power);
        StreamReadBool(s, electric);
        f.Electric = electric;
        Fields << f;
    }
    return true;
}

bool TestRoom::Save(MyMemoryStream &s, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(s, 1);
    WriteFloats(s, {Temperature, HeatLoad});
    s.WriteString(Ventilation);
    StreamWriteInt(s, qint32(Radiators.size()));
    for (float p : Radiators)
        StreamWriteFloat(s, p);
    StreamWriteInt(s, qint32(Fields.size()));
    for (const TestField &f : Fields) {
        StreamWriteShort(s, f.Number);
        WriteFloats(s, {f.Area, f.Power});
        StreamWriteByte(s, f.Electric ? 1 : 0);
    }
    return true;
}

// The powers carry just the room's ID; name, group and path go in once with AddRoomSum. Electric
// fields count here with their power, although RegisterFloorHeatingFields leaves them out.
void TestRoom::RegisterSums(CheckerRegistry &checker, const QString &path)
{
    checker.AddRoomSum(GetID(), GetGroup(), GetName(), path, Temperature, HeatLoad, Ventilation);
    for (float p : Radiators)
        checker.AddRoomPower(GetID(), 1, p);
    for (const TestField &f : Fields)
        checker.AddRoomPower(GetID(), 3, f.Power);
}

void TestRoom::RegisterFloorHeatingFields(CheckerRegistry &checker, const QString &path)
{
    for (const TestField &f : Fields)
        if (!f.Electric)
            checker.AddRoomField(GetID(), GetGroup(), GetName(), path, f.Number, f.Area);
}

// The pointer leads into Fields itself, so a change made through it lands in this room. It is
// valid only until the list changes, for instance by another Load. With duplicate numbers the
// first field wins; electric fields are found too.
CheckerFloorHeatingField *TestRoom::FindFloorHeatingField(qint16 fieldNumber)
{
    for (TestField &f : Fields)
        if (f.Number == fieldNumber)
            return &f;
    return nullptr;
}

bool TestFloorHeatingRound::Load(MyMemoryStream &s, qint16)
{
    ++TestItemLoads;
    qint32 n = 0;
    bool fails = false;
    StreamReadBool(s, fails);
    Fails = fails;
    StreamReadInt(s, Calculations);
    StreamReadInt(s, n);
    Fields.clear();
    for (qint32 i = 0; i < n; ++i) {
        TestRoundField f;
        StreamReadInt(s, f.RoomID);
        StreamReadShort(s, f.Number);
        StreamReadFloat(s, f.Area);
        Fields << f;
    }
    return true;
}

// Calculations is stored with the round, so a test can load the item again and see whether a
// calculated state was saved.
bool TestFloorHeatingRound::Save(MyMemoryStream &s, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(s, 1);
    StreamWriteByte(s, Fails ? 1 : 0);
    StreamWriteInt(s, Calculations);
    StreamWriteInt(s, qint32(Fields.size()));
    for (const TestRoundField &f : Fields) {
        StreamWriteInt(s, f.RoomID);
        StreamWriteShort(s, f.Number);
        StreamWriteFloat(s, f.Area);
    }
    return true;
}

bool TestFloorHeatingRound::Modify(QObject *owner)
{
    return RunItemDialog(ItemCode::FloorHeatingRound, *this, owner);
}

void TestFloorHeatingRound::RegisterFields(CheckerRegistry &checker, const QString &path)
{
    for (const TestRoundField &f : Fields)
        checker.AddRoundField(GetID(), GetGroup(), f.RoomID, GetName(), path, f.Number, f.Area);
}

bool TestFloorHeatingRound::Calculate()
{
    // A failing round leaves its counter alone: with Calculations at 2 it returns false and stays
    // at 2.
    if (Fails)
        return false;
    ++Calculations;
    return true;
}

bool TestOneTubeRound::Load(MyMemoryStream &s, qint16)
{
    ++TestItemLoads;
    qint32 n = 0;
    StreamReadInt(s, Calculations);
    StreamReadInt(s, n);
    Radiators.clear();
    for (qint32 i = 0; i < n; ++i) {
        TestRadiator r;
        StreamReadInt(s, r.RoomID);
        StreamReadFloat(s, r.RoomTemperature);
        StreamReadFloat(s, r.Power);
        Radiators << r;
    }
    return true;
}

bool TestOneTubeRound::Save(MyMemoryStream &s, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(s, 1);
    StreamWriteInt(s, Calculations);
    StreamWriteInt(s, qint32(Radiators.size()));
    for (const TestRadiator &r : Radiators) {
        StreamWriteInt(s, r.RoomID);
        WriteFloats(s, {r.RoomTemperature, r.Power});
    }
    return true;
}

bool TestOneTubeRound::Modify(QObject *owner)
{
    return RunItemDialog(ItemCode::OneTubeRound, *this, owner);
}

void TestOneTubeRound::RegisterRadiators(CheckerRegistry &checker, const QString &path)
{
    for (const TestRadiator &r : Radiators)
        checker.AddOneTubeRadiator(GetID(), GetGroup(), r.RoomID, GetName(), path, r.RoomTemperature, r.Power);
}

bool TestOneTubeRound::Calculate()
{
    // An empty name is taken to mean that the checker does not know the room; such a radiator
    // keeps the temperature it was stored with. The result thus depends on what GlobalMessages
    // holds at the time of the call.
    for (TestRadiator &r : Radiators)
        if (!GlobalMessages().RoomName(r.RoomID).isEmpty())
            r.RoomTemperature = GlobalMessages().RoomTemperature(r.RoomID);
    ++Calculations;
    return true;
}

// Sections leave TestItemLoads as it is, so opening one does not disturb a count of room and round
// loads.
bool TestSection::Load(MyMemoryStream &s, qint16)
{
    StreamReadFloat(s, Length);
    return true;
}

bool TestSection::Save(MyMemoryStream &s, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(s, 1);
    StreamWriteFloat(s, Length);
    return true;
}

bool TestSection::Modify(QObject *owner)
{
    return RunItemDialog(ItemCode::NormalSection, *this, owner);
}

TestKindsRegistration::TestKindsRegistration()
{
    RegisterDBItemKind(FactoryType::Room, [] { return new TestRoom; });
    RegisterDBItemKind(FactoryType::FloorHeatingRound, [] { return new TestFloorHeatingRound; });
    RegisterDBItemKind(FactoryType::OneTubeRound, [] { return new TestOneTubeRound; });
    RegisterDBItemKind(FactoryType::NormalSection, [] { return new TestSection; });
}

// Takes out the same four kinds the constructor put in; a kind added to one list must be added to
// the other, or it outlives the object.
TestKindsRegistration::~TestKindsRegistration()
{
    UnregisterDBItemKind(FactoryType::Room);
    UnregisterDBItemKind(FactoryType::FloorHeatingRound);
    UnregisterDBItemKind(FactoryType::OneTubeRound);
    UnregisterDBItemKind(FactoryType::NormalSection);
}

std::map<QString, qint32> BuildCheckerProject(TDataModuleForm &project, const QString &fixtureFile)
{
    XmlDocument doc;
    QString error;
    // An unreadable fixture throws before the project is touched.
    if (!doc.LoadFile(fixtureFile, &error))
        throw Exception(QStringLiteral("fixture: ") + error);
    std::map<QString, qint32> ids;
    // Deletions wait until the items are created. The ID map keeps the entry of a deleted room, so
    // a round can refer to a room that is no longer in the project.
    QList<std::pair<qint32, QString>> deleted;
    // The order matters: the group must exist before the item, and CreateItem yields the ID that
    // the item needs before it is saved. Groups are kept under the code just below that of their
    // items, hence itemCode - 1.
    auto create = [&](DBItem &item, qint16 itemCode, const XmlNode &node) {
        const qint32 group = project.GetOrCreateGroupPath(qint16(itemCode - 1), node.Attribute(QStringLiteral("group")),
                                                          QLatin1Char('\\'));
        const QString name = node.Attribute(QStringLiteral("name"));
        const qint32 id = project.CreateItem(itemCode, group, name);
        item.SetNameAndID(name, id);
        item.SetPath(QString(), group);
        item.SaveToDB(project);
        // One map serves all kinds, so names should be unique across the fixture; a later item
        // with the same name replaces the earlier ID.
        ids[name] = id;
        if (node.Attribute(QStringLiteral("deleted")) == QStringLiteral("1"))
            deleted << std::make_pair(group, name);
    };
    // Looks only among the items created so far, so a room must stand before the rounds that name
    // it; otherwise this throws.
    auto roomID = [&](const XmlNode &node) {
        const auto it = ids.find(node.Attribute(QStringLiteral("room")));
        if (it == ids.end())
            throw Exception(QStringLiteral("fixture: unknown room ") + node.Attribute(QStringLiteral("room")));
        return it->second;
    };
    for (const XmlNode &node : doc.DocumentElement().ChildElements()) {
        if (node.Name() == QStringLiteral("Room")) {
            TestRoom room;
            room.Temperature = Float(node, "temperature");
            room.HeatLoad = Float(node, "heatLoad");
            room.Ventilation = node.Attribute(QStringLiteral("ventilation"));
            for (const XmlNode &child : node.ChildElements()) {
                if (child.Name() == QStringLiteral("Radiator")) {
                    room.Radiators << Float(child, "power");
                } else {
                    TestField f;
                    // Missing or malformed text gives number 0. Values beyond 16 bits wrap: 70000
                    // would become 4464.
                    f.Number = qint16(child.Attribute(QStringLiteral("number")).toInt());
                    f.Area = Float(child, "area");
                    f.Power = Float(child, "power");
                    f.Electric = child.Attribute(QStringLiteral("electric")) == QStringLiteral("1");
                    room.Fields << f;
                }
            }
            create(room, ItemCode::Room, node);
        } else if (node.Name() == QStringLiteral("FloorHeatingRound")) {
            TestFloorHeatingRound round;
            round.Fails = node.Attribute(QStringLiteral("fails")) == QStringLiteral("1");
            for (const XmlNode &child : node.ChildElements())
                round.Fields << TestRoundField{roomID(child), qint16(child.Attribute(QStringLiteral("number")).toInt()),
                                               Float(child, "area")};
            create(round, ItemCode::FloorHeatingRound, node);
        } else if (node.Name() == QStringLiteral("OneTubeRound")) {
            TestOneTubeRound round;
            for (const XmlNode &child : node.ChildElements())
                round.Radiators << TestRadiator{roomID(child), Float(child, "roomTemperature"), Float(child, "power")};
            create(round, ItemCode::OneTubeRound, node);
        } else if (node.Name() == QStringLiteral("Section")) {
            TestSection section;
            section.Length = Float(node, "length");
            create(section, ItemCode::NormalSection, node);
        }
    }
    for (const auto &[group, name] : deleted)
        project.DeleteItem(ItemCode::Room, group, name);
    return ids;
}
