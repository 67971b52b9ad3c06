// The texts a printed document shows come from the resources in both
// languages (the titles files, the language files): the report code holds
// no Hungarian literal of its own but the listed ones. Report code is every
// source below a "reports" folder and every source whose name holds
// "Report". An index of a formula symbol ("Q{\sub hű}", "Q\dtél\p") is the
// rules' notation and is printed alike in both languages.

#include "HungarianLiterals.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using layeringtest::LiteralAllowance;
using layeringtest::SourceLiteral;

bool IsReportSource(const QString &relative)
{
    const QFileInfo info(relative);
    if (info.suffix() != QLatin1String("cpp") && info.suffix() != QLatin1String("h"))
        return false;
    return (QLatin1Char('/') + relative).contains(QLatin1String("/reports/")) ||
           info.fileName().contains(QLatin1String("Report"));
}

// The string literals of the report sources below the folder that hold a
// Hungarian accented letter outside an index markup; comments are passed over.
QList<SourceLiteral> HungarianLiterals(const QString &root)
{
    static const QRegularExpression indices(QStringLiteral(R"(\{\\\\su(?:b|per) [^}]*\}|\\\\[du].*?\\\\p)"));
    return layeringtest::HungarianLiterals(root, IsReportSource, indices);
}

// The Hungarian literals report code may hold, with why.
const std::vector<LiteralAllowance> AllowedHungarian = {
    {QStringLiteral("energy/systems/HeatingReport.cpp"),
     {QStringLiteral("F,tár"), QStringLiteral("F,száll")},
     "indices of formula symbols, handed to the index markup"},
    {QStringLiteral("energy/systems/WaterHeatingReport.cpp"),
     {QStringLiteral("HMV,száll")},
     "the index of a formula symbol, handed to the index markup"},
    {QStringLiteral("model/fabric/reports/PanelDiagramFigure.cpp"),
     {QStringLiteral("t: hőmérséklet"), QStringLiteral("pt: telítési gőznyomás"),
      QStringLiteral("p': parciális gőznyomás, lineáris"), QStringLiteral("p: parciális gőznyomás"),
      QStringLiteral("páralecsapódás"), QStringLiteral("Vastagság [cm]"),
      QStringLiteral("Parciális vízgőznyomás [Pa]"), QStringLiteral("Hőmérséklet [°C]")},
     "the base texts of the diagram's IDS_DIAGRAM keys, used only where no language file is loaded"},
    {QStringLiteral("reports/custom/TextExport.cpp"),
     {QStringLiteral("Hiba, nincs lezárás(1): "), QStringLiteral("Hibás feltétel megadás: "),
      QStringLiteral("Hiba, nincs lezárás(3): "), QStringLiteral("Hibás paraméter megadás: ")},
     "warnings of a malformed export template, written to the debug log and never printed"},
};

TEST(ReportLiterals, ReportCodeHoldsNoHungarianTextButTheListedOnes)
{
    layeringtest::ExpectOnlyAllowedLiterals(HungarianLiterals(QStringLiteral(KV_SOURCE_ROOT "/src")), AllowedHungarian,
                                            "a printed text belongs in the titles or language files");
}

TEST(ReportLiterals, AHungarianLiteralInReportCodeIsFoundAndAnIndexIsNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("model/rooms/reports"));
    QDir(dir.path()).mkpath(QStringLiteral("model/rooms"));
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("model/rooms/reports/Table.cpp"),
          "add(0, \"Megnevezés\", \"\", 20);\n"
          "// \"Tájolás\" in a comment\n"
          "/* a block comment:\n   \"Osztás\"\n*/\n"
          "value(\"Q{\\\\sub hű}\", \"V\\\\dtél\\\\p\", \"Name\");\n"
          "title(QStringLiteral(\"Felület\"));\n");
    write(QStringLiteral("model/rooms/CoolingReport.h"), "const char *t = \"Hőfok\";\n");
    // Not report code: a room's own list.
    write(QStringLiteral("model/rooms/RoomList.cpp"), "const char *t = \"Család\";\n");
    QStringList texts;
    for (const SourceLiteral &l : HungarianLiterals(dir.path()))
        texts << QStringLiteral("%1:%2 %3").arg(l.File).arg(l.Line).arg(l.Text);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("model/rooms/CoolingReport.h:1 Hőfok"),
                                  QStringLiteral("model/rooms/reports/Table.cpp:1 Megnevezés"),
                                  QStringLiteral("model/rooms/reports/Table.cpp:7 Felület")}));
}

} // namespace
