#include "storage/EstimateProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(EstimateProgramTest, ParametersBecomeOneArgumentPerWordWithTheFileWhole)
{
    struct Case {
        const char *parameters;
        const char *file;
        QStringList expected;
    };
    const Case cases[] = {
        // The default parameters: the file, the quoted data file, a switch.
        {"$FÁJLNÉV \"/opt/Költség vetés/data/Kalvend.adat\" /e", "/home/u/Anyag lista.csv",
         {"/home/u/Anyag lista.csv", "/opt/Költség vetés/data/Kalvend.adat", "/e"}},
        // Characters a shell would act on stay plain text.
        {"/f=$FÁJLNÉV  -x", "/tmp/a;rm -rf ~ $(x).csv", {"/f=/tmp/a;rm -rf ~ $(x).csv", "-x"}},
        {"\"\" $FÁJLNÉV", "b.csv", {"", "b.csv"}},
        {"   ", "b.csv", {}},
        // Only the first placeholder stands for the file.
        {"$FÁJLNÉV /x=$FÁJLNÉV", "b.csv", {"b.csv", "/x=$FÁJLNÉV"}},
        {"/e", "b.csv", {"/e"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EstimateProgramArguments(QString::fromUtf8(c.parameters), QString::fromUtf8(c.file)), c.expected)
            << c.parameters;
}

} // namespace
