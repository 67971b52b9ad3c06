/*
 * Checks how the font attributes of lists and reports are read from the settings, scaled for the
 * dialogs, handed to fonts and controls, and stored again. The fixture installs one language and
 * options with a scaling of 125. Constructing an attributes object does the reading, so a test
 * that needs stored values writes them first. A save followed by a new object then shows what was
 * really kept.
 */
#include "SettingsTestSupport.h"

#include "core/ProgramState.h"
#include "storage/ListFontAttributes.h"

namespace {

// Stand-ins of a font and a control: the attributes need only these calls.
struct FakeFont {
    QString Family = QStringLiteral("Own");
    int Points = 7;
    QString family() const { return Family; }
    int pointSize() const { return Points; }
    void setFamily(const QString &f) { Family = f; }
    void setPointSize(int p) { Points = p; }
};
// font() hands out a copy, so a change to it reaches the control only through setFont().
struct FakeControl {
    QString Text;
    FakeFont Font;
    void setText(const QString &t) { Text = t; }
    FakeFont font() const { return Font; }
    void setFont(const FakeFont &f) { Font = f; }
};

class ListFontAttributesTest : public SettingsTest {
protected:
    ListFontAttributesTest()
    {
        // The text is filled with the size and the name. No value is left for %d, which stays as
        // it is, and %% becomes one percent sign.
        m_languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_FONTSIZE", "%i pt %s %d%%"}});
        m_languages.Install();
        m_options.DialogsScaling = 125;
        Program().ProgramOptions = &m_options;
    }
    // A failed ASSERT ends this helper only; the calling test goes on.
    void StoreFonts(const QString &listName, const QString &reportName)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenKey(reg, QStringLiteral("Fonts")));
        reg.WriteString(QStringLiteral("ListName"), listName);
        reg.WriteString(QStringLiteral("ReportName"), reportName);
        reg.WriteInteger(QStringLiteral("ReportSize"), 9);
    }

    TestLanguages m_languages;
    TProgramOptions m_options{TProgramOptions::NoLoad{}};
};

TEST_F(ListFontAttributesTest, DefaultsAndTheScaledSize)
{
    const ListFontAttributes list(ListFontAttributes::ListFont, true);
    EXPECT_EQ(list.Name, QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(list.Size, 10);
    EXPECT_EQ(list.ScaledSize, 12); // 12.5 truncated
    const ListFontAttributes unscaled(ListFontAttributes::ListFont, false);
    EXPECT_EQ(unscaled.ScaledSize, 10);
    const ListFontAttributes report(ListFontAttributes::ReportFont, false);
    EXPECT_EQ(report.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(report.Size, 10);
    // 5 names neither of the two fonts, so the name stays empty and both sizes stay 0.
    const ListFontAttributes other(5, true);
    EXPECT_TRUE(other.Name.isEmpty());
    EXPECT_EQ(other.ScaledSize, 0);
    EXPECT_EQ(other.Size, 0);
}

TEST_F(ListFontAttributesTest, TheOldBitmapFontIsReplacedOnlyInLists)
{
    StoreFonts(QStringLiteral("MS Sans Serif"), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(ListFontAttributes(ListFontAttributes::ListFont, false).Name, QStringLiteral("Microsoft Sans Serif"));
    const ListFontAttributes report(ListFontAttributes::ReportFont, true);
    EXPECT_EQ(report.Name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(report.Size, 9);
    // 9 * 125 / 100 = 11.25, cut to 11.
    EXPECT_EQ(report.ScaledSize, 11);
}

TEST_F(ListFontAttributesTest, SavingKeepsTheUnscaledSizeSoScalingNeverCompounds)
{
    ListFontAttributes list(ListFontAttributes::ListFont, true);
    FakeFont chosen;
    chosen.Family = QStringLiteral("DejaVu Sans");
    chosen.Points = 11;
    list.TakeFromFont(chosen);
    EXPECT_EQ(list.ScaledSize, 13);
    ASSERT_TRUE(list.SaveToRegistry(ListFontAttributes::ListFont));
    // Had a save stored the scaled 13, the next load would make 16 of it (13 * 1.25 = 16.25).
    for (int i = 0; i < 2; ++i) {
        const ListFontAttributes again(ListFontAttributes::ListFont, true);
        EXPECT_EQ(again.Name, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(again.Size, 11);
        EXPECT_EQ(again.ScaledSize, 13);
        ASSERT_TRUE(again.SaveToRegistry(ListFontAttributes::ListFont));
    }
    TRegistry reg;
    ASSERT_TRUE(OpenKey(reg, QStringLiteral("Fonts")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ListSize")), 11);
    // Saving the list font writes no report values, though both fonts share one key.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("ReportName")));
}

TEST_F(ListFontAttributesTest, ApplyingLeavesWhatTheAttributesDoNotHold)
{
    ListFontAttributes none(7, true); // nothing read
    FakeFont font;
    // The second argument picks the size: false the scaled one, true the unscaled one. An empty
    // name and a size of 0 are not applied, so the font keeps its own.
    none.AssignToFont(font, false);
    none.AssignToFont(font, true);
    EXPECT_EQ(font.Family, QStringLiteral("Own"));
    EXPECT_EQ(font.Points, 7);

    const ListFontAttributes list(ListFontAttributes::ListFont, true);
    list.AssignToFont(font, false);
    EXPECT_EQ(font.Family, QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(font.Points, 12);
    list.AssignToFont(font, true);
    EXPECT_EQ(font.Points, 10);
}

TEST_F(ListFontAttributesTest, ShownInAControlWithItsSizeText)
{
    const ListFontAttributes list(ListFontAttributes::ListFont, true);
    FakeControl label;
    // Here true gives the font its scaled size, the reverse of AssignToFont(), while the text
    // shows the unscaled 10.
    list.ShowInControl(label, true);
    EXPECT_EQ(label.Text, QStringLiteral("10 pt Microsoft Sans Serif %d%"));
    EXPECT_EQ(label.Font.Family, QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(label.Font.Points, 12);
    list.ShowInControl(label, false);
    EXPECT_EQ(label.Font.Points, 10);
}

} // namespace
