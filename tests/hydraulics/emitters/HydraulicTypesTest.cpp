// The type mapping of the hydraulic bulk change: rules collected from the
// items, replacements taken from the rules' table.

#include "EmitterTestSupport.h"

#include "hydraulics/emitters/HydraulicTypes.h"

using namespace emittertest;

namespace {

// Exercises the two modes of MapItemType, chosen by its last argument. With false it gathers a
// rule for the texts it is shown and returns false; with true it looks the texts up among the
// rules and, on a match, writes the new texts back into the caller's strings. The last test checks
// the rule item alone: its kind's device type, its joined texts and its matching.
class HydraulicTypeMappingTest : public EmitterFixture {};

} // namespace

TEST_F(HydraulicTypeMappingTest, CollectingTheSameTripleTwiceKeepsOneRule)
{
    HydraulicTypeMapping mapping;
    QString type = QStringLiteral("Teszt");
    QString size = QStringLiteral("S1");
    EXPECT_FALSE(mapping.MapItemType(0, type, size, false));
    EXPECT_FALSE(mapping.MapItemType(0, type, size, false));
    QString other = QStringLiteral("S2");
    EXPECT_FALSE(mapping.MapItemType(0, type, other, false));
    // The same texts under another kind are another rule.
    EXPECT_FALSE(mapping.MapItemType(1, type, size, false));
    // Four calls leave three rules: the second call repeats the first one's kind, type and size,
    // while the others differ in size or in kind.
    ASSERT_EQ(mapping.Rules.size(), 3u);
    EXPECT_EQ(mapping.Rules[0].KeyText(), QStringLiteral("0#Teszt#S1"));
    EXPECT_TRUE(mapping.Rules[0].NewType.isEmpty());
    // Collecting changes nothing of the caller's texts.
    EXPECT_EQ(type, QStringLiteral("Teszt"));
    EXPECT_EQ(size, QStringLiteral("S1"));
}

TEST_F(HydraulicTypeMappingTest, ReplacingTakesTheRulesNewTexts)
{
    HydraulicTypeMapping mapping;
    mapping.Rules = {ChangeHydraulicsItem(4, QStringLiteral("Cső"), QStringLiteral("DN15")),
                     ChangeHydraulicsItem(4, QStringLiteral("Cső"), QStringLiteral("DN20")),
                     ChangeHydraulicsItem(8, QStringLiteral("Könyök"), QStringLiteral("90"))};
    mapping.Rules[0].NewType = QStringLiteral("Réz");
    mapping.Rules[0].NewSubType = QStringLiteral("18x1");
    // No new type: nothing is replaced.
    mapping.Rules[1].NewSubType = QStringLiteral("DN25");
    mapping.Rules[2].NewType = QStringLiteral("<Törlés>");
    // The rules were assigned directly here, so the lookup table is built once their new texts are
    // set and before the first replacing call.
    mapping.BuildLookupTable();

    QString type = QStringLiteral("Cső");
    QString size = QStringLiteral("DN15");
    // A match rewrites both strings in place, so each case below sets them again first.
    EXPECT_TRUE(mapping.MapItemType(4, type, size, true));
    EXPECT_EQ(type, QStringLiteral("Réz"));
    EXPECT_EQ(size, QStringLiteral("18x1"));

    type = QStringLiteral("Cső");
    size = QStringLiteral("DN20");
    EXPECT_FALSE(mapping.MapItemType(4, type, size, true));
    EXPECT_EQ(size, QStringLiteral("DN20"));

    // The deletion mark empties the type.
    type = QStringLiteral("Könyök");
    size = QStringLiteral("90");
    EXPECT_TRUE(mapping.MapItemType(8, type, size, true));
    EXPECT_TRUE(type.isEmpty());
    // The rule's new size was never set, and the old "90" does not survive the deletion.
    EXPECT_TRUE(size.isEmpty());

    // A triple no rule names.
    type = QStringLiteral("Cső");
    size = QStringLiteral("DN32");
    // Kind and type agree with two rules; the size DN32 alone makes the lookup miss.
    EXPECT_FALSE(mapping.MapItemType(4, type, size, true));
}

TEST_F(HydraulicTypeMappingTest, KindsBelongToTheirDeviceTypes)
{
    // Kinds 0 to 19 share a device type in pairs, such as 4 and 5 giving 3, and 20 stands alone.
    // Values outside 0 to 20 give 0.
    const struct {
        qint32 Kind;
        qint16 DeviceType;
    } cases[] = {{0, 1}, {1, 1}, {2, 9}, {3, 9}, {4, 3}, {5, 3}, {6, 4}, {7, 4}, {8, 7}, {9, 7}, {10, 6},
                 {11, 6}, {12, 5}, {13, 5}, {14, 8}, {15, 8}, {16, 13}, {17, 13}, {18, 11}, {19, 11}, {20, 10},
                 {21, 0}, {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ChangeHydraulicsItem::DeviceTypeOfKind(c.Kind), c.DeviceType) << c.Kind;
    ChangeHydraulicsItem rule(1, QStringLiteral("Teszt"), QStringLiteral("M"));
    rule.NewType = QStringLiteral("Más");
    rule.NewSubType = QStringLiteral("K");
    EXPECT_EQ(rule.ReplacementText(), QStringLiteral("Más#K"));
    EXPECT_EQ(rule.OldText(), QStringLiteral("Teszt M"));
    EXPECT_EQ(rule.NewText(), QStringLiteral("Más K"));
    EXPECT_TRUE(rule.Matches(1, QStringLiteral("Teszt"), QStringLiteral("M")));
    // Matching is case-sensitive.
    EXPECT_FALSE(rule.Matches(1, QStringLiteral("teszt"), QStringLiteral("M")));
}
