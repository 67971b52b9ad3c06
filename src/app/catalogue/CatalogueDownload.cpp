#include "CatalogueDownload.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "platform/Registry.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

QString DefaultDownloadServerHost()
{
    return QStringLiteral("www.tervoka.hu");
}

QString DownloadServerHost()
{
    TRegistry reg;
    if (OpenProductRegistryKey(reg))
        if (const std::optional<QString> host = reg.ReadString(QStringLiteral("DownloadServer")); host && !host->trimmed().isEmpty())
            return host->trimmed();
    return DefaultDownloadServerHost();
}

QByteArray DownloadFromServer(const QString &path, int timeoutMs, qint64 sizeLimit)
{
    // The setting names a host and perhaps a port, nothing else: a path or
    // another scheme in it is refused rather than followed.
    const QString host = DownloadServerHost();
    const QUrl server = QUrl::fromUserInput(QStringLiteral("http://") + host);
    if (!server.isValid() || server.host().isEmpty() || host.contains(QLatin1Char('/')) ||
        host.contains(QLatin1Char('@')) || host.contains(QLatin1Char('?')) || host.contains(QLatin1Char('#')))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DOWNLOADHOSTERROR")) + host);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(server.host());
    url.setPort(server.port());
    url.setPath(QLatin1Char('/') + path);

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
