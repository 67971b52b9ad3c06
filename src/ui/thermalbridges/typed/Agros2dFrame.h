#pragma once

// The frame that edits one layer set of the typed thermal-bridge model's
// dialog: its layers and end layers one row at a time, layers taken from a
// stored structure or from the material database, and the set's surface
// coefficients, shift and extra parameter. A change of a list changes the
// layer set at once; the fields below the lists go into it when the dialog
// paints its picture.

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class Panel;
class TAgros2dForm;
class TAgrosLayer;
class TAgrosPanel;
class TListHeader;
class TListViewWithHeader;
namespace Ui {
class TAgros2dFrame;
}

// The material database's materials as a tree under their groups: only the
// data-entry types whose bits the mask has. A leaf's text is the material's
// name, then with bit 5 (window frames) " Uf=" and its frame U value, else
// with bit 0 or 1 " =" and its conductivity. Group nodes carry the data 0,
// leaves 1.
void FillMaterialTree(QTreeWidget *tree, quint32 typeMask);
// The number a picked leaf shows: the text after its last "=" up to the
// first blank; empty when there is no "=".
QString MaterialLeafNumber(const QString &leaf);
// The name a picked leaf shows: the text before its last "=", trimmed; the
// whole text trimmed when there is no "=".
QString MaterialLeafName(const QString &leaf);
// The colour a layer loaded from a structure gets by its conductivity:
// yellow for insulation, olive, red, silver, gray for the densest.
quint32 AgrosLayerColorByConductivity(float lambda);
// Appends the layers of a layered structure to the list, in the structure's
// order from outside; layers under 0.2 cm or of a resistance under 0.005
// m2K/W are left out. The structure's layers get their resistance worked out
// on the way.
void AppendStructureLayers(Panel &structure, std::vector<TAgrosLayer> &layers);

class TAgros2dFrame : public QWidget {
    Q_OBJECT
public:
    explicit TAgros2dFrame(QWidget *parent = nullptr);
    ~TAgros2dFrame() override;

    // The panel edited, the dialog whose picture follows it, the dialog's
    // tab page that shows this frame, the junction type and the panel's
    // index 0 to 2. Fills the fields and both lists.
    void Attach(TAgrosPanel *panel, TAgros2dForm *dialog, QWidget *tabPage, int type, int index);
    // Shows or hides the tab page and the extra parameter by the type, and
    // names the page and the surface coefficients after the panel's role.
    void SetupForType(int type);
    // The coefficients, the shift and the extra parameter into the panel; a
    // number that does not parse takes the focus and leaves the panel as it
    // was from that field on (false).
    bool ApplyToPanel(int type);
    void FillLayerList(bool clear);
    void FillEndLayerList(bool clear);
    void UpdateButtons();
    // The layer row into the layer; false (the focus in the field) for a
    // number that does not parse and, after a message, for a thickness
    // under 0.2 cm.
    bool ReadLayer(TAgrosLayer &layer);

    TAgrosPanel *EditedPanel() const { return m_panel; }
    int Index() const { return m_index; }
    QColor ShapeColor() const { return m_color; }
    void SetShapeColor(const QColor &color);
    // The list of the active page and the layers it shows.
    TListViewWithHeader *ActiveList() const;
    std::vector<TAgrosLayer> *ActiveLayers() const;
    bool LayersPageActive() const;

    QFrame *ColorShape;
    QLineEdit *LayerName;
    QLineEdit *Thickness;
    QLineEdit *ThermalCond;
    QLineEdit *Offset;
    QToolButton *LayerSpeedButton;
    QPushButton *AddButton;
    QPushButton *ModifyButton;
    QTabWidget *PageControl1;
    QWidget *LayersTabSheet;
    QWidget *EndLayersTabSheet;
    TListViewWithHeader *LayerList;
    TListViewWithHeader *EndLayerList;
    TListHeader *ListHeader1;
    TListHeader *ListHeader2;
    QPushButton *MoveUpButton;
    QPushButton *MoveDownButton;
    QPushButton *DeleteButton;
    QPushButton *LoadButton;
    QLineEdit *InsideAlpha;
    QLineEdit *OutsideAlpha;
    QLineEdit *PanelOffset;
    QLineEdit *OtherParam;
    QLabel *Label8;
    QLabel *Label10;
    QLabel *OtherParamLabel;
    QLabel *OtherParamDimLabel;

    void AddButtonClick();
    void ModifyButtonClick();
    void MoveUpButtonClick();
    void MoveDownButtonClick();
    void DeleteButtonClick();
    void LayerListDblClick();
    void ListHeaderClick(TListHeader *header);
    void ColorShapeMouseDown();
    void LayerSpeedButtonClick();
    void LoadButtonClick();
    // What the structure picker chose, as the load button takes it: the
    // alphas too when the layers page is active. Nothing for a structure
    // that is not layered.
    void LoadFromStructure(Panel &structure);
    // A leaf picked in the material tree into the name and conductivity.
    void TakeMaterialLeaf(const QString &leaf);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillList(TListViewWithHeader *list, const std::vector<TAgrosLayer> &layers, bool clear);
    // Refills the active list, selects the row (none for -1), updates the
    // buttons and repaints the dialog's picture.
    void Refresh(int select);
    void InvalidateModel();
    int SelectedRow() const;

    std::unique_ptr<Ui::TAgros2dFrame> m_ui;
    TAgrosPanel *m_panel = nullptr;
    TAgros2dForm *m_dialog = nullptr;
    QWidget *m_tabPage = nullptr;
    int m_type = -1;
    qint16 m_index = 0;
    QColor m_color;
};
