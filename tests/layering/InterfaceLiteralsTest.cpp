// The texts the windows and dialogs show come from the language files in both
// languages: the interface code holds no Hungarian literal of its own but the
// listed ones. The scan covers the sources below src/ui, src/app and
// src/widgets named in ScannedSources; the rest of the interface code still
// builds some of its texts from literals and joins the list as it is mended.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct InterfaceLiteral {
    QString File; // relative to the root scanned
    int Line = 0;
    QString Text; // as written, without its quotes
};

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
QList<InterfaceLiteral> InterfaceHungarianLiterals(const QString &root, Filter take)
{
    static const QRegularExpression literal(QStringLiteral(R"x("((?:[^"\\]|\\.)*)")x"));
    static const QRegularExpression accented(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"));
    QList<InterfaceLiteral> found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (!IsInterfaceSource(relative) || !take(relative))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        bool inComment = false;
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (inComment) {
                const qsizetype end = line.indexOf(QLatin1String("*/"));
                if (end < 0)
                    continue;
                line = line.mid(end + 2);
                inComment = false;
            }
            if (line.trimmed().startsWith(QLatin1String("//")))
                continue;
            if (line.trimmed().startsWith(QLatin1String("/*")) && !line.contains(QLatin1String("*/"))) {
                inComment = true;
                continue;
            }
            for (auto m = literal.globalMatch(line); m.hasNext();) {
                const QString text = m.next().captured(1);
                if (text.contains(accented))
                    found.append({relative, i + 1, text});
            }
        }
    }
    return found;
}

struct InterfaceAllowance {
    QString File;
    QStringList Texts;
    const char *Reason;
};

// The Hungarian literals the scanned interface code may hold, with why.
const std::vector<InterfaceAllowance> AllowedInterfaceHungarian = {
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
    const QList<InterfaceLiteral> found = InterfaceHungarianLiterals(
        QStringLiteral(KV_SOURCE_ROOT "/src"), [](const QString &relative) { return ScannedSources.contains(relative); });
    QSet<QString> seen;
    for (const InterfaceLiteral &l : found) {
        const auto allowed = std::find_if(AllowedInterfaceHungarian.begin(), AllowedInterfaceHungarian.end(), [&](const InterfaceAllowance &a) {
            return a.File == l.File && a.Texts.contains(l.Text);
        });
        EXPECT_NE(allowed, AllowedInterfaceHungarian.end()) << l.File.toStdString() << ":" << l.Line << ": \""
                                                  << l.Text.toStdString()
                                                  << "\": a shown text belongs in the language files";
        seen.insert(l.File + QLatin1Char('|') + l.Text);
    }
    // The list holds nothing the source no longer has.
    for (const InterfaceAllowance &a : AllowedInterfaceHungarian)
        for (const QString &text : a.Texts)
            EXPECT_TRUE(seen.contains(a.File + QLatin1Char('|') + text))
                << "listed but not in the source: " << a.File.toStdString() << ": " << text.toStdString();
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
    for (const InterfaceLiteral &l : InterfaceHungarianLiterals(dir.path(), [](const QString &) { return true; }))
        texts << QStringLiteral("%1:%2 %3").arg(l.File).arg(l.Line).arg(l.Text);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("app/dialogs/ChangeForm.cpp:1 Általános adatcsere"),
                                  QStringLiteral("app/dialogs/ChangeForm.cpp:7 Bezár"),
                                  QStringLiteral("app/dialogs/ChangeForm.cpp:7 Súgó"),
                                  QStringLiteral("ui/rooms/RoomForm.h:1 ŐSZI"),
                                  QStringLiteral("widgets/Label.cpp:1 Űrlap")}));
    // Only the sources the filter takes are read.
    const QList<InterfaceLiteral> one = InterfaceHungarianLiterals(
        dir.path(), [](const QString &relative) { return relative == QLatin1String("widgets/Label.cpp"); });
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.front().Text, QStringLiteral("Űrlap"));
}

} // namespace
