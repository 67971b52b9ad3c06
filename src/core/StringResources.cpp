#include "StringResources.h"

#include <map>

namespace {

const std::map<int, const char *> &Table()
{
    // Clipboard formats: the one-item forms and the export forms of each kind.
    static const std::map<int, const char *> table{
        {480, "Rich Text Format"},
        {482, "Material 3.0"},
        {483, "Material Export 3.0"},
        {484, "Panel 3.0"},
        {485, "Panel Export 3.0"},
        {486, "Room 6.0"},
        {487, "Room Export 6.0"},
        {488, "Building 6.0"},
        {489, "Building Export 6.0"},
        {490, "OneTubeRound 6.0"},
        {491, "OneTubeRound Export 6.0"},
        {492, "FloorHeatRound 6.0"},
        {493, "FloorHeatRound Export 6.0"},
        {494, "Macro Export 3.0"},
        {495, "ConnectionMacro Export 3.0"},
        {496, "TubeCoolingMacro Export 3.0"},
        {497, "Consumer 3.0"},
        {498, "Consumer Export 3.0"},
        {499, "HeatChanger 3.0"},
        {500, "HeatChanger Export 3.0"},
        {501, "Section 3.0"},
        {502, "Section Export 3.0"},
        {503, "Point 3.0"},
        {504, "Point Export 3.0"},
        {505, "PressureLimiter 3.0"},
        {506, "PressureLimiter Export 3.0"},
        {507, "PressureDifference 3.0"},
        {508, "PressureDifference Export 3.0"},
        {509, "RoomMacro Export 3.0"},
    };
    return table;
}

std::map<int, QString> &Registered()
{
    static std::map<int, QString> registered;
    return registered;
}

} // namespace

void RegisterStringResource(int id, const QString &text)
{
    Registered()[id] = text;
}

QString StringResource(int id)
{
    const auto registered = Registered().find(id);
    if (registered != Registered().end())
        return registered->second;
    const auto it = Table().find(id);
    return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}
