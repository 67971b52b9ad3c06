#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;
namespace Ui {
class TSelectRadiatorTypeForm;
}

// A radiator family of the device database's catalogue and one of its main
// types. The two texts preselect the dialog and take the choice on OK.
class TSelectRadiatorTypeForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 153;

    // The flag tells the search side of the bulk radiator change from its
    // replace side.
    TSelectRadiatorTypeForm(QWidget *owner, bool flag, QString &type, QString &family);
    ~TSelectRadiatorTypeForm() override;

    void RadiatorTreeViewChange();
    void UpdateOK();
    void OKClick();
    void SetButtonClick();

    QTreeWidget *RadiatorTreeView = nullptr;
    QListWidget *TypeListBox = nullptr;
    QSplitter *Splitter1 = nullptr;
    QPushButton *OK = nullptr;

private:
    void FillTree(const QString &select);

    std::unique_ptr<Ui::TSelectRadiatorTypeForm> m_ui;
    QString &m_type;
    QString &m_family;
};
