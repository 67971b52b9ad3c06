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
    if (secret.isEmpty())
        return text;
    QString result = text;
    result.replace(secret, QStringLiteral("***"));
    // An address may show the secret percent-encoded.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    if (encoded != secret)
        result.replace(encoded, QStringLiteral("***"));
    return result;
}
