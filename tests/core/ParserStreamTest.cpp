// The text-catalogue tokenizer: quoted texts, integers and numbers with their
// error numbers, comments, the item header with its directives, nested
// include files, and the writers whose output the reader takes back.

#include "HungarianLocale.h"

#include "core/Exception.h"
#include "core/MultiLanguageString.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Each test writes small catalogue files into its own temporary folder and reads them with
// TParserStream. The installed error texts are short and distinct, so a message shows the error
// number, the file and the line at once.
class ParserStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &lang = languages.Add(QStringLiteral("Magyar"), true, true);
        for (int n = 0; n <= 5; ++n)
            lang.SetText(QStringLiteral("IDS_TEXTCONVERTERROR+") + QString::number(n),
                         QStringLiteral("E%1 %s:%d").arg(n));
        lang.SetText(QStringLiteral("IDS_TEXTINCLUDEDEPTH"), QStringLiteral("depth %s:%d"));
        lang.SetText(QStringLiteral("IDS_TEXTDATEERROR"), QStringLiteral("date %s:%d"));
        lang.SetText(QStringLiteral("IDS_TEXTINTEGERRANGE"), QStringLiteral("range %s:%d"));
        languages.Install();
    }

    // A file of the folder, in the ANSI code page unless given as bytes.
    QString Write(const QString &name, const QString &text)
    {
        // TParserStream assumes the ANSI code page when a file has no byte order mark, so letters
        // such as Ő survive the trip.
        return WriteBytes(name, CodePage::Encode(CodePage::Ansi, text));
    }
    QString WriteBytes(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // The destructor closes the file on return, so the bytes are on disk before a test opens
        // the path. Truncate lets a loop reuse one file name.
        QFile file(path);
        // An ASSERT can't stand here, because it returns without a value and this function returns
        // a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The message of the error the call raises; empty when it raises none.
    static QString ErrorOf(const std::function<void()> &f)
    {
        // Only Exception is turned into a message; anything else passes through to gtest and fails
        // the test.
        try {
            f();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    }

    // Removes the folder with its files when the fixture goes, after the streams local to the test
    // are gone.
    QTemporaryDir dir;
    TestLanguages languages;
};

TEST_F(ParserStreamTest, QuotedTextsIntegersAndNumbers)
{
    // An escaped quote inside the text, then an integer on the same line; a
    // comment directly after a quoted text; numbers in every accepted form.
    TParserStream p(Write(QStringLiteral("t.txt"),
                          QStringLiteral("; a comment line\r\n"
                                         "\"a \\\"b\\\" c\\\\d\" 12\r\n"
                                         "  \"x\"; the comment\r\n"
                                         "\t-7\t\"Ő\"\r\n"
                                         "1,5 1.5 +1.5e+2 -.5 2E3 70000\r\n")));
    QString text;
    qint16 value = 0;
    p >> text >> value;
    // The doubled backslash of the file becomes a single one, and the escaped quotes do not end
    // the text.
    EXPECT_EQ(text, QStringLiteral("a \"b\" c\\d"));
    EXPECT_EQ(value, 12);
    p >> text;
    EXPECT_EQ(text, QStringLiteral("x"));
    EXPECT_EQ(p.ReadShort(), -7);
    TMultiLanguageStringItem item;
    p >> item;
    // Reading into an item stores the text under the current device-database language, so the
    // lookup asks for that one.
    EXPECT_EQ(item.GetTextFor(GetDeviceDBLanguage()), QStringLiteral("Ő"));
    // Comma and point both mark decimals, a sign may lead, and the digits before the mark may be
    // missing, as in "-.5".
    const float expected[] = {1.5f, 1.5f, 150.0f, -0.5f, 2000.0f};
    for (float e : expected) {
        float v = 0;
        p >> v;
        EXPECT_FLOAT_EQ(v, e);
    }
    // A 16-bit field keeps the low 16 bits; ReadShort gives the integer as read.
    p >> value;
    // 70000 less 65536 is 4464.
    EXPECT_EQ(value, 4464);
}

TEST_F(ParserStreamTest, NumbersDoNotDependOnTheLocale)
{
    // Its decimal sign is a comma, so a conversion that followed the locale would stop at the
    // point of "2.25".
    HungarianLocale hu;
    TParserStream p(Write(QStringLiteral("t.txt"), QStringLiteral("2.25 3,75\r\n")));
    float a = 0;
    float b = 0;
    p >> a >> b;
    EXPECT_FLOAT_EQ(a, 2.25f);
    EXPECT_FLOAT_EQ(b, 3.75f);
}

TEST_F(ParserStreamTest, ATokenThatIsNotThereRaisesItsErrorWithFileAndLine)
{
    struct Case {
        const char *Text;
        char Kind; // i integer, f number, q quoted text
        const char *Error;
    };
    // clang-format off
    const Case cases[] = {
        {"12;x", 'i', "E0"},       // an integer must end at a blank or the line end
        {"x12", 'i', "E0"},
        {"+", 'i', "E0"},
        {"1e", 'f', "E1"},         // an exponent needs a digit of its own
        {".", 'f', "E1"},
        {"1.5x", 'f', "E1"},
        {"abc", 'q', "E2"},
        {"\"open", 'q', "E2"},     // no closing quote
        {"\"open\\", 'q', "E2"},   // the line ends right after a backslash
        {"; only a comment", 'q', "E3"},
        {"99999999999", 'i', "range"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The empty first line moves the tested text to the second line, which the messages call 1
        // because they count from 0.
        const QString file = Write(QStringLiteral("e.txt"), QStringLiteral("\r\n") + QString::fromUtf8(c.Text));
        TParserStream p(file);
        // The type of the variable picks the operator under test, so all three are declared and
        // Kind selects one.
        const QString error = ErrorOf([&] {
            QString t;
            float f = 0;
            qint16 i = 0;
            if (c.Kind == 'i')
                p >> i;
            else if (c.Kind == 'f')
                p >> f;
            else
                p >> t;
        });
        // E3 is raised only after the comment has been passed and the file has ended, one line
        // further on than the other errors.
        const int line = QLatin1String(c.Error) == QLatin1String("E3") ? 2 : 1;
        EXPECT_EQ(error, QString::fromUtf8(c.Error) + QLatin1Char(' ') + file + QLatin1Char(':') +
                             QString::number(line))
            << c.Text;
    }
}

TEST_F(ParserStreamTest, HeadersDirectivesAndIncludes)
{
    // This header stands on a single line, while the one in top.txt is spread over several with
    // comments between: line breaks do not matter between the fields.
    Write(QStringLiteral("inner.txt"), QStringLiteral("\"KALVEND32MATERIAL\" 1 2023 5 6 \"Belső\\\\Sub\" \"B\"\r\n"
                                                      "\"END\"\r\n"));
    const QString top = Write(QStringLiteral("top.txt"),
                              QStringLiteral("\"KALVEND32MATERIAL\" 0\t; comment\r\n"
                                             "2024 1 31\t; date\r\n"
                                             "\"Falak\\\\Külső\"\t; path\r\n"
                                             "\"A \\\"1\\\"\"\t; name\r\n"
                                             "\r\n"
                                             "\"INCLUDE\" \"inner.txt\"\r\n"
                                             "\"AUTOYES\"\r\n"
                                             "\"RESET\"\r\n"
                                             "\"END\" anything after the end\r\n"));
    TParserStream p(top);
    int autoYes = 0;
    // The callback counts its calls, because "AUTOYES" is handled inside ReadItemHeader and never
    // shows in a return value.
    p.OnAutoYes = [&] { ++autoYes; };
    QString keyword;
    // Starts at -1 so that the version 0 of the file is seen to have been read.
    qint16 version = -1;
    QDate date;
    QString path;
    QString name;
    // Each call reads up to the next item header, "RESET" or the final "END"; includes are
    // followed on the way. After ItemHeader the fields are filled in.
    ASSERT_EQ(p.ReadItemHeader(keyword, version, date, path, name), TParserStream::ItemHeader);
    EXPECT_EQ(keyword, QStringLiteral("KALVEND32MATERIAL"));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(date, QDate(2024, 1, 31));
    EXPECT_EQ(path, QStringLiteral("Falak\\Külső"));
    EXPECT_EQ(name, QStringLiteral("A \"1\""));
    // The included file is read on, from a name relative to the file that
    // names it.
    ASSERT_EQ(p.ReadItemHeader(keyword, version, date, path, name), TParserStream::ItemHeader);
    // The second header came from the included file, which stays the current one until its own
    // "END".
    EXPECT_EQ(p.CurrentFile().FileName(), dir.filePath(QStringLiteral("inner.txt")));
    EXPECT_EQ(path, QStringLiteral("Belső\\Sub"));
    EXPECT_EQ(name, QStringLiteral("B"));
    EXPECT_EQ(date, QDate(2023, 5, 6));
    // Its "END" returns to the including file; "AUTOYES" answers and reading
    // goes on to "RESET".
    EXPECT_EQ(p.ReadItemHeader(keyword, version, date, path, name), TParserStream::Reset);
    EXPECT_EQ(autoYes, 1);
    // Compares addresses: with the include finished, the outer stream is its own current file
    // again.
    EXPECT_EQ(&p.CurrentFile(), &p);
    // The words after "END" on the same line raise no error.
    EXPECT_EQ(p.ReadItemHeader(keyword, version, date, path, name), TParserStream::EndOfCatalogue);
}

TEST_F(ParserStreamTest, AnIncludeWithoutEndFailsNamingTheIncludedFile)
{
    const QString inner = Write(QStringLiteral("inner.txt"), QStringLiteral("; nothing but a comment\r\n"));
    const QString top = Write(QStringLiteral("top.txt"), QStringLiteral("\"INCLUDE\" \"inner.txt\"\r\n\"END\"\r\n"));
    TParserStream p(top);
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    // The end of an included file does not count as "END": reading fails there and does not go
    // back to top.txt. The line break after the comment opens a second, empty line, so the number
    // is 2.
    EXPECT_EQ(ErrorOf([&] { p.ReadItemHeader(keyword, version, date, path, name); }),
              QStringLiteral("E3 ") + inner + QStringLiteral(":2"));
}

TEST_F(ParserStreamTest, AFileThatIncludesItselfStopsAtTheDepthLimit)
{
    const QString top = Write(QStringLiteral("self.txt"), QStringLiteral("\"INCLUDE\" \"self.txt\"\r\n\"END\"\r\n"));
    TParserStream p(top);
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    // Only the start of the message is compared, which leaves the depth itself and the reported
    // place open.
    EXPECT_TRUE(ErrorOf([&] { p.ReadItemHeader(keyword, version, date, path, name); })
                    .startsWith(QStringLiteral("depth ")));
}

TEST_F(ParserStreamTest, AnImpossibleDateAndAMissingFileAreErrors)
{
    // The other fields are well formed, so 30 February is the one thing that can fail.
    TParserStream p(Write(QStringLiteral("d.txt"), QStringLiteral("\"X\" 0 2023 2 30 \"\" \"n\"\r\n")));
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    EXPECT_TRUE(ErrorOf([&] { p.ReadItemHeader(keyword, version, date, path, name); }).startsWith(
        QStringLiteral("date ")));
    // The constructor opens the file, so the error is raised there; the test asks for some
    // message, not a certain one.
    EXPECT_FALSE(ErrorOf([&] { TParserStream missing(dir.filePath(QStringLiteral("none.txt"))); }).isEmpty());
}

TEST_F(ParserStreamTest, AByteOrderMarkSelectsTheEncoding)
{
    // These three bytes are the UTF-8 mark. They must select the encoding without becoming part of
    // the text.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += QStringLiteral("\"Ő ű €\"").toUtf8();
    TParserStream p(WriteBytes(QStringLiteral("u.txt"), bytes));
    QString text;
    p >> text;
    EXPECT_EQ(text, QStringLiteral("Ő ű €"));
    // Without a mark the ANSI code page is read.
    TParserStream q(WriteBytes(QStringLiteral("a.txt"), QByteArray("\"\xD5\"")));
    QByteArray narrow;
    q >> narrow;
    // Reading into a QByteArray gives the text as ANSI bytes.
    EXPECT_EQ(narrow, QByteArray("\xD5"));
}

TEST_F(ParserStreamTest, FormatErrorOfTheLoaderNamesTheTopFile)
{
    const QString top = Write(QStringLiteral("t.txt"), QStringLiteral("\r\n\"WHAT\" 0 2024 1 1 \"\" \"n\"\r\n1\r\n"));
    TParserStream p(top);
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    // An unknown keyword is accepted here; ReadItemHeader leaves judging it to its caller, which
    // can then report it with FormatError.
    p.ReadItemHeader(keyword, version, date, path, name);
    // FormatError returns the message without throwing it. The header is on the second line, hence
    // 1, and the item data below it is still unread.
    EXPECT_EQ(p.FormatError(4), QStringLiteral("E4 ") + top + QStringLiteral(":1"));
}

TEST_F(ParserStreamTest, WritersProduceWhatTheReaderReadsBack)
{
    TPrintfStringStream out;
    out.PlainText = true;
    // The first line is passed ready-made, with its own quotes and comment. The date, path and
    // name are passed raw, and the writer adds quotes, escapes and comments to them.
    WriteCatalogueHeader(out, QStringLiteral("\"KALVEND32MATERIAL\" 1\t; anyag"), QDate(2024, 3, 9),
                         QStringLiteral("Falak\\Külső"), QStringLiteral("Név \"idézőjellel\""));
    WriteCatalogueShort(out, -3);
    WriteCatalogueInt(out, 123456);
    WriteCatalogueFloat(out, 0.1f);
    WriteCatalogueFloat(out, 1234567.0f);
    WriteCatalogueFloat(out, 1.0e-7f);
    WriteCatalogueQuoted(out, QStringLiteral("a\\b"));
    // Written as it stands; this "END" is what lets the last ReadItemHeader below report the end
    // of the catalogue.
    WriteCatalogueText(out, QStringLiteral("\r\n\"END\"\r\n"));
    const QString text = CodePage::Decode(CodePage::Ansi, out.Data());
    // Fixes the exact layout: each header field on its own line, an empty line, then values
    // separated by tabs, with a decimal point.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"KALVEND32MATERIAL\" 1\t; anyag\r\n"
                                               "2024 3 9\t; adatellenőrzés dátuma\r\n"
                                               "\"Falak\\\\Külső\"\t; csoportnév\r\n"
                                               "\"Név \\\"idézőjellel\\\"\"\t; elemnév\r\n\r\n"
                                               "-3\t123456\t0.1\t")))
        << text.toStdString();

    // The output is already encoded, so it goes through WriteBytes; Write would take text and
    // encode it again.
    TParserStream p(WriteBytes(QStringLiteral("w.txt"), out.Data()));
    QString keyword, path, name;
    qint16 version = 0;
    QDate date;
    ASSERT_EQ(p.ReadItemHeader(keyword, version, date, path, name), TParserStream::ItemHeader);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(date, QDate(2024, 3, 9));
    EXPECT_EQ(path, QStringLiteral("Falak\\Külső"));
    EXPECT_EQ(name, QStringLiteral("Név \"idézőjellel\""));
    qint16 s = 0;
    // After the header the stream stands at the first value, so the values must be read in the
    // order they were written.
    p >> s;
    EXPECT_EQ(s, -3);
    // ReadShort is used because 123456 is too large for a 16-bit variable, which would keep only
    // its low bits.
    EXPECT_EQ(p.ReadShort(), 123456);
    float f = 0;
    p >> f;
    EXPECT_FLOAT_EQ(f, 0.1f);
    p >> f;
    // Floats are written with six significant digits, so 1234567 comes back as 1234570.
    EXPECT_FLOAT_EQ(f, 1234570.0f);
    p >> f;
    EXPECT_NEAR(f, 1.0e-7f, 1e-12);
    QString q;
    p >> q;
    // The quoted writer doubles the backslash and the reader undoes it.
    EXPECT_EQ(q, QStringLiteral("a\\b"));
    EXPECT_EQ(p.ReadItemHeader(keyword, version, date, path, name), TParserStream::EndOfCatalogue);
}

} // namespace
