#include "BuiltinLanguage.h"

#include "platform/Xml.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

// Resources of a static library are registered by hand.
static void RegisterBuiltinLanguageResource()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(BuiltinLanguage);
        return true;
    }();
    (void)registered;
}

TLanguage BuiltinLanguage()
{
    RegisterBuiltinLanguageResource();
    TLanguage lang;
    QFile file(QStringLiteral(":/languages/Magyar.xml"));
    XmlDocument document;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !document.Parse(file.readAll(), &error)
        || !lang.ReadXML(document.DocumentElement())) {
        // Only a broken build gets here; the program still starts with an
        // empty base language rather than with none.
        qCritical().noquote() << "the built-in language could not be read:" << error;
        lang = TLanguage();
        lang.Name = QStringLiteral("Magyar");
        lang.UserInterface = true;
        lang.Default = true;
    }
    return lang;
}

void EnsureBuiltinLanguage(TKVLanguages &service)
{
    const auto &list = service.LanguageList();
    if (std::none_of(list.begin(), list.end(), [](const TLanguage &l) { return l.UserInterface; }))
        service.AddLanguage(BuiltinLanguage());
    if (!service.Current()) {
        service.SelectLanguage(QStringLiteral("Magyar"));
        service.SelectSecondLanguage(QStringLiteral("Magyar"));
    }
}
