#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The address of the database download service, before its "database/"
// path: the program option "DatabaseDownloadAddress". It has no built-in
// value; empty when it is not set.
QString DatabaseDownloadAddress();

// The address of a file of the download service (its path there, such as
// "database/Kalvend_szerkezetek.zip") below the given service address.
// Raises with the reason, saying where the address is set, when there is
// none, when it is not https (plain http only to this machine) or when it
// carries a query or credentials.
QUrl DatabaseDownloadUrl(const QString &address, const QString &path);

// Fetches a file of the download service with the program's HTTP client
// (the options' proxy), waiting for the answer while the window only
// repaints. Raises with the reason when no
// usable address is set, the server cannot be reached, answers with anything
// but 200, takes longer than the time limit or sends more than the size
// limit.
QByteArray DownloadFromServer(const QString &path, int timeoutMs = 60000, qint64 sizeLimit = qint64(64) << 20);
