#pragma once

#include "ChangeBoundaryForms.h"

#include <QLineEdit>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QTabWidget;
class TCoveringFrame;
class TFarCoveringFrame;
class TWindowCalcFrame;
namespace Ui {
class TChangeBoundarisForm;
}

// "Szerkezetek cseréje": finds the boundaries of the chosen rooms that match
// a search (type, and optionally name and U value), lets the user confirm
// the matches, and writes the filled-in properties, and optionally another
// type, into each confirmed boundary. With OnlySearchCheckBox it only lists
// the matches.
class TChangeBoundarisForm : public TRoomBulkChangeForm {
    Q_OBJECT
public:
    explicit TChangeBoundarisForm(QWidget *owner);
    ~TChangeBoundarisForm() override;

    QComboBox *SearchType;
    QLineEdit *SearchName;
    QLineEdit *Searchk;
    QPushButton *SearchListButton;
    QCheckBox *OnlySearchCheckBox;
    QGroupBox *GroupBox2;
    QComboBox *ReplaceType;
    QPushButton *SetReplaceTypeButton;
    QLineEdit *Name;
    QPushButton *ReplaceListButton;
    QLineEdit *k;
    QTabWidget *PageControl;
    TWindowCalcFrame *WindowCalcFrame;
    TCoveringFrame *CoveringSides;
    TFarCoveringFrame *FarCovering;

    StructurePicker Picker = PickProjectStructure;
    Boundary Search;
    Boundary Replacement;
    // The far shading to write: its direction and twelve values.
    Boundary FarShading;
    // The change the last OK read: the replacement and its flag sets.
    BoundaryBulkChange Change;
    int SearchFlags = 0;

    void TypeClicked(bool replacement);
    void SetReplaceTypeButtonClick();
    void SearchListButtonClick();
    void ReplaceListButtonClick();
    void GlassModeClick();
    void NotHeatedClick();
    void MSZWallClick();
    void kuTableButtonClick();
    void ShadowTableButtonClick();
    void WallFloorPsziButtonClick();
    void BuTableClick();
    void WindowGradientClick();
    void UpdatePages();
    void Compass2Change();
    void OKClick();
    // Opened on a structure whose boundaries carry other values: the search
    // finds the boundaries of its name and kind, the new data are the
    // structure's (as the replacement list button takes them, with the outer
    // surface the structure gives).
    void OpenOnStructure(const Panel &panel);

    // A control of the form by its name.
    template <class T>
    T *Control(const char *name) const
    {
        return findChild<T *>(QString::fromLatin1(name));
    }

private:
    // The criteria and the replacement with its flags; raises on a number
    // that does not read; false, with the reason shown, for a conflict.
    bool ReadInput();
    // The new data from a structure (ReplaceListButton).
    void TakeReplacementStructure(const Panel &panel);
    void ReadSetA();
    void ReadSetB();
    QLineEdit *Edit(const char *name) const { return Control<QLineEdit>(name); }
    void ShowPage(const char *name, bool shown);

    std::unique_ptr<Ui::TChangeBoundarisForm> m_ui;
};
