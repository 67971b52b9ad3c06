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
    int Status = 0;     // HTTP status, 0 when none came
    QByteArray Body;
    QString Error;      // why it failed; empty when Ok
};

// The program's one HTTP client: synchronous GET over Qt Network with the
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

    HttpReply Get(const QUrl &url);

private:
    HttpProxySettings m_proxy;
};
