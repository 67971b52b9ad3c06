/*
 * Searches for positions by address: the text is percent-encoded into a request address, fetched
 * over HTTP, and the XML reply is turned into hits. SearchGeocoding does not check the settings
 * itself; GeocodingSettingsProblem is the separate check to run before it. The service key travels
 * in the address, so log lines and errors are built without it or have it removed.
 */
#include "Geocoding.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "platform/Xml.h"

#include <QHostAddress>
#include <QUrl>

QString EncodeQueryText(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Plain char may be signed, and a UTF-8 byte above 127 would then give a negative table
        // index. With the unsigned value é, the bytes C3 A9, becomes %C3%A9.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            text += QLatin1Char(char(b));
        } else {
            text += QLatin1Char('%');
            text += QLatin1Char(hex[b >> 4]);
            text += QLatin1Char(hex[b & 0x0F]);
        }
    }
    return text;
}

QString GeocodingRequestAddress(const QString &endpoint, const QString &text, const QString &key)
{
    return endpoint + QStringLiteral("?text=") + EncodeQueryText(text.toUtf8()) +
           QStringLiteral("&format=xml&apiKey=") + key;
}

void ReadGeocodingReply(const QByteArray &bytes, QList<TGPSResult> &results)
{
    XmlDocument document;
    if (bytes.isEmpty() || !document.Parse(bytes))
        return;
    try {
        for (const XmlNode &hit : document.DocumentElement().ChildElements()) {
            if (hit.Name() != QLatin1String("results"))
                continue;
            // Declared anew for each hit, so a missing field cannot be filled from the hit before
            // it.
            QString formatted, lat, lon;
            for (const XmlNode &field : hit.ChildElements()) {
                const QString name = field.Name();
                if (name == QLatin1String("formatted"))
                    formatted = field.Text();
                else if (name == QLatin1String("lat"))
                    lat = field.Text();
                else if (name == QLatin1String("lon"))
                    lon = field.Text();
            }
            // An incomplete hit is skipped and reading goes on, whereas a coordinate that does not
            // parse throws and ends the loop.
            if (!formatted.isEmpty() && !lat.isEmpty() && !lon.isEmpty())
                results.append(TGPSResult(formatted, lat, lon));
        }
    } catch (const Exception &) {
        // A coordinate that is not a number ends the reading.
    }
}

namespace {

bool GeocodingIsLoopback(const QUrl &url)
{
    const QString host = url.host();
    // QHostAddress parses numeric addresses and does not look up names, so localhost has to be
    // compared as text.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString GeocodingSettingsProblem(const WebServiceSettings &service)
{
    if (service.GeocodingEndpoint.isEmpty() || service.GeocodingApiKey.isEmpty())
        return QStringLiteral("IDS_GEOCODINGSERVICEMISSING");
    const QUrl url(service.GeocodingEndpoint);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && GeocodingIsLoopback(url))))
        return QStringLiteral("IDS_GEOCODINGINSECURE");
    return {};
}

QString SearchGeocoding(const WebServiceSettings &service, const QString &text, QList<TGPSResult> &results)
{
    const QString category = QStringLiteral("geoapify");
    const QString address = GeocodingRequestAddress(service.GeocodingEndpoint, text, service.GeocodingApiKey);
    // The logged address is built a second time with an empty key instead of reusing the real one.
    WriteDebugLog(QStringLiteral("geoapify command: ") +
                      GeocodingRequestAddress(service.GeocodingEndpoint, text, QString()),
                  category);
    HttpClient client = service.Client();
    // The client's own lines may quote the requested address, so the key is taken out of each. The
    // captured references stay valid because the client is local to this call.
    client.Log = [&](const QString &line) { WriteDebugLog(WithoutSecret(line, service.GeocodingApiKey), category); };
    const HttpReply reply = client.Get(QUrl(address));
    // Emptied only after the request has returned, so earlier hits stay until then. The body is
    // read whether or not the reply is Ok, so an error can be returned together with hits.
    results.clear();
    ReadGeocodingReply(reply.Body, results);
    return reply.Ok ? QString() : WithoutSecret(reply.Error, service.GeocodingApiKey);
}
