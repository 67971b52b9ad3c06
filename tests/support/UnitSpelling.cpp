#include "UnitSpelling.h"

#include <QRegularExpression>

QStringList OtherUnitSpellings(const QString &text)
{
    // A metre unit standing on its own (after a blank, a bracket, a slash
    // or the start, never inside a word or a name): its power written as a
    // plain digit, after a blank or a caret; or its square or cube set off
    // from the K that follows by a blank.
    static const QRegularExpression other(QStringLiteral(
        R"((?<![\p{L}\p{N}_\\])((?:\p{L}+/)?(?:[kcdμ]|mm)?m(?: ?\^?[23](?![\p{N}])|[²³]? +K\b)))"));
    QStringList found;
    for (auto it = other.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}
