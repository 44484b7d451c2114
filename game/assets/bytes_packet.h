#pragma once
// A plain web request of the queue: GET, form POST or JSON POST; answers (error text, bytes).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/assets/based_packet.h"

class BytesPacket : public BasedPacket {
public:
    // Error text is empty on success; the bytes are the body then.
    ActionOf<const std::string&, const std::string&> m_Result;
    std::size_t m_MaxBytes = 0;  // 0: the environment's limit for bytes requests

    void AddParameter(std::string key, std::string value) {
        m_Form.emplace_back(std::move(key), std::move(value));
    }
    void AddBody(std::string json) {
        m_Body = std::move(json);
        m_HasBody = true;
    }

    engine::Routine Execute(Action done) override;
    void DisposePacket() override;

private:
    std::vector<std::pair<std::string, std::string>> m_Form;
    std::string m_Body;
    bool m_HasBody = false;
};
