#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/GPSPos.h"

#include <QList>

#include <memory>

class QPushButton;
class QTreeWidget;
namespace Ui {
class TGPSListSelectForm;
}

// The chooser of an address search's hits: one row per hit with its address
// and decimal degrees. A double click takes the selected row (OK); the map
// button shows the selected hit on the web map.
class TGPSListSelectForm : public TKVDialog {
    Q_OBJECT
public:
    TGPSListSelectForm(QWidget *owner, const QList<TGPSResult> &results);
    ~TGPSListSelectForm() override;

    // The selected row, -1 when none.
    int SelectedIndex() const;
    void GPSListDblClick();
    // False when nothing is selected or the map cannot be opened.
    bool ShowOnMapButtonClick();

    QTreeWidget *GPSList = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *ShowOnMapButton = nullptr;

private:
    std::unique_ptr<Ui::TGPSListSelectForm> m_ui;
    QList<TGPSResult> m_results;
};

// Runs the chooser placed as stored; the hit taken, -1 for none.
int ChooseGPSResult(QWidget *owner, const QList<TGPSResult> &results);
