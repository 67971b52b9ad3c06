// What the heating and the hot-water systems store, write as XML, read back,
// calculate and report today, under both rule sets, with table rows and with
// the user's values, held against the copies under tests/data/energysystems:
// the two kinds share their generators' and losses' handling and must keep
// every byte and figure of it.

#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "climate/ClimateReports.h"
#include "core/BuiltinLanguage.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/StoredOutput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds one sample per case, sends it through Output and joins the texts into a single string
// that the test compares with its stored file. Apart from the pull parser's load, results are
// recorded in that text rather than asserted, so a changed figure or byte shows up under the
// heading of the step that produced it.
class GeneratorSystemsOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        RegisterEnergySystemKinds();
        RegisterClimateReportTemplates();
    }

    // With user set, the generator carries its own description and the row -1; otherwise the
    // description is empty and row picks the table row. Ck and qkv are filled in either way, so
    // the dump after the calculation shows whether typed figures stay and whether table figures
    // replace them.
    static TStokerItem Generator(qint16 type, bool user, qint16 row, float share, qint16 source)
    {
        TStokerItem s;
        s.Type = type;
        s.UserDefined = user ? 1 : 0;
        s.CkDescription = user ? QStringLiteral("saját") : QString();
        s.CkType = user ? qint16(-1) : row;
        s.Share = share;
        s.Ck = 1.1f;
        s.qkv = 0.4f;
        s.EnergySourceType = source;
        s.PrimerEnergyMultiplier = 1;
        return s;
    }

    // The base's fields of a sample.
    static void Describe(TEnergyItem &item, const char *name, const char *description, qint16 mode, float area,
                         float systemArea, float totalArea)
    {
        item.Name = QString::fromUtf8(name);
        item.Description = QString::fromUtf8(description);
        item.Mode = mode;
        item.Area = area;
        item.SystemArea = systemArea;
        item.TotalArea = totalArea;
        item.UsingFlag = 1;
    }

    // Variant 0 chooses table rows, 1 takes the user's values, 2 has
    // generators whose shares fall short of 1.
    THeatingEnergyItem Heating(qint16 mode, int variant) const
    {
        const bool user = variant == 1;
        THeatingEnergyItem h{Context()};
        Describe(h, "Kazán", "Kazánház", mode, 150, 140, user ? 0 : 160);
        // Typed losses count only where their flag is set. The values below are the same in each
        // variant, so with flags 0 they are leftovers beside the chosen rows.
        h.UserFlags = user ? qint16(THeatingEnergyItem::UserQfh | THeatingEnergyItem::UserQfv |
                                    THeatingEnergyItem::UserQft | THeatingEnergyItem::UserEfsz)
                           : qint16(0);
        h.SpecificHeatingEnergy = 88;
        // The shares add up to 0.6 + 0.4 = 1 in variants 0 and 1, and to 0.5 + 0.4 = 0.9 in
        // variant 2, which the calculation has to refuse. The second generator keeps its table row
        // in every variant, so the user's case mixes both kinds.
        h.Stokers = {Generator(TStokerItem::Heating, user, 3, variant == 2 ? 0.5f : 0.6f, EnergySource::Gas),
                     Generator(TStokerItem::Heating, false, 1, 0.4f, EnergySource::Electric)};
        h.qfhType = 3;
        h.qfhDescription = QStringLiteral("saját szabályozás");
        h.qfh = 2;
        h.qfvType = 1;
        h.qfvDescription = QStringLiteral("saját elosztás");
        h.qfv = 12.5f;
        h.qftType = 4;
        h.qftDescription = QStringLiteral("tároló");
        h.qft = 3;
        h.Eft = 0.25f;
        h.EfszType = 2;
        h.EfszDescription = QStringLiteral("szivattyú");
        h.Efsz = 1.25f;
        // Type 4 takes RegValue as typed, which HeatingEnergyItemTest shows with 1.2; the other
        // variants use type 1 with the rows in RegPartTypes.
        h.SystemType = user ? 4 : 1;
        h.RegPartTypes = {0, 1, 2, 3, 4};
        h.RegDescription = QStringLiteral("szab");
        h.RegValue = 1.104f;
        h.BivalenceCalc.Flags = TBivalence::HasData;
        h.BivalenceCalc.BivalenceTemp = -2;
        h.UseZones = TZoneAreaClass::LinkedRooms;
        h.Rooms = {{11, 0}, {12, 4}};
        return h;
    }

    TWaterHeatingEnergyItem Water(qint16 mode, int variant) const
    {
        using W = TWaterHeatingEnergyItem;
        const bool user = variant == 1;
        TWaterHeatingEnergyItem w(Context());
        Describe(w, "HMV", "Lakások", mode, 200, 190, user ? 0 : 210);
        // The simple collector is switched on in each variant, while the typed qfv, qft and Ec are
        // flagged for the user's variant alone.
        w.UserFlags = user ? qint16(W::UserQfv | W::UserQft | W::UserEc | W::UseCollector | W::SimpleCollector)
                           : qint16(W::UseCollector | W::SimpleCollector);
        w.qHMV = 25.5f;
        // As with heating, the shares reach 0.7 + 0.3 = 1 except in variant 2, where they stop at
        // 0.5 + 0.3 = 0.8. The second generator has the NoAux type, so both hot-water generator
        // types pass through the writers and readers.
        w.Generators = {Generator(TStokerItem::WaterHeating, user, 3, variant == 2 ? 0.5f : 0.7f, EnergySource::Gas),
                        Generator(TStokerItem::WaterHeatingNoAux, false, 1, 0.3f, EnergySource::Electric)};
        w.qfvType = 1;
        w.qfvDescription = QStringLiteral("saját");
        w.qfv = 12;
        w.Ec = 0.4f;
        w.qftType = 2;
        w.qftDescription = QStringLiteral("tároló");
        w.qft = 3;
        w.EcType = 1;
        w.EcDescription = QStringLiteral("keringtetés");
        w.BuildingCategory = W::OtherBuilding;
        // One consumption line of 10 units at 0.4 a day, 4 a day together.
        THMVUsing u;
        u.Type = QStringLiteral("Irodaház");
        u.DailyValue = 0.4f;
        u.Quantity = 10;
        w.HMVUsings = {u};
        w.SimpleHMVCollector.Surface = 6;
        w.SimpleHMVCollector.SystemArea = 190;
        // 180 and 45 lie inside the ranges 90 to 270 and 0 to 90 that
        // TSimpleHMVCollector::Calculate accepts.
        w.SimpleHMVCollector.Compass = 180;
        w.SimpleHMVCollector.Gradient = 45;
        w.Collector.Surface = 5;
        return w;
    }

    // Passes the address of the fixture's options, not a copy, so the samples and the calculation
    // refer to the same object whose norm AllCases changes.
    ProjectContext Context() const { return ProjectContext{nullptr, &m_options, nullptr}; }

    static QString Hex(const QByteArray &bytes)
    {
        QString out;
        // Breaks the dump into rows of 32 bytes so that a difference points to a place in the
        // record. The last row holds what is left: 70 bytes give rows of 32, 32 and 6, and an
        // empty record gives no row.
        for (qsizetype at = 0; at < bytes.size(); at += 32)
            out += QString::fromLatin1(bytes.mid(at, 32).toHex(' ')) + QLatin1Char('\n');
        return out;
    }
    // The stored record stands in for the item's state in the comparisons below, so a field that
    // WriteStream leaves out goes unnoticed here.
    static QByteArray Stored(const TEnergyItem &item)
    {
        MyMemoryStream stream;
        item.WriteStream(stream);
        return stream.Data();
    }

    // The record, its XML, what each XML reader and the stream reader make
    // of them, and the calculation with its gaps and report.
    template <class Item, class Calculate>
    QString Output(const Item &sample, const QString &element, const Calculate &calculate)
    {
        QString out;
        const QByteArray bytes = Stored(sample);
        out += QStringLiteral("record\n") + Hex(bytes);
        MyMemoryStream stream;
        stream.WriteBuffer(bytes.constData(), bytes.size());
        // Reading starts at the current position, which the write has moved to the end, so the
        // stream is rewound first.
        stream.SetPosition(0);
        Item streamed{Context()};
        // 70 is the version of the record and ChunkedForm its layout. The return value is not
        // looked at; a failed read would show in the bytes written back.
        streamed.ReadStream(stream, 70, TEnergyItem::ChunkedForm);
        out += QStringLiteral("record read back\n") + Hex(Stored(streamed));

        XmlDocument doc;
        doc.Create(QStringLiteral("Systems"));
        sample.WriteXML(doc.DocumentElement(), QString(), &m_options);
        const QByteArray xml = doc.Save();
        out += QStringLiteral("xml\n") + QString::fromUtf8(xml);
        Item node{Context()};
        node.ReadXMLNode(doc.DocumentElement().ChildElement(element));
        out += QStringLiteral("xml read by node\n") + Hex(Stored(node));
        XmlPullParser parser;
        parser.Normalize = true;
        EXPECT_TRUE(parser.LoadFromBuffer(xml));
        // The empty body is intended: the loop stops with the parser standing on the item's
        // element, where ReadXML takes over, or at the end of the input if the element is not
        // found.
        while (parser.Scan() && parser.CurName() != element) {
        }
        Item pulled{Context()};
        pulled.ReadXML(parser);
        out += QStringLiteral("xml read by pull\n") + Hex(Stored(pulled));

        // Works on a copy, so the sections above describe the untouched sample and the dump after
        // this shows what the calculation changed.
        Item calculated = sample;
        // Success is written as 1 or 0 and not asserted, because the variant with short shares is
        // expected to fail and its gaps and report belong to the stored text too.
        out += QStringLiteral("calculated %1\n").arg(calculate(calculated) ? 1 : 0);
        // Nine significant digits are enough to tell any two float values apart, so even a change
        // in the last bit reaches the text.
        out += QStringLiteral("E %1 Sus %2 W %3 area %4\n")
                   .arg(double(calculated.SpecificPrimerEnergy), 0, 'g', 9)
                   .arg(double(calculated.Sus), 0, 'g', 9)
                   .arg(double(calculated.WFinal), 0, 'g', 9)
                   .arg(double(calculated.Area), 0, 'g', 9);
        out += QStringLiteral("after calculation\n") + Hex(Stored(calculated));
        out += QStringLiteral("missing tables: ") + calculated.MissingLossTables().join(QStringLiteral(" | ")) +
               QLatin1Char('\n');
        out += QStringLiteral("missing choices: ") + calculated.MissingChoicesText() + QLatin1Char('\n');
        TPrintfStringStream report;
        report.PlainText = true;
        qint16 section = -1;
        calculated.WriteReport(report, QStringLiteral("Épület"), section, TEnergyReportOptions{true, &m_options, 20});
        out += QStringLiteral("report\n") + report.Text() + QLatin1Char('\n');
        return out;
    }

    // Every case under the norms 3 and 8 and both rule sets.
    template <class Make, class Calculate>
    QString AllCases(const Make &make, const QString &element, const Calculate &calculate)
    {
        // Indexed by the variant number, so the order has to match the meaning of 0, 1 and 2 in
        // Heating and Water.
        static const char *const variants[] = {"rows", "user", "short shares"};
        QString out;
        for (qint16 norm : {3, 8})
            for (qint16 mode : {0, 1})
                for (int variant : {0, 1, 2}) {
                    // Set before make runs, so that building, writing and calculating the sample
                    // all happen under the norm named in the heading. Two norms, two modes and
                    // three variants give 12 sections; changing the loop order would reorder the
                    // stored file.
                    m_options.Energetic.EPBDCalculationNorm = norm;
                    out += QStringLiteral("== norm %1 mode %2 %3\n").arg(norm).arg(mode).arg(variants[variant]);
                    out += Output(make(mode, variant), element, calculate);
                }
        return out;
    }

    // Constructed before SetUp runs and destroyed after m_options, so the registrations made in
    // SetUp happen during its lifetime.
    ScopedProgramState m_programState;
    TProjektOptions m_options;
};

} // namespace

// The arguments 88, 140 and 150 repeat the sample's SpecificHeatingEnergy, SystemArea and Area.
TEST_F(GeneratorSystemsOutputTest, TheHeatingSystemStoresCalculatesAndReportsAsBefore)
{
    const QString out = AllCases([&](qint16 mode, int variant) { return Heating(mode, variant); },
                                 QStringLiteral("Kalvend32HeatingSystemItem"),
                                 [&](THeatingEnergyItem &h) { return h.CalculateForZone(88, 140, 150, &m_options); });
    ExpectStoredOutput(out, QStringLiteral(KV_TEST_DATA "/energysystems/heating.txt"));
}

TEST_F(GeneratorSystemsOutputTest, TheHotWaterSystemStoresCalculatesAndReportsAsBefore)
{
    const QString out = AllCases([&](qint16 mode, int variant) { return Water(mode, variant); },
                                 QStringLiteral("Kalvend32WaterHeatingSystemItem"), [&](TWaterHeatingEnergyItem &w) {
                                     const bool done = w.CalculateForZone(300, 190, 200, &m_options);
                                     // The hot-water case counts as calculated only if no status
                                     // text is left as well; a calculation that returns true but
                                     // leaves a message is recorded as 0.
                                     return done && w.StatusText().isEmpty();
                                 });
    ExpectStoredOutput(out, QStringLiteral(KV_TEST_DATA "/energysystems/hotwater.txt"));
}
