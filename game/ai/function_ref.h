#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace game {

template <class Signature>
class FunctionRef;

// A callable borrowed for the length of one call: the walks the bots ask for every bot every
// tick take their visits by it, so that handing over a lambda neither allocates nor copies it.
// It never outlives the callable it refers to; pass it by value down a call, never keep it.
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& callable)  // NOLINT(google-explicit-constructor): lambdas are handed over as they are
        : _callable(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          _call([](void* callable, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(callable))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return _call(_callable, std::forward<Args>(args)...); }

private:
    void* _callable;
    R (*_call)(void*, Args...);
};

}  // namespace game
