/*
 * Edits one resistance in a modal dialog: its count, size and two flags, with the value shown
 * beside them. The constructor fills the controls from the resistance; choosing a size reads them
 * back and takes the matching value from the device database, and OK reads them once more before
 * closing. ModifyResist is the way in and picks another form for unique resistances.
 */
#include "ResistModifyForm.h"

#include "ui_ResistModifyForm.h"

#include "UniqueResistModifyForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/ResistDBItem.h"
#include "hydraulics/network/Resist.h"
#include "storage/GPSPos.h"
#include "storage/ProgramOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Null stands for both an empty name and a lookup that throws, so callers need a single test and
// no exception handling.
ResistDBItem *ResistFormItem(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    try {
        return ResistCache().Get(name);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// ReadForm compares the chosen size with this text, so it has to be the same wording the size list
// uses for its automatic entry.
QString ResistFormAutoText()
{
    return Languages().TextOrKey(QStringLiteral("IDS_AUTO"));
}

} // namespace

TResistModifyForm::TResistModifyForm(QWidget *owner, TResist &resist)
    : TKVDialog(owner, 179), m_ui(std::make_unique<Ui::TResistModifyForm>()), m_resist(resist)
{
    m_ui->setupUi(this);
    Name = m_ui->Name;
    NumOf = m_ui->NumOf;
    SizeName = m_ui->SizeName;
    Mode = m_ui->Mode;
    Value = m_ui->Value;
    List = m_ui->List;
    DinPressureFromDN = m_ui->DinPressureFromDN;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();

    Name->setText(m_resist.Name);
    NumOf->setText(QString::number(m_resist.NumOf));
    if (const ResistDBItem *item = ResistFormItem(m_resist.Name)) {
        QStringList entries;
        // The entries are filled in and the index of the resistance's present size is returned by
        // the same call, so the box must be filled before the index is set.
        const int index = item->FillSizeCombo(entries, true, m_resist.SizeName);
        SizeName->addItems(entries);
        SizeName->setCurrentIndex(index);
        // Only a web address becomes a link.
        const QString web = item->GetWebHomePage();
        if (!web.isEmpty()) {
            // The tooltip also stores the address: NameClick reads it from there.
            Name->setToolTip(web);
            QFont font = Name->font();
            font.setUnderline(true);
            Name->setFont(font);
            Name->setStyleSheet(QStringLiteral("color: blue;"));
            Name->setCursor(Qt::PointingHandCursor);
        }
    }
    Mode->setText(Languages().TextOrKey(QStringLiteral("IDS_RESISTVALUMODES+") + QString::number(m_resist.Mode)) +
                  QLatin1Char(':'));
    ShowValue();
    List->setChecked(m_resist.List != 0);
    DinPressureFromDN->setChecked(m_resist.IsPdinFromDN());

    Name->installEventFilter(this);
    // The activated signal comes only from a choice by the user, so filling the box above does not
    // recalculate the value.
    connect(SizeName, &QComboBox::activated, this, [this] { SizeNameChange(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TResistModifyForm::~TResistModifyForm() = default;

void TResistModifyForm::ShowValue()
{
    QString text = UserFloatToStrF(m_resist.GetValue(0), ffGeneral, 4, 0);
    if (m_resist.HasCoolingValue)
        text += QLatin1Char('/') + UserFloatToStrF(m_resist.GetValue(1), ffGeneral, 4, 0);
    Value->setText(text);
}

// Returns false when the count does not read. The count is converted first, so in that case the
// size and the flags of the resistance are still untouched.
bool TResistModifyForm::ReadForm()
{
    try {
        // The bounds are those of qint16, so the cast cannot cut off a number that was accepted.
        m_resist.NumOf = qint16(StrToInt(NumOf->text().trimmed(), INT16_MIN, INT16_MAX));
        const QString size = SizeName->currentText();
        // The automatic size is stored as an empty name, which keeps the data independent of the
        // program's language.
        m_resist.SizeName = size == ResistFormAutoText() ? QString() : size;
        m_resist.List = List->isChecked() ? 1 : 0;
        m_resist.SetPdinFromDN(DinPressureFromDN->isChecked());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TResistModifyForm::OKClick()
{
    // When reading fails, the dialog stays open with the user's input in place.
    if (ReadForm())
        done(IDOK);
}

// The form is read first because the lookup below uses the size name in the resistance, not the
// one in the box. With an unreadable count or an unknown item, the old values stay.
void TResistModifyForm::SizeNameChange()
{
    if (!ReadForm())
        return;
    const ResistDBItem *item = ResistFormItem(m_resist.Name);
    if (!item)
        return;
    // The item's defaults go in first and remain for the automatic size, or when the sizes have no
    // values of their own. With a default of 1.0 and a chosen size of 0.8, the value ends as 0.8.
    m_resist.Value = item->DefaultValue;
    m_resist.ValueForCooling = item->DefaultValueForCooling;
    m_resist.HasCoolingValue = item->HasCoolingValues() ? 1 : 0;
    if (!m_resist.SizeName.isEmpty() && item->HasUniqueValues()) {
        const int index = item->FindSubType(m_resist.SizeName);
        // A size that is not found gives a negative index, which has to be ruled out before the
        // cast to an unsigned type.
        if (index >= 0 && size_t(index) < item->Sizes.size()) {
            const ResistSubType &size = item->Sizes[size_t(index)];
            m_resist.Value = size.UniqueValue;
            m_resist.ValueForCooling = size.GetValue(true);
        }
    }
    ShowValue();
}

bool TResistModifyForm::NameClick()
{
    const QString web = CatalogueWebAddress(Name->toolTip());
    return !web.isEmpty() && OpenWebPage(web);
}

bool TResistModifyForm::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed whether or not a page was opened; other events take the base class's
    // way.
    if (watched == Name && event->type() == QEvent::MouseButtonRelease) {
        NameClick();
        return true;
    }
    return TKVDialog::eventFilter(watched, event);
}

// OK and Cancel both end here. Returning without calling the base class keeps the dialog open,
// which is how a refused cancel takes effect.
void TResistModifyForm::done(int result)
{
    // A cancelled dialog may ask first whether the changes are to be dropped.
    if (result != IDOK && !ConfirmDialogCancel())
        return;
    TKVDialog::done(result);
}

// The forms live on the stack and work on the caller's resistance while they run. The result is
// true only when the form ended with IDOK.
bool ModifyResist(QWidget *owner, TResist &resist)
{
    if (resist.IsUnique()) {
        TUniqueResistModifyForm form(owner, resist);
        return form.RunPlaced() == IDOK;
    }
    TResistModifyForm form(owner, resist);
    return form.RunPlaced() == IDOK;
}
