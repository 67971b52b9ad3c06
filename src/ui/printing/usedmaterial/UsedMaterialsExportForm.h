#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class TUsedMaterial;
class TUsedMaterialChooser;

namespace Ui {
class TUsedMaterialsExportForm;
}

// The line chooser in front of the clipboard and cost-estimate exports: on
// OK the bill's Selected flags hold the lines chosen ("Mind": all of them).
class TUsedMaterialsExportForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 221;

    TUsedMaterialsExportForm(QWidget *owner, TUsedMaterial &bill);
    ~TUsedMaterialsExportForm() override;

    void OKClick();
    void HelpClick();

    TUsedMaterialChooser *Chooser = nullptr;

private:
    std::unique_ptr<Ui::TUsedMaterialsExportForm> m_ui;
    TUsedMaterial &m_bill;
};

// Runs the chooser modally with its stored placement (through the caller's
// modal runner when one is given); true on OK.
bool RunUsedMaterialsExportForm(QWidget *owner, TUsedMaterial &bill, const std::function<int(QDialog &)> &run = {});
