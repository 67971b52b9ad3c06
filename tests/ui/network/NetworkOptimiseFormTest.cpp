// The network optimiser wizard driven through its named controls on a small
// calculated network: the settings it shows and keeps for the program run,
// the sections it lists after a run, refused percentages, leaving it before
// a run, and a run that only "Kilép" can interrupt.

#include "../../hydraulics/network/NetworkTestProject.h"

#include "core/CalculationPump.h"
#include "widgets/listview/ListHeader.h"
#include "ui/network/forms/NetworkOptimiseForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>

using namespace networktest;

namespace {

class NetworkOptimiseFormTest : public NetworkProjectFixture {
protected:
    void SetUp() override
    {
        NetworkProjectFixture::SetUp();
        // Every pipe's own speed limit is 0.2 m/s.
        options.NormalSection.Hydraulic.SpeedMax = 0.2f;
        // Mains fixed at DN25. K1 (10 kPa) is critical; K2 (1 kPa) sits
        // behind the presettable valve of A—C2, so its branch has pressure
        // to spare. Every branch pipe is sized automatically: DN20 for the
        // 214.3 kg/h of 5 kW at 70/50 °C.
        AddSection(QStringLiteral("E"), QStringLiteral("A"), 20, QStringLiteral("DN25"));
        AddSection(QStringLiteral("A"), QStringLiteral("C1"), 5);
        AddSection(QStringLiteral("A"), QStringLiteral("C2"), 15, QString(), QStringLiteral("Beszabályozó"));
        AddSection(QStringLiteral("B"), QStringLiteral("V"), 20, QStringLiteral("DN25"));
        AddSection(QStringLiteral("R1"), QStringLiteral("B"), 5);
        AddSection(QStringLiteral("R2"), QStringLiteral("B"), 15);
        AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, 10000);
        AddConsumer(QStringLiteral("K2"), QStringLiteral("C2"), QStringLiteral("R2"), 5000, 1000);
        network = Network(QStringLiteral("E"), QStringLiteral("V"));
        ASSERT_TRUE(network.Prepare(context, nullptr));
        ASSERT_TRUE(network.Calculate(context));
        requestBefore = network.PressureRequest;
        branchLossBefore = Section(0, "C2").Modes[0].TotalPressureLoss;
    }
    void TearDown() override { SetCalculationPumpHooks({}); }

    template <class T>
    static T *Control(QWidget &form, const char *name)
    {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    THydraulic &Section(int tree, const char *node)
    {
        const TNetworkTree &t = network.Graf.Trees[size_t(tree)];
        const qint32 i = t.FindNode(QString::fromLatin1(node));
        EXPECT_GE(i, 0) << node;
        return *t.GetNode(i).Edge.GetHydraulic(context.GraphItems);
    }
    static bool OnSecondPage(QWidget &form)
    {
        auto *pages = Control<QStackedWidget>(form, "PageControl1");
        return pages->currentWidget() == Control<QWidget>(form, "TabSheet2");
    }
    void ExpectNetworkUnchanged()
    {
        for (auto [t, node] : {std::pair{0, "C1"}, {0, "C2"}, {1, "R1"}, {1, "R2"}})
            EXPECT_TRUE(Section(t, node).Tube.Size.isEmpty()) << node;
        EXPECT_TRUE(network.OptimisedSections.empty());
        EXPECT_FLOAT_EQ(network.PressureRequest, requestBefore);
        EXPECT_FLOAT_EQ(Section(0, "C2").Modes[0].TotalPressureLoss, branchLossBefore);
    }

    TNetwork network;
    float requestBefore = 0;
    float branchLossBefore = 0;
};

// The list's cell of a row in the column of that ID.
QString Cell(QTreeWidgetItem *row, TListHeader *header, int id)
{
    for (int c = 0; c < header->count(); ++c) {
        const TListHeaderFormatCol *column = header->ColumnOfSection(c);
        if (column && column->ID == id)
            return row->text(c);
    }
    ADD_FAILURE() << "no column " << id;
    return QString();
}

} // namespace

TEST_F(NetworkOptimiseFormTest, TheFirstOpeningShowsTheInitialSettingsOnTheFirstPage)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hálózat optimalizálás"));
    EXPECT_FALSE(OnSecondPage(form));
    // 1.5 and 3.0 times the limits, shown as the excess in per cent.
    EXPECT_EQ(Control<QLineEdit>(form, "Speed")->text(), QStringLiteral("50"));
    EXPECT_EQ(Control<QLineEdit>(form, "PressureProMeter")->text(), QStringLiteral("200"));
    EXPECT_TRUE(Control<QRadioButton>(form, "Direction0")->isChecked());
    EXPECT_EQ(form.DirectionIndex(), 0);
    EXPECT_FALSE(Control<QCheckBox>(form, "EnabledReduced")->isChecked());
    EXPECT_EQ(Control<QPushButton>(form, "NextButton")->text(), QStringLiteral("Optimalizálás"));
    EXPECT_EQ(Control<QPushButton>(form, "Button2")->text(), QStringLiteral("Kilép"));
    EXPECT_FALSE(form.OptimisationDone);
    auto *header = Control<TListHeader>(form, "ListHeader1");
    EXPECT_EQ(header->FormatName(), QStringLiteral("NetworkOptimise"));
    EXPECT_EQ(header->RegistryName, QStringLiteral("NetworkOptimiseTitle"));
    EXPECT_EQ(header->count(), 11);
    const TListHeaderFormatCol *fresh = header->ColumnOfSection(2);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->ID, 4);
    EXPECT_EQ(fresh->Lines[0].Text, QStringLiteral("d\\dúj\\p\\; (cső új mérete)"));
}

// At 50 % the speed limit of the reduction is 0.2 × 1.5 = 0.3 m/s. DN15
// (16.0 mm inside) carries K2's 214.3 kg/h at 5.952e-5 m³/s / 2.011e-4 m²
// = 0.296 m/s, so both automatic pipes of K2's branch go from DN20 to DN15
// within the valve's reserve; the critical branch keeps its pipes.
TEST_F(NetworkOptimiseFormTest, OptimisingListsTheChangedSectionsOnTheSecondPage)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    Control<QPushButton>(form, "NextButton")->click();
    ASSERT_TRUE(form.OptimisationDone);
    EXPECT_TRUE(OnSecondPage(form));
    EXPECT_TRUE(Control<QPushButton>(form, "NextButton")->isHidden());
    EXPECT_EQ(Section(0, "C2").Tube.Size, QStringLiteral("DN15"));
    EXPECT_EQ(Section(1, "R2").Tube.Size, QStringLiteral("DN15"));
    EXPECT_TRUE(Section(0, "C1").Tube.Size.isEmpty());
    EXPECT_TRUE(Section(1, "R1").Tube.Size.isEmpty());
    EXPECT_FLOAT_EQ(network.PressureRequest, requestBefore);

    auto *list = Control<QTreeWidget>(form, "SetctionsList");
    auto *header = Control<TListHeader>(form, "ListHeader1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const struct {
        const char *Connections;
        const char *Length;
    } rows[] = {{"A—C2", "15.0"}, {"R2—B", "15.0"}};
    for (int r = 0; r < 2; ++r) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        EXPECT_EQ(row->text(0), QString::fromUtf8(rows[r].Connections));
        // Pipe type, new size, the size recommended before, length, speed.
        EXPECT_EQ(Cell(row, header, 3), QStringLiteral("Cső"));
        EXPECT_EQ(Cell(row, header, 4), QStringLiteral("DN15"));
        EXPECT_EQ(Cell(row, header, 5), QStringLiteral("DN20"));
        EXPECT_EQ(Cell(row, header, 6), QString::fromLatin1(rows[r].Length));
        // Above the pipe's own 0.2 m/s: shown in red.
        EXPECT_EQ(Cell(row, header, 17), QStringLiteral("0.30"));
        for (int c = 0; c < header->count(); ++c) {
            if (row->text(c) == QStringLiteral("0.30")) {
                EXPECT_EQ(row->foreground(c).color(), QColor(Qt::red));
            }
        }
    }
    // "Kilép" now closes the wizard; the run stays done.
    Control<QPushButton>(form, "Button2")->click();
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_TRUE(form.OptimisationDone);
}

// Percentages and choices entered once come back at the next opening; 0 %
// keeps the reduction within the pipes' own limits, where DN15's 0.296 m/s
// is too fast, so nothing changes and the second page is empty.
TEST_F(NetworkOptimiseFormTest, TheNextOpeningShowsTheSettingsEnteredAndZeroPercentChangesNothing)
{
    {
        TNetworkOptimiseForm form(nullptr, network, context);
        Control<QLineEdit>(form, "Speed")->setText(QStringLiteral("0"));
        Control<QLineEdit>(form, "PressureProMeter")->setText(QStringLiteral("0"));
        Control<QRadioButton>(form, "Direction3")->setChecked(true);
        Control<QCheckBox>(form, "EnabledReduced")->setChecked(true);
        Control<QPushButton>(form, "NextButton")->click();
        EXPECT_TRUE(form.OptimisationDone);
        EXPECT_TRUE(OnSecondPage(form));
        EXPECT_EQ(Control<QTreeWidget>(form, "SetctionsList")->topLevelItemCount(), 0);
    }
    ExpectNetworkUnchanged();
    const NetworkOptimiseSettings &settings = CurrentNetworkOptimiseSettings();
    EXPECT_FLOAT_EQ(settings.SpeedFactor, 1);
    EXPECT_FLOAT_EQ(settings.PressureFactor, 1);
    EXPECT_EQ(settings.Direction, 3);
    EXPECT_TRUE(settings.StepBacksAllowed);

    TNetworkOptimiseForm again(nullptr, network, context);
    EXPECT_EQ(Control<QLineEdit>(again, "Speed")->text(), QStringLiteral("0"));
    EXPECT_EQ(Control<QLineEdit>(again, "PressureProMeter")->text(), QStringLiteral("0"));
    EXPECT_TRUE(Control<QRadioButton>(again, "Direction3")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(again, "EnabledReduced")->isChecked());
    EXPECT_FALSE(again.OptimisationDone);
}

// 40 % allows 0.28 m/s, still below DN15's 0.296 m/s: no change either.
TEST_F(NetworkOptimiseFormTest, ASpeedExcessBelowTheSmallerPipesSpeedKeepsThePipes)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    Control<QLineEdit>(form, "Speed")->setText(QStringLiteral("40"));
    Control<QPushButton>(form, "NextButton")->click();
    EXPECT_TRUE(form.OptimisationDone);
    EXPECT_EQ(Control<QTreeWidget>(form, "SetctionsList")->topLevelItemCount(), 0);
    ExpectNetworkUnchanged();
}

// A negative or unreadable percentage: nothing runs, the wizard stays on
// its first page with the field focused; a speed read before the refused
// field keeps its new value.
TEST_F(NetworkOptimiseFormTest, ARefusedPercentageRunsNothing)
{
    const struct {
        const char *Speed;
        const char *Pressure;
        float SpeedFactor;
        const char *Focused;
    } cases[] = {
        {"-5", "200", 1.5f, "Speed"},
        {"abc", "200", 1.5f, "Speed"},
        {"20", "-1", 1.2f, "PressureProMeter"},
        {"20", "1+", 1.2f, "PressureProMeter"},
    };
    for (const auto &c : cases) {
        CurrentNetworkOptimiseSettings() = NetworkOptimiseSettings{};
        TNetworkOptimiseForm form(nullptr, network, context);
        form.show();
        form.activateWindow();
        Control<QLineEdit>(form, "Speed")->setText(QString::fromLatin1(c.Speed));
        Control<QLineEdit>(form, "PressureProMeter")->setText(QString::fromLatin1(c.Pressure));
        Control<QPushButton>(form, "NextButton")->click();
        EXPECT_FALSE(form.OptimisationDone) << c.Speed << " " << c.Pressure;
        EXPECT_FALSE(OnSecondPage(form));
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(Control<QPushButton>(form, "NextButton")->isHidden());
        EXPECT_EQ(form.focusWidget(), Control<QWidget>(form, c.Focused)) << c.Speed << " " << c.Pressure;
        EXPECT_FLOAT_EQ(CurrentNetworkOptimiseSettings().SpeedFactor, c.SpeedFactor);
        EXPECT_FLOAT_EQ(CurrentNetworkOptimiseSettings().PressureFactor, 3.0f);
        ExpectNetworkUnchanged();
    }
}

TEST_F(NetworkOptimiseFormTest, LeavingBeforeOptimisingChangesNothing)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    Control<QLineEdit>(form, "Speed")->setText(QStringLiteral("80"));
    Control<QPushButton>(form, "Button2")->click();
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_FALSE(form.OptimisationDone);
    ExpectNetworkUnchanged();
    // Nothing was read from the fields either.
    EXPECT_FLOAT_EQ(CurrentNetworkOptimiseSettings().SpeedFactor, 1.5f);
}

namespace {

// Runs a step at every pump of the calculation (the optimiser recalculates
// the network after each change) and records how deeply the pumps nest.
struct PumpProbe {
    std::function<void()> Step;
    int Calls = 0;
    int Depth = 0;
    int MaxDepth = 0;

    void Install()
    {
        CalculationPumpHooks hooks;
        hooks.Pump = [this] {
            ++Calls;
            MaxDepth = std::max(MaxDepth, ++Depth);
            if (Step)
                Step();
            --Depth;
            return true;
        };
        SetCalculationPumpHooks(std::move(hooks));
    }
};

} // namespace

// While the run is on, the optimise button, the fields and Help are locked,
// the optimise handler and closing the window do nothing, and the run ends
// as it would have without them.
TEST_F(NetworkOptimiseFormTest, DuringTheRunNeitherTheOptimiseButtonNorClosingReentersIt)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    form.show();
    auto *next = Control<QPushButton>(form, "NextButton");
    auto *quit = Control<QPushButton>(form, "Button2");
    auto *help = Control<QPushButton>(form, "HelpButton");
    PumpProbe probe;
    int checked = 0;
    probe.Step = [&] {
        ++checked;
        EXPECT_TRUE(form.Running());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(help->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(form, "Speed")->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(form, "Direction1")->isEnabled());
        EXPECT_FALSE(Control<QCheckBox>(form, "EnabledReduced")->isEnabled());
        EXPECT_TRUE(quit->isEnabled());
        next->click();
        form.NextButtonClick();
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(form.isVisible());
    };
    probe.Install();
    next->click();
    EXPECT_GT(checked, 0);
    EXPECT_EQ(probe.MaxDepth, 1);
    EXPECT_FALSE(form.Running());
    ASSERT_TRUE(form.OptimisationDone);
    EXPECT_FALSE(form.RunCancelled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(OnSecondPage(form));
    EXPECT_EQ(Control<QTreeWidget>(form, "SetctionsList")->topLevelItemCount(), 2);
    EXPECT_EQ(Section(0, "C2").Tube.Size, QStringLiteral("DN15"));
    EXPECT_EQ(Section(1, "R2").Tube.Size, QStringLiteral("DN15"));
    EXPECT_TRUE(help->isEnabled());
    // The run is not offered again.
    EXPECT_TRUE(next->isHidden());
    const int calls = probe.Calls;
    form.NextButtonClick();
    EXPECT_EQ(probe.Calls, calls);
}

// "Kilép" during the run stops it at the next step, puts the sizes back,
// recalculates the network as it was and closes the wizard.
TEST_F(NetworkOptimiseFormTest, KilepDuringTheRunStopsItAndLeavesTheNetworkAsItWas)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    form.show();
    PumpProbe probe;
    probe.Step = [&] {
        if (form.Running())
            Control<QPushButton>(form, "Button2")->click();
    };
    probe.Install();
    Control<QPushButton>(form, "NextButton")->click();
    EXPECT_GT(probe.Calls, 0);
    EXPECT_TRUE(form.RunCancelled());
    EXPECT_FALSE(form.OptimisationDone);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), IDCANCEL);
    EXPECT_EQ(network.LastCalculation, TNetwork::CalculationState::Calculated);
    ExpectNetworkUnchanged();
    // A later calculation runs again.
    probe.Step = nullptr;
    EXPECT_TRUE(network.Calculate(context));
}

// Escape during the run is the same as "Kilép".
TEST_F(NetworkOptimiseFormTest, EscapeDuringTheRunStopsIt)
{
    TNetworkOptimiseForm form(nullptr, network, context);
    form.show();
    PumpProbe probe;
    probe.Step = [&] {
        if (form.Running())
            form.reject();
    };
    probe.Install();
    Control<QPushButton>(form, "NextButton")->click();
    EXPECT_TRUE(form.RunCancelled());
    EXPECT_FALSE(form.OptimisationDone);
    ExpectNetworkUnchanged();
}
