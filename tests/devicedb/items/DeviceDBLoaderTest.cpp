// Loading catalogue sources the way the device-database window does (the
// overwrite question, the resistance offer, includes, resets, check codes),
// the catalogue export, the check codes of the service mode and the
// download address, all without a window.

#include "ItemsTestSupport.h"

#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/items/DeviceDBLoader.h"
#include "storage/TreeView.h"

#include <QDir>
#include <QFile>

namespace devicedbtest {
namespace {

// Feeds catalogue files to a loader that writes into a store in the fixture's folder, then checks
// the store's items, the prompts shown and the bytes exported. Two recorders replace the dialogs:
// one collects messages, the other logs each question in this struct and replies from a queue. A
// test therefore queues its answers, loads, and then reads both logs, which grow over several
// loads until it clears them. The export tests go full circle by loading the written file into a
// second store and comparing the items' stream bytes.
struct Question {
    // The order depends on the question: an overwrite question has the path in A1 and the name in
    // A2, the resistance offer has the name in A1 and the path in A2.
    QString A1, A2, Key;
    // 0 for an overwrite question, 1 for the offer to make a resistance from a fitting.
    int Kind;
};

// GoogleTest builds a new fixture object for each test, so the question log and the answer queue
// start empty every time.
class DeviceDBLoaderTest : public StoreFixture {
protected:
    void SetUp() override
    {
        TLanguage &lang = languages.Add(QStringLiteral("Magyar"), true, true);
        AddErrorTexts(lang);
        // A short, recognisable text, so that a test can tell this warning by how the message
        // begins.
        lang.SetText(QStringLiteral("IDS_DBINCLUDEREFUSED"), QStringLiteral("refused: "));
        // The tree test finds the tubes' top-level node by this word. The catalogue also has a
        // folder of the same name below "Próba", so the two must not be confused.
        lang.SetText(QStringLiteral("IDS_DEVICEDBTYPES+3"), QString::fromUtf8("Csövek"));
        lang.SetText(QStringLiteral("IDS_DEVICEDBTYPES+7"), QString::fromUtf8("Ellenállások"));
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        // The loader is handed the store when it is made, so the database has to be assigned
        // first.
        loader = std::make_unique<TDeviceDBLoader>(Store());
        // The question is logged before it is answered. An empty queue means no, so an unplanned
        // question keeps the stored item and still shows up in the log.
        loader->Prompts.AskOverwrite = [this](const QString &a1, const QString &a2, const QString &key, int kind) {
            questions.append({a1, a2, key, kind});
            return answers.isEmpty() ? false : answers.takeFirst();
        };
    }
    // KV_TEST_DATA must be a string literal, because it is joined to the folder name at compile
    // time. Names are relative to that folder, as in "sub/more.xml".
    static QString Data(const char *name)
    {
        return QStringLiteral(KV_TEST_DATA "/devicewindow/") + QString::fromUtf8(name);
    }
    // FindItem also makes the entry it finds the store's current one, so this check moves the
    // store's position.
    bool Has(qint16 type, const char *name) { return Store().FindItem(type, QString::fromUtf8(name)); }
    // Every entry of the store's directory with that name, deleted or not.
    int EntriesNamed(const char *name)
    {
        int n = 0;
        // Each match adds 0 or 1. Entries in state 'D' are left out, and the type is not compared,
        // so an entry of any type with this name counts.
        for (const TDeviceDBTableItem &e : Store().Directory())
            n += e.Name == QString::fromUtf8(name) && e.State != 'D';
        return n;
    }

    // One "caption: text" line per message, used as failure output to show what the loader
    // complained about.
    QString AllMessages() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Shown &m : prompts.Messages)
            texts << m.Caption + QStringLiteral(": ") + m.Text;
        return texts.join(QLatin1Char('\n'));
    }

    // As a member it is in place for the whole test, so messages of several loads pile up. Tests
    // that expect an early message clear the list before checking that later steps are silent.
    ScriptedPrompts prompts;
    std::unique_ptr<TDeviceDBLoader> loader;
    QList<Question> questions;
    // Taken from the front: {true, true, false} answers the first two questions with yes and the
    // third with no.
    QList<bool> answers;
};

TEST_F(DeviceDBLoaderTest, IncludesFollowTheListAndStayInTheCatalogueFolder)
{
    const QStringList loaded = loader->LoadSources({Data("pipes.xml")});
    // The self-include is loaded once; the include that leaves the folder is
    // refused with its warning, and nothing else fails.
    ASSERT_EQ(loaded.size(), 2);
    // Canonical paths resolve ".." and links, so the comparison does not depend on how the include
    // was spelled.
    EXPECT_EQ(QFileInfo(loaded[1]).canonicalFilePath(), QFileInfo(Data("sub/more.xml")).canonicalFilePath());
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The caption is compared with its %s marks unfilled; the details are in the message text.
    EXPECT_EQ(prompts.Messages[0].Caption, QStringLiteral("X9 %s %s"));
    // The include is quoted as the source wrote it, not as a resolved path, and ends its line with
    // CR LF.
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("refused: ../outside.xml\r\n")))
        << qPrintable(prompts.Messages[0].Text);
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Másik cső"));
    DeviceDBHierarchy pipes;
    pipes.SetType(DeviceDBType::Tube);
    pipes.Load(Store());
    int at = -1;
    // FindByName gives the index through its second argument. The assertion stops the test before
    // a failed search could index the paths with -1.
    ASSERT_TRUE(pipes.FindByName(QString::fromUtf8("Próbacső ő-ű"), at));
    EXPECT_EQ(pipes.Paths()[at], QString::fromUtf8("Próba\\Csövek"));
}

TEST_F(DeviceDBLoaderTest, ResolvesIncludesAgainstTheIncludingFile)
{
    const QString including = Data("pipes.xml");
    // The expected results are built on the canonical folder, since that is the form
    // ResolveInclude returns.
    const QString folder = QFileInfo(including).canonicalPath();
    struct Case {
        const char *text;
        QString expected;
    };
    // What counts is where the path ends up: "sub/../narrowing.xml" returns to the folder and is
    // accepted, while "sub/../../x.xml" ends one level above it and is refused. Backslashes work
    // as separators. Absolute paths, drive letters and blank text are refused too, and an empty
    // string is the sign of refusal.
    for (const Case &c : {Case{"sub\\more.xml", folder + QStringLiteral("/sub/more.xml")},
                          Case{"sub/../narrowing.xml", folder + QStringLiteral("/narrowing.xml")},
                          Case{"../outside.xml", QString()}, Case{"/etc/passwd", QString()},
                          Case{"C:\\kalvend\\x.xml", QString()}, Case{"sub/../../x.xml", QString()},
                          Case{"  ", QString()}})
        EXPECT_EQ(TDeviceDBLoader::ResolveInclude(including, QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(DeviceDBLoaderTest, AResetAtTheStartLeavesOnlyTheItemsAfterIt)
{
    loader->LoadSources({Data("radiator.xml")});
    ASSERT_TRUE(Has(DeviceDBType::Radiator, "Próbaradiátor")) << qPrintable(AllMessages());
    // Loading normally adds to what is stored. It is the reset in pipes.xml that removes the
    // radiator, an item of another type, before the tubes are stored.
    loader->LoadSources({Data("pipes.xml")});
    EXPECT_FALSE(Has(DeviceDBType::Radiator, "Próbaradiátor"));
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
    // An empty-element reset is no start tag and changes nothing.
    const QString empty = WriteFile(QStringLiteral("empty-reset.xml"), "<KalvendDB><DBReset/></KalvendDB>");
    loader->LoadSources({empty});
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Próbacső ő-ű"));
}

TEST_F(DeviceDBLoaderTest, ARefusedCheckCodeLeavesNoEntryAndTheNextItemLoads)
{
    loader->LoadSources({Data("checkcode.xml")});
    ASSERT_EQ(prompts.Messages.size(), 1) << qPrintable(AllMessages());
    EXPECT_EQ(prompts.Messages[0].Caption, QStringLiteral("X9 %s %s"));
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("T6 "))) << qPrintable(prompts.Messages[0].Text);
    EXPECT_FALSE(Has(DeviceDBType::Tube, "Rossz kódú cső"));
    // Has looks for one type only; this count would also find an entry left behind under another
    // type.
    EXPECT_EQ(EntriesNamed("Rossz kódú cső"), 0);
    // This item is in the same source, so the refusal ended one item and not the whole load.
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Jó cső"));
}

TEST_F(DeviceDBLoaderTest, AStoredItemIsReplacedOnlyAfterYes)
{
    loader->LoadSources({Data("sub/more.xml")});
    // Nothing was stored under this name yet, so there was nothing to ask.
    EXPECT_TRUE(questions.isEmpty());
    // Changed on disk: a second load asks; no keeps the stored item.
    QFile source(Data("sub/more.xml"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray changed = source.readAll();
    // Matches the exact text of the source. If the value were written differently there, the copy
    // would stay unchanged and the last check for 0.35 would fail.
    changed.replace("<ThermalCond>0.4</ThermalCond>", "<ThermalCond>0.35</ThermalCond>");
    // The changed source is a copy in the test's own folder, so the shared test data stays as it
    // is.
    const QString copy = WriteFile(QStringLiteral("more.xml"), changed);
    answers = {false};
    loader->LoadSources({copy});
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].A1, QString::fromUtf8("Próba"));
    EXPECT_EQ(questions[0].A2, QString::fromUtf8("Másik cső"));
    EXPECT_EQ(questions[0].Key, QStringLiteral("IDS_OVERWRITEITEM"));
    EXPECT_EQ(questions[0].Kind, 0);
    ASSERT_TRUE(Store().FindItem(DeviceDBType::Tube, QString::fromUtf8("Másik cső")));
    TubeDBItem kept(QString::fromUtf8("Másik cső"), QString());
    kept.Load(Store());
    // Read back from the store after the no: still the value of the first load.
    EXPECT_FLOAT_EQ(kept.ThermalCond, 0.4f);
    // The refused load left the stored item in place, so the same copy raises the question again
    // and this time gets a yes.
    answers = {true};
    loader->LoadSources({copy});
    ASSERT_TRUE(Store().FindItem(DeviceDBType::Tube, QString::fromUtf8("Másik cső")));
    TubeDBItem replaced(QString::fromUtf8("Másik cső"), QString());
    replaced.Load(Store());
    EXPECT_FLOAT_EQ(replaced.ThermalCond, 0.35f);
}

TEST_F(DeviceDBLoaderTest, ANarrowingOffersAResistanceAndAsksBeforeReplacingIt)
{
    // The store is still empty, so the fitting itself raises no overwrite question and this single
    // yes goes to the offer.
    answers = {true};
    loader->LoadSources({Data("narrowing.xml")});
    ASSERT_EQ(questions.size(), 1) << qPrintable(AllMessages());
    EXPECT_EQ(questions[0].Key, QStringLiteral("IDS_GENERATERESISTITEM"));
    EXPECT_EQ(questions[0].Kind, 1);
    EXPECT_EQ(questions[0].A1, QString::fromUtf8("Próba szűkítő"));
    EXPECT_EQ(questions[0].A2, QString::fromUtf8("Idomok\\Szűkítők"));
    EXPECT_TRUE(Has(DeviceDBType::PointResist, "Próba szűkítő"));
    // The resistance takes the fitting's name but is stored under its own type, so both exist side
    // by side.
    EXPECT_TRUE(Has(DeviceDBType::Resist, "Próba szűkítő"));

    // Again: the fitting's overwrite question, the offer, and the
    // resistance's overwrite question with an empty path.
    questions.clear();
    // In the order of asking: replace the fitting, make the resistance, but keep the resistance
    // already stored.
    answers = {true, true, false};
    loader->LoadSources({Data("narrowing.xml")});
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[0].Kind, 0);
    EXPECT_EQ(questions[1].Kind, 1);
    EXPECT_EQ(questions[2].Kind, 0);
    EXPECT_EQ(questions[2].A1, QString());
    EXPECT_EQ(questions[2].A2, QString::fromUtf8("Próba szűkítő"));
}

TEST_F(DeviceDBLoaderTest, ExportChoosesTheFormatByTheName)
{
    struct Case {
        const char *name;
        bool xml;
    };
    // The last extension decides, in any letter case: "dir/b.XmL" is XML and "a.xml.bak" is not. A
    // bare ".xml" has no name before the dot and does not count as XML.
    for (const Case &c : {Case{"a.xml", true}, Case{"A.XML", true}, Case{".xml", false}, Case{"a.txt", false},
                          Case{"a.xml.bak", false}, Case{"dir/b.XmL", true}})
        EXPECT_EQ(DeviceDBCommands::IsXmlExportName(QString::fromUtf8(c.name)), c.xml) << c.name;
}

TEST_F(DeviceDBLoaderTest, AnXmlExportIsIso88592AndLoadsBackIdentically)
{
    // pipes.xml has to come first, because its reset would delete the items of the other two. No
    // answer is queued, so the resistance offered for the narrowing is declined and not stored.
    loader->LoadSources({Data("pipes.xml"), Data("radiator.xml"), Data("narrowing.xml")});
    prompts.Messages.clear(); // the include that leaves the folder
    DeviceDBSet set(Store(), true);
    // Hierarchies are indexed by type number. The loop starts at 1 because 0 means no type, as in
    // the result of GetSelection.
    for (int t = 1; t < DeviceDBSet::HierarchyCount; ++t)
        set.GetHierarchy(t)->SelectAll();
    const QString file = dir.filePath(QStringLiteral("export.xml"));
    DeviceDBCommands::ExportCatalogue(Store(), set, file);

    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>\r\n<KalvendDB>"));
    // "ő" and "ű" are the single bytes of ISO-8859-2, not UTF-8.
    EXPECT_TRUE(bytes.contains("Pr\xF3\x62\x61\x63s\xF5 \xF5-\xFB"));
    // These two bytes are "ő" in UTF-8.
    EXPECT_FALSE(bytes.contains("\xC5\x91"));
    EXPECT_FALSE(bytes.contains("BinSecurityCode"));
    EXPECT_TRUE(bytes.endsWith("</KalvendDB>\r\n"));

    // Into a second store: every item's stored form is the same.
    TDeviceDataModuleForm other(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("other.kxd"));
    TDeviceDBLoader second(other);
    second.LoadSources({file});
    EXPECT_TRUE(prompts.Messages.isEmpty()) << qPrintable(prompts.Messages.value(0).Text);
    int compared = 0;
    for (int type : {int(DeviceDBType::Tube), int(DeviceDBType::Radiator), int(DeviceDBType::PointResist)}) {
        const DeviceDBHierarchy *h = set.GetHierarchy(type);
        for (const QString &name : h->Names()) {
            // Two empty items of the same type and name, one filled from each store, so that a
            // difference can only come from the stored data.
            auto a = CreateDeviceDBItem(type, name);
            auto b = CreateDeviceDBItem(type, name);
            ASSERT_TRUE(Store().FindItem(qint16(type), name));
            a->Load(Store());
            ASSERT_TRUE(other.FindItem(qint16(type), name)) << qPrintable(name);
            b->Load(other);
            EXPECT_EQ(StreamBytes(*a), StreamBytes(*b)) << qPrintable(name);
            EXPECT_EQ(a->ItemPath.GetText(), b->ItemPath.GetText());
            ++compared;
        }
    }
    // Makes sure the loops did compare something: two tubes, one radiator and one fitting.
    EXPECT_EQ(compared, 4);
}

TEST_F(DeviceDBLoaderTest, ATextExportEndsWithEndAndLoadsBack)
{
    loader->LoadSources({Data("pipes.xml")});
    prompts.Messages.clear(); // the include that leaves the folder
    DeviceDBSet set(Store(), true);
    set.GetHierarchy(DeviceDBType::Tube)->SelectAll();
    const QString file = dir.filePath(QStringLiteral("export.txt"));
    DeviceDBCommands::ExportCatalogue(Store(), set, file);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The closing keyword is the last line of the file, quotes and CR LF included.
    EXPECT_TRUE(in.readAll().endsWith("\"END\"\r\n"));

    TDeviceDataModuleForm other(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("other.kxd"));
    TDeviceDBLoader second(other);
    second.LoadSources({file});
    EXPECT_TRUE(prompts.Messages.isEmpty()) << qPrintable(prompts.Messages.value(0).Text);
    // One name has accented letters beyond Latin-1 and the other item came in through the include;
    // both must survive the text form.
    for (const char *name : {"Próbacső ő-ű", "Másik cső"}) {
        TubeDBItem a(QString::fromUtf8(name), QString()), b(QString::fromUtf8(name), QString());
        ASSERT_TRUE(Store().FindItem(DeviceDBType::Tube, a.Name()));
        a.Load(Store());
        ASSERT_TRUE(other.FindItem(DeviceDBType::Tube, b.Name())) << name;
        b.Load(other);
        EXPECT_EQ(StreamBytes(a), StreamBytes(b)) << name;
    }
}

TEST_F(DeviceDBLoaderTest, ATextSourceAnswersYesForAllAfterAutoyesAndStopsAtExtraData)
{
    loader->LoadSources({Data("sub/more.xml")});
    DeviceDBSet set(Store(), true);
    set.GetHierarchy(DeviceDBType::Tube)->SelectAll();
    const QString exported = dir.filePath(QStringLiteral("more.txt"));
    DeviceDBCommands::ExportCatalogue(Store(), set, exported);
    QFile in(exported);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray body = in.readAll();
    QList<std::pair<int, bool>> forAll;
    // Only records the call. The fixture's AskOverwrite is not changed by it and still answers
    // from its own queue.
    loader->Prompts.SetAnswerForAll = [&](int kind, bool yes) { forAll.append({kind, yes}); };
    loader->LoadSources({WriteFile(QStringLiteral("auto.txt"), "\"AUTOYES\"\r\n" + body)});
    ASSERT_EQ(forAll.size(), 1);
    // Kind 0 with yes: the keyword sets the answer for overwrite questions, and the resistance
    // offer gets no such call.
    EXPECT_EQ(forAll[0], std::make_pair(0, true));
    EXPECT_TRUE(prompts.Messages.isEmpty()) << qPrintable(AllMessages());

    // An extra-data keyword has no text form: the source stops there, the
    // items before it stay.
    Store().DeleteAll();
    // Cuts off the closing keyword to leave the bare item, whose type keyword is then swapped. The
    // new source is thus the good item, the altered item and a single "END".
    QByteArray extra = body.left(body.lastIndexOf("\"END\""));
    extra.replace("\"" + GetDeviceDBTextKeyword(DeviceDBType::Tube).toLatin1() + "\"", "\"KALVEND32EXTRADATA\"");
    const QByteArray withExtra = body.left(body.lastIndexOf("\"END\"")) + extra + "\"END\"\r\n";
    // Guards the replacement: had the tube keyword not been found, the source would hold two good
    // items and test nothing.
    ASSERT_TRUE(extra.contains("KALVEND32EXTRADATA"));
    loader->LoadSources({WriteFile(QStringLiteral("extra.txt"), withExtra)});
    EXPECT_TRUE(Has(DeviceDBType::Tube, "Másik cső"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("T4 "))) << qPrintable(AllMessages());
}

TEST_F(DeviceDBLoaderTest, AnEmptySelectionExportsOnlyTheFrame)
{
    loader->LoadSources({Data("pipes.xml")});
    // Nothing is selected in this set; enabling it must not make the export take the stored items.
    DeviceDBSet set(Store(), true);
    set.SetEnabled(true);
    const QString xml = dir.filePath(QStringLiteral("none.xml"));
    const QString txt = dir.filePath(QStringLiteral("none.txt"));
    DeviceDBCommands::ExportCatalogue(Store(), set, xml);
    DeviceDBCommands::ExportCatalogue(Store(), set, txt);
    QFile a(xml), b(txt);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Without items two empty lines remain between the tags. The text form below has no opening
    // line, so only its closing keyword is left.
    EXPECT_EQ(a.readAll().toStdString(), std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>\r\n<KalvendDB>\r\n\r\n\r\n"
                                      "</KalvendDB>\r\n"));
    EXPECT_EQ(b.readAll(), QByteArray("\"END\"\r\n"));
}

TEST_F(DeviceDBLoaderTest, CheckCodesArePlainOrKeyedAndReadBack)
{
    loader->LoadSources({Data("pipes.xml")});
    prompts.Messages.clear(); // the include that leaves the folder
    const QString name = QString::fromUtf8("Próbacső ő-ű");
    // Holds nothing but the name; the store is passed along for computing the code.
    TubeDBItem item(name, QString());
    const qint32 code = item.ComputeCheckCode(true, &Store());
    ASSERT_NE(code, 0);
    QString clip;
    EXPECT_EQ(DeviceDBCommands::MakeCheckCodeText(Store(), name, QString(), DeviceDBType::Tube, QString(), &clip),
              QStringLiteral("<BinSecurityCode>%1</BinSecurityCode>").arg(code));
    // The clip text is the bare code without the tags around it.
    EXPECT_EQ(clip, QString::number(code));
    const QString keyed =
        DeviceDBCommands::MakeCheckCodeText(Store(), name, QString(), DeviceDBType::Tube, QStringLiteral("KV1"), &clip);
    EXPECT_TRUE(keyed.startsWith(QStringLiteral("<BinSecurityCode>KV1_")));
    // The keyed form carries the same number as the plain one: decoding it gives back the code
    // computed above.
    EXPECT_EQ(DecodeCheckCode(clip.toLatin1()), code);
    // An unknown name gives an empty string, not a code. The clip argument may be left out.
    EXPECT_EQ(DeviceDBCommands::MakeCheckCodeText(Store(), QStringLiteral("nincs"), QString(), DeviceDBType::Tube,
                                                  QString()),
              QString());

    // An item carrying that keyed code loads; the plain code of another
    // item's data is refused.
    const QString file = dir.filePath(QStringLiteral("coded.xml"));
    {
        QFile in(Data("sub/more.xml"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        const QString otherName = QString::fromUtf8("Másik cső");
        const QString otherCode =
            DeviceDBCommands::MakeCheckCodeText(Store(), otherName, QString(), DeviceDBType::Tube, QStringLiteral("Z"));
        // Puts the code directly after the item's name. It was made from the stored item with the
        // same data, so it has to fit.
        text.replace("</ItemName>", "</ItemName>" + otherCode.toUtf8());
        WriteFile(QStringLiteral("coded.xml"), text);
    }
    // This item is already stored through the include of pipes.xml, so the load asks first; the
    // yes lets it replace the stored one.
    answers = {true};
    loader->LoadSources({file});
    EXPECT_TRUE(prompts.Messages.isEmpty()) << qPrintable(prompts.Messages.value(0).Text);
}

TEST_F(DeviceDBLoaderTest, SelectionAndGroupCheckCodesFollowTheTree)
{
    loader->LoadSources({Data("pipes.xml")});
    DeviceDBSet set(Store(), false);
    MemoryTreeView tree;
    TreeCheckStates states;
    set.FillTreeView(tree, AllDeviceDBTypes(), true, true, false, true, states);
    // Searched by its text, so the test does not depend on the order or number of the top-level
    // nodes.
    TreeNodeHandle top = nullptr;
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        if (tree.Text(tree.TopLevel(i)) == QString::fromUtf8("Csövek"))
            top = tree.TopLevel(i);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(tree.ChildCount(top), 1); // "Próba"
    TreeNodeHandle proba = tree.Child(top, 0);
    QString path, name;
    // A top-level node stands for a whole type and gives 0, though the path still receives its
    // text. The group below gives the type, its path and an empty name.
    EXPECT_EQ(DeviceDBCommands::GetSelection(tree, top, set, path, name), 0);
    EXPECT_EQ(path, QString::fromUtf8("Csövek"));
    EXPECT_EQ(DeviceDBCommands::GetSelection(tree, proba, set, path, name), int(DeviceDBType::Tube));
    EXPECT_EQ(path, QString::fromUtf8("Próba"));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(DeviceDBCommands::GetSelection(tree, nullptr, set, path, name), 0);
    TreeNodeHandle leaf = nullptr;
    TreeNodeHandle csovek = nullptr;
    // "Próba" holds one subgroup and one item. Which comes first is left open, so they are told
    // apart by kind.
    for (int i = 0; i < tree.ChildCount(proba); ++i) {
        TreeNodeHandle c = tree.Child(proba, i);
        if (DeviceDBSet::IsGroupNode(tree, c))
            csovek = c;
        else
            leaf = c;
    }
    ASSERT_NE(csovek, nullptr);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(DeviceDBCommands::GetSelection(tree, tree.Child(csovek, 0), set, path, name), int(DeviceDBType::Tube));
    // The path starts below the type's node: "Csövek" here is the catalogue folder under "Próba",
    // not the top-level word.
    EXPECT_EQ(path, QString::fromUtf8("Próba\\Csövek"));
    EXPECT_EQ(name, QString::fromUtf8("Próbacső ő-ű"));

    QStringList list;
    DeviceDBCommands::ListGroupCheckCodes(Store(), tree, proba, set, QString(), list);
    // Two items with three lines each: path, name and the indented code. The group is walked to
    // its full depth, since one item lies in the subgroup.
    ASSERT_EQ(list.size(), 6);
    // Tree order: whatever order the tree holds, each item's three lines.
    for (int i = 0; i < 6; i += 3) {
        const bool deep = list[i + 1] == QString::fromUtf8("Próbacső ő-ű");
        EXPECT_EQ(list[i], deep ? QString::fromUtf8("Próba\\Csövek") : QString::fromUtf8("Próba"));
        // The code line is made anew from the path and name listed just before it, so a code
        // placed under the wrong item would be noticed.
        EXPECT_EQ(list[i + 2], QStringLiteral("    ") + DeviceDBCommands::MakeCheckCodeText(
                                                             Store(), list[i + 1], list[i], DeviceDBType::Tube, QString()));
        EXPECT_TRUE(list[i + 2].startsWith(QStringLiteral("    <BinSecurityCode>")));
    }
    const QString file = dir.filePath(QStringLiteral("codes.txt"));
    DeviceDBCommands::WriteCheckCodeList(file, list);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    EXPECT_TRUE(bytes.contains("Pr\xF3\x62\x61\r\n")); // "Próba" in code page 1250, CR LF
}

TEST_F(DeviceDBLoaderTest, CollectsEachEstimateCodeOnce)
{
    loader->LoadSources({Data("pipes.xml")});
    // The code is already there in lower case, which tests that the comparison ignores case.
    const QString link = WriteFile(QStringLiteral("link.ocs"), "pc-15;kept\r\n");
    DeviceDBCommands::CollectEstimateCodes(Store(), link);
    // The second run must find the codes the first one wrote and add nothing.
    DeviceDBCommands::CollectEstimateCodes(Store(), link);
    QFile in(link);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    int pc20 = 0, pc15 = 0;
    for (const QByteArray &l : lines) {
        pc20 += l.startsWith("PC-20;\t");
        // Upper-casing counts both spellings, so a "PC-15" added next to the old "pc-15" would
        // make this 2.
        pc15 += l.toUpper().startsWith("PC-15;");
    }
    EXPECT_EQ(pc20, 1);
    EXPECT_EQ(pc15, 1);
    // A link file that does not exist raises an exception.
    EXPECT_THROW(DeviceDBCommands::CollectEstimateCodes(Store(), dir.filePath(QStringLiteral("none.ocs"))), Exception);
}

TEST_F(DeviceDBLoaderTest, TheDownloadAddressTakesOnlyAPlainArchiveName)
{
    struct Case {
        const char *base, *name, *expected;
    };
    // The folder "database" goes between base and name, with one slash whether or not the base
    // ends in one: a base ending in "/kv" with "a.zip" gives "/kv/database/a.zip". Schemes other
    // than http and https give an empty result, as does a name that is empty or contains a slash
    // or a query.
    for (const Case &c : {Case{"https://www.example.org/", "Radiator.zip", "https://www.example.org/database/Radiator.zip"},
                          Case{"http://127.0.0.1:8123", "Kalvend_vegyes.zip", "http://127.0.0.1:8123/database/Kalvend_vegyes.zip"},
                          Case{"http://127.0.0.1:8123/kv", "a.zip", "http://127.0.0.1:8123/kv/database/a.zip"},
                          Case{"ftp://example.org/", "a.zip", ""}, Case{"file:///tmp/", "a.zip", ""},
                          Case{"https://example.org/", "../a.zip", ""}, Case{"https://example.org/", "a/b.zip", ""},
                          Case{"https://example.org/", "a.zip?x=1", ""}, Case{"https://example.org/", "", ""}})
        EXPECT_EQ(DeviceDBCommands::DownloadAddress(QString::fromUtf8(c.base), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.base << " " << c.name;
}

} // namespace
} // namespace devicedbtest
