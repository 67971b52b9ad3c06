#pragma once

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace networktest {

// The language texts the hydraulic data shows, short enough to compare.
inline void AddNetworkTexts(TLanguage &lang)
{
    const std::pair<const char *, const char *> texts[] = {
        {"IDS_NORMALWATER", "Víz"},
        {"IDS_MEDIUMINCONSISTENT", "medium %s: %s"},
        {"IDS_VERSIONERR", "version %i "},
        {"IDS_AUTO", "Auto"},
        {"IDS_YES", "igen"},
        {"IDS_NO", "nem"},
        {"IDS_NUMBEROFPIECES", "db"},
        {"IDS_CONNECTIONWITHTUBE", "tube"},
        {"IDS_CONNECTIONWITHVALVE+0", "valve0"},
        {"IDS_CONNECTIONWITHVALVE+1", "valve1"},
        {"IDS_CONNECTIONWITHVALVE+2", "valve2"},
        {"IDS_PATHMACROID", "$P"},
        {"IDS_PARTPATHMACROID", "$R"},
        {"IDS_ITEMNAMEMACROID", "$N"},
        {"IDS_ROOMMACROID", "$H"},
        {"IDS_RADIATORMACROID", "$F"},
        {"ID_MEDIUM3", "Sűrűség"},
        {"IDS_HYDRAULICCALCERRORS+2", "no valve: "},
        {"IDS_RADIATORNAMESTATIC", "Rad: "},
        {"ID_HYDRAULIC23", "kv23"},
        {"ID_HYDRAULIC28", "kv28"},
        {"IDS_VALVEUSINGMODES+4", "mode 4"},
        {"ID_MEDIUM4", "Viszkozitás"},
    };
    for (const auto &[key, value] : texts)
        lang.SetText(QString::fromLatin1(key), QString::fromUtf8(value));
    for (int n = 0; n <= 6; ++n)
        lang.SetText(QStringLiteral("IDS_MEDIUMBIFFTITLE+") + QString::number(n), QStringLiteral("M%1").arg(n));
}

// The program's state with the network texts and an empty device database in
// a folder of its own.
class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddNetworkTexts(languages.Add(QStringLiteral("Magyar"), true, true));
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
    }
    TDeviceDataModuleForm &Store() { return *Program().DeviceDatabase; }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
};

} // namespace networktest
