/*
 * Dresses the amoeba's template objects with what is drawn: materials, meshes, sprites, organelles
 * and the anchors that carry them. DressRoot, DressSphere and DressEye add components and children
 * to the object they are given, and the organelle scripts receive references to anchor objects
 * made just before them. Once the amoeba lives, each OrganelleAnchor places itself from the
 * maker's ring of body spheres, so the organelles follow the body without physics joints.
 * BodyMaterial holds the one shader written here, and WarmUpDrawing describes that same material
 * and its skin to the engine ahead of the first draw.
 */
#include "world/amoeba/body/amoeba_drawing_templates.h"

#include <cmath>

#include "base/shell/managers/asset_folder.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/draw_warm_up.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"

namespace {

const char* const kBodyVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv0;
uniform mat4 zd_MatrixMVP;
out vec4 v_color;
out vec2 v_uv0;
out vec3 v_normal;
void main() {
    v_color = a_color;
    v_uv0 = a_uv0;
    v_normal = a_normal;
    gl_Position = zd_MatrixMVP * vec4(a_position, 1.0);
}
)";

// The outline's normals lean outwards (z -9 against the centres' -1), so a light from the side
// shades the rim: the scene's directional light when there is one, else light from the upper
// left. The skin already holds the body colour, so the material's colour (the maker sets it to
// the body colour too) is not applied again.
const char* const kBodyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 zd_LightDirection;
uniform vec4 zd_LightColor;
in vec4 v_color;
in vec2 v_uv0;
in vec3 v_normal;
out vec4 fragColor;
void main() {
    vec3 n = length(v_normal) > 0.0 ? normalize(v_normal) : vec3(0.0, 0.0, -1.0);
    vec3 toLight = vec3(-0.4, 0.4, -1.0);
    vec3 lit = vec3(1.0);
    if (zd_LightColor.w > 0.0) {
        toLight = -zd_LightDirection.xyz;
        lit = zd_LightColor.rgb;
    }
    vec3 light = 0.8 + 0.2 * lit * max(dot(n, normalize(toLight)), 0.0);
    vec4 c = texture(_MainTex, v_uv0) * v_color;
    fragColor = vec4(c.rgb * light, c.a);
}
)";

// Each call makes a new material, so recolouring one organelle or eyelid leaves the others as they
// are.
std::shared_ptr<engine::Material> ColorMaterial(const engine::Color& color) {
    auto material = engine::Material::Create("Unlit/Color");
    material->setColor(color);
    return material;
}

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 at) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.transform());
    go.transform().setLocalPosition(at);
    return go;
}

}  // namespace

std::shared_ptr<engine::Material> AmoebaDrawingTemplates::BodyMaterial() {
    // The program is created once, at the first call, and shared; the material around it is new at
    // each call, so every body can hold its own colour and texture.
    static std::shared_ptr<engine::Shader> shader =
        engine::Shader::Create("Zindelo/AmoebaBody", kBodyVertex, kBodyFragment);
    auto material = std::make_shared<engine::Material>(shader);
    material->name = "AmoebaBody";
    // The outlines of the side growths share the body's mesh at z 0.01, behind its own outline at
    // z 0; only a depth test keeps them under it, since the mesh draws its triangles in order.
    material->depthTest = engine::CompareFunction::LessEqual;
    // The depth test compares with what earlier triangles of the mesh wrote, so it orders the
    // outlines only while depth writing is on too.
    material->depthWrite = true;
    return material;
}

void AmoebaDrawingTemplates::WarmUpDrawing() {
    engine::DrawWarmUp::Draw body;
    body.material = *BodyMaterial();
    engine::DrawWarmUp::Sampled skin;
    // Describes the kind of texture the body samples: a square, repeating render target with sides
    // of skinTextureSize.
    skin.width = skin.height = int(AmoebaMeshWrapper::skinTextureSize);
    skin.renderTexture = true;
    skin.wrap = engine::TextureWrapMode::Repeat;
    body.textures.push_back(skin);
    engine::DrawWarmUp::Add(std::move(body));
}

std::shared_ptr<engine::Sprite> AmoebaDrawingTemplates::SpriteOrDisc(std::string_view name, int pixels) {
    if (!AssetFolder::Path().empty())
        if (SpriteAsset asset = AssetFolder::LoadSprite(name)) return asset.sprite;
    // The disc's alpha is its radius less the distance from the pixel's centre, clamped to 0..1,
    // which gives an edge about one pixel soft. With 64 pixels r is 32: pixel (0, 32) lies 31.504
    // from the middle and gets alpha 0.496, the corner (0, 0) lies 44.5 away and gets 0.
    auto texture = engine::Texture2D::Create(pixels, pixels);
    const float r = float(pixels) / 2;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            texture->SetPixel(x, y, engine::Color(1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)));
        }
    texture->Apply();
    // Pixels per unit equals the width in pixels, so the disc is one world unit wide at any
    // resolution and the caller's scale alone sets its size.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(pixels), float(pixels)), {0.5f, 0.5f},
                                  float(pixels), engine::SpriteMeshType::FullRect);
}

void OrganelleAnchor::Follow() {
    AmoebaMaker* maker = amoebaMaker();
    if (!maker) return;
    // The anchors of one amoeba follow one after another: what they share is measured once.
    const OrganelleAnchorFrame::Spheres& spheres =
        maker->organelleAnchorFrame.MeasureSpheres(maker->bodySpheres);
    // With no measured spheres there is no middle or radius to place against, so the anchor stays
    // where it was.
    if (spheres.count == 0) return;
    const engine::Vector3 middle = spheres.middle;
    const float radius = spheres.radius;
    const int n = int(maker->bodySpheres.size());
    // Rounds to the nearest sphere and wraps round the ring. With 20 spheres 0.35 gives sphere 7,
    // while 0.98 rounds to 20 and wraps to 0, the head's end. The remainder of a negative number
    // is negative in C++, so -0.1 gives -2, which the next line turns into 18.
    int k = int(std::lround(ringFraction * float(n))) % n;
    if (k < 0) k += n;
    // If the chosen sphere's handle is empty, the anchor falls back to the middle of the body
    // instead of jumping away.
    engine::Vector3 toward = middle;
    if (AmoebaSphere* sphere = maker->bodySpheres[size_t(k)].get()) toward = sphere->transform().position();
    engine::Vector3 at = middle + (toward - middle) * weight;
    const engine::Transform& amoeba = maker->transform();
    // The offset turns with the amoeba and grows with the mean sphere radius, so it keeps its
    // place in the body at any size or angle.
    const engine::Vector3 turned = amoeba.TransformDirection(engine::Vector3(offset.x, offset.y, 0)) * radius;
    at += turned;
    // Depth is counted from the amoeba's root; the z that came from the spheres and the offset is
    // overwritten.
    at.z = amoeba.position().z + depth;
    transform().setPosition(at);
    if (engine::GameObject* organelle = scaled.get()) {
        // The floor of 0.01 keeps the organelle from shrinking to a zero scale. A radius of 0.5
        // with scaleInRadii 1.1 gives 0.55.
        const float s = std::max(radius * scaleInRadii, 0.01f);
        organelle->transform().setLocalScale(engine::Vector3(s, s, 1));
    }
}

void AmoebaDrawingTemplates::DressRoot(engine::GameObject& root) {
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(BodyMaterial());
    root.AddComponent<engine::MeshFilter>();
    // The wrapper is looked up, not added: a root that has none simply goes without the dirt
    // texture.
    AmoebaMeshWrapper* wrapper = root.GetComponent<AmoebaMeshWrapper>();
    if (wrapper) wrapper->dirtyTexture = SpriteOrDisc(DirtSprite, 64);

    // The child starts at the root's origin; its real place comes from the first Follow.
    auto anchor = [&](const char* name, float fraction, float weight, engine::Vector2 offset,
                      float depth) -> engine::GameObject& {
        engine::GameObject& go = Child(root, name, engine::Vector3(0.0f));
        auto& follower = go.AddComponent<OrganelleAnchor>();
        follower.depth = depth;
        follower.ringFraction = fraction;
        follower.weight = weight;
        follower.offset = offset;
        return go;
    };
    // The nucleus in the middle, a little behind the head; it bends a little with the body.
    {
        engine::GameObject& central = anchor("NucleusAnchor", 0, 0.1f, {0, 0}, -0.01f);
        // Start and end lean on spheres at three quarters and one quarter of the ring, on opposite
        // sides of the head, so the line between them turns and bends as the flanks move.
        engine::GameObject& start = anchor("NucleusStart", 0.75f, 0.5f, {-0.3f, 0}, -0.01f);
        engine::GameObject& end = anchor("NucleusEnd", 0.25f, 0.5f, {0.3f, 0}, -0.01f);
        engine::GameObject& go = Child(root, "Nucleus", engine::Vector3(0, 0, -0.02f));
        // The organelles' colliders only sense: solid ones inside the ring would push its spheres.
        go.AddComponent<engine::PolygonCollider2D>().setIsTrigger(true);
        auto& nucleus = go.AddComponent<NucleusScript>();
        nucleus.outerMembraneMaterial = ColorMaterial(engine::Color(0.35f, 0.2f, 0.45f, 0.9f));
        nucleus.innerMembraneMaterial = ColorMaterial(engine::Color(0.6f, 0.45f, 0.75f, 0.9f));
        nucleus.centralAnchor = &central;
        nucleus.startAnchor = &start;
        nucleus.endAnchor = &end;
        nucleus.fixToCentralAnchor = true;
        // The central anchor is made before the organelle, so the link back to the object it
        // scales can only be set here.
        if (auto* follower = central.GetComponent<OrganelleAnchor>()) {
            follower->scaled = &go;
            follower->scaleInRadii = 1.1f;
        }
    }
    // Three mitochondria around it, each bending between two spheres of the ring.
    const float places[3][3] = {{0.35f, 0.6f, 0.2f}, {0.6f, 0.6f, 0.5f}, {0.85f, 0.55f, 0.8f}};
    for (int m = 0; m < 3; ++m) {
        // Each row of places holds the ring fraction, the weight towards that sphere, and a number
        // that varies the size below.
        const float at = places[m][0], weight = places[m][1];
        engine::GameObject& central = anchor("MitochondrionAnchor", at, weight, {0, 0}, -0.005f);
        // The ends lie 0.12 of the ring on either side of the centre. For 0.35 in a ring of 20
        // spheres, the start uses sphere 5, the centre 7 and the end 9.
        engine::GameObject& start = anchor("MitochondrionStart", at - 0.12f, weight, {-0.2f, 0}, -0.005f);
        engine::GameObject& end = anchor("MitochondrionEnd", at + 0.12f, weight, {0.2f, 0}, -0.005f);
        engine::GameObject& go = Child(root, "Mitochondrion", engine::Vector3(0, 0, -0.01f));
        go.AddComponent<engine::PolygonCollider2D>().setIsTrigger(true);
        auto& mito = go.AddComponent<MitochondrionScript>();
        mito.membraneMaterial = ColorMaterial(engine::Color(0.85f, 0.45f, 0.3f, 0.95f));
        mito.innerMaterial = ColorMaterial(engine::Color(0.98f, 0.75f, 0.55f, 0.95f));
        mito.centralAnchor = &central;
        mito.startAnchor = &start;
        mito.endAnchor = &end;
        mito.fixToCentralAnchor = true;
        if (auto* follower = central.GetComponent<OrganelleAnchor>()) {
            follower->scaled = &go;
            // Gives the three mitochondria slightly different sizes: 0.82, 0.85 and 0.88 mean
            // sphere radii.
            follower->scaleInRadii = 0.8f + 0.1f * places[m][2];
        }
    }
}

void AmoebaDrawingTemplates::DressSphere(engine::GameObject& sphere) {
    // Draws the sphere's chain of side growths into the body's mesh.
    sphere.AddComponent<AmoebaMeshWrapper>();
}

void AmoebaDrawingTemplates::DressEye(engine::GameObject& eye) {
    auto& script =
        eye.GetComponent<EyeScript>() ? *eye.GetComponent<EyeScript>() : eye.AddComponent<EyeScript>();
    // The three children are stacked by z, with negative in front: sclera at 0, pupil at -0.01,
    // lid at -0.02. The lid has to stay foremost to cover the other two when it closes.
    engine::GameObject& sclera = Child(eye, "Sclera", engine::Vector3(0, 0, 0));
    auto& scleraRenderer = sclera.AddComponent<engine::SpriteRenderer>();
    scleraRenderer.sprite = SpriteOrDisc(ScleraSprite, 64);
    engine::GameObject& pupil = Child(eye, "Pupil", engine::Vector3(0, 0, -0.01f));
    auto& pupilRenderer = pupil.AddComponent<engine::SpriteRenderer>();
    pupilRenderer.sprite = SpriteOrDisc(PupilSprite, 64);
    engine::GameObject& lid = Child(eye, "Eyelid", engine::Vector3(0, 0, -0.02f));
    auto& lidRenderer = lid.AddComponent<engine::MeshRenderer>();
    lidRenderer.setSharedMaterial(ColorMaterial(engine::Color(0, 0, 0, 1)));
    lid.AddComponent<engine::MeshFilter>();
    script.scleraRenderer = &scleraRenderer;
    script.pupilRenderer = &pupilRenderer;
    script.eyelidRenderer = &lidRenderer;
    script.upperEyelidOpenHeight = eyeUpperLidOpenHeight;
    script.lowerEyelidOpenHeight = eyeLowerLidOpenHeight;
    script.constrainForward = false;
}
