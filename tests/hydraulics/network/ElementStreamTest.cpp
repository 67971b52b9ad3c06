// The network point, regulator, limiter and pipe section through their
// stored records (every version, the old ones from bytes written here), their
// XML elements and the clipboard's native part.

#include "ElementSamples.h"
#include "ElementTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/Messages.h"
#include "platform/Xml.h"

using namespace networktest;

namespace {

// Saves an item into memory and returns the bytes, by default with the version word in front that
// Loaded reads first. The item is taken by value, so a const sample can be passed and whatever
// Save changes stays in the copy.
template <class T>
QByteArray Stored(T item, bool withVersion = true)
{
    MyMemoryStream stream;
    EXPECT_TRUE(item.Save(stream, withVersion));
    return stream.Data();
}

// Reads a stored record (with its version word) into a fresh item of that
// name; the whole record must be read.
template <class T>
T Loaded(const QByteArray &bytes, const QString &name, bool *ok = nullptr)
{
    MyMemoryStream stream(bytes);
    qint16 version = 0;
    // Load does not read the version word itself but gets it as an argument, so the word has to be
    // taken off the stream first.
    StreamReadShort(stream, version);
    T item;
    // The name must be set before Load, because the connection names of a hydraulic record are
    // taken from it: a limiter named A—B gets the points A and B.
    item.SetName(name);
    const bool loaded = item.Load(stream, version);
    // A caller that passes ok checks the result itself and can add the version to its message;
    // without it a failed load is a test failure here.
    if (ok) {
        *ok = loaded;
    } else {
        EXPECT_TRUE(loaded);
    }
    // After a failed load the position means nothing. After a good one, bytes left over would show
    // that a field or chunk was missed.
    if (loaded) {
        EXPECT_EQ(stream.Position(), stream.Size());
    }
    return item;
}

// The hydraulic record of an old element: chunk 101 with or without the
// prefix flags, the end tag.
QByteArray OldHydraulicRecord(bool withPrefix)
{
    RecordBytes r;
    OldMainChunk(r, withPrefix);
    return r.End();
}

// An old element record: the version, chunk 1, chunk 2 with length 0 and the
// hydraulic record after it, then an unknown chunk and the end.
QByteArray OldElementRecord(qint16 version, RecordBytes &fields, bool withPrefix)
{
    RecordBytes r;
    r.RawShort(version);
    // EndItem closes the record with a two-byte end tag. More chunks follow here, so the tag is
    // cut off and written once at the very end. The call also changes the caller's fields, so a
    // test builds new ones for each record.
    const QByteArray first = fields.Chunk(1).EndItem();
    r.Raw(first.left(first.size() - 2)); // without its end tag
    // The stored length of chunk 2 is 0 although the hydraulic record comes right after it. A
    // reader that went by the length would take that record's tags for the element's own, so Load
    // has to read the record when it meets chunk 2.
    r.RawShort(2).RawShort(0).Raw(OldHydraulicRecord(withPrefix));
    // A chunk with a tag the elements do not know. It must be skipped by its length, and Loaded
    // then checks that the end of the record was reached.
    r.Short(77).Chunk(9);
    return r.EndItem();
}

class ElementStreamTest : public ElementFixture {
protected:
    // Collects the messages raised while loading, so that a test can count them and compare their
    // text.
    ScriptedPrompts prompts;
};

} // namespace

// --- Network point ------------------------------------------------------------------

TEST_F(ElementStreamTest, APointRoundTripsInTheCurrentVersionWithItsZeziChunk)
{
    const TNormalPoint p = SamplePoint();
    const QByteArray bytes = Stored(p);
    // Words are stored low byte first: version 52 is 0x34, hence 34 00.
    EXPECT_EQ(bytes.left(4), Hex("3400 0100")); // version 52, chunk 1
    EXPECT_EQ(Loaded<TNormalPoint>(bytes, p.GetName()), p);

    // A new point: two empty connection points and the defaults, no chunk 2.
    TNormalPoint fresh;
    const QByteArray empty = Stored(fresh);
    const TNormalPoint back = Loaded<TNormalPoint>(empty, QString());
    EXPECT_EQ(back, fresh);
    // The defaults are spelled out as well, since the comparison above would also pass if both
    // objects were wrong in the same way.
    EXPECT_EQ(back.Listing, 1);
    EXPECT_TRUE(back.GetPLID().isEmpty());
    MyMemoryStream s(empty);
    qint16 v = 0;
    // The version word stands before the first chunk. If it were left in the stream, the chunk
    // reader would take it for a tag.
    StreamReadShort(s, v);
    ChunkReader chunks(s);
    QList<qint16> tags;
    while (chunks.Next())
        tags << chunks.Tag();
    // Chunk 2 carries the PLID and is written just when there is one, so a new point has chunk 1
    // alone.
    EXPECT_EQ(tags, QList<qint16>{1});
}

TEST_F(ElementStreamTest, OldPointsReadTheirConnectionPointsByVersion)
{
    struct Case {
        qint16 Version;
        bool Prefix;
        const char *Name1;
    };
    // Version 50 still stores a prefix flag after each connection point, and version 51 no longer
    // does. A wrong choice would shift every field after the first point by two bytes, which the
    // checks on type, size and pressure would notice.
    for (const Case &c : {Case{50, true, "$PB"}, Case{51, false, "B"}}) {
        RecordBytes r;
        r.RawShort(c.Version);
        r.Text("A").Short(20);
        if (c.Prefix)
            r.Short(0);
        // The flag stored after this point is 1 in version 50, and the loaded name becomes $PB;
        // the first point has the flag 0 and stays A.
        r.Text("B").Short(15);
        if (c.Prefix)
            r.Short(1);
        // The order is type, size, recommended size (empty here), listing, main group, dealer mode
        // and pressure. The builder takes the content first and the chunk's tag after it.
        r.Text("Oszto").Text("DN20").Text("").Short(1).Short(2).Short(2).Float(500).Chunk(1);
        // The PLID goes into chunk 2; chunk 40 is unknown to the point and has to be skipped.
        r.Text("Z").Chunk(2).Short(1).Chunk(40);
        bool ok = false;
        TNormalPoint p = Loaded<TNormalPoint>(r.EndItem(), QStringLiteral("A"), &ok);
        ASSERT_TRUE(ok) << c.Version;
        EXPECT_EQ(p.ConnectionPoint[0].GetName(), QStringLiteral("A"));
        EXPECT_EQ(p.ConnectionPoint[0].Size, 20);
        EXPECT_EQ(p.ConnectionPoint[1].GetName(), QString::fromLatin1(c.Name1)) << c.Version;
        EXPECT_EQ(p.ConnectionPoint[1].Size, 15);
        EXPECT_EQ(p.Type, QStringLiteral("Oszto"));
        EXPECT_EQ(p.Size, QStringLiteral("DN20"));
        EXPECT_EQ(p.Listing, 1);
        EXPECT_EQ(p.MainGroup, 2);
        EXPECT_EQ(p.DealerMode, 2);
        EXPECT_FLOAT_EQ(p.Pressure, 500);
        EXPECT_EQ(p.GetPLID(), QStringLiteral("Z"));
    }
}

TEST_F(ElementStreamTest, EveryElementRefusesAVersionOutsideItsRangeWithItsClassName)
{
    // The nearest versions on both sides of the range 50 to 52 that a point reads.
    const std::pair<qint16, const char *> outside[] = {{49, "[Point]"}, {53, "[Point]"}};
    for (const auto &[version, name] : outside) {
        // Cleared in each round, so the count of 1 below belongs to this version alone.
        prompts.Messages.clear();
        MyMemoryStream stream(Hex("0000"));
        TNormalPoint p = SamplePoint();
        EXPECT_FALSE(p.Load(stream, version));
        // The version is refused before a field is touched: the point still equals its sample.
        EXPECT_EQ(p, SamplePoint());
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("version %1 ").arg(version) + QString::fromLatin1(name));
    }
    prompts.Messages.clear();
    // Each element gets a stream of its own, so no load depends on what another has read. The
    // versions lie just outside the ranges: 54 is over the regulator's 53, 49 is under the
    // limiter's 50, and 55 is over the section's 54.
    MyMemoryStream a(Hex("0000")), b(Hex("0000")), c(Hex("0000"));
    TPressureDifference r;
    TPressureLimiter l;
    TNormalSection s;
    EXPECT_FALSE(r.Load(a, 54));
    EXPECT_FALSE(l.Load(b, 49));
    EXPECT_FALSE(s.Load(c, 55));
    ASSERT_EQ(prompts.Messages.size(), 3);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[PressureDifference]")));
    EXPECT_TRUE(prompts.Messages[1].Text.endsWith(QStringLiteral("[PressureLimiter]")));
    EXPECT_TRUE(prompts.Messages[2].Text.endsWith(QStringLiteral("[Section]")));
}

TEST_F(ElementStreamTest, APointsXmlRoundTripsAndSkipsAConnectionPointOutsideZeroToOne)
{
    const TNormalPoint p = SamplePoint();
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    // WriteXML is called on a temporary copy because p is const. It adds the element below the
    // node it is given, so the element is looked up as a child of the document's root.
    TNormalPoint(p).WriteXML(doc.DocumentElement(), QStringLiteral("Pontok"));
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32NormalPoint"));
    ASSERT_TRUE(node);
    QStringList children;
    for (const XmlNode &c : node.ChildElements())
        children << c.Name();
    // The order of the elements is checked too; both connection points are written under the same
    // name and told apart by their Index.
    EXPECT_EQ(children, (QStringList{"ItemHeader", "ConnectionPoint", "ConnectionPoint", "Type", "Size",
                                     "RecommendedSize", "Listing", "MainGroup", "DealerMode", "Pressure"}));
    TNormalPoint back;
    QString path;
    ASSERT_TRUE(back.ReadXML(node, path));
    EXPECT_EQ(back.ConnectionPoint, p.ConnectionPoint);
    EXPECT_EQ(back.GetName(), p.GetName());
    EXPECT_EQ(back.Type, p.Type);
    EXPECT_EQ(back.Size, p.Size);
    EXPECT_EQ(back.RecommendedSize, p.RecommendedSize);
    EXPECT_EQ(back.Listing, p.Listing);
    EXPECT_EQ(back.MainGroup, p.MainGroup);
    EXPECT_EQ(back.DealerMode, p.DealerMode);
    EXPECT_FLOAT_EQ(back.Pressure, p.Pressure);

    // An index outside 0 to 1 names no point of it: the element is skipped
    // (no write outside the pair).
    XmlDocument bad;
    ASSERT_TRUE(bad.Parse("<Kalvend32NormalPoint>"
                          "<ConnectionPoint Index=\"2\"><Name>X</Name></ConnectionPoint>"
                          "<ConnectionPoint Index=\"-1\"><Name>Y</Name></ConnectionPoint>"
                          "<ConnectionPoint Index=\"1\"><Name>B</Name><Size>15</Size></ConnectionPoint>"
                          "<DealerMode>2</DealerMode><Unknown>x</Unknown>"
                          "</Kalvend32NormalPoint>"));
    TNormalPoint partial;
    // Reading goes on after a skipped element: the point with index 1 and the dealer mode are
    // still taken, and the unknown element is ignored. Listing is not in this text and keeps its
    // default of 1.
    ASSERT_TRUE(partial.ReadXML(bad.DocumentElement(), path));
    EXPECT_TRUE(partial.ConnectionPoint[0].Name.isEmpty());
    EXPECT_EQ(partial.ConnectionPoint[1].Name, QStringLiteral("B"));
    EXPECT_EQ(partial.ConnectionPoint[1].Size, 15);
    EXPECT_EQ(partial.DealerMode, 2);
    EXPECT_EQ(partial.Listing, 1);
}

// --- Regulator and limiter -------------------------------------------------------

TEST_F(ElementStreamTest, ARegulatorAndALimiterRoundTripInTheCurrentVersion)
{
    const TPressureDifference r = SampleRegulator();
    const QByteArray rb = Stored(r);
    // Version 53; chunk 2 has the length 0 and the hydraulic record follows.
    EXPECT_EQ(rb.left(4), Hex("3500 0100"));
    // Tag 2, length 0, then 0x65 = 101, the first tag of the hydraulic record, directly behind it.
    // indexOf gives −1 if the sequence is not there.
    const qsizetype chunk2 = rb.indexOf(Hex("0200 0000 6500"));
    EXPECT_GT(chunk2, 0);
    EXPECT_EQ(Loaded<TPressureDifference>(rb, r.GetName()), r);

    const TPressureLimiter l = SampleLimiter();
    const QByteArray lb = Stored(l);
    EXPECT_EQ(lb.left(4), Hex("3500 0100"));
    EXPECT_EQ(Loaded<TPressureLimiter>(lb, l.GetName()), l);
}

TEST_F(ElementStreamTest, OldRegulatorsReadTheirHydraulicRecordAndReferencePointByVersion)
{
    // In these rows the two flags change together: both are stored up to version 51, and neither
    // is from version 52 on.
    struct Case {
        qint16 Version;
        bool PointPrefix;     // reference point with record code 50
        bool HydraulicPrefix; // hydraulic versions 256 and 257
    };
    for (const Case &c : {Case{50, true, true}, Case{51, true, true}, Case{52, false, false}}) {
        RecordBytes fields;
        fields.Text("Ref").Short(25);
        // The prefix flag 1 turns the stored name Ref into $PRef.
        if (c.PointPrefix)
            fields.Short(1);
        // The same five values in the same order as SampleRegulator sets them: reference, outlet,
        // band, inlet and minimal loss.
        fields.Float(10000).Float(6545).Float(455).Float(16545).Float(10000);
        bool ok = false;
        TPressureDifference r =
            Loaded<TPressureDifference>(OldElementRecord(c.Version, fields, c.HydraulicPrefix), QStringLiteral("X"), &ok);
        ASSERT_TRUE(ok) << c.Version;
        EXPECT_EQ(r.ReferencePoint.GetName(), c.PointPrefix ? QStringLiteral("$PRef") : QStringLiteral("Ref"));
        EXPECT_EQ(r.ReferencePoint.Size, 25);
        EXPECT_FLOAT_EQ(r.ReferencePressure, 10000);
        EXPECT_FLOAT_EQ(r.ProportionBand, 455);
        EXPECT_FLOAT_EQ(r.MinimalPressureLoss, 10000);
        // This and the next two values come from the hydraulic record behind the empty chunk 2, so
        // they show that it was read and not skipped.
        EXPECT_EQ(r.Hydraulic.Tube.Type, QStringLiteral("Cso"));
        EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Volume, 250);
        EXPECT_EQ(r.Hydraulic.CalcErrors, 5);
        // A name without the separator leaves the stored connection names.
        EXPECT_EQ(r.Hydraulic.ConnectionPoint[0].GetName(),
                  c.HydraulicPrefix ? QStringLiteral("$PA") : QStringLiteral("A"));
    }
}

TEST_F(ElementStreamTest, OldLimitersReadTheirHydraulicRecordByVersion)
{
    for (const auto &[version, prefix] : {std::pair{qint16(50), true}, std::pair{qint16(51), true},
                                          std::pair{qint16(52), false}}) {
        RecordBytes fields;
        // Mode, opening pressure, volume and maximum pressure; the stored mode 1 reads back as
        // ComputeVolume.
        fields.Short(1).Float(20000).Float(2).Float(30000);
        bool ok = false;
        TPressureLimiter l = Loaded<TPressureLimiter>(OldElementRecord(version, fields, prefix),
                                                            QString::fromUtf16(u"A\u2014B"), &ok);
        ASSERT_TRUE(ok) << version;
        EXPECT_EQ(l.CalculationMode, TPressureLimiter::ComputeVolume);
        EXPECT_FLOAT_EQ(l.OpenPressure, 20000);
        EXPECT_FLOAT_EQ(l.Volume, 2);
        EXPECT_FLOAT_EQ(l.MaxPressure, 30000);
        EXPECT_FLOAT_EQ(l.Hydraulic.Modes[0].Power, 5000);
        // The names from the item's name; a pending prefix of the old
        // record still goes in front.
        EXPECT_EQ(l.Hydraulic.ConnectionPoint[0].GetName(), prefix ? QStringLiteral("$PA") : QStringLiteral("A"));
        EXPECT_EQ(l.Hydraulic.ConnectionPoint[1].GetName(), prefix ? QStringLiteral("$RB") : QStringLiteral("B"));
    }
}

TEST_F(ElementStreamTest, RegulatorAndLimiterXmlRoundTrips)
{
    const TPressureDifference r = SampleRegulator();
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    // Both elements go below the same root and are found again by their element names, so neither
    // may disturb the other.
    TPressureDifference(r).WriteXML(doc.DocumentElement(), QString());
    TPressureLimiter(SampleLimiter()).WriteXML(doc.DocumentElement(), QString());
    const XmlNode rn = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32PressureDifference"));
    const XmlNode ln = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32PressureLimiter"));
    ASSERT_TRUE(rn);
    ASSERT_TRUE(ln);
    TPressureDifference rb;
    QString path;
    ASSERT_TRUE(rb.ReadXML(rn, path));
    EXPECT_EQ(rb.GetName(), r.GetName());
    EXPECT_EQ(rb.ReferencePoint, r.ReferencePoint);
    EXPECT_FLOAT_EQ(rb.ReferencePressure, r.ReferencePressure);
    EXPECT_FLOAT_EQ(rb.OutPressure, r.OutPressure);
    EXPECT_FLOAT_EQ(rb.ProportionBand, r.ProportionBand);
    EXPECT_FLOAT_EQ(rb.InPressure, r.InPressure);
    EXPECT_FLOAT_EQ(rb.MinimalPressureLoss, r.MinimalPressureLoss);
    // Valve type and volume stand for the nested hydraulic part; the remaining checks cover the
    // regulator's own fields.
    EXPECT_EQ(rb.Hydraulic.Valve[0].Type, r.Hydraulic.Valve[0].Type);
    EXPECT_FLOAT_EQ(rb.Hydraulic.Modes[0].Volume, r.Hydraulic.Modes[0].Volume);

    TPressureLimiter lb;
    ASSERT_TRUE(lb.ReadXML(ln, path));
    EXPECT_EQ(lb.CalculationMode, TPressureLimiter::ComputeMaxPressure);
    EXPECT_FLOAT_EQ(lb.OpenPressure, 20000);
    EXPECT_FLOAT_EQ(lb.Volume, 2);
    EXPECT_FLOAT_EQ(lb.MaxPressure, 30000);
    EXPECT_EQ(lb.Hydraulic.Valve[0].Type, QStringLiteral("TRV"));
}

// --- Pipe section -------------------------------------------------------------------

TEST_F(ElementStreamTest, ASectionRoundTripsInEveryVersion)
{
    const TNormalSection s = SampleSection();
    const QByteArray bytes = Stored(s);
    // Version 54 (0x36), chunk 1, its length of 2 bytes, then the flags with the value 5.
    EXPECT_EQ(bytes.left(8), Hex("3600 0100 0200 0500"));
    EXPECT_EQ(Loaded<TNormalSection>(bytes, s.GetName()), s);

    // Versions 50 to 53 hold hydraulic records 256 to 259.
    for (const auto &[version, prefix] : {std::pair{qint16(50), true}, std::pair{qint16(51), true},
                                          std::pair{qint16(52), false}, std::pair{qint16(53), false}}) {
        RecordBytes fields;
        // The flags are the one field of chunk 1; everything else in a section is in its hydraulic
        // record.
        fields.Short(3);
        bool ok = false;
        TNormalSection old =
            Loaded<TNormalSection>(OldElementRecord(version, fields, prefix), QString::fromUtf16(u"A\u2014B"), &ok);
        ASSERT_TRUE(ok) << version;
        EXPECT_EQ(old.Flags, 3);
        // The loaded record must carry the section's kind.
        EXPECT_EQ(old.Hydraulic.Kind, KindNormalSection);
        EXPECT_EQ(old.Hydraulic.Tube.RecommendedSize, QStringLiteral("DN20"));
        EXPECT_FLOAT_EQ(old.Hydraulic.Tube.Length, 12);
        EXPECT_EQ(old.Hydraulic.ConnectionPoint[1].GetName(), prefix ? QStringLiteral("$RB") : QStringLiteral("B"));
    }
}

TEST_F(ElementStreamTest, ASectionsXmlRoundTrips)
{
    const TNormalSection s = SampleSection();
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    TNormalSection(s).WriteXML(doc.DocumentElement(), QStringLiteral("Hálózat"));
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32NormalSection"));
    ASSERT_TRUE(node);
    // Read from the written XML itself, so that a mistake made alike in writing and reading cannot
    // hide.
    EXPECT_EQ(node.ChildElement(QStringLiteral("Flags")).Text(), QStringLiteral("5"));
    TNormalSection back;
    QString path;
    ASSERT_TRUE(back.ReadXML(node, path));
    EXPECT_EQ(back.GetName(), s.GetName());
    EXPECT_EQ(back.Flags, 5);
    // Pipe and valves are compared as whole structures, the heating block by its volume.
    EXPECT_EQ(back.Hydraulic.Tube, s.Hydraulic.Tube);
    EXPECT_EQ(back.Hydraulic.Valve, s.Hydraulic.Valve);
    EXPECT_FLOAT_EQ(back.Hydraulic.Modes[0].Volume, s.Hydraulic.Modes[0].Volume);
}

// --- Clipboard ----------------------------------------------------------------------

TEST_F(ElementStreamTest, EveryElementPastesBackFromItsNativePart)
{
    TClipboardStream clip(true);
    TNormalPoint point = SamplePoint();
    TPressureDifference regulator = SampleRegulator();
    TPressureLimiter limiter = SampleLimiter();
    TNormalSection section = SampleSection();
    std::vector<qint64> starts;
    for (DBItem *item : std::initializer_list<DBItem *>{&point, &regulator, &limiter, &section}) {
        starts.push_back(clip.Native.Size());
        // The four native parts are appended to one stream, one directly after the other.
        ASSERT_TRUE(item->CopyToClipboard(clip, nullptr));
    }
    // Writing has left the position at the end, so it goes back to the start before pasting. The
    // elements must then be pasted in the order they were copied, since each one continues where
    // the last stopped.
    clip.SeekNative(0);
    TNormalPoint p;
    TPressureDifference r;
    TPressureLimiter l;
    TNormalSection s;
    ASSERT_TRUE(p.PasteFromClipboard(clip));
    ASSERT_TRUE(r.PasteFromClipboard(clip));
    ASSERT_TRUE(l.PasteFromClipboard(clip));
    ASSERT_TRUE(s.PasteFromClipboard(clip));
    // Each paste has to read exactly its own part; a byte too few or too many would upset the next
    // element or leave a remainder here.
    EXPECT_EQ(clip.Native.Position(), clip.Native.Size());
    // The copies are calculated first; what they stored comes back.
    EXPECT_EQ(p, point);
    EXPECT_EQ(r, regulator);
    EXPECT_EQ(l, limiter);
    EXPECT_EQ(s, section);
}

TEST_F(ElementStreamTest, ACutNativePartPastesNothing)
{
    // The factories return new objects through the base class, so one loop can cover all four
    // element types. Each result goes straight into a unique_ptr, which owns it.
    for (const std::function<DBItem *()> &make : std::vector<std::function<DBItem *()>>{
             [] { return new TNormalPoint(SamplePoint()); }, [] { return new TPressureDifference(SampleRegulator()); },
             [] { return new TPressureLimiter(SampleLimiter()); }, [] { return new TNormalSection(SampleSection()); }}) {
        std::unique_ptr<DBItem> item(make());
        TClipboardStream clip;
        ASSERT_TRUE(item->CopyToClipboard(clip, nullptr));
        TClipboardStream cut;
        // The last 12 bytes are missing, so the beginning of the part is still valid and the
        // reader finds out about the cut near the end. The paste must report false even then.
        cut.Native.SetData(clip.Native.Data().left(clip.Native.Size() - 12));
        std::unique_ptr<DBItem> target(make());
        EXPECT_FALSE(target->PasteFromClipboard(cut));
    }
}
