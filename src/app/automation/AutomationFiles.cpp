#include "AutomationFiles.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "platform/SafeFile.h"
#include "storage/ContainerFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <libxml/xmlreader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

[[noreturn]] void RefuseWrite(const char *rule, const QString &fileName)
{
    throw Exception(Text(rule) + QDir::toNativeSeparators(fileName));
}

bool HasHiddenPart(const QString &path)
{
    for (const QString &part : QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

bool IsLink(const QString &fileName)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const QString &fileName)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(fileName).constData(), &st) == 0;
}

// The nearest folder of the name that is there, as it really is (its links
// followed).
QString RealFolder(const QString &fileName)
{
    QString folder = QFileInfo(fileName).absolutePath();
    for (;;) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (!real.isEmpty())
            return real;
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return QString();
        folder = up;
    }
}

bool IsProjectContainer(const QString &fileName)
{
    QFile file;
    if (!OpenRegularFile(file, fileName, nullptr))
        return false;
    return HasContainerMagic(file.read(ContainerMagicSize), ContainerKind::Project);
}

} // namespace

void CheckWritablePlace(const QString &fileName)
{
    if (HasHiddenPart(fileName) || HasHiddenPart(RealFolder(fileName)))
        RefuseWrite("IDS_SERVERWRITEHIDDEN", fileName);
    if (IsLink(fileName))
        RefuseWrite("IDS_SERVERWRITELINK", fileName);
}

void CheckWritableFile(const QString &fileName, AutomationFileKind kind)
{
    CheckWritablePlace(fileName);
    const bool project = kind == AutomationFileKind::Project;
    if (Exists(fileName)) {
        if (!(project ? IsProjectContainer(fileName) : IsProjectXmlFile(fileName)))
            RefuseWrite("IDS_SERVERWRITENOTOURS", fileName);
        return;
    }
    const QString extension = project ? QStringLiteral(".kxp") : QStringLiteral(".xml");
    if (!fileName.endsWith(extension, Qt::CaseInsensitive) || QFileInfo(fileName).fileName().size() <= extension.size())
        throw Exception(SafeFormat(Text("IDS_SERVERWRITEEXTENSION"), {extension}) +
                        QDir::toNativeSeparators(fileName));
}

QString RequestedFileName(const QString &data)
{
    if (data.isEmpty())
        throw Exception(QStringLiteral("File name missing!"));
    const QString name = QDir::fromNativeSeparators(data);
    bool plain = QDir::isAbsolutePath(name);
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            plain = false;
    if (!plain || name.endsWith(QLatin1Char('/')))
        throw Exception(QStringLiteral("Not an absolute file name: ") + data);
    return QFileInfo(name).absoluteFilePath();
}

void CheckProjectFileKind(const QString &fileName)
{
    // Opened without blocking: a FIFO or a device is refused, not waited on.
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, fileName, &reason))
        throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + reason);
    const QByteArray header = file.read(ContainerMagicSize);
    if (!HasContainerMagic(header, ContainerKind::Project))
        throw Exception(Text("IDS_PROJEKTTYPEERROR") + QLatin1Char(' ') + fileName);
}

bool IsProjectXmlFile(const QString &fileName)
{
    // Only a regular file, opened without blocking, is looked into.
    QFile file;
    if (!OpenRegularFile(file, fileName, nullptr))
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    // Only as far as the document element; no network, no entities.
    xmlTextReaderPtr reader = xmlReaderForFd(file.handle(), path.constData(), nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader)
        return false;
    bool result = false;
    while (xmlTextReaderRead(reader) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
            continue;
        const xmlChar *name = xmlTextReaderConstName(reader);
        xmlChar *type = xmlTextReaderGetAttribute(reader, BAD_CAST "Type");
        result = name && std::strcmp(reinterpret_cast<const char *>(name), "Kalvend32Project") == 0 && type &&
                 std::strcmp(reinterpret_cast<const char *>(type), "NativeExport") == 0;
        xmlFree(type);
        break;
    }
    xmlFreeTextReader(reader);
    return result;
}

void ReplaceFileWith(const QString &fileName, const QByteArray &bytes)
{
    ReplaceFileWith(fileName, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

void ReplaceFileWith(const QString &fileName, const std::function<bool(QIODevice &file)> &write)
{
    const QFileInfo info(fileName);
    const auto fail = [&fileName](const QString &why) {
        throw Exception(Text("IDS_XMLFILEWRITEERROR") + QLatin1Char(' ') + fileName + QStringLiteral(": ") + why);
    };
    // Neither through nor over a link: the link and what it names stay.
    if (IsLink(fileName))
        RefuseWrite("IDS_SERVERWRITELINK", fileName);
    if (info.isDir())
        fail(QStringLiteral("Is a directory"));
    const bool existed = Exists(fileName);
    QTemporaryFile file(info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        fail(file.errorString());
    // As a file the program creates in the usual way would be.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (!write(file) || !file.flush())
        fail(file.errorString());
    if (::fsync(file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    // A name that was free gets the file only while it still is: whatever
    // took it meanwhile (a link, another file) stays as it is.
    if (!existed) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
            // A file system without it: a hard link never replaces either.
            if ((errno != EINVAL && errno != ENOSYS) || ::link(from.constData(), to.constData()) != 0)
                fail(QString::fromLocal8Bit(std::strerror(errno)));
            ::unlink(from.constData());
        }
    } else {
        // A link put in the file's place meanwhile is not replaced.
        if (IsLink(fileName))
            RefuseWrite("IDS_SERVERWRITELINK", fileName);
        if (std::rename(from.constData(), to.constData()) != 0)
            fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    file.setAutoRemove(false);
}
