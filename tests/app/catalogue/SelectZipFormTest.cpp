// The archive chooser driven offscreen: the tree of an archive held in
// memory with dates and ages, ticking files, folders and files by age, OK
// without a choice, and loading the materials and structures of the chosen
// files into a container.

#include "app/catalogue/SelectZipForm.h"

#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "support/SharedStreamZip.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests build small archives in memory, open them in the archive chooser and drive it through
// its buttons, mouse events and direct calls. What they check is the state of the tree nodes, the
// messages caught by the scripted prompts and the records that end up in a container. A load
// follows a fixed order: set the container, open the archive, choose files or all files, then
// load. Archives with ordinary entries come from MakeZip, while those with shared streams or false
// sizes and check sums come from the zip helpers of the test support.
struct ZipFile {
    QString Name;
    QByteArray Content;
    // An invalid time, written as {} in the lists, makes MakeZip use the current time.
    QDateTime Modified;
};

// An archive written by minizip into a file and read back into memory.
QByteArray MakeZip(const QTemporaryDir &dir, const QList<ZipFile> &files)
{
    // The name is the same for each call, but the caller gets the bytes, so an earlier archive
    // stays usable after the file is replaced.
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zip);
    for (const ZipFile &f : files) {
        zip_fileinfo info{};
        const QDateTime t = f.Modified.isValid() ? f.Modified : QDateTime::currentDateTime();
        info.tmz_date.tm_year = uInt(t.date().year());
        // minizip counts months from 0 and QDate from 1, so January goes in as 0.
        info.tmz_date.tm_mon = uInt(t.date().month() - 1);
        info.tmz_date.tm_mday = uInt(t.date().day());
        info.tmz_date.tm_hour = uInt(t.time().hour());
        info.tmz_date.tm_min = uInt(t.time().minute());
        // ZIP stores times in steps of two seconds, so the time read back can differ slightly from
        // the one given here.
        info.tmz_date.tm_sec = uInt(t.time().second());
        // A name ending in a slash makes a folder entry, which also gets the directory attribute.
        const bool folder = f.Name.endsWith(QLatin1Char('/'));
        info.external_fa = folder ? 0x10 : 0;
        // Names in UTF-8, marked by bit 11.
        EXPECT_EQ(zipOpenNewFileInZip4_64(zip, f.Name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0x800, 0),
                  ZIP_OK);
        // An empty entry, such as a folder, is still opened and closed, so it appears in the
        // archive with no data.
        if (!f.Content.isEmpty())
            zipWriteInFileInZip(zip, f.Content.constData(), unsigned(f.Content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory, without which the file is no readable archive, so it
    // has to come before the file is read back.
    zipClose(zip, nullptr);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray Materials(const QByteArray &body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kalvend32Project Type=\"NativeExport\">") + body +
           "</Kalvend32Project>";
}

// The texts are pasted in as UTF-8 without escaping, so a name or path must not contain characters
// such as & or <. Levels of the path are separated by a backslash, and an empty path puts the
// material in the top group.
QByteArray MaterialElement(const char *name, const char *path, const char *density)
{
    return QByteArray("<Kalvend32Material Type=\"Thick\"><ItemHeader><ItemName>") + name + "</ItemName><ItemPath>" +
           path + "</ItemPath></ItemHeader><Thickness>10</Thickness><Density>" + density +
           "</Density><ThermalCond>0.5</ThermalCond></Kalvend32Material>";
}

class SelectZipFormTest : public ::testing::Test {
protected:
    SelectZipFormTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Settings go to a temporary folder, so a run neither reads nor changes those of the user.
        TRegistry::SetBaseFolder(m_settings.path());
        EnsureBuiltinLanguage(Languages());
        RegisterFabricItems();
    }
    // This body runs before the members are destroyed, so the registry lets go of the folder while
    // it still exists.
    ~SelectZipFormTest() override { TRegistry::SetBaseFolder(QString()); }

    // File captions carry the date and age after the name, hence the comparison by start. The
    // first match in tree order wins, with a folder ahead of its files, so the text must be long
    // enough to single out the node. Without a match the failure is recorded and null returned.
    static QTreeWidgetItem *Node(TSelectZipForm &f, const QString &captionStart)
    {
        for (QTreeWidgetItemIterator it(f.FilesTreeView); *it; ++it)
            if ((*it)->text(0).startsWith(captionStart))
                return *it;
        ADD_FAILURE() << "no node " << captionStart.toStdString();
        return nullptr;
    }
    // A double click on the node as the user makes it: press, release,
    // double click, release.
    static void DoubleClick(TSelectZipForm &f, QTreeWidgetItem *node, Qt::KeyboardModifiers modifiers)
    {
        // Item views receive their mouse events on the viewport, and visualItemRect is given in
        // its coordinates.
        QWidget *viewport = f.FilesTreeView->viewport();
        // The node must be visible: one inside a closed folder has an empty rectangle, and the
        // click would miss it.
        const QPoint pos = f.FilesTreeView->visualItemRect(node).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // On a release the button is named as the cause but is no longer among those held
            // down.
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, pos, viewport->mapToGlobal(pos), Qt::LeftButton, buttons, modifiers);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack and its effect is there when the call returns.
            QApplication::sendEvent(viewport, &event);
        }
    }

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
};

TEST_F(SelectZipFormTest, TheTreeShowsFoldersAndFilesWithTheirAges)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The extra hour puts each file well past its full number of days, so neither the rounding of
    // ZIP times nor the running time of the test can bring the age below 100 or 10.
    const QByteArray zip = MakeZip(m_dir, {{QStringLiteral("b/x.xml"), "<a/>", now.addDays(-100).addSecs(-3600)},
                                           {QStringLiteral("a.xml"), "<a/>", now.addDays(-10).addSecs(-3600)},
                                           {QStringLiteral("b/"), QByteArray(), now}});
    TSelectZipForm f(nullptr);
    ASSERT_TRUE(f.OpenArchive(zip));
    // The folder b is named twice, by the path of b/x.xml and by its own entry after it, and still
    // gives one node. The archive lists b first, but the tree puts a.xml ahead of it.
    ASSERT_EQ(f.FilesTreeView->topLevelItemCount(), 2);
    QTreeWidgetItem *a = f.FilesTreeView->topLevelItem(0);
    QTreeWidgetItem *b = f.FilesTreeView->topLevelItem(1);
    EXPECT_TRUE(a->text(0).startsWith(QStringLiteral("a.xml [")));
    EXPECT_TRUE(a->text(0).endsWith(QStringLiteral("] (10)"))) << a->text(0).toStdString();
    EXPECT_EQ(b->text(0), QStringLiteral("b"));
    EXPECT_TRUE(TSelectZipForm::IsFolderNode(b));
    ASSERT_EQ(b->childCount(), 1);
    EXPECT_TRUE(b->child(0)->text(0).endsWith(QStringLiteral("(100)")));
    for (QTreeWidgetItem *n : {a, b, b->child(0)})
        EXPECT_EQ(TSelectZipForm::NodeState(n), TSelectZipForm::NotChosen);

    // Files not older than the days are chosen, the others cleared.
    f.Days->setText(QStringLiteral("90"));
    // With 90 days the file aged 10 is chosen and the one aged 100 is not.
    f.SelectByDaysButton->click();
    EXPECT_EQ(TSelectZipForm::NodeState(a), TSelectZipForm::Chosen);
    EXPECT_EQ(TSelectZipForm::NodeState(b->child(0)), TSelectZipForm::NotChosen);
    EXPECT_EQ(TSelectZipForm::NodeState(b), TSelectZipForm::NotChosen);
    f.Days->setText(QStringLiteral("100"));
    f.SelectByDaysButton->click();
    // The limit is inclusive: an age of 100 passes a limit of 100.
    EXPECT_EQ(TSelectZipForm::NodeState(b->child(0)), TSelectZipForm::Chosen);
    // The folder takes its state from its files, and its only file is now chosen.
    EXPECT_EQ(TSelectZipForm::NodeState(b), TSelectZipForm::Chosen);
    // No number: nothing changes.
    f.Days->setText(QStringLiteral("sok"));
    f.SelectByDaysButton->click();
    EXPECT_EQ(TSelectZipForm::NodeState(a), TSelectZipForm::Chosen);
}

TEST_F(SelectZipFormTest, DoubleClicksTickFilesAndShiftDoubleClicksWholeFolders)
{
    const QByteArray zip = MakeZip(m_dir, {{QStringLiteral("d/1.xml"), "<a/>", {}},
                                           {QStringLiteral("d/2.xml"), "<a/>", {}},
                                           {QStringLiteral("top.xml"), "<a/>", {}}});
    TSelectZipForm f(nullptr);
    ASSERT_TRUE(f.OpenArchive(zip));
    // The tree needs a real layout, because DoubleClick takes the position of each node from it.
    f.show();
    QTreeWidgetItem *folder = Node(f, QStringLiteral("d"));
    // The files must be visible before they can be clicked.
    folder->setExpanded(true);
    QTreeWidgetItem *one = Node(f, QStringLiteral("1.xml"));
    QTreeWidgetItem *two = Node(f, QStringLiteral("2.xml"));
    // Starts from taking all files, so that the check after the first double click shows that
    // ticking a file switches the choice over by itself.
    f.AllButton->setChecked(true);

    DoubleClick(f, one, Qt::NoModifier);
    EXPECT_TRUE(f.SelectedButton->isChecked());
    EXPECT_EQ(TSelectZipForm::NodeState(one), TSelectZipForm::Chosen);
    // One of the two files is ticked, so the folder is partly chosen. It becomes chosen with the
    // second, and each further double click takes one tick away again.
    EXPECT_EQ(TSelectZipForm::NodeState(folder), TSelectZipForm::PartlyChosen);
    DoubleClick(f, two, Qt::NoModifier);
    EXPECT_EQ(TSelectZipForm::NodeState(folder), TSelectZipForm::Chosen);
    DoubleClick(f, one, Qt::NoModifier);
    EXPECT_EQ(TSelectZipForm::NodeState(folder), TSelectZipForm::PartlyChosen);
    DoubleClick(f, two, Qt::NoModifier);
    EXPECT_EQ(TSelectZipForm::NodeState(folder), TSelectZipForm::NotChosen);

    // A plain double click on a folder opens or closes it and ticks nothing.
    DoubleClick(f, folder, Qt::NoModifier);
    EXPECT_EQ(TSelectZipForm::NodeState(folder), TSelectZipForm::NotChosen);
    EXPECT_FALSE(folder->isExpanded());
    // Opened again so that the check after the Shift double click can tell whether that click
    // closed it.
    folder->setExpanded(true);
    // With Shift it ticks the whole folder and leaves it open.
    DoubleClick(f, folder, Qt::ShiftModifier);
    EXPECT_EQ(TSelectZipForm::NodeState(folder), TSelectZipForm::Chosen);
    EXPECT_EQ(TSelectZipForm::NodeState(one), TSelectZipForm::Chosen);
    EXPECT_EQ(TSelectZipForm::NodeState(two), TSelectZipForm::Chosen);
    EXPECT_TRUE(folder->isExpanded());
    // The file outside the folder must stay untouched.
    EXPECT_EQ(TSelectZipForm::NodeState(Node(f, QStringLiteral("top.xml"))), TSelectZipForm::NotChosen);
}

TEST_F(SelectZipFormTest, OkNeedsAChosenFileUnlessAllFilesAreTaken)
{
    const QByteArray zip = MakeZip(m_dir, {{QStringLiteral("a.xml"), "<a/>", {}}});
    TSelectZipForm f(nullptr);
    ASSERT_TRUE(f.OpenArchive(zip));
    f.OkButtonClick();
    // An ASSERT, since the next line reads the first message.
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NOFILESELECTION")));
    EXPECT_NE(f.result(), IDOK);
    f.AllButton->setChecked(true);
    f.OkButtonClick();
    EXPECT_EQ(f.result(), IDOK);
    // Still the one message from the first attempt: taking all files needs no ticks and brings up
    // no prompt.
    EXPECT_EQ(m_prompts.Messages.size(), 1);
}

TEST_F(SelectZipFormTest, BytesThatAreNoArchiveOpenNothing)
{
    TSelectZipForm f(nullptr);
    // The bytes begin with the letters of a ZIP signature, so a check of the first two characters
    // alone would let them through.
    EXPECT_FALSE(f.OpenArchive(QByteArray("PK not really an archive")));
    EXPECT_FALSE(f.OpenArchive(QByteArray()));
    EXPECT_EQ(f.FilesTreeView->topLevelItemCount(), 0);
}

// 60 entries over one stream of 8 MB: a few kilobytes that would unpack to
// 480 MB. The archive is refused before anything is inflated, naming it and
// the limit.
TEST_F(SelectZipFormTest, AnArchiveThatWouldUnpackPastTheCatalogueLimitOpensNothing)
{
    TSelectZipForm f(nullptr);
    // 8 << 20 is 8388608 bytes, and 60 times 8 MB is 480 MB, well over the limit of 256 MB. The
    // cast keeps the size in 64 bits.
    EXPECT_FALSE(f.OpenArchive(SharedStreamZip(60, qint64(8) << 20), QStringLiteral("katalogus.zip")));
    EXPECT_EQ(f.FilesTreeView->topLevelItemCount(), 0);
    EXPECT_TRUE(f.ArchiveTooLarge());
    EXPECT_TRUE(f.OpenError.contains(QStringLiteral("katalogus.zip"))) << f.OpenError.toStdString();
    EXPECT_TRUE(f.OpenError.contains(QStringLiteral("256 MB"))) << f.OpenError.toStdString();
    EXPECT_EQ(f.OpenError, TSelectZipForm::TooLargeText(QStringLiteral("katalogus.zip")));
    // One stream of 8 MB under one name is a catalogue like any other.
    EXPECT_TRUE(f.OpenArchive(SharedStreamZip(1, qint64(8) << 20), QStringLiteral("katalogus.zip")));
    // The same form was refused just before, so this also shows that a successful open clears the
    // earlier error and its flag.
    EXPECT_FALSE(f.ArchiveTooLarge());
    EXPECT_TRUE(f.OpenError.isEmpty());
}

TEST_F(SelectZipFormTest, TheChosenFilesLoadTheirMaterialsIntoTheContainer)
{
    TDataModuleForm db(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true, ContainerKind::MaterialDB);
    // An existing material the first answer keeps and the second replaces.
    Material old;
    old.Type = mtThick;
    old.Density = 1;
    old.SetNameAndID(QStringLiteral("Beton"), db.CreateItem(ItemCode::Material, 0, QStringLiteral("Beton")));
    // The order matters: FindItem looks up the record before SaveToDB writes, and && stops the
    // save when the record is not found.
    ASSERT_TRUE(db.FindItem(ItemCode::Material, 0, QStringLiteral("Beton")) && old.SaveToDB(db));

    const QByteArray materials =
        Materials(MaterialElement("Beton", "", "2400") + MaterialElement("Tégla", "Falazók\\Kerámia", "1500") +
                  "<DBReset/><Kalvend32Panel Type=\"OutsideWall\" Layered=\"Yes\"><ItemHeader><ItemName>Fal"
                  "</ItemName><ItemPath></ItemPath></ItemHeader></Kalvend32Panel>");
    // Three entries for three outcomes: one that loads, one that is not well-formed XML, and a
    // sound one that is never ticked.
    const QByteArray zip = MakeZip(m_dir, {{QStringLiteral("anyagok.xml"), materials, {}},
                                           {QStringLiteral("hibás.xml"), "<Kalvend32Project><nem zárt>", {}},
                                           {QStringLiteral("nem választott.xml"),
                                            Materials(MaterialElement("Fa", "", "500")), {}}});
    // Collects path|name for each question. The first load asks only about Beton, as Tégla is not
    // there yet. The second asks about both, which makes three questions in all.
    QStringList asked;
    int resets = 0;
    // Keeping must come before replacing: the density then goes from 1, left alone by the first
    // load, to 2400 after the second. The other way round the first load would already have
    // changed it.
    for (bool overwrite : {false, true}) {
        TSelectZipForm f(nullptr);
        // Only materials are accepted, so the wall structure in the first file is counted in
        // Skipped and not stored.
        f.SetContainer(&db, {FactoryType::Material});
        f.AskOverwrite = [&](QWidget *, const QString &path, const QString &name) {
            asked << path + QLatin1Char('|') + name;
            return overwrite;
        };
        f.ResetOverwriteAnswers = [&] { ++resets; };
        ASSERT_TRUE(f.OpenArchive(zip));
        f.ToggleNode(Node(f, QStringLiteral("anyagok.xml")));
        f.ToggleNode(Node(f, QStringLiteral("hibás.xml")));
        // Cleared in each round so that the count below covers this load alone.
        m_prompts.Messages.clear();
        // One bad entry makes the whole load report failure, yet the materials of the good entry
        // are stored, as the checks on the database show.
        EXPECT_FALSE(f.LoadSelected()) << "the broken entry fails";
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("hibás.xml"));
        EXPECT_EQ(m_prompts.Messages[0].Caption, Tr(QStringLiteral("IDS_XMLPARSERERROR+15")));
        EXPECT_EQ(f.Skipped, 1) << "the structure does not go into the material database";
        f.CloseArchive();

        ASSERT_TRUE(db.FindItem(ItemCode::Material, 0, QStringLiteral("Beton")));
        Material beton;
        // Reads the record that FindItem has just found, so no other lookup may come between the
        // two.
        beton.LoadFromRecord(db);
        EXPECT_FLOAT_EQ(beton.Density, overwrite ? 2400 : 1);
    }
    // The second load finds the brick of the first one as well.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("|Beton"), QStringLiteral("|Beton"),
                                  QStringLiteral("Falazók\\Kerámia|Tégla")}));
    // One call for each of the two loads, so answers given during one load do not carry over to
    // the next.
    EXPECT_EQ(resets, 2);
    // This call would create a missing group, so getting an id proves nothing yet. The proof that
    // the load built the path is the brick found further down in the group returned for the full
    // path.
    const qint32 walls = db.GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Falazók"), QLatin1Char('\\'));
    const qint32 ceramics =
        db.GetOrCreateGroupPath(ItemCode::MaterialGroup, QStringLiteral("Falazók\\Kerámia"), QLatin1Char('\\'));
    EXPECT_NE(walls, ceramics);
    ASSERT_TRUE(db.FindItem(ItemCode::Material, ceramics, QStringLiteral("Tégla")));
    Material brick;
    brick.LoadFromRecord(db);
    EXPECT_FLOAT_EQ(brick.Density, 1500);
    EXPECT_FALSE(db.FindItem(ItemCode::Material, 0, QStringLiteral("Fa"))) << "an entry not chosen is not loaded";
    // The structure was skipped in both loads and must not appear under its own kind either.
    EXPECT_FALSE(db.FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
}

// An entry that unpacks to more than the archive states, or whose check sum
// does not match, is refused with a message that says which.
TEST_F(SelectZipFormTest, AnEntryThatLiesAboutItsSizeOrCheckSumIsRefusedNamingTheFault)
{
    const QByteArray data = Materials(MaterialElement("Beton", "", "2400"));
    const struct {
        // The unpacked size written in the archive. Ten bytes too few makes the data run past it.
        qint64 Stated;
        // Flips bits of the true check sum: 0 leaves it right and 1 makes it wrong, so each case
        // has a single fault.
        quint32 CrcXor;
        QString Fault;
    } cases[] = {
        {data.size() - 10, 0, SafeFormat(Tr(QStringLiteral("IDS_ZIPLONGERTHANSTATED")), {FormatArg(data.size() - 10)})},
        {data.size(), 1, Tr(QStringLiteral("IDS_ZIPCHECKSUMERROR"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Fault.toStdString());
        TSelectZipForm f(nullptr);
        // Opening succeeds in both cases, since the faults show only when the entry is unpacked.
        ASSERT_TRUE(f.OpenArchive(OneEntryZip("anyagok.xml", data, c.Stated, ZipCrc(data) ^ c.CrcXor)));
        f.ToggleNode(Node(f, QStringLiteral("anyagok.xml")));
        m_prompts.Messages.clear();
        EXPECT_FALSE(f.LoadSelected());
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        // The message is made up of the general text, the entry name and the particular fault, in
        // that order.
        EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_ZIPENTRYERROR")) + QStringLiteral("anyagok.xml: ") + c.Fault);
        EXPECT_FALSE(m_prompts.Messages[0].Text.contains(QStringLiteral("ZIP error")));
    }
}

// A large entry unpacks behind a progress window whose Cancel stops it: the
// entry before it is loaded, the large one is not, nothing is said beyond,
// and the load says it was cancelled.
TEST_F(SelectZipFormTest, CancelInTheUnpackingProgressStopsTheLoadAfterTheEntriesBefore)
{
    TDataModuleForm db(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true, ContainerKind::MaterialDB);
    // The filler is an XML comment, so it makes the entry unpack to over 8 MB without adding
    // anything to load. A run of one letter also packs very small.
    const QByteArray large = Materials(MaterialElement("Fa", "", "500") + "<!-- " + QByteArray(8 << 20, 'x') + " -->");
    const QByteArray zip = MakeZip(m_dir, {{QStringLiteral("a.xml"), Materials(MaterialElement("Beton", "", "2400")), {}},
                                           {QStringLiteral("b.xml"), large, {}}});
    // Makes sure the archive itself stays small, so the size that counts in this test is the
    // unpacked one.
    ASSERT_LT(zip.size(), 1 << 20);
    TSelectZipForm f(nullptr);
    f.SetContainer(&db, {FactoryType::Material});
    // With no delay the progress window comes up at once. Otherwise a quick machine could finish
    // unpacking before there was anything to cancel.
    f.ProgressDelayMs = 0;
    ASSERT_TRUE(f.OpenArchive(zip));
    f.AllButton->setChecked(true);
    // Set only when the window is found, so the test cannot pass by failing to load for some other
    // reason.
    bool shown = false;
    // Runs in the events the progress window lets through while it unpacks.
    QTimer::singleShot(0, [&] {
        // The window belongs to the form's own code, so it is looked up among the top-level
        // widgets by type, object name and visibility. The timer fires once: if the window were
        // not there at that moment, nothing would be cancelled.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w);
                progress && progress->objectName() == QLatin1String("UnpackProgress") && progress->isVisible()) {
                shown = true;
                EXPECT_EQ(progress->labelText(), Tr(QStringLiteral("IDS_ZIPUNPACKING")));
                progress->cancel();
            }
    });
    EXPECT_FALSE(f.LoadSelected());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(f.LoadCancelled);
    // A cancel is the user's own doing and is not reported as an error. LoadCancelled is what
    // tells it apart from a failed load.
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // Entries load in turn, so what was stored before the cancel stays and is not rolled back.
    EXPECT_TRUE(db.FindItem(ItemCode::Material, 0, QStringLiteral("Beton")));
    EXPECT_FALSE(db.FindItem(ItemCode::Material, 0, QStringLiteral("Fa")));

    // Left alone, the same load takes both.
    TSelectZipForm again(nullptr);
    again.SetContainer(&db, {FactoryType::Material});
    ASSERT_TRUE(again.OpenArchive(zip));
    again.AllButton->setChecked(true);
    EXPECT_TRUE(again.LoadSelected());
    EXPECT_FALSE(again.LoadCancelled);
    EXPECT_TRUE(db.FindItem(ItemCode::Material, 0, QStringLiteral("Fa")));
}

TEST_F(SelectZipFormTest, StructuresGetTheirUValueWhenTheyAreStored)
{
    TDataModuleForm db(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxm"), true, ContainerKind::PanelDB);
    // The XML gives the layer and the two surface resistances but no U value, so a value read back
    // from the record must have been worked out on the way in.
    const QByteArray panels = Materials(
        "<Kalvend32Panel Type=\"OutsideWall\" Layered=\"Yes\"><ItemHeader><ItemName>Fal</ItemName>"
        "<ItemPath>Falak</ItemPath></ItemHeader><Rse>0.04</Rse><Rsi>0.13</Rsi>"
        "<PanelLayer DataMode=\"Thick\"><LayerName>Tégla</LayerName><Thickness>30</Thickness>"
        "<ThermalCond>0.5</ThermalCond></PanelLayer></Kalvend32Panel>");
    const QByteArray zip = MakeZip(m_dir, {{QStringLiteral("szerkezetek.xml"), panels, {}}});
    TSelectZipForm f(nullptr);
    f.SetContainer(&db, {FactoryType::Panel});
    ASSERT_TRUE(f.OpenArchive(zip));
    f.AllButton->setChecked(true);
    EXPECT_TRUE(f.LoadSelected());
    const qint32 group = db.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Falak"), QLatin1Char('\\'));
    ASSERT_TRUE(db.FindItem(ItemCode::Panel, group, QStringLiteral("Fal")));
    Panel wall;
    wall.LoadFromRecord(db);
    // The U value is compared only once the layer is known to have been stored, as it depends on
    // that layer alone.
    ASSERT_EQ(wall.Layers.size(), 1u);
    // The thickness of 30 enters the formula as 0.3 m. 0.3 / 0.5 is 0.6, with 0.04 and 0.13 the
    // total resistance is 0.77, and its reciprocal is about 1.299.
    EXPECT_NEAR(wall.kFromLayers, 1.0f / (0.04f + 0.13f + 0.3f / 0.5f), 0.01f);
}

} // namespace
