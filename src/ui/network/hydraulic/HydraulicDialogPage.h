#pragma once

#include "hydraulics/network/HydraulicCalc.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class THydraulic;
class TListViewWithHeader;
class TResist;

// The hydraulic data of an element on its dialog's page. The dialog's design
// only places the controls and gives each a "Tag"; the page finds them by
// tag, wires their events, fills them, refreshes the calculated values while
// the user works and reads them back. Every operation tests a control for
// presence first, so a dialog that lacks some of them simply has fewer.
class THydraulicDialogPage : public QObject {
    Q_OBJECT
public:
    // Tags 1 to 74; entry i of the table is the control tagged i + 1.
    static constexpr int ControlCount = 74;

    explicit THydraulicDialogPage(THydraulic &hydraulic, QObject *parent = nullptr);
    ~THydraulicDialogPage() override;

    // Whether a network calculation is open in the main window, and in which
    // mode: the page then shows the calculated elements and locks names. By
    // default the program's state when the page is made.
    bool NetworkOpen = false;
    int NetworkStreamIndex = 0;
    // The context of the element's own calculation; by default the open
    // project's options.
    std::function<HydraulicCalcContext()> CalcContext;
    // The resistance dialogs the page opens, owned by its form: one
    // resistance's own, and the chooser on a copy of the list; true after
    // OK. They are the program's dialogs unless replaced.
    std::function<bool(QWidget *owner, TResist &resist)> ModifyResist;
    std::function<bool(QWidget *owner, std::vector<TResist> &resists)> SelectResists;

    THydraulic &Hydraulic() { return *m_h; }
    QWidget *Form() const { return m_form; }
    // The control of that tag on the bound page, or null.
    QWidget *Control(int tag) const;

    // Binds the form's tagged controls and their events, then fills the
    // editable values and shows the calculated ones.
    void FillDialogPage(QWidget *form);
    // The editable data into the controls; with keepNames the connection
    // names stay as they are.
    void FillDialogValues(bool keepNames);
    // The calculated values of the shown mode; refreshResists rebuilds the
    // resistance list rather than refreshing its rows.
    void UpdateDialogPage(bool refreshResists);
    // The controls into the data; false, with the message in the status
    // line, when a number does not read or, with checks, a check fails.
    bool ReadDialogPage(bool withChecks);

    // Reads the page, recalculates the element and refreshes the page.
    void PageValueChanged();
    void TubeTypeChange();
    void IsolationTypeChange();
    void ValveTypeChange(int valve);
    void FillTubeSizes(bool typeChanged);
    void FillIsolationSizes(bool typeChanged);
    void FillValveControls(int valve, bool typeChanged);
    void FillResistList(bool rebuild);
    void UpdateResistButtons();
    void ResistsListChange() { UpdateResistButtons(); }
    void ResistHeaderClick();
    void ResistAddClick();
    void ResistModifyClick();
    void ResistDeleteClick();
    // The element's settings through the macro manager: stored as a macro,
    // or taken from the chosen one on OK.
    void MakroButtonClick();
    // The device selection set in its dialog; after OK the type lists offer
    // what it selects, the element's types kept. Nothing is recalculated.
    void SelectionButtonClick();
    // Opens the home page in the button's hint; false when nothing opened.
    bool CataloguePageClick(QWidget *sender);
    // The tree picker for the type list of the button's tag (57 to 60).
    void StructuredTypeClick(int tag);
    // The hint of the label onto the clipboard.
    void HintDblClick(QWidget *sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class T>
    T *C(int tag) const
    {
        return qobject_cast<T *>(Control(tag));
    }
    TListViewWithHeader *ResistList() const;
    int ShownMode() const;
    int ValveCount() const;
    void SetText(int tag, const QString &text);
    void SetRed(int tag, bool red);
    void SetStatus(const QString &text);
    void Recalculate();
    // The presetting's imbalance row of a valve in the shown mode.
    void ShowImbalance(int valve, int mode, bool presetting);
    void FillTypeCombo(QComboBox *box, qint16 deviceType, const QString &type, quint16 usageMask, bool byUsage);
    void WireEvents();

    THydraulic *m_h;
    QWidget *m_form = nullptr;
    std::array<QWidget *, ControlCount> m_controls{};
    // The connections made when the page was bound, undone on rebinding.
    QList<QMetaObject::Connection> m_connections;
};

// The current-language text of the automatic size entry.
QString AutoSizeText();

// What the type lists of the page offer and the dialog behind its selection
// button: the program installs its device selection set's. Without them the
// lists offer the device database's whole lists and the button does nothing.
struct HydraulicPageCatalogue {
    // The sorted names of a device type; byUsage: only those whose usage
    // mask shares a bit with usageMask.
    std::function<QStringList(qint16 deviceType, bool byUsage, quint16 usageMask)> Names;
    // Edits the selection set; true after OK.
    std::function<bool(QWidget *owner)> EditSelectionSet;
};
void SetHydraulicPageCatalogue(HydraulicPageCatalogue catalogue);

// Makes the macro manager's hydraulic macros (kind 0) hydraulic data sets.
void RegisterHydraulicMakro();
