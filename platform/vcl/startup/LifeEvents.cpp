// The running program's life state, and the carrier of its steps.
#include "vcl/startup/LifeEvents.h"

namespace Platform {

namespace {

LifeState life;
LifeStepCarrier carry = nullptr;

} // namespace

void BeginProgramLife(LifeStepCarrier carrier) {
    life = LifeState{};
    carry = carrier;
}

LifeStep ProgramLifeEvent(LifeEvent event) {
    const LifeStep step = NextLifeStep(life, event);
    life = step.next;
    if (carry != nullptr) {
        carry(step);
    }
    return step;
}

} // namespace Platform
