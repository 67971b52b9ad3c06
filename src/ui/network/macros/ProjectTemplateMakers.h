#pragma once

// The makers of the item kinds without a factory type that the native
// project XML writes and reads: the hydraulic, connection, tube-cooling and
// room templates.
void RegisterProjectTemplateMakers();
