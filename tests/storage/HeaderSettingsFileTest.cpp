/*
 * Checks that header layouts survive the way from the registry into a settings file and back. Each
 * layout is a subkey of Headers whose string values hold the order and the titles. The tests store
 * layouts, pass them through the save, delete and load functions and then read the registry again,
 * so they judge a file by what loading it brings back and not by its text.
 */
#include "SettingsTestSupport.h"

#include "storage/HeaderSettingsFile.h"

#include <QDir>

namespace {

class HeaderSettingsFileTest : public SettingsTest {
protected:
    static void StoreLayout(const QString &format, std::initializer_list<std::pair<const char *, const char *>> values)
    {
        TRegistry reg;
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(OpenKey(reg, QStringLiteral("Headers\\") + format));
        for (const auto &[name, value] : values)
            reg.WriteString(QString::fromLatin1(name), QString::fromUtf8(value));
        ASSERT_TRUE(reg.CloseKey());
    }
    static QMap<QString, QString> Layout(const QString &format)
    {
        QMap<QString, QString> values;
        TRegistry reg;
        // The false stops the key from being created, so asking for an unknown layout gives an
        // empty map and does not add it to Formats().
        if (!OpenKey(reg, QString()) || !reg.OpenKey(QStringLiteral("Headers\\") + format, false))
            return values;
        for (const QString &name : reg.GetValueNames())
            values.insert(name, reg.ReadString(name).value_or(QStringLiteral("<not a string>")));
        return values;
    }
    static QStringList Formats()
    {
        TRegistry reg;
        if (!OpenKey(reg, QString()) || !reg.OpenKey(QStringLiteral("Headers"), false))
            return {};
        return reg.GetKeyNames();
    }
    QString File(const char *name) const { return m_files.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_files;
};

TEST_F(HeaderSettingsFileTest, DeletingAndLoadingASavedFileRestoresEveryLayout)
{
    StoreLayout(QStringLiteral("RoomItemsTitle"), {{"Order", "3,1,2"}, {"1", "Név;12;1"}, {"3", "Terület m²"}});
    StoreLayout(QStringLiteral("PanelItemsTitle"), {{"Order", "0,2"}});
    const QString file = File("fejlec.hdr");
    ASSERT_TRUE(SaveHeaderSettingsFile(file));
    // The copy has to be taken before the deletion. The check for no formats after it proves that
    // what is compared later came from the file.
    const QMap<QString, QString> rooms = Layout(QStringLiteral("RoomItemsTitle"));

    DeleteHeaderSettings();
    EXPECT_TRUE(Formats().isEmpty());
    ASSERT_TRUE(LoadHeaderSettingsFile(file));
    EXPECT_EQ(Layout(QStringLiteral("RoomItemsTitle")), rooms);
    EXPECT_EQ(Layout(QStringLiteral("PanelItemsTitle")), (QMap<QString, QString>{{"Order", "0,2"}}));
    EXPECT_EQ(Formats().size(), 2);
}

TEST_F(HeaderSettingsFileTest, SavingIntoAnExistingFileReplacesOnlyItsOwnEntries)
{
    const QString file = File("fejlec.hdr");
    // The file starts with a foreign section and with a value, Keep, that the registry does not
    // have. Saving must replace Order=1 with 2,0 and leave the other two entries in place, and the
    // load then brings in all three.
    WriteTestFile(file, "[Other]\r\nOrder=9,8\r\n\r\n[RoomItemsTitle]\r\nOrder=1\r\nKeep=yes\r\n");
    StoreLayout(QStringLiteral("RoomItemsTitle"), {{"Order", "2,0"}});
    ASSERT_TRUE(SaveHeaderSettingsFile(file));

    DeleteHeaderSettings();
    ASSERT_TRUE(LoadHeaderSettingsFile(file));
    EXPECT_EQ(Layout(QStringLiteral("Other")), (QMap<QString, QString>{{"Order", "9,8"}}));
    EXPECT_EQ(Layout(QStringLiteral("RoomItemsTitle")), (QMap<QString, QString>{{"Keep", "yes"}, {"Order", "2,0"}}));
}

TEST_F(HeaderSettingsFileTest, LoadingOneSectionLeavesTheOtherLayoutsAlone)
{
    StoreLayout(QStringLiteral("X"), {{"Order", "0,1"}, {"0", "kept"}});
    StoreLayout(QStringLiteral("Y"), {{"Order", "5"}});
    const QString file = WriteTestFile(File("x.hdr"), "\n[x]\norder=3,1,2\n");
    ASSERT_TRUE(LoadHeaderSettingsFile(file));
    // Section and value names are matched without regard to case.
    EXPECT_EQ(Layout(QStringLiteral("X")), (QMap<QString, QString>{{"0", "kept"}, {"Order", "3,1,2"}}));
    EXPECT_EQ(Layout(QStringLiteral("Y")), (QMap<QString, QString>{{"Order", "5"}}));
    EXPECT_EQ(Formats().size(), 2);
}

TEST_F(HeaderSettingsFileTest, NothingStoredWritesNoFileAndAnEmptyFileChangesNothing)
{
    const QString file = File("none.hdr");
    EXPECT_TRUE(SaveHeaderSettingsFile(file));
    // Saving with no layouts counts as success, so a caller cannot take true to mean that the file
    // exists.
    EXPECT_FALSE(QFile::exists(file));

    StoreLayout(QStringLiteral("X"), {{"Order", "1"}});
    EXPECT_TRUE(LoadHeaderSettingsFile(WriteTestFile(File("empty.hdr"), "\r\n")));
    EXPECT_EQ(Formats(), QStringList{QStringLiteral("X")});

    QString error;
    // A missing file is a failure with a message, whereas an empty one loads successfully and
    // removes nothing.
    EXPECT_FALSE(LoadHeaderSettingsFile(File("missing.hdr"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
