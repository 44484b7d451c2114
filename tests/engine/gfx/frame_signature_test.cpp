/*
 * Checks that a FrameSignature recognises the frame it last captured and rejects one that differs
 * in content or window size. Each comparison builds its draw list anew, so a match rests on what
 * the list holds and not on its identity.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/frame_signature.h"

using namespace engine::gfx;

namespace {

constexpr Color32 kWHITE{255, 255, 255, 255};

// Copies share the texture through its pointer, so a copied frame still matches until something is
// changed.
struct Frame {
    TexturePtr m_Texture = Texture::create(2, 2, "panel");
    Rect m_Box{-50, -50, 100, 100};
    Color32 m_Tint = kWHITE;
    float m_CameraX = 0;

    DrawList build() const {
        DrawList list;
        list.stageCamera().m_X = m_CameraX;
        list.addQuad({RenderLayer::UI, 0, 0, 0}, m_Texture, Quad::rect(m_Box, 0, 0, 1, 1, m_Tint));
        list.finish();
        return list;
    }
};

}  // namespace

TEST(FrameSignature, MatchesOnlyTheFrameItCaptured) {
    Frame shown;
    FrameSignature signature;
    EXPECT_FALSE(signature.matches(shown.build(), 720, 1280)) << "nothing captured yet";
    signature.capture(shown.build(), 720, 1280);
    EXPECT_TRUE(signature.matches(shown.build(), 720, 1280)) << "the same frame built again";

    struct Change {
        const char* m_What;
        std::function<void(Frame&)> m_Apply;
    };
    const Change changes[] = {
        {"a moved quad", [](Frame& f) { f.m_Box.m_X += 0.5f; }},
        {"a new tint", [](Frame& f) { f.m_Tint.a = 128; }},
        {"another texture", [](Frame& f) { f.m_Texture = Texture::create(2, 2, "other"); }},
        {"the texture's pixels changed", [](Frame& f) { f.m_Texture->apply(); }},
        {"a moved camera", [](Frame& f) { f.m_CameraX = 3; }},
    };
    for (const Change& change : changes) {
        Frame changed = shown;
        changed.m_Texture = shown.m_Texture;
        change.m_Apply(changed);
        EXPECT_FALSE(signature.matches(changed.build(), 720, 1280)) << change.m_What;
        // The apply() case touches the texture that shown uses too, so shown no longer fits the
        // old capture. Capturing again leaves the next case with only its own change.
        signature.capture(shown.build(), 720, 1280);
    }
    EXPECT_FALSE(signature.matches(shown.build(), 1080, 1920)) << "the window was resized";
    // The last capture would match the next call, so only the reset can make it fail.
    signature.reset();
    EXPECT_FALSE(signature.matches(shown.build(), 720, 1280)) << "the window lost what it showed";
}
