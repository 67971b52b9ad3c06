#include "TestSupport.h"

#include "core/LanguageFiles.h"
#include "platform/Xml.h"

#include <QFile>

#include <gtest/gtest.h>

int ScriptedPrompts::MessageBox(QObject *owner, const QString &text, int flags, const QString &caption)
{
    Messages.append({text, flags, caption, owner});
    // Answers are used in the order they were queued: after two of them, a third box gets IDOK.
    return m_answers.isEmpty() ? IDOK : m_answers.takeFirst();
}

TestLanguages::TestLanguages()
{
    Languages().ClearLanguages();
}

TestLanguages::~TestLanguages()
{
    Languages().ClearLanguages();
}

// The reference points into m_pending, so use it before the next Add, which may move the elements,
// and before Install, which passes the languages on.
TLanguage &TestLanguages::Add(const QString &name, bool userInterface, bool isDefault,
                              std::initializer_list<std::pair<const char *, const char *>> texts)
{
    TLanguage lang;
    lang.Name = name;
    lang.UserInterface = userInterface;
    lang.Default = isDefault;
    for (const auto &t : texts)
        lang.SetText(QString::fromUtf8(t.first), QString::fromUtf8(t.second));
    m_pending.append(lang);
    return m_pending.last();
}

void TestLanguages::Install()
{
    for (const TLanguage &lang : m_pending)
        Languages().AddLanguage(lang);
    // With nothing added, the service's selection is left alone.
    if (!m_pending.isEmpty()) {
        Languages().SelectLanguage(m_pending.first().Name);
        Languages().SelectSecondLanguage(m_pending.first().Name);
    }
}

QByteArray Hex(const char *text)
{
    QByteArray digits(text);
    // fromHex reads pairs of digits, so "01 00 ff" gives three bytes.
    digits.replace(' ', QByteArray());
    return QByteArray::fromHex(digits);
}

QString WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

namespace {

bool SelectLanguageFile(const QString &file, const QString &name, bool replaceOthers)
{
    XmlDocument document;
    bool compressed = false;
    if (!LoadLanguageFile(document, QStringLiteral(KV_RESOURCES "/languages/") + file, compressed))
        return false;
    TLanguage language;
    // Reading is finished before the service is touched, so a file that fails to load leaves the
    // languages already there in place.
    if (!language.ReadXML(document.DocumentElement()))
        return false;
    language.UserInterface = true;
    if (replaceOthers)
        Languages().ClearLanguages();
    Languages().AddLanguage(language);
    Languages().SelectLanguage(name);
    // Success is judged by the name the service reports after the selection.
    return Languages().GetLanguageName() == name;
}

} // namespace

bool SelectEnglishUserInterface(bool replaceOthers)
{
    return SelectLanguageFile(QStringLiteral("English.xml"), QStringLiteral("English"), replaceOthers);
}

bool SelectShippedLanguage(const QString &file, const QString &name)
{
    return SelectLanguageFile(file, name, true);
}
