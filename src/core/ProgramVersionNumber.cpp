/*
 * Hands out the version that the build defines through three macros, as text and as numbers;
 * compilation stops if one is undefined.
 */
#include "ProgramVersionNumber.h"

#if !defined(KV_VERSION_MAJOR) || !defined(KV_VERSION_MINOR) || !defined(KV_VERSION_TEXT)
#error "the build gives the program's version"
#endif

QString ProgramVersionNumber()
{
    return QStringLiteral(KV_VERSION_TEXT);
}

int ProgramVersionMajor()
{
    return KV_VERSION_MAJOR;
}

int ProgramVersionMinor()
{
    return KV_VERSION_MINOR;
}

QString ProgramSoftwareName()
{
    return QStringLiteral("Kalvend ") + ProgramVersionNumber();
}
