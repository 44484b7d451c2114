#include "game/assets/packet_manager.h"

engine::Event<bool> PacketManager::OnConnect;

void PacketManager::AddPacket(std::shared_ptr<BasedPacket> packet) {
    if (packet)
        m_Queue.push_back(std::move(packet));
}

void PacketManager::update() {
    // A request that completes at once (a cached bundle opened) is followed by the next in the same frame;
    // one that waits (a download) holds the queue until it completes. Only the requests queued at the start
    // of the frame run in it.
    for (std::size_t started = 0, queued = m_Queue.size();
         started < queued && !m_IsDownloading && !m_Queue.empty(); ++started) {
        m_IsDownloading = true;
        OnConnect.raise(true);
        startRoutine(Run(m_Queue.front(), m_Generation));
    }
}

engine::Routine PacketManager::Run(std::shared_ptr<BasedPacket> packet, int generation) {
    // The frame holds the request, so an abort that empties the queue never frees a running routine.
    // Named locals, not temporaries inside the co_await expression (GCC 12 destroys those twice).
    engine::Weak<PacketManager> self(this);
    Action done = [self, generation] {
        if (PacketManager* manager = self.get())
            manager->Complete(generation);
    };
    engine::Routine execute = packet->Execute(std::move(done));
    co_await std::move(execute);
}

void PacketManager::Complete(int generation) {
    if (generation != m_Generation || m_Queue.empty())
        return;
    std::shared_ptr<BasedPacket> head = std::move(m_Queue.front());
    m_Queue.pop_front();
    head->DisposePacket();
    if (m_Queue.empty())
        OnConnect.raise(false);
    m_IsDownloading = false;
}

void PacketManager::ClearQueue() {
    for (auto& packet : m_Queue)
        packet->DisposePacket();
    m_Queue.clear();
}

void PacketManager::ResDownloadError(Action callback) {
    m_IsError = true;
    ++m_Generation;
    ClearQueue();
    OnConnect.raise(false);
    m_IsDownloading = false;
    m_IsError = false;
    if (callback)
        callback();
}

void PacketManager::DisposeObject() {
    ++m_Generation;
    OnConnect.raise(false);
    OnConnect.clear();
    ClearQueue();
    m_IsDownloading = false;
    SingletonGameObject<PacketManager>::DisposeObject();
}
