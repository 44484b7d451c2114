#pragma once
// The notice popup: a vertical list of the server's announcement pictures (the status's notice list for this
// platform and time), each downloaded once and kept in the data folder, stacked from the top as they
// arrive. Touching a picture opens its link. Opened by the lobby's arrival queue; without a notice to show it
// closes at once, so the opener carries on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/gfx/texture.h"
#include "game/frame/s_layer.h"
#include "game/user/server_data.h"

namespace engine::ui {
class ScrollView;
class TextureWidget;
class TouchArea;
}  // namespace engine::ui

class BytesPacket;
class UIBaseNotice;

class UIBaseNoticeSlot : public SObject {
    ENGINE_COMPONENT(UIBaseNoticeSlot, SObject)
public:
    engine::ui::TouchArea* m_BoxCollider = nullptr;
    engine::ui::TextureWidget* m_Texture = nullptr;
    NoticeData m_Data;
    std::shared_ptr<BytesPacket> m_Packet;
    engine::Weak<UIBaseNotice> m_Owner;

    // Shows the slot for `data`: the cached picture when it is usable, else a download of it.
    void UpdateUI(const NoticeData& data);
    void OnBtn();
    // The shown picture's height; 0 while none is shown.
    int GetTextureHeight() const;
    bool IsDownloading() const { return m_Packet != nullptr; }
    void DisposeObject() override;

    // Where the download answer lands (error text, bytes); public for tests.
    void ResDownload(const std::string& error, const std::string& bytes);

private:
    bool LoadCached();
    void UpdateTexture(engine::gfx::TexturePtr texture);
    engine::gfx::TexturePtr m_Shown;
};

class UINoticeSlot : public UIBaseNoticeSlot {
    ENGINE_COMPONENT(UINoticeSlot, UIBaseNoticeSlot)
public:
    void OnTouch() { OnBtn(); }
};

class UIBaseNotice : public SLayer {
    ENGINE_COMPONENT(UIBaseNotice, SLayer)
public:
    enum class kNOTIFY { UpdateHeight = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UpdateHeight)

    static constexpr const char* kPATH_SLOT = "UI/Notice/UINoticeSlot";

    std::string m_SlotTemplate;
    engine::ui::ScrollView* m_Scrollview = nullptr;
    engine::Transform* m_ParentOfSlot = nullptr;
    std::vector<UIBaseNoticeSlot*> m_ListSlot;

    // Valid for this client at server time t (see NoticeRules::IsValid).
    static bool IsValid(const NoticeData& data, std::int64_t serverTime);

    void Initialization() override;
    virtual void UpdateUI(const std::vector<NoticeData>& list, std::int64_t serverTime);
    void Notify(EnumValue value) override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

protected:
    void update() override;
    void UpdateHeight();
    void Close();
    // Filled by its opener, or from the server status on the first frame.
    bool m_IsFilled = false;
};

class UINotice : public UIBaseNotice {
    ENGINE_COMPONENT(UINotice, UIBaseNotice)
public:
    enum class kNOTIFY { UpdateHeight = 0, UpdateIsTouchBanner = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UpdateHeight, UpdateIsTouchBanner)

    void OnTouchClose() { OnEscapeEvent(); }
};
