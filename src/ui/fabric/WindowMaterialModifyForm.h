#pragma once

#include <QDialog>

#include <memory>

class Material;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TWindowMaterialModifyForm;
}

// The window values of a glazing, frame or spacer material: the values the
// window calculation offers for its parts.
class TWindowMaterialModifyForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 118;

    TWindowMaterialModifyForm(QWidget *owner, Material &material);
    ~TWindowMaterialModifyForm() override;

    QFrame *GlassPanel;
    QFrame *FramePanel;
    QFrame *DeviderPanel;
    QLineEdit *Ug;
    QLineEdit *g;
    QLineEdit *Uf;
    QLineEdit *FrameWidth;
    QLineEdit *Pszi;
    QLabel *StatusBar;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // Reads the panel of the type into the material and closes; a wrong
    // number keeps the dialog open with its message.
    void OKClick();
    void HelpClick();

private:
    std::unique_ptr<Ui::TWindowMaterialModifyForm> m_ui;
    Material &m_material;
};
