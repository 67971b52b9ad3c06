/*
 * Offers the rule sets in the order of their numbers, so in a box passed empty the index of an
 * entry is the number of its rule set. Names, dates and the hint are built from language texts
 * that the caller's function reads by key.
 */
#include "EPBDNormChoice.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "storage/EPBDNorms.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>

namespace {

// A day in the user's language, its month by name.
QString NormDate(const QDate &day, const std::function<QString(const QString &)> &text)
{
    // Without a current language or a locale name for it, the default QLocale writes the date.
    const TLanguage *language = Languages().Current();
    const QString name = language ? LanguageLocaleName(language->Number) : QString();
    return (name.isEmpty() ? QLocale() : QLocale(name)).toString(day, text(QStringLiteral("IDS_EPBDCALCNORMDATEFORMAT")));
}

} // namespace

void FillEPBDNormChoice(QComboBox &combo, QLabel *hint, const std::function<QString(const QString &)> &text)
{
    const QString stem = QStringLiteral("IDS_EPBDCALCNORMS+");
    for (int k = 0; k <= EPBDNorm2023; ++k) {
        const QString name = text(ListEntryKey(stem, k));
        // The first empty name ends the list: skipping it would shift the later entries against
        // their rule set numbers.
        if (name.isEmpty())
            break;
        combo.addItem(name);
        const TEPBDNormPeriod period = EPBDNormPeriod(qint16(k));
        QString tip;
        if (period.From.isValid() && period.Until.isValid())
            tip = SafeFormat(text(QStringLiteral("IDS_EPBDCALCNORMPERIOD+0")),
                             {NormDate(period.From, text), NormDate(period.Until, text)});
        else if (period.From.isValid())
            tip = SafeFormat(text(QStringLiteral("IDS_EPBDCALCNORMPERIOD+1")), {NormDate(period.From, text)});
        else if (period.Until.isValid())
            tip = SafeFormat(text(QStringLiteral("IDS_EPBDCALCNORMPERIOD+2")), {NormDate(period.Until, text)});
        // A period without valid dates leaves the tooltip empty.
        combo.setItemData(combo.count() - 1, tip, Qt::ToolTipRole);
    }
    if (hint)
        hint->setText(SafeFormat(text(QStringLiteral("IDS_EPBDCALCNORMHINT")),
                                 {text(ListEntryKey(stem, CurrentEPBDNormIndex()))}));
}
