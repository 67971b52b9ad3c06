// The main window's bill-of-materials commands on the sample project: the
// whole project's bill before the network is calculated, the calculated
// network's in network mode, and the clipboard export through the chooser.

#include "support/SampleFiles.h"
#include "SampleWindowTest.h"

#include "app/startup/FileDialogs.h"
#include "app/startup/MainForm.h"
#include "core/ClipboardFormats.h"
#include "core/ProductConstants.h"
#include "core/SafeFormat.h"
#include "main/ProgramHooks.h"
#include "reports/Report.h"
#include "ui/printing/usedmaterial/UsedMaterialsExportForm.h"
#include "ui/printing/usedmaterial/UsedMaterialsPrintingForm.h"
#include "ui/network/forms/NetworkModifyForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

class UsedMaterialCommandTest : public SampleWindowTest {
protected:
    // The lines the print dialog offers: the tree's leaves; then the dialog
    // is driven as given, if it is.
    QStringList PrintedLines(const std::function<void(TUsedMaterialsPrintingForm &)> &drive = {})
    {
        QStringList leaves;
        bool shown = false;
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            auto *printing = qobject_cast<TUsedMaterialsPrintingForm *>(&dialog);
            if (!printing) {
                ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
                return int(IDCANCEL);
            }
            shown = true;
            auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("ItemView"));
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->childCount() == 0)
                    leaves << (*it)->text(0);
            if (drive)
                drive(*printing);
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("UsedMaterialsPrintAction"))->trigger();
        EXPECT_TRUE(shown) << Shown().join(QLatin1Char('\n')).toStdString();
        leaves.sort();
        return leaves;
    }
    // The sample's network calculated with the setup dialog's OK: the main
    // window is in network mode.
    void CalculateSampleNetwork()
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
                setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
                return dialog.result();
            }
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("CalculateAction"))->trigger();
        ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(UsedMaterialCommandTest, TheBillComesFromTheProjectOrFromTheCalculatedNetwork)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    ASSERT_TRUE(m_form->Action(QStringLiteral("UsedMaterialsPrintAction"))->isEnabled());

    // Before the calculation the sections have no size: one steel pipe line,
    // without a size, beside the radiators, their valves and their pipes.
    const QStringList project = PrintedLines();
    const QStringList projectSteel = project.filter(QRegularExpression(QStringLiteral("^Acélcső")));
    ASSERT_EQ(projectSteel.size(), 1) << project.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(projectSteel[0].contains(QStringLiteral("DN"))) << projectSteel[0].toStdString();
    EXPECT_EQ(project.filter(QRegularExpression(QStringLiteral("^\\d+/300/\\d+ "))).size(), 3)
        << project.join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(CalculateSampleNetwork());
    // In network mode: the calculated network's sized pipes.
    const QStringList network = PrintedLines();
    const QStringList networkSteel = network.filter(QRegularExpression(QStringLiteral("^Acélcső")));
    EXPECT_GE(networkSteel.size(), 2) << network.join(QLatin1Char('|')).toStdString();
    for (const QString &line : networkSteel)
        EXPECT_TRUE(line.contains(QStringLiteral("DN"))) << line.toStdString();

    // The clipboard export of every line the chooser offers.
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    bool chosen = false;
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (!qobject_cast<TUsedMaterialsExportForm *>(&dialog))
                return int(IDCANCEL);
            chosen = true;
            dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        });
        m_form->Action(QStringLiteral("UsedMaterialsExportAction"))->trigger();
    }
    ASSERT_TRUE(chosen);
    const std::optional<QByteArray> rtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
    ASSERT_TRUE(rtf.has_value()) << clipboard.Content.Formats().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(rtf->count("\\row"), 1 + network.size());
    EXPECT_TRUE(clipboard.Content.Has(QStringLiteral("XML Spreadsheet")));
    // The status bar says what went to the clipboard.
    EXPECT_EQ(m_form->statusBar()->currentMessage(),
              SafeFormat(Tr(QStringLiteral("IDS_STATUSBILLCLIPBOARD")), {qint64(network.size())}));
}

TEST_F(UsedMaterialCommandTest, PrintingTheBillToPdfLeavesTheProjectUnmodified)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    ASSERT_FALSE(Program().Project->IsModified());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bill.pdf"));
    bool exported = false;
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            auto *printing = qobject_cast<TUsedMaterialsPrintingForm *>(&dialog);
            if (!printing)
                return int(IDCANCEL);
            // As a user does: open a group, then export with the title offered.
            auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("ItemView"));
            if (tree && tree->topLevelItemCount() > 0)
                tree->expandItem(tree->topLevelItem(0));
            printing->ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
            dialog.findChild<QPushButton *>(QStringLiteral("PDFExportButton"))->click();
            exported = QFile::exists(file);
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("UsedMaterialsPrintAction"))->trigger();
    }
    ASSERT_TRUE(exported) << Shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Program().Project->IsModified());
    EXPECT_FALSE(m_form->Action(QStringLiteral("SaveProjekt"))->isEnabled());
}

// Fájl › Anyagkimutatás on the sample's calculated network opens the bill's
// document: its preview pages, its RTF and its PDF, which list the
// network's sized pipes, its radiators and its presettable valves.
TEST_F(UsedMaterialCommandTest, TheSamplesNetworkOpensItsBillsDocumentPreviewRtfAndPdf)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    ASSERT_NO_FATAL_FAILURE(CalculateSampleNetwork());
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("bill.rtf"));
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    int pages = 0;
    const QStringList leaves = PrintedLines([&](TUsedMaterialsPrintingForm &printing) {
        printing.ShowPreview = [&](TBReport &report) { pages = report.PageCount(); };
        printing.ChooseFileName = [&](QWidget *, bool asPdf) { return asPdf ? pdf : rtf; };
        for (const char *button : {"Preview", "ExportToFileButton", "PDFExportButton"})
            printing.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    });
    // Nothing was refused on the way (the tests have no climate archive,
    // which the calculation tells of).
    EXPECT_TRUE(ShownButClimate().isEmpty()) << ShownButClimate().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pages, 1) << leaves.join(QLatin1Char('|')).toStdString();
    // The network's lines: its steel pipes by size, its three radiator sizes
    // and its presettable valves (the starter catalogue gives no codes).
    for (const char *line : {"Acélcső DN10", "Acélcső DN15", "Acélcső DN20", "12/300/1600", "12/300/1800",
                             "22/300/2000", "Termosztatikus szelep, előbeállítható DN10"})
        EXPECT_EQ(leaves.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(QString::fromUtf8(line)) +
                                                   QStringLiteral(" \\("))).size(), 1)
            << line << " in " << leaves.join(QLatin1Char('|')).toStdString();
    QFile written(rtf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray document = written.readAll();
    // Every line the chooser offers is a row of the document.
    EXPECT_EQ(document.count("\\row"), 1 + leaves.size());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
}

// A bill without a line opens no empty document: the command says why.
TEST_F(UsedMaterialCommandTest, AnEmptyBillSaysWhyInsteadOfOpeningADocument)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    m_form->OpenProjectFile(MakeProject(QStringLiteral("Üres.kxp")), false);
    ASSERT_EQ(Program().Project->GetFileName(false), DataPath(QStringLiteral("Üres.kxp")));
    m_prompts.Messages.clear();
    for (const char *command : {"UsedMaterialsPrintAction", "UsedMaterialsExportAction", "UsedMaterialsExportToFileAction"}) {
        SCOPED_TRACE(command);
        QStringList dialogs;
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            dialogs << QString::fromLatin1(dialog.metaObject()->className());
            return int(IDCANCEL);
        });
        m_form->Action(QString::fromLatin1(command))->trigger();
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(Shown(), QStringList{Tr(QStringLiteral("IDS_USEDMATERIALEMPTYPROJECT"))});
        m_prompts.Messages.clear();
    }
}

// An export whose chooser is left with nothing chosen says so and writes
// nothing.
TEST_F(UsedMaterialCommandTest, AnExportWithNothingChosenSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (!qobject_cast<TUsedMaterialsExportForm *>(&dialog))
                return int(IDCANCEL);
            dialog.findChild<QRadioButton *>(QStringLiteral("SelectedButton"))->setChecked(true);
            dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        });
        m_form->Action(QStringLiteral("UsedMaterialsExportAction"))->trigger();
    }
    EXPECT_EQ(Shown(), QStringList{Tr(QStringLiteral("IDS_USEDMATERIALNONECHOSEN"))});
    EXPECT_TRUE(clipboard.Content.Formats().isEmpty()) << clipboard.Content.Formats().join(QLatin1Char(',')).toStdString();
}

// The bill's documents are offered as every document is: its PDF and RTF,
// and the file for the cost-estimate program, under the project's name
// and the bill's kind, in the project's folder.
TEST_F(UsedMaterialCommandTest, TheBillsFilesAreOfferedUnderTheProjectsName)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    const QFileInfo project(Program().Project->GetFileName(false));
    const QString named = project.absoluteDir().filePath(
        project.completeBaseName() + QStringLiteral(" - ") + Tr(QStringLiteral("IDS_USEDMATERIALPRINTTITLE")));
    QString pdf, rtf;
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (auto *printing = qobject_cast<TUsedMaterialsPrintingForm *>(&dialog)) {
                pdf = printing->SuggestedFileName(true);
                rtf = printing->SuggestedFileName(false);
            }
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("UsedMaterialsPrintAction"))->trigger();
    }
    EXPECT_EQ(pdf, named + QStringLiteral(".pdf"));
    EXPECT_EQ(rtf, named + QStringLiteral(".rtf"));

    QStringList offered;
    SetFileDialogRunner([&](QWidget *, const TFileDialog &dialog) -> std::optional<QString> {
        offered << dialog.FileName;
        return std::nullopt;
    });
    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (auto *chooser = qobject_cast<TUsedMaterialsExportForm *>(&dialog)) {
                chooser->OKClick();
                return int(IDOK);
            }
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("UsedMaterialsExportToFileAction"))->trigger();
    }
    SetFileDialogRunner({});
    EXPECT_EQ(offered, QStringList{named + QStringLiteral(".csvep")});
}

} // namespace
