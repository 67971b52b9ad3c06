#include "model/fabric/CorrectedResistance.h"
#include "model/fabric/ThermalBridgeModifier.h"

#include "core/Exception.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "core/HungarianLocale.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace {

ThermalBridgeModifier Item(qint16 type, float size = 0, float value = 0)
{
    ThermalBridgeModifier m;
    m.Type = type;
    m.Size = size;
    m.Value = value;
    return m;
}

ThermalBridgeModifier OtherLayersItem(float size, float offset, const QString &name = QStringLiteral("stud"))
{
    ThermalBridgeModifier m = Item(ThermalBridgeModifier::OtherLayers, size);
    m.Offset = offset;
    m.Name = name;
    m.OtherPanel = 7;
    return m;
}

CorrectionSection Section(std::vector<SectionLayer> layers)
{
    CorrectionSection s;
    s.Rsi = 0.13f;
    s.Rse = 0.04f;
    s.Layers = std::move(layers);
    double r = s.Rsi + s.Rse;
    for (const SectionLayer &l : s.Layers)
        r += l.R;
    s.U0 = float(1.0 / r);
    return s;
}

OtherSectionLoader Loader(const CorrectionSection &other)
{
    return [other](const ThermalBridgeModifier &) { return std::optional<CorrectionSection>(other); };
}

ThermalBridgeModifier ParseBack(const QByteArray &xml, bool *complete = nullptr)
{
    XmlPullParser parser;
    parser.Normalize = true;
    EXPECT_TRUE(parser.LoadFromBuffer(xml));
    while (parser.Scan()) {
        if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("ThermalBridgeModifier"))
            break;
    }
    ThermalBridgeModifier m;
    const bool ok = m.ParseXML(parser);
    if (complete)
        *complete = ok;
    return m;
}

QByteArray Xml(const ThermalBridgeModifier &m)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    m.WriteXML(doc.DocumentElement());
    return doc.Save();
}

} // namespace

// The single corrections of EN ISO 6946 Annex F.
TEST(ThermalBridgeModifier, SingleCorrections)
{
    // Point and linear bridges: count or length per m2 times the coefficient.
    EXPECT_FLOAT_EQ(Item(0, 4, 0.006f).CalcCorrection(0.3f), 0.024f);
    EXPECT_FLOAT_EQ(Item(1, 0.8f, 0.05f).CalcCorrection(0.3f), 0.04f);
    // A tenth of the area at U 1.0 in a wall of 0.3: 0.9 x 0.3 + 0.1 x 1.0 - 0.3.
    EXPECT_NEAR(Item(2, 0.1f, 1.0f).CalcCorrection(0.3f), 0.07, 1e-6);
    EXPECT_EQ(Item(3, 0.1f, 9).CalcCorrection(0.3f), 0);
    EXPECT_EQ(Item(9, 1, 9).CalcCorrection(0.3f), 0);

    // Air voids of level 1 (with circulation), R 2, U0 0.3: 0.04 x (2 x 0.3)^2.
    ThermalBridgeModifier voids = Item(ThermalBridgeModifier::AirVoids);
    voids.AirVoidsType = 1;
    voids.AirVoidsR = 2;
    EXPECT_NEAR(voids.CalcCorrection(0.3f), 0.0144, 1e-7);
    EXPECT_EQ(voids.Comment, QStringLiteral("0.04 * (2.000/3.333)^2"));
    voids.AirVoidsType = 0;
    EXPECT_NEAR(voids.CalcCorrection(0.3f), 0.0036, 1e-7);

    // Fasteners: 4 per m2 of 50 W/mK and 12.6 mm2 through 10 cm, layer R 2.5:
    // 0.8 x 50 x 12.6e-6 x 4 / 0.1 x (2.5 x 0.3)^2 = 0.01134.
    ThermalBridgeModifier fasteners = Item(ThermalBridgeModifier::Fasteners, 4);
    fasteners.FixingElementsThermalCond = 50;
    fasteners.FixingElementsSurface = 12.6f;
    fasteners.FixingElementsd0 = 10;
    fasteners.FixingElementsd1 = 10;
    fasteners.FixingElementsR = 2.5f;
    EXPECT_NEAR(fasteners.CalcCorrection(0.3f), 0.01134, 1e-7);
    EXPECT_EQ(fasteners.Comment, QStringLiteral("(0.800 * 50.0 * 0.0000126 * 4.0 / 0.100) * (2.500/3.333)^2"));
    // A recessed fastener, 8 of the 10 cm: alpha = 0.64, divided by 0.08 m.
    fasteners.FixingElementsd1 = 8;
    EXPECT_NEAR(fasteners.CalcCorrection(0.3f), 0.01134, 1e-7);

    // Inverted roof with the default p and f x, layer R 3, U0 0.25:
    // 1.3 x 0.04 x (3 x 0.25)^2 = 0.02925.
    ThermalBridgeModifier roof = Item(ThermalBridgeModifier::InvertedRoof);
    roof.InvertedRoofR = 3;
    EXPECT_NEAR(roof.CalcCorrection(0.25f), 0.02925, 1e-7);
    EXPECT_EQ(roof.Comment, QStringLiteral("1.30 * 0.040 * (3.000/4.000)^2"));

    // The formula texts keep "." whatever the user's locale.
    HungarianLocale hungarian;
    roof.CalcCorrection(0.25f);
    EXPECT_EQ(roof.Comment, QStringLiteral("1.30 * 0.040 * (3.000/4.000)^2"));
}

TEST(ThermalBridgeModifier, CorrectionsWithoutValueKeepTheirComment)
{
    ThermalBridgeModifier voids = Item(ThermalBridgeModifier::AirVoids);
    voids.AirVoidsR = 2;
    voids.Comment = QStringLiteral("old");
    voids.dU = 5;
    EXPECT_EQ(voids.CalcCorrection(0), 0);
    EXPECT_EQ(voids.dU, 0);
    EXPECT_EQ(voids.Comment, QStringLiteral("old"));
    voids.AirVoidsType = 2; // no such level
    EXPECT_EQ(voids.CalcCorrection(0.3f), 0);
    EXPECT_EQ(voids.Comment, QStringLiteral("old"));

    ThermalBridgeModifier fasteners = Item(ThermalBridgeModifier::Fasteners, 4);
    fasteners.FixingElementsThermalCond = 50;
    fasteners.FixingElementsSurface = 12.6f;
    fasteners.FixingElementsR = 2.5f;
    fasteners.Comment = QStringLiteral("old");
    fasteners.FixingElementsd0 = 10;
    EXPECT_EQ(fasteners.CalcCorrection(0.3f), 0) << "no penetration length";
    fasteners.FixingElementsd0 = 0;
    fasteners.FixingElementsd1 = 8;
    EXPECT_EQ(fasteners.CalcCorrection(0.3f), 0) << "no insulation thickness for alpha";
    EXPECT_EQ(fasteners.Comment, QStringLiteral("old"));
}

TEST(ThermalBridgeModifier, StreamBodyHoldsTheFieldsOfItsKind)
{
    MyMemoryStream s0;
    Item(0, 1, 2).Save(s0);
    EXPECT_EQ(s0.Size(), 17);
    MyMemoryStream s3;
    ThermalBridgeModifier three = Item(3);
    three.Save(s3);
    EXPECT_EQ(s3.Size(), 28);

    ThermalBridgeModifier other = Item(2, 0.2f, 1.1f);
    other.Comment = QStringLiteral("not stored");
    MyMemoryStream s2;
    other.Save(s2);
    s2.Seek(0);
    ThermalBridgeModifier back2;
    back2.Load(s2);
    EXPECT_EQ(back2.Comment, QString());
    EXPECT_FLOAT_EQ(back2.Value, 1.1f);

    std::vector<ThermalBridgeModifier> items;
    items.push_back(OtherLayersItem(0.15f, -2.5f));
    items.back().Comment = QStringLiteral("RT'=2");
    ThermalBridgeModifier voids = Item(4);
    voids.AirVoidsType = 1;
    voids.AirVoidsR = 2.2f;
    voids.Comment = QStringLiteral("0.04 * x");
    items.push_back(voids);
    ThermalBridgeModifier fasteners = Item(5, 4);
    fasteners.FixingElementsThermalCond = 50;
    fasteners.FixingElementsSurface = 12.6f;
    fasteners.FixingElementsd0 = 10;
    fasteners.FixingElementsd1 = 8;
    fasteners.FixingElementsR = 2.5f;
    items.push_back(fasteners);
    ThermalBridgeModifier roof = Item(6);
    roof.InvertedRoofp = 2;
    roof.InvertedRooffx = 0.03f;
    roof.InvertedRoofR = 3;
    items.push_back(roof);
    ThermalBridgeModifier unknown = Item(12, 1, 2);
    unknown.AirVoidsR = 9; // not of its kind: not stored
    items.push_back(unknown);

    MyMemoryStream s;
    for (const ThermalBridgeModifier &m : items)
        m.Save(s);
    s.Seek(0);
    for (const ThermalBridgeModifier &m : items) {
        ThermalBridgeModifier b;
        b.Load(s);
        if (m.Type == 12) {
            EXPECT_EQ(b.AirVoidsR, 0);
            b.AirVoidsR = m.AirVoidsR;
        }
        EXPECT_EQ(b.Type, m.Type);
        EXPECT_EQ(b.OtherPanel, m.OtherPanel);
        EXPECT_EQ(b.Offset, m.Offset);
        EXPECT_EQ(b.Comment, m.Comment);
        EXPECT_EQ(b.AirVoidsType, m.AirVoidsType);
        EXPECT_EQ(b.AirVoidsR, m.AirVoidsR);
        EXPECT_EQ(b.FixingElementsd1, m.FixingElementsd1);
        EXPECT_EQ(b.FixingElementsR, m.FixingElementsR);
        EXPECT_EQ(b.InvertedRoofp, m.InvertedRoofp);
        EXPECT_EQ(b.InvertedRooffx, m.InvertedRooffx);
        EXPECT_EQ(b.InvertedRoofR, m.InvertedRoofR);
    }
    EXPECT_EQ(s.Position(), s.Size());

    MyMemoryStream cut(s.Data().left(40)); // the first item takes 37 bytes
    ThermalBridgeModifier partial;
    EXPECT_NO_THROW(partial.Load(cut));
    EXPECT_THROW(partial.Load(cut), Exception);
}

TEST(ThermalBridgeModifier, XmlThroughBothReaders)
{
    ThermalBridgeModifier three = OtherLayersItem(0.15f, -2.5f, QString());
    three.Comment = QStringLiteral("limits");
    ThermalBridgeModifier voids = Item(4);
    voids.AirVoidsType = 1;
    voids.AirVoidsR = 2.2f;
    voids.Comment = QStringLiteral("formula");
    ThermalBridgeModifier roof = Item(6);
    roof.InvertedRoofp = 2;
    roof.InvertedRooffx = 0.03f;
    roof.InvertedRoofR = 3.14159f;
    for (const ThermalBridgeModifier &m : {three, voids, roof}) {
        const QByteArray xml = Xml(m);
        XmlDocument doc;
        ASSERT_TRUE(doc.Parse(xml));
        ThermalBridgeModifier a;
        a.Name = QStringLiteral("kept");
        a.ReadXML(doc.DocumentElement().ChildElement(QStringLiteral("ThermalBridgeModifier")));
        const ThermalBridgeModifier b = ParseBack(xml);
        for (const ThermalBridgeModifier *r : {static_cast<const ThermalBridgeModifier *>(&a), &b}) {
            EXPECT_EQ(r->Type, m.Type);
            EXPECT_EQ(r->OtherPanel, m.OtherPanel);
            EXPECT_EQ(r->Offset, m.Offset);
            EXPECT_EQ(r->AirVoidsType, m.AirVoidsType);
            EXPECT_FLOAT_EQ(r->AirVoidsR, m.AirVoidsR);
            EXPECT_FLOAT_EQ(r->InvertedRoofR, m.Type == 6 ? 3.1416f : 0.0f);
            // Formula texts of types 4 to 6 come back with the next calculation.
            EXPECT_EQ(r->Comment, m.Type == 3 ? m.Comment : QString());
        }
        // An empty Name element: the document reader skips it.
        EXPECT_EQ(a.Name, m.Name.isEmpty() ? QStringLiteral("kept") : m.Name);
    }

    // Missing attributes: the document reader keeps the defaults, the scanner
    // takes them as empty (0); a missing air-void level raises in the scanner.
    const QByteArray partial = "<ThermalBridgeModifier><Type>6</Type><InvertedRoof p=\"2\" LayerR=\"1\"/>"
                               "</ThermalBridgeModifier>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(partial));
    ThermalBridgeModifier a;
    a.ReadXML(doc.DocumentElement());
    EXPECT_FLOAT_EQ(a.InvertedRooffx, 0.04f);
    EXPECT_FLOAT_EQ(ParseBack(partial).InvertedRooffx, 0);
    EXPECT_THROW(ParseBack("<ThermalBridgeModifier><AirVoids LayerR=\"1\"/></ThermalBridgeModifier>"), Exception);
    EXPECT_THROW(ParseBack("<ThermalBridgeModifier><Type>x</Type></ThermalBridgeModifier>"), Exception);
    bool complete = true;
    ParseBack("<ThermalBridgeModifier><Type>1</Type>", &complete);
    EXPECT_FALSE(complete);
}

// The worked example of the joint correction: a 10 cm layer of R 2.5 with a
// tenth of its area of another 10 cm layer of R 0.5, Rsi 0.13, Rse 0.04.
// RT' = 1/(0.9 x 0.374532 + 0.1 x 1.492537) = 2.056207,
// RT'' = 0.17 + 1/(0.9/2.5 + 0.1/0.5) = 1.955714,
// dU = 2/(RT' + RT'') - U0 = 0.123982, e = 2.50485 %.
TEST(CorrectedResistance, WorkedExampleOfAnotherLayerSequence)
{
    ScriptedPrompts prompts;
    HungarianLocale hungarian;
    const CorrectionSection self = Section({{10, 2.5f}});
    std::vector<ThermalBridgeModifier> items{OtherLayersItem(0.1f, 0)};
    const float h = CalcDesignValueCorrection(self, items, Loader(Section({{10, 0.5f}})));
    EXPECT_NEAR(h, 0.123982, 2e-6);
    EXPECT_NEAR(items[0].dU, 0.123982, 2e-6);
    // The limits text is for the user, in their decimal separator.
    EXPECT_EQ(items[0].Comment, QStringLiteral("RT'=2,056 RT\"=1,956 e=2,505%"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST(CorrectedResistance, SlicesFollowTheOtherSequence)
{
    ScriptedPrompts prompts;
    // Brick 5 cm R 0.1 and insulation 10 cm R 2.5; 15 % of the area is a
    // stud of R 1.0 (U0 = 1/2.77, the stud's U = 1/1.17).
    // RT' = 1/(0.85/2.77 + 0.15/1.17) = 2.298511 in every case below.
    const CorrectionSection self = Section({{5, 0.1f}, {10, 2.5f}});
    struct Case {
        float offset;
        float otherThickness;
        double lower;
        double du;
    };
    const Case cases[] = {
        // Offset 0: slices 0-5 with (0.1, 0.3333) and 5-15 with (2.5, 0.6667):
        // 0.17 + 1/(8.5 + 0.45) + 1/(0.34 + 0.225) = 2.051643.
        {0, 15, 2.051643, 0.098743},
        // A 10 cm stud from 5 cm: the brick slice is cut off:
        // 0.17 + 1/(0.34 + 0.15) = 2.210816.
        {5, 10, 2.210816, 0.082514},
        // A 10 cm stud from -5 cm: only 0-5 is covered, by half of it:
        // 0.17 + 1/(8.5 + 0.15/0.5) = 0.283636.
        {-5, 10, 0.283636, 0.413538},
        // From the far face on nothing is covered: RT'' = Rsi + Rse.
        {15, 10, 0.17, 2.0 / (2.298511 + 0.17) - 1 / 2.77},
    };
    for (const Case &c : cases) {
        std::vector<ThermalBridgeModifier> items{OtherLayersItem(0.15f, c.offset)};
        CorrectionSection stud = Section({{c.otherThickness, 1.0f}});
        stud.U0 = float(1 / 1.17); // the same U throughout, so that RT' stays
        const float h = CalcDesignValueCorrection(self, items, Loader(stud));
        EXPECT_NEAR(h, c.du, 5e-6) << c.offset;
        const double upper = 2.298511;
        EXPECT_NEAR(2.0 / (h + 1 / 2.77) - upper, c.lower, 5e-5) << c.offset;
    }
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST(CorrectedResistance, SeveralLayersOfTheOtherSequenceSplitSlices)
{
    ScriptedPrompts prompts;
    // This structure: one 12 cm layer of R 3. The other: 4 cm R 0.2, then
    // 8 cm R 0.4, starting at 2 cm. Slices: 2-6 (3 x 4/12 = 1, 0.2) and
    // 6-12 (1.5, 0.4 x 6/8 = 0.3); 0-2 is not covered.
    // RT'' = 0.17 + 1/(0.8/1 + 0.2/0.2) + 1/(0.8/1.5 + 0.2/0.3) = 1.558889.
    const CorrectionSection self = Section({{12, 3.0f}});
    const CorrectionSection other = Section({{4, 0.2f}, {0, 9.0f}, {8, 0.4f}});
    std::vector<ThermalBridgeModifier> items{OtherLayersItem(0.2f, 2)};
    const float h = CalcDesignValueCorrection(self, items, Loader(other));
    const double upper = 1.0 / (0.8 * self.U0 + 0.2 * other.U0);
    EXPECT_NEAR(h, 2.0 / (upper + 1.558889) - self.U0, 5e-6);
}

TEST(CorrectedResistance, SumsAndWarnings)
{
    ScriptedPrompts prompts;
    const CorrectionSection self = Section({{10, 2.5f}});

    // Single corrections alone: their sum, no message, no joint step.
    std::vector<ThermalBridgeModifier> plain{Item(0, 2, 0.01f), Item(1, 1, 0.05f)};
    EXPECT_NEAR(CalcDesignValueCorrection(self, plain, {}), 0.07, 1e-7);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // A joint item of size 0 ends the calculation before the joint step.
    std::vector<ThermalBridgeModifier> zero{Item(1, 1, 0.05f), OtherLayersItem(0, 0)};
    zero[1].dU = 9;
    zero[1].Comment = QStringLiteral("old");
    EXPECT_NEAR(CalcDesignValueCorrection(self, zero, Loader(self)), 0.05, 1e-7);
    EXPECT_EQ(zero[1].dU, 9);
    EXPECT_EQ(zero[1].Comment, QStringLiteral("old"));

    // Sizes adding up to 1 or more: the warning, the single sum.
    std::vector<ThermalBridgeModifier> full{Item(1, 1, 0.05f), OtherLayersItem(0.6f, 0), OtherLayersItem(0.4f, 0)};
    EXPECT_NEAR(CalcDesignValueCorrection(self, full, Loader(self)), 0.05, 1e-7);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("IDS_THERMALBRIDGESIZESUMERROR"));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION);

    // No layer with a thickness.
    std::vector<ThermalBridgeModifier> one{OtherLayersItem(0.1f, 0)};
    EXPECT_EQ(CalcDesignValueCorrection(Section({{0, 2.5f}}), one, Loader(self)), 0);
    EXPECT_EQ(prompts.Messages.back().Text, QStringLiteral("IDS_THERMALBRIDGENOLAYERSERROR"));

    // The other structure missing or without layers.
    EXPECT_EQ(CalcDesignValueCorrection(self, one, [](const ThermalBridgeModifier &) {
                  return std::optional<CorrectionSection>();
              }),
              0);
    EXPECT_EQ(prompts.Messages.back().Text, QStringLiteral("IDS_THERMALBRIDGENOOTHERLAYERSERROR"));
    EXPECT_EQ(CalcDesignValueCorrection(self, one, Loader(Section({}))), 0);
    EXPECT_EQ(prompts.Messages.size(), 4);
    EXPECT_EQ(one[0].dU, 0);
    EXPECT_EQ(one[0].Comment, QString());
}

TEST(CorrectedResistance, LastJointItemHoldsTheResult)
{
    ScriptedPrompts prompts;
    const CorrectionSection self = Section({{10, 2.5f}});
    std::vector<ThermalBridgeModifier> items{OtherLayersItem(0.05f, 0), Item(1, 1, 0.05f), OtherLayersItem(0.05f, 0)};
    items[0].dU = 3;
    items[0].Comment = QStringLiteral("old");
    // Both name the same 0.5 layer: the same as one item of size 0.1.
    const float h = CalcDesignValueCorrection(self, items, Loader(Section({{10, 0.5f}})));
    EXPECT_NEAR(h, 0.05 + 0.123982, 5e-6);
    EXPECT_EQ(items[0].dU, 0);
    EXPECT_EQ(items[0].Comment, QString());
    EXPECT_NEAR(items[2].dU, 0.123982, 5e-6);
    EXPECT_TRUE(items[2].Comment.startsWith(QStringLiteral("RT'=")));
}

// Sections without any resistance leave both limits at 0: no joint
// correction, and nothing divided by their sum.
TEST(CorrectedResistance, LimitsWithoutResistanceGiveNoJointCorrection)
{
    ScriptedPrompts prompts;
    CorrectionSection empty;
    empty.Layers = {{10, 0}};
    std::vector<ThermalBridgeModifier> items{Item(1, 1, 0.05f), OtherLayersItem(0.1f, 0)};
    const float h = CalcDesignValueCorrection(empty, items, Loader(empty));
    EXPECT_NEAR(h, 0.05, 1e-7);
    EXPECT_TRUE(std::isfinite(items[1].dU));
    EXPECT_EQ(items[1].dU, 0);
    EXPECT_TRUE(items[1].Comment.startsWith(QStringLiteral("RT'=0")));
}

TEST(CorrectedResistance, SliceOperations)
{
    TSubLayer s(2, 6, 1.0f);
    s.AddR(0.5f);
    s.SetRange(2, 3);
    EXPECT_FLOAT_EQ(s.R[0], 0.25f);
    EXPECT_FLOAT_EQ(s.R[1], 0.125f);
    EXPECT_FLOAT_EQ(s.CalcR({0.5f, 0.5f}), float(1.0 / (2 + 4)));
    s.R[1] = 0;
    EXPECT_EQ(s.CalcR({0.5f, 0.5f}), 0) << "a section without resistance adds nothing";
}
