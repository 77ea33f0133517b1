// The outcome of an operation that can fail for a reason worth showing: success, or failure
// with a readable reason. Loaders, writers and file helpers of every layer return it.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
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

// A failure that also says which kind it is, for callers that act on the kind as well as show
// the reason (a file that is no jigsaw is skipped quietly, a damaged one is reported).
template <typename Kind>
struct [[nodiscard]] TFailure {
    Kind kind;
    std::string message;
    // A caller that only wants the reason.
    operator TResult() && { return TResult::Failure(std::move(message)); }
};

// The kind of a failure that has only its reason.
enum class TFailed { Failed };

// The outcome of an operation that gives a value: the value, or the reason there is none (and,
// with a `Kind` of its own, which kind of failure it was).
template <typename T, typename Kind = TFailed>
class [[nodiscard]] TResultOf {
public:
    using KindType = Kind;

    TResultOf(T value) : value_(std::move(value)) {}
    // A failure, with its reason (a TResult that succeeded still gives no value).
    TResultOf(TResult failure) requires std::is_same_v<Kind, TFailed>
        : message(std::move(failure.message)) {}
    TResultOf(TFailure<Kind> failure) : message(std::move(failure.message)), kind(failure.kind) {}
    static TResultOf Failure(std::string why) requires std::is_same_v<Kind, TFailed> {
        return TResult::Failure(std::move(why));
    }
    static TResultOf Failure(Kind what, std::string why) {
        return TFailure<Kind>{what, std::move(why)};
    }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    std::string message; // why, when there is no value
    Kind kind{};         // which failure, when there is no value

private:
    std::optional<T> value_;
};

// Success or a failure of a kind, for operations that give no value.
template <typename Kind>
class [[nodiscard]] TResultOf<void, Kind> {
public:
    using KindType = Kind;

    TResultOf(TFailure<Kind> failure)
        : ok(false), message(std::move(failure.message)), kind(failure.kind) {}
    static TResultOf Success() { return TResultOf(); }
    static TResultOf Failure(Kind what, std::string why) {
        return TFailure<Kind>{what, std::move(why)};
    }

    explicit operator bool() const { return ok; }

    bool ok = true;
    std::string message; // why, when !ok
    Kind kind{};         // which failure, when !ok

private:
    TResultOf() = default;
};

namespace result_detail {
inline void Take(TResult&&) {}
template <typename T, typename K>
T Take(TResultOf<T, K>&& r) {
    if constexpr (!std::is_void_v<T>) return std::move(*r);
}

// What a failed step hands to the enclosing function: its reason, and its kind when it has one.
inline TResult FailureOf(TResult&& r) {
    return r;
}
template <typename T, typename K>
auto FailureOf(TResultOf<T, K>&& r) {
    if constexpr (std::is_same_v<K, TFailed>)
        return TResult::Failure(std::move(r.message));
    else
        return TFailure<K>{r.kind, std::move(r.message)};
}
} // namespace result_detail

} // namespace quorl

// Early return: evaluates `expr` (a TResult or a TResultOf); on failure the enclosing function
// (which returns a TResult or a TResultOf) returns its reason, and its kind when both have the same
// kind of failure, otherwise the expression gives the value. A statement expression, as GCC and
// Clang build it.
#define QUORL_TRY(expr)                                                                            \
    ({                                                                                             \
        auto quorl_try_ = (expr);                                                                  \
        if (!quorl_try_) return ::quorl::result_detail::FailureOf(std::move(quorl_try_));          \
        ::quorl::result_detail::Take(std::move(quorl_try_));                                       \
    })
