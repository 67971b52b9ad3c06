#pragma once

#include "hydraulics/emitters/Radiator.h"
#include "model/rooms/RoomBulkChangeRecords.h"
#include "ui/rooms/bulk/RoomBulkChangeForm.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class Room;
namespace Ui {
class TChangeRadiatorForm;
class TChangeRadiatorListForm;
} // namespace Ui

// Asks for a rules file to open (save false) or to save; none when
// cancelled. Tests replace it on the dialogs.
using RulesFileChooser = std::function<std::optional<QString>(QWidget *owner, bool save)>;
// The program's file dialog with the rules filter: default extension "kxr"
// for opening, the given one for saving.
std::optional<QString> ChooseRulesFile(QWidget *owner, bool save, const QString &saveExtension);
// The rules of the file the chooser gives; none when cancelled, or when the
// file is damaged or no rules file (both said in a message).
std::optional<std::vector<ChangeHydraulicsItem>> LoadRulesFile(QWidget *owner, const RulesFileChooser &choose);
// Writes the rules into the file the chooser gives; a failure is said in a
// message.
void SaveRulesFile(QWidget *owner, const RulesFileChooser &choose, const std::vector<ChangeHydraulicsItem> &rules);

// Asks for a radiator family and main type (search: the side of the old
// types); false when cancelled. Tests replace it on the dialog.
using RadiatorTypeChooser = std::function<bool(QWidget *owner, bool search, QString &family, QString &mainType)>;

// "Kétcsöves radiátorok módosítása": new forward and return temperatures,
// family and main type replaced by rules, and a new size for each changed
// radiator, for the radiators of the chosen rooms. The preview lists every
// radiator to change before anything is stored; the change of all chosen
// rooms is one step of the dialog's change session.
class TChangeRadiatorForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 147;

    explicit TChangeRadiatorForm(QWidget *owner);
    ~TChangeRadiatorForm() override;
    // Closing without OK asks first when the program options say so.
    void reject() override;

    QTreeWidget *RulesList;
    QPushButton *DeleteButton;
    QPushButton *SaveButton;
    QPushButton *LoadButton;
    QLabel *SearchFamily;
    QLabel *SearchType;
    QLabel *ReplaceFamily;
    QLabel *ReplaceType;
    QPushButton *SearchSelect;
    QPushButton *ReplaceSelect;
    QPushButton *AddButton;
    QLineEdit *ForwardTemperature;
    QLineEdit *BackwardTemperature;
    QCheckBox *FixTemperatureDiff;
    QCheckBox *CalculateNewSize;
    QRadioButton *SamePower;
    QRadioButton *MinimalPowerDiff;

    RulesFileChooser ChooseFile;
    RadiatorTypeChooser ChooseType;

    // The options and rules the last OK read.
    RadiatorChangeRules Change;
    // Size for the room's uncovered load rather than the previous output.
    bool SizeForRoomLoad = false;

    void SearchSelectClick();
    void ReplaceSelectClick();
    void AddButtonClick();
    void DeleteButtonClick();
    void RulesListDblClick();
    void SaveButtonClick();
    void LoadButtonClick();
    void UpdateButtons();
    void OKClick();

    // A row of the rule's old family and main type takes the new ones;
    // otherwise a row is appended.
    void AddRule(const QString &oldFamily, const QString &oldType, const QString &newFamily, const QString &newType);
    // The rows as kind-1 rules, in row order.
    std::vector<ChangeHydraulicsItem> Rules() const;
    // The factor by which the room's radiators are to grow: 1, or with
    // SizeForRoomLoad what covers the room's uncovered load.
    float RoomFactor(const Room &room) const;

private:
    // The options and temperatures; raises on a number that does not read
    // and on a kept difference without exactly one temperature.
    void ReadInput();

    std::unique_ptr<Ui::TChangeRadiatorForm> m_ui;
};

// "Cserélendő radiátorok": every radiator the change would touch with its
// present and new type, output and sizes. A radiator whose trial change
// fails is shown so and left out. With SelectedButton chosen on OK the
// matches of the unselected rows are left out too (type code 0).
class TChangeRadiatorListForm : public QDialog {
    Q_OBJECT
public:
    TChangeRadiatorListForm(TChangeRadiatorForm &owner, QList<ReferenceAndIndex> &matches);
    ~TChangeRadiatorListForm() override;

    QTreeWidget *RadiatorsList;
    QRadioButton *AllButton;
    QRadioButton *SelectedButton;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    void OKClick();

private:
    void FillList(TChangeRadiatorForm &owner);

    std::unique_ptr<Ui::TChangeRadiatorListForm> m_ui;
    QList<ReferenceAndIndex> &m_matches;
};
