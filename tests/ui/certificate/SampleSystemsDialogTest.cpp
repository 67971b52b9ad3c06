// The sample's energy systems in their own dialogs: each opens with every
// loss row and the regulation chosen, so OK is enabled and takes it back as
// it was.

#include "SampleProjectFixture.h"

#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "model/buildings/BuildingEnergyView.h"
#include "app/dialogs/ModalRunner.h"
#include "energy/systems/SystemsExchange.h"
#include "ui/energy/HeatingEnergyForm.h"
#include "ui/energy/SystemsFrame.h"
#include "ui/energy/WaterHeatingEnergyForm.h"

#include <QLineEdit>

#include <functional>

namespace {

class SampleSystemsDialogTest : public SampleProjectFixture {
protected:
    template <class Kind>
    Kind *System(int position)
    {
        return dynamic_cast<Kind *>(&static_cast<EnergyBuildingSystem &>(house->Systems[0][position]).Item());
    }
};

} // namespace

TEST_F(SampleSystemsDialogTest, TheHeatingSystemsDialogCanBeConfirmed)
{
    ASSERT_TRUE(OpenSample());
    ASSERT_TRUE(house->Calculate(Context(), true, true));
    const THeatingEnergyItem *boiler = System<THeatingEnergyItem>(0);
    ASSERT_NE(boiler, nullptr);
    EXPECT_EQ(boiler->Name, QStringLiteral("Gázkazán"));
    THeatingEnergyItem item = *boiler;
    const BuildingEnergyView view(*house, &options, project.get());
    THeatingEnergyForm form(nullptr, view, house->GetHeatedArea(), 50, item, 0, Context());
    // The boiler serves the whole house with no area of its own: the area
    // page shows the 102 m2 it is calculated on, not 0.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("A fűtési rendszer adatainak megadása - Gázkazán"));
    EXPECT_EQ(item.SystemArea, 0.0f);
    EXPECT_TRUE(Named<QLineEdit>(form, "SystemArea")->text().isEmpty());
    EXPECT_EQ(Named<QLineEdit>(form, "SystemArea")->placeholderText(),
              QStringLiteral("102.00 (az épületrész alapterülete)"));
    auto *ok = Named<QPushButton>(form, "OKButton");
    EXPECT_TRUE(ok->isEnabled()) << Named<QLabel>(form, "StatusBar")->text().toStdString();
    EXPECT_TRUE(Named<QLabel>(form, "StatusBar")->text().isEmpty())
        << Named<QLabel>(form, "StatusBar")->text().toStdString();
    ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << Named<QLabel>(form, "StatusBar")->text().toStdString();
    // What the dialog takes back is the system as the sample gives it.
    EXPECT_EQ(item.qfvType, 0);
    EXPECT_EQ(item.qftType, 4);
    EXPECT_TRUE(item.UserFlags & THeatingEnergyItem::UserEfsz);
    EXPECT_FLOAT_EQ(item.Efsz, 1.08f);
    EXPECT_EQ(item.SystemType, 0);
    EXPECT_EQ(item.RegPartTypes, (std::array<qint16, 5>{2, 2, 1, 2, 8}));
    ASSERT_EQ(item.Stokers.size(), 1);
    EXPECT_FLOAT_EQ(item.Stokers[0].Ck, 1.05f);
}

TEST_F(SampleSystemsDialogTest, TheHotWaterSystemsDialogCanBeConfirmed)
{
    ASSERT_TRUE(OpenSample());
    ASSERT_TRUE(house->Calculate(Context(), true, true));
    const TWaterHeatingEnergyItem *water = System<TWaterHeatingEnergyItem>(1);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Name, QStringLiteral("Használati melegvíz"));
    TWaterHeatingEnergyItem item = *water;
    const BuildingEnergyView view(*house, &options, project.get());
    TWaterHeatingEnergyForm form(nullptr, view, house->GetHeatedArea(), 25, item, 1, Context());
    auto *ok = Named<QPushButton>(form, "OKButton");
    EXPECT_TRUE(ok->isEnabled()) << Named<QLabel>(form, "StatusBar")->text().toStdString();
    ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted) << Named<QLabel>(form, "StatusBar")->text().toStdString();
    EXPECT_EQ(item.qfvType, 4);
    EXPECT_EQ(item.qftType, 8);
    EXPECT_EQ(item.EcType, 3);
    ASSERT_EQ(item.Generators.size(), 1);
    EXPECT_FLOAT_EQ(item.Generators[0].Ck, 1.05f);
}

// The dialog refuses exactly what the calculation refuses: each unchosen
// loss or regulation row of the sample's boiler disables OK with the
// dialog's message, and the system then names that choice among its
// missing ones (the unit gives it no consumption).
TEST_F(SampleSystemsDialogTest, TheHeatingDialogRefusesWhatTheCalculationRefuses)
{
    ASSERT_TRUE(OpenSample());
    ASSERT_TRUE(house->Calculate(Context(), true, true));
    const THeatingEnergyItem *boiler = System<THeatingEnergyItem>(0);
    ASSERT_NE(boiler, nullptr);
    struct Case {
        const char *Name;
        std::function<void(THeatingEnergyItem &)> Unchoose;
        const char *Choice; // empty: complete
    };
    const Case cases[] = {
        {"complete", [](THeatingEnergyItem &) {}, ""},
        {"distribution", [](THeatingEnergyItem &s) { s.qfvType = -1; }, "elosztóvezeték veszteség (q f,v)"},
        {"storage", [](THeatingEnergyItem &s) { s.qftType = -1; }, "tárolási veszteség (q f,t)"},
        {"circulation",
         [](THeatingEnergyItem &s) {
             s.UserFlags &= ~THeatingEnergyItem::UserEfsz;
             s.EfszType = -1;
         },
         "keringtetés segédenergia (E FSz)"},
        {"regulation", [](THeatingEnergyItem &s) { s.RegPartTypes[2] = -1; }, "3. szabályozási tényező"},
    };
    const BuildingEnergyView view(*house, &options, project.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        THeatingEnergyItem item = *boiler;
        c.Unchoose(item);
        THeatingEnergyForm form(nullptr, view, house->GetHeatedArea(), 50, item, 0, Context());
        const bool complete = QString::fromUtf8(c.Choice).isEmpty();
        EXPECT_EQ(Named<QPushButton>(form, "OKButton")->isEnabled(), complete);
        // The refusal names the missing choice.
        EXPECT_EQ(Named<QLabel>(form, "StatusBar")->text(),
                  complete ? QString()
                           : Languages().TextOrKey(QStringLiteral("IDS_HEATINGENERGYERRORS+3")).arg(QString::fromUtf8(c.Choice)));
        if (!complete) {
            EXPECT_TRUE(Named<QLabel>(form, "StatusBar")->text().contains(QString::fromUtf8(c.Choice)));
        }
        EXPECT_EQ(item.MissingChoices().empty(), complete);
        if (!complete) {
            EXPECT_TRUE(item.MissingChoicesText().contains(QString::fromUtf8(c.Choice)))
                << item.MissingChoicesText().toStdString();
        }
    }
}

// "Import fájlból..." of the building's heating list: the sample's boiler
// without its distribution row is taken as it is, but a message names it,
// the missing distribution loss and the file; the complete boiler comes in
// without a word.
TEST_F(SampleSystemsDialogTest, AnImportedIncompleteSystemIsNamedWithItsMissingChoice)
{
    ASSERT_TRUE(OpenSample());
    const THeatingEnergyItem *boiler = System<THeatingEnergyItem>(0);
    ASSERT_NE(boiler, nullptr);
    THeatingEnergyItem complete = *boiler;
    THeatingEnergyItem incomplete = *boiler;
    incomplete.qfvType = -1;
    incomplete.UserFlags &= ~THeatingEnergyItem::UserQfv;
    const QString completeFile = folder.filePath(QStringLiteral("teljes.xml"));
    const QString incompleteFile = folder.filePath(QStringLiteral("hianyos.xml"));
    WriteSystemsFile(completeFile, {&complete}, &options);
    WriteSystemsFile(incompleteFile, {&incomplete}, &options);

    ScopedModalRunner runner([](QDialog &) { return int(QDialog::Accepted); }); // the check list, every row ticked
    TSystemsFrame frame;
    frame.Init(*house, 0, 0, Context(), nullptr);
    const qsizetype before = house->Systems[0].size();
    qsizetype told = prompts.Messages.size();
    frame.ChooseFile = [&](bool) { return completeFile; };
    frame.ImportSytemsClick();
    ASSERT_EQ(house->Systems[0].size(), before + 1);
    EXPECT_EQ(prompts.Messages.size(), told);

    frame.ChooseFile = [&](bool) { return incompleteFile; };
    frame.ImportSytemsClick();
    ASSERT_EQ(house->Systems[0].size(), before + 2);
    ASSERT_EQ(prompts.Messages.size(), told + 1);
    const QString message = prompts.Messages.last().Text;
    EXPECT_TRUE(message.contains(QStringLiteral("\"Gázkazán\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("elosztóvezeték veszteség (q f,v)"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("hianyos.xml"))) << message.toStdString();
    EXPECT_FALSE(ShowsKey(message)) << message.toStdString();
    // Taken as it was written: the distribution row still unchosen.
    int unchosen = 0;
    for (int i = 0; i < int(house->Systems[0].size()); ++i)
        if (const auto *taken = dynamic_cast<const THeatingEnergyItem *>(
                &static_cast<EnergyBuildingSystem &>(house->Systems[0][i]).Item()))
            unchosen += taken->qfvType < 0 ? 1 : 0;
    EXPECT_EQ(unchosen, 1);
}
