#pragma once

// The import wizard's item creation over the project: the wizard's
// operations carried out by the spaces' own room and boundary code, with
// failures shown to the user (the wizard runs interactively).

#include "gbXMLProjectItems.h"

class gbXMLSpaceItems : public gbXMLProjectItems {
public:
    QString MakeRoomName(const gbXMLSpace &space, int naming) const override;
    void SetRoomPlacement(gbXMLSpace &space, int grouping, const QString &buildingLabel, const QString &storeyLabel,
                          int naming) const override;
    void ReadExistingRoom(gbXMLSpace &space, gbXMLMain &model) const override;
    void FillListItem(const gbXMLSpace &space, TListItem &row) const override;
    bool CreateBuilding(gbXMLMain &model, const QString &name, bool interactive) override;
    bool CreateRoom(gbXMLMain &model, gbXMLSpace &space, qint32 buildingID, bool applyRoomSet) override;
    bool CreateBoundaries(gbXMLSpace &space, gbXMLMain &model, Boundary &boundaryTemplate, float absorption,
                          float emission, const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                          gbXMLUsedList &used) override;
    int FillLineLengthGrid(const gbXMLSpace &space, ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                           const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                           gbXMLUsedList &used) override;
    int ReadLineLengthGrid(const gbXMLSpace &space, const ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                           const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                           gbXMLUsedList &used) override;
    bool IsPanelTypeAllowedForSurfaceType(int kind, int panelType) const override;
};

// Installs the item creation above for the wizard.
void InstallgbXMLWizardItems();
