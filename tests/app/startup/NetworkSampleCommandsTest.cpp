// The sample project's network as a user meets it in the main window: the
// calculation command opens the setup dialog on the sample's network, OK
// calculates it and opens both graphs and the result table; File > Print on
// the flow-side graph makes a PDF of the drawn network; the table's export
// puts it on the clipboard in its three formats, and its radiator rows show
// their valves' presettings; the graph command opens the
// return side of the network chosen.

#include "support/SampleFiles.h"
#include "SampleWindowTest.h"

#include "app/checker/GlobalMessages.h"
#include "app/starterdb/StarterDatabases.h"
#include "app/startup/MainForm.h"
#include "core/ProductConstants.h"
#include "main/ProgramHooks.h"
#include "core/ClipboardFormats.h"
#include "core/ItemKinds.h"
#include "hydraulics/network/Hydraulic.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"
#include "reports/PrintingOptions.h"
#include "widgets/listview/ListHeader.h"
#include "ui/printing/PrintingForm.h"
#include "support/PdfTestSupport.h"
#include "ui/network/forms/NetworkChoosers.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

namespace {

class NetworkSampleCommandsTest : public SampleWindowTest {
protected:
    template <class T>
    QList<T *> Windows() const
    {
        QList<T *> found;
        for (QMdiSubWindow *sub : m_form->MDIClient->subWindowList())
            if (auto *window = qobject_cast<T *>(sub->widget()))
                found << window;
        return found;
    }
    void Activate(QWidget *window)
    {
        for (QMdiSubWindow *sub : m_form->MDIClient->subWindowList())
            if (sub->widget() == window)
                m_form->MDIClient->setActiveSubWindow(sub);
    }
};

// Dark pixels on the first page of the PDF drawn at 50 dpi; -1 when it
// cannot be drawn.
int DarkPixelsOfFirstPage(const QString &pdf, const QString &folder)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return -1;
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                            folder + QStringLiteral("/page")});
    if (!render.waitForFinished(60000))
        return -1;
    QImage page(folder + QStringLiteral("/page-1.png"));
    if (page.isNull())
        page.load(folder + QStringLiteral("/page-01.png"));
    if (page.isNull())
        return -1;
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

} // namespace

TEST_F(NetworkSampleCommandsTest, SetupCalculateShowPrintTheGraphAndExportTheTable)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());

    const QString pdf = DataPath(QStringLiteral("graph.pdf"));
    QString setupNetwork;
    int printDialogs = 0;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setupNetwork = setup->findChild<QComboBox *>(QStringLiteral("NetworkNames"))->currentText();
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        if (auto *printing = qobject_cast<TPrintingForm *>(&dialog)) {
            ++printDialogs;
            printing->findChild<QComboBox *>(QStringLiteral("NetworkGrafData"))->setCurrentIndex(3);
            printing->ChooseFileName = [&](QWidget *, bool isPdf) { return isPdf ? pdf : QString(); };
            printing->findChild<QPushButton *>(QStringLiteral("ExportToPDFFileButton"))->click();
            return int(IDCANCEL);
        }
        if (qobject_cast<TNewNetworkGrafForm *>(&dialog)) {
            dialog.findChild<QRadioButton *>(QStringLiteral("BackwardButton"))->setChecked(true);
            dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
        return int(IDCANCEL);
    });

    // Setup and calculation: two graphs and the result table.
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(setupNetwork.isEmpty());
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    const QList<TNetworkTreeViewForm *> graphs = Windows<TNetworkTreeViewForm>();
    const QList<TNetworkTableViewForm *> tables = Windows<TNetworkTableViewForm>();
    ASSERT_EQ(graphs.size(), 2);
    ASSERT_EQ(tables.size(), 1);
    TNetworkTableViewForm *table = tables.front();
    TNetworkTreeViewForm *flow = graphs.front()->Layout().Tree() == 0 ? graphs.front() : graphs.back();
    EXPECT_EQ(flow->Layout().Tree(), 0);
    EXPECT_TRUE(table->windowTitle().startsWith(table->Network().Name));
    EXPECT_GE(flow->Layout().GetRowCount(), 1);
    // The sample's radiators stand on presettable thermostatic valves: each
    // radiator's row shows the presetting the calculation chose.
    auto *items = table->findChild<TListViewWithHeader *>(QStringLiteral("ItemsView"));
    ASSERT_NE(items, nullptr);
    const TListHeaderFormat &format = items->Header()->Format;
    int presetAt = -1;
    for (int p = 0, shown = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (column->ID == 16)
            presetAt = shown;
        ++shown;
    }
    ASSERT_GE(presetAt, 0);
    ASSERT_EQ(int(table->Rows().size()), items->topLevelItemCount());
    int preset = 0;
    for (size_t r = 0; r < table->Rows().size(); ++r) {
        const NetworkTableRow &row = table->Rows()[r];
        if (!row.Hydraulic || row.Hydraulic->Kind != KindRadiator)
            continue;
        ++preset;
        const QString cell = items->topLevelItem(int(r))->text(presetAt);
        EXPECT_FALSE(cell.isEmpty()) << qPrintable(row.Caption);
        EXPECT_EQ(cell, row.Hydraulic->Modes[0].ValvePosition[0]) << qPrintable(row.Caption);
    }
    EXPECT_EQ(preset, 4);
    // The windows carry the icons of the network commands.
    EXPECT_FALSE(flow->windowIcon().isNull());
    EXPECT_FALSE(table->windowIcon().isNull());

    // File > Print on the flow-side graph, to PDF.
    Activate(flow);
    ASSERT_EQ(m_form->MDIClient->activeSubWindow()->widget(), flow);
    m_form->Action(QStringLiteral("Printing"))->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(PrintingOptions().NetworkGrafDataIndex, 3);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Shown().join(QLatin1Char('\n')).toStdString();
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    if (!QpdfProgram().isEmpty()) {
        EXPECT_EQ(RunQpdf({QStringLiteral("--check"), pdf}), 0);
        QString pages;
        ASSERT_EQ(RunQpdf({QStringLiteral("--show-npages"), pdf}, &pages), 0);
        EXPECT_GE(pages.trimmed().toInt(), 1);
    }
    const int dark = DarkPixelsOfFirstPage(pdf, m_data.path());
    if (dark >= 0) {
        EXPECT_GT(dark, 200); // dots, lines and names of the network
    }

    // The result table on the clipboard: RTF, Unicode text and the
    // spreadsheet, each with the first consumer's row.
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    table->findChild<QAction *>(QStringLiteral("Export"))->trigger();
    EXPECT_EQ(clipboard.Content.Formats(),
              (QStringList{QStringLiteral("Rich Text Format"), ClipboardFormatName(CF_UNICODETEXT),
                           QStringLiteral("XML Spreadsheet")}));
    const QString first = table->PrintCaptions().value(0);
    ASSERT_FALSE(first.isEmpty());
    const std::optional<QByteArray> unicode = clipboard.Content.Get(ClipboardFormatName(CF_UNICODETEXT));
    ASSERT_TRUE(unicode.has_value());
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(unicode->constData()), unicode->size() / 2);
    text.remove(QChar(0));
    EXPECT_TRUE(text.contains(first)) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("* ")));
    const std::optional<QByteArray> xml = clipboard.Content.Get(QStringLiteral("XML Spreadsheet"));
    ASSERT_TRUE(xml.has_value());
    EXPECT_TRUE(QString::fromUtf8(*xml).contains(first));
    const std::optional<QByteArray> rtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(rtf->startsWith("{\\rtf"));
    EXPECT_TRUE(rtf->contains("\\row"));

    // The graph command: the return side of the calculated network.
    m_form->Action(QStringLiteral("NetworkGraf"))->trigger();
    const QList<TNetworkTreeViewForm *> after = Windows<TNetworkTreeViewForm>();
    ASSERT_EQ(after.size(), 3);
    TNetworkTreeViewForm *opened = nullptr;
    for (TNetworkTreeViewForm *g : after)
        if (!graphs.contains(g))
            opened = g;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Layout().Tree(), 1);
    EXPECT_EQ(opened->Layout().Network(), &table->Network());
    EXPECT_EQ(opened->windowTitle(), table->Network().Name + Tr(QStringLiteral("IDS_NETWORKPART+1")));
    EXPECT_FALSE(opened->windowIcon().isNull());

    // Leaving network mode closes the views with the calculation.
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(m_form->NetworkMode);
    EXPECT_TRUE(Windows<TNetworkTreeViewForm>().isEmpty());
    PrintingOptions().NetworkGrafDataIndex = 0;
    CurrentPrintSettings().NetworkReportKind = 0;
}

// The living room's radiator sized at 90/70 °C (22/300/1200, 1441 W for the
// room's 1330 W) on the sample's network, which runs at 70 °C: once the
// network is calculated in the main window, the room holds the radiator at
// 70/50 °C with its 845 W there, and the error list names the room as
// heated below its need with both figures and the temperatures.
TEST_F(NetworkSampleCommandsTest, ARoomItsNetworkLeavesBelowItsNeedStandsInTheErrorList)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    TDataModuleForm &project = *Program().Project;
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    const auto living = std::find_if(rooms.begin(), rooms.end(),
                                     [](const Reference &r) { return r.Name == QStringLiteral("Nappali"); });
    ASSERT_NE(living, rooms.end());
    {
        Room room(Program().ProjektOptions);
        ASSERT_TRUE(LoadProjectRoom(project, *living, room));
        ASSERT_EQ(room.Radiators.size(), 1u);
        room.Radiators[0].Type = QStringLiteral("22/300/1200");
        room.Radiators[0].HydraulicPart->SetTemperatures(90, 70);
        ASSERT_TRUE(room.Calculate(Program().ProjektOptions)) << room.CalcFailure.toStdString();
        ASSERT_GT(room.GetRadiatorsPower(), room.Heating.Power);
        project.BeginSession(QStringLiteral("radiator"));
        ASSERT_TRUE(project.FindItem(ItemCode::Room, living->GroupID, living->Name));
        ASSERT_TRUE(room.SaveToDB(project));
        project.EndSession();
    }
    const QString kind = QString::fromUtf8("Helyiségkapcsolatok\\Radiátorok\\Radiátorokkal igénye alatt fűtött helyiség");
    const auto shortRooms = [&] {
        GlobalMessages().CollectMissing();
        QStringList lines;
        for (const TGlobalErrorItem &e : GlobalMessages().Errors)
            if (TGlobalMessages::ErrorKindText(e.Kind) == kind)
                lines << e.Name + QStringLiteral(": ") + e.Text;
        return lines;
    };
    GlobalMessages().InvalidateType(FactoryType::Room);
    EXPECT_EQ(shortRooms(), QStringList());

    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
        return int(IDCANCEL);
    });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    Room stored(Program().ProjektOptions);
    ASSERT_TRUE(LoadProjectRoom(project, *living, stored));
    EXPECT_EQ(stored.GetRadiatorTemperatures(), QString::fromUtf8("70/50 °C"));
    EXPECT_NEAR(stored.GetRadiatorsPower(), 845, 0.5);
    EXPECT_EQ(shortRooms(), QStringList{QString::fromUtf8("Nappali: A radiátorok 845 W-ot adnak 70/50 °C-on, a helyiség "
                                                          "1330 W-ot igényel tőlük")});
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(m_form->NetworkMode);
}
