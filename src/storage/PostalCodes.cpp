#include "PostalCodes.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/ParseValue.h"
#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QUrl>

QString TZipCodeClass::GetDisplayText() const
{
    QString text = ZipCode + QLatin1Char(' ') + City;
    if (!CityPart.isEmpty())
        text += QStringLiteral(" (") + CityPart + QLatin1Char(')');
    if (!Street.isEmpty())
        text += QStringLiteral(", ") + Street;
    if (!HouseNumbers.isEmpty()) {
        QStringList parts = HouseNumbers.split(QLatin1Char(','));
        for (QString &part : parts)
            part = part.trimmed();
        while (parts.size() < 4)
            parts.append(QString());
        qint32 n = 0;
        if (TryStrToInt(parts[0], n)) {
            if (n == -1)
                text += QStringLiteral(" páratlan oldal");
            else if (n == -2)
                text += QStringLiteral(" páros oldal");
            else if (n == -3)
                text += QStringLiteral(" további számok");
            else
                text += QString::number(n) + parts[3] + QStringLiteral(" - ") + parts[2] + parts[1];
        }
    }
    return text;
}

void TPostalDataModul::ReadReply(const QByteArray &bytes)
{
    Addresses.clear();
    QString text;
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder.decode(bytes);
        if (!text.isEmpty() && text.front() == QChar(0xFEFF))
            text.remove(0, 1);
    } else {
        text = CodePage::Decode(CodePage::Ansi, bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        TZipCodeClass address;
        QString *targets[] = {&address.ZipCode, &address.City, &address.CityPart, &address.Street,
                              &address.HouseNumbers};
        for (int i = 0; i < 5 && i < fields.size(); ++i)
            *targets[i] = fields[i].trimmed();
        Addresses.append(address);
    }
}

QString PostalCodeRequestAddress(const QString &endpoint, const QString &zipCode)
{
    QString base = endpoint.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/PostalCodes/AddressFromZipCode.php?ZipCode=") +
           QString::fromLatin1(QUrl::toPercentEncoding(zipCode));
}

void TPostalDataModul::Fetch(const WebServiceSettings &service, const QString &zipCode)
{
    Addresses.clear();
    if (service.PostalCodeEndpoint.isEmpty())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_POSTALCODESERVICEMISSING")));
    HttpClient client = service.Client();
    const HttpReply reply = client.Get(QUrl(PostalCodeRequestAddress(service.PostalCodeEndpoint, zipCode)));
    if (!reply.Ok)
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_POSTALCODEERROR")), {reply.Error}));
    ReadReply(reply.Body);
}
