// The range table against the stored kinds: every number a stored kind
// writes in its XML form (the names the range check looks up) has a row, and
// what the program itself stores (the sample, the fixtures) lies within it.

#include "StoredKinds.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "core/BuiltinLanguage.h"
#include "core/DBItem.h"
#include "core/FieldRanges.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/Hydraulic.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/Xml.h"
#include "storage/ContainerHooks.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/ProjektOptionsFields.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "hydraulics/network/NormalSection.h"
#include "storage/ContainerFormat.h"
#include "app/starterdb/StarterDatabases.h"

#include <QFile>
#include <algorithm>
#include <tuple>
#include "storage/RecordCheck.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <type_traits>
#include <variant>

#include <gtest/gtest.h>

namespace {

bool LooksNumeric(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

// Every (class, field) of the document whose value is a number, as the
// range check names them: an attribute by its element, a leaf element by
// the element it stands in. A field that holds a text anywhere (a street's
// type: "-1" unset, else its name) goes to texts.
void NumericFields(const XmlDocument &document, std::map<QString, QString> &fields, std::set<QString> &texts)
{
    const auto take = [&](const QString &field, const QString &value) {
        if (LooksNumeric(value))
            fields.emplace(field, value);
        else if (!value.trimmed().isEmpty())
            texts.insert(field);
    };
    QXmlStreamReader reader(document.Save());
    QStringList path;
    QString text;
    bool leaf = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            path << reader.name().toString();
            text.clear();
            leaf = true;
            for (const QXmlStreamAttribute &a : reader.attributes())
                take(path.last() + QLatin1Char('.') + a.name().toString(), a.value().toString());
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (leaf && path.size() >= 2)
                take(path[path.size() - 2] + QLatin1Char('.') + path.last(), text);
            path.removeLast();
            leaf = false;
            text.clear();
            break;
        default:
            break;
        }
    }
}

template <class C, class M>
constexpr bool IsText(M C::*)
{
    return std::is_same_v<M, QString>;
}

class FieldRangeTest : public ::testing::Test {
protected:
    FieldRangeTest()
    {
        RegisterStoredKinds();
        Program().ProjektOptions = &m_options;
        InstallProjektOptionsWriters();
    }
    ~FieldRangeTest() override
    {
        Program().ProjektOptions = nullptr;
        BuildingSystemHooks() = {};
        SetProjectRecordWriters({});
    }

    // The XML forms of every stored kind: an empty item of each, every
    // record of the sample, the project data, the options and the network
    // list.
    std::vector<XmlDocument> Forms()
    {
        std::vector<XmlDocument> forms;
        const auto form = [&](const std::function<void(XmlNode)> &write) {
            XmlDocument document;
            document.Create(QStringLiteral("RecordCheck"));
            write(document.DocumentElement());
            forms.push_back(std::move(document));
        };
        int count = 0;
        const DBItemKind *kinds = DBItemKinds(&count);
        for (int k = 0; k < count; ++k) {
            if (!FindDBItemMaker(kinds[k].FactoryType))
                continue;
            std::unique_ptr<DBItem> item(CreateDBItem(kinds[k].FactoryType));
            form([&](XmlNode root) { item->WriteXML(root, QString()); });
        }
        form([](XmlNode root) { TProjektData().WriteXML(root); });
        {
            // Every part of the options, a day of the user's climate too.
            TProjektOptions options;
            options.Energetic.Days.resize(1);
            form([&](XmlNode root) { options.WriteEveryStoredValueXML(root); });
        }
        form([](XmlNode root) { TNetwork().WriteXML(root); });
        {
            // A section's pipe with every part its XML form writes only
            // when it is set: a length added, sizing limits, registers.
            THydraulic hydraulic;
            hydraulic.Kind = KindNormalSection;
            hydraulic.Tube.LengthPlus = 1;
            hydraulic.Tube.SizeLimitMin = 1;
            hydraulic.Tube.SizeLimitMax = 2;
            hydraulic.Tube.NumOfRegisters = 2;
            // Both modes in use, with a valve's results.
            hydraulic.Modes[0].Active = 1;
            hydraulic.Modes[1].Active = 1;
            hydraulic.Valve[0].Type = QStringLiteral("Valve");
            form([&](XmlNode root) { hydraulic.WriteXML(root); });
        }
        {
            // A consumption of every energy source (each written only where
            // it is not 0), one of a source with a factor of its own and a
            // row of the consumption table, under each name it is stored by.
            TEnergyConsumption consumption;
            consumption.Values.fill(1);
            consumption.UniqueItems.append(TUniqueConsumptionItem{26, 1, 1});
            consumption.AddTableItem(1, 1, 1, 0);
            for (const char *name : {"EnergyConsumptions", "RefEnergyConsumptions", "BaseEnergyConsumptions"})
                form([&](XmlNode root) { consumption.WriteXML(root, QString::fromLatin1(name), &m_options); });
        }
        {
            // A structure's U value corrections, written only where they
            // are set.
            std::unique_ptr<DBItem> item(CreateDBItem(FactoryType::Panel));
            auto &panel = dynamic_cast<Panel &>(*item);
            panel.kModifier = 5;
            panel.LayeredkModifier = 3;
            form([&](XmlNode root) { panel.WriteXML(root, QString()); });
        }
        {
            // A boundary's near obstacle, written only where it shades.
            CoveringSide side;
            side.h = 1;
            side.d = 0.5;
            form([&](XmlNode root) { CoveringSides::WriteXML(side, 0, root); });
        }
        EXPECT_TRUE(m_sample.Open());
        TDataModuleForm &project = *m_sample.Project;
        for (const TProjektDBTableItem &e : project.Table()) {
            if (e.IsDeleted() || e.Length == 0)
                continue;
            const QByteArray bytes = project.Image().mid(e.Offset, e.Length);
            MyMemoryStream stream(bytes);
            if (e.Type == ItemCode::ProjektData) {
                TProjektData data;
                EXPECT_TRUE(data.ReadStream(stream));
                form([&](XmlNode root) { data.WriteXML(root); });
            } else if (e.Type == TProjektOptions::ItemType) {
                TProjektOptions options;
                EXPECT_TRUE(options.ReadFromStream(stream));
                form([&](XmlNode root) { options.WriteEveryStoredValueXML(root); });
            } else if (e.Type == NetworkListItemCode) {
                std::vector<TNetwork> list;
                EXPECT_TRUE(TNetwork::LoadList(project, list));
                for (const TNetwork &network : list)
                    form([&](XmlNode root) { network.WriteXML(root); });
            } else if (const DBItemKind *kind = FindKindByItemCode(e.Type); kind && FindDBItemMaker(kind->FactoryType)) {
                std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
                item->SetNameAndID(e.Name, e.ID);
                HeldRecord held(bytes);
                EXPECT_TRUE(item->LoadFromRecord(held)) << e.Name.toStdString();
                form([&](XmlNode root) { item->WriteXML(root, QString()); });
            }
        }
        return forms;
    }

    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;
    TProjektOptions m_options;
    SampleProject m_sample;
};

} // namespace

TEST_F(FieldRangeTest, EveryNumberOfEveryStoredKindHasItsRow)
{
    std::map<QString, QString> fields;
    std::set<QString> texts;
    for (const XmlDocument &form : Forms())
        NumericFields(form, fields, texts);
    for (const QString &text : texts)
        fields.erase(text);
    // Texts that hold digits: a zip code, a house number, an older
    // certificate's number.
    std::erase_if(fields, [](const auto &field) {
        for (const char *text : {".ZipCode", ".HousNr", ".OldHETNumber"})
            if (field.first.endsWith(QLatin1String(text)))
                return true;
        return false;
    });
    // The field tables: every number they hold, whether or not the XML form
    // writes it for the item at hand.
    const auto table = [&](const QString &className, const auto &fieldTable) {
        for (const auto &f : fieldTable.Fields())
            if (!std::visit([](auto member) { return IsText(member); }, f.Target))
                fields.emplace(className + QLatin1Char('.') + QString::fromLatin1(f.Name), QStringLiteral("(field table)"));
    };
    namespace F = ProjektOptionsFields;
    table(QStringLiteral("Panel"), F::Panel());
    table(QStringLiteral("Building"), F::Building());
    table(QStringLiteral("Building"), F::EnergeticOfBuilding());
    table(QStringLiteral("DistrictHeating"), F::District());
    table(QStringLiteral("DistrictCooling"), F::District());
    table(QStringLiteral("Heating"), F::Heating());
    table(QStringLiteral("Cooling"), F::Cooling());
    table(QStringLiteral("MeteorologyData"), F::SunHour());
    table(QStringLiteral("Radiator"), F::Radiator());
    table(QStringLiteral("FloorHeating"), F::FloorHeating());
    table(QStringLiteral("OneTubeRound"), F::OneTubeRound());
    table(QStringLiteral("Consumer"), F::Consumer());
    table(QStringLiteral("HeatChanger"), F::Consumer());
    table(QStringLiteral("Romanian"), F::Romanian());
    for (const Boundary::StoredFloat &f : Boundary::StoredFloats())
        fields.emplace(QStringLiteral("Boundary.") + QString::fromLatin1(f.Name), QStringLiteral("(stored float)"));
    for (const Panel::StoredFloat &f : Panel::StoredFloats())
        fields.emplace(QStringLiteral("Kalvend32Panel.") + QString::fromLatin1(f.Name), QStringLiteral("(stored float)"));
    ASSERT_GT(fields.size(), 100u);
    QStringList missing;
    for (const auto &[field, value] : fields) {
        const qsizetype dot = field.indexOf(QLatin1Char('.'));
        if (!FindStoredFieldRange(QStringView(field).left(dot), QStringView(field).mid(dot + 1)))
            missing << field + QStringLiteral(" = ") + value;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " fields without a row:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    // A code (a kind, a mode, a switch, a flag word) has the set of the values
    // defined for it, never merely the range of the word it is stored in.
    QStringList withoutSet;
    for (const StoredFieldRange &row : StoredFieldRanges()) {
        const bool word16 = row.Min == -32768 && row.Max == 32767;
        const bool word32 = row.Min == -2147483648.0 && row.Max == 2147483647.0;
        if (row.Code == StoredCodeSet::None && (word16 || word32))
            withoutSet << QString::fromLatin1(row.Class) + QLatin1Char('.') + QString::fromLatin1(row.Field);
    }
    EXPECT_TRUE(withoutSet.isEmpty()) << withoutSet.size() << " code fields without their set:\n"
                                      << withoutSet.join(QLatin1Char('\n')).toStdString();
}

// A code outside its set, and a magnitude no input gives, are damage in the
// stored records' check and the strict one alike; what the set holds is not.
TEST_F(FieldRangeTest, ACodeOutsideItsSetAndATinyMagnitudeAreDamage)
{
    struct Case {
        const char *Class;
        const char *Field;
        std::vector<double> Refused;
        std::vector<double> Taken;
    };
    const Case cases[] = {
        {"ProjektData", "Flags", {16, 99, 255, -1, -2147483648.0}, {0, 15}},
        // A word kept as it stands: any of its 16 bits, nothing beyond.
        {"Kalvend32NormalSection", "Flags", {40000, -2147483648.0, 0.5}, {0, 7, 99, -32767}},
        {"ExpansionTank", "BuildType", {7, 4, -1, 32767}, {0, 3}},
        {"Kalvend32HeatChanger", "SubType", {7, 4, -1}, {0, 3}},
        {"Filtration", "Mode", {7, 4, -1}, {0, 3}},
        {"Heating", "IsAirTempCorr", {7, 2, -1, 0.5}, {0, 1}},
        {"Radiator", "TubeSizeMinimum", {-1, 32767}, {0, 20}},
        {"Kalvend32Building", "AAConditionsIsMet", {7, 255, -32767}, {0, 1}},
        {"Kalvend32Building", "BuildingType", {5, 126, -1}, {0, 4, 127}},
        {"Kalvend32Panel", "kModifierMode", {7, -1}, {0, 1}},
        {"ETZone", "Flags", {64, -1}, {0x02, 0x3F}},
        {"Kalvend32Building", "CalcModes", {8, 1.5}, {0, 7}},
        // Magnitudes no input gives: a normal float, but below the floor.
        {"PanelLayer", "Thickness", {2.35e-38, 1.1755e-38, 1e-21, -1e-25}, {0, 1e-6, 0.3}},
        {"Boundary", "A", {2.35e-38, 1e-30}, {0, 0.01}},
        {"ETZoneDoc", "Volume", {1e-21}, {0, 1e-3}},
        {"PanelLayer", "Density", {1.1755e-38}, {0, 2400}},
        {"Boundary", "U", {-3e-30, 5e-24}, {0, -0.2, 1.5}},
    };
    for (const Case &c : cases) {
        const QString cls = QString::fromLatin1(c.Class), field = QString::fromLatin1(c.Field);
        for (const bool refused : {true, false})
            for (const double value : refused ? c.Refused : c.Taken) {
                SCOPED_TRACE(QStringLiteral("%1.%2 = %3").arg(cls, field).arg(value, 0, 'g', 12).toStdString());
                const QString problem = CheckStoredFieldValue(cls, field, value);
                EXPECT_EQ(problem.isEmpty(), !refused) << problem.toStdString();
                if (refused) {
                    EXPECT_TRUE(problem.startsWith(cls + QLatin1Char('.') + field + QStringLiteral(" = ")))
                        << problem.toStdString();
                }
                // The strict check of an outside file.
                XmlDocument document;
                document.Create(cls);
                document.DocumentElement().SetAttribute(field, QString::number(value, 'g', 12));
                EXPECT_EQ(CheckXmlFieldTexts(document.DocumentElement()).isEmpty(), !refused);
                EXPECT_EQ(CheckXmlFieldRanges(document.DocumentElement()).isEmpty(), !refused);
            }
    }
    // A record of a newer version may hold codes this one does not know; a
    // code beyond its stored word it still cannot.
    XmlDocument newer;
    newer.Create(QStringLiteral("Heating"));
    newer.DocumentElement().SetAttribute(QStringLiteral("IsAirTempCorr"), QStringLiteral("7"));
    EXPECT_FALSE(CheckXmlFieldRanges(newer.DocumentElement()).isEmpty());
    EXPECT_TRUE(CheckXmlFieldRanges(newer.DocumentElement(), false).isEmpty());
    newer.DocumentElement().SetAttribute(QStringLiteral("IsAirTempCorr"), QStringLiteral("1e12"));
    EXPECT_FALSE(CheckXmlFieldRanges(newer.DocumentElement(), false).isEmpty());
}

namespace {

// A record of the sample changed through its kind and put back as a save
// writes it (its checksum list made anew): only the kind's own checks can
// tell.
class ImpossibleValueTest : public FieldRangeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sample.Open());
        m_image = m_sample.Project->Image();
        m_table = m_sample.Project->Table();
    }

    QByteArray WithRecord(size_t index, const QByteArray &record) const
    {
        QByteArray grown = m_image;
        std::vector<TProjektDBTableItem> table = m_table;
        table[index].Offset = qint32(grown.size());
        table[index].Length = qint32(record.size());
        grown += record;
        std::vector<TProjektDBTableItem> compact;
        return BuildCompactImage(ContainerKind::Project, grown, table, compact, true);
    }

    QByteArray RecordOf(size_t index) const { return m_image.mid(m_table[index].Offset, m_table[index].Length); }

    // The first entry of the type whose item the test accepts.
    template <class Kind>
    size_t FirstOf(qint16 type, const std::function<bool(Kind &)> &accept, std::unique_ptr<DBItem> &item) const
    {
        for (size_t i = 0; i < m_table.size(); ++i) {
            const TProjektDBTableItem &e = m_table[i];
            if (e.Type != type || e.Length == 0)
                continue;
            item.reset(CreateDBItem(FindKindByItemCode(type)->FactoryType));
            item->SetNameAndID(e.Name, e.ID);
            HeldRecord held(RecordOf(i));
            if (item->LoadFromRecord(held) && accept(dynamic_cast<Kind &>(*item)))
                return i;
        }
        return size_t(-1);
    }

    QByteArray Written(DBItem &item) const
    {
        MyMemoryStream stream;
        item.Save(stream, true);
        return stream.Data();
    }

    std::vector<DamagedRecord> Check(const QByteArray &file)
    {
        const QString name = QStringLiteral("changed.kxp");
        QFile f(m_sample.Folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        TDataModuleForm project(m_sample.Folder.path() + QLatin1Char('/'), name, false, ContainerKind::Project);
        return CheckContainerRecords(project);
    }

    // The check of one record by itself, as the opening checks it.
    QString CheckRecord(size_t index, const QByteArray &record) const
    {
        const TProjektDBTableItem &e = m_table[index];
        if (e.Type == TProjektOptions::ItemType)
            return CheckProjektOptionsRecord(record);
        if (e.Type == NetworkListItemCode)
            return TNetwork::CheckListRecord(record);
        return CheckItemRecord(FindKindByItemCode(e.Type)->FactoryType, e.Name, e.ID, record);
    }

    QByteArray m_image;
    std::vector<TProjektDBTableItem> m_table;
};

} // namespace

// The impossible values the outside tests found taken, each in the kind that
// stored it: refused as damage, the message naming kind, name, field and
// value.
TEST_F(ImpossibleValueTest, AnImpossibleStoredValueIsDamageWithKindNameFieldAndValue)
{
    struct Case {
        const char *What;
        qint16 Type;
        // Changes the record: its index, the name the message must hold,
        // the record; index -1 when the sample has none to change.
        std::function<std::tuple<size_t, QString, QByteArray>()> Change;
        const char *Field;
        const char *Value;
    };
    const auto item = [this]<class Kind>(qint16 type, std::function<bool(Kind &)> accept, std::function<void(Kind &)> change) {
        return [=, this]() -> std::tuple<size_t, QString, QByteArray> {
            std::unique_ptr<DBItem> loaded;
            const size_t index = FirstOf<Kind>(type, accept, loaded);
            if (index == size_t(-1))
                return {index, QString(), QByteArray()};
            change(dynamic_cast<Kind &>(*loaded));
            return {index, m_table[index].Name, Written(*loaded)};
        };
    };
    const auto network = [this](std::function<void(TNetwork &)> change) {
        return [=, this]() -> std::tuple<size_t, QString, QByteArray> {
            std::vector<TNetwork> list;
            EXPECT_TRUE(TNetwork::LoadList(*m_sample.Project, list));
            EXPECT_FALSE(list.empty());
            std::vector<TNetwork> original = list;
            change(list[0]);
            EXPECT_TRUE(TNetwork::SaveList(*m_sample.Project, list));
            EXPECT_TRUE(m_sample.Project->FindFirstInGroup(NetworkListItemCode, 0));
            MyMemoryStream stream;
            m_sample.Project->ReadCurrentItem(stream);
            // The next case starts from the list as it was.
            EXPECT_TRUE(TNetwork::SaveList(*m_sample.Project, original));
            for (size_t i = 0; i < m_table.size(); ++i)
                if (m_table[i].Type == NetworkListItemCode)
                    return {i, list[0].Name, stream.Data()};
            return {size_t(-1), QString(), QByteArray()};
        };
    };
    const auto options = [this](std::function<void(TProjektOptions &)> change) {
        return [=, this]() -> std::tuple<size_t, QString, QByteArray> {
            for (size_t i = 0; i < m_table.size(); ++i) {
                if (m_table[i].Type != TProjektOptions::ItemType)
                    continue;
                TProjektOptions o;
                MyMemoryStream in(RecordOf(i));
                EXPECT_TRUE(o.ReadFromStream(in));
                change(o);
                MyMemoryStream out;
                o.WriteToStream(out);
                return {i, QString(), out.Data()};
            }
            return {size_t(-1), QString(), QByteArray()};
        };
    };
    using Accept = std::function<bool(Room &)>;
    const Accept wall = [](Room &r) {
        return std::any_of(r.Boundaries.begin(), r.Boundaries.end(), [](const Boundary &b) { return !b.Type.IsGlazed(); });
    };
    const auto firstWall = [](Room &r) -> Boundary & {
        return *std::find_if(r.Boundaries.begin(), r.Boundaries.end(), [](const Boundary &b) { return !b.Type.IsGlazed(); });
    };
    const auto any = [](auto &) { return true; };
    const Case cases[] = {
        {"a return temperature of 50000 in the network list", NetworkListItemCode,
         network([](TNetwork &n) { n.Medium.BackwardTemperature = 50000; }), "BackwardTemperature", "50000"},
        {"a network medium's density of -1E30", NetworkListItemCode,
         network([](TNetwork &n) { n.Medium.Ro = -1e30f; }), "Ro", "-1e+30"},
        {"a denormal in the network list", NetworkListItemCode,
         network([](TNetwork &n) { n.TotalPower = 1.4e-45f; }), "TotalPower", "1.4013e-45"},
        {"a pipe section medium's density of -1E30", ItemCode::NormalSection,
         item.operator()<TNormalSection>(ItemCode::NormalSection, any,
                                         [](TNormalSection &s) { s.Hydraulic.Modes[0].Medium.Ro = -1e30f; }),
         "Ro", "-1e+30"},
        {"a pipe length of -1.7E38", ItemCode::NormalSection,
         item.operator()<TNormalSection>(ItemCode::NormalSection, any,
                                         [](TNormalSection &s) { s.Hydraulic.Tube.Length = -1.7e38f; }),
         "Length", "-1.7e+38"},
        {"a structure's relative humidity of -2.7E38", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, any, [](Panel &p) { p.InSideRelHum = -2.7e38f; }), "InSideRelHum",
         "-2.7e+38"},
        {"a structure's glazing factor of -1E30, its type without glass", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, [](Panel &p) { return !p.Type.IsGlazed(); },
                                [](Panel &p) { p.GlassFactor = -1e30f; }),
         "GlassFactor", "-1e+30"},
        {"a wall's glazing factor of -1E30", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, wall, [&](Room &r) { firstWall(r).GlassFactor = -1e30f; }),
         "GlassFactor", "-1e+30"},
        {"an option of -1E30", TProjektOptions::ItemType,
         options([](TProjektOptions &o) { o.Heating.TransFactor = -1e30f; }), "TransFactor", "-1e+30"},
        {"a district factor of -1E30 the options do not show", TProjektOptions::ItemType,
         options([](TProjektOptions &o) { o.Energetic.DistrictHeating.nren = -1e30f; }), "nren", "-1e+30"},
        {"a room's Rsi of 3.4E18", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, wall, [&](Room &r) { firstWall(r).Rsi = 3.4e18f; }), "Rsi", "3.4e+18"},
        {"a room's glass ratio of 136 on a wall", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, wall, [&](Room &r) { firstWall(r).GlassRatio = 136; }), "GlassRatio",
         "136"},
        {"a denormal of 1.4E-45 in a room", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, wall, [&](Room &r) { firstWall(r).x = 1.4e-45f; }), "x", "1.4013e-45"},
        {"a pipe's nominal size of -256", ItemCode::NormalSection,
         item.operator()<TNormalSection>(ItemCode::NormalSection, any,
                                         [](TNormalSection &s) { s.Hydraulic.Tube.DN = -256; }),
         "DN", "-256"},
        {"a pipe's valve size of -1", ItemCode::NormalSection,
         item.operator()<TNormalSection>(ItemCode::NormalSection, any,
                                         [](TNormalSection &s) { s.Hydraulic.Tube.ValveDN = -1; }),
         "ValveDN", "-1"},
        {"a window's calculation of -1", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, [](Panel &p) { return p.WindowCalc.CalculatedWindow != 0; },
                                [](Panel &p) { p.WindowCalc.CalculatedWindow = -1; }),
         "CalculatedWindow", "-1"},
        {"a window's glass mode of -255", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, [](Panel &p) { return p.Type.IsGlazed(); },
                                [](Panel &p) { p.GlassMode = -255; }),
         "GlassMode", "-255"},
        {"a denormal in a structure's layer", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, [](Panel &p) { return !p.Layers.empty(); },
                                [](Panel &p) { p.Layers[0].Thickness = 1.4e-45f; }),
         "Thickness", "1.4013e-45"},
        // Codes outside their sets, and magnitudes no input gives.
        {"a room's air temperature correction switch of 7", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, any, [](Room &r) { r.Heating.IsAirTempCorr = 7; }), "IsAirTempCorr", "7"},
        {"a room's filtration mode of 7", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, any, [](Room &r) { r.Heating.Filtration.Mode = 7; }), "Mode", "7"},
        {"a heat changer's kind of 7", ItemCode::HeatChanger,
         item.operator()<THeatChanger>(ItemCode::HeatChanger, any, [](THeatChanger &h) { h.SubType = 7; }), "SubType",
         "7"},
        {"a pipe section's cooling switch of 255", ItemCode::NormalSection,
         item.operator()<TNormalSection>(ItemCode::NormalSection, any,
                                         [](TNormalSection &s) { s.Hydraulic.Modes[1].Active = 255; }),
         "Active", "255"},
        {"a heat changer's secondary heating switch of 2", ItemCode::HeatChanger,
         item.operator()<THeatChanger>(ItemCode::HeatChanger, any, [](THeatChanger &h) { h.Secunder.Modes[0].Active = 2; }),
         "Active", "2"},
        {"a structure's modifier mode of 7", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, any, [](Panel &p) { p.kModifierMode = 7; }), "kModifierMode", "7"},
        {"a wall's area of 2.35E-38", ItemCode::Room,
         item.operator()<Room>(ItemCode::Room, wall, [&](Room &r) { firstWall(r).A = 2.35e-38f; }), "A", "2.35e-38"},
        {"a layer's thickness of 1.1755E-38", ItemCode::Panel,
         item.operator()<Panel>(ItemCode::Panel, [](Panel &p) { return !p.Layers.empty(); },
                                [](Panel &p) { p.Layers[0].Thickness = 1.1755e-38f; }),
         "Thickness", "1.1755e-38"},
    };
    const QString outOfRange = Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE"));
    bool opened = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const auto [index, name, record] = c.Change();
        ASSERT_NE(index, size_t(-1)) << "the sample holds none to change";
        ASSERT_EQ(m_table[index].Type, c.Type);
        ASSERT_NE(record, RecordOf(index));
        QString message;
        if (!opened) {
            // The first as the project opens: the one record refused.
            opened = true;
            const std::vector<DamagedRecord> damaged = Check(WithRecord(index, record));
            EXPECT_EQ(damaged.size(), 1u);
            if (damaged.size() != 1)
                continue;
            EXPECT_EQ(damaged[0].Type, c.Type);
            // Named by the kind's words, not its class.
            EXPECT_NE(RecordKindName(damaged[0].Kind), damaged[0].Kind);
            EXPECT_TRUE(damaged[0].Message.contains(RecordKindName(damaged[0].Kind))) << damaged[0].Message.toStdString();
            message = damaged[0].Message;
        } else {
            message = CheckRecord(index, record);
        }
        EXPECT_TRUE(message.startsWith(outOfRange)) << message.toStdString();
        if (!name.isEmpty()) {
            EXPECT_TRUE(message.contains(QLatin1Char('"') + name + QLatin1Char('"'))) << message.toStdString();
        }
        EXPECT_TRUE(message.contains(QLatin1Char('.') + QLatin1String(c.Field) + QStringLiteral(" = ") + QLatin1String(c.Value)))
            << message.toStdString();
        // The record as it was is whole.
        EXPECT_EQ(CheckRecord(index, RecordOf(index)), QString());
    }
}

// What the program itself stores lies within the table: the sample, the
// starter catalogues, built as the
// program builds them, open without a damaged record.
TEST_F(FieldRangeTest, TheSampleAndTheStarterCataloguesOpenClean)
{
    struct Source {
        QString File;
        qint16 Kind;
    };
    const Source sources[] = {
        {QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"), ContainerKind::Project},
        {QStringLiteral(KV_RESOURCES "/fabric/Materials.xml"), ContainerKind::MaterialDB},
        {QStringLiteral(KV_RESOURCES "/fabric/Structures.xml"), ContainerKind::PanelDB},
    };
    int n = 0;
    for (const Source &source : sources) {
        SCOPED_TRACE(source.File.toStdString());
        const QString name = QStringLiteral("built%1.kxp").arg(n++);
        const StarterBuildResult built = BuildContainerFromXml(source.File, m_sample.Folder.filePath(name), source.Kind,
                                                               PrepareStarterItem);
        ASSERT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
        ASSERT_GT(built.Items, 0);
        TDataModuleForm container(m_sample.Folder.path() + QLatin1Char('/'), name, false, source.Kind);
        for (const DamagedRecord &d : CheckContainerRecords(container))
            ADD_FAILURE() << d.Message.toStdString();
    }
}

// A database's record that its list covers but that its kind cannot take
// whole (written so, cut short) is found when the database opens, told
// then with the database's words, the item and the file, and the database
// opens read-only; not first when an item reads it.
TEST_F(FieldRangeTest, ADatabasesDamagedRecordIsToldWhenTheDatabaseOpens)
{
    const QString name = QStringLiteral("structures.kxm");
    const StarterBuildResult built =
        BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/fabric/Structures.xml"), m_sample.Folder.filePath(name),
                              ContainerKind::PanelDB, PrepareStarterItem);
    ASSERT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
    const QString folder = m_sample.Folder.path() + QLatin1Char('/');
    QString item;
    {
        TDataModuleForm container(folder, name, false, ContainerKind::PanelDB);
        ASSERT_FALSE(container.IsReadOnly());
        const TProjektDBTableItem *cut = nullptr;
        for (const TProjektDBTableItem &e : container.Table())
            if (!e.IsDeleted() && e.Type == ItemCode::Panel && e.Length > 8)
                cut = &e;
        ASSERT_TRUE(cut);
        item = cut->Name;
        ASSERT_TRUE(container.FindItem(cut->Type, cut->GroupID, cut->Name));
        TMemoryStream whole;
        container.ReadCurrentItem(whole);
        // Cut after its first chunks, the list written for the cut record.
        TMemoryStream shorter(whole.Data().left(8));
        container.WriteCurrentItem(shorter);
    }
    ScriptedPrompts prompts;
    TDataModuleForm reopened(folder, name, false, ContainerKind::PanelDB);
    EXPECT_TRUE(reopened.IsReadOnly());
    EXPECT_TRUE(reopened.HasDamagedRecords());
    const QString words = Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGEDDB"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(words + QLatin1Char('\n'))) << prompts.Messages[0].Text.toStdString();
    EXPECT_TRUE(prompts.Messages[0].Text.contains(item)) << prompts.Messages[0].Text.toStdString();
    EXPECT_TRUE(prompts.Messages[0].Text.contains(name)) << prompts.Messages[0].Text.toStdString();
}

// The opening's range findings, whole: a record with one value outside its
// range is refused with the text that names the kind and name, the class,
// the field, the value and the range, the first in the record's order where
// it holds two; a record of a newer version than this one writes has its
// codes checked against their stored word only, its quantities as any.
TEST_F(ImpossibleValueTest, TheRangeFindingOfARecordNamesKindFieldAndValueInTheRecordsOrder)
{
    const auto walls = [](DBItem &item) {
        auto &r = dynamic_cast<Room &>(item);
        return std::any_of(r.Boundaries.begin(), r.Boundaries.end(), [](const Boundary &b) { return !b.Type.IsGlazed(); });
    };
    const auto room = [](const std::function<void(Room &)> &change) {
        return [change](DBItem &item) { change(dynamic_cast<Room &>(item)); };
    };
    const auto panel = [](const std::function<void(Panel &)> &change) {
        return [change](DBItem &item) { change(dynamic_cast<Panel &>(item)); };
    };
    const auto firstWall = [](Room &r) -> Boundary & {
        return *std::find_if(r.Boundaries.begin(), r.Boundaries.end(), [](const Boundary &b) { return !b.Type.IsGlazed(); });
    };
    struct Case {
        const char *What;
        qint16 Type;
        std::function<void(DBItem &)> Change;
        bool Newer;
        const char *Finding; // after the out-of-range text; empty: none
    };
    const Case cases[] = {
        {"a room's height of -5", ItemCode::Room, room([](Room &r) { r.Height = -5; }), false,
         "Kalvend32Room.Height = -5 (0 .. 1000 m)"},
        {"a room's heating temperature of 50000", ItemCode::Room, room([](Room &r) { r.Heating.Temp = 50000; }), false,
         "Heating.Temp = 50000 (-100 .. 200 °C)"},
        {"a wall's glass ratio of 136", ItemCode::Room, room([&](Room &r) { firstWall(r).GlassRatio = 136; }), false,
         "Boundary.GlassRatio = 136 (0 .. 100 %)"},
        {"a wall's area of 2.35E-38", ItemCode::Room, room([&](Room &r) { firstWall(r).A = 2.35e-38f; }), false,
         "Boundary.A = 2.35e-38 (0 .. 1e+06 m²)"},
        {"a filtration mode of 7", ItemCode::Room, room([](Room &r) { r.Heating.Filtration.Mode = 7; }), false,
         "Filtration.Mode = 7 (0 .. 3)"},
        {"the heating before the wall in the record", ItemCode::Room, room([&](Room &r) {
             firstWall(r).A = 2.35e-38f;
             r.Heating.Temp = 50000;
         }), false, "Heating.Temp = 50000 (-100 .. 200 °C)"},
        {"a structure's modifier mode of 7", ItemCode::Panel, panel([](Panel &p) { p.kModifierMode = 7; }), false,
         "Kalvend32Panel.kModifierMode = 7 (0 .. 1)"},
        {"a structure's inside humidity of 500", ItemCode::Panel, panel([](Panel &p) { p.InSideRelHum = 500; }), false,
         "Kalvend32Panel.InSideRelHum = 500 (0 .. 100 %)"},
        // The stored kinds refuse a record of a newer version than they
        // write; the check of what one would hold is the values' own.
        {"a filtration mode of 7 in a newer record", ItemCode::Room,
         room([](Room &r) { r.Heating.Filtration.Mode = 7; }), true, ""},
        {"a heating temperature of 50000 in a newer record", ItemCode::Room,
         room([](Room &r) { r.Heating.Temp = 50000; }), true, "Heating.Temp = 50000 (-100 .. 200 °C)"},
    };
    const QString outOfRange = Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        std::unique_ptr<DBItem> loaded;
        const size_t index = c.Type == ItemCode::Room
                                 ? FirstOf<DBItem>(c.Type, walls, loaded)
                                 : FirstOf<DBItem>(c.Type, [](DBItem &) { return true; }, loaded);
        ASSERT_NE(index, size_t(-1));
        c.Change(*loaded);
        const QString name = m_table[index].Name;
        const QString words = RecordKindName(QLatin1String(FindKindByItemCode(c.Type)->ClassName));
        EXPECT_NE(words, QLatin1String(FindKindByItemCode(c.Type)->ClassName));
        const QString kind = QStringLiteral("%1 \"%2\"").arg(words, name);
        if (c.Newer) {
            // Its codes against their stored word alone.
            const std::optional<QString> finding = CheckWrittenFieldRanges(
                QStringLiteral("RecordCheck"), [&](XmlNode root) { loaded->WriteXML(root, QString()); }, false);
            ASSERT_TRUE(finding.has_value());
            EXPECT_EQ(*finding, *c.Finding ? outOfRange + QLatin1Char(' ') + QString::fromUtf8(c.Finding) : QString());
            continue;
        }
        const QString finding = CheckRecord(index, Written(*loaded));
        EXPECT_EQ(finding, outOfRange + QLatin1Char(' ') + QString::fromUtf8(c.Finding) + QStringLiteral("\nrekord ")
                               + kind)
            << finding.toStdString();
    }
}

// An index into one of the program's lists of texts bounded by the list: one
// just past its last entry and one far past it are refused, naming kind,
// name, field, value and the list's bounds; the last entry itself is not.
TEST_F(ImpossibleValueTest, AnIndexPastItsListIsDamageWithKindNameFieldAndValue)
{
    const auto building = [](const std::function<void(Building &)> &change) {
        return [change](DBItem &item) { change(dynamic_cast<Building &>(item)); };
    };
    const auto firstUnit = [](Building &b) -> TETZone & {
        TETZone *unit = ETZoneRecord(b, 0);
        EXPECT_NE(unit, nullptr);
        return *unit;
    };
    // The first energy system of the building with a consumption table row.
    const auto tableRow = [](Building &b) -> TConsumptionTableItem * {
        for (const auto &system : b.Systems[0])
            if (auto *energy = dynamic_cast<EnergyBuildingSystem *>(system.get()))
                if (!energy->Item().EnergyConsumptions.TableItems.isEmpty())
                    return &energy->Item().EnergyConsumptions.TableItems[0];
        return nullptr;
    };
    struct Case {
        const char *What;
        std::function<void(DBItem &)> Change;
        const char *Finding; // after the out-of-range text; empty: none
    };
    const Case cases[] = {
        {"the registry's construction street type of 22 in a list of 22", building([](Building &b) {
             b.EQAdmin.Construction.VATIStreetType = 22;
         }), "Construction.VATIStreetType = 22 (-2 .. 21)"},
        {"the registry's construction street type of 32767", building([](Building &b) {
             b.EQAdmin.Construction.VATIStreetType = 32767;
         }), "Construction.VATIStreetType = 32767 (-2 .. 21)"},
        {"the registry's construction street type of 21, the list's last", building([](Building &b) {
             b.EQAdmin.Construction.VATIStreetType = 21;
         }), ""},
        {"the reference building's filter type of 3 in a list of 3", building([](Building &b) {
             b.RefBuilding2023.nFiltType = 3;
         }), "RefBuilding2023.nFiltType = 3 (-1 .. 2)"},
        {"the reference building's cooling type of 1000", building([](Building &b) {
             b.RefBuilding2023.CoolingSEERType = 1000;
         }), "RefBuilding2023.CoolingSEERType = 1000 (-1 .. 6)"},
        {"a certificate's purpose of 6 in a list of 6", building([&](Building &b) {
             firstUnit(b).Doc.PurposeOfMaking = 6;
         }), "ETZoneDoc.PurposeOfMaking = 6 (-1 .. 5)"},
        {"a certificate auditor's street type of 1000", building([&](Building &b) {
             firstUnit(b).Doc.Auditor.StreetType = 1000;
         }), "Auditor.StreetType = 1000 (-1 .. 21)"},
        {"a consumption table row's energy category of 25 in a list of 25", building([&](Building &b) {
             TConsumptionTableItem *row = tableRow(b);
             ASSERT_NE(row, nullptr) << "the sample's building has no consumption table row";
             row->ID = 25;
         }), "ConsumptionTableItem.ID = 25 (-1 .. 24)"},
        {"a consumption table row's energy category of 32767", building([&](Building &b) {
             TConsumptionTableItem *row = tableRow(b);
             ASSERT_NE(row, nullptr);
             row->ID = 32767;
         }), "ConsumptionTableItem.ID = 32767 (-1 .. 24)"},
    };
    const QString outOfRange = Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        std::unique_ptr<DBItem> loaded;
        const size_t index = FirstOf<DBItem>(ItemCode::Building, [](DBItem &) { return true; }, loaded);
        ASSERT_NE(index, size_t(-1));
        c.Change(*loaded);
        const QString kind = QStringLiteral("Épület \"%1\"").arg(m_table[index].Name);
        const QString finding = CheckRecord(index, Written(*loaded));
        EXPECT_EQ(finding, *c.Finding ? outOfRange + QLatin1Char(' ') + QString::fromUtf8(c.Finding)
                                            + QStringLiteral("\nrekord ") + kind
                                      : QString())
            << finding.toStdString();
    }
    // The planner's street type of the project data.
    for (size_t i = 0; i < m_table.size(); ++i) {
        if (m_table[i].Type != ItemCode::ProjektData)
            continue;
        TProjektData data;
        MyMemoryStream in(RecordOf(i));
        ASSERT_TRUE(data.ReadStream(in));
        for (const qint16 type : {qint16(22), qint16(1000)}) {
            data.AuditorStreetType = type;
            MyMemoryStream out;
            data.WriteStream(out);
            const QString finding = CheckProjektDataRecord(out.Data());
            EXPECT_TRUE(finding.startsWith(outOfRange + QStringLiteral(" Planer.StreetType = %1 (-1 .. 21)").arg(type)))
                << finding.toStdString();
        }
        data.AuditorStreetType = 21;
        MyMemoryStream out;
        data.WriteStream(out);
        EXPECT_EQ(CheckProjektDataRecord(out.Data()), QString());
    }
    // Every list a row names has its entries in the base language.
    for (const StoredFieldRange &row : StoredFieldRanges())
        if (row.ListKeys) {
            EXPECT_GE(StoredFieldMax(row), 0) << row.ListKeys;
        }
}
