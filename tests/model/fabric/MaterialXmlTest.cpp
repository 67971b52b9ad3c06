/*
 * Checks how a Material is written to and read from XML and how it is filled from the tokens of a
 * text catalogue. The XML tests build a material, let WriteXML produce the text, compare fragments
 * of it literally, and mostly feed it back through Read, which hands the first child of the root
 * to ReadXML. Hand-written documents, some put together by Wrap, cover input that the writer would
 * not produce. The catalogue test runs several imports over one TestTextSource, whose read
 * position they share, so the materials must be read in the order in which the file lists them.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Material.h"

#include <QFile>
#include <QLocale>

namespace {

class MaterialXmlTest : public FabricTest {
protected:
    // Reads the first child of the root of a document text.
    static Material Read(const QByteArray &xml, QString *path = nullptr)
    {
        // A fixed Type of Normal does not limit the body: the tests also put
        // ThermalResDiagramPoint elements in it, and they are read all the same.
        XmlDocument doc;
        QString error;
        // EXPECT is used because the ASSERT macros can only stand in functions that return void.
        // After a failed parse the helper therefore carries on and still returns a material.
        EXPECT_TRUE(doc.Parse(xml, &error)) << error.toStdString();
        Material m;
        QString p;
        EXPECT_TRUE(m.ReadXML(doc.DocumentElement().FirstChildElement(), p));
        if (path)
            *path = p;
        return m;
    }

    static QByteArray Wrap(const char *body)
    {
        return QByteArray("<Root><Kalvend32Material Type=\"Normal\">") + body + "</Kalvend32Material></Root>";
    }
};

// The body tokens of a text catalogue: numbers and words separated by white
// space, quoted texts, ';' starting a comment to the end of the line.
class TestTextSource : public MaterialTextSource {
public:
    // Splits the whole text into tokens up front. The comment is cut off before quotes are looked
    // at, so a quoted text in the catalogue must not contain ';', and it must close on the line
    // where it opens.
    explicit TestTextSource(const QString &text)
    {
        for (QString line : text.split(QLatin1Char('\n'))) {
            QString rest = line.section(QLatin1Char(';'), 0, 0).trimmed();
            while (!rest.isEmpty()) {
                if (rest.startsWith(QLatin1Char('"'))) {
                    // For the line "Fal" 12, with the quotes, end is 4, the token is the three
                    // characters from position 1, and 12 is left for the next round. An empty pair
                    // of quotes gives an empty token, so it still counts as one value.
                    const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
                    m_tokens.append(rest.mid(1, end - 1));
                    rest = rest.mid(end + 1).trimmed();
                } else {
                    // A bare token runs to the next blank or to the end of the line. Trimming the
                    // rest drops repeated blanks, so they produce no empty tokens.
                    const qsizetype end = rest.indexOf(QLatin1Char(' '));
                    m_tokens.append(end < 0 ? rest : rest.left(end));
                    rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
                }
            }
        }
    }
    // The conversions give 0 for a token that is not a number, without an error. toFloat follows
    // the C locale, so decimals in the catalogue need a point whatever the default locale is.
    qint16 ReadShort() override { return qint16(Next().toShort()); }
    float ReadFloat() override { return Next().toFloat(); }
    QString ReadText() override { return Next(); }
    bool AtEnd() const { return m_at >= m_tokens.size(); }

private:
    QString Next()
    {
        // Throwing makes an import that asks for too many values fail at once; an empty string
        // would turn into plausible zeros.
        if (AtEnd())
            throw Exception(QStringLiteral("end of catalogue"));
        return m_tokens[m_at++];
    }
    QStringList m_tokens;
    qsizetype m_at = 0;
};

} // namespace

TEST_F(MaterialXmlTest, EveryTypeRoundTrips)
{
    // Type codes are not contiguous: 16 follows 9, so a plain counting loop would not do.
    for (qint32 type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16}) {
        SCOPED_TRACE(type);
        Material m = SampleMaterial(type);
        m.Flags = Material::LockData | Material::HideDensity;
        for (SimpleLayer &record : m.Layers)
            record.Flags = 0; // a layer element carries no flags
        // The group path goes in with a line feed between its levels and is stored with a
        // backslash. Reading does not turn it back, which is why the path expected below differs
        // from the one written.
        const QByteArray xml = XmlOf([&](XmlNode root) { m.WriteXML(root, QStringLiteral("Falazat\nTégla")); });
        QString path;
        const Material back = Read(xml, &path);
        ExpectSameMaterial(back, m);
        EXPECT_EQ(path, QStringLiteral("Falazat\\Tégla"));
    }
}

TEST_F(MaterialXmlTest, ElementsOfANormalMaterial)
{
    Material m;
    m.Type = mtNormal;
    m.SetName(QStringLiteral("Tégla"));
    m.Thickness = 38;
    m.ThermalCond = 0.13f;
    // Index i stands for a relative humidity of (i + 1) * 10 percent, so index 2 is written as 30
    // and index 9 as 100.
    m.SorptionPoints[2] = 1.5f;
    m.SorptionPoints[9] = 12;
    // Hungarian uses a decimal comma, so this shows that the writer does not follow the default
    // locale: 0.13 must keep its point. The default is shared by the whole process and is put back
    // before the first check.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QByteArray xml = XmlOf([&](XmlNode root) { m.WriteXML(root, QString()); });
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(xml.contains("<Kalvend32Material Type=\"Normal\"><ItemHeader><ItemName>Tégla</ItemName>"));
    EXPECT_FALSE(xml.contains("LockData"));
    EXPECT_TRUE(xml.contains("<Thickness>38</Thickness><Density>0</Density><ThermalCond>0.13</ThermalCond>"));
    EXPECT_TRUE(xml.contains("<PermitHumidity>0</PermitHumidity>"
                             "<SorptionIsotermaPoint RelHumidity=\"30\">1.5</SorptionIsotermaPoint>"
                             "<SorptionIsotermaPoint RelHumidity=\"100\">12</SorptionIsotermaPoint>"
                             "</Kalvend32Material>"))
        << xml.toStdString();
    // Two points, each with an opening and a closing tag, make four. The eight zero points are
    // left out, and the next check shows that they come back as zeros.
    EXPECT_EQ(xml.count("SorptionIsotermaPoint"), 4);
    EXPECT_EQ(Read(xml).SorptionPoints, m.SorptionPoints);
}

TEST_F(MaterialXmlTest, ElementsOfOtherTypes)
{
    Material glass;
    glass.Type = mtGlass;
    const QByteArray g = XmlOf([&](XmlNode root) { glass.WriteXML(root, QString()); });
    EXPECT_TRUE(g.contains("<Ug>0</Ug><g>0</g></Kalvend32Material>")) << "zero values are written";

    Material air = SampleMaterial(mtAir);
    air.Flags = 0;
    const QByteArray a = XmlOf([&](XmlNode root) { air.WriteXML(root, QString()); });
    EXPECT_TRUE(a.contains("<Thickness>4</Thickness><AirLayer Ventilled=\"Yes\"/><ThermalRes>0.17</ThermalRes>"
                           "<ThermalResDiagramPoint x=\"1\">0.11</ThermalResDiagramPoint>"))
        << a.toStdString();

    // A correction table without rows consists of its header alone; no numeric fields are written
    // for this type.
    Material table;
    table.Type = mtLambdaTempCorrection;
    const QByteArray t = XmlOf([&](XmlNode root) { table.WriteXML(root, QString()); });
    EXPECT_TRUE(t.contains("<Kalvend32Material Type=\"LambdaTempCorrection\"><ItemHeader>"));
    EXPECT_TRUE(t.contains("</ItemHeader></Kalvend32Material>"));

    Material humidity = SampleMaterial(mtLambdaHumidityCorrection);
    const QByteArray h = XmlOf([&](XmlNode root) { humidity.WriteXML(root, QString()); });
    EXPECT_TRUE(h.contains("<LambdaHumidityCorrection Name=\"beton\" InitialValue=\"0.001\" Type=\"1\">4<"))
        << h.toStdString();

    Material age = SampleMaterial(mtLambdaAgeCorrection);
    age.AgeCorrections.push_back({QStringLiteral("b"), 1.2f});
    age.AgeCorrections.push_back({QStringLiteral("c"), 1.3f});
    const QByteArray ag = XmlOf([&](XmlNode root) { age.WriteXML(root, QString()); });
    // One row comes from the sample and two are added here. The opening bracket keeps closing tags
    // and the Type attribute of the material out of the count.
    EXPECT_EQ(ag.count("<LambdaAgeCorrection "), 3);
    EXPECT_EQ(Read(ag).AgeCorrections, age.AgeCorrections);
}

TEST_F(MaterialXmlTest, ArrayPositionsOutOfRangeAreSkipped)
{
    // The index is the humidity divided by ten without remainder, less one. Thus 99 gives 8 and
    // 105 gives 9, the last slot, while 5 gives -1, 110 gives 10 and -20 gives -3, all outside the
    // array. A missing attribute counts as 0 and is skipped too.
    const Material m = Read(Wrap("<SorptionIsotermaPoint RelHumidity=\"5\">1</SorptionIsotermaPoint>"
                                 "<SorptionIsotermaPoint RelHumidity=\"110\">2</SorptionIsotermaPoint>"
                                 "<SorptionIsotermaPoint RelHumidity=\"-20\">3</SorptionIsotermaPoint>"
                                 "<SorptionIsotermaPoint RelHumidity=\"99\">4</SorptionIsotermaPoint>"
                                 "<SorptionIsotermaPoint RelHumidity=\"105\">5</SorptionIsotermaPoint>"
                                 "<SorptionIsotermaPoint>6</SorptionIsotermaPoint>"));
    EXPECT_EQ(m.SorptionPoints, (SorptionPointArray{0, 0, 0, 0, 0, 0, 0, 0, 4, 5}));

    // Builds nine points for an array of eight. arg() replaces both %1 marks with the same number,
    // so point 8 becomes x = 8 with the value 0.8.
    QByteArray points;
    for (int i = 1; i <= 9; ++i)
        points += QStringLiteral("<ThermalResDiagramPoint x=\"%1\">0.%1</ThermalResDiagramPoint>").arg(i).toUtf8();
    const Material air = Read(Wrap(points.constData()));
    EXPECT_EQ(air.DiagramPoints[7], (TDiagramPoint{8, 0.8f}));
    EXPECT_EQ(air.DiagramPoints[0], (TDiagramPoint{1, 0.1f})) << "the ninth point is ignored";

    // A point with x = 0 fills the first free slot and leaves it free.
    const Material zero = Read(Wrap("<ThermalResDiagramPoint x=\"0\">0.5</ThermalResDiagramPoint>"
                                    "<ThermalResDiagramPoint x=\"2\">0.15</ThermalResDiagramPoint>"));
    EXPECT_EQ(zero.DiagramPoints[0], (TDiagramPoint{2, 0.15f}));
    EXPECT_EQ(zero.DiagramPoints[1], TDiagramPoint{});
}

TEST_F(MaterialXmlTest, AttributesAndValues)
{
    // Collects the tolerant cases in one element: yes and no in any letter case, a decimal comma,
    // a product that is evaluated (2 * 0.085 = 0.17), an element without a value and an element
    // with an unknown name. The type keyword is the strict one.
    const QByteArray xml = "<Root><Kalvend32Material Type=\"air\" LockData=\"YES\" HideDensity=\"no\">"
                           "<AirLayer Ventilled=\"yes\"/><Thickness>1,5</Thickness><ThermalRes>2*0.085</ThermalRes>"
                           "<Density/><Unknown>7</Unknown><LayerOrdering>reverse</LayerOrdering>"
                           "</Kalvend32Material></Root>";
    Material m;
    // Set beforehand to tell a field that was left alone from one that was reset to 0.
    m.Density = 33;
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml));
    QString path;
    ASSERT_TRUE(m.ReadXML(doc.DocumentElement().FirstChildElement(), path));
    EXPECT_EQ(m.Type, mtUndefined) << "the keyword is compared with its letter case";
    EXPECT_EQ(m.Flags, Material::LockData);
    EXPECT_TRUE(m.Ventilled);
    EXPECT_FLOAT_EQ(m.Thickness, 1.5f);
    EXPECT_FLOAT_EQ(m.ThermalRes, 0.17f);
    EXPECT_EQ(m.Density, 33) << "an element without a value leaves its field";
    EXPECT_EQ(m.LayerOrdering, 1);

    // Without a Type attribute the material keeps the type it had, and the elements present still
    // overwrite their fields.
    Material kept = SampleMaterial(mtGlass);
    XmlDocument noType;
    ASSERT_TRUE(noType.Parse("<Kalvend32Material><g>0.5</g></Kalvend32Material>"));
    ASSERT_TRUE(kept.ReadXML(noType.DocumentElement(), path));
    EXPECT_EQ(kept.Type, mtGlass);
    EXPECT_EQ(kept.g, 0.5f);

    XmlDocument bad;
    // Text that cannot be evaluated as a number raises an exception; it neither yields 12 nor
    // makes ReadXML return false.
    ASSERT_TRUE(bad.Parse("<Kalvend32Material><Thickness>12 cm</Thickness></Kalvend32Material>"));
    Material b;
    EXPECT_THROW(b.ReadXML(bad.DocumentElement(), path), Exception);
}

TEST_F(MaterialXmlTest, TextCatalogue)
{
    QFile file(QStringLiteral(KV_TEST_DATA "/fabric/materials-catalogue.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One source serves all five imports below. Each must take exactly its own tokens, because one
    // too many or too few would shift every value after it. A new catalogue entry needs its import
    // at the same place in this sequence.
    TestTextSource source(QString::fromUtf8(file.readAll()));

    Material brick;
    // A value other than 0, so that the check below proves that the import clears the flags.
    brick.Flags = 3;
    brick.ImportTextTokens(source, 0);
    EXPECT_EQ(brick.Type, mtNormal);
    EXPECT_EQ(brick.Flags, 0) << "header version 0 carries no flags";
    EXPECT_EQ(brick.Density, 1500);
    EXPECT_EQ(brick.ThermalCond, 0.6f);
    EXPECT_EQ(brick.SteamDiffResNum, 8);
    EXPECT_EQ(brick.InitialHumidity, 1.5f);
    EXPECT_EQ(brick.PermitHumidity, 4);
    EXPECT_EQ(brick.SorptionPoints[9], 15);

    Material air;
    // Header version 1 does carry flags, here LockData.
    air.ImportTextTokens(source, 1);
    EXPECT_EQ(air.Type, mtAir);
    EXPECT_EQ(air.Flags, Material::LockData);
    EXPECT_EQ(air.DiagramPoints[1], (TDiagramPoint{2, 0.16f}));
    EXPECT_TRUE(air.Ventilled);

    Material product;
    product.ImportTextTokens(source, 1);
    EXPECT_EQ(product.Type, mtMultiLayers);
    EXPECT_EQ(product.LayerOrdering, 1);
    ASSERT_EQ(product.Layers.size(), 2u);
    const SimpleLayer &plaster = product.Layers[0];
    EXPECT_EQ(plaster.Name, QStringLiteral("Mészvakolat"));
    // Neighbouring fields hold different values, so a token that lands in the wrong field shows
    // up.
    EXPECT_EQ(plaster.ThermalCondFactor, 0.1f);
    EXPECT_EQ(plaster.InitialHumidity, 1);
    EXPECT_EQ(plaster.InitialHumidity2, 2);
    EXPECT_EQ(plaster.PermitHumidity, 3);
    EXPECT_EQ(plaster.SorptionPoints[9], 10);
    EXPECT_FALSE(plaster.LambdaModifier.IsUsed());
    EXPECT_EQ(product.Layers[1].Type, mtAir);
    EXPECT_EQ(product.Layers[1].SteamRes, 5);

    Material frame;
    frame.ImportTextTokens(source, 1);
    EXPECT_EQ(frame.Type, mtFrame);
    EXPECT_EQ(frame.PartValue, 1.4f);
    EXPECT_EQ(frame.FrameWidth, 120);

    // Starts from a sample with one row. The import sets the type but neither adds rows nor
    // removes the one already there.
    Material table = SampleMaterial(mtLambdaAgeCorrection);
    table.ImportTextTokens(source, 1);
    EXPECT_EQ(table.Type, mtLambdaAgeCorrection);
    EXPECT_EQ(table.AgeCorrections.size(), 1u) << "the tables do not travel in this form";
    // Also catches a last import that stops too early, which no later import would reveal.
    EXPECT_TRUE(source.AtEnd());
}
