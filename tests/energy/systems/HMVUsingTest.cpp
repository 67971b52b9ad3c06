/*
 * Checks the hot-water consumption lines and the simple solar collector by themselves, without a
 * hot-water system around them. The usage types come from a built-in list or from XML text, and a
 * consumption line takes such a type's values together with a quantity. Lines and collectors are
 * written to a stream and to XML, read back and compared, then printed to a report or a list row.
 * The collector estimate turns a daily demand and a number of days into cover ratio, yield and
 * electricity, and reports refused input through prompts. Tests that need language texts or
 * program tables open a ScopedProgramState first.
 */
#include "energy/systems/HMVUsing.h"
#include "energy/systems/SimpleCollector.h"

#include "core/PrintfStringStream.h"
#include "reports/columns/ColumnFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(HMVUsing, BuiltinUsageTypes)
{
    ScopedProgramState state;
    TestLanguages languages;
    // Supplies the text of type 14 through the language, which the lookup by index below has to
    // return.
    languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_HMVUSETYPE+14", "Fitnesztér"}});
    languages.Install();
    const QList<TStdHMVType> &types = StdHMVTypes();
    ASSERT_EQ(types.size(), 15);
    EXPECT_EQ(types[0], (TStdHMVType{QStringLiteral("Irodaház"), 0.4f, TStdHMVType::Person}));
    EXPECT_EQ(types[1], (TStdHMVType{QStringLiteral("Kórházi hálóterem"), 6, TStdHMVType::Bed}));
    EXPECT_EQ(types[5].Type, QStringLiteral("Hotel (egyszerű)"));
    EXPECT_EQ(types[7].Unit, TStdHMVType::Chair);
    EXPECT_EQ(types[11].Unit, TStdHMVType::Dose);
    EXPECT_FLOAT_EQ(types[14].DailyValue, 1.5f);
    // The valid indexes are 0 to 14. One past the end and a negative index give an empty text or a
    // null pointer instead of an access outside the list.
    EXPECT_EQ(GetStdHMVTypeText(15), QString());
    EXPECT_EQ(GetStdHMVTypeText(-1), QString());
    EXPECT_EQ(GetStdHMVType(15), nullptr);
    EXPECT_EQ(GetStdHMVTypeText(14), QStringLiteral("Fitnesztér"));
    EXPECT_EQ(StdHMVTypeTexts().size(), 15);
}

TEST(HMVUsing, UnitNamesMatchExactly)
{
    // Four elements give three types, as Other is skipped. A decimal comma is accepted, so "1,5"
    // becomes 1.5. The unit is matched with its case: "bed" falls back to Person while "Dose" is
    // found. Missing attributes leave 0 or an empty text.
    const QList<TStdHMVType> types = LoadHMVTypes(
        "<Any><HMVType Type=\"a\" DailyValue=\"1,5\" Unit=\"bed\"/><Other/><HMVType Type=\"b\" Unit=\"Dose\"/>"
        "<HMVType DailyValue=\"2\"/></Any>");
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types[0].Unit, TStdHMVType::Person);
    EXPECT_FLOAT_EQ(types[0].DailyValue, 1.5f);
    EXPECT_EQ(types[1].Unit, TStdHMVType::Dose);
    EXPECT_FLOAT_EQ(types[1].DailyValue, 0);
    EXPECT_EQ(types[2].Type, QString());
}

TEST(HMVUsing, ConsumptionItemForms)
{
    THMVUsing u;
    u.Type = QStringLiteral("Étterem");
    u.DailyValue = 1.1f;
    u.Unit = TStdHMVType::Chair;
    u.Quantity = 40;
    MyMemoryStream stream;
    u.WriteStream(stream);
    stream.SetPosition(0);
    THMVUsing s;
    s.ReadStream(stream);
    EXPECT_EQ(s, u);
    // The reader must use up exactly what the writer produced, since a leftover byte would shift
    // whatever follows in a larger record.
    EXPECT_EQ(stream.Position(), stream.Size());

    XmlDocument doc;
    doc.Create(QStringLiteral("R"));
    u.WriteXML(doc.DocumentElement());
    const XmlNode e = doc.DocumentElement().ChildElement(QStringLiteral("HMVUsingItem"));
    // Writing uses a decimal point and the short form 1.1, not the digits of the float converted
    // to double.
    EXPECT_EQ(e.Attribute(QStringLiteral("DailyValue")), QStringLiteral("1.1"));
    THMVUsing n;
    n.ReadXMLNode(e);
    EXPECT_EQ(n, u);

    XmlPullParser parser;
    // The pull reader also takes a decimal comma, and it cuts the fraction off the quantity: 2.7
    // becomes 2, not 3.
    ASSERT_TRUE(parser.LoadFromBuffer("<R><HMVUsingItem Type=\"x\" DailyValue=\"0,4\" Unit=\"1\" Quantity=\"2.7\"/></R>"));
    THMVUsing p;
    while (parser.Scan())
        if (parser.CurName() == QLatin1String("HMVUsingItem"))
            p.ReadXML(parser);
    EXPECT_EQ(p.Quantity, 2);
    EXPECT_FLOAT_EQ(p.DailyValue, 0.4f);
    EXPECT_EQ(p.Unit, 1);
}

TEST(HMVUsing, SimpleCollectorEstimate)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    TSimpleHMVCollector c;
    c.Type = QStringLiteral("síkkolektor");
    // 4 m2 south at 45 over 100 m2: 1876.7 kWh/a against 10 kWh a day.
    ASSERT_TRUE(c.Calculate(10, 365));
    EXPECT_NEAR(c.CoverRatio, 1876.7f / 3650, 0.0001f);
    EXPECT_NEAR(c.EnergyProduction, 1876.7f, 0.1f);
    EXPECT_FLOAT_EQ(c.ElectricRequest, 66);
    // A yield above the demand covers all of it over the days calculated.
    ASSERT_TRUE(c.Calculate(2, 200));
    EXPECT_FLOAT_EQ(c.CoverRatio, 1);
    EXPECT_FLOAT_EQ(c.EnergyProduction, 400);
    // No demand is valid input: it gives ratio and production 0 without a division by zero, and
    // the electricity stays at 66.
    ASSERT_TRUE(c.Calculate(0, 365));
    EXPECT_FLOAT_EQ(c.CoverRatio, 0);
    EXPECT_FLOAT_EQ(c.EnergyProduction, 0);
    EXPECT_FLOAT_EQ(c.ElectricRequest, 66);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    struct Case {
        qint16 Compass, Gradient;
        bool Ok;
    } cases[] = {{80, 45, false}, {90, 45, true}, {270, 45, true}, {271, 45, false},
                 {180, 0, true},  {180, 90, true}, {180, 91, false}, {180, -1, false}};
    for (const Case &k : cases) {
        prompts.Messages.clear();
        c.Compass = k.Compass;
        c.Gradient = k.Gradient;
        EXPECT_EQ(c.Calculate(10, 365), k.Ok) << k.Compass << " " << k.Gradient;
        EXPECT_EQ(prompts.Messages.size(), k.Ok ? 0 : 1);
    }
    // Gradient still holds -1 from the last case, so both values are out of range here. The single
    // message names the compass, which shows that it is checked first and ends the check.
    c.Compass = 80;
    prompts.Messages.clear();
    c.Calculate(10, 365);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_SIMPLECOLLCOMPASSERROR")));

    c.Compass = 180;
    c.Gradient = 45;
    c.Surface = 1;
    prompts.Messages.clear();
    EXPECT_FALSE(c.Calculate(10, 365));
    // A surface below the minimum is raised to 1.5 in the object, yet the call still fails and
    // leaves the results at 0, so the caller has to calculate again.
    EXPECT_FLOAT_EQ(c.Surface, 1.5f);
    EXPECT_FLOAT_EQ(c.EnergyProduction + c.CoverRatio + c.ElectricRequest, 0);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_SIMPLECOLLSURFACEERROR")));
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral(";10]")));

    c.Type = QStringLiteral("ismeretlen");
    EXPECT_FALSE(c.Calculate(10, 365));
    // Without tables even a known type fails. This comes last because the calculations above
    // depend on the tables.
    SetSimpleCollectorTables(nullptr);
    c.Type = QStringLiteral("síkkolektor");
    EXPECT_FALSE(c.Calculate(10, 365));
}

TEST(HMVUsing, SimpleCollectorFormsAndReport)
{
    ScopedProgramState state;
    RegisterHMVReportTemplates();
    TSimpleHMVCollector c;
    c.Type = QStringLiteral("vákumcsöves");
    c.Compass = 135;
    c.ElectricRequest = 66;
    c.CoverRatio = 0.5f;
    MyMemoryStream stream;
    c.WriteStream(stream);
    stream.SetPosition(0);
    TSimpleHMVCollector s;
    s.ReadStream(stream);
    EXPECT_EQ(s, c);

    XmlDocument doc;
    doc.Create(QStringLiteral("R"));
    c.WriteXML(doc.DocumentElement());
    TSimpleHMVCollector n;
    n.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("SimpleHMVCollector")));
    EXPECT_EQ(n, c);

    TPrintfStringStream rtf;
    c.WriteReport(rtf);
    const QString text = rtf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("66.00\\tab kWh/a"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("50.0"))) << text.toStdString();
    // The row for the electricity is left out when the value is 0. The text used for comparison
    // was taken before this change.
    c.ElectricRequest = 0;
    TPrintfStringStream without;
    c.WriteReport(without);
    EXPECT_TRUE(text.contains(QStringLiteral("ID_COLLECTOR6")));
    EXPECT_FALSE(without.Text().contains(QStringLiteral("ID_COLLECTOR6")));

    THMVUsing u;
    u.Type = QStringLiteral("Menza");
    u.DailyValue = 0.4f;
    u.Quantity = 100;
    TPrintfStringStream line;
    u.WriteReport(line);
    // The line shows quantity times daily value and their product, 100 * 0.40 = 40.00.
    EXPECT_TRUE(line.Text().contains(QStringLiteral("100 *  0.40 "))) << line.Text().toStdString();
    EXPECT_TRUE(line.Text().contains(QStringLiteral("  40.00 kWh/"))) << line.Text().toStdString();
}

TEST(HMVUsing, ListRowsOfTheConsumptionHeader)
{
    ScopedProgramState state;
    TListHeaderFormat format;
    ASSERT_TRUE(LoadFromResource(format, QStringLiteral("HMVConsumptionHeader")));
    ASSERT_EQ(format.ColumnCount(), 5);
    THMVUsing u;
    u.Type = QStringLiteral("Étterem");
    u.DailyValue = 1.1f;
    u.Unit = TStdHMVType::Chair;
    u.Quantity = 40;
    TListItem row;
    u.FillListItem(row, &format);
    EXPECT_EQ(row.Caption, QStringLiteral("Étterem"));
    // The first of the five columns becomes the caption, the other four the sub-items. The last
    // one is the daily total, 1.1 * 40 = 44; trimming makes the check independent of padding.
    ASSERT_EQ(row.SubItems.size(), 4);
    EXPECT_EQ(row.SubItems[0].trimmed(), QStringLiteral("1.1"));
    EXPECT_EQ(row.SubItems[2].trimmed(), QStringLiteral("40"));
    EXPECT_EQ(row.SubItems[3].trimmed(), QStringLiteral("44"));
}
