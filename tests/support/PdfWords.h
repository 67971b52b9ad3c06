#pragma once

// The words of a PDF as poppler reads them, outside the painter that drew
// them: each word's box on its page (pdftotext -bbox), the page's lines, and
// the fonts the file holds (pdffonts).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A word's box, in points from the page's top left corner.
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
// The pages of the PDF file as pdftotext -bbox gives them; empty when
// pdftotext fails (its message in *error). What poppler says on reading the
// file (a syntax warning of a malformed part) in *warnings.
std::vector<PdfWordPage> ReadPdfWordFile(const QString &file, QString *error = nullptr, QString *warnings = nullptr);
// The same of the PDF bytes.
std::vector<PdfWordPage> ReadPdfWords(const QByteArray &pdf);

// One font of a PDF as pdffonts lists it.
struct PdfFont {
    // The base name without the subset prefix ("LiberationSerif-Bold").
    QString Name;
    // pdffonts' "emb" column.
    bool Embedded = false;
};
// The fonts of the PDF file; empty when pdffonts fails (*ok false).
std::vector<PdfFont> PdfFileFonts(const QString &file, bool *ok = nullptr);
// The base names of the fonts the PDF bytes hold.
QStringList PdfFontNames(const QByteArray &pdf);

// The words of a page on the line of the word (their boxes share most of
// its height), left to right.
std::vector<PdfWord> WordsOnLineOf(const PdfWordPage &page, const PdfWord &word);
// The first word of the pages with the text, and its page; nullptr when none.
const PdfWord *FindPdfWord(const std::vector<PdfWordPage> &pages, const QString &text, size_t *page = nullptr);
// The page's lines: words whose bottoms lie within 1.5 points, left to
// right, joined with blanks, from the top of the page down.
QStringList PageLines(const PdfWordPage &page);

// Boxes overlap when they share more than a point in both directions: pages
// place texts on whole points, so a text after another (a superscript after
// its letter) may touch it by less than that.
constexpr double Hair = 1.0;

// A superscript or subscript (a word set smaller than its neighbour on the
// same line) is placed after the text before it, and the text after it
// after it: their boxes may touch but not overlap beyond rounding.
constexpr double ScriptTolerance = 0.25;

// Two words share a line (their boxes more than a hair of height).
bool SameLine(const PdfWord &a, const PdfWord &b);
// One of the two is set clearly smaller than the other (a script).
bool OneIsScript(const PdfWord &a, const PdfWord &b);
// How far two words print into each other ("" when they do not): beyond a
// hair in both directions, or a script into its neighbour.
QString WordsOverlap(const PdfWord &a, const PdfWord &b);
