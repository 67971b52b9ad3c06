// Systems read from indented XML through the pull reader: the white space
// between the elements is no value of the element before it.
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"

#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row per system kind. The two functions reach members that only the concrete class has, so
// one loop can check all three kinds through the base type.
struct IndentedCase {
    const char *label;
    qint16 kind;
    const char *generatorElement;
    const char *fieldElement; // a field the kind reads itself
    const char *fieldText;
    float fieldValue;
    // Both functions downcast with static_cast, which checks nothing at run time. They must be
    // given an item created from the same row's kind.
    std::function<float(const TEnergyItem &)> field;
    std::function<QList<TStokerItem>(const TEnergyItem &)> generators;
};

// The item as an exporter writes it: two-space indentation, CRLF line ends,
// one tab before the generator's fields.
QByteArray IndentedItem(const IndentedCase &c)
{
    // Taken from the same function that the test's scan loop compares with, so the writer and the
    // search agree on the name.
    const QByteArray element = EnergyKindXmlElement(c.kind).toLatin1();
    const QByteArray nl = "\r\n";
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nl + "<Systems>" + nl;
    xml += "  <" + element + ">" + nl;
    xml += "    <Name>Rendszer A</Name>" + nl;
    // The bytes of the literal go into the buffer unconverted, so this source has to stay UTF-8 to
    // match the encoding declared in the XML header.
    xml += "    <Description>Első sor</Description>" + nl;
    xml += "    <Area>120.5</Area>" + nl;
    xml += "    <Mode>0</Mode>" + nl;
    // The kind's own field is followed by a line end and four spaces. If that white space were
    // taken as a value of the element just closed, the 3.5 of qfh would be lost.
    xml += "    <" + QByteArray(c.fieldElement) + ">" + c.fieldText + "</" + c.fieldElement + ">" + nl;
    xml += "    <" + QByteArray(c.generatorElement) + ">" + nl;
    // The generator type depends on the kind: 5 for cooling, 3 for ventilation, and 1 for anything
    // else, which here means heating. A further kind added to the table would get 1 unless it is
    // given a branch.
    xml += "\t<Type>" + QByteArray(c.kind == EnergyKind::Cooling ? "5" : c.kind == EnergyKind::Airing ? "3" : "1") + "</Type>" + nl;
    xml += "\t<Share>1</Share>" + nl;
    xml += "\t<EnergySourceType>0</EnergySourceType>" + nl;
    xml += "\t<UserDefined>1</UserDefined>" + nl;
    xml += "\t<CkDescription>Saját</CkDescription>" + nl;
    xml += "\t<Ck>0.9</Ck>" + nl;
    xml += "\t<qkv>0.25</qkv>" + nl;
    xml += "    </" + QByteArray(c.generatorElement) + ">" + nl;
    xml += "    <UseZones>0</UseZones>" + nl;
    xml += "  </" + element + ">" + nl + "</Systems>" + nl;
    return xml;
}

TEST(IndentedSystemXmlTest, EveryKindReadsItsFieldsAndNotTheIndentation)
{
    RegisterEnergySystemKinds();
    TProjektOptions options;
    const IndentedCase cases[] = {
        {"heating", EnergyKind::Heating, "StokerItem", "qfh", "3.5", 3.5f,
         [](const TEnergyItem &i) { return static_cast<const THeatingEnergyItem &>(i).qfh; },
         [](const TEnergyItem &i) { return static_cast<const THeatingEnergyItem &>(i).Stokers; }},
        {"ventilation", EnergyKind::Airing, "StokerItem", "VentWorkingTime", "12", 12.0f,
         [](const TEnergyItem &i) { return static_cast<const TAiringEnergyItem &>(i).VentWorkingTimeValue; },
         [](const TEnergyItem &i) { return static_cast<const TAiringEnergyItem &>(i).Heaters; }},
        {"cooling", EnergyKind::Cooling, "StokerItem", "WorkingHours", "1500", 1500.0f,
         [](const TEnergyItem &i) { return static_cast<const TCoolingEnergyItem &>(i).WorkingHours; },
         [](const TEnergyItem &i) { return static_cast<const TCoolingEnergyItem &>(i).Stokers; }},
    };
    for (const IndentedCase &c : cases) {
        SCOPED_TRACE(c.label);
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(IndentedItem(c)));
        // ReadXML is called with the parser standing on the item's own start tag, so the enclosing
        // Systems element is passed over first.
        while (parser.Scan() && parser.CurName() != EnergyKindXmlElement(c.kind)) {
        }
        // The loop also ends when the input runs out, so the position is checked before the item
        // reads from it.
        ASSERT_EQ(parser.CurPartType(), XmlPullParser::ptStartTag);
        // The context holds a pointer to options, which is declared outside the loop and so
        // outlives each item.
        std::unique_ptr<TEnergyItem> item = CreateEnergyItem(c.kind, ProjectContext{nullptr, &options, nullptr});
        ASSERT_TRUE(item);
        // An exception ends the whole test, including the kinds still to come, while a false
        // result is only recorded and the field checks below still run.
        ASSERT_NO_THROW(EXPECT_TRUE(item->ReadXML(parser)));
        EXPECT_EQ(item->Name, QStringLiteral("Rendszer A"));
        EXPECT_EQ(item->Description, QStringLiteral("Első sor"));
        EXPECT_FLOAT_EQ(item->Area, 120.5f);
        EXPECT_EQ(item->Mode, 0);
        EXPECT_FLOAT_EQ(c.field(*item), c.fieldValue);
        const QList<TStokerItem> generators = c.generators(*item);
        // The size has to be asserted before generators[0] is used, as indexing an empty list is
        // not allowed.
        ASSERT_EQ(generators.size(), 1);
        EXPECT_FLOAT_EQ(generators[0].Share, 1.0f);
        EXPECT_FLOAT_EQ(generators[0].Ck, 0.9f);
        EXPECT_FLOAT_EQ(generators[0].qkv, 0.25f);
        EXPECT_EQ(generators[0].EnergySourceType, 0);
        EXPECT_EQ(generators[0].UserDefined, 1);
        EXPECT_EQ(generators[0].CkDescription, QStringLiteral("Saját"));
    }
}

} // namespace
