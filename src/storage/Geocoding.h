#pragma once

#include "GPSPos.h"
#include "WebServices.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The search of a site's position by its address through the geocoding web
// service (geoapify's search endpoint, XML replies).

// Percent-encoding of a byte string: ASCII letters and digits stay, every
// other byte becomes "%" and two upper-case hexadecimal digits.
QString EncodeQueryText(const QByteArray &bytes);

// The request address: endpoint, "?text=", the encoded UTF-8 text,
// "&format=xml&apiKey=" and the key.
QString GeocodingRequestAddress(const QString &endpoint, const QString &text, const QString &key);

// Appends the hits of a reply: each "results" child of the document element
// with non-empty "formatted", "lat" and "lon". Reading stops at the first
// error (a malformed reply, a coordinate that is not a number); the hits read
// so far stay.
void ReadGeocodingReply(const QByteArray &bytes, QList<TGPSResult> &results);

// Why the service cannot be asked: the language key of the message, empty
// when it can. The key goes to the service in the address, so the address
// must be https unless the service runs on this machine.
QString GeocodingSettingsProblem(const WebServiceSettings &service);

// One search: empties the results and fills them from the service's reply.
// The debug line "geoapify command: ..." never carries the key. Answers the
// request's error (without the key), empty when a reply came.
QString SearchGeocoding(const WebServiceSettings &service, const QString &text, QList<TGPSResult> &results);
