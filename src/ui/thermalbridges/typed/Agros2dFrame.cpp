/*
 * Edits one panel's layers and end layers in place, and turns database materials and stored
 * structures into such layers. Attach binds the frame to a panel and fills it; after that a button
 * handler changes the vector behind the page in front, and Refresh rebuilds that list, sets the
 * selection and has the dialog repaint. Row numbers double as vector indexes, so a vector must not
 * change without its list being refilled. The coefficient, shift and extra parameter fields go
 * another way: ApplyToPanel reads them into the panel. The panel is a bare pointer that the frame
 * does not own and that may be null.
 */
#include "Agros2dFrame.h"
#include "ui_Agros2dFrame.h"

#include "Agros2dForm.h"
#include "AgrosFormResources.h"

#include "model/fabric/thermalbridge/typed/AgrosModel.h"
#include "model/fabric/thermalbridge/typed/reports/AgrosModelPainter.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/SelectOneBoundaryForm.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TreeForComboForm.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The layer's position in its list and its colour, kept in each row.
constexpr int LayerPositionRole = Qt::UserRole;
// Stored on column 0 of the row, so the delegate finds it there whichever column it is painting.
constexpr int LayerColorRole = Qt::UserRole + 1;
// The column kind of the colour bar in the layer lists' layout.
constexpr qint16 ColourColumnID = 4;
// Layers thinner than this (cm) are refused, and not loaded from structures.
constexpr float MinimumLayerThickness = 0.2f;
// Structure layers of a resistance under this (m2K/W) are not loaded.
constexpr float MinimumLayerResistance = 0.005f;

// One number format for the layer, coefficient and shift fields, so a value looks the same whether
// it comes from the panel, a double-clicked row or a structure.
QString AgrosFieldNumber(float value)
{
    return FabricNumberText(value, 4);
}

// The colour column's cells show a solid bar of the row's layer colour.
class TAgrosLayerDelegate : public QStyledItemDelegate {
public:
    // The list is passed as the QObject parent as well, which gives the delegate an owner:
    // setItemDelegate does not take ownership.
    explicit TAgrosLayerDelegate(TListViewWithHeader *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The column is recognised by its ID and not by its position, because the header's layout
        // decides which section shows the colour.
        const TListHeaderFormatCol *column = m_list->Header()->ColumnOfSection(index.column());
        const QVariant color = index.siblingAtColumn(0).data(LayerColorRole);
        // Other columns, and rows without a stored colour, get the standard painting.
        if (!column || column->ID != ColourColumnID || !color.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The bar keeps a margin of 2 pixels on each side: a cell of 60 by 20 gets a bar of 56 by
        // 16.
        painter->fillRect(option.rect.adjusted(2, 2, -2, -2), AgrosQColor(color.toUInt()));
        // The bar would hide the usual selection background, so a selected row gets a highlight
        // strip 2 pixels high. It fills just the margin above the bar and leaves the colour itself
        // uncovered.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(QRect(option.rect.topLeft(), QSize(option.rect.width(), 2)), option.palette.highlight());
    }

private:
    TListViewWithHeader *m_list;
};

// Gives both lists the same behaviour. Single selection of whole rows matters, since the handlers
// work on one row number; direct editing is off because changes go through the fields and the
// buttons.
void SetUpLayerList(TListViewWithHeader *list, const QString &headerName)
{
    list->Header()->setObjectName(headerName);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setItemDelegate(new TAgrosLayerDelegate(list));
}

} // namespace

// Adds to the tree without clearing it, so a second call on the same tree would add the leaves
// again. The caller's mask selects both the materials and the text of the leaves.
void FillMaterialTree(QTreeWidget *tree, quint32 typeMask)
{
    // Without a database the tree stays as it is. This return comes before the wait cursor is set,
    // so that each override is matched by one restore below.
    TDataModuleForm *materials = Program().MaterialDatabase.get();
    if (!materials)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QList<Reference> items;
    materials->ListItems(ItemCode::Material, items);
    for (const Reference &ref : items) {
        // The list holds only references; each one is looked up first, because the name, ID and
        // record read below are those of the database's current item. One that cannot be found or
        // loaded is skipped and the rest still appear.
        if (!materials->FindItem(ItemCode::Material, ref.GroupID, ref.Name))
            continue;
        Material material;
        material.SetNameAndID(materials->CurrentItemName(), materials->CurrentItemID());
        if (!material.LoadFromRecord(*materials))
            continue;
        const qint32 type = material.GetType();
        // The range check comes before the shift, which is undefined for a negative count or one
        // above 31. Type 5 gives 1 << 5 = 0x20, so mask 0x20 accepts only that type, while mask
        // 0x3 accepts types 0 and 1.
        if (type < 0 || type > 31 || !(typeMask & (1u << type)))
            continue;
        const QString path = materials->GetGroupPath(ItemCode::MaterialGroup, ref.GroupID, QStringLiteral("\\"), false);
        QTreeWidgetItem *parent = TTreeForComboForm::GroupPathNode(tree, path, QStringLiteral("\\"));
        QString text = material.GetName();
        // The mask and not the material's own type picks the suffix, so with bit 5 set each leaf
        // shows a U value. MaterialLeafName and MaterialLeafNumber split at this "=", and the
        // blank before the unit ends the number: keep both when changing the text.
        if (typeMask & 0x20u)
            text += QStringLiteral(" Uf=") + FabricNumberText(material.PartValue, 3) + QStringLiteral(" W/m²K");
        else if (typeMask & 0x3u)
            text += QStringLiteral(" =") + FabricNumberText(material.ThermalCond, 3) + QStringLiteral(" W/mK");
        // A material for which there is no group node goes to the top level instead of being lost.
        QTreeWidgetItem *leaf = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
        TTreeForComboForm::SetNodeData(leaf, 1);
    }
    // Only the window frame tree opens its first top-level node; the other trees start as they
    // were built.
    if ((typeMask & 0x20u) && tree->topLevelItemCount() > 0)
        tree->topLevelItem(0)->setExpanded(true);
    QGuiApplication::restoreOverrideCursor();
}

// Searching for the last "=" keeps a name that contains one intact: "A=B =0.04 W/mK" gives "0.04".
// The text is returned as it stands, not checked to be a number.
QString MaterialLeafNumber(const QString &leaf)
{
    const qsizetype at = leaf.lastIndexOf(QLatin1Char('='));
    if (at < 0)
        return QString();
    const QString rest = leaf.mid(at + 1);
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

// The counterpart of MaterialLeafNumber, cut at the same "=": "A=B =0.04 W/mK" gives "A=B", the
// blank before the sign trimmed away.
QString MaterialLeafName(const QString &leaf)
{
    const qsizetype at = leaf.lastIndexOf(QLatin1Char('='));
    return (at < 0 ? leaf : leaf.left(at)).trimmed();
}

// Each limit belongs to the class above it, as the comparisons are strict: 0.04 gives yellow,
// exactly 0.1f already olive, 0.8 silver and 1.0 or more gray.
quint32 AgrosLayerColorByConductivity(float lambda)
{
    if (lambda < 0.1f)
        return AgrosRGB(255, 255, 0);
    if (lambda < 0.3f)
        return AgrosRGB(128, 128, 0);
    if (lambda < 0.7f)
        return AgrosRGB(255, 0, 0);
    if (lambda < 1.0f)
        return AgrosRGB(192, 192, 192);
    return AgrosRGB(128, 128, 128);
}

// Existing entries of the list are kept; a structure loaded twice therefore appears twice.
void AppendStructureLayers(Panel &structure, std::vector<TAgrosLayer> &layers)
{
    const int n = int(structure.Layers.size());
    // A nonzero Ordering makes the loop read the layers backwards, for three layers 2, 1, 0, so
    // that the result starts outside either way.
    const bool reversed = structure.Ordering != 0;
    for (int i = 0; i < n; ++i) {
        Layer &layer = structure.Layers[size_t(reversed ? n - 1 - i : i)];
        const float d = layer.GetThickness();
        const float r = layer.GetRForThickness(d);
        // Written as negated >= so that a NaN is left out too, which a plain < would let through.
        // The resistance limit also keeps the division below away from zero.
        if (!(d >= MinimumLayerThickness) || !(r >= MinimumLayerResistance))
            continue;
        // Thickness is in cm, hence the factor 0.01 to metres: 10 cm with 2.5 m2K/W gives 0.1 /
        // 2.5 = 0.04 W/mK, which is then coloured yellow.
        const float lambda = d * 0.01f / r;
        TAgrosLayer loaded(layer.GetName(), lambda, AgrosLayerColorByConductivity(lambda));
        loaded.Thickness = d;
        layers.push_back(std::move(loaded));
    }
}

TAgros2dFrame::TAgros2dFrame(QWidget *parent) : QWidget(parent), m_ui(new Ui::TAgros2dFrame)
{
    InitAgrosFormResources();
    m_ui->setupUi(this);
    ColorShape = m_ui->ColorShape;
    LayerName = m_ui->LayerName;
    Thickness = m_ui->Thickness;
    ThermalCond = m_ui->ThermalCond;
    Offset = m_ui->Offset;
    LayerSpeedButton = m_ui->LayerSpeedButton;
    AddButton = m_ui->AddButton;
    ModifyButton = m_ui->ModifyButton;
    PageControl1 = m_ui->PageControl1;
    LayersTabSheet = m_ui->LayersTabSheet;
    EndLayersTabSheet = m_ui->EndLayersTabSheet;
    LayerList = m_ui->LayerList;
    EndLayerList = m_ui->EndLayerList;
    ListHeader1 = LayerList->Header();
    ListHeader2 = EndLayerList->Header();
    MoveUpButton = m_ui->MoveUpButton;
    MoveDownButton = m_ui->MoveDownButton;
    DeleteButton = m_ui->DeleteButton;
    LoadButton = m_ui->LoadButton;
    InsideAlpha = m_ui->InsideAlpha;
    OutsideAlpha = m_ui->OutsideAlpha;
    PanelOffset = m_ui->PanelOffset;
    OtherParam = m_ui->OtherParam;
    Label8 = m_ui->Label8;
    Label10 = m_ui->Label10;
    OtherParamLabel = m_ui->OtherParamLabel;
    OtherParamDimLabel = m_ui->OtherParamDimLabel;

    SetUpLayerList(LayerList, QStringLiteral("ListHeader1"));
    SetUpLayerList(EndLayerList, QStringLiteral("ListHeader2"));
    TranslateForm(Languages(), this, QStringLiteral("TAgros2dFrame"));
    // A starting colour, so that a layer added before the user picks one has a defined colour in
    // m_color.
    SetShapeColor(AgrosQColor(AgrosRGB(128, 128, 0)));
    // ColorShape is a plain QFrame without a clicked signal; eventFilter catches the mouse press
    // instead.
    ColorShape->installEventFilter(this);
    ColorShape->setCursor(Qt::PointingHandCursor);

    connect(AddButton, &QPushButton::clicked, this, &TAgros2dFrame::AddButtonClick);
    connect(ModifyButton, &QPushButton::clicked, this, &TAgros2dFrame::ModifyButtonClick);
    connect(MoveUpButton, &QPushButton::clicked, this, &TAgros2dFrame::MoveUpButtonClick);
    connect(MoveDownButton, &QPushButton::clicked, this, &TAgros2dFrame::MoveDownButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TAgros2dFrame::DeleteButtonClick);
    connect(LoadButton, &QPushButton::clicked, this, &TAgros2dFrame::LoadButtonClick);
    connect(LayerSpeedButton, &QToolButton::clicked, this, &TAgros2dFrame::LayerSpeedButtonClick);
    // Both lists share the same handlers, which take no arguments and ask ActiveList which list is
    // meant.
    for (TListViewWithHeader *list : {LayerList, EndLayerList}) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, &TAgros2dFrame::UpdateButtons);
        connect(list, &QTreeWidget::itemDoubleClicked, this, &TAgros2dFrame::LayerListDblClick);
    }
    // The buttons follow the page shown, not the one left.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TAgros2dFrame::UpdateButtons);
    // These fields repaint the picture once editing ends, not on each keystroke, so half-typed
    // numbers are not read.
    for (QLineEdit *edit : {PanelOffset, OtherParam})
        connect(edit, &QLineEdit::editingFinished, this, &TAgros2dFrame::InvalidateModel);
    ListHeader1->OnClick = [this] { ListHeaderClick(ListHeader1); };
    ListHeader2->OnClick = [this] { ListHeaderClick(ListHeader2); };
    UpdateButtons();
}

TAgros2dFrame::~TAgros2dFrame() = default;

// The members are set first because SetupForType needs the index and the tab page. The headers
// must be set up before the lists are filled, since the cell texts follow the header's format.
void TAgros2dFrame::Attach(TAgrosPanel *panel, TAgros2dForm *dialog, QWidget *tabPage, int type, int index)
{
    m_panel = panel;
    m_dialog = dialog;
    m_tabPage = tabPage;
    m_index = qint16(index);
    ApplyListFont({LayerList, EndLayerList, ListHeader1, ListHeader2});
    SetUpListHeader(ListHeader1, QStringLiteral("AgrosLayer"), QStringLiteral("AgrosLayerTitle"));
    SetUpListHeader(ListHeader2, QStringLiteral("AgrosLayer"), QStringLiteral("AgrosLayerTitle"));
    SetupForType(type);
    if (m_panel) {
        // setText does not emit editingFinished, so filling the fields here does not trigger a
        // repaint of the dialog.
        InsideAlpha->setText(AgrosFieldNumber(m_panel->InsideAlpha));
        OutsideAlpha->setText(AgrosFieldNumber(m_panel->OutsideAlpha));
        PanelOffset->setText(AgrosFieldNumber(m_panel->Offset));
        // isHidden tells whether SetupForType hid the field itself. isVisible would also be false
        // while the dialog or the tab page is not on screen, and the stored value would then not
        // be loaded.
        if (!OtherParam->isHidden())
            for (const TAgrosModel::OtherParamOptionsStruct &row : TAgrosModel::OtherParams())
                if (row.Type == type && row.Panel == m_index)
                    OtherParam->setText(m_panel->Options.GetValue(QString::fromLatin1(row.Option)));
    }
    FillLayerList(true);
    FillEndLayerList(true);
    UpdateButtons();
}

// Only labels, visibility and the tab page change here; the texts in the fields and the panel's
// data stay.
void TAgros2dFrame::SetupForType(int type)
{
    m_type = type;
    const TAgrosModel::PanelRole role = TAgrosModel::Role(type, m_index);
    if (m_tabPage) {
        // A QTabWidget keeps its pages inside an inner stacked widget, so the tab widget is not
        // the direct parent and has to be searched for upwards.
        QWidget *w = m_tabPage->parentWidget();
        while (w && !qobject_cast<QTabWidget *>(w))
            w = w->parentWidget();
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            const int at = tabs->indexOf(m_tabPage);
            SetPageShown(tabs, m_tabPage, role.Used);
            if (role.Used)
                tabs->setTabText(at, Tr(QStringLiteral("IDS_AGROSPANELTITLES+%1").arg(role.Title)));
        }
    }
    // The extra parameter depends on the junction type and the panel index together. If several
    // rows matched, the last would win, here as in ApplyToPanel.
    const TAgrosModel::OtherParamOptionsStruct *other = nullptr;
    for (const TAgrosModel::OtherParamOptionsStruct &row : TAgrosModel::OtherParams())
        if (row.Type == type && row.Panel == m_index)
            other = &row;
    if (other) {
        OtherParamLabel->setText(Tr(QStringLiteral("IDS_AGROSPANELTITLES+%1").arg(other->Title)) + QLatin1Char(':'));
        OtherParamDimLabel->setText(QString::fromLatin1(other->Unit));
    }
    for (QWidget *w : {static_cast<QWidget *>(OtherParamLabel), static_cast<QWidget *>(OtherParamDimLabel),
                       static_cast<QWidget *>(OtherParam)})
        w->setHidden(!other);
    // A slab between two heated rooms has its surfaces above and below.
    const bool upDown = type == TAgrosModel::WallInternalSlab && m_index == 1;
    Label8->setText(Tr(QStringLiteral("IDS_AGROSPANELTITLES+%1").arg(upDown ? 8 : 11)) + QLatin1Char(':'));
    Label10->setText(Tr(QStringLiteral("IDS_AGROSPANELTITLES+%1").arg(upDown ? 9 : 10)) + QLatin1Char(':'));
}

// The type should be the one last given to SetupForType, because the visibility of the extra
// field, checked below, comes from there.
bool TAgros2dFrame::ApplyToPanel(int type)
{
    // With no panel there is nothing to store, and this does not count as a failed input.
    if (!m_panel)
        return true;
    try {
        // Each value is stored as soon as it is read. If the outside coefficient fails to parse,
        // the new inside one is already in the panel, while the shift and the options keep their
        // old values.
        m_panel->InsideAlpha = ReadEditValue(InsideAlpha, PV_ANY);
        m_panel->OutsideAlpha = ReadEditValue(OutsideAlpha, PV_ANY);
        m_panel->Offset = ReadEditValue(PanelOffset, PV_ANY);
    } catch (const Exception &) {
        return false;
    }
    const TAgrosModel::OtherParamOptionsStruct *other = nullptr;
    for (const TAgrosModel::OtherParamOptionsStruct &row : TAgrosModel::OtherParams())
        if (row.Type == type && row.Panel == m_index)
            other = &row;
    // The parameter is stored as trimmed text and not parsed here. When the type has no such
    // parameter for this panel, the options are emptied, so that a value from the previous type
    // does not linger.
    if (other && !OtherParam->isHidden())
        m_panel->Options.SetValue(QString::fromLatin1(other->Option), true, OtherParam->text().trimmed());
    else
        m_panel->Options.Text.clear();
    return true;
}

// With clear false and an unchanged number of layers the rows are reused and only their contents
// renewed; a different count forces a rebuild.
void TAgros2dFrame::FillList(TListViewWithHeader *list, const std::vector<TAgrosLayer> &layers, bool clear)
{
    // Clearing would otherwise emit selection changes while the list is half filled. UpdateButtons
    // therefore does not run by itself, and the callers have to call it after filling.
    const QSignalBlocker block(list);
    if (clear || list->topLevelItemCount() != int(layers.size()))
        list->clear();
    const TListHeaderFormat &format = list->Header()->Format;
    // Determined after the clearing above: an empty list gets new rows, which the list owns, and a
    // filled one has its rows overwritten in order.
    const bool build = list->topLevelItemCount() == 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        TListItem cells;
        layers[i].FillListItem(cells, format);
        QTreeWidgetItem *row = build ? new QTreeWidgetItem(list) : list->topLevelItem(int(i));
        list->SetRowTexts(row, ListItemTexts(cells));
        row->setData(0, LayerPositionRole, int(i));
        row->setData(0, LayerColorRole, layers[i].Color);
    }
}

void TAgros2dFrame::FillLayerList(bool clear)
{
    if (m_panel)
        FillList(LayerList, m_panel->Layers, clear);
}

void TAgros2dFrame::FillEndLayerList(bool clear)
{
    if (m_panel)
        FillList(EndLayerList, m_panel->EndLayers, clear);
}

bool TAgros2dFrame::LayersPageActive() const
{
    return PageControl1->currentWidget() == LayersTabSheet;
}

// Must agree with ActiveLayers: both choose by the same page, so a row number from this list fits
// that vector.
TListViewWithHeader *TAgros2dFrame::ActiveList() const
{
    return LayersPageActive() ? LayerList : EndLayerList;
}

// Null when no panel is attached, which the handlers test before using a row. The pointer leads
// into the panel itself, so changes through it take effect at once.
std::vector<TAgrosLayer> *TAgros2dFrame::ActiveLayers() const
{
    if (!m_panel)
        return nullptr;
    return LayersPageActive() ? &m_panel->Layers : &m_panel->EndLayers;
}

int TAgros2dFrame::SelectedRow() const
{
    return SelectedRowIndex(ActiveList());
}

// In a list of three, row 0 can only move down and row 2 only up. With no selection all four
// buttons are off.
void TAgros2dFrame::UpdateButtons()
{
    const int row = SelectedRow();
    const int count = ActiveList()->topLevelItemCount();
    ModifyButton->setEnabled(row >= 0);
    DeleteButton->setEnabled(row >= 0);
    MoveUpButton->setEnabled(row > 0);
    MoveDownButton->setEnabled(row >= 0 && row < count - 1);
}

// Does nothing before Attach has supplied a dialog, so the frame can also work without one.
void TAgros2dFrame::InvalidateModel()
{
    if (m_dialog)
        m_dialog->ModelPaintBoxPaint();
}

// The order matters: refilling drops the old rows and their selection, so the row is selected
// afterwards, and the buttons are updated once that selection stands.
void TAgros2dFrame::Refresh(int select)
{
    if (LayersPageActive())
        FillLayerList(true);
    else
        FillEndLayerList(true);
    SelectRowIndex(ActiveList(), select);
    UpdateButtons();
    InvalidateModel();
}

// m_color is the value that ReadLayer stores in a layer; the palette only displays it. Change the
// colour through this method to keep the two together.
void TAgros2dFrame::SetShapeColor(const QColor &color)
{
    m_color = color;
    QPalette palette = ColorShape->palette();
    palette.setColor(QPalette::Window, color);
    ColorShape->setPalette(palette);
}

// Everything is read and checked before the first assignment, so on failure the caller's layer is
// untouched.
bool TAgros2dFrame::ReadLayer(TAgrosLayer &layer)
{
    float thickness = 0;
    float conductivity = 0;
    float offset = 0;
    try {
        thickness = ReadEditValue(Thickness, PV_POSITIVE);
        conductivity = ReadEditValue(ThermalCond, PV_POSITIVE);
        offset = ReadEditValue(Offset, PV_ANY);
    } catch (const Exception &) {
        return false;
    }
    // The same limit that AppendStructureLayers applies: 0.15 cm is positive and parses, but is
    // refused here with a message.
    if (thickness < MinimumLayerThickness) {
        ShowMessageBox(this, Tr(QStringLiteral("IDS_AGROSLAYERTHICKNESSERROR")), MB_ICONEXCLAMATION | MB_OK);
        Thickness->setFocus(Qt::OtherFocusReason);
        return false;
    }
    layer.Name = LayerName->text();
    layer.Thickness = thickness;
    layer.ThermalCond = conductivity;
    layer.Offset = offset;
    layer.Color = AgrosRGB(m_color.red(), m_color.green(), m_color.blue());
    return true;
}

void TAgros2dFrame::AddButtonClick()
{
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    TAgrosLayer layer;
    if (!layers || !ReadLayer(layer))
        return;
    // A new layer goes in front of the selected one: with A, B and B selected, X gives A, X, B.
    // Refresh(-1) then drops the selection, so the next layer is appended at the end.
    const int row = SelectedRow();
    if (row >= 0 && row < int(layers->size()))
        layers->insert(layers->begin() + row, layer);
    else
        layers->push_back(layer);
    Refresh(-1);
}

void TAgros2dFrame::ModifyButtonClick()
{
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    const int row = SelectedRow();
    if (!layers || row < 0 || row >= int(layers->size()))
        return;
    // A fresh layer replaces the old one as a whole, so nothing of the old layer carries over
    // except what the fields contain.
    TAgrosLayer layer;
    if (!ReadLayer(layer))
        return;
    (*layers)[size_t(row)] = layer;
    Refresh(row);
}

void TAgros2dFrame::MoveUpButtonClick()
{
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    const int row = SelectedRow();
    // The first row has no neighbour above. The check stands beside the disabled button because
    // the method is public and can be called directly.
    if (!layers || row < 1 || row >= int(layers->size()))
        return;
    std::swap((*layers)[size_t(row)], (*layers)[size_t(row - 1)]);
    // The selection follows the moved layer, so repeated clicks carry it further up.
    Refresh(row - 1);
}

void TAgros2dFrame::MoveDownButtonClick()
{
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    const int row = SelectedRow();
    // row + 1 must still be a valid index, which rules out the last row.
    if (!layers || row < 0 || row + 1 >= int(layers->size()))
        return;
    std::swap((*layers)[size_t(row)], (*layers)[size_t(row + 1)]);
    Refresh(row + 1);
}

void TAgros2dFrame::DeleteButtonClick()
{
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    const int row = SelectedRow();
    if (!layers || row < 0 || row >= int(layers->size()))
        return;
    layers->erase(layers->begin() + row);
    // The size is read after the erase. Deleting row 2 of three selects min(2, 1) = 1, and
    // deleting the only layer gives min(0, -1) = -1, no selection.
    Refresh(std::min(row, int(layers->size()) - 1));
}

void TAgros2dFrame::LayerListDblClick()
{
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    const int row = SelectedRow();
    if (!layers || row < 0 || row >= int(layers->size()))
        return;
    // Only copies the layer into the fields; the layer itself changes when ModifyButtonClick
    // writes the fields back.
    const TAgrosLayer &layer = (*layers)[size_t(row)];
    LayerName->setText(layer.Name);
    Thickness->setText(AgrosFieldNumber(layer.Thickness));
    ThermalCond->setText(AgrosFieldNumber(layer.ThermalCond));
    Offset->setText(AgrosFieldNumber(layer.Offset));
    SetShapeColor(AgrosQColor(layer.Color));
}

void TAgros2dFrame::ListHeaderClick(TListHeader *header)
{
    if (!header->ChangeColumnsPropertis())
        return;
    // The clicked header decides which list is refilled, not the active page. A full rebuild loses
    // the selection, hence the button update afterwards.
    if (header == ListHeader1)
        FillLayerList(true);
    else
        FillEndLayerList(true);
    UpdateButtons();
}

// Sets the colour for the next add or modify; layers already in the list keep theirs. Cancelling
// leaves the colour unchanged.
void TAgros2dFrame::ColorShapeMouseDown()
{
    QColorDialog dialog(m_color, this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() == QDialog::Accepted)
        SetShapeColor(dialog.selectedColor());
}

bool TAgros2dFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button opens the colour dialog. Returning true ends the handling of this press;
    // all other events go on to the base class.
    if (watched == ColorShape && event->type() == QEvent::MouseButtonPress) {
        ColorShapeMouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TAgros2dFrame::TakeMaterialLeaf(const QString &leaf)
{
    // A picked group node normally has no "=" and so leaves both fields as they are.
    if (!leaf.contains(QLatin1Char('=')))
        return;
    LayerName->setText(MaterialLeafName(leaf));
    ThermalCond->setText(MaterialLeafNumber(leaf));
}

void TAgros2dFrame::LayerSpeedButtonClick()
{
    const QPoint at = LayerName->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(this, LayerName->height(), at.y(), at.x());
    // Mask 0x3 gives leaves that end in a conductivity, which is what TakeMaterialLeaf writes into
    // the conductivity field.
    FillMaterialTree(picker->TreeView, 0x3u);
    if (picker->exec() != QDialog::Accepted)
        return;
    TakeMaterialLeaf(picker->SelectedText);
}

void TAgros2dFrame::LoadFromStructure(Panel &structure)
{
    // A non-null result also means that m_panel is set, which the code below relies on.
    std::vector<TAgrosLayer> *layers = ActiveLayers();
    if (!layers || !structure.IsLayered())
        return;
    // Only the layers page takes over the surface coefficients; loading end layers leaves them
    // alone.
    if (LayersPageActive()) {
        // A surface resistance of 0 (a face against the ground) gives no
        // coefficient; 0 would make that face adiabatic in the model, so the
        // coefficient in the field stays.
        if (structure.Rsi > 0)
            m_panel->InsideAlpha = InverseRounded1(structure.Rsi);
        // The coefficient is the inverse of the resistance: 0.13 m2K/W corresponds to about 7.7
        // W/m2K.
        if (structure.Rse > 0)
            m_panel->OutsideAlpha = InverseRounded1(structure.Rse);
        // The fields must be updated before Refresh, because the repaint takes the fields into the
        // model and old texts would overwrite the coefficients just set.
        InsideAlpha->setText(AgrosFieldNumber(m_panel->InsideAlpha));
        OutsideAlpha->setText(AgrosFieldNumber(m_panel->OutsideAlpha));
    }
    AppendStructureLayers(structure, *layers);
    Refresh(-1);
}

void TAgros2dFrame::LoadButtonClick()
{
    TSelectOneBoundaryForm picker(this);
    if (!RunFabricDialog(picker) || !picker.SelectedPanel)
        return;
    // The chosen panel is used while the picker still exists; no pointer to it is kept after the
    // call.
    LoadFromStructure(*picker.SelectedPanel);
}
