#pragma once

#include <QDialog>

#include <memory>

class Panel;
class QPushButton;
class QRadioButton;
namespace Ui {
class TPanelTypeForm;
}

// Asks how a new structure is entered: layered (its U value computed from
// its layers) or with known values.
class TPanelTypeForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 119;

    explicit TPanelTypeForm(QWidget *owner);
    ~TPanelTypeForm() override;

    QRadioButton *Laminated;
    QRadioButton *Knowed;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // -1 nothing chosen, 0 layered, 1 known values; read after the run.
    qint16 EntryMode = -1;

    void OKClick();
    void CancelClick();
    void HelpClick();

private:
    std::unique_ptr<Ui::TPanelTypeForm> m_ui;
};

// A structure whose kind is still unset asks its entry mode first and keeps
// it; false when the user cancelled (nothing is to be created). A structure
// of a set kind keeps its mode and answers true.
bool ChoosePanelEntryMode(Panel &panel, QObject *owner);
