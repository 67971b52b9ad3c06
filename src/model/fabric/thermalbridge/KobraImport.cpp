#include "KobraImport.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "platform/CodePage.h"
#include "platform/IniText.h"
#include "storage/DataModuleForm.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>

#include <cmath>

namespace {

// What one run of the program keeps of the last import.
struct KobraImportState {
    std::vector<TGridModel> Models;
    QString Log;
};

KobraImportState &KobraState()
{
    return Program().Slot<KobraImportState>();
}

QString KobraText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Text as Windows reads a text file: a byte-order mark selects UTF-8 or
// UTF-16, anything else is the ANSI code page.
QString DecodeKobraText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return CodePage::Decode(CodePage::Ansi, bytes);
}

// The mapping file: INI sections and "key=value" lines, compared without
// letter case as the INI reader does; a file that is missing has no keys.
class TKobraMapFile : public TGMMapFile {
public:
    explicit TKobraMapFile(const QString &fileName)
    {
        if (fileName.isEmpty())
            return;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_values = ParseIniText(DecodeKobraText(file.readAll()));
    }

    QString ReadString(const QString &section, const QString &key, const QString &def) const override
    {
        return IniValue(m_values, section, key, def);
    }

private:
    IniSections m_values;
};

// One line of a model file, taken field by field: a field ends at the first
// space and the rest is trimmed before the next one is taken.
class KobraFields {
public:
    explicit KobraFields(const QString &line) : m_rest(line) {}

    bool AtEnd() const { return m_rest.isEmpty(); }
    const QString &Rest() const { return m_rest; }
    QString Next()
    {
        const qsizetype at = m_rest.indexOf(QLatin1Char(' '));
        QString field = at < 0 ? m_rest : m_rest.left(at);
        m_rest = at < 0 ? QString() : m_rest.mid(at + 1).trimmed();
        return field;
    }
    qint32 NextInt() { return StrToInt(Next()); }
    // A value the line lacks is an error here: the expression parser would
    // take the empty text for 0, a wrong width rather than a damaged file.
    float NextNumber()
    {
        const QString field = Next();
        if (field.isEmpty())
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' '));
        return ParseValue(field, PV_ANY, false);
    }
    // A KOBRA grid number counts lines and cells together.
    qint32 NextGridIndex() { return qint16(NextInt() / 2 - 1); }

private:
    QString m_rest;
};

// The current model of an import and its material definitions.
class TKobraReader {
public:
    TKobraReader(const TGMMapFile &map) : m_map(map) {}

    void ReadLine(const QString &line);
    void Complete();
    bool SawModel() const { return m_sawModel; }

private:
    struct Cells {
        qint32 c0, r0, c1, r1;
    };
    bool HasGrid() const { return !(m_model.xDistances.size() < 2 && m_model.yDistances.size() < 2); }
    void Flush()
    {
        for (const QString &line : m_log)
            AppendKobraLog(line);
        m_log.clear();
    }

    const TGMMapFile &m_map;
    TGridModel m_model;
    std::vector<float> m_conductivities;
    std::vector<Cells> m_cells;
    qint32 m_rows = 0;
    qint32 m_columns = 0;
    bool m_sawModel = false;
    QStringList m_log;
};

void TKobraReader::Complete()
{
    const bool built = m_model.BuildFromCells(&m_log);
    Flush();
    if (built)
        KobraState().Models.push_back(m_model);
}

void TKobraReader::ReadLine(const QString &line)
{
    KobraFields f(line);
    const QString key = f.Next();
    if (key == QLatin1String("gn")) {
        Complete();
        m_model.Clear();
        m_model.Name.clear();
        m_model.Description.clear();
        m_conductivities.clear();
        m_cells.clear();
        m_sawModel = true;
        const qint32 a = f.NextInt();
        const qint32 b = f.NextInt();
        m_rows = a / 2 - 2;
        m_columns = b / 2 - 2;
        // Grid numbers are 16-bit; a count beyond them is no model of ours.
        if (m_rows > INT16_MAX - 1 || m_columns > INT16_MAX - 1)
            throw Exception(KobraText("IDS_KOBRAGRIDTOOLARGE"));
    } else if (key == QLatin1String("gc") || key == QLatin1String("gr")) {
        const bool columns = key == QLatin1String("gc");
        std::vector<float> &distances = columns ? m_model.xDistances : m_model.yDistances;
        f.Next();
        for (qint32 i = 0, n = columns ? m_columns : m_rows; i < n; ++i)
            distances.push_back(f.NextNumber());
    } else if (key == QLatin1String("md")) {
        const float lambda = f.NextNumber();
        m_conductivities.push_back(float(std::floor(double(lambda) * 1000 + 0.5) * 0.001));
        const qint32 r0 = f.NextGridIndex();
        const qint32 c0 = f.NextGridIndex();
        const qint32 r1 = f.NextGridIndex();
        const qint32 c1 = f.NextGridIndex();
        // Cells beyond the grid belong to no model (and a huge rectangle
        // would take the cell lists out of all bounds).
        const auto outside = [](qint32 v, qint32 count) { return v < 0 || v > std::max(count, 0); };
        if (outside(c0, m_columns) || outside(c1, m_columns) || outside(r0, m_rows) || outside(r1, m_rows))
            throw Exception(KobraText("IDS_KOBRACELLSOUTSIDE"));
        m_cells.push_back(Cells{c0, r0, c1, r1});
    } else if (key == QLatin1String("rm") || key == QLatin1String("dm")) {
        if (!HasGrid())
            return;
        TGMArea area;
        const QString hatch = f.Next();
        while (!f.AtEnd()) {
            const qint32 k = f.NextInt();
            if (k < 1)
                break;
            if (size_t(k) > m_cells.size()) {
                // A definition the model does not have: the area is left out.
                AppendKobraLog(KobraText("IDS_KOBRAUNKNOWNDEFINITION") + QString::number(k));
                return;
            }
            const Cells &c = m_cells[size_t(k - 1)];
            area.AddCells(c.c0, c.r0, c.c1, c.r1, m_conductivities[size_t(k - 1)]);
        }
        const QString material = key == QLatin1String("rm") ? f.Next() : f.Rest().left(12).trimmed();
        area.SetType(hatch, material, m_map, &m_log);
        Flush();
        m_model.Areas.push_back(std::move(area));
    } else if (key == QLatin1String("bd")) {
        if (!HasGrid())
            return;
        const QString t = f.Next();
        const QString alpha = f.Next();
        f.Next();
        const qint32 r0 = f.NextGridIndex();
        const qint32 c0 = f.NextGridIndex();
        const qint32 r1 = f.NextGridIndex();
        const qint32 c1 = f.NextGridIndex();
        TGMBorderCondition b =
            TGMBorderCondition::FromKobra(t, alpha, m_map, c0, r0, c1, r1, m_model.BorderConditions, &m_log);
        Flush();
        m_model.BorderConditions.push_back(std::move(b));
    }
}

} // namespace

std::vector<TGridModel> &KobraModels()
{
    return KobraState().Models;
}

const QString &KobraLog()
{
    return KobraState().Log;
}

void AppendKobraLog(const QString &text)
{
    KobraImportState &state = KobraState();
    state.Log += QString::number(state.Models.size() + 1) + QStringLiteral(": ") + text + QLatin1Char('\n');
}

QString KobraMapFileName()
{
    // The material database is opened from the configured folder (or the
    // program's database folder), so its file's folder is that folder.
    const std::shared_ptr<TDataModuleForm> &database = Program().MaterialDatabase;
    if (!database)
        return QString();
    return QFileInfo(database->GetFileName(false)).absolutePath() + QStringLiteral("/Kobra.ini");
}

int ReadKobraFile(const QString &fileName)
{
    return ReadKobraFile(fileName, KobraMapFileName());
}

int ReadKobraFile(const QString &fileName, const QString &mapFileName)
{
    KobraImportState &state = KobraState();
    state.Models.clear();
    state.Log.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(KobraText("IDS_FILEOPENERROR") + fileName).SetFile(fileName);
    const QStringList lines = DecodeKobraText(file.readAll()).split(QLatin1Char('\n'));
    file.close();

    const TKobraMapFile map(mapFileName);
    TKobraReader reader(map);
    qsizetype number = 0;
    try {
        for (QString line : lines) {
            ++number;
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            reader.ReadLine(line);
        }
        number = 0;
        reader.Complete();
    } catch (Exception &e) {
        e.SetFile(fileName);
        if (number > 0) {
            const QString place = KobraText("IDS_KOBRALINE");
            e.AddRecord(place.contains(QLatin1String("%1")) ? place.arg(number)
                                                            : place + QLatin1Char(' ') + QString::number(number));
        }
        throw;
    }
    // A file without a single model line is no KOBRA model file: saying
    // "no models" would hide that the wrong file was chosen.
    if (!reader.SawModel())
        throw Exception(KobraText("IDS_KOBRANOMODELS")).SetFile(fileName);
    return int(state.Models.size());
}
