#pragma once

#include "devicedb/core/DeviceDBItem.h"

#include <QString>

class QLabel;

// Shows a catalogue's home page as a link only when it is an http or https
// address, which the program's web-page opener opens; any other text stays
// plain text and opens nothing.
void ShowCatalogueAddress(QLabel *label, const QString &address);
