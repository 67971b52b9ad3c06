#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class Panel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;
class TMultiPicture;
class TOthersideTempFrame;
class TWindowCalcFrame;
namespace Ui {
class TPanelModifyForm2;
}

// The dialogs of a linear bridge's 2-D models (the typed model's and the grid
// model's editor) stand above this one (they pick structures and materials
// with this floor's pickers), so the program registers them; true when the
// user closed the dialog with OK. The kind is the index of `ModelMainType`.
enum class ThermalBridgeModelKind { Typed = 0, Grid = 1 };
using ThermalBridgeModelDialog = std::function<bool(QWidget *parent, Panel *panel)>;
void RegisterThermalBridgeModelDialog(ThermalBridgeModelKind kind, ThermalBridgeModelDialog dialog);

// The dialog of a structure whose U value is known: its kind, sizes and U
// value, the thermal-mass data of massive kinds, the glazing and shading of
// glazed kinds with the window calculation, the ground data of a floor on
// the ground, the other-side temperatures of internal kinds, the standard
// sizes of openings and the picture and model kind of a linear thermal
// bridge. There is no layer list. The caller gives it a copy and keeps or
// drops that copy by the dialog's result.
class TPanelModifyForm2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 121;

    TPanelModifyForm2(Panel &panel, QWidget *owner);
    ~TPanelModifyForm2() override;

    Panel &EditedPanel;

    QComboBox *PanelTypes;
    QLabel *ULimit;
    QLineEdit *x;
    QLineEdit *y;
    QLineEdit *k;
    QLabel *Label6;
    QLabel *Label7;
    QCheckBox *ExtendedGradient;
    QComboBox *Gradient;
    QPushButton *ToListButton;
    QTabWidget *PageControl1;
    QWidget *WallTabSheet;
    QWidget *WindowTabSheet;
    QWidget *WindowCalcTabSheet;
    QWidget *ISOTabSheet;
    QWidget *InsideTabSheet;
    QWidget *SizesTabSheet;
    QWidget *BridgeTabSheet;
    QLineEdit *DampFactor;
    QLineEdit *Delay;
    QLineEdit *Rsi;
    QLineEdit *Mass;
    QLineEdit *HeatMass;
    QLineEdit *HeatCapacity;
    QLineEdit *GlassRatio;
    QCheckBox *ExtendedWindow;
    QLineEdit *NightPlusR;
    QToolButton *kuTableButton;
    QRadioButton *GlassModeNu;
    QLineEdit *Nu;
    QRadioButton *GlassModeg;
    QLineEdit *g;
    QComboBox *ShadowMode;
    QToolButton *ShadowTableButton;
    QLineEdit *ShadowFactor;
    QLineEdit *ShadowFactorWinter;
    TWindowCalcFrame *WindowCalcFrame;
    QLineEdit *EarthLambda;
    QLineEdit *dt;
    QLineEdit *Pszi;
    QCheckBox *ExtendedInside;
    TOthersideTempFrame *TOthersideTempFrame1;
    QListWidget *SizesList;
    QPushButton *ToUpButton;
    QPushButton *ToDownButton;
    QPushButton *DeleteButton;
    QComboBox *ModelMainType;
    QPushButton *Agros2DModelButton;
    QPushButton *PasteImageButton;
    QPushButton *DeleteImageButton;
    QSlider *ZoomRate;
    QScrollArea *PictureScrollBox;
    QLabel *ThermalBridgePaintBox;
    QPlainTextEdit *Description;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // The thermal-bridge picture.
    TMultiPicture &Picture() { return *m_picture; }

    void UpdateControlStates();
    void ShowRequiredU();

    void OKClick();
    void PanelTypesChange();
    void xChange();
    void ExtendedWindowClick();
    void GlassModeClick();
    // The associated-structure table: its resistance into NightPlusR.
    void kuTableButtonClick();
    // The glazing and shading table: the glass factor and g value while
    // they are entered here, the shading mode and factor.
    void ShadowTableButtonClick();
    void ToListButtonClick();
    void ToUpButtonClick();
    void ToDownButtonClick();
    void DeleteButtonClick();
    void SizesListDblClick();
    void PasteImageButtonClick();
    void DeleteImageButtonClick();
    // The dialog of the model kind chosen, on this structure's models.
    void Agros2DModelButtonClick();
    void ThermalBridgePaintBoxPaint();
    // The picture's scale at the zoom position.
    static double ZoomScale(int position);

    void reject() override;

private:
    void ShowStatus(const QString &text);

    std::unique_ptr<Ui::TPanelModifyForm2> m_ui;
    std::unique_ptr<TMultiPicture> m_picture;
    bool m_ready = false;
};
