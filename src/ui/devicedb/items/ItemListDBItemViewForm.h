#pragma once

#include <QDialog>

#include <memory>

class ItemListDBItem;
class QPushButton;
class QTreeWidget;
namespace Ui {
class TItemListDBItemViewForm;
}

// The read-only check view of a piece list: one row per part with its name,
// catalogue kind, quantity, unit and cost-estimate identifier.
class TItemListDBItemViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 211;

    TItemListDBItemViewForm(QWidget *owner, const ItemListDBItem &item);
    ~TItemListDBItemViewForm() override;

    // Shown modally where the user left it last.
    static void ShowView(QWidget *owner, const ItemListDBItem &item);

    QTreeWidget *Items;
    QPushButton *Cancel;
    QPushButton *Help;

    void HelpClick();

private:
    std::unique_ptr<Ui::TItemListDBItemViewForm> m_ui;
};
