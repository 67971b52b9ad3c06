#pragma once

#include <QDialog>

#include <memory>

class Panel;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TListViewWithHeader;
class ThermalBridgeModifier;
namespace Ui {
class TThermalBridgeModifierForm;
}

// The design-value corrections of a layered structure. It works on the
// structure it is given (the caller passes a copy and takes it over on OK):
// every add, modify, move and delete changes the list at once.
class TThermalBridgeModifierForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 280;

    TThermalBridgeModifierForm(QWidget *owner, Panel &structure);
    ~TThermalBridgeModifierForm() override;

    Panel &EditedPanel;
    qint32 ChosenOtherPanel = -1;
    // The number of items when the dialog was built.
    int InitialCount = 0;

    QGroupBox *Type;
    QFrame *NamePanel;
    QFrame *ChoosePanel;
    QFrame *Mode1Panel;
    QFrame *Mode2Panel;
    QFrame *Mode3Panel;
    QFrame *Mode4Panel;
    QFrame *Mode5Panel;
    QLineEdit *Name;
    QLabel *Name2;
    QLineEdit *Size;
    QLabel *SizeDim;
    QLineEdit *Value;
    QLabel *ValueDim;
    QLineEdit *Size2;
    QLineEdit *Offset;
    QGroupBox *AirVoidsType;
    QLineEdit *AirVoidsR;
    QLineEdit *NumOfFixingElements;
    QLineEdit *FixingElementsThermalCond;
    QLineEdit *FixingElementsSurface;
    QLineEdit *FixingElementsd0;
    QLineEdit *FixingElementsd1;
    QLineEdit *FixingElementsR;
    QLineEdit *InvertedRoofp;
    QLineEdit *InvertedRooffx;
    QLineEdit *InvertedRoofR;
    QPushButton *AddButton;
    QPushButton *ModifyButton;
    QPushButton *MoveUpButton;
    QPushButton *MoveDownButton;
    QPushButton *DeleteButton;
    QPushButton *SearchListButton;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    TListViewWithHeader *ItemsList;

    int TypeIndex() const;
    void SetTypeIndex(int type);
    int SelectedRow() const;

    void UpdateTypeControls();
    void FillItemsList();
    void UpdateButtons();
    // An item from the controls of the chosen type; false, with the focus on
    // the refused edit, when a value is wrong.
    bool ReadControls(ThermalBridgeModifier &item);

    void AddButtonClick();
    void ModifyButtonClick();
    void ItemsListDblClick();
    void MoveUpButtonClick();
    void MoveDownButtonClick();
    void DeleteButtonClick();
    void SearchListButtonClick();

    void reject() override;

private:
    void Recalculate();
    void SelectRow(int row);

    std::unique_ptr<Ui::TThermalBridgeModifierForm> m_ui;
};
