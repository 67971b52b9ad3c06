// The network setup dialog driven through its named controls: the default
// network of a project without one, the secondary network of a heat
// changer, storing on OK, refused input and the network list buttons.

#include "../../hydraulics/network/NetworkTestProject.h"
#include "NetworkUiTestSupport.h"

#include "app/dialogs/ModalRunner.h"
#include "core/FloatFormat.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/network/NetworkMedium.h"
#include "ui/network/forms/NetworkCalculationService.h"
#include "ui/network/forms/NetworkModifyForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace networktest;

namespace {

class NetworkModifyFormTest : public NetworkProjectFixture {
protected:
    void SetUp() override
    {
        NetworkProjectFixture::SetUp();
        networkuitest::AddTexts({
            {"IDS_DEFAULTPRIMERNETWORKNAME", "Primer"},
            {"IDS_SECUNDERNETWORKNAME", "Szekunder: "},
            {"IDS_USERDEFINED", "Felhasználói"},
            {"IDS_NETWORKNAMEERROR", "no connection name"},
            {"IDS_NETWORKLISTUNWRITABLE", "the network list cannot be written"},
            {"IDS_NETWORKLISTUNREAD", "the network list does not read"},
        });
        m_previousPrompt = TNetworkModifyForm::SetNamePrompt([this](QWidget *, const QString &, QString &text) {
            if (Names.isEmpty())
                return false;
            text = Names.takeFirst();
            return true;
        });
    }
    void TearDown() override { TNetworkModifyForm::SetNamePrompt(std::move(m_previousPrompt)); }

    template <class T>
    static T *Control(TNetworkModifyForm &form, const char *name)
    {
        T *control = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void AddHeatChanger(const QString &name)
    {
        THeatChanger changer;
        changer.Secunder.ConnectionPoint[0].Name = QStringLiteral("S1");
        changer.Secunder.ConnectionPoint[1].Name = QStringLiteral("S2");
        changer.Secunder.Modes[1].AvailablePressure = 7000;
        changer.Secunder.Modes[1].Medium = TestWater(7, 12);
        Store(GraphHeatChanger, name, changer);
    }

    QStringList Names;
    ScriptedPrompts prompts;

private:
    TNetworkModifyForm::NamePrompt m_previousPrompt;
};

} // namespace

TEST_F(NetworkModifyFormTest, AProjectWithoutNetworksShowsTheDefaultPrimaryThenTheHeatChangersNetworks)
{
    AddHeatChanger(QStringLiteral("HCS"));
    TNetworkModifyForm form(nullptr, project);
    auto *names = Control<QComboBox>(form, "NetworkNames");
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->itemText(0), QStringLiteral("Primer"));
    EXPECT_EQ(names->itemText(1), QStringLiteral("Szekunder: HCS"));
    EXPECT_TRUE(Control<QLineEdit>(form, "Level")->isHidden());
    // The first network cannot be deleted but can be renamed.
    EXPECT_FALSE(Control<QPushButton>(form, "DeleteNetwork")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "RenameNetwork")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "PointName")->isEnabled());

    // The secondary network: its connection names come from the heat
    // changer, read-only; it can be neither renamed nor deleted.
    names->setCurrentIndex(1);
    EXPECT_EQ(form.GetCurrentNetwork(), &form.Networks()[1]);
    EXPECT_EQ(Control<QLineEdit>(form, "PointName")->text(), QStringLiteral("S1"));
    EXPECT_FALSE(Control<QLineEdit>(form, "PointName")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(form, "PointName2")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "PointSize")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, "DeleteNetwork")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, "RenameNetwork")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, "AddDisabledPoint")->isEnabled());
}

TEST_F(NetworkModifyFormTest, OkStoresThePrimaryNetworksAndTheSecondaryOnesTakeTheCoolingData)
{
    AddHeatChanger(QStringLiteral("HCS"));
    TNetworkModifyForm form(nullptr, project);
    Control<QLineEdit>(form, "PointName")->setText(QStringLiteral("E"));
    Control<QLineEdit>(form, "PointName2")->setText(QStringLiteral("V"));
    Control<QLineEdit>(form, "PointSize")->setText(QStringLiteral("25"));
    Control<QLineEdit>(form, "AvailablePressure")->setText(QStringLiteral("20000+5000"));
    Names << QStringLiteral("X1");
    Control<QPushButton>(form, "AddDisabledPoint")->click();
    Control<QRadioButton>(form, "ByCooling")->setChecked(true);
    Control<QPushButton>(form, "OK")->click();
    ASSERT_EQ(form.result(), IDOK) << qPrintable(Control<QLabel>(form, "StatusBar")->text());

    TNetwork *shown = form.GetCurrentNetwork();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->StreamIndex, 1);
    EXPECT_FLOAT_EQ(shown->AvailablePressure, 25000);
    EXPECT_EQ(shown->DisabledConnectionName, QStringList{QStringLiteral("X1")});
    // The secondary network took its heat changer's cooling block.
    const TNetwork &secondary = form.Networks()[1];
    EXPECT_EQ(secondary.StreamIndex, 1);
    EXPECT_FLOAT_EQ(secondary.AvailablePressure, 7000);
    EXPECT_FLOAT_EQ(secondary.Medium.ForwardTemperature, 7);

    // Only the primary network is in the project's list.
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, QStringLiteral("Primer"));
    EXPECT_EQ(list[0].ConnectionPoint[0].Name, QStringLiteral("E"));
    EXPECT_EQ(list[0].ConnectionPoint[0].Size, 25);
    EXPECT_EQ(list[0].StreamIndex, 1);
}

TEST_F(NetworkModifyFormTest, RefusedInputKeepsTheDialogOpenAndStoresNothing)
{
    const struct {
        const char *Field;
        const char *Text;
        bool Message; // the message box instead of the status line
    } cases[] = {
        {"PointSize", "abc", false},
        {"AvailablePressure", "1+", false},
        {"PointName2", "  ", true},
    };
    for (const auto &c : cases) {
        TNetworkModifyForm form(nullptr, project);
        Control<QLineEdit>(form, "PointName")->setText(QStringLiteral("E"));
        Control<QLineEdit>(form, "PointName2")->setText(QStringLiteral("V"));
        Control<QLineEdit>(form, c.Field)->setText(QString::fromLatin1(c.Text));
        prompts.Messages.clear();
        Control<QPushButton>(form, "OK")->click();
        EXPECT_NE(form.result(), IDOK) << c.Field;
        EXPECT_EQ(Control<QLabel>(form, "StatusBar")->text().isEmpty(), c.Message) << c.Field;
        ASSERT_EQ(prompts.Messages.size(), c.Message ? 1 : 0) << c.Field;
        if (c.Message) {
            EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("no connection name"));
        }
        std::vector<TNetwork> list;
        ASSERT_TRUE(TNetwork::LoadList(project, list));
        EXPECT_TRUE(list.empty()) << c.Field;
    }
}

TEST_F(NetworkModifyFormTest, AddedNetworksCanBeRenamedAndDeletedAndTheMediumCanBeUserDefined)
{
    TNetworkModifyForm form(nullptr, project);
    auto *names = Control<QComboBox>(form, "NetworkNames");
    Control<QLineEdit>(form, "PointName")->setText(QStringLiteral("E"));
    Names << QStringLiteral("Második") << QStringLiteral("Harmadik");
    Control<QPushButton>(form, "AddNetwork")->click();
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->currentIndex(), 1);
    EXPECT_EQ(Control<QLineEdit>(form, "PointName")->text(), QString());
    EXPECT_TRUE(Control<QPushButton>(form, "DeleteNetwork")->isEnabled());
    Control<QPushButton>(form, "RenameNetwork")->click();
    EXPECT_EQ(names->itemText(1), QStringLiteral("Harmadik"));
    EXPECT_EQ(form.Networks()[1].Name, QStringLiteral("Harmadik"));

    // Deleting the shown network shows the one before it, with the fields
    // stored when it was left.
    Control<QPushButton>(form, "DeleteNetwork")->click();
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(form.GetCurrentNetwork(), &form.Networks()[0]);
    EXPECT_EQ(Control<QLineEdit>(form, "PointName")->text(), QStringLiteral("E"));

    // The last medium entry is the user-defined one: the properties become
    // editable and the medium name empty.
    auto *medium = Control<QComboBox>(form, "MediumType");
    EXPECT_EQ(medium->itemText(medium->count() - 1), QStringLiteral("Felhasználói"));
    medium->setCurrentIndex(medium->count() - 1);
    emit medium->activated(medium->count() - 1);
    EXPECT_TRUE(Control<QLineEdit>(form, "Ro")->isEnabled());
    EXPECT_TRUE(form.GetCurrentNetwork()->Medium.MediumType.isEmpty());
}

// A catalogue medium's properties are only shown, and shown as every
// number is: the starter catalogue's water at 60 °C (70/50) has a kinematic
// viscosity of 4.740081e-7 m²/s, written with a power of ten in
// superscripts. Chosen user-defined, the fields take typing in the form
// they are read in and start from the values shown.
TEST_F(NetworkModifyFormTest, ACatalogueMediumsViscosityIsShownWithItsPowerOfTenAndTypedInTheReadForm)
{
    InstallCatalogueMediumLookup();
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(*Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    TNetworkModifyForm form(nullptr, project);
    auto *medium = Control<QComboBox>(form, "MediumType");
    auto *nu = Control<QLineEdit>(form, "Nu");
    const int water = medium->findText(QString::fromUtf8("Víz"));
    ASSERT_GE(water, 0);
    Control<QLineEdit>(form, "ForwardTemperature")->setText(QStringLiteral("70"));
    Control<QLineEdit>(form, "BackwardTemperature")->setText(QStringLiteral("50"));
    medium->setCurrentIndex(water);
    emit medium->activated(water);
    const QString sep = UserDecimalSeparator();
    EXPECT_EQ(nu->text(), QStringLiteral("4") + sep + QString::fromUtf8("74×10⁻⁷"));
    EXPECT_FALSE(nu->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(form, "SpecificHeat")->text(), QStringLiteral("4182"));

    medium->setCurrentIndex(medium->count() - 1);
    emit medium->activated(medium->count() - 1);
    EXPECT_TRUE(nu->isEnabled());
    EXPECT_EQ(nu->text(), QStringLiteral("4") + sep + QStringLiteral("74E-7"));
    EXPECT_NEAR(form.GetCurrentNetwork()->Medium.Nu, 4.740081e-7, 1e-12);
    EXPECT_TRUE(form.GetCurrentNetwork()->Medium.MediumType.isEmpty());
}

TEST_F(NetworkModifyFormTest, AListThatCannotBeWrittenKeepsTheDialogOpenAndSaysSo)
{
    // The same project opened a second time is read-only: nothing can be
    // stored in it.
    TDataModuleForm locked(projectDir.path() + QLatin1Char('/'), QStringLiteral("n.kxp"), false, ContainerKind::Project);
    ASSERT_TRUE(locked.IsReadOnly());
    TNetworkModifyForm form(nullptr, locked);
    Control<QLineEdit>(form, "PointName")->setText(QStringLiteral("E"));
    Control<QLineEdit>(form, "PointName2")->setText(QStringLiteral("V"));
    prompts.Messages.clear();
    Control<QPushButton>(form, "OK")->click();
    EXPECT_NE(form.result(), IDOK);
    // The message, then why the list could not be written.
    const QString shown = Control<QLabel>(form, "StatusBar")->text();
    const QString message = QStringLiteral("the network list cannot be written ");
    EXPECT_TRUE(shown.startsWith(message) && shown.size() > message.size()) << qPrintable(shown);
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    EXPECT_TRUE(list.empty());
}

// A stored list that does not read is never overwritten by OK: its bytes
// stay, and the dialog says why it stays open.
TEST_F(NetworkModifyFormTest, AListThatDoesNotReadIsNotOverwritten)
{
    // The list's record in the project's root group (group 0).
    project.CreateItem(NetworkListItemCode, 0, QStringLiteral("Network"));
    ASSERT_TRUE(project.FindFirstInGroup(NetworkListItemCode, 0));
    MyMemoryStream damaged;
    StreamWriteShort(damaged, qint16(99)); // a version this program does not read
    StreamWriteShort(damaged, qint16(7));
    project.WriteCurrentItem(damaged);
    const QByteArray before = damaged.Data();

    TNetworkModifyForm form(nullptr, project);
    Control<QLineEdit>(form, "PointName")->setText(QStringLiteral("E"));
    Control<QLineEdit>(form, "PointName2")->setText(QStringLiteral("V"));
    Control<QPushButton>(form, "OK")->click();
    EXPECT_NE(form.result(), IDOK);
    EXPECT_EQ(Control<QLabel>(form, "StatusBar")->text(), QStringLiteral("the network list does not read"));
    ASSERT_TRUE(project.FindFirstInGroup(NetworkListItemCode, 0));
    MyMemoryStream stored;
    project.ReadCurrentItem(stored);
    EXPECT_EQ(stored.Data().left(before.size()), before);
}

// The calculation's setup dialog opens on the network calculated last in
// the program's run, for that project: OK takes the network shown into the
// calculation and the next setup shows it again; Cancel calculates nothing
// and changes nothing; another project opens on its first network, and a
// network moved in the list is found by its name.
TEST_F(NetworkModifyFormTest, TheDialogOpensOnTheNetworkCalculatedLast)
{
    AddHeatChanger(QStringLiteral("HCS"));
    const auto storeList = [&](const QStringList &names) {
        std::vector<TNetwork> list;
        for (const QString &name : names) {
            TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
            n.Name = name;
            list.push_back(n);
        }
        project.BeginSession(QStringLiteral("list"));
        ASSERT_TRUE(TNetwork::SaveList(project, list));
        project.EndSession();
    };
    storeList({QStringLiteral("Primer"), QStringLiteral("Második")});

    QString opened;
    int choose = -1; // the entry to pick and confirm; -1 cancels
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TNetworkModifyForm &>(dialog);
        auto *names = Control<QComboBox>(form, "NetworkNames");
        opened = names->currentText();
        EXPECT_EQ(form.GetCurrentNetwork(), &form.Networks()[size_t(names->currentIndex())]);
        EXPECT_EQ(Control<QLineEdit>(form, "PointName")->text(), form.GetCurrentNetwork()->ConnectionPoint[0].Name);
        if (choose < 0)
            return int(IDCANCEL);
        names->setCurrentIndex(choose);
        Control<QPushButton>(form, "OK")->click();
        return form.result();
    });
    const auto setup = [&](int entry) {
        choose = entry;
        return SetupProjectNetwork(nullptr, project) != nullptr;
    };
    ASSERT_TRUE(setup(1));
    EXPECT_EQ(opened, QStringLiteral("Primer"));
    ASSERT_TRUE(setup(2));
    EXPECT_EQ(opened, QStringLiteral("Második"));
    EXPECT_FALSE(setup(-1));
    EXPECT_EQ(opened, QStringLiteral("Szekunder: HCS"));
    EXPECT_FALSE(setup(-1));
    EXPECT_EQ(opened, QStringLiteral("Szekunder: HCS"));
    ASSERT_TRUE(setup(1));
    EXPECT_EQ(opened, QStringLiteral("Szekunder: HCS"));

    // "Második" moves down the list: found by its name.
    storeList({QStringLiteral("Primer"), QStringLiteral("Új"), QStringLiteral("Második")});
    EXPECT_FALSE(setup(-1));
    EXPECT_EQ(opened, QStringLiteral("Második"));
    // Gone from the list: the first network.
    storeList({QStringLiteral("Primer"), QStringLiteral("Új")});
    EXPECT_FALSE(setup(-1));
    EXPECT_EQ(opened, QStringLiteral("Primer"));

    // Another project's dialog opens on its own first network.
    ASSERT_TRUE(setup(1));
    QTemporaryDir otherDir;
    TDataModuleForm other(otherDir.path() + QLatin1Char('/'), QStringLiteral("n.kxp"), true, ContainerKind::Project);
    choose = -1;
    EXPECT_EQ(SetupProjectNetwork(nullptr, other), nullptr);
    EXPECT_EQ(opened, QStringLiteral("Primer"));
    EXPECT_FALSE(setup(-1));
    EXPECT_EQ(opened, QStringLiteral("Új"));
}
