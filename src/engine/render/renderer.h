#pragma once
// Base of the components that draw in the world: materials, sorting layer and order, and the
// registration with the render module while switched on. Cameras draw renderers whose object's
// layer is in their culling mask, sorted by sorting layer, order in layer, depth along the
// camera (farther first) and then the order the renderers were switched on.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"

namespace engine {

class DrawList;
struct RenderView;

class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material (made on first call).
    Material* material();
    std::vector<Material*> materials();  // own copies of every material

    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const;
    void setSortingLayerName(std::string_view name);

    // Values that override the materials' for this renderer only (an empty block removes them).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // The renderer's current block (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    bool HasPropertyBlock() const { return propertyBlock_ != nullptr; }

    // World-space box of what is drawn.
    virtual Bounds bounds() const = 0;
    bool isVisible() const { return lastDrawnFrame_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

    // Adds this renderer's draws for one camera (called by the render module).
    virtual void Collect(DrawList& list, const RenderView& view) = 0;

protected:
    friend class RenderModule;
    Renderer() = default;
    Renderer(const Renderer& other);
    // The material of a slot as this renderer's own copy (made when the slot holds a shared one).
    Material* OwnMaterial(size_t slot);
    // The block to pass with draws (null when empty).
    const MaterialPropertyBlock* drawBlock() const { return propertyBlock_.get(); }
    // What a camera reads of every renderer every frame comes first and together (with the
    // derived class's fields right after), so that collecting many renderers touches few cache
    // lines of each.
    int64_t lastDrawnFrame_ = -1;
    // What a camera reads of the object every frame, kept here so that collecting a renderer does
    // not visit its object: the object's transform (the same for the object's whole life) and its
    // layer (as of the last layer change anywhere; see RenderModule::CollectRenderers).
    Transform* drawTransform_ = nullptr;
    int drawLayer_ = 0;
    // The copies this renderer made for itself, slot by slot: a slot that was assigned another
    // material since holds that shared material again, not an own copy.
    std::vector<std::weak_ptr<Material>> instances_;
    // Null while empty; kept apart, as most renderers never have one.
    std::unique_ptr<MaterialPropertyBlock> propertyBlock_;
};

}  // namespace engine
