// Entry of the component tests: the toolkit is started once, as the program's own start-up
// starts it, on the display the test runner provides (a virtual one under ctest).
#include "ToolkitTesting.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!ComponentTests::StartToolkitForTests(argc, argv)) {
        return 1;
    }
    return RUN_ALL_TESTS();
}
