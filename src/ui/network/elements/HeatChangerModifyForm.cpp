/*
 * Edits a heat changer with its primary and secondary side, the hydraulics of the primary side and
 * its expansion vessel, on one dialog with three pages. The constructor fills the controls from
 * the changer, calculates once and only then connects the main page's signals. After that an edit
 * on the main page runs through ReadControls, Calculate and ShowResults, all working on the same
 * changer object. The chosen sub type decides which pages are shown and which are read. OK reads
 * once more with checks and closes only if that succeeds, and closing stores the active page for
 * the next dialog.
 */
#include "HeatChangerModifyForm.h"

#include "ui_HeatChangerModifyForm.h"

#include "ElementFormHelpers.h"
#include "ExpansionTankPage.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "hydraulics/network/HeatChanger.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"
#include "widgets/ControlHelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace elementforms;

namespace {

// The page that was active when the last heat changer dialog closed.
struct HeatChangerLastPage {
    // Written by done and restored by the constructor; 0 selects the first page.
    int Index = 0;
};

QString UserDefinedText()
{
    return Languages().TextOrKey(QStringLiteral("IDS_USERDEFINED"));
}

bool UserDefinedChosen(const QComboBox *box)
{
    // The user-defined entry is known by its place at the end, not by its text. Without the count
    // test an empty combo would pass, as its index -1 equals 0 - 1.
    return box->count() > 0 && box->currentIndex() == box->count() - 1;
}

// A size code typed as a whole number.
qint16 ReadSizeCode(QLineEdit *edit)
{
    qint32 value = 0;
    // The number is parsed in 32 bits and then checked, so 40000 is refused instead of wrapping to
    // -25536 in the cast.
    if (!TryStrToInt(edit->text().trimmed(), value) || value < INT16_MIN || value > INT16_MAX) {
        edit->setFocus();
        throw Exception(FieldCaption(edit) + QLatin1Char(' ') + Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) +
                        QLatin1Char(' ') + edit->text());
    }
    return qint16(value);
}

// The media of one side from its combo and its six property edits; the
// cooling medium is the same catalogue medium as the heating one.
void ReadMedia(THydraulic &side, const QComboBox *box, QLineEdit *const properties[6])
{
    TMedium &heating = side.Modes[0].Medium;
    TMedium &cooling = side.Modes[1].Medium;
    if (UserDefinedChosen(box)) {
        // An empty MediumType is what marks a medium as user-defined; ExpansionTankPage tests for
        // the same.
        heating.MediumType.clear();
        // Just switched from a catalogue medium the fields still show its
        // values, which the user-defined medium starts from.
        float *values[6] = {&heating.Ro, &heating.Nu, &heating.SpecificHeat,
                            &cooling.Ro, &cooling.Nu, &cooling.SpecificHeat};
        // The order of the edits must match that of the values: density, viscosity and heat fields
        // of the heating medium first, then those of the cooling medium. Read-only fields are
        // skipped, so their numbers stay as they are in the medium.
        for (int i = 0; i < 6; ++i)
            if (!properties[i]->isReadOnly())
                *values[i] = ReadField(properties[i], PV_POSITIVE);
    } else {
        heating.MediumType = box->currentText();
    }
    // This runs for both branches, so a user-defined medium leaves both names empty.
    cooling.MediumType = heating.MediumType;
}

// A catalogue medium's properties are only shown, in the display form; a
// user-defined medium's are typed. Filled (as the dialog opens) every field
// is written; else one the user types into keeps its text.
void ShowMediaProperties(const THydraulic &side, QLineEdit *const properties[6], bool typed, bool fill = false)
{
    const TMedium &heating = side.Modes[0].Medium;
    const TMedium &cooling = side.Modes[1].Medium;
    const float values[6] = {heating.Ro, heating.Nu, heating.SpecificHeat,
                             cooling.Ro, cooling.Nu, cooling.SpecificHeat};
    // The flag picks between two functions of the same signature: the first writes the field in
    // any case, the second is for refreshes while the user may be typing.
    for (int i = 0; i < 6; ++i)
        (fill ? SetSwitchableField : ShowSwitchableField)(properties[i], values[i], 4, typed);
}

// The user-defined entry must be added last, as UserDefinedChosen relies on it. With three
// catalogue names the indexes 0 to 2 are catalogue media and 3 is user-defined; a medium that is
// empty or not in the selection set also ends at 3.
void FillMediumCombo(QComboBox *box, const QString &medium)
{
    box->clear();
    box->addItems(emitterforms::SelectionSetNames(DeviceDBType::Medium, false, 0));
    box->addItem(UserDefinedText());
    const int index = medium.isEmpty() ? -1 : box->findText(medium);
    box->setCurrentIndex(index >= 0 && index < box->count() - 1 ? index : box->count() - 1);
}

} // namespace

THeatChangerModifyForm::THeatChangerModifyForm(QWidget *owner, THeatChanger *changer)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::THeatChangerModifyForm>()), m_changer(changer)
{
    m_ui->setupUi(this);
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    ByHeating = m_ui->ByHeating;
    ByCooling = m_ui->ByCooling;
    PageControl1 = m_ui->PageControl1;
    MainPage = m_ui->MainPage;
    HydraulicsPage = m_ui->HydraulicsPage;
    TankPage = m_ui->TankPage;
    Type1Button = m_ui->Type1Button;
    Type2Button = m_ui->Type2Button;
    Type3Button = m_ui->Type3Button;
    Type4Button = m_ui->Type4Button;
    GroupBox1 = m_ui->GroupBox1;
    GroupBox2 = m_ui->GroupBox2;
    GroupBox3 = m_ui->GroupBox3;
    GroupBox8 = m_ui->GroupBox8;
    MediumType = m_ui->MediumType;
    SecunderMediumType = m_ui->SecunderMediumType;
    SecunderNodeName1 = m_ui->SecunderNodeName1;
    SecunderNodeName2 = m_ui->SecunderNodeName2;
    SecunderNodeSize1 = m_ui->SecunderNodeSize1;
    SecunderNodeSize2 = m_ui->SecunderNodeSize2;
    SecunderCreatedNodeName1 = m_ui->SecunderCreatedNodeName1;
    SecunderCreatedNodeName2 = m_ui->SecunderCreatedNodeName2;
    // The primary side's hydraulic controls; the mode radios and the status
    // line are the dialog's own.
    HydraulicControls = AddScrolledHydraulicPage(*HydraulicsPage);
    HydraulicControls->RemoveControls({63, 64});
    // The exclusive group keeps at most one type button checked, which lets SubTypeOfButtons test
    // them one after another.
    auto *types = new QButtonGroup(this);
    types->setExclusive(true);
    for (QToolButton *button : {Type1Button, Type2Button, Type3Button, Type4Button})
        types->addButton(button);
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red;"));

    DrawTypeLabels(Type1Button, 0, 1);
    DrawTypeLabels(Type2Button, 0, 1);
    DrawTypeLabels(Type3Button, 0, 1);
    DrawTypeLabels(Type4Button, 2, 1);
    const bool network = NetworkCalculationOpen();
    // In an open network calculation the sub type, the node names and two of the groups are
    // locked; ReadControls leaves the node names alone under the same condition.
    if (network) {
        for (QWidget *w : {static_cast<QWidget *>(SecunderNodeName1), static_cast<QWidget *>(SecunderNodeName2),
                           static_cast<QWidget *>(GroupBox2), static_cast<QWidget *>(GroupBox3)})
            w->setEnabled(false);
        for (QToolButton *button : {Type1Button, Type2Button, Type3Button, Type4Button})
            button->setEnabled(false);
    }
    if (m_changer)
        setWindowTitle(DialogCaption(windowTitle(), m_changer->GetName()));
    // Restored before currentChanged is connected, so PageControl1Change does not run for it.
    // ApplySubType may still hide the page afterwards.
    PageControl1->setCurrentIndex(Program().Slot<HeatChangerLastPage>().Index);
    // The context has to be complete before the first Calculate below, which hands it to
    // CalculateFlow.
    m_context.Options = CurrentProjectContext().ProjektOptions;
    m_context.NetworkOpen = network;
    m_context.StreamIndex = NetworkStreamIndex();

    if (m_changer) {
        THeatChanger &c = *m_changer;
        // A sub type other than the three named ones checks the first button, and ApplySubType
        // then stores HeatExchanger in the changer.
        switch (c.SubType) {
        case THeatChanger::HeatingCartridge: Type4Button->setChecked(true); break;
        case THeatChanger::MixingValve1: Type2Button->setChecked(true); break;
        case THeatChanger::MixingValve2: Type3Button->setChecked(true); break;
        default: Type1Button->setChecked(true); break;
        }
        ApplySubType();
        // Both combos are filled before the property fields, because UserDefinedChosen looks at
        // them to decide whether the fields can be typed into.
        FillMediumCombo(MediumType, c.Primer.Modes[0].Medium.MediumType);
        FillMediumCombo(SecunderMediumType, c.Secunder.Modes[0].Medium.MediumType);
        QLineEdit *primer[6] = {Edit("Ro"), Edit("Nu"), Edit("SpecificHeat"),
                                Edit("CoolingRo"), Edit("CoolingNu"), Edit("CoolingSpecificHeat")};
        QLineEdit *secunder[6] = {Edit("SecunderRo"), Edit("SecunderNu"), Edit("SecunderSpecificHeat"),
                                  Edit("CoolingSecunderRo"), Edit("CoolingSecunderNu"),
                                  Edit("CoolingSecunderSpecificHeat")};
        ShowMediaProperties(c.Primer, primer, UserDefinedChosen(MediumType), true);
        ShowMediaProperties(c.Secunder, secunder, UserDefinedChosen(SecunderMediumType), true);
        Edit("SecunderkvValue")->setText(General(c.Modes[0].kv, 4));
        Edit("CoolingSecunderkvValue")->setText(General(c.Modes[1].kv, 4));
        Edit("ForwardTemperature")->setText(General(c.Primer.Modes[0].Medium.ForwardTemperature, 3));
        Edit("BackwardTemperature")->setText(General(c.Primer.Modes[0].Medium.BackwardTemperature, 3));
        Edit("CoolingForwardTemperature")->setText(General(c.Primer.Modes[1].Medium.ForwardTemperature, 3));
        Edit("CoolingBackwardTemperature")->setText(General(c.Primer.Modes[1].Medium.BackwardTemperature, 3));
        Edit("SecunderForwardTemperature")->setText(General(c.Secunder.Modes[0].Medium.ForwardTemperature, 3));
        Edit("CoolingSecunderForwardTemperature")->setText(General(c.Secunder.Modes[1].Medium.ForwardTemperature, 3));
        Edit("SecunderAvailablePressure")->setText(General(c.Secunder.Modes[0].AvailablePressure, 6));
        Edit("CoolingSecunderAvailablePressure")->setText(General(c.Secunder.Modes[1].AvailablePressure, 6));
        SecunderNodeName1->setText(c.Secunder.ConnectionPoint[0].GetName());
        SecunderNodeName2->setText(c.Secunder.ConnectionPoint[1].GetName());
        SecunderNodeSize1->setText(QString::number(c.Secunder.ConnectionPoint[0].Size));
        SecunderNodeSize2->setText(QString::number(c.Secunder.ConnectionPoint[1].Size));

        Hydraulics = new THydraulicDialogPage(c.Primer, this);
        // The network state is set before FillDialogPage so that the page is filled with it known.
        Hydraulics->NetworkOpen = network;
        Hydraulics->NetworkStreamIndex = NetworkStreamIndex();
        Hydraulics->FillDialogPage(this);
        // The vessel is sized with the secondary side's heating medium. The function returns a
        // reference, so each calculation sees the medium as last read from the controls.
        Tank = new TExpansionTankPage(c.ExpansionTank, [this]() -> TMedium & {
            return m_changer->Secunder.Modes[0].Medium;
        }, this);
        Tank->FillDialogPage(this, 100);
        Calculate();
        ShowResults();
        // Set last, and only with a changer present: ValueChanged and PageControl1Change do
        // nothing until then, which also keeps them from using a null changer.
        m_filled = true;
    }

    // Only the edits of the main page are connected here; the tank page connects its own fields
    // when it is filled.
    for (QLineEdit *edit : MainPage->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(MediumType, &QComboBox::activated, this, [this] { MediumTypeChange(); });
    connect(SecunderMediumType, &QComboBox::activated, this, [this] { MediumTypeChange(); });
    for (QToolButton *button : {Type1Button, Type2Button, Type3Button, Type4Button})
        connect(button, &QToolButton::clicked, this, [this, button] { Type1ButtonClick(button); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { PageControl1Change(index); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Defined here because m_ui can only delete its object where the generated form class is complete,
// which the ui_ header provides in this file.
THeatChangerModifyForm::~THeatChangerModifyForm() = default;

// Finds an edit by its object name. The result is null for an unknown name and most callers use it
// without a test, so the names in the form and in this code have to be changed together.
QLineEdit *THeatChangerModifyForm::Edit(const char *name) const
{
    return findChild<QLineEdit *>(QLatin1String(name));
}

QLabel *THeatChangerModifyForm::Label(const char *name) const
{
    return findChild<QLabel *>(QLatin1String(name));
}

void THeatChangerModifyForm::DrawTypeLabels(QToolButton *button, int first, int second)
{
    // The two sides' names under the button's caption: the text before the
    // marker " %hd" on the upper line, the rest below it.
    const auto lines = [](int number) {
        const QString text = Languages().TextOrKey(QStringLiteral("IDS_HEATCHANGERPICTTEXT+") + QString::number(number));
        const int marker = text.indexOf(QStringLiteral(" %hd"));
        // The marker is 4 characters long: "Primary %hd kW" has it at 7, so the upper line is
        // "Primary" and the lower one, from position 11 and trimmed, is "kW". A text without the
        // marker has an empty lower line.
        return marker < 0 ? QStringList{text, QString()} : QStringList{text.left(marker), text.mid(marker + 4).trimmed()};
    };
    const QStringList left = lines(first);
    const QStringList right = lines(second);
    // Only the first line of the button's text is kept, so drawing again replaces the labels
    // instead of adding to them.
    QString caption = button->text().section(QLatin1Char('\n'), 0, 0);
    caption += QLatin1Char('\n') + left[0] + QStringLiteral(" \u2192 ") + right[0];
    // The third line is added only if at least one side has text after its marker.
    if (!left[1].isEmpty() || !right[1].isEmpty())
        caption += QLatin1Char('\n') + left[1] + QStringLiteral("   ") + right[1];
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

qint16 THeatChangerModifyForm::SubTypeOfButtons() const
{
    if (Type1Button->isChecked())
        return THeatChanger::HeatExchanger;
    if (Type2Button->isChecked())
        return THeatChanger::MixingValve1;
    if (Type3Button->isChecked())
        return THeatChanger::MixingValve2;
    // Reached when none of the first three is checked, so the fourth button itself is not tested.
    return THeatChanger::HeatingCartridge;
}

void THeatChangerModifyForm::ApplySubType()
{
    // The sub type is stored before the changer is asked which sides it uses, so that the pages
    // shown fit the button just chosen.
    m_changer->SubType = SubTypeOfButtons();
    GroupBox3->setVisible(m_changer->UsesPrimarySide());
    SetPageShown(PageControl1, HydraulicsPage, m_changer->UsesPrimarySide());
    SetPageShown(PageControl1, TankPage, m_changer->HasOwnTank());
}

void THeatChangerModifyForm::Calculate()
{
    try {
        m_changer->CalculateFlow(m_context);
    } catch (const std::exception &e) {
        // The error ends here as a status text. Callers carry on after it: ValueChanged still
        // shows the changer's results, and OKClick still closes the dialog.
        StatusBar->setText(ErrorText(e));
    }
}

void THeatChangerModifyForm::ShowResults()
{
    THeatChanger &c = *m_changer;
    SecunderCreatedNodeName1->setText(c.Secunder.GetFormedConnectionName(0));
    SecunderCreatedNodeName2->setText(c.Secunder.GetFormedConnectionName(1));
    for (int m = 0; m < 2; ++m) {
        // One list of names serves both modes: "Power" is the heating label and "CoolingPower" the
        // cooling one. A name without a label in the form is skipped.
        const QString prefix = m == 0 ? QString() : QStringLiteral("Cooling");
        const ModeData &d = c.Secunder.Modes[size_t(m)];
        const auto set = [&](const char *name, const QString &text) {
            if (QLabel *label = Label(qPrintable(prefix + QLatin1String(name))))
                label->setText(text);
        };
        set("SecunderBackwardTemperature", General(d.Medium.BackwardTemperature, 3));
        set("Power", General(d.Power, 6));
        set("Volume", General(d.Volume, 4));
        set("SecunderPressureLoss", General(d.ResistsPressureLoss, 6));
        set("NetworkPressureRequest", General(d.TotalPressureLoss, 6));
        set("SecunderPressureRequest", General(c.Modes[size_t(m)].NetworkPressureRequest, 6));
    }
    QLineEdit *primer[6] = {Edit("Ro"), Edit("Nu"), Edit("SpecificHeat"),
                            Edit("CoolingRo"), Edit("CoolingNu"), Edit("CoolingSpecificHeat")};
    QLineEdit *secunder[6] = {Edit("SecunderRo"), Edit("SecunderNu"), Edit("SecunderSpecificHeat"),
                              Edit("CoolingSecunderRo"), Edit("CoolingSecunderNu"), Edit("CoolingSecunderSpecificHeat")};
    // A catalogue medium shows the properties the calculation took from the
    // catalogue; only a user-defined one is typed.
    ShowMediaProperties(c.Primer, primer, UserDefinedChosen(MediumType));
    ShowMediaProperties(c.Secunder, secunder, UserDefinedChosen(SecunderMediumType));
    // Tank is null until the constructor has made the page.
    if (Tank)
        Tank->ShowResults();
}

// Stores the controls in the changer and returns whether all of them could be read. A bad field
// stops the main page's reading with its message in the status line, and the values read before it
// stay in the changer. withChecks only affects the hydraulics page.
bool THeatChangerModifyForm::ReadControls(bool withChecks)
{
    // Cleared first, so an old message does not outlast the mistake it reported and a message set
    // during this run remains.
    StatusBar->clear();
    THeatChanger &c = *m_changer;
    c.SubType = SubTypeOfButtons();
    try {
        // The primary side's fields are hidden for sub types that do not use it, so they are not
        // read and cannot cause an error there.
        if (c.UsesPrimarySide()) {
            c.Primer.Modes[0].Medium.ForwardTemperature = ReadField(Edit("ForwardTemperature"), PV_ANY);
            c.Primer.Modes[0].Medium.BackwardTemperature = ReadField(Edit("BackwardTemperature"), PV_ANY);
            c.Primer.Modes[1].Medium.ForwardTemperature = ReadField(Edit("CoolingForwardTemperature"), PV_ANY);
            c.Primer.Modes[1].Medium.BackwardTemperature = ReadField(Edit("CoolingBackwardTemperature"), PV_ANY);
            QLineEdit *primer[6] = {Edit("Ro"), Edit("Nu"), Edit("SpecificHeat"),
                                    Edit("CoolingRo"), Edit("CoolingNu"), Edit("CoolingSpecificHeat")};
            ReadMedia(c.Primer, MediumType, primer);
        }
        if (!NetworkCalculationOpen()) {
            c.Secunder.ConnectionPoint[0].SetName(SecunderNodeName1->text());
            c.Secunder.ConnectionPoint[1].SetName(SecunderNodeName2->text());
        }
        c.Secunder.ConnectionPoint[0].Size = ReadSizeCode(SecunderNodeSize1);
        c.Secunder.ConnectionPoint[1].Size = ReadSizeCode(SecunderNodeSize2);
        // Only the forward temperature is an input on this side; the backward temperature is a
        // result that ShowResults writes into a label.
        c.Secunder.Modes[0].Medium.ForwardTemperature = ReadField(Edit("SecunderForwardTemperature"), PV_ANY);
        c.Secunder.Modes[0].AvailablePressure = ReadField(Edit("SecunderAvailablePressure"), PV_NONNEGATIVE);
        c.Modes[0].kv = ReadField(Edit("SecunderkvValue"), PV_NONNEGATIVE);
        c.Secunder.Modes[1].Medium.ForwardTemperature =
            ReadField(Edit("CoolingSecunderForwardTemperature"), PV_ANY);
        c.Secunder.Modes[1].AvailablePressure =
            ReadField(Edit("CoolingSecunderAvailablePressure"), PV_NONNEGATIVE);
        c.Modes[1].kv = ReadField(Edit("CoolingSecunderkvValue"), PV_NONNEGATIVE);
        QLineEdit *secunder[6] = {Edit("SecunderRo"), Edit("SecunderNu"), Edit("SecunderSpecificHeat"),
                                  Edit("CoolingSecunderRo"), Edit("CoolingSecunderNu"),
                                  Edit("CoolingSecunderSpecificHeat")};
        ReadMedia(c.Secunder, SecunderMediumType, secunder);
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    bool result = true;
    // The page is called before result is combined, so a failure of the hydraulics page does not
    // keep the tank page from being read. Each page is read under the same condition that shows
    // it.
    if (c.UsesPrimarySide() && Hydraulics)
        result = Hydraulics->ReadDialogPage(withChecks) && result;
    if (c.HasOwnTank() && Tank)
        result = Tank->ReadDialogPage() && result;
    return result;
}

void THeatChangerModifyForm::OKClick()
{
    if (!m_changer || !ReadControls(true))
        return;
    // Calculated again so that the changer leaves the dialog with results for the values just
    // read.
    Calculate();
    done(IDOK);
}

void THeatChangerModifyForm::ValueChanged()
{
    // After a failed reading the old results stay on display and the status line keeps the
    // message.
    if (!m_filled || !ReadControls(false))
        return;
    Calculate();
    ShowResults();
}

void THeatChangerModifyForm::Type1ButtonClick(QToolButton *button)
{
    // Checking the button first matters because ApplySubType takes the sub type from the buttons,
    // not from the argument.
    button->setChecked(true);
    if (m_changer)
        ApplySubType();
}

void THeatChangerModifyForm::PageControl1Change(int index)
{
    if (!m_changer || !m_filled)
        return;
    // The page is compared by its widget, so the test does not depend on the position of the tab.
    if (PageControl1->widget(index) == HydraulicsPage && Hydraulics) {
        Hydraulics->UpdateDialogPage(false);
        if (Tank) {
            // Looks at the secondary medium again: if it has become user-defined, the calculated
            // expansion coefficient is switched off.
            Tank->ApplyBuildType();
            Tank->ShowResults();
        }
    }
}

void THeatChangerModifyForm::reject()
{
    // If the user does not confirm, the base class is not called and the dialog stays open.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

void THeatChangerModifyForm::done(int result)
{
    // The page index is taken before the base class ends the dialog, whatever the result.
    Program().Slot<HeatChangerLastPage>().Index = PageControl1->currentIndex();
    TKVDialog::done(result);
}

// The changer is written to while the user types, not only on OK. After false it may hold partly
// edited values, so the caller should pass a copy it can discard.
bool RunHeatChangerModifyForm(QWidget *owner, THeatChanger &changer)
{
    THeatChangerModifyForm form(owner, &changer);
    return form.RunPlaced() == IDOK;
}
