// The radiator dialog, the floor-heating field dialog and the room's radiator
// pages driven through their named controls against the starter catalogue:
// a radiator chosen for the room's heat loss with the EN 442 output, the
// output at the nominal temperatures, equal forward and return temperatures
// refused, a field with its covering, home pages opened only as web
// addresses, and Cancel leaving everything as it was.

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "platform/Registry.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/rooms/Room.h"
#include "storage/DeviceDBStore.h"
#include "storage/GPSPos.h"
#include "support/TestSupport.h"
#include "ui/rooms/emitters/EmitterDialogs.h"
#include "ui/rooms/emitters/FloorHeatingModifyForm.h"
#include "ui/rooms/emitters/RadiatorModifyForm.h"
#include "ui/rooms/emitters/RoomFloorHeatingPages.h"
#include "ui/rooms/emitters/RoomRadiatorPages.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "ui/network/prompts/ConnectionLengthForm.h"
#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QListWidget>
#include <QTreeWidgetItemIterator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString Family = QString::fromUtf8("Lapradiátor acél");
const QString FloorSystem = QString::fromUtf8("Padlófűtés EN 1264 A típus");

// EN 442: the output at the nominal difference times the ratio of the
// logarithmic mean differences raised to the exponent.
double En442(double nominal, double exponent, double tf, double tr, double ti)
{
    const double dt = (tf - tr) / std::log((tf - ti) / (tr - ti));
    return nominal * std::pow(dt / 49.833, exponent);
}

void Type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

class EmitterDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pages keep their column layouts and tree widths in the
        // registry: a folder of the test's own.
        TRegistry::SetBaseFolder(settings.path());
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_FORWARDEQUALSRETURN", "equal temperatures"},
                       {"IDS_FHCOVERINGOUTOFRANGE", "no data for %s m2K/W: %s"},
                       {"IDS_FHSYSTEMRANGE", "data for %s m2K/W and %s mm"},
                       {"IDS_USERDEFINED", "user"},
                       {"IDS_ALLRADIATORSUBTYPES", "all"},
                       {"IDS_CANNOTINCREASE", "cannot increase"},
                       {"IDS_NORMALWATER", "Víz"},
                       // The chart's axis titles, as the language file has them.
                       {"IDS_RADIATORCHARTRETURN", "Visszatérő vízhőmérséklet [°C]"},
                       {"IDS_RADIATORCHARTPOWER", "Teljesítmény [W]"},
                       {"IDS_VOLUMENAME", "Térfogatáram"},
                       {"IDS_VOLUMEDIMS+0", "[l/perc]"},
                       {"IDS_RADIATORNOSIZECHOSEN", "no size"},
                       {"IDS_RADIATORCOUNTZERO", "count 0"},
                       {"IDS_RADIATORSLEFTOUT", "%d of %d left out"}});
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        RegisterEmitters();
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        previousOpener = SetWebPageOpener([this](const QString &address) { opened << address; });
        room.Heating.Temp = 20;
        room.Heating.Power = 1400;
    }
    void TearDown() override
    {
        SetWebPageOpener(previousOpener);
        TRegistry::SetBaseFolder(QString());
    }

    // The starter family stored again under another name with that home
    // page.
    void StoreFamilyWithHomePage(const QString &name, const QString &homePage)
    {
        RadiatorDBItem item(Family, QString());
        ASSERT_TRUE(item.Load());
        item.ItemName = TMultiLanguageStringItem();
        item.ItemName.SetText(QStringLiteral("hun"), name);
        item.HomePage = TMultiLanguageStringItem();
        item.HomePage.SetText(QStringLiteral("hun"), homePage);
        Program().DeviceDatabase->CreateItem(item.Type, name);
        item.Save(*Program().DeviceDatabase);
        Program().DeviceDatabase->ClearCaches();
    }

    // A radiator of the family at 70/55 on the room's pages: the size the
    // chooser picks for the room's heat loss in main type 11/600.
    void AddChosenRadiator(TRoomRadiatorPages &pages)
    {
        QTreeWidgetItem *node = pages.RadiatorsTreeView->findItems(Family, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(node, nullptr);
        pages.RadiatorsTreeView->setCurrentItem(node);
        Type(pages.ForwardTemperature, QStringLiteral("70"));
        Type(pages.BackwardTemperature, QStringLiteral("55"));
        int row = -1, column = -1;
        for (int r = 1; r < pages.RadiatorsStringGrid->rowCount(); ++r)
            if (pages.CellText(r, 0) == QStringLiteral("600"))
                row = r;
        for (int c = 1; c < pages.RadiatorsStringGrid->columnCount(); ++c)
            if (pages.CellText(0, c) == QStringLiteral("11"))
                column = c;
        ASSERT_GT(row, 0);
        ASSERT_GT(column, 0);
        pages.RadiatorsStringGrid->setCurrentCell(row, column);
        // The catalogue gives no depth: the cell shows it as missing.
        EXPECT_TRUE(pages.RadiatorsStringGrid->item(row, column)->text().endsWith(QString::fromUtf8("x600x—")))
            << qPrintable(pages.RadiatorsStringGrid->item(row, column)->text());
        ASSERT_TRUE(pages.AddRadiatorButton->isEnabled());
        pages.AddRadiatorButton->click();
    }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    QTemporaryDir settings;
    ScriptedPrompts prompts;
    QStringList opened;
    WebPageOpener previousOpener;
    Room room;
};

TEST_F(EmitterDialogsTest, TheChooserPicksTheSizeForTheRoomsHeatLossWithItsEN442Output)
{
    TRoomRadiatorPages pages(room);
    EXPECT_EQ(pages.PowerRequest->text(), QStringLiteral("1400"));
    AddChosenRadiator(pages);
    ASSERT_EQ(room.Radiators.size(), 1u);
    const Radiator &r = room.Radiators[0];
    // 979 W/m at 75/65/20; at 70/55/20 a 1.6 m radiator gives about 1262 W
    // and a 1.8 m one about 1420 W, the nearest to 1400 W.
    const double expected = En442(979 * 1.8, 1.2721, 70, 55, 20);
    EXPECT_EQ(r.Name, QStringLiteral("1"));
    EXPECT_EQ(r.Family, Family);
    EXPECT_EQ(r.Type, QStringLiteral("11/600/1800"));
    EXPECT_NEAR(r.GetPower(), expected, 1.0);
    EXPECT_EQ(r.Length, 1800);
    EXPECT_EQ(r.Height, 600);
    EXPECT_EQ(pages.RadiatorsList->topLevelItemCount(), 1);
    // The room's request now counts the radiator.
    EXPECT_NEAR(pages.PowerRequest->text().toDouble(), 1400 - std::floor(expected + 0.5), 1.0);

    // Two more take the first free numbers.
    room.Radiators[0].Name = QStringLiteral("2");
    pages.NumOfRadiators->setText(QStringLiteral("2"));
    pages.AddRadiatorButton->click();
    ASSERT_EQ(room.Radiators.size(), 3u);
    EXPECT_EQ(room.Radiators[1].Name, QStringLiteral("1"));
    EXPECT_EQ(room.Radiators[2].Name, QStringLiteral("3"));
}

// The outputs of the size table, whose colours and temperatures the offer
// states: each size's output with its text colour.
struct OfferedSize {
    double Output;
    QColor Colour;
};
std::vector<OfferedSize> OfferedSizes(const TRoomRadiatorPages &pages)
{
    std::vector<OfferedSize> sizes;
    for (int r = 1; r < pages.RadiatorsStringGrid->rowCount(); ++r)
        for (int c = 1; c < pages.RadiatorsStringGrid->columnCount(); ++c) {
            const QTableWidgetItem *cell = pages.RadiatorsStringGrid->item(r, c);
            const QStringList lines = cell ? cell->text().split(QLatin1Char('\n')) : QStringList();
            if (lines.size() == 3)
                sizes.push_back({lines[1].section(QLatin1Char(' '), 0, 0).toDouble(), cell->foreground().color()});
        }
    return sizes;
}

// The offer marks green only a size that covers the request per radiator
// and red one that gives less, and says at which temperatures its outputs
// hold and what its colours mean. For 742 W at 90/70 °C the nearest sizes of
// each main type give 683 to 735 W: none of them is green; the family's
// whole table shows sizes both ways.
TEST_F(EmitterDialogsTest, TheOfferMarksGreenOnlyWhatCoversTheRequestAndSaysItsTemperatures)
{
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    room.Heating.Power = 742;
    TRoomRadiatorPages pages(room);
    QTreeWidgetItem *node = pages.RadiatorsTreeView->findItems(Family, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(node, nullptr);
    pages.RadiatorsTreeView->setCurrentItem(node);
    Type(pages.ForwardTemperature, QStringLiteral("90"));
    Type(pages.BackwardTemperature, QStringLiteral("70"));
    EXPECT_EQ(pages.PowerRequest->text(), QStringLiteral("742"));
    const std::vector<OfferedSize> nearest = OfferedSizes(pages);
    ASSERT_EQ(nearest.size(), 4u);
    for (const OfferedSize &size : nearest) {
        EXPECT_LT(size.Output, 742);
        EXPECT_EQ(size.Colour.name(), QColor(Qt::red).name()) << size.Output;
    }

    pages.DataSheet->click();
    int covering = 0, short_of = 0;
    for (const OfferedSize &size : OfferedSizes(pages)) {
        const bool covers = size.Output >= 742;
        (covers ? covering : short_of) += 1;
        EXPECT_EQ(size.Colour.name(), QColor(covers ? Qt::darkGreen : Qt::red).name()) << size.Output;
    }
    EXPECT_GT(covering, 0);
    EXPECT_GT(short_of, 0);

    const auto *legend = pages.findChild<QLabel *>(QStringLiteral("RadiatorOfferLegend"));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->text(), QString::fromUtf8("Teljesítmények 90/70/20 °C-on (te/tv/th). Dőlt: már nem gyártott "
                                                "méret.\nZöld: fedezi a darabonkénti 742 W igényt, piros: kevesebbet "
                                                "ad."));

    // Two radiators share the request.
    Type(pages.NumOfRadiators, QStringLiteral("2"));
    EXPECT_TRUE(legend->text().contains(QString::fromUtf8("darabonkénti 371 W igényt"))) << legend->text().toStdString();
}

// Below the room's radiators: what they give at which temperatures and what
// the room needs of them, in red when they leave it below its need.
TEST_F(EmitterDialogsTest, TheRadiatorsPageSaysWhatTheRadiatorsGiveAtWhichTemperatures)
{
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    room.Heating.Power = 1330;
    room.Radiators.resize(1);
    room.Radiators[0].Name = QStringLiteral("1");
    room.Radiators[0].SetData(Family, QStringLiteral("22/300/1200"), 1.0f, 845, 70, 50, 1200, 300, 0);
    {
        TRoomRadiatorPages pages(room);
        const auto *output = pages.findChild<QLabel *>(QStringLiteral("RadiatorsOutput"));
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->text(), QString::fromUtf8("A helyiség igénye alatt fűtött: a radiátorok 845 W-ot adnak "
                                                    "70/50 °C-on, a helyiség 1330 W-ot igényel tőlük."));
        EXPECT_EQ(output->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    room.Radiators[0].SetData(Family, QStringLiteral("22/300/1200"), 1.0f, 1441, 90, 70, 1200, 300, 0);
    TRoomRadiatorPages pages(room);
    const auto *output = pages.findChild<QLabel *>(QStringLiteral("RadiatorsOutput"));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->text(),
              QString::fromUtf8("A radiátorok 1441 W-ot adnak 90/70 °C-on; a helyiség 1330 W-ot igényel tőlük."));
    EXPECT_NE(output->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(EmitterDialogsTest, TheRadiatorDialogGivesTheNominalOutputAtTheNominalTemperaturesAndOKKeepsIt)
{
    {
        TRoomRadiatorPages pages(room);
        AddChosenRadiator(pages);
    }
    ASSERT_EQ(room.Radiators.size(), 1u);
    Radiator &radiator = room.Radiators[0];
    float shownPower = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        EXPECT_EQ(form.Family->currentText(), Family);
        EXPECT_EQ(form.SubType->currentText(), QStringLiteral("11/600"));
        EXPECT_EQ(form.Type->text(), QStringLiteral("11/600/1800"));
        EXPECT_EQ(form.Dimensions->text(), QString::fromUtf8("1800x600x— mm"));
        EXPECT_FALSE(form.RadiatorSpeedButton->isEnabled());
        Type(form.ForwardTemperature, QStringLiteral("75"));
        Type(form.BackwardTemperature, QStringLiteral("65"));
        shownPower = form.Power->text().toFloat();
        // The curves run over the whole return temperatures 21 to 72.
        EXPECT_EQ(form.PowerSeries->count(), 52);
        EXPECT_DOUBLE_EQ(form.PowerSeries->at(0).x(), 21);
        form.OK->click();
        return form.result();
    });
    EXPECT_TRUE(ModifyRadiator(radiator, room.Heating.Temp, nullptr));
    // At 75/65/20 the mean difference is the nominal one: 979 W/m x 1.8 m.
    EXPECT_EQ(shownPower, std::floor(979 * 1.8 + 0.5));
    EXPECT_NEAR(radiator.GetPower(), 979 * 1.8, 0.5);
    EXPECT_FLOAT_EQ(radiator.GetHydraulic().Modes[0].Medium.ForwardTemperature, 75);
}

// The chart of the radiator dialog, at the dialog's own size, shows every
// axis number and both axis titles whole: none is cut to "2 0..." or
// "Visszatérő vízhőmérs...".
TEST_F(EmitterDialogsTest, TheRadiatorChartShowsItsAxisNumbersAndTitlesWhole)
{
    {
        TRoomRadiatorPages pages(room);
        AddChosenRadiator(pages);
    }
    Radiator &radiator = room.Radiators[0];
    // In Hungarian, whose numbers are the widest ("2 808").
    struct LocaleGuard {
        QLocale Previous;
        ~LocaleGuard() { QLocale::setDefault(Previous); }
    } guard;
    QLocale::setDefault(QLocale(QStringLiteral("hu_HU")));
    QStringList texts;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        // 2 kW and more, so that the power axis reaches four figures.
        Type(form.CorrectionFactor, QStringLiteral("1,5"));
        QCoreApplication::processEvents();
        form.Chart1->viewport()->repaint();
        for (const QGraphicsItem *item : form.Chart1->scene()->items())
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text && text->isVisible())
                texts << text->toPlainText();
        return int(QDialog::Rejected);
    });
    ModifyRadiator(radiator, room.Heating.Temp, nullptr);
    ASSERT_FALSE(texts.isEmpty());
    for (const QString &text : std::as_const(texts)) {
        EXPECT_FALSE(text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) << text.toStdString();
    }
    EXPECT_TRUE(texts.contains(Languages().TextOrKey(QStringLiteral("IDS_RADIATORCHARTRETURN"))))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(Languages().TextOrKey(QStringLiteral("IDS_RADIATORCHARTPOWER"))));
    bool thousands = false;
    for (const QString &text : std::as_const(texts))
        thousands = thousands || QString(text).remove(QChar(0xa0)).remove(QLatin1Char(' ')).remove(QChar(0x202f)).toInt() >= 1000;
    EXPECT_TRUE(thousands) << "no power label of four figures: " << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(EmitterDialogsTest, EqualForwardAndReturnTemperaturesAreRefusedWithAMessage)
{
    {
        TRoomRadiatorPages pages(room);
        AddChosenRadiator(pages);
    }
    Radiator &radiator = room.Radiators[0];
    const float before = radiator.GetPower();
    QString status;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        form.ForwardTemperature->setText(QStringLiteral("60"));
        form.BackwardTemperature->setText(QStringLiteral("60"));
        form.OK->click();
        status = form.StatusBar->text();
        return form.result();
    });
    EXPECT_FALSE(ModifyRadiator(radiator, room.Heating.Temp, nullptr));
    EXPECT_EQ(status, QStringLiteral("equal temperatures"));
    EXPECT_FLOAT_EQ(radiator.GetPower(), before);
    EXPECT_FLOAT_EQ(radiator.GetHydraulic().Modes[0].Medium.BackwardTemperature, 55);

    // The chooser refuses such a radiator too: the table was filled at
    // 70/55, then both temperatures are made equal and Add is pressed.
    TRoomRadiatorPages pages(room);
    QTreeWidgetItem *node = pages.RadiatorsTreeView->findItems(Family, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    pages.RadiatorsTreeView->setCurrentItem(node);
    Type(pages.ForwardTemperature, QStringLiteral("70"));
    Type(pages.BackwardTemperature, QStringLiteral("55"));
    pages.RadiatorsStringGrid->setCurrentCell(1, 1);
    ASSERT_TRUE(pages.CanAddRadiator());
    pages.ForwardTemperature->setText(QStringLiteral("60"));
    pages.BackwardTemperature->setText(QStringLiteral("60"));
    pages.AddRadiators();
    EXPECT_EQ(room.Radiators.size(), 1u);
    EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("equal temperatures"));
}

TEST_F(EmitterDialogsTest, CancelLeavesTheRadiatorAsItWas)
{
    {
        TRoomRadiatorPages pages(room);
        AddChosenRadiator(pages);
    }
    Radiator &radiator = room.Radiators[0];
    const Radiator before(radiator);
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        form.SizeUpDown->stepUp();
        EXPECT_EQ(form.Type->text(), QStringLiteral("11/600/2000"));
        Type(form.CorrectionFactor, QStringLiteral("0.9"));
        Type(form.ForwardTemperature, QStringLiteral("80"));
        form.MediumType->setCurrentIndex(form.MediumType->count() - 1);
        Type(form.SpecificHeat, QStringLiteral("3800"));
        form.Cancel->click();
        return form.result();
    });
    EXPECT_FALSE(ModifyRadiator(radiator, room.Heating.Temp, nullptr));
    EXPECT_EQ(radiator.Type, before.Type);
    EXPECT_FLOAT_EQ(radiator.CorrectionFactor, before.CorrectionFactor);
    EXPECT_FLOAT_EQ(radiator.GetPower(), before.GetPower());
    const TMedium &m = radiator.GetHydraulic().Modes[0].Medium;
    EXPECT_EQ(m, before.GetHydraulic().Modes[0].Medium);
}

TEST_F(EmitterDialogsTest, AHomePageOpensOnlyAsAWebAddress)
{
    const struct {
        const char *Name;
        const char *HomePage;
        const char *Opened;
    } cases[] = {
        {"Web", "https://radiators.example/panel", "https://radiators.example/panel"},
        {"Program", "C:\\Windows\\calc.exe", nullptr},
        {"File", "file:///etc/passwd", nullptr},
        {"Script", "javascript:alert(1)", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        StoreFamilyWithHomePage(QString::fromLatin1(c.Name), QString::fromLatin1(c.HomePage));
        opened.clear();
        Radiator radiator;
        radiator.SetData(QString::fromLatin1(c.Name), QStringLiteral("11/600/1000"), 1, 0, 70, 55, 0, 0, 0);
        TRadiatorModifyForm form(nullptr, 20, radiator);
        EXPECT_EQ(form.RadiatorSpeedButton->isEnabled(), c.Opened != nullptr);
        form.RadiatorSpeedButton->click();
        EXPECT_EQ(opened, c.Opened ? QStringList{QString::fromLatin1(c.Opened)} : QStringList{});

        // The chooser's family link follows the same rule.
        opened.clear();
        TRoomRadiatorPages pages(room);
        QTreeWidgetItem *node =
            pages.RadiatorsTreeView->findItems(QString::fromLatin1(c.Name), Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        ASSERT_NE(node, nullptr);
        pages.RadiatorsTreeView->setCurrentItem(node);
        EXPECT_EQ(pages.RadiatorMainTypeClick(), c.Opened != nullptr);
        EXPECT_EQ(opened, c.Opened ? QStringList{QString::fromLatin1(c.Opened)} : QStringList{});
    }

    // The floor-heating system names a standard there, not an address.
    FloorHeatingField field;
    field.Type = FloorSystem;
    TFloorHeatingModifyForm form(nullptr, 26, 20, field);
    EXPECT_FALSE(form.HTMLButton->isEnabled());
    EXPECT_FALSE(form.HTMLButtonClick());
    EXPECT_TRUE(opened.isEmpty());
}

// The network graph's consumer node of a radiator opens the radiator dialog
// once the dialogs are installed; the room's radiator takes the edit on OK.
TEST_F(EmitterDialogsTest, ARadiatorsConsumerNodeOpensItsDialog)
{
    {
        TRoomRadiatorPages pages(room);
        AddChosenRadiator(pages);
    }
    ASSERT_EQ(room.Radiators.size(), 1u);
    EXPECT_FALSE(room.ModifyGraphConsumer(0, nullptr));
    RegisterEmitterDialogs();
    int opened = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        ++opened;
        Type(form.CorrectionFactor, QStringLiteral("0.9"));
        form.OK->click();
        return form.result();
    });
    EXPECT_FALSE(room.ModifyGraphConsumer(1, nullptr));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(room.ModifyGraphConsumer(0, nullptr));
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(room.Radiators[0].CorrectionFactor, 0.9f);
    EXPECT_NEAR(room.Radiators[0].GetPower(), 0.9 * En442(979 * 1.8, 1.2721, 70, 55, 20), 1.0);
}

// A tiled field of 20 m2 at 150 mm: its output from the system's EN 1264
// characteristic; a change of covering takes the covering's resistance.
TEST_F(EmitterDialogsTest, AFieldTakesItsCoveringAndOKKeepsTheEdits)
{
    FloorHeatingField field;
    field.Type = FloorSystem;
    field.SurfaceName = QString::fromUtf8("Kerámia burkolat");
    field.R = 0.01f;
    field.Distance = 150;
    field.A = 20;
    field.ZoneIndex = 0;
    field.Oversidek = 0;
    field.Heating.ForwardTemperature = 35;
    field.Heating.BackwardTemperature = 28;
    field.Heating.OversideTemperature = 20;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TFloorHeatingModifyForm &>(dialog);
        EXPECT_EQ(form.Type->currentText(), FloorSystem);
        EXPECT_EQ(form.RLimits->text(), QStringLiteral("(0 - 0.15) m²K/W"));
        EXPECT_EQ(form.Distances->count(), 14);
        EXPECT_EQ(form.Distances->currentText(), QStringLiteral("150"));
        form.SurfaceTypes->setCurrentIndex(form.SurfaceTypes->findText(QStringLiteral("Parketta")));
        emit form.SurfaceTypes->activated(form.SurfaceTypes->currentIndex());
        EXPECT_EQ(form.R->text(), QStringLiteral("0.1"));
        form.OK->click();
        return form.result();
    });
    EXPECT_TRUE(ModifyFloorHeatingField(field, 20, 26, nullptr));
    EXPECT_EQ(field.SurfaceName, QStringLiteral("Parketta"));
    EXPECT_FLOAT_EQ(field.R, 0.1f);
    // EN 1264: q = K_H x the logarithmic mean difference, K_H of parquet at
    // 150 mm 3.3923 W/(m2 K) in the catalogue.
    const double dt = (35.0 - 28) / std::log((35.0 - 20) / (28.0 - 20));
    EXPECT_NEAR(field.Heating.q, 3.3923 * dt, 0.1);
    EXPECT_NEAR(field.Heating.Power, 20 * 3.3923 * dt, 2.0);
}

TEST_F(EmitterDialogsTest, TheFieldDialogRefusesEqualTemperaturesAndCancelKeepsTheField)
{
    FloorHeatingField field;
    field.Type = FloorSystem;
    field.SurfaceName = QString::fromUtf8("Kerámia burkolat");
    field.R = 0.01f;
    field.Distance = 150;
    field.A = 20;
    field.Heating.ForwardTemperature = 35;
    field.Heating.BackwardTemperature = 28;
    const FloorHeatingField before(field);
    bool stayedOpen = false;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TFloorHeatingModifyForm &>(dialog);
        form.BackwardTemperature->setText(QStringLiteral("35"));
        form.OK->click();
        stayedOpen = form.result() != IDOK;
        Type(form.BackwardTemperature, QStringLiteral("30"));
        Type(form.A, QStringLiteral("12"));
        form.Distances->setCurrentIndex(0);
        emit form.Distances->activated(0);
        form.Cancel->click();
        return form.result();
    });
    EXPECT_FALSE(ModifyFloorHeatingField(field, 20, 26, nullptr));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.first().Text, QStringLiteral("equal temperatures"));
    EXPECT_FLOAT_EQ(field.A, before.A);
    EXPECT_EQ(field.Distance, before.Distance);
    EXPECT_FLOAT_EQ(field.Heating.BackwardTemperature, before.Heating.BackwardTemperature);
}

// A covering beyond the system's resistances is refused with what the
// system gives data for, and the dialog stays open; the system's last
// covering, carpet, is computed.
TEST_F(EmitterDialogsTest, TheFieldDialogRefusesACoveringTheSystemHasNoDataFor)
{
    FloorHeatingField field;
    field.Type = FloorSystem;
    field.SurfaceName = QString::fromUtf8("Szőnyegpadló");
    field.R = 0.2f;
    field.Distance = 150;
    field.A = 20;
    field.Heating.ForwardTemperature = 40;
    field.Heating.BackwardTemperature = 30;
    bool stayedOpen = false;
    QString shownR;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TFloorHeatingModifyForm &>(dialog);
        shownR = form.R->text();
        form.OK->click();
        stayedOpen = form.result() != IDOK;
        Type(form.R, QStringLiteral("0.15"));
        form.OK->click();
        return form.result();
    });
    EXPECT_TRUE(ModifyFloorHeatingField(field, 20, 26, nullptr));
    EXPECT_EQ(shownR, QStringLiteral("0.2"));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.first().Text,
              QStringLiteral("no data for 0.2 m2K/W: data for 0–0.15 m2K/W and 50, 75, 100, 125, 150, 175, 200, "
                             "225, 250, 300, 350, 375, 400, 450 mm"));
    EXPECT_FLOAT_EQ(field.R, 0.15f);
    // EN 1264-2 at 150 mm under 0.15 m2K/W: K_H 2.8512 W/(m2 K).
    const double dt = 10 / std::log(20.0 / 10);
    EXPECT_NEAR(field.Heating.q, 2.8512 * dt, 0.1);
}

// With the program option on, each radiator the chooser adds asks its
// connection length on the project's proposal; a cancelled one is left out
// and the others are still added.
TEST_F(EmitterDialogsTest, EachAddedRadiatorAsksItsConnectionLength)
{
    TProgramOptions program;
    program.GetConnectionLength = true;
    Program().ProgramOptions = &program;
    TProjektOptions options;
    options.Radiator.TubeLength = 3;
    Program().ProjektOptions = &options;
    room.Radiators.resize(2);
    room.Radiators[0].Name = QStringLiteral("1");
    room.Radiators[1].Name = QStringLiteral("3");
    TRoomRadiatorPages pages(room);
    QStringList proposals;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *length = qobject_cast<TConnectionLengthForm *>(&dialog);
        if (!length)
            return IDCANCEL;
        proposals << length->Length->text();
        if (proposals.size() == 1)
            return IDCANCEL;
        length->Length->setText(QStringLiteral("2.5"));
        length->OK->click();
        return length->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    pages.NumOfRadiators->setText(QStringLiteral("2"));
    AddChosenRadiator(pages);
    EXPECT_EQ(proposals, (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
    ASSERT_EQ(room.Radiators.size(), 3u);
    // "2" was asked first and cancelled; the next free number is "4".
    EXPECT_EQ(room.Radiators[2].Name, QStringLiteral("4"));
    EXPECT_FLOAT_EQ(room.Radiators[2].GetHydraulic().Tube.Length, 2.5f);
    Program().ProgramOptions = nullptr;
    Program().ProjektOptions = nullptr;
}

// Felvesz adds the radiators or says why it adds none: a heading or a cell
// without a size, a count of 0, a connection length cancelled. The button
// stays live while a family is chosen, so that it can say so.
TEST_F(EmitterDialogsTest, FelveszAddsTheRadiatorOrSaysWhyNot)
{
    TProgramOptions program;
    program.GetConnectionLength = true;
    Program().ProgramOptions = &program;
    bool cancelLength = true;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *length = qobject_cast<TConnectionLengthForm *>(&dialog);
        if (!length || cancelLength)
            return IDCANCEL;
        length->OK->click();
        return length->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    TRoomRadiatorPages pages(room);
    pages.RadiatorsTreeView->setCurrentItem(
        pages.RadiatorsTreeView->findItems(Family, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    Type(pages.ForwardTemperature, QStringLiteral("70"));
    Type(pages.BackwardTemperature, QStringLiteral("55"));

    pages.RadiatorsStringGrid->setCurrentCell(0, 1);
    ASSERT_TRUE(pages.AddRadiatorButton->isEnabled());
    pages.AddRadiatorButton->click();
    EXPECT_TRUE(room.Radiators.empty());
    EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("no size"));

    pages.RadiatorsStringGrid->setCurrentCell(1, 1);
    pages.NumOfRadiators->setText(QStringLiteral("0"));
    pages.AddRadiatorButton->click();
    EXPECT_TRUE(room.Radiators.empty());
    EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("count 0"));

    pages.NumOfRadiators->setText(QStringLiteral("1"));
    pages.AddRadiatorButton->click();
    EXPECT_TRUE(room.Radiators.empty());
    EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("1 of 1 left out"));

    cancelLength = false;
    pages.AddRadiatorButton->click();
    EXPECT_EQ(room.Radiators.size(), 1u);
    EXPECT_NE(pages.StatusBar->text(), QStringLiteral("1 of 1 left out"));
    Program().ProgramOptions = nullptr;
}

// "Választék...": the choosers offer what the edited selection set holds;
// both trees are filled again after OK, neither after Cancel.
TEST_F(EmitterDialogsTest, TheSelectionSetLimitsBothChoosersTrees)
{
    TRoomRadiatorPages radiators(room);
    TRoomFloorHeatingPages floors(room);
    const auto names = [](QTreeWidget *tree) {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).isValid())
                out << (*it)->text(0);
        return out;
    };
    const QStringList allRadiators = names(radiators.RadiatorsTreeView);
    ASSERT_TRUE(allRadiators.contains(Family));
    ASSERT_TRUE(names(floors.FloorHeatingsTreeView).contains(FloorSystem));
    int edits = 0;
    bool confirm = false;
    emitterforms::SetChooserSetEditor([&](QWidget *, DeviceDBSet &set) {
        ++edits;
        if (!confirm)
            return false; // the dialog writes the set only on OK
        // Only the starter family among the radiators, nothing else limited.
        DeviceDBHierarchy *h = set.GetHierarchy(DeviceDBType::Radiator);
        const int index = int(h->Names().indexOf(Family));
        EXPECT_GE(index, 0);
        h->SetSelected(index, true);
        set.SetEnabled(false);
        return true;
    });
    radiators.SetButton->click();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(names(radiators.RadiatorsTreeView), allRadiators) << "Cancel changes nothing";
    confirm = true;
    floors.SetButton2->click();
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(names(radiators.RadiatorsTreeView), QStringList{Family});
    EXPECT_TRUE(names(floors.FloorHeatingsTreeView).contains(FloorSystem)) << "no floor system selected: all";
    emitterforms::SetChooserSetEditor({});
}

// The lists' popup menus carry the buttons' actions, enabled with them.
TEST_F(EmitterDialogsTest, TheListsPopupMenusDoWhatTheButtonsDo)
{
    room.Radiators.resize(1);
    room.Radiators[0].Name = QStringLiteral("1");
    TRoomRadiatorPages pages(room);
    QStringList menu;
    for (QAction *a : pages.RadiatorsList->actions())
        menu << a->objectName();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("ModifyRadiatorAction"), QStringLiteral("IncrementRadiatorAction"),
                                 QStringLiteral("DecrementRadiatorAction"), QStringLiteral("RenameRadiatorAction"),
                                 QStringLiteral("DeleteRadiatorAction")}));
    EXPECT_FALSE(pages.DeleteRadiatorAction->isEnabled()) << "no row selected";
    pages.RadiatorsList->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(pages.DeleteRadiatorAction->isEnabled());
    prompts.Answer(IDYES);
    pages.DeleteRadiatorAction->trigger();
    EXPECT_TRUE(room.Radiators.empty());

    TRoomFloorHeatingPages floors(room);
    menu.clear();
    for (QAction *a : floors.FloorHeatingsList->actions())
        menu << a->objectName();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("ModifyFloorHeatingAction"),
                                 QStringLiteral("IncrementFloorHeatingAction"),
                                 QStringLiteral("DecrementFloorHeatingAction"),
                                 QStringLiteral("DeleteFloorHeatingAction")}));
}

// The radiator list takes its columns from its header: the name, the family
// and the size first, the output with the forward and return temperatures it
// holds at; the column dialog hides one for this and every later
// opening, and the tree keeps the width it had.
TEST_F(EmitterDialogsTest, TheRadiatorListsColumnsAndTheTreeWidthAreKept)
{
    room.Radiators.resize(1);
    room.Radiators[0].Name = QStringLiteral("1");
    room.Radiators[0].Family = Family;
    room.Radiators[0].Type = QStringLiteral("11/600/400");
    const auto cells = [](const QTreeWidgetItem *row) {
        QStringList out;
        for (int c = 0; c < row->columnCount(); ++c)
            out << row->text(c).trimmed(); // the blank after a colour tag
        return out;
    };
    {
        TRoomRadiatorPages pages(room);
        TListHeader *header = pages.RadiatorsList->Header();
        EXPECT_EQ(header->objectName(), QStringLiteral("ListHeader2"));
        EXPECT_EQ(header->RegistryName, QStringLiteral("RommRadiators1"));
        ASSERT_EQ(pages.RadiatorsList->columnCount(), 10);
        ASSERT_GE(header->Format.Columns.size(), 6u);
        EXPECT_EQ(header->Format.Columns[4].ID, 4);
        EXPECT_EQ(header->Format.Columns[4].Lines[0].Text, QStringLiteral("te"));
        EXPECT_EQ(header->Format.Columns[5].ID, 5);
        EXPECT_EQ(header->Format.Columns[5].Lines[0].Text, QStringLiteral("tv"));
        ASSERT_EQ(pages.RadiatorsList->topLevelItemCount(), 1);
        EXPECT_EQ(cells(pages.RadiatorsList->topLevelItem(0)).mid(0, 3),
                  (QStringList{QStringLiteral("1"), Family, QStringLiteral("11/600/400")}));
        TListHeader::SetDialogRunner([](QDialog &dialog) {
            auto *columns = dialog.findChild<QListWidget *>(QStringLiteral("ColumnsList"));
            columns->item(1)->setCheckState(Qt::Unchecked); // the family
            dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result() == QDialog::Accepted;
        });
        ASSERT_TRUE(header->OnClick);
        header->OnClick();
        TListHeader::SetDialogRunner({});
        EXPECT_EQ(pages.RadiatorsList->columnCount(), 9);
        ASSERT_EQ(pages.RadiatorsList->topLevelItemCount(), 1) << "the list is filled again";
        EXPECT_EQ(cells(pages.RadiatorsList->topLevelItem(0)).mid(0, 2),
                  (QStringList{QStringLiteral("1"), QStringLiteral("11/600/400")}));
        pages.RadiatorsTreeView->setFixedWidth(180);
    }
    TRoomRadiatorPages again(room);
    EXPECT_EQ(again.RadiatorsList->columnCount(), 9);
    EXPECT_EQ(again.RadiatorsTreeView->width(), 180);
}

} // namespace
