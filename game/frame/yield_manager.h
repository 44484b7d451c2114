#pragma once
// One shared timed-wait object per duration, so routines do not make a new one for every wait:
//   co_await YieldManager::Instance()->GetYield(0.5f);
#include <map>

#include "engine/core/routine.h"
#include "game/frame/singleton_object.h"

class YieldManager : public SingletonObject<YieldManager> {
public:
    const engine::Wait& GetYield(float seconds);
    void Clear() { m_Waits.clear(); }
    size_t Count() const { return m_Waits.size(); }

private:
    std::map<float, engine::Wait> m_Waits;
};
