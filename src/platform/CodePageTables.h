/*
 * Declares the upper halves of the code pages, indexed by byte - 0x80.
 */
#pragma once

namespace CodePageTables {
extern const char16_t kWindows1250[128];
extern const char16_t kIso8859_2[128];
extern const char16_t kOem852[128];
}
