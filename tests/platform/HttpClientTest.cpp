/*
 * Runs real requests through the client against a server the test starts itself, whose handler
 * turns each request into a canned answer. A test builds the server, sets limits or proxy settings
 * on the client before calling it, then checks the reply's success flag, status, error text and
 * body. The last test lets the same kind of server play a proxy and reads back the requests it
 * recorded.
 */
#include "platform/HttpClient.h"
#include "support/LocalHttpServer.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

LocalHttpServer::Response Text(const QByteArray &body, int status = 200)
{
    LocalHttpServer::Response r;
    r.Status = status;
    r.Body = body;
    return r;
}

TEST(HttpClient, FetchesTheBodyOfAnAnswer)
{
    // Echoing the target shows that the query reaches the server too: "/api/x?a=1" comes back
    // whole behind "hello ".
    LocalHttpServer server([](const LocalHttpServer::Request &r) { return Text("hello " + r.Target); });
    HttpClient client;
    const HttpReply reply = client.Get(QUrl(server.BaseAddress() + QStringLiteral("/api/x?a=1")));
    ASSERT_TRUE(reply.Ok) << qPrintable(reply.Error);
    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.Body, QByteArray("hello /api/x?a=1"));
}

TEST(HttpClient, AnErrorStatusFailsWithItsBody)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return Text("{\"message\":\"bad lat\"}", 400); });
    HttpClient client;
    const HttpReply reply = client.Get(QUrl(server.BaseAddress() + QStringLiteral("/api")));
    EXPECT_FALSE(reply.Ok);
    EXPECT_EQ(reply.Status, 400);
    EXPECT_TRUE(reply.Error.contains(QStringLiteral("400"))) << qPrintable(reply.Error);
    // A failed reply still carries the server's own message, so a caller can show why the request
    // was turned down.
    EXPECT_EQ(reply.Body, QByteArray("{\"message\":\"bad lat\"}"));
}

TEST(HttpClient, AReplyOverTheSizeCapIsRefused)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return Text(QByteArray(5000, 'x')); });
    HttpClient client;
    // The 5000 bytes sent are over this cap. The error has to name the limit, and the body stays
    // empty instead of holding the first 1000 bytes.
    client.MaxBytes = 1000;
    const HttpReply reply = client.Get(QUrl(server.BaseAddress() + QStringLiteral("/big")));
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.Error.contains(QStringLiteral("1000"))) << qPrintable(reply.Error);
    EXPECT_TRUE(reply.Body.isEmpty());
}

TEST(HttpClient, AServerThatNeverAnswersTimesOut)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) {
        LocalHttpServer::Response r;
        r.Silent = true;
        return r;
    });
    HttpClient client;
    client.TimeoutMs = 300;
    const HttpReply reply = client.Get(QUrl(server.BaseAddress() + QStringLiteral("/slow")));
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.Error.contains(QStringLiteral("no reply"))) << qPrintable(reply.Error);
}

TEST(HttpClient, OnlyWebAddressesAreFetched)
{
    HttpClient client;
    // Two other schemes, an http address without a host and a text without a scheme: each must
    // fail with a reason.
    for (const char *address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http:///nohost", "not a url"}) {
        const HttpReply reply = client.Get(QUrl(QString::fromLatin1(address)));
        EXPECT_FALSE(reply.Ok) << address;
        EXPECT_FALSE(reply.Error.isEmpty()) << address;
    }
}

TEST(HttpClient, TlsToAServerWithoutItFails)
{
    LocalHttpServer server([](const LocalHttpServer::Request &) { return Text("plain"); });
    HttpClient client;
    client.TimeoutMs = 1000;
    // The port speaks plain HTTP, so the TLS handshake cannot complete and "plain" must not turn
    // up as a body.
    const HttpReply reply = client.Get(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(server.Port())));
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.Body.isEmpty());
}

TEST(HttpClient, TheProxyGetsItsCredentialsWhenItAsksAndTheLogNeverTheSecret)
{
    const QByteArray secret = "s3cr3t-Pa55";
    LocalHttpServer proxy([&](const LocalHttpServer::Request &r) {
        // The first request without credentials gets a 407 naming Basic; the handler only looks
        // for the header, and its value is checked below.
        if (r.Header("Proxy-Authorization").isEmpty()) {
            LocalHttpServer::Response challenge = Text("auth", 407);
            challenge.Headers.append(std::pair<QByteArray, QByteArray>("Proxy-Authenticate", "Basic realm=\"office\""));
            return challenge;
        }
        return Text("through the proxy");
    });
    HttpProxySettings settings;
    settings.Use = true;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = proxy.Port();
    settings.Authenticate = true;
    settings.User = QStringLiteral("anna");
    settings.Password = QString::fromLatin1(secret);
    HttpClient client(settings);
    QStringList log;
    client.Log = [&](const QString &line) { log << line; };
    // Names under .invalid never resolve, so this answer can only come through the proxy.
    const HttpReply reply = client.Get(QUrl(QStringLiteral("http://pvgis.example.invalid/api/pvcalc?lat=1")));
    ASSERT_TRUE(reply.Ok) << qPrintable(reply.Error);
    EXPECT_EQ(reply.Body, QByteArray("through the proxy"));
    // The refused request and its repeat make two; stopping here also keeps back() off an empty
    // list.
    ASSERT_GE(proxy.Requests.size(), 2);
    // A proxy is sent the full address, not just the path.
    EXPECT_EQ(proxy.Requests.back().Target, QByteArray("http://pvgis.example.invalid/api/pvcalc?lat=1"));
    EXPECT_EQ(proxy.Requests.back().Header("Proxy-Authorization"), "Basic " + QByteArray("anna:" + secret).toBase64());
    // With an empty log the loop below would pass without checking anything.
    ASSERT_FALSE(log.isEmpty());
    for (const QString &line : log)
        EXPECT_FALSE(line.contains(QString::fromLatin1(secret))) << qPrintable(line);
}

} // namespace
