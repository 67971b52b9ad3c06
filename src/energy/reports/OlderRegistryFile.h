#pragma once

#include "CertificateReports.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The registry file of a building's certificate under the rules before
// 2023: the document "adatlap" (type "ET", format 1.1 under the first rule
// set, else 2.0) with the certificate element, the certificate itself as
// the building's energy-certificate report in PDF, the building's attached
// PDF files merged behind it. The building is calculated first; a building
// whose primary energy's sum lacks a part gets no document (empty), and
// refusal, when given, the lines that say what it lacks.
QByteArray OlderRegistryDocument(const CertificateReportRequest &request, const QString &programVersion,
                                 QStringList *refusal = nullptr);
// The same written to the file: through a new file renamed into place, so
// that a failed write leaves the old file as it was. False, after telling
// the user why, when it cannot be written.
bool WriteOlderRegistryFile(const QString &fileName, const CertificateReportRequest &request,
                            const QString &programVersion);
