#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The words of a PDF as poppler's pdftotext -bbox places them, in points
// from the page's top left corner.
struct PdfWord {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    QString Text;
};
struct PdfWordPage {
    double Width = 0, Height = 0;
    std::vector<PdfWord> Words;
};

// True when pdftotext and pdffonts are installed (the callers skip else).
bool PdfToolsInstalled();
// The pages of the PDF bytes; empty when pdftotext fails.
std::vector<PdfWordPage> ReadPdfWords(const QByteArray &pdf);
// The base names of the fonts the PDF embeds ("LiberationSerif-Bold"),
// without the subset prefix, as pdffonts lists them.
QStringList PdfFontNames(const QByteArray &pdf);
// The words of a page on the line of the word (their boxes share most of
// its height), left to right.
std::vector<PdfWord> WordsOnLineOf(const PdfWordPage &page, const PdfWord &word);
// The first word of the pages with the text, and its page; nullptr when none.
const PdfWord *FindPdfWord(const std::vector<PdfWordPage> &pages, const QString &text, size_t *page = nullptr);
