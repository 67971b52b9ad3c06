/*
 * Turns the text of a script into a solved temperature field in two steps. The parser pulls
 * numbers out with patterns and hands over a plain problem, whose edge order matters because the
 * heat flow lists refer to edges by position. The solver lays raster lines over the edge
 * coordinates, flood-fills the cells into areas, gives each area a conductivity through its label,
 * assembles a symmetric banded system over the raster nodes and factorizes it in place. Trouble
 * travels as text in Failure: the parser sets it, the solver copies it and stops, or sets its own
 * and returns early.
 */
#include "ScriptSolver.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Tolerance = 1e-7; // m: the script writes 0.1 mm steps

// Only ever clears ok, never sets it, so the caller starts with true and one flag gathers the
// outcome of many calls. Unreadable text gives 0.
double Number(const QString &text, bool *ok)
{
    bool good = false;
    const double v = text.trimmed().toDouble(&good);
    if (!good)
        *ok = false;
    return v;
}

std::vector<int> Positions(const QString &list)
{
    std::vector<int> out;
    for (const QString &p : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(p.trimmed().toInt());
    return out;
}

// The distinct values, within the tolerance.
std::vector<double> Distinct(std::vector<double> v)
{
    // Sorting brings close values together. Each is then compared with the last one kept, so the
    // smallest of a cluster stands for it.
    std::sort(v.begin(), v.end());
    std::vector<double> out;
    for (double x : v)
        if (out.empty() || x - out.back() > Tolerance)
            out.push_back(x);
    return out;
}

// The raster lines between two lines of the geometry: fine next to both,
// growing towards the middle.
void Grade(double a, double b, double finest, double largest, std::vector<double> &lines)
{
    // The line at a is not appended, only those after it. The loop stops when at most 1.5 steps
    // remain, so no sliver cell is left before b. From 0 to 2 mm with finest 0.5 mm the steps are
    // 0.5 and 0.65 mm, and the rest, 0.85 mm, becomes the last cell. Both finest and largest must
    // be above zero, or pos would not advance.
    double pos = a;
    while (true) {
        const double d = std::min(pos - a, b - pos);
        const double s = std::min(finest + 0.3 * d, largest);
        if (pos + 1.5 * s >= b)
            break;
        pos += s;
        lines.push_back(pos);
    }
    lines.push_back(b);
}

size_t LineIndex(const std::vector<double> &lines, double v)
{
    // Searching from just below v finds the line even when Distinct kept a slightly smaller
    // neighbour in its place. Grade appends the geometry's own coordinates unchanged, so they can
    // be found among the raster lines.
    const auto it = std::lower_bound(lines.begin(), lines.end(), v - Tolerance);
    return size_t(it - lines.begin());
}

} // namespace

TScriptProblem ParseAgrosScript(const QByteArray &script)
{
    TScriptProblem p;
    const QString text = QString::fromLatin1(script);
    bool ok = true;
    static const QRegularExpression material(
        QString::fromLatin1(R"~(heat\.add_material\("([^"]*)", \{"heat_conductivity" : ([^,]+),)~"));
    static const QRegularExpression boundary(QString::fromLatin1(
        R"~(heat\.add_boundary\("([^"]*)", "heat_heat_flux", \{"heat_heat_flux" : [^,]+, )~"
        R"~("heat_convection_heat_transfer_coefficient" : ([^,]+), "heat_convection_external_temperature" : ([^,]+),)~"));
    // The boundary part is optional; without it the fifth capture is empty, which the solver reads
    // as an edge without a boundary.
    static const QRegularExpression edge(QString::fromLatin1(
        R"~(geometry\.add_edge\(([^,]+), ([^,]+), ([^,]+), ([^,)]+)(?:, boundaries = \{"heat" : "([^"]*)"\})?\))~"));
    static const QRegularExpression label(
        QString::fromLatin1(R"~(geometry\.add_label\(([^,]+), ([^,]+), materials = \{"heat" : "([^"]*)"\}\))~"));
    // The optional carriage return lets the line end match in text with Windows line ends too.
    static const QRegularExpression sum(QString::fromLatin1(R"~(^sumAU = (.*);\r?$)~"),
                                        QRegularExpression::MultilineOption);
    static const QRegularExpression dt(QString::fromLatin1(R"~(^dt = ([^;]+);)~"), QRegularExpression::MultilineOption);
    static const QRegularExpression inner(QString::fromLatin1(R"~(InnerBoundaris = \[([^\]]*)\];)~"));
    static const QRegularExpression outer(QString::fromLatin1(R"~(OuterBoundaris = \[([^\]]*)\];)~"));

    for (auto it = material.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        p.Conductivities[m.captured(1)] = Number(m.captured(2), &ok);
    }
    for (auto it = boundary.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // The script gives kelvin and the solver works in °C: 293.15 becomes 20.
        p.Boundaries[m.captured(1)] = {Number(m.captured(2), &ok), Number(m.captured(3), &ok) - 273.15};
    }
    for (auto it = edge.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Edges must stay in the order of the text, since Inner and Outer hold positions in this
        // vector.
        p.Edges.push_back({Number(m.captured(1), &ok), Number(m.captured(2), &ok), Number(m.captured(3), &ok),
                           Number(m.captured(4), &ok), m.captured(5)});
    }
    for (auto it = label.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        p.Labels.push_back({Number(m.captured(1), &ok), Number(m.captured(2), &ok), m.captured(3)});
    }
    const auto s = sum.match(text);
    if (s.hasMatch()) {
        // A sum of products, as both models write it.
        for (const QString &term : s.captured(1).split(QLatin1Char('+'))) {
            // Only plus signs between terms and asterisks between factors are understood: 0.5 *
            // 1.2 + 0.3 * 2 gives 0.6 + 0.6 = 1.2. A parenthesis or a name makes Number fail and
            // clears ok.
            double product = 1;
            for (const QString &factor : term.split(QLatin1Char('*')))
                product *= Number(factor, &ok);
            p.SumAU += product;
        }
    } else {
        ok = false;
    }
    const auto d = dt.match(text);
    if (d.hasMatch())
        p.Dt = Number(d.captured(1), &ok);
    else
        ok = false;
    const auto i = inner.match(text);
    const auto o = outer.match(text);
    if (i.hasMatch() && o.hasMatch()) {
        p.Inner = Positions(i.captured(1));
        p.Outer = Positions(o.captured(1));
    } else {
        ok = false;
    }
    // What was read stays in p even on failure, so callers have to look at Failure. Missing
    // materials are not noticed here but when the solver looks up a label's material.
    if (!ok || p.Edges.empty() || p.Labels.empty())
        p.Failure = QStringLiteral("the script could not be read");
    return p;
}

// Snaps each axis separately to its nearest line, without interpolating; a point beyond the raster
// takes the border line, and a tie goes to the lower line. It needs a solved result, as T is
// filled last. The answer is NaN where the chosen node touches no conducting cell.
double TScriptSolution::TemperatureAt(double x, double y) const
{
    const auto nearest = [](const std::vector<double> &lines, double v) {
        size_t best = 0;
        for (size_t k = 1; k < lines.size(); ++k)
            if (std::fabs(lines[k] - v) < std::fabs(lines[best] - v))
                best = k;
        return best;
    };
    if (Xs.empty() || Ys.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return T[nearest(Ys, y) * Xs.size() + nearest(Xs, x)];
}

TScriptSolution SolveAgrosScript(const TScriptProblem &problem, double finest, double largest)
{
    TScriptSolution out;
    if (!problem.Failure.isEmpty()) {
        out.Failure = problem.Failure;
        return out;
    }
    std::vector<double> gx, gy;
    for (const TScriptProblem::Edge &e : problem.Edges) {
        // Only an edge that moves along both axes is refused. One shorter than the tolerance both
        // ways passes as vertical and covers no face.
        if (std::fabs(e.X0 - e.X1) > Tolerance && std::fabs(e.Y0 - e.Y1) > Tolerance) {
            out.Failure = QStringLiteral("an edge is neither horizontal nor vertical");
            return out;
        }
        gx.insert(gx.end(), {e.X0, e.X1});
        gy.insert(gy.end(), {e.Y0, e.Y1});
    }
    gx = Distinct(gx);
    gy = Distinct(gy);
    std::vector<double> &xs = out.Xs, &ys = out.Ys;
    // Grade leaves out its starting line, so each axis is seeded with its lowest one. Taking
    // front() relies on at least one edge, which the parser demands.
    xs = {gx.front()};
    for (size_t k = 1; k < gx.size(); ++k)
        Grade(gx[k - 1], gx[k], finest, largest, xs);
    ys = {gy.front()};
    for (size_t k = 1; k < gy.size(); ++k)
        Grade(gy[k - 1], gy[k], finest, largest, ys);
    const size_t nx = xs.size(), ny = ys.size();
    const size_t cx = nx - 1, cy = ny - 1;

    // Which edge lies on each raster face: vertical faces at line i between
    // rows j and j + 1, horizontal faces at line j between columns i, i + 1.
    std::vector<int> vface(nx * cy, -1), hface(ny * cx, -1);
    for (size_t k = 0; k < problem.Edges.size(); ++k) {
        const TScriptProblem::Edge &e = problem.Edges[k];
        if (std::fabs(e.X0 - e.X1) <= Tolerance) {
            const size_t i = LineIndex(xs, e.X0);
            const size_t j0 = LineIndex(ys, std::min(e.Y0, e.Y1)), j1 = LineIndex(ys, std::max(e.Y0, e.Y1));
            for (size_t j = j0; j < j1; ++j)
                vface[i * cy + j] = int(k);
        } else {
            const size_t j = LineIndex(ys, e.Y0);
            const size_t i0 = LineIndex(xs, std::min(e.X0, e.X1)), i1 = LineIndex(xs, std::max(e.X0, e.X1));
            for (size_t i = i0; i < i1; ++i)
                hface[j * cx + i] = int(k);
        }
    }
    // The areas: cells joined across faces that no edge covers.
    std::vector<int> region(cx * cy, -1);
    int regions = 0;
    std::vector<size_t> stack;
    for (size_t start = 0; start < cx * cy; ++start) {
        if (region[start] >= 0)
            continue;
        region[start] = regions;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t c = stack.back();
            stack.pop_back();
            const size_t i = c % cx, j = c / cx;
            // A cell is marked when it is pushed, not when it is popped, so it enters the stack
            // only once.
            const auto visit = [&](size_t other) {
                if (region[other] < 0) {
                    region[other] = regions;
                    stack.push_back(other);
                }
            };
            // Cell (i, j) has vertical line i on its left and i + 1 on its right, horizontal line
            // j below and j + 1 above; a face value of -1 means the way is free.
            if (i > 0 && vface[i * cy + j] < 0)
                visit(c - 1);
            if (i + 1 < cx && vface[(i + 1) * cy + j] < 0)
                visit(c + 1);
            if (j > 0 && hface[j * cx + i] < 0)
                visit(c - cx);
            if (j + 1 < cy && hface[(j + 1) * cx + i] < 0)
                visit(c + cx);
        }
        ++regions;
    }
    // Zero stands for no conduction. An unlabelled area that reaches the border keeps it and is
    // left out of the system.
    std::vector<double> regionLambda(size_t(regions), 0);
    std::vector<bool> labelled(size_t(regions), false);
    for (const TScriptProblem::Label &l : problem.Labels) {
        // A label exactly on a line falls into the cell after it. Below the first line the
        // subtraction wraps to a huge index, and at or beyond the last line it gives the cell
        // count; the range test that follows catches both.
        const auto cell = [](const std::vector<double> &lines, double v) {
            return size_t(std::upper_bound(lines.begin(), lines.end(), v) - lines.begin()) - 1;
        };
        const size_t i = cell(xs, l.X), j = cell(ys, l.Y);
        const auto lambda = problem.Conductivities.find(l.Material);
        if (i >= cx || j >= cy || lambda == problem.Conductivities.end()) {
            out.Failure = QStringLiteral("a label lies outside the model or names no material");
            return out;
        }
        const int r = region[j * cx + i];
        // Conductivities are compared, not names, so two labels in one area may differ in name if
        // their values are equal.
        if (labelled[size_t(r)] && regionLambda[size_t(r)] != lambda->second) {
            out.Failure = QStringLiteral("an area has two labels of different materials");
            return out;
        }
        labelled[size_t(r)] = true;
        regionLambda[size_t(r)] = lambda->second;
    }
    // An area without a label inside the model is a hole Agros2D would not
    // mesh; the surroundings touch the raster's border.
    std::vector<bool> border(size_t(regions), false);
    for (size_t i = 0; i < cx; ++i) {
        border[size_t(region[i])] = true;
        border[size_t(region[(cy - 1) * cx + i])] = true;
    }
    for (size_t j = 0; j < cy; ++j) {
        border[size_t(region[j * cx])] = true;
        border[size_t(region[j * cx + cx - 1])] = true;
    }
    for (int r = 0; r < regions; ++r)
        if (!labelled[size_t(r)] && !border[size_t(r)]) {
            out.Failure = QStringLiteral("an area has no label");
            return out;
        }
    const auto lambdaOf = [&](size_t i, size_t j) { return regionLambda[size_t(region[j * cx + i])]; };

    // Nodes in the order that keeps the band narrow.
    const bool rowsFirst = nx <= ny;
    const size_t n = nx * ny;
    // Neighbouring nodes differ by 1 or b in number, so the shorter raster side sets the half
    // bandwidth. With 100 by 300 lines b is 100, and a row stores 101 values instead of 30000.
    const size_t b = rowsFirst ? nx : ny;
    const auto id = [&](size_t i, size_t j) { return rowsFirst ? j * nx + i : i * ny + j; };
    const size_t w = b + 1;
    // The matrix is symmetric, so only its lower triangle is kept and at(r, c) requires r - b <= c
    // <= r. With b = 100, column 105 of row 205 sits at position 0 and the diagonal at position
    // 100.
    std::vector<double> band(n * w, 0.0), rhs(n, 0.0);
    // Row r holds A(r, r - b .. r) at positions 0 .. b.
    const auto at = [&](size_t r, size_t c) -> double & { return band[r * w + (c + b - r)]; };
    // Adding g to both diagonals and subtracting it between the nodes keeps the matrix symmetric
    // and makes the flow depend only on the temperature difference. The nodes may come in either
    // order.
    const auto couple = [&](size_t p, size_t q, double g) {
        at(p, p) += g;
        at(q, q) += g;
        if (p > q)
            at(p, q) -= g;
        else
            at(q, p) -= g;
    };
    std::vector<bool> active(n, false);
    for (size_t j = 0; j < cy; ++j)
        for (size_t i = 0; i < cx; ++i) {
            const double lambda = lambdaOf(i, j);
            // The negated test skips NaN as well as zero.
            if (!(lambda > 0))
                continue;
            const double dx = xs[i + 1] - xs[i], dy = ys[j + 1] - ys[j];
            const size_t a = id(i, j), bb = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            active[a] = active[bb] = active[c] = active[d] = true;
            // Each cell side carries half of the cell's cross-section; the cell beyond adds its
            // own half with its own conductivity. For 0.04 W/mK, dx 1 mm and dy 2 mm, gx2 is 0.04
            // and gy2 is 0.01.
            const double gx2 = lambda * dy / 2 / dx, gy2 = lambda * dx / 2 / dy;
            couple(a, bb, gx2);
            couple(d, c, gx2);
            couple(a, d, gy2);
            couple(bb, c, gy2);
        }
    // The faces of the model towards its surroundings.
    struct Film {
        size_t Node;
        double G, T;
    };
    // Indexed by edge position like Inner and Outer, so that the flow through a listed edge can be
    // summed after the solution.
    std::vector<std::vector<Film>> films(problem.Edges.size());
    const auto face = [&](int e, size_t p, size_t q, double length) {
        if (e < 0)
            return false;
        const QString &name = problem.Edges[size_t(e)].Boundary;
        const auto found = problem.Boundaries.find(name);
        if (name.isEmpty() || found == problem.Boundaries.end())
            return false;
        // Half of the face goes to each end node. The surface exchange g * (t - Temperature) puts
        // g on the diagonal and g times Temperature on the right-hand side.
        const double g = found->second.Alpha * length / 2;
        for (size_t node : {p, q}) {
            at(node, node) += g;
            rhs[node] += g * found->second.Temperature;
            films[size_t(e)].push_back({node, g, found->second.Temperature});
        }
        return true;
    };
    bool open = false;
    for (size_t i = 0; i < nx; ++i)
        for (size_t j = 0; j < cy; ++j) {
            // A face belongs to the outline when exactly one side conducts. The call to face also
            // adds the surface exchange, so it must stay behind the left != right test; otherwise
            // an edge between two materials could exchange heat with the surroundings.
            const bool left = i > 0 && lambdaOf(i - 1, j) > 0, right = i < cx && lambdaOf(i, j) > 0;
            if (left != right && !face(vface[i * cy + j], id(i, j), id(i, j + 1), ys[j + 1] - ys[j]))
                open = true;
        }
    for (size_t j = 0; j < ny; ++j)
        for (size_t i = 0; i < cx; ++i) {
            const bool below = j > 0 && lambdaOf(i, j - 1) > 0, above = j < cy && lambdaOf(i, j) > 0;
            if (below != above && !face(hface[j * cx + i], id(i, j), id(i + 1, j), xs[i + 1] - xs[i]))
                open = true;
        }
    if (open) {
        out.Failure = QStringLiteral("an edge of the outline has no boundary");
        return out;
    }
    // Nodes without a conducting cell have empty rows. A diagonal of 1 keeps the factorization
    // going, and their meaningless zero is later reported as NaN.
    for (size_t r = 0; r < n; ++r)
        if (!active[r])
            at(r, r) = 1;

    // Banded Cholesky, then the two triangular solutions.
    for (size_t j = 0; j < n; ++j) {
        const size_t k0j = j >= b ? j - b : 0;
        double *rowJ = &band[j * w];
        double s = rowJ[b];
        for (size_t k = k0j; k < j; ++k) {
            const double v = rowJ[k + b - j];
            s -= v * v;
        }
        // A boundary with a zero coefficient satisfies the outline check yet fixes no temperature.
        // A part held only by such boundaries leaves no positive pivot here.
        if (!(s > 0)) {
            out.Failure = QStringLiteral("the system is singular: some part of the model has no boundary");
            return out;
        }
        const double diag = std::sqrt(s);
        rowJ[b] = diag;
        const size_t iEnd = std::min(n, j + b + 1);
        for (size_t i = j + 1; i < iEnd; ++i) {
            double *rowI = &band[i * w];
            // Row i starts further right than row j, so the product begins at row i's first stored
            // column. With b = 2, i = 5 and j = 4, k0 is 3: position 0 in row i, position 1 in row
            // j.
            const size_t k0 = i >= b ? i - b : 0;
            double t = rowI[j + b - i];
            const double *li = rowI + (k0 + b - i);
            const double *lj = rowJ + (k0 + b - j);
            for (size_t k = k0; k < j; ++k)
                t -= *li++ * *lj++;
            rowI[j + b - i] = t / diag;
        }
    }
    std::vector<double> y(n);
    for (size_t r = 0; r < n; ++r) {
        double s = rhs[r];
        for (size_t k = r >= b ? r - b : 0; k < r; ++k)
            s -= at(r, k) * y[k];
        y[r] = s / at(r, r);
    }
    std::vector<double> t(n);
    // The condition tests before decrementing, so the unsigned index runs from n - 1 down to 0.
    // Reading at(i, r) walks column r of the factor, which is row r of its transpose.
    for (size_t r = n; r-- > 0;) {
        double s = y[r];
        for (size_t i = r + 1; i < std::min(n, r + b + 1); ++i)
            s -= at(i, r) * t[i];
        t[r] = s / at(r, r);
    }
    // The system may be numbered by columns, but T is always stored by rows, so values are moved
    // through id.
    out.T.assign(n, std::numeric_limits<double>::quiet_NaN());
    for (size_t j = 0; j < ny; ++j)
        for (size_t i = 0; i < nx; ++i)
            if (active[id(i, j)])
                out.T[j * nx + i] = t[id(i, j)];
    // Contributions are summed with their sign and made absolute only at the end, so opposite
    // flows within one list cancel. Positions outside the edge list are skipped, and a position
    // listed twice counts twice.
    const auto flow = [&](const std::vector<int> &list) {
        double q = 0;
        for (int e : list)
            if (e >= 0 && size_t(e) < films.size())
                for (const Film &f : films[size_t(e)])
                    q += f.G * (t[f.Node] - f.T);
        return std::fabs(q);
    };
    out.Nodes = int(n);
    out.Qi = flow(problem.Inner);
    out.Qe = flow(problem.Outer);
    // Flows of 9.5 W/m on both sides and a Dt of 20 K give L2 = 0.475; a SumAU of 0.322 then
    // leaves Psi = 0.153.
    out.L2 = (out.Qi + out.Qe) / 2 / problem.Dt;
    out.Psi = out.L2 - problem.SumAU;
    return out;
}
