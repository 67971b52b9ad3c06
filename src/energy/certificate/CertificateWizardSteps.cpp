/*
 * Brings a certificate building into line with its own settings and the project data, and forms
 * the name a chosen file is stored under. The three functions keep no shared state and need no
 * order of calls.
 */
#include "CertificateWizardSteps.h"

#include "model/buildings/Building.h"
#include "storage/ProjektData.h"

#include <QDir>
#include <QFileInfo>

void DeriveCertificateCalcModes(Building &building)
{
    qint16 &modes = building.Documentation.CalcModes;
    if (building.ETFlags & 2)
        modes |= 0x02;
    else
        modes &= ~0x02;
    // The comparison is strict: with HCalcMode 1, a dTWinter of 8.0 clears the bit and 8.5 sets
    // it.
    if ((building.HCalcMode == 1 && building.dTWinter > 8.0f) || building.HCalcMode == 2)
        modes |= 0x04;
    else
        modes &= ~0x04;
}

void FillCertificateDocumentation(Building &building, const TProjektData &data)
{
    const auto block = [&data](int n) {
        QString text;
        for (const QString &line : data.ReportLines(n))
            text += line + QStringLiteral("\r\n");
        return text;
    };
    Building::DocumentationGroup &d = building.Documentation;
    // Only empty texts are filled, so what the user typed survives a repeated call.
    if (d.Building.isEmpty())
        d.Building = block(0);
    if (d.Customer.isEmpty())
        d.Customer = block(1);
    if (d.Planer.isEmpty())
        d.Planer = block(2);
    if (d.Date.isEmpty())
        d.Date = data.Date;
}

QString CertificateStoredFileName(const QString &file, const QString &projectFolder, bool fullPath)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    if (fullPath || projectFolder.isEmpty())
        return absolute;
    const QString relative = QDir(projectFolder).relativeFilePath(absolute);
    // On Windows a file on another drive has no relative path and comes back absolute.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return absolute;
    return QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
}
