#pragma once

#include "WebServices.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One address of the postal-code service's reply.
struct TZipCodeClass {
    QString ZipCode;
    QString City;
    QString CityPart;
    QString Street;
    // The house-number range in the reply's form: "N, P2, P3, P4", where N
    // -1, -2 and -3 stand for the odd side, the even side and further
    // numbers.
    QString HouseNumbers;

    // The one-line form the address chooser shows.
    QString GetDisplayText() const;

    friend bool operator==(const TZipCodeClass &, const TZipCodeClass &) = default;
};

// The addresses of one postal-code look-up.
class TPostalDataModul {
public:
    QList<TZipCodeClass> Addresses;

    // Fills the list from a reply: one address per non-empty line, its
    // fields cut at ";" and trimmed. The text is decoded by its byte-order
    // mark, else as the system's single-byte code page.
    void ReadReply(const QByteArray &bytes);
    // Asks the service for the addresses of a code. Raises Exception when no
    // service is configured or the request failed; the list is then empty.
    void Fetch(const WebServiceSettings &service, const QString &zipCode);
};

// The request address: the endpoint, the service's path and the code
// percent-encoded as a query value.
QString PostalCodeRequestAddress(const QString &endpoint, const QString &zipCode);
