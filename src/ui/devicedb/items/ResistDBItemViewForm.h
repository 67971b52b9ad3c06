#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class ResistDBItem;
namespace Ui {
class TResistDBItemViewForm;
}

// The read-only check view of a resistance family: how its value is given,
// the value (and the cooling value), whether sizes carry their own, and one
// row per size.
class TResistDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TResistDBItemViewForm(QWidget *owner, const ResistDBItem &item);
    ~TResistDBItemViewForm() override;

    // Shown modally where the user left it last.
    static void ShowView(QWidget *owner, const ResistDBItem &item);

    QLabel *DataMode;
    QLabel *Catalog;
    QLabel *Value;
    QLabel *UniqueValues;
    QLabel *NameBase;
    QCheckBox *NeedList;
    QPushButton *Cancel;
    QPushButton *Help;
    QTreeWidget *Items;

    void HelpClick();

private:
    std::unique_ptr<Ui::TResistDBItemViewForm> m_ui;
};
