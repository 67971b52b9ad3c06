#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class OneTubeRadiator;
namespace Ui {
class TOneTubeRadiatorForm;
}

// One radiator of a one-pipe round: the room it serves and the power it is to
// give, its family, main type and size (automatic or the user's), its
// connection to the loop and, after a round calculation, what it gives at
// the temperature that reaches it. The dialog writes into the radiator it
// is given; its caller hands it a copy.
class TOneTubeRadiatorForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 177;

    TOneTubeRadiatorForm(QWidget *owner, OneTubeRadiator &radiator, bool showResults, const QString &roomName);
    ~TOneTubeRadiatorForm() override;

    void Refresh(bool fillTypes);
    bool ReadEdits();
    void ValueChanged();
    void RadiatorTypeChange();
    void ModifyRadiatorTypeClick();
    void ModifyConnectionClick();
    void ModifyTubeCoolingClick();
    void OKClick();

    QLabel *RoomName = nullptr;
    QLabel *RoomTemperature = nullptr;
    QLineEdit *PowerRequest = nullptr;
    QLabel *RadiatorFamily = nullptr;
    QLabel *RadiatorSubType = nullptr;
    QComboBox *RadiatorType = nullptr;
    QToolButton *ModifyRadiatorType = nullptr;
    QLabel *RecommendedRadiatorType = nullptr;
    QLineEdit *CorrectionFactor = nullptr;
    QLabel *Dimensions = nullptr;
    QLabel *ForwardTemperature = nullptr;
    QLabel *BackwardTemperature = nullptr;
    QLabel *Power = nullptr;
    QLabel *StreamFactor = nullptr;
    QLabel *kv = nullptr;
    QLabel *ConnectionInfo = nullptr;
    QLabel *Pressure = nullptr;
    QToolButton *ModifyConnection = nullptr;
    QLabel *TubeCoolingInfo = nullptr;
    QLabel *UsefulTubePower = nullptr;
    QLabel *UnusefulTubePower = nullptr;
    QToolButton *ModifyTubeCooling = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

    void reject() override;

private:
    std::unique_ptr<Ui::TOneTubeRadiatorForm> m_ui;
    OneTubeRadiator &m_radiator;
    bool m_showResults;
    QString m_typeAtOpening;
};

// The radiator's dialog on a copy, taken over on OK; true after OK.
bool ModifyOneTubeRadiator(QWidget *owner, OneTubeRadiator &radiator, bool showResults, const QString &roomName);
