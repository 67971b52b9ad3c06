#pragma once

#include "storage/ProjectContext.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class Building;
class QListWidget;
class QMenu;
namespace Ui {
class TSystemsFrame;
class TSystemsExportImportForm;
}

// One energy-system list of a building (0 the present state, 1 and 2 the
// renovation variants): new systems of the six kinds, edit, copy, delete,
// moves within a kind, drags between the variant lists, and the exchange
// files both ways. Every change goes into the building at once; the frame's
// owner stores the building.
class TSystemsFrame : public QWidget {
    Q_OBJECT
public:
    // Options: rows may be dragged out; each change recalculates.
    enum Option : int { DragSource = 1, Recalculate = 2 };

    explicit TSystemsFrame(QWidget *parent = nullptr);
    ~TSystemsFrame() override;

    // Binds the frame to the list; changed runs after each change when the
    // options ask for the recalculation (the building is calculated first).
    void Init(Building &building, int list, int options, const ProjectContext &context, std::function<void()> changed);
    QListWidget *SystemsList() const;

    // New system of a kind (5 to 10) through its dialog.
    void NewSystem(qint16 kind);
    void ModifyActionExecute();
    void CopyActionExecute();
    void DeleteActionExecute();
    void MoveUpActionExecute();
    void MoveDownActionExecute();
    void ExportSystemsClick();
    void ImportSytemsClick();
    // The list rows from the building.
    void FillList();
    void UpdateActions();

    // Drags a system of another building (position over its list's own and
    // taken-over systems) onto any frame, which inserts a copy. The source
    // record alone, for a drop that does not come from a real drag; null
    // clears it.
    static void DragForeignSystem(QWidget *from, const Building &building, int list, int position);
    static void SetForeignDragSource(const Building *building, int list, int position);
    static QString DragMimeType();

    // The file the exchange buttons use; the file dialog when empty.
    std::function<QString(bool save)> ChooseFile;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Changed();
    int SelectedRow() const;
    void SelectRow(int row);
    std::unique_ptr<Ui::TSystemsFrame> m_ui;
    QMenu *m_newMenu = nullptr;
    Building *m_building = nullptr;
    int m_list = 0;
    int m_options = 0;
    ProjectContext m_context;
    std::function<void()> m_changed;
    QPoint m_pressed;
};

// The check list of the systems to export or to take over.
class TSystemsExportImportForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 293;
    TSystemsExportImportForm(QWidget *owner, const QStringList &names);
    ~TSystemsExportImportForm() override;
    QList<bool> Checked() const;
    QListWidget *SystemsList() const;

private:
    std::unique_ptr<Ui::TSystemsExportImportForm> m_ui;
};
