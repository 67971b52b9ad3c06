// The texts the windows and dialogs show come from the language files in both
// languages: the interface code holds no Hungarian literal of its own but the
// listed ones. The scan covers the sources below src/ui, src/app and
// src/widgets named in ScannedSources; the rest of the interface code still
// builds some of its texts from literals and joins the list as it is mended.

#include "HungarianLiterals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using layeringtest::LiteralAllowance;
using layeringtest::SourceLiteral;

const QStringList InterfaceFolders = {QStringLiteral("ui"), QStringLiteral("app"), QStringLiteral("widgets")};

// The interface sources whose texts are all the language files'.
const QStringList ScannedSources = {
    QStringLiteral("app/catalogue/ChildWinForm.cpp"),   QStringLiteral("app/catalogue/ChildWinForm.h"),
    QStringLiteral("app/catalogue/SelectionTree.cpp"),  QStringLiteral("app/catalogue/SelectionTree.h"),
    QStringLiteral("app/dialogs/GeneraleChangeForm.cpp"), QStringLiteral("app/dialogs/GeneraleChangeForm.h"),
    QStringLiteral("app/startup/MainForm.cpp"),         QStringLiteral("app/startup/MainForm.h"),
    QStringLiteral("ui/options/ProgramOptionsForm.cpp"), QStringLiteral("ui/options/ProgramOptionsForm.h"),
    QStringLiteral("widgets/listview/ListHeader.cpp"),  QStringLiteral("widgets/listview/ListHeader.h"),
};

bool IsInterfaceSource(const QString &relative)
{
    const QFileInfo info(relative);
    if (info.suffix() != QLatin1String("cpp") && info.suffix() != QLatin1String("h"))
        return false;
    return std::any_of(InterfaceFolders.begin(), InterfaceFolders.end(),
                       [&](const QString &folder) { return relative.startsWith(folder + QLatin1Char('/')); });
}

// The string literals of the interface sources below the root, among those
// the filter takes, that hold a Hungarian accented letter; comments are passed
// over.
template <class Filter>
QList<SourceLiteral> InterfaceHungarianLiterals(const QString &root, Filter take)
{
    return layeringtest::HungarianLiterals(
        root, [&](const QString &relative) { return IsInterfaceSource(relative) && take(relative); });
}

// The Hungarian literals the scanned interface code may hold, with why.
const std::vector<LiteralAllowance> AllowedInterfaceHungarian = {
    {QStringLiteral("widgets/listview/ListHeader.cpp"),
     {QStringLiteral("Fejléc átméretezés...")},
     "the base text of IDS_TITLEMODIFYMENUTITLE, used only where no language file is loaded"},
};

TEST(InterfaceLiterals, TheScannedSourcesExist)
{
    for (const QString &source : ScannedSources) {
        EXPECT_TRUE(IsInterfaceSource(source)) << source.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KV_SOURCE_ROOT "/src/") + source)) << source.toStdString();
    }
}

TEST(InterfaceLiterals, InterfaceCodeHoldsNoHungarianTextButTheListedOnes)
{
    layeringtest::ExpectOnlyAllowedLiterals(
        InterfaceHungarianLiterals(QStringLiteral(KV_SOURCE_ROOT "/src"),
                                   [](const QString &relative) { return ScannedSources.contains(relative); }),
        AllowedInterfaceHungarian, "a shown text belongs in the language files");
}

TEST(InterfaceLiterals, AHungarianLiteralInInterfaceCodeIsFoundAndACommentIsNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *folder : {"app/dialogs", "ui/rooms", "widgets", "model/rooms"})
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("app/dialogs/ChangeForm.cpp"),
          "setWindowTitle(QStringLiteral(\"Általános adatcsere\"));\n"
          "// \"Tájolás\" in a comment\n"
          "/* a block comment:\n   \"Osztás\"\n*/\n"
          "label(Text(\"IDS_ROOMNAME\"), \"Name\");\n"
          "button(\"Bezár\", \"Súgó\");\n");
    write(QStringLiteral("ui/rooms/RoomForm.h"), "const char *t = \"ŐSZI\";\n");
    write(QStringLiteral("widgets/Label.cpp"), "const char *t = \"Űrlap\";\n");
    // A source outside the interface folders, and a text file.
    write(QStringLiteral("model/rooms/RoomList.cpp"), "const char *t = \"Család\";\n");
    write(QStringLiteral("widgets/Notes.txt"), "\"Család\"\n");
    QStringList texts;
    for (const SourceLiteral &l : InterfaceHungarianLiterals(dir.path(), [](const QString &) { return true; }))
        texts << QStringLiteral("%1:%2 %3").arg(l.File).arg(l.Line).arg(l.Text);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("app/dialogs/ChangeForm.cpp:1 Általános adatcsere"),
                                  QStringLiteral("app/dialogs/ChangeForm.cpp:7 Bezár"),
                                  QStringLiteral("app/dialogs/ChangeForm.cpp:7 Súgó"),
                                  QStringLiteral("ui/rooms/RoomForm.h:1 ŐSZI"),
                                  QStringLiteral("widgets/Label.cpp:1 Űrlap")}));
    // Only the sources the filter takes are read.
    const QList<SourceLiteral> one = InterfaceHungarianLiterals(
        dir.path(), [](const QString &relative) { return relative == QLatin1String("widgets/Label.cpp"); });
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.front().Text, QStringLiteral("Űrlap"));
}

} // namespace
