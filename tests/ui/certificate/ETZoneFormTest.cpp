// The certification unit dialog driven through its named controls on the
// sample house: the calculation fills the result pages with the unit's own
// figures, the variants, the overview; the document data go in and out of
// the controls as the unit stores them.

#include "SampleProjectFixture.h"

#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/BuildingsTable.h"
#include "ui/certificate/ETZoneForm.h"
#include "widgets/listview/ListHeader.h"
#include "core/Languages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

class ETZoneFormTest : public SampleProjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenSample());
        ASSERT_TRUE(house->Calculate(Context(), true, true));
        ASSERT_EQ(house->ETZones.size(), 1);
        unit = *ETZoneRecord(*house, 0);
        table = std::make_unique<BuildingsTable>(Context());
    }
    std::unique_ptr<TETZoneForm> Open()
    {
        return std::make_unique<TETZoneForm>(nullptr, *house, table.get(), unit, Context(), nullptr);
    }
    TETZone unit;
    std::unique_ptr<BuildingsTable> table;
};

} // namespace

// "Számít": class B and 94.94 kWh/m2a (the boiler's heating 68.04 and hot
// water 26.91) against 0.8 x 95 = 76, ratio 1.249; the heated zone of the
// six rooms; the two systems; the overview's six rooms.
TEST_F(ETZoneFormTest, TheCalculationFillsTheResultPages)
{
    auto form = Open();
    Named<QPushButton>(*form, "CalcButton")->click();
    EXPECT_EQ(form->ComputedVariants, 0x7);
    const float e = unit.Variants[0].Consumption.GetTotal(0);
    EXPECT_NEAR(e, 94.94, 0.05);
    EXPECT_EQ(GetEnergyClassText(unit.GetRequirementRatio(0, true)), QStringLiteral("B"));

    const QStringList indicators = Rows(*form, "IndicatorsList");
    ASSERT_EQ(indicators.size(), 4) << "variants 0-2 and the stricter level; no requirement row without a limit type";
    const QString present = indicators[0];
    EXPECT_TRUE(present.contains(QStringLiteral("B ("))) << qPrintable(present);
    EXPECT_TRUE(present.contains(QString::number(double(e), 'f', 2).replace(QLatin1Char('.'), QLocale().decimalPoint())))
        << qPrintable(present);
    EXPECT_TRUE(indicators[3].contains(QStringLiteral("76"))) << qPrintable(indicators[3]);
    for (const QString &row : indicators)
        EXPECT_FALSE(ShowsKey(row)) << qPrintable(row);

    const QStringList zones = Rows(*form, "CalcZonesList");
    ASSERT_EQ(zones.size(), 1) << "the list ends before the first zone of kind 2";
    EXPECT_TRUE(zones[0].startsWith(QStringLiteral("F1|"))) << qPrintable(zones[0]);
    EXPECT_FALSE(ShowsKey(zones[0])) << qPrintable(zones[0]);
    Named<QTreeWidget>(*form, "CalcZonesList")->setCurrentItem(Named<QTreeWidget>(*form, "CalcZonesList")->topLevelItem(0));
    EXPECT_EQ(Rows(*form, "CalcZoneMonthList").size(), 12);

    const QStringList systems = Rows(*form, "SystemsList");
    ASSERT_EQ(systems.size(), 2);
    // Each system's row carries its own primary energy: the heating's and
    // the hot water's.
    const auto figure = [](const char *text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint()); };
    EXPECT_TRUE(systems[0].contains(figure("68.04"))) << qPrintable(systems[0]);
    EXPECT_TRUE(systems[1].contains(figure("26.91"))) << qPrintable(systems[1]);
    QTreeWidget *systemList = Named<QTreeWidget>(*form, "SystemsList");
    systemList->setCurrentItem(systemList->topLevelItem(0));
    EXPECT_FALSE(Rows(*form, "ConsumptionsList").isEmpty());
    EXPECT_FALSE(Named<QTextEdit>(*form, "SystemReport")->toPlainText().isEmpty());

    EXPECT_EQ(Rows(*form, "EnergyCarriers").size(), 23);
    EXPECT_FALSE(Rows(*form, "TotalConsumptionsList").isEmpty());
    const QStringList grades = Rows(*form, "SystemSumTable");
    ASSERT_EQ(grades.size(), 2) << "the heating and the hot water of the house";
    EXPECT_FALSE(ShowsKey(grades[0])) << qPrintable(grades[0]);
    EXPECT_FALSE(ShowsKey(grades[1])) << qPrintable(grades[1]);
    EXPECT_EQ(Rows(*form, "ZoneStatistic").size(), 6);
    QTreeWidget *overview = Named<QTreeWidget>(*form, "ZoneStatistic");
    overview->setCurrentItem(overview->topLevelItem(0));
    const QString info = Named<QPlainTextEdit>(*form, "ZoneStatisticMemo")->toPlainText();
    EXPECT_TRUE(info.contains(QStringLiteral("F1"))) << qPrintable(info);
    EXPECT_FALSE(ShowsKey(info)) << qPrintable(info);

    // The whole building: its envelope figures, the summer protection.
    EXPECT_FALSE(Named<QWidget>(*form, "TotalBuildingPanel")->isHidden());
    EXPECT_TRUE(Named<QLabel>(*form, "AperV")->text().endsWith(QStringLiteral(" m²/m³")));
    EXPECT_FALSE(ShowsKey(Named<QLabel>(*form, "HeatProtectionFactor")->text()));
    // The checks: shown only when they have something to say, and never a key.
    auto *pages = Named<QTabWidget>(*form, "PageControl1");
    const bool warnings = pages->isTabVisible(pages->indexOf(Named<QWidget>(*form, "WarningTabSheet")));
    EXPECT_EQ(pages->currentWidget(),
              Named<QWidget>(*form, warnings ? "WarningTabSheet" : "IndicatorsTabSheet"));
    EXPECT_FALSE(ShowsKey(Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText()))
        << qPrintable(Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText());
}

// The unit as non-residential (its rooms' usage zones not the dwelling's):
// the reference gas boiler lacks published loss tables, so the requirement
// is not computed. "Számít" shows no class, and the warnings page names the
// boiler and the missing table.
TEST_F(ETZoneFormTest, ANonResidentialUnitWithoutItsRequirementShowsWhy)
{
    for (qsizetype i = 0; i < house->ZoneTypes.size(); ++i)
        if (TZoneType *use = ZoneTypeAt(*house, i))
            use->Flags &= ~TZoneType::FixedType;
    auto form = Open();
    Named<QPushButton>(*form, "CalcButton")->click();
    EXPECT_FALSE(unit.Flags & TETZone::ResidentialFlag);
    ASSERT_FALSE(unit.HasRequirement());
    ASSERT_FALSE(unit.Variants[0].RequirementGaps.empty());
    const QStringList indicators = Rows(*form, "IndicatorsList");
    ASSERT_FALSE(indicators.isEmpty());
    for (const QString &row : indicators) {
        for (const char *name : {"A+", "B (", "C (", "D (", "E (", "F (", "G (", "H (", "I (", "J ("})
            EXPECT_FALSE(row.contains(QString::fromLatin1(name))) << qPrintable(row);
    }
    auto *pages = Named<QTabWidget>(*form, "PageControl1");
    EXPECT_EQ(pages->currentWidget(), Named<QWidget>(*form, "WarningTabSheet"));
    const QString warnings = Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText();
    EXPECT_TRUE(warnings.contains(QStringLiteral("Gázkazán"))) << qPrintable(warnings);
    EXPECT_TRUE(warnings.contains(unit.Variants[0].RequirementGaps[0].Tables)) << qPrintable(warnings);
    EXPECT_FALSE(ShowsKey(warnings)) << qPrintable(warnings);
}

// One requirement in the dialog and on the certificate: under the 2023 rules
// the requirement group names the level the certificate's declaration
// states (the project's), and a unit without a level of its own shows that
// no heat-loss limit was used, not a limit of 0. With level 1 chosen the
// limit the calculation used is shown.
TEST_F(ETZoneFormTest, TheDialogStatesTheRequirementTheCertificateUses)
{
    ASSERT_NE(Context().ProjektOptions, nullptr);
    ASSERT_GE(Context().ProjektOptions->Energetic.EPBDCalculationNorm, 8);
    const QString level = Languages().TextOrKey(
        QStringLiteral("IDS_EPBDCALCLIMITS2023+%1").arg(Context().ProjektOptions->Energetic.EPBDCalculationLimit2023));
    {
        unit.Flags &= ~(TETZone::LimitLevel1 | TETZone::LimitLevel2);
        auto form = Open();
        QLabel *stated = Named<QLabel>(*form, "CertificateLimitLevel");
        EXPECT_FALSE(stated->isHidden());
        EXPECT_TRUE(stated->text().contains(level)) << qPrintable(stated->text());
        EXPECT_FALSE(ShowsKey(stated->text())) << qPrintable(stated->text());
        Named<QPushButton>(*form, "CalcButton")->click();
        EXPECT_EQ(unit.SpecificLossLimit, 0.0f);
        const QString limit = Named<QLabel>(*form, "SpecificLossLimit")->text();
        EXPECT_EQ(limit, Languages().TextOrKey(QStringLiteral("IDS_NOSPECIFICLOSSLIMIT")));
        EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d")).match(limit).hasMatch()) << qPrintable(limit);
    }
    {
        unit.Flags |= TETZone::LimitLevel1;
        auto form = Open();
        Named<QPushButton>(*form, "CalcButton")->click();
        ASSERT_GT(unit.SpecificLossLimit, 0.0f);
        const QString limit = Named<QLabel>(*form, "SpecificLossLimit")->text();
        EXPECT_TRUE(limit.endsWith(QStringLiteral(" W/m³K"))) << qPrintable(limit);
        EXPECT_NEAR(QLocale().toDouble(limit.section(QLatin1Char(' '), 0, 0)), unit.SpecificLossLimit, 0.001)
            << qPrintable(limit);
    }
}

// Unchecking the "good" level while its results are shown goes back to the
// present state; checking it again and choosing it recalculates.
TEST_F(ETZoneFormTest, TheShownVariantFollowsTheLevels)
{
    auto form = Open();
    form->FormShow();
    Named<QPushButton>(*form, "CalcButton")->click();
    RadioItem(*form, "ResultVariant", 1)->click();
    Named<QCheckBox>(*form, "GoodLevel")->click();
    EXPECT_FALSE(RadioItem(*form, "ResultVariant", 1)->isEnabled());
    EXPECT_TRUE(RadioItem(*form, "ResultVariant", 0)->isChecked());
    EXPECT_EQ(form->ComputedVariants, 0x5);
    Named<QCheckBox>(*form, "GoodLevel")->click();
    RadioItem(*form, "ResultVariant", 1)->click();
    EXPECT_EQ(form->ComputedVariants, 0x7) << "the good level was calculated again";
    EXPECT_EQ(Rows(*form, "CalcZonesList").size(), 1);
    // The dwelling is residential: no reference results to show.
    EXPECT_FALSE(RadioItem(*form, "ResultVariant", 3)->isEnabled());
}

// The document data: both requirement bits read as the first, a day 31 in
// a month of 30 days becomes 1, February has 29 days, the name keeps its
// blanks while the addresses are trimmed, Delete empties a street type, and
// a year that is no number keeps the dialog open.
TEST_F(ETZoneFormTest, TheDocumentDataGoInAndOut)
{
    unit.Flags |= TETZone::LimitLevel1 | TETZone::LimitLevel2;
    unit.Doc.Date = {2024, 4, 31};
    unit.Doc.Construction.StreetType = 1;
    auto form = Open();
    EXPECT_TRUE(RadioItem(*form, "LimitType", 1)->isChecked());
    EXPECT_EQ(Named<QComboBox>(*form, "Day")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Named<QComboBox>(*form, "Day")->count(), 30);
    Named<QComboBox>(*form, "Month")->setCurrentIndex(1);
    form->MonthChange();
    EXPECT_EQ(Named<QComboBox>(*form, "Day")->count(), 29);
    EXPECT_FALSE(Named<QComboBox>(*form, "ConstructionStreetType")->currentText().isEmpty());
    // The lists come from the language file, every entry with its text.
    for (const auto &[name, count] : {std::pair{"SubjectOfCalculation", 3}, std::pair{"Symbol", 14},
                                      std::pair{"Month", 12}, std::pair{"ConstructionStreetType", 22}}) {
        QComboBox *box = Named<QComboBox>(*form, name);
        EXPECT_EQ(box->count(), count) << name;
        for (int n = 0; n < box->count(); ++n)
            EXPECT_FALSE(box->itemText(n).isEmpty() || ShowsKey(box->itemText(n))) << name << n;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(RadioItem(*form, "LimitType", i)->text().isEmpty());
    auto *street = Named<QComboBox>(*form, "ConstructionStreetType");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(street, &del);
    EXPECT_EQ(street->currentIndex(), -1);
    Named<QLineEdit>(*form, "ZoneName")->setText(QStringLiteral("  Ház  "));
    Named<QLineEdit>(*form, "ConstructionCity")->setText(QStringLiteral("  Pécs "));
    Named<QLineEdit>(*form, "Year")->setText(QStringLiteral("2o24"));
    Named<QPushButton>(*form, "OkButton")->click();
    EXPECT_NE(form->result(), QDialog::Accepted);
    Named<QLineEdit>(*form, "Year")->setText(QStringLiteral("2024"));
    Named<QPushButton>(*form, "OkButton")->click();
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(unit.Flags & (TETZone::LimitLevel1 | TETZone::LimitLevel2), TETZone::LimitLevel1);
    EXPECT_EQ(unit.Name, QStringLiteral("  Ház  "));
    EXPECT_EQ(unit.Doc.Construction.City, QStringLiteral("Pécs"));
    EXPECT_EQ(unit.Doc.Construction.StreetType, -1);
    EXPECT_EQ(unit.Doc.Date, (std::array<qint16, 3>{2024, 2, 1}));
}

// The sample's boiler without its distribution row (as the sample once held
// it): "Számít" gives the present state no E_P, E_nren or class anywhere in
// the dialog. The indicator row shows "-" where the figures stand and a row
// names the boiler and the missing distribution loss; the total consumption
// shows that line instead of sums; the systems list shows no figure of the
// boiler; the grading lists only the hot water.
TEST_F(ETZoneFormTest, AnIncompleteHeatingSystemLeavesTheUnitWithoutFigures)
{
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(&static_cast<EnergyBuildingSystem &>(house->Systems[0][0]).Item());
    ASSERT_NE(boiler, nullptr);
    ASSERT_EQ(boiler->Name, QStringLiteral("Gázkazán"));
    boiler->qfvType = -1;
    boiler->UserFlags &= ~THeatingEnergyItem::UserQfv;
    auto form = Open();
    Named<QPushButton>(*form, "CalcButton")->click();
    ASSERT_FALSE(unit.HasFigures(0));
    const QString choice = QStringLiteral("elosztóvezeték veszteség (q f,v)");
    // What the sums would show without the boiler (the hot water's share).
    const QString partial = QString::number(double(unit.Variants[0].Consumption.GetTotal(0)), 'f', 2)
                                .replace(QLatin1Char('.'), QLocale().decimalPoint());
    ASSERT_GT(unit.Variants[0].Consumption.GetTotal(0), 1.0f);

    const QStringList indicators = Rows(*form, "IndicatorsList");
    ASSERT_GE(indicators.size(), 2);
    const QStringList present = indicators[0].split(QLatin1Char('|'));
    ASSERT_GE(present.size(), 2);
    EXPECT_EQ(present[0], Languages().TextOrKey(QStringLiteral("IDS_ETZONAVARITITLE+0")));
    for (qsizetype c = 1; c < present.size(); ++c)
        EXPECT_TRUE(present[c].isEmpty() || present[c] == QStringLiteral("-")) << qPrintable(indicators[0]);
    bool named = false;
    for (const QString &row : indicators) {
        EXPECT_FALSE(row.contains(partial)) << qPrintable(row);
        named = named || (row.contains(QStringLiteral("\"Gázkazán\"")) && row.contains(choice));
        EXPECT_FALSE(ShowsKey(row)) << qPrintable(row);
    }
    EXPECT_TRUE(named) << qPrintable(indicators.join(QLatin1Char('\n')));
    // The line stands right under the present state's row.
    EXPECT_TRUE(indicators[1].contains(QStringLiteral("\"Gázkazán\"")) && indicators[1].contains(choice))
        << qPrintable(indicators[1]);

    // The carriers' table: the present state's column is "-" on every row,
    // its primary energy row among them.
    QTreeWidget *carriers = Named<QTreeWidget>(*form, "EnergyCarriers");
    ASSERT_EQ(carriers->topLevelItemCount(), 23);
    const TListHeaderFormat &carrierFormat = static_cast<TListViewWithHeader *>(carriers)->Header()->Format;
    int presentColumn = -1;
    for (int p = 0, shown = 0; p < carrierFormat.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = carrierFormat.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (column->ID / 10 == 0 && column->ID % 10 == 7 && presentColumn < 0)
            presentColumn = shown;
        ++shown;
    }
    ASSERT_GE(presentColumn, 1) << "the present state's sum column is shown";
    for (int r = 0; r < carriers->topLevelItemCount(); ++r)
        EXPECT_EQ(carriers->topLevelItem(r)->text(presentColumn), QStringLiteral("-")) << r;

    const QStringList totals = Rows(*form, "TotalConsumptionsList");
    ASSERT_EQ(totals.size(), 1) << qPrintable(totals.join(QLatin1Char('\n')));
    EXPECT_TRUE(totals[0].contains(QStringLiteral("\"Gázkazán\"")) && totals[0].contains(choice)) << qPrintable(totals[0]);
    EXPECT_FALSE(totals[0].contains(partial)) << qPrintable(totals[0]);

    const QStringList systems = Rows(*form, "SystemsList");
    ASSERT_EQ(systems.size(), 2);
    EXPECT_TRUE(systems[0].startsWith(QStringLiteral("Gázkazán|"))) << qPrintable(systems[0]);
    EXPECT_FALSE(systems[0].contains(QRegularExpression(QStringLiteral("(^|\\|)0([,.]0+)?(\\||$)"))))
        << qPrintable(systems[0]);
    EXPECT_TRUE(systems[0].contains(QStringLiteral("|-"))) << qPrintable(systems[0]);

    const QStringList grades = Rows(*form, "SystemSumTable");
    ASSERT_EQ(grades.size(), 1) << "the hot water alone: " << qPrintable(grades.join(QLatin1Char('\n')));
    EXPECT_TRUE(grades[0].startsWith(QStringLiteral("használati melegvíz"))) << qPrintable(grades[0]);
}
