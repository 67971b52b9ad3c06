#include "CatalogueDownload.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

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

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > sizeLimit && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The user cannot start another command meanwhile; sockets and paints go on.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLarge)
        throw Exception(url.toString() + QStringLiteral(": ") +
                        Languages().TextOrKey(QStringLiteral("IDS_DOWNLOADTOOLARGE")));
    if (reply->error() != QNetworkReply::NoError)
        throw Exception(url.toString() + QStringLiteral(": ") + reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        throw Exception(url.toString() + QStringLiteral(": HTTP ") + QString::number(status));
    return reply->readAll();
}
