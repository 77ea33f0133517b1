// The outcome of an operation that can fail for a reason worth showing: success, or failure
// with a readable reason. Loaders, writers and file helpers of every layer return it.
#pragma once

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

} // namespace quorl
