// A certificate whose sum of primary energy lacks a part: a building or
// unit without heating or hot water, a heating left out for a missing
// choice, systems set up for the other rule set after the project's rules
// changed. None of them has an E_P or a class on the list, in the wizard's
// result or on any page of its certificate, no page says that a
// requirement is met, and the missing data say what is missing; the
// complete sample under either rule set keeps its class.

#include "CertificateFixture.h"

#include "support/OlderRulesSystems.h"

#include "core/ListHeaderFormat.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/UnitListFigures.h"
#include "energy/reports/ETReport.h"
#include "energy/reports/ETZoneReport.h"
#include "energy/reports/OlderRegistryFile.h"
#include "platform/Xml.h"
#include "reports/columns/ColumnFormat.h"

#include <QRegularExpression>

#include <functional>

namespace {

class SystemSumCertificateTest : public CertificateFixture {
protected:
    SystemSumCertificateTest()
    {
        InstallUnitListFigures();
        LoadFromResource(m_layout, QStringLiteral("BuildingItemsTitle"));
    }
    // The sample afresh for each case, its building loaded.
    bool ReopenHouse()
    {
        house.reset();
        buildings.reset();
        sample.Project.reset();
        QFile::remove(sample.Folder.filePath(QStringLiteral("Minta.kxp")));
        return OpenHouse();
    }
    const TListHeaderFormatCol &Column(qint16 id) const
    {
        const TListHeaderFormatCol *column = m_layout.GetColumn(m_layout.PositionOf(id));
        EXPECT_NE(column, nullptr) << id;
        static const TListHeaderFormatCol none;
        return column ? *column : none;
    }
    // The verdicts a page prints on a requirement: the primary energy's
    // (of either rule set), the CO2's and the renewable share's.
    static QStringList Verdicts()
    {
        QStringList texts;
        for (const char *key : {"ID_ETDOC73", "ID_ETDOC74", "IDS_ENRENQUALIFICATIONGOOD", "IDS_ENRENQUALIFICATIONWRONG",
                                "IDS_ECO2QUALIFICATIONGOOD", "IDS_ECO2QUALIFICATIONWRONG", "ID_MERLIMITOK",
                                "ID_MERLIMITWARNING"})
            texts << Languages().GetLanguageText(QString::fromLatin1(key));
        return texts;
    }

    TListHeaderFormat m_layout;
};

// Deletes every system of a kind from the three lists.
void DeleteSystemsOfKind(Building &building, qint16 kind)
{
    for (int variant = 0; variant < 3; ++variant)
        for (int i = building.GetSystemCount(variant) - 1; i >= 0; --i)
            if (const BuildingSystem *system = building.GetSystem(qint16(i), variant); system && system->Kind() == kind)
                building.DeleteSystem(variant, i);
}

} // namespace

TEST_F(SystemSumCertificateTest, NoClassFromASumThatLacksAPart)
{
    struct Case {
        const char *What;
        qint16 Norm;
        std::function<void(Building &)> Set;
        // What the missing data say, each in one line; none for a whole sum.
        std::vector<const char *> Gaps;
        // Names no line may hold: systems the building no longer has.
        std::vector<const char *> Gone;
    };
    const std::vector<Case> cases{
        {"no heating or hot-water system (2023 rules)", 8,
         [](Building &b) {
             for (int variant = 0; variant < 3; ++variant)
                 b.ClearSystems(variant);
         },
         {"Nincs fűtési rendszer", "Nincs használati melegvíz-rendszer"}, {"Gázkazán", "Használati melegvíz\""}},
        {"hot water only (2023 rules)", 8, [](Building &b) { DeleteSystemsOfKind(b, BuildingSystemKind::Heating); },
         {"Nincs fűtési rendszer"}, {"Gázkazán"}},
        {"no hot water in a dwelling (2023 rules)", 8,
         [](Building &b) { DeleteSystemsOfKind(b, BuildingSystemKind::WaterHeating); },
         {"Nincs használati melegvíz-rendszer"}, {}},
        {"heating without its regulation row (2006 rules)", 7,
         [](Building &b) {
             SetSystemsToOlderRules(b);
             dynamic_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(b.Systems[0][0]).Item()).qfhType = -1;
         },
         {"\"Gázkazán\"", "szabályozás (q f,h)"}, {}},
        {"no systems (2006 rules)", 7,
         [](Building &b) {
             for (int variant = 0; variant < 3; ++variant)
                 b.ClearSystems(variant);
         },
         {"Nincs fűtési rendszer", "Nincs használati melegvíz-rendszer"}, {"Gázkazán"}},
        {"systems of the 2023 rules after a switch to the 2006 rules", 7, [](Building &) {},
         {"\"Gázkazán\" rendszer a 9/2023 ÉKM szerinti", "\"Használati melegvíz\" rendszer a 9/2023 ÉKM szerinti"}, {}},
        {"systems of the 2006 rules after a switch to the 2023 rules", 8, [](Building &b) { SetSystemsToOlderRules(b); },
         {"\"Gázkazán\" rendszer a 7/2006 TNM szerinti", "\"Használati melegvíz\" rendszer a 7/2006 TNM szerinti"}, {}},
        {"the complete sample (2023 rules)", 8, [](Building &) {}, {}, {}},
        {"the complete sample set to the 2006 rules", 7, [](Building &b) { SetSystemsToOlderRules(b); }, {}, {}},
    };
    const QRegularExpression unitClass(QStringLiteral("Energetikai besorolás \\(primer energia\\):\\s+[A-J]"));
    const QRegularExpression buildingClass(Languages().GetLanguageText(QStringLiteral("ID_ETDOC8")) +
                                           QStringLiteral(":\\s+[A-J]"));
    const QRegularExpression buildingPrimary(Languages().GetLanguageText(QStringLiteral("ID_ETDOC5")) +
                                             QStringLiteral(":\\s+-?\\d"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        options.Energetic.EPBDCalculationNorm = c.Norm;
        // The 2016 scale's requirement level that asks for the renewable
        // share, so its line would be printed.
        options.Energetic.EPBDCalculationLimit = 2;
        ASSERT_TRUE(ReopenHouse());
        c.Set(*house);
        const bool rules2023 = c.Norm >= 8;
        const bool whole = c.Gaps.empty();
        std::unique_ptr<TBReport> made = MakeCertificateReport(Request(rules2023));
        ASSERT_NE(made, nullptr);
        const QString text = PdfText(*made, QStringLiteral("certificate.pdf"));
        QStringList gaps;
        if (rules2023) {
            auto *report = dynamic_cast<TETZoneReport *>(made.get());
            ASSERT_NE(report, nullptr);
            const TETZone &unit = *ETZoneRecord(*house, 0);
            EXPECT_EQ(unit.HasFigures(0), whole);
            EXPECT_EQ(unit.HasClass(0), whole);
            EXPECT_EQ(report->PrimaryClass() >= 0, whole);
            EXPECT_EQ(report->CO2Class() >= 0, whole);
            gaps = report->Gaps();
            // The wizard's result line of the present state.
            const QStringList result = UnitResultLines(unit, *house);
            ASSERT_FALSE(result.isEmpty());
            EXPECT_EQ(result[0].contains(QStringLiteral("nincs E_P")), !whole) << result[0].toStdString();
            if (whole) {
                // The sample's class and figure as the README gives them.
                EXPECT_EQ(GetEnergyClassText(unit.GetRequirementRatio(0, true)), QStringLiteral("B"));
                EXPECT_NEAR(unit.Variants[0].Consumption.GetTotal(0), 94.94, 0.005);
            }
        } else {
            auto *report = dynamic_cast<TETReport *>(made.get());
            ASSERT_NE(report, nullptr);
            EXPECT_EQ(report->Class() >= 0, whole);
            float ratio = 0;
            EXPECT_EQ(house->GetEnergyCategory(options, sample.Project.get(), ratio) >= 0, whole);
            EXPECT_EQ(house->GetSystemSumGaps(&options, sample.Project.get()).empty(), whole);
            gaps = report->Gaps();
            if (whole) {
                // The sample set to those rules, as recomputed by hand:
                // q 0.269 W/m3K, Q_F 6432 kWh/a, E_P 120.16 kWh/m2a.
                EXPECT_NEAR(house->PrimerEnergy[0], 120.16, 0.005);
            }
            const QStringList result = BuildingResultLines(*house, options, sample.Project.get());
            ASSERT_EQ(result.size(), 1);
            EXPECT_EQ(result[0].contains(QStringLiteral("nincs E_P")), !whole) << result[0].toStdString();
            // The automation export's reply says the same.
            EXPECT_EQ(house->IncompleteSumLine(&options, sample.Project.get()), whole ? QString() : result[0]);
            // The registry sheet is written only of a whole sum.
            prompts.Messages.clear();
            const QString sheet = sample.Folder.filePath(QStringLiteral("adatlap.xml"));
            QFile::remove(sheet);
            EXPECT_EQ(WriteOlderRegistryFile(sheet, Request(false), QStringLiteral("8.1")), whole);
            EXPECT_EQ(QFileInfo::exists(sheet), whole);
            if (!whole) {
                ASSERT_FALSE(prompts.Messages.isEmpty());
                EXPECT_TRUE(prompts.Messages.last().Text.startsWith(
                    Languages().TextOrKey(QStringLiteral("IDS_REGISTRYSUMINCOMPLETE"))));
                EXPECT_TRUE(prompts.Messages.last().Text.contains(QString::fromUtf8(c.Gaps[0])))
                    << prompts.Messages.last().Text.toStdString();
            }
        }
        // The building's XML form (the automation export): the earlier
        // rules' figures only of a whole sum under those rules (none is
        // calculated for a building under the 2023 rules, whose units have
        // theirs), there the carriers and CO2 of a whole sum too; the
        // requirement stands.
        {
            XmlDocument document;
            document.Create(QStringLiteral("Kalvend32Project"));
            house->WriteXML(document.DocumentElement(), QString(), options);
            const XmlNode epbd =
                document.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building")).ChildElement(QStringLiteral("EPBD"));
            ASSERT_TRUE(epbd);
            const bool figures = whole && !rules2023;
            const XmlNode primary = epbd.ChildElement(QStringLiteral("CalculatedPrimerEnergy"));
            EXPECT_EQ(bool(primary), figures);
            if (!rules2023) {
                EXPECT_EQ(bool(epbd.ChildElement(QStringLiteral("CO2Emission"))), whole);
            }
            EXPECT_TRUE(epbd.ChildElement(QStringLiteral("NeerNullPrimerEnergyLimit")));
            EXPECT_EQ(epbd.ChildElement(QStringLiteral("CategoryLetter")).Text(),
                      figures ? QStringLiteral("CC") : QStringLiteral("-"));
            if (figures) {
                EXPECT_NEAR(primary.Text().toDouble(), 120.16, 0.005);
            }
        }
        // The buildings list: no E_P and no class, the E_P cell says what
        // is missing.
        const QString primary = house->GetColumnText(Column(15), {sample.Project.get(), &options, nullptr});
        const QString category = house->GetColumnText(Column(17), {sample.Project.get(), &options, nullptr});
        EXPECT_EQ(category == QStringLiteral("-"), !whole) << category.toStdString();
        EXPECT_EQ(primary.startsWith(QStringLiteral("- (")), !whole) << primary.toStdString();
        if (whole && rules2023) {
            EXPECT_EQ(primary, QStringLiteral("94.94"));
        }
        // Under the earlier rules the list's columns of the heating's and
        // the hot water's parts: "-" for a kind that lacks its system's part
        // (it showed 0.00), its figure otherwise.
        if (!rules2023) {
            const std::vector<SystemSumGap> sumGaps = house->GetSystemSumGaps(&options, sample.Project.get());
            for (const qint16 kind : {BuildingSystemKind::Heating, BuildingSystemKind::WaterHeating}) {
                const QString cell = house->GetColumnText(Column(qint16(kind + 41)), {sample.Project.get(), &options, nullptr});
                const bool kindWhole = SumKindWhole(sumGaps, kind);
                EXPECT_EQ(cell == QStringLiteral("-"), !kindWhole) << kind << ": " << cell.toStdString();
                if (kindWhole) {
                    bool number = false;
                    cell.toDouble(&number);
                    EXPECT_TRUE(number) << kind << ": " << cell.toStdString();
                }
            }
            EXPECT_EQ(SumKindWhole(sumGaps, BuildingSystemKind::Heating), whole);
        }
        // The missing data name each gap, and nothing of systems deleted.
        const QString joined = gaps.join(QLatin1Char('\n'));
        for (const char *gap : c.Gaps)
            EXPECT_TRUE(joined.contains(QString::fromUtf8(gap))) << gap << "\n" << joined.toStdString();
        for (const char *gone : c.Gone)
            EXPECT_FALSE(joined.contains(QString::fromUtf8(gone))) << gone << "\n" << joined.toStdString();
        if (text.isEmpty())
            continue; // poppler-utils are not installed
        if (!whole) {
            // Every page: no class, no E_P on the first page, no verdict.
            EXPECT_FALSE(text.contains(unitClass)) << text.toStdString();
            EXPECT_FALSE(text.contains(buildingClass)) << text.toStdString();
            EXPECT_FALSE(text.contains(buildingPrimary)) << text.toStdString();
            for (const QString &verdict : Verdicts())
                EXPECT_FALSE(text.contains(verdict)) << verdict.toStdString();
            // Nor a carriers' total of a part of the sum.
            if (!rules2023) {
                EXPECT_FALSE(text.contains(QStringLiteral("Energiahordozók")));
            }
            EXPECT_TRUE(text.contains(QStringLiteral("Hiányzó adatok:")));
            // pdftotext breaks the lines of the block; its words stand.
            const QString flat =
                QString(text).remove(QLatin1Char('"')).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
            for (const char *gap : c.Gaps)
                EXPECT_TRUE(flat.contains(QString::fromUtf8(gap).remove(QLatin1Char('"')).section(QLatin1Char(' '), 0, 1)))
                    << gap;
        } else if (rules2023) {
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Energetikai besorolás \\(primer energia\\):\\s+B\\b"))))
                << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(buildingClass)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Energiahordozók")));
            // The page of the primary energy judges it, and the renewable
            // share with it.
            EXPECT_TRUE(text.contains(Verdicts()[0]) || text.contains(Verdicts()[1]));
            EXPECT_TRUE(text.contains(Verdicts()[6]) || text.contains(Verdicts()[7]));
        }
    }
}

// A system left out of the sum was not calculated: its section on the
// calculation pages says why and prints none of its results, no formula's
// result (the regulation row missing once printed "(1,08 + 0 + 0,4) * 2,5
// = 0,00", where the arithmetic gives 3,70), no net need it kept from an
// earlier calculation, no final energy, no consumption table, and no value
// for the row not chosen. The systems that are calculated print theirs.
TEST_F(SystemSumCertificateTest, ASystemLeftOutOfTheSumPrintsNoResultOfItsSteps)
{
    struct Case {
        const char *What;
        qint16 Norm;
        std::function<void(Building &)> Set;
        bool HeatingCalculated;
    };
    const auto noRegulation = [](Building &b) {
        SetSystemsToOlderRules(b);
        dynamic_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(b.Systems[0][0]).Item()).qfhType = -1;
    };
    const std::vector<Case> cases{
        {"heating without its regulation row (2006 rules)", 7, noRegulation, false},
        {"systems of the 2023 rules under the 2006 rules", 7, [](Building &) {}, false},
        {"systems of the 2006 rules under the 2023 rules", 8, [](Building &b) { SetSystemsToOlderRules(b); }, false},
        {"the complete sample set to the 2006 rules", 7, [](Building &b) { SetSystemsToOlderRules(b); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        options.Energetic.EPBDCalculationNorm = c.Norm;
        ASSERT_TRUE(ReopenHouse());
        c.Set(*house);
        std::unique_ptr<TBReport> made = MakeCertificateReport(Request(c.Norm >= 8));
        ASSERT_NE(made, nullptr);
        const QString text = PdfText(*made, QStringLiteral("steps.pdf"));
        if (text.isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        // The heating system's section, from the blank line before its title
        // up to the hot water's served area, and the hot water's up to the
        // next section.
        const qsizetype area = text.indexOf(QRegularExpression(QStringLiteral("\\nAN\\s+102,00 m²\\s+\\(fűtött alapterület\\)")));
        ASSERT_GT(area, 0) << text.toStdString();
        const qsizetype start = text.lastIndexOf(QStringLiteral("\n\n"), area);
        const qsizetype end = text.indexOf(QStringLiteral("(ellátott alapterület)"), area);
        ASSERT_GT(end, start) << text.toStdString();
        const QString heating = text.mid(start, end - start);
        const QString hotWater = text.mid(end, text.indexOf(QStringLiteral("Az épület"), end) - end);
        EXPECT_EQ(heating.contains(QStringLiteral("Nincs kiszámítva")), !c.HeatingCalculated) << heating.toStdString();
        // A step's result: a formula's numbers with what they give, a final
        // energy, a consumption table, the net need.
        for (const char *result : {"E F = \\(\\d", "E F sus = \\(\\d", "Q F,vég\\s+\\d", "E F,nren,fajl", "q\\s?f\\s+\\d",
                                   "Q F,net,FR\\s+\\d"})
            if (!c.HeatingCalculated) {
                EXPECT_FALSE(heating.contains(QRegularExpression(QString::fromLatin1(result)))) << result << "\n"
                                                                                                 << heating.toStdString();
            }
        if (c.Norm < 8 && !c.HeatingCalculated) {
            EXPECT_FALSE(heating.contains(QRegularExpression(QStringLiteral("qf,h\\s+0,00")))) << heating.toStdString();
        }
        if (c.HeatingCalculated) {
            // The sample's E_F as the issue's recomputation gives it.
            EXPECT_TRUE(heating.contains(QStringLiteral("(1,08 + 0 + 0,4) * 2,5 = 87,66 kWh/m²a"))) << heating.toStdString();
        }
        // The hot water is calculated wherever it is set up for the rules.
        const bool hotWater2006 = c.Norm < 8 && std::string(c.What).find("2023 rules under") == std::string::npos;
        EXPECT_EQ(hotWater.contains(QStringLiteral("= 32,50 kWh/m²a")), hotWater2006) << hotWater.toStdString();
    }
}

// The sample without systems of its present state: the present state has no
// E_P and no class, and says so; each renovation variant's class counts with
// the systems of its own list, and the wizard's result says which, where
// the building gives them.
TEST_F(SystemSumCertificateTest, ARenovationVariantsClassSaysWhichSystemsItCountsWith)
{
    options.Energetic.EPBDCalculationNorm = 8;
    ASSERT_TRUE(OpenHouse());
    house->ClearSystems(0);
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    ASSERT_NE(made, nullptr);
    // The document works the unit out as it is made.
    EXPECT_FALSE(Rtf(*made).isEmpty());
    const TETZone &unit = *ETZoneRecord(*house, 0);
    ASSERT_FALSE(unit.HasFigures(0));
    ASSERT_TRUE(unit.HasClass(1));
    ASSERT_TRUE(unit.HasClass(2));
    const QStringList lines = UnitResultLines(unit, *house);
    const QString all = lines.join(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5) << all.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("nincs E_P"))) << all.toStdString();
    for (int v : {1, 2}) {
        const QString name = Languages().TextOrKey(QStringLiteral("IDS_ETZONAVARITITLE+%1").arg(v));
        const QString systems = name + QStringLiteral(" ezekkel a rendszerekkel számol: Gázkazán, Használati melegvíz");
        const qsizetype at = lines.indexOf(QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(": besorolás [A-J],.*")));
        ASSERT_GT(at, 0) << v << all.toStdString();
        ASSERT_LT(at + 1, lines.size()) << all.toStdString();
        EXPECT_TRUE(lines[at + 1].startsWith(systems)) << lines[at + 1].toStdString();
        EXPECT_TRUE(lines[at + 1].contains(Languages().TextOrKey(QStringLiteral("IDS_SYSTEMSVARIANT+%1").arg(v))))
            << lines[at + 1].toStdString();
    }
}

// The renewable share the primary-energy page prints on its own line (the
// share calculated, MER mode 0, its derivation not documented) is the
// sum's: of a sum that lacks a part it is not printed, as its E_P is not
// (the page's missing data say what the sum lacks), even where an earlier
// calculation left a share in the building. A share the user gave stands.
TEST_F(SystemSumCertificateTest, TheRenewableShareOfASumThatLacksAPartIsNotPrinted)
{
    struct Case {
        const char *What;
        bool Whole;
        qint16 MERMode;
        bool Printed;
    };
    const Case cases[] = {
        {"the complete sample", true, 0, true},
        {"the heating without its regulation row", false, 0, false},
        {"a share the user gave, the heating without its regulation row", false, 1, true},
    };
    options.Energetic.EPBDCalculationNorm = 7;
    PrintingOptions().BuildingRenewable = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(ReopenHouse());
        SetSystemsToOlderRules(*house);
        if (!c.Whole)
            dynamic_cast<THeatingEnergyItem &>(static_cast<EnergyBuildingSystem &>(house->Systems[0][0]).Item()).qfhType = -1;
        house->MERMode = c.MERMode;
        // What an earlier calculation left, or the user's share.
        house->MER = 37.5f;
        std::unique_ptr<TBReport> made = MakeCertificateReport(Request(false));
        ASSERT_NE(made, nullptr);
        const QString rtf = Rtf(*made);
        EXPECT_EQ(rtf.contains(QStringLiteral("MER = \\tab ")), c.Printed) << rtf.toStdString();
        if (c.MERMode != 0) {
            EXPECT_TRUE(rtf.contains(QStringLiteral("MER = \\tab 37,5\\tab %")));
        }
        // The missing data name the regulation row.
        EXPECT_EQ(rtf.contains(QStringLiteral("lyoz\\u225?s (q f,h)")), !c.Whole);
    }
}
