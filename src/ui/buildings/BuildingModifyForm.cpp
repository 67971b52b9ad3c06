/*
 * Runs the dialog that edits one building's energy data and shows its calculated results beside
 * the entries. An edit runs through GetValues, Recalculate, ShowValues and UpdateActions in that
 * order; an entry that GetValues refuses stops the chain and leaves its message in the status bar.
 * The dialog works on the caller's Building itself, so the building holds the edits before OK is
 * pressed, and m_ready keeps the handlers from writing back while the constructor fills the
 * controls. The three zone lists share one set of methods that take a list number: 0 for zone
 * types, 1 for thermal zones, 2 for ET zones. The chosen tabs and the selected hour live in a
 * program slot and outlast the dialog.
 */
#include "BuildingModifyForm.h"

#include "BuildingDocumentPages.h"
#include "ui_BuildingModifyForm.h"

#include "app/dialogs/AirChangeTableForms.h"

#include "widgets/TreeViewHelpers.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"

#include <QHeaderView>
#include <QFileInfo>
#include "core/SafeFormat.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/CategoryScale.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyConsumption.h"
#include "model/buildings/EnvelopeColumns.h"
#include "ui/energy/SystemsFrame.h"
#include "model/tables/EnvelopeRows.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingCategory.h"
#include "model/buildings/BuildingTypeDefaults.h"
#include "model/rooms/Room.h"
#include "platform/Registry.h"
#include "reports/Report.h"
#include "reports/ReportPage.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "ui/charts/HourlyLoadChart.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGraphicsLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace {

constexpr qint16 BuildingRules2023 = 8; // EPBDCalculationNorm above 7
// Type 127 lies outside the standard types 0 to 4, while its line in the combo box has index 5.
// FillInputs and BuildingTypeChange convert between the two numbers.
constexpr qint16 OtherBuildingType = 127;
constexpr int StandardTypeCount = 5;
// ETFlags bits.
constexpr qint16 PartOwnCategory = 0x1;
// Set while ComplexISRG is chosen; a clear bit means SimpleISRG.
constexpr qint16 DetailedSolar = 0x2;
// This dialog sets the bit together with PartOwnCategory: FromSubBuildings stores 0x5,
// PartWithOwnCategory stores 0x1.
constexpr qint16 PartsSummed = 0x4;
// Reference-building flag bits of the older and the 2023 page.
constexpr std::array<qint16, 7> ReferenceFlagBits{0x1, 0x2, 0x8, 0x10, 0x20, 0x40, 0x80};
// Both tables address the same RefBuilding.Flags field and share the bits 0x1, 0x2 and 0x8. The
// entries must keep the order of the check box arrays in FillInputs and GetValues, since box i
// stands for entry i.
constexpr std::array<qint16, 4> Reference2023FlagBits{0x1, 0x2, 0x8, 0x100};

QString Gen(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Unlike Gen, whose digits argument is the total precision, this takes the number of decimals and
// leaves the precision at 15.
QString Fixed(double value, int decimals)
{
    return UserFloatToStrF(value, ffFixed, 15, decimals);
}

// The three requirement levels of a calculated-then-limits table, one line
// each: the value, its unit and the level's name.
QString LimitLevelsHint(const std::array<float, 4> &values, int digits, const QString &unit)
{
    QString hint;
    // Entry 0 holds the calculated value and is left out, so level 0 reads values[1] and level 2
    // reads values[3].
    for (int i = 0; i < 3; ++i)
        hint += Gen(values[size_t(1 + i)], digits) + QLatin1Char(' ') + unit + QLatin1Char(' ') +
                Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_EPBDCALCLIMITS+"), i)) + QLatin1Char('\n');
    return hint;
}

// The key is read as Latin-1, which suits the plain ASCII text keys. The Hungarian captions in
// SetUpControls are UTF-8 literals and have to go through fromUtf8 instead.
QString Tr(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The entries of a "+n" key list until the first empty text (at most
// limit entries when given).
QStringList KeyListTexts(const QString &stem, int limit = 100)
{
    QStringList texts;
    for (int n = 0; n < limit; ++n) {
        // A gap in the numbering ends the list: with no text for n = 2, entry 3 is not reached
        // even if it has one.
        const QString text = Languages().GetLanguageText(ListEntryKey(stem, n));
        if (text.isEmpty())
            break;
        texts << text;
    }
    return texts;
}

void FillCombo(QComboBox *combo, const QStringList &items, int index)
{
    combo->clear();
    combo->addItems(items);
    // An index outside the list, such as a stored 7 with four items, leaves the combo box without
    // a choice. ComboIndexOr then keeps the stored field, so opening and closing the dialog does
    // not overwrite it with a wrong value.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The chosen index; a combo box without a choice (its texts are missing)
// leaves the field as it is.
template <class T>
T ComboIndexOr(const QComboBox *combo, T current)
{
    return combo->currentIndex() >= 0 ? T(combo->currentIndex()) : current;
}

// A type or norm without defaults gives a default-made row instead of an empty optional, so
// callers can index the result without testing it first.
BuildingTypeDefaultsRow CategoryDefaults(qint16 type, qint16 norm)
{
    return GetBuildingTypeDefaults(type, norm).value_or(BuildingTypeDefaultsRow{});
}

// A context without options gets one shared default object. It is a function static, so the
// returned reference stays valid and callers may keep it for the length of a method.
const TProjektOptions &OptionsOf(const ProjectContext &context)
{
    static const TProjektOptions defaults;
    return context.ProjektOptions ? *context.ProjektOptions : defaults;
}

const TProgramOptions &ProgramOptionsOf(const ProjectContext &context)
{
    static const TProgramOptions defaults;
    return context.ProgramOptions ? *context.ProgramOptions : defaults;
}

// What the dialog remembers from one opening to the next: the current tab of the upper and the
// lower page control and the hour picked in the load chart. The first opening starts at the first
// tabs and at hour 15.
struct BuildingFormState {
    int Upper = 0;
    int Lower = 0;
    int Hour = 15;
};

BuildingFormState &FormState()
{
    return Program().Slot<BuildingFormState>();
}

// One colour for each of the seven stacked bars. The eighth value of an hour, the sum, is a line
// drawn with the look's SumPen and needs no entry here.
const std::array<QColor, 7> &BarColours()
{
    static const std::array<QColor, 7> colours{QColor(128, 64, 0),  QColor(0, 128, 255), QColor(255, 128, 0),
                                               QColor(255, 220, 0), QColor(0, 160, 0),   QColor(128, 0, 128),
                                               QColor(128, 128, 128)};
    return colours;
}

} // namespace

// The code here reads these hooks but does not fill them. While an entry is empty, the zone
// commands that need it show the IDS_NOTAVAILABLE message instead of opening a dialog.
BuildingZoneDialogs &BuildingZoneDialogHooks()
{
    return Program().Slot<BuildingZoneDialogs>();
}

namespace {

// Makes a label high enough that its text, drawn centred in it, keeps the
// parts of its glyphs that reach above the font's ascent or below its
// descent (the accents of capitals): each overflow on both sides.
void FitBuildingLabelToGlyphs(QLabel &label)
{
    const QFontMetrics metrics = label.fontMetrics();
    const QRect glyphs = metrics.tightBoundingRect(label.text());
    // Glyph coordinates count from the baseline with y growing downwards, so the height above it
    // is -top. With top = -15 and an ascent of 12 the overflow is 3, and the label then needs the
    // font height plus 6.
    const int above = std::max(0, -glyphs.top() - metrics.ascent());
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1 before it is
    // compared with the descent.
    const int below = std::max(0, glyphs.bottom() + 1 - metrics.descent());
    const int overflow = std::max(above, below);
    if (overflow > 0)
        label.setMinimumHeight(std::max(label.minimumHeight(), metrics.height() + 2 * overflow));
}

// Slots are picked by type, so the callable is wrapped in a struct of its own. A bare function
// type could coincide with that of another hook and then share its slot.
struct BuildingOptimiserSlot {
    BuildingOptimiserDialog Dialog;
};
} // namespace

BuildingOptimiserDialog &BuildingOptimiserHook()
{
    return Program().Slot<BuildingOptimiserSlot>().Dialog;
}

// The three accessors hand out references into the shared slot. Writing through them, as the
// destructor and SelectHourAtAxisValue do, decides what the next dialog opens with.
int &TBuildingModifyForm::UpperPageIndex()
{
    return FormState().Upper;
}

int &TBuildingModifyForm::LowerPageIndex()
{
    return FormState().Lower;
}

int &TBuildingModifyForm::SelectedHour()
{
    return FormState().Hour;
}

// Sets up the controls without binding a building. This is why Recalculate, GetValues, ShowValues
// and several other methods test m_building before they use it.
TBuildingModifyForm::TBuildingModifyForm(QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TBuildingModifyForm)
{
    Build();
}

// Opens the dialog on a building that the caller owns. Only its address is kept, so the building
// must outlive the dialog. A room index handed in by the caller saves reading the rooms from the
// project again.
TBuildingModifyForm::TBuildingModifyForm(Building &building, const ProjectContext &context, QWidget *owner,
                                         std::optional<ProjectRoomIndex> rooms)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TBuildingModifyForm), m_building(&building), m_context(context),
      m_rooms(std::move(rooms))
{
    Build();
    // The opening reads each room once: the first calculation sums the
    // index, and the pages copy the rooms it holds.
    if (!m_rooms && m_context.Project)
        m_rooms = ProjectRoomIndex::Load(*m_context.Project, true);
    // A scope guard: when the constructor ends, by an exception too, the building loses its
    // pointer into this form's m_rooms and the held rooms are released. Without it the building
    // could keep a pointer that dangles once the dialog is gone. The index itself stays for later
    // calls of Recalculate.
    struct RoomsHeldWhileOpening {
        TBuildingModifyForm &form;
        ~RoomsHeldWhileOpening()
        {
            form.m_building->RoomsAsRead = nullptr;
            if (form.m_rooms)
                form.m_rooms->Held.clear();
        }
    } held{*this};
    building.RoomsAsRead = m_rooms ? &*m_rooms : nullptr;
    // The six values as they were on opening. OKClick compares the building with them to decide
    // whether to ask about recalculating the rooms, and puts them back when the answer is No.
    m_openPollution = building.Pollution;
    m_openWallMassMode = building.WallMassMode;
    m_openInfiltrationFactor = building.InfiltrationFactor;
    m_openn50 = building.n50;
    m_openEarthfg1 = building.Earthfg1;
    m_openEarthGw = building.EarthGw;

    // The group path names the building's group, without the separator that
    // ends it; a building of the top level has none and shows the dialog's
    // own caption in its place.
    QString path;
    if (m_context.Project)
        path = m_context.Project->GetGroupPath(ItemCode::BuildingGroup, building.GetGroup(), QStringLiteral("\\"), true);
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    setWindowTitle((path.isEmpty() ? windowTitle() : path) + QStringLiteral(" - ") + building.GetName());
    // The calculation comes before the controls are filled, because FillInputs already shows
    // results such as Volume[0], ISRGSummer and tAverage.
    Recalculate();

    // While m_ready is false, ValueChanged returns at once and the BuildingTypeChange call below
    // only sets looks, without writing half-filled controls back into the building.
    m_ready = false;
    // The remembered tab is limited to the tabs that exist: a stored 9 with six tabs gives index
    // 5.
    m_ui->PageControl->setCurrentIndex(std::clamp(UpperPageIndex(), 0, m_ui->PageControl->count() - 1));
    m_ui->PageControl2->setCurrentIndex(std::clamp(LowerPageIndex(), 0, m_ui->PageControl2->count() - 1));
    // The table must exist before FillInputs, which lists the possible parents from it. GetValues
    // and the zone dialogs use it later.
    m_buildings = std::make_unique<BuildingsTable>(m_context);

    const TProjektOptions &options = OptionsOf(m_context);
    // Norm 8 and above count as the 2023 rules. The flag chooses the visible pages here, the
    // branch taken in BuildingTypeChange and whether GetValues checks the minimum air change.
    m_rules2023 = options.Energetic.EPBDCalculationNorm >= BuildingRules2023;
    SetPageVisible(m_ui->Energy, !m_rules2023);
    SetPageVisible(m_ui->Zones, m_rules2023);
    SetPageVisible(m_ui->Reference, !m_rules2023 && building.BuildingType == OtherBuildingType);
    SetPageVisible(m_ui->Reference2023, m_rules2023);
    SetPageVisible(m_ui->SystemsTabSheet, !m_rules2023);
    SetPageVisible(m_ui->ConsumptionsTabSheet, !m_rules2023);
    m_systemsFrames[0]->setVisible(!m_rules2023);
    m_systemsVariants->setVisible(m_rules2023);
    m_renoDocsPanel->setVisible(m_rules2023);
    SetPageVisible(m_ui->BoundariesRenovationTabSheet, m_rules2023);
    SetPageVisible(m_ui->PhotoTabSheet, m_rules2023);
    SetPageVisible(m_ui->PDFTabSheet, m_rules2023);
    m_ui->SpecificHeatLossGroupBox->setVisible(!m_rules2023);
    // The same option decides in GetValues whether n50, fg1 and Gw are read back, so a hidden
    // group leaves these fields of the building alone.
    m_ui->EN12831GroupBox->setVisible(options.Heating.ByEN12831 != 0);

    FillInputs();
    InitSystemsFrames();
    {
        // Names of photos and PDF files are kept relative to the project file.
        const QString folder =
            m_context.Project ? QFileInfo(m_context.Project->GetFileName(false)).absolutePath() : QString();
        const bool fullPath = ProgramOptionsOf(m_context).ReadUseFullPath();
        m_photoPage->Init(building, folder, fullPath);
        m_pdfPage->Init(building, folder, fullPath);
        m_renoDocsPanel->Init(building);
        // The proposals follow the rooms as they are now (2023 rules only).
        if (m_rules2023)
            m_renovationPage->Init(building, m_context);
    }
    ShowValues(true);
    // Called while m_ready is still false: under the older rules it applies the looks for the
    // stored type, but it does not load the type's default values over the stored ones.
    BuildingTypeChange();
    UpdateActions();
    m_ui->CategoryLetter->setToolTip(FormatCategoryScale(options.Energetic.EPBDCalculationNorm));
    m_ready = true;
}

// The full-path choice is written only if the program's current options are still the object this
// dialog was opened with. The pages and tab controls can still be read here, because Qt deletes
// child widgets in the base class destructor, after this body has run.
TBuildingModifyForm::~TBuildingModifyForm()
{
    // The photo page's choice of full paths holds for the next dialogs.
    if (m_building && Program().ProgramOptions && Program().ProgramOptions == m_context.ProgramOptions)
        Program().ProgramOptions->WriteUseFullPath(m_photoPage->UseFullPath());
    UpperPageIndex() = m_ui->PageControl->currentIndex();
    LowerPageIndex() = m_ui->PageControl2->currentIndex();
}

void TBuildingModifyForm::Build()
{
    // setupUi creates the widgets that the steps after it use, so it has to run first. Both
    // constructors share this method, and it must not rely on a building being set.
    m_ui->setupUi(this);
    SetUpControls();
    FinishForm();
    // "Összesen" heads its column with the accent on a capital, which
    // stands above the font's ascent: its label is as high as its text.
    FitBuildingLabelToGlyphs(*m_ui->TotalCaption);
    // The renovation of structures, the photo album and the further PDF
    // files fill their pages.
    m_renovationPage = new TBuildingRenovationPage(m_ui->BoundariesRenovationTabSheetContents);
    m_renovationPage->setObjectName(QStringLiteral("RenovationPage"));
    m_ui->BoundariesRenovationLayout->addWidget(m_renovationPage);
    // Like the renovation page, this page gets the contents widget of its tab as parent. Qt
    // deletes it together with that parent, so the form has no delete for it.
    m_photoPage = new TBuildingPhotoPage(m_ui->PhotoTabSheetContents);
    m_photoPage->setObjectName(QStringLiteral("PhotoPage"));
    m_ui->PhotoLayout->addWidget(m_photoPage);
    m_pdfPage = new TBuildingPDFPage(m_ui->PDFTabSheetContents);
    m_pdfPage->setObjectName(QStringLiteral("PDFPage"));
    m_ui->PDFLayout->addWidget(m_pdfPage);
    SetUpSystemsFrames();
}

void TBuildingModifyForm::SetUpSystemsFrames()
{
    // The systems frames, all on the systems page, a tab of its own under
    // either rule set: the present state of the older rules, or the present
    // state and the two renovation variants of the 2023 rules.
    m_systemsFrames[0] = new TSystemsFrame(m_ui->Systems2023TabSheetContents);
    m_systemsFrames[0]->setObjectName(QStringLiteral("SystemsFrame1"));
    m_systemsFrames[0]->SystemsList()->setObjectName(QStringLiteral("SystemsFrame1List"));
    m_ui->Systems2023Layout->addWidget(m_systemsFrames[0]);
    auto *variants = new QWidget(m_ui->Systems2023TabSheetContents);
    variants->setObjectName(QStringLiteral("SystemsVariants"));
    m_systemsVariants = variants;
    auto *row = new QHBoxLayout(variants);
    // Entry i belongs to frame i + 1, because frame 0 is the single frame of the older rules.
    const char *names[3] = {"SystemsFrameOrig", "SystemsFrameReno1", "SystemsFrameReno2"};
    const char *titles[3] = {"IDS_SYSTEMSVARIANT+0", "IDS_SYSTEMSVARIANT+1", "IDS_SYSTEMSVARIANT+2"};
    for (int i = 0; i < 3; ++i) {
        auto *group = new QGroupBox(Tr(titles[i]), variants);
        auto *inside = new QVBoxLayout(group);
        m_systemsFrames[size_t(i + 1)] = new TSystemsFrame(group);
        m_systemsFrames[size_t(i + 1)]->setObjectName(QString::fromLatin1(names[i]));
        m_systemsFrames[size_t(i + 1)]->SystemsList()->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("List"));
        inside->addWidget(m_systemsFrames[size_t(i + 1)]);
        row->addWidget(group);
    }
    m_ui->Systems2023Layout->addWidget(variants);
    // The renovation documents under the variants' systems.
    m_renoDocsPanel = new TBuildingRenoDocsPanel(m_ui->Systems2023TabSheetContents);
    m_renoDocsPanel->setObjectName(QStringLiteral("RenoDocsPanel"));
    m_ui->Systems2023TabSheetContents->layout()->addWidget(m_renoDocsPanel);
}

void TBuildingModifyForm::InitSystemsFrames()
{
    if (!m_building)
        return;
    // Frame 0 and the first variant frame both show variant 0, one for each rule set, and only one
    // of the two is made visible. Frame 0 refreshes the results through its callback; the variant
    // frames get the variants 0, 1 and 2 and no callback.
    m_systemsFrames[0]->Init(*m_building, 0, TSystemsFrame::Recalculate, m_context, [this] { ShowValues(false); });
    for (int i = 0; i < 3; ++i)
        m_systemsFrames[size_t(i + 1)]->Init(*m_building, i, TSystemsFrame::DragSource, m_context, nullptr);
}

void TBuildingModifyForm::SetUpControls()
{
    // The summer heat-load chart: seven stacked bars and the sum line.
    HourlyLoadChartLook look;
    look.BarColours = BarColours();
    look.SumPen = QPen(QColor(32, 32, 32), 2);
    // The axis reaches past the hours 0 to 23 on both sides, which leaves room for the full width
    // of the first and the last bar.
    look.HourMin = -1;
    look.HourMax = 25;
    look.HourInterval = 3;
    look.BarWidth = 0.5;
    m_loadChart = new HourlyLoadChart(look, m_ui->CoolingChartPanel, QStringLiteral("CoolingPowerChart"));
    m_loadChart->Released = [this](double value) { SelectHourAtAxisValue(value); };

    // The lists and their headers.
    const struct {
        TListViewWithHeader *list;
        const char *header, *format, *registry;
    } lists[] = {{m_ui->RoomsList, "ListHeader1", "BuildingRoomsTitle", "BuildingRoomsTitle"},
                 {m_ui->BoundariesList, "ListHeader2", "BuildingEnergeticTitle", "BuildingEnergeticTitle"},
                 {m_ui->ConsumptionsList, "ListHeader3", "BuildingConsumptionTitle", "BuildingConsumptionTitle"}};
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (const auto &l : lists) {
        TListHeader *header = l.list->Header();
        header->setObjectName(QString::fromLatin1(l.header));
        for (QWidget *w : {static_cast<QWidget *>(l.list), static_cast<QWidget *>(header)}) {
            QFont font = w->font();
            listFont.AssignToFont(font, false);
            w->setFont(font);
        }
        header->SetFormatName(QString::fromLatin1(l.format));
        header->RegistryName = QString::fromLatin1(l.registry);
        header->StyleChanged();
        header->LoadFromRegistry(ProductKeyName());
        l.list->setRootIsDecorated(false);
        l.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // The cell texts are made from the header's Format, so a change of columns makes the existing
    // rows stale and they have to be built anew.
    m_ui->RoomsList->Header()->OnClick = [this] {
        if (m_ui->RoomsList->Header()->ChangeColumnsPropertis())
            FillRoomsList(true);
    };
    m_ui->SurfaceSumsListView->setHeaderLabels({Tr(QStringLiteral("IDS_SURFACESUMSHEADER+0")), Tr(QStringLiteral("IDS_SURFACESUMSHEADER+1"))});
    m_ui->SurfaceSumsListView->setRootIsDecorated(false);
    FitColumnsToTitles(m_ui->SurfaceSumsListView);

    // Zone actions, each list with its popup entries in the same order.
    const struct {
        // The five entries stand in the order new, modify, up, down, delete. The connect calls
        // below and UpdateActions address the actions by this index, so a changed order has to be
        // carried through there as well.
        const char *names[5];
        const char *captions[5];
        // A null entry means that the popup uses the caption from the row above; the caption also
        // serves as the action's tool tip in either case.
        const char *menus[5];
    } zoneActions[3] = {
        {{"NewZoneTypeAction", "ModifyZoneTypeAction", "MoveUpZoneTypeAction", "MoveDownZoneTypeAction",
          "DeleteZoneTypeAction"},
         {"Új profil létrehozása...", "Profil módosítása...", "Mozgatás felfelé", "Mozgatás lefelé", "Profil törlése"},
         {"Új használati feltételek szerinti zóna létrehozása...", "Használati feltételek szerinti zóna módosítása...",
          nullptr, nullptr, "Használati feltételek szerinti zóna törlése"}},
        {{"NewTermicZoneAction", "ModifyTermicZoneAction", "MoveUpTermicZoneAction", "MoveDownTermicZoneAction",
          "DeleteTermicZoneAction"},
         {"Új termikus zóna létrehozása...", "Termikus zóna módosítása...", "Mozgatás felfelé", "Mozgatás lefelé",
          "Termikus zóna törlése"},
         {"Új hőegyensúly szerinti zóna létrehozása...", "Hőegyensúly szerinti zóna módosítása...", nullptr, nullptr,
          "Hőegyensúly szerinti zóna törlése"}},
        {{"NewETZoneAction", "ModifyETZoneAction", "MoveUpETZoneAction", "MoveDownETZoneAction",
          "DeleteETZoneAction"},
         {"Új tanúsítási egység létrehozása...", "Tanúsítási egység módosítása...", "Mozgatás felfelé",
          "Mozgatás lefelé", "Tanúsítási egység törlése"},
         {nullptr, nullptr, nullptr, nullptr, nullptr}}};
    for (int l = 0; l < 3; ++l) {
        QListWidget *list = ZoneList(l);
        // With this policy Qt builds the popup from the actions added to the list widget, so the
        // order of addAction is the order in the menu.
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (int a = 0; a < 5; ++a) {
            const char *menu = zoneActions[l].menus[a];
            auto *action = new QAction(QString::fromUtf8(menu ? menu : zoneActions[l].captions[a]), this);
            action->setObjectName(QString::fromLatin1(zoneActions[l].names[a]));
            action->setToolTip(QString::fromUtf8(zoneActions[l].captions[a]));
            list->addAction(action);
            m_zoneActions[size_t(l)][size_t(a)] = action;
        }
        // The list number is captured by value, since the loop variable is gone by the time an
        // action is triggered.
        connect(m_zoneActions[size_t(l)][0], &QAction::triggered, this, [this, l] { NewZone(l); });
        connect(m_zoneActions[size_t(l)][1], &QAction::triggered, this, [this, l] { ModifyZone(l); });
        connect(m_zoneActions[size_t(l)][2], &QAction::triggered, this, [this, l] { MoveZone(l, -1); });
        connect(m_zoneActions[size_t(l)][3], &QAction::triggered, this, [this, l] { MoveZone(l, +1); });
        connect(m_zoneActions[size_t(l)][4], &QAction::triggered, this, [this, l] { DeleteZone(l); });
        connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, l] { ModifyZone(l); });
    }
    connect(m_ui->ModifyHeatedZoneButton, &QPushButton::clicked, this, [this] { ModifyHeatedZoneButtonClick(); });
    connect(m_ui->ModifyCooledZoneButton, &QPushButton::clicked, this, [this] { ModifyCooledZoneButtonClick(); });

    // Value changes: edits when they lose the focus, the others when clicked
    // or changed.
    for (QLineEdit *edit : {m_ui->OutsideSurface1, m_ui->Volume1, m_ui->Qsd1, m_ui->BuildingSurface,
                            m_ui->BuildingVolume, m_ui->AirChangeFact, m_ui->InsidePower, m_ui->ReduceFactor,
                            m_ui->ISRG1, m_ui->AirChangeFactSummer, m_ui->GivedArea, m_ui->WaterHeatingPower,
                            m_ui->LightingPower, m_ui->ReducedHMVArea, m_ui->MER, m_ui->RefHeatingArea,
                            m_ui->RefWaterHeatingArea, m_ui->RefAirChangeFact, m_ui->RefAirHeatingUsingRate})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    // QComboBox sends activated only for a choice made by the user. Filling the boxes from code
    // therefore starts no recalculation, which currentIndexChanged would do.
    for (QComboBox *combo : {m_ui->WallMassMode, m_ui->UsingMode, m_ui->Pollution, m_ui->HCalcMode, m_ui->MERMode,
                             m_ui->RefBuildingWall, m_ui->RefBuildingCeil})
        connect(combo, &QComboBox::activated, this, [this] { ValueChanged(); });
    for (QRadioButton *radio : {m_ui->SimpleISRG, m_ui->ComplexISRG, m_ui->MainBuildingCategory,
                                m_ui->PartWithOwnCategory, m_ui->FromSubBuildings})
        connect(radio, &QRadioButton::clicked, this, [this] { ValueChanged(); });
    for (QCheckBox *check : {m_ui->AAConditionsIsMet, m_ui->HeatingStokerIn, m_ui->HeatingTubesIn,
                             m_ui->WaterHeatingTubesIn, m_ui->WaterHeatingStoreIn, m_ui->NeedAiring,
                             m_ui->AiringStokerIn, m_ui->NeedCooling, m_ui->HeatingStokerIn2023,
                             m_ui->HeatingTubesIn2023, m_ui->WaterHeatingTubesIn2023})
        connect(check, &QCheckBox::clicked, this, [this] { ValueChanged(); });
    // The building type and the calculation mode have a handler of their own, because they also
    // decide default values, read-only fields and visible pages. Under the older rules that
    // handler goes on to ValueChanged itself.
    connect(m_ui->BuildingType, &QComboBox::activated, this, [this] { BuildingTypeChange(); });
    for (QRadioButton *radio : {m_ui->PermissionCalc, m_ui->ETCalc, m_ui->CalcMode0, m_ui->CalcMode1})
        connect(radio, &QRadioButton::clicked, this, [this] { BuildingTypeChange(); });
    // The drawing follows each keystroke, while the number reaches the building only when
    // GetValues next runs.
    connect(m_ui->Compass, &QLineEdit::textChanged, this, [this] { CompassChange(); });
    connect(m_ui->nSummerButton, &QPushButton::clicked, this, [this] { nSummerButtonClick(); });
    connect(m_ui->nWinterButton, &QPushButton::clicked, this, [this] { nWinterButtonClick(); });
    connect(m_ui->OptimiserButton, &QPushButton::clicked, this, [this] { OptimiserButtonClick(); });
    connect(m_ui->OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // QLabel has no signal for a double click, so the form filters the events of these labels;
    // eventFilter copies the tip of the one that was hit.
    for (QLabel *label : {m_ui->CalculatedMass, m_ui->HeatingPrimerEnergy, m_ui->WaterHeatingPrimerEnergy,
                          m_ui->LightingPrimerEnergy, m_ui->AiringPrimerEnergy, m_ui->CoolingPrimerEnergy,
                          m_ui->SolarPrimerEnergy, m_ui->CategoryLetter})
        label->installEventFilter(this);
}

bool TBuildingModifyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            HintToClipboard(label);
            // Returning true ends the event here, so the label does not handle the double click as
            // well.
            return true;
        }
    return TKVDialog::eventFilter(watched, event);
}

void TBuildingModifyForm::HintToClipboard(QLabel *label)
{
    // What is copied is the tip with its detail lines, not the figure that the label shows.
    CopyTextToClipboard(label->toolTip().toLocal8Bit());
}

void TBuildingModifyForm::SetPageVisible(QWidget *page, bool visible)
{
    // The page is offered to both tab controls, so callers need not know which of them holds it.
    // The leading :: picks the free helper function.
    for (QTabWidget *tabs : {m_ui->PageControl, m_ui->PageControl2})
        ::SetPageShown(tabs, page, visible);
}

// Tells whether the tab is available, not whether it is the current one. indexOf gives -1 in the
// control that lacks the page, and a page found in neither counts as not shown. GetValues uses the
// answer to leave the fields of a reference page that does not apply as they are.
bool TBuildingModifyForm::PageShown(QWidget *page) const
{
    for (QTabWidget *tabs : {m_ui->PageControl, m_ui->PageControl2}) {
        const int index = tabs->indexOf(page);
        if (index >= 0)
            return tabs->isTabVisible(index);
    }
    return false;
}

void TBuildingModifyForm::Recalculate()
{
    if (!m_building)
        return;
    // The room index is loaded at the first need and then reused by later calculations. Code that
    // changes rooms in the project has to reset m_rooms first, as OptimiserButtonClick does, or
    // the sums keep following the old rooms.
    if (!m_rooms && m_context.Project)
        m_rooms = ProjectRoomIndex::Load(*m_context.Project);
    m_building->Calculate(m_context, true, true, nullptr, nullptr, m_rooms ? &*m_rooms : nullptr);
}

// Carries the building into the controls and is the counterpart of GetValues. An editable field
// added here needs its line there too, otherwise the entry is shown but never taken over.
void TBuildingModifyForm::FillInputs()
{
    Building &b = *m_building;
    const TProjektOptions &options = OptionsOf(m_context);
    const qint16 norm = options.Energetic.EPBDCalculationNorm;

    m_ui->ParentID->clear();
    m_ui->ParentID->addItem(QString());
    int parentRow = 0;
    for (const BuildingsTableItem &row : m_buildings->items) {
        if (row.id == b.GetID())
            continue;
        m_ui->ParentID->addItem(row.name);
        // The row comes from count() - 1 and not from the table position, because row 0 is the
        // empty line for no parent and the building itself is left out. With the building second
        // in the table and its parent third, the parent stands in row 2.
        if (row.id == b.ParentBuildingID && b.ParentBuildingID != NoID && parentRow == 0)
            parentRow = m_ui->ParentID->count() - 1;
    }
    m_ui->ParentID->setCurrentIndex(parentRow);

    FillCombo(m_ui->WallMassMode, KeyListTexts(QStringLiteral("IDS_WALLMASSTYPES+"), 2), b.WallMassMode);
    FillCombo(m_ui->UsingMode, KeyListTexts(QStringLiteral("IDS_BUILDINGUSINGTYPES+"), 2), b.UsingMode);
    FillCombo(m_ui->Pollution, KeyListTexts(QStringLiteral("IDS_POLLUTIONTYPES+")), b.Pollution);
    m_ui->Compass->setText(QString::number(b.Compass));
    // Setting the text draws the compass through CompassChange only when the text differs from
    // what the field held, so the drawing is also made here directly.
    DrawCompass(b.Compass);
    m_ui->ComplexISRG->setChecked((b.ETFlags & DetailedSolar) != 0);
    m_ui->SimpleISRG->setChecked((b.ETFlags & DetailedSolar) == 0);
    m_ui->n50->setText(Gen(b.n50, 4));
    m_ui->fg1->setText(Gen(b.Earthfg1, 4));
    m_ui->Gw->setText(Gen(b.EarthGw, 4));
    m_ui->OutsideSurface0->setText(Gen(b.OutsideSurface[0], 4));
    m_ui->Volume0->setText(Gen(b.Volume[0], 4));
    m_ui->OutsideSurface1->setText(Gen(b.OutsideSurface[1], 5));
    m_ui->Volume1->setText(Gen(b.Volume[1], 5));
    m_ui->Qsd1->setText(Gen(b.QSIDSum, 5));
    m_ui->BuildingSurface->setText(Gen(b.BuildingSurface, 5));
    m_ui->BuildingVolume->setText(Gen(b.BuildingVolume, 5));

    QStringList categories = KeyListTexts(QStringLiteral("IDS_BUILDINGEPBDCATEGORY+"), StandardTypeCount);
    categories << Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_BUILDINGEPBDCATEGORY+"), OtherBuildingType));
    // The index is capped at the line after the five standard types: type 3 stays 3, and type 127
    // gives min(127, 5) = 5.
    FillCombo(m_ui->BuildingType, categories, std::min<int>(b.BuildingType, StandardTypeCount));
    // Two bits feed three radio buttons: 0x1 alone checks PartWithOwnCategory, 0x1 with 0x4 checks
    // FromSubBuildings, and without 0x1 the building counts as the main category whatever 0x4
    // says.
    const bool ownCategory = (b.ETFlags & PartOwnCategory) != 0;
    m_ui->MainBuildingCategory->setChecked(!ownCategory);
    m_ui->FromSubBuildings->setChecked(ownCategory && (b.ETFlags & PartsSummed) != 0);
    m_ui->PartWithOwnCategory->setChecked(ownCategory && (b.ETFlags & PartsSummed) == 0);
    // Two pairs of radio buttons show the one CalcMode, and both are filled here.
    // BuildingTypeChange reads the pair that belongs to the rules in force: PermissionCalc under
    // the older ones, CalcMode1 under the 2023 ones.
    m_ui->PermissionCalc->setChecked(b.CalcMode == 0);
    m_ui->ETCalc->setChecked(b.CalcMode != 0);
    m_ui->CalcMode0->setChecked(b.CalcMode == 0);
    m_ui->CalcMode1->setChecked(b.CalcMode != 0);
    FillCombo(m_ui->HCalcMode,
              {QStringLiteral("H=72000 hK, Z=4400 h értékkel"), QStringLiteral("Min. 8 K höm. kül. alapján"),
               QStringLiteral("Tényleges hőm. kül. alapján")},
              b.HCalcMode);
    const qint16 variant = options.GetNormVariant();
    m_ui->CalcNorm->setText(Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_EPBDCALCNORMS+"), norm)) +
                            QStringLiteral(". ") +
                            Tr(variant == 1 ? "ID_ETDOC140" : variant == 2 ? "ID_ETDOC147" : "ID_ETDOC148"));
    SetLabelColour(m_ui->CalcNorm, options.IsTodaysEPBDLimit() && options.IsCurrentEPBDLimit()
                                       ? palette().color(QPalette::WindowText)
                                       : QColor(Qt::red));
    FillCombo(m_ui->MERMode,
              {QStringLiteral("Számolja az épületre"), QStringLiteral("Megadja az épületre"),
               QStringLiteral("Hivatkozzon tanúsítványra"), QStringLiteral("Nem teljesül")},
              b.MERMode);
    m_ui->MER->setText(Gen(b.MER, 5));
    m_ui->AAConditionsIsMet->setChecked(b.AAConditionsIsMet != 0);
    m_ui->GivedArea->setText(Gen(b.GivedArea, 5));
    m_ui->AirChangeFact->setText(Gen(b.AirChangeFact, 5));
    m_ui->WaterHeatingPower->setText(Gen(b.WaterHeatingPower, 5));
    m_ui->LightingPower->setText(Gen(b.LightingPower, 5));
    m_ui->InsidePower->setText(Gen(b.InsidePower, 5));
    m_ui->ReduceFactor->setText(Gen(b.ReduceFactor, 5));
    m_ui->ReducedHMVArea->setText(Gen(b.ReducedHMVArea, 5));
    m_ui->ISRG1->setText(Gen(b.QSID, 5));
    m_ui->AirChangeFactSummer->setText(Gen(b.AirChangeFactSummer, 5));
    // The text is the range that GetValues accepts for the reduce factor, for example "0.9 - 1"
    // with a default of 0.9. Type 127 has no default to show.
    if (b.BuildingType < StandardTypeCount)
        m_ui->DefaultReduceFactor->setText(
            Gen(CategoryDefaults(b.BuildingType, norm)[DefaultReduceFactor], 5) + QStringLiteral(" - 1"));
    m_ui->ISRGSummer0->setText(Fixed(b.ISRGSummer * 0.001 / 24, 3));
    m_ui->AverageTemp->setText(Fixed(b.tAverage, 1));

    m_ui->RefHeatingArea->setText(Gen(b.RefBuilding.HeatingArea, 5));
    m_ui->RefWaterHeatingArea->setText(Gen(b.RefBuilding.WaterHeatingArea, 5));
    m_ui->RefAirChangeFact->setText(Gen(b.RefBuilding.AirChangeFact, 5));
    m_ui->RefAirHeatingUsingRate->setText(Gen(b.RefBuilding.AirHeatingUsingRate, 5));
    const std::array<QCheckBox *, 7> flags{m_ui->HeatingStokerIn,     m_ui->HeatingTubesIn, m_ui->WaterHeatingTubesIn,
                                           m_ui->WaterHeatingStoreIn, m_ui->NeedAiring,     m_ui->AiringStokerIn,
                                           m_ui->NeedCooling};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i]->setChecked((b.RefBuilding.Flags & ReferenceFlagBits[i]) != 0);
    const std::array<QCheckBox *, 4> flags2023{m_ui->HeatingStokerIn2023, m_ui->HeatingTubesIn2023,
                                               m_ui->WaterHeatingTubesIn2023, m_ui->MoreAs10Rad};
    for (size_t i = 0; i < flags2023.size(); ++i)
        flags2023[i]->setChecked((b.RefBuilding.Flags & Reference2023FlagBits[i]) != 0);
    const QStringList mass{QStringLiteral("gyengén"), QStringLiteral("közepesen"), QStringLiteral("erősen")};
    FillCombo(m_ui->RefBuildingWall, mass, b.RefBuilding2023.WallType);
    FillCombo(m_ui->RefBuildingCeil, mass, b.RefBuilding2023.CeilType);
    FillCombo(m_ui->RefnFilt, KeyListTexts(QStringLiteral("IDS_WINDOWLEAKINGCAT+")), b.RefBuilding2023.nFiltType);
    FillCombo(m_ui->CoolingRefSEER, KeyListTexts(QStringLiteral("IDS_COOLINGREFSEER+")), b.RefBuilding2023.CoolingSEERType);

    QString massHint;
    if (m_context.Project) {
        std::vector<HeatMassTableItem> rows;
        b.FillHeatMassTable(*m_context.Project, rows);
        for (const HeatMassTableItem &row : rows)
            massHint += row.Name + QStringLiteral(": ") + Gen(row.GetHeatMass(), 4) + QStringLiteral(" kg\n");
    }
    m_ui->CalculatedMass->setToolTip(massHint);
    FillZoneLists();
}

// WindowText is the palette role in which a label draws its text. The palette is copied, changed
// and set again, since palette() gives read-only access.
void TBuildingModifyForm::SetLabelColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

void TBuildingModifyForm::SetStatus(const QString &text)
{
    m_ui->StatusBar->setText(text);
}

void TBuildingModifyForm::ReadEdit(QLineEdit *edit, int mode, float &target)
{
    // When ReadEditValue refuses the text it throws an Exception. The assignment then does not
    // happen, so target keeps its old value, and the catch in GetValues reports the refusal.
    target = ReadEditValue(edit, mode);
}

// Takes the entries over one after another. Those read before a refused one already hold their new
// values when the method returns false, and false tells ValueChanged not to recalculate and
// OKClick not to close. BuildingType and CalcMode are not read here; BuildingTypeChange stores
// them.
bool TBuildingModifyForm::GetValues()
{
    if (!m_building)
        return false;
    Building &b = *m_building;
    const TProjektOptions &options = OptionsOf(m_context);
    const qint16 norm = options.Energetic.EPBDCalculationNorm;
    SetStatus(QString());
    try {
        // The parent, refused when it would make the building a part of
        // itself. The walk keeps the buildings it has passed, so a stored
        // loop above the new parent ends it as well.
        b.ParentBuildingID = NoID;
        // The combo box holds names only, so the parent is looked up by its name. The building
        // itself is skipped, the first match is taken, and the empty first row means no parent.
        const QString parentName = m_ui->ParentID->currentText();
        for (const BuildingsTableItem &row : m_buildings->items)
            if (!parentName.isEmpty() && row.name == parentName && row.id != b.GetID()) {
                b.ParentBuildingID = row.id;
                break;
            }
        if (b.ParentBuildingID != NoID) {
            // The building's own row follows the choice in both branches, because the cycle test
            // and the ET zone dialog work from m_buildings and not from the building.
            for (BuildingsTableItem &row : m_buildings->items)
                if (row.id == b.GetID())
                    row.parentID = b.ParentBuildingID;
            if (WouldCreateParentCycle(m_buildings->Tree(), b.GetID(), b.ParentBuildingID)) {
                // The parent is cleared before the throw, so a refused choice does not stay in the
                // building. An example of a refusal: B is a part of A, and B is now chosen as the
                // parent of A.
                b.ParentBuildingID = NoID;
                m_ui->ParentID->setFocus();
                throw Exception(Tr("IDS_ROUNDINBUILDINGSREF"));
            }
        } else {
            for (BuildingsTableItem &row : m_buildings->items)
                if (row.id == b.GetID())
                    row.parentID = NoID;
        }

        b.Pollution = ComboIndexOr(m_ui->Pollution, b.Pollution);
        b.WallMassMode = ComboIndexOr(m_ui->WallMassMode, b.WallMassMode);
        b.UsingMode = ComboIndexOr(m_ui->UsingMode, b.UsingMode);
        // The angle is cut towards zero to a whole degree: 89.9 is stored as 89.
        b.Compass = qint16(std::trunc(ReadEditValue(m_ui->Compass, PV_ANY)));
        // The flags are built from zero out of the radio buttons, so a bit that was set before
        // goes away when its button is no longer chosen.
        b.ETFlags = 0;
        if (options.Heating.ByEN12831) {
            ReadEdit(m_ui->n50, PV_NONNEGATIVE, b.n50);
            ReadEdit(m_ui->fg1, PV_NONNEGATIVE, b.Earthfg1);
            ReadEdit(m_ui->Gw, PV_NONNEGATIVE, b.EarthGw);
        }
        if (m_ui->PartWithOwnCategory->isChecked())
            b.ETFlags |= PartOwnCategory;
        if (m_ui->FromSubBuildings->isChecked())
            b.ETFlags |= PartOwnCategory | PartsSummed;
        b.HCalcMode = ComboIndexOr(m_ui->HCalcMode, b.HCalcMode);
        if (m_ui->ComplexISRG->isChecked())
            b.ETFlags |= DetailedSolar;

        ReadEdit(m_ui->OutsideSurface1, PV_ANY, b.OutsideSurface[1]);
        ReadEdit(m_ui->Volume1, PV_ANY, b.Volume[1]);
        ReadEdit(m_ui->Qsd1, PV_ANY, b.QSIDSum);
        ReadEdit(m_ui->BuildingSurface, PV_NONNEGATIVE, b.BuildingSurface);
        ReadEdit(m_ui->BuildingVolume, PV_NONNEGATIVE, b.BuildingVolume);
        // The ratio is worked out only when both figures are positive, which keeps a zero volume
        // from being divided by. 600 and 2000 give 0.3; a missing figure gives 0.
        b.BuildingAperV =
            b.BuildingSurface > 0 && b.BuildingVolume > 0 ? b.BuildingSurface / b.BuildingVolume : 0.0f;

        b.MERMode = ComboIndexOr(m_ui->MERMode, b.MERMode);
        // In mode 0 the share is calculated, and ShowValues may have put "-" into the field, which
        // is no number, so the field is not read. Mode 3 stores 0, and modes 1 and 2 read the
        // field.
        if (b.MERMode != 0) {
            if (b.MERMode == 3)
                b.MER = 0;
            else
                ReadEdit(m_ui->MER, PV_NONNEGATIVE, b.MER);
        }
        b.AAConditionsIsMet = m_ui->AAConditionsIsMet->isChecked() ? 1 : 0;
        ReadEdit(m_ui->GivedArea, PV_NONNEGATIVE, b.GivedArea);
        ReadEdit(m_ui->AirChangeFact, PV_NONNEGATIVE, b.AirChangeFact);
        ReadEdit(m_ui->WaterHeatingPower, PV_NONNEGATIVE, b.WaterHeatingPower);
        ReadEdit(m_ui->InsidePower, PV_NONNEGATIVE, b.InsidePower);
        ReadEdit(m_ui->LightingPower, PV_NONNEGATIVE, b.LightingPower);
        ReadEdit(m_ui->ReduceFactor, PV_NONNEGATIVE, b.ReduceFactor);
        // isHidden is true only when the field itself was hidden, here by ApplyEnergyLooks.
        // isVisible would also be false while another tab is in front, and the entry would then be
        // skipped.
        if (!m_ui->ReducedHMVArea->isHidden())
            ReadEdit(m_ui->ReducedHMVArea, PV_NONNEGATIVE, b.ReducedHMVArea);

        // For a standard type the default is also the lowest value allowed: with a default of 0.9,
        // an entry of 0.85 is refused and 0.95 is taken. Type 127 accepts the whole range from 0
        // to 1.
        const float lowest =
            b.BuildingType < StandardTypeCount ? CategoryDefaults(b.BuildingType, norm)[DefaultReduceFactor] : 0.0f;
        if (b.ReduceFactor < lowest || b.ReduceFactor > 1) {
            m_ui->ReduceFactor->setFocus();
            throw Exception(Tr("IDS_WRONGVALUE"));
        }
        ReadEdit(m_ui->ISRG1, PV_ANY, b.QSID);
        ReadEdit(m_ui->AirChangeFactSummer, PV_NONNEGATIVE, b.AirChangeFactSummer);

        // Cleared once before the two pages are read, since each of them adds its bits to the same
        // field. With neither page shown the flags stay 0.
        b.RefBuilding.Flags = 0;
        if (PageShown(m_ui->Reference)) {
            ReadEdit(m_ui->RefAirHeatingUsingRate, PV_NONNEGATIVE, b.RefBuilding.AirHeatingUsingRate);
            ReadEdit(m_ui->RefHeatingArea, PV_NONNEGATIVE, b.RefBuilding.HeatingArea);
            ReadEdit(m_ui->RefAirChangeFact, PV_NONNEGATIVE, b.RefBuilding.AirChangeFact);
            ReadEdit(m_ui->RefWaterHeatingArea, PV_NONNEGATIVE, b.RefBuilding.WaterHeatingArea);
            const std::array<QCheckBox *, 7> flags{m_ui->HeatingStokerIn,     m_ui->HeatingTubesIn,
                                                   m_ui->WaterHeatingTubesIn, m_ui->WaterHeatingStoreIn,
                                                   m_ui->NeedAiring,          m_ui->AiringStokerIn,
                                                   m_ui->NeedCooling};
            for (size_t i = 0; i < flags.size(); ++i)
                if (flags[i]->isChecked())
                    b.RefBuilding.Flags |= ReferenceFlagBits[i];
        }
        if (PageShown(m_ui->Reference2023)) {
            b.RefBuilding2023.WallType = ComboIndexOr(m_ui->RefBuildingWall, b.RefBuilding2023.WallType);
            b.RefBuilding2023.CeilType = ComboIndexOr(m_ui->RefBuildingCeil, b.RefBuilding2023.CeilType);
            b.RefBuilding2023.nFiltType = ComboIndexOr(m_ui->RefnFilt, b.RefBuilding2023.nFiltType);
            const std::array<QCheckBox *, 4> flags{m_ui->HeatingStokerIn2023, m_ui->HeatingTubesIn2023,
                                                   m_ui->WaterHeatingTubesIn2023, m_ui->MoreAs10Rad};
            for (size_t i = 0; i < flags.size(); ++i)
                if (flags[i]->isChecked())
                    b.RefBuilding.Flags |= Reference2023FlagBits[i];
            b.RefBuilding2023.CoolingSEERType = ComboIndexOr(m_ui->CoolingRefSEER, b.RefBuilding2023.CoolingSEERType);
        }
        // The minimum is checked only in CalcMode 1, because in mode 0 ApplyEnergyLooks makes the
        // air change of a standard type read-only. An entry of 0.4 against a minimum of 0.5 is
        // refused with "(0.4 < 0.5)" after the message.
        if (!m_rules2023 && b.BuildingType < StandardTypeCount && b.CalcMode == 1) {
            const float minimum = CategoryDefaults(b.BuildingType, norm)[DefaultAirChange];
            if (minimum > b.AirChangeFact) {
                m_ui->AirChangeFact->setFocus();
                throw Exception(Tr("IDS_AIRCHANGEMINIMIMERROR") + QStringLiteral(" (") + Gen(b.AirChangeFact, 5) +
                                QStringLiteral(" < ") + Gen(minimum, 5) + QStringLiteral(")"));
            }
        }
    } catch (const Exception &e) {
        SetStatus(e.Message());
        return false;
    }
    return true;
}

void TBuildingModifyForm::ValueChanged()
{
    if (!m_ready || !GetValues())
        return;
    Recalculate();
    ShowValues(false);
    UpdateActions();
}

void TBuildingModifyForm::OKClick()
{
    if (!GetValues())
        return;
    Building &b = *m_building;
    // Six values that matter to the building's rooms are compared with those on opening. If one
    // differs and the building has rooms, the user decides: Yes recalculates the rooms, No
    // restores all six values, and Cancel returns to the open dialog with the edits kept.
    const bool changed = b.Pollution != m_openPollution || b.WallMassMode != m_openWallMassMode ||
                         b.InfiltrationFactor != m_openInfiltrationFactor || b.n50 != m_openn50 ||
                         b.Earthfg1 != m_openEarthfg1 || b.EarthGw != m_openEarthGw;
    if (b.GetRoomCount() > 0 && changed) {
        const int answer = ShowMessageBox(this, Tr("IDS_ROOMSRECALC"), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES && m_context.Project) {
            // A failed recalculation is reported, but it does not hold the dialog open; the method
            // goes on to the last calculation and accepts.
            QString failure;
            if (!b.RecalculateOwnRooms(*m_context.Project, m_context.ProjektOptions, &failure,
                                       m_rooms ? &*m_rooms : nullptr))
                ShowMessageBox(this, failure, MB_ICONEXCLAMATION | MB_OK);
        } else if (answer == IDNO) {
            b.Pollution = m_openPollution;
            b.WallMassMode = m_openWallMassMode;
            b.InfiltrationFactor = m_openInfiltrationFactor;
            b.n50 = m_openn50;
            b.Earthfg1 = m_openEarthfg1;
            b.EarthGw = m_openEarthGw;
        }
    }
    // Calculated once more because either answer can make the earlier results stale: Yes changes
    // the rooms, and No changes the six values.
    Recalculate();
    accept();
}

void TBuildingModifyForm::closeEvent(QCloseEvent *event)
{
    // Closing without OK passes through the program's confirmation. The action starts as caHide,
    // and when it comes back as caNone the event is ignored, so the dialog stays open.
    if (result() != QDialog::Accepted && Program().ProgramOptions) {
        TCloseAction action = caHide;
        Program().ProgramOptions->ConfirmFormClose(mrCancel, action);
        if (action == caNone) {
            event->ignore();
            return;
        }
    }
    TKVDialog::closeEvent(event);
}

void TBuildingModifyForm::BuildingTypeChange()
{
    if (!m_building)
        return;
    Building &b = *m_building;
    const TProjektOptions &options = OptionsOf(m_context);
    const qint16 norm = options.Energetic.EPBDCalculationNorm;
    // Under the 2023 rules only the calculation mode is taken over. No defaults are loaded and
    // nothing is recalculated at this point.
    if (m_ready && m_rules2023) {
        b.CalcMode = m_ui->CalcMode1->isChecked() ? 1 : 0;
        return;
    }
    // Skipped during the constructor's call, where loading defaults would replace the stored
    // figures of the building.
    if (m_ready && !m_rules2023) {
        const int index = m_ui->BuildingType->currentIndex();
        // Index 5 of the combo box is stored as type 127; an empty choice leaves the type as it
        // is.
        if (index >= 0)
            b.BuildingType = qint16(index == StandardTypeCount ? OtherBuildingType : index);
        b.ETFlags = 0;
        if (m_ui->PartWithOwnCategory->isChecked())
            b.ETFlags |= PartOwnCategory;
        if (m_ui->FromSubBuildings->isChecked())
            b.ETFlags |= PartOwnCategory | PartsSummed;
        if (m_ui->ComplexISRG->isChecked())
            b.ETFlags |= DetailedSolar;
        // The mode has to be stored before ApplyEnergyLooks, which reads it to decide whether the
        // air change may be edited. GetValues does not read it again.
        b.CalcMode = m_ui->PermissionCalc->isChecked() ? 0 : 1;
        if (b.BuildingType < StandardTypeCount) {
            // The defaults go into the edit fields and not into the building. ValueChanged at the
            // end reads them back like typed entries, so they pass the same checks.
            const BuildingTypeDefaultsRow d = CategoryDefaults(b.BuildingType, norm);
            m_ui->AirChangeFact->setText(Gen(d[DefaultAirChange], 5));
            m_ui->InsidePower->setText(Gen(d[DefaultInsidePower], 5));
            m_ui->WaterHeatingPower->setText(Gen(d[DefaultWaterHeating], 5));
            m_ui->LightingPower->setText(Gen(d[DefaultLighting], 5));
            // With this option set, the user's own reduce factor survives a change of type.
            // GetValues still holds it against the lower limit of the new type and can refuse it.
            if (!ProgramOptionsOf(m_context).NotChangeReduceFactor)
                m_ui->ReduceFactor->setText(Gen(d[DefaultReduceFactor], 5));
            m_ui->DefaultReduceFactor->setText(Gen(d[DefaultReduceFactor], 5) + QStringLiteral(" - 1"));
        } else {
            m_ui->DefaultReduceFactor->clear();
        }
        // The looks come before ValueChanged, because GetValues depends on them: it skips
        // ReducedHMVArea while that field is hidden and reads the Reference page only while its
        // tab is shown.
        ApplyEnergyLooks();
        ValueChanged();
    }
    // This is also the path of the constructor's call, which needs the looks but must change no
    // value.
    if (!m_rules2023)
        ApplyEnergyLooks();
}

void TBuildingModifyForm::ApplyEnergyLooks()
{
    const Building &b = *m_building;
    const qint16 norm = OptionsOf(m_context).Energetic.EPBDCalculationNorm;
    const bool other = b.BuildingType == OtherBuildingType;
    const bool standard = b.BuildingType < StandardTypeCount;
    SetPageVisible(m_ui->Reference, other);
    for (QLabel *label : {m_ui->Label46, m_ui->Label64, m_ui->Label84}) {
        QFont font = label->font();
        font.setBold(other);
        label->setFont(font);
    }
    // The caption is bold under the condition that leaves AirChangeFact editable below: type 127
    // or CalcMode 1. A building of type 2 in CalcMode 0 gets a plain caption and a read-only
    // field.
    QFont airFont = m_ui->Label42->font();
    airFont.setBold(other || b.CalcMode == 1);
    m_ui->Label42->setFont(airFont);
    const auto readOnly = [](QLineEdit *edit, bool on) {
        edit->setReadOnly(on);
        SetEditReadOnlyLook(edit, on);
    };
    readOnly(m_ui->AirChangeFact, standard && b.CalcMode == 0);
    for (QLineEdit *edit : {m_ui->WaterHeatingPower, m_ui->LightingPower, m_ui->InsidePower})
        readOnly(edit, standard);
    readOnly(m_ui->MER, b.MERMode == 0 || b.MERMode == 2);
    // The reduced area applies to building type 0 from norm 5 on. Hiding the field is more than a
    // matter of looks, since GetValues then leaves the stored area untouched.
    const bool reducedArea = norm >= 5 && b.BuildingType == 0;
    for (QWidget *w : {static_cast<QWidget *>(m_ui->ReducedHMVArea), static_cast<QWidget *>(m_ui->ReducedHMVAreaLabel),
                       static_cast<QWidget *>(m_ui->ReducedHMVAreaUnit)})
        w->setHidden(!reducedArea);
}

void TBuildingModifyForm::CompassChange()
{
    try {
        DrawCompass(ReadEditValue(m_ui->Compass, PV_ANY));
    } catch (const Exception &) {
        // An unfinished entry leaves the drawing as it was.
    }
}

void TBuildingModifyForm::DrawCompass(double angle)
{
    QLabel *image = m_ui->CompassImage;
    // The label may still be small before its layout has run, so the drawing is at least 100
    // pixels wide and high.
    const int width = std::max(image->width(), 100);
    const int height = std::max(image->height(), 100);
    QPixmap pixmap(width, height);
    pixmap.fill(palette().color(QPalette::Button));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // fmod keeps the sign of the angle: 370 gives 10 and -90 stays -90, which the sine and cosine
    // below handle as they are.
    const double a = std::fmod(angle, 360.0);
    const double theta = -a * std::numbers::pi / 180;
    const QPointF centre(width / 2.0, height / 2.0);
    const double u = height / 10.0;
    // The unit vector from the centre to the tip of the arrow, in screen coordinates where y grows
    // downwards. Angle 0 gives (0, -1), straight up, and angle 90 gives (-1, 0), to the left. The
    // side vector stands at right angles to it.
    const QPointF along(std::sin(theta), -std::cos(theta));
    const QPointF side(std::cos(theta), std::sin(theta));
    // Whole pixels, so that angles a full turn apart draw the same.
    const auto at = [&](double d, double s = 0) { return (centre + d * along + s * side).toPoint(); };
    painter.drawLine(at(3 * u), at(-3 * u));
    // Three short strokes on one side of the shaft mark the tail; the two lines after them form
    // the arrowhead. Lengths are in tenths of the image height, so the arrow covers six tenths of
    // it.
    for (double d : {-3 * u, -2 * u, -u})
        painter.drawLine(at(d), at(d, u));
    painter.drawLine(at(3 * u), at(2 * u, u / 2));
    painter.drawLine(at(3 * u), at(2 * u, -u / 2));
    const QString north = Tr("IDS_COMPASSLIST").section(QLatin1Char(';'), 0, 0);
    // The letter stands beside the tip, turned by 30 degrees from the arrow, or by 45 degrees
    // where theta lies between -3 and -1 radians. That is the case for angles from about 58 to 171
    // degrees, so 90 takes the wider turn and 30 the narrower one.
    const double phi = theta > -3 && theta < -1 ? std::numbers::pi / 4 : std::numbers::pi / 6;
    // The centre of the letter, 3.5 units from the middle of the image and so just beyond the tip
    // at 3 units. The text is centred in a square of two units a side around it.
    const QPointF letter = centre + 3.5 * u * QPointF(std::sin(theta + phi), -std::cos(theta + phi));
    painter.drawText(QRectF(QPointF(letter.toPoint()) - QPointF(u, u), QSizeF(2 * u, 2 * u)), Qt::AlignCenter, north);
    // The painter has to be finished before the pixmap is handed to the label, since a pixmap
    // should not be copied while it is being painted on.
    painter.end();
    image->setPixmap(pixmap);
}

void TBuildingModifyForm::nSummerButtonClick()
{
    QString airChange;
    if (!RunTnSummerTable(parentWidget(), OptionsOf(m_context).Energetic.EPBDCalculationNorm, airChange))
        return;
    m_ui->AirChangeFactSummer->setText(airChange);
    // Setting the text from code does not send editingFinished, so the change has to be passed on
    // by hand.
    ValueChanged();
}

void TBuildingModifyForm::nWinterButtonClick()
{
    ShowHelp(NightAirChangeHelp);
}

void TBuildingModifyForm::OptimiserButtonClick()
{
    const BuildingOptimiserDialog &optimiser = BuildingOptimiserHook();
    if (!optimiser) {
        ShowMessageBox(this, Tr("IDS_NOTAVAILABLE"), MB_ICONINFORMATION | MB_OK);
        return;
    }
    optimiser(this, *m_building);
    // A variant applied there changed the building, its rooms and systems in
    // the project: the pages show what they hold now.
    if (Program().Project != m_context.Project)
        return;
    // The index describes the rooms as they were before the optimiser ran. Dropping it makes
    // Recalculate load them from the project again.
    m_rooms.reset();
    Recalculate();
    ShowValues(true);
    for (TSystemsFrame *frame : m_systemsFrames)
        if (frame)
            frame->FillList();
}

// ---- Results ---------------------------------------------------------------------

void TBuildingModifyForm::ShowValues(bool full)
{
    if (!m_building)
        return;
    // Shows what the last calculation left in the building and does not calculate itself, so
    // Recalculate has to come first. With full set, the rows of the rooms and boundaries lists are
    // built anew; otherwise existing rows get new texts.
    Building &b = *m_building;
    const TProjektOptions &options = OptionsOf(m_context);
    const QColor normal = palette().color(QPalette::WindowText);

    // The figures the rooms give: a variant applied in the optimiser or an
    // undone one changes them, so they follow every calculation.
    m_ui->CalculatedMass->setText(Gen(b.SpecificHeatingMass, 4));
    m_ui->SpecificHeatCapacity->setText(Gen(b.SpecificHeatCapacity, 4));
    m_ui->HeatingPowerSum->setText(Gen(b.HeatingPower / 1000, 6));
    m_ui->RadiatorsPowerSum->setText(Gen(b.RadiatorsPowerSum / 1000, 6));
    m_ui->FloorHeatingsPowerSum->setText(Gen(b.FloorHeatingsPowerSum / 1000, 6));
    m_ui->FloorHeatingsOversidePowerSum->setText(Gen(b.FloorHeatingsOversidePowerSum / 1000, 6));
    m_ui->OneTubeRadiatorsPowerSum->setText(Gen(b.OneTubeRadiatorsPowerSum / 1000, 6));
    m_ui->OutsideSurface0->setText(Gen(b.OutsideSurface[0], 4));
    m_ui->Volume0->setText(Gen(b.Volume[0], 4));
    m_ui->OutsideSurface2->setText(Gen(b.TotalOutsideSurface(), 4));
    m_ui->Volume2->setText(Gen(b.TotalVolume(), 4));
    float own = 0;
    const float top = m_context.Project ? b.GetTopAperV(*m_context.Project, &own) : 0.0f;
    // Without a project there is no building above to ask, so the ratio is worked out from this
    // building alone, with 0 for an empty volume.
    if (!m_context.Project)
        own = b.TotalVolume() > 0 ? b.TotalOutsideSurface() / b.TotalVolume() : 0.0f;
    const float topRatio = m_context.Project ? top : own;
    // The second figure appears only when the two ratios differ: 0.62 and 0.71 are shown as "0.62
    // (0.71)", two equal ones as a single number.
    m_ui->CalculatedAperV->setText(topRatio == own ? Gen(topRatio, 4)
                                                   : Gen(topRatio, 4) + QStringLiteral(" (") + Gen(own, 4) +
                                                         QStringLiteral(")"));
    m_ui->BuildingAperV->setText(Gen(b.BuildingAperV, 4));
    m_ui->Qsd0->setText(Gen(b.ISRGSum * 0.001, 4));
    // The calculated gain is scaled by 0.001 before the entered one is added, because the entry is
    // already in the scale shown: 5000 and 12 give 17.
    m_ui->Qsd2->setText(Gen(b.ISRGSum * 0.001 + b.QSIDSum, 4));
    m_ui->SpecificLoss0->setText(Gen(b.SpecificLoss[0], 3));
    // The requirement as the certificate and the export give it.
    const BuildingRequirement requirement = b.GetRequirement(options, m_context.Project);
    const int level = requirement.Level;
    m_ui->SpecificLoss1->setText(Gen(requirement.SpecificLossLimit, 3));
    // q worked out from the figures beside it: the solar gain above counts
    // with the building's utilisation factor.
    m_ui->SpecificLossFormula->setText(
        b.TotalVolume() > 0 ? SafeFormat(Tr("IDS_SPECIFICLOSSFORMULA"),
                                         {Fixed(b.EnergeticPower, 1), Fixed(b.GetRadiationUtilizationFactor(), 2),
                                          Fixed(b.ISRGSum * 0.001 + b.QSIDSum, 0), Gen(b.TotalVolume(), 4)})
                            : QString());
    m_ui->SpecificLoss1->setToolTip(LimitLevelsHint(b.SpecificLoss, 3, QStringLiteral("W/m³K")));

    m_ui->ISRG0->setText(Fixed(b.ISRG * 0.001 / 24, 3));
    // The stored ISRG is divided by 1000 and by 24 for display, so 48000 appears as 2.000. QSID is
    // an entry in the displayed scale and is added without conversion.
    m_ui->ISRG2->setText(Fixed(b.ISRG * 0.001 / 24 + b.QSID, 3));
    m_ui->CalculatedArea->setText(Fixed(b.CalcArea, 2));
    m_ui->ISRGSummer0->setText(Fixed(b.ISRGSummer * 0.001 / 24, 3));
    m_ui->AverageTemp->setText(Fixed(b.tAverage, 1));
    // A sum of primary energy that lacks a part shows none of its figures:
    // "-" for the E_P, the renewable sum and the share calculated of them
    // (mode 0), and for each kind that lacks its system's part, whose tip
    // says what it lacks; the comment below the class says it of the whole.
    const std::vector<SystemSumGap> gaps = b.GetSystemSumGaps(&options, m_context.Project);
    const bool complete = gaps.empty();
    if (b.MERMode == 2 || (b.MERMode == 0 && complete))
        m_ui->MER->setText(Gen(b.MER, 5));
    else if (b.MERMode == 0)
        m_ui->MER->setText(QStringLiteral("-"));
    m_ui->MER->setHidden(b.MERMode == 3);
    m_ui->MERLabel->setHidden(b.MERMode == 3);
    // Repeated from ApplyEnergyLooks, because a new MERMode arrives through ValueChanged, which
    // does not call that method.
    m_ui->MER->setReadOnly(b.MERMode == 0 || b.MERMode == 2);
    SetEditReadOnlyLook(m_ui->MER, b.MERMode == 0 || b.MERMode == 2);

    m_ui->dTWinter->setText(Fixed(b.dTWinter, 1));
    m_ui->TempGrad->setText(Fixed(b.TempGrad, 0));
    m_ui->HeatingHours->setText(Fixed(b.HeatingHours, 0));
    m_ui->HeatingEnergy->setText(Gen(b.HeatingEnergy * 0.001, 4));
    m_ui->HeatingEnergy2->setText(Gen(b.GetSpecificValue(), 4));
    m_ui->AiringNettoEnergy->setText(Gen(b.AiringNettoEnergy * 0.001, 4));
    m_ui->dTSummer->setText(Fixed(b.dTSummer, 1));
    m_ui->dtSummerLimit->setText(Fixed(b.GetDTSummerLimit(), 1));
    SetLabelColour(m_ui->dTSummer, b.dTSummer > b.GetDTSummerLimit() ? QColor(Qt::red) : normal);

    const struct {
        QLabel *label;
        // The number by which GetPrimaryEnergyByKind and SumKindWhole know the kind of energy. The
        // rows follow the labels and not these numbers: lighting is 9 and stands before airing
        // with 7.
        qint16 kind;
    } kinds[] = {{m_ui->HeatingPrimerEnergy, 5}, {m_ui->WaterHeatingPrimerEnergy, 6}, {m_ui->LightingPrimerEnergy, 9},
                 {m_ui->AiringPrimerEnergy, 7},  {m_ui->CoolingPrimerEnergy, 8},      {m_ui->SolarPrimerEnergy, 10}};
    for (const auto &k : kinds) {
        if (!SumKindWhole(gaps, k.kind)) {
            k.label->setText(QStringLiteral("-"));
            k.label->setToolTip(b.SystemSumGapLines(SumGapsOfKind(gaps, k.kind)).join(QLatin1Char('\n')));
            SetLabelColour(k.label, QColor(Qt::red));
            continue;
        }
        bool covered = true;
        QString hint;
        const float value = b.GetPrimaryEnergyByKind(k.kind, m_context, &covered, &hint);
        k.label->setText(Fixed(value, 3));
        k.label->setToolTip(hint);
        if (k.kind == 10)
            continue;
        // A kind that comes back as not covered is shown in red, except where there is nothing to
        // cover: heating without heating energy and lighting without EVil keep the normal colour.
        bool red = !covered;
        if (k.kind == 5 && b.HeatingEnergy <= 0)
            red = false;
        if (k.kind == 9 && b.EVil <= 0)
            red = false;
        SetLabelColour(k.label, red ? QColor(Qt::red) : normal);
    }
    m_ui->CalculatedPrimerEnergy->setText(complete ? Gen(b.PrimerEnergy[0], 5) : QStringLiteral("-"));
    const float limit = requirement.PrimerEnergyLimit;
    m_ui->PrimerEnergyLimit->setText(Gen(limit, 5));
    // The second limit is shown only when the class is judged at another level than the
    // requirement; at the same level it would add nothing.
    m_ui->Label124->setHidden(requirement.ClassLevel == level);
    m_ui->PrimerEnergyReference->setHidden(requirement.ClassLevel == level);
    m_ui->PrimerEnergyReference->setText(Gen(requirement.ClassLimit, 5));
    m_ui->PrimerEnergyLimit->setToolTip(LimitLevelsHint(b.PrimerEnergy, 5, QStringLiteral("kWh/m²a")));
    // Green needs a complete sum that stays within the limit. A limit of 0 or less counts as no
    // limit: 120 against 100 is red, 120 against 0 is green.
    SetLabelColour(m_ui->CalculatedPrimerEnergy, !complete || (limit > 0 && limit < b.PrimerEnergy[0])
                                                     ? QColor(Qt::red)
                                                     : QColor(Qt::darkGreen));
    float ratio = 0;
    QString categoryComment;
    const int category = b.GetEnergyCategory(options, m_context.Project, ratio, &categoryComment);
    // A negative category means that none could be given and shows "-". Otherwise the text for the
    // category number is followed by the ratio with one decimal, such as "(85.0%)".
    m_ui->CategoryLetter->setText(
        category < 0 ? QStringLiteral("-")
                     : Tr(qPrintable(GetETCategoryIDPrefix(options) + QString::number(category))) +
                           QStringLiteral(" (") + Fixed(ratio, 1) + QStringLiteral("%)"));
    m_ui->CategoryComment->setText(categoryComment);
    m_ui->Sus->setText(complete ? Gen(b.Sus, 5) : QStringLiteral("-"));

    const auto &r = b.RefBuilding;
    const std::array<QLabel *, 5> refs{m_ui->RefHeatingPrimerEnergy, m_ui->RefWaterHeatingPrimerEnergy,
                                       m_ui->RefAiringPrimerEnergy, m_ui->RefLightingPrimerEnergy,
                                       m_ui->RefCoolingPrimerEnergy};
    const std::array<QLabel *, 5> refs2{m_ui->RefHeatingPrimerEnergy2, m_ui->RefWaterHeatingPrimerEnergy2,
                                        m_ui->RefAiringPrimerEnergy2, m_ui->RefLightingPrimerEnergy2,
                                        m_ui->RefCoolingPrimerEnergy2};
    const std::array<const std::array<float, 3> *, 5> values{&r.HeatingPrimerEnergy, &r.WaterHeatingPrimerEnergy,
                                                             &r.AiringPrimerEnergy, &r.LightingPrimerEnergy,
                                                             &r.CoolingPrimerEnergy};
    // Each reference figure has one value per requirement level. The first label of a pair shows
    // the value at the building's level, which must be 0 to 2, and the second shows the value at
    // level 2.
    for (size_t i = 0; i < refs.size(); ++i) {
        refs[i]->setText(Fixed((*values[i])[size_t(level)], 2));
        refs2[i]->setText(Fixed((*values[i])[2], 2));
    }
    // At level 2 both labels of a pair would show the same value, so the second group is hidden.
    m_ui->OptimalGroupBox->setHidden(level == 2);
    m_ui->RefAirChangeFactDefault->setText(Gen(b.AirChangeFact, 4));

    m_ui->CoolingMaxPower->setText(Gen(b.GetPeakCoolingLoad(), 5));
    m_ui->CoolingMaxTime->setText(SafeFormat(Tr("IDS_MAXTIME"), {b.GetPeakCoolingHour()}));

    FillRoomsList(full);
    FillBoundariesList(full);
    ShowEnvelopeGaps();
    FillConsumptionsList();
    ShowSelectedHour();
    m_loadChart->SetValues(b.Cooling);
}

void TBuildingModifyForm::FillRoomsList(bool full)
{
    TListViewWithHeader *list = m_ui->RoomsList;
    if (full)
        list->clear();
    if (!m_building || !m_context.Project)
        return;
    const TListHeaderFormat &format = list->Header()->Format;
    // Counts the list rows apart from the room index i. A room that cannot be loaded gets no row,
    // so a refresh finds the same room in the same row as the full fill did.
    int row = 0;
    for (qint16 i = 0; i < m_building->GetRoomCount(); ++i) {
        std::unique_ptr<Room> room = m_building->GetRoom(*m_context.Project, i);
        if (!room)
            continue;
        // The selected hour is put into the loaded room before its texts are made, which is what
        // SelectHourAtAxisValue relies on when it refreshes this list. The room is released at the
        // end of the pass, and nothing here writes the hour back to the project.
        room->BuildingPeakHour = qint16(SelectedHour());
        TListItem texts;
        room->FillListItem(texts, &format);
        QStringList cells;
        cells << texts.Caption << texts.SubItems;
        // A refresh reuses the rows by position, which keeps the user's selection. A room beyond
        // the last row gets a null line and is passed over until the next full fill.
        QTreeWidgetItem *line = full ? new QTreeWidgetItem(list) : list->topLevelItem(row);
        if (line)
            list->SetRowTexts(line, cells);
        ++row;
    }
}

namespace {

// A list whose column layout the program does not carry says so in its one
// row instead of staying silently empty.
bool ShowLayoutMissing(TListViewWithHeader *list)
{
    // Returns true once the message stands in the list, which tells the caller to fill in nothing
    // more.
    if (list->Header()->Format.ColumnCount() > 0)
        return false;
    list->clear();
    list->setColumnCount(1);
    auto *row = new QTreeWidgetItem(list);
    row->setText(0, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_LISTLAYOUTMISSING")),
                               {list->Header()->FormatName()}));
    // The message is read whole, not cut at a column's width.
    row->setToolTip(0, row->text(0));
    list->resizeColumnToContents(0);
    return true;
}

} // namespace

void TBuildingModifyForm::FillBoundariesList(bool full)
{
    TListViewWithHeader *list = m_ui->BoundariesList;
    if (full)
        list->clear();
    // The order of the tests matters: the layout message is written only when there is a building
    // in a project whose boundaries could be listed.
    if (!m_building || !m_context.Project || ShowLayoutMissing(list))
        return;
    std::vector<EnergeticTableItem> table;
    m_building->FillEnergeticTable(*m_context.Project, table, false, true, m_context.ProjektOptions);
    const TListHeaderFormat &format = list->Header()->Format;
    QList<TListItem> rows;
    // The option joins rows of the table for the list. Both branches use the same header format,
    // so the code that writes the cells below need not know which one ran.
    if (m_context.ProgramOptions && m_context.ProgramOptions->MergedEnergeticTable) {
        for (const MergedEnergeticTableItem &merged : MergeEnergeticRows(table)) {
            TListItem item;
            merged.FillListItem(item, format);
            rows.append(item);
        }
    } else {
        for (const EnergeticTableItem &row : table) {
            TListItem item;
            FillEnergeticListItem(row, item, format);
            rows.append(item);
        }
    }
    // A refresh keeps the rows when their number stays, else the list is
    // filled anew.
    if (list->topLevelItemCount() != rows.size())
        list->clear();
    // After a change in the number of rows the list is empty here and each pass makes a new line;
    // otherwise topLevelItem finds the old line and only its texts change.
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *line = list->topLevelItem(i);
        if (!line)
            line = new QTreeWidgetItem(list);
        QStringList cells;
        cells << rows[i].Caption << rows[i].SubItems;
        list->SetRowTexts(line, cells);
    }
    QTreeWidget *sums = m_ui->SurfaceSumsListView;
    sums->clear();
    // The group sums are taken from the unmerged table, so they do not depend on how the list
    // above is shown.
    for (const SurfaceSum &sum : SumSurfaceGroups(table)) {
        auto *line = new QTreeWidgetItem(sums);
        line->setText(0, sum.Group);
        line->setText(1, Fixed(sum.Area, 1));
    }
}

void TBuildingModifyForm::ShowEnvelopeGaps()
{
    // What the list and A leave out though the rooms lose heat through it,
    // with how to mark it; the heating page's A points here.
    std::vector<EnvelopeGap> gaps;
    // Without a building or a project the gaps stay empty, and the code below then clears and
    // hides both labels, so no message of an earlier state remains.
    if (m_building && m_context.Project)
        gaps = m_building->EnvelopeGaps(*m_context.Project, m_context.ProjektOptions);
    m_ui->EnvelopeGaps->setText(EnvelopeGapLines(gaps).join(QLatin1Char('\n')));
    m_ui->EnvelopeGapsNote->setText(gaps.empty() ? QString()
                                                 : SafeFormat(Tr("IDS_ENVELOPEGAPSNOTE"), {int(gaps.size())}));
    for (QLabel *label : {m_ui->EnvelopeGaps, m_ui->EnvelopeGapsNote}) {
        label->setHidden(gaps.empty());
        SetLabelColour(label, QColor(Qt::red));
    }
}

void TBuildingModifyForm::FillConsumptionsList()
{
    TListViewWithHeader *list = m_ui->ConsumptionsList;
    if (!m_building || ShowLayoutMissing(list))
        return;
    // This list has no refresh in place: its rows are built anew on each call, so the full flag of
    // ShowValues does not matter here.
    list->clear();
    const TEnergyConsumption consumption = BuildingConsumptionOf(m_building->EnergyConsumptions);
    for (const TListItem &item :
         consumption.FillListView(list->Header()->Format, m_context.ProjektOptions, m_building->GetHeatedArea())) {
        QStringList cells;
        cells << item.Caption << item.SubItems;
        list->SetRowTexts(new QTreeWidgetItem(list), cells);
    }
}

void TBuildingModifyForm::ShowSelectedHour()
{
    // Cooling is indexed by the hour, so the remembered value is limited to 0 to 23 before it is
    // used.
    const int hour = std::clamp(SelectedHour(), 0, 23);
    m_ui->DispTimeLabel->setText(SafeFormat(Tr("IDS_SELECTEDTIME"), {hour}));
    if (!m_building)
        return;
    const auto &values = m_building->Cooling[size_t(hour)];
    // The labels follow the order of an hour's eight values: seven parts of the load and then
    // their sum at index 7. PrepareChartLegend relies on the same order.
    const std::array<QLabel *, 8> labels{m_ui->DispWallPower, m_ui->DispWindowPower,    m_ui->DispManPower,
                                         m_ui->DispLightingPower, m_ui->DispAirPower, m_ui->DispTransportPower,
                                         m_ui->DispOtherPower, m_ui->DispSumPower};
    for (size_t k = 0; k < labels.size(); ++k)
        labels[k]->setText(Gen(values[k], 5));
}

bool TBuildingModifyForm::SelectHourAtAxisValue(double value)
{
    int hour = 0;
    if (!m_loadChart->HourOfValue(value, hour))
        return false;
    // The hour is stored first, because both calls after it read it through SelectedHour(). A
    // value that belongs to no hour returned before this and left the selection alone.
    SelectedHour() = hour;
    FillRoomsList(false);
    ShowSelectedHour();
    return true;
}

void TBuildingModifyForm::CoolingPowerChartMouseUp(const QPoint &position)
{
    // A mouse position is turned into an axis value first and then takes the same path as the
    // chart's Released callback.
    SelectHourAtAxisValue(m_loadChart->HourValueAt(position));
}

// ---- Chart output ------------------------------------------------------------------

QChart *TBuildingModifyForm::Chart() const
{
    return m_loadChart->Chart();
}

void TBuildingModifyForm::PrepareChartLegend()
{
    if (!m_building)
        return;
    // The legend gives the figures of the peak hour and not those of the hour selected on screen.
    const int peak = m_building->GetPeakCoolingHour();
    std::array<QString, 7> names;
    std::array<float, 7> values;
    for (size_t i = 0; i < names.size(); ++i) {
        // The text keys count from 1 and the array from 0: index 0 reads ID_ROOMPRINT1 and index 6
        // reads ID_ROOMPRINT7.
        names[i] = Languages().TextOrKey(QStringLiteral("ID_ROOMPRINT%1").arg(i + 1));
        values[i] = m_building->Cooling[size_t(peak)][i];
    }
    // The printed chart names its total line too.
    m_loadChart->PrepareLegend(names, values, Languages().TextOrKey(QStringLiteral("IDS_CHARTTOTALLOAD")),
                         m_building->Cooling[size_t(peak)][7]);
}

// Draws the chart with the legend as it stands. Unlike the output methods below, this one does not
// call PrepareChartLegend first.
QImage TBuildingModifyForm::ChartImage(const QSize &size, bool hatched)
{
    return m_loadChart->Image(size, hatched);
}

// The legend is prepared on each output, so it shows the figures of the latest calculation. The
// last argument asks for hatched bars when colour printing is off, as it does in the PDF and RTF
// methods.
void TBuildingModifyForm::DrawChartMetafile(QPainter &painter, const QRect &rect)
{
    PrepareChartLegend();
    m_loadChart->Draw(painter, rect, !ProgramOptionsOf(m_context).ColorPrinting);
}

void TBuildingModifyForm::DrawChartOnPdfPage(TBPage &page, const QRect &rect)
{
    PrepareChartLegend();
    m_loadChart->DrawOnPdfPage(page, rect, !ProgramOptionsOf(m_context).ColorPrinting);
}

void TBuildingModifyForm::CopyChartToClipboard(TClipboardStream &clip)
{
    PrepareChartLegend();
    m_loadChart->CopyToClipboard(clip);
    // Resets the paragraph and character formatting after the chart and ends the paragraph, so
    // text that follows does not take over the chart's settings.
    clip.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
}

void TBuildingModifyForm::WriteChartRTF(TPrintfStringStream &stream)
{
    PrepareChartLegend();
    m_loadChart->WriteRTF(stream, QStringLiteral("RoomDiagram"), !ProgramOptionsOf(m_context).ColorPrinting);
}

// ---- Zones -------------------------------------------------------------------------

QString TBuildingModifyForm::ZoneAreaText(const TTermicZone &zone, const ZoneInfoClass &info)
{
    return zone.GetAreaText(info) + QStringLiteral(" m²\t") + zone.Name;
}

QString TBuildingModifyForm::ZoneTypeAreaText(const TZoneType &zone, const ZoneInfoClass &info)
{
    return zone.GetAreaText(info) + QStringLiteral(" m²\t") + zone.GetDisplayName();
}

// The caller chooses what stands between area and name; the ET zone list passes a tab, as the two
// functions above do for their lists.
QString TBuildingModifyForm::ETZoneText(const TETZone &unit, const ZoneInfoClass &info, const QString &separator)
{
    return unit.GetAreaText(info) + QStringLiteral(" m²") + separator + unit.Name;
}

// Gives null when there is no building or when the building's zone info is of another class.
// Callers then leave out area texts and zone updates, so each use of the result has to test it.
const ZoneInfoClass *TBuildingModifyForm::ZoneInfo()
{
    if (!m_building)
        return nullptr;
    return dynamic_cast<const ZoneInfoClass *>(m_building->EnsureZoneInfo(m_context.Project));
}

QListWidget *TBuildingModifyForm::ZoneList(int list) const
{
    return list == 0 ? m_ui->ZoneTypesList : list == 1 ? m_ui->TermicZonesList : m_ui->ETZonesList;
}

namespace {

// The numbering must agree with ZoneList, ZoneDialogInstalled and the rows of zoneActions, since
// one list number is passed through all of them.
BuildingZoneList &ZoneRecords(Building &b, int list)
{
    return list == 0 ? b.ZoneTypes : list == 1 ? b.ThermicZones : b.ETZones;
}

// The list line's first record: the thermal zones' list begins at zone 2.
int ZoneOffset(int list)
{
    return list == 1 ? 2 : 0;
}

} // namespace

void TBuildingModifyForm::FillZoneLists()
{
    // Area texts need the zone info. Without it the lists and both totals are left empty and not
    // filled with old figures.
    const ZoneInfoClass *info = ZoneInfo();
    for (int l = 0; l < 3; ++l)
        ZoneList(l)->clear();
    m_ui->TotalHeatedArea->clear();
    m_ui->TotalCooledArea->clear();
    if (!info)
        return;
    Building &b = *m_building;
    if (b.ThermicZones.size() > 1) {
        if (const TTermicZone *heated = ThermicZoneAt(b, 0))
            m_ui->TotalHeatedArea->setText(heated->GetAreaText(*info) + QStringLiteral(" m²"));
        if (const TTermicZone *cooled = ThermicZoneAt(b, 1))
            m_ui->TotalCooledArea->setText(cooled->GetAreaText(*info) + QStringLiteral(" m²"));
    }
    for (qsizetype i = 0; i < b.ZoneTypes.size(); ++i) {
        const TZoneType *zone = ZoneTypeAt(b, i);
        // A record of an unexpected type still gets a line, though an empty one. ModifyZone,
        // DeleteZone and MoveZone work out the record from the line number, and a missing line
        // would shift the zones after it.
        m_ui->ZoneTypesList->addItem(zone ? ZoneTypeAreaText(*zone, *info) : QString());
    }
    for (qsizetype i = 2; i < b.ThermicZones.size(); ++i) {
        const TTermicZone *zone = ThermicZoneAt(b, i);
        m_ui->TermicZonesList->addItem(zone ? ZoneAreaText(*zone, *info) : QString());
    }
    for (qsizetype i = 0; i < b.ETZones.size(); ++i) {
        const TETZone *unit = ETZoneRecord(b, i);
        m_ui->ETZonesList->addItem(unit ? ETZoneText(*unit, *info, QStringLiteral("\t")) : QString());
    }
}

void TBuildingModifyForm::UpdateActions()
{
    // The states follow the current row: with three lines and the first one chosen, moving up is
    // off while moving down and deleting are on. A single remaining line cannot be deleted, and
    // DeleteZone holds to the same rule.
    for (int l = 0; l < 3; ++l) {
        QListWidget *list = ZoneList(l);
        const int s = list->currentRow();
        const int n = list->count();
        auto &a = m_zoneActions[size_t(l)];
        a[0]->setEnabled(true);
        a[1]->setEnabled(s >= 0);
        a[2]->setEnabled(s > 0);
        a[3]->setEnabled(s >= 0 && s < n - 1);
        a[4]->setEnabled(s >= 0 && n > 1);
    }
}

void TBuildingModifyForm::SetZoneLine(QListWidget *list, int line, const QString &text)
{
    if (QListWidgetItem *item = list->item(line))
        item->setText(text);
}

namespace {

// Runs the entry's dialog on a working copy; true on OK, with the copy in
// work.
template <class Record>
bool RunZoneDialog(const BuildingZoneDialogs &dialogs, QWidget *owner, Record &work, Building &building,
                   BuildingsTable &table, qsizetype position)
{
    // The record type picks its dialog at compile time. A hook that is not set gives false like a
    // cancelled dialog, so callers ask ZoneDialogInstalled first to tell the two apart. Position
    // -1 stands for a new record, and the ET zone dialog also gets the buildings table.
    if constexpr (std::is_same_v<Record, TTermicZone>) {
        (void)table;
        return dialogs.ThermicZone && dialogs.ThermicZone(owner, work, building, int(position));
    } else if constexpr (std::is_same_v<Record, TZoneType>) {
        (void)table;
        return dialogs.ZoneType && dialogs.ZoneType(owner, work, building, int(position));
    } else {
        return dialogs.ETZone && dialogs.ETZone(owner, work, building, table, int(position));
    }
}

bool ZoneDialogInstalled(const BuildingZoneDialogs &dialogs, int list)
{
    return list == 0 ? bool(dialogs.ZoneType) : list == 1 ? bool(dialogs.ThermicZone) : bool(dialogs.ETZone);
}

using BridgeETZoneHandle = TZoneRecordHandle<TETZone, ZoneRecordTag::ETZone>;

} // namespace

void TBuildingModifyForm::NewZone(int list)
{
    const BuildingZoneDialogs &dialogs = BuildingZoneDialogHooks();
    if (!ZoneDialogInstalled(dialogs, list)) {
        ShowMessageBox(this, Tr("IDS_NOTAVAILABLE"), MB_ICONINFORMATION | MB_OK);
        return;
    }
    Building &b = *m_building;
    const ZoneInfoClass *info = ZoneInfo();
    bool added = false;
    if (list == 0) {
        // A new zone type starts as a copy of the first standard type, or as a default-made one
        // when there is no standard type.
        TZoneType work = StdZoneTypes().isEmpty() ? TZoneType() : TZoneType(StdZoneTypes().first());
        if ((added = RunZoneDialog(dialogs, this, work, b, *m_buildings, -1))) {
            // The record is added only after OK. The list gets a handle built from the working
            // copy, so a cancelled dialog leaves no trace in the building.
            b.ZoneTypes.append(std::make_unique<TZoneTypeHandle>(work));
            if (info)
                m_ui->ZoneTypesList->addItem(ZoneTypeAreaText(work, *info));
        }
    } else if (list == 1) {
        TTermicZone work(TTermicZone::HeatBalanceZone);
        if ((added = RunZoneDialog(dialogs, this, work, b, *m_buildings, -1))) {
            b.ThermicZones.append(std::make_unique<TThermicZoneHandle>(work));
            if (info)
                m_ui->TermicZonesList->addItem(ZoneAreaText(work, *info));
        }
    } else {
        TETZone work;
        if ((added = RunZoneDialog(dialogs, this, work, b, *m_buildings, -1))) {
            b.ETZones.append(std::make_unique<BridgeETZoneHandle>(work));
            if (info)
                m_ui->ETZonesList->addItem(ETZoneText(work, *info, QStringLiteral("\t")));
        }
    }
    if (added) {
        // The new record is the last one in its list. Its zone items are updated after the append,
        // because the call goes to the stored record and not to the working copy.
        BuildingZoneList &records = ZoneRecords(b, list);
        if (info)
            records[records.size() - 1].UpdateZoneItems(*info);
    }
    UpdateActions();
}

void TBuildingModifyForm::ModifyZone(int list)
{
    const int line = ZoneList(list)->currentRow();
    if (line < 0)
        return;
    const BuildingZoneDialogs &dialogs = BuildingZoneDialogHooks();
    if (!ZoneDialogInstalled(dialogs, list)) {
        ShowMessageBox(this, Tr("IDS_NOTAVAILABLE"), MB_ICONINFORMATION | MB_OK);
        return;
    }
    Building &b = *m_building;
    const ZoneInfoClass *info = ZoneInfo();
    const qsizetype index = line + ZoneOffset(list);
    bool changed = false;
    if (list == 0) {
        if (TZoneType *zone = ZoneTypeAt(b, index)) {
            // The dialog works on a copy, and the record is overwritten only on OK. A cancelled
            // dialog therefore needs no undoing, in the other two branches as well.
            TZoneType work(*zone);
            if ((changed = RunZoneDialog(dialogs, this, work, b, *m_buildings, index))) {
                *zone = work;
                if (info)
                    SetZoneLine(m_ui->ZoneTypesList, line, ZoneTypeAreaText(*zone, *info));
            }
        }
    } else if (list == 1) {
        if (TTermicZone *zone = ThermicZoneAt(b, index)) {
            TTermicZone work(*zone);
            if ((changed = RunZoneDialog(dialogs, this, work, b, *m_buildings, index))) {
                *zone = work;
                if (info)
                    SetZoneLine(m_ui->TermicZonesList, line, ZoneAreaText(*zone, *info));
            }
        }
    } else if (TETZone *unit = ETZoneRecord(b, index)) {
        TETZone work(*unit);
        if ((changed = RunZoneDialog(dialogs, this, work, b, *m_buildings, index))) {
            *unit = work;
            if (info)
                SetZoneLine(m_ui->ETZonesList, line, ETZoneText(*unit, *info, QStringLiteral("\t")));
        }
    }
    // The zone items are updated only after the record has taken over the edited copy, so that
    // they follow the new data.
    if (changed && info)
        ZoneRecords(b, list)[index].UpdateZoneItems(*info);
    UpdateActions();
}

void TBuildingModifyForm::DeleteZone(int list)
{
    QListWidget *lines = ZoneList(list);
    const int line = lines->currentRow();
    // At least one line stays in each list, the same rule by which UpdateActions switches the
    // delete action off.
    if (line < 0 || lines->count() < 2)
        return;
    BuildingZoneList &records = ZoneRecords(*m_building, list);
    const qsizetype index = line + ZoneOffset(list);
    if (index >= records.size())
        return;
    // The list is rebuilt from clones of the records that stay and then moved over the old one.
    // Pointers to zones obtained before this call are not valid afterwards.
    BuildingZoneList kept;
    for (qsizetype i = 0; i < records.size(); ++i)
        if (i != index)
            kept.append(records[i].Clone());
    records = std::move(kept);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lines->takeItem(line);
    // No line is chosen afterwards, so a second deletion needs a new choice by the user.
    lines->setCurrentRow(-1);
    UpdateActions();
}

void TBuildingModifyForm::MoveZone(int list, int delta)
{
    QListWidget *lines = ZoneList(list);
    const int line = lines->currentRow();
    const int target = line + delta;
    if (line < 0 || target < 0 || target >= lines->count())
        return;
    BuildingZoneList &records = ZoneRecords(*m_building, list);
    const qsizetype a = line + ZoneOffset(list);
    const qsizetype b = target + ZoneOffset(list);
    if (a >= records.size() || b >= records.size())
        return;
    BuildingZoneList swapped;
    for (qsizetype i = 0; i < records.size(); ++i)
        swapped.append(records[i == a ? b : i == b ? a : i].Clone());
    records = std::move(swapped);
    // The lists are filled again from the records, so the lines follow the new order without being
    // exchanged by hand.
    FillZoneLists();
    // Refilling cleared the choice. Selecting the moved zone again lets the user move it on step
    // by step.
    lines->setCurrentRow(target);
    UpdateActions();
}

// Edits the heated or cooled total, which stands in a label and not in the zones list, so
// ModifyZone cannot reach it. The zones are found by their Type and not by position, and the
// dialog opens for each zone of the given kind. As in ModifyZone, a working copy is written back
// only on OK.
void TBuildingModifyForm::ModifyZoneKind(qint16 kind, QLabel *areaLabel)
{
    Building &b = *m_building;
    const BuildingZoneDialogs &dialogs = BuildingZoneDialogHooks();
    const ZoneInfoClass *info = ZoneInfo();
    for (qsizetype i = 0; i < b.ThermicZones.size(); ++i) {
        TTermicZone *zone = ThermicZoneAt(b, i);
        if (!zone || zone->Type != kind)
            continue;
        if (!dialogs.ThermicZone) {
            ShowMessageBox(this, Tr("IDS_NOTAVAILABLE"), MB_ICONINFORMATION | MB_OK);
            return;
        }
        TTermicZone work(*zone);
        if (RunZoneDialog(dialogs, this, work, b, *m_buildings, i)) {
            *zone = work;
            if (info) {
                b.ThermicZones[i].UpdateZoneItems(*info);
                areaLabel->setText(zone->GetAreaText(*info) + QStringLiteral(" m²"));
            }
        }
    }
    UpdateActions();
}

void TBuildingModifyForm::ModifyHeatedZoneButtonClick()
{
    ModifyZoneKind(TTermicZone::HeatedArea, m_ui->TotalHeatedArea);
}

void TBuildingModifyForm::ModifyCooledZoneButtonClick()
{
    ModifyZoneKind(TTermicZone::CooledArea, m_ui->TotalCooledArea);
}

// Single commands with the list number and direction filled in: 0 for zone types, 1 for thermal
// zones, 2 for ET zones, with -1 for up and +1 for down. They run the same methods as the popup
// actions.
void TBuildingModifyForm::NewZoneTypeActionExecute() { NewZone(0); }
void TBuildingModifyForm::ModifyZoneTypeActionExecute() { ModifyZone(0); }
void TBuildingModifyForm::DeleteZoneTypeActionExecute() { DeleteZone(0); }
void TBuildingModifyForm::MoveUpZoneTypeActionExecute() { MoveZone(0, -1); }
void TBuildingModifyForm::MoveDownZoneTypeActionExecute() { MoveZone(0, +1); }
void TBuildingModifyForm::NewTermicZoneActionExecute() { NewZone(1); }
void TBuildingModifyForm::ModifyTermicZoneActionExecute() { ModifyZone(1); }
void TBuildingModifyForm::DeleteTermicZoneActionExecute() { DeleteZone(1); }
void TBuildingModifyForm::MoveUpTermicZoneActionExecute() { MoveZone(1, -1); }
void TBuildingModifyForm::MoveDownTermicZoneActionExecute() { MoveZone(1, +1); }
void TBuildingModifyForm::NewETZoneActionExecute() { NewZone(2); }
void TBuildingModifyForm::ModifyETZoneActionExecute() { ModifyZone(2); }
void TBuildingModifyForm::DeleteETZoneActionExecute() { DeleteZone(2); }
void TBuildingModifyForm::MoveUpETZoneActionExecute() { MoveZone(2, -1); }
void TBuildingModifyForm::MoveDownETZoneActionExecute() { MoveZone(2, +1); }
