/*
 * Runs one HTTP request at a time and returns only when it has ended, whatever the outcome. Get
 * and Post both go through Send, which checks the address, sets up proxy and limits, and turns a
 * local event loop while callbacks collect the body and note why a request was stopped. The flags
 * they set are then weighed in a fixed order to give one HttpReply. Log and Watch are optional and
 * are told of the progress on the way.
 */
#include "HttpClient.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>

HttpClient::HttpClient(HttpProxySettings proxy) : m_proxy(std::move(proxy)) {}

HttpReply HttpClient::Get(const QUrl &url)
{
    return Send(url, nullptr, {});
}

HttpReply HttpClient::Post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    return Send(url, &body, contentType);
}

// A null body means GET; an empty one is still a POST.
HttpReply HttpClient::Send(const QUrl &url, const QByteArray *body, const QByteArray &contentType)
{
    HttpReply result;
    auto log = [&](const QString &line) {
        if (Log)
            Log(line);
    };
    // A bad address returns before Watch->Started, so a watch hears Started and Finished as a pair
    // or neither.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        result.Error = QStringLiteral("not an http or https address: ") + url.toDisplayString();
        log(result.Error);
        return result;
    }

    QNetworkAccessManager manager;
    if (m_proxy.Use && !m_proxy.Host.isEmpty()) {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, m_proxy.Host, m_proxy.Port);
        manager.setProxy(proxy);
    } else {
        // Set explicitly, since the manager would otherwise fall back on the application's default
        // proxy.
        manager.setProxy(QNetworkProxy::NoProxy);
    }
    // The credentials go only to the proxy that asks for them.
    QObject::connect(&manager, &QNetworkAccessManager::proxyAuthenticationRequired,
                     [this](const QNetworkProxy &, QAuthenticator *auth) {
                         if (m_proxy.Authenticate) {
                             auth->setUser(m_proxy.User);
                             auth->setPassword(m_proxy.Password);
                         }
                     });

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Kalvend32"));
    // This limit is on time without any transfer; the timer started below with the same value
    // bounds the whole request, so a slow trickle ends as well.
    request.setTransferTimeout(TimeoutMs);

    log((body ? QStringLiteral("POST ") : QStringLiteral("GET ")) + url.toDisplayString(QUrl::RemoveUserInfo));
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QPointer<QNetworkReply> reply = body ? manager.post(request, *body) : manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, tooLarge = false, cancelled = false;
    qint64 receivedBytes = 0, totalBytes = -1;
    QTimer poll;
    if (Watch) {
        Watch->Started(url);
        poll.setInterval(100);
        // The cancelled flag keeps Progress from being called again after it has returned false.
        // The abort makes the reply finish, which quits the loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!cancelled && !Watch->Progress(receivedBytes, totalBytes)) {
                cancelled = true;
                if (reply)
                    reply->abort();
            }
        });
        poll.start();
    }
    QString tlsError;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
        receivedBytes = received;
        totalBytes = total;
        // An announced length stops a large reply early: with the default cap of 33554432 bytes, a
        // total of 40000000 aborts at the first progress report. An unknown total is -1 and never
        // trips the test.
        if (received > MaxBytes || total > MaxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (Watch && !cancelled && !Watch->Progress(received, total)) {
            cancelled = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        // Tested before reading, so the body never grows past the cap; a reply of exactly MaxBytes
        // passes.
        if (reply->bytesAvailable() + result.Body.size() > MaxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        result.Body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, [&](const QList<QSslError> &errors) {
        // Never ignored: the request fails with the first reason.
        if (!errors.isEmpty())
            tlsError = errors.first().errorString();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(TimeoutMs);
    // A reply already finished will not signal again, and the loop would have nothing to quit it.
    // Without a watch the user's input is held back until the request ends.
    if (!reply->isFinished())
        loop.exec(Watch ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Stopped before Finished is called, so the poll sends no Progress after it.
    poll.stop();
    if (Watch)
        Watch->Finished();

    // Bytes that came with the end of the reply may not have been read yet; the same cap holds for
    // them.
    if (!tooLarge && reply->bytesAvailable() > 0) {
        if (reply->bytesAvailable() + result.Body.size() > MaxBytes)
            tooLarge = true;
        else
            result.Body += reply->readAll();
    }
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Order matters: each abort above leaves OperationCanceledError on the reply, so a cancelled
    // or too large one would pass for a timeout if its flag were not tested first. Those two drop
    // the partial body; the other failures keep what arrived, such as the page sent with a 404.
    if (cancelled) {
        result.Cancelled = true;
        result.Error = QStringLiteral("cancelled");
        result.Body.clear();
    } else if (tooLarge) {
        result.Error = QStringLiteral("the reply is larger than %1 bytes").arg(MaxBytes);
        result.Body.clear();
    } else if (timedOut || reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        result.Error = QStringLiteral("no reply within %1 s").arg(TimeoutMs / 1000.0);
    } else if (!tlsError.isEmpty()) {
        // Tested before the general error so that the certificate's own reason is the one
        // reported.
        result.Error = QStringLiteral("TLS: ") + tlsError;
    } else if (reply->error() != QNetworkReply::NoError) {
        result.Error = reply->errorString();
        if (result.Status != 0)
            result.Error = QStringLiteral("HTTP %1: ").arg(result.Status) + result.Error;
    } else if (result.Status != 0 && (result.Status < 200 || result.Status >= 300)) {
        // A status outside 200 to 299 fails even when Qt reports no error: 304 gives "HTTP 304".
        result.Error = QStringLiteral("HTTP %1").arg(result.Status);
    } else {
        result.Ok = true;
    }
    log(result.Ok ? QStringLiteral("HTTP %1, %2 bytes").arg(result.Status).arg(result.Body.size()) : result.Error);
    reply->deleteLater();
    return result;
}
