#include "ThermalBridgeModifierForm.h"
#include "ui_ThermalBridgeModifierForm.h"

#include "FabricFormSupport.h"
#include "SelectOneBoundaryForm.h"

#include "model/fabric/CorrectedResistance.h"
#include "model/fabric/Panel.h"
#include "model/fabric/ThermalBridgeModifier.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProjectContext.h"
#include "storage/ProgramOptions.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

QList<QRadioButton *> RadioItems(QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

int RadioIndex(QGroupBox *group)
{
    const QList<QRadioButton *> items = RadioItems(group);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

void SetRadioIndex(QGroupBox *group, int index)
{
    const QList<QRadioButton *> items = RadioItems(group);
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
}

// An edit under the rule "any" or "at least 0" counts as 0 when empty.
float ReadCorrectionEdit(QLineEdit *edit, int mode)
{
    if (mode != PV_POSITIVE && edit->text().trimmed().isEmpty())
        return 0;
    return ReadEditValue(edit, mode);
}

// A fraction of the surface must stay below 1.
float ReadFraction(QLineEdit *edit)
{
    const float value = ReadCorrectionEdit(edit, PV_POSITIVE);
    if (value >= 1) {
        edit->setFocus();
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ') + edit->text());
    }
    return value;
}

} // namespace

TThermalBridgeModifierForm::TThermalBridgeModifierForm(QWidget *owner, Panel &structure)
    : QDialog(owner), EditedPanel(structure), m_ui(new Ui::TThermalBridgeModifierForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    Type = m_ui->Type;
    NamePanel = m_ui->NamePanel;
    ChoosePanel = m_ui->ChoosePanel;
    Mode1Panel = m_ui->Mode1Panel;
    Mode2Panel = m_ui->Mode2Panel;
    Mode3Panel = m_ui->Mode3Panel;
    Mode4Panel = m_ui->Mode4Panel;
    Mode5Panel = m_ui->Mode5Panel;
    Name = m_ui->Name;
    Name2 = m_ui->Name2;
    Size = m_ui->Size;
    SizeDim = m_ui->SizeDim;
    Value = m_ui->Value;
    ValueDim = m_ui->ValueDim;
    Size2 = m_ui->Size2;
    Offset = m_ui->Offset;
    AirVoidsType = m_ui->AirVoidsType;
    AirVoidsR = m_ui->AirVoidsR;
    NumOfFixingElements = m_ui->NumOfFixingElements;
    FixingElementsThermalCond = m_ui->FixingElementsThermalCond;
    FixingElementsSurface = m_ui->FixingElementsSurface;
    FixingElementsd0 = m_ui->FixingElementsd0;
    FixingElementsd1 = m_ui->FixingElementsd1;
    FixingElementsR = m_ui->FixingElementsR;
    InvertedRoofp = m_ui->InvertedRoofp;
    InvertedRooffx = m_ui->InvertedRooffx;
    InvertedRoofR = m_ui->InvertedRoofR;
    AddButton = m_ui->AddButton;
    ModifyButton = m_ui->ModifyButton;
    MoveUpButton = m_ui->MoveUpButton;
    MoveDownButton = m_ui->MoveDownButton;
    DeleteButton = m_ui->DeleteButton;
    SearchListButton = m_ui->SearchListButton;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    Button3 = m_ui->Button3;
    ItemsList = m_ui->ItemsList;
    TranslateForm(Languages(), this);
    ChosenOtherPanel = -1;
    SetRadioIndex(Type, 0);
    SetRadioIndex(AirVoidsType, 0);
    Name2->clear();
    Offset->setText(QStringLiteral("0"));
    ItemsList->setRootIsDecorated(false);
    ItemsList->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ItemsList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    ApplyListFont({ItemsList, ItemsList->Header()});
    ItemsList->Header()->OnClick = [this] {
        if (ItemsList->Header()->ChangeColumnsPropertis()) {
            FillItemsList();
            UpdateButtons();
        }
    };
    SetUpListHeader(ItemsList->Header(), QStringLiteral("ThermalBridgeCorrections"),
                    QStringLiteral("ThermalBridgeCorrections"));

    InvertedRoofp->setText(FabricNumberText(1.3f, 4));
    InvertedRooffx->setText(FabricNumberText(0.04f, 4));
    NumOfFixingElements->setText(QStringLiteral("1"));

    for (QRadioButton *item : RadioItems(Type))
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                UpdateTypeControls();
        });
    connect(ItemsList, &QTreeWidget::itemSelectionChanged, this, &TThermalBridgeModifierForm::UpdateButtons);
    connect(ItemsList, &QTreeWidget::itemDoubleClicked, this, [this] { ItemsListDblClick(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(ModifyButton, &QPushButton::clicked, this, [this] { ModifyButtonClick(); });
    connect(MoveUpButton, &QPushButton::clicked, this, [this] { MoveUpButtonClick(); });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] { MoveDownButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(SearchListButton, &QPushButton::clicked, this, [this] { SearchListButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TThermalBridgeModifierForm::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });

    UpdateTypeControls();
    FillItemsList();
    UpdateButtons();
    InitialCount = int(EditedPanel.ThermalBridgeModifiers.size());
}

TThermalBridgeModifierForm::~TThermalBridgeModifierForm() = default;

int TThermalBridgeModifierForm::TypeIndex() const
{
    return RadioIndex(Type);
}

void TThermalBridgeModifierForm::SetTypeIndex(int type)
{
    SetRadioIndex(Type, type);
}

int TThermalBridgeModifierForm::SelectedRow() const
{
    QTreeWidgetItem *row = ItemsList->currentItem();
    return row && row->isSelected() ? ItemsList->indexOfTopLevelItem(row) : -1;
}

void TThermalBridgeModifierForm::SelectRow(int row)
{
    if (row >= 0 && row < ItemsList->topLevelItemCount()) {
        ItemsList->setCurrentItem(ItemsList->topLevelItem(row));
        ItemsList->topLevelItem(row)->setSelected(true);
    }
}

void TThermalBridgeModifierForm::UpdateTypeControls()
{
    const int type = TypeIndex();
    if (type >= 0 && type <= 2) {
        SizeDim->setText(Languages().TextOrKey(QStringLiteral("IDS_THERMALBRIDGEMODIFIERSIZEDIM+") + QString::number(type)));
        ValueDim->setText(Languages().TextOrKey(QStringLiteral("IDS_THERMALBRIDGEMODIFIERVALUEDIM+") + QString::number(type)));
    }
    ChoosePanel->setVisible(type == ThermalBridgeModifier::OtherLayers);
    Mode2Panel->setVisible(type == ThermalBridgeModifier::OtherLayers);
    NamePanel->setVisible(ChoosePanel->isHidden());
    Mode3Panel->setVisible(type == ThermalBridgeModifier::AirVoids);
    Mode4Panel->setVisible(type == ThermalBridgeModifier::Fasteners);
    Mode5Panel->setVisible(type == ThermalBridgeModifier::InvertedRoof);
    Mode1Panel->setVisible(Mode2Panel->isHidden() && Mode3Panel->isHidden() && Mode4Panel->isHidden() &&
                           Mode5Panel->isHidden());
}

void TThermalBridgeModifierForm::FillItemsList()
{
    ItemsList->clear();
    ItemsList->scrollToTop();
    const TListHeaderFormat &format = ItemsList->Header()->Format;
    for (const ThermalBridgeModifier &item : EditedPanel.ThermalBridgeModifiers) {
        QStringList texts;
        for (int i = 0; i < format.ColumnCount(); ++i)
            if (const TListHeaderFormatCol *column = format.GetColumn(i); column && column->Visible) {
                QString text;
                item.FillColumn(*column, text);
                texts << text;
            }
        auto *row = new QTreeWidgetItem(ItemsList);
        ItemsList->SetRowTexts(row, texts);
    }
}

void TThermalBridgeModifierForm::UpdateButtons()
{
    const bool canRead = !(TypeIndex() == ThermalBridgeModifier::OtherLayers && Name2->text().isEmpty());
    const int row = SelectedRow();
    AddButton->setEnabled(canRead);
    ModifyButton->setEnabled(canRead && row >= 0);
    MoveUpButton->setEnabled(row > 0);
    MoveDownButton->setEnabled(row >= 0 && row < ItemsList->topLevelItemCount() - 1);
    DeleteButton->setEnabled(row >= 0);
}

bool TThermalBridgeModifierForm::ReadControls(ThermalBridgeModifier &item)
{
    try {
        item.Type = qint16(TypeIndex());
        item.Name = item.Type == ThermalBridgeModifier::OtherLayers ? Name2->text() : Name->text();
        switch (item.Type) {
        case ThermalBridgeModifier::PointBridge:
        case ThermalBridgeModifier::LinearBridge:
            item.Size = ReadCorrectionEdit(Size, PV_POSITIVE);
            item.Value = ReadCorrectionEdit(Value, PV_NONNEGATIVE);
            break;
        case ThermalBridgeModifier::OtherU:
            item.Size = ReadFraction(Size);
            item.Value = ReadCorrectionEdit(Value, PV_NONNEGATIVE);
            break;
        case ThermalBridgeModifier::OtherLayers:
            item.OtherPanel = ChosenOtherPanel;
            item.Size = ReadFraction(Size2);
            item.Offset = ReadCorrectionEdit(Offset, PV_ANY);
            break;
        case ThermalBridgeModifier::AirVoids:
            item.AirVoidsType = qint16(std::max(0, RadioIndex(AirVoidsType)));
            item.AirVoidsR = ReadCorrectionEdit(AirVoidsR, PV_POSITIVE);
            break;
        case ThermalBridgeModifier::Fasteners:
            item.FixingElementsThermalCond = ReadCorrectionEdit(FixingElementsThermalCond, PV_POSITIVE);
            item.FixingElementsSurface = ReadCorrectionEdit(FixingElementsSurface, PV_POSITIVE);
            item.Size = ReadCorrectionEdit(NumOfFixingElements, PV_POSITIVE);
            item.FixingElementsd0 = ReadCorrectionEdit(FixingElementsd0, PV_POSITIVE);
            item.FixingElementsd1 = ReadCorrectionEdit(FixingElementsd1, PV_POSITIVE);
            item.FixingElementsR = ReadCorrectionEdit(FixingElementsR, PV_POSITIVE);
            break;
        case ThermalBridgeModifier::InvertedRoof:
            item.InvertedRoofp = ReadCorrectionEdit(InvertedRoofp, PV_POSITIVE);
            item.InvertedRooffx = ReadCorrectionEdit(InvertedRooffx, PV_POSITIVE);
            item.InvertedRoofR = ReadCorrectionEdit(InvertedRoofR, PV_POSITIVE);
            break;
        default:
            return false;
        }
    } catch (const Exception &) {
        return false;
    }
    return true;
}

void TThermalBridgeModifierForm::Recalculate()
{
    CalcDesignValueCorrection(EditedPanel, CurrentProjectContext());
}

void TThermalBridgeModifierForm::AddButtonClick()
{
    ThermalBridgeModifier item;
    if (!ReadControls(item))
        return;
    EditedPanel.ThermalBridgeModifiers.push_back(item);
    Recalculate();
    FillItemsList();
    UpdateButtons();
}

void TThermalBridgeModifierForm::ModifyButtonClick()
{
    const int row = SelectedRow();
    ThermalBridgeModifier item;
    if (row < 0 || !ReadControls(item))
        return;
    EditedPanel.ThermalBridgeModifiers[size_t(row)] = item;
    Recalculate();
    FillItemsList();
    SelectRow(row);
    UpdateButtons();
}

void TThermalBridgeModifierForm::ItemsListDblClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const ThermalBridgeModifier &item = EditedPanel.ThermalBridgeModifiers[size_t(row)];
    SetTypeIndex(item.Type);
    const auto show = [](QLineEdit *edit, float v) { edit->setText(FabricNumberText(v, 4)); };
    if (item.Type == ThermalBridgeModifier::OtherLayers)
        Name2->setText(item.Name);
    else
        Name->setText(item.Name);
    switch (item.Type) {
    case ThermalBridgeModifier::OtherLayers:
        ChosenOtherPanel = item.OtherPanel;
        show(Size2, item.Size);
        show(Offset, item.Offset);
        break;
    case ThermalBridgeModifier::AirVoids:
        SetRadioIndex(AirVoidsType, item.AirVoidsType);
        show(AirVoidsR, item.AirVoidsR);
        break;
    case ThermalBridgeModifier::Fasteners:
        show(FixingElementsThermalCond, item.FixingElementsThermalCond);
        show(FixingElementsSurface, item.FixingElementsSurface);
        show(NumOfFixingElements, item.Size);
        show(FixingElementsd0, item.FixingElementsd0);
        show(FixingElementsd1, item.FixingElementsd1);
        show(FixingElementsR, item.FixingElementsR);
        break;
    case ThermalBridgeModifier::InvertedRoof:
        show(InvertedRoofp, item.InvertedRoofp);
        show(InvertedRooffx, item.InvertedRooffx);
        show(InvertedRoofR, item.InvertedRoofR);
        break;
    default:
        show(Size, item.Size);
        show(Value, item.Value);
        break;
    }
    UpdateTypeControls();
    UpdateButtons();
}

void TThermalBridgeModifierForm::MoveUpButtonClick()
{
    const int row = SelectedRow();
    if (row <= 0)
        return;
    std::swap(EditedPanel.ThermalBridgeModifiers[size_t(row)], EditedPanel.ThermalBridgeModifiers[size_t(row - 1)]);
    FillItemsList();
    SelectRow(row - 1);
    UpdateButtons();
}

void TThermalBridgeModifierForm::MoveDownButtonClick()
{
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= int(EditedPanel.ThermalBridgeModifiers.size()))
        return;
    std::swap(EditedPanel.ThermalBridgeModifiers[size_t(row)], EditedPanel.ThermalBridgeModifiers[size_t(row + 1)]);
    FillItemsList();
    SelectRow(row + 1);
    UpdateButtons();
}

void TThermalBridgeModifierForm::DeleteButtonClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    EditedPanel.ThermalBridgeModifiers.erase(EditedPanel.ThermalBridgeModifiers.begin() + row);
    Recalculate();
    FillItemsList();
    UpdateButtons();
}

void TThermalBridgeModifierForm::SearchListButtonClick()
{
    TSelectOneBoundaryForm chooser(parentWidget(), nullptr, ChosenOtherPanel);
    ReadFormPlacement(&chooser);
    if (chooser.exec() == QDialog::Accepted) {
        Name2->setText(chooser.SelectedPanel->GetName());
        ChosenOtherPanel = chooser.SelectedPanel->GetGroup();
        UpdateButtons();
    }
    WriteFormPlacement(&chooser);
}

void TThermalBridgeModifierForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}
