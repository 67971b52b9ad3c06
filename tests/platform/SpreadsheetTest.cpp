/*
 * Checks reading and writing of workbooks as xlsx, ods and csv, from files and from bytes in
 * memory. Fixtures serve reading and refusal; for writing, the tests save a workbook built in
 * memory, inspect the parts of the archive and load it again to compare the cells.
 * SpreadsheetError describes a failure by a kind plus a text, and the refusal test checks both.
 * TExcelApp and TExcelSheet are used with workbook and sheet numbers that count from one, while
 * cells and the Sheets container count from zero.
 */
#include "platform/Spreadsheet.h"
#include "platform/Xml.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <stdexcept>

// The fixtures are made by tools/make_spreadsheet_fixtures.py.

namespace {

QString SheetFixture(const char *name)
{
    return QStringLiteral(KV_TEST_DATA "/spreadsheet/") + QLatin1String(name);
}

QByteArray FixtureBytes(const char *name)
{
    QFile file(SheetFixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the process-wide default locale for as long as the object lives. It ends with the C locale
// and not with the one found before, so scopes cannot be nested.
struct LocaleScope {
    explicit LocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(Spreadsheet, ReadsTheRoomListOfBothFormats)
{
    // Hungarian writes a decimal comma, so the number 2.7 must give the text 2,7 while CellNumber
    // still gives 2.7.
    const LocaleScope hungarian(QLocale::Hungarian);
    for (const char *name : {"rooms.xlsx", "rooms.ods"}) {
        SCOPED_TRACE(name);
        SpreadsheetWorkbook book;
        SpreadsheetError error;
        ASSERT_TRUE(book.Load(SheetFixture(name), &error)) << error.Detail.toStdString();
        ASSERT_EQ(book.Sheets.size(), 3u);
        EXPECT_EQ(book.Sheets[0].Name, "Locations");
        EXPECT_EQ(book.Sheets[2].Name, "Walls");
        const SpreadsheetSheet &rooms = book.Sheets[0];
        EXPECT_EQ(rooms.CellText(0, 0), QString::fromUtf8("Funkció"));
        EXPECT_EQ(rooms.CellText(1, 0), "Nappali"); // rich-text runs, cells without references
        EXPECT_EQ(rooms.CellText(2, 2), " R2 ");    // blanks kept
        EXPECT_EQ(rooms.CellNumber(1, 3), 2.7);
        EXPECT_EQ(rooms.CellText(1, 3), "2,7");     // a number in the user's locale
        EXPECT_EQ(rooms.CellText(2, 3), "2,6");     // a text stays as written
        EXPECT_EQ(rooms.CellText(1, 4), "");
        EXPECT_EQ(rooms.CellText(2, 12), "2,6*8");
        EXPECT_EQ(rooms.RowCount(), 3);             // the repeated empty rows hold no cells
        // Indexes start at 0 and the counts are one past the last cell in use: cell (2, 12) makes
        // 3 rows and 13 columns.
        EXPECT_EQ(rooms.ColumnCount(), 13);
        EXPECT_EQ(book.Sheets[1].CellNumber(2, 8), 90.7);
        EXPECT_EQ(book.Sheets[2].CellText(3, 13), "");
        EXPECT_EQ(book.Sheets[2].CellText(4, 13), QString::fromUtf8("Külső fal"));
    }
}

TEST(Spreadsheet, WrittenFilesAreSoundAndReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SpreadsheetWorkbook book;
    // first is read again after the second AddSheet, so sheets already in the book have to stay
    // where they are in memory.
    SpreadsheetSheet &first = book.AddSheet(QString::fromUtf8("Helyiségek"));
    first.SetText(0, 0, QString::fromUtf8("Név & <jel> \"idéző\"; őű"));
    first.SetText(0, 1, QStringLiteral("két\nsor"));
    first.SetText(0, 2, QStringLiteral("  blank"));
    first.SetNumber(1, 0, 0.1);
    first.SetNumber(1, 1, -1.5e-7);
    first.SetNumber(1, 2, 12345678.9);
    // Index 30 is 26 + 4, which gives the letters AE, and row index 5 is row 6. The empty cells
    // before it check that a position survives the gaps.
    first.SetText(5, 30, QStringLiteral("AE6"));
    book.AddSheet(QStringLiteral("Second")).SetNumber(0, 0, 3);

    SpreadsheetError missing;
    EXPECT_FALSE(book.Save(dir.filePath(QStringLiteral("no/such/folder.xlsx")), &missing));
    // CannotRead also stands for a target that cannot be written.
    EXPECT_EQ(missing.Code, SpreadsheetError::CannotRead);

    // findExecutable gives an empty path when the tool is not installed; the checks that use it
    // are then left out, and the rest still run.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    for (const char *suffix : {"xlsx", "ods", "csv"}) {
        SCOPED_TRACE(suffix);
        const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(suffix));
        SpreadsheetError error;
        ASSERT_TRUE(book.Save(path, &error)) << error.Detail.toStdString();
        // True only if both bits are set. The file must not keep the owner-only access that
        // temporary files usually get.
        EXPECT_TRUE(QFileInfo(path).permission(QFileDevice::ReadGroup | QFileDevice::ReadOther));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".kv-sheet")).size(), 0);
        const bool zipped = QLatin1String(suffix) != QLatin1String("csv");
        if (zipped) {
            if (!unzip.isEmpty()) {
                QProcess test;
                test.start(unzip, {QStringLiteral("-tq"), path});
                ASSERT_TRUE(test.waitForFinished(30000));
                EXPECT_EQ(test.exitCode(), 0) << test.readAll().toStdString();
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TZipArchive zip;
            ASSERT_TRUE(zip.Open(file.readAll()));
            if (QLatin1String(suffix) == QLatin1String("ods")) {
                // The OpenDocument package format wants this entry first, so that the type can be
                // told from the start of the file.
                EXPECT_EQ(zip.Entry(0).Name, "mimetype");
            }
            for (qsizetype i = 0; i < zip.Count(); ++i) {
                if (!zip.Entry(i).Name.endsWith(QLatin1String(".xml")) && !zip.Entry(i).Name.endsWith(QLatin1String(".rels")))
                    continue;
                const std::optional<QByteArray> part = zip.Extract(i, TZipArchive::DefaultLimit);
                ASSERT_TRUE(part);
                XmlDocument doc;
                QString reason;
                EXPECT_TRUE(doc.Parse(*part, &reason)) << zip.Entry(i).Name.toStdString() << reason.toStdString();
                if (!xmllint.isEmpty()) {
                    QProcess lint;
                    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("-")});
                    lint.write(*part);
                    // xmllint reads its standard input to the end, so without this it would wait
                    // until the timeout.
                    lint.closeWriteChannel();
                    ASSERT_TRUE(lint.waitForFinished(30000));
                    EXPECT_EQ(lint.exitCode(), 0) << zip.Entry(i).Name.toStdString() << lint.readAllStandardError().toStdString();
                }
            }
        }
        SpreadsheetWorkbook back;
        ASSERT_TRUE(back.Load(path, &error)) << error.Detail.toStdString();
        // Separated text holds a single sheet, so only the first is written, and its name comes
        // from the file name out.csv.
        ASSERT_EQ(back.Sheets.size(), zipped ? 2u : 1u);
        const SpreadsheetSheet &sheet = back.Sheets[0];
        EXPECT_EQ(sheet.Name, zipped ? QString::fromUtf8("Helyiségek") : QStringLiteral("out"));
        for (const auto &[at, cell] : first.Cells()) {
            EXPECT_EQ(sheet.CellText(at.first, at.second), cell.Text) << at.first << "," << at.second;
            if (zipped) {
                EXPECT_EQ(sheet.CellNumber(at.first, at.second), cell.Number) << at.first << "," << at.second;
            }
        }
        // The loop above looks only at cells that were written; the equal count rules out
        // additional ones, such as empty cells filling the gaps.
        EXPECT_EQ(sheet.Cells().size(), first.Cells().size());
        if (zipped) {
            EXPECT_EQ(back.Sheets[1].CellNumber(0, 0), 3.0);
        }
    }
}

TEST(Spreadsheet, ReadsSeparatedText)
{
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QList<QStringList> Rows;
    };
    // The separator is found from the bytes. In 2,5;3,75 the semicolon wins over the commas, which
    // leaves two fields instead of three, and a tab wins over the comma in b,c. Bytes that are not
    // valid UTF-8 are read as windows-1250, where F5 and FB are ő and ű. Only the fields listed in
    // Rows are compared, cell by cell.
    const Case cases[] = {
        {"semicolons, quoted separator", "a;\"b;c\";d\n1;2;3\n", {{"a", "b;c", "d"}, {"1", "2", "3"}}},
        {"commas, CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"BOM", "\xEF\xBB\xBFN\xC3\xA9v;x\n", {{QString::fromUtf8("Név"), "x"}}},
        {"doubled quotes, line break inside quotes", "\"say \"\"hi\"\"\";\"two\r\nlines\"\n",
         {{"say \"hi\"", "two\r\nlines"}}},
        {"decimal commas beside semicolons", "2,5;3,75\n", {{"2,5", "3,75"}}},
        {"tabs", "a\tb,c\n", {{"a", "b,c"}}},
        {"windows-1250", "\xF5\xFB;x", {{QString::fromUtf8("őű"), "x"}}},
        {"empty fields and no last line end", ";b;\n;;c", {{"", "b"}, {"", "", "c"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SpreadsheetWorkbook book;
        SpreadsheetError error;
        ASSERT_TRUE(book.ReadBytes(SpreadsheetFormat::Csv, c.Bytes, &error)) << error.Detail.toStdString();
        ASSERT_EQ(book.Sheets.size(), 1u);
        const SpreadsheetSheet &sheet = book.Sheets[0];
        // A line end after the last row adds no row: a,b and c,d with two line ends make 2 rows,
        // not 3.
        EXPECT_EQ(sheet.RowCount(), c.Rows.size());
        for (int r = 0; r < c.Rows.size(); ++r)
            for (int col = 0; col < c.Rows[r].size(); ++col)
                EXPECT_EQ(sheet.CellText(r, col), c.Rows[r][col]) << r << "," << col;
    }
}

TEST(Spreadsheet, RefusesWhatIsNoSoundWorkbook)
{
    QByteArray flipped = FixtureBytes("rooms.xlsx");
    // A byte inside the workbook part's packed data: its check sum fails.
    const qsizetype at = flipped.indexOf("xl/workbook.xml") + 20;
    flipped[at] = char(flipped[at] ^ 0x55);
    struct Case {
        const char *Name;
        SpreadsheetFormat Format;
        QByteArray Bytes;
        SpreadsheetError::Kind Kind;
        const char *Detail;
    };
    // Format is given by hand, so it can contradict the bytes: rooms.ods passed as Xlsx has to be
    // reported as Foreign, not as Damaged. Detail is a piece of the expected message. The binary
    // csv text is built with its length of 5, as a plain literal would end at the zero byte and
    // leave only a;b, which is sound csv.
    const Case cases[] = {
        {"no archive", SpreadsheetFormat::Xlsx, "PK\3\4 this is not one", SpreadsheetError::Damaged, "ZIP"},
        {"truncated", SpreadsheetFormat::Xlsx, FixtureBytes("rooms.xlsx").left(1500), SpreadsheetError::Damaged, "ZIP"},
        {"truncated ods", SpreadsheetFormat::Ods, FixtureBytes("rooms.ods").left(700), SpreadsheetError::Damaged, "ZIP"},
        {"corrupted entry", SpreadsheetFormat::Xlsx, flipped, SpreadsheetError::Damaged, "part"},
        {"encrypted workbook", SpreadsheetFormat::Xlsx, FixtureBytes("encrypted.xlsx"), SpreadsheetError::Encrypted,
         "encrypted"},
        {"old binary workbook", SpreadsheetFormat::Xlsx, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, 0),
         SpreadsheetError::Foreign, ".xls"},
        {"encrypted ods", SpreadsheetFormat::Ods, FixtureBytes("encrypted.ods"), SpreadsheetError::Encrypted,
         "content.xml"},
        {"unpacks too far", SpreadsheetFormat::Ods, FixtureBytes("bomb.ods"), SpreadsheetError::TooLarge, "content.xml"},
        {"repeated over a whole sheet", SpreadsheetFormat::Ods, FixtureBytes("repeated.ods"), SpreadsheetError::TooLarge,
         "cells"},
        {"a text document", SpreadsheetFormat::Xlsx, FixtureBytes("document.xlsx"), SpreadsheetError::Foreign, "document"},
        {"entity declaration", SpreadsheetFormat::Xlsx, FixtureBytes("entity.xlsx"), SpreadsheetError::Damaged, "entit"},
        {"ods named xlsx", SpreadsheetFormat::Xlsx, FixtureBytes("rooms.ods"), SpreadsheetError::Foreign, "OpenDocument"},
        {"xlsx named ods", SpreadsheetFormat::Ods, FixtureBytes("rooms.xlsx"), SpreadsheetError::Foreign, "Office Open XML"},
        {"binary csv", SpreadsheetFormat::Csv, QByteArray("a;b\0c", 5), SpreadsheetError::Foreign, "binary"},
        {"open quote in csv", SpreadsheetFormat::Csv, "a;\"b\n", SpreadsheetError::Damaged, "quoted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // FixtureBytes gives an empty array for a missing file, and a refusal of that would say
        // nothing about the case.
        ASSERT_FALSE(c.Bytes.isEmpty());
        SpreadsheetWorkbook book;
        SpreadsheetError error;
        EXPECT_FALSE(book.ReadBytes(c.Format, c.Bytes, &error));
        EXPECT_EQ(error.Code, c.Kind) << error.Detail.toStdString();
        EXPECT_TRUE(error.Detail.contains(QLatin1String(c.Detail))) << error.Detail.toStdString();
        EXPECT_TRUE(book.Sheets.empty());
    }
    SpreadsheetWorkbook book;
    SpreadsheetError error;
    EXPECT_FALSE(book.Load(SheetFixture("missing.xlsx"), &error));
    EXPECT_EQ(error.Code, SpreadsheetError::CannotRead);
    // ReadBytes is told the format, Load has to work it out, and an xml file is none of the three.
    EXPECT_FALSE(book.Load(QStringLiteral(KV_TEST_DATA "/cad/arcad-office.xml"), &error));
    EXPECT_EQ(error.Code, SpreadsheetError::UnknownFormat);
}

TEST(Spreadsheet, ColumnLettersAndIndexes)
{
    // Letters count as digits from 1 to 26 in base 26, less 1 at the end: BA is 2 * 26 + 1 - 1 =
    // 52 and ZZ is 26 * 26 + 26 - 1 = 701. ABC gives 27 like AB, so its third letter does not
    // count. Small letters count as capitals, and a dash stands for no column, -1.
    const std::pair<const char *, int> cases[] = {{"-", -1}, {"A", 0},  {"Z", 25},  {"AA", 26}, {"AZ", 51},
                                                  {"BA", 52}, {"ZZ", 701}, {"ab", 27}, {"ABC", 27}, {"a", 0}};
    for (const auto &[letters, index] : cases)
        EXPECT_EQ(ExcelColumnIndex(QLatin1String(letters)), index) << letters;
    // Covers the dash and all names of one and two letters, 26 + 676 = 702 of them.
    for (int index = -1; index <= 701; ++index)
        ASSERT_EQ(ExcelColumnIndex(ExcelColumnText(index)), index);
    EXPECT_EQ(ExcelColumnText(-1), "-");
    EXPECT_EQ(ExcelColumnText(27), "AB");
    EXPECT_THROW(ExcelColumnIndex(QString()), std::out_of_range);
}

TEST(Spreadsheet, OpenWorkbooksCountFromOne)
{
    TExcelApp app;
    ASSERT_TRUE(app.OpenWorkbook(SheetFixture("rooms.xlsx")));
    EXPECT_FALSE(app.OpenWorkbook(SheetFixture("encrypted.xlsx")));
    EXPECT_TRUE(app.Failed);
    // Cleared by hand so that the next check of Failed speaks only for the calls in between.
    app.Failed = false;
    QStringList names;
    EXPECT_EQ(app.ListWorkbooks(names), 1);
    EXPECT_TRUE(names[0].endsWith(QLatin1String("/spreadsheet/rooms.xlsx")));
    EXPECT_EQ(app.WorksheetCount(1), 3);
    EXPECT_FALSE(app.Failed);
    // One workbook is open, as the encrypted one was not added, so number 2 gives 0 sheets and
    // sets Failed.
    EXPECT_EQ(app.WorksheetCount(2), 0);
    EXPECT_TRUE(app.Failed);

    TExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(app, names[0], 1, 2));
    EXPECT_EQ(sheet.SheetName, "Openings");
    EXPECT_EQ(sheet.CellText(0, 0), "Type");
    EXPECT_EQ(sheet.CellText(99, 99), "");
    // rooms.xlsx has three sheets, so 4 fails. The sheet opened before must be dropped, name and
    // cells alike.
    EXPECT_FALSE(sheet.Open(app, names[0], 1, 4));
    EXPECT_EQ(sheet.SheetName, "");
    EXPECT_EQ(sheet.CellText(0, 0), "");
}

// Texts holding characters XML 1.0 cannot carry; each is written with U+FFFD
// in their place, so every part of the workbook stays well-formed.
TEST(Spreadsheet, TextsWithCharactersXmlCannotHoldAreWrittenWellFormed)
{
    struct Case {
        const char *Name;
        QString Text;
    };
    // XML 1.0 allows no control characters below U+0020 but tab, line feed and carriage return,
    // and neither U+FFFE, U+FFFF nor half of a surrogate pair. The plain letters around each
    // surrogate leave it without a partner.
    const Case cases[] = {
        {"start of heading", QStringLiteral("a") + QChar(0x01) + QStringLiteral("b")},
        {"vertical tab", QStringLiteral("a") + QChar(0x0B) + QStringLiteral("b")},
        {"unit separator", QStringLiteral("a") + QChar(0x1F) + QStringLiteral("b")},
        {"U+FFFE", QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b")},
        {"U+FFFF", QStringLiteral("a") + QChar(0xFFFF) + QStringLiteral("b")},
        {"lone high surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")},
        {"lone low surrogate", QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = QStringLiteral("a") + QChar(0xFFFD) + QStringLiteral("b");
    for (const Case &c : cases) {
        SpreadsheetWorkbook book;
        SpreadsheetSheet &sheet = book.AddSheet(c.Text);
        sheet.SetText(0, 0, c.Text);
        sheet.SetText(0, 1, c.Text + QStringLiteral("\nline"));
        sheet.SetNumber(1, 0, 2.5);
        for (const char *suffix : {"xlsx", "ods"}) {
            SCOPED_TRACE(std::string(c.Name) + " " + suffix);
            const QString path = dir.filePath(QStringLiteral("bad.") + QLatin1String(suffix));
            SpreadsheetError error;
            ASSERT_TRUE(book.Save(path, &error)) << error.Detail.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TZipArchive zip;
            ASSERT_TRUE(zip.Open(file.readAll()));
            int parts = 0;
            for (qsizetype i = 0; i < zip.Count(); ++i) {
                const QString name = zip.Entry(i).Name;
                if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
                    continue;
                const std::optional<QByteArray> part = zip.Extract(i, TZipArchive::DefaultLimit);
                ASSERT_TRUE(part);
                QXmlStreamReader reader(*part);
                // atEnd() is also true after an error, so the loop ends on a malformed part and
                // hasError() tells the two apart.
                while (!reader.atEnd())
                    reader.readNext();
                EXPECT_FALSE(reader.hasError()) << name.toStdString() << ": " << reader.errorString().toStdString();
                ++parts;
            }
            // Without this an archive whose entries all fail the suffix test would pass unread.
            EXPECT_GT(parts, 1);
            SpreadsheetWorkbook back;
            ASSERT_TRUE(back.Load(path, &error)) << error.Detail.toStdString();
            ASSERT_EQ(back.Sheets.size(), 1u);
            EXPECT_EQ(back.Sheets[0].Name, kept);
            EXPECT_EQ(back.Sheets[0].CellText(0, 0), kept);
            EXPECT_EQ(back.Sheets[0].CellText(0, 1), kept + QStringLiteral("\nline"));
            EXPECT_EQ(back.Sheets[0].CellNumber(1, 0), 2.5);
        }
    }
}
