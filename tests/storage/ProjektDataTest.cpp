/*
 * Checks the project data record in each form it takes here: a versioned item in the project
 * container, an XML element, report lines as plain text or RTF, and a record imported from a
 * Saldrin file. The fixture supplies a temporary folder, the texts of one language and a filled
 * sample object. Items in older layouts and damaged ones are built byte by byte, put into a
 * project and then loaded. Saving runs in a change session of the container, which becomes an undo
 * step when it ends.
 */
#include "SettingsTestSupport.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/CodePage.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/SaldrinVersion.h"

#include <QDate>
#include <QLocale>
#include <QtEndian>

#include <memory>

namespace {

// GoogleTest prints a std::string as readable text when a comparison fails.
std::string S(const QString &text)
{
    return text.toStdString();
}
// Joins the lines for a single comparison. An empty list and a list with one empty line both give
// an empty text, so this form cannot tell the two apart.
std::string S(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// Item bytes written field by field, as older versions and damaged items have
// them.
class Bytes {
public:
    // Little-endian whatever the byte order of the host. Each writer returns the object, so an
    // item can be built in one chain.
    Bytes &Short(qint16 v)
    {
        char b[2];
        qToLittleEndian<qint16>(v, b);
        m_bytes.append(b, 2);
        return *this;
    }
    Bytes &Int(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    // Adds no count or tag, which suits plain blocks and bytes that are wrong on purpose.
    Bytes &Raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    // A stream string: byte count with the zero, the bytes, the zero.
    Bytes &Str(const QByteArray &bytes)
    {
        // The count includes the closing zero: the text x is stored as 2 and two bytes, an empty
        // text as 1 and one zero byte. Being a signed 16-bit number, the count goes up to 32767.
        Short(qint16(bytes.size() + 1));
        m_bytes.append(bytes);
        m_bytes.append('\0');
        return *this;
    }
    Bytes &Str1250(const QString &text) { return Str(CodePage::Encode(CodePage::Id::Windows1250, text)); }
    // The length covers the body alone, not the four bytes of tag and length in front of it. By
    // this length a reader can pass over a chunk it does not know.
    Bytes &Chunk(qint16 tag, const Bytes &body)
    {
        Short(tag);
        Short(qint16(body.m_bytes.size()));
        m_bytes.append(body.m_bytes);
        return *this;
    }
    // Refers to the buffer inside the object, so the result of a chain on a temporary has to be
    // copied or used within the same statement.
    const QByteArray &Data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class ProjektDataTest : public SettingsTest {
protected:
    ProjektDataTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_VERSIONERR", "Unsupported version %i "},
                         {"IDS_DATAREADERROR", "read error"},
                         {"IDS_GPSTYPEERROR", "bad hemisphere"},
                         {"IDS_SSSAVEPROJEKTDATA", "Save project data"},
                         {"IDS_SSMODIFY", "Modify "},
                         {"IDS_PROJECTDATABUILDING", " ép."},
                         {"IDS_PROJECTDATASTAIRCASE", " lph."},
                         {"IDS_PROJECTDATAFLOOR", " em."},
                         {"IDS_PROJECTDATADOOR", " ajtó"},
                         {"IDS_PROJECTDATALOTNR", "Hrsz.: "},
                         {"IDS_PROJECTDATAREGNR", "Jogosultsági szám: "},
                         {"IDS_COUNTRYNAME", "Magyarország"},
                         {"IDS_VATISTREETTYPES+0", "utca"},
                         {"IDS_VATISTREETTYPES+1", "út"},
                         {"IDS_VATISTREETTYPES+2", "tér"},
                         {"ID_PROJEKT0", "Építés helye"},
                         {"ID_PROJEKT1", "Építtető"},
                         {"ID_PROJEKT2", "Tervező"},
                         {"ID_PROJEKT3", "Dátum"},
                         {"ID_PROJEKT4", "Megjegyzés"}});
        m_languages.Install();
    }

    // Creates the project in the temporary folder. Its data item gets content only if a writer for
    // it is installed by this time; without one the item has no data.
    std::unique_ptr<TDataModuleForm> NewProject(const QString &name = QStringLiteral("p.kxp"))
    {
        return std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), name, true, ContainerKind::Project);
    }
    // Gives the project's data item the bytes.
    static void PutItem(TDataModuleForm &project, const QByteArray &bytes)
    {
        // Finding the item makes it the current one, and the write goes to the current item. If it
        // is not found, the assertion ends this helper before anything is written.
        ASSERT_TRUE(project.FindFirstInGroup(0, 0));
        TMemoryStream s(bytes);
        project.WriteCurrentItem(s);
    }
    // An empty result can mean an item that was not found as well as one without data.
    static QByteArray ItemBytes(TDataModuleForm &project)
    {
        if (!project.FindFirstInGroup(0, 0))
            return QByteArray();
        TMemoryStream s;
        project.ReadCurrentItem(s);
        return s.Data();
    }

    // Holds the cases that are easily lost on the way: a blank line inside a list, letters outside
    // ASCII, a backslash, both hemisphere values and a title with a negative key. The planner's
    // one-line address stays empty, so the street line is composed from the single fields.
    static TProjektData Filled()
    {
        TProjektData d;
        d.Building = {QStringLiteral("Családi ház"), QString(), QStringLiteral("Kőbánya")};
        d.Customer = {QStringLiteral("Nagy Éva")};
        d.Planer = {QStringLiteral("Kiss Péter")};
        d.Comment = {QStringLiteral("Első"), QStringLiteral("Második\\sor")};
        d.Date = QStringLiteral("2024. 03. 01.");
        // Together the two flags give 9, the number the XML test expects.
        d.Flags = TProjektData::CustomerDetailed | TProjektData::PrintComment;
        d.OrderName = QStringLiteral("Nagy Éva");
        d.OrderZipCode = QStringLiteral("1111");
        d.OrderCity = QStringLiteral("Budapest");
        d.OrderAddress = QStringLiteral("Fő utca 1.");
        d.OrderEmail = QStringLiteral("eva@example.hu");
        d.ConstructionName = QStringLiteral("Ház");
        d.ConstructionZipCode = QStringLiteral("1101");
        d.ConstructionCity = QStringLiteral("Budapest");
        d.ConstructionCityPart = QStringLiteral("Kőbánya");
        d.ConstructionStreet = QStringLiteral("Kőrösi Csoma Sándor");
        d.ConstructionStreetType = QStringLiteral("út");
        d.ConstructionHousNr = QStringLiteral("12");
        d.ConstructionBuilding = QStringLiteral("B");
        d.ConstructionStairCase = QStringLiteral("2");
        d.ConstructionFloor = QStringLiteral("3");
        d.ConstructionDoor = QStringLiteral("14");
        d.ConstructionLotNr = QStringLiteral("41234/5");
        d.GPSPos.Latitude = TGPSPosComponent{0, 47, 29, 33.5f};
        d.GPSPos.Longitude = TGPSPosComponent{1, 19, 3, 0.25f};
        d.AuditorName = QStringLiteral("Kiss Péter");
        d.AuditorZipCode = QStringLiteral("2000");
        d.AuditorCity = QStringLiteral("Szentendre");
        d.AuditorAddress = QString();
        d.AuditorRegNr = QStringLiteral("TÉ-01-1234");
        d.AuditorEmail = QStringLiteral("kiss@example.hu");
        d.AuditorStreet = QStringLiteral("Duna");
        d.AuditorStreetType = 0;
        d.AuditorHousNr = QStringLiteral("7.");
        d.AuditorBuilding = QStringLiteral("A");
        d.AuditorStairCase = QStringLiteral("1");
        d.AuditorFloor = QStringLiteral("fszt");
        d.AuditorDoor = QStringLiteral("2");
        d.AuditorPhone = QStringLiteral("+36 1 234 5678");
        d.YearOfBuilding = QStringLiteral("1975");
        d.YearOfModernization = QStringLiteral("2010");
        // With no project passed in, a title is just remembered in the object.
        d.SetTitleText(3, 0, QStringLiteral("Helyiségek"), nullptr);
        d.SetTitleText(-1, 42, QStringLiteral("Energetikai tanúsítvány"), nullptr);
        return d;
    }

    QTemporaryDir m_dir;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
};

TEST_F(ProjektDataTest, NewProjectReceivesThePlannerOfTheProgramOptions)
{
    TProgramOptions options(TProgramOptions::NoLoad{});
    options.Planer = {QStringLiteral("Kiss Péter"), QStringLiteral("okl. gépészmérnök")};
    options.AuditorName = QStringLiteral("Kiss Péter");
    options.AuditorAddress = QStringLiteral("not copied");
    options.AuditorStreetType = 2;
    options.AuditorRegNr = QStringLiteral("TÉ-01");
    options.AuditorPhone = QStringLiteral("+36 1");
    // The writer takes the planner from the globally registered options while a project is being
    // created, so they must be set before NewProject().
    Program().ProgramOptions = &options;
    // The options' writer, installed first, stays.
    ProjectRecordWriters others;
    int optionsWritten = 0;
    others.StoreNewProjektOptions = [&](TDataModuleForm &) { ++optionsWritten; };
    // The writer installed next must join this set and not replace it. The counter shows that the
    // one registered here still runs.
    SetProjectRecordWriters(others);
    InstallProjektDataWriter();

    auto project = NewProject();
    EXPECT_EQ(optionsWritten, 1);
    // The initial data belongs to the new file: there is no change to save and no step to undo.
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(project->UndoList().isEmpty());
    TProjektData d;
    EXPECT_EQ(d.LoadFromProject(*project), 1);
    EXPECT_EQ(d.Planer, options.Planer);
    EXPECT_EQ(d.AuditorName, options.AuditorName);
    EXPECT_EQ(d.AuditorStreetType, 2);
    EXPECT_EQ(d.AuditorRegNr, options.AuditorRegNr);
    EXPECT_EQ(d.AuditorPhone, options.AuditorPhone);
    // The planner's one-line address is not taken over, unlike the name, registration number and
    // phone.
    EXPECT_TRUE(d.AuditorAddress.isEmpty());
    EXPECT_EQ(d.Date, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));

    // The registered pointer leads to this same object, so the next project already sees the
    // change and gets no date.
    options.InitDate = false;
    auto second = NewProject(QStringLiteral("q.kxp"));
    TProjektData e;
    e.LoadFromProject(*second);
    EXPECT_TRUE(e.Date.isEmpty());
}

TEST_F(ProjektDataTest, ItemOfAnEmptyObjectHasTheVersion13Layout)
{
    TProjektData d;
    MyMemoryStream s;
    d.WriteStream(s);
    const QByteArray empty = Hex("0100");
    Bytes expected;
    // The version comes first, then the chunks in a fixed order, then 255 as the end marker. There
    // are no titles, and so their chunk 9 is absent.
    expected.Short(13);
    Bytes texts;
    // Five empty texts of 3 bytes each give a body of 15 bytes.
    for (int i = 0; i < 5; ++i)
        texts.Str("");
    expected.Chunk(1, texts);
    Bytes addresses;
    // A 32-bit zero and 21 empty texts make 4 + 63 = 67 bytes.
    addresses.Int(0);
    for (int i = 0; i < 21; ++i)
        addresses.Str("");
    expected.Chunk(6, addresses);
    expected.Chunk(7, Bytes().Str("").Str(""));
    // Two coordinates of 10 bytes, each made of three 16-bit numbers and one of 32 bits.
    expected.Chunk(8, Bytes().Raw(QByteArray(20, '\0')));
    Bytes planner;
    // -1 stands for no street type; 0 is already the first entry of the list.
    planner.Str("").Str("").Short(-1);
    for (int i = 0; i < 6; ++i)
        planner.Str("");
    expected.Chunk(10, planner);
    expected.Chunk(11, Bytes().Str("").Str(""));
    expected.Short(255);
    // Compared as hex text, so a failure shows at which byte the layouts part.
    EXPECT_EQ(s.Data().toHex(' '), expected.Data().toHex(' '));
}

TEST_F(ProjektDataTest, RoundTripsThroughTheProjectInAChangeSession)
{
    auto project = NewProject();
    const TProjektData d = Filled();
    // With true the save opens a session and ends it itself, which leaves one named undo step.
    EXPECT_EQ(d.SaveToProject(*project, true), 1);
    ASSERT_FALSE(project->UndoList().isEmpty());
    EXPECT_EQ(project->UndoList().first().Name, QStringLiteral("Save project data"));
    EXPECT_FALSE(project->SessionOpen());

    TProjektData read;
    // Loading empties the titles before it reads, so this one must not turn up among the loaded
    // ones.
    read.SetTitleText(9, 9, QStringLiteral("dropped on loading"), nullptr);
    EXPECT_EQ(read.LoadFromProject(*project), 1);
    EXPECT_TRUE(read == d);
    EXPECT_EQ(read.Titles(), d.Titles());

    // An open session is left to the caller.
    d.SaveToProject(*project, false);
    // With false the session opened by the save stays open, and the caller has to end it.
    EXPECT_TRUE(project->SessionOpen());
    project->EndSession();
}

TEST_F(ProjektDataTest, MissingOrEmptyItemLoadsNothing)
{
    auto project = NewProject(); // no writer installed: the item has no data
    TProjektData d = Filled();
    // The titles are emptied although there is nothing to read, while the other fields keep their
    // values. The result is still 1, because an item without data is no error.
    EXPECT_EQ(d.LoadFromProject(*project), 1);
    EXPECT_TRUE(d.Titles().isEmpty());
    EXPECT_EQ(d.OrderName, Filled().OrderName);

    auto materials = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"),
                                                       true, ContainerKind::MaterialDB);
    // A material database has no project data. Loading and saving both return 1, and no item is
    // created for it.
    EXPECT_EQ(d.LoadFromProject(*materials), 1);
    EXPECT_EQ(d.SaveToProject(*materials, true), 1);
    EXPECT_TRUE(materials->Table().empty());
}

TEST_F(ProjektDataTest, OlderVersionsReadTheirFieldsAndLeaveTheOthers)
{
    auto project = NewProject();
    struct Case {
        const char *Name;
        QByteArray Item;
        QStringList Building, Customer, Planer, Comment;
        QString Date;
        QString OrderEmail;
    };
    // Version 10: one block of zero-terminated ANSI strings.
    QByteArray block = CodePage::Encode(CodePage::Id::Windows1250, QStringLiteral("Kőház\r\nII. em.")) + '\0'
                       + CodePage::Encode(CodePage::Id::Windows1250, QStringLiteral("Ügyfél")) + '\0' + "Tervez" + '\0'
                       + "1999.01.02" + '\0' + "Megj" + '\0' + "extra" + '\0';
    // In version 10 the date stands before the comment; in versions 11 and 12 it comes after it.
    // The text behind the fifth string is ignored.
    const QByteArray v10 = Bytes().Short(10).Short(qint16(block.size())).Raw(block).Data();
    // Version 11: five old-form strings.
    const QByteArray v11 = Bytes()
                               .Short(11)
                               .Str1250(QStringLiteral("Ház\r\n"))
                               .Str1250(QStringLiteral("Ügyfél"))
                               .Str1250(QString())
                               .Str1250(QStringLiteral("Első\r\nMásodik\r\n"))
                               .Str1250(QStringLiteral("2001"))
                               .Data();
    // Version 12: chunks of old-form strings, with one this program does not
    // know.
    const QByteArray v12 = Bytes()
                               .Short(12)
                               .Chunk(99, Bytes().Raw("future"))
                               .Chunk(1, Bytes()
                                             .Str1250(QStringLiteral("Kőbánya"))
                                             .Str1250(QString())
                                             .Str1250(QStringLiteral("Tervező"))
                                             .Str1250(QString())
                                             .Str1250(QStringLiteral("2005")))
                               .Chunk(7, Bytes().Str1250(QStringLiteral("ő@example.hu")).Str1250(QString()))
                               .Short(255)
                               .Data();
    // A CR LF at the end of a text closes its last line and opens no further one, so version 11
    // gives one line for the building and two for the comment.
    const Case cases[] = {
        {"v10", v10, {QStringLiteral("Kőház"), QStringLiteral("II. em.")}, {QStringLiteral("Ügyfél")},
         {QStringLiteral("Tervez")}, {QStringLiteral("Megj")}, QStringLiteral("1999.01.02"), QStringLiteral("keep@")},
        {"v11", v11, {QStringLiteral("Ház")}, {QStringLiteral("Ügyfél")}, {},
         {QStringLiteral("Első"), QStringLiteral("Második")}, QStringLiteral("2001"), QStringLiteral("keep@")},
        {"v12", v12, {QStringLiteral("Kőbánya")}, {}, {QStringLiteral("Tervező")}, {}, QStringLiteral("2005"),
         QStringLiteral("ő@example.hu")},
    };
    for (const Case &c : cases) {
        PutItem(*project, c.Item);
        TProjektData d;
        // Versions 10 and 11 hold no e-mail address here, so this value stays, while version 12
        // overwrites it from chunk 7. The city is in none of the three items and stays each time.
        d.OrderEmail = QStringLiteral("keep@");
        d.ConstructionCity = QStringLiteral("kept");
        ASSERT_EQ(d.LoadFromProject(*project), 1) << c.Name;
        EXPECT_EQ(S(d.Building), S(c.Building)) << c.Name;
        EXPECT_EQ(S(d.Customer), S(c.Customer)) << c.Name;
        EXPECT_EQ(S(d.Planer), S(c.Planer)) << c.Name;
        EXPECT_EQ(S(d.Comment), S(c.Comment)) << c.Name;
        EXPECT_EQ(S(d.Date), S(c.Date)) << c.Name;
        EXPECT_EQ(S(d.OrderEmail), S(c.OrderEmail)) << c.Name;
        EXPECT_EQ(d.ConstructionCity, QStringLiteral("kept")) << c.Name;
    }
    // Reading an older version gives no message, nor does the unknown chunk 99, which is passed
    // over by its length.
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(ProjektDataTest, UnsupportedVersionIsReportedAndChangesNothing)
{
    auto project = NewProject();
    // The nearest numbers on either side of the versions 10 to 13 that can be read.
    for (qint16 version : {qint16(9), qint16(14)}) {
        PutItem(*project, Bytes().Short(version).Short(255).Data());
        TProjektData d = Filled();
        m_prompts.Messages.clear();
        EXPECT_EQ(d.LoadFromProject(*project), 0);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        // The language text ends in a space, and the name of the record in brackets follows it.
        EXPECT_EQ(m_prompts.Messages[0].Text,
                  QStringLiteral("Unsupported version %1 [ProjektData]").arg(version));
        EXPECT_EQ(m_prompts.Messages[0].Flags, 0x30);
        EXPECT_TRUE(d.Titles().isEmpty());
        // The reference goes through the same refused load, which empties its titles and asks for
        // one more message. The list of messages is cleared at the start of the next round.
        TProjektData expected = Filled();
        expected.LoadFromProject(*project); // the same: titles emptied
        EXPECT_TRUE(d == expected);
        EXPECT_EQ(d.OrderName, Filled().OrderName);
    }
}

TEST_F(ProjektDataTest, DamagedItemsRaiseInsteadOfMisreading)
{
    auto project = NewProject();
    // A chunk longer than the item.
    PutItem(*project, Bytes().Short(13).Short(7).Short(400).Str("x").Data());
    TProjektData d;
    // The chunk claims 400 bytes, but 4 follow it.
    EXPECT_THROW(d.LoadFromProject(*project), Exception);
    // No end marker.
    PutItem(*project, Bytes().Short(13).Chunk(7, Bytes().Str("a").Str("b")).Data());
    // The reader needs the marker 255. An item that just stops is refused even though its last
    // chunk is complete.
    EXPECT_THROW(d.LoadFromProject(*project), Exception);
    // A known chunk whose fields run past its length.
    PutItem(*project, Bytes().Short(13).Chunk(7, Bytes().Str("a")).Chunk(11, Bytes().Str("").Str("")).Short(255).Data());
    // The second text of chunk 7 would start at the next chunk and take that chunk's tag, 11, as
    // its length.
    EXPECT_THROW(d.LoadFromProject(*project), Exception);
    // A position whose hemisphere is no hemisphere.
    PutItem(*project, Bytes()
                          .Short(13)
                          .Chunk(8, Bytes().Short(5).Short(47).Short(0).Int(0).Short(0).Short(19).Short(0).Int(0))
                          .Short(255)
                          .Data());
    try {
        // The sample data has 0 and 1 as hemispheres. The 5 is refused and appears in the message
        // behind the language text.
        d.LoadFromProject(*project);
        ADD_FAILURE() << "accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("bad hemisphere 5"));
    }
}

TEST_F(ProjektDataTest, DamagedItemNamesTheFileTheRecordAndTheOffset)
{
    auto project = NewProject();
    struct Case {
        const char *why;
        QByteArray item;
        const char *record;
        // Counted from the start of the item, version included. For the chunk that is too long it
        // is 2, the place of its tag right behind the version.
        qint64 offset;
    };
    // In the second case the tag and length take bytes 2 to 5 and the text a takes 6 to 9. The
    // next text would start at 10, where the end marker 255 would serve as its length.
    const Case cases[] = {
        {"chunk longer than the item", Bytes().Short(13).Short(7).Short(400).Str("x").Data(), "chunk 7", 2},
        // The years' chunk holds one text of two; the second one's length is
        // the end marker.
        {"text past the item", Bytes().Short(13).Chunk(11, Bytes().Str("a")).Short(255).Data(), "chunk 11", 10},
        // The title's identifier and text take the next chunk's bytes.
        {"fields past the chunk",
         Bytes().Short(13).Chunk(9, Bytes().Short(1)).Chunk(11, Bytes().Str("").Str("")).Short(255).Data(), "chunk 9",
         15},
    };
    for (const Case &c : cases) {
        // Adds the description of the case to each failure reported from this round.
        SCOPED_TRACE(c.why);
        PutItem(*project, c.item);
        TProjektData d;
        try {
            d.LoadFromProject(*project);
            ADD_FAILURE() << "accepted";
        } catch (const Exception &e) {
            // Message() is the language text alone; Text() adds a second line with file, record
            // and offset.
            EXPECT_EQ(e.Message(), QStringLiteral("read error"));
            EXPECT_EQ(e.File(), project->GetFileName(false));
            EXPECT_EQ(e.Record(), QStringLiteral("ProjektData / ") + QLatin1String(c.record));
            // In the third case chunk 9 ends at 8, yet its title goes on reading. It uses the tag
            // and length of chunk 11 at 8 to 11, then one empty text at 12 to 14. Reading stops at
            // 15, and that offset is reported.
            EXPECT_EQ(e.Offset(), c.offset);
            EXPECT_EQ(e.Text(), QStringLiteral("read error\nfile %1, record ProjektData / %2, offset %3")
                                    .arg(project->GetFileName(false), QLatin1String(c.record))
                                    .arg(c.offset));
        }
    }
}

TEST_F(ProjektDataTest, TextsTooLongForTheStreamAreRefusedAndTheItemKept)
{
    auto project = NewProject();
    const TProjektData small = Filled();
    small.SaveToProject(*project, true);
    const QByteArray before = ItemBytes(*project);
    TProjektData big = Filled();
    // 400 lines of 100 characters, each with a CR LF, make 40800 bytes, more than the 16-bit count
    // of a stream text can express.
    big.Comment = QStringList(400, QString(100, QLatin1Char('x')));
    EXPECT_THROW(big.SaveToProject(*project, true), Exception);
    // The exception may leave the session of the failed save open, so it is ended before the item
    // is read again.
    if (project->SessionOpen())
        project->EndSession();
    // A refused save must not leave a partly written item behind.
    EXPECT_EQ(ItemBytes(*project), before);
}

TEST_F(ProjektDataTest, XmlRoundTripKeepsEveryField)
{
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Projekt"));
    const TProjektData d = Filled();
    // Adds an element named ProjektData below the one passed in, which the reading side has to
    // look up first.
    d.WriteXML(doc.DocumentElement());
    const QByteArray text = doc.Save();

    XmlDocument again;
    ASSERT_TRUE(again.Parse(text));
    const XmlNode element = again.DocumentElement().ChildElement(QStringLiteral("ProjektData"));
    ASSERT_FALSE(element.IsNull());
    EXPECT_EQ(element.Attribute(QStringLiteral("Flags")), QStringLiteral("9"));
    const XmlNode planer = element.ChildElement(QStringLiteral("Planer"));
    EXPECT_EQ(planer.Attribute(QStringLiteral("StreetType")), QStringLiteral("0"));
    // Reading leaves a field alone when its attribute is absent. An empty value therefore has to
    // be written, or it could not replace an older one.
    EXPECT_TRUE(planer.HasAttribute(QStringLiteral("Address"))); // empty, still written
    // A line end is written as visible backslash sequences and a backslash is doubled, so the two
    // stay distinct on reading. The last line gets its line end as well.
    EXPECT_EQ(element.ChildElement(QStringLiteral("Comment")).Text(), QStringLiteral("Első\\r\\nMásodik\\\\sor\\r\\n"));
    EXPECT_EQ(element.ChildElement(QStringLiteral("Title")).ChildElement(QStringLiteral("Text")).Text(),
              QStringLiteral("Helyiségek"));

    TProjektData read;
    read.ReadXML(element);
    EXPECT_TRUE(read == d) << text.constData();
}

TEST_F(ProjektDataTest, XmlOfBlankFreeListsCarriesTheDerivedLines)
{
    TProjektData d = Filled();
    // Spaces alone count as blank. Like the emptied customer and planner, the building then falls
    // back to lines composed from the address fields.
    d.Building = {QStringLiteral("  "), QString()};
    d.Customer.clear();
    d.Planer.clear();
    d.Comment.clear();
    EXPECT_FALSE(d.HasSimpleTexts(nullptr));
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    d.WriteXML(doc.DocumentElement());

    TProjektData read;
    read.ReadXML(doc.DocumentElement().ChildElement(QStringLiteral("ProjektData")));
    // The derived lines are exported as free text, so after reading HasSimpleTexts() is true where
    // it was false before. The comment has no address fields behind it and stays empty.
    EXPECT_EQ(S(read.Building), S(d.ReportLines(0)));
    EXPECT_EQ(S(read.Customer), S(d.ReportLines(1)));
    EXPECT_EQ(S(read.Planer), S(d.ReportLines(2)));
    EXPECT_TRUE(read.Comment.isEmpty());
    EXPECT_TRUE(read.HasSimpleTexts(nullptr));
}

TEST_F(ProjektDataTest, XmlReadingLeavesAbsentAttributesAndIgnoresStrayLines)
{
    XmlDocument doc;
    // Index chooses the list, 0 being the building and 3 the comment. An index of 7 or x fits no
    // list, and neither does a line without one; their texts are dropped.
    ASSERT_TRUE(doc.Parse("<ProjektData><Line Index=\"0\">A</Line><Line Index=\"7\">lost</Line>"
                          "<Line Index=\"x\">lost</Line><Line>lost</Line><Line Index=\"3\"/>"
                          "<Consumer Name=\"Új\"/><Planer StreetType=\"2\"/><Date/>"
                          "<Title><ID>5</ID></Title><Other/></ProjektData>"));
    TProjektData d = Filled();
    d.ReadXML(doc.DocumentElement());
    EXPECT_EQ(d.Building, QStringList{QStringLiteral("A")});
    // The free lists are rebuilt from the Line elements, so a list without any ends up empty. An
    // empty Line element still counts as one empty line.
    EXPECT_TRUE(d.Customer.isEmpty() && d.Planer.isEmpty());
    EXPECT_EQ(d.Comment, QStringList{QString()});
    EXPECT_EQ(d.OrderName, QStringLiteral("Új"));
    EXPECT_EQ(d.OrderCity, Filled().OrderCity);
    EXPECT_EQ(d.AuditorStreetType, 2);
    // An empty Date element leaves the date as it was, just as an absent attribute leaves its
    // field.
    EXPECT_EQ(d.Date, Filled().Date);
    EXPECT_EQ(d.Flags, Filled().Flags);
    ASSERT_EQ(d.Titles().size(), 1);
    // The titles are replaced as a whole. A number not given in the element becomes 0 and an
    // absent text an empty one.
    EXPECT_EQ(d.Titles()[0], TTitleData(0, 5, QString()));
}

TEST_F(ProjektDataTest, ReportLinesOfTheBlocks)
{
    TProjektData d = Filled();
    // A free list with a non-blank line prints all of it, blank lines too.
    EXPECT_EQ(S(d.ReportLines(0)), S(d.Building));
    // No line with text is left, so the block is composed: the name, the postal code with city and
    // district, the street line, and the lot number.
    d.Building = {QStringLiteral(" "), QString()};
    EXPECT_EQ(S(d.ReportLines(0)), S(QStringList{QStringLiteral("Ház"), QStringLiteral("1101 Budapest Kőbánya"),
                                                 QStringLiteral("Kőrösi Csoma Sándor út 12. B ép. 2 lph. 3 em. 14 ajtó"),
                                                 QStringLiteral("Hrsz.: 41234/5")}));
    d.Customer.clear();
    EXPECT_EQ(S(d.ReportLines(1)), S(QStringList{QStringLiteral("Nagy Éva"), QStringLiteral("1111 Budapest, Fő utca 1."),
                                                 QStringLiteral("eva@example.hu")}));
    d.Planer.clear();
    EXPECT_EQ(S(d.ReportLines(2)),
              S(QStringList{QStringLiteral("Kiss Péter"), QStringLiteral("2000 Szentendre, Duna utca 7. A ép. 1 lph. fszt em. 2 ajtó"),
                            QStringLiteral("Jogosultsági szám: TÉ-01-1234"), QStringLiteral("kiss@example.hu")}));
    // The one-line address, when filled, takes the place of the street composed from its parts.
    d.AuditorAddress = QStringLiteral("Duna u. 7.");
    EXPECT_EQ(S(d.ReportLines(2).at(1)), "2000 Szentendre, Duna u. 7.");
    d.Comment = {QStringLiteral("  ")};
    // A blank comment prints nothing, as there are no other fields to compose it from.
    EXPECT_TRUE(d.ReportLines(3).isEmpty());
}

TEST_F(ProjektDataTest, StreetLineRules)
{
    TProjektData d;
    d.ConstructionStreet = QStringLiteral("Petőfi");
    struct Case {
        const char *Type;
        const char *HouseNumber;
        const char *Expected;
    };
    // A house number gets a dot unless it already ends in one, and an empty number adds nothing.
    // The type egyéb is left out in capitals as well as in small letters.
    const Case cases[] = {
        {"utca", "12", "Petőfi utca 12."}, {"EGYÉB", "12.", "Petőfi 12."}, {"egyéb", "", "Petőfi"},
        {"", "3/a", "Petőfi 3/a."},        {"köz", "", "Petőfi köz"},
    };
    for (const Case &c : cases) {
        d.ConstructionStreetType = QString::fromUtf8(c.Type);
        d.ConstructionHousNr = QString::fromUtf8(c.HouseNumber);
        EXPECT_EQ(S(d.ConstructionStreetText()), c.Expected);
    }

    d.AuditorStreet = QStringLiteral("Duna");
    d.AuditorHousNr = QStringLiteral("1");
    // The planner's type is an index into the language texts, so 1 gives út. For 21 and -1 no type
    // word is printed.
    for (const auto &[type, expected] : {std::pair<qint16, const char *>{1, "Duna út 1."}, {21, "Duna 1."}, {-1, "Duna 1."}}) {
        d.AuditorStreetType = type;
        EXPECT_EQ(S(d.PlannerStreetText()), expected) << type;
    }
    // City and district are both empty, so the text passed in comes back without a trailing space.
    // The check after it shows that an empty start leaves no leading one.
    EXPECT_EQ(S(d.AppendCityText(QStringLiteral("1011"))), "1011");
    d.ConstructionCityPart = QStringLiteral("Óbuda");
    EXPECT_EQ(S(d.AppendCityText(QString())), "Óbuda");
}

TEST_F(ProjektDataTest, GeocodingSearchText)
{
    TProjektData d;
    d.ConstructionStreet = QStringLiteral("Petőfi");
    d.ConstructionStreetType = QStringLiteral("egyéb"); // not filtered here
    d.ConstructionHousNr = QStringLiteral("12");
    d.ConstructionCity = QStringLiteral("Szeged");
    d.ConstructionZipCode = QStringLiteral("6720");
    // The postal code is set above but does not enter the search text. The country at the end
    // comes from the language texts.
    EXPECT_EQ(S(d.GeocodingAddress()), "Petőfi egyéb 12., Szeged, Magyarország");
    d.ConstructionStreetType.clear();
    d.ConstructionCityPart = QStringLiteral("Alsóváros");
    // With no street type the street name is absent from the text too, and the house number comes
    // first. The district follows the city after a space.
    EXPECT_EQ(S(d.GeocodingAddress()), "12., Szeged Alsóváros, Magyarország");
}

TEST_F(ProjektDataTest, ReportHeadLinesInTheirTemplatesAndAsText)
{
    TProjektData d = Filled();
    const QList<TResourceLine> lines = d.ReportHeaderLines();
    QList<int> ids;
    for (const TResourceLine &l : lines)
        ids.append(l.Resource);
    // 1284 is used for each further line of a block and the other numbers for a first line. The
    // building has three lines here and the comment two.
    EXPECT_EQ(ids, (QList<int>{1280, 1284, 1284, 1281, 1282, 1283, 1285, 1284}));
    EXPECT_EQ(lines[1].Text, QString()); // the blank line of a free list
    EXPECT_EQ(lines[5].Text, d.Date);
    EXPECT_EQ(lines[7].Text, QStringLiteral("Második\\sor"));

    const QStringList text = d.ReportHeaderText();
    ASSERT_EQ(text.size(), lines.size());
    EXPECT_EQ(S(text[0]), "Építés helye:\tCsaládi ház");
    // A further line has no label, just the tab, so a blank line still takes up its place.
    EXPECT_EQ(S(text[1]), "\t");
    EXPECT_EQ(S(text[5]), "Dátum:\t2024. 03. 01.");
    EXPECT_EQ(S(text[6]), "Megjegyzés:\tElső");

    d.Flags = 0;
    d.Date.clear();
    // Without the flags the two comment lines go, and the empty date takes its line along: 8 - 3 =
    // 5.
    EXPECT_EQ(d.ReportHeaderLines().size(), 5);
}

TEST_F(ProjektDataTest, ReportHeadIsWrittenAsRtf)
{
    TProjektData d;
    d.Building = {QStringLiteral("Ház {A}"), QStringLiteral("2. em.")};
    d.Date = QStringLiteral("2024");
    // Stays out of the head because the PrintComment flag is not set. The customer and planner are
    // empty and get no label either.
    d.Comment = {QStringLiteral("nem nyomtatott")};
    TPrintfStringStream stream;
    d.WriteReportHeader(stream);
    // Stands before each labelled line; a further line begins with a tab alone. In the text the
    // braces are escaped and the letter with code 225 becomes a Unicode escape.
    const QString head = QStringLiteral("\\pard\\tx1440\\plain\\f3\\fs20 ");
    EXPECT_EQ(S(stream.Text()),
              S(head + QStringLiteral("{\\b Építés helye:}\\tab H\\u225?z \\{A\\}\\par\r\n")
                + QStringLiteral("\\tab 2. em.\\par\r\n") + head
                + QStringLiteral("{\\b Dátum:}\\tab 2024\\par\r\n")));
}

TEST_F(ProjektDataTest, TitlesAreRememberedAndSavedIntoTheOpenProjectOnChange)
{
    TProjektData d;
    EXPECT_EQ(d.TitleText(3, 0, QStringLiteral("default")), QStringLiteral("default"));
    d.SetTitleText(3, 0, QStringLiteral("first"), Program().Project); // no project: only remembered
    EXPECT_EQ(d.TitleText(3, 0, QString()), QStringLiteral("first"));

    auto project = NewProject();
    // The global pointer does not own the project, which lives as long as this test's local
    // variable.
    Program().Project = project.get();
    QList<bool> refreshed;
    ContainerShell shell;
    // Collects what the shell is told about the modified state, in the order of the calls.
    shell.SetSaveEnabled = [&](bool modified) { refreshed << modified; };
    SetContainerShell(shell);

    const int sessions = int(project->UndoList().size());
    d.SetTitleText(3, 0, QStringLiteral("first"), Program().Project); // unchanged: nothing saved
    EXPECT_EQ(int(project->UndoList().size()), sessions);
    EXPECT_FALSE(project->SessionOpen());

    // A changed title saves the whole record, so the title remembered while no project was open is
    // stored along with it.
    d.SetTitleText(-2, 0, QStringLiteral("Anyagkimutatás"), Program().Project);
    // The title is one undo step of its own, closed at once: a session left
    // open would take the user's next edits and leave undo without them.
    EXPECT_FALSE(project->SessionOpen());
    ASSERT_EQ(int(project->UndoList().size()), sessions + 1);
    EXPECT_EQ(project->UndoList().first().Name, QStringLiteral("Save project data"));
    // value() returns the default false for an empty list, so a refresh that never came fails the
    // check instead of reading out of range.
    EXPECT_EQ(refreshed.value(refreshed.size() - 1, false), true) << "the save command sees the change";
    TProjektData read;
    read.LoadFromProject(*project);
    EXPECT_EQ(read.TitleText(-2, 0, QString()), QStringLiteral("Anyagkimutatás"));
    EXPECT_EQ(read.TitleText(3, 0, QString()), QStringLiteral("first"));

    // An edit after the title has an undo step of its own, and undoing it
    // keeps the title.
    const qint32 item = project->CreateItem(ItemCode::Panel, 0, QStringLiteral("Fal"));
    ASSERT_GE(item, 0);
    EXPECT_FALSE(project->SessionOpen());
    // Takes back the new item alone, as the title was closed as an earlier step.
    ASSERT_TRUE(project->Undo());
    EXPECT_FALSE(project->FindItem(ItemCode::Panel, 0, QStringLiteral("Fal")));
    read.LoadFromProject(*project);
    EXPECT_EQ(read.TitleText(-2, 0, QString()), QStringLiteral("Anyagkimutatás"));

    // Inside a command's open session the title goes into that session,
    // which the command ends.
    project->BeginSession(QStringLiteral("Nyomtatás"));
    d.SetTitleText(-2, 0, QStringLiteral("Anyagok"), Program().Project);
    EXPECT_TRUE(project->SessionOpen());
    project->EndSession();
    // The newest step comes first in the list. It bears the name of the command, so the title has
    // opened no session of its own.
    EXPECT_EQ(project->UndoList().first().Name, QStringLiteral("Nyomtatás"));
    read.LoadFromProject(*project);
    EXPECT_EQ(read.TitleText(-2, 0, QString()), QStringLiteral("Anyagok"));
}

TEST_F(ProjektDataTest, SaldrinHeadIsImportedIntoTheOpenProject)
{
    // A field has its full width plus a closing zero and is filled up with zeros: a width of 40
    // takes 41 bytes.
    auto field = [](const QByteArray &text, int width) {
        QByteArray f = text;
        f.resize(width + 1, '\0');
        return f;
    };
    auto file = [&](qint16 version) {
        Bytes b;
        // The version is stored with 18 * 279 = 5022 added, so 0x5000, or 20480, becomes 25502.
        // The import is passed the same 18 and needs it to get the version back.
        b.Short(qint16(version + 18 * 279));
        // The literal is split after the first escape because the letter d is a hex digit and
        // would be read as part of it. The z after the second one is no hex digit and needs no
        // split.
        b.Raw(field("Csal\xa0" "di h\xa0z", 40)).Raw(field("", 40)); // OEM 852 letters
        // Of the four planner fields one holds spaces and one is empty. Both are dropped, which
        // leaves two lines.
        b.Raw(field("Kiss", 40)).Raw(field("  ", 40)).Raw(field("Tervez\x8b", 40)).Raw(field("", 40));
        b.Raw(field("Nagy", 40)).Raw(field("Budapest", 40));
        b.Raw(field("1998.03.04", 30));
        b.Raw(field("Megjegyz\x82s", 40)).Raw(field("", 40));
        return b.Data();
    };
    auto project = NewProject();
    Program().Project = project.get();

    struct Case {
        qint16 Version;
        bool Remark;
    };
    // Each file contains the remark fields, but they are taken over for 0x5004 and 0x5040 and not
    // for 0x5000 and 0x5001.
    for (const Case c : {Case{0x5000, false}, Case{0x5001, false}, Case{0x5004, true}, Case{0x5040, true}}) {
        TMemoryStream s(file(c.Version));
        TProjektData d;
        d.OrderName = QStringLiteral("cleared");
        // Starts from an empty record, so fields a Saldrin file does not have lose their earlier
        // content. The result is also saved into the project passed in.
        d.ImportSaldrin(s, 18, Program().Project);
        EXPECT_EQ(S(d.Building), "Családi ház") << c.Version;
        EXPECT_EQ(S(d.Planer), S(QStringList{QStringLiteral("Kiss"), QStringLiteral("Tervező")})) << c.Version;
        EXPECT_EQ(S(d.Customer), "Nagy | Budapest") << c.Version;
        EXPECT_EQ(S(d.Date), "1998.03.04") << c.Version;
        EXPECT_EQ(S(d.Comment), c.Remark ? "Megjegyzés" : "") << c.Version;
        EXPECT_TRUE(d.OrderName.isEmpty()) << c.Version;
        TProjektData stored;
        stored.LoadFromProject(*project);
        EXPECT_TRUE(stored == d) << c.Version;
    }
    TMemoryStream empty;
    TProjektData d;
    // An empty stream does not even hold a version number.
    EXPECT_THROW(d.ImportSaldrin(empty, 18, Program().Project), Exception);
}

TEST(SaldrinVersion, FeatureMasksOfTheKnownVersions)
{
    // Features do not simply grow with the version number: 0x5000 has 0x04 and 0x5001 does not,
    // while both have 0x10. Code has to ask for the feature and not compare versions.
    EXPECT_TRUE(SaldrinVersionHasFeature(0x5000, 0x04));
    EXPECT_TRUE(SaldrinVersionHasFeature(0x5000, 0x10));
    EXPECT_FALSE(SaldrinVersionHasFeature(0x5000, 0x20));
    EXPECT_TRUE(SaldrinVersionHasFeature(0x5001, 0x10));
    EXPECT_FALSE(SaldrinVersionHasFeature(0x5001, 0x04));
    for (qint16 v : {0x5002, 0x5004, 0x5010, 0x5020, 0x5030, 0x5040}) {
        // 0x20 separates these versions from 0x5000, for which the import leaves out the remark.
        EXPECT_TRUE(SaldrinVersionHasFeature(v, 0x20)) << v;
        EXPECT_TRUE(SaldrinVersionHasFeature(v, 0x100)) << v;
        EXPECT_FALSE(SaldrinVersionHasFeature(v, 0x200)) << v;
    }
    // A number between two known versions is not treated like its neighbours.
    EXPECT_FALSE(SaldrinVersionHasFeature(0x5003, 0x01));
    EXPECT_FALSE(SaldrinVersionHasFeature(0, 0x01));
}

} // namespace
