#include "core/ProgramState.h"
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

class TPrintfStringStream;
class TRegistry;

// The page margins of printed documents, in millimetres.
struct TMarginRect {
    qint32 Left = 20;
    qint32 Top = 20;
    qint32 Right = 15;
    qint32 Bottom = 20;
    friend bool operator==(const TMarginRect &, const TMarginRect &) = default;
};

// A dialog's close action, as the window toolkit passes it to a close
// handler; caNone keeps the dialog open.
enum TCloseAction : int { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

// The modal result of a cancelled dialog.
constexpr int mrCancel = 2;

// The message dialog with a box that turns the message off for good, which
// the main window provides. Buttons kind 0: OK only; 1: Yes and No, Yes the
// default. Answers 6 for Yes.
struct TComplexMessageAnswer {
    int ModalResult = 0;
    bool TurnOff = false;
};
// The box stands over its owner, the window it speaks for (null: the
// window in front).
using ComplexMessageDialog = std::function<TComplexMessageAnswer(QObject *owner, const QString &text, int buttonsKind)>;
// Installs the dialog (empty restores the default, a plain question through
// ShowMessageBox whose turn-off box is never checked); returns the previous.
ComplexMessageDialog SetComplexMessageDialog(ComplexMessageDialog dialog);
// Shows the text in the installed dialog (or the plain question).
TComplexMessageAnswer ShowComplexMessage(QObject *owner, const QString &text, int buttonsKind);

// The two display values the list headers and dialogs scale and size by; the
// program options set them after every load and save.
namespace ListHeaderDisplay {
inline float FScaling = 1.0f;
inline bool FSizeableDialogs = false;
} // namespace ListHeaderDisplay

// One string-table entry of a document part, with the text it is filled with
// (when Filled is set), in writing order: what a TPrintfStringStream writes
// with WriteResourceText (Filled) or WriteResource.
struct TResourceLine {
    int Resource = 0;
    QString Text;
    bool Filled = false;
    friend bool operator==(const TResourceLine &, const TResourceLine &) = default;
};

// The user's program-wide settings, kept below the product key in the key
// "ProgramOptions". Every field carries the name of its stored value. Other
// code reads and writes the fields directly through Program().ProgramOptions.
class TProgramOptions {
public:
    // Every field at its default, then LoadFromRegistry.
    TProgramOptions();
    // Does not save.
    ~TProgramOptions() = default;

    // Reads every stored value; a value that is absent, or stored as another
    // kind than its field's, leaves the field's default. Selects the two
    // languages and sets the list-header display values.
    void LoadFromRegistry();
    // Writes every stored value except ThemeName; secrets go to the secret
    // store. A product key that cannot be opened writes nothing; raises
    // Exception when the settings or the secrets could not be written.
    void SaveToRegistry();

    // The start-up question about an out-of-date norm or requirement level,
    // against the norms in force on the day (today when invalid).
    void CheckEPBDNorm(QDate today = QDate());
    // The string-table entries of the designer's declaration for a norm and
    // requirement level, in writing order (WriteDeclaration writes them).
    QList<TResourceLine> DeclarationLines(qint16 norm, qint16 requirement) const;
    // Writes the designer's declaration into a certificate document.
    void WriteDeclaration(TPrintfStringStream &stream, qint16 norm, qint16 requirement) const;
    // The text of the norm and of the requirement level the declaration names.
    static QString DeclarationNormText(qint16 norm);
    static QString DeclarationRequirementText(qint16 norm, qint16 requirement);
    // Asks before a cancelled dialog closes; may set action to caNone. Asks
    // nothing while a ConfirmedDiscardScope stands (core/Messages.h).
    void ConfirmFormClose(int modalResult, TCloseAction &action);
    // Whether a structure's surface resistances may be replaced.
    bool ConfirmAlphaOverwrite();

    // The theme buttons store the style at once; SaveToRegistry never writes it.
    void WriteThemeName(const QString &fileName);

    bool ReadUseFullPath() const;
    void WriteUseFullPath(bool value);

    bool GetUseSigno(int i) const { return i == 0 ? UseSigno != 0 : UseSignoFirstPage != 0; }
    qint16 GetSignoOffsetX(int i) const { return i == 0 ? SignoOffsetx : SignoOffsetx2; }
    qint16 GetSignoOffsetY(int i) const { return i == 0 ? SignoOffsety : SignoOffsety2; }

    // The switch of a code of the behaviour check list; null for a code that
    // names no switch (21, 24 and the negative headings).
    bool *FlagByCode(int code);
    // The check list's entries in order: negative codes are headings.
    static const QList<int> &FlagListCodes();

    // The default installation of the cost-estimate program.
    static QString DefaultEstimateProgram();
    static QString DefaultEstimateProgramParameters();
    // The default of the web map's place-page address.
    static QString DefaultWebMapAddress();

    // Project data of new projects.
    QStringList Planer;
    QString AuditorName;
    QString AuditorZipCode;
    QString AuditorCity;
    QString AuditorAddress;
    QString AuditorRegNr;
    QString AuditorEmail;
    QString AuditorStreet;
    qint16 AuditorStreetType = -1;
    QString AuditorHousNr;
    QString AuditorBuilding;
    QString AuditorStairCase;
    QString AuditorFloor;
    QString AuditorDoor;
    QString AuditorPhone;
    bool InitDate = true;
    bool ViewProjektData = true;
    bool AllwaysViewSimpleTabs = false;
    QString DefaultOptionsFile;
    QString MakroFile;

    // Printing.
    TMarginRect Margins;
    bool ForceNewPage = false;
    bool ColorPrinting = true;
    bool ProgramSign = true;
    bool ProjektWithoutPath = true;
    QStringList FirmaHeaderText;
    qint16 FirmaHeaderPageMode = 0;
    qint16 FirmaHeaderFontSize = 12;
    qint16 FirmaHeaderLogoMode = 0;
    QString FirmaHeaderLogoName;
    qint16 FirmaHeaderLogoResolution = 300;
    qint16 UseSigno = 0;
    qint16 UseSignoFirstPage = 0;
    QString SignoName;
    qint16 SignoResolution = 300;
    qint16 SignoOffsetx = 0;
    qint16 SignoOffsety = 0;
    qint16 SignoOffsetx2 = 0;
    qint16 SignoOffsety2 = 0;
    bool UniqueDeclaration = false;
    QString DeclarationText;

    // Behaviour switches.
    bool ChangeAlphas = true;
    bool AskBeforeChange = true;
    bool XIsDistance = false;
    bool SimpleHumidityCalculation = false;
    bool WarningTempDiffWinter = true;
    bool ConvertPointNames = false;
    bool OnlyCurrentRadiators = false;
    bool GetConnectionLength = true;
    bool DoubleWidthTree = false;
    bool MaterialAutoSave = true;
    bool SizeableDialogs = false;
    bool ByEN12831 = false;
    bool CheckUpdate = true;
    bool ReadNews = true;
    bool EnabledExtinct = false;
    bool EnergeticUsingFlag = true;
    bool pdinFromDN = false;
    bool tfLimitEnabled = false;
    bool EnergeticCalcModeET = true;
    bool EnabledMultiChange = false;
    bool ShadowSuggestion = true;
    bool RoomExcelFirstCol = false;
    bool NotChangeReduceFactor = false;
    bool WarningTempDiffSummer = true;
    bool EnabledAllVentil = false;
    bool MergedEnergeticTable = false;
    bool AllWindDoorNeedSubstract = false;
    bool CancelQuestion = false;
    bool HByDT = false;
    bool NoAirchangefactorWarning = false;
    bool KeepOriginalInOptimisation = false;
    bool ResizePicture = false;
    bool EnabledCogenerative = false;
    // Not stored: true when no CheckUpdate value was there at load.
    bool CheckUpdateUnset = true;

    // Norms of new projects.
    qint16 EPBDCalculationNorm = 0;
    qint16 EPBDCalculationLimit = 0;
    qint16 EPBDCalculationLimit2023 = 0;

    // External programs.
    QString EstimateProgram;
    QString EstimateProgramParameters;
    bool EstimateProgramStartQuestion = true;
    QString PDFMergeProgram;

    // Windows.
    qint16 DialogsScaling = 100;
    QString ThemeName;

    // Web access.
    bool NeedProxy = false;
    QString ProxyServerName;
    quint16 ProxyPortNumber = 8080;
    bool NeedAuthentication = false;
    QString ProxyUserName;
    QString ProxyPassword; // a secret: kept in the secret store
    bool LoadSSLDLL = false;
    // The geocoding service: its search endpoint and the user's key (a
    // secret). Neither has a built-in value.
    QString GeocodingEndpoint;
    QString GeocodingApiKey;
    // The postal-code service: scheme, host and port; no built-in value.
    QString PostalCodeEndpoint;
    // The address of the web map's place page, before the position.
    QString WebMapAddress;
    // The download service of the thermal-bridge layout catalogue, before
    // its "database/" path; no built-in value.
    QString ModelCatalogueAddress;
    // The download service of the material and structure databases (and
    // the device database's default), before its "database/" path; no
    // built-in value, and without one nothing is downloaded.
    QString DatabaseDownloadAddress;
    // The update-check service and news feed, before their "vercheck.php"
    // and "news.xml" paths; no built-in value, and without one nothing is
    // asked.
    QString OnlineServicesAddress;
    // The address the TCP command server listens on; empty is 127.0.0.1.
    QString ServerAddress;
    // The secret a request from another machine carries (kept in the
    // secret store, where the server reads it).
    QString ServerSecret;

    friend bool operator==(const TProgramOptions &, const TProgramOptions &) = default;

    // Defaults only, nothing read: for the options dialog's working copy
    // and for tests.
    struct NoLoad {};
    explicit TProgramOptions(NoLoad);

private:
    void Read(TRegistry &registry);
    void ReadSecrets(TRegistry &registry);
    void Write(TRegistry &registry);
    void WriteSecrets(TRegistry &registry);
    // Writes one value into the options key at once.
    void WriteOneInteger(const QString &name, qint32 value);
    void ApplyListHeaderDisplay() const;
};


// The key path of the program options below the current user.
QString ProgramOptionsKeyPath();

// DialogsScaling / 100 (1.0 without program options).
float GetFontScale();

// Whether a cancelled dialog may close: the program options' close question
// (ConfirmFormClose), true when no options are loaded.
bool ConfirmDialogCancel();

// Whether the program options offer every valve type for every network
// element (EnabledAllVentil); false when no options are loaded.
bool EveryValveForEveryElement();
