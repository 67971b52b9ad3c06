#pragma once

#include "core/ItemKinds.h"
#include "storage/DataModuleForm.h"

#include <algorithm>
#include <map>

// A project container that counts the room records read from it, in all
// and room by room (the tests and the building dialog's benchmark).
class RoomReadCountingProject : public TDataModuleForm {
public:
    using TDataModuleForm::TDataModuleForm;
    void ReadCurrentItem(TStream &stream) override
    {
        qint16 type = 0;
        qint32 group = 0, id = 0;
        if (CurrentEntryPlace(type, group, id) && type == ItemCode::Room) {
            ++RoomReads;
            ++ReadsOf[id];
        }
        TDataModuleForm::ReadCurrentItem(stream);
    }
    void ResetCounts()
    {
        RoomReads = 0;
        ReadsOf.clear();
    }
    // The most times any one room was read since the counts were reset.
    int MostReadsOfOneRoom() const
    {
        int most = 0;
        for (const auto &[id, reads] : ReadsOf)
            most = std::max(most, reads);
        return most;
    }
    int RoomReads = 0;
    std::map<qint32, int> ReadsOf;
};
