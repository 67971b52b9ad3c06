// The floor-heating circuit dialog, the circuits' balancing wizard and the
// floor-heating check view, driven through their named controls on a
// project of four rooms with one floor-heating field each and a circuit on
// every field: an edit and OK gives the circuit's values, Cancel leaves the
// project as it was, a value that does not read is named; the wizard
// balances the circuits to one pressure loss in one undo step.

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ModalRunner.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/LanguageFiles.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "ui/devicedb/FloorHeatDBItemViewForm.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "hydraulics/emitters/FloorHeatingRooms.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "ui/network/circuits/AdaptFloorHeatingRoundsForm.h"
#include "ui/network/circuits/CircuitDialogs.h"
#include "ui/network/circuits/FloorHeatingRoundModifyForm.h"
#include "ui/network/hydraulic/HydraulicPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Names under which the fixture's fields and circuits look up entries of the starter catalogue
// that SetUp loads. They have to match the catalogue's own spelling: the calculation of a field
// whose system is not found stops with an error, which one wizard test below provokes on purpose.
const QString CircuitSystem = QString::fromUtf8("Padlófűtés EN 1264 A típus");
const QString CircuitPipe = QString::fromUtf8("Többrétegű cső PE-RT/Al/PE-RT");
const QString CircuitWater = QString::fromUtf8("Víz");

// Serialises a whole item, so that two states can be compared at once without naming their fields.
// It takes any DBItem and serves rooms as well as circuits. The parameter is a non-const
// reference, so callers need a named object and cannot pass a temporary.
QByteArray CircuitBytes(DBItem &item)
{
    MyMemoryStream stream;
    item.Save(stream, true);
    return stream.Data();
}

// Gives each test its own temporary project, settings folder, catalogue and language. Tests fetch
// records by the names K1 to K4 and Szoba 1 to Szoba 4, and compare stored bytes to prove that
// something did or did not change. Circuit Kn holds the single field of room Szoba n.
class CircuitDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode moves Qt's standard paths away from the user's own folders, and the registry
        // base goes into a temporary directory, so a run neither reads nor overwrites real
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(settings.path());
        // Short texts with recognisable wording, because the tests compare whole messages: the
        // pattern "stored: %d" becomes "stored: 4" after four circuits have been balanced. A
        // change here has to be made in the expected strings too.
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_USERDEFINED", "Felhasználói"},
                       {"IDS_PRINTCATEGORY+3", "Helyiségek"},
                       {"IDS_PRINTCATEGORY+6", "Padlófűtési körök"},
                       {"IDS_WRONGVALUE", "hibás érték"},
                       {"IDS_FLOORHEATINGSUMCAPTION", "Összesen"},
                       {"IDS_ADAPTROUNDSCOUNT", "stored: %d"},
                       {"IDS_ADAPTROUNDSSHORT", "below the need:"},
                       {"IDS_ROUNDROOMSHORT", "%s gives %s W of %s W"}});
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        // A failed assertion here leaves SetUp at once; gtest then skips the test body but still
        // runs TearDown, where resetting the project that was never created does nothing.
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        RegisterHydraulicNetwork();
        RegisterRoomItems();
        RegisterFloorHeatingRounds();
        RegisterFloorHeatingRoundDialogs();
        project = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                    ContainerKind::Project);
        // A plain pointer; the fixture's unique_ptr stays the owner. TearDown therefore clears it
        // before it destroys the project.
        Program().Project = project.get();
        Program().ProjektOptions = &options;
        // Installs the fixture's source of rooms and keeps the one that was there, so that
        // TearDown can put it back.
        previousRooms = SetFloorHeatingRooms(&rooms);
        GlobalMessages() = TGlobalMessages();
        // Four rooms of different sizes, one field each, and a circuit on
        // every field: the circuits' pipes run 40 to 107 m.
        project->BeginSession(QStringLiteral("set up"));
        // Pipe length follows from area divided by spacing: 6 m2 at 150 mm gives 6 / 0.15 = 40 m,
        // and 16 m2 gives about 107 m. The different lengths are what makes the pressure losses
        // differ, which the balancing test needs.
        const float areas[4] = {6, 9, 12, 16};
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("Szoba %1").arg(i + 1);
            Room room(&options);
            FloorHeatingField f;
            f.Type = CircuitSystem;
            f.SurfaceName = QString::fromUtf8("Kerámia burkolat");
            f.R = 0.01f;
            f.Distance = 150;
            f.A = areas[i];
            // A field is addressed by its room's ID together with this ID. The circuit's part
            // below uses the same pair, and NextFieldID moves on to 1 so that 0 is not handed out
            // again in this room.
            f.FieldID = 0;
            f.Heating.ForwardTemperature = 40;
            f.Heating.BackwardTemperature = 35;
            room.Fields.push_back(f);
            room.NextFieldID = 1;
            // Calculated before it is saved, so the stored room already carries its results.
            room.Calculate(&options);
            // Creating the item makes it the container's current entry, and SaveToDB below writes
            // into that entry. A call that moves the current entry must not come between the two.
            const qint32 id = project->CreateItem(ItemCode::Room, NoID, name);
            room.SetNameAndID(name, id);
            room.SaveToDB(*project);
            roomIDs[i] = id;

            FloorHeatingRound round(&options);
            THydraulic &h = round.Hydraulic;
            // K1 and K2 share one pair of connection points, K3 and K4 the other. The wizard thus
            // has two connections to offer, with two circuits on each.
            h.ConnectionPoint[0].Name = i < 2 ? QStringLiteral("E1") : QStringLiteral("E2");
            h.ConnectionPoint[1].Name = i < 2 ? QStringLiteral("V1") : QStringLiteral("V2");
            h.Tube.Type = CircuitPipe;
            h.Tube.Size = QStringLiteral("16x2");
            // Both modes get the heating temperatures first; mode 1, the cooling one, is then
            // overwritten with 16/19 °C. In cooling the water comes back warmer than it went in,
            // so the forward value is the lower one.
            for (ModeData &d : h.Modes) {
                d.Medium.MediumType = CircuitWater;
                d.Medium.ForwardTemperature = 40;
                d.Medium.BackwardTemperature = 35;
            }
            h.Modes[1].Medium.ForwardTemperature = 16;
            h.Modes[1].Medium.BackwardTemperature = 19;
            FloorHeatingRoundField part;
            part.RoomID = id;
            part.FieldID = 0;
            part.Area = areas[i];
            round.Fields = {part};
            const QString circuit = QStringLiteral("K%1").arg(i + 1);
            // The calculation reads the rooms, so it runs before the
            // circuit's entry becomes the container's current one.
            HydraulicCalcContext context;
            context.Options = &options;
            round.Calculate(context);
            // The argument is evaluated first: CreateItem adds the entry, makes it current and
            // returns the ID that the circuit then takes over.
            round.SetNameAndID(circuit, project->CreateItem(ItemCode::FloorHeatingRound, NoID, circuit));
            round.SetPath(QString(), NoID);
            round.SaveToDB(*project);
        }
        // Closes the set-up as a session of its own. A test that opens another session can then
        // undo just that one, without losing the rooms and circuits made here.
        project->EndSession();
    }
    void TearDown() override
    {
        // The room source and the program's pointers are taken back before the project is
        // destroyed, since the source reads the project through a lambda and the pointers do not
        // own what they name.
        SetFloorHeatingRooms(previousRooms);
        GlobalMessages() = TGlobalMessages();
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        project.reset();
        TRegistry::SetBaseFolder(QString());
    }

    // Loads a fresh copy from the project, independent of objects a test has edited. FindItem
    // makes the record current, and the name, ID and data are then read from that current entry,
    // so a call also moves the container's position. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value; an unknown name fails the test but does
    // not stop it.
    FloorHeatingRound StoredCircuit(const QString &name)
    {
        FloorHeatingRound round(&options);
        EXPECT_TRUE(project->FindItem(ItemCode::FloorHeatingRound, NoID, name)) << qPrintable(name);
        round.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        round.LoadFromRecord(*project);
        return round;
    }
    QByteArray StoredCircuitBytes(const QString &name)
    {
        // A named copy, because CircuitBytes does not bind to the temporary that StoredCircuit
        // returns.
        FloorHeatingRound round = StoredCircuit(name);
        return CircuitBytes(round);
    }
    // Every stored circuit and room, as bytes.
    QList<QByteArray> StoredProject()
    {
        // Eight records in a fixed order: K1, Szoba 1, K2, Szoba 2 and so on. Two lists can be
        // compared directly because the order does not depend on how the container sorts its
        // entries.
        QList<QByteArray> records;
        for (int i = 0; i < 4; ++i) {
            FloorHeatingRound round = StoredCircuit(QStringLiteral("K%1").arg(i + 1));
            records << CircuitBytes(round);
            Room room(&options);
            EXPECT_TRUE(project->FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba %1").arg(i + 1)));
            room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
            room.LoadFromRecord(*project);
            records << CircuitBytes(room);
        }
        return records;
    }
    // The circuit's pressure loss in the mode with its valves' throttling.
    static double Loss(const FloorHeatingRound &round, int mode)
    {
        // Mode 0 is heating and mode 1 cooling, as in the fixture's set-up.
        const ModeData &d = round.Hydraulic.Modes[size_t(mode)];
        return d.TotalPressureLoss + d.TrottlePressure[0] + d.TrottlePressure[1];
    }

    // Declared first and so destroyed last, after the members that the program state is pointed at
    // during a test.
    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    QTemporaryDir settings;
    // Collects the messages the code under test would show, so a test can count them and compare
    // their text without anyone having to close a window.
    ScriptedPrompts prompts;
    TProjektOptions options;
    std::unique_ptr<TDataModuleForm> project;
    // The lambdas are called when the source is used, not when it is built. That matters because
    // this member is constructed while the project is still null, and SetUp creates the project
    // later.
    ProjectFloorHeatingRooms rooms{[this] { return project.get(); }, [this] { return &options; }};
    FloorHeatingRoomSource *previousRooms = nullptr;
    // IDs in the order of the areas: roomIDs[1] belongs to Szoba 2 with its 9 m2.
    qint32 roomIDs[4] = {};
};

template <class T>
T *Named(QWidget &form, const char *name)
{
    T *w = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Imitates a user who types a value and leaves the field. QLineEdit::setText does not emit
// editingFinished, so handlers tied to that signal would not run without the explicit emit.
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

TEST_F(CircuitDialogsTest, TheCircuitDialogShowsItsFieldsWritesOnOkAndNamesARefusedField)
{
    FloorHeatingRound round = StoredCircuit(QStringLiteral("K3"));
    const QByteArray before = CircuitBytes(round);
    // One input that reads as a number and one that does not. Ok is the expected result of Modify
    // as well as the switch for the checks after it.
    struct Case {
        const char *Forward;
        bool Ok;
    } cases[] = {{"42", true}, {"4x2", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Forward);
        // Each case starts from its own copy of the stored circuit; otherwise the accepted 42 of
        // the first case would be part of the second and the byte comparison with the original
        // would fail.
        FloorHeatingRound edited = round;
        QString status;
        // Starts at a value no list can have, so the later check also fails if the dialog never
        // reached the runner.
        int fieldRows = -1;
        QString sumCaption;
        // The runner receives the dialog in place of a modal loop, and its return value becomes
        // the dialog's result. Findings are copied into the captured variables because the form is
        // not at hand once Modify has returned. Inside the lambda EXPECT with an explicit return
        // takes the place of ASSERT, whose plain return does not fit a lambda returning int.
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *form = qobject_cast<TFloorHeatingRoundModifyForm *>(&dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(IDCANCEL);
            // One circuit field and the sum row; the rooms' tree lists the
            // four rooms under its root.
            fieldRows = form->RoundFieldsList->topLevelItemCount();
            // The sum row is the last one, after the circuit's fields.
            sumCaption = form->RoundFieldsList->topLevelItem(fieldRows - 1)->text(0);
            EXPECT_EQ(form->RoomsTreeView->topLevelItem(0)->childCount(), 4);
            TypeInto(form->ForwardTemperature, QString::fromLatin1(c.Forward));
            form->OKClick();
            // Read right after OK and before Cancel, while the dialog is still in the state the
            // refusal left it in.
            status = form->StatusBar->text();
            // A refused OK does not give the dialog the result IDOK, so the script has to end it
            // by Cancel. For "4x2" Modify then returns false and the copy must still match the
            // stored bytes.
            if (dialog.result() != IDOK)
                form->Cancel->click();
            return dialog.result();
        });
        EXPECT_EQ(edited.Modify(nullptr), c.Ok);
        EXPECT_EQ(fieldRows, 2);
        EXPECT_EQ(sumCaption, QStringLiteral("Összesen"));
        if (c.Ok) {
            EXPECT_FLOAT_EQ(edited.Hydraulic.Modes[0].Medium.ForwardTemperature, 42);
            EXPECT_TRUE(status.isEmpty()) << qPrintable(status);
        } else {
            // The refusal names the field it could not read.
            EXPECT_TRUE(status.contains(QString::fromUtf8("Előremenő közeghőmérséklet"))) << qPrintable(status);
            EXPECT_EQ(CircuitBytes(edited), before);
        }
    }
}

// A new circuit holds the medium of a new one (4173 J/(kg K)); the dialog
// opens with the values its flows are calculated with, the catalogue's water
// at each mode's mean temperature (50/30 °C: 4178 J/(kg K), 992.3 kg/m3;
// cooling 15/25 °C: 4184 J/(kg K)), before any field gives it a load.
TEST_F(CircuitDialogsTest, ANewCircuitOpensWithTheMediumValuesItsFlowUses)
{
    FloorHeatingRound round(&options);
    round.SetName(QStringLiteral("Új"));
    // Indexed by mode, then forward and backward temperature. The mean temperatures are (50 + 30)
    // / 2 = 40 °C and (15 + 25) / 2 = 20 °C.
    const float temperatures[2][2] = {{50, 30}, {15, 25}};
    for (size_t m = 0; m < 2; ++m) {
        TMedium &medium = round.Hydraulic.Modes[m].Medium;
        // Assigning a default medium first puts back the values of a new one; the type and the
        // temperatures are then the only things that differ from it.
        medium = TMedium();
        medium.MediumType = CircuitWater;
        medium.ForwardTemperature = temperatures[m][0];
        medium.BackwardTemperature = temperatures[m][1];
    }
    // Confirms the starting point: 4173 differs from both expected values, so a 4178 in the form
    // can only come from an update and not from what the circuit held already.
    ASSERT_FLOAT_EQ(round.Hydraulic.Modes[0].Medium.SpecificHeat, 4173);
    // Constructing the form is enough to bring the medium up to date. It works on the circuit
    // passed in, which is why the circuit itself is checked at the end.
    TFloorHeatingRoundModifyForm form(nullptr, round);
    EXPECT_EQ(form.SpecificHeat->text(), QStringLiteral("4178"));
    EXPECT_EQ(form.CoolingSpecificHeat->text(), QStringLiteral("4184"));
    // Built with the user's separator, so the check holds with a decimal comma as well as with a
    // decimal point.
    EXPECT_EQ(form.Ro->text(), QStringLiteral("992") + UserDecimalSeparator() + QLatin1Char('3'));
    EXPECT_NEAR(round.Hydraulic.Modes[0].Medium.SpecificHeat, 4178.06, 0.01);
}

TEST_F(CircuitDialogsTest, TheRegisterResistanceShowsItsValueWithTheCalculationAsItsHint)
{
    FloorHeatingRound round = StoredCircuit(QStringLiteral("K3"));
    QString value, hint, calculation;
    double loss = -1;
    bool named = false;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *form = qobject_cast<TFloorHeatingRoundModifyForm *>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(IDCANCEL);
        auto *registerdp = form->findChild<QLabel *>(QStringLiteral("Registerdp"));
        // All three conditions together: the register value and its caption are there, and the
        // general emitter loss label is not.
        named = registerdp && form->findChild<QLabel *>(QStringLiteral("RegisterdpLabel")) &&
                !form->findChild<QLabel *>(QStringLiteral("RadiatorsPressureLoss"));
        // The page shows the register lines of the last calculation, however
        // it came to them; the fixture's floor fields have no register loss.
        FloorHeatingRound::CalculationText() = QStringLiteral("R1: 1200 Pa\nR2: 800 Pa");
        // Goes to another tab first, so that choosing the hydraulic tab is a real change of page
        // and refreshes it with the text set above. Selecting a tab that is already current emits
        // no change signal.
        form->PageControl1->setCurrentIndex(0);
        form->PageControl1->setCurrentWidget(form->HydraulicsPage);
        if (registerdp) {
            value = registerdp->text();
            hint = registerdp->toolTip();
        }
        // Read back after the page was refreshed, to show that displaying the text neither
        // recalculates nor clears it.
        calculation = FloorHeatingRound::CalculationText();
        loss = form->Round().Hydraulic.Modes[0].PressureLossFromkv;
        form->Cancel->click();
        return int(IDCANCEL);
    });
    round.Modify(nullptr);
    EXPECT_TRUE(named);
    EXPECT_FALSE(value.isEmpty());
    // The label shows the value in the user's format, so a decimal comma becomes a point before
    // the conversion. The tolerance of 0.5 allows for a display rounded to whole units.
    EXPECT_NEAR(QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), loss, 0.5) << qPrintable(value);
    EXPECT_EQ(calculation, QStringLiteral("R1: 1200 Pa\nR2: 800 Pa"));
    EXPECT_EQ(hint, calculation);
    // Other elements' pages keep their emitter loss.
    THydraulicPage plain;
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("Registerdp")), nullptr);
    EXPECT_NE(plain.findChild<QLabel *>(QStringLiteral("RadiatorsPressureLoss")), nullptr);
}

// The circuit's hydraulic tab holds its page at the top of one scroll area,
// with the length rows: an addition of 10 % typed there lengthens the pipe
// the calculation works with, and OK keeps it.
TEST_F(CircuitDialogsTest, TheHydraulicTabShowsTheLengthAdditionAndOKKeepsIt)
{
    FloorHeatingRound round = StoredCircuit(QStringLiteral("K3"));
    // The impossible start values make the checks at the end fail if the script left early, before
    // it had measured anything.
    int scrollAreas = -1, pageTop = -1;
    float origin = -1, length = -1;
    bool lengthIsLabel = false;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *form = qobject_cast<TFloorHeatingRoundModifyForm *>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(IDCANCEL);
        form->PageControl1->setCurrentWidget(form->HydraulicsPage);
        scrollAreas = int(form->HydraulicsPage->findChildren<QScrollArea *>().size());
        auto *page = form->HydraulicsPage->findChild<THydraulicPage *>();
        EXPECT_NE(page, nullptr);
        if (page)
            pageTop = page->mapTo(form->HydraulicsPage, QPoint(0, 0)).y();
        // Both halves are needed: the resulting length must be shown as a label, and no edit field
        // of that name may exist beside it.
        lengthIsLabel = form->findChild<QLabel *>(QStringLiteral("Length")) != nullptr &&
                        form->findChild<QLineEdit *>(QStringLiteral("Length")) == nullptr;
        auto *mode = form->findChild<QComboBox *>(QStringLiteral("LengthPlusMode"));
        auto *plus = form->findChild<QLineEdit *>(QStringLiteral("LengthPlus"));
        EXPECT_NE(mode, nullptr);
        EXPECT_NE(plus, nullptr);
        if (!mode || !plus)
            return int(IDCANCEL);
        // Index 0 is the percentage mode, in which the typed 10 means 10 % of the original length.
        mode->setCurrentIndex(0);
        TypeInto(plus, QStringLiteral("10"));
        // Read before OK, which shows that the calculation already works with the longer pipe as
        // soon as the field is left.
        origin = form->Round().Hydraulic.Tube.LengthOrigin;
        length = form->Round().Hydraulic.Tube.Length;
        form->OKClick();
        return dialog.result();
    });
    EXPECT_TRUE(round.Modify(nullptr));
    EXPECT_EQ(scrollAreas, 1);
    EXPECT_GE(pageTop, 0);
    EXPECT_LT(pageTop, 12) << "no empty band above the page";
    EXPECT_TRUE(lengthIsLabel);
    // Fatal on purpose: with an origin of 0 the comparison below would be 0 against 0 and prove
    // nothing.
    ASSERT_GT(origin, 0);
    // Repeats the expected rounding to whole centimetres, half upwards. An origin of 53.37 m
    // becomes 58.707 m, then floor(5870.7 + 0.5) = 5871, which is 58.71 m.
    EXPECT_FLOAT_EQ(length, float(std::floor(double(origin) * 1.1 * 100 + 0.5) * 0.01));
    EXPECT_FLOAT_EQ(round.Hydraulic.Tube.LengthPlus, 10);
    EXPECT_EQ(round.Hydraulic.Tube.LengthPlusMode, 0);
}

TEST_F(CircuitDialogsTest, TheFieldActionsFollowTheSelectedRowAndTheModeRadiosGiveTheFlags)
{
    FloorHeatingRound round = StoredCircuit(QStringLiteral("K1"));
    // A copy of the first field moved to the second room gives the circuit two fields, so there is
    // something to reorder. The list then has three rows, the last being the sum.
    FloorHeatingRoundField second = round.Fields.front();
    second.RoomID = roomIDs[1];
    second.Area = 9;
    round.Fields.push_back(second);
    TFloorHeatingRoundModifyForm form(nullptr, round);
    ASSERT_EQ(form.RoundFieldsList->topLevelItemCount(), 3);
    // The expected state for each row. Modify also stands for Delete, since both need a real
    // field. The first field cannot go up, the second cannot go down, and the sum row allows none
    // of the four actions.
    struct Row {
        int Index;
        bool Modify, Up, Down;
    } rows[] = {{0, true, false, true}, {1, true, true, false}, {2, false, false, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.Index);
        form.RoundFieldsList->setCurrentItem(form.RoundFieldsList->topLevelItem(r.Index));
        EXPECT_EQ(form.ModifyFieldAction->isEnabled(), r.Modify);
        EXPECT_EQ(form.DeleteFieldAction->isEnabled(), r.Modify);
        EXPECT_EQ(form.MoveUpFieldAction->isEnabled(), r.Up);
        EXPECT_EQ(form.MoveDownFieldAction->isEnabled(), r.Down);
    }
    form.RoundFieldsList->setCurrentItem(form.RoundFieldsList->topLevelItem(0));
    // Acts on the circuit at once, without OK, and the selection travels with the moved field:
    // Szoba 1's field is now at index 1 and still the selected one.
    form.MoveDownFieldActionExecute();
    EXPECT_EQ(round.Fields[0].RoomID, roomIDs[1]);
    EXPECT_EQ(form.SelectedFieldIndex(), 1);

    // The flags add up from the radio buttons: a defined volume gives 1, serial laying adds 2, and
    // a volume per register gives 1 + 4. A register volume with serial laying is therefore 1 + 4 +
    // 2 = 7, and a defined temperature with bifilar laying is 0.
    struct Mode {
        QRadioButton *Radio;
        bool Serial;
        qint16 Flags;
    } modes[] = {{form.DefinedTemperature, false, 0}, {form.DefinedVolume, true, 3},
                 {form.DefinedRegisterVolume, false, 5}, {form.DefinedRegisterVolume, true, 7}};
    for (const Mode &m : modes) {
        m.Radio->setChecked(true);
        (m.Serial ? form.SerialMode : form.BifilarMode)->setChecked(true);
        form.OneRegisterVolume->setText(QStringLiteral("40"));
        // Stops the test on a refusal, because the flags would otherwise be compared with what the
        // previous mode left behind.
        ASSERT_TRUE(form.ReadControls(false)) << qPrintable(form.StatusBar->text());
        EXPECT_EQ(round.RoundModeFlags, m.Flags);
    }
    EXPECT_FLOAT_EQ(round.OneRegisterVolume, 40);

    // Without fields: no sum row, no field action.
    FloorHeatingRound empty(&options);
    TFloorHeatingRoundModifyForm emptyForm(nullptr, empty);
    EXPECT_EQ(emptyForm.RoundFieldsList->topLevelItemCount(), 0);
    EXPECT_FALSE(emptyForm.ModifyFieldAction->isEnabled());
    EXPECT_FALSE(emptyForm.MoveDownFieldAction->isEnabled());
}

TEST_F(CircuitDialogsTest, ACancelledCircuitDialogLeavesTheProjectAsItWas)
{
    // Taken before the session opens, as the state that has to be there again after Cancel.
    const QList<QByteArray> before = StoredProject();
    FloorHeatingRound round = StoredCircuit(QStringLiteral("K2"));
    // The list window holds a change session around the dialog.
    project->BeginSession(QStringLiteral("modify"));
    // Shows that the dialog really touched the rooms. Without it the test would also pass if the
    // recalculation had done nothing and there had been nothing to take back.
    bool recalculated = false;
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *form = qobject_cast<TFloorHeatingRoundModifyForm *>(&dialog);
            if (!form)
                return int(IDCANCEL);
            // The circuit's temperatures go into its room, and a field is
            // taken away from the circuit: both are stored or held only
            // until the dialog ends.
            TypeInto(form->BackwardTemperature, QStringLiteral("30"));
            form->RecalcFieldsActionExecute();
            recalculated = form->RoomsChanged();
            form->RoundFieldsList->setCurrentItem(form->RoundFieldsList->topLevelItem(0));
            // With its one field gone the circuit has no sum row either, so the list is empty.
            form->DeleteFieldActionExecute();
            EXPECT_EQ(form->RoundFieldsList->topLevelItemCount(), 0);
            form->Cancel->click();
            return dialog.result();
        });
        EXPECT_FALSE(round.Modify(nullptr));
    }
    // The session is closed before the project is compared, so a change that had survived the
    // Cancel would show up in the stored records.
    project->EndSession();
    EXPECT_TRUE(recalculated);
    EXPECT_EQ(StoredProject(), before);
    // The caller's object has to be untouched too: the field deleted in the dialog is still in it.
    EXPECT_EQ(round.Fields.size(), 1u);
}

TEST_F(CircuitDialogsTest, TheWizardBalancesTheCircuitsToOnePressureLossInOneUndoStep)
{
    // In pascals, as the circuits store their losses.
    const double target = 10000;
    // Before: losses spread far wider than the balancing leaves them.
    double low = 1e12, high = 0;
    for (int i = 0; i < 4; ++i) {
        const double loss = Loss(StoredCircuit(QStringLiteral("K%1").arg(i + 1)), 0);
        low = std::min(low, loss);
        high = std::max(high, loss);
    }
    // Makes sure there is something to balance. Afterwards each loss lies within 1 % of the
    // target, so the largest is at most 10100 / 9900, or about 1.02 times the smallest.
    ASSERT_GT(high / low, 1.5) << low << " " << high;
    const QList<QByteArray> before = StoredProject();

    // The caller opens the session and the wizard stores within it, which is what turns all its
    // changes into a single undo step.
    project->BeginSession(QStringLiteral("balance"));
    {
        TAdaptFloorHeatingRoundsForm form(nullptr);
        EXPECT_EQ(form.ItemList->topLevelItemCount(), 4);
        // Two circuits each hang between E1-V1 and E2-V2.
        ASSERT_EQ(form.Connections->count(), 2);
        // An entry joins the two connection point names with a hyphen, so this picks K3 and K4.
        form.Connections->setCurrentIndex(form.Connections->findText(QStringLiteral("E2-V2")));
        // Narrows the list to the circuits of the chosen connection and switches the filter button
        // over to the selection by itself.
        form.SelectByConnectionsClick();
        EXPECT_TRUE(form.SelectedButton->isChecked());
        EXPECT_EQ(form.ItemList->topLevelItemCount(), 2);
        form.AllButton->setChecked(true);
        // Called by hand, because setChecked changes the button without emitting clicked.
        form.AllButtonClick();
        form.Heating->setChecked(true);
        // Text that does not read as a number must stop the wizard before it stores anything: no
        // message appears and Modified stays false.
        form.DesignedPressureLoss->setText(QStringLiteral("abc"));
        form.ModifyButtonClick();
        EXPECT_TRUE(prompts.Messages.isEmpty());
        EXPECT_FALSE(form.Modified);
        // The field is in kilopascals: 10 here is the target of 10000 Pa that the losses are
        // compared with below.
        form.DesignedPressureLoss->setText(QStringLiteral("10"));
        form.ModifyButtonClick();
        EXPECT_TRUE(form.Modified);
        EXPECT_EQ(form.LastResult.Changed.size(), 4);
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("stored: 4"));
    }
    project->EndSession();
    for (int i = 0; i < 4; ++i) {
        const FloorHeatingRound round = StoredCircuit(QStringLiteral("K%1").arg(i + 1));
        // The bisection stops within 0.01 K of the drop; the loss then lies
        // well within 1 % of the target.
        EXPECT_NEAR(Loss(round, 0), target, target * 0.01) << i;
        const TMedium &m = round.Hydraulic.Modes[0].Medium;
        // The wizard reaches the target by changing the temperature drop, which was 5 K at the
        // start. A smaller drop needs more flow and so raises the loss. The bounds catch a result
        // that meets the pressure with an implausible drop.
        EXPECT_GT(m.ForwardTemperature - m.BackwardTemperature, 1.0) << i;
        EXPECT_LT(m.ForwardTemperature - m.BackwardTemperature, 15.0) << i;
    }
    // Guards the undo check that follows, which would mean nothing if the wizard had stored no
    // change.
    EXPECT_NE(StoredProject(), before);
    // One undo takes back every circuit and room the wizard stored.
    ASSERT_TRUE(project->Undo());
    EXPECT_EQ(StoredProject(), before);
}

// A room whose field the balancing leaves below what the room needs is
// named with both figures: in the wizard's message and on its circuit's
// row, and in the error list; the other circuits are not.
TEST_F(CircuitDialogsTest, TheWizardNamesACircuitThatLeavesItsRoomBelowItsNeed)
{
    // The first room gets a wall that loses far more than its 6 m2 give.
    options.Heating.OutSideTemp = -15;
    project->BeginSession(QStringLiteral("wall"));
    {
        Room room(&options);
        ASSERT_TRUE(project->FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba 1")));
        room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        ASSERT_TRUE(room.LoadFromRecord(*project));
        room.Heating.Temp = 20;
        Boundary wall;
        wall.Type.Set(0);
        // A wall of 10 by 5 m with U = 1 between 20 °C inside and -15 °C outside loses about 50 *
        // 1 * 35 = 1750 W, far more than 6 m2 of floor heating give.
        wall.NumOf = 1;
        wall.x = 10;
        wall.y = 5;
        wall.U = 1;
        wall.Gradient = 90;
        room.Boundaries.push_back(wall);
        room.Calculate(&options);
        // Verifies the assumption of the test before the wizard runs; with a smaller need the
        // circuit might not be reported.
        ASSERT_GT(room.Heating.Power, 1000);
        // Looked up again because the calculation may have moved the container's current entry,
        // and SaveToDB writes into whichever entry is current.
        ASSERT_TRUE(project->FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba 1")));
        room.SaveToDB(*project);
    }
    project->EndSession();

    project->BeginSession(QStringLiteral("balance"));
    TAdaptFloorHeatingRoundsForm form(nullptr);
    form.DesignedPressureLoss->setText(QStringLiteral("10"));
    form.ModifyButtonClick();
    project->EndSession();
    ASSERT_EQ(form.LastResult.Changed.size(), 4);

    // The expected figures come from the room as stored after the balancing, since that changes
    // what the field gives.
    Room stored(&options);
    ASSERT_TRUE(project->FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba 1")));
    stored.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    ASSERT_TRUE(stored.LoadFromRecord(*project));
    // Follows the fixture's text pattern, with both powers rounded half upwards to whole watts:
    // 412.5 would appear as 413.
    const QString line = QStringLiteral("Szoba 1 gives %1 W of %2 W")
                             .arg(std::floor(stored.Fields[0].Heating.Power + 0.5))
                             .arg(std::floor(stored.Heating.Power + 0.5));
    // Keyed by circuit name, with one line for each room that falls short. The size is asserted
    // first, so a second circuit reported by mistake is caught as well.
    ASSERT_EQ(form.LastResult.Short.size(), 1u);
    EXPECT_EQ(form.LastResult.Short.at(QStringLiteral("K1")), QStringList{line});
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The message joins the count, the heading and then the circuit with its room line, separated
    // by line breaks.
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("stored: 4\nbelow the need:\nK1: ") + line);
    int red = 0;
    for (int i = 0; i < form.ItemList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = form.ItemList->topLevelItem(i);
        const bool k1 = row->text(0) == QStringLiteral("K1");
        EXPECT_EQ(row->toolTip(0), k1 ? line : QString()) << i;
        // Counted over all rows, so a colour that spread to circuits with enough heat would be
        // noticed.
        red += row->foreground(0).color() == Qt::red ? 1 : 0;
    }
    EXPECT_EQ(red, 1);
    // The form was never shown, so isVisible would be false in any case. isHidden tells whether
    // the label itself was hidden.
    EXPECT_FALSE(form.ShortRooms->isHidden());
    EXPECT_EQ(form.ShortRooms->text(), QStringLiteral("below the need:\nK1: ") + line);

    // Rebuilds the error list from the project, independently of the wizard's own result. Other
    // kinds of entries are filtered out below, as this project may well produce some.
    GlobalMessages().ResetAll();
    GlobalMessages().CollectMissing();
    QStringList errors;
    for (const TGlobalErrorItem &e : GlobalMessages().Errors)
        if (e.Kind == TGlobalMessages::RoundRoomShortKind)
            errors << e.Name + QStringLiteral(": ") + e.Text;
    EXPECT_EQ(errors, QStringList{QStringLiteral("K1: ") + line});
}

TEST_F(CircuitDialogsTest, AWizardStoppedByAnErrorSaysWhatItBalancedAndWhatNot)
{
    // The third room's field names a system the catalogue does not hold.
    project->BeginSession(QStringLiteral("break"));
    {
        Room room(&options);
        ASSERT_TRUE(project->FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba 3")));
        room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        ASSERT_TRUE(room.LoadFromRecord(*project));
        // The circuits are balanced in the order K1 to K4, so an unknown system in the third room
        // lets two succeed and leaves one behind the failure.
        room.Fields[0].Type = QStringLiteral("Ismeretlen rendszer");
        ASSERT_TRUE(project->FindItem(ItemCode::Room, NoID, QStringLiteral("Szoba 3")));
        room.SaveToDB(*project);
    }
    project->EndSession();
    // Taken after the room was changed but before the wizard runs, so a difference later on can
    // only be the wizard's doing.
    const QByteArray third = StoredCircuitBytes(QStringLiteral("K3"));
    const QByteArray fourth = StoredCircuitBytes(QStringLiteral("K4"));

    project->BeginSession(QStringLiteral("balance"));
    TAdaptFloorHeatingRoundsForm form(nullptr);
    form.DesignedPressureLoss->setText(QStringLiteral("10"));
    form.ModifyButtonClick();
    project->EndSession();
    const FloorHeatingBalanceResult &r = form.LastResult;
    // The outer parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(r.Changed, (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
    EXPECT_TRUE(r.StoppedBy.startsWith(QStringLiteral("K3"))) << qPrintable(r.StoppedBy);
    // Holds the circuit that failed as well as the one after it that was not tried. Together with
    // Changed it accounts for all four.
    EXPECT_EQ(r.NotReached, (QStringList{QStringLiteral("K3"), QStringLiteral("K4")}));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("K1, K2"))) << qPrintable(prompts.Messages[0].Text);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("K3, K4"))) << qPrintable(prompts.Messages[0].Text);
    // What it balanced stays stored; what it did not reach is as it was.
    EXPECT_NEAR(Loss(StoredCircuit(QStringLiteral("K1")), 0), 10000, 100);
    EXPECT_EQ(StoredCircuitBytes(QStringLiteral("K3")), third);
    EXPECT_EQ(StoredCircuitBytes(QStringLiteral("K4")), fourth);
}

TEST_F(CircuitDialogsTest, TheWizardRemembersItsModeAndTargetForTheRun)
{
    {
        TAdaptFloorHeatingRoundsForm form(nullptr);
        // The starting values of a wizard that has not been used yet: heating and 15 kPa.
        EXPECT_TRUE(form.Heating->isChecked());
        EXPECT_EQ(form.DesignedPressureLoss->text(), QStringLiteral("15"));
        form.Cooling->setChecked(true);
        form.DesignedPressureLoss->setText(QStringLiteral("12"));
        // Closing is enough for the choice to be remembered; no balancing was run in this form.
        form.ExitButton->click();
    }
    TAdaptFloorHeatingRoundsForm again(nullptr);
    EXPECT_TRUE(again.Cooling->isChecked());
    EXPECT_EQ(again.DesignedPressureLoss->text(), QStringLiteral("12"));
}

TEST_F(CircuitDialogsTest, TheCheckViewShowsAWindowOfEightDistancesInTheirOwnColours)
{
    // With 5 distances all of them fit and the window starts at 0. With 12 the last possible start
    // is 12 - 8 = 4, which covers 4 to 11 and so includes 9; distance 1 is already inside the
    // window from 0 to 7.
    EXPECT_EQ(FloorHeatCheckWindowStart(2, 5), 0);
    EXPECT_EQ(FloorHeatCheckWindowStart(9, 12), 4);
    EXPECT_EQ(FloorHeatCheckWindowStart(1, 12), 0);

    FloorHeatDBItem item(QStringLiteral("Próba"), QString());
    // Twelve spacings from 50 to 160 mm, more than the window of eight holds.
    for (int d = 0; d < 12; ++d)
        item.Distances.push_back({qint16(50 + 10 * d), QString()});
    FloorHeatSurfaceType s;
    s.HeatResist = 0.05f;
    s.Count = 12;
    // The same coefficients for all distances, since the test looks at which curves are drawn and
    // where they begin and end, not at their shape.
    for (size_t k = 0; k < 12; ++k) {
        s.LineSteep[k] = 5;
        s.Exponent[k] = 1;
        s.SurfaceTempFactor[k] = 1;
    }
    item.Surfaces.push_back(s);
    const std::vector<FloorHeatCheckCurve> heating = FloorHeatCheckCurves(item, 0, 9, false, 20, 29);
    ASSERT_EQ(heating.size(), 8u);
    EXPECT_EQ(heating.front().Distance, 4);
    // Distance 9 is red (the second colour) wherever the window lies.
    EXPECT_EQ(heating[5].Distance, 9);
    EXPECT_EQ(heating[5].ColourIndex, 1);
    // Mean medium temperatures 21 to 69 in heating, 19 down to 0 in cooling.
    EXPECT_EQ(heating.front().Points.size(), 49);
    EXPECT_DOUBLE_EQ(heating.front().Points.front().x(), 21);
    EXPECT_DOUBLE_EQ(heating.front().Points.back().x(), 69);
    const std::vector<FloorHeatCheckCurve> cooling = FloorHeatCheckCurves(item, 0, 1, true, 20, 19);
    EXPECT_DOUBLE_EQ(cooling.front().Points.front().x(), 19);
    EXPECT_DOUBLE_EQ(cooling.front().Points.back().x(), 0);

    TFloorHeatDBItemViewForm form(nullptr, item);
    // No cooling data: no mode buttons; a floor system: no panel sizes.
    EXPECT_TRUE(form.Heating->isHidden());
    EXPECT_TRUE(form.TableSizes->isHidden());
    // The list holds all twelve distances even though the chart draws at most eight of them.
    EXPECT_EQ(form.Distances->topLevelItemCount(), 12);
    EXPECT_TRUE(form.Series[0]->isVisible());
    EXPECT_EQ(form.Series[0]->count(), 49);
    // An unreadable temperature empties the curve as soon as the text changes, without
    // editingFinished, and leaves the status bar blank.
    form.RoomTemperature->setText(QStringLiteral("x"));
    EXPECT_EQ(form.Series[0]->count(), 0);
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
}

// Every text a window shows: captions, labels, buttons, group and tab
// titles, list columns.
QStringList CircuitShownTexts(QWidget &form)
{
    // The searches go through all levels of child widgets and include hidden ones, so texts on
    // tabs that are not open are collected too.
    QStringList texts{form.windowTitle()};
    for (QLabel *label : form.findChildren<QLabel *>())
        texts << label->text();
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>())
        texts << button->text();
    for (QGroupBox *group : form.findChildren<QGroupBox *>())
        texts << group->title();
    for (QTabWidget *tabs : form.findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (QTreeWidget *tree : form.findChildren<QTreeWidget *>()) {
        for (int c = 0; c < tree->columnCount(); ++c)
            texts << tree->headerItem()->text(c);
        // The iterator also visits nested rows, such as the rooms below the root of a tree.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (int c = 0; c < tree->columnCount(); ++c)
                texts << (*it)->text(c);
    }
    return texts;
}

TEST_F(CircuitDialogsTest, NoCircuitWindowShowsAKeyInEitherLanguage)
{
    // Runs against the delivered language files in place of the fixture's short texts, so a key
    // that is missing from one of them is found.
    for (const char *file : {"Magyar", "English"}) {
        SCOPED_TRACE(file);
        XmlDocument document;
        bool compressed = false;
        ASSERT_TRUE(LoadLanguageFile(document, QStringLiteral(KV_RESOURCES "/languages/") + QLatin1String(file) +
                                                   QStringLiteral(".xml"),
                                     compressed));
        TLanguage language;
        ASSERT_TRUE(language.ReadXML(document.DocumentElement()));
        language.UserInterface = true;
        Languages().ClearLanguages();
        Languages().AddLanguage(language);
        Languages().SelectLanguage(QString::fromLatin1(file));
        // The windows are built after the language has been selected, inside the loop, so each
        // pass gets fresh captions in its own language.
        FloorHeatingRound round = StoredCircuit(QStringLiteral("K1"));
        TFloorHeatingRoundModifyForm circuit(nullptr, round);
        TAdaptFloorHeatingRoundsForm wizard(nullptr);
        // An item without distances or surfaces is enough here: the view's fixed texts are what is
        // being read.
        FloorHeatDBItem item(QStringLiteral("Próba"), QString());
        TFloorHeatDBItemViewForm view(nullptr, item);
        for (QWidget *form : std::initializer_list<QWidget *>{&circuit, &wizard, &view})
            for (const QString &text : CircuitShownTexts(*form))
                EXPECT_FALSE(text.contains(QStringLiteral("IDS_"))) << qPrintable(form->objectName()) << ": "
                                                                    << qPrintable(text);
        // The report is no window, so it is checked separately, with one balanced circuit and a
        // stop reason to bring in the texts of an interrupted run.
        EXPECT_EQ(FloorHeatingBalanceReport({{QStringLiteral("K1")}, {}, QStringLiteral("x"), {}}).count(
                      QStringLiteral("IDS_")),
                  0);
    }
}

} // namespace
