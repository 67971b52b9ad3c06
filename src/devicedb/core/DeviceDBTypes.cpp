#include "DeviceDBTypes.h"

#include "core/Languages.h"

#include <algorithm>

namespace {

struct KeywordRow {
    int Type;
    const char *Keyword;
};

// Searched from the top, so the first row of a type is its writing form.
constexpr KeywordRow kKeywords[] = {
    {1, "KALVEND32RADIATOR"},     {2, "KALVEND32PIECELIST"},    {3, "KALVEND32TUBE"},
    {4, "KALVEND32VALVE"},        {4, "VALVE"},                 {7, "KALVEND32RESIST"},
    {9, "KALVEND32FLOORHEAT"},    {10, "KALVEND32MEDIUM"},      {11, "KALVEND32ONETUBEVALVE"},
    {13, "KALVEND32ISOLATION"},   {5, "KALVEND32DIFFPRESSCONTROLLER"},
    {6, "KALVEND32OVERFLOWVALVE"}, {8, "KALVEND32POINTRESIST"}, {8, "PRESIST"},
    {12, "KALVEND32EXPANSIONTANK"}, {14, "KALVEND32EXTRADATA"},
};

struct TypeRow {
    const char *Class;
    const char *Element;
    const char *Section;
};

// Indexed by type; row 0 names no type.
constexpr TypeRow kTypes[] = {
    {"", "", ""},
    {"RadiatorDBItem", "KalvendDBRadiator", "[RADIATORS]"},
    {"ItemListDBItem", "KalvendDBPieceList", "[ITEMLISTS]"},
    {"TubeDBItem", "KalvendDBTube", "[TUBES]"},
    {"ValveDBItem", "KalvendDBValve", "[VALVES]"},
    {"DiffPressControllerDBItem", "KalvendDBDiffPressController", "[DIFFPRESSCONTROLLERS]"},
    {"OverflowValveDBItem", "KalvendDBOverflowValve", "[OVERFLOWVALVES]"},
    {"ResistDBItem", "KalvendDBResist", "[RESISTS]"},
    {"PointResistDBItem", "KalvendDBPointResist", "[POINTRESISTS]"},
    {"FloorHeatDBItem", "KalvendDBFloorHeating", "[FLOORHEATS]"},
    {"MediumDBItem", "KalvendDBMedium", "[MEDIUMS]"},
    {"OneTubeValveDBItem", "KalvendDBOneTubeValve", "[ONETUBEVALVES]"},
    {"TankDBItem", "KalvendDBTank", "[EXPANSIONTANKS]"},
    {"IsolationDBItem", "KalvendDBIsolation", "[TUBEISOLATIONS]"},
    {"ExtraDataDBItem", "KalvendDBExtraData", "[EXTRADATA]"},
};

bool ValidType(int type)
{
    return type >= 1 && type <= DeviceDBType::Last;
}

} // namespace

QString GetDeviceDBTextKeyword(int type)
{
    for (const KeywordRow &row : kKeywords)
        if (row.Type == type)
            return QString::fromLatin1(row.Keyword);
    return {};
}

int GetDeviceDBTypeOfKeyword(const QString &keyword)
{
    for (const KeywordRow &row : kKeywords)
        if (keyword == QLatin1String(row.Keyword))
            return row.Type;
    return -1;
}

QList<int> AllDeviceDBTypes()
{
    QList<int> types;
    for (const KeywordRow &row : kKeywords)
        if (!types.contains(row.Type))
            types << row.Type;
    std::sort(types.begin(), types.end());
    return types;
}

QString GetDeviceDBXmlElement(int type)
{
    return ValidType(type) ? QString::fromLatin1(kTypes[type].Element) : QString();
}

int GetDeviceDBTypeOfXmlElement(const QString &element)
{
    for (int type = 1; type <= DeviceDBType::Last; ++type)
        if (element == QLatin1String(kTypes[type].Element))
            return type;
    return -1;
}

QString GetDeviceDBSetSection(int type)
{
    return ValidType(type) ? QString::fromLatin1(kTypes[type].Section) : QString();
}

int GetDeviceDBTypeOfSetSection(const QString &section)
{
    for (int type = 1; type <= DeviceDBType::Last; ++type)
        if (section == QLatin1String(kTypes[type].Section))
            return type;
    return -1;
}

QString GetDeviceDBClassName(int type)
{
    return ValidType(type) ? QString::fromLatin1(kTypes[type].Class) : QString();
}

QString GetDeviceDBTypeName(int type)
{
    return Languages().TextOrKey(QStringLiteral("IDS_DEVICEDBTYPES+") + QString::number(type));
}
