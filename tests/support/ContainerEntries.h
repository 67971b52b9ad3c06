#pragma once

// Every entry of a container's table as it stands (state, type, group, name,
// ID, place and length), so a test can tell that a step left the container
// exactly as it was.

#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QStringList>

inline QStringList ContainerEntries(const TDataModuleForm &container)
{
    QStringList entries;
    for (const TProjektDBTableItem &e : container.Table())
        entries << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(QChar::fromLatin1(e.State))
                       .arg(e.Type)
                       .arg(e.GroupID)
                       .arg(e.Name)
                       .arg(e.ID)
                       .arg(e.Offset)
                       .arg(e.Length);
    return entries;
}
