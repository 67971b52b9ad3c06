// Floor- and wall-heating systems: their three forms and old stored
// versions, the limits of the readers, the EN 1264 outputs, the choice of
// pipe distances and the register look-ups.

#include "ItemsTestSupport.h"

#include "devicedb/items/FloorHeatingDBItem.h"

#include "core/ItemDictionary.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "storage/TreeView.h"

#include <cmath>

namespace devicedbtest {
namespace {

// The value decides in SampleFloorHeat which flags and blocks an item gets, and its number goes
// into the item's name, so that each variant has a name of its own. A new value also needs a row
// in kFloorHeatVariants, or the loops over that table pass it by.
enum FloorHeatVariant { PlainFloor, CoolingFloor, WallWithRegisters, ElectricFloor, ElectricWall };

// Gives the covering one characteristic per pipe distance. Steepness and intersection change with
// the index, so entries that are swapped or shifted on the way through a form change the bytes:
// the steepness runs 6.25, 5.75, 5.25 and so on. The cooling half is filled on request, because a
// form without the cooling flag does not carry it.
FloorHeatSurfaceType FloorCovering(const QString &name, float resist, int count, bool cooling)
{
    FloorHeatSurfaceType s;
    s.SurfaceName = Hun(name);
    s.HeatResist = resist;
    // Count and the loop below use the same number, which must stay within the arrays. The callers
    // here pass 3 or 16, and 16 is the most the readers accept.
    s.Count = qint16(count);
    for (size_t i = 0; i < size_t(count); ++i) {
        s.LineSteep[i] = 6.25f - 0.5f * float(i);
        s.LineyIntersection[i] = 0.5f * float(i);
        s.SurfaceTempFactor[i] = 1.125f;
        s.Exponent[i] = 1.05f;
        if (cooling) {
            s.CoolingLineSteep[i] = 4.5f - 0.25f * float(i);
            s.CoolingLineyIntersection[i] = -0.5f;
            s.CoolingSurfaceTempFactor[i] = 1.25f;
            s.CoolingExponent[i] = 1.0625f;
        }
    }
    return s;
}

// Every field a variant's forms carry holds a value different from a new
// item's; what a form does not carry stays at its default.
std::unique_ptr<FloorHeatDBItem> SampleFloorHeat(FloorHeatVariant variant)
{
    // Quotes, a backslash and Hungarian letters stand in the name and path on purpose: they pass
    // unchanged through the text and XML forms only if both escape and encode them properly.
    auto f = std::make_unique<FloorHeatDBItem>(QStringLiteral("Padló \"A\" %1").arg(int(variant)),
                                               QStringLiteral("Felületfűtés\\Próba"));
    f->Date = QDate(2024, 3, 4);
    f->HomePage = Hun(QStringLiteral("Katalógus 2024"));
    f->TubeDMin = 14;
    f->TubeDMax = 20;
    // Cooling and wall heating are chosen independently of each other, so that the variants cover
    // cooling without wall, wall without cooling and both together.
    const bool cooling = variant == CoolingFloor || variant == WallWithRegisters;
    const bool wall = variant == WallWithRegisters || variant == ElectricWall;
    if (cooling)
        f->Flags |= FloorHeatDBItem::HasCoolingFlag;
    if (wall)
        f->Flags |= FloorHeatDBItem::WallHeatingFlag | FloorHeatDBItem::ShowMatrixFlag;
    if (variant == ElectricFloor || variant == ElectricWall) {
        f->Flags |= FloorHeatDBItem::ElectricFlag;
        // Set for the electric variants alone. For the other three the limit stays at its default,
        // which keeps the sample to what its forms can carry.
        f->PowerLimit = 120;
    }
    if (variant == CoolingFloor)
        f->Flags |= FloorHeatDBItem::TubeOnWallFlag;
    // The plain floor fills the readers' limit of 16 exactly; the 17 that they refuse are tried in
    // a test of their own.
    const int distances = variant == PlainFloor ? 16 : 3;
    // The distances run 50, 75, 100 and so on, up to 425 for 16 of them. The second one alone has
    // an estimate code, so each item holds both an empty and a filled string here.
    for (int k = 0; k < distances; ++k)
        f->Distances.push_back({qint16(50 + 25 * k), k == 1 ? QStringLiteral("FH-%1").arg(k) : QString()});
    // Both coverings get as many characteristics as there are distances, and their resistances
    // differ. The catalogue loader refuses an item that breaks either rule, as CatalogueEdgeCases
    // shows.
    f->Surfaces.push_back(FloorCovering(QStringLiteral("Csempe"), 0.0125f, distances, cooling));
    f->Surfaces.push_back(FloorCovering(QStringLiteral("Szőnyeg"), 0.15f, distances, cooling));
    // The register and trunk pipe data belong to the wall block, which a floor's forms do not
    // carry. Filling them for a floor would make the round trip lose them and fail.
    if (wall) {
        f->RegisterTubeD = 10.5f;
        f->RegisterTubeRoughness = 0.007f;
        f->RegisterZeta = 1.5f;
        f->ThroughZeta = 0.25f;
        f->PictureFile = QStringLiteral("fal.bmp");
        f->RegisterLengthFactor = 6;
        f->TrunkTubeType = Hun(QStringLiteral("PE-X cső SDR 11"));
        f->TrunkTubeSize = Hun(QStringLiteral("25x2,3"));
        f->TrunkTubed = 20.4f;
        f->TrunkdpFactor = 0.75f;
        f->Suggestedx = {0.625f};
        f->Suggestedy = {1.25f, 2.5f};
        // The two sizes complement each other: the first has no name but a suggestion mark and an
        // estimate code, the second a name and a length of 8.5. Between them the string and number
        // fields are seen both empty and filled.
        f->TableSizes.push_back({QString(), 0.625f, 1.25f, 50, 1, 0, QStringLiteral("R1")});
        f->TableSizes.push_back({QStringLiteral("Nagy"), 1.25f, 2.5f, 75, 0, 8.5f, QString()});
    }
    return f;
}

// The names serve as trace text, so that a failure inside a loop tells which variant it belongs
// to.
const struct {
    const char *name;
    FloorHeatVariant variant;
} kFloorHeatVariants[] = {{"plain floor, 16 distances", PlainFloor},
                          {"cooling, pipe on the wall", CoolingFloor},
                          {"wall heating with registers", WallWithRegisters},
                          {"electric floor", ElectricFloor},
                          {"electric wall", ElectricWall}};

// Adds to the store fixture the means to write one small catalogue file and see what the loader
// says of it. Both file builders name their item X, so a test can load X from the store afterwards
// or look for X in a message.
class FloorHeatingTest : public StoreFixture {
protected:
    // Renders the text form in memory, with quotes escaped, so a test can look at its first line
    // without a file.
    QString TextOf(DeviceDBItem &item)
    {
        TPrintfStringStream text;
        text.QuoteEscaping = true;
        item.WriteText(text);
        return QString::fromUtf8(text.Data());
    }
    // The load's one problem, or the empty text.
    QString LoadProblem(const QString &file)
    {
        // Reports problems but not the number of items loaded. Tests that depend on the item
        // therefore load it from the store as a second step.
        const CatalogueLoadResult r = LoadCatalogueSources(Store(), {file});
        return r.Problems.isEmpty() ? QString() : r.Problems.join(QLatin1Char('\n'));
    }
    // Wraps the body in the smallest envelope with a date, path and name. The attributes go into
    // the opening tag as they are given, and the order of elements in the body is kept, which
    // matters to the loader.
    QString XmlItem(const QByteArray &body, const QByteArray &attributes = "")
    {
        return WriteFile(QStringLiteral("f.xml"),
                         "<?xml version=\"1.0\" encoding=\"utf-8\" ?><KalvendDB><KalvendDBFloorHeating " + attributes +
                             "><ItemHeader><Date><Year>2024</Year><Month>1</Month><Day>2</Day></Date>"
                             "<ItemPath>P</ItemPath><ItemName>X</ItemName></ItemHeader>" +
                             body + "</KalvendDBFloorHeating></KalvendDB>");
    }
    // Puts the version on the first line and the date, path and name below it. The body must bring
    // the line breaks between its own lines; the last one, before the END line, is added here.
    QString TextItem(int version, const QByteArray &body)
    {
        return WriteFile(QStringLiteral("f.txt"), "\"KALVEND32FLOORHEAT\" " + QByteArray::number(version) +
                                                       "\r\n2024 1 2\r\n\"P\"\r\n\"X\"\r\n" + body + "\r\n\"END\"\r\n");
    }
};

TEST_F(FloorHeatingTest, EveryVariantRoundTripsThroughTheThreeForms)
{
    enum Form { StoreForm, TextForm, XmlForm };
    // Five variants times three forms, each with a newly built item. All three ways end in the
    // store, so the same comparison by LoadBack serves them all.
    for (const auto &v : kFloorHeatVariants) {
        for (Form form : {StoreForm, TextForm, XmlForm}) {
            // The form appears as its number: 0 is the store, 1 the text and 2 the XML form.
            SCOPED_TRACE(std::string(v.name) + " form " + std::to_string(form));
            std::unique_ptr<FloorHeatDBItem> item = SampleFloorHeat(v.variant);
            // The bytes and the check code are taken before anything is written, so they describe
            // the item as built and not as some form left it.
            const QByteArray original = StreamBytes(*item);
            const qint32 code = item->ComputeCheckCode(false);
            if (form == StoreForm) {
                item->Store(Store());
            } else {
                const QString file = form == TextForm ? WriteTextCatalogue(*item, QStringLiteral("c.txt"))
                                                      : WriteXmlCatalogue(*item, QStringLiteral("c.xml"));
                const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
                ASSERT_TRUE(result.Ok()) << qPrintable(result.Problems.join(QLatin1Char('\n')));
                // A file that yields no problem could still yield no item, so the count is checked
                // as well before the item is read back.
                ASSERT_EQ(result.Items, 1);
            }
            std::unique_ptr<DeviceDBItem> back = LoadBack(*item);
            EXPECT_EQ(back->Name(), item->Name());
            EXPECT_EQ(back->Date, item->Date);
            EXPECT_EQ(back->GetHomePage(), item->GetHomePage());
            // Comparing the streamed bytes covers all that the stream form holds in one step; the
            // separate checks around it show more plainly what differs.
            EXPECT_EQ(StreamBytes(*back), original);
            EXPECT_EQ(back->ComputeCheckCode(true), code);
            // LoadBack hands out the base type, and the power limit is a member of the heating
            // item. The cast must succeed before the limit can be read, hence the assertion that
            // stops the test.
            const auto *f = dynamic_cast<const FloorHeatDBItem *>(back.get());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->PowerLimit, item->PowerLimit);
            // The three forms of a variant share one name. Without emptying the store, a text or
            // XML load that stored nothing could go unnoticed, because the copy from the form
            // before would be read back.
            Store().DeleteAll();
        }
    }
}

TEST_F(FloorHeatingTest, TheTextFormKeepsVersion10UnlessAnElectricFloorNeedsItsPowerLimit)
{
    for (const auto &v : kFloorHeatVariants) {
        std::unique_ptr<FloorHeatDBItem> item = SampleFloorHeat(v.variant);
        // The first line holds the signature and the version, followed by a tab. The electric wall
        // keeps version 10, since the wall block has room for its limit; the electric floor writes
        // no such block and needs 11.
        const QString first = TextOf(*item).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_TRUE(first.startsWith(QStringLiteral("\"KALVEND32FLOORHEAT\" ") +
                                     (v.variant == ElectricFloor ? QStringLiteral("11\t") : QStringLiteral("10\t"))))
            << v.name << ": " << qPrintable(first);
    }
    // A version 10 text carries the limit only in the wall-heating block: an
    // electric floor item of that version has none.
    const QString file = TextItem(10, "\"\" 0 0\r\n0 0 0 0 1\r\n1\r\n100 \"\"\r\n1\r\n\"Csempe\" 0.01\r\n5 0 1 1\r\n");
    // The last of the five words on the second body line is the 1 that makes the item electric.
    // The words before it are 0, so there is no wall block from which a limit could come.
    ASSERT_EQ(LoadProblem(file), QString());
    FloorHeatDBItem f(QStringLiteral("X"), QString());
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.IsElectric());
    EXPECT_EQ(f.PowerLimit, 0);
}

TEST_F(FloorHeatingTest, OldStoredVersionsAreReadAsTheyWereWritten)
{
    // Version 0: code page 1250 strings, no flags, no wall data, three
    // heating values per characteristic.
    PutRecord(DeviceDBType::FloorHeat, QStringLiteral("F0"),
              OldBody().Short(0).String("c\xEDm").Short(14).Short(18).Short(2).Short(100).String("k\xF3" "d")
                  .Short(150).String("").Short(1).String("Cser\xE9p").Float(0.02f).Short(2)
                  .Float(6).Float(0.5f).Float(1.1f).Float(5).Float(0.25f).Float(1.2f).Bytes());
    // In the record above the string for the second word is split before its d: d is a hexadecimal
    // digit and would otherwise be taken into the escape for the accented letter.
    FloorHeatDBItem v0(QStringLiteral("F0"), QString());
    ASSERT_TRUE(v0.Load());
    EXPECT_EQ(v0.GetHomePage(), QString::fromUtf8("cím"));
    EXPECT_EQ(v0.Flags, 0);
    ASSERT_EQ(v0.Distances.size(), 2u);
    EXPECT_EQ(v0.Distances[0].EstimateCode, QString::fromUtf8("kód"));
    ASSERT_EQ(v0.Surfaces.size(), 1u);
    const FloorHeatSurfaceType &s = v0.Surfaces[0];
    EXPECT_EQ(s.GetName(), QString::fromUtf8("Cserép"));
    // Each characteristic is stored as steepness, intersection and surface factor, here 6, 0.5,
    // 1.1 and then 5, 0.25, 1.2. Index 1 therefore finds 5 and 1.2; a reader that took a fourth
    // value per characteristic would be out of step here.
    EXPECT_EQ(s.LineSteep[1], 5);
    EXPECT_EQ(s.SurfaceTempFactor[1], 1.2f);
    // What this version does not store gets neutral values: an exponent of 1 leaves the output
    // linear, and a cooling steepness of 0 gives no cooling output.
    EXPECT_EQ(s.Exponent[1], 1);
    EXPECT_EQ(s.CoolingExponent[1], 1);
    EXPECT_EQ(s.CoolingSurfaceTempFactor[1], 1);
    EXPECT_EQ(s.CoolingLineSteep[1], 0);

    // Version 7: cooling and wall as two words, then the pipe-on-wall and
    // matrix words; flags 5.
    PutRecord(DeviceDBType::FloorHeat, QStringLiteral("F7"),
              OldBody().Short(7).String("").Short(0).Short(0).Short(1).Short(1).Short(0).Float(0).Float(0).Float(0)
                  .Float(0).Short(0).Short(1).Short(0).String("").Float(0).Short(100).String("").Short(0)
                  .Short(0).Short(0).Bytes());
    FloorHeatDBItem v7(QStringLiteral("F7"), QString());
    ASSERT_TRUE(v7.Load());
    // The value 5 is the bits 1 and 4 together, gathered from words that this version keeps one by
    // one.
    EXPECT_EQ(v7.Flags, 5);
    // The distances stand behind the flag words and the wall data. The 100 is found only if each
    // field ahead of it is read at its proper width.
    EXPECT_EQ(v7.Distances[0].Distance, 100);

    // A newer version is refused with the class name.
    PutRecord(DeviceDBType::FloorHeat, QStringLiteral("F11"), OldBody().Short(11).Bytes());
    // The stored form ends at version 10, although the text form goes to 11. The record holds
    // nothing but the version number, so the refusal has to come before any other field is read,
    // or a read error would appear in place of this message.
    FloorHeatDBItem v11(QStringLiteral("F11"), QString());
    EXPECT_EQ(ErrorOf([&] { v11.Load(); }), QStringLiteral("version 11 [FloorHeatDBItem]"));
}

TEST_F(FloorHeatingTest, AShortenedRecordIsAReadError)
{
    // The wall variant with registers has cooling, wall data and table sizes as well, so the cuts
    // fall into more kinds of fields than with a plain floor.
    std::unique_ptr<FloorHeatDBItem> item = SampleFloorHeat(WallWithRegisters);
    const QByteArray body = StreamBytes(*item);
    // The cuts are at 0, 3, 6 and so on, below the full length. Since the step is odd, they fall
    // on even and odd offsets, and so inside numbers as well as between them.
    for (qsizetype cut = 0; cut < body.size(); cut += 3) {
        PutRecord(item->Type, QStringLiteral("cut"), body.left(cut));
        // A new item for each cut, so that nothing read from a longer or shorter record before can
        // play a part.
        FloorHeatDBItem back(QStringLiteral("cut"), QString());
        EXPECT_THROW(back.Load(Store()), Exception) << "cut at " << cut;
    }
}

TEST_F(FloorHeatingTest, MoreThanSixteenDistancesAreRefusedByEveryReader)
{
    // Seventeen distances in each form; the message names the item.
    QByteArray divisions;
    // The text form states its count ahead of the entries, while in XML the number of Division
    // elements is the count. The loop builds both from the same distances, 50 to 66.
    QByteArray textDistances = "17\r\n";
    for (int k = 0; k < 17; ++k) {
        divisions += "<Division><Distance>" + QByteArray::number(50 + k) + "</Distance></Division>";
        textDistances += QByteArray::number(50 + k) + " \"\"\r\n";
    }
    EXPECT_TRUE(LoadProblem(XmlItem(divisions)).contains(QStringLiteral("X3 X")));
    EXPECT_TRUE(LoadProblem(TextItem(10, "\"\" 0 0\r\n0 0 0 0 0\r\n" + textDistances + "0\r\n"))
                    .contains(QStringLiteral("X3 X")));
    // The record ends right after the count of 17. The expected message can therefore come only
    // from a check of the count itself; reading the first entry would already run past the end.
    OldBody stored;
    stored.Short(10).String("").Short(0).Short(0).Short(17);
    PutRecord(DeviceDBType::FloorHeat, QStringLiteral("X"), stored.Bytes());
    FloorHeatDBItem f(QStringLiteral("X"), QString());
    EXPECT_EQ(ErrorOf([&] { f.Load(); }), QStringLiteral("X3 X %s"));
    // A stored covering with more than 16 characteristics likewise.
    OldBody covering;
    // Here there are no distances and one covering named C, whose count of 17 again ends the
    // record. The long row of zeros and empty strings stands for the fields in between and must
    // match the layout of version 10.
    covering.Short(10).String("").Short(0).Short(0).Short(0).Short(0).Float(0).Float(0).Float(0).Float(0).Short(0)
        .String("").Float(0).Float(0).String("").String("").Float(0).Float(0).Short(1).String("C").Float(0).Short(17);
    PutRecord(DeviceDBType::FloorHeat, QStringLiteral("X"), covering.Bytes());
    EXPECT_EQ(ErrorOf([&] { f.Load(); }), QStringLiteral("X3 X %s"));
}

TEST_F(FloorHeatingTest, CatalogueEdgeCases)
{
    const QByteArray two = "<Division><Distance>100</Distance></Division><Division><Distance>150</Distance></Division>";
    const QByteArray eq = "<Equation><LineSteep>5</LineSteep></Equation>";
    // One catalogue body with its attributes and a piece of the message it should give. A piece is
    // enough, because the loader may put more text around it.
    struct Case {
        const char *name;
        QByteArray body;
        QByteArray attributes;
        const char *problem; // empty: loads
    };
    // A covering must have as many equations as distances are known when it is read: two distances
    // and one equation fail, and so does a covering placed ahead of its distances. Two coverings
    // of equal resistance are refused because the look-up goes by resistance. A register pipe of 0
    // is a problem, while a zeta of 0 is a valid value.
    const Case cases[] = {
        {"one equation fewer", two + "<Surface><SurfaceName>S</SurfaceName>" + eq + "</Surface>", "", "X4 S"},
        {"covering before the distances", "<Surface><SurfaceName>S</SurfaceName>" + eq + "</Surface>" + two, "",
         "X4 S"},
        {"covering without a name", two + "<Surface>" + eq + eq + "</Surface>", "", "X13"},
        {"register pipe 0", "<RegisterTubeD>0</RegisterTubeD>", "WallHeating=\"Yes\"", "0"},
        {"register zeta 0", two + "<RegisterTubeD>10</RegisterTubeD><RegisterZeta>0</RegisterZeta>",
         "WallHeating=\"Yes\"", ""},
        {"equal resistances",
         two + "<Surface><SurfaceName>A</SurfaceName><HeatResist>0.1</HeatResist>" + eq + eq +
             "</Surface><Surface><SurfaceName>B</SurfaceName><HeatResist>0.1</HeatResist>" + eq + eq + "</Surface>",
         "", "refused X: A, B: HeatResist = 0.1, 0.1"},
        {"distance 0", "<Division><Distance>0</Distance></Division>", "", "refused X: Distance = 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = LoadProblem(XmlItem(c.body, c.attributes));
        // The first character tells an empty text. These cases need a comparison with the empty
        // text, since any message at all contains the empty piece.
        if (*c.problem == 0)
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << qPrintable(problem);
        // All cases write an item of the same name X, so the store is emptied between them.
        Store().DeleteAll();
    }
    // Flag values are compared exactly.
    ASSERT_EQ(LoadProblem(XmlItem("", "HasCooling=\"yes\" Electric=\"Yes\"")), QString());
    // The lower-case value raised no problem: it merely leaves the flag unset, so the item loads
    // as electric without cooling.
    FloorHeatDBItem f(QStringLiteral("X"), QString());
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.Flags, FloorHeatDBItem::ElectricFlag);
    // Text versions 0 to 11 are read, 12 is refused.
    EXPECT_EQ(LoadProblem(TextItem(0, "\"\" 0 0\r\n1 100 \"\"\r\n1\r\n\"C\" 0.1\r\n5 0 1\r\n")), QString());
    // The same object is loaded again and now holds the text item in place of the XML one. Its
    // characteristic line has three values, 5, 0 and 1, so the exponent falls to 1 as in the old
    // stored record.
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.Surfaces[0].LineSteep[0], 5);
    EXPECT_EQ(f.Surfaces[0].Exponent[0], 1);
    EXPECT_TRUE(LoadProblem(TextItem(12, "\"\" 0 0\r\n")).contains(QStringLiteral("T5 ")));
}

// --- Outputs ---------------------------------------------------------------------

FloorHeatDBItem FloorItemWith(std::vector<FloorHeatSurfaceType> surfaces, const QList<int> &distances = {100})
{
    // The item lives in memory alone and no loader checks it. The caller has to see to it that
    // each covering has a characteristic for every distance it uses, since both are reached by the
    // same index.
    FloorHeatDBItem f(QStringLiteral("F"), QString());
    for (int d : distances)
        f.Distances.push_back({qint16(d), QString()});
    f.Surfaces = std::move(surfaces);
    return f;
}

// With exponent 1 the output is steepness times temperature difference, with exponent 0 it is the
// steepness itself. That lets the expected values be worked out by hand. All distances get the
// same characteristic.
FloorHeatSurfaceType FloorLinear(float steep, float exponent, float factor, float resist, int count = 1)
{
    FloorHeatSurfaceType s;
    s.HeatResist = resist;
    s.Count = qint16(count);
    for (size_t i = 0; i < size_t(count); ++i) {
        s.LineSteep[i] = steep;
        s.Exponent[i] = exponent;
        s.SurfaceTempFactor[i] = factor;
    }
    return s;
}

TEST(FloorHeatOutput, TheLogMeanDifferenceAndItsRefusals)
{
    ScopedProgramState state;
    // The mean is (40 - 30) / ln((40 - 20) / (30 - 20)), with supply, return and room in this
    // order.
    EXPECT_NEAR(FloorHeatDBItem::GetLogMeanDT(40, 30, 20), 10 / std::log(2.0), 1e-5);
    EXPECT_NEAR(FloorHeatDBItem::GetLogMeanDT(40, 30, 20), 14.427, 5e-4);
    // Equal supply and return would divide 0 by ln 1 = 0, and a return at room temperature would
    // divide by 0 inside the logarithm. Both are refused with an exception, so callers must bring
    // three different temperatures.
    EXPECT_THROW(FloorHeatDBItem::GetLogMeanDT(30, 30, 20), Exception);
    const QString message = ErrorOf([] { FloorHeatDBItem::GetLogMeanDT(40, 30, 30); });
    EXPECT_TRUE(message.endsWith(QStringLiteral(" 40/30/30"))) << qPrintable(message);
}

TEST(FloorHeatOutput, TheBaseCharacteristicAndItsLimitCurve)
{
    // EN 1264-2: q = 8.92 (tF,m - ti)^1.1; the limit heat flux is 100 W/m² at
    // 29 °C over a 20 °C room (occupied zone) and 175 W/m² at 35 °C (edge
    // zone). The exponent 1/0.909 gives 100.03 at 9 K where 1.1 gives 100.01.
    EXPECT_NEAR(FloorHeatBaseFactor * std::pow(9.0, FloorHeatBaseExponent), 100.03, 0.005);
    // The two exponents differ by about 0.02 W/m² here, and the tolerance of 0.005 is small enough
    // to tell them apart.
    EXPECT_NEAR(FloorHeatBaseFactor * std::pow(9.0, 1.1), 100.01, 0.005);
    // So steep that the characteristic alone gives 721 W/m² at 14.427 K. Wherever the limit
    // applies, it is the limit that decides the result.
    const FloorHeatSurfaceType steep = FloorLinear(50, 1, 1, 0);
    struct Case {
        double thetaFmax, thetaI, expected;
    };
    // The limit depends on the difference to the room: 33 over 24 °C is 9 K and gives 100.0, just
    // as 29 over 20 does. At a difference of 0 or below the output is 0; raising a negative
    // difference to a broken power would give no number at all.
    for (const Case &c : {Case{29, 20, 100.0}, Case{35, 20, 175.5}, Case{33, 24, 100.0}, Case{20, 20, 0},
                          Case{0, 20, 0}}) {
        SCOPED_TRACE(c.thetaFmax);
        // Exact comparison is possible because the output is itself rounded, to one decimal, by
        // the same function.
        EXPECT_DOUBLE_EQ(steep.GetPower(14.427, 0, true, c.thetaFmax, c.thetaI, 0, 0, 0), FloorHeatRound(c.expected));
    }
    // Without the limit the characteristic stands.
    EXPECT_DOUBLE_EQ(steep.GetPower(14.427, 0, false, 29, 20, 0, 0, 0), FloorHeatRound(721.35));
    // The surface temperature inverts the base characteristic: 100.03 W/m²
    // lies 9 K above the room.
    EXPECT_NEAR(steep.GetSurfaceTemperature(100.03, 20, 0), 29.0, 1e-3);
    // A factor of 0 or less with the limit in force gives no output.
    EXPECT_EQ(FloorLinear(50, 1, 0, 0).GetPower(14.427, 0, true, 29, 20, 0, 0, 0), 0);
}

TEST(FloorHeatOutput, TheWorkedExamples)
{
    // The worked examples of the output: covering (steep, exponent, surface
    // factor, resistance), item (electric, power limit), the arguments and
    // the specific output with its surface temperature and downward flux.
    struct Case {
        const char *name;
        float steep, exponent, factor, resist;
        bool electric;
        float powerLimit;
        double dT;
        bool limit;
        double thetaFmax, thetaI, thetaU, Uu;
        double q, surface, downward;
    };
    // The first row is 5 * 14.427^1.05 = 82.4. In the electric rows the limit holds for both
    // directions together: 86.7 upward and 13.3 downward make 100. Without downward loss all 100
    // go upward. The downward flux fits Uu * (surface + q * R - thetaU): 0.5 * (27.90 + 8.67 - 10)
    // = 13.3.
    const Case cases[] = {
        {"power law", 5, 1.05f, 1, 0, false, 0, 14.427, false, 0, 20, 20, 0, 82.4, 27.55, 0},
        {"cut by the limit curve", 10, 1, 1, 0, false, 0, 14.427, true, 29, 20, 20, 0, 100.0, 29.0, 0},
        {"limit at the room temperature", 10, 1, 1, 0, false, 0, 14.427, true, 20, 20, 20, 0, 0, 20, 0},
        {"limit 0 in a warm room", 10, 1, 1, 0, false, 0, 14.427, true, 0, 20, 20, 0, 0, 20, 0},
        {"electric, passes", 10, 1, 1, 0.1f, true, 100, 14.427, false, 0, 20, 10, 0.5, 86.7, 27.90, 13.3},
        {"electric, no downward loss", 10, 1, 1, 0.1f, true, 100, 14.427, false, 0, 20, 10, 0, 100.0, 29.0, 0},
        {"not electric", 10, 1, 1, 0.1f, false, 100, 14.427, false, 0, 20, 10, 0.5, 144.3, 32.56, 18.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The covering's resistance is also the one asked for below, so it is met exactly and no
        // interpolation enters the example.
        FloorHeatDBItem f = FloorItemWith({FloorLinear(c.steep, c.exponent, c.factor, c.resist)});
        f.Flags = c.electric ? FloorHeatDBItem::ElectricFlag : 0;
        f.PowerLimit = c.powerLimit;
        const double q = f.GetPower(c.dT, c.resist, 0, c.limit, c.thetaFmax, c.thetaI, c.thetaU, c.Uu);
        EXPECT_NEAR(q, c.q, 1e-4);
        // The surface temperature and the downward flux are worked out from the rounded output, as
        // a caller would do it, not from the raw characteristic.
        EXPECT_NEAR(f.GetHeatingSurfaceTemperature(q, c.thetaI, c.resist, 0), c.surface, 0.005);
        EXPECT_NEAR(f.GetDownwardPower(q, c.resist, 0, c.thetaI, c.thetaU, c.Uu), c.downward, 1e-4);
    }
    // Before the passes the electric characteristic gives 144.3.
    EXPECT_NEAR(FloorLinear(10, 1, 1, 0.1f).GetPower(14.427, 0, false, 0, 20, 10, 0.5, 0), 144.3, 1e-9);
}

TEST(FloorHeatOutput, CoveringsAreInterpolatedWithinTheirTolerance)
{
    FloorHeatDBItem f = FloorItemWith({FloorLinear(10, 1, 1, 0.05f), FloorLinear(6, 1, 1, 0.15f)});
    // The coverings' outputs are rounded first, to 144.3 and 86.6, and the value between them is
    // left unrounded: halfway it is 115.45, which the tolerance of 0.001 would not accept as
    // 115.5.
    const double first = 144.3, second = FloorHeatRound(6 * 14.427);
    struct Case {
        double R, expected;
    };
    // Slightly outside the coverings the line between them is extended: at 0.0496 it gives 144.3 +
    // 57.7 * 0.004 = 144.53. Further out the output is 0. The margin is narrower below (0.0494
    // fails) than above (0.151 still passes).
    for (const Case &c : {Case{0.05, first}, Case{0.15, second}, Case{0.10, (first + second) / 2},
                          Case{0.0496, first + (first - second) * 0.0004 / 0.1}, Case{0.0494, 0},
                          Case{0.151, second - (first - second) * 0.001 / 0.1}, Case{0.152, 0}}) {
        SCOPED_TRACE(c.R);
        EXPECT_NEAR(f.GetPower(14.427, c.R, 0, false, 0, 20, 0, 0), c.expected, 1e-3);
    }
    FloorHeatDBItem single = FloorItemWith({FloorLinear(10, 1, 1, 0.1f)});
    // One covering gives no line to follow, so within the margin its own output stands unchanged.
    for (double R : {0.0991, 0.1, 0.1009})
        EXPECT_NEAR(single.GetPower(14.427, R, 0, false, 0, 20, 0, 0), first, 1e-4) << R;
    EXPECT_EQ(single.GetPower(14.427, 0.102, 0, false, 0, 20, 0, 0), 0);
    EXPECT_EQ(FloorItemWith({}).GetPower(14.427, 0.1, 0, false, 0, 20, 0, 0), 0);
}

TEST(FloorHeatOutput, TheDistanceChoiceSplitsTheAreaUnlessOneShareIsSmall)
{
    ScopedProgramState state;
    // Exponent 0: the outputs at 100, 150, 200, 250 mm are 100, 80, 60 and
    // 40 W/m² at any temperature difference.
    FloorHeatSurfaceType s = FloorLinear(0, 0, 1, 0.1f, 4);
    // Wider spacing must give less output for the choice to work; the loop replaces the equal
    // steepnesses with falling ones.
    for (size_t i = 0; i < 4; ++i)
        s.LineSteep[i] = 100 - 20 * float(i);
    FloorHeatDBItem f = FloorItemWith({s}, {100, 150, 200, 250});
    FloorHeatDesignData d;
    // The exponent makes the temperatures irrelevant to the output, yet they must differ from one
    // another, because the logarithmic mean refuses equal ones.
    d.ThetaV = 40;
    d.ThetaR = 30;
    d.ThetaI = 20;
    struct Case {
        double area, demand;
        qint16 d1;
        double a1;
        qint16 d2;
        double a2;
    };
    // The demand per square metre is placed between two neighbouring outputs: 1400 / 20 = 70 lies
    // between 80 and 60, so 20 * (70 - 60) / (80 - 60) = 10 m² get the denser spacing. A small
    // share is dropped and the other spacing takes the whole area, even if the demand is then just
    // missed, as with 1215 W. The share of 8 % stays because it is 8 m² large.
    for (const Case &c : {Case{20, 2500, 100, 20, 0, 0},    // even 100 mm falls short
                          Case{20, 500, 250, 12.5, 0, 0},   // 250 mm covers it on 12.5 m²
                          Case{20, 1400, 150, 10, 200, 10}, // half and half
                          Case{20, 1215, 200, 20, 0, 0},    // 3.75 % (0.75 m²) at 150 mm
                          Case{20, 1590, 150, 20, 0, 0},    // 2.5 % (0.5 m²) at 200 mm
                          Case{20, 1260, 150, 3, 200, 17},  // 15 % is kept
                          Case{100, 6160, 150, 8, 200, 92}, // 8 %, but 8 m²
                          Case{0, 1000, 0, 0, 0, 0}}) {     // no area
        SCOPED_TRACE(c.demand);
        d.Area = c.area;
        d.HeatDemand = c.demand;
        const FloorHeatDistanceChoice r = f.ChooseDistances(0.1, d);
        EXPECT_EQ(r.FirstDistance, c.d1);
        EXPECT_NEAR(r.FirstArea, c.a1, 1e-6);
        EXPECT_EQ(r.SecondDistance, c.d2);
        EXPECT_NEAR(r.SecondArea, c.a2, 1e-6);
    }
}

TEST(FloorHeatOutput, WallsMayNeedMoreAreaThanThereIsAndFloorsKeepTheirZoneLimit)
{
    ScopedProgramState state;
    FloorHeatDesignData d;
    d.ThetaV = 40;
    d.ThetaR = 30;
    d.ThetaI = 20;
    d.ThetaU = 10;
    d.Area = 5;
    d.HeatDemand = 1000;
    FloorHeatDBItem floor = FloorItemWith({FloorLinear(5, 1.05f, 1, 0)});
    // The arguments are the covering's resistance, the index of the distance and the design data;
    // the outcome is left in Results, where the distance appears in millimetres and not as the
    // index.
    floor.EvaluateDistance(0, 0, d);
    EXPECT_EQ(floor.Results.Distance, 100);
    EXPECT_NEAR(floor.Results.SpecificPower, 82.4, 1e-4);
    // 1000 W would need 12.1 m², but a floor field ends at the 5 m² there are. Its output is then
    // 5 * 82.4 = 412 W.
    EXPECT_EQ(floor.Results.RequiredArea, 5);
    EXPECT_NEAR(floor.Results.Power, 5 * 82.4, 1e-3);
    EXPECT_NEAR(floor.Results.SurfaceTemperature, 27.55, 0.005);
    FloorHeatDBItem wall = FloorItemWith({FloorLinear(5, 1.05f, 1, 0)});
    wall.Flags = FloorHeatDBItem::WallHeatingFlag;
    wall.EvaluateDistance(0, 0, d);
    // For a wall the area is not cut to the 5 m² given, so the caller sees how much wall the
    // demand asks for.
    EXPECT_NEAR(wall.Results.RequiredArea, FloorHeatRound(1000 / 82.4), 1e-5);
    EXPECT_TRUE(wall.IsSurfaceTemperatureAllowed());

    struct Case {
        qint16 zone;
        float temperature;
        bool allowed;
    };
    // The limit itself is still allowed: 29 °C in zone 0, 35 in zone 1 and 33 in zone 2. Zone and
    // temperature are written straight into Results, so the rule is tested apart from the
    // calculation.
    for (const Case &c : {Case{0, 29.0f, true}, Case{0, 29.05f, false}, Case{1, 35.0f, true}, Case{1, 35.05f, false},
                          Case{2, 33.0f, true}, Case{2, 33.05f, false}}) {
        floor.Results.Zone = c.zone;
        floor.Results.SurfaceTemperature = c.temperature;
        EXPECT_EQ(floor.IsSurfaceTemperatureAllowed(), c.allowed) << c.zone << " " << c.temperature;
    }
}

TEST(FloorHeatOutput, TheResultRowShowsHeatingAndCoolingPerColumn)
{
    ScopedProgramState state;
    FloorHeatDBItem f = FloorItemWith({FloorLinear(5, 1.05f, 1, 0)});
    FloorHeatDesignData d;
    d.ThetaV = 40;
    d.ThetaR = 30;
    d.ThetaI = 20;
    d.ThetaU = 20;
    d.Area = 5;
    d.HeatDemand = 1000;
    // The zone is an input that the caller sets in Results; the red mark on the surface
    // temperature further down depends on it.
    f.Results.Zone = 0;
    f.EvaluateDistance(0, 0, d);
    TListHeaderFormat format;
    for (qint16 id : {0, 1, 2, 3, 4, 11}) {
        TListHeaderFormatCol &c = format.AddColumn(id);
        c.Kind = id == 0 ? 1 : 2;
        c.Precision = 4;
    }
    // Column index 5 is the one with id 11. Being hidden, it adds no entry to the row, which is
    // why four sub-items are expected beside the caption.
    format.GetColumn(5)->Visible = false;
    TListItem row;
    f.FillResultListItem(row, format);
    EXPECT_EQ(row.Caption, QStringLiteral("100"));
    // Each cell shows heating before the slash and cooling after it; the dash stands for an item
    // without cooling data.
    EXPECT_EQ(row.SubItems, (QStringList{QStringLiteral("82.4/-"), QStringLiteral("27.55/-"), QStringLiteral("5/-"),
                                         QStringLiteral("412/-")}));
    // Above the zone's limit the surface temperature is marked red.
    f.Results.SurfaceTemperature = 30;
    EXPECT_EQ(f.GetResultColumnText(*format.GetColumn(2)), QStringLiteral("\\red30/-"));
    // The flag alone turns the dash into a number. The value after it comes from Results, which is
    // set here by hand.
    f.Flags = FloorHeatDBItem::HasCoolingFlag;
    f.Results.CoolingSpecificPower = 35.5f;
    EXPECT_EQ(f.GetResultColumnText(*format.GetColumn(1)), QStringLiteral("82.4/35.5"));

    TListItem covering;
    f.Surfaces[0].SurfaceName = Hun(QStringLiteral("Csempe"));
    f.Surfaces[0].HeatResist = 0.0125f;
    f.Surfaces[0].FillListItem(covering);
    EXPECT_EQ(covering.Caption, QStringLiteral("Csempe"));
    EXPECT_EQ(covering.SubItems, QStringList{QStringLiteral("0.0125")});
    f.Surfaces.push_back(FloorLinear(4, 1, 1, 0.1f));
    f.Surfaces[1].SurfaceName = Hun(QStringLiteral("Parketta"));
    f.TrunkTubeType = Hun(QStringLiteral("Cső"));
    MemoryTreeView tree;
    f.FillTree(tree);
    // The item is the top node and its coverings are the children, in their order in the item.
    ASSERT_EQ(tree.ChildCount(tree.TopLevel(0)), 2);
    EXPECT_EQ(tree.Text(tree.TopLevel(0)), QStringLiteral("F"));
    EXPECT_EQ(tree.Text(tree.Child(tree.TopLevel(0), 1)), QStringLiteral("Parketta"));
    f.AddToDictionary();
    // The dictionary gets the item's name, the trunk pipe type and the names of both coverings.
    for (const char *text : {"F", "Cső", "Csempe", "Parketta"})
        EXPECT_TRUE(ItemDictionary().contains(QString::fromUtf8(text))) << text;
    TListItem line;
    // The distance is handed over as an entry of its own and need not be one of the item's; the
    // index 0 picks the characteristic. The columns are steepness, intersection, exponent, surface
    // factor and estimate code, with the exponent ahead of the factor.
    f.Surfaces[0].FillDistanceListItem(line, {150, QStringLiteral("K-150")}, 0, true);
    EXPECT_EQ(line.Caption, QStringLiteral("150"));
    EXPECT_EQ(line.SubItems, (QStringList{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1.05"),
                                          QStringLiteral("1"), QStringLiteral("K-150")}));
}

TEST(FloorHeatOutput, CoolingFollowsItsOwnCharacteristicAndLimit)
{
    ScopedProgramState state;
    FloorHeatSurfaceType s = FloorLinear(5, 1, 1, 0);
    s.CoolingLineSteep[0] = 5;
    s.CoolingExponent[0] = 1;
    s.CoolingSurfaceTempFactor[0] = 1;
    FloorHeatDBItem f = FloorItemWith({s});
    f.Flags = FloorHeatDBItem::HasCoolingFlag;
    // Supply 16, return 19, room 26 °C: 3 / ln(10 / 7) = 8.411 K.
    const double dTc = FloorHeatDBItem::GetLogMeanDT(-16, -19, -26);
    // In cooling the water is colder than the room. Negating all three temperatures puts the
    // supply on top again, so the one function serves both cases.
    EXPECT_NEAR(dTc, 3 / std::log(10.0 / 7.0), 1e-5);
    // 5 * 8.411 = 42.06, rounded to 42.1.
    EXPECT_NEAR(f.GetCoolingPower(dTc, 0, 0, false, 0, 26), 42.1, 1e-9);
    // The floor may not be colder than 24 °C: 8.92 * 2^(1/0.909) = 19.12.
    EXPECT_NEAR(f.GetCoolingPower(dTc, 0, 0, true, 24, 26), 19.1, 1e-9);
    // This is the limit curve read backwards, now subtracted from the room: 19.122 W/m² lie 2 K
    // below 26 °C.
    EXPECT_NEAR(f.GetCoolingSurfaceTemperature(19.122, 26, 0, 0), 24.0, 1e-4);
    FloorHeatDesignData d;
    d.ThetaV = 40;
    d.ThetaR = 30;
    d.ThetaI = 20;
    d.Area = 10;
    // Cooling is evaluated when the design data ask for it and the item has the cooling flag. Both
    // are needed, as the end of this test shows.
    d.Modes = FloorHeatDesignData::Heating | FloorHeatDesignData::Cooling;
    d.CoolingDemand = 300;
    d.ThetaVc = 16;
    d.ThetaRc = 19;
    d.ThetaIc = 26;
    d.ThetaUc = 26;
    f.EvaluateDistance(0, 0, d);
    EXPECT_NEAR(f.Results.CoolingSpecificPower, 42.1, 1e-4);
    // 300 / 42.1 = 7.13 is rounded to 7.1 before the output is taken from it, so the cooling
    // output is 298.9 W and slightly below the demand.
    EXPECT_NEAR(f.Results.RequiredCoolingArea, 7.1, 1e-5);
    EXPECT_NEAR(f.Results.CoolingPower, 7.1 * 42.1, 1e-3);
    // Without cooling data nothing of cooling is evaluated.
    f.Flags = 0;
    // The design data still ask for cooling and Results still holds 42.1 from the evaluation
    // before. The 0 expected next means that old cooling values are cleared, not left standing.
    f.EvaluateDistance(0, 0, d);
    EXPECT_EQ(f.Results.CoolingSpecificPower, 0);
}

// --- Look-ups ---------------------------------------------------------------------

TEST(FloorHeatLookups, DistancesRegisterSizesAndAxes)
{
    FloorHeatDBItem f = FloorItemWith({}, {100, 150, 200});
    struct Case {
        qint16 asked, index, set;
    };
    // The nearest distance is chosen and written back into the argument. 175 lies midway between
    // 150 and 200 and goes to the smaller; values beyond either end go to the end distance.
    for (const Case &c : {Case{175, 1, 150}, Case{160, 1, 150}, Case{150, 1, 150}, Case{90, 0, 100}, Case{500, 2, 200}}) {
        qint16 d = c.asked;
        EXPECT_EQ(f.FindDistanceIndexOf(d), c.index) << c.asked;
        EXPECT_EQ(d, c.set) << c.asked;
    }
    // This look-up wants an exact match and answers -1 otherwise, so its result must be checked
    // before it is used as an index.
    EXPECT_EQ(f.FindDistanceIndex(175), -1);
    // The entry put in beforehand shows that the list is added to and not cleared.
    QStringList list{QStringLiteral("kept")};
    f.FillDistanceList(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QStringLiteral("100"), QStringLiteral("150"),
                                 QStringLiteral("200")}));

    EXPECT_EQ(FormatTableSizeName(0.6f, 1.2f), QStringLiteral("600*1200"));
    // Metres become whole millimetres by rounding: cutting off 599.9 would give 599 and a name
    // that matches no size.
    EXPECT_EQ(FormatTableSizeName(0.5999f, 1.2f), QStringLiteral("600*1200"));
    f.TableSizes.push_back({QString(), 0.6f, 1.2f, 100, 1, 8.5f, QString()});
    f.TableSizes.push_back({QString(), 0.6f, 1.8f, 100, 0, 0, QString()});
    f.TableSizes.push_back({QStringLiteral("Nagy"), 0.9f, 1.2f, 150, 1, 0, QString()});
    struct Length {
        const char *name;
        float x, y;
        qint16 d;
        float factor;
        double expected;
    };
    // A size's own length of 8.5 comes first. A size with length 0 uses the factor, where 7.2
    // equals 6 * 1.2. With no match by name and distance the length follows from the measures:
    // both 7.8 and 5.4 equal x * y / d + x, for instance 0.72 / 0.15 + 0.6. The x and y passed in
    // count here, not those in the name.
    for (const Length &c : {Length{"900*1200", 0.6f, 1.2f, 100, 0, 7.8},  // named "Nagy": not found by x*y
                            Length{"600*1200", 0.6f, 1.2f, 100, 0, 8.5},
                            Length{"600*1800", 0.6f, 1.2f, 100, 6, 7.2},
                            Length{"600*1800", 0.6f, 1.2f, 150, 6, 5.4},  // other distance
                            Length{"600*1800", 0.6f, 1.2f, 0, 0, 0}}) {    // no distance to run by
        f.RegisterLengthFactor = c.factor;
        EXPECT_NEAR(f.GetTableSizeValue(QString::fromLatin1(c.name), c.x, c.y, c.d), c.expected, 1e-5) << c.name;
    }
    // A size that has a name is found by it, not by its measures; the name made of x and y stands
    // in where none is given.
    EXPECT_NE(f.FindTableSize(QStringLiteral("Nagy")), nullptr);
    EXPECT_EQ(f.FindTableSize(QStringLiteral("900*1200")), nullptr);
    // The 7 shows that a failed look-up leaves the caller's value untouched.
    qint16 suggested = 7;
    EXPECT_FALSE(f.GetTableSizeSuggested(QStringLiteral("1*1"), suggested));
    EXPECT_EQ(suggested, 7);
    EXPECT_TRUE(f.GetTableSizeSuggested(QStringLiteral("600*1200"), suggested));
    EXPECT_EQ(suggested, 1);

    QList<float> xs, ys;
    f.GetTableSizeAxes(xs, ys);
    // Each measure appears once and in rising order, although 0.6 and 1.2 both occur twice among
    // the three sizes.
    EXPECT_EQ(xs, (QList<float>{0.6f, 0.9f}));
    EXPECT_EQ(ys, (QList<float>{1.2f, 1.8f}));
    // The lists start filled to show that they are emptied when the item suggests nothing for an
    // axis.
    QList<bool> xf{true}, yf{true};
    f.GetSuggestedAxisFlags(xf, yf);
    EXPECT_TRUE(xf.isEmpty() && yf.isEmpty());
    f.Suggestedx = {0.9f};
    f.GetSuggestedAxisFlags(xf, yf);
    // The flags run parallel to the axis values: 0.9 is the second x, hence false, true. The y
    // axis has no suggestion and its list stays empty.
    EXPECT_EQ(xf, (QList<bool>{false, true}));
    EXPECT_TRUE(yf.isEmpty());
}

// --- The starter catalogue's system ------------------------------------------------

class FloorHeatStarterTest : public StoreFixture {};

TEST_F(FloorHeatStarterTest, ATiledFieldAt35To28GetsItsOutputAndItsDistances)
{
    const CatalogueLoadResult r =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    FloorHeatDBItem f(QString::fromUtf8("Padlófűtés EN 1264 A típus"), QString());
    ASSERT_TRUE(f.Load());
    // The spacings of EN 1264-2 from 50 to 450 mm and its coverings from
    // R 0 to 0.15 m²K/W, the tiles second.
    ASSERT_EQ(f.Distances.size(), 14u);
    ASSERT_EQ(f.Surfaces.size(), 9u);
    EXPECT_EQ(f.Distances.front().Distance, 50);
    EXPECT_EQ(f.Distances.back().Distance, 450);
    EXPECT_EQ(f.Surfaces.front().HeatResist, 0.0f);
    EXPECT_EQ(f.Surfaces.back().HeatResist, 0.15f);
    // A reference into the item's coverings, good as long as that list is not changed or loaded
    // anew.
    const FloorHeatSurfaceType &tile = f.Surfaces[1];
    EXPECT_EQ(tile.GetName(), QString::fromUtf8("Kerámia burkolat"));

    // EN 1264-2 Annex A at 150 mm under 0.01 m²K/W: B 6.7, a_B =
    // (1/10.8 + 0.045) / (1/10.8 + 0.045/1.2 + 0.01), a_T and a_D one fifth
    // of the way from the tables' R = 0 to R = 0.05 columns.
    const double aB = (1 / 10.8 + 0.045) / (1 / 10.8 + 0.045 / 1.2 + 0.01);
    // 0.2 is 0.01 / 0.05, the place of this resistance between the two columns.
    const double aT = 1.23 + 0.2 * (1.188 - 1.23);
    const double aD = 1.040 + 0.2 * (1.034 - 1.040);
    // At 150 mm the exponent of aT is 1 - 2 = -1, and that of aD is 250 * -0.003 = -0.75. The
    // result is about 5.235 W/m²K.
    const double kH = 6.7 * aB * std::pow(aT, 1 - 0.15 / 0.075) * std::pow(aD, 250 * (0.017 - 0.020));
    // The variable cannot be const, since the look-up writes the distance found back into it.
    qint16 spacing = 150;
    const int i = f.FindDistanceIndexOf(spacing);
    ASSERT_EQ(i, 4);
    EXPECT_NEAR(tile.LineSteep[size_t(i)], kH, 1e-3);
    FloorHeatDesignData d;
    d.ThetaV = 35;
    d.ThetaR = 28;
    d.ThetaI = 20;
    d.ThetaU = 20;
    d.Area = 20;
    d.HeatDemand = 1300;
    // The limit is in force here but does not cut: the expected output is still the plain
    // characteristic, well below the limit.
    d.Limit = true;
    d.ThetaFmax = 29;
    f.Results.Zone = 0;
    const double dT = 7 / std::log(15.0 / 8.0); // 11.136 K
    // Passing the covering's own stored resistance picks exactly this covering, so no
    // interpolation blurs the comparison.
    f.EvaluateDistance(tile.HeatResist, i, d);
    EXPECT_NEAR(f.Results.SpecificPower, FloorHeatRound(kH * dT), 1e-4);
    EXPECT_NEAR(f.Results.SpecificPower, 58.3, 1e-4);
    EXPECT_EQ(f.Results.RequiredArea, 20); // 22.3 m² would be needed
    EXPECT_NEAR(f.Results.Power, 1166, 0.01);
    EXPECT_NEAR(f.Results.SurfaceTemperature, 20 + std::pow(58.3 / 8.92, 0.909), 1e-3);
    EXPECT_TRUE(f.IsSurfaceTemperatureAllowed());

    // 1300 W need 65 W/m²: between 100 mm (67.1) and 125 mm (62.6), so
    // 53 % of the area at 100 mm.
    const double q125 = FloorHeatRound(tile.LineSteep[size_t(f.FindDistanceIndex(125))] * dT);
    EXPECT_NEAR(q125, 62.6, 1e-4);
    // The same design data are used as for the single distance, now with the item looking for the
    // two spacings around 65 W/m².
    const FloorHeatDistanceChoice c = f.ChooseDistances(tile.HeatResist, d);
    EXPECT_EQ(c.FirstDistance, 100);
    EXPECT_NEAR(c.FirstArea, FloorHeatRound(20 * (65 - 62.6) / (67.1 - 62.6)), 1e-6);
    EXPECT_NEAR(c.FirstArea, 10.7, 1e-6);
    EXPECT_EQ(c.SecondDistance, 125);
    // The second area is what the rounded first one leaves of the 20 m², so the two add up to the
    // whole field.
    EXPECT_NEAR(c.SecondArea, 9.3, 1e-6);
}

// A field's area is what its room's demand needs at the field's output per
// square metre, at most the floor still free; its output is that area times
// the output per square metre. So a smaller field can give more than a larger
// one: 769 W over 5 m² at 100 mm, where at 200 mm the same demand would need
// more floor than the 5.2 m² that are free, and the field that takes them all
// gives less.
TEST_F(FloorHeatStarterTest, AFieldAtAWiderSpacingTakesTheFreeFloorAndGivesLess)
{
    const CatalogueLoadResult r =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    FloorHeatDBItem f(QString::fromUtf8("Padlófűtés EN 1264 A típus"), QString());
    ASSERT_TRUE(f.Load());
    const FloorHeatSurfaceType &tile = f.Surfaces[1];
    ASSERT_EQ(tile.GetName(), QString::fromUtf8("Kerámia burkolat"));
    FloorHeatDesignData d;
    d.ThetaV = 52;
    d.ThetaR = 40;
    d.ThetaI = 20;
    d.ThetaU = 20;
    d.Area = 5.2;
    d.HeatDemand = 769;
    const double dT = 12 / std::log(32.0 / 20.0); // 25.53 K

    const int dense = f.FindDistanceIndex(100);
    // The index becomes an unsigned array index a few lines on. A -1 would turn into a huge number
    // there, so the test stops here if the distance is missing.
    ASSERT_GE(dense, 0);
    f.EvaluateDistance(tile.HeatResist, dense, d);
    const double q100 = FloorHeatRound(tile.LineSteep[size_t(dense)] * dT);
    EXPECT_NEAR(f.Results.SpecificPower, q100, 1e-4);
    EXPECT_NEAR(q100, 153.9, 1e-4);
    EXPECT_NEAR(f.Results.RequiredArea, 5.0, 1e-6) << "769 W / 153.9 W/m²";
    EXPECT_NEAR(f.Results.Power, 5.0 * q100, 0.01);
    // 5.0 * 153.9 = 769.5 W. The demand is met because 4.997 m² was rounded up to 5.0; an area
    // rounded down would end slightly below it.
    EXPECT_GE(f.Results.Power, d.HeatDemand);

    const int wide = f.FindDistanceIndex(200);
    ASSERT_GE(wide, 0);
    // The second evaluation overwrites Results, so all checks on the 100 mm field have to stand
    // before this call.
    f.EvaluateDistance(tile.HeatResist, wide, d);
    const double q200 = FloorHeatRound(tile.LineSteep[size_t(wide)] * dT);
    EXPECT_NEAR(f.Results.SpecificPower, q200, 1e-4);
    EXPECT_NEAR(q200, 116.5, 1e-4);
    EXPECT_NEAR(f.Results.RequiredArea, 5.2, 1e-6) << "6.6 m² would be needed";
    EXPECT_NEAR(f.Results.Power, 5.2 * q200, 0.01);
    // 5.2 * 116.5 = 605.8 W on the larger area, against 769.5 W on 5.0 m² at the denser spacing.
    EXPECT_LT(f.Results.Power, d.HeatDemand);
}

} // namespace
} // namespace devicedbtest
