/*
 * Holds a pipe network's settings, reads and writes them as a chunked binary record and as XML,
 * and runs the hydraulic calculation over its graph. Prepare builds the graph, Calculate then
 * works out the secondary networks behind heat changers before the network itself, and
 * StoreResults writes a finished calculation into the project. LastCalculation carries the outcome
 * between these steps, and storing and optimising go on while it reads Calculated. Secondary
 * networks live by value in SubNetworks and point back through Parent, so copies and moves must
 * renew that pointer. They exchange their values with the heat changer, which stands in for them
 * in the parent's graph.
 */
#include "Network.h"

#include "HeatChanger.h"
#include "NetworkMedium.h"

#include "core/CalculationPump.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/StringResources.h"
#include "core/XmlNodeHelpers.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/RecordCheck.h"

#include <QSet>

#include <cmath>
#include <set>

namespace {

// The values are part of the stored record, so a number in use must keep its meaning. NetworkEnd
// closes a network and stands alone, while the other tags are followed by a 16-bit length.
enum NetworkChunk : qint16 {
    NetworkEnd = 400,
    NetworkMain = 401,
    NetworkTank = 402,
    NetworkMode = 403,
    NetworkWater = 404,
    NetworkZezi = 405,
};
// Tags of the outer list, read at another nesting level than the network's own chunks. ListEnd
// also comes without a length.
enum NetworkListChunk : qint16 { ListNetwork = 0, ListEnd = 1 };
const QString NetworkClassName = QStringLiteral("Network");
const QString NetworkListName = QStringLiteral("Network");
constexpr qint32 ProjectRootGroup = 0;

// Reads the tag and length of one chunk of a record whose end tag is end:
// false at the end tag. A length past the stream raises the read error.
bool NextChunk(MyMemoryStream &stream, qint16 end, qint16 &tag, qint64 &chunkEnd)
{
    StreamReadShort(stream, tag);
    // The end tag has no length after it, so the function must return before reading one; tag and
    // chunkEnd then describe no chunk.
    if (tag == end)
        return false;
    // The length is a signed 16-bit number, which limits a chunk's body to 32767 bytes. A negative
    // value is refused below, as it would place the end before the start and send the reader
    // backwards.
    qint16 length = 0;
    StreamReadShort(stream, length);
    // The length counts the body alone. With the tag at offset 10, the body starts at 14, and a
    // length of 20 gives a chunk end of 34.
    chunkEnd = stream.Position() + length;
    if (length < 0 || chunkEnd > stream.Size())
        RaiseReadError(stream);
    return true;
}

// A chunk of the network list that this version does not read.
[[noreturn]] void RaiseUnreadNetworkChunk(qint16 tag, qint64 start)
{
    throw Exception(Tr(QStringLiteral("IDS_UNREADNESTEDDATA")))
        .AddRecord(QStringLiteral("chunk ") + QString::number(tag))
        .SetOffset(start);
}

// The connection points' record code inside a network record version.
qint16 ConnectionPointCode(qint16 version)
{
    // Versions up to 51 give code 50, version 52 gives 51, and 53 or later gives 52.
    return version <= 51 ? 50 : version == 52 ? 51 : 52;
}

// The graph's elements held in compact lists while the passes of one
// calculation run, and dropped however it ends.
class HeldEdgeHydraulics {
public:
    // The graph is kept by reference and must outlive this object. It must not be replaced in the
    // meantime either, because the destructor drops the lists on that same graph.
    HeldEdgeHydraulics(TNetworkGraf &graf, const GraphItemList &items) : m_graf(graf)
    {
        graf.HoldEdgeHydraulics(items);
    }
    ~HeldEdgeHydraulics() { m_graf.DropEdgeHydraulics(); }
    HeldEdgeHydraulics(const HeldEdgeHydraulics &) = delete;
    HeldEdgeHydraulics &operator=(const HeldEdgeHydraulics &) = delete;

private:
    TNetworkGraf &m_graf;
};

// What a store that went wrong tells the user, with the reason.
void ShowStoreFailure(const QString &reason)
{
    ShowMessageBox(nullptr, Tr(QStringLiteral("IDS_NETWORKSTOREFAILED")) + QStringLiteral("\n") + reason,
                   MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

TNetwork::TNetwork()
{
    Medium.ForwardTemperature = 90.0f;
    Medium.BackwardTemperature = 70.0f;
    Medium.MediumType = Tr(QStringLiteral("IDS_NORMALWATER"));
    Medium.Ro = 991.2f;
    Medium.Nu = 6.275e-7f;
    Medium.SpecificHeat = 4173.0f;
}

TNetwork::TNetwork(const TNetwork &other)
{
    // Going through Assign gives the copied secondary networks this object as their Parent instead
    // of the one they were copied from.
    Assign(other);
}

TNetwork::TNetwork(TNetwork &&other) noexcept
{
    *this = std::move(other);
}

// The settings are copied (their texts are shared, not duplicated); the
// graph and the sub-networks, which are large, are moved.
TNetwork &TNetwork::operator=(TNetwork &&other) noexcept
{
    if (this == &other)
        return *this;
    // Parent is copied along with the settings, so a secondary network that moves inside its
    // vector still knows the network above it.
    AssignSettings(other);
    Graf = std::move(other.Graf);
    SubNetworks = std::move(other.SubNetworks);
    OptimisedSections = std::move(other.OptimisedSections);
    NarrowedSections = std::move(other.NarrowedSections);
    LastCalculation = other.LastCalculation;
    // The vector's elements now belong to this object, but their Parent still names the one moved
    // from. Without this step they would point to an object that may soon be gone.
    RelinkSubNetworks();
    return *this;
}

TNetwork::~TNetwork() = default;

// Handles one level. Networks further down point to their own direct parent, and that link is
// renewed when the parent itself is copied or moved.
void TNetwork::RelinkSubNetworks()
{
    for (TNetwork &sub : SubNetworks)
        sub.Parent = this;
}

// Copies the settings and results but leaves the graph, the secondary networks, the optimiser's
// lists and LastCalculation alone. StoreResults relies on this to update a stored entry without
// giving it a graph. A new setting must be added here, or copies, moves and stored results will
// lack it.
void TNetwork::AssignSettings(const TNetwork &other)
{
    Name = other.Name;
    ConnectionPoint = other.ConnectionPoint;
    DisabledConnectionName = other.DisabledConnectionName;
    AvailablePressure = other.AvailablePressure;
    Parent = other.Parent;
    Medium = other.Medium;
    StreamIndex = other.StreamIndex;
    TotalPower = other.TotalPower;
    PressureRequest = other.PressureRequest;
    TotalVolume = other.TotalVolume;
    CalculatedBackwardTemperature = other.CalculatedBackwardTemperature;
    ConnectionKv = other.ConnectionKv;
    CalculatedPressureRequest = other.CalculatedPressureRequest;
    ExpansionTank.Assign(other.ExpansionTank);
    WaterContent = other.WaterContent;
    ZEZI = other.ZEZI;
    HeatChangerGroup = other.HeatChangerGroup;
    HeatChangerName = other.HeatChangerName;
    ListIndex = other.ListIndex;
}

TNetwork &TNetwork::Assign(const TNetwork &other)
{
    if (this == &other)
        return *this;
    AssignSettings(other);
    Graf = other.Graf;
    SubNetworks = other.SubNetworks;
    LastCalculation = other.LastCalculation;
    RelinkSubNetworks();
    return *this;
}

// ---------------------------------------------------------------------------
// Stored forms

bool TNetwork::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    // Checked before the first chunk is read, so a refused version leaves the network's fields
    // untouched. A failure further on can leave them partly filled.
    if (!AcceptStreamVersion(version, FirstVersion, CurrentVersion, NetworkClassName))
        return false;
    // The flag is set on the stream itself and stays set after this method returns; ReadList puts
    // back the earlier state between networks.
    if (version < CurrentVersion)
        stream.SetOldFormat(true);
    const qint16 pointCode = ConnectionPointCode(version);
    qint16 tag = 0;
    qint64 end = 0;
    while (NextChunk(stream, NetworkEnd, tag, end)) {
        // NextChunk has just read a tag and a length of two bytes each, so the chunk began four
        // bytes back. The value must be taken before the body moves the position.
        const qint64 chunkStart = stream.Position() - 4;
        switch (tag) {
        case NetworkMain: {
            stream.ReadString(Name);
            for (TConnectionPoint &point : ConnectionPoint)
                if (!point.ReadFromStream(stream, pointCode))
                    return false;
            StreamReadFloat(stream, AvailablePressure);
            Medium.ReadStream(stream);
            StreamReadFloat(stream, TotalPower);
            StreamReadFloat(stream, PressureRequest);
            StreamReadFloat(stream, TotalVolume);
            StreamReadFloat(stream, CalculatedBackwardTemperature);
            qint16 count = 0;
            StreamReadShort(stream, count);
            // The names are appended one by one below, so the list is emptied first, and a count
            // of zero or less leaves it empty.
            DisabledConnectionName.clear();
            for (qint16 i = 0; i < count; ++i) {
                QString name;
                stream.ReadString(name);
                DisabledConnectionName << name;
            }
            break;
        }
        case NetworkTank:
            ExpansionTank.ReadFromStream(stream);
            break;
        case NetworkMode:
            StreamReadShort(stream, StreamIndex);
            break;
        case NetworkWater:
            StreamReadFloat(stream, WaterContent);
            break;
        case NetworkZezi:
            stream.ReadString(ZEZI);
            break;
        default:
            // The list is written anew from what was read: a chunk this
            // version does not read would be lost with the next save.
            RaiseUnreadNetworkChunk(tag, stream.Position() - 4);
        }
        // Reading past the chunk's end means the following chunk was eaten into, which is an
        // error. Stopping short of it is tolerated: the rest is noted, and the seek below places
        // the stream at the next tag.
        if (stream.Position() > end)
            RaiseReadError(stream);
        NoteChunkLeftUnread(tag, chunkStart, stream.Position(), end);
        stream.Seek(end);
    }
    for (TConnectionPoint &point : ConnectionPoint)
        point.ClearPrefix();
    return true;
}

// CheckListRecord compares a stored record byte for byte with what this method writes. A change in
// the order of the chunks or fields, or in when a chunk is left out, therefore makes existing
// records of the current version fail that check.
void TNetwork::WriteToStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, NetworkMain);
    stream.WriteString(Name);
    for (const TConnectionPoint &point : ConnectionPoint)
        point.WriteToStream(stream);
    StreamWriteFloat(stream, AvailablePressure);
    Medium.WriteStream(stream);
    StreamWriteFloat(stream, TotalPower);
    StreamWriteFloat(stream, PressureRequest);
    StreamWriteFloat(stream, TotalVolume);
    StreamWriteFloat(stream, CalculatedBackwardTemperature);
    // The count comes before the names, because the reader uses it to know how many strings belong
    // to the list.
    StreamWriteShort(stream, qint16(DisabledConnectionName.size()));
    for (const QString &name : DisabledConnectionName)
        stream.WriteString(name);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, NetworkTank);
    ExpansionTank.WriteToStream(stream);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, NetworkMode);
    StreamWriteShort(stream, StreamIndex);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, NetworkWater);
    StreamWriteFloat(stream, WaterContent);
    StreamEndChunk(stream, chunk);
    // The chunk is left out when there is no text, and a reader that finds no such chunk leaves
    // ZEZI as it was.
    if (!ZEZI.isEmpty()) {
        chunk = StreamBeginChunk(stream, NetworkZezi);
        stream.WriteString(ZEZI);
        StreamEndChunk(stream, chunk);
    }
    StreamWriteShort(stream, NetworkEnd);
}

// Appends to the list without clearing it, and an exception can leave networks already read in it,
// so the caller decides what becomes of them. The version is handed out as soon as it is read,
// which lets a caller name it even when the rest fails.
bool TNetwork::ReadList(MyMemoryStream &stream, std::vector<TNetwork> &list, qint16 &version)
{
    version = 0;
    StreamReadShort(stream, version);
    if (!AcceptStreamVersion(version, FirstVersion, CurrentVersion, NetworkClassName))
        return false;
    if (version < CurrentVersion)
        stream.SetOldFormat(true);
    qint16 index = 0;
    qint16 tag = 0;
    qint64 end = 0;
    while (NextChunk(stream, ListEnd, tag, end)) {
        if (tag != ListNetwork)
            RaiseUnreadNetworkChunk(tag, stream.Position() - 4);
        TNetwork network;
        // Reading one network may switch the stream to the old format, so the state is saved here
        // and restored for the next network.
        const bool oldFormat = stream.OldFormat();
        if (!network.ReadFromStream(stream, version))
            return false;
        // A network's record fills its chunk: an end tag that came early
        // would leave the rest of the network unread.
        if (stream.Position() != end)
            RaiseReadError(stream);
        stream.SetOldFormat(oldFormat);
        // The index is the network's place in the stored list, counted from 0. StoreResults later
        // uses it to find the entry again.
        network.ListIndex = index++;
        list.push_back(std::move(network));
    }
    RequireRecordEnd(stream);
    return true;
}

// Secondary networks are skipped, since their values are kept by their heat changers. The bytes
// must depend on the networks alone, as CheckListRecord compares them with a stored record.
QByteArray TNetwork::ListRecord(const std::vector<TNetwork> &list)
{
    MyMemoryStream stream;
    StreamWriteShort(stream, CurrentVersion);
    for (const TNetwork &network : list) {
        if (!network.IsPrimary())
            continue;
        try {
            const qint64 chunk = StreamBeginChunk(stream, ListNetwork);
            network.WriteToStream(stream);
            StreamEndChunk(stream, chunk);
        } catch (const Exception &e) {
            // A failure names the network it came from, because the message would otherwise not
            // tell which entry of the list could not be written.
            throw Exception(network.Name + QStringLiteral(": ") + e.Message());
        }
    }
    StreamWriteShort(stream, ListEnd);
    return stream.Data();
}

// Tells the two kinds of trouble apart: a record that is broken or inconsistent raises an
// exception, while an older version or a value out of range comes back as text. An empty string
// means nothing was found.
QString TNetwork::CheckListRecord(const QByteArray &bytes)
{
    ChunkReadWatch watch;
    MyMemoryStream stream(bytes);
    std::vector<TNetwork> list;
    // Declared outside the try block so that the handler can see it. It stays 0 when the record
    // ended before its version could be read.
    qint16 version = 0;
    try {
        if (!ReadList(stream, list, version))
            throw Exception(Tr(QStringLiteral("IDS_DATAREADERROR"))).SetOffset(0);
    } catch (Exception &e) {
        // A record of an older version says which one it claims.
        if (version != CurrentVersion && version != 0)
            e.AddRecord(RecordVersionText(version));
        // A plain rethrow passes on the same exception object, including the version text added
        // above.
        throw;
    }
    // Must come before the byte comparison: ListRecord writes the current version number, so an
    // older record would differ from its first field on.
    if (version != CurrentVersion)
        return OlderVersionRecordProblem(watch, RecordKindName(NetworkClassName), version);
    // Written anew from what was read, the list is the record as stored:
    // anything else (a part missing, repeated, moved) would change the
    // project's networks with the next save.
    const QByteArray again = ListRecord(list);
    if (again != bytes)
        throw Exception(Tr(QStringLiteral("IDS_RECORDNOTWHOLE"))).SetOffset(FirstDifference(bytes, again));
    // Every network's values within their ranges.
    const QString kindName = RecordKindName(NetworkClassName);
    // The values are tested through their XML form, so what WriteXML leaves out is not tested
    // here. The first network with a problem ends the check.
    for (const TNetwork &network : list)
        if (QString problem = CheckXmlFormRanges(kindName + QStringLiteral(" \"") + network.Name + QLatin1Char('"'),
                                                 [&](XmlNode root) { network.WriteXML(root); });
            !problem.isEmpty())
            return problem;
    // Each network stands in the list once, and each connection it leaves
    // out once in it: one listed twice is a repeated list element.
    std::set<QString> names;
    for (const TNetwork &network : list) {
        const QString kind = kindName + QStringLiteral(" \"") + network.Name + QLatin1Char('"');
        // The insertion reports false when the name is already in the set, so the second of two
        // networks with one name raises the error.
        if (!names.insert(network.Name).second)
            throw Exception(Tr(QStringLiteral("IDS_RECORDLISTEDTWICE")) + QStringLiteral(" (network)")).AddRecord(kind);
        const QSet<QString> disabled(network.DisabledConnectionName.begin(), network.DisabledConnectionName.end());
        // The set folds equal names into one. Three names of which two are equal give a set of 2
        // against a list of 3, and the record is refused.
        if (disabled.size() != network.DisabledConnectionName.size())
            throw Exception(Tr(QStringLiteral("IDS_RECORDLISTEDTWICE")) + QStringLiteral(" (connection left out)"))
                .AddRecord(kind);
    }
    return QString();
}

// True with nothing added means that the project holds no list yet or an empty one. False means
// that a list exists but could not be taken, and a caller must not save over it as if it were
// empty.
bool TNetwork::LoadList(TDataModuleForm &container, std::vector<TNetwork> &list)
{
    if (!container.FindFirstInGroup(NetworkListItemCode, ProjectRootGroup))
        return true;
    MyMemoryStream stream;
    container.ReadCurrentItem(stream);
    if (stream.Size() == 0)
        return true;
    // ReadList expects the stream to stand at the version number, the first field of the record.
    stream.Seek(0);
    try {
        qint16 version = 0;
        // A refusal by return value shows no message from here, unlike the exception handled
        // below. Both paths clear the list.
        if (!ReadList(stream, list, version)) {
            list.clear();
            return false;
        }
    } catch (Exception &e) {
        // Nothing of a list read in part is taken: the caller refuses to go
        // on, and the user learns where the record broke off.
        list.clear();
        e.AddRecord(RecordKindName(NetworkClassName)).SetFile(container.GetFileName(false));
        ShowMessageBox(nullptr, e.Text(), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

// Answers with false instead of letting an exception out, and hands the message over when the
// caller passed a place for it. The networks' ListIndex values are renumbered on the way.
bool TNetwork::SaveList(TDataModuleForm &container, std::vector<TNetwork> &list, QString *reason)
{
    try {
        // The whole record is made before anything is written, so a network
        // too large for its record leaves the stored list as it was.
        MyMemoryStream stream;
        stream.SetData(ListRecord(list));
        // Counts as ListRecord does, in the same order and past the same secondary networks, so
        // each index matches the one ReadList will give. With a primary, a secondary and a primary
        // network, the two primaries get 0 and 1.
        qint16 index = 0;
        for (TNetwork &network : list)
            if (network.IsPrimary())
                network.ListIndex = index++;
        if (!container.FindFirstInGroup(NetworkListItemCode, ProjectRootGroup))
            container.CreateItem(NetworkListItemCode, ProjectRootGroup, NetworkListName);
        // Looked up again because the entry may have been created a moment ago. The calls below
        // work on the container's current entry, so it has to be found first.
        if (!container.FindFirstInGroup(NetworkListItemCode, ProjectRootGroup))
            return false;
        container.BeforeModify();
        container.WriteCurrentItem(stream);
        container.MarkCurrentChanged();
    } catch (const Exception &e) {
        if (reason)
            *reason = e.Message();
        return false;
    } catch (const std::exception &e) {
        if (reason)
            *reason = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Carries the same fields as the binary record. ListIndex, ConnectionKv and the heat changer's
// name and group are not among them. CheckListRecord uses this form for its range test, so a field
// left out here also drops out of that test.
void TNetwork::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(QStringLiteral("Kalvend32Network"));
    AddXmlTextChild(node, QStringLiteral("Name"), Name, true);
    AddXmlTextChild(node, QStringLiteral("StreamIndex"), QString::number(StreamIndex), true);
    AddXmlTextChild(node, QStringLiteral("ZEZI"), ZEZI, false);
    for (int i = 0; i < 2; ++i)
        ConnectionPoint[size_t(i)].WriteXML(node, i);
    const std::pair<const char *, float> values[] = {{"AvailablePressure", AvailablePressure},
                                                     {"TotalPower", TotalPower},
                                                     {"PressureRequest", PressureRequest},
                                                     {"TotalVolume", TotalVolume},
                                                     {"CalculatedBackwardTemperature", CalculatedBackwardTemperature},
                                                     {"WaterContent", WaterContent}};
    for (const auto &[name, value] : values)
        AddXmlFloatChild(node, QLatin1String(name), value);
    Medium.WriteXML(node.AddChild(QStringLiteral("Medium")));
    for (const QString &name : DisabledConnectionName)
        AddXmlTextChild(node, QStringLiteral("DisabledConnectionName"), name, true);
    ExpansionTank.WriteXML(node);
}

// Elements may come in any order, unknown ones are passed over, and a missing one leaves its field
// as it was. Names of connections left out are added to those already held, so reading the same
// element twice into one network doubles them.
bool TNetwork::ReadXML(const XmlNode &element)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Name")) {
            ReadXmlNodeText(child, Name);
        } else if (name == QLatin1String("ZEZI")) {
            ReadXmlNodeText(child, ZEZI);
        } else if (name == QLatin1String("StreamIndex")) {
            ReadXmlNodeShort(child, StreamIndex);
        } else if (name == QLatin1String("ConnectionPoint")) {
            const int index = IndexAttribute(child);
            // A negative index means that the element does not say which of the two points it
            // describes, and it is skipped.
            if (index >= 0)
                ConnectionPoint[size_t(index)].ReadXML(child);
        } else if (name == QLatin1String("AvailablePressure")) {
            ReadXmlNodeFloat(child, AvailablePressure);
        } else if (name == QLatin1String("TotalPower")) {
            ReadXmlNodeFloat(child, TotalPower);
        } else if (name == QLatin1String("PressureRequest")) {
            ReadXmlNodeFloat(child, PressureRequest);
        } else if (name == QLatin1String("TotalVolume")) {
            ReadXmlNodeFloat(child, TotalVolume);
        } else if (name == QLatin1String("CalculatedBackwardTemperature")) {
            ReadXmlNodeFloat(child, CalculatedBackwardTemperature);
        } else if (name == QLatin1String("WaterContent")) {
            ReadXmlNodeFloat(child, WaterContent);
        } else if (name == QLatin1String("Medium")) {
            Medium.ReadXMLNode(child);
        } else if (name == QLatin1String("DisabledConnectionName")) {
            if (const std::optional<QString> value = child.Value())
                DisabledConnectionName << *value;
        } else if (name == QLatin1String("ExpansionTank")) {
            ExpansionTank.ReadXML(child);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Secondary networks

void TNetwork::AddSecondaryNetwork(THeatChanger &changer, qint32 group, const QString &name, int mode)
{
    // Sets up a secondary network from its heat changer, and is run again on the same network by
    // RefreshSecondaryNetworks. Each field must therefore be overwritten and not added to.
    const size_t m = size_t(mode & 1);
    HeatChangerGroup = group;
    HeatChangerName = name;
    StreamIndex = qint16(mode & 1);
    Name = Tr(QStringLiteral("IDS_SECUNDERNETWORKNAME")) + name;
    for (int i = 0; i < 2; ++i) {
        ConnectionPoint[size_t(i)].Name = changer.Secunder.GetFormedConnectionName(i);
        ConnectionPoint[size_t(i)].Size = changer.Secunder.ConnectionPoint[size_t(i)].Size;
        // The name taken over is already the formed one, so no prefix may remain that would be
        // formed into it a second time.
        ConnectionPoint[size_t(i)].PrefixMacro = 0;
    }
    LoadFromHeatChanger(changer, mode);
    (void)m;
    ExpansionTank.Assign(changer.ExpansionTank);
}

// Takes one mode's values over from the heat changer; CoupleHeatChanger carries the results the
// other way. The medium, power, volume and available pressure come from the secondary side, while
// the pressure request and ConnectionKv come from the changer's own mode data.
void TNetwork::LoadFromHeatChanger(const THeatChanger &changer, int mode)
{
    const size_t m = size_t(mode & 1);
    const ModeData &block = changer.Secunder.Modes[m];
    StreamIndex = qint16(mode & 1);
    AvailablePressure = block.AvailablePressure;
    Medium = block.Medium;
    TotalPower = block.Power;
    TotalVolume = block.Volume;
    ConnectionKv = changer.Modes[m].kv;
    PressureRequest = changer.Modes[m].NetworkPressureRequest;
}

void TNetwork::CoupleHeatChanger(THeatChanger &changer, int mode) const
{
    const size_t m = size_t(mode & 1);
    ModeData &block = changer.Secunder.Modes[m];
    for (int i = 0; i < 2; ++i)
        changer.Secunder.ConnectionPoint[size_t(i)].Size = ConnectionPoint[size_t(i)].Size;
    block.AvailablePressure = AvailablePressure;
    block.Medium = Medium;
    // The whole medium was copied in the line above, so the calculated return temperature has to
    // be set after it or it would be overwritten.
    block.Medium.BackwardTemperature = CalculatedBackwardTemperature;
    block.Power = TotalPower;
    // CalculatedPressureRequest dates from the last full calculation, whereas PressureRequest can
    // since have been renewed by GetPressureDifference. The two are stored in separate fields.
    block.TotalPressureLoss = CalculatedPressureRequest;
    block.Volume = TotalVolume;
    changer.Modes[m].NetworkPressureRequest = PressureRequest;
    changer.ExpansionTank.Assign(ExpansionTank);
}

// A primary network uses its own tank. A secondary one has a tank to show if its heat changer is
// found and has one of its own; otherwise the result is null, which callers must test.
TExpansionTank *TNetwork::GetExpansionTank(const GraphItemList &items)
{
    if (IsPrimary())
        return &ExpansionTank;
    const THeatChanger *changer = TNetworkGraf::FindHeatChanger(items, HeatChangerGroup, HeatChangerName);
    return changer && changer->HasOwnTank() ? &ExpansionTank : nullptr;
}

void TNetwork::AddUsedMaterials(const GraphItemList &items, TUsedMaterial &list)
{
    for (const TNetwork &sub : SubNetworks)
        sub.Graf.CollectUsedMaterials(items, list);
    Graf.CollectUsedMaterials(items, list);
    if (const TExpansionTank *tank = GetExpansionTank(items))
        tank->AddUsedMaterials(list);
}

void TNetwork::WriteRTFReport(const GraphItemList &items, TPrintfStringStream &stream)
{
    const auto digits = [](double value, int n) { return UserFloatToStrF(value, ffGeneral, n, 0); };
    stream.WriteResourceText(NetworkReportBase, Medium.MediumType.isEmpty() ? Tr(QStringLiteral("IDS_USERDEFINED"))
                                                                            : TranslateText(Medium.MediumType));
    stream.WriteResourceFloat(NetworkReportBase + 1, true, Medium.ForwardTemperature);
    stream.WriteResourceFloat(NetworkReportBase + 2, true, Medium.BackwardTemperature);
    // Powers and pressures are shown in thousands: a TotalPower of 12500 appears as 12.5 beside
    // the unit kW.
    stream.WriteResourceText(NetworkReportBase + 3, digits(TotalPower * 0.001, 4));
    stream.WriteResourceText(NetworkReportBase + 4, digits(TotalVolume, 4));
    stream.WriteResourceText(NetworkReportBase + 5, digits(PressureRequest * 0.001, 5));
    // The valve's loss and the sum with the request are written when the connection has a valve
    // value. With a request of 20000 and a loss of 5000, the two rows show 5 and 25 kPa.
    if (ConnectionKv > 0) {
        const float loss = ConnectionValveLoss();
        stream.WriteResourceText(NetworkReportBase + 7, digits(loss * 0.001, 5));
        stream.WriteResourceText(NetworkReportBase + 8, digits((PressureRequest + loss) * 0.001, 5));
    }
    if (AvailablePressure > 0)
        stream.WriteResourceText(NetworkReportBase + 6, digits(AvailablePressure * 0.001, 5));
    if (const TExpansionTank *tank = GetExpansionTank(items))
        tank->WriteReport(stream, true);
}

void RegisterNetworkReportTexts()
{
    // The texts' positions must match the numbers used in WriteRTFReport. Texts 1 and 3 end in a
    // tab and are completed by 2 and 4, which close the paragraph, so each pair must be written
    // together. Texts 1 and 2 take a number (%.1f), the others a string (%s).
    const QString crlf = QStringLiteral("\r\n");
    const QString row = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464 ");
    // Adds two tab stops to those of the single row, for the second value and its unit on the same
    // line.
    const QString row2 = row + QStringLiteral("\\tqr\\tx7776\\tx7848 ");
    const QString texts[9] = {
        QStringLiteral("\\pard\\par\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464 #ID_NETWORK0#: %s\\par ") +
            crlf,
        row2 + QStringLiteral("#ID_NETWORK1#:\\tab %.1f\\tab °C\\tab "),
        QStringLiteral("#ID_NETWORK2#:\\tab %.1f\\tab °C\\par ") + crlf,
        row2 + QStringLiteral("#ID_NETWORK3#:\\tab %s\\tab kW\\tab "),
        QStringLiteral("#ID_NETWORK4#:\\tab %s\\tab kg/h\\par ") + crlf,
        row + QStringLiteral("#ID_NETWORK5#:\\tab %s\\tab kPa\\par ") + crlf,
        row + QStringLiteral("#ID_NETWORK6#:\\tab %s\\tab kPa\\par ") + crlf,
        row + QStringLiteral("#ID_NETWORK7#:\\tab %s\\tab kPa\\par ") + crlf,
        row + QStringLiteral("#ID_NETWORK8#:\\tab %s\\tab kPa\\par ") + crlf,
    };
    for (int k = 0; k < 9; ++k)
        RegisterStringResource(NetworkReportBase + k, texts[k]);
}

// ---------------------------------------------------------------------------
// The calculation

std::vector<int> TNetwork::SubNetworkPath() const
{
    // The path lists the indexes that lead from the primary network down to this one. It is empty
    // for a network prepared without a parent.
    return Graf.RecordPath;
}

TNetwork *TNetwork::FindRecordNetwork(const NetworkRecordRef &record)
{
    // The walk starts at this network, so the path must be relative to it. The path {1, 0} leads
    // to the first secondary network of the second one, an empty path gives this network, and an
    // index outside the list gives null.
    TNetwork *network = this;
    for (int index : record.SubNetworkPath) {
        if (index < 0 || index >= network->GetSubNetworkCount())
            return nullptr;
        network = &network->SubNetworks[size_t(index)];
    }
    return network;
}

void TNetwork::AddSubNetwork(TNetwork &&secondary)
{
    secondary.Parent = this;
    // Growing the vector may move the networks already in it, so pointers and references to them
    // must not be kept across this call.
    SubNetworks.push_back(std::move(secondary));
}

void TNetwork::RefreshSecondaryNetworks(HydraulicCalcContext &context)
{
    // The name passed on is a reference to the network's own HeatChangerName, so
    // AddSecondaryNetwork must not clear that field before using the argument. A network whose
    // heat changer is not found keeps its values.
    for (TNetwork &sub : SubNetworks)
        if (THeatChanger *changer = TNetworkGraf::FindHeatChanger(context.GraphItems, sub.HeatChangerGroup,
                                                                  sub.HeatChangerName))
            sub.AddSecondaryNetwork(*changer, sub.HeatChangerGroup, sub.HeatChangerName, StreamIndex);
}

float TNetwork::ConnectionValveLoss() const
{
    // Without a valve value there is no loss. The second test is written as a negation so that a
    // NaN also ends here and not in the division.
    if (ConnectionKv <= 0 || !(Medium.Ro > 0))
        return 0;
    const double ratio = double(TotalVolume) / ConnectionKv;
    // With a TotalVolume of 2000, a ConnectionKv of 4 and a Ro of 1000 the ratio is 500, and 100 *
    // 250000 / 1000 gives 25000. Adding 0.5 before floor rounds to the nearest whole number.
    return float(std::floor(100.0 * ratio * ratio / Medium.Ro + 0.5));
}

float TNetwork::ConnectionPressure(float request) const
{
    const float v = TotalVolume > 0 && ConnectionKv > 0 ? ConnectionValveLoss() : 0.0f;
    // The pressure left behind the connection valve is used when it exceeds the request. With a
    // request of 18000 and a loss of 5000, an available 30000 gives 25000, while an available
    // 20000 does not cover 23000 and the request of 18000 is returned.
    return request + v < AvailablePressure ? AvailablePressure - v : request;
}

// Must run before Calculate, which works on the graph built here. A call without a parent also
// resets what all networks of the run share; with a parent that shared state is left alone, since
// it already holds the parent's.
bool TNetwork::Prepare(HydraulicCalcContext &context, TNetwork *parent)
{
    Parent = parent;
    // The path has to be taken out before the graph is replaced by an empty one, and is then put
    // back. A primary network starts with an empty path.
    std::vector<int> path = parent ? Graf.RecordPath : std::vector<int>{};
    Graf = TNetworkGraf();
    Graf.RecordPath = std::move(path);
    SubNetworks.clear();
    OptimisedSections.clear();
    NarrowedSections.clear();
    LastCalculation = CalculationState::NotCalculated;
    if (!parent) {
        TNetworkGraf::Clear(context);
        if (Program().DeviceDatabase)
            Program().DeviceDatabase->ClearCaches();
        context.Checker().ClearAll();
        context.SetNetworkErrorLevel(0);
        // The primary network's mode is put into the context, and CalculateSteps reads it from
        // there for networks with a parent, so that all of them run in the same mode.
        context.StreamIndex = StreamIndex & 1;
        context.NetworkOpen = true;
    }
    std::array<QString, 2> names;
    for (int i = 0; i < 2; ++i) {
        TConnectionPoint point = ConnectionPoint[size_t(i)];
        names[size_t(i)] = ExpandNameMacros(point.GetName(), QString(), QString(), QString(), false);
    }
    Graf.Build(context, names[0], names[1], DisabledConnectionName, *this, parent);
    if (!parent && !PumpEvents()) {
        LastCalculation = CalculationState::Cancelled;
        return false;
    }
    // A nonzero level after the build means that the graph's structure has errors. Calculate tests
    // the same value again and refuses to run on it.
    if (context.NetworkErrorLevel != 0) {
        LastCalculation = CalculationState::StructuralErrors;
        return false;
    }
    return true;
}

bool TNetwork::Calculate(HydraulicCalcContext &context)
{
    // The results of a graph with structural errors mean nothing: the
    // caller shows the error window instead.
    if (context.NetworkErrorLevel != 0) {
        LastCalculation = CalculationState::StructuralErrors;
        return false;
    }
    // Pending events are handled before each network, secondary ones included, so the user can
    // cancel between networks. The state then tells a cancelled run from a failed one.
    if (!PumpEvents()) {
        LastCalculation = CalculationState::Cancelled;
        return false;
    }
    try {
        LastCalculation = CalculateSteps(context);
    } catch (const Exception &e) {
        // A medium that cannot be calculated at the network's temperatures.
        Reference none;
        context.Checker().AddError(GraphItemMessage(context, MediumErrorCheckerKind, none, e.Message()));
        LastCalculation = CalculationState::MediumUnusable;
    }
    return LastCalculation == CalculationState::Calculated;
}

TNetwork::CalculationState TNetwork::CalculateSteps(HydraulicCalcContext &context)
{
    const GraphItemList &items = context.GraphItems;

    // The elements held for all the passes: the secondary networks'
    // calculations neither load nor drop items.
    const HeldEdgeHydraulics held(Graf, items);
    // Steps 1 to 3: the secondary networks first, each heat changer's
    // primary side then carrying its secondary network's power.
    Graf.ResetPointLosses(items);
    if (Parent) {
        // A network with a parent takes the run's mode instead of its own. Error entries are
        // removed in the other branch alone, as a secondary network doing so would erase those of
        // the networks calculated before it.
        StreamIndex = qint16(context.StreamIndex & 1);
    } else {
        context.Checker().RemoveNetworkErrors();
        for (TNetwork &sub : SubNetworks)
            sub.Graf.ResetPointLosses(items);
        // Comes before the loop below, so that the secondary networks are calculated with what
        // their heat changers hold now and not with values from an earlier run.
        RefreshSecondaryNetworks(context);
    }
    const int mode = StreamIndex & 1;
    for (TNetwork &sub : SubNetworks) {
        // A secondary network that fails ends the whole calculation with its state, because the
        // parent would lack the power that the heat changer has to carry.
        if (!sub.Calculate(context))
            return sub.LastCalculation;
        if (THeatChanger *changer = TNetworkGraf::FindHeatChanger(items, sub.HeatChangerGroup, sub.HeatChangerName)) {
            // The primary side's flow follows this network's medium; what the
            // element held was the last run's or the stored file's, so a first
            // calculation gave another flow than the next.
            if (CalculatedMediumFault(Medium).isEmpty()) {
                // Calculated on a copy, as this network's own medium is checked further down. A
                // medium with a fault is left out here, and that later check ends the calculation.
                TMedium primary = Medium;
                primary.Calculate();
                changer->Primer.Modes[size_t(mode)].Medium = primary;
            }
            // Runs after the medium has been set, because the primary side's flow depends on it.
            SetPowerAndFlow(changer->Primer, sub.TotalPower, mode);
            sub.CoupleHeatChanger(*changer, mode);
        }
    }

    // Steps 4 to 7: media, flows and the return temperature.
    const QString fault = CalculatedMediumFault(Medium);
    if (!fault.isEmpty()) {
        context.Checker().AddError(GraphItemMessage(context, MediumErrorCheckerKind, Reference(), fault));
        return CalculationState::MediumUnusable;
    }
    // A medium the catalogue lacks keeps the properties it was stored with:
    // the network is calculated, and the list says so.
    if (const QString missing = MediumMissingFromCatalogue(Medium, Name); !missing.isEmpty())
        context.Checker().AddError(GraphItemMessage(context, MediumErrorCheckerKind, Reference(), missing));
    if (!Graf.CheckMedia(context, Medium, mode))
        return CalculationState::EmitterUnusable;
    // The medium's properties must be up to date before the flows are summed, as the temperature
    // difference below divides by its specific heat.
    Medium.Calculate();
    Graf.SumFlows(context, TotalVolume, TotalPower, mode);
    // The specific heat depends on the temperatures and the return temperature on the specific
    // heat. The first pass uses the value from the old return temperature, the second the one
    // recalculated with the new.
    for (int pass = 0; pass < 2; ++pass) {
        float backward = Medium.ForwardTemperature;
        if (TotalVolume > 0) {
            // Power over flow and specific heat, with 3600 turning the hourly flow into one per
            // second. A power of 2093, a flow of 360 and a specific heat of 4186 give 5 degrees:
            // mode 0 goes from 75 to 70, mode 1 from 7 to 12. Without flow the return stays at the
            // forward temperature.
            const float dt = TotalPower / TotalVolume / Medium.SpecificHeat * 3600;
            backward = mode == 0 ? Medium.ForwardTemperature - dt : Medium.ForwardTemperature + dt;
        }
        CalculatedBackwardTemperature = backward;
        Medium.BackwardTemperature = backward;
        Medium.Calculate();
    }
    // Steps 8 to 11: losses, the pressure request and its distribution,
    // the elements taking the medium as they are reset.
    Graf.CalculateElements(context, Medium, ConnectionPoint[0].Size, ConnectionPoint[1].Size, mode);
    PressureRequest = Graf.ConsumersPressureRequest(context, mode);
    CalculatedPressureRequest = PressureRequest;
    // When the distribution fails, the steps below do not run, so the water content, the tank and
    // the list of narrowings keep their earlier values.
    if (!Graf.DistributePressure(context, ConnectionPressure(PressureRequest), mode))
        return CalculationState::NotConverged;

    // Steps 12 to 15.
    WaterContent = float(Graf.GetWaterContent(items));
    Graf.ReportErrors(context);
    // The tank has to serve this network's own content plus the mixing volume of the heat changers
    // that feed its secondary networks.
    float volume = WaterContent;
    for (const TNetwork &sub : SubNetworks)
        if (const THeatChanger *changer =
                TNetworkGraf::FindHeatChanger(items, sub.HeatChangerGroup, sub.HeatChangerName))
            volume += changer->GetMixingVolume();
    ExpansionTank.NetworkVolume = volume;
    // The vessel of a secondary network is sized with its heat changer's
    // heating medium, as the heat changer's own vessel is.
    TMedium tankMedium = Medium;
    if (!IsPrimary() && mode != 0)
        if (const THeatChanger *changer = TNetworkGraf::FindHeatChanger(items, HeatChangerGroup, HeatChangerName))
            tankMedium = changer->Secunder.Modes[0].Medium;
    ExpansionTank.Calculate(tankMedium);
    // A secondary network's vessel is its heat changer's: the entry names it.
    Reference owner;
    if (!IsPrimary()) {
        owner.TypeCode = quint16(ItemCode::HeatChanger);
        owner.GroupID = HeatChangerGroup;
        owner.Name = HeatChangerName;
    }
    if (const QString note = ExpansionTank.CoefficientNote(IsPrimary() ? Name : HeatChangerName, tankMedium.MediumType);
        !note.isEmpty())
        context.Checker().AddError(GraphItemMessage(context, MsgTankCoefficient, owner, note));
    // Found anew after each successful calculation. Optimise depends on this list matching the
    // sizes just calculated.
    NarrowedSections.clear();
    Graf.FindNarrowings(items, NarrowedSections);
    return CalculationState::Calculated;
}

bool TNetwork::StoreResults(HydraulicCalcContext &context)
{
    // A run that was cancelled or failed is not stored, nor is one without a project. This case
    // returns false without a message.
    if (LastCalculation != CalculationState::Calculated || !context.Project)
        return false;
    TDataModuleForm &project = *context.Project;
    // When the caller has already opened a session, it is neither ended nor aborted here, so the
    // caller keeps control of it. The entries still go back to the mark on failure.
    const bool ownSession = !project.SessionOpen();
    const GraphItemList &items = context.GraphItems;
    // Every record is written or none: a failure part of the way goes back
    // to the entries as they stood, in the caller's session as in our own.
    TDataModuleForm::TableMark before = project.MarkTable();
    const auto fail = [&](const QString &reason) {
        // The mark is moved from and so can be used once. That suffices, as both handlers return
        // straight after calling this.
        project.ReturnToMark(std::move(before));
        if (ownSession && project.SessionOpen())
            project.AbortSession();
        ShowStoreFailure(reason);
        return false;
    };
    try {
        if (ownSession)
            project.BeginSession(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        // A network outside the stored list is a secondary one, and its results are kept by its
        // heat changer.
        if (ListIndex < 0) {
            if (THeatChanger *changer = TNetworkGraf::FindHeatChanger(items, HeatChangerGroup, HeatChangerName))
                CoupleHeatChanger(*changer, StreamIndex);
        } else {
            // The list is read again from the project so that the other networks are written back
            // as stored, with one entry replaced.
            std::vector<TNetwork> list;
            if (!LoadList(project, list))
                throw Exception(Tr(QStringLiteral("IDS_NETWORKLISTUNREADABLE")));
            for (TNetwork &stored : list)
                if (stored.ListIndex == ListIndex) {
                    stored.AssignSettings(*this);
                    // AssignSettings has copied the Parent pointer too, and an entry of the stored
                    // list has no network above it.
                    stored.Parent = nullptr;
                    break;
                }
            QString reason;
            if (!SaveList(project, list, &reason))
                throw Exception(Tr(QStringLiteral("IDS_NETWORKLISTUNWRITABLE")) + QLatin1Char('\n') + reason);
        }
        // Must come before the loop over the items: the heat changers are among them, and their
        // records are written there with the values set here.
        for (const TNetwork &sub : SubNetworks)
            if (THeatChanger *changer = TNetworkGraf::FindHeatChanger(items, sub.HeatChangerGroup, sub.HeatChangerName))
                sub.CoupleHeatChanger(*changer, StreamIndex);
        for (qint32 i = 0; i < items.Count(); ++i) {
            const TGrafDBItem *entry = items.At(i);
            // Passes over elements that were not loaded and those whose record the project does
            // not hold.
            if (!entry->Item || !project.FindItem(entry->TypeCode, entry->Item->GetGroup(), entry->Item->GetName()))
                continue;
            entry->Item->SaveToDB(project);
        }
        if (ownSession)
            project.EndSession();
    } catch (const Exception &e) {
        return fail(e.Text());
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return true;
}

float TNetwork::GetPressureDifference(HydraulicCalcContext &context, const QString &name1, const QString &name2)
{
    const int mode = StreamIndex & 1;
    // More than a query: it renews PressureRequest and distributes the pressure in the graph again
    // before the two points are compared. CalculatedPressureRequest keeps the value of the last
    // calculation.
    PressureRequest = Graf.CalculatePressureRequest(context, mode);
    const float x = ConnectionPressure(PressureRequest);
    Graf.DistributePressure(context, x, mode);
    return Graf.GetPressureDifference(x, name1, name2, context.ConvertPointNames);
}

void TNetwork::Optimise(HydraulicCalcContext &context, int direction, bool stepBacksAllowed,
                        const OptimiserFactors &factors)
{
    OptimisedSections.clear();
    const int passes = direction < 2 ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        const bool first = pass == 0;
        // Direction 0 is one forward pass and 1 one backward pass. Direction 2 goes forward, then
        // backward, and 3 backward, then forward.
        const bool backward = first ? (direction & 1) != 0 : direction == 2;
        // The consumers are optimised once, in the first pass: before the groups when it runs
        // backward, after them when it runs forward.
        if (first && backward)
            Graf.OptimiseConsumers(context, *this, factors);
        // The optimiser steps are given this network and may leave it in another state. As soon as
        // it no longer counts as calculated, the remaining steps would work on invalid results.
        if (LastCalculation != CalculationState::Calculated)
            return;
        Graf.OptimiseGroups(context, *this, backward, first, factors);
        if (first && !backward)
            Graf.OptimiseConsumers(context, *this, factors);
        if (LastCalculation != CalculationState::Calculated)
            return;
    }
    if (stepBacksAllowed)
        return;
    // A pipe the optimiser made narrower than the pipe after it goes back
    // to automatic sizing, sweep by sweep, until none is left.
    for (size_t sweep = 0; sweep <= OptimisedSections.size() + 1; ++sweep) {
        bool undone = false;
        // Counting down lets the record at i be erased without shifting those still to be visited.
        // The test comes before the decrement, so the unsigned index ends at 0.
        for (size_t i = OptimisedSections.size(); i-- > 0;) {
            const TSectionOpt &record = OptimisedSections[i];
            if (record.Tree < 0)
                continue;
            // The list comes from the last calculation and does not change during a sweep. A
            // record counts as narrowed when both its tree and its index match an entry.
            const bool narrowed =
                std::any_of(NarrowedSections.begin(), NarrowedSections.end(), [&](const TSectionOpt &n) {
                    return n.Tree >= 0 && n.Tree == record.Tree && n.Index == record.Index;
                });
            if (!narrowed)
                continue;
            if (THydraulic *h = Graf.GetSectionOptHydraulic(context.GraphItems, record))
                SetOptimisedSize(*h, QString(), context);
            // The section is no longer an optimised one once its size has been released, so its
            // record goes as well and later sweeps do not touch it again.
            OptimisedSections.erase(OptimisedSections.begin() + qsizetype(i));
            undone = true;
        }
        // Releasing a pipe changes the sizes and can produce new narrowings, so the network is
        // calculated again before the next sweep. Each sweep that continues has erased at least
        // one record, which keeps the loop finite. A failed calculation ends it at once.
        if (!undone || !Calculate(context))
            return;
    }
}
