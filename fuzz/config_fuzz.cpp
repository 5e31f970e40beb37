// The desktop config file reader: any text leaves a config in range, and
// only an overlong line makes it unreadable.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "host/desktop/DesktopConfig.h"
#include "platform/services/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::set_log_quiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    DesktopConfig cfg;
    std::vector<std::string> messages;
    std::string error;
    const bool ok = apply_desktop_config(in, "fuzz.cfg", cfg, &messages, &error);
    FUZZ_CHECK(cfg.banner_px >= 0 && cfg.banner_px <= 1136);
    FUZZ_CHECK(ok || !error.empty());
    if (!ok) FUZZ_CHECK(text.size() > 4096);
    if (!error.empty()) FUZZ_CHECK(!messages.empty());
    return 0;
}
