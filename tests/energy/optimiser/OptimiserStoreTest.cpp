// What the optimiser keeps: the stored price rules and the systems library
// in the project, the discount rates in the registry; each read back as it
// was written, a damaged record refused with a message.

#include "OptimiserSample.h"
#include "../../model/buildings/BuildingProject.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"

#include "energy/optimiser/OptimiserSetup.h"
#include "energy/optimiser/OptimiserStore.h"

#include "core/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a rule with every listed field filled in. Kind 0 and the other kinds differ in type code,
// group, price type and mode, so a reader that mixes up the two would fail the comparison.
OptimiserSaveItem Rule(qint16 kind, const char *row, const char *variant, float price, const char *mark)
{
    OptimiserSaveItem rule;
    rule.Kind = kind;
    rule.TypeCode = kind == 0 ? 10 : 5;
    rule.RowName = QString::fromUtf8(row);
    rule.VariantName = QString::fromUtf8(variant);
    rule.VariantGroup = kind == 0 ? 7 : 0;
    rule.Price = price;
    rule.PriceType = kind == 0 ? 1 : 2;
    rule.GroupMark = QString::fromUtf8(mark);
    rule.Mode = kind == 0 ? 1 : 3;
    // Three different values, so that swapped factors would show.
    rule.AirChangeFactors = {0.5f, 0.25f, 0.125f};
    return rule;
}

} // namespace

TEST(OptimiserStore, StoredRulesAreReadBackExactlyInTheirLayout)
{
    const std::vector<OptimiserSaveItem> rules{Rule(0, "Fa ablak", "Műanyag ablak Uw=0,8", 123456.5f, "ablakok"),
                                               Rule(1, "Gázkazán", "Kondenzációs kazán", 900000, "")};
    const QByteArray data = WriteStoredRules(rules);
    EXPECT_EQ(ReadStoredRules(data), rules);
    // Version 67, then the first chunk tagged with its kind, its reserved
    // fields 0; the end mark 100 closes the record.
    MyMemoryStream stream(data);
    // The tag and the reserved fields start at -1, so the zeros expected below must really come
    // from the stream.
    qint16 version = 0, tag = -1, length = 0, type = 0, reserved16 = -1;
    qint32 reserved32 = -1;
    StreamReadShort(stream, version);
    StreamReadShort(stream, tag);
    StreamReadShort(stream, length);
    StreamReadShort(stream, type);
    StreamReadShort(stream, reserved16);
    StreamReadInt(stream, reserved32);
    EXPECT_EQ(version, 67);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(type, 10);
    EXPECT_EQ(reserved16, 0);
    EXPECT_EQ(reserved32, 0);
    // The length counts the chunk's bytes after it: the second rule's tag
    // follows.
    stream.SetPosition(2 + 4 + length);
    // The position skips 2 bytes of version, 2 of tag, 2 of length and then the first chunk
    // itself.
    StreamReadShort(stream, tag);
    EXPECT_EQ(tag, 1);
    // The end mark is a 16-bit value with its low byte first, hence 100 and then 0 as the last two
    // bytes.
    EXPECT_EQ(quint8(data.at(data.size() - 2)), 100);
    EXPECT_EQ(quint8(data.at(data.size() - 1)), 0);
    EXPECT_TRUE(ReadStoredRules(WriteStoredRules({})).empty());
}

TEST(OptimiserStore, APriceRuleIsUpdatedByItsKeysAndPrefillsTheDialog)
{
    std::vector<OptimiserSaveItem> rules;
    // StoreRule returns a reference to the entry with these five keys, adding one if there is
    // none. The second call meets the first entry and turns 100 into 200; group 4 differs in one
    // key and makes a second entry.
    StoreRule(rules, 0, 10, "Ablak", 3, "Új ablak").Price = 100;
    StoreRule(rules, 0, 10, "Ablak", 3, "Új ablak").Price = 200;
    StoreRule(rules, 0, 10, "Ablak", 4, "Új ablak").Price = 300;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].Price, 200);
    const OptimiserSaveItem *found = FindRule(rules, 0, 10, "Ablak", 4, "Új ablak");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Price, 300);
    // A different kind finds nothing, and neither does a name with a trailing space: the keys must
    // match exactly.
    EXPECT_EQ(FindRule(rules, 1, 10, "Ablak", 4, "Új ablak"), nullptr);
    EXPECT_EQ(FindRule(rules, 0, 10, "Ablak ", 4, "Új ablak"), nullptr);
}

TEST(OptimiserStore, DiscountRatesTextKeepsItsCellsAndEmptyCellsRepeatTheYearBefore)
{
    // Three cells are given; the other 17 come back empty and not as an error.
    const std::array<QString, 20> cells = DiscountRateCells(QStringLiteral("2;;3"));
    EXPECT_EQ(cells[0], QStringLiteral("2"));
    EXPECT_TRUE(cells[1].isEmpty());
    EXPECT_EQ(cells[2], QStringLiteral("3"));
    for (size_t i = 3; i < 20; ++i)
        EXPECT_TRUE(cells[i].isEmpty()) << i;
    // Every cell is followed by a separator, the last one included: three for the first cells and
    // 17 for the empty rest, 20 in all.
    EXPECT_EQ(DiscountRatesText(cells), QStringLiteral("2;;3;") + QString(17, QLatin1Char(';')));
    EXPECT_EQ(DiscountRateCells(DiscountRatesText(cells)), cells);
    // Year 2 is empty and takes the 2 of year 1; years 4 to 20 take the 3 of year 3.
    const std::array<float, 20> rates = DiscountRatesOf(cells);
    EXPECT_EQ(rates[0], 2);
    EXPECT_EQ(rates[1], 2);
    EXPECT_EQ(rates[2], 3);
    EXPECT_EQ(rates[19], 3);

    std::array<QString, 20> bad = cells;
    bad[1] = QStringLiteral("x");
    // Starts at -1, so the 1 expected below, the zero-based index of the unreadable cell, must
    // have been written by the call.
    int firstBad = -1;
    DiscountRatesOf(bad, &firstBad);
    EXPECT_EQ(firstBad, 1);
    // With no earlier year to repeat, empty cells give a rate of 0.
    std::array<QString, 20> none;
    EXPECT_EQ(DiscountRatesOf(none), (std::array<float, 20>{}));
}

// Each test gets a freshly built project, so records written or damaged in one test do not reach
// the next.
class OptimiserProjectRecords : public ::testing::Test {
protected:
    OptimiserSampleProject m_sample;
};

TEST_F(OptimiserProjectRecords, RulesAndLibraryGoIntoTheProjectAndComeBack)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    const std::vector<OptimiserSaveItem> rules{Rule(0, "Fal", "Fal + 10 cm", 15000, "x")};
    SystemsLibrary library;
    // The sample's heating and hot water; the library takes the heating's copy.
    const std::vector<OptimiserSystemItem> systems = CollectSystemRows(m_sample.House);
    ASSERT_EQ(systems.size(), 2u);
    // The name and description are changed on the copy, which leaves the building's own system as
    // it was and gives the record texts of its own to bring back.
    library.push_back(CloneEnergyItem(*systems[0].System, m_sample.Environment().Context));
    library.back()->Name = QStringLiteral("Kondenzációs kazán");
    library.back()->Description = QStringLiteral("98 %");

    // Both records are written within one session, and the reading starts after it has ended.
    project.BeginSession(QStringLiteral("optimiser"));
    ASSERT_TRUE(SaveStoredRules(project, rules));
    ASSERT_TRUE(SaveSystemsLibrary(project, library));
    project.EndSession();

    EXPECT_EQ(LoadStoredRules(project), rules);
    const SystemsLibrary back = LoadSystemsLibrary(project, m_sample.Environment().Context);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->Kind, library[0]->Kind);
    EXPECT_EQ(back[0]->Name, library[0]->Name);
    EXPECT_EQ(back[0]->Description, library[0]->Description);
    // The whole body as it was written.
    MyMemoryStream a, b;
    library[0]->WriteStream(a);
    back[0]->WriteStream(b);
    EXPECT_EQ(a.Data(), b.Data());
}

TEST_F(OptimiserProjectRecords, ADamagedRecordIsRefusedWithAMessageAndTheListStartsEmpty)
{
    ASSERT_TRUE(m_sample.Ok());
    TDataModuleForm &project = m_sample.Project();
    // The rules record is cut after 12 bytes: 6 for version, tag and length, then 6 of the chunk,
    // which ends halfway through its 4-byte reserved field.
    for (const QString &name : {StoredRulesRecordName(), SystemsLibraryRecordName()}) {
        // A version and the start of a chunk cut off in its middle.
        const QByteArray cut = name == StoredRulesRecordName()
                                   ? WriteStoredRules({Rule(0, "Fal", "Fal + 10 cm", 1, "")}).left(12)
                                   : QByteArray::fromHex("43002f00ff00");
        project.BeginSession(QStringLiteral("damage"));
        ASSERT_TRUE(project.CreateItem(OptimiserRecordType, NoID, name) != NoID);
        // The write below takes no name and goes to the current item, so the new record has to be
        // found first.
        ASSERT_TRUE(project.FindItem(OptimiserRecordType, NoID, name));
        MyMemoryStream stream(cut);
        project.WriteCurrentItem(stream);
        project.EndSession();

        // Created anew for each record, so that the count of one message below belongs to this
        // load alone.
        ScriptedPrompts prompts;
        const bool empty = name == StoredRulesRecordName()
                               ? LoadStoredRules(project).empty()
                               : LoadSystemsLibrary(project, m_sample.Environment().Context).empty();
        EXPECT_TRUE(empty) << name.toStdString();
        ASSERT_EQ(prompts.Messages.size(), 1) << name.toStdString();
        EXPECT_EQ(prompts.Messages[0].Caption, name);
        EXPECT_TRUE(prompts.Messages[0].Flags & MB_ICONEXCLAMATION);
    }
    // Without a record there is nothing to say.
    ScriptedPrompts prompts;
    TDataModuleForm &p = m_sample.Project();
    p.BeginSession(QStringLiteral("remove"));
    p.DeleteItem(OptimiserRecordType, NoID, StoredRulesRecordName());
    p.EndSession();
    // A missing record gives the same empty list as a damaged one, but without a message.
    EXPECT_TRUE(LoadStoredRules(p).empty());
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

// A variant whose structures change the sums of a part building writes the
// part with its correction when it is applied.
TEST(OptimiserApplyTest, APartBuildingTakesItsCorrection)
{
    // Declared first and so destroyed last, after the project and the options.
    ScopedProgramState state;
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 6;
    Program().ProjektOptions = &options;
    BuildingProject p;
    const qint32 top = p.AddBuilding(QStringLiteral("Ház"), NoID);
    // The wing lies below the house, which gives the house its single part reference, checked
    // after the calculation.
    p.AddBuilding(QStringLiteral("Szárny"), top);
    Building house = p.Load(QStringLiteral("Ház"));
    const ProjectContext context{&p.project, &options, nullptr};
    ASSERT_TRUE(house.Calculate(context, true, true));
    ASSERT_EQ(house.PartRefs.size(), 1);

    TBuildingVariation variation;
    variation.Code = QString(); // no structure or system change of its own
    TBuildingVariationCorrection correction;
    // The value at index 4 ends up as the part's AirChangeFact, as the check after applying shows.
    // The single correction in the list belongs to the single part.
    correction.Values[4] = 0.7f; // the part's new air change
    variation.Corrections.push_back(correction);
    QString failure;
    // The row and system lists may be empty here because the variation's code names no change in
    // them.
    ASSERT_TRUE(ApplyVariationToProject(variation, {}, {}, house, p.project, &options, &failure))
        << failure.toStdString();
    // Loaded afresh from the project, so the check sees what was stored and not the copy in
    // memory.
    EXPECT_FLOAT_EQ(p.Load(QStringLiteral("Szárny")).AirChangeFact, 0.7f);
    // One undo step takes it back.
    ASSERT_TRUE(p.project.Undo());
    EXPECT_NE(p.Load(QStringLiteral("Szárny")).AirChangeFact, 0.7f);
    // The options are local to this test, so the global pointer is cleared before they go out of
    // scope.
    Program().ProjektOptions = nullptr;
}
