#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TNormalPoint;
namespace Ui {
class TPointModifyForm;
}

// The fitting of a network point from the fitting catalogue: its type and
// size, a distributor's connection mode, the other point a T, a cross or a
// distributor leads to, and whether it is listed. The dialog writes into the
// point it is given as the user works; the caller passes a copy when Cancel
// must leave the item as it was.
class TPointModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 183;

    TPointModifyForm(QWidget *owner, TNormalPoint *point);
    ~TPointModifyForm() override;

    void OKClick();
    void AddButtonClick();
    void SetModifyClick();
    void DealerModeChange();
    void ValueChanged();
    void ResistTreeViewChange() { UpdateAddButton(); }

    void FillSizes(bool takeSize);
    void UpdateKindControls(bool takeSelection);
    bool ReadControls();
    void ShowCreatedNames();
    void UpdateAddButton();

    QLabel *StatusBar = nullptr;
    QLabel *CreatedName = nullptr;
    QLabel *Type = nullptr;
    QComboBox *Size = nullptr;
    QLabel *RecommendedSize = nullptr;
    QCheckBox *Listing = nullptr;
    QLabel *Label7 = nullptr;
    QComboBox *DealerMode = nullptr;
    QGroupBox *OtherPointGroupBox = nullptr;
    QLineEdit *OtherPointName = nullptr;
    QLabel *OtherPointCreatedName = nullptr;
    QGroupBox *SubType = nullptr;
    QTreeWidget *ResistTreeView = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *SetModify = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

    void reject() override;

private:
    void FillTree();

    std::unique_ptr<Ui::TPointModifyForm> m_ui;
    TNormalPoint *m_point;
    bool m_ready = false;
};

// The point's dialog on the item (the caller's copy); true after OK.
bool RunPointModifyForm(QWidget *owner, TNormalPoint &point);
