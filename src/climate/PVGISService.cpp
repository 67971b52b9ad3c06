/*
 * Turns stored settings into a web request and its outcome into data or a message box. FetchPVGIS
 * joins base address, path and query, runs one blocking GET and returns the body both raw and cut
 * into lines. QueryPVGIS wraps it: it checks for a position, hands a good reply to the caller's
 * parser, and returns true only when the parser accepted it. The settings struct carries the
 * limits and the progress window through to the HTTP client.
 */
#include "PVGISService.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"

#include <QUrl>

PVGISServiceSettings PVGISServiceSettings::FromRegistry()
{
    PVGISServiceSettings s;
    TRegistry reg;
    if (!OpenProductRegistryKey(reg) || !reg.OpenKey(QStringLiteral("ProgramOptions"), false))
        return s;
    // A value that is absent or stored empty leaves the member's initializer in place, so clearing
    // an entry in the registry brings the default back.
    auto read = [&](const char *name, QString &target) {
        if (const std::optional<QString> v = reg.ReadString(QString::fromLatin1(name)); v && !v->isEmpty())
            target = *v;
    };
    read("PVGISBaseAddress", s.BaseAddress);
    read("PVGISGridPath", s.GridPath);
    read("PVGISOffGridPath", s.OffGridPath);
    read("PVGISSeriesPath", s.SeriesPath);
    read("PVGISWebPage", s.WebPage);
    return s;
}

PVGISFetch FetchPVGIS(const PVGISServiceSettings &service, const HttpProxySettings &proxy, const QString &path,
                      const QString &query, int maxLoggedLines)
{
    const QString category = QStringLiteral("PVGIS");
    QString base = service.BaseAddress;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString address = base + path + QLatin1Char('?') + query;
    WriteDebugLog(QStringLiteral("PVGIS command: ") + address, category);
    HttpClient client(proxy);
    client.TimeoutMs = service.TimeoutMs;
    client.MaxBytes = service.MaxBytes;
    client.Log = [&](const QString &line) { WriteDebugLog(line, category); };
    client.Watch = service.Watch;
    const HttpReply reply = client.Get(QUrl(address));
    PVGISFetch f;
    f.Ok = reply.Ok;
    f.Cancelled = reply.Cancelled;
    // Status 0 means no HTTP answer came at all; an error status such as 404 still counts as
    // reached, and QueryPVGIS words its message by this difference.
    f.Reached = reply.Status != 0;
    f.Error = reply.Error;
    f.Body = reply.Body;
    QString text = QString::fromUtf8(reply.Body);
    // Without this each line of a CRLF reply would keep a trailing carriage return that the
    // parsers would see.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    f.Lines = text.split(QLatin1Char('\n'));
    if (IsDebugFlagSet(category)) {
        WriteDebugLog(QStringLiteral("PVGIS result"), category);
        const int n = maxLoggedLines < 0 ? int(f.Lines.size()) : std::min<int>(maxLoggedLines, int(f.Lines.size()));
        for (int i = 0; i < n; ++i)
            WriteDebugLog(f.Lines[i], category);
    }
    return f;
}

bool QueryPVGIS(const PVGISServiceSettings &service, const HttpProxySettings &proxy, float latitude,
                const QString &path, const QString &query, int maxLoggedLines,
                const std::function<QString(const QStringList &lines)> &parse)
{
    if (latitude == 0) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_NEEDGPSPOSWARNING")), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    const PVGISFetch reply = FetchPVGIS(service, proxy, path, query, maxLoggedLines);
    QString error = reply.Error;
    // The parser runs only on a successful reply. Its returned text replaces the error, and an
    // empty text means accepted; an Exception it throws becomes the error text in the same way.
    if (reply.Ok) {
        try {
            error = parse(reply.Lines);
        } catch (const Exception &e) {
            error = e.Message();
        }
    }
    // Tested before the failures below, because a cancelled request would otherwise bring up a
    // message box.
    if (reply.Cancelled)
        return false;
    if (!reply.Ok && !reply.Reached) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_PVGISNOTREACHED")) + QLatin1Char(' ') + error,
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    if (!reply.Ok || !error.isEmpty()) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_GETPVGISDATAERROR")) + QLatin1Char(' ') + error +
                           QLatin1Char(' ') + QString::fromUtf8(reply.Body.left(4000)),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

QString PVGISDatabaseName(int index)
{
    static const char *const names[4] = {"PVGIS-CMSAF", "PVGIS-SARAH", "PVGIS-ERA5", "PVGIS-COSMO"};
    return QString::fromLatin1(names[index >= 0 && index < 4 ? index : 1]);
}
