#pragma once

#include "CertificateReports.h"

#include <memory>

class TDataModuleForm;
class TProjektOptions;

// The certificate documents' maker: the unit's certificate (the 2023 rules)
// when the request names a unit, else the building's (the older rules).
std::unique_ptr<TBReport> MakeCertificateReport(const CertificateReportRequest &request);
// Registers it for the certificate wizard.
void RegisterCertificateReports();

// The structures that bound the building's rooms, as the project holds
// them (for a certificate made without the wizard's choice).
std::vector<Reference> BoundingStructures(Building &building, TDataModuleForm &project,
                                          const TProjektOptions *options);
