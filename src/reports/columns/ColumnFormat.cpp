/*
 * Fills a column layout and stores and restores what the user changed in it. LoadFromResource
 * reads the title from XML or, failing that, from a line-based text; columns whose module flag
 * fails against ModuleMask are left out. ReadColumnOrder lays the saved order and settings over
 * the columns by their ID, from the registry, and ApplySettingsText does so from one string, so
 * the columns must be loaded first. ParseFormat and FormatCode, like ApplySettings and
 * WriteSettings, read and write the same form: a change to one needs the other.
 */
#include "ColumnFormat.h"

#include "Measurements.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstdlib>

// Outside any namespace: the resource's initialiser is a global function.
static void InitTitleResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(Titles);
        return true;
    }();
    (void)done;
}

namespace {

struct ModuleMaskHolder {
    // All bits are set until SetModuleMask is called, so until then a module flag number other
    // than 0 passes.
    quint32 Mask = 0xFFFFFFFFu;
};

// A decimal number as strtol reads it at pos: blanks, a sign, digits; pos
// moves past what was read. No digits read as 0.
long ReadLong(const QString &text, qsizetype &pos)
{
    // Works on a copy, so when no digit is found pos stays in front of the blanks and the sign as
    // well. 12cr reads as 12 and leaves pos at the c.
    qsizetype at = pos;
    while (at < text.size() && (text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char('\t')))
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text.at(at) == QLatin1Char('-') || text.at(at) == QLatin1Char('+')))
        ++at;
    const qsizetype digits = at;
    while (at < text.size() && text.at(at).isDigit() && at - digits < 9)
        ++at;
    if (at == digits)
        return 0;
    pos = at;
    return text.mid(start, at - start).toLong();
}

quint8 AlignmentOfLetter(QChar letter)
{
    if (letter == QLatin1Char('c'))
        return 2;
    if (letter == QLatin1Char('r'))
        return 1;
    return 0;
}

QChar LetterOfAlignment(quint8 alignment)
{
    return alignment == 2 ? QLatin1Char('c') : alignment == 1 ? QLatin1Char('r') : QLatin1Char('l');
}

bool AlignmentOfWord(QStringView word, quint8 &alignment)
{
    // An absent attribute leaves the column's alignment as it was, while an unknown word sets
    // left.
    if (word.isEmpty())
        return false;
    if (word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        alignment = 1;
    else if (word.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        alignment = 2;
    else
        alignment = 0;
    return true;
}

// The shortest general form of up to 15 digits with the user's separator.
QString SettingsNumber(float value)
{
    // 15 digits are more than the nine a float needs to come back unchanged when read.
    return UserFloatToStrF(double(value), ffGeneral, 15, 0);
}

QString HeadersKey(const QString &productKey, const QString &formatName)
{
    return QStringLiteral("\\Software\\") + MakerKeyName() + QLatin1Char('\\') + productKey +
           QStringLiteral("\\Headers\\") + formatName;
}

// The completion of an order: every storage index not among the first p
// entries follows in ascending order.
void CompleteOrder(TListHeaderFormat &format, std::vector<qint16> placed)
{
    // The entries must be valid storage indexes, as ApplyColumnOrder makes them, since they index
    // `used` unchecked. Of four columns with 2 and 0 placed, the order becomes 2, 0, 1, 3.
    std::vector<bool> used(format.Columns.size(), false);
    for (qint16 index : placed)
        used[size_t(index)] = true;
    for (size_t i = 0; i < format.Columns.size(); ++i)
        if (!used[i])
            placed.push_back(qint16(i));
    format.Order = std::move(placed);
}

// One title row as the resource holds it.
struct TitleRow {
    QString Text, MeasurementID;
};

// Reads one "Column" element with its rows; false on a missing or
// non-numeric number. The rows of the language given (their Lang attribute)
// stand for the base rows (those without one) when the column has any.
bool ReadColumnElement(QXmlStreamReader &xml, int titleRows, const QString &language, TListHeaderFormatCol &column)
{
    // The attributes must be taken before the reader moves on to the rows. The ID is required;
    // without a Width the column keeps its default, and without a Format it becomes a text column.
    const QXmlStreamAttributes a = xml.attributes();
    bool ok = false;
    column.ID = qint16(a.value(QLatin1String("ID")).toString().trimmed().toInt(&ok));
    if (!ok)
        return false;
    if (a.hasAttribute(QLatin1String("Width"))) {
        const int width = a.value(QLatin1String("Width")).toString().trimmed().toInt(&ok);
        if (!ok)
            return false;
        // A negative width hides the column but keeps its size: -12 means 12 wide and not visible.
        column.Visible = width >= 0;
        column.Width = qint16(std::abs(width));
    }
    AlignmentOfWord(a.value(QLatin1String("TitleAlignment")), column.TitleAlignment);
    AlignmentOfWord(a.value(QLatin1String("DataAlignment")), column.DataAlignment);
    ParseFormat(column, a.value(QLatin1String("Format")).toString());
    const QString flag = a.value(QLatin1String("ModulFlag")).toString();
    if (!flag.isEmpty()) {
        qsizetype at = 0;
        column.ModulOK = ParseModulFlag(flag, at, ModuleMask());
    }
    std::vector<TitleRow> base, translated;
    bool hasTranslation = false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Row")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString lang = xml.attributes().value(QLatin1String("Lang")).toString();
        const QString measurement = xml.attributes().value(QLatin1String("MeasurementID")).toString();
        // This reads up to the end tag, so it must also run for rows of other languages, and the
        // row's attributes must be fetched before it.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.hasError())
            return false;
        std::vector<TitleRow> *rows = lang.isEmpty() ? &base : lang == language ? &translated : nullptr;
        if (!rows)
            continue;
        // Set before empty rows are dropped: an empty row in the language given is enough to turn
        // off the base rows, and the column's title is then blank.
        hasTranslation = hasTranslation || rows == &translated;
        // "<Row/>" closes the rows; it is no row of its own.
        if (text.isEmpty() && measurement.isEmpty())
            continue;
        rows->push_back({text, measurement});
    }
    if (xml.hasError())
        return false;
    const std::vector<TitleRow> &rows = hasTranslation ? translated : base;
    for (size_t r = 0; r < rows.size() && r < size_t(titleRows) && r < 2; ++r) {
        TListHeaderFormatColLine &line = column.Lines[r];
        line.MeasurementID = rows[r].MeasurementID;
        line.Text = UnitSpelling(rows[r].Text);
        ResolveMeasurement(line);
    }
    return true;
}

} // namespace

QString LanguageIsoCode(const TLanguage *language)
{
    // de_DE gives de. Without a language the code is empty, and ReadColumnElement then takes the
    // base rows.
    if (!language)
        return {};
    return LanguageLocaleName(language->Number).section(QLatin1Char('_'), 0, 0);
}

quint32 ModuleMask()
{
    return Program().Slot<ModuleMaskHolder>().Mask;
}

void SetModuleMask(quint32 mask)
{
    Program().Slot<ModuleMaskHolder>().Mask = mask;
}

// Each number in the brackets must share a bit with the mask, and "!" inverts the result as a
// whole. With mask 6, [2,4] passes, [2,8] fails and [!2,8] passes; an empty [] passes. Without an
// opening bracket there is no flag: the result is true and pos stays.
bool ParseModulFlag(const QString &text, qsizetype &pos, quint32 mask)
{
    if (pos >= text.size() || text.at(pos) != QLatin1Char('['))
        return true;
    qsizetype at = pos + 1;
    bool invert = false;
    if (at < text.size() && text.at(at) == QLatin1Char('!')) {
        invert = true;
        ++at;
    }
    bool ok = true;
    while (at < text.size() && text.at(at) != QLatin1Char(']')) {
        const qsizetype before = at;
        // A stray character reads as 0, which shares no bit with the mask, so it fails the flag
        // like a number that does not match.
        const long number = ReadLong(text, at);
        if ((quint32(number) & mask) == 0)
            ok = false;
        // One separator character between the numbers (also a stray one).
        if (at < text.size() && text.at(at) != QLatin1Char(']'))
            ++at;
        if (at == before)
            ++at;
    }
    if (at < text.size())
        ++at; // the closing "]"
    pos = at;
    return invert ? !ok : ok;
}

// Returns the position after the format letter, where the callers read on. 5.3G sets Precision 5,
// Digits 3, Kind 2 and FloatFormat 0, and the capital turns ShowZero off. A number that is left
// out keeps the column's former value.
qsizetype ParseFormat(TListHeaderFormatCol &column, const QString &text, qsizetype pos)
{
    if (pos < text.size() && text.at(pos).isDigit())
        column.Precision = qint16(ReadLong(text, pos));
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        ++pos;
        qsizetype at = pos;
        // "3.f": no digits after the point mean none.
        column.Digits = (at < text.size() && text.at(at).isDigit()) ? qint16(ReadLong(text, at)) : qint16(0);
        pos = at;
    }
    column.ShowZero = true;
    if (pos >= text.size()) {
        column.Kind = 0;
        return pos;
    }
    // The letter is consumed even when it is unknown; the column then becomes text, as it does
    // when the input ends before a letter.
    const QChar letter = text.at(pos++);
    const bool upper = letter.isUpper();
    switch (letter.toLower().unicode()) {
    case 'g':
    case 'e':
    case 'f':
        column.Kind = 2;
        column.FloatFormat = letter.toLower() == QLatin1Char('g') ? 0 : letter.toLower() == QLatin1Char('e') ? 1 : 2;
        column.ShowZero = !upper;
        break;
    case 'i':
        column.Kind = 1;
        column.ShowZero = !upper;
        break;
    case 'c':
        column.Kind = 3;
        break;
    default:
        column.Kind = 0;
        break;
    }
    return pos;
}

QString FormatCode(const TListHeaderFormatCol &column)
{
    switch (column.Kind) {
    case 1:
        return column.ShowZero ? QStringLiteral("i") : QStringLiteral("I");
    case 2: {
        const char *letters = column.ShowZero ? "gef" : "GEF";
        // The bound keeps a FloatFormat outside 0 to 2 from indexing past the three letters.
        return QStringLiteral("%1.%2").arg(column.Precision).arg(column.Digits) +
               QLatin1Char(letters[qBound(0, int(column.FloatFormat), 2)]);
    }
    case 3:
        return QStringLiteral("c");
    default:
        return QStringLiteral("s");
    }
}

// The main part is width, two alignment letters, format and an optional #unit: -12rc5.3g#4 is a
// hidden column 12 wide, title right, data centred, unit 4. After it may follow @first@second and
// then @factor@offset. Fields are set as they are read, so an exception leaves the earlier ones
// changed.
void ApplySettings(TListHeaderFormatCol &column, QString text, QStringList *skipped)
{
    const QString main = CutToken(text, QStringLiteral("@"), true);
    qsizetype at = 0;
    column.Visible = true;
    // The sign is taken off here because ReadLong would read it as part of the number and make the
    // width negative.
    if (at < main.size() && main.at(at) == QLatin1Char('-')) {
        column.Visible = false;
        ++at;
    }
    column.Width = qint16(ReadLong(main, at));
    // The letters go by place: a c in the first two places means centred, while a c after them is
    // a Kind.
    if (at < main.size())
        column.TitleAlignment = AlignmentOfLetter(main.at(at++));
    if (at < main.size())
        column.DataAlignment = AlignmentOfLetter(main.at(at++));
    if (at < main.size())
        at = ParseFormat(column, main, at);
    if (at < main.size() && main.at(at) == QLatin1Char('#')) {
        ++at;
        SetUnit(column.Lines[1], qint16(ReadLong(main, at)));
    }
    column.UserDefined = false;
    if (text.isEmpty())
        return;
    column.UserDefined = true;
    column.FirstLine = CutToken(text, QStringLiteral("@"), true);
    column.SecondLine = CutToken(text, QStringLiteral("@"), true);
    // Two title lines without a factor and offset leave the column's former factor and offset in
    // place.
    if (text.isEmpty())
        return;
    const QString factor = CutToken(text, QStringLiteral("@"), true);
    const QString offset = CutToken(text, QStringLiteral("@"), true);
    // With `skipped`, a number that cannot be parsed is noted, its field keeps its value and the
    // other number is still tried. Without it the exception goes to the caller.
    const auto take = [&](const QString &number, bool emptyIsZero, float &into) {
        try {
            into = ParseValue(number, PV_ANY, emptyIsZero);
        } catch (const Exception &e) {
            if (!skipped)
                throw;
            skipped->append(e.Message());
        }
    };
    take(factor, false, column.Factor);
    take(offset, true, column.Offset);
}

QString WriteSettings(const TListHeaderFormatCol &column)
{
    QString text;
    if (!column.Visible)
        text += QLatin1Char('-');
    text += QString::number(column.Width);
    text += LetterOfAlignment(column.TitleAlignment);
    text += LetterOfAlignment(column.DataAlignment);
    text += FormatCode(column);
    // A user-defined column writes its four @ parts and no unit. Otherwise the unit is written if
    // it differs from the default; without a #, ApplySettings leaves the unit as it finds it.
    if (column.UserDefined) {
        text += QLatin1Char('@') + column.FirstLine + QLatin1Char('@') + column.SecondLine + QLatin1Char('@') +
                SettingsNumber(column.Factor) + QLatin1Char('@') + SettingsNumber(column.Offset);
    } else if (column.Lines[1].Unit >= 0 && column.Lines[1].Unit != column.Lines[1].DefaultUnit) {
        text += QLatin1Char('#') + QString::number(column.Lines[1].Unit);
    }
    return text;
}

bool ReadTitleXml(TListHeaderFormat &format, const QByteArray &bytes, const QString &language)
{
    LoadMeasurements();
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Title"))
            continue;
        bool ok = false;
        const int rows = xml.attributes().value(QLatin1String("Rows")).toString().trimmed().toInt(&ok);
        if (!ok)
            return false;
        format.TitleRows = qint16(rows);
        // The old columns go once the row count is known, so a title without a valid Rows leaves
        // the layout as it was.
        format.Columns.clear();
        format.Order.clear();
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Column")) {
                xml.skipCurrentElement();
                continue;
            }
            TListHeaderFormatCol column;
            if (!ReadColumnElement(xml, rows, language, column))
                return false;
            // A column whose flag fails has still been read to its end, since the reader must
            // stand behind it for the next one.
            if (column.ModulOK)
                format.AddColumn(column);
        }
        return !xml.hasError();
    }
    return false;
}

// The first line holds the number of title rows, the second the number of columns; each column
// then has a width, a spec and its titles. In the spec 5.3gcr12 the format comes first, then title
// centred, data right and ID 12. The settings text has the alignments before the format instead.
bool ReadTitleText(TListHeaderFormat &format, const QByteArray &bytes)
{
    const QStringList lines = CodePage::Decode(CodePage::Id::Windows1250, bytes).split(QStringLiteral("\r\n"));
    qsizetype line = 0;
    const auto number = [&]() -> long {
        if (line >= lines.size())
            return 0;
        qsizetype at = 0;
        return ReadLong(lines[line++], at);
    };
    if (lines.size() < 2)
        return false;
    format.TitleRows = qint16(qBound(1L, number(), 2L));
    const long blocks = number();
    std::vector<TListHeaderFormatCol> columns;
    // A block begins even if its last line is missing: with two title rows it takes four lines,
    // and three left are enough. The missing title is then empty.
    for (long b = 0; b < blocks && line + 1 + format.TitleRows < lines.size() + 1; ++b) {
        TListHeaderFormatCol column;
        const long width = number();
        column.Visible = width >= 0;
        column.Width = qint16(std::abs(width));
        const QString spec = line < lines.size() ? lines[line++] : QString();
        qsizetype at = 0;
        column.ModulOK = ParseModulFlag(spec, at, ModuleMask());
        at = ParseFormat(column, spec, at);
        if (at < spec.size())
            column.TitleAlignment = AlignmentOfLetter(spec.at(at++));
        if (at < spec.size())
            column.DataAlignment = AlignmentOfLetter(spec.at(at++));
        column.ID = qint16(ReadLong(spec, at));
        // The titles are read for a column that is left out too, or the next block would start at
        // the wrong line.
        for (int r = 0; r < format.TitleRows; ++r)
            column.Lines[size_t(r)].Text = line < lines.size() ? UnitSpelling(lines[line++]) : QString();
        if (column.ModulOK)
            columns.push_back(column);
    }
    for (const TListHeaderFormatCol &column : columns)
        format.AddColumn(column);
    return true;
}

bool LoadFromResource(TListHeaderFormat &format, const QString &name)
{
    // The result is true on each path, also when no title could be read, so it does not tell
    // whether columns were loaded.
    if (name.isEmpty())
        return true;
    InitTitleResources();
    // Qt resource paths are case-sensitive, so the name is brought to capitals first.
    const QString base = QStringLiteral(":/titles/") + name.toUpper();
    bool read = false;
    QFile xml(base + QStringLiteral(".xml"));
    if (xml.open(QIODevice::ReadOnly))
        read = ReadTitleXml(format, xml.readAll(), LanguageIsoCode(Languages().Active()));
    if (!read) {
        QFile text(base + QStringLiteral(".txt"));
        if (text.open(QIODevice::ReadOnly))
            read = ReadTitleText(format, text.readAll());
    }
    if (read)
        Languages().TranslateTitle(format, name);
    return true;
}

void ApplyColumnOrder(TListHeaderFormat &format, const QList<qint16> &ids)
{
    // Columns with the IDs 10, 20 and 30 and the list 30, 99, 10 give the order 2, 0, 1: the
    // unknown 99 is passed over and the unnamed 20 comes last. An empty list gives the storage
    // order.
    std::vector<qint16> placed;
    for (qint16 id : ids) {
        for (size_t i = 0; i < format.Columns.size(); ++i) {
            if (format.Columns[i].ID != id)
                continue;
            // An ID named twice keeps its first place.
            if (std::find(placed.begin(), placed.end(), qint16(i)) == placed.end())
                placed.push_back(qint16(i));
            break;
        }
    }
    CompleteOrder(format, std::move(placed));
}

void ReadColumnOrder(TListHeaderFormat &format, const QString &productKey, const QString &formatName)
{
    if (formatName.isEmpty())
        return;
    TRegistry registry;
    if (!registry.OpenKey(HeadersKey(productKey, formatName), true))
        return;
    if (const std::optional<QString> order = registry.ReadString(QStringLiteral("Order"))) {
        QList<qint16> ids;
        for (const QString &piece : order->split(QLatin1Char(','))) {
            bool ok = false;
            const int id = piece.trimmed().toInt(&ok);
            if (ok)
                ids.append(qint16(id));
        }
        ApplyColumnOrder(format, ids);
    }
    for (int p = 0; p < format.ColumnCount(); ++p) {
        TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column)
            continue;
        const std::optional<QString> settings = registry.ReadString(QString::number(column->ID));
        if (!settings)
            continue;
        QStringList skipped;
        // Passing the list keeps a bad factor or offset from throwing, so the column's other
        // settings hold and the remaining columns are still read.
        ApplySettings(*column, *settings, &skipped);
        for (const QString &error : std::as_const(skipped))
            WriteDebugLog(QStringLiteral("Headers\\%1, column %2: %3 (left out)").arg(formatName).arg(column->ID).arg(error),
                          QStringLiteral("Warning"));
    }
}

bool WriteColumnOrder(const TListHeaderFormat &format, const QString &productKey, const QString &formatName)
{
    if (formatName.isEmpty())
        return false;
    TRegistry registry;
    if (!registry.OpenKey(HeadersKey(productKey, formatName), true))
        return false;
    // The IDs go in by display position, hidden columns included. The settings below are stored
    // under the ID, so their order does not matter.
    QStringList ids;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = format.GetColumn(p))
            ids.append(QString::number(column->ID));
    bool ok = registry.WriteString(QStringLiteral("Order"), ids.join(QLatin1Char(',')));
    // The write stands in front of `ok` so that one failure does not stop the others; CloseKey
    // below comes first for the same reason.
    for (const TListHeaderFormatCol &column : format.Columns)
        ok = registry.WriteString(QString::number(column.ID), WriteSettings(column)) && ok;
    return registry.CloseKey() && ok;
}

// The IDs in order come first, then ID=settings pieces, parted by semicolons: 30,10;10=8lls puts
// column 30 in front and makes 10 a left-aligned text column 8 wide. A bad ID in the order returns
// before anything has changed; a later error stops there and keeps what was applied.
void ApplySettingsText(TListHeaderFormat &format, const QString &text)
{
    if (text.isEmpty())
        return;
    QString rest = text;
    const QString order = CutToken(rest, QStringLiteral(";"), true);
    QList<qint16> ids;
    for (const QString &piece : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (!ok)
            return;
        ids.append(qint16(id));
    }
    ApplyColumnOrder(format, ids);
    while (!rest.isEmpty()) {
        QString piece = CutToken(rest, QStringLiteral(";"), true);
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            return;
        bool ok = false;
        const int id = piece.left(equals).trimmed().toInt(&ok);
        if (!ok)
            return;
        const int position = format.PositionOf(qint16(id));
        // An ID the layout does not have, such as that of a column dropped by its module flag, is
        // passed over and does not end the reading.
        if (position < 0)
            continue;
        try {
            ApplySettings(*format.GetColumn(position), piece.mid(equals + 1));
        } catch (const Exception &) {
            return;
        }
    }
}

void AddDefaultColumns(TListHeaderFormat &format, std::initializer_list<DefaultListColumn> columns)
{
    format.TitleRows = 2;
    for (const DefaultListColumn &c : columns) {
        TListHeaderFormatCol &column =
            format.AddColumn(c.Id, {QString::fromUtf8(c.First), QString::fromUtf8(c.Second)});
        column.Width = c.Width;
        ParseFormat(column, QString::fromLatin1(c.Code));
        // Text gets left-aligned titles and data; the other kinds get a centred title over
        // right-aligned data. Kind must be set by ParseFormat before this.
        const bool text = column.Kind == 0;
        column.TitleAlignment = text ? 0 : 2;
        column.DataAlignment = text ? 0 : 1;
        if (c.Measurement)
            column.Lines[1].MeasurementID = QString::fromLatin1(c.Measurement);
    }
}
