/*
 * Tracks, slot by slot, whether a renderer holds a shared material or a copy of its own, and makes
 * that copy when one is first asked for. The slot vector keeps the materials alive; the weak
 * pointers beside it only remember which ones were made here. Switching on caches the transform
 * and layer before registering with the render module, and switching off unregisters.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_module.h"
#include "engine/render/sorting_layers.h"

namespace engine {

// The new instances_ entries start empty, so slots with shared materials stay shared; the cached
// transform, layer and last drawn frame keep their defaults.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      sortingLayerID(other.sortingLayerID),
      sortingOrder(other.sortingOrder),
      instances_(other.instances_.size()),
      propertyBlock_(other.propertyBlock_ ? std::make_unique<MaterialPropertyBlock>(*other.propertyBlock_)
                                          : nullptr) {
    // A copied renderer gets its own copies of the materials that were the original's own.
    for (size_t i = 0; i < instances_.size() && i < sharedMaterials.size(); ++i)
        if (sharedMaterials[i] && sharedMaterials[i] == other.instances_[i].lock()) {
            sharedMaterials[i] = std::make_shared<Material>(*sharedMaterials[i]);
            instances_[i] = sharedMaterials[i];
        }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials[0] = std::move(material);
}

Material* Renderer::OwnMaterial(size_t slot) {
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    std::shared_ptr<Material>& material = sharedMaterials[slot];
    // An unset or expired entry locks to null and would match an empty slot, hence the separate
    // null test. If B is assigned over an own copy, the entry no longer matches, so the next call
    // copies B.
    if (!material || material != instances_[slot].lock()) {
        material = std::make_shared<Material>(material ? *material : *Material::Default());
        instances_[slot] = material;
    }
    return material.get();
}

Material* Renderer::material() {
    // The default enters as a shared material, so OwnMaterial copies it and callers never get the
    // default itself.
    if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Default());
    return OwnMaterial(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(OwnMaterial(i));
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    // Storing an empty block as null keeps HasPropertyBlock and drawBlock right.
    if (block.isEmpty())
        propertyBlock_.reset();
    else if (propertyBlock_)
        *propertyBlock_ = block;
    else
        propertyBlock_ = std::make_unique<MaterialPropertyBlock>(block);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    if (propertyBlock_)
        block = *propertyBlock_;
    else
        block.Clear();
}

std::string Renderer::sortingLayerName() const {
    return SortingLayers::IDToName(sortingLayerID);
}
void Renderer::setSortingLayerName(std::string_view name) {
    sortingLayerID = SortingLayers::NameToID(name);
}

void Renderer::OnEnable() {
    drawTransform_ = &transform();
    drawLayer_ = gameObject().layer();
    RenderModule::Get().Register(*this);
}
void Renderer::OnDisable() {
    // Does nothing once the engine or its render module is gone.
    if (Engine::HasInstance())
        if (auto* m = Engine::Instance().GetModule<RenderModule>()) m->Unregister(*this);
}

}  // namespace engine
