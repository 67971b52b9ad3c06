// The column titles of every built-in list and table layout exist in
// Hungarian (the base rows) and in English (the rows marked Lang="en"), and
// the loader takes the rows of the language the text is for.

#include "reports/columns/ColumnFormat.h"

#include "core/Languages.h"
#include "core/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

struct SourceRow {
    QString Text, MeasurementID;
};
struct SourceColumn {
    int ID = 0;
    std::vector<SourceRow> Base, English;
};

// The columns of a titles file as written, every <Row> by its language.
std::vector<SourceColumn> ReadSource(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot be read");
        return {};
    }
    std::vector<SourceColumn> columns;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Column")) {
            columns.emplace_back();
            columns.back().ID = xml.attributes().value(QLatin1String("ID")).toInt();
        } else if (xml.name() == QLatin1String("Row") && !columns.empty()) {
            const QString lang = xml.attributes().value(QLatin1String("Lang")).toString();
            SourceRow row{QString(), xml.attributes().value(QLatin1String("MeasurementID")).toString()};
            row.Text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (lang.isEmpty())
                columns.back().Base.push_back(row);
            else if (lang == QLatin1String("en"))
                columns.back().English.push_back(row);
            else
                error = QStringLiteral("a row of the unknown language \"%1\"").arg(lang);
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return columns;
}

// The words of a title: without its symbol (what stands before "\;") and
// without index markup ("Q\dtél\p" keeps its Hungarian index in English).
QString Words(QString text)
{
    static const QRegularExpression index(QStringLiteral(R"(\\[du].*?\\p)"));
    text.remove(index);
    if (const qsizetype at = text.indexOf(QStringLiteral("\\;")); at >= 0)
        text = text.mid(at + 2);
    return text;
}

QStringList TitleFiles()
{
    return QDir(QStringLiteral(KV_RESOURCES "/titles")).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

// The language "English" (number 1033) or "Magyar" (1038) active, as the
// program selects it.
void UseLanguage(const QString &name, const QString &number)
{
    Languages().ClearLanguages();
    TLanguage language;
    language.Name = name;
    language.Number = number;
    language.UserInterface = true;
    Languages().AddLanguage(language);
    Languages().SelectLanguage(name);
    Languages().SelectSecondLanguage(name);
}

} // namespace

TEST(TitleLanguages, EveryColumnOfEveryTitlesFileHasItsEnglishRows)
{
    ScopedProgramState state;
    const QStringList files = TitleFiles();
    ASSERT_EQ(files.size(), 59);
    static const QRegularExpression hungarian(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"));
    int columns = 0, translated = 0;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        const std::vector<SourceColumn> source = ReadSource(QStringLiteral(KV_RESOURCES "/titles/") + name, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_FALSE(source.empty());
        for (const SourceColumn &column : source) {
            ++columns;
            ASSERT_FALSE(column.Base.empty()) << "column " << column.ID << " has no title";
            // One English row for each base row, an empty one for an empty
            // one, with the same measurement (the unit row).
            ASSERT_EQ(column.English.size(), column.Base.size()) << "column " << column.ID << " lacks English rows";
            for (size_t r = 0; r < column.Base.size(); ++r) {
                const SourceRow &hu = column.Base[r], &en = column.English[r];
                EXPECT_EQ(en.Text.isEmpty(), hu.Text.isEmpty()) << "column " << column.ID << ", row " << r;
                EXPECT_EQ(en.MeasurementID, hu.MeasurementID) << "column " << column.ID << ", row " << r;
                // No Hungarian word is left in the English title.
                EXPECT_FALSE(Words(en.Text).contains(hungarian))
                    << "column " << column.ID << ", row " << r << ": " << en.Text.toStdString();
                if (Words(hu.Text).contains(hungarian))
                    ++translated;
            }
        }
    }
    // The count of the columns and of the Hungarian rows that have words to
    // translate.
    EXPECT_GE(columns, 767);
    EXPECT_GT(translated, 400);
}

TEST(TitleLanguages, TheReaderTakesTheRowsOfTheLanguageAndFallsBackOnTheBase)
{
    ScopedProgramState state;
    const QByteArray xml = "<Titles><Title Rows=\"2\">"
                           "<Column ID=\"1\" Format=\"5.3G\"><Row>d\\; (vastagság)</Row><Row "
                           "Lang=\"en\">d\\; (thickness)</Row>"
                           "<Row MeasurementID=\"Length\">[cm]</Row><Row Lang=\"en\" "
                           "MeasurementID=\"Length\">[cm]</Row></Column>"
                           "<Column ID=\"2\"><Row>Megnevezés</Row><Row/></Column>"
                           "<Column ID=\"3\"><Row>Típus</Row><Row Lang=\"de\">Art</Row></Column>"
                           "</Title></Titles>";
    const struct {
        const char *Language;
        QStringList First;
    } cases[] = {
        {"", {QStringLiteral("d\\; (vastagság)"), QStringLiteral("Megnevezés"), QStringLiteral("Típus")}},
        {"hu", {QStringLiteral("d\\; (vastagság)"), QStringLiteral("Megnevezés"), QStringLiteral("Típus")}},
        {"en", {QStringLiteral("d\\; (thickness)"), QStringLiteral("Megnevezés"), QStringLiteral("Típus")}},
        {"de", {QStringLiteral("d\\; (vastagság)"), QStringLiteral("Megnevezés"), QStringLiteral("Art")}},
    };
    for (const auto &c : cases) {
        TListHeaderFormat format;
        ASSERT_TRUE(ReadTitleXml(format, xml, QString::fromLatin1(c.Language))) << c.Language;
        ASSERT_EQ(format.ColumnCount(), 3) << c.Language;
        QStringList first;
        for (int p = 0; p < format.ColumnCount(); ++p)
            first << format.GetColumn(p)->Lines[0].Text;
        EXPECT_EQ(first, c.First) << c.Language;
        // The unit row keeps its measurement in either language.
        EXPECT_EQ(format.GetColumn(0)->Lines[1].MeasurementID, QStringLiteral("Length")) << c.Language;
        EXPECT_GE(format.GetColumn(0)->Lines[1].DefaultUnit, 0) << c.Language;
    }
}

TEST(TitleLanguages, EveryBuiltInLayoutLoadsInTheActiveLanguage)
{
    ScopedProgramState state;
    SetModuleMask(0xFFFFFFFFu);
    int resources = 0;
    for (const QString &name : TitleFiles()) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        const std::vector<SourceColumn> source = ReadSource(QStringLiteral(KV_RESOURCES "/titles/") + name, error);
        std::multimap<int, const SourceColumn *> byId;
        for (const SourceColumn &column : source)
            byId.emplace(column.ID, &column);
        const QString layout = name.chopped(4);
        for (const bool english : {false, true}) {
            UseLanguage(english ? QStringLiteral("English") : QStringLiteral("Magyar"),
                        english ? QStringLiteral("1033") : QStringLiteral("1038"));
            // Read from the file in the language, and from the built-in
            // resource (where this program part links it) in the active one.
            QFile file(QStringLiteral(KV_RESOURCES "/titles/") + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TListHeaderFormat read, loaded;
            ASSERT_TRUE(ReadTitleXml(read, file.readAll(), english ? QStringLiteral("en") : QString()));
            std::vector<const TListHeaderFormat *> formats = {&read};
            if (QFile::exists(QStringLiteral(":/titles/") + name)) {
                LoadFromResource(loaded, layout);
                EXPECT_EQ(loaded.ColumnCount(), read.ColumnCount());
                formats.push_back(&loaded);
                ++resources;
            }
            for (const TListHeaderFormat *format : formats) {
                for (const TListHeaderFormatCol &column : format->Columns) {
                    // A column's title line is the first non-empty row of its
                    // language (a layout may hold one ID twice, for two modules).
                    const auto [from, to] = byId.equal_range(column.ID);
                    ASSERT_NE(from, to) << column.ID;
                    if (!column.Lines[0].MeasurementID.isEmpty())
                        continue;
                    QStringList firsts;
                    for (auto it = from; it != to; ++it) {
                        const std::vector<SourceRow> &rows = english ? it->second->English : it->second->Base;
                        const auto first = std::find_if(rows.begin(), rows.end(), [](const SourceRow &r) {
                            return !r.Text.isEmpty() || !r.MeasurementID.isEmpty();
                        });
                        if (first != rows.end())
                            firsts << first->Text;
                    }
                    EXPECT_TRUE(firsts.contains(column.Lines[0].Text))
                        << column.ID << (english ? " in English: " : ": ") << column.Lines[0].Text.toStdString();
                }
            }
        }
    }
    // The layouts of the reports and list windows are built in here; the
    // grid-model editor's, the error list's and the Agros2D layer list's
    // belong to their windows.
    EXPECT_EQ(resources, 2 * 55);
    Languages().ClearLanguages();
}
