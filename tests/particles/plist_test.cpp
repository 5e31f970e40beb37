/*
 * Feeds XML text to plist_parse and files to plist_read_file, and checks that each gives either a
 * dictionary or a failure with a reason. Good documents are read back through number_or, string_or
 * and find; defaults unlike the stored values show that an answer came from the document. doc()
 * puts the same header before each body, so a case shows only what is special about it.
 */
#include "platform/services/plist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace vl {
namespace {

// Has both an XML declaration and a DOCTYPE, so the parser must get past the two before it meets
// the root element.
const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Adds no plist element; the caller supplies it, or leaves it out on purpose to test a wrong root.
std::string doc(const std::string& body) { return std::string(kHead) + body; }

TEST(Plist, ReadsEveryValueKind) {
    PlistLoad r = plist_parse(doc(R"(<plist version="1.0"><dict>
        <key>angle</key><real> 90.5 </real>
        <key>maxParticles</key><integer>-12</integer>
        <key>plus</key><real>+2e3</real>
        <key>textureFileName</key><string>a &amp; b.png</string>
        <key>empty</key><string></string>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>blob</key><data>AAEC</data>
        <key>nested</key><dict><key>x</key><integer>3</integer></dict>
        <key>list</key><array><real>1</real><string>two</string><array/></array>
    </dict></plist>)"));
    ASSERT_TRUE(r) << r.error;
    const PlistValue& d = *r.dict;
    // The blanks around 90.5 in the document must be ignored.
    EXPECT_DOUBLE_EQ(d.number_or("angle", 0), 90.5);
    EXPECT_DOUBLE_EQ(d.number_or("maxParticles", 0), -12);
    // A leading plus and an exponent are both accepted: +2e3 is 2000.
    EXPECT_DOUBLE_EQ(d.number_or("plus", 0), 2000);
    EXPECT_EQ(d.string_or("textureFileName", ""), "a & b.png");
    // A string that is present but empty is returned as it is; the default is for absent keys and
    // wrong kinds.
    EXPECT_EQ(d.string_or("empty", "x"), "");
    // Booleans can be read as numbers, 1 and 0.
    EXPECT_DOUBLE_EQ(d.number_or("on", 5), 1);
    EXPECT_DOUBLE_EQ(d.number_or("off", 5), 0);
    // Data is handed back as its base64 text, so decoding is left to the caller.
    EXPECT_EQ(d.string_or("blob", ""), "AAEC");
    ASSERT_NE(d.find("nested"), nullptr);
    EXPECT_DOUBLE_EQ(d.find("nested")->number_or("x", 0), 3);
    const PlistValue* list = d.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->type, PlistValue::Type::Array);
    // The empty array at the end counts as an item too.
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[1].text, "two");
    // Wrong kinds and absent keys give the default, not a guess.
    EXPECT_DOUBLE_EQ(d.number_or("textureFileName", 7), 7);
    EXPECT_EQ(d.string_or("angle", "def"), "def");
    EXPECT_DOUBLE_EQ(d.number_or("missing", -1), -1);
}

TEST(Plist, MalformedDocumentsFailWithAReason) {
    struct Case {
        const char* what;
        std::string xml;
    };
    // Cases without doc() have no header at all. A bad number inside a nested dictionary must sink
    // the whole document, not just drop that entry.
    const Case cases[] = {
        {"truncated", doc("<plist><dict><key>a</key><real>1</real>")},
        {"truncated mid tag", doc("<plist><dict><key>a</key><re")},
        {"empty", ""},
        {"not xml", "maxParticles = 5"},
        {"wrong root", doc("<dict><key>a</key><real>1</real></dict>")},
        {"other root", "<html><body/></html>"},
        {"array at the top", doc("<plist><array/></plist>")},
        {"two dicts", doc("<plist><dict/><dict/></plist>")},
        {"empty plist", doc("<plist/>")},
        {"key without value at end", doc("<plist><dict><key>a</key></dict></plist>")},
        {"key followed by key",
         doc("<plist><dict><key>a</key><key>b</key><real>1</real></dict></plist>")},
        {"value without key", doc("<plist><dict><real>1</real></dict></plist>")},
        {"text as real", doc("<plist><dict><key>a</key><real>fast</real></dict></plist>")},
        {"number then junk", doc("<plist><dict><key>a</key><real>1.5px</real></dict></plist>")},
        {"empty real", doc("<plist><dict><key>a</key><real/></dict></plist>")},
        {"fraction as integer",
         doc("<plist><dict><key>a</key><integer>1.5</integer></dict></plist>")},
        {"bad nested number",
         doc("<plist><dict><key>n</key><dict><key>a</key><integer>x</integer></dict></dict></plist>")},
        {"unknown element", doc("<plist><dict><key>a</key><color>red</color></dict></plist>")},
    };
    for (const Case& c : cases) {
        PlistLoad r = plist_parse(c.xml);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(Plist, HostileNestingFailsInsteadOfOverflowing) {
    std::string body;
    // The 300 arrays are properly closed and sit under a key, so depth is the only thing wrong
    // with the document. A parser that recursed without a limit could run out of stack here.
    for (int i = 0; i < 300; ++i) body += "<array>";
    for (int i = 0; i < 300; ++i) body += "</array>";
    PlistLoad r = plist_parse(doc("<plist><dict><key>a</key>" + body + "</dict></plist>"));
    EXPECT_FALSE(r);
}

TEST(Plist, FilesMissingOrBroken) {
    PlistLoad missing = plist_read_file("/nonexistent/dir/none.plist");
    EXPECT_FALSE(missing);
    // The message must name the file, since the caller may be loading many.
    EXPECT_NE(missing.error.find("none.plist"), std::string::npos);

    // On some platforms a directory can be opened for reading and fails only at the first read, so
    // checking the open alone would not be enough.
    EXPECT_FALSE(plist_read_file("/tmp"));  // a directory

    std::string path = testing::TempDir() + "velorin_broken.plist";
    std::ofstream(path) << doc("<plist><dict><key>a</key>");
    PlistLoad broken = plist_read_file(path);
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find(path), std::string::npos);

    // Opening the same path again empties it first, so none of the broken text is left.
    std::ofstream(path) << doc("<plist><dict><key>a</key><real>2</real></dict></plist>");
    PlistLoad good = plist_read_file(path);
    ASSERT_TRUE(good) << good.error;
    EXPECT_DOUBLE_EQ(good.dict->number_or("a", 0), 2);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vl
