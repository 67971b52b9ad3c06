#pragma once

#include <QtGlobal>

// What a Saldrin project file holds depends on its version: each of the known
// versions has a mask of features.
constexpr qint16 SaldrinFeatureRemark = 0x20;

// True when the version is a known one and its mask has the bit.
bool SaldrinVersionHasFeature(qint16 version, qint16 feature);
