#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class MakroGrid;
class TRoomMakro;
namespace Ui {
class TRoomMakroModifyForm;
}

// "Helyiség makró adatok megadása": which parts of a room template are kept
// when it is stored (and whether each gain is fixed or per m2 of floor), or
// taken when it is applied (with the absolute values for the room at hand).
// The dialog writes into the template directly.
class TRoomMakroModifyForm : public TKVDialog {
    Q_OBJECT
public:
    TRoomMakroModifyForm(QWidget *owner, bool storeMode, TRoomMakro &makro);
    ~TRoomMakroModifyForm() override;

    QTableWidget *InsidePowers;
    QLabel *Panel2;
    QLabel *ModeChangeLabel;
    QCheckBox *HeatingTemp;
    QCheckBox *CoolingTemp;
    QCheckBox *Filtration;
    QLabel *FiltrationLabel;
    QLineEdit *FiltrationSpecificValue;
    QLabel *FiltrationDim;

    void OKButtonClick();
    // A double click on a cell: in store mode column 2 switches its gain
    // between fixed and per m2.
    void InsidePowersDoubleClick(int row, int column);

protected:
    void done(int result) override;

private:
    void FillGrid();
    void ShowFiltration(bool shown);
    bool PersonCountsFit(const MakroGrid &grid) const;

    std::unique_ptr<Ui::TRoomMakroModifyForm> m_ui;
    TRoomMakro &m_makro;
    bool m_storeMode;
};

// Installs the dialog as the template hook of the room model.
void InstallRoomMakroDialog();
