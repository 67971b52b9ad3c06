#include "AgrosFormResources.h"

#include <QtGlobal>

// Outside any namespace: the resource's initialiser is a global function.
static void InitTypedModelResources()
{
    Q_INIT_RESOURCE(TypedModelForms);
}

void InitAgrosFormResources()
{
    static const bool done = [] {
        InitTypedModelResources();
        return true;
    }();
    (void)done;
}
