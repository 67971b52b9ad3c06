#pragma once

#include "energy/systems/AirCanal.h"
#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/StokerItem.h"
#include "platform/HttpClient.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressDialog;
class QPushButton;
class QTreeWidget;
class QWidget;
class TEnergyItem;
class TListViewWithHeader;
class TProjektOptions;

// What the energy-system dialogs share: number texts, reading an edit with a
// message that names its field, the generator editor, the loss choices with
// their missing-table note, the source list and the list headers.

// General format with the digits, "." as the decimal point.
QString EnergyNumber(double value, int digits = 5);
// A yearly energy in kWh/a, MWh/a above 1000 and GWh/a above 1000000.
QString EnergyTotalText(double kWhPerYear);
// A figure per floor area and year with the program's two decimals, in
// kWh/m²a (as the unit and the certificate show it).
QString EnergySpecificText(double kWhPerSquareMetreYear);
// A geographical position as "latitude; longitude" in degrees: rounded to 5
// decimals (about a metre, the precision a stored float keeps), trailing
// zeros dropped, so that 19°03' shows as 19,05 and not 19,049999.
QString GeoPositionText(double latitude, double longitude);
// The result labels of a system's dialog under these names, each with its
// caption: the specific primary energy, its sustainable share, the yearly
// total.
struct TSystemResultLabels {
    QLabel *SpecificPrimerEnergyCaption = nullptr, *SpecificPrimerEnergy = nullptr;
    QLabel *SusCaption = nullptr, *Sus = nullptr;
    QLabel *PrimerEnergyCaption = nullptr, *PrimerEnergy = nullptr;
};

template <class Ui>
TSystemResultLabels SystemResultLabels(Ui &ui)
{
    return {ui.SpecificPrimerEnergyCaption, ui.SpecificPrimerEnergy, ui.SusCaption,
            ui.Sus,                         ui.PrimerEnergyCaption,  ui.PrimerEnergy};
}

// Shows the results of a calculation, or none: "-" for a system that lacks a
// choice, with what it lacks as the tip. A figure the calculation of the
// system's rules does not give (TEnergyItem::SpecificFiguresGiven; the
// total is the area times the specific primary energy) is no result: it is
// hidden with its caption and holds no text, as the dialogs hide what does
// not belong to the rules.
void ShowSystemResults(const TSystemResultLabels &labels, const TEnergyItem &item, bool calculated,
                       const QString &total);

// Adds the edited system's name to the dialog's (translated) title:
// "<title> - <name>"; the title stays as it is for a system without a name.
void ShowSystemNameInTitle(QWidget &dialog, const QString &name);

// The caption of the label whose buddy the edit is, without a trailing
// colon; the object name when there is none.
QString FieldCaption(QLineEdit *edit);
// ReadEditValue (mode as ParseValue's) whose error names the field: the
// message is the field's caption, ": " and the reader's text. An empty field
// is refused too.
float ReadField(QLineEdit *edit, int mode);
// Refuses the field's value by a range check: the focus goes into the field
// and the error is its caption, ": " and IDS_WRONGVALUE.
[[noreturn]] void RefuseField(QLineEdit *edit);

// The popup menu of the typical fan efficiencies (IDS_FANEFFICIENCIES):
// choosing an entry puts the word before its last blank, the percentage,
// into the edit; the value is taken at the edit's next reading.
QMenu *CreateFanEfficiencyMenu(QWidget *owner, QLineEdit *efficiency);

// A web request's progress over a dialog: a window-modal progress box that
// lets the user cancel the request.
class TRequestProgress : public HttpProgress {
public:
    TRequestProgress(QWidget *owner, const QString &textKey) : m_owner(owner), m_textKey(textKey) {}
    ~TRequestProgress() override;
    void Started(const QUrl &url) override;
    bool Progress(qint64 received, qint64 total) override;
    void Finished() override;

private:
    QWidget *m_owner;
    QString m_textKey;
    QProgressDialog *m_progress = nullptr;
};

// The list header of a list: its object name, layout and registry name, the
// program's list font and the column order stored under the product key.
void SetUpEnergyList(TListViewWithHeader *list, const char *headerName, const char *format, const char *registry);
// A click on the list's header opens its column settings; when they change,
// refill fills the list anew.
void RefillOnColumnChange(TListViewWithHeader *list, const std::function<void()> &refill);
// The consumption record's rows (the sum row last) into the list.
void FillConsumptionList(TListViewWithHeader *list, const TEnergyConsumption &consumption,
                         const TProjektOptions *options, float area);

// The energy sources a norm offers, in list order; the source at the
// current entry (-1 none); selects the entry of a source.
void FillEnergySourceCombo(QComboBox *combo, int norm);
int EnergySourceFromCombo(const QComboBox *combo, int norm);
void SelectEnergySourceInCombo(QComboBox *combo, int source, int norm);

// The entry index of a keyed tree's selected leaf, -1 for none or a group.
int SelectedTreeRow(const QTreeWidget *tree);
// Selects the leaf of the row (nothing for -1), opening its groups and
// scrolling the tree to it.
void SelectTreeRow(QTreeWidget *tree, int row);

// Names the leaves of a tree filled from the keyed list by their entry's
// text (the part after the last ';'), with "table missing" beside the rows
// whose values the families do not have under the rule flag.
void LabelLossRows(QTreeWidget *tree, const QString &listKey, int mode, const QList<int> &families);

// A loss term chosen from a list or typed by the user: the tree of its
// rows, the two radio buttons, the panel with the description, the value
// edit(s) and the note beside the choice that tells when the chosen row's
// table is missing (it then evaluates to 0).
struct TLossChoice {
    QTreeWidget *Tree = nullptr;
    QAbstractButton *FromTable = nullptr;
    QAbstractButton *FromUser = nullptr;
    QWidget *DescriptionPanel = nullptr;
    QLineEdit *Description = nullptr;
    QList<QLineEdit *> Values;
    QList<int> Families; // one per value
    QLabel *Missing = nullptr;
    QString ListKey{};
    int LabelledMode = -1;

    // Fills the tree from the keyed list and shows the stored choice.
    void Show(const QString &listKey, int type, bool user, const QString &description, const QList<float> &values);
    // Reads the choice: with the user radio the description and values (any
    // sign), then userBit added to the flags; from the table the selected
    // row and its values at the area. The controls follow the
    // choice. True for the user's values; a typed value that does not read
    // raises its error.
    bool Read(int mode, double area, qint16 &type, qint16 &userFlags, qint16 userBit, QString &description,
              QList<float *> values);
    // Names the rows for the rule flag (once per flag).
    void LabelRows(int mode);
    // Whether a row (or the user's value) is given.
    static bool IsGiven(bool user, int type) { return user || type >= 0; }
};

// Shows, in a note label, which table of the chosen row is missing: empty
// and hidden when every family has the record.
void ShowMissingRecord(QLabel *note, int mode, const QList<int> &families, int row);

// The generator editor of the heating, hot-water, cooling and ventilation
// dialogs over its named controls, and the generator list with its three
// buttons.
struct TStokerEditorControls {
    QLineEdit *Share = nullptr;
    QComboBox *Source = nullptr;
    QTreeWidget *Tree = nullptr;
    QAbstractButton *FromTable = nullptr;
    QAbstractButton *FromUser = nullptr;
    QLabel *DescriptionLabel = nullptr;
    QLineEdit *Description = nullptr;
    QLineEdit *Ck = nullptr;
    QLineEdit *qkv = nullptr;
    QWidget *ePanel = nullptr;
    QLineEdit *e = nullptr;
    QLabel *EsusLabel = nullptr;
    QLineEdit *Esus = nullptr;
    QAbstractButton *NoAux = nullptr;       // may be null
    QWidget *CogenerativePanel = nullptr;   // may be null
    QAbstractButton *Cogenerative = nullptr;
    QLineEdit *Efficiency = nullptr;
    QLabel *Missing = nullptr;
    TListViewWithHeader *List = nullptr;
    QPushButton *Add = nullptr;
    QPushButton *Modify = nullptr;
    QPushButton *Delete = nullptr;
};

// The editor's controls of a form under their common names (alfak,
// EnergySourceType, CkTreeView ...), with the no-auxiliary box and the
// cogeneration panel where the form has them.
template <class Ui>
TStokerEditorControls GeneratorEditorControls(Ui &ui)
{
    TStokerEditorControls c;
    c.Share = ui.alfak;
    c.Source = ui.EnergySourceType;
    c.Tree = ui.CkTreeView;
    c.FromTable = ui.CkFromTable;
    c.FromUser = ui.CkFromUser;
    c.DescriptionLabel = ui.CkLabel;
    c.Description = ui.CkDescription;
    c.Ck = ui.Ck;
    c.qkv = ui.qkv;
    c.ePanel = ui.ePanel;
    c.e = ui.e;
    c.EsusLabel = ui.EsusLabel;
    c.Esus = ui.Esus;
    if constexpr (requires { ui.Notqkv; })
        c.NoAux = ui.Notqkv;
    if constexpr (requires { ui.Cogenerative; }) {
        c.CogenerativePanel = ui.CogenerativePanel;
        c.Cogenerative = ui.Cogenerative;
        c.Efficiency = ui.Efficiency;
    }
    c.Missing = ui.CkMissing;
    c.List = ui.StokersList;
    c.Add = ui.AddStoker;
    c.Modify = ui.ModifyStoker;
    c.Delete = ui.DeleteStoker;
    return c;
}

class TStokerEditor {
public:
    TStokerEditor(const TStokerEditorControls &controls, QList<TStokerItem> &list, int ckFamily, int qkvFamily,
                  qint16 type, qint16 noAuxType, const QString &treeKey, int norm);

    // What a reading of the editor's values that fails leaves in the
    // dialog. Recheck: the error goes into the status line and the dialog's
    // checks run all the same (the first of them that fails then stands
    // there); a reading that succeeds clears the status line first.
    // KeepError: the error stays in the status line, the checks run after a
    // reading that succeeds only.
    enum class ReadFailure { Recheck, KeepError };
    // The editor's controls wired on the dialog (owner): the values, the
    // choice and the row read the editor, the source and its factors read
    // the source, the buttons add, modify and delete, a list row selected
    // or double-clicked is loaded; after each the dialog's controls follow
    // (updateControls). An error goes into the status line.
    void Connect(QWidget *owner, QLabel *status, const std::function<void()> &updateControls, ReadFailure failure);

    TStokerItem Edited;
    // Called after the list changed (add, modify, delete): the dialog
    // recalculates.
    std::function<void()> Changed;
    // The area the tables are looked up at.
    std::function<double()> Area;
    std::function<int()> Mode;

    // Reads the editor into Edited; false when a value does not read (the
    // error is raised).
    void Read();
    // The source choice; fromControl when the user changed a factor edit.
    void SourceChanged(bool fromControl);
    // Loads a list row into the editor, which shows at once what the row
    // is: the value edits and the description for a user-defined one, the
    // tree with its row selected for a table row.
    void Load(int row);
    // Shows the user's values (editable) or the table tree.
    void ShowChoice(bool user);
    // Loads the list's selected row into the editor, so that its source,
    // row and values show and it can be modified; nothing without a
    // selection.
    void LoadSelected();
    void Add();
    void ModifySelected();
    void DeleteSelected();
    void FillList(bool rebuild);
    void UpdateButtons();
    // The sum of the listed shares, or the editor's share alone when the list
    // is empty and the editor's generator is complete.
    float ShareSum() const;
    // OK on an empty list: the editor's generator becomes the only one when
    // it is complete and its share is exactly 1; false otherwise.
    bool TakeEditedAsOnly();
    // OK's first step in a dialog of generators: an empty list takes the
    // editor's generator as its only one. False, with the reason in the
    // status line (refusal: the text of that key), when the dialog must stay
    // open.
    bool TakeEditedOnOk(QLabel *status, const char *refusal = "IDS_HEATINGENERGYERRORS+2");
    bool Ready = false;

private:
    qint16 EditedType() const;
    // Names the generator rows for the current rule flag and auxiliary
    // choice (once per change).
    void LabelRows();
    TStokerEditorControls m_c;
    QList<TStokerItem> &m_list;
    int m_ckFamily, m_qkvFamily;
    qint16 m_type, m_noAuxType;
    int m_norm;
    QString m_treeKey;
    int m_labelled = -1;
};

// The area the dialogs look their tables up at: the system's characteristic
// area, else its own, else the building's.
double EnergyLookupArea(float totalArea, float systemArea, double defaultArea);

// Runs a reader of the dialog's fields; false, with the error in the status
// line, when a field does not read.
bool ReadIntoStatus(QLabel *status, const std::function<void()> &read);

// Makes the list's row at the position, or the last one before it, current
// and selected, and gives the list the focus (after a row was deleted).
void SelectRowNear(QTreeWidget *list, int row);

// A button of a list's editor enabled when it can act, otherwise greyed
// with a tooltip that says what it waits for: a row chosen in the list
// (selectionNeeded), and the values the editor still lacks (missing, each
// named as the language's list names it); enabled, it shows its own tip.
void EnableOrSayWhy(QPushButton *button, bool selectionNeeded, bool selected, const QStringList &missing);

// The duct editor of the ventilation and cooling dialogs over its named
// controls, and the duct list with its buttons. A ventilation system's ducts
// have the air and surrounding temperatures of both seasons and count the
// heating season's loss, the cooling season's gain or both (the two boxes);
// a cooling system's have those of the cooling season (the heating season's
// edits and the boxes are null) and count its gain.
struct TDuctEditorControls {
    QAbstractButton *Round = nullptr, *Rectangular = nullptr;
    // The sizes (diameter, sides), the insulation's thickness and
    // conductivity, the length and the air's speed.
    QLineEdit *d = nullptr, *A = nullptr, *B = nullptr;
    QLineEdit *Thickness = nullptr, *HeatingCond = nullptr, *Length = nullptr, *Speed = nullptr;
    // The air's and the surroundings' temperatures of the heating season,
    // then of the cooling season.
    QLineEdit *AirTemp = nullptr, *OutsideTemp = nullptr;
    QLineEdit *AirTempSummer = nullptr, *OutsideTempSummer = nullptr;
    QAbstractButton *HeatingLoss = nullptr, *CoolingGain = nullptr;
    TListViewWithHeader *List = nullptr;
    QPushButton *Add = nullptr, *Modify = nullptr, *Delete = nullptr;
};

// The editor's controls of a form under their common names (Circle, d,
// Thickness, AirCanalsList ...): a ventilation form's temperatures of both
// seasons with their boxes, a cooling form's AirTemp and OutsideTemp of the
// cooling season.
template <class Ui>
TDuctEditorControls DuctEditorControls(Ui &ui)
{
    TDuctEditorControls c;
    c.Round = ui.Circle;
    c.Rectangular = ui.Square;
    c.d = ui.d;
    c.A = ui.A;
    c.B = ui.B;
    c.Thickness = ui.Thickness;
    c.HeatingCond = ui.HeatingCond;
    c.Length = ui.Length;
    c.Speed = ui.Speed;
    if constexpr (requires { ui.AirTempWinter; }) {
        c.AirTemp = ui.AirTempWinter;
        c.OutsideTemp = ui.OutsideTempWinter;
        c.AirTempSummer = ui.AirTempSummer;
        c.OutsideTempSummer = ui.OutsideTempSummer;
        c.HeatingLoss = ui.CalcHeatingPowerLoss;
        c.CoolingGain = ui.CalcCoolingPowerLoss;
    } else {
        c.AirTempSummer = ui.AirTemp;
        c.OutsideTempSummer = ui.OutsideTemp;
    }
    c.List = ui.AirCanalsList;
    c.Add = ui.AddAirCanal;
    c.Modify = ui.ModifyAirCanal;
    c.Delete = ui.DeleteAirCanal;
    return c;
}

class TDuctEditor {
public:
    // The edited duct is the dialog's.
    TDuctEditor(const TDuctEditorControls &controls, QList<TAirCanal> &ducts, TAirCanal &edited);

    // Off while the dialog is set up and while the editor shows a duct.
    bool Ready = false;

    // The controls wired on the dialog (owner): the values, the shape and
    // the boxes read the editor (an error goes into the status line), Add
    // and Modify list it, a change of the list's selection lets the
    // dialog's controls follow (controlsChanged, as after every reading).
    // After the list changed the dialog recalculates (changed). Delete and
    // a double click are the dialog's.
    void Connect(QWidget *owner, QLabel *status, const std::function<void()> &controlsChanged,
                 const std::function<void()> &changed);
    std::function<void()> Changed;
    // The edited duct into the controls.
    void Show();
    // The controls into the edited duct: the shape enables its sizes.
    void Read();
    // A row of the list into the editor; false for no row.
    bool Load(int row);
    // Adds the edited duct; a loss or gain its temperatures cannot give is
    // refused with its message.
    void Add(QWidget *owner);
    void ModifySelected();
    // Deletes the list's current row and fills the list anew; the row's
    // position, or -1 without one (nothing is deleted).
    int DeleteSelected();
    void FillList();
    // Add (and Modify, with a duct selected) enabled for a duct of a size,
    // a speed and an insulation with its conductivity; Delete with a duct
    // selected.
    void UpdateButtons(bool selected);

private:
    TDuctEditorControls m_c;
    QList<TAirCanal> &m_ducts;
    TAirCanal &m_edited;
    QLabel *m_status = nullptr;
    std::function<void()> m_controlsChanged;
};

// The azimuth of a preset of the orientation lists ("45° DNy") or of a typed
// number (degrees); raises IDS_WRONGVALUE for a text that does not read.
float AzimuthOfText(const QString &text);
