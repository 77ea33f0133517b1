// The outcome of an operation that can fail for a reason worth showing: success, or failure
// with a readable reason. Loaders, writers and file helpers of every layer return it.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quorl {

struct [[nodiscard]] TResult {
    bool ok = true;
    std::string message; // why, when !ok

    explicit operator bool() const { return ok; }

    static TResult Success() { return {}; }
    static TResult Failure(std::string why) { return {false, std::move(why)}; }
};

// For callers that gather one reason over several steps: whether `r` succeeded; if not, `why`
// receives its reason.
inline bool Succeeded(TResult r, std::string& why) {
    if (!r.ok) why = std::move(r.message);
    return r.ok;
}

// The outcome of an operation that gives a value: the value, or the reason there is none.
template <typename T>
class [[nodiscard]] TResultOf {
public:
    TResultOf(T value) : value_(std::move(value)) {}
    // A failure, with its reason (a TResult that succeeded still gives no value).
    TResultOf(TResult failure) : message(std::move(failure.message)) {}
    static TResultOf Failure(std::string why) { return TResult::Failure(std::move(why)); }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    std::string message; // why, when there is no value

private:
    std::optional<T> value_;
};

namespace result_detail {
inline void Take(TResult&&) {}
template <typename T>
T Take(TResultOf<T>&& r) {
    return std::move(*r);
}
} // namespace result_detail

} // namespace quorl

// Early return: evaluates `expr` (a TResult or a TResultOf); on failure the enclosing function
// (which returns a TResult or a TResultOf) returns its reason, otherwise the expression gives the
// value. A statement expression, as GCC and Clang build it.
#define QUORL_TRY(expr)                                                                            \
    ({                                                                                             \
        auto quorl_try_ = (expr);                                                                  \
        if (!quorl_try_) return ::quorl::TResult::Failure(std::move(quorl_try_.message));          \
        ::quorl::result_detail::Take(std::move(quorl_try_));                                       \
    })
