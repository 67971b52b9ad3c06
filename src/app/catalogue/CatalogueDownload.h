#pragma once

#include <QByteArray>
#include <QString>

// The maker's download server, whose host (with an optional ":port") is the
// setting "DownloadServer" below the product key.
QString DownloadServerHost();
// The default host when the setting is empty.
QString DefaultDownloadServerHost();

// Fetches a file of the download server (its path there, such as
// "database/Kalvend_szerkezetek.zip") with an HTTP GET over plain HTTP,
// waiting for the answer while the window only repaints. Raises with the
// reason when the server cannot be reached, answers with anything but 200,
// takes longer than the time limit or sends more than the size limit.
QByteArray DownloadFromServer(const QString &path, int timeoutMs = 60000, qint64 sizeLimit = qint64(64) << 20);
