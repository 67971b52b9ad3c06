/*
 * Covers two small parts of the hydraulic network: the medium with its temperature-dependent
 * properties, and the connection point with its name macros, size codes and storage. The medium
 * tests put characteristics into the store, let TMedium::Calculate evaluate them at the mean of
 * forward and backward temperature, and check the fault text, report lines and spreadsheet cells.
 * The connection point tests expand macros in names, take records through the binary stream and
 * XML, and turn size codes into texts and back through a combo box. A default TMedium is of type
 * "Víz", which is why several tests store or expect that name without setting it.
 */
#include "NetworkTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/MediumDBItem.h"
#include "hydraulics/network/ConnectionPoint.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/NetworkMedium.h"
#include "platform/Xml.h"

using namespace networktest;

namespace {

// Coefficients run from the highest power down, so the function is slope * t + offset. A slope of
// 0 gives a constant.
MediumFunction Linear(const char *name, float slope, float offset)
{
    MediumFunction f;
    f.Name = QString::fromLatin1(name);
    f.Mode = MediumFunction::Polynomial;
    f.Coefficients = {slope, offset};
    return f;
}

class MediumTest : public NetworkFixture {
protected:
    // The base fixture is set up first, then the network registration runs on top of it.
    void SetUp() override
    {
        NetworkFixture::SetUp();
        RegisterHydraulicNetwork();
    }
    // A medium of the name whose characteristics are straight lines over t.
    void StoreMedium(const QString &name, std::vector<MediumFunction> functions)
    {
        MediumDBItem item(name, QStringLiteral("Közegek"));
        item.TempMin = 0;
        item.TempMax = 100;
        item.Characteristics = std::move(functions);
        // The item is created in the store under its type and name before Save writes its content
        // there.
        Store().CreateItem(item.Type, name);
        item.Save(Store());
    }
};

} // namespace

TEST_F(MediumTest, CalculateTakesTheCatalogueCharacteristicsAtTheMeanTemperature)
{
    // The mean of 70 and 50 is 60, so C becomes 1 * 60 + 4100 = 4160, while nu has no slope and
    // stays at its offset.
    StoreMedium(QStringLiteral("Víz"), {Linear("ro", -0.5f, 1000), Linear("nu", 0, 4e-7f), Linear("C", 1, 4100)});
    TMedium medium;
    medium.ForwardTemperature = 70;
    medium.BackwardTemperature = 50;
    EXPECT_TRUE(medium.Calculate());
    EXPECT_FLOAT_EQ(medium.Ro, 970); // 1000 - 0.5 * 60
    EXPECT_FLOAT_EQ(medium.Nu, 4e-7f);
    EXPECT_FLOAT_EQ(medium.SpecificHeat, 4160);
}

TEST_F(MediumTest, AGlycolMixtureOfTheStarterCatalogueFollowsItsTableAtTheMeanTemperature)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    // Stops here with the loader's own problem list, because the checks below would otherwise fail
    // for a reason that has nothing to do with the medium.
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    InstallCatalogueMediumLookup();
    // Rows of the glycol table between the catalogue's 10 K points (the mean of
    // forward and return falls on 45 and 75 °C): density, specific heat and
    // kinematic viscosity (mm²/s in the table).
    struct Row {
        const char *medium;
        float forward, backward;
        float rho, cp, nu;
    };
    // The means are (50 + 40) / 2 = 45 and (80 + 70) / 2 = 75, each halfway between two catalogue
    // points, so interpolation is tested and not just lookup. The table's viscosity is scaled to
    // m²/s: 1.1231 mm²/s is 1.1231e-6.
    for (const Row &r : {Row{"Etilénglikol-víz 30 %", 50, 40, 1026.15f, 3789.1f, 1.1231e-6f},
                         Row{"Propilénglikol-víz 40 %", 80, 70, 995.36f, 3880.4f, 0.9590e-6f}}) {
        TMedium medium;
        medium.MediumType = QString::fromUtf8(r.medium);
        medium.ForwardTemperature = r.forward;
        medium.BackwardTemperature = r.backward;
        ASSERT_TRUE(medium.Calculate()) << r.medium;
        // The tolerances are relative because the three properties differ by many orders of
        // magnitude. For the first row they allow about 0.2 on the density, 1.9 on the specific
        // heat and 1.1e-9 on the viscosity.
        EXPECT_NEAR(medium.Ro, r.rho, r.rho * 2e-4f) << r.medium;
        EXPECT_NEAR(medium.SpecificHeat, r.cp, r.cp * 5e-4f) << r.medium;
        EXPECT_NEAR(medium.Nu, r.nu, r.nu * 1e-3f) << r.medium;
        EXPECT_TRUE(MediumFault(medium).isEmpty()) << r.medium;
    }
}

TEST_F(MediumTest, AnUnknownMediumKeepsItsProperties)
{
    TMedium medium;
    medium.MediumType = QStringLiteral("Glikol");
    // An unknown type is reported by the return value, not by an exception, and the three
    // properties keep the defaults of a new TMedium.
    EXPECT_FALSE(medium.Calculate());
    EXPECT_FLOAT_EQ(medium.Ro, 971.9f);
    EXPECT_FLOAT_EQ(medium.Nu, 3.673e-7f);
    EXPECT_FLOAT_EQ(medium.SpecificHeat, 4173);
}

TEST_F(MediumTest, AMissingOrLowerCaseSpecificHeatIsAnErrorNotAZero)
{
    // "c" is not "C": the item lacks the specific heat.
    StoreMedium(QStringLiteral("Víz"), {Linear("ro", 0, 1000), Linear("nu", 0, 4e-7f), Linear("c", 0, 4100)});
    TMedium medium;
    try {
        medium.Calculate();
        // FAIL() returns from the test, so the check after the catch block runs only when the
        // exception was thrown.
        FAIL() << "a medium without C calculated";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("medium Víz: C"))) << qPrintable(e.Message());
    }
    // The failed calculation must leave the old specific heat in place, neither zeroed nor taken
    // from the "c" characteristic.
    EXPECT_FLOAT_EQ(medium.SpecificHeat, 4173);
}

TEST_F(MediumTest, MediumFaultNamesAPropertyThatIsNotAboveZero)
{
    TMedium medium;
    EXPECT_TRUE(MediumFault(medium).isEmpty());
    struct Case {
        // A pointer to member lets one loop damage a different property in each round, always on a
        // new TMedium whose other properties are still valid.
        float TMedium::*Field;
        float Value;
        const char *Name;
    };
    // Covers zero, a negative value and NaN. NaN compares false with everything, so a test for
    // "value <= 0" would let it pass; the check has to ask whether the value is above zero.
    for (const Case &c : {Case{&TMedium::Ro, 0, "ro"}, Case{&TMedium::Nu, -1e-7f, "nu"},
                          Case{&TMedium::SpecificHeat, std::nanf(""), "C"}}) {
        TMedium broken;
        broken.*c.Field = c.Value;
        EXPECT_TRUE(MediumFault(broken).startsWith(QStringLiteral("medium Víz: ") + QString::fromLatin1(c.Name)))
            << c.Name << " " << qPrintable(MediumFault(broken));
    }
}

TEST_F(MediumTest, ReportLinesShowTheViscosityInMillionths)
{
    TMedium medium;
    TPrintfStringStream plain;
    plain.PlainText = true;
    WriteMediumRTFReport(medium, plain, false);
    // The default viscosity 3.673e-7 is 0.3673 millionths, shown with three decimals as 0.367.
    const QString text = plain.Text();
    // The power of ten as a plain text in the code page can write it.
    EXPECT_TRUE(text.contains(QStringLiteral("Viszkozitás: 0.367×10^-6 m^2/s\r\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Sűrűség: 971.9 kg/m^3\r\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral(": Víz\r\n"))) << qPrintable(text);

    TPrintfStringStream rtf;
    WriteMediumRTFReport(medium, rtf, true);
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("Sűrűség:\\tab 971.9\\tab kg/m\\u179?\\par ")))
        << qPrintable(rtf.Text());
    // In RTF the exponent is raised, after a multiplication sign and with a
    // true minus sign.
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("\\tab 0.367\\u215?10{\\super \\u8722?6}\\tab m\\u178?/s")))
        << qPrintable(rtf.Text());
}

TEST_F(MediumTest, SpreadsheetCellsCarryTitlesAndUnscaledValues)
{
    TMedium medium;
    medium.ForwardTemperature = 70;
    TClipboardStream clip;
    WriteMediumBiffHeader(clip, 3);
    clip.SetExcelRow(2);
    WriteMediumBiffRow(medium, clip, 3);
    // One caption in row 0, six column titles in row 1 and six values in row 2 make 13. With the
    // start column 3, the last title, index 6, stands in column 3 + 5 = 8.
    ASSERT_EQ(clip.Cells.size(), 13u);
    EXPECT_EQ(clip.Cells[0].Row, 0);
    EXPECT_EQ(clip.Cells[0].Column, 3);
    EXPECT_EQ(clip.Cells[0].Text, QStringLiteral("M0"));
    EXPECT_EQ(clip.Cells[6].Row, 1);
    EXPECT_EQ(clip.Cells[6].Column, 8);
    EXPECT_EQ(clip.Cells[6].Text, QStringLiteral("M6"));
    EXPECT_EQ(clip.Cells[7].Row, 2);
    EXPECT_EQ(clip.Cells[7].Text, QStringLiteral("70"));
    EXPECT_EQ(clip.Cells[9].Text, QStringLiteral("Víz"));
    EXPECT_EQ(clip.Cells[9].IsNumber, 0);
    // Unlike the report line, the cell holds the viscosity itself, not its millionths, and the
    // exponent has three digits.
    EXPECT_EQ(clip.Cells[11].Text, QStringLiteral("3.673E-007"));
}

namespace {

// Adds nothing to the base fixture; it gives the connection point tests a group name of their own,
// without the network registration that MediumTest does.
class ConnectionPointTest : public NetworkFixture {};

} // namespace

TEST_F(ConnectionPointTest, MacrosExpandByKindAndNeverRescanInsertedText)
{
    // The two functions read the same macros differently. For a normal element $N and $H both give
    // the item name, and only if item macros are allowed, while $F stays as text. For a radiator
    // $N and $H give the room and $F the radiator.
    struct Case {
        const char *Text;
        bool Radiator;
        bool WithItemMacros;
        const char *Expected;
    };
    // clang-format off
    const Case cases[] = {
        {"$P-$P",        false, true,  "path-path"},
        {"plain",        false, true,  "plain"},
        {"$R/$N/$H/$F",  false, true,  "part/item/item/$F"},
        {"$R/$N/$H/$F",  false, false, "part/$N/$H/$F"},
        {"$P/$N/$H/$F",  true,  false, "path/room/room/rad"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        const QString got = c.Radiator ? ExpandRadiatorNameMacros(text, QStringLiteral("path"), QStringLiteral("part"),
                                                                  QStringLiteral("room"), QStringLiteral("rad"))
                                       : ExpandNameMacros(text, QStringLiteral("path"), QStringLiteral("part"),
                                                          QStringLiteral("item"), c.WithItemMacros);
        EXPECT_EQ(got, QString::fromLatin1(c.Expected)) << c.Text;
    }
    // A value that holds its own macro is inserted once and left alone.
    EXPECT_EQ(ExpandNameMacros(QStringLiteral("a$Pb$P"), QStringLiteral("x$Py"), QString(), QString(), true),
              QStringLiteral("ax$Pybx$Py"));
}

TEST_F(ConnectionPointTest, MacroTextsOfAnyFirstCharacterExpandAndAnEmptyNameStaysNullOrEmpty)
{
    // The macro texts begin with four different characters, so an expansion that looks only for a
    // dollar sign would miss some of them.
    NameMacroTexts macros;
    macros.Path = QStringLiteral("$P");
    macros.PartPath = QStringLiteral("#R");
    macros.ItemName = QStringLiteral("%N");
    macros.Room = QStringLiteral("$H");
    macros.Radiator = QStringLiteral("&F");
    struct Case {
        const char *Text;
        bool WithItemMacros;
        const char *Expected;
    };
    // clang-format off
    const Case cases[] = {
        {"a#Rb",    false, "apartb"},
        {"%N-x",    true,  "item-x"},
        {"$P%N$H",  true,  "pathitemitem"},
        {"%N-$H",   false, "%N-$H"},
        {"$x#y%",   true,  "$x#y%"},
        {"plain",   true,  "plain"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(ExpandNameMacros(QString::fromLatin1(c.Text), QStringLiteral("path"), QStringLiteral("part"),
                                   QStringLiteral("item"), c.WithItemMacros, macros),
                  QString::fromLatin1(c.Expected))
            << c.Text;
    EXPECT_EQ(ExpandRadiatorNameMacros(QStringLiteral("&F-"), QStringLiteral("path"), QStringLiteral("part"),
                                       QStringLiteral("room"), QStringLiteral("rad"), macros),
              QStringLiteral("rad-"));
    // An empty name is the null text once a macro was looked for; with no
    // macro text at all it comes back as it was.
    const QString empty = QStringLiteral("");
    // Makes sure the input is empty but not null; otherwise the null checks below would prove
    // nothing.
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(ExpandNameMacros(empty, QString(), QString(), QString(), true, macros).isNull());
    EXPECT_TRUE(ExpandRadiatorNameMacros(empty, QString(), QString(), QString(), QString(), macros).isNull());
    EXPECT_FALSE(ExpandNameMacros(empty, QString(), QString(), QString(), true, NameMacroTexts()).isNull());
}

TEST_F(ConnectionPointTest, AnOldRecordFoldsItsPrefixOnFirstRead)
{
    MyMemoryStream stream;
    // A record read with code 50 is the name, then the size and the prefix number as shorts, in
    // this order.
    stream.WriteString(QStringLiteral("N"));
    StreamWriteShort(stream, 25);
    StreamWriteShort(stream, 2);
    stream.SetPosition(0);
    TConnectionPoint point;
    ASSERT_TRUE(point.ReadFromStream(stream, 50));
    // The read leaves the prefix as stored. GetName() then puts "$R" for prefix 2 in front of the
    // name, stores the result in Name and clears the prefix, so a second call cannot add it again.
    // The order of these checks matters for that reason.
    EXPECT_EQ(point.Size, 25);
    EXPECT_EQ(point.PrefixMacro, 2);
    EXPECT_EQ(point.GetName(), QStringLiteral("$RN"));
    EXPECT_EQ(point.PrefixMacro, 0);
    EXPECT_EQ(point.Name, QStringLiteral("$RN"));

    MyMemoryStream again;
    point.WriteToStream(again);
    again.SetPosition(0);
    TConnectionPoint back;
    // What WriteToStream produces is read with code 52. Ending exactly at the stream's size shows
    // that the reader takes as many bytes as the writer left, which keeps records that follow one
    // another aligned.
    ASSERT_TRUE(back.ReadFromStream(again, 52));
    EXPECT_EQ(back, point);
    EXPECT_EQ(again.Position(), again.Size());
}

TEST_F(ConnectionPointTest, AnUnknownCodeShowsTheVersionMessageAndReadsNothing)
{
    ScriptedPrompts prompts;
    MyMemoryStream stream;
    stream.WriteString(QStringLiteral("N"));
    stream.SetPosition(0);
    TConnectionPoint point;
    EXPECT_FALSE(point.ReadFromStream(stream, 53));
    // The code is rejected before the name is touched, so the stream position and the point are
    // both unchanged.
    EXPECT_EQ(stream.Position(), 0);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[ConnectionPoint]")));
    EXPECT_TRUE(point.Name.isEmpty());
}

TEST_F(ConnectionPointTest, XmlKeepsNameAndSize)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    TConnectionPoint point;
    point.Name = QStringLiteral("$PA");
    point.Size = -3;
    // The prefix does not survive the round trip: it comes back as 0, and it is not put in front
    // of the name, which would give "$P$PA".
    point.PrefixMacro = 1;
    point.WriteXML(doc.DocumentElement(), 1);
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("ConnectionPoint"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node.Attribute(QStringLiteral("Index")), QStringLiteral("1"));
    TConnectionPoint back;
    EXPECT_TRUE(back.ReadXML(node));
    EXPECT_EQ(back.Name, QStringLiteral("$PA"));
    EXPECT_EQ(back.Size, -3);
    EXPECT_EQ(back.PrefixMacro, 0);
}

TEST_F(ConnectionPointTest, SizeTextsAndTheSizeBoxFollowTheFlags)
{
    TConnectionPoint fresh;
    // GetSizeText also writes Size. Two new points end at -1 and -2 here purely because of the
    // flags passed in, so the size is checked after the call.
    EXPECT_EQ(fresh.GetSizeText(7), QStringLiteral("tube"));
    EXPECT_EQ(fresh.Size, -1);
    TConnectionPoint valve;
    EXPECT_EQ(valve.GetSizeText(2), QStringLiteral("valve2"));
    EXPECT_EQ(valve.Size, -2);
    TConnectionPoint second;
    second.Size = -3;
    // The flags are bits that decide which texts may appear: 7 contains bit 4 and gives "valve1"
    // for -3, 3 lacks it and gives "valve2", and 10 contains bit 8 and gives "Auto". A positive
    // size is shown as its number.
    EXPECT_EQ(second.GetSizeText(7), QStringLiteral("valve1"));
    EXPECT_EQ(second.GetSizeText(3), QStringLiteral("valve2"));
    EXPECT_EQ(second.GetSizeText(10), QStringLiteral("Auto"));
    second.Size = 32;
    EXPECT_EQ(second.GetSizeText(7), QStringLiteral("32"));

    ConnectionSizeCombo box;
    TConnectionPoint point;
    // 15 sets the four lowest bits and fills the box with four entries, with the text for the
    // current size preselected.
    point.FillSizeCombo(box, 15);
    EXPECT_EQ(box.Items, (QStringList{QStringLiteral("tube"), QStringLiteral("valve0"), QStringLiteral("valve1"),
                                      QStringLiteral("Auto")}));
    EXPECT_EQ(box.Text, QStringLiteral("tube"));
    struct Pick {
        const char *Text;
        qint16 Size;
    };
    // "valve0" and "Auto" are two texts for the same code -2, so the text chosen cannot be
    // recovered from Size alone. The point is reused, so each pick has to overwrite the one
    // before.
    for (const Pick &p : {Pick{"25", 25}, Pick{"tube", -1}, Pick{"valve1", -3}, Pick{"valve0", -2}, Pick{"Auto", -2}}) {
        box.Text = QString::fromLatin1(p.Text);
        point.ReadSizeCombo(box);
        EXPECT_EQ(point.Size, p.Size) << p.Text;
    }
    // A text that is neither a known entry nor a number raises an exception instead of being
    // stored as some default size.
    box.Text = QStringLiteral("huszonöt");
    EXPECT_THROW(point.ReadSizeCombo(box), Exception);
}
