/*
 * Holds the control flow the valve dialogs share, while the derived class supplies the element,
 * its reading and its calculation. ValueChanged reads, calculates and shows, and stops when a
 * control does not read. m_ready holds this back until the derived class sets it.
 */
#include "ValveElementForm.h"

#include "ElementFormHelpers.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Messages.h"
#include "widgets/TreeForComboForm.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace elementforms;

TValveElementForm::TValveElementForm(QWidget *owner, qint32 helpContext) : TKVDialog(owner, helpContext) {}

void TValveElementForm::ConnectValveControls()
{
    connect(Type, &QComboBox::activated, this, [this] { TypeChange(); });
    connect(SetSelection, &QPushButton::clicked, this, [this] { SetSelectionClick(); });
    connect(HTMLButton, &QToolButton::clicked, this, [this] { OpenHomePageOf(HTMLButton); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TValveElementForm::ValueChanged()
{
    if (!m_ready || !ReadControls())
        return;
    Calculate();
    ShowResults();
}

void TValveElementForm::TypeChange()
{
    if (!m_ready)
        return;
    // The sizes must fit the new type before ValueChanged reads them into the element.
    FillSizes(true);
    ValueChanged();
}

void TValveElementForm::SetSelectionClick()
{
    if (!emitterforms::EditChooserDeviceSet(this) || !HasElement())
        return;
    // Refilling loses the selected row, so the type is found again by its name in the element.
    FillTypes();
    Type->setCurrentIndex(Type->findText(ValveType()));
    FillSizes(false);
}

void TValveElementForm::SpeedButton1Click()
{
    if (Type->count() == 0)
        return;
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateFromItems(this, Type);
    if (RunModal(*picker) == IDOK)
        TypeChange();
}

void TValveElementForm::reject()
{
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}
