// File > Print on the structures list: the print selection dialog opens for
// the list's kind and container, and its PDF export writes the report.

#include "ShellTestSupport.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/startup/MainForm.h"
#include "main/ProgramHooks.h"
#include "core/ItemKinds.h"
#include "model/fabric/Panel.h"
#include "ui/printing/PrintingForm.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds a project with one single-layer wall, opens the structures list and prints from it
// through the real dialog. The Printing action blocks while its dialog is open, so the dialog's
// part is queued beforehand and hands its finding back through a captured variable. The checks on
// the kind and the exported file follow once the dialog has closed.
class PrintCommandTest : public ShellTest {
protected:
    ~PrintCommandTest() override { m_form.reset(); }
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(PrintCommandTest, PrintOnTheStructuresListExportsAPdf)
{
    InstallProgramHooks();
    PrepareDatabases();
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->FormCreate({}));
    m_form->OpenProjectFile(MakeProject(QStringLiteral("Nyomtat.kxp")), false);
    ASSERT_NE(Program().Project, nullptr);
    Panel wall;
    wall.SetName(QStringLiteral("Nyomtatott fal"));
    wall.SetType(0);
    Layer layer;
    layer.Type = mtThick;
    layer.SetName(QStringLiteral("Beton"));
    layer.Thickness = 20;
    layer.ThermalCond = 1.5f;
    wall.Layers = {layer};
    Program().Project->CreateItem(ItemCode::Panel, 0, wall.GetName());
    ASSERT_TRUE(wall.SaveToDB(*Program().Project));
    m_form->Action(QStringLiteral("ListPanel"))->trigger();
    ASSERT_FALSE(m_form->MDIClient->subWindowList().isEmpty());

    const QString file = DataPath(QStringLiteral("fal.pdf"));
    int kind = -1;
    // Queued before the trigger: the zero timer fires in the dialog's own event loop, when the
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintingForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        // Read while the dialog is open; the initial -1 shows if this point was never reached.
        kind = CurrentPrintSettings().PrintCategory;
        // Replaces the file question, and names a file for the PDF export only.
        dialog->ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        dialog->findChild<QPushButton *>(QStringLiteral("ExportToPDFFileButton"))->click();
        // Ends the modal loop; without it the trigger below would not return.
        dialog->reject();
    });
    m_form->Action(QStringLiteral("Printing"))->trigger();
    EXPECT_EQ(kind, 2);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << Shown().join(QLatin1Char('\n')).toStdString();
    // A PDF file begins with this signature, so an empty or foreign file fails.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

} // namespace
