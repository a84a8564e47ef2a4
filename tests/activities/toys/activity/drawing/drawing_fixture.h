#pragma once
// The drawing toys from the game's own templates in the activity toys' walled playground, with
// the gallery's manager, and a small paper of the desk's kind made here: a 2:1 box collider
// and its renderer on one object under a touch handler.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../activity_fixture.h"
#include "activities/media/media_manager.h"
#include "activities/toys/activity/drawing/crayon_item.h"
#include "activities/toys/activity/drawing/drawable_item.h"
#include "activities/toys/activity/drawing/drawing_book_item.h"
#include "activities/toys/activity/drawing/drawing_templates.h"
#include "base/shell/input/touch_handler.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/render/draw_stats.h"
#include "world/care/care_template_parts.h"
#include "world/enclosure/enclosure_scene_templates.h"

namespace drawing_test {

class DrawingTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override {
        ActivityToyTemplates::Register();
        DrawingTemplates::Register();
    }
    void SetUp() override {
        activity_test::ActivityTest::SetUp();
        // The game's layers: a carried crayon's "Ignore Raycast" meets nothing.
        EnclosureSceneTemplates::Register();
        auto& mediaObject = engine::GameObject::Create("Media");
        media = &mediaObject.AddComponent<MediaManager>();
        game.Step();
    }
    void TearDown() override {
        AmoebaFile::FinishBackgroundImageWrites();
        activity_test::ActivityTest::TearDown();
    }

    DrawingBookItem& MakeBook(engine::Vector3 at = {0, 0, 0}) {
        return MakeItem<DrawingBookItem>(DrawingTemplates::DrawingBookTemplate, at);
    }
    CrayonItem& MakeCrayon(engine::Vector3 at) {
        return MakeItem<CrayonItem>(DrawingTemplates::CrayonTemplate, at);
    }

    // A paper `width` × `height` world units at the origin, its canvas set up by one frame.
    DrawableItem& MakePaper(float width, float height) {
        auto& desk = engine::GameObject::Create("Desk");
        handler = &desk.AddComponent<TouchHandler>();
        auto& paper = engine::GameObject::Create("Paper", &desk.transform());
        auto& box = paper.AddComponent<engine::BoxCollider2D>();
        box.setSize(engine::Vector2(width, height));
        box.setIsTrigger(true);
        auto& look = paper.AddComponent<engine::SpriteRenderer>();
        look.sprite = CareItems::PlainSquare();
        auto& canvas = paper.AddComponent<DrawableItem>();
        canvas.drawingRenderer = &look;
        canvas.penAtlas = DrawingTemplates::PenAtlas();
        canvas.drawingMaterial = engine::Material::Create("Unlit/Texture");
        game.Step(2);
        return canvas;
    }

    // The draws that `action` asks the device for.
    template <class F>
    static int DrawsOf(F&& action) {
        const uint64_t before = engine::DrawStats::draws();
        action();
        return int(engine::DrawStats::draws() - before);
    }

    // Frames until the storage layer's writer has put the file down (bounded).
    void PumpUntilWritten(const std::string& fullPath) {
        for (int i = 0; i < 500 && !engine::Files::FileExists(fullPath); ++i) {
            game.Step();
            AmoebaFile::UpdateBackgroundImageWrites();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    MediaManager* media = nullptr;
    TouchHandler* handler = nullptr;
};

}  // namespace drawing_test
