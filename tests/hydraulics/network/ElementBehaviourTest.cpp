// What the network elements do besides storing and calculating: names from
// their connections, dialogs on a copy, the bulk change rules, macro
// settings, list cells, descriptions and the conversion of old projects.

#include "ElementTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/HydraulicData.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "hydraulics/network/GraphItemList.h"
#include "hydraulics/network/HydraulicChanges.h"
#include "hydraulics/network/NetworkElement.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "model/rooms/Room.h"
#include "platform/CodePage.h"
#include "storage/DataModuleForm.h"

#include <QFile>

using namespace networktest;

namespace {

// Records what the elements ask and replaces by a table of (kind, type) →
// (type, size).
class FakeRules : public HydraulicChangeRules {
public:
    // One logged MapItemType call. The defaulted comparison lets a test check the whole log, order
    // included, against an expected list in one step.
    struct Asked {
        qint16 Kind;
        QString Type, Size;
        bool Replace;
        friend bool operator==(const Asked &, const Asked &) = default;
    };
    // The key holds the rule kind and the type but not the size, so an entry matches whatever size
    // is asked with it. A pair that is not in the table means there is no rule.
    std::map<std::pair<qint16, QString>, std::pair<QString, QString>> Table;
    // Mutable because MapItemType is const in the interface but still has to log. Tests clear the
    // log between phases so that the expected list covers one phase only.
    mutable QList<Asked> Calls;

    // Type and size are passed in and out. The call is logged before anything is overwritten, so
    // the log shows the values the element asked with, not the ones it got back.
    bool MapItemType(qint16 kind, QString &type, QString &size, bool replace) const override
    {
        Calls.append({kind, type, size, replace});
        // A collecting call is only logged: it returns false and leaves type and size alone even
        // when the table has a matching entry.
        if (!replace)
            return false;
        const auto it = Table.find({kind, type});
        if (it == Table.end())
            return false;
        // Empty strings in the table are handed over like other values. The bulk change test uses
        // an entry with an empty type to have a resist deleted.
        type = it->second.first;
        size = it->second.second;
        return true;
    }
};

class ElementBehaviourTest : public ElementFixture {
protected:
    // Dialogs and the network flag are registered outside the fixture object and would otherwise
    // carry over to the next test. The dialog of the copy test also captures local variables by
    // reference, so it must not stay registered once that test has returned.
    void TearDown() override
    {
        for (qint16 code : {ItemCode::NormalPoint, ItemCode::NormalSection, ItemCode::PressureLimiter,
                            ItemCode::PressureDifference})
            RegisterItemDialog(code, {});
        // Left set, this flag would keep a later test's elements from taking their connection
        // names from their own name when Modify opens a dialog.
        ProgramHydraulicContext().NetworkOpen = false;
        ElementFixture::TearDown();
    }
    // Builds a column with nothing but its ID set, which is enough for the text cells these tests
    // read.
    static TListHeaderFormatCol Column(qint16 id)
    {
        TListHeaderFormatCol c;
        c.ID = id;
        return c;
    }
};

} // namespace

TEST_F(ElementBehaviourTest, AnElementsNameJoinsAndSplitsItsConnectionNames)
{
    EXPECT_EQ(JoinConnectionNames(QStringLiteral("A"), QStringLiteral("B")), QString::fromUtf16(u"A\u2014B"));
    struct Case {
        const char16_t *Name;
        const char16_t *First, *Second;
    };
    // The split is at the first em dash, so "A—B—C" gives "A" and "B—C" and the second half may
    // contain the separator itself. A dash at either end gives an empty half, which still replaces
    // the earlier name.
    const Case cases[] = {
        {u"A\u2014B", u"A", u"B"},
        {u"A\u2014B\u2014C", u"A", u"B\u2014C"},
        {u"A\u2014", u"A", u""},
        {u"\u2014B", u"", u"B"},
        {u"A-B", u"x", u"y"}, // no separator: unchanged
    };
    for (const Case &c : cases) {
        // Each case starts from the names x and y, so a half that was written can be told from one
        // left alone. The last case expects both to survive, because a plain hyphen is no
        // separator.
        THydraulic h;
        h.ConnectionPoint[0].Name = QStringLiteral("x");
        h.ConnectionPoint[1].Name = QStringLiteral("y");
        SplitIntoConnectionNames(QString::fromUtf16(c.Name), h);
        EXPECT_EQ(h.ConnectionPoint[0].GetName(), QString::fromUtf16(c.First));
        EXPECT_EQ(h.ConnectionPoint[1].GetName(), QString::fromUtf16(c.Second));
    }
    // Each element takes its connection names from its own name.
    TNormalSection s;
    s.SetName(QString::fromUtf16(u"K1\u2014K2"));
    s.ResolveNameMacros();
    EXPECT_EQ(s.Hydraulic.ConnectionPoint[1].GetName(), QStringLiteral("K2"));
    TNormalPoint p;
    // A point's name is not split: all of it becomes the name of its first connection.
    p.SetName(QStringLiteral("K1"));
    p.ResolveNameMacros();
    EXPECT_EQ(p.ConnectionPoint[0].GetName(), QStringLiteral("K1"));
}

TEST_F(ElementBehaviourTest, StoredConnectionNamesThatDifferAnywhereFromTheNamesHalvesAreReplaced)
{
    // The halves of "Node1234—Main-45" against stored names that differ in
    // one unit only, at the start, inside or at the end, or by length.
    const QString name = QString::fromUtf16(u"Node1234\u2014Main-45");
    struct Case {
        const char *First, *Second;
    };
    // The first row already matches and must come out the same. "Node123" and "Main-456" differ
    // from the halves only by length, so a comparison that stopped at the end of the shorter text
    // would wrongly keep them. The hyphen in "Main-45" must stay part of the second half.
    const Case cases[] = {
        {"Node1234", "Main-45"}, {"Xode1234", "Main-45"}, {"Node1X34", "Main-45"}, {"Node1235", "Main-45"},
        {"Node1234", "Main-4X"}, {"Node1234", "Xain-45"}, {"Node123", "Main-45"},  {"Node1234", "Main-456"},
    };
    for (const Case &c : cases) {
        THydraulic h;
        h.ConnectionPoint[0].Name = QString::fromLatin1(c.First);
        h.ConnectionPoint[1].Name = QString::fromLatin1(c.Second);
        SplitIntoConnectionNames(name, h);
        EXPECT_EQ(h.ConnectionPoint[0].Name, QStringLiteral("Node1234")) << c.First << ' ' << c.Second;
        EXPECT_EQ(h.ConnectionPoint[1].Name, QStringLiteral("Main-45")) << c.First << ' ' << c.Second;
    }
}

TEST_F(ElementBehaviourTest, ADialogEditsACopyThatReplacesTheItemOnlyOnOk)
{
    // Stands for the OK button. The dialog captures it by reference, so one registered dialog can
    // answer Cancel first and OK afterwards.
    bool accept = false;
    const DBItem *seen = nullptr;
    // The dialog edits the item before it answers, so a Cancel has real edits to discard. Points
    // are recognised by their class because GetHydraulic returns null for them; the other three
    // kinds are edited through their hydraulic data.
    const auto dialog = [&](DBItem &item, QObject *) {
        seen = &item;
        if (auto *p = dynamic_cast<TNormalPoint *>(&item))
            p->Type = QStringLiteral("edited");
        else if (HydraulicData *h = item.GetHydraulic())
            static_cast<THydraulic *>(h)->Valve[0].Type = QStringLiteral("edited");
        item.SetName(QStringLiteral("edited"));
        return accept;
    };
    for (qint16 code : {ItemCode::NormalPoint, ItemCode::NormalSection, ItemCode::PressureLimiter,
                        ItemCode::PressureDifference})
        RegisterItemDialog(code, dialog);

    TNormalPoint point;
    point.SetName(QStringLiteral("P"));
    TNormalSection section;
    section.SetName(QString::fromUtf16(u"A\u2014B"));
    TPressureLimiter limiter;
    limiter.SetName(QString::fromUtf16(u"C\u2014D"));
    TPressureDifference regulator;
    regulator.SetName(QString::fromUtf16(u"E\u2014F"));
    for (DBItem *item : std::initializer_list<DBItem *>{&point, &section, &limiter, &regulator}) {
        accept = false;
        // Kept as a copy before the first run, since the accepted run below renames the item.
        const QString name = item->GetName();
        EXPECT_FALSE(item->Modify(nullptr));
        // Only the address is compared. The copy may be gone once Modify has returned, so seen
        // must not be dereferenced here.
        EXPECT_NE(seen, item) << "the dialog gets a copy";
        EXPECT_EQ(item->GetName(), name) << "Cancel leaves the item as it was";
        accept = true;
        EXPECT_TRUE(item->Modify(nullptr));
        EXPECT_EQ(item->GetName(), QStringLiteral("edited"));
    }
    // The name alone would not show that the whole copy was taken over; the type fields edited by
    // the dialog must arrive in the item too.
    EXPECT_EQ(point.Type, QStringLiteral("edited"));
    EXPECT_EQ(section.Hydraulic.Valve[0].Type, QStringLiteral("edited"));
    // Outside a network the connection names followed the name before the
    // dialog opened.
    EXPECT_EQ(limiter.Hydraulic.ConnectionPoint[0].GetName(), QStringLiteral("C"));
    // The dialog renamed the point to "edited", yet its connection is still called "P": the names
    // are taken before the dialog opens and are not derived again after OK.
    EXPECT_EQ(point.ConnectionPoint[0].GetName(), QStringLiteral("P"));

    // Inside a network calculation they are left as the network set them.
    ProgramHydraulicContext().NetworkOpen = true;
    // The name would split into "X" and "Y". The connection gets the different name "N0"
    // beforehand, so a split would be visible.
    TPressureLimiter inNetwork;
    inNetwork.SetName(QString::fromUtf16(u"X\u2014Y"));
    inNetwork.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("N0");
    accept = false;
    inNetwork.Modify(nullptr);
    EXPECT_EQ(inNetwork.Hydraulic.ConnectionPoint[0].GetName(), QStringLiteral("N0"));

    // Without a dialog nothing changes.
    RegisterItemDialog(ItemCode::NormalPoint, {});
    // Registering an empty function takes the dialog away. Modify then returns false, the same
    // answer as for Cancel.
    EXPECT_FALSE(point.Modify(nullptr));
}

TEST_F(ElementBehaviourTest, APointMapsItsFittingByTheRulesOfItsKind)
{
    FakeRules rules;
    // Rule kinds come in pairs: the plain kind is asked for a type with a size, the kind plus one
    // for a type without a size. This entry can therefore match only once the point has a size.
    rules.Table[{RulePointFitting, QStringLiteral("T-idom")}] = {QStringLiteral("Osztó"), QStringLiteral("DN15")};
    TNormalPoint p;
    // An empty type ends the call before the rules are asked, even in replacing mode, which is why
    // the log stays empty.
    EXPECT_FALSE(p.ChangeHydraulics(rules, ChangeValves, 1)) << "no fitting, nothing to map";
    EXPECT_TRUE(rules.Calls.isEmpty());
    p.Type = QStringLiteral("T-idom");
    // The last argument 0 only collects. The size is still empty, so the question goes out with
    // the kind plus one and the result is false.
    EXPECT_FALSE(p.ChangeHydraulics(rules, ChangeValves, 0));
    p.Size = QStringLiteral("DN20");
    EXPECT_TRUE(p.ChangeHydraulics(rules, ChangeValves, 1));
    // The second entry shows "DN20", the size before the rule replaced it with "DN15".
    EXPECT_EQ(rules.Calls, (QList<FakeRules::Asked>{{RulePointFitting + 1, "T-idom", "", false},
                                                    {RulePointFitting, "T-idom", "DN20", true}}));
    EXPECT_EQ(p.Type, QStringLiteral("Osztó"));
    EXPECT_EQ(p.Size, QStringLiteral("DN15"));
}

TEST_F(ElementBehaviourTest, TheBulkChangeAsksByCategoryAndRecalculatesAChangedElement)
{
    FakeRules rules;
    TNormalSection s;
    THydraulic &h = s.Hydraulic;
    h.Tube.Type = QStringLiteral("Régi");
    h.Tube.Length = 10;
    // The replacing pass below recalculates the section and expects a pressure loss above zero.
    // That needs an active mode with medium values and a flow, together with the tube length.
    h.Modes[0].Active = 1;
    h.Modes[0].Medium.Ro = 1000;
    h.Modes[0].Medium.Nu = 4.1e-7f;
    h.Modes[0].Volume = 500;
    h.Valve[0].Type = QStringLiteral("Beszabályozó");
    h.Valve[0].Size = QStringLiteral("DN20");
    h.Valve[0].Mode = 2;
    // One resist without a size and one with a size, so that both resist rule kinds are asked.
    h.Resists.resize(2);
    h.Resists[0].Name = QStringLiteral("Könyök");
    h.Resists[1].Name = QStringLiteral("Szűrő");
    h.Resists[1].SizeName = QStringLiteral("DN20");

    // Collecting: every category asks, nothing changes.
    EXPECT_FALSE(s.ChangeHydraulics(rules, ChangePipes | ChangeValves | ChangeResists, 0));
    // The order of the questions is pipe, valve, then resists by index. The pipe and the first
    // resist have no size and so use the kind plus one; the valve and the second resist are asked
    // with their size "DN20".
    EXPECT_EQ(rules.Calls, (QList<FakeRules::Asked>{{RulePipe + 1, "Régi", "", false},
                                                    {RuleValve, "Beszabályozó", "DN20", false},
                                                    {RuleResist + 1, "Könyök", "", false},
                                                    {RuleResist, "Szűrő", "DN20", false}}));
    // Replacing: the pipe becomes the catalogue's, a resist rule that deletes
    // removes the resist, and the section is calculated again.
    rules.Calls.clear();
    rules.Table[{RulePipe + 1, QStringLiteral("Régi")}] = {QStringLiteral("Cső"), QString()};
    // An empty new type means deletion: the resist is taken out of the list instead of being left
    // there without a name.
    rules.Table[{RuleResist + 1, QStringLiteral("Könyök")}] = {QString(), QString()};
    // The mask has no ChangeValves this time, so the valve is outside this pass.
    EXPECT_TRUE(s.ChangeHydraulics(rules, ChangePipes | ChangeResists, 1));
    EXPECT_EQ(h.Tube.Type, QStringLiteral("Cső"));
    // Removing the first resist moves "Szűrő" from index 1 to index 0. A loop that deletes while
    // it walks the list must allow for that shift.
    ASSERT_EQ(h.Resists.size(), 1u);
    EXPECT_EQ(h.Resists[0].Name, QStringLiteral("Szűrő"));
    // The test never set the pressure loss or the recommended size, so both can only come from the
    // calculation that follows a replacement.
    EXPECT_GT(h.Modes[0].TubePressureLoss, 0);
    EXPECT_FALSE(h.Tube.RecommendedSize.isEmpty());

    // A regulator and a limiter map their device by its own rule kinds.
    rules.Calls.clear();
    // Both elements keep their device in Valve[0], as the section does its valve. The kind of rule
    // asked depends on the element, not on the slot.
    TPressureLimiter l;
    l.Hydraulic.Valve[0].Type = QStringLiteral("OV");
    l.Hydraulic.Valve[0].Size = QStringLiteral("DN20");
    TPressureDifference r;
    r.Hydraulic.Valve[0].Type = QStringLiteral("DPC");
    l.ChangeHydraulics(rules, ChangeValves, 0);
    r.ChangeHydraulics(rules, ChangeValves, 0);
    // The limiter's device has a size and uses the plain kind; the regulator's "DPC" has none and
    // uses the kind plus one.
    EXPECT_EQ(rules.Calls, (QList<FakeRules::Asked>{{RuleOverflowValve, "OV", "DN20", false},
                                                    {RuleDiffPressController + 1, "DPC", "", false}}));
}

TEST_F(ElementBehaviourTest, AMediumRuleTakesTheNewMediumsFlowAndNeverDividesByZero)
{
    FakeRules rules;
    rules.Table[{RuleMedium, QStringLiteral("Víz")}] = {QStringLiteral("ismeretlen"), QString()};
    THydraulic h;
    // The kind decides whether a medium rule applies at all: a consumer is asked about its medium,
    // while the section further down is not.
    h.Kind = KindConsumer;
    ModeData &d = h.Modes[0];
    d.Active = 1;
    d.Power = 1000;
    d.Volume = 43;
    d.Medium.MediumType = QStringLiteral("Víz");
    // Flow follows from power divided by specific heat times temperature difference. Here the
    // difference is 70 - 50 = 20 and the specific heat is 0, so an unguarded division of 1000 by
    // 20 * 0 would give infinity.
    d.Medium.ForwardTemperature = 70;
    d.Medium.BackwardTemperature = 50;
    d.Medium.SpecificHeat = 0;
    HydraulicCalcContext context;
    EXPECT_TRUE(ApplyChangeRules(h, rules, ChangeMedia, true, context));
    EXPECT_EQ(h.Modes[0].Medium.MediumType, QStringLiteral("ismeretlen"));
    // The test filled in only Modes[0], yet the second mode must name the new medium as well.
    EXPECT_EQ(h.Modes[1].Medium.MediumType, QStringLiteral("ismeretlen"));
    // A medium the program cannot give a specific heat for leaves no flow,
    // not an infinite one.
    EXPECT_TRUE(std::isfinite(h.Modes[0].Volume));
    // Sections carry no medium of their own to change.
    THydraulic section;
    section.Kind = KindNormalSection;
    rules.Calls.clear();
    // The result is false in a collecting call anyway, so the empty log is what shows that the
    // section was skipped.
    EXPECT_FALSE(ApplyChangeRules(section, rules, ChangeMedia, false, context));
    EXPECT_TRUE(rules.Calls.isEmpty());
}

TEST_F(ElementBehaviourTest, MacroSettingsCopyWhatTheMacroNames)
{
    THydraulic macro;
    macro.ConnectionPoint[0].Size = 20;
    // A size of -1 is copied like any other value and does not count as "not given".
    macro.ConnectionPoint[1].Size = -1;
    macro.Tube.Type = QStringLiteral("Cső");
    macro.Tube.Size = QStringLiteral("DN15");
    macro.Valve[0] = {QStringLiteral("Beszabályozó"), 2, QStringLiteral("DN15"), QString(), QString()};
    macro.Valve[1] = {QStringLiteral("Elzáró"), 4, QString(), QString(), QString()};
    macro.Resists.resize(1);
    macro.Resists[0].Name = QStringLiteral("Könyök");

    THydraulic consumer;
    consumer.Kind = KindConsumer;
    // The macro leaves its insulation type empty. An empty type in the macro means "keep what is
    // there", so this value has to survive the copy.
    consumer.Isolation.Type = QStringLiteral("marad");
    // Three resists beforehand show that CopySettings replaces the list: the result is the macro's
    // single resist, not four.
    consumer.Resists.resize(3);
    consumer.CopySettings(macro);
    EXPECT_EQ(consumer.ConnectionPoint[0].Size, 20);
    EXPECT_EQ(consumer.ConnectionPoint[1].Size, -1);
    EXPECT_EQ(consumer.Tube.Type, QStringLiteral("Cső"));
    EXPECT_EQ(consumer.Tube.Size, QStringLiteral("DN15"));
    EXPECT_EQ(consumer.Isolation.Type, QStringLiteral("marad")) << "the macro names no insulation";
    EXPECT_EQ(consumer.Valve[1].Type, QStringLiteral("Elzáró"));
    EXPECT_EQ(consumer.Valve[1].Mode, 4);
    EXPECT_EQ(consumer.Resists.size(), 1u);

    THydraulic section;
    // With this kind only Valve[0] is taken over, although the macro fills both valves.
    section.Kind = KindNormalSection;
    section.CopySettings(macro);
    EXPECT_EQ(section.Valve[0].Type, QStringLiteral("Beszabályozó"));
    EXPECT_TRUE(section.Valve[1].Type.isEmpty()) << "a section has no second valve";

    // The bulk copy of categories from a macro, through the item base.
    TNormalSection target;
    target.Hydraulic.Valve[1].Type = QStringLiteral("marad");
    // The mask selects what is copied. Resists are not in it, so the target's list stays empty
    // even though the macro has one, and the second valve of a section is again left alone.
    EXPECT_TRUE(target.ApplyHydraulicSettings(ChangePipes | ChangeValves, &macro));
    EXPECT_EQ(target.Hydraulic.Tube.Type, QStringLiteral("Cső"));
    EXPECT_EQ(target.Hydraulic.Valve[0].Mode, 2);
    EXPECT_EQ(target.Hydraulic.Valve[1].Type, QStringLiteral("marad"));
    EXPECT_TRUE(target.Hydraulic.Resists.empty());
    // Without a macro, or with an empty mask, there is nothing to copy and the result is false.
    EXPECT_FALSE(target.ApplyHydraulicSettings(ChangePipes, nullptr));
    EXPECT_FALSE(target.ApplyHydraulicSettings(0, &macro));
}

TEST_F(ElementBehaviourTest, AMacrosTextFormReadsTheSameSettings)
{
    // The first line starts with the two connection sizes, followed by the tube and insulation
    // texts, then type, mode and size for each valve, and last the number of resists, here 2. Each
    // resist has its own line with name and size name second and third, the value sixth and the
    // flags last. Empty texts are written as "" because a missing one would shift the fields after
    // it.
    const QString file = WriteTestFile(dir.filePath(QStringLiteral("m.txt")),
                                       "20 -1 \"Cso\" \"DN15\" \"Szivacs\" \"\" \"V0\" 2 \"DN15\" \"V1\" 4 \"\" 2\r\n"
                                       "1 \"Konyok\" \"\" 0 1 0.5 1 0\r\n"
                                       "2 \"Szuro\" \"DN20\" 20 2 1.5 0 1\r\n");
    TParserStream parser(file);
    THydraulic h;
    // One resist is already present, so the two that are read must land at indexes 1 and 2. This
    // differs from CopySettings, which replaces the list.
    h.Resists.resize(1);
    h.ReadMacroText(parser, 1);
    EXPECT_EQ(h.ConnectionPoint[0].Size, 20);
    EXPECT_EQ(h.ConnectionPoint[1].Size, -1);
    EXPECT_EQ(h.Tube.Type, QStringLiteral("Cso"));
    EXPECT_EQ(h.Isolation.Type, QStringLiteral("Szivacs"));
    EXPECT_EQ(h.Valve[0].Type, QStringLiteral("V0"));
    EXPECT_EQ(h.Valve[0].Mode, 2);
    EXPECT_EQ(h.Valve[1].Mode, 4);
    ASSERT_EQ(h.Resists.size(), 3u) << "the macro's resists are appended";
    EXPECT_EQ(h.Resists[1].Name, QStringLiteral("Konyok"));
    EXPECT_FLOAT_EQ(h.Resists[1].Value, 0.5f);
    EXPECT_EQ(h.Resists[2].NumOf, 2);
    EXPECT_EQ(h.Resists[2].SizeName, QStringLiteral("DN20"));
    EXPECT_EQ(h.Resists[2].ResistFlags, 1);
}

TEST_F(ElementBehaviourTest, TheGraphListGivesARoomsRadiatorNames)
{
    GraphItemList list;
    auto room = std::make_unique<Room>();
    // The first radiator exists but has no name, so index 0 gives an empty text for another reason
    // than the indexes below.
    room->Radiators.resize(2);
    room->Radiators[1].Name = QStringLiteral("R2");
    // The list takes ownership of the room, and the returned number is what later lookups use. The
    // room pointer is empty after the move.
    const qint32 at = list.AddItem(std::move(room), GraphRoom);
    const qint32 section = list.AddItem(std::make_unique<TNormalSection>(), GraphNormalSection);
    EXPECT_EQ(list.GetRadiatorName(at, 1), QStringLiteral("R2"));
    EXPECT_TRUE(list.GetRadiatorName(at, 0).isEmpty());
    // Index 2 is one past the last radiator. An index outside the room, an element that is not a
    // room and an entry the list does not have all give an empty text, so a caller cannot tell
    // these cases from an unnamed radiator.
    EXPECT_TRUE(list.GetRadiatorName(at, 2).isEmpty());
    EXPECT_TRUE(list.GetRadiatorName(at, -1).isEmpty());
    EXPECT_TRUE(list.GetRadiatorName(section, 0).isEmpty());
    EXPECT_TRUE(list.GetRadiatorName(99, 0).isEmpty());
}

TEST_F(ElementBehaviourTest, ListCellsComeFromTheNameAndTheHydraulicColumns)
{
    HydraulicCalcContext context;
    TNormalSection s;
    s.SetName(QString::fromUtf16(u"A\u2014B"));
    s.ResolveNameMacros();
    s.Hydraulic.Tube.Type = QStringLiteral("Cső");
    s.Hydraulic.Tube.Size = QStringLiteral("DN20");
    s.Hydraulic.Tube.Length = 12.5f;
    TListHeaderFormatCol length = Column(6);
    length.Kind = 2;
    length.Precision = 5;
    length.Digits = 1;
    length.FloatFormat = 2;
    EXPECT_EQ(s.GetColumnText(Column(0), context), QString::fromUtf16(u"A\u2014B"));
    // Columns 0 and 22 both show the element's name; column 18 joins type and size with a space,
    // while column 3 gives the type alone.
    EXPECT_EQ(s.GetColumnText(Column(22), context), QString::fromUtf16(u"A\u2014B"));
    EXPECT_EQ(s.GetColumnText(Column(3), context), QStringLiteral("Cső"));
    EXPECT_EQ(s.GetColumnText(Column(18), context), QStringLiteral("Cső DN20"));

    TListHeaderFormat format;
    // The first visible column fills the caption and the following ones become sub-items. The
    // third column is hidden and must not leave an empty cell, so exactly one sub-item is
    // expected.
    format.Columns = {Column(0), Column(22), Column(3)};
    format.Columns[2].Visible = false;
    // Order holds indexes into Columns, not column IDs.
    format.Order = {0, 1, 2};
    TListItem row;
    s.FillListItem(row, &format);
    EXPECT_EQ(row.Caption, QString::fromUtf16(u"A\u2014B"));
    EXPECT_EQ(row.SubItems, QStringList{QString::fromUtf16(u"A\u2014B")});
    TListItem untouched;
    untouched.Caption = QStringLiteral("x");
    // Without a format there are no columns to fill, and the row keeps what it had.
    s.FillListItem(untouched, nullptr);
    EXPECT_EQ(untouched.Caption, QStringLiteral("x"));

    TNormalPoint p;
    p.SetName(QStringLiteral("P"));
    p.Type = QStringLiteral("T-idom");
    // The point has no size of its own, only a recommended one. The size column then reads "Auto",
    // the next column shows the recommendation, and the combined column falls back on it.
    p.RecommendedSize = QStringLiteral("DN15");
    EXPECT_EQ(p.GetColumnText(Column(1)), QStringLiteral("T-idom DN15"));
    EXPECT_EQ(p.GetColumnText(Column(2)), QStringLiteral("T-idom"));
    EXPECT_EQ(p.GetColumnText(Column(3)), QStringLiteral("Auto"));
    EXPECT_EQ(p.GetColumnText(Column(4)), QStringLiteral("DN15"));
    // For this type the size follows directly, without the space that "T-idom" gets.
    p.Type = QStringLiteral("nincs");
    EXPECT_EQ(p.GetColumnText(Column(1)), QStringLiteral("nincsDN15"));
    // Without a type the combined cell is empty, even though a recommended size is still set.
    p.Type.clear();
    EXPECT_TRUE(p.GetColumnText(Column(1)).isEmpty());
}

TEST_F(ElementBehaviourTest, APointsDescriptionNamesItsOtherPointAndConnectionMode)
{
    TNormalPoint p;
    p.ConnectionPoint[0].Name = QStringLiteral("P1");
    p.ConnectionPoint[1].Name = QStringLiteral("P2");
    p.Type = QStringLiteral("T-idom");
    p.Size = QStringLiteral("DN20");
    TPrintfStringStream plain;
    plain.PlainText = true;
    p.WriteDescription(plain, false);
    // For this fitting the second connection is listed as the branch, and no connection mode is
    // written.
    EXPECT_EQ(plain.Text(), QStringLiteral("P1\r\nIdom: T-idom DN20\r\nLeágazás: P2\r\n"));

    p.Type = QStringLiteral("Osztó");
    // With mode 0 a distributor does not list its other point, although "P2" is still stored in
    // the element. With mode 2 below it does, under a different label than the branch of a
    // T-piece.
    p.DealerMode = 0;
    TPrintfStringStream distributor;
    distributor.PlainText = true;
    p.WriteDescription(distributor, false);
    EXPECT_EQ(distributor.Text(), QStringLiteral("P1\r\nIdom: Osztó DN20\r\nMód: egy\r\n"));
    p.DealerMode = 2;
    TPrintfStringStream through;
    through.PlainText = true;
    p.WriteDescription(through, false);
    EXPECT_EQ(through.Text(), QStringLiteral("P1\r\nIdom: Osztó DN20\r\nMásik: P2\r\nMód: át\r\n"));

    // A name with RTF characters is escaped once, and the item keeps it.
    p.Type = QStringLiteral("Szűkítő");
    // The literal stands for the text {P}\1, which contains all three characters that have a
    // meaning in RTF.
    p.ConnectionPoint[0].Name = QStringLiteral("{P}\\1");
    TPrintfStringStream rtf;
    p.WriteRTFEscaped(rtf);
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("\\{P\\}\\\\1"))) << rtf.Text().toStdString();
    // Escaping twice would turn \{ into \\\{, so that sequence must not occur.
    EXPECT_FALSE(rtf.Text().contains(QStringLiteral("\\\\\\{"))) << rtf.Text().toStdString();
    // Escaping must not leak into the element, or each further output would add another layer of
    // backslashes.
    EXPECT_EQ(p.ConnectionPoint[0].Name, QStringLiteral("{P}\\1"));
}

TEST_F(ElementBehaviourTest, CopiesWriteOneTitleAndHeaderRowForSeveralItems)
{
    // Both points are copied into the same stream. It has to remember that title and header are
    // already written, so that the second call only adds its own row.
    TClipboardStream clip;
    TNormalPoint a;
    a.ConnectionPoint[0].Name = QStringLiteral("P1");
    a.Type = QStringLiteral("Osztó");
    a.Size = QStringLiteral("DN20");
    TNormalPoint b = a;
    b.ConnectionPoint[0].Name = QStringLiteral("P2");
    ASSERT_TRUE(a.CopyToClipboard(clip, nullptr));
    ASSERT_TRUE(b.CopyToClipboard(clip, nullptr));
    QStringList titles;
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Row == 0)
            titles << c.Text;
    EXPECT_EQ(titles, QStringList{QStringLiteral("POINTBIFFTITLE0")});
    QStringList second;
    // Row 0 is the title; the header and the first point come before row 3, which belongs to the
    // second point. A repeated header would push that point further down.
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Row == 3)
            second << c.Text;
    // Name, type, size, no other point, the connection mode.
    EXPECT_EQ(second, (QStringList{"P2", "Osztó", "DN20", "", "egy"}));
    // An RTF text may open only once, so the header must no longer be pending after the first
    // copy, and \rtf1 may occur a single time for both points.
    EXPECT_FALSE(clip.RtfHeaderPending);
    EXPECT_EQ(QString::fromLatin1(clip.RtfPart.Data()).count(QStringLiteral("\\rtf1")), 1);

    // A section's row: name, power, flow, the medium's and the hydraulic
    // cells; its resists follow on rows of their own, without a blank row.
    TClipboardStream sections;
    TNormalSection s;
    s.SetName(QString::fromUtf16(u"A\u2014B"));
    s.Hydraulic.Resists.resize(1);
    s.Hydraulic.Resists[0].Name = QStringLiteral("Könyök");
    s.Hydraulic.Resists[0].SetUnique(true);
    TNormalSection t = s;
    t.SetName(QString::fromUtf16(u"B\u2014C"));
    // The second section starts as a copy of the first. Without its resists, the resist cell
    // searched for below can come only from the first section.
    t.Hydraulic.Resists.clear();
    ASSERT_TRUE(s.CopyToClipboard(sections, nullptr));
    ASSERT_TRUE(t.CopyToClipboard(sections, nullptr));
    // The rows are found by the names in column 0 rather than by fixed numbers, so the check does
    // not depend on how many header rows come first.
    QList<qint16> nameRows;
    for (const TClipboardExcelCell &c : sections.Cells)
        if (c.Column == 0 && (c.Text == QString::fromUtf16(u"A\u2014B") || c.Text == QString::fromUtf16(u"B\u2014C")))
            nameRows << c.Row;
    ASSERT_EQ(nameRows.size(), 2);
    // The resist's cells stand on the section's row and end it: the next
    // section follows on the next row, with no blank row between.
    EXPECT_EQ(nameRows[1] - nameRows[0], 1);
    bool resistOnRow = false;
    for (const TClipboardExcelCell &c : sections.Cells)
        resistOnRow |= c.Row == nameRows[0] && c.Text == QStringLiteral("Könyök");
    EXPECT_TRUE(resistOnRow);
    // The text part is stored in the ANSI code page and has to be decoded first, since the em dash
    // has a different code there than in Unicode.
    EXPECT_TRUE(CodePage::Decode(CodePage::Ansi, sections.TextPart.Data())
                    .startsWith(QString::fromUtf16(u"A\u2014B\r\nQ: ")));
}

TEST_F(ElementBehaviourTest, AnOldProjectsElementsAreRenamedAfterTheirConnections)
{
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    project.BeginSession(QStringLiteral("setup"));
    TNormalSection s;
    s.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("K1");
    s.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("K2");
    project.CreateItem(ItemCode::NormalSection, NoID, QStringLiteral("régi"));
    // The element gets the same name as the record just created for it. That old name is unrelated
    // to its connections K1 and K2, which is what the conversion has to correct.
    s.SetName(QStringLiteral("régi"));
    s.SaveToDB(project);
    // A record that does not read stays as it is stored.
    project.CreateItem(ItemCode::NormalSection, NoID, QStringLiteral("sérült"));
    TMemoryStream broken(Hex("3600 0100 0800 0000"));
    // The bytes go straight into the record created last, without an element's SaveToDB in
    // between.
    project.WriteCurrentItem(broken);
    TPressureLimiter l;
    l.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("L1");
    l.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("L2");
    project.CreateItem(ItemCode::PressureLimiter, NoID, QStringLiteral("x"));
    l.SetName(QStringLiteral("x"));
    l.SaveToDB(project);
    TNormalPoint p;
    p.ConnectionPoint[0].Name = QStringLiteral("N1");
    project.CreateItem(ItemCode::NormalPoint, NoID, QStringLiteral("y"));
    p.SetName(QStringLiteral("y"));
    p.SaveToDB(project);
    project.EndSession();

    // The conversion runs in a session of its own, after the one that stored the elements has
    // ended.
    project.BeginSession(QStringLiteral("convert"));
    TNormalSection::RenameAllByNodes(project);
    TPressureLimiter::ConvertOldProjectItems(project);
    // The project holds no pressure difference regulator, so this call also covers a conversion
    // that finds nothing to convert.
    TPressureDifference::ConvertOldProjectItems(project);
    TNormalPoint::ConvertOldProjectItems(project);
    project.EndSession();

    EXPECT_TRUE(project.FindItem(ItemCode::NormalSection, NoID, QString::fromUtf16(u"K1\u2014K2")));
    // The record is renamed, not duplicated: the old name must no longer be found.
    EXPECT_FALSE(project.FindItem(ItemCode::NormalSection, NoID, QStringLiteral("régi")));
    EXPECT_TRUE(project.FindItem(ItemCode::NormalSection, NoID, QStringLiteral("sérült")));
    // Elements with two connections get the joined name "L1—L2". A point takes the name of its
    // first connection alone, hence "N1" below.
    EXPECT_TRUE(project.FindItem(ItemCode::PressureLimiter, NoID, QString::fromUtf16(u"L1\u2014L2")));
    ASSERT_TRUE(project.FindItem(ItemCode::NormalPoint, NoID, QStringLiteral("N1")));
    // A fresh point is loaded to check the stored data itself, not just the name under which the
    // record is found.
    TNormalPoint back;
    back.SetName(QStringLiteral("N1"));
    ASSERT_TRUE(back.LoadFromRecord(project));
    EXPECT_EQ(back.ConnectionPoint[0].GetName(), QStringLiteral("N1"));
}

TEST_F(ElementBehaviourTest, TheItemFactoryMakesEveryElementKind)
{
    const std::pair<qint16, const char *> kinds[] = {{FactoryType::NormalSection, "TNormalSection"},
                                                     {FactoryType::NormalPoint, "TNormalPoint"},
                                                     {FactoryType::PressureLimiter, "TPressureLimiter"},
                                                     {FactoryType::PressureDifference, "TPressureDifference"}};
    // The class name is used only in the failure message, to tell which kind the factory did not
    // make.
    for (const auto &[kind, name] : kinds) {
        std::unique_ptr<DBItem> item(CreateDBItem(kind));
        ASSERT_NE(item, nullptr) << name;
    }
    std::unique_ptr<DBItem> section(CreateDBItem(FactoryType::NormalSection));
    EXPECT_NE(dynamic_cast<TNormalSection *>(section.get()), nullptr);
    EXPECT_NE(section->GetHydraulic(), nullptr);
    std::unique_ptr<DBItem> point(CreateDBItem(FactoryType::NormalPoint));
    // A point keeps its fitting in its own members and has no hydraulic data to hand out. Code
    // that works on items of mixed kinds must check this pointer for null.
    EXPECT_EQ(point->GetHydraulic(), nullptr);
}
