#pragma once

#include "app/checker/GlobalMessages.h"

#include <vector>

struct ProjectContext;

// What the certificate wizard's checks page says about each certification
// unit of every building of the project: the calculation's problems, the
// reference systems' missing loss tables and the certificate checks, one
// error-list entry per line (kind TGlobalMessages::CertificateKind) naming
// the building. Each building is loaded and calculated as a copy of its
// record; the project is not changed. Under the older rules, whose checks
// page speaks of the building as a whole, each building lists the
// boundaries its rooms lose heat through that its envelope leaves out
// (Building::EnvelopeGaps), one entry each.
std::vector<TGlobalErrorItem> CertificateErrorEntries(const ProjectContext &context);

// Makes the error list ask CertificateErrorEntries of the open project when
// it is opened or refreshed.
void InstallCertificateErrorList();
