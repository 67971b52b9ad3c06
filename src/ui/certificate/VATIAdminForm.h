#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class Building;
class QComboBox;
class TProjektData;
namespace Ui {
class TVATIAdminForm;
}

// The administrative data of a building for the older registry sheet: the
// client, the building's address and position, the certifier, the date, the
// decree that required the certificate, what was certified and the
// correction of an earlier certificate. OK copies every control into the
// building, then checks the mandatory fields; the first one missing is
// named and gets the focus.
class TVATIAdminForm : public TKVDialog {
    Q_OBJECT
public:
    TVATIAdminForm(QWidget *owner, Building &building, const TProjektData *projektData);
    ~TVATIAdminForm() override;

    void LoadFromAdmin();
    bool StoreAdminData();
    static void FillDays(QComboBox *monthList, QComboBox *dayList, int day);
    void UpdateGPSControls();

    void OKButtonClick();
    void SaveToFileClick();
    void LoadFromFileClick();
    void DateButtonClick();
    void FillOrderButtonClick();
    void FillConstructionButtonClick();
    void FillAuditorButtonClick();
    void ConstructionNettoAreaSuggestionDblClick();
    void MonthChange(QComboBox *sender);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The missing-field message of a label, inside its group when given.
    QString MissingText(const class QGroupBox *group, const class QLabel *label) const;
    bool Refuse(QWidget *focus, const QString &text);

    std::unique_ptr<Ui::TVATIAdminForm> m_ui;
    Building &m_building;
    const TProjektData *m_projektData = nullptr;
};

bool RunVATIAdminForm(QWidget *owner, Building &building, const TProjektData *projektData);
