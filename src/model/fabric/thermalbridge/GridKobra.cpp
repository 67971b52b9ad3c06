/*
 * Translates imported Kobra identifiers into border conditions and area materials through a
 * mapping file whose entries are lists separated by semicolons. Both importers peel fields off an
 * entry from left to right with the same helper, so the field order in the mapping file is fixed.
 * Identifiers without an entry are logged and replaced by fallback values, and a null log simply
 * drops the messages.
 */
#include "GridModel.h"

#include "core/Exception.h"
#include "core/ParseValue.h"

#include <utility>

namespace {

// Cuts the piece before the first ";" off the rest (both trimmed); without a
// ";" the whole rest is the piece.
QString KobraCutPiece(QString &rest)
{
    // "a; b;c" returns "a" and leaves "b;c". Once the rest is used up, further calls return empty
    // strings, so absent trailing fields read as empty.
    const qsizetype at = rest.indexOf(QLatin1Char(';'));
    if (at < 0) {
        QString piece = rest.trimmed();
        rest.clear();
        return piece;
    }
    QString piece = rest.left(at).trimmed();
    rest = rest.mid(at + 1).trimmed();
    return piece;
}

void KobraLog(QStringList *log, const QString &line)
{
    if (log)
        log->append(line);
}

} // namespace

const QStringList &GridHatchCodes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The codes run b1 to b5, then c1 to c9, and so on.
    static const QStringList codes = [] {
        QStringList out;
        for (const auto &[letter, count] : {std::pair{'b', 5}, {'c', 9}, {'d', 9}, {'e', 9}, {'f', 5}, {'m', 7},
                                            {'r', 4}, {'s', 7}, {'t', 6}, {'v', 4}})
            for (int i = 1; i <= count; ++i)
                out.append(QLatin1Char(letter) + QString::number(i));
        return out;
    }();
    return codes;
}

TGMBorderCondition TGMBorderCondition::FromKobra(const QString &tText, const QString &alphaText,
                                                 const TGMMapFile &mapFile, qint32 p1x, qint32 p1y, qint32 p2x,
                                                 qint32 p2y, const std::vector<TGMBorderCondition> &existing,
                                                 QStringList *log)
{
    TGMBorderCondition b;
    try {
        // The key joins both texts as given, so "20" and "20.0" are different entries.
        QString value = mapFile.ReadString(QStringLiteral("BorderConditionMap"), tText + QLatin1Char('_') + alphaText,
                                           QString());
        if (!value.isEmpty()) {
            b.type = qint16(StrToInt(KobraCutPiece(value), INT16_MIN, INT16_MAX));
            b.t = ParseValue(KobraCutPiece(value), PV_ANY, false);
            b.alpha = ParseValue(KobraCutPiece(value), PV_ANY, false);
            // After three cuts the remainder is the name, which may therefore contain semicolons
            // itself.
            b.name = value;
        } else {
            KobraLog(log, QStringLiteral("Ismeretlen BorderConditionMap t: ") + tText + QStringLiteral(" alpha: ") +
                              alphaText);
            b.t = ParseValue(tText, PV_ANY, false);
            b.alpha = ParseValue(alphaText, PV_ANY, false);
            // Without an entry the kind follows from t alone: 20 gives Inside, while 11 itself
            // gives Outside.
            b.type = b.t > 11 ? GMBorderKind::Inside : GMBorderKind::Outside;
            b.name = b.type == GMBorderKind::Inside ? QStringLiteral("belső") : QStringLiteral("külső");
        }
    } catch (const Exception &e) {
        KobraLog(log, e.Message());
    }
    b.p1x = p1x;
    b.p1y = p1y;
    b.p2x = p2x;
    b.p2y = p2y;
    qsizetype same = 0;
    for (const TGMBorderCondition &other : existing)
        if (other.name == b.name)
            ++same;
    if (same != 0)
        b.name += QLatin1Char('_') + QString::number(same + 1);
    return b;
}

// Reads the hatch by PictID and the material entry by MaterialID, where the entry holds name,
// conductivity and an optional hatch. "Brick;0.6;b2" sets all three, and its hatch wins over the
// one from BrushMap. "Brick;;b2" leaves HeatConditionFactor unchanged.
void TGMArea::SetType(const QString &PictID, const QString &MaterialID, const TGMMapFile &mapFile, QStringList *log)
{
    try {
        pict = mapFile.ReadString(QStringLiteral("BrushMap"), PictID, QString());
        QString rest = mapFile.ReadString(QStringLiteral("MaterialMap"), MaterialID, QString());
        name = KobraCutPiece(rest);
        if (!rest.isEmpty()) {
            const QString lambda = KobraCutPiece(rest);
            if (!lambda.isEmpty())
                HeatConditionFactor = ParseValue(lambda, PV_ANY, false);
            if (!rest.isEmpty())
                pict = rest;
        }
    } catch (const Exception &e) {
        // Unlike FromKobra, a failure here reaches the caller, with both identifiers added to the
        // message.
        throw Exception(QStringLiteral("TGMArea::SetType PictID: ") + PictID + QStringLiteral(" MaterialID: ") +
                        MaterialID + QStringLiteral(" message:") + e.Message());
    }
    // The fallbacks come last, since the material entry may still supply a hatch that BrushMap
    // lacks.
    if (pict.isEmpty()) {
        KobraLog(log, QStringLiteral("Ismeretlen BrushMap ID, PictID: ") + PictID);
        pict = QStringLiteral("c1");
    }
    if (name.isEmpty()) {
        KobraLog(log, QStringLiteral("Ismeretlen MaterialMap ID, MaterialID: ") + MaterialID);
        name = MaterialID;
    }
}
