#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/HydraulicOptions.h"
#include "storage/ProjektOptions.h"

#include <QPoint>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QTableWidget;
class TDataModuleForm;

namespace Ui {
class TProjektOptionsForm;
}

// What the project options dialog opens of other subsystems: the editor of
// the default point types and the air-tightness table picker (which answers
// the shielding coefficient and the height correction factor as texts).
// Without one the button says that it is not available.
struct ProjektOptionsFormHooks {
    std::function<bool(QWidget *owner, std::vector<TPointTypeRuleItem> &rules)> EditPointRules;
    std::function<bool(QWidget *owner, QString &eFactor, QString &epsilon)> PickN50Factors;
};
ProjektOptionsFormHooks SetProjektOptionsFormHooks(ProjektOptionsFormHooks hooks);

// The project options dialog. It edits the options it is given (the caller
// hands it a working copy and takes the copy over on OK). OK stops at the
// first value that does not read, with the error in the status line and the
// field focused; the caller's options are untouched until OK succeeds.
class TProjektOptionsForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 101;

    // project: where the hydraulic pages find the project's macros (none
    // when null).
    TProjektOptionsForm(QWidget *owner, TProjektOptions &options, TDataModuleForm *project = nullptr);
    ~TProjektOptionsForm() override;

    void ShowOptions();
    // All controls into the options; false after the first value that does
    // not read (the values before it are taken).
    bool ApplyOptions();
    void UpdateLimitCombos();
    void ShowEnergySources();
    bool ApplyEnergySources();
    // Set by OK: a value the room and building calculations depend on for
    // their climate or rule set changed.
    bool ClimateChanged() const { return m_climateChanged; }

    void OKClick();
    void CancelClick();
    void LoadButtonClick();
    void SaveButtonClick();
    void FillSummerMeteorologyTableButtonClick();
    void SummerMeteorologyUserDefinedClick();
    void SummerMeteorologySaveButtonClick();
    void SummerMeteorologyNameClicked(const QString &name);
    void EPBDCalculationNormChange();
    void ByEN12831Click();
    void Button1Click();
    void LoadUniqueEnergeticMetClick();
    void EnergySourcesSaveButtonClick();
    void EnergySourcesLoadButtonClick();
    void LoadSunCalcButtonClick();
    void AddPointTypeRulesClick();
    // page: 0 radiators ... 5 sections.
    void MediumChange(int page);
    void ValveTypeChange(int page, int valve);
    void TreeButtonClick(int page, int slot);

    // The dialog page shown first in this run: the one it was last closed on.
    static int RememberedOptionsPage();

    void done(int result) override;

    // The mime type of a dragged name macro ("$H").
    static QString NameMacroMimeType();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HydraulicPage {
        HydraulicOptionsKind Kind;
        std::array<QWidget *, 23> Controls{};
        QComboBox *Combo(int slot) const;
        QLineEdit *Edit(int slot) const;
    };
    void BindHydraulicPages();
    void FillHydraulicPage(int page);
    void ReadHydraulicPage(int page);
    void FillValveModes(QComboBox *modes, const QList<int> &allowed, int selected);
    void ShowStatus(const QString &text);
    void RememberPage();
    QTableWidget *SummerTable() const;

    std::unique_ptr<Ui::TProjektOptionsForm> m_ui;
    TProjektOptions &m_options;
    TDataModuleForm *m_project;
    std::unique_ptr<HydraulicDeviceLists> m_lists;
    std::array<HydraulicPage, HydraulicOptionsKindCount> m_pages;
    TProjektOptions::HeatingStruct m_heatingSnapshot;
    TProjektOptions::MeteorologyStruct m_meteorologySnapshot;
    TProjektOptions::EnergeticStruct m_energeticSnapshot;
    // The summer table shows the built-in design day for a project without a
    // profile of its own.
    bool m_summerShownBuiltin = false;
    bool m_climateChanged = false;
    // The name macro of the label last pressed, until it is dropped.
    QString m_dragMacro;
    QPoint m_dragStart;
    QList<QObject *> m_macroLabels;
    QList<QObject *> m_connectionEdits;
};

// Runs the dialog on a copy of the options, which replaces them on OK; true
// on OK, with climateChanged set from the dialog.
bool RunProjektOptionsDialog(QWidget *owner, TProjektOptions &options, TDataModuleForm *project,
                             bool &climateChanged);
