#include "EnergySourceTypes.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/ProjektOptions.h"

#include <QDebug>

#include <array>

namespace {

struct EnergySourceTypeRow {
    qint8 Category;
    float Calorific;
    float Factor[3]; // norm below 2, norm 2, norm 3 and above
};

const std::array<EnergySourceTypeRow, 41> &SourceTypeRows()
{
    static const std::array<EnergySourceTypeRow, 41> rows{{
        {7, 1, {2.5f, 2.5f, 2.5f}},      // 0 Electric
        {7, 1, {1.8f, 1.8f, 1.8f}},      // 1 ReducedElectric
        {2, 0.9f, {1, 1, 1}},            // 2 Gas
        {1, 0.94f, {1, 1, 1}},           // 3 Oil
        {0, 0.96f, {0.95f, 1, 1}},       // 4 Coal
        {8, 1, {1.2f, 1.2f, 1.26f}},     // 5 DistrictHeating
        {8, 1, {1.12f, 1.12f, 0.83f}},   // 6 ReducedDistrictHeating
        {3, 0.93f, {0.6f, 0.6f, 0.6f}},  // 7 Firewood
        {10, 1, {0, 0, 0}},              // 8 Regenerative
        {7, 1, {1.8f, 1.8f, 1.8f}},      // 9 GreenElectric
        {2, 0.9f, {1, 1, 1}},            // 10 PBGas
        {3, 0.93f, {0.6f, 0.6f, 0.6f}},  // 11 Pellet
        {8, 1, {0, 1.26f, 1.26f}},       // 12 DH1
        {8, 1, {0, 0.76f, 0.76f}},       // 13 DH2
        {8, 1, {0, 0.71f, 0.71f}},       // 14 DH3
        {8, 1, {0, 0.43f, 0.43f}},       // 15 DH4
        {8, 1, {0, 0.43f, 0.43f}},       // 16 DH5
        {8, 1, {0, 0.26f, 0.26f}},       // 17 DH6
        {8, 1, {0, 0.87f, 0.87f}},       // 18 DH7
        {8, 1, {0, 0.52f, 0.52f}},       // 19 DH8
        {8, 1, {0, 0.55f, 0.55f}},       // 20 DH9
        {8, 1, {0, 0.33f, 0.33f}},       // 21 DH10
        {8, 1, {0, 0.72f, 0.72f}},       // 22 DH11
        {8, 1, {0, 0.43f, 0.43f}},       // 23 DH12
        {8, 1, {0, 0.82f, 0.82f}},       // 24 DH13
        {8, 1, {0, 0.49f, 0.49f}},       // 25 DH14
        {8, 1, {0, 1, 1}},               // 26 DHUserDefined
        {8, 1, {0, 0, 0.83f}},           // 27 DHKEGas
        {8, 1, {0, 0, 0.5f}},            // 28 DHKEBio
        {9, 1, {1.2f, 0, 1.26f}},        // 29 DistrictCooling
        {3, 0.93f, {0, 0, 0.6f}},        // 30 BioSolid
        {3, 0.93f, {0, 0, 0.2f}},        // 31 BioSolid2
        {5, 1, {0, 0, 0.6f}},            // 32 BioLiquid
        {6, 1, {0, 0, 0.6f}},            // 33 BioGas
        {10, 1, {0, 0, 0}},              // 34 Wasteheat
        {11, 1, {0, 0, 0}},              // 35 SolarElectric
        {12, 1, {0, 0, 0}},              // 36 SolarTherm
        {13, 1, {0, 0, 0}},              // 37 Wind
        {14, 1, {0, 0, 0}},              // 38 AmbientHeat
        {16, 1, {0, 0, 0}},              // 39 FussionEnergy
        {17, 1, {0, 0, 0}},              // 40 RecuperedEnergy
    }};
    return rows;
}

// Categories of the 2023 rules: nren, ren, CO2 (kg/kWh).
const std::array<std::array<float, 3>, EnergyCategoryCount> &CategoryFactorRows()
{
    static const std::array<std::array<float, 3>, EnergyCategoryCount> rows{{
        {1.1f, 0, 0.456f}, {1.1f, 0, 0.308f}, {1.1f, 0, 0.297f}, {0.6f, 0.6f, 0.04f}, {0.2f, 1, 0.04f},
        {0.5f, 1, 0.07f},  {0.4f, 1, 0.083f}, {2.3f, 0.3f, 0.455f}, {1.38f, 0, 0.374f}, {1.38f, 0, 0.374f},
        {0, 0, 0},         {0, 1, 0.074f},    {0, 1, 0.025f},     {0, 1, 0.012f},       {0, 1, 0.027f},
        {2.3f, 0.3f, 0.455f}, {0, 0, 0},      {0, 0, 0},          {0, 0, 0},            {0, 0, 0},
        {0, 0, 0},         {0, 0, 0},         {0, 0, 0},          {0, 0, 0},            {0, 0, 0},
    }};
    return rows;
}

int FactorColumn(int norm)
{
    return norm < 2 ? 0 : norm == 2 ? 1 : 2;
}

// The substitute of a type under a norm, or the type itself.
int SubstituteType(int norm, int type)
{
    const bool bio = type >= 30 && type <= 33;
    const bool renewable = type >= 34 && type <= 39;
    switch (norm) {
    case 0:
    case 1:
        if (type >= 12 && type <= 19)
            return 5;
        if (type >= 20 && type <= 25)
            return 6;
        if (type == 26 || type == 29)
            return 5;
        if (type == 27 || type == 28)
            return 6;
        if (bio)
            return 7;
        if (renewable)
            return 8;
        return type;
    case 2:
        if (type == 5)
            return 12;
        if (type == 6 || type == 27 || type == 28)
            return 24;
        if (type == 29)
            return 5;
        if (bio)
            return 7;
        if (renewable)
            return 8;
        return type;
    case 3:
    case 4:
        if (type >= 14 && type <= 19)
            return 12;
        if (type >= 20 && type <= 25)
            return 27;
        if (type == 29)
            return 5;
        if (bio)
            return 7;
        if (renewable)
            return 8;
        return type;
    case 8:
        if (type == 5 || type == 6 || (type >= 12 && type <= 25) || type == 27 || type == 28)
            return 26;
        return type;
    default:
        return type;
    }
}

} // namespace

bool IsValidEnergySourceType(int type)
{
    return type >= 0 && type <= 40;
}

bool IsUniqueEnergySource(int type)
{
    return type == EnergySource::DHUserDefined || type == EnergySource::DistrictCooling;
}

float GetPrimaryEnergyFactor(int type, int norm, float userFactor)
{
    if (IsUniqueEnergySource(type))
        return userFactor;
    if (!IsValidEnergySourceType(type))
        return 0;
    return SourceTypeRows()[size_t(type)].Factor[FactorColumn(norm)];
}

float GetEnergySourceEsus(const TProjektOptions *options, int type, int /*norm*/)
{
    return options ? options->EnergySourceEsus(type) : 0.0f;
}

float SubstituteEnergySource(const TProjektOptions *options, int norm, int &type, float userFactor, float &esus)
{
    type = SubstituteType(norm, type);
    if (!IsUniqueEnergySource(type))
        esus = GetEnergySourceEsus(options, type, norm);
    return GetPrimaryEnergyFactor(type, norm, userFactor);
}

std::vector<int> GetEnergySourceList(int norm)
{
    switch (EnergySourceNormGroup(norm)) {
    case 0:
        return {0, 1, 9, 2, 10, 3, 4, 5, 6, 7, 11, 8};
    case 1: {
        std::vector<int> list{0, 1, 9, 2, 10, 3, 4};
        for (int t = 12; t <= 25; ++t)
            list.push_back(t);
        list.insert(list.end(), {26, 29, 7, 11, 8});
        return list;
    }
    case 2:
        return {0, 1, 9, 2, 10, 3, 4, 12, 13, 27, 28, 26, 29, 7, 11, 8};
    default: {
        std::vector<int> list{0, 1, 9, 2, 10, 3, 4, 26, 29, 7, 11, 8};
        for (int t = 30; t <= 40; ++t)
            list.push_back(t);
        return list;
    }
    }
}

int EnergySourceNormGroup(int norm)
{
    return norm < 2 ? 0 : norm == 2 ? 1 : norm < 8 ? 2 : 3;
}

int CarryOverEnergySource(int type, int norm)
{
    const int g = EnergySourceNormGroup(norm);
    auto pick = [g](int a, int b, int c, int d) { return g == 0 ? a : g == 1 ? b : g == 2 ? c : d; };
    if ((type >= 0 && type <= 4) || (type >= 7 && type <= 11))
        return type;
    switch (type) {
    case 5:
        return pick(5, 12, 12, 26);
    case 6:
        return pick(6, 26, 26, 26);
    case 12:
        return pick(12, 12, 12, 26);
    case 26:
        return pick(5, 26, 26, 26);
    case 27:
        return pick(5, 26, 27, 26);
    case 28:
        return pick(5, 26, 28, 26);
    case 29:
        return pick(5, 29, 29, 29);
    default:
        break;
    }
    if (type >= 13 && type <= 25)
        return pick(5, type, 26, 26);
    if (type >= 30 && type <= 33)
        return pick(7, 7, 7, type);
    if (type >= 34 && type <= 39)
        return pick(8, 8, 8, type);
    // RecuperedEnergy has no row: like the other recovered and ambient
    // sources it is shown as Regenerative where the norm does not list it.
    if (type == EnergySource::RecuperedEnergy)
        return pick(8, 8, 8, type);
    return type;
}

int EnergySourceListPosition(int type, int norm)
{
    if (type < 0)
        return -1;
    const int carried = CarryOverEnergySource(type, norm);
    const std::vector<int> list = GetEnergySourceList(norm);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == carried)
            return int(i);
    return -1;
}

int EnergySourceAtListPosition(int position, int norm)
{
    if (position < 0)
        return position;
    const std::vector<int> list = GetEnergySourceList(norm);
    return position < int(list.size()) ? list[size_t(position)] : -1;
}

int GetEnergySourceGroup(int type)
{
    return IsValidEnergySourceType(type) ? SourceTypeRows()[size_t(type)].Category : -1;
}

float GetEnergySourceGroupFactor(int type)
{
    return IsValidEnergySourceType(type) ? SourceTypeRows()[size_t(type)].Calorific : 1.0f;
}

float GetCategoryFactor(const TProjektOptions *options, int category, int i)
{
    if (category < 0 || category >= EnergyCategoryCount || i < 0 || i > 2)
        return 0;
    if (options && (category == 8 || category == 9)) {
        const TProjektOptions::DistrictFactors &d =
            category == 8 ? options->Energetic.DistrictHeating : options->Energetic.DistrictCooling;
        if (d.UserDefined != 0)
            return i == 0 ? d.nren : i == 1 ? d.ren : d.CO2 / 1000.0f;
    }
    return CategoryFactorRows()[size_t(category)][size_t(i)];
}

QString EnergySourceTypeName(int type)
{
    return Tr(QStringLiteral("IDS_ENERGYSOURCETYPES+%1").arg(type));
}

QStringList EnergySourceComboNames(int norm)
{
    QStringList names;
    for (int type : GetEnergySourceList(norm)) {
        const QString name = EnergySourceTypeName(type);
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

qint16 CheckedEnergySourceType(qint32 type, const QString &place)
{
    if (type == -1 || IsValidEnergySourceType(type))
        return qint16(type);
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_INVALIDENERGYSOURCE")) + QLatin1Char(' ') +
                         QString::number(type) + (place.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(place));
    qWarning().noquote() << text;
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
    return -1;
}
