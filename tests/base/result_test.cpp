/*
 * Small chains of fallible functions check how a result carries a value, a reason and, where
 * given, a kind of failure. QUORL_TRY hands out the value on success and otherwise returns from
 * the enclosing function at once, even when the result types of the two functions differ. The
 * tables run these chains with inputs that fail at different depths and compare the reason that
 * reaches the end.
 */
#include "base/result.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorl {
namespace {

TResultOf<int> Half(int v) {
    if (v % 2 != 0) return TResultOf<int>::Failure(std::to_string(v) + " is odd");
    return v / 2;
}

TResult Positive(int v) {
    return v > 0 ? TResult::Success() : TResult::Failure("not positive");
}

// Each step may fail; the first failure's reason comes out, the later steps never run.
TResultOf<int> Quarter(int v, int& steps) {
    QUORL_TRY(Positive(v));
    ++steps;
    const int h = QUORL_TRY(Half(v));
    ++steps;
    return QUORL_TRY(Half(h));
}

TResult QuarterExists(int v) {
    int steps = 0;
    // The quarter itself is thrown away. Only a failure matters here, and its reason passes from a
    // result with a value into one without.
    QUORL_TRY(Quarter(v, steps));
    return TResult::Success();
}

TEST(Result, TheFirstFailureReturnsEarlyWithItsReason) {
    struct Case {
        int in;
        bool ok;
        int value, steps;
        const char* why;
    };
    // 12 gives 6 and then 3 with both steps counted. 6 gives 3, so the second Half fails after
    // both counts; 5 fails in the first Half after one count, and -4 before any.
    const Case cases[] = {
        {12, true, 3, 2, ""},
        {6, false, 0, 2, "3 is odd"},
        {5, false, 0, 1, "5 is odd"},
        {-4, false, 0, 0, "not positive"},
    };
    for (const Case& c : cases) {
        int steps = 0;
        const TResultOf<int> r = Quarter(c.in, steps);
        EXPECT_EQ(bool(r), c.ok) << c.in;
        if (r) {
            EXPECT_EQ(*r, c.value);
        }
        EXPECT_EQ(r.message, c.why);
        EXPECT_EQ(steps, c.steps) << c.in;
        const TResult plain = QuarterExists(c.in);
        EXPECT_EQ(plain.ok, c.ok);
        EXPECT_EQ(plain.message, c.why);
    }
}

TEST(Result, AValueThatOnlyMovesComesOut) {
    const auto make = [](bool ok) -> TResultOf<std::unique_ptr<int>> {
        if (!ok) return TResult::Failure("none");
        return std::make_unique<int>(7);
    };
    const auto take = [&](bool ok) -> TResultOf<int> {
        // A unique_ptr cannot be copied, so this line compiles only if the value is moved out of
        // the result.
        std::unique_ptr<int> p = QUORL_TRY(make(ok));
        return *p;
    };
    EXPECT_EQ(*take(true), 7);
    EXPECT_EQ(take(false).message, "none");
    EXPECT_FALSE(TResultOf<int>(TResult::Success())); // no value given
}

enum class TOpen { Ok, Missing, Damaged };

// A reader whose callers skip a missing file quietly and report a damaged one.
TResultOf<std::string, TOpen> Open(int v) {
    if (v < 0) return TResultOf<std::string, TOpen>::Failure(TOpen::Missing, "no file");
    if (v == 0) return TFailure<TOpen>{TOpen::Damaged, "damaged"};
    return std::string(static_cast<size_t>(v), 'x');
}

TResultOf<void, TOpen> OpenTwo(int a, int b, std::string& text) {
    // The text is assigned before the second Open runs, so a failure there leaves the first part
    // in place: 2 and 0 end with "xx".
    text = QUORL_TRY(Open(a));
    text += QUORL_TRY(Open(b));
    return TResultOf<void, TOpen>::Success();
}

TResult OpenAny(int v) {
    QUORL_TRY(Open(v)); // the kind is dropped, the reason stays
    return TResult::Success();
}

TEST(Result, AKindOfFailureTravelsWithItsReason) {
    struct Case {
        int a, b;
        bool ok;
        TOpen kind;
        const char* why;
        const char* text;
    };
    const Case cases[] = {
        {1, 2, true, TOpen::Ok, "", "xxx"},
        {-1, 2, false, TOpen::Missing, "no file", ""},
        {2, 0, false, TOpen::Damaged, "damaged", "xx"},
    };
    for (const Case& c : cases) {
        std::string text;
        const TResultOf<void, TOpen> r = OpenTwo(c.a, c.b, text);
        EXPECT_EQ(bool(r), c.ok) << c.a << c.b;
        if (!r) {
            EXPECT_EQ(r.kind, c.kind);
        }
        EXPECT_EQ(r.message, c.why);
        EXPECT_EQ(text, c.text);
        const TResult plain = OpenAny(c.b);
        EXPECT_EQ(plain.ok, c.b != 0);
    }
}

} // namespace
} // namespace quorl
