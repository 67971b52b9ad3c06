#pragma once

#include <QString>

class QLabel;

// The catalogue's home page as an address that may be opened: an http or
// https address with a host, trimmed; empty for any other text.
QString CatalogueWebAddress(const QString &address);

// Shows a catalogue's home page as a link only when it is an http or https
// address, which the program's web-page opener opens; any other text stays
// plain text and opens nothing.
void ShowCatalogueAddress(QLabel *label, const QString &address);
