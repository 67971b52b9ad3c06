// An opening that fails half way leaves no project open and writes nothing;
// a project with a record that cannot be read opens read-only, the record
// listed, and its save writes nothing over it.

#include "ShellTestSupport.h"

#include "app/startup/MainForm.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "main/ProgramHooks.h"
#include "model/rooms/Room.h"
#include "storage/ProjektOptions.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

// A room that reads, and whose writing (the check of the opening writes
// each record back) fails in a way no caller expects.
class FailingRoom : public Room {
public:
    bool Save(MyMemoryStream &, bool) override { throw std::runtime_error("writer failed"); }
};

class ProjectOpenFailureTest : public ShellTest {
protected:
    void SetUp() override
    {
        InstallProgramHooks();
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({QStringLiteral("/N")}));
    }
    ~ProjectOpenFailureTest() override { m_form.reset(); }

    // A project of one room, saved.
    QString OneRoomProject(const QString &name)
    {
        const QString file = MakeProject(name);
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), name, false, ContainerKind::Project);
        Room room;
        room.Heating.Temp = 21;
        room.Area = 12;
        room.Height = 3;
        room.SetNameAndID(QStringLiteral("Nappali"), project.CreateItem(ItemCode::Room, NoID, QStringLiteral("Nappali")));
        EXPECT_TRUE(room.SaveToDB(project));
        EXPECT_TRUE(project.Save());
        return file;
    }
    static QByteArray Bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Leftovers(const QString &file) const
    {
        return QDir(m_data.path()).entryList({QFileInfo(file).fileName() + QStringLiteral(".tmp*")}, QDir::Files);
    }

    std::unique_ptr<TMainForm> m_form;
};

} // namespace

TEST_F(ProjectOpenFailureTest, AnOpeningThatFailsLeavesNoProjectOpenAndWritesNothing)
{
    const QString file = OneRoomProject(QStringLiteral("Hibás.kxp"));
    const QByteArray before = Bytes(file);
    RegisterDBItemKind(FactoryType::Room, [] { return new FailingRoom; });
    EXPECT_THROW(m_form->OpenProjectFile(file, false), std::runtime_error);
    EXPECT_FALSE(Program().Project);
    EXPECT_FALSE(m_form->ProjectOpen);
    EXPECT_FALSE(Program().ProjektOptions);
    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(Leftovers(file).isEmpty()) << Leftovers(file).join(QLatin1Char(' ')).toStdString();
    // The next opening finds the file as it was.
    RegisterDBItemKind(FactoryType::Room, [] { return new Room; });
    ASSERT_TRUE(m_form->OpenProjectFile(file, false));
    ASSERT_TRUE(Program().Project);
    EXPECT_FALSE(Program().Project->IsReadOnly());
}

TEST_F(ProjectOpenFailureTest, AProjectWithAnEmptiedRecordOpensReadOnlyAndItsSaveWritesNothing)
{
    const QString file = OneRoomProject(QStringLiteral("Üres.kxp"));
    // The room's entry says its record is 0 bytes long, as a cut-off write
    // leaves it.
    QByteArray bytes = Bytes(file);
    {
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("Üres.kxp"), false,
                                ContainerKind::Project);
        const auto &table = project.Table();
        const auto room = std::find_if(table.begin(), table.end(),
                                       [](const TProjektDBTableItem &e) { return e.Type == ItemCode::Room; });
        ASSERT_NE(room, table.end());
        const qint64 at = ContainerHeaderSize + 5 + qint64(room - table.begin()) * TableRecordSize + 81;
        PokeInt32(bytes, at, 0);
        project.DiscardChanges();
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    m_prompts.Messages.clear();
    ASSERT_TRUE(m_form->OpenProjectFile(file, false));
    ASSERT_TRUE(Program().Project);
    EXPECT_TRUE(Program().Project->IsReadOnly());
    EXPECT_TRUE(std::any_of(UnreadableRecords().begin(), UnreadableRecords().end(),
                            [](const UnreadableRecord &r) { return r.Name == QLatin1String("Nappali"); }));
    EXPECT_TRUE(std::any_of(m_prompts.Messages.begin(), m_prompts.Messages.end(), [](const auto &m) {
        return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_EMPTYRECORD"))) && m.Text.contains(QLatin1String("Room"));
    })) << Shown().join(QLatin1Char('|')).toStdString();
    m_form->SaveProjektExecute();
    EXPECT_TRUE(m_form->QueryCloseProject());
    EXPECT_EQ(Bytes(file), bytes);
}

// Values changed inside the room's record, its layout as it was: nothing in
// the record tells them, the file's checksum list does. The project opens
// read-only with the room told and listed, and its save writes nothing.
TEST_F(ProjectOpenFailureTest, ARoomWhoseRecordNoLongerMatchesItsChecksumOpensReadOnly)
{
    const QString file = OneRoomProject(QStringLiteral("Más.kxp"));
    QByteArray bytes = Bytes(file);
    {
        TDataModuleForm project(m_data.path() + QLatin1Char('/'), QStringLiteral("Más.kxp"), false,
                                ContainerKind::Project);
        ASSERT_TRUE(project.FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        const auto &table = project.Table();
        const auto room = std::find_if(table.begin(), table.end(),
                                       [](const TProjektDBTableItem &e) { return e.Type == ItemCode::Room; });
        ASSERT_NE(room, table.end());
        ASSERT_GT(room->Length, 8);
        // The low byte of a float's mantissa near the record's middle.
        const qint64 at = room->Offset + room->Length / 2;
        bytes[at] = char(bytes[at] ^ 0x01);
        project.DiscardChanges();
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    m_prompts.Messages.clear();
    ASSERT_TRUE(m_form->OpenProjectFile(file, false));
    ASSERT_TRUE(Program().Project);
    EXPECT_TRUE(Program().Project->IsReadOnly());
    EXPECT_TRUE(std::any_of(UnreadableRecords().begin(), UnreadableRecords().end(),
                            [](const UnreadableRecord &r) { return r.Name == QLatin1String("Nappali"); }));
    EXPECT_TRUE(std::any_of(m_prompts.Messages.begin(), m_prompts.Messages.end(), [](const auto &m) {
        return m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGED")))
               && m.Text.contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMMISMATCH")))
               && m.Text.contains(QLatin1String("Room @ "));
    })) << Shown().join(QLatin1Char('|')).toStdString();
    m_form->SaveProjektExecute();
    EXPECT_TRUE(m_form->QueryCloseProject());
    EXPECT_EQ(Bytes(file), bytes);
}
