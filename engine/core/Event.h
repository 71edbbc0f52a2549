// Button clicks and change notifications: calls bound in scene files (a target
// component and one of its operations, with an optional argument) plus listeners
// added from code.
//
//   "onClick": [ { "target": { "ref": "/Director", "component": "LevelManager" },
//                  "operation": "PauseGame" } ]
//
// A target without a component names the object itself; its operation is "SetActive".
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

struct PersistentCall {
    Ref<GameObject> targetObject;
    Ref<Component> target;  // empty: the call is on targetObject itself
    std::string operation;
    Arg arg;
    bool passEventValue = false;  // the event's own value becomes the argument
};

void InvokePersistent(const PersistentCall& call, const Arg* eventValue);

template <class... A>
class EventT {
public:
    static_assert(sizeof...(A) <= 1);
    std::vector<PersistentCall> persistent;

    int AddListener(std::function<void(A...)> fn) {
        int id = next_++;
        listeners_.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(A... a) {
        if constexpr (sizeof...(A) == 0) {
            for (auto& c : std::vector(persistent)) InvokePersistent(c, nullptr);
        } else {
            Arg v = MakeArg(a...);
            for (auto& c : std::vector(persistent)) InvokePersistent(c, &v);
        }
        for (auto& [id, fn] : std::vector(listeners_)) fn(a...);
    }

private:
    template <class X>
    static Arg MakeArg(const X& x) {
        using D = std::decay_t<X>;
        if constexpr (std::is_same_v<D, std::string>) return Arg::String(x);
        else if constexpr (std::is_same_v<D, bool>) return Arg::Bool(x);
        else if constexpr (std::is_integral_v<D>) return Arg::Int(x);
        else return Arg::Float(x);
    }
    std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
    int next_ = 1;
};

using Event = EventT<>;
using StringEvent = EventT<std::string>;
using FloatEvent = EventT<float>;
using BoolEvent = EventT<bool>;
// Their scene-file form is in ReflectJson.h.

}  // namespace sc
