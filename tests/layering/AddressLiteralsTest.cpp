// No address of the program's own or of a maker is compiled into the
// program: every web address it reaches is a setting. What the source may
// spell out are public third-party services and the names of XML
// namespaces, each listed here.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Literal {
    QString Where; // file:line
    QString Text;
};

// Every web address literal (http://, https://, www.) in the files below the
// folder.
QList<Literal> AddressLiterals(const QString &root)
{
    static const QRegularExpression url(QStringLiteral("https?://[^\\s\"'<>()\\\\]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression www(QStringLiteral("\\bwww\\.[A-Za-z0-9.-]+"),
                                        QRegularExpression::CaseInsensitiveOption);
    QList<Literal> found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            const QString where = QDir(root).relativeFilePath(path) + QLatin1Char(':') + QString::number(i + 1);
            for (auto m = url.globalMatch(line); m.hasNext();)
                found.append({where, m.next().captured(0)});
            line.remove(url);
            for (auto m = www.globalMatch(line); m.hasNext();)
                found.append({where, m.next().captured(0)});
        }
    }
    return found;
}

// The addresses the source may hold.
const QStringList Allowed = {
    // XML namespaces of the documents written.
    QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
    QStringLiteral("http://www.w3.org/TR/REC-html40"),
    QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"),
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"),
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"),
    // The European Commission's PVGIS service and its page: the defaults of
    // their settings.
    QStringLiteral("https://re.jrc.ec.europa.eu"),
    QStringLiteral("https://re.jrc.ec.europa.eu/pvg_tools/"),
    // The web map's place page: the default of its setting.
    QStringLiteral("https://www.google.com/maps/place/"),
    // Where the PDF merge program qpdf is found, shown in the options.
    QStringLiteral("https://github.com/qpdf/qpdf/releases"),
    // The scheme put before a host that a setting names.
    QStringLiteral("https://"),
};

TEST(AddressLiterals, TheSourceHoldsNoWebAddressButTheListedOnes)
{
    const QList<Literal> found = AddressLiterals(QStringLiteral(KV_SOURCE_ROOT "/src"));
    ASSERT_FALSE(found.isEmpty());
    QSet<QString> seen;
    for (const Literal &l : found) {
        EXPECT_TRUE(Allowed.contains(l.Text)) << l.Where.toStdString() << ": " << l.Text.toStdString();
        seen.insert(l.Text);
    }
    // The list holds nothing the source no longer needs.
    for (const QString &a : Allowed)
        EXPECT_TRUE(seen.contains(a)) << "listed but not in the source: " << a.toStdString();
}

TEST(AddressLiterals, AnAddressInCodeOrCommentIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    QFile file(dir.path() + QStringLiteral("/a/b/X.cpp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("const char *u = \"http://www.maker.example/database/\";\n"
               "// see www.maker.example for more\n"
               "QUrl(QStringLiteral(\"HTTPS://maker.example\"));\n");
    file.close();
    const QList<Literal> found = AddressLiterals(dir.path());
    QStringList texts;
    for (const Literal &l : found)
        texts << l.Where + QLatin1Char(' ') + l.Text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a/b/X.cpp:1 http://www.maker.example/database/"),
                                  QStringLiteral("a/b/X.cpp:2 www.maker.example"),
                                  QStringLiteral("a/b/X.cpp:3 HTTPS://maker.example")}));
}

} // namespace
