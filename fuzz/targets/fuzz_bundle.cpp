// The bundle reader on any bytes: an archive that opens has every entry read back within the limits.
#include <cstdint>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bundle = engine::bundle::Bundle::openMemory(std::vector<std::uint8_t>(data, data + size), "fuzz");
    if (!bundle)
        return 0;
    for (const auto& path : bundle->paths()) {
        (void)bundle->readBytes(path);
        (void)bundle->resolve(path);
    }
    (void)bundle->resolve("Scripts/VALUE");
    bundle->unload();
    return 0;
}
