// The sample's structures printed in detail as the program prints them, in
// both languages: the layer table's result columns hold the model's own
// values, the footer names the program as the About box does, and a window
// structure's RTF holds its window calculation.

#include "SampleWindowTest.h"
#include "support/SampleFiles.h"

#include "app/dialogs/AboutForm.h"
#include "core/ProductConstants.h"
#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "model/fabric/LayerMoisture.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/fabric/reports/PanelReport.h"
#include "reports/PrintingOptions.h"
#include "reports/RtfPrint.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "storage/ProjectContext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

// Prints structures of the sample through TPanelReport, once in each language, and looks for the
// model's own values in the text of the result. Each pass opens the sample in a new main window,
// picks the first layered structure and the first calculated window, collects the layer texts the
// table should show, then exports a PDF and an RTF and searches both. Reading the PDF needs the
// external pdftotext; without it the export and the RTF are still checked.
class SampleStructureReportTest : public SampleWindowTest {
protected:
    // Returns the text of the PDF, or an empty string when pdftotext is not installed; the caller
    // takes empty as a reason to skip the PDF text checks. The "-layout" switch keeps words of a
    // line together and the last "-" sends the text to standard output.
    static QString PdfText(const QString &file)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return {};
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // FindItem has to come first, as it selects the record that LoadFromRecord reads; when the
    // item is not found, nothing is loaded and the result is false.
    static bool Load(Panel &panel, const Reference &reference)
    {
        return Program().Project->FindItem(ItemCode::Panel, reference.GroupID, reference.Name) &&
               panel.LoadFromRecord(*Program().Project);
    }
};

TEST_F(SampleStructureReportTest, LayerResultsProgramLineAndWindowCalculation)
{
    const QString sample = PrepareSample();
    ASSERT_FALSE(sample.isEmpty());
    for (const QString &language : {QStringLiteral("Magyar"), QStringLiteral("English")}) {
        SCOPED_TRACE(language.toStdString());
        UseShippedLanguage(language);
        // Destroys the previous pass's window before the next is constructed; the assignment alone
        // would build the new one while the old still lived. The language is already set by then,
        // so FormCreate and the opening run in it.
        m_form.reset();
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({})) << Shown().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(m_form->OpenProjectFile(sample, false)) << Shown().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(Program().Project, nullptr);
        Program().ProgramOptions->ProgramSign = true;
        PrintingOptions().PanelLayers = true;
        CurrentPrintSettings().PrintMode = 1;
        CurrentPrintSettings().PrintCategory = 2; // structures, as the print dialog sets it

        QList<Reference> panels;
        Program().Project->ListItems(ItemCode::Panel, panels);
        ASSERT_FALSE(panels.isEmpty());
        // Each list takes at most one reference, the first that fits, and stays a list because the
        // report is given a pointer to one. The layered one is required below, the window one may
        // be missing.
        std::vector<Reference> layered, windows;
        for (const Reference &reference : panels) {
            Panel panel(Program().ProjektOptions);
            ASSERT_TRUE(Load(panel, reference));
            if (panel.IsLayered() && !panel.Layers.empty() && layered.empty())
                layered.push_back(reference);
            if (panel.Type.IsGlazed() && panel.WindowCalc.CalculatedWindow != 0 && windows.empty())
                windows.push_back(reference);
        }
        ASSERT_FALSE(layered.empty()) << "the sample has a layered structure";

        // The layered structure's results as the model gives them.
        Panel wall(Program().ProjektOptions);
        ASSERT_TRUE(Load(wall, layered[0]));
        // Fills the layers' results in this copy, from which the expected texts are then taken.
        CalculateU(wall, CurrentProjectContext());
        TPanelReport report(&layered, Program().Project, {20, 20, 15, 20});
        QStringList expected;
        for (int p = 0; p < report.LayerColumns.ColumnCount(); ++p) {
            const TListHeaderFormatCol *column = report.LayerColumns.GetColumn(p);
            // Only visible columns with IDs 14 to 25 are compared; a hidden column's values are
            // not expected in the print.
            if (!column || !column->Visible || column->ID < 14 || column->ID > 25)
                continue;
            for (const Layer &layer : wall.Layers) {
                const QString text = layer.GetColumnText(*column);
                EXPECT_FALSE(text.trimmed().isEmpty()) << column->ID;
                // The moisture contents, the excess moisture and the
                // condensate (21 to 24) need the layer's moisture data: the
                // sample's catalogue layers have none, "-" and not a 0.
                const bool counted = column->ID < 21 || column->ID > 24
                                     || GetMoistureDataGap(layer) == MoistureDataGap::None;
                // Checks both directions: with a moisture data gap, column 22 must give "-", while
                // column 15 must give something else whatever the gap.
                EXPECT_EQ(text == QStringLiteral("-"), !counted) << "column " << column->ID << ": " << text.toStdString();
                expected << text;
            }
        }
        ASSERT_FALSE(expected.isEmpty()) << "the layer table shows the temperatures and pressures at the faces";
        // The language is part of the name, so the second pass cannot read the first one's PDF.
        const QString file = DataPath(QStringLiteral("structure-%1.pdf").arg(language));
        ASSERT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        const QString text = PdfText(file);
        if (!text.isEmpty()) {
            for (const QString &value : expected)
                EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(ProductTitle())) << text.toStdString();
            EXPECT_TRUE(text.contains(GetProgramVersionText())) << text.toStdString();
            // The data block beside the diagram keeps each value with its
            // unit on its line: no unit begins a line.
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
            p.waitForFinished(60000);
            const QString html = QString::fromUtf8(p.readAllStandardOutput());
            // Captures the left edge, top, right edge and text of a word; yMax is matched but not
            // captured, so the text is group 4.
            const QRegularExpression wordTag(
                QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
            struct Word {
                double X0, Y, X1;
                QString Text;
            };
            std::vector<Word> words;
            for (auto it = wordTag.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch w = it.next();
                words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(), w.captured(4)});
            }
            int units = 0;
            for (const Word &unit : words) {
                // Counts a unit only where it stands as a word of its own; one joined to its
                // number, as in "20%", is passed over.
                if (unit.Text != QStringLiteral("%") && unit.Text != QStringLiteral("°C"))
                    continue;
                ++units;
                // Looks for a word on the same line that starts left of the unit and ends no more
                // than 0.5 past its left edge. For a unit at x 100, y 200, a word from 80 to 98 at
                // y 200.4 will do, but the same word at y 212 is on another line.
                EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const Word &w) {
                    return &w != &unit && std::abs(w.Y - unit.Y) < 1.5 && w.X1 <= unit.X0 + 0.5 && w.X0 < unit.X0;
                })) << unit.Text.toStdString() << " begins a line at y " << unit.Y;
            }
            // Guards the loop above, which would pass without checking anything if no word had
            // been matched.
            EXPECT_GT(units, 2);
        }

        // The RTF footer names the program too.
        TPanelReport rtfReport(&layered, Program().Project, {20, 20, 15, 20});
        const QByteArray rtf = rtfReport.RtfDocument(nullptr);
        // Strips the RTF's control words so that the values can be searched as plain text. This
        // needs no outside tool, so the expected values are checked here even where the PDF's text
        // cannot be read.
        const QString plain = RTFToPlainText(rtf);
        EXPECT_TRUE(plain.contains(ProductTitle()));
        for (const QString &value : expected)
            EXPECT_TRUE(plain.contains(value)) << value.toStdString();

        if (!windows.empty()) {
            Panel window(Program().ProjektOptions);
            ASSERT_TRUE(Load(window, windows[0]));
            CalculateU(window, CurrentProjectContext());
            TPanelReport windowReport(&windows, Program().Project, {20, 20, 15, 20});
            const QString windowText = RTFToPlainText(windowReport.RtfDocument(nullptr));
            // The expected heading is looked up in the language of the current pass, so it changes
            // with the print.
            EXPECT_TRUE(windowText.contains(Languages().GetLanguageText(QStringLiteral("ID_PANEL60"))))
                << windowText.toStdString();
        }
        // Closes the project while its window still exists, before the next pass or the fixture's
        // destructor destroys the window.
        m_form->CloseProjektExecute();
    }
}

} // namespace
