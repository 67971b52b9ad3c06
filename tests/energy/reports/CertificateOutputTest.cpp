// The two certificates of the sample house as they print today, page by page
// and in RTF, held against the copies under tests/data/certificates: the
// building's document under the older rules and the unit's under the 2023
// ones share their opening, their systems' sections with the diagrams and
// the duct tables, and their closing, and must keep them as they are.

#include "CertificateFixture.h"

#include "support/StoredOutput.h"

#include "climate/Bivalence.h"
#include "climate/ChartData.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"

#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>

namespace {

class CertificateOutputTest : public CertificateFixture {
protected:
    CertificateOutputTest()
    {
        // The diagrams as plain pictures of their size.
        RegisterEnergyChartPainter([](const ChartData &, int width, int height) {
            QImage image(std::max(width, 8), std::max(height, 8), QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return PngBytes(image);
        });
    }
    ~CertificateOutputTest() override { RegisterEnergyChartPainter({}); }

    // The sample house with a printed bivalence, and a ventilation system
    // of two ducts and a cooling system of one, so that every kind of system
    // section is in the documents.
    bool OpenFurnishedHouse()
    {
        if (!OpenHouse())
            return false;
        auto *heating = dynamic_cast<THeatingEnergyItem *>(UnitSystemAt(*house, 0, 0));
        if (!heating)
            return false;
        // A heat pump of 4 kW against a load of 6 kW at -15 °C falling to 0
        // at 16 °C.
        TBivalence &b = heating->BivalenceCalc;
        b.HeatingStartTemp = 16;
        b.MaxHeatingPowerTemp = -15;
        b.MaxHeatingPower = 6;
        b.HeaterMaxPower = 4;
        b.Flags = qint16(TBivalence::HasData | TBivalence::Print);
        const ProjectContext context{sample.Project.get(), &options, &programOptions};
        TAirCanal duct;
        duct.d = 160;
        duct.Thickness = 30;
        duct.Length = 12;
        duct.OutsideTemp = 5;
        duct.OutsideTempSummer = 28;
        duct.Heated = TAirCanal::HeatingLoss | TAirCanal::CoolingGain;
        auto airing = std::make_unique<TAiringEnergyItem>(context);
        airing->Name = QStringLiteral("Hővisszanyerős szellőzés");
        airing->AirCanals = {duct, duct};
        airing->AirCanals[1].Length = 4;
        house->InsertSystem(EnergyBuildingSystem(std::move(airing), context), 0);
        auto cooling = std::make_unique<TCoolingEnergyItem>(context);
        cooling->Name = QStringLiteral("Split klíma");
        duct.Heated = TAirCanal::CoolingGain;
        cooling->AirCanals = {duct};
        house->InsertSystem(EnergyBuildingSystem(std::move(cooling), context), 0);
        return true;
    }

    // The RTF text with each picture's data as its digest: the pictures
    // are the painter's and the scale's, the text around them the
    // document's.
    static QString RtfOutput(TBReport &report)
    {
        QString rtf = Rtf(report);
        static const QRegularExpression picture(QStringLiteral("(\\\\pngblip)([^}]*)\\}"));
        QString out;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator it = picture.globalMatch(rtf); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += rtf.mid(from, m.capturedStart() - from);
            const QByteArray data = m.captured(2).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1();
            out += QStringLiteral("\\pngblip <") +
                   QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()) +
                   QStringLiteral(">}");
            from = m.capturedEnd();
        }
        out += rtf.mid(from);
        return out;
    }
    // The document of the unit or the building in RTF and on the page,
    // against name.rtf and name.txt.
    void ExpectAsStored(bool unit, const QString &name)
    {
        ASSERT_TRUE(OpenFurnishedHouse());
        // A unit's document is dated the day it was made: the stored output's
        // day, so that it prints the same on any day.
        TETZone *made = ETZoneRecord(*house, 0);
        ASSERT_NE(made, nullptr);
        made->Doc.Date = {2026, 12, 31};
        const QString stored = QStringLiteral(KV_TEST_DATA "/certificates/") + name;
        std::unique_ptr<TBReport> rtf = MakeCertificateReport(Request(unit));
        ASSERT_NE(rtf, nullptr);
        ExpectStoredOutput(RtfOutput(*rtf), stored + QStringLiteral(".rtf"));
        std::unique_ptr<TBReport> pdf = MakeCertificateReport(Request(unit));
        const QString text = PdfText(*pdf, name + QStringLiteral(".pdf"));
        if (text.isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        ExpectStoredOutput(text, stored + QStringLiteral(".txt"));
    }
};

} // namespace

TEST_F(CertificateOutputTest, TheBuildingsCertificatePrintsAsBefore)
{
    options.Energetic.EPBDCalculationNorm = 7;
    ExpectAsStored(false, QStringLiteral("building"));
}

TEST_F(CertificateOutputTest, TheUnitsCertificatePrintsAsBefore)
{
    ExpectAsStored(true, QStringLiteral("unit"));
}
