/*
 * Checks an option set held as a single text, whose items are flags or name=value pairs divided by
 * a separator. Getters look an item up by name and fall back to the caller's default; setters
 * rewrite the text, so most checks on them compare Text as a whole.
 */
#include "core/HungarianLocale.h"
#include "core/StringOptions.h"

#include <gtest/gtest.h>

TEST(StringOptions, EmptySet)
{
    TStringOptionsClass o;
    EXPECT_EQ(o.Separator, ",");
    EXPECT_FALSE(o.HasOption("SetConnections"));
    EXPECT_FALSE(o.HasOption(""));
    EXPECT_EQ(o.GetValue("Size"), "");
    EXPECT_EQ(o.GetInt("Size", 7), 7);
    EXPECT_EQ(o.GetFloat("Size", 1.5f), 1.5f);
}

TEST(StringOptions, NamesIgnoreCase)
{
    TStringOptionsClass o("SetConnections,Size=12", ",");
    EXPECT_TRUE(o.HasOption("setconnections"));
    EXPECT_EQ(o.GetInt("SIZE", 0), 12);
    EXPECT_EQ(o.GetValue("SetConnections"), ""); // a flag has no value
    EXPECT_EQ(o.GetInt("SetConnections", 3), 3);
    // Names match as a whole; a mere beginning such as "Set" finds nothing.
    EXPECT_FALSE(o.HasOption("Set"));
}

TEST(StringOptions, ValuesAndSeparators)
{
    // The separator may be longer than one character. Blanks around the equals sign are not
    // removed, so the second item's name is "Name " with its blank.
    TStringOptionsClass o("Formula=a=b+c ;; Name = x ;; Last ", ";;");
    EXPECT_EQ(o.GetValue("formula"), "a=b+c"); // everything after the first "="
    EXPECT_TRUE(o.HasOption("Name ")); // items are trimmed, names are not cut at blanks
    EXPECT_FALSE(o.HasOption("Name"));
    EXPECT_TRUE(o.HasOption("Last")); // trimmed, since a separator came before it
    EXPECT_EQ(o.GetInt("Formula", -1), -1);

    TStringOptionsClass copy;
    copy.Assign(o);
    EXPECT_EQ(copy.Text, o.Text);
    // Assign brings the separator along; with the default comma the copied text would split
    // differently.
    EXPECT_EQ(copy.Separator, ";;");
}

TEST(StringOptions, FlagsOnceAndOffForAll)
{
    TStringOptionsClass o;
    o.SetFlag("SetConnections", true);
    o.SetFlag("setconnections", true);
    // Setting a flag that is already there changes nothing, not even its spelling.
    EXPECT_EQ(o.Text, "SetConnections");
    o.SetFlag("SetRadiatorConnections", true);
    EXPECT_EQ(o.Text, "SetConnections,SetRadiatorConnections");

    TStringOptionsClass dup("A,b=1,a,C,A=2", ",");
    dup.SetFlag("a", false);
    // Switching off removes all three entries of the name, whatever their case and whether or not
    // they have a value.
    EXPECT_EQ(dup.Text, "b=1,C");
    dup.SetValue("B", false, "ignored");
    EXPECT_EQ(dup.Text, "C");
    dup.SetFlag("C", false);
    EXPECT_EQ(dup.Text, "");
}

TEST(StringOptions, SetValueKeepsThePlace)
{
    TStringOptionsClass o("x,size=1,y,SIZE=2", ",");
    o.SetValue("Size", true, "12");
    // Both entries of the name are rewritten where they stand and take the new spelling; a name
    // not found is appended instead.
    EXPECT_EQ(o.Text, "x,Size=12,y,Size=12");
    o.SetValue("New", true, "a=b");
    EXPECT_EQ(o.Text, "x,Size=12,y,Size=12,New=a=b");
    EXPECT_EQ(o.GetValue("new"), "a=b");

    TStringOptionsClass empty;
    empty.SetValue("Only", true, "1");
    EXPECT_EQ(empty.Text, "Only=1");
}

TEST(StringOptions, FloatsAreExpressions)
{
    // Separated by semicolons because the comma is the decimal mark here: "1,5+2" gives 3.5.
    TStringOptionsClass o("Comma=2,5;Sum=1,5+2;Bad=x;Empty=", ";");
    EXPECT_EQ(o.GetFloat("Comma", 0), 2.5f);
    EXPECT_EQ(o.GetFloat("Sum", 0), 3.5f);
    EXPECT_EQ(o.GetFloat("Bad", -1), -1);
    EXPECT_EQ(o.GetFloat("Empty", -2), -2);

    HungarianLocale hu;
    TStringOptionsClass p("Point=0.25", ",");
    // While the Hungarian locale object lives, a decimal point must still be understood.
    EXPECT_EQ(p.GetFloat("Point", 0), 0.25f);
}
