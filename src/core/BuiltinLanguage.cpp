#include "BuiltinLanguage.h"

TLanguage BuiltinLanguage()
{
    TLanguage lang;
    lang.Name = QStringLiteral("Magyar");
    lang.Number = QStringLiteral("1038");
    lang.UserInterface = true;
    lang.Default = true;
    lang.Charset = 238;
    static const struct {
        const char *key;
        const char *text;
    } texts[] = {
        {"IDS_DATAREADERROR", "Adatolvasási hiba: a tárolt adat sérült vagy hiányos."},
        {"IDS_VERSIONERR", "Nem támogatott adatverzió: %i "},
        {"IDS_STRINGTOOLONG", "A szöveg túl hosszú a tároláshoz."},
        {"IDS_CHUNKTOOLONG", "Az adatblokk túl hosszú a tároláshoz."},
    };
    for (const auto &t : texts)
        lang.SetText(QString::fromUtf8(t.key), QString::fromUtf8(t.text));
    return lang;
}

void EnsureBuiltinLanguage(TKVLanguages &service)
{
    if (!service.LanguageList().empty())
        return;
    service.AddLanguage(BuiltinLanguage());
    service.SelectLanguage(QStringLiteral("Magyar"));
    service.SelectSecondLanguage(QStringLiteral("Magyar"));
}
