/*
 * Lists the hits of an address search and returns the index of the one taken, or -1. The dialog
 * works on its own copy of the hits while the caller applies the index to its own list, so rows,
 * copy and caller's list must share one order. Viewing a hit on the map leaves the dialog open; a
 * double click ends it.
 */
#include "GPSListSelectForm.h"

#include "ui_GPSListSelectForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/Messages.h"

#include <QHeaderView>

TGPSListSelectForm::TGPSListSelectForm(QWidget *owner, const QList<TGPSResult> &results)
    : TKVDialog(owner, 209), m_ui(std::make_unique<Ui::TGPSListSelectForm>()), m_results(results)
{
    m_ui->setupUi(this);
    GPSList = m_ui->GPSList;
    Button2 = m_ui->Button2;
    ShowOnMapButton = m_ui->ShowOnMapButton;
    FinishForm();
    GPSList->setColumnWidth(0, 300);
    GPSList->setColumnWidth(1, 80);
    GPSList->setColumnWidth(2, 80);
    for (const TGPSResult &r : m_results) {
        auto *row = new QTreeWidgetItem(GPSList);
        row->setText(0, r.Address);
        row->setText(1, r.Position.Latitude.DecimalText());
        row->setText(2, r.Position.Longitude.DecimalText());
    }
    connect(GPSList, &QTreeWidget::itemDoubleClicked, this, [this] { GPSListDblClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(ShowOnMapButton, &QPushButton::clicked, this, [this] { ShowOnMapButtonClick(); });
}

TGPSListSelectForm::~TGPSListSelectForm() = default;

int TGPSListSelectForm::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = GPSList->selectedItems();
    // The rows are all top-level items, so the position among those is the index of the hit;
    // selecting the third row gives 2.
    return selected.isEmpty() ? -1 : GPSList->indexOfTopLevelItem(selected.first());
}

void TGPSListSelectForm::GPSListDblClick()
{
    done(IDOK);
}

bool TGPSListSelectForm::ShowOnMapButtonClick()
{
    const int index = SelectedIndex();
    if (index < 0 || index >= m_results.size())
        return false;
    if (ShowOnMap(m_results[index].Position))
        return true;
    ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_WEBMAPMISSING")), MB_ICONEXCLAMATION | MB_OK);
    return false;
}

int ChooseGPSResult(QWidget *owner, const QList<TGPSResult> &results)
{
    TGPSListSelectForm chooser(owner, results);
    if (chooser.RunPlaced() != IDOK)
        return -1;
    // The dialog is closed but not yet destroyed here, so its selection can still be read.
    return chooser.SelectedIndex();
}
