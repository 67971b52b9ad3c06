#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TListViewWithHeader;
class TTubeCooling;
struct TTubeCoolingSection;
namespace Ui {
class TTubeCoolingForm;
class TTubeCoolingSectionForm;
}

// The connection pipes of one one-pipe radiator as one list, the radiator a
// row of its own between the pipes before and after it, and the bypass.
// Every add, change, move and delete acts on the given object at once; the
// bypass is written on OK and before the macro manager opens. Callers that
// must keep their data on Cancel pass a copy.
class TTubeCoolingForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 173;

    TTubeCoolingForm(QWidget *owner, TTubeCooling &data);
    ~TTubeCoolingForm() override;

    void FillList();
    void ShowValues();
    bool ReadValues();
    void UpdateButtons();
    void AddButtonClick();
    void ModifyButtonClick();
    void MoveUpButtonClick();
    void MoveDownButtonClick();
    void DeleteButtonClick();
    void MakroButtonClick();
    void OKClick();

    int SelectedRow() const;
    void SelectRow(int row);

    QPushButton *AddButton = nullptr;
    QPushButton *ModifyButton = nullptr;
    QPushButton *MoveUpButton = nullptr;
    QPushButton *MoveDownButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *MakroButton = nullptr;
    TListViewWithHeader *ItemsList = nullptr;
    QComboBox *BypassSize = nullptr;
    QLineEdit *BypassLength = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::TTubeCoolingForm> m_ui;
    TTubeCooling &m_data;
};

// One pipe section: its length, its run and whether its heat counts in the
// room. It edits the section it is given; TTubeCoolingSectionModify hands it
// a copy.
class TTubeCoolingSectionForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 174;

    TTubeCoolingSectionForm(QWidget *owner, TTubeCoolingSection &section);
    ~TTubeCoolingSectionForm() override;

    void OKClick();

    QLineEdit *Length = nullptr;
    QRadioButton *Vertical = nullptr;
    QRadioButton *Horizontal = nullptr;
    QCheckBox *Useful = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

private:
    std::unique_ptr<Ui::TTubeCoolingSectionForm> m_ui;
    TTubeCoolingSection &m_section;
};

// The pipe-cooling dialog on the object; true on OK.
bool ModifyTubeCooling(QWidget *owner, TTubeCooling &data);
// The section dialog on a copy, copied back on OK; true on OK.
bool ModifyTubeCoolingSection(QWidget *owner, TTubeCoolingSection &section);
