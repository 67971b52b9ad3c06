/*
 * Drives the hydraulic page inside an element's dialog: widgets found by number (tag) are bound to
 * the fields of one THydraulic, and what the user changes there is calculated and shown at once.
 * FillDialogPage must run first; it binds the controls, connects them, loads the element's values
 * and shows its results. From then on an edit travels through PageValueChanged: ReadDialogPage
 * copies the widgets into the element, Recalculate works out the losses, UpdateDialogPage shows
 * them. The element's PageFilled flag holds that path back while the widgets are being loaded. A
 * dialog may lack some of the tags, so code here has to allow for a null control.
 */
#include "HydraulicDialogPage.h"

#include "ResistModifyForm.h"
#include "SelectResistsForm.h"

#include "app/dialogs/ModalRunner.h"
#include "ui/network/HydraulicMakro.h"
#include "ui/network/macros/MakroForm.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/ListCollation.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TagBinding.h"
#include "widgets/TreeForComboForm.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/IsolationDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"
#include "hydraulics/network/CatalogueItems.h"
#include "hydraulics/network/Hydraulic.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicValves.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DeviceDBStore.h"
#include "storage/GPSPos.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {

QString PageText(const char *key)
{
    return Languages().TextOrKey(QLatin1String(key));
}

QString PageGeneral(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Whole pascals, as the page shows losses and throttling.
QString PageFixed(double value)
{
    return UserFloatToStrF(value, ffFixed, 6, 0);
}

QString PageErrorText(const std::exception &error)
{
    // The program's own exceptions carry their text as a QString; other standard exceptions offer
    // just what(), which is read as UTF-8. Casting the pointer gives null on a mismatch instead of
    // throwing again.
    if (const auto *e = dynamic_cast<const Exception *>(&error))
        return e->Message();
    return QString::fromUtf8(error.what());
}

// The combo's text: the matching entry selected, and on an editable combo
// the text itself even when no entry matches.
void PageSetComboText(QComboBox *box, const QString &text)
{
    // findText answers -1 for an unknown text, which leaves the combo with no entry selected.
    // Selecting also rewrites the edit field, so the text has to be set after it, or an unknown
    // type name would be lost.
    box->setCurrentIndex(box->findText(text));
    if (box->isEditable())
        box->setEditText(text);
}

// The size text of a size list, empty for the automatic entry.
QString PageSizeOf(const QComboBox *box)
{
    // An empty size in the element stands for the automatic entry. The comparison is with the
    // translated text, so the entry in the list must be worded exactly as AutoSizeText gives it.
    const QString text = box->currentText();
    return text == AutoSizeText() ? QString() : text;
}

// The names the type lists offer: the device database's items of the type
// (only the selection set's when one is switched on), sorted.
QStringList PageCatalogueNames(qint16 deviceType, bool byUsage, quint16 usageMask)
{
    // Without a database, or without a stored hierarchy for this type, the list is simply empty.
    // The hierarchy is looked up under the device type with HierarchyBit added, apart from the
    // type's ordinary items.
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    if (!store || !store->FindItem(qint16(deviceType | DeviceDBHierarchy::HierarchyBit), QStringLiteral("Hierarchy")))
        return {};
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(deviceType);
    try {
        hierarchy.Load(*store);
    } catch (const std::exception &) {
        // A hierarchy that does not load costs the user the list, not the dialog: FillTypeCombo
        // still puts the element's own type into an editable combo afterwards.
        return {};
    }
    QStringList names = byUsage ? hierarchy.ComboNamesByUsage(usageMask, false, false)
                                : hierarchy.ComboNames(false, false);
    std::sort(names.begin(), names.end(),
              ListNameLess);
    return names;
}

// Program().Slot is addressed by type, so this wrapper gives the page's catalogue a place of its
// own in the program state.
struct HydraulicPageCatalogueSlot {
    HydraulicPageCatalogue Value;
};

// A catalogue item of the cache, null when it is missing or does not load.
template <class Cache>
auto PageCatalogueItem(Cache &cache, const QString &name) -> decltype(cache.Get(name))
{
    // An empty name means that no type is chosen, so the cache is not asked at all. The callers
    // take null as "no item" and leave their size lists empty.
    if (name.isEmpty())
        return nullptr;
    try {
        return cache.Get(name);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Bits count from 0: for bit 4 the mask is 16, so an error value of 48 (32 + 16) has bits 4 and 5
// set and bit 6 clear.
bool PageHasBit(qint32 errors, int bit)
{
    return errors & (qint32(1) << bit);
}

} // namespace

// Replaces the whole catalogue for the pages of the program. Either function in it may be left
// unset: without Names the lists come from the device database, without EditSelectionSet the
// selection button does nothing.
void SetHydraulicPageCatalogue(HydraulicPageCatalogue catalogue)
{
    Program().Slot<HydraulicPageCatalogueSlot>().Value = std::move(catalogue);
}

// This text is shown and also compared with: PageSizeOf recognises the automatic entry by it.
QString AutoSizeText()
{
    return PageText("IDS_AUTO");
}

void RegisterHydraulicMakro()
{
    RegisterMakroFactory(0, [] { return std::make_unique<THydraulicMakro>(); });
}

// The page keeps a pointer to the element and writes straight into it, so the element must outlive
// the page. No widget is bound yet; that is left to FillDialogPage.
THydraulicDialogPage::THydraulicDialogPage(THydraulic &hydraulic, QObject *parent) : QObject(parent), m_h(&hydraulic)
{
    // Whether the main window holds a network calculation: every element
    // dialog's page then shows the calculated elements and locks names.
    NetworkOpen = ProgramHydraulicContext().NetworkOpen;
    // Both network values are taken once, here. ShownMode, WireEvents and the imbalance display go
    // by them for as long as the page lives.
    NetworkStreamIndex = ProgramHydraulicContext().StreamIndex;
    // The context is built anew at each call, so a project option changed while the dialog is open
    // counts from the next calculation on.
    CalcContext = [] {
        HydraulicCalcContext context;
        context.Options = CurrentProjectContext().ProjektOptions;
        return context;
    };
    // The leading :: is needed: inside the class the plain name means this very member, not the
    // free function that opens the dialog. As members, this and SelectResists can be replaced by
    // the caller.
    ModifyResist = [](QWidget *owner, TResist &resist) { return ::ModifyResist(owner, resist); };
    SelectResists = [](QWidget *owner, std::vector<TResist> &resists) {
        TSelectResistsForm form(owner, resists);
        return form.RunPlaced() == IDOK;
    };
}

THydraulicDialogPage::~THydraulicDialogPage()
{
    // The widgets belong to the dialog and may outlive the page. Disconnecting here, before the
    // members go, keeps a late signal from reaching a handler of a half-destroyed page.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
}

QWidget *THydraulicDialogPage::Control(int tag) const
{
    // Tags count from 1 and the array from 0, so tag 5 is entry 4. A tag outside 1 to ControlCount
    // gives null, just like one the dialog does not have.
    return tag >= 1 && tag <= ControlCount ? m_controls[size_t(tag - 1)] : nullptr;
}

TListViewWithHeader *THydraulicDialogPage::ResistList() const
{
    // The list view has no meta-object of its own.
    return dynamic_cast<TListViewWithHeader *>(Control(28));
}

// The result is the index into Modes, 0 or 1. A section has no choice of its own and follows the
// network's stream: a stream index of 0 gives 0, a different one gives 1. Other elements go by the
// cooling button (tag 64), and a dialog without that button shows mode 0.
int THydraulicDialogPage::ShownMode() const
{
    if (m_h->Kind == KindNormalSection)
        return NetworkOpen && NetworkStreamIndex != 0 ? 1 : 0;
    const auto *cooling = C<QAbstractButton>(64);
    return cooling && cooling->isChecked() ? 1 : 0;
}

void THydraulicDialogPage::ShowImbalance(int valve, int mode, bool presetting)
{
    // The row of what the presetting leaves (tags 68 and 69), shown only for
    // the valve whose position the calculation chose, and only with a
    // network's results: without them the element has no network pressure,
    // only the project's assumed one, and nothing is left unbalanced yet.
    presetting = presetting && NetworkOpen;
    QWidget *value = Control(68 + valve);
    if (!value)
        return;
    // The caption and the unit beside the value have no tags, so they are found by object name
    // among the direct children of the same parent. For valve 1 that is tag 69 with
    // PresettingImbalanceLabel2 and PresettingImbalanceUnit2.
    const QString suffix = valve == 0 ? QString() : QStringLiteral("2");
    if (QWidget *parent = value->parentWidget())
        for (const char *name : {"PresettingImbalanceLabel", "PresettingImbalanceUnit"})
            if (QWidget *w = parent->findChild<QWidget *>(QLatin1String(name) + suffix, Qt::FindDirectChildrenOnly))
                w->setVisible(presetting);
    value->setVisible(presetting);
    SetText(68 + valve, presetting ? PageFixed(GetPresettingImbalance(*m_h, mode)) : QString());
    SetRed(68 + valve, presetting && HasPresettingImbalance(*m_h, mode));
    value->setToolTip(presetting ? PresettingImbalanceText(*m_h, mode) : QString());
}

// Bounds the loops that fill, read and update the valve controls. The element's Valve array holds
// a second entry even for a section, so its size must not be used for that.
int THydraulicDialogPage::ValveCount() const
{
    return m_h->Kind == KindNormalSection ? 1 : 2;
}

void THydraulicDialogPage::SetText(int tag, const QString &text)
{
    // The kind of widget is settled at run time because one tag can differ between dialogs: 23 is
    // a field to edit for a pipe but a label where the length is calculated. A null control falls
    // through the casts. Setting a line edit's text does not emit editingFinished, so showing a
    // value does not start another calculation.
    QWidget *w = Control(tag);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
}

void THydraulicDialogPage::SetRed(int tag, bool red)
{
    QWidget *w = Control(tag);
    if (!w)
        return;
    // The rest of the widget's palette is kept and just the text colour changes. The normal colour
    // is fetched from the application, since the widget's own palette may still hold the red of
    // the previous update.
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QApplication::palette(w).color(QPalette::WindowText));
    w->setPalette(palette);
}

void THydraulicDialogPage::SetStatus(const QString &text)
{
    SetText(34, text);
}

void THydraulicDialogPage::FillDialogPage(QWidget *form)
{
    // The page can be filled again for the same or another form. Old connections have to go first,
    // or one edit would run its handler twice.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_form = form;
    const std::vector<QWidget *> bound = ControlsByTag(form, 1, ControlCount);
    // Entry i belongs to tag i + 1, which is what Control reckons back.
    std::copy(bound.begin(), bound.end(), m_controls.begin());
    // Wiring comes before filling because it also settles which of the two mode buttons is checked
    // in an open network, and UpdateDialogPage reads that through ShownMode.
    WireEvents();
    FillDialogValues(false);
    UpdateDialogPage(true);
}

void THydraulicDialogPage::WireEvents()
{
    auto &cs = m_connections;
    // Connects an edit or a combo, whichever the tag turns out to be, and passes over a tag the
    // dialog lacks. Each connection is kept in m_connections so that it can be undone.
    const auto onExit = [&](int tag, auto handler) {
        if (auto *edit = C<QLineEdit>(tag))
            cs << connect(edit, &QLineEdit::editingFinished, this, handler);
        else if (auto *box = C<QComboBox>(tag)) {
            // activated reports a choice by the user and stays silent on setCurrentIndex, so
            // refilling a list from code does not call the handler.
            cs << connect(box, &QComboBox::activated, this, handler);
            // In an editable combo a name can be typed as well; leaving the field or pressing
            // Enter then counts as a change.
            if (QLineEdit *line = box->lineEdit())
                cs << connect(line, &QLineEdit::editingFinished, this, handler);
        }
    };
    // The same wiring under a second name, used below for controls where picking an entry is the
    // usual way of changing them.
    const auto onChange = onExit;
    // clicked is not emitted by setChecked, so presetting a mode button further down does not
    // start a calculation.
    const auto onClick = [&](int tag, auto handler) {
        if (auto *button = C<QAbstractButton>(tag))
            cs << connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto changed = [this] { PageValueChanged(); };

    // Connection point i has its name at tag 1 + 2 * i and its size at 2 + 2 * i: tags 1 and 2 for
    // the first point, 3 and 4 for the second.
    for (int i = 0; i < 2; ++i) {
        onExit(2 + 2 * i, changed);
        if (m_h->Kind != KindNormalSection) {
            if (QWidget *name = Control(1 + 2 * i)) {
                if (NetworkOpen)
                    name->setEnabled(false);
                else
                    onExit(1 + 2 * i, changed);
            }
        } else if (auto *name = qobject_cast<QLineEdit *>(Control(1 + 2 * i))) {
            // A section's ends come from its name, renamed in its list: the
            // page only shows them, on the dialog's own ground as a label
            // is, and says where they change.
            name->setReadOnly(true);
            name->setFrame(false);
            QPalette ground = name->palette();
            ground.setColor(QPalette::Base, ground.color(QPalette::Window));
            name->setPalette(ground);
            name->setToolTip(Languages().TextOrKey(QStringLiteral("IDS_SECTIONENDSFROMNAME")));
        }
    }
    if (Control(5)) {
        // A floor heating round has its length worked out, so the user edits the addition (21) and
        // its mode (22); elsewhere the length itself (23) is edited.
        if (m_h->Kind == KindFloorHeatingRound) {
            onExit(21, changed);
            onChange(22, changed);
        } else
            onExit(23, changed);
        onChange(5, [this] { TubeTypeChange(); });
        onChange(6, changed);
        onClick(53, [this] { CataloguePageClick(Control(53)); });
        onClick(57, [this] { StructuredTypeClick(57); });
    }
    if (Control(50)) {
        onChange(50, [this] { IsolationTypeChange(); });
        onChange(51, changed);
        onClick(54, [this] { CataloguePageClick(Control(54)); });
        onClick(58, [this] { StructuredTypeClick(58); });
    }
    // The controls of a valve lie 6 tags apart: type, size and mode are 8, 10 and 9 for the first
    // valve, 14, 16 and 15 for the second. The position combo (65, 66) and the buttons (55, 56 and
    // 59, 60) are 1 apart.
    for (int v = 0; v < 2; ++v) {
        if (!Control(8 + 6 * v))
            continue;
        onChange(8 + 6 * v, [this, v] { ValveTypeChange(v); });
        onChange(9 + 6 * v, changed);
        onChange(10 + 6 * v, changed);
        onChange(65 + v, changed);
        onClick(55 + v, [this, v] { CataloguePageClick(Control(55 + v)); });
        onClick(59 + v, [this, v] { StructuredTypeClick(59 + v); });
    }
    onClick(29, [this] { MakroButtonClick(); });
    onClick(30, [this] { SelectionButtonClick(); });
    onClick(31, [this] { ResistAddClick(); });
    onClick(32, [this] { ResistModifyClick(); });
    onClick(33, [this] { ResistDeleteClick(); });
    if (auto *list = ResistList()) {
        TListHeader *header = list->Header();
        // An empty format name marks a header not set up yet. On a later FillDialogPage with the
        // same list this part is skipped, so columns already loaded or changed stay as they are.
        if (header->FormatName().isEmpty()) {
            header->SetFormatName(QStringLiteral("ResistItemsTitle"));
            // The registry name has to be set before LoadFromRegistry, which reads the stored
            // columns under it.
            header->RegistryName = QStringLiteral("HydraulicResists");
            const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
            for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(header)}) {
                QFont font = w->font();
                listFont.AssignToFont(font, false);
                w->setFont(font);
            }
            header->StyleChanged();
            header->LoadFromRegistry(ProductKeyName());
        }
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setItemDelegate(new TColoredSubItemDelegate(list));
        cs << connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { ResistsListChange(); });
        cs << connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { ResistModifyClick(); });
        header->OnClick = [this] { ResistHeaderClick(); };
    }
    onExit(25, changed);
    onExit(26, changed);
    // Without a network the user switches between the modes, and each click recalculates. With
    // one, the stream decides: the other button is disabled and the fitting one checked, so that
    // ShownMode agrees with the results the network holds.
    if (!NetworkOpen) {
        onClick(63, changed);
        onClick(64, changed);
    } else if (auto *heating = C<QAbstractButton>(63)) {
        auto *cooling = C<QAbstractButton>(64);
        if (NetworkStreamIndex != 0) {
            heating->setEnabled(false);
            if (cooling)
                cooling->setChecked(true);
        } else {
            if (cooling)
                cooling->setEnabled(false);
            heating->setChecked(true);
        }
    }
    onExit(61, changed);
    onExit(62, changed);
    // The labels whose hint holds a calculation copy it on a double click.
    for (const int tag : {23, 39, 48})
        if (auto *label = C<QLabel>(tag))
            label->installEventFilter(this);
}

bool THydraulicDialogPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *label = qobject_cast<QLabel *>(watched); label && !label->toolTip().isEmpty()) {
            // Returning true ends the event here, so the label does not handle the double click as
            // well. Labels without a hint, and other events, take the normal way.
            HintDblClick(label);
            return true;
        }
    return QObject::eventFilter(watched, event);
}

void THydraulicDialogPage::FillTypeCombo(QComboBox *box, qint16 deviceType, const QString &type, quint16 usageMask,
                                         bool byUsage)
{
    // The element's type is set last because clearing the box also removes its text. A type that
    // the new list does not offer therefore still shows in an editable combo.
    const HydraulicPageCatalogue &catalogue = Program().Slot<HydraulicPageCatalogueSlot>().Value;
    box->clear();
    box->addItems(catalogue.Names ? catalogue.Names(deviceType, byUsage, usageMask)
                                  : PageCatalogueNames(deviceType, byUsage, usageMask));
    PageSetComboText(box, type);
}

void THydraulicDialogPage::FillDialogValues(bool keepNames)
{
    THydraulic &h = *m_h;
    // While this is false PageValueChanged and MakroButtonClick return at once. Otherwise a
    // handler running half way through could read widgets not loaded yet and write their old
    // contents into the element.
    h.PageFilled = false;
    for (int i = 0; i < 2; ++i) {
        if (!Control(1 + 2 * i))
            continue;
        TConnectionPoint &point = h.ConnectionPoint[size_t(i)];
        // With keepNames the name fields stay as they are; this is used after a macro, which
        // brings in settings but should leave the ends alone.
        if (!keepNames) {
            point.FoldPrefix();
            SetText(1 + 2 * i, point.Name);
        }
        // ConnectionSizeCombo carries entries and text without a widget, so the connection point
        // can fill it without knowing the combo. ReadDialogPage goes the same way back.
        if (auto *size = C<QComboBox>(2 + 2 * i)) {
            ConnectionSizeCombo box;
            point.FillSizeCombo(box, h.Kind == KindNormalSection ? 3 : 7);
            size->clear();
            size->addItems(box.Items);
            PageSetComboText(size, box.Text);
        }
    }
    if (h.Kind == KindFloorHeatingRound) {
        SetText(21, PageGeneral(h.Tube.LengthPlus, 4));
        if (auto *mode = C<QComboBox>(22))
            mode->setCurrentIndex(h.Tube.LengthPlusMode);
    } else
        SetText(23, PageGeneral(h.Tube.Length, 4));
    if (auto *tube = C<QComboBox>(5)) {
        // The type list comes before the sizes, since FillTubeSizes takes the type from the combo.
        // Passing false makes it select the element's stored size instead of what the size combo
        // happens to show. Isolation and valves follow the same order.
        FillTypeCombo(tube, DeviceDBType::Tube, h.Tube.Type, 0, false);
        FillTubeSizes(false);
    }
    if (auto *isolation = C<QComboBox>(50)) {
        FillTypeCombo(isolation, DeviceDBType::Isolation, h.Isolation.Type, 0, false);
        FillIsolationSizes(false);
    }
    for (int v = 0; v < ValveCount(); ++v)
        if (auto *valve = C<QComboBox>(8 + 6 * v)) {
            FillTypeCombo(valve, DeviceDBType::Valve, h.Valve[size_t(v)].Type, GetValveUsageMask(h, EveryValveForEveryElement()), true);
            FillValveControls(v, false);
        }
    // The pressures of both modes are loaded, whichever one is shown: 25 and 26 belong to mode 0,
    // 61 and 62 to mode 1.
    SetText(25, PageGeneral(h.Modes[0].AvailablePressure, 6));
    SetText(26, PageGeneral(h.Modes[0].KnowedPressure, 6));
    SetText(61, PageGeneral(h.Modes[1].AvailablePressure, 6));
    SetText(62, PageGeneral(h.Modes[1].KnowedPressure, 6));
    h.PageFilled = true;
}

// Shows what the last calculation left in the element and calculates nothing itself, so after a
// change Recalculate has to run first. refreshResists asks for the resist rows to be built anew
// instead of being rewritten in place.
void THydraulicDialogPage::UpdateDialogPage(bool refreshResists)
{
    THydraulic &h = *m_h;
    const int m = ShownMode();
    const ModeData &d = h.Modes[size_t(m)];
    const HydraulicCalcContext context = CalcContext ? CalcContext() : HydraulicCalcContext{};
    SetText(46, h.GetFormedConnectionName(0));
    SetText(47, h.GetFormedConnectionName(1));
    if (h.Kind == KindFloorHeatingRound) {
        SetText(20, PageGeneral(h.Tube.LengthOrigin, 4));
        SetText(23, PageGeneral(h.Tube.Length, 4));
        if (QWidget *length = Control(23))
            length->setToolTip(h.Tube.NumOfRegisters > 1 && h.Tube.TichelmannLength > 0
                                   ? QStringLiteral("Tichelmann ") + PageGeneral(h.Tube.TichelmannLength, 4) +
                                         QStringLiteral(" m")
                                   : QString());
    }
    SetText(7, h.Tube.RecommendedSize);
    // The wall roughness the pipe's losses are worked out with: that of the
    // size in use; nothing without a catalogue pipe of that size.
    {
        const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type);
        const TubeSubType *size = tube ? TubeSizeInUse(h, *tube) : nullptr;
        SetText(70, size ? PageGeneral(size->e, 4) : QString());
    }
    // A limit of 0 or less means that there is none. Otherwise the value turns red above the
    // limit, not on it: with a limit of 1, a speed of 1 stays normal and 1.2 is red. The pressure
    // gradient is treated alike.
    const float speedMax = GetSpeedMax(h, context.Options);
    const float gradientMax = GetPressureProMeterMax(h, context.Options);
    SetText(36, PageGeneral(d.Speed, 3));
    SetRed(36, speedMax > 0 && speedMax < d.Speed);
    SetText(37, PageGeneral(d.Pdin, 4));
    SetText(38, PageGeneral(d.dpProMeter, 4));
    SetRed(38, gradientMax > 0 && gradientMax < d.dpProMeter);
    SetText(39, PageGeneral(d.TubePressureLoss, 6));
    if (h.Kind == KindFloorHeatingRound)
        if (QWidget *loss = Control(39))
            loss->setToolTip(h.Tube.NumOfRegisters < 2 ? QString() : context.TichelmannText[size_t(m)]);
    SetText(52, h.Isolation.RecommendedSize);
    // The error bits that concern throttling, one row per mode and the same for both valves. In
    // mode 0 one of the bits 4, 6 or 12 is enough to turn the value red; mode 1 has its own bits
    // 5, 7 and 13.
    const int throttleBits[2][3] = {{4, 6, 12}, {5, 7, 13}};
    for (int v = 0; v < ValveCount(); ++v) {
        if (!Control(8 + 6 * v))
            continue;
        const ValveSelection &valve = h.Valve[size_t(v)];
        QWidget *combo = Control(65 + v);
        QWidget *label = Control(13 + 6 * v);
        // A valve without a type has no results, so its fields are emptied and left uncoloured.
        // The position combo is hidden as well, which makes ReadDialogPage take the position from
        // the emptied label.
        if (valve.Type.isEmpty()) {
            SetText(11 + 6 * v, QString());
            SetText(12 + 6 * v, QString());
            SetText(13 + 6 * v, QString());
            ShowImbalance(v, m, false);
            if (label)
                label->setVisible(true);
            if (combo)
                combo->setVisible(false);
            continue;
        }
        // A valve in such a mode is not throttling to a target: its value is captioned as a
        // resistance, and the throttle and position errors do not colour it.
        const bool open = ValveUsingModeInSet(valve.Mode);
        SetText(11 + 6 * v, valve.RecommendedSize);
        SetText(12 + 6 * v, PageFixed(d.TrottlePressure[size_t(v)]));
        const int *bits = throttleBits[m];
        // At most the one valve that PresettingValve names for this mode can carry the leftover,
        // and it counts only with a network open. ShowImbalance tests for the network itself, so
        // the call below leaves that out.
        const bool leftover = NetworkOpen && PresettingValve(h, m) == v;
        SetRed(12 + 6 * v, !open && (PageHasBit(h.CalcErrors, bits[0]) || PageHasBit(h.CalcErrors, bits[1]) ||
                                     PageHasBit(h.CalcErrors, bits[2]) ||
                                     (leftover && HasPresettingImbalance(h, m))));
        // The throttle is the valve's own at its position: what it leaves
        // unbalanced is told beside it.
        if (QWidget *throttle = Control(12 + 6 * v))
            throttle->setToolTip(leftover ? PresettingImbalanceText(h, m) : QString());
        ShowImbalance(v, m, PresettingValve(h, m) == v);
        SetText(13 + 6 * v, d.ValvePosition[size_t(v)]);
        SetRed(13 + 6 * v, !open && PageHasBit(h.CalcErrors, m == 0 ? 15 : 16));
        SetText(42 + v, PageText(open ? "IDS_VALVEDPRESIST" : "IDS_VALVEDPTHROTTLE"));
        // In modes 6 and 7 the user picks the position from the combo; in the others it is a
        // result shown in the label. Just one of the two is visible, and ReadDialogPage relies on
        // that to know where the position stands.
        const bool withCombo = combo && (valve.Mode == 6 || valve.Mode == 7);
        if (combo)
            combo->setVisible(withCombo);
        if (label)
            label->setVisible(!withCombo);
    }
    FillResistList(refreshResists);
    SetText(49, PageFixed(d.PressureLossFromPoint));
    SetText(48, PageFixed(d.PressureLossFromkv));
    SetText(40, PageFixed(d.ResistsPressureLoss));
    SetText(27, PageGeneral(d.Volume, 4));
    SetText(24, PageFixed(d.TotalPressureLoss));
    // What is left of the available pressure: 12000 available and 9500 lost shows 2500, and a
    // greater loss gives a negative number. The red comes from the calculation's error bit (8 or
    // 9), not from the sign.
    SetText(41, PageFixed(d.AvailablePressure - d.TotalPressureLoss));
    SetRed(41, PageHasBit(h.CalcErrors, m == 0 ? 8 : 9));
    // An error of the calculation has precedence; the leftover of the presetting is told just when
    // there is no error to report.
    QString status = GetErrorText(h);
    if (status.isEmpty() && NetworkOpen && HasPresettingImbalance(h, m))
        status = PresettingImbalanceText(h, m);
    SetStatus(status);
}

// Copies the widgets into the element field by field, so what was read before a failing field
// stays there. False means that the reason stands in the status line and the caller should not
// calculate. withChecks adds the tests for missing types, which are left out while the user is
// still editing.
bool THydraulicDialogPage::ReadDialogPage(bool withChecks)
{
    THydraulic &h = *m_h;
    try {
        for (int i = 0; i < 2; ++i) {
            if (!Control(1 + 2 * i))
                continue;
            TConnectionPoint &point = h.ConnectionPoint[size_t(i)];
            if (auto *size = C<QComboBox>(2 + 2 * i)) {
                ConnectionSizeCombo box;
                for (int k = 0; k < size->count(); ++k)
                    box.Items << size->itemText(k);
                box.Text = size->currentText();
                point.ReadSizeCombo(box);
            }
            // Names are read back just where the page lets them be edited: not in an open network,
            // and not for a section, whose ends follow from its own name.
            if (!NetworkOpen && h.Kind != KindNormalSection)
                if (auto *name = C<QLineEdit>(1 + 2 * i))
                    point.SetName(name->text());
        }
        if (h.Kind == KindFloorHeatingRound) {
            if (auto *plus = C<QLineEdit>(21))
                h.Tube.LengthPlus = ReadEditValue(plus, PV_ANY);
            // A combo without a selection has index -1, which is stored as mode 0.
            if (auto *mode = C<QComboBox>(22))
                h.Tube.LengthPlusMode = qint16(std::max(0, mode->currentIndex()));
        } else if (auto *length = C<QLineEdit>(23)) {
            h.Tube.Length = ReadEditValue(length, PV_ANY);
            length->setText(PageGeneral(h.Tube.Length, 4));
        }
        if (auto *tube = C<QComboBox>(5))
            h.Tube.Type = tube->currentText();
        if (auto *size = C<QComboBox>(6))
            h.Tube.Size = PageSizeOf(size);
        if (auto *isolation = C<QComboBox>(50)) {
            h.Isolation.Type = isolation->currentText();
            if (auto *size = C<QComboBox>(51))
                h.Isolation.Size = PageSizeOf(size);
        }
        for (int v = 0; v < ValveCount(); ++v) {
            auto *type = C<QComboBox>(8 + 6 * v);
            if (!type)
                continue;
            ValveSelection &valve = h.Valve[size_t(v)];
            valve.Type = type->currentText();
            if (auto *size = C<QComboBox>(10 + 6 * v))
                valve.Size = PageSizeOf(size);
            // A list without modes (no type, or one the catalogue lacks)
            // leaves the stored mode as it is.
            if (auto *mode = C<QComboBox>(9 + 6 * v); mode && mode->count() > 0)
                valve.Mode = qint16(GetValveUsingModeIndex(mode->currentText(), mode->currentIndex() >= 0));
            // isHidden tells whether the combo itself was hidden by UpdateDialogPage. isVisible
            // would also be false while the whole page is not on screen, and a chosen position
            // would then be read from the label.
            auto *combo = C<QComboBox>(65 + v);
            if (combo && !combo->isHidden())
                valve.PositionName = combo->currentText();
            else if (auto *label = C<QLabel>(13 + 6 * v))
                valve.PositionName = label->text();
        }
        // Each tag is paired with a reference into the element, so the loop writes directly to the
        // fields. Both modes are read, as both were loaded.
        const struct {
            int Tag;
            float &Value;
        } pressures[] = {{25, h.Modes[0].AvailablePressure},
                         {26, h.Modes[0].KnowedPressure},
                         {61, h.Modes[1].AvailablePressure},
                         {62, h.Modes[1].KnowedPressure}};
        for (const auto &p : pressures)
            if (auto *edit = C<QLineEdit>(p.Tag))
                p.Value = ReadEditValue(edit, PV_ANY);
    } catch (const std::exception &e) {
        SetStatus(PageErrorText(e));
        return false;
    }
    // Takes back the mark of an earlier failed check. It stands before the early return so that an
    // ordinary edit clears it too.
    SetRed(67, false);
    if (!withChecks)
        return true;
    // A connection that takes its size from a valve or from the pipe needs the type of that part.
    // Ends without a name are passed over, as nothing is connected there.
    for (int j = 0; j < 2; ++j) {
        if (!Control(1 + 2 * j))
            continue;
        TConnectionPoint &point = h.ConnectionPoint[size_t(j)];
        point.FoldPrefix();
        if (point.Name.isEmpty())
            continue;
        if ((point.Size == TConnectionPoint::SizeValveFirst && h.Valve[0].Type.isEmpty()) ||
            (point.Size == TConnectionPoint::SizeValveSecond && h.Valve[1].Type.isEmpty())) {
            SetStatus(PageText("IDS_NEEDVALVETYPE"));
            SetRed(67, true);
            return false;
        }
        if (point.Size == TConnectionPoint::SizeWithTube && h.Tube.Type.isEmpty()) {
            SetStatus(PageText("IDS_NEEDTUBETYPE"));
            SetRed(67, true);
            return false;
        }
    }
    // An automatic size is stored as empty and needs a pipe to go by. A valve with a type but no
    // size therefore fails here while the pipe type is empty, and passes once either its size or a
    // pipe type is given.
    bool needsPipeSize = !h.Isolation.Type.isEmpty() && h.Isolation.Size.isEmpty();
    for (const ValveSelection &valve : h.Valve)
        needsPipeSize = needsPipeSize || (!valve.Type.isEmpty() && valve.Size.isEmpty());
    for (const TResist &resist : h.Resists)
        needsPipeSize = needsPipeSize || resist.IsAutoSize();
    if (needsPipeSize && h.Tube.Type.isEmpty()) {
        SetStatus(PageText("IDS_NEEDTUBETYPEFORAUTO"));
        return false;
    }
    return true;
}

void THydraulicDialogPage::Recalculate()
{
    HydraulicCalcContext context = CalcContext ? CalcContext() : HydraulicCalcContext{};
    // Works on the element alone and leaves its results there; the widgets must have been read
    // before and are updated afterwards by the caller.
    CalculatePressureLoss(*m_h, StepAll, context);
}

void THydraulicDialogPage::PageValueChanged()
{
    // The gate for ordinary edits. If a field cannot be read, the old results stay on the page and
    // the status line keeps the message, since UpdateDialogPage would overwrite it.
    if (!m_h->PageFilled || !ReadDialogPage(false))
        return;
    Recalculate();
    // False keeps the resist rows in place, so the user's selection there survives the edit.
    UpdateDialogPage(false);
}

void THydraulicDialogPage::TubeTypeChange()
{
    // The sizes are refilled first because PageValueChanged reads the size combo, which must by
    // then hold the entries of the new type. Isolation and valves do the same.
    FillTubeSizes(true);
    PageValueChanged();
}

void THydraulicDialogPage::IsolationTypeChange()
{
    FillIsolationSizes(true);
    PageValueChanged();
}

void THydraulicDialogPage::ValveTypeChange(int valve)
{
    FillValveControls(valve, true);
    PageValueChanged();
}

namespace {

// The catalogue-page button of a group: enabled with the item's web home page
// as its hint when it has one.
void PageHomeButton(QWidget *button, const DeviceDBItem *item)
{
    if (!button)
        return;
    // The hint is more than a help text: CataloguePageClick takes the address to open from it.
    // Without an item or an address the button is disabled and its old hint is cleared.
    const QString web = item ? item->GetWebHomePage() : QString();
    button->setEnabled(!web.isEmpty());
    button->setToolTip(web);
}

} // namespace

void THydraulicDialogPage::FillTubeSizes(bool typeChanged)
{
    auto *type = C<QComboBox>(5);
    if (!type)
        return;
    THydraulic &h = *m_h;
    h.Tube.Type = type->currentText();
    auto *size = C<QComboBox>(6);
    // After a change of type the size chosen so far is saved before the list is cleared, so that
    // FillSizeCombo can look for it among the new type's sizes.
    if (typeChanged && size)
        h.Tube.Size = PageSizeOf(size);
    const TubeDBItem *item = PageCatalogueItem(TubeCache(), h.Tube.Type);
    // With an unknown type the size list stays empty, and the next read then stores an empty size,
    // which means automatic.
    if (size) {
        size->clear();
        if (item) {
            QStringList entries;
            const int index = item->FillSizeCombo(entries, true, h.Tube.Size);
            size->addItems(entries);
            size->setCurrentIndex(index);
        }
    }
    PageHomeButton(Control(53), item);
}

// Works as FillTubeSizes does, on the isolation's tags; changes to one usually belong in the other
// too.
void THydraulicDialogPage::FillIsolationSizes(bool typeChanged)
{
    auto *type = C<QComboBox>(50);
    if (!type)
        return;
    THydraulic &h = *m_h;
    h.Isolation.Type = type->currentText();
    auto *size = C<QComboBox>(51);
    if (typeChanged && size)
        h.Isolation.Size = PageSizeOf(size);
    const IsolationDBItem *item = PageCatalogueItem(IsolationCache(), h.Isolation.Type);
    if (size) {
        size->clear();
        if (item) {
            QStringList entries;
            const int index = item->FillSizeCombo(entries, true, h.Isolation.Size);
            size->addItems(entries);
            size->setCurrentIndex(index);
        }
    }
    PageHomeButton(Control(54), item);
}

void THydraulicDialogPage::FillValveControls(int v, bool typeChanged)
{
    auto *type = C<QComboBox>(8 + 6 * v);
    if (!type)
        return;
    ValveSelection &valve = m_h->Valve[size_t(v)];
    valve.Type = type->currentText();
    auto *mode = C<QComboBox>(9 + 6 * v);
    auto *size = C<QComboBox>(10 + 6 * v);
    auto *position = C<QComboBox>(65 + v);
    // Size, mode and position have to be saved before the lists below are cleared. When the page
    // is being loaded instead, the element's stored values are the ones to select and the widgets
    // may still show something older.
    if (typeChanged) {
        if (size)
            valve.Size = PageSizeOf(size);
        if (mode && mode->count() > 0)
            valve.Mode = qint16(GetValveUsingModeIndex(mode->currentText(), mode->currentIndex() >= 0));
        if (position && !position->isHidden())
            valve.PositionName = position->currentText();
        else if (auto *label = C<QLabel>(13 + 6 * v))
            valve.PositionName = label->text();
    }
    if (size)
        size->clear();
    if (mode)
        mode->clear();
    ValveDBItem *item = PageCatalogueItem(ValveCache(), valve.Type);
    if (position)
        position->clear();
    // Called before the return for a missing item, so that the button is also disabled when the
    // type is empty or unknown.
    PageHomeButton(Control(55 + v), item);
    // The mode list then stays empty, and ReadDialogPage keeps the stored mode because of that.
    if (!item)
        return;
    if (mode) {
        QStringList entries;
        QList<int> modes;
        const int index = item->FillUsingModeCombo(entries, modes, valve.Mode);
        mode->addItems(entries);
        mode->setCurrentIndex(index);
    }
    if (size) {
        QStringList entries;
        const int index = item->FillSizeCombo(entries, true, valve.Size);
        size->addItems(entries);
        size->setCurrentIndex(index);
    }
    if (position) {
        // The positions of the size in use; of the first size while the
        // size is not known yet.
        int sub = item->FindSubType(valve.SizeInUse());
        if (sub < 0 && !item->Sizes.empty())
            sub = 0;
        if (ValveSubType *s = sub >= 0 ? item->GetSubType(sub) : nullptr) {
            QStringList entries;
            const int index = s->FillPositionCombo(entries, valve.PositionName);
            position->addItems(entries);
            position->setCurrentIndex(index);
        }
    }
}

void THydraulicDialogPage::FillResistList(bool rebuild)
{
    auto *list = ResistList();
    if (!list)
        return;
    const std::vector<TResist> &resists = m_h->Resists;
    const TListHeaderFormat &format = list->Header()->Format;
    // Refreshing in place needs one row per resist; anything else rebuilds.
    if (!rebuild && list->topLevelItemCount() != int(resists.size()))
        rebuild = true;
    // Rebuilding drops the selection and goes back to the first column; rewriting in place leaves
    // both alone. Rows are made in the order of the resists, and the click handlers use the row
    // number as the index into Resists.
    if (rebuild) {
        list->clear();
        list->horizontalScrollBar()->setValue(0);
        for (size_t i = 0; i < resists.size(); ++i)
            new QTreeWidgetItem(list);
    }
    for (size_t i = 0; i < resists.size(); ++i) {
        TListItem cells;
        resists[i].FillListItem(cells, &format);
        QTreeWidgetItem *row = list->topLevelItem(int(i));
        // The cells are emptied first because the new texts may cover fewer columns than the old
        // ones did.
        for (int c = 0; c < row->columnCount(); ++c)
            row->setText(c, QString());
        list->SetRowTexts(row, QStringList{cells.Caption} + cells.SubItems);
    }
    // The rows may just have been replaced and the selection lost, so the buttons are brought into
    // line here.
    UpdateResistButtons();
}

void THydraulicDialogPage::UpdateResistButtons()
{
    auto *list = ResistList();
    // Modify (32) and delete (33) need a selected row; with no list at all they are disabled.
    const bool selected = list && !list->selectedItems().isEmpty();
    for (const int tag : {32, 33})
        if (QWidget *button = Control(tag))
            button->setEnabled(selected);
}

void THydraulicDialogPage::ResistHeaderClick()
{
    // Other columns change what is shown, not the element, so the rows are rebuilt without
    // calculating.
    if (auto *list = ResistList())
        if (list->Header()->ChangeColumnsPropertis())
            FillResistList(true);
}

void THydraulicDialogPage::MakroButtonClick()
{
    // The page is read first so that the macro starts from what the fields now say, including an
    // edit not yet taken over.
    if (!m_h->PageFilled || !ReadDialogPage(false))
        return;
    THydraulicMakro makro;
    // The macro dialog works on its own copy of the settings; cancelling it leaves the element as
    // it was.
    makro.Hydraulic.CopySettings(*m_h);
    TMakroForm form(m_form, makro, 0);
    if (form.RunPlaced() != IDOK)
        return;
    m_h->CopySettings(makro.Hydraulic);
    FillDialogValues(true);
    Recalculate();
    UpdateDialogPage(true);
}

void THydraulicDialogPage::ResistAddClick()
{
    if (!SelectResists)
        return;
    // The dialog edits a copy of the list, which replaces the element's list just when it is
    // confirmed.
    std::vector<TResist> edited = m_h->Resists;
    if (!SelectResists(m_form, edited))
        return;
    m_h->Resists = std::move(edited);
    Recalculate();
    UpdateDialogPage(true);
}

void THydraulicDialogPage::ResistModifyClick()
{
    auto *list = ResistList();
    if (!list || list->selectedItems().isEmpty() || !ModifyResist)
        return;
    const int row = list->indexOfTopLevelItem(list->selectedItems().front());
    // The row serves as the index into Resists, so it is tested against the list's size before
    // use.
    if (row < 0 || size_t(row) >= m_h->Resists.size())
        return;
    // The resist is handed over by reference and changed in the element itself; the answer tells
    // whether there is something to recalculate.
    if (ModifyResist(m_form, m_h->Resists[size_t(row)])) {
        Recalculate();
        UpdateDialogPage(true);
    }
}

void THydraulicDialogPage::ResistDeleteClick()
{
    auto *list = ResistList();
    if (!list || list->selectedItems().isEmpty())
        return;
    const int row = list->indexOfTopLevelItem(list->selectedItems().front());
    std::vector<TResist> &resists = m_h->Resists;
    if (row < 0 || size_t(row) >= resists.size())
        return;
    const QString question = SafeFormat(PageText("IDS_WANTITEMDELETE"), {resists[size_t(row)].Name});
    if (ShowMessageBox(m_form, question, MB_YESNO | MB_ICONQUESTION, QString()) != IDYES)
        return;
    resists.erase(resists.begin() + row);
    Recalculate();
    UpdateDialogPage(true);
    // The update has rebuilt the rows, so a selection is made anew: the resist that moved up into
    // the gap, or the last one. Deleting row 2 of 3 gives min(2, 1) = 1; deleting row 0 gives
    // min(0, 1) = 0. An emptied list gets no selection.
    list->clearSelection();
    if (!resists.empty()) {
        QTreeWidgetItem *next = list->topLevelItem(std::min(row, int(resists.size()) - 1));
        list->setCurrentItem(next);
        next->setSelected(true);
    }
    UpdateResistButtons();
}

bool THydraulicDialogPage::CataloguePageClick(QWidget *sender)
{
    if (!sender)
        return false;
    // Only a web address is ever opened, never a file or a program that a
    // catalogue might name there.
    const QString web = CatalogueWebAddress(sender->toolTip());
    return !web.isEmpty() && OpenWebPage(web);
}

void THydraulicDialogPage::StructuredTypeClick(int tag)
{
    // Each picker button belongs to one type list: 57 to the pipe (5), 58 to the isolation (50),
    // 59 to the first valve (8), and the remaining one, 60, to the second valve (14).
    const int listTag = tag == 57 ? 5 : tag == 58 ? 50 : tag == 59 ? 8 : 14;
    auto *box = C<QComboBox>(listTag);
    if (!box || box->count() == 0)
        return;
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateFromItems(m_form, box);
    if (RunModal(*picker) != IDOK)
        return;
    if (box->isEditable())
        box->setEditText(box->currentText());
    // The choice was made in the picker and not in the combo itself, so the steps that follow a
    // change of type are run here: the dependent lists first, then the calculation.
    if (tag == 57)
        FillTubeSizes(true);
    else if (tag == 58)
        FillIsolationSizes(true);
    else
        FillValveControls(tag == 59 ? 0 : 1, true);
    PageValueChanged();
}

void THydraulicDialogPage::SelectionButtonClick()
{
    const HydraulicPageCatalogue &catalogue = Program().Slot<HydraulicPageCatalogueSlot>().Value;
    // Without an editor, or when it reports no change, the lists stay as they are.
    if (!catalogue.EditSelectionSet || !catalogue.EditSelectionSet(m_form))
        return;
    THydraulic &h = *m_h;
    // The lists refilled from the set; the element keeps its types even when
    // the set no longer offers them.
    if (auto *tube = C<QComboBox>(5)) {
        FillTypeCombo(tube, DeviceDBType::Tube, h.Tube.Type, 0, false);
        FillTubeSizes(false);
    }
    if (auto *isolation = C<QComboBox>(50)) {
        FillTypeCombo(isolation, DeviceDBType::Isolation, h.Isolation.Type, 0, false);
        FillIsolationSizes(false);
    }
    // The valve lists are filtered by the usage mask of this element, as in FillDialogValues.
    // Nothing is recalculated afterwards, since just the offered names have changed.
    for (int v = 0; v < ValveCount(); ++v)
        if (auto *valve = C<QComboBox>(8 + 6 * v)) {
            FillTypeCombo(valve, DeviceDBType::Valve, h.Valve[size_t(v)].Type, GetValveUsageMask(h, EveryValveForEveryElement()), true);
            FillValveControls(v, false);
        }
}

void THydraulicDialogPage::HintDblClick(QWidget *sender)
{
    if (sender && !sender->toolTip().isEmpty())
        QApplication::clipboard()->setText(sender->toolTip());
}
