/*
 * Runs two nested modal dialogs, one for a radiator's pipe list with its bypass and one for a
 * single pipe section. The list widget is just a view of the TTubeCooling object: the add, modify,
 * move and delete handlers change the object first, then refill the list, reselect a row by number
 * and refresh the buttons. Row numbers are the sole link between the two, so FillList and the
 * object's row methods must count rows the same way. The bypass fields work differently: their
 * contents stay in the controls until ReadValues copies them over.
 */
#include "TubeCoolingForm.h"

#include "ui_TubeCoolingForm.h"
#include "ui_TubeCoolingSectionForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/emitters/TubeCooling.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/network/macros/TubeCoolingMakro.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using emitterforms::General;

// The pipe-cooling kind of the macro manager.
constexpr qint16 TubeCoolingMakroKind = 2;

} // namespace

// The dialog keeps a reference to data, not a copy, so the object must outlive it.
TTubeCoolingForm::TTubeCoolingForm(QWidget *owner, TTubeCooling &data)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TTubeCoolingForm>()), m_data(data)
{
    m_ui->setupUi(this);
    AddButton = m_ui->AddButton;
    ModifyButton = m_ui->ModifyButton;
    MoveUpButton = m_ui->MoveUpButton;
    MoveDownButton = m_ui->MoveDownButton;
    DeleteButton = m_ui->DeleteButton;
    MakroButton = m_ui->MakroButton;
    ItemsList = m_ui->ItemsList;
    BypassSize = m_ui->BypassSize;
    BypassLength = m_ui->BypassLength;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();

    // The cells are laid out by the header's format, so the callback rebuilds the rows. It reads
    // the selected row first because refilling the list drops the selection.
    emitterforms::SetUpEmitterList(ItemsList, QStringLiteral("ListHeader1"), QStringLiteral("TubeCoolingItemTitle"),
                                   QStringLiteral("TubeCoolingItem1"), {}, [this] {
                                       const int row = SelectedRow();
                                       FillList();
                                       SelectRow(row);
                                   });
    // The sizes must be in the combo before ShowValues runs, since it looks the stored name up
    // among them.
    for (const TubeCoolingSizeRow &row : TubeCoolingSizeTable)
        BypassSize->addItem(QString::fromLatin1(row.Name));

    connect(AddButton, &QPushButton::clicked, this, &TTubeCoolingForm::AddButtonClick);
    connect(ModifyButton, &QPushButton::clicked, this, &TTubeCoolingForm::ModifyButtonClick);
    connect(MoveUpButton, &QPushButton::clicked, this, &TTubeCoolingForm::MoveUpButtonClick);
    connect(MoveDownButton, &QPushButton::clicked, this, &TTubeCoolingForm::MoveDownButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TTubeCoolingForm::DeleteButtonClick);
    connect(MakroButton, &QPushButton::clicked, this, &TTubeCoolingForm::MakroButtonClick);
    connect(OK, &QPushButton::clicked, this, &TTubeCoolingForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TTubeCoolingForm::reject);
    connect(ItemsList, &QTreeWidget::itemSelectionChanged, this, &TTubeCoolingForm::UpdateButtons);
    connect(ItemsList, &QTreeWidget::itemDoubleClicked, this, &TTubeCoolingForm::ModifyButtonClick);

    FillList();
    ShowValues();
    UpdateButtons();
}

// Defined here, where the generated Ui class is complete, because unique_ptr needs the full type
// to delete it.
TTubeCoolingForm::~TTubeCoolingForm() = default;

// Shows the previous sections, then the radiator, then the next sections. With two pipes before
// and one after, the pipes take rows 0, 1 and 3 and the radiator row 2. The selection is lost, so
// callers restore it.
void TTubeCoolingForm::FillList()
{
    ItemsList->clear();
    ItemsList->scrollToTop();
    const TListHeaderFormat *format = &ItemsList->Header()->Format;
    const auto add = [&](const TTubeCoolingSection &section) {
        TListItem cells;
        section.FillListItem(cells, format);
        emitterforms::SetEmitterListRow(ItemsList, new QTreeWidgetItem(ItemsList), cells);
    };
    for (const TTubeCoolingSection &s : m_data.PrevSections)
        add(s);
    // A default section supplies the cells of the radiator's row; it is not stored in the data.
    add(TTubeCoolingSection());
    for (const TTubeCoolingSection &s : m_data.NextSections)
        add(s);
}

void TTubeCoolingForm::ShowValues()
{
    // A name that is not in the list gives index -1 and leaves the combo without a choice, which
    // ReadValues stores as an empty name.
    BypassSize->setCurrentIndex(BypassSize->findText(m_data.BypassSize));
    BypassLength->setText(General(m_data.BypassLength, 4));
}

bool TTubeCoolingForm::ReadValues()
{
    m_data.BypassSize = BypassSize->currentIndex() >= 0 ? BypassSize->currentText() : QString();
    try {
        m_data.BypassLength = ReadEditValue(BypassLength, PV_NONNEGATIVE);
    } catch (const std::exception &) {
        // The edit has the focus; the dialog stays open without a message.
        return false;
    }
    return true;
}

// Returns -1 when nothing is selected; the handlers rely on that to do nothing or, when adding, to
// insert at the top.
int TTubeCoolingForm::SelectedRow() const
{
    const QList<QTreeWidgetItem *> rows = ItemsList->selectedItems();
    return rows.isEmpty() ? -1 : ItemsList->indexOfTopLevelItem(rows.front());
}

void TTubeCoolingForm::SelectRow(int row)
{
    ItemsList->clearSelection();
    // A row outside the list, -1 included, leaves nothing selected.
    if (row < 0 || row >= ItemsList->topLevelItemCount())
        return;
    QTreeWidgetItem *item = ItemsList->topLevelItem(row);
    ItemsList->setCurrentItem(item);
    item->setSelected(true);
    ItemsList->scrollToItem(item);
}

// The radiator's row can be moved but not modified or deleted. With four rows and the radiator at
// row 2, that row has both move buttons enabled, row 0 cannot go up and row 3 cannot go down.
void TTubeCoolingForm::UpdateButtons()
{
    const int row = SelectedRow();
    const int p = m_data.RadiatorRow();
    ModifyButton->setEnabled(row >= 0 && row != p);
    DeleteButton->setEnabled(row >= 0 && row != p);
    MoveUpButton->setEnabled(row > 0);
    MoveDownButton->setEnabled(row >= 0 && row < ItemsList->topLevelItemCount() - 1);
}

void TTubeCoolingForm::AddButtonClick()
{
    TTubeCoolingSection section;
    if (!ModifyTubeCoolingSection(this, section))
        return;
    const int selected = SelectedRow();
    // The new pipe goes below the selected row: with row 1 selected it becomes row 2, and with no
    // selection it becomes row 0.
    const int row = selected < 0 ? 0 : selected + 1;
    m_data.InsertSectionAtRow(row, section);
    FillList();
    SelectRow(row);
    UpdateButtons();
}

void TTubeCoolingForm::ModifyButtonClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // A double click also gets here on the radiator's row, where the Modify button is disabled, so
    // a null section must be handled.
    if (TTubeCoolingSection *section = m_data.SectionOfRow(row))
        ModifyTubeCoolingSection(this, *section);
    FillList();
    SelectRow(row);
    UpdateButtons();
}

void TTubeCoolingForm::MoveUpButtonClick()
{
    const int row = SelectedRow();
    if (row <= 0)
        return;
    m_data.MoveSection(row);
    FillList();
    SelectRow(row - 1);
    UpdateButtons();
}

void TTubeCoolingForm::MoveDownButtonClick()
{
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= ItemsList->topLevelItemCount())
        return;
    // Moving a row down is done by moving the row below it up: for row 1 this passes 2, and the
    // selection follows the moved entry to row 2.
    m_data.MoveSection(row + 1);
    FillList();
    SelectRow(row + 1);
    UpdateButtons();
}

void TTubeCoolingForm::DeleteButtonClick()
{
    const int row = SelectedRow();
    if (row < 0 || !m_data.RemoveRow(row))
        return;
    FillList();
    // Keeps the selection in place, or on the new last row: deleting row 3 of four leaves three
    // rows and selects row 2.
    SelectRow(qMin(row, ItemsList->topLevelItemCount() - 1));
    UpdateButtons();
}

void TTubeCoolingForm::MakroButtonClick()
{
    // The bypass edits must reach the object first, or the macro would be given the old values.
    if (!ReadValues())
        return;
    TTubeCoolingMakro makro;
    makro.TubeCooling = m_data;
    TMakroForm form(parentWidget(), makro, TubeCoolingMakroKind);
    if (form.RunPlaced() != IDOK)
        return;
    // The macro manager works on its own copy, taken over on OK alone. The bypass may have changed
    // with it, so the controls are reloaded as well as the list.
    m_data = makro.TubeCooling;
    FillList();
    ShowValues();
    UpdateButtons();
}

void TTubeCoolingForm::OKClick()
{
    if (ReadValues())
        done(IDOK);
}

void TTubeCoolingForm::reject()
{
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

// --- one section -------------------------------------------------------------

TTubeCoolingSectionForm::TTubeCoolingSectionForm(QWidget *owner, TTubeCoolingSection &section)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TTubeCoolingSectionForm>()), m_section(section)
{
    m_ui->setupUi(this);
    Length = m_ui->Length;
    Vertical = m_ui->Vertical;
    Horizontal = m_ui->Horizontal;
    Useful = m_ui->Useful;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    Length->setText(General(section.Length, 4));
    Vertical->setChecked(section.Vertical != 0);
    Horizontal->setChecked(section.Vertical == 0);
    Useful->setChecked(section.Useful != 0);
    connect(OK, &QPushButton::clicked, this, &TTubeCoolingSectionForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TTubeCoolingSectionForm::reject);
}

TTubeCoolingSectionForm::~TTubeCoolingSectionForm() = default;

void TTubeCoolingSectionForm::OKClick()
{
    float length = 0;
    try {
        // The length is parsed before anything is written, so a rejected entry leaves the whole
        // section unchanged and the dialog open.
        length = ReadEditValue(Length, PV_POSITIVE);
    } catch (const std::exception &) {
        return;
    }
    m_section.Length = length;
    m_section.Vertical = Vertical->isChecked() ? 1 : 0;
    m_section.Useful = Useful->isChecked() ? 1 : 0;
    done(IDOK);
}

// A false result does not mean data is unchanged, since list edits are written as they are made.
bool ModifyTubeCooling(QWidget *owner, TTubeCooling &data)
{
    TTubeCoolingForm form(owner, data);
    return form.RunPlaced() == IDOK;
}

bool ModifyTubeCoolingSection(QWidget *owner, TTubeCoolingSection &section)
{
    TTubeCoolingSection copy = section;
    TTubeCoolingSectionForm form(owner, copy);
    if (form.RunPlaced() != IDOK)
        return false;
    section = copy;
    return true;
}
