#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
namespace Ui {
class TAbsorptionTableForm;
class TBuTableForm;
class TdUTableForm;
class TdUtbTableForm;
class Tv2TableForm;
class TAreaForm;
class TSelectSizesForm;
}

// The small pickers of the boundary, structure, gain and floor-heating
// dialogs. The list pickers take their rows from the language (a key
// followed by the row number, up to the first missing row); a table the
// language lacks leaves the list empty and says so under it. Each keeps the
// last choice for the rest of the run and opens on it again; a remembered
// row beyond the list falls back to its last row. OK is enabled only while
// a row is selected.

// The number at the front of a table text: "." is the decimal point, the
// first other character ends it, and a text without one reads 0.
float PickerTableNumber(const QString &text);
// The rows of a list table in the language: key + "0", key + "1", ...
QStringList PickerTableRows(const QString &key);

// Solar absorption and emission of outer surface finishes.
class TAbsorptionTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 156;
    explicit TAbsorptionTableForm(QWidget *owner);
    ~TAbsorptionTableForm() override;

    QTreeWidget *ItemList;
    QLabel *TableMissing;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    float Absorption = 0;
    float Emission = 0;

    void OKClick();
    // The remembered row of the run.
    static int &Remembered();

private:
    std::unique_ptr<Ui::TAbsorptionTableForm> m_ui;
};

// Temperature-correction factors b_u of the unheated space beyond a
// structure; heading rows (without a winter value) cannot be chosen.
class TBuTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 170;
    explicit TBuTableForm(QWidget *owner);
    ~TBuTableForm() override;

    QTreeWidget *ItemList;
    QLabel *TableMissing;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    QString Winter;
    QString Summer;

    void OKClick();
    static int &Remembered();

private:
    std::unique_ptr<Ui::TBuTableForm> m_ui;
};

// Thermal-bridge correction factor of a structure by its kind and how
// strongly it is bridged.
class TdUTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 133;
    explicit TdUTableForm(QWidget *owner);
    ~TdUTableForm() override;

    QRadioButton *RateMode1;
    QRadioButton *RateMode2;
    QRadioButton *RateMode3;
    QTreeWidget *ValueList;
    QTreeWidget *RateList;
    QLabel *TableMissing;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    float Result = 0;

    void OKClick();
    static int &RememberedDegree();
    static int &RememberedRow();

private:
    std::unique_ptr<Ui::TdUTableForm> m_ui;
};

// The thermal-bridge correction dU_tb of a room boundary: the wall page by
// interrupted floors, walls and room volume, or the list of floors or of
// openings.
class TdUtbTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 143;
    enum Kind { WallPage = 0, FloorsList = 1, OpeningsList = 2 };

    explicit TdUtbTableForm(QWidget *owner);
    ~TdUtbTableForm() override;

    QWidget *WallSheet;
    QWidget *ListSheet;
    QComboBox *NumOfFloors;
    QComboBox *NumOfWalls;
    QRadioButton *SmallVolume;
    QRadioButton *BigVolume;
    QLabel *WallCorrectionValue;
    QTreeWidget *ItemList;
    QLabel *TableMissing;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    float Result = 0;

    void WallValueChange();
    void OKClick();
    // The wall table (floors 0-2, walls 0-2, volume above 100 m3); 0 outside.
    static float WallTableValue(int floors, int walls, bool bigVolume);
    // What the caller sets before it creates the dialog.
    static int &CurrentKind();
    static int &RememberedRow();

private:
    std::unique_ptr<Ui::TdUtbTableForm> m_ui;
    bool m_ready = false;
};

// The ventilation factor of ventilated luminaires.
class Tv2TableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 171;
    explicit Tv2TableForm(QWidget *owner);
    ~Tv2TableForm() override;

    QComboBox *Type;
    QComboBox *Place;
    QComboBox *Volume;
    QLabel *v2Label;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Help;

    float Result = 0;

    void ValueChange();
    // The table (lamp type 0-2, placement 0-2, air volume 0-3); 0 outside.
    static float TableValue(int type, int place, int volume);

private:
    std::unique_ptr<Ui::Tv2TableForm> m_ui;
    bool m_ready = false;
};

// The heating and cooling area of a new floor-heating field and its zone.
class TAreaForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 167;
    // wholeTargets: bit 0 the heating area, bit 1 the cooling area take the
    // whole area. The three pointers are read and, on OK, written.
    TAreaForm(QWidget *owner, int wholeTargets, bool withCooling, bool withoutZone, double maximumArea,
              qint16 *zoneType, double *coolingArea, double *heatingArea);
    ~TAreaForm() override;

    QLineEdit *HeatingArea;
    QLineEdit *CoolingArea;
    QLineEdit *AreaMax;
    QComboBox *ZoneTypes;
    QPushButton *AllArea;
    QPushButton *MaxForBooth;
    QPushButton *OK;
    QPushButton *Cancel;

    void AllAreaClick();
    void OKClick();
    void MaxForBoothClick();

private:
    bool ReadValues(double &heating, double &cooling, qint16 &zone);
    void Store(double heating, double cooling, qint16 zone);

    std::unique_ptr<Ui::TAreaForm> m_ui;
    int m_targets;
    double m_maximum;
    qint16 *m_zoneType;
    double *m_coolingArea;
    double *m_heatingArea;
};

// A check list of sizes that the caller fills and reads back.
class TSelectSizesForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 172;
    explicit TSelectSizesForm(QWidget *owner);
    ~TSelectSizesForm() override;

    QListWidget *SizeListBox;
    QPushButton *OKButton;
    QPushButton *Button1;
    QPushButton *AllButton;
    QPushButton *NothingButton;

    void AllButtonClick();
    void NothingButtonClick();
    void SizeListBoxClickCheck();

private:
    std::unique_ptr<Ui::TSelectSizesForm> m_ui;
};
