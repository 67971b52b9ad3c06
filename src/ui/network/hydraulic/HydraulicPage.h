#pragma once

#include <QWidget>

#include <vector>
#include <memory>

class QScrollArea;

namespace Ui {
class THydraulicPage;
}

// The hydraulic page that element dialogs place on a page of their own: the
// connection points, pipe, insulation, two valves, pressures, the local
// resistances and the calculated values, each control carrying its "Tag".
// A dialog whose element has no use for some of them removes them; the
// status line is the dialog's own (tag 34).
class THydraulicPage : public QWidget {
    Q_OBJECT
public:
    // Only the floor-heating circuit's page has the length rows: the
    // calculated length, the addition for its connections (in % or m), and
    // the length itself as a label, the sum the calculation works with.
    // Every other element's page has the length edit alone.
    enum PageKind { ElementPage, CircuitPage };
    explicit THydraulicPage(QWidget *parent = nullptr, PageKind kind = ElementPage);
    ~THydraulicPage() override;

    // Deletes the controls of those tags, so that the page lacks them.
    void RemoveControls(const std::vector<int> &tags);
    // The tags the radiator dialog has no use for: the cooling pressures
    // and the mode radios.
    static std::vector<int> RadiatorLacks() { return {61, 62, 63, 64}; }
    // The floor-heating circuit shows its register resistance where other
    // elements show their emitter's loss (the value of tag 48): the value is
    // named "Registerdp" and captioned as the registers' resistance.
    void ShowRegisterResistance();

private:
    void MakeCircuitLength();

    std::unique_ptr<Ui::THydraulicPage> m_ui;
};

// A new hydraulic page at the end of a dialog page's layout, inside a scroll
// area: the page's many rows scroll where the screen is low.
THydraulicPage *AddScrolledHydraulicPage(QWidget &dialogPage);

// Keeps the dialog at least as wide as the page its scroll area holds, with
// the room of the vertical scroll bar, where the screen has the room: the
// page's two columns, their units at the right, never scroll sideways.
void KeepDialogAsWideAsPage(QWidget &dialog, QScrollArea &scroll);
