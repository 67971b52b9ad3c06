/*
 * Edits one consumer on two tabs and recalculates its flow after each accepted change. The
 * constructor fills the fields from the consumer, calculates once and only then connects the
 * signals. From there a finished edit runs ValueChanged: StoreFields moves the page into the
 * consumer, Calculate derives the missing one of power and volume, and UpdateDerivedFields shows
 * it. m_updating is true while edits may be handled and false while a handler is at work. OK takes
 * the same path with the full check and closes only if the values were stored.
 */
#include "ConsumerModifyForm.h"

#include "ui_ConsumerModifyForm.h"

#include "SectionFormHelpers.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/Consumer.h"
#include "storage/ProgramOptions.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "widgets/ControlHelpers.h"

using namespace sectionforms;
using emitterforms::General;

namespace {

// The page shown when a consumer dialog last closed, for the program's run.
struct RememberedConsumerPage {
    int Value = 0;
};

// Returns a reference into the program's state, so the same call reads the page on opening and
// assigns it on closing.
int &ConsumerPage()
{
    return Program().Slot<RememberedConsumerPage>().Value;
}

} // namespace

TConsumerModifyForm::TConsumerModifyForm(QWidget *owner, TConsumer &consumer)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TConsumerModifyForm>()), m_consumer(consumer)
{
    m_ui->setupUi(this);
    PageControl1 = m_ui->PageControl1;
    HydraulicsPage = m_ui->HydraulicsPage;
    StatusBar = m_ui->StatusBar;
    DefinedPower = m_ui->DefinedPower;
    DefinedVolume = m_ui->DefinedVolume;
    MediumType = m_ui->MediumType;
    GroupBox3 = m_ui->GroupBox3;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    HydraulicControls = m_ui->HydraulicControls;
    ForwardTemperature = {m_ui->ForwardTemperature, m_ui->CoolingForwardTemperature};
    BackwardTemperature = {m_ui->BackwardTemperature, m_ui->CoolingBackwardTemperature};
    Power = {m_ui->Power, m_ui->CoolingPower};
    Volume = {m_ui->Volume, m_ui->CoolingVolume};
    PressureRequest = {m_ui->PressureRequest, m_ui->CoolingPressureRequest};
    Ro = {m_ui->Ro, m_ui->CoolingRo};
    Nu = {m_ui->Nu, m_ui->CoolingNu};
    SpecificHeat = {m_ui->SpecificHeat, m_ui->CoolingSpecificHeat};
    // A consumer has no radiators whose loss the page could show.
    HydraulicControls->RemoveControls({48});
    FinishForm();

    const bool networkOpen = NetworkCalculationOpen();
    if (networkOpen)
        GroupBox3->setEnabled(false);
    setWindowTitle(DialogCaption(windowTitle(), TranslateFreeText(m_consumer.GetName())));
    // The remembered index is checked against the tabs this dialog has; outside that range the tab
    // control keeps its own page.
    if (ConsumerPage() >= 0 && ConsumerPage() < PageControl1->count())
        PageControl1->setCurrentIndex(ConsumerPage());

    MediumType->addItems(emitterforms::CatalogueNames(DeviceDBType::Medium));
    const TMedium &medium = m_consumer.Hydraulic.Modes[0].Medium;
    // The lookup runs before the user-defined entry is appended, so a stored name can match
    // catalogue names only. With 5 catalogue names the user-defined entry gets row 5, and a
    // consumer whose name is empty or not found (-1) is put on that row.
    int index = medium.MediumType.isEmpty() ? -1 : MediumType->findText(medium.MediumType);
    MediumType->addItem(Languages().TextOrKey(QStringLiteral("IDS_USERDEFINED")));
    if (index < 0) {
        index = MediumType->count() - 1;
        // The consumer names a medium the catalogue does not hold: its
        // properties stay as stored and are edited by hand from here on.
        if (!medium.MediumType.isEmpty())
            StatusBar->setText(Languages()
                                   .TextOrKey(QStringLiteral("IDS_CONSUMERMEDIUMMISSING"))
                                   .arg(medium.MediumType, m_consumer.GetName()));
    }
    // The row must be set before the loop below, because UserDefinedMedium reads it to decide how
    // the property fields are set up.
    MediumType->setCurrentIndex(index);
    for (int m = 0; m < 2; ++m) {
        const ModeData &d = m_consumer.Hydraulic.Modes[size_t(m)];
        ForwardTemperature[m]->setText(General(d.Medium.ForwardTemperature, 3));
        BackwardTemperature[m]->setText(General(d.Medium.BackwardTemperature, 3));
        Power[m]->setText(General(d.Power, 6));
        Volume[m]->setText(General(d.Volume, 4));
        PressureRequest[m]->setText(General(d.PressureRequest, 6));
        SetSwitchableField(Ro[m], d.Medium.Ro, 4, UserDefinedMedium());
        SetSwitchableField(Nu[m], d.Medium.Nu, 4, UserDefinedMedium());
        SetSwitchableField(SpecificHeat[m], d.Medium.SpecificHeat, 4, UserDefinedMedium());
    }
    ((m_consumer.Flags & TConsumer::VolumeGiven) ? DefinedVolume : DefinedPower)->setChecked(true);

    Hydraulics = new THydraulicDialogPage(m_consumer.Hydraulic, this);
    Hydraulics->NetworkOpen = networkOpen;
    Hydraulics->NetworkStreamIndex = ElementCalcContext().StreamIndex;
    Hydraulics->CalcContext = [] { return ElementCalcContext(); };
    // The note about a missing medium is kept aside while the hydraulic page fills, as that page
    // may use the same status line, and is put back afterwards.
    const QString mediumNote = StatusBar->text();
    Hydraulics->FillDialogPage(this);
    StatusBar->setText(mediumNote);
    // The page on its tab as wide as in the section dialog: its two columns
    // and their units never scroll sideways.
    KeepDialogAsWideAsPage(*this, *m_ui->HydraulicsPageScroll);
    // The calculation comes first: UpdateDerivedFields takes the derived power or volume from the
    // consumer, not from the edits.
    Calculate();
    UpdateDerivedFields();
    m_updating = true;

    // editingFinished comes when an edit is left or Enter is pressed, so a half-typed number is
    // not read. Setting a text from code does not raise it.
    for (int m = 0; m < 2; ++m)
        for (QLineEdit *edit : {ForwardTemperature[m], BackwardTemperature[m], Power[m], Volume[m], PressureRequest[m],
                                Ro[m], Nu[m], SpecificHeat[m]})
            connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(DefinedPower, &QRadioButton::clicked, this, [this] { ValueChanged(); });
    connect(DefinedVolume, &QRadioButton::clicked, this, [this] { ValueChanged(); });
    connect(MediumType, &QComboBox::currentIndexChanged, this, [this] { ValueChanged(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
    // finished is emitted for OK and for a confirmed cancel alike, so the page is remembered
    // either way.
    connect(this, &QDialog::finished, this, [this] { ConsumerPage() = PageControl1->currentIndex(); });
}

// Defined here, where the Ui class is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TConsumerModifyForm::~TConsumerModifyForm() = default;

// Relies on the user-defined entry being the last row of the list, where the constructor appends
// it.
bool TConsumerModifyForm::UserDefinedMedium() const
{
    return MediumType->currentIndex() == MediumType->count() - 1;
}

// Works on the values already stored in the consumer, with a context fetched anew for each run. An
// exception ends in the status line and does not reach the caller.
void TConsumerModifyForm::Calculate()
{
    try {
        HydraulicCalcContext context = ElementCalcContext();
        m_consumer.CalculateFlow(context);
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
    }
}

// Overwrites just the derived one of the pair, so a power or volume the user typed keeps its text
// even when StoreFields refused it. The derived edit is read-only; choosing the other radio button
// swaps the roles.
void TConsumerModifyForm::UpdateDerivedFields()
{
    const bool volumeGiven = DefinedVolume->isChecked();
    for (int m = 0; m < 2; ++m) {
        const ModeData &d = m_consumer.Hydraulic.Modes[size_t(m)];
        if (volumeGiven)
            Power[m]->setText(General(d.Power, 6));
        else
            Volume[m]->setText(General(d.Volume, 4));
        Power[m]->setReadOnly(volumeGiven);
        Volume[m]->setReadOnly(!volumeGiven);
        // A catalogue medium's properties are only shown, in the display
        // form; a user-defined medium's are typed.
        const bool typed = UserDefinedMedium();
        ShowSwitchableField(Ro[m], d.Medium.Ro, 4, typed);
        ShowSwitchableField(Nu[m], d.Medium.Nu, 4, typed);
        ShowSwitchableField(SpecificHeat[m], d.Medium.SpecificHeat, 4, typed);
    }
}

bool TConsumerModifyForm::StoreFields(bool fullCheck)
{
    StatusBar->clear();
    // Everything is read into a copy first, so that a refused value leaves
    // nothing of the consumer half-changed.
    TConsumer read(nullptr);
    read.Assign(m_consumer);
    try {
        const bool volumeGiven = DefinedVolume->isChecked();
        // Clears the one bit and sets it again from the radio button; the other flags pass through
        // unchanged.
        read.Flags = qint16((read.Flags & ~TConsumer::VolumeGiven) | (volumeGiven ? TConsumer::VolumeGiven : 0));
        // Each value's message names its field, and the cooling column's its
        // mode.
        const auto caption = [this](const char *label, int m) {
            // Labels and radio buttons both have a text property, so one lookup by object name
            // serves "RoLabel" as well as "DefinedPower".
            QString text = FieldName(findChild<QWidget *>(QString::fromLatin1(label))->property("text").toString());
            if (m == 1)
                text += QStringLiteral(" (") + m_ui->CoolingHead->text() + QLatin1Char(')');
            return text;
        };
        for (int m = 0; m < 2; ++m) {
            ModeData &d = read.Hydraulic.Modes[size_t(m)];
            d.Medium.ForwardTemperature =
                ReadNamedValue(ForwardTemperature[m], PV_ANY, caption("ForwardTemperatureLabel", m));
            d.Medium.BackwardTemperature =
                ReadNamedValue(BackwardTemperature[m], PV_ANY, caption("BackwardTemperatureLabel", m));
            // Only the given one of the two is read. The other keeps the value copied from the
            // consumer until Calculate runs.
            if (volumeGiven)
                d.Volume = ReadNamedValue(Volume[m], PV_ANY, caption("DefinedVolume", m));
            else
                d.Power = ReadNamedValue(Power[m], PV_ANY, caption("DefinedPower", m));
            d.PressureRequest = ReadNamedValue(PressureRequest[m], PV_ANY, caption("PressureRequestLabel", m));
        }
        // Stays empty for a user-defined medium. The constructor reads an empty name the same way,
        // so the choice is found again when the dialog is next opened.
        QString name;
        if (UserDefinedMedium()) {
            for (int m = 0; m < 2; ++m) {
                TMedium &medium = read.Hydraulic.Modes[size_t(m)].Medium;
                // Just switched from a catalogue medium the fields still
                // show its values, which the user-defined medium starts from.
                const auto typedValue = [&](QLineEdit *edit, float shown, const char *label) {
                    // Read-only here means that the edit has not yet been opened for typing.
                    // UpdateDerivedFields runs only after this function, so on the first pass
                    // after the switch the stored value is taken and the text is parsed from the
                    // next pass on.
                    return edit->isReadOnly() ? shown : ReadNamedValue(edit, PV_POSITIVE, caption(label, m));
                };
                medium.Ro = typedValue(Ro[m], medium.Ro, "RoLabel");
                medium.Nu = typedValue(Nu[m], medium.Nu, "NuLabel");
                medium.SpecificHeat = typedValue(SpecificHeat[m], medium.SpecificHeat, "SpecificHeatLabel");
            }
        } else {
            name = MediumType->currentText();
            // The list was filled from the catalogue when the dialog opened;
            // a medium gone from it since cannot be calculated with.
            if (!MediumCache().Get(name)) {
                MediumType->setFocus();
                StatusBar->setText(Languages()
                                       .TextOrKey(QStringLiteral("IDS_CONSUMERMEDIUMMISSING"))
                                       .arg(name, m_consumer.GetName()));
                return false;
            }
        }
        // Both modes get the same medium name; the constructor looks only at mode 0 to choose the
        // row.
        for (ModeData &d : read.Hydraulic.Modes)
            d.Medium.MediumType = name;
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    // From here on the first page has passed its checks. Only the fields it owns are copied back,
    // and the rest of the hydraulic data is left to the hydraulic page, which works on the
    // consumer itself.
    m_consumer.Flags = read.Flags;
    for (size_t m = 0; m < 2; ++m) {
        ModeData &d = m_consumer.Hydraulic.Modes[m];
        const ModeData &r = read.Hydraulic.Modes[m];
        d.Medium = r.Medium;
        d.Power = r.Power;
        d.Volume = r.Volume;
        d.PressureRequest = r.PressureRequest;
    }
    // Comes last, so the first page's values are already in the consumer when this page is read. A
    // false from here therefore leaves those values taken.
    if (!Hydraulics->ReadDialogPage(fullCheck)) {
        NamePageFieldInStatus(this, StatusBar);
        return false;
    }
    return true;
}

// Handles a change from any of the consumer page's inputs. m_updating is switched off meanwhile,
// so that signals raised by the handler itself, such as an edit losing the focus to a faulty one,
// do not start a second pass. After a refused value nothing is recalculated, but
// UpdateDerivedFields still runs and shows the last stored results with the read-only states of
// the current choice.
void TConsumerModifyForm::ValueChanged()
{
    if (!m_updating)
        return;
    m_updating = false;
    if (StoreFields(false)) {
        Calculate();
        Hydraulics->UpdateDialogPage(false);
    }
    UpdateDerivedFields();
    m_updating = true;
}

// Reads the page once more, this time with the hydraulic page's full check, and calculates before
// closing so that the caller's consumer holds results for the final values. A refused value leaves
// the dialog open; an exception in the calculation is only written to the status line and does not
// stop it closing.
void TConsumerModifyForm::OKClick()
{
    m_updating = false;
    const bool stored = StoreFields(true);
    if (stored)
        Calculate();
    m_updating = true;
    if (stored)
        done(IDOK);
}

// Edits on the first tab change what the hydraulic page shows, so that page is refreshed whenever
// its tab comes to the front.
void TConsumerModifyForm::PageControl1Change()
{
    if (PageControl1->currentWidget() == HydraulicsPage)
        Hydraulics->UpdateDialogPage(false);
}

// Cancel and Esc both arrive here, since QDialog turns Esc into reject(). By now accepted edits
// are already in the consumer, so giving them up is left to the caller, who drops its copy.
void TConsumerModifyForm::reject()
{
    if (!ConfirmDialogCancel())
        return;
    TKVDialog::reject();
}
