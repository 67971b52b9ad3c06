/*
 * Edits one radiator of a one-pipe round and shows what follows from each change.
 * ModifyOneTubeRadiator gives the form a working copy, and the form writes into it at once:
 * ReadEdits takes the two typed numbers, the other handlers take the chosen size, main type,
 * connection or tube cooling. Refresh runs the other way, applying the radiator's size rule and
 * then filling the labels from it. The nested dialogs get copies of their own, so cancelling one
 * leaves the radiator as it was. The caller's radiator changes only after OK.
 */
#include "OneTubeRadiatorForm.h"

#include "OneTubeRadiatorConnectionForm.h"
#include "TubeCoolingForm.h"

#include "ui_OneTubeRadiatorForm.h"

#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "hydraulics/emitters/OneTubeRadiator.h"
#include "storage/ProgramOptions.h"
#include "ui/network/elements/ElementFormHelpers.h"
#include "ui/network/sections/SectionDialogs.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

using emitterforms::FindRadiatorFamily;
using emitterforms::General;

// RadiatorTypeChange compares the chosen row with this translated text to tell the automatic
// choice from a size picked by the user.
QString AutoEntry()
{
    return Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
}

} // namespace

// The size is remembered before the first Refresh applies the type rule. If the rule then settles
// on another size, the result labels are blank from the start, because the results were calculated
// for the remembered one.
TOneTubeRadiatorForm::TOneTubeRadiatorForm(QWidget *owner, OneTubeRadiator &radiator, bool showResults,
                                           const QString &roomName)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TOneTubeRadiatorForm>()), m_radiator(radiator),
      m_showResults(showResults), m_typeAtOpening(radiator.Type)
{
    m_ui->setupUi(this);
    RoomName = m_ui->RoomName;
    RoomTemperature = m_ui->RoomTemperature;
    PowerRequest = m_ui->PowerRequest;
    RadiatorFamily = m_ui->RadiatorFamily;
    RadiatorSubType = m_ui->RadiatorSubType;
    RadiatorType = m_ui->RadiatorType;
    ModifyRadiatorType = m_ui->ModifyRadiatorType;
    RecommendedRadiatorType = m_ui->RecommendedRadiatorType;
    CorrectionFactor = m_ui->CorrectionFactor;
    Dimensions = m_ui->Dimensions;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    Power = m_ui->Power;
    StreamFactor = m_ui->StreamFactor;
    kv = m_ui->kv;
    ConnectionInfo = m_ui->ConnectionInfo;
    Pressure = m_ui->Pressure;
    ModifyConnection = m_ui->ModifyConnection;
    TubeCoolingInfo = m_ui->TubeCoolingInfo;
    UsefulTubePower = m_ui->UsefulTubePower;
    UnusefulTubePower = m_ui->UnusefulTubePower;
    ModifyTubeCooling = m_ui->ModifyTubeCooling;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();

    // An empty roomName falls back to the name stored in the radiator.
    RoomName->setText(roomName.isEmpty() ? radiator.RoomName : roomName);
    RoomTemperature->setText(General(radiator.RoomTemperature, 3) + QStringLiteral(" °C"));
    PowerRequest->setText(General(radiator.PowerRequest, 6));
    CorrectionFactor->setText(General(radiator.CorrectionFactor, 3));
    Refresh(true);

    for (QLineEdit *edit : {PowerRequest, CorrectionFactor})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // refilling the list in Refresh does not lead back into this handler.
    connect(RadiatorType, &QComboBox::activated, this, [this] { RadiatorTypeChange(); });
    connect(ModifyRadiatorType, &QToolButton::clicked, this, [this] { ModifyRadiatorTypeClick(); });
    connect(ModifyConnection, &QToolButton::clicked, this, [this] { ModifyConnectionClick(); });
    connect(ModifyTubeCooling, &QToolButton::clicked, this, [this] { ModifyTubeCoolingClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TOneTubeRadiatorForm::~TOneTubeRadiatorForm() = default;

// Carries the radiator's state into the controls. fillTypes also rebuilds the size list, which is
// needed only when family or main type may have changed; the typed fields are left alone.
void TOneTubeRadiatorForm::Refresh(bool fillTypes)
{
    OneTubeRadiator &r = m_radiator;
    RadiatorFamily->setText(TranslateText(r.Family));
    RadiatorSubType->setText(TranslateText(r.SubType));
    const RadiatorDBItem *item = FindRadiatorFamily(r.Family);
    if (item) {
        if (fillTypes) {
            const QSignalBlocker block(RadiatorType);
            RadiatorType->clear();
            RadiatorType->addItems(item->SubTypeNames(r.SubType, true));
            // No given size selects row 0, and so does a given size the list does not hold, for
            // which findText returns -1.
            const int at = r.GivedType.isEmpty() ? 0 : RadiatorType->findText(r.GivedType);
            RadiatorType->setCurrentIndex(at > 0 ? at : 0);
        }
    } else if (fillTypes) {
        RadiatorType->clear();
    }
    // Has to come before the lines below, which read the size and the recommendation from the
    // radiator.
    r.ApplyTypeRule();
    QString dimensions;
    if (item && !r.Type.isEmpty()) {
        // A size the family does not know gives a negative index, and the dimensions stay empty.
        const int index = item->FindSubType(r.Type);
        if (index >= 0) {
            qint16 length = 0, height = 0, width = 0;
            item->GetSubTypeDimensions(index, length, height, width);
            dimensions = QString::number(length) + QLatin1Char('x') + QString::number(height) + QLatin1Char('x') +
                         QString::number(width) + QStringLiteral(" mm");
        }
    }
    Dimensions->setText(dimensions);
    RecommendedRadiatorType->setText(r.RecommendedType);
    // The factor is stored as a fraction: 0.35 is shown as 35 %.
    StreamFactor->setText(General(r.Connection.StreamFactor * 100, 4) + QStringLiteral(" %"));
    kv->setText(General(r.Connection.kv, 4));
    ConnectionInfo->setText(r.Connection.GetValveText());
    TubeCoolingInfo->setText(r.TubeCooling.GetLengthText());
    QLabel *results[] = {ForwardTemperature, BackwardTemperature, Power, Pressure, UsefulTubePower, UnusefulTubePower};
    if (!m_showResults)
        return;
    // The results are not recalculated here. They are shown only while the size is the one at
    // opening, so choosing another size clears them and going back to the first brings them back.
    if (r.Type == m_typeAtOpening) {
        const ModeData &d = r.GetHydraulic().Modes[0];
        ForwardTemperature->setText(General(d.Medium.ForwardTemperature, 3) + QStringLiteral(" °C"));
        BackwardTemperature->setText(General(d.Medium.BackwardTemperature, 3) + QStringLiteral(" °C"));
        Power->setText(General(d.Power, 6) + QStringLiteral(" W"));
        Pressure->setText(General(r.Connection.Pressure, 6) + QStringLiteral(" Pa"));
        UsefulTubePower->setText(General(r.UsefulPower, 4) + QStringLiteral(" W"));
        UnusefulTubePower->setText(General(r.UnusefulPower, 4) + QStringLiteral(" W"));
    } else {
        // Those values belong to the size at opening.
        for (QLabel *label : results)
            label->clear();
    }
}

// Reads both fields before storing either, so an entry that fails to parse leaves the radiator
// with its old pair of values. The error is shown to the user and false returned.
bool TOneTubeRadiatorForm::ReadEdits()
{
    try {
        const float request = elementforms::ReadField(PowerRequest, PV_PLAINNUMBER);
        const float factor = elementforms::ReadField(CorrectionFactor, PV_POSITIVE);
        m_radiator.PowerRequest = request;
        m_radiator.CorrectionFactor = factor;
    } catch (const std::exception &e) {
        ShowMessageBox(this, elementforms::ErrorText(e), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

void TOneTubeRadiatorForm::ValueChanged()
{
    // ReadEdits has already stored a request of zero or less at this point; it is merely not
    // worked out further, and OKClick refuses to close on it.
    if (ReadEdits() && m_radiator.PowerRequest > 0)
        Refresh(false);
}

void TOneTubeRadiatorForm::RadiatorTypeChange()
{
    const QString text = RadiatorType->currentText();
    // An empty GivedType stands for the automatic choice.
    m_radiator.GivedType = text == AutoEntry() ? QString() : text;
    m_radiator.ApplyTypeRule();
    Refresh(false);
}

void TOneTubeRadiatorForm::ModifyRadiatorTypeClick()
{
    OneTubeRadiator &r = m_radiator;
    QString subType = r.SubType;
    QString family = r.Family;
    if (!SelectRadiatorType(this, false, subType, family))
        return;
    r.SubType = subType;
    r.Family = family;
    // The old recommendation belonged to the former family and main type.
    r.RecommendedType.clear();
    if (const RadiatorDBItem *item = FindRadiatorFamily(r.Family)) {
        // The user's size survives a change of main type if the new one offers the same name;
        // otherwise the choice returns to automatic.
        if (!item->SubTypeNames(r.SubType, false).contains(r.GivedType))
            r.GivedType.clear();
    } else {
        r.GivedType.clear();
    }
    Refresh(true);
}

void TOneTubeRadiatorForm::ModifyTubeCoolingClick()
{
    TTubeCooling copy = m_radiator.TubeCooling;
    // The leading colons are needed: inside the class the plain name means the tool button and
    // hides the function.
    if (!::ModifyTubeCooling(this, copy))
        return;
    m_radiator.TubeCooling = copy;
    Refresh(false);
}

void TOneTubeRadiatorForm::ModifyConnectionClick()
{
    TOneTubeRadiatorConnection copy = m_radiator.Connection;
    if (!ModifyOneTubeConnection(this, copy))
        return;
    m_radiator.Connection = copy;
    Refresh(false);
}

// Reads the fields once more before closing, so the values accepted are those now on screen. A
// request of zero or less keeps the dialog open with the focus in its field.
void TOneTubeRadiatorForm::OKClick()
{
    if (!ReadEdits())
        return;
    if (m_radiator.PowerRequest <= 0) {
        PowerRequest->setFocus();
        return;
    }
    // Applies the type rule to the values just read, so the size handed back matches them.
    Refresh(false);
    done(IDOK);
}

void TOneTubeRadiatorForm::reject()
{
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

bool ModifyOneTubeRadiator(QWidget *owner, OneTubeRadiator &radiator, bool showResults, const QString &roomName)
{
    // Declared before the form, which holds a reference to it, and so destroyed after it.
    OneTubeRadiator copy(radiator);
    TOneTubeRadiatorForm form(owner, copy, showResults, roomName);
    if (form.RunPlaced() != IDOK)
        return false;
    radiator = copy;
    return true;
}
