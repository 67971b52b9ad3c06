#pragma once

class QScrollArea;

#include <QDialog>

#include <memory>

class Boundary;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TCoveringFrame;
class TFarCoveringFrame;
class TOthersideTempFrame;
class TWindowCalcFrame;
namespace Ui {
class TBoundaryModifyForm;
}

// The dialog of one boundary of a room: its kind, sizes, count and U, the
// thermal-bridge surcharge, direction and tilt, and by kind the thermal
// mass and outer surface, the glazing and shading with the window
// calculation and the shading frames, the ground data after EN ISO 13370,
// or the other side's temperature. Shows the shaded solar irradiance of a
// glazed boundary as it is edited. The dialog writes into the boundary it is
// given: the caller hands it a copy and takes the copy over on OK.
class TBoundaryModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 134;

    TBoundaryModifyForm(QWidget *owner, Boundary &boundary, qint16 roomCompass);
    ~TBoundaryModifyForm() override;

    QComboBox *Type;
    QLineEdit *x, *y, *db, *MinA, *k, *dUtb;
    QLabel *MinALabel, *kLabel, *kUnit;
    QToolButton *dUtbTable;
    QGroupBox *GroupBox1;
    QComboBox *Compass, *Gradient;
    QLabel *CompassImage, *GradientImage;
    TOthersideTempFrame *OtherSide;
    QWidget *TOthersideTempFrame1;
    QTabWidget *PageControl1;
    QWidget *WallSheet, *WindowSheet, *FloorTabSheet2, *WindowCalcTabSheet, *CoveringTabSheet;
    QLineEdit *DampFactor, *Delay, *Rsi, *Mass, *HeatMass, *Absorption, *Emission;
    QPushButton *MSZWall;
    QLineEdit *GlassRatio, *NightPlusR, *ShadowFactorWinter, *Nu, *g, *ShadowFactor;
    QComboBox *SunFactor, *ShadowMode;
    QRadioButton *GlassModeNu, *GlassModeg;
    QPushButton *kuTableButton, *ShadowTableButton;
    QGroupBox *ISOFloorGroupBox, *ISOWallGroupBox;
    QLineEdit *z2, *PlinthWallU, *EarthLambda, *dt, *Pszi, *WallFloorPszi, *z;
    QToolButton *WallFloorPsziButton;
    TWindowCalcFrame *WindowCalcFrame;
    TCoveringFrame *CoveringSides;
    TFarCoveringFrame *FarCovering;
    QLineEdit *IDiffFactor;
    QWidget *SunIntensity;
    QLabel *QTotal, *IWinter, *ISummer;
    QPushButton *TestButton;
    QLabel *StatusBar;
    QPushButton *OK, *Cancel, *Help;

    void ApplyTypeLayout();
    void TypeChange();
    void xChange();
    void CompassChange();
    void GradientChange();
    void CompassImageMouseDown(int x, int y);
    void GlassModeClick();
    void ShadowRecalc();
    void CoveringTabSheetEnter();
    void MSZWallClick();
    void kuTableButtonClick();
    void ShadowTableButtonClick();
    void dUtbTableClick();
    void WallFloorPsziButtonClick();
    void TestButtonClick();
    bool ReadControls();
    void OKClick();
    void HelpClick();

protected:
    // A page scrolls downwards only: it is as wide as its content.
    void FitPageWidth(QScrollArea &page);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    // A scaled dialog draws its pictures again at their final sizes.
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TBoundaryModifyForm> m_ui;
    Boundary &m_boundary;
    bool m_ready = false;
    // The form's own caption of the length, for the kinds that have no
    // caption of their own.
    QString m_xCaption;
};

// What the shading frames call after a change: the irradiance display
// follows.
void BoundaryDialogCoveringChanged(QWidget *dialog);
