#pragma once
// Leaves chosen renderers and UI graphics out of the frames drawn while a filter is set. A picture
// check draws a frame with and without an object and compares the two; the game never sets one.

#include <functional>

namespace engine {

class Component;

class DrawFilter {
public:
    // Whether a renderer or graphic is left out.
    using Hidden = std::function<bool(const Component&)>;

    // The filter holds while the scope lives; scopes do not nest.
    class Scope {
    public:
        explicit Scope(Hidden hidden);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Whether the frame being drawn leaves this renderer or graphic out.
    static bool Hides(const Component& component);
};

}  // namespace engine
