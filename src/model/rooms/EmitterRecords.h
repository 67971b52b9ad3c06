#pragma once

// Small readers and writers the emitters' stored forms share: a short read
// as a value, an XML child's text where an empty text counts as absent, and
// an integer child.

#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

#include <optional>

inline qint16 EmitterReadShort(TStream &stream)
{
    qint16 v = 0;
    StreamReadShort(stream, v);
    return v;
}

inline std::optional<QString> EmitterValue(const XmlNode &child)
{
    std::optional<QString> v = child.Value();
    if (v && v->isEmpty())
        return std::nullopt;
    return v;
}

inline void EmitterAddInteger(XmlNode e, const char *name, qint32 value)
{
    AddXmlTextChild(e, QLatin1String(name), QString::number(value), true);
}
