// A damaged record is told naming its kind in the interface's words, for a
// project's items and a device database's alike: a class name on screen is
// as much a defect as a resource key.
#include "support/TestSupport.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "devicedb/core/DeviceDBItem.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/DeviceDBRecordCheck.h"
#include "storage/DeviceDBStore.h"
#include "storage/RecordCheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char *File;
    const char *Language;
    bool Device;
    qint16 Type; // factory type of a project kind, or device type
    const char *ClassName;
    const char *Words;
};

// The text the check tells of an emptied record of the project kind, or of
// a device database's item of the kind cut to eight bytes.
QString ToldOfDamaged(const KindCase &c, const QString &name, const QString &folder)
{
    if (!c.Device)
        return CheckItemRecord(c.Type, name, 1, QByteArray());
    // A database of its own for each case: the one before opened read-only.
    const QString file = QString::fromLatin1(c.Language) + QString::number(c.Type) + QStringLiteral(".kxd");
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, folder, file);
    std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(c.Type, name);
    if (!item)
        return QString();
    item->Store(*Program().DeviceDatabase);
    if (!Program().DeviceDatabase->FindItem(c.Type, item->Name()))
        return QString();
    TMemoryStream cut(QByteArray(8, '\0'));
    Program().DeviceDatabase->WriteCurrentItem(cut);
    if (!Program().DeviceDatabase->Save())
        return QString();
    ScriptedPrompts prompts;
    Program().DeviceDatabase.reset();
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, folder, file);
    const DeviceDBRecordFindings found = CheckAndMarkDeviceDBRecords(*Program().DeviceDatabase);
    Program().DeviceDatabase.reset();
    return found.Damaged.value(0);
}

TEST(RecordKindNameTest, ADamagedRecordIsToldByItsKindsNameInTheInterfacesLanguage)
{
    const KindCase cases[] = {
        {"Magyar.xml", "Magyar", false, FactoryType::Building, "Building", "Épület"},
        {"Magyar.xml", "Magyar", false, FactoryType::Panel, "Panel", "Szerkezet"},
        {"English.xml", "English", false, FactoryType::Panel, "Panel", "Structure"},
        {"Magyar.xml", "Magyar", false, FactoryType::Consumer, "TConsumer", "Fogyasztó"},
        {"English.xml", "English", false, FactoryType::Consumer, "TConsumer", "Consumer"},
        {"Magyar.xml", "Magyar", true, DeviceDBType::Valve, "ValveDBItem", "Szelep"},
        {"English.xml", "English", true, DeviceDBType::Valve, "ValveDBItem", "Valve"},
        {"Magyar.xml", "Magyar", true, DeviceDBType::Tube, "TubeDBItem", "Cső"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("Gömbcsap, teljes átömlésű");
    for (const KindCase &c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.ClassName);
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(c.File), QString::fromLatin1(c.Language)));
        const QString told = ToldOfDamaged(c, name, dir.path() + QLatin1Char('/'));
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.Words) + QStringLiteral(" \"") + name + QLatin1Char('"')))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QString::fromLatin1(c.ClassName) + QStringLiteral(" \""))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("IDS_"))) << told.toStdString();
    }
    Languages().ClearLanguages();
}

// Every kind a project or the device database stores has its name in both
// languages: a kind added without one would show its key when damaged.
TEST(RecordKindNameTest, EveryStoredKindHasItsNameInBothLanguages)
{
    QStringList classes;
    int count = 0;
    const DBItemKind *kinds = DBItemKinds(&count);
    for (int k = 0; k < count; ++k)
        classes << QString::fromLatin1(kinds[k].ClassName);
    for (const int type : AllDeviceDBTypes())
        classes << GetDeviceDBClassName(type);
    ASSERT_GT(classes.size(), 20);
    for (const char *language : {"Magyar", "English"}) {
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(language) + QStringLiteral(".xml"), QString::fromLatin1(language)));
        for (const QString &c : classes) {
            const QString words = RecordKindName(c);
            EXPECT_FALSE(words.isEmpty() || words.startsWith(QStringLiteral("IDS_"))) << language << " " << c.toStdString();
        }
    }
    Languages().ClearLanguages();
}

} // namespace
