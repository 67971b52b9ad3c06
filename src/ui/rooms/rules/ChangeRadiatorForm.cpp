// The radiator change by rules and its preview of the radiators to change.

#include "ChangeRadiatorForm.h"

#include "ui_ChangeRadiatorForm.h"
#include "ui_ChangeRadiatorListForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProductConstants.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/emitters/ChangeRulesFile.h"
#include "model/buildings/RoomBulkChange.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "platform/FileFilter.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "ui/network/sections/SelectRadiatorTypeForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

// The name filters are the same both ways. Opening accepts only an existing file, while saving
// also accepts a name that does not exist yet. The default suffix is added only to a name typed
// without one.
std::optional<QString> ChooseRulesFile(QWidget *owner, bool save, const QString &saveExtension)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(save ? saveExtension : QStringLiteral("kxr"));
    dialog.setNameFilters(NameFiltersFromToolkit(Tr(FileDialogKeyPrefix() + QStringLiteral("RULEFILTERS"))));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// The caller gets rules or nothing, and cannot tell a cancelled choice from a file that failed.
// Any message has already been shown here, so the caller simply stops.
std::optional<std::vector<ChangeHydraulicsItem>> LoadRulesFile(QWidget *owner, const RulesFileChooser &choose)
{
    // Calling an empty std::function would throw, so a missing chooser counts as a cancelled one.
    const std::optional<QString> file = choose ? choose(owner, false) : std::nullopt;
    if (!file || file->isEmpty())
        return std::nullopt;
    ChangeRulesFile::Content content;
    try {
        // A damaged file is refused whole: nothing of it is taken.
        content = ChangeRulesFile::Read(*file);
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(owner));
        return std::nullopt;
    }
    if (!content.IsRulesFile) {
        ShowMessageBox(owner, Tr(QStringLiteral("IDS_NOTRULESFILE")).arg(*file), MB_OK | MB_ICONEXCLAMATION,
                       MainWindowCaption(owner));
        return std::nullopt;
    }
    // The rules are a member of a local object, which a plain return would copy; the move hands
    // the vector over.
    return std::move(content.Rules);
}

void SaveRulesFile(QWidget *owner, const RulesFileChooser &choose, const std::vector<ChangeHydraulicsItem> &rules)
{
    const std::optional<QString> file = choose ? choose(owner, true) : std::nullopt;
    // The name check comes before writing, so a name it turns down leaves the file on disk
    // untouched.
    if (!file || file->isEmpty() || !CheckNotProjectFileName(*file))
        return;
    try {
        ChangeRulesFile::Save(*file, rules);
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_OK | MB_ICONEXCLAMATION, MainWindowCaption(owner));
    }
}

namespace {

bool RunRadiatorTypeChooser(QWidget *owner, bool search, QString &family, QString &mainType)
{
    // The form takes the main type before the family, the reverse of this function's parameters.
    // Both are strings, so the compiler would not notice a swap.
    TSelectRadiatorTypeForm chooser(owner, search, mainType, family);
    return RunModalPlaced(chooser) == IDOK;
}

QString RadiatorTypeText(const Radiator &radiator)
{
    return radiator.Family + QLatin1Char(' ') + radiator.Type;
}

// Length, height and width in that order: 1000, 600 and 100 give "1000x600x100".
QString RadiatorSizeText(const Radiator &radiator)
{
    return QString::number(radiator.Length) + QLatin1Char('x') + QString::number(radiator.Height) + QLatin1Char('x')
           + QString::number(radiator.Width);
}

QString RadiatorPowerText(float power)
{
    return UserFloatToStrF(power, ffGeneral, 5, 0);
}

} // namespace

TChangeRadiatorForm::TChangeRadiatorForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, HelpContext, QStringLiteral("IDS_SSCHANGERADIATORS"), QString()),
      m_ui(new Ui::TChangeRadiatorForm)
{
    m_ui->setupUi(this);
    RulesList = m_ui->RulesList;
    DeleteButton = m_ui->DeleteButton;
    SaveButton = m_ui->SaveButton;
    LoadButton = m_ui->LoadButton;
    SearchFamily = m_ui->SearchFamily;
    SearchType = m_ui->SearchType;
    ReplaceFamily = m_ui->ReplaceFamily;
    ReplaceType = m_ui->ReplaceType;
    SearchSelect = m_ui->SearchSelect;
    ReplaceSelect = m_ui->ReplaceSelect;
    AddButton = m_ui->AddButton;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    FixTemperatureDiff = m_ui->FixTemperatureDiff;
    CalculateNewSize = m_ui->CalculateNewSize;
    SamePower = m_ui->SamePower;
    MinimalPowerDiff = m_ui->MinimalPowerDiff;
    SetupFrame();
    for (int c = 0; c < 4; ++c)
        RulesList->setColumnWidth(c, 120);
    // Saving defaults to "krr", although ChooseRulesFile uses "kxr" when opening. Both choosers
    // are plain members, set here before any button can call them.
    ChooseFile = [](QWidget *o, bool save) { return ChooseRulesFile(o, save, QStringLiteral("krr")); };
    ChooseType = RunRadiatorTypeChooser;

    connect(SearchSelect, &QPushButton::clicked, this, &TChangeRadiatorForm::SearchSelectClick);
    connect(ReplaceSelect, &QPushButton::clicked, this, &TChangeRadiatorForm::ReplaceSelectClick);
    connect(AddButton, &QPushButton::clicked, this, &TChangeRadiatorForm::AddButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TChangeRadiatorForm::DeleteButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TChangeRadiatorForm::SaveButtonClick);
    connect(LoadButton, &QPushButton::clicked, this, &TChangeRadiatorForm::LoadButtonClick);
    connect(RulesList, &QTreeWidget::itemSelectionChanged, this, &TChangeRadiatorForm::UpdateButtons);
    connect(RulesList, &QTreeWidget::itemDoubleClicked, this, &TChangeRadiatorForm::RulesListDblClick);
    connect(OK, &QPushButton::clicked, this, &TChangeRadiatorForm::OKClick);
    UpdateButtons();
}

TChangeRadiatorForm::~TChangeRadiatorForm() = default;

// The family labels and the row count have no signal connected to this method; only the list
// selection has. Each handler that changes them must therefore call it itself. Only the two
// families are required for a rule; the main types may be empty.
void TChangeRadiatorForm::UpdateButtons()
{
    AddButton->setEnabled(!ReplaceFamily->text().isEmpty() && !SearchFamily->text().isEmpty());
    DeleteButton->setEnabled(!RulesList->selectedItems().isEmpty());
    SaveButton->setEnabled(RulesList->topLevelItemCount() > 0);
}

void TChangeRadiatorForm::SearchSelectClick()
{
    QString family = SearchFamily->text();
    QString type = SearchType->text();
    // The chooser works on local copies, so a cancelled choice leaves both labels as they were.
    if (ChooseType && ChooseType(this, true, family, type)) {
        SearchFamily->setText(family);
        SearchType->setText(type);
    }
    UpdateButtons();
}

void TChangeRadiatorForm::ReplaceSelectClick()
{
    QString family = ReplaceFamily->text();
    QString type = ReplaceType->text();
    if (ChooseType && ChooseType(this, false, family, type)) {
        ReplaceFamily->setText(family);
        ReplaceType->setText(type);
    }
    UpdateButtons();
}

// The old family and old type together are the key, compared exactly, so one pair never gets two
// rows. With a row A/22 -> B/22, adding A/22 -> C/33 rewrites that row in place, while adding A/33
// -> C/33 appends a second one.
void TChangeRadiatorForm::AddRule(const QString &oldFamily, const QString &oldType, const QString &newFamily,
                                  const QString &newType)
{
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < RulesList->topLevelItemCount() && !row; ++i) {
        QTreeWidgetItem *candidate = RulesList->topLevelItem(i);
        if (candidate->text(0) == oldFamily && candidate->text(1) == oldType)
            row = candidate;
    }
    if (!row) {
        row = new QTreeWidgetItem(RulesList);
        row->setText(0, oldFamily);
    }
    row->setText(1, oldType);
    row->setText(2, newFamily);
    row->setText(3, newType);
}

void TChangeRadiatorForm::AddButtonClick()
{
    AddRule(SearchFamily->text(), SearchType->text(), ReplaceFamily->text(), ReplaceType->text());
    UpdateButtons();
}

void TChangeRadiatorForm::DeleteButtonClick()
{
    // Row numbers shift with each removal, so every pass looks up the last selected row anew.
    // Taking a row out of the tree passes its ownership to the caller, hence the delete.
    while (!RulesList->selectedItems().isEmpty()) {
        // From the last selected row to the first.
        int last = -1;
        for (int i = 0; i < RulesList->topLevelItemCount(); ++i)
            if (RulesList->topLevelItem(i)->isSelected())
                last = i;
        delete RulesList->takeTopLevelItem(last);
    }
    UpdateButtons();
}

// Copies the rule back into the four labels for editing. Adding it again with the same old pair
// overwrites the row; with another old pair it makes a new row and the first one stays.
void TChangeRadiatorForm::RulesListDblClick()
{
    const QList<QTreeWidgetItem *> selected = RulesList->selectedItems();
    if (!selected.isEmpty()) {
        const QTreeWidgetItem *row = selected.first();
        SearchFamily->setText(row->text(0));
        SearchType->setText(row->text(1));
        ReplaceFamily->setText(row->text(2));
        ReplaceType->setText(row->text(3));
    }
    UpdateButtons();
}

// The list widget is the only store of the rules. Columns 0 and 1 become Type and SubType, columns
// 2 and 3 NewType and NewSubType; LoadButtonClick relies on the same mapping in the other
// direction.
std::vector<ChangeHydraulicsItem> TChangeRadiatorForm::Rules() const
{
    std::vector<ChangeHydraulicsItem> rules;
    for (int i = 0; i < RulesList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = RulesList->topLevelItem(i);
        ChangeHydraulicsItem rule(ChangeHydraulicsItem::RadiatorMainType, row->text(0), row->text(1));
        rule.NewType = row->text(2);
        rule.NewSubType = row->text(3);
        rules.push_back(std::move(rule));
    }
    return rules;
}

void TChangeRadiatorForm::SaveButtonClick()
{
    SaveRulesFile(this, ChooseFile, Rules());
}

void TChangeRadiatorForm::LoadButtonClick()
{
    const std::optional<std::vector<ChangeHydraulicsItem>> rules = LoadRulesFile(this, ChooseFile);
    if (!rules)
        return;
    // Loading merges into the list: a row with the same old pair is overwritten and the other rows
    // stay. Rules of other kinds in the file are passed over without a message.
    for (const ChangeHydraulicsItem &rule : *rules)
        if (rule.ItemKind == ChangeHydraulicsItem::RadiatorMainType)
            AddRule(rule.Type, rule.SubType, rule.NewType, rule.NewSubType);
    UpdateButtons();
}

// Everything is read into a local object first, so an exception leaves Change and SizeForRoomLoad
// as the previous OK set them. RoomFactor and the preview use both members, so this has to run
// before them.
void TChangeRadiatorForm::ReadInput()
{
    RadiatorChangeRules change;
    // An empty field is not read as zero; its Set flag simply stays off.
    if (!ForwardTemperature->text().trimmed().isEmpty()) {
        change.Forward = ReadEditValue(ForwardTemperature, 0);
        change.SetForward = true;
    }
    if (!BackwardTemperature->text().trimmed().isEmpty()) {
        change.Backward = ReadEditValue(BackwardTemperature, 0);
        change.SetBackward = true;
    }
    change.KeepDifference = FixTemperatureDiff->isChecked();
    change.Reselect = CalculateNewSize->isChecked();
    // Equal flags mean that both temperatures or neither were given. With the difference kept, 55
    // for forward alone passes, while 55 and 45 together, or two empty fields, raise the error.
    if (change.KeepDifference && change.SetForward == change.SetBackward)
        throw Exception(Tr(QStringLiteral("IDS_FIXDTERROR")));
    change.Rules = Rules();
    Change = std::move(change);
    // The choice of MinimalPowerDiff counts only when new sizes are calculated at all.
    SizeForRoomLoad = Change.Reselect && MinimalPowerDiff->isChecked();
}

float TChangeRadiatorForm::RoomFactor(const Room &room) const
{
    if (!SizeForRoomLoad)
        return 1;
    // Without any output there is nothing to scale, and the division below would be by zero.
    const float total = room.GetRadiatorsPower();
    if (total <= 0)
        return 1;
    // The uncovered part is rounded to a whole number, so tiny differences give exactly 1. A load
    // of 1200 against an output of 1000 gives (200 + 1000) / 1000 = 1.2; a load of 800 gives 0.8,
    // so the factor can also shrink radiators.
    const float uncovered = std::round(room.GetRadiatorLoad() - total);
    return (uncovered + total) / total;
}

// Runs in stages: read the input, collect the matching radiators, show the preview, then change
// the rooms. Leaving at any stage before the last stores nothing and keeps the dialog open.
void TChangeRadiatorForm::OKClick()
{
    ClearStatus();
    try {
        ReadInput();
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    // Matches of one room are appended together, which lets the preview load each run of them
    // once.
    QList<ReferenceAndIndex> matches;
    for (const Reference &ref : IncludedRooms()) {
        Room room;
        if (!LoadProjectRoom(*project, ref, room))
            continue;
        for (size_t i = 0; i < room.Radiators.size(); ++i)
            if (room.Radiators[i].MatchesChangeRules(Change))
                matches.append({ref, qint16(i)});
    }
    if (matches.isEmpty()) {
        ShowStatus(Tr(QStringLiteral("IDS_NORADIATORTOCHANGE")));
        return;
    }
    // The preview holds this list by reference and sets type code 0 on the entries to leave out.
    // They stay in the list that goes on to ChangeMatchedRooms.
    TChangeRadiatorListForm preview(*this, matches);
    if (RunModalPlaced(preview) != IDOK)
        return;
    const RadiatorChangeRules change = Change;
    const RoomBulkResult result = ChangeMatchedRooms(
        CurrentProjectContext(), matches, SessionName(), [this, &change](Room &room, const QList<int> &indices) {
            // The factor is taken once, before any radiator changes, because it depends on the
            // room's total output. Two radiators of 500 with a load of 1200 both get 1.2; if it
            // were taken again after the first grew to 600, the second would get only 1200 / 1100,
            // about 1.09.
            const float factor = RoomFactor(room);
            bool changed = false;
            // The index is checked again against the room handed in. The |= applies the rules to
            // every index, where a short-circuiting || would stop after the first change.
            for (int index : indices)
                if (index >= 0 && size_t(index) < room.Radiators.size())
                    changed |= room.Radiators[size_t(index)].ApplyChangeRules(change, room.Heating.Temp, factor);
            return changed;
        });
    FinishApply(result, true, false);
}

TChangeRadiatorListForm::TChangeRadiatorListForm(TChangeRadiatorForm &owner, QList<ReferenceAndIndex> &matches)
    : QDialog(&owner), m_ui(new Ui::TChangeRadiatorListForm), m_matches(matches)
{
    m_ui->setupUi(this);
    RadiatorsList = m_ui->RadiatorsList;
    AllButton = m_ui->AllButton;
    SelectedButton = m_ui->SelectedButton;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    const int widths[] = {75, 75, 150, 150, 100, 170};
    for (int c = 0; c < 6; ++c)
        RadiatorsList->setColumnWidth(c, widths[c]);
    AllButton->setChecked(true);
    FillList(owner);
    // Touching the selection switches from all rows to the selected ones. It is connected after
    // FillList, so filling the list leaves AllButton checked.
    connect(RadiatorsList, &QTreeWidget::itemSelectionChanged, this, [this] { SelectedButton->setChecked(true); });
    connect(OK, &QPushButton::clicked, this, &TChangeRadiatorListForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(158); });
}

TChangeRadiatorListForm::~TChangeRadiatorListForm() = default;

void TChangeRadiatorForm::reject()
{
    if (ConfirmDialogCancel())
        TRoomBulkChangeForm::reject();
}

// Adds one row per match in the same order, even for a radiator that cannot be read, because
// OKClick pairs row i with match i.
void TChangeRadiatorListForm::FillList(TChangeRadiatorForm &owner)
{
    const QSignalBlocker block(RadiatorsList);
    RadiatorsList->clear();
    TDataModuleForm *project = Program().Project;
    Room room;
    // A start value meant to differ from the first match's ID, so that the first pass loads its
    // room.
    qint32 loaded = -2;
    bool readable = false;
    float factor = 1;
    for (ReferenceAndIndex &match : m_matches) {
        if (match.Ref.ID != loaded && project) {
            // Starts from an empty room, so nothing of the previous one remains if loading fails.
            room = Room();
            loaded = match.Ref.ID;
            readable = LoadProjectRoom(*project, match.Ref, room);
            factor = readable ? owner.RoomFactor(room) : 1;
        }
        auto *row = new QTreeWidgetItem(RadiatorsList);
        row->setText(0, match.Ref.Name);
        // Such a row shows only the room name, and its match is left out of the change. Without an
        // open project this applies to every match.
        if (!readable || match.Index < 0 || size_t(match.Index) >= room.Radiators.size()) {
            match.Ref.TypeCode = 0;
            continue;
        }
        const Radiator &present = room.Radiators[size_t(match.Index)];
        row->setText(1, present.Name);
        row->setText(2, RadiatorTypeText(present));
        // The trial runs on a copy: nothing stored changes.
        Radiator trial = present;
        try {
            // Uses the same rules, temperature and factor as the later change, so the preview
            // shows what that change is to produce.
            trial.ApplyChangeRules(owner.Change, room.Heating.Temp, factor);
            row->setText(3, RadiatorTypeText(trial));
            row->setText(4, RadiatorPowerText(present.GetPower()) + QStringLiteral(" -> ")
                                 + RadiatorPowerText(trial.GetPower()));
            row->setText(5, RadiatorSizeText(present) + QStringLiteral(" -> ") + RadiatorSizeText(trial));
        } catch (const Exception &) {
            // Shows the type the trial had reached when it failed, beside the present output only.
            row->setText(3, RadiatorTypeText(trial));
            row->setText(4, RadiatorPowerText(present.GetPower()));
            row->setText(5, Tr(QStringLiteral("IDS_DTLOGERROR")));
            match.Ref.TypeCode = 0;
        }
    }
    // The widths given are the least; long type names widen their column.
    for (int c = 0; c < RadiatorsList->columnCount(); ++c) {
        // Resizing to the contents overwrites the width, so it is read first. With a least width
        // of 150, contents of 210 give 210 and contents of 90 give 150.
        const int least = RadiatorsList->columnWidth(c);
        RadiatorsList->resizeColumnToContents(c);
        RadiatorsList->setColumnWidth(c, std::max(least, RadiatorsList->columnWidth(c)));
    }
}

void TChangeRadiatorListForm::OKClick()
{
    // Codes are only ever cleared here, so selecting a row whose trial failed does not bring it
    // back. With SelectedButton checked and no row selected, every match is left out and the
    // dialog still ends with OK.
    if (SelectedButton->isChecked())
        for (int i = 0; i < m_matches.size() && i < RadiatorsList->topLevelItemCount(); ++i)
            if (!RadiatorsList->topLevelItem(i)->isSelected())
                m_matches[i].Ref.TypeCode = 0;
    done(IDOK);
}
