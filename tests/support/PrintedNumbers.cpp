/*
 * Finds decimal numbers in a printed text by their separator and fails the running test when the
 * document's language does not use it. Dates and the program's version are cut from a copy of the
 * text first, then a pattern for points or commas collects what is left.
 */
#include "PrintedNumbers.h"

#include "core/Languages.h"
#include "core/ProgramVersionNumber.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

QStringList PrintedNumbersWith(const QString &text, const QRegularExpression &number)
{
    // A date of the Hungarian style, year first, is no number.
    static const QRegularExpression date(QStringLiteral(R"(\b\d{4}\.\d{2}\.\d{2}\.?)"));
    QString rest = text;
    rest.remove(date);
    rest.remove(ProgramVersionNumber() + QStringLiteral(" ("));
    QStringList found;
    for (auto it = number.globalMatch(rest); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

} // namespace

QStringList PointDecimalNumbers(const QString &text)
{
    // The lookarounds refuse parts of longer groups: in "1.2.3" neither "1.2" nor "2.3" counts. A
    // point that ends a sentence does no harm, so "0.238." still gives "0.238".
    static const QRegularExpression number(QStringLiteral(R"((?<![\d.])\d+\.\d+(?!\.?\d))"));
    return PrintedNumbersWith(text, number);
}

QStringList CommaDecimalNumbers(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"((?<![\d,])\d+,\d+(?!,?\d))"));
    return PrintedNumbersWith(text, number);
}

void ExpectTheDocumentLanguagesSeparator(const QString &text)
{
    const TLanguage *language = Languages().Second();
    const QString number = language ? language->Number : QString();
    if (number == QLatin1String("1038")) {
        // Joining the finds shows all of them in one failure message.
        EXPECT_EQ(PointDecimalNumbers(text).join(QStringLiteral(" | ")).toStdString(), "")
            << "decimal points in a Hungarian document:\n"
            << text.toStdString();
    } else if (number == QLatin1String("1033") || number == QLatin1String("2057")) {
        EXPECT_EQ(CommaDecimalNumbers(text).join(QStringLiteral(" | ")).toStdString(), "")
            << "decimal commas in an English document:\n"
            << text.toStdString();
    }
}
