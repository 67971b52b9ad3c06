#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
namespace Ui {
class TkuTableForm;
}

// The picker of the additional resistance of an associated structure (a
// shutter or blind closed at night): the Hungarian standard's list, and the
// ISO list by the shading device's air permeability. A double click on a
// row closes the dialog with the row's resistance as the result.
class TkuTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 126;

    explicit TkuTableForm(QWidget *owner);
    ~TkuTableForm() override;

    QTreeWidget *ItemList;
    QTreeWidget *ISOItemList;
    QRadioButton *HighRadioButton;
    QRadioButton *AverageRadioButton;
    QRadioButton *LowRadioButton;
    QLabel *TableMissing;
    QPushButton *Help;

    // The chosen resistance as the table writes it.
    QString Result;

    void ItemListDblClick();
    void ISOItemListDblClick();
    void HelpClick();

private:
    std::unique_ptr<Ui::TkuTableForm> m_ui;
};
