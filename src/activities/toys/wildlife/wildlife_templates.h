#pragma once
// The playground's other visitors' templates: the butterfly, the birds of the nests and the stray
// bird, the hummingbirds, and the hummingbird feeder with its store item.

namespace WildlifeTemplates {

void Register();

}  // namespace WildlifeTemplates
