/*
 * Vets the file names that automation commands receive and carries out their writes. A name
 * becomes a WritePlace, and the place rules and the final replacement work on that one open
 * folder, so what was checked is still what gets written. A broken place rule raises with a
 * language text followed by the file name, while the content tests answer true or false. The
 * CheckWritable overloads that take a name open the place, hand it to the overload that takes a
 * place and return it for the write.
 */
#include "AutomationFiles.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "platform/OpenedFolder.h"
#include "platform/SafeFile.h"
#include "storage/ContainerFileIO.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libxml/xmlreader.h>

#include <cstring>
#include <sys/stat.h>

namespace {

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

[[noreturn]] void RefuseWrite(const char *rule, const QString &fileName)
{
    throw Exception(Text(rule) + QDir::toNativeSeparators(fileName));
}

// Looks at whole path parts, so /data/.store/x.kxp is hidden because of its second part. A "." or
// ".." part starts with a dot too and counts as hidden.
bool HasHiddenPart(const QString &path)
{
    for (const QString &part : QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

// A file that does not open as a regular file gives false as well, so CheckWritableFile refuses it
// like a file of another kind.
bool IsProjectContainer(const WritePlace &place)
{
    QFile file;
    if (!OpenRegularFile(file, place.Folder->EntryPath(place.Name), nullptr))
        return false;
    return HasContainerMagic(file.read(ContainerMagicSize), ContainerKind::Project);
}

} // namespace

WritePlace OpenWritePlace(const QString &fileName, bool create)
{
    // create selects only the wording of the failure; the folder is opened the same way for both
    // and no file is made here.
    const char *failure = create ? "IDS_FILECREATEERROR" : "IDS_FILEOPENERROR";
    const QFileInfo info(fileName);
    OpenedFolder::Opening opening = OpenedFolder::Open(info.absolutePath(), OpenedFolder::Links::UsersOwn);
    // Tested before the missing folder, so that a link of another user is named as the reason
    // instead of the general open error.
    if (opening.ForeignLink)
        RefuseWrite("IDS_SERVERWRITEFOREIGNLINK", fileName);
    if (!opening.Folder)
        throw Exception(Text(failure) + fileName + QStringLiteral(": ") + opening.Reason);
    return WritePlace{fileName, std::move(opening.Folder), info.fileName()};
}

void CheckWritablePlace(const WritePlace &place)
{
    // Where the opened folder really is, not where its name leads now.
    const QString real = place.Folder->RealPath();
    if (real.isEmpty())
        RefuseWrite("IDS_SERVERWRITEFOLDERGONE", place.FileName);
    // Both spellings are needed: with a link /data/work -> /data/.store the name /data/work/x.kxp
    // shows no hidden part, only the real path does.
    if (HasHiddenPart(place.FileName) || HasHiddenPart(real))
        RefuseWrite("IDS_SERVERWRITEHIDDEN", place.FileName);
    if (place.Folder->IsLink(place.Name))
        RefuseWrite("IDS_SERVERWRITELINK", place.FileName);
}

WritePlace CheckWritablePlace(const QString &fileName)
{
    WritePlace place = OpenWritePlace(fileName, false);
    CheckWritablePlace(place);
    return place;
}

void CheckWritableFile(const WritePlace &place, AutomationFileKind kind)
{
    CheckWritablePlace(place);
    const bool project = kind == AutomationFileKind::Project;
    // A file already there is judged by its content alone, whatever its extension; the extension
    // rule below is for names that are still free.
    if (place.Folder->Exists(place.Name)) {
        if (!(project ? IsProjectContainer(place) : IsProjectXmlFile(place)))
            RefuseWrite("IDS_SERVERWRITENOTOURS", place.FileName);
        return;
    }
    const QString extension = project ? QStringLiteral(".kxp") : QStringLiteral(".xml");
    // The size test keeps out a name that is nothing but the extension: "a.xml" has 5 characters
    // against 4 and passes, ".xml" does not.
    if (!place.Name.endsWith(extension, Qt::CaseInsensitive) || place.Name.size() <= extension.size())
        throw Exception(SafeFormat(Text("IDS_SERVERWRITEEXTENSION"), {extension}) +
                        QDir::toNativeSeparators(place.FileName));
}

WritePlace CheckWritableFile(const QString &fileName, AutomationFileKind kind)
{
    WritePlace place = OpenWritePlace(fileName, true);
    CheckWritableFile(place, kind);
    return place;
}

WritePlace ProjectFilePlace(const TDataModuleForm &project)
{
    const QString fileName = project.GetFileName(false);
    return WritePlace{fileName, project.Folder(), QFileInfo(fileName).fileName()};
}

QString RequestedFileName(const QString &data)
{
    if (data.isEmpty())
        throw Exception(QStringLiteral("File name missing!"));
    const QString name = QDir::fromNativeSeparators(data);
    bool plain = QDir::isAbsolutePath(name);
    // Parts are compared whole: /data/../x.kxp is refused, while a part such as "..x" gets past
    // this test and is left to the hidden-part rule.
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            plain = false;
    // A trailing slash would leave a folder and no file name to work with.
    if (!plain || name.endsWith(QLatin1Char('/')))
        throw Exception(QStringLiteral("Not an absolute file name: ") + data);
    return QFileInfo(name).absoluteFilePath();
}

void CheckProjectFileKind(const QString &fileName)
{
    // Opened without blocking: a FIFO or a device is refused, not waited on.
    // The file looked at is the one the opening will read: in the folder
    // handed to it, when one is.
    const std::shared_ptr<const OpenedFolder> folder = HandedContainerFolder(fileName);
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, folder ? folder->EntryPath(QFileInfo(fileName).fileName()) : fileName, &reason))
        throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + reason);
    const QByteArray header = file.read(ContainerMagicSize);
    if (!HasContainerMagic(header, ContainerKind::Project))
        throw Exception(Text("IDS_PROJEKTTYPEERROR") + QLatin1Char(' ') + fileName);
}

bool IsProjectXmlFile(const WritePlace &place)
{
    return IsProjectXmlFile(place.Folder->EntryPath(place.Name));
}

bool IsProjectXmlFile(const QString &fileName)
{
    // Only a regular file, opened without blocking, is looked into.
    QFile file;
    if (!OpenRegularFile(file, fileName, nullptr))
        return false;
    // libxml2 takes the path only as the document's base address; the bytes come from the
    // descriptor opened above, so the name is not resolved a second time.
    const QByteArray path = QFile::encodeName(fileName);
    // Only as far as the document element; no network, no entities.
    xmlTextReaderPtr reader = xmlReaderForFd(file.handle(), path.constData(), nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader)
        return false;
    bool result = false;
    // A declaration, comments or processing instructions before the root are passed over. The
    // first element decides and ends the loop; an empty file or a read error before it leaves
    // result false.
    while (xmlTextReaderRead(reader) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
            continue;
        // The name belongs to the reader, but the attribute value is a copy that must be freed
        // here. xmlFree accepts the null of a missing attribute, and the type test in the
        // condition keeps strcmp from getting that null.
        const xmlChar *name = xmlTextReaderConstName(reader);
        xmlChar *type = xmlTextReaderGetAttribute(reader, BAD_CAST "Type");
        result = name && std::strcmp(reinterpret_cast<const char *>(name), "Kalvend32Project") == 0 && type &&
                 std::strcmp(reinterpret_cast<const char *>(type), "NativeExport") == 0;
        xmlFree(type);
        break;
    }
    // Frees the reader only; the descriptor stays with the QFile, which closes it on return.
    xmlFreeTextReader(reader);
    return result;
}

void ReplaceFileWith(const WritePlace &place, const QByteArray &bytes)
{
    // A write that takes fewer bytes than given counts as failed, as a full disk can cause.
    ReplaceFileWith(place, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

void ReplaceFileWith(const WritePlace &place, const std::function<bool(QIODevice &file)> &write)
{
    // Raises on each call, so the lines after a call to fail run only when there was nothing to
    // report.
    const auto fail = [&place](const QString &why) {
        throw Exception(Text("IDS_XMLFILEWRITEERROR") + QLatin1Char(' ') + place.FileName + QStringLiteral(": ") +
                        why);
    };
    ReplaceRules rules;
    // Neither through nor over a link: the link and what it names stay.
    rules.RefuseLink = true;
    // A name that was free gets the file only while it still is: whatever
    // took it meanwhile (a link, another file) stays as it is.
    rules.KeepNewcomer = true;
    // As a file the program creates in the usual way would be.
    rules.Permissions = 0644;
    struct stat st {};
    // The mode is meaningful only after Stat succeeded; a name that is still free fails Stat and
    // goes on to the replacement.
    if (place.Folder->Stat(place.Name, st) && S_ISDIR(st.st_mode))
        fail(QStringLiteral("Is a directory"));
    QString error;
    const ReplaceOutcome outcome = ReplaceFileIn(*place.Folder, place.Name, write, rules, &error);
    // Catches a link that took the name after CheckWritablePlace had looked, and reports it with
    // the same text as that check.
    if (outcome == ReplaceOutcome::RefusedLink)
        RefuseWrite("IDS_SERVERWRITELINK", place.FileName);
    if (outcome != ReplaceOutcome::Done)
        fail(error);
}
