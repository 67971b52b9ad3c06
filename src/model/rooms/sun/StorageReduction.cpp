/*
 * Supplies the storage coefficients, either from the built-in resource or from a table installed
 * at run time. Both the resource and an external file pass through the same loader and parser, so
 * the same checks apply to each, and a table is returned only when it is complete. An installed
 * table sits in a slot of the program state and takes precedence at the next lookup; it is stored
 * as given, without the parser's checks.
 */
#include "StorageReduction.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"

#include <QFile>

#include <cmath>
#include <optional>

// Outside any namespace: the resource's initialiser is a global function.
static void InitRoomsSunResources()
{
    // The static local runs the registration once. Resources linked from a static library are not
    // registered by themselves, and the ":/rooms" path would then not open.
    static const bool done = [] {
        Q_INIT_RESOURCE(RoomsSun);
        return true;
    }();
    (void)done;
}

namespace {

// An empty optional means nothing is installed, which keeps that case apart from an installed
// table of zeros.
struct InstalledStorageReduction {
    std::optional<StorageReductionTable> Table;
};

double ReadCoefficient(const XmlNode &row, const char *name, const QString &fileName)
{
    bool ok = false;
    const double v = row.Attribute(QString::fromLatin1(name)).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw Exception(QStringLiteral("The storage reduction table has no valid %1 in row %2")
                            .arg(QString::fromLatin1(name), row.Attribute(QStringLiteral("Index"))))
            .SetFile(fileName);
    return v;
}

} // namespace

StorageReductionTable ReadStorageReduction(const QByteArray &bytes, const QString &fileName)
{
    XmlDocument doc;
    QString error;
    if (!doc.Parse(bytes, &error))
        throw Exception(QStringLiteral("The storage reduction table cannot be read: %1").arg(error)).SetFile(fileName);
    const XmlNode root = doc.DocumentElement();
    if (root.IsNull() || root.Name() != QLatin1String("StorageReduction"))
        throw Exception(QStringLiteral("The storage reduction table has no StorageReduction root")).SetFile(fileName);
    StorageReductionTable table{};
    std::array<bool, 4> seen{};
    for (const XmlNode &row : root.ChildElements()) {
        if (row.Name() != QLatin1String("Row"))
            continue;
        bool ok = false;
        const int index = row.Attribute(QStringLiteral("Index")).toInt(&ok);
        // The range tests come before seen[index], which would otherwise be read out of bounds.
        // Text that is no number converts to 0, so ok must be tested too.
        if (!ok || index < 0 || index > 3 || seen[index])
            throw Exception(QStringLiteral("The storage reduction table has a row with index \"%1\"; rows 0-3 are "
                                           "expected once each")
                                .arg(row.Attribute(QStringLiteral("Index"))))
                .SetFile(fileName);
        seen[index] = true;
        table[index] = {ReadCoefficient(row, "c1", fileName), ReadCoefficient(row, "c2", fileName),
                        ReadCoefficient(row, "c3", fileName)};
    }
    // Duplicates were refused above, so only gaps remain: rows 0, 1 and 3 end here with row 2
    // named.
    for (int i = 0; i < 4; ++i)
        if (!seen[i])
            throw Exception(QStringLiteral("The storage reduction table has no row %1").arg(i)).SetFile(fileName);
    return table;
}

StorageReductionTable LoadStorageReductionFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The storage reduction table cannot be opened: %1").arg(file.errorString()))
            .SetFile(fileName);
    return ReadStorageReduction(file.readAll(), fileName);
}

const StorageReductionTable &BuiltinStorageReduction()
{
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const StorageReductionTable table = [] {
        InitRoomsSunResources();
        return LoadStorageReductionFile(QStringLiteral(":/rooms/StorageReduction.xml"));
    }();
    return table;
}

const StorageReductionTable &CurrentStorageReduction()
{
    const auto &installed = Program().Slot<InstalledStorageReduction>();
    return installed.Table ? *installed.Table : BuiltinStorageReduction();
}

void SetStorageReduction(const StorageReductionTable &table)
{
    Program().Slot<InstalledStorageReduction>().Table = table;
}
