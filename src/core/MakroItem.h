#pragma once

#include "DBItem.h"

class QObject;

// The base of the stored macros and templates (room templates, hydraulic
// macros): a stored item with three operations of its own that the macro
// manager calls. It has no fields; the operations do nothing here.
class TMakroItem : public DBItem {
public:
    TMakroItem() = default;
    TMakroItem(const TMakroItem &) = default;
    TMakroItem &operator=(const TMakroItem &) = default;
    ~TMakroItem() override = default;

    // Empties what a stored macro is loaded into.
    virtual void Reset() {}
    // The dialog before storing, and the dialog before using a stored one;
    // true when the user confirmed.
    virtual bool ModifyForStore(QObject *owner)
    {
        (void)owner;
        return true;
    }
    virtual bool ModifyForApply(QObject *owner)
    {
        (void)owner;
        return true;
    }
};
