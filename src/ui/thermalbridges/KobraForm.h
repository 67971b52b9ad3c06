#pragma once

#include "model/fabric/thermalbridge/GridModel.h"
#include "model/fabric/thermalbridge/reports/GridModelPainter.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class Material;
class Panel;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TListHeader;
class TListViewWithHeader;
class TTreeWidgetView;
namespace Ui {
class TKobraForm;
}

// Runs the grid-model editor for the structure where the user left it last;
// true on OK, when the structure's grid model has become the dialog's copy.
// Cancel leaves the structure as it was.
bool RunGridModelEditor(QWidget *parent, Panel *panel);

// The hatch code new areas get, for the whole run; "c1" at start.
QString &CurrentGridHatch();

// Inserts a grid line at a model coordinate (mm) of the clicked point: a
// column (vertical) or a row. A click on a line splits the cell before it in
// halves, one left of or above the model adds a first cell reaching to the
// click (1 cm at 0), one beyond the last line adds a last cell reaching to
// the click.
void InsertGridLine(TGridModel &model, bool vertical, float positionMm);

// Writes a catalogue group into the folder: "dir.info" with its title and
// description, and the layouts as "01.xml", "02.xml", ... in order. Raises,
// naming the file, when one cannot be written.
void WriteKobraGroup(const QString &folder, const QString &title, const QString &description,
                     const std::vector<const TGridModel *> &models);

// The editor of a structure's 2-D grid model: the grid, areas drawn with
// the mouse and given materials and hatches, border conditions, U sections,
// layouts loaded and saved as XML or taken from the catalogue, and the
// Agros2D script. It edits a copy; OK copies it back into the structure.
class TKobraForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 291;

    TKobraForm(QWidget *owner, Panel *structure);
    ~TKobraForm() override;

    QPushButton *SelectButton;
    QPushButton *LoadButton;
    QPushButton *SaveButton;
    QPushButton *AgrosModelSaveButton;
    QCheckBox *CreateMode;
    QSlider *ZoomRate;
    QLineEdit *ModelName;
    QLineEdit *ModelDescription;
    QTabWidget *PageControl1;
    QWidget *GridTabSheet;
    QWidget *MaterialsTabSheet;
    QWidget *BorderTabSheet;
    QWidget *UTabSheet;
    QWidget *KobraGroupTabSheet;
    QTableWidget *xStringGrid;
    QTableWidget *yStringGrid;
    QPushButton *NewVerticalLineButton;
    QPushButton *NewHorisontalLineButton;
    QPushButton *RebuildButton;
    QCheckBox *DeleteUnusedLines;
    TListViewWithHeader *Areas;
    TListHeader *ListHeader2;
    QLineEdit *AreaName;
    QLineEdit *AreaHeatConditionFactor;
    QWidget *AreaBrush;
    QWidget *BrushPanel;
    QWidget *BrushImage;
    QPushButton *ModifyAreaButton;
    QCheckBox *CreateAreaCheckBox;
    QPushButton *DeleteAreaButton;
    QToolButton *MaterialsSpeedButton;
    QWidget *MaterialsPanel;
    QTreeWidget *MaterialGroups;
    TListViewWithHeader *MaterialsList;
    TListHeader *MaterialsHeader;
    TListViewWithHeader *BorderConditions;
    TListHeader *ListHeader1;
    QLineEdit *BorderConditionName;
    QComboBox *BorderConditionType;
    QLineEdit *Temperature;
    QLineEdit *Alpha;
    QPushButton *ModifyBorderConditionButton;
    QCheckBox *CreateBorderConditionCheckBox;
    QPushButton *DeleteBorderConditionButton;
    QTreeWidget *UValues;
    QPlainTextEdit *UValueMemo;
    QWidget *UValuesPanel;
    QPushButton *GenerateAUItems;
    QCheckBox *ModifyAUEdgesCheckBox;
    QScrollArea *ScrollBox1;
    QWidget *PaintBox;
    QPushButton *ReadKobraButton;
    QListWidget *KobraLoadedList;
    QLineEdit *GroupTitle;
    QLineEdit *GroupDescription;
    QPushButton *SaveGroupButton;
    QSplitter *Splitter1;
    QSplitter *Splitter2;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;
    QMenu *PopupMenu1;
    QAction *AddVerticalLine;
    QAction *AddHorisontalLine;

    // The working model.
    TGridModel &Model() { return m_model; }
    const PaintOptions &Options() const { return m_options; }
    qint16 SelectedIndex() const { return m_selected; }
    // Pixels per mm of the drawing at the zoom's position.
    double Scale() const;

    void SelectButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    void AgrosModelSaveButtonClick();
    void CreateModeClick();
    void OkButtonClick();
    void xStringGridEnter();
    void yStringGridEnter();
    void xStringGridSelectCell(int column);
    void yStringGridSelectCell(int column);
    void xStringGridExit();
    void yStringGridExit();
    void NewVerticalLineButtonClick();
    void NewHorisontalLineButtonClick();
    void AddVerticalLineClick();
    void AddHorisontalLineClick();
    void AreasChange();
    void AreasDblClick();
    void ModifyAreaButtonClick();
    void CreateAreaCheckBoxClick();
    void DeleteAreaButtonClick();
    void RebuildButtonClick();
    void AreaBrushClick();
    void MaterialsSpeedButtonClick();
    void MaterialGroupsChange(QTreeWidgetItem *node);
    void MaterialsListDblClick();
    void BorderConditionsChange();
    void BorderConditionsDblClick();
    void BorderConditionsExit();
    void ModifyBorderConditionButtonClick();
    void CreateBorderConditionCheckBoxClick();
    void DeleteBorderConditionButtonClick();
    void UValuesChange();
    void GenerateAUItemsClick();
    void ModifyAUEdgesCheckBoxClick();
    void PaintBoxPaint();
    void PaintBoxMouseDown(Qt::MouseButton button, int x, int y);
    void BrushImageMouseDown(Qt::MouseButton button, bool doubleClick, int x, int y);
    void ReadKobraButtonClick();
    void KobraLoadedListDblClick();
    void SaveGroupButtonClick();

    // What the file actions do once their dialog has given the file.
    void LoadLayout(const QString &fileName);
    void SaveLayout(const QString &fileName);
    void SaveAgrosScript(const QString &fileName);
    void ReadKobraLibrary(const QString &fileName);
    // One checked entry per model of KobraModels(), none open.
    void FillKobraList();
    void SaveKobraGroup(const QString &folder);
    // Takes the layout into the working model as the catalogue's OK does.
    void TakeCatalogueModel(const TGridModel &chosen);

    // Drops: the loaded material (material) or the hatch code onto an area.
    void DropMaterialOnArea(int area);
    void DropHatchOnArea(int area, const QString &code);
    // Loads a material of the chosen group by name; false when it is not
    // found or of a kind no area can be made of (with its warning).
    bool LoadMaterial(const QString &name);
    // The hatch code of a pixel of the palette; empty outside the swatches.
    static QString BrushCodeAt(int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetOptions(PaintOptionsValues option);
    void Repaint();
    void FillPages(bool onlyNonEmptyTexts);
    void FillGrids();
    void FillAreas();
    void FillUValues();
    void FillBorderConditions();
    void FillMaterialsList();
    void TakeGridValues();
    void TakeTexts();
    void StoreOpenKobraEntry();
    void ShowEditingControls();
    void GridSelect(bool vertical, int column);
    void GridExit();
    int SelectedArea() const;
    int SelectedBorderCondition() const;
    int SelectedUSection() const;
    void SelectArea(int index);
    void StartDrag(QWidget *source, const QString &payload);
    bool AcceptsDrop(QObject *target, const QMimeData *data, const QPoint &pos, int *area) const;
    void Drop(const QMimeData *data, int area);

    std::unique_ptr<Ui::TKobraForm> m_ui;
    std::unique_ptr<TTreeWidgetView> m_groupView;
    std::unique_ptr<Material> m_material;
    Panel *m_structure;
    TGridModel m_model;
    bool m_ready = false;
    qint16 m_selected = -1;
    PaintOptions m_options;
    int m_kobraEntry = -1;
    QString m_materialGroupName;
    qint32 m_materialGroupId = -1;
    QString m_draggedHatch;
    TGMFloatPoint m_lastClick;
    QString m_groupFolder;
    QPoint m_pressAt;
    int m_pressedMaterialRow = -1;
};
