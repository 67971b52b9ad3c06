#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// What the dialogs of a valve between two connection points share (the
// differential-pressure regulator and the pressure limiter): the two
// connection names and sizes, the valve's type and size from the catalogue
// with its picker, home page and selection set, the status line, and the
// step that reads the controls, recalculates and shows the results after
// every change. The derived dialog sets the control pointers from its form
// and then calls ConnectValveControls.
class TValveElementForm : public TKVDialog {
    Q_OBJECT
public:
    TValveElementForm(QWidget *owner, qint32 helpContext);

    void TypeChange();
    void ValueChanged();
    void SetSelectionClick();
    void SpeedButton1Click();
    void reject() override;

    // The controls into the element; false, with the reason in the status
    // line, when one does not read.
    virtual bool ReadControls() = 0;
    virtual void ShowResults() = 0;
    // The sizes of the chosen type; takeSize keeps the size shown.
    virtual void FillSizes(bool takeSize) = 0;

    QLabel *PointName = nullptr;
    QLabel *PointName2 = nullptr;
    QLabel *CreatedPointName = nullptr;
    QLabel *CreatedPointName2 = nullptr;
    QComboBox *ConnectionSize = nullptr;
    QComboBox *ConnectionSize2 = nullptr;
    QComboBox *Type = nullptr;
    QComboBox *Size = nullptr;
    QToolButton *HTMLButton = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *SetSelection = nullptr;

protected:
    // The catalogue's types the selection set offers.
    virtual void FillTypes() = 0;
    virtual void Calculate() = 0;
    // Whether the dialog edits an element, and its valve's type.
    virtual bool HasElement() const = 0;
    virtual QString ValveType() const = 0;
    // The handlers of the shared controls (the type, its picker, the home
    // page, the selection set and Cancel).
    void ConnectValveControls();

    bool m_ready = false;
};
