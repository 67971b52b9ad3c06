#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The check of the house's floors: every #include "..." and every library
// link under src/ runs down the order of floors that docs/architecture.md
// writes down, a folder's reports/ and forms/ stand above its other code,
// no two folders of one floor reach each other in a circle, and no library
// on a floor below the one named "widgets" links Qt Widgets, PrintSupport or
// Charts.
namespace Layering {

// The floors bottom up: the fenced block marked "floors" in the document,
// one top folder per line (the first word; the rest is its description).
// Empty when the document has no such block.
std::vector<std::string> ReadFloors(const std::filesystem::path &document);

// Every problem found under root (the folder that holds src/), one line
// each: "src/<file>:<line>: <what> - <why>". Empty when the house is in
// order.
std::vector<std::string> Check(const std::filesystem::path &root, const std::vector<std::string> &floors);

} // namespace Layering
