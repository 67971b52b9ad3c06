/*
 * Looks a version up in a short table of feature masks; a version outside the table has no
 * feature, whatever bit is asked.
 */
#include "SaldrinVersion.h"

bool SaldrinVersionHasFeature(qint16 version, qint16 feature)
{
    struct Known {
        qint16 Version;
        qint16 Mask;
    };
    static constexpr Known known[] = {
        {0x5000, 0x14},  {0x5001, 0x10},  {0x5002, 0x1FF}, {0x5004, 0x1FF},
        {0x5010, 0x1FF}, {0x5020, 0x1FF}, {0x5030, 0x1FF}, {0x5040, 0x1FF},
    };
    for (const Known &k : known)
        if (k.Version == version)
            return (k.Mask & feature) != 0;
    return false;
}
