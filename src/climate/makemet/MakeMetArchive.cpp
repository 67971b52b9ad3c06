// The build's tool that turns an hourly climate year of PVGIS (a TMY CSV in
// UTC) into the program's climate archive.
//
//   kv_makemet <tmy.csv> <time zone, hours east of UTC> <out TNM_Met.zip> <out design days.xml> <site name>

#include "climate/ENISO52010.h"
#include "climate/MetArchiveBuilder.h"

#include "core/Exception.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kv_makemet <tmy.csv> <time zone> <TNM_Met.zip> <design days.xml> <site name>\n");
        return 2;
    }
    try {
        QFile source(args[0]);
        if (!source.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("cannot read ") + args[0]);
        bool ok = false;
        const int zone = args[1].toInt(&ok);
        if (!ok || zone < -12 || zone > 14)
            throw Exception(QStringLiteral("not a time zone: ") + args[1]);
        const QByteArray xml = BuildMetXml(ReadPvgisTmyCsv(source.readAll()), zone);
        WriteArchive(args[2], QStringLiteral("TNM_Met.xml"), xml);
        ENISO52010 sun = ENISO52010::FromXml(xml);
        if (!sun.LoadError().isEmpty())
            throw Exception(sun.LoadError());
        QFile days(args[3]);
        if (!days.open(QIODevice::WriteOnly | QIODevice::Truncate) || days.write(BuildDesignDaysXml(sun, args[4])) < 0 ||
            !days.flush())
            throw Exception(QStringLiteral("cannot write ") + args[3]);
    } catch (const Exception &e) {
        std::fprintf(stderr, "kv_makemet: %s\n", qPrintable(e.Text()));
        return 1;
    }
    return 0;
}
