#pragma once

#include "app/dialogs/KVDialog.h"
#include "energy/certificate/AlterSystems.h"
#include "storage/ProjectContext.h"

#include <QPoint>

#include <memory>
#include <vector>

class Building;
class QAction;
class TETZone;
class TProjektOptions;
class TSystemsFrame;

namespace Ui {
class TAlterSystemsForm;
}

// The study of alternative energy systems of one certification unit: the
// criteria with the kinds of supply they recommend, the examined
// alternatives with the editor of one and the energy prices, and the
// evaluation. It edits a copy of the study, which becomes the unit's on OK
// or before printing; prices go into the project options at once.
class TAlterSystemsForm : public TKVDialog {
public:
    static constexpr qint32 HelpContext = 304;
    // The lines of CheckListBox that are group headers (bit n: line n).
    static constexpr qint32 HeaderLines = 0x22211;

    // prices: the project options whose energy prices the dialog shows and
    // sets (null: the context's own, read only).
    TAlterSystemsForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context,
                      TProjektOptions *prices);
    ~TAlterSystemsForm() override;

    TSystemsFrame *SystemsFrame1 = nullptr;
    QAction *SelectItemAction = nullptr;
    QAction *MoveUpItemAction = nullptr;
    QAction *MoveDownItemAction = nullptr;
    QAction *DeleteItemAction = nullptr;
    QAction *AddItemAction = nullptr;
    QAction *ModifyItemAction = nullptr;

    const TAlterSystems &Study() const { return m_study; }
    const std::vector<TReplacedSystemItem> &ReplaceableSystems() const { return m_replaceable; }
    Building &BuildingCopy() { return *m_buildingCopy; }

    void FillResultList();
    void UpdateActions();
    void ReadCriteria();
    void ShowRecommendedGroups();
    void ShowPrices();
    bool ReadPrices();
    bool ReadItem(TAlterSystemItem &item);
    void StoreStudy();

    void OkButtonClick();
    void PrintButtonClick();
    void SelectItemActionExecute();
    void AddItemActionExecute();
    void ModifyItemActionExecute();
    void DeleteItemActionExecute();
    void MoveItemActionExecute(int step);
    void RecalPricesButtonClick();
    void PriceLoadButtonClick();
    void PriceSaveButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int SelectedRow() const;
    void SelectRow(int row);
    const TProjektOptions *PriceOptions() const;

    std::unique_ptr<Ui::TAlterSystemsForm> m_ui;
    TETZone &m_unit;
    Building &m_building;
    ProjectContext m_context;
    TProjektOptions *m_prices = nullptr;
    TAlterSystems m_study;
    std::vector<TReplacedSystemItem> m_replaceable;
    std::unique_ptr<Building> m_buildingCopy;
    // The energy-source type of each row of PricesGrid.
    std::vector<int> m_priceSources;
    bool m_filling = false;
    bool m_dragReady = false;
    QPoint m_pressed{-1, -1};
};

// Calculates the unit when it has not been calculated and runs the dialog on
// it with the program's project options for the prices.
void RunAlterSystemsForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context);
