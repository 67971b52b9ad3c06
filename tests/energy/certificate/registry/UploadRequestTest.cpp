/*
 * Checks the XML request that uploads a unit's certificate to the registry, from the collected
 * source data to the bytes on disk. SampleSource supplies one fully filled source; a test changes
 * a few of its values, lets BuildUploadRequest turn it into a document and then looks either at
 * the elements or at the saved file. One test compares the saved file with a stored expected tree,
 * so a change to the sample's values usually needs a change there too. Smaller tests cover the
 * helpers for Base64, percentages, classes and grades. The last two go one step back and check how
 * the source is gathered from a unit and its building.
 */
#include "energy/certificate/registry/UploadRequest.h"

#include "core/ProgramState.h"
#include "core/ProgramVersionNumber.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/Building.h"
#include "storage/ContainerHooks.h"
#include "platform/Xml.h"
#include "support/PdfTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// KV_TEST_DATA is joined to the rest as a string literal at compile time, so the build has to
// define it as a quoted path.
QString ExpectedPath()
{
    return QStringLiteral(KV_TEST_DATA "/registry/UploadRequestExpected.xml");
}

// The common base of the proposals and of the unit's rows in SampleSource. Its k of 0.5 lies
// between kmin and kmax; the row meant to find no partner is made from it by moving k to 0.9.
PanelRenovationItem FacadeRow()
{
    PanelRenovationItem row;
    row.Name = QStringLiteral("Homlokzati fal");
    row.Type = PanelType(qint16(0));
    row.k = 0.5f;
    row.kmin = 0.4f;
    row.kmax = 0.6f;
    return row;
}

// A whole building with the good renovation level, figures chosen so that
// the file's rules show: 84.5 % of the primary-energy limit, a heating
// system at 105 % of its base, a code past its table.
UploadRequestSource SampleSource()
{
    UploadRequestSource s;
    TETZone &u = s.Unit;
    // Only the good level is set, so variant 1 belongs in the request and variant 2 does not,
    // although the table below has a cell for it.
    u.Flags = TETZone::TotalBuilding | TETZone::GoodLevel;
    u.Symbol = 0;
    u.SummerGlazingRatio = 0.1f;
    u.SummerGlazingShare = 0.2f;
    u.SpecificLoss = 0.2f;
    u.AperV = 0.5f;
    u.PrimerEnergyLimit = 125;
    u.CO2EmissionLimit = 20;
    TETZoneDoc &d = u.Doc;
    d.OrderName = QStringLiteral("Megrendelő Kft.");
    d.Construction.ZipCode = QStringLiteral("9021");
    d.Construction.City = QStringLiteral("Győr");
    d.Construction.Street = QStringLiteral("Duna");
    d.Construction.HousNr = QStringLiteral("12");
    d.LotNr = QStringLiteral("123/4");
    d.PurposeOfMaking = 1;
    d.UsingMode = 20; // no such purpose: left out with a warning
    d.YearOfBuilding = QStringLiteral("1975");
    // Two years among blanks, an empty part and a trailing comma. A text of separators alone gives
    // no year element, as a later test shows.
    d.YearOfModernization = QStringLiteral(" 1995,,2010 ,");
    d.HeritageProtection = 0;
    d.NettoArea = 123.25f;
    d.Volume = 350.5f;
    d.NumOfHeatedFloors = 2;
    d.AperV = 0.5f;
    d.Flags = 1;
    d.AuditorName = QStringLiteral("Tanúsító Éva");
    d.Auditor.ZipCode = QStringLiteral("1111");
    d.Auditor.City = QStringLiteral("Budapest");
    d.AuditorPhone = QStringLiteral("+36 1 234 5678");
    d.AuditorEmail = QStringLiteral("eva@example.org");
    d.AuditorRegNr = QStringLiteral("TÉ-123");
    d.SiteInspectionDate = {2024, 3, 7};
    // The bits 0x01 and 0x08 plus 0x40. A later test sets 0x40 alone and gets no entry in the list
    // of energies.
    d.TypeOfAlternativeEnergy = 0x09 | 0x40;
    d.AlternativeEnergyComment = QStringLiteral("Napelem\r\n  és hőszivattyú");

    s.Totals[0] = {84.5f, 12.5f, 10};
    s.Totals[1] = {40, 20, 5};
    // Each cell is variant, row, column and value. For variant 0 the values 60, 10, 5 and 2.5 add
    // up to the delivered energy of 77.5 that the test of the negative saving starts from; the
    // cells in column 15 and in columns 20 to 22 are not part of that sum. Changing one of the
    // four changes the result expected there.
    const std::tuple<int, int, int, float> cells[] = {
        {0, 0, 2, 60},   {0, 2, 7, 10},   {0, 0, 3, 5},    {0, 0, 4, 2.5f}, {0, 0, 15, 12.5f},
        {0, 0, 20, 84.5f}, {0, 0, 21, 10}, {0, 0, 22, 95},  {1, 0, 2, 30},   {1, 0, 12, 4},
        {1, 0, 20, 40},  {1, 0, 21, 5},   {1, 0, 22, 50},  {2, 0, 2, 20}, // variant 2 not calculated
    };
    for (const auto &[variant, row, column, value] : cells)
        s.SumTable.AddCell(variant, row, column, value);
    // The per-square-metre figures are multiplied by this area to get whole savings.
    s.FloorArea = 100;
    // The first number of a row is its type. No code exists for 30, so the last row is left out
    // and causes the second of the two expected warnings.
    s.Envelope = {{0, 2, 100, 0, 30}, {8, 3, 0, 10, 12}, {0, 4, 50, 0, 5}, {30, 1, 10, 0, 1}};
    // Judged against the base values below: 105 of 100 is 105 %, 30 of 20 is 150 %. The 105 sits
    // exactly on a limit, as kind 5 gets grade 2 at 105 and grade 1 at 105.01.
    s.SystemActual = {105, 30, 0, 0, 0, 0};
    s.SystemBase = {100, 20, 0, 0, 0, 0};

    PanelRenovationItem proposal = FacadeRow();
    proposal.Symbol = 0;
    proposal.Levels[0][PanelRenovationItem::RequiredU] = 0.24f;
    proposal.Levels[0][PanelRenovationItem::Thickness] = 0.12f;
    proposal.Levels[1][PanelRenovationItem::RequiredU] = 0.17f;
    proposal.Levels[1][PanelRenovationItem::Thickness] = 0.18f;
    PanelRenovationItem other = proposal;
    other.Name = QStringLiteral("Lábazat");
    // The row that differs only in its name comes first, so taking the first proposal instead of
    // the fitting one would give the wrong result.
    s.BuildingProposals = {other, proposal};
    PanelRenovationItem unitRow = FacadeRow();
    unitRow.Area = 100;
    unitRow.LayerU = 0.5f;
    PanelRenovationItem unmatched = FacadeRow();
    // Outside the 0.4 to 0.6 of the proposals, with everything else the same.
    unmatched.k = 0.9f;
    s.UnitRenovationItems = {unitRow, unmatched};

    auto photo = [](qint16 category, const char *file, const char *note = "") {
        TPhotoAlbumItem item;
        item.Category = category;
        item.FileName = QLatin1String(file);
        item.Note = QString::fromUtf8(note);
        return item;
    };
    // The pictures' bytes are the RFC 4648 test strings: the Base64 texts
    // the file must carry are that RFC's.
    s.PhotoAlbum = {photo(0, "f", "Utcai nézet"), photo(0, "fo"),  photo(1, "missing"), photo(1, "foo"),
                    photo(1, "foob"),              photo(1, "fooba"), photo(1, "foobar")};
    // Takes the place of reading picture files: the content of a picture is its own file name. A
    // test can therefore tell from the Base64 text which picture was taken. "missing" gives no
    // bytes, like a picture that cannot be read.
    s.PhotoJpeg = [](const QString &fileName) {
        return fileName == QLatin1String("missing") ? QByteArray() : fileName.toLatin1();
    };
    // Two pages with different texts, so the PDF test can check both the number and the order of
    // the pages.
    s.CalculationPdf = MinimalPdf({QStringLiteral("Report"), QStringLiteral("Attachment")});
    s.Software = QStringLiteral("Kalvend 1.2.3");

    // Heating and hot water in use, no ventilation: the heating proposal is
    // the heating document's, the ventilated heating's stays out.
    s.SystemKinds = {5, 6};
    auto document = [](qint16 type, const char *id, const char *comment, QList<TRenoDocItem> items) {
        TRenoDoc doc;
        doc.Type = type;
        doc.ID = QLatin1String(id);
        doc.Comment = QString::fromUtf8(comment);
        doc.Items = std::move(items);
        return doc;
    };
    auto item = [](qint16 group, qint16 element, qint16 flags, const char *description) {
        return TRenoDocItem{QString(), QString::fromUtf8(description), group, element, flags};
    };
    // The ventilated heating's document comes first, so picking the first heating document would
    // be wrong here. The test with ventilation in use expects this very document and recognises it
    // by its comment.
    s.RenoDocs = {
        document(TRenoDoc::HeatingAndVentilation, "FSZ-1", "nem kerül ki", {item(0, 1, 6, "hőszivattyú")}),
        document(TRenoDoc::Heating, "F-1", "Régi állókazán",
                 {item(0, 0, 6, "Kondenzációs kazán 24 kW"), item(-1, 42, 4, "Okos mérés"), item(1, 12, 2, "")}),
        document(TRenoDoc::HotWater, "HMV-1", "", {item(3, 30, 2, "200 l")}),
        document(TRenoDoc::Other, "E-1", "nem jelenik meg", {item(-1, 57, 6, "Víztakarékos csaptelepek")}),
    };
    s.RenoPassport = {QStringLiteral("1. Fűtés\r\n2. Nyílászárók"), QStringLiteral("Kisebb számla"), QString()};
    return s;
}

// Names, order and texts of two element trees; the first difference.
QString TreeDifference(const XmlNode &actual, const XmlNode &expected, const QString &path = QString())
{
    // Built from the expected names, so the result reads as a path into the expected file.
    const QString here = path + QLatin1Char('/') + expected.Name();
    if (actual.Name() != expected.Name())
        return here + QStringLiteral(": element ") + actual.Name();
    const QList<XmlNode> a = actual.ChildElements();
    const QList<XmlNode> e = expected.ChildElements();
    // Texts are compared only when neither side has children. If just one of them has, the loop
    // below reports the first child as missing or extra. Attributes are not compared at all.
    if (e.isEmpty() && a.isEmpty()) {
        // The PDF's Base64 text is left out of the comparison; a test of its own decodes it.
        if (expected.Name() == QLatin1String("CalculationsPdfFileContent"))
            return {};
        if (actual.Text() != expected.Text())
            return here + QStringLiteral(": \"") + actual.Text() + QStringLiteral("\" instead of \"") +
                   expected.Text() + QLatin1Char('"');
        return {};
    }
    // Children are matched by position, so order counts. With A, B, C expected and A, C written,
    // the report is element C in the place of B, not a missing B.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        if (i >= a.size())
            return here + QStringLiteral(": missing ") + e[i].Name();
        if (i >= e.size())
            return here + QStringLiteral(": extra ") + a[i].Name();
        const QString difference = TreeDifference(a[i], e[i], here);
        if (!difference.isEmpty())
            return difference;
    }
    return {};
}

// Gives an empty array when the file does not open; the parse or the text search that follows then
// fails.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UploadRequestTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
};

// Expects the whole request to agree with the stored tree in names, order and texts.
TEST_F(UploadRequestTest, FileMatchesTheHandMadeExpectedTree)
{
    XmlDocument document;
    QStringList warnings;
    BuildUploadRequest(document, SampleSource(), &warnings);
    const QString path = folder.filePath(QStringLiteral("upload.xml"));
    QString error;
    ASSERT_TRUE(SaveUploadRequest(document, path, &error)) << error.toStdString();

    // The saved file is parsed again instead of comparing the document in memory, so the writer is
    // covered as well.
    XmlDocument written, expected;
    ASSERT_TRUE(written.Parse(ReadAll(path), &error)) << error.toStdString();
    ASSERT_TRUE(expected.LoadFile(ExpectedPath(), &error)) << error.toStdString();
    EXPECT_EQ(TreeDifference(written.DocumentElement(), expected.DocumentElement()).toStdString(), "");
    // Checked in the raw bytes because TreeDifference does not look at attributes.
    EXPECT_TRUE(ReadAll(path).contains("<UploadRequest xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));

    // The purpose past its table and the envelope row of an unknown type are
    // left out, each with a warning naming its element and value.
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'|').toStdString();
    EXPECT_EQ(warnings[0], QStringLiteral("IDS_REGISTRYCODEMISSING BuildingPurpose (20)"));
    EXPECT_EQ(warnings[1], QStringLiteral("IDS_REGISTRYCODEMISSING TypeOfStructure (30)"));
}

TEST_F(UploadRequestTest, FileIsWellFormedUtf8WithTheTextsLineBreaksAsReferences)
{
    XmlDocument document;
    UploadRequestSource source = SampleSource();
    // The last character needs two UTF-16 units in a QString. Written unit by unit it would not be
    // valid UTF-8; the bytes expected below are F0 9F 8F A0.
    source.Unit.Doc.OrderName = QStringLiteral("Kő & Társa \U0001F3E0");
    BuildUploadRequest(document, source, nullptr);
    const QString path = folder.filePath(QStringLiteral("upload.xml"));
    ASSERT_TRUE(SaveUploadRequest(document, path, nullptr));
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << bytes.left(60).toStdString();
    // The file must begin with the declaration itself, without a byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // The blanks beside the line break stay; the ampersand is escaped once;
    // the character outside the basic plane is one four-byte sequence.
    EXPECT_TRUE(bytes.contains("<Note>Napelem&#13;&#10;  és hőszivattyú</Note>"));
    EXPECT_TRUE(bytes.contains("<ClientName>Kő &amp; Társa \xF0\x9F\x8F\xA0</ClientName>"));
    // This sequence would mean that the ampersand of a character reference had been escaped a
    // second time.
    EXPECT_FALSE(bytes.contains("&amp;#"));

    // The checks above need no outside program and have already run; without xmllint only the
    // second opinion on the file is skipped.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QProcess lint;
    // xmllint reports its errors on the error channel; merging it puts them into the failure
    // message.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
}

// Takes the PDF back out of the request and expects the very bytes that went in.
TEST_F(UploadRequestTest, CalculationPdfDecodesAndPassesQpdfCheck)
{
    XmlDocument document;
    const UploadRequestSource source = SampleSource();
    BuildUploadRequest(document, source, nullptr);
    const XmlNode content = document.DocumentElement().ChildElement(QStringLiteral("CalculationsPdfFileContent"));
    ASSERT_FALSE(content.IsNull());
    const QByteArray text = content.Text().toLatin1();
    // The text has to be one unbroken line, without the breaks some encoders insert.
    EXPECT_FALSE(text.contains('\n'));
    // The option makes a character outside the alphabet an error; by default the decoder would
    // skip it and hide the damage.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(bool(decoded));
    EXPECT_EQ(*decoded, source.CalculationPdf);
    if (QpdfProgram().isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    const QString pdf = folder.filePath(QStringLiteral("calc.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*decoded);
    // Closing flushes the file, which has to happen before qpdf opens it.
    f.close();
    QString output;
    EXPECT_EQ(RunQpdf({QStringLiteral("--check"), pdf}, &output), 0) << output.toStdString();
    EXPECT_EQ(PdfPageTexts(*decoded), (QStringList{QStringLiteral("Report"), QStringLiteral("Attachment")}));
}

// Covers the three possible remainders of the length by 3, with two, one and no padding
// characters, and the empty input, which gives an empty text.
TEST_F(UploadRequestTest, Base64OfTheRfc4648Vectors)
{
    const std::pair<const char *, const char *> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto &[bytes, base64] : vectors) {
        XmlDocument document;
        document.Create(QStringLiteral("R"));
        TMemoryStream stream{QByteArray(bytes)};
        const XmlNode node = AddXmlBase64Child(document.DocumentElement(), QStringLiteral("C"), stream, false);
        EXPECT_EQ(node.Text(), QLatin1String(base64)) << bytes;
    }
}

TEST_F(UploadRequestTest, PercentagesClassesAndSystemGrades)
{
    // Halves are rounded away from zero, so 84.5 gives 85 and -84.5 gives -85. Results too large
    // for 16 bits stop at 32767 or -32768 and do not wrap round.
    const std::tuple<float, float, qint16> percentages[] = {
        {84.5f, 100, 85}, {-84.5f, 100, -85}, {0, 100, 0}, {84.4f, 100, 84}, {1e9f, 1, 32767}, {-1e9f, 1, -32768}};
    for (const auto &[value, limit, expected] : percentages)
        EXPECT_EQ(RegistryPercentage(value, limit), expected) << value;

    // The upper limit belongs to the class: 1.0 is still A and 1.01 is B, 5.0 is still H and 5.01
    // is I. Zero and negative ratios get the best class.
    const std::pair<float, const char *> classes[] = {
        {-1, "A+++"}, {0, "A+++"}, {0.01f, "A++"}, {0.5f, "A++"}, {0.9f, "A+"}, {1.0f, "A"}, {1.01f, "B"},
        {2.5f, "E"},  {3.9f, "G"}, {5.0f, "H"},    {5.01f, "I"},  {150, "I"}};
    for (const auto &[ratio, letter] : classes)
        EXPECT_EQ(RegistryEnergyClass(ratio), QLatin1String(letter)) << ratio;

    // The percentage is the system's value against its base, so lower is better and gives a higher
    // grade. The limits belong to the better grade: kind 5 has grade 1 at 130 and 0 at 130.01.
    // They differ by kind, as kind 9 only falls to 0 above 800. A kind without limits gives -1.
    const std::tuple<qint16, float, qint16> grades[] = {
        {5, 130.01f, 0}, {5, 130, 1}, {5, 105.01f, 1}, {5, 105, 2}, {5, 95, 3}, {5, 70, 4}, {5, 0, 4},
        {7, 121, 0},     {7, 55, 4},  {6, 50.5f, 3},   {8, 80, 4},  {9, 800, 1}, {9, 801, 0}, {10, 50, -1}};
    for (const auto &[kind, percent, grade] : grades)
        EXPECT_EQ(RegistrySystemQuality(kind, percent), grade) << kind << " " << percent;
}

// Takes the sample and empties what the optional elements depend on. The elements must then be
// absent, not written with a zero or without a text.
TEST_F(UploadRequestTest, UnitWithoutLimitsOrVariantsAndAFunctionalUnit)
{
    UploadRequestSource source = SampleSource();
    TETZone &u = source.Unit;
    u.Flags = TETZone::TotalBuilding;
    // With no limit there is nothing to divide by, so the percentages and the rating are left out.
    u.PrimerEnergyLimit = 0;
    u.CO2EmissionLimit = 0;
    u.Symbol = 99;
    u.Doc.SubjectOfCalculation = 1;
    u.Doc.YearOfModernization = QStringLiteral(" , ,");
    u.Doc.SiteInspectionDate = {0, 0, 0};
    u.Doc.TypeOfAlternativeEnergy = 0x40;
    // The first and third systems have values but the base is all zero. Both are in use, so they
    // are reported together as one ventilated heating, and the zero base gives the worst grade
    // instead of a division by zero.
    source.SystemActual = {50, 0, 10, 0, 0, 0};
    source.SystemBase = {0, 0, 0, 0, 0, 0};
    XmlDocument document;
    QStringList warnings;
    BuildUploadRequest(document, source, &warnings);
    const XmlNode root = document.DocumentElement();
    auto child = [](const XmlNode &n, const char *name) { return n.ChildElement(QLatin1String(name)); };

    EXPECT_TRUE(child(root, "Header").ChildElements().isEmpty());
    const XmlNode data = child(root, "BuildingData");
    EXPECT_TRUE(child(data, "MajorRenovationYear").IsNull());
    EXPECT_TRUE(child(data, "BuildingAreaToVolumeRatio").IsNull());
    EXPECT_EQ(child(data, "IsFunctionalUnit").Text(), QStringLiteral("true"));
    const XmlNode categories = child(root, "EfficiencyCategories");
    EXPECT_TRUE(child(categories, "BuildingCategory").IsNull());
    EXPECT_TRUE(warnings.contains(QStringLiteral("IDS_REGISTRYCODEMISSING BuildingCategory (99)")));
    // P and C above 0 fail the zero-emission test against a 0 limit.
    EXPECT_EQ(child(categories, "IsZeroEmissionFulfilled").Text(), QStringLiteral("false"));
    for (const XmlNode &indicator : child(categories, "CurrentValues").ChildElements())
        EXPECT_TRUE(child(indicator, "Percentage").IsNull()) << indicator.Name().toStdString();
    EXPECT_TRUE(child(child(categories, "NearZeroEnergyBuildingRequirementLevel"), "SummariesEnergyRating").IsNull());
    // A date that was never set is still written; month and day are padded to two digits and the
    // year is not.
    EXPECT_EQ(child(child(root, "Validity"), "SiteInspectionDate").Text(), QStringLiteral("0-00-00"));
    EXPECT_TRUE(child(child(root, "UsingAlternativeEnergy"), "AlternativeEnergies").ChildElements().isEmpty());
    // Ventilation without base values reads "Bad", and no heating element.
    const XmlNode systems = child(root, "BuildingServicesSystemEnergeticQuality");
    EXPECT_EQ(child(systems, "HeatingAndVentilationSystem").Text(), QStringLiteral("Bad"));
    EXPECT_TRUE(child(systems, "HeatingSystem").IsNull());
    // Neither renovation level is set. That alone keeps these four out, since the sample still
    // carries proposals, documents and passport texts.
    for (const char *name : {"ModernisationProposalDetails", "ModernisationProposalsOfBuildingServicesSystems",
                             "ModernisationProposals", "RenovationPassport"})
        EXPECT_TRUE(child(root, name).IsNull()) << name;
    const XmlNode gas = child(child(child(child(root, "EnergyConsumptionByUse"), "CalculatedEnergyUse"), "EnergySources"),
                              "Fossil");
    EXPECT_TRUE(child(child(gas, "Gas"), "RenovationGoodLevel").IsNull());
}

TEST_F(UploadRequestTest, FloatsCarryAPointWithADecimalCommaLocale)
{
    const QLocale previous;
    // Set only while the request is built, because the numbers become text at that point.
    // Hungarian rules would give 123,25.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    XmlDocument document;
    BuildUploadRequest(document, SampleSource(), nullptr);
    QLocale::setDefault(previous);
    const XmlNode data = document.DocumentElement().ChildElement(QStringLiteral("BuildingData"));
    EXPECT_EQ(data.ChildElement(QStringLiteral("UsefulFloorArea")).Text(), QStringLiteral("123.25"));
}

// Expects at most twelve pictures, spread over the categories and not simply the first twelve of
// the album.
TEST_F(UploadRequestTest, PhotosStopAtTwelveAndUnknownCategoriesAreNotCounted)
{
    UploadRequestSource source = SampleSource();
    source.PhotoAlbum.clear();
    // 20 photos over the seven categories, then one of a category the
    // registry does not know, in front.
    TPhotoAlbumItem unknown;
    // The known categories are 0 to 6, so this is the first value past them. It stands in front of
    // the album to show that it neither takes a place nor stops the rest.
    unknown.Category = 7;
    unknown.FileName = QStringLiteral("x");
    source.PhotoAlbum << unknown;
    // Picture i has category i modulo 7, so p0, p7 and p14 are all of category 0.
    for (int i = 0; i < 20; ++i) {
        TPhotoAlbumItem item;
        item.Category = qint16(i % 7);
        item.FileName = QStringLiteral("p%1").arg(i);
        source.PhotoAlbum << item;
    }
    XmlDocument document;
    QStringList warnings;
    BuildUploadRequest(document, source, &warnings);
    const QList<XmlNode> photos =
        document.DocumentElement().ChildElement(QStringLiteral("Photos")).ChildElements();
    // The first round takes the seven pictures p0 to p6. The second passes over p7 and takes the
    // five from p8 to p12, which makes twelve.
    ASSERT_EQ(photos.size(), 12);
    // Rounds of 0..6: one cover, then the other six categories; the second
    // round skips the full cover and stops at the twelfth, p12.
    EXPECT_EQ(photos[0].ChildElement(QStringLiteral("Content")).Text(), QString::fromLatin1(QByteArray("p0").toBase64()));
    EXPECT_EQ(photos[11].ChildElement(QStringLiteral("Content")).Text(),
              QString::fromLatin1(QByteArray("p12").toBase64()));
    EXPECT_TRUE(warnings.contains(QStringLiteral("IDS_REGISTRYCODEMISSING Category (7)")));
}

// Sets the excellent level without the good one, so variant 2 must appear by itself and variant 1
// must not.
TEST_F(UploadRequestTest, ExcellentVariantAloneAndANegativeSaving)
{
    UploadRequestSource source = SampleSource();
    source.Unit.Flags = TETZone::TotalBuilding | TETZone::ExcellentLevel;
    source.Totals[2] = {200, 0, 30};
    // Adds to the 20 that the sample already has for variant 2 in column 2, which makes 120.
    source.SumTable.AddCell(2, 0, 7, 100); // more delivered energy than the present state
    XmlDocument document;
    BuildUploadRequest(document, source, nullptr);
    const XmlNode proposals = document.DocumentElement().ChildElement(QStringLiteral("ModernisationProposals"));
    const QList<XmlNode> levels = proposals.ChildElements();
    ASSERT_EQ(levels.size(), 1);
    EXPECT_EQ(levels[0].Name(), QStringLiteral("ExcellentLevel"));
    EXPECT_EQ(levels[0].ChildElement(QStringLiteral("EnergyClassification")).Text(), QStringLiteral("D"));
    // D(0) = 77.5, D(2) = 120: (77.5 - 120) x 100 m2 x 0.0036.
    EXPECT_EQ(levels[0].ChildElement(QStringLiteral("FinalEnergySavings")).Text(), QStringLiteral("-15.3"));
}

// Expects one proposal for each system in use that has a document, and a warning for a system
// whose document is wanted but not there.
TEST_F(UploadRequestTest, ServiceProposalsFollowTheSystemsInUse)
{
    // Real texts are needed here because the warning puts the system's name in place of %s; with
    // the bare identifiers the two warnings could not be told apart by name.
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_NEEDRENODOCTYPE", "Nincs %s dokumentum"},
                   {"IDS_RENODOCTYPES+3", "hűtési rendszer"},
                   {"IDS_RENODOCTYPES+4", "beépített világítás"}});
    languages.Install();
    UploadRequestSource source = SampleSource();
    // Ventilation with heating: the ventilated heating's document, graded
    // by the ventilation's limits over both systems, 60 % of the base:
    // "Good" (heating's own limits would give "Excellent").
    source.SystemKinds = {5, 7, 8, 9};
    // Together (48 + 12) of (80 + 20) is 60 %. Each system alone is at 60 % too, so the grade
    // depends only on whose limits are used.
    source.SystemActual = {48, 0, 12, 0, 0, 0};
    source.SystemBase = {80, 0, 20, 0, 0, 0};
    source.RenoDocs.removeIf([](const TRenoDoc &d) { return d.Type == TRenoDoc::Other; });
    // One text is a blank and two are empty; all three count as having nothing to write.
    source.RenoPassport = {QStringLiteral(" "), QString(), QString()};
    XmlDocument document;
    QStringList warnings;
    BuildUploadRequest(document, source, &warnings);
    const XmlNode root = document.DocumentElement();
    const QList<XmlNode> proposals =
        root.ChildElement(QStringLiteral("ModernisationProposalsOfBuildingServicesSystems")).ChildElements();
    // Heating and ventilation share one proposal, and cooling and lighting have no document. The
    // hot water document is there, but kind 6 is not in use, so it gives no proposal.
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(proposals[0].ChildElement(QStringLiteral("BuildingServiceSystemType")).Text(),
              QStringLiteral("HeatingAndVentilationSystem"));
    EXPECT_EQ(proposals[0].ChildElement(QStringLiteral("ActualEnergeticQuality")).ChildElement(QStringLiteral("Quality")).Text(),
              QStringLiteral("Good"));
    EXPECT_EQ(proposals[0].ChildElement(QStringLiteral("ActualEnergeticQuality")).ChildElement(QStringLiteral("Note")).Text(),
              QStringLiteral("nem kerül ki"));
    // Cooling and lighting have no document: each said once; the missing
    // "other" document is left out silently.
    EXPECT_TRUE(warnings.contains(QStringLiteral("Nincs hűtési rendszer dokumentum")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("Nincs beépített világítás dokumentum")));
    // Counts the lines of this form, so a warning repeated for the same system would fail the
    // test.
    EXPECT_EQ(warnings.filter(QStringLiteral("Nincs")).size(), 2) << warnings.join(u'|').toStdString();
    // A blank passport still gives its element, without children.
    const XmlNode passport = root.ChildElement(QStringLiteral("RenovationPassport"));
    ASSERT_FALSE(passport.IsNull());
    EXPECT_TRUE(passport.ChildElements().isEmpty());
    // Collects the element names in file order, because the passport has to come directly after
    // the proposals.
    QStringList names;
    for (const XmlNode &c : root.ChildElements())
        names << c.Name();
    EXPECT_EQ(names.indexOf(QStringLiteral("RenovationPassport")),
              names.indexOf(QStringLiteral("ModernisationProposals")) + 1);
}

} // namespace

namespace {

// The kinds come from the systems each variant points to by index, and only from variants that
// count: the present state always, the other two by their flags.
TEST(UploadRequestSourceTest, TakesTheKindsOfTheCalculatedVariantsSystemsAndTheRenovationData)
{
    ScopedProgramState state;
    Building building;
    // Variant 0 picks position 1, the 51, which gives kind 9. The heating at position 0 is not
    // picked, so kind 5 never appears in the sets below. Variant 1 adds kind 6 from the 61, and
    // variant 2 adds kind 7 from the 62 at its position 1.
    building.Systems[0] = {{47, QByteArray("heat")}, {51, QByteArray("light")}};
    building.Systems[1] = {{61, QByteArray("water1")}};
    building.Systems[2] = {{60, QByteArray("heat2")}, {62, QByteArray("air2")}};
    TRenoDoc doc;
    doc.ID = QStringLiteral("F-1");
    building.RenoDocs = {doc};
    building.RenoPassport.AvoidingRisks = QStringLiteral("páralecsapódás");
    TETZone unit;
    unit.Variants[0].SystemIndices = {1, 7}; // the lighting, and a position past the list
    // A position past the end of the list is passed over without adding a kind.
    unit.Variants[1].SystemIndices = {0};
    unit.Variants[2].SystemIndices = {1};
    EXPECT_EQ(UploadRequestSourceOf(unit, building).SystemKinds, (std::set<qint16>{9}));
    // Each flag adds its own variant: first kind 6 joins, then with both flags kind 7 as well.
    unit.Flags = TETZone::GoodLevel;
    EXPECT_EQ(UploadRequestSourceOf(unit, building).SystemKinds, (std::set<qint16>{6, 9}));
    unit.Flags = TETZone::GoodLevel | TETZone::ExcellentLevel;
    const UploadRequestSource source = UploadRequestSourceOf(unit, building);
    EXPECT_EQ(source.SystemKinds, (std::set<qint16>{6, 7, 9}));
    EXPECT_EQ(source.RenoDocs, building.RenoDocs);
    EXPECT_EQ(source.RenoPassport, building.RenoPassport);
}

// The unit and the album must arrive unchanged, and a building without renovation data gives no
// proposals.
TEST(UploadRequestSourceTest, TakesTheUnitTheBuildingsAlbumAndTheVersion)
{
    ScopedProgramState state;
    TETZone unit;
    unit.Symbol = 3;
    unit.Doc.OrderName = QStringLiteral("Megrendelő");
    Building building;
    TPhotoAlbumItem photo;
    photo.FileName = QStringLiteral("kep.jpg");
    photo.Category = 1;
    building.PhotoAlbum = {photo};
    const UploadRequestSource source = UploadRequestSourceOf(unit, building);
    EXPECT_EQ(source.Unit, unit);
    EXPECT_EQ(source.PhotoAlbum, building.PhotoAlbum);
    EXPECT_TRUE(source.BuildingProposals.empty());
    EXPECT_EQ(source.Software, ProgramSoftwareName());
    // The comparison above would also hold if both names were empty, so this is checked
    // separately.
    EXPECT_FALSE(source.Software.isEmpty());
}

} // namespace
