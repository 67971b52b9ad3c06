#pragma once

#include "platform/HttpClient.h"

#include <QString>

class QUrl;

class TProgramOptions;

// The project data's web services (postal codes, geocoding) as the program
// options configure them: their addresses, the geocoding key (a secret of the
// options, read from the secret store with them) and the proxy. Every request
// goes through the program's HTTP client.
struct WebServiceSettings {
    QString PostalCodeEndpoint;
    QString GeocodingEndpoint;
    QString GeocodingApiKey;
    HttpProxySettings Proxy;
    int TimeoutMs = HttpClient::DefaultTimeoutMs;
    qint64 MaxBytes = HttpClient::DefaultMaxBytes;

    // The settings of the options; empty ones without options.
    static WebServiceSettings FromOptions(const TProgramOptions *options);
    HttpClient Client() const;
};

// The proxy of the program options (its password read from the secret store
// with them); no proxy without options. Every web request of the program
// takes its proxy from here.
HttpProxySettings ProxyFromOptions(const TProgramOptions *options);

// The text with every occurrence of the secret replaced, so that a log line
// or an error text built from a request address never carries it.
QString WithoutSecret(const QString &text, const QString &secret);

// Whether a download service's address may feed the catalogues, whose items
// carry the values the user's results rest on: https, or plain http to this
// machine (a local test server); a host, and no query, fragment or
// credentials. The database download and the options dialog ask the same.
bool DownloadAddressUsable(const QUrl &url);
