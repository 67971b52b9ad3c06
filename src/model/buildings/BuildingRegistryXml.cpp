// The certificate element of the older rules' registry file ("adatlap").
// The element names and fixed texts are the registry's own.

#include "Building.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Element names are passed as Latin-1, which suits them as they are plain ASCII; the text itself
// is a QString and may hold accented letters.
void RegistryText(XmlNode parent, const char *name, const QString &text)
{
    AddXmlTextChild(parent, QString::fromLatin1(name), text, true);
}

void RegistryG5(XmlNode parent, const char *name, float value)
{
    AddXmlFloatChild(parent, QString::fromLatin1(name), value);
}

// Always two decimals, for example 123.456 as 123.46, while RegistryG5 leaves the number of digits
// to the helper's default format.
void RegistryF2(XmlNode parent, const char *name, float value)
{
    AddXmlFloatChild(parent, QString::fromLatin1(name), value, ffFixed, 15, 2);
}

// Month and day are padded to two digits: 2024, 3, 5 gives 2024.03.05. Nothing is checked here, so
// an unset date of zeros comes out as 0.00.00.
QString RegistryDate(qint16 year, qint16 month, qint16 day)
{
    const auto two = [](qint16 n) { return (n >= 0 && n < 10 ? QStringLiteral("0") : QString()) + QString::number(n); };
    return QString::number(year) + QLatin1Char('.') + two(month) + QLatin1Char('.') + two(day);
}

// Tells the user and returns; the writing of the certificate goes on after each of these messages.
void RegistryWarning(const QString &key, const QString &tail = QString())
{
    ShowMessageBox(nullptr, Languages().TextOrKey(key) + (tail.isEmpty() ? QString() : QLatin1Char(' ') + tail),
                   MB_ICONEXCLAMATION | MB_OK);
}

// The renewable sources' names, in bit order.
QString RenewableNames(qint16 bits)
{
    // No bit set has a text of its own. Otherwise the names of the set bits are joined: 5 is bit 0
    // and bit 2, giving "napenergia,geotermikus". Bits above 6 have no name here and add nothing.
    if (bits == 0)
        return QStringLiteral("nincs");
    static const char *const names[] = {"napenergia", "szélenergia", "geotermikus", "szerves anyag",
                                        "hőszivattyú", "kombinált", "egyéb"};
    QStringList set;
    for (int bit = 0; bit < 7; ++bit)
        if (bits & (1 << bit))
            set << QString::fromUtf8(names[bit]);
    return set.join(QLatin1Char(','));
}

QString BuildingUseName(qint16 type)
{
    // The cases follow the stored BuildingType values; a number without a case, negative ones
    // included, is written as "Egyéb".
    switch (type) {
    case 0: return QStringLiteral("Lakó- és szállásjellegű");
    case 1: return QStringLiteral("Iroda");
    case 2: return QStringLiteral("Oktatási");
    case 3: return QStringLiteral("Kereskedelmi");
    case 4: return QStringLiteral("Előadóterem, kiállítóterem");
    default: return QStringLiteral("Egyéb");
    }
}

// The photo's type: its extension in lower case, "jpg" for "jpeg".
QString PhotoType(const QString &fileName)
{
    // The folder is cut off first, so that a dot in a folder name is not taken for the start of an
    // extension: "a.b/photo" has no type, while "house.v2.JPEG" gives "jpg".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString type = name.mid(dot + 1).toLower();
    return type == QLatin1String("jpeg") ? QStringLiteral("jpg") : type;
}

} // namespace

// Adds one "tanusitvany" element with its children under the given root. Version 1 and above adds
// further elements and changes one code; the older form leaves them out. The children are appended
// in the order of the calls, so moving a call moves its element in the file. Missing data is
// reported by messages, never by a return value.
void Building::WriteRegistryXML(XmlNode root, int version2, const RegistryXmlInputs &inputs)
{
    // Stands in when the caller gives no options. It is a named object because the reference on
    // the next line must stay valid to the end of the method.
    const TProjektOptions defaults;
    const TProjektOptions &options = inputs.Options ? *inputs.Options : defaults;
    const bool v2 = version2 >= 1;
    // The clamp keeps the index on the limits in slots 1 to 3: a rule set of 0 reads slot 1, and 5
    // reads slot 3. Slot 0 holds the calculated figure and must not be read as a limit.
    const int ruleSet = std::clamp(options.GetCertificateRuleSet(), 1, 3);
    const float primaryLimit = PrimerEnergy[size_t(ruleSet)];
    const float lossLimit = SpecificLoss[size_t(ruleSet)];
    float ratio = 0;
    // A negative category means there is none; it is written as "-" below, and the warnings tied
    // to a category do not apply.
    const int category = GetEnergyCategory(options, inputs.Project, ratio);
    const EQAdminGroup &a = EQAdmin;
    const EQConstruction &k = a.Construction;
    // Decided by comparing the stored text exactly; any other wording, even an empty one, counts
    // as part of a building.
    const bool wholeBuilding = a.SubjectOfCalculation == QStringLiteral("Egész épület");

    XmlNode t = root.AddChild(QStringLiteral("tanusitvany"));
    if (v2)
        RegistryText(t, "tanusitas_modszer",
                     wholeBuilding ? QStringLiteral("Teljes épület, számítással") : QStringLiteral("Épületrész, számítással"));
    RegistryText(t, "kiallitas_datuma", RegistryDate(a.Auditor.Year, a.Auditor.Month, a.Auditor.Day));
    RegistryText(t, "eredeti_tanusitvany_azonosito", Documentation.DocID);
    RegistryText(t, "tanusito_szakember_jogosultsagi_szama", a.Auditor.RegNr);
    RegistryText(t, "tanusitvany_szoftver", QStringLiteral("Kalvend ") + inputs.ProgramVersion);
    QString purpose = a.PurposeOfMaking;
    // Certificates stored with the former wording of this purpose get the present one. Both texts
    // are taken in Hungarian, whatever language the program runs in, because the registry is
    // Hungarian. The test for an empty text keeps an empty purpose from matching a missing
    // translation.
    const QString oldPurpose = Languages().GetLanguageTextOf(QStringLiteral("Magyar"), QStringLiteral("IDS_PURPOSEOFMAKING+0"));
    if (!oldPurpose.isEmpty() && purpose == oldPurpose)
        purpose = Languages().GetLanguageTextOf(QStringLiteral("Magyar"), QStringLiteral("IDS_PURPOSEOFMAKINGNEW+0"));
    RegistryText(t, "tanusitvany_keszitesenek_celja", purpose);
    // The decree is written only if its authority is filled in; the number and the date alone do
    // not bring it in.
    if (!a.Decree.Authority.isEmpty()) {
        XmlNode decree = t.AddChild(QStringLiteral("tanusitvany_hatarozat"));
        RegistryText(decree, "donteshozo_hatosag", a.Decree.Authority);
        RegistryText(decree, "iktatoszam", a.Decree.RegNr);
        RegistryText(decree, "hatarozat_kelte", RegistryDate(a.Decree.Year, a.Decree.Month, a.Decree.Day));
    }
    RegistryText(t, "tanusitas_targya", a.SubjectOfCalculation);
    // All three low bits must be set for the detailed method: 7 and 15 count as detailed, 3 and 6
    // as simplified. The warning about the best categories uses the same test.
    RegistryText(t, "szamitasi_modszer",
                 (Documentation.CalcModes & 7) == 7 ? QStringLiteral("részletes") : QStringLiteral("egyszerűsített"));

    XmlNode building = t.AddChild(QStringLiteral("epulet"));
    RegistryText(building, "epulet_nev", k.Name);
    RegistryText(building, "epulet_rendeltetese", BuildingUseName(BuildingType));
    RegistryG5(building, "alapterulet", k.NettoArea);
    RegistryText(building, "epitesi_technologia", a.Technology);
    RegistryText(building, "epites_eve", a.YearOfBuilding);
    RegistryText(building, "utolso_felujitas_eve", a.YearOfModernization);
    RegistryText(building, "epulet_funkcioja", a.UsingMode);
    if (v2)
        RegistryText(building, "muemleki_vedettseg", a.HeritageProtection);
    XmlNode address = building.AddChild(QStringLiteral("reszletes_cim"));
    RegistryText(address, "iranyitoszam", k.ZipCode);
    RegistryText(address, "telepules", k.City);
    RegistryText(address, "telepules_resz", k.CityPart);
    RegistryText(address, "kozterulet_neve", k.Street);
    // The street type is an index into the language texts, 3 reading IDS_VATISTREETTYPES+3. A
    // negative index means none was chosen, and the element is then written with an empty text.
    RegistryText(address, "kozter_tipus",
                 k.VATIStreetType >= 0
                     ? Languages().GetLanguageText(QStringLiteral("IDS_VATISTREETTYPES+") + QString::number(k.VATIStreetType))
                     : QString());
    RegistryText(address, "hazszam", k.HousNr);
    RegistryText(address, "epulet", k.Building);
    RegistryText(address, "lepcsohaz", k.StairCase);
    RegistryText(address, "emelet", k.Floor);
    RegistryText(address, "ajto", k.Door);
    RegistryText(address, "hrsz", k.LotNr);
    if (!PictureFileName.isEmpty()) {
        // A stored photo name is resolved against the folder of the project file; without a
        // project that folder is empty.
        const QString folder = inputs.Project ? QFileInfo(inputs.Project->GetFileName(false)).absolutePath() : QString();
        const QString path = ResolveProjectFilePath(PictureFileName, folder);
        QFile file(path);
        if (!file.exists()) {
            RegistryWarning(QStringLiteral("IDS_PICTUREFILENOTFOUND"), path);
        } else if (!file.open(QIODevice::ReadOnly)) {
            // A photo that cannot be read is said, not left out silently.
            RegistryWarning(QStringLiteral("IDS_PICTUREFILELOADERROR"), path);
        } else {
            TMemoryStream photo(file.readAll());
            XmlNode foto = AddXmlBase64Child(building, QStringLiteral("foto"), photo, true);
            foto.SetAttribute(QStringLiteral("tipus"), PhotoType(PictureFileName));
            // The limit is compared with the size of the photo file in bytes, before Base64 makes
            // it about a third longer. A photo above it is reported but stays in the certificate.
            if (photo.Size() > 1000000)
                RegistryWarning(QStringLiteral("IDS_VATIPICTFILESIZEERROR"));
        }
    }

    XmlNode order = t.AddChild(QStringLiteral("megrendelo"));
    RegistryText(order, "nev", a.Order.Name);
    XmlNode orderAddress = order.AddChild(QStringLiteral("cim"));
    RegistryText(orderAddress, "orszagjel", a.Order.CountryCode);
    RegistryText(orderAddress, "iranyitoszam", a.Order.ZipCode);
    RegistryText(orderAddress, "telepules", a.Order.City);
    RegistryText(orderAddress, "utca_hsz", a.Order.Address);

    // Categories 0 to 2 are expected to rest on the detailed calculation, so a simplified one
    // brings a message.
    if (category >= 0 && category <= 2 && (Documentation.CalcModes & 7) != 7)
        RegistryWarning(QStringLiteral("IDS_AACATEGORYNEEDDETAILEDERROR"));
    // For a part of a building, categories 0 to 3 also call for the identifier of a connected
    // document.
    if (category >= 0 && category <= 3 && !wholeBuilding && a.ConnectedDocID.isEmpty())
        RegistryWarning(QStringLiteral("IDS_NEEDBUILDINGDOCERROR"));
    if (Documentation.ShortSuggestions.isEmpty())
        RegistryWarning(QStringLiteral("IDS_VATISUGGESTIONSERROR"));

    XmlNode energy = t.AddChild(QStringLiteral("energetikai_adatok"));
    const float primary = PrimerEnergy[0];
    RegistryF2(energy, "fajlagos_primer_fogyasztas", primary);
    RegistryF2(energy, "fajlagos_primer_fogyasztas_kovetelmenyertek", primaryLimit);
    // The percentage is left out when the limit is not positive, which also avoids a division by
    // zero. A use of 90 against a limit of 120 gives 75.00.
    if (primaryLimit > 0)
        RegistryF2(energy, "fajlagos_primer_fogyasztas_kovetelmeny_szazalekaban", 100 * primary / primaryLimit);
    RegistryText(energy, "energetikai_besorolas",
                 category >= 0 ? Languages().GetLanguageText(GetETCategoryIDPrefix(options.Energetic.EPBDCalculationNorm) +
                                                             QString::number(category))
                               : QStringLiteral("-"));
    RegistryText(energy, "javaslat", Documentation.ShortSuggestions);
    // The category that can be reached belongs to the suggestions, so without them the element is
    // missing; with suggestions but no category it holds "-".
    if (!Documentation.ShortSuggestions.isEmpty())
        RegistryText(energy, "javaslattal_elerheto_en_besorolas",
                     Documentation.NewCategory.isEmpty() ? QStringLiteral("-") : Documentation.NewCategory);
    if (!Documentation.ShortComment.isEmpty())
        RegistryText(energy, "megjegyzes", Documentation.ShortComment);
    RegistryText(energy, "megujulo_energia_felhasznalas", RenewableNames(a.TypeOfRenewableEnergy));

    XmlNode support = energy.AddChild(QStringLiteral("alatamaszto_munkaresz"));
    // The building's own totals are used when there is no project. With one, both variables are
    // passed on to be replaced by the values worked out from it.
    float surface = TotalOutsideSurface(), volume = TotalVolume();
    if (inputs.Project)
        GetSurfaceAndVolume(*inputs.Project, surface, volume);
    RegistryG5(support, "futott_legterfogat_hatarolo_osszfelulet", surface);
    // An area given by the user takes precedence; zero means none was given, and the calculated
    // area is used.
    RegistryG5(support, "futott_alapterulet", GivedArea != 0 ? GivedArea : CalcArea);
    RegistryG5(support, "futott_legterfogat", volume);
    RegistryG5(support, "fajlagos_hovesztesegtenyezo", SpecificLoss[0]);
    RegistryG5(support, "fajlagos_hovesztesegtenyezo_kovetelmenyereteke", lossLimit);
    // The options go in as the caller gave them, so a missing set stays null here and is not
    // replaced by the defaults used above.
    const ProjectContext context{inputs.Project, inputs.Options, nullptr};
    // The order of the rows is the order of the elements in the file. The numbers are the energy
    // kinds that GetPrimaryEnergyByKind understands.
    static const struct {
        const char *Name;
        qint16 Kind;
    } kinds[] = {{"futes_primer_energia_igenye", 5},      {"melegviz_primer_energia_igenye", 6},
                 {"legtechnika_primer_energia_igenye", 7}, {"gepi_hutes_energia_igenye", 8},
                 {"vilagitas_energia_igenye", 9},          {"energetikai_nyereseg", 10}};
    for (const auto &kind : kinds)
        RegistryF2(support, kind.Name, GetPrimaryEnergyByKind(kind.Kind, context));
    // A temperature rise equal to the limit still counts as met. "Not exceeded" has a different
    // code in each form: 0 in the newer one and 2 in the older.
    RegistryText(support, "nyari_tulmelegedes_kockazat_kod",
                 dTSummer > GetDTSummerLimit() ? QStringLiteral("1") : v2 ? QStringLiteral("0") : QStringLiteral("2"));
    if (v2) {
        RegistryG5(support, "futott_szintek_szama", a.NumOfHeatedFloors);
        RegistryG5(support, "hutott_alapterulet", AreaVector.isEmpty() ? 0.0f : AreaVector[0].CooledArea);
        RegistryG5(support, "fajlagos_hotarolo_tomeg", SpecificHeatingMass);
        // Only modes 0 and 1 write the calculated share; in the other modes the element is still
        // there, with a plain 0.
        if (MERMode == 0 || MERMode == 1)
            RegistryG5(support, "megujulo_reszarany", MER);
        else
            RegistryText(support, "megujulo_reszarany", QStringLiteral("0"));
        RegistryText(support, "aa_nyilatkozat", AAConditionsIsMet != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        RegistryText(support, "hivatkozas_tanusitvanyra", a.ConnectedDocID);
        RegistryText(support, "meres_nyilatkozat", QStringLiteral("0"));
    }

    // The number of the certificate being corrected switches this whole block on. The code and the
    // cause are looked up by key in the stored options, and the cause is written in Hungarian like
    // the purpose above.
    if (!a.OldHETNumber.isEmpty()) {
        RegistryText(t, "javitando_tanusitvany", a.OldHETNumber);
        RegistryText(t, "javitas_tartalma_kod", a.ModifyOptions.GetValue(QStringLiteral("CODE")));
        RegistryText(t, "javitas_oka",
                     Languages().GetLanguageTextOf(QStringLiteral("Magyar"),
                                                   QStringLiteral("IDS_CAUSEOFMODIFY+") +
                                                       a.ModifyOptions.GetValue(QStringLiteral("CAUSEOFMODIFY"))));
        if (!a.ModifyComment.isEmpty())
            RegistryText(t, "javitas_tartalma_leiras", a.ModifyComment);
    }

    // The PDF is asked for last, after all messages, and only if the caller supplied a function
    // for it. Without one the element is still added, from an empty stream.
    TMemoryStream pdf(inputs.CertificatePdf ? inputs.CertificatePdf() : QByteArray());
    XmlNode certificate = AddXmlBase64Child(t, QStringLiteral("pdf_tanusitvany"), pdf, true);
    certificate.SetAttribute(QStringLiteral("fajlnev"), QStringLiteral("tanusitvany.pdf"));
}
