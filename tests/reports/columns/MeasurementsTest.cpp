/*
 * Checks the table of measurements and units that the title rows of columns rely on. Units are
 * addressed by a stored index, with 0 as the base unit, and conversions, combo box lists and title
 * texts are all tested through that index. The later tests follow a title row from its text to a
 * default unit and on to a chosen one, and then feed faulty XML to the reader to see how much of
 * the list survives.
 */
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/Measurements.h"

#include "core/ProgramState.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MeasurementsTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

// Throws with the ID as its message when a measurement is missing, so the test fails by name
// instead of dereferencing a null pointer.
const TMeasurement &Need(const char *id)
{
    const TMeasurement *m = FindMeasurement(QString::fromLatin1(id));
    if (!m)
        throw std::runtime_error(id);
    return *m;
}

} // namespace

// One unit in SI units, as NIST Special Publication 811 (2008), Appendix B,
// gives the factor; the offsets of the temperature scales from B.9.
TEST_F(MeasurementsTest, UnitsConvertWithTheNistFactors)
{
    struct Case {
        const char *measurement;
        qint16 index;
        double si; // one unit in the base unit
    };
    const Case cases[] = {
        {"Length", 3, 0.0254},           {"Length", 4, 0.3048},          {"Length", 5, 0.9144},
        {"Area", 3, 6.4516e-4},          {"Area", 4, 9.290304e-2},       {"Area", 5, 0.83612736},
        {"Volume", 2, 1.6387064e-5},     {"Volume", 3, 2.831685e-2},     {"Volume", 5, 4.54609e-3},
        {"Volume", 6, 3.785412e-3},      {"Volume", 8, 4.731765e-4},     {"Mass", 3, 0.45359237},
        {"Mass", 4, 2.834952e-2},        {"Speed", 2, 0.44704},          {"Speed", 3, 0.3048},
        {"Speed", 1, 0.2777778},         {"Pressure", 3, 133.3224},      {"Pressure", 4, 101325},
        {"Pressure", 5, 98066.5},        {"Pressure", 6, 47.88026},      {"Pressure", 7, 6894.757},
        {"Pressure", 8, 6.894757e6},     {"Energy", 6, 4.1868},          {"Energy", 8, 1055.056},
        {"Energy", 3, 3.6e6},            {"Power", 3, 1055.056},         {"Power", 4, 17.58427},
        {"Power", 5, 0.2930711},         {"Power", 6, 735.4988},         {"Power", 8, 1.163},
        {"Density", 6, 16.01846},        {"Density", 7, 27679.90},       {"Density", 9, 119.8264},
        {"Flow", 6, 4.719474e-4},        {"Flow", 12, 6.309020e-5},      {"Flow", 10, 4.381264e-8},
        {"MassFlow", 3, 0.45359237},     {"MassFlow", 4, 2.834952e-2},   {"MassFlow", 5, 7.559873e-3},
        {"MassFlow", 6, 1.259979e-4},    {"MassFlow", 7, 4.724921e-4},   {"MassFlow", 8, 7.874868e-6},
    };
    for (const Case &c : cases) {
        const TMeasurement &m = Need(c.measurement);
        const float base = m.Convert(1.0f, c.index, 0);
        // The factors run from about 4e-8 to 7e6, so the ratio is compared with 1; an absolute
        // tolerance of 2e-6 would accept any result near zero for the smallest ones. The margin
        // leaves room for float rounding and for table values given to seven digits.
        EXPECT_NEAR(base / c.si, 1.0, 2e-6) << c.measurement << " " << c.index;
        // The way back from the base unit must give one unit again.
        EXPECT_NEAR(m.Convert(float(c.si), 0, c.index), 1.0, 2e-6) << c.measurement << " " << c.index;
    }
    const TMeasurement &t = Need("Temperature");
    // Temperatures need an offset besides the factor: 20 * 1.8 + 32 = 68, and back (212 - 32) /
    // 1.8 = 100.
    EXPECT_FLOAT_EQ(t.Convert(20, 0, 2), 68.0f);
    EXPECT_FLOAT_EQ(t.Convert(20, 0, 1), 293.15f);
    EXPECT_FLOAT_EQ(t.Convert(212, 2, 0), 100.0f);
    EXPECT_FLOAT_EQ(Need("Power").Convert(2500, 0, 1), 2.5f);
    EXPECT_FLOAT_EQ(Need("Length").Convert(1500, 2, 0), 1.5f);
    // An index no unit has stands for the base unit.
    EXPECT_FLOAT_EQ(Need("Power").Convert(2500, 0, 42), 2500.0f);
}

TEST_F(MeasurementsTest, TheMassFlowUnitsPerMinuteAndHourHaveIndicesOfTheirOwn)
{
    const TMeasurement &m = Need("MassFlow");
    EXPECT_EQ(m.FindUnitIndex("lb/s"), 3);
    EXPECT_EQ(m.FindUnitIndex("oz/s"), 4);
    QList<qint16> indices;
    for (const TMeasurementUnit &unit : m.Units) {
        // A unit is stored and looked up by its index alone, so two units sharing one could not be
        // told apart.
        EXPECT_FALSE(indices.contains(unit.Index)) << unit.Name.toStdString();
        indices.append(unit.Index);
    }
    // A stored 3 still means lb/s, and the list preselects it.
    const TUnitChoices choices = FillUnitCombo(m, 3);
    // Selected is a position in Texts, not a unit index. QList::value gives an empty string for a
    // position out of range, so a wrong selection fails the comparison and does not crash.
    EXPECT_EQ(choices.Texts.value(choices.Selected), "lb/s");
}

TEST_F(MeasurementsTest, UnitListsAndTitleRows)
{
    const TUnitChoices volume = FillUnitCombo(Need("Volume"), 6);
    EXPECT_EQ(volume.Texts.value(2), QStringLiteral("in³"));
    EXPECT_EQ(volume.Texts.value(5), "gal (Imp)");
    EXPECT_EQ(volume.Texts.value(volume.Selected), "gal (US fluid)");
    // This maps a list position back to a unit index; no selection (-1) and a position past the
    // end both give -1.
    EXPECT_EQ(GetSelectedUnit(volume.Indices, -1), -1);
    EXPECT_EQ(GetSelectedUnit(volume.Indices, 99), -1);
    // An index that no unit has preselects the first entry.
    EXPECT_EQ(FillUnitCombo(Need("Volume"), 77).Selected, 0);

    struct Case {
        const char *measurement, *text;
        qint16 defaultUnit;
        qint16 chosen;
        const char *title;
    };
    // The title keeps its own form when the unit changes: "W" becomes "kW" and "[W]" becomes
    // "[kW]". For "[kWh]" the default is found as index 3, and choosing 4 gives "[MWh]".
    const Case cases[] = {
        {"Energy", "[kWh]", 3, 4, "[MWh]"},
        {"HeatTransferCoefficient", "[W/m²K]", 0, 0, "[W/m²K]"},
        // A title of an earlier layout with its square marked up is the
        // same unit, written as the units write it.
        {"HeatTransferCoefficient", "[W/m\\u2\\pK]", 0, 0, "[W/m²K]"},
        {"Power", "W", 0, 1, "kW"},
        {"Power", "[W]", 0, 1, "[kW]"},
        {"Power", "[W]", 0, 42, "[W]"}, // no such unit: the title stays
        {"NoSuch", "[W]", -1, 1, "[W]"},
    };
    for (const Case &c : cases) {
        TListHeaderFormatColLine line;
        line.MeasurementID = c.measurement;
        line.Text = c.text;
        // The default unit is found by matching the title text, so this has to run while the text
        // still names the layout's own unit; SetUnit may replace it.
        ResolveMeasurement(line);
        EXPECT_EQ(line.DefaultUnit, c.defaultUnit) << c.text;
        EXPECT_EQ(line.Unit, c.defaultUnit);
        SetUnit(line, c.chosen);
        EXPECT_EQ(line.Text, c.title);
        // The chosen index is kept even when no unit has it: after 42 the title still reads "[W]"
        // but Unit is 42.
        EXPECT_EQ(line.Unit, c.chosen);
    }
}

TEST_F(MeasurementsTest, AFaultyUnitEndsTheListKeepingWhatCameBefore)
{
    // B has a factor that is no number. B is dropped as a whole, and C is not read although it is
    // well formed, so only A remains.
    const QByteArray xml = "<Measurements><Measurement ID=\"A\"><Unit Index=\"0\" Factor=\"1\">a</Unit>"
                           "<Unit Index=\"1\" Factor=\"3.6e6\">b</Unit></Measurement>"
                           "<Measurement ID=\"B\"><Unit Index=\"0\" Factor=\"x\">c</Unit></Measurement>"
                           "<Measurement ID=\"C\"><Unit Index=\"0\" Factor=\"1\">d</Unit></Measurement></Measurements>";
    const std::vector<TMeasurement> list = ReadMeasurements(xml);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID, "A");
    // Factors may be written with an exponent.
    EXPECT_FLOAT_EQ(list[0].Units[1].Factor, 3.6e6f);
    // Here the first unit already lacks its index and the text breaks off, so nothing came before
    // the fault and the list is empty.
    EXPECT_TRUE(ReadMeasurements("<Measurements><Measurement ID=\"A\"><Unit Factor=\"1\">a</Unit>").empty());
}
