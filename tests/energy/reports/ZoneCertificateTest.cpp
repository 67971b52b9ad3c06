// The sample house's certificate under the 2023 rules: its certification
// unit's document through the PDF and RTF outputs, the class scale as
// figures in the class colours, the sections with the sample's figures.

#include "CertificateFixture.h"

#include "support/PrintedNumbers.h"

#include "energy/reports/BuildingPrintKinds.h"
#include "energy/reports/CategoryScaleDrawing.h"
#include "energy/reports/ETZoneReport.h"

#include "core/StringResources.h"
#include "reports/PrintKinds.h"
#include "energy/certificate/EnergyClass.h"

#include "climate/Bivalence.h"
#include "climate/ChartData.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "energy/systems/HeatingEnergyItem.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace {

class ZoneCertificateTest : public CertificateFixture {};

} // namespace

// The sample unit: 47.9 kWh/m2a of heating need, 94.94 kWh/m2a of primary
// energy against 0.8 x 95 (a ratio of 124.9 %, class "B"), the scale of the
// twelve classes, the structures' layer tables, the zones and the
// calculation sheet.
TEST_F(ZoneCertificateTest, TheSampleUnitsCertificateHoldsItsSectionsAndFigures)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("zone.pdf"));
    // What the page says is missing: only that the systems' reference
    // systems, which the rules fix (a reference gas boiler and a reference
    // gas water heater), need loss tables no published source gives, so the
    // systems are not graded against them.
    ASSERT_EQ(report->Gaps().size(), 2) << report->Gaps().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(report->Gaps()[0].contains(QStringLiteral("\"Gázkazán\""))) << report->Gaps()[0].toStdString();
    EXPECT_TRUE(report->Gaps()[1].contains(QStringLiteral("\"Használati melegvíz\""))) << report->Gaps()[1].toStdString();
    // Each table is named by the row that chooses it in the system's dialog.
    EXPECT_TRUE(report->Gaps()[0].contains(QStringLiteral("(Elosztás: fűtött téren kívül, 55/45 °C; ")))
        << report->Gaps()[0].toStdString();
    EXPECT_TRUE(report->Gaps()[1].contains(QStringLiteral("; Gázüzemű melegvíz-termelő)"))) << report->Gaps()[1].toStdString();
    for (const QString &gap : report->Gaps())
        EXPECT_FALSE(gap.contains(QStringLiteral("család/sor"))) << gap.toStdString();
    EXPECT_EQ(report->PrimaryClass(), 4);
    EXPECT_NEAR(report->PrimaryPercent(), 124.9, 0.1);
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const auto has = [&](const QString &what) { return text.contains(what); };
    // The head: the unit's figures and class.
    EXPECT_TRUE(has(QStringLiteral("Nem megújuló primer energiafelhasználás"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nem megújuló primer energiafelhasználás:\\s+94,94 kWh/m²a"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Energetikai besorolás \\(primer energia\\):\\s+B\\n"))));
    // The scale's legend: the twelve class names, and the sample's class
    // with its marker's value on its own line.
    for (const char *name : {"A+++", "A++", "E", "I"})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*") +
                                                     QRegularExpression::escape(QString::fromLatin1(name)) +
                                                     QStringLiteral("\\s*\\n"))))
            << name;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*B\\s+primer 124,9 %\\n"))));
    // The structures: their heading and layer tables.
    EXPECT_TRUE(has(QStringLiteral("Határoló szerkezetek:")));
    EXPECT_TRUE(has(QStringLiteral("Vázkerámia 30 + 10 cm EPS")));
    // The zones, with the heated zone's 47.9 kWh/m2a.
    EXPECT_TRUE(has(QStringLiteral("Használati zónák:")));
    EXPECT_TRUE(has(QStringLiteral("Hőmérlegzónák:")));
    EXPECT_TRUE(has(QStringLiteral("Számítási zónák:")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("F1 .* 47,9"))));
    // The calculation sheet of the present state and of the two variants.
    EXPECT_GE(text.count(QStringLiteral("A nem megújuló primer energiafelhasználás")), 3);
    EXPECT_TRUE(has(QStringLiteral("A „jó” felújítási változat")));
    EXPECT_TRUE(has(QStringLiteral("A „kiváló” felújítási változat")));
    EXPECT_TRUE(has(QStringLiteral("Az épületgépészeti rendszerek összesítése:")));
    // The system sums: the boiler's 68.04 kWh/m2a of heating and 26.91
    // kWh/m2a of hot water over 102 m2. Their references are not given: no
    // reference figure and no grade is worked out of them.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("fűtési rendszer\\s+6939,6\\s+0\\s+-\\s+-"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("használati melegvíz-ellátás\\s+2744,6\\s+0\\s+-\\s+-"))));
    EXPECT_TRUE(has(QStringLiteral("A referencia épület")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bIDS?_[A-Z]"))));
    EXPECT_FALSE(has(QStringLiteral("Hiányzik")));
}

// The first page can be checked by hand: beside the unit's requirement line
// and the ratio stands the value the ratio is taken against; each scale
// marker carries its value; the building, client and certifier the unit
// leaves empty come from the project data.
TEST_F(ZoneCertificateTest, TheFirstPageShowsWhatTheRatioIsTakenAgainst)
{
    ASSERT_TRUE(OpenHouse());
    projektData.OrderName = QStringLiteral("Kiss Anna");
    projektData.AuditorName = QStringLiteral("Nagy Béla");
    TETZone *unit = ETZoneRecord(*house, 0);
    ASSERT_NE(unit, nullptr);
    unit->Doc.OrderName.clear();
    unit->Doc.AuditorName.clear();
    std::unique_ptr<TBReport> report = MakeCertificateReport(Request(true));
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("ratio.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString first = text.section(QLatin1Char('\f'), 0, 0);
    const auto has = [&](const char *pattern) {
        return first.contains(QRegularExpression(QString::fromUtf8(pattern)));
    };
    EXPECT_TRUE(has("A primer energia követelményértéke:\\s+95,00")) << first.toStdString();
    EXPECT_TRUE(has("Az arány viszonyítási alapja:\\s+0,8 × E ?P,köv = 76,00")) << first.toStdString();
    EXPECT_TRUE(has("A primer energia a követelményhez képest:\\s+124,9")) << first.toStdString();
    EXPECT_TRUE(has("primer 124,9 %")) << first.toStdString();
    EXPECT_TRUE(has("Megrendelő:\\s+Kiss Anna")) << first.toStdString();
    EXPECT_TRUE(has("Tanúsító:\\s+Nagy Béla")) << first.toStdString();
    EXPECT_TRUE(has("Épület:\\s+Családi ház")) << first.toStdString();
}

// The renovation proposals' table shows each structure's name whole in
// its column (the sample's "Fa ablak, kétrétegű üvegezés" no longer loses
// its end), and a level's U value that a proposal does not give shows as
// not given, never as a zero.
TEST_F(ZoneCertificateTest, TheRenovationProposalsShowWholeNamesAndNoZeroForAValueNotGiven)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("proposals.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const qsizetype start = text.indexOf(QStringLiteral("Felújítási javaslatok:"));
    ASSERT_GE(start, 0) << text.toStdString();
    const QString table = text.mid(start, text.indexOf(QStringLiteral("____"), start) - start);
    // The windows: the good level's 1.1 and the excellent level's 0.8
    // W/m2K beside the whole name, and no g value proposed.
    EXPECT_TRUE(table.contains(QRegularExpression(
        QStringLiteral("Fa ablak, kétrétegű üvegezés\\s+Külső ablak\\s+18\\s+1[.,]100\\s+0[.,]800\\s+-\\s+-"))))
        << table.toStdString();
    // The walls (0.262 W/m2K with their thermal-bridge correction) miss the
    // good level's 0.24 and get both targets; the ceiling already meets the
    // good level: only the excellent one is proposed.
    EXPECT_TRUE(table.contains(QRegularExpression(
        QStringLiteral("Vázkerámia 30 \\+ 10 cm EPS\\s+Külső fal\\s+90[.,]6\\s+0[.,]240\\s+0[.,]160"))))
        << table.toStdString();
    EXPECT_TRUE(table.contains(QRegularExpression(QStringLiteral("Padlásfödém, 25 cm üveggyapot\\s+Padlásfödém\\s+102\\s+0[.,]12"))))
        << table.toStdString();
    // No cell of the table is a bare zero.
    for (const QString &line : table.split(QLatin1Char('\n')))
        for (const QString &cell : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_FALSE(cell.contains(QRegularExpression(QStringLiteral("^0([.,]0+)?$")))) << line.toStdString();
}

// One decimal separator per language on every page of the certificate:
// the text lines of the first page, the tables, the zones, the systems and
// the calculation sheets. In Hungarian no number has a decimal point, in
// English none a decimal comma; the figures are the same.
TEST_F(ZoneCertificateTest, EveryNumberOfTheCertificateHasTheLanguagesSeparator)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> hungarian = MakeCertificateReport(Request(true));
    ASSERT_NE(hungarian, nullptr);
    const QString magyar = PdfText(*hungarian, QStringLiteral("magyar.pdf"));
    if (magyar.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_EQ(PointDecimalNumbers(magyar).join(QStringLiteral(" | ")).toStdString(), "") << magyar.toStdString();
    // The figures of the first page, the table of the system sums and the
    // zones' table carry the comma.
    for (const char *figure : {"94,94", "76,00", "95,00", "124,9", "6939,6", "47,9"})
        EXPECT_TRUE(magyar.contains(QString::fromLatin1(figure))) << figure;

    ASSERT_TRUE(SelectEnglishUserInterface());
    Languages().SelectSecondLanguage(QStringLiteral("English"));
    std::unique_ptr<TBReport> english = MakeCertificateReport(Request(true));
    ASSERT_NE(english, nullptr);
    const QString text = PdfText(*english, QStringLiteral("english.pdf"));
    EXPECT_EQ(CommaDecimalNumbers(text).join(QStringLiteral(" | ")).toStdString(), "") << text.toStdString();
    for (const char *figure : {"94.94", "76.00", "95.00", "124.9", "6939.6"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(figure))) << figure;
}

// Each class name stands in its own band of the scale on the PDF page: the
// middle of its text line lies in the middle half of its bar.
TEST_F(ZoneCertificateTest, TheClassNamesSitInTheirBands)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> report = MakeCertificateReport(Request(true));
    ASSERT_NE(report, nullptr);
    PdfText(*report, QStringLiteral("bands.pdf"));
    const QString file = sample.Folder.filePath(QStringLiteral("bands.pdf"));
    const QString qdf = sample.Folder.filePath(QStringLiteral("bands-qdf.pdf"));
    QByteArray boxes;
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file, qdf}) ||
        !Tool(QStringLiteral("pdftotext"),
              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
               QStringLiteral("-bbox"), file, QStringLiteral("-")},
              &boxes))
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    QFile content(qdf);
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(content.readAll());
    const QString words = QString::fromUtf8(boxes);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("<page width=\"[\\d.]+\" height=\"([\\d.]+)\"")).match(words);
    ASSERT_TRUE(size.hasMatch());
    const double height = size.captured(1).toDouble();
    // The bars: the filled paths that start at the scale's left edge, in
    // drawing order, each as its top and bottom measured from the page top.
    struct Band {
        double Top, Bottom;
    };
    std::vector<Band> bands;
    QRegularExpression path(QStringLiteral("(\\d+) (\\d+) m\\n((?:\\d+ \\d+ l\\n)+)b\\n"));
    int left = -1;
    for (auto it = path.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int x = m.captured(1).toInt();
        if (left < 0)
            left = x;
        if (x != left)
            continue;
        double low = m.captured(2).toDouble(), high = low;
        for (const QString &line : m.captured(3).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const double y = line.section(QLatin1Char(' '), 1, 1).toDouble();
            low = std::min(low, y);
            high = std::max(high, y);
        }
        bands.push_back({height - high, height - low});
    }
    const QStringList names = {"A+++", "A++", "A+", "A", "B", "C", "D", "E", "F", "G", "H", "I"};
    ASSERT_GE(bands.size(), size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const Band &band = bands[size_t(i)];
        EXPECT_GT(band.Bottom - band.Top, 1.0) << "class " << i << " has a band";
        // The name's word left of the bars whose line overlaps the band.
        bool found = false;
        QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                                               "yMax=\"([\\d.]+)\">") +
                                QRegularExpression::escape(names[i]) + QStringLiteral("</word>"));
        for (auto it = word.globalMatch(words); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const double middle = (m.captured(2).toDouble() + m.captured(3).toDouble()) / 2;
            if (m.captured(1).toDouble() < left && middle > bands.front().Top &&
                middle < bands[size_t(names.size() - 1)].Bottom) {
                found = true;
                // In the middle half of the band, not near one of its edges.
                const double centre = (band.Top + band.Bottom) / 2;
                EXPECT_LT(std::abs(middle - centre), (band.Bottom - band.Top) / 4)
                    << qPrintable(names[i]) << " at " << middle << ", band " << band.Top << " to " << band.Bottom;
            }
        }
        EXPECT_TRUE(found) << qPrintable(names[i]);
    }
}

// The scale is drawn as filled figures in the class colours on the PDF
// page, not as a picture.
TEST_F(ZoneCertificateTest, TheClassScaleIsFiguresInTheClassColours)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> report = MakeCertificateReport(Request(true));
    ASSERT_NE(report, nullptr);
    QByteArray pdf;
    PdfText(*report, QStringLiteral("scale.pdf"), &pdf);
    const QString qdf = sample.Folder.filePath(QStringLiteral("scale-qdf.pdf"));
    QByteArray out;
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                       sample.Folder.filePath(QStringLiteral("scale.pdf")), qdf},
              &out))
        GTEST_SKIP() << "qpdf is not installed";
    QFile file(qdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // The fill colours of class 2 (41, 170, 88) and class 10 (112, 21, 19),
    // each a fill operator followed by its path.
    const auto fill = [](int r, int g, int b) {
        return QRegularExpression(QStringLiteral("%1\\d* %2\\d* %3\\d* rg")
                                      .arg(QString::number(r / 255.0, 'f', 3).chopped(1))
                                      .arg(QString::number(g / 255.0, 'f', 3).chopped(1))
                                      .arg(QString::number(b / 255.0, 'f', 3).chopped(1)));
    };
    EXPECT_TRUE(content.contains(fill(41, 170, 88))) << content.left(2000).toStdString();
    EXPECT_TRUE(content.contains(fill(112, 21, 19)));
    EXPECT_GE(content.count(QStringLiteral(" b\n")) + content.count(QStringLiteral("\nb\n")), 12);
}

// The RTF document: the scale as its framed picture, the sections' texts,
// no photo pages.
TEST_F(ZoneCertificateTest, TheRtfDocumentHoldsTheScalePictureAndTheSections)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> report = MakeCertificateReport(Request(true));
    ASSERT_NE(report, nullptr);
    const QString rtf = Rtf(*report);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pngblip")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard\\sb3700\\par")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Sz\\u225?m\\u237?t\\u225?si z\\u243?n\\u225?k")) ||
                rtf.contains(QStringLiteral("Számítási zónák")));
    EXPECT_TRUE(rtf.endsWith(QLatin1Char('}')));
}

// The RTF document's scale picture writes each marker's value right of the
// markers; without labels nothing stands there.
TEST_F(ZoneCertificateTest, TheScalePictureWritesTheMarkersValues)
{
    const TCategoryScale scale = GetZoneCategoryScale();
    QStringList names;
    for (int i = 0; i < scale.Count; ++i)
        names << QString::number(i);
    const auto darkRightOfMarkers = [&](const QString &primary, const QString &co2) {
        const QImage image = QImage::fromData(ScalePicturePng(
            scale, names, {TScaleIndicator{71.0f, 2, primary}, TScaleIndicator{72.5f, 2, co2}}, true, false));
        int dark = 0;
        // The markers end at 40 + 1000 / 1.4 + 50 picture units (1.5 pixels each).
        for (int y = 0; y < image.height(); ++y)
            for (int x = 1210; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    EXPECT_EQ(darkRightOfMarkers(QString(), QString()), 0);
    EXPECT_GT(darkRightOfMarkers(QStringLiteral("primer 71,0 %"), QString()), 20);
    EXPECT_GT(darkRightOfMarkers(QStringLiteral("primer 71,0 %"), QStringLiteral("CO2 72,5 %")),
              darkRightOfMarkers(QStringLiteral("primer 71,0 %"), QString()))
        << "the second label on a line of its own";
}

// A template the program lacks names itself where the section stands.
TEST_F(ZoneCertificateTest, AMissingTemplateNamesItselfOnThePage)
{
    ASSERT_TRUE(OpenHouse());
    RegisterStringResource(6530, QString());
    std::unique_ptr<TBReport> report = MakeCertificateReport(Request(true));
    const QString text = PdfText(*report, QStringLiteral("missing.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Hiányzik a\\(z\\)\\s+6530")))) << text.toStdString();
}

// The sample's unit taken as non-residential: its requirement would be the
// reference systems' sum, and the reference gas boiler lacks published loss
// tables. The certificate says so among the missing data, marks no class on
// the scale and prints no requirement figure.
TEST_F(ZoneCertificateTest, ANonResidentialUnitWithoutItsRequirementHasNoClass)
{
    ASSERT_TRUE(OpenHouse());
    for (qsizetype i = 0; i < house->ZoneTypes.size(); ++i)
        if (TZoneType *use = ZoneTypeAt(*house, i))
            use->Flags &= ~TZoneType::FixedType;
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("office.pdf"));
    const TETZone &unit = *ETZoneRecord(*house, 0);
    EXPECT_FALSE(unit.Flags & TETZone::ResidentialFlag);
    EXPECT_FALSE(unit.HasRequirement());
    QString requirementGap;
    // The heating's requirement gap comes first, the hot water's after it.
    for (const QString &gap : report->Gaps())
        if (gap.contains(QStringLiteral("követelményértéke")) && requirementGap.isEmpty())
            requirementGap = gap;
    ASSERT_FALSE(requirementGap.isEmpty()) << report->Gaps().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(requirementGap.contains(QStringLiteral("\"Gázkazán\""))) << requirementGap.toStdString();
    EXPECT_TRUE(requirementGap.contains(unit.Variants[0].RequirementGaps[0].Tables)) << requirementGap.toStdString();
    EXPECT_EQ(report->PrimaryClass(), -1);
    EXPECT_EQ(report->CO2Class(), -1);
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Hiányzó adatok:")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Energetikai besorolás \\(primer energia\\):\\s+[A-J]"))))
        << text.toStdString();
}

// The boiler without its storage row, as its dialog refuses it: the
// certificate gives the dwelling no class and says, among what is missing,
// which system lacks which choice.
TEST_F(ZoneCertificateTest, ASystemWithoutAChoiceLeavesTheCertificateWithoutAClass)
{
    ASSERT_TRUE(OpenHouse());
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(UnitSystemAt(*house, 0, 0));
    ASSERT_NE(boiler, nullptr);
    boiler->qftType = -1;
    boiler->UserFlags &= ~THeatingEnergyItem::UserQft;
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("incomplete.pdf"));
    const TETZone &unit = *ETZoneRecord(*house, 0);
    EXPECT_TRUE(unit.HasRequirement());
    EXPECT_FALSE(unit.HasClass(0));
    QString choiceGap;
    for (const QString &gap : report->Gaps())
        if (gap.contains(QStringLiteral("\"Gázkazán\"")) && gap.contains(QStringLiteral("tárolási veszteség (q f,t)")))
            choiceGap = gap;
    EXPECT_FALSE(choiceGap.isEmpty()) << report->Gaps().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(report->PrimaryClass(), -1);
    EXPECT_EQ(report->CO2Class(), -1);
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The first page, up to what is missing, gives no class; the renovation
    // variants' pages grade their own (complete) systems.
    const qsizetype gaps = text.indexOf(QStringLiteral("Hiányzó adatok:"));
    ASSERT_GT(gaps, 0);
    EXPECT_FALSE(text.left(gaps).contains(
        QRegularExpression(QStringLiteral("Energetikai besorolás \\(primer energia\\):\\s+[A-J]"))))
        << text.toStdString();
}

// The boiler without its distribution row, as the sample once held it: the
// certificate prints no primary energy, no CO2 and no class for the present
// state, and its lines name the boiler and the distribution loss.
TEST_F(ZoneCertificateTest, ASystemWithoutItsDistributionRowPrintsNoFigure)
{
    ASSERT_TRUE(OpenHouse());
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(UnitSystemAt(*house, 0, 0));
    ASSERT_NE(boiler, nullptr);
    boiler->qfvType = -1;
    boiler->UserFlags &= ~THeatingEnergyItem::UserQfv;
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("nodistribution.pdf"));
    const TETZone &unit = *ETZoneRecord(*house, 0);
    ASSERT_FALSE(unit.HasFigures(0));
    EXPECT_EQ(report->PrimaryClass(), -1);
    QString choiceGap;
    for (const QString &gap : report->Gaps())
        if (gap.contains(QStringLiteral("\"Gázkazán\"")) && gap.contains(QStringLiteral("elosztóvezeték veszteség (q f,v)")))
            choiceGap = gap;
    EXPECT_FALSE(choiceGap.isEmpty()) << report->Gaps().join(QLatin1Char('\n')).toStdString();
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const qsizetype gaps = text.indexOf(QStringLiteral("Hiányzó adatok:"));
    ASSERT_GT(gaps, 0);
    const QString head = text.left(gaps);
    EXPECT_FALSE(head.contains(QRegularExpression(QStringLiteral("Nem megújuló primer energiafelhasználás:\\s+\\d"))))
        << head.toStdString();
    EXPECT_FALSE(head.contains(QRegularExpression(QStringLiteral("Fajlagos CO2-kibocsátás:\\s+\\d")))) << head.toStdString();
    EXPECT_FALSE(head.contains(QRegularExpression(QStringLiteral("Energetikai besorolás \\(primer energia\\):\\s+[A-J]"))))
        << head.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gázkazán"))) << text.toStdString();
    // The system's own section says why it has no figures, and its
    // generator shows no final energy of an earlier calculation.
    EXPECT_TRUE(text.contains(QStringLiteral("Nincs kiszámítva, mert nincs megadva: elosztóvezeték veszteség (q f,v)")))
        << text.toStdString();
    EXPECT_EQ(boiler->Stokers.size(), 1);
    for (const TStokerItem &generator : boiler->Stokers)
        EXPECT_EQ(generator.QFinal, 0);
    const qsizetype own = text.indexOf(QStringLiteral("Nincs kiszámítva, mert"));
    const QString section = text.mid(own, text.indexOf(QStringLiteral("Zóna "), own) - own);
    EXPECT_FALSE(section.contains(QRegularExpression(QStringLiteral("Q F,vég\\s+\\d")))) << section.toStdString();
}

// Without climate data the unit has no balance: the certificate prints what
// it can and says what is missing.
TEST_F(ZoneCertificateTest, AMissingClimateIsSaidOnThePage)
{
    ASSERT_TRUE(OpenHouse(false));
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("noclimate.pdf"));
    EXPECT_TRUE(report->Gaps().contains(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAP+2"))))
        << report->Gaps().join(QLatin1Char('\n')).toStdString();
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Hiányzó adatok:")));
        EXPECT_TRUE(text.contains(QStringLiteral("Hiányoznak az éghajlati adatok")));
    }
}

// The building print kind's certificate mode makes the unit's certificate
// of the chosen building and refuses a choice of several.
TEST_F(ZoneCertificateTest, TheBuildingPrintKindMakesTheCertificate)
{
    RegisterBuildingPrintKinds();
    const TPrintKind *kind = FindPrintKind(4);
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(OpenHouse());
    CurrentPrintSettings().PrintMode = BuildingCertificateMode;
    std::unique_ptr<TBReport> report = kind->CreateReport(&sample.Buildings, sample.Project.get(), {});
    EXPECT_NE(dynamic_cast<TETZoneReport *>(report.get()), nullptr);
    std::vector<Reference> two{sample.Buildings[0], sample.Buildings[0]};
    EXPECT_EQ(kind->CreateReport(&two, sample.Project.get(), {}), nullptr);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEONEBUILDING")));
    CurrentPrintSettings().PrintMode = BuildingReportMode;
    EXPECT_EQ(dynamic_cast<TETZoneReport *>(kind->CreateReport(&sample.Buildings, sample.Project.get(), {}).get()),
              nullptr);
}

// Printed from the buildings' dialog, the certificate offers the dialog its
// own header (kept under the building, as the wizard keeps it), not the
// list's, and is headed with what the dialog's header field holds.
TEST_F(ZoneCertificateTest, TheCertificateFromTheBuildingsDialogOffersItsOwnHeaderAndPrintsTheDialogs)
{
    RegisterBuildingPrintKinds();
    const TPrintKind *kind = FindPrintKind(4);
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(OpenHouse());
    ASSERT_TRUE(kind->ModeTitle);
    EXPECT_TRUE(kind->ModeTitle(BuildingReportMode, sample.Buildings, sample.Project.get()).Default.isEmpty())
        << "the building report is headed as the list";
    const TPrintModeTitle offered = kind->ModeTitle(BuildingCertificateMode, sample.Buildings, sample.Project.get());

    const QString typed = QStringLiteral("Tanúsítvány a megrendelőnek");
    CurrentPrintSettings().ReportTitle = typed;
    CurrentPrintSettings().PrintMode = BuildingCertificateMode;
    std::unique_ptr<TBReport> made = kind->CreateReport(&sample.Buildings, sample.Project.get(), {});
    CurrentPrintSettings().PrintMode = BuildingReportMode;
    auto *report = dynamic_cast<TCertificateReportBase *>(made.get());
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->OwnedBuilding, nullptr);
    const QString own = Languages().TextOrKey(report->OwnedBuilding->CalcMode == 1 ? QStringLiteral("IDS_ETDOCTITLE")
                                                                                   : QStringLiteral("IDS_ETDOCTITLE2"));
    EXPECT_EQ(offered.Default.toStdString(), own.toStdString());
    EXPECT_EQ(offered.Kind, -1);
    EXPECT_EQ(offered.SubKind, report->OwnedBuilding->GetID());
    EXPECT_EQ(report->PageTitle().toStdString(), typed.toStdString());
    const QString text = PdfText(*report, QStringLiteral("frombuildings.pdf"));
    // (The certificate names itself in its body; the pages' headers are
    // read page by page by the test of every printed kind.)
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(typed));
    }
    CurrentPrintSettings().ReportTitle.clear();
}

// The wizard's way: the registered maker answers the request.
TEST_F(ZoneCertificateTest, TheRegisteredMakerAnswersTheWizard)
{
    ASSERT_TRUE(OpenHouse());
    EXPECT_EQ(CreateCertificateReport(nullptr, Request(true)), nullptr);
    ASSERT_EQ(prompts.Messages.size(), 1);
    RegisterCertificateReports();
    EXPECT_NE(dynamic_cast<TETZoneReport *>(CreateCertificateReport(nullptr, Request(true)).get()), nullptr);
    EXPECT_EQ(prompts.Messages.size(), 1);
}

// A heating system whose bivalence is printed carries its load-duration
// diagram: a picture beside the bivalence text on the page, and one more
// picture in the RTF document. Without the print flag neither appears.
TEST_F(ZoneCertificateTest, APrintedBivalenceBringsItsDiagramIntoTheCertificate)
{
    int painted = 0;
    RegisterEnergyChartPainter([&](const ChartData &, int width, int height) {
        ++painted;
        QImage image(std::max(width, 8), std::max(height, 8), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    });
    const auto pictures = [&](bool print, int &onPages) {
        EXPECT_TRUE(OpenHouse());
        auto *heating = dynamic_cast<THeatingEnergyItem *>(UnitSystemAt(*house, 0, 0));
        EXPECT_NE(heating, nullptr);
        if (!heating)
            return -1;
        // A heat pump of 3.5 kW against the house's load of 5.5 kW at -13 °C
        // falling to 0 at 15 °C.
        TBivalence &b = heating->BivalenceCalc;
        b.HeatingStartTemp = 15;
        b.MinHeatingPower = 0;
        b.MaxHeatingPowerTemp = -13;
        b.MaxHeatingPower = 5.5f;
        b.HeaterMaxPower = 3.5f;
        b.Flags = print ? qint16(TBivalence::HasData | TBivalence::Print) : qint16(TBivalence::HasData);
        std::unique_ptr<TBReport> report = MakeCertificateReport(Request(true));
        EXPECT_NE(report, nullptr);
        painted = 0;
        PdfText(*report, QStringLiteral("bivalence.pdf"));
        onPages = painted;
        std::unique_ptr<TBReport> again = MakeCertificateReport(Request(true));
        return int(Rtf(*again).count(QStringLiteral("\\pngblip")));
    };
    int withoutOnPages = 0;
    int withOnPages = 0;
    const int without = pictures(false, withoutOnPages);
    const int with = pictures(true, withOnPages);
    EXPECT_EQ(withoutOnPages, 0);
    EXPECT_EQ(withOnPages, 1) << "one diagram on the pages";
    EXPECT_EQ(with, without + 1) << "one more picture in the RTF document";
    RegisterEnergyChartPainter({});
}
