#include "CertificateDialogs.h"

#include "core/ProgramState.h"

CertificateDialogServices &CertificateDialogHooks()
{
    return Program().Slot<CertificateDialogServices>();
}
