/*
 * Calculates how the loop's flow divides at a radiator's connection, with the pressure loss and kv
 * that follow, and carries the connection's data through the binary, XML and text forms. Mode
 * decides almost everything: which calculation runs, which fields are stored and which materials
 * are counted. Calculate clears the old results, hands over to the catalogue valve, bypass or
 * through-flow case, and then derives kv and rounds the pressure for all of them. The bypass and
 * through-flow cases take pipe sizes from the shared tube cache and may fill in Volume themselves.
 * The last share, StreamFactor, is also an input, because the next bypass calculation starts from
 * it.
 */
#include "OneTubeRadiatorConnection.h"

#include "core/HydraulicData.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ParserStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "model/usedmaterial/UsedMaterial.h"

#include <cmath>
#include <exception>

namespace {

// Chunk tags of the binary form. They are written into the records as they stand, so a changed
// value would make records already stored unreadable.
enum ConnectionTag : qint16 { ConnectionEnd = 200, ConnectionMain = 201, ConnectionResist = 202 };

// The pipe sizes a bypass or through-flow connection calculates with.
const TubeSubType *ConnectionPipeSize(const QString &type, const QString &size)
{
    // An empty type or size and a type unknown to the cache both give null, which the callers turn
    // into a failed calculation. The pointer is borrowed from the cache's item; callers only read
    // through it.
    if (type.isEmpty() || size.isEmpty())
        return nullptr;
    const TubeDBItem *pipe = TubeCache().Get(type);
    return pipe ? pipe->GetSubType(size) : nullptr;
}

// The loss of a branch's resists at the flow q (m³/s) and velocity u.
double ConnectionResistLoss(std::vector<TResist> &resists, const TubeSubType &size, double q, double u, float ro)
{
    // Each resist keeps its own result in HeatingPressureLoss, which is why the list is not const.
    // Only the first slot of each pair carries data and the second stays 0. The dynamic pressure
    // is ro / 2 * u²: with ro = 1000 and u = 0.5 it is 125 Pa.
    double sum = 0;
    const float flows[2] = {float(q), 0};
    const float pdin[2] = {float(ro / 2 * u * u), 0};
    const float density[2] = {ro, 0};
    for (TResist &r : resists) {
        r.CalculatePressureLoss(size.DN, size.dsz, flows, pdin, density, false);
        sum += r.HeatingPressureLoss;
    }
    return sum;
}

qint16 ConnectionResistVersion(qint16 version)
{
    // Resists have a version numbering of their own, starting at 256 for connection version 50;
    // version 54 therefore reads its resists as 260.
    return qint16(256 + (version - 50));
}

} // namespace

bool TOneTubeRadiatorConnection::SetVolumeAndCalculate(float massFlow)
{
    // The flow is stored before calculating because every mode reads Volume. In the bypass and
    // through-flow modes a flow of 0 or less is replaced there by one derived from the pipe sizes.
    Volume = massFlow;
    return Calculate();
}

bool TOneTubeRadiatorConnection::Calculate()
{
    // Results of an earlier run are cleared first, so a case that returns early does not show an
    // old pressure or an old pass count. StreamFactor is left alone here because the bypass case
    // uses it as its starting split.
    Pressure = 0;
    SplitNotConverged = false;
    SplitPasses = 0;
    bool result = true;
    if (Mode == ModeValve) {
        // A valve entered by hand keeps the user's StreamFactor and kv, and its pressure loss
        // stays 0.
        if (FromDatabase != 0) {
            // Cleared before the search, so a type the catalogue does not find ends with share, kv
            // and pressure at 0 instead of the values of the previous valve. The result is still
            // true in that case.
            StreamFactor = 0;
            kv = 0;
            if (const std::unique_ptr<OneTubeValveDBItem> valve = OneTubeValveDBItem::Find(ValveType)) {
                StreamFactor = float(valve->GetStreamValue(ValveSize, ValvePosition));
                kv = float(valve->GetKvValue(ValveSize, ValvePosition));
                // From kg/h to m³/s: 360 kg/h at a density of 1000 gives 0.0001 m³/s. Without a
                // positive density the flow is taken as 0, which avoids the division.
                const double q = Ro > 0 ? double(Volume) / Ro / 3600 : 0;
                Pressure = float(valve->GetPressureLoss(ValveSize, ValvePosition, q, Ro));
            }
        }
    } else if (Mode == ModeBypass) {
        // Errors raised by the pipe or resist calculations become a plain false, so the caller has
        // one way of failure to handle.
        try {
            result = CalculateBypass();
        } catch (const std::exception &) {
            result = false;
        }
        // Besides showing that no share is known, the 0 makes the next bypass calculation start
        // from the pipe sizes again instead of from a failed split.
        if (!result)
            StreamFactor = 0;
    } else if (Mode == ModeThroughFlow) {
        try {
            result = CalculateThroughFlow();
        } catch (const std::exception &) {
            result = false;
        }
    }
    // kv is the flow in m³/h that would lose 1 bar, rounded to 0.001. For 100 kg/h, 1000 Pa and a
    // density of 1000 the root is 0.01, so kv = 1.0. It also replaces the catalogue's kv when the
    // valve has a pressure loss; with no loss a valve keeps the kv it has, while the other modes
    // get 0.
    if (Pressure > 0 && Volume > 0 && Ro > 0)
        kv = float(std::floor(std::sqrt(100000.0 / Pressure / Ro * 0.001) * Volume * 1000 + 0.5) * 0.001);
    else if (Mode != ModeValve)
        kv = 0;
    // Rounded only after kv is derived, so that kv rests on the unrounded loss; a loss of 0.3 Pa
    // is shown as 0 but still gives a kv.
    Pressure = float(std::floor(double(Pressure) + 0.5));
    return result;
}

// Finds the split at which bypass and radiator branch lose the same pressure, as parallel paths
// must. Each pass computes both losses for the current flows and shifts flow towards the branch
// that loses less, until the share settles.
bool TOneTubeRadiatorConnection::CalculateBypass()
{
    kv = 0;
    // The tee coefficients are results that are stored with the branches. Clearing them keeps old
    // ones from surviving when the calculation runs without tees or fails early.
    for (int p = 0; p < 2; ++p) {
        Branches[size_t(p)].TResist0 = 0;
        Branches[size_t(p)].TResist1 = 0;
    }
    const bool withT = CalculateWithT != 0;
    const TubeSubType *sizes[3] = {ConnectionPipeSize(Branches[0].TubeType, Branches[0].TubeSize),
                                   ConnectionPipeSize(Branches[1].TubeType, Branches[1].TubeSize),
                                   withT ? ConnectionPipeSize(Branches[2].TubeType, Branches[2].TubeSize) : nullptr};
    // The common pipe is needed only for the tee coefficients, so its size may be missing when
    // they are switched off. The negated comparison also turns away a density that is not a
    // number.
    if (!sizes[0] || !sizes[1] || (withT && !sizes[2]) || !(Ro > 0))
        return false;
    // Flows of the two pipes at the same nominal 0.5; they serve as the default total and as the
    // first guess of the split.
    double a0 = sizes[0]->GetFlow(0.5);
    double a1 = sizes[1]->GetFlow(0.5);
    double s = a0 + a1;
    if (!(s > 0))
        return false;
    // The derived total is cut down to 0.01 kg/h and stays in Volume, so later calculations use it
    // as given. With s = 0.0002 m³/s and Ro = 991.2 the product is 71366.4, which gives 713.66
    // kg/h.
    if (Volume <= 0)
        Volume = float(std::floor(s * Ro * 360000) / 100);
    const double vs = double(Volume) / Ro / 3600;
    // A known share is the better starting point and saves passes. Otherwise the total is divided
    // in the ratio of the nominal flows; either way a0 + a1 equals the total vs.
    if (StreamFactor > 0) {
        a1 = StreamFactor * vs;
        a0 = vs - a1;
    } else {
        a0 *= vs / s;
        a1 *= vs / s;
    }
    s = a0 + a1;
    for (;;) {
        // Holds the share this pass calculates with. When the loop ends, StreamFactor, Pressure
        // and the tee coefficients all belong to the same pass; the shifted flows computed at its
        // end are used only to judge the movement.
        StreamFactor = float(a1 / s);
        double a[2] = {a0, a1};
        double u[2] = {0, 0};
        double r[2] = {0, 0};
        for (int p = 0; p < 2; ++p) {
            Branch &b = Branches[size_t(p)];
            u[p] = sizes[p]->GetVelocity(a[p]);
            // Straight pipe first, as gradient times length, then the branch's single resists; the
            // tees are added below when they are wanted.
            r[p] = sizes[p]->GetPressureGradient(u[p], Ro, Nu) * b.TubeLength;
            r[p] += ConnectionResistLoss(b.Resists, *sizes[p], a[p], u[p], Ro);
        }
        if (withT) {
            const double uT = sizes[2]->GetVelocity(s);
            // TDirection tells which branch runs straight through the tees: 0 the bypass, any
            // other value the radiator branch. The remaining one turns off, and q below is its
            // share of the total flow.
            const int straight = TDirection == 0 ? 0 : 1;
            const int other = 1 - straight;
            // Both velocities are divisors in the ratios that follow, so a branch without flow
            // ends the calculation.
            if (!(u[0] > 0) || !(u[1] > 0))
                return false;
            // Ratios of the common velocity to each branch's own. The coefficients built from them
            // refer to the branch's own velocity, which is why the loss is added further down with
            // u[p] and not with uT.
            const double x = uT / u[straight];
            const double y = uT / u[other];
            const double q = (TDirection == 0 ? a1 : a0) / s;
            Branch &bs = Branches[size_t(straight)];
            Branch &bo = Branches[size_t(other)];
            bs.TResist0 = float(x * x + 0.9);
            double t = (1 - q) * x;
            // Small t would let the negative power grow without bound, so below 0.1 a fixed 1.0 is
            // used. At t = 0.7 the factor is about 0.66, at 0.1 about 1.07.
            t = t >= 0.1 ? 0.6 * std::pow(t, -0.25) : 1.0;
            bs.TResist1 = float(((1 - 2 * q * q) * x * x + 1) * t);
            const double k = 2.3 / (y * y) - 5.25 / y + 3.05;
            // This coefficient can come out negative: with y * q = 4 the first factor is 3.405 -
            // 0.5375 - 4.16, about -1.29, while k stays positive. A branch's whole loss can
            // therefore drop to 0 or below, which the check after the tees catches.
            bo.TResist0 = float((6.81 / std::sqrt(y * q) - 2.15 / (y * q) - 4.16) * k);
            bo.TResist1 = float(y * y * (1 - q * q) + (y * q - 1) * (y * q - 1));
            for (int p = 0; p < 2; ++p)
                r[p] += Ro / 2.0 * u[p] * u[p] * (Branches[size_t(p)].TResist0 + Branches[size_t(p)].TResist1);
        }
        // Both losses go under a root and into a division, so each must be positive; the negated
        // form also rejects a value that is not a number.
        if (!(r[0] > 0) || !(r[1] > 0))
            return false;
        // The geometric mean is the common target. As loss grows roughly with the square of the
        // flow, each flow is scaled by the root of target over loss. For equal flows losing 400
        // and 100 Pa the target is 200, the factors are 0.707 and 1.414, and the radiator's share
        // moves from 0.5 to 0.667.
        const double pressure = std::sqrt(r[0] * r[1]);
        Pressure = float(pressure);
        a0 *= std::sqrt(pressure / r[0]);
        a1 *= std::sqrt(pressure / r[1]);
        s = a0 + a1;
        // The two corrections change the sum, so the flows are scaled back to the fixed total vs
        // before the shares are compared.
        a0 *= vs / s;
        a1 *= vs / s;
        s = a0 + a1;
        ++SplitPasses;
        // Compares the share this pass used with the one it leads to.
        const bool moving = std::fabs(double(StreamFactor) - a1 / s) > SplitTolerance;
        if (!moving)
            break;
        if (SplitPasses >= MaxSplitPasses) {
            // The split is still moving at the pass limit: the values of the
            // last pass stand, and the caller is told.
            SplitNotConverged = true;
            break;
        }
    }
    return true;
}

bool TOneTubeRadiatorConnection::CalculateThroughFlow()
{
    // Set before the checks so that a missing pipe size or density leaves the share at 0. With a
    // usable pipe the whole flow passes the radiator and the share is 1; there is no split to
    // iterate.
    StreamFactor = 0;
    kv = 0;
    const TubeSubType *size = ConnectionPipeSize(ThroughType, ThroughSize);
    if (!size || !(Ro > 0))
        return false;
    // As in the bypass case, a missing flow is derived from the pipe at the nominal 0.5 and kept
    // in Volume.
    if (Volume <= 0)
        Volume = float(std::floor(size->GetFlow(0.5) * Ro * 360000) / 100);
    const double vs = double(Volume) / Ro / 3600;
    const double u = size->GetVelocity(vs);
    StreamFactor = 1;
    double pressure = size->GetPressureGradient(u, Ro, Nu) * ThroughLength;
    pressure += ConnectionResistLoss(ThroughResists, *size, vs, u, Ro);
    Pressure = float(pressure);
    return true;
}

QString TOneTubeRadiatorConnection::GetValveText() const
{
    if (Mode != ModeValve || FromDatabase == 0)
        return {};
    // The search hands over an owned item, or null for an unknown type, which gives an empty text.
    const std::unique_ptr<OneTubeValveDBItem> valve = OneTubeValveDBItem::Find(ValveType);
    if (!valve)
        return {};
    return valve->GetFullName(ValveSize) + QStringLiteral(" / ") + TranslateText(ValvePosition);
}

void TOneTubeRadiatorConnection::CollectUsedMaterials(TUsedMaterial &list) const
{
    if (Mode == ModeValve) {
        if (FromDatabase == 0)
            return;
        const std::unique_ptr<OneTubeValveDBItem> valve = OneTubeValveDBItem::Find(ValveType);
        if (!valve)
            return;
        // One piece per connection. The estimate code goes to the list's last item, so it has to
        // be set directly after the add and only when AddItem reports true.
        if (list.AddItem(TUsedMaterialItem(11, valve->GetFullName(ValveSize), ValveType, 1.0f,
                                           Tr(QStringLiteral("IDS_NUMBEROFPIECES")))))
            list.SetLastItemEstimateCode(valve->GetEstimateCode(ValveSize));
    } else if (Mode == ModeBypass) {
        // Only the bypass and the radiator branch are counted; branch 2 adds neither pipe nor
        // resists to the list. Pipes without a type or length are left out, but the resists of
        // such a branch are still listed.
        for (int p = 0; p < 2; ++p) {
            const Branch &b = Branches[size_t(p)];
            if (!b.TubeType.isEmpty() && b.TubeLength > 0)
                list.AddTube(b.TubeType, b.TubeSize, b.TubeLength);
        }
        for (int p = 0; p < 2; ++p)
            for (const TResist &r : Branches[size_t(p)].Resists)
                r.GetUsedMaterial(list, Branches[size_t(p)].TubeSize);
    } else if (Mode == ModeThroughFlow) {
        if (!ThroughType.isEmpty() && ThroughLength > 0)
            list.AddTube(ThroughType, ThroughSize, ThroughLength);
        for (const TResist &r : ThroughResists)
            r.GetUsedMaterial(list, ThroughSize);
    }
}

bool TOneTubeRadiatorConnection::ChangeValveType(const HydraulicChangeRules &rules, int mask, bool replace)
{
    if ((mask & 8) == 0 || Mode != ModeValve || FromDatabase != 1)
        return false;
    // The mapping works on copies, so the connection keeps its type and size when the rules report
    // no change.
    QString type = ValveType;
    QString size = ValveSize;
    if (!rules.MapItemType(18, type, size, replace))
        return false;
    ValveType = type;
    ValveSize = size;
    if (const std::unique_ptr<OneTubeValveDBItem> valve = OneTubeValveDBItem::Find(ValveType)) {
        // The setting can be checked only against a size the new valve has. When the valve or the
        // size is not found, the old setting stays, and the change still counts.
        const int at = valve->FindSize(ValveSize);
        if (at >= 0)
            valve->Sizes[size_t(at)].CheckPositionName(ValvePosition);
    }
    return true;
}

// --- binary form -------------------------------------------------------------

bool TOneTubeRadiatorConnection::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    if (version == 0)
        version = CurrentVersion;
    if (!AcceptStreamVersion(version, FirstVersion, CurrentVersion, QStringLiteral("OneTubeRadiatorConnection")))
        return false;
    // Tells the stream to read its data in the old format; the switch is not turned back here.
    if (version < CurrentVersion)
        stream.SetOldFormat(true);
    // Resists arrive one per chunk and are appended, so the lists must be empty first. The loop
    // below has to end at the end chunk; running out of chunks is a read error that raises, as no
    // value is returned after it.
    for (Branch &b : Branches)
        b.Resists.clear();
    ThroughResists.clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        if (chunks.Tag() == ConnectionEnd)
            return true;
        if (chunks.Tag() == ConnectionMain) {
            // Mode comes first because it decides which fields follow. Fields of the other modes
            // are not in the record and keep the values the object had.
            StreamReadShort(stream, Mode);
            for (float *f : {&Volume, &Pressure, &StreamFactor, &kv, &Ro, &Nu})
                StreamReadFloat(stream, *f);
            if (Mode == ModeValve) {
                StreamReadShort(stream, FromDatabase);
                stream.ReadString(ValveType);
                stream.ReadString(ValveSize);
                stream.ReadString(ValvePosition);
            } else if (Mode == ModeBypass) {
                StreamReadShort(stream, CalculateWithT);
                StreamReadShort(stream, TDirection);
                for (Branch &b : Branches) {
                    stream.ReadString(b.TubeType);
                    stream.ReadString(b.TubeSize);
                    StreamReadFloat(stream, b.TubeLength);
                    StreamReadFloat(stream, b.TResist0);
                    StreamReadFloat(stream, b.TResist1);
                }
            } else if (Mode == ModeThroughFlow) {
                stream.ReadString(ThroughType);
                stream.ReadString(ThroughSize);
                StreamReadFloat(stream, ThroughLength);
            }
        } else if (chunks.Tag() == ConnectionResist) {
            // The number names the owner: 0 and 1 a branch of the bypass, any other value the
            // through-flow pipe.
            qint16 number = 0;
            StreamReadShort(stream, number);
            TResist r;
            r.ReadFromStream(stream, ConnectionResistVersion(version));
            if (number == 0 || number == 1)
                Branches[size_t(number)].Resists.push_back(std::move(r));
            else
                ThroughResists.push_back(std::move(r));
        }
    }
    // A record that ends without its end chunk.
    RaiseReadError(stream);
}

void TOneTubeRadiatorConnection::WriteToStream(MyMemoryStream &stream) const
{
    // The order and types of the fields must match ReadFromStream exactly, since nothing in the
    // chunk names them. Only the current mode's data are written, so settings of the other modes
    // do not survive storing.
    qint64 at = StreamBeginChunk(stream, ConnectionMain);
    StreamWriteShort(stream, Mode);
    for (float f : {Volume, Pressure, StreamFactor, kv, Ro, Nu})
        StreamWriteFloat(stream, f);
    if (Mode == ModeValve) {
        StreamWriteShort(stream, FromDatabase);
        stream.WriteString(ValveType);
        stream.WriteString(ValveSize);
        stream.WriteString(ValvePosition);
    } else if (Mode == ModeBypass) {
        StreamWriteShort(stream, CalculateWithT);
        StreamWriteShort(stream, TDirection);
        for (const Branch &b : Branches) {
            stream.WriteString(b.TubeType);
            stream.WriteString(b.TubeSize);
            StreamWriteFloat(stream, b.TubeLength);
            StreamWriteFloat(stream, b.TResist0);
            StreamWriteFloat(stream, b.TResist1);
        }
    } else if (Mode == ModeThroughFlow) {
        stream.WriteString(ThroughType);
        stream.WriteString(ThroughSize);
        StreamWriteFloat(stream, ThroughLength);
    }
    StreamEndChunk(stream, at);
    // Each resist gets its own chunk, led by the number of its owner; 2 stands for the
    // through-flow pipe.
    const auto writeResist = [&](qint16 number, const TResist &r) {
        const qint64 chunk = StreamBeginChunk(stream, ConnectionResist);
        StreamWriteShort(stream, number);
        r.WriteToStream(stream);
        StreamEndChunk(stream, chunk);
    };
    if (Mode == ModeBypass) {
        for (qint16 p = 0; p < 2; ++p)
            for (const TResist &r : Branches[size_t(p)].Resists)
                writeResist(p, r);
    } else if (Mode == ModeThroughFlow) {
        for (const TResist &r : ThroughResists)
            writeResist(2, r);
    }
    // The end chunk is the bare tag followed by 0. The reader accepts the record only when it
    // meets this tag.
    StreamWriteShort(stream, ConnectionEnd);
    StreamWriteShort(stream, 0);
}

// --- XML ---------------------------------------------------------------------

void TOneTubeRadiatorConnection::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("OneTubeRadiatorConnection"));
    WriteXmlAttrInt(e, QStringLiteral("Mode"), Mode);
    WriteXmlAttrFloat(e, QStringLiteral("Volume"), Volume);
    WriteXmlAttrFloat(e, QStringLiteral("Pressure"), Pressure);
    WriteXmlAttrFloat(e, QStringLiteral("StreamFactor"), StreamFactor);
    WriteXmlAttrFloat(e, QStringLiteral("kv"), kv);
    WriteXmlAttrFloat(e, QStringLiteral("Ro"), Ro);
    WriteXmlAttrFloat(e, QStringLiteral("Nu"), Nu);
    // As in the binary form, only the current mode gets its element. Here each value is named, and
    // the index ties a branch to its place, so the order of the branches does not matter when
    // reading.
    if (Mode == ModeValve) {
        XmlNode v = e.AddChild(QStringLiteral("Valve"));
        WriteXmlAttrInt(v, QStringLiteral("FromDatabase"), FromDatabase);
        WriteXmlAttrText(v, QStringLiteral("Type"), ValveType);
        WriteXmlAttrText(v, QStringLiteral("Size"), ValveSize);
        WriteXmlAttrText(v, QStringLiteral("Position"), ValvePosition);
    } else if (Mode == ModeBypass) {
        XmlNode w = e.AddChild(QStringLiteral("WithBypass"));
        WriteXmlAttrInt(w, QStringLiteral("CalculateWithT"), CalculateWithT);
        WriteXmlAttrInt(w, QStringLiteral("TDirection"), TDirection);
        for (int i = 0; i < 3; ++i) {
            const Branch &b = Branches[size_t(i)];
            XmlNode n = w.AddChild(QStringLiteral("Branch"));
            WriteXmlAttrInt(n, QStringLiteral("Index"), i);
            WriteXmlAttrText(n, QStringLiteral("TubeType"), b.TubeType);
            WriteXmlAttrText(n, QStringLiteral("TubeSize"), b.TubeSize);
            WriteXmlAttrFloat(n, QStringLiteral("TubeLength"), b.TubeLength);
            WriteXmlAttrFloat(n, QStringLiteral("TResist0"), b.TResist0);
            WriteXmlAttrFloat(n, QStringLiteral("TResist1"), b.TResist1);
            for (const TResist &r : b.Resists)
                r.WriteXML(n);
        }
    } else if (Mode == ModeThroughFlow) {
        XmlNode t = e.AddChild(QStringLiteral("ThroughFlow"));
        WriteXmlAttrText(t, QStringLiteral("Type"), ThroughType);
        WriteXmlAttrText(t, QStringLiteral("Size"), ThroughSize);
        WriteXmlAttrFloat(t, QStringLiteral("Length"), ThroughLength);
        for (const TResist &r : ThroughResists)
            r.WriteXML(t);
    }
}

bool TOneTubeRadiatorConnection::ReadXML(const XmlNode &element)
{
    ReadXmlAttrShort(element, QStringLiteral("Mode"), Mode);
    ReadXmlAttrFloat(element, QStringLiteral("Volume"), Volume);
    ReadXmlAttrFloat(element, QStringLiteral("Pressure"), Pressure);
    ReadXmlAttrFloat(element, QStringLiteral("StreamFactor"), StreamFactor);
    ReadXmlAttrFloat(element, QStringLiteral("kv"), kv);
    ReadXmlAttrFloat(element, QStringLiteral("Ro"), Ro);
    ReadXmlAttrFloat(element, QStringLiteral("Nu"), Nu);
    // Elements are recognised by name, whatever Mode says, and unknown ones are skipped. Resists
    // are appended without clearing the lists, so the object to read into should be a fresh one.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Valve")) {
            ReadXmlAttrShort(child, QStringLiteral("FromDatabase"), FromDatabase);
            ReadXmlAttrText(child, QStringLiteral("Type"), ValveType);
            ReadXmlAttrText(child, QStringLiteral("Size"), ValveSize);
            ReadXmlAttrText(child, QStringLiteral("Position"), ValvePosition);
        } else if (name == QLatin1String("WithBypass")) {
            ReadXmlAttrShort(child, QStringLiteral("CalculateWithT"), CalculateWithT);
            ReadXmlAttrShort(child, QStringLiteral("TDirection"), TDirection);
            for (XmlNode n = child.FirstChildElement(); n; n = n.NextSiblingElement()) {
                if (n.Name() != QLatin1String("Branch"))
                    continue;
                qint16 index = -1;
                // A branch without a valid index belongs to none of the
                // three and is passed over.
                if (!ReadXmlAttrShort(n, QStringLiteral("Index"), index) || index < 0 || index > 2)
                    continue;
                Branch &b = Branches[size_t(index)];
                ReadXmlAttrText(n, QStringLiteral("TubeType"), b.TubeType);
                ReadXmlAttrText(n, QStringLiteral("TubeSize"), b.TubeSize);
                ReadXmlAttrFloat(n, QStringLiteral("TubeLength"), b.TubeLength);
                ReadXmlAttrFloat(n, QStringLiteral("TResist0"), b.TResist0);
                ReadXmlAttrFloat(n, QStringLiteral("TResist1"), b.TResist1);
                for (XmlNode r = n.FirstChildElement(); r; r = r.NextSiblingElement())
                    if (r.Name() == QLatin1String("Resist")) {
                        TResist resist;
                        resist.ReadXML(r);
                        b.Resists.push_back(std::move(resist));
                    }
            }
        } else if (name == QLatin1String("ThroughFlow")) {
            ReadXmlAttrText(child, QStringLiteral("Type"), ThroughType);
            ReadXmlAttrText(child, QStringLiteral("Size"), ThroughSize);
            ReadXmlAttrFloat(child, QStringLiteral("Length"), ThroughLength);
            for (XmlNode r = child.FirstChildElement(); r; r = r.NextSiblingElement())
                if (r.Name() == QLatin1String("Resist")) {
                    TResist resist;
                    resist.ReadXML(r);
                    ThroughResists.push_back(std::move(resist));
                }
        }
    }
    return true;
}

// --- text form ---------------------------------------------------------------

void TOneTubeRadiatorConnection::ReadText(TParserStream &parser, qint16 version)
{
    (void)version;
    // The text has no names or tags, so the values must be taken in exactly this order. Flow,
    // pressure, density, viscosity and the tee coefficients are not part of it and keep the
    // object's values.
    parser >> Mode >> StreamFactor >> kv;
    if (Mode == ModeValve) {
        parser >> FromDatabase >> ValveType >> ValveSize >> ValvePosition;
    } else if (Mode == ModeBypass) {
        parser >> CalculateWithT >> TDirection;
        for (Branch &b : Branches)
            parser >> b.TubeType >> b.TubeSize >> b.TubeLength;
    } else if (Mode == ModeThroughFlow) {
        parser >> ThroughType >> ThroughSize >> ThroughLength;
    }
    // A list is its count followed by that many resists; a count of 0 or less adds none.
    const auto readResists = [&](std::vector<TResist> &list) {
        qint16 count = 0;
        parser >> count;
        for (qint16 i = 0; i < count; ++i) {
            TResist r;
            r.ReadText(parser);
            list.push_back(std::move(r));
        }
    };
    // The lists follow after the pipe data of all three branches, first the bypass, then the
    // radiator branch; the common pipe has none in this form.
    if (Mode == ModeBypass) {
        readResists(Branches[0].Resists);
        readResists(Branches[1].Resists);
    } else if (Mode == ModeThroughFlow) {
        readResists(ThroughResists);
    }
}
