// The registry file of the older rules for the sample house: the element
// names and their order, read back from the file, the value forms, the
// photo's type and the warnings on the way.

#include "CertificateFixture.h"

#include "energy/reports/OlderRegistryFile.h"

#include "support/OlderRulesSystems.h"

#include "platform/Xml.h"

#include <QImage>

namespace {

// Writes the older rules' registry file for the sample house, reads it back as XML and compares
// what is in it. A test first settles the norm, which selects the format, then opens the house and
// sets the fields it is about, and only then calls WriteAndRead. The helpers turn the nodes read
// back into name lists and texts, so that an expectation covers presence, order and form together.
// Warnings shown on the way are gathered in prompts.Messages, which the tests read after the
// write.
class OlderRegistryFileTest : public CertificateFixture {
protected:
    // Norm 7 gives format 2.0; the test of format 1.1 overrides it with 3 before it opens the
    // house.
    OlderRegistryFileTest() { options.Energetic.EPBDCalculationNorm = 7; }

    // The sample with its systems set up for the older rules, as the
    // registry takes only a building whose sum is whole.
    bool OpenOlderHouse()
    {
        if (!OpenHouse())
            return false;
        // As stored, the sample has systems of the 2023 rules, whose sum is incomplete under norm
        // 7 or 3, so the writer would refuse the file. The house has to be loaded first, as the
        // change is made on the loaded building.
        SetSystemsToOlderRules(*house);
        return true;
    }
    // The file written and read back.
    XmlNode WriteAndRead(XmlDocument &document)
    {
        const QString file = sample.Folder.filePath(QStringLiteral("adatlap.xml"));
        // EXPECT rather than ASSERT, as a fatal assertion needs a function returning void. The
        // callers therefore check the returned root with ASSERT_TRUE before they read from it. The
        // document is the caller's, so it is still there while the nodes are read.
        EXPECT_TRUE(WriteOlderRegistryFile(file, Request(false), QStringLiteral("8.1")));
        QString error;
        EXPECT_TRUE(document.LoadFile(file, &error)) << error.toStdString();
        return document.DocumentElement();
    }
    static QStringList Names(const XmlNode &node)
    {
        QStringList names;
        // Direct children only, repeated names kept, so comparing the list with an expected one
        // fails on a missing, an extra, a doubled or a moved element.
        for (const XmlNode &child : node.ChildElements())
            names << child.Name();
        return names;
    }
    static QString TextOf(const XmlNode &node, const char *path)
    {
        // One level down for each part of the path: "epulet/epulet_rendeltetese" goes to epulet,
        // then to its child epulet_rendeltetese.
        XmlNode n = node;
        for (const QString &part : QString::fromLatin1(path).split(QLatin1Char('/')))
            n = n.ChildElement(part);
        return n ? n.Text() : QStringLiteral("<none>");
    }
};

} // namespace

// Format 2.0 (norm 7): every element of the certificate in the registry's
// order, the figures in their forms, the embedded PDF.
TEST_F(OlderRegistryFileTest, TheVersion2FileHoldsTheElementsInTheirOrder)
{
    ASSERT_TRUE(OpenOlderHouse());
    // A month and a day of one digit show the zero padding: 2024, 3 and 5 are written as
    // 2024.03.05.
    house->EQAdmin.Auditor.Year = 2024;
    house->EQAdmin.Auditor.Month = 3;
    house->EQAdmin.Auditor.Day = 5;
    house->EQAdmin.SubjectOfCalculation = QStringLiteral("Egész épület");
    // Two flags set at once (0x11) have to come out as two words, joined by a comma without a
    // space.
    house->EQAdmin.TypeOfRenewableEnergy = 0x01 | 0x10;
    house->Documentation.ShortSuggestions = QStringLiteral("Árnyékolás");
    house->Documentation.CalcModes = 7;
    house->BuildingType = 127;
    XmlDocument document;
    const XmlNode root = WriteAndRead(document);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.Name(), QStringLiteral("adatlap"));
    EXPECT_EQ(root.Attribute(QStringLiteral("tipus")), QStringLiteral("ET"));
    EXPECT_EQ(root.Attribute(QStringLiteral("verzio")), QStringLiteral("2.0"));
    ASSERT_EQ(Names(root), QStringList{QStringLiteral("tanusitvany")});
    const XmlNode t = root.ChildElement(QStringLiteral("tanusitvany"));
    EXPECT_EQ(Names(t), QStringList({"tanusitas_modszer", "kiallitas_datuma", "eredeti_tanusitvany_azonosito",
                                     "tanusito_szakember_jogosultsagi_szama", "tanusitvany_szoftver",
                                     "tanusitvany_keszitesenek_celja", "tanusitas_targya", "szamitasi_modszer",
                                     "epulet", "megrendelo", "energetikai_adatok", "pdf_tanusitvany"}));
    EXPECT_EQ(TextOf(t, "kiallitas_datuma"), QStringLiteral("2024.03.05"));
    EXPECT_EQ(TextOf(t, "tanusitas_modszer"), QStringLiteral("Teljes épület, számítással"));
    EXPECT_EQ(TextOf(t, "tanusitvany_szoftver"), QStringLiteral("Kalvend 8.1"));
    EXPECT_EQ(TextOf(t, "szamitasi_modszer"), QStringLiteral("részletes"));
    EXPECT_EQ(Names(t.ChildElement(QStringLiteral("epulet"))),
              QStringList({"epulet_nev", "epulet_rendeltetese", "alapterulet", "epitesi_technologia", "epites_eve",
                           "utolso_felujitas_eve", "epulet_funkcioja", "muemleki_vedettseg", "reszletes_cim"}));
    EXPECT_EQ(TextOf(t, "epulet/epulet_rendeltetese"), QStringLiteral("Egyéb"));
    EXPECT_EQ(Names(t.ChildElement(QStringLiteral("epulet")).ChildElement(QStringLiteral("reszletes_cim"))),
              QStringList({"iranyitoszam", "telepules", "telepules_resz", "kozterulet_neve", "kozter_tipus", "hazszam",
                           "epulet", "lepcsohaz", "emelet", "ajto", "hrsz"}));
    const XmlNode energy = t.ChildElement(QStringLiteral("energetikai_adatok"));
    QStringList expected{"fajlagos_primer_fogyasztas", "fajlagos_primer_fogyasztas_kovetelmenyertek"};
    // The percentage element is written only with PrimerEnergy[3] above zero. It stands between
    // the requirement and the class, so it is appended before the remaining names.
    if (house->PrimerEnergy[3] > 0)
        expected << "fajlagos_primer_fogyasztas_kovetelmeny_szazalekaban";
    expected << "energetikai_besorolas" << "javaslat" << "javaslattal_elerheto_en_besorolas"
             << "megujulo_energia_felhasznalas" << "alatamaszto_munkaresz";
    EXPECT_EQ(Names(energy), expected);
    // With no class to give, the element stays in format 2.0 and holds a dash.
    EXPECT_EQ(TextOf(energy, "javaslattal_elerheto_en_besorolas"), QStringLiteral("-"));
    EXPECT_EQ(TextOf(energy, "megujulo_energia_felhasznalas"), QStringLiteral("napenergia,hőszivattyú"));
    // Exactly one point: the decimal sign is a point, not the comma of the printed document, and
    // no point groups the thousands.
    EXPECT_EQ(TextOf(energy, "fajlagos_primer_fogyasztas").count(QLatin1Char('.')), 1);
    EXPECT_TRUE(TextOf(energy, "fajlagos_primer_fogyasztas").endsWith(QStringLiteral(".00")) ||
                TextOf(energy, "fajlagos_primer_fogyasztas").contains(QLatin1Char('.')));
    const XmlNode support = energy.ChildElement(QStringLiteral("alatamaszto_munkaresz"));
    // The seven names after nyari_tulmelegedes_kockazat_kod belong to format 2.0 alone; in format
    // 1.1 that code is the last element.
    EXPECT_EQ(Names(support),
              QStringList({"futott_legterfogat_hatarolo_osszfelulet", "futott_alapterulet", "futott_legterfogat",
                           "fajlagos_hovesztesegtenyezo", "fajlagos_hovesztesegtenyezo_kovetelmenyereteke",
                           "futes_primer_energia_igenye", "melegviz_primer_energia_igenye",
                           "legtechnika_primer_energia_igenye", "gepi_hutes_energia_igenye", "vilagitas_energia_igenye",
                           "energetikai_nyereseg", "nyari_tulmelegedes_kockazat_kod", "futott_szintek_szama",
                           "hutott_alapterulet", "fajlagos_hotarolo_tomeg", "megujulo_reszarany", "aa_nyilatkozat",
                           "hivatkozas_tanusitvanyra", "meres_nyilatkozat"}));
    // The sample's envelope: 314.7 m2 over 275.4 m3, 102 m2 of floor.
    EXPECT_EQ(TextOf(support, "futott_legterfogat_hatarolo_osszfelulet"), QStringLiteral("314.7"));
    EXPECT_EQ(TextOf(support, "futott_legterfogat"), QStringLiteral("275.4"));
    // A whole number is written without decimals, "102" and not "102.0".
    EXPECT_EQ(TextOf(support, "futott_alapterulet"), QStringLiteral("102"));
    // A heavy building of 3.4 K: over its 3 K limit.
    EXPECT_EQ(TextOf(support, "nyari_tulmelegedes_kockazat_kod"), QStringLiteral("1"));
    EXPECT_EQ(TextOf(support, "meres_nyilatkozat"), QStringLiteral("0"));
    const XmlNode pdf = t.ChildElement(QStringLiteral("pdf_tanusitvany"));
    EXPECT_EQ(pdf.Attribute(QStringLiteral("fajlnev")), QStringLiteral("tanusitvany.pdf"));
    // Decoding the text and finding the PDF signature shows that the document itself is embedded,
    // not just its file name.
    EXPECT_TRUE(QByteArray::fromBase64(pdf.Text().toLatin1()).startsWith("%PDF-"));
    // No warning for a whole building with suggestions and detailed modes.
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.value(0).Text.toStdString();
}

// Format 1.1 (norm 3): none of the version-2.0 elements, the summer code 2
// without overheating; the photo's type from its name; the corrections only
// with the number of the certificate corrected; the suggestions warning.
TEST_F(OlderRegistryFileTest, TheVersion1FileLeavesOutTheNewerElements)
{
    // Has to precede the write, which takes the format from the norm: 3 gives version 1.1.
    options.Energetic.EPBDCalculationNorm = 3;
    ASSERT_TRUE(OpenOlderHouse());
    // Sides of different length, so that swapped dimensions would be noticed.
    QImage photo(8, 6, QImage::Format_RGB32);
    photo.fill(Qt::green);
    // The extension is in capitals and in its long form, yet the type attribute has to read "jpg".
    ASSERT_TRUE(photo.save(sample.Folder.filePath(QStringLiteral("FOTO.JPEG")), "JPEG"));
    house->PictureFileName = QStringLiteral("FOTO.JPEG");
    house->WallMassMode = 1;
    // Default options carry no number of a corrected certificate, so javitando_tanusitvany must be
    // absent below.
    house->EQAdmin.ModifyOptions = TStringOptionsClass();
    XmlDocument document;
    const XmlNode root = WriteAndRead(document);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.Attribute(QStringLiteral("verzio")), QStringLiteral("1.1"));
    const XmlNode t = root.ChildElement(QStringLiteral("tanusitvany"));
    EXPECT_FALSE(t.ChildElement(QStringLiteral("tanusitas_modszer")));
    EXPECT_FALSE(t.ChildElement(QStringLiteral("javitando_tanusitvany")));
    const XmlNode building = t.ChildElement(QStringLiteral("epulet"));
    EXPECT_FALSE(building.ChildElement(QStringLiteral("muemleki_vedettseg")));
    const XmlNode foto = building.ChildElement(QStringLiteral("foto"));
    ASSERT_TRUE(foto);
    EXPECT_EQ(foto.Attribute(QStringLiteral("tipus")), QStringLiteral("jpg"));
    // JPEG is lossy, so the decoded picture is compared by its size and not by its pixels.
    EXPECT_TRUE(QImage::fromData(QByteArray::fromBase64(foto.Text().toLatin1())).size() == QSize(8, 6));
    const XmlNode support =
        t.ChildElement(QStringLiteral("energetikai_adatok")).ChildElement(QStringLiteral("alatamaszto_munkaresz"));
    EXPECT_FALSE(support.ChildElement(QStringLiteral("futott_szintek_szama")));
    EXPECT_EQ(Names(support).last(), QStringLiteral("nyari_tulmelegedes_kockazat_kod"));
    // Empty suggestions: an empty element and the registry's warning.
    EXPECT_TRUE(TextOf(t, "energetikai_adatok/javaslat").isEmpty());
    // Left out altogether here, where format 2.0 writes a dash.
    EXPECT_FALSE(t.ChildElement(QStringLiteral("energetikai_adatok"))
                     .ChildElement(QStringLiteral("javaslattal_elerheto_en_besorolas")));
    bool warned = false;
    // Looks through all the messages, so the check does not depend on the warning being the only
    // one or the last.
    for (const auto &shown : prompts.Messages)
        warned = warned || shown.Text == Languages().TextOrKey(QStringLiteral("IDS_VATISUGGESTIONSERROR"));
    EXPECT_TRUE(warned);
}

// A file that cannot be written says so and leaves nothing half-written.
TEST_F(OlderRegistryFileTest, AFileThatCannotBeWrittenIsSaid)
{
    // The sum is whole, so a refusal for an incomplete sum cannot be what makes the write fail.
    ASSERT_TRUE(OpenOlderHouse());
    // The folder "nincs" is not created, so the file cannot be opened for writing.
    const QString file = sample.Folder.filePath(QStringLiteral("nincs/adatlap.xml"));
    EXPECT_FALSE(WriteOlderRegistryFile(file, Request(false), QStringLiteral("8.1")));
    EXPECT_FALSE(QFileInfo::exists(file));
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(prompts.Messages.isEmpty());
    // The start of the text tells this failure from the refusal of an incomplete sum, which has a
    // message of its own.
    EXPECT_TRUE(prompts.Messages.last().Text.startsWith(Languages().TextOrKey(QStringLiteral("IDS_REGISTRYFILEWRITEERROR"))));
}
