#pragma once

#include "climate/ENISO52010.h"

#include <QByteArray>
#include <QString>

// A document of the climate archive's layout from the hourly rows and simple
// children given as XML text.
inline QByteArray ClimateDocument(const QString &hourlyAttributes, const QString &hours, const QString &simple = QString())
{
    QString text = QStringLiteral("<KalvendDB>");
    if (!simple.isNull())
        text += QStringLiteral("<KalvendSimpleMetDB>") + simple + QStringLiteral("</KalvendSimpleMetDB>");
    text += QStringLiteral("<KalvendMetDB ") + hourlyAttributes + QStringLiteral(">") + hours +
            QStringLiteral("</KalvendMetDB></KalvendDB>");
    return text.toUtf8();
}

// The built-in archive, loaded once per test that needs it.
inline ENISO52010 BuiltinClimate()
{
    return ENISO52010(QStringLiteral(KV_CLIMATE_ARCHIVE), QStringLiteral("TNM_Met.xml"));
}

inline QString BuiltinDesignDays()
{
    return QStringLiteral(KV_DESIGN_DAYS);
}
