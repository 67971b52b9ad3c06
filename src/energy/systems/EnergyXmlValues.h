#pragma once

#include <QString>
#include <QtGlobal>

// The value texts of the systems' XML elements: a float in any of the
// program's number forms, and a 16-bit integer (out of range: the nearest
// limit).
float EnergyXmlFloat(const QString &text);
qint16 EnergyXmlShort(const QString &text);
