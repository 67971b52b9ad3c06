/*
 * Edits a lighting system's item in place and recalculates it after changes. The item drives the
 * controls once through ShowValues; after that, typed values go through ValueChanged to Read, and
 * list choices go through TypeChange, which lets the calculation supply the table values before
 * the edits are read again. ShowResults calculates and fills the result labels and the consumption
 * list, while UpdateControls shows the pages and locks the edits that belong to the mode and the
 * chosen rows. m_ready holds the handlers back until the controls are filled.
 */
#include "LightingEnergyForm.h"

#include "EnergyFormSupport.h"
#include "ui_LightingEnergyForm.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Help.h"
#include "widgets/KeyedTextControls.h"
#include "energy/systems/LightingEnergyItem.h"
#include "model/buildings/EnergyBuilding.h"
#include "storage/ProgramOptions.h"
#include "widgets/listview/ListHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>


// The item is held by reference, so each successful read changes the caller's object at once, not
// just on OK. The building is a reference too and must outlive the dialog, while the context is
// copied.
TLightingEnergyForm::TLightingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea,
                                         float lowestFactor, float specificEnergy, TLightingEnergyItem &item,
                                         int position, const ProjectContext &context)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TLightingEnergyForm), m_building(building),
      m_defaultArea(defaultArea), m_lowestFactor(lowestFactor), m_specificEnergy(specificEnergy), m_item(item),
      m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    ShowSystemNameInTitle(*this, item.Name);
    SetUpEnergyList(m_ui->ConsumptionsList, "ListHeader2", "BuildingConsumptionTitle", "BuildingConsumptionTitle");
    m_ui->SystemName->setText(item.Name);
    m_ui->Description->setPlainText(item.Description);
    // Calls back into ValueChanged on area changes. Calls that arrive while the trees are being
    // filled are ignored, because m_ready is still false and a read now would store half-filled
    // controls.
    m_ui->ZonesFrame->Init(building.ZoneSource(), context.Project, &item, building.SumPartSystemArea(item.Kind, position),
                           true, item.Mode, [this](quint32) { ValueChanged(); });
    m_ui->ZonesFrame->FillTrees(position);
    m_ui->ZonesFrame->ShowDefaultArea(m_defaultArea);
    m_ui->ZonesFrame->HideTotalArea();
    m_ui->UsingFlag->setChecked(item.UsingFlag != 0);
    m_ui->LightingFactor->setText(EnergyNumber(item.LightingFactor));
    // Read quotes this text in its range message, so the hint and the refusal show the same
    // limits.
    m_ui->DefaultLightingFactor->setText(EnergyNumber(lowestFactor) + QStringLiteral(" - 1"));
    m_ui->CalcMode->setCurrentIndex(item.Mode > 0 ? 1 : 0);
    // The checkbox is the inverse of the stored flag: ticked means that IlluminanceEntered is
    // clear and MV isn't read from the edit.
    m_ui->MVFromZone->setChecked(!(item.FOptions & TLightingEnergyItem::IlluminanceEntered));
    // The rows are numbered from 0 and the first empty language text ends the list, so the
    // numbering must have no gap. Only the part before the first semicolon is shown: "Office; 500"
    // would give the row "Office".
    for (int n = 0;; ++n) {
        const QString text = Languages().GetLanguageText(QStringLiteral("IDS_LIGHTINGPLACES+%1").arg(n));
        if (text.isEmpty())
            break;
        m_ui->MVType->addItem(text.section(QLatin1Char(';'), 0, 0).trimmed());
    }
    // These lists have fixed lengths, and a row's position is the type number stored in the item,
    // so the order of the texts must not change.
    const struct {
        QComboBox *list;
        const char *key;
        int count;
    } lists[] = {{m_ui->FHType, "IDS_LIGHTINGFHTYPE+", 7},         {m_ui->EtaVilType, "IDS_LIGHTINGETAVILTYPE+", 3},
                 {m_ui->FfeType, "IDS_LIGHTINGFFETYPE+", 4},       {m_ui->FkihasznType, "IDS_LIGHTINGFKIHASZNTYPE+", 10},
                 {m_ui->FszabType, "IDS_LIGHTINGFSZABTYPE+", 5},   {m_ui->tType, "IDS_LIGHTINGTTYPE+", 8},
                 {m_ui->FnappalType, "IDS_LIGHTINGFNAPPALTYPE+", 4}};
    for (const auto &l : lists)
        for (int n = 0; n < l.count; ++n)
            l.list->addItem(Tr(QString::fromLatin1(l.key) + QString::number(n)));
    m_ui->WveszCheckBox->setChecked(item.FOptions & TLightingEnergyItem::EmergencyLighting);
    m_ui->WstandbyCheckBox->setChecked(item.FOptions & TLightingEnergyItem::Standby);
    // Has to follow the filling of the lists, since an index can't be selected in an empty combo
    // box.
    ShowValues();

    for (QLineEdit *e : {m_ui->LightingFactor, m_ui->MV, m_ui->FH, m_ui->EtaVil, m_ui->Ffe, m_ui->Fkihaszn, m_ui->Fszab,
                         m_ui->tnappal, m_ui->tejjel, m_ui->Fnappal})
        connect(e, &QLineEdit::editingFinished, this, &TLightingEnergyForm::ValueChanged);
    for (QCheckBox *c : {m_ui->WveszCheckBox, m_ui->WstandbyCheckBox, m_ui->MVFromZone})
        connect(c, &QCheckBox::toggled, this, &TLightingEnergyForm::ValueChanged);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // ShowValues can select rows without starting TypeChange again.
    for (QComboBox *c : {m_ui->CalcMode, m_ui->MVType, m_ui->FHType, m_ui->EtaVilType, m_ui->FfeType, m_ui->FkihasznType,
                         m_ui->FszabType, m_ui->tType, m_ui->FnappalType})
        connect(c, &QComboBox::activated, this, &TLightingEnergyForm::TypeChange);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &TLightingEnergyForm::OKButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    m_ui->LightingFactorButton->setToolTip(Tr(QStringLiteral("IDS_LIGHTINGFACTORHINT")));
    // The help page of the lighting correction factors.
    connect(m_ui->LightingFactorButton, &QPushButton::clicked, this, [] { ShowHelp(LightingFactorHelpContext); });
    // A change of the columns needs the list filled again, which ShowResults does along with a new
    // calculation.
    m_ui->ConsumptionsList->Header()->OnClick = [this] {
        if (m_ui->ConsumptionsList->Header()->ChangeColumnsPropertis())
            ShowResults();
    };
    // From here on the handlers act. ShowResults comes first because it fills the item's results
    // from the values just loaded.
    m_ready = true;
    ShowResults();
    UpdateControls();
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TLightingEnergyForm::~TLightingEnergyForm() = default;

// Copies types, names and values from the item to the controls. TypeChange calls it after a
// calculation to bring the table values into the edits.
void TLightingEnergyForm::ShowValues()
{
    const struct {
        QComboBox *list;
        QLineEdit *value;
        qint16 type;
        const QString *name;
        float field;
    } choices[] = {{m_ui->MVType, m_ui->MV, m_item.MVType, &m_item.MVName, m_item.MV},
                   {m_ui->FHType, m_ui->FH, m_item.FHType, &m_item.FHName, m_item.FH},
                   {m_ui->EtaVilType, m_ui->EtaVil, m_item.EtaVilType, &m_item.EtaVilName, m_item.EtaVil},
                   {m_ui->FfeType, m_ui->Ffe, m_item.FfeType, &m_item.FfeName, m_item.Ffe},
                   {m_ui->FkihasznType, m_ui->Fkihaszn, m_item.FkihasznType, &m_item.FkihasznName, m_item.Fkihaszn},
                   {m_ui->FszabType, m_ui->Fszab, m_item.FszabType, &m_item.FszabName, m_item.Fszab},
                   {m_ui->FnappalType, m_ui->Fnappal, m_item.FnappalType, &m_item.FnappalName, m_item.Fnappal}};
    for (const auto &c : choices) {
        c.list->setCurrentIndex(c.type);
        // A type of -1 stands for a value of the user's own: no row is selected and the stored
        // name goes into the combo's text instead.
        if (c.type < 0)
            c.list->setEditText(*c.name);
        c.value->setText(EnergyNumber(c.field));
    }
    // Handled apart from the table above because this one type governs two edits, tnappal and
    // tejjel.
    m_ui->tType->setCurrentIndex(m_item.tType);
    if (m_item.tType < 0)
        m_ui->tType->setEditText(m_item.tName);
    m_ui->tnappal->setText(EnergyNumber(m_item.tnappal));
    m_ui->tejjel->setText(EnergyNumber(m_item.tejjel));
}

// Stores the fields one after another, so an exception leaves those before the faulty field
// updated and the rest as they were. With checkRange false the lighting factor must still be
// non-negative but may lie outside its range.
void TLightingEnergyForm::Read(bool checkRange)
{
    using L = TLightingEnergyItem;
    // Read into locals so that a negative area is refused before it reaches the item. The total
    // area isn't written back.
    float systemArea = m_item.SystemArea, totalArea = m_item.TotalArea;
    m_ui->ZonesFrame->ReadAreas(systemArea, totalArea);
    if (systemArea < 0)
        throw Exception(Tr(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ') + EnergyNumber(systemArea));
    m_item.SystemArea = systemArea;
    m_item.UsingFlag = m_ui->UsingFlag->isChecked() ? 1 : 0;
    m_item.FOptions = 0;
    const float factor = ReadField(m_ui->LightingFactor, PV_NONNEGATIVE);
    // Both limits are allowed: with a lowest factor of 0.5, the values 0.5 and 1 pass while 0.4
    // and 1.2 are refused. The focus moves to the edit so that the user can correct it.
    if (checkRange && (factor > 1 || factor < m_lowestFactor)) {
        m_ui->LightingFactor->setFocus();
        throw Exception(FieldCaption(m_ui->LightingFactor) + QStringLiteral(": ") + Tr(QStringLiteral("IDS_WRONGVALUE")) +
                        QLatin1Char(' ') + m_ui->LightingFactor->text() + QStringLiteral(" (") +
                        m_ui->DefaultLightingFactor->text() + QLatin1Char(')'));
    }
    m_item.LightingFactor = factor;
    // Mode 0 uses none of the fields below, so they keep their values and the options stay
    // cleared.
    if (m_item.Mode == 0)
        return;
    // With the box ticked, MV and its name stay untouched and the missing flag marks the value as
    // not entered.
    if (!m_ui->MVFromZone->isChecked()) {
        m_item.FOptions |= L::IlluminanceEntered;
        m_item.MV = ReadField(m_ui->MV, PV_NONNEGATIVE);
        m_item.MVName = m_ui->MVType->currentText();
    }
    m_item.FH = ReadField(m_ui->FH, PV_NONNEGATIVE);
    m_item.EtaVil = ReadField(m_ui->EtaVil, PV_NONNEGATIVE);
    m_item.Ffe = ReadField(m_ui->Ffe, PV_NONNEGATIVE);
    m_item.Fkihaszn = ReadField(m_ui->Fkihaszn, PV_NONNEGATIVE);
    m_item.Fszab = ReadField(m_ui->Fszab, PV_NONNEGATIVE);
    m_item.tnappal = ReadField(m_ui->tnappal, PV_NONNEGATIVE);
    m_item.tejjel = ReadField(m_ui->tejjel, PV_NONNEGATIVE);
    m_item.Fnappal = ReadField(m_ui->Fnappal, PV_NONNEGATIVE);
    m_item.FHName = m_ui->FHType->currentText();
    m_item.EtaVilName = m_ui->EtaVilType->currentText();
    m_item.FfeName = m_ui->FfeType->currentText();
    m_item.FkihasznName = m_ui->FkihasznType->currentText();
    m_item.FszabName = m_ui->FszabType->currentText();
    m_item.tName = m_ui->tType->currentText();
    m_item.FnappalName = m_ui->FnappalType->currentText();
    if (m_ui->WveszCheckBox->isChecked())
        m_item.FOptions |= L::EmergencyLighting;
    if (m_ui->WstandbyCheckBox->isChecked())
        m_item.FOptions |= L::Standby;
}

// A refused value doesn't stop the refresh: its message goes to the status bar, and the results
// are calculated from what the item holds then.
void TLightingEnergyForm::ValueChanged()
{
    if (!m_ready)
        return;
    m_ui->StatusBar->clear();
    try {
        Read(true);
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
    }
    UpdateControls();
    ShowResults();
}

// Runs for any of the lists, so it takes all the types from the controls again instead of finding
// out which one changed.
void TLightingEnergyForm::TypeChange()
{
    if (!m_ready)
        return;
    // Set before the calculation below, and also needed by Read, which branches on the item's mode
    // and not on the combo.
    m_item.Mode = qint16(m_ui->CalcMode->currentIndex());
    m_ui->ZonesFrame->SetAreaMode(m_item.Mode);
    // A chosen row gives its table value at the next calculation; the edits
    // then show it.
    m_item.MVType = qint16(m_ui->MVType->findText(m_ui->MVType->currentText()));
    // Looking up the text, not the index, tells a row from typed text: the text of the third row
    // gives 2, and text that matches no row gives -1.
    m_item.FHType = qint16(m_ui->FHType->findText(m_ui->FHType->currentText()));
    m_item.EtaVilType = qint16(m_ui->EtaVilType->findText(m_ui->EtaVilType->currentText()));
    m_item.FfeType = qint16(m_ui->FfeType->findText(m_ui->FfeType->currentText()));
    m_item.FkihasznType = qint16(m_ui->FkihasznType->findText(m_ui->FkihasznType->currentText()));
    m_item.FszabType = qint16(m_ui->FszabType->findText(m_ui->FszabType->currentText()));
    m_item.tType = qint16(m_ui->tType->findText(m_ui->tType->currentText()));
    m_item.FnappalType = qint16(m_ui->FnappalType->findText(m_ui->FnappalType->currentText()));
    // The order matters: calculate, show, then read. Reading first would take the previous row's
    // numbers from the edits.
    ShowResults();
    ShowValues();
    ValueChanged();
}

// An edit looks read-only while its type is a table row (0 or more) and can be typed in at -1.
// Both tnappal and tejjel follow tType.
void TLightingEnergyForm::UpdateControls()
{
    const bool tnm = m_ui->CalcMode->currentIndex() == 0;
    QTabWidget *pages = m_ui->PageControl;
    SetPageShown(pages, m_ui->OriginalTabSheet, tnm);
    SetPageShown(pages, m_ui->TabSheet2022, !tnm);
    SetPageShown(pages, m_ui->EnergyTabSheet, tnm);
    m_ui->ResultPanel->setVisible(tnm);
    m_ui->MVPanel->setVisible(!m_ui->MVFromZone->isChecked());
    SetEditReadOnlyLook(m_ui->MV, m_item.MVType >= 0);
    SetEditReadOnlyLook(m_ui->FH, m_item.FHType >= 0);
    SetEditReadOnlyLook(m_ui->EtaVil, m_item.EtaVilType >= 0);
    SetEditReadOnlyLook(m_ui->Ffe, m_item.FfeType >= 0);
    SetEditReadOnlyLook(m_ui->Fkihaszn, m_item.FkihasznType >= 0);
    SetEditReadOnlyLook(m_ui->Fszab, m_item.FszabType >= 0);
    SetEditReadOnlyLook(m_ui->tnappal, m_item.tType >= 0);
    SetEditReadOnlyLook(m_ui->tejjel, m_item.tType >= 0);
    SetEditReadOnlyLook(m_ui->Fnappal, m_item.FnappalType >= 0);
}

void TLightingEnergyForm::ShowResults()
{
    // The options must be set before the calculation.
    m_item.SetOptions(m_context.ProjektOptions);
    const float area = m_item.CalculateForBuilding(m_specificEnergy, m_defaultArea, m_building);
    ShowSystemResults(SystemResultLabels(*m_ui), m_item, area != 0,
                      EnergyTotalText(m_item.GetAreaScaledValue(m_defaultArea)));
    // Uses the item's consumptions and area, so it comes after the calculation.
    FillConsumptionList(m_ui->ConsumptionsList, m_item.EnergyConsumptions, m_context.ProjektOptions, m_item.Area);
}

void TLightingEnergyForm::OKButtonClick()
{
    m_item.Name = m_ui->SystemName->text();
    m_item.Description = m_ui->Description->toPlainText();
    // Must precede Read, which chooses its fields by the mode; the range check below also depends
    // on it and applies in mode 0 alone.
    m_item.Mode = qint16(m_ui->CalcMode->currentIndex());
    // On a refused value the dialog stays open with the message in its status bar.
    if (!ReadIntoStatus(m_ui->StatusBar, [this] { Read(m_item.Mode == 0); }))
        return;
    ShowResults();
    accept();
}

// Cancel and Escape both arrive here through the virtual call; a refused confirmation leaves the
// dialog open.
void TLightingEnergyForm::reject()
{
    // A cancelled dialog asks before its changes are discarded.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}
