#pragma once
// The toys and board games, one entry each: the register function of the toy's own folder, which
// adds its item templates, its behaviour to the amoebas' catalogue, its exposure row and its
// links. A new toy is its folder and one line of this list; its store row is its line of the item
// table (assets/store_items.txt), which the backend and the asset maker read as well.

#include <string_view>
#include <vector>

struct ToyFeature {
    std::string_view name;
    void (*registerToy)();
};

namespace ToyFeatures {

const std::vector<ToyFeature>& List();
// Every entry of the list, in its order.
void Register();

}  // namespace ToyFeatures
