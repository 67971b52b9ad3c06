#pragma once

#include "core/ProgramState.h"

#include <QCoreApplication>

#include <memory>

// Installs one event filter of type T on the application for as long as the
// program's state lives (the program's run; a test's own state), once however
// often it is asked for; false without an application.
template <class T>
bool InstallApplicationFilter()
{
    struct Installed {
        std::unique_ptr<T> Filter;
    };
    std::unique_ptr<T> &filter = Program().Slot<Installed>().Filter;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (!filter) {
        filter = std::make_unique<T>();
        app->installEventFilter(filter.get());
    }
    return true;
}
