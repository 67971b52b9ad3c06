#pragma once

#include "app/automation/AutomationHost.h"
#include "core/ClipboardStream.h"
#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/StringOptions.h"
#include "core/XmlNodeHelpers.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "model/fabric/FabricRegistration.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Writes the starter catalogue into the device database of the folder with
// one pipe's record cut after its first bytes; gives the pipe's name, empty
// where the catalogue did not load.
inline QString WriteDeviceDatabaseWithACutPipe(const QString &folder, const QString &fileName)
{
    TDeviceDataModuleForm store(nullptr, folder + QLatin1Char('/'), fileName);
    if (!LoadCatalogueSources(store, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")}).Ok())
        return QString();
    QString pipe;
    for (const TDeviceDBTableItem &entry : store.Directory())
        if (entry.Type == DeviceDBType::Tube)
            pipe = entry.Name;
    if (!store.FindItem(DeviceDBType::Tube, pipe))
        return QString();
    TMemoryStream whole;
    store.ReadCurrentItem(whole);
    TMemoryStream shorter(whole.Data().left(8));
    store.WriteCurrentItem(shorter);
    return store.Save() ? pipe : QString();
}

// A stand-in for kinds whose classes have not landed: a text value, the
// identifier of another item and a connection setting. As a building
// (RefRequired) it needs its referenced item in the map, as a room it keeps
// an unknown reference. Value "explode" makes storing raise; an element with
// Fail="1" makes reading raise.
class TestItem : public DBItem {
public:
    TestItem(const char *element, bool refRequired) : m_element(element), m_refRequired(refRequired) {}

    QString Value;
    qint32 Ref = NoID;
    QString Connections;

    bool Load(MyMemoryStream &s, qint16) override
    {
        s.ReadString(Value);
        StreamReadInt(s, Ref);
        s.ReadString(Connections);
        return true;
    }
    bool Save(MyMemoryStream &s, bool writeVersion) override
    {
        if (Value == QLatin1String("explode"))
            throw Exception(QStringLiteral("store failed"));
        if (writeVersion)
            StreamWriteShort(s, 1);
        s.WriteString(Value);
        StreamWriteInt(s, Ref);
        s.WriteString(Connections);
        return true;
    }
    void WriteXML(XmlNode parent, const QString &path) override
    {
        XmlNode e = parent.AddChild(QString::fromLatin1(m_element));
        WriteXmlAttrText(e, QStringLiteral("Value"), Value);
        WriteXmlAttrInt(e, QStringLiteral("Ref"), Ref);
        WriteXmlAttrText(e, QStringLiteral("Connections"), Connections);
        DBItem::WriteXML(e, path);
    }
    bool ReadXML(XmlNode node, QString &path) override
    {
        if (node.Attribute(QStringLiteral("Fail")) == QLatin1String("1"))
            throw Exception(QStringLiteral("read failed"));
        DBItem::ReadXMLHeader(*this, node.ChildElement(QStringLiteral("ItemHeader")), path);
        ReadXmlAttrText(node, QStringLiteral("Value"), Value);
        ReadXmlAttrInt(node, QStringLiteral("Ref"), Ref);
        ReadXmlAttrText(node, QStringLiteral("Connections"), Connections);
        return true;
    }
    bool RemapIDs(const std::map<qint32, qint32> &ids) override
    {
        if (Ref == NoID)
            return true;
        if (const auto it = ids.find(Ref); it != ids.end()) {
            Ref = it->second;
            return true;
        }
        return !m_refRequired;
    }
    void DropUnmappedIDs(const std::map<qint32, qint32> &ids) override
    {
        if (Ref != NoID && !ids.count(Ref))
            Ref = NoID;
    }
    bool CopySettings(const DBItem &source, const TStringOptionsClass &what) override
    {
        if (!what.HasOption(QStringLiteral("SetRadiatorConnections")))
            return false;
        Connections = static_cast<const TestItem &>(source).Connections;
        return true;
    }
    bool CopyToClipboard(TClipboardStream &clip, QObject *) override
    {
        WriteXML(clip.XmlParent, clip.GroupPath);
        return true;
    }

private:
    const char *m_element;
    bool m_refRequired;
};

// The main window as the automation sees it: a project in a folder of the
// test's own, opened and closed on request, with switches for the answers of
// the window.
class TestHost : public AutomationHost {
public:
    explicit TestHost(QString folder) : m_folder(std::move(folder)) {}
    ~TestHost() override { Close(); }

    TDataModuleForm &Create(const QString &name)
    {
        Close();
        m_project = std::make_unique<TDataModuleForm>(m_folder + QLatin1Char('/'), name, true, ContainerKind::Project);
        Adopt();
        return *m_project;
    }
    void Close()
    {
        Program().ProjektOptions = nullptr;
        Program().Project = nullptr;
        m_data.reset();
        m_options.reset();
        m_project.reset();
    }

    TDataModuleForm *Project() override { return m_project.get(); }
    TProjektData *ProjektData() override { return m_data.get(); }
    TProjektOptions *ProjektOptions() override { return m_options.get(); }
    bool OpenProjectFile(const QString &fileName, bool create) override
    {
        OpenRequests << fileName;
        if (!OpenAnswer)
            return false;
        if (OpenClaimsOnly)
            return true;
        const QFileInfo info(fileName);
        Close();
        m_project = std::make_unique<TDataModuleForm>(info.absolutePath() + QLatin1Char('/'), info.fileName(), create,
                                                      ContainerKind::Project);
        Adopt();
        return true;
    }
    bool QueryCloseProject() override
    {
        ++CloseQueries;
        if (!CloseAnswer)
            return false;
        Close();
        return true;
    }
    bool IsMainWindowActive() override { return Active; }
    bool CanAskUser() override { return CanAsk; }
    void ProjectItemsChanged() override { ++Refreshes; }
    bool WriteDeviceItems(int deviceType, XmlNode parent) override
    {
        DeviceTypesAsked << deviceType;
        if (DeviceItems)
            return DeviceItems(deviceType, parent);
        if (deviceType != 1)
            return false;
        for (const char *name : {"Radi 22 500x400", "Radi 22 600x400"}) {
            XmlNode e = parent.AddChild(QStringLiteral("DBItem"));
            e.SetAttribute(QStringLiteral("ItemName"), QString::fromLatin1(name));
            e.SetAttribute(QStringLiteral("ItemPath"), QStringLiteral("Radiators\\"));
        }
        return true;
    }
    QWidget *Window() override { return nullptr; }

    bool Active = true;
    bool OpenAnswer = true;
    // Answers true without opening anything.
    bool OpenClaimsOnly = false;
    bool CloseAnswer = true;
    // Whether somebody sits at the program to answer a question.
    bool CanAsk = true;
    int CloseQueries = 0;
    int Refreshes = 0;
    QStringList OpenRequests;
    QList<int> DeviceTypesAsked;
    // When set, answers the device database's items instead of the two
    // stand-in radiators.
    std::function<bool(int deviceType, XmlNode parent)> DeviceItems;

private:
    void Adopt()
    {
        m_data = std::make_unique<TProjektData>();
        m_data->LoadFromProject(*m_project);
        m_options = std::make_unique<TProjektOptions>();
        m_options->LoadFromProject(*m_project);
        Program().Project = m_project.get();
        Program().ProjektOptions = m_options.get();
    }

    QString m_folder;
    std::unique_ptr<TDataModuleForm> m_project;
    std::unique_ptr<TProjektData> m_data;
    std::unique_ptr<TProjektOptions> m_options;
};

// The test's host under a closing of a test's own: everything else is
// handed on, with the main window active and no window to own boxes.
class ClosingTestHost : public AutomationHost {
public:
    explicit ClosingTestHost(TestHost &host) : m_host(host) {}
    TDataModuleForm *Project() override { return m_host.Project(); }
    TProjektData *ProjektData() override { return m_host.ProjektData(); }
    TProjektOptions *ProjektOptions() override { return m_host.ProjektOptions(); }
    bool OpenProjectFile(const QString &fileName, bool create) override
    {
        return m_host.OpenProjectFile(fileName, create);
    }
    bool IsMainWindowActive() override { return true; }
    bool CanAskUser() override { return m_host.CanAskUser(); }
    void ProjectItemsChanged() override {}
    bool WriteDeviceItems(int deviceType, XmlNode parent) override
    {
        return m_host.WriteDeviceItems(deviceType, parent);
    }
    QWidget *Window() override { return nullptr; }

protected:
    TestHost &m_host;
};

// Stores an item as a new entry of its kind under the group path.
inline qint32 Store(TDataModuleForm &project, qint16 groupType, qint16 itemType, const QString &path,
                    DBItem &item)
{
    const qint32 group = project.GetOrCreateGroupPath(groupType, path, QLatin1Char('\\'));
    const qint32 id = project.CreateItem(itemType, group, item.GetName());
    item.SetNameAndID(item.GetName(), id);
    item.SaveToDB(project);
    return id;
}

// The stand-in stored under the name, null when there is none.
inline std::unique_ptr<TestItem> LoadStandIn(TDataModuleForm &project, qint16 itemType, const QString &name,
                                             QString *path = nullptr)
{
    QList<Reference> list;
    project.ListItems(itemType, list);
    for (const Reference &ref : list) {
        if (ref.Name != name)
            continue;
        auto item = std::make_unique<TestItem>("", false);
        EXPECT_TRUE(project.FindItem(itemType, ref.GroupID, ref.Name));
        item->SetNameAndID(ref.Name, ref.ID);
        EXPECT_TRUE(item->LoadFromRecord(project));
        if (path)
            *path = project.GetGroupPath(itemType - 1, ref.GroupID, QStringLiteral("\\"), false);
        return item;
    }
    return nullptr;
}

// Settings, texts and prompts of the test's own; the fabric kinds registered,
// and the stand-ins for rooms and buildings when a test asks for them.
class AutomationTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    AutomationTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_dir.path() + QStringLiteral("/registry"));
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_SSCREATE", "Create "},
                         {"IDS_SSMODIFY", "Modify "},
                         {"IDS_SSXMLIMPORT", "XML import"},
                         {"IDS_SSSAVEPROJEKTOPTIONS", "Save options"},
                         {"IDS_XMLMISSINGREFERENCE", "missing reference: %s"},
                         {"IDS_XMLKINDSKIPPED", "skipped %s: %d"},
                         {"IDS_XMLNETWORKSSKIPPED", "networks skipped: %d"},
                         {"IDS_XMLRECALCCHANGED", "%s recalculated: %s"},
                         {"IDS_NORMALWATER", "Water"}});
        m_languages.Install();
        ProjektOptionsProgramDefaults defaults;
        defaults.EPBDCalculationNorm = 8;
        SetProjektOptionsDefaultsSource([defaults] { return defaults; });
        SetProjectRecordWriters({});
        RegisterFabricItems();
    }
    ~AutomationTest() override
    {
        m_host.Close();
        UnregisterDBItemKind(FactoryType::Room);
        UnregisterDBItemKind(FactoryType::Building);
        TRegistry::SetBaseFolder(QString());
    }

    // Rooms and buildings by the stand-in.
    static void RegisterStandIns()
    {
        RegisterDBItemKind(FactoryType::Room, [] { return new TestItem("Kalvend32Room", false); });
        RegisterDBItemKind(FactoryType::Building, [] { return new TestItem("Kalvend32Building", true); });
    }

    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_dir;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
    TestHost m_host{m_dir.path()};
};
