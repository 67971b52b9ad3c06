// The custom report on the sample project: control files of every kind
// against the text they must give, the markers on a small element, the
// control files that are refused with their line and no file, and the
// private temporary export.

#include "reports/custom/TextExport.h"

#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "core/DebugFlags.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/CodePage.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <functional>
#include <optional>

namespace {

// Drives TTextExport from start to end on a sample project, with a scripted host answering where
// the program would ask its user. The fixture opens the project, sets Hungarian texts and locale,
// and points the host at a result file in a temporary folder. A test writes a control file there,
// constructs a TTextExport, which does the export in its constructor, and then reads the result
// file, Error(), the recorded messages and the log. The host, the log and the result path are
// shared by every export within one test, so call counts and old results carry over unless the
// test resets or compares them.
class TextExportTestHost : public TextExportHost {
public:

    bool ChooseControlEntry(const QStringList &entries, QString &chosen) override
    {
        // Recorded before the cancel check, so a test can see what was offered even when
        // ControlEntry is unset and the choice counts as cancelled.
        Entries = entries;
        if (!ControlEntry)
            return false;
        chosen = *ControlEntry;
        return true;
    }
    bool SelectItems(qint16, qint16 itemType, qint16, QList<Reference> &chosen) override
    {
        ++SelectCalls;
        if (!Selected)
            return false;
        // Walks the project's list rather than Selected, so the order and the number of chosen
        // items come from the project: Selected {C, A} over items A, B, C gives A, C. A name the
        // project lacks is skipped silently. An unset Selected means cancelled, while an empty one
        // is an accepted choice of nothing.
        QList<Reference> all;
        Project->ListItems(itemType, all);
        for (const Reference &ref : all)
            if (Selected->contains(ref.Name))
                chosen << ref;
        return true;
    }
    void WriteNetworks(TDataModuleForm &project, XmlNode root) override
    {
        // Runs before any network is loaded, which lets a test look at the disk in the middle of
        // an export.
        if (OnNetworks)
            OnNetworks();
        std::vector<TNetwork> list;
        if (TNetwork::LoadList(project, list))
            for (const TNetwork &network : list)
                network.WriteXML(root);
    }
    bool ChooseResultFile(QString &fileName) override
    {
        // Counted before the answer is known, so a cancelled choice (empty ResultFile) counts as a
        // question too.
        ++SaveCalls;
        fileName = ResultFile;
        return !ResultFile.isEmpty();
    }
    QString TemporaryFolder() override { return TempRoot.isEmpty() ? TextExportHost::TemporaryFolder() : TempRoot; }

    QStringList Entries;
    std::optional<QString> ControlEntry;
    std::optional<QStringList> Selected;
    int SelectCalls = 0;
    int SaveCalls = 0;
    QString ResultFile;
    QString TempRoot;
    std::function<void()> OnNetworks;
    TDataModuleForm *Project = nullptr;
};

class TextExportTest : public ::testing::Test {
    // Declared first, so it is built before the constructor body registers item kinds and
    // languages, and destroyed after all the other members.
    ScopedProgramState m_programState;

protected:
    // The checks here are EXPECT and not ASSERT because a fatal assertion returns from its
    // function, which a constructor cannot do. A failed set-up is therefore reported, but the test
    // body still runs.
    TextExportTest()
    {
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterHydraulicNetwork();
        // The program's Hungarian texts, for the messages.
        XmlDocument file;
        EXPECT_TRUE(file.LoadFile(QStringLiteral(KV_RESOURCES "/languages/Magyar.xml")));
        TLanguage hungarian;
        EXPECT_TRUE(hungarian.ReadXML(file.DocumentElement()));
        // A text that exists only for these tests: the marker case with the prefix
        // IDS_TEXTEXPORTTEST+ and an element value of 3 must find this key.
        hungarian.SetText(QStringLiteral("IDS_TEXTEXPORTTEST+3"), QStringLiteral("harmadik"));
        Languages().AddLanguage(hungarian);
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        // Decimal() builds its expected numbers from this default locale, hence the decimal comma
        // in them.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // Log lines are stored as "category: line", the form in which the tests look them up. The
        // hook captures this fixture, so it must be taken out before Logged is destroyed.
        SetDebugHooks({{}, [this](const QString &line, const QString &category) {
                           Logged << category + QStringLiteral(": ") + line;
                       }, {}});
        EXPECT_TRUE(sample.Open());
        EXPECT_TRUE(options.LoadFromProject(*sample.Project));
        EXPECT_TRUE(data.LoadFromProject(*sample.Project));
        // A plain pointer to a member of this fixture; the destructor has to clear it before the
        // member goes.
        Program().ProjektOptions = &options;
        host.Project = sample.Project.get();
        host.ResultFile = dir.filePath(QStringLiteral("result.txt"));
    }
    ~TextExportTest() override
    {
        // The destructor body runs before the members are destroyed, so neither the program state
        // nor the debug hooks are left pointing into a dead fixture.
        Program().ProjektOptions = nullptr;
        SetDebugHooks({});
        QLocale::setDefault(QLocale::c());
    }

    // Creates missing parent folders and truncates an existing file, so cases can reuse one name
    // such as ctl/control.xml. The file is closed on return, which puts the bytes on disk before
    // an export reads them.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Stores the entries in the order given, which is the order the chooser test expects back. A
    // name ending in a slash with no bytes makes a folder entry. Each entry must be closed before
    // the next is opened, and zipClose writes the directory that makes the archive readable.
    QString Zip(const QString &name, const QList<std::pair<QByteArray, QByteArray>> &entries)
    {
        const QString path = dir.filePath(name);
        zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        for (const auto &[entry, bytes] : entries) {
            zip_fileinfo info{};
            EXPECT_EQ(zipOpenNewFileInZip64(zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        return path;
    }
    // A missing file and an empty one both give an empty array; tests that need the difference ask
    // QFile::exists.
    QByteArray Result() const
    {
        QFile f(host.ResultFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TextExportProject Project() { return {sample.Project.get(), &data, &options}; }
    QStringList Names(qint16 type) const
    {
        QList<Reference> list;
        sample.Project->ListItems(type, list);
        QStringList names;
        for (const Reference &ref : list)
            names << ref.Name;
        return names;
    }
    // FindItem makes the named record current, since LoadFromRecord is given only the project and
    // no key. If several items share the name, the last one wins. If none has it, a default item
    // comes back without a failure, so callers should check a value they rely on.
    template <class T>
    T Load(qint16 type, const QString &name)
    {
        QList<Reference> list;
        sample.Project->ListItems(type, list);
        T item;
        for (const Reference &ref : list)
            if (ref.Name == name && sample.Project->FindItem(type, ref.GroupID, ref.Name)) {
                item.SetNameAndID(ref.Name, ref.ID);
                EXPECT_TRUE(item.LoadFromRecord(*sample.Project));
            }
        return item;
    }
    // Group separators are left out: 12345.6 with two decimals gives 12345,60.
    static QString Decimal(double value, int decimals)
    {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value, 'f', decimals);
    }

    SampleProject sample;
    TProjektOptions options;
    TProjektData data;
    QTemporaryDir dir;
    TextExportTestHost host;
    ScriptedPrompts prompts;
    QStringList Logged;
};

TEST_F(TextExportTest, ControlFilesGiveTheirTextOnTheSample)
{
    const QStringList rooms = Names(ItemCode::Room);
    // The cases below index rooms[1] and rooms[2].
    ASSERT_GE(rooms.size(), 3);
    const QStringList buildings = Names(ItemCode::Building);
    ASSERT_EQ(buildings.size(), 1);
    const Building house = Load<Building>(ItemCode::Building, buildings[0]);
    // With zero power the number case would expect 0,00 whatever factor was applied, and so prove
    // nothing.
    ASSERT_GT(house.EnergeticPower, 0);

    QString perRoom;
    for (const QString &room : rooms)
        perRoom += room + QStringLiteral("\r\n");
    std::vector<TNetwork> networks;
    ASSERT_TRUE(TNetwork::LoadList(*sample.Project, networks));
    ASSERT_GE(networks.size(), 1u);
    ASSERT_FALSE(networks[0].Name.isEmpty());
    // The tree gives its items in the container's order.
    const QString chosenRooms = rooms[0] + QStringLiteral(";") + rooms[2] + QStringLiteral(";\r\n");
    // Builds the expected text room by room: c when heating is calculated, n for each room because
    // the negated condition on a missing element holds, and * for the second room only. Three
    // rooms with only the first calculated give cnn*n.
    QString conditions;
    for (int i = 0; i < rooms.size(); ++i) {
        const Room room = Load<Room>(ItemCode::Room, rooms[i]);
        conditions += QLatin1String((room.CalcFlags & Room::CalcHeating) ? "c" : "") + QStringLiteral("n") +
                      QLatin1String(i == 1 ? "*" : "");
    }
    conditions += QStringLiteral("\r\n");

    // Utf8 tells how the result bytes are decoded for comparison. It is true just for the controls
    // that carry a ResultEncoding; the others are expected in the ANSI code page.
    struct Case {
        const char *What;
        QByteArray Control;
        QString Expected;
        bool Utf8;
    };
    // Line breaks are the point of several cases. Inline prints join up and the result gets one
    // closing break, while a template file ends its own line at each print, so name.txt gives one
    // line per room. A break already there is not doubled. The breaks in text attributes are
    // character references because an XML parser turns a literal line break in an attribute into a
    // space. In the number case a power of 12500 gives 12,50.
    const QList<Case> cases = {
        {"two inline prints make one line", "<Report><Print text='A'/><Print text='B'/></Report>",
         QStringLiteral("AB\r\n"), false},
        {"a template file without a final break", "<Report><Print file='two.txt'/></Report>",
         QStringLiteral("A\r\nB\r\n"), false},
        {"a template file with a final break, in a subfolder",
         "<Report ResultEncoding='utf-8'><Print file='sub\\two-break.txt'/></Report>", QStringLiteral("A\r\nB\r\n"),
         true},
        {"an item enumeration with a template file per room",
         "<Report ResultEncoding='UTF-8'><Enumeration target='Kalvend32Room'><Print file='name.txt'/>"
         "</Enumeration></Report>",
         perRoom, true},
        {"number formatting: factor and fixed decimals",
         "<Report><Enumeration target='Kalvend32Building'><Print "
         "text='@$ItemHeader.ItemName$@;@#{0.001}[8.2]EnergeticPower#@'/></Enumeration></Report>",
         buildings[0] + QStringLiteral(";") + Decimal(double(float(house.EnergeticPower) * 0.001f), 2) +
             QStringLiteral("\r\n"),
         false},
        {"conditions on the room's data",
         "<Report><Enumeration target='Kalvend32Room'><Print text='@!(Heating.:Calculated=yes)c!@"
         "@!(!Heating.NoSuchValue)n!@@!(ItemHeader.ItemName=" +
             rooms[1].toUtf8() + ")*!@'/></Enumeration><Print text='&#13;&#10;'/></Report>",
         conditions, false},
        {"a selecting enumeration takes the chosen items",
         "<Report><Enumeration target='Kalvend32Room' selection='1'><Print text='@$ItemHeader.ItemName$@;'/>"
         "</Enumeration><Print text='&#13;&#10;'/></Report>",
         chosenRooms, false},
        {"the project data and the first network",
         "<Report><Enumeration target='ProjektData'><Print text='P'/></Enumeration>"
         "<Enumeration target='Kalvend32Network'><Print text='@$Name$@'/></Enumeration>"
         "<Enumeration target='Kalvend32RoomMakro'><Print text='M'/></Enumeration></Report>",
         QStringLiteral("P") + networks[0].Name + QStringLiteral("\r\n"), false},
    };
    // two.txt has no final break. The other template has a byte-order mark and bare line feeds,
    // which must come out as CR LF. Its literal is split after \xBF because a hex escape takes in
    // every hex digit that follows, and the A would be read as one.
    Write(QStringLiteral("two.txt"), "A\r\nB");
    Write(QStringLiteral("sub/two-break.txt"), "\xEF\xBB\xBF" "A\nB\n");
    Write(QStringLiteral("name.txt"), "@$ItemHeader.ItemName$@");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Without this, a case that writes nothing would be compared with the result of the case
        // before it.
        QFile::remove(host.ResultFile);
        // Given in reverse on purpose; the expected text has rooms[0] first.
        host.Selected = QStringList{rooms[2], rooms[0]};
        const QString control = Write(QStringLiteral("control.xml"), c.Control);
        TTextExport report(control, true, Project(), host);
        EXPECT_TRUE(report.Error().isEmpty()) << report.Error().toStdString();
        const QByteArray bytes = Result();
        EXPECT_EQ(c.Utf8 ? QString::fromUtf8(bytes) : CodePage::Decode(CodePage::Ansi, bytes), c.Expected);
    }
    // Of all the cases only the one with selection='1' may ask; the other enumerations take their
    // items without a question.
    EXPECT_EQ(host.SelectCalls, 1);
}

TEST_F(TextExportTest, AnArchiveHoldsTheControlDocumentAndItsTemplates)
{
    // The upper-case extensions, here and on the archive itself, check that letter case does not
    // keep a file from being recognised.
    host.ControlEntry = QStringLiteral("riport/masodik.XML");
    const QString zip =
        Zip(QStringLiteral("riportok.ZIP"),
            {{"riport/elso.xml", "<Report><Print text='1'/></Report>"},
             {"riport/masodik.XML", "<Report ResultEncoding='UTF-8'><Print file='riport/sor.txt'/></Report>"},
             {"riport/sor.txt", "\xC5\x91sz\r\n"},
             {"riport/", ""}});
    {
        TTextExport report(zip, false, Project(), host);
        EXPECT_TRUE(report.Error().isEmpty()) << report.Error().toStdString();
    }
    // Only the two control documents are offered, with their full paths and in archive order; the
    // text template and the folder entry are not.
    EXPECT_EQ(host.Entries, (QStringList{QStringLiteral("riport/elso.xml"), QStringLiteral("riport/masodik.XML")}));
    // Without a byte-order mark the template is read in the ANSI code page.
    EXPECT_EQ(QString::fromUtf8(Result()), CodePage::Decode(CodePage::Ansi, "\xC5\x91sz") + QStringLiteral("\r\n"));

    // A cancelled chooser makes nothing.
    QFile::remove(host.ResultFile);
    // With no entry set the host answers as a user who cancels. SaveCalls must stay at the 1 of
    // the first export, which shows that no result file was asked for.
    host.ControlEntry.reset();
    TTextExport cancelled(zip, false, Project(), host);
    EXPECT_TRUE(cancelled.Error().isEmpty());
    EXPECT_EQ(host.SaveCalls, 1);
    EXPECT_FALSE(QFile::exists(host.ResultFile));
}

TEST_F(TextExportTest, MarkersOnAnElement)
{
    XmlDocument fixture;
    // B is 0 and E is empty, to test what counts as false; H holds an element rather than text;
    // Loop contains the marker that reads Loop itself.
    ASSERT_TRUE(fixture.Parse("<Item ID='7'><A>1</A><B>0</B><N>3.7</N><E/><K>3</K><G>1234.5678</G>"
                              "<T>szöveg</T><H><X>1</X></H><Loop>@$Loop$@</Loop></Item>"));
    const XmlNode item = fixture.DocumentElement();
    const qsizetype shown = prompts.Messages.size();
    // The empty report is also the object on which ExpandTemplate is called directly for all the
    // cases below.
    TTextExport report(Write(QStringLiteral("empty.xml"), "<Report/>"), false, Project(), host);
    // An empty report is said to be empty, and nothing is asked.
    EXPECT_EQ(host.SaveCalls, 0);
    ASSERT_EQ(prompts.Messages.size(), shown + 1);
    EXPECT_EQ(prompts.Messages.last().Text, Languages().TextOrKey(QStringLiteral("IDS_TEXTEXPORTEMPTY")));

    struct Case {
        const char *Template;
        QString Expected;
    };
    // Without a format a number is rounded to a whole one, so 3.7 gives 4. [.1] sets decimals and
    // [3] significant digits, and {1/2} multiplies first: 3.7 × 0.5 = 1,85. Conditions are read
    // strictly from left to right: A|B&B is (1|0)&0, hence false, where the usual precedence would
    // make it true. Spaces inside a condition are not skipped, so "A = 1" fails. After a malformed
    // marker the text before it stays and everything behind it is dropped, as in a@#[x]A#@b giving
    // a.
    const QList<Case> cases = {
        {"@#N#@", QStringLiteral("4")},
        {"@#[.1]N#@", QStringLiteral("3,7")},
        {"@#[3]G#@", QStringLiteral("1,23E3")},
        {"@#[6]G#@", QStringLiteral("1234,57")},
        {"@#{1/2}[.2]N#@", QStringLiteral("1,85")},
        {"@#T#@|@#E#@|@#Missing#@|@#H#@", QStringLiteral("|||")},
        {"@!(A=1|B)yes!@", QStringLiteral("yes")},
        {"@!(B=1|B)yes!@", QString()},
        {"@!(!E)no E!@@!(!Missing)no M!@@!(!B)no B!@", QStringLiteral("no Eno Mno B")},
        {"@!(A = 1)x!@", QString()},
        {"@!(A|B&B)and!@@!(A!A)not!@", QString()},
        {"@!(A)@#[.1]N#@!@", QStringLiteral("3,7")},
        // Reading an element that holds elements stops the condition; the
        // result so far counts.
        {"@!(H)h!@@!(A&H)ah!@@!(B|H)bh!@", QStringLiteral("ah")},
        {"@$:ID$@ @$H.X.Parent.Parent.:ID$@ @$T$@ @$H.X.this$@", QStringLiteral("7 7 szöveg 1")},
        {"@$(IDS_TEXTEXPORTTEST+)K$@", QStringLiteral("harmadik")},
        {"x@!(A)y", QStringLiteral("x")},
        {"a@#[x]A#@b", QStringLiteral("a")},
        {"@!A)x!@", QString()},
        {"@$$@", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Template);
        EXPECT_EQ(report.ExpandTemplate(QString::fromUtf8(c.Template), item), c.Expected);
    }
    // Each warning quotes the template from just behind the opening marker to its end, so the
    // place can be found.
    EXPECT_TRUE(Logged.contains(QStringLiteral("Warning: Hiba, nincs lezárás(1): (A)y")));
    EXPECT_TRUE(Logged.contains(QStringLiteral("Warning: Hibás paraméter megadás: [x]A#@b")));
    EXPECT_TRUE(Logged.contains(QStringLiteral("Warning: Hibás feltétel megadás: A)x!@")));
    // Called directly, the expansion throws; inside a report the same condition has to surface as
    // an error with a line number, which the refused control files check.
    EXPECT_THROW(report.ExpandTemplate(QStringLiteral("@$Loop$@"), item), TTextExport::Loop);
}

TEST_F(TextExportTest, RefusedControlFilesNameTheirLineAndWriteNothing)
{
    host.Selected = QStringList{QStringLiteral("@$ItemHeader.ItemName$@")};
    // A room whose name brings back the marker that inserts it.
    Room looping;
    // The selection set above names only this room, so the looping case meets no other. CreateItem
    // has to come before SaveToDB to give the room a record to be saved into.
    looping.SetName(QStringLiteral("@$ItemHeader.ItemName$@"));
    sample.Project->CreateItem(ItemCode::Room, 0, looping.GetName());
    ASSERT_TRUE(looping.SaveToDB(*sample.Project));
    // A file beside the control folder that a template must not reach.
    Write(QStringLiteral("outside.txt"), "secret");
    // Given an argument, returns only the part of the message before its first placeholder; the
    // argument's value is not used, just whether it is empty. A text like "Outside: „%s”" gives
    // "Outside: „", to which a case can append the name it expects.
    const auto text = [](const char *key, const QString &arg = QString()) {
        const QString t = Languages().TextOrKey(QString::fromLatin1(key));
        return arg.isEmpty() ? t : t.left(t.indexOf(QLatin1Char('%')));
    };

    struct Case {
        const char *What;
        QByteArray Control;
        int Line;
        QString Says;
    };
    const QList<Case> cases = {
        {"not XML", "<Report>\n<Print text='a'>\n</Report>\n", 4, text("IDS_TEXTEXPORTNOTXML", QStringLiteral("x"))},
        {"a root other than Report", "<?xml version='1.0'?>\n<report><Print text='a'/></report>", 2,
         QStringLiteral("„report”")},
        {"an unknown element", "<Report>\n<Print text='a'/>\n  <Prnt text='b'/>\n</Report>", 3,
         QStringLiteral("„Prnt”")},
        {"an unknown element in a body",
         "<Report>\n<Enumeration target='Kalvend32Room'>\n<Print text='a'/>\n\n<Enumeraton target='X'/>"
         "</Enumeration></Report>",
         5, QStringLiteral("„Enumeraton”")},
        {"an unknown target", "<Report>\n<Print text='a'/>\n<Enumeration target='Kalvend32Rooms'/>\n</Report>", 3,
         QStringLiteral("„Kalvend32Rooms”")},
        {"an enumeration without target", "<Report>\n<Print text='a'/>\n\n<Enumeration/>\n</Report>", 4,
         text("IDS_TEXTEXPORTNOTARGET")},
        {"an expansion that loops",
         "<Report>\n<Print text='a'/>\n<Enumeration target='Kalvend32Room' selection='1'>\n"
         "<Print text='@$ItemHeader.ItemName$@'/>\n</Enumeration>\n</Report>",
         4, text("IDS_TEXTEXPORTLOOP")},
        {"a template that climbs out of the folder", "<Report>\n<Print text='a'/>\n<Print file='../outside.txt'/>\n</Report>",
         3, text("IDS_TEXTEXPORTOUTSIDE", QStringLiteral("x")) + QStringLiteral("../outside.txt”")},
        {"a template climbing out with backslashes",
         "<Report>\n<Print text='a'/>\n<Print file='sub\\..\\..\\outside.txt'/>\n</Report>", 3,
         text("IDS_TEXTEXPORTOUTSIDE", QStringLiteral("x"))},
        {"an absolute template name", "<Report>\n<Print text='a'/>\n<Print file='/etc/hostname'/>\n</Report>", 3,
         text("IDS_TEXTEXPORTOUTSIDE", QStringLiteral("x")) + QStringLiteral("/etc/hostname”")},
        {"a missing template", "<Report>\n<Print text='a'/>\n\n<Print file='nincs.txt'/>\n</Report>", 4,
         QStringLiteral("„nincs.txt”")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Compared after the export: a refused control file must not even lead to the question for
        // a result file.
        const int saves = host.SaveCalls;
        const QString control = Write(QStringLiteral("ctl/control.xml"), c.Control);
        TTextExport report(control, true, Project(), host);
        EXPECT_TRUE(report.Error().contains(QStringLiteral(", %1. sor: ").arg(c.Line))) << report.Error().toStdString();
        EXPECT_TRUE(report.Error().contains(c.Says)) << report.Error().toStdString();
        EXPECT_TRUE(report.Error().contains(control));
        EXPECT_EQ(host.SaveCalls, saves);
        EXPECT_FALSE(QFile::exists(host.ResultFile));
        // Fatal, because last() on an empty list is undefined.
        ASSERT_FALSE(prompts.Messages.isEmpty());
        EXPECT_EQ(prompts.Messages.last().Text, report.Error());
    }

    // A result is never written over a project file.
    host.ResultFile = dir.filePath(QStringLiteral("ctl/Minta.KXP"));
    // The control file is valid this time, so the project extension of the result name, written in
    // upper case, is the only thing that can stop the writing.
    TTextExport report(Write(QStringLiteral("ctl/control.xml"), "<Report><Print text='a'/></Report>"), true,
                       Project(), host);
    EXPECT_FALSE(QFile::exists(host.ResultFile));
    EXPECT_EQ(prompts.Messages.last().Text, Languages().TextOrKey(QStringLiteral("IDS_FILENAMEEXTERROR")));
}

TEST_F(TextExportTest, AMalformedControlFileIsToldInTheProgramsOwnWords)
{
    // Unlike the helper of the same name in the previous test, this one fills the placeholders and
    // gives the complete message.
    const auto text = [](const char *key, const QList<FormatArg> &args = {}) {
        return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args);
    };
    struct Case {
        const char *What;
        QByteArray Control;
        int Line;
        QString Says;
        const char *Parser; // the start of the parser's own message
    };
    const QList<Case> cases = {
        {"a misspelt start tag",
         "<Report>\n<Print text='a'/>\n<Enumeraton target='Kalvend32Room'>\n<Print text='b'/>\n</Enumeration>\n"
         "</Report>\n",
         5, text("IDS_TEXTEXPORTXMLTAGMISMATCH", {QStringLiteral("Enumeraton"), QStringLiteral("Enumeration")}),
         "Opening and ending tag mismatch"},
        {"a second root", "<Report/>\n\n<Report/>\n", 3, text("IDS_TEXTEXPORTXMLEXTRA"), "Extra content"},
        {"a bare ampersand", "<Report>\n<Print text='a'/>\n<Print text='a &amp b'/>\n</Report>\n", 3,
         text("IDS_TEXTEXPORTXMLENTITY"), "EntityRef"},
        {"an attribute without quotes", "<Report>\n\n<Print text=a/>\n</Report>\n", 3, text("IDS_TEXTEXPORTXMLTAG"),
         "Couldn't find end of Start Tag"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The count of parser lines below must cover this case alone.
        Logged.clear();
        const QString control = Write(QStringLiteral("ctl/control.xml"), c.Control);
        TTextExport report(control, true, Project(), host);
        const QString error = report.Error();
        EXPECT_TRUE(error.contains(QStringLiteral(", %1. sor: ").arg(c.Line))) << error.toStdString();
        // The specific reason is itself the argument of the general not-XML message, so the two
        // texts are checked as one nested whole.
        EXPECT_TRUE(error.contains(text("IDS_TEXTEXPORTNOTXML", {c.Says}))) << error.toStdString();
        // The parser's English stays out of the message, in the debug log.
        EXPECT_FALSE(error.contains(QString::fromLatin1(c.Parser))) << error.toStdString();
        const QStringList parserLines = Logged.filter(QString::fromLatin1(c.Parser));
        EXPECT_EQ(parserLines.size(), 1) << Logged.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(QFile::exists(host.ResultFile));
    }
}

TEST_F(TextExportTest, TheProjectExportIsAPrivateFileRemovedAfterwards)
{
    // A folder of its own, apart from the one with the control and result files, so whatever is
    // found in it was put there by the export.
    QTemporaryDir tempRoot;
    host.TempRoot = tempRoot.path();
    QStringList seen;
    QFileDevice::Permissions permissions;
    // Captures locals by reference, so no export may run on this host once they are out of scope.
    host.OnNetworks = [&] {
        // The project data was exported before the networks.
        const QFileInfoList entries = QDir(tempRoot.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Collects the name of each entry and then the files inside it, so one folder holding one
        // file gives exactly two names, folder first. The permissions kept are those of the outer
        // entry, not of the file within.
        for (const QFileInfo &e : entries) {
            seen << e.fileName();
            permissions = QFile::permissions(e.filePath());
            for (const QString &inner : QDir(e.filePath()).entryList(QDir::Files))
                seen << inner;
        }
    };
    {
        // The order of the enumerations matters: the project data has to come first so that its
        // temporary export exists when the network enumeration triggers the hook.
        const QString control = Write(QStringLiteral("control.xml"),
                                      "<Report><Enumeration target='ProjektData'><Print text='P'/></Enumeration>"
                                      "<Enumeration target='Kalvend32Network'><Print text='N'/></Enumeration></Report>");
        TTextExport report(control, false, Project(), host);
        EXPECT_TRUE(report.Error().isEmpty());
        // Output() holds the bare text, without the closing line break that a saved result of
        // inline prints ends with.
        EXPECT_EQ(report.Output(), QStringLiteral("PN"));
        ASSERT_EQ(seen.size(), 2);
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("kalvend32-report-")));
        // The X characters are the placeholder of a temporary name template; finding them
        // unchanged would mean that no unique name had been made.
        EXPECT_NE(seen[0], QStringLiteral("kalvend32-report-XXXXXX"));
        EXPECT_EQ(seen[1], QStringLiteral("kxexport.xml"));
        // Only the owner's bits may be set; a mode such as 0700 passes, 0750 does not.
        EXPECT_EQ(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                  QFileDevice::Permissions());
    }
    // Checked only after the report has gone out of scope; by then neither the folder nor the file
    // in it may remain.
    EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
}

} // namespace
