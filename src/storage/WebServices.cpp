/*
 * Turns the program options into ready settings for web requests, and holds two text rules for
 * addresses: masking a secret and judging a download address. Client carries the proxy and both
 * limits of the settings into the client it makes.
 */
#include "WebServices.h"

#include "ProgramOptions.h"

#include <QUrl>

HttpProxySettings ProxyFromOptions(const TProgramOptions *options)
{
    HttpProxySettings p;
    if (!options)
        return p;
    p.Use = options->NeedProxy;
    p.Host = options->ProxyServerName;
    p.Port = options->ProxyPortNumber;
    p.Authenticate = options->NeedAuthentication;
    p.User = options->ProxyUserName;
    p.Password = options->ProxyPassword;
    return p;
}

WebServiceSettings WebServiceSettings::FromOptions(const TProgramOptions *options)
{
    WebServiceSettings s;
    if (!options)
        return s;
    s.PostalCodeEndpoint = options->PostalCodeEndpoint.trimmed();
    s.GeocodingEndpoint = options->GeocodingEndpoint.trimmed();
    s.GeocodingApiKey = options->GeocodingApiKey.trimmed();
    s.Proxy = ProxyFromOptions(options);
    return s;
}

HttpClient WebServiceSettings::Client() const
{
    HttpClient client(Proxy);
    client.TimeoutMs = TimeoutMs;
    client.MaxBytes = MaxBytes;
    return client;
}

QString WithoutSecret(const QString &text, const QString &secret)
{
    // Replacing an empty search text would put the mask before every character.
    if (secret.isEmpty())
        return text;
    QString result = text;
    result.replace(secret, QStringLiteral("***"));
    // An address may show the secret percent-encoded.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    // A secret of a+b appears as a%2Bb in an address; one made of letters and digits encodes to
    // itself and needs no second pass.
    if (encoded != secret)
        result.replace(encoded, QStringLiteral("***"));
    return result;
}

bool DownloadAddressUsable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    // QUrl gives an IPv6 host without its square brackets, so the bare form is compared.
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
                          host == QLatin1String("::1");
    return url.isValid() && !host.isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty() &&
           (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback));
}
