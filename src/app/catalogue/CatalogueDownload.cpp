#include "CatalogueDownload.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "platform/HttpClient.h"
#include "storage/ProgramOptions.h"
#include "storage/WebServices.h"

#include <QUrl>

QString DatabaseDownloadAddress()
{
    const TProgramOptions *options = Program().ProgramOptions;
    return options ? options->DatabaseDownloadAddress.trimmed() : QString();
}

QUrl DatabaseDownloadUrl(const QString &address, const QString &path)
{
    const QString base = address.trimmed();
    if (base.isEmpty())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DOWNLOADNOADDRESS")));
    // Only a secure address, or a plain one on this machine, may feed the
    // catalogues: their items carry the values the user's results rest on.
    QUrl url(base + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + path);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
                          host == QLatin1String("::1");
    if (!url.isValid() || host.isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty() ||
        !(scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback)))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DOWNLOADHOSTERROR")) + base);
    return url;
}

QByteArray DownloadFromServer(const QString &path, int timeoutMs, qint64 sizeLimit)
{
    const QUrl url = DatabaseDownloadUrl(DatabaseDownloadAddress(), path);

    // Through the program's one HTTP client: the options' proxy, the
    // system's certificate checks, no redirect from https to http, the time
    // and size limits; the user cannot start another command meanwhile.
    HttpClient client(ProxyFromOptions(Program().ProgramOptions));
    client.TimeoutMs = timeoutMs;
    client.MaxBytes = sizeLimit;
    const HttpReply reply = client.Get(url);
    if (!reply.Ok)
        throw Exception(url.toString() + QStringLiteral(": ") + reply.Error);
    return reply.Body;
}
