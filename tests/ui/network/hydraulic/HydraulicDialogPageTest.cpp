// The hydraulic page of the element dialogs and the resistance dialogs,
// driven through their named controls against the starter catalogue: the
// data filled into the page read back unchanged, the checks that keep a
// dialog open, a typed length recalculating the pipe loss (Hagen-Poiseuille
// in the laminar range), deleting resistances, and the resistance dialogs'
// OK and Cancel.

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/LanguageFiles.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ValveDBItem.h"
#include "devicedb/items/ResistDBItem.h"
#include "hydraulics/network/Hydraulic.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DeviceDBStore.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/network/hydraulic/ResistModifyForm.h"
#include "ui/network/hydraulic/SelectResistsForm.h"
#include "ui/network/hydraulic/UniqueResistModifyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// These names are lookup keys: the tests write them into the element's data and expect the page to
// find them in the loaded catalogue, so they must match its entries letter for letter, accents
// included. The tests that work with the elbow call StoreElbow first.
const QString SteelPipe = QString::fromUtf8("Acélcső EN 10255 közepes");
const QString BallValve = QString::fromUtf8("Gömbcsap, teljes átömlésű");
const QString Insulation = QString::fromUtf8("Csőhéj GEG szerinti vastagság, 0,035 W/mK");
const QString Elbow = QString::fromUtf8("Könyök 90°");

// QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand to stand for
// the user leaving the field. Without it the text would change but the page would not recalculate.
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// Reads the palette's text colour, so it recognises a marking made through the palette; one made
// by a style sheet alone is not what it looks at.
bool IsRed(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// The host widget plays the element dialog: it holds the page and a status label, and Bind ties
// both to one THydraulic. The tests then work the named controls and look at the data, the labels
// and the status text.
class HydraulicDialogPageTest : public ::testing::Test {
protected:
    // The order matters: language texts, database and catalogue are in place before the page is
    // built and filled. A failed ASSERT here leaves the rest of the setup undone, and GoogleTest
    // then skips the test body.
    void SetUp() override
    {
        // Short made-up texts, so that a test can compare a whole message. A key ending in +0, +1
        // and so on is one entry of a numbered group, and the %s in the delete question takes the
        // resistance's name.
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_AUTO", "auto"},
                       {"IDS_CONNECTIONWITHTUBE", "with pipe"},
                       {"IDS_CONNECTIONWITHVALVE+0", "valve 1"},
                       {"IDS_CONNECTIONWITHVALVE+1", "valve 2"},
                       {"IDS_CONNECTIONWITHVALVE+2", "valve"},
                       {"IDS_NEEDTUBETYPE", "need pipe type"},
                       {"IDS_NEEDVALVETYPE", "need valve type"},
                       {"IDS_NEEDTUBETYPEFORAUTO", "need pipe type for auto"},
                       {"IDS_VALVEDPRESIST", "loss"},
                       {"IDS_VALVEDPTHROTTLE", "throttle"},
                       {"IDS_WANTITEMDELETE", "delete %s?"},
                       {"IDS_RESISTVALUMODES+0", "kv"},
                       {"IDS_RESISTVALUMODES+1", "zeta"},
                       {"IDS_RESISTVALUMODES+2", "dp"},
                       {"IDS_VALVEUSINGMODES+0", "m0"},
                       {"IDS_VALVEUSINGMODES+1", "m1"},
                       {"IDS_VALVEUSINGMODES+2", "m2"},
                       {"IDS_VALVEUSINGMODES+3", "m3"},
                       {"IDS_VALVEUSINGMODES+4", "m4"},
                       {"IDS_VALVEUSINGMODES+5", "m5"},
                       {"IDS_VALVEUSINGMODES+6", "m6"},
                       {"IDS_VALVEUSINGMODES+7", "m7"},
                       {"IDS_VALVEUSINGMODES+8", "m8"}});
        languages.Install();
        // The database lives in the temporary directory, so what the tests load into it goes away
        // with the fixture.
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        // The page does not bring a status line of its own here, so the fixture adds one beside
        // it. It carries the tag 34, under which the binding is expected to return it, and has to
        // exist before Bind is called.
        status = new QLabel(&host);
        status->setObjectName(QStringLiteral("StatusBar"));
        status->setProperty("Tag", 34);
        page = new THydraulicPage(&host);
        // Brings the page to the radiator's form, the state in which the first test expects
        // certain tags to have no control.
        page->RemoveControls(THydraulicPage::RadiatorLacks());
    }

    // Ties the page to h and fills the controls from it. Later edits are written back into h, so h
    // must stay alive for as long as the controls are worked. Calling it again replaces the former
    // binding but keeps the same widgets.
    void Bind(THydraulic &h, bool networkOpen = false)
    {
        binding = std::make_unique<THydraulicDialogPage>(h);
        // Set before the fill, because the fill already decides whether a presetting's imbalance
        // is shown.
        binding->NetworkOpen = networkOpen;
        // Passes the request on to the real resistance dialog, which the tests then meet in their
        // ScopedModalRunner.
        binding->ModifyResist = [](QWidget *owner, TResist &resist) { return ModifyResist(owner, resist); };
        binding->FillDialogPage(&host);
    }

    template <class T>
    T *Find(const char *name)
    {
        // The lookup goes by class as well as by name: "Length" is a QLineEdit on an ordinary page
        // but a QLabel on a circuit's, and asking for the wrong one gives null. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        T *w = host.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // An elbow family of the resistance catalogue with its own zeta value
    // for each of two sizes.
    void StoreElbow()
    {
        // Adds to the database that SetUp has already filled. The later tests rely on two of its
        // values, zeta 0.75 for DN20 and 0.81 for DN15. A failed ASSERT below ends this helper,
        // not the test that called it.
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_TEST_DATA "/hydraulic/ElbowCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    // Answers the message boxes from a script and records their texts, so that no box waits for a
    // user.
    ScriptedPrompts prompts;
    QWidget host;
    QLabel *status = nullptr;
    // Owned by host through Qt's parent relation. Deleting it by hand is allowed, since a child
    // widget takes itself off its parent's list; the circuit test uses this to exchange the page.
    THydraulicPage *page = nullptr;
    // Declared last and therefore destroyed first, while the host and the controls it works with
    // still exist.
    std::unique_ptr<THydraulicDialogPage> binding;
};

// Tags are the binding's way to a control and object names are the tests' way, so this test pins
// down that both lead to the same widget.
TEST_F(HydraulicDialogPageTest, TheControlsCarryTheirTagsAndTheRadiatorPageLacksTheCoolingOnes)
{
    THydraulic h;
    Bind(h);
    const struct {
        int Tag;
        const char *Name;
    } bound[] = {{1, "NodeName1"},       {2, "NodeSize1"},   {5, "TubeType"},     {6, "TubeSize"},
                 {8, "ValveType"},       {14, "ValveType2"}, {23, "Length"},      {24, "RoundResist"},
                 {25, "AvailablePressure"}, {28, "ResistsList"}, {34, "StatusBar"}, {35, "ListHeader3"},
                 {50, "IsolationType"},  {65, "ValvePositionCombo"}, {67, "Label45"}};
    for (const auto &b : bound) {
        ASSERT_NE(binding->Control(b.Tag), nullptr) << b.Tag;
        EXPECT_EQ(binding->Control(b.Tag)->objectName(), QLatin1String(b.Name)) << b.Tag;
    }
    // These tags must give null rather than a wrong control. 20 to 22 belong to the length rows
    // that the circuit test finds on a page built as CircuitPage.
    for (const int missing : {20, 21, 22, 61, 62, 63, 64})
        EXPECT_EQ(binding->Control(missing), nullptr) << missing;
    // The two valve groups side by side below the pipe, above the
    // resistances.
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    ASSERT_NE(grid, nullptr);
    // Gives -1 for a box that is not directly in the grid. Two missing valve groups would satisfy
    // the equality below with -1 each, but the comparison with the pipe's row would then fail, as
    // no row lies below -1.
    const auto rowOf = [&](const char *name) {
        int row = -1, column = -1, rows = 0, columns = 0;
        const int at = grid->indexOf(Find<QGroupBox>(name));
        if (at >= 0)
            grid->getItemPosition(at, &row, &column, &rows, &columns);
        return row;
    };
    EXPECT_EQ(rowOf("ValveGroup"), rowOf("ValveGroup2"));
    EXPECT_GT(rowOf("ValveGroup"), rowOf("TubeGroup"));
    EXPECT_LT(rowOf("ValveGroup"), rowOf("ResistsGroup"));
}

// Filling the page and reading it back must be lossless, otherwise opening a dialog and pressing
// OK would alter an element nobody edited.
TEST_F(HydraulicDialogPageTest, FilledDataReadBackUnchanged)
{
    const std::function<void(THydraulic &)> cases[] = {
        [](THydraulic &h) {
            // The first case mixes the kinds of connection: one end follows the pipe, the other
            // has the fixed size 20, and the pipe, its insulation and one valve have their data.
            h.ConnectionPoint[0].Name = QStringLiteral("R1");
            h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
            h.ConnectionPoint[1].Size = 20;
            h.Tube.Type = SteelPipe;
            h.Tube.Size = QStringLiteral("DN20");
            h.Tube.Length = 12.5f;
            h.Isolation.Type = Insulation;
            h.Valve[0].Type = BallValve;
            h.Valve[0].Mode = 4;
            h.Valve[0].Size = QStringLiteral("DN20");
            h.Modes[0].AvailablePressure = 10000;
            h.Modes[0].KnowedPressure = 250;
        },
        [](THydraulic &h) {
            // The second case joins each end to its own valve and leaves the pipe's and the first
            // valve's size empty. Empty stands for the automatic size, so it has to come back
            // empty and not as the word shown in the list.
            h.ConnectionPoint[0].Name = QStringLiteral("A");
            h.ConnectionPoint[0].Size = TConnectionPoint::SizeValveFirst;
            h.ConnectionPoint[1].Name = QStringLiteral("B");
            h.ConnectionPoint[1].Size = TConnectionPoint::SizeValveSecond;
            h.Tube.Type = SteelPipe;
            h.Valve[0].Type = BallValve;
            h.Valve[0].Mode = 4;
            h.Valve[1].Type = BallValve;
            h.Valve[1].Mode = 4;
            h.Valve[1].Size = QStringLiteral("DN15");
        },
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        THydraulic h;
        cases[c](h);
        // Copied before Bind, since filling and reading both work on h itself and a later copy
        // would hide a change made by the fill.
        const THydraulic before = h;
        Bind(h);
        EXPECT_EQ(Find<QComboBox>("TubeType")->currentText(), h.Tube.Type) << c;
        // With true the checks are on, so these data must also be acceptable; when they are
        // refused, the status line gives the reason for the failure message.
        ASSERT_TRUE(binding->ReadDialogPage(true)) << c << " " << qPrintable(status->text());
        EXPECT_TRUE(h == before) << "case " << c;
    }
}

// The same data are read twice, first without and then with the checks, which shows that refusing
// belongs to the checking read alone.
TEST_F(HydraulicDialogPageTest, TheChecksRefuseMissingTypesWithTheirMessages)
{
    const struct {
        const char *What;
        std::function<void(THydraulic &)> Setup;
        bool Result;
        QString Status;
        bool CaptionRed;
    } cases[] = {
        {"a pipe connection with a length but no pipe type",
         [](THydraulic &h) {
             // The point needs its name for this check to apply. The third case has the same
             // connection on an unnamed point and passes.
             h.ConnectionPoint[0].Name = QStringLiteral("A");
             h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
             h.Tube.Length = 5;
         },
         false, QStringLiteral("need pipe type"), true},
        {"the second valve connection without its valve",
         [](THydraulic &h) {
             h.Tube.Type = SteelPipe;
             h.ConnectionPoint[1].Name = QStringLiteral("B");
             h.ConnectionPoint[1].Size = TConnectionPoint::SizeValveSecond;
         },
         false, QStringLiteral("need valve type"), true},
        {"an unnamed point is not checked",
         [](THydraulic &h) { h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube; }, true, QString(), false},
        {"an automatic valve size without a pipe type",
         [](THydraulic &h) {
             // The point is unnamed, so the connection check stays silent. The refusal comes from
             // the valve: its empty size is to follow the pipe, and no pipe type is given. The
             // connection caption therefore keeps its normal colour.
             h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
             h.Valve[0].Type = BallValve;
             h.Valve[0].Mode = 4;
         },
         false, QStringLiteral("need pipe type for auto"), false},
    };
    for (const auto &c : cases) {
        THydraulic h;
        c.Setup(h);
        Bind(h);
        // The label is shared by all the cases, so a message from the case before would otherwise
        // still stand there.
        status->clear();
        EXPECT_TRUE(binding->ReadDialogPage(false)) << c.What;
        EXPECT_EQ(binding->ReadDialogPage(true), c.Result) << c.What;
        if (!c.Result) {
            EXPECT_EQ(status->text(), c.Status) << c.What;
        }
        EXPECT_EQ(IsRed(Find<QLabel>("Label45")), c.CaptionRed) << c.What;
    }
}

TEST_F(HydraulicDialogPageTest, ATypedLengthRecalculatesThePipeLoss)
{
    // 72 kg/h of a medium of 1000 kg/m3 and 1e-6 m2/s in DN20 steel pipe
    // (inner diameter 21.7 mm): Re = v d / nu is about 1170, laminar, so
    // the gradient is Hagen-Poiseuille's 32 nu rho v / d2.
    const double d = 0.0217;
    // 72 kg/h at 1000 kg/m3 is 0.00002 m3/s, and through the 21.7 mm bore that makes about 0.054
    // m/s.
    const double v = 72.0 / 1000 / 3600 / (std::numbers::pi * d * d / 4);
    // The formula below holds for laminar flow only, so the test stops here if the numbers are
    // ever changed to leave that range.
    ASSERT_LT(v * d / 1e-6, 2300);
    // About 3.67 Pa per metre, so the three lengths 6, 30 and 12.5 m lose 22, 110 and 46 Pa after
    // rounding.
    const double gradient = 32 * 1e-6 * 1000 * v / (d * d);
    // The first case types a product: the field works it out, shows 6 in its place and stores 6 as
    // the length.
    const struct {
        const char *Typed;
        const char *Shown;
        double Length;
    } cases[] = {{"2*3", "6", 6}, {"30", "30", 30}, {"12.5", "12.5", 12.5}};
    for (const auto &c : cases) {
        THydraulic h;
        h.Tube.Type = SteelPipe;
        h.Tube.Size = QStringLiteral("DN20");
        ModeData &heating = h.Modes[0];
        heating.Active = 1;
        heating.Volume = 72;
        heating.Medium.Ro = 1000;
        heating.Medium.Nu = 1e-6f;
        heating.Medium.SpecificHeat = 4190;
        Bind(h);
        TypeInto(Find<QLineEdit>("Length"), QLatin1String(c.Typed));
        EXPECT_EQ(Find<QLineEdit>("Length")->text(), QLatin1String(c.Shown));
        EXPECT_FLOAT_EQ(h.Tube.Length, float(c.Length));
        // Adding a half and taking the floor rounds to whole pascals as the page shows them. The
        // pipe's loss and the total are the same number here because the element has neither
        // valves nor resistances.
        const double loss = std::floor(c.Length * gradient + 0.5);
        EXPECT_EQ(Find<QLabel>("TubePressureLoss")->text(), QString::number(loss)) << c.Typed;
        EXPECT_EQ(Find<QLabel>("RoundResist")->text(), QString::number(loss)) << c.Typed;
        EXPECT_EQ(Find<QLabel>("CalculatedVolume")->text(), QStringLiteral("72"));
    }
}

TEST_F(HydraulicDialogPageTest, AValveInAGivenPositionShowsThePositionList)
{
    THydraulic h;
    h.Tube.Type = SteelPipe;
    h.Valve[0].Type = BallValve;
    // This mode is the one with a position chosen by the user, so the list takes the place of the
    // label that otherwise shows the position, and the caption speaks of a loss, not of
    // throttling.
    h.Valve[0].Mode = 6;
    h.Valve[0].Size = QStringLiteral("DN20");
    Bind(h);
    // isHidden is asked and not isVisible, because the host is never shown and isVisible would be
    // false for every control on it.
    EXPECT_FALSE(Find<QComboBox>("ValvePositionCombo")->isHidden());
    EXPECT_TRUE(Find<QLabel>("ValvePosition")->isHidden());
    EXPECT_EQ(Find<QLabel>("ThrottleCaption")->text(), QStringLiteral("loss"));
}

// The starter balancing valve DN15 at 0.117 m³/h with 1046 Pa to throttle:
// the page shows position 3's own loss, (V / kv)² bar, marked red with what
// it leaves unbalanced beside it and in the status line, in words that say
// the valve throttles too little. That is a network's figure: without a
// network's results the page shows the loss alone.
TEST_F(HydraulicDialogPageTest, APresettingShowsTheValvesOwnLossAndWhatItLeaves)
{
    // The sentence compared further down comes from the English interface texts; the fixture's own
    // small language does not contain it.
    ASSERT_TRUE(SelectEnglishUserInterface());
    const QString valve = QString::fromUtf8("Beszabályozó szelep, kettős szabályozású");
    THydraulic h;
    h.Kind = KindConsumer;
    h.Valve[0].Type = valve;
    h.Valve[0].Size = QStringLiteral("DN15");
    h.Valve[0].Mode = 0;
    ModeData &heating = h.Modes[0];
    heating.Active = 1;
    heating.Volume = 117;
    heating.Medium.Ro = 1000;
    heating.Medium.Nu = 4.1e-7f;
    heating.Medium.SpecificHeat = 4200;
    heating.AvailablePressure = 1046;
    HydraulicCalcContext context;
    // The calculation runs before the page is bound, so that the position and the pressures the
    // page is to show are already in h.
    ASSERT_TRUE(CalculatePressureLoss(h, StepLosses | StepSettings, context));
    // Nothing but the valve stands in the element, so the whole 1046 Pa is left for it to
    // throttle. The remainder expected below, 1046 less the valve's own loss, rests on this.
    ASSERT_FLOAT_EQ(heating.TotalPressureLoss, 0);
    const ValveDBItem *item = ValveCache().Get(valve);
    ASSERT_NE(item, nullptr);
    // Taken from the loaded catalogue and not written down as a number, so the expectation follows
    // the catalogue's value for position 3.
    const double kv = item->Sizes[size_t(item->FindSubType(QStringLiteral("DN15")))].GetPositionValue(QStringLiteral("3"));
    // The flow in m3/h over kv, squared, is a loss in bar, and 100000 turns it into pascals. A kv
    // of 1.17, for example, would give 0.1 squared, 0.01 bar or 1000 Pa.
    const double own = std::floor(std::pow(0.117 / kv, 2) * 100000 + 0.5);
    ASSERT_EQ(heating.ValvePosition[0], QStringLiteral("3"));
    Bind(h);
    {
        // First without a network: the loss is shown in the normal colour, with no tooltip, no
        // status text and the imbalance row hidden.
        QWidget *throttle = binding->Control(12);
        ASSERT_NE(throttle, nullptr);
        EXPECT_EQ(qobject_cast<QLabel *>(throttle)->text(), QString::number(own));
        EXPECT_FALSE(IsRed(throttle));
        EXPECT_TRUE(throttle->toolTip().isEmpty());
        EXPECT_TRUE(status->text().isEmpty()) << qPrintable(status->text());
        EXPECT_TRUE(binding->Control(68)->isHidden());
        EXPECT_TRUE(Find<QLabel>("PresettingImbalanceLabel")->isHidden());
    }
    // The same element and the same widgets, now as part of an open network. The loss must stay
    // the same number; only the marking, the messages and the extra row come on top.
    Bind(h, true);
    QWidget *throttle = binding->Control(12);
    ASSERT_NE(throttle, nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(throttle)->text(), QString::number(own));
    EXPECT_TRUE(IsRed(throttle));
    const QString left = QStringLiteral("Heating: at setting 3 the valve throttles ") + QString::number(1046 - own) +
                         QStringLiteral(" Pa less than needed, which is left unbalanced");
    EXPECT_EQ(throttle->toolTip(), left);
    EXPECT_EQ(status->text(), left);
    // What it leaves is a value of its own beside the valve's loss, red as
    // more than the tolerance; the second valve, without a presetting, has
    // no such row.
    auto *imbalance = qobject_cast<QLabel *>(binding->Control(68));
    ASSERT_NE(imbalance, nullptr);
    EXPECT_EQ(imbalance->objectName(), QStringLiteral("PresettingImbalance"));
    EXPECT_FALSE(imbalance->isHidden());
    EXPECT_EQ(imbalance->text(), QString::number(1046 - own));
    EXPECT_TRUE(IsRed(imbalance));
    EXPECT_FALSE(Find<QLabel>("PresettingImbalanceLabel")->isHidden());
    // Tag 69 is the second valve's counterpart of 68. It must stay hidden even though the first
    // valve's row is shown.
    EXPECT_TRUE(binding->Control(69)->isHidden());
    EXPECT_TRUE(Find<QLabel>("PresettingImbalanceLabel2")->isHidden());
}

// A floor-heating circuit's page: the calculated length and the addition for
// the connections are its length rows, the length a label that the
// calculation fills: 59.33 m and 10 % give 65.26 m, 5 m give 64.33 m, and
// the pipe's loss follows the length.
TEST_F(HydraulicDialogPageTest, ACircuitsPageCalculatesWithTheAdditionItShows)
{
    // The old page goes first: with two pages under the host, a lookup by object name could return
    // a control of the wrong one.
    delete page;
    page = new THydraulicPage(&host, THydraulicPage::CircuitPage);
    THydraulic h;
    h.Kind = KindFloorHeatingRound;
    h.Tube.Type = SteelPipe;
    h.Tube.Size = QStringLiteral("DN20");
    // The length itself is not set, because on a circuit it is a result: this calculated length
    // plus the addition, which starts as 0 percent.
    h.Tube.LengthOrigin = 59.33f;
    h.Tube.LengthPlus = 0;
    h.Tube.LengthPlusMode = 0;
    ModeData &heating = h.Modes[0];
    heating.Active = 1;
    heating.Volume = 72;
    heating.Medium.Ro = 1000;
    heating.Medium.Nu = 1e-6f;
    heating.Medium.SpecificHeat = 4190;
    Bind(h);
    for (const auto &[tag, name] : {std::pair{20, "LengthOrigin"}, std::pair{21, "LengthPlus"},
                                    std::pair{22, "LengthPlusMode"}, std::pair{23, "Length"}}) {
        ASSERT_NE(binding->Control(tag), nullptr) << tag;
        EXPECT_EQ(binding->Control(tag)->objectName(), QLatin1String(name)) << tag;
    }
    EXPECT_NE(qobject_cast<QLabel *>(binding->Control(20)), nullptr);
    // A label and not an edit field, as the calculation would overwrite whatever was typed.
    EXPECT_NE(qobject_cast<QLabel *>(binding->Control(23)), nullptr) << "the length is not typed on a circuit";
    auto *mode = Find<QComboBox>("LengthPlusMode");
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(0), QStringLiteral("%"));
    EXPECT_EQ(mode->itemText(1), QStringLiteral("m"));
    double gradient = 0;
    const struct {
        const char *Plus;
        int Mode;
        float Length;
    } cases[] = {{"0", 0, 59.33f}, {"10", 0, 65.26f}, {"5", 1, 64.33f}};
    // 10 percent on 59.33 m is 65.263, kept as 65.26; 5 m added gives 64.33.
    for (const auto &c : cases) {
        // The unit is chosen before the number is typed, so that the recalculation started by the
        // typing already reads both together. The other way round, 5 would first be taken as 5
        // percent.
        mode->setCurrentIndex(c.Mode);
        TypeInto(Find<QLineEdit>("LengthPlus"), QLatin1String(c.Plus));
        EXPECT_FLOAT_EQ(h.Tube.Length, c.Length) << c.Plus;
        // Four significant digits, with the decimal sign of the current locale, so the comparison
        // also holds where a comma is used.
        EXPECT_EQ(Find<QLabel>("Length")->text(), QString::number(double(c.Length), 'g', 4).replace(QLatin1Char('.'), QLocale().decimalPoint()))
            << c.Plus;
        EXPECT_EQ(Find<QLabel>("LengthOrigin")->text(), QString::number(59.33, 'g', 4).replace(QLatin1Char('.'), QLocale().decimalPoint()));
        if (gradient == 0)
            gradient = heating.TubePressureLoss / 59.33;
        // The first case, without an addition, supplies the loss per metre, and the later ones
        // must follow it to within 1 Pa, which leaves room for rounding.
        EXPECT_NEAR(heating.TubePressureLoss, gradient * c.Length, 1.0) << c.Plus;
    }
    // Guards the comparison above, which losses of zero throughout would also satisfy.
    EXPECT_GT(gradient, 0);
    // Every other element keeps its typed length, without the circuit's rows.
    delete page;
    // The former binding was made for the page just deleted, so a new Bind has to come before its
    // controls are asked for again.
    page = new THydraulicPage(&host);
    THydraulic section;
    Bind(section);
    EXPECT_NE(qobject_cast<QLineEdit *>(binding->Control(23)), nullptr);
    for (const char *name : {"LengthOriginLabel", "LengthPlusLabel"})
        EXPECT_EQ(host.findChild<QLabel *>(QLatin1String(name)), nullptr) << name;
}

// The program option "every valve type for every element" offers a
// circuit the whole valve catalogue; without it a circuit is offered the
// valves of circuit use.
TEST_F(HydraulicDialogPageTest, TheOptionOffersEveryValveToEveryElement)
{
    // Built without loading, so stored settings of the machine cannot influence the test.
    TProgramOptions options{TProgramOptions::NoLoad{}};
    Program().ProgramOptions = &options;
    const QString trv = QString::fromUtf8("Termosztatikus szelep, előbeállítható");
    const QString lockshield = QString::fromUtf8("Visszatérő csavarzat, szabályozható");
    const QString balancing = QString::fromUtf8("Beszabályozó szelep, kettős szabályozású");
    for (const bool all : {false, true}) {
        // Set before Bind, since the valve list is put together while the page is filled.
        options.EnabledAllVentil = all;
        THydraulic h;
        h.Kind = KindFloorHeatingRound;
        Bind(h);
        QStringList offered;
        const auto *valves = Find<QComboBox>("ValveType");
        for (int i = 0; i < valves->count(); ++i)
            if (!valves->itemText(i).isEmpty())
                offered << valves->itemText(i);
        EXPECT_TRUE(offered.contains(trv)) << all;
        EXPECT_TRUE(offered.contains(lockshield)) << all;
        // The balancing valve and the ball valve are the ones that tell the two settings apart;
        // the thermostatic valve and the lockshield are offered either way.
        EXPECT_EQ(offered.contains(balancing), all);
        EXPECT_EQ(offered.contains(BallValve), all);
    }
    // The program holds only a pointer to the local options, so it must be cleared before they go
    // out of scope.
    Program().ProgramOptions = nullptr;
}

TEST_F(HydraulicDialogPageTest, DeletingAResistanceAsksAndSelectsTheRowThatTookItsPlace)
{
    // Rows a, b, c: deleting the last one moves the selection up to row 1, deleting the middle one
    // leaves it on row 1, where c now stands, and the answer No keeps all three rows and the
    // selection.
    const struct {
        int Selected;
        int Answer;
        int Count;
        int SelectedAfter;
    } cases[] = {{2, IDYES, 2, 1}, {1, IDYES, 2, 1}, {1, IDNO, 3, 1}};
    for (const auto &c : cases) {
        THydraulic h;
        for (const char *name : {"a", "b", "c"}) {
            TResist r;
            r.Name = QLatin1String(name);
            // A unique resistance carries its own value, so these rows need no catalogue entry.
            r.SetUnique(true);
            r.Mode = TResist::ModeZeta;
            r.Value = 1;
            h.Resists.push_back(r);
        }
        Bind(h);
        auto *list = Find<TListViewWithHeader>("ResistsList");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_FALSE(Find<QPushButton>("Button10")->isEnabled());
        list->topLevelItem(c.Selected)->setSelected(true);
        EXPECT_TRUE(Find<QPushButton>("Button10")->isEnabled());
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        prompts.Answer(c.Answer);
        Find<QPushButton>("Button10")->click();
        ASSERT_FALSE(prompts.Messages.isEmpty());
        // The row number gives the letter: row 2 is 'a' + 2, so the question reads "delete c?".
        EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("delete %1?").arg(QLatin1Char('a' + c.Selected)));
        ASSERT_EQ(int(h.Resists.size()), c.Count);
        EXPECT_EQ(list->topLevelItemCount(), c.Count);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->indexOfTopLevelItem(list->selectedItems().front()), c.SelectedAfter);
    }
}

// Cancel does not undo everything: typed text is dropped, but a change of size has already read
// the whole dialog into the resistance, typed count included.
TEST_F(HydraulicDialogPageTest, TheResistDialogWritesOnOKAndCancelDiscardsTheTypedCount)
{
    StoreElbow();
    const struct {
        const char *What;
        const char *Count;
        bool ChooseAuto;
        bool PressOK;
        bool Result;
        qint16 NumOf;
        const char *SizeName;
    } cases[] = {
        {"OK stores the count", "3", false, true, true, 3, "DN20"},
        {"Cancel discards the count", "3", false, false, false, 1, "DN20"},
        {"a count that is no number keeps the dialog open", "x", false, true, false, 1, "DN20"},
        // A size change reads the dialog into the resistance at once.
        {"Cancel after a size change keeps what the change read", "2", true, false, false, 2, ""},
    };
    for (const auto &c : cases) {
        TResist resist;
        resist.SetCatalogueItem(Elbow);
        resist.Name = Elbow;
        resist.SizeName = QStringLiteral("DN20");
        resist.NumOf = 1;
        bool stayedOpen = false;
        QString shownValue;
        // Runs in place of the dialog's modal loop, and its return value counts as the dialog's
        // result.
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TResistModifyForm &>(dialog);
            EXPECT_EQ(form.SizeName->currentText(), QStringLiteral("DN20"));
            EXPECT_EQ(form.SizeName->itemText(0), QStringLiteral("auto"));
            // Read before the size is touched, so it is the DN20 value in every case.
            shownValue = form.Value->text();
            form.NumOf->setText(QLatin1String(c.Count));
            if (c.ChooseAuto) {
                form.SizeName->setCurrentIndex(0);
                // Qt emits activated for a user's choice only, not for setCurrentIndex, so the
                // signal has to follow by hand.
                emit form.SizeName->activated(0);
            }
            if (c.PressOK) {
                form.OK->click();
                // A result still at 0 after OK means that the dialog refused to close. It is then
                // left through Cancel, as a user would have to.
                if (form.result() == 0) {
                    stayedOpen = true;
                    form.Cancel->click();
                }
            } else
                form.Cancel->click();
            return form.result();
        });
        EXPECT_EQ(ModifyResist(nullptr, resist), c.Result) << c.What;
        EXPECT_EQ(resist.NumOf, c.NumOf) << c.What;
        EXPECT_EQ(resist.SizeName, QLatin1String(c.SizeName)) << c.What;
        EXPECT_EQ(stayedOpen, QLatin1String(c.Count) == QLatin1String("x")) << c.What;
        EXPECT_EQ(shownValue, QStringLiteral("0.75")) << c.What;
    }
}

// The first three cases are the same flow in different units, 1000 in units 1 and 3 being 1 in
// unit 0, and must give one kv. A negative flow leaves the result empty.
TEST_F(HydraulicDialogPageTest, TheUniqueResistCalculatorGivesKvFromLossAndFlow)
{
    // kv = V / sqrt(dp / 1 bar x 1000 / rho): 1 m3/h at 10000 Pa gives
    // 1 / sqrt(0.1).
    const struct {
        const char *Volume;
        int Unit;
        const char *Kv;
    } cases[] = {{"1000", 1, "3.162"}, {"1000", 3, "3.162"}, {"1", 0, "3.162"}, {"-1", 0, ""}};
    for (const auto &c : cases) {
        TResist resist;
        resist.SetUnique(true);
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TUniqueResistModifyForm &>(dialog);
            form.PressureLoss->setText(QStringLiteral("10000"));
            form.Volume->setText(QLatin1String(c.Volume));
            form.VolumeDim->setCurrentIndex(c.Unit);
            form.CalcButton->click();
            EXPECT_EQ(form.kvValue->text(), QLatin1String(c.Kv)) << c.Volume;
            // Writing takes the calculated kv over into the dialog's value; OK then stores it in
            // the resistance.
            form.WriteButton->click();
            form.OK->click();
            return form.result();
        });
        EXPECT_TRUE(ModifyResist(nullptr, resist));
        EXPECT_TRUE(resist.IsUnique());
        // False for the empty text of the negative flow, where the dialog still closes with OK but
        // there is no kv to compare.
        if (*c.Kv) {
            EXPECT_EQ(resist.Mode, TResist::ModeKv);
            EXPECT_NEAR(resist.Value, 3.162, 0.0005);
        }
    }
}

TEST_F(HydraulicDialogPageTest, TheChooserAddsAFittingFromTheTreeAndCancelLeavesTheList)
{
    StoreElbow();
    const struct {
        const char *What;
        bool ConfirmChooser;
        size_t Count;
    } cases[] = {{"OK takes the chosen fitting", true, 1}, {"Cancel leaves the list as it was", false, 0}};
    for (const auto &c : cases) {
        THydraulic h;
        h.Tube.Type = SteelPipe;
        h.Tube.Size = QStringLiteral("DN20");
        h.Modes[0].Active = 1;
        h.Modes[0].Volume = 720;
        h.Modes[0].Medium.Ro = 1000;
        h.Modes[0].Medium.Nu = 1e-6f;
        Bind(h);
        // Starts as false, so the test also fails if the chooser is never opened.
        bool groupAddsNothing = false;
        ScopedModalRunner runner([&](QDialog &dialog) {
            // One runner serves both dialogs, so it first finds out which it was given: the single
            // fitting's, where DN15 is chosen, or the chooser.
            if (auto *single = dynamic_cast<TResistModifyForm *>(&dialog)) {
                single->SizeName->setCurrentIndex(single->SizeName->findText(QStringLiteral("DN15")));
                emit single->SizeName->activated(single->SizeName->currentIndex());
                single->OK->click();
                return single->result();
            }
            auto &chooser = dynamic_cast<TSelectResistsForm &>(dialog);
            QTreeWidgetItem *group =
                chooser.ResistTreeView->findItems(QString::fromUtf8("Könyökök"), Qt::MatchExactly | Qt::MatchRecursive)
                    .value(0);
            QTreeWidgetItem *node =
                chooser.ResistTreeView->findItems(Elbow, Qt::MatchExactly | Qt::MatchRecursive).value(0);
            EXPECT_NE(group, nullptr);
            EXPECT_NE(node, nullptr);
            if (!group || !node)
                return int(IDCANCEL);
            // A group heading is not a fitting, so the button must be off on it. Moving on to the
            // elbow must switch it on again, or the click below would do nothing.
            chooser.ResistTreeView->setCurrentItem(group);
            groupAddsNothing = !chooser.AddButton->isEnabled();
            chooser.ResistTreeView->setCurrentItem(node);
            chooser.AddButton->click();
            EXPECT_EQ(chooser.ResistsList->topLevelItemCount(), 1);
            (c.ConfirmChooser ? chooser.OKButton : chooser.CancelButton)->click();
            return chooser.result();
        });
        Find<QPushButton>("Button8")->click();
        EXPECT_TRUE(groupAddsNothing) << c.What;
        ASSERT_EQ(h.Resists.size(), c.Count) << c.What;
        EXPECT_EQ(Find<TListViewWithHeader>("ResistsList")->topLevelItemCount(), int(c.Count)) << c.What;
        if (c.Count == 0)
            continue;
        EXPECT_EQ(h.Resists[0].Name, Elbow);
        EXPECT_EQ(h.Resists[0].SizeName, QStringLiteral("DN15"));
        // The value belongs to the chosen DN15; the DN20 entry would have given 0.75.
        EXPECT_FLOAT_EQ(h.Resists[0].Value, 0.81f);
        // 720 kg/h through DN20 (21.7 mm): the fitting loses zeta rho v2 / 2,
        // in whole pascals.
        const double v = 720.0 / 1000 / 3600 / (std::numbers::pi * 0.0217 * 0.0217 / 4);
        // The speed is that in the DN20 pipe, about 0.54 m/s, although the fitting is a DN15: 0.81
        // x 1000 x 0.2924 / 2 is about 118 Pa.
        const double loss = std::floor(0.81 * 1000 * v * v / 2 + 0.5);
        EXPECT_EQ(Find<QLabel>("ResistsPressureLoss")->text(), QString::number(loss));
    }
}

// A macro passes through the project's storage from one element to another, so the test needs a
// project of its own and two separate bindings.
TEST_F(HydraulicDialogPageTest, TheMacroButtonStoresOneElementsSettingsAndGivesThemToAnother)
{
    QTemporaryDir projectDir;
    TDataModuleForm project(projectDir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                            ContainerKind::Project);
    Program().Project = &project;
    RegisterHydraulicMakro();

    THydraulic source;
    source.Tube.Type = SteelPipe;
    source.Tube.Size = QStringLiteral("DN20");
    source.Tube.Length = 4;
    source.Valve[0].Type = BallValve;
    source.Valve[0].Mode = 4;
    source.Valve[0].Size = QStringLiteral("DN20");
    Bind(source);
    {
        // Kept in a block of its own, so that this runner is gone before the next one is
        // installed.
        ScopedModalRunner runner([](QDialog &dialog) {
            auto &form = dynamic_cast<TMakroForm &>(dialog);
            form.Name->setText(QStringLiteral("Acél DN20"));
            form.AddButton->click();
            // This button closes the dialog without applying anything to the element. The macro
            // must already have been stored by the Add click before it.
            form.Button2->click();
            return form.result();
        });
        Find<QPushButton>("Button6")->click();
    }

    THydraulic target;
    // A length and a name that the source does not have, to show that the macro leaves both alone.
    target.Tube.Length = 9;
    target.ConnectionPoint[0].Name = QStringLiteral("R1");
    Bind(target);
    // The cancelled round has to come first: after the confirmed one the target already has the
    // settings, and a Cancel that wrongly applied them would go unnoticed.
    for (const bool confirm : {false, true}) {
        ScopedModalRunner runner([confirm](QDialog &dialog) {
            auto &form = dynamic_cast<TMakroForm &>(dialog);
            const QList<QListWidgetItem *> found = form.List->findItems(QString::fromUtf8("Acél DN20"), Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (found.isEmpty())
                return int(IDCANCEL);
            form.List->setCurrentItem(found.first());
            found.first()->setSelected(true);
            (confirm ? form.OK : form.Button2)->click();
            return form.result();
        });
        Find<QPushButton>("Button6")->click();
        // Cancel leaves the element as it was; OK gives it the settings, not
        // the length or the names.
        EXPECT_EQ(target.Tube.Type, confirm ? SteelPipe : QString()) << confirm;
        EXPECT_EQ(target.Valve[0].Type, confirm ? BallValve : QString()) << confirm;
        EXPECT_FLOAT_EQ(target.Tube.Length, 9);
        EXPECT_EQ(target.ConnectionPoint[0].Name, QStringLiteral("R1"));
    }
    // The controls must follow the data at once, otherwise the next read of the page would write
    // the old choices back over the macro's.
    EXPECT_EQ(Find<QComboBox>("TubeType")->currentText(), SteelPipe);
    EXPECT_EQ(Find<QComboBox>("TubeSize")->currentText(), QStringLiteral("DN20"));
    EXPECT_EQ(Find<QComboBox>("ValveSize")->currentText(), QStringLiteral("DN20"));
    // The project is a local object, so the program's pointer to it is cleared before the test
    // ends.
    Program().Project = nullptr;
}

// DN20 is not a size of the copper pipe. Keeping it would leave the element with a size its pipe
// type does not have, so the page has to clear it.
TEST_F(HydraulicDialogPageTest, AnotherPipeTypeWithoutTheSizeFallsBackToTheAutomaticSize)
{
    THydraulic h;
    h.Tube.Type = SteelPipe;
    h.Tube.Size = QStringLiteral("DN20");
    h.Modes[0].Active = 1;
    h.Modes[0].Volume = 72;
    h.Modes[0].Medium.Ro = 1000;
    h.Modes[0].Medium.Nu = 1e-6f;
    Bind(h);
    auto *type = Find<QComboBox>("TubeType");
    const int copper = type->findText(QString::fromUtf8("Rézcső EN 1057"));
    // findText gives -1 for a missing entry, and setting that index would merely empty the box.
    ASSERT_GE(copper, 0);
    type->setCurrentIndex(copper);
    emit type->activated(copper);
    EXPECT_EQ(h.Tube.Type, QString::fromUtf8("Rézcső EN 1057"));
    EXPECT_EQ(Find<QComboBox>("TubeSize")->currentText(), QStringLiteral("auto"));
    // The list shows a word for the automatic size, but the data hold an empty text.
    EXPECT_TRUE(h.Tube.Size.isEmpty());
    // The automatic size is the one the sizing recommends, and the page shows it.
    EXPECT_FALSE(h.Tube.RecommendedSize.isEmpty());
    EXPECT_EQ(Find<QLabel>("RecommendedTubeSize")->text(), h.Tube.RecommendedSize);
}

// The language is chosen before the widgets are made, and the test builds a page of its own
// because the fixture's was made with the short texts.
TEST_F(HydraulicDialogPageTest, EnglishTranslatesThePageAndTheResistDialogs)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    THydraulicPage translated;
    EXPECT_EQ(translated.findChild<QGroupBox *>(QStringLiteral("TubeGroup"))->title(), QStringLiteral("Pipe"));
    EXPECT_EQ(translated.findChild<QLabel *>(QStringLiteral("Label45"))->text(), QStringLiteral("Connection size:"));
    EXPECT_EQ(translated.findChild<QPushButton *>(QStringLiteral("Button8"))->text(), QStringLiteral("Add..."));
    TResist resist;
    TResistModifyForm form(nullptr, resist);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Local resistance data"));
    EXPECT_EQ(form.List->text(), QStringLiteral("Collect in the bill of materials"));
}

} // namespace
