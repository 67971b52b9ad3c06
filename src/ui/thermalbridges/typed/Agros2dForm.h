#pragma once

// The typed thermal-bridge model's dialog: the junction type with its
// picture, one layer-set frame per panel, the window data of the window
// type, and the model's picture, from which the user also saves the model as
// an Agros2D script. It works on its own copy of the structure's model and
// copies it back only on OK.

#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include <QDialog>

#include <array>
#include <memory>

class Panel;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QToolButton;
class TAgros2dFrame;
class TMultiPicture;
namespace Ui {
class TAgros2dForm;
}

class TAgros2dForm : public QDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 290;

    // Without a structure the dialog starts from a new model.
    TAgros2dForm(QWidget *owner, Panel *structure);
    ~TAgros2dForm() override;

    // Pixels per mm of the model picture at a zoom position: 0.0833 at 0,
    // 0.370 at 6, 1.0 at 10.
    static double ZoomScale(int position);

    TAgrosModel &Model() { return *m_model; }
    const TMultiPicture &TypePicture() const { return *m_picture; }

    QLabel *ModelPaintBox;
    QScrollArea *ScrollBox1;
    QComboBox *GeometryType;
    QLabel *GeometryImage;
    QSlider *ZoomRate;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;
    QPushButton *AgrosModelSaveButton;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
    QWidget *TabSheet4;
    std::array<TAgros2dFrame *, TAgrosModel::PanelCount> Frames{};
    QLineEdit *InsideAlpha;
    QLineEdit *OutsideAlpha;
    QLineEdit *FrameThickness;
    QLineEdit *FrameU;
    QLineEdit *FramePosition;
    QToolButton *FrameSpeedButton;
    QLineEdit *IsolationThickness;
    QLineEdit *IsolationThermalCond;
    QToolButton *IsolationSpeedButton;
    QComboBox *IsolationPos;
    QFileDialog *SaveDialog1;

    void GeometryTypeChange();
    void GeometryImagePaint();
    // Takes the fields into the model, rebuilds its geometry and paints it.
    void ModelPaintBoxPaint();
    void FrameSpeedButtonClick();
    void IsolationSpeedButtonClick();
    void AgrosModelSaveButtonClick();
    // The script of the model as the picture shows it into the file; after
    // writing, the user is told how to run it. An error reaches the user as
    // a message and the file is left as it was.
    bool SaveScript(const QString &fileName);
    void OkButtonClick();

    // The window data from their fields; false (the focus in the field) for
    // a number that does not parse, the fields before it taken.
    bool ReadWindowData();
    void WriteWindowData();

private:
    std::unique_ptr<Ui::TAgros2dForm> m_ui;
    std::unique_ptr<TAgrosModel> m_model;
    std::unique_ptr<TMultiPicture> m_picture;
    Panel *m_structure;
    bool m_ready = false;
};

// Runs the typed model dialog on the structure's model, modally where the
// user left it last; true when the user closed it with OK (the structure's
// model then holds the edit).
bool RunTypedModelDialog(QWidget *parent, Panel *panel);
// Installs it as the structure dialog's typed model dialog.
void RegisterTypedModelDialogs();
