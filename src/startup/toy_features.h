#pragma once
// The toys and board games, one entry each: the register function of the toy's own folder, which
// adds its item templates, its behaviour's row of the amoebas' catalogue at its place, its
// exposure row and its links. A new toy is its folder and one line of this list; its store rows
// lie in its folder too (store_rows.txt), gathered by the build into the item table that the
// game, the backend and the asset maker read.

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
