// Every report the sample project can print, made as PDF and read back by
// poppler's pdftotext, outside the painter: on no page do two words lie on
// top of each other (nor a superscript on the letter after it), no label
// runs into its value, no word stands outside its page, and every printed
// item's name stands whole on one line (a cut or wrapped cell would break
// it).

#include "support/PdfWords.h"
#include "support/PrintedNumbers.h"
#include "support/SampleFiles.h"
#include "app/startup/SampleWindowTest.h"

#include "app/startup/MainForm.h"
#include "storage/DataModuleForm.h"
#include "core/ItemKinds.h"
#include "core/ProductConstants.h"
#include "main/ProgramHooks.h"
#include "model/fabric/Panel.h"
#include "model/fabric/thermalbridge/GridModel.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "model/usedmaterial/reports/UsedMaterialReport.h"
#include "reports/PrintKinds.h"
#include "reports/PrintingOptions.h"
#include "ui/printing/PrintPreviewForm.h"
#include "ui/printing/PrintingForm.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace {

// A report of the sample: the print kind and item type whose items it
// prints (all of them), its print mode, or a network window's print request.
struct PrintedReport {
    const char *Name;
    int Kind;
    qint16 ItemType;
    qint16 Mode;
    // How the report names each item it prints: in a table cell, whole on
    // one line; in a detailed document's heading, word by word in order (a
    // heading may wrap); or not at all (the emitter and ventilation tables
    // list radiators, fields and systems).
    enum { InCell, InHeading, Unnamed } Names;
    // For the network windows: the print request of the open window.
    std::function<TNetworkPrintRequest(TMainForm &)> Network;
    // The bill of materials of the whole project, every line chosen.
    bool Bill = false;
    // Only a thermal-bridge structure with a grid model, added to the
    // sample: its picture's page is checked too.
    bool GridModel = false;
};

template <class T>
T *FirstWindow(TMainForm &form)
{
    for (QMdiSubWindow *sub : form.MDIClient->subWindowList())
        if (auto *window = qobject_cast<T *>(sub->widget()))
            return window;
    return nullptr;
}

template <class T>
std::function<TNetworkPrintRequest(TMainForm &)> NetworkWindow()
{
    return [](TMainForm &form) {
        T *window = FirstWindow<T>(form);
        return window ? window->PrintRequest() : TNetworkPrintRequest{};
    };
}

// The reports; a new report is one more row. (The sample holds no
// materials of its own, they live in the material database, and no network
// points, pressure limiters or regulators.)
const PrintedReport Reports[] = {
    {"structures table", FactoryType::Panel, ItemCode::Panel, 0, PrintedReport::InCell, {}},
    {"structures in detail", FactoryType::Panel, ItemCode::Panel, 1, PrintedReport::InHeading, {}},
    {"thermal bridge with its grid model", FactoryType::Panel, ItemCode::Panel, 1, PrintedReport::InHeading, {}, false,
     true},
    {"rooms table", FactoryType::Room, ItemCode::Room, 0, PrintedReport::InCell, {}},
    {"rooms in detail", FactoryType::Room, ItemCode::Room, 1, PrintedReport::InHeading, {}},
    {"radiators table", FactoryType::Room, ItemCode::Room, 2, PrintedReport::Unnamed, {}},
    {"floor heating table", FactoryType::Room, ItemCode::Room, 3, PrintedReport::Unnamed, {}},
    {"ventilation systems table", FactoryType::Room, ItemCode::Room, 4, PrintedReport::Unnamed, {}},
    {"buildings", FactoryType::Building, ItemCode::Building, 0, PrintedReport::InCell, {}},
    {"certificate", FactoryType::Building, ItemCode::Building, 5, PrintedReport::InHeading, {}},
    {"pipe sections table", FactoryType::NormalSection, ItemCode::NormalSection, 0, PrintedReport::InCell, {}},
    {"pipe sections in detail", FactoryType::NormalSection, ItemCode::NormalSection, 1, PrintedReport::InHeading, {}},
    {"bill of materials", 0, 0, 0, PrintedReport::InCell, {}, true},
    {"network table", 0, 0, 0, PrintedReport::InCell, NetworkWindow<TNetworkTableViewForm>()},
    {"network graph", 0, 0, 0, PrintedReport::Unnamed, NetworkWindow<TNetworkTreeViewForm>()},
};

// A label's value keeps a gap after the label's colon: at least a fifth of
// the line's height (a space is a quarter of the font's size), else the
// two read as one word ("rétegekből:0.238").
bool ValueRunsIntoLabel(const PdfWordPage &page, const PdfWord &label, QString &value)
{
    static const QRegularExpression numberStart(QStringLiteral(R"(^[-−]?\d)"));
    if (!label.Text.endsWith(QLatin1Char(':')) || label.Text.size() < 2 || !label.Text[label.Text.size() - 2].isLetter())
        return false;
    const PdfWord *next = nullptr;
    for (const PdfWord &w : page.Words)
        if (&w != &label && SameLine(label, w) && w.Left >= label.Left + (label.Right - label.Left) / 2 &&
            (!next || w.Left < next->Left))
            next = &w;
    if (!next || !numberStart.match(next->Text).hasMatch())
        return false;
    value = next->Text;
    return next->Left - label.Right < (label.Bottom - label.Top) / 5;
}

// A heading may wrap, and a picture beside it (the structure's diagram with
// its axis titles) may put its own words between the heading's lines in
// reading order: the name's words must all stand whole, in their order, with
// no more than a picture's few words between two of them.
bool InReadingOrder(const QStringList &words, const QString &name)
{
    constexpr int MostBetween = 8;
    const QStringList wanted = name.split(QLatin1Char(' '));
    for (qsizetype start = 0; start < words.size(); ++start) {
        if (words[start] != wanted.front())
            continue;
        qsizetype at = start;
        qsizetype found = 1;
        for (; found < wanted.size(); ++found) {
            qsizetype next = at + 1;
            while (next < words.size() && next - at <= MostBetween + 1 && words[next] != wanted[found])
                ++next;
            if (next >= words.size() || words[next] != wanted[found])
                break;
            at = next;
        }
        if (found == wanted.size())
            return true;
    }
    return false;
}

// The texts a preview page draws, in order, as the page is played back.
class TextRecorder : public QPaintDevice {
public:
    QStringList Texts;
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 2000;
        case PdmHeight: return 3000;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDepth: return 32;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmNumColors: return 1 << 24;
        default: return metric == PdmDevicePixelRatio ? 1 : 96;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList &texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { m_texts << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList &m_texts;
    };
    mutable Engine m_engine{Texts};
};

// A wall-floor junction on a 3 x 2 grid: masonry, a concrete slab, and
// insulation on the wall's outer face, each with its hatch.
TGridModel JunctionGridModel()
{
    TGridModel m;
    m.xDistances = {5, 30, 20};
    m.yDistances = {20, 30};
    m.Areas.emplace_back(QStringLiteral("EPS hőszigetelés"), QStringLiteral("t1"), 0.04f,
                         std::vector<TGMPoint>{{0, 0}, {1, 0}, {1, 2}, {0, 2}}, m.Points);
    m.Areas.emplace_back(QStringLiteral("Falazat"), QStringLiteral("b1"), 0.5f,
                         std::vector<TGMPoint>{{1, 0}, {2, 0}, {2, 2}, {1, 2}}, m.Points);
    m.Areas.emplace_back(QStringLiteral("Vasbeton födém"), QStringLiteral("c3"), 1.55f,
                         std::vector<TGMPoint>{{2, 1}, {3, 1}, {3, 2}, {2, 2}}, m.Points);
    for (TGMArea &a : m.Areas)
        a.InsertPointsOnSides(m.Points, m.Edges);
    return m;
}

// The structure of JunctionGridModel in the open project.
QString AddGridModelStructure()
{
    Panel bridge;
    bridge.SetName(QStringLiteral("Fal-födém rácsmodell"));
    bridge.SetType(16);
    bridge.simple = 1;
    bridge.k = 0.35f;
    bridge.GridModel = JunctionGridModel();
    TDataModuleForm &project = *Program().Project;
    project.BeginSession(QStringLiteral("grid model"));
    project.CreateItem(ItemCode::Panel, NoID, bridge.GetName());
    const bool saved = bridge.SaveToDB(project);
    project.EndSession();
    EXPECT_TRUE(saved);
    return bridge.GetName();
}

class PrintedPagesTest : public SampleWindowTest {};

TEST_F(PrintedPagesTest, NoWordsOverlapAndNoNameIsCutOnAnyReportOfTheSample)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils (pdftotext) is not installed";
    // The file's structure is checked too where qpdf is at hand.
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    const TMarginsMM margins;
    bool networkMode = false;
    // The network set-up that calculating opens is taken as it stands; no
    // other dialog is expected.
    QStringList dialogs;
    ScopedModalRunner runner([&](QDialog &dialog) {
        dialogs << QString::fromLatin1(dialog.metaObject()->className());
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        return int(IDCANCEL);
    });

    for (const PrintedReport &row : Reports) {
        SCOPED_TRACE(row.Name);
        TCurrentPrintSettings &settings = CurrentPrintSettings();
        settings = {};
        settings.PrintMode = row.Mode;
        settings.PrintCategory = row.Kind;
        std::vector<Reference> references;
        std::unique_ptr<TBReport> report;
        // Makes the report again, for its preview.
        std::function<std::unique_ptr<TBReport>()> remake;
        std::unique_ptr<TUsedMaterial> bill;
        if (row.Bill) {
            bill = std::make_unique<TUsedMaterial>(*Program().Project, Program().DeviceDatabase.get());
            bill->SelectAll();
            ASSERT_GT(bill->Count(), 0) << "the sample's bill is empty";
            for (const TUsedMaterialItem &line : bill->Items) {
                Reference named;
                named.Name = line.Name;
                references.push_back(named);
            }
            remake = [&]() -> std::unique_ptr<TBReport> { return std::make_unique<TUsedMaterialReport>(*bill, margins); };
            report = remake();
        } else if (row.Network) {
            if (!networkMode) {
                m_form->Action(QStringLiteral("CalculateAction"))->trigger();
                networkMode = true;
                ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
            }
            const TNetworkPrintRequest request = row.Network(*m_form);
            ASSERT_TRUE(request.CreateReport) << "no window prints it";
            settings.NetworkReportKind = request.Kind;
            for (qsizetype i = 0; i < request.Lines.size(); ++i) {
                Reference line;
                line.Name = request.Lines[i];
                line.Tag = qint32(i);
                references.push_back(line);
            }
            // As the print dialog makes it.
            remake = [&, request] {
                return TBReport::WithTwin([&, request] { return request.CreateReport(&references, margins); });
            };
            report = remake();
        } else {
            const QString only = row.GridModel ? AddGridModelStructure() : QString();
            QList<Reference> items;
            Program().Project->ListItems(row.ItemType, items);
            if (row.GridModel)
                items.removeIf([&](const Reference &r) { return r.Name != only; });
            if (items.isEmpty()) {
                ADD_FAILURE() << "the sample has none";
                continue;
            }
            references.assign(items.begin(), items.end());
            // The certificate is made for one building.
            if (row.Mode == 5)
                references.resize(1);
            const TPrintKind *kind = FindPrintKind(row.Kind);
            ASSERT_NE(kind, nullptr);
            remake = [&, kind] {
                return TBReport::WithTwin(
                    [&, kind] { return kind->CreateReport(&references, Program().Project, margins); });
            };
            report = remake();
        }
        ASSERT_NE(report, nullptr) << Shown().join(QLatin1Char('\n')).toStdString();
        QByteArray bytes;
        ASSERT_TRUE(report->ExportPDF(nullptr, bytes)) << report->PdfError().toStdString();
        const QString file = DataPath(QString::fromLatin1(row.Name).replace(QLatin1Char(' '), QLatin1Char('_')) +
                                      QStringLiteral(".pdf"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        // For a look at the pages: KV_REPORT_PAGES names a folder to keep them in.
        if (const QString keep = qEnvironmentVariable("KV_REPORT_PAGES"); !keep.isEmpty())
            QFile::copy(file, QDir(keep).filePath(QFileInfo(file).fileName()));
        QString error, warnings;
        const std::vector<PdfWordPage> pages = ReadPdfWordFile(file, &error, &warnings);
        ASSERT_FALSE(pages.empty()) << error.toStdString();
        EXPECT_FALSE(warnings.contains(QStringLiteral("Syntax"))) << warnings.toStdString();
        if (!qpdf.isEmpty()) {
            QProcess check;
            check.start(qpdf, {QStringLiteral("--check"), file});
            ASSERT_TRUE(check.waitForFinished(60000));
            // 0 sound, 3 warnings, 2 errors.
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                           << check.readAllStandardError().toStdString();
        }

        QStringList lines;
        int overlaps = 0;
        int crowded = 0;
        static const QRegularExpression joined(QStringLiteral(R"(\p{L}:[-−]?\d)"));
        for (size_t p = 0; p < pages.size(); ++p) {
            const PdfWordPage &page = pages[p];
            lines << PageLines(page);
            for (size_t i = 0; i < page.Words.size(); ++i) {
                const PdfWord &a = page.Words[i];
                EXPECT_TRUE(a.Left >= -Hair && a.Top >= -Hair && a.Right <= page.Width + Hair &&
                            a.Bottom <= page.Height + Hair)
                    << "page " << p + 1 << ": \"" << a.Text.toStdString() << "\" stands outside the page";
                for (size_t j = i + 1; j < page.Words.size() && overlaps < 10; ++j) {
                    const PdfWord &b = page.Words[j];
                    const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
                    const double h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
                    if (w > Hair && h > Hair) {
                        ++overlaps;
                        ADD_FAILURE() << "page " << p + 1 << ": \"" << a.Text.toStdString() << "\" (" << a.Left << ","
                                      << a.Top << ") overlaps \"" << b.Text.toStdString() << "\" (" << b.Left << ","
                                      << b.Top << ")";
                    } else if (w > ScriptTolerance && h > Hair && OneIsScript(a, b)) {
                        ++overlaps;
                        ADD_FAILURE() << "page " << p + 1 << ": the script \"" << a.Text.toStdString() << "\" / \""
                                      << b.Text.toStdString() << "\" (" << a.Left << "," << a.Top << ") is printed "
                                      << w << " pt into its neighbour";
                    }
                }
                QString value;
                if (crowded < 10 && (joined.match(a.Text).hasMatch() || ValueRunsIntoLabel(page, a, value))) {
                    ++crowded;
                    ADD_FAILURE() << "page " << p + 1 << ": \"" << a.Text.toStdString() << "\" (" << a.Left << ","
                                  << a.Top << ") runs into its value \"" << value.toStdString() << "\"";
                }
            }
        }
        const QString text = lines.join(QLatin1Char('\n'));
        // The pages are Hungarian: every number has the decimal comma, in
        // the tables, the detail blocks, the summaries and the charts.
        int points = 0;
        for (const QString &line : lines) {
            const QStringList found = PointDecimalNumbers(line);
            if (!found.isEmpty() && points++ < 10)
                ADD_FAILURE() << "a decimal point in \"" << line.toStdString() << "\": "
                              << found.join(QStringLiteral(", ")).toStdString();
        }
        EXPECT_EQ(points, 0) << "lines with a decimal point";
        if (row.GridModel) {
            // The picture's legend, one material a row, stands below the
            // structure's data; the picture is drawn, not embedded.
            for (const char *entry : {"EPS hőszigetelés, 0.04 W/mK", "Falazat, 0.5 W/mK", "Vasbeton födém, 1.55 W/mK"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(entry).replace(QLatin1Char('.'), QLatin1Char(','))))
                    << entry << "\n"
                    << text.toStdString();
            EXPECT_FALSE(bytes.contains("/Subtype /Image"));
        }
        const QStringList flowingWords = lines.join(QLatin1Char(' ')).simplified().split(QLatin1Char(' '));
        for (const Reference &reference : references) {
            const QString name = reference.Name.simplified();
            if (name.isEmpty() || row.Names == PrintedReport::Unnamed)
                continue;
            if (row.Names == PrintedReport::InCell)
                EXPECT_TRUE(text.contains(name)) << "\"" << name.toStdString() << "\" is not printed whole on one line";
            else
                EXPECT_TRUE(InReadingOrder(flowingWords, name)) << "\"" << name.toStdString() << "\" is not printed whole";
        }
        // The preview shows the table as the PDF has it: a table wider than
        // the page repeats its rows (their names) in as many blocks. (The
        // network table's names stand nowhere else on its pages.)
        if (row.Network && row.Names == PrintedReport::InCell && !references.empty()) {
            const QString name = references.front().Name.simplified();
            const std::unique_ptr<TBReport> preview = remake();
            ASSERT_NE(preview, nullptr);
            // As the print dialog previews it: on the current printer's paper.
            preview->Preview(nullptr, &CurrentPrinter());
            TextRecorder recorder;
            for (int i = 0; i < preview->PageCount(); ++i) {
                QPainter painter(&recorder);
                const_cast<QPicture *>(preview->GetPage(i))->play(&painter);
            }
            const auto shown = std::count_if(recorder.Texts.begin(), recorder.Texts.end(),
                                             [&](const QString &t) { return t.simplified().contains(name); });
            const auto printed = std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(name); });
            EXPECT_EQ(shown, printed) << "\"" << name.toStdString() << "\": the preview has " << preview->PageCount()
                                      << " pages, the PDF " << pages.size();
        }
    }
    if (networkMode)
        m_form->Action(QStringLiteral("CalculateAction"))->trigger();
}

} // namespace
