#pragma once

#include <QDialog>

#include <memory>

class QGroupBox;
class QPushButton;
namespace Ui {
class TMaterialTypeForm;
}

// Chooses the data-entry type of a new material: row k of the radio group
// stands for type k (0 to 9).
class TMaterialTypeForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaterialTypeForm(QWidget *owner);
    ~TMaterialTypeForm() override;

    // The checked row, -1 when none is.
    int GetChosenMaterialType() const;
    void SetChosenMaterialType(int row);

    QGroupBox *Type;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

private:
    std::unique_ptr<Ui::TMaterialTypeForm> m_ui;
};
