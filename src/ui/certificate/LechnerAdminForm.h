#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/ProjectContext.h"

#include <memory>

class Building;
class QComboBox;
class TETZone;
class TProjektData;
namespace Ui {
class TLechnerAdminForm;
}

// The registry administrative data of a certificate under the 2023 rules:
// the unit's document data (construction and certifier addresses, figures,
// subject, function, purpose, protection, alternative energy, the date of
// the site inspection). Opening it writes the default figures into the
// document data; OK copies every control into them and then runs every
// registry check, showing all failures in one message.
class TLechnerAdminForm : public TKVDialog {
    Q_OBJECT
public:
    TLechnerAdminForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context,
                      const TProjektData *projektData);
    ~TLechnerAdminForm() override;

    void LoadFromDoc();
    // False when a value does not convert (its edit has the focus) or a
    // check fails (after the message).
    bool StoreAdminData();
    // The label of a check row as the message names it: the group's and the
    // field's captions.
    QString RowLabel(int row) const;

    void OKButtonClick();
    void SaveToFileClick();
    void LoadFromFileClick();
    void DateButtonClick();
    void FillConstructionButtonClick();
    void FillAuditorButtonClick();
    void SetValuesButtonClick();
    void Button1Click(int tag);
    void MonthChange();

    qint16 CurrentYear = 0;

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::TLechnerAdminForm> m_ui;
    TETZone &m_unit;
    Building &m_building;
    ProjectContext m_context;
    const TProjektData *m_projektData = nullptr;
};

bool RunLechnerAdminForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context,
                         const TProjektData *projektData);
