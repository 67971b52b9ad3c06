/*
 * Prints the answer to "--help" or "--version" and hands back an exit code, or hands back nothing
 * so that the start goes on. The arguments are searched first. A version question then needs only
 * the product constants, while help builds a short-lived application object and loads the
 * languages before its text is put together. Both answers leave through one UTF-8 write to
 * standard output.
 */
#include "CommandLineHelp.h"

#include "core/BuiltinLanguage.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/ProductConstants.h"
#include "core/ProgramVersionNumber.h"
#include "platform/Registry.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The keys of the help's lines, in the order they are printed.
constexpr const char *HelpKeys[] = {
    "IDS_CMDLINEUSAGE",   "IDS_CMDLINESWITCHES", "IDS_CMDLINESWITCHA",  "IDS_CMDLINESWITCHD", "IDS_CMDLINESWITCHN",
    "IDS_CMDLINESWITCHS", "IDS_CMDLINEPROJECT",  "IDS_CMDLINEQUESTIONS",
};

} // namespace

InformationRequest FindInformationRequest(const QStringList &arguments)
{
    // The order of the arguments decides: "--version --help" gives Version. The match is exact, so
    // "--Help" gives None.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--help"))
            return InformationRequest::Help;
        if (argument == QLatin1String("--version"))
            return InformationRequest::Version;
    }
    return InformationRequest::None;
}

QString CommandLineHelpText(const TKVLanguages &languages)
{
    QString text;
    for (const char *key : HelpKeys)
        text += languages.TextOrKey(QLatin1String(key)) + QLatin1Char('\n');
    return text;
}

QString VersionAnswerText()
{
    return ProductTitle() + QLatin1Char(' ') + ProgramVersionNumber();
}

std::optional<int> AnswerInformationRequest(int &argc, char *argv[])
{
    // The arguments are copied before QCoreApplication exists, since it may take arguments of its
    // own out of argc and argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const InformationRequest request = FindInformationRequest(arguments);
    if (request == InformationRequest::None)
        return std::nullopt;

    QString answer;
    if (request == InformationRequest::Version) {
        answer = VersionAnswerText() + QLatin1Char('\n');
    } else {
        // The language files beside the program and the user's chosen
        // language, as the started program would use them; the built-in
        // Hungarian when neither can be read.
        QCoreApplication core(argc, argv);
        QCoreApplication::setOrganizationName(MakerKeyName());
        QCoreApplication::setApplicationName(ProductKeyName());
        TKVLanguages languages;
        languages.RestrictPlainFiles = false;
        languages.ScanLanguageFiles(LanguageFilePattern());
        EnsureBuiltinLanguage(languages);
        // Stays empty when the key or the value is missing, and Hungarian is then chosen below.
        std::optional<QString> chosen;
        if (TRegistry registry; OpenProductRegistryKey(registry) && registry.OpenKey(QStringLiteral("ProgramOptions"), false))
            chosen = registry.ReadString(QStringLiteral("LanguageID"));
        languages.SelectLanguage(chosen.value_or(QStringLiteral("Magyar")));
        // A stored LanguageID may name a language that is not loaded or has no interface texts;
        // either case falls back to Hungarian.
        if (!languages.Current() || !languages.Current()->UserInterface)
            languages.SelectLanguage(QStringLiteral("Magyar"));
        answer = CommandLineHelpText(languages);
    }
    const QByteArray bytes = answer.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}
