#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;
class TankDBItem;
namespace Ui {
class TTankDBItemViewForm;
}

// The read-only check view of an expansion-vessel line: its name base,
// catalogue, highest pressure and one row per size with its volume.
class TTankDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TTankDBItemViewForm(QWidget *owner, const TankDBItem &item);
    ~TTankDBItemViewForm() override;

    // Shown modally where the user left it last.
    static void ShowView(QWidget *owner, const TankDBItem &item);

    QLabel *NameBase;
    QLabel *Catalog;
    QLabel *PressureMax;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Items;

    void HelpClick();

private:
    std::unique_ptr<Ui::TTankDBItemViewForm> m_ui;
};
