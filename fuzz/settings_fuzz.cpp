// The settings file reader. A file is taken whole or not at all; its
// checksum would keep the fuzzer out of the lines, so inputs whose first
// byte is odd get a correct end line appended and reach them.
#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz.h"
#include "platform/services/settings.h"

namespace {

std::string with_end_line(const std::string& body) {
    size_t lines = 0;
    for (char c : body) lines += c == '\n';
    char end[64];
    std::snprintf(end, sizeof end, "end %zu %08lx\n", lines > 0 ? lines - 1 : 0,
                  crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return body + end;
}

bool valid_key(const std::string& k) {
    return !k.empty() && k.front() != ' ' && k.back() != ' ' && k.find_first_of(std::string("=%\n\r\0", 5)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) text = with_end_line(text);
    vl::SettingsEntries entries;
    std::string why;
    const bool ok = vl::parse_settings_file(text, entries, why);
    FUZZ_CHECK(ok || (entries.empty() && !why.empty()));
    for (const auto& [key, value] : entries) {
        FUZZ_CHECK(valid_key(key));
        const auto& [type, text_value] = value;
        FUZZ_CHECK(type == 'b' || type == 'i' || type == 's');
        if (type == 'b') FUZZ_CHECK(text_value == "0" || text_value == "1");
        if (type == 'i') {
            int n = 0;
            auto r = std::from_chars(text_value.data(), text_value.data() + text_value.size(), n);
            FUZZ_CHECK(r.ec == std::errc() && r.ptr == text_value.data() + text_value.size());
        }
    }
    return 0;
}
