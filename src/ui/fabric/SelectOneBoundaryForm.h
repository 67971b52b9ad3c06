#pragma once

#include <QDialog>

#include <memory>

class Panel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModuleForm;
class TListViewWithHeader;
class TTreeWidgetView;
namespace Ui {
class TSelectOneBoundaryForm;
}

// Picks one structure of the open project: its structure groups on the
// left, the structures of the chosen group on the right. It opens on the
// group of the current structure, else on the group picked from last in the
// run, else on the first group with structures. After OK the caller reads
// SelectedPanel.
class TSelectOneBoundaryForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 189;
    // The structures come from the container given, or from the open
    // project; currentGroup is the group of the structure chosen now (-1:
    // none).
    explicit TSelectOneBoundaryForm(QWidget *owner, TDataModuleForm *project = nullptr, qint32 currentGroup = -1);
    ~TSelectOneBoundaryForm() override;

    QTreeWidget *PanelGroups;
    TListViewWithHeader *PanelsList;
    QSplitter *Splitter1;
    QPushButton *OK;
    QPushButton *Cancel;

    // The chosen structure, loaded on OK; lives as long as the dialog.
    std::unique_ptr<Panel> SelectedPanel;

    void OKClick();
    void GroupChange(QTreeWidgetItem *node);
    void PanelsHeaderClick();

private:
    void UpdateOK();
    void FillPanelsList();

    std::unique_ptr<Ui::TSelectOneBoundaryForm> m_ui;
    std::unique_ptr<TTreeWidgetView> m_groupView;
    TDataModuleForm *m_project;
    QString m_groupCaption;
    qint32 m_groupHandle = -1;
};
