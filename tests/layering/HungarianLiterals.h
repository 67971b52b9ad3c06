#pragma once

// The string literals of the program's sources that hold a Hungarian
// accented letter, for the scans that keep shown and printed texts in the
// resources: one reader for every scan, each with its own choice of sources
// and its own list of the literals it allows, with why.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace layeringtest {

struct SourceLiteral {
    QString File; // relative to the root scanned
    int Line = 0;
    QString Text; // as written, without its quotes
};

// The literals of the sources below the root that take() accepts, holding a
// Hungarian accented letter once the parts drop() matches are taken out;
// comments are passed over.
inline QList<SourceLiteral> HungarianLiterals(const QString &root, const std::function<bool(const QString &)> &take,
                                              const QRegularExpression &drop = QRegularExpression())
{
    static const QRegularExpression literal(QStringLiteral(R"x("((?:[^"\\]|\\.)*)")x"));
    static const QRegularExpression accented(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"));
    QList<SourceLiteral> found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (!take(relative))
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
                QString checked = text;
                if (drop.isValid() && !drop.pattern().isEmpty())
                    checked.remove(drop);
                if (checked.contains(accented))
                    found.append({relative, i + 1, text});
            }
        }
    }
    return found;
}

struct LiteralAllowance {
    QString File;
    QStringList Texts;
    const char *Reason;
};

// Every literal found is on the list, and the list holds nothing the source
// no longer has; where asks what a found literal should be instead.
inline void ExpectOnlyAllowedLiterals(const QList<SourceLiteral> &found, const std::vector<LiteralAllowance> &allowed,
                                      const char *where)
{
    QSet<QString> seen;
    for (const SourceLiteral &l : found) {
        const auto listed = std::find_if(allowed.begin(), allowed.end(), [&](const LiteralAllowance &a) {
            return a.File == l.File && a.Texts.contains(l.Text);
        });
        EXPECT_NE(listed, allowed.end()) << l.File.toStdString() << ":" << l.Line << ": \"" << l.Text.toStdString()
                                         << "\": " << where;
        seen.insert(l.File + QLatin1Char('|') + l.Text);
    }
    for (const LiteralAllowance &a : allowed)
        for (const QString &text : a.Texts)
            EXPECT_TRUE(seen.contains(a.File + QLatin1Char('|') + text))
                << "listed but not in the source: " << a.File.toStdString() << ": " << text.toStdString();
}

} // namespace layeringtest
