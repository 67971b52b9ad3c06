/*
 * Checks the administrative data of a certificate and reports what is wrong as text. The field
 * checks share one convention: an empty result means the field passed, otherwise the result is a
 * line of caption and reason that ends in a newline. CheckLechnerAdminData relies on this to
 * append all results without testing them, and removes repeated lines at the end.
 */
#include "AdminChecks.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "energy/certificate/ETZone.h"

#include <QStringList>

namespace {

QString CheckLine(const QString &label, const QString &reason)
{
    return label + QLatin1Char(' ') + reason + QLatin1Char('\n');
}

QString CheckText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// One whole number: the reason it fails, empty when it passes.
QString IntReason(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    // Surrounding spaces are tolerated. A number too large for an int also fails the conversion,
    // so it is reported as not being a whole number and not as out of range.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return CheckText("IDS_MUSTINTNUMBER");
    if (value < minimum || value > maximum)
        return DisplayFormat(CheckText("IDS_INTINTERVALLERROR"), {minimum, maximum, value});
    return QString();
}

} // namespace

QString CheckTextField(const QString &text, bool required, int minimum, int maximum, const QString &label)
{
    if (text.isEmpty())
        return required ? CheckLine(label, CheckText("IDS_CANNOTEMPTY")) : QString();
    // The text is measured untrimmed, so spaces count towards the length. An empty optional field
    // has already passed above, whatever the minimum is.
    const int length = int(text.size());
    if (length < minimum || length > maximum)
        return CheckLine(label, DisplayFormat(CheckText("IDS_TEXTINTERVALLERROR"), {minimum, maximum, length}));
    return QString();
}

QString CheckIntField(const QString &text, bool required, int minimum, int maximum, const QString &label,
                      const QString &separators)
{
    if (text.isEmpty())
        return required ? CheckLine(label, CheckText("IDS_CANNOTEMPTY")) : QString();
    // Without separators the whole text must be one number; with them each piece is checked
    // against the same range, and the first bad piece ends the check.
    if (separators.isEmpty()) {
        const QString reason = IntReason(text, minimum, maximum);
        return reason.isEmpty() ? QString() : CheckLine(label, reason);
    }
    QString rest = text;
    // With "," as separator, "1990,2005" is checked as 1990 and then 2005. In "1990,,2005" the
    // empty middle piece fails, while "1990," passes because nothing is left to check after the
    // last separator.
    while (!rest.isEmpty()) {
        qsizetype at = -1;
        // Several separators may be mixed in one text, so the cut is made at whichever comes
        // first.
        for (const QChar separator : separators) {
            const qsizetype i = rest.indexOf(separator);
            if (i >= 0 && (at < 0 || i < at))
                at = i;
        }
        const QString piece = at < 0 ? rest : rest.left(at);
        rest = at < 0 ? QString() : rest.mid(at + 1);
        const QString reason = piece.isEmpty() ? CheckText("IDS_MUSTINTNUMBER") : IntReason(piece, minimum, maximum);
        if (!reason.isEmpty())
            return CheckLine(label, reason);
    }
    return QString();
}

QString CheckFloatField(const QString &text, bool required, bool zeroAllowed, const QString &label)
{
    if (text.isEmpty())
        return required ? CheckLine(label, CheckText("IDS_CANNOTEMPTY")) : QString();
    try {
        // Only the success of the parsing matters here. Whatever the reason for an Exception, the
        // user gets the same message.
        ParseValue(text, zeroAllowed ? PV_NONNEGATIVE : PV_POSITIVE);
    } catch (const Exception &) {
        return CheckLine(label, CheckText("IDS_WRONGFLOATNUMBER"));
    }
    return QString();
}

// The label function supplies the caption for each row number from 1 to 36. It is called for
// passing fields too, so it must cope with every one of them.
QString CheckLechnerAdminData(const TETZoneDoc &doc, int currentYear, const std::function<QString(int row)> &label)
{
    // Without a street, or with a negative type, the text is empty. That lets the optional check
    // for the construction address pass.
    const auto streetTypeText = [](const TETZoneDoc::Address &a) {
        if (a.Street.isEmpty() || a.StreetType < 0)
            return QString();
        return Languages().GetLanguageText(QStringLiteral("IDS_VATISTREETTYPES+%1").arg(a.StreetType));
    };
    // Nine significant digits are enough to tell any two float values apart. The text is never
    // empty, so the checks below judge the value itself: a net area of 0 fails, a volume of 0
    // passes.
    const auto number = [](float v) { return QString::number(double(v), 'g', 9); };
    const TETZoneDoc::Address &c = doc.Construction;
    const TETZoneDoc::Address &a = doc.Auditor;
    // Floor and door of the construction address are required only in this case.
    const bool flat = doc.SubjectOfCalculation == 1;
    QString text;
    text += CheckTextField(doc.OrderName, true, 3, 45, label(1));
    text += CheckIntField(c.ZipCode, true, 1000, 9999, label(2));
    text += CheckTextField(c.City, true, 2, 30, label(3));
    text += CheckTextField(c.Street, false, 1, 40, label(4));
    text += CheckTextField(streetTypeText(c), false, 2, 20, label(5));
    text += CheckTextField(c.HousNr, false, 1, 20, label(6));
    text += CheckTextField(c.Building, false, 1, 20, label(7));
    text += CheckTextField(c.StairCase, false, 1, 20, label(8));
    text += CheckTextField(c.Floor, flat, 1, 20, label(9));
    text += CheckTextField(c.Door, flat, 1, 20, label(10));
    text += CheckTextField(doc.LotNr, true, 1, 50, label(11));
    text += CheckIntField(doc.YearOfBuilding, true, 1000, currentYear, label(12));
    text += CheckIntField(doc.YearOfModernization, false, 1000, currentYear, label(13), QStringLiteral(","));
    text += CheckIntField(QString::number(doc.NumOfHeatedFloors), true, 1, 100, label(14));
    text += CheckFloatField(number(doc.NettoArea), false, false, label(15));
    text += CheckFloatField(number(doc.Volume), false, true, label(16));
    text += CheckFloatField(number(doc.AperV), false, false, label(17));
    text += CheckTextField(doc.AuditorName, true, 1, 50, label(18));
    text += CheckIntField(a.ZipCode, true, 1000, 9999, label(19));
    text += CheckTextField(a.City, true, 2, 30, label(20));
    text += CheckTextField(a.Street, true, 1, 40, label(21));
    // The auditor's street is required, but when it is missing its type is not reported as well.
    if (!a.Street.isEmpty())
        text += CheckTextField(streetTypeText(a), true, 2, 20, label(22));
    text += CheckTextField(a.HousNr, true, 1, 20, label(23));
    text += CheckTextField(a.Building, false, 1, 20, label(24));
    text += CheckTextField(a.StairCase, false, 1, 20, label(25));
    text += CheckTextField(a.Floor, false, 1, 20, label(26));
    text += CheckTextField(a.Door, false, 1, 20, label(27));
    text += CheckTextField(doc.AuditorPhone, true, 1, 20, label(28));
    text += CheckTextField(doc.AuditorEmail, true, 5, 50, label(29));
    text += CheckTextField(doc.AuditorRegNr, true, 10, 11, label(30));
    text += CheckIntField(QString::number(doc.SiteInspectionDate[0]), true, 1000, currentYear, label(31));
    const QString empty = CheckText("IDS_CANNOTEMPTY");
    if (doc.SiteInspectionDate[1] < 1 || doc.SiteInspectionDate[2] < 1)
        text += CheckLine(label(32), empty);
    if (doc.PurposeOfMaking < 0)
        text += CheckLine(label(33), empty);
    if (doc.UsingMode < 0)
        text += CheckLine(label(34), empty);
    if (doc.HeritageProtection < 0)
        text += CheckLine(label(35), empty);
    if (doc.SubjectOfCalculation < 0)
        text += CheckLine(label(36), empty);
    // One line per field: a street and its type share a caption.
    QStringList lines;
    // Only identical lines are merged, and the first keeps its place. Two different reasons under
    // one caption both remain.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!lines.contains(line))
            lines << line;
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
