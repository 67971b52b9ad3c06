/*
 * Merges two ascending room ID lists in one pass, with one cursor per list, to get their
 * intersection with both differences, their union or their common positions. The comparisons rely
 * on ascending input; unsorted lists give wrong results without any error. The debug logging
 * prints the sets and does not change them.
 */
#include "RoomSets.h"

#include "core/DebugFlags.h"

namespace {

const QString RoomSetLogCategory = QStringLiteral("ETZoneSetCalc");

void RoomSetLog(const char *label, const RoomSet &set)
{
    WriteDebugLog(QLatin1String(label) + RoomSetText(set), RoomSetLogCategory);
}

} // namespace

int IntersectRoomSets(const RoomSet &a, const RoomSet &b, RoomSet &c, TRoomSetDifferences &rest)
{
    // The outputs are emptied before the inputs are read, so c and the rest lists must not be the
    // same objects as a or b.
    c.clear();
    rest.OnlyInA.clear();
    rest.OnlyInB.clear();
    qsizetype i = 0, k = 0;
    while (i < a.size() || k < b.size()) {
        if (i < a.size() && k < b.size()) {
            if (a[i] < b[k])
                rest.OnlyInA.append(a[i++]);
            else if (a[i] > b[k])
                rest.OnlyInB.append(b[k++]);
            else {
                // One copy pairs with one copy: A = 4, 4 and B = 4 give C = 4 and leave the second
                // 4 in OnlyInA.
                c.append(a[i]);
                ++i;
                ++k;
            }
        } else if (i < a.size()) {
            rest.OnlyInA.append(a[i++]);
        } else {
            rest.OnlyInB.append(b[k++]);
        }
    }
    if (IsDebugFlagSet(RoomSetLogCategory)) {
        RoomSetLog(" {A}: ", a);
        RoomSetLog(" {B}: ", b);
        RoomSetLog(" {A&B}: ", c);
        RoomSetLog(" {A-B}: ", rest.OnlyInA);
        RoomSetLog(" {B-A}: ", rest.OnlyInB);
    }
    return int(c.size());
}

int UniteRoomSets(RoomSet &a, const RoomSet &b)
{
    const bool log = IsDebugFlagSet(RoomSetLogCategory);
    if (log) {
        RoomSetLog(" {A}: ", a);
        RoomSetLog(" {B}: ", b);
    }
    qsizetype n = a.size(), i = 0, k = 0;
    while (k < b.size()) {
        if (i < n) {
            if (a[i] == b[k]) {
                ++i;
                ++k;
            } else if (a[i] > b[k]) {
                a.insert(i, b[k]);
                ++i;
                ++k;
                // The insertion moved the tail of A up by one. With the old n, A = 3, 9 and B = 5,
                // 9 would end as 3, 5, 9, 9.
                ++n;
            } else {
                ++i;
            }
        } else {
            a.append(b[k++]);
        }
    }
    if (log)
        RoomSetLog(" {A+B}: ", a);
    return int(a.size());
}

void FindCommonRoomPositions(const RoomSet &a, const RoomSet &b, QList<int> &positions)
{
    positions.clear();
    qsizetype i = 0, k = 0;
    while (i < a.size() && k < b.size()) {
        if (a[i] < b[k])
            ++i;
        else if (a[i] > b[k])
            ++k;
        else {
            positions.append(int(i));
            ++i;
            ++k;
        }
    }
}

QString RoomSetText(const RoomSet &set)
{
    QStringList parts;
    parts.reserve(set.size());
    for (qint32 id : set)
        parts.append(QString::number(id));
    return parts.join(QStringLiteral(", "));
}
