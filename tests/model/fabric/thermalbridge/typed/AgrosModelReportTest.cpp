/*
 * Compares the RTF text that a typed thermal bridge model writes about itself with expected text
 * put together from small helpers. ParapetModel and WindowModel give the base models, which the
 * tests change one property at a time or by type, and ReportOf turns a model into a string. Two
 * tests compare the whole report, so spacing, order and line ends all matter; others look for
 * single phrases or for an empty report. The last test reads the language files directly.
 */
#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class AgrosModelReportTest : public ::testing::Test {
protected:
    // The expected titles are English, so the language has to be selected before any report is
    // written. A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(SelectEnglishUserInterface(true)); }
    ScopedProgramState m_programState;
};

TAgrosLayer ReportLayer(const char *name, float t, float l)
{
    TAgrosLayer layer(QString::fromUtf8(name), l, AgrosRGB(1, 2, 3));
    layer.Thickness = t;
    return layer;
}

TAgrosPanel ReportPanel(float ai, float ae, std::vector<TAgrosLayer> layers, std::vector<TAgrosLayer> ends = {})
{
    TAgrosPanel p;
    p.InsideAlpha = ai;
    p.OutsideAlpha = ae;
    p.Layers = std::move(layers);
    p.EndLayers = std::move(ends);
    return p;
}

TAgrosModel ParapetModel()
{
    // Panel 0 is the wall, 1 the slab and 2 the parapet. The slab's alphas differ from those of
    // the other two, so a mix-up with its values shows in the text.
    TAgrosModel m;
    m.Type = TAgrosModel::WallSlabParapet;
    m.Panels[0] = ReportPanel(8, 24, {ReportLayer("Tégla", 30, 0.5f), ReportLayer("EPS", 12, 0.04f)});
    m.Panels[1] = ReportPanel(10, 6, {ReportLayer("Beton", 20, 1.55f)}, {ReportLayer("EPS", 5, 0.04f)});
    m.Panels[2] = ReportPanel(8, 24, {ReportLayer("Beton", 15, 1.55f)});
    m.Panels[2].Options.SetValue(QStringLiteral("AttikaHeight"), true, QStringLiteral("30"));
    return m;
}

TAgrosModel WindowModel()
{
    TAgrosModel m;
    m.Type = TAgrosModel::Window;
    m.Panels[0] = ReportPanel(8, 24, {ReportLayer("Tégla", 38, 0.5f)}, {ReportLayer("Fa", 2, 0.13f)});
    m.FrameThickness = 7;
    m.FrameU = 1.5f;
    m.FramePosition = 10;
    m.IsolationThickness = 4;
    m.IsolationThermalCond = 0.035f;
    return m;
}

// The stream's PlainText flag and the argument of WriteReport describe the same choice, so both
// are set from rtf.
QString ReportOf(const TAgrosModel &m, bool rtf = true)
{
    TPrintfStringStream s;
    s.PlainText = !rtf;
    s.NoteMissingTemplates = true;
    m.WriteReport(s, rtf);
    return s.Text();
}

// The report's lines as the structure report prints them.
const QString Pard = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20");

QString Title(const QString &text)
{
    return Pard + QStringLiteral("\\sb40\\lang1038 ") + text + QStringLiteral("\\par \r\n");
}

QString Line(const QString &text)
{
    return Pard + QStringLiteral("\\lang1038\\li50 ") + text + QStringLiteral("\\par \r\n");
}

QString Alphas(const char *inside, const char *outside)
{
    return Pard + QStringLiteral("\\lang1038\\li50 {\\f1 a}{\\sub i} = %1 W/m\\u178?K, ").arg(QLatin1String(inside)) +
           Pard +
           QStringLiteral("\\lang1038\\li50 {\\f1 a}{\\sub e} = %1 W/m\\u178?K\\par \r\n").arg(QLatin1String(outside));
}

// Needed only for numbers in the layer lines, which follow the locale's decimal separator. The
// alphas, the frame values and the insulation's 0.035 are expected with a dot in every locale.
QString Num(const char *text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

TEST_F(AgrosModelReportTest, ParapetModelLines)
{
    // The sections come in the order slab, wall, parapet, that is panels 1, 0, 2. Only the slab
    // has end layers, so only it gets the closing layers heading, and the parapet's height follows
    // its layers.
    const QString expected =
        Title(QStringLiteral("Floor slab")) + Alphas("10.0", "6.0") + Line(QStringLiteral("20 cm (%1 W/mK) Beton").arg(Num("1.55"))) +
        Pard + QStringLiteral("\\sb40\\lang1038\\li50 Closing layers:\\par \r\n") +
        Line(QStringLiteral("5 cm (%1 W/mK) EPS").arg(Num("0.04"))) + Title(QStringLiteral("Wall")) + Alphas("8.0", "24.0") +
        Line(QStringLiteral("30 cm (%1 W/mK) T\\u233?gla").arg(Num("0.5"))) +
        Line(QStringLiteral("12 cm (%1 W/mK) EPS").arg(Num("0.04"))) + Title(QStringLiteral("Parapet")) +
        Alphas("8.0", "24.0") + Line(QStringLiteral("15 cm (%1 W/mK) Beton").arg(Num("1.55"))) +
        Line(QStringLiteral("Parapet height = 30 cm"));
    EXPECT_EQ(ReportOf(ParapetModel()), expected);
}

TEST_F(AgrosModelReportTest, WindowModelLines)
{
    // Thickness and position print with one decimal and U with three, so 7 becomes 7.0 and 1.5
    // becomes 1.500. The three values share one line, closed by the last piece.
    const QString frame = Pard + QStringLiteral("\\sb40\\lang1038 Window frame:\\par \r\n") + Alphas("8.0", "24.0") + Pard +
                          QStringLiteral("\\lang1038\\li50 d = 7.0 cm, ") + Pard +
                          QStringLiteral("\\lang1038\\li50 U = 1.500 W/m\\u178?K, ") + Pard +
                          QStringLiteral("\\lang1038\\li50 {\\f1 D}y = 10.0 cm\\par \r\n");
    const QString isolation = Pard + QStringLiteral("\\sb40\\lang1038\\li50 Insulation lapping over the frame:\\par \r\n") +
                              Pard + QStringLiteral("\\lang1038\\li50 d = 4.0 cm, ") + Pard +
                              QStringLiteral("\\lang1038\\li50 {\\f1 l} = 0.035 W/mK\\par \r\n");
    const QString wall = Title(QStringLiteral("Wall")) + Alphas("8.0", "24.0") +
                         Line(QStringLiteral("38 cm (%1 W/mK) T\\u233?gla").arg(Num("0.5"))) +
                         Pard + QStringLiteral("\\sb40\\lang1038\\li50 Closing layers:\\par \r\n") +
                         Line(QStringLiteral("2 cm (%1 W/mK) Fa").arg(Num("0.13")));
    EXPECT_EQ(ReportOf(WindowModel()), wall + frame + isolation);
    TAgrosModel bare = WindowModel();
    // A thickness of 0 drops the insulation's heading together with its values and leaves the rest
    // unchanged.
    bare.IsolationThickness = 0;
    EXPECT_EQ(ReportOf(bare), wall + frame);
}

TEST_F(AgrosModelReportTest, WhatIsLeftOut)
{
    // Works on a fresh copy for each case, so no change carries over to the next one.
    const auto with = [](auto change) {
        TAgrosModel m = ParapetModel();
        change(m);
        return m;
    };
    // Empty refers to the whole report: one unusable panel that the type needs suppresses the text
    // of the good ones too. The same cleared panel 2 empties a parapet report but not that of a
    // plain wall and slab.
    const struct {
        const char *What;
        TAgrosModel Model;
        bool Empty;
    } cases[] = {
        {"no typed model", with([](TAgrosModel &m) { m.Type = TAgrosModel::None; }), true},
        {"a type beyond the table", with([](TAgrosModel &m) { m.Type = 10; }), true},
        {"a parapet without layers", with([](TAgrosModel &m) { m.Panels[2].Layers.clear(); }), true},
        {"a wall and slab whose slab has no thickness",
         with([](TAgrosModel &m) {
             m.Type = TAgrosModel::WallSlab;
             m.Panels[1].Layers = {ReportLayer("Beton", 0, 1.55f)};
         }),
         true},
        {"a wall and slab ignores panel 2", with([](TAgrosModel &m) {
             m.Type = TAgrosModel::WallSlab;
             m.Panels[2].Layers.clear();
         }),
         false},
        {"a window without a frame", with([](TAgrosModel &m) { m = WindowModel(), m.FrameThickness = 0; }), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportOf(c.Model).isEmpty(), c.Empty) << c.What;

    EXPECT_TRUE(ReportOf(ParapetModel(), false).isEmpty()) << "the plain-text templates are empty";

    // A corner reports its one panel without end layers; an extra parameter
    // with an empty value adds no line.
    TAgrosModel corner = WindowModel();
    // The end layer and the frame data of the window model stay in place, so their absence from
    // the text shows that the type decides what is printed.
    corner.Type = TAgrosModel::OuterCorner;
    const QString text = ReportOf(corner);
    EXPECT_TRUE(text.contains(QStringLiteral("Wall")));
    EXPECT_FALSE(text.contains(QStringLiteral("Closing layers")));
    EXPECT_FALSE(text.contains(QStringLiteral("Window frame")));
    TAgrosModel empty = ParapetModel();
    // Sets the option text directly to get a key that is present but has no value.
    empty.Panels[2].Options.Text = QStringLiteral("AttikaHeight=");
    EXPECT_FALSE(ReportOf(empty).contains(QStringLiteral("Parapet height")));
    TAgrosModel pillar = ParapetModel();
    pillar.Type = TAgrosModel::Pillar;
    // The pillar's width belongs to panel 1, unlike the parapet's height, which is read from panel
    // 2.
    pillar.Panels[1].Options.SetValue(QStringLiteral("PillarWidth"), true, QStringLiteral("45"));
    EXPECT_TRUE(ReportOf(pillar).contains(QStringLiteral("Pillar width = 45 cm")));
    // Including the paragraph end matches the title alone; the width line also begins with the
    // word Pillar.
    EXPECT_TRUE(ReportOf(pillar).contains(QStringLiteral("Pillar\\par")));
    // Beside the Psi, what its reference sum counts.
    EXPECT_TRUE(ReportOf(pillar).contains(QStringLiteral("the wall's U over the whole inside length")));
    EXPECT_FALSE(ReportOf(corner).contains(QStringLiteral("Reference sum")));
}

TEST_F(AgrosModelReportTest, TitlesInBothLanguages)
{
    for (const char *file : {"English.xml", "Magyar.xml"}) {
        XmlDocument doc;
        // KV_RESOURCES must be a string literal, as it is joined to the folder name at compile
        // time.
        ASSERT_TRUE(doc.LoadFile(QStringLiteral(KV_RESOURCES "/languages/") + QLatin1String(file))) << file;
        TLanguage language;
        ASSERT_TRUE(language.ReadXML(doc.DocumentElement())) << file;
        // The number after the plus sign is an offset from the base id, giving 13 titles. EXPECT
        // rather than ASSERT lets one run list all the texts a language lacks.
        for (int n = 0; n <= 12; ++n)
            EXPECT_FALSE(language.GetText(QStringLiteral("IDS_AGROSPANELTITLES+%1").arg(n)).isEmpty()) << file << n;
        for (int n = 1; n <= 3; ++n)
            EXPECT_FALSE(language.GetText(QStringLiteral("ID_AGROS%1").arg(n)).isEmpty()) << file << n;
    }
}
