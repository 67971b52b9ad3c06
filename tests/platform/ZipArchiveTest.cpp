// The archive reader's limit on what an archive unpacks to as a whole: the
// sizes its directory states together, and the bytes inflated since it was
// opened.

#include "platform/ZipArchive.h"

#include "support/SharedStreamZip.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr qint64 MB = qint64(1) << 20;

// 60 entries over one stream of 8 MB: 480 MB stated, a few kilobytes on disk.
TEST(ZipArchiveTest, EntriesSharingOneStreamArePassedOverTheCatalogueLimitByTheirStatedSizes)
{
    const QByteArray bomb = SharedStreamZip(60, 8 * MB);
    EXPECT_LT(bomb.size(), 64 * 1024);
    TZipArchive plain;
    ASSERT_TRUE(plain.Open(bomb));
    ASSERT_EQ(plain.Count(), 60);
    EXPECT_EQ(plain.Entry(59).UncompressedSize, 8 * MB);
    EXPECT_FALSE(plain.OverTotal());

    TZipArchive capped;
    QString error;
    EXPECT_FALSE(capped.Open(bomb, &error, TZipArchive::CatalogueTotalLimit));
    EXPECT_TRUE(capped.OverTotal());
    EXPECT_FALSE(capped.IsOpen());
    EXPECT_EQ(capped.Unpacked(), 0) << "refused before anything is inflated";
    EXPECT_TRUE(error.contains(QStringLiteral("256 MB"))) << error.toStdString();
}

// The limit is the sum over the entries; what Extract inflates counts
// against it across calls, the same entry read again too.
TEST(ZipArchiveTest, TheTotalLimitCountsEveryStatedSizeAndEveryInflatedByte)
{
    const QByteArray three = SharedStreamZip(3, MB);
    TZipArchive under;
    EXPECT_FALSE(under.Open(three, nullptr, 3 * MB - 1));
    EXPECT_TRUE(under.OverTotal());

    TZipArchive zip;
    ASSERT_TRUE(zip.Open(three, nullptr, 3 * MB));
    for (int round = 1; round <= 3; ++round) {
        const std::optional<QByteArray> bytes = zip.Extract(0, TZipArchive::DefaultLimit);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), MB);
        EXPECT_EQ(zip.Unpacked(), round * MB);
    }
    QString error;
    EXPECT_FALSE(zip.Extract(1, TZipArchive::DefaultLimit, &error));
    EXPECT_TRUE(zip.OverTotal());
    EXPECT_TRUE(error.contains(QStringLiteral("more than 3 MB"))) << error.toStdString();
    EXPECT_EQ(zip.Unpacked(), 3 * MB);

    // An entry's own limit is told apart from the total's.
    TZipArchive own;
    ASSERT_TRUE(own.Open(three, nullptr, 3 * MB));
    EXPECT_FALSE(own.Extract(0, MB / 2, &error));
    EXPECT_FALSE(own.OverTotal());
    EXPECT_EQ(error, QStringLiteral("entry too large"));
    // Without a total limit nothing is counted against one.
    TZipArchive free;
    ASSERT_TRUE(free.Open(three));
    for (int round = 0; round < 5; ++round)
        EXPECT_TRUE(free.Extract(round % 3, TZipArchive::DefaultLimit));
    EXPECT_EQ(free.Unpacked(), 5 * MB);
}

// The progress is told the entry's inflated bytes block by block, rising to
// its size; a progress that says stop gives the entry up at once, told apart
// from every other refusal, and the next entry reads whole again.
TEST(ZipArchiveTest, AProgressSeesEveryBlockAndCanGiveTheEntryUp)
{
    const QByteArray two = SharedStreamZip(2, 4 * MB);
    TZipArchive zip;
    ASSERT_TRUE(zip.Open(two, nullptr, TZipArchive::CatalogueTotalLimit));
    QList<qint64> seen;
    const std::optional<QByteArray> whole =
        zip.Extract(0, TZipArchive::DefaultLimit, nullptr, [&](qint64 inflated) { seen << inflated; return true; });
    ASSERT_TRUE(whole);
    EXPECT_FALSE(zip.Cancelled());
    ASSERT_GT(seen.size(), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.last(), 4 * MB);

    int calls = 0;
    QString error;
    EXPECT_FALSE(zip.Extract(1, TZipArchive::DefaultLimit, &error, [&](qint64) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(zip.Cancelled());
    EXPECT_FALSE(zip.OverTotal());
    EXPECT_EQ(error, QStringLiteral("cancelled"));
    EXPECT_LT(zip.Unpacked(), 5 * MB) << "no more than the blocks before the stop were inflated";

    EXPECT_TRUE(zip.Extract(1, TZipArchive::DefaultLimit));
    EXPECT_FALSE(zip.Cancelled());
}

} // namespace

// An entry is measured against what the archive states of it: a stream that
// unpacks to more or to less than its stated size, or to other bytes than
// its check sum states, is refused, each with its own fault.
TEST(ZipArchiveTest, AnEntryThatDisagreesWithItsStatedSizeOrCheckSumIsRefusedByItsFault)
{
    const QByteArray data = QByteArray("<Kalvend32Project>").repeated(200);
    const struct {
        const char *Name;
        qint64 Stated;
        quint32 CrcXor;
        TZipFault Fault;
        const char *Reason;
    } cases[] = {
        {"as stated", data.size(), 0, TZipFault::None, ""},
        {"longer than stated", data.size() - 100, 0, TZipFault::LongerThanStated, "more than the 3500 bytes"},
        {"shorter than stated", data.size() + 100, 0, TZipFault::ShorterThanStated, "3600 of the 3700 bytes"},
        {"a check sum that does not match", data.size(), 0x10, TZipFault::Checksum, "check sum does not match"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TZipArchive zip;
        ASSERT_TRUE(zip.Open(OneEntryZip("a.xml", data, c.Stated, ZipCrc(data) ^ c.CrcXor)));
        QString error;
        const std::optional<QByteArray> bytes = zip.Extract(0, TZipArchive::DefaultLimit, &error);
        EXPECT_EQ(zip.Fault(), c.Fault);
        if (c.Fault == TZipFault::None) {
            ASSERT_TRUE(bytes);
            EXPECT_EQ(*bytes, data);
            continue;
        }
        EXPECT_FALSE(bytes);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.Reason))) << error.toStdString();
    }
}
