// The network graph window driven through its named controls: caption,
// data-mode list and image size at opening, selecting and deselecting with
// the status bar and the popup item, the jump to a point, the exclusive red
// markings, the totals with and without available pressure, size keys on an
// element without data, the export and a printed page run.

#include "ui/network/graphview/NetworkTreeViewForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/startup/FileDialogs.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "reports/PrintingOptions.h"
#include "reports/Report.h"
#include "core/ProgramState.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "ui/printing/PrintingForm.h"

#include "hydraulics/network/Network.h"
#include "ui/network/NetworkGraphFixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "widgets/Help.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class NetworkTreeViewFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TNetworkViewInfo::SetLastDataMode(3);
        net.Name = QStringLiteral("Net");
        // 0 -> {1, 2}; consumers on 1 and 2; a third entry 3 below 2 with
        // nothing under it.
        graphtest::AddNodes(net, 0, {-1, 0, 0, 2}, QStringLiteral("P"));
        for (int i = 0; i < 4; ++i)
            net.Graf.Trees[0].Nodes[size_t(i)].Pressure = float(1000 * i);
        graphtest::AddNodes(net, 1, {-1}, QStringLiteral("R"));
        for (int n : {1, 2})
            graphtest::AddConsumer(net, n, 0, QStringLiteral("C%1").arg(n));
        net.TotalPower = 12345;
        net.TotalVolume = 530.5f;
        net.PressureRequest = 45000;
    }
    std::unique_ptr<TNetworkTreeViewForm> Open()
    {
        auto form = std::make_unique<TNetworkTreeViewForm>(nullptr, std::make_unique<TNetworkViewInfo>(&net, &context, 0));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        return form;
    }
    template <class T>
    static T *Find(QWidget &form, const char *name)
    {
        T *w = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    TNetwork net;
    HydraulicCalcContext context;
};

TEST_F(NetworkTreeViewFormTest, OpensWithTheLayoutsDataModeAndImageSize)
{
    auto form = Open();
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Net")));
    auto *dataMode = Find<QComboBox>(*form, "DataMode");
    EXPECT_EQ(dataMode->count(), 10);
    EXPECT_EQ(dataMode->currentIndex(), 3);
    auto *points = Find<QComboBox>(*form, "PointNames");
    ASSERT_EQ(points->count(), 4);
    EXPECT_EQ(points->itemText(3), QStringLiteral("P3"));
    const TGraphMetrics &m = form->Layout().ScreenMetrics();
    ASSERT_TRUE(m.IsUsable());
    // P3 (below P2, without cells) still reaches depth 2: three columns, one
    // more for the image, and two consumer rows.
    EXPECT_EQ(form->Layout().GetColumnCount(), 3);
    EXPECT_EQ(form->TreeImage->size(), QSize(4 * m.W, 2 * m.H));
    EXPECT_FALSE(Find<QAction>(*form, "ModifyPointAction")->isEnabled());
    EXPECT_TRUE(form->StatusText(0).isEmpty());

    EXPECT_EQ(Find<QLabel>(*form, "TotalPower")->text(), QStringLiteral("12.35"));
    EXPECT_EQ(Find<QLabel>(*form, "TotalVolume")->text(), QStringLiteral("530.5"));
    EXPECT_EQ(Find<QLabel>(*form, "TotalPressure")->text(), QStringLiteral("45"));
    // No available pressure: its caption and unit hidden, the value empty.
    EXPECT_TRUE(Find<QLabel>(*form, "Label8")->isHidden());
    EXPECT_TRUE(Find<QLabel>(*form, "AvailablePressureDim")->isHidden());
    EXPECT_TRUE(Find<QLabel>(*form, "TotalAvailablePressure")->text().isEmpty());

    net.AvailablePressure = 30000; // less than the need: red
    form->RefreshView();
    EXPECT_FALSE(Find<QLabel>(*form, "Label8")->isHidden());
    EXPECT_EQ(Find<QLabel>(*form, "TotalAvailablePressure")->text(), QStringLiteral("30"));
    EXPECT_TRUE(Find<QLabel>(*form, "Label8")->styleSheet().contains(QStringLiteral("red")));
}

TEST_F(NetworkTreeViewFormTest, ClickingSelectsAndEmptySpaceDeselects)
{
    auto form = Open();
    const TGraphMetrics &m = form->Layout().ScreenMetrics();
    form->TreeImageMouseDown(QPoint(5, 5), Qt::LeftButton);
    ASSERT_EQ(form->SelectedCell(), 0); // the section P0—P1
    EXPECT_EQ(form->StatusText(0), QStringLiteral("P0: 0 kPa"));
    EXPECT_EQ(form->StatusText(1), QStringLiteral("P0") + QChar(0x2014) + QStringLiteral("P1"));
    EXPECT_EQ(form->StatusText(2), QStringLiteral(" Pa")); // an edge without an element
    EXPECT_TRUE(form->ModifyPointAction->isEnabled());
    EXPECT_TRUE(form->StatusText(7).isEmpty()); // no checker messages

    // The consumer C1 in column 1, row 0.
    form->TreeImageMouseDown(QPoint(m.W + 5, 5), Qt::LeftButton);
    ASSERT_EQ(form->SelectedCell(), 1);
    EXPECT_EQ(form->StatusText(0), QStringLiteral("P1: 1 kPa"));
    EXPECT_EQ(form->StatusText(1), QStringLiteral("C1"));

    // With checker messages their count leads panel 7.
    form->CheckerMessageCount = [] { return 3; };
    form->ShowStatus();
    EXPECT_TRUE(form->StatusText(7).startsWith(QStringLiteral("3")));

    // Empty space: row 5 has no cells.
    form->TreeImageMouseDown(QPoint(5, 5 * m.H + 5), Qt::LeftButton);
    EXPECT_EQ(form->SelectedCell(), -1);
    EXPECT_TRUE(form->StatusText(0).isEmpty());
    EXPECT_FALSE(form->ModifyPointAction->isEnabled());
    // Size keys without a selection or without hydraulic data do nothing.
    EXPECT_FALSE(form->StepSize(true));
    form->TreeImageMouseDown(QPoint(m.W + 5, 5), Qt::LeftButton);
    EXPECT_FALSE(form->StepSize(true)); // the consumer has no element here
}

// In a window narrower than the panels' preferred widths together each
// value keeps its unit whole; the element's name gives way, elided, and
// keeps its whole text.
TEST_F(NetworkTreeViewFormTest, AValuePanelIsNeverCutAndTheNamePanelGivesWay)
{
    auto form = Open();
    form->resize(718, 480);
    form->show();
    const QString name = QString::fromUtf8("Helyiség: Nappali/Radiátor 1");
    const QString texts[TNetworkTreeViewForm::StatusPanelCount] = {
        QStringLiteral("F1: 0,851 kPa"), name, QStringLiteral("371 Pa"), QStringLiteral("1,409 kW"),
        QStringLiteral("60,64 kg/h"), QStringLiteral("0,151 m/s"), QStringLiteral("16x2"), QString(),
        QStringLiteral("T 20-15-20")};
    std::vector<QLabel *> panels;
    for (int i = 0; i < TNetworkTreeViewForm::StatusPanelCount; ++i) {
        QLabel *panel = Find<QLabel>(*form, QStringLiteral("StatusPanel%1").arg(i).toLatin1().constData());
        ASSERT_NE(panel, nullptr);
        panel->setText(texts[i]);
        panels.push_back(panel);
    }
    QCoreApplication::processEvents();
    form->StatusBar1->layout()->activate();
    for (int i = 0; i < TNetworkTreeViewForm::StatusPanelCount; ++i) {
        if (i == 1 || texts[i].isEmpty())
            continue;
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_GE(panels[size_t(i)]->contentsRect().width(), panels[size_t(i)]->fontMetrics().horizontalAdvance(texts[i]));
    }
    QLabel *namePanel = panels[1];
    EXPECT_LT(namePanel->contentsRect().width(), namePanel->fontMetrics().horizontalAdvance(name));
    EXPECT_GT(namePanel->width(), 0);
    EXPECT_EQ(namePanel->text(), name);
    // Everything in the window's width.
    EXPECT_LE(panels.back()->geometry().right(), form->StatusBar1->width());
}

TEST_F(NetworkTreeViewFormTest, JumpSelectsThePointsFirstCellAndSkipsEntriesWithoutCells)
{
    auto form = Open();
    auto *points = Find<QComboBox>(*form, "PointNames");
    points->setCurrentIndex(2);
    form->JumpButtonClick();
    ASSERT_GE(form->SelectedCell(), 0);
    EXPECT_EQ(form->Layout().GetCell(form->SelectedCell()).PointIndex, 2);
    const int before = form->SelectedCell();
    points->setCurrentIndex(3); // P3 has no cell of its own
    form->JumpButtonClick();
    EXPECT_EQ(form->SelectedCell(), before);
}

TEST_F(NetworkTreeViewFormTest, F1OpensTheWindowsHelpTopic)
{
    auto form = Open();
    std::vector<THelpRequest> requests;
    HelpLauncher old = SetHelpLauncher([&](const THelpRequest &r) { requests.push_back(r); });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &f1);
    SetHelpLauncher(std::move(old));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Context, 193);
}

TEST_F(NetworkTreeViewFormTest, RedMarkingsExcludeEachOther)
{
    auto form = Open();
    auto *optimised = Find<QCheckBox>(*form, "ColorOptimised");
    auto *reduced = Find<QCheckBox>(*form, "ColorReduced");
    reduced->click();
    EXPECT_TRUE(form->Layout().ColourReduced());
    optimised->click();
    EXPECT_TRUE(form->Layout().ColourOptimised());
    EXPECT_FALSE(reduced->isChecked());
    EXPECT_FALSE(form->Layout().ColourReduced());

    auto *dataMode = Find<QComboBox>(*form, "DataMode");
    dataMode->setCurrentIndex(1);
    form->DataModeChange(1);
    EXPECT_EQ(form->Layout().DataMode(), 1);
    EXPECT_EQ(TNetworkViewInfo::LastDataMode(), 1);
}

TEST_F(NetworkTreeViewFormTest, ExportAndPrintedPages)
{
    auto form = Open();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("g.png"));
    ScriptedPrompts prompts;
    ASSERT_TRUE(form->ExportTo(name));
    EXPECT_FALSE(QImage(name).isNull());
    EXPECT_TRUE(prompts.Messages.isEmpty());
    // A project file name is refused with its one message; nothing is written.
    const QString project = dir.filePath(QStringLiteral("g.KXP"));
    EXPECT_FALSE(form->ExportTo(project));
    EXPECT_FALSE(QFile::exists(project));
    EXPECT_EQ(prompts.Messages.size(), 1);
    // An unwritable target is reported.
    EXPECT_FALSE(form->ExportTo(dir.filePath(QStringLiteral("none/g.svg"))));
    EXPECT_EQ(prompts.Messages.size(), 2);

    // A page of exactly one cell: 3 columns, 2 rows -> 4 across, 3 down.
    const TGraphMetrics m = TGraphMetrics::FromText(12, 80);
    QImage page(400, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    int counter = 0;
    int sheets = 0;
    bool more = true;
    while (more && sheets < 20) {
        more = form->PrintPage(painter, QRect(10, 10, m.W, m.H), counter, m);
        ++sheets;
    }
    EXPECT_EQ(form->Paging().across, 3 / 1 + 1);
    EXPECT_EQ(form->Paging().down, 2 / 1 + 1);
    EXPECT_EQ(counter, form->Paging().pages);
    EXPECT_LT(sheets, form->Paging().pages); // empty pages were passed over
    // A body smaller than one cell prints nothing.
    counter = 0;
    EXPECT_FALSE(form->PrintPage(painter, QRect(0, 0, m.W - 1, m.H), counter, m));
    EXPECT_EQ(counter, 0);
}

TEST_F(NetworkTreeViewFormTest, PrintOpensThePrintDialogWithTheDataModeAndMakesThePdf)
{
    auto form = Open();
    PrintingOptions().NetworkGrafDataIndex = 1;
    const bool projectData = PrintingOptions().PrintingFlagsProjektData;
    PrintingOptions().PrintingFlagsProjektData = true;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    int shown = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *printing = qobject_cast<TPrintingForm *>(&dialog);
        EXPECT_NE(printing, nullptr);
        if (!printing)
            return IDCANCEL;
        ++shown;
        // One root entry, the window's caption, with no rows below it.
        auto *items = Find<QTreeWidget>(dialog, "ItemView");
        EXPECT_EQ(items->topLevelItemCount(), 1);
        EXPECT_EQ(items->topLevelItem(0)->text(0), form->windowTitle());
        EXPECT_EQ(items->topLevelItem(0)->childCount(), 0);
        // The graph has no RTF outputs; its project data block follows the
        // lists' option, which its box shows but does not change. Its
        // printed data mode starts from the printing options.
        EXPECT_TRUE(Find<QPushButton>(dialog, "ExportButton")->isHidden());
        EXPECT_TRUE(Find<QPushButton>(dialog, "ExportToFileButton")->isHidden());
        EXPECT_FALSE(Find<QWidget>(dialog, "ProjektDataCheckBox")->isEnabled());
        EXPECT_TRUE(Find<QCheckBox>(dialog, "ProjektDataCheckBox")->isChecked());
        auto *mode = Find<QComboBox>(dialog, "NetworkGrafData");
        EXPECT_EQ(mode->count(), 10);
        EXPECT_EQ(mode->currentIndex(), 1);
        mode->setCurrentIndex(4);
        printing->ChooseFileName = [&](QWidget *, bool isPdf) { return isPdf ? pdf : QString(); };
        printing->ExportToPDFFileButtonClick();
        return IDCANCEL;
    });
    form->PrintGraph();
    EXPECT_EQ(shown, 1);
    // The choice is kept for the next print, and the graph is on the page.
    EXPECT_EQ(PrintingOptions().NetworkGrafDataIndex, 4);
    EXPECT_EQ(form->Layout().PrintedDataMode(), 4);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_GE(form->Paging().pages, 1);
    PrintingOptions().NetworkGrafDataIndex = 0;
    PrintingOptions().PrintingFlagsProjektData = projectData;
    CurrentPrintSettings().NetworkReportKind = 0;
}

} // namespace

// The forward and the return graph each keep the page header of their own:
// the header the user gave the forward graph does not head the return one
// printed after it, and comes back on the forward graph's next print.
TEST_F(NetworkTreeViewFormTest, TheForwardAndTheReturnGraphEachPrintUnderTheirOwnHeader)
{
    QTemporaryDir dir;
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    std::map<std::pair<qint16, qint32>, QString> titles;
    const TReportHooks saved = ReportHooks();
    ReportHooks().TitleText = [&](qint16 kind, qint32 subKind, const QString &defaultText) {
        const auto found = titles.find({kind, subKind});
        return found != titles.end() ? found->second : defaultText;
    };
    ReportHooks().SetTitleText = [&](qint16 kind, qint32 subKind, const QString &text) { titles[{kind, subKind}] = text; };
    Program().Project = &project;

    auto forward = Open();
    auto back = std::make_unique<TNetworkTreeViewForm>(nullptr, std::make_unique<TNetworkViewInfo>(&net, &context, 1));
    back->setAttribute(Qt::WA_DeleteOnClose, false);
    const QString given = QStringLiteral("Kazánkör előremenő ága");
    QStringList headers;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *title = Find<QLineEdit>(dialog, "Title");
        if (!title)
            return IDCANCEL;
        headers << title->text();
        if (headers.size() == 1)
            title->setText(given);
        return IDCANCEL;
    });
    forward->PrintGraph();
    back->PrintGraph();
    forward->PrintGraph();
    back->PrintGraph();
    ASSERT_EQ(headers.size(), 4);
    EXPECT_EQ(headers[0], forward->windowTitle());
    EXPECT_EQ(headers[1], back->windowTitle());
    EXPECT_EQ(headers[2], given);
    EXPECT_EQ(headers[3], back->windowTitle());

    Program().Project = nullptr;
    ReportHooks() = saved;
    CurrentPrintSettings().NetworkReportKind = 0;
}

// The picture export offers its formats in the interface's language, and
// the window's menus show their commands' tooltips.
TEST_F(NetworkTreeViewFormTest, TheExportFilterFollowsTheInterfaceLanguage)
{
    TestLanguages languages;
    ASSERT_TRUE(SelectEnglishUserInterface());
    auto form = Open();
    QStringList filters;
    const FileDialogRunner previous = SetFileDialogRunner([&](QWidget *, const TFileDialog &dialog) {
        filters << dialog.Filter;
        return std::optional<QString>(); // cancelled
    });
    auto *exportAction = form->findChild<QAction *>(QStringLiteral("Export1"));
    ASSERT_NE(exportAction, nullptr);
    exportAction->trigger();
    SetFileDialogRunner(previous);
    EXPECT_EQ(filters, QStringList{QStringLiteral("SVG pictures (*.svg)|*.svg|PNG pictures (*.png)|*.png|All files (*)|*")});

    const QList<QMenu *> menus = form->findChildren<QMenu *>();
    EXPECT_FALSE(menus.isEmpty());
    for (const QMenu *menu : menus)
        EXPECT_TRUE(menu->toolTipsVisible()) << menu->objectName().toStdString();
}
