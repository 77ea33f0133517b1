/*
 * Pins how FormatText fills %s and %d from a list of strings, and how PlaceholdersOf reduces a
 * text to its placeholder letters.
 */
#include "lang/text_format.h"

#include <gtest/gtest.h>
#include <vector>

namespace quorl {
namespace {

TEST(TextFormat, PlaceholdersTakeArgumentsInOrder) {
    // Arguments are plain strings, so %d accepts "alpha" as readily as "7"; only the position
    // counts.
    const std::vector<std::string> two = {"alpha", "7"};
    struct Case {
        const char* format;
        const char* want;
    } cases[] = {
        {"Interval: %d min", "Interval: alpha min"},
        {"%s or %s?", "alpha or 7?"},
        {"%d%%", "alpha%"},
        {"no placeholders", "no placeholders"},
        // Hostile texts: nothing but %s/%d/%% is read, the rest shows as it stands.
        {"%s%n%x%p%5s%.3d", "alpha%n%x%p%5s%.3d"},
        {"%s %s %s %s", "alpha 7 %s %s"}, // more placeholders than arguments
        {"100%", "100%"},
        {"%", "%"},
        {"%%s", "%s"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.format, two), c.want) << c.format;
}

TEST(TextFormat, ArgumentsAreNeverFormatted) {
    const std::vector<std::string> args = {"%s%d%n", "$D"};
    // Inserted text is not scanned again, or the "%s" inside the first argument would use up the
    // second.
    EXPECT_EQ(FormatText("[%s] [%s]", args), "[%s%d%n] [$D]");
    EXPECT_EQ(FormatText("%s", {}), "%s");
}

TEST(TextFormat, PlaceholderSignature) {
    // "%%" is skipped as a pair; "%n" and the last "%" add no letter.
    EXPECT_EQ(PlaceholdersOf("Try %s instead of %s? %d%% done, %n %"), "ssd");
    EXPECT_EQ(PlaceholdersOf("%%s"), "");
}

} // namespace
} // namespace quorl
