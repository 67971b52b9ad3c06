// Radiator sub-type macros: expansion, derivation from explicit sizes and
// the whole-item tool that replaces the sizes by macros.

#include "ItemsTestSupport.h"

namespace devicedbtest {
namespace {

// The helpers build items in memory only. TwoAxes comes first, because the sizes that AddSizes
// appends point at entries of the last axis by index.
class RadiatorMacroTest : public StoreFixture {
protected:
    // Two axes: one height of 600, and the last axis of the given entries.
    static std::unique_ptr<RadiatorDBItem> TwoAxes(qint16 lastType, const QList<std::pair<const char *, int>> &last)
    {
        auto r = std::make_unique<RadiatorDBItem>(QStringLiteral("R"), QStringLiteral("P"));
        r->DimensionCount = 2;
        r->DimensionLists[0].Type = 2;
        OneRadiatorDimension h;
        h.DimensionString = Hun(QStringLiteral("600"));
        // Only the text 600 is set. The numeric Value keeps its default, so the GenerateMacros
        // test can see the common height arrive there.
        r->DimensionLists[0].Dimensions.push_back(h);
        r->DimensionLists[1].Type = lastType;
        for (const auto &[text, value] : last) {
            OneRadiatorDimension d;
            d.DimensionString = Hun(QString::fromUtf8(text));
            d.Value = qint16(value);
            r->DimensionLists[1].Dimensions.push_back(d);
        }
        return r;
    }
    static void AddSizes(RadiatorDBItem &r, const QString &mainName,
                         const QList<std::tuple<const char *, int, int, float>> &sizes)
    {
        RadiatorMainType t;
        t.MainTypeName = Hun(mainName);
        // The main types share one SubTypes list, so a new one starts where the list ends now:
        // after three sizes of a first type, the second gets FirstSubType 3. It must be read
        // before the loop appends.
        t.FirstSubType = qint16(r.SubTypes.size());
        t.SubTypeCount = qint16(sizes.size());
        for (const auto &[name, index, length, power] : sizes) {
            RadiatorSubType s;
            s.Name = Hun(QString::fromUtf8(name));
            s.DimensionIndex = qint16(index);
            s.Length = qint16(length);
            s.Height = 600;
            s.Power = power;
            s.Exponent = 1.3f;
            r.SubTypes.push_back(s);
        }
        r.MainTypes.push_back(t);
    }
};

TEST_F(RadiatorMacroTest, SectionCountsScaleTheLengthWithTheSizeCorrection)
{
    auto r = TwoAxes(1, {{"10", 10}, {"20", 20}});
    RadiatorMainType t;
    // From and To are inclusive indexes into the last axis, so 0 to 1 gives two sizes.
    t.Macro.From = 0;
    t.Macro.To = 1;
    t.Macro.Length = 50;
    t.Macro.SizeCorrection = 20;
    t.Macro.Power = 100;
    t.Macro.Name = Hun(QStringLiteral("T {S}"));
    std::vector<RadiatorSubType> out;
    EXPECT_EQ(t.ExpandMacro(*r, out, 0), 2);
    // Entry value times Length plus SizeCorrection: 10 * 50 + 20 = 520 and 20 * 50 + 20 = 1020.
    // The power has no correction here: 20 * 100 = 2000.
    EXPECT_EQ(out[0].Length, 520);
    EXPECT_EQ(out[1].Length, 1020);
    EXPECT_EQ(out[1].Power, 2000);
    EXPECT_EQ(out[1].Name.GetText(), QStringLiteral("T 20"));
    // A main type whose macro was left unset is inactive: expansion returns 0 and must leave its
    // explicit range of sizes alone.
    RadiatorMainType inactive;
    inactive.FirstSubType = 3;
    inactive.SubTypeCount = 2;
    EXPECT_EQ(inactive.ExpandMacro(*r, out, 0), 0);
    EXPECT_EQ(inactive.FirstSubType, 3);
    EXPECT_EQ(inactive.SubTypeCount, 2);
}

TEST_F(RadiatorMacroTest, CreateMacroFindsTheLinearLawAndTheNamePattern)
{
    auto r = TwoAxes(1, {{"500", 500}, {"1000", 1000}});
    AddSizes(*r, QStringLiteral("X"), {{"X 500", 0, 500, 600}, {"X 1000", 1, 1000, 1200}});
    EXPECT_EQ(r->MainTypes[0].CreateMacro(*r), 0);
    const RadiatorSubTypeMacro &m = r->MainTypes[0].Macro;
    // Power counts per 1000 of the axis value: 600 W at 500 and 1200 W at 1000 lie on one line
    // through zero, hence the correction of 0.
    EXPECT_EQ(m.Power, 1200);
    EXPECT_EQ(m.PowerCorrection, 0);
    EXPECT_EQ(m.Length, 0);
    EXPECT_EQ(m.Name.GetText(), QStringLiteral("X {S}"));
    EXPECT_EQ(m.From, 0);
    EXPECT_EQ(m.To, 1);

    auto k = TwoAxes(0, {{"6", 6}, {"8", 8}});
    AddSizes(*k, QStringLiteral("K6"), {{"K6 6", 0, 600, 600}, {"K6 8", 1, 800, 800}});
    EXPECT_EQ(k->MainTypes[0].CreateMacro(*k), 0);
    // The text 6 occurs twice in "K6 6". Only replacing the last one gives a pattern that also
    // fits "K6 8".
    EXPECT_EQ(k->MainTypes[0].Macro.Name.GetText(), QStringLiteral("K6 {S}"));

    // A size off the line is refused with its number.
    auto off = TwoAxes(1, {{"500", 500}, {"750", 750}, {"1000", 1000}});
    // The outer two sizes give 1.2 W per mm, so 750 should have 900 W and the 950 W given here is
    // off.
    AddSizes(*off, QStringLiteral("X"), {{"X 500", 0, 500, 600}, {"X 750", 1, 750, 950}, {"X 1000", 2, 1000, 1200}});
    EXPECT_EQ(off->MainTypes[0].CreateMacro(*off), 8);
}

TEST_F(RadiatorMacroTest, GeneratedMacrosGiveTheSizesBackThroughTheStore)
{
    // Type 22 leaves out entry 1 (600) and type 11 leaves out entry 2 (800), so each has a gap
    // inside its range.
    auto r = TwoAxes(1, {{"400", 400}, {"600", 600}, {"800", 800}, {"1000", 1000}});
    AddSizes(*r, QStringLiteral("22"),
             {{"22/600/400", 0, 400, 500}, {"22/600/800", 2, 800, 1000}, {"22/600/1000", 3, 1000, 1250}});
    AddSizes(*r, QStringLiteral("11"), {{"11/600/600", 1, 600, 450}, {"11/600/1000", 3, 1000, 750}});
    r->SubTypes[1].Current = 0;
    // GenerateMacros empties SubTypes, so the sizes to compare with are copied first.
    const std::vector<RadiatorSubType> before = r->SubTypes;
    ASSERT_TRUE(r->GenerateMacros());
    EXPECT_TRUE(r->SubTypes.empty());
    EXPECT_TRUE(r->AllMainTypesHaveMacros());
    EXPECT_EQ(r->MainTypes[0].Macro.Exceptions, QStringLiteral("1"));
    // Both lists hold axis indexes, not positions in SubTypes: the size marked not current is
    // SubTypes[1], but its length 800 is entry 2.
    EXPECT_EQ(r->MainTypes[0].Macro.NotCurrents, QStringLiteral("2"));
    // The common height went to the fixed axis.
    EXPECT_EQ(r->DimensionLists[0].Dimensions[0].Value, 600);
    EXPECT_EQ(r->MainTypes[0].Macro.Height, 0);
    // Only macros are left to store, so the sizes compared below come from their expansion during
    // Load, in the old order.
    r->Store(Store());
    RadiatorDBItem back(QStringLiteral("R"), QString());
    ASSERT_TRUE(back.Load());
    ASSERT_EQ(back.SubTypes.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(back.SubTypes[i].Name.GetText(), before[i].Name.GetText());
        // The power is recomputed from the macro's factor, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(back.SubTypes[i].Power, before[i].Power, 1e-3);
        EXPECT_EQ(back.SubTypes[i].Length, before[i].Length);
        EXPECT_EQ(back.SubTypes[i].Height, 600);
        EXPECT_EQ(back.SubTypes[i].Current, before[i].Current);
    }

    auto single = TwoAxes(1, {{"400", 400}});
    AddSizes(*single, QStringLiteral("S"), {{"S 400", 0, 400, 500}});
    // This must exist before GenerateMacros runs, so that the message about the refused type is
    // caught in Messages.
    ScriptedPrompts prompts;
    // One size is a single point and fixes no line. The tool returns false, names the main type in
    // the caption and leaves the macro inactive.
    EXPECT_FALSE(single->GenerateMacros());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Caption, QStringLiteral("S"));
    EXPECT_FALSE(single->MainTypes[0].Macro.IsActive());
}

} // namespace
} // namespace devicedbtest
