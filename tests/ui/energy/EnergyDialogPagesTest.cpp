// What the energy-system dialogs show as they open: the system's name in the
// title, on the area page the area the calculation takes when none is typed,
// and a generator row loaded with the controls of its kind at once.
#include "EnergyDialogsTesting.h"

#include "core/ParseValue.h"

#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "climate/Collector.h"
#include "climate/PVGIS.h"
#include "ui/energy/AiringEnergyForm.h"
#include "ui/energy/CollectorForm.h"
#include "ui/energy/PVGISForm.h"
#include "ui/energy/CoolingEnergyForm.h"
#include "ui/energy/HeatingEnergyForm.h"
#include "ui/energy/LightingEnergyForm.h"
#include "ui/energy/SolarEnergyForm.h"
#include "ui/energy/WaterHeatingEnergyForm.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

enum class Kind { Heating, HotWater, Airing, Cooling, Lighting, Production };

struct DialogCase {
    Kind Form;
    const char *Title; // the form's own title
    bool TotalArea;    // whether the dialog keeps a characteristic area
};

const DialogCase DialogCases[] = {
    {Kind::Heating, "A fűtési rendszer adatainak megadása", true},
    {Kind::HotWater, "A melegvízellátó rendszer adatainak megadása", true},
    {Kind::Airing, "A légtechnikai rendszer adatainak megadása", true},
    {Kind::Cooling, "A gépi hűtés adatainak megadása", true},
    {Kind::Lighting, "Világítási rendszer adatok", false},
    {Kind::Production, "Az épület energetikai rendszereiből származó nyereségáram, vagy egyéb veszteség", true},
};

class EnergyDialogPagesTest : public EnergyDialogsTest {
protected:
    // Opens the dialog of the kind on a system of that name and areas, over
    // a building part of 102 m2.
    std::unique_ptr<QDialog> Open(Kind kind, const QString &name, float systemArea, float totalArea)
    {
        const auto prepare = [&](TEnergyItem &item) {
            item.Name = name;
            item.SystemArea = systemArea;
            item.TotalArea = totalArea;
        };
        switch (kind) {
        case Kind::Heating:
            heating = std::make_unique<THeatingEnergyItem>(Context());
            prepare(*heating);
            return std::make_unique<THeatingEnergyForm>(nullptr, building, 102, 80, *heating, -1, Context());
        case Kind::HotWater:
            water = std::make_unique<TWaterHeatingEnergyItem>(Context());
            prepare(*water);
            return std::make_unique<TWaterHeatingEnergyForm>(nullptr, building, 102, 30, *water, -1, Context());
        case Kind::Airing:
            airing = std::make_unique<TAiringEnergyItem>(Context());
            prepare(*airing);
            return std::make_unique<TAiringEnergyForm>(nullptr, building, 102, *airing, -1, Context());
        case Kind::Cooling:
            cooling = std::make_unique<TCoolingEnergyItem>(Context());
            prepare(*cooling);
            return std::make_unique<TCoolingEnergyForm>(nullptr, building, 102, 20, 3000, *cooling, -1, Context());
        case Kind::Lighting:
            lighting = std::make_unique<TLightingEnergyItem>(Context());
            prepare(*lighting);
            return std::make_unique<TLightingEnergyForm>(nullptr, building, 102, 0.8f, 10, *lighting, -1, Context());
        case Kind::Production:
            solar = std::make_unique<TSolarEnergyItem>(Context());
            prepare(*solar);
            return std::make_unique<TSolarEnergyForm>(nullptr, building, 102, *solar, -1, Context());
        }
        return nullptr;
    }

    std::unique_ptr<THeatingEnergyItem> heating;
    std::unique_ptr<TWaterHeatingEnergyItem> water;
    std::unique_ptr<TAiringEnergyItem> airing;
    std::unique_ptr<TCoolingEnergyItem> cooling;
    std::unique_ptr<TLightingEnergyItem> lighting;
    std::unique_ptr<TSolarEnergyItem> solar;
};

TEST_F(EnergyDialogPagesTest, TheTitleNamesTheSystem)
{
    for (const DialogCase &c : DialogCases) {
        std::unique_ptr<QDialog> form = Open(c.Form, QStringLiteral("Gázkazán"), 0, 0);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.Title) + QStringLiteral(" - Gázkazán"));
        form = Open(c.Form, QString(), 0, 0);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.Title)) << "a system without a name";
    }
}

// A system of the whole building part with no area of its own is calculated
// on the part's 102 m2, and its characteristic area on its own area: the
// fields show these figures instead of 0, and OK keeps the areas at 0.
TEST_F(EnergyDialogPagesTest, TheAreaPageShowsTheAreaTheCalculationTakes)
{
    for (const DialogCase &c : DialogCases) {
        std::unique_ptr<QDialog> form = Open(c.Form, QStringLiteral("R"), 0, 0);
        QLineEdit *system = Control<QLineEdit>(*form, "SystemArea");
        QLineEdit *total = Control<QLineEdit>(*form, "TotalArea");
        ASSERT_TRUE(system && total);
        EXPECT_EQ(system->text(), QString()) << c.Title;
        EXPECT_EQ(system->placeholderText(), QStringLiteral("102.00 (az épületrész alapterülete)")) << c.Title;
        if (c.TotalArea) {
            EXPECT_EQ(total->text(), QString()) << c.Title;
            EXPECT_EQ(total->placeholderText(), QStringLiteral("102.00 (a rendszer alapterülete)")) << c.Title;
        }
        for (const char *unit : {"Label53", "Label57"})
            EXPECT_EQ(Control<QLabel>(*form, unit)->text(), QStringLiteral("m²")) << c.Title;

        // An area of its own shows as typed; the characteristic one falls
        // back to it.
        form = Open(c.Form, QStringLiteral("R"), 40, 0);
        system = Control<QLineEdit>(*form, "SystemArea");
        total = Control<QLineEdit>(*form, "TotalArea");
        EXPECT_EQ(system->text(), QStringLiteral("40.00")) << c.Title;
        if (c.TotalArea) {
            EXPECT_EQ(total->placeholderText(), QStringLiteral("40.00 (a rendszer alapterülete)")) << c.Title;
        }
    }
}

TEST_F(EnergyDialogPagesTest, EmptyAreasReadAsTheFallbackOnOk)
{
    THeatingEnergyItem item(Context());
    item.Name = QStringLiteral("Gázkazán");
    THeatingEnergyForm form(nullptr, building, 102, 80, item, -1, Context());
    AddUserBoiler(form, "1.02");
    ChooseRow(form, "qfvTreeView", 8); // no distribution pipes
    ChooseRow(form, "qftTreeView", 4); // no storage
    Click(form, "qfhFromUser");
    Type(form, "qfh", QStringLiteral("3.3"));
    Click(form, "EfszFromUser");
    Type(form, "Efsz", QStringLiteral("0.5"));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted) << StatusOf(form).toStdString();
    EXPECT_EQ(item.SystemArea, 0.0f);
    EXPECT_EQ(item.TotalArea, 0.0f);
}

TStokerItem Generator(bool user, qint16 ckType)
{
    TStokerItem s;
    s.Type = TStokerItem::Heating;
    s.Share = 0.5f;
    s.EnergySourceType = 2;
    s.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(2, 0, 0);
    s.CkType = ckType;
    if (user) {
        s.UserDefined = 1;
        s.CkDescription = QStringLiteral("Saját kazán");
        s.Ck = 1.07f;
        s.qkv = 0.2f;
    }
    return s;
}

// Loading a generator row leaves the page as the row is at once: the
// user's values editable with their description for a row typed in, the
// tree with the row chosen for a table row, in either order.
TEST_F(EnergyDialogPagesTest, ALoadedGeneratorShowsTheControlsOfItsKind)
{
    THeatingEnergyItem item(Context());
    item.Stokers = {Generator(true, -1), Generator(false, 1)};
    THeatingEnergyForm form(nullptr, building, 102, 80, item, -1, Context());
    QTreeWidget *list = Control<QTreeWidget>(form, "StokersList");
    QLineEdit *ck = Control<QLineEdit>(form, "Ck");
    QLineEdit *qkv = Control<QLineEdit>(form, "qkv");
    QLineEdit *description = Control<QLineEdit>(form, "CkDescription");
    QTreeWidget *tree = Control<QTreeWidget>(form, "CkTreeView");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int round = 0; round < 2; ++round) {
        list->setCurrentItem(list->topLevelItem(0));
        EXPECT_TRUE(Control<QAbstractButton>(form, "CkFromUser")->isChecked());
        EXPECT_FALSE(ck->isReadOnly());
        EXPECT_FALSE(qkv->isReadOnly());
        EXPECT_FALSE(description->isHidden());
        EXPECT_EQ(description->text(), QStringLiteral("Saját kazán"));
        EXPECT_EQ(ParseValue(ck->text()), 1.07f);
        EXPECT_EQ(ParseValue(qkv->text()), 0.2f);
        EXPECT_TRUE(tree->isHidden());

        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_TRUE(Control<QAbstractButton>(form, "CkFromTable")->isChecked());
        EXPECT_TRUE(ck->isReadOnly());
        EXPECT_TRUE(qkv->isReadOnly());
        EXPECT_TRUE(description->isHidden());
        EXPECT_FALSE(tree->isHidden());
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toInt(), 1);
    }
}

// The position the project gives in degrees and minutes (47°30', 19°03')
// reads as the degrees it is, not as the float it is kept in.
TEST_F(EnergyDialogPagesTest, ThePositionIsShownRounded)
{
    const struct {
        double Latitude, Longitude;
        const char *Shown;
    } cases[] = {
        {47.5, 19.05, "47.5; 19.05"},
        {47.0 + 29.0 / 60, 19.0 + 2.0 / 60, "47.48333; 19.03333"},
        {-33.8688, 151.2093, "-33.8688; 151.2093"},
        {0, 0, "0; 0"},
    };
    for (const auto &c : cases) {
        TPVGIS record;
        record.SetPosition(c.Latitude, c.Longitude);
        TPVGISForm pvgis(nullptr, record);
        EXPECT_EQ(Control<QLabel>(pvgis, "GPSPos")->text(), QString::fromUtf8(c.Shown)) << c.Shown;
        TCollector collector;
        collector.SetPosition(c.Latitude, c.Longitude);
        collector.Request = 8;
        TCollectorForm form(nullptr, collector);
        EXPECT_EQ(Control<QLabel>(form, "GPSPos")->text(), QString::fromUtf8(c.Shown)) << c.Shown;
    }
}

} // namespace
