#include "EmitterFormHelpers.h"

#include "widgets/TreeViewHelpers.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "core/ListHeaderFormat.h"
#include "core/ListCollation.h"
#include "devicedb/core/DeviceDBItem.h"
#include "ui/fabric/FabricFormSupport.h"
#include "platform/Registry.h"
#include "reports/columns/ColumnFormat.h"
#include "widgets/listview/FormScaling.h"
#include "widgets/listview/ListHeader.h"
#include "devicedb/core/DeviceDBSet.h"
#include "ui/devicedb/DeviceDBSetViewForm.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "storage/DeviceDBStore.h"
#include "storage/GPSPos.h"
#include "storage/ProjectContext.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <QColor>
#include <QBrush>

#include <optional>

#include <map>
#include <memory>

namespace emitterforms {

const RadiatorDBItem *FindRadiatorFamily(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    try {
        return RadiatorCache().Get(name);
    } catch (const std::exception &) {
        return nullptr;
    }
}

QString General(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

QString ErrorText(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const Exception *>(&error))
        return e->Message();
    return QString::fromUtf8(error.what());
}

namespace {

bool LoadHierarchy(qint16 deviceType, DeviceDBHierarchy &hierarchy)
{
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    if (!store || !store->FindItem(qint16(deviceType | DeviceDBHierarchy::HierarchyBit), QStringLiteral("Hierarchy")))
        return false;
    hierarchy.SetType(deviceType);
    try {
        hierarchy.Load(*store);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace

namespace {

// The selection set the catalogue choosers of the room dialog offer from,
// made for the open device database.
struct ChooserSetHolder {
    std::unique_ptr<DeviceDBSet> Set;
    const TDeviceDataModuleForm *Store = nullptr;
    ChooserSetEditor Editor;
    std::map<int, std::function<void()>> Listeners;
    int NextListener = 0;
};

ChooserSetHolder &ChooserSets()
{
    return Program().Slot<ChooserSetHolder>();
}

} // namespace

DeviceDBSet *ChooserDeviceSet()
{
    ChooserSetHolder &holder = ChooserSets();
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    if (!store) {
        holder.Set.reset();
        holder.Store = nullptr;
        return nullptr;
    }
    if (!holder.Set || holder.Store != store) {
        try {
            auto set = std::make_unique<DeviceDBSet>(*store, true);
            set->LoadLastSetFile();
            holder.Set = std::move(set);
            holder.Store = store;
        } catch (const std::exception &) {
            holder.Set.reset();
            holder.Store = nullptr;
        }
    }
    return holder.Set.get();
}

namespace {

void NotifyChooserSetListeners()
{
    // A copy: a listener may remove itself or add another while it runs.
    const std::map<int, std::function<void()>> listeners = ChooserSets().Listeners;
    for (const auto &[id, listener] : listeners)
        listener();
}

} // namespace

void ReloadChooserDeviceSet()
{
    ChooserSetHolder &holder = ChooserSets();
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    if (holder.Set && holder.Store == store && store)
        holder.Set->Reload(*store);
    else
        ChooserDeviceSet();
    NotifyChooserSetListeners();
}

void CloseChooserDeviceSet()
{
    ChooserSetHolder &holder = ChooserSets();
    if (holder.Set)
        holder.Set->SaveLastSetFile();
    holder.Set.reset();
    holder.Store = nullptr;
}

void SetChooserSetEditor(ChooserSetEditor editor)
{
    ChooserSets().Editor = std::move(editor);
}

bool EditChooserDeviceSet(QWidget *owner)
{
    DeviceDBSet *set = ChooserDeviceSet();
    if (!set)
        return false;
    const ChooserSetEditor &editor = ChooserSets().Editor;
    if (!(editor ? editor(owner, *set) : EditDeviceDBSet(owner, *set)))
        return false;
    NotifyChooserSetListeners();
    return true;
}

int AddChooserSetListener(std::function<void()> listener)
{
    ChooserSetHolder &holder = ChooserSets();
    const int id = holder.NextListener++;
    holder.Listeners[id] = std::move(listener);
    return id;
}

void RemoveChooserSetListener(int id)
{
    ChooserSets().Listeners.erase(id);
}

QList<QPair<QString, QString>> CatalogueEntries(qint16 deviceType)
{
    DeviceDBHierarchy hierarchy;
    if (!LoadHierarchy(deviceType, hierarchy))
        return {};
    QStringList shown = hierarchy.ComboNames(false, false);
    // A set that limits the choice keeps only what it selects; one that
    // offers everything leaves the database's own list.
    if (const DeviceDBSet *set = ChooserDeviceSet(); set && !set->IsEnabled())
        if (const DeviceDBHierarchy *limited = set->GetHierarchy(deviceType); limited && limited->Count() > 0) {
            const QStringList selected = limited->ComboNames(false, false);
            QStringList kept;
            for (const QString &name : shown)
                if (selected.contains(name))
                    kept << name;
            shown = kept;
        }
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < hierarchy.Count(); ++i)
        if (shown.contains(hierarchy.Names().at(i)))
            entries.append({hierarchy.Names().at(i), hierarchy.Paths().value(i)});
    return entries;
}

QStringList SelectionSetNames(qint16 deviceType, bool byUsage, quint16 usageMask)
{
    DeviceDBHierarchy hierarchy;
    if (!LoadHierarchy(deviceType, hierarchy))
        return {};
    QStringList names = byUsage ? hierarchy.ComboNamesByUsage(usageMask, false, false) : hierarchy.ComboNames(false, false);
    if (const DeviceDBSet *set = ChooserDeviceSet(); set && !set->IsEnabled())
        if (const DeviceDBHierarchy *limited = set->GetHierarchy(deviceType); limited && limited->Count() > 0) {
            const QStringList selected = limited->ComboNames(false, false);
            QStringList kept;
            for (const QString &name : names)
                if (selected.contains(name))
                    kept << name;
            names = kept;
        }
    std::sort(names.begin(), names.end(),
              ListNameLess);
    return names;
}

void FillDeviceSetTree(QTreeWidget *tree, const QList<int> &kinds)
{
    tree->clear();
    DeviceDBSet *set = ChooserDeviceSet();
    if (!set)
        return;
    TTreeWidgetView view(tree);
    TreeCheckStates states;
    set->FillTreeView(view, kinds, true, true, true, false, states);
    tree->collapseAll();
    tree->sortItems(0, Qt::AscendingOrder);
}

int CatalogueKindOfNode(const QTreeWidgetItem *node)
{
    const int data = node ? node->data(0, Qt::UserRole).toInt() : 0;
    return data > 0 ? data - 1 : -1;
}

bool FillCatalogueTypeTree(QTreeWidget *itemTree, int kind, const QString &name)
{
    itemTree->clear();
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    if (!store || kind < 0 || !store->FindItem(qint16(kind), name))
        return false;
    if (std::unique_ptr<DeviceDBItem> item = CreateDeviceDBItem(kind, name)) {
        item->Load(*store);
        TTreeWidgetView view(itemTree);
        item->FillTree(view);
    }
    return true;
}

void FillCatalogueTree(QTreeWidget *tree, qint16 deviceType, const QString &select)
{
    tree->clear();
    QTreeWidgetItem *current = nullptr;
    for (const auto &[name, path] : CatalogueEntries(deviceType)) {
        QTreeWidgetItem *parent = GroupNodeOfPath(tree, path, Qt::UserRole);
        QTreeWidgetItem *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, name);
        node->setData(0, Qt::UserRole, name);
        if (name == select)
            current = node;
    }
    tree->expandAll();
    if (current)
        tree->setCurrentItem(current);
}

QStringList CatalogueNames(qint16 deviceType)
{
    DeviceDBHierarchy hierarchy;
    if (!LoadHierarchy(deviceType, hierarchy))
        return {};
    return hierarchy.ComboNames(false, false);
}

QAction *AddListAction(QTreeWidget *list, QPushButton *button, const QString &name)
{
    auto *action = new QAction(button->text(), list);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    list->addAction(action);
    return action;
}

void SetUpEmitterList(TListViewWithHeader *list, const QString &headerName, const QString &formatName,
                      const QString &registryName, std::initializer_list<EmitterListColumn> defaults,
                      std::function<void()> refill)
{
    TListHeader *header = list->Header();
    header->setObjectName(headerName);
    ApplyListFont({list, header});
    header->SetFormatName(formatName);
    if (header->Format.ColumnCount() == 0)
        AddDefaultColumns(header->Format, defaults);
    header->RegistryName = registryName;
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    header->OnClick = [header, refill = std::move(refill)] {
        if (header->ChangeColumnsPropertis() && refill)
            refill();
    };
}

void SetEmitterListRow(TListViewWithHeader *list, QTreeWidgetItem *row, const TListItem &cells)
{
    QStringList texts = QStringList{cells.Caption} + cells.SubItems;
    QStringList colours;
    for (QString &text : texts)
        colours << TakeColourTag(text);
    list->SetRowTexts(row, texts);
    for (int c = 0; c < colours.size(); ++c) {
        if (colours[c].isEmpty())
            row->setData(c, Qt::ForegroundRole, QVariant());
        else
            row->setForeground(c, QBrush(QColor(colours[c])));
    }
}

void RestoreTreeWidth(QWidget *tree, const QString &name)
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(QStringLiteral("SplitPositions"), true))
        return;
    if (const std::optional<qint32> width = registry.ReadInteger(name); width && *width > 0)
        tree->setFixedWidth(*width);
}

void StoreTreeWidth(const QWidget *tree, const QString &name)
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(QStringLiteral("SplitPositions"), true))
        return;
    const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
    registry.WriteInteger(name, qint32(float(tree->width()) / scaling));
}

HydraulicCalcContext DialogCalcContext()
{
    HydraulicCalcContext context;
    context.Options = CurrentProjectContext().ProjektOptions;
    return context;
}

QString WebHomePage(const QString &catalogueText)
{
    return CatalogueWebAddress(catalogueText);
}

bool OpenHomePage(const QString &address)
{
    const QString web = CatalogueWebAddress(address);
    if (web.isEmpty())
        return false;
    return OpenWebPage(web);
}

QString TakeColourTag(QString &text)
{
    for (const char *tag : {"red", "green", "blue"}) {
        const QString marker = QLatin1Char('\\') + QLatin1String(tag);
        if (text.startsWith(marker)) {
            text.remove(0, marker.size());
            return QLatin1String(tag);
        }
    }
    return {};
}

} // namespace emitterforms
