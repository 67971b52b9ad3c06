/*
 * Runs the dialog that edits one DeviceDBSet through a tree of tick marks. The marks live in
 * m_states, keyed by tree node; the set fills them in, ShowStates paints them, and a double click
 * changes them through DeviceDBSet::ToggleNode before they are painted again. ReadSelection
 * carries the marks back into the set on OK and Save, while Load goes the other way, from file to
 * set to marks. Cancel therefore drops unsaved marks but does not take back an earlier Save or
 * Load.
 */
#include "DeviceDBSetViewForm.h"
#include "ui_DeviceDBSetViewForm.h"

#include "ui/devicedb/items/CheckViewTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/TreeSnapshot.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "ui/devicedb/items/CheckViewTexts.h"
#include "platform/FileFilter.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QString SetFileFilter()
{
    // The text is a label and a pattern split by a bar, which Qt's file dialogs do not read, hence
    // the conversion.
    return QtFileFilter(CheckViewWord("IDS_DBSETFILTER", QString::fromUtf8("Halmazfájlok *.set|*.set")));
}

} // namespace

TDeviceDBSetViewForm::TDeviceDBSetViewForm(QWidget *owner, DeviceDBSet &set)
    : QDialog(owner), m_ui(new Ui::TDeviceDBSetViewForm), m_set(set)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Save = m_ui->Save;
    Load = m_ui->Load;
    Label1 = m_ui->Label1;
    ItemView = m_ui->ItemView;
    AllButton = m_ui->AllButton;
    SelectedButton = m_ui->SelectedButton;
    TranslateForm(Languages(), this);

    // Both choosers get their file dialogs here and may be replaced afterwards; SaveClick and
    // LoadClick treat an emptied chooser like a cancelled dialog.
    ChooseSaveFile = [](QWidget *parent, const QString &start) {
        return QFileDialog::getSaveFileName(parent, CheckViewWord("IDS_DBSETSAVETITLE", QString::fromUtf8("Halmaz mentése")), start, SetFileFilter());
    };
    ChooseLoadFile = [](QWidget *parent, const QString &start) {
        return QFileDialog::getOpenFileName(parent, CheckViewWord("IDS_DBSETLOADTITLE", QString::fromUtf8("Halmaz betöltése")), start, SetFileFilter());
    };

    if (m_set.IsEnabled())
        AllButton->setChecked(true);
    else
        SelectedButton->setChecked(true);
    // setChecked does not emit clicked, so the Save button has to be brought in line by hand.
    Save->setEnabled(SelectedButton->isChecked());

    m_view = std::make_unique<TTreeWidgetView>(ItemView);
    m_set.FillTreeView(*m_view, AllDeviceDBTypes(), true, true, false, true, m_states);
    ShowStates();

    // Mouse events of an item view arrive at its viewport; a filter on ItemView itself would not
    // see these clicks.
    ItemView->viewport()->installEventFilter(this);
    connect(ItemView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemDblClick(); });
    connect(AllButton, &QRadioButton::clicked, this, [this] { SelectedButtonClick(); });
    connect(SelectedButton, &QRadioButton::clicked, this, [this] { SelectedButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(Load, &QPushButton::clicked, this, [this] { LoadClick(); });
}

TDeviceDBSetViewForm::~TDeviceDBSetViewForm() = default;

int TDeviceDBSetViewForm::NodeState(const QTreeWidgetItem *node) const
{
    // The map is keyed by non-const pointers, so the cast serves the look-up only. A node without
    // an entry counts as unticked.
    return m_states.value(const_cast<QTreeWidgetItem *>(node), TreeUnchecked);
}

void TDeviceDBSetViewForm::ShowStates()
{
    for (QTreeWidgetItemIterator it(ItemView); *it; ++it) {
        const int state = m_states.value(*it, TreeUnchecked);
        (*it)->setCheckState(0, state == TreeChecked   ? Qt::Checked
                                : state == TreePartly ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
        // The marks show the state; only the form's rules change it.
        (*it)->setFlags((*it)->flags() & ~Qt::ItemIsUserCheckable);
    }
}

bool TDeviceDBSetViewForm::eventFilter(QObject *watched, QEvent *event)
{
    // The second press of a double click comes as its own event type, so both are watched. The
    // filter runs before the tree handles the event, which means ShiftDown is already right when
    // itemDoubleClicked arrives.
    if (watched == ItemView->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        ItemClick(static_cast<QMouseEvent *>(event)->modifiers());
    return QDialog::eventFilter(watched, event);
}

void TDeviceDBSetViewForm::ItemClick(Qt::KeyboardModifiers modifiers)
{
    // Kept in a member because itemDoubleClicked does not tell which keys were held.
    ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
    // A shift double click toggles a group without opening or closing it.
    ItemView->setItemsExpandable(CollapsAndExpandGroup());
    ItemView->setExpandsOnDoubleClick(CollapsAndExpandGroup());
}

void TDeviceDBSetViewForm::ItemDblClick()
{
    QTreeWidgetItem *node = ItemView->currentItem();
    if (!node)
        return;
    // A plain double click on a group is left to the tree, which opens or closes it. With Shift
    // the group is toggled; an item is toggled either way.
    if (DeviceDBSet::IsGroupNode(*m_view, TTreeWidgetView::Handle(node)) && !ShiftDown)
        return;
    DeviceDBSet::ToggleNode(*m_view, TTreeWidgetView::Handle(node), m_states);
    ShowStates();
    // Ticking a node means the user wants a selection, so "all" is left. The handler is called by
    // hand, as setChecked does not emit clicked and Save would stay disabled.
    SelectedButton->setChecked(true);
    SelectedButtonClick();
}

void TDeviceDBSetViewForm::SelectedButtonClick()
{
    Save->setEnabled(SelectedButton->isChecked());
}

void TDeviceDBSetViewForm::ReadSelection()
{
    // "Enabled" stands for all items here. The marks are read even then, so the set keeps them
    // beside the flag.
    m_set.SetEnabled(AllButton->isChecked());
    m_set.ReadSelectionFromTree(*m_view, m_states);
}

void TDeviceDBSetViewForm::OKClick()
{
    ReadSelection();
    StreamSave().Invalidate();
    accept();
}

void TDeviceDBSetViewForm::SaveClick()
{
    const QString file = ChooseSaveFile ? ChooseSaveFile(this, m_set.Name()) : QString();
    // A cancelled dialog and a refused name both leave before ReadSelection, with the set
    // untouched.
    if (file.isEmpty() || !CheckNotProjectFileName(file))
        return;
    Guarded(this, [&] {
        ReadSelection();
        m_set.SaveToFile(file);
        StreamSave().Invalidate();
    });
}

void TDeviceDBSetViewForm::LoadClick()
{
    const QString file = ChooseLoadFile ? ChooseLoadFile(this, m_set.Name()) : QString();
    if (file.isEmpty())
        return;
    SelectedButton->setChecked(true);
    SelectedButtonClick();
    Guarded(this, [&] {
        m_set.LoadFromFile(file);
        // The marks must be rebuilt from the loaded set before painting; otherwise the old ones
        // would stay in m_states and OK would write them over the loaded selection.
        m_set.SetTreeStates(*m_view, m_states);
        ShowStates();
        StreamSave().Invalidate();
    });
}

void TDeviceDBSetViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// False does not mean the set is unchanged: a Save or Load made before Cancel has already altered
// it.
bool EditDeviceDBSet(QWidget *owner, DeviceDBSet &set)
{
    TDeviceDBSetViewForm form(owner, set);
    ReadFormPlacement(&form);
    const bool ok = form.exec() == QDialog::Accepted;
    WriteFormPlacement(&form);
    return ok;
}
