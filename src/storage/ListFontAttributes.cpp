/*
 * Reads one font choice from the registry, writes it back and describes it in a language text.
 * Size is the size as stored and ScaledSize the one enlarged for display; only Size is saved, so
 * the scaling does not add up over repeated loads and saves.
 */
#include "ListFontAttributes.h"

#include "ProgramOptions.h"
#include "core/Languages.h"
#include "platform/Registry.h"

#include <cmath>

namespace {

const QString FontsKey = QStringLiteral("Fonts");

bool OpenFontsKey(TRegistry &registry)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(FontsKey, true);
}

// The language text's directives take the size and then the name, in the
// order they stand; "%%" is a percent sign. Nothing else is read, whatever
// the text holds.
QString FillSizeText(const QString &format, qint32 size, const QString &name)
{
    QString out;
    // Counts the directives filled: 0 waits for the size, 1 for the name, 2 takes no more. "%i pt
    // %s" with 10 and Arial gives "10 pt Arial", while in "%s %i" the "%s" stays as text.
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar d = format.at(i + 1);
        if (d == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if ((d == QLatin1Char('i') || d == QLatin1Char('d')) && next == 0) {
            out += QString::number(size);
            ++next;
            ++i;
        } else if (d == QLatin1Char('s') && next == 1) {
            out += name;
            ++next;
            ++i;
        } else {
            // Only the percent sign is copied; the next round copies the character after it as
            // plain text.
            out += c;
        }
    }
    return out;
}

} // namespace

ListFontAttributes::ListFontAttributes(int kind, bool scaled)
{
    TRegistry registry;
    // When the key cannot be opened or the kind is unknown, the name stays empty and the sizes 0,
    // which AssignToFont takes as leaving the font alone.
    if (OpenFontsKey(registry)) {
        if (kind == ListFont) {
            Name = registry.ReadString(QStringLiteral("ListName")).value_or(QStringLiteral("Microsoft Sans Serif"));
            // The old bitmap font is gone from current systems.
            if (Name == QLatin1String("MS Sans Serif"))
                Name = QStringLiteral("Microsoft Sans Serif");
            ScaledSize = registry.ReadInteger(QStringLiteral("ListSize")).value_or(10);
        } else if (kind == ReportFont) {
            Name = registry.ReadString(QStringLiteral("ReportName")).value_or(QStringLiteral("Times New Roman"));
            ScaledSize = registry.ReadInteger(QStringLiteral("ReportSize")).value_or(10);
        }
    }
    Size = ScaledSize;
    if (scaled)
        ScaledSize = ScaleSize(Size);
}

qint32 ListFontAttributes::ScaleSize(qint32 size)
{
    // At a scale of 1.25 a size of 10 becomes 12.5 and is cut to 12.
    return qint32(std::trunc(float(size) * GetFontScale()));
}

bool ListFontAttributes::SaveToRegistry(int kind) const
{
    if (kind != ListFont && kind != ReportFont)
        return true;
    TRegistry registry;
    if (!OpenFontsKey(registry))
        return true;
    const bool list = kind == ListFont;
    registry.WriteString(list ? QStringLiteral("ListName") : QStringLiteral("ReportName"), Name);
    registry.WriteInteger(list ? QStringLiteral("ListSize") : QStringLiteral("ReportSize"), Size);
    // The results of the writes are not looked at; closing the key reports whether saving worked.
    return registry.CloseKey();
}

QString ListFontAttributes::SizeText() const
{
    return FillSizeText(Tr(QStringLiteral("IDS_FONTSIZE")), Size, Name);
}
