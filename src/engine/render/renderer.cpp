#include "engine/render/renderer.h"

#include "engine/render/render_module.h"
#include "engine/render/sorting_layers.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      sortingLayerID(other.sortingLayerID),
      sortingOrder(other.sortingOrder),
      instanced_(other.instanced_),
      propertyBlock_(other.propertyBlock_) {
    // A copied renderer gets its own copies of the materials that were its own.
    for (size_t i = 0; i < instanced_.size() && i < sharedMaterials.size(); ++i)
        if (instanced_[i] && sharedMaterials[i])
            sharedMaterials[i] = std::make_shared<Material>(*sharedMaterials[i]);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials[0] = std::move(material);
    if (!instanced_.empty()) instanced_[0] = false;
}

Material* Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Default());
    if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
    if (!instanced_[0] || !sharedMaterials[0]) {
        sharedMaterials[0] =
            std::make_shared<Material>(sharedMaterials[0] ? *sharedMaterials[0] : *Material::Default());
        instanced_[0] = true;
    }
    return sharedMaterials[0].get();
}

std::vector<Material*> Renderer::materials() {
    if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!instanced_[i] || !sharedMaterials[i]) {
            sharedMaterials[i] =
                std::make_shared<Material>(sharedMaterials[i] ? *sharedMaterials[i] : *Material::Default());
            instanced_[i] = true;
        }
        out.push_back(sharedMaterials[i].get());
    }
    return out;
}

std::string Renderer::sortingLayerName() const {
    return SortingLayers::IDToName(sortingLayerID);
}
void Renderer::setSortingLayerName(std::string_view name) {
    sortingLayerID = SortingLayers::NameToID(name);
}

void Renderer::OnEnable() {
    RenderModule::Get().Register(*this);
}
void Renderer::OnDisable() {
    if (Engine::HasInstance())
        if (auto* m = Engine::Instance().GetModule<RenderModule>()) m->Unregister(*this);
}

}  // namespace engine
