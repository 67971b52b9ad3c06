#pragma once

#include "core/ListHeaderFormat.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>

class TLanguage;

// Loading column layouts from the built-in title resources, and the user's
// column order and settings (in the settings under Headers\<name>, or as one
// text).

// The modules the program carries; a column whose module flag names none of
// them is dropped while loading. All bits until the main window sets it.
quint32 ModuleMask();
void SetModuleMask(quint32 mask);
// The mask the main window sets: 575, then 0x100 added.
constexpr quint32 ProgramModuleMask = 575u | 0x100u;

// The module test of a column: "[" ["!"] number { separator number } "]".
// Passes when every number shares a bit with the mask ("!" inverts). A text
// that does not start at "[" at `pos` passes and nothing is consumed; else
// `pos` moves past the closing "]".
bool ParseModulFlag(const QString &text, qsizetype &pos, quint32 mask);

// The format code [precision] ["." [digits]] letter at `pos`; returns the
// position after it. The letter decides the kind: g/e/f floating (general,
// exponent, fixed), i integer, c number-like, anything else text; an upper
// case g, e, f or i shows zero as "-". Fields the code does not name stay.
qsizetype ParseFormat(TListHeaderFormatCol &column, const QString &text, qsizetype pos = 0);
// A built-in column of a list: its id, two title lines, width, format code
// and the measurement of the second title line (null for none).
struct DefaultListColumn {
    qint16 Id;
    const char *First;
    const char *Second;
    qint16 Width;
    const char *Code;
    const char *Measurement;
};
// Sets two title rows and appends the columns: text columns aligned left,
// numbers right with their titles centred.
void AddDefaultColumns(TListHeaderFormat &format, std::initializer_list<DefaultListColumn> columns);

// The code of the column's kind and number form ("5.3g", "I", "s").
QString FormatCode(const TListHeaderFormatCol &column);

// One column's settings text:
//   [-]width titleLetter dataLetter format [#unit] [@first@second[@factor@offset]]
// A factor or offset that is not a number raises its error; with `skipped`
// given, such a number is left as it was instead and its error text is
// appended to *skipped.
void ApplySettings(TListHeaderFormatCol &column, QString text, QStringList *skipped = nullptr);
QString WriteSettings(const TListHeaderFormatCol &column);

// Fills the layout from the built-in resources: the XML form ":/titles/<NAME>.xml"
// (names in capitals), else the older text form ":/titles/<NAME>.txt" (code
// page 1250); then the active language's titles for that name. The titles
// are those of the active language: the document language while a document
// is made, the interface language else. A missing resource leaves the
// layout empty. An empty name changes nothing.
bool LoadFromResource(TListHeaderFormat &format, const QString &name);
// The two-letter code of a language ("hu", "en") by its Windows language
// number, as the title resources mark a column's translated rows (Lang="en");
// empty for none or a language the program has no locale for.
QString LanguageIsoCode(const TLanguage *language);
// The two readers; false when the text is not a readable layout. A column's
// rows of the XML form are its <Row> elements without a Lang attribute (the
// Hungarian base); where it has rows whose Lang is `language` ("en"), those
// stand instead.
bool ReadTitleXml(TListHeaderFormat &format, const QByteArray &xml, const QString &language = QString());
bool ReadTitleText(TListHeaderFormat &format, const QByteArray &text);

// The user's order and column settings under
// Software\Tervoka\<productKey>\Headers\<formatName>: "Order" (column IDs
// joined with ","), and one settings text per column, named by its ID.
// Reading creates the key. A stored factor or offset that is not a number is
// left out and logged.
void ReadColumnOrder(TListHeaderFormat &format, const QString &productKey, const QString &formatName);
bool WriteColumnOrder(const TListHeaderFormat &format, const QString &productKey, const QString &formatName);
// Order and settings as one text: "0,1,2;0=30lls;2=18cr3.3g". Never raises.
void ApplySettingsText(TListHeaderFormat &format, const QString &text);
// Places the columns of the listed IDs first, in that order, then the others
// in storage order.
void ApplyColumnOrder(TListHeaderFormat &format, const QList<qint16> &ids);
