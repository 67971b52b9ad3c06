#pragma once

#include "platform/HttpClient.h"
#include "storage/WebServices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TProgramOptions;

// Where the PVGIS web service answers: settings (ProgramOptions key
// "PVGISBaseAddress" and the three paths), by default its documented
// versioned API.
struct PVGISServiceSettings {
    QString BaseAddress = QStringLiteral("https://re.jrc.ec.europa.eu");
    QString GridPath = QStringLiteral("/api/v5_2/PVcalc");
    QString OffGridPath = QStringLiteral("/api/v5_2/SHScalc");
    QString SeriesPath = QStringLiteral("/api/v5_2/seriescalc");
    // The service's web page that the dialogs' note names ("PVGISWebPage").
    QString WebPage = QStringLiteral("https://re.jrc.ec.europa.eu/pvg_tools/");
    int TimeoutMs = HttpClient::DefaultTimeoutMs;
    qint64 MaxBytes = HttpClient::DefaultMaxBytes;
    // The window that shows each request's progress and lets it be
    // cancelled; none for a calculation without a window.
    HttpProgress *Watch = nullptr;

    // The settings as stored, each missing one at its default.
    static PVGISServiceSettings FromRegistry();
};


// One GET of the service: the address is logged ("PVGIS command: ..." in
// category "PVGIS"), and with the debug flag "PVGIS" up to maxLoggedLines
// of the reply (-1 all).
struct PVGISFetch {
    bool Ok = false;
    bool Cancelled = false;
    bool Reached = false; // an answer came from the service
    QString Error;
    QByteArray Body;
    QStringList Lines;
};
PVGISFetch FetchPVGIS(const PVGISServiceSettings &service, const HttpProxySettings &proxy, const QString &path,
                      const QString &query, int maxLoggedLines);

// A query of a site's data: without a position (latitude 0) it warns
// (IDS_NEEDGPSPOSWARNING) and asks nothing; otherwise a reply that came is
// handed to parse, which throws, or returns the error text, when the reply
// does not give what was asked. A service that cannot be reached is said so
// (IDS_PVGISNOTREACHED with the reason); a reply that does not read is shown
// (IDS_GETPVGISDATAERROR with the error and the start of the reply); a
// request the user cancelled says nothing. Each gives false.
bool QueryPVGIS(const PVGISServiceSettings &service, const HttpProxySettings &proxy, float latitude,
                const QString &path, const QString &query, int maxLoggedLines,
                const std::function<QString(const QStringList &lines)> &parse);

// The raddatabase names of the database indexes 0..3 ("PVGIS-SARAH" when out of range).
QString PVGISDatabaseName(int index);
