/*
 * Gathers toy art in one registry as ToyArt constants are constructed, then merges a list of such
 * entries with the caller's own steps, sorted by place.
 */
#include "toy_art.h"

#include <algorithm>

namespace make_assets {

namespace {

// Static inside the function, so it exists at first use: constants in different files are
// constructed in no fixed order.
std::vector<ToyArtEntry>& Registered() {
    static std::vector<ToyArtEntry> entries;
    return entries;
}

}  // namespace

ToyArt::ToyArt(int place, const char* name, DrawArt draw) {
    Registered().push_back({place, name, draw});
}

const std::vector<ToyArtEntry>& RegisteredToyArt() {
    return Registered();
}

std::vector<ArtStep> StepsInOrder(std::vector<ArtStep> own, const std::vector<ToyArtEntry>& toys,
                                  const ArtSinks& out, std::string& error) {
    std::vector<ArtStep> steps = std::move(own);
    // Each step holds `out` by reference, so the sinks must outlive the returned list.
    for (const ToyArtEntry& toy : toys)
        steps.push_back({toy.place, toy.name + "'s art", [draw = toy.draw, &out] { draw(out); }});
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ArtStep& a, const ArtStep& b) { return a.place < b.place; });
    // Sorting has put equal places side by side, so comparing neighbours finds every clash.
    for (size_t i = 1; i < steps.size(); ++i)
        if (steps[i].place == steps[i - 1].place) {
            error = steps[i - 1].name + " and " + steps[i].name + " take one place, " +
                    std::to_string(steps[i].place);
            return {};
        }
    return steps;
}

}  // namespace make_assets
