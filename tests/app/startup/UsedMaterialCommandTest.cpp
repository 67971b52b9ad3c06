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
#include "ui/printing/usedmaterial/UsedMaterialsExportForm.h"
#include "ui/printing/usedmaterial/UsedMaterialsPrintingForm.h"
#include "ui/network/forms/NetworkModifyForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class UsedMaterialCommandTest : public SampleWindowTest {
protected:
    // The lines the print dialog offers: the tree's leaves.
    QStringList PrintedLines()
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
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("UsedMaterialsPrintAction"))->trigger();
        EXPECT_TRUE(shown) << Shown().join(QLatin1Char('\n')).toStdString();
        leaves.sort();
        return leaves;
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

    {
        ScopedModalRunner runner([&](QDialog &dialog) -> int {
            if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
                setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
                return dialog.result();
            }
            return int(IDCANCEL);
        });
        m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    }
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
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
