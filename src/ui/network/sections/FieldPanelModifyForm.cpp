#include "FieldPanelModifyForm.h"

#include "ui_FieldPanelModifyForm.h"

#include "SectionFormHelpers.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ListCollation.h"
#include "widgets/TreeForComboForm.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/TubeDBItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "model/rooms/FloorHeatingField.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QSignalBlocker>

using namespace sectionforms;
using emitterforms::General;

namespace {

// A whole number of a panel count edit; raises with the field named.
qint16 ReadCount(QLineEdit *edit, const QString &field)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767) {
        edit->setFocus();
        throw Exception(FieldName(field) + QStringLiteral(": ") +
                        Languages().TextOrKey(QStringLiteral("IDS_NOTINTEGER")) + QLatin1Char(' ') + edit->text());
    }
    return qint16(value);
}

} // namespace

TFieldPanelModifyForm::TFieldPanelModifyForm(QWidget *owner, qint16 maxTables, FloorHeatingRoundField &field)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TFieldPanelModifyForm>()), m_field(field),
      m_maxTables(maxTables)
{
    m_ui->setupUi(this);
    NumOfTables = m_ui->NumOfTables;
    TableMax = m_ui->TableMax;
    TableSize = m_ui->TableSize;
    RegisterArea = m_ui->RegisterArea;
    NumOfSerialTables = m_ui->NumOfSerialTables;
    NumOfRegisters = m_ui->NumOfRegisters;
    ConnectionMode = m_ui->ConnectionMode;
    ConnectionMode0 = m_ui->ConnectionMode0;
    ConnectionMode1 = m_ui->ConnectionMode1;
    TubeGroupBox = m_ui->TubeGroupBox;
    TubeType = m_ui->TubeType;
    TubeSize = m_ui->TubeSize;
    TubeLength = m_ui->TubeLength;
    TichelmannLength = m_ui->TichelmannLength;
    StatusBar = m_ui->StatusBar;
    OKButton = m_ui->OKButton;
    FinishForm();

    TableMax->setText(QStringLiteral("(max.: ") + QString::number(m_maxTables) + QLatin1Char(')'));
    NumOfTables->setText(QString::number(m_field.NumOfTables));
    NumOfSerialTables->setText(QString::number(m_field.NumOfSerialTables));
    (m_field.ConnectionMode == 1 ? ConnectionMode1 : ConnectionMode0)->setChecked(true);
    FloorHeatingField roomField;
    m_roomFieldFound = m_field.GetRoomField(roomField);
    if (m_roomFieldFound)
        TableSize->setText(FloatToStrF(m_field.x * 1000, ffFixed, 15, 0) + QLatin1Char('*') +
                           FloatToStrF(m_field.y * 1000, ffFixed, 15, 0));
    else
        StatusBar->setText(TextNaming("IDS_ROUNDFIELDROOMMISSING", m_field.RoomName.isEmpty()
                                                                        ? QString::number(m_field.RoomID)
                                                                        : m_field.RoomName));
    {
        const QSignalBlocker block(TubeType);
        QStringList tubes = emitterforms::CatalogueNames(DeviceDBType::Tube);
        SortListNames(tubes);
        TubeType->addItems(tubes);
        TubeType->setCurrentText(m_field.SerialTubeType);
    }
    FillTubeSizes(false);
    TubeLength->setText(General(m_field.SerialTubeLength, 4));
    TichelmannLength->setText(General(m_field.TichelmannLength, 4));
    m_ready = true;
    UpdateDisplay();

    for (QLineEdit *edit : {NumOfTables, NumOfSerialTables})
        connect(edit, &QLineEdit::editingFinished, this, [this] { TableSizesChange(); });
    for (QRadioButton *button : {ConnectionMode0, ConnectionMode1})
        connect(button, &QRadioButton::clicked, this, [this] { TableSizesChange(); });
    connect(TubeType, &QComboBox::currentTextChanged, this, [this] { TubeTypeChange(); });
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ui->HelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TFieldPanelModifyForm::~TFieldPanelModifyForm() = default;

void TFieldPanelModifyForm::FillTubeSizes(bool takeSize)
{
    m_field.SerialTubeType = TubeType->currentText();
    if (takeSize)
        m_field.SerialTubeSize = TubeSize->currentText();
    const TubeDBItem *tube = nullptr;
    try {
        tube = m_field.SerialTubeType.isEmpty() ? nullptr : TubeCache().Get(m_field.SerialTubeType);
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
    }
    const QSignalBlocker block(TubeSize);
    TubeSize->clear();
    if (!tube)
        return;
    QStringList entries;
    const int selected = tube->FillSizeCombo(entries, false, m_field.SerialTubeSize);
    TubeSize->addItems(entries);
    TubeSize->setCurrentIndex(selected >= 0 ? selected : (entries.isEmpty() ? -1 : 0));
}

bool TFieldPanelModifyForm::ReadValues()
{
    if (!m_ready)
        return true;
    StatusBar->clear();
    try {
        m_field.NumOfTables = ReadCount(NumOfTables, m_ui->Label1->text());
        m_field.NumOfSerialTables = ReadCount(NumOfSerialTables, m_ui->Label6->text());
        m_field.ConnectionMode = ConnectionMode1->isChecked() ? 1 : 0;
        m_field.SerialTubeType = TubeType->currentText();
        m_field.SerialTubeSize = TubeSize->currentText();
        if (m_field.NumOfTables < 2 || m_field.ConnectionMode != 0)
            m_field.SerialTubeLength = 0;
        else
            m_field.SerialTubeLength = ReadNamedValue(TubeLength, PV_NONNEGATIVE, m_ui->Label10->text());
        m_field.TichelmannLength = ReadNamedValue(TichelmannLength, PV_NONNEGATIVE, m_ui->Label12->text());
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    if (m_field.NumOfSerialTables < 1 || m_field.NumOfTables % m_field.NumOfSerialTables != 0) {
        OKButton->setEnabled(false);
        return false;
    }
    return true;
}

void TFieldPanelModifyForm::UpdateDisplay()
{
    RegisterArea->setText(General(m_field.Area, 5));
    const qint16 n = m_field.NumOfTables;
    const qint16 s = m_field.NumOfSerialTables;
    const bool divides = s >= 1 && n % s == 0;
    NumOfRegisters->setText(divides ? QString::number(n / s) : QString());
    OKButton->setEnabled(n >= 1 && n <= m_maxTables && divides);
    TubeGroupBox->setVisible(s >= 2 && m_field.ConnectionMode == 0);
}

void TFieldPanelModifyForm::TableSizesChange()
{
    if (ReadValues())
        UpdateDisplay();
    else
        NumOfRegisters->clear();
}

void TFieldPanelModifyForm::TubeTypeChange()
{
    if (m_ready)
        FillTubeSizes(true);
}

void TFieldPanelModifyForm::SpeedButton1Click()
{
    if (TubeType->count() == 0)
        return;
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateFromItems(this, TubeType);
    if (picker->exec() == IDOK)
        FillTubeSizes(true);
}

void TFieldPanelModifyForm::OKButtonClick()
{
    if (!m_roomFieldFound) {
        StatusBar->setText(TextNaming("IDS_ROUNDFIELDROOMMISSING", m_field.RoomName.isEmpty()
                                                                        ? QString::number(m_field.RoomID)
                                                                        : m_field.RoomName));
        return;
    }
    if (!ReadValues())
        return;
    UpdateDisplay();
    if (!OKButton->isEnabled())
        return;
    done(IDOK);
}

void TFieldPanelModifyForm::reject()
{
    if (!ConfirmDialogCancel())
        return;
    TKVDialog::reject();
}
