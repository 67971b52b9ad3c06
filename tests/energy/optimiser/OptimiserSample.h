#pragma once

// The bundled sample project for the optimiser's tests: its one building
// loaded and calculated, with the built-in climate under the options given.

#include "energy/optimiser/OptimiserItems.h"
#include "energy/zones/CalcZone.h"

#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>

#include <memory>

class OptimiserSampleProject {
public:
    explicit OptimiserSampleProject(qint16 norm = -1);
    ~OptimiserSampleProject();

    bool Ok() const { return m_project != nullptr; }
    TDataModuleForm &Project() { return *m_project; }
    TProjektOptions Options;
    Building House;
    OptimiserCalcEnvironment Environment() const;
    // A structure of the project by name, loaded.
    Panel LoadPanel(const QString &name);

private:
    ScopedProgramState m_state;
    QTemporaryDir m_folder;
    std::unique_ptr<TENISO52010ZoneClimate> m_climate;
    std::unique_ptr<TDataModuleForm> m_project;
};
