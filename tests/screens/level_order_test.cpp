/*
 * Checks how a comma-separated text becomes the order of ten levels. The tests hand a text to
 * Split_Value_Call and read the outcome from Level, where places run from 1 to 10. A text is
 * either accepted or answered with the natural order 1 to 10, and Defaults_Applied tells the two
 * apart. A table pins single forms of input, and a seeded random run checks that ten distinct
 * levels come out whatever went in.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "screens/LevelScreen.h"

namespace {

// Uses a fresh Level_Order each time, because an object that has fallen back to the defaults keeps
// them.
std::array<int, 11> order_of(const std::string& text) {
    Level_Order o;
    o.Split_Value_Call(text);
    return o.Level;
}

bool is_default(const std::array<int, 11>& l) {
    for (int k = 1; k <= 10; ++k)
        if (l[size_t(k)] != k) return false;
    return true;
}

// Ten places holding ten different values within 1 to 10 must be a permutation, so no level is
// missing or doubled. Values out of range are left out and make the count fall short.
bool ten_distinct_levels(const std::array<int, 11>& l) {
    std::set<int> seen;
    for (int k = 1; k <= 10; ++k)
        if (l[size_t(k)] >= 1 && l[size_t(k)] <= 10) seen.insert(l[size_t(k)]);
    return seen.size() == 10;
}

// A text far longer than ten short tokens is malformed at once, however
// well formed its tokens are; one that fits is read as before.
TEST(Level_Order, AFarLongerTextIsRefused) {
    std::string order = "10,9,8,7,6,5,4,3,2,1";
    std::string huge = order;
    // The added numbers are all new, so neither a repeated nor an unreadable token can be the
    // reason for the refusal, only the length.
    for (int n = 11; n <= 20000; ++n) huge += "," + std::to_string(n);
    EXPECT_TRUE(is_default(order_of(huge)));
    std::string fits = order;
    // One step adds a comma and at most three digits here, so checking for 4 free characters keeps
    // the text within kMax_Text.
    for (int n = 11; fits.size() + 4 <= Level_Order::kMax_Text; ++n) fits += "," + std::to_string(n);
    EXPECT_EQ(order_of(fits)[1], 10);
}

TEST(Level_Order, AcceptsTheHostsOrderAndRejectsEverythingMalformed) {
    struct Case {
        const char* text;
        std::array<int, 11> want;  // {0} means the default order
    };
    // All zeros can stand for the default order, since no accepted order holds a 0 in places 1 to
    // 10.
    const std::array<int, 11> dflt{};
    const Case cases[] = {
        {"3,1,2,4,5,6,7,8,9,10", {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"10,9,8,7,6,5,4,3,2,1", {0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // An eleventh token only takes part in the repetition test.
        {"1,2,3,4,5,6,7,8,9,10,11", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"2,1,3,4,5,6,7,8,9,10,42,77", {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Leading zeros are the same number.
        {"03,1,2,4,5,6,7,8,9,010", {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"1,2,3,4,5,6,7,8,9", dflt},
        {"1,2,2,4,5,6,7,8,9,10", dflt},
        {"1,2,3,4,5,6,7,8,9,11", dflt},
        {"1,2,3,4,5,6,7,8,9,10,1", dflt},
        {"1, 2,3,4,5,6,7,8,9,10", dflt},
        {"", dflt},
        {"a,2,3,4,5,6,7,8,9,10", dflt},
        {"1,2,3,4,5,6,7,8,9,1O", dflt},
        {"-1,2,3,4,5,6,7,8,9,10", dflt},
        {"+1,2,3,4,5,6,7,8,9,10", dflt},
        {"1.,2,3,4,5,6,7,8,9,10", dflt},
        {"1,2,3,4,5,6,7,8,9,10;", dflt},
        // The forbidden non-ASCII characters, and any other non-ASCII byte.
        {"1,2,3,4,5,6,7,8,9,10\xe2\x88\x92", dflt},
        {"\xe2\x80\x98" "1,2,3,4,5,6,7,8,9,10", dflt},
        {"1,2,3,4,5,6,7,8,9,10\xe2\x80\x9d", dflt},
        {"1,2,3,4,5,6,7,8,9,10\xc3\xa9", dflt},
        // Once compared as text, these put one level in two places.
        {"1,2,3,4,5,6,7,8,9,09", dflt},
        {"1,2,3,4,5,6,7,8,\t9,10", dflt},
        {"1,2,3,4,5,6,7,8,9,10\n", dflt},
        {"1,2,3,4,5,6,7,8,9,10,", dflt},
        {",1,2,3,4,5,6,7,8,9,10", dflt},
        {"1,,2,3,4,5,6,7,8,9,10", dflt},
        {"0,2,3,4,5,6,7,8,9,10", dflt},
        // Overflow is malformed, not wrapped into range.
        {"4294967299,2,3,4,5,6,7,8,9,10", dflt},
        {"1,2,3,4,5,6,7,8,9,10,99999999999999999999999", dflt},
    };
    for (const Case& c : cases) {
        auto got = order_of(c.text);
        if (c.want == dflt)
            EXPECT_TRUE(is_default(got)) << '"' << c.text << '"';
        else
            EXPECT_EQ(got, c.want) << '"' << c.text << '"';
    }
}

TEST(Level_Order, DefaultsAreAppliedOnceAndNeverOverwritten) {
    Level_Order o;
    o.Split_Value_Call("x");
    ASSERT_TRUE(o.Defaults_Applied);
    // This text is well formed and would put level 3 first on a fresh object; here place 1 must
    // still hold 1.
    o.Split_Value_Call("3,1,2,4,5,6,7,8,9,10");
    EXPECT_TRUE(is_default(o.Level));
}

TEST(Level_Order, RandomTextsAlwaysEndInTenDistinctLevels) {
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937_64 rng(12345);
    const std::string alphabet = "0123456789,,,, -+.a\t\xe2\x80\x98\x99";
    int accepted = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        std::string s;
        if (i % 2 == 0) {
            // Near-valid: a shuffled order with a few mutations.
            std::array<int, 10> p{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
            std::shuffle(p.begin(), p.end(), rng);
            for (int k = 0; k < 10; ++k) s += (k ? "," : "") + std::to_string(p[size_t(k)]);
            // No mutation comes up about one time in three, so roughly 166,000 of the 500,000
            // shuffled orders stay intact, well above the 100,000 asked for below.
            int mutations = int(rng() % 3);
            // The check for an empty text keeps the modulo by its size from dividing by zero.
            for (int m = 0; m < mutations && !s.empty(); ++m) {
                size_t at = rng() % s.size();
                switch (rng() % 3) {
                    case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
                    case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                    default: s.erase(at, 1); break;
                }
            }
        } else {
            size_t n = rng() % 40;
            for (size_t k = 0; k < n; ++k) s += char(rng() % 256);
        }
        Level_Order o;
        o.Split_Value_Call(s);
        ASSERT_TRUE(ten_distinct_levels(o.Level)) << '"' << s << '"';
        if (!o.Defaults_Applied) ++accepted;
    }
    // The run must exercise both outcomes.
    EXPECT_GT(accepted, 100'000);
    EXPECT_LT(accepted, 1'000'000);
}

}  // namespace
