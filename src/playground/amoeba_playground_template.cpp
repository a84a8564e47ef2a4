// The playground scene template.

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "playground/amoeba_playground.h"

// Registers a builder under TemplateName that adds just the AmoebaPlayground component to the
// root.
void AmoebaPlayground::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) { root.AddComponent<AmoebaPlayground>(); });
}
