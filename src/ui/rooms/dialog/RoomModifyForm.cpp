#include "RoomModifyForm.h"
#include "ui_RoomModifyForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/ListCollation.h"
#include "widgets/LabelRoom.h"
#include "widgets/ReadControlValue.h"
#include "model/buildings/BuildingsTable.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomEmitterSums.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomLoad.h"
#include "platform/Registry.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

struct RoomDialogSectionList {
    std::vector<std::pair<QString, RoomDialogSectionMaker>> Makers;
};

RoomDialogSectionList &SectionList()
{
    return Program().Slot<RoomDialogSectionList>();
}

// The bytes the room would be stored as.
QByteArray RecordOf(const Room &room)
{
    Room copy(room);
    MyMemoryStream stream;
    copy.Save(stream, true);
    return stream.Data();
}

// What the dialog keeps from one opening to the next.
struct RoomFormKept {
    int UpperPage = 0;
    int SelectedHour = 15;
    std::vector<ZoneNameInfoItem> Zones;
};

RoomFormKept &Kept()
{
    return Program().Slot<RoomFormKept>();
}

QString Tr(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

QString Gen(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// A result with its unit; an empty result shows the unit alone.
QString WithUnit(const QString &value, const char *unit)
{
    return value + QString::fromUtf8(unit);
}

const TProjektOptions &OptionsOf(const ProjectContext &context)
{
    static const TProjektOptions defaults;
    return context.ProjektOptions ? *context.ProjektOptions : defaults;
}

// The texts of a "+n" key list up to the first empty one.
QStringList KeyListTexts(const QString &stem, int limit)
{
    QStringList texts;
    for (int n = 0; n < limit; ++n) {
        const QString text = Languages().GetLanguageText(ListEntryKey(stem, n));
        if (text.isEmpty())
            break;
        texts << text;
    }
    return texts;
}

// An editable temperature list whose one entry stands for the project's
// value, written as that value: the entry chosen, or the room's own number.
void ShowVariableTemp(QComboBox *combo, const QString &projectEntry, bool variable, float value)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(projectEntry);
    if (variable)
        combo->setCurrentIndex(0);
    else
        combo->setEditText(Gen(value, 5));
}

bool VariableTempChosen(const QComboBox *combo)
{
    return combo->count() > 0 && combo->currentText() == combo->itemText(0);
}

bool OpenRoomFunctions(TRegistry &registry, bool create)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(TRoomModifyForm::RoomFunctionsKey(), create);
}

// Keeps a scrolled page at least as wide as its content, so that it never
// scrolls sideways; it follows the content as its texts change.
class PageWidthKeeper : public QObject {
public:
    PageWidthKeeper(QWidget *owner, QScrollArea *scroll) : QObject(owner), m_scroll(scroll)
    {
        scroll->widget()->installEventFilter(this);
        Fit();
    }
    void Fit()
    {
        m_scroll->setMinimumWidth(m_scroll->widget()->minimumSizeHint().width() +
                                  m_scroll->verticalScrollBar()->sizeHint().width() + 2 * m_scroll->frameWidth());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea *m_scroll;
};

} // namespace

void RegisterRoomDialogSection(const QString &name, RoomDialogSectionMaker maker)
{
    auto &makers = SectionList().Makers;
    for (auto &entry : makers)
        if (entry.first == name) {
            entry.second = std::move(maker);
            return;
        }
    makers.emplace_back(name, std::move(maker));
}

int &TRoomModifyForm::UpperPageIndex()
{
    return Kept().UpperPage;
}

int &TRoomModifyForm::SelectedHour()
{
    return Kept().SelectedHour;
}

std::vector<ZoneNameInfoItem> &TRoomModifyForm::ZoneNameTable()
{
    return Kept().Zones;
}

QString TRoomModifyForm::RoomFunctionsKey()
{
    return QStringLiteral("RoomFunctions");
}

void TRoomModifyForm::BuildZoneNameTable(const ProjectContext &context)
{
    std::vector<ZoneNameInfoItem> &table = ZoneNameTable();
    table.clear();
    if (!context.Project)
        return;
    QList<Reference> rooms;
    context.Project->ListItems(ItemCode::Room, rooms);
    for (const Reference &ref : rooms) {
        Room room;
        if (!LoadProjectRoom(*context.Project, ref, room))
            continue;
        const ZoneNameInfoItem item{room.Zone, room.BuildingRefID};
        if (std::find(table.begin(), table.end(), item) == table.end())
            table.push_back(item);
    }
}

TRoomModifyForm::TRoomModifyForm(Room &room, const ProjectContext &context, QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TRoomModifyForm), m_room(&room), m_context(context)
{
    // The debug window's timing lines follow the steps of the construction.
    LogCalculationTime(QString(), true);
    m_ui->setupUi(this);
    // A long message wraps rather than widen the dialog.
    m_ui->StatusBar->setWordWrap(true);
    FinishForm();
    // A long message wraps within the dialog's width: the dialog keeps its
    // width on the screen whatever it says, and the status line the height
    // of its lines (FitStatusLine).
    m_ui->StatusBar->setWordWrap(true);
    m_ui->StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_ui->StatusBar->installEventFilter(this);
    FitStatusLine();
    // The pages no section fills say so.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->objectName().endsWith(QStringLiteral("PagePlaceholder")))
            label->setText(Tr("IDS_ROOMPAGELATER"));
    m_ui->TestButton->setVisible(IsDebugFlagSet(QStringLiteral("TestMenuItem")));
    m_ui->OK->setDefault(true);
    FunctionChange(false);

    // A room without its size, a new one first of all, opens on the page
    // where the size is given, whatever page was used last (and with the
    // field it lacks focused, showEvent): what is typed first lands in the
    // floor area, or the height.
    const bool sized = m_room->MissingSizeInputs().isEmpty();
    m_ui->PageControl1->setCurrentIndex(std::clamp(sized ? UpperPageIndex() : 0, 0, m_ui->PageControl1->count() - 1));
    PageControl1Change();
    LogCalculationTime(QStringLiteral("TRoomModifyForm init"));

    m_buildings = std::make_unique<BuildingsTable>(m_context);
    LogCalculationTime(QStringLiteral("TRoomModifyForm BuildingsTable"));
    BuildZoneNameTable(m_context);
    LogCalculationTime(QStringLiteral("TRoomModifyForm ZoneNameInfoItem::BuildTable"));

    {
        const QSignalBlocker block(m_ui->FiltrationMode);
        m_ui->FiltrationMode->clear();
        for (int n = 0; n < 4; ++n)
            m_ui->FiltrationMode->addItem(Languages().TextOrKey(ListEntryKey(QStringLiteral("IDS_FILTMODES+"), n)));
    }

    const bool en12831 = OptionsOf(m_context).Heating.ByEN12831 != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->n50, m_ui->n50eFactorLabel, m_ui->n50eFactor,
                                                       m_ui->n50CorrectionTables, m_ui->n50EpsilonLabel,
                                                       m_ui->n50Epsilon, m_ui->HtLabel, m_ui->Ht, m_ui->HtUnit,
                                                       m_ui->QinfLabel, m_ui->Qinf, m_ui->QinfUnit})
        w->setVisible(en12831);

    // The sections build their pages before the room is shown.
    for (const auto &entry : SectionList().Makers)
        if (entry.second)
            if (std::unique_ptr<RoomDialogSection> section = entry.second(*this))
                m_sections.push_back(std::move(section));
    LogCalculationTime(QStringLiteral("TRoomModifyForm before input"));

    FillBuildings();
    FillFunctions();
    FillZoneList();
    {
        const QSignalBlocker block(m_ui->Zone);
        m_ui->Zone->setEditText(m_room->Zone);
    }
    ShowRoom();
    UpdateFiltrationPanels();
    for (auto &section : m_sections)
        section->Fill();

    QString failure;
    const QString warning = StatusText();
    if (!CalculateRoom(&failure))
        SetStatus(failure);
    else if (!warning.isEmpty())
        SetStatus(warning);
    RefreshResults(true);
    // After the pages' refresh, which may clear the status line.
    ShowMissingInputs();

    ConnectControls();
    // The general page's summary is a wide grid: the page is never
    // narrower than it.
    new PageWidthKeeper(this, m_ui->MainPageScroll);
    m_openedRecord = RecordOf(*m_room);
    LogCalculationTime(QStringLiteral("TRoomModifyForm create end"));
    m_ready = true;
}

bool TRoomModifyForm::RoomChanged() const
{
    return RecordOf(*m_room) != m_openedRecord;
}

void TRoomModifyForm::showEvent(QShowEvent *event)
{
    TKVDialog::showEvent(event);
    if (event->spontaneous() || m_room->MissingSizeInputs().isEmpty())
        return;
    // The sections' pages and the dialog's own show have placed the focus by
    // now: the missing size takes it.
    (m_room->Area > 0 ? m_ui->Height : m_ui->Area)->setFocus(Qt::OtherFocusReason);
}

TRoomModifyForm::~TRoomModifyForm()
{
    UpperPageIndex() = m_ui->PageControl1->currentIndex();
    for (auto &section : m_sections)
        section->SaveState();
    m_sections.clear();
}

void TRoomModifyForm::FillBuildings()
{
    QComboBox *list = m_ui->BuildingName;
    const QSignalBlocker block(list);
    list->clear();
    int chosen = -1;
    for (int i = 0; i < m_buildings->count(); ++i) {
        list->addItem(m_buildings->items[size_t(i)].name);
        if (m_buildings->items[size_t(i)].id == m_room->BuildingRefID)
            chosen = i;
    }
    // A room of no building yet (a new one) takes the project's building
    // when there is only one: there is nothing else to choose.
    if (chosen < 0 && m_room->BuildingRefID == -1 && list->count() == 1)
        chosen = 0;
    // A room whose building is gone keeps its reference: nothing is chosen
    // and the status line says so; the user picks the building.
    list->setCurrentIndex(chosen);
    if (chosen >= 0) {
        m_room->SetBuilding(m_buildings->items[size_t(chosen)]);
    } else if (list->count() > 0) {
        m_buildingUnresolved = true;
        SetStatus(Tr("IDS_ROOMBUILDINGMISSING"));
    }
}

void TRoomModifyForm::FillFunctions()
{
    QStringList texts = KeyListTexts(QStringLiteral("IDS_ROOMFUNCTION+"), 1000);
    TRegistry registry;
    if (OpenRoomFunctions(registry, false))
        for (const QString &name : registry.GetValueNames())
            if (const std::optional<QString> text = registry.ReadString(name); text && !text->isEmpty())
                texts << *text;
    SortListNames(texts);
    QComboBox *list = m_ui->Function;
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
    list->setEditText(m_room->Function);
    list->view()->installEventFilter(this);
}

void TRoomModifyForm::FillZoneList()
{
    QComboBox *list = m_ui->Zone;
    const QString text = list->currentText();
    const QSignalBlocker block(list);
    list->clear();
    const int chosen = m_ui->BuildingName->currentIndex();
    const qint32 building = chosen >= 0 ? m_buildings->items[size_t(chosen)].id : m_room->BuildingRefID;
    for (const ZoneNameInfoItem &item : ZoneNameTable())
        if (item.BuildingID == building && !item.Name.isEmpty())
            list->addItem(item.Name);
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

void TRoomModifyForm::ShowRoom()
{
    Room &r = *m_room;
    const auto show = [](QLineEdit *edit, double value) { edit->setText(Gen(value, 5)); };
    show(m_ui->Area, r.Area);
    show(m_ui->Height, r.Height);
    show(m_ui->Height2, r.CeilingHeight);
    show(m_ui->Volume0, r.GivedVolume);
    show(m_ui->Volume2, r.GivedCeilingVolume);
    show(m_ui->Mass1, r.PlusMass);
    show(m_ui->HeatMass1, r.PlusHeatMass);
    show(m_ui->HeatCapacity1, r.PlusHeatCapacity);
    {
        // The air-handling systems the consistency checker has met.
        QStringList systems;
        for (const TRoomSumItem &sum : GlobalMessages().RoomSums)
            if (!sum.VentilationName.isEmpty() && !systems.contains(sum.VentilationName))
                systems << sum.VentilationName;
        const QSignalBlocker block(m_ui->AiringSystemName);
        m_ui->AiringSystemName->clear();
        m_ui->AiringSystemName->addItems(systems);
        m_ui->AiringSystemName->setCurrentIndex(-1);
        m_ui->AiringSystemName->setEditText(r.Heating.Filtration.SystemName);
    }
    m_ui->CalcHeatingCheckBox->setChecked((r.CalcFlags & Room::CalcHeating) != 0);
    m_ui->CalcCoolingCheckBox->setChecked((r.CalcFlags & Room::CalcCooling) != 0);

    const RoomHeatingData &h = r.Heating;
    show(m_ui->HeatingInSideTemp, h.Temp);
    const QString projectEntry = ProjectOutsideTempEntry(&OptionsOf(m_context));
    ShowVariableTemp(m_ui->HeatingOutSideTemp, projectEntry, h.IsOutSideTempVariable != 0, h.OutSideTemp);
    show(m_ui->TransFactor, h.TransFactor);
    m_ui->SunShineFlag->setChecked(h.SunShineFlag != 0);
    show(m_ui->InternalSource, h.InternalSource);
    {
        const QSignalBlocker block(m_ui->FiltrationMode);
        m_ui->FiltrationMode->setCurrentIndex(std::clamp(h.Filtration.Mode, 0, 3));
    }
    show(m_ui->AirChangeFact, h.Filtration.AirChangeFact);
    m_ui->NumOfMens->setText(QString::number(h.Filtration.NumOfMens));
    show(m_ui->Portion, h.Filtration.Portion);
    show(m_ui->AirVolume, h.Filtration.AirVolume);
    show(m_ui->FiltPower, h.Filtration.Power);
    {
        const QSignalBlocker block(m_ui->AirTempMode);
        m_ui->AirTempMode->setCurrentIndex(h.IsAirTempCorr != 0 ? 1 : 0);
    }
    ShowVariableTemp(m_ui->AirTemp, projectEntry, h.Filtration.IsAirTempVariable != 0, h.Filtration.AirTemp);
    show(m_ui->AirTempCorr, h.AirTempCorr);
    m_ui->PlusInfiltration->setChecked(h.PlusInfiltration != 0);
    show(m_ui->PlusAirChangeFact, h.PlusAirChangeFact);
    m_ui->n50->setChecked(h.Isn50 != 0);
    show(m_ui->n50eFactor, h.n50eFactor);
    show(m_ui->n50Epsilon, h.n50Epsilon);
}

void TRoomModifyForm::ConnectControls()
{
    connect(m_ui->OK, &QPushButton::clicked, this, &TRoomModifyForm::OKClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &TRoomModifyForm::CancelClick);
    connect(m_ui->PageControl1, &QTabWidget::currentChanged, this, &TRoomModifyForm::PageControl1Change);
    connect(m_ui->PageControl2, &QTabWidget::currentChanged, this, &TRoomModifyForm::PageControl2Change);
    connect(m_ui->BuildingName, &QComboBox::currentIndexChanged, this, &TRoomModifyForm::BuildingChange);
    connect(m_ui->Function, &QComboBox::currentTextChanged, this, [this] { FunctionChange(true); });
    // Leaving an edit reads the room; the zone and the air-handling system
    // are read with the next reading.
    for (QWidget *page : {m_ui->MainPage, m_ui->HeatingPage})
        for (QLineEdit *edit : page->findChildren<QLineEdit *>())
            if (edit->parent() != m_ui->Zone && edit->parent() != m_ui->AiringSystemName)
                connect(edit, &QLineEdit::editingFinished, this, &TRoomModifyForm::ValueChanged);
    for (QCheckBox *box : {m_ui->CalcHeatingCheckBox, m_ui->CalcCoolingCheckBox, m_ui->SunShineFlag,
                           m_ui->PlusInfiltration, m_ui->n50})
        connect(box, &QCheckBox::clicked, this, &TRoomModifyForm::ValueChanged);
    for (QComboBox *list : {m_ui->FiltrationMode, m_ui->AirTempMode, m_ui->HeatingOutSideTemp, m_ui->AirTemp})
        connect(list, &QComboBox::activated, this, &TRoomModifyForm::ValueChanged);
}

void TRoomModifyForm::SetStatus(const QString &text)
{
    m_ui->StatusBar->setText(text);
    FitStatusLine();
}

void TRoomModifyForm::FitStatusLine()
{
    // The lines of the message at the width the line has, one line's height
    // while it is empty: the pages above keep the rest of the dialog and get
    // back what a message took once it goes.
    QLabel &status = *m_ui->StatusBar;
    // A label of a fixed height gets no room for the accents of capitals
    // from the program: the status line keeps it above its text itself.
    const QMargins margins = status.contentsMargins();
    if (const int room = AccentRoom(status.fontMetrics()); margins.top() != room)
        status.setContentsMargins(margins.left(), room, margins.right(), margins.bottom());
    const int line = status.fontMetrics().height() + status.contentsMargins().top() +
                     status.contentsMargins().bottom() + 2 * status.margin();
    // A label's height for a width is never less than its minimum: the
    // height fixed for a longer message, or at a narrower width, goes first.
    const int fixed = status.minimumHeight();
    status.setMinimumHeight(0);
    const int lines = status.text().isEmpty() ? 0 : status.heightForWidth(status.width());
    const int height = std::max(line, lines);
    if (fixed != height || status.maximumHeight() != height)
        status.setFixedHeight(height);
    else
        status.setMinimumHeight(fixed);
}

QString TRoomModifyForm::StatusText() const
{
    return m_ui->StatusBar->text();
}

bool TRoomModifyForm::ReadControls()
{
    Room &r = *m_room;
    SetStatus(QString());
    try {
        const int building = m_ui->BuildingName->currentIndex();
        if (building >= 0 && building < m_buildings->count()) {
            r.SetBuilding(m_buildings->items[size_t(building)]);
            m_buildingUnresolved = false;
        }
        r.Function = m_ui->Function->currentText();
        r.Zone = m_ui->Zone->currentText();
        r.Area = ReadEditValue(m_ui->Area, PV_NONNEGATIVE);
        r.Height = ReadEditValue(m_ui->Height, PV_NONNEGATIVE);
        r.CeilingHeight = ReadEditValue(m_ui->Height2, PV_NONNEGATIVE);
        r.GivedVolume = ReadEditValue(m_ui->Volume0, PV_NONNEGATIVE);
        r.GivedCeilingVolume = ReadEditValue(m_ui->Volume2, PV_NONNEGATIVE);
        r.PlusMass = ReadEditValue(m_ui->Mass1, PV_NONNEGATIVE);
        r.PlusHeatMass = ReadEditValue(m_ui->HeatMass1, PV_NONNEGATIVE);
        r.PlusHeatCapacity = ReadEditValue(m_ui->HeatCapacity1, PV_NONNEGATIVE);
        r.CalcFlags = quint16((m_ui->CalcHeatingCheckBox->isChecked() ? Room::CalcHeating : 0) |
                              (m_ui->CalcCoolingCheckBox->isChecked() ? Room::CalcCooling : 0));
        RoomHeatingData &h = r.Heating;
        h.Filtration.SystemName = m_ui->AiringSystemName->currentText();
        h.Temp = ReadEditValue(m_ui->HeatingInSideTemp, PV_ANY);
        h.IsOutSideTempVariable = VariableTempChosen(m_ui->HeatingOutSideTemp) ? 1 : 0;
        if (!h.IsOutSideTempVariable)
            h.OutSideTemp = ReadComboValue(m_ui->HeatingOutSideTemp, PV_ANY);
        h.TransFactor = ReadEditValue(m_ui->TransFactor, PV_POSITIVE);
        h.SunShineFlag = m_ui->SunShineFlag->isChecked() ? 1 : 0;
        h.InternalSource = ReadEditValue(m_ui->InternalSource, PV_ANY);
        h.Filtration.Mode = std::max(0, m_ui->FiltrationMode->currentIndex());
        h.IsAirTempCorr = qint16(m_ui->AirTempMode->currentIndex() == 1 ? 1 : 0);
        const bool en12831 = OptionsOf(m_context).Heating.ByEN12831 != 0;
        if (en12831)
            h.Isn50 = m_ui->n50->isChecked() ? 1.0f : 0.0f;
        UpdateFiltrationPanels();
        switch (h.Filtration.Mode) {
        case 0:
            h.Filtration.AirChangeFact = ReadEditValue(m_ui->AirChangeFact, PV_NONNEGATIVE);
            break;
        case 1: {
            const float persons = std::trunc(ReadEditValue(m_ui->NumOfMens, PV_ANY));
            if (persons < -32768.0f || persons > 32767.0f) {
                m_ui->NumOfMens->setFocus();
                throw Exception(Tr("IDS_WRONGVALUE"));
            }
            h.Filtration.NumOfMens = qint16(persons);
            h.Filtration.Portion = ReadEditValue(m_ui->Portion, PV_NONNEGATIVE);
            break;
        }
        case 2:
            h.Filtration.AirVolume = ReadEditValue(m_ui->AirVolume, PV_NONNEGATIVE);
            break;
        case 3:
            h.Filtration.Power = ReadEditValue(m_ui->FiltPower, PV_ANY);
            break;
        default:
            break;
        }
        if (h.Filtration.Mode != 3) {
            if (h.IsAirTempCorr) {
                h.AirTempCorr = ReadEditValue(m_ui->AirTempCorr, PV_ANY);
            } else {
                h.Filtration.IsAirTempVariable = VariableTempChosen(m_ui->AirTemp) ? 1 : 0;
                if (!h.Filtration.IsAirTempVariable)
                    h.Filtration.AirTemp = ReadComboValue(m_ui->AirTemp, PV_ANY);
            }
        }
        h.PlusInfiltration = m_ui->PlusInfiltration->isChecked() ? 1 : 0;
        if (h.PlusInfiltration)
            h.PlusAirChangeFact = ReadEditValue(m_ui->PlusAirChangeFact, PV_NONNEGATIVE);
        if (en12831 && h.Isn50 != 0) {
            h.n50eFactor = ReadEditValue(m_ui->n50eFactor, PV_ANY);
            h.n50Epsilon = ReadEditValue(m_ui->n50Epsilon, PV_ANY);
        }
        for (auto &section : m_sections)
            section->ReadControls();
    } catch (const Exception &e) {
        SetStatus(e.Message());
        return false;
    }
    if (m_buildingUnresolved)
        SetStatus(Tr("IDS_ROOMBUILDINGMISSING"));
    // A boundary that does not fit the room is reported; the reading counts
    // as done.
    try {
        CheckBoundariesInRoomDialog(this, r, Program().ProgramOptions, m_boundaryWarningsShown);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK);
    }
    return true;
}

void TRoomModifyForm::UpdateFiltrationPanels()
{
    const int mode = m_room->Heating.Filtration.Mode;
    m_ui->ByAirChangePanel->setVisible(mode == 0);
    m_ui->ByPersonPanel->setVisible(mode == 1);
    m_ui->ByVolumePanel->setVisible(mode == 2);
    m_ui->ByPowerPanel->setVisible(mode == 3);
    m_ui->TemperaturePanel->setVisible(mode != 3);
    const bool corr = m_ui->AirTempMode->currentIndex() == 1;
    m_ui->AirTemp->setVisible(!corr);
    m_ui->AirTempUnit->setVisible(!corr);
    m_ui->AirTempCorr->setVisible(corr);
    const bool n50 = m_ui->n50->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->n50eFactorLabel, m_ui->n50eFactor, m_ui->n50EpsilonLabel,
                                                       m_ui->n50Epsilon, m_ui->n50CorrectionTables})
        w->setEnabled(n50);
}

bool TRoomModifyForm::CalculateRoom(QString *failure)
{
    if (m_room->Calculate(m_context.ProjektOptions))
        return true;
    if (failure)
        *failure = m_room->CalcFailure.isEmpty() ? Tr("IDS_ROOMCALCFAILED") : m_room->CalcFailure;
    return false;
}

void TRoomModifyForm::ShowMissingInputs()
{
    const QString shown = StatusText();
    if (!shown.isEmpty() && shown != m_gapStatus)
        return;
    // The room's own sizes first: without them no boundary's figure helps.
    QStringList parts = m_room->MissingSizeInputs();
    const QStringList gaps = m_room->MissingBoundaryInputs();
    if (!gaps.isEmpty())
        parts << gaps.first();
    if (gaps.size() > 1)
        parts << DisplayFormat(Tr("IDS_ROOMBOUNDARYGAPSMORE"), {qint64(gaps.size() - 1)});
    const QString text = parts.join(QLatin1Char(' '));
    m_gapStatus = text;
    SetStatus(text);
}

void TRoomModifyForm::ValueChanged()
{
    if (!m_ready || !ReadControls())
        return;
    Recalculate(false);
}

void TRoomModifyForm::Recalculate(bool rebuild)
{
    QString failure;
    if (!CalculateRoom(&failure))
        ShowMessageBox(this, failure, MB_ICONSTOP | MB_OK);
    RefreshResults(rebuild);
    ShowMissingInputs();
}

void TRoomModifyForm::RefreshResults(bool rebuild)
{
    const Room &r = *m_room;
    const double v = r.GetAirVolume();
    // Without its floor area or volume the room's loads would be figures
    // worked out around what is missing: they show as not there, and the
    // status line says what to enter.
    const bool sized = r.MissingSizeInputs().isEmpty();
    const bool heated = (r.CalcFlags & Room::CalcHeating) != 0;
    const bool cooled = (r.CalcFlags & Room::CalcCooling) != 0;
    const auto per = [&](bool shown, double value, double divisor) {
        return shown && sized && divisor > 0 ? Gen(value / divisor, 3) : QString();
    };
    const auto load = [&](bool shown, double value) {
        return !shown ? QString() : sized ? Gen(value, 5) : QStringLiteral("-");
    };
    m_ui->Volume1->setText(WithUnit(Gen(r.CalculatedVolume, 5), " m³"));
    m_ui->Volume3->setText(WithUnit(Gen(r.CalculatedCeilingVolume, 5), " m³"));
    m_ui->Mass0->setText(Gen(r.CalculatedMass / 1000.0, 4));
    m_ui->Mass2->setText(WithUnit(Gen(r.TotalMass / 1000.0, 4), " t"));
    m_ui->HeatMass0->setText(Gen(r.CalculatedHeatMass / 1000.0, 4));
    m_ui->HeatMass2->setText(WithUnit(Gen(r.TotalHeatMass / 1000.0, 4), " t"));
    m_ui->HeatCapacity0->setText(Gen(r.CalculatedHeatCapacity / 1000.0, 4));
    m_ui->HeatCapacity2->setText(WithUnit(Gen(r.TotalHeatCapacity / 1000.0, 4), " MJ/K"));
    const auto perArea = [&](double value) { return r.Area > 0 ? Gen(value / r.Area, 4) : QString(); };
    m_ui->MassProArea->setText(WithUnit(perArea(r.TotalMass), " kg/m²"));
    m_ui->HeatMassProArea->setText(WithUnit(perArea(r.TotalHeatMass), " kg/m²"));
    m_ui->HeatCapacityProArea->setText(WithUnit(perArea(r.TotalHeatCapacity), " kJ/m²K"));
    m_ui->HeatingSum0->setText(load(heated, r.Heating.Power));
    m_ui->HeatingSum1->setText(per(heated, r.Heating.Power, r.Area));
    m_ui->HeatingSum2->setText(per(heated, r.Heating.Power, v));
    const double peak = r.GetPeakCoolingLoad();
    m_ui->CoolingSum0->setText(load(cooled, peak));
    m_ui->CoolingSum1->setText(per(cooled, peak, r.Area));
    m_ui->CoolingSum2->setText(per(cooled, peak, v));
    m_ui->RadiatorSum->setText(Gen(r.GetRadiatorsPower(), 6));
    m_ui->FloorHeatingSum->setText(Gen(FloorHeatingPower(r), 6));
    m_ui->TransPower->setText(Gen(r.Heating.TransPower, 5));
    m_ui->SunShinePower->setText(r.Heating.SunShineFlag ? Gen(r.Heating.SunShinePower, 5) : QString());
    m_ui->CalculatedFiltPower->setText(load(true, r.Heating.FiltPower));
    m_ui->HeatingPower->setText(load(true, r.Heating.Power));
    m_ui->Ht->setText(TransCoefficientsText(r.GetTransCoefficientsByHeading()));
    // The n50 load, the filtration load and the air-flow load, as the
    // calculation split them.
    const auto whole = [](float value) { return QString::number(value, 'f', 0); };
    QString qinf = r.Heating.Isn50 == 0 ? QStringLiteral("0; ") : whole(r.Heating.n50Power) + QStringLiteral("; ");
    qinf += r.Heating.Filtration.Mode == 2 ? QStringLiteral("0; ") + whole(r.Heating.FiltBasePower)
                                           : whole(r.Heating.FiltBasePower) + QStringLiteral("; 0");
    m_ui->Qinf->setText(qinf);
    for (auto &section : m_sections)
        section->Refresh(rebuild);
}

void TRoomModifyForm::StoreFunction()
{
    const QString function = m_room->Function;
    if (function.isEmpty() || m_ui->Function->findText(function, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    TRegistry registry;
    if (!OpenRoomFunctions(registry, true))
        return;
    for (int n = 1;; ++n) {
        const QString name = QString::number(n);
        if (!registry.ValueExists(name)) {
            registry.WriteString(name, function);
            return;
        }
    }
}

void TRoomModifyForm::OKClick()
{
    for (auto &section : m_sections)
        if (section->EndRenaming(true))
            return;
    if (!ReadControls())
        return;
    QString failure;
    if (!CalculateRoom(&failure)) {
        ShowMessageBox(this, failure, MB_ICONSTOP | MB_OK);
        return;
    }
    StoreFunction();
    m_closingAccepted = true;
    accept();
}

void TRoomModifyForm::CancelClick()
{
    reject();
}

void TRoomModifyForm::reject()
{
    for (auto &section : m_sections)
        if (section->EndRenaming(false))
            return;
    if (TProgramOptions *options = Program().ProgramOptions) {
        TCloseAction action = caHide;
        options->ConfirmFormClose(mrCancel, action);
        if (action == caNone)
            return;
    }
    TKVDialog::reject();
}

void TRoomModifyForm::BuildingChange()
{
    FillZoneList();
    ValueChanged();
}

void TRoomModifyForm::FunctionChange(bool fromControl)
{
    if (fromControl && m_ready)
        m_room->Function = m_ui->Function->currentText();
    // The path of the room's header; a room loaded without one takes its
    // group's path from the project (groups are stored under the group code).
    QString path = m_room->GetPath();
    if (path.isEmpty() && m_context.Project) {
        path = m_context.Project->GetGroupPath(ItemCode::RoomGroup, m_room->GetGroup(), QStringLiteral("\\"), true);
        if (path.endsWith(QLatin1Char('\\')))
            path.chop(1);
    }
    // Parts that are not there leave no separator behind.
    QStringList parts;
    for (const QString &part : {path, m_room->GetName()})
        if (!part.isEmpty())
            parts.append(part);
    QString caption = parts.join(QStringLiteral(" - "));
    if (!m_room->Function.isEmpty())
        caption += QStringLiteral(" (") + m_room->Function + QStringLiteral(")");
    // A new room with nothing to name it by is still called a room.
    if (caption.isEmpty())
        caption = Tr("IDS_ROOMDIALOGCAPTION");
    setWindowTitle(caption);
}

bool TRoomModifyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->StatusBar && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        FitStatusLine();
    // Delete in the dropped-down function list forgets a function the user
    // added; the built-in ones have no registry value and stay.
    if (watched == m_ui->Function->view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const QModelIndex index = m_ui->Function->view()->currentIndex();
        const QString text = index.data().toString();
        TRegistry registry;
        if (!text.isEmpty() && OpenRoomFunctions(registry, false))
            for (const QString &name : registry.GetValueNames())
                if (registry.ReadString(name).value_or(QString()) == text) {
                    registry.DeleteValue(name);
                    m_ui->Function->removeItem(index.row());
                    break;
                }
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}

namespace {
// The most height the lower pages ask for before their content scrolls.
constexpr int LowerPagesMostHeight = 330;
} // namespace

QWidget *TRoomModifyForm::PageByName(const QString &name) const
{
    for (QTabWidget *pages : {m_ui->PageControl1, m_ui->PageControl2})
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName() == name)
                return pages->widget(i);
    return nullptr;
}

QWidget *TRoomModifyForm::PlacePage(const QString &pageName, QWidget *content)
{
    QWidget *page = PageByName(pageName);
    if (!page || !content || !page->layout())
        return nullptr;
    // A page scrolls its content: the content goes into the scrolled widget.
    QWidget *holder = page;
    if (auto *scroll = page->findChild<QScrollArea *>(pageName + QStringLiteral("Scroll")); scroll && scroll->widget())
        holder = scroll->widget();
    if (!holder->layout())
        return nullptr;
    if (auto *placeholder = page->findChild<QLabel *>(pageName + QStringLiteral("Placeholder"))) {
        placeholder->parentWidget()->layout()->removeWidget(placeholder);
        delete placeholder;
    }
    holder->layout()->addWidget(content);
    // A page taken out of a section's own tab widget was hidden there.
    content->setVisible(true);
    // The lower pages' pickers are grids of fields: the page keeps the height
    // they need, up to what a laptop's screen leaves; beyond it they scroll.
    if (m_ui->PageControl2->indexOf(page) >= 0)
        m_ui->PageControl2->setMinimumHeight(std::max(
            m_ui->PageControl2->minimumHeight(), std::min(content->sizeHint().height() + 40, LowerPagesMostHeight)));
    return page;
}

void TRoomModifyForm::ShowPage(const QString &pageName)
{
    if (QWidget *page = PageByName(pageName)) {
        for (QTabWidget *pages : {m_ui->PageControl1, m_ui->PageControl2})
            if (pages->indexOf(page) >= 0)
                pages->setCurrentWidget(page);
    }
}

void TRoomModifyForm::PageControl1Change()
{
    QWidget *upper = m_ui->PageControl1->currentWidget();
    QWidget *lower = m_ui->BoundarisPage;
    if (upper == m_ui->RadiatorsPage)
        lower = m_ui->RadiatorChoosePage;
    else if (upper == m_ui->FloorHeatingsPage)
        lower = m_ui->FloorHeatingsChoosePage;
    const QSignalBlocker block(m_ui->PageControl2);
    m_ui->PageControl2->setCurrentWidget(lower);
}

void TRoomModifyForm::PageControl2Change()
{
    QWidget *lower = m_ui->PageControl2->currentWidget();
    QWidget *upper = nullptr;
    if (lower == m_ui->RadiatorChoosePage)
        upper = m_ui->RadiatorsPage;
    else if (lower == m_ui->FloorHeatingsChoosePage)
        upper = m_ui->FloorHeatingsPage;
    else if (lower == m_ui->BoundarisPage && m_ui->PageControl1->currentWidget() == m_ui->RadiatorsPage)
        upper = m_ui->HeatingPage;
    if (!upper)
        return;
    const QSignalBlocker block(m_ui->PageControl1);
    m_ui->PageControl1->setCurrentWidget(upper);
}
