#pragma once

// The words of a PDF as poppler's pdftotext reads them, outside the painter
// that drew them: each word's box on its page, and the page's lines.

#include <QString>
#include <QStringList>

#include <vector>

struct WordBox {
    double Left, Top, Right, Bottom;
    QString Text;
};
struct PdfPage {
    double Width = 0, Height = 0;
    std::vector<WordBox> Words;
};

// The word boxes of every page as pdftotext -bbox gives them; what poppler
// says on reading the file (a syntax warning of a malformed part) in
// warnings.
std::vector<PdfPage> ReadWordBoxes(const QString &program, const QString &pdf, QString &error, QString &warnings);

// The page's lines: words whose boxes share most of their height, left to
// right, joined with blanks, from the top of the page down.
QStringList PageLines(const PdfPage &page);

// Boxes overlap when they share more than a point in both directions: pages
// place texts on whole points, so a text after another (a superscript after
// its letter) may touch it by less than that.
constexpr double Hair = 1.0;

// A superscript or subscript (a word set smaller than its neighbour on the
// same line) is placed after the text before it, and the text after it
// after it: their boxes may touch but not overlap beyond rounding.
constexpr double ScriptTolerance = 0.25;

// Two words share a line.
bool SameLine(const WordBox &a, const WordBox &b);
// A script's box is clearly lower than the text's around it.
bool OneIsScript(const WordBox &a, const WordBox &b);
// How far two words print into each other ("" when they do not): beyond a
// hair in both directions, or a script into its neighbour.
QString WordsOverlap(const WordBox &a, const WordBox &b);
