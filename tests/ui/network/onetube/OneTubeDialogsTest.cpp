// The one-pipe round dialog with its radiator and connection dialogs, driven
// through their named controls on the sample project and the starter
// catalogue: a round of two radiators made by double clicks on rooms, a
// connection edited, a refused field named in the status line, OK writing
// the calculated round back and Cancel leaving the project as it was.

#include "ui/certificate/SampleProjectFixture.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ModalRunner.h"
#include "core/DBItem.h"
#include "core/FloatFormat.h"
#include "core/Messages.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "model/rooms/Room.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DeviceDBStore.h"
#include "ui/network/onetube/OneTubeDialogs.h"
#include "ui/network/onetube/OneTubeRadiatorConnectionForm.h"
#include "ui/network/onetube/OneTubeRadiatorForm.h"
#include "ui/network/onetube/OneTubeRoundModifyForm.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "ui/rooms/emitters/RoomRadiatorPages.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString Family = QString::fromUtf8("Lapradiátor acél");

void Type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

void Choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class OneTubeDialogsTest : public SampleProjectFixture {
protected:
    OneTubeDialogsTest() : SampleProjectFixture(false) {}

    void SetUp() override
    {
        ASSERT_TRUE(OpenSample());
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(
            nullptr, dbFolder.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        RegisterEmitters();
        RegisterOneTubeDialogs();
        SetOneTubeRoomTemperatures([](qint32 id) { return GlobalMessages().RoomTemperature(id); });
        GlobalMessages().ResetAll();
        options.OneTubeRound.RadiatorFamily = Family;
        options.OneTubeRound.RadiatorName = QStringLiteral("22/300");
        round.SetNameAndID(QStringLiteral("Kör 1"), project->CreateItem(ItemCode::OneTubeRound, NoID,
                                                                           QStringLiteral("Kör 1")));
        round.SetPath(QString(), NoID);
        TMedium &medium = round.Hydraulic.Modes[0].Medium;
        medium.ForwardTemperature = 70;
        medium.BackwardTemperature = 55;
        ASSERT_TRUE(project->FindItem(ItemCode::OneTubeRound, NoID, round.GetName()));
        ASSERT_TRUE(round.SaveToDB(*project));
    }
    void TearDown() override
    {
        SetOneTubeRoomTemperatures(nullptr);
        GlobalMessages().ResetAll();
        Program().DeviceDatabase.reset();
    }

    // The round as the project stores it.
    OneTubeRound Stored()
    {
        OneTubeRound stored(&options);
        EXPECT_TRUE(project->FindItem(ItemCode::OneTubeRound, NoID, round.GetName()));
        stored.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        stored.LoadFromRecord(*project);
        return stored;
    }
    QByteArray StoredBytes()
    {
        OneTubeRound stored = Stored();
        MyMemoryStream stream;
        stored.Save(stream, true);
        return stream.Data();
    }

    // Chooses the first room group that holds rooms and double-clicks its
    // rooms in list order, confirming each new radiator's dialog.
    void AddRadiators(TOneTubeRoundModifyForm &form, int count)
    {
        QTreeWidgetItem *group = nullptr;
        for (QTreeWidgetItemIterator it(form.RoomsTreeView); *it && !group; ++it) {
            form.RoomsTreeView->setCurrentItem(*it);
            if (form.RoomsList->topLevelItemCount() >= count)
                group = *it;
        }
        ASSERT_NE(group, nullptr);
        for (int i = 0; i < count; ++i) {
            form.RoundRadiatorsList->clearSelection();
            QTreeWidgetItem *row = form.RoomsList->topLevelItem(i);
            form.RoomsList->setCurrentItem(row);
            emit form.RoomsList->itemDoubleClicked(row, 0);
        }
    }

    // The scripts of the three dialogs, run when each is shown.
    std::function<int(TOneTubeRoundModifyForm &)> onRound;
    std::function<void(TOneTubeRadiatorForm &)> onRadiator = [](TOneTubeRadiatorForm &form) { form.OK->click(); };
    std::function<void(TOneTubeRadiatorConnectionForm &)> onConnection;
    ScopedModalRunner runner{[this](QDialog &dialog) {
        if (auto *form = qobject_cast<TOneTubeRoundModifyForm *>(&dialog))
            return onRound(*form);
        if (auto *form = qobject_cast<TOneTubeRadiatorForm *>(&dialog)) {
            requests << form->PowerRequest->text();
            onRadiator(*form);
        } else if (auto *form = qobject_cast<TOneTubeRadiatorConnectionForm *>(&dialog)) {
            onConnection(*form);
        } else {
            ADD_FAILURE() << "unexpected dialog " << qPrintable(dialog.objectName());
            return int(IDCANCEL);
        }
        return dialog.result() == IDOK ? int(IDOK) : int(IDCANCEL);
    }};
    QTemporaryDir dbFolder;
    OneTubeRound round{&options};
    // What the nested dialogs saw: the radiator dialog's request on opening.
    QStringList requests;
};

TEST_F(OneTubeDialogsTest, RoundOfTwoRadiatorsIsCalculatedAndStoredOnOK)
{
    QStringList heads;
    onRound = [&](TOneTubeRoundModifyForm &form) {
        // Without a radiator family nothing is added; the status line says
        // why.
        options.OneTubeRound.RadiatorFamily.clear();
        AddRadiators(form, 1);
        EXPECT_TRUE(round.Radiators.empty());
        EXPECT_EQ(form.StatusBar->text(), Languages().TextOrKey(QStringLiteral("IDS_NOTSELECTEDRADIATOR")));
        EXPECT_FALSE(ShowsKey(form.StatusBar->text()));
        options.OneTubeRound.RadiatorFamily = Family;
        requests.clear();
        AddRadiators(form, 2);
        EXPECT_EQ(form.RoundRadiatorsList->topLevelItemCount(), 2);
        // The first radiator cannot move up, the last one cannot move down.
        form.RoundRadiatorsList->topLevelItem(0)->setSelected(true);
        EXPECT_FALSE(form.MoveUpRadiatorAction->isEnabled());
        EXPECT_TRUE(form.MoveDownRadiatorAction->isEnabled());
        form.RoundRadiatorsList->clearSelection();
        form.RoundRadiatorsList->topLevelItem(1)->setSelected(true);
        EXPECT_TRUE(form.MoveUpRadiatorAction->isEnabled());
        EXPECT_FALSE(form.MoveDownRadiatorAction->isEnabled());
        form.RoundRadiatorsList->clearSelection();
        // The radiator table has its head row.
        const TListHeaderFormat &format = form.RoundRadiatorsList->Header()->Format;
        for (int c = 0; c < format.ColumnCount(); ++c)
            heads << format.GetColumn(c)->TitleText(0);
        // The second radiator's connection by hand: 30 % of the loop flow.
        onConnection = [](TOneTubeRadiatorConnectionForm &connection) {
            Choose(connection.ConnectionMode, 0);
            connection.UniqueValve->click();
            Type(connection.UniqueStreamFactor, QStringLiteral("0,3"));
            EXPECT_EQ(connection.StreamFactor->text(), QStringLiteral("30 %"));
            connection.OK->click();
        };
        onRadiator = [](TOneTubeRadiatorForm &radiator) {
            radiator.ModifyConnection->click();
            radiator.OK->click();
        };
        form.RoundRadiatorsList->topLevelItem(1)->setSelected(true);
        form.ModifyRadiatorAction->trigger();
        // A temperature that does not read is named and taken nowhere.
        Type(form.ForwardTemperature, QStringLiteral("hetven"));
        EXPECT_TRUE(form.StatusBar->text().contains(QString::fromUtf8("Előremenő közeghőmérséklet")))
            << qPrintable(form.StatusBar->text());
        form.OK->click();
        EXPECT_EQ(form.result(), 0);
        EXPECT_EQ(round.Hydraulic.Modes[0].Medium.ForwardTemperature, 70.0f);
        // A value that reads takes the field's message away; what stays is
        // the round's own calculation warning, if it has one.
        Type(form.ForwardTemperature, QStringLiteral("70"));
        EXPECT_FALSE(form.StatusBar->text().contains(QString::fromUtf8("Előremenő közeghőmérséklet")))
            << qPrintable(form.StatusBar->text());
        EXPECT_FALSE(ShowsKey(form.StatusBar->text()));
        form.OK->click();
        return form.result();
    };
    OneTubeRound edited(round);
    ASSERT_TRUE(edited.Modify(nullptr));
    ASSERT_TRUE(project->FindItem(ItemCode::OneTubeRound, NoID, edited.GetName()));
    ASSERT_TRUE(edited.SaveToDB(*project));

    EXPECT_EQ(heads.value(0), QString::fromUtf8("Helyiség"));
    // Each new radiator asks for what its room still needs: its heat load
    // less its own emitters.
    ASSERT_EQ(requests.size(), 3);
    const OneTubeRound stored = Stored();
    ASSERT_EQ(stored.Radiators.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const OneTubeRadiator &r = stored.Radiators[size_t(i)];
        QList<Reference> rooms;
        project->ListItems(ItemCode::Room, rooms);
        const auto ref = std::find_if(rooms.begin(), rooms.end(), [&](const Reference &x) { return x.ID == r.RoomID; });
        ASSERT_NE(ref, rooms.end());
        ASSERT_TRUE(project->FindItem(ItemCode::Room, ref->GroupID, ref->Name));
        Room room;
        room.SetNameAndID(ref->Name, ref->ID);
        ASSERT_TRUE(room.LoadFromRecord(*project));
        EXPECT_EQ(room.GetName(), r.RoomName);
        EXPECT_EQ(r.RoomTemperature, room.Heating.Temp);
        EXPECT_EQ(r.PowerRequest, std::floor(TRoomRadiatorPages::UncoveredHeatingLoad(room) + 0.5f));
        EXPECT_GT(r.PowerRequest, 0.0f);
        EXPECT_EQ(QString::number(r.PowerRequest), requests[i]);
        EXPECT_EQ(r.Family, Family);
        EXPECT_EQ(r.SubType, QStringLiteral("22/300"));
    }
    EXPECT_FLOAT_EQ(stored.Radiators[1].Connection.StreamFactor, 0.3f);
    EXPECT_FLOAT_EQ(stored.Radiators[0].Connection.StreamFactor, 0.5f);
    // The loop was calculated: the sizes chosen, the power summed and the
    // second radiator fed with water the first one has cooled.
    const ModeData &d = stored.Hydraulic.Modes[0];
    const float sum = stored.Radiators[0].GetTotalPower() + stored.Radiators[1].GetTotalPower();
    EXPECT_GT(sum, 0.0f);
    // The round's power is summed before the last radiator's final step.
    EXPECT_NEAR(d.Power, sum, 0.01 * sum);
    EXPECT_NEAR(d.Volume, d.Power / d.Medium.SpecificHeat * 3600 / 15, 0.01 * d.Volume);
    EXPECT_FALSE(stored.Radiators[0].Type.isEmpty());
    EXPECT_FALSE(stored.Radiators[1].Type.isEmpty());
    const float inlet0 = stored.Radiators[0].GetHydraulic().Modes[0].Medium.ForwardTemperature;
    const float inlet1 = stored.Radiators[1].GetHydraulic().Modes[0].Medium.ForwardTemperature;
    EXPECT_FLOAT_EQ(inlet0, 70.0f);
    EXPECT_LT(inlet1, inlet0);
}

// A new round holds the medium of a new one (4173 J/(kg K)); the dialog
// opens with the values its flow is calculated with, the catalogue's water
// at the mean temperature (70/50 °C: 4182 J/(kg K), 983.3 kg/m3), before a
// radiator gives it a load, and keeps them for the first radiators, whose
// flow is P / (c ΔT) with that c.
TEST_F(OneTubeDialogsTest, ANewRoundOpensWithTheMediumValuesItsFlowUses)
{
    TMedium &medium = round.Hydraulic.Modes[0].Medium;
    medium = TMedium();
    medium.MediumType = QString::fromUtf8("Víz");
    medium.ForwardTemperature = 70;
    medium.BackwardTemperature = 50;
    ASSERT_FLOAT_EQ(medium.SpecificHeat, 4173);
    TOneTubeRoundModifyForm form(nullptr, round);
    EXPECT_EQ(form.SpecificHeat->text(), QStringLiteral("4182"));
    EXPECT_EQ(form.Ro->text(), QStringLiteral("983") + UserDecimalSeparator() + QLatin1Char('3'));
    EXPECT_NEAR(medium.SpecificHeat, 4182.32, 0.01);
    AddRadiators(form, 2);
    ASSERT_EQ(round.Radiators.size(), 2u);
    EXPECT_EQ(form.SpecificHeat->text(), QStringLiteral("4182"));
    const ModeData &d = round.Hydraulic.Modes[0];
    EXPECT_NEAR(d.Medium.SpecificHeat, 4182.32, 0.01);
    EXPECT_GT(d.Power, 0);
    EXPECT_NEAR(d.Volume, d.Power / 4182.32 * 3600 / 20, 1e-3);
}

TEST_F(OneTubeDialogsTest, PipeCoolingOnALoopPipeTheCatalogueCannotSizeIsNamedInTheStatusLine)
{
    onRound = [&](TOneTubeRoundModifyForm &form) {
        AddRadiators(form, 1);
        form.OK->click();
        return form.result();
    };
    OneTubeRound edited(round);
    ASSERT_TRUE(edited.Modify(nullptr));
    ASSERT_EQ(edited.Radiators.size(), 1u);
    edited.Hydraulic.Tube.Type = QStringLiteral("Ismeretlen cső");
    edited.Hydraulic.Tube.Size = QStringLiteral("28x1");
    edited.Radiators[0].TubeCooling.PrevSections = {TTubeCoolingSection(1, 1, 1)};
    QString status;
    onRound = [&](TOneTubeRoundModifyForm &form) {
        status = form.StatusBar->text();
        return int(IDCANCEL);
    };
    edited.Modify(nullptr);
    EXPECT_TRUE(status.startsWith(Languages().TextOrKey(QStringLiteral("IDS_TUBECOOLINGNODN"))))
        << qPrintable(status);
    EXPECT_TRUE(status.contains(QString::fromUtf8("Ismeretlen cső 28x1"))) << qPrintable(status);
}

TEST_F(OneTubeDialogsTest, CancelLeavesTheStoredRoundAsItWas)
{
    const QByteArray before = StoredBytes();
    onRound = [&](TOneTubeRoundModifyForm &form) {
        AddRadiators(form, 1);
        EXPECT_EQ(form.RoundRadiatorsList->topLevelItemCount(), 1);
        form.DefinedVolume->click();
        prompts.Answer(IDYES);
        form.Cancel->click();
        return form.result() == 0 ? int(IDCANCEL) : form.result();
    };
    OneTubeRound edited(Stored());
    EXPECT_FALSE(edited.Modify(nullptr));
    EXPECT_TRUE(edited.Radiators.empty());
    EXPECT_EQ(edited.Flags, 0);
    EXPECT_EQ(StoredBytes(), before);
    // The checker forgets the dialog's working radiators.
    EXPECT_EQ(GlobalMessages().DoneFlags & TGlobalMessages::OneTubeCollected, 0);
}

TEST_F(OneTubeDialogsTest, ConnectionDialogShowsEachModesResults)
{
    TOneTubeRadiatorConnection connection;
    TOneTubeRadiatorConnectionForm form(nullptr, connection);
    EXPECT_EQ(form.StreamFactor->text(), QStringLiteral("50 %"));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.WithValveTabSheet);
    // A bypass without branch sizes cannot be calculated: no water is
    // shared out.
    Choose(form.ConnectionMode, 1);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.WithBypassTabSheet);
    EXPECT_EQ(form.StreamFactor->text(), QStringLiteral("0 %"));
    EXPECT_EQ(form.kv->text(), QStringLiteral("0"));
    // Through flow with a pipe from the catalogue: all the water passes the
    // radiator, and with no flow given the edit shows the flow at 0.5 m/s.
    Choose(form.ConnectionMode, 2);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.ThroughFlowTabSheet);
    QComboBox *type = form.TubeTypes[3];
    ASSERT_GT(type->count(), 0);
    Choose(type, 0);
    ASSERT_GT(form.TubeSizes[3]->count(), 0);
    Choose(form.TubeSizes[3], 0);
    Type(form.TubeLengths[3], QStringLiteral("2"));
    EXPECT_EQ(form.StreamFactor->text(), QStringLiteral("100 %"));
    EXPECT_GT(connection.Volume, 0.0f);
    EXPECT_EQ(form.Volume->text(), emitterforms::General(connection.Volume, 6));
    EXPECT_GT(connection.Pressure, 0.0f);
    // A negative length is refused and named.
    Type(form.TubeLengths[3], QStringLiteral("-1"));
    EXPECT_FALSE(form.StatusBar->text().isEmpty());
    EXPECT_FLOAT_EQ(connection.ThroughLength, 2.0f);
}

// With English as the user interface every caption, tab and list entry the dialogs show is a text of
// the language, none a key or the Hungarian form's own.
TEST_F(OneTubeDialogsTest, DialogsShowTheirEnglishTexts)
{
    // English is a document language; the helper loads it as one of the
    // user interface.
    ASSERT_TRUE(SelectEnglishUserInterface());
    OneTubeRadiator radiator;
    TOneTubeRadiatorConnection connection;
    TOneTubeRoundModifyForm roundForm(nullptr, round);
    TOneTubeRadiatorForm radiatorForm(nullptr, radiator, true, QString());
    TOneTubeRadiatorConnectionForm connectionForm(nullptr, connection);
    const struct {
        QDialog *Form;
        const char *Caption;
    } cases[] = {{&roundForm, "One-pipe circuit"},
                 {&radiatorForm, "Radiator of a one-pipe circuit"},
                 {&connectionForm, "Radiator connection"}};
    for (const auto &c : cases) {
        QStringList texts;
        for (const QLabel *label : c.Form->findChildren<QLabel *>())
            texts << label->text();
        for (const QAbstractButton *button : c.Form->findChildren<QAbstractButton *>())
            texts << button->text();
        for (const QGroupBox *box : c.Form->findChildren<QGroupBox *>())
            texts << box->title();
        for (const QTabWidget *tabs : c.Form->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        for (const QComboBox *box : c.Form->findChildren<QComboBox *>())
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        for (const QString &text : texts)
            EXPECT_FALSE(ShowsKey(text)) << qPrintable(text);
        if (c.Form != &roundForm) {
            EXPECT_EQ(c.Form->windowTitle(), QString::fromLatin1(c.Caption));
        }
    }
    EXPECT_TRUE(roundForm.windowTitle().endsWith(round.GetName()));
    EXPECT_EQ(roundForm.DefinedVolume->text(), QStringLiteral("The mass flow is fixed"));
    EXPECT_EQ(connectionForm.ConnectionMode->itemText(1), QStringLiteral("With a bypass"));
    EXPECT_EQ(connectionForm.TDirection->itemText(0), QStringLiteral("The radiator branch"));
    EXPECT_EQ(roundForm.RoundRadiatorsList->Header()->Format.GetColumn(0)->TitleText(0), QStringLiteral("Room"));
}

} // namespace
