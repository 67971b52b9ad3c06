#pragma once

#include <QDialog>

#include <memory>

class Material;
class Panel;
class QAction;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDataModuleForm;
class TListViewWithHeader;
class TTreeWidgetView;
namespace Ui {
class TSelectLayersForm;
}

// Edits the ordered layers of a layered structure: the structure's layers
// above, the material groups of the material database and the materials of
// the chosen group below. Every change goes straight into the structure;
// there is no cancel.
class TSelectLayersForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 106;

    // The materials come from the database given, or from the program's
    // material database.
    TSelectLayersForm(QWidget *owner, Panel &panel, TDataModuleForm *materials = nullptr);
    ~TSelectLayersForm() override;

    TListViewWithHeader *LayersList;
    TListViewWithHeader *MaterialsList;
    QTreeWidget *MaterialGroups;
    QRadioButton *NormalOrder;
    QRadioButton *ReverseOrder;
    QWidget *Panel4;
    QSplitter *Splitter1;
    QSplitter *Splitter2;
    QPushButton *OK;
    QPushButton *Help;

    QAction *ModifyAction;
    QAction *MoveUpAction;
    QAction *MoveDownAction;
    QAction *DeleteAction;
    QAction *AddAction;
    QAction *RenameAction;
    QAction *SearchAction;
    QAction *CopyAction;

    void OKClick();
    void GroupChange(QTreeWidgetItem *node);
    void ChangeOrder();
    void AddActionExecute();
    void ModifyActionExecute();
    void MoveUpActionExecute();
    void MoveDownActionExecute();
    void DeleteActionExecute();
    void RenameActionExecute();
    void CopyActionExecute();
    void LayersListEdited(QTreeWidgetItem *row);
    void SearchActionExecute();
    // A request of the search dialog; 8 closes it, any other code searches
    // with the code as flags (16 from the beginning, 32 only this group).
    void OnSearchRequest(int request);

    int SelectedLayer() const;
    int SelectedMaterial() const;
    void UpdateActions();

private:
    void FillLayersList(bool allRows);
    void FillMaterialsList();
    void MoveLayer(int from, int to);
    void SelectLayer(int index);
    void FindNext(int flags);
    void InsertMaterial(Material &material);

    std::unique_ptr<Ui::TSelectLayersForm> m_ui;
    std::unique_ptr<TTreeWidgetView> m_groupView;
    Panel &m_panel;
    TDataModuleForm *m_materials;
    QString m_groupCaption;
    qint32 m_groupHandle = -1;
    bool m_restoreName = false;
    bool m_filling = false;
};

// A multi-layer material edited as a structure: its parts become the
// layers of a temporary structure in the layer chooser, and OK takes the
// chosen layers back into the material.
bool ModifyMultiLayerMaterial(Material &material, QWidget *owner);
