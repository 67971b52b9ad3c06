/*
 * Reads .xlsx, .ods and .csv files into a SpreadsheetWorkbook of sparse sheets and writes them
 * back. Load picks the format by the file name and hands the bytes to ReadBytes, which calls one
 * reader per format; each reader adds sheets as it goes, and ReadBytes clears them all when it
 * fails. Both ZIP readers go through Package, which counts unpacked bytes, and all three readers
 * count cells in a CellBudget. Save builds the output in a temporary file and renames it over the
 * target. TExcelApp keeps loaded workbooks under numbers from 1, and TExcelSheet points into one
 * of their sheets, so the application object must outlive it.
 */
#include "Spreadsheet.h"

#include "CodePage.h"
#include "SafeFile.h"
#include "Xml.h"
#include "XmlChars.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <libxml/tree.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// The largest sheet the spreadsheet programs make; cells past it are no
// spreadsheet's.
constexpr qint64 MaxRows = 1048576;
constexpr qint64 MaxColumns = 16384;

// ReadBytes compares exactly eight bytes of this, so the closing zero of the literal takes no
// part.
const char OleSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The text shown for a number: 15 significant digits with the decimal sign of the default locale.
// The sum 0.1 + 0.2 gives 0.3 here, while StoredNumber gives 0.30000000000000004, so this text
// must not be what a ZIP format stores.
QString NumberText(double value)
{
    QLocale locale;
    // Grouping is off so that 1234567 stays one run of digits, which a user or another program can
    // read back.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// What a file stores for a number: the shortest text that reads back as it.
QString StoredNumber(double value)
{
    // QString::number ignores the locale and writes a decimal point, as both XML formats require.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Returns false in every case, so that a reader can fill the error and leave in one statement. A
// null error is allowed and drops the reason.
bool Fail(SpreadsheetError *error, SpreadsheetError::Kind kind, const QString &detail)
{
    if (error) {
        error->Code = kind;
        error->Detail = detail;
    }
    return false;
}

// --- reading the XML parts

QString NodeName(const xmlNode *node)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(node->name));
}

// Compares the local name: libxml2 keeps the prefix apart in the node's namespace, so
// "table:table" and "table" both match "table". A null node gives false.
bool Is(const xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// The attribute of that local name, whatever its namespace.
std::optional<QString> Attr(const xmlNode *node, const char *name)
{
    // Only element nodes have this list, so callers check the node with Is first. The first
    // attribute with the name wins; this is how "id" finds the workbook's r:id without knowing the
    // prefix.
    for (const xmlAttr *a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char *>(a->name), name) != 0)
            continue;
        // xmlNodeGetContent returns a copy that belongs to the caller, hence the xmlFree once the
        // text is converted.
        xmlChar *value = xmlNodeGetContent(reinterpret_cast<const xmlNode *>(a));
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
        xmlFree(value);
        return text;
    }
    // An absent attribute gives nothing, while one that is present but empty gives an empty text.
    // Callers use value_or where the two mean the same.
    return std::nullopt;
}

// Looks at direct children alone. A null parent gives null, so lookups can be chained without a
// check after each step, as ReadOds does for body and spreadsheet.
const xmlNode *FirstChild(const xmlNode *node, const char *name)
{
    for (const xmlNode *c = node ? node->children : nullptr; c; c = c->next)
        if (Is(c, name))
            return c;
    return nullptr;
}

// The text of every text node below the node, in document order.
void AllText(const xmlNode *node, QString &out)
{
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            out += QString::fromUtf8(reinterpret_cast<const char *>(c->content));
        else if (c->type == XML_ELEMENT_NODE)
            AllText(c, out);
    }
}

// An OpenDocument paragraph: its spans, and the elements that stand for
// runs of blanks, tabs and line breaks.
void OdfText(const xmlNode *node, QString &out)
{
    for (const xmlNode *c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            out += QString::fromUtf8(reinterpret_cast<const char *>(c->content));
        } else if (Is(c, "s")) {
            // The element's "c" attribute is the number of blanks: 3 stands for three of them, and
            // a missing or unreadable count for one. The clamp to 1000 keeps a huge count in the
            // file from building a huge text.
            bool ok = false;
            const int n = Attr(c, "c").value_or(QStringLiteral("1")).toInt(&ok);
            out += QString(ok ? qBound(1, n, 1000) : 1, QLatin1Char(' '));
        } else if (Is(c, "tab")) {
            out += QLatin1Char('\t');
        } else if (Is(c, "line-break")) {
            // A line break becomes the same character that ReadOds puts between paragraphs, so the
            // two can't be told apart in a cell's text.
            out += QLatin1Char('\n');
        } else if (c->type == XML_ELEMENT_NODE && !Is(c, "annotation")) {
            // Spans, links and other elements are walked for their text. Annotations are left out,
            // or a note would run into the text it is attached to.
            OdfText(c, out);
        }
    }
}

// --- the archive

class Package {
public:
    // Must succeed before Has or Read is of use, since it fills the name index they look in. When
    // an archive holds two entries of one name, the later one replaces the earlier in the index.
    bool Open(const QByteArray &bytes, SpreadsheetError *error)
    {
        QString reason;
        if (!m_zip.Open(bytes, &reason))
            return Fail(error, SpreadsheetError::Damaged, reason);
        for (qsizetype i = 0; i < m_zip.Count(); ++i)
            m_index.insert(m_zip.Entry(i).Name, i);
        return true;
    }
    bool Has(const QString &name) const { return m_index.contains(name); }

    // The entry's bytes, within what is left of the unpacked cap.
    std::optional<QByteArray> Read(const QString &name, SpreadsheetError *error)
    {
        const auto it = m_index.constFind(name);
        if (it == m_index.constEnd()) {
            Fail(error, SpreadsheetError::Damaged, QStringLiteral("the part %1 is missing").arg(name));
            return std::nullopt;
        }
        // The limit for this part is the smaller of the cap per entry and what earlier reads left
        // of the total. A part read twice is counted twice.
        const qint64 left = SpreadsheetWorkbook::MaxUnpackedSize - m_unpacked;
        const qint64 limit = qMin(SpreadsheetWorkbook::MaxEntrySize, left);
        // The size in the archive's directory is checked first, which refuses an oversized part
        // without unpacking it. That size is merely what the file claims, so Extract gets the same
        // limit for the real data.
        if (m_zip.Entry(*it).UncompressedSize > limit) {
            Fail(error, SpreadsheetError::TooLarge, QStringLiteral("the part %1 unpacks to more than %2 MB")
                                                        .arg(name).arg(limit >> 20));
            return std::nullopt;
        }
        QString reason;
        std::optional<QByteArray> bytes = m_zip.Extract(*it, limit, &reason);
        if (!bytes) {
            // The kind of the error hangs on this exact text from the archive class. If the
            // wording changes there, an oversized part is reported as Damaged instead of TooLarge.
            const bool large = reason == QLatin1String("entry too large");
            Fail(error, large ? SpreadsheetError::TooLarge : SpreadsheetError::Damaged,
                 large ? QStringLiteral("the part %1 unpacks to more than %2 MB").arg(name).arg(limit >> 20)
                       : QStringLiteral("the part %1: %2").arg(name, reason));
            return std::nullopt;
        }
        m_unpacked += bytes->size();
        return bytes;
    }

    // Unpacks and parses in one step. A part that is missing, too large or not well-formed gives
    // false with its name in the error, so callers just pass the failure on.
    bool ReadXml(const QString &name, XmlDocument &doc, SpreadsheetError *error)
    {
        const std::optional<QByteArray> bytes = Read(name, error);
        if (!bytes)
            return false;
        QString reason;
        if (!doc.Parse(*bytes, &reason))
            return Fail(error, SpreadsheetError::Damaged, QStringLiteral("the part %1: %2").arg(name, reason));
        return true;
    }

private:
    TZipArchive m_zip;
    QHash<QString, qsizetype> m_index;
    // Bytes unpacked so far over all parts; it grows after each successful Extract and is never
    // reset, so one Package serves one load.
    qint64 m_unpacked = 0;
};

// A part name relative to the folder of another part ("xl/"), or absolute.
QString ResolvePart(const QString &folder, const QString &target)
{
    // Relationship targets are relative to the folder of the part that names them:
    // "worksheets/sheet1.xml" from "xl/" becomes "xl/worksheets/sheet1.xml". A leading slash means
    // the root of the archive. The result has no leading slash, as entry names in the index have
    // none.
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList out;
    // Dots are resolved by hand because the index is searched by plain name: "xl/../media/a.xml"
    // becomes "media/a.xml". A ".." at the root has nothing to remove and is dropped.
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (!segment.isEmpty() && segment != QLatin1String("."))
            out.append(segment);
    }
    return out.join(QLatin1Char('/'));
}

// Keeps the trailing slash, so a target can be appended directly; a part at the root gives an
// empty text.
QString FolderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". The empty part name stands for the package
// itself and gives "_rels/.rels", which is how ReadXlsx starts.
QString RelsOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Target is already resolved to an entry name by ReadRelationships, so it can go straight to
// Package::Read.
struct Relationship {
    QString Type;
    QString Target;
};

// The relationships of a part by their IDs; none when the part has no
// relationship part.
bool ReadRelationships(Package &package, const QString &part, QHash<QString, Relationship> &out,
                       SpreadsheetError *error)
{
    const QString rels = RelsOf(part);
    if (!package.Has(rels))
        return true;
    XmlDocument doc;
    if (!package.ReadXml(rels, doc, error))
        return false;
    const QString folder = FolderOf(part);
    for (const xmlNode *c = doc.DocumentElement().Raw()->children; c; c = c->next) {
        // An external target is an address outside the archive, not a part, and must not be looked
        // up as one. A missing TargetMode compares unequal and counts as internal.
        if (!Is(c, "Relationship") || Attr(c, "TargetMode") == QStringLiteral("External"))
            continue;
        out.insert(Attr(c, "Id").value_or(QString()),
                   {Attr(c, "Type").value_or(QString()), ResolvePart(folder, Attr(c, "Target").value_or(QString()))});
    }
    return true;
}

// Counts the cells read against the cap.
class CellBudget {
public:
    // Adds first and compares afterwards, so exactly MaxCells cells still pass. A reader makes one
    // budget for the whole workbook, which makes the cap hold over all sheets together. After a
    // false the load must stop.
    bool Take(qint64 n, SpreadsheetError *error)
    {
        m_cells += n;
        if (m_cells <= SpreadsheetWorkbook::MaxCells)
            return true;
        return Fail(error, SpreadsheetError::TooLarge,
                    QStringLiteral("more than %1 cells").arg(SpreadsheetWorkbook::MaxCells));
    }

private:
    qint64 m_cells = 0;
};

// "B12" to row 11, column 1; false for anything else.
bool ParseCellReference(const QString &ref, qint64 &row, qint64 &column)
{
    qsizetype i = 0;
    qint64 c = 0;
    // Letters are digits of base 26 that run from 1 to 26: "XFD" is 24 * 676 + 6 * 26 + 4 = 16384,
    // the last column. Only ASCII letters count, since the arithmetic relies on their distance
    // from 'A'.
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Checked within the loop, so a long run of letters ends here before the value can
        // overflow.
        if (c > MaxColumns)
            return false;
    }
    // Letters alone or digits alone are no reference. The check also guarantees that ref[i] exists
    // below.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    // toLongLong accepts a sign, so "B+12" would pass as row 12 without the test for a digit.
    if (!ok || r < 1 || r > MaxRows || !ref[i].isDigit())
        return false;
    // The outputs are written after every check has passed; on failure the caller's row and column
    // keep their values.
    row = r - 1;
    column = c - 1;
    return true;
}

// --- Office Open XML

// The letters of any column of a cell reference: A to XFD.
QString ReferenceLetters(qint64 column)
{
    QString out;
    // The inverse of the letters in ParseCellReference. There is no digit for zero, so 1 is taken
    // off before each division: column 27 starts with n = 28, gives B from 27 % 26 = 1, then n = 1
    // gives A, together "AB".
    for (qint64 n = column + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(char16_t('A' + (n - 1) % 26)));
    return out;
}

// Compared with the end of a relationship type, because the strict and the transitional form of
// the standard put different namespaces in front of the same last word.
const char OfficeDocumentType[] = "/officeDocument";

// Follows the chain of the package: the root relationships name the workbook part, its own
// relationships name the shared texts and the sheets. Formulas are not evaluated; the result
// stored beside them is read. Styles are not read either, so a date kept as a number comes out as
// that number.
bool ReadXlsx(const QByteArray &bytes, SpreadsheetWorkbook &book, SpreadsheetError *error)
{
    Package package;
    if (!package.Open(bytes, error))
        return false;
    // Tells a file of another kind from a damaged one before anything is parsed, so that a renamed
    // .ods gets a message that fits.
    if (!package.Has(QStringLiteral("[Content_Types].xml")) || !package.Has(QStringLiteral("_rels/.rels"))) {
        if (package.Has(QStringLiteral("mimetype")) || package.Has(QStringLiteral("META-INF/manifest.xml")))
            return Fail(error, SpreadsheetError::Foreign, QStringLiteral("an OpenDocument file"));
        return Fail(error, SpreadsheetError::Foreign, QStringLiteral("a ZIP archive without a workbook"));
    }
    QHash<QString, Relationship> rootRels;
    if (!ReadRelationships(package, QString(), rootRels, error))
        return false;
    QString workbookPart;
    for (const Relationship &r : std::as_const(rootRels))
        if (r.Type.endsWith(QLatin1String(OfficeDocumentType)))
            workbookPart = r.Target;
    if (workbookPart.isEmpty())
        return Fail(error, SpreadsheetError::Damaged, QStringLiteral("no main part"));
    XmlDocument workbook;
    if (!package.ReadXml(workbookPart, workbook, error))
        return false;
    const xmlNode *root = workbook.DocumentElement().Raw();
    // Word and presentation files have the same package layout and get this far; the name of the
    // root element sets them apart.
    if (!Is(root, "workbook"))
        return Fail(error, SpreadsheetError::Foreign,
                    QStringLiteral("the main part is a %1, not a workbook").arg(NodeName(root)));
    QHash<QString, Relationship> rels;
    if (!ReadRelationships(package, workbookPart, rels, error))
        return false;

    // Cells refer to these texts by position, so the list is complete before the first sheet is
    // read.
    std::vector<QString> shared;
    for (const Relationship &r : std::as_const(rels)) {
        if (!r.Type.endsWith(QLatin1String("/sharedStrings")))
            continue;
        XmlDocument strings;
        if (!package.ReadXml(r.Target, strings, error))
            return false;
        for (const xmlNode *si = strings.DocumentElement().Raw()->children; si; si = si->next) {
            if (!Is(si, "si"))
                continue;
            QString text;
            for (const xmlNode *c = si->children; c; c = c->next)
                if (Is(c, "t") || Is(c, "r"))
                    AllText(c, text); // phonetic runs (rPh) are not shown
            // An entry is added even when its text is empty; skipping it would shift the index of
            // every text after it.
            shared.push_back(text);
        }
    }

    CellBudget budget;
    const xmlNode *sheets = FirstChild(root, "sheets");
    // Sheets are added in the order of the workbook part, which is the order of the tabs, whatever
    // the numbers in the part names.
    for (const xmlNode *s = sheets ? sheets->children : nullptr; s; s = s->next) {
        if (!Is(s, "sheet"))
            continue;
        const QString name = Attr(s, "name").value_or(QString());
        const auto rel = rels.constFind(Attr(s, "id").value_or(QString()));
        if (rel == rels.constEnd())
            return Fail(error, SpreadsheetError::Damaged, QStringLiteral("the sheet %1 has no part").arg(name));
        // Added before the type is looked at, so a chart sheet stays in the list as an empty sheet
        // and the sheets after it keep their positions.
        SpreadsheetSheet &sheet = book.AddSheet(name);
        if (!rel->Type.endsWith(QLatin1String("/worksheet")))
            continue; // a chart sheet or a dialog sheet holds no cells
        XmlDocument part;
        if (!package.ReadXml(rel->Target, part, error))
            return false;
        const xmlNode *data = FirstChild(part.DocumentElement().Raw(), "sheetData");
        qint64 row = -1;
        for (const xmlNode *r = data ? data->children : nullptr; r; r = r->next) {
            if (!Is(r, "row"))
                continue;
            bool ok = false;
            const qint64 given = Attr(r, "r").value_or(QString()).toLongLong(&ok);
            // The row number is optional. A row without one follows the row before it: after r="5"
            // (row 4 here) it becomes row 5. The start value of -1 makes a first row without a
            // number row 0.
            row = ok ? given - 1 : row + 1;
            if (row < 0 || row >= MaxRows)
                return Fail(error, SpreadsheetError::Damaged, QStringLiteral("the sheet %1 has a row %2").arg(name).arg(row + 1));
            qint64 column = -1;
            for (const xmlNode *c = r->children; c; c = c->next) {
                if (!Is(c, "c"))
                    continue;
                // A cell's own reference decides its row as well as its column, even against the
                // row element around it; without a reference the element's row holds.
                qint64 cellRow = row;
                if (const std::optional<QString> ref = Attr(c, "r")) {
                    // The column is also the running position, so a cell without a reference goes
                    // to the right of the previous one: after "C1" (column 2) it lands in column
                    // 3.
                    if (!ParseCellReference(*ref, cellRow, column))
                        return Fail(error, SpreadsheetError::Damaged,
                                    QStringLiteral("the sheet %1 has a cell %2").arg(name, *ref));
                } else if (++column >= MaxColumns) {
                    return Fail(error, SpreadsheetError::Damaged, QStringLiteral("the sheet %1 is too wide").arg(name));
                }
                // A cell without a type is a number by the standard's default.
                const QString type = Attr(c, "t").value_or(QStringLiteral("n"));
                const xmlNode *v = FirstChild(c, "v");
                QString value;
                if (v)
                    AllText(v, value);
                // Handled before the test for a missing value element, since an inline text stands
                // in "is" and needs no "v".
                if (type == QLatin1String("inlineStr")) {
                    QString text;
                    if (const xmlNode *is = FirstChild(c, "is"))
                        for (const xmlNode *t = is->children; t; t = t->next)
                            if (Is(t, "t") || Is(t, "r"))
                                AllText(t, text);
                    // An empty inline text makes no cell and costs nothing of the budget.
                    if (text.isEmpty())
                        continue;
                    if (!budget.Take(1, error))
                        return false;
                    sheet.SetText(int(cellRow), int(column), text);
                    continue;
                }
                // A cell that carries just a style has no value; it is skipped before it is
                // counted.
                if (!v)
                    continue;
                if (!budget.Take(1, error))
                    return false;
                if (type == QLatin1String("s")) {
                    // The index comes from the file, so it is checked against both ends before it
                    // is used as a subscript.
                    const qint64 index = value.trimmed().toLongLong(&ok);
                    if (!ok || index < 0 || index >= qint64(shared.size()))
                        return Fail(error, SpreadsheetError::Damaged,
                                    QStringLiteral("the sheet %1 names a shared text %2 that is missing").arg(name, value));
                    sheet.SetText(int(cellRow), int(column), shared[size_t(index)]);
                } else if (type == QLatin1String("n")) {
                    if (value.trimmed().isEmpty())
                        continue;
                    const double number = value.trimmed().toDouble(&ok);
                    if (!ok)
                        return Fail(error, SpreadsheetError::Damaged,
                                    QStringLiteral("the sheet %1 has a number %2").arg(name, value));
                    sheet.SetNumber(int(cellRow), int(column), number);
                } else if (type == QLatin1String("b")) {
                    sheet.SetText(int(cellRow), int(column), value.trimmed() == QLatin1String("1")
                                                                 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                } else {
                    // str (a formula's text), e (an error value such as #N/A), d (an ISO date)
                    sheet.SetText(int(cellRow), int(column), value);
                }
            }
        }
    }
    if (book.Sheets.empty())
        return Fail(error, SpreadsheetError::Damaged, QStringLiteral("the workbook has no sheet"));
    return true;
}

// The stream of an encrypted Office document inside its compound file; an
// old binary workbook has none.
bool HoldsEncryptedPackage(const QByteArray &bytes)
{
    // Stream names stand in a compound file as UTF-16 with the low byte first, so a zero byte
    // follows each ASCII letter. The pattern is built once, on the first call.
    static const QByteArray name = [] {
        QByteArray n;
        for (const char c : QByteArrayView("EncryptedPackage")) {
            n.append(c);
            n.append('\0');
        }
        return n;
    }();
    // Searches the whole file for the name instead of walking the compound file's directory; the
    // answer decides merely between two error messages.
    return bytes.contains(name);
}

// --- OpenDocument

bool ReadOds(const QByteArray &bytes, SpreadsheetWorkbook &book, SpreadsheetError *error)
{
    Package package;
    if (!package.Open(bytes, error))
        return false;
    // The type entry may be missing; then the file is judged by its other parts. When it is there
    // it must name a spreadsheet, so a text document or a template is refused as Foreign.
    if (package.Has(QStringLiteral("mimetype"))) {
        const std::optional<QByteArray> mime = package.Read(QStringLiteral("mimetype"), error);
        if (!mime)
            return false;
        if (mime->trimmed() != "application/vnd.oasis.opendocument.spreadsheet")
            return Fail(error, SpreadsheetError::Foreign,
                        QStringLiteral("a document of the type %1").arg(QString::fromUtf8(mime->left(100).trimmed())));
    } else if (package.Has(QStringLiteral("[Content_Types].xml"))) {
        return Fail(error, SpreadsheetError::Foreign, QStringLiteral("an Office Open XML file"));
    }
    if (package.Has(QStringLiteral("META-INF/manifest.xml"))) {
        XmlDocument manifest;
        if (!package.ReadXml(QStringLiteral("META-INF/manifest.xml"), manifest, error))
            return false;
        // Checked before content.xml is opened: encrypted content is no XML and would be reported
        // as Damaged instead of Encrypted.
        for (const xmlNode *e = manifest.DocumentElement().Raw()->children; e; e = e->next)
            if (Is(e, "file-entry") && FirstChild(e, "encryption-data"))
                return Fail(error, SpreadsheetError::Encrypted,
                            QStringLiteral("the part %1 is encrypted").arg(Attr(e, "full-path").value_or(QString())));
    }
    XmlDocument content;
    if (!package.ReadXml(QStringLiteral("content.xml"), content, error))
        return false;
    const xmlNode *body = FirstChild(content.DocumentElement().Raw(), "body");
    const xmlNode *spreadsheet = FirstChild(body, "spreadsheet");
    if (!spreadsheet)
        return Fail(error, SpreadsheetError::Foreign, QStringLiteral("the document holds no spreadsheet"));

    CellBudget budget;
    // Runs of equal cells or rows are stored once with a count. A count that is missing,
    // unreadable or below 1 is taken as 1, so the position always moves on.
    const auto repeated = [](const xmlNode *node, const char *name) {
        bool ok = false;
        const qint64 n = Attr(node, name).value_or(QStringLiteral("1")).toLongLong(&ok);
        return ok && n > 0 ? n : qint64(1);
    };
    for (const xmlNode *t = spreadsheet->children; t; t = t->next) {
        if (!Is(t, "table"))
            continue;
        SpreadsheetSheet &sheet = book.AddSheet(Attr(t, "name").value_or(QString()));
        qint64 row = 0;
        // Rows stand in the table or in its header-row, row-group and rows elements.
        std::vector<const xmlNode *> stack{t->children};
        // A walk in document order without recursion. Each entry of the stack is the next sibling
        // to visit on one level of nesting, and a null entry means that level is finished.
        while (!stack.empty()) {
            const xmlNode *r = stack.back();
            if (!r) {
                stack.pop_back();
                continue;
            }
            // The level moves on to its next sibling before the children are pushed; otherwise the
            // walk would come back to the same group forever.
            stack.back() = r->next;
            if (Is(r, "table-header-rows") || Is(r, "table-rows") || Is(r, "table-row-group")) {
                stack.push_back(r->children);
                continue;
            }
            if (!Is(r, "table-row"))
                continue;
            // The row's repeat count is applied at the end, once its cells are known.
            const qint64 rows = repeated(r, "number-rows-repeated");
            qint64 column = 0;
            std::vector<std::pair<qint64, SpreadsheetCell>> cells;
            for (const xmlNode *c = r->children; c; c = c->next) {
                // A covered cell lies under a merged one. It still takes up its columns, and
                // leaving it out would shift the rest of the row to the left.
                if (!Is(c, "table-cell") && !Is(c, "covered-table-cell"))
                    continue;
                const qint64 columns = repeated(c, "number-columns-repeated");
                SpreadsheetCell cell;
                const QString type = Attr(c, "value-type").value_or(QString());
                if (type == QLatin1String("float") || type == QLatin1String("percentage")
                    || type == QLatin1String("currency")) {
                    bool ok = false;
                    // The value attribute holds the plain number, not the formatted text: a
                    // percentage shown as 50% is read as 0.5, and its text is made from that
                    // number.
                    const double number = Attr(c, "value").value_or(QString()).toDouble(&ok);
                    if (!ok)
                        return Fail(error, SpreadsheetError::Damaged,
                                    QStringLiteral("the table %1 has a number %2").arg(sheet.Name, Attr(c, "value").value_or(QString())));
                    cell.Number = number;
                    cell.Text = NumberText(number);
                } else {
                    // Other types, dates and booleans among them, are taken as the text the
                    // document shows. Only direct paragraphs of the cell are read, which leaves
                    // out a note attached to it.
                    QStringList paragraphs;
                    for (const xmlNode *p = c->children; p; p = p->next)
                        if (Is(p, "p")) {
                            QString text;
                            OdfText(p, text);
                            paragraphs.append(text);
                        }
                    cell.Text = paragraphs.join(QLatin1Char('\n'));
                }
                // Empty cells advance the column and nothing else. Spreadsheet programs often fill
                // a row up to the sheet's edge with one repeated empty cell, and that must neither
                // use up the budget nor fail the width check.
                if (!cell.Text.isEmpty() || cell.Number) {
                    if (column + columns > MaxColumns)
                        return Fail(error, SpreadsheetError::TooLarge,
                                    QStringLiteral("the table %1 is wider than %2 columns").arg(sheet.Name).arg(MaxColumns));
                    // Every repetition becomes a cell of its own, so the product is counted: a
                    // cell over 3 columns in a row repeated 4 times costs 12.
                    if (!budget.Take(columns * rows, error))
                        return false;
                    for (qint64 k = 0; k < columns; ++k)
                        cells.emplace_back(column + k, cell);
                }
                column += columns;
            }
            // A row without content moves the position on, so a long run of empty rows at the end
            // of a table is accepted.
            if (!cells.empty()) {
                if (row + rows > MaxRows)
                    return Fail(error, SpreadsheetError::TooLarge,
                                QStringLiteral("the table %1 is longer than %2 rows").arg(sheet.Name).arg(MaxRows));
                // The collected cells are written once per repetition: with row = 5 and rows = 3
                // they land in rows 5, 6 and 7.
                for (qint64 k = 0; k < rows; ++k)
                    for (const auto &[col, cell] : cells) {
                        if (cell.Number)
                            sheet.SetNumber(int(row + k), int(col), *cell.Number);
                        else
                            sheet.SetText(int(row + k), int(col), cell.Text);
                    }
            }
            row += rows;
        }
    }
    if (book.Sheets.empty())
        return Fail(error, SpreadsheetError::Damaged, QStringLiteral("the document has no table"));
    return true;
}

// --- separated text

QChar GuessSeparator(const QString &text)
{
    // Only the first line that ends outside quotes is examined. In "a;b",c the semicolon is inside
    // quotes and the comma wins; in x;1,5 the semicolon wins and 1,5 stays one field. A doubled
    // quote flips the state twice and so changes nothing.
    int semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    // A Hungarian spreadsheet program separates by semicolons, since the comma
    // is its decimal sign: a semicolon outside quotes decides.
    if (semicolons > 0)
        return QLatin1Char(';');
    if (tabs > 0)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

// Every field becomes text, digits included; no cell read here has a Number. The parser goes
// through the text once, character by character, so quoted fields may contain separators and line
// breaks.
bool ReadCsv(const QByteArray &bytes, SpreadsheetWorkbook &book, SpreadsheetError *error)
{
    QByteArrayView raw(bytes);
    // The mark is removed so that it can't become part of the first field.
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw = raw.sliced(3);
    // Without a state kept between calls, a sequence cut off at the end of the data also counts as
    // an error instead of waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs on the assignment to a QString, so the test of hasError has to come
    // after it.
    QString text = utf8(raw);
    // Without a BOM and not UTF-8: a file of a Hungarian Windows program.
    if (utf8.hasError())
        text = CodePage::Decode(CodePage::Ansi, raw);
    // Text holds no zero characters, so one of them marks a file that merely has the suffix.
    if (text.contains(QChar(0)))
        return Fail(error, SpreadsheetError::Foreign, QStringLiteral("a binary file, not separated text"));

    // A .csv has no sheet name of its own, so the file's name without the last suffix serves:
    // "list.v2.csv" gives "list.v2". Load sets FileName before it calls ReadBytes for this reason.
    SpreadsheetSheet &sheet = book.AddSheet(QFileInfo(book.FileName).completeBaseName());
    const QChar separator = GuessSeparator(text);
    CellBudget budget;
    int row = 0, column = 0;
    QString field;
    bool quoted = false, wasQuoted = false;
    // Ends the field at the current position. An empty field isn't stored but still moves the
    // column, so a;;b puts b in column 2. On false the error is set and the caller must return.
    const auto endField = [&]() {
        if (!field.isEmpty()) {
            if (!budget.Take(1, error))
                return false;
            sheet.SetText(row, column, field);
        }
        field.clear();
        wasQuoted = false;
        if (++column >= MaxColumns)
            return Fail(error, SpreadsheetError::TooLarge, QStringLiteral("a line of more than %1 fields").arg(MaxColumns));
        return true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted field mean one: "a""b" reads as a"b. The second is
                // skipped, or it would close the field.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            // wasQuoted stays set after the closing quote, so that after an empty quoted field a
            // further quote doesn't open a second one; endField clears it.
            quoted = wasQuoted = true;
        } else if (c == separator) {
            if (!endField())
                return false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A carriage return with a line feed is one line end; taken separately they would add
            // an empty row after each line.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (!endField())
                return false;
            column = 0;
            if (++row >= MaxRows)
                return Fail(error, SpreadsheetError::TooLarge, QStringLiteral("more than %1 lines").arg(MaxRows));
        } else {
            field += c;
        }
    }
    // The end came inside quotes, so the rest of the file was swallowed into one field; the result
    // is refused instead of kept in part.
    if (quoted)
        return Fail(error, SpreadsheetError::Damaged, QStringLiteral("a quoted field is not closed"));
    // The last line may lack a line end, and its last field is stored here.
    if (!field.isEmpty() && !endField())
        return false;
    return true;
}

// --- writing

class ZipWriter {
public:
    // Creates the archive at the path, replacing what is there. Failure shows up in IsOpen, as a
    // constructor has no result.
    explicit ZipWriter(const QString &path) { m_zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE); }
    // Closes an archive that was abandoned after an error. Here the result is lost, so a
    // successful writer has to call Close itself.
    ~ZipWriter()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    bool IsOpen() const { return m_zip != nullptr; }
    bool Add(const char *name, const QByteArray &bytes, bool stored = false)
    {
        if (!m_zip)
            return false;
        zip_fileinfo info{};
        const QDateTime now = QDateTime::currentDateTime();
        // minizip counts months from 0, while QDate counts them from 1.
        info.tmz_date = {uInt(now.time().second()), uInt(now.time().minute()), uInt(now.time().hour()),
                         uInt(now.date().day()), uInt(now.date().month() - 1), uInt(now.date().year())};
        if (zipOpenNewFileInZip64(m_zip, name, &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                                  stored ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
            return false;
        const bool written = zipWriteInFileInZip(m_zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
        // The entry is closed even when writing failed, so the call stands before the test of
        // written.
        return zipCloseFileInZip(m_zip) == ZIP_OK && written;
    }
    bool Close()
    {
        // Closing writes the archive's central directory, without which no reader can open it, so
        // the file is good only when this returns true.
        const bool ok = m_zip && zipClose(m_zip, nullptr) == ZIP_OK;
        // The handle is gone after zipClose whatever its result; clearing it keeps the destructor
        // from closing it again.
        m_zip = nullptr;
        return ok;
    }

private:
    zipFile m_zip = nullptr;
};

// Builds one XML part in memory: the body writes the root element with all below it, between the
// declaration and the end of the document.
QByteArray Xml(const std::function<void(XmlCleanWriter &)> &body)
{
    QByteArray out;
    XmlCleanWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    body(w);
    w.writeEndDocument();
    return out;
}

const QString MainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Used in two ways: as the namespace of the r:id attribute, and as the front part of the
// relationship types.
const QString RelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Sheet names of the Office format: at most 31 characters, none of []:*?/\.
QString XlsxSheetName(const QString &name, int index)
{
    // "2024/05" becomes "2024_05". A name that ends up empty is replaced by its position, "Sheet1"
    // for index 0, since the format needs a name.
    QString out = XmlAllowedText(name);
    for (QChar &c : out)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    out = out.left(31);
    return out.isEmpty() ? QStringLiteral("Sheet%1").arg(index + 1) : out;
}

// Sheet i is part sheet(i+1).xml and relationship rId(i+1). These numbers appear in the content
// types, the workbook, its relationships and the entry names, and must agree in all four, or the
// workbook points to parts that aren't there.
bool WriteXlsx(const SpreadsheetWorkbook &book, ZipWriter &zip)
{
    const int count = int(book.Sheets.size());
    const QByteArray types = Xml([&](XmlCleanWriter &w) {
        // A namespace written before the start element is declared on that element, so the order
        // of these two calls matters.
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        w.writeStartElement(QStringLiteral("Types"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        w.writeEmptyElement(QStringLiteral("Override"));
        w.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/xl/workbook.xml"));
        w.writeAttribute(QStringLiteral("ContentType"),
                         QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
        for (int i = 0; i < count; ++i) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i + 1));
            w.writeAttribute(QStringLiteral("ContentType"),
                             QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));
        }
        w.writeEndElement();
    });
    const QByteArray rootRels = Xml([&](XmlCleanWriter &w) {
        w.writeDefaultNamespace(PackageRelNs);
        w.writeStartElement(QStringLiteral("Relationships"));
        w.writeEmptyElement(QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
        w.writeAttribute(QStringLiteral("Type"), RelNs + QStringLiteral("/officeDocument"));
        w.writeAttribute(QStringLiteral("Target"), QStringLiteral("xl/workbook.xml"));
        w.writeEndElement();
    });
    const QByteArray workbook = Xml([&](XmlCleanWriter &w) {
        w.writeDefaultNamespace(MainNs);
        w.writeNamespace(RelNs, QStringLiteral("r"));
        w.writeStartElement(MainNs, QStringLiteral("workbook"));
        w.writeStartElement(MainNs, QStringLiteral("sheets"));
        for (int i = 0; i < count; ++i) {
            w.writeEmptyElement(MainNs, QStringLiteral("sheet"));
            w.writeAttribute(QStringLiteral("name"), XlsxSheetName(book.Sheets[size_t(i)].Name, i));
            w.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            // Has to carry the namespace: readers look for r:id here, while sheetId is just a
            // number within the workbook.
            w.writeAttribute(RelNs, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        w.writeEndElement();
        w.writeEndElement();
    });
    const QByteArray workbookRels = Xml([&](XmlCleanWriter &w) {
        w.writeDefaultNamespace(PackageRelNs);
        w.writeStartElement(QStringLiteral("Relationships"));
        for (int i = 0; i < count; ++i) {
            w.writeEmptyElement(QStringLiteral("Relationship"));
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
            w.writeAttribute(QStringLiteral("Type"), RelNs + QStringLiteral("/worksheet"));
            w.writeAttribute(QStringLiteral("Target"), QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
        }
        w.writeEndElement();
    });
    if (!zip.Add("[Content_Types].xml", types) || !zip.Add("_rels/.rels", rootRels)
        || !zip.Add("xl/workbook.xml", workbook) || !zip.Add("xl/_rels/workbook.xml.rels", workbookRels))
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray part = Xml([&](XmlCleanWriter &w) {
            w.writeDefaultNamespace(MainNs);
            w.writeStartElement(QStringLiteral("worksheet"));
            w.writeStartElement(QStringLiteral("sheetData"));
            int currentRow = -1;
            // Cells come sorted by row and then by column, so a change of row number is enough to
            // know when to open a new row element. Cells at (0,0), (0,2) and (3,1) give row 1 with
            // A1 and C1, and row 4 with B4.
            for (const auto &[at, cell] : book.Sheets[size_t(i)].Cells()) {
                if (at.first != currentRow) {
                    if (currentRow >= 0)
                        w.writeEndElement();
                    currentRow = at.first;
                    w.writeStartElement(QStringLiteral("row"));
                    w.writeAttribute(QStringLiteral("r"), QString::number(currentRow + 1));
                }
                w.writeStartElement(QStringLiteral("c"));
                w.writeAttribute(QStringLiteral("r"), ReferenceLetters(at.second) + QString::number(at.first + 1));
                if (cell.Number) {
                    // The number itself is stored and not cell.Text, which is rounded to 15 digits
                    // and may have a decimal comma.
                    w.writeTextElement(QStringLiteral("v"), StoredNumber(*cell.Number));
                } else {
                    // Texts are written within their cells, which saves a part of shared texts and
                    // the indices into it.
                    w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                    w.writeStartElement(QStringLiteral("is"));
                    w.writeStartElement(QStringLiteral("t"));
                    // Without this a reader may drop blanks at the beginning and end of the text.
                    w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    w.writeCharacters(cell.Text);
                    w.writeEndElement();
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            // Closes the last row; a sheet without cells never opened one.
            if (currentRow >= 0)
                w.writeEndElement();
            w.writeEndElement();
            w.writeEndElement();
        });
        if (!zip.Add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1).toUtf8().constData(), part))
            return false;
    }
    return true;
}

const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString ManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const char OdsMime[] = "application/vnd.oasis.opendocument.spreadsheet";

// Writes just what ReadOds needs back: a manifest, the type entry and one content part. Rows and
// cells have no position of their own in this format, so each gap is filled with a repeated empty
// element.
bool WriteOds(const SpreadsheetWorkbook &book, ZipWriter &zip)
{
    const QByteArray manifest = Xml([&](XmlCleanWriter &w) {
        w.writeNamespace(ManifestNs, QStringLiteral("manifest"));
        w.writeStartElement(ManifestNs, QStringLiteral("manifest"));
        w.writeAttribute(ManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
        w.writeEmptyElement(ManifestNs, QStringLiteral("file-entry"));
        w.writeAttribute(ManifestNs, QStringLiteral("full-path"), QStringLiteral("/"));
        w.writeAttribute(ManifestNs, QStringLiteral("media-type"), QLatin1String(OdsMime));
        w.writeEmptyElement(ManifestNs, QStringLiteral("file-entry"));
        w.writeAttribute(ManifestNs, QStringLiteral("full-path"), QStringLiteral("content.xml"));
        w.writeAttribute(ManifestNs, QStringLiteral("media-type"), QStringLiteral("text/xml"));
        w.writeEndElement();
    });
    const QByteArray content = Xml([&](XmlCleanWriter &w) {
        w.writeNamespace(OfficeNs, QStringLiteral("office"));
        w.writeNamespace(TableNs, QStringLiteral("table"));
        w.writeNamespace(TextNs, QStringLiteral("text"));
        w.writeStartElement(OfficeNs, QStringLiteral("document-content"));
        w.writeAttribute(OfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
        w.writeStartElement(OfficeNs, QStringLiteral("body"));
        w.writeStartElement(OfficeNs, QStringLiteral("spreadsheet"));
        for (const SpreadsheetSheet &sheet : book.Sheets) {
            w.writeStartElement(TableNs, QStringLiteral("table"));
            w.writeAttribute(TableNs, QStringLiteral("name"), sheet.Name);
            // At least one column is declared, also for an empty sheet.
            const int columns = qMax(1, sheet.ColumnCount());
            w.writeEmptyElement(TableNs, QStringLiteral("table-column"));
            w.writeAttribute(TableNs, QStringLiteral("number-columns-repeated"), QString::number(columns));
            int nextRow = 0;
            auto it = sheet.Cells().begin();
            const auto end = sheet.Cells().end();
            while (it != end) {
                const int row = it->first.first;
                // Fills the rows skipped since the last one written: with cells in rows 0 and 4,
                // nextRow is 1 and one empty row repeated 3 times goes in between.
                if (row > nextRow) {
                    w.writeStartElement(TableNs, QStringLiteral("table-row"));
                    w.writeAttribute(TableNs, QStringLiteral("number-rows-repeated"), QString::number(row - nextRow));
                    w.writeEmptyElement(TableNs, QStringLiteral("table-cell"));
                    w.writeEndElement();
                }
                w.writeStartElement(TableNs, QStringLiteral("table-row"));
                int nextColumn = 0;
                // Advances the same iterator as the outer loop, which therefore starts again at
                // the first cell of the next row.
                for (; it != end && it->first.first == row; ++it) {
                    const int column = it->first.second;
                    // The same for columns: after column 0 a cell in column 3 gets one empty cell
                    // repeated twice before it. For a gap of one the count is left out, as 1 is
                    // the default.
                    if (column > nextColumn) {
                        w.writeEmptyElement(TableNs, QStringLiteral("table-cell"));
                        if (column - nextColumn > 1)
                            w.writeAttribute(TableNs, QStringLiteral("number-columns-repeated"),
                                             QString::number(column - nextColumn));
                    }
                    const SpreadsheetCell &cell = it->second;
                    w.writeStartElement(TableNs, QStringLiteral("table-cell"));
                    if (cell.Number) {
                        w.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("float"));
                        w.writeAttribute(OfficeNs, QStringLiteral("value"), StoredNumber(*cell.Number));
                    } else {
                        w.writeAttribute(OfficeNs, QStringLiteral("value-type"), QStringLiteral("string"));
                    }
                    // Each line becomes a paragraph, and ReadOds joins the paragraphs with line
                    // breaks again. An empty text gives one empty paragraph.
                    for (const QString &line : cell.Text.split(QLatin1Char('\n')))
                        w.writeTextElement(TextNs, QStringLiteral("p"), line);
                    w.writeEndElement();
                    nextColumn = column + 1;
                }
                w.writeEndElement();
                nextRow = row + 1;
            }
            // A table must have at least one row, so an empty sheet gets one with an empty cell.
            if (sheet.Cells().empty()) {
                w.writeStartElement(TableNs, QStringLiteral("table-row"));
                w.writeEmptyElement(TableNs, QStringLiteral("table-cell"));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    });
    // The type stands first and unpacked, so that a reader finds it at a
    // fixed place.
    return zip.Add("mimetype", QByteArray(OdsMime), true) && zip.Add("META-INF/manifest.xml", manifest)
        && zip.Add("content.xml", content);
}

// The format holds one sheet, so the first is written and the others are left out. A workbook
// without sheets gives just the mark.
QByteArray CsvBytes(const SpreadsheetWorkbook &book)
{
    QString out;
    if (!book.Sheets.empty()) {
        const SpreadsheetSheet &sheet = book.Sheets.front();
        const int rows = sheet.RowCount(), columns = sheet.ColumnCount();
        // Every line gets the full number of columns, and missing cells become empty fields.
        // Numbers appear as shown, with the locale's decimal sign, which is one more reason for a
        // semicolon between fields.
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    out += QLatin1Char(';');
                QString text = sheet.CellText(r, c);
                // A text that would break the line structure is put in quotes with its own quotes
                // doubled: a"b becomes "a""b", which ReadCsv undoes.
                if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
                    || text.contains(QLatin1Char('\r'))) {
                    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                    text = QLatin1Char('"') + text + QLatin1Char('"');
                }
                out += text;
            }
            out += QStringLiteral("\r\n");
        }
    }
    // With its mark a spreadsheet program reads the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace

// --- the sheet

QString SpreadsheetSheet::CellText(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? QString() : it->second.Text;
}

// Nothing is returned both for a missing cell and for one that holds text; CellText tells them
// apart unless the text is empty.
std::optional<double> SpreadsheetSheet::CellNumber(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? std::nullopt : it->second.Number;
}

void SpreadsheetSheet::SetText(int row, int column, const QString &text)
{
    // Replaces the whole cell, so a number stored there before is gone. An empty text still makes
    // a cell, which counts in RowCount and ColumnCount.
    m_cells[{row, column}] = {text, std::nullopt};
}

void SpreadsheetSheet::SetNumber(int row, int column, double value)
{
    // The text is fixed now, in the locale of this moment; the exact value is kept beside it for
    // the writers.
    m_cells[{row, column}] = {NumberText(value), value};
}

int SpreadsheetSheet::RowCount() const
{
    // The cells are ordered by row first, so the last one has the largest row. Empty rows above
    // count too: a single cell in row 9 gives 10.
    return m_cells.empty() ? 0 : m_cells.rbegin()->first.first + 1;
}

// The order of the cells says nothing about the widest row, so all of them are visited. Callers
// that loop should keep the result, as CsvBytes does.
int SpreadsheetSheet::ColumnCount() const
{
    int columns = 0;
    for (const auto &entry : m_cells)
        columns = qMax(columns, entry.first.second + 1);
    return columns;
}

// --- the workbook

SpreadsheetFormat SpreadsheetFormatOfName(const QString &fileName)
{
    // Goes by the last suffix in any case of letters, never by the contents; the readers find out
    // whether the contents fit.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return SpreadsheetFormat::Xlsx;
    if (suffix == QLatin1String("ods"))
        return SpreadsheetFormat::Ods;
    if (suffix == QLatin1String("csv"))
        return SpreadsheetFormat::Csv;
    return SpreadsheetFormat::Unknown;
}

// Names aren't checked for duplicates. Finish with the reference before adding the next sheet,
// since growing the list may move the sheets.
SpreadsheetSheet &SpreadsheetWorkbook::AddSheet(const QString &name)
{
    Sheets.emplace_back();
    Sheets.back().Name = name;
    return Sheets.back();
}

// The comparison is exact, and the first of several equal names wins. The pointer leads into
// Sheets and holds as long as that list isn't changed.
const SpreadsheetSheet *SpreadsheetWorkbook::SheetByName(const QString &name) const
{
    for (const SpreadsheetSheet &sheet : Sheets)
        if (sheet.Name == name)
            return &sheet;
    return nullptr;
}

// Whatever was loaded before is dropped first, so after a failure the workbook has no sheets,
// though FileName already names the new file.
bool SpreadsheetWorkbook::Load(const QString &fileName, SpreadsheetError *error)
{
    Sheets.clear();
    FileName = fileName;
    const SpreadsheetFormat format = SpreadsheetFormatOfName(fileName);
    if (format == SpreadsheetFormat::Unknown)
        return Fail(error, SpreadsheetError::UnknownFormat, QStringLiteral("not a .xlsx, .ods or .csv file"));
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(fileName, bytes, &reason))
        return Fail(error, SpreadsheetError::CannotRead, reason);
    return ReadBytes(format, bytes, error);
}

bool SpreadsheetWorkbook::ReadBytes(SpreadsheetFormat format, const QByteArray &bytes, SpreadsheetError *error)
{
    Sheets.clear();
    bool ok = false;
    // Tested before the format, because a password-protected .xlsx is a compound file and no ZIP
    // archive; the ZIP reader would call it damaged.
    if (bytes.startsWith(QByteArrayView(OleSignature, 8))) {
        // Office keeps a password-protected workbook in a compound file whose
        // EncryptedPackage stream holds the encrypted archive.
        ok = HoldsEncryptedPackage(bytes)
               ? Fail(error, SpreadsheetError::Encrypted, QStringLiteral("an encrypted Office document"))
               : Fail(error, SpreadsheetError::Foreign, QStringLiteral("an old binary Office document (.xls)"));
    } else if (format == SpreadsheetFormat::Csv) {
        ok = ReadCsv(bytes, *this, error);
    } else if (format == SpreadsheetFormat::Xlsx) {
        ok = ReadXlsx(bytes, *this, error);
    } else if (format == SpreadsheetFormat::Ods) {
        ok = ReadOds(bytes, *this, error);
    } else {
        ok = Fail(error, SpreadsheetError::UnknownFormat, QStringLiteral("not a .xlsx, .ods or .csv file"));
    }
    // A reader may fail after it has added some sheets; they are removed so that nobody takes half
    // a workbook for a whole one.
    if (!ok)
        Sheets.clear();
    return ok;
}

bool SpreadsheetWorkbook::Save(const QString &fileName, SpreadsheetError *error) const
{
    const SpreadsheetFormat format = SpreadsheetFormatOfName(fileName);
    if (format == SpreadsheetFormat::Unknown)
        return Fail(error, SpreadsheetError::UnknownFormat, QStringLiteral("not a .xlsx, .ods or .csv file"));
    // Written beside the target and renamed over it once complete, so that a
    // failure leaves the old file.
    QTemporaryFile temp(QFileInfo(fileName).absolutePath() + QStringLiteral("/.kv-sheet-XXXXXX"));
    if (!temp.open())
        return Fail(error, SpreadsheetError::CannotRead, temp.errorString());
    bool written = false;
    if (format == SpreadsheetFormat::Csv) {
        const QByteArray bytes = CsvBytes(*this);
        written = temp.write(bytes) == bytes.size() && temp.flush();
        temp.close();
    } else {
        // The file is closed but keeps its name and stays on disk, and the ZIP library opens it
        // again by that name.
        temp.close();
        ZipWriter zip(temp.fileName());
        // Close comes last and counts as part of writing, because the archive's directory is
        // written there. On any failure the temporary file is removed when temp goes out of scope.
        written = zip.IsOpen() && (format == SpreadsheetFormat::Xlsx ? WriteXlsx(*this, zip) : WriteOds(*this, zip))
               && zip.Close();
    }
    if (!written)
        return Fail(error, SpreadsheetError::CannotRead, QStringLiteral("the file could not be written"));
    // A temporary file is the owner's alone; the workbook is an ordinary file.
    QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther);
    // rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        return Fail(error, SpreadsheetError::CannotRead, QString::fromLocal8Bit(std::strerror(errno)));
    // The file now bears the target's name, so nothing is left under the temporary one for the
    // destructor to remove.
    temp.setAutoRemove(false);
    return true;
}

// --- the open workbooks

bool TExcelApp::OpenWorkbook(const QString &fileName, SpreadsheetError *error)
{
    // Each workbook has its own allocation, so pointers to its sheets stay good while m_books
    // grows. It joins the list only after a successful load; a failure sets Failed and leaves the
    // list as it was.
    auto book = std::make_unique<SpreadsheetWorkbook>();
    if (!book->Load(fileName, error)) {
        Failed = true;
        return false;
    }
    // Made absolute so that the name still leads to the file after a change of the working folder.
    book->FileName = QFileInfo(fileName).absoluteFilePath();
    m_books.push_back(std::move(book));
    return true;
}

// Appends to the list it is given and returns the list's full length, so entries already in it are
// counted too.
int TExcelApp::ListWorkbooks(QStringList &names) const
{
    for (const auto &book : m_books)
        names.append(book->FileName);
    return int(names.size());
}

// Workbooks are numbered from 1 in the order they were opened. A number out of range sets Failed
// and gives 0, which is also the count of a workbook without sheets.
int TExcelApp::WorksheetCount(int workbook)
{
    if (workbook < 1 || workbook > WorkbookCount()) {
        Failed = true;
        return 0;
    }
    return int(m_books[size_t(workbook - 1)]->Sheets.size());
}

const SpreadsheetSheet *TExcelApp::GetWorksheet(int workbook, int worksheet)
{
    // The workbook number is checked first, because the worksheet check already uses it as a
    // subscript.
    if (workbook < 1 || workbook > WorkbookCount() || worksheet < 1
        || worksheet > int(m_books[size_t(workbook - 1)]->Sheets.size())) {
        Failed = true;
        return nullptr;
    }
    return &m_books[size_t(workbook - 1)]->Sheets[size_t(worksheet - 1)];
}

// The numbers choose the sheet; fileName is merely recorded and isn't compared with the
// workbook's. After a failure the object can still be used, and each cell reads as empty.
bool TExcelSheet::Open(TExcelApp &app, const QString &fileName, int workbook, int worksheet)
{
    m_sheet = app.GetWorksheet(workbook, worksheet);
    FileName = fileName;
    SheetName = m_sheet ? m_sheet->Name : QString();
    return m_sheet != nullptr;
}

QString TExcelSheet::CellText(int row, int column) const
{
    return m_sheet ? m_sheet->CellText(row, column) : QString();
}

// --- column letters

int ExcelColumnIndex(const QString &letters)
{
    // An empty text throws, while "-" is a valid entry for no column and gives -1, so callers have
    // to expect both.
    if (letters.isEmpty())
        throw std::out_of_range("empty column letters");
    if (letters == QLatin1String("-"))
        return -1;
    const int c1 = letters[0].toUpper().unicode() - 'A';
    if (letters.size() == 1)
        return c1;
    const int c2 = letters[1].toUpper().unicode() - 'A';
    // Two letters continue after Z = 25: "AB" has c1 = 0 and c2 = 1 and gives 1 * 26 + 1 = 27.
    return (c1 + 1) * 26 + c2;
}

// The inverse of ExcelColumnIndex for one or two letters, that is for 0 (A) to 701 (ZZ); a
// negative index gives "-".
QString ExcelColumnText(int index)
{
    if (index < 0)
        return QStringLiteral("-");
    // The first letter starts from 64, one below 'A', since index / 26 is at least 1 here: 27
    // gives 1 and 1, thus "AB".
    if (index >= 26)
        return QString(QChar(index / 26 + 64)) + QChar(index % 26 + 65);
    return QString(QChar(index + 65));
}
