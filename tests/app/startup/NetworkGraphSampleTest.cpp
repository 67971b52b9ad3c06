// The sample project's heating network, calculated as the main window does,
// shown as a graph: every consumer has its row on both sides, the sections
// show their pipe sizes, and the graph report of the flow side makes a PDF
// that passes qpdf's check.

#include "support/SampleFiles.h"
#include "SampleKindsShellTest.h"
#include "ShellTestSupport.h"

#include "app/starterdb/StarterDatabases.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "storage/ProjektData.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"
#include "support/PdfTestSupport.h"
#include "ui/network/graphview/NetworkTreeReport.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"
#include "reports/PrintingOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Builds the sample databases in a temporary folder, calculates the single network and lays it out
// twice, once for each tree. Both layouts are checked for rows, columns, pipe sizes and the total
// power label. Tree 0, the flow side, also gets a keyboard edit and is then exported to PDF.
// Network, context, project and options are locals shared by pointer, so they must outlive each
// form.
class SampleNetworkGraphTest : public SampleKindsShellTest {
protected:
    QString DataPath(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_dir;
};

TEST_F(SampleNetworkGraphTest, TheSampleNetworksGraphAndItsReport)
{
    QDir().mkpath(DataPath(QStringLiteral("net")));
    ASSERT_TRUE(BuildSampleFiles(DataPath(QStringLiteral("net/Kalvend32.kxd")), DataPath(QStringLiteral("net/Minta.kxp"))));
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, DataPath(QStringLiteral("net/")),
                                                                       QStringLiteral("Kalvend32.kxd"));
    Program().DeviceDatabase->ClearCaches();
    TDataModuleForm project(DataPath(QStringLiteral("net/")), QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
    TProjektOptions options(CurrentProjektOptionsDefaults());
    ASSERT_TRUE(options.LoadFromProject(project));
    Program().Project = &project;
    // The program-wide pointers and the context built below refer to the same project and options
    // objects.
    Program().ProjektOptions = &options;

    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    TNetwork network = list[0];
    HydraulicCalcContext context;
    context.Project = &project;
    context.Options = &options;
    // Prepare comes before Calculate, and the graphs are built only once both have succeeded.
    ASSERT_TRUE(network.Prepare(context, nullptr));
    ASSERT_TRUE(network.Calculate(context));

    for (qint16 tree : {qint16(0), qint16(1)}) {
        TNetworkTreeViewForm form(nullptr, std::make_unique<TNetworkViewInfo>(&network, &context, tree));
        // The form lives on the stack; with delete-on-close set, closing it would make Qt delete
        // an object it must not free.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        TNetworkViewInfo &layout = form.Layout();
        // Five consumers, one row each.
        EXPECT_EQ(layout.GetRowCount(), 5) << tree;
        EXPECT_GT(layout.GetColumnCount(), 1) << tree;
        // Sizes (data mode 3) under every section that has a pipe.
        int sized = 0;
        TStringOptionsClass opts;
        for (int i = 0; i < layout.GetCellCount(); ++i) {
            const TNetworkTreeViewItem &cell = layout.GetCell(i);
            // The hydraulic part is tested first, so the size text is asked for only where a
            // section has one; an empty text counts as no size.
            if (!cell.IsConsumer() && layout.GetSectionHydraulic(cell.ItemIndex) &&
                !layout.GetSectionDataText(cell.ItemIndex, 3, opts).isEmpty())
                ++sized;
        }
        EXPECT_GT(sized, 0) << tree;
        EXPECT_FALSE(form.findChild<QLabel *>(QStringLiteral("TotalPower"))->text().isEmpty());
        if (tree == 0) {
            // Keypad plus on the first section: one catalogue size up, then
            // the after-edit sequence.
            int changed = 0;
            form.ElementChanged = [&] { ++changed; };
            // The click near the top left corner selects cell 0. It has to precede the key press,
            // which acts on the selected cell.
            form.TreeImageMouseDown(QPoint(2, 2), Qt::LeftButton);
            ASSERT_EQ(form.SelectedCell(), 0);
            THydraulic *h = layout.GetCell(0).GetHydraulic(layout);
            ASSERT_NE(h, nullptr);
            const QString before = h->Tube.SizeInUse();
            // The keypad modifier marks this as the plus of the numeric keypad rather than the one
            // on the main keyboard.
            QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
            QCoreApplication::sendEvent(&form, &plus);
            // One key press must report exactly one change, alter the size in use and raise no
            // message.
            EXPECT_EQ(changed, 1);
            EXPECT_NE(h->Tube.SizeInUse(), before);
            EXPECT_TRUE(m_prompts.Messages.isEmpty());
        }
        if (tree != 0)
            continue;
        CurrentPrintSettings().PrintCategory = 0;
        // These settings are global to the process, so the report kind is set back to 0 right
        // after the export.
        CurrentPrintSettings().NetworkReportKind = 2;
        std::vector<Reference> items;
        TNetworkTreeReport report(&items, &form);
        QByteArray pdf;
        ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
        CurrentPrintSettings().NetworkReportKind = 0;
        EXPECT_GE(report.PagesRendered(), 1);
        // Where qpdf is not installed, the export and page count are still tested and only the
        // outside check is skipped.
        if (QpdfProgram().isEmpty())
            continue;
        const QString file = DataPath(QStringLiteral("graph.pdf"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pdf);
        // Closing flushes the buffered bytes, so qpdf reads a complete file.
        out.close();
        EXPECT_EQ(RunQpdf({QStringLiteral("--check"), file}), 0);
    }
    // Both pointers refer to locals of this test and would dangle after it returns.
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
    TNetworkGraf::Clear(context);
}

} // namespace
