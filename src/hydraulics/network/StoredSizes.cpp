/*
 * Walks the network elements stored in a project and lists the sizes that the device database has
 * no entry for. FindStoredSizeGaps loads the items one by one and hands their hydraulic data to a
 * GapFinder, which compares DNs and size names with the pipe or tank type and collects one
 * finished text line for each mismatch. The catalogue's pipe DNs are gathered once at the start
 * and serve as the fallback list wherever no single pipe type decides. A value of 0 or an empty
 * name counts as nothing stored and gives no entry.
 */
#include "StoredSizes.h"

#include "HeatChanger.h"
#include "Hydraulic.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/TankDBItem.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <memory>

namespace {

// The fields a gap names (IDS_STOREDSIZEFIELD+n).
enum Field {
    // The number becomes part of the text key in FieldName, so renumbering an entry gives it
    // another text: PipeSize asks for IDS_STOREDSIZEFIELD+1.
    PipeDN = 0,
    PipeSize = 1,
    PipeRecommendedSize = 2,
    ConnectionDN = 3,
    SmallestDN = 4,
    VesselSize = 5,
    VesselRecommendedSize = 6
};

QString FieldName(Field f)
{
    return Tr(QStringLiteral("IDS_STOREDSIZEFIELD+") + QString::number(int(f)));
}

// DNs 15, 20 and 25 become "15, 20, 25"; an empty list gives an empty text.
QString DNList(const QList<qint16> &dns)
{
    QStringList texts;
    for (qint16 dn : dns)
        texts << QString::number(dn);
    return texts.join(QStringLiteral(", "));
}

// The size names of a catalogue item, each once, in its order.
template <typename Item>
QString SizeNames(const Item &item)
{
    QStringList names;
    for (const auto &size : item.Sizes)
        if (!names.contains(size.GetSizeName()))
            names << size.GetSizeName();
    return names.join(QStringLiteral(", "));
}

// Holds the catalogue's DNs and the gaps found so far. Pipe and Vessel pass over what is unset and
// send the rest through Add, so Found grows in the order of the calls and the caller takes it at
// the end.
class GapFinder {
public:
    explicit GapFinder(QList<qint16> catalogueDNs) : m_catalogueDNs(std::move(catalogueDNs)) {}

    std::vector<StoredSizeGap> Found;

    // One line: "<side><field>: “<value>” is not among the sizes of <whose> (<sizes>)".
    void Add(const StoredSizeGap &where, const QString &side, const QString &field, const QString &value,
             const QString &whose, const QString &sizes)
    {
        // The caller's entry serves as a template: type, group, name and path are copied and the
        // text alone is filled in, so one template can serve several gaps of the same element.
        StoredSizeGap gap = where;
        gap.Text = SafeFormat(Tr(QStringLiteral("IDS_STOREDSIZEGAP")), {side, field, value, whose, sizes});
        Found.push_back(std::move(gap));
    }

    QString CatalogueWhose() const { return Tr(QStringLiteral("IDS_STOREDSIZEOWNER+1")); }
    QString CatalogueSizes() const { return DNList(m_catalogueDNs); }
    bool CatalogueHas(qint16 dn) const { return m_catalogueDNs.contains(dn); }

    void Pipe(const StoredSizeGap &where, const THydraulic &h, const QString &side)
    {
        // A pipe type the catalogue lacks the calculation tells of the element.
        if (const TubeDBItem *tube = FindCataloguePipe(h.Tube.Type)) {
            const QString whose = SafeFormat(Tr(QStringLiteral("IDS_STOREDSIZEOWNER+0")), {h.Tube.Type});
            // With the type known, its own DNs decide and not the whole catalogue's: DN 32 is a
            // gap for a type that has 15, 20 and 25, even if another pipe type offers 32.
            const QList<qint16> dns = tube->DNs();
            if (h.Tube.DN != 0 && !dns.contains(h.Tube.DN))
                Add(where, side, FieldName(PipeDN), QString::number(h.Tube.DN), whose, DNList(dns));
            // Pairs each name with the field number its message needs; pointers avoid copying the
            // strings.
            const std::pair<Field, const QString *> names[] = {{PipeSize, &h.Tube.Size},
                                                               {PipeRecommendedSize, &h.Tube.RecommendedSize}};
            for (const auto &[f, name] : names)
                if (!name->isEmpty() && tube->FindSubType(*name) < 0)
                    Add(where, side, FieldName(f), *name, whose, SizeNames(*tube));
        } else if (h.Tube.DN != 0 && !CatalogueHas(h.Tube.DN)) {
            // Without a known type there are no size names to compare with, so the DN alone is
            // checked, against the pipe DNs of the whole catalogue.
            Add(where, side, FieldName(PipeDN), QString::number(h.Tube.DN), CatalogueWhose(), CatalogueSizes());
        }
        // Connections are checked whether or not the pipe type was found. Sizes of 0 or below are
        // passed over, and the field text takes the connection's name as its argument.
        for (const TConnectionPoint &point : h.ConnectionPoint)
            if (point.Size > 0 && !CatalogueHas(point.Size))
                Add(where, side, SafeFormat(FieldName(ConnectionDN), {point.Name}), QString::number(point.Size),
                    CatalogueWhose(), CatalogueSizes());
    }

    // A vessel's chosen and recommended sizes against its tank type's; a
    // tank type the catalogue lacks its calculation tells.
    void Vessel(const StoredSizeGap &where, const TExpansionTank &tank, TDeviceDataModuleForm &store)
    {
        if (tank.Type.isEmpty())
            return;
        std::unique_ptr<TankDBItem> type;
        // A lookup that throws is handled like a tank type that is not found: the vessel is left
        // out and the search goes on with the next element.
        try {
            type = TankDBItem::Find(store, tank.Type);
        } catch (const std::exception &) {
            return;
        }
        if (!type)
            return;
        const std::pair<Field, const QString *> names[] = {{VesselSize, &tank.Size},
                                                           {VesselRecommendedSize, &tank.RecommendedSize}};
        for (const auto &[f, name] : names)
            if (!name->isEmpty() && type->FindSubType(*name) < 0)
                Add(where, QString(), FieldName(f), *name,
                    SafeFormat(Tr(QStringLiteral("IDS_STOREDSIZEOWNER+2")), {tank.Type}), SizeNames(*type));
    }

private:
    QList<qint16> m_catalogueDNs;
};

} // namespace

std::vector<StoredSizeGap> FindStoredSizeGaps(TDataModuleForm &project, const TProjektOptions *options)
{
    // Without a device database there is nothing to compare with, and the code below dereferences
    // the pointer, so this test has to come first.
    if (!Program().DeviceDatabase)
        return {};
    DeviceDBHierarchy pipes;
    pipes.SetType(DeviceDBType::Tube);
    pipes.Load(*Program().DeviceDatabase);
    // Every pipe type the catalogue holds, those out of production too.
    GapFinder finder(CatalogueTubeDNs(pipes.ComboNames(true, true)));
    int kindCount = 0;
    const DBItemKind *kinds = DBItemKinds(&kindCount);
    for (const DBItemKind *kind = kinds; kind != kinds + kindCount; ++kind) {
        const qint16 code = kind->ItemCode;
        // Kinds that are no network elements, or that have no maker for their factory type, are
        // skipped before their items are listed.
        if (!IsNetworkElementCode(code) || !FindDBItemMaker(kind->FactoryType))
            continue;
        QList<Reference> references;
        project.ListItems(code, references);
        for (const Reference &ref : references) {
            // FindItem has to come before CurrentItemID and LoadFromRecord, which take no
            // reference of their own and work on the record it found.
            if (!project.FindItem(code, ref.GroupID, ref.Name))
                continue;
            std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
            item->SetNameAndID(ref.Name, project.CurrentItemID());
            item->SetPath(QString(), ref.GroupID);
            // A record that does not read is told as such.
            if (!item->LoadFromRecord(project))
                continue;
            // The text stays empty here because Add writes it. The group path is asked for with
            // the item's code less one, so an item of code 11 would use 10.
            const StoredSizeGap where{code, ref.GroupID, ref.Name,
                                      project.GetGroupPath(qint16(code - 1), ref.GroupID, QStringLiteral("\\"), false),
                                      QString()};
            // A heat changer has two hydraulic sides, so it is tested first and both are checked,
            // with the side's name in front of the field. Other items go through GetHydraulic, and
            // one that gives no THydraulic is passed over.
            if (const auto *changer = dynamic_cast<const THeatChanger *>(item.get())) {
                finder.Pipe(where, changer->Primer, Tr(QStringLiteral("ID_HEATCHANGER1")) + QStringLiteral(" – "));
                finder.Pipe(where, changer->Secunder, Tr(QStringLiteral("ID_HEATCHANGER4")) + QStringLiteral(" – "));
                if (changer->HasOwnTank())
                    finder.Vessel(where, changer->ExpansionTank, *Program().DeviceDatabase);
            } else if (const auto *h = dynamic_cast<const THydraulic *>(item->GetHydraulic())) {
                finder.Pipe(where, *h, QString());
            }
        }
    }
    // The options may be null, and then just the elements are checked. Otherwise the smallest pipe
    // size of each kind is compared with the catalogue's DNs, and 0 means that no minimum is set.
    if (options)
        for (int k = 0; k < HydraulicOptionsKindCount; ++k) {
            const qint16 dn = options->Hydraulic(HydraulicOptionsKind(k)).TubeSizeMinimum;
            if (dn != 0 && !finder.CatalogueHas(dn))
                finder.Add({TProjektOptions::ItemType, 0, Tr(QStringLiteral("IDS_HYDRAULICOPTIONSPAGE+") + QString::number(k)),
                            QString(), QString()},
                           QString(), FieldName(SmallestDN),
                           QString::number(dn), finder.CatalogueWhose(), finder.CatalogueSizes());
        }
    // Found is a member of a local object, so a plain return would copy the list; the move hands
    // it over.
    return std::move(finder.Found);
}
