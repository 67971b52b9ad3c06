/*
 * Runs the search for cost-effective renovation variants of a building, as a dialog that moves
 * from structures and systems over prices and limits to results and a diagram. The user attaches
 * priced variations to the rows of m_rows and m_systems; Search combines them into m_results,
 * which the list, the details, the chart and the exports all read by index. Price answers are also
 * kept as rules in m_rules, which prefill later dialogs and can be applied in bulk. The catalogue
 * pane edits the project's stored structures in sessions of their own. The library and the rules
 * are written back on closing and before a variant is applied.
 */
#include "EPBDOptimiserForm.h"

#include "widgets/ControlHelpers.h"
#include "ui_EPBDOptimiserForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/catalogue/ChildWinHelpers.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/NewGroupForm.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/StringResources.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/DebugFlags.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "platform/Registry.h"
#include "core/TextHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/ReadControlValue.h"
#include "energy/optimiser/OptimiserSetup.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SystemsExchange.h"
#include "energy/zones/CalcZone.h"
#include "climate/ClimateContext.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "platform/Xml.h"
#include "ui/fabric/FabricFormSupport.h"
#include "reports/RtfHtml.h"
#include "reports/columns/ColumnRows.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/EnergySources.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "widgets/controls/TreeWidgetView.h"
#include "ui/buildings/BuildingModifyForm.h"
#include "ui/buildings/CalcStatusForm.h"
#include "ui/certificate/CertificateDialogs.h"
#include "ui/certificate/SelectStoredRulesForm.h"
#include "ui/certificate/VariationPriceForm.h"
#include "core/FloatFormat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QLayout>
#include <QShowEvent>
#include <QSplitter>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// The role that holds a structure's stored name. Lookups use it instead of the visible text, which
// the user may be editing and whose columns can be rearranged.
constexpr int OptimiserNameRole = Qt::UserRole + 7;
// From this calculation norm upwards Search gives the calculation a zone climate.
constexpr qint16 OptimiserZoneNorm = 8;

// The system kinds of the library's kind list, in their order.
constexpr std::array<qint16, 6> LibraryKinds{5, 6, 9, 7, 8, 10};
// Runs parallel to LibraryKinds: row 2 of the kind list shows the third title and stands for kind
// 9. A change to one array needs the same change in the other.
const char *const LibraryKindTitles[6] = {"IDS_HEATINGENERGYSYSTEMTITLE", "IDS_WATERHEATINGENERGYSYSTEMTITLE",
                                          "IDS_LIGHTINGENERGYSYSTEMTITLE", "IDS_AIRINGENERGYSYSTEMTITLE",
                                          "IDS_COOLINGENERGYSYSTEMTITLE", "IDS_SOLARENERGYSYSTEMTITLE"};

QString OptText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Gives the runner a type of its own, by which the program state finds its slot.
struct PriceDialogSlot {
    TEPBDOptimiserForm::PriceDialogRunner Runner;
};

void SetUpList(TListViewWithHeader *list, const char *format, const char *registry, bool multi = false)
{
    ApplyListFont({list, list->Header()});
    SetUpListHeader(list->Header(), QString::fromLatin1(format), QString::fromLatin1(registry));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Cells that start with a colour mark ("\green" ...) are drawn in it.
    list->setItemDelegate(new TColoredSubItemDelegate(list));
}

// One row of a list from the cells a column function gives.
void SetRow(TListViewWithHeader *list, QTreeWidgetItem *row,
            const std::function<QString(const TListHeaderFormatCol &)> &cell)
{
    // The texts follow the columns the header has at this moment, so rows must be built again
    // after the column settings were changed.
    TListItem item;
    FillColumnRow(item, &list->Header()->Format, cell);
    list->SetRowTexts(row, ListItemTexts(item));
}

// The structure list's transmittance columns: U, U from the layers, U of
// the design and Psi.
bool IsTransmittanceColumn(qint16 id)
{
    return id == 4 || id == 32 || id == 33 || id == 34;
}

QString NumberText(double value)
{
    return DisplayNumber(value, 6);
}

// The status window of a running search, created when it starts.
struct SearchWindow {
    QWidget *Owner = nullptr;
    std::unique_ptr<TCalcStatusForm> Window;
    // Declared after Window and therefore destroyed before it, the same order in which the
    // search's Finish callback clears the two.
    std::unique_ptr<CalculationPumpScope> Scope;
    // The number of combinations already reported to the window. The search reports totals while
    // the window takes increments.
    int Shown = 0;
};

} // namespace

TEPBDOptimiserForm::PriceDialogRunner TEPBDOptimiserForm::SetPriceDialogRunner(PriceDialogRunner runner)
{
    // The old runner is moved out before the new one takes its slot, and is returned so that the
    // caller can put it back later.
    PriceDialogRunner previous = std::move(Program().Slot<PriceDialogSlot>().Runner);
    Program().Slot<PriceDialogSlot>().Runner = std::move(runner);
    return previous;
}

int TEPBDOptimiserForm::RunPriceDialog(TVariationPriceForm &dialog)
{
    // An empty runner converts to false, and then the dialog is shown as usual.
    if (const PriceDialogRunner &runner = Program().Slot<PriceDialogSlot>().Runner)
        return runner(dialog);
    return dialog.RunPlaced();
}

TEPBDOptimiserForm::TEPBDOptimiserForm(QWidget *owner, Building &building, const ProjectContext &context)
    : TKVDialog(owner, 288), m_ui(new Ui::TEPBDOptimiserForm), m_building(building), m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    TDataModuleForm *project = m_context.Project;
    const TProjektOptions *options = m_context.ProjektOptions;

    SetUpList(m_ui->BoundariesList, "OptimiserPanels", "OptimiserPanels");
    SetUpList(m_ui->PanelVariations, "PanelVariation", "PanelVariation");
    SetUpList(m_ui->PanelsList, "PanelItemsTitle", "OptimiserPanelsList");
    SetUpList(m_ui->SystemsList, "OptimiserSystems", "OptimiserSystems");
    SetUpList(m_ui->SystemVariations, "SystemVariations", "SystemVariations");
    SetUpList(m_ui->SystemsDBList, "SystemsList2023", "SystemsDBList");
    SetUpList(m_ui->BuildingVariations, "VariationResults", "VariationResults", true);
    ApplyListFont({m_ui->PanelGroups});

    // A click on a list's header opens its column settings; after OK the
    // list is filled again.
    const std::pair<TListViewWithHeader *, std::function<void()>> refills[] = {
        {m_ui->BoundariesList, [this] { FillBoundariesList(true); }},
        {m_ui->PanelVariations, [this] { FillStructureVariations(); }},
        {m_ui->PanelsList, [this] { FillStructuresList(); }},
        {m_ui->SystemsList, [this] { FillSystemsList(true); }},
        {m_ui->SystemVariations, [this] { FillSystemVariations(); }},
        {m_ui->SystemsDBList, [this] { FillLibraryList(); }},
        {m_ui->BuildingVariations, [this] { FillResultsList(); }}};
    // The handler keeps its own copies of the list pointer and the refill function, because the
    // array they come from is gone once the constructor returns. Nothing is filled again when the
    // column settings are cancelled.
    for (const auto &[list, refill] : refills)
        list->Header()->OnClick = [list = list, refill = refill] {
            if (list->Header()->ChangeColumnsPropertis())
                refill();
        };

    // Context menus of the lists.
    m_ui->PanelVariations->addActions({m_ui->ModifyPanelVariationPriceAction, m_ui->ModifyPanelVariationAction,
                                       m_ui->DeletePanelVariationAction});
    m_ui->SystemVariations->addActions({m_ui->ModifySystemVariationPriceAction, m_ui->ModifySystemVariationAction,
                                        m_ui->DeleteSystemVariationAction});
    m_ui->SystemsDBList->addActions({m_ui->CreateSystemItemAction, m_ui->ModifySystemItemAction,
                                     m_ui->CopySystemItemAction, m_ui->DeleteSystemItemAction,
                                     m_ui->ImportSystemsFromFileAction});
    m_ui->BuildingVariations->addActions({m_ui->DeletePrevVariation, m_ui->DeleteVariation,
                                          m_ui->DeletePostVariation, m_ui->RenameVariationAction});

    // Structures: the envelope rows and the project's catalogue.
    if (project)
        m_rows = CollectStructureRows(m_building, *project, options, m_totalH,
                                      m_context.ProgramOptions && m_context.ProgramOptions->MergedEnergeticTable);
    FillBoundariesList(true);
    m_groupView = std::make_unique<TTreeWidgetView>(m_ui->PanelGroups);
    if (project) {
        // The tree is filled and left without a current node, so that the catalogue list starts
        // empty until the user chooses a group.
        const QSignalBlocker block(m_ui->PanelGroups);
        project->FillGroupTree(OptText("IDS_PRINTCATEGORY+2"), ItemCode::PanelGroup, *m_groupView, true);
        m_ui->PanelGroups->setCurrentItem(nullptr);
        m_ui->PanelGroups->expandAll();
    }

    // Systems: the building's and the library.
    m_systems = CollectSystemRows(m_building);
    FillSystemsList(true);
    // The library has to be there before FillSystemGroups, which ends by listing the systems of
    // the first kind.
    if (project)
        m_library = LoadSystemsLibrary(*project, m_context);
    FillSystemGroups();
    // Loaded before the first ShowPage, which counts the applicable rules to decide whether their
    // button is seen.
    if (project)
        m_rules = LoadStoredRules(*project);

    // Energy page: prices, rates, limits.
    const qint16 norm = options ? options->Energetic.EPBDCalculationNorm : qint16(0);
    // Energy sources with a price unit other than 0 or 1 get no row. From here on row r of the
    // grid belongs to m_priceSources[r], and both FillPricesGrid and ApplyPricesGrid depend on
    // that.
    for (int type : GetEnergySourceList(norm))
        if (GetEnergyPriceUnit(type) == 0 || GetEnergyPriceUnit(type) == 1)
            m_priceSources.push_back(type);
    QTableWidget *prices = m_ui->PricesGrid;
    prices->setColumnCount(2);
    prices->setRowCount(int(m_priceSources.size()));
    prices->horizontalHeader()->hide();
    prices->verticalHeader()->hide();
    prices->setColumnWidth(0, 280);
    for (int r = 0; r < int(m_priceSources.size()); ++r) {
        const int type = m_priceSources[size_t(r)];
        auto *title = new QTableWidgetItem(
            Languages().TextOrKey(QStringLiteral("IDS_ENERGYSOURCETYPES+%1").arg(type)) + QStringLiteral(" [") +
            OptText(GetEnergyPriceUnit(type) == 0 ? "IDS_PRICEPROKWH" : "IDS_PRICEPROMJ") + QLatin1Char(']'));
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        prices->setItem(r, 0, title);
    }
    FillPricesGrid();

    QTableWidget *rates = m_ui->DiscountRates;
    rates->setRowCount(2);
    rates->setColumnCount(21);
    rates->horizontalHeader()->hide();
    rates->verticalHeader()->hide();
    auto *row0 = new QTableWidgetItem(OptText("IDS_DISCOUNTRATETABLEROW0"));
    auto *row1 = new QTableWidgetItem(OptText("IDS_DISCOUNTRATETABLEROW1"));
    row0->setFlags(row0->flags() & ~Qt::ItemIsEditable);
    row1->setFlags(row1->flags() & ~Qt::ItemIsEditable);
    rates->setItem(0, 0, row0);
    rates->setItem(1, 0, row1);
    // Column 0 holds the titles, so year y stands in column y and its rate in cells[y - 1]: year 1
    // takes cells[0] and year 20 takes cells[19].
    const std::array<QString, 20> cells = DiscountRateCells(LoadDiscountRatesText());
    for (int y = 1; y <= 20; ++y) {
        auto *year = new QTableWidgetItem(QString::number(y) + QLatin1Char('.'));
        year->setFlags(year->flags() & ~Qt::ItemIsEditable);
        rates->setItem(0, y, year);
        rates->setItem(1, y, new QTableWidgetItem(cells[size_t(y - 1)]));
    }
    m_rateChart = new QChart();
    // Axis labels in the language's number form.
    m_rateChart->setLocalizeNumbers(true);
    m_rateChart->legend()->hide();
    auto *rateView = new QChartView(m_rateChart, m_ui->Chart2Panel);
    rateView->setObjectName(QStringLiteral("Chart2"));
    auto *rateLayout = new QVBoxLayout(m_ui->Chart2Panel);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    rateLayout->addWidget(rateView);
    // Called once by hand for the first bars. The signal is connected afterwards, so that filling
    // the table does not rebuild the chart for each cell.
    DiscountRatesChanged();
    connect(rates, &QTableWidget::itemChanged, this, [this] { DiscountRatesChanged(); });

    const OptimiserSettings &settings = ProgramOptimiserSettings();
    m_ui->PriceMax->setText(NumberText(settings.Limits.MaxInvestment));
    m_ui->TimeMax->setText(NumberText(settings.Limits.MaxPayback));
    m_ui->EPMax->setText(NumberText(settings.Limits.MaxIndicator));
    m_ui->OnlyPreExistingItems->setVisible(false);

    // Results and chart.
    for (int i = 0; i < 6; ++i)
        m_ui->VariationsSort->addItem(Languages().TextOrKey(QStringLiteral("IDS_OPTIMISERSORT+%1").arg(i)));
    // A stored key outside the six entries is brought back to the nearest one. The handler is
    // connected further down, so nothing is sorted yet.
    m_ui->VariationsSort->setCurrentIndex(std::clamp(settings.SortKey, 0, 5));
    m_chart = new QChart();
    // Axis labels in the language's number form.
    m_chart->setLocalizeNumbers(true);
    auto *view = new QChartView(m_chart, m_ui->Chart1Panel);
    view->setObjectName(QStringLiteral("Chart1"));
    auto *chartLayout = new QVBoxLayout(m_ui->Chart1Panel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(view);
    m_points = new QScatterSeries();
    m_points->setObjectName(QStringLiteral("DataSeries"));
    m_points->setName(OptText("IDS_OPTIMISERCHARTPOINTS"));
    // The points are added first and the four lines after them. FillChart finds the lines by their
    // place in the chart's series, 1 to 4, so this order must stay.
    m_chart->addSeries(m_points);
    for (int i = 0; i < 4; ++i) {
        auto *line = new QLineSeries();
        line->setName(Languages().TextOrKey(QStringLiteral("IDS_OPTIMISERCHARTLINES+%1").arg(i)));
        m_chart->addSeries(line);
    }
    // Axes are made for the series the chart holds at this moment, so this comes after the last
    // addSeries.
    m_chart->createDefaultAxes();
    connect(m_points, &QScatterSeries::clicked, this, [this](const QPointF &p) {
        // The chart reports coordinates and no row, so the result is looked up by its position.
        const int index = FindVariationAtPoint(p.x(), p.y());
        if (index < 0)
            return;
        ShowPage(ResultsPage);
        SelectResultRow(index);
    });
    connect(m_points, &QScatterSeries::hovered, this, [this, view](const QPointF &p, bool state) {
        if (!state) {
            view->setToolTip(QString());
            return;
        }
        const int index = FindVariationAtPoint(p.x(), p.y());
        if (index >= 0)
            view->setToolTip(m_results[size_t(index)].DescriptionText(m_rows, m_systems));
    });

    // Handlers.
    connect(m_ui->NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
    connect(m_ui->BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(m_ui->TableButton, &QPushButton::clicked, this, [this] { ShowPage(ResultsPage); });
    connect(m_ui->DiagramButton, &QPushButton::clicked, this, [this] { ShowPage(DiagramPage); });
    connect(m_ui->CloseButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_ui->StoredRulesButton, &QPushButton::clicked, this, [this] { StoredRulesButtonClick(); });
    connect(m_ui->BoundariesList, &QTreeWidget::itemSelectionChanged, this, [this] { FillStructureVariations(); });
    connect(m_ui->PanelGroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        m_groupCaption = node ? node->text(0) : QString();
        m_group = node ? m_groupView->Data(TTreeWidgetView::Handle(node)) : -1;
        FillStructuresList();
        UpdateCatalogueActions();
    });
    connect(m_ui->AddPanelVariationButton, &QPushButton::clicked, this, [this] { AddStructureVariation(); });
    connect(m_ui->PanelsList, &QTreeWidget::itemDoubleClicked, this, [this] { AddStructureVariation(); });
    connect(m_ui->PanelVariations, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyPanelVariationPrice(); });
    connect(m_ui->ModifyPanelVariationPriceAction, &QAction::triggered, this, [this] { ModifyPanelVariationPrice(); });
    connect(m_ui->ModifyPanelVariationAction, &QAction::triggered, this, [this] { ModifyPanelVariation(); });
    connect(m_ui->DeletePanelVariationAction, &QAction::triggered, this, [this] { DeletePanelVariation(); });
    connect(m_ui->SystemsList, &QTreeWidget::itemSelectionChanged, this, [this] { FillSystemVariations(); });
    connect(m_ui->SystemsGroup, &QListWidget::currentRowChanged, this, [this] { FillLibraryList(); });
    connect(m_ui->AddSystemVariationButton, &QPushButton::clicked, this, [this] { AddSystemVariation(); });
    connect(m_ui->CopyToLibraryButton, &QPushButton::clicked, this, [this] { CopyToLibrary(); });
    connect(m_ui->SystemsDBList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifySystemItem(); });
    connect(m_ui->SystemVariations, &QTreeWidget::itemDoubleClicked, this, [this] { ModifySystemVariationPrice(); });
    connect(m_ui->ModifySystemVariationPriceAction, &QAction::triggered, this, [this] { ModifySystemVariationPrice(); });
    connect(m_ui->ModifySystemVariationAction, &QAction::triggered, this, [this] { ModifySystemVariation(); });
    connect(m_ui->DeleteSystemVariationAction, &QAction::triggered, this, [this] { DeleteSystemVariation(); });
    connect(m_ui->CreateSystemItemAction, &QAction::triggered, this, [this] { CreateSystemItem(); });
    connect(m_ui->ModifySystemItemAction, &QAction::triggered, this, [this] { ModifySystemItem(); });
    connect(m_ui->CopySystemItemAction, &QAction::triggered, this, [this] { CopySystemItem(); });
    connect(m_ui->DeleteSystemItemAction, &QAction::triggered, this, [this] { DeleteSystemItem(); });
    connect(m_ui->ImportSystemsFromFileAction, &QAction::triggered, this, [this] {
        const QStringList files = ChooseCertificateOpenFiles(this, OptText("IDS_XML"), QStringLiteral("xml"), false);
        if (!files.isEmpty())
            ImportSystemsXml(files.first());
    });
    connect(m_ui->LoadPricesButton, &QPushButton::clicked, this, [this] {
        const QStringList files = ChooseCertificateOpenFiles(this, OptText("IDS_XML"), QStringLiteral("xml"), false);
        if (files.isEmpty() || !m_context.ProjektOptions)
            return;
        auto *options = const_cast<TProjektOptions *>(m_context.ProjektOptions);
        QString error;
        if (!LoadEnergySourcesFile(options->EnergySources, files.first(), &error))
            ShowMessageBox(this, error, MB_ICONEXCLAMATION | MB_OK);
        FillPricesGrid();
    });
    connect(m_ui->SavePricesButton, &QPushButton::clicked, this, [this] {
        // The grid is taken over first, so that the file receives the prices on screen. A cell
        // that cannot be read ends the save before a file is asked for.
        if (!ApplyPricesGrid() || !m_context.ProjektOptions)
            return;
        const QString file = ChooseCertificateSaveFile(this, OptText("IDS_XML"), QStringLiteral("xml"), true);
        if (file.isEmpty() || !CheckNotProjectFileName(file))
            return;
        QString error;
        if (!SaveEnergySourcesFile(m_context.ProjektOptions->EnergySources, file, &error))
            ShowMessageBox(this, error, MB_ICONEXCLAMATION | MB_OK);
    });
    connect(m_ui->VariationsSort, &QComboBox::currentIndexChanged, this, [this] {
        SortResults();
        FillResultsList();
    });
    connect(m_ui->BuildingVariations, &QTreeWidget::itemSelectionChanged, this, [this] { ShowDetails(); });
    connect(m_ui->DeletePrevVariation, &QAction::triggered, this, [this] { DeletePrevVariationClick(); });
    connect(m_ui->DeleteVariation, &QAction::triggered, this, [this] { DeleteVariationClick(); });
    connect(m_ui->DeletePostVariation, &QAction::triggered, this, [this] { DeletePostVariationClick(); });
    connect(m_ui->RenameVariationAction, &QAction::triggered, this, [this] { RenameVariation(); });
    connect(m_ui->ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(m_ui->AllExportButton, &QPushButton::clicked, this, [this] { AllExportClick(); });
    connect(m_ui->ApplyButton, &QPushButton::clicked, this, [this] { ApplyClick(); });
    connect(m_ui->SaveButton, &QPushButton::clicked, this, [this] { SaveAsProjectClick(); });

    // The catalogue's menus.
    m_ui->PanelGroups->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui->PanelGroups->addActions(
        {m_ui->CreateGroupAction, m_ui->RenameGroupAction, m_ui->DeleteGroupAction, m_ui->CreateItemAction});
    m_ui->PanelsList->addAction(m_ui->RenameItemAction);
    connect(m_ui->RenameGroupAction, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *node = m_ui->PanelGroups->currentItem()) {
            // editItem opens no editor on an item without this flag, and tree items do not have it
            // by default. The edited text comes back through itemChanged.
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            m_ui->PanelGroups->editItem(node, 0);
        }
    });
    connect(m_ui->RenameItemAction, &QAction::triggered, this, [this] {
        const int row = SelectedRow(m_ui->PanelsList);
        if (QTreeWidgetItem *item = m_ui->PanelsList->topLevelItem(row)) {
            // As with groups, the row must be editable before its editor can open; ItemRenamed
            // then decides whether the new text stands.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_ui->PanelsList->editItem(item, 0);
        }
    });
    connect(m_ui->PanelGroups, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int column) {
        if (column == 0)
            GroupRenamed(node);
    });
    connect(m_ui->PanelsList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        if (column == 0)
            ItemRenamed(row);
    });
    m_ui->PanelsList->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui->PanelsList->addActions({m_ui->CreateItemAction, m_ui->CopyItemAction, m_ui->ModifyItemAction,
                                  m_ui->DeleteItemAction, m_ui->EditPaste, m_ui->Import, m_ui->ImportFromFileAction});
    m_ui->PanelGroups->addActions({m_ui->EditPaste, m_ui->Import, m_ui->ImportFromFileAction});
    connect(m_ui->EditPaste, &QAction::triggered, this, [this] { PasteStructure(); });
    connect(m_ui->Import, &QAction::triggered, this, [this] { ImportStructures(); });
    // What the clipboard holds decides the paste and the import.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateCatalogueActions(); });
    connect(m_ui->ImportFromFileAction, &QAction::triggered, this, [this] {
        const QStringList files = ChooseCertificateOpenFiles(this, OptText("IDS_XML"), QStringLiteral("xml"), false);
        if (!files.isEmpty())
            ImportStructuresXml(files.first());
    });
    connect(m_ui->CreateGroupAction, &QAction::triggered, this, [this] { CreateGroup(); });
    connect(m_ui->DeleteGroupAction, &QAction::triggered, this, [this] { DeleteGroup(); });
    connect(m_ui->CreateItemAction, &QAction::triggered, this, [this] { CreateItem(); });
    connect(m_ui->CopyItemAction, &QAction::triggered, this, [this] { CopyItem(); });
    connect(m_ui->ModifyItemAction, &QAction::triggered, this, [this] { ModifyItem(); });
    connect(m_ui->DeleteItemAction, &QAction::triggered, this, [this] { DeleteItem(); });
    connect(m_ui->PanelsList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCatalogueActions(); });
    UpdateCatalogueActions();

    // Dragging: structures from the catalogue onto the envelope rows,
    // library systems onto the building's systems and back into the library.
    m_ui->PanelsList->setDragEnabled(true);
    m_ui->SystemsDBList->setDragEnabled(true);
    m_ui->SystemsList->setDragEnabled(true);
    m_ui->PanelGroups->setDragEnabled(true);
    // Drag and drop events of an item view arrive at its viewport, so that is where drops are
    // allowed and where the filter listens.
    for (QWidget *target : {m_ui->BoundariesList->viewport(), m_ui->PanelGroups->viewport(), m_ui->SystemsList->viewport(),
                            m_ui->SystemsDBList->viewport(), static_cast<QWidget *>(m_ui->SystemsGroup->viewport())}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    // This list takes no drops here; the filter watches it for the mouse press that sets the drag
    // guard.
    m_ui->PanelsList->viewport()->installEventFilter(this);

    // The stored sizes are read before the first page is shown. ShowPage tries to apply them, and
    // showEvent does so once the window is visible.
    RestoreLayout();
    ShowPage(StructuresPage);
}

bool TEPBDOptimiserForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress &&
        (watched == m_ui->PanelGroups->viewport() || watched == m_ui->PanelsList->viewport())) {
        // The press that follows the window's opening or an in-place rename
        // only arms the guard, so a click that ends an edit moves nothing.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Dragging gets the guard's old value and the guard is armed afterwards. With the
            // guard down, the first press cannot start a drag and the second one can.
            m_ui->PanelGroups->setDragEnabled(m_dragGuard);
            m_ui->PanelsList->setDragEnabled(m_dragGuard);
            m_dragGuard = true;
        }
        return TKVDialog::eventFilter(watched, event);
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return TKVDialog::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    QObject *source = drop->source();
    // Gives -1 when the drop is not over a row, which the accepting tests below turn down.
    const auto rowAt = [&](QTreeWidget *list) {
        QTreeWidgetItem *item = list->itemAt(drop->position().toPoint());
        return item ? list->indexOfTopLevelItem(item) : -1;
    };
    bool accepted = false;
    if (watched == m_ui->BoundariesList->viewport() && source == m_ui->PanelsList) {
        const int row = rowAt(m_ui->BoundariesList);
        // Entering is accepted without a test: a widget that refuses the enter event gets no move
        // events, and it is the moves that tell which row is meant. Moves and the drop itself are
        // tested against the row.
        accepted = type == QEvent::DragEnter || AcceptsStructureDrop(row);
        if (type == QEvent::Drop && accepted)
            DropStructure(row);
    } else if (watched == m_ui->PanelGroups->viewport() &&
               (source == m_ui->PanelsList || source == m_ui->PanelGroups)) {
        QTreeWidgetItem *target = m_ui->PanelGroups->itemAt(drop->position().toPoint());
        // For a dragged group the current node is the one being moved; a dragged structure is
        // found later through the selected row of its list.
        QTreeWidgetItem *dragged = source == m_ui->PanelGroups ? m_ui->PanelGroups->currentItem() : nullptr;
        accepted = type == QEvent::DragEnter ||
                   (source == m_ui->PanelsList ? target != nullptr : AcceptsGroupDrop(dragged, target));
        // The target is tested once more because entering is accepted even where no node lies
        // below.
        if (type == QEvent::Drop && accepted && target) {
            if (source == m_ui->PanelsList)
                MoveStructureToGroup(target);
            else
                MoveGroup(dragged, target);
        }
    } else if (watched == m_ui->SystemsList->viewport() && source == m_ui->SystemsDBList) {
        const int row = rowAt(m_ui->SystemsList);
        accepted = type == QEvent::DragEnter || AcceptsSystemDrop(row);
        if (type == QEvent::Drop && accepted)
            DropSystem(row);
    } else if ((watched == m_ui->SystemsDBList->viewport() || watched == m_ui->SystemsGroup->viewport()) &&
               source == m_ui->SystemsList) {
        // Dropping one of the building's systems anywhere on the library works, since the system's
        // own kind decides where it is listed.
        accepted = SelectedRow(m_ui->SystemsList) >= 0;
        if (type == QEvent::Drop && accepted)
            CopyToLibrary();
    }
    if (accepted) {
        // Reported as a copy, so that the source view does not remove the dragged rows itself, as
        // it would after a move. The lists are refilled by the methods called above.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    } else {
        drop->ignore();
    }
    // The event ends here, so the list's own drop handling does not run as well.
    return true;
}

bool TEPBDOptimiserForm::AcceptsStructureDrop(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return false;
    // The type is known only after the structure was loaded from the project, so this happens for
    // each move over a row, and the project's current record may change with it.
    const std::unique_ptr<Panel> panel = LoadSelectedStructure();
    return panel && m_rows[size_t(row)].Type.IsCompatibleWith(panel->Type);
}

void TEPBDOptimiserForm::DropStructure(int row)
{
    // The add method works on the selected rows, so the row under the mouse is selected first. A
    // drop then goes the same way as the button, price dialog included.
    SelectRowIndex(m_ui->BoundariesList, row);
    AddStructureVariation();
}

bool TEPBDOptimiserForm::AcceptsSystemDrop(int row) const
{
    // The index is tested before m_library is read with it; && stops at the first condition that
    // fails. Kinds must match, as AddSystemVariation demands too.
    const int l = LibraryIndexOfRow(SelectedRow(m_ui->SystemsDBList));
    return row >= 0 && size_t(row) < m_systems.size() && l >= 0 && m_systems[size_t(row)].System &&
           m_systems[size_t(row)].System->Kind == m_library[size_t(l)]->Kind;
}

void TEPBDOptimiserForm::DropSystem(int row)
{
    // Selecting the row also shows its variations, so the added one appears in the right list.
    SelectRowIndex(m_ui->SystemsList, row);
    AddSystemVariation();
}

namespace {
const QString SplitPositionsKey = QStringLiteral("SplitPositions");
} // namespace

// The panes whose sizes the registry keeps: the upper panes' heights and the
// left panes' widths (the catalogue's and the library's widths as the
// second panes of their pages).
struct OptimiserPane {
    QSplitter *Splitter;
    // The pane's place in its splitter. Two splitters appear twice in the table, once for each of
    // their panes.
    int Index;
    const char *Name;
};

namespace {

// The least a pane of a splitter of that length keeps, whatever was stored:
// what its controls need and a quarter of the splitter, so that no list
// goes out of sight or shrinks to a sliver.
int LeastPaneSize(const QSplitter &splitter, int index, int length)
{
    // A missing pane gives an invalid size of -1, so the quarter decides. For a length of 800 a
    // pane that needs 150 is still given 200, while one that needs 260 keeps 260.
    const QWidget *pane = splitter.widget(index);
    const QSize hint = pane ? pane->minimumSizeHint().expandedTo(pane->minimumSize()) : QSize();
    const int least = splitter.orientation() == Qt::Horizontal ? hint.width() : hint.height();
    return std::max(least, length / 4);
}

} // namespace

std::vector<OptimiserPane> TEPBDOptimiserForm::Panes() const
{
    // The names are the registry values under which the sizes are stored, so changing one loses
    // what users have saved.
    return {{m_ui->Panel2, 0, "OptimiserPanel2"},         {m_ui->PanelsSplitter, 0, "OptimiserPanel4"},
            {m_ui->PanelsSplitter, 1, "OptimiserPanel6"}, {m_ui->Panel8, 0, "OptimiserPanel8"},
            {m_ui->Panel12, 0, "OptimiserPanel12"},       {m_ui->SystemsSplitter, 0, "OptimiserPanel14"},
            {m_ui->SystemsSplitter, 1, "OptimiserPanel16"}};
}

void TEPBDOptimiserForm::RestoreLayout()
{
    // No pane is dragged out of sight.
    for (QSplitter *splitter : {m_ui->Panel2, m_ui->PanelsSplitter, m_ui->Panel8, m_ui->Panel12, m_ui->SystemsSplitter})
        splitter->setChildrenCollapsible(false);
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(SplitPositionsKey, true))
        return;
    // A splitter not yet on screen has no length to share out: the stored
    // sizes wait until its page is first shown (ApplyStoredSplits).
    for (const OptimiserPane &pane : Panes()) {
        // A value not stored leaves the designed size.
        const std::optional<qint32> size = registry.ReadInteger(QString::fromLatin1(pane.Name));
        // Zero and negative sizes are treated as not stored, and the index is kept within the two
        // places of the array below.
        if (!size || *size <= 0 || pane.Index > 1)
            continue;
        // The first pane found for a splitter makes its entry and the second fills the other
        // place. A 0 that remains means that this pane has no stored size.
        auto [it, added] = m_storedSplits.try_emplace(pane.Splitter, std::array<int, 2>{0, 0});
        it->second[size_t(pane.Index)] = *size;
    }
}

void TEPBDOptimiserForm::ApplyStoredSplits()
{
    // Before the window is on screen there are no lengths to share out; showEvent calls again when
    // there are.
    if (!isVisible())
        return;
    // The page just made current is laid out at once, so that its splitters
    // have their lengths.
    if (QLayout *pages = m_ui->PageControl->layout())
        pages->setGeometry(m_ui->PageControl->contentsRect());
    // Records which splitters have been laid out at least once. StoreLayout leaves the others
    // alone, as their sizes say nothing about the user's choice.
    for (const OptimiserPane &pane : Panes())
        if (pane.Splitter->isVisible())
            m_shownSplits.insert(pane.Splitter);
    for (auto it = m_storedSplits.begin(); it != m_storedSplits.end();) {
        QSplitter *splitter = it->first;
        // A splitter on another page keeps its entry and is tried again when that page is shown.
        // The iterator has to be moved on here because the loop header does not do it.
        if (!splitter->isVisible() || splitter->count() != 2) {
            ++it;
            continue;
        }
        // The sizes are copied before the entry is erased. Each entry is used up at its first
        // visible layout, so later page changes do not undo what the user has dragged since.
        const std::array<int, 2> stored = it->second;
        it = m_storedSplits.erase(it);
        const int length =
            (splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height()) - splitter->handleWidth();
        const int least0 = LeastPaneSize(*splitter, 0, length);
        const int least1 = LeastPaneSize(*splitter, 1, length);
        // A splitter too short for both minimums keeps its present sizes. The test also guarantees
        // that the lower bound of the clamp below does not exceed its upper bound.
        if (length <= 0 || least0 + least1 > length)
            continue;
        // Both panes stored: they share the length as they did; one stored:
        // it keeps its size and the other takes the rest.
        int first = 0;
        // With 300 and 500 stored and a length of 400, the first pane gets 400 * 300 / 800 = 150.
        // With just 250 stored for the second pane, the first gets 400 - 250 = 150.
        if (stored[0] > 0 && stored[1] > 0)
            first = int(std::lround(double(length) * stored[0] / (double(stored[0]) + stored[1])));
        else if (stored[0] > 0)
            first = stored[0];
        else
            first = length - stored[1];
        // Both minimums are kept: for a length of 400 with minimums of 120 and 200, the first pane
        // ends up between 120 and 200 and the second takes the rest.
        first = std::clamp(first, least0, length - least1);
        splitter->setSizes({first, length - first});
    }
}

void TEPBDOptimiserForm::showEvent(QShowEvent *event)
{
    // The base class goes first; the stored sizes are applied once the window counts as visible.
    TKVDialog::showEvent(event);
    ApplyStoredSplits();
}

void TEPBDOptimiserForm::StoreLayout() const
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(SplitPositionsKey, true))
        return;
    // A splitter whose page was never shown keeps what was stored: it was
    // never laid out, and its sizes mean nothing.
    for (const OptimiserPane &pane : Panes())
        if (!m_storedSplits.contains(pane.Splitter) && m_shownSplits.contains(pane.Splitter))
            registry.WriteInteger(QString::fromLatin1(pane.Name), pane.Splitter->sizes().value(pane.Index));
}

void TEPBDOptimiserForm::StoreLibraryAndRules()
{
    if (TDataModuleForm *project = m_context.Project; project && !project->IsReadOnly()) {
        // When a session is already open the writes become part of it and it is left open.
        // Otherwise a session is begun and ended here, so that the library and the rules make one
        // step.
        const bool outer = project->SessionOpen();
        if (!outer)
            project->BeginSession(OptText("IDS_OPTIMISERSTORESESSION"));
        SaveSystemsLibrary(*project, m_library);
        SaveStoredRules(*project, m_rules);
        if (!outer)
            project->EndSession();
    }
}

TEPBDOptimiserForm::~TEPBDOptimiserForm()
{
    // All three stores read members or widgets, which still exist in the destructor's body. The
    // rate texts are saved as typed, including ones that cannot be read as numbers.
    StoreLibraryAndRules();
    std::array<QString, 20> cells;
    for (int y = 1; y <= 20; ++y)
        if (const QTableWidgetItem *cell = m_ui->DiscountRates->item(1, y))
            cells[size_t(y - 1)] = cell->text();
    SaveDiscountRatesText(DiscountRatesText(cells));
    StoreLayout();
}

int TEPBDOptimiserForm::CurrentPage() const
{
    return m_ui->PageControl->currentIndex();
}

// ---- page flow --------------------------------------------------------------------

void TEPBDOptimiserForm::ShowPage(int page)
{
    // The page has to be current before the splitters are laid out, since those of other pages are
    // hidden and would be skipped. The buttons depend on the current page too.
    m_ui->PageControl->setCurrentIndex(page);
    ApplyStoredSplits();
    UpdateButtons();
}

void TEPBDOptimiserForm::UpdateButtons()
{
    const int p = CurrentPage();
    m_ui->BackButton->setEnabled(p != StructuresPage);
    m_ui->NextButton->setEnabled(p != ResultsPage && !m_searching);
    m_ui->NextButton->setVisible(p != ResultsPage && p != DiagramPage);
    m_ui->DiagramButton->setVisible(p == ResultsPage);
    m_ui->TableButton->setVisible(p == DiagramPage);
    // The button appears on the two pages that take variations, and there just when at least one
    // stored rule fits this building. Each call looks the rules up again, so new rules count at
    // the next page change.
    const bool rules = (p == StructuresPage && CountApplicableRules(OptimiserSaveItem::StructureRule) > 0) ||
                       (p == SystemsPage && CountApplicableRules(OptimiserSaveItem::SystemRule) > 0);
    m_ui->StoredRulesButton->setVisible(rules);
    m_ui->StoredRulesButton->setEnabled(rules);
}

void TEPBDOptimiserForm::NextButtonClick()
{
    if (m_searching)
        return;
    switch (CurrentPage()) {
    case StructuresPage: ShowPage(SystemsPage); break;
    case SystemsPage:
        // The choice to keep earlier results makes sense only after a search whose codes were
        // remembered, so it stays hidden the first time through.
        m_ui->OnlyPreExistingItems->setVisible(!m_rememberedCodes.isEmpty());
        ShowPage(EnergyPage);
        break;
    case EnergyPage:
        // The order matters: the results are filtered, then sorted, then listed, since list rows
        // and m_results share their index. When Search returns false the page stays, so the user
        // can correct the input and try again.
        if (Search()) {
            if (m_ui->OnlyPreExistingItems->isVisible() && m_ui->OnlyPreExistingItems->isChecked())
                KeepRememberedResults();
            SortResults();
            FillResultsList();
            FillChart();
            ShowPage(ResultsPage);
            UpdateVariationCount();
        }
        break;
    default: break;
    }
}

void TEPBDOptimiserForm::BackButtonClick()
{
    if (m_searching)
        return;
    switch (CurrentPage()) {
    case ResultsPage:
    case DiagramPage:
        // Leaving the results remembers the codes still in the list. Variants the user deleted are
        // not among them, so a repeated search limited to earlier results drops them again.
        RememberResultCodes();
        m_ui->OnlyPreExistingItems->setVisible(!m_rememberedCodes.isEmpty());
        ShowPage(EnergyPage);
        break;
    case EnergyPage: ShowPage(SystemsPage); break;
    case SystemsPage: ShowPage(StructuresPage); break;
    default: break;
    }
}

// ---- structures ---------------------------------------------------------------------

int TEPBDOptimiserForm::SelectedRow(const QTreeWidget *list) const
{
    return SelectedRowIndex(list);
}

void TEPBDOptimiserForm::FillBoundariesList(bool refill)
{
    TListViewWithHeader *list = m_ui->BoundariesList;
    // Rows are created anew just when asked or when their number differs. Otherwise the texts
    // alone are replaced, which keeps the selection that AddStructureVariation and the variations
    // list depend on.
    if (refill || list->topLevelItemCount() != int(m_rows.size())) {
        list->clear();
        for (size_t i = 0; i < m_rows.size(); ++i)
            new QTreeWidgetItem(list);
    }
    for (int i = 0; i < int(m_rows.size()); ++i)
        SetRow(list, list->topLevelItem(i),
               [&](const TListHeaderFormatCol &c) { return m_rows[size_t(i)].GetColumnText(c); });
}

void TEPBDOptimiserForm::FillStructureVariations()
{
    TListViewWithHeader *list = m_ui->PanelVariations;
    list->clear();
    // An empty variations list is the answer to no selection; it was cleared above.
    const int r = SelectedRow(m_ui->BoundariesList);
    if (r < 0 || size_t(r) >= m_rows.size())
        return;
    for (const PanelVariation &v : m_rows[size_t(r)].Variations)
        SetRow(list, new QTreeWidgetItem(list), [&](const TListHeaderFormatCol &c) { return v.GetColumnText(c); });
}

void TEPBDOptimiserForm::FillStructuresList()
{
    // Filling changes the rows' texts: that is no rename.
    const QSignalBlocker block(m_ui->PanelsList);
    m_ui->PanelsList->clear();
    // No caption means that no group is chosen. Methods that rebuild the tree clear the caption
    // and then call this to empty the list.
    if (m_groupCaption.isEmpty() || !m_context.Project)
        return;
    // The catalogue's transmittances are read against the envelope rows'
    // U and Psi: they round as those columns do, to three decimals, rather
    // than each to its own significant digits ("0,2" beside "0,162"). A
    // form the user chose other than the general one stays.
    for (TListHeaderFormatCol &column : m_ui->PanelsList->Header()->Format.Columns)
        if (IsTransmittanceColumn(column.ID) && column.FloatFormat == 0) {
            column.FloatFormat = 2;
            column.Digits = 3;
        }
    FillPanelRows(m_ui->PanelsList, m_context.Project, m_group, m_groupCaption, OptimiserNameRole);
}

std::unique_ptr<Panel> TEPBDOptimiserForm::LoadSelectedStructure() const
{
    const int row = SelectedRow(m_ui->PanelsList);
    TDataModuleForm *project = m_context.Project;
    if (row < 0 || !project)
        return nullptr;
    auto panel = std::make_unique<Panel>(m_context.ProjektOptions);
    panel->SetPath(m_groupCaption, m_group);
    // The lookup goes by the stored name and the group. FindItem makes the record current, and the
    // name, the ID and the data are then read from that record, so no other project lookup may
    // come between.
    const QString name = m_ui->PanelsList->topLevelItem(row)->data(0, OptimiserNameRole).toString();
    if (!project->FindItem(ItemCode::Panel, m_group, name))
        return nullptr;
    panel->SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    if (!panel->LoadFromRecord(*project))
        return nullptr;
    return panel;
}

void TEPBDOptimiserForm::PrefillPriceDialog(TVariationPriceForm &dialog, int typeMask, qint16 kind, qint16 typeCode,
                                            const QString &rowName, qint32 variantGroup, const QString &variantName)
{
    // Without a matching rule the dialog keeps what the caller set, so callers give it their
    // defaults first.
    const OptimiserSaveItem *rule = FindRule(m_rules, kind, typeCode, rowName, variantGroup, variantName);
    if (!rule)
        return;
    // The mask is the caller's and not the rule's: it describes which price types this row allows
    // now.
    dialog.SetPriceTypes(typeMask, rule->Price, rule->PriceType, rule->GroupMark);
    if (kind == OptimiserSaveItem::StructureRule)
        dialog.SetAirChangeFactors(rule->Mode != 0, rule->AirChangeFactors[0], rule->AirChangeFactors[1],
                                   rule->AirChangeFactors[2]);
    else
        dialog.SetRegulationMode(rule->Mode);
}

void TEPBDOptimiserForm::StoreRule(const TVariationPriceForm &dialog, qint16 kind, qint16 typeCode,
                                   const QString &rowName, qint32 variantGroup, const QString &variantName)
{
    // The leading :: picks the free function, which this method hides by name. The reference
    // points into m_rules, so no rule may be added or removed while it is in use.
    OptimiserSaveItem &rule = ::StoreRule(m_rules, kind, typeCode, rowName, variantGroup, variantName);
    rule.Price = dialog.GetPrice(rule.PriceType);
    rule.GroupMark = dialog.GroupMark();
    if (kind == OptimiserSaveItem::StructureRule) {
        float a = 0, b = 0, c = 0;
        // When the air change is not altered the factors the rule held before stay in it, and a
        // Mode of 0 tells that they do not apply.
        rule.Mode = dialog.GetAirChangeFactors(a, b, c) ? 1 : 0;
        if (rule.Mode)
            rule.AirChangeFactors = {a, b, c};
    } else {
        rule.Mode = dialog.GetRegulationMode();
    }
}

void TEPBDOptimiserForm::AddStructureVariation()
{
    const int r = SelectedRow(m_ui->BoundariesList);
    std::unique_ptr<Panel> panel = LoadSelectedStructure();
    if (r < 0 || size_t(r) >= m_rows.size() || !panel || !m_context.Project)
        return;
    OptimiserPanelItem &row = m_rows[size_t(r)];
    // Drag and drop has tested this already, but the button and the double click come here
    // directly.
    if (!row.Type.IsCompatibleWith(panel->Type)) {
        ShowMessageBox(this, OptText("IDS_INCOMPATYBLETYPES"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const int mask = StructurePriceMask(row);
    TVariationPriceForm dialog(this, true, m_context.ProjektOptions);
    // The defaults are a price of 0, the type preselected for the mask and no group mark. A rule
    // found for the same row and structure replaces them in the next call.
    dialog.SetPriceTypes(mask, 0, PreselectedPriceType(mask), QString());
    PrefillPriceDialog(dialog, mask, OptimiserSaveItem::StructureRule, row.Type.GetType(), row.Name,
                       panel->GetGroup(), panel->GetName());
    if (RunPriceDialog(dialog) != QDialog::Accepted)
        return;
    qint16 type = 0;
    float a = 0, b = 0, c = 0;
    bool air = false;
    float price = 0;
    // The input is read completely before anything is changed, so a value that cannot be read
    // leaves the row and the rules as they were.
    try {
        price = dialog.GetPrice(type);
        air = dialog.GetAirChangeFactors(a, b, c);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    StoreRule(dialog, OptimiserSaveItem::StructureRule, row.Type.GetType(), row.Name, panel->GetGroup(),
              panel->GetName());
    row.AddVariation(*panel);
    const int index = int(row.Variations.size()) - 1;
    // AddVariation appends, so the new variation is the last one. It is applied to the building's
    // data first and priced after that, the same order as when a variation is edited or a stored
    // rule is used.
    ApplyStructureVariation(m_building, *m_context.Project, row, index, m_context.ProjektOptions);
    row.Variations.back().SetPrice(row.Htr, m_totalH, price, type, air, {a, b, c}, row.Area, row.Length,
                                   dialog.GroupMark());
    // The rows are kept and just their texts renewed, so the row stays selected for the variations
    // list that follows.
    FillBoundariesList(false);
    FillStructureVariations();
}

void TEPBDOptimiserForm::ModifyPanelVariationPrice()
{
    const int r = SelectedRow(m_ui->BoundariesList);
    const int v = SelectedRow(m_ui->PanelVariations);
    if (r < 0 || size_t(r) >= m_rows.size() || !m_rows[size_t(r)].GetVariation(v))
        return;
    OptimiserPanelItem &row = m_rows[size_t(r)];
    PanelVariation &variation = row.Variations[size_t(v)];
    const int mask = StructurePriceMask(row);
    TVariationPriceForm dialog(this, true, m_context.ProjektOptions);
    dialog.SetPriceTypes(mask, variation.UnitPrice, variation.PriceType, variation.GroupMark);
    dialog.SetAirChangeFactors(variation.ChangesAirChange, variation.AirChangeFactors[0],
                               variation.AirChangeFactors[1], variation.AirChangeFactors[2]);
    if (RunPriceDialog(dialog) != QDialog::Accepted)
        return;
    qint16 type = 0;
    float a = 0, b = 0, c = 0;
    try {
        const float price = dialog.GetPrice(type);
        const bool air = dialog.GetAirChangeFactors(a, b, c);
        // The new price becomes the rule for this pair of row and structure as well, so the next
        // variation of that kind starts from it.
        StoreRule(dialog, OptimiserSaveItem::StructureRule, row.Type.GetType(), row.Name,
                  variation.Structure.GetGroup(), variation.Structure.GetName());
        variation.SetPrice(row.Htr, m_totalH, price, type, air, {a, b, c}, row.Area, row.Length, dialog.GroupMark());
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    FillStructureVariations();
}

void TEPBDOptimiserForm::ModifyPanelVariation()
{
    const int r = SelectedRow(m_ui->BoundariesList);
    const int v = SelectedRow(m_ui->PanelVariations);
    if (r < 0 || size_t(r) >= m_rows.size() || !m_rows[size_t(r)].GetVariation(v) || !m_context.Project)
        return;
    OptimiserPanelItem &row = m_rows[size_t(r)];
    // A copy is edited, so cancelling the editor or ending up with a type that does not fit leaves
    // the variation untouched.
    Panel edited(row.Variations[size_t(v)].Structure);
    if (!edited.Modify(this))
        return;
    if (!row.Type.IsCompatibleWith(edited.Type)) {
        ShowMessageBox(this, OptText("IDS_INCOMPATYBLETYPES"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    PanelVariation &variation = row.Variations[size_t(v)];
    variation.Structure = edited;
    ApplyStructureVariation(m_building, *m_context.Project, row, v, m_context.ProjektOptions);
    // The price input is passed back in unchanged. The call is needed because the structure it was
    // worked out for is now a different one.
    variation.SetPrice(row.Htr, m_totalH, variation.UnitPrice, variation.PriceType, variation.ChangesAirChange,
                       variation.AirChangeFactors, row.Area, row.Length, variation.GroupMark);
    FillStructureVariations();
}

void TEPBDOptimiserForm::DeletePanelVariation()
{
    const int r = SelectedRow(m_ui->BoundariesList);
    const int v = SelectedRow(m_ui->PanelVariations);
    if (r < 0 || size_t(r) >= m_rows.size() || !m_rows[size_t(r)].GetVariation(v))
        return;
    auto &variations = m_rows[size_t(r)].Variations;
    // GetVariation returned something for v above, so the index is valid for the erase.
    variations.erase(variations.begin() + v);
    // Without a full refill the selection survives, and the next call lists the remaining
    // variations of the same row.
    FillBoundariesList(false);
    FillStructureVariations();
}

bool TEPBDOptimiserForm::RuleApplies(const OptimiserSaveItem &rule, int &rowIndex, Panel *structure,
                                     const TEnergyItem **librarySystem) const
{
    // For a system rule TypeCode holds the system's kind, and both ends are found by kind and
    // name: the row among the building's systems, the variant in the library. If names repeat, the
    // first match is taken.
    if (rule.Kind == OptimiserSaveItem::SystemRule) {
        int found = -1;
        for (size_t i = 0; i < m_systems.size(); ++i)
            if (m_systems[i].System && m_systems[i].System->Kind == rule.TypeCode &&
                m_systems[i].System->Name == rule.RowName) {
                found = int(i);
                break;
            }
        if (found < 0)
            return false;
        const TEnergyItem *library = nullptr;
        for (const auto &item : m_library)
            if (item && item->Kind == rule.TypeCode && item->Name == rule.VariantName) {
                library = item.get();
                break;
            }
        if (!library)
            return false;
        // The row is written after both ends were found. The library pointer belongs to m_library
        // and becomes invalid when that system is removed.
        rowIndex = found;
        if (librarySystem)
            *librarySystem = library;
        return true;
    }
    // A structure rule is tied to its row by type and name, so it also fits another building that
    // has a row of the same type and name.
    int found = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Type.GetType() == rule.TypeCode && m_rows[i].Name == rule.RowName) {
            found = int(i);
            break;
        }
    TDataModuleForm *project = m_context.Project;
    if (found < 0 || !project || !project->FindItem(ItemCode::Panel, rule.VariantGroup, rule.VariantName))
        return false;
    rowIndex = found;
    // Callers who just want to know whether the rule fits pass no structure and save the loading.
    // With one, a record that cannot be loaded makes the rule inapplicable, so rowIndex counts
    // only when true is returned.
    if (structure) {
        structure->SetPath(QString(), rule.VariantGroup);
        structure->SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        if (!structure->LoadFromRecord(*project))
            return false;
    }
    return true;
}

int TEPBDOptimiserForm::CountApplicableRules(qint16 kind) const
{
    int count = 0;
    // RuleApplies needs somewhere to write the row it found, though the count does not use it.
    int row = 0;
    for (const OptimiserSaveItem &rule : m_rules)
        if (rule.Kind == kind && RuleApplies(rule, row, nullptr, nullptr))
            ++count;
    return count;
}

namespace {

// Gives the selection dialog a view of the form's rules without a copy. The vector is held by
// reference and must outlive the adapter; the test whether a rule fits comes from the form as a
// function.
class OptimiserRuleList : public StoredRuleList {
public:
    OptimiserRuleList(std::vector<OptimiserSaveItem> &rules, std::function<bool(const OptimiserSaveItem &)> applies)
        : m_rules(rules), m_applies(std::move(applies))
    {
    }
    int Count() const override { return int(m_rules.size()); }
    qint16 KindOf(int index) const override { return m_rules[size_t(index)].Kind; }
    bool Applies(int index) const override { return m_applies(m_rules[size_t(index)]); }
    // Erases from the form's own rules, so a rule removed in the dialog is gone when the rules are
    // next stored. The indices of all later rules drop by one.
    void Remove(int index) override { m_rules.erase(m_rules.begin() + index); }

private:
    std::vector<OptimiserSaveItem> &m_rules;
    std::function<bool(const OptimiserSaveItem &)> m_applies;
};

} // namespace

void TEPBDOptimiserForm::StoredRulesButtonClick()
{
    const int page = CurrentPage();
    if (page != StructuresPage && page != SystemsPage)
        return;
    const qint16 kind = page == StructuresPage ? OptimiserSaveItem::StructureRule : OptimiserSaveItem::SystemRule;
    OptimiserRuleList list(m_rules, [this](const OptimiserSaveItem &rule) {
        int row = 0;
        return RuleApplies(rule, row, nullptr, nullptr);
    });
    TSelectStoredRulesForm dialog(this, kind, &list);
    // One line is added for each rule of this kind that fits, in the order of m_rules. Rules that
    // do not fit get no line.
    for (const OptimiserSaveItem &rule : m_rules) {
        if (rule.Kind != kind)
            continue;
        int row = 0;
        Panel structure(m_context.ProjektOptions);
        const TEnergyItem *system = nullptr;
        if (!RuleApplies(rule, row, kind == 0 ? &structure : nullptr, &system))
            continue;
        if (kind == 0)
            dialog.AddLine(m_rows[size_t(row)].Name, structure.GetName());
        else
            dialog.AddLine(m_systems[size_t(row)].System->Name, system->Name);
    }
    if (dialog.RunPlaced() != QDialog::Accepted)
        return;
    int line = 0;
    for (const OptimiserSaveItem &rule : std::vector<OptimiserSaveItem>(m_rules)) {
        if (rule.Kind != kind)
            continue;
        int row = 0;
        Panel structure(m_context.ProjektOptions);
        const TEnergyItem *system = nullptr;
        if (!RuleApplies(rule, row, kind == 0 ? &structure : nullptr, &system))
            continue;
        // The line is counted up whether or not it is checked, which keeps it in step with the
        // dialog.
        if (dialog.IsChecked(line++)) {
            if (kind == 0 && m_context.Project) {
                OptimiserPanelItem &target = m_rows[size_t(row)];
                target.AddVariation(structure);
                const int index = int(target.Variations.size()) - 1;
                ApplyStructureVariation(m_building, *m_context.Project, target, index, m_context.ProjektOptions);
                // The price, its type, the air change and the group mark all come from the rule,
                // so no price dialog is opened here.
                target.Variations.back().SetPrice(target.Htr, m_totalH, rule.Price, rule.PriceType, rule.Mode != 0,
                                                  rule.AirChangeFactors, target.Area, target.Length, rule.GroupMark);
            } else if (kind == 1 && system) {
                m_systems[size_t(row)].AddVariation(*system, rule.Price, rule.GroupMark, rule.Mode);
            }
        }
    }
    if (kind == 0) {
        FillBoundariesList(false);
        FillStructureVariations();
    } else {
        // The rows' texts are renewed first with the selection kept, then the variations of the
        // selected row.
        FillSystemsList(false);
        FillSystemVariations();
    }
}

// ---- the structure catalogue -------------------------------------------------------

namespace {

// A change of the catalogue is a session of its own; inside the building
// dialog's session that session goes on afterwards.
class CatalogueSession {
public:
    // Whether a session is open, and its name, are read in the initialisers, before the body
    // begins the new session and changes both.
    CatalogueSession(TDataModuleForm &project, const QString &name)
        : m_project(project), m_outer(project.SessionOpen()), m_outerName(project.CurrentSession().Name)
    {
        m_project.BeginSession(name);
    }
    ~CatalogueSession()
    {
        // Runs on every way out of the block, early returns and exceptions included. The
        // surrounding session is begun again under its old name, and not when there was none.
        m_project.EndSession();
        if (m_outer)
            m_project.BeginSession(m_outerName);
    }
    // A copy would end the session a second time in its destructor.
    CatalogueSession(const CatalogueSession &) = delete;
    CatalogueSession &operator=(const CatalogueSession &) = delete;

private:
    TDataModuleForm &m_project;
    bool m_outer;
    QString m_outerName;
};

} // namespace

void TEPBDOptimiserForm::UpdateCatalogueActions()
{
    const bool node = m_ui->PanelGroups->currentItem() != nullptr;
    const bool row = SelectedRow(m_ui->PanelsList) >= 0;
    m_ui->CreateGroupAction->setEnabled(node);
    m_ui->RenameGroupAction->setEnabled(node);
    m_ui->RenameItemAction->setEnabled(row);
    m_ui->DeleteGroupAction->setEnabled(node);
    // Creating needs a group that can hold structures. The value -1 means that none is chosen,
    // which also holds after the tree was rebuilt.
    m_ui->CreateItemAction->setEnabled(node && m_group != -1);
    for (QAction *a : {m_ui->CopyItemAction, m_ui->ModifyItemAction, m_ui->DeleteItemAction})
        a->setEnabled(row);
    ClipboardSink &clipboard = CurrentClipboardSink();
    // Pasting needs a chosen group and the single structure format; importing needs the other
    // format alone, because it creates the groups itself.
    m_ui->EditPaste->setEnabled(m_group != -1 && clipboard.Read(StringResource(484)).has_value());
    m_ui->Import->setEnabled(clipboard.Read(StringResource(485)).has_value());
}

void TEPBDOptimiserForm::PasteStructure()
{
    TDataModuleForm *project = m_context.Project;
    if (!project || m_group == -1)
        return;
    Panel panel;
    auto stream = std::make_unique<TClipboardStream>();
    if (!stream->ReadFromClipboard(RegisterClipboardFormat(StringResource(484))))
        return;
    QString name;
    {
        // The session spans the questions below too, so each return inside the block ends it
        // through the destructor.
        CatalogueSession session(*project, OptText("IDS_SSPASTE"));
        const bool pasted = panel.PasteFromClipboard(*stream);
        // While a clipboard writer lives texts come from the document
        // language; the question below is the user's.
        stream.reset();
        if (!pasted)
            return;
        name = catalogue_detail::ContainerItemName(panel.GetName());
        qint32 id = -1;
        // An empty or a taken name leads to the question whether to enter another; answering no
        // ends the paste. The naming dialog returns the ID of an item it has already created,
        // while a free name gets its item made here.
        if (name.isEmpty() || project->FindItem(ItemCode::Panel, m_group, name)) {
            if (ShowMessageBox(this, OptText("IDS_PASTEITEMNAMEEXIST"), MB_ICONQUESTION | MB_YESNO) != IDYES)
                return;
            std::unique_ptr<TNewGroupForm> dialog(
                TNewGroupForm::CreateWithName(this, name, false, m_group, ItemCode::Panel, project));
            if (!dialog || RunModalPlaced(*dialog) != QDialog::Accepted)
                return;
            name = dialog->NewName;
            id = dialog->CreatedItem;
        } else {
            id = project->CreateItem(ItemCode::Panel, m_group, name);
        }
        panel.SetNameAndID(name, id);
        panel.SetPath(m_groupCaption, m_group);
        // The record is looked up again before saving, as in the other methods that write
        // structures, because SaveToDB works on the project and not on an ID passed to it.
        if (project->FindItem(ItemCode::Panel, m_group, name))
            panel.SaveToDB(*project);
    }
    FillStructuresList();
    // The list was built anew and has lost its selection, so the pasted structure is found again
    // by its stored name.
    for (int i = 0; i < m_ui->PanelsList->topLevelItemCount(); ++i)
        if (m_ui->PanelsList->topLevelItem(i)->data(0, OptimiserNameRole).toString() == name)
            SelectRowIndex(m_ui->PanelsList, i);
    UpdateCatalogueActions();
}

void TEPBDOptimiserForm::ImportStructures()
{
    TDataModuleForm *project = m_context.Project;
    if (!project)
        return;
    TClipboardStream stream(true);
    if (!stream.ReadFromClipboard(RegisterClipboardFormat(StringResource(485))))
        return;
    const QString root = OptText("IDS_PRINTCATEGORY+2");
    std::unique_ptr<TExportForm> chooser(
        TExportForm::CreateForImport(this, stream, root, ItemCode::Panel, ItemCode::PanelGroup, project));
    chooser->GraphicsPanel->hide();
    chooser->DetailedPanel->hide();
    if (RunModalPlaced(*chooser) != IDOK)
        return;
    {
        CatalogueSession session(*project, OptText("IDS_SSIMPORT"));
        QString path;
        QString name;
        qint32 position = 0;
        while (chooser->NextCheckedItemPosition(path, name, position)) {
            // Each checked item is read from its own position in the stream, so the ones left
            // unchecked need not be read through.
            stream.SeekNative(position);
            Panel panel;
            if (!panel.PasteFromClipboard(stream))
                continue;
            const QString groupPath = catalogue_detail::ContainerGroupPath(path, QLatin1Char('\n'));
            // Missing groups on the path are created. Here the levels are separated by line
            // breaks, unlike the file import, whose paths use backslashes.
            const qint32 group = project->GetOrCreateGroupPath(ItemCode::PanelGroup, groupPath, QLatin1Char('\n'));
            name = catalogue_detail::ContainerItemName(name);
            // An import never replaces a stored structure.
            if (name.isEmpty() || project->FindItem(ItemCode::Panel, group, name))
                continue;
            // The name is known to be free in this group, so a new item is made before the
            // structure is written into it.
            const qint32 id = project->CreateItem(ItemCode::Panel, group, name);
            panel.SetNameAndID(name, id);
            panel.SetPath(groupPath.section(QLatin1Char('\n'), -1), group);
            if (project->FindItem(ItemCode::Panel, group, name))
                panel.SaveToDB(*project);
        }
    }
    {
        // With the signals blocked the handler for a changed group does not run. The caption and
        // the group are therefore reset by hand below, and filling the list then empties it.
        const QSignalBlocker block(m_ui->PanelGroups);
        project->FillGroupTree(root, ItemCode::PanelGroup, *m_groupView, true);
        m_ui->PanelGroups->expandAll();
        m_ui->PanelGroups->setCurrentItem(nullptr);
    }
    m_groupCaption.clear();
    m_group = -1;
    FillStructuresList();
    UpdateCatalogueActions();
}

void TEPBDOptimiserForm::CreateGroup()
{
    QTreeWidgetItem *node = m_ui->PanelGroups->currentItem();
    TDataModuleForm *project = m_context.Project;
    if (!node || !project)
        return;
    const qint32 parent = m_groupView->Data(TTreeWidgetView::Handle(node));
    // The dialog is given the parent group and the project, and hands back the new group's name
    // and ID; no separate call creates the group here.
    std::unique_ptr<TNewGroupForm> dialog(
        TNewGroupForm::CreateWithName(this, QString(), true, parent, ItemCode::PanelGroup, project));
    if (!dialog || RunModalPlaced(*dialog) != QDialog::Accepted)
        return;
    const QSignalBlocker block(m_ui->PanelGroups);
    TreeNodeHandle child = m_groupView->AddNode(TTreeWidgetView::Handle(node), dialog->NewName, dialog->CreatedItem);
    m_ui->PanelGroups->sortItems(0, Qt::AscendingOrder);
    m_ui->PanelGroups->setCurrentItem(TTreeWidgetView::Item(child));
}

void TEPBDOptimiserForm::DeleteGroup()
{
    QTreeWidgetItem *node = m_ui->PanelGroups->currentItem();
    TDataModuleForm *project = m_context.Project;
    if (!node || !project)
        return;
    // The top node is the catalogue itself, so it is refused before any question is asked.
    if (!node->parent()) {
        ShowMessageBox(this, OptText("IDS_ROOTCANNOTDELETE"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (ShowMessageBox(this, SafeFormat(OptText("IDS_WANTGROUPDELETE"), {node->text(0)}),
                       MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    // The result is kept outside the block, so the session has ended before a message is shown or
    // the tree is read again.
    bool deleted = false;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + node->text(0));
        deleted = project->DeleteGroup(ItemCode::PanelGroup, ItemCode::Panel, *m_groupView,
                                       TTreeWidgetView::Handle(node));
    }
    if (!deleted) {
        ShowMessageBox(this, OptText("IDS_OPTIMISERPANELINUSE"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The tree again from the project: what a refusal left stays in it.
    const QSignalBlocker block(m_ui->PanelGroups);
    project->FillGroupTree(OptText("IDS_PRINTCATEGORY+2"), ItemCode::PanelGroup, *m_groupView, true);
    m_ui->PanelGroups->expandAll();
    m_ui->PanelGroups->setCurrentItem(nullptr);
    // The deleted group may have been the chosen one. Clearing both fields empties the list and
    // turns off the actions that need a group.
    m_groupCaption.clear();
    m_group = -1;
    FillStructuresList();
    UpdateCatalogueActions();
}

void TEPBDOptimiserForm::CreateItem()
{
    TDataModuleForm *project = m_context.Project;
    if (!project || m_group == -1)
        return;
    std::unique_ptr<TNewGroupForm> dialog(
        TNewGroupForm::CreateWithName(this, QString(), false, m_group, ItemCode::Panel, project));
    if (!dialog || RunModalPlaced(*dialog) != QDialog::Accepted)
        return;
    // The naming dialog has already created the record, so it shows up when the list is read
    // again. It is then selected, since ModifyItem works on the selected row.
    FillStructuresList();
    for (int i = 0; i < m_ui->PanelsList->topLevelItemCount(); ++i)
        if (m_ui->PanelsList->topLevelItem(i)->data(0, OptimiserNameRole).toString() == dialog->NewName)
            SelectRowIndex(m_ui->PanelsList, i);
    ModifyItem();
}

void TEPBDOptimiserForm::CopyItem()
{
    TDataModuleForm *project = m_context.Project;
    std::unique_ptr<Panel> panel = LoadSelectedStructure();
    if (!project || !panel)
        return;
    // The dialog starts from the original's name and returns the new item's name and ID.
    std::unique_ptr<TNewGroupForm> dialog(
        TNewGroupForm::CreateWithName(this, panel->GetName(), false, m_group, ItemCode::Panel, project));
    if (!dialog || RunModalPlaced(*dialog) != QDialog::Accepted)
        return;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + dialog->NewName);
        // The loaded structure takes over the new identity before it is saved, so its data goes
        // into the new record and the original stays as it is.
        panel->SetNameAndID(dialog->NewName, dialog->CreatedItem);
        if (project->FindItem(ItemCode::Panel, m_group, dialog->NewName))
            panel->SaveToDB(*project);
    }
    FillStructuresList();
    for (int i = 0; i < m_ui->PanelsList->topLevelItemCount(); ++i)
        if (m_ui->PanelsList->topLevelItem(i)->data(0, OptimiserNameRole).toString() == dialog->NewName)
            SelectRowIndex(m_ui->PanelsList, i);
    ModifyItem();
}

void TEPBDOptimiserForm::ModifyItem()
{
    TDataModuleForm *project = m_context.Project;
    std::unique_ptr<Panel> panel = LoadSelectedStructure();
    if (!project || !panel)
        return;
    // The row number is taken before the editor opens, because refilling the list clears the
    // selection.
    const int row = SelectedRow(m_ui->PanelsList);
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + panel->GetName());
        // The editor works on a loaded structure of its own. The stored record is written only
        // after the editor was accepted and the record was found again, so cancelling changes
        // nothing in the project.
        if (panel->Modify(this) && project->FindItem(ItemCode::Panel, panel->GetGroup(), panel->GetName()))
            panel->SaveToDB(*project);
    }
    FillStructuresList();
    SelectRowIndex(m_ui->PanelsList, row);
}

void TEPBDOptimiserForm::DeleteItem()
{
    TDataModuleForm *project = m_context.Project;
    const int row = SelectedRow(m_ui->PanelsList);
    if (!project || row < 0)
        return;
    // The name is copied out of the row before the list is refilled and the row deleted.
    const QString name = m_ui->PanelsList->topLevelItem(row)->data(0, OptimiserNameRole).toString();
    if (ShowMessageBox(this, SafeFormat(OptText("IDS_WANTITEMDELETE"), {name}),
                       MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    bool deleted = false;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + name);
        deleted = project->DeleteItem(ItemCode::Panel, m_group, name);
    }
    // A refusal is reported once the session has ended; the list is read again in both cases.
    if (!deleted)
        ShowMessageBox(this, OptText("IDS_OPTIMISERPANELINUSE"), MB_ICONEXCLAMATION | MB_OK);
    FillStructuresList();
    UpdateCatalogueActions();
}

namespace {

QString CutTrailingBlanks(QString text)
{
    // Blanks at the end go and those in front or between stay: " outer wall  " becomes " outer
    // wall". A text of blanks alone becomes empty, which the rename methods refuse.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

void TEPBDOptimiserForm::GroupRenamed(QTreeWidgetItem *node)
{
    TDataModuleForm *project = m_context.Project;
    if (!node || !project)
        return;
    // The group's stored name: the tree keeps captions only as the node's
    // text, so the old one comes from the project.
    const qint32 group = m_groupView->Data(TTreeWidgetView::Handle(node));
    const QString oldName =
        node->parent() ? project->NameOfID(ItemCode::PanelGroup, group) : OptText("IDS_PRINTCATEGORY+2");
    // An edit that changed the text leaves the next press without a drag.
    if (node->text(0) != oldName)
        m_dragGuard = false;
    const QString newName = CutTrailingBlanks(node->text(0));
    // Puts the old text back. The signals are blocked because setting the text would otherwise
    // report another rename.
    const auto restore = [&] {
        const QSignalBlocker block(m_ui->PanelGroups);
        node->setText(0, oldName);
    };
    // Restored even when the names agree, since the visible text may still carry the blanks that
    // were cut off. An empty name is dropped without a message.
    if (newName == oldName || newName.isEmpty()) {
        restore();
        return;
    }
    if (!node->parent()) {
        restore();
        ShowMessageBox(this, OptText("IDS_ROOTNAMECANNOTCHANGE"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const qint32 parent = m_groupView->Data(TTreeWidgetView::Handle(node->parent()));
    // A name has to be unique among the groups of the same parent; the same name under another
    // parent is allowed.
    if (project->FindItem(ItemCode::PanelGroup, parent, newName)) {
        restore();
        ShowMessageBox(this, OptText("IDS_GROUPNAMEEXIST"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    bool renamed = false;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + oldName);
        renamed = project->RenameItem(ItemCode::PanelGroup, parent, oldName, newName);
    }
    if (!renamed) {
        restore();
        return;
    }
    const QSignalBlocker block(m_ui->PanelGroups);
    // The shortened name is written back, so the tree shows exactly what the project stores.
    node->setText(0, newName);
    // The list is read by group and caption, so renaming the chosen group has to update the
    // caption and the list along with it.
    if (node == m_ui->PanelGroups->currentItem()) {
        m_groupCaption = newName;
        FillStructuresList();
    }
}

void TEPBDOptimiserForm::ItemRenamed(QTreeWidgetItem *row)
{
    TDataModuleForm *project = m_context.Project;
    if (!row || !project)
        return;
    // The role still holds the stored name while the visible text is already the edited one, so
    // the two can be compared.
    const QString oldName = row->data(0, OptimiserNameRole).toString();
    if (row->text(0) != oldName)
        m_dragGuard = false;
    const QString newName = CutTrailingBlanks(row->text(0));
    // As for groups, the old text is put back without reporting another change.
    const auto restore = [&] {
        const QSignalBlocker block(m_ui->PanelsList);
        row->setText(0, oldName);
    };
    if (newName == oldName || newName.isEmpty()) {
        restore();
        return;
    }
    // Within one group a structure's name is its key for lookups, so a second item with the same
    // name is refused.
    if (project->FindItem(ItemCode::Panel, m_group, newName)) {
        restore();
        ShowMessageBox(this, OptText("IDS_ITEMNAMEEXIST"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    bool renamed = false;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + oldName);
        renamed = project->RenameItem(ItemCode::Panel, m_group, oldName, newName);
    }
    if (!renamed) {
        restore();
        return;
    }
    // The refill gives the row its new stored name. Until then its role would still name an item
    // that no longer exists.
    FillStructuresList();
}

bool TEPBDOptimiserForm::AcceptsGroupDrop(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const
{
    // The top node cannot be moved, and a group cannot go into itself or below itself. With Brick
    // inside Outer inside Walls, dropping Walls on Brick climbs Brick, Outer, Walls and is
    // refused, while Brick may go onto Walls.
    if (!dragged || !target || !dragged->parent())
        return false;
    for (QTreeWidgetItem *n = target; n; n = n->parent())
        if (n == dragged)
            return false;
    return true;
}

bool TEPBDOptimiserForm::MoveStructureToGroup(QTreeWidgetItem *target)
{
    TDataModuleForm *project = m_context.Project;
    const int row = SelectedRow(m_ui->PanelsList);
    if (!project || !target || row < 0 || m_group == -1)
        return false;
    const QString name = m_ui->PanelsList->topLevelItem(row)->data(0, OptimiserNameRole).toString();
    const qint32 group = m_groupView->Data(TTreeWidgetView::Handle(target));
    bool moved = false;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + name);
        moved = project->MoveItem(ItemCode::Panel, m_group, name, group);
    }
    // A failed move is reported as a clash of names, and the list stays as it was.
    if (!moved) {
        ShowMessageBox(this, OptText("IDS_CONFLICTEXISTEDNAMES"), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    FillStructuresList();
    UpdateCatalogueActions();
    return true;
}

bool TEPBDOptimiserForm::MoveGroup(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    TDataModuleForm *project = m_context.Project;
    // Tested here again, so that a direct call cannot put a group below itself. It also makes sure
    // that the dragged node has a parent, which is used next.
    if (!project || !AcceptsGroupDrop(dragged, target))
        return false;
    const qint32 parent = m_groupView->Data(TTreeWidgetView::Handle(dragged->parent()));
    const qint32 group = m_groupView->Data(TTreeWidgetView::Handle(target));
    // The stored name is fetched by ID, because the node's text might be in the middle of an edit.
    const QString name = project->NameOfID(ItemCode::PanelGroup, m_groupView->Data(TTreeWidgetView::Handle(dragged)));
    bool moved = false;
    {
        CatalogueSession session(*project, OptText("IDS_SSMODIFY") + name);
        moved = project->MoveItem(ItemCode::PanelGroup, parent, name, group);
    }
    if (!moved) {
        ShowMessageBox(this, OptText("IDS_CONFLICTEXISTEDNAMES"), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    const QSignalBlocker block(m_ui->PanelGroups);
    // The node is taken out of its old parent first, because addChild does not accept an item that
    // still has one. Its children move with it.
    dragged->parent()->removeChild(dragged);
    target->addChild(dragged);
    m_ui->PanelGroups->sortItems(0, Qt::AscendingOrder);
    return true;
}

int TEPBDOptimiserForm::ImportStructuresXml(const QString &fileName)
{
    TDataModuleForm *project = m_context.Project;
    if (!project)
        return 0;
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error)) {
        ShowMessageBox(this, error, MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }
    // Counts the structures actually saved, which is also the return value; skipped and refused
    // ones are not included.
    int stored = 0;
    {
        CatalogueSession session(*project, OptText("IDS_SSIMPORT"));
        for (XmlNode node = document.DocumentElement().FirstChildElement(); node; node = node.NextSiblingElement()) {
            if (node.Name() != QLatin1String("Kalvend32Panel"))
                continue;
            Panel panel(m_context.ProjektOptions);
            QString path;
            // A structure that cannot be read is reported or passed over, and the import goes on
            // with the next element.
            try {
                if (!panel.ReadXML(node, path))
                    continue;
            } catch (const Exception &e) {
                ShowMessageBox(this, e.Text(), MB_ICONEXCLAMATION | MB_OK);
                continue;
            }
            // The transmittance is calculated before the structure is saved.
            CalculateU(panel, m_context);
            const qint32 group = project->GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
            // NoID remains when no item could be created, and the save below is then skipped. For
            // a name already taken the user decides: yes reuses the existing ID and overwrites, no
            // goes on to the next structure.
            qint32 id = NoID;
            if (project->FindItem(ItemCode::Panel, group, panel.GetName())) {
                if (ShowMessageBox(this, SafeFormat(OptText("IDS_OVERWRITEITEM"), {path, panel.GetName()}),
                                   MB_ICONQUESTION | MB_YESNO) != IDYES)
                    continue;
                id = project->CurrentItemID();
            } else {
                id = project->CreateItem(ItemCode::Panel, group, panel.GetName());
            }
            panel.SetNameAndID(panel.GetName(), id);
            panel.SetPath(path, group);
            // The conditions run from left to right: a valid ID, the record made current, then the
            // save. The count rises when all three succeed.
            if (id != NoID && project->FindItem(ItemCode::Panel, group, panel.GetName()) && panel.SaveToDB(*project))
                ++stored;
        }
    }
    // New groups may have come in, so the whole tree is read again and no group is left chosen,
    // just as after the import from the clipboard.
    const QSignalBlocker block(m_ui->PanelGroups);
    project->FillGroupTree(OptText("IDS_PRINTCATEGORY+2"), ItemCode::PanelGroup, *m_groupView, true);
    m_ui->PanelGroups->expandAll();
    m_ui->PanelGroups->setCurrentItem(nullptr);
    m_groupCaption.clear();
    m_group = -1;
    FillStructuresList();
    UpdateCatalogueActions();
    return stored;
}

// ---- systems ------------------------------------------------------------------------

void TEPBDOptimiserForm::FillSystemsList(bool refill)
{
    TListViewWithHeader *list = m_ui->SystemsList;
    // As with the envelope rows, a plain update leaves the items in place and with them the
    // selected system.
    if (refill || list->topLevelItemCount() != int(m_systems.size())) {
        list->clear();
        for (size_t i = 0; i < m_systems.size(); ++i)
            new QTreeWidgetItem(list);
    }
    // Fetched once for all rows; the columns use it for their figures.
    const float area = m_building.GetHeatedArea();
    for (int i = 0; i < int(m_systems.size()); ++i)
        SetRow(list, list->topLevelItem(i),
               [&](const TListHeaderFormatCol &c) { return m_systems[size_t(i)].GetColumnText(c, area); });
}

void TEPBDOptimiserForm::FillSystemVariations()
{
    TListViewWithHeader *list = m_ui->SystemVariations;
    list->clear();
    const int r = SelectedRow(m_ui->SystemsList);
    if (r < 0 || size_t(r) >= m_systems.size())
        return;
    const float area = m_building.GetHeatedArea();
    const OptimiserSystemItem &row = m_systems[size_t(r)];
    // A variation's system, price, group mark and mode are kept by the same index, so the row's
    // number in this list is also its index there.
    for (int i = 0; i < row.GetVariationCount(); ++i)
        SetRow(list, new QTreeWidgetItem(list),
               [&](const TListHeaderFormatCol &c) { return row.GetVariationColumnText(c, i, area); });
}

void TEPBDOptimiserForm::FillSystemGroups()
{
    // Filling the list and setting its first row would call FillLibraryList through the signal, so
    // it is blocked and the list is filled once at the end.
    const QSignalBlocker block(m_ui->SystemsGroup);
    m_ui->SystemsGroup->clear();
    for (const char *title : LibraryKindTitles)
        m_ui->SystemsGroup->addItem(OptText(title));
    m_ui->SystemsGroup->setCurrentRow(0);
    FillLibraryList();
}

qint16 TEPBDOptimiserForm::SelectedKind() const
{
    const int k = m_ui->SystemsGroup->currentRow();
    // With no row chosen the kind is 0, which is not among the library's kinds, so the library
    // list stays empty.
    return k >= 0 && k < int(LibraryKinds.size()) ? LibraryKinds[size_t(k)] : qint16(0);
}

int TEPBDOptimiserForm::LibraryIndexOfRow(int row) const
{
    // The list shows the systems of one kind, so its rows have to be counted through the whole
    // library. With kinds 5, 6, 5, 5 and kind 5 chosen, row 1 is index 2. A row of -1 matches
    // nothing and gives -1, which callers test.
    const qint16 kind = SelectedKind();
    int seen = 0;
    for (size_t i = 0; i < m_library.size(); ++i)
        if (m_library[i] && m_library[i]->Kind == kind && seen++ == row)
            return int(i);
    return -1;
}

void TEPBDOptimiserForm::FillLibraryList()
{
    TListViewWithHeader *list = m_ui->SystemsDBList;
    list->clear();
    const qint16 kind = SelectedKind();
    const float area = m_building.GetHeatedArea();
    // Each system's figures as it would work in this building, calculated as
    // the search calculates the building.
    std::optional<SystemsInBuilding> building;
    for (const auto &item : m_library)
        if (item && item->Kind == kind) {
            // Made at the first system that needs it and used again for the rest; a kind without
            // systems does not cause it at all.
            if (!building)
                building.emplace(m_building, Environment());
            const std::unique_ptr<TEnergyItem> placed = building->Place(*item);
            // When the system cannot be placed in the building, the library's own figures are
            // shown instead of leaving the row out.
            const TEnergyItem &shown = placed ? *placed : *item;
            SetRow(list, new QTreeWidgetItem(list), [&](const TListHeaderFormatCol &c) {
                return shown.GetColumnText(c, area, false, m_context.ProjektOptions);
            });
        }
}

void TEPBDOptimiserForm::AddSystemVariation()
{
    const int r = SelectedRow(m_ui->SystemsList);
    const int l = LibraryIndexOfRow(SelectedRow(m_ui->SystemsDBList));
    if (r < 0 || size_t(r) >= m_systems.size() || l < 0 || !m_systems[size_t(r)].System)
        return;
    OptimiserSystemItem &row = m_systems[size_t(r)];
    const TEnergyItem &library = *m_library[size_t(l)];
    // Drops are tested beforehand, but the button comes here without a test, so a system of
    // another kind is refused with a message.
    if (library.Kind != row.System->Kind) {
        ShowMessageBox(this, OptText("IDS_INCOMPATYBLETYPES"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    TVariationPriceForm dialog(this, false, m_context.ProjektOptions);
    // Systems are offered a lump sum as their price. The same mask goes to the prefill, so a rule
    // found there does not change what the dialog offers.
    dialog.SetPriceTypes(4, 0, PanelVariation::LumpSum, QString());
    PrefillPriceDialog(dialog, 4, OptimiserSaveItem::SystemRule, row.System->Kind, row.System->Name, 0, library.Name);
    if (RunPriceDialog(dialog) != QDialog::Accepted)
        return;
    qint16 type = 0;
    const float price = dialog.GetPrice(type);
    // Systems have no group, so their rules are stored with group 0 and found again by kind, row
    // name and the library system's name.
    StoreRule(dialog, OptimiserSaveItem::SystemRule, row.System->Kind, row.System->Name, 0, library.Name);
    row.AddVariation(library, price, dialog.GroupMark(), dialog.GetRegulationMode());
    FillSystemsList(false);
    FillSystemVariations();
}

void TEPBDOptimiserForm::CopyToLibrary()
{
    const int r = SelectedRow(m_ui->SystemsList);
    if (r < 0 || size_t(r) >= m_systems.size() || !m_systems[size_t(r)].System)
        return;
    const TEnergyItem &system = *m_systems[size_t(r)].System;
    // The library receives a system of its own, so later edits there do not reach the building's
    // system.
    m_library.push_back(CloneEnergyItem(system, m_context));
    const auto k = std::find(LibraryKinds.begin(), LibraryKinds.end(), system.Kind);
    // Switches to the copied system's kind so that the copy is in sight.
    if (k != LibraryKinds.end())
        m_ui->SystemsGroup->setCurrentRow(int(k - LibraryKinds.begin()));
    // Called even though the switch may have filled the list, because the signal does not come
    // when that kind was already chosen.
    FillLibraryList();
}

void TEPBDOptimiserForm::ModifySystemVariationPrice()
{
    const int r = SelectedRow(m_ui->SystemsList);
    const int i = SelectedRow(m_ui->SystemVariations);
    if (r < 0 || size_t(r) >= m_systems.size() || !m_systems[size_t(r)].GetVariation(i))
        return;
    OptimiserSystemItem &row = m_systems[size_t(r)];
    TVariationPriceForm dialog(this, false, m_context.ProjektOptions);
    dialog.SetPriceTypes(4, row.Prices[size_t(i)], PanelVariation::LumpSum, row.GroupMarks[size_t(i)]);
    dialog.SetRegulationMode(row.RegulationModes[size_t(i)]);
    if (RunPriceDialog(dialog) != QDialog::Accepted)
        return;
    qint16 type = 0;
    // Price, group mark and mode stand in three lists with one index, so all three are written
    // together. The type that GetPrice returns is not needed, as systems are offered the lump sum.
    row.Prices[size_t(i)] = dialog.GetPrice(type);
    row.GroupMarks[size_t(i)] = dialog.GroupMark();
    row.RegulationModes[size_t(i)] = dialog.GetRegulationMode();
    if (row.System)
        StoreRule(dialog, OptimiserSaveItem::SystemRule, row.System->Kind, row.System->Name, 0,
                  row.GetVariation(i)->Name);
    FillSystemVariations();
}

void TEPBDOptimiserForm::ModifySystemVariation()
{
    const int r = SelectedRow(m_ui->SystemsList);
    const int i = SelectedRow(m_ui->SystemVariations);
    if (r < 0 || size_t(r) >= m_systems.size() || !m_systems[size_t(r)].GetVariation(i))
        return;
    const BuildingEnergyView view(m_building, m_context.ProjektOptions, m_context.Project);
    // The editor works directly on the variation, and the list is refreshed once it has been
    // accepted.
    if (EditEnergyItem(*m_systems[size_t(r)].GetVariation(i), this, view, -1, m_context))
        FillSystemVariations();
}

void TEPBDOptimiserForm::DeleteSystemVariation()
{
    const int r = SelectedRow(m_ui->SystemsList);
    const int i = SelectedRow(m_ui->SystemVariations);
    if (r < 0 || size_t(r) >= m_systems.size() || !m_systems[size_t(r)].GetVariation(i))
        return;
    // The variation is removed by index; the systems' rows are then updated in place, so the same
    // system stays selected.
    m_systems[size_t(r)].RemoveVariation(i);
    FillSystemsList(false);
    FillSystemVariations();
}

void TEPBDOptimiserForm::CreateSystemItem()
{
    const qint16 kind = SelectedKind();
    // The kind chosen on the left decides what is created; when nothing can be made for it the
    // action ends here.
    std::unique_ptr<TEnergyItem> item = CreateEnergyItem(kind, m_context);
    if (!item)
        return;
    const BuildingEnergyView view(m_building, m_context.ProjektOptions, m_context.Project);
    // The new system joins the library after its editor was accepted; otherwise it is discarded
    // together with its pointer.
    if (EditEnergyItem(*item, this, view, -1, m_context))
        m_library.push_back(std::move(item));
    FillLibraryList();
}

void TEPBDOptimiserForm::ModifySystemItem()
{
    const int l = LibraryIndexOfRow(SelectedRow(m_ui->SystemsDBList));
    if (l < 0)
        return;
    const BuildingEnergyView view(m_building, m_context.ProjektOptions, m_context.Project);
    // Edited in place, so the library's order and the other rows' indices do not change.
    if (EditEnergyItem(*m_library[size_t(l)], this, view, -1, m_context))
        FillLibraryList();
}

void TEPBDOptimiserForm::CopySystemItem()
{
    const int l = LibraryIndexOfRow(SelectedRow(m_ui->SystemsDBList));
    if (l < 0)
        return;
    std::unique_ptr<TEnergyItem> copy = CloneEnergyItem(*m_library[size_t(l)], m_context);
    const BuildingEnergyView view(m_building, m_context.ProjektOptions, m_context.Project);
    // The copy is edited before it is added, so cancelling leaves the library without a duplicate.
    if (copy && EditEnergyItem(*copy, this, view, -1, m_context))
        m_library.push_back(std::move(copy));
    FillLibraryList();
}

void TEPBDOptimiserForm::DeleteSystemItem()
{
    const int l = LibraryIndexOfRow(SelectedRow(m_ui->SystemsDBList));
    if (l < 0)
        return;
    // Rules that name this system are kept. They stop applying because RuleApplies no longer finds
    // the system in the library.
    m_library.erase(m_library.begin() + l);
    FillLibraryList();
}

void TEPBDOptimiserForm::ImportSystemsXml(const QString &fileName)
{
    try {
        // The whole file is read before the first system is added, so an error in reading it
        // leaves the library as it was. Systems with names already present are added as well.
        for (auto &item : ReadSystemsFile(fileName, m_context))
            m_library.push_back(std::move(item));
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
    FillLibraryList();
}

// ---- energy page --------------------------------------------------------------------

void TEPBDOptimiserForm::FillPricesGrid()
{
    const TProjektOptions *options = m_context.ProjektOptions;
    for (int r = 0; r < int(m_priceSources.size()); ++r) {
        const int type = m_priceSources[size_t(r)];
        float price = options ? options->EnergySourcePrice(type) : 0.0f;
        // Prices are held per kWh, and 1 kWh is 3.6 MJ, so a source priced per MJ shows 36 as 10.
        // ApplyPricesGrid multiplies by the same factor on the way back.
        if (GetEnergyPriceUnit(type) == 1)
            price /= 3.6f;
        m_ui->PricesGrid->setItem(r, 1, new QTableWidgetItem(NumberText(price)));
    }
}

bool TEPBDOptimiserForm::ApplyPricesGrid()
{
    auto *options = const_cast<TProjektOptions *>(m_context.ProjektOptions);
    if (!options)
        return false;
    for (int r = 0; r < int(m_priceSources.size()); ++r) {
        const int type = m_priceSources[size_t(r)];
        const QTableWidgetItem *cell = m_ui->PricesGrid->item(r, 1);
        float price = 0;
        // A missing cell is read as an empty text. The first cell that cannot be read ends the
        // method with false, while the rows above it have been taken over already.
        try {
            price = ParseValue(cell ? cell->text() : QString(), PV_ANY);
        } catch (const Exception &) {
            return false;
        }
        // The reverse of FillPricesGrid: 10 typed for a source priced per MJ is stored as 36.
        options->SetEnergySourcePrice(type, GetEnergyPriceUnit(type) == 1 ? price * 3.6f : price);
    }
    return true;
}

void TEPBDOptimiserForm::DiscountRatesChanged()
{
    // A cell that does not exist leaves its text empty; DiscountRatesOf decides what each text
    // means.
    std::array<QString, 20> cells;
    for (int y = 1; y <= 20; ++y)
        if (const QTableWidgetItem *cell = m_ui->DiscountRates->item(1, y))
            cells[size_t(y - 1)] = cell->text();
    int bad = -1;
    const std::array<float, 20> rates = DiscountRatesOf(cells, &bad);
    // The index of the unreadable cell is also the number of years before it: with bad at 3, the
    // bars of years 1 to 3 are drawn and the rest are left out.
    const int shown = bad < 0 ? 20 : bad;
    // The chart is built up again from nothing on each change, and removeAllSeries deletes the old
    // series with their sets.
    m_rateChart->removeAllSeries();
    auto *set = new QBarSet(QString());
    for (int y = 0; y < shown; ++y)
        *set << double(rates[size_t(y)]);
    auto *series = new QBarSeries();
    series->setObjectName(QStringLiteral("DiscountDataSeries"));
    series->append(set);
    m_rateChart->addSeries(series);
    // The shared rates change just when all twenty can be read; until then the last complete set
    // stays in force.
    if (bad < 0)
        ProgramOptimiserSettings().Rates = rates;
}

OptimiserCalcEnvironment TEPBDOptimiserForm::Environment() const
{
    OptimiserCalcEnvironment env;
    // Carries the project context alone. Search adds the climate for its own run, while the
    // columns, the sorting and the reports use it as it is.
    env.Context = m_context;
    return env;
}

bool TEPBDOptimiserForm::Search()
{
    ApplyPricesGrid();
    if (auto *options = const_cast<TProjektOptions *>(m_context.ProjektOptions)) {
        // The prices are kept both as defaults and in the project before the search begins, so
        // they last even if the search is stopped or finds nothing.
        options->SaveEnergySourceDefaults();
        if (m_context.Project && !m_context.Project->IsReadOnly())
            options->SaveToProject(*m_context.Project, !m_context.Project->SessionOpen());
    }
    OptimiserSettings &settings = ProgramOptimiserSettings();
    // Read from the table again rather than from the settings, which may still hold an older set
    // if a cell is unreadable now.
    std::array<QString, 20> cells;
    for (int y = 1; y <= 20; ++y)
        if (const QTableWidgetItem *cell = m_ui->DiscountRates->item(1, y))
            cells[size_t(y - 1)] = cell->text();
    int bad = -1;
    const std::array<float, 20> rates = DiscountRatesOf(cells, &bad);
    // The message names the text that could not be read, and the search does not start with
    // incomplete rates.
    if (bad >= 0) {
        ShowMessageBox(this, OptText("IDS_WRONGVALUE") + QLatin1Char(' ') + cells[size_t(bad)],
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    settings.Rates = rates;
    // Each limit is stored as soon as it is read. A field that fails ends the search, and the ones
    // read before it keep their new values.
    try {
        settings.Limits.MaxInvestment = ReadEditValue(m_ui->PriceMax, PV_ANY);
        settings.Limits.MaxPayback = ReadEditValue(m_ui->TimeMax, PV_ANY);
        settings.Limits.MaxIndicator = ReadEditValue(m_ui->EPMax, PV_ANY);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }

    // Under the 2023 rules the unit is calculated with the program's climate.
    std::unique_ptr<TENISO52010ZoneClimate> climate;
    OptimiserCalcEnvironment env = Environment();
    if (m_context.ProjektOptions && m_context.ProjektOptions->Energetic.EPBDCalculationNorm >= OptimiserZoneNorm) {
        climate = std::make_unique<TENISO52010ZoneClimate>(ProgramClimate().Sun(), m_context.ProjektOptions);
        // The environment holds a plain pointer, so the climate object is declared outside this
        // block and lives until the search has ended. The environment is completed here before the
        // search receives it.
        env.Climate = climate.get();
        env.Calculator = &ProgramClimate().Sun();
    }
    OptimiserSearch search(m_building, env, m_rows, m_systems);
    search.SetRates(rates);
    // Kept for FillChart, so that the payback lines discount in the same way as the search did.
    m_discounting = search.Discounting;
    search.Limits = settings.Limits;
    search.KeepOriginal = m_context.ProgramOptions && m_context.ProgramOptions->KeepOriginalInOptimisation;
    SearchWindow window;
    window.Owner = this;
    // The status window appears when the search announces its number of combinations. A search
    // that ends before that shows none, which is why the other callbacks test the pointer.
    search.Progress.Start = [&](qint64 combinations) {
        window.Window = std::make_unique<TCalcStatusForm>(this);
        window.Scope = std::make_unique<CalculationPumpScope>(window.Window->windowTitle());
        window.Window->Start(combinations);
    };
    search.Progress.Step = [&](int examined, int stored) {
        if (!window.Window)
            return true;
        // The search gives running totals and the window adds up steps: after reports of 120 and
        // 150 the second call passes on 30.
        window.Window->StepDone(examined - window.Shown, stored);
        window.Shown = examined;
        // Returning false asks the search to stop; it turns false once the user has asked for that
        // in the window.
        return !window.Window->StopRequested;
    };
    search.Progress.Finish = [&] {
        if (window.Window)
            window.Window->Finish();
        // The scope is ended before the window it was opened for.
        window.Scope.reset();
        window.Window.reset();
    };
    // Set for the time of the run because Next and Back return at once while it is true, which
    // keeps a second search from starting inside the first. Updating the buttons shows this to the
    // user.
    m_searching = true;
    UpdateButtons();
    const bool found = search.Run();
    m_searching = false;
    // Covers a run that returned without calling Finish; after a normal end the pointer is empty
    // and nothing happens.
    if (window.Window)
        search.Progress.Finish();
    UpdateButtons();
    // The results are taken over before the outcome is judged, so a run that ends in a message
    // replaces the earlier results too.
    m_results = std::move(search.Results);
    // Without a new base the earlier one is kept for the comparisons in the details and reports.
    if (search.HasBase)
        m_base = std::move(search.Base);
    if (!search.Problem.isEmpty()) {
        ShowMessageBox(this, search.Problem, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    // An incomplete search is reported but is not a failure: whatever it found is still shown.
    if (search.Incomplete)
        ShowMessageBox(this, OptText("IDS_OPTIMISERINCOMPLETE"), MB_ICONEXCLAMATION | MB_OK);
    if (!found) {
        ShowMessageBox(this, OptText("IDS_NOVARIATION"), MB_OK);
        return false;
    }
    return true;
}

// ---- results ------------------------------------------------------------------------

void TEPBDOptimiserForm::RememberResultCodes()
{
    // The old codes are dropped, so just the results of the latest visit to these pages count.
    m_rememberedCodes.clear();
    for (const TBuildingVariation &v : m_results)
        m_rememberedCodes << v.Code;
}

void TEPBDOptimiserForm::KeepRememberedResults()
{
    // Goes from the back, so that erasing does not shift the elements still to be visited. The
    // condition lowers the index after comparing it, so element 0 is reached and an empty list
    // ends at once.
    for (size_t i = m_results.size(); i-- > 0;)
        if (!m_rememberedCodes.contains(m_results[i].Code))
            m_results.erase(m_results.begin() + qsizetype(i));
}

void TEPBDOptimiserForm::SortResults()
{
    const int key = m_ui->VariationsSort->currentIndex();
    // Kept in the program's settings, from which the next dialog picks its first sort order.
    ProgramOptimiserSettings().SortKey = key;
    const OptimiserCalcEnvironment env = Environment();
    // Results that compare equal keep their order, so choosing one key after another sorts within
    // the earlier order.
    std::stable_sort(m_results.begin(), m_results.end(), [&](const TBuildingVariation &a, const TBuildingVariation &b) {
        return TBuildingVariation::Less(a, b, env, key);
    });
}

void TEPBDOptimiserForm::FillResultsList()
{
    TListViewWithHeader *list = m_ui->BuildingVariations;
    // Clearing the list and selecting the first row would both show the details. The signals are
    // blocked, and ShowDetails runs once at the end, which also empties the pane when there are no
    // results.
    const QSignalBlocker block(list);
    list->clear();
    const OptimiserCalcEnvironment env = Environment();
    for (const TBuildingVariation &v : m_results)
        SetRow(list, new QTreeWidgetItem(list), [&](const TListHeaderFormatCol &c) { return v.GetColumnText(c, env); });
    if (!m_results.empty())
        SelectRowIndex(list, 0);
    ShowDetails();
}

QString TEPBDOptimiserForm::DetailsRtfOf(int index) const
{
    TPrintfStringStream rtf;
    // The template opens the RTF document's outer group, the variant writes its text into it, and
    // the closing brace ends it. Text added after the brace would lie outside the document.
    WriteRtfTemplate(rtf, QStringLiteral("GeneralRTFHeader"), QString());
    m_results[size_t(index)].WriteRTF(rtf, m_rows, m_systems, m_base, Environment(), false);
    rtf.WriteText(QStringLiteral("}"));
    return rtf.Text();
}

void TEPBDOptimiserForm::ShowDetails()
{
    m_ui->VariationDetails->clear();
    const int index = SelectedRow(m_ui->BuildingVariations);
    // The list row is the index into m_results, so the two must be sorted and shortened together.
    if (index < 0 || size_t(index) >= m_results.size())
        return;
    m_ui->VariationDetails->setHtml(RtfToHtml(DetailsRtfOf(index)));
}

void TEPBDOptimiserForm::FillChart()
{
    m_points->clear();
    double maxX = 0, maxY = 0;
    for (const TBuildingVariation &v : m_results) {
        // Investments are drawn in millions and yearly savings in thousands. FindVariationAtPoint
        // multiplies by the reverse factors, so a change here needs one there.
        const double x = double(v.Investment) * 0.000001, y = double(v.AnnualSaving) * 0.001;
        m_points->append(x, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    const std::array<float, 20> &rates = ProgramOptimiserSettings().Rates;
    double s = 1000, c = 0;
    int line = 0;
    const QList<QAbstractSeries *> series = m_chart->series();
    // s is the value left of a yearly saving of 1000 and c the sum so far, divided by 1000.
    // Without discounting c is 5, 10, 15 and 20 after the four periods. With 10 percent a year it
    // is 0.9, then 1.71, and about 3.69 after five years.
    for (int j = 0; j < 20; ++j) {
        s = (1 - double(m_discounting ? rates[size_t(j)] : 0.0f) / 100) * s;
        c += s * 0.001;
        if (j % 5 != 4)
            continue;
        // Index 0 is the point series, so the lines begin at 1. A series that is missing or of
        // another type gives null and is passed over.
        auto *lineSeries = qobject_cast<QLineSeries *>(series.value(1 + line++));
        if (!lineSeries)
            continue;
        lineSeries->clear();
        // Each line ends at the edge of the data. With maxX 10, maxY 1500 and c 5, t is first 2,
        // but 2000 is above 1500, so t becomes 1.5 and the line ends at 7.5 and 1500. A sum of 0,
        // as with a first rate of 100 percent, gives no length.
        double t = c > 0 ? maxX / c : 0;
        if (t * 1000 > maxY)
            t = maxY / 1000;
        lineSeries->append(0, 0);
        lineSeries->append(t * c, t * 1000);
    }
    // A margin of five percent keeps the outermost points off the edge; without positive values
    // the axis runs to 1.
    for (QAbstractAxis *axis : m_chart->axes(Qt::Horizontal))
        axis->setRange(0, maxX > 0 ? maxX * 1.05 : 1);
    for (QAbstractAxis *axis : m_chart->axes(Qt::Vertical))
        axis->setRange(0, maxY > 0 ? maxY * 1.05 : 1);
}

void TEPBDOptimiserForm::UpdateVariationCount()
{
    m_ui->NumOfVariationsLabel->setText(OptText("IDS_NUMOFVARIATIONSLABEL") + QStringLiteral(" [") +
                                        QString::number(m_results.size()) + QStringLiteral("]:"));
}

int TEPBDOptimiserForm::FindVariationAtPoint(double x, double y) const
{
    if (m_results.empty())
        return -1;
    // Back from the chart's units to those of the results: a point at 2.5 and 40 stands for an
    // investment of 2500000 and a saving of 40000.
    const float X = float(x * 1000000), Y = float(y * 1000);
    const auto distance = [&](size_t i) {
        return std::fabs(m_results[i].Investment - X) + std::fabs(m_results[i].AnnualSaving - Y);
    };
    size_t best = 0;
    float bestDistance = distance(0);
    // The scan stops as soon as a result lies within 0.1, since that is taken as the point itself.
    // Where several results share a point, the first one is found.
    for (size_t i = 1; bestDistance > 0.1f && i < m_results.size(); ++i)
        if (const float d = distance(i); d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    // The sum of both differences may be at most 1; beyond that the position belongs to no result.
    return bestDistance <= 1 ? int(best) : -1;
}

std::vector<int> TEPBDOptimiserForm::SelectedResultRows() const
{
    // Filled from the top down, so the rows come out in ascending order, which
    // DeleteVariationClick needs.
    std::vector<int> rows;
    for (int i = 0; i < m_ui->BuildingVariations->topLevelItemCount(); ++i)
        if (m_ui->BuildingVariations->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void TEPBDOptimiserForm::SelectResultRow(int index)
{
    // The list allows several rows to be selected, so the old selection is cleared before the one
    // row is set.
    m_ui->BuildingVariations->clearSelection();
    SelectRowIndex(m_ui->BuildingVariations, index);
    if (QTreeWidgetItem *row = m_ui->BuildingVariations->topLevelItem(index))
        m_ui->BuildingVariations->scrollToItem(row);
    ShowDetails();
    UpdateButtons();
}

void TEPBDOptimiserForm::DeletePrevVariationClick()
{
    // Row 0 has nothing before it, and -1 means that no row is selected; both end here.
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (index <= 0)
        return;
    // The rows before the selected one go and the row itself stays. Selecting row 3 erases rows 0
    // to 2, and the selected result becomes row 0, which is then shown.
    m_results.erase(m_results.begin(), m_results.begin() + index);
    FillResultsList();
    SelectResultRow(0);
    UpdateVariationCount();
    FillChart();
}

void TEPBDOptimiserForm::DeleteVariationClick()
{
    const std::vector<int> selected = SelectedResultRows();
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (selected.empty() && index < 0)
        return;
    // After one row the row above it is selected: deleting row 4 selects row 3, deleting row 0
    // stays at 0. After several rows it is the first one.
    int next = 0;
    if (selected.size() < 2) {
        const int at = index >= 0 ? index : selected.front();
        m_results.erase(m_results.begin() + at);
        next = std::max(0, at - 1);
    } else {
        // Goes from the highest row down, so the remaining indices stay right: for rows 1 and 3,
        // row 3 is erased first and row 1 has not moved.
        for (auto i = selected.rbegin(); i != selected.rend(); ++i)
            m_results.erase(m_results.begin() + *i);
    }
    FillResultsList();
    // The next row is limited to what is left, and with no results there is nothing to select.
    if (!m_results.empty())
        SelectResultRow(std::min(next, int(m_results.size()) - 1));
    UpdateVariationCount();
    FillChart();
}

void TEPBDOptimiserForm::DeletePostVariationClick()
{
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (index < 0 || index >= int(m_results.size()) - 1)
        return;
    // The selected row stays and everything after it goes; for the last row there is nothing to
    // do.
    m_results.erase(m_results.begin() + index + 1, m_results.end());
    FillResultsList();
    SelectResultRow(index);
    UpdateVariationCount();
    FillChart();
}

void TEPBDOptimiserForm::RenameVariation()
{
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (index < 0 || size_t(index) >= m_results.size())
        return;
    // A plain name: neither a container nor a tree to check it against.
    TNewGroupForm dialog(this);
    dialog.Name->setText(m_results[size_t(index)].Name);
    dialog.OK->setEnabled(true);
    // The dialog's own handler expects a container to create the item in. It is removed from the
    // button, so that a click merely accepts and the text is read from the field afterwards.
    QObject::disconnect(dialog.OK, nullptr, &dialog, nullptr);
    connect(dialog.OK, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (dialog.RunPlaced() != QDialog::Accepted)
        return;
    m_results[size_t(index)].Name = dialog.Name->text();
    FillResultsList();
    // The refill selects the first row, so the renamed one is selected again.
    SelectResultRow(index);
}

void TEPBDOptimiserForm::ExportClick()
{
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (index < 0 || size_t(index) >= m_results.size())
        return;
    {
        TClipboardStream writer;
        // The list of energy sources in use is shared by all variants. It is emptied and filled
        // before the report is written, or sources of an earlier export would still be in it.
        TBuildingVariation::ClearUsedEnergySources();
        const TBuildingVariation &v = m_results[size_t(index)];
        v.AddUsedEnergySources();
        // Nothing is put on the clipboard when the report could not be written.
        if (v.WriteReport(writer, m_rows, m_systems, m_base, Environment(), 0))
            writer.Flush(0);
    }
}

void TEPBDOptimiserForm::AllExportClick()
{
    if (m_results.empty())
        return;
    std::vector<int> taken = SelectedResultRows();
    // A single selected row is taken for the current row and not for a choice, so all results are
    // exported; from two rows on, just those.
    if (taken.size() < 2) {
        taken.clear();
        for (int i = 0; i < int(m_results.size()); ++i)
            taken.push_back(i);
    }
    {
        TClipboardStream writer;
        TBuildingVariation::ClearUsedEnergySources();
        // The sources of the base and of all chosen variants are gathered before the first report
        // is written, so that each report is made with the same complete set.
        m_base.AddUsedEnergySources();
        for (int i : taken)
            m_results[size_t(i)].AddUsedEnergySources();
        const OptimiserCalcEnvironment env = Environment();
        m_base.WriteReport(writer, m_rows, m_systems, m_base, env, 0);
        // The base is written as number 0 and the variants count from 1 in the order of the list:
        // rows 2 and 5 become numbers 1 and 2.
        int n = 1;
        for (int i : taken)
            m_results[size_t(i)].WriteReport(writer, m_rows, m_systems, m_base, env, n++);
        writer.Flush(0);
    }
}

void TEPBDOptimiserForm::ApplyClick()
{
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (index < 0 || size_t(index) >= m_results.size() || !m_context.Project)
        return;
    const TBuildingVariation &v = m_results[size_t(index)];
    // A variant without a name of its own is named by its code.
    if (ShowMessageBox(this, OptText("IDS_OPTIMISERAPPLYQUESTION").arg(v.Name.isEmpty() ? v.Code : v.Name),
                       MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // The library and rules built so far are kept first, in a step of their
    // own, so that undoing the variant takes back the building and nothing
    // else (and closing the window adds no step when they are unchanged).
    StoreLibraryAndRules();
    QString failure;
    if (!ApplyVariationToProject(v, m_rows, m_systems, m_building, *m_context.Project, m_context.ProjektOptions,
                                 &failure)) {
        ShowMessageBox(this, OptText("IDS_OPTIMISERAPPLYFAILED").arg(failure), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The building now holds the variant: the library's figures are those
    // of its systems in it as it is now.
    FillSystemsList(false);
    FillLibraryList();
    ShowMessageBox(this, OptText("IDS_OPTIMISERAPPLIED"), MB_ICONINFORMATION | MB_OK);
}

void TEPBDOptimiserForm::SaveAsProjectClick()
{
    const int index = SelectedRow(m_ui->BuildingVariations);
    if (index < 0 || size_t(index) >= m_results.size() || !m_context.Project)
        return;
    const QString file =
        ChooseCertificateSaveFile(this, OptText("IDS_OPTIMISERPROJECTFILTER"), QStringLiteral("kxp"), true);
    if (!file.isEmpty())
        SaveVariationAsProject(index, file);
}

bool TEPBDOptimiserForm::SaveVariationAsProject(int index, const QString &fileName)
{
    TDataModuleForm *project = m_context.Project;
    if (index < 0 || size_t(index) >= m_results.size() || !project)
        return false;
    const TBuildingVariation &v = m_results[size_t(index)];
    QString failure;
    // Both paths are made absolute and compared without regard to case, so another spelling of the
    // open project's file is recognised and the variant goes into the open project.
    const QString own = QFileInfo(project->GetFileName(false)).absoluteFilePath();
    if (QFileInfo(fileName).absoluteFilePath().compare(own, Qt::CaseInsensitive) == 0) {
        if (ApplyVariationToProject(v, m_rows, m_systems, m_building, *project, m_context.ProjektOptions, &failure))
            return true;
    } else {
        // The copy gets the variant; the open project and the building
        // dialog's building stay as they are.
        std::unique_ptr<TDataModuleForm> copy = project->CopyTo(fileName);
        if (copy && !copy->IsReadOnly()) {
            // The variant changes the building it is applied to, so a copy of the building goes
            // along with the copied project.
            Building building(m_building);
            if (ApplyVariationToProject(v, m_rows, m_systems, building, *copy, m_context.ProjektOptions, &failure) &&
                copy->Save(true))
                return true;
        } else {
            // When the copy could not be made or cannot be written, the message names the file in
            // place of a reason.
            failure = fileName;
        }
    }
    ShowMessageBox(this, OptText("IDS_OPTIMISERAPPLYFAILED").arg(failure), MB_ICONEXCLAMATION | MB_OK);
    return false;
}

void InstallOptimiserDialog()
{
    // The hook lets other code open the optimiser without knowing this class. The project context
    // is fetched at each call, so the dialog works with the project open at that moment.
    BuildingOptimiserHook() = [](QWidget *owner, Building &building) {
        TEPBDOptimiserForm form(owner, building, CurrentProjectContext());
        form.RunPlaced();
    };
}
