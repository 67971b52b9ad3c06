#include "ApplyTheme.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStyleFactory>

#include <map>

namespace {

std::map<QString, QString> &LoadedStyles()
{
    static std::map<QString, QString> styles;
    return styles;
}

// The style sheet of a file: readable, not empty, UTF-8 text.
bool ReadStyleFile(const QString &fileName, QString &sheet)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    sheet = decoder(bytes);
    return !decoder.hasError() && !sheet.trimmed().isEmpty();
}

} // namespace

bool ApplyTheme(TProgramOptions &, const QString &fileName)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    if (fileName.isEmpty()) {
        app->setStyleSheet(QString());
        if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
            QApplication::setStyle(style);
        return true;
    }
    QString sheet;
    if (!ReadStyleFile(fileName, sheet))
        return false;
    // A style of that name that is loaded already is the one switched to.
    const QString name = QFileInfo(fileName).completeBaseName();
    const auto it = LoadedStyles().emplace(name, sheet).first;
    app->setStyleSheet(it->second);
    return true;
}
