#include "engine/render/draw_warm_up.h"

#include <deque>
#include <utility>

#include "engine/render/device_state.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

// Small enough that drawing into it costs next to nothing; a power of two like most targets.
constexpr int kTargetSide = 4;

// A stand-in of this side and format whose mipmaps are made: 2 makes one step down, 4 the
// steps after the first as well.
struct Mipmaps {
    TextureFormat format = TextureFormat::RGBA32;
    int side = 2;
};

struct WarmUpState {
    std::deque<DrawWarmUp::Draw> waiting;
    std::shared_ptr<RenderTexture> withDepth, withoutDepth;
    device::StreamBuffers stream;
};

// Never destroyed: a draw may be asked for from another static's destructor at exit, and the
// GL names it holds go with the device.
WarmUpState& State() {
    static WarmUpState* state = new WarmUpState();
    return *state;
}

int SideLike(int side) {
    // 2 stands for a power of two, 3 for any other size.
    return side > 0 && (side & (side - 1)) == 0 ? 2 : 3;
}

std::shared_ptr<Texture> StandIn(const DrawWarmUp::Sampled& like) {
    const int w = SideLike(like.width), h = SideLike(like.height);
    std::shared_ptr<Texture> texture;
    if (like.renderTexture) {
        texture = RenderTexture::Create(w, h);
    } else {
        auto pixels = Texture2D::Create(w, h, like.format, like.mipmaps);
        // Not opaque, so that nothing of the draw is taken for a draw without blending.
        pixels->Fill(Color32(128, 128, 128, 128));
        pixels->Apply();
        texture = pixels;
    }
    texture->setFilterMode(like.filter);
    texture->setWrapMode(like.wrap);
    return texture;
}

RenderTexture* Target(bool withDepth) {
    WarmUpState& s = State();
    std::shared_ptr<RenderTexture>& target = withDepth ? s.withDepth : s.withoutDepth;
    if (!target) target = RenderTexture::Create(kTargetSide, kTargetSide, withDepth ? 24 : 0);
    return target.get();
}

void Make(DrawWarmUp::Draw& draw) {
    Shader* shader = draw.material.shader().get();
    if (!shader || !shader->Prepare()) return;
    // Every texture the shader samples: a stand-in of the kind named, else white as unset ones are.
    MaterialPropertyBlock block;
    std::vector<std::shared_ptr<Texture>> standIns;
    for (const Shader::Uniform& u : shader->uniforms()) {
        if (u.textureUnit < 0) continue;
        std::shared_ptr<Texture> texture = Texture2D::White();
        for (const DrawWarmUp::Sampled& like : draw.textures)
            if (like.property == u.name) texture = StandIn(like);
        block.SetTexture(u.name, texture);
        standIns.push_back(std::move(texture));
    }
    RenderTexture* target = Target(draw.intoDepth);
    RenderTargetScope scope(target);
    if (Graphics::renderTarget() != target) return;
    // Translucent corners: a draw that blends stays blended.
    const Color32 corner(255, 255, 255, 200);
    DrawVertex vertices[4];
    const Vector3 at[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = at[i];
        vertices[i].uv = uv[i];
        vertices[i].color = corner;
    }
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    WarmUpState& s = State();
    s.stream.Upload(vertices, 4, indices, 6);
    DrawCall call;
    call.material = &draw.material;
    call.properties = &block;
    call.indexCount = 6;
    call.stream = &s.stream;
    {
        DrawsAside aside;
        ResetDrawState();
        ExecuteDraw(call, Matrix4x4(1.0f));
        ResetDrawState();
    }
}

void Make(const Mipmaps& mipmaps) {
    // Uploaded and its mipmaps made at its first binding, as any texture's; the unit it is
    // bound on is bound again by every draw that samples.
    std::shared_ptr<Texture2D> standIn = Texture2D::Create(mipmaps.side, mipmaps.side, mipmaps.format, true);
    standIn->Fill(Color32(128, 128, 128, 128));
    standIn->Apply();
    glActiveTexture(GL_TEXTURE0);
    standIn->BindableName();
    standIn->Destroy();
}

}  // namespace

void DrawWarmUp::Add(Draw draw) {
    if (!gl::Alive(gl::Generation()) || !draw.material.shader()) return;
    State().waiting.push_back(std::move(draw));
}

void DrawWarmUp::MakeMipmaps(TextureFormat format) {
    if (!gl::Alive(gl::Generation())) return;
    Make(Mipmaps{format, 2});
    Make(Mipmaps{format, 4});
}

void DrawWarmUp::AddBuiltInDraws() {
    const std::shared_ptr<Material> color = Material::Create("Unlit/Color");
    const std::shared_ptr<Material> textured = Material::Create("Unlit/Texture");
    if (!color || !color->shader() || !textured || !textured->shader()) return;
    auto draw = [](const Material& material, BlendMode blend, std::vector<Sampled> textures) {
        Draw d;
        d.material = material;
        d.material.blend = blend;
        d.textures = std::move(textures);
        return d;
    };
    // A first frame's: its first draw pays for the rasteriser's own start as well, and nothing
    // comes before it that could take them over.
    Sampled text;
    text.width = text.height = 256;
    text.format = TextureFormat::Alpha8;
    for (Draw first : {draw(*color, BlendMode::Opaque, {}), draw(*color, BlendMode::Alpha, {}),
                       draw(*textured, BlendMode::Alpha, {text})})
        Make(first);
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Opaque})
        for (const auto& [w, h] : {std::pair{2, 2}, {3, 3}, {3, 2}, {2, 3}}) {
            Sampled main;
            main.width = w;
            main.height = h;
            Add(draw(*textured, blend, {main}));
        }
}

bool DrawWarmUp::MakeNext() {
    WarmUpState& s = State();
    if (!gl::Alive(gl::Generation())) {
        Clear();
        return false;
    }
    if (s.waiting.empty()) return false;
    Draw draw = std::move(s.waiting.front());
    s.waiting.pop_front();
    Make(draw);
    return true;
}

size_t DrawWarmUp::waiting() {
    return State().waiting.size();
}

void DrawWarmUp::Clear() {
    WarmUpState& s = State();
    s.waiting.clear();
    s.withDepth.reset();
    s.withoutDepth.reset();
    s.stream.Release();
}

}  // namespace engine
