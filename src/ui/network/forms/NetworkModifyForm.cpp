/*
 * Edits a working copy of the project's networks: the stored list, followed by one secondary
 * network for each heat changer that loads. The fields show one entry at a time, m_current, and
 * ShowNetwork writes them back to that entry before it moves to another. The combo box and
 * m_networks share one index, so whatever adds or removes an entry must change both. OK stores the
 * fields, refreshes the secondary networks from their heat changers, and then lets SaveNetworks
 * write the list and the heat changers to the project.
 */
#include "NetworkModifyForm.h"

#include "ui_NetworkModifyForm.h"

#include "app/dialogs/NewAnsiStringForm.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/network/GraphItemList.h"
#include "hydraulics/network/HeatChanger.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/GroupPathDictionary.h"
#include "storage/HydraulicOptions.h"
#include "storage/ProgramOptions.h"

namespace {

// Empty unless SetNamePrompt filled it; AskNetworkName then falls back to the normal name form.
struct NetworkNamePromptSlot {
    TNetworkModifyForm::NamePrompt Value;
};

// The network calculated last in this run, and the project it belongs to.
struct CalculatedNetworkSlot {
    QString ProjectFile;
    // -1 means that no network has been remembered yet, and OpeningIndex then answers 0.
    int Index = -1;
    QString Name;
    QString HeatChangerName;
};

// The text is both the start value and the result, so a rename passes the old name in and an
// addition passes an empty string.
bool AskNetworkName(QWidget *owner, const QString &label, QString &text)
{
    if (const auto &prompt = Program().Slot<NetworkNamePromptSlot>().Value)
        return prompt(owner, label, text);
    TNewAnsiStringForm form(owner, text, label);
    return form.RunPlaced() == IDOK;
}

QString NetworkGeneralText(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// An integer field; a bad entry raises (StrToInt's message) with the field
// focused.
qint16 ReadIntegerEdit(QLineEdit *edit)
{
    try {
        // The limits are those of qint16, so the narrowing cast keeps the value.
        return qint16(StrToInt(edit->text(), -32768, 32767));
    } catch (const Exception &) {
        edit->setFocus();
        // Passed on so that StoreNetwork can put the message in the status bar and return false.
        throw;
    }
}

// The media of the device database, in its hierarchy's order.
QStringList DeviceMediumNames()
{
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    // Without a database or its medium hierarchy the list is empty, and the dialog then offers the
    // user-defined entry alone.
    if (!store || !store->FindItem(qint16(DeviceDBType::Medium | DeviceDBHierarchy::HierarchyBit),
                                   QStringLiteral("Hierarchy")))
        return {};
    DeviceDBHierarchy hierarchy;
    hierarchy.SetType(DeviceDBType::Medium);
    try {
        hierarchy.Load(*store);
    } catch (const std::exception &) {
        return {};
    }
    return hierarchy.Names();
}

} // namespace

TNetworkModifyForm::NamePrompt TNetworkModifyForm::SetNamePrompt(NamePrompt prompt)
{
    // Returned to the caller, who can install it again afterwards; the moved-from slot is
    // overwritten at once.
    NamePrompt previous = std::move(Program().Slot<NetworkNamePromptSlot>().Value);
    Program().Slot<NetworkNamePromptSlot>().Value = std::move(prompt);
    return previous;
}

TNetworkModifyForm::TNetworkModifyForm(QWidget *owner, TDataModuleForm &project)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TNetworkModifyForm), m_project(project)
{
    m_ui->setupUi(this);
    FinishForm();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Level), static_cast<QWidget *>(m_ui->LevelLabel),
                       static_cast<QWidget *>(m_ui->LevelDim)})
        w->hide();
    m_ui->MediumType->addItems(DeviceMediumNames());
    // This entry must stay the last one: StoreMedium and ShowMedium recognise it by the index
    // count() - 1.
    m_ui->MediumType->addItem(Tr(QStringLiteral("IDS_USERDEFINED")));

    connect(m_ui->AddDisabledPoint, &QPushButton::clicked, this, &TNetworkModifyForm::AddDisabledPointClick);
    connect(m_ui->DisabledPointNames, &QListWidget::itemSelectionChanged, this, &TNetworkModifyForm::UpdateButtons);
    connect(m_ui->DeleteDisabledPoint, &QPushButton::clicked, this, &TNetworkModifyForm::DeleteDisabledPointClick);
    connect(m_ui->AddNetwork, &QPushButton::clicked, this, &TNetworkModifyForm::AddNetworkClick);
    connect(m_ui->NetworkNames, &QComboBox::currentIndexChanged, this, &TNetworkModifyForm::NetworkNamesChange);
    connect(m_ui->RenameNetwork, &QPushButton::clicked, this, &TNetworkModifyForm::RenameNetworkClick);
    connect(m_ui->DeleteNetwork, &QPushButton::clicked, this, &TNetworkModifyForm::DeleteNetworkClick);
    connect(m_ui->ForwardTemperature, &QLineEdit::editingFinished, this, &TNetworkModifyForm::MediumChange);
    connect(m_ui->BackwardTemperature, &QLineEdit::editingFinished, this, &TNetworkModifyForm::MediumChange);
    // The activated signal comes only from a choice made by the user, so the setCurrentIndex in
    // ShowMedium does not lead back into MediumChange.
    connect(m_ui->MediumType, &QComboBox::activated, this, &TNetworkModifyForm::MediumChange);
    connect(m_ui->OK, &QPushButton::clicked, this, &TNetworkModifyForm::OKClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &TNetworkModifyForm::reject);

    try {
        LoadNetworks();
        // With an empty stored list the heat changers' secondary networks would come first, or
        // nothing at all. The dialog relies on a primary network at entry 0, the one entry that
        // cannot be deleted.
        if (m_networks.empty() || !m_networks.front().IsPrimary()) {
            TNetwork first;
            first.Name = Tr(QStringLiteral("IDS_DEFAULTPRIMERNETWORKNAME"));
            m_networks.insert(m_networks.begin(), std::move(first));
        }
        // The network calculated last, or the first.
        const int opening = OpeningIndex();
        {
            const QSignalBlocker block(m_ui->NetworkNames);
            for (const TNetwork &n : m_networks)
                m_ui->NetworkNames->addItem(n.Name);
            m_ui->NetworkNames->setCurrentIndex(opening);
        }
        // With no current network ShowNetwork skips StoreNetwork, so the still unfilled fields do
        // not overwrite the values just loaded.
        m_current = -1;
        ShowNetwork(opening);
    } catch (const std::exception &) {
        // The dialog opens with what was filled.
    }
}

TNetworkModifyForm::~TNetworkModifyForm() = default;

// The pointer leads into m_networks, so adding or deleting a network can invalidate it; the class
// itself keeps the index instead.
TNetwork *TNetworkModifyForm::GetCurrentNetwork()
{
    return m_current >= 0 && m_current < int(m_networks.size()) ? &m_networks[size_t(m_current)] : nullptr;
}

void TNetworkModifyForm::RememberCurrentAsCalculated() const
{
    if (m_current < 0 || m_current >= int(m_networks.size()))
        return;
    const TNetwork &network = m_networks[size_t(m_current)];
    // The names are kept beside the index because the list is built anew at each opening, and
    // places can shift in between.
    Program().Slot<CalculatedNetworkSlot>() =
        CalculatedNetworkSlot{m_project.GetFileName(false), m_current, network.Name, network.HeatChangerName};
}

int TNetworkModifyForm::OpeningIndex() const
{
    const CalculatedNetworkSlot &last = Program().Slot<CalculatedNetworkSlot>();
    if (last.Index < 0 || last.ProjectFile != m_project.GetFileName(false))
        return 0;
    const auto same = [&](int i) {
        const TNetwork &n = m_networks[size_t(i)];
        return n.Name == last.Name && n.HeatChangerName == last.HeatChangerName;
    };
    const int count = int(m_networks.size());
    // Networks may share a name: the one at the same place first.
    if (last.Index < count && same(last.Index))
        return last.Index;
    // Reached when the remembered place is gone or holds another network: one remembered at 3 is
    // found at 2 once an earlier network has been deleted.
    for (int i = 0; i < count; ++i)
        if (same(i))
            return i;
    return 0;
}

bool TNetworkModifyForm::IsPrimaryAt(int i) const
{
    return i >= 0 && i < int(m_networks.size()) && m_networks[size_t(i)].IsPrimary();
}

void TNetworkModifyForm::ForEachHeatChanger(
    const std::function<void(THeatChanger &changer, qint32 group, const QString &name)> &f)
{
    const TGroupPathDictionary groups(&m_project, ItemCode::HeatChangerGroup);
    QList<Reference> refs;
    m_project.ListItems(GraphHeatChanger, refs);
    for (const Reference &ref : refs) {
        // This lookup selects the record that LoadFromRecord reads further down, since that call
        // is given only the project. The same pair stands in SaveNetworks.
        if (!m_project.FindItem(GraphHeatChanger, ref.GroupID, ref.Name))
            continue;
        // The changer lives for this one pass, so f must copy whatever it wants to keep.
        THeatChanger changer;
        changer.SetNameAndID(ref.Name, ref.ID);
        // A group that is missing from the dictionary does not drop the changer; it goes on with
        // empty path names.
        const TPathDictionaryItem *entry = groups.FindByObject(ref.GroupID);
        changer.SetPath(entry ? entry->Ref.Name : QString(), ref.GroupID);
        if (!changer.LoadFromRecord(m_project))
            continue;
        changer.SetNetworkNames(entry ? entry->GetFullPath() : QString(), entry ? entry->Path : QString());
        f(changer, ref.GroupID, ref.Name);
    }
}

void TNetworkModifyForm::LoadNetworks()
{
    // An unread list leaves m_networks empty, without the heat changers' networks too, and the
    // constructor then adds its default network. The flag is what later keeps OKClick from saving
    // that stand-alone entry.
    if (!TNetwork::LoadList(m_project, m_networks)) {
        m_networks.clear();
        m_listUnread = true;
        return;
    }
    ForEachHeatChanger([this](THeatChanger &changer, qint32 group, const QString &name) {
        TNetwork secondary;
        secondary.AddSecondaryNetwork(changer, group, name, 0);
        m_networks.push_back(std::move(secondary));
    });
}

void TNetworkModifyForm::ShowNetwork(int i)
{
    // The fields still belong to the old entry here, so they have to be written back before
    // m_current moves.
    if (GetCurrentNetwork())
        StoreNetwork();
    m_current = i;
    // False while the fields are being filled: MediumChange and NetworkNamesChange then return at
    // once. True means that changes in the controls are taken over.
    m_updating = false;
    TNetwork *n = GetCurrentNetwork();
    if (n) {
        (n->StreamIndex != 0 ? m_ui->ByCooling : m_ui->ByHeating)->setChecked(true);
        m_ui->PointName->setText(n->ConnectionPoint[0].GetName());
        m_ui->PointName2->setText(n->ConnectionPoint[1].GetName());
        m_ui->PointSize->setText(QString::number(n->ConnectionPoint[0].Size));
        m_ui->PointSize2->setText(QString::number(n->ConnectionPoint[1].Size));
        m_ui->DisabledPointNames->clear();
        m_ui->DisabledPointNames->addItems(n->DisabledConnectionName);
        m_ui->AvailablePressure->setText(NetworkGeneralText(n->AvailablePressure, 6));
        // A catalogue medium shows its properties at the network's own
        // temperatures, as the calculation will take them.
        n->Medium.Calculate();
        ShowMedium(*n);
    }
    UpdateButtons();
    m_updating = true;
}

// Copies the fields in the order below and stops at the first one that does not read. The fields
// before it are then already in the network, the later ones keep their old values, and the status
// bar shows the reason. It also returns false when no network is current.
bool TNetworkModifyForm::StoreNetwork()
{
    m_ui->StatusBar->clear();
    TNetwork *n = GetCurrentNetwork();
    if (!n)
        return false;
    try {
        n->StreamIndex = m_ui->ByHeating->isChecked() ? 0 : 1;
        // A secondary network takes its data from its heat changer and shows its point names
        // disabled, so only a primary network gets them back from the fields.
        if (n->IsPrimary()) {
            n->ConnectionPoint[0].SetName(m_ui->PointName->text());
            n->ConnectionPoint[1].SetName(m_ui->PointName2->text());
        }
        n->ConnectionPoint[0].Size = ReadIntegerEdit(m_ui->PointSize);
        n->ConnectionPoint[1].Size = ReadIntegerEdit(m_ui->PointSize2);
        // The add and delete buttons change only the list widget; the network receives the
        // excluded points here, as a whole.
        n->DisabledConnectionName.clear();
        for (int k = 0; k < m_ui->DisabledPointNames->count(); ++k)
            n->DisabledConnectionName << m_ui->DisabledPointNames->item(k)->text();
        n->AvailablePressure = ReadEditValue(m_ui->AvailablePressure, 0);
        StoreMedium(*n);
        return true;
    } catch (const Exception &e) {
        m_ui->StatusBar->setText(e.Message());
        return false;
    }
}

// Raises on a field that does not read, possibly with the first temperature already stored; both
// callers catch it.
void TNetworkModifyForm::StoreMedium(TNetwork &network)
{
    TMedium &m = network.Medium;
    m.ForwardTemperature = ReadEditValue(m_ui->ForwardTemperature, 0);
    m.BackwardTemperature = ReadEditValue(m_ui->BackwardTemperature, 0);
    // The last entry is the user-defined medium, stored as an empty MediumType. With three
    // catalogue media the count is 4 and the index 3. For a catalogue medium only the name is
    // stored here, and its properties come from Medium.Calculate.
    if (m_ui->MediumType->currentIndex() == m_ui->MediumType->count() - 1) {
        m.MediumType.clear();
        // Just switched from a catalogue medium the fields still show its
        // values, which the user-defined medium starts from.
        m.Ro = ReadSwitchableField(m_ui->Ro, 1, m.Ro);
        m.Nu = ReadSwitchableField(m_ui->Nu, 1, m.Nu);
        m.SpecificHeat = ReadSwitchableField(m_ui->SpecificHeat, 1, m.SpecificHeat);
    } else {
        m.MediumType = m_ui->MediumType->currentText();
    }
}

void TNetworkModifyForm::ShowMedium(TNetwork &network)
{
    TMedium &m = network.Medium;
    m_ui->ForwardTemperature->setText(NetworkGeneralText(m.ForwardTemperature, 3));
    m_ui->BackwardTemperature->setText(NetworkGeneralText(m.BackwardTemperature, 3));
    int entry = m.MediumType.isEmpty() ? -1 : m_ui->MediumType->findText(m.MediumType);
    // The user-defined entry is the last; its text is never a medium's name.
    if (entry == m_ui->MediumType->count() - 1)
        entry = -1;
    // No medium name, or one the device database does not list, ends as user-defined. Clearing the
    // name changes the network itself, not just the display; density and the other property values
    // stay as they are and become editable.
    if (entry < 0) {
        entry = m_ui->MediumType->count() - 1;
        m.MediumType.clear();
    }
    m_ui->MediumType->setCurrentIndex(entry);
    // A catalogue medium's properties are only shown, in the display form;
    // a user-defined medium's are typed.
    const bool own = m.MediumType.isEmpty();
    m_ui->Ro->setText(SwitchableFieldText(m.Ro, 4, own));
    m_ui->Nu->setText(SwitchableFieldText(m.Nu, 4, own));
    m_ui->SpecificHeat->setText(SwitchableFieldText(m.SpecificHeat, 4, own));
    for (QLineEdit *e : {m_ui->Ro, m_ui->Nu, m_ui->SpecificHeat})
        e->setEnabled(own);
}

// Takes the fields through the network and back, so that a new temperature at once gives a
// catalogue medium its new properties, and a switch to the user-defined entry opens the property
// fields for typing.
void TNetworkModifyForm::MediumChange()
{
    TNetwork *n = GetCurrentNetwork();
    if (!m_updating || !n)
        return;
    try {
        // The order matters: Calculate works on the temperatures and medium just stored, and
        // ShowMedium shows its results.
        StoreMedium(*n);
        n->Medium.Calculate();
        ShowMedium(*n);
    } catch (const std::exception &) {
        // The fields keep the last valid state.
    }
}

void TNetworkModifyForm::UpdateButtons()
{
    // The buttons follow the selected combo box entry, while the point name fields below follow
    // m_current, the network whose values they hold.
    const int s = m_ui->NetworkNames->currentIndex();
    const bool primary = IsPrimaryAt(s);
    // Entry 0 is never deletable, which keeps a primary network in front; DeleteNetworkClick
    // repeats the test.
    m_ui->DeleteNetwork->setEnabled(s > 0 && primary);
    m_ui->RenameNetwork->setEnabled(s >= 0 && primary);
    m_ui->AddDisabledPoint->setEnabled(s >= 0 && primary);
    m_ui->DeleteDisabledPoint->setEnabled(!m_ui->DisabledPointNames->selectedItems().isEmpty());
    const bool currentPrimary = IsPrimaryAt(m_current);
    m_ui->PointName->setEnabled(currentPrimary);
    m_ui->PointName2->setEnabled(currentPrimary);
}

void TNetworkModifyForm::AddDisabledPointClick()
{
    QString name;
    if (AskNetworkName(this, Tr(QStringLiteral("IDS_GIVEAPOINTTITLE")), name))
        m_ui->DisabledPointNames->addItem(name);
    UpdateButtons();
}

void TNetworkModifyForm::DeleteDisabledPointClick()
{
    // Deleting a QListWidgetItem also takes it out of its list. The current item need not be
    // selected, hence the second test.
    if (QListWidgetItem *item = m_ui->DisabledPointNames->currentItem(); item && item->isSelected())
        delete item;
    UpdateButtons();
}

void TNetworkModifyForm::AddNetworkClick()
{
    QString name;
    if (AskNetworkName(this, Tr(QStringLiteral("IDS_GIVEANETWORKTITLE")), name)) {
        TNetwork network;
        network.Name = name;
        m_networks.push_back(std::move(network));
        {
            // Selecting the new entry would otherwise run NetworkNamesChange; blocked, the switch
            // happens once, in the ShowNetwork call below, when the box and the vector agree
            // again.
            const QSignalBlocker block(m_ui->NetworkNames);
            m_ui->NetworkNames->addItem(name);
            m_ui->NetworkNames->setCurrentIndex(m_ui->NetworkNames->count() - 1);
        }
        ShowNetwork(m_ui->NetworkNames->count() - 1);
    }
    UpdateButtons();
}

void TNetworkModifyForm::NetworkNamesChange()
{
    const int s = m_ui->NetworkNames->currentIndex();
    if (m_updating && s != m_current) {
        ShowNetwork(s);
        UpdateButtons();
    }
}

void TNetworkModifyForm::RenameNetworkClick()
{
    const int s = m_ui->NetworkNames->currentIndex();
    if (!IsPrimaryAt(s))
        return;
    QString name = m_networks[size_t(s)].Name;
    if (!AskNetworkName(this, Tr(QStringLiteral("IDS_GIVEANETWORKTITLE")), name))
        return;
    m_networks[size_t(s)].Name = name;
    const QSignalBlocker block(m_ui->NetworkNames);
    m_ui->NetworkNames->setItemText(s, name);
    m_ui->NetworkNames->setCurrentIndex(s);
}

void TNetworkModifyForm::DeleteNetworkClick()
{
    const int s = m_ui->NetworkNames->currentIndex();
    if (s < 1 || !IsPrimaryAt(s))
        return;
    // The vector and the combo box must lose the same entry: deleting 2 out of 0 to 3 moves 3 to 2
    // in both, and entry 1 is shown next.
    m_networks.erase(m_networks.begin() + s);
    {
        const QSignalBlocker block(m_ui->NetworkNames);
        m_ui->NetworkNames->removeItem(s);
        m_ui->NetworkNames->setCurrentIndex(s - 1);
    }
    // The removed network's fields are not stored anywhere.
    m_current = -1;
    ShowNetwork(s - 1);
    UpdateButtons();
}

void TNetworkModifyForm::UpdateSecondaryNetworks()
{
    // One mode, that of the network on display, is used for all secondary networks. Each is
    // matched to its heat changer by group and name together.
    const int mode = m_ui->ByHeating->isChecked() ? 0 : 1;
    ForEachHeatChanger([&](THeatChanger &changer, qint32 group, const QString &name) {
        for (TNetwork &n : m_networks)
            if (!n.IsPrimary() && n.HeatChangerGroup == group && n.HeatChangerName == name)
                n.LoadFromHeatChanger(changer, mode);
    });
}

bool TNetworkModifyForm::SaveNetworks(QString &reason)
{
    // The list goes first, so a failure here leaves the heat changers unwritten.
    if (!TNetwork::SaveList(m_project, m_networks, &reason))
        return false;
    for (const TNetwork &n : m_networks) {
        if (n.IsPrimary())
            continue;
        // A heat changer that is no longer found, or does not load, is passed over and does not
        // make the result false.
        if (!m_project.FindItem(GraphHeatChanger, n.HeatChangerGroup, n.HeatChangerName))
            continue;
        THeatChanger changer;
        if (!changer.LoadFromRecord(m_project))
            continue;
        // The changer was read afresh just above, so the save starts from the stored record and
        // not from an empty changer.
        n.CoupleHeatChanger(changer, n.StreamIndex);
        changer.SaveToDB(m_project);
    }
    return true;
}

// Every refusal returns with the dialog still open; IDOK is given only after SaveNetworks has
// succeeded.
void TNetworkModifyForm::OKClick()
{
    if (!StoreNetwork())
        return;
    UpdateSecondaryNetworks();
    // By now the entered values are in m_networks, but the project has not been written, so the
    // user can correct the names and press OK again.
    if (m_ui->PointName->text().trimmed().isEmpty() || m_ui->PointName2->text().trimmed().isEmpty()) {
        ShowMessageBox(parentWidget(), Tr(QStringLiteral("IDS_NETWORKNAMEERROR")), MB_ICONSTOP | MB_OK);
        return;
    }
    // A stored list that did not read keeps its bytes: a fresh list written
    // over it would lose the networks for good.
    if (m_listUnread) {
        m_ui->StatusBar->setText(Tr(QStringLiteral("IDS_NETWORKLISTUNREAD")));
        return;
    }
    // A list that cannot be written would be lost with the dialog: it stays
    // open and says so.
    QString reason;
    if (!SaveNetworks(reason)) {
        m_ui->StatusBar->setText(Tr(QStringLiteral("IDS_NETWORKLISTUNWRITABLE")) + QLatin1Char(' ') + reason);
        return;
    }
    done(IDOK);
}

void TNetworkModifyForm::reject()
{
    // ConfirmFormClose can set the action to caNone, which keeps the dialog open. Without an
    // options object the dialog closes unasked.
    if (TProgramOptions *options = Program().ProgramOptions) {
        TCloseAction action = caHide;
        options->ConfirmFormClose(mrCancel, action);
        if (action == caNone)
            return;
    }
    done(IDCANCEL);
}
