#include "engine/json/document_builder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::json::detail {

namespace {

using Members = Value::object_t::Container;  // the ordered object's vector of (key, value)

// Objects up to this many members find a repeated key by a plain scan; larger ones keep a key index, so
// adding a member never costs more than constant time on average.
constexpr std::size_t kSCAN_LIMIT = 16;

// The members of one large object by key: an open-addressing table of member positions (plus one; 0 is a
// free slot), compared against the member keys themselves, so no key is copied and no node allocated.
class KeyIndex {
public:
    bool empty() const { return m_Slots.empty(); }

    // Indexes every member when the table is first needed.
    void build(const Members& members) {
        grow(members.size() * 4);
        for (std::size_t i = 0; i < members.size(); ++i)
            insert(members, i);
    }

    // The position of `key` among `members`, or members.size() when it is not there yet.
    std::size_t find(const Members& members, const std::string& key) const {
        for (std::size_t slot = hashOf(key) & mask();; slot = (slot + 1) & mask()) {
            const std::uint32_t entry = m_Slots[slot];
            if (entry == 0)
                return members.size();
            if (members[entry - 1].first == key)
                return entry - 1;
        }
    }

    // Adds the member at `position` (its key must be new).
    void insert(const Members& members, std::size_t position) {
        if ((m_Used + 1) * 2 > m_Slots.size()) {
            grow(m_Slots.size() * 2);
            for (std::size_t i = 0; i < position; ++i)
                place(members[i].first, i);
        }
        place(members[position].first, position);
    }

private:
    static std::size_t hashOf(const std::string& key) { return std::hash<std::string>{}(key); }
    std::size_t mask() const { return m_Slots.size() - 1; }
    void grow(std::size_t atLeast) {
        std::size_t size = 64;
        while (size < atLeast)
            size *= 2;
        m_Slots.assign(size, 0);
        m_Used = 0;
    }
    void place(const std::string& key, std::size_t position) {
        std::size_t slot = hashOf(key) & mask();
        while (m_Slots[slot] != 0)
            slot = (slot + 1) & mask();
        m_Slots[slot] = static_cast<std::uint32_t>(position + 1);
        ++m_Used;
    }

    std::vector<std::uint32_t> m_Slots;
    std::size_t m_Used = 0;
};

struct OpenNode {
    Value* m_Node = nullptr;
    KeyIndex m_KeyIndex;  // built once the object outgrows the scan
};

// The library's own reader adds each member through the ordered map's search, which makes an object of n
// members cost n^2 / 2 key comparisons. This one appends members and finds repeats through an index.
class Builder {
public:
    explicit Builder(Value& root) : m_Root(root) {}

    bool null() { return put(Value(nullptr)); }
    bool boolean(bool value) { return put(Value(value)); }
    bool number_integer(Value::number_integer_t value) { return put(Value(value)); }
    bool number_unsigned(Value::number_unsigned_t value) { return put(Value(value)); }
    bool number_float(Value::number_float_t value, const std::string&) { return put(Value(value)); }
    bool string(std::string& value) { return put(Value(std::move(value))); }
    bool binary(Value::binary_t& value) { return put(Value(std::move(value))); }

    bool start_object(std::size_t) {
        m_Open.push_back({place(Value(Value::value_t::object)), {}});
        return true;
    }
    bool end_object() {
        m_Open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        m_Open.push_back({place(Value(Value::value_t::array)), {}});
        return true;
    }
    bool end_array() {
        m_Open.pop_back();
        return true;
    }

    bool key(std::string& key) {
        OpenNode& open = m_Open.back();
        Members& members = open.m_Node->get_ref<Value::object_t&>();
        std::size_t found = members.size();
        if (!open.m_KeyIndex.empty()) {
            found = open.m_KeyIndex.find(members, key);
        } else {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key) {
                    found = i;
                    break;
                }
            }
            if (found == members.size() && members.size() + 1 > kSCAN_LIMIT)
                open.m_KeyIndex.build(members);
        }
        if (found < members.size()) {
            m_Member = &members[found].second;
            return true;
        }
        members.emplace_back(std::move(key), Value());
        if (!open.m_KeyIndex.empty())
            open.m_KeyIndex.insert(members, members.size() - 1);
        m_Member = &members.back().second;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    bool put(Value value) {
        place(std::move(value));
        return true;
    }

    // Puts a finished scalar or a new container where the text has it and answers where it now lives.
    Value* place(Value value) {
        if (m_Open.empty()) {
            m_Root = std::move(value);
            return &m_Root;
        }
        Value& parent = *m_Open.back().m_Node;
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Value::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *m_Member = std::move(value);
        return m_Member;
    }

    Value& m_Root;
    std::vector<OpenNode> m_Open;
    Value* m_Member = nullptr;  // the member whose value comes next
};

}  // namespace

Value buildDocument(std::string_view text) {
    Value root;
    Builder builder(root);
    Value::sax_parse(text.begin(), text.end(), &builder);
    return root;
}

}  // namespace engine::json::detail
