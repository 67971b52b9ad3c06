#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QWidget;
class TDataModuleForm;
class TLayerLambdaModifier;
namespace Ui {
class TLayerLambdaModifierForm;
}

// The conversion of a layer's conductivity to design conditions after
// MSZ EN ISO 10456: a temperature, a moisture and an ageing factor, each
// calculated or given, with picks from the correction tables of the material
// database. Once loaded, every handled change is stored into the modifier
// at once; the caller hands it a copy and takes the copy over on OK.
class TLayerLambdaModifierForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 120;

    // The picks come from the material database given, or the program's.
    TLayerLambdaModifierForm(QWidget *owner, TLayerLambdaModifier &modifier, TDataModuleForm *materials = nullptr);
    ~TLayerLambdaModifierForm() override;

    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *Button3;
    QLabel *StatusBar;
    QCheckBox *UseTempCorrection;
    QCheckBox *UseHumidityCorrection;
    QCheckBox *UseAgeCorrection;
    QGroupBox *TempGroupBox;
    QGroupBox *HumidityGroupBox;
    QGroupBox *AgeGroupBox;
    QLineEdit *TempComment;
    QToolButton *TempSpeedButton;
    QRadioButton *CalcTempCorrection;
    QRadioButton *GiveTempCorrection;
    QLineEdit *fT;
    QLineEdit *T1;
    QLineEdit *T2;
    QLineEdit *GivedFT;
    QLineEdit *HumidityComment;
    QToolButton *HumiditySpeedButton;
    QRadioButton *CalcHumidityCorrection;
    QRadioButton *GiveHumidityCorrection;
    QComboBox *HumidityType;
    QLineEdit *fm;
    QLineEdit *m1;
    QLineEdit *m2;
    QLineEdit *GivedFm;
    QLabel *Label17;
    QLabel *Label19;
    QLabel *Label20;
    QLabel *Label21;
    QLabel *Label23;
    QLineEdit *AgeComment;
    QToolButton *AgeSpeedButton;
    QLineEdit *GivedFa;

    void OkButtonClick();
    void ValueChanged();
    // Updates the controls' states; with store the modifier is rebuilt from
    // the controls first. False when a number is wrong or a factor cannot
    // stand (a calculated one without a positive coefficient, a given one
    // below 1).
    bool UpdateModifier(bool store);
    // The correction rows of the material database held by materials of the
    // data-entry type kind (7 temperature, 8 moisture, 9 ageing), under their
    // groups and materials; only the rows (data 1) can be picked.
    void FillCorrectionTree(QTreeWidget *tree, int kind) const;
    // The picks: the picked row's text and its material's name, as the tree
    // picker gives them after OK.
    void TempPicked(const QString &text, const QString &material);
    void HumidityPicked(const QString &text, const QString &material);
    void AgePicked(const QString &text, const QString &material);

private:
    // Opens the tree picker at the comment edit; true with the picked row.
    bool Pick(QLineEdit *at, int kind, QString &text, QString &material);

    std::unique_ptr<Ui::TLayerLambdaModifierForm> m_ui;
    TLayerLambdaModifier &m_modifier;
    TDataModuleForm *m_materials;
    bool m_loaded = false;
};
