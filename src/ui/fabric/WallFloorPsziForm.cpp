/*
 * Restores the last choice in each of four radio groups, looks up the matching junction value and
 * shows it with three decimals. The choices live in a slot of the program state, not in the
 * dialog, so a new dialog starts where the last one stood. A button turned on goes through
 * TypeChanged, which stores the group's index under the group's tag and then has ShowValue look up
 * all four stored indices. The tags 0 to 3 must therefore follow the order of TableValue's
 * parameters. Choices are stored at once, so Cancel does not take them back.
 */
#include "WallFloorPsziForm.h"
#include "ui_WallFloorPsziForm.h"

#include "FabricFormSupport.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The last choices of the run, by the groups' tags.
struct WallFloorChoices {
    // Starts as zeros, which stand for the first button of each group.
    std::array<int, 4> Choice{};
};

// Hands out a reference, so that an assignment in TypeChanged lands in the program state itself.
std::array<int, 4> &RememberedChoices()
{
    return Program().Slot<WallFloorChoices>().Choice;
}

// W/mK, indexed [wall conductivity][wall type][plinth wall][floor].
constexpr float JunctionValues[36] = {
    0.25f, 0.45f, 0.10f, 0.25f, 0.05f, 0.15f, // > 0.45, insulated outside
    0.15f, 0.30f, 0.20f, 0.25f, 0.25f, 0.20f, // > 0.45, no insulation
    0.15f, 0.20f, 0.05f, 0.15f, 0.05f, 0.10f, // 0.15 to 0.45, insulated outside
    0.10f, 0.15f, 0.10f, 0.15f, 0.10f, 0.15f, // 0.15 to 0.45, no insulation
    0.10f, 0.15f, 0.05f, 0.10f, 0.05f, 0.05f, // < 0.15, insulated outside
    0.05f, 0.10f, 0.05f, 0.10f, 0.05f, 0.10f, // < 0.15, no insulation
};

// Buttons come in the order they were added to the group, and that position is the table index, so
// reordering them in the form changes the value looked up.
QList<QRadioButton *> GroupItems(QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

int GroupIndex(QGroupBox *group)
{
    const QList<QRadioButton *> items = GroupItems(group);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    // A group with nothing checked counts as its first choice.
    return 0;
}

} // namespace

TWallFloorPsziForm::TWallFloorPsziForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TWallFloorPsziForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    WallLambdaRadioGroup = m_ui->WallLambdaRadioGroup;
    WallTypeRadioGroup = m_ui->WallTypeRadioGroup;
    PlintWallTypeRadioGroup = m_ui->PlintWallTypeRadioGroup;
    FloorTypeRadioGroup = m_ui->FloorTypeRadioGroup;
    Result = m_ui->Result;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    TranslateForm(Languages(), this);
    m_suspended = true;
    const std::array<int, 4> &choices = RememberedChoices();
    for (QGroupBox *group : {WallLambdaRadioGroup, WallTypeRadioGroup, PlintWallTypeRadioGroup, FloorTypeRadioGroup}) {
        const int tag = group->property("tag").toInt();
        const QList<QRadioButton *> items = GroupItems(group);
        const int chosen = tag >= 0 && tag < 4 ? choices[size_t(tag)] : 0;
        // Checked before the signals are connected, so restoring a choice does not store it again.
        if (chosen >= 0 && chosen < items.size())
            items[chosen]->setChecked(true);
        for (QRadioButton *item : items)
            connect(item, &QRadioButton::toggled, this, [this, group](bool on) {
                // A change toggles two buttons, one off and one on; only the one turned on is
                // acted on.
                if (on)
                    TypeChanged(group);
            });
    }
    m_suspended = false;
    ShowValue();
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
TWallFloorPsziForm::~TWallFloorPsziForm() = default;

float TWallFloorPsziForm::TableValue(int wallLambda, int wallType, int plinthWall, int floor)
{
    if (wallLambda < 0 || wallLambda > 2 || wallType < 0 || wallType > 1 || plinthWall < 0 || plinthWall > 2 ||
        floor < 0 || floor > 1)
        return 0;
    // Blocks of 12, 6 and 2 values: choices 1, 0, 2, 1 give 12 + 0 + 4 + 1 = 17, which holds 0.10.
    return JunctionValues[12 * wallLambda + 6 * wallType + 2 * plinthWall + floor];
}

void TWallFloorPsziForm::TypeChanged(QGroupBox *group)
{
    if (m_suspended)
        return;
    const int tag = group->property("tag").toInt();
    if (tag >= 0 && tag < 4)
        RememberedChoices()[size_t(tag)] = GroupIndex(group);
    ShowValue();
}

void TWallFloorPsziForm::ShowValue()
{
    const std::array<int, 4> &c = RememberedChoices();
    Value = TableValue(c[0], c[1], c[2], c[3]);
    Result->setText(FabricNumberText(Value, 3));
}
