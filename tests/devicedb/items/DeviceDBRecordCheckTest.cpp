#include "ItemsTestSupport.h"

#include "core/DBItem.h"
#include "core/SafeFormat.h"
#include "devicedb/items/DeviceDBRecordCheck.h"

#include <QDir>

namespace devicedbtest {
namespace {

class DeviceDBRecordCheckTest : public StoreFixture {
protected:
    // The store of the folder opened anew, as the program opens it.
    TDeviceDataModuleForm &Reopen()
    {
        Program().DeviceDatabase.reset();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        return Store();
    }
    QString Words(const char *key) const
    {
        const QString words = Languages().TextOrKey(QString::fromLatin1(key));
        EXPECT_NE(words, QString::fromLatin1(key));
        return words;
    }
};

// An item's record that its kind cannot read whole (written so, cut short)
// is found when the device database opens: told then, in one box in the
// database's words with the file and the item, and the database opens
// read-only; reading the item raises with where. Its other items read.
TEST_F(DeviceDBRecordCheckTest, ADamagedItemIsToldWhenTheDeviceDatabaseOpens)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    std::unique_ptr<RadiatorDBItem> radiator = SampleRadiator(false);
    radiator->Store(Store());
    std::unique_ptr<TubeDBItem> tube = SampleTube();
    tube->Store(Store());
    ASSERT_TRUE(Store().FindItem(radiator->Type, radiator->Name()));
    TMemoryStream whole;
    Store().ReadCurrentItem(whole);
    ASSERT_GT(whole.Size(), 8);
    // Cut after its first bytes.
    TMemoryStream shorter(whole.Data().left(8));
    Store().WriteCurrentItem(shorter);
    ASSERT_TRUE(Store().Save());

    ScriptedPrompts prompts;
    TDeviceDataModuleForm &store = Reopen();
    ASSERT_FALSE(store.IsReadOnly());
    const DeviceDBRecordFindings found = CheckAndMarkDeviceDBRecords(store);
    EXPECT_EQ(found.Damaged.size(), 1);
    EXPECT_TRUE(found.Unread.isEmpty());
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_TRUE(store.HasDamagedRecords());
    EXPECT_TRUE(store.RefusalText().isEmpty());
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString text = prompts.Messages[0].Text;
    EXPECT_TRUE(text.startsWith(Words("IDS_RECORDDAMAGEDDB") + QLatin1Char('\n'))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Radiator \"") + radiator->Name() + QLatin1Char('"'))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("RadiatorDBItem"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(store.GetFileName()))) << qPrintable(text);
    EXPECT_FALSE(text.contains(tube->Name())) << qPrintable(text);
    EXPECT_EQ(store.DamageNotices(), QStringList{text});

    RadiatorDBItem back(radiator->Name(), QString());
    try {
        back.Load();
        ADD_FAILURE() << "the damaged item loaded";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Text().startsWith(Words("IDS_RECORDDAMAGEDDB"))) << qPrintable(e.Text());
        EXPECT_TRUE(e.Text().contains(QDir::toNativeSeparators(store.GetFileName()))) << qPrintable(e.Text());
        EXPECT_TRUE(e.Text().contains(radiator->Name())) << qPrintable(e.Text());
    }
    TubeDBItem tubeBack(tube->Name(), QString());
    EXPECT_TRUE(tubeBack.Load());
    EXPECT_EQ(prompts.Messages.size(), 1);
}

// The line that says where the damaged item lies is in the interface's
// language, its unit too: a Hungarian box says "bájt", not "bytes".
TEST_F(DeviceDBRecordCheckTest, WhereADamagedItemLiesIsToldInTheInterfacesLanguage)
{
    struct Case {
        const char *File;
        const char *Language;
        const char *Kind;
        const char *Length;
    };
    for (const Case &c : {Case{"Magyar.xml", "Magyar", "Cső", "(8 bájt)"}, Case{"English.xml", "English", "Pipe", "(8 bytes)"}}) {
        SCOPED_TRACE(c.Language);
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(c.File), QString::fromLatin1(c.Language)));
        // A database of its own: the one before opened read-only.
        const QString name = QString::fromLatin1(c.Language) + QStringLiteral(".kxd");
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), name);
        std::unique_ptr<TubeDBItem> tube = SampleTube();
        tube->Store(Store());
        ASSERT_TRUE(Store().FindItem(tube->Type, tube->Name()));
        TMemoryStream cut(QByteArray(8, '\0'));
        Store().WriteCurrentItem(cut);
        ASSERT_TRUE(Store().Save());

        ScriptedPrompts prompts;
        Program().DeviceDatabase.reset();
        Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), name);
        TDeviceDataModuleForm &store = Store();
        ASSERT_EQ(CheckAndMarkDeviceDBRecords(store).Damaged.size(), 1);
        ASSERT_TRUE(store.FindItem(tube->Type, tube->Name()));
        const TDeviceDBTableItem &entry = store.Directory().at(store.CurrentIndex());
        ASSERT_EQ(prompts.Messages.size(), 1);
        const QString where = QStringLiteral("\n%1, %2 \"%3\" @ %4 %5")
                                  .arg(QDir::toNativeSeparators(store.GetFileName()), QString::fromUtf8(c.Kind), tube->Name())
                                  .arg(entry.Offset)
                                  .arg(QString::fromUtf8(c.Length));
        EXPECT_TRUE(prompts.Messages[0].Text.endsWith(where)) << qPrintable(prompts.Messages[0].Text);
    }
}

// Many damaged items are one box still: the first ten in full, the rest
// counted, so that the box fits the screen.
TEST_F(DeviceDBRecordCheckTest, ManyDamagedItemsAreListedTenInFullAndTheRestCounted)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    QStringList names;
    for (int i = 1; i <= 12; ++i) {
        std::unique_ptr<TubeDBItem> tube = SampleTube();
        tube->ItemName = Hun(QStringLiteral("Cső %1").arg(i, 2, 10, QLatin1Char('0')));
        tube->Store(Store());
        names << tube->Name();
        ASSERT_TRUE(Store().FindItem(tube->Type, tube->Name()));
        TMemoryStream cut(QByteArray(4, '\0'));
        Store().WriteCurrentItem(cut);
    }
    ASSERT_TRUE(Store().Save());
    ScriptedPrompts prompts;
    TDeviceDataModuleForm &store = Reopen();
    EXPECT_EQ(CheckAndMarkDeviceDBRecords(store).Damaged.size(), 12);
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString text = prompts.Messages[0].Text;
    int listed = 0;
    for (const QString &name : names)
        listed += text.contains(QLatin1Char('"') + name + QLatin1Char('"')) ? 1 : 0;
    EXPECT_EQ(listed, 10) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n') + SafeFormat(Words("IDS_DAMAGEDRECORDSMORE"), {QStringLiteral("2")})))
        << qPrintable(text);
}

// A record of a newer version than its kind reads is no damage: told once
// as the database's, and its bytes are kept and written back by a save.
TEST_F(DeviceDBRecordCheckTest, ANewerItemRecordIsKeptAndToldAsTheDatabases)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    std::unique_ptr<TubeDBItem> tube = SampleTube();
    tube->Store(Store());
    MyMemoryStream body;
    tube->WriteStream(body);
    QByteArray newer = body.Data();
    newer[0] = char(newer[0] + 1);
    PutRecord(tube->Type, tube->Name(), newer);
    ASSERT_TRUE(Store().FindItem(tube->Type, tube->Name()));
    TMemoryStream kept;
    Store().ReadCurrentItem(kept);
    ASSERT_TRUE(Store().Save());

    ScriptedPrompts prompts;
    ForgetUnreadDataNotices();
    TDeviceDataModuleForm &store = Reopen();
    const DeviceDBRecordFindings found = CheckAndMarkDeviceDBRecords(store);
    EXPECT_TRUE(found.Damaged.isEmpty());
    EXPECT_EQ(found.Unread, QStringList{QStringLiteral("Pipe \"") + tube->Name() + QLatin1Char('"')});
    EXPECT_FALSE(store.IsReadOnly());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(Words("IDS_UNREADDATAKEPTDB") + QLatin1Char('\n')))
        << qPrintable(prompts.Messages[0].Text);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(tube->Name()));
    // Written back as it was by the next save.
    std::unique_ptr<TubeDBItem> other = SampleTube();
    other->ItemName = Hun(QStringLiteral("Másik"));
    other->Store(store);
    ASSERT_TRUE(store.Save());
    TDeviceDataModuleForm &saved = Reopen();
    ASSERT_TRUE(saved.FindItem(tube->Type, tube->Name()));
    TMemoryStream after;
    saved.ReadCurrentItem(after);
    EXPECT_EQ(after.Data(), kept.Data());
}

} // namespace
} // namespace devicedbtest
