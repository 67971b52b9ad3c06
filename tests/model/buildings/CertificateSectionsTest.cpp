// The text sections of a building's energy certificate under the older
// rules, written with stand-ins of the program's own templates: each keeps
// its template's value form and shows its number, "[4406:%.2f]" printing as
// "[4406:12.50]", so that order, conditions and values read off the text.

#include "model/buildings/Building.h"
#include "model/buildings/CertificateSections.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "reports/PrintingOptions.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class CertificateSectionsTest : public ::testing::Test {
protected:
    CertificateSectionsTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"ID_DTSUMMEROK", "nyar jo"},
                         {"ID_DTSUMMERTOOBIG", "nyar rossz"},
                         {"ID_DTSUMMERTOOBIGWITHSHADOW", "nyar rossz, arnyekolj"},
                         {"ID_CALCMODEDETAILED", "R"},
                         {"ID_CALCMODESIMPLE", "E"},
                         {"ID_MERLIMITOK", "mer jo"},
                         {"ID_MERLIMITWARNING", "mer rossz"},
                         {"IDS_WALLMASSTYPES+1", "nehez"},
                         {"IDS_BUILDINGEPBDCATEGORY+0", "lako"},
                         {"ID_ETCATEGORY2006+2", "B"},
                         {"ID_ETCATEGORYTEXT2006+2", "kovetelmenynel jobb"},
                         {"IDS_TEMPLATEMISSING", "hianyzik: %s"}});
        m_languages.Install();
        // Each of the program's templates by a stand-in of the same value.
        const QRegularExpression spec(QStringLiteral("%[+]?[0-9]*(?:\\.[0-9]+)?[sifd]"));
        for (int id = 4400; id <= 4707; ++id) {
            const QString text = StringResource(id);
            if (text.isEmpty())
                continue;
            const QRegularExpressionMatch m = spec.match(text);
            RegisterStringResource(id, m.hasMatch() ? QStringLiteral("[%1:%2]").arg(id).arg(m.captured(0))
                                                    : QStringLiteral("[%1]").arg(id));
        }
        // The three parts of the modes line take their value where the key's
        // text has it.
        for (int id : {4662, 4663, 4664})
            RegisterStringResource(id, QStringLiteral("[%1:%s]").arg(id));
        m_options.Energetic.EPBDCalculationNorm = 3;
        m_context.ProjektOptions = &m_options;
        m_context.ProgramOptions = &m_programOptions;
        m_building.CalcMode = 1;
    }
    QString Section(unsigned section)
    {
        TPrintfStringStream rtf;
        WriteEnergyCertificateReport(m_building, section, rtf, m_context, m_printing);
        return rtf.Text();
    }
    // The template numbers of a section's text, in order.
    QList<int> Ids(unsigned section)
    {
        QList<int> ids;
        const QRegularExpression id(QStringLiteral("\\[(\\d{4})"));
        for (auto it = id.globalMatch(Section(section)); it.hasNext();)
            ids << it.next().captured(1).toInt();
        return ids;
    }

    ScopedProgramState m_state;
    TestLanguages m_languages;
    TProjektOptions m_options;
    TProgramOptions m_programOptions;
    TPrintingOptions m_printing;
    ProjectContext m_context;
    Building m_building;
};

} // namespace

// The title block: a permit design has none; without a limit the section
// ends after the two primary-energy lines; with one the ratio and the class.
TEST_F(CertificateSectionsTest, TheTitleBlockEndsWhereTheLimitIsMissing)
{
    m_building.CalcMode = 0;
    EXPECT_TRUE(Section(0).isEmpty());
    m_building.CalcMode = 1;
    m_building.Documentation.Building = QStringLiteral("Ház\r\nFő utca 1.\r\nBudapest");
    m_building.PrimerEnergy = {120.5f, 0, 0, 0};
    EXPECT_EQ(Ids(0), QList<int>({4402, 4401, 4401, 4404, 4405, 4406, 4407}));
    m_building.PrimerEnergy = {120.5f, 130, 110, 90};
    const QString text = Section(0);
    EXPECT_TRUE(text.contains(QStringLiteral("[4406:120.50][4407:130.00][4408:92.70]"))) << text.toStdString();
    // 92.7 % is class B of the 2006 scale (above 75, up to 95).
    EXPECT_TRUE(text.contains(QStringLiteral("[4409:B][4575:kovetelmenynel jobb]"))) << text.toStdString();
}

// The calculation modes: 0 and 7 one line each, 5 three parts (detailed,
// simplified, detailed); the reachable class by itself is followed by 4439;
// a summer rise equal to the limit is within it.
TEST_F(CertificateSectionsTest, TheFirstPageShowsModesClassAndVerdict)
{
    struct Case {
        qint16 Modes;
        QString Expected;
    };
    for (const Case &c : {Case{0, QStringLiteral("[4660]")}, Case{7, QStringLiteral("[4661]")},
                          Case{5, QStringLiteral("[4662:R][4663:E][4664:R]")}}) {
        m_building.Documentation.CalcModes = c.Modes;
        EXPECT_TRUE(Section(1).contains(c.Expected)) << c.Modes;
    }
    m_building.Documentation.NewCategory = QStringLiteral("B");
    EXPECT_TRUE(Section(1).contains(QStringLiteral("[4414:B][4439]")));
    m_printing.ETReportFirstPagedtSummerLimit = true;
    m_building.WallMassMode = 1;
    m_building.dTSummer = 3;
    EXPECT_TRUE(Section(1).contains(QStringLiteral("[4488:nyar jo]")));
    m_building.dTSummer = 3.1f;
    EXPECT_TRUE(Section(1).contains(QStringLiteral("[4488:nyar rossz, arnyekolj]")));
    // The related certificate's kind only with its number.
    m_building.EQAdmin.ConnectionType = QStringLiteral("kapcsolat");
    EXPECT_FALSE(Ids(1).contains(4686));
    m_building.EQAdmin.ConnectedDocID = QStringLiteral("T-1");
    EXPECT_TRUE(Ids(1).contains(4686));
}

// The envelope: a user's deduction of 12.5 m2 in one paragraph, annual gains
// over 1,000,000 kWh/a shown in MWh/a while the q formula keeps kWh/a, and q
// equal to its limit meets it.
TEST_F(CertificateSectionsTest, TheEnvelopeShowsAdditionsScalesAndVerdict)
{
    m_building.OutsideSurface = {100, -12.5f, 87.5f};
    m_building.Volume = {200, 0, 200};
    m_building.ISRGSum = 2.0e9f;
    m_building.QSIDSum = 0;
    m_building.EnergeticPower = 100;
    m_building.SpecificLoss = {0.5f, 0.5f, 0.4f, 0.3f};
    const QString text = Section(2);
    EXPECT_TRUE(text.contains(QStringLiteral("[4427:100.0][4428:-12.5][4429:87.5]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[4421:200.0]")));
    // Without parent one A/V line.
    EXPECT_TRUE(text.contains(QStringLiteral("[4620:0.438]"))) << text.toStdString();
    // 2,000,000 kWh/a x 0.001, times 0.75 for the heavy building; the q
    // formula keeps kWh/a, seven digits in the exponent form.
    EXPECT_TRUE(text.contains(QStringLiteral("[4422:(2000 + 0) * 0.75 = 1500][4434]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[4436:(100 - 1.5E6 / 72) / 200]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[4424:0.500][4425]")));
    // The near-zero level from norm 4 on takes the third limit.
    m_options.Energetic.EPBDCalculationNorm = 4;
    m_options.Energetic.EPBDCalculationLimit = 2;
    EXPECT_TRUE(Section(2).contains(QStringLiteral("[4690:0.300][4692]")));
}

// A building without parts ends section 4 after the summer air flow; one
// with a part adds the part sums and, from norm 5, the reduced hot-water
// area.
TEST_F(CertificateSectionsTest, PartsAddTheirSumsToTheAirFlows)
{
    m_building.AreaVector = {AreaVectorItem{}};
    EXPECT_EQ(Ids(4).last(), 4496);
    m_building.AirHeatingEnergySum = -250;
    m_building.AreaVector.append(AreaVectorItem{});
    const QString text = Section(4);
    EXPECT_TRUE(text.contains(QStringLiteral("[4497:%.1f]").replace(QStringLiteral("%.1f"), QStringLiteral("0.0"))));
    EXPECT_TRUE(text.contains(QStringLiteral("[4498:250]"))) << text.toStdString();
    EXPECT_EQ(Ids(4).last(), 4499);
}

// The heating formulas follow the norm; the cooling energy takes its unit
// by size; no cooling days, no cooling lines.
TEST_F(CertificateSectionsTest, TheHeatingSectionFollowsTheNormAndCoolingItsSize)
{
    m_building.Qb = 500;
    m_building.QbEps = 375;
    QList<int> ids = Ids(5);
    EXPECT_TRUE(ids.contains(4472) && ids.contains(4474));
    EXPECT_FALSE(ids.contains(4697));
    m_options.Energetic.EPBDCalculationNorm = 5;
    ids = Ids(5);
    EXPECT_TRUE(ids.contains(4465) && ids.contains(4481));
    // The formula's constant and its trail, each in the display form.
    RegisterStringResource(4465, QStringLiteral("[4465:%s|%s]"));
    EXPECT_TRUE(Section(5).contains(QStringLiteral("[4465:0.35|("))) << Section(5).toStdString();
    EXPECT_TRUE(Section(5).contains(QStringLiteral(" + 375) / ("))) << Section(5).toStdString();
    m_building.CoolingDays = 10;
    struct Case {
        float Energy;
        const char *Text;
    };
    for (const Case &c : {Case{999, "[4699:999 kWh/a]"}, Case{1500, "[4699:1.5 MWh/a]"}, Case{2e6f, "[4699:2 GWh/a]"}}) {
        m_building.CoolingNettoEnergy = c.Energy;
        EXPECT_TRUE(Section(5).contains(QString::fromLatin1(c.Text))) << c.Text;
    }
}

// The reference building: at level 2 no near-zero lines; below it each
// service's line is followed by one; no ventilation block without the need.
TEST_F(CertificateSectionsTest, TheReferenceBuildingShowsTheNearZeroLevelBelowIt)
{
    m_building.RefBuilding.HeatingPrimerEnergy = {100, 90, 80};
    m_building.RefBuilding.AiringPrimerEnergy = {5, 4, 3};
    QString text = Section(6);
    EXPECT_TRUE(text.contains(QStringLiteral("[4546:100.00][4566:80.00]"))) << text.toStdString();
    EXPECT_FALSE(Ids(6).contains(4561));
    m_options.Energetic.EPBDCalculationNorm = 5;
    m_options.Energetic.EPBDCalculationLimit = 2;
    text = Section(6);
    EXPECT_TRUE(text.contains(QStringLiteral("[4546:80.00]")));
    EXPECT_FALSE(Ids(6).contains(4566));
    m_building.RefBuilding.Flags = 0x20;
    EXPECT_TRUE(Section(6).contains(QStringLiteral("[4564:3.00]")));
}

// The primary energy: the rating of a certificate only with BuildingRatingEP;
// a given renewable share prints the plain MER line alone.
TEST_F(CertificateSectionsTest, ThePrimaryEnergySectionRatesAndSharesAsAsked)
{
    m_building.PrimerEnergy = {120, 130, 0, 0};
    m_printing.BuildingRatingEP = false;
    EXPECT_FALSE(Ids(7).contains(4513));
    m_printing.BuildingRatingEP = true;
    EXPECT_TRUE(Ids(7).contains(4513));
    m_building.PrimerEnergy = {140, 130, 0, 0};
    EXPECT_TRUE(Ids(7).contains(4514));
    EXPECT_TRUE(Section(7).contains(QStringLiteral("[4510:0 + 0 + 0 + 0 + 0 + 0]")));
    m_building.MERMode = 1;
    m_building.MER = 25;
    const QList<int> ids = Ids(7);
    EXPECT_EQ(ids.last(), 4704);
    EXPECT_FALSE(ids.contains(4700) || ids.contains(4707));
}

// The closing remarks leave out the short suggestions the first page showed.
TEST_F(CertificateSectionsTest, TheClosingRemarksDoNotRepeatTheFirstPage)
{
    m_printing.PrintingFlagsDeclaration = false;
    m_building.Documentation.ShortSuggestions = QStringLiteral("rovid");
    EXPECT_TRUE(Section(8).contains(QStringLiteral("[4413:rovid]")));
    m_printing.ETReportFirstPageSuggestion = true;
    EXPECT_TRUE(Section(8).isEmpty());
    m_building.Documentation.Suggestions = QStringLiteral("hosszu");
    m_building.Documentation.NewCategory = QStringLiteral("A");
    EXPECT_EQ(Section(8), QStringLiteral("[4413:hosszu][4414:A]"));
    EXPECT_TRUE(Section(9).isEmpty());
}

// A template the program lacks names itself where its line would stand.
TEST_F(CertificateSectionsTest, AMissingTemplateNamesItself)
{
    RegisterStringResource(4464, QString());
    const QString text = Section(5);
    EXPECT_TRUE(text.contains(QStringLiteral("hianyzik: 4464"))) << text.toStdString();
}
