#pragma once

#include "SaldrinFixtures.h"
#include "storage/DataModuleForm.h"

#include <QStringList>

#include <vector>

// The names of the project's items of the type.
inline QStringList SaldrinItemNames(const TDataModuleForm &project, qint16 type)
{
    QList<Reference> list;
    project.ListItems(type, list);
    QStringList names;
    for (const Reference &r : list)
        names << r.Name;
    return names;
}

// One resistance of a hydraulic record (59 bytes).
struct SaldrinResistFields {
    qint16 NumOf = 1;
    QByteArray Name;
    quint8 List = 1;
};

// The shared hydraulic record of an element; the tail is 15 bytes long in
// the versions that have the longer one, else 10.
struct SaldrinHydraulicFields {
    QByteArray Point0 = "A1", Point1 = "B1", Name = "xxElem";
    float Power = 12000, Flow = 516, Forward = 80, Backward = 60, A = 12.5f, B = 2.5f;
    float PipeSize = 20.7f, ValveSize = 15;
    float Available = 9000, Known = 1500;
    QByteArray PipeType = "AC", ValveType = "TRV";
    int Tail = 15;
    std::vector<SaldrinResistFields> Resists;

    SaldrinBytes &Write(SaldrinBytes &w) const
    {
        w.Text(Point0, 5).Text(Point1, 5).Text(Name, 10);
        w.F(Power).F(Flow).F(Forward).F(Backward).F(A).F(B).F(PipeSize).Zeros(4).F(ValveSize).Zeros(4);
        w.F(Available).F(Known).Text(PipeType, 2).Text(ValveType, 30).Zeros(Tail);
        w.S(qint16(Resists.size()));
        for (const SaldrinResistFields &r : Resists)
            w.S(r.NumOf).Text(r.Name, 37).Zeros(16).B(r.List).Zeros(2);
        return w;
    }
};
