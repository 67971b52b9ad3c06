#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// The proxy a request goes through. The password comes from the secret store
// (the program options hold it there) and is never written to a log or an
// error text.
struct HttpProxySettings {
    bool Use = false;
    QString Host;
    quint16 Port = 8080;
    bool Authenticate = false;
    QString User;
    QString Password;
};

struct HttpReply {
    bool Ok = false;
    bool Cancelled = false; // the user stopped it
    int Status = 0;     // HTTP status, 0 when none came
    QByteArray Body;
    QString Error;      // why it failed; empty when Ok
};

// What a window shows while a request runs. Progress is called as bytes come
// and every tenth of a second while nothing comes (total -1 when unknown);
// false stops the request. While a watch is set the request lets the user's
// input through, so that the window's cancel button can be pressed.
class HttpProgress {
public:
    virtual ~HttpProgress() = default;
    virtual void Started(const QUrl &url) = 0;
    virtual bool Progress(qint64 received, qint64 total) = 0;
    virtual void Finished() = 0;
};

// The program's one HTTP client: synchronous GET and POST over Qt Network with the
// proxy of the program options, TLS with the system's certificate checks
// (certificate errors fail the request, they are never ignored), a timeout
// and a cap on the size of the reply. Only http and https addresses are
// fetched; redirects may not go from https to http.
class HttpClient {
public:
    static constexpr int DefaultTimeoutMs = 60000;
    static constexpr qint64 DefaultMaxBytes = 32 * 1024 * 1024;

    explicit HttpClient(HttpProxySettings proxy = {});

    int TimeoutMs = DefaultTimeoutMs;
    qint64 MaxBytes = DefaultMaxBytes;
    // Each request's address and outcome, for the debug log; never the proxy
    // password.
    std::function<void(const QString &line)> Log;
    // The window that shows the request, or none.
    HttpProgress *Watch = nullptr;

    HttpReply Get(const QUrl &url);
    // Sends the body with its content type; the reply as for Get.
    HttpReply Post(const QUrl &url, const QByteArray &body, const QByteArray &contentType);

private:
    HttpReply Send(const QUrl &url, const QByteArray *body, const QByteArray &contentType);

    HttpProxySettings m_proxy;
};
