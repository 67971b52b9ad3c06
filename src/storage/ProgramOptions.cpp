#include "ProgramOptions.h"

#include "EPBDNorms.h"
#include "core/Exception.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/MultiLanguageString.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/StringList.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"

#include <QtGlobal>

namespace {

struct ComplexMessageDialogSlot {
    ComplexMessageDialog Value;
};

const QString OptionsKey = QStringLiteral("ProgramOptions");
const QString ProxyPasswordName = QStringLiteral("ProxyPassword");
const QString GeocodingApiKeyName = QStringLiteral("GeocodingApiKey");
const QString ServerSecretName = QStringLiteral("ServerSecret");

ComplexMessageDialog &ComplexDialog()
{
    return Program().Slot<ComplexMessageDialogSlot>().Value;
}

TComplexMessageAnswer AskComplexMessage(QObject *owner, const QString &text, int buttonsKind)
{
    if (ComplexDialog())
        return ComplexDialog()(owner, text, buttonsKind);
    const int flags = buttonsKind == 1 ? (MB_YESNO | MB_ICONQUESTION) : MB_OK;
    return {ShowMessageBox(owner, text, flags, QString()), false};
}

// The stored values, by kind. The special ones (the margins, the port, the
// switches with derived defaults, the norms, the estimate program, the
// languages and the secrets) are handled on their own.
struct TextValue {
    const char *Name;
    QString TProgramOptions::*Field;
};
struct ListValue {
    const char *Name;
    QStringList TProgramOptions::*Field;
};
struct ShortValue {
    const char *Name;
    qint16 TProgramOptions::*Field;
};
struct SwitchValue {
    const char *Name;
    bool TProgramOptions::*Field;
};

using P = TProgramOptions;

const TextValue TextValues[] = {
    {"AuditorName", &P::AuditorName},
    {"AuditorZipCode", &P::AuditorZipCode},
    {"AuditorCity", &P::AuditorCity},
    {"AuditorAddress", &P::AuditorAddress},
    {"AuditorRegNr", &P::AuditorRegNr},
    {"AuditorEmail", &P::AuditorEmail},
    {"AuditorStreet", &P::AuditorStreet},
    {"AuditorHousNr", &P::AuditorHousNr},
    {"AuditorBuilding", &P::AuditorBuilding},
    {"AuditorStairCase", &P::AuditorStairCase},
    {"AuditorFloor", &P::AuditorFloor},
    {"AuditorDoor", &P::AuditorDoor},
    {"AuditorPhone", &P::AuditorPhone},
    {"DefaultOptionsFile", &P::DefaultOptionsFile},
    {"MakroFile", &P::MakroFile},
    {"FirmaHeaderLogoName", &P::FirmaHeaderLogoName},
    {"SignoName", &P::SignoName},
    {"DeclarationText", &P::DeclarationText},
    {"PDFMergeProgram", &P::PDFMergeProgram},
    {"ProxyServerName", &P::ProxyServerName},
    {"ProxyUserName", &P::ProxyUserName},
    {"GeocodingEndpoint", &P::GeocodingEndpoint},
    {"PostalCodeEndpoint", &P::PostalCodeEndpoint},
    {"WebMapAddress", &P::WebMapAddress},
    {"ModelCatalogueAddress", &P::ModelCatalogueAddress},
    {"DatabaseDownloadAddress", &P::DatabaseDownloadAddress},
    {"OnlineServicesAddress", &P::OnlineServicesAddress},
    {"ServerAddress", &P::ServerAddress},
};

const ListValue ListValues[] = {
    {"Planer", &P::Planer},
    {"FirmaHeaderText", &P::FirmaHeaderText},
};

const ShortValue ShortValues[] = {
    {"AuditorStreetType", &P::AuditorStreetType},
    {"FirmaHeaderPageMode", &P::FirmaHeaderPageMode},
    {"FirmaHeaderFontSize", &P::FirmaHeaderFontSize},
    {"FirmaHeaderLogoMode", &P::FirmaHeaderLogoMode},
    {"FirmaHeaderLogoResolution", &P::FirmaHeaderLogoResolution},
    {"UseSigno", &P::UseSigno},
    {"UseSignoFirstPage", &P::UseSignoFirstPage},
    {"SignoResolution", &P::SignoResolution},
    {"SignoOffsetx", &P::SignoOffsetx},
    {"SignoOffsety", &P::SignoOffsety},
    {"SignoOffsetx2", &P::SignoOffsetx2},
    {"SignoOffsety2", &P::SignoOffsety2},
    {"DialogsScaling", &P::DialogsScaling},
};

// The switches read plainly; WarningTempDiffWinter, WarningTempDiffSummer,
// CheckUpdate and ReadNews have derived defaults and are read on their own.
const SwitchValue SwitchValues[] = {
    {"InitDate", &P::InitDate},
    {"ViewProjektData", &P::ViewProjektData},
    {"AllwaysViewSimpleTabs", &P::AllwaysViewSimpleTabs},
    {"ForceNewPage", &P::ForceNewPage},
    {"ColorPrinting", &P::ColorPrinting},
    {"ProgramSign", &P::ProgramSign},
    {"ProjektWithoutPath", &P::ProjektWithoutPath},
    {"UniqueDeclaration", &P::UniqueDeclaration},
    {"ChangeAlphas", &P::ChangeAlphas},
    {"AskBeforeChange", &P::AskBeforeChange},
    {"XIsDistance", &P::XIsDistance},
    {"SimpleHumidityCalculation", &P::SimpleHumidityCalculation},
    {"ConvertPointNames", &P::ConvertPointNames},
    {"OnlyCurrentRadiators", &P::OnlyCurrentRadiators},
    {"GetConnectionLength", &P::GetConnectionLength},
    {"DoubleWidthTree", &P::DoubleWidthTree},
    {"MaterialAutoSave", &P::MaterialAutoSave},
    {"SizeableDialogs", &P::SizeableDialogs},
    {"ByEN12831", &P::ByEN12831},
    {"EnabledExtinct", &P::EnabledExtinct},
    {"EnergeticUsingFlag", &P::EnergeticUsingFlag},
    {"pdinFromDN", &P::pdinFromDN},
    {"tfLimitEnabled", &P::tfLimitEnabled},
    {"EnergeticCalcModeET", &P::EnergeticCalcModeET},
    {"EnabledMultiChange", &P::EnabledMultiChange},
    {"ShadowSuggestion", &P::ShadowSuggestion},
    {"RoomExcelFirstCol", &P::RoomExcelFirstCol},
    {"NotChangeReduceFactor", &P::NotChangeReduceFactor},
    {"EnabledAllVentil", &P::EnabledAllVentil},
    {"MergedEnergeticTable", &P::MergedEnergeticTable},
    {"AllWindDoorNeedSubstract", &P::AllWindDoorNeedSubstract},
    {"CancelQuestion", &P::CancelQuestion},
    {"HByDT", &P::HByDT},
    {"NoAirchangefactorWarning", &P::NoAirchangefactorWarning},
    {"KeepOriginalInOptimisation", &P::KeepOriginalInOptimisation},
    {"ResizePicture", &P::ResizePicture},
    {"EnabledCogenerative", &P::EnabledCogenerative},
    {"EstimateProgramStartQuestion", &P::EstimateProgramStartQuestion},
    {"NeedProxy", &P::NeedProxy},
    {"NeedAuthentication", &P::NeedAuthentication},
    {"LoadSSLDLL", &P::LoadSSLDLL},
};

struct FlagCode {
    int Code;
    bool TProgramOptions::*Field;
};

const FlagCode FlagCodes[] = {
    {0, &P::ChangeAlphas},
    {1, &P::AskBeforeChange},
    {2, &P::XIsDistance},
    {3, &P::SimpleHumidityCalculation},
    {4, &P::WarningTempDiffWinter},
    {5, &P::ConvertPointNames},
    {6, &P::OnlyCurrentRadiators},
    {7, &P::GetConnectionLength},
    {8, &P::DoubleWidthTree},
    {9, &P::MaterialAutoSave},
    {10, &P::SizeableDialogs},
    {11, &P::ByEN12831},
    {12, &P::CheckUpdate},
    {13, &P::ReadNews},
    {14, &P::EnabledExtinct},
    {15, &P::EnergeticUsingFlag},
    {16, &P::pdinFromDN},
    {17, &P::tfLimitEnabled},
    {18, &P::EnergeticCalcModeET},
    {19, &P::EnabledMultiChange},
    {20, &P::ShadowSuggestion},
    {22, &P::RoomExcelFirstCol},
    {23, &P::NotChangeReduceFactor},
    {25, &P::WarningTempDiffSummer},
    {26, &P::EnabledAllVentil},
    {27, &P::MergedEnergeticTable},
    {28, &P::AllWindDoorNeedSubstract},
    {29, &P::CancelQuestion},
    {30, &P::HByDT},
    {31, &P::NoAirchangefactorWarning},
    {32, &P::KeepOriginalInOptimisation},
    {33, &P::ResizePicture},
    {34, &P::EnabledCogenerative},
};

// The declaration's entries of the string table.
void RegisterDeclarationTemplates()
{
    RegisterStringResourcesOnce([] {
        const QString para = QStringLiteral("\\pard\\plain \\s32\\sb144\\f4\\fs24\\lang1038 ");
        RegisterStringResource(6000, para + QStringLiteral("{\\b %s}\\par "));
        RegisterStringResource(6001, para + QStringLiteral("{\\b #ID_DECLARATION1#}\\par "));
        RegisterStringResource(4573, para + QStringLiteral("{\\b #ID_ETDOC140#}\\par "));
        RegisterStringResource(4574, para + QStringLiteral("{\\b #ID_ETDOC147#}\\par "));
        RegisterStringResource(4710, para + QStringLiteral("{\\b #ID_ETDOC183#}\\par "));
        RegisterStringResource(4711, para + QStringLiteral("{\\b #ID_ETDOC184#}\\par "));
        RegisterStringResource(6002, para + QStringLiteral("\\pard\\plain \\s32\\sb720\\f4\\fs20\\lang1038\\tx5500 \\tab "
                                                           "........................\\par \\pard\\plain \\s32\\f4\\fs20"
                                                           "\\lang1038\\tx5800\\tab #ID_DECLARATION2#\\par \r\n"));
    });
}

QString Name(const char *name)
{
    return QString::fromLatin1(name);
}

bool OpenOptionsKey(TRegistry &registry)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(OptionsKey, true);
}

QString SecretErrorText(const QString &reason)
{
    return Languages().TextOrKey(QStringLiteral("IDS_SECRETSTOREERROR")) + QLatin1Char(' ') + reason;
}

QString SettingsWriteErrorText(const TRegistry &registry)
{
    return Languages().TextOrKey(QStringLiteral("IDS_SETTINGSWRITEERROR")) + QLatin1Char(' ') + registry.LastError();
}

} // namespace

TComplexMessageAnswer ShowComplexMessage(QObject *owner, const QString &text, int buttonsKind)
{
    return AskComplexMessage(owner, text, buttonsKind);
}

ComplexMessageDialog SetComplexMessageDialog(ComplexMessageDialog dialog)
{
    ComplexMessageDialog previous = std::move(ComplexDialog());
    ComplexDialog() = std::move(dialog);
    return previous;
}

QString ProgramOptionsKeyPath()
{
    return QStringLiteral("Software\\") + MakerKeyName() + QLatin1Char('\\') + ProductKeyName() + QLatin1Char('\\')
           + OptionsKey;
}

float GetFontScale()
{
    return Program().ProgramOptions ? float(Program().ProgramOptions->DialogsScaling) / 100.0f : 1.0f;
}

TProgramOptions::TProgramOptions() : TProgramOptions(NoLoad{})
{
    LoadFromRegistry();
}

TProgramOptions::TProgramOptions(NoLoad)
{
    // The defaults that are not constants.
    EPBDCalculationNorm = CurrentEPBDNormIndex();
    EPBDCalculationLimit = CurrentEPBDRequirementIndex();
    EstimateProgram = DefaultEstimateProgram();
    EstimateProgramParameters = DefaultEstimateProgramParameters();
    WebMapAddress = DefaultWebMapAddress();
}

QString TProgramOptions::DefaultEstimateProgram()
{
    return QStringLiteral("/opt/Koltsegvetes/bin/koltsegvetes");
}

QString TProgramOptions::DefaultEstimateProgramParameters()
{
    return QStringLiteral("$FÁJLNÉV \"/opt/Koltsegvetes/data/Kalvend.adat\" /e");
}

QString TProgramOptions::DefaultWebMapAddress()
{
    return QStringLiteral("https://www.google.com/maps/place/");
}

void TProgramOptions::LoadFromRegistry()
{
    TRegistry registry;
    const bool opened = OpenOptionsKey(registry);

    std::optional<QString> language;
    std::optional<QString> printingLanguage;
    if (opened) {
        Read(registry);
        language = registry.ReadString(QStringLiteral("LanguageID"));
        printingLanguage = registry.ReadString(QStringLiteral("PrintingLanguageID"));
    }
    Languages().SelectLanguage(language.value_or(QStringLiteral("Magyar")));
    Languages().SelectSecondLanguage(printingLanguage.value_or(Languages().GetLanguageName()));
    // Catalogue names in documents follow the document language chosen here.
    UpdateDeviceDBLanguage();
    if (opened)
        ReadSecrets(registry);
    registry.CloseKey();
    ApplyListHeaderDisplay();
}

void TProgramOptions::Read(TRegistry &registry)
{
    for (const TextValue &v : TextValues)
        if (const auto s = registry.ReadString(Name(v.Name)))
            this->*v.Field = *s;
    for (const ListValue &v : ListValues)
        if (const auto s = registry.ReadString(Name(v.Name)))
            this->*v.Field = TextToStrings(*s);
    for (const ShortValue &v : ShortValues)
        if (const auto i = registry.ReadInteger(Name(v.Name)))
            this->*v.Field = qint16(*i);
    for (const SwitchValue &v : SwitchValues)
        if (const auto b = registry.ReadBool(Name(v.Name)))
            this->*v.Field = *b;

    if (const auto i = registry.ReadInteger(QStringLiteral("LeftMargin")))
        Margins.Left = *i;
    if (const auto i = registry.ReadInteger(QStringLiteral("TopMargin")))
        Margins.Top = *i;
    if (const auto i = registry.ReadInteger(QStringLiteral("RightMargin")))
        Margins.Right = *i;
    if (const auto i = registry.ReadInteger(QStringLiteral("BottomMargin")))
        Margins.Bottom = *i;
    if (const auto i = registry.ReadInteger(QStringLiteral("ProxyPortNumber")))
        ProxyPortNumber = quint16(*i);
    if (const auto s = registry.ReadString(QStringLiteral("ThemeName")))
        ThemeName = *s;

    // The older single switch stands for both until they are saved apart.
    const std::optional<bool> older = registry.ReadBool(QStringLiteral("WarningTempDiff"));
    WarningTempDiffWinter = registry.ReadBool(QStringLiteral("WarningTempDiffWinter")).value_or(older.value_or(true));
    WarningTempDiffSummer = registry.ReadBool(QStringLiteral("WarningTempDiffSummer")).value_or(older.value_or(true));

    EPBDCalculationNorm = qint16(registry.ReadInteger(QStringLiteral("EPBDCalculationNorm"))
                                     .value_or(CurrentEPBDNormIndex()));
    EPBDCalculationLimit = qint16(registry.ReadInteger(QStringLiteral("EPBDCalculationLimit"))
                                      .value_or(CurrentEPBDRequirementIndex()));
    EPBDCalculationLimit2023 = qint16(registry.ReadInteger(QStringLiteral("EPBDCalculationLimit2023")).value_or(0));

    if (const auto s = registry.ReadString(QStringLiteral("EstimateProgram")))
        EstimateProgram = *s;
    if (const auto s = registry.ReadString(QStringLiteral("EstimateProgramParameters")))
        EstimateProgramParameters = *s;
    if (EstimateProgram.isEmpty())
        EstimateProgram = DefaultEstimateProgram();
    if (EstimateProgramParameters.isEmpty())
        EstimateProgramParameters = DefaultEstimateProgramParameters();

    const std::optional<bool> checkUpdate = registry.ReadBool(QStringLiteral("CheckUpdate"));
    CheckUpdateUnset = !checkUpdate.has_value();
    CheckUpdate = checkUpdate.value_or(true);
    ReadNews = registry.ReadBool(QStringLiteral("ReadNews")).value_or(CheckUpdate);
}

void TProgramOptions::ReadSecrets(TRegistry &registry)
{
    // Loading never fails on a secret: the field stays empty, and the reason
    // (never the secret) goes to the log.
    const QString path = ProgramOptionsKeyPath();
    QString error;
    if (const auto s = SecretStore::Read(path, ProxyPasswordName, &error))
        ProxyPassword = *s;
    else if (const auto older = registry.ReadString(ProxyPasswordName))
        ProxyPassword = *older; // settings of earlier versions
    if (!error.isEmpty())
        qWarning("%s", qPrintable(SecretErrorText(error)));
    error.clear();
    if (const auto s = SecretStore::Read(path, GeocodingApiKeyName, &error))
        GeocodingApiKey = *s;
    if (!error.isEmpty())
        qWarning("%s", qPrintable(SecretErrorText(error)));
    error.clear();
    if (const auto s = SecretStore::Read(path, ServerSecretName, &error))
        ServerSecret = *s;
    if (!error.isEmpty())
        qWarning("%s", qPrintable(SecretErrorText(error)));
}

void TProgramOptions::SaveToRegistry()
{
    TRegistry registry;
    if (!OpenOptionsKey(registry)) {
        ApplyListHeaderDisplay();
        return;
    }
    Write(registry);
    const QString path = ProgramOptionsKeyPath();
    QString proxyError;
    const bool proxyStored = SecretStore::Write(path, ProxyPasswordName, ProxyPassword, &proxyError);
    // A plain password of earlier versions goes once the store holds it.
    if (proxyStored)
        registry.DeleteValue(ProxyPasswordName);
    QString keyError;
    const bool keyStored = SecretStore::Write(path, GeocodingApiKeyName, GeocodingApiKey, &keyError)
                           && SecretStore::Write(path, ServerSecretName, ServerSecret, &keyError);
    const bool written = registry.CloseKey();
    ApplyListHeaderDisplay();
    if (!written)
        throw Exception(SettingsWriteErrorText(registry));
    if (!proxyStored)
        throw Exception(SecretErrorText(proxyError));
    if (!keyStored)
        throw Exception(SecretErrorText(keyError));
}

void TProgramOptions::Write(TRegistry &registry)
{
    for (const TextValue &v : TextValues)
        registry.WriteString(Name(v.Name), this->*v.Field);
    for (const ListValue &v : ListValues)
        registry.WriteString(Name(v.Name), StringsToText(this->*v.Field));
    for (const ShortValue &v : ShortValues)
        registry.WriteInteger(Name(v.Name), this->*v.Field);
    for (const SwitchValue &v : SwitchValues)
        registry.WriteBool(Name(v.Name), this->*v.Field);
    registry.WriteInteger(QStringLiteral("LeftMargin"), Margins.Left);
    registry.WriteInteger(QStringLiteral("TopMargin"), Margins.Top);
    registry.WriteInteger(QStringLiteral("RightMargin"), Margins.Right);
    registry.WriteInteger(QStringLiteral("BottomMargin"), Margins.Bottom);
    registry.WriteInteger(QStringLiteral("ProxyPortNumber"), ProxyPortNumber);
    registry.WriteBool(QStringLiteral("WarningTempDiffWinter"), WarningTempDiffWinter);
    registry.WriteBool(QStringLiteral("WarningTempDiffSummer"), WarningTempDiffSummer);
    registry.WriteInteger(QStringLiteral("EPBDCalculationNorm"), EPBDCalculationNorm);
    registry.WriteInteger(QStringLiteral("EPBDCalculationLimit"), EPBDCalculationLimit);
    registry.WriteInteger(QStringLiteral("EPBDCalculationLimit2023"), EPBDCalculationLimit2023);
    registry.WriteString(QStringLiteral("EstimateProgram"), EstimateProgram);
    registry.WriteString(QStringLiteral("EstimateProgramParameters"), EstimateProgramParameters);
    registry.WriteBool(QStringLiteral("CheckUpdate"), CheckUpdate);
    registry.WriteBool(QStringLiteral("ReadNews"), ReadNews);
    registry.WriteString(QStringLiteral("LanguageID"), Languages().GetLanguageName());
    registry.WriteString(QStringLiteral("PrintingLanguageID"), Languages().GetSecondLanguageName());
}

void TProgramOptions::ApplyListHeaderDisplay() const
{
    ListHeaderDisplay::FScaling = float(DialogsScaling) / 100.0f;
    ListHeaderDisplay::FSizeableDialogs = SizeableDialogs;
}

void TProgramOptions::WriteOneInteger(const QString &name, qint32 value)
{
    TRegistry registry;
    if (!OpenOptionsKey(registry))
        return;
    registry.WriteInteger(name, value);
    if (!registry.CloseKey())
        throw Exception(SettingsWriteErrorText(registry));
}

void TProgramOptions::CheckEPBDNorm(QDate today)
{
    auto ask = [](const char *key) {
        return ShowMessageBox(nullptr, Tr(QString::fromLatin1(key)), MB_YESNO | MB_ICONQUESTION, QString()) == IDYES;
    };
    const qint16 n = CurrentEPBDNormIndex(today);
    if (n != EPBDCalculationNorm && ask("IDS_OUTOFDATEEPBDCALCNORM")) {
        EPBDCalculationNorm = n;
        WriteOneInteger(QStringLiteral("EPBDCalculationNorm"), n);
    }
    if (n > 7) {
        if (EPBDCalculationLimit2023 < 0 && ask("IDS_OUTOFDATEEPBDCALCNORMLIMIT")) {
            EPBDCalculationLimit2023 = 0;
            WriteOneInteger(QStringLiteral("EPBDCalculationLimit2023"), 0);
        }
    } else {
        const qint16 r = CurrentEPBDRequirementIndex(today);
        if (EPBDCalculationLimit < r && ask("IDS_OUTOFDATEEPBDCALCNORMLIMIT")) {
            EPBDCalculationLimit = r;
            WriteOneInteger(QStringLiteral("EPBDCalculationLimit"), r);
        }
    }
}

QString TProgramOptions::DeclarationNormText(qint16 norm)
{
    return Tr(ListEntryKey(QStringLiteral("IDS_EPBDCALCNORMS+"), norm));
}

QString TProgramOptions::DeclarationRequirementText(qint16 norm, qint16 requirement)
{
    if (norm > 7)
        return Tr(ListEntryKey(QStringLiteral("IDS_EPBDCALCLIMITS2023+"), requirement));
    const int m = norm >= 4 && (requirement == 1 || requirement == 2) ? requirement : 0;
    return Tr(ListEntryKey(QStringLiteral("IDS_EPBDCALCLIMITS+"), m));
}

QList<TResourceLine> TProgramOptions::DeclarationLines(qint16 norm, qint16 requirement) const
{
    QList<TResourceLine> lines;
    const QString normText = DeclarationNormText(norm);
    if (UniqueDeclaration) {
        QString text = ReplaceAllText2(DeclarationText, QStringLiteral("#Norm#"), normText);
        text = ReplaceAllText2(text, QStringLiteral("#Annex#"), DeclarationRequirementText(norm, requirement));
        lines.append({6000, text, true});
    } else {
        lines.append({6001, normText, true});
        if (norm > 7) {
            if (requirement == 0)
                lines.append({4710, QString(), false});
            else if (requirement == 1)
                lines.append({4711, QString(), false});
        } else if (norm >= 4) {
            if (requirement == 1)
                lines.append({4573, QString(), false});
            else if (requirement == 2)
                lines.append({4574, QString(), false});
        }
    }
    lines.append({6002, QString(), false});
    return lines;
}

void TProgramOptions::WriteDeclaration(TPrintfStringStream &stream, qint16 norm, qint16 requirement) const
{
    RegisterDeclarationTemplates();
    for (const TResourceLine &line : DeclarationLines(norm, requirement)) {
        if (line.Filled)
            stream.WriteResourceText(line.Resource, line.Text);
        else
            stream.WriteResource(line.Resource);
    }
}

void TProgramOptions::ConfirmFormClose(int modalResult, TCloseAction &action)
{
    if (!CancelQuestion || modalResult != mrCancel || DiscardConfirmed())
        return;
    const TComplexMessageAnswer answer = AskComplexMessage(nullptr, Tr(QStringLiteral("IDS_FORMCLOSEQUESTION")), 1);
    if (answer.ModalResult != IDYES)
        action = caNone;
    if (answer.TurnOff) {
        CancelQuestion = false;
        SaveToRegistry();
    }
}

bool TProgramOptions::ConfirmAlphaOverwrite()
{
    if (!ChangeAlphas)
        return false;
    if (!AskBeforeChange)
        return true;
    const TComplexMessageAnswer answer = AskComplexMessage(nullptr, Tr(QStringLiteral("IDS_OVERWRITEALPHA")), 1);
    if (answer.TurnOff) {
        AskBeforeChange = false;
        SaveToRegistry();
    }
    return answer.ModalResult == IDYES;
}

void TProgramOptions::WriteThemeName(const QString &fileName)
{
    ThemeName = fileName;
    TRegistry registry;
    if (!OpenOptionsKey(registry))
        return;
    registry.WriteString(QStringLiteral("ThemeName"), fileName);
    if (!registry.CloseKey())
        throw Exception(SettingsWriteErrorText(registry));
}

bool TProgramOptions::ReadUseFullPath() const
{
    TRegistry registry;
    if (!OpenOptionsKey(registry))
        return false;
    return registry.ReadBool(QStringLiteral("UseFullPath")).value_or(false);
}

void TProgramOptions::WriteUseFullPath(bool value)
{
    WriteOneInteger(QStringLiteral("UseFullPath"), value ? 1 : 0);
}

bool *TProgramOptions::FlagByCode(int code)
{
    for (const FlagCode &f : FlagCodes)
        if (f.Code == code)
            return &(this->*f.Field);
    return nullptr;
}

const QList<int> &TProgramOptions::FlagListCodes()
{
    static const QList<int> codes{-1, 0,  1,  2,  3,  -2, 4,  25, 28, 11, 17, 22, -3, 15,
                                  18, 20, 23, 27, 30, 31, 32, 33, 34, -4, 9,  14, 26, -5,
                                  6,  7,  -6, 5,  8,  16, -7, 19, 10, 29, 12, 13};
    return codes;
}

bool ConfirmDialogCancel()
{
    TProgramOptions *options = Program().ProgramOptions;
    if (!options)
        return true;
    TCloseAction action = caHide;
    options->ConfirmFormClose(mrCancel, action);
    return action != caNone;
}

bool EveryValveForEveryElement()
{
    const TProgramOptions *options = Program().ProgramOptions;
    return options && options->EnabledAllVentil;
}
