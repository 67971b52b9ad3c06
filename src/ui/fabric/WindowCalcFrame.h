#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class Panel;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TListViewWithHeader;
class TTreeForComboForm;
class WindowCalcClass;
namespace Ui {
class TWindowCalcFrame;
}

// The window U-value calculation of a structure (or of a room boundary,
// through a recalculation the owner gives): the mode, one glazing, the frame
// of every side and the spacer, or a list of glazing and frame areas and
// spacer lengths, with the results. It writes straight into the record it
// edits and keeps the owner's U, g and glass-ratio edits in step.
class TWindowCalcFrame : public QWidget {
    Q_OBJECT
public:
    explicit TWindowCalcFrame(QWidget *owner = nullptr);
    ~TWindowCalcFrame() override;

    QComboBox *CalcMode;
    QWidget *FrameModePanel;
    QWidget *AreaModePanel;
    QLineEdit *GlassName;
    QLineEdit *Ug;
    QLineEdit *g2;
    QCheckBox *DifferentFrames;
    std::array<QLineEdit *, 4> FrameName;
    std::array<QLineEdit *, 4> Uf;
    std::array<QLineEdit *, 4> FrameWidth;
    QLineEdit *DeviderName;
    QLineEdit *DeviderPszi;
    TListViewWithHeader *AreaItems;
    QPushButton *UpButton;
    QPushButton *DownButton;
    QPushButton *DeleteButton;
    QLineEdit *GlassAreaName;
    QLineEdit *GlassArea;
    QLineEdit *GlassAreaU;
    QLineEdit *GlassAreag;
    QLineEdit *FrameAreaName;
    QLineEdit *FrameArea;
    QLineEdit *FrameAreaU;
    QLineEdit *DeviderName2;
    QLineEdit *DeviderLength;
    QLineEdit *DeviderPszi2;
    QPushButton *AddGlassAreaButton;
    QPushButton *AddFrameAreaButton;
    QPushButton *AddDeviderButton;
    QLabel *Uw;
    QLabel *GlassRatio2;

    // The structure's record; status, U, g and glass-ratio edits and the
    // g-mode button of the owner may each be null.
    void Setup(Panel *structure, QLabel *status, QLineEdit *uEdit, QLineEdit *gEdit, QLineEdit *glassRatioEdit,
               QAbstractButton *gModeButton);
    // A boundary's record with the owner's recalculation (the boundary's own,
    // which also takes U, g and the glass ratio over).
    void SetupRecord(WindowCalcClass *record, std::function<void()> recalculate, QLabel *status, QLineEdit *uEdit,
                     QLineEdit *gEdit, QLineEdit *glassRatioEdit, QAbstractButton *gModeButton);

    void ShowValues();
    // Controls to record, recalculation and results to the owner's edits.
    // False, with the message in the status line, for a refused number.
    bool ReadAndCalculate();
    // Shows the frame rows of the chosen frame mode and the list buttons;
    // true while the record calculates (its mode is not 0).
    bool UpdateFrameVisibility();

    void CalculatedWindowClick();
    void AddGlassAreaButtonClick();
    void AddFrameAreaButtonClick();
    void AddDeviderButtonClick();
    void AreaItemsDblClick();
    void UpButtonClick();
    void DownButtonClick();
    void DeleteButtonClick();
    void ListHeader1Click();
    // The material pickers of the speed buttons: glazing, frame, spacer by
    // the button's tag.
    void GlassSpeedButtonClick(int tag);
    void FrameSpeedButtonClick(int tag);
    void DeviderSpeedButtonClick(int tag);

    int SelectedArea() const;
    void SelectArea(int row);
    // Fills the picker with the materials of a window type (4 glazing,
    // 5 frame, 6 spacer) of the program's material database.
    static void FillMaterialTree(TTreeForComboForm &picker, qint32 materialType);

private:
    void FillAreaList();
    void AddEntry(qint16 type);
    void ShowStatus(const QString &text);
    bool PickMaterial(QLineEdit *anchor, QAbstractButton *button, qint32 materialType, QString &chosen);

    std::unique_ptr<Ui::TWindowCalcFrame> m_ui;
    bool m_ready = false;
    Panel *m_structure = nullptr;
    WindowCalcClass *m_record = nullptr;
    std::function<void()> m_recalculate;
    QLabel *m_status = nullptr;
    QLineEdit *m_uEdit = nullptr;
    QLineEdit *m_gEdit = nullptr;
    QLineEdit *m_glassRatioEdit = nullptr;
    QAbstractButton *m_gModeButton = nullptr;
};

// The picker's leaf texts taken apart from the right, so that names may hold
// blanks and equals signs: "name Ug=1.1 W/m2K, g=0.6", "name Uf=1.3 W/m2K,
// s=80 mm", "name Pszi=0.04 W/mK". A text without "=" changes nothing.
void TakeGlassChoice(const QString &text, QLineEdit *name, QLineEdit *u, QLineEdit *g);
void TakeFrameChoice(const QString &text, QLineEdit *name, QLineEdit *u, QLineEdit *width);
void TakeDeviderChoice(const QString &text, QLineEdit *name, QLineEdit *psi);
