/*
 * Loads languages from plain XML, compressed XML and a tagged binary form, and writes the binary
 * form. The folder scan picks the loader by file ending, has a fresh language read itself record
 * by record, and adds it to the service's list. In the binary form a language holds forms, texts
 * and titles, and a form holds items; each of these records except the texts is a run of chunks
 * closed by its own end tag. Readers and writers must agree on the tags and on the order of the
 * fields inside a chunk.
 */
#include "LanguageFiles.h"

#include "BDSMemoryStream.h"
#include "Exception.h"
#include "Lzw.h"
#include "ProgramFilesFolder.h"
#include "platform/Xml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcLanguageFiles, "kv.languages")

namespace {

// The tags are part of the file format, so a changed number makes existing files unreadable. Each
// record level has a range of its own: 16 to 31 for the language, 48 to 63 for a form, 64 to 79
// for an item and 80 to 95 for a title, the last number closing the record.
enum : qint16 {
    TagLanguageHeader = 16,
    TagLanguageForm = 17,
    TagLanguageText = 18,
    TagLanguageTitle = 19,
    TagLanguageEnd = 31,
    TagFormName = 48,
    TagFormProperty = 49,
    TagFormItem = 50,
    TagFormEnd = 63,
    TagItemName = 64,
    TagItemProperty = 65,
    TagItemEnd = 79,
    TagTitleName = 80,
    TagTitleEntry = 81,
    TagTitleEnd = 95,
};

// The ending must be four characters with its dot, since the last four of the name are compared:
// "magyar.xml.xmd" counts as ".xmd".
bool HasKind(const QString &fileName, const char *ending)
{
    return fileName.right(4).compare(QLatin1String(ending), Qt::CaseInsensitive) == 0;
}

// ---- XML ----

std::optional<int> IntAttribute(const XmlNode &element, const QString &name)
{
    // A missing attribute and one that is no decimal number look the same to the caller, so
    // TLanguage::ReadXML tests for the charset's presence first.
    const std::optional<QString> text = element.AttributeValue(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool IsYes(const XmlNode &element, const QString &name)
{
    return element.Attribute(name).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// Appends the id and value of a "property" element; false when it lacks
// either.
bool ReadXmlProperty(const XmlNode &property, QStringList &ids, QStringList &values)
{
    // Both are fetched before either list grows, so ids and values stay paired by index even when
    // a property is refused.
    const std::optional<QString> id = property.AttributeValue(QStringLiteral("id"));
    const std::optional<QString> value = property.AttributeValue(QStringLiteral("value"));
    if (!id || !value)
        return false;
    ids.append(*id);
    values.append(*value);
    return true;
}

// ---- binary ----

// Reads the next chunk's tag and length; false at the record's end tag. Only
// chunks that are skipped use their length: known chunks are read field by
// field, since a long body's length holds only its low 16 bits.
bool NextChunk(BDSMemoryStream &stream, qint16 endTag, qint16 &tag, qint16 &length)
{
    // An end tag stands alone in the stream with no length after it, so the length may be read
    // only once the tag is known not to be the end.
    stream.ReadShort(tag);
    if (tag == endTag)
        return false;
    // For a body of 70000 bytes the low 16 bits come to 70000 - 65536 = 4464, far short of its
    // real end.
    stream.ReadShort(length);
    return true;
}

// Reads the chunks of one record up to its end tag. The handler reads the
// body of a chunk it knows and answers false for one it does not, which is
// then skipped by its length. False when anything failed inside.
template <typename Handler>
bool ReadRecord(BDSMemoryStream &stream, qint16 endTag, Handler handle)
{
    // The try encloses the whole loop, so an Exception from the tag, the length or the handler's
    // reads ends this record only. Nested records come through here too, so their errors do not
    // travel on to the enclosing one.
    try {
        qint16 tag = 0, length = 0;
        // A handler that answers true must have consumed the body exactly, as the next tag is read
        // right after it. One that answers false must have read nothing, as the skip starts from
        // the beginning of the body.
        while (NextChunk(stream, endTag, tag, length))
            if (!handle(tag))
                stream.SkipChunk(length);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void ReadBinaryProperty(BDSMemoryStream &stream, QStringList &ids, QStringList &values)
{
    QString id, value;
    // The texts go through locals, so the lists grow only after both reads succeeded and stay
    // equally long.
    stream.ReadText(id).ReadText(value);
    ids.append(id);
    values.append(value);
}

void WriteProperty(BDSMemoryStream &stream, qint16 tag, const QString &id, const QString &value)
{
    // The length that readers find before the body is known only once the body is written, so
    // EndChunk comes last, with the position BeginChunk gave.
    const qint64 p = stream.BeginChunk(tag);
    stream.WriteText(id).WriteText(value);
    stream.EndChunk(p);
}

void WriteItem(BDSMemoryStream &stream, const TLanguageFormItem &item)
{
    qint64 p = stream.BeginChunk(TagItemName);
    stream.WriteText(item.Name).WriteText(item.ClassName);
    stream.EndChunk(p);
    // Pairs are written only as far as both lists reach: three ids with two values give two
    // properties.
    const qsizetype n = qMin(item.PropertyIds.size(), item.PropertyValues.size());
    for (qsizetype i = 0; i < n; ++i)
        WriteProperty(stream, TagItemProperty, item.PropertyIds[i], item.PropertyValues[i]);
    stream.WriteShort(TagItemEnd);
}

void WriteForm(BDSMemoryStream &stream, const TLanguageForm &form)
{
    qint64 p = stream.BeginChunk(TagFormName);
    stream.WriteText(form.Name);
    stream.EndChunk(p);
    const qsizetype n = qMin(form.PropertyIds.size(), form.PropertyValues.size());
    for (qsizetype i = 0; i < n; ++i)
        WriteProperty(stream, TagFormProperty, form.PropertyIds[i], form.PropertyValues[i]);
    for (const TLanguageFormItem &item : form.Items) {
        // The item is a full record inside the chunk's body, end tag included. WriteItem keeps its
        // own position variable, so p still belongs to the outer chunk when EndChunk gets it.
        p = stream.BeginChunk(TagFormItem);
        WriteItem(stream, item);
        stream.EndChunk(p);
    }
    stream.WriteShort(TagFormEnd);
}

void WriteTitle(BDSMemoryStream &stream, const TLanguageTitle &title)
{
    qint64 p = stream.BeginChunk(TagTitleName);
    stream.WriteText(title.Name);
    stream.EndChunk(p);
    const qsizetype n = qMin(title.Codes.size(), title.Texts.size());
    for (qsizetype i = 0; i < n; ++i) {
        p = stream.BeginChunk(TagTitleEntry);
        // The code goes out as it is held, line in the high byte and column id in the low one, so
        // the binary form needs no row arithmetic.
        stream.WriteShort(title.Codes[i]).WriteText(title.Texts[i]);
        stream.EndChunk(p);
    }
    stream.WriteShort(TagTitleEnd);
}

void WriteLanguage(BDSMemoryStream &stream, const TLanguage &lang)
{
    // The header's three texts, charset and two flags have no tags of their own.
    // TLanguage::ReadBinary takes them by position, so a change of order or type here must be made
    // there too.
    qint64 p = stream.BeginChunk(TagLanguageHeader);
    stream.WriteText(lang.Name).WriteText(lang.Number).WriteText(lang.DatabaseId);
    stream.WriteLong(lang.Charset).WriteShort(lang.UserInterface ? 1 : 0).WriteShort(lang.Default ? 1 : 0);
    stream.EndChunk(p);
    for (const TLanguageForm &form : lang.Forms) {
        p = stream.BeginChunk(TagLanguageForm);
        WriteForm(stream, form);
        stream.EndChunk(p);
    }
    // The map hands out its keys in sorted order, so equal languages give the same sequence of
    // text chunks.
    for (const auto &[key, text] : lang.Texts) {
        p = stream.BeginChunk(TagLanguageText);
        stream.WriteText(key).WriteText(text);
        stream.EndChunk(p);
    }
    for (const TLanguageTitle &title : lang.Titles) {
        p = stream.BeginChunk(TagLanguageTitle);
        WriteTitle(stream, title);
        stream.EndChunk(p);
    }
    stream.WriteShort(TagLanguageEnd);
}

// Turns a thrown Exception into false for the public writers. The Write functions above call each
// other directly and not through WriteBinary, so an error in a nested item ends the whole language
// instead of leaving a gap in it.
template <typename Write>
bool Guarded(Write write)
{
    try {
        write();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

// ---- XML readers ----

bool TLanguageFormItem::ReadXML(const XmlNode &element)
{
    const std::optional<QString> name = element.AttributeValue(QStringLiteral("name"));
    const std::optional<QString> type = element.AttributeValue(QStringLiteral("type"));
    if (!name || !type)
        return false;
    Name = *name;
    ClassName = *type;
    // Properties are appended to what the lists already hold, so the item should be a fresh one.
    // Child elements of other names are ignored.
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement())
        if (c.Name() == QLatin1String("property") && !ReadXmlProperty(c, PropertyIds, PropertyValues))
            return false;
    return true;
}

bool TLanguageForm::ReadXML(const XmlNode &element)
{
    const std::optional<QString> name = element.AttributeValue(QStringLiteral("name"));
    if (!name)
        return false;
    Name = *name;
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        if (c.Name() == QLatin1String("property")) {
            // A broken property costs the whole form, unlike a broken component entry.
            if (!ReadXmlProperty(c, PropertyIds, PropertyValues))
                return false;
        } else if (c.Name() == QLatin1String("formitem")) {
            // A broken component entry is left out; the form stays.
            TLanguageFormItem item;
            if (item.ReadXML(c))
                Items.append(item);
        }
    }
    return true;
}

bool TLanguageTitle::ReadXML(const XmlNode &element)
{
    const std::optional<QString> name = element.AttributeValue(QStringLiteral("name"));
    if (!name)
        return false;
    Name = *name;
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        if (c.Name() != QLatin1String("columnitem"))
            continue;
        const std::optional<int> id = IntAttribute(c, QStringLiteral("id"));
        const std::optional<int> row = IntAttribute(c, QStringLiteral("row"));
        // One entry without a usable column or row refuses the whole title, which the language
        // then leaves out.
        if (!id || !row)
            return false;
        // "row" counts the header lines from 1; the code keeps the line in
        // its high byte, counted from 0.
        Codes.append(qint16(quint16(*id + (*row - 1) * 256)));
        Texts.append(c.Text());
    }
    return true;
}

bool TLanguage::ReadXML(const XmlNode &root)
{
    const std::optional<QString> id = root.AttributeValue(QStringLiteral("id"));
    if (!id)
        return false;
    Name = *id;
    Number = root.Attribute(QStringLiteral("idNumber"));
    DatabaseId = root.Attribute(QStringLiteral("dbid"));
    Default = IsYes(root, QStringLiteral("default"));
    UserInterface = IsYes(root, QStringLiteral("UserInterface"));
    // -1 stands for a file without a Charset; one that is present but no number refuses the
    // language instead.
    Charset = -1;
    if (root.HasAttribute(QStringLiteral("Charset"))) {
        const std::optional<int> charset = IntAttribute(root, QStringLiteral("Charset"));
        if (!charset)
            return false;
        Charset = *charset;
    }
    for (XmlNode c = root.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString tag = c.Name();
        if (tag == QLatin1String("form")) {
            // A refused form may be half filled, so it is read into a local and added only when it
            // is complete.
            TLanguageForm form;
            if (form.ReadXML(c))
                Forms.append(form);
        } else if (tag == QLatin1String("title")) {
            TLanguageTitle title;
            if (title.ReadXML(c))
                Titles.append(title);
        } else if (tag == QLatin1String("strings")) {
            for (XmlNode item = c.FirstChildElement(); item; item = item.NextSiblingElement()) {
                if (item.Name() != QLatin1String("item"))
                    continue;
                const std::optional<QString> key = item.AttributeValue(QStringLiteral("id"));
                const std::optional<QString> value = item.AttributeValue(QStringLiteral("value"));
                // An incomplete item refuses the language at once. What was read before it stays
                // in the object, so the caller must drop it.
                if (!key || !value)
                    return false;
                // A repeated id overwrites the earlier text, also across several "strings"
                // elements.
                Texts[*key] = *value;
            }
        }
    }
    return true;
}

// ---- binary readers ----
// A nested record that fails keeps what it had read; its reader answers
// false, and the enclosing reader adds it all the same and goes on from where
// the stream stands.

bool TLanguageFormItem::ReadBinary(BDSMemoryStream &stream)
{
    return ReadRecord(stream, TagItemEnd, [&](qint16 tag) {
        switch (tag) {
        case TagItemName:
            stream.ReadText(Name).ReadText(ClassName);
            return true;
        case TagItemProperty:
            ReadBinaryProperty(stream, PropertyIds, PropertyValues);
            return true;
        }
        return false;
    });
}

bool TLanguageForm::ReadBinary(BDSMemoryStream &stream)
{
    return ReadRecord(stream, TagFormEnd, [&](qint16 tag) {
        switch (tag) {
        case TagFormName:
            stream.ReadText(Name);
            return true;
        case TagFormProperty:
            ReadBinaryProperty(stream, PropertyIds, PropertyValues);
            return true;
        case TagFormItem: {
            // The nested reader runs up to the item's own end tag, which is also the end of this
            // chunk's body, so the next tag of the form follows directly.
            TLanguageFormItem item;
            item.ReadBinary(stream);
            Items.append(item);
            return true;
        }
        }
        return false;
    });
}

bool TLanguageTitle::ReadBinary(BDSMemoryStream &stream)
{
    return ReadRecord(stream, TagTitleEnd, [&](qint16 tag) {
        switch (tag) {
        case TagTitleName:
            stream.ReadText(Name);
            return true;
        case TagTitleEntry: {
            // Code and text are both read before either is appended, so an entry cut off in the
            // middle leaves no code without its text.
            qint16 code = 0;
            QString text;
            stream.ReadShort(code).ReadText(text);
            Codes.append(code);
            Texts.append(text);
            return true;
        }
        }
        return false;
    });
}

bool TLanguage::ReadBinary(BDSMemoryStream &stream)
{
    return ReadRecord(stream, TagLanguageEnd, [&](qint16 tag) {
        switch (tag) {
        case TagLanguageHeader: {
            // The flags are stored as shorts, and any value but 0 counts as true.
            qint16 userInterface = 0, isDefault = 0;
            stream.ReadText(Name).ReadText(Number).ReadText(DatabaseId);
            stream.ReadLong(Charset).ReadShort(userInterface).ReadShort(isDefault);
            UserInterface = userInterface != 0;
            Default = isDefault != 0;
            return true;
        }
        case TagLanguageForm: {
            TLanguageForm form;
            form.ReadBinary(stream);
            Forms.append(form);
            return true;
        }
        case TagLanguageText: {
            QString key, text;
            stream.ReadText(key).ReadText(text);
            Texts[key] = text;
            return true;
        }
        case TagLanguageTitle: {
            TLanguageTitle title;
            title.ReadBinary(stream);
            Titles.append(title);
            return true;
        }
        }
        return false;
    });
}

// ---- binary writers ----

bool TLanguageFormItem::WriteBinary(BDSMemoryStream &stream) const
{
    return Guarded([&] { WriteItem(stream, *this); });
}

bool TLanguageForm::WriteBinary(BDSMemoryStream &stream) const
{
    return Guarded([&] { WriteForm(stream, *this); });
}

bool TLanguageTitle::WriteBinary(BDSMemoryStream &stream) const
{
    return Guarded([&] { WriteTitle(stream, *this); });
}

bool TLanguage::WriteBinary(BDSMemoryStream &stream) const
{
    return Guarded([&] { WriteLanguage(stream, *this); });
}

// ---- files ----

QString LanguageFilePattern()
{
    // The last character is left open so that one pattern takes in .xml, .xmc and .xmd; the scan
    // then sorts them by ending.
    return ProgramFilesFolder() + QStringLiteral("languages/*.xm?");
}

bool LoadBinaryLanguageFile(const QString &fileName, TLanguage &language)
{
    if (!HasKind(fileName, ".xmd"))
        return false;
    BDSMemoryStream stream;
    if (!stream.LoadFromFile(fileName))
        return false;
    // On failure the language may hold the part read before the damage; the scan throws such an
    // object away.
    return language.ReadBinary(stream);
}

bool WriteBinaryLanguageFile(const QString &fileName, const TLanguage &language, QString *error)
{
    // The language is built in memory first, so one that cannot be encoded does not touch the file
    // on disk.
    BDSMemoryStream stream;
    if (!language.WriteBinary(stream)) {
        if (error)
            *error = QStringLiteral("a text is too long for the binary form");
        return false;
    }
    return stream.SaveToFile(fileName, error);
}

bool LoadLanguageFile(XmlDocument &document, const QString &fileName, bool &compressed, QString *error)
{
    if (HasKind(fileName, ".xml"))
        return document.LoadFile(fileName, error);
    if (!HasKind(fileName, ".xmc")) {
        if (error)
            *error = QStringLiteral("not a language file");
        return false;
    }
    compressed = true;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    TMemoryStream source(file.readAll());
    TMemoryStream decoded;
    Compressing(source, decoded).DecodeStream();
    // A damaged code stream decodes to a part of the document at most, which
    // the parser then refuses.
    return document.Parse(decoded.Data(), error);
}

void TKVLanguages::ScanLanguageFiles(const QString &pattern)
{
    const QFileInfo info(pattern);
    const QDir dir = info.dir();
    // Listed by name, so that the order of the list does not depend on the
    // file system.
    const QStringList names = dir.entryList(QStringList{info.fileName()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString &name : names)
        files.append(dir.filePath(name));

    // The walk runs backwards because removing entry i moves the later ones down, and those have
    // been dealt with already. With a.xml, b.xmd and c.xmd the languages are added as c, b, a. The
    // order matters to lookups that take the first match.
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        if (!HasKind(files[i], ".xmd"))
            continue;
        TLanguage lang;
        if (LoadBinaryLanguageFile(files[i], lang)) {
            AddLanguage(lang);
            files.removeAt(i);
        } else {
            // The damaged file stays in the list, but the second loop passes over its ending.
            qCWarning(lcLanguageFiles).noquote() << "language file" << files[i] << "is damaged; left out";
        }
    }

    // One broken file is passed over; the files after it are still read.
    XmlDocument document;
    for (const QString &file : std::as_const(files)) {
        if (!HasKind(file, ".xml") && !HasKind(file, ".xmc"))
            continue;
        // LoadLanguageFile sets this only for a compressed file, so it has to start as false for
        // each one.
        bool compressed = false;
        QString error;
        if (!LoadLanguageFile(document, file, compressed, &error)) {
            qCWarning(lcLanguageFiles).noquote() << "language file" << file << "could not be read:" << error
                                                 << "; left out";
            continue;
        }
        TLanguage lang;
        const bool read = lang.ReadXML(document.DocumentElement());
        document.Clear();
        if (!read) {
            qCWarning(lcLanguageFiles).noquote()
                << "language file" << file
                << "was refused: its root needs an id and a numeric charset, and every text item an id and a value";
            continue;
        }
        // A plain file loses its user-interface flag, so SelectLanguage cannot pick it while
        // SelectSecondLanguage still can. This comes before the adding and the copying, so the
        // list and the binary copy both carry the cleared flag.
        if (RestrictPlainFiles && !compressed)
            lang.UserInterface = false;
        AddLanguage(lang);
        // The copy's name is the full file name with the ending added, magyar.xml giving
        // magyar.xml.xmd. A failure is only logged, as the language is already in the list.
        if (WriteBinaryCopies && !compressed) {
            const QString copy = file + QStringLiteral(".xmd");
            if (!WriteBinaryLanguageFile(copy, lang, &error))
                qCWarning(lcLanguageFiles).noquote() << "binary copy" << copy << "could not be written:" << error;
        }
    }
}
