// The section, consumer, name-prompt, node-rule, pressure-difference,
// expansion-vessel, floor-heating field, radiator-type and circuit-chart
// dialogs, driven through their named controls: a value typed and OK gives
// the element's stored fields, a bad value is refused with a message naming
// the field or the element and leaves the element as it was.

#include "app/catalogue/CatalogueServices.h"
#include "app/dialogs/ModalRunner.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/LanguageFiles.h"
#include "platform/Xml.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/PointResistDBItem.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "hydraulics/emitters/FloorHeatingRooms.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "hydraulics/network/NormalSection.h"
#include "model/rooms/FloorHeatingField.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "../NetworkUiTestSupport.h"
#include "ui/network/sections/ConsumerModifyForm.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include "ui/network/sections/DpDispForm.h"
#include "ui/network/sections/ExpansionTankModifyForm.h"
#include "ui/network/sections/FieldAreaModifyForm.h"
#include "ui/network/sections/FieldPanelModifyForm.h"
#include "ui/network/sections/NewSectionItemForm.h"
#include "ui/network/sections/SectionDialogs.h"
#include "ui/network/sections/SectionModifyForm.h"
#include "ui/network/sections/SelectPointRulesForm.h"
#include "ui/network/sections/SelectRadiatorTypeForm.h"
#include "ui/network/sections/TemperaturePressurelossDiagramForm.h"
#include "ui/options/ProjektOptionsForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the dialogs in two ways: through an element's own Modify(), with a ScopedModalRunner
// callback acting as the user, or by building the form directly and calling its handlers. What was
// stored is then read from the element, and what was refused from the status line or the recorded
// prompts. The fixture loads the starter catalogue into a device database in a temporary folder,
// and the names here must match entries of that catalogue. The closing tests switch to the shipped
// language files and check the texts and the layout of the windows.
const QString SteelPipe = QString::fromUtf8("Acélcső EN 10255 közepes");
const QString Water = QString::fromUtf8("Víz");
const QString FloorSystem = QString::fromUtf8("Padlófűtés EN 1264 A típus");

// QLineEdit::setText does not emit editingFinished, which a user causes by leaving the field or
// pressing Enter. Emitting it here runs the recalculation tied to that signal; tests that call
// setText alone leave the reading to a later step such as OK.
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// Finds a control by its object name. A missing one is reported under that name, but null is still
// returned, because a fatal assertion cannot be used in a function that returns a value.
template <class T>
T *Control(QWidget &form, const char *name)
{
    T *w = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// One room, 7, with one floor-heating field, 1, of the starter system.
class OneRoomField : public FloorHeatingRoomSource {
public:
    // Changeable, so a test can put the room on another heating system before it builds a form.
    QString System = FloorSystem;
    bool FieldOfRoom(qint32 roomID, qint16 fieldID, FloorHeatingField &field, QString &roomName) override
    {
        // Another room or field number gives false, which is how a test reaches the dialogs'
        // message about a missing room field.
        if (roomID != 7 || fieldID != 1)
            return false;
        field.Type = System;
        field.Distance = 150;
        field.A = 20;
        field.FieldID = 1;
        roomName = QStringLiteral("Nappali");
        return true;
    }
    bool RoomTemperatures(qint32, float &heating, float &cooling) override
    {
        heating = 20;
        cooling = 26;
        return true;
    }
    // Hands back the field number asked for, so no new field is made on behalf of the dialog.
    bool ProvideField(qint32, qint16 fieldID, float, qint16 &providedID, QString &) override
    {
        providedID = fieldID;
        return true;
    }
    bool PushTemperatures(qint32, qint16, float, float, float, float) override { return true; }
};

class SectionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare status lines and prompts with these short texts. The placeholders are
        // filled in when a message is shown: "at most %d, now %d" turns into "at most 32, now 47".
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_AUTO", "auto"},
                       {"IDS_USERDEFINED", "Felhasználói"},
                       {"IDS_PATHMACROID", "$U"},
                       {"IDS_PARTPATHMACROID", "$P"},
                       {"IDS_PATHMACRONAME", "útvonalnév"},
                       {"IDS_PARTPATHMACRONAME", "részleges útvonal"},
                       {"IDS_ITEMNAMEEXIST", "name exists"},
                       {"IDS_NODENAMESEPARATOR", "separator in a node name"},
                       {"IDS_SECTIONNAMELIMIT", "at most %d together"},
                       {"IDS_SECTIONNAMETOOLONG", "at most %d, now %d"},
                       {"IDS_RENAMENETWORKELEMENT", "Renaming"},
                       {"IDS_SECTIONENDSFROMNAME", "ends from the name: rename it"},
                       {"IDS_SAMEPOINTSQUESTION", "%s and %s are joined by %s already. Add?"},
                       {"IDS_SECTIONWITHOUTPOINTS", "section %s joins no points"},
                       {"IDS_CONSUMERMEDIUMMISSING", "medium %1 of %2 missing"},
                       {"IDS_ROUNDFIELDROOMMISSING", "room field of %s missing"},
                       {"IDS_TOBIGSURFACE", "too big"},
                       {"IDS_NOTINTEGER", "not a whole number:"},
                       {"IDS_NEEDTUBETYPE", "need pipe type"},
                       {"IDS_NEEDVALVETYPE", "need valve type"},
                       {"IDS_NEEDTUBETYPEFORAUTO", "need pipe type for auto"},
                       {"IDS_SURFACETEMPERRORBYTEMP", "too hot below %.1f"},
                       {"IDS_SURFACETEMPERRORBYTEMP2", "too hot everywhere"}});
        languages.Install();
        // The database has to exist before the catalogue is loaded into it. It lies in the
        // fixture's temporary folder, so each test starts with its own.
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        // Fatal, because the dialogs look up pipes, media and radiators in this catalogue and
        // their checks would mean nothing without it.
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        RegisterSectionDialogs();
        // The room source is shared by the program and belongs to the fixture, so the former one
        // is kept and put back in TearDown before this one is destroyed.
        m_previousRooms = SetFloorHeatingRooms(&rooms);
    }
    void TearDown() override { SetFloorHeatingRooms(m_previousRooms); }

    // Gives a section with a valid pipe and a length of 3, so that a test decides through the name
    // alone whether OK can find two end points.
    static TNormalSection Section(const QString &name)
    {
        TNormalSection section;
        section.SetName(name);
        section.Hydraulic.Tube.Type = SteelPipe;
        section.Hydraulic.Tube.Size = QStringLiteral("DN20");
        section.Hydraulic.Tube.Length = 3;
        return section;
    }

    // Gives a consumer of 5000 W at 70/50 °C, a spread of 20 K, with only mode 0 filled in. An
    // empty medium name means user-defined. The specific heat of 4180 differs from the 4182 that
    // the catalogue's water has at 60 °C, which lets a test tell stored values from recalculated
    // ones.
    static TConsumer Consumer(const QString &medium)
    {
        TConsumer consumer;
        consumer.SetName(QStringLiteral("A—B"));
        consumer.Hydraulic.Tube.Type = SteelPipe;
        consumer.Hydraulic.Tube.Size = QStringLiteral("DN20");
        TMedium &m = consumer.Hydraulic.Modes[0].Medium;
        m.ForwardTemperature = 70;
        m.BackwardTemperature = 50;
        m.MediumType = medium;
        m.Ro = 990;
        m.Nu = 5e-7f;
        m.SpecificHeat = 4180;
        consumer.Hydraulic.Modes[0].Power = 5000;
        return consumer;
    }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    OneRoomField rooms;
    FloorHeatingRoomSource *m_previousRooms = nullptr;
};

// --- section data dialog ---------------------------------------------------

TEST_F(SectionDialogsTest, SectionDialogStoresTheTypedLengthOnOKAndRefusesWhatItMust)
{
    // The first two cases differ in the length, the last two in the name: "AB" has no separator
    // and "A—" has nothing after it, so both are refused although 12.5 is a good length.
    const struct {
        const char *Name;
        const char *Length;
        bool Ok;
        const char *Status; // part of the status line after OK
    } cases[] = {
        {"A—B", "12.5", true, ""},
        {"A—B", "abc", false, "Hossz: "},
        {"AB", "12.5", false, "section AB joins no points"},
        {"A—", "12.5", false, "section A— joins no points"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TNormalSection section = Section(QString::fromUtf8(c.Name));
        const TNormalSection before = section;
        QString status;
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TSectionModifyForm &>(dialog);
            // The dialog's kind and the section's name, not an empty group
            // path in front of the name.
            EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Szakasz adatok módosítása - ") + QString::fromUtf8(c.Name));
            // The ends come from the section's name and are only shown.
            for (const char *end : {"NodeName1", "NodeName2"})
                EXPECT_TRUE(Control<QLineEdit>(form, end)->isReadOnly()) << end;
            Control<QLineEdit>(form, "Length")->setText(QString::fromLatin1(c.Length));
            form.OKClick();
            status = form.StatusBar->text();
            // Modify() takes the callback's value as the outcome of the dialog. A refused OK has
            // to be handed on as a cancel, since nobody else would close the dialog.
            return form.result() == IDOK ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(section.Modify(nullptr), c.Ok);
        if (c.Ok) {
            EXPECT_FLOAT_EQ(section.Hydraulic.Tube.Length, 12.5f);
            // The end points are taken from the name when OK succeeds: "A—B" gives A and B.
            EXPECT_EQ(section.Hydraulic.ConnectionPoint[0].Name, QStringLiteral("A"));
            EXPECT_EQ(section.Hydraulic.ConnectionPoint[1].Name, QStringLiteral("B"));
        } else {
            EXPECT_FALSE(status.isEmpty());
            EXPECT_TRUE(status.startsWith(QString::fromUtf8(c.Status))) << qPrintable(status);
            EXPECT_FLOAT_EQ(section.Hydraulic.Tube.Length, before.Hydraulic.Tube.Length);
        }
    }
}

// --- consumer dialog -------------------------------------------------------

TEST_F(SectionDialogsTest, ConsumerDialogDerivesTheMassFlowFromTheTypedPowerOnOK)
{
    TConsumer consumer = Consumer(Water);
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TConsumerModifyForm &>(dialog);
        // The power is the given quantity on opening, so the flow field is read-only and follows
        // from it.
        EXPECT_TRUE(form.DefinedPower->isChecked());
        EXPECT_TRUE(form.Volume[0]->isReadOnly());
        EXPECT_EQ(form.MediumType->currentText(), Water);
        TypeInto(form.Power[0], QStringLiteral("6000"));
        form.OKClick();
        return form.result();
    });
    ASSERT_TRUE(consumer.Modify(nullptr));
    const ModeData &d = consumer.Hydraulic.Modes[0];
    EXPECT_FLOAT_EQ(d.Power, 6000);
    EXPECT_EQ(d.Medium.MediumType, Water);
    // The catalogue's water at the mean temperature, not the stored 4180.
    EXPECT_NE(d.Medium.SpecificHeat, 4180.0f);
    // Power over specific heat and spread gives kg/s, and 3600 turns it into kg/h: 6000 / 4182 /
    // 20 × 3600 is about 258. The spread of 20 is the consumer's 70 less 50 °C.
    EXPECT_NEAR(d.Volume, 6000.0 / d.Medium.SpecificHeat * 3600 / 20, 1e-3);
}

// A catalogue medium's properties are only shown, as every number is shown
// (the water's viscosity at 60 °C, 4.740081e-7 m²/s, with its power of ten
// in superscripts); chosen user-defined, they take typing in the form they
// are read in, start from the values shown and are stored on OK.
TEST_F(SectionDialogsTest, ConsumerDialogShowsACatalogueViscosityWithItsPowerOfTenAndTypesItInTheReadForm)
{
    TConsumer consumer = Consumer(Water);
    // Shown numbers use the user's decimal separator, so the expected texts are put together with
    // it instead of a fixed point or comma.
    const QString sep = UserDecimalSeparator();
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TConsumerModifyForm &>(dialog);
        EXPECT_TRUE(form.Nu[0]->isReadOnly());
        EXPECT_EQ(form.Nu[0]->text(), QStringLiteral("4") + sep + QString::fromUtf8("74×10⁻⁷"));
        // The user-defined choice is the last entry of the list, after the catalogue's media.
        const int user = form.MediumType->count() - 1;
        form.MediumType->setCurrentIndex(user);
        EXPECT_FALSE(form.Nu[0]->isReadOnly());
        // Switching to user-defined keeps the value but changes its form, from superscripts to an
        // exponent that can be read back from the field.
        EXPECT_EQ(form.Nu[0]->text(), QStringLiteral("4") + sep + QStringLiteral("74E-7"));
        EXPECT_EQ(form.SpecificHeat[0]->text(), QStringLiteral("4182"));
        TypeInto(form.Nu[0], QStringLiteral("5E-7"));
        form.OKClick();
        return form.result();
    });
    ASSERT_TRUE(consumer.Modify(nullptr));
    const TMedium &m = consumer.Hydraulic.Modes[0].Medium;
    // An empty medium name is how a user-defined medium is stored.
    EXPECT_TRUE(m.MediumType.isEmpty());
    EXPECT_FLOAT_EQ(m.Nu, 5e-7f);
    // The other properties are what their fields show.
    EXPECT_FLOAT_EQ(m.SpecificHeat, 4182);
}

TEST_F(SectionDialogsTest, ConsumerDialogSwitchedToMassFlowShowsTheDerivedPower)
{
    TConsumer consumer = Consumer(Water);
    // No OK follows in this test: the form writes into the consumer while values are typed, and
    // the checks below read the consumer directly.
    TConsumerModifyForm form(nullptr, consumer);
    TypeInto(form.Volume[0], QStringLiteral("100"));
    form.DefinedVolume->setChecked(true);
    // setChecked does not emit clicked, so the signal is sent by hand to make the dialog change
    // over from given power to given flow.
    emit form.DefinedVolume->clicked();
    EXPECT_TRUE(form.Power[0]->isReadOnly());
    EXPECT_FALSE(form.Volume[0]->isReadOnly());
    TypeInto(form.Volume[0], QStringLiteral("200"));
    const ModeData &d = consumer.Hydraulic.Modes[0];
    // The same relation turned round: 200 kg/h × 4182 / 3600 × 20 K is about 4647 W. The field
    // shows a rounded number, hence the wider tolerance in the next check.
    EXPECT_NEAR(d.Power, 200 * d.Medium.SpecificHeat / 3600.0 * 20, 0.5);
    EXPECT_NEAR(form.Power[0]->text().toDouble(), d.Power, 1.0);
}

TEST_F(SectionDialogsTest, ConsumerWithAMediumTheCatalogueLacksOpensUserDefinedAndNamesIt)
{
    TConsumer consumer = Consumer(QStringLiteral("Glikol 30%"));
    TConsumerModifyForm form(nullptr, consumer);
    // With no catalogue entry to take values from, the dialog falls back to the last choice,
    // user-defined, and the stored density of 990 stays in the field and can be edited.
    EXPECT_EQ(form.MediumType->currentIndex(), form.MediumType->count() - 1);
    EXPECT_TRUE(form.StatusBar->text().contains(QStringLiteral("medium Glikol 30% of A—B missing")))
        << qPrintable(form.StatusBar->text());
    EXPECT_FALSE(form.Ro[0]->isReadOnly());
    EXPECT_EQ(form.Ro[0]->text(), QStringLiteral("990"));
}

TEST_F(SectionDialogsTest, ConsumerDialogRefusesANonPositivePropertyNamingItAndStoresNothing)
{
    // The empty medium name makes the consumer user-defined, so the density is a value that the
    // dialog reads and has to check.
    TConsumer consumer = Consumer(QString());
    const TConsumer before = [&] {
        TConsumer c;
        c.Assign(consumer);
        return c;
    }();
    QString status;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TConsumerModifyForm &>(dialog);
        // setText alone is used here, so no editingFinished comes before OK, and OK has to read
        // and check the fields itself.
        form.Power[0]->setText(QStringLiteral("7000"));
        form.Ro[0]->setText(QStringLiteral("-5"));
        form.OKClick();
        status = form.StatusBar->text();
        return form.result() == IDOK ? IDOK : IDCANCEL;
    });
    EXPECT_FALSE(consumer.Modify(nullptr));
    EXPECT_TRUE(status.startsWith(QString::fromUtf8("Sűrűség: "))) << qPrintable(status);
    // The 7000 typed was a good value, yet it is not kept: one refused field leaves the whole
    // consumer as it was.
    EXPECT_FLOAT_EQ(consumer.Hydraulic.Modes[0].Power, before.Hydraulic.Modes[0].Power);
    EXPECT_FLOAT_EQ(consumer.Hydraulic.Modes[0].Medium.Ro, 990);
}

// Opened from a calculated network's graph the consumer's dialog names the
// consumer too, as from its list.
TEST_F(SectionDialogsTest, ConsumerOfACalculatedNetworkKeepsItsMediumLockedAndItsName)
{
    TConsumer consumer = Consumer(Water);
    const QString caption = QString::fromUtf8("Ismert teljesítményű fogyasztó - A—B");
    {
        TConsumerModifyForm form(nullptr, consumer);
        EXPECT_TRUE(form.GroupBox3->isEnabled());
        EXPECT_EQ(form.windowTitle(), caption);
    }
    // Set before the second form is built, because the medium group is already disabled when the
    // constructor returns. The first form, built without the flag, has the same group enabled.
    ProgramHydraulicContext().NetworkOpen = true;
    TConsumerModifyForm form(nullptr, consumer);
    EXPECT_FALSE(form.GroupBox3->isEnabled());
    EXPECT_EQ(form.windowTitle(), caption);
    TNormalSection section = Section(QString::fromUtf8("A—F2"));
    TSectionModifyForm sectionForm(nullptr, section);
    EXPECT_EQ(sectionForm.windowTitle(), QString::fromUtf8("Szakasz adatok módosítása - A—F2"));
}

// A new consumer holds the medium of a new one (4173 J/(kg K)); the dialog
// opens with the values its flow is calculated with, the catalogue's water
// at the mean temperature (80 °C: 4195 J/(kg K)), and keeps them when the
// first power is typed.
TEST_F(SectionDialogsTest, ANewConsumerOpensWithTheMediumValuesItsFlowUses)
{
    TConsumer consumer = Consumer(Water);
    // Both modes get the fresh medium at 90/70 °C and no power, so the values shown for them
    // cannot come from an earlier calculation.
    for (ModeData &d : consumer.Hydraulic.Modes) {
        d.Medium = TMedium();
        d.Medium.MediumType = Water;
        d.Medium.ForwardTemperature = 90;
        d.Medium.BackwardTemperature = 70;
        d.Power = 0;
    }
    // A precondition of the test: if a new medium already held 4195, the texts below would not
    // show that the dialog had looked the value up.
    ASSERT_FLOAT_EQ(consumer.Hydraulic.Modes[0].Medium.SpecificHeat, 4173);
    TConsumerModifyForm form(nullptr, consumer);
    EXPECT_EQ(form.SpecificHeat[0]->text(), QStringLiteral("4195"));
    EXPECT_EQ(form.SpecificHeat[1]->text(), QStringLiteral("4195"));
    TypeInto(form.Power[0], QStringLiteral("10000"));
    EXPECT_EQ(form.SpecificHeat[0]->text(), QStringLiteral("4195"));
    const ModeData &d = consumer.Hydraulic.Modes[0];
    EXPECT_NEAR(d.Medium.SpecificHeat, 4195.08, 0.01);
    // 10000 W / 4195.08 / 20 K × 3600 is about 429 kg/h.
    EXPECT_NEAR(d.Volume, 10000.0 / d.Medium.SpecificHeat * 3600 / 20, 1e-3);
}

// --- new section prompt ----------------------------------------------------

TEST_F(SectionDialogsTest, NewSectionPromptSplitsTheNameAndGivesItBack)
{
    // A prefix found on both ends is taken off and shown by its radio button. Mixed prefixes stay
    // part of the names and lock the choice, as "$UK1—$PK2" shows. Without a separator there are
    // no two names to show, and OK is off.
    const struct {
        const char *Name;
        const char *First, *Second;
        const char *Checked; // the prefix radio
        bool ModeEnabled, OkEnabled;
        const char *Finished;
    } cases[] = {
        {"$UK1—$UK2", "K1", "K2", "WithPath", true, true, "$UK1—$UK2"},
        {"$PK1—$PK2", "K1", "K2", "WithPartialPath", true, true, "$PK1—$PK2"},
        {"$UK1—$PK2", "$UK1", "$PK2", "NonePath", false, true, "$UK1—$PK2"},
        {"K1—K2", "K1", "K2", "NonePath", true, true, "K1—K2"},
        {"K1K2", "", "", "NonePath", true, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The mode is kept outside the form and would carry over from one case to the next, so
        // each case starts from 0.
        SectionNamePrefixMode() = 0;
        TNewSectionItemForm form(nullptr, QString::fromUtf8(c.Name), false, NoID, ItemCode::NormalSection, nullptr);
        EXPECT_EQ(form.Name1->text(), QString::fromUtf8(c.First));
        EXPECT_EQ(form.Name2->text(), QString::fromUtf8(c.Second));
        EXPECT_TRUE(Control<QRadioButton>(form, c.Checked)->isChecked());
        EXPECT_EQ(form.WithPath->isEnabled(), c.ModeEnabled);
        EXPECT_EQ(form.OK->isEnabled(), c.OkEnabled);
        if (!c.OkEnabled)
            continue;
        form.OKClick();
        EXPECT_EQ(form.result(), IDOK);
        // OK joins the two names again and puts the chosen prefix back on both, so an untouched
        // name comes out as it went in.
        EXPECT_EQ(form.FinishedName, QString::fromUtf8(c.Finished));
    }
}

TEST_F(SectionDialogsTest, NewSectionPromptAppendsADroppedIdentifierAndRefusesADuplicate)
{
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    // This is the name that the drop below will produce, so the first OK runs into a duplicate.
    project.CreateItem(ItemCode::NormalSection, 0, QString::fromUtf8("A—12$P"));
    TNewSectionItemForm form(nullptr, QString(), true, 0, ItemCode::NormalSection, &project);
    form.Name1->setText(QStringLiteral("A"));
    form.Name2->setText(QStringLiteral("12"));
    // Pressing the mouse on the label chooses the identifier to be dragged, and the drop then adds
    // it to the end of the text: "12" becomes "12$P". The second drop, made without a new press,
    // is refused.
    form.MakroIDOnMouseDown(form.Label265);
    EXPECT_EQ(form.DragText(), QStringLiteral("$P"));
    EXPECT_TRUE(form.ConnectionNameRuleDragDrop(form.Name2));
    EXPECT_EQ(form.Name2->text(), QStringLiteral("12$P"));
    EXPECT_FALSE(form.ConnectionNameRuleDragDrop(form.Name1));

    // A—12$P is already in the project, so OK is refused with a message box. The separator inside
    // a node name is refused further down on the status line instead.
    form.OKClick();
    EXPECT_NE(form.result(), IDOK);
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_EQ(prompts.Messages.back().Text, QStringLiteral("name exists"));

    form.Name2->setText(QString::fromUtf8("1—3"));
    form.OKClick();
    EXPECT_NE(form.result(), IDOK);
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("separator in a node name"));
    form.Name2->setText(QStringLiteral("13"));
    form.OKClick();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_EQ(form.FinishedName, QString::fromUtf8("A—13"));
    EXPECT_TRUE(project.FindItem(ItemCode::NormalSection, 0, QString::fromUtf8("A—13")));
    // The form reports the number of the item it created, and the project has made that item its
    // current one.
    EXPECT_EQ(project.CurrentItemID(), form.CreatedID);
}

// A node name is taken whole, however long: a radiator's own connection
// name ("$H-$R-E" of a bedroom in a family house) is 23 characters. What the
// project cannot keep of the finished name (32 characters with the
// separator and the identifiers) is refused with its length and creates
// nothing; a name that fits is kept whole.
TEST_F(SectionDialogsTest, NewSectionPromptTakesNamesWholeAndRefusesWhatTheProjectCannotKeep)
{
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    SectionNamePrefixMode() = 0;
    TNewSectionItemForm form(nullptr, QString(), true, 0, ItemCode::NormalSection, &project);
    const QString supply = QString::fromUtf8("Hálószoba-Családi ház-E");
    const QString back = QString::fromUtf8("Hálószoba-Családi ház-V");
    form.Name1->setText(supply);
    form.Name2->setText(back);
    // The fields must not cut the text: the limit applies to the finished name, and a silently
    // shortened node name would join another point.
    EXPECT_EQ(form.Name1->text(), supply);
    EXPECT_EQ(form.Name2->text(), back);
    EXPECT_FALSE(form.OK->isEnabled());
    // Each name has 23 characters, and with the separator that makes 23 + 1 + 23 = 47.
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("at most 32, now 47"));
    EXPECT_EQ(form.Name1->toolTip(), QStringLiteral("at most 32 together"));
    // The handler is called directly, past the disabled button, and has to refuse the name on its
    // own.
    form.OKClick();
    EXPECT_NE(form.result(), IDOK);
    QList<Reference> created;
    project.ListItems(ItemCode::NormalSection, created);
    EXPECT_TRUE(created.isEmpty());

    // Eight characters before the separator fill the 32; the identifiers
    // count too.
    form.Name1->setText(QStringLiteral("Elosztó1"));
    EXPECT_TRUE(form.OK->isEnabled());
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    form.WithPartialPath->setChecked(true);
    EXPECT_FALSE(form.OK->isEnabled());
    // 8 + 1 + 23 = 32 just fits; the two-character identifier in front of both names adds 4 and
    // makes 36. Going back to no prefix clears the refusal.
    EXPECT_EQ(form.StatusBar->text(), QStringLiteral("at most 32, now 36"));
    form.NonePath->setChecked(true);
    EXPECT_TRUE(form.StatusBar->text().isEmpty());
    form.OKClick();
    ASSERT_EQ(form.result(), IDOK);
    // The separator is the em dash, U+2014, and counts as one character.
    const QString name = QStringLiteral("Elosztó1") + QChar(0x2014) + back;
    EXPECT_EQ(name.size(), 32);
    EXPECT_EQ(form.FinishedName, name);
    project.ListItems(ItemCode::NormalSection, created);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].Name, name);
}

// The prompt's caption says what OK does: a new element's name, or a new
// name for the one given.
TEST_F(SectionDialogsTest, NewSectionPromptIsCaptionedByWhatItDoes)
{
    // The two forms differ in the name given and in the flag after it; the rename caption also
    // ends with the name being replaced.
    TNewSectionItemForm create(nullptr, QString(), true, 0, ItemCode::NormalSection, nullptr);
    EXPECT_EQ(create.windowTitle(), QString::fromUtf8("Új hálózat elem létrehozása"));
    TNewSectionItemForm rename(nullptr, QString::fromUtf8("A—B"), false, 0, ItemCode::NormalSection, nullptr);
    EXPECT_EQ(rename.windowTitle(), QString::fromUtf8("Renaming - A—B"));
}

// A second pipe between two points that a section joins already (either way
// round) is asked about first, No the default: No keeps the prompt open and
// creates nothing, Yes takes it. Renaming the section that joins them is no
// second pipe.
TEST_F(SectionDialogsTest, NewSectionPromptAsksBeforeASecondPipeBetweenTheSamePoints)
{
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    // Stored with its ends the other way round from the name typed below, so comparing the names
    // alone would not find it.
    project.CreateItem(ItemCode::NormalSection, 0, QString::fromUtf8("KE—A"));
    const QString name = QString::fromUtf8("A—KE");
    // No has to come first, because Yes creates A—KE and the project would no longer be in the
    // state the question is about.
    for (const int answer : {int(IDNO), int(IDYES)}) {
        SCOPED_TRACE(answer);
        prompts.Messages.clear();
        prompts.Answer(answer);
        TNewSectionItemForm form(nullptr, QString(), true, 0, ItemCode::NormalSection, &project);
        form.Name1->setText(QStringLiteral("A"));
        form.Name2->setText(QStringLiteral("KE"));
        form.OKClick();
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, QString::fromUtf8("A and KE are joined by KE—A already. Add?"));
        // The lowest four bits of the flags hold the kind of buttons; the default button is a
        // separate bit above them and is checked on its own.
        EXPECT_EQ(prompts.Messages[0].Flags & 0xF, MB_YESNO);
        EXPECT_TRUE(prompts.Messages[0].Flags & MB_DEFBUTTON2);
        EXPECT_EQ(form.result() == IDOK, answer == IDYES);
        EXPECT_EQ(project.FindItem(ItemCode::NormalSection, 0, name), answer == IDYES);
    }
    // Renamed the other way round, KE—A is still the one pipe: no question.
    prompts.Messages.clear();
    TNewSectionItemForm rename(nullptr, QString::fromUtf8("KE—A"), false, 0, ItemCode::NormalSection, &project);
    rename.Name1->setText(QStringLiteral("A"));
    rename.Name2->setText(QStringLiteral("KE2"));
    rename.OKClick();
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(rename.result(), IDOK);
    // Without a project to look in (the name of an element being edited)
    // nothing is asked.
    TNewSectionItemForm plain(nullptr, QString(), false, NoID, ItemCode::NormalSection, nullptr);
    plain.Name1->setText(QStringLiteral("KE"));
    plain.Name2->setText(QStringLiteral("A"));
    plain.OKClick();
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(plain.result(), IDOK);
}

TEST_F(SectionDialogsTest, TheListWindowsAskTwoPartNamesOnlyForTheElementsBetweenTwoNodes)
{
    QStringList shown;
    // One callback serves both dialogs and records their object names, so the order in which they
    // were opened can be compared at the end.
    ScopedModalRunner runner([&](QDialog &dialog) {
        shown << dialog.objectName();
        if (auto *prompt = dynamic_cast<TNewSectionItemForm *>(&dialog)) {
            prompt->Name1->setText(QStringLiteral("K1"));
            prompt->Name2->setText(QStringLiteral("K2"));
            prompt->OKClick();
            return prompt->result();
        }
        return int(IDCANCEL);
    });
    NamePromptRequest request;
    request.Type = ItemCode::PressureLimiter;
    request.SectionName = true;
    request.Rename = true;
    request.InitialName = QString::fromUtf8("A—B");
    const std::optional<NamePromptResult> name = CurrentCatalogueServices().NewName(request);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->Name, QString::fromUtf8("K1—K2"));
    // With SectionName off the service opens the plain name dialog. The callback cancels that one,
    // which comes back as no name at all.
    request.SectionName = false;
    request.Type = ItemCode::Room;
    EXPECT_FALSE(CurrentCatalogueServices().NewName(request).has_value());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("TNewSectionItemForm"), QStringLiteral("TNewGroupForm")}));
    // The hooks passed in are empty, so an EditPointRules in the returned ones was installed
    // before this call. Empty hooks are in place afterwards.
    ASSERT_TRUE(SetProjektOptionsFormHooks({}).EditPointRules);
}

// --- node-element rules ------------------------------------------------------

TEST_F(SectionDialogsTest, PointRulesAreAddedMovedRestrictedAndDeletedInPlace)
{
    // The form works on this vector by reference, so the effect of an action can be read from it
    // at once, without an OK.
    std::vector<TPointTypeRuleItem> rules;
    TSelectPointRulesForm form(nullptr, rules);
    // The actions work on the tree's current item, so it is set first; the search goes through the
    // nested levels too. The assertion inside ends only this helper, not the test.
    const auto select = [](QTreeWidget *tree, const QString &name) {
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << qPrintable(name);
        tree->setCurrentItem(found.front());
    };
    select(form.ResistTreeView, QStringLiteral("T idom, menetes"));
    form.AddActionExecute();
    select(form.ResistTreeView, QString::fromUtf8("Osztó-gyűjtő DN25"));
    form.AddActionExecute();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].PointType, QStringLiteral("T idom, menetes"));
    EXPECT_EQ(rules[0].FamilyType, PointResistCache().Get(QStringLiteral("T idom, menetes"))->GetType());
    EXPECT_FALSE(form.MoveDown->isEnabled()); // the new last row is selected
    EXPECT_TRUE(form.MoveUp->isEnabled());

    form.MoveUpExecute();
    EXPECT_EQ(rules[0].PointType, QString::fromUtf8("Osztó-gyűjtő DN25"));
    // Moving up exchanges the two rules and the selection goes along, so the moved rule is now
    // first and cannot go further.
    EXPECT_FALSE(form.MoveUp->isEnabled());

    select(form.TubeTreeView, SteelPipe);
    // The flag says what is dropped: true sets the rule's pipe type, false its reducer. Rows count
    // from 0, so with two rules row 1 is the last and row 2 is refused.
    EXPECT_TRUE(form.DropOnRule(1, true, form.TubeTreeView->currentItem()));
    EXPECT_EQ(rules[1].TubeType, SteelPipe);
    EXPECT_FALSE(form.DropOnRule(2, true, form.TubeTreeView->currentItem())); // below the last row
    select(form.ResistTreeView, QString::fromUtf8("Osztó-gyűjtő DN25"));
    EXPECT_TRUE(form.DropOnRule(1, false, form.ResistTreeView->currentItem()));
    EXPECT_EQ(rules[1].ReducerType, QString::fromUtf8("Osztó-gyűjtő DN25"));
    // Clears only the pipe type; the rule itself stays, as the count of 2 below shows.
    form.DeleteTubeDefinitionExecute();
    EXPECT_TRUE(rules[1].TubeType.isEmpty());

    // A group node adds nothing.
    for (int i = 0; i < form.ResistTreeView->topLevelItemCount(); ++i)
        if (form.ResistTreeView->topLevelItem(i)->data(0, Qt::UserRole).toString().isEmpty()) {
            // Group nodes carry no name in their user data, unlike the elements that can be
            // chosen, and that is how the loop finds them.
            form.ResistTreeView->setCurrentItem(form.ResistTreeView->topLevelItem(i));
            form.AddActionExecute();
            EXPECT_EQ(rules.size(), 2u);
        }
    // Two deletions without choosing a row in between: after the first, the remaining rule must be
    // selected by the form, or the second would do nothing.
    form.DeleteActionExecute();
    form.DeleteActionExecute();
    EXPECT_TRUE(rules.empty());
    EXPECT_FALSE(form.DeleteAction->isEnabled());
}

// --- pressure difference -------------------------------------------------------

TEST_F(SectionDialogsTest, PressureDifferenceListsOnlyTheChosenNetworksPoints)
{
    // The main network gets points E and A in its first tree, the sub-network gets S in its
    // second. The lists should offer the points of the chosen network, whichever tree they are in.
    TNetwork network;
    network.Name = QStringLiteral("Kazánkör");
    for (const char *name : {"E", "A"}) {
        TGrafNode node;
        node.Name = node.IDText = QString::fromLatin1(name);
        network.Graf.Trees[0].Nodes.push_back(node);
    }
    TNetwork secondary;
    secondary.Name = QStringLiteral("Padló");
    TGrafNode s;
    s.Name = s.IDText = QStringLiteral("S");
    secondary.Graf.Trees[1].Nodes.push_back(s);
    // The sub-network is moved in, so its points have to be added before this line.
    network.AddSubNetwork(std::move(secondary));
    HydraulicCalcContext context;
    TDpDispForm form(nullptr, network, context);
    ASSERT_EQ(form.NetworkName->count(), 2);
    EXPECT_EQ(form.PointName1->count(), 2);
    EXPECT_EQ(form.PointName1->itemText(0), QStringLiteral("A")); // sorted
    // No point is chosen beforehand; the user has to pick both ends.
    EXPECT_EQ(form.PointName1->currentIndex(), -1);
    // Choosing the other network fills the point lists anew: S alone remains, with nothing left
    // over from the first network.
    form.NetworkName->setCurrentIndex(1);
    ASSERT_EQ(form.PointName2->count(), 1);
    EXPECT_EQ(form.PointName2->itemText(0), QStringLiteral("S"));
    EXPECT_EQ(form.ChosenNetwork()->Name, QStringLiteral("Padló"));
}

// --- expansion vessels -------------------------------------------------------

TEST_F(SectionDialogsTest, ExpansionVesselsKeepTheirEditsAcrossTheNetworkSwitch)
{
    // The form edits these entries in place and CurrentTank() points into the vector, so it must
    // not grow while the form exists.
    std::vector<ExpansionTankEntry> vessels(2);
    vessels[0].NetworkName = QStringLiteral("Primer");
    vessels[1].NetworkName = QStringLiteral("Szekunder");
    for (ExpansionTankEntry &v : vessels) {
        v.Medium.MediumType = Water;
        v.Medium.ForwardTemperature = 70;
        v.Medium.BackwardTemperature = 50;
        v.Tank.NetworkVolume = 200;
        v.Tank.BuildType = 1;
        v.Tank.Type = QString::fromUtf8("Zárt tágulási tartály");
        v.Tank.PressureMax = 3;
    }
    TExpansionTankModifyForm form(vessels, nullptr);
    TypeInto(form.InitialFilling, QStringLiteral("25"));
    // Finishing the entry recalculates the vessel at once, before OK.
    EXPECT_GT(vessels[0].Tank.CalculatedVolume, 0);
    form.NetworkName->setCurrentIndex(1);
    EXPECT_EQ(form.CurrentTank(), &vessels[1]);
    // The second vessel shows its own filling of 10, which nothing has changed yet, and not the 25
    // typed for the first.
    EXPECT_EQ(form.InitialFilling->text(), QStringLiteral("10"));
    form.InitialFilling->setText(QStringLiteral("x"));
    form.OKClick();
    EXPECT_NE(form.result(), IDOK);
    // A refusal names the field, and the dialog stays open with the bad text so that it can be
    // corrected.
    EXPECT_TRUE(form.TankErrorMessage->text().startsWith(QString::fromUtf8("Előfeltöltés mértéke: ")))
        << qPrintable(form.TankErrorMessage->text());
    form.InitialFilling->setText(QStringLiteral("15"));
    // Changing the network stores the 15 typed for the second vessel before the first one is
    // shown. OK then finds both edits in place, though it is clicked with only one of them on
    // display.
    form.NetworkName->setCurrentIndex(0);
    EXPECT_EQ(form.InitialFilling->text(), QStringLiteral("25"));
    form.OKClick();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_FLOAT_EQ(vessels[0].Tank.InitialFilling, 25);
    EXPECT_FLOAT_EQ(vessels[1].Tank.InitialFilling, 15);
}

// --- floor-heating fields ------------------------------------------------------

TEST_F(SectionDialogsTest, FieldAreaIsCheckedAgainstTheLargestAllowedArea)
{
    // The largest area is 10, passed to ModifyFieldArea below. 10.00005 is accepted although it is
    // slightly larger, so the comparison allows for rounding, while 10.5 is refused. Room 9 is
    // unknown to the room source and fails whatever the area.
    const struct {
        qint32 Room;
        const char *Area;
        bool Ok;
        const char *Status;
    } cases[] = {
        {7, "8", true, ""},
        {7, "10.00005", true, ""},
        {7, "10.5", false, "too big"},
        {7, "0", false, "Beépített felület: "},
        {7, "abc", false, "Beépített felület: "},
        {9, "8", false, "room field of 9 missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Area);
        FloorHeatingRoundField field;
        field.RoomID = c.Room;
        field.FieldID = 1;
        field.Area = 4;
        field.IsWallHeating = FloorHeatingRoundField::RegisterMode;
        QString status;
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TFieldAreaModifyForm &>(dialog);
            // Asks whether the control would show along with its form. The form itself need not be
            // on the screen for that, where isVisible() would give false.
            EXPECT_FALSE(form.TableSizes->isVisibleTo(&form));
            EXPECT_FALSE(form.x->isEnabled());
            TypeInto(form.Area, QString::fromLatin1(c.Area));
            form.OKButtonClick();
            status = form.StatusBar->text();
            return form.result() == IDOK ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(ModifyFieldArea(nullptr, 10, field), c.Ok);
        if (c.Ok) {
            EXPECT_FLOAT_EQ(field.Area, QString::fromLatin1(c.Area).toFloat());
        } else {
            EXPECT_FLOAT_EQ(field.Area, 4);
            EXPECT_TRUE(status.startsWith(QString::fromUtf8(c.Status))) << qPrintable(status);
        }
        // The register-mode bit is not the dialog's to clear.
        EXPECT_EQ(field.IsWallHeating, FloorHeatingRoundField::RegisterMode);
    }
}

TEST_F(SectionDialogsTest, FieldPanelsAreAcceptedOnlyInWholeRegistersWithinTheMaximum)
{
    // The registers are the panels divided by the panels in series: 6 / 3 = 2. 7 / 3 is not whole
    // and 6 / 0 cannot be divided, so the count is blank. 13 / 1 and 0 / 1 give a count but are
    // refused, being above the maximum of 12 and no panel at all.
    const struct {
        const char *Tables, *Serial;
        bool OkEnabled;
        const char *Registers;
    } cases[] = {
        {"6", "3", true, "2"}, {"7", "3", false, ""}, {"13", "1", false, "13"},
        {"0", "1", false, "0"}, {"6", "0", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Tables) + "/" + c.Serial);
        FloorHeatingRoundField field;
        field.RoomID = 7;
        field.FieldID = 1;
        field.x = 0.6f;
        field.y = 1.2f;
        TFieldPanelModifyForm form(nullptr, 12, field);
        EXPECT_EQ(form.TableMax->text(), QStringLiteral("(max.: 12)"));
        // The field holds metres and the label shows millimetres: 0.6 by 1.2 becomes 600*1200.
        EXPECT_EQ(form.TableSize->text(), QStringLiteral("600*1200"));
        form.NumOfTables->setText(QString::fromLatin1(c.Tables));
        // The finished entry in this second field triggers the recalculation, which reads the
        // number of panels set just before as well.
        TypeInto(form.NumOfSerialTables, QString::fromLatin1(c.Serial));
        EXPECT_EQ(form.OKButton->isEnabled(), c.OkEnabled);
        EXPECT_EQ(form.NumOfRegisters->text(), QString::fromLatin1(c.Registers));
    }
    FloorHeatingRoundField field;
    field.RoomID = 7;
    field.FieldID = 1;
    field.SerialTubeLength = 2;
    TFieldPanelModifyForm form(nullptr, 12, field);
    form.NumOfTables->setText(QStringLiteral("4"));
    form.NumOfSerialTables->setText(QStringLiteral("2"));
    form.ConnectionMode1->setChecked(true);
    form.OKButtonClick();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_EQ(field.ConnectionMode, 1);
    EXPECT_FLOAT_EQ(field.SerialTubeLength, 0); // joined into one piece: no pipe
    form.NumOfTables->setText(QStringLiteral("vier"));
    EXPECT_FALSE(form.ReadValues());
    EXPECT_TRUE(form.StatusBar->text().contains(QStringLiteral("not a whole number: vier")));
}

TEST_F(SectionDialogsTest, WallHeatingRegistersAreCountedAndTheAreaFollowsThem)
{
    // Adds wall-heating systems to the database that already holds the starter catalogue.
    const CatalogueLoadResult loaded = LoadCatalogueSources(
        *Program().DeviceDatabase, {QStringLiteral(KV_TEST_DATA "/hydraulic/WallHeatingCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    // A free register is X × Y = 2 m²: 10.5 m² gives 5 registers and 10 m², or 6 and 12 when
    // rounding up. 11.999 counts as 6 even without rounding up, so a tiny shortfall is forgiven.
    // For panels X is the number in series and Y stays empty: one panel is 0.72 m², so 5.04 is 7
    // panels and refused, while 4.32 is 6 panels in 2 registers and accepted.
    const struct {
        const char *System;
        const char *Area, *X, *Y;
        bool RoundUp;
        const char *Registers, *Actual;
        bool Ok;
        float StoredArea;
    } cases[] = {
        // Freely shaped 2 m x 1 m registers.
        {"Falfűtés szabad regiszter", "10", "2", "1", false, "5", "10", true, 10},
        {"Falfűtés szabad regiszter", "10.5", "2", "1", false, "5", "10", true, 10},
        {"Falfűtés szabad regiszter", "10.5", "2", "1", true, "6", "12", true, 12},
        {"Falfűtés szabad regiszter", "11.999", "2", "1", false, "6", "12", true, 12},
        {"Falfűtés szabad regiszter", "10", "0", "1", false, "", "", false, 4},
        // 0.6 m x 1.2 m panels, three in series: 7 panels make no register count.
        {"Falfűtés tábla", "5.04", "3", "", false, "2", "4.32", false, 4},
        {"Falfűtés tábla", "4.32", "3", "", false, "2", "4.32", true, 4.32f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.System) + " " + c.Area + (c.RoundUp ? " up" : ""));
        // Set before the form is built, since the form asks the room source which system the field
        // uses.
        rooms.System = QString::fromUtf8(c.System);
        FloorHeatingRoundField field;
        field.RoomID = 7;
        field.FieldID = 1;
        field.Area = 4;
        // The sizes used last are kept outside the form. They are cleared so that one case cannot
        // supply sizes to the next.
        LastFieldAreaRegister() = {};
        TFieldAreaModifyForm form(nullptr, 10, field);
        EXPECT_TRUE(field.IsWall());
        const bool tables = form.TableSizes->isVisibleTo(&form);
        EXPECT_EQ(tables, QString::fromUtf8(c.System) == QString::fromUtf8("Falfűtés tábla"));
        form.RoundUp->setChecked(c.RoundUp);
        form.Area->setText(QString::fromLatin1(c.Area));
        form.x->setText(QString::fromLatin1(c.X));
        if (!tables)
            form.y->setText(QString::fromLatin1(c.Y));
        // The fields were filled with setText, so the recalculation is called directly before the
        // counts are read.
        form.TableSizesChange();
        EXPECT_EQ(form.NumOfRegisters->text(), QString::fromLatin1(c.Registers));
        EXPECT_EQ(form.RegisterArea->text(), QString::fromLatin1(c.Actual));
        form.OKButtonClick();
        EXPECT_EQ(form.result() == IDOK, c.Ok);
        if (c.Ok) {
            EXPECT_NEAR(field.Area, c.StoredArea, 1e-4);
            // OK also remembers the size for the next field, and it must be the one just stored.
            EXPECT_FLOAT_EQ(LastFieldAreaRegister().X, field.x);
            if (tables) {
                EXPECT_FLOAT_EQ(field.RegisterOriginalLength, 24); // three 8 m panels
            }
        }
    }
}

// --- radiator type chooser -------------------------------------------------------

TEST_F(SectionDialogsTest, RadiatorTypeChooserGivesTheChosenFamilyAndType)
{
    const QString family = QString::fromUtf8("Lapradiátor acél");
    const QStringList types = RadiatorCache().Get(family)->MainTypeNames();
    // The test opens on the second type and then picks the first, so it needs at least two to see
    // the change.
    ASSERT_GE(types.size(), 2);
    QString type = types.at(1);
    QString chosenFamily = family;
    // Type and family are passed by reference: they choose the row on opening and receive the
    // choice on OK.
    TSelectRadiatorTypeForm form(nullptr, false, type, chosenFamily);
    ASSERT_EQ(form.TypeListBox->count(), types.size());
    EXPECT_EQ(form.TypeListBox->currentItem()->text(), types.at(1));
    EXPECT_TRUE(form.OK->isEnabled());
    form.TypeListBox->setCurrentRow(0);
    form.OKClick();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_EQ(type, types.at(0));
    EXPECT_EQ(chosenFamily, family);

    // An unknown family has no types to list, and with nothing to choose OK stays off.
    QString unknownType = QStringLiteral("99");
    QString unknownFamily = QStringLiteral("Nincs ilyen");
    TSelectRadiatorTypeForm none(nullptr, false, unknownType, unknownFamily);
    EXPECT_EQ(none.TypeListBox->count(), 0);
    EXPECT_FALSE(none.OK->isEnabled());
}

// --- circuit chart -------------------------------------------------------------

TEST_F(SectionDialogsTest, CircuitChartSweepsTheRangeInHalfDegreesAndRefusesAMeetingRange)
{
    FloorHeatingRound circuit;
    circuit.Hydraulic.Modes[0].Medium.ForwardTemperature = 40;
    circuit.Hydraulic.Modes[1].Medium.ForwardTemperature = 15;
    TTemperaturePressurelossDiagramForm form(nullptr, 0, circuit);
    const CircuitSweep &sweep = form.Sweep();
    // The range on opening is 2 to 10 degrees below the supply temperature of 40, so it runs from
    // 30 to 38. In steps of 0.5 that is 8 / 0.5 + 1 = 17 points, both ends included.
    ASSERT_EQ(sweep.PressureLoss.size(), 17);
    EXPECT_DOUBLE_EQ(sweep.PressureLoss.front().x(), 30);
    EXPECT_DOUBLE_EQ(sweep.PressureLoss.back().x(), 38);
    EXPECT_EQ(form.Series1->count(), 17);
    // Raising the lower limit to 10 would meet the upper one, so it is refused. 12 is a good upper
    // limit and moves the start to 40 - 12 = 28. An upper limit of 2 would meet the lower one
    // again.
    EXPECT_FALSE(form.MinUpDownChangingEx(10));
    EXPECT_TRUE(form.MaxUpDownChangingEx(12));
    EXPECT_EQ(form.Sweep().PressureLoss.front().x(), 28);
    EXPECT_FALSE(form.MaxUpDownChangingEx(2));

    HydraulicCalcContext context;
    // In mode 1 the differences are added to the supply temperature of 15 instead of subtracted:
    // 15 + 2 = 17 up to 15 + 10 = 25.
    const CircuitSweep cooling = SweepCircuit(circuit, 1, 2, 10, context);
    EXPECT_DOUBLE_EQ(cooling.PressureLoss.front().x(), 17);
    EXPECT_DOUBLE_EQ(cooling.PressureLoss.back().x(), 25);

    // A negative design pressure loss must not close the dialog with OK.
    form.DesignedPressureLoss->setText(QStringLiteral("-1"));
    form.RecalcButtonClick();
    EXPECT_NE(form.result(), IDOK);
}

} // namespace

// --- the language files ------------------------------------------------------

namespace {

// Every text a window shows: captions, labels, buttons, group and tab
// titles, list columns and entries, the status lines.
QStringList ShownTexts(QWidget &form)
{
    // findChildren searches the whole widget tree, including pages and controls that are hidden,
    // so a form need not be shown. Typed field contents and the rows of trees are not collected.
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
    for (QComboBox *box : form.findChildren<QComboBox *>())
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    for (QTreeWidget *tree : form.findChildren<QTreeWidget *>())
        for (int c = 0; c < tree->columnCount(); ++c)
            texts << tree->headerItem()->text(c);
    return texts;
}


} // namespace

TEST_F(SectionDialogsTest, NoDialogShowsAKeyInEitherLanguage)
{
    // A text that a language file lacks would show as its IDS_ key. The tab caption of the
    // consumer dialog is compared as well, to prove that the language really changed and the
    // search did not run over the other one.
    const struct {
        const char *File, *Name, *ConsumerPage;
    } languagesToShow[] = {{"Magyar.xml", "Magyar", "Fogyasztó adatok"}, {"English.xml", "English", "Consumer data"}};
    for (const auto &l : languagesToShow) {
        SCOPED_TRACE(l.Name);
        // Replaces the short texts of the fixture. It comes before the forms are built, because
        // they are created anew for each language and take their captions from it.
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(l.File), QString::fromLatin1(l.Name)));
        // A section name that joins no points and a medium the catalogue lacks make the dialogs
        // show messages besides their captions, so those texts are searched too.
        TNormalSection section = Section(QStringLiteral("AB"));
        TConsumer consumer = Consumer(QStringLiteral("Glikol 30%"));
        std::vector<TPointTypeRuleItem> rules;
        std::vector<ExpansionTankEntry> vessels(1);
        TNetwork network;
        HydraulicCalcContext context;
        FloorHeatingRoundField missingRoom;
        FloorHeatingRound circuit;
        circuit.Hydraulic.Modes[0].Medium.ForwardTemperature = 40;
        QString type, family;
        TConsumerModifyForm consumerForm(nullptr, consumer);
        EXPECT_EQ(consumerForm.PageControl1->tabText(0), QString::fromUtf8(l.ConsumerPage));
        TSectionModifyForm sectionForm(nullptr, section);
        // The refused OK puts its message on the status line before the texts are collected.
        sectionForm.OKClick();
        TFieldAreaModifyForm areaForm(nullptr, 10, missingRoom);
        TFieldPanelModifyForm panelForm(nullptr, 10, missingRoom);
        TExpansionTankModifyForm tankForm(vessels, nullptr);
        TNewSectionItemForm nameForm(nullptr, QString(), false, NoID, ItemCode::NormalSection, nullptr);
        TSelectPointRulesForm rulesForm(nullptr, rules);
        TDpDispForm dpForm(nullptr, network, context);
        TSelectRadiatorTypeForm radiatorForm(nullptr, false, type, family);
        TTemperaturePressurelossDiagramForm chartForm(nullptr, 0, circuit);
        for (QWidget *form : std::initializer_list<QWidget *>{&consumerForm, &sectionForm, &areaForm, &panelForm,
                                                              &tankForm, &nameForm, &rulesForm, &dpForm, &radiatorForm,
                                                              &chartForm})
            for (const QString &text : ShownTexts(*form))
                EXPECT_FALSE(text.contains(QStringLiteral("IDS_"))) << qPrintable(form->objectName()) << ": "
                                                                    << qPrintable(text);
    }
}

// The section's ends, which its name gives and OK does not read, stand on
// the dialog's ground as text and say where they change; the pipe's wall
// roughness the losses are worked out with is shown with its unit, that of
// the size in use.
TEST_F(SectionDialogsTest, TheSectionDialogShowsItsEndsAsTextAndThePipesRoughness)
{
    const QString point = QString(UserDecimalSeparator());
    // The value follows the pipe: 0.2 for the steel one, 0.01 for copper. Without a pipe the value
    // is blank, while the unit stays.
    const struct {
        QString Pipe, Size, Roughness;
    } cases[] = {
        {SteelPipe, QStringLiteral("DN20"), QStringLiteral("0") + point + QStringLiteral("2")},
        {QString::fromUtf8("Rézcső EN 1057"), QStringLiteral("10x1"), QStringLiteral("0") + point + QStringLiteral("01")},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.Pipe));
        TNormalSection section = Section(QString::fromUtf8("KE—A"));
        section.Hydraulic.Tube.Type = c.Pipe;
        section.Hydraulic.Tube.Size = c.Size;
        TSectionModifyForm form(nullptr, section);
        for (const char *end : {"NodeName1", "NodeName2"}) {
            auto *name = Control<QLineEdit>(form, end);
            EXPECT_TRUE(name->isReadOnly()) << end;
            // The field's background takes the colour of the window, which makes the read-only
            // name look like a label instead of a place to type.
            EXPECT_EQ(name->palette().color(QPalette::Base), name->palette().color(QPalette::Window)) << end;
            EXPECT_EQ(name->toolTip(), QStringLiteral("ends from the name: rename it")) << end;
        }
        auto *roughness = Control<QLabel>(form, "TubeRoughness");
        auto *unit = Control<QLabel>(form, "TubeRoughnessUnit");
        // Both pointers are used right below, and Control() reports a missing label without
        // stopping the test.
        ASSERT_TRUE(roughness && unit);
        EXPECT_EQ(roughness->text(), c.Roughness);
        EXPECT_EQ(unit->text(), QStringLiteral("mm"));
    }
}

// The section's dialog at its default size holds its page's two columns
// whole: no sideways scrolling, every group and its units inside the view.
TEST_F(SectionDialogsTest, TheSectionDialogShowsItsPageWithoutSidewaysScrolling)
{
    TNormalSection section = Section(QString::fromUtf8("KE—A"));
    TSectionModifyForm form(nullptr, section);
    form.show();
    // The scroll area sizes its page once the dialog's layout has settled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("HydraulicControlsScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget *page = scroll->widget();
    ASSERT_NE(page, nullptr);
    // The dialog may not gain its room by becoming wider than the screen.
    EXPECT_LE(form.width(), form.screen()->availableGeometry().width());
    // A maximum of 0 means that the scroll bar has nowhere to go, so the page fits the width of
    // the view.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "the page needs " << page->minimumSizeHint().width() << " px, the view has " << scroll->viewport()->width();
    // Only the groups placed directly on the page are measured; hidden ones are passed over, as
    // they take no part in the layout.
    for (QWidget *group : page->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        if (!group->isVisibleTo(page))
            continue;
        // The group's position is turned into the viewport's coordinates, so that its right edge
        // can be compared with the viewport's width.
        const QRect placed(group->mapTo(scroll->viewport(), QPoint(0, 0)), group->size());
        EXPECT_LE(placed.right(), scroll->viewport()->width()) << qPrintable(group->objectName());
    }
    // A smaller stored size does not bring the scrolling back.
    form.resize(600, form.height());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

// The consumer dialog places the same hydraulic page on a tab of the same
// width: opened on that tab, or switched to it, the page does not scroll
// sideways either, nor after a smaller stored size.
TEST_F(SectionDialogsTest, TheConsumerDialogShowsItsHydraulicPageWithoutSidewaysScrolling)
{
    for (const bool openedOnThePage : {false, true}) {
        SCOPED_TRACE(openedOnThePage ? "opened on the page" : "switched to the page");
        TConsumer consumer = Consumer(Water);
        TConsumerModifyForm form(nullptr, consumer);
        // The two cases lay the page out at different moments: opened on it, the page is already
        // the current tab during show(); otherwise tab 0 is, and the page comes up with the switch
        // below.
        form.PageControl1->setCurrentIndex(openedOnThePage ? form.PageControl1->indexOf(form.HydraulicsPage) : 0);
        form.show();
        QCoreApplication::processEvents();
        // Has no effect when the dialog was opened on this page, so both cases go through the same
        // checks from here on.
        form.PageControl1->setCurrentWidget(form.HydraulicsPage);
        EXPECT_TRUE(networkuitest::PageShowsWithoutSidewaysScrolling(form, QStringLiteral("HydraulicsPageScroll")));
        form.resize(600, form.height());
        // Measured again, because the narrower request triggers a new layout in which the page
        // could lose its width.
        EXPECT_TRUE(networkuitest::PageShowsWithoutSidewaysScrolling(form, QStringLiteral("HydraulicsPageScroll")));
    }
}
