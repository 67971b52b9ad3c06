// The list windows' exchange files with the program's own item kinds: the
// items of each kind that a list window writes to a file and reads from one,
// taken from the sample, written by one window and read by another over an
// empty container, come back field by field.

#include "app/catalogue/ListWindowTestSupport.h"

#include "core/DBItem.h"
#include "core/Stream.h"
#include "main/ProgramHooks.h"
#include "model/fabric/Layer.h"
#include "model/fabric/Panel.h"
#include "support/SampleFiles.h"
#include "support/TestSupport.h"

#include <functional>
#include <map>

namespace {

class ListExchangeFileTest : public ListWindowTest {
protected:
    ListExchangeFileTest()
    {
        InstallProgramHooks();
        TakeEveryItemAndTheFiles(ChosenFiles);
    }
    ~ListExchangeFileTest() override { CloseWindows(); }

    QStringList ChosenFiles;
    ScriptedPrompts m_prompts;
};

// Every item of the kind in the container, by its group path and name.
std::map<QString, std::unique_ptr<DBItem>> StoredItems(TDataModuleForm &container, qint16 factoryType,
                                                       qint16 itemCode, qint16 groupCode)
{
    std::map<QString, std::unique_ptr<DBItem>> items;
    QList<Reference> list;
    container.ListItems(itemCode, list);
    for (const Reference &ref : list) {
        std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
        if (!item || !container.FindItem(itemCode, ref.GroupID, ref.Name)) {
            ADD_FAILURE() << "cannot load " << ref.Name.toStdString();
            continue;
        }
        item->SetNameAndID(container.CurrentItemName(), container.CurrentItemID());
        if (!item->LoadFromRecord(container)) {
            ADD_FAILURE() << "cannot load " << ref.Name.toStdString();
            continue;
        }
        const QString path = container.GetGroupPath(groupCode, ref.GroupID, QStringLiteral("\\"), false);
        items[path + QLatin1Char('|') + ref.Name] = std::move(item);
    }
    return items;
}

QByteArray RecordOf(DBItem &item)
{
    MyMemoryStream record;
    item.Save(record, true);
    return record.Data();
}

// Where two records first part, for the message.
qsizetype FirstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

// For each kind with an exchange file: the sample's items of the kind are
// written by the kind's list window, read by one over an empty container
// (structures into a new project, the current one), and each item is stored
// as it was: name, group, header and every field of its record.
TEST_F(ListExchangeFileTest, EveryKindsExchangeFileReadsBackWhole)
{
    std::unique_ptr<TDataModuleForm> sample;
    std::unique_ptr<TProjektOptions> sampleOptions;
    ASSERT_TRUE(OpenSampleIn(m_dir.path() + QStringLiteral("/sample/"), sample, sampleOptions));

    // The sample holds no materials of its own: its structures' layers are
    // the materials it is built of, stored as a materials database holds them.
    const auto materialsOfTheSample = [&]() -> TDataModuleForm & {
        const qint32 group = m_materials->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Minta"));
        for (const auto &[key, item] : StoredItems(*sample, FactoryType::Panel, ItemCode::Panel, ItemCode::PanelGroup)) {
            for (const Layer &layer : dynamic_cast<const Panel &>(*item).Layers) {
                Material material(layer);
                const QString name = material.GetName();
                if (name.isEmpty() || m_materials->FindItem(ItemCode::Material, group, name))
                    continue;
                material.SetNameAndID(name, m_materials->CreateItem(ItemCode::Material, group, name));
                EXPECT_TRUE(m_materials->FindItem(ItemCode::Material, group, name));
                EXPECT_TRUE(material.SaveToDB(*m_materials));
            }
        }
        return *m_materials;
    };
    std::unique_ptr<TProjektOptions> newOptions;
    const auto empty = [this](const QString &name, qint16 kind) {
        return std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), name, true, kind);
    };
    const auto newProject = [&] {
        std::unique_ptr<TDataModuleForm> project = empty(QStringLiteral("new.kxp"), ContainerKind::Project);
        newOptions = std::make_unique<TProjektOptions>(CurrentProjektOptionsDefaults());
        EXPECT_TRUE(newOptions->LoadFromProject(*project));
        Program().Project = project.get();
        Program().ProjektOptions = newOptions.get();
        return project;
    };
    struct Kind {
        const char *Name;
        qint16 FactoryType;
        qint16 ItemCode;
        qint16 GroupCode;
        // The container the sample's items are written from, and the empty
        // one they are read into.
        std::function<TDataModuleForm &()> Source;
        std::function<std::unique_ptr<TDataModuleForm>()> Target;
        // What the kind's element leaves out by design: checked on the item
        // read, then set as written.
        std::function<void(DBItem &read, const DBItem &written)> LeftOut;
    };
    // A structure that has no other side (any but an internal one) carries
    // none in its element: it gets a new structure's, from the project that
    // reads it.
    const auto otherSide = [&](DBItem &read, const DBItem &written) {
        auto &panel = dynamic_cast<Panel &>(read);
        if (panel.Type.IsInternal())
            return;
        EXPECT_EQ(panel.OtherSide, TOthersideTempClass(newOptions.get())) << panel.GetName().toStdString();
        panel.OtherSide = dynamic_cast<const Panel &>(written).OtherSide;
    };
    const Kind kinds[] = {
        {"materials", FactoryType::Material, ItemCode::Material, ItemCode::MaterialGroup, materialsOfTheSample,
         [&] { return empty(QStringLiteral("new.kxm"), ContainerKind::MaterialDB); }, nullptr},
        {"structures", FactoryType::Panel, ItemCode::Panel, ItemCode::PanelGroup,
         [&]() -> TDataModuleForm & { return *sample; }, newProject, otherSide},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.Name);
        TDataModuleForm &source = kind.Source();
        const std::map<QString, std::unique_ptr<DBItem>> written =
            StoredItems(source, kind.FactoryType, kind.ItemCode, kind.GroupCode);
        ASSERT_FALSE(written.empty());

        const QString file = m_dir.filePath(QString::fromLatin1(kind.Name) + QStringLiteral(".xml"));
        ChosenFiles << file;
        Open(kind.FactoryType, source).ExportToFileExecute();
        ASSERT_TRUE(QFile::exists(file));

        const std::unique_ptr<TDataModuleForm> target = kind.Target();
        ChosenFiles << file;
        TChildWinForm &reader = Open(kind.FactoryType, *target);
        reader.SelectNode(Root(reader));
        reader.ImportFromFileExecute();
        EXPECT_TRUE(m_prompts.Messages.isEmpty()) << MessageTexts().join(QLatin1Char('\n')).toStdString();

        const std::map<QString, std::unique_ptr<DBItem>> read =
            StoredItems(*target, kind.FactoryType, kind.ItemCode, kind.GroupCode);
        EXPECT_EQ(read.size(), written.size());
        for (const auto &[key, item] : written) {
            const auto found = read.find(key);
            if (found == read.end()) {
                ADD_FAILURE() << key.toStdString() << " was not read";
                continue;
            }
            DBItem &back = *found->second;
            EXPECT_EQ(back.GetName(), item->GetName()) << key.toStdString();
            EXPECT_EQ(back.GetFlags(), item->GetFlags()) << key.toStdString();
            EXPECT_EQ(back.GetSpareText(), item->GetSpareText()) << key.toStdString();
            EXPECT_EQ(back.GetPLID(), item->GetPLID()) << key.toStdString();
            if (kind.LeftOut)
                kind.LeftOut(back, *item);
            const QByteArray before = RecordOf(*item);
            const QByteArray after = RecordOf(back);
            EXPECT_EQ(after.toHex().toStdString(), before.toHex().toStdString())
                << key.toStdString() << ": the records part at byte " << FirstDifference(after, before) << " of "
                << before.size();
        }
        CloseWindows();
        m_frame.Windows.clear();
        Program().Project = sample.get();
        Program().ProjektOptions = sampleOptions.get();
    }
}
