#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TListViewWithHeader;
class TResist;
namespace Ui {
class TSelectResistsForm;
}

// The local resistances of one element: the list with its modify, unique
// and delete actions over the resistance catalogue's tree, from which
// fittings are added. It edits the list it is given at once; callers hand
// it a copy and take it over on OK.
class TSelectResistsForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 199;

    TSelectResistsForm(QWidget *owner, std::vector<TResist> &resists);
    ~TSelectResistsForm() override;

    void ModifyActionExecute();
    void UniqueActionExecute();
    void AddActionExecute();
    void DeleteActionExecute();
    void SearchButtonClick();
    void UpdateActions();
    void done(int result) override;

    TListViewWithHeader *ResistsList = nullptr;
    QTreeWidget *ResistTreeView = nullptr;
    QLineEdit *SearchText = nullptr;
    QPushButton *ModifyButton = nullptr;
    QPushButton *UniqueButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *SearchButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QAction *ModifyAction = nullptr;
    QAction *UniqueAction = nullptr;
    QAction *DeleteAction = nullptr;
    QAction *AddAction = nullptr;

private:
    void FillList(bool rebuild);
    void FillTree();
    int SelectedRow() const;
    void SelectRow(int row);

    std::unique_ptr<Ui::TSelectResistsForm> m_ui;
    std::vector<TResist> &m_resists;
};
