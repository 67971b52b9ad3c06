/*
 * Follows a TGridModel into its Agros2D script: BuildAgrosScript turns it into records, Bytes and
 * the line writers turn records into text, and WriteAgrosScript puts the text in a file or throws.
 * The tests start from ScriptJunction, a calculated L-shaped junction with one side given twice,
 * and some change it after the calculation. Expected lines come from small helpers that build the
 * text independently of the writers. Edges, conditions and areas are referred to by position, so
 * their order matters throughout.
 */
#include "AgrosStandIn.h"
#include "LJunction.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "model/fabric/thermalbridge/AgrosScript.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace {

// The model's script is expected under a locale whose decimal separator is a
// comma; the C and Qt locales are put back afterwards.
class ScriptHungarianLocale {
public:
    ScriptHungarianLocale() : m_qt(QLocale())
    {
        // A null second argument only asks for the current locale. The string returned may be
        // overwritten by the next setlocale call, so it is copied before the switch.
        if (const char *current = std::setlocale(LC_ALL, nullptr))
            m_c = current;
        // setlocale returns null and changes nothing when the system lacks the locale; the Qt
        // locale is switched in either case.
        Available = std::setlocale(LC_ALL, "hu_HU.utf8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }
    ~ScriptHungarianLocale()
    {
        std::setlocale(LC_ALL, m_c.c_str());
        QLocale::setDefault(m_qt);
    }
    bool Available = false;

private:
    // Used if the query in the constructor returns null, so the destructor still has a valid name
    // to set.
    std::string m_c = "C";
    QLocale m_qt;
};

QByteArray ScriptLines(std::initializer_list<const char *> lines)
{
    // Collected as Unicode and encoded once at the end, so names may be given in UTF-8 here while
    // the result has one byte for ü and one for ő.
    QString text;
    for (const char *line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return CodePage::Encode(CodePage::Ansi, text);
}

QByteArray ScriptMaterialLine(const char *name, const char *lambda)
{
    // Gives the line without its CR LF, which ScriptLines or the caller adds. The conductivity is
    // passed as text, so the test spells out the decimals it expects.
    return QByteArray("heat.add_material(\"") + name + "\", {\"heat_conductivity\" : " + lambda +
           ", \"heat_volume_heat\" : 0, \"heat_velocity_x\" : 0, \"heat_velocity_y\" : 0, \"heat_velocity_angular\" : 0, "
           "\"heat_density\" : 0, \"heat_specific_heat\" : 0})";
}

QByteArray ScriptBoundaryLine(const char *name, const char *alpha, const char *kelvin)
{
    return QByteArray("heat.add_boundary(\"") + name +
           "\", \"heat_heat_flux\", {\"heat_heat_flux\" : 0, \"heat_convection_heat_transfer_coefficient\" : " + alpha +
           ", \"heat_convection_external_temperature\" : " + kelvin +
           ", \"heat_radiation_emissivity\" : 0, \"heat_radiation_ambient_temperature\" : " + kelvin + "})";
}

// The junction, calculated, with its shared side given a second time the
// other way round (the script draws it once).
TGridModel ScriptJunction()
{
    TGridModel m = LJunctionModel();
    // The repeated side goes in last, so the positions of the other edges do not move, and before
    // Calculate, so the calculation sees it too.
    m.Edges.emplace_back(qint16(2), qint16(4));
    // ASSERT would need a function returning void; here a failed calculation is reported and the
    // model still comes back.
    EXPECT_TRUE(m.Calculate());
    return m;
}

class AgrosScriptTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(AgrosScriptTest, JunctionScriptByteForByteUnderAHungarianLocale)
{
    ASSERT_TRUE(m_dir.isValid());
    const TGridModel m = ScriptJunction();
    const QString path = m_dir.filePath(QStringLiteral("junction.py"));
    {
        ScriptHungarianLocale hungarian;
        EXPECT_TRUE(hungarian.Available) << "the hu_HU.utf8 locale is missing; only Qt's locale was Hungarian";
        m.WriteAgrosScript(path);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // The two fixed parts of the script, before and after the lines that depend on the model.
    // Their sizes and ends are checked first, so a changed part shows up apart from the model's
    // own lines.
    const QByteArray head = AgrosScriptPart(1);
    const QByteArray tail = AgrosScriptPart(2);
    ASSERT_EQ(head.size(), 402);
    ASSERT_EQ(tail.size(), 716);
    EXPECT_TRUE(head.startsWith("import agros2d as a2d\r\n\r\n# problem\r\n"));
    EXPECT_TRUE(head.endsWith("geometry = a2d.geometry\r\n\r\n\r\n"));
    EXPECT_TRUE(tail.contains("W/m\\nqe: ")) << "a backslash and an n, not a line break";
    EXPECT_TRUE(tail.endsWith("v2.activate()\r\n\r\n"));

    // constData points into temporaries that live until the whole call is done, so ScriptLines can
    // still read them. Edge 3 is the side given twice; it stands here once, without a boundary.
    // The lists count edges from 0: 2 and 5 carry the inside condition, 0 the outside one. The sum
    // follows from the sections: U is 1 / (1/25 + 0.3/0.5 + 1/8) = 1.3072 for the wall and 1 /
    // (1/25 + 0.3/1.55 + 1/8) = 2.7890 for the concrete, and 0.2 * 1.3072 + 0.2 * 2.7890 = 0.8192.
    const QByteArray middle = ScriptLines({
        "",
        "# materials",
        ScriptMaterialLine("Falazat_0", "0.5000").constData(),
        ScriptMaterialLine("Beton_0", "1.5500").constData(),
        "",
        "# boundaries",
        ScriptBoundaryLine("külső", "25.0000", "258.15").constData(),
        ScriptBoundaryLine("belső", "8.0000", "293.15").constData(),
        ScriptBoundaryLine("Neumann", "0.0000", "273.15").constData(),
        "",
        "# geometry edges",
        R"(geometry.add_edge(0.0000, -0.5000, 0.0000, -0.0000, boundaries = {"heat" : "külső"}))",
        R"(geometry.add_edge(0.0000, -0.0000, 0.3000, -0.0000, boundaries = {"heat" : "Neumann"}))",
        R"(geometry.add_edge(0.3000, -0.0000, 0.3000, -0.2000, boundaries = {"heat" : "belső"}))",
        R"(geometry.add_edge(0.3000, -0.2000, 0.3000, -0.5000))",
        R"(geometry.add_edge(0.3000, -0.5000, 0.0000, -0.5000, boundaries = {"heat" : "Neumann"}))",
        R"(geometry.add_edge(0.3000, -0.2000, 0.5000, -0.2000, boundaries = {"heat" : "belső"}))",
        R"(geometry.add_edge(0.5000, -0.2000, 0.5000, -0.5000, boundaries = {"heat" : "Neumann"}))",
        R"(geometry.add_edge(0.5000, -0.5000, 0.3000, -0.5000, boundaries = {"heat" : "Neumann"}))",
        "",
        "# areas",
        R"(geometry.add_label(0.1500, -0.2500, materials = {"heat" : "Falazat_0"}))",
        R"(geometry.add_label(0.4000, -0.3500, materials = {"heat" : "Beton_0"}))",
        "sumAU = 0.8192;",
        R"(sumAUString = "0.2000 m * 1.3072 W/m2K + 0.2000 m * 2.7890 W/m2K";)",
        "dt = 35.0;",
        "InnerBoundaris = [2,5];",
        "OuterBoundaris = [0];",
        "TempMin = -15.0;",
        "TempMax = 20.0;",
    });
    EXPECT_EQ(bytes, head + middle + tail);
    // In that code page ü is FC and ő is F5; in UTF-8 each would take two bytes.
    EXPECT_TRUE(bytes.contains("k\xFCls\xF5")) << "names in code page 1250";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare line feed at " << i;
        }
    }
}

TEST_F(AgrosScriptTest, RecordsFromTheModel)
{
    TGridModel m = ScriptJunction();
    // Three conditions of one name: N, N1, N2, still found by position.
    m.BorderConditions.emplace_back(GMBorderKind::Neumann, QStringLiteral("Neumann"));
    // With the junction's own Neumann at 2, the added ones are conditions 3 and 4.
    m.BorderConditions.emplace_back(GMBorderKind::Neumann, QStringLiteral("Neumann"));
    // Edge 6 points to the last of them, so a lookup by name would give Neumann here and not
    // Neumann2.
    m.Edges[6].BorderCondition = 4;
    // Two more areas: one as the slab, one of concrete of another
    // conductivity.
    m.Areas.push_back(m.Areas[1]);
    m.Areas.push_back(m.Areas[1]);
    m.Areas[3].HeatConditionFactor = 2.1f;
    m.UValues.clear();

    const TAgrosScript script = BuildAgrosScript(m);
    ASSERT_EQ(script.Boundaries.size(), 5u);
    EXPECT_EQ(script.Boundaries[2].Name, QStringLiteral("Neumann"));
    EXPECT_EQ(script.Boundaries[3].Name, QStringLiteral("Neumann1"));
    EXPECT_EQ(script.Boundaries[4].Name, QStringLiteral("Neumann2"));
    ASSERT_EQ(script.Materials.size(), 2u);
    // Areas of one name share a material, which collects their different conductivities; a label's
    // suffix is the position in this list, 0 for 1.55 and 1 for 2.1.
    EXPECT_EQ(script.Materials[1].Conductivities, (std::vector<float>{1.55f, 2.1f}));
    ASSERT_EQ(script.Labels.size(), 4u);
    EXPECT_EQ(script.Labels[2].MaterialLabel, QStringLiteral("Beton_0"));
    EXPECT_EQ(script.Labels[3].MaterialLabel, QStringLiteral("Beton_1"));
    EXPECT_EQ(script.Edges.size(), 8u) << "the side given twice is drawn once";

    // Bytes accepts records without U sections and writes a sum of 0; it is WriteAgrosScript that
    // refuses a model for want of them.
    const QByteArray bytes = script.Bytes();
    EXPECT_TRUE(bytes.contains("heat.add_material(\"Beton_1\", {\"heat_conductivity\" : 2.1000,"));
    EXPECT_TRUE(bytes.contains("0.5000, -0.5000, boundaries = {\"heat\" : \"Neumann2\"})\r\n"));
    EXPECT_TRUE(bytes.contains("sumAU = 0.0000;\r\nsumAUString = \"\";\r\n")) << "no flanking sections";
    // An adiabatic condition is in neither list.
    EXPECT_TRUE(bytes.contains("InnerBoundaris = [2,5];\r\nOuterBoundaris = [0];\r\n"));

    // Without an inside condition there is no temperature difference.
    TGridModel outsideOnly = m;
    // Condition 1 is the only inside one; made adiabatic, it leaves dt without its upper
    // temperature.
    outsideOnly.BorderConditions[1].type = GMBorderKind::Neumann;
    EXPECT_THROW(BuildAgrosScript(outsideOnly).Bytes(), Exception);

    // An edge pointing past the conditions: nothing is written. (Both on
    // the junction with its U sections, which the writer would refuse for
    // want of them otherwise.)
    TGridModel broken = ScriptJunction();
    broken.Edges[1].BorderCondition = 9;
    const QString path = m_dir.filePath(QStringLiteral("broken.py"));
    EXPECT_THROW(broken.WriteAgrosScript(path), Exception);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(ScriptJunction().WriteAgrosScript(m_dir.filePath(QStringLiteral("no/such/folder/x.py"))), Exception);

    // Line writers on their own: without a boundary list the index is the
    // name; a point at (250, 100) mm lies at 0.25, -0.1 m.
    QByteArray line;
    WriteAgrosEdge(TAgrosEdge({250, 100}, {0, 0}, 3, 0), line, nullptr);
    EXPECT_EQ(line, QByteArray("geometry.add_edge(0.2500, -0.1000, 0.0000, -0.0000, boundaries = {\"heat\" : \"3\"})\r\n"));
    // These two lines place the tolerance between 0.0005 and 0.002 mm; points closer than that
    // count as one corner.
    EXPECT_TRUE(SamePoint({1.0f, 2.0f}, {1.0005f, 2.0f}));
    EXPECT_FALSE(SamePoint({1.0f, 2.0f}, {1.0f, 2.002f}));
}

TEST_F(AgrosScriptTest, ScriptRunsToItsEndInTheStandIn)
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_FALSE(ScriptPython().isEmpty()) << "python3 is not on the PATH: install the Debian package python3";
    const TGridModel m = ScriptJunction();
    const QString path = m_dir.filePath(QStringLiteral("junction.py"));
    m.WriteAgrosScript(path);

    QString failure;
    const QJsonObject record = RunScriptInStandIn(path, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(record.value(QStringLiteral("solved")).toBool());
    EXPECT_TRUE(record.value(QStringLiteral("activated")).toBool());

    const QJsonArray materials = record.value(QStringLiteral("materials")).toArray();
    ASSERT_EQ(materials.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject mat = materials[i].toObject();
        // The two areas differ in name, so area i is also material i and has a single
        // conductivity, numbered 0.
        EXPECT_EQ(mat.value(QStringLiteral("name")).toString(), m.Areas[size_t(i)].name + QStringLiteral("_0"));
        EXPECT_NEAR(mat.value(QStringLiteral("values")).toObject().value(QStringLiteral("heat_conductivity")).toDouble(),
                    m.Areas[size_t(i)].HeatConditionFactor, 1e-4);
    }
    const QJsonArray boundaries = record.value(QStringLiteral("boundaries")).toArray();
    ASSERT_EQ(boundaries.size(), int(m.BorderConditions.size()));
    for (int i = 0; i < boundaries.size(); ++i) {
        const TGMBorderCondition &b = m.BorderConditions[size_t(i)];
        const QJsonObject values = boundaries[i].toObject().value(QStringLiteral("values")).toObject();
        EXPECT_EQ(boundaries[i].toObject().value(QStringLiteral("name")).toString(), b.name);
        // The adiabatic condition passes as well because its record in the junction holds zeros;
        // with other values the record and the script would differ, as the next test shows.
        EXPECT_NEAR(values.value(QStringLiteral("heat_convection_heat_transfer_coefficient")).toDouble(), b.alpha, 1e-4);
        EXPECT_NEAR(values.value(QStringLiteral("heat_convection_external_temperature")).toDouble(), b.t + 273.15, 0.01);
    }
    // Every edge of the model once, in metres with y upwards, carrying the
    // name of its border condition.
    const QJsonArray edges = record.value(QStringLiteral("edges")).toArray();
    // One less than the model has, for the side given twice. That one was added last, so edge i of
    // the script is still edge i of the model.
    ASSERT_EQ(edges.size(), int(m.Edges.size()) - 1);
    for (int i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(i);
        const TGMEdge &e = m.Edges[size_t(i)];
        const QJsonObject edge = edges[i].toObject();
        const QJsonArray start = edge.value(QStringLiteral("start")).toArray();
        const QJsonArray end = edge.value(QStringLiteral("end")).toArray();
        EXPECT_NEAR(start[0].toDouble(), e.FromPosition.x / 1000, 1e-4);
        EXPECT_NEAR(start[1].toDouble(), -e.FromPosition.y / 1000, 1e-4);
        EXPECT_NEAR(end[0].toDouble(), e.ToPosition.x / 1000, 1e-4);
        EXPECT_NEAR(end[1].toDouble(), -e.ToPosition.y / 1000, 1e-4);
        const QString heat = edge.value(QStringLiteral("boundaries")).toObject().value(QStringLiteral("heat")).toString();
        // A negative index is a side between two areas, written without a boundaries argument and
        // read back as an empty string.
        EXPECT_EQ(heat, e.BorderCondition < 0 ? QString() : m.BorderConditions[size_t(e.BorderCondition)].name);
    }
    const QJsonArray labels = record.value(QStringLiteral("labels")).toArray();
    ASSERT_EQ(labels.size(), int(m.Areas.size()));
    for (int i = 0; i < labels.size(); ++i) {
        const QJsonObject label = labels[i].toObject();
        const QJsonArray at = label.value(QStringLiteral("position")).toArray();
        EXPECT_NEAR(at[0].toDouble(), m.Areas[size_t(i)].LabelPoint.x / 1000, 1e-4);
        EXPECT_NEAR(at[1].toDouble(), -m.Areas[size_t(i)].LabelPoint.y / 1000, 1e-4);
        EXPECT_EQ(label.value(QStringLiteral("materials")).toObject().value(QStringLiteral("heat")).toString(),
                  m.Areas[size_t(i)].name + QStringLiteral("_0"));
    }
    // The heat flows are integrated over the inside edges, then the outside
    // ones; the view spans the two temperatures.
    EXPECT_EQ(record.value(QStringLiteral("integrals")).toArray(), (QJsonArray{QJsonArray{2, 5}, QJsonArray{0}}));
    const QJsonObject view = record.value(QStringLiteral("view")).toObject();
    EXPECT_EQ(view.value(QStringLiteral("scalar_view_parameters")).toObject().value(QStringLiteral("range_min")).toDouble(), -15.0);
    EXPECT_EQ(view.value(QStringLiteral("scalar_view_parameters")).toObject().value(QStringLiteral("range_max")).toDouble(), 20.0);
}

TEST_F(AgrosScriptTest, AnAdiabaticBoundaryHasNoSurroundingsWhateverItsRecordHolds)
{
    // The values a condition keeps from an earlier kind: only outside and
    // inside ones are convective.
    const struct {
        qint16 Kind;
        const char *Alpha;
        const char *Kelvin;
    } cases[] = {{GMBorderKind::Outside, "25.0000", "258.15"},
                 {GMBorderKind::Inside, "25.0000", "258.15"},
                 {GMBorderKind::Neumann, "0.0000", "273.15"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kind);
        QByteArray line;
        // The same -15 °C and 25 W/m2K go in for all three kinds. Outside and inside write them as
        // 258.15 and 25.0000, while Neumann drops both for 273.15 and 0.0000.
        WriteAgrosBoundary(TAgrosBoundary(QStringLiteral("perem"), -15.0f, 25.0f, c.Kind), line);
        EXPECT_EQ(line, ScriptBoundaryLine("perem", c.Alpha, c.Kelvin) + "\r\n");
    }

    // Through the model: a condition turned adiabatic after it was drawn.
    TGridModel m = ScriptJunction();
    // Condition 2 is the adiabatic one. The values are set after Calculate, so they are still in
    // the record when the script is written.
    m.BorderConditions[2].t = -15;
    m.BorderConditions[2].alpha = 25;
    const QString path = m_dir.filePath(QStringLiteral("adiabatic.py"));
    m.WriteAgrosScript(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(ScriptBoundaryLine("Neumann", "0.0000", "273.15")));
}

TEST_F(AgrosScriptTest, AScriptThatCannotGiveAPsiIsRefusedSayingWhatIsMissing)
{
    // The inner lambda copies condition, so it stays valid after conditionOff has returned.
    const auto conditionOff = [](qint16 condition) {
        return [condition](TGridModel &m) { m.BorderConditions[size_t(condition)].type = GMBorderKind::Neumann; };
    };
    const struct {
        const char *Name;
        std::function<void(TGridModel &)> Change;
        // Compared with e.Text(), which holds the key and not the translated message.
        const char *Key;
    } cases[] = {
        {"no outside condition", conditionOff(0), "IDS_GRIDNOOUTSIDEEDGE"},
        {"no inside condition", conditionOff(1), "IDS_GRIDNOINSIDEEDGE"},
        // The condition is there, but no edge carries it (its ends coincide).
        {"an outside condition on no edge",
         [](TGridModel &m) {
             // Moves the outside edges to the adiabatic condition and leaves condition 0 in the
             // list, so the refusal has to look at the edges and not at the conditions alone.
             for (TGMEdge &e : m.Edges)
                 if (e.BorderCondition == 0)
                     e.BorderCondition = 2;
         },
         "IDS_GRIDNOOUTSIDEEDGE"},
        {"no U section", [](TGridModel &m) { m.UValues.clear(); }, "IDS_GRIDNOUSECTION"},
        // As a row left with empty fields by "Módosít" holds them.
        {"an outside face that passes no heat", [](TGridModel &m) { m.BorderConditions[0].alpha = 0; },
         "IDS_AGROSZEROALPHA"},
        {"a border without a name", [](TGridModel &m) { m.BorderConditions[1].name = QStringLiteral(" "); },
         "IDS_GRIDUNNAMEDBORDER"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A newly calculated junction for each case; the change comes after Calculate, so UValues
        // cleared by a case stay empty.
        TGridModel m = ScriptJunction();
        c.Change(m);
        const QString path = m_dir.filePath(QStringLiteral("refused.py"));
        try {
            m.WriteAgrosScript(path);
            ADD_FAILURE() << "written";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Text(), QString::fromLatin1(c.Key));
        }
        // The cases share one path, so a file left behind by one would make those after it fail as
        // well.
        EXPECT_FALSE(QFile::exists(path));
    }
}
