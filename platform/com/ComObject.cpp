// The live-object count behind Platform::LiveComObjects.
#include "com/ComObject.h"

namespace {
std::atomic<std::size_t> liveObjects{0};
}

namespace Platform {

std::size_t LiveComObjects() {
    return liveObjects.load();
}

namespace Detail {
void CountObjectCreated() {
    ++liveObjects;
}
void CountObjectDestroyed() {
    --liveObjects;
}
} // namespace Detail

} // namespace Platform
