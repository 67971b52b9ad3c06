#pragma once

#include "KVDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;
namespace Ui {
class TNewGroupForm;
}

// Asks for the name of a new group or item and checks it against the naming
// rules: at most 32 characters, no "\" (the separator of group paths), no
// trailing blanks, and unique where it will stand. In container mode it also
// creates the group or item; in tree mode the caller adds the node.
class TNewGroupForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int MaxNameLength = 32;
    static constexpr int HelpContext = 107;

    // Neither container nor tree: OK can never be enabled.
    explicit TNewGroupForm(QWidget *owner);
    ~TNewGroupForm() override;
    // Container mode. A group when groupFlag is set, otherwise an item (the
    // caption then asks for an item name); type is the container type code
    // and group the group it is created in.
    static TNewGroupForm *CreateWithName(QWidget *owner, const QString &initialName, bool groupFlag, qint32 group,
                                         qint16 type, TDataModuleForm *container);
    // Tree mode: the name must differ from the group nodes under parentNode.
    static TNewGroupForm *CreateForTree(QWidget *owner, QTreeWidgetItem *parentNode, QTreeWidget *treeView);

    QLineEdit *Name;
    // Says the name's limit, and when the typed name has reached it.
    QLabel *NameLimit;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // Valid after a modal result of OK.
    QString NewName;
    qint32 CreatedItem = 0;

    void NameChange();
    void ShowNameLimit();
    void OKClick();
    void reject() override;

private:
    std::unique_ptr<Ui::TNewGroupForm> m_ui;
    TDataModuleForm *m_container = nullptr;
    qint16 m_type = 0;
    qint32 m_group = 0;
    bool m_groupFlag = true;
    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_parentNode = nullptr;
};
