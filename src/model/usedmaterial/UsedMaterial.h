#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ItemListDBItem;
class QIODevice;
class TClipboardStream;
class TDataModuleForm;
class TDeviceDataModuleForm;
struct TListHeaderFormatCol;

// One line of a bill of materials: a product with its quantity.
class TUsedMaterialItem {
public:
    TUsedMaterialItem() = default;
    // The device-database item type (3 pipe, 4 valve, ...), the product's
    // full name with its size, the catalogue item it belongs to, how many
    // pieces, metres or square metres, and the unit text.
    TUsedMaterialItem(qint32 type, const QString &name, const QString &catalogueName, float quantity,
                      const QString &unit);

    qint32 Type = 0;
    QString Name;
    QString CatalogueName;
    // The cost-estimate code; "@" in front names a piece list.
    QString EstimateCode;
    float Quantity = 0;
    QString Unit;
    bool Selected = false;

    void SetEstimateCode(const QString &code) { EstimateCode = code; }
    // By type, then by name in UTF-16 code units.
    friend bool operator<(const TUsedMaterialItem &a, const TUsedMaterialItem &b);
    friend bool operator==(const TUsedMaterialItem &, const TUsedMaterialItem &) = default;

    // The code as a reader sees it: a line without one is marked with
    // IDS_USEDMATERIALNOCODE instead of showing an empty cell, so that a
    // product the estimate program cannot price stands out.
    QString ShownEstimateCode() const;
    // The cell of a report column: 0 the name, 1 the code (marked when
    // missing), 2 the quantity in the column's number form and the unit;
    // any other column leaves the text as it is.
    void GetColumnText(const TListHeaderFormatCol &column, QString &text) const;
    // The line of the cost-estimate file: code;quantity;unit;"name" and
    // CR LF, in the ANSI code page.
    QByteArray EstimateLine(QChar decimalPoint) const;
    void WriteEstimateLine(QIODevice &file, QChar decimalPoint) const;
    // The RTF row and the spreadsheet row of the clipboard table (the
    // template and the title row come first, once).
    void WriteToClipboard(TClipboardStream &stream) const;
};

// The quantity as the cost-estimate file and the clipboard write it: at
// most 6 significant digits, trailing zeros dropped, the exponent form
// ("1E-6") below 0.00001 or from 7 digits before the separator.
QString EstimateQuantityText(float value, QChar decimalPoint);

// The bill of materials. A contributor builds a line, adds it, and only
// when it was appended as a new line sets its cost-estimate code, so a
// merged line keeps the code of its first occurrence.
class TUsedMaterial {
public:
    // An empty bill, for the contributors' own use.
    TUsedMaterial() = default;
    // The bill of the whole project: rooms, floor-heating and one-pipe
    // rounds, consumers, heat changers, sections, pressure limiters,
    // differential-pressure regulators and points, in that order (a merged
    // line keeps the texts of the kind that came first); piece lists
    // expanded from the store, sorted. The caller brings the consistency
    // checker's collection up to date first: the rounds' fields read it.
    TUsedMaterial(TDataModuleForm &project, TDeviceDataModuleForm *store);
    // The bill of one network: the network adds its lines (its secondary
    // networks', its own graph's and its vessel), then the piece lists are
    // expanded and the lines sorted. The checker is not touched.
    static TUsedMaterial TUsedMaterialForNetwork(const std::function<void(TUsedMaterial &)> &networkLines,
                                                 TDeviceDataModuleForm *store);

    std::vector<TUsedMaterialItem> Items;
    // The output cursor; -1 before the first line.
    qint32 Current = -1;
    // One message per piece list met again inside its own expansion (left
    // unexpanded there so that the expansion ends).
    QStringList PieceListCycles;

    // Merges the line into one of the same type and exactly the same name
    // (adding the quantity; the first line's texts stay) and answers false,
    // or appends a copy and answers true.
    bool AddItem(const TUsedMaterialItem &line);
    bool AddItem(const TUsedMaterialItem *line) { return line && AddItem(*line); }
    // The cost-estimate code of the last line; nothing when the bill is empty.
    void SetLastItemEstimateCode(const QString &code);
    // A pipe of the device database with its length in metres (line type 3,
    // unit "m"); nothing for an empty type, a length not above 0 or a pipe the
    // device database does not hold.
    void AddTube(const QString &type, const QString &size, float length);

    // Replaces the lines whose code names a piece list of the store by the
    // list's entries (their quantities times the line's), entries that name
    // piece lists in turn included; a line whose list the store lacks stays.
    void ExpandPieceLists(TDeviceDataModuleForm *store);
    // The same with the piece lists a finder gives by name.
    void ExpandPieceLists(const std::function<std::unique_ptr<ItemListDBItem>(const QString &name)> &find);
    // What ends both collections: piece lists expanded, sorted, cursor reset.
    void Finish(TDeviceDataModuleForm *store);

    qint32 Count() const { return qint32(Items.size()); }
    const TUsedMaterialItem &GetItem(qint32 index) const { return Items[size_t(index)]; }
    qint32 SelectedCount() const;
    // Every line chosen, as "Mind" chooses them.
    void SelectAll();
    void Rewind() { Current = -1; }
    // The next chosen line after the cursor; null at the end (and after it).
    const TUsedMaterialItem *NextSelected();
    // The line at the cursor, or null.
    const TUsedMaterialItem *CurrentItem() const;
    // The chosen lines without a cost-estimate code.
    qint32 SelectedWithoutCode() const;

    // The cost-estimate file of the chosen lines from the cursor on: the
    // heading line, then one line each.
    QByteArray EstimateFileBytes(QChar decimalPoint);
    // Writes it; false with the reason when the file cannot be written
    // (nothing is left half written under that name).
    bool WriteEstimateFile(const QString &fileName, QChar decimalPoint, QString *error);
    // The chosen lines from the cursor on into the clipboard stream.
    void WriteToClipboard(TClipboardStream &stream);
};
