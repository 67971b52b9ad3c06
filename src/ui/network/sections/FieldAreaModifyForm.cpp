#include "FieldAreaModifyForm.h"

#include "ui_FieldAreaModifyForm.h"

#include "SectionFormHelpers.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "model/rooms/FloorHeatingField.h"
#include "storage/ProgramOptions.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <cmath>

using namespace sectionforms;
using emitterforms::General;

FieldAreaLastRegister &LastFieldAreaRegister()
{
    return Program().Slot<FieldAreaLastRegister>();
}

namespace {

std::unique_ptr<FloorHeatDBItem> CatalogueItemOf(const FloorHeatingField &roomField)
{
    try {
        return roomField.GetDBItem();
    } catch (const std::exception &) {
        return nullptr; // the area alone stays editable
    }
}

} // namespace

TFieldAreaModifyForm::TFieldAreaModifyForm(QWidget *owner, double maxArea, FloorHeatingRoundField &field)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TFieldAreaModifyForm>()), m_field(field),
      m_maxArea(maxArea)
{
    m_ui->setupUi(this);
    Area = m_ui->Area;
    AreaMax = m_ui->AreaMax;
    x = m_ui->x;
    y = m_ui->y;
    TableSizes = m_ui->TableSizes;
    OriginalLength = m_ui->OriginalLength;
    LengthPlus = m_ui->LengthPlus;
    Length = m_ui->Length;
    NumOfRegisters = m_ui->NumOfRegisters;
    RegisterArea = m_ui->RegisterArea;
    RoundUp = m_ui->RoundUp;
    TichelmannLength = m_ui->TichelmannLength;
    StatusBar = m_ui->StatusBar;
    OKButton = m_ui->OKButton;
    FinishForm();

    // Only the wall mark is the dialog's: the register-mode bit stays.
    m_field.IsWallHeating &= qint16(~FloorHeatingRoundField::WallField);
    AreaMax->setText(General(m_maxArea, 5));
    Area->setText(General(m_field.Area, 5));

    FloorHeatingField roomField;
    m_roomFieldFound = m_field.GetRoomField(roomField);
    if (!m_roomFieldFound) {
        StatusBar->setText(TextNaming("IDS_ROUNDFIELDROOMMISSING", m_field.RoomName.isEmpty()
                                                                        ? QString::number(m_field.RoomID)
                                                                        : m_field.RoomName));
    } else {
        m_distance = roomField.Distance;
        if (const std::unique_ptr<FloorHeatDBItem> item = CatalogueItemOf(roomField); item && item->IsWallHeating()) {
            m_field.IsWallHeating |= FloorHeatingRoundField::WallField;
            int selected = -1;
            for (int i = 0; i < item->GetTableSizeCount(); ++i) {
                if (!item->TableSizeHasDistance(i, m_distance))
                    continue;
                if (selected < 0 && item->TableSizeMatches(i, m_field.SizeName, m_distance))
                    selected = TableSizes->count();
                TableSizes->addItem(item->GetTableSizeText(i));
            }
            if (TableSizes->count() > 0) {
                x->setText(QString::number(m_field.NumOfSerialTables));
                TableSizes->setCurrentIndex(std::max(0, selected));
            } else {
                x->setText(General(m_field.x, 3));
                y->setText(General(m_field.y, 3));
            }
            TableSizes->setVisible(TableSizes->count() > 0);
            y->setVisible(TableSizes->count() == 0);
            LengthPlus->setText(General(m_field.RegisterLengthPlus, 3));
            TichelmannLength->setText(General(m_field.TichelmannLength, 4));
        }
    }
    if (!m_field.IsWall()) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_ui->Label4, x, m_ui->Label6, y, LengthPlus, RoundUp,
                                                            m_ui->Label7, m_ui->Label8, m_ui->Label9, m_ui->Label10,
                                                            m_ui->Label11, m_ui->Label12, m_ui->Label13, m_ui->Label14})
            w->setEnabled(false);
        for (QWidget *w :
             std::initializer_list<QWidget *>{TableSizes, TichelmannLength, m_ui->Label16, m_ui->Label17})
            w->setVisible(false);
    }
    m_ready = true;
    CalculateRegisters();

    for (QLineEdit *edit : {Area, x, y, LengthPlus})
        connect(edit, &QLineEdit::editingFinished, this, [this] { TableSizesChange(); });
    connect(TableSizes, &QComboBox::currentIndexChanged, this, [this] { TableSizesChange(); });
    connect(RoundUp, &QCheckBox::clicked, this, [this] { TableSizesChange(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ui->HelpButton, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TFieldAreaModifyForm::~TFieldAreaModifyForm() = default;

bool TFieldAreaModifyForm::ReadValues()
{
    if (!m_ready)
        return true;
    StatusBar->clear();
    const auto caption = [this](const char *label) { return findChild<QLabel *>(QString::fromLatin1(label))->text(); };
    try {
        m_field.Area = ReadNamedValue(Area, PV_POSITIVE, caption("Label1"));
        if (m_field.IsWall()) {
            if (TableSizes->isVisibleTo(this)) {
                m_field.SizeName = TableSizes->currentText();
                FloorHeatingField roomField;
                if (m_field.GetRoomField(roomField))
                    if (const std::unique_ptr<FloorHeatDBItem> item = CatalogueItemOf(roomField))
                        if (const TableSizeType *size = item->FindTableSize(m_field.SizeName)) {
                            m_field.x = size->x;
                            m_field.y = size->y;
                        }
                bool ok = false;
                const int serial = x->text().trimmed().toInt(&ok);
                if (!ok || serial < -32768 || serial > 32767) {
                    x->setFocus();
                    StatusBar->setText(FieldName(caption("Label4")) + QStringLiteral(": ") +
                                       Languages().TextOrKey(QStringLiteral("IDS_NOTINTEGER")) + QLatin1Char(' ') +
                                       x->text());
                    return false;
                }
                m_field.NumOfSerialTables = qint16(serial);
            } else {
                m_field.SizeName.clear();
                m_field.x = ReadNamedValue(x, PV_NONNEGATIVE, caption("Label4"));
                m_field.y = ReadNamedValue(y, PV_NONNEGATIVE, caption("Label4"));
                m_field.NumOfSerialTables = 1;
            }
            m_field.RegisterLengthPlus = ReadNamedValue(LengthPlus, PV_NONNEGATIVE, caption("Label8"));
            m_field.TichelmannLength = ReadNamedValue(TichelmannLength, PV_NONNEGATIVE, caption("Label16"));
        }
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    return true;
}

void TFieldAreaModifyForm::CalculateRegisters()
{
    if (!m_field.IsWall())
        return;
    if (!(m_field.x > 0) || !(m_field.y > 0)) {
        for (QLabel *label : {OriginalLength, Length, NumOfRegisters, RegisterArea})
            label->clear();
        return;
    }
    const float a = m_field.x * m_field.y;
    const float area = m_field.Area;
    qint16 n = qint16(std::trunc(area / a));
    const float r = (area - float(n) * a) / a;
    if (r > 0.999f)
        ++n;
    else if (r > 0.01f && RoundUp->isChecked())
        ++n;
    const qint16 s = m_field.NumOfSerialTables;
    if (s < 2) {
        OKButton->setEnabled(s == 1);
        m_field.NumOfRegisters = n;
    } else {
        OKButton->setEnabled(n % s == 0);
        m_field.NumOfRegisters = qint16(n / s);
    }
    NumOfRegisters->setText(QString::number(m_field.NumOfRegisters));
    FloorHeatingField roomField;
    if (m_field.GetRoomField(roomField))
        if (const std::unique_ptr<FloorHeatDBItem> item = CatalogueItemOf(roomField))
            m_field.RegisterOriginalLength =
                float(item->GetTableSizeValue(m_field.SizeName, m_field.x, m_field.y, m_distance) * s);
    OriginalLength->setText(General(m_field.RegisterOriginalLength, 3));
    Length->setText(General(m_field.RegisterLength(), 3));
    RegisterArea->setText(General(double(m_field.NumOfRegisters) * s * a, 5));
}

void TFieldAreaModifyForm::TableSizesChange()
{
    if (ReadValues())
        CalculateRegisters();
}

void TFieldAreaModifyForm::OKButtonClick()
{
    // A circuit field belongs to a room's field: one whose room field is
    // gone cannot say how much of it it takes.
    if (!m_roomFieldFound) {
        StatusBar->setText(TextNaming("IDS_ROUNDFIELDROOMMISSING", m_field.RoomName.isEmpty()
                                                                        ? QString::number(m_field.RoomID)
                                                                        : m_field.RoomName));
        return;
    }
    if (!ReadValues())
        return;
    CalculateRegisters();
    if (m_field.IsWall()) {
        if (!OKButton->isEnabled())
            return;
        m_field.Area = m_field.x * m_field.y * m_field.NumOfRegisters * m_field.NumOfSerialTables;
        if (!(m_field.Area > 0)) {
            StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_REGISTERAREAZERO")));
            return;
        }
    }
    if (m_field.Area > m_maxArea + 0.0001 && !m_field.IsWall() && !RoundUp->isChecked()) {
        Area->setFocus();
        StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_TOBIGSURFACE")));
        return;
    }
    if (m_field.IsWall()) {
        FieldAreaLastRegister &last = LastFieldAreaRegister();
        last.X = m_field.x;
        last.Y = m_field.y;
        last.SizeName = m_field.SizeName;
        last.LengthPlus = m_field.RegisterLengthPlus;
    }
    done(IDOK);
}

void TFieldAreaModifyForm::reject()
{
    if (!ConfirmDialogCancel())
        return;
    TKVDialog::reject();
}
