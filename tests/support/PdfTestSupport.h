#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A valid PDF of one page per text, each page showing its text, written by
// hand so that model tests need no PDF library.
QByteArray MinimalPdf(const QStringList &pageTexts);

// The qpdf program of the system; empty when it is not installed.
QString QpdfProgram();
// Runs qpdf with the arguments; its exit code (-1 when it could not run)
// and, when asked, what it printed.
int RunQpdf(const QStringList &arguments, QString *output = nullptr);
// The texts of MinimalPdf pages as they stand in the document, in page
// order (read through qpdf's QDF form); empty when qpdf fails.
QStringList PdfPageTexts(const QByteArray &pdf);
