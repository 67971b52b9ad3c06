// The radiator dialog's hydraulic page against the starter catalogue: the
// radiator's hydraulic data shown on the page and kept through OK, and OK
// refused while a connection by pipe has no pipe type.

#include "app/dialogs/ModalRunner.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/rooms/Room.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/rooms/emitters/RadiatorModifyForm.h"
#include "ui/rooms/emitters/RoomRadiatorPages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the modal radiator dialog from scripted callbacks and checks what its hydraulic page
// shows, stores and refuses. SetUp fills the shared Program() state with a language and a device
// database, then adds one radiator through the chooser pages, so both tests start from
// room.Radiators[0]. ModifyRadiator opens the dialog, and the ScopedModalRunner created before
// that call hands it to the test's lambda, which plays the user and returns the dialog's result.
// The first test puts data straight into the radiator and compares it with a copy after OK. The
// second leaves the pipe type blank, reads the warning and cancels.
const QString PanelFamily = QString::fromUtf8("Lapradiátor acél");
const QString SteelPipe = QString::fromUtf8("Acélcső EN 10255 közepes");

// QLineEdit::setText does not raise editingFinished, so the signal is emitted by hand, as leaving
// the field would do. Handlers tied to the end of editing would otherwise not run.
void EnterText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

class RadiatorHydraulicsPageTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may use
    // room.Radiators[0] without checking the size again.
    void SetUp() override
    {
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_USERDEFINED", "user"},
                       {"IDS_ALLRADIATORSUBTYPES", "all"},
                       {"IDS_NORMALWATER", "Víz"},
                       {"IDS_AUTO", "auto"},
                       {"IDS_CONNECTIONWITHTUBE", "with pipe"},
                       {"IDS_CONNECTIONWITHVALVE+0", "valve 1"},
                       {"IDS_CONNECTIONWITHVALVE+1", "valve 2"},
                       {"IDS_CONNECTIONWITHVALVE+2", "valve"},
                       {"IDS_NEEDTUBETYPE", "need pipe type"}});
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        RegisterEmitters();
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        // The room's temperature and load are set before the pages are built on it. The same
        // temperature is later passed to ModifyRadiator.
        room.Heating.Temp = 20;
        room.Heating.Power = 1400;
        TRoomRadiatorPages pages(room);
        // value(0) gives a null pointer when nothing matches, so a family missing from the
        // catalogue is reported by the ASSERT below.
        QTreeWidgetItem *node =
            pages.RadiatorsTreeView->findItems(PanelFamily, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(node, nullptr);
        pages.RadiatorsTreeView->setCurrentItem(node);
        // Row 0 and column 0 hold the headings, which makes (1, 1) the first cell that stands for
        // a radiator. Which size it is does not matter to these tests.
        pages.RadiatorsStringGrid->setCurrentCell(1, 1);
        ASSERT_TRUE(pages.AddRadiatorButton->isEnabled());
        pages.AddRadiatorButton->click();
        ASSERT_EQ(room.Radiators.size(), 1u);
    }

    // Members are destroyed in reverse order, so the program state declared first goes last, after
    // the room and the languages.
    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    Room room;
};

TEST_F(RadiatorHydraulicsPageTest, TheHydraulicDataShowOnTheirPageAndOKKeepsThem)
{
    Radiator &radiator = room.Radiators[0];
    // A reference into the radiator: the assignments below change the radiator itself before the
    // dialog opens.
    THydraulic &h = radiator.GetHydraulic();
    h.ConnectionPoint[0].Name = QStringLiteral("R1");
    // The special value stands for a connection by pipe and shows as the text "with pipe", while
    // an ordinary size such as the 15 below shows as its number.
    h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
    h.ConnectionPoint[1].Name = QStringLiteral("R2");
    h.ConnectionPoint[1].Size = 15;
    h.Tube.Type = SteelPipe;
    h.Tube.Size = QStringLiteral("DN15");
    h.Tube.Length = 7.5f;
    h.Valve[0].Type = QString::fromUtf8("Gömbcsap, teljes átömlésű");
    h.Valve[0].Mode = 4;
    h.Valve[0].Size = QStringLiteral("DN15");
    // A valve without a type has no mode: the calculation says so.
    h.Valve[1].Mode = ValveSelection::NoMode;
    h.Modes[0].AvailablePressure = 12000;
    // This has to be a copy. h still refers to the radiator that OK writes to, so comparing
    // against h would compare the data with itself.
    const THydraulic before = h;
    // The runner must exist before ModifyRadiator is called, because the lambda runs while that
    // call has the dialog open.
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        EXPECT_EQ(form.PageControl1->tabText(1), QString::fromUtf8("Hidraulikai adatok"));
        form.PageControl1->setCurrentWidget(form.HydraulicsPage);
        // The page's controls are found by object name, so renaming one in the dialog breaks this
        // test at run time and not when it is compiled.
        EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("NodeName1"))->text(), QStringLiteral("R1"));
        EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("NodeSize1"))->currentText(), QStringLiteral("with pipe"));
        EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("NodeSize2"))->currentText(), QStringLiteral("15"));
        EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("TubeType"))->currentText(), SteelPipe);
        EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("TubeSize"))->currentText(), QStringLiteral("DN15"));
        EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("Length"))->text(), QStringLiteral("7.5"));
        EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("AvailablePressure"))->text(), QStringLiteral("12000"));
        EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("ValveSize"))->currentText(), QStringLiteral("DN15"));
        // The radiator dialog has no cooling pressures and no mode radios.
        EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("CoolingAvailablePressure")), nullptr);
        // findChild also finds hidden widgets, so a null result shows that the control was not
        // built at all, not merely hidden.
        EXPECT_EQ(form.findChild<QWidget *>(QStringLiteral("ByCooling")), nullptr);
        form.OK->click();
        return form.result();
    });
    ASSERT_TRUE(ModifyRadiator(radiator, room.Heating.Temp, nullptr));
    const THydraulic &after = radiator.GetHydraulic();
    EXPECT_EQ(after.ConnectionPoint, before.ConnectionPoint);
    EXPECT_EQ(after.Tube.Type, before.Tube.Type);
    EXPECT_EQ(after.Tube.Size, before.Tube.Size);
    EXPECT_FLOAT_EQ(after.Tube.Length, before.Tube.Length);
    // The second valve is the edge case: it has no type and NoMode, and OK must not give it a
    // mode. The streamed index tells which valve failed.
    for (size_t v = 0; v < 2; ++v) {
        EXPECT_EQ(after.Valve[v].Type, before.Valve[v].Type) << v;
        EXPECT_EQ(after.Valve[v].Mode, before.Valve[v].Mode) << v;
        EXPECT_EQ(after.Valve[v].Size, before.Valve[v].Size) << v;
        EXPECT_EQ(after.Valve[v].PositionName, before.Valve[v].PositionName) << v;
    }
    EXPECT_EQ(after.Isolation.Type, before.Isolation.Type);
    EXPECT_FLOAT_EQ(after.Modes[0].AvailablePressure, 12000);
}

TEST_F(RadiatorHydraulicsPageTest, OKIsRefusedWhileAPipeConnectionHasNoPipeType)
{
    Radiator &radiator = room.Radiators[0];
    const QString typeBefore = radiator.Type;
    QString status;
    bool captionRed = false;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TRadiatorModifyForm &>(dialog);
        form.PageControl1->setCurrentWidget(form.HydraulicsPage);
        EnterText(form.findChild<QLineEdit *>(QStringLiteral("NodeName1")), QStringLiteral("R1"));
        auto *size = form.findChild<QComboBox *>(QStringLiteral("NodeSize1"));
        // setCurrentIndex does not raise activated, which Qt keeps for a choice made by the user,
        // so the next line emits it for the handlers that listen to it.
        size->setCurrentIndex(size->findText(QStringLiteral("with pipe")));
        emit size->activated(size->currentIndex());
        auto *tube = form.findChild<QComboBox *>(QStringLiteral("TubeType"));
        // An empty edit text with index -1 plays a user who has cleared the pipe type and picked
        // no entry from the list.
        tube->setEditText(QString());
        emit tube->activated(-1);
        EnterText(form.findChild<QLineEdit *>(QStringLiteral("Length")), QStringLiteral("5"));
        form.OK->click();
        // Status text and caption colour are copied into locals here, because the form can be
        // reached only inside this lambda.
        status = form.StatusBar->text();
        const QLabel *caption = form.findChild<QLabel *>(QStringLiteral("Label45"));
        captionRed = caption->palette().color(QPalette::WindowText) == QColor(Qt::red);
        // A dialog that has not been closed has result 0, so 0 after OK means that OK was refused,
        // and Cancel then ends the modal run. Had OK been accepted, the result would stay 1 and
        // the EXPECT_FALSE below would fail.
        if (form.result() == 0)
            form.Cancel->click();
        return form.result();
    });
    EXPECT_FALSE(ModifyRadiator(radiator, room.Heating.Temp, nullptr));
    EXPECT_EQ(status, QStringLiteral("need pipe type"));
    EXPECT_TRUE(captionRed);
    // "R1" was typed into the form before the refusal. An empty name here shows that the entry
    // stayed in the dialog and did not reach the radiator.
    EXPECT_TRUE(radiator.GetHydraulic().ConnectionPoint[0].Name.isEmpty());
    EXPECT_EQ(radiator.Type, typeBefore);
}

} // namespace
