#pragma once

#include <functional>

class Building;
class QWidget;
class TETZone;

// What the certificate's dialogs reach of modules that stand beside them,
// installed at start-up: the alternative-systems study of a unit (its
// dialog belongs to the certificate reports). Without one the button says
// that it is not available.
struct CertificateDialogServices {
    std::function<void(QWidget *owner, TETZone &unit, Building &building)> AlterSystems;
};
CertificateDialogServices &CertificateDialogHooks();
