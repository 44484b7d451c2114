/*
 * Fills a scrolling list with notice pictures, each coming from the disk cache or a download. On
 * its first update the popup reads the notices from the server data, unless its opener has called
 * UpdateUI already, and pops one pooled slot per valid notice. A slot tries its cached picture,
 * else queues a packet whose answer lands in ResDownload; a usable picture from either goes to
 * UpdateTexture, which notifies the popup to stack the slots anew. Pictures can therefore arrive
 * in any order. Disposal cuts the slots off from downloads still running.
 */
#include "game/screens/notice/ui_notice.h"

#include <span>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bytes_packet.h"
#include "game/assets/packet_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/util_manager.h"
#include "game/screens/notice/notice_rules.h"
#include "game/screens/title/ui_bundle.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {

// A view, not a copy: it is valid as long as the string is neither changed nor destroyed.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A PNG of a sane size, or nothing with a log line naming the notice.
engine::gfx::TexturePtr DecodePicture(const std::string& bytes, const std::string& what) {
    // The byte count and the signature are checked before decoding, so oversized or foreign data
    // does not reach the decoder. The limit is 4 << 20 = 4194304 bytes.
    if (bytes.size() > NoticeRules::kMAX_PICTURE_BYTES) {
        engine::logWarning("Notice picture too large (" + std::to_string(bytes.size()) + " bytes): " + what);
        return nullptr;
    }
    if (!NoticeRules::IsPng(bytes)) {
        engine::logWarning("Notice picture is not a PNG: " + what);
        return nullptr;
    }
    engine::gfx::TexturePtr texture = engine::gfx::Texture::decode(AsBytes(bytes));
    if (!texture) {
        engine::logWarning("Notice picture does not decode: " + what);
        return nullptr;
    }
    // A small file can unpack to a huge picture, so the sides have their own limit, checked once
    // they are known: 4096 passes, 4097 does not.
    if (texture->width() > NoticeRules::kMAX_PICTURE_SIDE ||
        texture->height() > NoticeRules::kMAX_PICTURE_SIDE) {
        engine::logWarning("Notice picture too large (" + std::to_string(texture->width()) + " x " +
                           std::to_string(texture->height()) + "): " + what);
        return nullptr;
    }
    return texture;
}

}  // namespace

// Slot.

void UIBaseNoticeSlot::UpdateUI(const NoticeData& data) {
    Show();
    // Stored before LoadCached, which reads the address from m_Data, as ResDownload does later.
    m_Data = data;
    if (LoadCached())
        return;
    auto address = NoticeRules::ResolveAddress(data.IMAGE_PATH, UIBundle::ContentBaseURL());
    if (!address)
        return;
    if (!NoticeRules::GetNoticeName(data.IMAGE_PATH)) {
        engine::logWarning("Notice picture address gives no cache name: " + data.IMAGE_PATH);
        return;
    }
    auto packet = std::make_shared<BytesPacket>();
    packet->m_Path = *address;
    packet->m_MaxBytes = NoticeRules::kMAX_PICTURE_BYTES;
    // The answer may come after the slot is destroyed; the weak reference is then empty and the
    // answer is dropped.
    engine::Weak<UIBaseNoticeSlot> self(this);
    packet->m_Result = [self](const std::string& error, const std::string& bytes) {
        if (UIBaseNoticeSlot* slot = self.get())
            slot->ResDownload(error, bytes);
    };
    // Keeps a share before packet is moved into the manager; IsDownloading and DisposeObject rely
    // on it.
    m_Packet = packet;
    EventLog::Instance().Emit({"notice-download", 0, {{"address", *address}}});
    PacketManager::Instance()->AddPacket(std::move(packet));
}

bool UIBaseNoticeSlot::LoadCached() {
    auto path = NoticeRules::GetNoticeLocalPath(AssetEnvironment::PersistentDataPath(), m_Data.IMAGE_PATH);
    if (!path)
        return false;
    auto file = NoticeRules::ReadNoticeFile(*path);
    if (!file)
        return false;
    if (file->SOURCE != m_Data.IMAGE_PATH)
        return false;  // another picture under the same name: the notice changed
    auto bytes = engine::storage::readBytes(file->IMAGE_PATH);
    engine::gfx::TexturePtr texture = bytes ? DecodePicture(*bytes, file->IMAGE_PATH) : nullptr;
    // The decoded size must match the description: one saying 640 x 300 beside a 640 x 200 picture
    // counts as damage and leads to a download.
    if (!texture || texture->width() != file->WIDTH || texture->height() != file->HEIGHT) {
        engine::logWarning("Notice cache damaged, fetching again: " + path->string());
        return false;
    }
    EventLog::Instance().Emit({"notice-cached", 0, {{"file", path->filename().string()}}});
    UpdateTexture(std::move(texture));
    return true;
}

void UIBaseNoticeSlot::ResDownload(const std::string& error, const std::string& bytes) {
    m_Packet.reset();
    if (!error.empty() || bytes.empty()) {
        engine::logWarning("Notice picture not downloaded (" + (error.empty() ? "empty" : error) +
                           "): " + m_Data.IMAGE_PATH);
        return;
    }
    engine::gfx::TexturePtr texture = DecodePicture(bytes, m_Data.IMAGE_PATH);
    if (!texture)
        return;
    // Shown before it is stored, so a failed write costs a log line and the cached copy, not the
    // picture on screen.
    UpdateTexture(texture);
    auto path = NoticeRules::GetNoticeLocalPath(AssetEnvironment::PersistentDataPath(), m_Data.IMAGE_PATH);
    if (!path)
        return;
    NoticeFileData file;
    file.WIDTH = texture->width();
    file.HEIGHT = texture->height();
    // For a description at notices/event the picture is notices/event_IMAGE, and SOURCE keeps the
    // full address for LoadCached to compare.
    file.IMAGE_PATH = path->string() + NoticeRules::kIMAGE_SUFFIX;
    file.SOURCE = m_Data.IMAGE_PATH;
    // The picture first: a description never names a picture that is not there.
    if (!engine::storage::writeBytesAtomic(file.IMAGE_PATH, bytes) ||
        !NoticeRules::WriteNoticeFile(*path, file))
        engine::logWarning("Notice picture not cached: " + path->string());
}

void UIBaseNoticeSlot::UpdateTexture(engine::gfx::TexturePtr texture) {
    if (!texture || !m_Texture)
        return;
    // Set before the notification below, since the popup reads the height from m_Shown through
    // GetTextureHeight.
    m_Shown = texture;
    const int width = texture->width();
    const int height = texture->height();
    m_Texture->setTexture(std::move(texture));
    m_Texture->setSize(width, height);
    // The picture is placed by its centre, so moving it down by half its height puts its top edge
    // at the slot's origin: height 300 gives y = -150. The touch box is shifted alike.
    m_Texture->gameObject().transform().setLocalPosition({0, -height / 2.0f, 0});
    if (m_BoxCollider)
        m_BoxCollider->setBox({0, -height / 2.0f}, {static_cast<float>(width), static_cast<float>(height)});
    if (UIBaseNotice* owner = m_Owner.get())
        owner->Notify(UIBaseNotice::kNOTIFY::UpdateHeight);
}

int UIBaseNoticeSlot::GetTextureHeight() const {
    return m_Shown ? m_Shown->height() : 0;
}

void UIBaseNoticeSlot::OnBtn() {
    EventLog::Instance().Emit({"notice-touched", 0, {{"link", m_Data.AOS_URL}}});
    if (m_Data.AOS_URL.empty())
        return;
    UtilManager::Instance()->OpenURL(m_Data.AOS_URL);
}

void UIBaseNoticeSlot::DisposeObject() {
    if (m_Packet) {
        m_Packet->m_Result = nullptr;  // the answer of an aborted download goes nowhere
        m_Packet.reset();
    }
    m_Data = {};
    m_Shown.reset();
    if (m_Texture)
        m_Texture->setTexture(nullptr);
    engine::Destroy(&gameObject());
}

// Popup.

bool UIBaseNotice::IsValid(const NoticeData& data, std::int64_t serverTime) {
    return NoticeRules::IsValid(data, serverTime);
}

void UIBaseNotice::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = true;
    IsTopCheckable = true;
    if (m_SlotTemplate.empty())
        m_SlotTemplate = kPATH_SLOT;
    PoolManager* pools = PoolManager::Instance();
    if (pools->IdleCount<UINoticeSlot>() == 0)
        pools->Create<UINoticeSlot>(m_SlotTemplate, 1);
    m_IsFilled = false;
}

// Does its work once, until the first fill. Without server data the list is empty, so UpdateUI
// closes the popup.
void UIBaseNotice::update() {
    if (m_IsFilled)
        return;
    const ServerData* server = DataManager::Instance().GetServerData();
    NetworkManager* network = NetworkManager::Instance();
    UpdateUI(server ? server->NOTICE : std::vector<NoticeData>{}, network ? network->GetCurrentTime() : 0);
}

void UIBaseNotice::UpdateUI(const std::vector<NoticeData>& list, std::int64_t serverTime) {
    m_IsFilled = true;
    PoolManager* pools = PoolManager::Instance();
    for (const NoticeData& notice : NoticeRules::ShownNotices(list, serverTime)) {
        auto* slot = pools->Pop<UINoticeSlot>(m_ParentOfSlot);
        if (!slot)
            break;
        // The owner and the list entry must be in place before UpdateUI: a cached picture is shown
        // within that call and notifies the popup at once.
        slot->m_Owner = this;
        m_ListSlot.push_back(slot);
        slot->UpdateUI(notice);
    }
    EventLog::Instance().Emit(
        {"notices-shown", 0, {{"count", static_cast<std::int64_t>(m_ListSlot.size())}}});
    if (m_ListSlot.empty()) {
        Close();
        return;
    }
    UpdateHeight();
    if (m_Scrollview)
        m_Scrollview->resetPosition();
}

void UIBaseNotice::Notify(EnumValue value) {
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::UpdateHeight)
        UpdateHeight();
}

// Puts the slots back at the top, then lets each picture push down the slots after it. Heights
// 300, 200, 0, 400 give y = 0, -300, -500, -500: the walk stops at the first slot without a
// picture, and the slots after it share its position until that picture arrives. Starting from 0
// keeps repeated calls from adding up.
void UIBaseNotice::UpdateHeight() {
    for (UIBaseNoticeSlot* slot : m_ListSlot)
        slot->CacheTransform().setLocalPosition({0, 0, 0});
    for (size_t i = 0; i < m_ListSlot.size(); ++i) {
        const int height = m_ListSlot[i]->GetTextureHeight();
        if (height == 0)
            break;
        for (size_t j = i + 1; j < m_ListSlot.size(); ++j) {
            engine::Transform& t = m_ListSlot[j]->CacheTransform();
            engine::Vec3 p = t.localPosition();
            t.setLocalPosition({p.x, p.y - static_cast<float>(height), p.z});
        }
    }
    if (m_Scrollview)
        m_Scrollview->updateBounds();
}

void UIBaseNotice::OnEscapeEvent() {
    Close();
}

void UIBaseNotice::Close() {
    if (GameManager::HasInstance())
        GameManager::Instance()->Pop(this);
}

void UIBaseNotice::DisposeObject() {
    // Stops a later update from filling the list of a disposed popup again.
    m_IsFilled = true;
    SLayer::DisposeObject();
    for (UIBaseNoticeSlot* slot : m_ListSlot)
        slot->DisposeObject();
    m_ListSlot.clear();
}
