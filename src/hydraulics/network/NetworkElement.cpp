#include "NetworkElement.h"

#include "core/PrintfStringStream.h"
#include "core/KeyedTexts.h"
#include "storage/DataModuleForm.h"

QString JoinConnectionNames(const QString &first, const QString &second)
{
    return first + QChar(SectionNameSeparator) + second;
}

void SplitIntoConnectionNames(const QString &name, THydraulic &h)
{
    const qsizetype at = name.indexOf(QChar(SectionNameSeparator));
    if (at < 0)
        return;
    h.ConnectionPoint[0].SetName(name.left(at));
    h.ConnectionPoint[1].SetName(name.mid(at + 1));
}

bool SameItemHeader(const DBItem &a, const DBItem &b)
{
    return a.GetName() == b.GetName() && a.GetID() == b.GetID() && a.GetPath() == b.GetPath() &&
           a.GetGroup() == b.GetGroup() && a.GetFlags() == b.GetFlags() && a.GetSpareText() == b.GetSpareText() &&
           a.GetPLID() == b.GetPLID();
}

void RenameStoredItems(TDataModuleForm &container, qint16 itemCode, const std::function<DBItem *()> &make,
                       const std::function<void(DBItem &)> &rename)
{
    QList<Reference> items;
    container.ListItems(itemCode, items);
    for (const Reference &ref : items) {
        if (!container.FindItem(itemCode, ref.GroupID, ref.Name))
            continue;
        std::unique_ptr<DBItem> item(make());
        item->SetNameAndID(ref.Name, ref.ID);
        item->SetPath(QString(), ref.GroupID);
        if (!item->LoadFromRecord(container))
            continue;
        rename(*item);
        item->SaveToDB(container);
        if (item->GetName() != ref.Name)
            container.RenameItem(itemCode, ref.GroupID, ref.Name, item->GetName());
    }
}

void WriteElementTitle(TPrintfStringStream &stream, int base, const QString &name)
{
    stream.WriteResourceText(base, TranslateFreeText(name));
}
