/*
 * Holds the steps the certificate's dialogs share: turning choices and typed text into values,
 * refusing a field that does not read, and showing values in lists and labels. The reading
 * functions build on ReadWholeNumber or ReadEditValue and end in RefuseCertificateField, whose
 * false the caller can return to stop its own storing. No state is kept between calls; what a
 * function needs comes from the controls it is given.
 */
#include "CertificateFormSupport.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "widgets/ReadControlValue.h"
#include "widgets/listview/ListHeader.h"
#include "storage/PostalCodes.h"
#include "storage/WebServices.h"
#include "ui/projekt/AddressFromZipCodeForm.h"
#include "core/FloatFormat.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// The month table of the dialogs' date lists: February always 29 days.
constexpr std::array<int, 12> CertificateMonthDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Swallows the two keys by returning true, so the box does not handle them as well. The cast
// relies on the filter being installed on combo boxes only, as ClearChoiceOnDelete does.
class ClearChoiceFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                static_cast<QComboBox *>(watched)->setCurrentIndex(-1);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Counts the keys up from +0 until a text comes back empty, so the numbered texts must have no
// gap: a type behind one would not be found. A box without a choice compares as an empty text and
// ends in -1.
qint16 StreetTypeOfList(const QComboBox *box)
{
    const QString shown = box->currentIndex() < 0 ? QString() : box->currentText();
    for (int n = 0;; ++n) {
        const QString text = Languages().GetLanguageText(QStringLiteral("IDS_VATISTREETTYPES+%1").arg(n));
        if (text.isEmpty())
            return -1;
        if (text == shown)
            return qint16(n);
    }
}

void SelectStreetType(QComboBox *box, qint16 type)
{
    const QString text =
        type < 0 ? QString() : Languages().GetLanguageText(QStringLiteral("IDS_VATISTREETTYPES+%1").arg(type));
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly));
}

void ClearChoiceOnDelete(QComboBox *box)
{
    // The box is the filter's parent and deletes it with itself.
    box->installEventFilter(new ClearChoiceFilter(box));
}

void FillDayList(QComboBox *monthList, QComboBox *dayList, int day)
{
    // The shown day has to be read here, before the list is cleared below.
    if (day == 0) {
        int shown = 0;
        if (ReadWholeNumber(dayList->currentText(), shown))
            day = shown;
    }
    if (monthList->currentIndex() < 0 && monthList->count() > 0)
        monthList->setCurrentIndex(0);
    const int month = std::clamp(monthList->currentIndex(), 0, 11);
    const int count = CertificateMonthDays[size_t(month)];
    dayList->clear();
    for (int d = 1; d <= count; ++d)
        dayList->addItem(QString::number(d));
    // With February chosen, count is 29: day 29 stays, day 31 becomes 1.
    if (day < 1 || day > count)
        day = 1;
    dayList->setCurrentIndex(day - 1);
}

// On failure value is overwritten with 0, so callers must go by the result.
bool ReadWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

QString CertificateFieldCaption(const QLabel *label, const QString &group)
{
    const auto clean = [](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('*')))
            text.chop(1);
        return text.trimmed();
    };
    const QString field = label ? clean(label->text()) : QString();
    const QString title = clean(group);
    return title.isEmpty() ? field : title + QLatin1Char(' ') + field;
}

bool RefuseCertificateField(QWidget *dialog, QWidget *field, const QString &caption, const QString &reason)
{
    if (field)
        field->setFocus();
    ShowMessageBox(dialog, caption + QStringLiteral(": ") + reason, MB_ICONEXCLAMATION | MB_OK);
    return false;
}

bool ReadCertificateWholeNumber(QWidget *dialog, QWidget *field, const QString &text, const QString &caption,
                                int &value)
{
    if (ReadWholeNumber(text, value))
        return true;
    return RefuseCertificateField(dialog, field, caption, Languages().TextOrKey(QStringLiteral("IDS_MUSTINTNUMBER")));
}

bool ReadCertificateNumber(QWidget *dialog, QLineEdit *edit, int mode, const QString &caption, float &value)
{
    // ReadEditValue reports unreadable text by throwing; value then keeps what it held.
    try {
        value = ReadEditValue(edit, mode);
        return true;
    } catch (const std::exception &) {
        return RefuseCertificateField(dialog, edit, caption,
                                      Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ') +
                                          edit->text().trimmed());
    }
}

QString CertificateFixedText(double value, int decimals)
{
    return DisplayFixed(value, decimals);
}

QTreeWidgetItem *AddListRow(TListViewWithHeader *list, const TListItem &item)
{
    QStringList cells;
    cells << item.Caption << item.SubItems;
    auto *row = new QTreeWidgetItem(list);
    list->SetRowTexts(row, cells);
    // The model's data travels in the first column's user role, where a handler can take it back
    // from the row.
    row->setData(0, Qt::UserRole, item.Data);
    return row;
}

void SetLabelColour(QLabel *label, const QColor &colour)
{
    label->setStyleSheet(colour.isValid() ? QStringLiteral("color: %1;").arg(colour.name()) : QString());
}

void LookupCity(QWidget *owner, QLineEdit *zipCode, QLineEdit *city, const TProgramOptions *options)
{
    const QString code = zipCode->text().trimmed();
    // Four characters are the length of a complete code, so a half-typed one starts no request.
    if (code.size() != 4)
        return;
    try {
        // Declared outside the condition so that it is still alive while the address found is
        // read. Without an address the city edit keeps its text.
        TPostalDataModul results;
        if (const TZipCodeClass *address =
                LookupAddressesByZipCode(results, owner, code, WebServiceSettings::FromOptions(options)))
            city->setText(address->City);
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
}
