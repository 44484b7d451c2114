#pragma once
// The request queue: runs one request at a time, first in first out (requests that finish at once follow each
// other within a frame), and tells the network indicator through OnConnect when it becomes busy and idle
// again.
#include <deque>
#include <memory>

#include "engine/core/event.h"
#include "game/assets/based_packet.h"
#include "game/frame/singleton_game_object.h"

class PacketManager : public SingletonGameObject<PacketManager> {
    ENGINE_COMPONENT(PacketManager, SingletonGameObject<PacketManager>)
public:
    static engine::Event<bool> OnConnect;

    void AddPacket(std::shared_ptr<BasedPacket> packet);
    // Aborts the queue: every waiting request is dropped, the queue is idle again, then `callback` runs.
    void ResDownloadError(Action callback);

    bool IsDownloading() const { return m_IsDownloading; }
    bool IsError() const { return m_IsError; }
    std::size_t QueueCount() const { return m_Queue.size(); }

    void DisposeObject() override;

protected:
    void update() override;

private:
    engine::Routine Run(std::shared_ptr<BasedPacket> packet, int generation);
    void Complete(int generation);
    void ClearQueue();

    std::deque<std::shared_ptr<BasedPacket>> m_Queue;
    bool m_IsDownloading = false;
    bool m_IsError = false;
    // Bumped by every abort: a request of an aborted run can no longer complete the new head.
    int m_Generation = 0;
};
