// The file dialogs' filters are texts of the language files: no filter
// ("XML fájlok (*.xml)|*.xml") is written into the program's source, so that
// every interface language shows its own. Comments may quote one.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The filters given in the source for what has no words to translate: the
// project files' fallback when the language lacks its filter.
bool LanguageNeutral(const QString &literal)
{
    return literal == QStringLiteral("\"Kalvend (*.kxp)|*.kxp\"");
}

// The string literals of a line that hold a file pattern in parentheses.
QStringList FilterLiterals(QString line)
{
    const qsizetype comment = line.indexOf(QStringLiteral("//"));
    if (comment >= 0 && line.left(comment).count(QLatin1Char('"')) % 2 == 0)
        line.truncate(comment);
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\]|\\.)*")"));
    QStringList found;
    for (auto it = literal.globalMatch(line); it.hasNext();) {
        const QString text = it.next().captured(0);
        if (text.contains(QStringLiteral("(*.")) && !LanguageNeutral(text))
            found << text;
    }
    return found;
}

TEST(FileFilterTexts, TheLineScanFindsAFilterOutsideComments)
{
    EXPECT_EQ(FilterLiterals(QStringLiteral(R"(    r.Filter = QStringLiteral("Program fájlok (*.exe)|*.exe");)")).size(), 1);
    EXPECT_EQ(FilterLiterals(QStringLiteral(R"(    x = Tr("IDS_PDF"); // "PDF fájlok (*.pdf)|*.pdf")")).size(), 0);
    EXPECT_EQ(FilterLiterals(QStringLiteral(R"(// the form "XML fájlok (*.xml)|*.xml")")).size(), 0);
    EXPECT_EQ(FilterLiterals(QStringLiteral(R"(    f = QStringLiteral("Kalvend (*.kxp)|*.kxp");)")).size(), 0);
}

TEST(FileFilterTexts, NoFilterIsWrittenIntoTheSource)
{
    QStringList found;
    int files = 0;
    QDirIterator it(QStringLiteral(KV_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
        ++files;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine());
            for (const QString &literal : FilterLiterals(line))
                found << QStringLiteral("%1:%2: %3").arg(path.mid(int(qstrlen(KV_SOURCE_ROOT)) + 1)).arg(number).arg(literal);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

} // namespace
