/*
 * Runs the surface heating and cooling part of a room: a list of the room's fields and a chooser
 * that offers the output of a catalogue system for the typed temperatures, demands and covering.
 * Choosing a system in the tree loads it into m_item; every later change of an input reads the
 * controls again and refills either the spacing list or the panel-size matrix. Adding, changing or
 * deleting works directly on the room's Fields, after which Refresh recalculates the remaining
 * demands and feeds them back into the chooser. The chooser's last settings live in program state,
 * so they outlast the widget. Reading the inputs throws on unusable values, and the calling
 * methods turn that into a status text.
 */
#include "RoomFloorHeatingPages.h"

#include "ui_RoomFloorHeatingPages.h"

#include "EmitterFormHelpers.h"
#include "FloorHeatingModifyForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "widgets/LabelRoom.h"
#include "widgets/FormTranslation.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ExtraDataDBItem.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "model/rooms/Room.h"
#include "core/ListHeaderFormat.h"
#include "model/rooms/FloorHeatingField.h"
#include "widgets/listview/ListHeader.h"
#include "ui/network/prompts/FHRegisterForm.h"
#include "ui/rooms/boundary/BoundaryPickers.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

using namespace emitterforms;

namespace {

// What the chooser keeps from one opening of the room dialog to the next.
struct FloorChooserMemory {
    QString TreeNode;
    QString Covering;
    // Negative means that no resistance has been stored yet; SelectFloorHeatingType then takes the
    // one of the covering it selects.
    float R = -1.0f;
    bool Limit = false;
    float HeatingLimit = 29.0f;
    float CoolingLimit = 18.0f;
    bool Heating = true;
    bool Cooling = true;
    // The panel-size switches of the matrix, one per x and per y size;
    // empty lists show every size.
    QList<bool> XSwitches;
    QList<bool> YSwitches;
};
FloorChooserMemory &FloorMemory()
{
    return Program().Slot<FloorChooserMemory>();
}

QString Fixed(double value, int decimals)
{
    return UserFloatToStrF(value, ffFixed, 15, decimals);
}

} // namespace

// Sets the controls up in a fixed order: default values, catalogue tree, first calculation, then
// the signals, the list columns and the list actions. The first fills therefore run before the
// columns and actions exist, which is why the lists are filled again near the end and
// UpdateFloorHeatingActions copes with missing actions.
TRoomFloorHeatingPages::TRoomFloorHeatingPages(Room &room, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TRoomFloorHeatingPages>()), m_room(room)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    FloorHeatingPages = m_ui->FloorHeatingPages;
    FloorHeatingsPage = m_ui->FloorHeatingsPage;
    FloorHeatingsChoosePage = m_ui->FloorHeatingsChoosePage;
    StatusBar = m_ui->StatusBar;
    FloorHeatingsList = m_ui->FloorHeatingsList;
    ModifyFloorHeatingButton = m_ui->ModifyFloorHeatingButton;
    IncrementFloorHeatingButton = m_ui->IncrementFloorHeatingButton;
    DecrementFloorHeatingButton = m_ui->DecrementFloorHeatingButton;
    DeleteFloorHeatingButton = m_ui->DeleteFloorHeatingButton;
    FloorHeatingsTreeView = m_ui->FloorHeatingsTreeView;
    FHForwardTemperature = m_ui->FHForwardTemperature;
    FHBackwardTemperature = m_ui->FHBackwardTemperature;
    FHCForwardTemperature = m_ui->FHCForwardTemperature;
    FHCBackwardTemperature = m_ui->FHCBackwardTemperature;
    FHZoneType = m_ui->FHZoneType;
    FHSurface = m_ui->FHSurface;
    FHOversideTemperature = m_ui->FHOversideTemperature;
    FHCOversideTemperature = m_ui->FHCOversideTemperature;
    FHOversidek = m_ui->FHOversidek;
    FHPowerRequest = m_ui->FHPowerRequest;
    FHCPowerRequest = m_ui->FHCPowerRequest;
    FHRoomTemp = m_ui->FHRoomTemp;
    FHCRoomTemp = m_ui->FHCRoomTemp;
    FHHeatingCorrection = m_ui->FHHeatingCorrection;
    FHHeating = m_ui->FHHeating;
    FHCooling = m_ui->FHCooling;
    FHHasTempLimit = m_ui->FHHasTempLimit;
    FHTempLimit = m_ui->FHTempLimit;
    FHCTempLimit = m_ui->FHCTempLimit;
    AddHeatingFloorButton = m_ui->AddHeatingFloorButton;
    FloorHeatMainType = m_ui->FloorHeatMainType;
    FloorHeatingSurfaceType = m_ui->FloorHeatingSurfaceType;
    SurfaceR = m_ui->SurfaceR;
    FHPictureSpeedButton = m_ui->FHPictureSpeedButton;
    FHPageControl = m_ui->FHPageControl;
    FHNormalTabSheet = m_ui->FHNormalTabSheet;
    FHMatrixTabSheet = m_ui->FHMatrixTabSheet;
    FHPictureTabSheet = m_ui->FHPictureTabSheet;
    FloorHeatingsChooseList = m_ui->FloorHeatingsChooseList;
    FHDistance1 = m_ui->FHDistance1;
    FHSurface1 = m_ui->FHSurface1;
    FHDistance2 = m_ui->FHDistance2;
    FHSurface2 = m_ui->FHSurface2;
    OptimumButton = m_ui->OptimumButton;
    FHMatrix = m_ui->FHMatrix;
    FHImage = m_ui->FHImage;
    // The system's name wraps within the width the pages have, and the
    // proposal's figures have room for their usual values from the start:
    // the room dialog keeps its width as the values are typed.
    FloorHeatMainType->setWordWrap(true);
    FloorHeatMainType->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    KeepWrappedLines(*FloorHeatMainType);
    for (QLabel *figure : {FHDistance1, FHSurface1, FHDistance2, FHSurface2})
        figure->setMinimumWidth(figure->fontMetrics().horizontalAdvance(QStringLiteral("00000,00")));

    // The position in this list is the zone number that ZoneIndex passes on to the fields, 0 to 2,
    // so the order of the entries matters.
    FHZoneType->addItems({QStringLiteral("Tartózkodási"), QStringLiteral("Szegély"), QStringLiteral("Fürdőszobai")});
    FHZoneType->setCurrentIndex(0);
    // Without an open project the figures come from default-constructed options. The reference
    // below binds to one of the two objects, so the defaults have to stay in scope as long as it
    // is used.
    const TProjektOptions defaults;
    const TProjektOptions *options = CurrentProjectContext().ProjektOptions;
    const TProjektOptions &o = options ? *options : defaults;
    FHForwardTemperature->setText(General(o.FloorHeating.Hydraulic.Medium.ForwardTemperature, 3));
    FHBackwardTemperature->setText(General(o.FloorHeating.Hydraulic.Medium.BackwardTemperature, 3));
    FHCForwardTemperature->setText(General(o.FloorHeating.CoolingForwardTemperature, 3));
    FHCBackwardTemperature->setText(General(o.FloorHeating.CoolingBackwardTemperature, 3));
    FHOversideTemperature->setText(General(o.FloorHeating.OversideTemperature, 3));
    FHCOversideTemperature->setText(General(o.FloorHeating.CoolingOversideTemperature, 3));
    FHOversidek->setText(General(o.FloorHeating.Oversidek, 3));
    // The temperatures above start from the project on every opening, while these switches and
    // limits come from the chooser's memory.
    FHHeating->setChecked(FloorMemory().Heating);
    FHCooling->setChecked(FloorMemory().Cooling);
    FHHasTempLimit->setChecked(FloorMemory().Limit);
    FHTempLimit->setText(General(FloorMemory().HeatingLimit, 3));
    FHCTempLimit->setText(General(FloorMemory().CoolingLimit, 3));
    FHPictureSpeedButton->hide();

    FillCatalogueTree(FloorHeatingsTreeView, DeviceDBType::FloorHeat, FloorMemory().TreeNode);
    float area = 0, heating = 0, cooling = 0;
    RoomDemands(m_room, area, heating, cooling);
    // The free area keeps its fraction, but the demands are rounded to whole watts: floor(x + 0.5)
    // turns 1234.5 into 1235 and -120.7 into -121.
    FHSurface->setText(General(area, 4));
    FHPowerRequest->setText(General(std::floor(heating + 0.5f), 6));
    FHCPowerRequest->setText(General(std::floor(cooling + 0.5f), 6));
    FHRoomTemp->setText(General(HeatingTemperature(), 3));
    FHCRoomTemp->setText(General(CoolingTemperature(), 3));
    // Called by hand because the tree's signal is connected further down; the selection made while
    // the tree was filled has not been acted on yet.
    SelectFloorHeatingType();
    FillFloorHeatingList(true);

    connect(FloorHeatingsTreeView, &QTreeWidget::currentItemChanged, this, [this] { SelectFloorHeatingType(); });
    // editingFinished comes with Return or the loss of focus, not with each keystroke, so
    // half-typed numbers are not evaluated. Setting the text from code does not raise it either.
    for (QLineEdit *edit : {FHForwardTemperature, FHBackwardTemperature, FHCForwardTemperature, FHCBackwardTemperature,
                            FHSurface, FHOversideTemperature, FHCOversideTemperature, FHOversidek, FHPowerRequest,
                            FHCPowerRequest, FHTempLimit, FHCTempLimit, SurfaceR})
        connect(edit, &QLineEdit::editingFinished, this, [this] { FillFloorHeatingChoice(false); });
    // clicked is raised by the user and not by setChecked, so restoring the boxes from memory does
    // not write back into it.
    for (QCheckBox *box : {FHHeatingCorrection, FHHeating, FHCooling, FHHasTempLimit})
        connect(box, &QCheckBox::clicked, this, [this] {
            FloorMemory().Heating = FHHeating->isChecked();
            FloorMemory().Cooling = FHCooling->isChecked();
            FloorMemory().Limit = FHHasTempLimit->isChecked();
            FillFloorHeatingChoice(false);
        });
    connect(FHZoneType, &QComboBox::activated, this, [this] { FillFloorHeatingChoice(false); });
    connect(FloorHeatingSurfaceType, &QComboBox::activated, this, [this] { FloorHeatingSurfaceTypeChange(); });
    // The covering can be typed freely as well as picked, so the end of an edit is handled like a
    // choice from the list.
    connect(FloorHeatingSurfaceType->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { FloorHeatingSurfaceTypeChange(); });
    connect(FloorHeatingsChooseList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFloorHeatingActions(); });
    connect(FloorHeatingsChooseList, &QTreeWidget::itemDoubleClicked, this,
            [this] { AddFloorHeatingActionExecute(); });
    connect(AddHeatingFloorButton, &QPushButton::clicked, this, [this] { AddFloorHeatingActionExecute(); });
    connect(OptimumButton, &QPushButton::clicked, this, [this] { OptimumFloorHeatingActionExecute(); });
    connect(FHPictureSpeedButton, &QToolButton::clicked, this, [this] { FHPictureSpeedButtonClick(); });
    connect(FloorHeatMainType, &QLabel::linkActivated, this, [this] { FloorHeatMainTypeClick(); });
    connect(FloorHeatingsList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFloorHeatingActions(); });
    connect(FloorHeatingsList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyFloorHeatingActionExecute(); });
    connect(ModifyFloorHeatingButton, &QPushButton::clicked, this, [this] { ModifyFloorHeatingActionExecute(); });
    connect(IncrementFloorHeatingButton, &QPushButton::clicked, this,
            [this] { IncrementFloorHeatingActionExecute(); });
    connect(DecrementFloorHeatingButton, &QPushButton::clicked, this,
            [this] { DecrementFloorHeatingActionExecute(); });
    connect(DeleteFloorHeatingButton, &QPushButton::clicked, this, [this] { DeleteFloorHeatingActionExecute(); });
    // Mouse events of a table arrive at its viewport, so the filter has to sit there to see the
    // presses.
    FHMatrix->viewport()->installEventFilter(this);
    // The sizes are shown in row 0 and column 0 of the table itself, where they can be
    // double-clicked like other cells; the built-in headers would repeat them as plain numbers.
    FHMatrix->horizontalHeader()->hide();
    FHMatrix->verticalHeader()->hide();
    FHMatrix->horizontalHeader()->setDefaultSectionSize(70);
    FHMatrix->verticalHeader()->setDefaultSectionSize(20);
    connect(FHMatrix, &QTableWidget::cellDoubleClicked, this, [this] { FHMatrixDblClick(); });
    SetButton2 = m_ui->SetButton2;
    connect(SetButton2, &QPushButton::clicked, this, [this] { SetButtonClick(); });
    m_setListener = AddChooserSetListener([this] {
        {
            // Refilling the tree moves its current item about. The blocker keeps these steps from
            // loading systems on the way, and the selection that results is handled once, after
            // the block has ended.
            const QSignalBlocker block(FloorHeatingsTreeView);
            FillCatalogueTree(FloorHeatingsTreeView, DeviceDBType::FloorHeat, FloorMemory().TreeNode);
        }
        SelectFloorHeatingType();
    });
    // AddFloorHeatingActionExecute reads the distance back from the text in column 0 of a row, so
    // the spacing belongs in that column.
    SetUpEmitterList(FloorHeatingsChooseList, QStringLiteral("ListHeader3"), QStringLiteral("FloorHeatingChoose"),
                     QStringLiteral("FloorHeatingChoose1"),
                     {{0, "Osztás", "[mm]", 7, "4.0f", nullptr},
                      {1, "q", "[W/m²]", 10, "5.1f", nullptr},
                      {2, "t\\df\\p", "[°C]", 10, "5.1f", nullptr},
                      {3, "A", "[m²]", 12, "5.2f", nullptr},
                      {4, "Q", "[W]", 12, "5.0f", nullptr},
                      {5, "Q lefelé", "[W]", 12, "5.0f", nullptr}},
                     [this] { FillFloorHeatingChoice(true); });
    SetUpEmitterList(FloorHeatingsList, QStringLiteral("ListHeader4"), QStringLiteral("RoomFloorHeatingsTitle"),
                     QStringLiteral("RoomFloorHeatings1"),
                     {{1, "Típus", "", 20, "s", nullptr},
                      {2, "Felület", "", 14, "s", nullptr},
                      {4, "A", "[m²]", 7, "5.2f", "Area"},
                      {3, "Osztás", "[mm]", 6, "4.0f", nullptr},
                      {5, "Q", "[W]", 12, "5.0f", nullptr},
                      {7, "t\\de\\p", "[°C]", 10, "4.1f", nullptr},
                      {8, "t\\dv\\p", "[°C]", 10, "4.1f", nullptr}},
                     [this] { FillFloorHeatingList(true); });
    RestoreTreeWidth(FloorHeatingsTreeView, QStringLiteral("RoomModifyFloorHeatingsTreeView"));
    // Filled once more now that the columns of both lists are set up; the row texts depend on the
    // header's format.
    FillFloorHeatingList(true);
    FillFloorHeatingChoice(true);
    ModifyFloorHeatingAction =
        AddListAction(FloorHeatingsList, ModifyFloorHeatingButton, QStringLiteral("ModifyFloorHeatingAction"));
    IncrementFloorHeatingAction =
        AddListAction(FloorHeatingsList, IncrementFloorHeatingButton, QStringLiteral("IncrementFloorHeatingAction"));
    DecrementFloorHeatingAction =
        AddListAction(FloorHeatingsList, DecrementFloorHeatingButton, QStringLiteral("DecrementFloorHeatingAction"));
    DeleteFloorHeatingAction =
        AddListAction(FloorHeatingsList, DeleteFloorHeatingButton, QStringLiteral("DeleteFloorHeatingAction"));
    UpdateFloorHeatingActions();
}

// The listener holds this object, so it has to be removed before the object goes. The tree can
// still be asked for its width here, because child widgets are destroyed after this body has run.
TRoomFloorHeatingPages::~TRoomFloorHeatingPages()
{
    StoreTreeWidth(FloorHeatingsTreeView, QStringLiteral("RoomModifyFloorHeatingsTreeView"));
    RemoveChooserSetListener(m_setListener);
}

// Does not refill the tree itself; that is the work of the listener registered in the constructor.
void TRoomFloorHeatingPages::SetButtonClick()
{
    EditChooserDeviceSet(window());
}

// Works out what the room still lacks after its radiators and fields. In a field's Usage bit 1
// stands for heating and bit 2 for cooling, so 3 counts in both sums. With a heating load of 1500
// W, radiators of 600 W and one field of 500 W plus a correction of 50 W, 350 W remain. The
// demands may go below zero when the room is oversupplied; the free area may not.
void TRoomFloorHeatingPages::RoomDemands(const Room &room, float &freeArea, float &heatingDemand, float &coolingDemand)
{
    float fieldArea = 0, heating = 0, cooling = 0;
    for (const FloorHeatingField &f : room.Fields) {
        // Wall fields take up no floor, so they leave the free area as it is but still count with
        // their output below.
        if (!f.IsWallHeating)
            fieldArea += f.A;
        if (f.Usage & 1)
            heating += f.Heating.Power + f.HeatingCorrection;
        if (f.Usage & 2)
            cooling += f.Cooling.Power;
    }
    // The cooling load is the highest hourly total. Starting from zero, a room whose totals are
    // all negative has a peak of zero and not a negative one.
    float peak = 0;
    for (const auto &hour : room.SumValues)
        peak = std::max(peak, hour[Room::TotalColumn]);
    // Fields of 12 and 10 m² in a room of 20 m² give 0 here, not -2.
    freeArea = std::max(0.0f, room.Area - fieldArea);
    heatingDemand = room.Heating.Power - room.GetRadiatorsPower() - heating;
    coolingDemand = peak - cooling;
}

// A callback, when one is set, takes precedence over the temperature stored in the room.
// CoolingTemperature works the same way.
float TRoomFloorHeatingPages::HeatingTemperature() const
{
    return HeatingTemperatureSource ? HeatingTemperatureSource() : m_room.Heating.Temp;
}

float TRoomFloorHeatingPages::CoolingTemperature() const
{
    return CoolingTemperatureSource ? CoolingTemperatureSource() : m_room.CoolingTemp;
}

// Overwrites demand figures the user may have typed. Setting the texts raises no editingFinished,
// so the chooser is recalculated explicitly, once for all five values.
void TRoomFloorHeatingPages::SetDemands(float freeArea, float heatingDemand, float coolingDemand)
{
    FHSurface->setText(General(freeArea, 4));
    FHPowerRequest->setText(General(std::floor(heatingDemand + 0.5f), 6));
    FHCPowerRequest->setText(General(std::floor(coolingDemand + 0.5f), 6));
    FHRoomTemp->setText(General(HeatingTemperature(), 3));
    FHCRoomTemp->setText(General(CoolingTemperature(), 3));
    FillFloorHeatingChoice(false);
}

// With an owner's callback set, the whole refresh is left to the owner. Standing alone, the widget
// updates its own list and demands instead.
void TRoomFloorHeatingPages::Refresh(bool rebuild)
{
    if (RefreshResults) {
        RefreshResults(rebuild);
        return;
    }
    FillFloorHeatingList(rebuild);
    float area = 0, heating = 0, cooling = 0;
    RoomDemands(m_room, area, heating, cooling);
    SetDemands(area, heating, cooling);
}

// Takes over the system chosen in the tree and sets the dependent controls up for it. A node
// without a name, such as a tree without a current item gives, keeps the system loaded before.
// Choosing the loaded system again returns early, so a typed covering and resistance stay as they
// are.
void TRoomFloorHeatingPages::SelectFloorHeatingType()
{
    // Taken before the item is dropped below. It tells a change of system from the first one
    // shown, for which the remembered covering and resistance are to come back.
    const bool hadItem = m_item != nullptr;
    QTreeWidgetItem *node = FloorHeatingsTreeView->currentItem();
    const QVariant data = node ? node->data(0, Qt::UserRole) : QVariant();
    if (data.isValid()) {
        const QString name = data.toString();
        FloorMemory().TreeNode = name;
        if (m_item && m_item->Name() == name)
            return;
        // Dropped before the new one is loaded, so a name that is not found or does not load
        // leaves no system rather than the previous one under a different tree node.
        m_item.reset();
        FloorMemory().XSwitches.clear();
        FloorMemory().YSwitches.clear();
        TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
        if (store && store->FindItem(DeviceDBType::FloorHeat, name)) {
            auto item = std::make_unique<FloorHeatDBItem>(name, QString());
            // Loaded into a local first: if Load throws, m_item stays empty and no half-read
            // system reaches the calculation.
            try {
                item->Load(*store);
                m_item = std::move(item);
                m_item->GetSuggestedAxisFlags(FloorMemory().XSwitches, FloorMemory().YSwitches);
            } catch (const std::exception &e) {
                SetStatus(ErrorText(e));
            }
        }
    }
    FloorHeatMainType->setToolTip(QString());
    FloorHeatMainType->clear();
    const QSignalBlocker block(FloorHeatingSurfaceType);
    FloorHeatingSurfaceType->clear();
    if (m_item) {
        const QString web = m_item->GetWebHomePage();
        const QString name = m_item->Name().toHtmlEscaped();
        if (web.isEmpty()) {
            FloorHeatMainType->setText(name);
        } else {
            // The link's target is just a trigger. The address itself is kept in the tooltip, from
            // where FloorHeatMainTypeClick takes it. The name was escaped above because it becomes
            // part of the markup here.
            FloorHeatMainType->setText(QStringLiteral("<a href=\"home\" style=\"color: blue;\">") + name +
                                       QStringLiteral("</a>"));
            FloorHeatMainType->setToolTip(web);
        }
        QStringList coverings;
        m_item->FillSurfaceList(coverings);
        FloorHeatingSurfaceType->addItems(coverings);
        FloorChooserMemory &memory = FloorMemory();
        int index = 0;
        // A remembered covering that is missing from the system's list is treated in two ways.
        // After a change of system the first entry is taken; when no system was shown before,
        // index stays -1 and the text is put back as the user's own, with its resistance.
        if (!memory.Covering.isEmpty()) {
            index = FloorHeatingSurfaceType->findText(memory.Covering);
            if (index < 0 && hadItem)
                index = 0;
        }
        if (index < 0) {
            FloorHeatingSurfaceType->setEditText(memory.Covering);
            SurfaceR->setText(General(memory.R, 5));
        } else if (index < FloorHeatingSurfaceType->count()) {
            FloorHeatingSurfaceType->setCurrentIndex(index);
            // A resistance typed by the user survives the reopening of the dialog, but a change of
            // system replaces it with the value of the selected covering.
            if (hadItem || memory.R < 0)
                memory.R = m_item->Surfaces[size_t(index)].HeatResist;
            SurfaceR->setText(General(memory.R, 5));
            memory.Covering = FloorHeatingSurfaceType->currentText();
        }
        // Zone and floor area have no bearing on wall systems. Disabling the zone list has an
        // effect beyond its looks: ZoneIndex then returns -1.
        const bool free = !(m_item->IsWallHeating() || m_item->IsTubeOnWall());
        for (QWidget *w : std::initializer_list<QWidget *>{FHZoneType, FHSurface, m_ui->FHZoneTypeLabel,
                                                           m_ui->FHSurfaceLabel, m_ui->FHSurfaceUnit})
            w->setEnabled(free);
        // Surface temperature limits can be set for electric systems, and for the others if the
        // program option allows it. A limit left ticked while disabled is ignored by
        // ReadFloorHeatingInput.
        const TProgramOptions *program = Program().ProgramOptions;
        const bool limit = m_item->IsElectric() || (program && program->tfLimitEnabled);
        for (QWidget *w : std::initializer_list<QWidget *>{FHHasTempLimit, FHTempLimit, FHCTempLimit})
            w->setEnabled(limit);
        const bool cooling = m_item->HasCooling();
        for (QWidget *w : std::initializer_list<QWidget *>{FHCooling, FHCForwardTemperature, FHCBackwardTemperature,
                                                           FHCPowerRequest, FHCOversideTemperature})
            w->setEnabled(cooling);
    }
    // This also leaves the picture page if it was open, since the picture belonged to the former
    // system.
    const bool matrix = m_item && (m_item->Flags & FloorHeatDBItem::ShowMatrixFlag);
    FHPageControl->setCurrentWidget(matrix ? FHMatrixTabSheet : FHNormalTabSheet);
    FillFloorHeatingChoice(true);
}

// -1 stands for no zone, as with wall systems, whose zone list is disabled.
qint16 TRoomFloorHeatingPages::ZoneIndex() const
{
    return FHZoneType->isEnabled() ? qint16(FHZoneType->currentIndex()) : qint16(-1);
}

// Collects the design values from the controls anew at each call, so a field is made from what is
// typed at that moment. The demands are read with PV_ANY because RoomDemands may have put negative
// figures there. Callers have to expect an exception.
FloorHeatDesignData TRoomFloorHeatingPages::ReadFloorHeatingInput() const
{
    FloorHeatDesignData d;
    d.ThetaV = ParseValue(FHForwardTemperature->text(), PV_NONNEGATIVE);
    d.ThetaR = ParseValue(FHBackwardTemperature->text(), PV_NONNEGATIVE);
    d.ThetaI = HeatingTemperature();
    d.HeatDemand = ParseValue(FHPowerRequest->text(), PV_ANY);
    d.Area = ParseValue(FHSurface->text(), PV_ANY);
    d.ThetaU = ParseValue(FHOversideTemperature->text(), PV_ANY);
    d.Uu = ParseValue(FHOversidek->text(), PV_NONNEGATIVE);
    d.DemandCorrection = FHHeatingCorrection->isChecked();
    // The enabled state counts too, because the box can stay ticked from a system that allowed a
    // limit.
    d.Limit = FHHasTempLimit->isEnabled() && FHHasTempLimit->isChecked();
    // The limit's text is parsed just when it is used, so an unreadable figure in an idle edit
    // does not stop the calculation. The 0 stands for no limit.
    d.ThetaFmax = FHHeating->isChecked() && d.Limit ? ParseValue(FHTempLimit->text(), PV_ANY) : 0;
    const bool cooling = FHCooling->isEnabled() && FHCooling->isChecked();
    d.Modes = quint8((FHHeating->isChecked() ? FloorHeatDesignData::Heating : 0) |
                     (cooling ? FloorHeatDesignData::Cooling : 0));
    d.CoolingDemand = ParseValue(FHCPowerRequest->text(), PV_ANY);
    d.ThetaVc = ParseValue(FHCForwardTemperature->text(), PV_NONNEGATIVE);
    d.ThetaRc = ParseValue(FHCBackwardTemperature->text(), PV_NONNEGATIVE);
    d.ThetaIc = CoolingTemperature();
    d.ThetaFmin = cooling && d.Limit ? ParseValue(FHCTempLimit->text(), PV_ANY) : 0;
    d.ThetaUc = ParseValue(FHCOversideTemperature->text(), PV_ANY);
    // Equal temperatures carry no heat: the logarithmic mean difference
    // would divide by zero.
    if (((d.Modes & FloorHeatDesignData::Heating) && std::fabs(d.ThetaV - d.ThetaR) <= 0.05) ||
        ((d.Modes & FloorHeatDesignData::Cooling) && std::fabs(d.ThetaVc - d.ThetaRc) <= 0.05))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FORWARDEQUALSRETURN")));
    // A mode that is switched off is not checked: with cooling off, equal cooling temperatures
    // pass. For a mode that is on, 35 and 30 pass, while 35 and 34.98 are refused.
    return d;
}

// Remembers the resistance as well as returning it. The value is stored before the system is
// asked, so one that the system refuses is still there at the next opening.
float TRoomFloorHeatingPages::ReadR()
{
    const float r = ParseValue(SurfaceR->text(), PV_NONNEGATIVE);
    FloorMemory().R = r;
    // A covering the system gives no data for has no output to offer.
    if (m_item) {
        const QString refusal = m_item->CoveringRefusal(r);
        if (!refusal.isEmpty())
            throw Exception(refusal);
    }
    return r;
}

// The one place where the chooser's outputs are brought up to date; nearly all input changes end
// here. With rebuild the rows are made anew, otherwise they are reused as long as their number
// fits the system's distances. The status line is cleared first, so a message meant to stay has to
// be set after this call.
void TRoomFloorHeatingPages::FillFloorHeatingChoice(bool rebuild)
{
    SetStatus(QString());
    if (!m_item) {
        FloorHeatingsChooseList->clear();
        for (QLabel *l : {FHDistance1, FHSurface1, FHDistance2, FHSurface2})
            l->clear();
        FHPictureSpeedButton->hide();
        UpdateFloorHeatingActions();
        return;
    }
    FHPictureSpeedButton->setVisible(!m_item->PictureFile.isEmpty());
    // Panel systems are offered by size instead of by spacing, so the list and the proposals below
    // are not worked out for them.
    if (m_item->Flags & FloorHeatDBItem::ShowMatrixFlag) {
        FillFHMatrix();
        UpdateFloorHeatingActions();
        return;
    }
    try {
        const FloorHeatDesignData d = ReadFloorHeatingInput();
        const float r = ReadR();
        // Reached after both reads have succeeded, so a covering is not remembered together with
        // values that do not read.
        FloorMemory().Covering = FloorHeatingSurfaceType->currentText();
        // Kept as an index, because clearing the list deletes the row itself.
        const int selected = FloorHeatingsChooseList->indexOfTopLevelItem(FloorHeatingsChooseList->currentItem());
        if (rebuild || FloorHeatingsChooseList->topLevelItemCount() != int(m_item->Distances.size())) {
            FloorHeatingsChooseList->clear();
            for (size_t k = 0; k < m_item->Distances.size(); ++k)
                new QTreeWidgetItem(FloorHeatingsChooseList);
        }
        // EvaluateDistance leaves its result inside the item, and FillResultListItem reads it from
        // there. The two have to follow each other for each row; evaluating all distances first
        // would give every row the last result.
        for (size_t k = 0; k < m_item->Distances.size(); ++k) {
            m_item->EvaluateDistance(r, int(k), d);
            QTreeWidgetItem *row = FloorHeatingsChooseList->topLevelItem(int(k));
            TListItem cells;
            m_item->FillResultListItem(cells, FloorHeatingsChooseList->Header()->Format);
            SetEmitterListRow(FloorHeatingsChooseList, row, cells);
        }
        if (selected >= 0 && selected < FloorHeatingsChooseList->topLevelItemCount())
            FloorHeatingsChooseList->setCurrentItem(FloorHeatingsChooseList->topLevelItem(selected));
        for (QLabel *l : {FHDistance1, FHSurface1, FHDistance2, FHSurface2})
            l->clear();
        // The proposal shares the floor between up to two spacings, with a distance of 0 meaning
        // none, and is not made for wall systems. The labels are more than display:
        // OptimumFloorHeatingActionExecute makes the fields from their texts.
        if (!(m_item->IsWallHeating() || m_item->IsTubeOnWall())) {
            const FloorHeatDistanceChoice c = m_item->ChooseDistances(r, d);
            if (c.FirstDistance != 0) {
                FHDistance1->setText(QString::number(c.FirstDistance));
                FHSurface1->setText(Fixed(c.FirstArea, 2));
            }
            if (c.SecondDistance != 0) {
                FHDistance2->setText(QString::number(c.SecondDistance));
                FHSurface2->setText(Fixed(c.SecondArea, 2));
            }
        }
    } catch (const std::exception &e) {
        // Outputs worked out from other values would stand beside the
        // message: the chooser shows none until the values are mended.
        FloorHeatingsChooseList->clear();
        for (QLabel *l : {FHDistance1, FHSurface1, FHDistance2, FHSurface2})
            l->clear();
        SetStatus(ErrorText(e));
    }
    UpdateFloorHeatingActions();
}

// A covering from the list brings its own resistance with it. For a freely typed one there is
// nothing to look up, so the text is remembered and the resistance stays for the user to set.
void TRoomFloorHeatingPages::FloorHeatingSurfaceTypeChange()
{
    if (!m_item)
        return;
    FloorMemory().Covering = FloorHeatingSurfaceType->currentText();
    const int index = FloorHeatingSurfaceType->findText(FloorMemory().Covering);
    if (index < 0 || size_t(index) >= m_item->Surfaces.size())
        return;
    FloorMemory().R = m_item->Surfaces[size_t(index)].HeatResist;
    SurfaceR->setText(General(FloorMemory().R, 5));
    FillFloorHeatingChoice(false);
}

namespace {

// The sizes whose switch is on; every size when the switch list is empty.
QList<float> FloorMatrixSizes(const QList<float> &sizes, const QList<bool> &switches)
{
    QList<float> kept = sizes;
    // Runs backwards so that a removal does not shift the entries still to be checked. Sizes 0.6,
    // 0.9 and 1.2 with the switches on, off, on leave 0.6 and 1.2. Sizes beyond the end of a
    // shorter switch list are kept.
    if (!switches.isEmpty())
        for (qsizetype i = std::min(kept.size(), switches.size()) - 1; i >= 0; --i)
            if (!switches[i])
                kept.removeAt(i);
    return kept;
}

// Prefix that marks a suggested size. The cell is drawn bold and shows the text without it, while
// the full text stays in the item's user data.
const QString FloorMatrixBold = QStringLiteral("\\b ");

} // namespace

// Gives the heating and cooling output per square metre; callers multiply by the panel's area. An
// error becomes a status text and two zeros, set again in the handler because one value may
// already have been written when the call threw.
void TRoomFloorHeatingPages::PanelOutputs(const FloorHeatDesignData &d, float r, float &heating, float &cooling)
{
    heating = 0;
    cooling = 0;
    try {
        m_item->GetSpecificPowers(r, d, heating, cooling);
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
        heating = 0;
        cooling = 0;
    }
}

// Builds the table of panel outputs, widths across and lengths down. Row 0 and column 0 carry the
// sizes, so cell (r, c) belongs to m_matrixY[r - 1] and m_matrixX[c - 1]; FHMatrixDblClick relies
// on this offset and on both lists matching the table shown.
void TRoomFloorHeatingPages::FillFHMatrix()
{
    QList<float> xs, ys;
    m_item->GetTableSizeAxes(xs, ys);
    m_matrixX = FloorMatrixSizes(xs, FloorMemory().XSwitches);
    m_matrixY = FloorMatrixSizes(ys, FloorMemory().YSwitches);
    FHMatrix->clear();
    FHMatrix->setColumnCount(int(m_matrixX.size()) + 1);
    FHMatrix->setRowCount(int(m_matrixY.size()) + 1);
    float qh = 0, qc = 0;
    // Stays false when the inputs do not read. The sizes are then still shown, with empty cells in
    // place of outputs.
    bool computed = false;
    try {
        const FloorHeatDesignData d = ReadFloorHeatingInput();
        const float r = ReadR();
        FloorMemory().Covering = FloorHeatingSurfaceType->currentText();
        PanelOutputs(d, r, qh, qc);
        computed = true;
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
    }
    // The table takes ownership of each item with setItem and deletes it when it is cleared.
    const auto cell = [this](int row, int column, const QString &raw) {
        auto *item = new QTableWidgetItem;
        const bool bold = raw.startsWith(FloorMatrixBold);
        item->setText(bold ? raw.mid(FloorMatrixBold.size()) : raw);
        item->setData(Qt::UserRole, raw);
        QFont font = FHMatrix->font();
        font.setBold(bold);
        item->setFont(font);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (row == 0 || column == 0)
            item->setBackground(palette().button());
        FHMatrix->setItem(row, column, item);
    };
    cell(0, 0, QString());
    for (int c = 0; c < int(m_matrixX.size()); ++c)
        cell(0, c + 1, QStringLiteral("B = ") + Fixed(m_matrixX[c] * 1000.0, 0));
    for (int r = 0; r < int(m_matrixY.size()); ++r) {
        const float y = m_matrixY[r];
        cell(r + 1, 0, QStringLiteral("L = ") + Fixed(y * 1000.0, 0));
        for (int c = 0; c < int(m_matrixX.size()); ++c) {
            const float x = m_matrixX[c];
            QString text;
            // Not every width is made in every length, so a pair without a catalogue size leaves
            // its cell empty.
            const TableSizeType *size = m_item->FindTableSize(FormatTableSizeName(x, y));
            // Heating and cooling output of one panel in watts: 0.6 by 1.2 m at 100 and 50 W/m²
            // shows 72/36.
            if (size && computed)
                text = (size->Suggested ? FloorMatrixBold : QString()) + Fixed(double(x) * y * qh, 0) +
                       QLatin1Char('/') + Fixed(double(x) * y * qc, 0);
            cell(r + 1, c + 1, text);
        }
    }
}

void TRoomFloorHeatingPages::FHMatrixMouseDown(const QPoint &position)
{
    m_matrixPress = position;
}

// A double click does one of two things, depending on the cell. On a size in row 0 or column 0 it
// opens the selection of the sizes shown for that axis; on a panel it works out how many are
// needed and adds them to the room as fields.
void TRoomFloorHeatingPages::FHMatrixDblClick()
{
    if (!m_item || !(m_item->Flags & FloorHeatDBItem::ShowMatrixFlag))
        return;
    // The cell is taken from the recorded press position; indexAt gives an invalid index for a
    // point outside the cells.
    const QModelIndex pressed = FHMatrix->indexAt(m_matrixPress);
    const int pressedRow = pressed.isValid() ? pressed.row() : -1;
    const int pressedColumn = pressed.isValid() ? pressed.column() : -1;
    if (pressedRow == 0 && pressedColumn == 0)
        return;
    if ((pressedColumn == 0 && pressedRow > 0) || (pressedRow == 0 && pressedColumn > 0)) {
        QList<float> xs, ys;
        m_item->GetTableSizeAxes(xs, ys);
        const bool ySizes = pressedColumn == 0;
        const QList<float> &sizes = ySizes ? ys : xs;
        QList<bool> &switches = ySizes ? FloorMemory().YSwitches : FloorMemory().XSwitches;
        // Switches that do not fit the number of sizes cannot be matched by position. They are
        // dropped, and the list is filled with every size switched on, so the loop below can index
        // it.
        if (switches.size() != sizes.size())
            switches.clear();
        if (switches.isEmpty())
            switches = QList<bool>(sizes.size(), true);
        QWidget *owner = window() ? window()->parentWidget() : nullptr;
        TSelectSizesForm chooser(owner);
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            auto *entry = new QListWidgetItem(Fixed(sizes[i] * 1000.0, 0), chooser.SizeListBox);
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(switches[i] ? Qt::Checked : Qt::Unchecked);
        }
        // The switches are changed after OK alone, so cancelling keeps the present choice. The
        // matrix is then rebuilt, since its axes depend on them.
        if (RunModalPlaced(chooser) == IDOK)
            for (qsizetype i = 0; i < sizes.size() && i < chooser.SizeListBox->count(); ++i)
                switches[i] = chooser.SizeListBox->item(int(i))->checkState() == Qt::Checked;
        FillFloorHeatingChoice(true);
        return;
    }
    const int row = FHMatrix->currentRow();
    const int column = FHMatrix->currentColumn();
    // Row and column are -1 without a current cell and 0 on the size cells; neither has a panel
    // behind it.
    if (row < 1 || column < 1 || row > int(m_matrixY.size()) || column > int(m_matrixX.size()))
        return;
    SetStatus(QString());
    try {
        const FloorHeatDesignData d = ReadFloorHeatingInput();
        const qint16 zone = ZoneIndex();
        const float r = ReadR();
        const QString covering = FloorHeatingSurfaceType->currentText();
        float qh = 0, qc = 0;
        PanelOutputs(d, r, qh, qc);
        const float x = m_matrixX[column - 1];
        const float y = m_matrixY[row - 1];
        const double ph = double(x) * y * qh;
        const double pc = double(x) * y * qc;
        const bool canCool = m_item->HasCooling();
        // Rounded up so that the panels cover the demand: 1000 W with 72 W each gives 13.9, so 14.
        // A missing demand or output gives no panels for that mode, which also avoids a division
        // by zero.
        qint16 nh = ph > 0 && d.HeatDemand > 0 ? qint16(std::ceil(d.HeatDemand / ph)) : qint16(0);
        qint16 nc = canCool && pc > 0 && d.CoolingDemand > 0 ? qint16(std::ceil(d.CoolingDemand / pc)) : qint16(0);
        // With no demand left the user can still place panels; the count form then starts from
        // one.
        if (nh < 1 && nc < 1) {
            nh = 1;
            nc = canCool ? 1 : 0;
        }
        TFHRegisterForm counts(window(), nh, nc, canCool);
        if (RunModalPlaced(counts) == IDOK && m_item->FindTableSize(FormatTableSizeName(x, y))) {
            // The identifier is used up and the field added just when SetPanelData accepts the
            // panel.
            const auto add = [&](qint16 count, qint16 usage) {
                FloorHeatingField field;
                if (field.SetPanelData(*m_item, covering, r, zone, x, y, count, d, usage, m_room.NextFieldID)) {
                    ++m_room.NextFieldID;
                    m_room.Fields.push_back(field);
                }
            };
            // Panels needed for both modes become one field with usage 3, the surplus a second
            // one. With 14 for heating and 10 for cooling this makes 10 with usage 3 and 4 with
            // usage 1; had cooling needed more, the rest would get usage 2.
            if (nh > 0 && nc > 0) {
                const qint16 n = std::min(nh, nc);
                add(n, 3);
                nh = qint16(nh - n);
                nc = qint16(nc - n);
            }
            if (nh > 0 || nc > 0)
                add(std::max(nh, nc), nh >= 1 ? 1 : 2);
        }
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
    }
    FillFloorHeatingList(true);
    Refresh(false);
}

// Records where the first press of a double click landed; Qt reports the second press as a
// double-click event of its own. The event is passed on, so the table still selects cells as
// usual.
bool TRoomFloorHeatingPages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FHMatrix->viewport() && event->type() == QEvent::MouseButtonPress)
        FHMatrixMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

// Needs a loaded system. The identifier is advanced after SetData, so if that throws, neither a
// number is used up nor a field added.
void TRoomFloorHeatingPages::AddField(const QString &covering, float r, qint16 distance, qint16 zone, float area,
                                      const FloorHeatDesignData &design, qint16 usage)
{
    FloorHeatingField field;
    field.SetData(*m_item, covering, r, distance, zone, area, design, usage, m_room.NextFieldID);
    ++m_room.NextFieldID;
    m_room.Fields.push_back(field);
}

// Adds the selected spacing to the room, sized to the demands. The inputs are read again instead
// of being taken from the row, which supplies nothing but the distance.
void TRoomFloorHeatingPages::AddFloorHeatingActionExecute()
{
    QTreeWidgetItem *row = FloorHeatingsChooseList->currentItem();
    if (!m_item || !row)
        return;
    SetStatus(QString());
    // With no demand left the button would add nothing: the status line says
    // why, after the chooser's refresh has cleared it.
    bool noDemand = false;
    try {
        const FloorHeatDesignData d = ReadFloorHeatingInput();
        const qint16 zone = ZoneIndex();
        const float r = ReadR();
        const QString covering = FloorHeatingSurfaceType->currentText();
        const qint16 distance = qint16(row->text(0).toInt());
        const int k = m_item->FindDistanceIndex(distance);
        if (k >= 0) {
            // Evaluated again because the item holds a single result, and after the list was
            // filled that is the one of its last distance.
            m_item->EvaluateDistance(r, k, d);
            double ah = m_item->Results.RequiredArea;
            double ac = m_item->Results.RequiredCoolingArea;
            noDemand = ah <= 0 && ac <= 0;
            if (ah > 0 || ac > 0) {
                // The user confirms or changes the areas the demands need
                // and the zone before the fields are made.
                qint16 zoneType = zone;
                const bool bound = m_item->IsWallHeating() || m_item->IsTubeOnWall();
                const double freeArea = ParseValue(FHSurface->text(), PV_ANY);
                // Areas and zone are handed over by address, so the lines below work with what the
                // user has confirmed.
                TAreaForm areas(window(), d.Modes, m_item->HasCooling(), bound, freeArea, &zoneType, &ac, &ah);
                if (RunModalPlaced(areas) == IDOK) {
                    // The area both modes need becomes one field with usage 3, the rest a field
                    // for the larger demand. 15 m² for heating and 10 m² for cooling give 10 m²
                    // with usage 3 and 5 m² with usage 1.
                    if (ah > 0 && ac > 0) {
                        const double u = std::min(ah, ac);
                        AddField(covering, r, distance, zoneType, float(u), d, 3);
                        ah -= u;
                        ac -= u;
                    }
                    if (ah > 0)
                        AddField(covering, r, distance, zoneType, float(ah), d, 1);
                    else if (ac > 0)
                        AddField(covering, r, distance, zoneType, float(ac), d, 2);
                }
            }
        }
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
    }
    FillFloorHeatingList(true);
    Refresh(false);
    FillFloorHeatingChoice(false);
    // Set only into an empty status line, so a message from the refill just done is not covered
    // up.
    if (noDemand && StatusBar->text().isEmpty())
        SetStatus(Languages().TextOrKey(QStringLiteral("IDS_FHNODEMAND")));
}

// Adds the proposed spacings as heating fields, usage 1, without asking for the areas. An empty
// first distance means that there is no proposal.
void TRoomFloorHeatingPages::OptimumFloorHeatingActionExecute()
{
    if (!m_item || FHDistance1->text().isEmpty())
        return;
    SetStatus(QString());
    try {
        const FloorHeatDesignData d = ReadFloorHeatingInput();
        const qint16 zone = ZoneIndex();
        const float r = ReadR();
        const QString covering = FloorHeatingSurfaceType->currentText();
        const std::pair<QLabel *, QLabel *> proposals[] = {{FHDistance1, FHSurface1}, {FHDistance2, FHSurface2}};
        for (const auto &[distanceLabel, areaLabel] : proposals) {
            if (distanceLabel->text().isEmpty())
                continue;
            const qint16 distance = qint16(distanceLabel->text().toInt());
            // Read back from the label, so the field gets the area as shown, rounded to two
            // decimals.
            const float area = ParseValue(areaLabel->text(), PV_NONNEGATIVE);
            if (m_item->FindDistanceIndex(distance) >= 0)
                AddField(covering, r, distance, zone, area, d, 1);
        }
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
    }
    FillFloorHeatingList(true);
    Refresh(false);
    FillFloorHeatingChoice(false);
}

// Gives the index into the room's Fields, or -1. The list shows the fields in their stored order
// with a total row after them: with three fields, row 3 is the total and yields -1, so no action
// can touch it.
int TRoomFloorHeatingPages::SelectedField() const
{
    const QList<QTreeWidgetItem *> selected = FloorHeatingsList->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = FloorHeatingsList->indexOfTopLevelItem(selected.first());
    return row >= 0 && size_t(row) < m_room.Fields.size() ? row : -1;
}

// Works on the room's own field. After an exception the display is refreshed too, because the
// field may already have been changed.
void TRoomFloorHeatingPages::ModifyFloorHeatingActionExecute()
{
    const int row = SelectedField();
    if (row < 0)
        return;
    try {
        if (ModifyFloorHeatingField(m_room.Fields[size_t(row)], m_room.Heating.Temp, m_room.CoolingTemp, this)) {
            m_room.Fields[size_t(row)].CheckType(m_room.Heating.Temp, m_room.CoolingTemp);
            Refresh(false);
        }
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
        Refresh(false);
    }
}

void TRoomFloorHeatingPages::IncrementFloorHeatingActionExecute()
{
    StepFieldDistance(true);
}

void TRoomFloorHeatingPages::DecrementFloorHeatingActionExecute()
{
    StepFieldDistance(false);
}

// Moves the selected field one step through the system's distances. Its row is updated in place,
// so the selection stays and the button can be pressed repeatedly.
void TRoomFloorHeatingPages::StepFieldDistance(bool up)
{
    SetStatus(QString());
    const int row = SelectedField();
    if (row < 0)
        return;
    try {
        FloorHeatingField &field = m_room.Fields[size_t(row)];
        if (up)
            field.IncreaseDistance(m_room.Heating.Temp, m_room.CoolingTemp);
        else
            field.DecreaseDistance(m_room.Heating.Temp, m_room.CoolingTemp);
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
    }
    Refresh(false);
}

void TRoomFloorHeatingPages::DeleteFloorHeatingActionExecute()
{
    const int row = SelectedField();
    if (row < 0)
        return;
    // The second button, No, is the default, so Return alone deletes nothing.
    if (ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_WANTFLOORHEATINGFIELDDELETE")),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, MainWindowCaption(this)) != IDYES)
        return;
    m_room.Fields.erase(m_room.Fields.begin() + row);
    FillFloorHeatingList(true);
    Refresh(true);
}

// Shows the room's fields and, if there are any, a bold total below them: three fields take four
// rows, an empty room none. Without rebuild the existing rows are refilled as long as their number
// fits.
void TRoomFloorHeatingPages::FillFloorHeatingList(bool rebuild)
{
    // Read before the list is cleared, which would lose it. After a deletion the index is checked
    // against the shortened Fields: removing the first of three selects the one that moved up,
    // removing the last selects nothing.
    const int selected = SelectedField();
    const int rows = int(m_room.Fields.size()) + (m_room.Fields.empty() ? 0 : 1);
    if (rebuild || FloorHeatingsList->topLevelItemCount() != rows) {
        FloorHeatingsList->clear();
        for (int i = 0; i < rows; ++i)
            new QTreeWidgetItem(FloorHeatingsList);
    }
    float area = 0, used = 0, heating = 0, heatingOverside = 0, correction = 0, cooling = 0, coolingOverside = 0,
          length = 0;
    const TListHeaderFormat *format = &FloorHeatingsList->Header()->Format;
    for (size_t i = 0; i < m_room.Fields.size(); ++i) {
        FloorHeatingField &f = m_room.Fields[i];
        TListItem cells;
        f.FillListItem(cells, format);
        SetEmitterListRow(FloorHeatingsList, FloorHeatingsList->topLevelItem(int(i)), cells);
        area += f.A;
        used += f.UsedArea;
        heating += f.Heating.Power;
        heatingOverside += f.Heating.OversidePower;
        correction += f.HeatingCorrection;
        cooling += f.Cooling.Power;
        coolingOverside += f.Cooling.OversidePower;
        // Pipe length from area and spacing, the spacing being in millimetres: 12 m² at 150 mm
        // take 12 * 1000 / 150 = 80 m. Fields without a spacing add none, which also avoids a
        // division by zero.
        if (f.Distance > 0)
            length += f.A * 1000.0f / float(f.Distance);
    }
    if (!m_room.Fields.empty()) {
        // A temporary field carries the totals so that the same column formatting serves for the
        // sum row; it is not added to the room.
        FloorHeatingField sum;
        sum.SetSumRow(area, used, heating, heatingOverside, correction, cooling, coolingOverside, length);
        TListItem cells;
        sum.FillListItem(cells, format);
        QTreeWidgetItem *total = FloorHeatingsList->topLevelItem(int(m_room.Fields.size()));
        SetEmitterListRow(FloorHeatingsList, total, cells);
        QFont bold = FloorHeatingsList->font();
        bold.setBold(true);
        for (int c = 0; c < FloorHeatingsList->columnCount(); ++c)
            total->setFont(c, bold);
    }
    if (selected >= 0 && selected < FloorHeatingsList->topLevelItemCount())
        FloorHeatingsList->topLevelItem(selected)->setSelected(true);
    UpdateFloorHeatingActions();
}

void TRoomFloorHeatingPages::UpdateFloorHeatingActions()
{
    const bool field = SelectedField() >= 0;
    for (QPushButton *b : {ModifyFloorHeatingButton, IncrementFloorHeatingButton, DecrementFloorHeatingButton,
                           DeleteFloorHeatingButton})
        b->setEnabled(field);
    // The fills during construction come through here before the actions have been made, hence the
    // check for null.
    for (QAction *a : {ModifyFloorHeatingAction, IncrementFloorHeatingAction, DecrementFloorHeatingAction,
                       DeleteFloorHeatingAction})
        if (a)
            a->setEnabled(field);
    AddHeatingFloorButton->setEnabled(m_item && FloorHeatingsChooseList->currentItem() != nullptr);
    // The text of the first proposal label doubles as the sign that there is a proposal to add.
    OptimumButton->setEnabled(!FHDistance1->text().isEmpty());
}

// Switches between the system's picture and the page shown before it. Returns true when the page
// has changed and false when there is no picture to show.
bool TRoomFloorHeatingPages::FHPictureSpeedButtonClick()
{
    if (FHPageControl->currentWidget() == FHPictureTabSheet) {
        FHPageControl->setCurrentWidget(m_pageBeforePicture ? m_pageBeforePicture : FHNormalTabSheet);
        return true;
    }
    if (!m_item || m_item->PictureFile.isEmpty())
        return false;
    const ExtraDataDBItem *picture = nullptr;
    try {
        // A picture that cannot be fetched is treated like one that does not exist: both end in
        // the same message below.
        picture = ExtraDataCache().Get(m_item->PictureFile);
    } catch (const std::exception &) {
        picture = nullptr;
    }
    // The picture is decoded from the catalogue's bytes in memory: no file
    // is made from catalogue text.
    QImage image;
    if (!picture || !image.loadFromData(picture->Data)) {
        SetStatus(Languages().TextOrKey(QStringLiteral("IDS_FHNOPICTURE")));
        return false;
    }
    FHImage->setPixmap(QPixmap::fromImage(image));
    // Remembered before the switch, since afterwards the current page would be the picture itself
    // and there would be no way back.
    m_pageBeforePicture = FHPageControl->currentWidget();
    FHPageControl->setCurrentWidget(FHPictureTabSheet);
    return true;
}

// The tooltip holds the home page's address and is empty for a system without one.
bool TRoomFloorHeatingPages::FloorHeatMainTypeClick()
{
    return m_item && OpenHomePage(FloorHeatMainType->toolTip());
}

// Writes to the widget's own status line and, if the owner has asked for it, to the owner's. An
// empty text clears both.
void TRoomFloorHeatingPages::SetStatus(const QString &text)
{
    StatusBar->setText(text);
    if (ShowStatus)
        ShowStatus(text);
}
