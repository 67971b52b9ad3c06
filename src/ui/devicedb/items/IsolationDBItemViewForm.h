#pragma once

#include <QDialog>

#include <memory>

class IsolationDBItem;
class QLabel;
class QPushButton;
class QTreeWidget;
namespace Ui {
class TIsolationDBItemViewForm;
}

// The read-only check view of a pipe-insulation family: its name base,
// catalogue, conductivity and one row per size.
class TIsolationDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TIsolationDBItemViewForm(QWidget *owner, const IsolationDBItem &item);
    ~TIsolationDBItemViewForm() override;

    // Shown modally where the user left it last.
    static void ShowView(QWidget *owner, const IsolationDBItem &item);

    QLabel *NameBase;
    QLabel *Catalog;
    QLabel *ThermalCond;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Items;

    void HelpClick();

private:
    std::unique_ptr<Ui::TIsolationDBItemViewForm> m_ui;
};
