// FuzzEntries: how a file becomes the lines the stored-dictionary and command-line entries read.
#include <gtest/gtest.h>

#include "fuzz/FuzzEntries.h"

TEST(FuzzEntriesTest, LinesEndAtLineBreaksAndKeepEmptyLinesBetween) {
    struct Case {
        std::string_view input;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"--headless", {"--headless"}},
        {"--size\n1080x1920\n", {"--size", "1080x1920"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {std::string_view("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FuzzEntries::Lines(c.input), c.lines) << testing::PrintToString(std::string(c.input));
}

TEST(FuzzEntriesTest, EveryTargetIsFoundByItsName) {
    ASSERT_EQ(FuzzEntries::Targets().size(), 5u);
    for (const FuzzEntries::Target& target : FuzzEntries::Targets()) EXPECT_EQ(FuzzEntries::Find(target.name), &target);
    EXPECT_EQ(FuzzEntries::Find("no_such_target"), nullptr);
}
