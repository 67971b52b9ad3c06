#include "AgrosScript.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>

#include <QStringList>

#include <algorithm>
#include <cmath>

// Outside any namespace: the resource's initialiser is a global function.
static void InitAgrosScriptResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(AgrosScript);
        return true;
    }();
    (void)done;
}

namespace {

void AppendAgrosLine(QByteArray &out, const QString &format, const QList<FormatArg> &args)
{
    out += CodePage::Encode(CodePage::Ansi, SafeFormat(format, args));
}

// A coordinate as printf's "%6.4f" writes it: a y of 0 turned upwards is
// -0.0 and keeps its sign, which Qt's formatting drops.
QString AgrosCoordinate(double v)
{
    QString text = QString::number(v, 'f', 4);
    if (std::signbit(v) && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    return text.rightJustified(6, QLatin1Char(' '));
}

QString AgrosText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

int TAgrosMaterial::IndexOfConductivity(float value)
{
    for (size_t i = 0; i < Conductivities.size(); ++i)
        if (Conductivities[i] == value)
            return int(i);
    Conductivities.push_back(value);
    return int(Conductivities.size()) - 1;
}

bool SamePoint(const TGMFloatPoint &a, const TGMFloatPoint &b)
{
    return std::fabs(a.x - b.x) < 0.001f && std::fabs(a.y - b.y) < 0.001f;
}

void WriteAgrosMaterial(const TAgrosMaterial &material, QByteArray &out)
{
    for (size_t i = 0; i < material.Conductivities.size(); ++i)
        AppendAgrosLine(out,
                        QStringLiteral("heat.add_material(\"%s_%i\", {\"heat_conductivity\" : %6.4f, "
                                       "\"heat_volume_heat\" : 0, \"heat_velocity_x\" : 0, \"heat_velocity_y\" : 0, "
                                       "\"heat_velocity_angular\" : 0, \"heat_density\" : 0, "
                                       "\"heat_specific_heat\" : 0})\r\n"),
                        {material.Name, int(i), material.Conductivities[i]});
}

void WriteAgrosBoundary(const TAgrosBoundary &boundary, QByteArray &out)
{
    // An adiabatic boundary has no surroundings: a coefficient left in its
    // record from an earlier kind would make it a convective face.
    const bool adiabatic = boundary.Kind == GMBorderKind::Neumann;
    const float alpha = adiabatic ? 0.0f : boundary.Alpha;
    const double kelvin = (adiabatic ? 0.0 : double(boundary.Temperature)) + 273.15;
    AppendAgrosLine(out,
                    QStringLiteral("heat.add_boundary(\"%s\", \"heat_heat_flux\", {\"heat_heat_flux\" : 0, "
                                   "\"heat_convection_heat_transfer_coefficient\" : %6.4f, "
                                   "\"heat_convection_external_temperature\" : %6.2f, "
                                   "\"heat_radiation_emissivity\" : 0, \"heat_radiation_ambient_temperature\" : "
                                   "%6.2f})\r\n"),
                    {boundary.Name, alpha, kelvin, kelvin});
}

void WriteAgrosEdge(const TAgrosEdge &edge, QByteArray &out, const std::vector<TAgrosBoundary> *boundaries)
{
    const QString sx = AgrosCoordinate(double(edge.Start.x) * 0.001);
    const QString sy = AgrosCoordinate(double(edge.Start.y) * -0.001);
    const QString ex = AgrosCoordinate(double(edge.End.x) * 0.001);
    const QString ey = AgrosCoordinate(double(edge.End.y) * -0.001);
    if (edge.Boundary < 0) {
        AppendAgrosLine(out, QStringLiteral("geometry.add_edge(%s, %s, %s, %s)\r\n"), {sx, sy, ex, ey});
        return;
    }
    QString name;
    if (boundaries) {
        if (size_t(edge.Boundary) >= boundaries->size())
            throw Exception(AgrosText("IDS_AGROSBOUNDARYRANGE") + QStringLiteral(" (%1)").arg(edge.Boundary));
        name = (*boundaries)[size_t(edge.Boundary)].Name;
    } else {
        name = QString::number(edge.Boundary);
    }
    AppendAgrosLine(out,
                    QStringLiteral("geometry.add_edge(%s, %s, %s, %s, boundaries = {\"heat\" : \"%s\"})\r\n"),
                    {sx, sy, ex, ey, name});
}

void WriteAgrosLabel(const TAgrosLabel &label, QByteArray &out)
{
    AppendAgrosLine(out, QStringLiteral("geometry.add_label(%s, %s, materials = {\"heat\" : \"%s\"})\r\n"),
                    {AgrosCoordinate(double(label.Position.x) * 0.001), AgrosCoordinate(double(label.Position.y) * -0.001),
                     label.MaterialLabel});
}

QByteArray AgrosScriptPart(int part)
{
    InitAgrosScriptResources();
    QFile file(QStringLiteral(":/agros/AGROSPART%1.txt").arg(part));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(AgrosText("IDS_AGROSSCRIPTPARTMISSING") + file.fileName());
    return file.readAll();
}

QByteArray TAgrosScript::Bytes() const
{
    // Walking the boundaries: the positions of the outside and inside ones
    // and the temperature of the last one of each kind.
    std::vector<size_t> outer;
    std::vector<size_t> inner;
    float tOuter = 0;
    float tInner = 0;
    for (size_t k = 0; k < Boundaries.size(); ++k) {
        if (Boundaries[k].Kind == GMBorderKind::Outside) {
            outer.push_back(k);
            tOuter = Boundaries[k].Temperature;
        } else if (Boundaries[k].Kind == GMBorderKind::Inside) {
            inner.push_back(k);
            tInner = Boundaries[k].Temperature;
        }
    }
    // Without an edge on each side the script has no temperature difference
    // to divide by, or integrates the heat flow over nothing: Agros2D would
    // print a meaningless value.
    const auto onSomeEdge = [this](const std::vector<size_t> &kinds) {
        return std::any_of(Edges.begin(), Edges.end(), [&](const TAgrosEdge &e) {
            return e.Boundary >= 0 && std::find(kinds.begin(), kinds.end(), size_t(e.Boundary)) != kinds.end();
        });
    };
    if (!onSomeEdge(outer))
        throw Exception(AgrosText("IDS_GRIDNOOUTSIDEEDGE"));
    if (!onSomeEdge(inner))
        throw Exception(AgrosText("IDS_GRIDNOINSIDEEDGE"));
    // A border the edges name must be told apart by its name, and a face
    // towards the air must pass heat: with a coefficient of 0 it is adiabatic
    // while the flanking U values still count.
    for (const TAgrosEdge &e : Edges) {
        if (e.Boundary < 0 || size_t(e.Boundary) >= Boundaries.size())
            continue;
        const TAgrosBoundary &b = Boundaries[size_t(e.Boundary)];
        if (b.Name.trimmed().isEmpty())
            throw Exception(AgrosText("IDS_GRIDUNNAMEDBORDER"));
        if ((b.Kind == GMBorderKind::Outside || b.Kind == GMBorderKind::Inside) && !(b.Alpha > 0))
            throw Exception(AgrosText("IDS_AGROSZEROALPHA").arg(b.Name));
    }

    QByteArray out = AgrosScriptPart(1);
    out += "\r\n# materials\r\n";
    for (const TAgrosMaterial &m : Materials)
        WriteAgrosMaterial(m, out);
    out += "\r\n# boundaries\r\n";
    for (const TAgrosBoundary &b : Boundaries)
        WriteAgrosBoundary(b, out);
    out += "\r\n# geometry edges\r\n";
    for (const TAgrosEdge &e : Edges)
        WriteAgrosEdge(e, out, &Boundaries);
    out += "\r\n# areas\r\n";
    for (const TAgrosLabel &l : Labels)
        WriteAgrosLabel(l, out);

    QStringList innerEdges;
    QStringList outerEdges;
    const auto holds = [](const std::vector<size_t> &list, qint16 b) {
        return std::find(list.begin(), list.end(), size_t(b)) != list.end();
    };
    for (size_t p = 0; p < Edges.size(); ++p) {
        const qint16 b = Edges[p].Boundary;
        if (b < 0)
            continue;
        if (holds(inner, b))
            innerEdges.append(QString::number(p));
        if (holds(outer, b))
            outerEdges.append(QString::number(p));
    }
    AppendAgrosLine(out,
                    QStringLiteral("sumAU = %.4f;\r\nsumAUString = \"%s\";\r\ndt = %.1f;\r\nInnerBoundaris = [%s];\r\n"
                                   "OuterBoundaris = [%s];\r\n"),
                    {SumAU, SumAUString, double(tInner) - double(tOuter), innerEdges.join(QLatin1Char(',')),
                     outerEdges.join(QLatin1Char(','))});
    AppendAgrosLine(out, QStringLiteral("TempMin = %.1f;\r\nTempMax = %.1f;\r\n"),
                    {std::min(tOuter, tInner), std::max(tOuter, tInner)});
    out += AgrosScriptPart(2);
    return out;
}

TAgrosScript BuildAgrosScript(const TGridModel &model)
{
    TAgrosScript script;
    for (const TGMArea &area : model.Areas) {
        int index = 0;
        auto found = std::find_if(script.Materials.begin(), script.Materials.end(),
                                  [&](const TAgrosMaterial &m) { return m.Name == area.name; });
        if (found != script.Materials.end())
            index = found->IndexOfConductivity(area.HeatConditionFactor);
        else
            script.Materials.emplace_back(area.name, area.HeatConditionFactor);
        script.Labels.emplace_back(area.LabelPoint, area.name + QLatin1Char('_') + QString::number(index));
    }
    for (size_t k = 0; k < model.BorderConditions.size(); ++k) {
        const TGMBorderCondition &b = model.BorderConditions[k];
        qsizetype same = 0;
        for (size_t i = 0; i < k; ++i)
            if (model.BorderConditions[i].name == b.name)
                ++same;
        const QString name = same == 0 ? b.name : b.name + QString::number(same);
        script.Boundaries.emplace_back(name, b.t, b.alpha, b.type);
    }
    for (const TGMEdge &e : model.Edges) {
        const bool written = std::any_of(script.Edges.begin(), script.Edges.end(), [&](const TAgrosEdge &w) {
            return (SamePoint(w.Start, e.FromPosition) && SamePoint(w.End, e.ToPosition)) ||
                   (SamePoint(w.Start, e.ToPosition) && SamePoint(w.End, e.FromPosition));
        });
        if (!written)
            script.Edges.emplace_back(e.FromPosition, e.ToPosition, e.BorderCondition, qint16(0));
    }
    for (const TGMU &u : model.UValues) {
        script.SumAU += u.Length * u.UValue;
        if (&u != &model.UValues.front())
            script.SumAUString += QStringLiteral(" + ");
        script.SumAUString += SafeFormat(QStringLiteral("%5.4f m * %5.4f W/m2K"), {u.Length, u.UValue});
    }
    return script;
}

void WriteAgrosScriptFile(const QString &fileName, const QByteArray &bytes)
{
    // The file is replaced only once the whole script is in it: a script cut
    // off halfway would still run in Agros2D up to where it ends.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(AgrosText("IDS_FILECREATEERROR") + fileName + QStringLiteral(": ") + file.errorString());
}

void TGridModel::WriteAgrosScript(const QString &fileName) const
{
    const QByteArray bytes = BuildAgrosScript(*this).Bytes();
    // Without the flanking elements' U times length the printed Psi is the
    // whole coupling coefficient, which looks like a result and is not one.
    if (UValues.empty())
        throw Exception(AgrosText("IDS_GRIDNOUSECTION"));
    WriteAgrosScriptFile(fileName, bytes);
}
