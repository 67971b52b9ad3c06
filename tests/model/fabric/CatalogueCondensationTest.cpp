// The moisture verdict of structures built from the starter material
// database, whose building materials carry no moisture data: condensate that
// no layer with such data holds is not counted by the drying sum, so the
// report gives no drying time for it and says what is missing.

#include "model/fabric/CatalogueStructures.h"
#include "support/TestSupport.h"

#include "model/fabric/LayerMoisture.h"
#include "model/fabric/UValue.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "reports/columns/ColumnFormat.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

class CatalogueCondensationTest : public ::testing::Test {
protected:
    CatalogueCondensationTest() { EXPECT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar"))); }

    static QString Report(Panel &panel)
    {
        TPrintfStringStream text;
        text.PlainText = true;
        GetMessagesText(panel, text, QStringLiteral("\n"), nullptr);
        return text.Text();
    }

    static QString Cell(const Layer &layer, qint16 id)
    {
        TListHeaderFormatCol column;
        column.ID = id;
        ParseFormat(column, QStringLiteral("5.3g"));
        return layer.GetColumnText(column).trimmed();
    }

    ScopedProgramState m_state;
};

} // namespace

// Each of the four structures condenses (its planes and zones in the
// layers named), and every layer they touch is a catalogue material of the
// "Thick" type: the report says that the drying cannot be judged, names the
// layers and what they lack, and gives no drying time; so does the dialog's
// line.
TEST_F(CatalogueCondensationTest, CondensateInLayersWithoutMoistureDataGivesNoDryingTime)
{
    const std::vector<std::vector<const char *>> condensing = {
        {"2. (Kőzetgyapot lemez, homlokzati)"},
        {"2. (EPS hőszigetelő lap, homlokzati)"},
        {"2. (EPS hőszigetelő lap, homlokzati)"},
        {"2. (Cementhabarcs, cementvakolat)", "3. (Kőzetgyapot lemez, homlokzati)"}};
    const QString lacks = QStringLiteral(": anyagának típusa „Vastag anyag (nedvességtartalom nélkül)”, nincs szorpciós "
                                         "izotermája, kezdeti és megengedett nedvességtartalma (ezek a „Normál anyag” "
                                         "típus adatai).");
    std::vector<Panel> structures = CondensingCatalogueStructures();
    ASSERT_EQ(structures.size(), condensing.size());
    for (size_t i = 0; i < structures.size(); ++i) {
        Panel &p = structures[i];
        SCOPED_TRACE(p.GetName().toStdString());
        CalculateU(p);
        EXPECT_TRUE(p.Messages.Contains(CalcMessage::Condensation));
        EXPECT_TRUE(p.Messages.Contains(CalcMessage::CondensateNotCounted));
        EXPECT_FALSE(p.Messages.Contains(CalcMessage::DriesWithinPeriod));
        EXPECT_FALSE(p.Messages.Contains(CalcMessage::NotDryWithinPeriod));

        QString named;
        QString layerLines;
        for (const char *layer : condensing[i]) {
            named += QLatin1Char(' ') + QString::fromUtf8(layer) + lacks;
            layerLines += QLatin1Char('\n') + QString::fromUtf8(layer) + QStringLiteral(" páralecsapódás a rétegben.");
        }
        const QString judged = QStringLiteral("A kiszáradás a megadott adatokból nem ítélhető meg: a pára olyan rétegben "
                                              "csapódik ki, amelynek nincsenek nedvességadatai, így a nedvességmérleg a "
                                              "kicsapódó párával nem számolhat.");
        EXPECT_EQ(Report(p), QStringLiteral("A szerkezetben páralecsapódás vagy túlzott nedvesség lép fel.\n") + judged
                                 + named + layerLines + QStringLiteral("\n"));
        EXPECT_EQ(GetMessageLine(p, nullptr),
                  QStringLiteral("A szerkezetben páralecsapódás vagy túlzott nedvesség lép fel. ") + judged + named);

        // The layer list shows no moisture content, excess or condensed
        // water that was not counted.
        for (const Layer &l : p.Layers)
            for (qint16 column : {21, 22, 23, 24})
                EXPECT_EQ(Cell(l, column), QStringLiteral("-")) << l.GetName().toStdString() << " " << column;
    }
}

// The plane of a layer without moisture data is counted when its neighbour
// on that face has the data (it takes up the water, its sorption moisture
// shows it); a normal layer that lacks its isotherm or its mass is named
// with what it lacks.
TEST_F(CatalogueCondensationTest, WhatCountsTheCondensate)
{
    const std::array<float, 10> sorption{0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.5f, 2.5f, 8.0f};
    Panel wall = CondensingCatalogueStructures().front();
    Layer &brick = wall.Layers[0];
    brick.Type = mtNormal;
    brick.SorptionPoints = sorption;
    CalculateU(wall);
    ASSERT_EQ(wall.Layers[1].CondensationState, 1);
    EXPECT_FALSE(wall.Messages.Contains(CalcMessage::CondensateNotCounted));
    EXPECT_TRUE(wall.Messages.Contains(CalcMessage::NotDryWithinPeriod) || wall.Messages.Contains(CalcMessage::DriesWithinPeriod));
    EXPECT_GT(wall.DryingDays, 0);
    EXPECT_NE(Cell(wall.Layers[0], 23), QStringLiteral("-"));
    // Its drying time in the Hungarian form, with a decimal comma.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QString counted = Report(wall);
    QLocale::setDefault(previous);
    EXPECT_TRUE(counted.contains(QRegularExpression(QStringLiteral("\\(\\d+,\\d nap")))) << counted.toStdString();

    // The wool itself given as a normal material: its isotherm, then its mass.
    struct Case {
        const char *what;
        float saturation, density;
        const char *text;
    };
    const Case cases[] = {
        {"no isotherm", 0, 140, "2. (Kőzetgyapot lemez, homlokzati): anyagának nincs szorpciós izotermája a telítésig."},
        {"no mass", 5, 0, "2. (Kőzetgyapot lemez, homlokzati): a rétegnek nincs tömege (testsűrűsége vagy vastagsága 0)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Panel p = CondensingCatalogueStructures().front();
        Layer &wool = p.Layers[1];
        wool.Type = mtNormal;
        wool.SorptionPoints = {};
        wool.SorptionPoints[9] = c.saturation;
        wool.Density = c.density;
        CalculateU(p);
        ASSERT_TRUE(p.Layers[1].Messages.Contains(CalcMessage::Condensation));
        EXPECT_TRUE(p.Messages.Contains(CalcMessage::CondensateNotCounted));
        EXPECT_EQ(UncountedCondensateText(p.Layers[1], 2), QString::fromUtf8(c.text));
        EXPECT_TRUE(Report(p).contains(QString::fromUtf8(c.text))) << Report(p).toStdString();
    }
}
