// The start-up and shutdown steps of the program's units. A unit registers them with a static
// object; start-up runs the initializations in registration order before WinMain, and
// shutdown runs the finalizations in reverse order, each only for a unit whose initialization
// ran:
//
//   static UnitSections Unit1Sections("Unit1", &Initialization, &Finalization);
#pragma once

class UnitSections {
public:
    using Section = void (*)();

    UnitSections(const char* unitName, Section initialization, Section finalization = nullptr);
    UnitSections(const UnitSections&) = delete;
    UnitSections& operator=(const UnitSections&) = delete;
};

namespace Platform {

// Runs each registered initialization that has not run yet, in registration order. If one
// raises, the rest don't run and the exception goes on.
void RunUnitInitializations();
// Runs the finalization of each unit whose initialization ran, in reverse order, once; all of
// them run, and the first exception one raised goes on afterwards.
void RunUnitFinalizations();

} // namespace Platform
