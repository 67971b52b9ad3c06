// The device-database window driven offscreen through its named controls:
// loading the starter catalogue and an archive, the tree and the control
// states, deleting groups, the selection-set dialog, the radiator check view,
// downloads from a local server (sound, truncated, bad check sum) and the
// store written with its backup when the window goes.

#include "ui/devicedb/CheckChartView.h"
#include "ui/devicedb/CheckViewForms.h"
#include "ui/devicedb/DeviceDBSetViewForm.h"
#include "ui/devicedb/DeviceDBWindowViews.h"
#include "ui/devicedb/DeviceDatabaseForm.h"
#include "ui/devicedb/FloorHeatDBItemViewForm.h"
#include "ui/devicedb/MediumDBItemViewForm.h"
#include "ui/devicedb/RadiatorDBItemViewForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "app/catalogue/SelectZipForm.h"
#include "platform/Registry.h"
#include "storage/DeviceDBStore.h"
#include "support/LocalHttpServer.h"
#include "support/SharedStreamZip.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLineSeries>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The folder comes from a macro set at build time and joined to the literal, so the tests do not
// depend on the working directory. The name may include a subfolder, as in "sub/more.xml".
QString WindowData(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/devicewindow/") + QString::fromUtf8(name);
}

// A file that cannot be opened marks the test as failed but does not stop it; the caller then goes
// on with an empty array.
QByteArray ReadWindowFile(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
    return f.readAll();
}

// An archive of files written by minizip; stored (not deflated) when asked,
// so that a test can damage an entry's bytes in place.
QByteArray MakeWindowZip(const QString &path, const QList<std::pair<QString, QByteArray>> &files, bool stored)
{
    // Starts from nothing, so entries of an earlier archive with the same name cannot remain.
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zip);
    for (const auto &[name, content] : files) {
        zip_fileinfo info{};
        const QDateTime t = QDateTime::currentDateTime();
        info.tmz_date.tm_year = uInt(t.date().year());
        // minizip counts months from 0 while QDate counts from 1, so December goes in as 11.
        info.tmz_date.tm_mon = uInt(t.date().month() - 1);
        info.tmz_date.tm_mday = uInt(t.date().day());
        // Method 0 stores the bytes as they are, which keeps the text of an entry searchable
        // inside the archive. The negative window size asks zlib for raw deflate data without a
        // header of its own, as zip entries need.
        EXPECT_EQ(zipOpenNewFileInZip4_64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                          DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0x800, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory at the end of the file, so the archive can only be read
    // back after this line.
    zipClose(zip, nullptr);
    return ReadWindowFile(path);
}

// Gives each test an empty device store and an empty settings folder of its own, and answers every
// question the window would put to a user. Tests set m_sources, click a control, then look at
// m_prompts, m_chooserRuns and the store.
class DeviceDatabaseFormTest : public ::testing::Test {
protected:
    // The settings folder is redirected and the languages are installed before the store and the
    // views are set up, so nothing reads the user's own settings or finds a text missing.
    DeviceDatabaseFormTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        TLanguage &lang = m_languages.Add(QStringLiteral("Magyar"), true, true);
        // Every type first gets a numbered caption; the lines below then replace two of them with
        // the names by which tests look for top nodes.
        for (int t = 1; t <= 14; ++t)
            lang.SetText(QStringLiteral("IDS_DEVICEDBTYPES+%1").arg(t), QStringLiteral("Típus %1").arg(t));
        lang.SetText(QStringLiteral("IDS_DEVICEDBTYPES+1"), QString::fromUtf8("Radiátorok"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBTYPES+3"), QString::fromUtf8("Csövek"));
        lang.SetText(QStringLiteral("IDS_WANTGROUPDELETE"), QStringLiteral("group %s?"));
        lang.SetText(QStringLiteral("IDS_WANTITEMDELETE"), QStringLiteral("item %s?"));
        lang.SetText(QStringLiteral("IDS_DOWNLOADERROR"), QStringLiteral("download failed"));
        lang.SetText(QStringLiteral("IDS_FILENAMEEXTERROR"), QStringLiteral("no project names"));
        lang.SetText(QStringLiteral("IDS_DTLOGERROR"), QStringLiteral("dt"));
        lang.SetText(QStringLiteral("IDS_ZIPOPENERROR"), QStringLiteral("no archive: "));
        // The placeholders are filled with the archive and the limit, and the tests compare the
        // finished sentence word for word.
        lang.SetText(QStringLiteral("IDS_ZIPTOOLARGE"), QStringLiteral("%s would unpack to more than %d MB"));
        lang.SetText(QStringLiteral("IDS_DBNOCHECKVIEW"), QStringLiteral("no view for %s: %s"));
        // The bars keep the inserted parts apart. The test of the damaged list cuts the message at
        // them to get the names of the lost pipes, so their number and order matter there.
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTDAMAGED"), QStringLiteral("damaged %s|%s|%s|%s|%s"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBLISTMISSING"), QStringLiteral("missing %s|%s|%s"));
        m_languages.Install();
        // The store is held by the program state, where Store() finds it. The folder is passed
        // with its closing separator, because the file name is given separately.
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, m_dir.path() + QLatin1Char('/'),
                                                                           QStringLiteral("Kalvend32.kxd"));
        // Links the item types to their check views. It runs for each test, which also restores
        // the link that one test removes on purpose.
        RegisterDeviceDBWindowViews();
    }
    // Runs before the members are destroyed, so the registry stops pointing at the settings folder
    // while that folder still exists.
    ~DeviceDatabaseFormTest() override { TRegistry::SetBaseFolder(QString()); }

    // Dereferences without a check: the constructor has always filled the pointer by then.
    TDeviceDataModuleForm &Store() { return *Program().DeviceDatabase; }

    // A window whose file choosers and archive chooser answer for the user.
    std::unique_ptr<TDeviceDatabaseForm> Window(bool serviceMode = false)
    {
        // The service mode is set before the form is built, so that its controls can take it into
        // account from the start. It is set anew for each window, so one window's mode does not
        // carry over to the next.
        DeviceDatabaseFormServices services;
        services.ServiceMode = serviceMode;
        SetDeviceDatabaseFormServices(services);
        auto form = std::make_unique<TDeviceDatabaseForm>(nullptr, Store());
        // Reads m_sources at the moment of the click, so a test can change the list between two
        // loads in the same window. The callbacks hold the fixture's address, so a window must not
        // outlive its test.
        form->Services.ChooseSourceFiles = [this](QWidget *) { return m_sources; };
        // Counting the calls lets a test prove how far an archive got: 0 means that it was refused
        // before its contents were offered. Otherwise everything in the archive is chosen.
        form->Services.RunChooser = [this](TSelectZipForm &chooser) {
            ++m_chooserRuns;
            chooser.AllButton->setChecked(true);
            return true;
        };
        form->Services.AskOverwrite = [](QWidget *, const QString &, const QString &, const QString &, int) {
            return true;
        };
        return form;
    }
    // Looks through the top level only and wants the exact caption; returns null when there is
    // none, so callers check before use.
    static QTreeWidgetItem *TopNode(TDeviceDatabaseForm &form, const QString &caption)
    {
        for (int i = 0; i < form.TreeView->topLevelItemCount(); ++i)
            if (form.TreeView->topLevelItem(i)->text(0) == caption)
                return form.TreeView->topLevelItem(i);
        return nullptr;
    }
    bool Has(qint16 type, const char *name) { return Store().FindItem(type, QString::fromUtf8(name)); }

    // The two folders are declared before the program state, so they are removed after it: the
    // store's folder is still there when the state that holds the store goes.
    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    ScopedProgramState m_programState;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
    QStringList m_sources;
    int m_chooserRuns = 0;
};

// Checks an empty store: the tree still has one top node for each of the 14 types, and commands
// that need a selection are off.
TEST_F(DeviceDatabaseFormTest, OpensWithTheStoreFolderAndTheControlStates)
{
    auto form = Window();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Adatbázis adatok karbantartása"));
    EXPECT_TRUE(form->DatabasePath->text().endsWith(QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/'))));
    // Service controls only in service mode.
    for (QWidget *w : std::initializer_list<QWidget *>{form->CalcExport, form->CodeChecking, form->Label1,
                                                       form->Label2, form->DBID, form->SecurityCode})
        EXPECT_FALSE(w->isVisibleTo(form.get())) << qPrintable(w->objectName());
    // A second window is built for the service controls, since the mode is fixed when a window is
    // made.
    auto service = Window(true);
    EXPECT_TRUE(service->SecurityCode->isVisibleTo(service.get()));
    EXPECT_TRUE(service->DBID->isVisibleTo(service.get()));

    EXPECT_EQ(form->TreeView->topLevelItemCount(), 14);
    EXPECT_FALSE(form->Delete->isEnabled());
    EXPECT_FALSE(form->DownLoadButton->isEnabled());
    // Two archives are offered but none is chosen beforehand; the index of -1 is what keeps the
    // download button off until the user picks one.
    EXPECT_EQ(form->ZipName->count(), 2);
    EXPECT_EQ(form->ZipName->currentIndex(), -1);
    form->ZipName->setCurrentIndex(0);
    EXPECT_TRUE(form->DownLoadButton->isEnabled());
    EXPECT_EQ(form->ZipName->currentText(), QStringLiteral("Radiator.zip"));
}

TEST_F(DeviceDatabaseFormTest, LoadsTheStarterCatalogueAndChecksARadiator)
{
    auto form = Window();
    m_sources = {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")};
    form->Load->click();
    // An empty list of messages is the sign of a sound load; if it is not empty, the first message
    // is printed with the failure.
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << qPrintable(m_prompts.Messages.value(0).Text);
    QTreeWidgetItem *pipes = TopNode(*form, QString::fromUtf8("Csövek"));
    ASSERT_NE(pipes, nullptr);
    EXPECT_GT(pipes->childCount(), 0);
    QTreeWidgetItem *radiator =
        form->FindNode(DeviceDBType::Radiator, QString::fromUtf8("Radiátorok\\Lapradiátorok"), QString::fromUtf8("Lapradiátor acél"));
    ASSERT_NE(radiator, nullptr);

    // A type's top node: the delete command is not offered.
    form->TreeView->setCurrentItem(pipes);
    EXPECT_FALSE(form->Delete->isEnabled());
    form->TreeView->setCurrentItem(radiator);
    EXPECT_TRUE(form->Delete->isEnabled());
    QString path, name;
    // The type is the return value, while the group path and the name come back through the two
    // arguments.
    EXPECT_EQ(form->GetSelection(path, name), int(DeviceDBType::Radiator));
    EXPECT_EQ(name, QString::fromUtf8("Lapradiátor acél"));

    // The check view opens modally over the window; it lists the first main
    // type's sizes at 75/65/20 °C.
    QString title;
    // Starts at a value no list can have, so a view that never opened is told apart from one with
    // no rows.
    int rows = -1;
    // Has to be queued before the click: the click does not return while the modal view is open,
    // and the timer fires inside that view's own event loop. A different window in front makes the
    // cast null and leaves the results at their starting values.
    QTimer::singleShot(0, [&] {
        auto *view = qobject_cast<TRadiatorDBItemViewForm *>(QApplication::activeModalWidget());
        if (!view)
            return;
        title = view->windowTitle();
        rows = view->Items->topLevelItemCount();
        // Ends the modal loop. Without it the click below would wait for ever.
        view->reject();
    });
    form->Check->click();
    EXPECT_EQ(title, QString::fromUtf8("Radiátor adatok ellenőrzése - Lapradiátor acél"));
    EXPECT_EQ(rows, 9);
}

// Builds the view directly instead of through the Check command, so its return values and fields
// can be tested without a modal loop. The file is loaded through the window first, because the
// item is then read from the store.
TEST_F(DeviceDatabaseFormTest, TheRadiatorViewListsTheOutputsOfAMainType)
{
    auto form = Window();
    m_sources = {WindowData("radiator.xml")};
    form->Load->click();
    RadiatorDBItem item(QString::fromUtf8("Próbaradiátor"), QString());
    ASSERT_TRUE(item.Load());
    TRadiatorDBItemViewForm view(nullptr, item, &Store());
    ASSERT_EQ(view.Types->count(), 1);
    EXPECT_TRUE(view.GenerateMacro->isVisibleTo(&view)); // explicit sizes, no macro
    ASSERT_EQ(view.Items->topLevelItemCount(), 2);
    const QTreeWidgetItem *first = view.Items->topLevelItem(0);
    const QTreeWidgetItem *second = view.Items->topLevelItem(1);
    // DT 50 K, not logarithmic: at 75/65/20 the catalogue outputs, rounded.
    EXPECT_EQ(first->text(0), QStringLiteral("T500/400"));
    EXPECT_EQ(first->text(1), QStringLiteral("400"));
    // The second size has an output of 800.6 W, which the list rounds to 801.
    EXPECT_EQ(second->text(1), QStringLiteral("801"));
    EXPECT_EQ(first->text(2), QStringLiteral("0.250"));
    EXPECT_EQ(first->text(3), QStringLiteral("1.50"));
    EXPECT_EQ(first->text(4), QStringLiteral("1.30"));
    EXPECT_EQ(first->text(5), QStringLiteral("+"));
    EXPECT_EQ(second->text(5), QStringLiteral("-"));
    EXPECT_EQ(first->text(6), QStringLiteral("400"));
    EXPECT_EQ(first->text(7), QStringLiteral("500"));
    EXPECT_EQ(first->text(8), QStringLiteral("60"));
    EXPECT_EQ(first->text(9), QStringLiteral("R-1"));
    // 60 °C forward under a 65 °C return: the error, an empty list.
    view.ForwardTemperature->setText(QStringLiteral("60"));
    // setText() does not emit editingFinished, so the recalculation is called by hand. On the
    // error it returns false and empties the list, so no outputs of the earlier temperatures
    // remain beside the new ones.
    EXPECT_FALSE(view.Refresh());
    EXPECT_EQ(view.Items->topLevelItemCount(), 0);
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    EXPECT_TRUE(m_prompts.Messages.last().Text.startsWith(QStringLiteral("dt")));
}

// Runs the check command on an item of the loaded starter catalogue and
// hands the view that opens to the check; false when no such view opened.
template <class View>
bool CheckStarterItem(TDeviceDatabaseForm &form, int type, const char *path, const char *name,
                      const std::function<void(View &)> &check)
{
    // The path uses backslashes between groups, and path and name must match the tree exactly; an
    // unknown node ends in false before anything is clicked.
    QTreeWidgetItem *node = form.FindNode(type, QString::fromUtf8(path), QString::fromUtf8(name));
    if (!node)
        return false;
    form.TreeView->setCurrentItem(node);
    bool opened = false;
    // Queued ahead of the click, which blocks while the view is open, so the local variables
    // captured by reference are still alive when it runs.
    QTimer::singleShot(0, [&] {
        auto *view = qobject_cast<View *>(QApplication::activeModalWidget());
        if (!view)
            return;
        opened = true;
        // An ASSERT that fails inside the check leaves only the check itself; the view is still
        // closed on the next line and the test cannot hang.
        check(*view);
        view->reject();
    });
    form.Check->click();
    return opened;
}

// A value that the catalogue does not give must appear as a dash. A zero would read like a
// measured value.
TEST_F(DeviceDatabaseFormTest, TheStarterCatalogueViewsShowMissingValuesAsMissing)
{
    auto form = Window();
    m_sources = {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")};
    form->Load->click();
    ASSERT_TRUE(m_prompts.Messages.isEmpty()) << qPrintable(m_prompts.Messages.value(0).Text);
    const QString missing = QString::fromUtf8("—");

    // No source gives the panel radiators' surface and depth.
    EXPECT_TRUE(CheckStarterItem<TRadiatorDBItemViewForm>(
        *form, DeviceDBType::Radiator, "Radiátorok\\Lapradiátorok", "Lapradiátor acél", [&](TRadiatorDBItemViewForm &v) {
            ASSERT_GT(v.Items->topLevelItemCount(), 0);
            // Columns 2 and 8 hold the surface and the depth. The height in column 7 is checked as
            // well, to show that the dash marks single cells and not the whole row.
            EXPECT_EQ(v.Items->topLevelItem(0)->text(2), missing);
            EXPECT_EQ(v.Items->topLevelItem(0)->text(8), missing);
            EXPECT_NE(v.Items->topLevelItem(0)->text(7), missing); // the height is given
        }));
    // Nor the multilayer pipe's conductivity; the chart's axes carry units.
    EXPECT_TRUE(CheckStarterItem<TTubeDBItemViewForm>(
        *form, DeviceDBType::Tube, "Csövek\\Műanyag", "Többrétegű cső PE-RT/Al/PE-RT", [&](TTubeDBItemViewForm &v) {
            EXPECT_EQ(v.ThermalCond->text(), missing);
            EXPECT_EQ(v.NameBase->text(), QString::fromUtf8("Többrétegű cső"));
            EXPECT_EQ(v.Chart1->LeftTitle(), QString::fromUtf8("Fajlagos nyomásesés [Pa/m]"));
        }));
    // A presettable thermostatic valve carries no kv at 2 K of its own; the
    // balancing valve's base name is its tree name.
    struct ValveCase {
        // The last two texts are expected in columns 3 and 4 of the first size. Both valves have a
        // kvs but no value at 2 K, hence a number beside a dash.
        const char *path, *name, *base, *kvs, *kv2K;
    };
    for (const ValveCase &c :
         {ValveCase{"Szelepek\\Radiátorszelepek", "Termosztatikus szelep, előbeállítható",
                    "Termosztatikus szelep, előbeállítható", "0.86", "—"},
          ValveCase{"Szelepek\\Beszabályozó szelepek", "Beszabályozó szelep, kettős szabályozású",
                    "Beszabályozó szelep, kettős szabályozású", "1.47", "—"}}) {
        EXPECT_TRUE(CheckStarterItem<TValveDBItemViewForm>(*form, DeviceDBType::Valve, c.path, c.name,
                                                           [&](TValveDBItemViewForm &v) {
                                                               // The name is compared in full, because the text
                                                               // after the comma must not be lost from the base
                                                               // name.
                                                               EXPECT_EQ(v.NameBase->text(), QString::fromUtf8(c.base));
                                                               ASSERT_GT(v.Types->topLevelItemCount(), 0);
                                                               EXPECT_EQ(v.Types->topLevelItem(0)->text(3),
                                                                         QString::fromUtf8(c.kvs));
                                                               EXPECT_EQ(v.Types->topLevelItem(0)->text(4),
                                                                         QString::fromUtf8(c.kv2K));
                                                           }))
            << c.name;
    }
}

// The first part opens real views through the Check command; the second takes one view away and
// expects a message in its place.
TEST_F(DeviceDatabaseFormTest, AMediumOpensItsViewAndAKindWithoutOneSaysSo)
{
    auto form = Window();
    m_sources = {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")};
    form->Load->click();
    ASSERT_TRUE(m_prompts.Messages.isEmpty()) << qPrintable(m_prompts.Messages.value(0).Text);
    // The 20 % ethylene glycol's tables, as the catalogue holds them.
    struct Row {
        // The expected texts are those of the first and last table rows, at 0 and 90 °C. For nu
        // this is 3.0878E-6, the real value: the table is not scaled.
        int characteristic;
        const char *name, *at0, *at90;
    };
    for (const Row &r : {Row{0, "ro", "1029.1", "986.77"}, Row{1, "nu", "3.0878E-6", "4.711E-7"},
                         Row{2, "C", "3860.8", "4021.7"}}) {
        // Opens the view anew for each characteristic, so every round begins from the view's own
        // starting state.
        EXPECT_TRUE(CheckStarterItem<TMediumDBItemViewForm>(
            *form, DeviceDBType::Medium, "Közegek\\Fagyálló keverékek", "Etilénglikol-víz 20 %",
            [&](TMediumDBItemViewForm &v) {
                ASSERT_EQ(v.FunctionTypes->count(), 3);
                v.FunctionTypes->setCurrentIndex(r.characteristic);
                EXPECT_EQ(v.FunctionTypes->currentText(), QString::fromLatin1(r.name));
                EXPECT_EQ(v.xMin->text(), QStringLiteral("0"));
                EXPECT_EQ(v.xMax->text(), QStringLiteral("90"));
                ASSERT_EQ(v.Points->topLevelItemCount(), 10);
                EXPECT_EQ(v.Points->topLevelItem(0)->text(0), QStringLiteral("0"));
                EXPECT_EQ(v.Points->topLevelItem(0)->text(1), QString::fromLatin1(r.at0));
                EXPECT_EQ(v.Points->topLevelItem(9)->text(0), QStringLiteral("90"));
                EXPECT_EQ(v.Points->topLevelItem(9)->text(1), QString::fromLatin1(r.at90));
                // The curve has its fixed 51 points although the table has ten: it is sampled over
                // the range, not drawn from row to row.
                EXPECT_EQ(v.Series1->count(), 51);
            }))
            << r.name;
    }
    // Floor heating opens its view: nine coverings, fourteen distances, a
    // curve per distance.
    EXPECT_TRUE(CheckStarterItem<TFloorHeatDBItemViewForm>(
        *form, DeviceDBType::FloorHeat, "Felületfűtés\\Padlófűtés", "Padlófűtés EN 1264 A típus",
        [&](TFloorHeatDBItemViewForm &v) {
            // These counts belong to the catalogue entry, so changing the entry means changing
            // them here too. Only the first distance's curve is measured.
            EXPECT_EQ(v.Surfaces->topLevelItemCount(), 9);
            EXPECT_EQ(v.Distances->topLevelItemCount(), 14);
            EXPECT_EQ(v.Series[0]->count(), 49);
        }));
    // A kind without a check view: a message instead of nothing.
    RegisterDeviceDBItemView(DeviceDBType::FloorHeat, nullptr);
    // The message count below must cover this one command alone.
    m_prompts.Messages.clear();
    QTreeWidgetItem *floor = form->FindNode(DeviceDBType::FloorHeat, QString::fromUtf8("Felületfűtés\\Padlófűtés"),
                                            QString::fromUtf8("Padlófűtés EN 1264 A típus"));
    ASSERT_NE(floor, nullptr);
    form->TreeView->setCurrentItem(floor);
    // No timer is needed this time: with no view registered for the type nothing modal opens, and
    // the click returns after the message.
    form->Check->click();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QString::fromUtf8("Padlófűtés EN 1264 A típus")))
        << qPrintable(m_prompts.Messages[0].Text);
}

// Leaving an edit recalculates the list, and one wrong pair of temperatures can be left several
// times. The message may come only once for the same pair.
TEST_F(DeviceDatabaseFormTest, ATemperatureErrorIsShownOnceUntilTheTemperaturesChange)
{
    auto form = Window();
    m_sources = {WindowData("radiator.xml")};
    form->Load->click();
    RadiatorDBItem item(QString::fromUtf8("Próbaradiátor"), QString());
    ASSERT_TRUE(item.Load());
    TRadiatorDBItemViewForm view(nullptr, item, &Store());
    ASSERT_EQ(view.Items->topLevelItemCount(), 2);
    // Drops whatever was said so far, so the counts below begin at zero.
    m_prompts.Messages.clear();
    // 55 over a 65 return while typing; the edit is left twice (Tab, then
    // the click into the next edit).
    view.ForwardTemperature->setText(QStringLiteral("55"));
    // Emitted by hand, since setText() does not do it. The first signal reports the error; the
    // second finds the same 55 and 65 and must stay silent.
    emit view.ForwardTemperature->editingFinished();
    emit view.ForwardTemperature->editingFinished();
    EXPECT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(view.Items->topLevelItemCount(), 0);
    // The return lowered to 45: worked out again, without a message.
    view.BackwardTemperature->setText(QStringLiteral("45"));
    // 55 over 45 is valid again, so both sizes return, and the count of messages stays at the one
    // from before.
    emit view.BackwardTemperature->editingFinished();
    EXPECT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(view.Items->topLevelItemCount(), 2);
}

// Follows a family of explicit sizes through the tool that replaces them with a macro: the
// question, the change of the item in memory, and the copy written to the store.
TEST_F(DeviceDatabaseFormTest, TheMacroToolSavesTheFamilyBackAfterYes)
{
    auto form = Window();
    m_sources = {WindowData("radiator.xml")};
    form->Load->click();
    // As the window hands it over: with the group path of its tree node.
    RadiatorDBItem item(QString::fromUtf8("Próbaradiátor"), QString::fromUtf8("Radiátorok"));
    ASSERT_TRUE(item.Load());
    // Codes that follow no pattern of the lengths cannot go into a macro.
    for (RadiatorSubType &s : item.SubTypes)
        s.EstimateCode.clear();
    TRadiatorDBItemViewForm view(nullptr, item, &Store());
    QStringList asked;
    // Each call adds a path and a name, so two entries below mean exactly one question.
    view.AskOverwrite = [&](QWidget *, const QString &path, const QString &name) {
        asked << path << name;
        return true;
    };
    view.GenerateMacro->click();
    ASSERT_EQ(asked.size(), 2) << qPrintable(m_prompts.Messages.value(0).Text);
    EXPECT_EQ(asked[0], QString::fromUtf8("Radiátorok"));
    // A dialog that has not been closed also reports Rejected, so this shows that the click did
    // not accept the view.
    EXPECT_EQ(view.result(), int(QDialog::Rejected));
    EXPECT_TRUE(item.AllMainTypesHaveMacros());
    // The stored family now carries the macro and gives the same sizes back.
    RadiatorDBItem stored(QString::fromUtf8("Próbaradiátor"), QString());
    ASSERT_TRUE(stored.Load());
    EXPECT_TRUE(stored.AllMainTypesHaveMacros());
    // The stored family is described by its macro now, so these two sizes are the result of
    // working the macro out again.
    ASSERT_EQ(stored.SubTypes.size(), 2u);
    // Within the macro's own tolerance of 2 W.
    EXPECT_NEAR(stored.SubTypes[1].Power, 800.6, 2.0);
    EXPECT_EQ(stored.SubTypes[1].Name.GetText(), QStringLiteral("T500/800"));
}

// The folder is compared, not opened: the replaced service only notes the path, so no file manager
// starts during the test.
TEST_F(DeviceDatabaseFormTest, ADoubleClickOnTheFolderOpensIt)
{
    auto form = Window();
    QString opened;
    form->Services.OpenFolder = [&](const QString &folder) { opened = folder; };
    // The event is built by hand because a label has no click() method; sendEvent() handles it
    // before returning.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), form->DatabasePath->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->DatabasePath, &click);
    // Canonical paths are compared, since the same folder may be written with other separators, a
    // closing slash or a symbolic link.
    EXPECT_EQ(QFileInfo(opened).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
}

// Only http and https addresses become links, and rich text is the sign of it here. Other schemes,
// markup and the title of a standard must keep the text exactly as it came.
TEST_F(DeviceDatabaseFormTest, TheCatalogueAddressIsALinkOnlyForWebAddresses)
{
    struct Case {
        const char *address;
        bool link;
    };
    for (const Case &c : {Case{"https://example.org/a", true}, Case{"http://example.org", true},
                          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                          Case{"<b>bold</b>", false}, Case{"EN 1264-2:2021 Annex A", false}}) {
        QLabel label;
        ShowCatalogueAddress(&label, QString::fromUtf8(c.address));
        EXPECT_EQ(label.textFormat() == Qt::RichText, c.link) << c.address;
        if (!c.link) {
            EXPECT_EQ(label.text(), QString::fromUtf8(c.address));
        }
    }
}

// The two files give a group "Próba" with two pipes, one of them in a subgroup, and a separate
// group "Kód" with one. Deleting the first has to take both of its pipes and leave the other group
// alone.
TEST_F(DeviceDatabaseFormTest, DeletingAGroupAsksAndTakesItsSubgroups)
{
    auto form = Window();
    m_sources = {WindowData("pipes.xml"), WindowData("checkcode.xml")};
    form->Load->click();
    m_prompts.Messages.clear();
    QTreeWidgetItem *group = form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba"));
    ASSERT_NE(group, nullptr);
    form->TreeView->setCurrentItem(group);
    // The answer is laid ready before the click, because the question is asked and answered within
    // it.
    m_prompts.Answer(IDNO);
    form->Delete->click();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QString::fromUtf8("group Próba?"));
    // The second button, No, is the default, so an Enter pressed by mistake deletes nothing.
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));

    // Looked up again instead of using the old pointer, so the test does not depend on the tree
    // keeping its nodes after the command.
    group = form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba"));
    form->TreeView->setCurrentItem(group);
    m_prompts.Answer(IDYES);
    form->Delete->click();
    EXPECT_FALSE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
    EXPECT_FALSE(Has(DeviceDBType::Tube, "Másik cső"));
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Jó cső"));
    EXPECT_EQ(form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba")), nullptr);
    EXPECT_FALSE(form->Delete->isEnabled());
}

// Drives the dialog by calling its handlers directly. The state builds up through the whole test:
// everything, then one pipe, then the whole group, which is what OK finally hands to the set.
TEST_F(DeviceDatabaseFormTest, TheSetDialogTicksSavesAndRefusesProjectNames)
{
    auto form = Window();
    m_sources = {WindowData("pipes.xml")};
    form->Load->click();
    DeviceDBSet set(Store(), true);
    TDeviceDBSetViewForm dialog(nullptr, set);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Halmaz kijelölés"));
    // A fresh set offers everything.
    EXPECT_TRUE(dialog.AllButton->isChecked());
    EXPECT_FALSE(dialog.Save->isEnabled());
    // Find the pipe's item node and tick it with a double click.
    QTreeWidgetItem *leaf = nullptr;
    for (QTreeWidgetItemIterator it(dialog.ItemView); *it; ++it)
        if ((*it)->text(0) == QString::fromUtf8("Másik cső"))
            leaf = *it;
    ASSERT_NE(leaf, nullptr);
    dialog.AllButton->setChecked(true);
    // Switching to a selection with nothing ticked leaves nothing worth saving, so Save stays off.
    dialog.SelectedButtonClick();
    EXPECT_FALSE(dialog.Save->isEnabled());
    dialog.ItemView->setCurrentItem(leaf);
    // The click comes before the double click, as with a real mouse, and it is the click that
    // receives the modifier keys; the double click takes no argument of its own.
    dialog.ItemClick(Qt::NoModifier);
    dialog.ItemDblClick();
    EXPECT_TRUE(dialog.SelectedButton->isChecked());
    EXPECT_TRUE(dialog.Save->isEnabled());
    EXPECT_EQ(dialog.NodeState(leaf), int(TreeChecked));
    // One of the group's pipes is ticked and the other is not, which the parent shows as partly
    // checked.
    EXPECT_EQ(dialog.NodeState(leaf->parent()), int(TreePartly));

    // A plain double click on a group leaves it; with shift it toggles all.
    QTreeWidgetItem *group = leaf->parent();
    dialog.ItemView->setCurrentItem(group);
    dialog.ItemClick(Qt::NoModifier);
    dialog.ItemDblClick();
    EXPECT_EQ(dialog.NodeState(group), int(TreePartly));
    dialog.ItemClick(Qt::ShiftModifier);
    dialog.ItemDblClick();
    EXPECT_EQ(dialog.NodeState(group), int(TreeChecked));

    const QString kxp = m_dir.filePath(QStringLiteral("a.kxp"));
    // The extension of a project file is refused: a message appears and no file is written. The
    // same button with a .set name then works, so the refusal is due to the name alone.
    dialog.ChooseSaveFile = [&](QWidget *, const QString &) { return kxp; };
    dialog.Save->click();
    EXPECT_FALSE(QFile::exists(kxp));
    ASSERT_FALSE(m_prompts.Messages.isEmpty());
    const QString setFile = m_dir.filePath(QStringLiteral("a.set"));
    dialog.ChooseSaveFile = [&](QWidget *, const QString &) { return setFile; };
    dialog.Save->click();
    EXPECT_TRUE(QFile::exists(setFile));
    dialog.OKClick();
    EXPECT_FALSE(set.IsEnabled());
    // Both pipes count, because the double click with shift completed the group after the first
    // pipe had been ticked alone.
    EXPECT_EQ(set.GetHierarchy(DeviceDBType::Tube)->SelectedCount(), 2);
}

// The radiator is loaded first, to have something in the store that a reset would remove.
TEST_F(DeviceDatabaseFormTest, AnArchiveLoadsItsCatalogueItemsButNoReset)
{
    auto form = Window();
    m_sources = {WindowData("radiator.xml")};
    form->Load->click();
    const QString zip = m_dir.filePath(QStringLiteral("catalogue.zip"));
    // One entry sits in a folder of the archive, to show that entries in folders are found too.
    MakeWindowZip(zip,
                  {{QStringLiteral("a/pipes.xml"), ReadWindowFile(WindowData("pipes.xml"))},
                   {QStringLiteral("narrowing.xml"), ReadWindowFile(WindowData("narrowing.xml"))}},
                  false);
    m_sources = {zip};
    form->Load->click();
    EXPECT_EQ(m_chooserRuns, 1);
    EXPECT_TRUE(Has(DeviceDBType::Radiator, "Próbaradiátor")); // DBReset has no effect in archives
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
    EXPECT_TRUE(Has(DeviceDBType::PointResist, "Próba szűkítő"));
    // Loaded as a plain file, pipes.xml also brings this pipe in through its include; from an
    // archive it must not.
    EXPECT_FALSE(Has(DeviceDBType::Tube, "Másik cső")); // no includes either
    // The groups come from the catalogue item itself; the archive's folder "a" does not appear in
    // the path.
    EXPECT_NE(form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba\\Csövek"), QString::fromUtf8("Próbacső ő-ű")),
              nullptr);
}

TEST_F(DeviceDatabaseFormTest, TheExtinctBoxShowsTheSelectedItem)
{
    auto form = Window();
    QByteArray old = ReadWindowFile(WindowData("sub/more.xml"));
    // Works only while the header in the data file is written exactly like this. Otherwise nothing
    // is replaced, and the check of the box below fails.
    old.replace("<ItemHeader Extinct=\"\">", "<ItemHeader Extinct=\"yes\">");
    const QString file = m_dir.filePath(QStringLiteral("old.xml"));
    {
        // The inner block closes the file and so writes it out before the window loads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    m_sources = {file, WindowData("checkcode.xml")};
    form->Load->click();
    QTreeWidgetItem *extinct =
        form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba"), QString::fromUtf8("Másik cső"));
    ASSERT_NE(extinct, nullptr);
    form->TreeView->setCurrentItem(extinct);
    EXPECT_TRUE(form->Extinct->isChecked());
    // The box only displays the state, so the user cannot change it.
    EXPECT_FALSE(form->Extinct->isEnabled());
    form->TreeView->setCurrentItem(form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Kód"), QString::fromUtf8("Jó cső")));
    EXPECT_FALSE(form->Extinct->isChecked());
    // A group is no item and has no such state, so the box must be empty for it.
    form->TreeView->setCurrentItem(form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba")));
    EXPECT_FALSE(form->Extinct->isChecked());
}

TEST_F(DeviceDatabaseFormTest, AFileThatIsNoArchiveIsReported)
{
    auto form = Window();
    const QString bad = m_dir.filePath(QStringLiteral("bad.zip"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text begins with a zip entry's signature but has no directory behind it, so looking
        // at the first bytes alone would not be enough to reject it.
        f.write("PK\x03\x04 not really an archive");
    }
    m_sources = {bad};
    form->Load->click();
    // The failure comes before the chooser: there are no contents to choose from.
    EXPECT_EQ(m_chooserRuns, 0);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("no archive: ")))
        << qPrintable(m_prompts.Messages[0].Text);
}

// An archive of a few kilobytes that would unpack to 480 MB (60 entries over
// one stream of 8 MB), from a file and from the download service: refused
// before anything is inflated, with the archive and the limit named.
TEST_F(DeviceDatabaseFormTest, AnArchiveThatWouldUnpackPastTheLimitIsRefusedNamingIt)
{
    // 60 entries of 8 x 1048576 bytes make 480 MB, well over the limit of 256 MB that the message
    // names.
    const QByteArray bomb = SharedStreamZip(60, qint64(8) << 20);
    const QString file = m_dir.filePath(QStringLiteral("bomb.zip"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bomb);
    }
    auto form = Window();
    // Taken before both attempts and compared at the end, so one number covers the file and the
    // download.
    const int entries = int(Store().Directory().size());
    m_sources = {file};
    form->Load->click();
    EXPECT_EQ(m_chooserRuns, 0);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QDir::toNativeSeparators(file) + QStringLiteral(" would unpack to more than 256 MB"));

    LocalHttpServer server([&](const LocalHttpServer::Request &) { return LocalHttpServer::Response{200, bomb, {}, false}; });
    // The window adds "database/" and the archive's name to this base, so it has to end with a
    // slash.
    form->Services.DownloadBase = server.BaseAddress() + QLatin1Char('/');
    // A real request over HTTP to the local server, so the whole path from the button to the
    // refusal is run.
    form->Services.Download = [](const QUrl &url) { return HttpClient().Get(url); };
    form->ZipName->setCurrentIndex(0);
    m_prompts.Messages.clear();
    form->DownLoadButton->click();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    // Same refusal as for the file, but after the download heading, and with the address in place
    // of the file name.
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("download failed\n") + server.BaseAddress() +
                                              QStringLiteral("/database/Radiator.zip would unpack to more than 256 MB"));
    EXPECT_EQ(m_chooserRuns, 0);
    EXPECT_EQ(int(Store().Directory().size()), entries);
}

// Both damaged archives come first and the sound one last, in the same window, so the test also
// shows that a failed download does not stop a later one from working.
TEST_F(DeviceDatabaseFormTest, DownloadsRefuseDamagedArchivesWholeAndChangeNothing)
{
    const QByteArray pipes = ReadWindowFile(WindowData("pipes.xml"));
    // Stored without compression, so that a word of the XML can be found and altered in the
    // archive's bytes.
    const QByteArray sound =
        MakeWindowZip(m_dir.filePath(QStringLiteral("s.zip")), {{QStringLiteral("pipes.xml"), pipes}}, true);
    QByteArray badCrc = sound;
    const qsizetype at = badCrc.indexOf("ThermalCond");
    ASSERT_GT(at, 0);
    // One letter changes and the length stays the same: sizes and offsets in the archive still
    // fit, and only the check sum of the entry is wrong.
    badCrc[at] = 't';
    // The second half is cut off, and with it the central directory, which stands at the end of a
    // zip file.
    const QByteArray truncated = sound.left(sound.size() / 2);
    QByteArray served;
    // The server reads "served" at each request, so the loop changes the reply by assigning to it.
    // Other addresses get 404, which the second archive in the list runs into.
    LocalHttpServer server([&](const LocalHttpServer::Request &r) {
        if (r.Target == "/database/Radiator.zip")
            return LocalHttpServer::Response{200, served, {}, false};
        return LocalHttpServer::Response{404, "none", {}, false};
    });

    auto form = Window();
    m_sources = {WindowData("radiator.xml")};
    form->Load->click();
    form->Services.DownloadBase = server.BaseAddress() + QLatin1Char('/');
    form->Services.Download = [](const QUrl &url) { return HttpClient().Get(url); };
    form->ZipName->setCurrentIndex(0);
    const int entries = int(Store().Directory().size());

    for (const QByteArray &damaged : {truncated, badCrc}) {
        served = damaged;
        m_prompts.Messages.clear();
        form->DownLoadButton->click();
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("download failed\n")))
            << qPrintable(m_prompts.Messages[0].Text);
        // The whole archive is checked before the chooser opens, so nothing of a damaged one can
        // reach the store.
        EXPECT_EQ(m_chooserRuns, 0);
        EXPECT_EQ(int(Store().Directory().size()), entries);
        EXPECT_FALSE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
    }
    // An archive the service does not have.
    m_prompts.Messages.clear();
    form->ZipName->setCurrentIndex(1);
    form->DownLoadButton->click();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("download failed")));

    served = sound;
    m_prompts.Messages.clear();
    form->ZipName->setCurrentIndex(0);
    form->DownLoadButton->click();
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << qPrintable(m_prompts.Messages.value(0).Text);
    EXPECT_EQ(m_chooserRuns, 1);
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
    // The download adds to the store: the radiator loaded at the start is still there.
    EXPECT_TRUE(Has(DeviceDBType::Radiator, "Próbaradiátor"));
    ASSERT_FALSE(server.Requests.isEmpty());
    EXPECT_EQ(server.Requests.last().Target, QByteArray("/database/Radiator.zip"));
}

// Uses a window in service mode, because the code controls are hidden in an ordinary one. A single
// item and a group take different ways: the first fills a field, the second writes a file.
TEST_F(DeviceDatabaseFormTest, ExportAndCheckCodesThroughTheWindow)
{
    auto form = Window(true);
    m_sources = {WindowData("pipes.xml")};
    form->Load->click();
    const QString file = m_dir.filePath(QStringLiteral("out.xml"));
    // Stands in for the set dialog: ticks every pipe and returns true, as if the user had
    // accepted.
    form->Services.EditSet = [](QWidget *, DeviceDBSet &set) {
        set.GetHierarchy(DeviceDBType::Tube)->SelectAll();
        return true;
    };
    form->Services.ChooseExportFile = [&](QWidget *) { return file; };
    form->Export->click();
    const QByteArray bytes = ReadWindowFile(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>"));
    EXPECT_TRUE(bytes.contains("<KalvendDBTube"));

    QTreeWidgetItem *leaf = form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba"), QString::fromUtf8("Másik cső"));
    ASSERT_NE(leaf, nullptr);
    form->TreeView->setCurrentItem(leaf);
    EXPECT_TRUE(form->CodeChecking->isEnabled());
    form->DBID->setText(QStringLiteral("KV"));
    form->CodeChecking->click();
    // The code starts with the text of the DBID field and an underscore, so that field is filled
    // before the click.
    EXPECT_TRUE(form->SecurityCode->text().startsWith(QStringLiteral("<BinSecurityCode>KV_")));
    // The group: the list file of its items.
    const QString list = m_dir.filePath(QStringLiteral("codes.txt"));
    // The export chooser serves this command too, so it is pointed at a second file to keep
    // out.xml untouched.
    form->Services.ChooseExportFile = [&](QWidget *) { return list; };
    form->TreeView->setCurrentItem(form->FindNode(DeviceDBType::Tube, QString::fromUtf8("Próba")));
    form->CodeChecking->click();
    // One line of code for each of the group's two pipes, including the one in the subgroup.
    EXPECT_EQ(ReadWindowFile(list).count("<BinSecurityCode>KV_"), 2);
}

TEST_F(DeviceDatabaseFormTest, TheStoreIsWrittenWithItsBackupWhenTheWindowGoes)
{
    {
        // The block ends the window's life, and its destruction is what writes the store; before
        // that the file need not exist.
        auto form = Window();
        m_sources = {WindowData("radiator.xml")};
        form->Load->click();
    }
    const QString file = Store().GetFileName();
    ASSERT_TRUE(QFile::exists(file));
    {
        // Loads one more pipe in a second window. When this one goes, the file from the first
        // becomes the backup and the new state takes its place.
        auto form = Window();
        m_sources = {WindowData("sub/more.xml")};
        form->Load->click();
    }
    // The previous file, with the radiator only, became the backup.
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".bak")));
    // The backup has the same format, so it is opened as a store of its own under its full name.
    TDeviceDataModuleForm backup(nullptr, m_dir.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxd.bak"));
    EXPECT_TRUE(backup.FindItem(DeviceDBType::Radiator, QString::fromUtf8("Próbaradiátor")));
    EXPECT_FALSE(backup.FindItem(DeviceDBType::Tube, QString::fromUtf8("Másik cső")));
    // Opened from the disk: the store in memory would have both items even if nothing had been
    // written.
    TDeviceDataModuleForm reopened(nullptr, m_dir.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxd"));
    EXPECT_TRUE(reopened.FindItem(DeviceDBType::Radiator, QString::fromUtf8("Próbaradiátor")));
    EXPECT_TRUE(reopened.FindItem(DeviceDBType::Tube, QString::fromUtf8("Másik cső")));
}

} // namespace

namespace {

// The pipes' list damaged by bytes put into it: the window says so when it
// opens (where the list stopped, the pipes it lacks by name), shows only the
// pipes it could read, and refuses to delete from that list.
TEST_F(DeviceDatabaseFormTest, ADamagedListIsReportedWhenTheWindowOpens)
{
    // Loaded straight into the store, so that no window has been open before the list is damaged.
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    DeviceDBHierarchy list;
    list.SetType(DeviceDBType::Tube);
    list.Load(Store());
    const QStringList pipes = list.Names();
    // With fewer pipes the damage could leave nothing to show or nothing to miss, and the
    // comparison below would prove little.
    ASSERT_GE(pipes.size(), 3);
    // The list of a type is stored as an item of its own, under the type's number combined with
    // the hierarchy bit.
    const qint16 listType = qint16(DeviceDBType::Tube | DeviceDBHierarchy::HierarchyBit);
    // Finding the item also makes it the current one, which the reading and writing below rely on;
    // no other search may come between them.
    ASSERT_TRUE(Store().FindItem(listType, QStringLiteral("Hierarchy")));
    MyMemoryStream bytes;
    Store().ReadCurrentItem(bytes);
    QByteArray damaged = bytes.Data();
    // Near the list's end: the pipes before the damage, but the one next
    // to it, still read.
    damaged.insert(damaged.size() - 12, "\x05\x06\x07\x08", 4);
    // The list's date is kept and put back after the write, so that its content is the only thing
    // that differs from a regular list.
    const QDate date = Store().GetCurrentDate();
    MyMemoryStream out;
    out.Write(damaged.constData(), damaged.size());
    // Writing leaves the position at the end; without going back to the start there would be
    // nothing left to read.
    out.SetPosition(0);
    Store().WriteCurrentItem(out);
    Store().SetCurrentDate(date);
    m_prompts.Messages.clear();

    auto form = Window();
    // Both parts, where the list stopped and which pipes it lacks, arrive in one message.
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    const QString said = m_prompts.Messages[0].Text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("damaged ")));
    EXPECT_TRUE(said.contains(QStringLiteral("\nmissing ")));
    QTreeWidgetItem *top = TopNode(*form, QString::fromUtf8("Csövek"));
    ASSERT_NE(top, nullptr);
    QStringList shown;
    // A named std::function, because the lambda has to call itself. A node without children counts
    // as a pipe, so groups are not collected.
    std::function<void(QTreeWidgetItem *)> leaves = [&](QTreeWidgetItem *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            if (node->child(i)->childCount() == 0)
                shown << node->child(i)->text(0);
            leaves(node->child(i));
        }
    };
    leaves(top);
    // Takes the message apart: what follows the "missing" line's start, then the third field
    // between bars, which holds one pipe name to a line.
    const QStringList missing = said.section(QStringLiteral("\nmissing "), 1).section(QLatin1Char('|'), 2).split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Comparing the two answers with != demands that exactly one is true: each pipe is either
    // shown or reported missing, never both and never neither.
    for (const QString &pipe : pipes)
        EXPECT_TRUE(shown.contains(pipe) != missing.contains(pipe)) << qPrintable(pipe);
    EXPECT_LT(shown.size(), pipes.size());
    ASSERT_FALSE(shown.isEmpty());

    // Deleting from that list is refused, and the store keeps the pipe.
    for (QTreeWidgetItemIterator it(top); *it; ++it)
        if ((*it)->text(0) == shown[0] && (*it)->childCount() == 0) {
            form->TreeView->setCurrentItem(*it);
            break;
        }
    m_prompts.Messages.clear();
    // Yes is laid ready, so the delete cannot fail merely because a question was declined.
    m_prompts.Answer(IDYES);
    form->Delete->click();
    EXPECT_TRUE(Store().FindItem(DeviceDBType::Tube, shown[0]));
    // Searched for again, since the check above has made the pipe the current item.
    ASSERT_TRUE(Store().FindItem(listType, QStringLiteral("Hierarchy")));
    MyMemoryStream after;
    Store().ReadCurrentItem(after);
    // Byte for byte the damaged list: the refused command has neither shortened it nor written it
    // anew, so the entries behind the damage are not lost.
    EXPECT_EQ(after.Data(), damaged);
}

} // namespace
