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
    if (!DownloadAddressUsable(url))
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
