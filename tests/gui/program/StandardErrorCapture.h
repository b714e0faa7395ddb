// Reading what the program writes to its standard error, where it is written: while a capture
// lives, file descriptor 2 goes to a file of its own.
#pragma once

#include <string>
#include <vector>

namespace ProgramTests {

class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    bool Valid() const { return valid_; }

    // The lines written so far that begin with the program's name, without that name.
    std::vector<std::string> ProgramLines() const;

    std::string Everything() const;

private:
    std::string path_;
    int saved_ = -1;
    bool valid_ = false;
};

} // namespace ProgramTests
