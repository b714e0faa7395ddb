// Result lines go to the file named by the environment, or to standard output without one.
#include "Results.h"
#include "Clock.h"

#include <cstdio>
#include <cstdlib>

namespace Bench {

namespace {

std::FILE* Sink() {
    static std::FILE* sink = [] {
        const char* path = std::getenv(ResultsVariable);
        std::FILE* file = path != nullptr ? std::fopen(path, "a") : nullptr;
        return file != nullptr ? file : stdout;
    }();
    return sink;
}

} // namespace

void Record(const std::string& name, double value) {
    std::fprintf(Sink(), "%s %.6f\n", name.c_str(), value);
    std::fflush(Sink());
}

void Note(const std::string& text) {
    std::fprintf(stderr, "bench: %s\n", text.c_str());
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "bench: FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

} // namespace Bench
