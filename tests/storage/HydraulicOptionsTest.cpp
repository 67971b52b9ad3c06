// The hydraulic defaults of one element kind and the climate day record.

#include "ProjektOptionsTestSupport.h"

#include "platform/XmlPullParser.h"
#include "core/ItemKinds.h"
#include "storage/DataModuleForm.h"

namespace {

using HydraulicOptionsTest = ProjektOptionsTest;

TEST_F(HydraulicOptionsTest, PipeSizeMinimumIsStoredFromVersion13On)
{
    HydraulicOptions h;
    Change(h, 3);
    MyMemoryStream s;
    h.WriteToStream(s);
    // Without the last two bytes the form is that of version 12 and older.
    const QByteArray v12 = s.Data().left(s.Data().size() - 2);

    HydraulicOptions read;
    // The value is set beforehand so that the old form can be seen to leave it alone: it has to be
    // 40 still after reading, not 0 or a default.
    read.TubeSizeMinimum = 40;
    MyMemoryStream old(v12);
    read.ReadFromStream(old, 12);
    // Nothing may remain, since surplus or missing bytes would shift whatever follows this record
    // in a longer stream.
    EXPECT_EQ(old.Remaining(), 0);
    EXPECT_EQ(read.TubeSizeMinimum, 40);
    EXPECT_EQ(read.PressureProMeterMax, h.PressureProMeterMax);
    EXPECT_EQ(read.Medium, h.Medium);

    MyMemoryStream current(s.Data());
    // The same object now reads the full form, and the last two bytes replace the 40.
    read.ReadFromStream(current, 13);
    EXPECT_EQ(read.TubeSizeMinimum, h.TubeSizeMinimum);
    // The connection names are no part of the form.
    EXPECT_EQ(read.ConnectionName0, QString());
}

TEST_F(HydraulicOptionsTest, XmlCarriesEveryAttributeEvenEmptyOnes)
{
    HydraulicOptions h;
    // An empty text must still be written as an attribute, because the scanner-based reader and
    // the node reader treat a missing attribute differently, as the next test shows.
    h.Medium.MediumType.clear();
    XmlDocument doc;
    doc.Create(QStringLiteral("NormalSection"));
    h.WriteXML(doc.DocumentElement());
    const QByteArray text = doc.Save("UTF-8", false);
    for (const char *name : {"ForwardTemperature", "BackwardTemperature", "MediumType", "Ro", "Nu", "SpecificHeat",
                             "TubeType", "IsolationType", "ValveType0", "ValveType1", "ValveMode0", "ValveMode1",
                             "DefaultMakro", "AvailablePressure", "SpeedMax", "PressureProMeterMax",
                             "TubeSizeMinimum", "ConnectionName0", "ConnectionName1"})
        EXPECT_TRUE(doc.DocumentElement().HasAttribute(QLatin1String(name))) << name;
    EXPECT_TRUE(text.contains("TubeType=\"\""));
}

TEST_F(HydraulicOptionsTest, ScannerReadsAbsentAsEmptyWhileTheNodeReaderKeeps)
{
    HydraulicOptions written;
    Change(written, 2);
    XmlDocument doc;
    doc.Create(QStringLiteral("Radiator"));
    written.WriteXML(doc.DocumentElement());

    XmlPullParser p;
    ASSERT_TRUE(p.LoadFromBuffer(doc.Save()));
    // ReadXML works on the parser's current tag, so Scan has to bring it to the start tag first.
    ASSERT_TRUE(p.Scan());
    HydraulicOptions viaScanner;
    viaScanner.ReadXML(p);
    EXPECT_EQ(viaScanner, written);

    // ValveMode0 is left out on purpose. The scanner version takes it as an empty text, which is
    // no integer, and throws; the node version skips it and keeps the value already set.
    const QByteArray lacking = "<Radiator ValveMode1='1' TubeSizeMinimum='2' SpeedMax='0.7'/>";
    XmlPullParser q;
    ASSERT_TRUE(q.LoadFromBuffer(lacking));
    ASSERT_TRUE(q.Scan());
    HydraulicOptions scanner = written;
    EXPECT_THROW(scanner.ReadXML(q), Exception); // ValveMode0 must be an integer

    XmlDocument d;
    ASSERT_TRUE(d.Parse(lacking));
    HydraulicOptions node = written;
    node.ReadXMLNode(d.DocumentElement());
    EXPECT_EQ(node.ValveMode0, written.ValveMode0);
    EXPECT_EQ(node.ValveMode1, 1);
    // Attributes that are present replace the old values in the node version too; only the missing
    // ones are kept.
    EXPECT_EQ(node.SpeedMax, 0.7f);
    EXPECT_EQ(node.Medium, written.Medium);

    XmlPullParser r;
    ASSERT_TRUE(r.LoadFromBuffer("<Radiator ValveMode0='0' ValveMode1='0' TubeSizeMinimum='0' SpeedMax='0.7'/>"));
    ASSERT_TRUE(r.Scan());
    // The integer attributes are given this time, so the read gets through. The object starts out
    // filled, which shows that missing texts are reset to empty and missing numbers to 0.
    HydraulicOptions empty = written;
    empty.ReadXML(r);
    EXPECT_EQ(empty.TubeType, QString());
    EXPECT_EQ(empty.Medium.MediumType, QString());
    EXPECT_EQ(empty.Medium.Ro, 0);
    EXPECT_EQ(empty.AvailablePressure, 0);
    EXPECT_EQ(empty.SpeedMax, 0.7f);
}

// Stands in for the device database with small fixed lists. Their order matters to the tests: the
// tubes are unsorted, and one valve fits two usage masks.
class FakeDeviceLists : public HydraulicDeviceLists {
public:
    QStringList MediumNames() const override { return {"Víz", "Glikol 30%"}; }
    QStringList TubeNames() const override { return {"Réz", "Acél", "PE-X"}; }
    QStringList IsolationNames() const override { return {"Kőzetgyapot", "Habcső"}; }
    QStringList ValveNames(int mask) const override
    {
        QStringList names;
        // The number is a set of usage bits, and a valve is listed when it shares at least one
        // with the mask. Univerzális has 33 = 32 + 1, so it appears for mask 1 as well as for mask
        // 32.
        for (const auto &[name, usage] : {std::pair{"RTL", 1}, std::pair{"Termosztát", 1}, std::pair{"Beszabályozó", 32},
                                          std::pair{"Univerzális", 33}})
            if (usage & mask)
                names << QString::fromUtf8(name);
        return names;
    }
    QList<int> ValveModes(const QString &valve) const override
    {
        // The modes skip 1, so a mode's value and its position in the list differ, and a mix-up of
        // the two would show.
        return valve == QLatin1String("RTL") ? QList<int>{0, 2, 3} : QList<int>{};
    }
    QList<qint16> TubeSizeDNs() const override { return {}; }
};

TEST_F(HydraulicOptionsTest, PageChoicesSelectTheOptionsValues)
{
    SetHydraulicDeviceListsFactory([] { return std::make_unique<FakeDeviceLists>(); });
    const std::unique_ptr<HydraulicDeviceLists> lists = LoadHydraulicDeviceLists();
    ASSERT_TRUE(lists);

    HydraulicOptions h;
    h.Medium.MediumType = QStringLiteral("Glikol 30%");
    h.TubeType = QStringLiteral("Réz");
    h.ValveType0 = QStringLiteral("RTL");
    h.ValveMode0 = 2;
    // This valve is in no list, as with a name kept from an older selection. It must end up as
    // "nothing selected", not as some other valve.
    h.ValveType1 = QStringLiteral("Régi szelep");
    h.DefaultMakro = QStringLiteral("Második");

    auto project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxp"), true,
                                                     ContainerKind::Project);
    project->CreateItem(ItemCode::HydraulicMakro, NoID, QStringLiteral("Első"));
    project->CreateItem(ItemCode::HydraulicMakro, NoID, QStringLiteral("Második"));

    // The radiator page's mask admits the valves with bit 0.
    HydraulicChoices c = h.Choices(lists.get(), 1, project.get());
    // The media keep the order of the database, and the user-defined entry is added at the end.
    EXPECT_EQ(c.Media.Items, QStringList({"Víz", "Glikol 30%", "Felhasználói"}));
    EXPECT_EQ(c.Media.Selected, 1);
    // The tubes are sorted, unlike the media, so the selection has to be looked up after sorting:
    // Réz is first in the database and has index 2 here.
    EXPECT_EQ(c.Tubes.Items, QStringList({"Acél", "PE-X", "Réz"}));
    EXPECT_EQ(c.Tubes.Selected, 2);
    // No isolation was set, and an empty name selects nothing. Only the medium falls back to a
    // user-defined entry.
    EXPECT_EQ(c.Isolations.Selected, -1);
    EXPECT_EQ(c.Valves[0].Items, QStringList({"RTL", "Termosztát", "Univerzális"}));
    EXPECT_EQ(c.Valves[0].Selected, 0);
    EXPECT_EQ(c.ValveModes[0], QList<int>({0, 2, 3}));
    // The selected mode is the mode's value, 2, and not its position in {0, 2, 3}, which would be
    // 1.
    EXPECT_EQ(c.SelectedValveMode[0], 2);
    EXPECT_EQ(c.Valves[1].Selected, -1);
    EXPECT_TRUE(c.ValveModes[1].isEmpty());
    EXPECT_EQ(c.Makros.Items, QStringList({"Első", "Második"}));
    EXPECT_EQ(c.Makros.Selected, 1);

    // The consumer page's mask (bit 5).
    EXPECT_EQ(h.Choices(lists.get(), 32, nullptr).Valves[0].Items, QStringList({"Beszabályozó", "Univerzális"}));

    // A medium that is not listed, an empty one included, shows as
    // user-defined; taking that entry back empties the name.
    for (const QString &medium : {QStringLiteral("Olaj"), QString()}) {
        h.Medium.MediumType = medium;
        // Two media are listed, so the user-defined entry that catches the unknown name has index
        // 2.
        c = h.Choices(lists.get(), 1, nullptr);
        EXPECT_EQ(c.Media.Selected, 2);
    }
    h.TakeMediumChoice(QStringLiteral("Felhasználói"), true);
    EXPECT_EQ(h.Medium.MediumType, QString());

    // Without the device database only the user-defined entry stands.
    c = HydraulicOptions().Choices(nullptr, 1, nullptr);
    EXPECT_EQ(c.Media.Items, QStringList({"Felhasználói"}));
    EXPECT_EQ(c.Media.Selected, 0);
    EXPECT_TRUE(c.Tubes.Items.isEmpty());
}

TEST_F(HydraulicOptionsTest, AChosenMediumTakesItsPropertiesAtTheMeanTemperature)
{
    float asked = 0;
    // The lookup returns its results through the references and uses false to say that it does not
    // know the medium, in which case it leaves them untouched.
    SetMediumPropertiesLookup([&](const QString &medium, float t, float &ro, float &nu, float &cp) {
        if (medium != QLatin1String("Glikol 30%"))
            return false;
        asked = t;
        ro = 1040;
        nu = 0.0000021f;
        cp = 3700;
        return true;
    });
    HydraulicOptions h;
    QString error;
    ASSERT_TRUE(h.ApplyMediumChoice(QStringLiteral("Glikol 30%"), 55, 45, &error));
    // The properties are asked for at the mean of the forward and return temperatures: (55 + 45) /
    // 2 = 50.
    EXPECT_EQ(asked, 50);
    EXPECT_EQ(h.Medium.Ro, 1040);
    EXPECT_EQ(h.Medium.SpecificHeat, 3700);
    EXPECT_EQ(h.Medium.MediumType, QStringLiteral("Glikol 30%"));

    // An unknown medium changes no property.
    ASSERT_TRUE(h.ApplyMediumChoice(QStringLiteral("Olaj"), 60, 40, &error));
    // The call still succeeds and takes over the new temperatures, so the density of the medium
    // chosen before stays next to them.
    EXPECT_EQ(h.Medium.Ro, 1040);
    EXPECT_EQ(h.Medium.ForwardTemperature, 60);

    // A temperature of 0 or less is refused with a message.
    EXPECT_FALSE(h.ApplyMediumChoice(QStringLiteral("Glikol 30%"), 0, 40, &error));
    EXPECT_FALSE(error.isEmpty());
    // The refusal comes before anything is stored, so the 60 of the last accepted choice is still
    // there.
    EXPECT_EQ(h.Medium.ForwardTemperature, 60);
}

TEST_F(HydraulicOptionsTest, KindsTable)
{
    const struct {
        HydraulicOptionsKind Kind;
        const char *Element;
        int Base;
        // Each kind has a single bit of its own, the same bits by which the valve lists are
        // filtered. Their order does not follow the order of the kinds: FloorHeating has 4 and
        // OneTubeRound 2.
        int Mask;
    } cases[] = {
        {HydraulicOptionsKind::Radiator, "Radiator", 100, 1},
        {HydraulicOptionsKind::FloorHeating, "FloorHeating", 200, 4},
        {HydraulicOptionsKind::OneTubeRound, "OneTubeRound", 300, 2},
        {HydraulicOptionsKind::Consumer, "Consumer", 400, 32},
        {HydraulicOptionsKind::HeatChanger, "HeatChanger", 500, 8},
        {HydraulicOptionsKind::NormalSection, "NormalSection", 600, 16},
    };
    TProjektOptions o(Defaults);
    for (const auto &c : cases) {
        EXPECT_STREQ(HydraulicKindInfo(c.Kind).XmlElement, c.Element);
        EXPECT_EQ(HydraulicKindInfo(c.Kind).TagBase, c.Base);
        EXPECT_EQ(HydraulicKindInfo(c.Kind).ValveUsageMask, c.Mask);
    }
    // The addresses are compared, not the values: Hydraulic() must hand out the member itself, so
    // that a change made through it reaches the options.
    EXPECT_EQ(&o.Hydraulic(HydraulicOptionsKind::HeatChanger), &o.HeatChanger.Hydraulic);
    EXPECT_EQ(&o.Hydraulic(HydraulicOptionsKind::NormalSection), &o.NormalSection.Hydraulic);
}

TEST_F(HydraulicOptionsTest, ClimateDayRecordForms)
{
    TMeteorologyData d = Day(3, 21, 7.5f);
    MyMemoryStream s;
    d.WriteStream(s);
    // The sum is 248 bytes: 8 for the leading fields, 24 hours of 8 bytes and 12 directions of 4
    // bytes. A changed size would make stored records unreadable.
    EXPECT_EQ(s.Size(), 2 + 2 + 4 + 24 * 8 + 12 * 4);
    TMeteorologyData back;
    MyMemoryStream in(s.Data());
    back.ReadStream(in);
    EXPECT_EQ(back, d);

    XmlDocument doc;
    doc.Create(QStringLiteral("EnergeticMet"));
    d.WriteXML(doc.DocumentElement());
    const XmlNode e = doc.DocumentElement().FirstChildElement();
    EXPECT_EQ(e.Name(), QStringLiteral("EnergeticMetData"));
    const QList<XmlNode> children = e.ChildElements();
    // The 36 children are 24 hours followed by 12 directions, so direction i is child 24 + i.
    ASSERT_EQ(children.size(), 36);
    // Each hour is named by its middle, so hour 13 is written as "13:30".
    EXPECT_EQ(children[13].Attribute(QStringLiteral("Time")), QStringLiteral("13:30"));
    // Directions go in steps of 30 degrees: number 11 is 11 * 30 = 330.
    EXPECT_EQ(children[24 + 11].Attribute(QStringLiteral("Direction")), QStringLiteral("330"));
    TMeteorologyData viaNode;
    viaNode.ReadXMLNode(e);
    EXPECT_EQ(viaNode, d);

    XmlPullParser p;
    ASSERT_TRUE(p.LoadFromBuffer(doc.Save()));
    // The loop has no body because its condition does the work: it stops on the record's own tag,
    // where ReadXML has to start.
    while (p.Scan() && p.CurName() != QLatin1String("EnergeticMetData")) {
    }
    TMeteorologyData viaScanner;
    ASSERT_TRUE(viaScanner.ReadXML(p));
    EXPECT_EQ(viaScanner, d);
    // ReadXML stops on the record's end tag and does not read past it, so a caller can go on
    // scanning for the next record.
    EXPECT_EQ(p.CurPartType(), XmlPullParser::ptEndTag);
    EXPECT_EQ(p.CurName(), QStringLiteral("EnergeticMetData"));

    // Hours and directions outside the record are passed over.
    XmlDocument odd;
    // Valid hours are 0 to 23 and valid directions 0 to 330. The values lie just outside at both
    // ends: 24 and -1, 360 and -30, which would be direction numbers 12 and -1.
    ASSERT_TRUE(odd.Parse("<D Month='2'><Radiation Time='24:30' IDir='9'/><Radiation Time='-1:30' IDir='9'/>"
                          "<CompassCorrection Direction='360' Value='9'/><CompassCorrection Direction='-30' Value='9'/>"
                          "</D>"));
    TMeteorologyData fresh;
    fresh.ReadXMLNode(odd.DocumentElement());
    EXPECT_EQ(fresh.Month, 2);
    // The month was the only valid entry. With it set back to 1, the record must equal a new one,
    // which shows that none of the outside values was stored anywhere.
    fresh.Month = 1;
    EXPECT_EQ(fresh, TMeteorologyData());
}

TEST_F(HydraulicOptionsTest, ClearingTheClimateCachesReachesBothSolarCaches)
{
    QStringList cleared;
    // The first hook stays empty, and clearing must not need it. The other two note their names,
    // so the expected list also fixes the order of the calls.
    SetClimateHooks({{}, [&] { cleared << QStringLiteral("sun"); }, [&] { cleared << QStringLiteral("52010"); }});
    ClearClimateCaches();
    EXPECT_EQ(cleared, QStringList({"sun", "52010"}));
    // The hooks hold a reference to the local list, so they have to be taken out before the test
    // ends.
    SetClimateHooks({});
    ClearClimateCaches(); // nothing installed: nothing to do
}

} // namespace
