// Carrying out the effects a transition function answers with: one visitor of lambdas, one for
// each effect, so that an effect that none carries out does not compile.
#pragma once

namespace Platform {

template <class... Carry>
struct Carriers : Carry... {
    using Carry::operator()...;
};
template <class... Carry>
Carriers(Carry...) -> Carriers<Carry...>;

} // namespace Platform
