// Pages of the sample as a client gets them, printed to PDF and read back
// with poppler: the structure detail's values in one column, its power of
// ten raised, the bill of materials with the project's data and its note on
// missing cost-estimate codes, and the footer naming the project file
// without its folder unless the user asks for the folder.

#include "support/PdfWords.h"
#include "app/startup/SampleWindowTest.h"

#include "model/usedmaterial/UsedMaterial.h"
#include "model/usedmaterial/reports/UsedMaterialReport.h"
#include "reports/PrintKinds.h"
#include "reports/PrintingOptions.h"
#include "reports/RtfPrint.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "ui/printing/usedmaterial/UsedMaterialsPrintingForm.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "reports/columns/ColumnFormat.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <QSet>

#include <algorithm>
#include <map>

namespace {

class ClientPagesLayoutTest : public SampleWindowTest {
protected:
    void SetUp() override
    {
        if (!PdfToolsInstalled())
            GTEST_SKIP() << "poppler-utils are not installed";
        ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
        CurrentPrintSettings() = {};
    }

    // The PDF of the sample's items of the print kind in the mode.
    QByteArray PrintedKind(int kind, qint16 itemType, qint16 mode)
    {
        TCurrentPrintSettings &settings = CurrentPrintSettings();
        settings.PrintMode = mode;
        settings.PrintCategory = kind;
        QList<Reference> items;
        Program().Project->ListItems(itemType, items);
        EXPECT_FALSE(items.isEmpty());
        m_references.assign(items.begin(), items.end());
        const TPrintKind *printKind = FindPrintKind(kind);
        EXPECT_NE(printKind, nullptr);
        if (!printKind)
            return {};
        std::unique_ptr<TBReport> report = printKind->CreateReport(&m_references, Program().Project, TMarginsMM());
        EXPECT_NE(report, nullptr);
        QByteArray pdf;
        if (report) {
            EXPECT_TRUE(report->ExportPDF(nullptr, pdf)) << report->PdfError().toStdString();
        }
        return pdf;
    }

    std::vector<Reference> m_references;
};

bool IsNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^[-−]?\d+(,\d+)?$)"));
    return number.match(text).hasMatch();
}

// A body-text word: the data lines are set at 10 pt, the tables smaller.
bool BodyText(const PdfWord &w)
{
    return w.Bottom - w.Top > 10.5;
}

TEST_F(ClientPagesLayoutTest, TheStructureDetailsValuesStandInOneColumn)
{
    const std::vector<PdfWordPage> pages = ReadPdfWords(PrintedKind(FactoryType::Panel, ItemCode::Panel, 1));
    ASSERT_FALSE(pages.empty());
    // Each data line: a label ending in a colon at the left margin, the
    // value after it. The value's right edge is the column.
    struct Value {
        size_t Page;
        QString Label, Text;
        double Right, Gap;
    };
    std::vector<Value> values;
    double margin = 1e9;
    for (const PdfWordPage &page : pages)
        for (const PdfWord &w : page.Words)
            if (BodyText(w))
                margin = std::min(margin, w.Left);
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const PdfWord &first : pages[p].Words) {
            if (!BodyText(first) || std::abs(first.Left - margin) > 0.5)
                continue;
            const std::vector<PdfWord> line = WordsOnLineOf(pages[p], first);
            // The label runs to the first word with a colon; its value is the
            // next word, when a number.
            auto colon = std::find_if(line.begin(), line.end(), [](const PdfWord &w) { return w.Text.endsWith(':'); });
            if (colon == line.end())
                continue;
            auto value = colon + 1;
            // A label too long for the column has its value on the next line.
            if (value == line.end()) {
                for (const PdfWord &w : pages[p].Words)
                    if (BodyText(w) && IsNumber(w.Text) && w.Top > colon->Bottom - 1 && w.Top < colon->Bottom + 4 &&
                        w.Left > colon->Left - 200) {
                        const std::vector<PdfWord> next = WordsOnLineOf(pages[p], w);
                        if (!next.empty() && IsNumber(next.front().Text)) {
                            values.push_back({p, colon->Text, next.front().Text, next.front().Right, 99});
                            break;
                        }
                    }
                continue;
            }
            // Beside the diagram its own numbers share some lines; they stand
            // right of the data.
            if (!IsNumber(value->Text) || value->Left > pages[p].Width / 2)
                continue;
            // A data line ends in the value's unit (a second value and its
            // unit at most); the window's glazing lines ("2 rétegű
            // üvegezés") are a table of their own.
            static const QRegularExpression word(QStringLiteral(R"(^\p{L}{4,}\W*$)"));
            if (std::count_if(value + 1, line.end(), [&](const PdfWord &w) { return w.Left < pages[p].Width / 2; }) > 4 ||
                std::any_of(value + 1, line.end(), [&](const PdfWord &w) { return word.match(w.Text).hasMatch(); }))
                continue;
            values.push_back({p, colon->Text, value->Text, value->Right, value->Left - colon->Right});
        }
    }
    ASSERT_GT(values.size(), 20u) << "the sample's structures have their data lines";
    const auto [low, high] = std::minmax_element(values.begin(), values.end(),
                                                 [](const Value &a, const Value &b) { return a.Right < b.Right; });
    EXPECT_LT(high->Right - low->Right, 1.0)
        << "\"" << low->Label.toStdString() << " " << low->Text.toStdString() << "\" (page " << low->Page + 1
        << ") ends at " << low->Right << ", \"" << high->Label.toStdString() << " " << high->Text.toStdString()
        << "\" (page " << high->Page + 1 << ") at " << high->Right;
    // No value runs into its label: at least a space between them.
    for (const Value &v : values)
        EXPECT_GT(v.Gap, 2.0) << v.Label.toStdString() << " " << v.Text.toStdString();
    // The long label of the U-value from the layers is among them.
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const Value &v) { return v.Label == "rétegekből:"; }));
}

TEST_F(ClientPagesLayoutTest, TheAirPermeabilitysPowerOfTenIsRaisedAndTheVapourFluxTitlesToo)
{
    // A window of the sample with its air permeability.
    QList<Reference> panels;
    Program().Project->ListItems(ItemCode::Panel, panels);
    const QByteArray pdf = PrintedKind(FactoryType::Panel, ItemCode::Panel, 1);
    const std::vector<PdfWordPage> pages = ReadPdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    int raised = 0, titles = 0;
    for (const PdfWordPage &page : pages)
        for (const PdfWord &w : page.Words) {
            EXPECT_FALSE(w.Text.contains(QStringLiteral("*10"))) << w.Text.toStdString();
            // "×10" then its exponent set smaller and higher, with the
            // minus sign.
            if (!w.Text.endsWith(QStringLiteral("10")))
                continue;
            for (const PdfWord &e : page.Words) {
                if (e.Left < w.Right - 0.5 || e.Left > w.Right + 1.5 || e.Top > w.Top + 1 || e.Bottom > w.Bottom - 1)
                    continue;
                if (e.Text.startsWith(QStringLiteral("−4")) && w.Text.contains(QStringLiteral("×10")))
                    ++raised;
                if (e.Text.startsWith(QStringLiteral("−6")))
                    ++titles;
                EXPECT_FALSE(e.Text.startsWith(QLatin1Char('-'))) << "a hyphen for the minus: " << e.Text.toStdString();
            }
        }
    EXPECT_GT(raised, 0) << "the windows' air permeability with its raised power of ten";
    EXPECT_GT(titles, 0) << "the vapour flux column's 10⁻⁶";
}

TEST_F(ClientPagesLayoutTest, TheBillOfMaterialsPrintsTheProjectsDataWhenTickedAndExplainsAMissingCodeOnce)
{
    // A common database printed before leaves the print options without
    // the project's data.
    PrintingOptions().PrintingFlagsNoProjekt = true;
    PrintingOptions().PrintingFlagsProjektData = true;
    TUsedMaterial bill(*Program().Project, Program().DeviceDatabase.get());
    bill.SelectAll();
    ASSERT_GT(bill.SelectedWithoutCode(), 0) << "the sample's catalogue gives no codes";
    TUsedMaterialsPrintingForm form(nullptr, bill);
    auto *projectData = form.findChild<QCheckBox *>(QStringLiteral("ProjektDataCheckBox"));
    auto *export_ = form.findChild<QPushButton *>(QStringLiteral("PDFExportButton"));
    ASSERT_TRUE(projectData && export_);
    ASSERT_TRUE(projectData->isChecked());
    const QString file = DataPath(QStringLiteral("bill.pdf"));
    form.ChooseFileName = [&](QWidget *, bool isPdf) { return isPdf ? file : QString(); };
    export_->click();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << Shown().join(QLatin1Char('\n')).toStdString();
    const std::vector<PdfWordPage> pages = ReadPdfWords(in.readAll());
    ASSERT_FALSE(pages.empty());
    QStringList words;
    for (const PdfWordPage &page : pages)
        for (const PdfWord &w : page.Words)
            words << w.Text;
    const QString text = words.join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("Építés helye:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Minta Építtető"))) << text.toStdString();
    // The cells say "nincs költségvetési kód"; the note under the table says
    // once what it means and where the codes come from.
    EXPECT_EQ(text.count(QStringLiteral("termékkatalógusban")), 1) << text.toStdString();
    const qsizetype note = text.indexOf(QStringLiteral("„nincs költségvetési kód”:"));
    EXPECT_GT(note, text.lastIndexOf(QStringLiteral("Termosztatikus szelep"))) << "the note stands under the table";

    // The RTF export carries the note too, once, after the last line.
    TUsedMaterialReport rtfReport(bill, TMarginsMM());
    const QString plain = RTFToPlainText(rtfReport.RtfDocument(nullptr));
    EXPECT_EQ(plain.count(QStringLiteral("termékkatalógusban")), 1) << plain.toStdString();
    EXPECT_GT(plain.indexOf(QStringLiteral("termékkatalógusban")), plain.lastIndexOf(QStringLiteral("Termosztatikus")));
}

TEST_F(ClientPagesLayoutTest, TheFooterNamesTheProjectFileWithoutItsFolderUnlessAsked)
{
    ASSERT_NE(Program().ProgramOptions, nullptr);
    PrintingOptions().PrintingFlagsProjektName = true;
    const QString folder = QDir::toNativeSeparators(QFileInfo(DataPath(QStringLiteral("Minta.kxp"))).absolutePath());
    const auto footer = [&] {
        QStringList lines;
        for (const PdfWordPage &page : ReadPdfWords(PrintedKind(FactoryType::Panel, ItemCode::Panel, 0)))
            for (const PdfWord &w : page.Words)
                if (w.Text.contains(QStringLiteral("Minta.kxp")))
                    lines << w.Text;
        return lines;
    };
    const bool asked = Program().ProgramOptions->ProjektWithoutPath;
    Program().ProgramOptions->ProjektWithoutPath = TProgramOptions{TProgramOptions::NoLoad{}}.ProjektWithoutPath;
    const QStringList plain = footer();
    ASSERT_FALSE(plain.isEmpty());
    for (const QString &name : plain)
        EXPECT_EQ(name, QStringLiteral("Minta.kxp")) << "the folder " << folder.toStdString();
    // Asked for, the folder is printed.
    Program().ProgramOptions->ProjektWithoutPath = false;
    const QStringList full = footer();
    ASSERT_FALSE(full.isEmpty());
    EXPECT_TRUE(full.front().contains(folder)) << full.front().toStdString();
    Program().ProgramOptions->ProjektWithoutPath = asked;
}

} // namespace

// The words of the column titles of a layout in the document language, as
// a table prints them: the title before its "\;" (the rest explains it in
// the column settings), without the index and symbol markup and brackets.
static QSet<QString> TitleWords(const QString &layout)
{
    const DocumentOutputScope document;
    TListHeaderFormat format;
    LoadFromResource(format, layout);
    QSet<QString> words;
    static const QRegularExpression markup(QStringLiteral(R"(\\[dusf;p]|\[[^\]]*\]|[()\[\],/])"));
    for (const TListHeaderFormatCol &column : format.Columns)
        if (column.Visible)
            for (const QString &word : column.Lines[0].Text.section(QStringLiteral("\\;"), 0, 0).replace(markup, QStringLiteral(" ")).split(
                     QLatin1Char(' '), Qt::SkipEmptyParts))
                if (word.size() > 3)
                    words << word;
    return words;
}

TEST_F(ClientPagesLayoutTest, EachRoomTableCarriesTheColumnTitlesOfTheDocumentLanguage)
{
    ASSERT_NO_FATAL_FAILURE(UseShippedLanguage(QStringLiteral("Magyar")));
    // The rooms' list and their other tables: the detail's boundaries, the
    // radiators, the floor-heating fields and the ventilation systems. Each
    // prints the words of its titles in the document language and none of
    // the other language's (words the two share, symbols and units, tell
    // nothing).
    const struct {
        const char *Layout;
        qint16 Mode;
        int Own;
    } cases[] = {
        {"RoomItemsTitle", 0, 5},
        {"RoomBoundarisTitle", 1, 2},
        {"RadiatorsReportTitle", 2, 4},
        {"FloorHeatingsReportTitle", 3, 4},
        {"AiringSystemsReportTitle", 4, 2},
    };
    PrintingOptions().RoomBoundaris = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Layout);
        std::map<QString, QSet<QString>> printed, titles;
        for (const QString &language : {QStringLiteral("Magyar"), QStringLiteral("English")}) {
            Languages().SelectSecondLanguage(language);
            ASSERT_EQ(Languages().GetSecondLanguageName(), language);
            titles[language] = TitleWords(QString::fromLatin1(c.Layout));
            for (const PdfWordPage &page : ReadPdfWords(PrintedKind(FactoryType::Room, ItemCode::Room, c.Mode)))
                for (const PdfWord &w : page.Words)
                    printed[language] << QString(w.Text).remove(QRegularExpression(QStringLiteral("[()\\[\\],;:]")));
            ASSERT_FALSE(printed[language].isEmpty()) << language.toStdString();
        }
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        const QSet<QString> shared = QSet<QString>(titles["Magyar"]).intersect(titles["English"]);
        for (const auto &[language, other] : {std::pair{QStringLiteral("Magyar"), QStringLiteral("English")},
                                              std::pair{QStringLiteral("English"), QStringLiteral("Magyar")}}) {
            const QSet<QString> own = titles[language] - shared, foreign = titles[other] - shared;
            EXPECT_GE(own.size(), c.Own) << language.toStdString();
            QStringList missing, wrong;
            for (const QString &word : own)
                if (!printed[language].contains(word))
                    missing << word;
            for (const QString &word : foreign)
                if (printed[language].contains(word))
                    wrong << word;
            EXPECT_TRUE(missing.isEmpty()) << language.toStdString() << " lacks " << missing.join(' ').toStdString();
            EXPECT_TRUE(wrong.isEmpty()) << language.toStdString() << " prints " << wrong.join(' ').toStdString();
        }
    }
}
