#pragma once

#include <QString>
#include <QStringList>

// Collects the cost-estimate identifiers of the catalogue items for the link
// file of the cost-estimating program (".ocs"): a line that holds ";" at its
// second character or later names the identifier before it. Identifiers the
// file does not hold yet are appended as "identifier;<tab>text".
class TCalcCollector {
public:
    // Reads the identifiers of the file; raises when it cannot be read.
    explicit TCalcCollector(const QString &fileName);

    // Offers one identifier; empty ones, piece-list references ("@..."),
    // those of the file (letter case not counted) and those already offered
    // are passed over.
    void Add(const QString &identifier, const QString &text);
    // Appends the new identifiers. The file is written beside the old one
    // and renamed over it, so a failed write leaves it as it was; raises on
    // failure.
    void WriteFile();

    const QStringList &NewIdentifiers() const { return m_newIdentifiers; }
    const QStringList &NewTexts() const { return m_newTexts; }

private:
    // The file's lines and whether it began with a UTF-8 byte-order mark.
    QStringList ReadLines(bool &utf8) const;

    QString m_fileName;
    QStringList m_fileIdentifiers;
    QStringList m_newIdentifiers;
    QStringList m_newTexts;
};
