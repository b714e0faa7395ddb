// Standard error into a file of the test's own, and its lines read back.
#include "StandardErrorCapture.h"

#include "rtl/ProgramName.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ProgramTests {

// Sends file descriptor 2 to a temporary file for the object's lifetime. Each read opens that file
// anew by its path, so it starts at the beginning and leaves the writing position alone. The
// redirection happens only once both the file and a duplicate of the old descriptor exist.
StandardErrorCapture::StandardErrorCapture() {
    std::fflush(stderr);
    char name[] = "/tmp/standard-error-XXXXXX";
    const int file = mkstemp(name);
    path_ = name;
    saved_ = dup(STDERR_FILENO);
    valid_ = file >= 0 && saved_ >= 0 && dup2(file, STDERR_FILENO) == STDERR_FILENO;
    if (file >= 0) {
        close(file);
    }
}

StandardErrorCapture::~StandardErrorCapture() {
    // Flushed before the switch back, so that buffered text still lands in the file.
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    unlink(path_.c_str());
}

std::vector<std::string> StandardErrorCapture::ProgramLines() const {
    std::ifstream file(path_);
    const std::string prefix = Platform::ExecutableFileName() + ": ";
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

std::string StandardErrorCapture::Everything() const {
    std::ifstream file(path_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace ProgramTests
