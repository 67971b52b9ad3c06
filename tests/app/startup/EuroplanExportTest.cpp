// The rooms window's Europlan export with the program's own room blocks: the
// rooms are calculated and the file is the hand-made fixture, byte for byte.

#include "app/catalogue/ListWindowTestSupport.h"

#include "main/ProgramHooks.h"
#include "core/Messages.h"
#include "model/rooms/Room.h"
#include "model/rooms/WallRoom.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLocale>

namespace {

// Runs the rooms window's export to a file and compares the bytes written with what is expected.
// The constructor sets up the language, the program hooks and the locale, which the export and its
// messages depend on. Each test then stores rooms through Store inside a project session, opens
// the window, appends a path to ChosenFiles and starts the export. Messages shown on the way
// collect in m_prompts, so a test can tell a silent export from one that warned.
class EuroplanExportTest : public ListWindowTest {
protected:
    EuroplanExportTest()
    {
        // The program's language files, for the texts of the messages.
        XmlDocument file;
        EXPECT_TRUE(file.LoadFile(QStringLiteral(KV_RESOURCES "/languages/Magyar.xml")));
        TLanguage hungarian;
        EXPECT_TRUE(hungarian.ReadXML(file.DocumentElement()));
        // Selection goes by name, so the language has to be added first.
        Languages().AddLanguage(hungarian);
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        InstallProgramHooks();
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        TakeEveryItemAndTheFiles(ChosenFiles);
    }
    ~EuroplanExportTest() override
    {
        CloseWindows();
        // The default locale is shared by the whole process, so the Hungarian one must not stay
        // set for later tests.
        QLocale::setDefault(QLocale::c());
    }

    void Store(qint32 group, const QString &name, Room room)
    {
        TDataModuleForm &p = Project();
        room.SetNameAndID(name, p.CreateItem(ItemCode::Room, group, name));
        // A failed ASSERT here leaves only Store; the calling test runs on.
        ASSERT_TRUE(p.FindItem(ItemCode::Room, group, name));
        ASSERT_TRUE(room.SaveToDB(p));
    }
    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList ChosenFiles;
    ScriptedPrompts m_prompts;
};

} // namespace

TEST_F(EuroplanExportTest, TheRoomsWindowWritesTheRoomsBlocks)
{
    TDataModuleForm &p = Project();
    p.BeginSession(QStringLiteral("setup"));
    const qint32 floor = p.CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Földszint"));
    const qint32 wet = p.CreateItem(ItemCode::RoomGroup, floor, QStringLiteral("Vizes blokk"));
    // Stored without results: the export calculates them.
    Store(floor, QStringLiteral("Előtér"), WallRoom(21, 18.5f, 15, 0.4f, 150));
    Store(wet, QStringLiteral("Fürdő \"B\""), WallRoom(24, 4.25f, 6, 0.5f, 40));
    p.EndSession();

    TChildWinForm &w = Open(3, p);
    const QString file = m_dir.filePath(QStringLiteral("rooms.h55"));
    ChosenFiles << file;
    w.ExportToFileExecute();
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    const QByteArray fixture = ReadFile(QStringLiteral(KV_TEST_DATA "/rooms/europlan-two-rooms.h55"));
    // ReadFile gives an empty array for a file it cannot open, so without this check a missing
    // fixture and a missing export would compare as equal.
    ASSERT_FALSE(fixture.isEmpty());
    EXPECT_EQ(ReadFile(file), fixture);
}

TEST_F(EuroplanExportTest, RoomsThatCannotBeCalculatedAreCounted)
{
    TDataModuleForm &p = Project();
    p.BeginSession(QStringLiteral("setup"));
    Room bad = WallRoom(21, 10, 15, 0.4f, 150);
    bad.Pollution = 7; // outside the factor table
    Store(0, QStringLiteral("Hibás"), bad);
    Store(0, QStringLiteral("Jó"), WallRoom(21, 10, 15, 0.4f, 150));
    p.EndSession();
    TChildWinForm &w = Open(3, p);
    const QString file = m_dir.filePath(QStringLiteral("failed.h55"));
    ChosenFiles << file;
    w.ExportToFileExecute();
    const QByteArray bytes = ReadFile(file);
    // The good room still gets its 354 although the other one fails, so one failure does not stop
    // the export.
    EXPECT_TRUE(bytes.contains("Q_NORM=354\t\r\n"));
    EXPECT_TRUE(bytes.contains("Q_NORM=0\t\r\n")) << "the failed room's stored result";
    // Stops the test before Messages[0] is read from an empty list.
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("1 helyiség nem számolható ki")))
        << m_prompts.Messages[0].Text.toStdString();
}
