#pragma once

#include "model/buildings/RenoDoc.h"

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class TRenoDocForm;
}

// Edits one renovation document: its system type, identifier and comment
// and its list of proposals, each a system element picked from the type's
// category tree with its levels and description. It works on a copy and
// assigns it to the document on OK.
class TRenoDocForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 150;
    static constexpr qint32 HelpContext = 256;

    TRenoDocForm(QWidget *owner, TRenoDoc &document);
    ~TRenoDocForm() override;

    QComboBox *SystemType;
    QLineEdit *ID;
    QLineEdit *Comment;
    QListWidget *DocItemList;
    QTreeWidget *ItemType;
    QCheckBox *GoodLevel;
    QCheckBox *ExcellentLevel;
    QPlainTextEdit *Description;
    QLabel *DescriptionLength;
    QPushButton *AddNewButton;
    QPushButton *ModifyButton;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;
    QAction *ModifyAction;
    QAction *CopyAction;
    QAction *MoveUpAction;
    QAction *MoveDownAction;
    QAction *DeleteAction;

    // The document as edited so far.
    const TRenoDoc &Document() const { return m_doc; }

    // The tree of the type's category list: groups with their elements, the
    // ungrouped elements at the top level. A list that does not read ends
    // the tree where it stops; a missing list gives one disabled node that
    // says so.
    void BuildCategoryTree();
    void UpdateActions();
    void SystemTypeChange();
    // The proposal the controls describe; false, after one warning for each
    // thing missing (title, description, level), when it is not complete,
    // and without a selected element.
    bool GetItemFromControls(TRenoDocItem &item);
    void AddNewButtonClick();
    void ModifyButtonClick();
    void ModifyActionExecute();
    void CopyActionExecute();
    void DeleteActionExecute();
    void MoveUpActionExecute();
    void MoveDownActionExecute();
    void DescriptionChange();
    void OkButtonClick();

private:
    int SelectedRow() const;
    // The selected node when it is an element (a node without children).
    QTreeWidgetItem *SelectedElement() const;
    void FillRows(int select);

    std::unique_ptr<Ui::TRenoDocForm> m_ui;
    TRenoDoc &m_target;
    TRenoDoc m_doc;
    bool m_filling = false;
};
