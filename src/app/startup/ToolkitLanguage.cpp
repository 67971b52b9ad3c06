#include "ToolkitLanguage.h"

#include "core/Languages.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <optional>

namespace {

// What this state installed, taken back when the state goes.
struct ToolkitLanguageSlot {
    std::unique_ptr<QTranslator> Translator;
    std::optional<QLocale> PreviousDefault;

    void Remove()
    {
        if (Translator && QCoreApplication::instance())
            QCoreApplication::removeTranslator(Translator.get());
        Translator.reset();
    }
    ~ToolkitLanguageSlot()
    {
        Remove();
        if (PreviousDefault)
            QLocale::setDefault(*PreviousDefault);
    }
};

} // namespace

QString ToolkitLocaleName(const QString &languageNumber)
{
    return LanguageLocaleName(languageNumber);
}

bool ApplyToolkitLanguage(const TLanguage *language)
{
    ToolkitLanguageSlot &slot = Program().Slot<ToolkitLanguageSlot>();
    slot.Remove();
    const QString name = language ? ToolkitLocaleName(language->Number) : QString();
    if (name.isEmpty())
        return true;
    if (!slot.PreviousDefault)
        slot.PreviousDefault = QLocale();
    const QLocale locale(name);
    QLocale::setDefault(locale);
    if (!QCoreApplication::instance())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    slot.Translator = std::move(translator);
    return true;
}
