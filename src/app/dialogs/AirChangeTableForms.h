#pragma once

#include "KVDialog.h"

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
namespace Ui {
class Tn50OtherTableForm;
class TnSummerTableForm;
}

// The correction factors of the infiltration from the air tightness (n50):
// the shielding coefficient e from the building's shielding and the room's
// openings exposed to wind, and the height correction ε from the room's
// height above ground. The choices are remembered for the program run, also
// when the dialog is cancelled.
class Tn50OtherTableForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 140;

    explicit Tn50OtherTableForm(QWidget *owner);
    ~Tn50OtherTableForm() override;

    // e by shielding (row) and exposed openings (column), ε by height.
    static float ShieldingFactor(int place, int room);
    static float HeightFactor(int height);

    QComboBox *Place = nullptr;
    QComboBox *Room = nullptr;
    QComboBox *Height = nullptr;
    QLabel *eFactorLabel = nullptr;
    QLabel *EpsilonLabel = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

private:
    void ShowFactors();
    std::unique_ptr<Ui::Tn50OtherTableForm> m_ui;
};

// The air-change rate for judging the risk of summer overheating, from the
// night-ventilation table of the project's norm (the texts
// IDS_NSUMMERTYPES2023+n from norm 8 on, else IDS_NSUMMERTYPES+n; columns
// separated by ";"). The row is remembered for the program run on OK.
class TnSummerTableForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 132;

    TnSummerTableForm(QWidget *owner, qint16 norm);
    ~TnSummerTableForm() override;

    // The number at the start of the text after a row's last tab, "." as
    // the decimal point; 0 when it does not begin with one.
    static float RowValue(const QString &row);

    void OKClick();

    // Valid after OK.
    float AirChange = 0.0f;
    QTreeWidget *ItemList = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

private:
    std::unique_ptr<Ui::TnSummerTableForm> m_ui;
};

// The remembered choices of both pickers, 0 at program start.
struct AirChangeTableChoices {
    int Place = 0;
    int Room = 0;
    int Height = 0;
    int SummerRow = 0;
};
AirChangeTableChoices &RememberedAirChangeChoices();

// Shows the n50 picker; on OK the two factors as the labels show them.
bool RunTn50OtherTable(QWidget *owner, QString &e, QString &epsilon);
// Shows the summer picker for the norm; on OK the rate in general format
// with 3 significant digits.
bool RunTnSummerTable(QWidget *owner, qint16 norm, QString &airChange);
