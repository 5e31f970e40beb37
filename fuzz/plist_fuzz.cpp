// The particle files' property-list reader: any bytes give a tree or a
// reason, never both, and every value of the tree can be asked for.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz.h"
#include "platform/services/plist.h"

namespace {

void walk(const vl::PlistValue& v, int depth) {
    FUZZ_CHECK(depth < 200);
    if (v.type == vl::PlistValue::Type::Dict) {
        FUZZ_CHECK(v.keys.size() == v.items.size());
        for (const std::string& k : v.keys) {
            const vl::PlistValue* found = v.find(k);
            FUZZ_CHECK(found != nullptr);
            (void)v.number_or(k, 0);
            (void)v.string_or(k, "");
        }
    } else {
        FUZZ_CHECK(v.keys.empty());
        FUZZ_CHECK(v.find("") == nullptr);
    }
    for (const vl::PlistValue& item : v.items) walk(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vl::PlistLoad r = vl::plist_parse(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(bool(r) == r.error.empty());
    if (r) {
        FUZZ_CHECK(r.dict->is_dict());
        walk(*r.dict, 0);
    }
    return 0;
}
