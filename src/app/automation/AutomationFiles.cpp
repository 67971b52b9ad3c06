#include "AutomationFiles.h"

#include "core/Exception.h"
#include "core/Languages.h"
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
#include <unistd.h>

namespace {

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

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
    if (info.isDir() && !info.isSymLink())
        fail(QStringLiteral("Is a directory"));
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
    if (std::rename(from.constData(), to.constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
}
