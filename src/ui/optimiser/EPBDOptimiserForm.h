#pragma once

#include "app/dialogs/KVDialog.h"
#include "energy/optimiser/OptimiserSearch.h"
#include "energy/optimiser/OptimiserStore.h"
#include "storage/ProjectContext.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Building;
class QChart;
class QScatterSeries;
class QShowEvent;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TCalcStatusForm;
class TTreeWidgetView;
class TVariationPriceForm;
struct OptimiserPane;
namespace Ui {
class TEPBDOptimiserForm;
}

// The cost-optimal variant search of one building, as a wizard of five
// pages: the envelope rows with their alternatives beside the project's
// structure catalogue, the building's systems with theirs beside the
// systems library, the energy prices, discount rates and limits, the
// variants found, and their chart of investment against yearly saving.
// The search works on copies; the building changes only when the user
// applies a variant (one change session).
class TEPBDOptimiserForm : public TKVDialog {
    Q_OBJECT
public:
    enum Page : int { StructuresPage = 0, SystemsPage, EnergyPage, ResultsPage, DiagramPage };

    TEPBDOptimiserForm(QWidget *owner, Building &building, const ProjectContext &context);
    ~TEPBDOptimiserForm() override;

    // The window's model, for its pages and their tests.
    std::vector<OptimiserPanelItem> &StructureRows() { return m_rows; }
    std::vector<OptimiserSystemItem> &SystemRows() { return m_systems; }
    SystemsLibrary &Library() { return m_library; }
    std::vector<OptimiserSaveItem> &StoredRules() { return m_rules; }
    std::vector<TBuildingVariation> &Results() { return m_results; }
    const TBuildingVariation &BaseVariation() const { return m_base; }
    int CurrentPage() const;
    float TotalLoss() const { return m_totalH; }

    // Page flow.
    void NextButtonClick();
    void BackButtonClick();
    void ShowPage(int page);
    void UpdateButtons();

    // Structures.
    void FillBoundariesList(bool refill);
    void FillStructureVariations();
    void FillStructuresList();
    // The structure selected in the catalogue proposed for the selected
    // envelope row: the price dialog, then the alternative priced.
    void AddStructureVariation();
    void ModifyPanelVariationPrice();
    void ModifyPanelVariation();
    void DeletePanelVariation();
    // The catalogue: groups and structures of the project.
    void UpdateCatalogueActions();
    void CreateGroup();
    void DeleteGroup();
    void CreateItem();
    void CopyItem();
    void ModifyItem();
    void DeleteItem();
    // A structure of the clipboard into the current group; a taken name is
    // replaced by one the user gives, or nothing is stored.
    void PasteStructure();
    // The ticked structures of a clipboard export into the catalogue under
    // their own group paths; a stored one of the same name stays.
    void ImportStructures();
    // In-place renames: the edited caption (trailing blanks cut) becomes the
    // group's or structure's name when it is free; otherwise the old caption
    // comes back.
    void GroupRenamed(QTreeWidgetItem *node);
    // Moves in the catalogue: the selected structure into the node's group,
    // a group node with its subtree under another node (never under itself
    // or its own descendants). False, after IDS_CONFLICTEXISTEDNAMES when
    // the project refused, when nothing moved.
    bool AcceptsGroupDrop(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const;
    bool MoveStructureToGroup(QTreeWidgetItem *target);
    bool MoveGroup(QTreeWidgetItem *dragged, QTreeWidgetItem *target);
    void ItemRenamed(QTreeWidgetItem *row);
    // The structures of an XML file (its Kalvend32Panel elements) into the
    // catalogue under their own group paths; a name already there is
    // overwritten only when the user says so. The number stored.
    int ImportStructuresXml(const QString &fileName);
    void StoredRulesButtonClick();

    // Systems.
    void FillSystemsList(bool refill);
    void FillSystemVariations();
    void FillSystemGroups();
    void FillLibraryList();
    void AddSystemVariation();
    void CopyToLibrary();
    void ModifySystemVariationPrice();
    void ModifySystemVariation();
    void DeleteSystemVariation();
    void CreateSystemItem();
    void ModifySystemItem();
    void CopySystemItem();
    void DeleteSystemItem();
    void ImportSystemsXml(const QString &fileName);

    // Energy page.
    void FillPricesGrid();
    bool ApplyPricesGrid();
    void DiscountRatesChanged();
    // The search with the rates and limits of the page; false (after the
    // message) when a value is wrong or nothing was found.
    bool Search();

    // Results.
    void RememberResultCodes();
    void KeepRememberedResults();
    void SortResults();
    void FillResultsList();
    void ShowDetails();
    void FillChart();
    void UpdateVariationCount();
    int FindVariationAtPoint(double x, double y) const;
    void DeletePrevVariationClick();
    void DeleteVariationClick();
    void DeletePostVariationClick();
    void RenameVariation();
    void ExportClick();
    void AllExportClick();
    // Writes the selected variant into the project and the building.
    void ApplyClick();
    // The project with the selected variant applied under another file
    // name (the open project stays as it is); under the open project's own
    // name the variant is applied to it.
    void SaveAsProjectClick();
    bool SaveVariationAsProject(int index, const QString &fileName);

    // Drag and drop: a structure of the catalogue onto a compatible envelope
    // row, a library system onto a building system of its kind, a building
    // system into the library. The drag's source is the list itself.
    bool AcceptsStructureDrop(int row) const;
    void DropStructure(int row);
    bool AcceptsSystemDrop(int row) const;
    void DropSystem(int row);

    // The price dialog runs through this; tests answer it.
    using PriceDialogRunner = std::function<int(TVariationPriceForm &)>;
    static PriceDialogRunner SetPriceDialogRunner(PriceDialogRunner runner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Stores the systems library and the price rules into the project (one
    // undo step, none when both are stored as they are).
    void StoreLibraryAndRules();
    void RestoreLayout();
    void StoreLayout() const;
    std::vector<OptimiserPane> Panes() const;
    // Gives the splitters on screen that have not had them yet their stored
    // sizes, each pane keeping at least its least useful size.
    void ApplyStoredSplits();
    int SelectedRow(const QTreeWidget *list) const;
    int LibraryIndexOfRow(int row) const;
    qint16 SelectedKind() const;
    std::unique_ptr<Panel> LoadSelectedStructure() const;
    int RunPriceDialog(TVariationPriceForm &dialog);
    void PrefillPriceDialog(TVariationPriceForm &dialog, int typeMask, qint16 kind, qint16 typeCode,
                            const QString &rowName, qint32 variantGroup, const QString &variantName);
    void StoreRule(const TVariationPriceForm &dialog, qint16 kind, qint16 typeCode, const QString &rowName,
                   qint32 variantGroup, const QString &variantName);
    bool RuleApplies(const OptimiserSaveItem &rule, int &rowIndex, Panel *structure,
                     const TEnergyItem **librarySystem) const;
    int CountApplicableRules(qint16 kind) const;
    OptimiserCalcEnvironment Environment() const;
    std::vector<int> SelectedResultRows() const;
    void SelectResultRow(int index);
    QString DetailsRtfOf(int index) const;

    std::unique_ptr<Ui::TEPBDOptimiserForm> m_ui;
    Building &m_building;
    ProjectContext m_context;
    std::vector<OptimiserPanelItem> m_rows;
    std::vector<OptimiserSystemItem> m_systems;
    SystemsLibrary m_library;
    std::vector<OptimiserSaveItem> m_rules;
    std::vector<TBuildingVariation> m_results;
    TBuildingVariation m_base;
    QStringList m_rememberedCodes;
    std::vector<int> m_priceSources;
    std::unique_ptr<TTreeWidgetView> m_groupView;
    QString m_groupCaption;
    qint32 m_group = -1;
    // A press on the catalogue starts a drag only while this is set: the
    // first press after the window opened or after a rename only sets it.
    bool m_dragGuard = false;
    // The stored pane sizes (first and second pane, 0 when not stored) of
    // the splitters not yet laid out on screen, and the splitters that were.
    std::map<QSplitter *, std::array<int, 2>> m_storedSplits;
    std::set<const QSplitter *> m_shownSplits;
    float m_totalH = 0;
    bool m_discounting = false;
    bool m_searching = false;
    QChart *m_chart = nullptr;
    QScatterSeries *m_points = nullptr;
    QChart *m_rateChart = nullptr;
};

// Installs the window as the building dialog's optimiser.
void InstallOptimiserDialog();
