// The dialogs of network points, differential-pressure regulators,
// pressure limiters and heat changers, driven through their named controls
// against a small catalogue: a value typed and OK reach the element's
// stored fields, a bad value keeps the dialog open with its message, and
// the items' own Modify edits a copy that Cancel throws away.

#include "hydraulics/network/ElementTestSupport.h"

#include "app/dialogs/ModalRunner.h"
#include "core/ItemKinds.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "ui/network/elements/ElementDialogs.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/network/elements/HeatChangerModifyForm.h"
#include "ui/network/elements/PointModifyForm.h"
#include "ui/network/elements/PressureDifferenceModifyForm.h"
#include "ui/network/elements/PressureLimiterModifyForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace networktest;

// QLineEdit::setText does not send editingFinished, which Qt raises on Return or loss of focus, so
// the helper sends it by hand. Handlers that react to a finished entry would otherwise not run.
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// setCurrentIndex raises currentIndexChanged but not activated, which Qt keeps for a choice made
// by the user, so the signal is sent here. A text that is not in the list gives -1. The ASSERT
// then leaves this helper alone: the test is marked failed, but the caller carries on.
void Choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << qPrintable(text);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Builds on the shared element fixture and adds what the dialogs need before a form can be opened:
// their texts, the name trees of the choosers and the registration that the items' Modify relies
// on.
class ElementDialogsTest : public ElementFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines below copy the current language and
        // save into the store.
        ElementFixture::SetUp();
        // The fixture's language with the dialogs' texts added.
        TLanguage lang = *Languages().Current();
        // These texts turn up again in the expectations: "auto" as the entry for an empty size,
        // "Hibás érték:" inside the refusal messages and "Felhasználói" as the entry for a medium
        // of the user's own.
        for (const auto &[key, text] :
             {std::pair{"IDS_AUTO", "auto"}, std::pair{"IDS_WRONGVALUE", "Hibás érték:"},
              std::pair{"IDS_USERDEFINED", "Felhasználói"}, std::pair{"IDS_PRESSUREDIFFERENCEKVERROR", "kv hiba"}})
            lang.SetText(QString::fromLatin1(key), QString::fromUtf8(text));
        // lang is a copy, so it outlives the clearing. The extended language then takes the place
        // of the old one under its own name and serves as both first and second language.
        Languages().ClearLanguages();
        Languages().AddLanguage(lang);
        Languages().SelectLanguage(lang.Name);
        Languages().SelectSecondLanguage(lang.Name);
        // The choosers read the catalogue's lists of names.
        Hierarchy(DeviceDBType::DiffPressController, {{"DPC", "Szabályozók"}});
        Hierarchy(DeviceDBType::OverflowValve, {{"OV", "Szelepek"}});
        // The second string of a pair is the group the name hangs under. "Idomok" therefore
        // becomes a tree node of its own, which the point test selects to show that a group cannot
        // be added.
        Hierarchy(DeviceDBType::PointResist, {{"T-idom", "Idomok"}, {"Osztó", "Idomok"}, {"Szűkítő", "Idomok"}});
        RegisterNetworkElementDialogs();
    }

    // Fills a fresh hierarchy for one device type from name and path pairs and saves it to the
    // fixture's store. The strings are read as UTF-8 because several carry accents.
    void Hierarchy(qint16 type, std::initializer_list<std::pair<const char *, const char *>> items)
    {
        DeviceDBHierarchy h;
        h.SetType(type);
        for (const auto &[name, path] : items)
            h.AddOrUpdate(QString::fromUtf8(name), QString::fromUtf8(path), false, 0, 0);
        h.Save(Store());
    }

    // Searches the form's children at any depth by type and object name. A function that returns a
    // value cannot use ASSERT, so a missing control is reported by name and null is returned.
    // Callers that use the result directly rely on the control being there.
    template <class T>
    static T *Find(QWidget &form, const char *name)
    {
        T *w = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Walks the whole tree, nested nodes included, and returns the first item whose first column
    // equals the text, or null when none does.
    static QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
};

// Follows one fitting from an empty point to the stored item, then opens a second form on the same
// point to see how the stored state comes back.
TEST_F(ElementDialogsTest, PointTakesAFittingItsSizeAndTheOtherPoint)
{
    TNormalPoint point;
    point.SetName(QStringLiteral("P1"));
    point.ConnectionPoint[0].SetName(QStringLiteral("P1"));
    point.ConnectionPoint[1].SetName(QStringLiteral("Régi"));
    TPointModifyForm form(nullptr, &point);
    auto *add = Find<QPushButton>(form, "AddButton");
    auto *tree = Find<QTreeWidget>(form, "ResistTreeView");
    // No fitting yet: nothing to choose from but the catalogue.
    EXPECT_TRUE(Find<QLabel>(form, "Type")->text().isEmpty());
    EXPECT_EQ(Find<QComboBox>(form, "Size")->count(), 0);
    // The form is never shown, so isVisible would be false for any control. isHidden tells whether
    // the dialog itself has hidden the group.
    EXPECT_TRUE(Find<QGroupBox>(form, "OtherPointGroupBox")->isHidden());
    EXPECT_FALSE(add->isEnabled());
    // A group node carries no fitting.
    tree->setCurrentItem(Node(tree, QStringLiteral("Idomok")));
    EXPECT_FALSE(add->isEnabled());
    tree->setCurrentItem(Node(tree, QStringLiteral("T-idom")));
    ASSERT_TRUE(add->isEnabled());
    // Set after the form was built, so that the check after the click proves that adding a fitting
    // empties the recommended size in the point itself, without waiting for OK.
    point.RecommendedSize = QStringLiteral("DN15");
    add->click();
    EXPECT_EQ(Find<QLabel>(form, "Type")->text(), QStringLiteral("T-idom"));
    EXPECT_TRUE(point.RecommendedSize.isEmpty());
    auto *group = Find<QGroupBox>(form, "OtherPointGroupBox");
    EXPECT_FALSE(group->isHidden());
    // The caption depends on the fitting: a T-piece calls the other point "Leágazás", while the
    // distributor in the next test calls it "Másik".
    EXPECT_EQ(group->title(), QStringLiteral("Leágazás"));
    EXPECT_TRUE(Find<QComboBox>(form, "DealerMode")->isHidden());
    Choose(Find<QComboBox>(form, "Size"), QStringLiteral("DN20"));
    // Replaces "Régi", the name the second connection had at the start. OK must carry the new one
    // into ConnectionPoint[1].
    TypeInto(Find<QLineEdit>(form, "OtherPointName"), QStringLiteral("P7"));
    Find<QCheckBox>(form, "Listing")->setChecked(false);
    Find<QPushButton>(form, "OK")->click();
    EXPECT_EQ(form.result(), int(IDOK));
    EXPECT_EQ(point.Type, QStringLiteral("T-idom"));
    EXPECT_EQ(point.Size, QStringLiteral("DN20"));
    EXPECT_EQ(point.ConnectionPoint[1].Name, QStringLiteral("P7"));
    EXPECT_EQ(point.Listing, 0);

    // The automatic entry stores an empty size.
    TPointModifyForm again(nullptr, &point);
    // The point still holds DN20 from the first form, so an empty size afterwards can only come
    // from this choice.
    Choose(Find<QComboBox>(again, "Size"), QStringLiteral("auto"));
    Find<QPushButton>(again, "OK")->click();
    EXPECT_TRUE(point.Size.isEmpty());
    // The node chosen at the last OK is preselected.
    ASSERT_NE(Find<QTreeWidget>(again, "ResistTreeView")->currentItem(), nullptr);
    EXPECT_EQ(Find<QTreeWidget>(again, "ResistTreeView")->currentItem()->text(0), QStringLiteral("T-idom"));
}

// The distributor has a mode list that a T-piece hides, and the other point's group appears with
// mode 2 and disappears again with mode 0.
TEST_F(ElementDialogsTest, DistributorShowsTheOtherPointOnlyForThroughConnection)
{
    TNormalPoint point;
    point.SetName(QStringLiteral("O1"));
    point.Type = QStringLiteral("Osztó");
    point.ConnectionPoint[1].SetName(QStringLiteral("Marad"));
    TPointModifyForm form(nullptr, &point);
    auto *mode = Find<QComboBox>(form, "DealerMode");
    auto *group = Find<QGroupBox>(form, "OtherPointGroupBox");
    ASSERT_FALSE(mode->isHidden());
    EXPECT_TRUE(group->isHidden());
    // The index change and the activated signal go together, as in Choose, but by index because
    // the wording of the entries does not matter here.
    mode->setCurrentIndex(2);
    emit mode->activated(2);
    EXPECT_FALSE(group->isHidden());
    EXPECT_EQ(group->title(), QStringLiteral("Másik"));
    // Typed while the group is showing, then the group is hidden again. OK must drop this name, so
    // the connection keeps "Marad" although the edit field still had other text.
    Find<QLineEdit>(form, "OtherPointName")->setText(QStringLiteral("Eldobott"));
    mode->setCurrentIndex(0);
    emit mode->activated(0);
    EXPECT_TRUE(group->isHidden());
    Find<QPushButton>(form, "OK")->click();
    EXPECT_EQ(point.DealerMode, 0);
    EXPECT_EQ(point.ConnectionPoint[1].Name, QStringLiteral("Marad"));
}

// One OK with a bad field and one with the field corrected. The first must leave the dialog open,
// the second must store the values typed before it.
TEST_F(ElementDialogsTest, RegulatorTakesTypedValuesAndRefusesABadOne)
{
    TPressureDifference regulator;
    regulator.SetName(QStringLiteral("A\u2014B"));
    regulator.Hydraulic.Valve[0].Type = QStringLiteral("DPC");
    // Cooling is marked active on purpose. Without an open network the form still starts on
    // heating, and OK swaps the two flags, which the last two checks confirm.
    regulator.Hydraulic.Modes[0].Active = 0;
    regulator.Hydraulic.Modes[1].Active = 1;
    TPressureDifferenceModifyForm form(nullptr, &regulator);
    EXPECT_EQ(Find<QComboBox>(form, "Type")->currentText(), QStringLiteral("DPC"));
    EXPECT_EQ(Find<QLabel>(form, "ReferencePressureInterval")->text(), QStringLiteral("5000 - 30000 Pa"));
    EXPECT_TRUE(Find<QRadioButton>(form, "ByHeating")->isChecked());
    Choose(Find<QComboBox>(form, "Size"), QStringLiteral("DN20"));
    TypeInto(Find<QLineEdit>(form, "ReferencePointName"), QStringLiteral("R1"));
    // The field accepts an expression: 2*5000 is evaluated, and 10000 is what reaches the
    // regulator.
    Find<QLineEdit>(form, "ReferencePressure")->setText(QStringLiteral("2*5000"));
    Find<QLineEdit>(form, "MinimalPressureLoss")->setText(QStringLiteral("zz"));
    Find<QPushButton>(form, "OK")->click();
    // The dialog is not run modally, so result() becomes IDOK only once OK has been accepted. A
    // refused value leaves it at something else.
    EXPECT_NE(form.result(), int(IDOK));
    // The message names the field.
    EXPECT_TRUE(Find<QLabel>(form, "StatusBar")->text().startsWith(QStringLiteral("Szabályozószelep minimális nyomásesése:")))
        << qPrintable(Find<QLabel>(form, "StatusBar")->text());
    Find<QLineEdit>(form, "MinimalPressureLoss")->setText(QStringLiteral("3000"));
    Find<QPushButton>(form, "OK")->click();
    EXPECT_EQ(form.result(), int(IDOK));
    EXPECT_FLOAT_EQ(regulator.ReferencePressure, 10000);
    EXPECT_FLOAT_EQ(regulator.MinimalPressureLoss, 3000);
    EXPECT_EQ(regulator.Hydraulic.Valve[0].Size, QStringLiteral("DN20"));
    EXPECT_EQ(regulator.ReferencePoint.Name, QStringLiteral("R1"));
    // Outside a network calculation OK marks the heating block active.
    EXPECT_EQ(regulator.Hydraulic.Modes[0].Active, 1);
    EXPECT_EQ(regulator.Hydraulic.Modes[1].Active, 0);
}

// The counterpart of the previous test: with a calculation open, the mode and the reference point
// belong to the calculation, so the dialog shows them but does not let them be changed.
TEST_F(ElementDialogsTest, RegulatorInACoolingCalculationKeepsItsModesAndReference)
{
    // The context is set before the form is constructed, because the locked controls and the
    // chosen mode are checked straight after construction. Stream index 1 goes with Modes[1], the
    // cooling block.
    ProgramHydraulicContext().NetworkOpen = true;
    ProgramHydraulicContext().StreamIndex = 1;
    TPressureDifference regulator;
    regulator.SetName(QStringLiteral("A\u2014B"));
    regulator.ReferencePoint.SetName(QStringLiteral("R1"));
    regulator.Hydraulic.Modes[0].Active = 0;
    regulator.Hydraulic.Modes[1].Active = 1;
    // Only the cooling block gets this number, so the label reading 321 shows that the form took
    // its figures from Modes[1].
    regulator.Hydraulic.Modes[1].Volume = 321;
    TPressureDifferenceModifyForm form(nullptr, &regulator);
    EXPECT_FALSE(Find<QLineEdit>(form, "ReferencePointName")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(form, "ByHeating")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(form, "ByCooling")->isChecked());
    EXPECT_EQ(Find<QLabel>(form, "Volume")->text(), QStringLiteral("321"));
    Find<QPushButton>(form, "OK")->click();
    EXPECT_EQ(form.result(), int(IDOK));
    // OK must not move the active flag to heating here, unlike in the test without an open
    // network.
    EXPECT_EQ(regulator.Hydraulic.Modes[0].Active, 0);
    EXPECT_EQ(regulator.Hydraulic.Modes[1].Active, 1);
}

// Opening pressure, volume and maximum pressure are tied by the valve's line, and the mode says
// which one is calculated. The field of that one is locked, the other two are typed.
TEST_F(ElementDialogsTest, LimiterComputesTheValueOfItsModeFromTheOtherTwo)
{
    TPressureLimiter limiter;
    limiter.SetName(QStringLiteral("A\u2014B"));
    limiter.Hydraulic.Valve[0].Type = QStringLiteral("OV");
    // In this mode the opening pressure is the result, which is why its field starts disabled
    // while the volume can be edited.
    limiter.CalculationMode = TPressureLimiter::ComputeOpenPressure;
    limiter.OpenPressure = 20000;
    limiter.Volume = 0.5f;
    limiter.MaxPressure = 30000;
    TPressureLimiterModifyForm form(nullptr, &limiter);
    // An empty size opens on the valve's first size.
    EXPECT_EQ(Find<QComboBox>(form, "Size")->currentText(), QStringLiteral("DN20"));
    EXPECT_EQ(Find<QLabel>(form, "OpenPressureInterval")->text(), QStringLiteral("10000 - 40000 Pa"));
    auto *open = Find<QLineEdit>(form, "OpenPressure");
    auto *volume = Find<QLineEdit>(form, "Volume");
    auto *pressure = Find<QLineEdit>(form, "Pressure");
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(volume->isEnabled());
    // setText works on a disabled field too. It gives the mode change below a known opening
    // pressure, whatever the form had worked out for it.
    open->setText(QStringLiteral("20000"));
    // Entry 1 is ComputeVolume, as the check after OK shows. It is picked through its own text, so
    // the test does not depend on the wording.
    Choose(Find<QComboBox>(form, "CalculationMode"), Find<QComboBox>(form, "CalculationMode")->itemText(1));
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_TRUE(pressure->isEnabled());
    // (30000 - 20000) Pa on the line of 5000 Pa per m³/h.
    EXPECT_EQ(volume->text(), QStringLiteral("2"));

    // A negative opening pressure is refused.
    open->setText(QStringLiteral("-5"));
    Find<QPushButton>(form, "OK")->click();
    EXPECT_NE(form.result(), int(IDOK));
    EXPECT_EQ(Find<QLabel>(form, "StatusBar")->text(), QStringLiteral("Nyitási nyomáskülönbség: Hibás érték: -5"));
    // The refused -5 must not have reached the item, which still holds its starting value.
    EXPECT_FLOAT_EQ(limiter.OpenPressure, 20000);
    // No editingFinished is sent this time, yet the stored volume must follow the new pressure:
    // (30000 - 25000) / 5000 = 1 m³/h.
    open->setText(QStringLiteral("25000"));
    Find<QPushButton>(form, "OK")->click();
    EXPECT_EQ(form.result(), int(IDOK));
    EXPECT_EQ(limiter.CalculationMode, TPressureLimiter::ComputeVolume);
    EXPECT_FLOAT_EQ(limiter.OpenPressure, 25000);
    EXPECT_FLOAT_EQ(limiter.Volume, 1);
    EXPECT_EQ(limiter.Hydraulic.Valve[0].Size, QStringLiteral("DN20"));
}

// Clicks through the four kinds first, then fills in the form for the last of them, with two
// refused attempts before the one that is stored.
TEST_F(ElementDialogsTest, HeatChangerKindsShowTheirPagesAndValuesReachTheItem)
{
    THeatChanger changer(&options);
    changer.SetName(QStringLiteral("HC"));
    // With no medium type on either side the form has nothing to match in the catalogue, which
    // leads to the user-defined entry checked further down.
    changer.Primer.Modes[0].Medium.MediumType.clear();
    changer.Secunder.Modes[0].Medium.MediumType.clear();
    THeatChangerModifyForm form(nullptr, &changer);
    auto *tabs = Find<QTabWidget>(form, "PageControl1");
    // Tab visibility is asked for by index, so the page widgets are turned into indexes once.
    // Hiding a tab in Qt does not shift the indexes of the others.
    const int hydraulics = tabs->indexOf(Find<QWidget>(form, "HydraulicsPage"));
    const int tank = tabs->indexOf(Find<QWidget>(form, "TankPage"));
    // One row per kind: the button, the sub-type it sets, and whether the primary side with its
    // hydraulics page and the tank page are shown. The heat exchanger comes last because it shows
    // both, and the rest of the test types into the tank page.
    const struct {
        const char *Button;
        qint16 SubType;
        bool Primary, Tank;
    } kinds[] = {
        {"Type4Button", THeatChanger::HeatingCartridge, false, true},
        {"Type2Button", THeatChanger::MixingValve1, true, false},
        {"Type3Button", THeatChanger::MixingValve2, true, false},
        {"Type1Button", THeatChanger::HeatExchanger, true, true},
    };
    for (const auto &k : kinds) {
        Find<QToolButton>(form, k.Button)->click();
        // The click writes the sub-type into the item at once, before any OK.
        EXPECT_EQ(changer.SubType, k.SubType) << k.Button;
        EXPECT_EQ(!Find<QGroupBox>(form, "GroupBox3")->isHidden(), k.Primary) << k.Button;
        EXPECT_EQ(tabs->isTabVisible(hydraulics), k.Primary) << k.Button;
        EXPECT_EQ(tabs->isTabVisible(tank), k.Tank) << k.Button;
    }
    // A medium the catalogue lacks is the user's: its properties are typed.
    auto *medium = Find<QComboBox>(form, "SecunderMediumType");
    EXPECT_EQ(medium->currentText(), QStringLiteral("Felhasználói"));
    EXPECT_FALSE(Find<QLineEdit>(form, "SecunderRo")->isReadOnly());

    TypeInto(Find<QLineEdit>(form, "SecunderForwardTemperature"), QStringLiteral("55"));
    Find<QLineEdit>(form, "SecunderNodeName1")->setText(QStringLiteral("S1"));
    Find<QLineEdit>(form, "SecunderRo")->setText(QStringLiteral("990"));
    // A negative kv is refused, and the message names the field together with the heating mode it
    // belongs to.
    Find<QLineEdit>(form, "SecunderkvValue")->setText(QStringLiteral("-1"));
    Find<QPushButton>(form, "OK")->click();
    EXPECT_NE(form.result(), int(IDOK));
    EXPECT_EQ(Find<QLabel>(form, "StatusBar")->text(), QStringLiteral("kv érték [m³/h]: (fűtés) Hibás érték: -1"));
    // Now that kv is right, the next bad field is reported instead. The status line holds one
    // message at a time.
    Find<QLineEdit>(form, "SecunderkvValue")->setText(QStringLiteral("4"));
    Find<QLineEdit>(form, "SecunderNodeSize1")->setText(QStringLiteral("x"));
    Find<QPushButton>(form, "OK")->click();
    EXPECT_NE(form.result(), int(IDOK));
    EXPECT_EQ(Find<QLabel>(form, "StatusBar")->text(), QStringLiteral("Előremenő: Hibás érték: x"));
    // -1 is a valid node size, although the same number was refused as a kv, and it is stored as
    // -1.
    Find<QLineEdit>(form, "SecunderNodeSize1")->setText(QStringLiteral("-1"));
    Find<QLineEdit>(form, "PlusVolume")->setText(QStringLiteral("150"));
    Find<QPushButton>(form, "OK")->click();
    ASSERT_EQ(form.result(), int(IDOK)) << qPrintable(Find<QLabel>(form, "StatusBar")->text());
    EXPECT_FLOAT_EQ(changer.Secunder.Modes[0].Medium.ForwardTemperature, 55);
    EXPECT_FLOAT_EQ(changer.Secunder.Modes[0].Medium.Ro, 990);
    EXPECT_FLOAT_EQ(changer.Modes[0].kv, 4);
    EXPECT_EQ(changer.Secunder.ConnectionPoint[0].Name, QStringLiteral("S1"));
    EXPECT_EQ(changer.Secunder.ConnectionPoint[0].Size, -1);
    EXPECT_FLOAT_EQ(changer.ExpansionTank.PlusVolume, 150);
    // The total is derived at OK: the network's volume plus the 150 typed into the form.
    EXPECT_FLOAT_EQ(changer.ExpansionTank.SumVolume, changer.ExpansionTank.NetworkVolume + 150);
}

// The items' Modify runs the registered dialog on a copy: Cancel leaves the
// item as it was, OK takes the copy over.
TEST_F(ElementDialogsTest, ModifyEditsACopyThatOnlyOKKeeps)
{
    // The runner's lambda holds this by reference, so changing it between calls decides whether
    // the next dialog is cancelled or confirmed.
    bool confirm = false;
    // One runner serves all four dialogs. It looks for controls by name and changes those it
    // finds, so a dialog without a given control simply skips that step.
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        if (auto *type = dialog.findChild<QComboBox *>(QStringLiteral("CalculationMode")))
            type->setCurrentIndex(2);
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("ReferencePointName")))
            name->setText(QStringLiteral("Új"));
        // Takes the last size on offer. For the T-piece at the end of the test that is DN20. An
        // empty list gives index -1, which means no selection.
        if (auto *size = dialog.findChild<QComboBox *>(QStringLiteral("Size")))
            size->setCurrentIndex(size->count() - 1);
        if (auto *plus = dialog.findChild<QLineEdit *>(QStringLiteral("PlusVolume")))
            plus->setText(QStringLiteral("77"));
        // The controls have already been changed at this point, so a cancelled run proves that the
        // edits stay out of the item.
        if (!confirm)
            return int(IDCANCEL);
        // Goes through the real OK button, so the dialog's own checks run. The result is IDOK only
        // if they pass.
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        return dialog.result();
    });
    TPressureLimiter limiter;
    limiter.Hydraulic.Valve[0].Type = QStringLiteral("OV");
    TPressureDifference regulator;
    regulator.ReferencePoint.SetName(QStringLiteral("Régi"));
    THeatChanger changer(&options);
    // Cancel comes before OK on the same items, so the first round can be compared with their
    // starting values: ComputeOpenPressure, "Régi" and an extra volume of 0.
    for (const bool ok : {false, true}) {
        confirm = ok;
        EXPECT_EQ(limiter.Modify(nullptr), ok);
        EXPECT_EQ(limiter.CalculationMode, ok ? TPressureLimiter::ComputeMaxPressure : TPressureLimiter::ComputeOpenPressure);
        EXPECT_EQ(regulator.Modify(nullptr), ok);
        EXPECT_EQ(regulator.ReferencePoint.Name, ok ? QStringLiteral("Új") : QStringLiteral("Régi"));
        EXPECT_EQ(changer.Modify(nullptr), ok);
        EXPECT_FLOAT_EQ(changer.ExpansionTank.PlusVolume, ok ? 77 : 0);
    }
    // Runs after the loop, when confirm is still true, so this dialog is accepted at the first
    // call.
    TNormalPoint point;
    point.SetName(QStringLiteral("P"));
    point.Type = QStringLiteral("T-idom");
    EXPECT_TRUE(point.Modify(nullptr));
    EXPECT_EQ(point.Size, QStringLiteral("DN20"));
}

} // namespace

namespace {

// Every caption, label, button, tab and list entry of the dialog: none may be
// a language key.
QStringList KeysShown(QWidget &form)
{
    // Gathers one "object name: text" entry for each offending text, so that a failure tells which
    // control to look at. An empty list means no key was found.
    QStringList keys;
    const auto check = [&](const QString &where, const QString &text) {
        // The prefix is looked for anywhere in the text, which also catches a key joined to other
        // words.
        if (text.contains(QStringLiteral("IDS_")))
            keys << where + QStringLiteral(": ") + text;
    };
    check(form.objectName(), form.windowTitle());
    // findChildren goes through all levels and does not care about visibility, so controls hidden
    // in the current state of the dialog are checked as well.
    for (const QLabel *w : form.findChildren<QLabel *>())
        check(w->objectName(), w->text());
    for (const QAbstractButton *w : form.findChildren<QAbstractButton *>())
        check(w->objectName(), w->text());
    for (const QGroupBox *w : form.findChildren<QGroupBox *>())
        check(w->objectName(), w->title());
    // All entries are read, not just the current one, because a key further down the list would
    // show only when it is opened.
    for (const QComboBox *w : form.findChildren<QComboBox *>())
        for (int i = 0; i < w->count(); ++i)
            check(w->objectName(), w->itemText(i));
    for (const QTabWidget *w : form.findChildren<QTabWidget *>())
        for (int i = 0; i < w->count(); ++i)
            check(w->objectName(), w->tabText(i));
    return keys;
}

} // namespace

// The dialogs in the program's English: translated captions, and no key
// on screen.
TEST_F(ElementDialogsTest, TheDialogsInEnglishShowNoKey)
{
    // Has to come before the forms are created, as it replaces the fixture's language that SetUp
    // selected. If English cannot be selected the test stops here, since the checks below would
    // have no meaning.
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    TNormalPoint point;
    point.Type = QStringLiteral("Osztó");
    TPointModifyForm pointForm(nullptr, &point);
    EXPECT_TRUE(pointForm.windowTitle().startsWith(QStringLiteral("Network point")));
    EXPECT_EQ(Find<QPushButton>(pointForm, "Cancel")->text(), QStringLiteral("Cancel"));
    TPressureDifference regulator;
    TPressureDifferenceModifyForm regulatorForm(nullptr, &regulator);
    EXPECT_EQ(Find<QLabel>(regulatorForm, "Label9")->text(), QStringLiteral("Reference point:"));
    TPressureLimiter limiter;
    TPressureLimiterModifyForm limiterForm(nullptr, &limiter);
    // The same entry 1 that stands for ComputeVolume in the limiter's test.
    EXPECT_EQ(Find<QComboBox>(limiterForm, "CalculationMode")->itemText(1), QStringLiteral("the maximum flow to pass"));
    THeatChanger changer(&options);
    THeatChangerModifyForm changerForm(nullptr, &changer);
    EXPECT_TRUE(Find<QToolButton>(changerForm, "Type4Button")->text().startsWith(QStringLiteral("Heating cartridge\nElectric")))
        << qPrintable(Find<QToolButton>(changerForm, "Type4Button")->text());
    for (QWidget *form : std::initializer_list<QWidget *>{&pointForm, &regulatorForm, &limiterForm, &changerForm})
        EXPECT_TRUE(KeysShown(*form).isEmpty()) << qPrintable(KeysShown(*form).join(QLatin1Char('\n')));
}

// The hydraulic page of every element dialog: its selection button edits
// the selection set and refills the type lists from it, the element keeping
// its types; while a cooling calculation is open the page shows it and
// locks the connection names.
TEST_F(ElementDialogsTest, TheHydraulicPageFollowsTheSelectionSetAndAnOpenCalculation)
{
    // Shared by reference with the catalogue's functions below: the edit function sets it, and the
    // next request for names gives the shorter list.
    bool narrowed = false;
    int edits = 0;
    HydraulicPageCatalogue catalogue;
    // Answers for tubes alone and returns an empty list for any other type. Before the edit there
    // are two names, afterwards just "Cső".
    catalogue.Names = [&](qint16 type, bool, quint16) {
        if (type != DeviceDBType::Tube)
            return QStringList();
        return narrowed ? QStringList{QStringLiteral("Cső")} : QStringList{QStringLiteral("Cső"), QStringLiteral("Másik")};
    };
    // Stands in for the user narrowing the selection set. It counts its calls and returns true.
    catalogue.EditSelectionSet = [&](QWidget *) {
        ++edits;
        narrowed = true;
        return true;
    };
    SetHydraulicPageCatalogue(catalogue);
    QWidget host;
    auto *status = new QLabel(&host);
    status->setProperty("Tag", 34);
    // The pointer is not kept because the host owns the page as its parent. The test reaches the
    // page's controls through the host by name.
    new THydraulicPage(&host);
    THydraulic h;
    h.Kind = KindConsumer;
    h.Tube.Type = QStringLiteral("Másik");
    h.ConnectionPoint[0].SetName(QStringLiteral("E"));
    THydraulicDialogPage page(h);
    page.FillDialogPage(&host);
    auto *tubes = host.findChild<QComboBox *>(QStringLiteral("TubeType"));
    ASSERT_EQ(tubes->count(), 2);
    auto *selection = host.findChild<QPushButton *>(QStringLiteral("Button7"));
    ASSERT_NE(selection, nullptr);
    selection->click();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(tubes->count(), 1);
    // "Másik" is no longer among the entries, yet the box still shows it. Refilling the list must
    // not replace the element's type with the one name left.
    EXPECT_EQ(tubes->currentText(), QStringLiteral("Másik"));
    EXPECT_EQ(h.Tube.Type, QStringLiteral("Másik"));

    ProgramHydraulicContext().NetworkOpen = true;
    ProgramHydraulicContext().StreamIndex = 1;
    // A second page object over the same element and host, made after the context was set, so that
    // filling the controls again picks up the open cooling calculation.
    THydraulicDialogPage calculated(h);
    calculated.FillDialogPage(&host);
    EXPECT_FALSE(host.findChild<QLineEdit *>(QStringLiteral("NodeName1"))->isEnabled());
    EXPECT_FALSE(host.findChild<QRadioButton *>(QStringLiteral("ByHeating"))->isEnabled());
    EXPECT_TRUE(host.findChild<QRadioButton *>(QStringLiteral("ByCooling"))->isChecked());
}
