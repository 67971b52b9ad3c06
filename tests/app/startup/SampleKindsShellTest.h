#pragma once

// A shell test over projects holding every item kind of the sample: the
// kinds are registered for the test, and the building hooks the energy
// systems install are cleared after it.

#include "ShellTestSupport.h"

#include "support/SampleKinds.h"

class SampleKindsShellTest : public ShellTest {
    ScopedSampleKinds m_kinds;
};
