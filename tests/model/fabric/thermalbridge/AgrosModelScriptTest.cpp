#include "AgrosStandIn.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "model/fabric/thermalbridge/AgrosScript.h"
#include "model/fabric/thermalbridge/typed/AgrosModel.h"
#include "platform/CodePage.h"

#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The typed model's script under a locale that writes a comma; the Qt locale
// is put back afterwards.
class TypedScriptCommaLocale {
public:
    // QLocale() copies the default in force, and the initialiser does so before the body replaces
    // it. The C locale is left as it was.
    TypedScriptCommaLocale() : m_qt(QLocale()) { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    ~TypedScriptCommaLocale() { QLocale::setDefault(m_qt); }

private:
    QLocale m_qt;
};

TAgrosLayer TypedLayer(const char *name, float thickness, float conductivity)
{
    // The constructor takes name, conductivity and colour; the thickness, in centimetres, is set
    // on its own. No test here looks at the colour.
    TAgrosLayer layer(QString::fromUtf8(name), conductivity, AgrosRGB(1, 2, 3));
    layer.Thickness = thickness;
    return layer;
}

// The default coefficients of 8 and 24 W/m2K give 30 cm of 0.5 W/mK the U value expected below: 1
// / (1/8 + 0.30/0.5 + 1/24) = 1.3043.
TAgrosPanel TypedPanel(std::vector<TAgrosLayer> layers, float inside = 8, float outside = 24)
{
    TAgrosPanel panel;
    panel.InsideAlpha = inside;
    panel.OutsideAlpha = outside;
    panel.Layers = std::move(layers);
    return panel;
}

// A window in a 30 cm brick wall: a 7 cm frame 10 cm from the outer face,
// 4 cm of insulation over it outside and inside.
TAgrosModel TypedWindow()
{
    TAgrosModel m;
    m.Type = TAgrosModel::Window;
    m.Panels[0] = TypedPanel({TypedLayer("Tégla", 30, 0.5f)});
    m.FrameThickness = 7;
    m.FrameU = 1.5f;
    m.FramePosition = 10;
    m.IsolationThickness = 4;
    m.IsolationThermalCond = 0.04f;
    // At 1 the insulation is laid on both sides of the frame, which makes four rectangles with the
    // wall and the frame.
    m.IsolationPos = 1;
    return m;
}

// An empty string gives a blank line. The bytes are taken as they are, without a code page, so the
// lines passed here hold ASCII only.
QByteArray TypedLines(std::initializer_list<const char *> lines)
{
    QByteArray out;
    for (const char *line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// gtest makes a new fixture for each test, so no test finds another's files in the directory.
class TypedAgrosScriptTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TypedAgrosScriptTest, OuterCornerScriptByteForByteUnderACommaLocale)
{
    ASSERT_TRUE(m_dir.isValid());
    TypedScriptCommaLocale comma;
    // One 20 cm concrete layer round a convex corner: arms of 100 cm free
    // length plus the thickness, the inner square's sides shared.
    TAgrosModel m;
    m.Type = TAgrosModel::OuterCorner;
    // Only Panels[0] is filled: both arms of the corner are laid from it, 1200 by 200 mm along the
    // top and 200 by 1000 mm down the side.
    m.Panels[0] = TypedPanel({TypedLayer("Beton", 20, 1.55f)});
    const QString path = m_dir.filePath(QStringLiteral("corner.py"));
    ASSERT_TRUE(m.WriteAgrosScript(path));
    QFile file(path);
    // Opened without QIODevice::Text, which would turn CR LF pairs into bare line feeds and hide a
    // wrong line ending.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const QByteArray part1 = TypedLines({"import agros2d as a2d", "", "# problem", "problem = a2d.problem(clear = True)",
                                         "problem.coordinate_type = \"planar\"", "problem.mesh_type = \"triangle\"", "",
                                         "# fields", "# heat", "heat = a2d.field(\"heat\")",
                                         "heat.analysis_type = \"steadystate\"", "heat.matrix_solver = \"mumps\"",
                                         "heat.number_of_refinements = 1", "heat.polynomial_order = 2",
                                         "heat.adaptivity_type = \"disabled\"", "heat.solver = \"linear\"", "",
                                         "geometry = a2d.geometry", "", ""});
    // This is the size of the expected text itself, so a slip in the lines above shows here and
    // not as a mismatch of the whole script.
    ASSERT_EQ(part1.size(), 402);
    const char *const boundary = "\", \"heat_heat_flux\", {\"heat_heat_flux\" : 0, "
                                 "\"heat_convection_heat_transfer_coefficient\" : ";
    // Temperatures go out in kelvin: 20 °C as 293.15 and -15 °C as 258.15. A y of 0 reads -0.0000
    // because negating it leaves a negative zero. The edge without boundaries is the side the two
    // arms share, and the labels stand at the arms' centres, the first at x = 1.2 / 2 = 0.6.
    // InnerBoundaris and OuterBoundaris count edges from 0 in the order drawn; 2 and 7 are
    // adiabatic and 5 is shared, so neither list has them.
    const QByteArray middle =
        "\r\n# materials\r\n"
        "heat.add_material(\"Beton_0\", {\"heat_conductivity\" : 1.5500, \"heat_volume_heat\" : 0, "
        "\"heat_velocity_x\" : 0, \"heat_velocity_y\" : 0, \"heat_velocity_angular\" : 0, \"heat_density\" : 0, "
        "\"heat_specific_heat\" : 0})\r\n"
        "\r\n# boundaries\r\n" +
        QByteArray("heat.add_boundary(\"Neumann") + boundary +
        "0.0000, \"heat_convection_external_temperature\" : 273.15, \"heat_radiation_emissivity\" : 0, "
        "\"heat_radiation_ambient_temperature\" : 273.15})\r\n" +
        QByteArray("heat.add_boundary(\"Inside_8") + boundary +
        "8.0000, \"heat_convection_external_temperature\" : 293.15, \"heat_radiation_emissivity\" : 0, "
        "\"heat_radiation_ambient_temperature\" : 293.15})\r\n" +
        QByteArray("heat.add_boundary(\"OutSide_24") + boundary +
        "24.0000, \"heat_convection_external_temperature\" : 258.15, \"heat_radiation_emissivity\" : 0, "
        "\"heat_radiation_ambient_temperature\" : 258.15})\r\n"
        "\r\n# geometry edges\r\n" +
        TypedLines({
            "geometry.add_edge(0.0000, -0.2000, 0.0000, -0.0000, boundaries = {\"heat\" : \"OutSide_24\"})",
            "geometry.add_edge(0.0000, -0.0000, 1.2000, -0.0000, boundaries = {\"heat\" : \"OutSide_24\"})",
            "geometry.add_edge(1.2000, -0.0000, 1.2000, -0.2000, boundaries = {\"heat\" : \"Neumann\"})",
            // The outer arm's inner face, short of the shared part.
            "geometry.add_edge(1.2000, -0.2000, 0.2000, -0.2000, boundaries = {\"heat\" : \"Inside_8\"})",
            "geometry.add_edge(0.0000, -1.2000, 0.0000, -0.2000, boundaries = {\"heat\" : \"OutSide_24\"})",
            "geometry.add_edge(0.2000, -0.2000, 0.0000, -0.2000)",
            "geometry.add_edge(0.2000, -0.2000, 0.2000, -1.2000, boundaries = {\"heat\" : \"Inside_8\"})",
            "geometry.add_edge(0.2000, -1.2000, 0.0000, -1.2000, boundaries = {\"heat\" : \"Neumann\"})",
        }) +
        "\r\n# areas\r\n" +
        TypedLines({"geometry.add_label(0.6000, -0.1000, materials = {\"heat\" : \"Beton_0\"})",
                    "geometry.add_label(0.1000, -0.7000, materials = {\"heat\" : \"Beton_0\"})"}) +
        // U = 1 / (1/8 + 1/24 + 0.20/1.55) = 3.3818 W/m2K on the two inside
        // faces of 1 m each.
        TypedLines({"sumAU = 1.0000 * 3.3818 + 1.0000 * 3.3818;",
                    "sumAUString = \"1.0000 m * 3.3818 W/m2K + 1.0000 m * 3.3818 W/m2K\";", "dt = 35;",
                    "InnerBoundaris = [3,6];", "OuterBoundaris = [0,1,4];", "TempMin = -15.0;", "TempMax = 20.0;"});
    // The closing part works from the variables set above it: L2 is the mean of the inside and
    // outside heat flow divided by dt, and pszi is what remains of L2 after sumAU.
    const QByteArray part2 = TypedLines(
        {"", "problem.solve();", "", "# Calculate average heatloss and pszi", "",
         "qi = heat.surface_integrals(InnerBoundaris)", "qe = heat.surface_integrals(OuterBoundaris)",
         "q = (abs(qi[\"f\"])+abs(qe[\"f\"]))/2", "L2 = q/dt;", "pszi = L2 - sumAU", "",
         "FormatString = \"qi: {:.2f} W/m\\nqe: {:.2f} W/m\\nL2d: {:.3f} W/mK\\nA*U: {:s} = {:.3f} W/mK\\nPszi: "
         "{:.3f} W/mK\\n\"",
         "print(FormatString.format(abs(qi[\"f\"]), abs(qe[\"f\"]), L2, sumAUString, sumAU, pszi))", "",
         "# Result visualisation", "", "v2 = a2d.view.post2d",
         "v2.scalar_view_parameters[\"variable\"] = \"heat_temperature_degrees\"",
         "v2.scalar_view_parameters[\"auto_range\"] = 0", "v2.scalar_view_parameters[\"range_min\"] = TempMin",
         "v2.scalar_view_parameters[\"range_max\"] = TempMax", "v2.vectors = 1", "v2.activate()", ""});
    ASSERT_EQ(part2.size(), 716);
    EXPECT_EQ(bytes.toStdString(), (part1 + middle + part2).toStdString());

    // And Python takes it to its end, the two surface integrals over the
    // listed edges.
    ASSERT_FALSE(ScriptPython().isEmpty()) << "python3 is not on the PATH: install the Debian package python3";
    QString failure;
    const QJsonObject record = RunScriptInStandIn(path, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(record.value(QStringLiteral("activated")).toBool());
    EXPECT_EQ(record.value(QStringLiteral("integrals")).toArray().size(), 2);
}

// AddEdge must leave a stretch of line in one edge only, since the geometry check refuses a side
// drawn twice. A shared stretch gets boundary -2; the rest keeps the boundary and mark of the edge
// it came from. If the second edge lies strictly inside the first or covers it whole, the shared
// piece keeps the first's mark and direction, otherwise it takes the second's. So (15,0) to (5,0)
// over (0,0) to (10,0) leaves 0 to 5 with boundary 1, 15 to 10 with boundary 2, and 10 to 5 with
// -2 and mark 1.
TEST_F(TypedAgrosScriptTest, SidesSharedOrPartlyShared)
{
    struct Case {
        const char *What;
        TGMFloatPoint P, Q;
        // Given as start, end, boundary and mark. The order counts too, as Edges is compared index
        // by index.
        std::vector<TAgrosEdge> Expected; // after (0,0) -> (10,0) with boundary 1
    };
    const TGMFloatPoint o{0, 0}, ten{10, 0};
    const std::vector<Case> cases = {
        {"the same side the other way", ten, o, {{o, ten, -2, 0}}},
        {"the same side the same way (an overlap)", o, ten, {{o, ten, -2, 0}}},
        {"a middle piece",
         {6, 0},
         {2, 0},
         {{{2, 0}, {6, 0}, -2, 0}, {o, {2, 0}, 1, 0}, {{6, 0}, ten, 1, 0}}},
        {"a piece from the end", o, {4, 0}, {{{4, 0}, ten, 1, 0}, {o, {4, 0}, -2, 1}}},
        {"beyond the far end",
         {15, 0},
         {5, 0},
         {{o, {5, 0}, 1, 0}, {{15, 0}, ten, 2, 1}, {ten, {5, 0}, -2, 1}}},
        {"over both ends",
         {-5, 0},
         {15, 0},
         {{o, ten, -2, 0}, {{-5, 0}, o, 2, 1}, {ten, {15, 0}, 2, 1}}},
        {"touching at an end only", ten, {20, 0}, {{o, ten, 1, 0}, {ten, {20, 0}, 2, 1}}},
        {"of no length", {3, 0}, {3, 0.0005f}, {{o, ten, 1, 0}}},
        {"on another line", {0, 1}, {10, 1}, {{o, ten, 1, 0}, {{0, 1}, {10, 1}, 2, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TAgrosModel m;
        // The first edge has boundary 1 and mark 0, the second boundary 2 and mark 1, so the
        // origin of a piece can be read from its values.
        m.AddEdge(o, ten, 1, 0);
        m.AddEdge(c.P, c.Q, 2, 1);
        ASSERT_EQ(m.Edges.size(), c.Expected.size());
        for (size_t i = 0; i < c.Expected.size(); ++i) {
            SCOPED_TRACE(i);
            // Points are compared within a tolerance; the side from 3 to 3.0005, shorter than it,
            // leaves no edge at all.
            EXPECT_TRUE(SamePoint(m.Edges[i].Start, c.Expected[i].Start));
            EXPECT_TRUE(SamePoint(m.Edges[i].End, c.Expected[i].End));
            EXPECT_EQ(m.Edges[i].Boundary, c.Expected[i].Boundary);
            EXPECT_EQ(m.Edges[i].Mark, c.Expected[i].Mark);
        }
    }
}

TEST_F(TypedAgrosScriptTest, BoundariesNamedByAlphaAndShared)
{
    // The coefficient in a boundary's name follows Qt's default locale, hence OutSide_7,5, whereas
    // the numbers in the script keep their decimal point.
    TypedScriptCommaLocale comma;
    TAgrosModel m;
    m.Type = TAgrosModel::WallSlab;
    m.Panels[0] = TypedPanel({TypedLayer("Tégla", 30, 0.5f)});
    m.Panels[1] = TypedPanel({TypedLayer("Beton", 20, 1.55f)}, 8, 7.5f);
    m.BuildGeometry();
    // The two panels have four faces, but both inside ones are at 8, so with the adiabatic
    // boundary, which comes first, there are 1 + 1 + 2 = 4.
    ASSERT_EQ(m.Boundaries.size(), 4u);
    EXPECT_EQ(m.Boundaries[0].Name, QStringLiteral("Neumann"));
    // Kind is 2 for adiabatic, 0 for outside and 1 for inside.
    EXPECT_EQ(m.Boundaries[0].Kind, 2);
    EXPECT_EQ(m.Boundaries[1].Name, QStringLiteral("Inside_8"));
    EXPECT_EQ(m.Boundaries[1].Temperature, 20.0f);
    EXPECT_EQ(m.Boundaries[2].Name, QStringLiteral("OutSide_24"));
    EXPECT_EQ(m.Boundaries[2].Kind, 0);
    EXPECT_EQ(m.Boundaries[3].Name, QStringLiteral("OutSide_7,5"));
    // Equal inside alphas share one boundary.
    EXPECT_EQ(m.Panels[0].InsideBoundary, 1);
    EXPECT_EQ(m.Panels[1].InsideBoundary, 1);
    EXPECT_EQ(m.Panels[1].OutsideBoundary, 3);
}

TEST_F(TypedAgrosScriptTest, SlabEndOnTheFacadeLiesOutside)
{
    // A slab between two heated storeys has inside sides only; its end
    // between the wall's two outside faces lies outside with them.
    TAgrosModel m;
    m.Type = TAgrosModel::WallInternalSlab;
    m.Panels[0] = TypedPanel({TypedLayer("Tégla", 30, 0.5f)});
    m.Panels[1] = TypedPanel({TypedLayer("Beton", 20, 1.55f)});
    m.BuildGeometry();
    // The wall on one side of the slab, the slab and the wall on the other: 1000, 200 and 1000 mm
    // along the facade, which puts the slab's end at y 1000 to 1200.
    ASSERT_EQ(m.Rects.size(), 3u);
    // The direction counts in this search: the end is laid from y 1200 to y 1000, and the same
    // side the other way round would not be found.
    const auto slabEnd = std::find_if(m.Edges.begin(), m.Edges.end(), [](const TAgrosEdge &e) {
        return SamePoint(e.Start, {0, 1200}) && SamePoint(e.End, {0, 1000});
    });
    ASSERT_NE(slabEnd, m.Edges.end());
    EXPECT_EQ(m.Boundaries[size_t(slabEnd->Boundary)].Name, QStringLiteral("OutSide_24"));
    // Only the wall's inside faces (1 m above and below the slab) count.
    EXPECT_EQ(m.SumAU, QStringLiteral("1.0000 * 1.3043 + 1.0000 * 1.3043"));
}

TEST_F(TypedAgrosScriptTest, WindowScriptRunsWithItsFrameAndInsulation)
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_FALSE(ScriptPython().isEmpty()) << "python3 is not on the PATH: install the Debian package python3";
    // Kept as it was set, so the script written from it and the geometry built in the copy m come
    // from the same input by separate runs.
    const TAgrosModel window = TypedWindow();
    TAgrosModel m = window;
    m.BuildGeometry();
    // The wall, the frame, the insulation outside and inside it.
    ASSERT_EQ(m.Rects.size(), 4u);
    EXPECT_EQ(m.Rects[1].Layer.Name, QStringLiteral("Frame"));
    EXPECT_FLOAT_EQ(m.Rects[1].Layer.ThermalCond, window.GetFrameConductivity());
    // The frame starts 100 mm from the outer face and is 70 mm thick, so the inside insulation
    // runs from 170 mm to the wall's inner face at 300 mm.
    EXPECT_FLOAT_EQ(m.Rects[3].Y0, 170);
    EXPECT_FLOAT_EQ(m.Rects[3].Y1, 300);
    // (100 cm of wall + 4 cm of insulation) and the 46 cm of frame left.
    EXPECT_EQ(m.SumAU, QStringLiteral("1.0400 * 1.3043 + 0.4600 * 1.5000"));
    EXPECT_EQ(m.SumAUString, QStringLiteral("1.0400 m * 1.3043 W/m2K + 0.4600 m * 1.5000 W/m2K"));

    const QString path = m_dir.filePath(QStringLiteral("window.py"));
    window.WriteAgrosScript(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The name in the ANSI code page.
    EXPECT_TRUE(file.readAll().contains(CodePage::Encode(CodePage::Ansi, QStringLiteral("\"T\u00e9gla_0\""))));
    file.close();

    QString failure;
    const QJsonObject record = RunScriptInStandIn(path, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(record.value(QStringLiteral("solved")).toBool());

    const QJsonArray materials = record.value(QStringLiteral("materials")).toArray();
    // Fatal, since m.Materials is indexed by i below. Equal counts also mean one script line for
    // each material, that is one conductivity each, hence the suffix _0.
    ASSERT_EQ(materials.size(), int(m.Materials.size()));
    for (int i = 0; i < materials.size(); ++i) {
        const QJsonObject mat = materials[i].toObject();
        EXPECT_EQ(mat.value(QStringLiteral("name")).toString(), m.Materials[size_t(i)].Name + QStringLiteral("_0"));
        // The script rounds to four decimals, which sets the 1e-4 here; its temperatures have two
        // decimals and are compared within 1e-2.
        EXPECT_NEAR(mat.value(QStringLiteral("values")).toObject().value(QStringLiteral("heat_conductivity")).toDouble(),
                    m.Materials[size_t(i)].Conductivities[0], 1e-4);
    }
    const QJsonArray boundaries = record.value(QStringLiteral("boundaries")).toArray();
    ASSERT_EQ(boundaries.size(), int(m.Boundaries.size()));
    for (int i = 0; i < boundaries.size(); ++i) {
        const TAgrosBoundary &b = m.Boundaries[size_t(i)];
        const QJsonObject values = boundaries[i].toObject().value(QStringLiteral("values")).toObject();
        EXPECT_EQ(boundaries[i].toObject().value(QStringLiteral("name")).toString(), b.Name);
        EXPECT_NEAR(values.value(QStringLiteral("heat_convection_heat_transfer_coefficient")).toDouble(), b.Alpha, 1e-4);
        EXPECT_NEAR(values.value(QStringLiteral("heat_convection_external_temperature")).toDouble(),
                    b.Temperature + 273.15, 1e-2);
    }
    const QJsonArray edges = record.value(QStringLiteral("edges")).toArray();
    // The script must hold the edges in the order of m.Edges, because i stands for the position in
    // both when the lists below are gathered.
    ASSERT_EQ(edges.size(), int(m.Edges.size()));
    std::vector<int> inner, outer;
    for (int i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(i);
        const TAgrosEdge &e = m.Edges[size_t(i)];
        const QJsonObject edge = edges[i].toObject();
        const QJsonArray start = edge.value(QStringLiteral("start")).toArray();
        const QJsonArray end = edge.value(QStringLiteral("end")).toArray();
        EXPECT_NEAR(start[0].toDouble(), e.Start.x * 0.001, 1e-4);
        EXPECT_NEAR(start[1].toDouble(), e.Start.y * -0.001, 1e-4);
        EXPECT_NEAR(end[0].toDouble(), e.End.x * 0.001, 1e-4);
        EXPECT_NEAR(end[1].toDouble(), e.End.y * -0.001, 1e-4);
        const QString named = edge.value(QStringLiteral("boundaries")).toObject().value(QStringLiteral("heat")).toString();
        // With a negative boundary, such as the -2 of a shared side, the edge is written without a
        // boundaries argument and the record gives an empty string.
        EXPECT_EQ(named, e.Boundary >= 0 ? m.Boundaries[size_t(e.Boundary)].Name : QString());
        // Index 0 is the adiabatic boundary, which belongs to neither list, and a negative index
        // is no boundary at all; the test for > 0 passes over both.
        if (e.Boundary > 0)
            (m.Boundaries[size_t(e.Boundary)].Kind == 1 ? inner : outer).push_back(i);
    }
    // Two empty lists would compare equal further down and prove nothing.
    EXPECT_FALSE(inner.empty());
    EXPECT_FALSE(outer.empty());
    const QJsonArray integrals = record.value(QStringLiteral("integrals")).toArray();
    ASSERT_EQ(integrals.size(), 2);
    const auto positions = [](const QJsonValue &list) {
        std::vector<int> out;
        for (const QJsonValue &v : list.toArray())
            out.push_back(v.toInt());
        return out;
    };
    EXPECT_EQ(positions(integrals[0]), inner);
    EXPECT_EQ(positions(integrals[1]), outer);
    const QJsonArray labels = record.value(QStringLiteral("labels")).toArray();
    ASSERT_EQ(labels.size(), int(m.Labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        const QJsonObject label = labels[i].toObject();
        const QJsonArray at = label.value(QStringLiteral("position")).toArray();
        EXPECT_NEAR(at[0].toDouble(), m.Labels[size_t(i)].Position.x * 0.001, 1e-4);
        EXPECT_NEAR(at[1].toDouble(), m.Labels[size_t(i)].Position.y * -0.001, 1e-4);
        // MaterialLabel already includes the number of the conductivity, so no _0 is added here as
        // it was for the material names.
        EXPECT_EQ(label.value(QStringLiteral("materials")).toObject().value(QStringLiteral("heat")).toString(),
                  m.Labels[size_t(i)].MaterialLabel);
    }
}

TEST_F(TypedAgrosScriptTest, ModelThatCannotBeWrittenLeavesTheFileAlone)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("kept.py"));
    {
        // The block closes the file before a model gets to write to its path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TAgrosModel none;
    TAgrosModel noLayers;
    noLayers.Type = TAgrosModel::WallSlab;
    for (const TAgrosModel *m : {&none, &noLayers}) {
        try {
            m->WriteAgrosScript(path);
            ADD_FAILURE() << "a model that lays nothing was written";
        } catch (const Exception &e) {
            // Message gives the text in the language in use, so the expected text is looked up
            // through Languages and not spelled out.
            EXPECT_EQ(e.Message(), Languages().TextOrKey(QStringLiteral("IDS_AGROSTYPEDEMPTY")));
        }
    }
    // A wall and a slab on the ground: the slab's outside coefficient of 0
    // would make its face adiabatic while its U still counts in the sum.
    TAgrosModel ground;
    ground.Type = TAgrosModel::WallSlab;
    ground.Panels[0] = TypedPanel({TypedLayer("Tégla", 30, 0.5f)});
    ground.Panels[1] = TypedPanel({TypedLayer("Beton", 20, 1.65f)}, 5.9f, 0);
    try {
        ground.WriteAgrosScript(path);
        ADD_FAILURE() << "a face with a coefficient of 0 was written";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), Languages().TextOrKey(QStringLiteral("IDS_AGROSZEROALPHA")).arg(QStringLiteral("OutSide_0")));
    }
    // Only the coefficient changes, so the refusal above cannot come from another part of the
    // model.
    ground.Panels[1].OutsideAlpha = 24;
    EXPECT_FALSE(ground.AgrosScriptBytes().isEmpty()) << "with its coefficient the same model is written";

    // The old content must survive the three refusals, so a model has to be turned down before
    // anything happens to the file.
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));

    // A folder that does not exist: the error names the file.
    const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/w.py"));
    // The window is written without trouble elsewhere, so only the path can make it fail here.
    try {
        TypedWindow().WriteAgrosScript(nowhere);
        ADD_FAILURE() << "written into a missing folder";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(nowhere)) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(nowhere));
}
