// The certificate's PDF with the building's attached PDF files, merged by
// the outside program qpdf.

#include "Building.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// qpdf's exit code when it wrote the output but had warnings about its input.
constexpr int QpdfWarningsOnly = 3;

void PdfMergeWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FILECREATEERROR")) + path + QStringLiteral(": ") +
                        file.errorString());
}

QByteArray PdfMergeRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PDFMERGEREADERROR")) + QLatin1Char(' ') + path +
                        QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

} // namespace

QByteArray Building::MergePDFs(const QByteArray &report, const QString &mergeProgram, const QString &projectFolder) const
{
    if (OtherPDFFiles.isEmpty() || mergeProgram.isEmpty())
        return report;
    const QString category = QStringLiteral("qpdf");
    WriteDebugLog(QStringLiteral("qpdf begin"), category);
    auto failed = [&](const QString &reason) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_QPDFERROR")) + QLatin1Char(' ') + reason,
                       MB_OK | MB_ICONEXCLAMATION);
        return report;
    };
    try {
        // A folder of our own (readable by the user alone, removed at the
        // end) instead of fixed names in the shared temporary folder.
        QTemporaryDir folder;
        if (!folder.isValid())
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FILECREATEERROR")) + folder.errorString());
        const QString source = folder.filePath(QStringLiteral("kxsrc.pdf"));
        const QString target = folder.filePath(QStringLiteral("kxdst.pdf"));
        PdfMergeWrite(source, report);
        QStringList arguments{QStringLiteral("--empty"), QStringLiteral("--pages"), source};
        // Each attachment goes in as a copy under a name of ours, so that no
        // stored name can be taken for an option of the program.
        for (qsizetype j = 0; j < OtherPDFFiles.size(); ++j) {
            const QString copy = folder.filePath(QStringLiteral("p%1.pdf").arg(j));
            PdfMergeWrite(copy, PdfMergeRead(ResolveProjectFilePath(OtherPDFFiles[j], projectFolder)));
            arguments << copy;
        }
        arguments << QStringLiteral("--") << target;

        WriteDebugLog(QStringLiteral("qpdf start: ") + mergeProgram, category);
        const QStringList logged = QStringList{QFileInfo(mergeProgram).fileName()} + arguments;
        for (qsizetype k = 0; k < logged.size(); ++k)
            WriteDebugLog(QStringLiteral(" param[%1]: ").arg(k) + logged[k], category);

        QProcess qpdf;
        qpdf.setProgram(mergeProgram);
        qpdf.setArguments(arguments);
        // The program's folder is the child's working directory only; ours
        // stays as it is.
        qpdf.setWorkingDirectory(QFileInfo(mergeProgram).absolutePath());
        qpdf.setProcessChannelMode(QProcess::MergedChannels);
        qpdf.start(QIODevice::ReadOnly);
        if (!qpdf.waitForStarted(-1))
            return failed(QStringLiteral("-1 ") + qpdf.errorString());
        qpdf.waitForFinished(-1);
        const QString output = QString::fromLocal8Bit(qpdf.readAll()).trimmed();
        if (qpdf.exitStatus() != QProcess::NormalExit)
            return failed(QStringLiteral("-1 ") + qpdf.errorString());
        const int code = qpdf.exitCode();
        if (code != 0 && code != QpdfWarningsOnly)
            return failed(output.isEmpty() ? QString::number(code) : QString::number(code) + QLatin1Char('\n') + output);
        const QByteArray merged = PdfMergeRead(target);
        if (merged.isEmpty())
            return failed(QString::number(code) + QLatin1Char(' ') + target);
        return merged;
    } catch (const Exception &e) {
        return failed(e.Message());
    }
}
