#include "ContainerFileIO.h"

#include "core/Messages.h"
#include "core/ProgramState.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace {

struct FileWriteFaultSlot {
    FileWriteFault Value;
};

FileWriteFault &Fault()
{
    return Program().Slot<FileWriteFaultSlot>().Value;
}

QString SimulatedFullDisk()
{
    return QStringLiteral("No space left on device");
}

// Windows could leave a deleted or renamed file in place for a moment; wait
// a little before calling it a failure.
template <typename Done>
bool WaitFor(Done done)
{
    for (int check = 0; check < 10; ++check) {
        if (done())
            return true;
        QThread::msleep(10);
    }
    return done();
}

} // namespace

FileWriteFault SetFileWriteFault(FileWriteFault fault)
{
    FileWriteFault previous = std::move(Fault());
    Fault() = std::move(fault);
    return previous;
}

bool FileWriteFails(const QString &fileName)
{
    return Fault() && Fault()(fileName);
}

bool DeleteFileWaiting(const QString &name)
{
    QFile::remove(name);
    if (WaitFor([&] { return !QFileInfo::exists(name); }))
        return true;
    ShowMessageBox(nullptr, name + QString::fromUtf8(" file nem törölhető!"), 0, QString());
    return false;
}

bool RenameFileWaiting(const QString &oldName, const QString &newName)
{
    QFile::rename(oldName, newName);
    if (WaitFor([&] { return QFileInfo::exists(newName); }))
        return true;
    ShowMessageBox(nullptr, oldName + QStringLiteral(" -> ") + newName + QString::fromUtf8(" file átnevezése sikertelen!"),
                   0, QString());
    return false;
}

QString FirstFreeFileName(const QString &name)
{
    if (!QFileInfo::exists(name))
        return name;
    for (int i = 1;; ++i) {
        const QString candidate = name + QString::number(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool ReplaceFileContents(const QString &fileName, const QByteArray &data, const QString &backupName, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    // Unbuffered: the image goes to the file in one write, not through a copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (FileWriteFails(fileName)) {
        file.cancelWriting();
        return fail(SimulatedFullDisk());
    }
    if (!file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // The new bytes are safe beside the old file: now the old one may move.
    bool movedToBackup = false;
    if (!backupName.isEmpty() && QFileInfo::exists(fileName)) {
        if (!QFileInfo::exists(backupName) || DeleteFileWaiting(backupName))
            movedToBackup = RenameFileWaiting(fileName, backupName);
    }
    if (!file.commit()) {
        const QString why = file.errorString();
        if (movedToBackup && !QFileInfo::exists(fileName))
            QFile::rename(backupName, fileName);
        return fail(why);
    }
    return true;
}

bool PatchFile(const QString &fileName, qint64 appendAt, const QByteArray &tail, qint64 patchAt,
               const QByteArray &patch, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(fileName);
    if (!file.exists())
        return fail(QStringLiteral("the file is missing"));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.size() < appendAt)
        return fail(QStringLiteral("the file is shorter than expected"));
    if (FileWriteFails(fileName))
        return fail(SimulatedFullDisk());
    if (!tail.isEmpty()) {
        if (!file.seek(appendAt) || file.write(tail) != tail.size())
            return fail(file.errorString());
    }
    if (file.size() > appendAt + tail.size() && !file.resize(appendAt + tail.size()))
        return fail(file.errorString());
    if (!patch.isEmpty()) {
        if (!file.flush() || !file.seek(patchAt) || file.write(patch) != patch.size())
            return fail(file.errorString());
    }
    if (!file.flush())
        return fail(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}
