#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
namespace Ui {
class TGlassTableForm;
}

// The picker of standard glazing and shading values on two pages: the
// Hungarian standard's table of glass factors and shading factors by the
// colour of the shading device, and the decree's table of g values and
// shading factors. The rows are texts of the language files; a table whose
// texts are missing leaves its list empty and says so under it.
// The selections are kept for the program's run (not stored).
class TGlassTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 125;

    explicit TGlassTableForm(QWidget *owner);
    ~TGlassTableForm() override;

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QTreeWidget *GlassList;
    QComboBox *ShadowModeComboBox;
    QRadioButton *ReflectionMode0;
    QRadioButton *ReflectionMode1;
    QRadioButton *ReflectionMode2;
    QRadioButton *ReflectionMode3;
    QTreeWidget *ShadowList;
    QLabel *TableMissing1;
    QTreeWidget *EPBDGlassList;
    QComboBox *EPBDShadowModeComboBox;
    QTreeWidget *EPBDShadowList;
    QLabel *TableMissing2;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    // The results, read by the caller after OK.
    float GlassFactor = 0;
    float ShadowFactor = 1;
    float ShadowFactors[4] = {1, 1, 1, 1};

    // The shading mode of the active page (0 none, 1 and 2 the two lists).
    int GetShadowMode() const;
    // Takes the choice into a dialog's glazing fields, 3 significant digits
    // each: with withGlass the glass factor into nu and its g value into g;
    // the shading mode, and the shading factor (1 without shading).
    void WriteChoice(QLineEdit *nu, QLineEdit *g, QComboBox *shadowMode, QLineEdit *shadowFactor,
                     bool withGlass = true) const;

    void OKClick();
    void HelpClick();
    void ShadowModeChanged();
    void EPBDShadowModeChanged();

    // The number at the start of a table text as the C library reads it:
    // "." is the decimal point, the first other character ends the number,
    // and a text without a number reads 0.
    static float TableNumber(const QString &text);

private:
    void FillGlassList();
    void FillShadowList(int mode);
    void FillEPBDGlassList();
    void FillEPBDShadowList(int mode);
    void ShowMissingTables();

    std::unique_ptr<Ui::TGlassTableForm> m_ui;
    int m_shadowMode = 0;
    int m_epbdShadowMode = 0;
};
