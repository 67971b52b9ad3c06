#pragma once

// An output compared, line by line, with the copy stored under tests/data:
// what a document prints or a dialog shows today, held so that a change
// that means to keep it (a code path shared by several documents or
// dialogs) can show that it did. With KV_STORE_OUTPUT=1 in the environment
// the test writes the copy instead (a change that means to alter the
// output writes it anew and shows the difference in its diff).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline void ExpectStoredOutput(const QString &actual, const QString &path)
{
    if (qEnvironmentVariableIntValue("KV_STORE_OUTPUT") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no stored output " << path.toStdString();
    const QString stored = QString::fromUtf8(in.readAll());
    if (stored == actual)
        return;
    // The first line that differs, and the whole output beside the stored
    // one for a diff.
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList s = stored.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < a.size() && line < s.size() && a[line] == s[line])
        ++line;
    const QString copy = QDir::temp().filePath(QFileInfo(path).fileName() + QStringLiteral(".actual"));
    QFile out(copy);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(actual.toUtf8());
    ADD_FAILURE() << path.toStdString() << ": line " << line + 1 << " differs\n  stored: "
                  << s.value(line).toStdString() << "\n  now:    " << a.value(line).toStdString()
                  << "\n(the whole output: " << copy.toStdString() << ")";
}
