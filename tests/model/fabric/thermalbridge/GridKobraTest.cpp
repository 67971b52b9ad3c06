/*
 * Checks how border conditions and area materials are made from text codes looked up in a map
 * file. A stub map answers from memory, so each test first enters the keys it needs and then calls
 * FromKobra or SetType with the codes. Codes the map lacks fall back to a guess or a default and
 * leave a line in the shared log. Text that is no number is only logged for a border condition but
 * raises an exception for an area's conductivity.
 */
#include "model/fabric/thermalbridge/GridModel.h"

#include "core/Exception.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Stands in for the map file. A missing key answers the caller's default, which is how the tests
// reach the unmapped cases.
class KobraMapStub : public TGMMapFile {
public:
    std::map<std::pair<QString, QString>, QString> Values;
    QString ReadString(const QString &section, const QString &key, const QString &def) const override
    {
        const auto found = Values.find({section, key});
        return found == Values.end() ? def : found->second;
    }
};

class GridKobraTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    KobraMapStub m_map;
    QStringList m_log;
};

} // namespace

TEST_F(GridKobraTest, BorderConditionsFromTheMapOrGuessed)
{
    // The key joins temperature and alpha. The fields are type, temperature, alpha and name:
    // blanks round them are dropped, and both a decimal comma and a point are read. The mapped
    // 20.5 and 7.7 replace the 20 and 8 passed in.
    m_map.Values[{QStringLiteral("BorderConditionMap"), QStringLiteral("20_8")}] = QStringLiteral(" 1 ; 20,5 ;7.7; belső fal ");
    std::vector<TGMBorderCondition> made;
    // The list passed in holds only the conditions made earlier, as the new one is added after the
    // call returns. The name count relies on this.
    made.push_back(TGMBorderCondition::FromKobra(QStringLiteral("20"), QStringLiteral("8"), m_map, 1, 2, 3, 4, made, &m_log));
    EXPECT_EQ(made[0].type, GMBorderKind::Inside);
    EXPECT_EQ(made[0].t, 20.5f);
    EXPECT_EQ(made[0].alpha, 7.7f);
    EXPECT_EQ(made[0].name, QStringLiteral("belső fal"));
    EXPECT_EQ(made[0].p2y, 4);
    EXPECT_TRUE(m_log.isEmpty());

    // Unmapped: guessed from the temperature; equal names counted exactly.
    for (int i = 0; i < 3; ++i)
        made.push_back(TGMBorderCondition::FromKobra(QStringLiteral("-15"), QStringLiteral("24"), m_map, 0, 0, 0, 0, made, &m_log));
    EXPECT_EQ(made[1].name, QStringLiteral("külső"));
    EXPECT_EQ(made[1].type, GMBorderKind::Outside);
    EXPECT_EQ(made[1].t, -15.0f);
    EXPECT_EQ(made[2].name, QStringLiteral("külső_2"));
    // Only one earlier name is exactly "külső", because "külső_2" does not count as equal, so the
    // third gets the suffix _2 once more.
    EXPECT_EQ(made[3].name, QStringLiteral("külső_2"));
    ASSERT_EQ(m_log.size(), 3);
    EXPECT_EQ(m_log[0], QStringLiteral("Ismeretlen BorderConditionMap t: -15 alpha: 24"));

    const TGMBorderCondition inside = TGMBorderCondition::FromKobra(QStringLiteral("12"), QStringLiteral("8"), m_map, 0, 0, 0, 0, {}, &m_log);
    EXPECT_EQ(inside.type, GMBorderKind::Inside);
    EXPECT_EQ(inside.name, QStringLiteral("belső"));

    // A text that is no number is logged and the construction goes on.
    m_log.clear();
    const TGMBorderCondition bad = TGMBorderCondition::FromKobra(QStringLiteral("x"), QStringLiteral("8"), m_map, 5, 0, 0, 0, {}, &m_log);
    EXPECT_EQ(bad.p1x, 5);
    // One line for the pair the map lacks, as above, and one for the text "x". The grid position
    // is still taken over.
    EXPECT_EQ(m_log.size(), 2);
}

TEST_F(GridKobraTest, AreaTypeFromTheMap)
{
    m_map.Values[{QStringLiteral("BrushMap"), QStringLiteral("7")}] = QStringLiteral("s3");
    m_map.Values[{QStringLiteral("MaterialMap"), QStringLiteral("12")}] = QStringLiteral("Beton;1,55");
    // The fields are name, conductivity and hatch. Here the conductivity is left empty and a hatch
    // is given.
    m_map.Values[{QStringLiteral("MaterialMap"), QStringLiteral("13")}] = QStringLiteral("Gipsz;;m3");
    m_map.Values[{QStringLiteral("MaterialMap"), QStringLiteral("14")}] = QStringLiteral("Hab;?");

    TGMArea a;
    a.SetType(QStringLiteral("7"), QStringLiteral("12"), m_map, &m_log);
    EXPECT_EQ(a.name, QStringLiteral("Beton"));
    EXPECT_EQ(a.HeatConditionFactor, 1.55f);
    EXPECT_EQ(a.pict, QStringLiteral("s3"));

    TGMArea b;
    b.HeatConditionFactor = 0.3f;
    b.SetType(QStringLiteral("7"), QStringLiteral("13"), m_map, &m_log);
    // An empty conductivity leaves the area's earlier value, and the material's own hatch m3 wins
    // over s3 from the brush.
    EXPECT_EQ(b.HeatConditionFactor, 0.3f);
    EXPECT_EQ(b.pict, QStringLiteral("m3"));
    EXPECT_TRUE(m_log.isEmpty());

    TGMArea c;
    c.SetType(QStringLiteral("99"), QStringLiteral("98"), m_map, &m_log);
    // An unknown brush gives hatch c1, and an unknown material uses its ID as the name. Both are
    // logged, the brush first.
    EXPECT_EQ(c.pict, QStringLiteral("c1"));
    EXPECT_EQ(c.name, QStringLiteral("98"));
    EXPECT_EQ(m_log, (QStringList{QStringLiteral("Ismeretlen BrushMap ID, PictID: 99"),
                                 QStringLiteral("Ismeretlen MaterialMap ID, MaterialID: 98")}));

    TGMArea d;
    try {
        d.SetType(QStringLiteral("7"), QStringLiteral("14"), m_map, &m_log);
        ADD_FAILURE() << "a conductivity that is no number raises";
    } catch (const Exception &e) {
        // The message carries both IDs, so the failing map entry can be found.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("TGMArea::SetType PictID: 7 MaterialID: 14 message:")));
    }

    // Asserted rather than expected, since the lines below index into the list.
    ASSERT_EQ(GridHatchCodes().size(), 65);
    EXPECT_EQ(GridHatchCodes().front(), QStringLiteral("b1"));
    EXPECT_EQ(GridHatchCodes()[5], QStringLiteral("c1"));
    EXPECT_EQ(GridHatchCodes().back(), QStringLiteral("v4"));
}
