// The two report texts for any message: the message stays intact and gains at most the
// closing period the rules give it.
#include "FuzzCheck.h"
#include "rtl/ErrorReports.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string message(reinterpret_cast<const char*>(data), size);
    const std::string shown = MessageLoopReportText(AnsiString(message)).str();
    const bool period = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    Check(shown == (period ? message + "." : message));

    // Code offsets inside a module fit in 32 bits.
    std::uint32_t address = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i) {
        address |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    }
    const std::string startup =
        StartupReportText("EOleSysError", "htmlmemo", address, AnsiString(message)).str();
    const std::string head = "Exception EOleSysError in module htmlmemo at ";
    Check(startup.compare(0, head.size(), head) == 0);
    Check(startup.size() >= head.size() + 10 && startup.compare(head.size() + 8, 2, ".\n") == 0);
    const std::string tail = startup.substr(head.size() + 10);
    const bool startupPeriod = !message.empty() && message.back() != '.';
    Check(tail == (startupPeriod ? message + "." : message));
    return 0;
}
