#include "OneTubeDialogs.h"

#include "OneTubeRoundModifyForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/network/macros/TubeCoolingMakro.h"

#include <QWidget>

void RegisterOneTubeDialogs()
{
    RegisterItemDialog(ItemCode::OneTubeRound, [](DBItem &item, QObject *owner) {
        auto *round = dynamic_cast<OneTubeRound *>(&item);
        if (!round)
            return false;
        const bool done = RunOneTubeRoundModifyForm(qobject_cast<QWidget *>(owner), *round);
        // The dialog registered its working radiators with the checker: what
        // is stored is collected again when next asked.
        GlobalMessages().ResetOneTubeFlags();
        return done;
    });
    // The macro manager's pipe-cooling kind.
    RegisterMakroFactory(2, [] { return std::make_unique<TTubeCoolingMakro>(); });
}
