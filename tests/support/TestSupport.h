#pragma once

#include "core/Languages.h"
#include "core/Messages.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// Records every message box and answers from a script (IDOK when the script
// is used up), so tests see what the user would have been asked.
class ScriptedPrompts : public PromptService {
public:
    struct Shown {
        QString Text;
        int Flags;
        QString Caption;
        QObject *Owner = nullptr;
    };

    ScriptedPrompts() : m_previous(SetPromptService(this)) {}
    ~ScriptedPrompts() override { SetPromptService(m_previous); }

    void Answer(int code) { m_answers.append(code); }
    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override;

    QList<Shown> Messages;

private:
    PromptService *m_previous;
    QList<int> m_answers;
};

// Replaces the loaded languages for one test and restores an empty service
// afterwards.
class TestLanguages {
public:
    TestLanguages();
    ~TestLanguages();
    TLanguage &Add(const QString &name, bool userInterface, bool isDefault,
                   std::initializer_list<std::pair<const char *, const char *>> texts = {});
    // Adds everything to the service and selects the first as both languages.
    void Install();

private:
    QList<TLanguage> m_pending;
};

// Loads the program's English language file as a language of the user
// interface and selects it; with replaceOthers the languages loaded so far
// are dropped first. False when the file does not load or English cannot be
// selected.
bool SelectEnglishUserInterface(bool replaceOthers = false);

// Loads one of the program's language files ("Magyar.xml", "English.xml")
// as the only language of the user interface and selects it by its name.
// False when the file does not load or the language cannot be selected.
bool SelectShippedLanguage(const QString &file, const QString &name);

// Bytes from a readable hex text ("01 00 ff").
QByteArray Hex(const char *text);
// Writes the bytes as the file at path (a failure to open it fails the
// test); the path.
QString WriteTestFile(const QString &path, const QByteArray &bytes);
