/*
 * Keeps one process-wide predicate, which a Scope installs and clears and Hides consults.
 */
#include "engine/render/draw_filter.h"

#include <cassert>
#include <utility>

namespace engine {

namespace {

DrawFilter::Hidden& Current() {
    static DrawFilter::Hidden hidden;
    return hidden;
}

}  // namespace

DrawFilter::Scope::Scope(Hidden hidden) {
    assert(!Current() && "draw filters do not nest");
    Current() = std::move(hidden);
}

DrawFilter::Scope::~Scope() {
    Current() = nullptr;
}

bool DrawFilter::Hides(const Component& component) {
    const Hidden& hidden = Current();
    // Without a filter the empty function is never called, which would throw, and nothing is
    // hidden.
    return hidden && hidden(component);
}

}  // namespace engine
