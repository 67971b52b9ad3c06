/*
 * Checks the renovation documents and the renovation passport of a building in their stream, XML
 * and certificate forms. HandMadeRenoDoc spells out the stored bytes independently of the writer,
 * so reading and writing are each held to a fixed layout, first on the classes alone and then
 * inside a building's chunks 66 and 67. ChildTexts flattens an XML element into one string, which
 * lets the certificate tests compare structure, order and omissions at once. The building tests at
 * the end also cover files that carry the stream forms in base64 within XML.
 */
#include "model/buildings/Building.h"
#include "model/buildings/RenoDoc.h"
#include "model/buildings/RenoPassport.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// ScriptedPrompts records the messages raised during a test, so tests can check both that a
// warning appeared and that none did.
class RenoDocTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts prompts;
};

// The title is made from the item number and the flags default to 6, the same value a new proposal
// has.
TRenoDocItem Proposal(qint16 group, qint16 item, qint16 flags = 6, const char *description = "")
{
    TRenoDocItem p;
    p.Title = QStringLiteral("T%1").arg(item);
    p.Description = QString::fromUtf8(description);
    p.GroupID = group;
    p.ItemID = item;
    p.Flags = flags;
    return p;
}

// A document's stream form written value by value, as files hold it: the
// header chunk, the item chunks, an end tag.
QByteArray HandMadeRenoDoc(bool withUnknownChunk)
{
    // The body goes into its own stream first, because its length has to be written ahead of it.
    // Tag and length are shorts, and the length counts the content only.
    auto chunk = [](MyMemoryStream &out, qint16 tag, const std::function<void(MyMemoryStream &)> &body) {
        MyMemoryStream b;
        body(b);
        StreamWriteShort(out, tag);
        StreamWriteShort(out, qint16(b.Data().size()));
        out.WriteBuffer(b.Data().constData(), b.Data().size());
    };
    MyMemoryStream s;
    // Header chunk, tag 1: type, ID and comment.
    chunk(s, 1, [](MyMemoryStream &b) {
        StreamWriteShort(b, 2);
        b.WriteString(QStringLiteral("HMV-1"));
        b.WriteString(QStringLiteral("tároló"));
    });
    // An integer under a tag the reader does not know, placed between header and item so that a
    // wrong skip would spoil the item after it.
    if (withUnknownChunk)
        chunk(s, 9, [](MyMemoryStream &b) { StreamWriteInt(b, 77); });
    // Item chunk, tag 3: title, description, group, item and flags, in this order.
    chunk(s, 3, [](MyMemoryStream &b) {
        b.WriteString(QStringLiteral("Csere; Indirekt tároló"));
        b.WriteString(QStringLiteral("200 l"));
        StreamWriteShort(b, 3);
        StreamWriteShort(b, 30);
        StreamWriteShort(b, 4);
    });
    // The end tag is a bare zero short with no length after it.
    StreamWriteShort(s, 0);
    return s.Data();
}

// Writes a leaf as Name=text and an element with children as Name{...}, recursively. An element
// that is present but empty shows as "Name=", which keeps it distinct from one that was left out.
// Attributes do not appear.
QString ChildTexts(const XmlNode &node)
{
    QStringList parts;
    for (const XmlNode &c : node.ChildElements())
        parts << (c.ChildElements().isEmpty() ? c.Name() + QLatin1Char('=') + c.Text()
                                               : c.Name() + QLatin1Char('{') + ChildTexts(c) + QLatin1Char('}'));
    return parts.join(QLatin1Char(' '));
}

// The Proposal element's children as UTF-8 text.
std::string CertificateText(const TRenoDoc &doc, int quality, QStringList *warnings = nullptr)
{
    XmlDocument xml;
    xml.Create(QStringLiteral("R"));
    const XmlNode proposal = doc.WriteCertificateXML(xml.DocumentElement(), quality, warnings);
    EXPECT_EQ(proposal.Name(), QStringLiteral("Proposal"));
    return ChildTexts(proposal).toStdString();
}

} // namespace

TEST_F(RenoDocTest, NewDocumentAndProposalDefaultsAndRowTexts)
{
    const TRenoDoc doc;
    EXPECT_EQ(doc.Type, 0);
    EXPECT_TRUE(doc.ID.isEmpty() && doc.Comment.isEmpty() && doc.Items.isEmpty());
    // Group and item start at -1, the value that stands for no group in the certificate tests
    // below.
    const TRenoDocItem item;
    EXPECT_EQ(item.GroupID, -1);
    EXPECT_EQ(item.ItemID, -1);
    EXPECT_EQ(item.Flags, 6);

    // Flag 2 puts a plus in the first column and flag 4 one in the second; 6 sets both. The tabs
    // stay even when a mark is missing, so the text keeps its column.
    const std::pair<qint16, const char *> rows[] = {
        {6, "+\t+\tT : D"}, {2, "+\t\tT : D"}, {4, "\t+\tT : D"}, {0, "\t\tT : D"}};
    for (const auto &[flags, text] : rows) {
        TRenoDocItem p;
        p.Title = QStringLiteral("T");
        p.Description = QStringLiteral("D");
        p.Flags = flags;
        EXPECT_EQ(p.GetRowText(), QLatin1String(text)) << flags;
    }
}

TEST_F(RenoDocTest, StreamFormReadsTheStoredLayoutAndWritesItBack)
{
    MyMemoryStream in(HandMadeRenoDoc(false));
    TRenoDoc doc;
    doc.ReadFromStream(in);
    // The end tag has been consumed too, so whatever follows the document in a larger stream can
    // be read next.
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(doc.Type, 2);
    EXPECT_EQ(doc.ID, QStringLiteral("HMV-1"));
    EXPECT_EQ(doc.Comment, QStringLiteral("tároló"));
    ASSERT_EQ(doc.Items.size(), 1);
    const TRenoDocItem &p = doc.Items[0];
    EXPECT_EQ(p.Title, QStringLiteral("Csere; Indirekt tároló"));
    EXPECT_EQ(p.Description, QStringLiteral("200 l"));
    EXPECT_EQ(p.GroupID, 3);
    EXPECT_EQ(p.ItemID, 30);
    EXPECT_EQ(p.Flags, 4);

    MyMemoryStream out;
    doc.WriteToStream(out);
    // Byte equality with the hand-made form pins the written layout, which a mere write and read
    // round trip would not do.
    EXPECT_EQ(out.Data(), HandMadeRenoDoc(false));

    // A chunk of a newer version is skipped by its length.
    MyMemoryStream newer(HandMadeRenoDoc(true));
    TRenoDoc skipped;
    skipped.ReadFromStream(newer);
    // The unknown chunk leaves no trace: the result equals the document read without it.
    EXPECT_EQ(skipped, doc);
}

TEST_F(RenoDocTest, DamagedStreamsRaiseTheReadError)
{
    const QByteArray whole = HandMadeRenoDoc(false);
    // Without the end tag, cut inside a chunk, and a length past the end.
    QByteArray longChunk = whole;
    // Byte 2 is the low byte of the header chunk's length, right after the two-byte tag. It
    // becomes 112, more than the bytes that are left.
    longChunk[2] = char(0x70);
    // Cutting two bytes removes just the end tag, so a document with complete chunks is still
    // refused without it. Nine bytes end inside the header chunk.
    for (const QByteArray &bytes : {whole.left(whole.size() - 2), whole.left(9), longChunk}) {
        MyMemoryStream in(bytes);
        TRenoDoc doc;
        EXPECT_THROW(doc.ReadFromStream(in), Exception) << bytes.size();
    }
    // Two bytes are too few for the three strings of a passport.
    MyMemoryStream passport(QByteArray("\x02\x00", 2));
    TRenoPassport p;
    EXPECT_THROW(p.ReadFromStream(passport), Exception);
}

TEST_F(RenoDocTest, XmlFormTakesWhatIsPresent)
{
    TRenoDoc doc;
    doc.Type = 3;
    doc.ID = QStringLiteral("H<1>");
    // Holds characters that XML must escape, and a CR LF. A parser turns a raw CR LF into a single
    // LF, so the comparison below also shows that the carriage return survives.
    doc.Comment = QStringLiteral("a & \"b\"\r\nc");
    // The second proposal has no group and an empty description, and both must survive the round
    // trip.
    doc.Items = {Proposal(1, 22, 2, "fan-coil"), Proposal(-1, 9, 4)};
    XmlDocument xml;
    xml.Create(QStringLiteral("Kalvend32Project"));
    doc.WriteXML(xml.DocumentElement());
    XmlDocument file;
    ASSERT_TRUE(file.Parse(xml.Save()));
    const XmlNode element = file.DocumentElement().ChildElement(QStringLiteral("RenoDoc"));
    EXPECT_EQ(element.Attribute(QStringLiteral("Type")), QStringLiteral("3"));
    EXPECT_EQ(element.ChildElements().size(), 2);
    EXPECT_EQ(element.ChildElements()[0].Attribute(QStringLiteral("GroupID")), QStringLiteral("1"));
    TRenoDoc back;
    back.ReadXML(element);
    EXPECT_EQ(back, doc);

    // Missing attributes keep the defaults; other children are passed over.
    XmlDocument partial;
    ASSERT_TRUE(partial.Parse("<RenoDoc ID=\"X\"><RenoDocItem ItemID=\"5\"/><Other/></RenoDoc>"));
    TRenoDoc read;
    read.ReadXML(partial.DocumentElement());
    EXPECT_EQ(read.Type, 0);
    EXPECT_EQ(read.ID, QStringLiteral("X"));
    // The Other element does not become an item.
    ASSERT_EQ(read.Items.size(), 1);
    EXPECT_EQ(read.Items[0].ItemID, 5);
    EXPECT_EQ(read.Items[0].GroupID, -1);
    EXPECT_EQ(read.Items[0].Flags, 6);
}

TEST_F(RenoDocTest, TitleAndSwap)
{
    TestLanguages languages;
    // The document type is the offset of its text, so type 4 needs IDS_RENODOCTYPES+4.
    languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_RENODOCTYPES+4", "beépített világítás"}});
    languages.Install();
    TRenoDoc doc;
    doc.Type = 4;
    doc.ID = QStringLiteral("V-2");
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("V-2 (beépített világítás)"));
    doc.Items = {Proposal(0, 1), Proposal(0, 2), Proposal(0, 3)};
    // Swapping 0 and 2 turns 1, 2, 3 into 3, 2, 1. Index 3 equals the size, so the second call
    // must leave item 2 in the middle.
    doc.SwapItems(0, 2);
    doc.SwapItems(1, 3); // past the end: nothing
    EXPECT_EQ(doc.Items[0].ItemID, 3);
    EXPECT_EQ(doc.Items[1].ItemID, 2);
    EXPECT_EQ(doc.Items[2].ItemID, 1);
}

TEST_F(RenoDocTest, CertificateElementGroupsTheProposals)
{
    TRenoDoc doc;
    doc.Type = TRenoDoc::Heating;
    doc.Comment = QStringLiteral("régi kazán");
    // The list mixes the groups on purpose: 2, 0, none, 0. The certificate gathers the proposals
    // by group in ascending order, so group 0 comes first with items 0 and 7, then group 2. The
    // ungrouped one follows last, without a ModernisationCategory.
    doc.Items = {Proposal(2, 28, 2, "hővisszanyerő"), Proposal(0, 0, 6), Proposal(-1, 12, 4, "termosztát"),
                 Proposal(0, 7, 4)};
    // Flag 2 becomes IsGoodLevel and flag 4 IsExcellentLevel, so 6 gives true for both. An empty
    // description writes no Description element. Quality 2 is written as Average.
    EXPECT_EQ(CertificateText(doc, 2),
              "BuildingServiceSystemType=HeatingSystem "
              "ActualEnergeticQuality{Quality=Average Note=régi kazán} "
              "RecommendedModernisations{"
              "RecommendedModernisation{ModernisationCategory=HeatGeneratorReplacement SystemElements{"
              "SystemElement{Name=CondensingBoiler IsGoodLevel=true IsExcellentLevel=true} "
              "SystemElement{Name=PelletBurningBoiler IsGoodLevel=false IsExcellentLevel=true}}} "
              "RecommendedModernisation{ModernisationCategory=HeatRecoveryDistributionStorageControlEmitter "
              "SystemElements{SystemElement{Name=HeatRecoveryInstallation Description=hővisszanyerő "
              "IsGoodLevel=true IsExcellentLevel=false}}} "
              "RecommendedModernisation{SystemElements{SystemElement{Name=Regulation Description=termosztát "
              "IsGoodLevel=false IsExcellentLevel=true}}}}");

    // With an ungrouped proposal first, the ungrouped ones come first.
    doc.Items.move(2, 0);
    // The list now starts with the ungrouped proposal, followed by groups 2, 0 and 0. Only the
    // place of the ungrouped block changes.
    const std::string ungroupedFirst = CertificateText(doc, 2);
    EXPECT_NE(ungroupedFirst.find("RecommendedModernisations{RecommendedModernisation{SystemElements{"
                                  "SystemElement{Name=Regulation"),
              std::string::npos)
        << ungroupedFirst;
    // Group 0 still precedes group 2, although group 2 stands earlier in the list.
    EXPECT_LT(ungroupedFirst.find("HeatGeneratorReplacement"), ungroupedFirst.find("HeatRecoveryDistribution"));
}

TEST_F(RenoDocTest, CertificateElementOfOtherAndEmptyDocuments)
{
    TRenoDoc doc;
    // An empty comment writes no Note, but RecommendedModernisations is written even without
    // proposals.
    EXPECT_EQ(CertificateText(doc, 0),
              "BuildingServiceSystemType=HeatingSystem ActualEnergeticQuality{Quality=Bad} RecommendedModernisations=");
    doc.Type = TRenoDoc::Other;
    doc.Comment = QStringLiteral("nem kerül ki");
    doc.Items = {Proposal(-1, 57, 2)};
    // For type Other the whole ActualEnergeticQuality element is left out, and with it the
    // comment; the quality passed in has no effect.
    EXPECT_EQ(CertificateText(doc, 4),
              "BuildingServiceSystemType=Other RecommendedModernisations{RecommendedModernisation{SystemElements{"
              "SystemElement{Name=WaterSavingFixtures IsGoodLevel=true IsExcellentLevel=false}}}}");
}

TEST_F(RenoDocTest, CertificateElementLeavesUnknownCodesOutWithAWarning)
{
    TRenoDoc doc;
    doc.Type = TRenoDoc::Cooling;
    // Only the last proposal has a known group and a known item. Group 4 and group -2 are unknown,
    // since only -1 means ungrouped; items 58 and -1 have no name.
    doc.Items = {Proposal(4, 1), Proposal(0, 58), Proposal(1, -1), Proposal(-2, 1), Proposal(1, 13)};
    QStringList warnings;
    // The unknown quality leaves an empty element behind. Group 0 disappears entirely, because its
    // only proposal, item 58, could not be written.
    EXPECT_EQ(CertificateText(doc, 5, &warnings),
              "BuildingServiceSystemType=CoolingSystem ActualEnergeticQuality= RecommendedModernisations{"
              "RecommendedModernisation{ModernisationCategory=HeatDistributionStorageControlEmitter SystemElements{"
              "SystemElement{Name=Adjustment IsGoodLevel=true IsExcellentLevel=true}}}}");
    // The order is part of the check: first the quality, then the groups in list order, and the
    // item names last, as the groups are written. A proposal dropped for its group gets no second
    // warning for its item.
    EXPECT_EQ(warnings, (QStringList{QStringLiteral("IDS_REGISTRYCODEMISSING Quality (5)"),
                                     QStringLiteral("IDS_REGISTRYCODEMISSING ModernisationCategory (4)"),
                                     QStringLiteral("IDS_REGISTRYCODEMISSING ModernisationCategory (-2)"),
                                     QStringLiteral("IDS_REGISTRYCODEMISSING Name (58)"),
                                     QStringLiteral("IDS_REGISTRYCODEMISSING Name (-1)")}));
}

TEST_F(RenoDocTest, FindingDocumentsOfAType)
{
    Building b;
    TRenoDoc first, second;
    first.Type = second.Type = TRenoDoc::HotWater;
    first.ID = QStringLiteral("1");
    second.ID = QStringLiteral("2");
    b.RenoDocs = {first, second};
    ASSERT_NE(b.FindRenoDoc(TRenoDoc::HotWater), nullptr);
    // With two documents of the same type the first in the list is returned.
    EXPECT_EQ(b.FindRenoDoc(TRenoDoc::HotWater)->ID, QStringLiteral("1"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    // A missing document of type Other is accepted silently, while the missing lighting document
    // below raises a message. Both return null, so callers have to check the result.
    EXPECT_EQ(b.FindRenoDoc(TRenoDoc::Other), nullptr);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(b.FindRenoDoc(TRenoDoc::Lighting), nullptr);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_NEEDRENODOCTYPE")));
    EXPECT_TRUE(prompts.Messages[0].Flags & MB_ICONEXCLAMATION);
}

TEST_F(RenoDocTest, PassportForms)
{
    // Contains an empty line, a trailing space and a bare LF. The stream form must keep them as
    // they are, while the XML form tidies them up.
    TRenoPassport p{QStringLiteral("a\r\n\r\nb "), QStringLiteral("x\ny"), QString()};
    MyMemoryStream out;
    p.WriteToStream(out);
    MyMemoryStream in(out.Data());
    TRenoPassport streamed;
    streamed.ReadFromStream(in);
    EXPECT_EQ(streamed, p);
    EXPECT_EQ(in.Position(), in.Size());

    // The XML reader trims the lines and drops the empty ones.
    XmlDocument xml;
    xml.Create(QStringLiteral("Kalvend32Project"));
    p.WriteXML(xml.DocumentElement());
    XmlDocument file;
    ASSERT_TRUE(file.Parse(xml.Save()));
    TRenoPassport back;
    back.ReadXML(file.DocumentElement().ChildElement(QStringLiteral("RenoPassport")));
    EXPECT_EQ(back.SequenceOfModernisationMeasures, QStringLiteral("a\r\nb"));
    // Lines are joined again with CR LF, so the bare LF of the source does not come back.
    EXPECT_EQ(back.OtherBenefitsOfModernisation, QStringLiteral("x\r\ny"));
    EXPECT_TRUE(back.AvoidingRisks.isEmpty());

    XmlDocument registry;
    registry.Create(QStringLiteral("R"));
    // A passport without texts still writes its element, only without children.
    TRenoPassport().WriteCertificateXML(registry.DocumentElement());
    // The second text consists of white space only and is left out like an empty one. The other
    // two are written with their line breaks unchanged.
    TRenoPassport{QStringLiteral("1. fűtés\r\n2. ablak"), QStringLiteral(" \r\n "), QStringLiteral("x\ny")}
        .WriteCertificateXML(registry.DocumentElement());
    const QList<XmlNode> passports = registry.DocumentElement().ChildElements();
    ASSERT_EQ(passports.size(), 2);
    EXPECT_EQ(passports[0].Name(), QStringLiteral("RenovationPassport"));
    EXPECT_TRUE(passports[0].ChildElements().isEmpty());
    EXPECT_EQ(ChildTexts(passports[1]),
              QStringLiteral("SequenceOfModernisationMeasures=1. fűtés\r\n2. ablak AvoidingRisks=x\ny"));
    // The lengths of the three texts are added: 2 + 1 + 2 = 5.
    EXPECT_EQ(TRenoPassport({QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("de")}).Length(), 5);
}

TEST_F(RenoDocTest, BuildingStreamReadsTheStoredChunksIntoTheClasses)
{
    // A building body as files hold it, with a document chunk and a passport
    // chunk in their stored layout.
    MyMemoryStream empty;
    Building().Save(empty, false);
    QByteArray body = empty.Data();
    // Without its end tag the body can take further chunks; a new end tag is written after them.
    body.chop(2); // the end tag
    MyMemoryStream extra;
    const QByteArray doc = HandMadeRenoDoc(false);
    StreamWriteShort(extra, 66);
    StreamWriteShort(extra, qint16(doc.size()));
    extra.WriteBuffer(doc.constData(), doc.size());
    MyMemoryStream passport;
    // The passport chunk is three strings in a row, with no inner tags and no end tag, unlike the
    // document chunk.
    for (const char *text : {"első", "második", "harmadik"})
        passport.WriteString(QString::fromUtf8(text));
    StreamWriteShort(extra, 67);
    StreamWriteShort(extra, qint16(passport.Data().size()));
    extra.WriteBuffer(passport.Data().constData(), passport.Data().size());
    StreamWriteShort(extra, 0);
    body += extra.Data();

    MyMemoryStream in(body);
    Building b;
    ASSERT_TRUE(b.Load(in, 0));
    ASSERT_EQ(b.RenoDocs.size(), 1);
    EXPECT_EQ(b.RenoDocs[0].ID, QStringLiteral("HMV-1"));
    ASSERT_EQ(b.RenoDocs[0].Items.size(), 1);
    EXPECT_EQ(b.RenoDocs[0].Items[0].ItemID, 30);
    // The third string lands in the third field, which shows that the order of the fields is kept.
    EXPECT_EQ(b.RenoPassport.AvoidingRisks, QStringLiteral("harmadik"));

    // Written again, the building holds the same chunk bytes.
    MyMemoryStream again;
    b.Save(again, false);
    // Tag 66 is 0x42 as a little-endian short. The length is written here as its low byte and a
    // zero, which fits only while the document is shorter than 256 bytes.
    EXPECT_TRUE(again.Data().contains(QByteArray("\x42\x00", 2) + char(doc.size()) + '\0' + doc));

    // A document chunk without its end tag stays within its chunk and
    // raises the read error.
    QByteArray damaged = empty.Data();
    damaged.chop(2);
    MyMemoryStream cut;
    StreamWriteShort(cut, 66);
    // The chunk length matches the shortened content, so the building's own chunks are intact. The
    // next two bytes are the building's end tag, a zero short just like the one the document
    // lacks; a reader that ran past its chunk would take it and report no error.
    StreamWriteShort(cut, qint16(doc.size() - 2));
    cut.WriteBuffer(doc.constData(), doc.size() - 2);
    StreamWriteShort(cut, 0);
    damaged += cut.Data();
    MyMemoryStream damagedIn(damaged);
    Building d;
    EXPECT_THROW(d.Load(damagedIn, 0), Exception);
}

TEST_F(RenoDocTest, BuildingXmlHoldsTheElementsAndReadsTheOlderChunks)
{
    Building b;
    TRenoDoc doc;
    doc.Type = TRenoDoc::Lighting;
    doc.ID = QStringLiteral("V-1");
    doc.Items = {Proposal(-1, 24, 2, "LED")};
    // The second document is entirely default, to show that an empty one is stored and read back
    // as well.
    b.RenoDocs = {doc, TRenoDoc()};
    b.RenoPassport = {QStringLiteral("lépés 1\r\nlépés 2"), QString(), QStringLiteral("kockázat")};
    XmlDocument xml;
    xml.Create(QStringLiteral("Kalvend32Project"));
    b.WriteXML(xml.DocumentElement(), QString(), TProjektOptions());
    XmlDocument file;
    ASSERT_TRUE(file.Parse(xml.Save()));
    const XmlNode element = file.DocumentElement().ChildElement(QStringLiteral("Kalvend32Building"));
    const XmlNode epbd = element.ChildElement(QStringLiteral("EPBD"));
    const QList<XmlNode> children = epbd.ChildElements();
    ASSERT_GE(children.size(), 3);
    // The documents and then the passport are the last children of EPBD. Counting from the end
    // keeps the check independent of the elements before them.
    EXPECT_EQ(children[children.size() - 3].Name(), QStringLiteral("RenoDoc"));
    EXPECT_EQ(children[children.size() - 2].Name(), QStringLiteral("RenoDoc"));
    EXPECT_EQ(children.last().Name(), QStringLiteral("RenoPassport"));
    // The documents must not be stored a second time as a chunk in the older way.
    EXPECT_FALSE(xml.Save().contains("List=\"RenoDocs\""));
    Building back;
    QString path;
    ASSERT_TRUE(back.ReadXML(element, path));
    EXPECT_EQ(back.RenoDocs, b.RenoDocs);
    EXPECT_EQ(back.RenoPassport, b.RenoPassport);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // Files of earlier versions carry the stream forms as stored chunks.
    MyMemoryStream passport;
    // The passport's own stream form serves as chunk content; the document next to it is the
    // hand-made one.
    TRenoPassport{QStringLiteral("régi"), QString(), QString()}.WriteToStream(passport);
    const QByteArray older = "<Kalvend32Building><StoredLists><Chunk List=\"RenoDocs\" Tag=\"66\">" +
                             HandMadeRenoDoc(false).toBase64() + "</Chunk><Chunk List=\"RenoPassport\" Tag=\"67\">" +
                             passport.Data().toBase64() + "</Chunk></StoredLists></Kalvend32Building>";
    XmlDocument olderFile;
    ASSERT_TRUE(olderFile.Parse(older));
    Building old;
    // The older chunks must fill the same fields as the elements do, and again without a message
    // to the user.
    ASSERT_TRUE(old.ReadXML(olderFile.DocumentElement(), path));
    ASSERT_EQ(old.RenoDocs.size(), 1);
    EXPECT_EQ(old.RenoDocs[0].ID, QStringLiteral("HMV-1"));
    EXPECT_EQ(old.RenoPassport.SequenceOfModernisationMeasures, QStringLiteral("régi"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
}
