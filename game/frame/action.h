#pragma once
// Plain callbacks that a caller passes in and a callee calls once.
#include <functional>

using Action = std::function<void()>;
template <class... Args>
using ActionOf = std::function<void(Args...)>;
