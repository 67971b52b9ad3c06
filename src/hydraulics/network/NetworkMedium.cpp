/*
 * Takes a medium's density, viscosity and specific heat from the device database, judges whether
 * they can be calculated with, and puts them into reports and spreadsheets. The lookup handed to
 * SetMediumPropertiesLookup supplies the values; CalculatedMediumFault runs Calculate first and
 * checks the result after it, so its text is either a raised error or the first unsound value.
 * WriteMediumRTFReport passes only entry numbers and values, and the wording comes from the
 * templates that RegisterMediumReportTexts puts under the same numbers.
 */
#include "NetworkMedium.h"

#include "Hydraulic.h"

#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "devicedb/items/ItemCaches.h"
#include "storage/DeviceDBStore.h"

#include <cmath>

void InstallCatalogueMediumLookup()
{
    SetMediumPropertiesLookup([](const QString &name, float t, float &ro, float &nu, float &specificHeat) {
        // Asked on each call, not at installation, so the lookup can be installed before a
        // database is open. Each return of false leaves ro, nu and specificHeat unwritten.
        if (!Program().DeviceDatabase)
            return false;
        TDeviceDataModuleForm &store = *Program().DeviceDatabase;
        if (!store.FindItem(DeviceDBType::Medium, name))
            return false;
        const MediumDBItem *item = MediumCache().Get(name, store);
        if (!item)
            return false;
        // Fetched as a whole before the first reference is written, so an error raised here leaves
        // no half-updated set.
        const MediumProperties p = item->GetProperties(double(t));
        ro = float(p.Density);
        nu = float(p.KinematicViscosity);
        specificHeat = float(p.SpecificHeat);
        return true;
    });
}

QString MediumFault(const TMedium &medium)
{
    const struct {
        float Value;
        const char *Name;
    } values[] = {{medium.Ro, "ro"}, {medium.Nu, "nu"}, {medium.SpecificHeat, "C"}};
    // The first unsound value in table order ends the search: with Ro 998 and both Nu and
    // SpecificHeat 0, the text names only "nu = 0".
    for (const auto &v : values)
        if (!MediumValueSound(v.Value))
            return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_MEDIUMINCONSISTENT")),
                              {medium.MediumType, QString::fromLatin1(v.Name) + QStringLiteral(" = ") +
                                                      QString::number(double(v.Value))});
    return {};
}

QString CalculatedMediumFault(TMedium &medium)
{
    try {
        medium.Calculate();
    } catch (const Exception &e) {
        return e.Message();
    }
    // Needed after a successful Calculate too: a medium that the database does not hold keeps its
    // stored values, and those may be 0.
    return MediumFault(medium);
}

std::array<QString, 2> CalculatedModeMediumFaults(std::array<ModeData, 2> &modes)
{
    std::array<QString, 2> faults;
    // A fault in mode 0 does not stop mode 1 from being calculated; the index of a fault is the
    // index of its mode.
    for (size_t m = 0; m < modes.size(); ++m)
        faults[m] = CalculatedMediumFault(modes[m].Medium);
    return faults;
}

QString MediumMissingFromCatalogue(const TMedium &medium, const QString &owner)
{
    if (!Program().DeviceDatabase || medium.MediumType.isEmpty())
        return {};
    if (Program().DeviceDatabase->FindItem(DeviceDBType::Medium, medium.MediumType))
        return {};
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_MEDIUMNOTINCATALOGUE")), {owner, medium.MediumType});
}

void WriteMediumRTFReport(const TMedium &medium, TPrintfStringStream &stream, bool tabbed)
{
    const int base = tabbed ? MediumReportTabbed : MediumReportPlain;
    stream.WriteResourceFloat(base, true, medium.ForwardTemperature);
    stream.WriteResourceFloat(base + 1, true, medium.BackwardTemperature);
    stream.WriteResourceText(base + 2, TranslateText(medium.MediumType));
    stream.WriteResourceFloat(base + 3, true, medium.Ro);
    // The template prints the factor 10^-6 itself, so 0.000000365 m²/s has to arrive as 0.365.
    stream.WriteResourceFloat(base + 4, true, medium.Nu * 1000000.0f);
    stream.WriteResourceFloat(base + 5, true, medium.SpecificHeat);
}

void WriteMediumBiffHeader(TClipboardStream &clipboard, qint16 column)
{
    clipboard.SetExcelRow(0);
    clipboard.SetExcelColumn(column);
    clipboard.AddExcelText(Tr(QStringLiteral("IDS_MEDIUMBIFFTITLE+0")));
    clipboard.SetExcelRow(1);
    // Each added text moves on one column, so the start column is set again for the second row.
    clipboard.SetExcelColumn(column);
    for (int n = 1; n <= 6; ++n)
        clipboard.AddExcelText(Tr(QStringLiteral("IDS_MEDIUMBIFFTITLE+") + QString::number(n)));
}

void WriteMediumBiffRow(const TMedium &medium, TClipboardStream &clipboard, qint16 column)
{
    // Sets the column only; the row is the one the caller has chosen.
    clipboard.SetExcelColumn(column);
    clipboard.AddExcelNumber(medium.ForwardTemperature);
    clipboard.AddExcelNumber(medium.BackwardTemperature);
    clipboard.AddExcelText(TranslateText(medium.MediumType));
    clipboard.AddExcelNumber(medium.Ro);
    clipboard.AddExcelNumber(medium.Nu);
    clipboard.AddExcelNumber(medium.SpecificHeat);
}

void RegisterMediumReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    // Each \tqr right-aligns the stop after it: the value ends at 3312, its unit starts at 3384
    // and the second label at 4464. row2 lacks the 3384 stop because the medium's name has no
    // unit.
    const QString row3 =
        QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    const QString row2 = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx4464\\tqr\\tx7776\\tx7848 ");
    // clang-format off
    const QString plain[6] = {
        QStringLiteral("#ID_MEDIUM0#: %.1f °C") + crlf,
        QStringLiteral("#ID_MEDIUM1#: %.1f °C") + crlf,
        QStringLiteral("#ID_MEDIUM2#: %s") + crlf,
        QStringLiteral("#ID_MEDIUM3#: %.1f kg/m³") + crlf,
        QStringLiteral("#ID_MEDIUM4#: %.3f×10^-6 m^2/s") + crlf,
        QStringLiteral("#ID_MEDIUM5#: %.0f J/kgK") + crlf,
    };
    // Entries 0, 2 and 4 open a line with its tab stops and 1, 3 and 5 close it with \par, so they
    // only work when written in pairs and in order.
    const QString tabbed[6] = {
        row3 + QStringLiteral("#ID_MEDIUM0#:\\tab %.1f\\tab °C\\tab "),
        QStringLiteral("#ID_MEDIUM1#:\\tab %.1f\\tab °C\\par ") + crlf,
        row2 + QStringLiteral("#ID_MEDIUM2#:\\tab %s\\tab "),
        QStringLiteral("#ID_MEDIUM3#:\\tab %.1f\\tab kg/m\\u179?\\par ") + crlf,
        row3 + QStringLiteral("#ID_MEDIUM4#:\\tab %.3f\\u215?10{\\super \\u8722?6}\\tab m\\u178?/s\\tab "),
        QStringLiteral("#ID_MEDIUM5#:\\tab %.0f\\tab J/kgK\\par ") + crlf,
    };
    // clang-format on
    for (int k = 0; k < 6; ++k) {
        // Offset 2 must stay the %s entry in both layouts, as WriteMediumRTFReport passes text
        // there and floats elsewhere.
        RegisterStringResource(MediumReportPlain + k, plain[k]);
        RegisterStringResource(MediumReportTabbed + k, tabbed[k]);
    }
}
