#pragma once

#include <QDialog>

#include <memory>

class Panel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class QWidget;
class TDataModuleForm;
class TListViewWithHeader;
class TOthersideTempFrame;
namespace Ui {
class TPanelModifyForm;
}

// The dialog of a layered structure: its kind and sizes, the air of the
// vapour-diffusion check, the surface resistances, the layers, the U-value
// modifiers, the ground-contact, other-side and outer-surface data and the
// calculation options. Every accepted edit goes into the structure at once
// and the results follow live; the caller gives it a copy and keeps or drops
// that copy by the dialog's result.
class TPanelModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 105;

    // The layer chooser takes its materials from the database given, or from
    // the program's material database.
    TPanelModifyForm(Panel &panel, QWidget *owner, TDataModuleForm *materials = nullptr);
    ~TPanelModifyForm() override;

    Panel &EditedPanel;
    // False while the form fills its controls; the change handlers do
    // nothing then.
    bool Ready = false;
    // Set by Cancel during an in-place rename, so that the typed name is
    // dropped.
    bool EditCancelled = false;

    QComboBox *PanelTypes;
    QLineEdit *x;
    QLineEdit *y;
    QLineEdit *OutSideTemp;
    QLineEdit *InSideTemp;
    QLineEdit *OutSideRelHum;
    QLineEdit *InSideRelHum;
    QLineEdit *Rse;
    QLineEdit *Rsi;
    QLineEdit *kGived;
    QLineEdit *kModifier;
    QComboBox *kModifierMode;
    QLineEdit *LayeredkModifier;
    QComboBox *LayeredkModifierMode;
    QLineEdit *FloorLevel;
    QLineEdit *DiffusionDays;
    QRadioButton *NormalOrder;
    QRadioButton *ReverseOrder;
    QLineEdit *FundationWidth2;
    QLineEdit *EarthLambda2;
    QLineEdit *Floork;
    QLineEdit *IsolationThickness;
    QLineEdit *IsolationResist;
    QLineEdit *IsolationWidth;
    QLineEdit *IsolationHeight;
    QLineEdit *L2D;
    QLineEdit *Hf;
    QLineEdit *Sp;
    QLineEdit *Uf;
    QTabWidget *IsolationGroupBox;
    QCheckBox *ExtendedInside;
    TOthersideTempFrame *TOthersideTempFrame1;
    QCheckBox *ExtendedOutside;
    QLineEdit *Absorption;
    QLineEdit *Emission;
    QLineEdit *Area;
    QLineEdit *Perimeter;
    QLineEdit *PlinthWallU;
    QLineEdit *WallFloorPszi;
    QCheckBox *ExtendedGradient;
    QComboBox *Gradient;
    QCheckBox *WithDiagramCalc;
    QCheckBox *SimpleDiagramCalc;
    QCheckBox *WithCalcReport;
    QPlainTextEdit *Description;
    QTabWidget *PageControl1;
    QWidget *ISOTabSheet;
    QWidget *InsideTabSheet;
    QWidget *OutsideTabSheet;
    QWidget *EarthWallPanel;
    QWidget *ISOFloorPanel;

    QLabel *kCalculated;
    QLabel *LayeredkCalculated;
    QLabel *LayeredkLimit;
    QLabel *dt;
    QLabel *Pszi;
    QLabel *DampFactor;
    QLabel *Delay;
    QLabel *Mass;
    QLabel *HeatMass;
    QLabel *HeatCapacity;
    QLabel *FloorHeatAbsorb;
    QLabel *SurfaceTemperature;
    QLabel *Label28;
    QLabel *ThicknessSum;
    QLabel *HeatingCurrentDensity;
    QLabel *SteamCurrentDensity;
    QLabel *StatusBar;

    TListViewWithHeader *LayersList;
    QPushButton *MaterialButton;
    QPushButton *DiagramButton;
    QPushButton *MSZWall;
    // The sketches beside the edge-insulation and loss-factor edits.
    QLabel *Image1;
    QLabel *Image2;
    QToolButton *dUButton;
    QToolButton *Button1;
    QToolButton *InsideSpeedButton;
    QToolButton *EarthLambdaSpeedButton;
    QToolButton *WallFloorPsziButton;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    QAction *ModifyAction;
    QAction *MoveUpAction;
    QAction *MoveDownAction;
    QAction *RenameAction;
    QAction *CopyAction;
    QAction *DeleteAction;

    // Results to the controls; rebuild fills the layer list anew.
    void ShowResults(bool rebuild);
    // The controls into the structure; strict refuses a structure without
    // layers or with a layer without thickness. False, with the reason in
    // the status line and the focus on the edit where there is one, when a
    // value is refused.
    bool ReadControls(bool strict);
    void FillLayerList(bool rebuild);
    void UpdateControlStates();
    void MoveLayer(int from, int to);
    int SelectedLayer() const;
    void SelectLayer(int index);

    void ValueChanged();
    // The thermal-bridge correction table: its factor x 100 into kModifier
    // as a per cent surcharge.
    void dUButtonClick();
    // The surface finish table: absorption and emission.
    void MSZWallClick();
    void TypeChanged();
    void OKClick();
    void CancelClick();
    void ModifyActionExecute();
    void MoveUpActionExecute();
    void MoveDownActionExecute();
    void RenameActionExecute();
    void CopyActionExecute();
    void DeleteActionExecute();
    void LayersListEdited(QTreeWidgetItem *row);
    void ClickHeader();
    void MaterialButtonClick();
    void DiagramButtonClick();
    void Button1Click();
    void InsideSpeedButtonClick();
    void EarthLambdaSpeedButtonClick();
    void WallFloorPsziButtonClick();

    void reject() override;

private:
    void ShowStatus(const QString &text);
    // Gives the refused field the focus and scrolls the page to it.
    void ShowField(QWidget *field);
    void Recalculate();

    std::unique_ptr<Ui::TPanelModifyForm> m_ui;
    TDataModuleForm *m_materials;
    bool m_filling = false;
};

// The inside-air picker's choice ("... 20°C 60%"): the temperature and the
// humidity words from its end; false, changing nothing, for a text without
// a blank.
bool SplitInsideAirChoice(const QString &text, QString &temperature, QString &humidity);
// The earth-type picker's choice ("... 2,0 W/mK"): the word before the unit.
QString EarthLambdaOfChoice(const QString &text);
