/*
 * Carries the steps shared by the energy system dialogs, working on the item that the derived
 * class returns from System(). The controls come in through StartForm and stay in m_form, so that
 * call has to precede the steps that touch them. Afterwards a change in a connected control runs
 * ValueChanged, which has the derived class read its fields, then refreshes the controls and,
 * after a successful reading, the results. m_ready holds this back during set-up, and m_reading
 * stops a second reading inside the first. CheckSystem decides whether OK is enabled, and
 * ReadAndCheck takes that button's state as its verdict.
 */
#include "EnergySystemForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "model/buildings/EnergyBuilding.h"
#include "storage/ProgramOptions.h"
#include "ui/zones/SelectZonesFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

TEnergySystemForm::TEnergySystemForm(QWidget *owner, qint32 helpContext, const EnergyBuilding &building,
                                     float defaultArea, const ProjectContext &context)
    : TKVDialog(owner, helpContext), m_building(building), m_defaultArea(defaultArea), m_context(context)
{
}

void TEnergySystemForm::StartForm(const TSystemFormControls &controls)
{
    m_form = controls;
    FinishForm();
    ShowSystemNameInTitle(*this, System().Name);
}

void TEnergySystemForm::ShowSystemPart(int position)
{
    TEnergyItem &item = System();
    m_form.SystemName->setText(item.Name);
    m_form.Description->setPlainText(item.Description);
    m_form.ZonesFrame->Init(m_building.ZoneSource(), m_context.Project, &item,
                            m_building.SumPartSystemArea(item.Kind, position), true, item.Mode,
                            [this](quint32) { ValueChanged(); });
    m_form.ZonesFrame->FillTrees(position);
    m_form.ZonesFrame->ShowDefaultArea(m_defaultArea);
    m_form.UsingFlag->setChecked(item.UsingFlag != 0);
}

void TEnergySystemForm::ConnectSystemButtons()
{
    // currentIndexChanged also fires when code sets the index, and this handler writes Mode
    // without asking m_ready. A dialog therefore sets CalcMode before connecting here, or the
    // item's mode would be overwritten during set-up.
    connect(m_form.CalcMode, &QComboBox::currentIndexChanged, this, [this](int entry) {
        System().Mode = qint16(entry);
        m_form.ZonesFrame->SetAreaMode(entry);
        ValueChanged();
    });
    connect(m_form.OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // QDialog::reject is virtual, so the button ends in the override below with its question, just
    // as the Escape key does.
    connect(m_form.CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form.HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
}

// editingFinished and activated come from the user only, so setText or setCurrentIndex causes no
// reading. toggled and itemSelectionChanged can also follow from code; there the guards in
// ValueChanged are what prevent a reading.
void TEnergySystemForm::ReadOnChange(std::initializer_list<QLineEdit *> edits,
                                     std::initializer_list<QAbstractButton *> boxes,
                                     std::initializer_list<QTreeWidget *> trees, std::initializer_list<QComboBox *> lists)
{
    for (QLineEdit *edit : edits)
        connect(edit, &QLineEdit::editingFinished, this, &TEnergySystemForm::ValueChanged);
    for (QAbstractButton *box : boxes)
        connect(box, &QAbstractButton::toggled, this, &TEnergySystemForm::ValueChanged);
    for (QTreeWidget *tree : trees)
        connect(tree, &QTreeWidget::itemSelectionChanged, this, &TEnergySystemForm::ValueChanged);
    for (QComboBox *list : lists)
        connect(list, &QComboBox::activated, this, &TEnergySystemForm::ValueChanged);
}

void TEnergySystemForm::FinishOpening(std::initializer_list<TStokerEditor *> generators, TDuctEditor *ducts)
{
    // Has to be set before ValueChanged below, which would otherwise return at once and leave the
    // opening without its first reading.
    m_ready = true;
    for (TStokerEditor *editor : generators)
        editor->Ready = true;
    if (ducts)
        ducts->Ready = true;
    ValueChanged();
    if (ducts)
        ducts->Read();
    for (TStokerEditor *editor : generators)
        editor->SourceChanged(false);
    UpdateControls();
    UpdateResults();
}

double TEnergySystemForm::LookupArea()
{
    const TEnergyItem &item = System();
    return EnergyLookupArea(item.TotalArea, item.SystemArea, m_defaultArea);
}

// The areas must be stored before LookupArea runs, because it computes from the item and not from
// the controls.
double TEnergySystemForm::ReadSystemPart()
{
    TEnergyItem &item = System();
    m_form.ZonesFrame->ReadAreas(item.SystemArea, item.TotalArea);
    item.UsingFlag = m_form.UsingFlag->isChecked() ? 1 : 0;
    return LookupArea();
}

void TEnergySystemForm::ValueChanged()
{
    if (!m_ready || m_reading)
        return;
    m_reading = true;
    m_form.StatusBar->clear();
    bool read = true;
    // Read stores field by field, so when it throws, what was read before the failing field stays
    // in the item.
    try {
        Read();
    } catch (const Exception &e) {
        m_form.StatusBar->setText(e.Message());
        read = false;
    }
    m_reading = false;
    UpdateControls(read);
    if (read)
        UpdateResults();
}

void TEnergySystemForm::CheckSystem(std::initializer_list<std::pair<bool, const char *>> coverage)
{
    const TEnergyItem &item = System();
    QString error;
    if (m_form.SystemName->text().isEmpty())
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+0"));
    for (const auto &[fails, key] : coverage)
        if (error.isEmpty() && fails)
            error = Tr(QString::fromLatin1(key));
    if (error.isEmpty() && item.LacksLossChoice())
        error = Tr(QStringLiteral("IDS_HEATINGENERGYERRORS+3")).arg(item.MissingLossChoicesText());
    // Writes only when there is an error and never clears older text, so ValueChanged and
    // ReadAndCheck empty the line before they read.
    if (!error.isEmpty())
        m_form.StatusBar->setText(error);
    m_form.OKButton->setEnabled(error.isEmpty());
}

void TEnergySystemForm::ShowResults(bool calculated, const QString &total)
{
    ShowSystemResults(m_form.Results, System(), calculated, total);
}

void TEnergySystemForm::TakeName(bool withMode)
{
    TEnergyItem &item = System();
    item.Name = m_form.SystemName->text();
    item.Description = m_form.Description->toPlainText();
    if (withMode)
        item.Mode = qint16(m_form.CalcMode->currentIndex());
}

bool TEnergySystemForm::ReadAndCheck(bool disableOnFailure)
{
    m_form.StatusBar->clear();
    if (!ReadIntoStatus(m_form.StatusBar, [this] { Read(); })) {
        if (disableOnFailure)
            UpdateControls(false);
        return false;
    }
    // UpdateControls returns nothing; its checks show in the OK button, which is asked right
    // after. It must therefore run before the isEnabled test.
    UpdateControls();
    if (!m_form.OKButton->isEnabled())
        return false;
    UpdateResults();
    return true;
}

void TEnergySystemForm::reject()
{
    // A cancelled dialog asks before its changes are discarded.
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}
