/*
 * Edits a grid model of a thermal bridge: line distances, areas with conductivity and hatch,
 * border conditions and U sections. The constructor copies the structure's model into m_model, the
 * pages work on that copy, and OkButtonClick hands it back. A typical handler changes m_model,
 * recalculates, refills the affected lists, then sets the highlight through SetOptions and
 * m_selected and calls Repaint. While lists are being filled m_ready is clear, and handlers that
 * test it do nothing. eventFilter routes painting, mouse, focus and drag events of the child
 * widgets. Models read from a KOBRA library form a separate list, with m_kobraEntry marking the
 * open one.
 */
#include "KobraForm.h"
#include "ui_KobraForm.h"

#include "KobraModelLibForm.h"

#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "model/fabric/thermalbridge/KobraImport.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "platform/CodePage.h"
#include "platform/FileFilter.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "widgets/listview/FormScaling.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

// Outside any namespace: the resource's initialiser is a global function.
static void InitKobraTitles()
{
    // The local static runs the resource initialiser when the first dialog is made; later dialogs
    // find it done.
    static const bool done = [] {
        Q_INIT_RESOURCE(KobraTitles);
        return true;
    }();
    (void)done;
}

namespace {

// Also the margin on each side of the drawing. Painting, clicks and drops all subtract or add this
// same value, so a change here keeps them in step.
constexpr int KobraOrigin = 50;    // pixel of model point (0, 0)
constexpr int KobraSwatch = 20;    // palette swatch
// The pitch exceeds the swatch by 2, which leaves a 2 pixel gap between neighbours. BrushCodeAt
// and the palette painting must use the same pitch and row length, or a click picks another hatch
// than the one seen.
constexpr int KobraPitch = 22;     // palette pitch
constexpr int KobraPerRow = 5;     // palette swatches per row
constexpr int KobraRowRole = Qt::UserRole;
constexpr int KobraNameRole = Qt::UserRole + 1;
// The format of the dragged data tells AcceptsDrop and Drop what is carried. Data in any other
// format is refused by AcceptsDrop.
const char *const KobraMaterialMime = "application/x-kalvend-grid-material";
const char *const KobraHatchMime = "application/x-kalvend-grid-hatch";

// Kept in the program state and not in the dialog, so a hatch picked in one dialog is still the
// current one when the next is opened.
struct GridHatchSlot {
    QString Code = QStringLiteral("c1");
};

QIcon KobraHatchIcon(const QString &code)
{
    return QIcon(GridHatchSwatch(code, QSize(KobraSwatch, KobraSwatch)));
}

// The positions of the grid lines, cm.
std::vector<float> KobraLinePositions(const std::vector<float> &distances)
{
    // There is one line more than there are distances: {10, 20} gives {0, 10, 30}. An empty list
    // still gives the line at 0.
    std::vector<float> lines{0};
    for (float d : distances)
        lines.push_back(lines.back() + d);
    return lines;
}

} // namespace

// Returns a reference that callers also assign through: a double click on an area or on a palette
// swatch sets it, and a new or modified area takes its hatch from it.
QString &CurrentGridHatch()
{
    return Program().Slot<GridHatchSlot>().Code;
}

void InsertGridLine(TGridModel &model, bool vertical, float positionMm)
{
    std::vector<float> &distances = vertical ? model.xDistances : model.yDistances;
    float p = positionMm / 10;
    float s = std::fabs(p);
    // Stays -1 for a position at or before the first line; otherwise it becomes the index of the
    // distance to split, or the count of distances when the position lies beyond the last line.
    int k = -1;
    if (p > 0) {
        for (k = 0; k < int(distances.size()); ++k) {
            if (distances[size_t(k)] > p) {
                s = p;
                break;
            }
            // The position falls exactly on an existing line. A second line there would leave a
            // distance of zero, so the distance before it is halved: {10, 20} with 100 mm gives
            // {5, 5, 20}.
            if (distances[size_t(k)] == p) {
                s = p / 2;
                break;
            }
            // From here on p is measured from the next line, so the comparisons above need no
            // running sum.
            p -= distances[size_t(k)];
        }
    }
    // Reached with s at zero only for position 0, where the new first distance becomes 1 cm
    // instead of nothing.
    if (s <= 0)
        s = 1;
    const int n = int(distances.size());
    // Beyond the last line what is left of p becomes a new last distance: {10, 20} with 350 mm
    // gives {10, 20, 5}. The existing lines keep their numbers, so no point has to move.
    if (k == n) {
        distances.push_back(p);
        return;
    }
    // Before the first line the whole model moves: -40 mm puts a distance of 4 cm in front, and
    // the loops below raise every line number by one because each is greater than -1.
    if (k == -1) {
        distances.insert(distances.begin(), s);
    } else {
        distances[size_t(k)] -= s;
        distances.insert(distances.begin() + k, s);
    }
    // Distance k lies between lines k and k + 1, so the new line takes number k + 1 and the lines
    // that had a number above k move up by one.
    for (TGMPoint &point : model.Points) {
        qint16 &c = vertical ? point.x : point.y;
        if (c > k)
            ++c;
    }
    for (TGMBorderCondition &b : model.BorderConditions) {
        qint32 &a = vertical ? b.p1x : b.p1y;
        qint32 &e = vertical ? b.p2x : b.p2y;
        if (a > k)
            ++a;
        if (e > k)
            ++e;
    }
}

// Writes a folder the catalogue can show: first the title and description, then one XML file for
// each model, in the order given. It throws at the first failure; files written before it stay in
// the folder.
void WriteKobraGroup(const QString &folder, const QString &title, const QString &description,
                     const std::vector<const TGridModel *> &models)
{
    const QDir dir(folder);
    const QString infoName = dir.filePath(QStringLiteral("dir.info"));
    // The catalogue reads "dir.info" as 8-bit text in the system code page.
    const QByteArray info = CodePage::Encode(CodePage::Ansi, QStringLiteral("Title=") + title + QStringLiteral("\r\n") +
                                                                 QStringLiteral("Description=") + description +
                                                                 QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an earlier dir.info as it was.
    QSaveFile file(infoName);
    if (!file.open(QIODevice::WriteOnly) || file.write(info) != info.size() || !file.commit())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_KOBRAGROUPWRITEERROR")) + QStringLiteral(" ") + infoName +
                        QStringLiteral("\n") + file.errorString());
    int counter = 0;
    for (const TGridModel *model : models) {
        XmlDocument document;
        document.Create(QStringLiteral("GridModel"));
        model->WriteXML(document.DocumentElement());
        // The number counts the models passed in, padded to two digits: 01.xml, 02.xml and so on.
        // From the hundredth on the name simply grows to 100.xml.
        const QString name = dir.filePath(QString::asprintf("%.2d", ++counter) + QStringLiteral(".xml"));
        QString error;
        if (!document.SaveFile(name, "utf-8", true, &error))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_XMLFILEWRITEERROR")) + QStringLiteral(" ") + name +
                            (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    }
}

// The placement is stored after Cancel as well as after OK. The return value tells whether the
// structure, if one was given, has received the edited model.
bool RunGridModelEditor(QWidget *parent, Panel *panel)
{
    TKobraForm form(parent, panel);
    ReadFormPlacement(&form);
    const bool ok = form.exec() == QDialog::Accepted;
    WriteFormPlacement(&form);
    return ok;
}

// Builds the dialog around a copy of the structure's grid model; without a structure it starts
// from an empty model and OK writes nothing back. Filling happens while m_ready is clear, and the
// flag is set in the last line, so a slot fired by the setup does not take half-filled fields for
// user input.
TKobraForm::TKobraForm(QWidget *owner, Panel *structure)
    : QDialog(owner), m_ui(new Ui::TKobraForm), m_material(std::make_unique<Material>()), m_structure(structure)
{
    InitKobraTitles();
    m_ui->setupUi(this);
    SelectButton = m_ui->SelectButton;
    LoadButton = m_ui->LoadButton;
    SaveButton = m_ui->SaveButton;
    AgrosModelSaveButton = m_ui->AgrosModelSaveButton;
    CreateMode = m_ui->CreateMode;
    ZoomRate = m_ui->ZoomRate;
    ModelName = m_ui->ModelName;
    ModelDescription = m_ui->ModelDescription;
    PageControl1 = m_ui->PageControl1;
    GridTabSheet = m_ui->GridTabSheet;
    MaterialsTabSheet = m_ui->MaterialsTabSheet;
    BorderTabSheet = m_ui->BorderTabSheet;
    UTabSheet = m_ui->UTabSheet;
    KobraGroupTabSheet = m_ui->KobraGroupTabSheet;
    xStringGrid = m_ui->xStringGrid;
    yStringGrid = m_ui->yStringGrid;
    NewVerticalLineButton = m_ui->NewVerticalLineButton;
    NewHorisontalLineButton = m_ui->NewHorisontalLineButton;
    RebuildButton = m_ui->RebuildButton;
    DeleteUnusedLines = m_ui->DeleteUnusedLines;
    Areas = m_ui->Areas;
    ListHeader2 = Areas->Header();
    AreaName = m_ui->AreaName;
    AreaHeatConditionFactor = m_ui->AreaHeatConditionFactor;
    AreaBrush = m_ui->AreaBrush;
    BrushPanel = m_ui->BrushPanel;
    BrushImage = m_ui->BrushImage;
    ModifyAreaButton = m_ui->ModifyAreaButton;
    CreateAreaCheckBox = m_ui->CreateAreaCheckBox;
    DeleteAreaButton = m_ui->DeleteAreaButton;
    MaterialsSpeedButton = m_ui->MaterialsSpeedButton;
    MaterialsPanel = m_ui->MaterialsPanel;
    MaterialGroups = m_ui->MaterialGroups;
    MaterialsList = m_ui->MaterialsList;
    MaterialsHeader = MaterialsList->Header();
    BorderConditions = m_ui->BorderConditions;
    ListHeader1 = BorderConditions->Header();
    BorderConditionName = m_ui->BorderConditionName;
    BorderConditionType = m_ui->BorderConditionType;
    Temperature = m_ui->Temperature;
    Alpha = m_ui->Alpha;
    ModifyBorderConditionButton = m_ui->ModifyBorderConditionButton;
    CreateBorderConditionCheckBox = m_ui->CreateBorderConditionCheckBox;
    DeleteBorderConditionButton = m_ui->DeleteBorderConditionButton;
    UValues = m_ui->UValues;
    UValueMemo = m_ui->UValueMemo;
    UValuesPanel = m_ui->UValuesPanel;
    GenerateAUItems = m_ui->GenerateAUItems;
    ModifyAUEdgesCheckBox = m_ui->ModifyAUEdgesCheckBox;
    ScrollBox1 = m_ui->ScrollBox1;
    PaintBox = m_ui->PaintBox;
    ReadKobraButton = m_ui->ReadKobraButton;
    KobraLoadedList = m_ui->KobraLoadedList;
    GroupTitle = m_ui->GroupTitle;
    GroupDescription = m_ui->GroupDescription;
    SaveGroupButton = m_ui->SaveGroupButton;
    Splitter1 = m_ui->Splitter1;
    Splitter2 = m_ui->Splitter2;
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    HelpButton = m_ui->HelpButton;
    // The headers are parts of the list widgets and not members of the form, so their object names
    // are set here.
    ListHeader1->setObjectName(QStringLiteral("ListHeader1"));
    ListHeader2->setObjectName(QStringLiteral("ListHeader2"));
    MaterialsHeader->setObjectName(QStringLiteral("MaterialsHeader"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddVerticalLine = PopupMenu1->addAction(QStringLiteral("Függőleges rácsvonal beszúrása"));
    AddVerticalLine->setObjectName(QStringLiteral("AddVerticalLine"));
    AddHorisontalLine = PopupMenu1->addAction(QStringLiteral("Vízszintes rácsvonal beszúrása"));
    AddHorisontalLine->setObjectName(QStringLiteral("AddHorisontalLine"));

    // 1. Translate; the ready flag stays clear while the dialog fills itself.
    TranslateForm(Languages(), this);
    m_ready = false;
    if (m_structure)
        m_model = m_structure->GridModel;

    // 2. The list headers with the list font and their stored layouts.
    for (TListViewWithHeader *list : {Areas, MaterialsList, BorderConditions}) {
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    UValues->setSelectionMode(QAbstractItemView::SingleSelection);
    ApplyListFont({Areas, MaterialsList, BorderConditions, ListHeader1, ListHeader2, MaterialsHeader});
    SetUpListHeader(ListHeader1, QStringLiteral("KobraBorderConditionsTitle"), QStringLiteral("BorderConditions"), nullptr);
    SetUpListHeader(ListHeader2, QStringLiteral("KobraMaterialsTitle"), QStringLiteral("KobraMaterials"), nullptr);
    SetUpListHeader(MaterialsHeader, QStringLiteral("MaterialItemsTitle"), QStringLiteral("MaterialList1"), nullptr);
    Areas->setIconSize(QSize(KobraSwatch, KobraSwatch));

    // 3. The material tree's width.
    {
        TRegistry reg;
        if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
            if (const std::optional<qint32> width = reg.ReadInteger(QStringLiteral("SelectKobraMaterialGroups"));
                width && *width > 0)
                Splitter2->setSizes({*width, std::max(100, Splitter2->width() - *width)});
    }

    // 4. The material groups of the material database.
    m_groupView = std::make_unique<TTreeWidgetView>(MaterialGroups);
    if (TDataModuleForm *materials = Program().MaterialDatabase.get()) {
        // Filling the tree would otherwise report current item changes and start
        // FillMaterialsList. With no current item afterwards the materials list stays empty until
        // the user picks a group.
        const QSignalBlocker block(MaterialGroups);
        materials->FillGroupTree(Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+1")),
                                 ItemCode::MaterialGroup, *m_groupView, true);
        MaterialGroups->setCurrentItem(nullptr);
    }
    m_materialGroupName.clear();
    m_materialGroupId = -1;

    // 6. Panels, the KOBRA page, options and the editing controls.
    MaterialsSpeedButton->setChecked(false);
    MaterialsPanel->hide();
    BrushPanel->hide();
    const bool kobra = IsDebugFlagSet(QStringLiteral("KobraRead"));
    SetPageShown(PageControl1, KobraGroupTabSheet, kobra);
    ReadKobraButton->setVisible(kobra);
    KobraLoadedList->setVisible(kobra);
    SetOptions(PaintOptionsValues::Nothing);
    m_kobraEntry = -1;
    ShowEditingControls();
    DrawnGridPoints().clear();

    // Events of the painted boxes and the lists' drag and drop.
    for (QWidget *w : {PaintBox, AreaBrush, BrushImage, static_cast<QWidget *>(xStringGrid),
                       static_cast<QWidget *>(yStringGrid), static_cast<QWidget *>(BorderConditions),
                       MaterialsList->viewport(), Areas->viewport()})
        w->installEventFilter(this);
    // The item views get their mouse and drop events at the viewport, which is why the lists are
    // filtered there; focus events go to the view itself, so the grids and BorderConditions are
    // filtered directly.
    Areas->viewport()->setAcceptDrops(true);
    PaintBox->setAcceptDrops(true);

    // Loading and saving can throw, and Qt does not support an exception leaving a slot, so these
    // handlers run through Guarded. The handlers below that parse typed values catch the exception
    // themselves.
    connect(SelectButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SelectButtonClick(); }); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { LoadButtonClick(); }); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveButtonClick(); }); });
    connect(AgrosModelSaveButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { AgrosModelSaveButtonClick(); }); });
    connect(ZoomRate, &QSlider::valueChanged, this, [this] { Repaint(); });
    // The check boxes are connected by clicked, which setChecked does not emit. PaintBoxMouseDown
    // relies on this when it unticks a drawing box without running that box's handler.
    connect(CreateMode, &QCheckBox::clicked, this, [this] { CreateModeClick(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
    connect(xStringGrid, &QTableWidget::currentCellChanged, this,
            [this](int, int column) { xStringGridSelectCell(column); });
    connect(yStringGrid, &QTableWidget::currentCellChanged, this,
            [this](int, int column) { yStringGridSelectCell(column); });
    connect(NewVerticalLineButton, &QPushButton::clicked, this, [this] { NewVerticalLineButtonClick(); });
    connect(NewHorisontalLineButton, &QPushButton::clicked, this, [this] { NewHorisontalLineButtonClick(); });
    connect(AddVerticalLine, &QAction::triggered, this, [this] { AddVerticalLineClick(); });
    connect(AddHorisontalLine, &QAction::triggered, this, [this] { AddHorisontalLineClick(); });
    connect(Areas, &QTreeWidget::itemSelectionChanged, this, [this] { AreasChange(); });
    connect(Areas, &QTreeWidget::itemDoubleClicked, this, [this] { AreasDblClick(); });
    connect(ModifyAreaButton, &QPushButton::clicked, this, [this] { ModifyAreaButtonClick(); });
    connect(CreateAreaCheckBox, &QCheckBox::clicked, this, [this] { CreateAreaCheckBoxClick(); });
    connect(DeleteAreaButton, &QPushButton::clicked, this, [this] { DeleteAreaButtonClick(); });
    connect(RebuildButton, &QPushButton::clicked, this, [this] { RebuildButtonClick(); });
    connect(MaterialsSpeedButton, &QToolButton::clicked, this, [this] { MaterialsSpeedButtonClick(); });
    connect(MaterialGroups, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { MaterialGroupsChange(node); });
    // The rows are rebuilt after a change because their texts are made from the header's format.
    MaterialsHeader->OnClick = [this] {
        if (MaterialsHeader->ChangeColumnsPropertis())
            FillMaterialsList();
    };
    connect(MaterialsList, &QTreeWidget::itemDoubleClicked, this, [this] { MaterialsListDblClick(); });
    connect(BorderConditions, &QTreeWidget::itemSelectionChanged, this, [this] { BorderConditionsChange(); });
    connect(BorderConditions, &QTreeWidget::itemDoubleClicked, this, [this] { BorderConditionsDblClick(); });
    connect(ModifyBorderConditionButton, &QPushButton::clicked, this, [this] { ModifyBorderConditionButtonClick(); });
    connect(CreateBorderConditionCheckBox, &QCheckBox::clicked, this,
            [this] { CreateBorderConditionCheckBoxClick(); });
    connect(DeleteBorderConditionButton, &QPushButton::clicked, this, [this] { DeleteBorderConditionButtonClick(); });
    connect(UValues, &QTreeWidget::itemSelectionChanged, this, [this] { UValuesChange(); });
    connect(GenerateAUItems, &QPushButton::clicked, this, [this] { GenerateAUItemsClick(); });
    connect(ModifyAUEdgesCheckBox, &QCheckBox::clicked, this, [this] { ModifyAUEdgesCheckBoxClick(); });
    connect(ReadKobraButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ReadKobraButtonClick(); }); });
    connect(KobraLoadedList, &QListWidget::itemDoubleClicked, this, [this] { KobraLoadedListDblClick(); });
    connect(SaveGroupButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveGroupButtonClick(); }); });

    // 7. A model with points is shown at once.
    if (m_model.IsDefined()) {
        m_model.Calculate();
        FillPages(false);
    }
    Repaint();
    m_ready = true;
}

TKobraForm::~TKobraForm()
{
    const float scaling = DialogScaling() > 0 ? DialogScaling() : 1.0f;
    TRegistry reg;
    if (OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), true))
        reg.WriteInteger(QStringLiteral("SelectKobraMaterialGroups"), qint32(std::lround(MaterialGroups->width() / scaling)));
}

double TKobraForm::Scale() const
{
    return std::exp((ZoomRate->value() + 1) * 0.2485) * 0.13;
}

// Replaces the whole set, so one highlight ends the one before it. In create mode the grid and the
// edges are added each time and survive any highlight. m_selected has no meaning of its own:
// depending on the option it is a grid column, an area, a border condition or a U section, so a
// handler that sets one of these options must set m_selected to match.
void TKobraForm::SetOptions(PaintOptionsValues option)
{
    m_options = {option};
    if (CreateMode->isChecked()) {
        m_options.insert(PaintOptionsValues::Grid);
        m_options.insert(PaintOptionsValues::AllEdges);
    }
}

// Fits the box to the model at the current zoom and asks for a paint. With scale 0.5 and an extent
// of 1000 by 600 the box is 600 by 400 pixels, margins included, and 100 higher when the legend is
// drawn.
void TKobraForm::Repaint()
{
    const double scale = Scale();
    int width = int(scale * m_model.Extent.x) + 2 * KobraOrigin;
    int height = int(scale * m_model.Extent.y) + 2 * KobraOrigin;
    if (m_options.count(PaintOptionsValues::Legend))
        height += 100;
    if (PaintBox->size() != QSize(width, height))
        PaintBox->resize(width, height);
    // update only queues the paint event, so a handler that calls Repaint has to leave m_model,
    // m_options and m_selected in their final state by the time it returns.
    PaintBox->update();
}

void TKobraForm::PaintBoxPaint()
{
    WriteDebugLog(QStringLiteral("TKobraForm::PaintBoxPaint W:") + QString::number(double(m_model.Extent.x)) +
                      QStringLiteral(" H:") + QString::number(double(m_model.Extent.y)),
                  QStringLiteral("GridModelPaint"));
    QPainter painter(PaintBox);
    painter.fillRect(PaintBox->rect(), Qt::white);
    painter.setPen(Qt::black);
    // The same scale and origin are used for AreaAt and for turning clicks into model positions. A
    // change here alone would make clicks miss what is drawn.
    Paint(painter, m_model, Scale(), KobraOrigin, KobraOrigin, m_options, m_selected, 0);
}

// Editing is limited by hiding the controls. The popup's two actions are hidden as well, and
// eventFilter opens the popup only in create mode.
void TKobraForm::ShowEditingControls()
{
    const bool edit = CreateMode->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(NewVerticalLineButton), static_cast<QWidget *>(NewHorisontalLineButton),
                       static_cast<QWidget *>(DeleteAreaButton), static_cast<QWidget *>(CreateAreaCheckBox),
                       static_cast<QWidget *>(RebuildButton), static_cast<QWidget *>(DeleteUnusedLines),
                       static_cast<QWidget *>(DeleteBorderConditionButton),
                       static_cast<QWidget *>(CreateBorderConditionCheckBox), UValuesPanel})
        w->setVisible(edit);
    AddVerticalLine->setVisible(edit);
    AddHorisontalLine->setVisible(edit);
}

// Filling the pages.

void TKobraForm::FillPages(bool onlyNonEmptyTexts)
{
    // The old state is put back at the end, not simply true: during the constructor the flag must
    // stay clear after the pages are filled. The single fill methods do the same, which lets them
    // be nested here.
    const bool ready = m_ready;
    m_ready = false;
    // With onlyNonEmptyTexts an empty name or description in the model leaves the field's present
    // text alone. Opening a KOBRA list entry asks for this; the other callers replace both fields.
    if (!onlyNonEmptyTexts || !m_model.Name.isEmpty())
        ModelName->setText(m_model.Name);
    if (!onlyNonEmptyTexts || !m_model.Description.isEmpty())
        ModelDescription->setText(m_model.Description);
    FillGrids();
    FillAreas();
    FillUValues();
    FillBorderConditions();
    m_ready = ready;
}

// Shows the distances as one row for each direction, one cell per distance. It must run after the
// number of distances changes, since TakeGridValues pairs cells and distances by index.
void TKobraForm::FillGrids()
{
    const bool ready = m_ready;
    m_ready = false;
    for (auto [grid, distances] : {std::pair{xStringGrid, &m_model.xDistances}, std::pair{yStringGrid, &m_model.yDistances}}) {
        // Blocks the grid's own signals, so a changed column count does not call GridSelect in the
        // middle of filling. The table's model is a separate object and still updates the view.
        const QSignalBlocker block(grid);
        grid->setRowCount(1);
        grid->setColumnCount(int(distances->size()));
        for (int c = 0; c < int(distances->size()); ++c) {
            QTableWidgetItem *cell = grid->item(0, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                grid->setItem(0, c, cell);
            }
            cell->setText(FabricNumberText((*distances)[size_t(c)], 6));
        }
    }
    m_ready = ready;
}

// Rebuilds the rows in model order. The handlers use the selected row's position as an index into
// m_model.Areas, so the two must keep the same order. The rebuild drops the selection; a caller
// that needs it calls SelectArea afterwards.
void TKobraForm::FillAreas()
{
    const bool ready = m_ready;
    m_ready = false;
    {
        const QSignalBlocker block(Areas);
        Areas->clear();
        const QStringList &codes = GridHatchCodes();
        for (int i = 0; i < int(m_model.Areas.size()); ++i) {
            const TGMArea &area = m_model.Areas[size_t(i)];
            TListItem item;
            area.FillListItem(item, ListHeader2->Format);
            auto *row = new QTreeWidgetItem(Areas);
            Areas->SetRowTexts(row, ListItemTexts(item));
            row->setData(0, KobraRowRole, i);
            // A code that is not among the known hatches gets no icon, and the row is still
            // listed.
            if (codes.contains(area.pict))
                row->setIcon(0, KobraHatchIcon(area.pict));
        }
    }
    m_ready = ready;
}

// Rebuilds the section list and resets the memo to the model's notes. The formula of a section
// returns to the memo when a row is selected again and UValuesChange runs.
void TKobraForm::FillUValues()
{
    const bool ready = m_ready;
    m_ready = false;
    {
        const QSignalBlocker block(UValues);
        UValues->clear();
        for (const TGMU &section : m_model.UValues) {
            TListItem item;
            section.FillListItem(item);
            auto *row = new QTreeWidgetItem(UValues);
            const QStringList texts = ListItemTexts(item);
            // Texts beyond the list's columns are dropped, and missing ones leave their cells
            // empty.
            for (int c = 0; c < texts.size() && c < UValues->columnCount(); ++c)
                row->setText(c, texts[c]);
        }
    }
    UValueMemo->clear();
    // What the program could not tell about the sections stands beside them.
    const QStringList notes = m_model.ScriptNotes();
    if (!notes.isEmpty())
        UValueMemo->setPlainText(notes.join(QLatin1Char('\n')));
    m_ready = ready;
}

void TKobraForm::FillBorderConditions()
{
    const bool ready = m_ready;
    m_ready = false;
    {
        const QSignalBlocker block(BorderConditions);
        BorderConditions->clear();
        for (const TGMBorderCondition &condition : m_model.BorderConditions) {
            TListItem item;
            condition.FillListItem(item, ListHeader1->Format);
            BorderConditions->SetRowTexts(new QTreeWidgetItem(BorderConditions), ListItemTexts(item));
        }
    }
    m_ready = ready;
}

// Lists the materials of the chosen group. Without a group or without a material database the list
// is left empty. The loop moves the database from item to item, and the body reads whichever item
// is current.
void TKobraForm::FillMaterialsList()
{
    MaterialsList->clear();
    TDataModuleForm *materials = Program().MaterialDatabase.get();
    if (m_materialGroupName.isEmpty() || !materials)
        return;
    const TListHeaderFormat &format = MaterialsHeader->Format;
    for (bool found = materials->FindFirstInGroup(ItemCode::Material, m_materialGroupId); found;
         found = materials->FindNextInGroup()) {
        Material material;
        material.SetNameAndID(materials->CurrentItemName(), materials->CurrentItemID());
        material.SetPath(m_materialGroupName, m_materialGroupId);
        // A record that cannot be loaded is passed over, and the loop goes on with the next one.
        if (!material.LoadFromRecord(*materials))
            continue;
        TListItem cells;
        material.FillListItem(cells, &format);
        auto *row = new QTreeWidgetItem(MaterialsList);
        MaterialsList->SetRowTexts(row, ListItemTexts(cells));
        // The shown texts depend on the header's format, so the name is kept apart from them.
        // LoadMaterial looks the material up by this text.
        row->setData(0, KobraNameRole, material.GetName());
    }
}

// Taking values.

void TKobraForm::TakeGridValues()
{
    // Takes the cells of both grids into the model, x first. It stops at the first bad cell: with
    // "10", "abc", "20" the 10 is taken, the grids show the model again, and neither the 20 nor
    // the y grid is read.
    if (!m_ready)
        return;
    for (auto [grid, distances] : {std::pair{xStringGrid, &m_model.xDistances}, std::pair{yStringGrid, &m_model.yDistances}}) {
        for (int c = 0; c < grid->columnCount() && c < int(distances->size()); ++c) {
            const QTableWidgetItem *cell = grid->item(0, c);
            float value = 0;
            try {
                // A missing cell counts as empty text. A parse error is turned into 0, so it ends
                // in the same branch as a distance that is too small.
                value = ParseValue(cell ? cell->text() : QString(), PV_POSITIVE);
            } catch (const Exception &) {
                value = 0;
            }
            if (value < 0.1f) {
                // A distance that is no number or too small: the grids show
                // the model again, without a message.
                FillGrids();
                return;
            }
            (*distances)[size_t(c)] = value;
        }
    }
}

void TKobraForm::TakeTexts()
{
    m_model.Name = ModelName->text();
    m_model.Description = ModelDescription->text();
}

// Puts the edited model back into the KOBRA list. Nothing happens when no entry is open, which is
// -1, or when the index no longer fits the list. It has to run before m_kobraEntry or m_model
// changes, or the edits go to the wrong entry or are lost.
void TKobraForm::StoreOpenKobraEntry()
{
    std::vector<TGridModel> &models = KobraModels();
    if (m_kobraEntry < 0 || m_kobraEntry >= int(models.size()))
        return;
    TakeGridValues();
    TakeTexts();
    models[size_t(m_kobraEntry)] = m_model;
}

// Buttons of the layout.

void TKobraForm::TakeCatalogueModel(const TGridModel &chosen)
{
    // The model now shown no longer belongs to the KOBRA list. Without the -1 the next
    // StoreOpenKobraEntry would write it over the entry opened earlier. The same holds in
    // LoadLayout.
    m_model = chosen;
    m_kobraEntry = -1;
    FillPages(false);
    Repaint();
}

void TKobraForm::SelectButtonClick()
{
    // The chosen model is copied into m_model while the catalogue dialog still exists, so nothing
    // refers to the dialog after this method.
    TKobraModelLibForm catalogue(this);
    ReadFormPlacement(&catalogue);
    const bool ok = catalogue.exec() == QDialog::Accepted;
    WriteFormPlacement(&catalogue);
    if (ok && catalogue.ChosenModel)
        TakeCatalogueModel(*catalogue.ChosenModel);
}

void TKobraForm::LoadButtonClick()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QString(), QString(), QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_XML"))));
    if (!fileName.isEmpty())
        LoadLayout(fileName);
}

// The document is loaded before the model is cleared, so a file that cannot be read throws and
// leaves the model and the pages as they were.
void TKobraForm::LoadLayout(const QString &fileName)
{
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_GRIDLAYOUTREADERROR")) + QStringLiteral(" ") + fileName +
                        (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    m_model.Clear();
    m_model.ReadXML(document.DocumentElement());
    m_kobraEntry = -1;
    m_model.Calculate();
    FillPages(false);
    Repaint();
}

void TKobraForm::SaveButtonClick()
{
    QString fileName = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                    QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_XML"))));
    if (fileName.isEmpty())
        return;
    // An extension is added only when the name has none: "corner" becomes "corner.xml", while
    // "corner.txt" is kept.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xml");
    SaveLayout(fileName);
}

void TKobraForm::SaveLayout(const QString &fileName)
{
    TakeTexts();
    XmlDocument document;
    document.Create(QStringLiteral("GridModel"));
    m_model.WriteXML(document.DocumentElement());
    QString error;
    if (!document.SaveFile(fileName, "utf-8", true, &error))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_XMLFILEWRITEERROR")) + QStringLiteral(" ") + fileName +
                        (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
}

void TKobraForm::AgrosModelSaveButtonClick()
{
    QString fileName = QFileDialog::getSaveFileName(
        this, QString(), QString(),
        QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_AGROSMODELFILTER"))));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".py");
    SaveAgrosScript(fileName);
}

// The fields and the grids are taken into the model and calculated first, because both the notes
// and the script are made from the model. Answering no to the notes returns before the file is
// written; the taken values stay in the model.
void TKobraForm::SaveAgrosScript(const QString &fileName)
{
    TakeTexts();
    TakeGridValues();
    m_model.Calculate();
    // The user decides, knowing what the Psi of the script may not mean.
    const QStringList notes = m_model.ScriptNotes();
    if (!notes.isEmpty() &&
        ShowMessageBox(this,
                       Languages().TextOrKey(QStringLiteral("IDS_GRIDSCRIPTNOTES")) + QStringLiteral("\n\n") +
                           notes.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") +
                           Languages().TextOrKey(QStringLiteral("IDS_GRIDSCRIPTNOTESASK")),
                       MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
        return;
    m_model.WriteAgrosScript(fileName);
    ShowMessageBox(this,
                   Languages()
                       .TextOrKey(QStringLiteral("IDS_AGROSSCRIPTSAVED"))
                       .replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName)),
                   MB_ICONINFORMATION | MB_OK);
}

// Switching the mode on with no model defined starts a new one and shows its grid. A model that is
// already defined is kept. SetOptions has to run again in both directions, because it reads the
// check box to add or drop the grid and edges.
void TKobraForm::CreateModeClick()
{
    ShowEditingControls();
    if (CreateMode->isChecked() && !m_model.IsDefined()) {
        m_model.InitNew();
        FillGrids();
    }
    SetOptions(PaintOptionsValues::Nothing);
    Repaint();
}

// The one step here that writes to the structure. Cancel, or closing the dialog, leaves the
// structure's model as it was, whatever was edited.
void TKobraForm::OkButtonClick()
{
    if (m_structure)
        m_structure->GridModel = m_model;
    accept();
}

// The grids.

void TKobraForm::xStringGridEnter()
{
    // Column c of the x grid is the distance between vertical lines c and c + 1, and the ruler
    // marks it in the drawing. The y grid does the same with rows.
    SetOptions(PaintOptionsValues::ColumnRuler);
    m_selected = qint16(xStringGrid->currentColumn());
    Repaint();
}

void TKobraForm::yStringGridEnter()
{
    SetOptions(PaintOptionsValues::RowRuler);
    m_selected = qint16(yStringGrid->currentColumn());
    Repaint();
}

// Runs whenever another cell becomes current. All cells are read again, because the one just left
// may have been edited, and the sections are then recalculated and shown.
void TKobraForm::GridSelect(bool vertical, int column)
{
    SetOptions(vertical ? PaintOptionsValues::ColumnRuler : PaintOptionsValues::RowRuler);
    m_selected = qint16(column);
    TakeGridValues();
    m_model.Calculate();
    FillUValues();
    Repaint();
}

void TKobraForm::xStringGridSelectCell(int column)
{
    GridSelect(true, column);
}

void TKobraForm::yStringGridSelectCell(int column)
{
    GridSelect(false, column);
}

// The same update as in GridSelect, but the ruler is removed because the focus has left the grid.
void TKobraForm::GridExit()
{
    SetOptions(PaintOptionsValues::Nothing);
    TakeGridValues();
    m_model.Calculate();
    FillUValues();
    Repaint();
}

void TKobraForm::xStringGridExit()
{
    GridExit();
}

void TKobraForm::yStringGridExit()
{
    GridExit();
}

// Adds 30 cm after the last line. No existing line number changes, so points and border conditions
// need no correction, unlike in InsertGridLine.
void TKobraForm::NewVerticalLineButtonClick()
{
    m_model.xDistances.push_back(30);
    m_model.Calculate();
    FillGrids();
    SetOptions(PaintOptionsValues::Nothing);
    Repaint();
}

void TKobraForm::NewHorisontalLineButtonClick()
{
    m_model.yDistances.push_back(30);
    m_model.Calculate();
    FillGrids();
    SetOptions(PaintOptionsValues::Nothing);
    Repaint();
}

// Inserts the line where the popup was opened: the right press stores m_lastClick before the menu
// appears. The grids are refilled after the insertion, since the old cells would otherwise be read
// into the wrong distances.
void TKobraForm::AddVerticalLineClick()
{
    InsertGridLine(m_model, true, m_lastClick.x);
    FillGrids();
    SetOptions(PaintOptionsValues::Nothing);
    m_model.Calculate();
    FillUValues();
    Repaint();
}

void TKobraForm::AddHorisontalLineClick()
{
    InsertGridLine(m_model, false, m_lastClick.y);
    FillGrids();
    SetOptions(PaintOptionsValues::Nothing);
    m_model.Calculate();
    FillUValues();
    Repaint();
}

// Areas.

int TKobraForm::SelectedArea() const
{
    // Gives the row's position, which is the index in m_model.Areas. The callers treat a negative
    // result as no selection, and those that index the vector check the upper end too.
    return SelectedRowIndex(Areas);
}

int TKobraForm::SelectedBorderCondition() const
{
    return SelectedRowIndex(BorderConditions);
}

int TKobraForm::SelectedUSection() const
{
    return SelectedRowIndex(UValues);
}

// Selects a row from code. m_ready is clear meanwhile, so AreasChange does not answer, and the
// caller sets the highlight itself. An index outside the list, such as -1, removes the selection.
void TKobraForm::SelectArea(int index)
{
    const bool ready = m_ready;
    m_ready = false;
    if (index >= 0 && index < Areas->topLevelItemCount()) {
        Areas->setCurrentItem(Areas->topLevelItem(index));
    } else {
        Areas->clearSelection();
    }
    m_ready = ready;
}

// Outlines the selected area in the drawing, or removes the outline when nothing is selected.
void TKobraForm::AreasChange()
{
    if (!m_ready)
        return;
    const int area = SelectedArea();
    m_selected = qint16(area);
    SetOptions(area >= 0 ? PaintOptionsValues::AreaOutline : PaintOptionsValues::Nothing);
    Repaint();
}

// Copies the area into the edit fields and makes its hatch the current one. The model is not
// changed until ModifyAreaButtonClick.
void TKobraForm::AreasDblClick()
{
    AreasChange();
    const int a = SelectedArea();
    if (a < 0 || a >= int(m_model.Areas.size()))
        return;
    const TGMArea &area = m_model.Areas[size_t(a)];
    AreaName->setText(area.name);
    AreaHeatConditionFactor->setText(FabricNumberText(area.HeatConditionFactor, 6));
    CurrentGridHatch() = area.pict;
    AreaBrush->update();
}

void TKobraForm::ModifyAreaButtonClick()
{
    const int a = SelectedArea();
    if (a < 0 || a >= int(m_model.Areas.size()))
        return;
    TGMArea &area = m_model.Areas[size_t(a)];
    area.name = AreaName->text();
    try {
        area.HeatConditionFactor = ParseValue(AreaHeatConditionFactor->text(), PV_POSITIVE);
    } catch (const Exception &) {
        AreaHeatConditionFactor->setFocus();
        return;
    }
    area.pict = CurrentGridHatch();
    m_model.Calculate();
    FillAreas();
    FillUValues();
    FillBorderConditions();
    // FillAreas has rebuilt the rows and dropped the selection. Selecting the area again lets the
    // user go on modifying it.
    SelectArea(a);
    Repaint();
}

void TKobraForm::CreateAreaCheckBoxClick()
{
    if (!m_ready)
        return;
    if (CreateAreaCheckBox->isChecked()) {
        // Drawing starts without points left from an earlier attempt. Areas and border conditions
        // are drawn with the same point list.
        DrawnGridPoints().clear();
        SetOptions(PaintOptionsValues::DrawnPoints);
    } else {
        // Switching off closes the polygon; an area that is added shows in
        // the lists at once.
        if (m_model.AddAreaFromDrawnPoints(AreaName->text(), AreaHeatConditionFactor->text(), CurrentGridHatch())) {
            // The points are cleared only when an area was made from them. If that fails they
            // remain until a drawing box is clicked again, but they are no longer shown.
            DrawnGridPoints().clear();
            FillAreas();
            FillUValues();
        }
        SetOptions(PaintOptionsValues::Nothing);
    }
    Repaint();
}

void TKobraForm::DeleteAreaButtonClick()
{
    const int a = SelectedArea();
    if (a < 0 || a >= int(m_model.Areas.size()))
        return;
    // Later areas move down by one index, so the rows are rebuilt at once to match the model
    // again. The highlight goes too, since m_selected may name the deleted area.
    m_model.Areas.erase(m_model.Areas.begin() + a);
    FillAreas();
    FillUValues();
    SetOptions(PaintOptionsValues::Nothing);
    Repaint();
}

void TKobraForm::RebuildButtonClick()
{
    // The grids are refilled only when Rebuild returns true; the sections are recalculated and
    // listed either way.
    if (m_model.Rebuild(DeleteUnusedLines->isChecked()))
        FillGrids();
    SetOptions(PaintOptionsValues::Nothing);
    m_model.Calculate();
    FillUValues();
    Repaint();
}

void TKobraForm::AreaBrushClick()
{
    BrushPanel->setVisible(!BrushPanel->isVisible());
}

// Finds the swatch under a point of the palette: at (50, 30) the column is 2 and the row 1, which
// gives index 7. The gap after a swatch counts as part of it. A point right of the fifth column or
// past the last hatch gives an empty text.
QString TKobraForm::BrushCodeAt(int x, int y)
{
    // Integer division rounds towards zero, so -5 / 22 would give column 0 and a point outside
    // would hit the first swatch. A drag can report such points.
    if (x < 0 || y < 0)
        return {};
    const int column = x / KobraPitch;
    const int index = (y / KobraPitch) * KobraPerRow + column;
    const QStringList &codes = GridHatchCodes();
    return column < KobraPerRow && index < codes.size() ? codes[index] : QString();
}

void TKobraForm::BrushImageMouseDown(Qt::MouseButton button, bool doubleClick, int x, int y)
{
    const QString code = BrushCodeAt(x, y);
    // A single press picks nothing, because it may be the start of a drag; the double click makes
    // the hatch current.
    if (button == Qt::LeftButton && doubleClick && !code.isEmpty()) {
        CurrentGridHatch() = code;
        AreaBrush->update();
    }
}

// Materials.

void TKobraForm::MaterialsSpeedButtonClick()
{
    MaterialsPanel->setVisible(MaterialsSpeedButton->isChecked());
}

// Remembers the group's name and id, since LoadMaterial needs both. No node gives an empty name
// and -1, and FillMaterialsList then only clears the list.
void TKobraForm::MaterialGroupsChange(QTreeWidgetItem *node)
{
    m_materialGroupName = node ? node->text(0) : QString();
    m_materialGroupId = node ? m_groupView->Data(TTreeWidgetView::Handle(node)) : -1;
    FillMaterialsList();
}

// Loads a material of the current group into m_material and tells whether an area can use it. A
// type that is refused shows a message and returns false, yet m_material has already been replaced
// by then, so callers must check the result before they use it.
bool TKobraForm::LoadMaterial(const QString &name)
{
    TDataModuleForm *materials = Program().MaterialDatabase.get();
    if (!materials || !materials->FindItem(ItemCode::Material, m_materialGroupId, name))
        return false;
    Material material;
    material.SetNameAndID(materials->CurrentItemName(), materials->CurrentItemID());
    material.SetPath(m_materialGroupName, m_materialGroupId);
    if (!material.LoadFromRecord(*materials))
        return false;
    *m_material = material;
    const auto warn = [this](const char *key) {
        ShowMessageBox(this, Languages().TextOrKey(QString::fromLatin1(key)), MB_ICONEXCLAMATION | MB_OK);
        return false;
    };
    const qint32 type = material.GetType();
    if (type == mtMultiLayers)
        return warn("IDS_LAYERSMATER");
    if (type == mtGlass || type == mtFrame || type == mtDevider)
        return warn("IDS_WINDOWASSEMBLYMATER");
    if (type == mtLambdaTempCorrection || type == mtLambdaHumidityCorrection || type == mtLambdaAgeCorrection)
        return warn("IDS_LAMBDAMODIFIERMATER");
    if (type == mtUndefined)
        return warn("IDS_UNDEFINEDMATER");
    return true;
}

void TKobraForm::MaterialsListDblClick()
{
    QTreeWidgetItem *row = MaterialsList->currentItem();
    if (!row || !LoadMaterial(row->data(0, KobraNameRole).toString()))
        return;
    // Only the edit fields are filled; an area changes when one is modified or created from them.
    AreaName->setText(m_material->GetName());
    AreaHeatConditionFactor->setText(FabricNumberText(m_material->ThermalCond, 6));
}

// Takes the material from m_material, which was loaded when the mouse was pressed on its row, and
// not from the dragged data. The area's hatch is kept.
void TKobraForm::DropMaterialOnArea(int area)
{
    if (area < 0 || area >= int(m_model.Areas.size()))
        return;
    m_model.Areas[size_t(area)].name = m_material->GetName();
    m_model.Areas[size_t(area)].HeatConditionFactor = m_material->ThermalCond;
    m_model.Calculate();
    FillAreas();
    FillUValues();
    FillBorderConditions();
    Repaint();
}

void TKobraForm::DropHatchOnArea(int area, const QString &code)
{
    if (area < 0 || area >= int(m_model.Areas.size()))
        return;
    m_model.Areas[size_t(area)].pict = code;
    m_model.Calculate();
    FillAreas();
    FillUValues();
    FillBorderConditions();
    Repaint();
}

// The source widget decides the format of the payload. The drag object takes over the data given
// to it, and exec returns only when the drag has ended.
void TKobraForm::StartDrag(QWidget *source, const QString &payload)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(source == BrushImage ? KobraHatchMime : KobraMaterialMime), payload.toUtf8());
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// Tells whether the data can be dropped at a point, and on which area. Over the drawing the area
// is found from the geometry, over the list from the row. A spot without an area gives -1 and a
// refusal; for a foreign format the area is not set at all.
bool TKobraForm::AcceptsDrop(QObject *target, const QMimeData *data, const QPoint &pos, int *area) const
{
    if (!data->hasFormat(QString::fromLatin1(KobraMaterialMime)) && !data->hasFormat(QString::fromLatin1(KobraHatchMime)))
        return false;
    if (target == PaintBox) {
        *area = AreaAt(m_model, Scale(), KobraOrigin, KobraOrigin, pos.x(), pos.y());
    } else {
        QTreeWidgetItem *row = Areas->itemAt(pos);
        *area = row ? Areas->indexOfTopLevelItem(row) : -1;
    }
    return *area >= 0;
}

// A hatch travels in the data itself. For a material the format alone matters here, because
// DropMaterialOnArea reads m_material.
void TKobraForm::Drop(const QMimeData *data, int area)
{
    if (data->hasFormat(QString::fromLatin1(KobraHatchMime)))
        DropHatchOnArea(area, QString::fromUtf8(data->data(QString::fromLatin1(KobraHatchMime))));
    else
        DropMaterialOnArea(area);
}

// Border conditions.

void TKobraForm::BorderConditionsChange()
{
    // Marks the edges of the selected condition. While the list is being filled the flag is clear
    // and the drawing stays as it is.
    if (!m_ready)
        return;
    const int b = SelectedBorderCondition();
    m_selected = qint16(b);
    SetOptions(b >= 0 ? PaintOptionsValues::BorderConditionEdges : PaintOptionsValues::Nothing);
    Repaint();
}

void TKobraForm::BorderConditionsDblClick()
{
    BorderConditionsChange();
    const int b = SelectedBorderCondition();
    if (b < 0 || b >= int(m_model.BorderConditions.size()))
        return;
    const TGMBorderCondition &condition = m_model.BorderConditions[size_t(b)];
    BorderConditionName->setText(condition.name);
    // A type outside the combo box's entries shows as no choice, index -1.
    // ModifyBorderConditionButtonClick then leaves the stored type alone.
    BorderConditionType->setCurrentIndex(condition.type < BorderConditionType->count() ? condition.type : -1);
    Temperature->setText(FabricNumberText(condition.t, 6));
    Alpha->setText(FabricNumberText(condition.alpha, 6));
}

void TKobraForm::BorderConditionsExit()
{
    SetOptions(PaintOptionsValues::Nothing);
    Repaint();
}

void TKobraForm::ModifyBorderConditionButtonClick()
{
    const int b = SelectedBorderCondition();
    if (b < 0 || b >= int(m_model.BorderConditions.size()))
        return;
    TGMBorderCondition &condition = m_model.BorderConditions[size_t(b)];
    condition.name = BorderConditionName->text();
    if (BorderConditionType->currentIndex() >= 0)
        condition.type = qint16(BorderConditionType->currentIndex());
    try {
        condition.t = ParseValue(Temperature->text());
    } catch (const Exception &) {
        Temperature->setFocus();
        return;
    }
    // For the Neumann kind the alpha field is not read, so whatever stands there cannot block the
    // change and the stored alpha is kept.
    if (condition.type != GMBorderKind::Neumann) {
        try {
            condition.alpha = ParseValue(Alpha->text());
        } catch (const Exception &) {
            Alpha->setFocus();
            return;
        }
    }
    FillBorderConditions();
}

void TKobraForm::CreateBorderConditionCheckBoxClick()
{
    if (!m_ready)
        return;
    // Cleared on switching off too, so a half-drawn run of points is dropped and cannot become
    // part of the next drawing.
    DrawnGridPoints().clear();
    SetOptions(CreateBorderConditionCheckBox->isChecked() ? PaintOptionsValues::DrawingBorderCondition
                                                          : PaintOptionsValues::Nothing);
    Repaint();
}

void TKobraForm::DeleteBorderConditionButtonClick()
{
    const int b = SelectedBorderCondition();
    if (b < 0 || b >= int(m_model.BorderConditions.size()))
        return;
    // Later conditions move down by one, so the list is refilled to keep row and index equal.
    m_model.BorderConditions.erase(m_model.BorderConditions.begin() + b);
    FillBorderConditions();
}

// U sections.

void TKobraForm::UValuesChange()
{
    // Writes the section's formula with the model's notes after it, or the notes alone when
    // nothing is selected. The memo is set before m_ready is tested; the flag holds back only the
    // highlight.
    const int s = SelectedUSection();
    UValueMemo->clear();
    if (s >= 0 && s < int(m_model.UValues.size())) {
        QStringList lines;
        m_model.UValues[size_t(s)].FormulaText(lines, m_model.Edges, m_model.BorderConditions, m_model.Areas);
        lines << m_model.ScriptNotes();
        UValueMemo->setPlainText(lines.join(QLatin1Char('\n')));
    } else if (!m_model.ScriptNotes().isEmpty()) {
        UValueMemo->setPlainText(m_model.ScriptNotes().join(QLatin1Char('\n')));
    }
    if (!m_ready)
        return;
    m_selected = qint16(s);
    SetOptions(s >= 0 ? PaintOptionsValues::USection : PaintOptionsValues::Nothing);
    Repaint();
}

// Makes the sections from the outer edges: AssignOuterEdges fills the list and GenerateUSections
// works on it, so the order is fixed. If no section results, a message names the first reason that
// applies: no outside edge, no inside edge, or both present without a run between them.
void TKobraForm::GenerateAUItemsClick()
{
    std::vector<qint16> outer;
    m_model.AssignOuterEdges(outer);
    m_model.GenerateUSections(outer);
    m_model.Calculate();
    FillUValues();
    if (!m_model.UValues.empty())
        return;
    // A section is a run of adiabatic edges from an outside to an inside
    // edge: say which of these the model lacks.
    const char *missing = !m_model.HasEdgeOfKind(GMBorderKind::Outside)  ? "IDS_GRIDUSECTIONNOOUTSIDE"
                          : !m_model.HasEdgeOfKind(GMBorderKind::Inside) ? "IDS_GRIDUSECTIONNOINSIDE"
                                                                         : "IDS_GRIDUSECTIONNORUN";
    ShowMessageBox(this, Languages().TextOrKey(QString::fromLatin1(missing)), MB_ICONEXCLAMATION | MB_OK);
}

// While the box is ticked, a left click in the drawing adds or removes the nearest edge of the
// selected section. This handler only shows or hides that section.
void TKobraForm::ModifyAUEdgesCheckBoxClick()
{
    if (!m_ready)
        return;
    if (ModifyAUEdgesCheckBox->isChecked()) {
        SetOptions(PaintOptionsValues::SelectedUSection);
        m_selected = qint16(SelectedUSection());
    } else {
        SetOptions(PaintOptionsValues::Nothing);
    }
    Repaint();
}

// The drawing and the mouse.

void TKobraForm::PaintBoxMouseDown(Qt::MouseButton button, int x, int y)
{
    // One press can mean three things. With a drawing box ticked in create mode, a left click adds
    // a grid crossing to the polygon or border run. Otherwise, with edge editing on and a section
    // selected, it toggles the nearest edge. Otherwise, on the materials page, it selects the area
    // under the mouse.
    const double scale = Scale();
    // Stored for every button, because the popup's insert commands use the position of the right
    // press. The unit is mm: at scale 0.5 a click at pixel 250 gives (250 - 50) / 0.5 = 400.
    m_lastClick = TGMFloatPoint{float((x - KobraOrigin) / scale), float((y - KobraOrigin) / scale)};
    const bool left = button == Qt::LeftButton;
    const bool drawing =
        left && CreateMode->isChecked() && (CreateAreaCheckBox->isChecked() || CreateBorderConditionCheckBox->isChecked());
    if (!drawing) {
        const int s = SelectedUSection();
        if (left && CreateMode->isChecked() && ModifyAUEdgesCheckBox->isChecked() && s >= 0 &&
            s < int(m_model.UValues.size())) {
            int nearest = -1;
            float best = std::numeric_limits<float>::max();
            // Takes the edge with the smallest distance, however far away it is; the first one
            // wins among equals. Without edges nothing is toggled, but the click is still used up.
            for (int e = 0; e < int(m_model.Edges.size()); ++e) {
                const float d = m_model.Edges[size_t(e)].DistanceTo(m_lastClick.x, m_lastClick.y);
                if (d < best) {
                    best = d;
                    nearest = e;
                }
            }
            if (nearest >= 0) {
                m_model.UValues[size_t(s)].ToggleEdge(qint16(nearest));
                m_model.Calculate();
                // Only this row's texts are rewritten. FillUValues would clear the list and with
                // it the selection, and the next click would have no section to work on.
                TListItem item;
                m_model.UValues[size_t(s)].FillListItem(item);
                const QStringList texts = ListItemTexts(item);
                QTreeWidgetItem *row = UValues->topLevelItem(s);
                for (int c = 0; row && c < texts.size() && c < UValues->columnCount(); ++c)
                    row->setText(c, texts[c]);
                Repaint();
            }
            return;
        }
        if (left && PageControl1->currentWidget() == MaterialsTabSheet) {
            const qint16 area = AreaAt(m_model, scale, KobraOrigin, KobraOrigin, x, y);
            m_selected = area;
            SetOptions(area >= 0 ? PaintOptionsValues::AreaOutline : PaintOptionsValues::Nothing);
            // A click beside all areas gives -1, which clears the list selection along with the
            // outline.
            SelectArea(area);
            Repaint();
        }
        return;
    }
    // The grid crossing nearest to the click; the first of equally near ones.
    const std::vector<float> columns = KobraLinePositions(m_model.xDistances);
    const std::vector<float> rows = KobraLinePositions(m_model.yDistances);
    // From mm to cm, the unit of the line positions, so a click at 400 mm is compared as 40.
    const float px = m_lastClick.x / 10;
    const float py = m_lastClick.y / 10;
    int bestColumn = 0;
    int bestRow = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < int(columns.size()); ++i)
        for (int j = 0; j < int(rows.size()); ++j) {
            const float dx = columns[size_t(i)] - px;
            const float dy = rows[size_t(j)] - py;
            // Squared distances give the same order as real ones, so no root is needed. The strict
            // comparison keeps the first crossing found.
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                bestColumn = i;
                bestRow = j;
            }
        }
    const TGMPoint crossing{qint16(bestColumn), qint16(bestRow)};
    m_ready = false;
    bool added = false;
    // If both boxes are ticked, the area is drawn. The condition asks AddDrawnPoint first, so the
    // model tries to build something only when that call returns true.
    if (CreateAreaCheckBox->isChecked()) {
        if (AddDrawnPoint(crossing, 0) &&
            m_model.AddAreaFromDrawnPoints(AreaName->text(), AreaHeatConditionFactor->text(), CurrentGridHatch())) {
            FillAreas();
            FillUValues();
            // Unticking from code does not emit clicked, so CreateAreaCheckBoxClick does not run
            // and try to build a second area from the same points.
            CreateAreaCheckBox->setChecked(false);
            added = true;
        }
    } else if (AddDrawnPoint(crossing, 1) &&
               m_model.AddBorderConditionFromDrawnPoints(BorderConditionName->text(),
                                                         qint16(BorderConditionType->currentIndex()),
                                                         Temperature->text(), Alpha->text())) {
        // The adiabatic condition may be appended after it.
        const qint16 drawn = qint16(m_model.BorderConditions.size() - 1);
        // Works on the condition just added, whose index was taken before later steps can lengthen
        // the list. The points on area sides are inserted before the outer edges are assigned.
        m_model.InsertPointsOnAreaSides();
        std::vector<qint16> outer;
        m_model.AssignOuterEdges(outer);
        // The face between the two clicks is the one meant, whichever end was
        // clicked first.
        if (m_model.OrientBorderCondition(drawn)) {
            // Turning the condition round changes what the edges were assigned from, so the
            // assignment is repeated with an empty list.
            outer.clear();
            m_model.AssignOuterEdges(outer);
        }
        m_model.Calculate();
        FillBorderConditions();
        CreateBorderConditionCheckBox->setChecked(false);
        added = true;
    }
    // A finished shape ends the drawing. Otherwise the points so far stay, and are shown, so the
    // next click continues them.
    if (added) {
        DrawnGridPoints().clear();
        SetOptions(PaintOptionsValues::Nothing);
    } else {
        SetOptions(PaintOptionsValues::DrawnPoints);
    }
    m_ready = true;
    Repaint();
}

// KOBRA libraries.

void TKobraForm::ReadKobraButtonClick()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QString(), QString(), QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_KOBRAPICFILTER"))));
    if (!fileName.isEmpty())
        ReadKobraLibrary(fileName);
}

// Row n of the list stands for model n, counted from 0, while the text counts from 1. All entries
// start ticked, meaning they go into the group when it is saved. No entry counts as open
// afterwards.
void TKobraForm::FillKobraList()
{
    KobraLoadedList->clear();
    for (size_t n = 1; n <= KobraModels().size(); ++n) {
        auto *entry = new QListWidgetItem(QString::number(n), KobraLoadedList);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Checked);
    }
    m_kobraEntry = -1;
}

void TKobraForm::ReadKobraLibrary(const QString &fileName)
{
    KobraLoadedList->clear();
    // Reset before reading, because an index into the earlier list means nothing for the models
    // that are about to be read.
    m_kobraEntry = -1;
    try {
        ReadKobraFile(fileName);
    } catch (const Exception &) {
        // The models read before the error stay listed; the error is shown.
        FillKobraList();
        // Passes the same exception on to the caller after the list has been filled, so the error
        // is not swallowed.
        throw;
    }
    FillKobraList();
    if (!KobraLog().isEmpty())
        ShowMessageBox(this, KobraLog(), MB_ICONINFORMATION | MB_OK);
}

// Opens another model of the list after storing the edits of the one now open. A double click on
// the open entry does nothing, since reloading it would replace the edits by the stored copy.
void TKobraForm::KobraLoadedListDblClick()
{
    const int entry = KobraLoadedList->currentRow();
    std::vector<TGridModel> &models = KobraModels();
    if (entry < 0 || entry >= int(models.size()) || entry == m_kobraEntry)
        return;
    // Must come before the next two lines: it still needs the old index and the old model.
    StoreOpenKobraEntry();
    m_kobraEntry = entry;
    m_model = models[size_t(entry)];
    m_model.Calculate();
    FillPages(true);
    SetOptions(PaintOptionsValues::Nothing);
    Repaint();
}

void TKobraForm::SaveGroupButtonClick()
{
    if (KobraModels().empty())
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_groupFolder);
    if (!folder.isEmpty())
        SaveKobraGroup(folder);
}

// Writes the ticked models as a catalogue group. The open entry is stored first, so its latest
// edits are written too. With entries 1 and 3 ticked the files are 01.xml and 02.xml, numbered
// without gaps.
void TKobraForm::SaveKobraGroup(const QString &folder)
{
    std::vector<TGridModel> &models = KobraModels();
    if (models.empty())
        return;
    m_groupFolder = folder;
    StoreOpenKobraEntry();
    // Holds pointers into the model list, which therefore must not grow or shrink before
    // WriteKobraGroup has finished.
    std::vector<const TGridModel *> chosen;
    for (int i = 0; i < KobraLoadedList->count() && i < int(models.size()); ++i)
        if (KobraLoadedList->item(i)->checkState() == Qt::Checked)
            chosen.push_back(&models[size_t(i)]);
    WriteKobraGroup(folder, GroupTitle->text(), GroupDescription->text(), chosen);
}

// Handles events of child widgets that have no class of their own. True means the widget does not
// see the event; events that fall through go to the base class and then to the widget, so lists
// and grids keep their normal selection and focus behaviour.
bool TKobraForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == PaintBox) {
        if (type == QEvent::Paint) {
            PaintBoxPaint();
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint p = mouse->position().toPoint();
            // Runs before the popup opens, because the menu's commands insert the line at the
            // position stored here.
            PaintBoxMouseDown(mouse->button(), p.x(), p.y());
            if (mouse->button() == Qt::RightButton && CreateMode->isChecked())
                PopupMenu1->popup(mouse->globalPosition().toPoint());
            return true;
        }
    } else if (watched == AreaBrush) {
        if (type == QEvent::Paint) {
            QPainter painter(AreaBrush);
            painter.fillRect(AreaBrush->rect(), Qt::white);
            painter.fillRect(AreaBrush->rect(), GridHatchBrush(CurrentGridHatch()));
            painter.drawRect(AreaBrush->rect().adjusted(0, 0, -1, -1));
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            AreaBrushClick();
            return true;
        }
    } else if (watched == BrushImage) {
        if (type == QEvent::Paint) {
            QPainter painter(BrushImage);
            const QStringList &codes = GridHatchCodes();
            for (int i = 0; i < codes.size(); ++i) {
                painter.drawPixmap((i % KobraPerRow) * KobraPitch, (i / KobraPerRow) * KobraPitch,
                                   GridHatchSwatch(codes[i], QSize(KobraSwatch, KobraSwatch)));
            }
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint p = mouse->position().toPoint();
            // A press may begin a drag from this point. The second press of a double click sets
            // (-1, -1), so moving the mouse afterwards starts none.
            m_pressAt = type == QEvent::MouseButtonPress ? p : QPoint(-1, -1);
            BrushImageMouseDown(mouse->button(), type == QEvent::MouseButtonDblClick, p.x(), p.y());
            return true;
        }
        if (type == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint p = mouse->position().toPoint();
            const QString code = BrushCodeAt(p.x(), p.y());
            BrushImage->setToolTip(code);
            if ((mouse->buttons() & Qt::LeftButton) && m_pressAt.x() >= 0 && !code.isEmpty() &&
                (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                // The hatch dragged is the one under the press, not the one the pointer has
                // reached by now; a short move may already have crossed into the neighbour.
                m_draggedHatch = BrushCodeAt(m_pressAt.x(), m_pressAt.y());
                // Forgotten before the drag starts, so later moves of the same press do not start
                // another one.
                m_pressAt = QPoint(-1, -1);
                if (!m_draggedHatch.isEmpty())
                    StartDrag(BrushImage, m_draggedHatch);
            }
            return true;
        }
    } else if (watched == MaterialsList->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QTreeWidgetItem *row = MaterialsList->itemAt(mouse->position().toPoint());
            // The row is remembered only if LoadMaterial accepts it, so a refused type cannot be
            // dragged, and m_material is ready for the drop. The press itself goes on to the list,
            // which selects the row.
            m_pressedMaterialRow = -1;
            if (mouse->button() == Qt::LeftButton && row &&
                LoadMaterial(row->data(0, KobraNameRole).toString())) {
                m_pressedMaterialRow = MaterialsList->indexOfTopLevelItem(row);
                m_pressAt = mouse->position().toPoint();
            }
        } else if (type == QEvent::MouseButtonDblClick) {
            // A double click fills the edit fields, so a small move during it must not become a
            // drag.
            m_pressedMaterialRow = -1;
        } else if (type == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->buttons() & Qt::LeftButton) && m_pressedMaterialRow >= 0 &&
                (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressedMaterialRow = -1;
                StartDrag(MaterialsList, m_material->GetName());
                return true;
            }
        }
    } else if (watched == xStringGrid || watched == yStringGrid) {
        auto *grid = static_cast<QTableWidget *>(watched);
        if (type == QEvent::FocusIn) {
            grid == xStringGrid ? xStringGridEnter() : yStringGridEnter();
        } else if (type == QEvent::FocusOut) {
            // The cell editor taking the focus does not leave the grid.
            QWidget *next = QApplication::focusWidget();
            if (!next || !grid->isAncestorOf(next))
                grid == xStringGrid ? xStringGridExit() : yStringGridExit();
        }
    } else if (watched == BorderConditions && type == QEvent::FocusOut) {
        BorderConditionsExit();
    }
    if ((watched == PaintBox || watched == Areas->viewport()) &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Qt derives the enter and move events from QDropEvent, so one cast serves all three.
        auto *drop = static_cast<QDropEvent *>(event);
        int area = -1;
        const bool accepts = AcceptsDrop(watched, drop->mimeData(), drop->position().toPoint(), &area);
        // A widget that refuses the enter event gets no move events, so refusing here because of
        // the spot would also block the areas the pointer reaches later.
        if (type == QEvent::DragEnter) {
            // Entering is always allowed; the move decides by the spot.
            if (drop->mimeData()->hasFormat(QString::fromLatin1(KobraMaterialMime)) ||
                drop->mimeData()->hasFormat(QString::fromLatin1(KobraHatchMime)))
                drop->acceptProposedAction();
        } else if (type == QEvent::DragMove) {
            accepts ? drop->acceptProposedAction() : drop->ignore();
        } else if (accepts) {
            drop->acceptProposedAction();
            Drop(drop->mimeData(), area);
        }
        // Stops the Areas list from handling the drag with its own item view rules, which would
        // answer the event a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
