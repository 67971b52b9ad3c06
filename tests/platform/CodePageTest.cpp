#include "platform/CodePage.h"

#include <gtest/gtest.h>

using CodePage::Id;

TEST(CodePage, HungarianLettersInEachCodePage)
{
    // ő and Ő, ű and Ű sit at different bytes in the three code pages.
    struct Case {
        Id cp;
        const char *bytes;
    } cases[] = {
        {Id::Windows1250, "\xF5\xD5\xFB\xDB"},
        {Id::Iso8859_2, "\xF5\xD5\xFB\xDB"},
        {Id::Oem852, "\x8B\x8A\xFB\xEB"},
    };
    const QString text = QString::fromUtf8("őŐűŰ");
    for (const Case &c : cases) {
        EXPECT_EQ(CodePage::Decode(c.cp, QByteArrayView(c.bytes)), text);
        EXPECT_EQ(CodePage::Encode(c.cp, text), QByteArray(c.bytes));
    }
}

TEST(CodePage, Windows1250DiffersFromLatin2)
{
    // 0x8A is Š in windows-1250 and a C1 control in ISO-8859-2; 0xA9 is © and Š.
    EXPECT_EQ(CodePage::Decode(Id::Windows1250, QByteArrayView("\x8A\xA9")), QString::fromUtf8("Š©"));
    EXPECT_EQ(CodePage::Decode(Id::Iso8859_2, QByteArrayView("\xA9")), QString::fromUtf8("Š"));
    EXPECT_EQ(CodePage::Decode(Id::Windows1250, QByteArrayView("\x80")), QString::fromUtf8("€"));
}

TEST(CodePage, UnmappableBecomesQuestionMark)
{
    bool lossless = true;
    EXPECT_EQ(CodePage::Encode(Id::Windows1250, QString::fromUtf8("a€ж"), &lossless), QByteArray("a\x80?"));
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(CodePage::CanEncode(Id::Iso8859_2, QString::fromUtf8("€")));
    EXPECT_TRUE(CodePage::CanEncode(Id::Windows1250, QString::fromUtf8("árvíztűrő tükörfúrógép")));
}

TEST(CodePage, UndefinedBytesRoundTrip)
{
    // 0x81 is undefined in windows-1250; it must survive a round trip.
    const QByteArray raw("\x81\x98");
    EXPECT_EQ(CodePage::Encode(Id::Windows1250, CodePage::Decode(Id::Windows1250, raw)), raw);
}

TEST(CodePage, NamesAsFilesDeclareThem)
{
    Id cp;
    ASSERT_TRUE(CodePage::FromName(u"ISO-8859-2", &cp));
    EXPECT_EQ(cp, Id::Iso8859_2);
    ASSERT_TRUE(CodePage::FromName(u"Windows-1250", &cp));
    EXPECT_EQ(cp, Id::Windows1250);
    EXPECT_FALSE(CodePage::FromName(u"UTF-8", &cp));
}
